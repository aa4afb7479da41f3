/*
 * Builds the page lists of the memory and dictionary operation dialogs and runs those dialogs
 * through one replaceable runner function. Each dialog gets a file page first and a sharing page
 * second; which sharing page it is depends on whether the path is already registered as shared.
 * The two Run functions hand a dialog to the runner and copy its result out only after the runner
 * reports OK.
 */
#include "modules/fileoperation/CfileOperationDlgs.h"

#include "commonvault/CsharedFileMgr.h"
#include "modules/fileoperation/CfileOperationFilePage.h"
#include "modules/fileoperation/CfileOperationEditSharedPage.h"
#include "modules/fileoperation/CfileOperationStartSharedPage.h"
#include "modules/trm/CtrmCallbacks.h"

CtrmOperationDlg::CtrmOperationDlg(std::string path, std::string name, std::string comment, int* closed)
    : CfileOperationBaseDlg(std::move(path), std::move(name)), m_strComment(std::move(comment)), m_pClosed(closed)
{
}

void CtrmOperationDlg::CreatePages(std::vector<std::unique_ptr<CfileOperationPage>>& pages)
{
    pages.push_back(std::make_unique<CtrmOperationFilePage>(GetPath(), GetName(), m_strComment, m_pClosed));
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    // A missing manager counts as not registered, so the start page is shown. The 2 is the same
    // kind that GetKind() returns for this dialog.
    if (shared && shared->IsRegisteredFromNetPath(2, GetPath()))
        pages.push_back(std::make_unique<CtrmOperationEditSharedPage>(GetPath(), m_pClosed));
    else
        pages.push_back(std::make_unique<CtrmOperationStartSharedPage>(GetPath(), GetName(), m_strComment, m_pClosed));
}

CdictOperationDlg::CdictOperationDlg(bool ej, std::string path, std::string name)
    : CfileOperationBaseDlg(std::move(path), std::move(name)), m_bEJ(ej)
{
}

void CdictOperationDlg::CreatePages(std::vector<std::unique_ptr<CfileOperationPage>>& pages)
{
    pages.push_back(std::make_unique<CdictOperationFilePage>(GetPath(), GetName()));
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (shared && shared->IsRegisteredFromNetPath(GetKind(), GetPath()))
        pages.push_back(std::make_unique<CfileOperationEditSharedPage>(GetPath(), GetName()));
    else
        pages.push_back(std::make_unique<CfileOperationStartSharedPage>(GetPath(), GetName()));
}

DfileOperationRunner& DfileOperationRunner::Get()
{
    // Built on the first call and shared by all callers. Its run member starts empty, so both Run
    // functions answer cancel until one is assigned.
    static DfileOperationRunner runner;
    return runner;
}

int RunTrmOperationDlg(const char* path, const char* name, const char* comment, int* closed)
{
    constexpr int kOk = 1;
    constexpr int kCancel = 2;
    CtrmCallbacks::CreateLastOperation();
    DtrmOperationResult* last = CtrmCallbacks::GetLastOperation();
    // The record is cleared before the first early return, so a cancelled run cannot leave the
    // outcome of the previous one behind.
    if (last)
        *last = DtrmOperationResult();
    const auto& run = DfileOperationRunner::Get().run;
    // Calling an empty std::function throws, hence the test before use.
    if (!path || !run)
        return kCancel;
    // A std::string must not be built from a null pointer, so a null name or comment becomes an
    // empty text.
    CtrmOperationDlg dialog(path, name ? name : "", comment ? comment : "", closed);
    if (!run(dialog))
        return kCancel;
    if (last) {
        const DfileOperationResult& result = dialog.GetResult();
        last->operation = result.m_nOperation;
        last->moved = result.m_nMoved;
        last->source = result.m_strSource;
        last->destination = result.m_strDestination;
        last->downloadPath = result.m_strDownload;
        last->name = result.m_strName;
        last->comment = result.m_strComment;
        last->done = result.m_nDone;
    }
    return kOk;
}

bool RunDictOperationDlg(bool ej, const std::string& path, const std::string& name, DfileDictOperationResult& result)
{
    const auto& run = DfileOperationRunner::Get().run;
    if (!run)
        return false;
    CdictOperationDlg dialog(ej, path, name);
    if (!run(dialog))
        return false;
    // Reached only after OK; on either false return the caller's result keeps the values it came
    // with.
    result.m_bDone = dialog.GetResult().m_nDone != 0;
    result.m_nOperation = dialog.GetResult().m_nOperation;
    result.m_strDestPath = dialog.GetResult().m_strDestination;
    result.m_strName = dialog.GetResult().m_strName;
    return true;
}
