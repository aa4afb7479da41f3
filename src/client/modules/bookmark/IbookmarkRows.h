#pragma once

#include <cstdint>
#include <string>

// The bookmark pane's list as its scheduler writes it: column 0 the sentence number, column 1 the
// original text (Shift-JIS). GUI thread only.
class IbookmarkRows
{
public:
    virtual ~IbookmarkRows() = default;
    // Rows are written only while the list is shown.
    virtual bool IsListShown() = 0;
    virtual void SetRedraw(bool /*on*/) {}
    virtual void SetCell(int32_t row, int32_t column, const std::string& text) = 0;
    virtual void InsertRow(int32_t row, const std::string& number, const std::string& text) = 0;
    // Deletes the rows from row to the end.
    virtual void DeleteRowsFrom(int32_t row) = 0;
    virtual void DeleteRow(int32_t row) = 0;
};
