/*
 * Stands in for a dialog and its controls so that option pages and helpers run without a window.
 * Code under test gets controls through FindItem and calls the IoptItem interface; a test reads
 * and sets the same public fields directly. No setter sends a notification, so a test calls the
 * page's handler itself.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "modules/opt/IoptDialogItems.h"

// A control that keeps its state in plain values.
class FakeItem : public IoptItem {
public:
    std::string GetText() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    void Enable(bool e) override { enabled = e; }
    void Show(bool s) override { shown = s; }
    bool IsChecked() const override { return checked; }
    void SetCheck(bool c) override { checked = c; }
    int GetSelection() const override { return selection; }
    void SetSelection(int index) override { selection = index; }
    std::vector<std::string> GetStrings() const override { return strings; }
    // The selection is left as it was, even if it now points past the end; the caller has to set
    // it again.
    void SetStrings(const std::vector<std::string>& s) override { strings = s; }
    void Focus() override { focused = true; }
    void SelectAll() override { selectedAll = true; }
    void SetReadOnly(bool r) override { readOnly = r; }
    void SetRange(int, int) override {}
    void MoveBy(int, int) override {}
    // A row's cells are its text's tab-separated fields.
    void SetCellText(int row, int column, const std::string& cell) override
    {
        if (row < 0 || row >= static_cast<int>(strings.size()) || column < 0)
            return;
        // Splits the row at its tabs, replaces one field and joins it again: "a\tb\tc" with column
        // 1 and "X" becomes "a\tX\tc". A column the row does not have is ignored, not added.
        std::vector<std::string> cells;
        for (size_t start = 0;;) {
            const size_t tab = strings[row].find('\t', start);
            cells.push_back(strings[row].substr(start, tab == std::string::npos ? tab : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        if (column >= static_cast<int>(cells.size()))
            return;
        cells[column] = cell;
        std::string joined;
        for (size_t i = 0; i < cells.size(); ++i)
            joined += (i ? "\t" : "") + cells[i];
        strings[row] = joined;
    }

    std::string text;
    bool enabled = true;
    bool shown = true;
    bool checked = false;
    // -1 stands for no selection.
    int selection = -1;
    std::vector<std::string> strings;
    bool focused = false;
    bool selectedAll = false;
    bool readOnly = false;
};

class FakeDialog : public IoptDialogItems {
public:
    IoptItem* FindItem(int id) override
    {
        // A std::map keeps its elements in place, so the returned pointer stays valid while other
        // controls are added.
        auto it = items.find(id);
        return it == items.end() ? nullptr : &it->second;
    }
    std::map<int, FakeItem> items;
};

// The controls of a page: any id asked for exists.
class FakePageItems : public FakeDialog {
public:
    // Creates the control on first use, so the result is never null.
    IoptItem* FindItem(int id) override { return &items[id]; }
    FakeItem& operator[](int id) { return items[id]; }
};
