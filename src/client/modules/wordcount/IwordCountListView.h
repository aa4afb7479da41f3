#pragma once

#include <string>
#include <vector>

// The report list control under the word count list: rows of five text columns. GUI thread only.
class IwordCountListView {
public:
    virtual ~IwordCountListView() = default;
    virtual int GetRowCount() = 0;
    // Inserts a row at index with the text of column 0; answers its index, or -1.
    virtual int InsertRow(int index, const std::string& text) = 0;
    virtual void SetCellText(int row, int column, const std::string& text) = 0;
    // False when there is no such row.
    virtual bool DeleteRow(int row) = 0;
    virtual void DeleteAllRows() = 0;
    // The selected rows in ascending order.
    virtual std::vector<int> GetSelectedRows() = 0;
};
