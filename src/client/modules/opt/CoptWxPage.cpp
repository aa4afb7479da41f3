/*
 * Connects an option page's logic to real wxWidgets controls. The builders create a control under
 * the right parent, add it to a sizer and register a wrapper under its id; the logic then finds
 * that wrapper with FindItem and works on it without knowing the control's class. In the other
 * direction, events from registered controls reach the logic as OnCommand with the id. Two maps
 * carry this: one from ids to wrappers, one from sizers to the window that new controls in them
 * belong to.
 */
#include "modules/opt/CoptWxPage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "modules/opt/CoptColorButton.h"
#include "modules/opt/CoptUtil.h"
#include "modules/opt/IoptPage.h"

namespace {

wxString fromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.c_str());
}

// Controls in a row are centred on it; a column takes no vertical alignment.
int centred(wxSizer* sizer)
{
    auto* box = dynamic_cast<wxBoxSizer*>(sizer);
    return box && box->GetOrientation() == wxHORIZONTAL ? wxALIGN_CENTER_VERTICAL : 0;
}

std::string toUtf8(const wxString& text)
{
    return text.ToStdString(wxConvUTF8);
}

// One wx control as the page logic sees it. A group stands for its frame and label: showing it
// shows or hides the whole group in its sizer.
class CoptWxItem : public IoptItem {
public:
    CoptWxItem(wxWindow* window, wxSizer* owner = nullptr, wxSizer* group = nullptr)
        : m_window(window), m_owner(owner), m_group(group)
    {
    }

    // A colour button's text is its colour as "R,G,B".
    std::string GetText() const override
    {
        if (auto* button = dynamic_cast<CoptColorButton*>(m_window))
            return CoptUtil::FormatRGB(button->GetColor());
        // A combo box is a text entry too; asking for that before wxChoice gives the typed text,
        // even if it is not in the list.
        if (auto* text = dynamic_cast<wxTextEntry*>(m_window))
            return toUtf8(text->GetValue());
        if (auto* choice = dynamic_cast<wxChoice*>(m_window))
            return toUtf8(choice->GetStringSelection());
        return toUtf8(m_window->GetLabel());
    }
    // ChangeValue sends no text event, so filling a field does not look like typing by the user. A
    // choice keeps its selection if no entry equals the text.
    void SetText(const std::string& text) override
    {
        if (auto* button = dynamic_cast<CoptColorButton*>(m_window))
            button->SetColor(CoptUtil::ParseRGB(text), true);
        else if (auto* entry = dynamic_cast<wxTextEntry*>(m_window))
            entry->ChangeValue(fromUtf8(text));
        else if (auto* choice = dynamic_cast<wxChoice*>(m_window))
            choice->SetStringSelection(fromUtf8(text));
        else
            m_window->SetLabel(fromUtf8(text));
    }
    void Enable(bool enable) override { m_window->Enable(enable); }
    void Show(bool show) override
    {
        // Hiding the group through its owner sizer also frees the space it took; only items made
        // by Group with an id have both sizers.
        if (m_owner && m_group)
            m_owner->Show(m_group, show, true);
        else
            m_window->Show(show);
        // A page that has never shown has no size of its own yet: laid out now, its buttons would be
        // squeezed to nothing until it shows. It lays itself out when it first takes its size.
        if (m_window->GetParent()->IsShownOnScreen())
            m_window->GetParent()->Layout();
    }
    bool IsChecked() const override
    {
        if (auto* check = dynamic_cast<wxCheckBox*>(m_window))
            return check->GetValue();
        if (auto* radio = dynamic_cast<wxRadioButton*>(m_window))
            return radio->GetValue();
        return false;
    }
    // Setting a check box or radio button from code sends no command, so the page's logic is not
    // called back from here.
    void SetCheck(bool check) override
    {
        if (auto* box = dynamic_cast<wxCheckBox*>(m_window))
            box->SetValue(check);
        else if (auto* radio = dynamic_cast<wxRadioButton*>(m_window))
            radio->SetValue(check);
    }
    int GetSelection() const override
    {
        // The search starts before row 0 and gives the first selected row, or -1 if there is none.
        if (auto* list = dynamic_cast<wxListCtrl*>(m_window))
            return static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
        auto* items = dynamic_cast<wxItemContainer*>(m_window);
        return items ? items->GetSelection() : -1;
    }
    void SetSelection(int index) override
    {
        if (auto* list = dynamic_cast<wxListCtrl*>(m_window)) {
            // Selecting a row here can raise the list's selected event, which comes back to the
            // page as a command. An index outside the rows, -1 included, changes nothing.
            if (index >= 0 && index < list->GetItemCount())
                list->SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                   wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            return;
        }
        auto* items = dynamic_cast<wxItemContainer*>(m_window);
        // Here -1 is allowed and clears the selection.
        if (items && index >= -1 && index < static_cast<int>(items->GetCount()))
            items->SetSelection(index);
    }
    std::vector<std::string> GetStrings() const override
    {
        std::vector<std::string> strings;
        // A report list's row is its columns' texts joined by tabs.
        if (auto* list = dynamic_cast<wxListCtrl*>(m_window)) {
            for (long row = 0; row < list->GetItemCount(); ++row) {
                std::string text;
                for (int column = 0; column < list->GetColumnCount(); ++column)
                    text += (column ? "\t" : "") + toUtf8(list->GetItemText(row, column));
                strings.push_back(text);
            }
            return strings;
        }
        if (auto* items = dynamic_cast<wxItemContainer*>(m_window))
            for (unsigned i = 0; i < items->GetCount(); ++i)
                strings.push_back(toUtf8(items->GetString(i)));
        return strings;
    }
    // Replaces all rows or entries, so a selection has to be set again afterwards.
    void SetStrings(const std::vector<std::string>& strings) override
    {
        if (auto* list = dynamic_cast<wxListCtrl*>(m_window)) {
            list->DeleteAllItems();
            for (const std::string& row : strings) {
                // Without a tab, find gives npos and the whole row becomes the first column.
                const long item = list->InsertItem(list->GetItemCount(), fromUtf8(row.substr(0, row.find('\t'))));
                size_t start = row.find('\t');
                // start is the tab before the current column's text. For "A\tB\tC" it is 1, so
                // column 1 takes "B" from 2 up to the tab at 3; column 2 then takes "C" to the end
                // and start becomes npos. Missing fields leave their cells empty, and fields
                // beyond the last column are dropped.
                for (int column = 1; column < list->GetColumnCount() && start != std::string::npos; ++column) {
                    const size_t end = row.find('\t', start + 1);
                    list->SetItem(item, column, fromUtf8(row.substr(start + 1, end == std::string::npos ? end : end - start - 1)));
                    start = end;
                }
            }
            return;
        }
        auto* items = dynamic_cast<wxItemContainer*>(m_window);
        if (!items)
            return;
        wxArrayString array;
        for (const std::string& s : strings)
            array.Add(fromUtf8(s));
        items->Set(array);
    }
    void Focus() override { m_window->SetFocus(); }
    void SelectAll() override
    {
        if (auto* entry = dynamic_cast<wxTextEntry*>(m_window))
            entry->SelectAll();
    }
    void SetReadOnly(bool readOnly) override
    {
        if (auto* entry = dynamic_cast<wxTextEntry*>(m_window))
            entry->SetEditable(!readOnly);
    }
    void SetRange(int lower, int upper) override
    {
        if (auto* spin = dynamic_cast<wxSpinButton*>(m_window))
            spin->SetRange(lower, upper);
    }
    // Moves relative to the current position; a later Layout puts a control that is in a sizer
    // back in its place.
    void MoveBy(int dx, int dy) override { m_window->Move(m_window->GetPosition() + wxPoint(dx, dy)); }
    void SetCellText(int row, int column, const std::string& text) override
    {
        auto* list = dynamic_cast<wxListCtrl*>(m_window);
        if (list && row >= 0 && row < list->GetItemCount() && column >= 0 && column < list->GetColumnCount())
            list->SetItem(row, column, fromUtf8(text));
    }

private:
    // Not owned: the wx parent destroys the window, and the wrapper must not be used after that.
    wxWindow* m_window;
    // Both sizers stay null except for a group registered with an id.
    wxSizer* m_owner;
    wxSizer* m_group;
};

}  // namespace

// Command events travel up from a child to its parents, so binding on the panel catches controls
// inside group frames and controls created later.
CoptWxPage::CoptWxPage(wxWindow* parent, IoptPage& page) : wxPanel(parent), m_page(page)
{
    m_pMain = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_pMain);
    Bind(wxEVT_CHECKBOX, &CoptWxPage::onCommand, this);
    Bind(wxEVT_RADIOBUTTON, &CoptWxPage::onCommand, this);
    Bind(wxEVT_BUTTON, &CoptWxPage::onCommand, this);
    Bind(wxEVT_CHOICE, &CoptWxPage::onCommand, this);
    Bind(wxEVT_COMBOBOX, &CoptWxPage::onCommand, this);
    Bind(wxEVT_LISTBOX, &CoptWxPage::onCommand, this);
    // A report list tells its selection as a command of its own id.
    auto listCommand = [this](wxListEvent& event) {
        if (m_items.count(event.GetId()))
            m_page.OnCommand(event.GetId());
        event.Skip();
    };
    Bind(wxEVT_LIST_ITEM_SELECTED, listCommand);
    Bind(wxEVT_LIST_ITEM_DESELECTED, listCommand);
}

CoptWxPage::~CoptWxPage() = default;

// The map keeps ownership of the item. The pointer becomes invalid when the same id is registered
// again, and is null for an unknown id.
IoptItem* CoptWxPage::FindItem(int id)
{
    auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second.get();
}

// A negative id means that the logic does not need the control, as with a plain label. For its
// events to arrive, the window's own wx id must equal id, since the handlers look up the event's
// id.
void CoptWxPage::Register(int id, wxWindow* window)
{
    if (id >= 0)
        m_items[id] = std::make_unique<CoptWxItem>(window);
}

wxStaticBoxSizer* CoptWxPage::Group(wxSizer* sizer, const char* label, int id)
{
    auto* group = new wxStaticBoxSizer(wxVERTICAL, parentOf(sizer), fromUtf8(label));
    sizer->Add(group, 0, wxEXPAND | wxALL, 6);
    // Controls put into the group become children of its frame, not of the page.
    m_parents[group] = group->GetStaticBox();
    if (id >= 0)
        m_items[id] = std::make_unique<CoptWxItem>(group->GetStaticBox(), sizer, group);
    return group;
}

wxStaticText* CoptWxPage::Label(wxSizer* sizer, const char* text, int id)
{
    auto* label = new wxStaticText(parentOf(sizer),
                                   id >= 0 ? id : wxID_ANY, fromUtf8(text));
    sizer->Add(label, 0, wxALL | centred(sizer), 3);
    Register(id, label);
    return label;
}

wxCheckBox* CoptWxPage::Check(wxSizer* sizer, int id, const char* label)
{
    auto* check = new wxCheckBox(parentOf(sizer), id,
                                 fromUtf8(label));
    sizer->Add(check, 0, wxALL, 3);
    Register(id, check);
    return check;
}

// wxRB_GROUP starts a new group, and the buttons created after it join until the next one with the
// flag. The buttons of a group must therefore be created one after another, with first set on the
// first alone.
wxRadioButton* CoptWxPage::Radio(wxSizer* sizer, int id, const char* label, bool first)
{
    auto* radio = new wxRadioButton(parentOf(sizer), id,
                                    fromUtf8(label), wxDefaultPosition, wxDefaultSize, first ? wxRB_GROUP : 0);
    sizer->Add(radio, 0, wxALL, 3);
    Register(id, radio);
    return radio;
}

wxChoice* CoptWxPage::List(wxSizer* sizer, int id, int width)
{
    auto* choice = new wxChoice(parentOf(sizer), id,
                                wxDefaultPosition, wxSize(width, -1));
    sizer->Add(choice, 0, wxALL | centred(sizer), 3);
    Register(id, choice);
    return choice;
}

wxComboBox* CoptWxPage::Combo(wxSizer* sizer, int id, int width)
{
    auto* combo = new wxComboBox(parentOf(sizer), id,
                                 wxEmptyString, wxDefaultPosition, wxSize(width, -1));
    sizer->Add(combo, 0, wxALL | centred(sizer), 3);
    Register(id, combo);
    return combo;
}

wxTextCtrl* CoptWxPage::Edit(wxSizer* sizer, int id, int width, long style)
{
    auto* edit = new wxTextCtrl(parentOf(sizer), id,
                                wxEmptyString, wxDefaultPosition, wxSize(width, -1), style);
    // Without a width the field takes a share of the free space along the sizer's direction; with
    // one, such as 60, it keeps its size.
    sizer->Add(edit, width < 0 ? 1 : 0, wxALL | centred(sizer), 3);
    Register(id, edit);
    return edit;
}

wxButton* CoptWxPage::Button(wxSizer* sizer, int id, const char* label)
{
    auto* button = new wxButton(parentOf(sizer), id,
                                fromUtf8(label));
    sizer->Add(button, 0, wxALL | centred(sizer), 3);
    Register(id, button);
    return button;
}

wxBoxSizer* CoptWxPage::Row(wxSizer* sizer)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND);
    // Passes the parent on: for a row inside a group, parentOf gives the group's frame, so
    // controls in the row belong to that frame too. Without this entry they would become children
    // of the page.
    m_parents[row] = parentOf(sizer);
    return row;
}

wxWindow* CoptWxPage::parentOf(wxSizer* sizer) const
{
    auto it = m_parents.find(sizer);
    // The main sizer has no entry, so its controls belong to the page itself, as do those of a
    // sizer not made by the builders. The cast is needed because a parent window must be
    // non-const.
    return it == m_parents.end() ? const_cast<CoptWxPage*>(this) : it->second;
}

wxBoxSizer* CoptWxPage::Column(wxSizer* sizer, int proportion)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    sizer->Add(column, proportion, wxEXPAND);
    m_parents[column] = parentOf(sizer);
    return column;
}

wxFlexGridSizer* CoptWxPage::Grid(wxSizer* sizer, int columns)
{
    auto* grid = new wxFlexGridSizer(columns, 3, 3);
    // Column index 1 takes the spare width, so a grid needs at least two columns.
    grid->AddGrowableCol(1);
    sizer->Add(grid, 1, wxEXPAND | wxLEFT, 6);
    m_parents[grid] = parentOf(sizer);
    return grid;
}

void CoptWxPage::onCommand(wxCommandEvent& event)
{
    // Controls without a registered item are not reported to the page.
    if (m_items.count(event.GetId()))
        m_page.OnCommand(event.GetId());
    // Skipping lets the event go on to other handlers, such as those of the window around the
    // page.
    event.Skip();
}
