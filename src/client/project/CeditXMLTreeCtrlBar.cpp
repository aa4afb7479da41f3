/*
 * Keeps a document's element tree in a docking pane, with a button that posts the outline update
 * command and one that moves to the next item. The model fills the toolkit's tree through the
 * adapter, and a selection in the tree goes back to the model with the active view's editor, if
 * there is one. UpdateXMLDocument is the cheap entry: it rebuilds through SetXMLDocument when the
 * document or its loaded tree is another one than shown.
 */
#include "project/CeditXMLTreeCtrlBar.h"

#include "modules/dataxml/CdataXMLDoc.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/treectrl.h>

namespace {

constexpr int kIdTree = 6710;
constexpr int kIdUpdate = 6713;
constexpr int kIdNext = 6714;
constexpr int kMinWidth = 200;
constexpr int kMinHeight = 80;
constexpr int kMargin = 5;

}  // namespace

// The members are made in the order of their declaration: pane, tree, adapter, and last the model,
// which uses the adapter and the tree.
CeditXMLTreeCtrlBar::CeditXMLTreeCtrlBar(wxWindow* parent, wxWindowID id, Hooks hooks)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(200, 200)),
      m_hooks(std::move(hooks)),
      m_pPane(new wxPanel(this, wxID_ANY)),
      m_pTree(new wxTreeCtrl(m_pPane, kIdTree, wxDefaultPosition, wxDefaultSize,
                             wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE)),
      m_pAdapter(std::make_unique<CdataXMLTreeCtrl>(*m_pTree)),
      m_model(*m_pAdapter, [this] { m_pTree->DeleteAllItems(); })
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE));
    m_pTree->SetIndent(15);
    m_pUpdate = new wxButton(m_pPane, kIdUpdate, wxString::FromUTF8("更新"));
    m_pNext = new wxButton(m_pPane, kIdNext, wxString::FromUTF8("次の文へ"));
    m_pUpdate->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoUpdate(); });
    m_pNext->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoNext(); });
    m_pTree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& event) {
        if (m_bRebuilding)
            return;
        CeditXMLTreePaneModel::Editor editor;
        const bool active = m_hooks.editor && m_hooks.editor(editor);
        m_model.OnSelChanged(reinterpret_cast<IdataXMLTree::Item>(event.GetItem().GetID()), active ? &editor : nullptr);
    });
    m_pTree->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        // Tab is used up here; the other keys go on to the tree's own navigation.
        if (event.GetKeyCode() == WXK_TAB)
            DoNext();
        else
            event.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        layoutPane();
        event.Skip();
    });
    updateButtons();
    layoutPane();
}

void CeditXMLTreeCtrlBar::layoutPane()
{
    const wxSize client = GetClientSize();
    // A 150 x 60 bar still gets a 200 x 80 inner pane, which it clips. With buttons 80 and 90
    // wide, update starts at 200 - 5 - 80 = 115 and next at 115 - 5 - 90 = 20.
    const wxSize size(std::max(client.x, kMinWidth), std::max(client.y, kMinHeight));
    m_pPane->SetSize(0, 0, size.x, size.y);
    const wxSize update = m_pUpdate->GetBestSize();
    const wxSize next = m_pNext->GetBestSize();
    const int buttonHeight = std::max(update.y, 20);
    const int y = size.y - kMargin - buttonHeight;
    m_pUpdate->SetSize(size.x - kMargin - update.x, y, update.x, buttonHeight);
    m_pNext->SetSize(size.x - kMargin - update.x - kMargin - next.x, y, next.x, buttonHeight);
    m_pTree->SetSize(kMargin, kMargin, size.x - 2 * kMargin, std::max(y - 2 * kMargin, 10));
    m_pTree->Refresh();
}

void CeditXMLTreeCtrlBar::updateButtons()
{
    const bool on = m_model.ButtonsEnabled();
    m_pUpdate->Enable(on);
    m_pNext->Enable(on);
}

void CeditXMLTreeCtrlBar::SetXMLDocument(CdataXMLDoc* doc)
{
    m_bRebuilding = true;
    m_pTree->Freeze();
    m_model.SetXmlDoc(doc);
    m_pTree->Thaw();
    m_bRebuilding = false;
    // Kept for comparison and not read through, so it may outlive the tree it points to.
    m_pShownTree = doc && doc->IsLoaded() ? static_cast<const void*>(doc->GetDocument()) : nullptr;
    m_pTree->Refresh();
    updateButtons();
}

void CeditXMLTreeCtrlBar::DoUpdate()
{
    if (m_hooks.post)
        m_hooks.post(38166);
}

void CeditXMLTreeCtrlBar::DoNext() { m_model.SelectNextItem(); }

void CeditXMLTreeCtrlBar::UpdateXMLDocument(CdataXMLDoc* doc)
{
    const void* tree = doc && doc->IsLoaded() ? static_cast<const void*>(doc->GetDocument()) : nullptr;
    if (doc != m_model.GetXmlDoc() || tree != m_pShownTree)
        SetXMLDocument(doc);
}
