/*
 * Publishes a file set by copying it from its local path to a network folder. Execute checks the
 * folder, settles the destination base path, runs one copy request over the kind's extensions,
 * then writes the administrator file if wanted and registers the copy. During the copy the library
 * can come back through a static callback to the virtual PostCopy, where the memory's page sets
 * name and comment. If the copy, that callback's work or the administrator file fails, the
 * destination files are deleted and nothing is registered.
 */
#include "modules/fileoperation/CfileOperationStartSharedPage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "commonvault/CsharedFileMgr.h"
#include "modules/fileoperation/CfileOperationFilePage.h"
#include "modules/fileoperation/QzFOInfoWrapper.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kStartProfile = "fileOperationStartSharedPage";
constexpr int kNoContext = -8000;
constexpr int kNoManager = -9999;
constexpr int kNameFailed = -7975;
constexpr int kNoFreeName = -7972;

// Works byte by byte. The unsigned char parameter is needed because toupper is undefined for
// negative values, which the bytes of non-ASCII paths can be.
std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void CfileOperationStartSharedPage::LoadProfile()
{
    m_strFolder = GetProfileString(kStartProfile, "DstDirPath");
    m_bBecomeAdmin = GetProfileInt(kStartProfile, "AdminLockCheck", 1) != 0;
}

void CfileOperationStartSharedPage::SaveProfile()
{
    SetProfileString(kStartProfile, "DstDirPath", m_strFolder);
    SetProfileInt(kStartProfile, "AdminLockCheck", m_bBecomeAdmin ? 1 : 0);
}

void CfileOperationStartSharedPage::UpdateRunButton()
{
    if (m_pOwner)
        m_pOwner->EnableRun(!m_strFolder.empty());
}

void CfileOperationStartSharedPage::Browse()
{
    if (BrowseFolder(m_strFolder, "公開先のフォルダを選択して下さい", EfileBrowseRoot::Network, true))
        UpdateRunButton();
}

// The library knows only a plain function and a context pointer; the context is the page itself,
// set in Execute. A null context answers -8000.
int CfileOperationStartSharedPage::postCopyCallback(void* context)
{
    return context ? static_cast<CfileOperationStartSharedPage*>(context)->PostCopy() : kNoContext;
}

int CfileOperationStartSharedPage::Execute()
{
    CsharedFileMgr* shared = Shared();
    if (!shared || !m_pOwner)
        return kNoManager;
    const int kind = GetKind();
    DfileOperationResult& result = m_pOwner->GetResult();
    // Reset before the checks, so a refused folder does not leave the caller an earlier run's
    // result.
    result.Reset();

    if (!CsharedFileMgr::IsUNCPath(m_strFolder)) {
        Error("共有を開始する場合は、転送先にネットワーク上のフォルダを指定してください。");
        return -1;
    }
    std::error_code ec;
    if (!fs::is_directory(m_strFolder, ec)) {
        Error("転送先のフォルダがみつかりません。");
        return -1;
    }
    std::string local;
    // The protected folders are local paths, so they can be compared only when the share maps to a
    // local path; otherwise this check is skipped.
    if (shared->UNC2LocalPath(m_strFolder, local)) {
        const std::string localUpper = upper(local);
        for (const std::string& folder : m_pOwner->m_protectedFolders) {
            if (folder.empty())
                continue;
            const std::string lead = upper(folder.substr(0, folder.size() - 1));
            if (localUpper.rfind(lead, 0) == 0) {
                Error("このフォルダにはファイルを公開できません。");
                return -1;
            }
        }
    }
    // A base path without extension. It must be set before the request runs, because PostCopy
    // reads it.
    m_strDestPath = CsharedFileMgr::RemoveExtFromPath(CsharedFileMgr::SwapDirectory(m_strPath, m_strFolder));
    if (!shared->RenameFileIfExistSameName(kind, m_strDestPath))
        return kNoFreeName;

    QzFOInfoWrapper request;
    request.SetProgressTexts("ファイルの公開", "ネットワーク上にファイルを公開しています。");
    request.Info().operation = kQzFOCopy;
    request.Info().owner = const_cast<void*>(m_pOwner->m_pOwnerWindow);
    if (HasPostCopy()) {
        request.Info().postCallback = &CfileOperationStartSharedPage::postCopyCallback;
        request.Info().postContext = this;
    }
    // Source and destination get the same extension, and all pairs go into one request, so a
    // single code answers for the whole set.
    for (const std::string& ext : CsharedFileMgr::GetExtArrayByType(kind))
        request.AddPair(m_strPath + ext, kQzFOModeRead, m_strDestPath + ext, kQzFOModeWriteExclusive);
    int code = request.Run();
    // Written only after a successful copy; its code replaces the copy's, so a failure here takes
    // the same clean-up path below.
    if (code == 0 && m_bBecomeAdmin)
        code = shared->CreateIniFile(kind, m_strDestPath, {CadminInfoParser::GetOwnAdminInfoStr()}, m_strName);
    if (code != 0) {
        shared->DeleteFiles(kind, m_strDestPath);
        ShowErrorMessage(0, code);
        return code;
    }
    result.m_nOperation = 3;
    result.m_nMoved = 1;
    result.m_strSource = m_strPath;
    result.m_strDestination = m_strDestPath;
    result.m_strDownload = m_strDestPath;
    result.m_strName = m_strName;
    result.m_nDone = 1;
    shared->AddInfo(kind, m_strDestPath, m_strPath, m_strName);
    ShowSuccessMessage(3);
    return 0;
}

// Answers -8000 when no memory manager can be reached and turns any failure of setName into -7975.
int CtrmOperationStartSharedPage::PostCopy()
{
    DfileOperationTmAccess& tm = DfileOperationTmAccess::Get();
    if (!tm.available || !tm.available() || !tm.setName)
        return kNoContext;
    return tm.setName(m_strDestPath, m_strName, m_strComment) != 0 ? kNameFailed : 0;
}
