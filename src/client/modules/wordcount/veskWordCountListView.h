#pragma once

#include "modules/wordcount/IwordCountListView.h"
#include "modules/wordcount/veskWordCountListCtrl.h"

#include <wx/listctrl.h>

namespace vesk {

// The word count's file list: a report list with grid lines and full-row selection whose rows the
// list logic (GetLogic) keeps in step with the counters. The Delete key removes the selected files
// while the list is editable.
class WordCountListView : public wxListCtrl, public IwordCountListView {
public:
    WordCountListView(wxWindow* parent, wxWindowID id);

    WordCountListCtrl& GetLogic() { return m_logic; }

    int GetRowCount() override { return GetItemCount(); }
    int InsertRow(int index, const std::string& text) override;
    void SetCellText(int row, int column, const std::string& text) override;
    bool DeleteRow(int row) override;
    void DeleteAllRows() override { DeleteAllItems(); }
    std::vector<int> GetSelectedRows() override;

private:
    void OnKeyUp(wxKeyEvent& event);

    WordCountListCtrl m_logic;
};

}  // namespace vesk
