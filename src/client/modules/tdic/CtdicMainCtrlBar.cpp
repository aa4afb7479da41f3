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

#include "modules/app/CappMessages.h"

namespace {

constexpr int kMinClientWidth = 200;
constexpr int kMinClientHeight = 80;

}  // namespace

CtdicNotebookHost::CtdicNotebookHost(wxWindow* parent)
    : m_pBook(new wxNotebook(parent, 1, wxDefaultPosition, wxDefaultSize, wxNB_TOP))
{
}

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
    m_pages[id] = page;
    return true;
}

void CtdicNotebookHost::RemoveTab(int id)
{
    auto it = m_pages.find(id);
    if (it == m_pages.end())
        return;
    const int index = m_pBook->FindPage(it->second.panel);
    if (index != wxNOT_FOUND)
        m_pBook->DeletePage(static_cast<size_t>(index));
    m_pages.erase(it);
}

void CtdicNotebookHost::SelectTab(int index)
{
    if (index >= 0 && index < static_cast<int>(m_pBook->GetPageCount()))
        m_pBook->SetSelection(static_cast<size_t>(index));
}

int CtdicNotebookHost::GetSelectedTab() const { return m_pBook->GetSelection(); }

int CtdicNotebookHost::GetTabCount() const { return static_cast<int>(m_pBook->GetPageCount()); }

CtdicNotebookHost::Dpage* CtdicNotebookHost::Page(int id)
{
    auto it = m_pages.find(id);
    return it == m_pages.end() ? nullptr : &it->second;
}

wxPanel* CtdicNotebookHost::OwnPage(int id, std::function<void()> refresh)
{
    Dpage* page = Page(id);
    if (!page)
        return nullptr;
    if (page->list) {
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
    if (page && page->refresh) {
        page->refresh();
        return;
    }
    if (!page || !page->list || !rowsOf)
        return;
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
    m_bCreated = m_sub.Create(this, &m_host) == 1;
    if (m_bCreated) {
        buildRefPage();
        buildListPage();
        buildExternalPage();
    }
    layoutClient();
}

void CtdicMainCtrlBar::buildRefPage()
{
    wxPanel* page = m_host.OwnPage(895, [this] { showRef(); });
    if (!page)
        return;
    auto* sizer = page->GetSizer();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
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
        if (m_pWord->GetCount() > 0)
            m_pWord->SetSelection(0);
    });
    m_pWord->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        m_sub.TakeOverExternalKeyword();
        e.Skip();
    });
    showRef();
}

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
    m_pWord->Clear();
    for (const std::string& entry : tab.m_history)
        m_pWord->Append(wxString::FromUTF8(entry));
    m_pWord->ChangeValue(wxString::FromUTF8(tab.m_strWord));
    m_pRefText->ChangeValue(wxString::FromUTF8(tab.m_strText));
    m_pRefLabel->SetLabel(wxString::FromUTF8(tab.m_strLabel));
    m_pWord->GetParent()->Enable(tab.m_bEnabled);
}

void CtdicMainCtrlBar::buildListPage()
{
    wxPanel* page = m_host.OwnPage(894, [this] { showList(); });
    if (!page)
        return;
    m_pDicts = new wxListCtrl(page, 6595, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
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
        if (i < tab.m_kinds.size())
            m_pDicts->SetItem(row, 1, wxString::FromUTF8(tab.m_kinds[i]));
        if (i < tab.m_places.size())
            m_pDicts->SetItem(row, 2, wxString::FromUTF8(tab.m_places[i]));
    }
    if (!tab.m_names.empty())
        m_pDicts->SetColumnWidth(2, wxLIST_AUTOSIZE);
    m_pListLabel->SetLabel(wxString::FromUTF8(tab.m_strLabel));
}

void CtdicMainCtrlBar::buildExternalPage()
{
    m_pExternalPage = m_host.OwnPage(886, [] {});
    if (!m_pExternalPage)
        return;
    m_pPlaceholder = new wxStaticText(m_pExternalPage, wxID_ANY, wxString::FromUTF8(CkivoTab::kPlaceholder));
    m_pExternalPage->GetSizer()->Add(m_pPlaceholder, 0, wxALL, 8);
    m_externalTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        m_externalTimer.Stop();
        CkivoTab& kivo = m_sub.ExternalTab();
        if (kivo.HasWindow())
            return;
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
        if (m_host.GetNotebook()->GetPage(static_cast<size_t>(e.GetSelection())) == m_pExternalPage)
            ShowExternal();
        e.Skip();
    });
}

void CtdicMainCtrlBar::ShowExternal()
{
    if (m_pExternalPage && m_sub.ExternalTab().IsLoaded() && !m_sub.ExternalTab().HasWindow())
        m_externalTimer.StartOnce(1000);
}

CeqivMainCtrlBar::CeqivMainCtrlBar(wxWindow* parent, wxWindowID id) : CtdicPaneWindow(parent, id)
{
    m_host.rowsOf = [this](int tab) { return rows(tab); };
    m_host.afterRefresh = [this](int tab) { updateControls(tab); };
    m_bCreated = m_sub.Create(this, &m_host) == 1;
    if (m_bCreated)
        addControls();
    m_sub.isVisible = [this] { return IsShownOnScreen(); };
    layoutClient();
}

std::vector<std::string> CeqivMainCtrlBar::rows(int id)
{
    std::vector<std::string> out;
    if (id == CequivPaneSubWnd::kEquivTab) {
        const CequivListTab& tab = m_sub.EquivTab();
        for (size_t i = 0; i < tab.m_words.size(); ++i) {
            std::string row = tab.m_words[i];
            if (i < tab.m_names.size() && !tab.m_names[i].empty())
                row += "  【" + tab.m_names[i] + "】";
            out.push_back(std::move(row));
        }
    } else if (id == CequivPaneSubWnd::kPartsTab) {
        out = m_sub.PartsTab().m_words;
    } else if (id == CequivPaneSubWnd::kYougoTab) {
        for (const DtdicYougoRow& row : m_sub.YougoTab().m_rows)
            out.push_back(row.texts[0] + " → " + row.texts[1] + "  【" + row.texts[2] + "】");
    }
    return out;
}

void CeqivMainCtrlBar::addControls()
{
    const auto addButton = [this](int tab, const char* key, const char* label, const char* message, int value) {
        CtdicNotebookHost::Dpage* page = m_host.Page(tab);
        if (!page)
            return;
        if (!page->panel->GetSizer()->GetItemCount() || page->panel->GetSizer()->GetItemCount() == 1) {
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            page->panel->GetSizer()->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2);
        }
        auto* row = page->panel->GetSizer()->GetItem(1)->GetSizer();
        auto* button = new wxButton(page->panel, wxID_ANY, wxString::FromUTF8(label), wxDefaultPosition, wxDefaultSize,
                                    wxBU_EXACTFIT);
        row->Add(button, 0, wxRIGHT, 2);
        m_buttons[std::to_string(tab) + key] = button;
        button->Bind(wxEVT_BUTTON, [this, tab, message, value](wxCommandEvent&) {
            CtdicNotebookHost::Dpage* p = m_host.Page(tab);
            const int selected = p ? p->list->GetSelection() : wxNOT_FOUND;
            if (tab == CequivPaneSubWnd::kEquivTab) {
                m_sub.EquivTab().m_nSelected = selected;
                m_sub.EquivTab().m_nLearn = value == 1 ? 1 : 0;
            } else if (tab == CequivPaneSubWnd::kPartsTab) {
                m_sub.PartsTab().m_nSelected = selected;
                m_sub.PartsTab().m_nLearn = value == 5 ? 1 : 0;
            } else {
                m_sub.YougoTab().m_nSelected = selected;
            }
            m_sub.Notify(message, value);
        });
    };
    addButton(CequivPaneSubWnd::kEquivTab, "learn", "学習", CappMessage::kEditChangeEquiv, 1);
    addButton(CequivPaneSubWnd::kEquivTab, "unlearn", "学習解除", CappMessage::kEditChangeEquiv, 2);
    addButton(CequivPaneSubWnd::kEquivTab, "all", "全リスト", CappMessage::kEditChangeEquiv, 3);
    addButton(CequivPaneSubWnd::kEquivTab, "register", "辞書登録", CappMessage::kEditChangeEquiv, 4);
    addButton(CequivPaneSubWnd::kPartsTab, "learn", "学習", CappMessage::kEditChangeParts, 5);
    addButton(CequivPaneSubWnd::kPartsTab, "unlearn", "学習解除", CappMessage::kEditChangeParts, 6);
    buildYougoPage();
    // A double click on an equivalent or a part of speech takes it, without learning.
    for (int tab : {CequivPaneSubWnd::kEquivTab, CequivPaneSubWnd::kPartsTab}) {
        if (CtdicNotebookHost::Dpage* page = m_host.Page(tab))
            page->list->Bind(wxEVT_LISTBOX_DCLICK, [this, tab](wxCommandEvent& e) {
                const bool equiv = tab == CequivPaneSubWnd::kEquivTab;
                auto& selected = equiv ? m_sub.EquivTab().m_nSelected : m_sub.PartsTab().m_nSelected;
                auto& learn = equiv ? m_sub.EquivTab().m_nLearn : m_sub.PartsTab().m_nLearn;
                selected = e.GetSelection();
                learn = 0;
                m_sub.Notify(equiv ? CappMessage::kEditChangeEquiv : CappMessage::kEditChangeParts, equiv ? 1 : 5);
            });
    }
    for (int tab : {CequivPaneSubWnd::kEquivTab, CequivPaneSubWnd::kPartsTab}) {
        if (CtdicNotebookHost::Dpage* page = m_host.Page(tab); page && page->list)
            page->list->Bind(wxEVT_LISTBOX, [this, tab](wxCommandEvent& e) {
                if (tab == CequivPaneSubWnd::kEquivTab)
                    m_sub.EquivTab().m_nSelected = e.GetSelection();
                else if (tab == CequivPaneSubWnd::kPartsTab)
                    m_sub.PartsTab().m_nSelected = e.GetSelection();
                else
                    m_sub.YougoTab().m_nSelected = e.GetSelection();
            });
        updateControls(tab);
    }
}

void CeqivMainCtrlBar::updateControls(int id)
{
    const auto enable = [this, id](const char* key, bool on) {
        auto it = m_buttons.find(std::to_string(id) + key);
        if (it != m_buttons.end())
            it->second->Enable(on);
    };
    if (id == CequivPaneSubWnd::kEquivTab) {
        const CequivListTab& tab = m_sub.EquivTab();
        enable("learn", !tab.m_words.empty());
        enable("unlearn", tab.m_bUnlearnEnabled);
        enable("all", tab.m_bAllListEnabled);
        enable("register", true);
    } else if (id == CequivPaneSubWnd::kPartsTab) {
        const ChinshiListTab& tab = m_sub.PartsTab();
        enable("learn", tab.m_bLearnEnabled && !tab.m_words.empty());
        enable("unlearn", tab.m_bUnlearnEnabled);
        if (CtdicNotebookHost::Dpage* page = m_host.Page(id))
            page->list->Enable(tab.m_bListEnabled);
    }
}

void CeqivMainCtrlBar::buildYougoPage()
{
    wxPanel* page = m_host.OwnPage(CequivPaneSubWnd::kYougoTab, [this] { showYougo(); });
    if (!page)
        return;
    m_pYougo = new wxListCtrl(page, 6720, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    const int width = std::max(page->GetClientSize().x, kMinClientWidth);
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
        m_sub.Notify(CappMessage::kYougoChangeLiveUpdateMode, e.IsChecked() ? 1 : 0);
    });
    const auto selectionChanged = [this](wxListEvent& e) {
        m_sub.YougoTab().m_nSelected = static_cast<int>(m_pYougo->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
        m_pReplace->Enable(m_pYougo->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) >= 0);
        e.Skip();
    };
    m_pYougo->Bind(wxEVT_LIST_ITEM_DESELECTED, selectionChanged);
    // A click shows the entry's places in the text.
    m_pYougo->Bind(wxEVT_LIST_ITEM_SELECTED, [this, selectionChanged](wxListEvent& e) {
        selectionChanged(e);
        m_sub.Notify(CappMessage::kYougoHighlight, 1);
    });
    m_pYougo->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { ReplaceYougo(); });
    m_pReplace->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ReplaceYougo(); });
    showYougo();
}

void CeqivMainCtrlBar::ReplaceYougo()
{
    const long row = m_pYougo ? m_pYougo->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
    if (row < 0)
        return;
    m_sub.YougoTab().m_nSelected = static_cast<int>(row);
    m_sub.Notify(CappMessage::kYougoReplace, 1);
    m_pYougo->SetItemState(row, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    m_sub.Notify(CappMessage::kYougoHighlight, 1);
}

void CeqivMainCtrlBar::showYougo()
{
    if (!m_pYougo)
        return;
    const CyougoListTab& tab = m_sub.YougoTab();
    m_pYougo->DeleteAllItems();
    for (size_t i = 0; i < tab.m_rows.size(); ++i) {
        const DtdicYougoRow& r = tab.m_rows[i];
        const long row = m_pYougo->InsertItem(static_cast<long>(i), wxString::FromUTF8(r.texts[0]));
        m_pYougo->SetItem(row, 1, wxString::FromUTF8(r.texts[1]));
        m_pYougo->SetItem(row, 2, wxString::FromUTF8(r.partOfSpeech));
        m_pYougo->SetItem(row, 3, wxString::FromUTF8(r.texts[2]));
    }
    if (tab.m_nSelected >= 0 && tab.m_nSelected < m_pYougo->GetItemCount())
        m_pYougo->SetItemState(tab.m_nSelected, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    m_pReplace->Enable(m_pYougo->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) >= 0);
    m_pLiveUpdate->SetValue(tab.m_bLiveUpdate);
}
