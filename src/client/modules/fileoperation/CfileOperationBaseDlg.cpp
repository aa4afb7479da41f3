/*
 * Runs a tabbed file-operation dialog without its window. Initialize creates the pages, ties them
 * to the dialog and opens them; Run executes the selected page and, on success, has the pages save
 * their choices. The dialog owns the pages and the held administrator file, while pages reach
 * messages, settings and the folder chooser through their owner pointer.
 */
#include "modules/fileoperation/CfileOperationBaseDlg.h"

#include "commonvault/CsharedFileMgr.h"
#include "modules/data/CdataAppParam.h"
#include "notifex/CmsgApi.h"

CfileOperationBaseDlg::CfileOperationBaseDlg(std::string path, std::string name)
    : m_strPath(std::move(path)), m_strName(std::move(name))
{
}

CfileOperationBaseDlg::~CfileOperationBaseDlg()
{
    // The pages go first: they may still look at the dialog. A held file is closed, not removed.
    m_pages.clear();
    m_pAdminFile.reset();
}

void CfileOperationBaseDlg::Initialize()
{
    m_pages.clear();
    CreatePages(m_pages);
    // The steps run in separate loops so that each page has its owner before the first one opens,
    // and captions are updated only after the last has opened.
    for (auto& page : m_pages)
        page->CreatePage(*this);
    for (auto& page : m_pages)
        page->OnInitDialog();
    for (auto& page : m_pages)
        page->UpdateCaption();
    // Selecting comes last because it asks the page to update the run button, which may depend on
    // its opened state.
    SelectPage(m_nSelected);
}

std::string CfileOperationBaseDlg::GetLocation() const
{
    // Only the first extension of the kind is used; a kind without extensions passes an empty one.
    std::vector<std::string> exts = CsharedFileMgr::GetExtArrayByType(GetKind());
    return CsharedFileMgr::AppendExtToPath(m_strPath, exts.empty() ? std::string() : exts.front());
}

std::string CfileOperationBaseDlg::GetCaption() const
{
    return GetCaptionText() + " - " + m_strName + " ( " + CsharedFileMgr::GetLastPathElement(GetLocation()) + " )";
}

void CfileOperationBaseDlg::SelectPage(int index)
{
    // An index out of range leaves the current selection and the run button as they are.
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        return;
    m_nSelected = index;
    m_pages[index]->UpdateRunButton();
}

CfileOperationPage* CfileOperationBaseDlg::GetSelected() const
{
    // Checking the upper bound is enough: m_nSelected starts at 0 and SelectPage stores only valid
    // indexes. Before Initialize there are no pages, so the result is null.
    return m_nSelected < static_cast<int>(m_pages.size()) ? m_pages[m_nSelected].get() : nullptr;
}

bool CfileOperationBaseDlg::Run()
{
    CfileOperationPage* page = GetSelected();
    // The tests run in this order, so Execute is called only with the button enabled and a page
    // selected. A nonzero result keeps the dialog open and saves no choices.
    if (!m_bRunEnabled || !page || page->Execute() != 0)
        return false;
    for (auto& each : m_pages)
        each->SaveProfile();
    return true;
}

void CfileOperationBaseDlg::Close()
{
    for (auto& page : m_pages)
        page->SaveProfile();
}

void CfileOperationBaseDlg::HoldAdminFile(std::unique_ptr<CsharedIniFile> file)
{
    // A file held earlier is destroyed when the new one takes its place.
    m_pAdminFile = std::move(file);
}

void CfileOperationBaseDlg::CloseAdminFile()
{
    m_pAdminFile.reset();
}

void CfileOperationBaseDlg::DropAdminFile()
{
    if (!m_pAdminFile)
        return;
    // Ownership is taken out first, so the dialog no longer counts as holding the file while it is
    // removed or the error is shown. The local pointer frees the object on return, even if the
    // removal failed.
    std::unique_ptr<CsharedIniFile> file = std::move(m_pAdminFile);
    if (file->CloseAndRemove() != 0)
        CmsgApi::Shared().Display(m_pOwnerWindow, CmsgType::kBox | CmsgType::kError,
                                  "管理者情報ファイルの削除に失敗しました。");
}

// Pages.

CsharedFileMgr* CfileOperationPage::Shared()
{
    return CsharedFileMgr::GetInstance();
}

void CfileOperationPage::Notice(const std::string& text) const
{
    CmsgApi::Shared().Display(m_pOwner ? m_pOwner->m_pOwnerWindow : nullptr, CmsgType::kBox | CmsgType::kNotice, text);
}

void CfileOperationPage::Error(const std::string& text) const
{
    CmsgApi::Shared().Display(m_pOwner ? m_pOwner->m_pOwnerWindow : nullptr, CmsgType::kBox | CmsgType::kError, text);
}

bool CfileOperationPage::AskYesNo(const std::string& text) const
{
    // Any answer other than Yes counts as no.
    return CmsgApi::Shared().Display(m_pOwner ? m_pOwner->m_pOwnerWindow : nullptr,
                                     CmsgType::kQuestion | CmsgType::kYesNo, text) == CmsgResult::kYes;
}

std::string CfileOperationPage::SuccessText(int operation)
{
    // The manager words failures; a success it leaves empty is worded here.
    std::string text = Shared() ? Shared()->GetErrorMessage(0, operation) : std::string();
    if (!text.empty())
        return text;
    // Operation 4, stop sharing, has no wording of its own here and gets the general text.
    switch (operation) {
    case 0: return "コピーが完了しました。";
    case 1: return "移動が完了しました。";
    case 2: return "削除が完了しました。";
    case 3: return "共有を開始しました。";
    case 5: return "管理者を変更しました。";
    default: return "処理が完了しました。";
    }
}

void CfileOperationPage::ShowSuccessMessage(int operation)
{
    Notice(SuccessText(operation));
}

void CfileOperationPage::ShowErrorMessage(int operation, int code)
{
    // Without a shared-file manager there is no wording for the code, and no message appears.
    if (CsharedFileMgr* shared = Shared())
        Error(shared->GetErrorMessage(code, operation));
}

bool CfileOperationPage::BrowseFolder(std::string& folder, const std::string& title, EfileBrowseRoot root, bool restrict)
{
    if (!m_pOwner || !m_pOwner->m_browse)
        return false;
    // The chooser works on a copy, so the caller's folder keeps its value when the choice is
    // cancelled or comes back empty.
    std::string chosen = folder;
    if (!m_pOwner->m_browse(chosen, title, root, restrict) || chosen.empty())
        return false;
    folder = chosen;
    return true;
}

int CfileOperationPage::GetProfileInt(const char* dialog, const char* key, int defaultValue) const
{
    // The value starts as the default, which is what a page without an owner or settings gets.
    int value = defaultValue;
    if (CdataAppParam* settings = m_pOwner ? m_pOwner->GetSettings() : nullptr)
        settings->GetDialogInt(dialog, key, value, defaultValue);
    return value;
}

std::string CfileOperationPage::GetProfileString(const char* dialog, const char* key) const
{
    std::string value;
    if (CdataAppParam* settings = m_pOwner ? m_pOwner->GetSettings() : nullptr)
        settings->GetDialogString(dialog, key, value, {});
    return value;
}

void CfileOperationPage::SetProfileInt(const char* dialog, const char* key, int value) const
{
    // Without an owner or settings the value is dropped silently, so pages can save their choices
    // without checking first.
    if (CdataAppParam* settings = m_pOwner ? m_pOwner->GetSettings() : nullptr)
        settings->SetDialogInt(dialog, key, value);
}

void CfileOperationPage::SetProfileString(const char* dialog, const char* key, const std::string& value) const
{
    if (CdataAppParam* settings = m_pOwner ? m_pOwner->GetSettings() : nullptr)
        settings->SetDialogString(dialog, key, value);
}
