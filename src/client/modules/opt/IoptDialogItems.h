#pragma once

#include <string>
#include <vector>

// One control of an option page or dialog as the option utilities reach it. The window program
// implements it over wx controls; tests implement it over plain values. An operation a control
// does not support does nothing (getters answer 0, false or an empty text).
class IoptItem {
public:
    virtual ~IoptItem() = default;
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void Enable(bool enable) = 0;
    virtual void Show(bool show) = 0;
    virtual bool IsChecked() const = 0;
    virtual void SetCheck(bool check) = 0;
    // Combo boxes and lists: the selection (-1 none), its items.
    virtual int GetSelection() const = 0;
    virtual void SetSelection(int index) = 0;
    virtual std::vector<std::string> GetStrings() const = 0;
    virtual void SetStrings(const std::vector<std::string>& strings) = 0;
    virtual void Focus() = 0;
    // Selects the whole text and scrolls the caret into view.
    virtual void SelectAll() = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void MoveBy(int dx, int dy) = 0;
    // Report lists: one cell's text (rows and columns from 0); out of range does nothing.
    virtual void SetCellText(int row, int column, const std::string& text) = 0;
};

// A window whose controls are found by id; null when it has no control of that id.
class IoptDialogItems {
public:
    virtual ~IoptDialogItems() = default;
    virtual IoptItem* FindItem(int id) = 0;
};
