/*
 * Fills a report list once from the list logic and offers the text output. The constructor gives
 * the logic its data, builds the rows and copies them into the list, so later changes to the table
 * do not show. Column widths follow each resize of the list, and the output button leads through a
 * file dialog to TextOutput.
 */
#include "modules/opt/CoptAccelListDlgWindow.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace {

wxString U(const std::string& text) { return wxString::FromUTF8(text); }

}  // namespace

CoptAccelListDlgWindow::CoptAccelListDlgWindow(wxWindow* parent, const CoptAccelData* table,
                                               const CoptAccelMenuData* list)
    : wxDialog(parent, wxID_ANY, U("アクセラレータキーの一覧"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    m_logic.SetData(table, list);
    m_list = new wxListCtrl(this, 6378, wxDefaultPosition, wxSize(560, 360),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    for (const char* column : CoptAccelListDlg::kColumns)
        m_list->AppendColumn(U(column));
    m_logic.BuildRows();
    long index = 0;
    for (const auto& row : m_logic.GetRows()) {
        // InsertItem sets column 0 and answers the item's index, which the other two columns need.
        const long item = m_list->InsertItem(index++, U(row.key));
        m_list->SetItem(item, 1, U(row.category));
        m_list->SetItem(item, 2, U(row.command));
    }

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* output = new wxButton(this, 6568, U("テキスト出力(&W)..."));
    buttons->Add(output, 0, wxRIGHT, 8);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, U("閉じる")), 0);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_list, 1, wxEXPAND | wxALL, 10);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    // Sets the first widths; the handler bound below covers later sizes.
    resizeColumns();
    m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        resizeColumns();
        // Skipping lets the list control do its own layout as well.
        event.Skip();
    });
    output->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onTextOutput(); });
    // There is no Cancel button, so Esc is mapped to the closing button.
    SetEscapeId(wxID_OK);
    CentreOnParent();
}

void CoptAccelListDlgWindow::resizeColumns()
{
    int widths[3];
    // The client width leaves out borders and a vertical scroll bar, so the columns fill just the
    // visible area.
    CoptAccelListDlg::ResizeColumns(m_list->GetClientSize().x, widths);
    for (int i = 0; i < 3; ++i)
        m_list->SetColumnWidth(i, widths[i]);
}

void CoptAccelListDlgWindow::onTextOutput()
{
    wxFileDialog dialog(this, U(CoptAccelListDlg::kTitle), wxEmptyString, "*.txt", U(CoptAccelListDlg::kFileFilter),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxString path = dialog.GetPath();
    if (wxFileName(path).GetExt().empty())
        path += dialog.GetFilterIndex() == 1 ? ".csv" : ".txt";
    // TextOutput chooses the format by the extension, not by the filter: "keys.csv" is written
    // comma-separated under any filter.
    m_logic.TextOutput(path.utf8_string());
}
