/*
 * Puts the list logic on a wxListCtrl: the logic calls the row methods here, and key events go
 * back to it. Work posted by the logic passes through CallAfter, which queues it for the GUI
 * thread's event loop, so counters may report from their worker threads.
 */
#include "modules/wordcount/veskWordCountListView.h"

#include <wx/app.h>

namespace vesk {

namespace {

struct Dcolumn {
    const char* header;
    wxListColumnFormat format;
    int width;
};

// The order is fixed by WordCountListCtrl::WriteColumns, which addresses the cells by number: the
// result is column 3 and the folder column 4.
constexpr Dcolumn kColumns[] = {
    {"ファイル名", wxLIST_FORMAT_LEFT, 150},   {"エンコード", wxLIST_FORMAT_CENTRE, 110},
    {"英語データの位置", wxLIST_FORMAT_CENTRE, 130}, {"結果", wxLIST_FORMAT_CENTRE, 150},
    {"フォルダ名", wxLIST_FORMAT_LEFT, 280},
};

}  // namespace

WordCountListView::WordCountListView(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_HRULES | wxLC_VRULES),
      m_logic(*this, [this](std::function<void()> call) { CallAfter(std::move(call)); })
{
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
        InsertColumn(i, wxString::FromUTF8(kColumns[i].header), kColumns[i].format, FromDIP(kColumns[i].width));
    Bind(wxEVT_KEY_UP, &WordCountListView::OnKeyUp, this);
}

int WordCountListView::InsertRow(int index, const std::string& text)
{
    const long row = InsertItem(index, wxString::FromUTF8(text));
    return row < 0 ? -1 : static_cast<int>(row);
}

void WordCountListView::SetCellText(int row, int column, const std::string& text)
{
    SetItem(row, column, wxString::FromUTF8(text));
}

bool WordCountListView::DeleteRow(int row) { return DeleteItem(row); }

std::vector<int> WordCountListView::GetSelectedRows()
{
    std::vector<int> rows;
    // Starting at -1 and going on from the last hit gives ascending rows, which DeleteSelected
    // needs for its index shift.
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(row));
    return rows;
}

void WordCountListView::OnKeyUp(wxKeyEvent& event)
{
    // WXK_DELETE and the logic's kKeyDelete are different numbers, so the key is translated here.
    if (event.GetKeyCode() == WXK_DELETE)
        m_logic.OnKeyUp(WordCountListCtrl::kKeyDelete);
    // Lets the control's own handling of the key go on.
    event.Skip();
}

}  // namespace vesk
