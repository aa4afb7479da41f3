#pragma once

#include "modules/edit/CeditNBookmarkCategories.h"

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

class CbookmarkCategoryList;
class wxButton;
class wxMenu;

// The bookmark category dialog ("ブックマーク：分類の編集"): the categories with their names and
// colour swatches, add, change (also a double click) and delete. It works on the model's work list only;
// the edit control hands the result to the document on OK.
class CeditNBookmarkCategoryDlg : public wxDialog
{
public:
    // Asks for a category's name and colour (the names of the other categories for the duplicate
    // check); true for OK. The default opens CeditNCategoryEditDlg; tests replace it.
    using EditFn = std::function<bool(wxWindow* parent, std::string& name, uint32_t& colour,
                                      const std::vector<std::string>& others)>;

    CeditNBookmarkCategoryDlg(wxWindow* parent, CeditNBookmarkCategoryModel& model, EditFn edit = {});
    // The editor a dialog made without one uses; CeditNCategoryEditDlg until one is set.
    static void SetDefaultEditor(EditFn edit);

    CbookmarkCategoryList* GetList() const { return m_list; }
    wxButton* GetAddButton() const { return m_add; }
    wxButton* GetChangeButton() const { return m_change; }
    wxButton* GetDeleteButton() const { return m_delete; }
    // The buttons' and the list's work, as a click does it.
    void SelectCategory(int32_t row);
    void DoAdd();
    void DoChange();
    void DoDelete();

private:
    void Refill();
    void UpdateButtons();

    CeditNBookmarkCategoryModel& m_model;
    EditFn m_edit;
    CbookmarkCategoryList* m_list = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_change = nullptr;
    wxButton* m_delete = nullptr;
};

// The small dialog of one category: its name and colour. OK refuses an empty or taken name.
bool CeditNCategoryEditDlg(wxWindow* parent, std::string& name, uint32_t& colour, const std::vector<std::string>& others);

// The edit control's bookmark dialogs over wx.
class CeditNWxBookmarkDialogs : public IeditNBookmarkDialogs
{
public:
    explicit CeditNWxBookmarkDialogs(wxWindow* parent) : m_parent(parent) {}
    bool EditCategories(CeditNBookmarkCategoryModel& model) override;

private:
    wxWindow* m_parent;
};

// A wx menu as the edit control fills it (the bookmark category menu).
class CeditNWxMenu : public IeditNMenu
{
public:
    explicit CeditNWxMenu(wxMenu& menu) : m_menu(menu) {}
    void Clear() override;
    void Append(int32_t id, const std::string& text) override;

private:
    wxMenu& m_menu;
};
