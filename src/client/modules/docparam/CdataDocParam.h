#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lumeport/CengineAccessManageDictID.h"
#include "lumeport/DdataDocParamDictInfo.h"
#include "modules/docparam/CdataDocParamWordTable.h"
#include "modules/settings/IniFileAccessor.h"
#include "modules/settings/RegistryAccessor.h"

class CdataAppParam;
class CdataDocParam;
class CdataFrameWindow;
class CdefwordMgr;
class CengineAccessBase;
class CengineAccessDataDict;

// Registers the user dictionaries of a direction (0 EJ, 1 JE) that have a shared-file ini with the
// shared-file manager: the files of the user folder, then the registry's shared list.
void RegisterSharedDicts(int direction);

// The memory-search switches of a document (0 off, non-zero on; a switch read from a mode block
// keeps its bit value).
struct DdataDocParamMode {
    int m_bExact = 1;  // "TMSrchExact", bit 0x0001
    int m_bNear = 0;  // "TMSrchNear", bit 0x0002
    int m_bPattern = 0;  // "TMSrchPattern", bit 0x0004
    int m_bAutoPattern = 0;  // "TMSrchAutoPattern", bit 0x1000
    int m_bPartialPerfect = 0;  // "TMSrchPartialPerfect", bit 0x0200
    int m_bPartialPattern = 0;  // "TMSrchPartialPattern", bit 0x0400
    int m_bTolmeck = 1;  // "TMSrchTolmeck", machine translation, bit 0x0010
    int m_bUseTM = 1;  // "OptTranUseTM": reflect the memory in the translation
};

// The English check of a document.
struct DdataDocParamSpell {
    int m_bSpellCheck = 0;  // 1 spelling and grammar, 0 spelling only
    int m_nSyntaxLevel = 0;  // 0 casual, 1 standard, 2 formal
};

// What the parameters call outside the settings: windows, the shared-file library and the
// grammar checker. The window program and the shared-file manager install their functions; an
// empty function means the service is not there, and the parameters then do what the comment says.
struct CdataDocParamHooks {
    // Puts the font and editor display settings into a view (the settings object's apply step).
    std::function<void(void* view)> applyViewSettings;
    // Hands the running English checker the document's check level (0 casual, 1 standard, other
    // formal). Missing: the checker keeps its level.
    std::function<void(int level)> setCheckLevel;
    // Asks the user for a dictionary's display name (the rename dialog without notify window):
    // true with the name on OK. Missing: the name is refused (as Cancel).
    std::function<bool(std::string& name)> askDictName;
    // Opens the translation options with the dictionary page; answers 1 for OK, 2 for Cancel and 0
    // when the sheet could not be built. styleName holds the style on entry and after OK the name
    // the sheet ended with. Missing: 0.
    std::function<int(CdataDocParam& param, std::string& styleName, bool openDictPage, bool styleFixed)> openOptions;
    // Re-attaches the dictionary pane after the list was repaired.
    std::function<void(CdataDocParam& param, CengineAccessBase* engine)> attachDictPane;
    // The main frame's style combo box: refill for the direction and make the name current.
    std::function<void(const std::string& styleName, int direction)> updateStyle;
    // Shared files: whether the manager is active; the recorded path of a downloaded dictionary
    // (empty when none); renames a dictionary (0 on success, the new path out); whether a shared
    // ini exists for a path and whether it is registered from its download path; registers a
    // dictionary. Missing functions act as an inactive manager.
    std::function<bool()> sharedActive;
    std::function<std::string(const std::string& downloadPath)> sharedRecordedPath;
    std::function<int(bool je, const std::string& oldPath, const std::string& newName, std::string& newPath)> sharedRename;
    std::function<bool(const std::string& path)> sharedHasIni;
    std::function<bool(const std::string& path)> sharedFromDownload;
    std::function<int(int direction, const std::string& path, const std::string& name)> sharedAddInfo;

    static CdataDocParamHooks& Get();
};

// The translation parameters of one document window: the memory searches that run before the
// engine, the direction's own switches and word lists (CdataDocParamEJ, CdataDocParamJE), the
// dictionary list and the English check. They are loaded from the built-in values,
// DefaultSettings.ini, the user's registry key and a style file, saved back, given to the pair
// document as blocks, reported as text and HTML, and handed to the engine.
//
// "record" arguments name where loaded values go: null for the object's own fields. "file"
// arguments are null or empty for the registry (or DefaultSettings.ini for the *Default
// operations), else a settings file. Block writers return non-zero with the block in out, 0 (out
// empty) when the block would be over 64,000 bytes; block readers return non-zero when the block
// was taken and 0 when it is damaged, never reading past its size.
//
// GUI thread only.
class CdataDocParam {
public:
    // direction: 0 English into Japanese, 1 Japanese into English. A settings object given here
    // becomes the one all parameters use (the program has one for its whole run); without one
    // the parameters use the one given before, or load nothing when there is none.
    CdataDocParam(CdataAppParam* app, CdataFrameWindow* frame, int direction);
    // Parameters of a direction without settings object or frame (helpers and tests).
    explicit CdataDocParam(int direction) : CdataDocParam(nullptr, nullptr, direction) {}
    virtual ~CdataDocParam();
    CdataDocParam(const CdataDocParam&) = delete;
    CdataDocParam& operator=(const CdataDocParam&) = delete;

    static CdataAppParam* GetAppParam();
    // Replaces the settings object all parameters use; null before the settings object goes.
    static void SetAppParam(CdataAppParam* app);
    // What a translation frame does when it is made: parameters of its direction from the
    // defaults, then the user's registry values, then the file of the current style, registered
    // for the frame in the settings object (which owns them from then on).
    static CdataDocParam* CreateForFrame(CdataAppParam& app, CdataFrameWindow* frame, int direction,
                                         intptr_t ownerHandle);

    int GetKind() const { return m_nKind; }
    CdataFrameWindow* GetFrame() const { return m_pFrame; }
    void SetOwnerWindow(intptr_t handle) { m_hOwner = handle; }
    intptr_t GetOwnerWindow() const { return m_hOwner; }
    const std::string& GetStyleName() const { return m_strStyleName; }
    void SetStyleName(const std::string& name) { m_strStyleName = name; }
    CengineAccessManageDictID* GetDictIDManager() { return m_pDictIDMgr.get(); }
    CdefwordMgr* GetDefwordMgr() { return m_pDefwordMgr.get(); }
    const std::vector<std::string>& GetMissingDicts() const { return m_missingDicts; }
    DdataDocParamDictInfo& GetDictInfo() { return m_dictInfo; }
    DdataDocParamMode& GetMode() { return m_mode; }
    DdataDocParamSpell& GetSpell() { return m_spell; }

    // Loading, saving and styles.
    virtual void InitDefaults() {}
    virtual void LoadAll(const char*) {}
    virtual void SaveAll(const char* file, CengineAccessBase* engine);
    void ClearStringArray(std::vector<std::string>& array) { array.clear(); }
    // Makes the named style (empty: the settings object's current style of the direction) the
    // parameters' style and loads its file; with saveFlag the values become the registry values.
    void SelectStyle(const std::string& name, bool saveFlag);
    void CreateDefaultStyleFile(CengineAccessBase* engine);
    void InitHeader();
    // The header word that tells that a pair document was read into these parameters.
    void SetFileRead(uint16_t value) { m_header.words[2] = value; }

    // Memory searches.
    virtual void LoadModeDefault(DdataDocParamMode* record);
    virtual void LoadMode(const char* file, DdataDocParamMode* record);
    virtual void SaveMode(const char* file);
    virtual int GetModeData(std::vector<uint8_t>& out);
    virtual int SetModeData(const uint8_t* block, size_t size);
    int GetTMSearchFlags() const;
    bool IsTMPreSearch() const;
    bool IsUseTMResult() const { return m_mode.m_bUseTM != 0; }

    // The direction's translation block.
    virtual int GetTranslationData(std::vector<uint8_t>& out);
    virtual int SetTranslationData(const uint8_t* block, size_t size, int flag);
    virtual int ApplyTranslationMode(CengineAccessBase* engine) { return engine ? 1 : 0; }

    // English check.
    virtual void LoadSpellDefault(DdataDocParamSpell* record);
    virtual void LoadSpell(const char* file, DdataDocParamSpell* record);
    virtual void SaveSpell(const char* file);
    virtual int GetSpellData(std::vector<uint8_t>& out);
    virtual int SetSpellData(const uint8_t* block, size_t size);
    virtual int SetSyntaxLevel();

    // Engine hand-over: dictionaries and switches, the check level, the view's display settings.
    virtual int ApplyToEngine(CengineAccessBase* engine, void* view);

    // Reports.
    virtual std::string GetModeText();
    virtual std::string GetModeHtml();
    virtual std::string GetWordListHtml() { return {}; }
    virtual std::string GetDictText();
    virtual std::string GetDictHtml();
    virtual std::string GetSpellText();
    virtual std::string GetSpellHtml();

    // Dictionary list and its storage.
    virtual void LoadDictDefault(DdataDocParamDictInfo* record, CengineAccessBase* engine);
    virtual int LoadDict(const uint8_t* block, size_t size);
    virtual void LoadDictSettings(const char* file, DdataDocParamDictInfo* record);
    virtual int SaveDict(std::vector<uint8_t>& out);
    virtual void SaveDictSettings(const char* file);
    virtual CengineAccessDataDictList* GetSharedDictList() { return nullptr; }
    bool HasYougoDict() const;
    // The document's dictionary list (the editor colours its dictionaries' words from it).
    virtual const CengineAccessDataDictList* GetDictList() const { return &m_dictInfo.m_dictList; }
    void CopyDictSettings(DdataDocParamDictInfo& record, int toParams);
    // The document list back to the defaults of the direction, then the user's registry values.
    virtual void ReloadDicts();

    // Dictionaries and the engine.
    virtual int SetDictToEngine(CengineAccessBase* engine, int readOnly, int defword, int reportMask);
    virtual int CloseUserDicts();
    int AddUserDict(CengineAccessBase* engine);
    int AddCheckedDict(CengineAccessBase* engine, CengineAccessDataDict& dict);
    // quietWhenMissing: a dictionary the engine does not find is left out without a message (the
    // window's own user dictionary, which a new user has not made yet).
    int CheckNewDict(CengineAccessBase* engine, CengineAccessDataDict& dict, bool quietWhenMissing = false);
    int QueryDictKind(CengineAccessBase* engine, const std::string& path);
    int QueryDictName(CengineAccessBase* engine, const std::string& path, std::string& name);
    int RefreshSharedDicts(CengineAccessBase* engine);
    int ApplyDocDictIDs(CengineAccessManageDictID& manager);
    int RenameDict(const CengineAccessDataDict& oldDict, const CengineAccessDataDict& newDict);

    // After a pair document with stored settings was opened into this frame: tells the user which
    // style or dictionaries are not available and offers the translation options.
    void CheckDocSettings();

    // The user-dictionary extension of a direction (".udc", ".jdc") and the learning one.
    static std::string GetUserDicExt(int direction);
    static std::string GetLearnDicExt(int direction);
    // The window-text colour new entries take.
    static constexpr uint32_t kWindowTextColor = 0x000000;

protected:
    // "EJ" or "JE".
    const char* dirName() const { return m_nKind == 0 ? "EJ" : "JE"; }
    std::string modeSection() const { return std::string("MODE\\") + dirName(); }
    std::string modeDefaultSection() const { return std::string("MODE.") + dirName(); }
    // The MODE store: the registry, or the file accessor pointed at the file.
    kelmora::RegIniAccessor& modeStore(const char* file);
    kelmora::RegIniAccessor& spellStore(const char* file);
    kelmora::IniFileAccessor& defaults();
    // Word lists: the chosen rendering of every entry of a table, stored under "%s%02d".
    void loadWordListDefault(const DdataDocParamWordTable& table, std::vector<std::string>& list);
    void loadWordList(const DdataDocParamWordTable& table, std::vector<std::string>& list, const char* file);
    void saveWordList(const DdataDocParamWordTable& table, const std::vector<std::string>& list, const char* file);
    // Sends a table's choices, one request per run of entries with the same headword; a negative
    // index clears the engine's specifications. 1 when every request was taken.
    int sendWordList(CengineAccessBase* engine, int index, const DdataDocParamWordTable& table,
                     const std::vector<std::string>& list, int count);
    // Lines of the reports.
    static const char* onOffText(int on) { return on ? "+" : "-"; }
    static const char* onOffHtml(int on) { return on ? "■" : "□"; }
    // "<" and ">" written as "&lt;" and "&gt;".
    static std::string escapeBrackets(const std::string& text);

private:
    void setDefaultDict(const std::string& section, CengineAccessBase* engine, DdataDocParamDictInfo& record);
    void addFolderDicts(const std::string& folder, int kind, CengineAccessDataDictList& shared);
    void readDictListFile(const std::string& listFile, CengineAccessBase* engine, CengineAccessDataDictList& shared);
    void addOptDicts(CengineAccessDataDictList& shared);
    void loadDictKeys(const std::string& section, const char* file, DdataDocParamDictInfo& record);
    void readDictList(kelmora::RegIniAccessor& store, const std::string& section, CengineAccessDataDictList& list,
                      bool aList);
    void saveDictKeys(const std::string& section, const char* file);
    void writeDictList(kelmora::RegIniAccessor& store, const std::string& section,
                       const CengineAccessDataDictList& list, bool aList);
    bool dictFileExists(const std::string& path) const;
    void saveRepairedSettings();
    CengineAccessBase* ownerEngine() const;
    // The engine access of the last activated translation frame, or null.
    CengineAccessBase* activeEngine() const;
    int sendDictList(CengineAccessBase* engine, const CengineAccessDataDictList& list);

    int m_nKind;
    intptr_t m_hOwner = -1;
    std::unique_ptr<CengineAccessManageDictID> m_pDictIDMgr;
    CdataFrameWindow* m_pFrame;
    std::string m_strStyleName;
    std::unique_ptr<CdefwordMgr> m_pDefwordMgr;
    std::vector<std::string> m_missingDicts;
    bool m_bClosing = false;
    struct Header {
        std::string appText;
        std::string resourceText;
        uint16_t words[3] = {0, 0, 0};
        std::string extra[2];
        uint32_t reserved[2] = {0, 0};
    } m_header;

protected:
    DdataDocParamMode m_mode;
    kelmora::RegistryAccessor m_modeRegistry;
    kelmora::IniFileAccessor m_modeFile;
    DdataDocParamDictInfo m_dictInfo;
    kelmora::IniFileAccessor m_dictFile;
    DdataDocParamSpell m_spell;
    kelmora::RegistryAccessor m_spellRegistry;
    kelmora::IniFileAccessor m_spellFile;
};
