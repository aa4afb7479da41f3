#pragma once

#include <array>
#include <string>
#include <vector>

#include "lumeport/CengineAccessParam.h"
#include "modules/assist/QzLibLoader.h"

class CengineAccessBase;
class CengineAccessDataDict;
class CengineAccessDataDictList;
struct DdataAppParamPath;
struct DdataDocParamDictInfo;

// The tab pages of the dictionary and equivalents panes as the panes drive them: what each page
// holds and which of its controls are enabled. A page's window shows its model (the tab host
// refreshes it); the pages' own look-ups and dialogs belong to the dictionary module and are not
// here. Texts are UTF-8.

// The dictionary look-up tab "辞書参照" (895): a word box with the history of the shown direction,
// the dictionary text of the last word and the direction label.
class CtdicRefTab {
public:
    static constexpr int kNoEntry = -4016;

    // Takes the engine access; a different engine type switches the history. Answers 0.
    int AttachEngine(CengineAccessBase* engine);
    // With clear the boxes and the label empty and the controls are disabled.
    void DetachEngine(bool clear);
    // 1 when text was shown or the word was blank, -1 without an engine or when the look-up failed.
    int LookupWord(const std::string& word);
    // The word (blanks and tabs cut) goes first; one entry that begins with it goes.
    void AddToHistory(const std::string& word);
    // The label and the word box's list follow the direction (0 EJ, 1 JE); others change nothing.
    void SwitchHistory(int engineType);

    CengineAccessBase* m_pEngine = nullptr;
    int m_nEngineType = -1;
    int m_nReconfigured = 0;
    bool m_bEnabled = false;
    std::string m_strLabel;
    // The word box (UTF-8) and its list, newest first.
    std::string m_strWord;
    std::vector<std::string> m_history;
    // The text box (UTF-8).
    std::string m_strText;
    // The other direction's history while this one shows.
    std::array<std::vector<std::string>, 2> m_saved;
    void* m_pPane = nullptr;
};

// The dictionary list tab "辞書一覧" (894): the attached document's dictionaries with their kind
// and place (the network place of a shared one while shared files are active).
class CtdicListTab {
public:
    void Attach(const void* view, CengineAccessBase* engine, DdataAppParamPath* path, DdataDocParamDictInfo* info);
    void Detach();
    const CengineAccessDataDict* GetSelectedDict() const;

    const void* m_pView = nullptr;
    CengineAccessBase* m_pEngine = nullptr;
    DdataAppParamPath* m_pPath = nullptr;
    DdataDocParamDictInfo* m_pInfo = nullptr;
    std::string m_strLabel;
    std::vector<std::string> m_names;
    std::vector<std::string> m_kinds;
    std::vector<std::string> m_places;
    std::string m_strText;
    int m_nSelected = -1;
};

// The external dictionary tab "外部辞書" (886): hosts the window of libepwing.so, loaded by its
// absolute path beside the program. Without the library or one of its five functions the tab keeps
// its placeholder and every call answers false. Keywords cross as Shift-JIS.
class CkivoTab {
public:
    static constexpr const char* kLibraryFile = "libepwing.so";
    static constexpr const char* kNotifyMessage = "WM_OPT_REGIST_TDIC_NOTIFY";
    static constexpr const char* kPlaceholder = "外部辞書ペインを準備中です...";
    static constexpr int kKeywordBytes = 256;
    static constexpr int kTranslationBytes = 1024;

    CkivoTab() = default;
    ~CkivoTab() { UnloadEpwing(); }
    CkivoTab(const CkivoTab&) = delete;
    CkivoTab& operator=(const CkivoTab&) = delete;

    // The library file beside the program (programFolder is absolute); empty for a relative folder:
    // a bare or relative name would let the loader search elsewhere.
    static std::string LibraryPath(const std::string& programFolder);
    // 1 when the library and its five functions were found.
    int LoadEpwing(const std::string& libraryPath);
    void UnloadEpwing();
    bool IsLoaded() const { return m_bLoaded; }
    // The window inside parent (a wxWindow*), made once; a keyword passed before goes to it.
    void* CreateWindow(void* parent);
    bool HasWindow() const { return m_pWindow != nullptr; }
    void* GetWindow() const { return m_pWindow; }
    // The keyword (UTF-8) of an engine type: kept, and handed to the window when there is one.
    bool PassKeyword(int engineType, const std::string& keyword);
    bool GetKeyword(std::string& keyword);
    bool GetKeyword(std::string& keyword, std::string& translation);
    bool LookupKeyword();

    int m_nKeywordType = -1;
    std::string m_strKeyword;
    const void* m_pView = nullptr;
    // The folder of the user's books ("<user>/epwing/"), told to a library that asks for one before
    // its window is made.
    std::string m_strBookFolder;

private:
    using BookFolderFn = void (*)(const char*);
    using CreateFn = void* (*)(void*, const char*);
    using SetKeywordFn = int (*)(const char*, const char*);
    using GetKeywordFn = int (*)(char*, int, const char*);
    using GetKeyword2Fn = int (*)(char*, int, char*, int, const char*);
    using LookupFn = int (*)();

    QzLibLoader m_lib;
    bool m_bLoaded = false;
    void* m_pWindow = nullptr;
    BookFolderFn m_setBookFolder = nullptr;
    CreateFn m_create = nullptr;
    SetKeywordFn m_setKeyword = nullptr;
    GetKeywordFn m_getKeyword = nullptr;
    GetKeyword2Fn m_getKeyword2 = nullptr;
    LookupFn m_lookup = nullptr;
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
    // word, equivalent, dictionary name; the part of speech apart.
    std::array<std::string, 3> texts;
    std::string partOfSpeech;
    int dictCode = 0;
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
    // The rows of the terminology search (source): its equivalent records walked with the lines of
    // its dictionary text, each record kept where the guess (filter) found the same place, with the
    // guess's place. Texts are the engine's Shift-JIS, shown as UTF-8.
    void SetEquivList(const CengineAccessParam* filter, const CengineAccessParam* source, const CengineAccessDataDictList& dicts);
    void Fill(const CengineAccessParam& result, const CengineAccessParam& search, const CengineAccessDataDictList& dicts)
    {
        SetEquivList(&result, &search, dicts);
    }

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
