#pragma once

#include "modules/doc/CdocFileDetail.h"

#include <wx/dialog.h>

class wxListCtrl;

// "ファイルプロパティ": one tab, "ファイル概要", with the file's name, kind, folder, size and times
// and a list of the document's sentence and line counts.
class CtaMiroFilePropertyDlg : public wxDialog {
public:
    CtaMiroFilePropertyDlg(wxWindow* parent, const DdocFileDetail& detail);

    // The value shown in the summary row with the label, and the counts list's value of a row.
    wxString GetSummaryValue(const wxString& label) const;
    wxString GetCountValue(const wxString& label) const;

private:
    CdocFileDetail::Rows m_summary;
    wxListCtrl* m_pCounts = nullptr;
};
