/*
 * Copies, moves or deletes the files of a memory or dictionary and keeps the shared-file
 * registrations in step. Execute picks the operation, and CopyOrMove works out the destination,
 * plus a download copy when moving to the network, before running one file request. Static
 * callbacks lead from that request back to the derived pages, which get other users off the files
 * beforehand and set the new name afterwards. A move is a copy followed by cleanMovedSource, and
 * the new registration is added last. The derived pages ask for confirmation before they enter the
 * shared code.
 */
#include "modules/fileoperation/CfileOperationFilePage.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "commonvault/CsharedFileMgr.h"
#include "modules/fileoperation/QzFOInfoWrapper.h"
#include "modules/trm/CtrmAccessManage.h"
#include "modules/trm/CtrmCallbacks.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProfile = "CfileOperationFilePage";
constexpr const char* kSourceFile = "src/client/modules/fileoperation/fileoperationfilepage";
constexpr int kNoContext = -8000;
constexpr int kNoManager = -9999;
constexpr int kNameFailed = -7975;
constexpr int kInUse = -7957;
constexpr int kNoFreeName = -7972;
constexpr int kNoDownloadFolder = -7986;

bool isFolder(const std::string& path)
{
    // The error_code overload does not throw; a path that cannot be examined counts as no folder.
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool fileExists(const std::string& path)
{
    std::error_code ec;
    // Links are not followed, so a dangling link counts as existing. So does a path whose status
    // cannot be read, since only a definite not_found gives false.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

std::string format(const std::string& pattern, const std::string& value)
{
    std::string text = pattern;
    // Only the first placeholder is filled, and the inserted value is not searched, so a name
    // containing one stays as it is.
    size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

}  // namespace

namespace {

// Each function asks for the manager when it is called and keeps no pointer, so a manager that
// appears or goes away later is respected. Without one, setName gives -1, which PostCopyMove
// treats as a failure.
DfileOperationTmAccess runningManager()
{
    DfileOperationTmAccess made;
    made.available = [] { return CtrmCallbacks::GetManager() != nullptr; };
    made.closeAll = [] {
        if (CtrmAccessManage* manager = CtrmCallbacks::GetManager())
            manager->TMCloseAllDB();
    };
    made.setName = [](const std::string& path, const std::string& name, const std::string& comment) {
        CtrmAccessManage* manager = CtrmCallbacks::GetManager();
        return manager ? manager->TMSetDBNameAtPath(path.c_str(), name.c_str(), comment.c_str()) : -1;
    };
    return made;
}

}  // namespace

DfileOperationTmAccess& DfileOperationTmAccess::Get()
{
    static DfileOperationTmAccess access = runningManager();
    return access;
}

void DfileOperationTmAccess::Reset()
{
    // Assigns into the existing object, so references obtained earlier from Get() stay valid and
    // see the default functions again.
    Get() = runningManager();
}

// The general page.

void CfileOperationFilePage::OnInitDialog()
{
    m_strEditName = m_strName;
    LoadProfile();
    CsharedFileMgr* shared = Shared();
    // A missing manager does not restrict the choice here; CopyOrMove and Delete refuse with
    // kNoManager when they are run.
    const int code = shared ? shared->CheckWritePermission(GetKind(), m_strPath) : 0;
    if (code != 0 && code != kSharedNoAdminInfo) {
        // Copying leaves the source alone and therefore stays allowed. This must come after
        // LoadProfile, which may have restored move or delete.
        m_nOperation = kCopy;
        m_bMoveEnabled = false;
        m_bDeleteEnabled = false;
        m_strNotice = NoticeFor(code);
    }
}

std::string CfileOperationFilePage::NoticeFor(int code)
{
    // The manager answers a missing write right for the file (a user who is no administrator); it
    // is a missing move and delete right as well.
    if (code == kSharedNoMoveRightDict || code == kSharedNoWriteRightDict)
        return "※ この辞書に対して移動・削除の権限がありません";
    if (code == kSharedNoMoveRightTM || code == kSharedNoWriteRightTM)
        return "※ この翻訳メモリに対して移動・削除の権限がありません";
    return "※ 管理者情報が取得できないため、移動・削除ができません";
}

void CfileOperationFilePage::SelectOperation(int operation)
{
    if ((operation == kMove && !m_bMoveEnabled) || (operation == kDelete && !m_bDeleteEnabled))
        return;
    m_nOperation = operation;
    UpdateRunButton();
}

void CfileOperationFilePage::UpdateRunButton()
{
    if (!m_pOwner)
        return;
    const bool copyOrMove = m_nOperation == kCopy || m_nOperation == kMove;
    // Deleting needs neither a name nor a folder; copying and moving need both.
    m_pOwner->EnableRun(!copyOrMove || (!m_strEditName.empty() && !m_strFolder.empty()));
}

void CfileOperationFilePage::Browse()
{
    if (BrowseFolder(m_strFolder, "転送先のフォルダを選択して下さい", EfileBrowseRoot::Desktop, false))
        UpdateRunButton();
}

void CfileOperationFilePage::LoadProfile()
{
    const int operation = GetProfileInt(kProfile, "OperationType", 0);
    // Any stored number other than move or delete falls back to copy, so a damaged profile cannot
    // select an unknown operation.
    m_nOperation = operation == kMove || operation == kDelete ? operation : kCopy;
    m_strFolder = GetProfileString(kProfile, "DstDirPath");
}

void CfileOperationFilePage::SaveProfile()
{
    SetProfileInt(kProfile, "OperationType", m_nOperation == kNone ? 0 : m_nOperation);
    SetProfileString(kProfile, "DstDirPath", m_strFolder);
}

void CfileOperationFilePage::UpdateCaption()
{
}

int CfileOperationFilePage::Execute()
{
    switch (m_nOperation) {
    case kCopy: return CopyOrMove(false);
    case kMove: return CopyOrMove(true);
    case kDelete: return Delete();
    default: return 0;
    }
}

void CfileOperationFilePage::ShowSuccessMessage(int operation)
{
    std::string text = SuccessText(operation);
    // Operation 1 is a move, and the download path is set only for a move to the network, so the
    // sharing notice appears in just that case.
    if (operation == 1 && !m_strDownloadPath.empty())
        text += format("\n%sはネットワーク上に共有されました。", CsharedFileMgr::GetInfoTitleByType(GetKind(), 1));
    Notice(text);
}

int CfileOperationFilePage::preCopyMoveCallback(void* context)
{
    // The request takes a plain function and a context pointer, so a static method finds its way
    // back to the page here. A null context is answered with an error code instead of being used.
    return context ? static_cast<CfileOperationFilePage*>(context)->PreCopyMove() : kNoContext;
}

int CfileOperationFilePage::postCopyMoveCallback(void* context)
{
    return context ? static_cast<CfileOperationFilePage*>(context)->PostCopyMove() : kNoContext;
}

int CfileOperationFilePage::preDeleteCallback(void* context)
{
    return context ? static_cast<CfileOperationFilePage*>(context)->PreDelete() : kNoContext;
}

int CfileOperationFilePage::CopyOrMove(bool move)
{
    CsharedFileMgr* shared = Shared();
    if (!shared || !m_pOwner)
        return kNoManager;
    const int kind = GetKind();
    const std::vector<std::string> exts = CsharedFileMgr::GetExtArrayByType(kind);
    DfileOperationResult& result = m_pOwner->GetResult();
    result.Reset();
    // The page can be run again, and a path left from an earlier run would make this one write a
    // download copy and register it.
    m_strDownloadPath.clear();
    m_bMoving = move;

    if (!isFolder(m_strFolder)) {
        Error("転送先のフォルダがみつかりません。");
        return -1;
    }
    std::string folder = m_strFolder;
    std::string unc;
    // For a move, a folder on a mapped drive is turned into its network path, so that it is
    // recognised as a network destination below. If that fails, the folder stays as entered and
    // the move counts as local. m_strFolder is changed too, so SaveProfile stores the network
    // form.
    if (move && !CsharedFileMgr::IsUNCPath(folder) && shared->Local2UNCPath(folder, unc) && CsharedFileMgr::IsUNCPath(unc)) {
        folder = unc;
        m_strFolder = unc;
    }
    // The destination is kept without an extension, because the extensions of the kind are
    // appended to it one by one below.
    m_strDestPath = CsharedFileMgr::RemoveExtFromPath(CsharedFileMgr::SwapDirectory(m_strPath, folder));
    if (!shared->RenameFileIfExistSameName(kind, m_strDestPath))
        return kNoFreeName;
    // Copying to a network folder makes no download copy and no registration; only a move does.
    const bool toNetwork = move && CsharedFileMgr::IsUNCPath(folder);
    if (toNetwork) {
        if (!shared->CreateDownloadDirIfNeed(kind))
            return kNoDownloadFolder;
        m_strDownloadPath = CsharedFileMgr::SwapDirectory(m_strPath, shared->GetDownloadFolderPath(kind));
        if (!shared->RenameFileIfExistSameName(kind, m_strDownloadPath)) {
            // A set download path means elsewhere that a download copy exists, so it must not
            // survive this return.
            m_strDownloadPath.clear();
            return kNoFreeName;
        }
    }

    // A move is carried out as a copy, and the sources go only once everything is in place: a
    // callback that fails after the copy then never leaves the files nowhere.
    QzFOInfoWrapper request;
    request.Info().operation = kQzFOCopy;
    request.Info().owner = const_cast<void*>(m_pOwner->m_pOwnerWindow);
    if (HasPreCopyMove()) {
        request.Info().preCallback = &CfileOperationFilePage::preCopyMoveCallback;
        request.Info().preContext = this;
    }
    if (HasPostCopyMove()) {
        request.Info().postCallback = &CfileOperationFilePage::postCopyMoveCallback;
        request.Info().postContext = this;
    }
    // Sources are opened for reading and targets for exclusive writing. With two extensions, a
    // move to the network gives four pairs: two to the destination and two to the download folder.
    for (const std::string& ext : exts)
        request.AddPair(m_strPath + ext, kQzFOModeRead, m_strDestPath + ext, kQzFOModeWriteExclusive);
    if (!m_strDownloadPath.empty()) {
        for (const std::string& ext : exts)
            request.AddPair(m_strPath + ext, kQzFOModeRead, m_strDownloadPath + ext, kQzFOModeWriteExclusive);
    }
    const int code = request.Run();
    if (code != 0) {
        // Undoes a partial run by removing both sets of targets. The sources are still complete,
        // because even a move has only copied so far.
        shared->DeleteFiles(kind, m_strDestPath);
        if (!m_strDownloadPath.empty())
            shared->DeleteFiles(kind, m_strDownloadPath);
        ShowErrorMessage(move ? 1 : 0, code);
        m_strDownloadPath.clear();
        return code;
    }

    // Administrator information goes along with a move only; a plain copy starts without it.
    if (move && shared->IsExistIniFile(kind, m_strPath)) {
        const std::string ini = CsharedFileMgr::GetIniExtByType(kind);
        std::error_code ec;
        // An information file already at the destination is not overwritten. Failing here does not
        // stop the move: it is logged, the user is told, and the data files go on alone.
        if (fileExists(m_strDestPath + ini) || !fs::copy_file(m_strPath + ini, m_strDestPath + ini, ec) || ec) {
            // ec is still clear when the target already existed, so EEXIST stands in for it. With
            // EEXIST as 17, the logged code is -17 - 1000000 = -1000017.
            const int error = ec ? ec.value() : EEXIST;
            shared->WriteErrorLog(kSourceFile, __LINE__, -error - 1000000, m_strDestPath + ini, -1);
            Error(format("管理者情報の移動ができません。\n%sファイルのみの移動を行います。",
                         CsharedFileMgr::GetInfoTitleByType(kind, 0)));
        }
    }
    ShowSuccessMessage(move ? 1 : 0);

    // Filled before the sources are cleaned up, because from here on the move counts as done even
    // if an old file cannot be deleted.
    result.m_nOperation = move ? 1 : 0;
    result.m_nMoved = move ? 1 : 0;
    result.m_strSource = m_strPath;
    result.m_strDestination = m_strDestPath;
    result.m_strDownload = m_strDownloadPath;
    result.m_strName = m_strEditName;
    result.m_strComment = m_strComment;
    result.m_nDone = 1;

    if (move)
        cleanMovedSource(kind);
    // Comes after cleanMovedSource, so the registration of the old path is gone before the one for
    // the new path is added.
    if (!m_strDownloadPath.empty())
        shared->AddInfo(kind, m_strDestPath, m_strDownloadPath, m_strEditName);
    return 0;
}

void CfileOperationFilePage::cleanMovedSource(int kind)
{
    CsharedFileMgr* shared = Shared();
    const std::vector<std::string> exts = CsharedFileMgr::GetExtArrayByType(kind);
    DsharedFileInfo info;
    // Read before anything is removed, since the registration is what tells where the old download
    // copy lies.
    const bool registered = shared->GetInfoFromNetPath(kind, m_strPath, info);
    QzFOInfoWrapper request;
    request.Info().operation = kQzFODelete;
    for (const std::string& ext : exts) {
        // Only files that exist are requested, because a kind need not have all its extensions on
        // disk. If none is left, the request is not run at all.
        if (fileExists(m_strPath + ext))
            request.AddPair(m_strPath + ext, 0, {}, 0);
        if (registered && !info.m_strDownloadPath.empty() && fileExists(info.m_strDownloadPath + ext))
            request.AddPair(info.m_strDownloadPath + ext, 0, {}, 0);
    }
    const int code = request.Pairs().empty() ? 0 : request.Run();
    // A failed deletion is logged but not returned: the new files are complete, and the caller has
    // already reported success.
    if (code != 0)
        shared->WriteErrorLog(kSourceFile, __LINE__, code, m_strPath, registered ? 2 : -1);
    if (registered) {
        shared->RemoveInfoFromNetPath(kind, m_strPath);
        // The admin file the dialog may hold belongs to the old path, whose registration has just
        // been removed.
        m_pOwner->DropAdminFile();
    } else if (shared->IsExistIniFile(kind, m_strPath) && shared->IsExistIniFile(kind, m_strDestPath)) {
        // Its copy went with the files; the original would be left without them.
        std::error_code ec;
        fs::remove(m_strPath + CsharedFileMgr::GetIniExtByType(kind), ec);
    }
}

int CfileOperationFilePage::Delete()
{
    CsharedFileMgr* shared = Shared();
    if (!shared || !m_pOwner)
        return kNoManager;
    const int kind = GetKind();
    DfileOperationResult& result = m_pOwner->GetResult();
    result.Reset();
    m_bMoving = false;
    m_strDownloadPath.clear();
    DsharedFileInfo info;
    const bool registered = shared->GetInfoFromNetPath(kind, m_strPath, info);
    QzFOInfoWrapper request;
    request.Info().operation = kQzFODelete;
    request.Info().owner = const_cast<void*>(m_pOwner->m_pOwnerWindow);
    for (const std::string& ext : CsharedFileMgr::GetExtArrayByType(kind)) {
        // The files themselves are requested without a check, while the download copy may be
        // absent and is added only where found.
        request.AddPair(m_strPath + ext, 0, {}, 0);
        if (registered && !info.m_strDownloadPath.empty() && fileExists(info.m_strDownloadPath + ext))
            request.AddPair(info.m_strDownloadPath + ext, 0, {}, 0);
    }
    if (HasPreDelete()) {
        request.Info().preCallback = &CfileOperationFilePage::preDeleteCallback;
        request.Info().preContext = this;
    }
    const int code = request.Run();
    // On failure the registration and the held admin file are left alone, so the entry can still
    // be found for another attempt.
    if (code != 0) {
        ShowErrorMessage(2, code);
        return code;
    }
    result.m_nOperation = 2;
    result.m_strSource = m_strPath;
    result.m_nDone = 1;
    ShowSuccessMessage(2);
    // The registration goes only after the files have been deleted, using the entry read before
    // the deletion.
    if (registered)
        shared->RemoveInfo(info);
    m_pOwner->DropAdminFile();
    return code;
}

int CfileOperationFilePage::CheckNobodyElseUses(const std::string& name)
{
    CsharedFileMgr* shared = Shared();
    const int kind = GetKind();
    // Checks the file itself first and then the download copy of its registration. A path that
    // does not exist is skipped, as nobody can be using it. The message names whichever of the two
    // is still in use, and kInUse goes back to the caller.
    if (shared->IsExist(kind, m_strPath) && !shared->WaitForAccess(kind, m_strPath, 1, 6000)) {
        shared->ShowErrorMessageForAnotherClientUsing(kind, name, m_strPath);
        return kInUse;
    }
    DsharedFileInfo info;
    if (shared->GetInfoFromNetPath(kind, m_strPath, info) && shared->IsExist(kind, info.m_strDownloadPath) &&
        !shared->WaitForAccess(kind, info.m_strDownloadPath, 1, 6000)) {
        shared->ShowErrorMessageForAnotherClientUsing(kind, info.m_strName, info.m_strDownloadPath);
        return kInUse;
    }
    return 0;
}

// The memory's page.

CtrmOperationFilePage::CtrmOperationFilePage(std::string path, std::string name, std::string comment, int* closed)
    : CfileOperationFilePage(std::move(path), std::move(name)), m_pClosed(closed)
{
    // The comment is a member of the base class, so it cannot be set in the initializer list
    // above.
    m_strComment = std::move(comment);
}

int CtrmOperationFilePage::CopyOrMove(bool move)
{
    // Only a move removes the source, so a copy starts without a question. Declining returns
    // before the base method resets the result.
    if (move && !AskYesNo(format("移動対象の翻訳メモリ \"%s\" は、ハードディスクから削除されますが\nよろしいですか？", m_strName)))
        return -1;
    return CfileOperationFilePage::CopyOrMove(move);
}

int CtrmOperationFilePage::Delete()
{
    if (!AskYesNo(format("\"%s\" は、ハードディスクから削除されますが\nよろしいですか？", m_strName)))
        return -1;
    return CfileOperationFilePage::Delete();
}

void CtrmOperationFilePage::UpdateCaption()
{
    m_strInfoCaption = "翻訳メモリ情報";
}

int CtrmOperationFilePage::PreCopyMove()
{
    DfileOperationTmAccess& tm = DfileOperationTmAccess::Get();
    if (!tm.available || !tm.available())
        return kNoContext;
    // Copying only reads the source, so the memory databases may stay open and nobody else is
    // disturbed.
    if (m_nOperation == kCopy)
        return 0;
    if (tm.closeAll)
        tm.closeAll();
    // Set as soon as the databases are closed, not when the move succeeds, so the dialog's caller
    // learns of it even if the check below then fails.
    if (m_pClosed)
        *m_pClosed = 1;
    // Others are asked to close before the check, which then waits for those that have not let go
    // yet.
    Shared()->BroadcastCloseAllUserTMDB();
    return CheckNobodyElseUses(m_strName);
}

int CtrmOperationFilePage::PostCopyMove()
{
    DfileOperationTmAccess& tm = DfileOperationTmAccess::Get();
    if (!tm.available || !tm.available() || !tm.setName)
        return kNoContext;
    // The new name and comment are written into the copied files, never into the source. After a
    // move to the network the download copy gets them too, so that both carry the same name.
    if (tm.setName(GetDestPath(), m_strEditName, m_strComment) != 0)
        return kNameFailed;
    if (IsMoveToNetwork() && tm.setName(GetDownloadPath(), m_strEditName, m_strComment) != 0)
        return kNameFailed;
    return 0;
}

// The dictionary's page.

CdictOperationFilePage::CdictOperationFilePage(std::string path, std::string name)
    : CfileOperationFilePage(std::move(path), std::move(name))
{
}

int CdictOperationFilePage::CopyOrMove(bool move)
{
    if (move && !AskYesNo(format("移動対象の辞書 \"%s\" は、ハードディスクから削除されますが\nよろしいですか？", m_strName)))
        return -1;
    return CfileOperationFilePage::CopyOrMove(move);
}

int CdictOperationFilePage::Delete()
{
    if (!AskYesNo(format("\"%s\" は、ハードディスクから削除されますが\nよろしいですか？", m_strName)))
        return -1;
    return CfileOperationFilePage::Delete();
}

void CdictOperationFilePage::UpdateCaption()
{
    m_bCommentShown = false;
}

int CdictOperationFilePage::PreCopyMove()
{
    CsharedFileMgr* shared = Shared();
    if (!shared)
        return kNoContext;
    // Unlike the memory page, this makes no exception for copying: the dictionaries are closed
    // everywhere and checked for every copy and move.
    shared->BroadcastCloseAllUserDict();
    return CheckNobodyElseUses(m_strName);
}

int CdictOperationFilePage::PostCopyMove()
{
    // Without an owner dialog the renamer is given empty folders.
    const std::string programFolder = m_pOwner ? m_pOwner->m_strProgramFolder : std::string();
    const std::string workFolder = m_pOwner ? m_pOwner->m_strWorkFolder : std::string();
    CsharedFileMgr::DicRenamer renamer(programFolder, workFolder);
    // The shared name lives with a registration; a dictionary that is not (yet) registered keeps its
    // name through the registration made after the move.
    int code = renamer.Rename(GetKind(), GetDestPath(), m_strEditName);
    if (code == kSharedNotRegistered)
        code = 0;
    if (code == 0 && IsMoveToNetwork()) {
        // The download copy is renamed only if the destination went well. A missing registration
        // is accepted here as well, since CopyOrMove adds it after this callback.
        code = renamer.Rename(GetKind(), GetDownloadPath(), m_strEditName);
        if (code == kSharedNotRegistered)
            code = 0;
    }
    return code;
}
