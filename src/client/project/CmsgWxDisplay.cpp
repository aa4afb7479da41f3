#include "project/CmsgWxDisplay.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "notifex/CmsgStderrDisplay.h"

namespace {

long dialogStyle(const CmsgRequest& request)
{
    unsigned variant = request.type & CmsgType::kVariantMask;
    if (request.isQuestion()) {
        if (variant == CmsgType::kYesNoCancel)
            return wxYES_NO | wxCANCEL | wxICON_QUESTION;
        if (variant == CmsgType::kOkCancel)
            return wxOK | wxCANCEL | wxICON_QUESTION;
        return wxYES_NO | wxICON_QUESTION;
    }
    if (variant == CmsgType::kError)
        return wxOK | wxICON_ERROR;
    if (variant == CmsgType::kNotice)
        return wxOK | wxICON_INFORMATION;
    return wxOK;
}

int resultOf(int answer)
{
    switch (answer) {
    case wxID_YES:
        return CmsgResult::kYes;
    case wxID_NO:
        return CmsgResult::kNo;
    case wxID_CANCEL:
        return CmsgResult::kCancel;
    default:
        return CmsgResult::kOk;
    }
}

// The window a message box without an owner stands over: the dialog the user is answering, when
// one is open, so that the box and, after it, the dialog stay above the main window.
wxWindow* defaultOwner()
{
    for (auto node = wxTopLevelWindows.GetLast(); node; node = node->GetPrevious()) {
        auto* dialog = dynamic_cast<wxDialog*>(node->GetData());
        if (dialog && dialog->IsShown() && dialog->IsModal() && !dialog->IsBeingDeleted())
            return dialog;
    }
    return wxTheApp->GetTopWindow();
}

}  // namespace

int CmsgWxDisplay::Show(const CmsgRequest& request)
{
    if (!wxTheApp || !wxTheApp->IsGUI())
        return CmsgStderrDisplay().Show(request);
    // A worker thread (the word count's imports) touches no window: its message is shown by the GUI
    // thread once the current event is handled, and a question gets the answer of a message box.
    if (!wxIsMainThread()) {
        CmsgRequest posted = request;
        posted.owner = nullptr;
        wxTheApp->CallAfter([posted] { CmsgWxDisplay().Show(posted); });
        return request.isQuestion() ? CmsgResult::kCancel : CmsgResult::kOk;
    }
    if (request.type & CmsgType::kBeep)
        wxBell();
    if (request.text.empty())
        return CmsgResult::kOk;
    wxWindow* top = wxTheApp->GetTopWindow();
    if (request.kind() == CmsgType::kStatus) {
        if (auto* frame = wxDynamicCast(top, wxFrame); frame && frame->GetStatusBar())
            frame->SetStatusText(wxString::FromUTF8(request.text));
        return CmsgResult::kOk;
    }
    auto* owner = static_cast<wxWindow*>(const_cast<void*>(request.owner));
    wxString caption = wxString::FromUTF8(request.caption.empty() ? "Brennic" : request.caption);
    wxMessageDialog dialog(owner ? owner : defaultOwner(), wxString::FromUTF8(request.text), caption,
                           dialogStyle(request));
    // The program speaks Japanese whatever the desktop's language: so do its message boxes.
    dialog.SetYesNoCancelLabels(wxString::FromUTF8("はい(&Y)"), wxString::FromUTF8("いいえ(&N)"),
                                wxString::FromUTF8("キャンセル"));
    dialog.SetOKCancelLabels("OK", wxString::FromUTF8("キャンセル"));
    return resultOf(dialog.ShowModal());
}

void CmsgWxDisplay::Install()
{
    CmsgApi::SetDisplay(std::make_shared<CmsgWxDisplay>());
}
