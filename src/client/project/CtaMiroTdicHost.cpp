/*
 * Answers the dictionary commands by passing their requests on to the main frame, to the
 * application's settings and engine worker, or to the document parameters of the frame handed in.
 * Nothing about a document is kept here: each call walks from CcmdAppLink::Get() or from its frame
 * or view argument to the object it needs. A missing application, frame or view gives an empty,
 * zero, false or -1 answer, or no action. The registration and tool dialogs share the same two
 * inputs, the engine worker and the writable user dictionary's path.
 */
#include "project/CtaMiroTdicHost.h"

#include "lexkit/Lexkit.h"
#include "lumeport/CengineAccessDataDict.h"
#include "lumeport/CengineAccessManage.h"
#include "lumeport/CengineWorker.h"
#include "modules/cmd/CcmdLinks.h"
#include "modules/data/CdataAppParam.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/edit/CeditNEditBase.h"
#include "modules/tdic/CtdicAutoSelectDlg.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroMainFrame.h"
#include "wordenrol/Wordenrol.h"

namespace {

CdataAppParam* settings() { return CcmdAppLink::Get() ? CcmdAppLink::Get()->GetSettings() : nullptr; }

// The raw pointer does not keep the worker alive, so it is fetched anew for each dialog and not
// stored.
CengineWorker* engineThread()
{
    CengineAccessManage* engines = CcmdAppLink::Get() ? CcmdAppLink::Get()->GetEngineManage() : nullptr;
    return engines ? engines->GetWorker().get() : nullptr;
}

// The writable user dictionary of the frame's document, without extension; empty when none.
std::string writableDict(CcmdFrameLink* frame)
{
    CdataDocParam* params = frame ? frame->GetDocParam() : nullptr;
    const CengineAccessDataDict* dict = params ? params->GetDictList()->GetWriteUserDicInfo() : nullptr;
    return dict ? dict->GetPathName() : std::string();
}

CeditNEditBase* pairEditor(CcmdViewLink* view)
{
    CcmdEditLink* edit = view ? view->GetCurrentEdit() : nullptr;
    return edit ? edit->GetPairEditor() : nullptr;
}

}  // namespace

std::string CtaMiroTdicHost::GetWordAtCaret(CcmdViewLink* view, int side)
{
    CeditNEditBase* editor = pairEditor(view);
    // The editor writes at most about 250 bytes, never half a character.
    char buffer[256] = {};
    // A negative result is treated like a missing editor: both give an empty string.
    if (!editor || editor->GetWordAtCaret(buffer, static_cast<int16_t>(side)) < 0)
        return {};
    return buffer;
}

int CtaMiroTdicHost::GetCaretSide(CcmdViewLink* view)
{
    CeditNEditBase* editor = pairEditor(view);
    return editor ? editor->GetCaretSide() : 0;
}

CmsgApi* CtaMiroTdicHost::GetMsgApi() { return &m_frame.GetMsgApi(); }

CcmdFrameLink* CtaMiroTdicHost::UseView(CcmdViewLink*)
{
    // The view argument is ignored; the answer is the application's active child frame.
    return CcmdAppLink::Get() ? CcmdAppLink::Get()->GetActiveChildFrame() : nullptr;
}

bool CtaMiroTdicHost::IsDictPaneVisible() { return m_frame.IsPaneShown(CtaMiroMainFrame::kDicPane); }

void CtaMiroTdicHost::ShowDictPane() { m_frame.ShowPane(CtaMiroMainFrame::kDicPane, true); }

void CtaMiroTdicHost::CloseUserDicts(int direction)
{
    if (CdataAppParam* app = settings()) app->CloseUserDicts(direction);
}

void CtaMiroTdicHost::SetDictToAllEngines(int direction)
{
    if (CdataAppParam* app = settings()) app->SetDictToAllEngines(direction, 1);
}

void CtaMiroTdicHost::SetDocDictsToEngine(CcmdFrameLink* frame)
{
    if (CdataDocParam* params = frame ? frame->GetDocParam() : nullptr)
        params->SetDictToEngine(frame->GetEngineAccess(), 1, 0, -1);
}

std::string CtaMiroTdicHost::GetBrowserPath()
{
    CdataAppParam* app = settings();
    return app ? app->GetFileSetting().DicBrowserDll : std::string();
}

std::string CtaMiroTdicHost::GetRegistryKey()
{
    CdataAppParam* app = settings();
    // With company "A" and product "B" this gives Software\A\B. Without settings the answer is
    // empty, not a partial key.
    return app ? "Software\\" + app->GetCompanyName() + "\\" + app->GetProductName() : std::string();
}

int CtaMiroTdicHost::RunRegisterDialog(CcmdFrameLink* frame, int direction, const std::string& word, int partOfSpeech)
{
    // Only direction 1 opens the JE dialog; 0 and every other value, -1 included, go to the EJ
    // one.
    if (direction != 1) return CreateDicRegDlgEJ_2(&m_frame, engineThread(), writableDict(frame), word, partOfSpeech);
    return CreateDicRegDlgJE_2(&m_frame, engineThread(), writableDict(frame), word, partOfSpeech);
}

void CtaMiroTdicHost::RunToolDialog(CcmdFrameLink* frame, int id)
{
    CdicToolDlgs tools(&m_frame, engineThread(), writableDict(frame));
    switch (id) {
    case 36092: tools.CreateDicCompDlg(); break;
    case 36093: tools.CreateDicConvDlg(); break;
    case 36094: tools.CreateDicDecompDlg(); break;
    default: break;
    }
}

bool CtaMiroTdicHost::OpenOptionSheet()
{
    auto* app = dynamic_cast<CtaMiroApp*>(wxTheApp);
    return app && app->OpenOptionSheet(1, true, 0) == 1;
}

// Answers 1 for OK, 0 when the dialog closes otherwise, and -1 when it could not be shown.
int CtaMiroTdicHost::RunAutoSelectDialog(CcmdFrameLink* frame)
{
    CdataDocParam* params = frame ? frame->GetDocParam() : nullptr;
    CdataAppParam* app = settings();
    if (!params || !app)
        return -1;
    CcmdViewLink* view = frame->GetActiveView();
    CcmdEditLink* edit = view ? view->GetCurrentEdit() : nullptr;
    CdataNBase* doc = edit ? edit->GetDoc() : nullptr;
    const uint16_t numbering = edit ? edit->GetNumbering() : kNNumberSent;
    // The count must follow the same numbering as the sentence callback, which passes n on to
    // GetVisibleText with it.
    const int count = !doc ? 0 : numbering == kNNumberSent ? doc->GetSentCount() : doc->GetLineCount();
    // The text is cut to the length reported: 37 leaves 37 bytes, while zero, a negative result or
    // no document gives an empty string.
    auto sentence = [doc, numbering](int n) {
        std::string text(2049, '\0');
        const int32_t got = doc ? doc->GetVisibleText(n, kNSideOrg, text.data(), 2049, numbering) : 0;
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return text;
    };
    // Kinds other than 1 become 0, which keeps the folder index below within 0 and 1.
    const int direction = frame->GetTranKind() == 1 ? 1 : 0;
    const std::string folder = app->GetPath().m_strSystemSubPath[direction];
    // The logic gets the address of the document's own dictionary list, not a copy, so params must
    // outlive it.
    CtdicAutoSelect logic(params->GetSharedDictList(), &params->GetDictInfo().m_dictList,
                          app->GetFontSetting().colors[eColorAUTO], folder, direction == 0, count, sentence, app);
    if (!logic.HasTerminologyDicts())
        return -1;
    CtdicAutoSelectDlg dialog(&m_frame, logic);
    return dialog.ShowModal() == wxID_OK ? 1 : 0;
}
