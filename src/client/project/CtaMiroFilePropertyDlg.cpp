/*
 * Builds a resizable dialog that shows a document's details on one tab. The constructor takes the
 * summary rows and the count rows from CdocFileDetail, keeps the summary in m_summary, and puts
 * the counts into a two-column list. GetSummaryValue answers from the stored rows and
 * GetCountValue from the list control itself.
 */
#include "project/CtaMiroFilePropertyDlg.h"

#include <wx/button.h>

#include <algorithm>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CtaMiroFilePropertyDlg::CtaMiroFilePropertyDlg(wxWindow* parent, const DdocFileDetail& detail)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("ファイルプロパティ"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_summary(CdocFileDetail::SummaryRows(detail))
{
    auto* tabs = new wxNotebook(this, wxID_ANY);
    auto* page = new wxPanel(tabs);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(12, 6));
    grid->AddGrowableCol(1);
    // The colon is added for display alone, so GetSummaryValue must be asked for the label without
    // it.
    for (const auto& [label, value] : m_summary) {
        grid->Add(new wxStaticText(page, wxID_ANY, wxString::FromUTF8(label + ":")), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxStaticText(page, wxID_ANY, wxString::FromUTF8(value), wxDefaultPosition, wxDefaultSize,
                                   wxST_ELLIPSIZE_MIDDLE),
                  1, wxEXPAND);
    }
    column->Add(grid, 0, wxEXPAND | wxALL, 10);
    m_pCounts = new wxListCtrl(page, wxID_ANY, wxDefaultPosition, wxSize(-1, 110),
                               wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_THEME);
    m_pCounts->AppendColumn(wxString::FromUTF8("項目"), wxLIST_FORMAT_LEFT, 160);
    m_pCounts->AppendColumn(wxString::FromUTF8("値"), wxLIST_FORMAT_LEFT, 240);
    for (const auto& [label, value] : CdocFileDetail::CountRows(detail)) {
        // Inserting at the current count keeps the order of CountRows. The insert fills column 0,
        // and the row must exist before column 1 can be set.
        const long row = m_pCounts->InsertItem(m_pCounts->GetItemCount(), wxString::FromUTF8(label));
        m_pCounts->SetItem(row, 1, wxString::FromUTF8(value));
    }
    column->Add(m_pCounts, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    page->SetSizer(column);
    tabs->AddPage(page, wxString::FromUTF8("ファイル概要"), true);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(tabs, 1, wxEXPAND | wxALL, 8);
    outer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(outer);
    // Raises a small fitted size: 380 x 500 becomes 460 x 500.
    SetSize(wxSize(std::max(GetSize().x, 460), std::max(GetSize().y, 420)));
}

// Compares labels exactly and gives the first match, or an empty string when no row has the label.
wxString CtaMiroFilePropertyDlg::GetSummaryValue(const wxString& label) const
{
    for (const auto& [name, value] : m_summary)
        if (wxString::FromUTF8(name) == label)
            return wxString::FromUTF8(value);
    return {};
}

wxString CtaMiroFilePropertyDlg::GetCountValue(const wxString& label) const
{
    for (long row = 0; row < m_pCounts->GetItemCount(); ++row)
        if (m_pCounts->GetItemText(row, 0) == label)
            return m_pCounts->GetItemText(row, 1);
    return {};
}
