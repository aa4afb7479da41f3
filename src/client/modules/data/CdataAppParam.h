#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modules/data/CdataStyleInfo.h"
#include "modules/data/DdataAppParamPath.h"
#include "modules/settings/IniFileAccessor.h"
#include "modules/settings/MyDefaultSettings.h"
#include "modules/settings/RegistryAccessor.h"

class CdataDocParam;
class CdataFrameWindow;

// The settings sections, in the order they are bound.
enum EdataSection {
    eSectionSystem,
    eSectionFrame,
    eSectionWorkspaceSummary,
    eSectionOption,
    eSectionSetup,
    eSectionDoc,
    eSectionFile,
    eSectionDialog,
    eSectionPrint,
    eSectionWorkAssistPane,
    eSectionTransRubi,
    eSectionVerifyTran,
    eSectionSharedFilesEnv,
    eSectionYougoEnv,
    eSectionDict,
    eSectionFont,
    eSectionEditor,
    eSectionWebSearch,
    eSectionBookmarkEnv,
    eSectionCount
};

// One bookmark category of the settings: its name and colour (red in the low byte, then green, blue).
struct DbookmarkCategory {
    std::string name;
    uint32_t color = 0;

    bool operator==(const DbookmarkCategory&) const = default;
};

// The program's one settings object: the identity of the installation, the installation's and the
// user's folders, every settings section in three layers (the built-in value, DefaultSettings.ini,
// the user's value in the registry or in a settings file), the translation styles, and the map from
// each document window to its translation parameters.
//
// Made once by the application, then Init; used from the GUI thread only.
class CdataAppParam {
public:
    static constexpr const char* kNoStyleName = "<スタイルなし>";

    // programFolder: the folder of the program file; empty means the running program's folder.
    // Nothing is read here except that the defaults reader is pointed at DefaultSettings.ini there.
    explicit CdataAppParam(std::string programFolder = {});
    ~CdataAppParam();
    CdataAppParam(const CdataAppParam&) = delete;
    CdataAppParam& operator=(const CdataAppParam&) = delete;

    // The start-up: identity, edition, defaults, folders, the user's folder tree, binding and loading
    // of the sections, the user's styles. False when a folder step failed; GetInitErrorText says why.
    bool Init();
    const std::string& GetInitErrorText() const { return m_strInitErrorText; }
    // Why the last document conversion or input preparation failed; the file services leave it
    // here for the caller to show. Empty until one fails.
    const std::string& GetLastErrorText() const { return m_strLastErrorText; }
    void SetLastErrorText(std::string text) { m_strLastErrorText = std::move(text); }

    // Identity.
    const std::string& GetCompanyName() const { return m_strCompanyName; }
    const std::string& GetProductName() const { return m_strProductName; }
    const std::string& GetProductKeyName() const { return m_strProductKeyName; }
    const std::string& GetEditionName() const { return m_strEditionName; }
    const std::string& GetAppTitle() const { return m_strAppTitle; }
    const std::string& GetRegistryRoot() const { return m_strRegistryRoot; }
    const std::string& GetSupportPage() const { return m_strSupportPage; }
    // The edition index of the process: 0 Vo, 1 Ruk, 2 Tesk, 3 Dravon, 4 Mirel, -1 none.
    static int GetEditionIndex();
    int GetTMIniSw() const { return m_nTMIniSw; }
    void SetTMIniSw(int value) { m_nTMIniSw = value; }
    int GetPaneDockingLayoutType() const { return m_nPaneDockingLayoutType; }

    // Folders.
    const DdataAppParamPath& GetPath() const { return m_path; }
    DdataAppParamPath* GetPathRecord() { return &m_path; }
    // The program's folder with a trailing "/".
    std::string GetModulePath() const;
    // Replaces %SystemDir%, %UserDir%, %CommonDir% and %InstallDir% (each also followed by "\" or
    // "/") with their folders and makes the result absolute.
    std::string ExpandPathMacro(const std::string& path) const;
    // Deletes the stored window layout: WORKSPACE-Summary, the framework's "Workspace" tree and FRAME.
    void WorkspaceReset();
    kelmora::MyDefaultSettings& GetDefaultSettings() { return m_defaultSettings; }
    // The registry accessor of a section (bound after Init); DICT answers the process-wide accessor.
    kelmora::RegistryAccessor& GetSectionRegistry(EdataSection section);
    // The process-wide accessor of DICT that the translation parameters use.
    static kelmora::RegistryAccessor& GetDictAccessor();

    // Copies the stop-word list and the installed styles of each direction into the user's folders
    // (an existing user copy is never overwritten) and lists every installed style. False when a
    // stop-word list could not be made in an existing user tree.
    bool CopyUserDirectionFiles(bool newlyCreated);

    // Setup stamp and translation styles.
    CdataStyleInfoList& GetStyleList() { return m_styleList; }
    const std::string& GetStyleName(int direction) const { return m_strStyleName[direction & 1]; }
    void SetStyleName(int direction, const std::string& name) { m_strStyleName[direction & 1] = name; }
    const std::string& GetSetupUpdateTime(int direction) const { return m_strSetupUpdateTime[direction & 1]; }
    void SetSetupUpdateTime(int direction, const std::string& time) { m_strSetupUpdateTime[direction & 1] = time; }
    void LoadSetupSetting(const char* settingsFile);
    void SaveSetupSetting(const char* settingsFile);
    // The setup block of a pair document: three records (marker, style name, update time), each a
    // 4-byte little-endian count, the Shift-JIS text with its zero, and padding to 4 bytes.
    std::vector<uint8_t> WriteSetupBlock(int direction) const;
    // Reads a setup block; false (and the direction's style name emptied) when the marker record is
    // not valid. A valid block sets a non-empty style name.
    bool ReadSetupBlock(int direction, const uint8_t* block, size_t size);

    // Bookmark categories.
    bool loadBookmarkDefault(std::vector<DbookmarkCategory>& list);
    void LoadBookmarkEnvSetting(const char* settingsFile);
    void SaveBookmarkEnvSetting(const char* settingsFile);
    const std::vector<DbookmarkCategory>& GetBookmarkCategories() const { return m_bookmarkCategories; }
    void SetBookmarkCategories(std::vector<DbookmarkCategory> list) { m_bookmarkCategories = std::move(list); }

    // The type of the file being opened or saved (9: the Ruk edition's pair document).
    int GetCurrentFileType() const { return m_nCurrentFileType; }
    void SetCurrentFileType(int type) { m_nCurrentFileType = type; }
    // Set while the grammar checker runs.
    bool IsGrammarCheckerRunning() const { return m_bGrammarCheckerRunning; }
    void SetGrammarCheckerRunning(bool running) { m_bGrammarCheckerRunning = running; }
    // Whether the second dictionary list file of DefaultSettings.ini is read; off unless the
    // installation turns it on.
    bool IsSecondDictListEnabled() const { return m_bSecondDictList; }
    void SetSecondDictListEnabled(bool enabled) { m_bSecondDictList = enabled; }

    // Frame parameters map. The settings object owns the parameters in it.
    void SetDocParam(CdataFrameWindow* window, CdataDocParam* param);
    void RemoveDocParam(CdataFrameWindow* window);
    CdataDocParam* GetDocParam(CdataFrameWindow* window = nullptr) const;
    CdataFrameWindow* GetFrameOfDocParam(const CdataDocParam* param) const;
    void SetLastActivatedFrame(CdataFrameWindow* window) { m_pLastActivatedFrame = window; }
    int GetFrameCount(int direction) const;
    int GetChildFrameCount(int direction) const;
    std::vector<CdataFrameWindow*> GetChildFrames() const;
    bool IsAnyFrameBusy() const;
    void CloseUserDicts(int direction);
    void SetDictToAllEngines(int direction, int value);
    void ReloadAllDicts();
    void OnFrameActivated(CdataFrameWindow* window);

private:
    struct Section {
        kelmora::RegistryAccessor registry;
        kelmora::IniFileAccessor file;
    };

    void initRegistryRoot();
    bool initPaths();
    bool initSystemPath();
    void initCommonPath();
    bool initHomePath();
    bool initUserPath();
    void copyLearningData();
    void loadSetupDefault();
    void bindUserSettings();
    void listUserStyles(int direction);
    // The accessor of a section's load or save: the registry, or the section's settings-file accessor
    // pointed at the given file; the section is selected by name.
    kelmora::RegIniAccessor& chooseAccessor(EdataSection section, const char* settingsFile);

    std::string m_strProgramFolder;
    std::string m_strInitErrorText;
    CdataStyleInfoList m_styleList;
    kelmora::MyDefaultSettings m_defaultSettings;
    std::string m_strCompanyName;
    std::string m_strProductName;
    std::string m_strProductKeyName;
    std::string m_strEditionName;
    std::string m_strAppTitle;
    std::string m_strRegistryRoot;
    int m_nTMIniSw = 0;
    std::string m_strSupportPage;
    std::array<Section, eSectionCount> m_sections;
    int m_nPaneDockingLayoutType = 0;
    std::string m_strStyleName[2] = {kNoStyleName, kNoStyleName};
    std::string m_strSetupUpdateTime[2];
    std::vector<DbookmarkCategory> m_bookmarkCategories;
    DdataAppParamPath m_path;
    std::map<CdataFrameWindow*, std::unique_ptr<CdataDocParam>> m_docParams;
    CdataFrameWindow* m_pLastActivatedFrame = nullptr;
    std::string m_strLastErrorText;
    int m_nCurrentFileType = 0;
    bool m_bGrammarCheckerRunning = false;
    bool m_bSecondDictList = false;
};
