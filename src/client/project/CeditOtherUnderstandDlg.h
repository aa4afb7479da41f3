#pragma once

#include "modules/edit/CeditOtherUnderstandModel.h"

#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/vlbox.h>

// The list of the alternative-interpretation dialog: each candidate word-wrapped in the list's
// font, its item as tall as its text plus margins (at most 255 pixels), framed.
class CeditOtherUnderstandList : public wxVListBox {
public:
    CeditOtherUnderstandList(wxWindow* parent, const CeditOtherUnderstandModel& model, const wxFont& font);

protected:
    wxCoord OnMeasureItem(size_t n) const override;
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;

private:
    wxString lines(wxDC& dc, size_t n, int width) const;

    const CeditOtherUnderstandModel& m_model;
};

// The modal alternative-interpretation dialog ("別解釈"): ShowModal answers wxID_OK with the chosen
// index in GetChoice, or wxID_CANCEL.
class CeditOtherUnderstandDlg : public wxDialog {
public:
    CeditOtherUnderstandDlg(wxWindow* parent, CeditOtherUnderstandModel model, const wxFont& font);

    int GetChoice() const { return m_nChoice; }
    CeditOtherUnderstandList* GetList() const { return m_pList; }
    // The select button as a click does it: false when nothing is selected (the refusal is shown).
    bool DoOk();
    // The list's selection moved.
    void SelectionChanged();

private:
    CeditOtherUnderstandModel m_model;
    CeditOtherUnderstandList* m_pList = nullptr;
    int m_nChoice = -1;
};

// The modal set-original dialog ("オリジナル文"): the text read-only, "原文にセット(&S)" ends it with
// wxID_OK and "キャンセル" with wxID_CANCEL.
class CeditSetOriginalDlg : public wxDialog {
public:
    CeditSetOriginalDlg(wxWindow* parent, const wxString& text);
};
