/*
 * Shows a number field with jump, top and end buttons, and leaves the work to a model that is
 * given the target. The three commands follow one path: call the model, then write the number it
 * returns into the field. Every way of closing runs through DoCancel, which notifies the owner
 * before the window is destroyed.
 */
#include "project/CfindJumpSentenceDlg.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr int kIdField = 6017;
constexpr int kIdJump = 6027;
constexpr int kIdTop = 6031;
constexpr int kIdEnd = 6034;

}  // namespace

CfindJumpSentenceDlg::CfindJumpSentenceDlg(wxWindow* owner, CfindJumpSentence::Target target, int32_t number,
                                           std::function<void()> closed)
    : wxDialog(owner, wxID_ANY, wxString::FromUTF8("文番号へジャンプ")),
      m_model(std::move(target), number),
      m_closed(std::move(closed)),
      m_pOwner(owner)
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("文番号(&N)")), 0, wxBOTTOM, 4);
    m_pField = new wxTextCtrl(this, kIdField, {}, wxDefaultPosition, wxSize(140, -1));
    left->Add(m_pField, 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* jump = new wxButton(this, kIdJump, wxString::FromUTF8("ジャンプ(&J)"));
    jump->SetDefault();
    buttons->Add(jump, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル")), 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, kIdTop, wxString::FromUTF8("先頭へ(&T)")), 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, kIdEnd, wxString::FromUTF8("末尾へ(&B)")), 0, wxEXPAND);
    top->Add(left, 1, wxALL, 10);
    top->Add(buttons, 0, wxALL, 10);
    SetSizerAndFit(top);
    // Switches off the built-in Escape handling, so the key reaches DoCancel through the hook
    // below and the closing callback is not bypassed.
    SetEscapeId(wxID_NONE);
    show(number);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoJump(); }, kIdJump);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoTop(); }, kIdTop);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoEnd(); }, kIdEnd);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoCancel(); }, wxID_CANCEL);
    // The close event is neither skipped nor vetoed, as DoCancel destroys the window itself.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { DoCancel(); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            DoCancel();
        else
            event.Skip();
    });
    if (owner)
        PlaceBeside(owner->GetScreenRect());
}

void CfindJumpSentenceDlg::PlaceBeside(const wxRect& ownerScreenRect)
{
    // The offset is two caption heights. With a caption of 30 and an owner whose right edge is
    // 1000 and top is 100, the corner lands at (940, 40).
    const int c = 2 * wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, this);
    const wxPoint topLeft(ownerScreenRect.GetRight() - c, ownerScreenRect.GetTop() - c);
    const wxPoint bottomRight = topLeft + GetSize();
    wxRect desktop;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
        desktop.Union(wxDisplay(i).GetGeometry());
    // Both corners must lie on the desktop, otherwise the dialog keeps its position. An owner at
    // the very top of the desktop gives a negative y and no move.
    if (desktop.Contains(topLeft) && desktop.Contains(bottomRight))
        Move(topLeft);
}

// ChangeValue raises no text event, so updating the field does not look like typing.
void CfindJumpSentenceDlg::show(int32_t number) { m_pField->ChangeValue(wxString::Format("%d", number)); }

// The raw text goes to the model, and the field then shows the number that came back, which
// replaces what was typed.
void CfindJumpSentenceDlg::DoJump() { show(m_model.Jump(m_pField->GetValue().utf8_string())); }

void CfindJumpSentenceDlg::DoTop() { show(m_model.Top()); }

void CfindJumpSentenceDlg::DoEnd() { show(m_model.End()); }

// The order matters: the focus goes back and the callback runs while the dialog still exists, and
// Destroy comes last. Both the owner and the callback may be absent.
void CfindJumpSentenceDlg::DoCancel()
{
    if (m_pOwner)
        m_pOwner->SetFocus();
    if (m_closed)
        m_closed();
    Destroy();
}
