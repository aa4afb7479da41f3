/*
 * Runs the shortcut dialog without a window: the choices and edits of the user change lists, texts
 * and button flags that a window then shows. A change runs downwards, so picking a category
 * refills the commands, that refills the keys, and that sets the remove and to-top flags. Edits go
 * to m_accelData, a working copy of the manager's user table. The list rows hold plain pointers
 * into the menu data and into m_accelData, so after the table is replaced refresh must run before
 * a row is used again.
 */
#include "modules/opt/CoptAccelDlg.h"

#include "modules/opt/CoptAccelDataMgr.h"
#include "modules/opt/CoptCommandPrompts.h"
#include "modules/opt/CoptUtil.h"
#include "notifex/CmsgApi.h"

namespace {

constexpr unsigned kYesNo = CmsgType::kQuestion | CmsgType::kYesNo;
constexpr unsigned kErrorBox = CmsgType::kBox | CmsgType::kError;

}  // namespace

void CoptAccelDlg::OnInitDialog()
{
    // Without a manager m_pMenuData stays null, so the lists come out empty and OnAssign, OnReset,
    // Import and Export do nothing.
    if (m_pManager) {
        m_pMenuData = &m_pManager->GetMenuData();
        m_accelData.Copy(m_pManager->GetUserData());
    }
    // The callback captures this, so the object must keep its address for as long as the key box
    // can call it.
    m_keyEdit.SetNotify([this](int code, uint32_t entry) { return OnKeyNotify(code, entry); });
    refresh();
}

void CoptAccelDlg::refresh()
{
    fillCategoryList();
    m_keyEdit.Clear();
    showKeyAssignment(0);
}

// Null categories are skipped, so a row number can differ from the index in the menu data; later
// steps go through m_categories.data, which runs parallel to the texts.
void CoptAccelDlg::fillCategoryList()
{
    m_categories = {};
    for (int i = 0; m_pMenuData && i < m_pMenuData->GetCount(); ++i)
        if (auto* category = m_pMenuData->GetAt(i)) {
            m_categories.texts.push_back(category->GetName());
            m_categories.data.push_back(category);
        }
    m_categories.selection = m_categories.texts.empty() ? -1 : 0;
    onCategoryChanged();
}

// An index outside the rows becomes -1, which empties the command list and, through it, the key
// list.
void CoptAccelDlg::SelectCategory(int index)
{
    m_categories.selection = index >= 0 && index < static_cast<int>(m_categories.data.size()) ? index : -1;
    onCategoryChanged();
}

void CoptAccelDlg::onCategoryChanged()
{
    const int sel = m_categories.selection;
    fillCommandList(sel >= 0 ? m_categories.data[static_cast<size_t>(sel)] : nullptr);
}

void CoptAccelDlg::fillCommandList(const CoptAccelMenuParam* category)
{
    m_commands = {};
    for (int i = 0; category && i < category->GetCount(); ++i)
        if (auto* element = category->GetAt(i)) {
            m_commands.texts.push_back(element->GetName());
            m_commands.data.push_back(element);
        }
    m_commands.selection = m_commands.texts.empty() ? -1 : 0;
    onCommandChanged();
}

void CoptAccelDlg::SelectCommand(int index)
{
    m_commands.selection = index >= 0 && index < static_cast<int>(m_commands.data.size()) ? index : -1;
    onCommandChanged();
}

// FindByCommand gives null for a command the working table has no entry for, and fillKeyList turns
// that into an empty list.
void CoptAccelDlg::onCommandChanged()
{
    const int sel = m_commands.selection;
    const CoptAccelMenuElement* element = sel >= 0 ? m_commands.data[static_cast<size_t>(sel)] : nullptr;
    showCommandDescription(element);
    fillKeyList(element ? m_accelData.FindByCommand(element->GetCommand()) : nullptr);
}

// The rows share one param, and row k is key k of it. OnRemove and OnMoveToTop use the row number
// as the key index, so both orders must stay the same.
void CoptAccelDlg::fillKeyList(CoptAccelParam* param)
{
    m_keys = {};
    for (int k = 0; param && k < param->GetCount(); ++k) {
        m_keys.texts.push_back(FormatKey(param->GetAt(k)));
        m_keys.data.push_back(param);
    }
    m_keys.selection = m_keys.texts.empty() ? -1 : 0;
    updateKeyButtons();
}

void CoptAccelDlg::SelectKey(int index)
{
    m_keys.selection = index >= 0 && index < static_cast<int>(m_keys.data.size()) ? index : -1;
    updateKeyButtons();
}

void CoptAccelDlg::updateKeyButtons()
{
    m_bCanRemove = m_keys.selection >= 0;
    // Row 0 is already at the top, so only a later row can move there.
    m_bCanToTop = m_keys.selection > 0;
}

void CoptAccelDlg::showCommandDescription(const CoptAccelMenuElement* element)
{
    std::string text = element ? CoptCommandPrompts::Get(element->GetCommand()) : std::string();
    // Cuts at the first newline, then at the first tab: "A\tB\nC" becomes "A\tB" and then "A". A
    // mark at position 0 is left, since cutting there would empty the text.
    for (char mark : {'\n', '\t'}) {
        const auto at = text.find(mark);
        if (at != std::string::npos && at > 0)
            text.erase(at);
    }
    m_strDescription = text;
}

// A command can have several names in the menus and the first one found is used. A command without
// a name, for example one from an imported file that no menu holds, is shown by its number.
std::string CoptAccelDlg::firstName(uint32_t command) const
{
    std::vector<std::string> names;
    if (m_pMenuData)
        m_pMenuData->GetCommandNames(command, names);
    return names.empty() ? FormatOrphanCommand(command) : names.front();
}

// Entry 0 means that no key is held. The assign flag follows the key alone; OnAssign checks for
// itself that a command is selected.
void CoptAccelDlg::showKeyAssignment(uint32_t entry)
{
    const CoptAccelParam* holder = entry ? m_accelData.FindByKey(entry) : nullptr;
    m_bAssignmentShown = holder != nullptr;
    m_strAssignment = holder ? firstName(holder->GetCommand()) : std::string();
    m_bCanAssign = entry != 0;
}

int CoptAccelDlg::OnKeyNotify(int code, uint32_t entry)
{
    // Answers 0 for an entry that may be a shortcut and -1 for one that may not, or for any entry
    // when there is no manager.
    if (code == CoptAccelKeyEdit::kQueryKey)
        return m_pManager && CoptAccelDataMgr::IsValidKey(entry) ? 0 : -1;
    if (code == CoptAccelKeyEdit::kKeyChanged)
        showKeyAssignment(entry);
    return 0;
}

void CoptAccelDlg::OnAssign()
{
    const uint32_t key = m_keyEdit.GetKey();
    if (!m_pMenuData || key == 0 || m_commands.selection < 0)
        return;
    const CoptAccelMenuElement* element = m_commands.data[static_cast<size_t>(m_commands.selection)];
    const CoptAccelParam* holder = m_accelData.FindByKey(key);
    // Asks only when the key would change its owner. Until the user agrees nothing is modified, so
    // a refusal leaves the table and the held key as they were.
    if (holder && holder->GetCommand() != element->GetCommand()) {
        const std::string question = CmsgFormatWith(
            "指定されたキーは、すでに次のコマンドに割り当てられています。\n\n%s\n\n割り当てますか?",
            firstName(holder->GetCommand()));
        if (CoptUtil::ShowMessage("キー割り当て", question, kYesNo) != CmsgResult::kYes)
            return;
        // Taken from the old owner before it is added below, so the key never belongs to two
        // commands.
        m_accelData.RemoveKey(key);
    }
    CoptAccelParam* param = m_accelData.FindOrAddCommand(element->GetCommand());
    int index = -1;
    // A key the command already has is not added twice, its row is just selected. A new key goes
    // to the end: with two keys before, the count is 3 and the index 2.
    if (!param->FindKey(key, &index)) {
        param->AddKey(key);
        index = param->GetCount() - 1;
    }
    fillKeyList(param);
    // Has to follow fillKeyList, which selects row 0.
    SelectKey(index);
    m_keyEdit.Clear();
    showKeyAssignment(0);
}

void CoptAccelDlg::OnRemove()
{
    const int index = m_keys.selection;
    if (index < 0)
        return;
    CoptAccelParam* param = m_keys.data[static_cast<size_t>(index)];
    if (index >= param->GetCount())
        return;
    // The table and both row vectors lose the same index, which keeps rows and keys in step
    // without a refill.
    param->RemoveAt(index);
    m_keys.texts.erase(m_keys.texts.begin() + index);
    m_keys.data.erase(m_keys.data.begin() + index);
    const int count = static_cast<int>(m_keys.texts.size());
    // The selection stays at the same place or falls back to the new last row: removing row 2 of
    // three leaves two rows and selects min(2, 1) = 1.
    SelectKey(count == 0 ? -1 : std::min(index, count - 1));
    // The removed key may be the one held in the key box, whose owner text would otherwise still
    // name this command.
    showKeyAssignment(m_keyEdit.GetKey());
}

// Makes the key the one a menu shows, since menus use a command's first key. With keys A, B, C and
// row 2 selected the order becomes C, A, B.
void CoptAccelDlg::OnMoveToTop()
{
    const int index = m_keys.selection;
    if (index <= 0)
        return;
    CoptAccelParam* param = m_keys.data[static_cast<size_t>(index)];
    if (index >= param->GetCount())
        return;
    const uint32_t entry = param->GetAt(index);
    param->RemoveAt(index);
    param->InsertAt(0, entry);
    std::string text = m_keys.texts[static_cast<size_t>(index)];
    m_keys.texts.erase(m_keys.texts.begin() + index);
    // Only the texts are reordered; the data entries are the same param in each row.
    m_keys.texts.insert(m_keys.texts.begin(), text);
    SelectKey(0);
}

void CoptAccelDlg::OnReset()
{
    if (!m_pManager)
        return;
    if (CoptUtil::ShowMessage("アクセラレータキーの設定のリセット",
                              "アクセラレータキーの設定を初期状態へリセットします。\nよろしいですか?", kYesNo) !=
        CmsgResult::kYes)
        return;
    // Changes the working copy only, so the manager's user table is untouched if the dialog is
    // cancelled afterwards.
    m_accelData.Copy(m_pManager->GetDefaultData());
    refresh();
}

void CoptAccelDlg::Import(const std::string& path)
{
    if (!m_pManager)
        return;
    if (CoptUtil::ShowMessage(kImportTitle,
                              "指定ファイルから読み込んだ内容を設定します。現在の設定内容は変更されます。\nよろしいですか?",
                              kYesNo) != CmsgResult::kYes)
        return;
    // Reads into a local table because ReadAclFile empties its target when the file has the wrong
    // magic or is too short; the working table is replaced only after a full read.
    CoptAccelData read;
    if (CoptAccelDataMgr::ReadAclFile(path, read) != 1) {
        CoptUtil::ShowMessage(kImportTitle, "アクセラレータキーファイルを読み込めません。", kErrorBox);
        return;
    }
    m_accelData.Copy(read);
    refresh();
}

bool CoptAccelDlg::Export(const std::string& path)
{
    if (!m_pManager)
        return false;
    if (CoptAccelDataMgr::WriteAclFile(path, m_accelData) == 1)
        return true;
    CoptUtil::ShowMessage(kExportTitle, "アクセラレータキーファイルを書き込めません。", kErrorBox);
    return false;
}

std::string CoptAccelDlg::FormatOrphanCommand(uint32_t command) const
{
    return CmsgFormatWith("メニューに属していないコマンド\nコマンドID = %d", static_cast<int>(command));
}

std::string CoptAccelDlg::FormatKey(uint32_t entry)
{
    return CoptUtil::FormatKeyName(optAccelKey::Code(entry), optAccelKey::Flags(entry), false);
}
