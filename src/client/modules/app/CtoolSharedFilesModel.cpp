/*
 * Turns the manager's records into the rows and columns of a tab and carries out the download the
 * user chose. Load and Store move the tab, target, rectangle and widths between the model and the
 * settings, and do nothing without settings. FillList has to run after a tab change to rebuild the
 * rows, and Download runs it again when its copying pass ends. The selection is held as one flag
 * per row position, so it is only meaningful for the tab it was made on.
 */
#include "modules/app/CtoolSharedFilesModel.h"

#include "modules/data/CdataAppParam.h"

namespace {

// The order is that of m_widths: name, kind, state, modified, location. FillList picks the widths
// by these fixed indexes even when the kind column is left out.
constexpr const char* kWidthKeys[5] = {"LCW_Desc", "LCW_InfoType", "LCW_Status", "LCW_Modified", "LCW_Path"};
constexpr int kWidthDefaults[5] = {90, 60, 40, 40, 230};
constexpr const char* kRectKeys[4] = {"rcTop", "rcLeft", "rcBottom", "rcRight"};

}  // namespace

CtoolSharedFilesModel::CtoolSharedFilesModel(CsharedFileMgr& manager, CdataAppParam* settings)
    : m_manager(manager), m_pSettings(settings)
{
    m_isNetworkPath = &CsharedFileMgr::IsUNCPath;
}

std::vector<std::string> CtoolSharedFilesModel::Tabs() const
{
    std::vector<std::string> tabs{"すべて"};
    // Tab 0 is the full list, so kind k sits on tab k + 1; FillList and filesOfTab subtract the 1
    // again.
    for (int kind = 0; kind <= 2; ++kind)
        tabs.push_back(CsharedFileMgr::GetInfoTitleByType(kind, 0));
    return tabs;
}

std::vector<std::string> CtoolSharedFilesModel::Targets()
{
    return {"リストのファイルすべて", "更新されたファイルのみ", "選択されたファイルのみ"};
}

void CtoolSharedFilesModel::Load()
{
    if (!m_pSettings)
        return;
    int value = 0;
    m_pSettings->GetDialogInt(kSection, "ListViewType", value, 0);
    // A stored number outside the four tabs falls back to the full list: 4 or -1 gives 0.
    m_nTab = value >= 0 && value <= 3 ? value : 0;
    m_pSettings->GetDialogInt(kSection, "DLType", value, 0);
    m_nTarget = value >= kAll && value <= kSelected ? value : kAll;
    for (int i = 0; i < 4; ++i)
        m_pSettings->GetDialogInt(kSection, kRectKeys[i], m_rect[i], 0);
    for (int i = 0; i < 5; ++i) {
        m_pSettings->GetDialogInt(kSection, kWidthKeys[i], value, kWidthDefaults[i]);
        // A column dragged shut would stay invisible for good.
        m_widths[i] = value > 0 ? value : kWidthDefaults[i];
    }
}

void CtoolSharedFilesModel::Store() const
{
    if (!m_pSettings)
        return;
    m_pSettings->SetDialogInt(kSection, "ListViewType", m_nTab);
    m_pSettings->SetDialogInt(kSection, "DLType", m_nTarget);
    for (int i = 0; i < 4; ++i)
        m_pSettings->SetDialogInt(kSection, kRectKeys[i], m_rect[i]);
    for (int i = 0; i < 5; ++i)
        m_pSettings->SetDialogInt(kSection, kWidthKeys[i], m_widths[i]);
}

void CtoolSharedFilesModel::SetTab(int tab)
{
    m_nTab = tab >= 0 && tab <= 3 ? tab : 0;
    // The flags belong to row positions of the former tab and would mark other files here.
    m_selected.clear();
}

void CtoolSharedFilesModel::SetTarget(int target) { m_nTarget = target >= kAll && target <= kSelected ? target : kAll; }

int CtoolSharedFilesModel::stateImage(const DsharedFileInfo& info) const
{
    // Existence comes first, so the permission is asked only for a file that is there.
    if (!m_manager.IsExist(info.m_nType, info.m_strNetPath))
        return kImageMissing;
    const int code = m_manager.CheckWritePermission(info.m_nType, info.m_strNetPath);
    if (code == kSharedNoAdminInfo)
        return kImageNoAdmin;
    return code == kSharedOk ? kImageWritable : kImageReadOnly;
}

void CtoolSharedFilesModel::FillList()
{
    m_columns.clear();
    m_rows.clear();
    const bool all = m_nTab == 0;
    m_columns.push_back({"名称", m_widths[0]});
    // Only the full list has this column, which moves the state column from index 1 to 2;
    // ImageColumn must agree with it.
    if (all)
        m_columns.push_back({"種類", m_widths[1]});
    m_columns.push_back({"状態", m_widths[2]});
    m_columns.push_back({"更新", m_widths[3], true});
    m_columns.push_back({"場所", m_widths[4]});
    const char* unchanged = all ? "--" : "---";
    for (int kind = 0; kind <= 2; ++kind) {
        if (!all && kind != m_nTab - 1)
            continue;
        const std::string title = CsharedFileMgr::GetInfoTitleByType(kind, 0);
        for (const DsharedFileInfo& info : m_manager.ExtractInfoByType(kind)) {
            Drow row;
            row.info = info;
            row.image = stateImage(info);
            const bool changed = m_isNetworkPath(info.m_strNetPath) &&
                                 m_manager.CheckModifiedWithNetPath(kind, info.m_strNetPath);
            row.texts.push_back(info.m_strName);
            if (all)
                row.texts.push_back(title);
            // An empty text holds the place of the state column, which shows an image, and keeps
            // the later texts under their own columns.
            row.texts.push_back({});
            row.texts.push_back(changed ? "○" : unchanged);
            row.texts.push_back(info.m_strNetPath);
            m_rows.push_back(std::move(row));
        }
    }
    // Flags survive a refill with the same number of rows, such as the one after a download. Any
    // other count clears them: 3 flags against 4 rows become 4 unset ones.
    if (m_selected.size() != m_rows.size())
        m_selected.assign(m_rows.size(), false);
}

std::vector<DsharedFileInfo> CtoolSharedFilesModel::filesOfTab() const
{
    return m_nTab == 0 ? m_manager.GetAllInfo() : m_manager.ExtractInfoByType(m_nTab - 1);
}

std::vector<DsharedFileInfo> CtoolSharedFilesModel::GetDownloadSelection() const
{
    std::vector<DsharedFileInfo> out;
    const std::vector<DsharedFileInfo> files = filesOfTab();
    for (size_t i = 0; i < files.size(); ++i) {
        const DsharedFileInfo& info = files[i];
        if (m_nTarget == kChanged && !m_manager.CheckModifiedWithNetPath(info.m_nType, info.m_strNetPath))
            continue;
        // A position beyond the flags counts as not selected, so an empty selection yields no
        // files.
        if (m_nTarget == kSelected && (i >= m_selected.size() || !m_selected[i]))
            continue;
        out.push_back(info);
    }
    return out;
}

int CtoolSharedFilesModel::Download(const Links& links)
{
    // Taken once, before any copying, so both loops below work on the same list even if a file's
    // modified state changes on the way.
    const std::vector<DsharedFileInfo> files = GetDownloadSelection();
    // Everything that holds a chosen file open lets go of it first; a file another client keeps
    // open ends the whole download before anything was copied.
    for (const DsharedFileInfo& info : files) {
        const bool dict = info.m_nType == 0 || info.m_nType == 1;
        // Without the memory link there is nothing of the program's own to close, so memories are
        // passed over in this loop.
        if (!dict && !links.closeUserMemories)
            continue;
        // The flag is a member, so the program's own dictionaries are closed once in the life of
        // this model, while the broadcast below is repeated for each file.
        if (dict && !m_bDictsClosed) {
            if (links.closeUserDicts)
                links.closeUserDicts();
            m_bDictsClosed = true;
        } else if (!dict && !m_bMemoriesClosed) {
            links.closeUserMemories();
            m_bMemoriesClosed = true;
        }
        if (dict)
            m_manager.BroadcastCloseAllUserDict();
        else
            m_manager.BroadcastCloseAllUserTMDB();
        if (!m_manager.WaitForAccess(info.m_nType, info.m_strDownloadPath, 1, links.waitMs)) {
            m_manager.ShowErrorMessageForAnotherClientUsing(info.m_nType, info.m_strName, {});
            return kSharedLocked;
        }
    }
    int last = kSharedOk;
    std::string failedPath;
    for (const DsharedFileInfo& info : files) {
        // Files outside a network folder are skipped without touching the result; if all are, the
        // download answers kSharedOk.
        if (!m_isNetworkPath(info.m_strNetPath))
            continue;
        // The wait is repeated just before the copy, as a file may have been opened since the
        // first loop. A copy that does not exist yet needs no wait.
        if (m_manager.IsExist(info.m_nType, info.m_strDownloadPath) &&
            !m_manager.WaitForAccess(info.m_nType, info.m_strDownloadPath, 1, links.waitMs)) {
            m_manager.ShowErrorMessageForAnotherClientUsing(info.m_nType, info.m_strName, {});
            continue;
        }
        last = m_manager.DownSyncWithNetPath(info.m_nType, info.m_strNetPath);
        if (last != kSharedOk) {
            failedPath = info.m_strNetPath;
            // The first failed copy ends the loop, so failedPath names the file that belongs to
            // the result. Files copied before it stay copied.
            break;
        }
    }
    if (links.refreshNames)
        links.refreshNames(m_nTab);
    // Shows the share states and modified marks as they are after the copying, also when it
    // failed.
    FillList();
    if (links.report) {
        // kSharedError is told as an interruption, without the error flag. Other failures add the
        // manager's text and the path.
        if (last == kSharedOk)
            links.report("共有ファイルの読み込みが完了しました。", false);
        else if (last == kSharedError)
            links.report("共有ファイルの読み込みを中断しました。", false);
        else
            links.report("共有ファイルの読み込み中にエラーが発生しました。\n" + m_manager.GetErrorMessage(last, -1) + failedPath, true);
    }
    return last;
}
