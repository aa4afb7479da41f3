#pragma once

#include <memory>
#include <string>

#include "modules/opt/CoptPageBase.h"

// The dictionary page's own operations beyond the protocol.
class IoptDictPage {
public:
    virtual ~IoptDictPage() = default;
    // The entry to select first.
    virtual void SetDictSelect(int select) = 0;
    // Cancel: the model's CURRENT list takes over the rows of dictionary files that were created
    // or deleted while the page worked on its copy.
    virtual void MergePageData() = 0;
};

// The Japanese-to-English mode page also works on the number word.
class IoptModeJEPage {
public:
    virtual ~IoptModeJEPage() = default;
    virtual CoptPartJEData& GetPartWorkData() = 0;
};

// The pages whose class the sheet does not make itself (the dictionary page), and every page's caption.
class CoptStandInPage {
public:
    // The dictionary page with its own operations; null for the kinds that have their own page.
    static std::unique_ptr<IoptPage> Create(EoptPage kind);
    // The caption of a page's tab.
    static std::string Caption(EoptPage kind);
};
