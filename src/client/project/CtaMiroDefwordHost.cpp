/*
 * Serves the defined-word logic from the program's windows: it shows its messages and dialogs, and
 * answers its questions about the text being translated. A request that carries an owner is led
 * through the settings to a child frame, and from there to the view's document, its pair document
 * or its edit control. That path is walked again on every such call and nothing found is kept, so
 * a closed window shows up as a null step. A broken path ends in false, null, an empty title or no
 * action.
 */
#include "project/CtaMiroDefwordHost.h"

#include "modules/assist/CdefwordEditDlg.h"
#include "modules/assist/CdefwordProgressDlg.h"
#include "modules/assist/CdefwordSetupDlg.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/edit/CeditNEditBase.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroView.h"

#include <wx/msgdlg.h>
#include <wx/toplevel.h>

namespace {

// Null passes through, so callers can chain this onto frameOf without a check of their own; a
// document of another class also gives null.
CtaMiroDoc* docOf(CtaMiroChildFrame* frame)
{
    CtaMiroView* view = frame ? frame->GetMiroView() : nullptr;
    return view ? dynamic_cast<CtaMiroDoc*>(view->GetDocument()) : nullptr;
}

CeditNEditBase* editorOf(CtaMiroChildFrame* frame)
{
    CtaMiroView* view = frame ? frame->GetMiroView() : nullptr;
    auto* pane = view ? dynamic_cast<CtaMiroEditPane*>(view->GetEdit()) : nullptr;
    return pane ? pane->GetMiroEdit() : nullptr;
}

// The low four bits hold one button choice and the next four one icon choice. They are numbers to
// compare, not flags to test singly, hence the masks before the switches. An unlisted button value
// falls back to OK, an unlisted icon value to no icon.
long messageStyle(unsigned type)
{
    long style = 0;
    switch (type & 0xF) {
    case EdefwordMessage::kYesNo: style |= wxYES_NO; break;
    case EdefwordMessage::kYesNoCancel: style |= wxYES_NO | wxCANCEL; break;
    default: style |= wxOK; break;
    }
    switch (type & 0xF0) {
    case EdefwordMessage::kIconQuestion: style |= wxICON_QUESTION; break;
    case EdefwordMessage::kIconExclamation: style |= wxICON_EXCLAMATION; break;
    case EdefwordMessage::kIconInformation: style |= wxICON_INFORMATION; break;
    default: break;
    }
    if (type & EdefwordMessage::kDefaultButton2) style |= wxNO_DEFAULT;
    return style;
}

}  // namespace

void CtaMiroDefwordHost::Install(CtaMiroDefwordHost* host)
{
    SetDefwordHost(host);
    if (host) InstallDefwordProgressDialogs();
    else SetDefwordProgressFactory(nullptr);
}

// Null when the settings are missing, when they know no frame for this owner, or when that frame
// is of another class.
CtaMiroChildFrame* CtaMiroDefwordHost::frameOf(CdataDocParam& owner) const
{
    CdataAppParam* settings = m_app.GetAppParam();
    return settings ? dynamic_cast<CtaMiroChildFrame*>(settings->GetFrameOfDocParam(&owner)) : nullptr;
}

int CtaMiroDefwordHost::ShowMessage(const std::string& text, unsigned type)
{
    wxWindow* parent = wxGetActiveWindow();
    // No window is active while the program is in the background; the top window then becomes the
    // parent.
    if (!parent && wxTheApp) parent = wxTheApp->GetTopWindow();
    switch (wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8("定義語"), messageStyle(type), parent)) {
    case wxYES: return EdefwordMessage::kIdYes;
    case wxNO: return EdefwordMessage::kIdNo;
    case wxOK: return EdefwordMessage::kIdOk;
    default: return EdefwordMessage::kIdCancel;
    }
}

// On false, ej keeps the caller's value, so the result must be checked before ej is used.
bool CtaMiroDefwordHost::GetDirection(CdataDocParam& owner, bool& ej)
{
    CtaMiroDoc* doc = docOf(frameOf(owner));
    CdataNBase* pair = doc ? doc->GetPairDoc() : nullptr;
    if (!pair) return false;
    ej = pair->IsEJ() != 0;
    return true;
}

bool CtaMiroDefwordHost::GetSentences(CdataDocParam& owner, DdefwordExtractSource& source)
{
    CtaMiroDoc* doc = docOf(frameOf(owner));
    CdataNBase* pair = doc ? doc->GetPairDoc() : nullptr;
    if (!pair) return false;
    source = DefwordSourceOf(*pair);
    return true;
}

CengineAccessBase* CtaMiroDefwordHost::GetEngine(CdataDocParam& owner)
{
    CtaMiroChildFrame* frame = frameOf(owner);
    return frame ? frame->GetEngine() : nullptr;
}

bool CtaMiroDefwordHost::EditRegister(CdataDocParam& owner, bool ej, CdataDefinedWordRecord& record)
{
    CdefwordEditModel model(false, ej);
    model.m_strWord = record.m_strWord;
    model.m_strTran = record.m_strTran;
    CdefwordEditDlg dialog(frameOf(owner), model);
    // The record is written only after OK; a cancelled dialog leaves the caller's word and
    // translation as they were.
    if (dialog.ShowModal() != wxID_OK) return false;
    record = dialog.GetRecord();
    return true;
}

void CtaMiroDefwordHost::ShowSetupDlg(CdefwordMgr& mgr, const CdataDefinedWordList& list, bool useDefword)
{
    CdataDocParam* owner = mgr.GetOwner();
    bool ej = true;
    // The owner is tested first because GetDirection takes a reference. The starting value of ej
    // never reaches the dialog, since a failed lookup returns here.
    if (!owner || !GetDirection(*owner, ej)) return;
    CdefwordSetupDlg dialog(frameOf(*owner), &mgr, CdefwordSetupModel(list, useDefword, ej), GetDocTitle(*owner));
    dialog.ShowModal();
}

void CtaMiroDefwordHost::MarkModified(CdataDocParam& owner)
{
    if (CtaMiroDoc* doc = docOf(frameOf(owner))) doc->Modify(true);
}

void CtaMiroDefwordHost::FocusActiveView()
{
    CtaMiroChildFrame* frame = m_app.GetActiveChildFrame();
    CtaMiroView* view = frame ? frame->GetMiroView() : nullptr;
    if (view && view->GetEdit()) view->GetEdit()->Activate();
}

void CtaMiroDefwordHost::UpdateToolbars()
{
    if (CtaMiroMainFrame* main = m_app.GetMainFrame()) main->UpdateToolbarsCmdUI();
}

bool CtaMiroDefwordHost::FindInOriginal(CdataDocParam& owner, const std::string& word)
{
    CeditNEditBase* edit = editorOf(frameOf(owner));
    if (!edit || word.empty()) return false;
    int32_t sentence = 0, offset = 0, sub = 0;
    int16_t side = 0;
    edit->GetCaretPos(sentence, offset, sub, side);
    // The search runs in the originals: from the start of sentence 1 before it, from the start of
    // the same original on another side, from the selection's end within one original.
    if (sentence < 1) {
        edit->SetCaretPos(1, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    } else if (side != 0) {
        edit->SetCaretPos(sentence, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    }
    constexpr int32_t kForward = CeditNEditBase::kFindForward;
    // A result above zero counts as a hit. With the caret in sentence 5 and the word only in
    // sentence 2, this search misses and the second one, restarted from sentence 1, finds it.
    if (edit->FindString(kForward, word.c_str(), nullptr, 0) > 0) return true;
    edit->ScrollToSent(1);
    edit->SetCaretPos(1, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    return edit->FindString(kForward, word.c_str(), nullptr, 0) > 0;
}

std::string CtaMiroDefwordHost::GetDocTitle(CdataDocParam& owner)
{
    CtaMiroDoc* doc = docOf(frameOf(owner));
    return doc ? doc->GetUserReadableName().utf8_string() : std::string();
}
