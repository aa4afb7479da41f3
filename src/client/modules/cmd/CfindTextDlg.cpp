/*
 * Runs the search dialog beside the edit control. It owns its model, fills it from the
 * constructor's arguments and passes the state back and forth with toModel and fromModel around
 * each search. Closing reports to the owner through a callback and then destroys the window, so
 * the owner must drop its pointer there. The edit control is held by reference and must outlive
 * the dialog.
 */
#include "modules/cmd/CfindTextDlg.h"

#include "modules/data/FindText.h"
#include "modules/cmd/FindWxText.h"
#include "modules/edit/CeditNEditBase.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

CfindTextDlg::CfindTextDlg(wxWindow* parent, CeditNEditBase& edit, int kind, const std::string& text, uint16_t mode,
                           int16_t side, std::function<void()> onClose)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("文字列を検索")), m_edit(edit), m_nKind(kind),
      m_onClose(std::move(onClose))
{
    // The model has to be ready before the layout is built, which asks it for the text, the cancel
    // label and the HTML case.
    m_model.SetFindData(text, mode, side);
    m_model.Init(kind);

    // Pair mode searches regular expressions; the web-search view whole words in their place.
    const DfindDialogControls c = BuildFindDialogLayout(this, SearchTextToWx(m_model.m_text),
                                                        wxString::FromUTF8(m_model.CancelLabel()), m_model.IsHtml());
    m_pText = c.text;
    m_pCase = c.matchCase;
    m_pRegExp = c.regExp;
    m_pWhole = c.wholeWord;
    m_pUp = c.up;
    m_pDown = c.down;
    m_pFind = c.find;
    m_pCancel = c.cancel;
    SetSearchTip(m_pText);
    BindPreviousStrings(m_pText, [this] { return m_model.PreviousText(); });
    fromModel();

    // The HTML case is centred on the parent. Otherwise the dialog is placed by the caret side and
    // two caption heights, with edges passed as one past the last pixel; it stays put if no place
    // is found.
    if (parent && !m_model.IsHtml()) {
        const wxRect view = parent->GetScreenRect();
        const wxRect desk = wxDisplay(static_cast<unsigned>(std::max(wxDisplay::GetFromWindow(parent), 0))).GetGeometry();
        const int caption = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, this);
        int32_t x = 0, y = 0;
        if (PlaceSearchDialog({view.GetLeft(), view.GetTop(), view.GetRight() + 1, view.GetBottom() + 1}, GetSize().x,
                              GetSize().y, {desk.GetLeft(), desk.GetTop(), desk.GetRight() + 1, desk.GetBottom() + 1},
                              m_model.GetSide(), 2 * std::max(caption, 0), x, y))
            Move(x, y);
    } else if (parent) {
        CentreOnParent();
    }

    m_pText->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { updateButtons(); });
    // toModel comes first so that ClickRegExp works on what the user sees now and fromModel does
    // not undo unsaved input. fromModel then shows what the click changed, such as whether the
    // direction can be chosen.
    m_pRegExp->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        toModel();
        m_model.ClickRegExp(m_pRegExp->GetValue());
        fromModel();
    });
    m_pFind->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoFindNext(); });
    m_pCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoClose(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { DoClose(); });
}

void CfindTextDlg::toModel()
{
    m_model.m_text = SearchTextFromWx(m_pText->GetValue());
    m_model.m_bMatchCase = m_pCase->GetValue();
    // A box that the layout hides counts as off, whatever value it still holds.
    m_model.m_bRegExp = m_pRegExp->IsShown() && m_pRegExp->GetValue();
    m_model.m_bWholeWord = m_pWhole->IsShown() && m_pWhole->GetValue();
    m_model.m_bDown = m_pDown->GetValue();
}

void CfindTextDlg::fromModel()
{
    m_pCase->SetValue(m_model.m_bMatchCase);
    m_pRegExp->SetValue(m_model.m_bRegExp);
    m_pWhole->SetValue(m_model.m_bWholeWord);
    m_pDown->SetValue(m_model.m_bDown);
    // The direction is a single flag, so the two buttons are written as opposites and toModel
    // reads just the down button.
    m_pUp->SetValue(!m_model.m_bDown);
    m_pUp->Enable(m_model.DirectionEnabled());
    m_pDown->Enable(m_model.DirectionEnabled());
    m_pCancel->SetLabel(wxString::FromUTF8(m_model.CancelLabel()));
    updateButtons();
}

void CfindTextDlg::updateButtons() { m_pFind->Enable(!m_pText->GetValue().empty()); }

void CfindTextDlg::DoFindNext()
{
    toModel();
    m_model.FindNext(m_edit, m_nKind);
    // Shows the new cancel label and any state the search changed in the model.
    fromModel();
}

void CfindTextDlg::DoClose()
{
    // The callback runs while the dialog still exists and must not delete it, as members are used
    // afterwards. Clearing it keeps a second close event from reporting twice. Destroy puts off
    // the deletion of a top-level window until pending events are handled, so calling it from the
    // dialog's own handler works.
    if (m_onClose)
        m_onClose();
    m_onClose = nullptr;
    Destroy();
}
