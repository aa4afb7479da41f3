/*
 * Runs the dictionary options page on a working copy, m_work: its rows hold the entries, and two
 * lists of row indices, m_useOrder and m_availOrder, say which list shows an entry and where. The
 * list commands find the selected entry through these indices, change the working copy, refill the
 * lists and refresh the buttons from the entry's state. StorePageData copies the result to the
 * model's data and reads the learning settings from the controls. Creating, registering and
 * renaming go through requests to the sheet, and a shared dictionary is used through a local copy
 * that the shared-dictionary manager maps to its network path.
 */
#include "modules/opt/CoptDictPage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <strings.h>

#include "modules/fileoperation/CfileOperationDlgs.h"
#include "modules/opt/CoptPageHooks.h"
#include "modules/opt/CoptSharedDicts.h"
#include "modules/opt/CoptUtil.h"
#include "notifex/CmsgApi.h"

namespace {

constexpr unsigned kExclamation = CmsgType::kBox | CmsgType::kError;
constexpr int kSourceLine = 0;  // error-log entries of this page name the page, not a line

bool endsWithNoCase(const std::string& text, const std::string& end)
{
    // The size test has to come first, since the pointer would otherwise start before the text.
    return text.size() >= end.size() && strcasecmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

std::string trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // Once one character that is not blank has been found, find_last_not_of finds one as well, so
    // the length cannot underflow.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Kind 2 is the write dictionary and kind 3 a read dictionary. Kind 1 is no user dictionary: it
// can be neither removed from use nor marked as a glossary.
bool isUserDict(const CoptDictParam& entry) { return entry.m_nKind == 2 || entry.m_nKind == 3; }

}  // namespace

void CoptDictPage::Wire(CoptDataMgr& model)
{
    CoptPageBase::Wire(model);
    m_pModel = &model;
}

void CoptDictPage::MergePageData()
{
    if (m_pData && m_pModel)
        m_pData->MergeFrom(m_work, m_pModel->GetUserDictPath());
}

IoptSharedDicts& CoptDictPage::shared() const
{
    // A manager set in m_pShared takes precedence over the common one, so shared-dictionary calls
    // of this page have to come through here to reach the same manager.
    return m_pShared ? *m_pShared : CoptSharedDicts::Get();
}

bool CoptDictPage::IsSharing() const { return CoptPageHooks::IsSharingActive(); }

const std::string& CoptDictPage::userFolder() const
{
    // The method returns a reference, so the empty fallback has to outlive the call.
    static const std::string none;
    return m_pInfo ? m_pInfo->m_strUserFolder : none;
}

// Direction 1 takes .jdc and .jld; every other value, also the 2 for no document window, falls
// back to .udc and .ldc.
std::string CoptDictPage::UserExt() const { return direction() == 1 ? ".jdc" : ".udc"; }
std::string CoptDictPage::LearnExt() const { return direction() == 1 ? ".jld" : ".ldc"; }

void CoptDictPage::ResetPageData()
{
    if (!m_pDefault)
        return;
    const std::string writeDict = m_pModel ? m_pModel->GetUserDictPath() : std::string();
    // The order matters: the defaults first merge the working copy, and only then does the working
    // copy take them over. Swapped, m_work would already be overwritten when MergeFrom reads it.
    // Both calls get the same write-dictionary path, which is empty when no model is wired.
    m_pDefault->MergeFrom(m_work, writeDict);
    m_work.CopyWithWriteRule(*m_pDefault, writeDict);
    m_bModified = true;
    // Until OnInitDialog has finished, the controls are left alone; it shows the reset data itself
    // when it runs.
    if (!m_bCreated)
        return;
    ShowPageData();
    select(true, 0);
    select(false, 0);
    UpdateUsedDictButtons();
    UpdateAvailDictButtons();
}

void CoptDictPage::ShowPageData()
{
    if (!m_pItems)
        return;
    fillList(true);
    fillList(false);
    CoptUtil::SetItemCheck(m_pItems, IDC_USE_LEARN, m_work.m_bUseLearn);
    CoptUtil::SetRadio(m_pItems, IDC_LEARN, 2, m_work.m_nLearnMode == 1 ? 1 : 0);
    CoptUtil::SetItemText(m_pItems, IDC_LEARN_PATH, m_work.m_strLearnPath);
    EnableLearnDictControls(m_work.m_bUseLearn);
}

// The learning settings live in the controls while the page is open, so they are read over the
// copy of m_work, and m_work itself keeps its earlier values. Without controls the plain copy is
// what gets stored.
void CoptDictPage::StorePageData()
{
    if (!m_pData)
        return;
    *m_pData = m_work;
    if (!m_pItems)
        return;
    m_pData->m_bUseLearn = CoptUtil::IsItemChecked(m_pItems, IDC_USE_LEARN);
    m_pData->m_nLearnMode = CoptUtil::GetCheckedRadio(m_pItems, IDC_LEARN, 2);
    // With learning switched off, the path from m_work is stored and the text in the edit is
    // ignored.
    if (m_pData->m_bUseLearn) {
        std::string path;
        CoptUtil::GetItemText(m_pItems, IDC_LEARN_PATH, path);
        m_pData->m_strLearnPath = path;
    }
}

void CoptDictPage::OnInitDialog()
{
    const bool sharing = IsSharing();
    CoptUtil::ShowItem(m_pItems, IDC_OP_AVAIL, sharing);
    CoptUtil::ShowItem(m_pItems, IDC_OP_USED, sharing);
    ShowPageData();
    // Selecting needs the filled lists, because select clamps to the number of rows: an
    // m_nDictSelect of 5 in a list of three ends at row 2. m_bCreated is set last, and from then
    // on ResetPageData refreshes the controls as well.
    select(false, 0);
    select(true, m_nDictSelect);
    CoptUtil::FocusItem(m_pItems, IDC_AVAIL_LIST);
    UpdateUsedDictButtons();
    UpdateAvailDictButtons();
    m_bCreated = true;
}

void CoptDictPage::EnableLearnDictControls(bool enable)
{
    for (int id : {IDC_LEARN, IDC_NO_LEARN, IDC_LEARN_LABEL, IDC_LEARN_PATH, IDC_BROWSE})
        CoptUtil::EnableItem(m_pItems, id, enable);
}

// Goes from a list row through the order list to the entry. A row of -1, a row past the end and an
// index past m_rows all give null, so a caller that has tested the pointer may use the row number
// as it stands.
CoptDictParam* CoptDictPage::entryAt(bool used, int row)
{
    const std::vector<uint32_t>& list = order(used);
    if (row < 0 || row >= static_cast<int>(list.size()) || list[row] >= m_work.m_rows.size())
        return nullptr;
    return m_work.m_rows[list[row]].get();
}

int CoptDictPage::selection(bool used) const
{
    IoptItem* item = m_pItems ? m_pItems->FindItem(listId(used)) : nullptr;
    return item ? item->GetSelection() : -1;
}

// row receives the list's raw selection even when null is returned, so it may be used as an index
// only after the pointer has been tested.
CoptDictParam* CoptDictPage::selected(bool used, int* row)
{
    const int at = selection(used);
    if (row)
        *row = at;
    return entryAt(used, at);
}

void CoptDictPage::select(bool used, int row)
{
    IoptItem* item = m_pItems ? m_pItems->FindItem(listId(used)) : nullptr;
    if (!item)
        return;
    const int count = static_cast<int>(order(used).size());
    // std::clamp needs a range that is not empty, so the empty list is handled apart and gets -1,
    // no selection. The clamp lets callers pass the old row after a removal: the selection lands
    // on the entry that moved up, or on the last one.
    if (count == 0)
        row = -1;
    else
        row = std::clamp(row, 0, count - 1);
    item->SetSelection(row);
}

// Asks in steps: no sharing or no network path gives kShareNone, a network file that is not there
// gives kShareMissing, and only then is the write permission checked. Code 0 gives kShareWritable,
// -7961 gives kShareOwner and every other code kShareDenied.
int CoptDictPage::shareImage(const CoptDictParam& entry)
{
    if (!IsSharing())
        return kShareNone;
    const int kind = direction() == 1 ? 1 : 0;
    const std::string net = shared().NetPathOf(kind, entry.m_strPath);
    if (net.empty())
        return kShareNone;
    std::error_code error;
    if (!std::filesystem::exists(net + UserExt(), error))
        return kShareMissing;
    std::string text;
    const int code = shared().CheckWritePermission(kind, entry.m_strPath, text);
    return code == -7961 ? kShareOwner : code == 0 ? kShareWritable : kShareDenied;
}

std::string CoptDictPage::rowText(bool used, const CoptDictParam& entry, int& image)
{
    // The columns are separated by tabs: name, kind, the share column only while sharing is
    // active, and the glossary column only in the used list. A shared entry leaves its share
    // column blank because image carries the state; an entry without a network path shows "--".
    std::string text = entry.m_strName + "\t" + entry.GetKindName();
    image = kShareNone;
    if (IsSharing()) {
        image = shareImage(entry);
        text += image == kShareNone ? "\t--" : "\t";
    }
    if (used)
        text += entry.m_bYougo ? "\t○" : "\t--";
    return text;
}

// Rebuilds a list from its order list and stores the order again without the dropped rows. List
// row n, image n and order index n therefore stand for the same entry, and every step from a
// selected row to its entry depends on that.
void CoptDictPage::fillList(bool used)
{
    IoptItem* item = m_pItems ? m_pItems->FindItem(listId(used)) : nullptr;
    std::vector<int>& images = used ? m_usedImages : m_availImages;
    images.clear();
    if (!item)
        return;
    // Read before SetStrings replaces the rows, then put back through select, which fits it to the
    // new length.
    const int keep = item->GetSelection();
    std::vector<std::string> rows;
    std::vector<uint32_t> kept;
    for (uint32_t index : order(used)) {
        // A row that lost its entry would stand for nothing: the order drops it.
        if (index >= m_work.m_rows.size() || !m_work.m_rows[index])
            continue;
        int image = kShareNone;
        rows.push_back(rowText(used, *m_work.m_rows[index], image));
        images.push_back(image);
        kept.push_back(index);
    }
    order(used) = kept;
    item->SetStrings(rows);
    if (keep >= 0)
        select(used, keep);
    if (m_listSink)
        m_listSink(listId(used));
}

bool CoptDictPage::isFileReadOnly(const CoptDictParam& entry) const
{
    // A file without any write bit is read-only even for a user the system would let write it.
    const std::string file = entry.m_strPath + UserExt();
    struct stat info {};
    // A file that cannot be examined counts as not read-only; canRename still has the share state
    // to refuse it.
    if (stat(file.c_str(), &info) != 0)
        return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(file.c_str(), W_OK) != 0;
}

bool CoptDictPage::canRename(const CoptDictParam& entry)
{
    if (!isUserDict(entry) || isFileReadOnly(entry))
        return false;
    const int image = shareImage(entry);
    return image != kShareDenied && image != kShareMissing;
}

void CoptDictPage::UpdateAvailDictButtons()
{
    CoptUtil::EnableItem(m_pItems, IDC_NEW, true);
    CoptUtil::EnableItem(m_pItems, IDC_FILE, true);
    CoptDictParam* entry = selected(false);
    // The limit is the one OnAddDict tests again before it moves anything. Colour and properties
    // need only a selection, while renaming and the file operations also need a user dictionary.
    CoptUtil::EnableItem(m_pItems, IDC_ADD, entry && m_work.m_useOrder.size() < kMaxInUse);
    for (int id : {IDC_COLOR_AVAIL_LABEL, IDC_COLOR_AVAIL, IDC_PROP_AVAIL})
        CoptUtil::EnableItem(m_pItems, id, entry != nullptr);
    if (entry)
        CoptUtil::SetItemText(m_pItems, IDC_COLOR_AVAIL, CoptUtil::FormatRGB(entry->m_crColor));
    CoptUtil::EnableItem(m_pItems, IDC_RENAME_AVAIL, entry && canRename(*entry));
    CoptUtil::EnableItem(m_pItems, IDC_OP_AVAIL, entry && isUserDict(*entry));
}

void CoptDictPage::UpdateUsedDictButtons()
{
    int row = -1;
    CoptDictParam* entry = selected(true, &row);
    const int last = static_cast<int>(m_work.m_useOrder.size()) - 1;
    CoptUtil::EnableItem(m_pItems, IDC_REMOVE, entry && entry->m_nKind != 1);
    for (int id : {IDC_COLOR_USED_LABEL, IDC_COLOR_USED, IDC_PROP_USED})
        CoptUtil::EnableItem(m_pItems, id, entry != nullptr);
    if (entry)
        CoptUtil::SetItemText(m_pItems, IDC_COLOR_USED, CoptUtil::FormatRGB(entry->m_crColor));
    // With three entries in use, row 0 can only go down and row 2 only up. Without a selection
    // both buttons are off.
    CoptUtil::EnableItem(m_pItems, IDC_UP, entry && row > 0);
    CoptUtil::EnableItem(m_pItems, IDC_DOWN, entry && row < last);
    const bool renamable = entry && canRename(*entry);
    CoptUtil::EnableItem(m_pItems, IDC_RENAME_USED, renamable);
    // A writable read dictionary can become the write dictionary; the write dictionary can go back.
    if (entry && entry->m_nKind == 3 && renamable) {
        CoptUtil::SetItemText(m_pItems, IDC_WRITE, "書込辞書(&W)");
        CoptUtil::EnableItem(m_pItems, IDC_WRITE, true);
    } else {
        // The caption is more than a label: OnWriteDict reads it back to decide which way to
        // switch, so the text set here and the text compared there have to stay identical.
        CoptUtil::SetItemText(m_pItems, IDC_WRITE, "読込辞書(&I)");
        CoptUtil::EnableItem(m_pItems, IDC_WRITE, entry && entry->m_nKind == 2 && !isFileReadOnly(*entry));
    }
    const bool user = entry && isUserDict(*entry);
    CoptUtil::EnableItem(m_pItems, IDC_OP_USED, user);
    CoptUtil::EnableItem(m_pItems, IDC_YOUGO, user);
    CoptUtil::SetItemText(m_pItems, IDC_YOUGO, user && entry->m_bYougo ? "用語集解除(&X)" : "用語集指定(&X)");
}

void CoptDictPage::OnAddDict()
{
    int availRow = -1;
    if (!selected(false, &availRow) || m_work.m_useOrder.size() >= kMaxInUse)
        return;
    const uint32_t index = m_work.m_availOrder[availRow];
    m_work.m_availOrder.erase(m_work.m_availOrder.begin() + availRow);
    const int usedRow = selection(true);
    // The entry goes in before the selected row, or at the top when nothing is selected: with
    // m_useOrder {4, 7}, row 1 selected and index 2 added, the order becomes {4, 2, 7}. Only the
    // index changes lists; the entry keeps its place in m_rows.
    const int at = usedRow >= 0 && usedRow <= static_cast<int>(m_work.m_useOrder.size()) ? usedRow : 0;
    m_work.m_useOrder.insert(m_work.m_useOrder.begin() + at, index);
    m_work.m_rows[index]->m_bInUse = true;
    fillList(true);
    fillList(false);
    select(true, at);
    select(false, availRow);
    CoptUtil::FocusItem(m_pItems, IDC_USED_LIST);
    UpdateUsedDictButtons();
    UpdateAvailDictButtons();
}

void CoptDictPage::OnRemoveDict()
{
    int usedRow = -1;
    CoptDictParam* entry = selected(true, &usedRow);
    if (!entry || entry->m_nKind == 1)
        return;
    const uint32_t index = m_work.m_useOrder[usedRow];
    m_work.m_useOrder.erase(m_work.m_useOrder.begin() + usedRow);
    auto& avail = m_work.m_availOrder;
    // The index goes before the first larger one, or to the end if there is none: index 3 put into
    // {1, 4} lands at row 1 and gives {1, 3, 4}. The row number has to be worked out before the
    // insertion, which invalidates the iterators.
    auto at = std::find_if(avail.begin(), avail.end(), [index](uint32_t other) { return other > index; });
    const int availRow = static_cast<int>(at - avail.begin());
    avail.insert(at, index);
    entry->m_bInUse = false;
    // Being the write dictionary or a glossary is tied to being in use, so an entry that leaves
    // the used list gives up both.
    if (entry->m_nKind == 2)
        entry->m_nKind = 3;
    entry->m_bYougo = false;
    fillList(true);
    fillList(false);
    select(false, availRow);
    select(true, usedRow);
    CoptUtil::FocusItem(m_pItems, IDC_USED_LIST);
    UpdateUsedDictButtons();
    UpdateAvailDictButtons();
}

void CoptDictPage::OnUpDict(int step)
{
    int row = -1;
    if (!selected(true, &row))
        return;
    // step is -1 for up and 1 for down. Only the two indices change places, and the selection
    // follows the entry, so pressing the button again moves the same dictionary further.
    const int other = row + step;
    if (other < 0 || other >= static_cast<int>(m_work.m_useOrder.size()))
        return;
    std::swap(m_work.m_useOrder[row], m_work.m_useOrder[other]);
    fillList(true);
    select(true, other);
    CoptUtil::FocusItem(m_pItems, IDC_USED_LIST);
    UpdateUsedDictButtons();
}

void CoptDictPage::OnWriteDict()
{
    CoptDictParam* entry = selected(true);
    if (!entry)
        return;
    std::string caption;
    CoptUtil::GetItemText(m_pItems, IDC_WRITE, caption);
    if (caption == "書込辞書(&W)") {
        if (entry->m_nKind != 3)
            return;
        // The write dictionaries in use are set back to read before the selected one is promoted,
        // which leaves just one entry of kind 2 in the used list.
        for (uint32_t index : m_work.m_useOrder)
            if (index < m_work.m_rows.size() && m_work.m_rows[index] && m_work.m_rows[index]->m_nKind == 2)
                m_work.m_rows[index]->m_nKind = 3;
        entry->m_nKind = 2;
    } else if (entry->m_nKind == 2) {
        entry->m_nKind = 3;
    }
    fillList(true);
    UpdateUsedDictButtons();
    CoptUtil::FocusItem(m_pItems, IDC_USED_LIST);
}

void CoptDictPage::OnYougoDict()
{
    CoptDictParam* entry = selected(true);
    if (!entry || entry->m_nKind == 1)
        return;
    entry->m_bYougo = !entry->m_bYougo;
    fillList(true);
    UpdateUsedDictButtons();
    CoptUtil::FocusItem(m_pItems, IDC_USED_LIST);
}

int CoptDictPage::OnColorChanged(int buttonId, uint32_t colour)
{
    const bool used = buttonId == IDC_COLOR_USED;
    if (!used && buttonId != IDC_COLOR_AVAIL)
        return 0;
    // Without a selection the colour is dropped. The refresh that follows writes the button's text
    // from the entry's new colour.
    if (CoptDictParam* entry = selected(used))
        entry->m_crColor = colour;
    if (used)
        UpdateUsedDictButtons();
    else
        UpdateAvailDictButtons();
    return 0;
}

// Turns the sheet's answer into a row of m_work and returns its index, or -1 when AddEntry gives
// no row. Callers put that index into an order list themselves. An answer of kind 2 comes in as
// kind 3, so registering a dictionary does not add a second write dictionary beside the one in
// use.
int CoptDictPage::addRegistered(const CoptDictParam& answer)
{
    const int kind = answer.m_nKind == 2 ? 3 : answer.m_nKind;
    CoptDictParam* row = m_work.AddEntry(kind, answer.m_strName, answer.m_strPath, answer.m_bInUse, answer.m_crColor,
                                         answer.m_nID, answer.m_bYougo);
    if (!row)
        return -1;
    row->m_nSearchID = answer.m_nID;
    row->m_bInUse = false;
    // The index is looked up by the search ID set just above, and the last row is only the
    // fallback. This relies on the IDs being different from row to row.
    for (size_t i = 0; i < m_work.m_rows.size(); ++i)
        if (m_work.m_rows[i] && m_work.m_rows[i]->m_nSearchID == answer.m_nID)
            return static_cast<int>(i);
    return static_cast<int>(m_work.m_rows.size()) - 1;
}

void CoptDictPage::OnNewDict()
{
    if (!m_pInfo || (direction() != 0 && direction() != 1))
        return;
    // The dialog keeps only the address of answer, so answer has to live until the dialog has run;
    // CoptDictCreate::OnOK fills it before the sheet gets the request. The dialog checks for
    // duplicates against m_work, so dictionaries added on this page but not yet stored count too.
    CoptDictParam answer;
    CoptDictCreate dialog;
    dialog.SetExtension(UserExt());
    dialog.SetDictParam(&answer);
    dialog.SetNotifyWnd(m_pSheet);
    dialog.SetDictData(&m_work);
    dialog.SetCheckDuplicate(true);
    dialog.SetFolder(m_pInfo->m_strDirFolder);
    const auto& run = CoptPageHooks::Get().runDictCreate;
    if (!run || !run(dialog))
        return;
    const int index = addRegistered(answer);
    if (index < 0)
        return;
    m_work.m_availOrder.push_back(static_cast<uint32_t>(index));
    fillList(false);
    select(false, static_cast<int>(m_work.m_availOrder.size()) - 1);
    UpdateAvailDictButtons();
}

void CoptDictPage::OnAddDictFile()
{
    if (!m_pInfo || !m_pSheet)
        return;
    const std::string ext = UserExt();
    CoptFileAsk ask;
    ask.m_strTitle = "辞書の登録";
    ask.m_strFile = m_pInfo->m_strDirFolder + "*" + ext;
    ask.m_strDefaultExt = ext.substr(1);
    ask.m_strFilter = "辞書ファイル (*" + ext + ")|*" + ext + "|すべてのファイル|*||";
    std::string chosen;
    const auto& askFile = CoptPageHooks::Get().askFile;
    if (!askFile || !askFile(ask, chosen))
        return;
    chosen = CoptUtil::ResolveIn(userFolder(), chosen);
    const bool sharing = IsSharing();
    const int kind = direction() == 1 ? 1 : 0;
    std::string net;
    // A path the manager can express as a network path is used in that form from here on. A filled
    // net marks the shared case for the rest of the method, which is why it is cleared otherwise.
    if (sharing && shared().ToNetPath(chosen, net))
        chosen = net;
    else
        net.clear();
    if (!endsWithNoCase(chosen, ext)) {
        CoptUtil::ShowMessage("辞書の登録", kNotDictText, kExclamation);
        return;
    }
    // Entries keep their path without the extension, so the duplicate test needs the shortened
    // form: "/d/law.udc" is looked up as "/d/law".
    const std::string path = chosen.substr(0, chosen.size() - ext.size());
    if (m_work.FindPath(path) >= 0 || (!net.empty() && !shared().NetPathOf(kind, path).empty())) {
        CmsgApi::Shared().Display(0x201u, kDuplicateMessage);
        return;
    }
    std::string local = path;
    if (!net.empty()) {
        const std::string netPath = path;
        // On success local names the downloaded copy, and it is this copy, not the network file,
        // that gets registered below.
        const int code = shared().Download(kind, netPath, local);
        if (code != 0) {
            CoptUtil::ShowMessage({}, kAddFailedText, CmsgType::kBox);
            shared().WriteErrorLog(kSourceLine, code, netPath);
            return;
        }
        // Until here net held the path with its extension; the manager's calls below get it
        // without.
        net = netPath;
    }
    CoptDictParam request;
    request.m_strPath = local;
    request.m_nKind = 0;
    CoptDataMgr::Request args{&request};
    if (m_pSheet->OnOptRequest(EoptRequest::OPTREQ_ADD_DICT, reinterpret_cast<intptr_t>(&args)) != 0) {
        // Only a copy downloaded above is deleted again. A local file the user chose is left where
        // it is.
        if (!net.empty())
            shared().DeleteFiles(kind, local);
        return;
    }
    const int index = addRegistered(request);
    if (index >= 0) {
        m_work.m_availOrder.push_back(static_cast<uint32_t>(index));
        fillList(false);
        select(false, static_cast<int>(m_work.m_availOrder.size()) - 1);
        UpdateAvailDictButtons();
    }
    if (!net.empty()) {
        // The manager is told of the copy only after the sheet has accepted it, so a refused
        // registration leaves no record behind.
        shared().Record(kind, net, local, request.m_strName);
        shared().UpdateModTime(kind, net);
        // The row shows its share state now that the manager knows the copy.
        fillList(false);
    }
}

// Decides whether a dictionary may be changed now. Entries that are not user dictionaries pass at
// once; the others first wait for access, even when sharing is off, and a wait that fails refuses
// without a message from this page. Only an entry with a network path goes on to the permission
// code and then to CanWrite, and both have to agree.
bool CoptDictPage::checkSharedWritable(const CoptDictParam& entry)
{
    if (!isUserDict(entry))
        return true;
    const int kind = direction() == 1 ? 1 : 0;
    if (!shared().WaitForDictAccess(kind, entry.m_strPath, entry.m_strName, 6000))
        return false;
    if (!IsSharing())
        return true;
    const std::string net = shared().NetPathOf(kind, entry.m_strPath);
    if (net.empty())
        return true;
    std::string text;
    const int code = shared().CheckWritePermission(kind, entry.m_strPath, text);
    // Codes 0 and -7961 go on to the next test; any other is shown with the manager's own text and
    // logged under the network path.
    if (code != 0 && code != -7961) {
        CoptUtil::ShowMessage({}, text, CmsgType::kBox);
        shared().WriteErrorLog(kSourceLine, code, net);
        return false;
    }
    if (shared().CanWrite(kind, net))
        return true;
    CoptUtil::ShowMessage({}, kSharedWriteText, kExclamation);
    return false;
}

void CoptDictPage::OnRenameDict(bool used)
{
    CoptDictParam* entry = selected(used);
    if (!entry || !isUserDict(*entry) || !checkSharedWritable(*entry))
        return;
    CoptDictRenameAsk ask;
    ask.m_strName = entry->m_strName;
    ask.m_pEntry = entry;
    ask.m_pData = &m_work;
    IoptSheet* sheet = m_pSheet;
    // The callback holds the sheet pointer itself and does not need the page. Without a sheet it
    // returns 0, the value that stands for success in the sheet's other answers. The request works
    // on a copy, so the name passed in stays unchanged.
    ask.m_notify = [sheet](CoptDictParam* row, const std::string& name) {
        if (!sheet)
            return 0;
        std::string copy = name;
        CoptDataMgr::Request request{row, &copy};
        return sheet->OnOptRequest(EoptRequest::OPTREQ_RENAME_DICT, reinterpret_cast<intptr_t>(&request));
    };
    std::string name;
    const auto& rename = CoptPageHooks::Get().renameDict;
    if (!rename || !rename(ask, name) || name.empty())
        return;
    // Only the row takes the new name here; telling the sheet is left to m_notify. An empty name
    // has already been treated like a cancelled dialog.
    entry->m_strName = name;
    fillList(used);
}

CoptDictPropData CoptDictPage::MakePropData(const CoptDictParam& entry)
{
    CoptDictPropData data;
    data.m_crColor = entry.m_crColor;
    data.m_strName = entry.m_strName;
    data.m_strKind = entry.GetKindName();
    data.m_strColorCode = CoptDictPropData::ColorCode(entry.m_crColor);
    data.m_strUseState = entry.m_bInUse ? "使用中" : "未使用";
    data.m_nDirection = direction();
    std::string path = entry.m_strPath;
    // A shared dictionary is described by its network file: folder, size and dates come from there
    // instead of from the local copy.
    if (IsSharing()) {
        const std::string net = shared().NetPathOf(direction() == 1 ? 1 : 0, path);
        if (!net.empty())
            path = net;
    }
    if (!path.empty() && entry.m_nKind != 1) {
        const std::string file = path + UserExt();
        CoptUtil::SplitPath(file, data.m_strFolder, data.m_strFileName);
        std::error_code error;
        // Without a regular file, size and dates stay empty, while folder and file name are still
        // filled in.
        if (std::filesystem::is_regular_file(file, error)) {
            data.m_strSize = std::to_string(std::filesystem::file_size(file, error)) + " バイト";
            std::int64_t born = 0;
            if (CoptDictPropData::BirthTime(file, born))
                data.m_strCreated = CoptUtil::FormatDateTime(static_cast<std::time_t>(born));
            struct stat info {};
            if (stat(file.c_str(), &info) == 0)
                data.m_strModified = CoptUtil::FormatDateTime(info.st_mtime);
        }
    }
    if (isUserDict(entry)) {
        data.m_bUserDict = true;
        data.m_labels = {"見出し語数", "訳語数"};
        // The counts are asked for with the entry's own path, not with the network path used
        // above.
        std::string name = entry.m_strPath;
        std::vector<uint32_t> counts;
        CoptDataMgr::Request request{&name, &counts};
        // The values are filled only when the sheet succeeds and delivers exactly two counts;
        // otherwise the labels stand without values.
        if (m_pSheet
            && m_pSheet->OnOptRequest(EoptRequest::OPTREQ_GET_DICT_PROPERTY, reinterpret_cast<intptr_t>(&request)) == 0
            && counts.size() == 2)
            data.m_values = {std::to_string(static_cast<int>(counts[0])), std::to_string(static_cast<int>(counts[1]))};
    }
    return data;
}

void CoptDictPage::OnDictProperties(bool used)
{
    CoptDictParam* entry = selected(used);
    if (!m_pInfo || (direction() != 0 && direction() != 1) || !entry)
        return;
    const CoptDictPropData data = MakePropData(*entry);
    if (const auto& show = CoptPageHooks::Get().showDictProperties)
        show(data);
}

void CoptDictPage::OnDictOperation(bool used)
{
    int row = -1;
    CoptDictParam* entry = selected(used, &row);
    if (!IsSharing() || !entry)
        return;
    const int kind = direction() == 1 ? 1 : 0;
    std::string path = entry->m_strPath;
    const std::string net = shared().NetPathOf(kind, path);
    if (!net.empty())
        path = net;
    DfileDictOperationResult result;
    const auto& run = CoptPageHooks::Get().runDictOperation;
    if (!run || !run(direction() == 0, path, entry->m_strName, result) || !result.m_bDone)
        return;
    // From here on the list row identifies the dictionary, because operations 1 and 2 erase the
    // entry from m_rows. Operations 3 to 5 only refill the list, which asks for the share state
    // again.
    switch (result.m_nOperation) {
    case 0: break;
    case 1: {
        // Moved into a network folder: the dictionary is used through its downloaded copy.
        std::string dest = result.m_strDestPath;
        std::string net;
        std::string local;
        // If there is no network path or the download fails, dest keeps the path the operation
        // returned.
        if (shared().ToNetPath(dest, net) && shared().Download(kind, net, local) == 0)
            dest = local;
        replaceDict(used, row, dest, result.m_strName);
        break;
    }
    case 2: removeDict(used, row); break;
    case 3:
    case 4:
    case 5: fillList(used); break;
    default: shared().WriteErrorLog(kSourceLine, -1, {}); break;
    }
}

bool CoptDictPage::registerDict(bool used, const std::string& path, const std::string& name, int row)
{
    if (!m_pSheet)
        return false;
    CoptDictParam request;
    request.m_strPath = path;
    CoptDataMgr::Request args{&request};
    if (m_pSheet->OnOptRequest(EoptRequest::OPTREQ_ADD_DICT, reinterpret_cast<intptr_t>(&args)) != 0)
        return false;
    // Set after the request, so the given name replaces whatever the sheet wrote into the entry.
    request.m_strName = name;
    const int index = addRegistered(request);
    if (index < 0)
        return true;
    std::vector<uint32_t>& list = order(used);
    // A row equal to the list's length is allowed and appends the entry.
    row = std::clamp(row, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + row, static_cast<uint32_t>(index));
    if (used)
        m_work.m_rows[index]->m_bInUse = true;
    fillList(used);
    select(used, row);
    return true;
}

void CoptDictPage::removeDict(bool used, int row)
{
    std::vector<uint32_t>& list = order(used);
    if (row < 0 || row >= static_cast<int>(list.size()))
        return;
    const uint32_t index = list[row];
    list.erase(list.begin() + row);
    if (index < m_work.m_rows.size())
        m_work.m_rows.erase(m_work.m_rows.begin() + index);
    // Erasing a row moves all later ones down by one, so both order lists have to be renumbered:
    // after index 2 is removed, {3, 0} becomes {2, 0}. Without this step they would name the wrong
    // entries or point past the end.
    for (std::vector<uint32_t>* each : {&m_work.m_useOrder, &m_work.m_availOrder})
        for (uint32_t& other : *each)
            if (other > index)
                --other;
    fillList(true);
    fillList(false);
    select(used, row);
}

void CoptDictPage::replaceDict(bool used, int row, const std::string& path, const std::string& name)
{
    CoptDictParam* entry = entryAt(used, row);
    if (!entry)
        return;
    // Copied now, since removeDict takes the entry out of m_rows.
    const int kind = entry->m_nKind;
    removeDict(used, row);
    if (!registerDict(used, path, name, row))
        return;
    // addRegistered does not let kind 2 through, so without this a write dictionary would become a
    // read dictionary by being moved. After the removal, row is at most the list's length, so the
    // new entry stands at the same row. The list was filled before the kind was set and has to be
    // filled once more.
    if (CoptDictParam* added = entryAt(used, row))
        added->m_nKind = kind;
    fillList(used);
}

void CoptDictPage::OnBrowseLearnDict()
{
    CoptFileAsk ask;
    ask.m_bSave = true;
    ask.m_strTitle = "学習辞書指定";
    CoptUtil::GetItemText(m_pItems, IDC_LEARN_PATH, ask.m_strFile);
    ask.m_strDefaultExt = LearnExt().substr(1);
    ask.m_strFilter = direction() == 1 ? "学習辞書 (*.jld)|*.jld|すべてのファイル|*||"
                                       : "学習辞書 (*.ldc)|*.ldc|すべてのファイル|*||";
    std::string chosen;
    const auto& askFile = CoptPageHooks::Get().askFile;
    // Only the edit changes here. OnKillActive later checks and completes the path, and
    // StorePageData takes it from the edit.
    if (askFile && askFile(ask, chosen))
        CoptUtil::SetItemText(m_pItems, IDC_LEARN_PATH, chosen);
}

// Decides whether the page may be left; false keeps the user on it. The sheet's style check comes
// first and blocks with a negative answer. The learning path is checked only while learning is
// ticked, from its text to the disk, and the first failed test sets the message.
bool CoptDictPage::OnKillActive()
{
    if (m_pSheet && m_pSheet->OnOptRequest(EoptRequest::OPTREQ_CHECK_STYLE, 0) < 0)
        return false;
    if (!m_pItems || !CoptUtil::IsItemChecked(m_pItems, IDC_USE_LEARN))
        return true;
    std::string text;
    CoptUtil::GetItemText(m_pItems, IDC_LEARN_PATH, text);
    text = trim(text);
    const char* message = nullptr;
    std::string path;
    if (text.empty()) {
        message = kLearnEmpty;
    } else {
        path = CoptUtil::ResolveIn(userFolder(), text);
        if (path.empty() || path.size() >= 260 || path.back() == '/') {
            message = kLearnInvalid;
        } else {
            if (!endsWithNoCase(path, LearnExt()))
                path += LearnExt();
            // A learning dictionary may not share its base name with a user dictionary:
            // "/u/law.ldc" is refused when "/u/law.udc" exists.
            const std::string twin = path.substr(0, path.size() - LearnExt().size()) + UserExt();
            std::error_code error;
            if (std::filesystem::exists(twin, error)) {
                message = kLearnTwin;
            } else if (std::filesystem::is_directory(path, error)) {
                message = kLearnNoAccess;
            } else if (!std::filesystem::exists(path, error)) {
                // The probe creates the file only where none is, and deletes only what it created.
                const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                if (fd < 0) {
                    message = kLearnNoAccess;
                } else {
                    close(fd);
                    unlink(path.c_str());
                }
            }
        }
    }
    if (message) {
        CoptUtil::ShowMessage(kLearnCaption, message, kExclamation);
        CoptUtil::FocusItem(m_pItems, IDC_LEARN_PATH);
        // The comparison is by address, which works because message was set from the same
        // constant. An empty edit has no text to select.
        if (message != kLearnEmpty)
            CoptUtil::SelectAllText(m_pItems, IDC_LEARN_PATH);
        return false;
    }
    // The resolved path goes back into the edit because StorePageData reads it from there.
    if (path != text)
        CoptUtil::SetItemText(m_pItems, IDC_LEARN_PATH, path);
    return true;
}

// A command from one of the two lists refreshes that list's buttons, as their states depend on the
// selected entry. The colour buttons report through OnColorChanged instead, and ids not named here
// are ignored.
void CoptDictPage::OnCommand(int id)
{
    switch (id) {
    case IDC_ADD: OnAddDict(); break;
    case IDC_REMOVE: OnRemoveDict(); break;
    case IDC_NEW: OnNewDict(); break;
    case IDC_FILE: OnAddDictFile(); break;
    case IDC_RENAME_AVAIL: OnRenameDict(false); break;
    case IDC_RENAME_USED: OnRenameDict(true); break;
    case IDC_PROP_AVAIL: OnDictProperties(false); break;
    case IDC_PROP_USED: OnDictProperties(true); break;
    case IDC_UP: OnUpDict(-1); break;
    case IDC_DOWN: OnUpDict(1); break;
    case IDC_WRITE: OnWriteDict(); break;
    case IDC_YOUGO: OnYougoDict(); break;
    case IDC_OP_AVAIL: OnDictOperation(false); break;
    case IDC_OP_USED: OnDictOperation(true); break;
    case IDC_RESET: ResetPageData(); break;
    case IDC_USE_LEARN: EnableLearnDictControls(CoptUtil::IsItemChecked(m_pItems, IDC_USE_LEARN)); break;
    case IDC_BROWSE: OnBrowseLearnDict(); break;
    case IDC_USED_LIST: UpdateUsedDictButtons(); break;
    case IDC_AVAIL_LIST: UpdateAvailDictButtons(); break;
    default: break;
    }
}
