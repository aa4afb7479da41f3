/*
 * Shows the scheduler's rows in a virtual list and turns clicks, keys and timer ticks into calls
 * on the scheduler and the active document. A tick lets the scheduler start or stop its worker; a
 * threaded result comes back through CallAfter and reaches the list through the IbookmarkRows
 * methods. The row and cell methods only set the item count or redraw, since the list reads Rows()
 * while it draws. The scheduler calls them before it adds or removes rows, and the count
 * arithmetic here depends on that order.
 */
#include "modules/bookmark/CbookmarkPane.h"

#include "modules/bookmark/CbookmarkAddDialog.h"
#include "modules/bookmark/CbookmarkCategoryComboBox.h"
#include "modules/bookmark/CbookmarkCategoryEditDlg.h"
#include "modules/bookmark/CbookmarkMgr.h"
#include "modules/bookmark/IbookmarkDocument.h"

#include "codepage/CodePage.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

wxString FromSjis(const std::string& text)
{
    std::string utf8;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, text, utf8);
    return wxString::FromUTF8(utf8);
}

} // namespace

// The list shows the scheduler's rows as they are: a virtual list asks for the cells it draws.
class CbookmarkPane::List : public wxListCtrl
{
public:
    List(wxWindow* parent, const CbookmarkScheduler& scheduler)
        : wxListCtrl(parent, kIdList, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES),
          m_scheduler(scheduler)
    {
        AppendColumn(wxString::FromUTF8("文番号"), wxLIST_FORMAT_LEFT, 70);
        AppendColumn(wxString::FromUTF8("原文"), wxLIST_FORMAT_LEFT, 70);
    }

protected:
    wxString OnGetItemText(long item, long column) const override
    {
        const auto& rows = m_scheduler.Rows();
        // InsertRow raises the item count before the scheduler appends the row, so a cell can be
        // asked for one past the end; it is drawn empty.
        if (item < 0 || static_cast<size_t>(item) >= rows.size()) return {};
        const DbookmarkRow& row = rows[static_cast<size_t>(item)];
        return column == 0 ? wxString::Format("%d", row.sentence) : FromSjis(row.text);
    }

private:
    const CbookmarkScheduler& m_scheduler;
};

// The scheduler gets this pane as its row display before any control exists, so nothing may make
// it work on rows until the controls are made. The handlers are bound and the timer is started
// after that, since both reach the controls.
CbookmarkPane::CbookmarkPane(wxWindow* parent, CbookmarkMgr& mgr, ActiveDocumentFn activeDocument)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 20), wxSize(140, 200)), m_mgr(mgr), m_activeDocument(std::move(activeDocument)),
      m_scheduler(
          mgr.Marks(), *this, [this]() -> IbookmarkDocument* { return Document(); },
          [this](std::function<void()> call) { CallAfter(std::move(call)); }),
      m_timer(this)
{
    m_label = new wxStaticText(this, kIdLabel, wxString::FromUTF8("分類："), wxPoint(5, 7));
    m_combo = new CbookmarkCategoryComboBox(this, kIdCombo);
    m_combo->Move(40, 3);
    m_edit = new wxButton(this, kIdEdit, "...", wxDefaultPosition, wxSize(22, 20), wxBU_EXACTFIT);
    m_list = new List(this, m_scheduler);
    m_add = new wxButton(this, kIdAdd, wxString::FromUTF8("追加"), wxDefaultPosition, wxSize(48, 20), wxBU_EXACTFIT);
    m_delete = new wxButton(this, kIdDelete, wxString::FromUTF8("削除"), wxDefaultPosition, wxSize(48, 20), wxBU_EXACTFIT);
    m_jump = new wxButton(this, kIdJump, "jump", wxDefaultPosition, wxSize(48, 20));
    m_jump->Hide();

    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        PlaceControls(GetClientSize());
        e.Skip();
    });
    Bind(wxEVT_TIMER, &CbookmarkPane::OnTick, this);
    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoAdd(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoDelete(); });
    m_edit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoEditCategory(); });
    m_jump->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoJump(true); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { DoJump(true); });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) {
        DoJump(false);
        UpdateButtons();
    });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    m_list->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& e) {
        if (e.GetKeyCode() == WXK_DELETE)
            DoDelete();
        else
            e.Skip();
    });
    m_combo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnCategoryChosen(); });
    m_combo->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) { OnCategoryChosen(); });

    m_mgr.SetPane(this);
    PlaceControls(GetClientSize());
    UpdateButtons();
    m_timer.Start(10);
}

// The timer goes first so that no tick starts a new worker after Stop has joined the last one. The
// manager is cleared only if it still points here, as another pane may have registered meanwhile.
CbookmarkPane::~CbookmarkPane()
{
    m_timer.Stop();
    m_scheduler.Stop();
    if (m_mgr.GetPane() == this) m_mgr.SetPane(nullptr);
}

IbookmarkDocument* CbookmarkPane::Document() { return m_activeDocument ? m_activeDocument() : nullptr; }

wxListCtrl* CbookmarkPane::GetList() const { return m_list; }

void CbookmarkPane::RequestUpdateRange(int32_t first, int32_t last) { m_scheduler.RequestUpdateRange(first, last); }

// The combo's enabled state decides whether the document is asked at all; a disabled combo or a
// missing document gives an empty box and index -1.
void CbookmarkPane::UpdateCategoryList()
{
    IbookmarkDocument* doc = m_combo->IsEnabled() ? Document() : nullptr;
    if (doc)
        m_combo->Fill(doc->GetCategories(), doc->GetCurCategory());
    else
        m_combo->Fill({}, -1);
}

void CbookmarkPane::EnablePane(bool enable)
{
    // These are switched before UpdateCategoryList, which reads the combo's state. Delete also
    // needs a selected row, and the jump button follows with the next UpdateButtons.
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_list, m_combo, m_label, m_add, m_edit}) w->Enable(enable);
    m_delete->Enable(enable && GetSelectedRow() >= 0);
    UpdateCategoryList();
    if (enable) {
        RequestUpdateRange(-1, -1);
    } else {
        // Stop comes before ClearRows so that a result already queued is dropped and cannot fill
        // the rows again.
        m_scheduler.Stop();
        m_scheduler.ClearRows();
    }
}

void CbookmarkPane::StopWorker()
{
    m_scheduler.Stop();
    m_timer.Stop();
}

void CbookmarkPane::OnTick(wxTimerEvent&)
{
    if (wxTheApp == nullptr || wxTheApp->GetTopWindow() == nullptr) return;
    m_scheduler.Tick();
    UpdateButtons();
}

void CbookmarkPane::UpdateButtons()
{
    const bool selected = GetSelectedRow() >= 0 && m_list->IsEnabled();
    m_jump->Enable(selected);
    m_delete->Enable(selected);
}

int32_t CbookmarkPane::GetSelectedRow() const
{
    return static_cast<int32_t>(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CbookmarkPane::SelectRow(int32_t row, bool focus)
{
    // AddMarks and RemoveRow return -1 when there is no row to select; that ends here and leaves
    // the selection alone.
    if (row < 0 || row >= m_list->GetItemCount()) return;
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(row);
    if (focus) m_list->SetFocus();
}

void CbookmarkPane::DoAdd()
{
    IbookmarkDocument* doc = Document();
    int32_t first = 1, last = 1;
    if (doc) doc->GetSelection(first, last);
    // Without a document the dialog still opens, with range 1..1 and a count of -1. FinishAdd asks
    // for the document again after the modal loop.
    CbookmarkAddDialog dlg(this, first, last, doc ? doc->GetSentCount() : -1, doc, m_mgr);
    if (dlg.ShowModal() == wxID_OK) FinishAdd(dlg.GetModel());
}

void CbookmarkPane::FinishAdd(const CbookmarkAddModel& model)
{
    if (Document() == nullptr) return;
    const int32_t row = m_scheduler.AddMarks(model.GetFirst(), model.GetLast());
    // The rows were cleared and added anew, so the count may end up the same while the cells
    // differ.
    m_list->Refresh();
    SelectRow(row, true);
}

void CbookmarkPane::DoDelete()
{
    const int32_t row = GetSelectedRow();
    if (row < 0) return;
    const int32_t next = m_scheduler.RemoveRow(row);
    m_list->Refresh();
    SelectRow(next, false);
    UpdateButtons();
}

void CbookmarkPane::DoEditCategory()
{
    IbookmarkDocument* doc = Document();
    const int32_t index = m_combo->GetSelection();
    if (doc == nullptr || index < 0) return;
    const std::vector<DbookmarkCategory> categories = doc->GetCategories();
    if (static_cast<size_t>(index) >= categories.size()) return;
    CbookmarkCategoryEditModel model(categories[static_cast<size_t>(index)].name,
                                     categories[static_cast<size_t>(index)].color);
    std::vector<std::string> others;
    // The edited category is left out by index and not by text, so another entry with the same
    // name stays in the list.
    for (size_t i = 0; i < categories.size(); ++i)
        if (static_cast<int32_t>(i) != index) others.push_back(categories[i].name);
    model.SetNameList(others);
    CbookmarkCategoryEditDlg dlg(this, model);
    if (dlg.ShowModal() != wxID_OK) return;
    doc->ChangeCategory(index, model.GetName(), model.GetColour());
    UpdateCategoryList();
    doc->Repaint();
}

// Both choosing an entry and closing the box lead here. A call for the category that is already
// current skips the rebuild and the repaint, but still activates the document.
void CbookmarkPane::OnCategoryChosen()
{
    IbookmarkDocument* doc = Document();
    const int32_t chosen = m_combo->GetSelection();
    if (doc && chosen >= 0 && chosen != doc->GetCurCategory()) {
        doc->SetCurCategory(chosen);
        doc->Repaint();
        RequestUpdateRange(-1, -1);
    }
    m_combo->Refresh();
    if (doc) doc->Activate();
}

void CbookmarkPane::DoJump(bool focus)
{
    IbookmarkDocument* doc = Document();
    const int32_t sentence = m_scheduler.SentenceOfRow(GetSelectedRow());
    if (doc == nullptr || sentence < 0 || !IsShownOnScreen()) return;
    doc->JumpTo(sentence, focus);
    if (!focus) m_list->SetFocus();
}

// For a pane 140 wide, the edit button starts at 113 and a combo at x 40 gets 69 pixels, ending 4
// before it. The list is 130 wide with columns of 46 and 80, 4 pixels short of its width.
void CbookmarkPane::PlaceControls(const wxSize& size)
{
    const int w = size.x, h = size.y;
    m_edit->SetSize(w - 27, 3, 22, 20);
    const wxRect combo = m_combo->GetRect();
    m_combo->SetSize(combo.x, combo.y, std::max(20, w - 31 - combo.x), -1);
    const int top = m_combo->GetRect().GetBottom() + 4;
    // The 26 pixels are 3 of gap, 20 of button and 3 below it, so the buttons end 3 above the
    // pane's edge unless the minimum of 10 applies.
    const int listHeight = std::max(10, h - top - 26);
    m_list->SetSize(5, top, std::max(10, w - 10), listHeight);
    m_list->SetColumnWidth(0, std::max(40, w / 3));
    m_list->SetColumnWidth(1, std::max(40, w - 10 - w / 3 - 4));
    const int buttons = top + listHeight + 3;
    m_add->SetSize(5 + 4, buttons, 48, 20);
    m_delete->SetSize(5 + 56, buttons, 48, 20);
    m_jump->SetSize(std::max(w - 52, 5 + 108), buttons, 48, 20);
}

bool CbookmarkPane::IsListShown() { return IsShownOnScreen(); }

// wxWidgets asserts on a Thaw without a Freeze, so the depth is counted and a surplus
// SetRedraw(true) is ignored.
void CbookmarkPane::SetRedraw(bool on)
{
    if (!on) {
        ++m_frozen;
        m_list->Freeze();
    } else if (m_frozen > 0) {
        --m_frozen;
        m_list->Thaw();
    }
}

// The text is not stored: the cell is painted later from the row the scheduler has updated by
// then.
void CbookmarkPane::SetCell(int32_t row, int32_t, const std::string&) { m_list->RefreshItem(row); }

void CbookmarkPane::InsertRow(int32_t, const std::string&, const std::string&)
{
    // The row is not appended yet, hence the 1: with 4 rows held the count becomes 5. The
    // scheduler inserts only at the end, so the position is not needed.
    m_list->SetItemCount(static_cast<long>(m_scheduler.Rows().size()) + 1);
}

void CbookmarkPane::DeleteRowsFrom(int32_t row)
{
    m_list->SetItemCount(row);
    m_list->Refresh();
}

void CbookmarkPane::DeleteRow(int32_t)
{
    // The row is still held, hence the minus 1. Later rows move up, so the whole list is redrawn.
    m_list->SetItemCount(static_cast<long>(m_scheduler.Rows().size()) - 1);
    m_list->Refresh();
}
