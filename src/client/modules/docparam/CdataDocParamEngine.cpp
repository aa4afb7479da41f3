/*
 * Hands a document's dictionary list to the translation engine and keeps the document's list, the
 * shared list and the stored settings in step with what the engine accepts. SetDictToEngine sends
 * a working copy; when the engine refuses an entry, its result code tells the position, and that
 * entry is weakened or dropped before the next try. Repairs are written back to m_dictInfo and
 * saved once a list has been accepted. The other methods ask the engine about single dictionary
 * files in order to check, name, add or renumber them, and lists are matched by path because
 * positions and IDs differ between them.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFrameWindow.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/defword/CdefwordMgr.h"
#include "notifex/CmsgApi.h"
#include "notifex/CmsgFormat.h"

namespace {

constexpr const char* kLearnDictName = "学習辞書";
constexpr const char* kDefWordName = "定義語";
constexpr const char* kUserDictName = "ユーザー辞書";

// Report bits of a repaired list.
constexpr int kReportGeneral = 0x01;
constexpr int kReportLearnDropped = 0x02;
constexpr int kReportLearnReadOnly = 0x04;
constexpr int kReportBasic = 0x08;
constexpr int kReportUserReadOnly = 0x10;
constexpr int kReportUserNotWritable = 0x20;
constexpr int kReportDropped = 0x40;
constexpr int kReportDefWord = 0x80;

// More rounds than any list can need: every refusal drops an entry or lowers its kind.
constexpr int kMaxRepairRounds = 64;

// Accepts both slash styles: "dic/user" gives "user", a path without a separator comes back whole,
// and one that ends in a separator gives an empty string.
std::string lastPathElement(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Read only on Linux means: the file exists and carries no write permission, or the user may not
// write it.
bool isReadOnlyFile(const std::string& file)
{
    namespace fs = std::filesystem;
    // The error_code overload keeps a missing file from throwing. Such a file counts as not
    // read-only, so the caller reports it as one that cannot be opened.
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec || !fs::is_regular_file(status))
        return false;
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // The permission bits are tested apart from access(), because for root access() grants writing
    // even when no write bit is set.
    return (status.permissions() & write) == fs::perms::none || ::access(file.c_str(), W_OK) != 0;
}

// The ID and the kind have to change together between the writable and the read-only form, so both
// are chosen here.
CengineAccessDataDict learnDict(const std::string& path, bool readOnly)
{
    CengineAccessDataDict dict(readOnly ? EdictID::kLearnRead : EdictID::kLearnWrite,
                               readOnly ? EdictKind::kLearnRead : EdictKind::kLearnWrite,
                               CdataDocParam::kWindowTextColor, path, kLearnDictName, false);
    dict.SetUsed(true);
    return dict;
}

CmsgApi& messages()
{
    return CmsgApi::Shared();
}

}  // namespace

// Finds the engine through the frame that holds this document. The result is null without
// application parameters, without a frame, or for a frame of kind Other, so callers have to check
// it.
CengineAccessBase* CdataDocParam::ownerEngine() const
{
    CdataAppParam* app = GetAppParam();
    CdataFrameWindow* frame = app ? app->GetFrameOfDocParam(this) : nullptr;
    if (!frame || frame->GetFrameKind() == CdataFrameWindow::Kind::Other)
        return nullptr;
    return frame->GetEngineAccess(m_nKind);
}

// Goes by the application's current document instead of this one, but still asks its frame for the
// engine of this object's m_nKind. Only a child frame qualifies.
CengineAccessBase* CdataDocParam::activeEngine() const
{
    CdataAppParam* app = GetAppParam();
    CdataDocParam* active = app ? app->GetDocParam(nullptr) : nullptr;
    CdataFrameWindow* frame = active ? app->GetFrameOfDocParam(active) : nullptr;
    if (!frame || frame->GetFrameKind() != CdataFrameWindow::Kind::ChildFrame)
        return nullptr;
    return frame->GetEngineAccess(m_nKind);
}

int CdataDocParam::sendDictList(CengineAccessBase* engine, const CengineAccessDataDictList& list)
{
    CengineAccessParam param;
    param.SetDictList(list);
    return engine->Request(EengineRequest::kSetDictionaries, &param);
}

// Returns 1 once the engine has taken a list, even if entries were weakened or dropped on the way,
// and 0 when no usable list could be set. readOnly lowers writable entries for this call, defword
// also sends the defined words, and reportMask selects which problems are shown to the user.
int CdataDocParam::SetDictToEngine(CengineAccessBase* engine, int readOnly, int defword, int reportMask)
{
    if (!engine)
        return 0;
    DdataDocParamDictInfo& info = m_dictInfo;
    const bool learnOn = info.m_bUseLearnDic && !info.m_strLearnDic.empty();
    bool learnReadOnly = info.m_bLearnDicReadOnly != 0;
    // The copy takes the read-only changes and the extra front entries, so neither leaks into the
    // document's list; just the repairs below are written to info.
    CengineAccessDataDictList copy = info.m_dictList;
    if (readOnly) {
        learnReadOnly = true;
        for (CengineAccessDataDict& dict : copy)
            if (dict.GetKind() == EdictKind::kUserWrite)
                dict.SetKind(EdictKind::kUserRead);
    }
    if (learnOn) {
        CengineAccessDataDictList learnOnly;
        // The learning dictionary goes out alone first, as writable and with the result ignored.
        // Whether it can be used is decided by the full list sent in the loop.
        learnOnly.Add(learnDict(info.m_strLearnDic, false));
        sendDictList(engine, learnOnly);
        copy.Insert(0, learnDict(info.m_strLearnDic, learnReadOnly));
    }
    if (m_pDefwordMgr && m_pDefwordMgr->GetSwitch()) {
        CengineAccessDataDict words(EdictID::kDefWord, EdictKind::kDefWord, kWindowTextColor, "", kDefWordName, false);
        words.SetUsed(true);
        // Inserted last, so it lands in front: the order sent is defined words, learning
        // dictionary, then the document's own dictionaries.
        copy.Insert(0, words);
    }

    bool failed = false;
    // Collects one bit for each kind of repair. The basic, general and defined-word bits are not
    // collected here; they gate messages shown just before giving up.
    int bits = 0;
    std::string lines;
    for (int round = 0;; ++round) {
        if (sendDictList(engine, copy)) {
            if (defword && m_pDefwordMgr && !m_pDefwordMgr->SendToEngine(engine)) {
                if (reportMask & kReportDefWord)
                    messages().Display(0x202, m_pDefwordMgr->GetSwitch() ? 40406 : 40405);
                return 0;
            }
            break;
        }
        failed = true;
        const int code = engine->GetResultCode();
        // Codes count downwards from kDictRefusedFirst, so a code two below it means position 2.
        // With both extra entries in front, that is the first dictionary of the document's own
        // list, which is why positions in copy must not be used on info.m_dictList.
        const int position = EengineResult::kDictRefusedFirst - code;
        const bool names = code <= EengineResult::kDictRefusedFirst && code >= EengineResult::kDictRefusedLast
            && position < copy.GetCount();
        // A code that names no entry of the sent list is a failure of the whole list.
        if (!names || round >= kMaxRepairRounds) {
            if (!CmsgApi::IsServerError(code) && (reportMask & kReportGeneral))
                messages().Display(0x202, "辞書設定時のサーバーエラー(ErrCode=%d)", code);
            return 0;
        }
        CengineAccessDataDict& entry = copy.GetAt(position);
        // Read before the repairs, since entry refers into copy and the branches below overwrite
        // or remove that element.
        const int kind = entry.GetKind();
        if (kind == EdictKind::kLearnWrite) {
            lines += CmsgFormatWith("・%s(%s)が書き込みモードで開けません。\n", kLearnDictName, info.m_strLearnDic);
            // First step of two: the dictionary is retried as read-only, and a second refusal
            // arrives as kLearnRead and switches it off.
            entry = learnDict(info.m_strLearnDic, true);
            info.m_bLearnDicReadOnly = 1;
            bits |= kReportLearnReadOnly;
        } else if (kind == EdictKind::kLearnRead) {
            lines += CmsgFormatWith("・%s(%s)が開けません。\n", kLearnDictName, info.m_strLearnDic);
            info.m_bUseLearnDic = 0;
            copy.RemoveAt(position);
            bits |= kReportLearnDropped;
        } else if (kind == EdictKind::kBasic) {
            // There is no weaker form of the basic dictionary to fall back on, so the call ends
            // here.
            if (reportMask & kReportBasic)
                messages().Display(0x202, 40400);
            return 0;
        } else if (kind == EdictKind::kUserWrite) {
            const std::string path = entry.GetPathName();
            // The listed path lacks the file extension, which has to be added before the file can
            // be examined.
            if (isReadOnlyFile(path + GetUserDicExt(m_nKind))) {
                lines += CmsgFormatWith("・%s(%s)が読み取り専用です。\n", entry.GetDictName(), path);
                bits |= kReportUserReadOnly;
            } else {
                lines += CmsgFormatWith("・%s(%s)が開けません。\n", entry.GetDictName(), path);
                bits |= kReportUserNotWritable;
            }
            // The entry stays in the list as read-only. If it is refused again, its kind is now
            // kUserRead and the last branch drops it.
            entry.SetKind(EdictKind::kUserRead);
            // The document's and the shared list are lowered too, found by path; otherwise the
            // next call would ask for write access again.
            for (CengineAccessDataDictList* list : {&info.m_dictList, info.m_pSharedList}) {
                const int index = list ? list->Find(path) : -1;
                if (index >= 0)
                    list->GetAt(index).SetKind(EdictKind::kUserRead);
            }
        } else {
            lines += CmsgFormatWith("・%s(%s)が開けません。\n", entry.GetDictName(), entry.GetPathName());
            bits |= kReportDropped;
            // Defined words are added by this method and are no part of the document's list, so no
            // lookup is made for them. The path is needed before copy.RemoveAt, as entry refers to
            // the element being removed.
            const int index = kind == EdictKind::kDefWord ? -1 : info.m_dictList.Find(entry.GetPathName());
            if (index >= 0)
                info.m_dictList.RemoveAt(index);
            copy.RemoveAt(position);
        }
    }
    if (failed) {
        // The mask decides just whether the message appears; saving and refreshing the pane happen
        // after any repair. One matching bit shows all the collected lines.
        if (bits & reportMask)
            messages().Display(0x201, "次の辞書に異常がありました。再設定します。\n\n" + lines);
        saveRepairedSettings();
        if (CdataDocParamHooks::Get().attachDictPane)
            CdataDocParamHooks::Get().attachDictPane(*this, engine);
    }
    return 1;
}

void CdataDocParam::saveRepairedSettings()
{
    // While the user dictionaries are being closed the list is stripped on purpose: it must not
    // become the stored one.
    if (m_bClosing || !GetAppParam())
        return;
    // The settings without a file name come first, then the file of the document's style if it has
    // one, so that loading the style later does not bring the refused entries back.
    SaveMode(nullptr);
    SaveDictSettings(nullptr);
    const std::string path = GetAppParam()->GetStyleList().GetStylePath(m_strStyleName, m_nKind, 0);
    if (!path.empty()) {
        SaveMode(path.c_str());
        SaveDictSettings(path.c_str());
    }
}

// Sends the list without its user dictionaries so that the engine lets go of them, then puts the
// document's list back whatever the result. The defined words are not sent.
int CdataDocParam::CloseUserDicts()
{
    CengineAccessBase* engine = ownerEngine();
    if (!engine)
        return 0;
    const CengineAccessDataDictList kept = m_dictInfo.m_dictList;
    CengineAccessDataDictList stripped;
    for (const CengineAccessDataDict& dict : kept)
        if (dict.GetKind() != EdictKind::kUserWrite && dict.GetKind() != EdictKind::kUserRead)
            stripped.Add(dict);
    m_dictInfo.m_dictList = stripped;
    // Must be set around the call: a repair inside it would otherwise save the stripped list as
    // the document's settings.
    m_bClosing = true;
    // readOnly is 1, so the learning dictionary is not held writable either; a mask of -1 has all
    // bits set and lets each report through.
    const int result = SetDictToEngine(engine, 1, 0, -1);
    m_bClosing = false;
    m_dictInfo.m_dictList = kept;
    return result;
}

// Returns -1 when there is no engine or the request fails, so callers test for a negative value
// before using the kind.
int CdataDocParam::QueryDictKind(CengineAccessBase* engine, const std::string& path)
{
    if (!engine)
        return -1;
    CengineAccessParam param;
    param.SetDictionaryData(CengineAccessDataDict(0, 0, 0, path, "", false));
    if (!engine->Request(EengineRequest::kGetDictInfo, &param))
        return -1;
    return param.GetDictionaryData().GetKind();
}

// Without an engine the last path element serves as the name and counts as success. With one, an
// empty answer counts as failure, and a failed request leaves name unchanged.
int CdataDocParam::QueryDictName(CengineAccessBase* engine, const std::string& path, std::string& name)
{
    if (!engine) {
        name = lastPathElement(path);
        return 1;
    }
    CengineAccessParam param;
    param.SetDictionaryData(CengineAccessDataDict(0, 0, 0, path, "", false));
    if (!engine->Request(EengineRequest::kGetDictName, &param))
        return 0;
    name = param.GetDictionaryData().GetDictName();
    return name.empty() ? 0 : 1;
}

// Returns 1 when dict has a name and an ID and may be put in a list. quietWhenMissing silences
// just the message for a missing dictionary; the other refusals are still shown.
int CdataDocParam::CheckNewDict(CengineAccessBase* engine, CengineAccessDataDict& dict, bool quietWhenMissing)
{
    if (!engine)
        return 0;
    CengineAccessParam param;
    param.SetDictionaryData(CengineAccessDataDict(0, 0, 0, dict.GetPathName(), "", false));
    if (!engine->Request(EengineRequest::kGetDictInfo, &param))
        return 0;
    const int kind = param.GetDictionaryData().GetKind();
    switch (kind) {
    case EdictKind::kNone:
        if (!quietWhenMissing)
            messages().Display(0x201, 40412);
        return 0;
    case EdictKind::kBasic:
        messages().Display(0x201, 40756);
        return 0;
    case EdictKind::kOldUser:
        messages().Display(0x201, 40757);
        return 0;
    case EdictKind::kListed: {
        // An unnamed dictionary needs a name from the user, with the base name as the suggestion.
        // If no hook is installed or the user declines, the dictionary is refused.
        if (dict.GetDictName().empty()) {
            std::string name = dict.GetBaseName();
            auto& ask = CdataDocParamHooks::Get().askDictName;
            if (!ask || !ask(name))
                return 0;
            dict.SetDictName(name);
        }
        CengineAccessParam naming;
        naming.SetDictionaryData(dict);
        // The name is set through the engine before an ID is assigned, so a failure here uses up
        // no ID. This branch leaves the caller's kind in place, whereas the default branch takes
        // the engine's.
        if (!engine->Request(EengineRequest::kSetDictName, &naming)) {
            messages().Display(0x202, 40751);
            return 0;
        }
        dict.AssignDictID(*m_pDictIDMgr);
        return 1;
    }
    default: {
        dict.SetKind(kind);
        std::string name;
        if (!QueryDictName(engine, dict.GetPathName(), name))
            name = dict.GetBaseName();
        dict.SetDictName(name);
        dict.AssignDictID(*m_pDictIDMgr);
        return 1;
    }
    }
}

int CdataDocParam::AddUserDict(CengineAccessBase* engine)
{
    DdataDocParamDictInfo& info = m_dictInfo;
    // A list holds one writable user dictionary at most by this route: if there is one already,
    // the new entry goes in as read-only.
    const int kind = info.m_dictList.IsWriteUserDic() ? EdictKind::kUserRead : EdictKind::kUserWrite;
    CengineAccessDataDict dict(0, kind, kWindowTextColor, info.m_strUserDic, kUserDictName, false);
    dict.SetUsed(true);
    // Before its first word the user's own dictionary does not exist: that is no fault to report, and a
    // message box here would stop every new window (and the start-up) until it is answered.
    if (!CheckNewDict(engine, dict, true))
        return 0;
    // CheckNewDict may have replaced the kind with the engine's answer, so the choice made above
    // is restored.
    dict.SetKind(kind);
    // A full document list is no failure: the dictionary still goes into the shared list and the
    // call succeeds.
    if (!info.m_dictList.IsOverLimit())
        info.m_dictList.Insert(0, dict);
    if (info.m_pSharedList) {
        // Removing the old entry for this path first avoids a duplicate and moves the dictionary
        // to the front.
        info.m_pSharedList->RemoveForDictPath(dict.GetPathName());
        info.m_pSharedList->Insert(0, dict);
    }
    // Cleared on success alone, so after a refused check the request to add the dictionary still
    // stands.
    info.m_bAddUserDic = 0;
    return 1;
}

int CdataDocParam::AddCheckedDict(CengineAccessBase* engine, CengineAccessDataDict& dict)
{
    if (!CheckNewDict(engine, dict))
        return 0;
    // Entries added this way reach the shared list as read-only at most; the document's own list
    // is not touched.
    if (dict.GetKind() == EdictKind::kUserWrite)
        dict.SetKind(EdictKind::kUserRead);
    if (m_dictInfo.m_pSharedList)
        m_dictInfo.m_pSharedList->Add(dict);
    return 1;
}

int CdataDocParam::RefreshSharedDicts(CengineAccessBase* engine)
{
    if (CengineAccessDataDictList* shared = m_dictInfo.m_pSharedList) {
        for (CengineAccessDataDict& dict : *shared) {
            // The engine knows system, user and read-only headers only: asked about a registered
            // terminology dictionary it answers "system", and the entry would drop out of every
            // terminology list. Such an entry keeps its kind.
            if (dict.GetKind() != EdictKind::kShared && dict.GetKind() != EdictKind::kOptional) {
                const int kind = QueryDictKind(engine, dict.GetPathName());
                // A negative answer keeps the old kind. An entry of kind kListed that the engine
                // calls kUserRead becomes kShared, and other answers are taken as they are.
                if (kind >= 0)
                    dict.SetKind(dict.GetKind() == EdictKind::kListed && kind == EdictKind::kUserRead
                                     ? EdictKind::kShared
                                     : kind);
            }
            // Tested again because the step above may just have turned the entry into kShared,
            // whose name must stay as it is.
            if (dict.GetKind() != EdictKind::kOptional && dict.GetKind() != EdictKind::kShared) {
                std::string name;
                if (QueryDictName(engine, dict.GetPathName(), name))
                    dict.SetDictName(name);
            }
        }
    }
    m_dictInfo.m_bChecked = 1;
    return 1;
}

// Rebuilds the shared list in the manager's ID order, then gives new IDs to the entries the
// manager does not know. If the manager knows just C of A, B, C, D, the result is A, B, D, C.
int CdataDocParam::ApplyDocDictIDs(CengineAccessManageDictID& manager)
{
    CengineAccessDataDictList* shared = m_dictInfo.m_pSharedList;
    if (!shared)
        return 0;
    CengineAccessDataDictList renumbered;
    for (uint16_t id : manager.GetIDs()) {
        const CengineAccessDataDict* record = manager.GetDict(id);
        // IDs whose dictionary is not in the shared list are skipped, so no entry is created from
        // the manager alone.
        const int index = record ? shared->Find(record->GetPathName()) : -1;
        if (index < 0)
            continue;
        CengineAccessDataDict dict = shared->GetAt(index);
        dict.SetID(id);
        renumbered.Add(dict);
    }
    // Walking backwards while inserting at the front keeps the remaining entries in their old
    // order.
    for (int i = shared->GetCount() - 1; i >= 0; --i) {
        const CengineAccessDataDict& old = shared->GetAt(i);
        if (renumbered.Find(old.GetPathName()) >= 0)
            continue;
        CengineAccessDataDict dict = old;
        // The old ID may now belong to another entry, so it is cleared before the manager assigns
        // one.
        dict.SetID(-1);
        dict.AssignDictID(manager);
        renumbered.Insert(0, dict);
    }
    *shared = renumbered;
    return 1;
}

// The rename hook runs before either list changes, so a failure leaves both as they were. A
// dictionary found in neither list gives 0 without a message.
int CdataDocParam::RenameDict(const CengineAccessDataDict& oldDict, const CengineAccessDataDict& newDict)
{
    DdataDocParamDictInfo& info = m_dictInfo;
    const std::string& oldPath = oldDict.GetPathName();
    const int inDoc = info.m_dictList.Find(oldPath);
    const int inShared = info.m_pSharedList ? info.m_pSharedList->Find(oldPath) : -1;
    if (inDoc < 0 && inShared < 0)
        return 0;
    auto& rename = CdataDocParamHooks::Get().sharedRename;
    std::string newPath;
    // The hook reports success as 0, the opposite of the methods here; a hook that is not
    // installed counts as failure.
    if (!rename || rename(m_nKind == 1, oldPath, newDict.GetDictName(), newPath) != 0) {
        messages().Display(0x202, 40751);
        return 0;
    }
    if (inDoc >= 0)
        info.m_dictList.ReplaceAt(inDoc, newDict);
    if (inShared >= 0)
        info.m_pSharedList->ReplaceAt(inShared, newDict);
    return 1;
}
