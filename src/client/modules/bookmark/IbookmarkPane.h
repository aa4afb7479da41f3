#pragma once

#include <cstdint>

// The bookmark pane as its manager forwards to it.
class IbookmarkPane
{
public:
    virtual ~IbookmarkPane() = default;
    virtual void RequestUpdateRange(int32_t first, int32_t last) = 0;
    virtual void UpdateCategoryList() = 0;
    virtual void EnablePane(bool enable) = 0;
    virtual void StopWorker() = 0;
};
