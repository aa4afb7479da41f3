#pragma once

#include <functional>
#include <string>
#include <vector>

#include "modules/tdic/CcmdEquivPaneLink.h"
#include "modules/tdic/CtdicTabs.h"

// The client of the dictionary pane "辞書ペイン": the look-up, dictionary-list and external
// dictionary tabs, tied to the engine access and dictionaries of the active document window.
class CtdicPaneSubWnd {
public:
    virtual ~CtdicPaneSubWnd() = default;

    // Adds the tabs "辞書参照", "辞書一覧" and "外部辞書" (the last removed again when its library
    // cannot be loaded from the program's folder). 0 without a pane window or when the tab control refuses a tab.
    int Create(void* paneWindow, ItdicTabHost* host);
    // The tab of a dialog id (895, 894, 886); null for any other id.
    void* GetTabDlg(int id);
    // -1 without an engine access; else the look-up tab's answer (0).
    int AttachEngine(const void* view, CengineAccessBase* engine, DdataAppParamPath* path, DdataDocParamDictInfo* info);
    void DetachEngine(bool clear);
    // The look-up tab's answer for the word (UTF-8).
    int LookUp(const std::string& word);
    bool LookUpExternal(int kind, const std::string& word);
    // "参照" or Enter: the look-up, and the same word to the external window when it is there.
    int RunLookup(const std::string& word);
    // The look-up tab takes the focus: the external window's keyword of this direction is looked
    // up when it differs from the word box's. True when it was.
    bool TakeOverExternalKeyword();
    // The program's folder, where the external library is looked for (before Create).
    std::string m_strProgramFolder;
    // A double-click chose a dictionary of the list tab: the active edit window is told.
    std::function<void()> postChosenDict;
    void SelectTab(int index);
    const CengineAccessDataDict* GetSelectedDict() const { return m_list.GetSelectedDict(); }
    void CloseExternalTab();
    void Resize(int x, int y, int width, int height);
    int GetEngineType() const { return m_nEngineType; }

    CtdicRefTab& RefTab() { return m_ref; }
    CtdicListTab& ListTab() { return m_list; }
    CkivoTab& ExternalTab() { return m_kivo; }

private:
    void refresh();

    void* m_pPane = nullptr;
    int m_nEngineType = -1;
    ItdicTabHost* m_pHost = nullptr;
    CtdicRefTab m_ref;
    CtdicListTab m_list;
    CkivoTab m_kivo;
};

// The client of the equivalents pane "訳語ペイン": the equivalents, part-of-speech and terminology
// tabs of the word and sentence at the caret, filled by the edit commands. The tabs' choices go
// back to the active view as registered messages (through post), the terminology tab's to the main
// frame (through postMain).
class CequivPaneSubWnd : public CcmdEquivPaneLink {
public:
    static constexpr int kEquivTab = 884;
    static constexpr int kPartsTab = 892;
    static constexpr int kYougoTab = 893;

    int Create(void* paneWindow, ItdicTabHost* host);
    void AttachEngine(const void* view, CengineAccessBase* engine, DdataDocParamDictInfo* info);
    // Forgets the attached window (it went) and empties the lists.
    void DetachEngine();
    void SetEquivList(const std::vector<DengineWordEntry>& list, int canLearn, int allList, int allListSwitch,
                      int learned) override;
    void SetPartsList(const std::vector<DengineWordEntry>& list, int canLearn, int learned) override;
    void SetYougoList(const CengineAccessParam& result, const CengineAccessParam& search, bool show) override;
    void ClearLists() override;
    void RefreshYougoList() override;
    bool GetYougoSelection(DengineYougoEntry& entry) const override;
    bool IsPaneVisible() const override { return isVisible && isVisible(); }
    void ShowYougoTab() override;
    int GetEquivSelection() const { return m_equiv.m_nSelected; }
    // The row of the equivalents list that the tab's last choice named and whether it asked for
    // learning; false when the list holds no such row (nothing is to be taken).
    bool GetEquivChoice(int& index, int& learn) const;
    // The same for the part-of-speech list.
    bool GetPartsChoice(int& index, int& learn) const;
    int GetEquivLearn() const { return m_equiv.m_nLearn; }
    int GetPartsSelection() const { return m_hinshi.m_nSelected; }
    int GetPartsLearn() const { return m_hinshi.m_nLearn; }
    void SetYougoLiveUpdate(bool on);

    // A tab's choice: the registered message and its value ("WM_EDIT_CHANGE_EQUIV_NOTIFY" 1 take,
    // 2 cancel learning, 3 all-list switch, 4 register; "WM_EDIT_CHANGE_PARTS_NOTIFY" 5 take,
    // 6 cancel learning; the terminology tab's highlight, replace and live-update messages).
    void Notify(const char* message, int value);
    // The edit command a view runs for a choice, with the chosen index where it takes one; 0 for
    // a message that runs none.
    static int CommandOf(const std::string& message, int value);

    CequivListTab& EquivTab() { return m_equiv; }
    ChinshiListTab& PartsTab() { return m_hinshi; }
    CyougoListTab& YougoTab() { return m_yougo; }
    ItdicTabHost* Host() const { return m_pHost; }

    std::function<bool()> isVisible;
    std::function<void()> showPane;
    std::function<void(const char* message, int value)> post;
    std::function<void(const char* message, int value)> postMain;

private:
    void refresh(int id);
    std::string dictName(int id) const;

    CequivListTab m_equiv;
    ChinshiListTab m_hinshi;
    CyougoListTab m_yougo;
    const void* m_pView = nullptr;
    DdataDocParamDictInfo* m_pInfo = nullptr;
    CengineAccessBase* m_pEngine = nullptr;
    void* m_pPane = nullptr;
    ItdicTabHost* m_pHost = nullptr;
};
