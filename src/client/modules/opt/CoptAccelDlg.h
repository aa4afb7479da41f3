#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modules/opt/CoptAccelData.h"
#include "modules/opt/CoptAccelKeyEdit.h"

class CoptAccelDataMgr;
class CoptAccelMenuData;
class CoptAccelMenuElement;
class CoptAccelMenuParam;

// The logic of the dialog "アクセラレータキーの設定": browse the commands by category, see a
// command's keys, capture and assign a key, remove a key or move it to the top, reset to the
// defaults, import and export shortcut files. It works on a copy of the manager's user table;
// nothing reaches the manager until the caller hands GetAccelData to it after OK. The window shows
// the three lists, the texts and the button states it keeps and forwards the user's actions.
class CoptAccelDlg {
public:
    static constexpr const char* kCaption = "アクセラレータキーの設定";
    static constexpr const char* kFileFilter = "アクセラレータキーファイル (*.acl)|*.acl|すべてのファイル|*";
    static constexpr const char* kExportTitle = "アクセラレータキーファイルのエクスポート";
    static constexpr const char* kImportTitle = "アクセラレータキーファイルのインポート";

    // The items of one list box: texts, the item data and the selection (-1 none).
    template <class T>
    struct List {
        std::vector<std::string> texts;
        std::vector<T*> data;
        int selection = -1;
    };

    void SetAccelDataMgr(CoptAccelDataMgr* manager) { m_pManager = manager; }
    CoptAccelDataMgr* GetManager() const { return m_pManager; }
    // The working table becomes a copy of the user table; the lists are filled.
    void OnInitDialog();
    CoptAccelData& GetAccelData() { return m_accelData; }
    CoptAccelKeyEdit& GetKeyEdit() { return m_keyEdit; }

    const List<CoptAccelMenuParam>& GetCategories() const { return m_categories; }
    const List<CoptAccelMenuElement>& GetCommands() const { return m_commands; }
    const List<CoptAccelParam>& GetKeys() const { return m_keys; }
    const std::string& GetDescription() const { return m_strDescription; }
    // The owner of the held key, shown with its label while there is one.
    bool IsAssignmentShown() const { return m_bAssignmentShown; }
    const std::string& GetAssignment() const { return m_strAssignment; }
    bool CanAssign() const { return m_bCanAssign; }
    bool CanRemove() const { return m_bCanRemove; }
    bool CanMoveToTop() const { return m_bCanToTop; }

    void SelectCategory(int index);
    void SelectCommand(int index);
    void SelectKey(int index);

    // The key box's notifications (see CoptAccelKeyEdit).
    int OnKeyNotify(int code, uint32_t entry);
    // Assigns the held key to the selected command; a key another command holds is moved after
    // the user agrees.
    void OnAssign();
    void OnRemove();
    void OnMoveToTop();
    // Asks, then takes the defaults.
    void OnReset();
    // After the file dialog: asks, then reads the file; an unreadable file is reported and the
    // working table stays.
    void Import(const std::string& path);
    // After the file dialog: writes the working table; a failure is reported. True when written.
    bool Export(const std::string& path);

    std::string FormatOrphanCommand(uint32_t command) const;
    static std::string FormatKey(uint32_t entry);

private:
    void refresh();
    void fillCategoryList();
    void onCategoryChanged();
    void fillCommandList(const CoptAccelMenuParam* category);
    void onCommandChanged();
    void fillKeyList(CoptAccelParam* param);
    void showCommandDescription(const CoptAccelMenuElement* element);
    void showKeyAssignment(uint32_t entry);
    void updateKeyButtons();
    std::string firstName(uint32_t command) const;

    CoptAccelDataMgr* m_pManager = nullptr;
    const CoptAccelMenuData* m_pMenuData = nullptr;
    CoptAccelData m_accelData;
    CoptAccelKeyEdit m_keyEdit;
    List<CoptAccelMenuParam> m_categories;
    List<CoptAccelMenuElement> m_commands;
    List<CoptAccelParam> m_keys;
    std::string m_strDescription;
    std::string m_strAssignment;
    bool m_bAssignmentShown = false;
    bool m_bCanAssign = false;
    bool m_bCanRemove = false;
    bool m_bCanToTop = false;
};
