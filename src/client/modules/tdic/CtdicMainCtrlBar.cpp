/*
 * Holds the dictionary pane and the equivalents pane, both built as a notebook inside a dockable
 * panel. Each bar's sub-window object creates the tabs through the notebook host and keeps the
 * data; the bar then takes over those pages and puts real controls on them. Data flows one way:
 * the show methods redraw the controls from the tab data. User actions go the other way, first
 * stored in the tab data and then announced by a notification or callback. The order matters,
 * because the notification carries just a message and a small number, not the row.
 */
#include "modules/tdic/CtdicMainCtrlBar.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <filesystem>

#include "modules/settings/RegisteredMessages.h"

namespace {

// The smallest size the notebook is given; the width also stands in for a page that has no size
// yet when columns are set up.
constexpr int kMinClientWidth = 200;
constexpr int kMinClientHeight = 80;

}  // namespace

CtdicNotebookHost::CtdicNotebookHost(wxWindow* parent)
    : m_pBook(new wxNotebook(parent, 1, wxDefaultPosition, wxDefaultSize, wxNB_TOP))
{
}

// Refuses an id that is already present. A new page starts as a plain list box filling the panel,
// which OwnPage can later replace with other controls.
bool CtdicNotebookHost::AddTab(int id, const std::string& label)
{
    if (!m_pBook || m_pages.count(id))
        return false;
    Dpage page;
    page.label = label;
    page.panel = new wxPanel(m_pBook, id);
    page.list = new wxListBox(page.panel, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(page.list, 1, wxEXPAND | wxALL, 2);
    page.panel->SetSizer(sizer);
    if (!m_pBook->AddPage(page.panel, wxString::FromUTF8(label)))
        return false;
    // Recorded only once the notebook has accepted the page, so each entry in the map has a tab
    // when it is added.
    m_pages[id] = page;
    return true;
}

void CtdicNotebookHost::RemoveTab(int id)
{
    auto it = m_pages.find(id);
    if (it == m_pages.end())
        return;
    // The position is looked up at the time of removal, because it shifts when an earlier tab
    // goes: after tab 0 is deleted, the former tab 1 is at 0. DeletePage also destroys the panel
    // with its children, so the map entry must go too, or its pointers would dangle.
    const int index = m_pBook->FindPage(it->second.panel);
    if (index != wxNOT_FOUND)
        m_pBook->DeletePage(static_cast<size_t>(index));
    m_pages.erase(it);
}

// Takes a position in the notebook, not a tab id. A position out of range changes nothing.
void CtdicNotebookHost::SelectTab(int index)
{
    if (index >= 0 && index < static_cast<int>(m_pBook->GetPageCount()))
        m_pBook->SetSelection(static_cast<size_t>(index));
}

int CtdicNotebookHost::GetSelectedTab() const { return m_pBook->GetSelection(); }

int CtdicNotebookHost::GetTabCount() const { return static_cast<int>(m_pBook->GetPageCount()); }

// The result points into the map and must not be kept past RemoveTab for that id.
CtdicNotebookHost::Dpage* CtdicNotebookHost::Page(int id)
{
    auto it = m_pages.find(id);
    return it == m_pages.end() ? nullptr : &it->second;
}

// Hands the page to the caller, whose refresh callback then takes the place of the list box
// filling. The page keeps its vertical sizer, now empty, and callers add their controls to it.
// Returns null when the tab does not exist, so a caller must check before building.
wxPanel* CtdicNotebookHost::OwnPage(int id, std::function<void()> refresh)
{
    Dpage* page = Page(id);
    if (!page)
        return nullptr;
    if (page->list) {
        // Taken out of the sizer before it is destroyed, so that the sizer keeps no pointer to it.
        // With list set to null, a second call just replaces the callback.
        page->panel->GetSizer()->Detach(page->list);
        page->list->Destroy();
        page->list = nullptr;
    }
    page->refresh = std::move(refresh);
    return page->panel;
}

void CtdicNotebookHost::RefreshTab(int id)
{
    Dpage* page = Page(id);
    // An owned page redraws itself and ends here; rowsOf and afterRefresh serve only pages that
    // still have their list box.
    if (page && page->refresh) {
        page->refresh();
        return;
    }
    if (!page || !page->list || !rowsOf)
        return;
    // The selection is kept by position, not by text. If row 4 was selected and only three rows
    // come back, nothing is selected.
    const int selected = page->list->GetSelection();
    page->list->Clear();
    for (const std::string& row : rowsOf(id))
        page->list->Append(wxString::FromUTF8(row));
    if (selected != wxNOT_FOUND && selected < static_cast<int>(page->list->GetCount()))
        page->list->SetSelection(selected);
    if (afterRefresh)
        afterRefresh(id);
}

void CtdicNotebookHost::Place(int x, int y, int width, int height)
{
    m_pBook->SetSize(x, y, width, height);
    m_pBook->Show();
    m_pBook->Layout();
    m_pBook->Refresh();
}

// The notebook is created as a child of this panel in the initialiser list. No sizer manages it,
// so the size handler has to place it each time.
CtdicPaneWindow::CtdicPaneWindow(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(300, 200)), m_host(this)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    SetMinSize(wxSize(50, 80));
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        layoutClient();
        e.Skip();
    });
}

void CtdicPaneWindow::OnAfterDock() { layoutClient(); }

void CtdicPaneWindow::layoutClient()
{
    const wxRect client = GetClientRect();
    // Skips a pane that has no area yet: an empty rectangle at 0,0 has its right edge at 0 + 0 - 1
    // = -1.
    if ((client.x < 0 && client.y < 0) || client.GetRight() < 0 || client.GetBottom() < 0)
        return;
    // A narrow pane clips its client instead of squeezing the tabs.
    m_host.Place(client.x, client.y, std::max(client.width, kMinClientWidth), std::max(client.height, kMinClientHeight));
    if (wxWindow* top = wxGetTopLevelParent(this))
        top->Refresh(false);
}

CtdicMainCtrlBar::CtdicMainCtrlBar(wxWindow* parent, wxWindowID id) : CtdicPaneWindow(parent, id)
{
    // The external dictionary library is looked for beside the program only.
    m_sub.m_strProgramFolder = std::filesystem::path(wxStandardPaths::Get().GetExecutablePath().utf8_string())
                                   .parent_path()
                                   .string();
    // Create adds the tabs to the host, and the build methods find them by id, so they can run
    // only after it has succeeded.
    m_bCreated = m_sub.Create(this, &m_host) == 1;
    if (m_bCreated) {
        buildRefPage();
        buildListPage();
        buildExternalPage();
    }
    layoutClient();
}

// Builds the lookup page: word box with history, button, result text and label. The button, Enter
// and a choice from the history all lead to Refer.
void CtdicMainCtrlBar::buildRefPage()
{
    wxPanel* page = m_host.OwnPage(895, [this] { showRef(); });
    if (!page)
        return;
    auto* sizer = page->GetSizer();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Without wxTE_PROCESS_ENTER the box would send no Enter event, and the binding below would
    // never run.
    m_pWord = new wxComboBox(page, 6727, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxTE_PROCESS_ENTER);
    row->Add(m_pWord, 1, wxRIGHT, 4);
    auto* refer = new wxButton(page, 6728, wxString::FromUTF8("参照"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    row->Add(refer, 0);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    m_pRefText = new wxTextCtrl(page, 6729, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY);
    m_pRefText->SetBackgroundColour(*wxWHITE);
    sizer->Add(m_pRefText, 1, wxEXPAND | wxALL, 5);
    m_pRefLabel = new wxStaticText(page, 6726, wxString(), wxDefaultPosition, wxSize(20, 15));
    sizer->Add(m_pRefLabel, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 5);
    refer->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Refer(m_pWord->GetValue().utf8_string()); });
    m_pWord->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Refer(m_pWord->GetValue().utf8_string()); });
    m_pWord->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
        Refer(e.GetString().utf8_string());
        // Refer has just cleared and refilled the box, which drops the user's choice, so the first
        // history entry is selected instead.
        if (m_pWord->GetCount() > 0)
            m_pWord->SetSelection(0);
    });
    m_pWord->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        m_sub.TakeOverExternalKeyword();
        // Focus events must be passed on, or the native control may not handle the focus properly.
        e.Skip();
    });
    showRef();
}

// The lookup leaves its result in the reference tab's data, and showRef then draws it. Nothing is
// returned directly.
void CtdicMainCtrlBar::Refer(const std::string& word)
{
    m_sub.RunLookup(word);
    showRef();
}

void CtdicMainCtrlBar::showRef()
{
    if (!m_pWord)
        return;
    const CtdicRefTab& tab = m_sub.RefTab();
    // Clear also empties the edit part of the box, so the word is put back after the history has
    // been refilled.
    m_pWord->Clear();
    for (const std::string& entry : tab.m_history)
        m_pWord->Append(wxString::FromUTF8(entry));
    // ChangeValue, unlike SetValue, sends no text event, so a redraw does not look like typing.
    m_pWord->ChangeValue(wxString::FromUTF8(tab.m_strWord));
    m_pRefText->ChangeValue(wxString::FromUTF8(tab.m_strText));
    m_pRefLabel->SetLabel(wxString::FromUTF8(tab.m_strLabel));
    // The parent is the page panel, so this enables or disables all controls on the page together.
    m_pWord->GetParent()->Enable(tab.m_bEnabled);
}

void CtdicMainCtrlBar::buildListPage()
{
    wxPanel* page = m_host.OwnPage(894, [this] { showList(); });
    if (!page)
        return;
    m_pDicts = new wxListCtrl(page, 6595, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    // The page may not be laid out yet, so its width is at least 200 here. The shares add up to 19
    // twelfths: 200 gives 100, 83 and 133, wider than the list, so it scrolls.
    const int width = std::max(page->GetClientSize().x, kMinClientWidth);
    m_pDicts->AppendColumn(wxString::FromUTF8("辞書名"), wxLIST_FORMAT_LEFT, width * 6 / 12);
    m_pDicts->AppendColumn(wxString::FromUTF8("種別"), wxLIST_FORMAT_LEFT, width * 5 / 12);
    m_pDicts->AppendColumn(wxString::FromUTF8("置き場所"), wxLIST_FORMAT_LEFT, width * 8 / 12);
    page->GetSizer()->Add(m_pDicts, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    m_pListLabel = new wxStaticText(page, 6726, wxString(), wxDefaultPosition, wxSize(20, 15));
    page->GetSizer()->Add(m_pListLabel, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 5);
    m_pDicts->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) {
        if (e.GetIndex() < 0)
            return;
        // Stored before the callback, which takes no argument and so cannot pass the row on.
        m_sub.ListTab().m_nSelected = static_cast<int>(e.GetIndex());
        if (m_sub.postChosenDict)
            m_sub.postChosenDict();
    });
    showList();
}

void CtdicMainCtrlBar::showList()
{
    if (!m_pDicts)
        return;
    const CtdicListTab& tab = m_sub.ListTab();
    m_pDicts->DeleteAllItems();
    for (size_t i = 0; i < tab.m_names.size(); ++i) {
        const long row = m_pDicts->InsertItem(static_cast<long>(i), wxString::FromUTF8(tab.m_names[i]));
        // The three lists are separate and may differ in length. The names set the number of rows;
        // a missing kind or place leaves its cell blank.
        if (i < tab.m_kinds.size())
            m_pDicts->SetItem(row, 1, wxString::FromUTF8(tab.m_kinds[i]));
        if (i < tab.m_places.size())
            m_pDicts->SetItem(row, 2, wxString::FromUTF8(tab.m_places[i]));
    }
    // Fits the column to its longest place. An empty list has nothing to measure and keeps the
    // width it has.
    if (!tab.m_names.empty())
        m_pDicts->SetColumnWidth(2, wxLIST_AUTOSIZE);
    m_pListLabel->SetLabel(wxString::FromUTF8(tab.m_strLabel));
}

// Prepares a page with a placeholder only. The external window is created later, after the page
// has been selected and a timer has run out. The empty refresh callback means that RefreshTab does
// nothing here.
void CtdicMainCtrlBar::buildExternalPage()
{
    m_pExternalPage = m_host.OwnPage(886, [] {});
    if (!m_pExternalPage)
        return;
    m_pPlaceholder = new wxStaticText(m_pExternalPage, wxID_ANY, wxString::FromUTF8(CkivoTab::kPlaceholder));
    m_pExternalPage->GetSizer()->Add(m_pPlaceholder, 0, wxALL, 8);
    // The timer sends its events to this window, where the handler below is bound to the timer's
    // own id.
    m_externalTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        m_externalTimer.Stop();
        CkivoTab& kivo = m_sub.ExternalTab();
        if (kivo.HasWindow())
            return;
        // The placeholder gives way before the window is created and comes back when creation
        // returns null. As HasWindow is then still false, selecting the page again makes another
        // attempt.
        m_pPlaceholder->Hide();
        if (auto* window = static_cast<wxWindow*>(kivo.CreateWindow(m_pExternalPage))) {
            m_pExternalPage->GetSizer()->Add(window, 1, wxEXPAND);
            m_pExternalPage->Layout();
        } else {
            m_pPlaceholder->Show();
        }
        m_pExternalPage->Refresh();
    }, m_externalTimer.GetId());
    m_host.GetNotebook()->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        // Compares the page itself rather than its position, which can change when tabs are
        // removed.
        if (m_host.GetNotebook()->GetPage(static_cast<size_t>(e.GetSelection())) == m_pExternalPage)
            ShowExternal();
        e.Skip();
    });
}

// Does nothing unless the page exists, the library is loaded and no window has been made yet.
// Creation waits 1000 ms; another call within that time starts the wait again.
void CtdicMainCtrlBar::ShowExternal()
{
    if (m_pExternalPage && m_sub.ExternalTab().IsLoaded() && !m_sub.ExternalTab().HasWindow())
        m_externalTimer.StartOnce(1000);
}

CeqivMainCtrlBar::CeqivMainCtrlBar(wxWindow* parent, wxWindowID id) : CtdicPaneWindow(parent, id)
{
    m_bCreated = m_sub.Create(this, &m_host) == 1;
    if (m_bCreated)
        addControls();
    // Tests the whole chain of parents, so a pane that is itself shown inside a hidden parent
    // counts as not visible.
    m_sub.isVisible = [this] { return IsShownOnScreen(); };
    layoutClient();
}

void CeqivMainCtrlBar::addControls()
{
    buildWordPage(true);
    buildWordPage(false);
    buildYougoPage();
}

// Builds the equivalents page or the parts-of-speech page from one layout. The equivalents page
// alone has the dictionary column, the full-list box and the register button, so those pointers
// stay unset for the other page.
void CeqivMainCtrlBar::buildWordPage(bool equiv)
{
    const int tab = equiv ? CequivPaneSubWnd::kEquivTab : CequivPaneSubWnd::kPartsTab;
    wxPanel* page = m_host.OwnPage(tab, [this, equiv] { equiv ? showEquiv() : showParts(); });
    if (!page)
        return;
    WordPage& w = equiv ? m_equivPage : m_partsPage;
    w.list = new wxListCtrl(page, equiv ? 6595 : 6719, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    const int width = std::max(page->GetClientSize().x, kMinClientWidth);
    if (equiv) {
        w.list->AppendColumn(wxString::FromUTF8("単語"), wxLIST_FORMAT_LEFT, width * 4 / 10);
        w.list->AppendColumn(wxString::FromUTF8("辞書"), wxLIST_FORMAT_LEFT, width * 6 / 10);
    } else {
        // Eight times as wide as the list, so that long readings scroll.
        w.list->AppendColumn(wxString::FromUTF8("品詞"), wxLIST_FORMAT_LEFT, width * 8);
    }
    page->GetSizer()->Add(w.list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    w.learn = new wxCheckBox(page, 6715, wxString::FromUTF8("学習"));
    row->Add(w.learn, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    if (equiv) {
        w.allList = new wxCheckBox(page, 6716, wxString::FromUTF8("全リスト"));
        row->Add(w.allList, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    }
    w.unlearn = new wxButton(page, 6717, wxString::FromUTF8("学習解除"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    row->Add(w.unlearn, 0, wxRIGHT, 4);
    wxButton* enrol = nullptr;
    if (equiv) {
        enrol = new wxButton(page, 6718, wxString::FromUTF8("辞書登録"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        row->Add(enrol, 0);
    }
    page->GetSizer()->Add(row, 0, wxEXPAND | wxALL, 5);

    // The number sent with the message tells what was done. For equivalents, 1 takes a row, 2
    // unlearns, 3 switches the full list and 4 registers; for parts of speech, 5 takes a row and 6
    // unlearns.
    const char* message = equiv ? RegisteredMessage::kEditChangeEquiv : RegisteredMessage::kEditChangeParts;
    // A double-click takes the row, learning as the box says.
    w.list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this, equiv, message](wxListEvent& e) {
        WordPage& page = equiv ? m_equivPage : m_partsPage;
        const int learn = page.learn->IsChecked() ? 1 : 0;
        if (equiv) {
            // Row and learn flag go into the tab data before Notify, because the message carries
            // neither.
            m_sub.EquivTab().m_nSelected = static_cast<int>(e.GetIndex());
            m_sub.EquivTab().m_nLearn = learn;
        } else {
            m_sub.PartsTab().m_nSelected = static_cast<int>(e.GetIndex());
            m_sub.PartsTab().m_nLearn = learn;
        }
        m_sub.Notify(message, equiv ? 1 : 5);
    });
    // Keeps the stored row in step with the list, so that the unlearn and register commands, which
    // send no row, can find it there.
    w.list->Bind(wxEVT_LIST_ITEM_SELECTED, [this, equiv](wxListEvent& e) {
        (equiv ? m_sub.EquivTab().m_nSelected : m_sub.PartsTab().m_nSelected) = static_cast<int>(e.GetIndex());
    });
    w.unlearn->Bind(wxEVT_BUTTON, [this, equiv, message](wxCommandEvent&) { m_sub.Notify(message, equiv ? 2 : 6); });
    // Registers the word the list is for, as the dictionary menu's register command does: a button
    // that reads "辞書登録" and did nothing left the user no way to register from the list.
    if (enrol)
        enrol->Bind(wxEVT_BUTTON, [this, message](wxCommandEvent&) { m_sub.Notify(message, 4); });
    if (equiv)
        w.allList->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            // The switch is stored first, so it already holds the new state when the message goes
            // out. Learning is then blocked while the full list is ticked, and comes back only if
            // the word can be learned.
            m_sub.EquivTab().m_nAllListSwitch = m_equivPage.allList->IsChecked() ? 1 : 0;
            m_sub.Notify(RegisteredMessage::kEditChangeEquiv, 3);
            m_equivPage.learn->Enable(!m_equivPage.allList->IsChecked() && m_sub.EquivTab().m_nCanLearn != 0);
        });
    equiv ? showEquiv() : showParts();
}

// Redraws the equivalents page from its tab data. Setting the boxes from code sends no checkbox
// event, so a redraw does not trigger the full-list command.
void CeqivMainCtrlBar::showEquiv()
{
    WordPage& w = m_equivPage;
    if (!w.list)
        return;
    const CequivListTab& tab = m_sub.EquivTab();
    const bool canLearn = tab.m_nCanLearn != 0;
    w.unlearn->Enable(canLearn && tab.m_bUnlearnEnabled);
    w.learn->SetValue(canLearn);
    w.allList->Enable(tab.m_bAllListEnabled);
    // Has to be set before the learn box is enabled, because the next line reads this box. With a
    // learnable word and the full list on, learn is ticked but greyed.
    w.allList->SetValue(tab.m_bAllListEnabled && tab.m_nAllListSwitch != 0);
    w.learn->Enable(!w.allList->IsChecked() && canLearn);
    w.list->DeleteAllItems();
    for (size_t i = 0; i < tab.m_words.size(); ++i) {
        const long row = w.list->InsertItem(static_cast<long>(i), wxString::FromUTF8(tab.m_words[i]));
        if (i < tab.m_names.size())
            w.list->SetItem(row, 1, wxString::FromUTF8(tab.m_names[i]));
    }
    // Each refill starts on the first row; the stored selection is not used here.
    if (w.list->GetItemCount() > 0)
        w.list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// Unlike the equivalents page, learning is never ticked in advance. It can be ticked only when
// both the word and the tab allow it, and unlearning needs its own flag as well.
void CeqivMainCtrlBar::showParts()
{
    WordPage& w = m_partsPage;
    if (!w.list)
        return;
    const ChinshiListTab& tab = m_sub.PartsTab();
    const bool canLearn = tab.m_nCanLearn != 0 && tab.m_bLearnEnabled;
    w.learn->SetValue(false);
    w.learn->Enable(canLearn);
    w.unlearn->Enable(canLearn && tab.m_bUnlearnEnabled);
    w.list->Enable(tab.m_bListEnabled);
    w.list->DeleteAllItems();
    for (size_t i = 0; i < tab.m_words.size(); ++i)
        w.list->InsertItem(static_cast<long>(i), wxString::FromUTF8(tab.m_words[i]));
    if (w.list->GetItemCount() > 0)
        w.list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// Gives the first column of the list only. A tab id that is neither equivalents nor parts of
// speech selects the terminology list, and a page that was not built gives an empty result.
std::vector<std::string> CeqivMainCtrlBar::ListRows(int tab) const
{
    std::vector<std::string> out;
    wxListCtrl* list = tab == CequivPaneSubWnd::kEquivTab ? m_equivPage.list
                       : tab == CequivPaneSubWnd::kPartsTab ? m_partsPage.list
                                                            : m_pYougo;
    if (!list)
        return out;
    for (long i = 0; i < list->GetItemCount(); ++i)
        out.push_back(list->GetItemText(i).utf8_string());
    return out;
}

void CeqivMainCtrlBar::buildYougoPage()
{
    wxPanel* page = m_host.OwnPage(CequivPaneSubWnd::kYougoTab, [this] { showYougo(); });
    if (!page)
        return;
    m_pYougo = new wxListCtrl(page, 6720, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    const int width = std::max(page->GetClientSize().x, kMinClientWidth);
    // The second number divides the width: 200 gives three columns of 50 and one of 100, so the
    // total of 250 is wider than the list.
    for (const auto& [title, share] : {std::pair<const char*, int>{"単語", 4}, {"訳語", 4}, {"品詞", 4}, {"辞書", 2}})
        m_pYougo->AppendColumn(wxString::FromUTF8(title), wxLIST_FORMAT_LEFT, width / share);
    page->GetSizer()->Add(m_pYougo, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_pLiveUpdate = new wxCheckBox(page, 6724, wxString::FromUTF8("文の移動で検出する"));
    row->Add(m_pLiveUpdate, 0, wxALIGN_CENTER_VERTICAL);
    row->AddStretchSpacer();
    m_pReplace = new wxButton(page, 6725, wxString::FromUTF8("置換"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    row->Add(m_pReplace, 0);
    page->GetSizer()->Add(row, 0, wxEXPAND | wxALL, 5);
    m_pLiveUpdate->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        m_sub.YougoTab().m_bLiveUpdate = e.IsChecked();
        m_sub.Notify(RegisteredMessage::kYougoChangeLiveUpdateMode, e.IsChecked() ? 1 : 0);
    });
    // Asks the list for its selection instead of using the event's row, because a deselect event
    // names the row that has just lost it. With nothing selected, -1 is stored and the replace
    // button is disabled.
    const auto selectionChanged = [this](wxListEvent& e) {
        m_sub.YougoTab().m_nSelected = static_cast<int>(m_pYougo->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
        m_pReplace->Enable(m_pYougo->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) >= 0);
        e.Skip();
    };
    m_pYougo->Bind(wxEVT_LIST_ITEM_DESELECTED, selectionChanged);
    // A click shows the entry's places in the text.
    m_pYougo->Bind(wxEVT_LIST_ITEM_SELECTED, [this, selectionChanged](wxListEvent& e) {
        // Must come before the notification, so that the highlight command finds the new row in
        // the tab data.
        selectionChanged(e);
        m_sub.Notify(RegisteredMessage::kYougoHighlight, 1);
    });
    m_pYougo->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { ReplaceYougo(); });
    m_pReplace->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ReplaceYougo(); });
    // Runs last because it also sets the replace button and the live-update box, which must exist
    // by then.
    showYougo();
}

// Shared by the button and the double-click. It reads the row from the list itself and does
// nothing when none is selected.
void CeqivMainCtrlBar::ReplaceYougo()
{
    const long row = m_pYougo ? m_pYougo->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
    if (row < 0)
        return;
    m_sub.YougoTab().m_nSelected = static_cast<int>(row);
    m_sub.Notify(RegisteredMessage::kYougoReplace, 1);
    // The row number was taken before the replacement, so the same position is selected again even
    // if the command refilled the list. The second message then has the highlight redone after the
    // text was replaced.
    m_pYougo->SetItemState(row, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    m_sub.Notify(RegisteredMessage::kYougoHighlight, 1);
}

void CeqivMainCtrlBar::showYougo()
{
    if (!m_pYougo)
        return;
    const CyougoListTab& tab = m_sub.YougoTab();
    m_pYougo->DeleteAllItems();
    for (size_t i = 0; i < tab.m_rows.size(); ++i) {
        const DtdicYougoRow& r = tab.m_rows[i];
        // The columns do not follow the order of texts: the part of speech comes from its own
        // field and stands third, so texts[2] goes into the fourth column.
        const long row = m_pYougo->InsertItem(static_cast<long>(i), wxString::FromUTF8(r.texts[0]));
        m_pYougo->SetItem(row, 1, wxString::FromUTF8(r.texts[1]));
        m_pYougo->SetItem(row, 2, wxString::FromUTF8(r.partOfSpeech));
        m_pYougo->SetItem(row, 3, wxString::FromUTF8(r.texts[2]));
    }
    // The stored row can be -1 or left over from a longer list; row 5 of a list that now has three
    // rows selects nothing.
    if (tab.m_nSelected >= 0 && tab.m_nSelected < m_pYougo->GetItemCount())
        m_pYougo->SetItemState(tab.m_nSelected, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Read back from the list rather than from the stored number, so the button matches what is
    // really selected.
    m_pReplace->Enable(m_pYougo->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) >= 0);
    m_pLiveUpdate->SetValue(tab.m_bLiveUpdate);
}
