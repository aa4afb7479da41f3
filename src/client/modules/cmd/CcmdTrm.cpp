/*
 * Moves sentence pairs between the open document and the translation memory, either one at a time
 * through the memory pane or as a batch that may write to a shared memory file. The document is
 * reached through m_pDoc, the memory and the dialogs through the installed host. A batch counts
 * the candidates, asks the user for a choice and registers; counting resets m_info, the loop adds
 * its results to it, and the report is built from it. For a shared memory the order is close, wait
 * for access, reopen, lock, refresh the local copy, register, upload, unlock.
 */
#include "modules/cmd/CcmdTrm.h"

#include <memory>

#include "commonvault/CsharedFileMgr.h"
#include "modules/cmd/CcmdTrmEditDoc.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"

namespace {

constexpr uint16_t kTransLock = 0x02;
constexpr uint16_t kUserLock = 0x10;
constexpr uint16_t kOriginOne = 0x100;
constexpr int kMemoryKind = 2;
constexpr int kAccessWaitMs = 6000;
constexpr unsigned kKindStatus = 0x100;
constexpr unsigned kKindBox = 0x200;
constexpr unsigned kKindInfoBox = 0x202;
constexpr unsigned kKindYesNo = 0x401;

// Registering the current pair runs once at a time in the process.
bool g_bRegisteringCurrent = false;

// 0 needs both a non-empty translation and status bit 0x100. With text present, status 0x102 gives
// 0 and status 0x002 gives 1; an empty translation gives 1 whatever the status.
int untranslatedFlag(const std::string& translation, uint16_t status)
{
    return (!translation.empty() && (status & kOriginOne)) ? 0 : 1;
}

// Not owned: Install stores the pointer as given and nothing here deletes it, so the host has to
// outlive its use or be replaced by null.
CcmdTrmHost* g_host = nullptr;

}  // namespace

CcmdTrmHost* CcmdTrmHost::Get() { return g_host; }
void CcmdTrmHost::Install(CcmdTrmHost* host) { g_host = host; }

void CcmdTrm::Execute(int id, DcmdParam*)
{
    // The handlers use m_pDoc without testing it, so this is their only guard; a direct call to
    // one of them needs a document.
    if (!m_pDoc) return;
    switch (id) {
    case kSelectToPane: SelectCurrentToPane(true); break;
    case kConfirmPair: ConfirmPanePair(); break;
    case kRegisterCurrent: RegisterCurrent(); break;
    case kRegisterBatch: RegisterBatch(); break;
    default: break;
    }
}

bool CcmdTrm::getMemory()
{
    // The memory is fetched on first need and then kept. A null result is not remembered as final:
    // the next command asks the host again.
    if (!m_pTrm && CcmdTrmHost::Get()) m_pTrm = CcmdTrmHost::Get()->GetTrmAccess();
    return m_pTrm != nullptr;
}

CmsgApi& CcmdTrm::msg()
{
    CmsgApi* api = CcmdTrmHost::Get() ? CcmdTrmHost::Get()->GetMsgApi() : nullptr;
    return api ? *api : CmsgApi::Shared();
}

void CcmdTrm::log(int location, int code, const std::string& path)
{
    if (CsharedFileMgr* manager = CsharedFileMgr::GetInstance())
        manager->WriteErrorLog(kLogUnit, location, code, path, -1);
}

void CcmdTrm::SelectCurrentToPane(bool showPane)
{
    const int32_t sentence = m_pDoc->GetCaretSent();
    const std::string source = m_pDoc->GetSide(sentence, 0);
    const std::string translation = m_pDoc->GetSide(sentence, 1);
    // A pair with one side empty still goes to the pane; only a wholly empty sentence is passed
    // over.
    if (source.empty() && translation.empty()) return;
    const uint16_t status = m_pDoc->GetStatus(sentence);
    CcmdTrmHost* host = CcmdTrmHost::Get();
    if (!host) return;
    if (showPane && !host->IsPaneVisible()) host->ShowPane();
    if (!getMemory()) return;
    m_pTrm->TMSetSentencePair(source, translation, untranslatedFlag(translation, status));
}

void CcmdTrm::ConfirmPanePair()
{
    const int32_t sentence = m_pDoc->GetCaretSent();
    const std::string original = m_pDoc->GetSide(sentence, 0);
    if (!CcmdTrmHost::Get() || !getMemory()) return;
    std::string source, translation;
    // A pane whose texts cannot be read leaves the sentence as it was.
    if (!m_pTrm->TMGetPanePair(source, translation)) return;
    // The document's own original is kept when there is one, even if the pane's source differs;
    // the translation is replaced in either case.
    if (original.empty()) m_pDoc->SetSide(sentence, 0, source);
    m_pDoc->SetSide(sentence, 1, translation);
    // Translation lock on and origin 1; the higher bits cleared. The lock is set, not added, so
    // that a sentence locked already stays locked.
    const uint16_t status = static_cast<uint16_t>((m_pDoc->GetStatus(sentence) & 0xFF) | kOriginOne | kTransLock);
    // The user lock lies in the low byte and survives the mask: 0x0210 becomes 0x10 | 0x100 | 0x02
    // = 0x0112.
    m_pDoc->SetStatus(sentence, status);
    m_pDoc->FinishConfirm(sentence);
}

void CcmdTrm::RegisterCurrent()
{
    // A call that arrives while another is under way is dropped, not queued.
    if (g_bRegisteringCurrent) return;
    g_bRegisteringCurrent = true;
    // TMAddSentencePair takes no texts, so the pair has to be handed to the memory before it is
    // called.
    SelectCurrentToPane(false);
    if (CcmdTrmHost::Get() && getMemory()) m_pTrm->TMAddSentencePair();
    g_bRegisteringCurrent = false;
}

void CcmdTrm::CountCandidates()
{
    m_info = DtrmCollectInfo{};
    m_info.nCurSent = m_pDoc->GetCaretSent();
    m_info.nSentCount = m_pDoc->GetSentCount();
    int32_t first = 0, last = 0;
    uint32_t flags = 0;
    m_pDoc->GetSelection(first, last, flags);
    // Only a block of whole sentences counts as a selection.
    if (flags & 0x10) {
        m_info.nFirstSent = first;
        m_info.nLastSent = last;
    }
    for (int32_t s = 1; s <= m_info.nSentCount; ++s) {
        // A candidate needs text on both sides. The registration loop is wider: there a chosen
        // sentence with an empty side counts as matched and is reported separately.
        if (m_pDoc->GetSide(s, 0).empty() || m_pDoc->GetSide(s, 1).empty()) continue;
        const uint16_t status = m_pDoc->GetStatus(s);
        const uint64_t mask = m_pDoc->GetBookmarkMask(s);
        // One lock column per sentence, the translation lock first: status 0x12, with both locks,
        // counts as locked and not as user-locked.
        const int column = (status & kTransLock) ? DtrmCollectInfo::kColLocked
                           : (status & kUserLock) ? DtrmCollectInfo::kColUserLocked
                                                  : DtrmCollectInfo::kColUnlocked;
        // The bookmarked column is counted on top of the lock column, so the columns of a row must
        // not be summed. A locked sentence with mask 0x5 adds one to each of the two columns and
        // puts bits 0 and 2 into the row's mask.
        auto add = [&](int row) {
            ++m_info.nCount[row][column];
            if (mask) {
                ++m_info.nCount[row][DtrmCollectInfo::kColBookmarked];
                m_info.nMask[row] |= mask;
            }
        };
        add(DtrmCollectInfo::kRowAll);
        if (s == m_info.nCurSent) add(DtrmCollectInfo::kRowCurrent);
        // Sentences are numbered from 1, so a first sentence of 0 means no selection and leaves
        // this row empty.
        if (m_info.nFirstSent > 0 && s >= m_info.nFirstSent && s <= m_info.nLastSent) add(DtrmCollectInfo::kRowSelected);
    }
}

std::string CcmdTrm::FormatReport(const DtrmCollectInfo& info)
{
    // Matched is the sum of registered, failed, skipped and one side empty; cancelled sentences
    // stand outside it. The arguments must keep the order of the placeholders.
    return CmsgFormatWith("<処理結果>\r\n----------------------------------------\r\n"
                          "　指定された内容にマッチした文数 ： %ld 文\r\n----------------------------------------\r\n"
                          "　登録に成功した ： %ld 文\r\n　登録に失敗した ： %ld 文\r\n"
                          "　登録済みのためスキップした ： %ld 文\r\n　原文もしくは訳文が空だった ： %ld 文\r\n"
                          "　キャンセルした ： %ld 文\r\n",
                          info.nMatched, info.nRegistered, info.nFailed, info.nSkipped, info.nOneSideEmpty,
                          info.nCancelled);
}

void CcmdTrm::RegisterBatch()
{
    CcmdTrmHost* host = CcmdTrmHost::Get();
    if (!host || !getMemory()) return;
    CountCandidates();
    // Each counted sentence enters the row for all, so the bits are 0 only when no sentence has
    // text on both sides.
    const int rangeBits = (m_info.RowHasAny(DtrmCollectInfo::kRowCurrent) ? kTrmRangeCurrent : 0) |
                          (m_info.RowHasAny(DtrmCollectInfo::kRowSelected) ? kTrmRangeSelected : 0) |
                          (m_info.RowHasAny(DtrmCollectInfo::kRowAll) ? kTrmRangeAll : 0);
    if (rangeBits == 0) {
        msg().Display(kKindInfoBox, "登録できる文がないため処理を中断します。");
        return;
    }
    CtrmCollectEntryModel model(m_info, rangeBits, m_pDoc->GetCategoryNames());
    if (!host->RunCollectDialog(model)) return;
    // A run the user cancels still returns true and gets its report.
    if (!RegisterRange(model.GetChoice())) return;
    msg().Display(kKindStatus, "%ld 文が翻訳メモリに登録されました。", m_info.nRegistered);
    msg().Display(kKindBox, FormatReport(m_info));
}

bool CcmdTrm::RegisterRange(const DtrmCollectChoice& choice)
{
    CcmdTrmHost* host = CcmdTrmHost::Get();
    if (!host || !getMemory()) return false;
    CsharedFileMgr* manager = CsharedFileMgr::GetInstance();
    const std::string path = m_pTrm->TMGetWritableUserDBPath();
    std::unique_ptr<CsharedFileElement> element;
    bool locked = false;
    // Without a path or a manager this stage is skipped: element stays null, the loop still
    // registers, and nothing is uploaded afterwards.
    if (!path.empty() && manager) {
        manager->BroadcastCloseAllUserTMDB();
        m_pTrm->TMCloseRegDB();
        const bool access = manager->WaitForAccess(kMemoryKind, path, 1, kAccessWaitMs);
        if (!access) manager->ShowErrorMessageForAnotherClientUsing(kMemoryKind, "", "");
        // The memory is reopened even when access was refused, so that the refusal does not leave
        // it closed; that is why access is tested only afterwards.
        if (m_pTrm->TMReopenRegDB() < 0) {
            log(328, -1, path);
            return false;
        }
        if (!access) return false;
        if (manager->m_bSharingAvailable) {
            // Null when the path yields no shared element; the file is then checked through the
            // manager as a plain path.
            element.reset(manager->CreateElmObjFromDownloadPath(kMemoryKind, path));
            int permission = 0;
            if (element && !element->IsExistNetFile()) {
                // Either answer ends the run: yes drops the shared record, no keeps it and clears
                // its modification time.
                const int answer = msg().Display(kKindYesNo,
                                                 "以下の共有翻訳メモリが見つからないため処理が中断されました。\n\n"
                                                 "【名称】 %s\n【場所】 %s\n\n共有情報を破棄しますか？",
                                                 element->GetName(), element->GetNetPath());
                if (answer == CmsgResult::kYes)
                    element->RemoveFromDB();
                else
                    element->ClearModTime();
                log(363, -1, path);
                return false;
            }
            if (element) {
                permission = element->CheckWritePermission();
            } else if (manager->IsExist(kMemoryKind, path)) {
                permission = manager->CheckWritePermission(kMemoryKind, path);
            } else {
                msg().Display(kKindInfoBox, "以下の翻訳メモリが見つからないため処理が中断されました。\n%s", path);
                log(380, -1, path);
                return false;
            }
            // Two codes let the run go on, kSharedOk and kSharedNoAdminInfo; any other shows its
            // message and stops before a sentence is registered.
            if (permission != kSharedOk && permission != kSharedNoAdminInfo) {
                msg().Display(kKindInfoBox,
                              std::string_view(manager->GetWritePermissionErrorMessage(permission, kMemoryKind, "", "")));
                log(391, permission, path);
                return false;
            }
            if (element) {
                // The lock comes before the freshness check: a client that uploads between the two
                // would otherwise be overwritten by this one's stale copy.
                if (!m_pTrm->LockRegDB(element->GetNetPath())) return false;
                // From here on each return has to release the lock, as the failed refresh and the
                // end of the run do.
                locked = true;
                if (element->IsChangedModTimeWithDB()) {
                    m_pTrm->TMCloseRegDB();
                    const int rc = element->DownSync(0);
                    if (rc != kSharedOk) {
                        msg().Display(kKindInfoBox, std::string_view(manager->GetErrorMessage(rc, -1)));
                        log(411, rc, path);
                    }
                    // The reopen stands first in the condition so that it runs after a failed
                    // download too; with the tests swapped, short-circuiting would leave the
                    // memory closed.
                    if (m_pTrm->TMReopenRegDB() < 0 || rc != kSharedOk) {
                        m_pTrm->UnlockRegDB();
                        return false;
                    }
                }
            }
        }
    }
    m_pTrm->TMSetDocName(host->GetActiveDocPath());

    // Both ends are inclusive: a selection of 5 to 8 visits four sentences.
    int32_t first = 1, last = m_pDoc->GetSentCount();
    if (choice.nRange == kTrmRangeCurrent) {
        first = last = m_pDoc->GetCaretSent();
    } else if (choice.nRange == kTrmRangeSelected) {
        uint32_t flags = 0;
        m_pDoc->GetSelection(first, last, flags);
    }

    host->BeginModal();
    host->CreateProgress("登録処理中...");
    host->SetProgressRange(1, last - first);
    CcmdAppLink* app = CcmdAppLink::Get();
    auto pump = [app] {
        if (app) app->PumpAppMessages();
    };
    int32_t position = 1;
    for (int32_t s = first; s <= last; ++s) {
        pump();
        // The loop goes on after a cancel so that the rest is counted: in sentences 1 to 10, a
        // cancel seen at 4 that stays set gives 7, matching or not.
        if (host->IsProgressCancelled()) {
            ++m_info.nCancelled;
            continue;
        }
        // Whole sides: a long sentence is registered as it stands, never cut.
        const std::string source = m_pDoc->GetSide(s, 0);
        const std::string translation = m_pDoc->GetSide(s, 1);
        const uint16_t status = m_pDoc->GetStatus(s);
        const uint64_t mask = m_pDoc->GetBookmarkMask(s);
        // The four tests are joined by OR. Status 0x12 is taken when either lock is chosen, and a
        // chosen bookmark takes a sentence whatever its locks. A choice mask of 0 matches no
        // bookmark.
        const int byUnlocked = choice.bUnlocked && !(status & (kTransLock | kUserLock));
        const int byLocked = choice.bLocked && (status & kTransLock);
        const int byUser = choice.bUserLocked && (status & kUserLock);
        const int byMark = (mask & choice.nMask) != 0;
        const bool target = byUnlocked || byLocked || byUser || byMark;
        std::string line;
        if (source.empty() || translation.empty()) {
            if (target) {
                ++m_info.nMatched;
                ++m_info.nOneSideEmpty;
                line = CmsgFormatWith("原文と訳文どちらかが空の文 = %d", s);
            } else {
                line = CmsgFormatWith("対象でない文 = %d", s);
            }
        } else if (target) {
            line = CmsgFormatWith("文番号=%d,原文=%d,訳文=%d,ロックなし=%d,ロック=%d,ユーザー=%d,ブックマーク=%d\n", s,
                                  source.size(), translation.size(), byUnlocked, byLocked, byUser, byMark);
            CtraceApi::TraceFile(line);
            // 0 is registered, a negative code failed, and a positive one is counted as skipped,
            // which the report words as already registered.
            const int rc = m_pTrm->TMAddSentencePairDirect(source, translation, untranslatedFlag(translation, status));
            if (rc == 0)
                ++m_info.nRegistered;
            else if (rc < 0)
                ++m_info.nFailed;
            else
                ++m_info.nSkipped;
            ++m_info.nMatched;
            pump();
        } else {
            line = CmsgFormatWith("対象でない文 = %d", s);
        }
        host->SetProgressText(line);
        host->SetProgressPos(position++);
    }
    host->DestroyProgress();
    host->EndModal();

    if (element) {
        // The upload and its time stamp happen under the lock: released first, another client's
        // write in between would be overwritten. The memory is closed around the copy so that the
        // file uploaded holds every registration.
        m_pTrm->TMCloseRegDB();
        const int rc = element->UpSync();
        // The time is recorded only after a successful upload; a failed one goes to the rescue
        // call with its code instead.
        if (rc == kSharedOk) {
            element->UpdateModTime();
        } else {
            element->RescueUpSync(rc);
            log(596, rc, path);
        }
        m_pTrm->TMReopenRegDB();
        if (locked) m_pTrm->UnlockRegDB();
    }
    return true;
}

std::unique_ptr<CcmdBase> CcmdTrmFactory::Create()
{
    // The command then has no document, and Execute returns at once.
    if (!m_pEdit) return std::make_unique<CcmdTrm>(nullptr);
    // The command owns the document view, which keeps a reference to the edit control, so the
    // control must outlive the command.
    return std::make_unique<CcmdTrm>(std::make_unique<CcmdTrmEditDoc>(*m_pEdit), m_pEdit->GetFrame());
}
