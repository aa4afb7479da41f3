#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modules/opt/CoptAccelData.h"
#include "modules/opt/CoptAccelMenuData.h"
#include "modules/opt/IoptAccelMenu.h"
#include "modules/opt/IoptAccelResources.h"

// The keyboard-shortcut manager of the process: the default key table from the program's
// accelerator resources, the user table in force (kept in "user.acl" in the user folder), the
// command names grouped by the top-level items of the menus, and one key table per window kind
// that translates keys: EJ documents (611), JE documents (612) and the main window (610). A key
// belongs to at most one command; a window kind acts only on the keys of the commands its menu
// holds. Until Init has run the windows do not use it.
//
// GUI thread only; not copyable.
class CoptAccelDataMgr {
public:
    static constexpr int kTableCount = 3;
    static constexpr unsigned kBaseIds[kTableCount] = {611, 612, 610};
    static constexpr const char* kOrphanCategory = "メニューに属していないコマンド";
    static constexpr const char* kAclFileName = "user.acl";
    static constexpr uint32_t kAclMagic = 0xF80AA08F;

    // userFolder: the user folder (ends with a separator; empty when there is no settings
    // object, so nothing is read or saved); editionName: the edition of the installation.
    CoptAccelDataMgr(std::string userFolder, std::string editionName,
                     const IoptAccelResources* resources = nullptr);
    CoptAccelDataMgr(const CoptAccelDataMgr&) = delete;
    CoptAccelDataMgr& operator=(const CoptAccelDataMgr&) = delete;

    // Key order: a value by key code alone (Esc 0, F-keys 100.., letters 200.., digits 300..,
    // ... any other key 999).
    static int GetKeyOrder(uint32_t entry);
    // 0 when the entries are equal, else the order of the first minus that of the second.
    static int CompareKey(uint32_t first, uint32_t second);
    bool IsInit() const { return m_bInit; }

    // Relabels a menu: each command item shows the first key of its command in the table after
    // a tab, or no key text when it has none; sub-menus too when recurse is set. Items without a
    // command, system commands (0xF000 and above) and generated items (37000-37199) keep their
    // texts. Answers 0 for a null menu, else 1.
    int UpdateMenuText(const CoptAccelData& table, IoptAccelMenu* menu, bool recurse) const;
    int UpdateMenu(IoptAccelMenu* menu, bool recurse) const { return UpdateMenuText(m_userData, menu, recurse); }

    // The key table of a window kind by its base id (610, 611, 612) or by index (0-2); null for
    // any other and for a kind without keys.
    const std::vector<DoptAccelRecord>* GetAccelHandle(unsigned baseId) const;
    const std::vector<DoptAccelRecord>* GetAccelHandleAt(int index) const;
    // The command a window kind's table gives a key entry; 0 when it has none.
    uint32_t TranslateKey(unsigned baseId, uint32_t entry) const;
    // The records of the table's keys for the commands of ids, ids in order and each command's
    // keys in order; empty when none.
    static std::vector<DoptAccelRecord> CreateAccelTable(const CoptAccelData& table, const std::vector<uint32_t>& ids);
    void RebuildAccelHandles();

    // Whether an entry may be a shortcut (flags 0x01 and 0x02 set, nothing above 0x10, and the key
    // and modifiers one of the allowed combinations).
    static bool IsValidKey(uint32_t entry);
    // Orders every command's keys by GetKeyOrder.
    static void SortKeys(CoptAccelData& table);

    void SetUserAccelData(const CoptAccelData& table) { m_userData.Copy(table); }
    // Writes the table as a shortcut file: to a temporary file beside the path, renamed over it,
    // so a failed write keeps the old file. 1 on success, 0 on failure (nothing changed) or for an
    // empty path. Commands without keys are not written.
    static int WriteAclFile(const std::string& path, const CoptAccelData& table);
    int SaveUserAccel() const;
    // Reads a shortcut file into table. 1 on success. 0 for an empty path or a missing file (the
    // table unchanged), or for another magic, a short or unreadable file (the table emptied).
    // A pair whose key an earlier pair took or that IsValidKey refuses is skipped.
    static int ReadAclFile(const std::string& path, CoptAccelData& table);
    // The user table from "user.acl", else the defaults; drops commands no menu holds; builds the
    // window kinds' tables. Answers 1.
    int LoadUserAccel();

    bool IsHiddenCommand(uint32_t command) const;
    // Mode 0: cut at the first tab; 1: cut at the first "(&"; 99: " / ". A text without the mark
    // stays.
    static void TrimMenuText(std::string& text, int mode);
    void AddMenuCommands(IoptAccelMenu& menu, const std::string& prefix, CoptAccelMenuParam& category) const;
    bool LoadMenuCategories(unsigned resourceId, CoptAccelMenuData& list) const;
    void LoadAllMenuCategories(CoptAccelMenuData& list) const;
    static void CollectMenuCommands(IoptAccelMenu& menu, std::vector<uint32_t>& ids);
    bool LoadMenuCommands(unsigned resourceId, std::vector<uint32_t>& ids) const;

    // Adds the records to the table: a key another command holds stays there, invalid keys are
    // dropped, a command whose keys were all dropped stays without keys. Answers 1.
    int SetAccelData(const std::vector<DoptAccelRecord>& records, CoptAccelData& table) const;
    int LoadAccelResource(unsigned resourceId, CoptAccelData& table) const;
    void LoadAllAccelResources(CoptAccelData& table) const;

    // Rebuilds the window kinds' tables and saves "user.acl"; answers what the save answers.
    int ApplyUserAccel();
    // Takes the table the shortcut dialog ended with and applies it; a failed save is shown to
    // the user. Answers what ApplyUserAccel answers.
    int ApplyDialogResult(const CoptAccelData& table);
    // Defaults, categories and the window kinds' command lists from the resources. Answers 1.
    int Init();

    // Index -1: the number of tables; 0-2: the resource id of that table; else 0.
    static unsigned GetAccelResourceID(int index);
    static void AddOrphanCommand(uint32_t command, CoptAccelMenuData& list);
    static void RemoveCommandsWithoutMenu(CoptAccelData& table, CoptAccelMenuData& list, bool remove);
    std::string GetAclFilePath() const;

    const CoptAccelMenuData& GetMenuData() const { return m_menuData; }
    const CoptAccelData& GetDefaultData() const { return m_defaultData; }
    const CoptAccelData& GetUserData() const { return m_userData; }
    const std::vector<uint32_t>& GetMenuCommands(int index) const { return m_commands[static_cast<size_t>(index)]; }

private:
    std::string m_strUserFolder;
    std::string m_strEditionName;
    const IoptAccelResources& m_resources;
    std::array<std::vector<DoptAccelRecord>, kTableCount> m_handles;
    std::array<std::vector<uint32_t>, kTableCount> m_commands;
    CoptAccelMenuData m_menuData;
    CoptAccelData m_defaultData;
    CoptAccelData m_userData;
    bool m_bInit = false;
};
