/*
 * Runs the dictionary commands: looking up and registering words, the dictionary tools, automatic
 * selection and the browser library. Windows, dialogs and engines are reached through the
 * installed CcmdTdicHost, shared dictionary files through CsharedFileMgr. Commands that may change
 * a user dictionary first have it closed here and in other clients, do their work, and then send
 * the dictionary lists to the engines again, also after a failed step. For a dictionary with a
 * network copy, registration and the browser hold that copy exclusively, bring the local copy up
 * to date, run the dialog, upload a changed file and release the hold.
 */
#include "modules/cmd/CcmdTdic.h"

#include <memory>

#include "commonvault/CsharedFileMgr.h"
#include "lumeport/CengineAccessDataDict.h"
#include "lumeport/CengineAccessManage.h"
#include "lumeport/CengineWorker.h"
#include "modules/data/CdataAppParam.h"
#include "modules/docparam/CdataDocParam.h"
#include "notifex/CmsgApi.h"

namespace {

constexpr int kAccessWaitMs = 6000;
constexpr unsigned kKindErrorBox = 0x201;
constexpr unsigned kKindInfoBox = 0x202;
constexpr unsigned kKindYesNo = 0x401;
constexpr unsigned kNoWritableDictQuestion = 40863;
constexpr int kKindUserWrite = 2;
constexpr int kKindUserRead = 3;

// Not owned here; whoever installs a host must keep it alive or install null before it goes.
CcmdTdicHost* g_host = nullptr;

// A shared file's network copy lies elsewhere than its download copy.
bool onNetwork(const CsharedFileElement& element) { return element.GetNetPath() != element.GetDownloadPath(); }

// Missing administrator information does not forbid writing; every other code except kSharedOk
// does.
bool permitted(int code) { return code == kSharedOk || code == kSharedNoAdminInfo; }

}  // namespace

CcmdTdicHost* CcmdTdicHost::Get() { return g_host; }
void CcmdTdicHost::Install(CcmdTdicHost* host) { g_host = host; }

// Succeeds only with both entry points. If either is missing the library is freed and both
// pointers are cleared, so a failed load leaves no pointer into unloaded code.
bool CtdicBrowserLib::Load(const std::string& path)
{
    if (!m_lib.Open(path)) return false;
    SetAppRegistryKey = reinterpret_cast<SetKeyProc>(m_lib.Symbol("SetAppRegistryKey"));
    CallDicBrowserDlg = reinterpret_cast<BrowseProc>(m_lib.Symbol("CallDicBrowserDlg"));
    if (SetAppRegistryKey && CallDicBrowserDlg) return true;
    m_lib.Free();
    SetAppRegistryKey = nullptr;
    CallDicBrowserDlg = nullptr;
    return false;
}

// Falls back to the shared message object when there is no host or the host has none, so callers
// can use the result without a null test.
CmsgApi& CcmdTdic::msg()
{
    CmsgApi* api = CcmdTdicHost::Get() ? CcmdTdicHost::Get()->GetMsgApi() : nullptr;
    return api ? *api : CmsgApi::Shared();
}

// Writes through the shared file manager's log; without a manager the entry is dropped.
void CcmdTdic::log(int location, int code, const std::string& path)
{
    if (CsharedFileMgr* manager = CsharedFileMgr::GetInstance())
        manager->WriteErrorLog(kLogUnit, location, code, path, -1);
}

// The direction as the shared file calls take it: 1 for a frame of kind 1, otherwise 0, also when
// there is no frame. A frame set by RegisterWord goes before the command's own, so that a view
// passed as a parameter decides.
int CcmdTdic::kind() const
{
    const CcmdFrameLink* frame = m_pUseFrame ? m_pUseFrame : GetFrame();
    return frame && frame->GetTranKind() == 1 ? 1 : 0;
}

void CcmdTdic::Execute(int id, DcmdParam* param)
{
    CcmdTdicHost* host = CcmdTdicHost::Get();
    // The handlers use the host without testing it again, so this test must stay ahead of them.
    if (!host) return;
    switch (id) {
    case kLookUp: LookUp(param); break;
    case kRegisterWord: RegisterWord(param); break;
    case kCompileDict:
    case kConvertDict:
    case kExportDictSource: RunTool(id); break;
    case kAutoSelectDicts: AutoSelectDicts(); break;
    case kRunBrowser: RunBrowser(); break;
    default: return;
    }
    // Reached also when a handler gave up early; only an unknown id leaves the focus where it was.
    if (CcmdViewLink* view = GetView()) view->TakeFocus();
}

// Looks up the text passed in word 6, or the word at the caret when neither a view nor a text is
// given. Word 0 steers the pane: a nonzero high half shows it if hidden, a nonzero low half
// selects a tab. Without parameters 0x00010001 asks for both.
void CcmdTdic::LookUp(DcmdParam* param)
{
    CcmdTdicHost* host = CcmdTdicHost::Get();
    if (!host->HasMainWindow() || !GetFrame() || !GetView()) return;
    CcmdViewLink* given = param ? param->Pointer<CcmdViewLink>(10) : nullptr;
    if (given) host->UseView(given);
    CcmdViewLink* view = given ? given : GetView();
    const intptr_t word0 = param ? (*param)[0] : 0x00010001;
    std::string text = param && (*param)[6] ? std::string(param->Pointer<const char>(6)) : std::string();
    std::string second;
    int direction = GetTranKind() == 1 ? 1 : 0;
    const int side = host->GetCaretSide(view);
    if (!given && text.empty()) {
        text = host->GetWordAtCaret(view, 0);
        // With the caret on the other side, the electronic dictionary gets that side's word in the
        // reverse direction: in an EJ frame (0) the lookup runs as 1. The reference lookup still
        // uses the first word.
        if (side != 0) {
            second = host->GetWordAtCaret(view, 1);
            direction = direction == 0 ? 1 : 0;
        }
    }
    // The mask binds tighter than the logical operator, so this tests the high half as a whole and
    // then the pane.
    if ((word0 >> 16) & 0xFFFF && !host->IsDictPaneVisible()) host->ShowDictPane();
    if (word0 & 0xFFFF) host->SelectDictTab(host->HasElectronicDict() && side != 0 ? 1 : 0);
    if (!text.empty()) {
        host->LookUpReference(text);
        // An empty second word falls back to the text used for the reference lookup.
        if (host->HasElectronicDict()) host->LookUpElectronic(second.empty() ? text : second, direction);
    }
}

// Adds a word to the document's writable user dictionary. The closing, holding, dialog, upload and
// release depend on their order; once the dictionaries are closed no path returns early, because
// the release and the resending of the lists stand at the end.
void CcmdTdic::RegisterWord(DcmdParam* param)
{
    CcmdTdicHost* host = CcmdTdicHost::Get();
    CcmdViewLink* given = param ? param->Pointer<CcmdViewLink>(10) : nullptr;
    CcmdFrameLink* frame = given ? host->UseView(given) : GetFrame();
    CcmdViewLink* view = given ? given : (frame ? frame->GetActiveView() : nullptr);
    CdataDocParam* params = frame ? frame->GetDocParam() : nullptr;
    if (!frame || !view || !params) return;
    // Must be set before kind() is called below, or the shared kind could come from another frame
    // than the given view's.
    m_pUseFrame = frame;
    // Asks the list anew at each call, so a dictionary chosen in the option sheet is seen by the
    // second test.
    auto writable = [params] { return params->GetDictList()->GetWriteUserDicInfo(); };
    if (!writable()) {
        // A caller that passes its own view gets an error and no offer to open the option sheet.
        if (given) {
            msg().Display(kKindErrorBox, "書き込み可能なユーザー辞書が設定されていません。\r\n処理を中断します。");
            return;
        }
        if (msg().Display(kKindYesNo, kNoWritableDictQuestion) != CmsgResult::kYes) return;
        host->OpenOptionSheet();
        if (!writable()) {
            msg().Display(kKindErrorBox, "書き込み可能なユーザー辞書が設定されませんでした。\r\n処理を中断します。");
            return;
        }
    }
    std::string word = param && (*param)[6] ? std::string(param->Pointer<const char>(6)) : std::string();
    if (word.empty()) word = host->GetWordAtCaret(view, 0);
    // A copy, with path referring into it, so both stay valid even if the document's list changes
    // while the dialog is open.
    const CengineAccessDataDict dict = *writable();
    const std::string& path = dict.GetPathName();
    const int direction = frame->GetTranKind();
    const int sharedKind = kind();

    // Closed before the wait for access below, since a dictionary still open here or in another
    // client could keep the file in use.
    host->CloseUserDicts(direction);
    CsharedFileMgr* manager = CsharedFileMgr::GetInstance();
    if (manager) manager->BroadcastCloseAllUserDict();

    std::unique_ptr<CsharedFileElement> element;
    bool held = false;
    int pending = kSharedOk;
    // Steps 5 to 8; false goes straight to the end, where the lists are sent again.
    auto run = [&]() -> bool {
        if (!manager) return true;
        // A dictionary the manager does not know is not waited for; a known one gets up to
        // kAccessWaitMs before the command gives up.
        if (manager->IsExist(sharedKind, path) && !manager->WaitForAccess(sharedKind, path, 1, kAccessWaitMs)) {
            manager->ShowErrorMessageForAnotherClientUsing(sharedKind, dict.GetDictName(), "");
            return false;
        }
        if (!manager->m_bSharingAvailable) return true;
        // Can give null, meaning there is no shared file element for this path; the permission is
        // then asked of the manager in the else branch.
        element.reset(manager->CreateElmObjFromDownloadPath(sharedKind, path));
        if (element && !element->IsExistNetFile()) {
            // Registration stops with either answer: yes discards the shared entry, no keeps it
            // and clears its recorded time.
            const int answer = msg().Display(kKindYesNo,
                                             "以下の共有辞書が見つからないため辞書登録できません。\n\n【名称】 %s\n【場所】 %s"
                                             "\n\n共有情報を破棄しますか？",
                                             element->GetName(), element->GetNetPath());
            if (answer == CmsgResult::kYes)
                element->RemoveFromDB();
            else
                element->ClearModTime();
            log(271, kSharedNetFileMissing, path);
            return false;
        }
        if (element) {
            const int permission = element->CheckWritePermission();
            if (!permitted(permission)) {
                msg().Display(kKindInfoBox, std::string_view(element->GetWritePermissionErrorMessage(permission)));
                log(280, permission, path);
                return false;
            }
            if (onNetwork(*element)) {
                // The hold comes first, so that no other client uploads between the freshness check
                // and this one's registration.
                int error = kSharedOk;
                element->SharedExclusiveForNetFile(1, error);
                // Set only when the hold was granted. It stays true when a later step fails, so
                // the release after the dialog part still happens.
                held = error == kSharedOk;
                // Downloads only when the file's time differs from the recorded one; a failed hold
                // or download skips the time updates below.
                if (held && element->IsChangedModTimeWithDB()) error = element->DownSync(0);
                if (error == kSharedOk) {
                    element->UpdateModTime();
                    // Records the local copy's time before the dialog. The test after the dialog
                    // compares against it to tell whether the user registered anything, so this
                    // must follow the download.
                    element->RecordModTimeForDLFile(error);
                }
                if (error != kSharedOk) {
                    pending = error;
                    log(313, error, path);
                    return false;
                }
            }
        } else {
            const int permission = manager->CheckWritePermission(sharedKind, path);
            // A refusal counts only for a dictionary the manager knows; a purely local one goes on
            // to the dialog.
            if (manager->IsExist(sharedKind, path) && !permitted(permission)) {
                msg().Display(kKindInfoBox, std::string_view(manager->GetWritePermissionErrorMessage(
                                                permission, sharedKind, dict.GetDictName(), path)));
                log(323, permission, path);
                return false;
            }
        }
        return true;
    };
    if (run()) {
        const int answer = host->RunRegisterDialog(frame, direction, word, host->GetRememberedPartOfSpeech(view));
        if (answer == -1) msg().Display(kKindErrorBox, "辞書登録ダイアログの表示に失敗しました。\r\n処理を中断します。");
        int error = kSharedOk;
        // held implies an element, which makes the dereference valid. An error while reading the
        // time skips the upload.
        if (held && element->IsChangedModTimeForDLFile(error) && error == kSharedOk) {
            // Uploaded and stamped while the hold keeps other clients out, then released.
            const int rc = element->UpSync();
            if (rc == kSharedOk) {
                element->UpdateModTime();
            } else {
                // The failure code goes to the rescue step and is kept in pending, so the user is
                // told after the hold is gone.
                element->RescueUpSync(rc);
                log(418, rc, path);
                pending = rc;
            }
        }
    }
    // Comes before the element is destroyed and before the error box, so a box left open does not
    // keep other clients waiting.
    if (held) {
        int error = kSharedOk;
        element->SharedExclusiveForNetFile(0, error);
    }
    if (manager && manager->m_bSharingAvailable) {
        element.reset();
        if (pending != kSharedOk) {
            msg().Display(kKindInfoBox, std::string_view(manager->GetErrorMessage(pending, -1)));
            log(436, pending, path);
        }
    }
    // Makes up for CloseUserDicts above, whether the registration succeeded or not.
    host->SetDictToAllEngines(direction);
}

void CcmdTdic::RunTool(int id)
{
    CcmdTdicHost* host = CcmdTdicHost::Get();
    CcmdFrameLink* frame = GetFrame();
    if (!frame) return;
    const int direction = frame->GetTranKind();
    // Conversion runs with the dictionaries left open and so skips the resending below too;
    // compiling and exporting need both halves of the pair.
    if (id != kConvertDict) {
        host->CloseUserDicts(direction);
        if (CsharedFileMgr* manager = CsharedFileMgr::GetInstance()) manager->BroadcastCloseAllUserDict();
    }
    if (host->HasMainWindow()) host->RunToolDialog(frame, id);
    if (id != kConvertDict) host->SetDictToAllEngines(direction);
    host->SetDocDictsToEngine(frame);
}

// Lets the user pick dictionaries automatically and confirm them in the option sheet. The settings
// are copied out beforehand (0) and copied back (1) when the sheet is not accepted.
void CcmdTdic::AutoSelectDicts()
{
    CcmdTdicHost* host = CcmdTdicHost::Get();
    CcmdFrameLink* frame = GetFrame();
    CdataDocParam* params = frame ? frame->GetDocParam() : nullptr;
    if (!params) return;
    DdataDocParamDictInfo saved;
    params->CopyDictSettings(saved, 0);
    const int answer = host->RunAutoSelectDialog(frame);
    if (answer == -1) {
        msg().Display(kKindInfoBox, "選択可能な専門語辞書がありません。\r\n処理を中断します。");
        return;
    }
    if (answer != 1) return;
    if (!host->OpenOptionSheet()) params->CopyDictSettings(saved, 1);
}

// Takes over the elements: each is released and deleted whatever error the release gives, and the
// list is emptied so no dangling pointer remains.
void CcmdTdic::releaseAll(std::vector<CsharedFileElement*>& elements)
{
    for (CsharedFileElement* element : elements) {
        int error = kSharedOk;
        element->SharedExclusiveForNetFile(0, error);
        delete element;
    }
    elements.clear();
}

void CcmdTdic::RunBrowser()
{
    CcmdTdicHost* host = CcmdTdicHost::Get();
    CcmdFrameLink* frame = GetFrame();
    if (!frame) return;
    CtdicBrowserLib library;
    // Loaded before any dictionary is closed, so a failed load can return at once with nothing to
    // undo.
    if (!library.Load(host->GetBrowserPath())) {
        msg().Display(kKindInfoBox, "辞書ブラウザDLLのロードに失敗しました。");
        return;
    }
    library.SetAppRegistryKey(host->GetRegistryKey().c_str());
    const int direction = frame->GetTranKind();
    const int sharedKind = kind();
    host->CloseUserDicts(direction);
    CsharedFileMgr* manager = CsharedFileMgr::GetInstance();
    if (manager) manager->BroadcastCloseAllUserDict();
    CdataDocParam* params = frame->GetDocParam();

    // Raw pointers owned by this function from GetAllInfoElements on; releaseAll or the loop over
    // missing files deletes them.
    std::vector<CsharedFileElement*> elements;
    int pending = kSharedOk;
    auto prepare = [&]() -> bool {
        if (!manager) return true;
        if (params) {
            for (const CengineAccessDataDict& dict : *params->GetDictList()) {
                // Other kinds of dictionary in the document's list are not waited for.
                if (dict.GetKind() != kKindUserWrite && dict.GetKind() != kKindUserRead) continue;
                if (!manager->WaitForAccess(sharedKind, dict.GetPathName(), 1, kAccessWaitMs)) {
                    manager->ShowErrorMessageForAnotherClientUsing(sharedKind, dict.GetDictName(), "");
                    return false;
                }
            }
        }
        if (!manager->m_bSharingAvailable) return true;
        // Covers every shared dictionary of the kind, not just the document's, as the holds are
        // taken before the browser opens.
        manager->GetAllInfoElements(sharedKind, elements);
        for (auto it = elements.begin(); it != elements.end();) {
            CsharedFileElement* element = *it;
            if (element->IsExistNetFile()) {
                ++it;
                continue;
            }
            const int answer = msg().Display(kKindYesNo,
                                             "以下の共有辞書が見つかりません。\n\n【名称】 %s\n【場所】 %s\n\n共有情報を破棄しますか？",
                                             element->GetName(), element->GetNetPath());
            if (answer == CmsgResult::kYes)
                manager->RemoveInfoFromNetPath(sharedKind, element->GetNetPath());
            else
                element->ClearModTime();
            delete element;
            // erase answers the next position, so the loop advances here and not in its header;
            // what remains has an existing network file.
            it = elements.erase(it);
        }
        for (CsharedFileElement* element : elements) {
            if (!onNetwork(*element)) continue;
            int error = kSharedOk;
            // Holds pile up over the loop. If the third element fails, the first two are still
            // held when prepare answers false, and releaseAll lets them go.
            element->SharedExclusiveForNetFile(1, error);
            if (error != kSharedOk) {
                pending = error;
                log(636, error, element->GetDownloadPath());
                return false;
            }
            if (element->IsChangedModTimeWithDB()) {
                const int rc = element->DownSync(0);
                if (rc != kSharedOk) {
                    pending = rc;
                    log(622, rc, element->GetDownloadPath());
                    return false;
                }
            }
            // The baseline for the change test after the browser closes, taken after any download
            // so that the download itself does not count as a change.
            element->RecordModTimeForDLFile(error);
            if (error != kSharedOk) {
                pending = error;
                log(636, error, element->GetDownloadPath());
                return false;
            }
        }
        return true;
    };
    if (prepare()) {
        CdataAppParam* settings = CcmdAppLink::Get() ? CcmdAppLink::Get()->GetSettings() : nullptr;
        CengineAccessManage* engines = CcmdAppLink::Get() ? CcmdAppLink::Get()->GetEngineManage() : nullptr;
        // The shared pointer keeps the worker alive while the library uses the raw pointer during
        // the dialog.
        std::shared_ptr<CengineWorker> engineThread = engines ? engines->GetWorker() : nullptr;
        const int answer = library.CallDicBrowserDlg(engineThread.get(), &msg(),
                                                     settings ? settings->GetPathRecord() : nullptr,
                                                     params ? &params->GetDictInfo() : nullptr);
        if (answer != 1) msg().Display(kKindInfoBox, "辞書ブラウザが実行できませんでした。");
        for (CsharedFileElement* element : elements) {
            if (!onNetwork(*element)) continue;
            int error = kSharedOk;
            const bool changed = element->IsChangedModTimeForDLFile(error);
            // An unreadable time ends the loop, while a failed upload below is noted and the next
            // element still gets its turn; pending keeps the last error.
            if (error != kSharedOk) {
                pending = error;
                log(683, error, element->GetDownloadPath());
                break;
            }
            if (!changed) continue;
            // Uploaded and stamped under the hold; the holds are released together below.
            const int rc = element->UpSync();
            if (rc == kSharedOk) {
                element->UpdateModTime();
            } else {
                element->RescueUpSync(rc);
                log(674, rc, element->GetDownloadPath());
                pending = rc;
            }
        }
    }
    // Every hold taken is released, also when an error ended a loop early.
    releaseAll(elements);
    // Shown after the release, so the box does not prolong the holds.
    if (manager && manager->m_bSharingAvailable && pending != kSharedOk) {
        msg().Display(kKindInfoBox, std::string_view(manager->GetErrorMessage(pending, 0)));
        log(695, pending, "");
    }
    host->SetDictToAllEngines(direction);
}

std::unique_ptr<CcmdBase> CcmdTdicFactory::Create()
{
    // An edit control decides alone: its frame is used even when null, and m_pFrame counts only
    // without one.
    return std::make_unique<CcmdTdic>(m_pEdit ? m_pEdit->GetFrame() : m_pFrame);
}
