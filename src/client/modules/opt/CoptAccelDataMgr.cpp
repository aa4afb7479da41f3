/*
 * Builds, stores and applies the keyboard shortcuts of several window kinds. Init reads the
 * built-in keys and menus into the default table, the menu categories and the command list of each
 * window kind; LoadUserAccel relies on those lists, so it comes after Init. It fills the user
 * table from the user's file, or from the built-in keys when that fails. The user table is the
 * source for the flat lookup lists that TranslateKey searches, so a change to it takes effect
 * there after RebuildAccelHandles.
 */
#include "modules/opt/CoptAccelDataMgr.h"

#include "modules/opt/CoptAccelResources.h"
#include "modules/opt/CoptUtil.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

bool inRange(uint32_t code, uint32_t first, uint32_t last) { return code >= first && code <= last; }

void traceHere(int line) { CtraceApi::TraceInfo("CoptAccelDataMgr.cpp", line, 8); }

// Writes the low byte first whatever the machine's byte order: 0x000B0053 becomes 53 00 0B 00.
// readDWord is its counterpart.
void appendDWord(std::string& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

bool readDWord(std::istream& in, uint32_t& value)
{
    unsigned char bytes[4];
    value = 0;
    if (!in.read(reinterpret_cast<char*>(bytes), 4))
        return false;
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

}  // namespace

CoptAccelDataMgr::CoptAccelDataMgr(std::string userFolder, std::string editionName,
                                   const IoptAccelResources* resources)
    : m_strUserFolder(std::move(userFolder)),
      m_strEditionName(std::move(editionName)),
      m_resources(resources ? *resources : CoptAccelResources::BuiltIn())
{
}

// Gives a key its rank for sorting, from the key code alone; modifiers don't count. The rank is
// the band's order plus the distance from the band's first code: F5 (0x74) gives 100 + 4 = 104, S
// (0x53) gives 200 + 18 = 218. The bands are spaced so that their ranks don't overlap: F1-F24 end
// at 123, well before A at 200. A new band must keep that spacing and stay below 999, the rank of
// a key in no band.
int CoptAccelDataMgr::GetKeyOrder(uint32_t entry)
{
    struct Band {
        uint32_t first;
        uint32_t last;
        int order;
    };
    static constexpr Band kBands[] = {
        {0x1B, 0x1B, 0},     // Esc
        {0x70, 0x87, 100},   // F1-F24
        {0x41, 0x5A, 200},   // A-Z
        {0x30, 0x39, 300},   // 0-9
        {0x20, 0x20, 400},   // Space
        {0x0D, 0x0D, 410},   // Enter
        {0x08, 0x08, 420},   // Back Space
        {0x2D, 0x2E, 430},   // Insert, Delete
        {0x23, 0x24, 440},   // End, Home
        {0x21, 0x22, 450},   // Page Up, Page Down
        {0x25, 0x28, 460},   // Left, Up, Right, Down
        {0x6A, 0x6B, 500},   // numeric-pad *, +
        {0x6D, 0x6F, 510},   // numeric-pad -, ., /
        {0x60, 0x69, 520},   // numeric-pad 0-9
    };
    const uint32_t code = optAccelKey::Code(entry);
    for (const Band& band : kBands)
        if (inRange(code, band.first, band.last))
            return band.order + static_cast<int>(code - band.first);
    return 999;
}

// Zero doesn't prove the entries equal: Ctrl+S and Ctrl+Shift+S share a code and so a rank, as do
// two different keys outside the bands.
int CoptAccelDataMgr::CompareKey(uint32_t first, uint32_t second)
{
    return first == second ? 0 : GetKeyOrder(first) - GetKeyOrder(second);
}

// Rewrites the key shown after the tab in each menu item from the table's current state. The old
// key is cut off first, so repeated calls don't pile up keys, and a command that has lost its keys
// ends up with none shown. Answers 0 for a null menu, otherwise 1.
int CoptAccelDataMgr::UpdateMenuText(const CoptAccelData& table, IoptAccelMenu* menu, bool recurse) const
{
    if (!menu)
        return 0;
    for (int position = 0; position < menu->GetItemCount(); ++position) {
        if (menu->IsSeparator(position))
            continue;
        const std::string text = menu->GetItemText(position);
        std::string cut = text;
        TrimMenuText(cut, 0);
        if (IoptAccelMenu* sub = menu->GetSubMenu(position)) {
            if (recurse)
                UpdateMenuText(table, sub, recurse);
            // A submenu's title is cut at its tab like any item, but gets no key, since it runs no
            // command.
            if (!text.empty() && !cut.empty() && text != cut)
                menu->SetItemText(position, cut);
            continue;
        }
        const uint32_t id = menu->GetItemId(position);
        // Items with these ids keep their text as it is, including anything after a tab.
        if (id == 0 || id >= 0xF000 || inRange(id, 37000, 37199) || text.empty() || cut.empty())
            continue;
        const CoptAccelParam* param = table.FindByCommand(id);
        if (param && param->GetCount() > 0) {
            const uint32_t first = param->GetAt(0);
            const std::string key = CoptUtil::FormatKeyName(optAccelKey::Code(first), optAccelKey::Flags(first), false);
            if (!key.empty())
                cut += "\t" + key;
        }
        // The text is set only when it differs, so an item that already shows the right key is
        // left alone.
        if (cut != text)
            menu->SetItemText(position, cut);
    }
    return 1;
}

const std::vector<DoptAccelRecord>* CoptAccelDataMgr::GetAccelHandle(unsigned baseId) const
{
    for (int i = 0; i < kTableCount; ++i)
        if (kBaseIds[i] == baseId)
            return GetAccelHandleAt(i);
    return nullptr;
}

// A list without records answers null just like a bad index, so callers need a single test for "no
// keys here".
const std::vector<DoptAccelRecord>* CoptAccelDataMgr::GetAccelHandleAt(int index) const
{
    if (index < 0 || index >= kTableCount || m_handles[static_cast<size_t>(index)].empty())
        return nullptr;
    return &m_handles[static_cast<size_t>(index)];
}

uint32_t CoptAccelDataMgr::TranslateKey(unsigned baseId, uint32_t entry) const
{
    const auto* handle = GetAccelHandle(baseId);
    if (!handle)
        return 0;
    // The whole entry must match, flags included: 0x000B0053 (Ctrl+S) doesn't match a record for
    // Ctrl+Shift+S, 0x000F0053. The first match in list order wins, and 0 means that no command
    // has the key.
    for (const DoptAccelRecord& record : *handle)
        if (optAccelKey::Make(record.flags, record.key) == entry)
            return record.command;
    return 0;
}

// Flattens the table into one record per key, in the order of ids and then in each command's key
// order. Ids without a record or without keys add nothing. A command listed for several window
// kinds gets its keys in the list of each.
std::vector<DoptAccelRecord> CoptAccelDataMgr::CreateAccelTable(const CoptAccelData& table,
                                                                const std::vector<uint32_t>& ids)
{
    std::vector<DoptAccelRecord> records;
    for (uint32_t id : ids) {
        const CoptAccelParam* param = table.FindByCommand(id);
        for (int k = 0; param && k < param->GetCount(); ++k)
            records.push_back({optAccelKey::Flags(param->GetAt(k)), optAccelKey::Code(param->GetAt(k)), id});
    }
    return records;
}

void CoptAccelDataMgr::RebuildAccelHandles()
{
    for (size_t i = 0; i < kTableCount; ++i)
        m_handles[i] = CreateAccelTable(m_userData, m_commands[i]);
}

// Decides which keys a shortcut may have; both readers, of the user's file and of the built-in
// tables, drop what it refuses. The virtual-key and no-invert flags are required, and a bit
// outside the five known flags refuses the entry. How much modifier is needed then depends on the
// key.
bool CoptAccelDataMgr::IsValidKey(uint32_t entry)
{
    const uint32_t flags = optAccelKey::Flags(entry);
    const uint32_t code = optAccelKey::Code(entry);
    if ((flags & ~0x1Fu) != 0 || (flags & optAccelKey::kVirtKey) == 0 || (flags & optAccelKey::kNoInvert) == 0)
        return false;
    const bool ctrlOrAlt = (flags & (optAccelKey::kControl | optAccelKey::kAlt)) != 0;
    const bool anyModifier = ctrlOrAlt || (flags & optAccelKey::kShift) != 0;
    // Esc and F1-F24 are accepted without a modifier, so 0x0003001B, plain Esc, passes.
    if (code == 0x1B || inRange(code, 0x70, 0x87))
        return true;
    // Keys that type a character need Ctrl or Alt. Shift alone isn't enough, since Shift+S is how
    // a capital S is typed.
    if (code == 0x20 || inRange(code, 0x30, 0x39) || inRange(code, 0x41, 0x5A) || inRange(code, 0x60, 0x6B) ||
        inRange(code, 0x6D, 0x6F))
        return ctrlOrAlt;
    // Editing and movement keys need a modifier, but Shift will do: Shift+Delete passes, plain
    // Delete doesn't.
    if (code == 0x08 || code == 0x0D || inRange(code, 0x21, 0x28) || code == 0x2D || code == 0x2E)
        return anyModifier;
    return false;
}

// Sorts the keys within each record; the records keep their places. After each pass of j, the
// lowest rank left stands at j. As menus show the first key, this also picks the one shown: Ctrl+S
// (218) and F12 (111) end with F12 in front. Keys of equal rank have no promised order.
void CoptAccelDataMgr::SortKeys(CoptAccelData& table)
{
    for (int i = 0; i < table.GetCount(); ++i) {
        CoptAccelParam* param = table.GetAt(i);
        if (!param)
            continue;
        for (int j = 0; j < param->GetCount(); ++j)
            for (int k = j + 1; k < param->GetCount(); ++k)
                if (CompareKey(param->GetAt(j), param->GetAt(k)) > 0)
                    param->Swap(j, k);
    }
}

// Writes the magic, the number of pairs, then a command and an entry for each key, all as
// four-byte values: three keys make 8 + 3 * 8 = 32 bytes. A command with no keys and an empty slot
// leave no trace in the file.
int CoptAccelDataMgr::WriteAclFile(const std::string& path, const CoptAccelData& table)
{
    if (path.empty())
        return 0;
    // The pairs are gathered apart because their count, known only after the walk, stands before
    // them in the file.
    std::string pairs;
    uint32_t count = 0;
    for (int i = 0; i < table.GetCount(); ++i) {
        const CoptAccelParam* param = table.GetAt(i);
        for (int k = 0; param && k < param->GetCount(); ++k) {
            appendDWord(pairs, param->GetCommand());
            appendDWord(pairs, param->GetAt(k));
            ++count;
        }
    }
    std::string bytes;
    appendDWord(bytes, kAclMagic);
    appendDWord(bytes, count);
    bytes += pairs;
    return CoptUtil::ReplaceFile(path, bytes) ? 1 : 0;
}

int CoptAccelDataMgr::SaveUserAccel() const
{
    const std::string path = GetAclFilePath();
    return path.empty() ? 0 : WriteAclFile(path, m_userData);
}

// Fills the table from a file written by WriteAclFile. When the path is empty or nothing exists
// there, the table keeps its contents; once reading has begun, they are replaced, and a wrong
// magic or a file shorter than its count leaves the table empty. Bytes after the last counted pair
// aren't read.
int CoptAccelDataMgr::ReadAclFile(const std::string& path, CoptAccelData& table)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error))
        return 0;
    table.Clear();
    std::ifstream in(path, std::ios::binary);
    uint32_t magic = 0;
    uint32_t count = 0;
    if (!in || !readDWord(in, magic) || magic != kAclMagic || !readDWord(in, count)) {
        table.Clear();
        return 0;
    }
    for (uint32_t n = 0; n < count; ++n) {
        uint32_t command = 0;
        uint32_t entry = 0;
        if (!readDWord(in, command) || !readDWord(in, entry)) {
            table.Clear();
            return 0;
        }
        // The record is made before the key is judged, so a command stays in the table even when
        // its key is refused.
        CoptAccelParam* param = table.FindOrAddCommand(command);
        // A key belongs to one command: the pair that comes first in the file keeps it, and later
        // ones are skipped without failing the load.
        if (table.FindByKey(entry))
            continue;
        if (IsValidKey(entry))
            param->AddKey(entry);
    }
    return 1;
}

int CoptAccelDataMgr::LoadUserAccel()
{
    const std::string path = GetAclFilePath();
    bool read = false;
    if (!path.empty()) {
        m_userData.Clear();
        read = ReadAclFile(path, m_userData) == 1;
    }
    // The fallback reads the built-in tables afresh and sorts them. Keys from the user's file
    // aren't sorted, which keeps the user's order and with it the key that menus show.
    if (!read) {
        m_userData.Clear();
        LoadAllAccelResources(m_userData);
        SortKeys(m_userData);
    }
    // The file may name commands that no current menu offers. They are dropped before the lookup
    // lists are built from the table.
    RemoveCommandsWithoutMenu(m_userData, m_menuData, true);
    RebuildAccelHandles();
    return 1;
}

bool CoptAccelDataMgr::IsHiddenCommand(uint32_t command) const
{
    if (command == 0 || inRange(command, 57616, 57631))
        return true;
    return command == 36167 && !CoptAccelMenuData::SameName(m_strEditionName, "Tesk");
}

// Cuts a menu text at the mark the mode picks: 0 at the tab before the key, 1 at the "(&" of an
// access key. "保存(&S)\tCtrl+S" becomes "保存(&S)" in mode 0 and "保存" in mode 1, which takes the key
// with it as it stands behind the mark. Mode 99 replaces the text with a separator; other modes
// leave it alone.
void CoptAccelDataMgr::TrimMenuText(std::string& text, int mode)
{
    if (mode == 99) {
        text = " / ";
        return;
    }
    const std::string mark = mode == 0 ? "\t" : mode == 1 ? "(&" : "";
    if (mark.empty())
        return;
    const auto at = text.find(mark);
    if (at != std::string::npos)
        text.erase(at);
}

// Walks a menu and its submenus, naming each command by its path: an item "B" in a submenu "A" is
// listed as "A / B". The check before adding takes id and name together, so one command can be
// listed under two paths.
void CoptAccelDataMgr::AddMenuCommands(IoptAccelMenu& menu, const std::string& prefix,
                                       CoptAccelMenuParam& category) const
{
    for (int position = 0; position < menu.GetItemCount(); ++position) {
        if (menu.IsSeparator(position))
            continue;
        std::string text = menu.GetItemText(position);
        TrimMenuText(text, 1);
        const std::string name = prefix.empty() ? text : prefix + " / " + text;
        if (IoptAccelMenu* sub = menu.GetSubMenu(position)) {
            AddMenuCommands(*sub, name, category);
            continue;
        }
        const uint32_t id = menu.GetItemId(position);
        if (id == 0 || IsHiddenCommand(id))
            continue;
        if (!category.FindCommand(id, name))
            category.AddCommand(id, name);
    }
}

bool CoptAccelDataMgr::LoadMenuCategories(unsigned resourceId, CoptAccelMenuData& list) const
{
    auto bar = m_resources.LoadMenu(resourceId);
    if (!bar)
        return false;
    for (int position = 0; position < bar->GetItemCount(); ++position) {
        std::string name = bar->GetItemText(position);
        TrimMenuText(name, 1);
        // The list is shared by all window kinds, so menus of the same name in different windows
        // fill one category. A bar item without a submenu still gets its category, though no
        // command comes from it.
        CoptAccelMenuParam* category = list.FindOrAddCategory(name);
        if (IoptAccelMenu* sub = bar->GetSubMenu(position))
            AddMenuCommands(*sub, {}, *category);
    }
    return true;
}

void CoptAccelDataMgr::LoadAllMenuCategories(CoptAccelMenuData& list) const
{
    for (int i = 0; i < kTableCount; ++i)
        LoadMenuCategories(GetAccelResourceID(i), list);
}

// Gathers the ids of a menu depth first, each one once. Unlike AddMenuCommands it keeps hidden
// commands, so their keys still reach the lookup lists.
void CoptAccelDataMgr::CollectMenuCommands(IoptAccelMenu& menu, std::vector<uint32_t>& ids)
{
    for (int position = 0; position < menu.GetItemCount(); ++position) {
        if (IoptAccelMenu* sub = menu.GetSubMenu(position)) {
            CollectMenuCommands(*sub, ids);
            continue;
        }
        const uint32_t id = menu.GetItemId(position);
        if (id != 0 && !menu.IsSeparator(position) && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
}

bool CoptAccelDataMgr::LoadMenuCommands(unsigned resourceId, std::vector<uint32_t>& ids) const
{
    // Cleared before the menu is loaded, so a failed load leaves an empty list and not the ids of
    // an earlier one.
    ids.clear();
    auto bar = m_resources.LoadMenu(resourceId);
    if (!bar)
        return false;
    for (int position = 0; position < bar->GetItemCount(); ++position)
        if (IoptAccelMenu* sub = bar->GetSubMenu(position))
            CollectMenuCommands(*sub, ids);
    return true;
}

int CoptAccelDataMgr::SetAccelData(const std::vector<DoptAccelRecord>& records, CoptAccelData& table) const
{
    for (const DoptAccelRecord& record : records) {
        CoptAccelParam* param = table.FindOrAddCommand(record.command);
        const uint32_t entry = optAccelKey::Make(record.flags, record.key);
        // The built-in tables give a few keys twice (Ctrl+N to the number tag and to a new
        // document): the command listed first keeps the key, as designed, so it is no fault to log.
        if (table.FindByKey(entry))
            continue;
        if (IsValidKey(entry))
            param->AddKey(entry);
    }
    return 1;
}

int CoptAccelDataMgr::LoadAccelResource(unsigned resourceId, CoptAccelData& table) const
{
    std::vector<DoptAccelRecord> records;
    if (!m_resources.LoadAccel(resourceId, records)) {
        traceHere(__LINE__);
        CtraceApi::TraceFile("CoptAccelDataMgr::LoadAccelResource() hAccel == NULL ResID = %d\n",
                             static_cast<int>(resourceId));
        return 0;
    }
    return SetAccelData(records, table);
}

void CoptAccelDataMgr::LoadAllAccelResources(CoptAccelData& table) const
{
    // The order of the tables matters: a key given in two of them stays with the command of the
    // lower index.
    for (int i = 0; i < kTableCount; ++i)
        LoadAccelResource(GetAccelResourceID(i), table);
}

int CoptAccelDataMgr::ApplyUserAccel()
{
    // The lists are rebuilt before saving, so the new keys work in this session even when the file
    // can't be written.
    RebuildAccelHandles();
    return SaveUserAccel();
}

int CoptAccelDataMgr::ApplyDialogResult(const CoptAccelData& table)
{
    SetUserAccelData(table);
    const int saved = ApplyUserAccel();
    // Without a user folder there is no file to write, so a result of 0 is then no error to show.
    if (saved == 0 && !GetAclFilePath().empty())
        CoptUtil::ShowMessage("アクセラレータキーの設定",
                              CmsgFormatWith("アクセラレータキーファイルを書き込めません。\n\n%s", GetAclFilePath()),
                              CmsgType::kBox | CmsgType::kError);
    return saved;
}

int CoptAccelDataMgr::Init()
{
    m_defaultData.Clear();
    m_menuData.Clear();
    LoadAllAccelResources(m_defaultData);
    LoadAllMenuCategories(m_menuData);
    SortKeys(m_defaultData);
    // Needs the menu categories loaded above, since a command missing from them is removed from
    // the defaults.
    RemoveCommandsWithoutMenu(m_defaultData, m_menuData, true);
    // The index ties the arrays together: the commands at i, the lookup list at i and the base id
    // at i belong to the same window kind.
    for (int i = 0; i < kTableCount; ++i)
        LoadMenuCommands(GetAccelResourceID(i), m_commands[static_cast<size_t>(i)]);
    m_bInit = true;
    return 1;
}

unsigned CoptAccelDataMgr::GetAccelResourceID(int index)
{
    // Index -1 asks for the number of tables instead of an id; other indexes out of range give 0.
    if (index == -1)
        return kTableCount;
    // The installation loads the menus and accelerators of each window kind under its base id.
    return index >= 0 && index < kTableCount ? kBaseIds[index] : 0;
}

// Lists a command that stands in no menu under a category of its own, so that it can still be
// shown. The few ids below have fixed names; others are named by number, so 40001 gives
// "不明なコマンド(ID=40001)".
void CoptAccelDataMgr::AddOrphanCommand(uint32_t command, CoptAccelMenuData& list)
{
    struct Known {
        uint32_t command;
        const char* name;
    };
    static constexpr Known kNames[] = {{57670, "ヘルプ"}, {57669, "コンテキストヘルプ"}, {57680, "次のペイン"},
        {57681, "前のペイン"}, {57600, "新規作成"}, {57644, "やり直し"}};
    std::string name = CmsgFormatWith("不明なコマンド(ID=%d)", static_cast<int>(command));
    for (const Known& known : kNames)
        if (known.command == command)
            name = known.name;
    CoptAccelMenuParam* category = list.FindOrAddCategory(kOrphanCategory);
    if (!category->FindCommand(command, name))
        category->AddCommand(command, name);
}

// Deals with records whose command is in no menu category: with remove they are taken out of the
// table, otherwise the table stays as it is and the commands join the list. Empty slots are passed
// over in both cases.
void CoptAccelDataMgr::RemoveCommandsWithoutMenu(CoptAccelData& table, CoptAccelMenuData& list, bool remove)
{
    std::vector<CoptAccelMenuElement*> found;
    if (remove) {
        // Walks from the end because RemoveAt moves later records down: going up, the record after
        // a removed one would be skipped.
        for (int i = table.GetCount() - 1; i >= 0; --i) {
            const CoptAccelParam* param = table.GetAt(i);
            if (param && list.FindCommand(param->GetCommand(), found) == 0)
                table.RemoveAt(i);
        }
        return;
    }
    for (int i = 0; i < table.GetCount(); ++i) {
        const CoptAccelParam* param = table.GetAt(i);
        if (param && list.FindCommand(param->GetCommand(), found) == 0)
            AddOrphanCommand(param->GetCommand(), list);
    }
}

std::string CoptAccelDataMgr::GetAclFilePath() const
{
    // The folder and the name are joined as they are, with no separator put between them. An empty
    // result tells the load and save methods that there is no user file.
    return m_strUserFolder.empty() ? std::string() : m_strUserFolder + kAclFileName;
}
