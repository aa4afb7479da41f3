/*
 * Edits the administrator keys of a shared file or ends its sharing, and checks the form of a
 * newly entered key. OnInitDialog turns the state of the admin file into flags, and the buttons,
 * the run button and the permitted operation follow from them. User actions change only the edited
 * key list, which is compared with the stored one to see whether there is anything to run. Nothing
 * is written before Execute, whose two branches give up the held admin file before updating it.
 */
#include "modules/fileoperation/CfileOperationEditSharedPage.h"

#include <algorithm>

#include "commonvault/CsharedFileMgr.h"
#include "notifex/CmsgApi.h"

namespace {

constexpr const char* kEditProfile = "fileOperationEditSharedPage";
constexpr int kNoManager = -9999;
constexpr int kNoOwnKey = -7967;
constexpr int kKeysNotStored = -7958;

std::string replaceEach(std::string text, const std::string& value)
{
    // The search resumes behind the inserted value, so a value that itself contains the
    // placeholder is not expanded again and the loop ends.
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + value.size()))
        text.replace(at, 2, value);
    return text;
}

}  // namespace

void CfileOperationEditSharedPage::LoadProfile()
{
    m_nOperation = GetProfileInt(kEditProfile, "OperationType", 0) == 0 ? kChangeAdmins : kStopSharing;
}

void CfileOperationEditSharedPage::SaveProfile()
{
    SetProfileInt(kEditProfile, "OperationType", m_nOperation != kChangeAdmins ? 1 : 0);
}

void CfileOperationEditSharedPage::OnInitDialog()
{
    LoadProfile();
    CsharedFileMgr* shared = Shared();
    const int kind = GetKind();
    if (shared && m_pOwner) {
        if (!shared->IsExistIniFile(kind, m_strPath)) {
            // Without an admin file both key lists stay empty. The user may then become the first
            // administrator, but Add stays disabled because it also needs kHeld.
            m_nFlags |= kMayChange;
        } else if (shared->GetAdminInfoArray(kind, m_strPath, m_storedKeys) != 0) {
            // Unreadable or damaged: nobody may change the administrators, never "no information".
            m_storedKeys.clear();
            m_strNotice1 = "※ 管理者情報の取得に失敗しました";
            m_nFlags |= kUnreadable;
        } else {
            // Both lists start equal, which keeps the run button off for a change of
            // administrators until something is edited.
            m_editedKeys = m_storedKeys;
            const int code = shared->CheckWritePermission(kind, m_strPath);
            if (code == 0) {
                m_nFlags |= kMayChange;
                // The opened file passes to the owner dialog, which keeps it beyond this method.
                // If opening fails, kMayChange remains without kHeld: removing and becoming
                // administrator stay possible, adding does not.
                std::unique_ptr<CsharedIniFile> held(shared->OpenIniFile(kind, m_strPath, 0x20));
                if (held) {
                    m_pOwner->HoldAdminFile(std::move(held));
                    m_nFlags |= kHeld;
                }
            } else if (code == kSharedNoAdminInfo) {
                m_nFlags |= kMayChange;
            }
        }
    }
    // A missing manager, unreadable keys and a refused permission all end here. The operation is
    // forced to stop sharing, whatever the profile had loaded.
    if (!(m_nFlags & (kMayChange | kHeld))) {
        m_bChangeEnabled = false;
        m_nOperation = kStopSharing;
        m_strNotice2 = kind == 2 ? "※ この翻訳メモリに対して管理者の変更はできません" : "※ この辞書に対して管理者の変更はできません";
    }
}

bool CfileOperationEditSharedPage::canBecomeAdmin() const
{
    if (!(m_nFlags & kMayChange))
        return false;
    // With an empty list the user's own key is not examined here; BecomeAdmin reports an invalid
    // one when the button is used.
    if (m_editedKeys.empty())
        return true;
    const std::string own = CadminInfoParser::GetOwnAdminInfoStr();
    return CadminInfoParser::IsValidAdminInfo(own) &&
           std::find(m_editedKeys.begin(), m_editedKeys.end(), own) == m_editedKeys.end();
}

void CfileOperationEditSharedPage::fillList()
{
    // Rows are rebuilt in key order, so row n always belongs to key n; RemoveAdmin relies on this
    // when it uses the row as an index.
    m_rows.clear();
    for (const std::string& key : m_editedKeys)
        m_rows.emplace_back(CadminInfoParser::ExtractUserAccount(key), CadminInfoParser::ExtractNetBiosName(key));
    UpdateControls();
}

void CfileOperationEditSharedPage::UpdateControls()
{
    // Different sizes mean the rows are stale, as on the first call after the keys were loaded.
    // fillList makes the sizes equal and calls back here, so the recursion ends after one round. A
    // change that keeps the count is not noticed, so code that edits the keys must call fillList
    // itself.
    if (m_rows.size() != m_editedKeys.size()) {
        fillList();
        return;
    }
    const bool change = m_nOperation == kChangeAdmins;
    m_bListEnabled = change;
    const bool readable = !(m_nFlags & kUnreadable);
    m_bAddEnabled = change && readable && (m_nFlags & kHeld);
    m_bRemoveEnabled = change && readable && !m_editedKeys.empty() && (m_nFlags & (kMayChange | kHeld));
    m_bBecomeEnabled = change && readable && canBecomeAdmin();
}

void CfileOperationEditSharedPage::UpdateRunButton()
{
    if (!m_pOwner)
        return;
    // The comparison depends on order: with A, B stored, removing A and adding it again gives B,
    // A, which counts as a change.
    if (m_nOperation == kChangeAdmins)
        m_pOwner->EnableRun(!(m_nFlags & kUnreadable) && (m_nFlags & (kMayChange | kHeld)) && m_editedKeys != m_storedKeys);
    else
        m_pOwner->EnableRun(true);
}

void CfileOperationEditSharedPage::SelectOperation(int operation)
{
    if (operation == kChangeAdmins && !m_bChangeEnabled)
        return;
    m_nOperation = operation;
    UpdateControls();
    UpdateRunButton();
}

void CfileOperationEditSharedPage::BecomeAdmin()
{
    const std::string own = CadminInfoParser::GetOwnAdminInfoStr();
    if (!CadminInfoParser::IsValidAdminInfo(own)) {
        ShowErrorMessage(-1, kNoOwnKey);
        return;
    }
    if (std::find(m_editedKeys.begin(), m_editedKeys.end(), own) == m_editedKeys.end())
        m_editedKeys.push_back(own);
    fillList();
    UpdateRunButton();
}

void CfileOperationEditSharedPage::AddAdmin(const std::string& key)
{
    if (key.empty())
        return;
    if (std::find(m_editedKeys.begin(), m_editedKeys.end(), key) != m_editedKeys.end()) {
        Error("同じキーの管理者が存在します。管理者の追加は失敗しました。");
        return;
    }
    m_editedKeys.push_back(key);
    fillList();
    UpdateRunButton();
}

void CfileOperationEditSharedPage::RemoveAdmin(int row)
{
    if (row < 0 || row >= static_cast<int>(m_editedKeys.size()))
        return;
    m_editedKeys.erase(m_editedKeys.begin() + row);
    fillList();
    UpdateRunButton();
}

int CfileOperationEditSharedPage::Execute()
{
    // The result is reset before either branch, and the branches fill it only when they succeed.
    if (m_pOwner)
        m_pOwner->GetResult().Reset();
    return m_nOperation == kChangeAdmins ? ChangeAdmins() : StopSharing();
}

int CfileOperationEditSharedPage::ChangeAdmins()
{
    CsharedFileMgr* shared = Shared();
    if (!shared || !m_pOwner)
        return kNoManager;
    const int kind = GetKind();
    const std::string own = CadminInfoParser::GetOwnAdminInfoStr();
    if (!CadminInfoParser::IsValidAdminInfo(own)) {
        ShowErrorMessage(-1, kNoOwnKey);
        return 0;
    }
    // Leaving one's own key out gives up the right to write, so the user must confirm it. The
    // question names the kind of file twice, which is why each placeholder is replaced and not
    // just the first.
    if (std::find(m_editedKeys.begin(), m_editedKeys.end(), own) == m_editedKeys.end() &&
        !AskYesNo(replaceEach("ネットワーク上の%sの書き込み権限が失われます。\n以後、登録などの%sへの書き込みはできなくなります。\n\n"
                              "管理者の変更処理を実行しますか？",
                              CsharedFileMgr::GetInfoTitleByType(kind, 1))))
        return -1;
    // The dialog's hold on the admin file ends before the manager updates the same information,
    // and kHeld is cleared so that the flag keeps matching the file.
    m_pOwner->CloseAdminFile();
    m_nFlags &= ~kHeld;
    const int code = shared->UpdateAdminInfo(kind, m_strPath, m_editedKeys);
    if (code != 0) {
        // The error has been shown, so 0 is returned as on success; the difference lies in the
        // result, which is left unfilled.
        ShowErrorMessage(-1, code);
        return 0;
    }
    Notice(SuccessText(5));
    m_pOwner->GetResult().m_nOperation = 5;
    m_pOwner->GetResult().m_nDone = 1;
    return 0;
}

int CfileOperationEditSharedPage::StopSharing()
{
    CsharedFileMgr* shared = Shared();
    if (!shared || !m_pOwner)
        return kNoManager;
    const int kind = GetKind();
    if (!AskYesNo("共有を解除しますがよろしいですか？"))
        return -1;
    // Keys are rewritten only if this dialog held the admin file. Otherwise the sharing ends by
    // removing the registration alone.
    if (m_pOwner->IsHoldingAdminFile()) {
        m_pOwner->CloseAdminFile();
        m_nFlags &= ~kHeld;
        if (!m_storedKeys.empty()) {
            const std::string own = CadminInfoParser::GetOwnAdminInfoStr();
            if (!CadminInfoParser::IsValidAdminInfo(own)) {
                ShowErrorMessage(-1, kNoOwnKey);
                return 0;
            }
            // Starts from the stored keys, so unsaved edits in the list are dropped. With A and
            // the own key stored and B just added, only A is written back.
            std::vector<std::string> keys = m_storedKeys;
            auto mine = std::find(keys.begin(), keys.end(), own);
            if (mine != keys.end())
                keys.erase(mine);
            if (shared->UpdateAdminInfo(kind, m_strPath, keys) != 0) {
                // Returning here keeps the registration, so the file remains shared when its keys
                // could not be updated.
                ShowErrorMessage(-1, kKeysNotStored);
                return 0;
            }
        }
    }
    DsharedFileInfo info;
    // Fetched before the removal, because the message and the result still need the name and
    // download path from the registration.
    if (!shared->GetInfoFromNetPath(kind, m_strPath, info)) {
        Error("共有ファイルデータベースにデータが見つかりません。");
        return 0;
    }
    shared->RemoveInfoFromNetPath(info.m_nType, m_strPath);
    Notice(CsharedFileMgr::GetInfoTitleByType(info.m_nType, 0) + " \"" + info.m_strName + "\" の共有を解除しました。");
    DfileOperationResult& result = m_pOwner->GetResult();
    result.m_nOperation = 4;
    // All three paths name the download copy, not the network path this page was opened with.
    result.m_strSource = info.m_strDownloadPath;
    result.m_strDestination = info.m_strDownloadPath;
    result.m_strDownload = info.m_strDownloadPath;
    result.m_nDone = 1;
    return 0;
}

// The add-administrator dialog.

bool CfileOperationAddAdminDlg::OnOK(const void* owner) const
{
    if (CadminInfoParser::IsValidAdminInfo(m_strKey))
        return true;
    CmsgApi::Shared().Display(owner, CmsgType::kBox | CmsgType::kError, "管理者キーの書式が正しくありません。");
    return false;
}

const char* CfileOperationAddAdminDlg::Explanation()
{
    return "　（管理者キーについて）\n　　　ユーザーから管理者キーを発行してもらう必要が\n　　　あります。\n\n"
           "　　　管理者キーは、「ツール」メニュー→「共有」→\n　　　「管理者キーの確認...」コマンドで確認できます。";
}
