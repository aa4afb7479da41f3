/*
 * Builds the translation memory pane and its settings dialog, and carries text between the widgets
 * and the program. The program's side works in Shift-JIS while the controls hold Unicode, so pairs
 * and keywords are converted on each crossing. PaneWindow reports what the user does through
 * PaneHooks and pulls the results from them when Refill is called. The free functions reach the
 * one pane through g_pane and do nothing, or answer 0 or false, while there is none.
 */
#include "recallbase/RecallPane.h"

#include <algorithm>
#include <memory>

#include <wx/app.h>
#include <wx/thread.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "codepage/CodePage.h"

namespace recall {
namespace {

// The outcome of the conversion is not looked at, since the text is only for display; toSjis is
// the strict direction.
std::string toUtf8(const std::string& sjis)
{
    std::string out;
    bool replaced = false;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out, &replaced);
    return out;
}

// Also false when a character has no Shift-JIS form and was replaced, so that altered text does
// not pass for what the user typed.
bool toSjis(const wxString& text, std::string& out)
{
    bool replaced = false;
    return codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, text.utf8_string(), out, &replaced) && !replaced;
}

// The program's edit command ids that the fields serve.
enum : int { kCut = 57635, kCopy = 57634, kPaste = 57637, kUndo = 57643, kSelectAll = 57642 };

class PaneWindow : public wxPanel {
public:
    // The controls are created with this panel as their parent, so wxWidgets deletes them along
    // with it and the raw pointers need no delete.
    PaneWindow(wxWindow* parent, PaneHooks hooks) : wxPanel(parent, wxID_ANY), m_hooks(std::move(hooks))
    {
        auto* top = new wxBoxSizer(wxHORIZONTAL);
        m_keyword = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
        top->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("キーワード")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        top->Add(m_keyword, 1, wxEXPAND);
        auto* search = new wxButton(this, wxID_ANY, wxString::FromUTF8("検索"));
        top->Add(search, 0, wxLEFT, 4);

        m_grid = new wxGrid(this, wxID_ANY);
        m_grid->CreateGrid(0, 3);
        m_grid->SetColLabelValue(0, wxString::FromUTF8("類似度"));
        m_grid->SetColLabelValue(1, wxString::FromUTF8("原文"));
        m_grid->SetColLabelValue(2, wxString::FromUTF8("訳文"));
        m_grid->SetRowLabelSize(0);
        m_grid->EnableEditing(false);
        m_grid->SetSelectionMode(wxGrid::wxGridSelectRows);
        m_grid->SetColSize(0, 60);
        m_grid->SetColSize(1, 280);
        m_grid->SetColSize(2, 280);

        auto* pair = new wxBoxSizer(wxHORIZONTAL);
        m_source = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(-1, 48), wxTE_MULTILINE);
        m_translation = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(-1, 48), wxTE_MULTILINE);
        auto* add = new wxButton(this, wxID_ANY, wxString::FromUTF8("登録"));
        pair->Add(m_source, 1, wxEXPAND);
        pair->Add(m_translation, 1, wxEXPAND | wxLEFT, 4);
        pair->Add(add, 0, wxLEFT, 4);

        // What the last registration did, or what a search lacked, so that the user sees it without a
        // box to close.
        m_status = new wxStaticText(this, wxID_ANY, "");

        auto* all = new wxBoxSizer(wxVERTICAL);
        all->Add(top, 0, wxEXPAND | wxALL, 2);
        all->Add(m_grid, 1, wxEXPAND | wxLEFT | wxRIGHT, 2);
        all->Add(pair, 0, wxEXPAND | wxALL, 2);
        all->Add(m_status, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2);
        SetSizer(all);

        // Shared by the Enter key in the keyword field and the search button.
        auto keywordSearch = [this] {
            if (m_hooks.search) m_hooks.search(4);
        };
        m_keyword->Bind(wxEVT_TEXT_ENTER, [keywordSearch](wxCommandEvent&) { keywordSearch(); });
        search->Bind(wxEVT_BUTTON, [keywordSearch](wxCommandEvent&) { keywordSearch(); });
        add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (m_hooks.registerPair) m_hooks.registerPair();
        });
        m_keyword->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            std::string sjis;
            // A keyword that cannot be written in Shift-JIS is not reported, so the hook hears
            // nothing of that edit.
            if (m_hooks.keywordEdited && toSjis(m_keyword->GetValue(), sjis)) m_hooks.keywordEdited(sjis);
        });
        for (wxTextCtrl* field : {m_source, m_translation})
            field->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { pairEdited(); });
        // A result row chosen puts its pair into the fields.
        m_grid->Bind(wxEVT_GRID_SELECT_CELL, [this](wxGridEvent& e) {
            const int row = e.GetRow();
            // Refilling the grid moves its cursor too; only the user's choice changes the pair.
            if (!m_bFilling && row >= 0 && row < m_grid->GetNumberRows()) {
                // ChangeValue sends no wxEVT_TEXT, unlike SetValue. The hook thus hears of the row
                // once, through the call below, and not of a new source next to the old
                // translation.
                m_source->ChangeValue(m_grid->GetCellValue(row, 1));
                m_translation->ChangeValue(m_grid->GetCellValue(row, 2));
                pairEdited();
            }
            // Lets the grid go on with its own handling of the selection.
            e.Skip();
        });
        parent->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            SetSize(GetParent()->GetClientSize());
            e.Skip();
        });
        // The two text columns share the grid's width.
        m_grid->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            // What the similarity column leaves is halved, with 4 pixels spare: a width of 624 and
            // a first column of 60 give 280 each. Below 80 the columns stop shrinking.
            const int text = std::max(80, (e.GetSize().GetWidth() - m_grid->GetColSize(0) - 4) / 2);
            m_grid->SetColSize(1, text);
            m_grid->SetColSize(2, text);
            e.Skip();
        });
        SetSize(parent->GetClientSize());
        // A parent with a sizer of its own keeps it; the pane is not added there.
        if (!parent->GetSizer()) {
            auto* fill = new wxBoxSizer(wxVERTICAL);
            fill->Add(this, 1, wxEXPAND);
            parent->SetSizer(fill);
        }
    }

    // Sends no edit back through the hooks, because ChangeValue is silent: a pair set by the
    // program is not reported as the user's.
    void SetPair(const std::string& source, const std::string& translation)
    {
        m_source->ChangeValue(wxString::FromUTF8(toUtf8(source)));
        m_translation->ChangeValue(wxString::FromUTF8(toUtf8(translation)));
    }

    void SetStatus(const std::string& utf8)
    {
        m_status->SetLabel(wxString::FromUTF8(utf8));
        // The label's size changes with its text, so the sizers have to place it anew.
        Layout();
    }

    void SetResultFont(const std::string& face, int pointSize)
    {
        // A size of zero or less keeps the font the grid has.
        if (pointSize <= 0) return;
        wxFont font(wxFontInfo(pointSize).FaceName(wxString::FromUTF8(face)));
        m_grid->SetDefaultCellFont(font);
        m_grid->ForceRefresh();
    }

    // Rebuilds the grid from the hooks: the old rows go, one row per result is appended, then the
    // cells are filled. Without a resultCount hook the grid ends up empty.
    void Refill()
    {
        const int count = m_hooks.resultCount ? m_hooks.resultCount() : 0;
        // Set before the first change to the rows, since deleting and adding them can move the
        // cursor and so fire the select handler.
        m_bFilling = true;
        if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
        if (count > 0) m_grid->AppendRows(count);
        for (int i = 0; i < count; ++i) {
            std::string source, translation;
            int similarity = 0;
            // A result that cannot be fetched leaves its row blank, so row numbers stay equal to
            // result indexes.
            if (!m_hooks.result(i, source, translation, similarity)) continue;
            // A similarity of zero or below is shown as "-" rather than as a percentage.
            m_grid->SetCellValue(i, 0, similarity > 0 ? wxString::Format("%d%%", similarity) : wxString("-"));
            m_grid->SetCellValue(i, 1, wxString::FromUTF8(toUtf8(source)));
            m_grid->SetCellValue(i, 2, wxString::FromUTF8(toUtf8(translation)));
        }
        m_bFilling = false;
        m_grid->ForceRefresh();
    }

    // The focus may be on a control outside this pane or nowhere; the cast and the comparison turn
    // both into null.
    wxTextCtrl* focusedField() const
    {
        auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
        return field && (field == m_source || field == m_translation || field == m_keyword) ? field : nullptr;
    }

    // Looks at the focus and the command id alone: paste counts as taken even with an empty
    // clipboard. Its list of commands has to match the one in Exec.
    int Takes(int command) const
    {
        if (!focusedField()) return 0;
        switch (command) {
        case kCut:
        case kCopy:
        case kPaste:
        case kUndo:
        case kSelectAll: return 1;
        default: return 0;
        }
    }

    // Answers 1 once the command was passed to the focused field, even if it had nothing to do
    // there, and 0 when the command was not handled here.
    int Exec(int command)
    {
        auto* field = focusedField();
        if (!field) return 0;
        switch (command) {
        case kCut: field->Cut(); return 1;
        case kCopy: field->Copy(); return 1;
        case kPaste: field->Paste(); return 1;
        case kUndo: field->Undo(); return 1;
        case kSelectAll: field->SelectAll(); return 1;
        default: return 0;
        }
    }

private:
    void pairEdited()
    {
        std::string source, translation;
        // The second conversion is skipped when the first fails, so the translation may reach the
        // hook empty. Both texts mean something only when readable is true.
        const bool readable = toSjis(m_source->GetValue(), source) && toSjis(m_translation->GetValue(), translation);
        if (m_hooks.pairEdited) m_hooks.pairEdited(source, translation, readable);
    }

    PaneHooks m_hooks;
    wxTextCtrl* m_keyword = nullptr;
    wxGrid* m_grid = nullptr;
    wxTextCtrl* m_source = nullptr;
    wxTextCtrl* m_translation = nullptr;
    wxStaticText* m_status = nullptr;
    // True while Refill works on the rows; the select handler then leaves the pair fields alone.
    bool m_bFilling = false;
};

// Does not own the pane: the parent window deletes it, and the destroy handler bound in CreatePane
// resets this pointer.
PaneWindow* g_pane = nullptr;

}  // namespace

// target is the row index of the memory to register into, both in and out. It changes only when
// the dialog is closed with OK, and becomes -1 if nothing was selected.
bool ShowSettingsDialog(const std::vector<MemoryRow>& rows, int& target)
{
    if (!wxTheApp)
        return false;
    // With a pane, the dialog belongs to the window that holds it; otherwise to the application's
    // top window.
    wxWindow* owner = g_pane ? wxGetTopLevelParent(g_pane) : wxTheApp->GetTopWindow();
    wxDialog dialog(owner, wxID_ANY, wxString::FromUTF8("翻訳メモリの設定"), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto* list = new wxListCtrl(&dialog, wxID_ANY, wxDefaultPosition, wxSize(520, 140),
                                wxLC_REPORT | wxLC_SINGLE_SEL);
    list->AppendColumn(wxString::FromUTF8("名称"), wxLIST_FORMAT_LEFT, 140);
    list->AppendColumn(wxString::FromUTF8("ファイル"), wxLIST_FORMAT_LEFT, 290);
    list->AppendColumn(wxString::FromUTF8("対訳文数"), wxLIST_FORMAT_RIGHT, 80);
    auto* choice = new wxChoice(&dialog, wxID_ANY);
    for (const MemoryRow& row : rows) {
        const wxString name = wxString::FromUTF8(toUtf8(row.name));
        const long item = list->InsertItem(list->GetItemCount(), name);
        list->SetItem(item, 1, wxString::FromUTF8(row.file));
        // A negative count is shown as "-".
        list->SetItem(item, 2, row.pairs < 0 ? wxString("-") : wxString::Format("%lld", row.pairs));
        // Filled in the order of rows, so that a selection index is also a row index.
        choice->Append(name);
    }
    // A target outside the rows leaves the choice without a selection.
    if (target >= 0 && target < static_cast<int>(rows.size()))
        choice->SetSelection(target);
    // Registration needs a memory to write to: without one there is nothing to choose.
    choice->Enable(!rows.empty());

    auto* pick = new wxBoxSizer(wxHORIZONTAL);
    pick->Add(new wxStaticText(&dialog, wxID_ANY, wxString::FromUTF8("登録先(&R):")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    pick->Add(choice, 1);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(&dialog, wxID_OK, "OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(&dialog, wxID_CANCEL, wxString::FromUTF8("キャンセル")));
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(new wxStaticText(&dialog, wxID_ANY, wxString::FromUTF8("使用する翻訳メモリ(&M):")), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    all->Add(list, 1, wxEXPAND | wxALL, 8);
    all->Add(pick, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    all->Add(buttons, 0, wxEXPAND | wxALL, 8);
    dialog.SetSizerAndFit(all);
    dialog.CentreOnParent();
    if (dialog.ShowModal() != wxID_OK)
        return false;
    target = choice->GetSelection();
    return true;
}

// parent must point to a wxWindow, as the cast cannot check it. A pane that already exists is
// destroyed first, so there is one at a time.
bool CreatePane(void* parent, PaneHooks hooks)
{
    auto* window = static_cast<wxWindow*>(parent);
    if (!window || !wxTheApp) return false;
    DestroyPane();
    g_pane = new PaneWindow(window, std::move(hooks));
    // The pane goes with its parent; the pointer is forgotten then.
    g_pane->Bind(wxEVT_DESTROY, [](wxWindowDestroyEvent& e) {
        // Destroy events of child controls travel up to this handler as well; the comparison picks
        // out the pane's own.
        if (e.GetEventObject() == g_pane) g_pane = nullptr;
        e.Skip();
    });
    window->Layout();
    return true;
}

void DestroyPane()
{
    if (g_pane) g_pane->Destroy();
    // Cleared here too, so nothing reaches the old pane whatever events Destroy sends.
    g_pane = nullptr;
}

bool HasPane() { return g_pane != nullptr; }

void SetPanePair(const std::string& source, const std::string& translation)
{
    // Widgets may be touched on the main thread only. From another thread the strings are copied
    // into a call queued for the main thread, and g_pane is looked at when that call runs, as the
    // pane may have gone by then.
    if (!wxIsMainThread()) {
        if (wxTheApp) wxTheApp->CallAfter([source, translation] { SetPanePair(source, translation); });
        return;
    }
    if (g_pane) g_pane->SetPair(source, translation);
}

void SetPaneStatus(const std::string& utf8)
{
    // The same detour as in SetPanePair, with the text copied for the later call.
    if (!wxIsMainThread()) {
        if (wxTheApp) wxTheApp->CallAfter([utf8] { SetPaneStatus(utf8); });
        return;
    }
    if (g_pane) g_pane->SetStatus(utf8);
}

// Does not switch threads, so it has to be called on the main thread.
void SetPaneFont(const std::string& face, int pointSize)
{
    if (g_pane) g_pane->SetResultFont(face, pointSize);
}

// Works at once and on the calling thread, which must be the main one; RefreshPaneLater serves the
// others.
void RefreshPane()
{
    if (g_pane) g_pane->Refill();
}

// Queues the refresh even on the main thread, so the grid is rebuilt after the current event
// handler has returned and not underneath it.
void RefreshPaneLater()
{
    if (wxTheApp) wxTheApp->CallAfter([] { RefreshPane(); });
}

// Without a pane the answer is 0, the same as for a command that the pane does not handle.
int ExecPaneCommand(int command) { return g_pane ? g_pane->Exec(command) : 0; }
int PaneTakesCommand(int command) { return g_pane ? g_pane->Takes(command) : 0; }

}  // namespace recall
