#pragma once

#include "modules/edit/CfindJumpSentence.h"

#include <wx/dialog.h>

#include <functional>

class wxTextCtrl;

// The modeless jump-to-sentence dialog of a translation view ("文番号へジャンプ"). It stays open
// while the user jumps; cancel, Escape and the close box give the owner the focus, tell it the
// dialog is gone (closed) and destroy the window.
class CfindJumpSentenceDlg : public wxDialog {
public:
    CfindJumpSentenceDlg(wxWindow* owner, CfindJumpSentence::Target target, int32_t number,
                         std::function<void()> closed);

    // Moves the dialog up and to the right of the owner when it fits the desktop there.
    void PlaceBeside(const wxRect& ownerScreenRect);
    int32_t GetNumber() const { return m_model.GetNumber(); }
    // The field shows the dialog's number again.
    void RefreshField() { show(m_model.GetNumber()); }
    wxTextCtrl* GetField() const { return m_pField; }

    // The buttons, as a click does them.
    void DoJump();
    void DoTop();
    void DoEnd();
    void DoCancel();

private:
    void show(int32_t number);

    CfindJumpSentence m_model;
    std::function<void()> m_closed;
    wxWindow* m_pOwner;
    wxTextCtrl* m_pField = nullptr;
};
