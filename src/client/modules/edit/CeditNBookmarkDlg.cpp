/*
 * Shows the bookmark categories in a list and lets the user add, change and delete them through a
 * model the caller owns. The buttons and list events call the Do methods, which ask the edit
 * function for a name and colour, hand them to the model and rebuild the list when the model
 * accepts. The selection is kept in both the list and the model, and the buttons take their
 * enabled state from the model after it changes. The wrappers at the end open the dialog for the
 * edit control and let it fill a wx menu.
 */
#include "modules/edit/CeditNBookmarkDlg.h"

#include "modules/bookmark/CbookmarkCategoryList.h"
#include "modules/data/FindText.h"

#include "notifex/CmsgApi.h"

#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kIdAdd = 6639, kIdChange = 6640, kIdDelete = 6641;

wxString Wide(const std::string& utf8) { return wxString::FromUTF8(utf8.c_str()); }

CeditNBookmarkCategoryDlg::EditFn& DefaultEditor()
{
    // Built on first use and shared by the dialogs that are made without an editor of their own.
    static CeditNBookmarkCategoryDlg::EditFn editor = &CeditNCategoryEditDlg;
    return editor;
}
}  // namespace

// An empty function puts the built-in editor back. A dialog copies its editor when it is made, so
// a dialog already open keeps the one it has.
void CeditNBookmarkCategoryDlg::SetDefaultEditor(EditFn edit) { DefaultEditor() = edit ? std::move(edit) : EditFn(&CeditNCategoryEditDlg); }

// The model is held by reference and must outlive the dialog.
CeditNBookmarkCategoryDlg::CeditNBookmarkCategoryDlg(wxWindow* parent, CeditNBookmarkCategoryModel& model, EditFn edit)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("ブックマーク：分類の編集"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(model), m_edit(edit ? std::move(edit) : DefaultEditor())
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8("分類一覧："));
    m_list = new CbookmarkCategoryList(box->GetStaticBox(), wxID_ANY, wxSize(360, 260));
    m_list->AppendTextColumn(wxString::FromUTF8("名称"), wxDATAVIEW_CELL_INERT, 270);
    m_list->AppendColourColumn(wxString::FromUTF8("カラー"), 90);
    box->Add(m_list, 1, wxEXPAND | wxALL, 4);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_add = new wxButton(this, kIdAdd, wxString::FromUTF8("追加(&N)"));
    m_change = new wxButton(this, kIdChange, wxString::FromUTF8("変更(&E)"));
    m_delete = new wxButton(this, kIdDelete, wxString::FromUTF8("削除(&D)"));
    for (wxButton* b : {m_add, m_change, m_delete}) buttons->Add(b, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル")), 0, wxEXPAND);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(box, 1, wxEXPAND | wxALL, 8);
    top->Add(buttons, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);
    // Fitting comes after the controls are in the sizers, so that the smallest size takes them
    // into account.
    SetSizerAndFit(top);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoAdd(); }, kIdAdd);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoChange(); }, kIdChange);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoDelete(); }, kIdDelete);
    m_list->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED,
                 [this](wxDataViewEvent&) { SelectCategory(static_cast<int32_t>(m_list->GetSelectedRow())); });
    m_list->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, [this](wxDataViewEvent&) { DoChange(); });
    // Must come last: Refill uses the list and, through UpdateButtons, the three buttons.
    Refill();
}

// Rebuilds the rows in the model's order, so that a row number in the list is also the index of
// the category in the model. SelectCategory and DoChange depend on that.
void CeditNBookmarkCategoryDlg::Refill()
{
    m_list->DeleteAllItems();
    for (const DeditNCategoryItem& item : m_model.Items()) {
        wxVector<wxVariant> row;
        row.push_back(Wide(item.name));
        row.push_back(wxString(FormatRGB(item.colour)));
        m_list->AppendItem(row);
    }
    if (m_model.GetSelected() >= 0) m_list->SelectRow(static_cast<unsigned>(m_model.GetSelected()));
    UpdateButtons();
}

void CeditNBookmarkCategoryDlg::SelectCategory(int32_t row)
{
    // The list is touched only when it stands on another row, so a call from its own selection
    // event does not select the row again. A row out of range leaves the list alone but still
    // reaches the model.
    if (row >= 0 && row < m_model.Count() && m_list->GetSelectedRow() != row) m_list->SelectRow(static_cast<unsigned>(row));
    m_model.Select(row);
    UpdateButtons();
}

void CeditNBookmarkCategoryDlg::UpdateButtons()
{
    m_add->Enable(m_model.CanAdd());
    m_change->Enable(m_model.CanChange());
    m_delete->Enable(m_model.CanDelete());
}

void CeditNBookmarkCategoryDlg::DoAdd()
{
    if (!m_model.CanAdd()) return;
    std::string name;
    uint32_t colour = 0;
    // A new category has no row of its own, hence -1 as the one to leave out. The empty name also
    // makes CeditNCategoryEditDlg show its title for adding.
    if (!m_edit(this, name, colour, m_model.NamesExcept(-1))) return;
    if (m_model.Add(name, colour)) Refill();
}

void CeditNBookmarkCategoryDlg::DoChange()
{
    const int32_t index = m_model.GetSelected();
    if (index < 0) return;
    // The editor works on copies, so a cancelled edit leaves the category as it was.
    std::string name = m_model.Items()[static_cast<size_t>(index)].name;
    uint32_t colour = m_model.Items()[static_cast<size_t>(index)].colour;
    // The category's own name is left out, otherwise changing only the colour would be refused as
    // a duplicate.
    if (!m_edit(this, name, colour, m_model.NamesExcept(index))) return;
    if (m_model.Change(index, name, colour)) Refill();
}

void CeditNBookmarkCategoryDlg::DoDelete()
{
    if (m_model.Delete(m_model.GetSelected())) {
        // Cleared before Refill, which would otherwise select the category that moved into the
        // deleted row.
        m_model.Select(-1);
        Refill();
    }
}

// Writes name and colour only after OK; on false both keep the caller's values.
bool CeditNCategoryEditDlg(wxWindow* parent, std::string& name, uint32_t& colour, const std::vector<std::string>& others)
{
    wxDialog dlg(parent, wxID_ANY, wxString::FromUTF8(name.empty() ? "分類の追加" : "分類の変更"));
    auto* grid = new wxFlexGridSizer(2, 6, 6);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(&dlg, wxID_ANY, wxString::FromUTF8("名称：")), 0, wxALIGN_CENTER_VERTICAL);
    auto* text = new wxTextCtrl(&dlg, wxID_ANY, Wide(name), wxDefaultPosition, wxSize(220, -1));
    grid->Add(text, 1, wxEXPAND);
    grid->Add(new wxStaticText(&dlg, wxID_ANY, wxString::FromUTF8("カラー：")), 0, wxALIGN_CENTER_VERTICAL);
    auto* picker = new wxColourPickerCtrl(&dlg, wxID_ANY, wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    grid->Add(picker);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    top->Add(dlg.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
    dlg.SetSizerAndFit(top);
    // Runs before wx's own handling of OK. Returning without Skip keeps the dialog open for
    // another try, and Skip lets wx close it.
    dlg.Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        const std::string entered = text->GetValue().Trim().Trim(false).utf8_string();
        if (entered.empty()) {
            CmsgApi::Shared().Display(&dlg, 0x200u, "名称を入力してください。");
            return;
        }
        // The comparison is exact, so names that differ only in case count as different.
        if (std::find(others.begin(), others.end(), entered) != others.end()) {
            CmsgApi::Shared().Display(&dlg, 0x200u, "同じ名称の分類があります。");
            return;
        }
        e.Skip();
    }, wxID_OK);
    if (dlg.ShowModal() != wxID_OK) return false;
    // Trimmed in the same way as in the check, so that the name handed back is the one that was
    // compared.
    name = text->GetValue().Trim().Trim(false).utf8_string();
    const wxColour c = picker->GetColour();
    // Red is in the lowest byte, the reverse of the unpacking for the picker: red 255, green 128,
    // blue 0 gives 0x0080FF.
    colour = static_cast<uint32_t>(c.Red()) | static_cast<uint32_t>(c.Green()) << 8 | static_cast<uint32_t>(c.Blue()) << 16;
    return true;
}

// The model has already taken the edits when the dialog closes, on Cancel too; the result tells
// the caller whether to keep them.
bool CeditNWxBookmarkDialogs::EditCategories(CeditNBookmarkCategoryModel& model)
{
    CeditNBookmarkCategoryDlg dlg(m_parent ? wxGetTopLevelParent(m_parent) : nullptr, model);
    return dlg.ShowModal() == wxID_OK;
}

void CeditNWxMenu::Clear()
{
    while (m_menu.GetMenuItemCount() > 0) m_menu.Destroy(m_menu.FindItemByPosition(0));
}

void CeditNWxMenu::Append(int32_t id, const std::string& text)
{
    // wx asserts on ids above 32767 when an item is made; the command ids are set afterwards, as
    // the context menus do.
    wxMenuItem* item = m_menu.Append(wxID_ANY, Wide(text));
    item->SetId(id);
}
