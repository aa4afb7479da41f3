#include "modules/tdic/CtdicMainCtrlBar.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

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

void CtdicNotebookHost::RefreshTab(int id)
{
    Dpage* page = Page(id);
    if (!page || !rowsOf)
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
    m_host.rowsOf = [this](int tab) { return rows(tab); };
    m_bCreated = m_sub.Create(this, &m_host) == 1;
    layoutClient();
}

std::vector<std::string> CtdicMainCtrlBar::rows(int id)
{
    std::vector<std::string> out;
    if (id == 894)
        out = m_sub.ListTab().m_names;
    if (id == 895 && !m_sub.RefTab().m_strWord.empty())
        out.push_back(m_sub.RefTab().m_strWord);
    return out;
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
    addButton(CequivPaneSubWnd::kYougoTab, "highlight", "表示", CappMessage::kYougoHighlight, 1);
    addButton(CequivPaneSubWnd::kYougoTab, "replace", "置換", CappMessage::kYougoReplace, 1);
    if (CtdicNotebookHost::Dpage* page = m_host.Page(CequivPaneSubWnd::kYougoTab)) {
        m_pLiveUpdate = new wxCheckBox(page->panel, wxID_ANY, wxString::FromUTF8("文の移動で検出する"));
        page->panel->GetSizer()->Add(m_pLiveUpdate, 0, wxALL, 2);
        m_pLiveUpdate->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
            m_sub.YougoTab().m_bLiveUpdate = e.IsChecked();
            m_sub.Notify(CappMessage::kYougoChangeLiveUpdateMode, e.IsChecked() ? 1 : 0);
        });
        // A double click takes the entry as the choice of the tab.
        page->list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& e) {
            m_sub.YougoTab().m_nSelected = e.GetSelection();
            m_sub.Notify(CappMessage::kYougoHighlight, 1);
        });
    }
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
    for (int tab : {CequivPaneSubWnd::kEquivTab, CequivPaneSubWnd::kPartsTab, CequivPaneSubWnd::kYougoTab}) {
        if (CtdicNotebookHost::Dpage* page = m_host.Page(tab))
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
    } else if (id == CequivPaneSubWnd::kYougoTab) {
        if (m_pLiveUpdate)
            m_pLiveUpdate->SetValue(m_sub.YougoTab().m_bLiveUpdate);
    }
}
