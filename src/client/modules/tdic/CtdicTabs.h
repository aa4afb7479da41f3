#pragma once

#include <array>
#include <string>
#include <vector>

#include "lumeport/CengineAccessParam.h"

class CengineAccessBase;
class CengineAccessDataDict;
class CengineAccessDataDictList;
struct DdataAppParamPath;
struct DdataDocParamDictInfo;

// The tab pages of the dictionary and equivalents panes as the panes drive them: what each page
// holds and which of its controls are enabled. A page's window shows its model (the tab host
// refreshes it); the pages' own look-ups and dialogs belong to the dictionary module and are not
// here. Texts are UTF-8.

// The dictionary look-up tab "辞書参照" (895).
class CtdicRefTab {
public:
    // Takes the engine access; a different engine type reconfigures the tab. Answers 0.
    int AttachEngine(CengineAccessBase* engine);
    void DetachEngine(bool clear);
    void LookUp(const std::string& word) { m_strWord = word; }

    CengineAccessBase* m_pEngine = nullptr;
    int m_nEngineType = -1;
    int m_nReconfigured = 0;
    std::array<std::string, 3> m_fields;
    std::string m_strWord;
    void* m_pPane = nullptr;
};

// The dictionary list tab "辞書一覧" (894): the names of the attached document's dictionaries.
class CtdicListTab {
public:
    void Attach(const void* view, CengineAccessBase* engine, DdataAppParamPath* path, DdataDocParamDictInfo* info);
    void Detach();
    const CengineAccessDataDict* GetSelectedDict() const;

    const void* m_pView = nullptr;
    CengineAccessBase* m_pEngine = nullptr;
    DdataAppParamPath* m_pPath = nullptr;
    DdataDocParamDictInfo* m_pInfo = nullptr;
    std::vector<std::string> m_names;
    std::string m_strText;
    int m_nSelected = -1;
};

// The external dictionary tab "外部辞書" (886). Its outside library is not there on this system:
// the tab reports it unloaded and looks nothing up.
class CkivoTab {
public:
    bool IsLoaded() const { return m_bLoaded; }
    // Positive when the library found the word.
    int LookUp(int kind, const std::string& word);
    void Unload() { m_bLoaded = false; }

    bool m_bLoaded = false;
    const void* m_pView = nullptr;
};

// The equivalents tab "訳語" (884).
class CequivListTab {
public:
    void Clear();

    const void* m_pView = nullptr;
    std::vector<std::string> m_words;
    std::vector<std::string> m_names;
    int m_nAllListSwitch = 0;
    int m_nAllListAnswer = 0;
    int m_nCanLearn = 0;
    int m_nSelected = -1;
    int m_nLearn = 0;
    bool m_bUnlearnEnabled = false;
    bool m_bAllListEnabled = true;
};

// The part-of-speech tab "品詞" (892).
class ChinshiListTab {
public:
    void Clear();

    const void* m_pView = nullptr;
    int m_nEngineType = -1;
    std::vector<std::string> m_words;
    int m_nCanLearn = 0;
    int m_nSelected = -1;
    int m_nLearn = 0;
    bool m_bUnlearnEnabled = false;
    bool m_bLearnEnabled = true;
    bool m_bListEnabled = true;
};

// One terminology hit as the tab lists it: the word, its equivalent and the dictionary name, the
// mark records of its places and two further values.
struct DtdicYougoRow {
    std::array<std::string, 3> texts;
    // The hit as the engine gave it (Shift-JIS): the replacement takes its equivalent.
    DengineYougoEntry entry;
    std::vector<DengineMarks> marks;
    int32_t value1 = 0;
    int32_t value2 = 0;
};

// The terminology tab "用語" (893).
class CyougoListTab {
public:
    void Clear()
    {
        m_rows.clear();
        m_nSelected = -1;
    }
    // The rows of the terminology result (Shift-JIS texts of the engine, shown as UTF-8).
    void Fill(const CengineAccessParam& result, const CengineAccessParam& search, const CengineAccessDataDictList& dicts);

    const void* m_pView = nullptr;
    int m_nEngineType = -1;
    std::vector<DtdicYougoRow> m_rows;
    int m_nSelected = -1;
    bool m_bLiveUpdate = false;
};

// The tab control of a pane: pages by id, in the order added. The window program's host is a
// notebook whose pages show the models; tests record.
class ItdicTabHost {
public:
    virtual ~ItdicTabHost() = default;
    virtual bool AddTab(int id, const std::string& label) = 0;
    virtual void RemoveTab(int id) = 0;
    virtual void SelectTab(int index) = 0;
    virtual int GetSelectedTab() const = 0;
    virtual int GetTabCount() const = 0;
    // The page shows its model again.
    virtual void RefreshTab(int id) = 0;
    virtual void Place(int x, int y, int width, int height) = 0;
};
