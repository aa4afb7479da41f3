#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modules/data/CdataStyleInfo.h"
#include "modules/data/DbookmarkCategory.h"
#include "modules/data/DdataAppParamPath.h"
#include "modules/data/DdataSettings.h"
#include "modules/settings/IniFileAccessor.h"
#include "modules/settings/MyDefaultSettings.h"
#include "modules/settings/RegistryAccessor.h"

class CdataDocParam;
class CdataFrameWindow;
class CdataEditView;
class CdataTrmFontTarget;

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

// The program's one settings object: the identity of the installation, the installation's and the
// user's folders, every settings section in three layers (the built-in value, DefaultSettings.ini,
// the user's value in the registry or in a settings file), the translation styles, and the map from
// each document window to its translation parameters.
//
// Made once by the application, then Init; used from the GUI thread only.
class CdataXMLUserTagManage;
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
    // Opening one file asks for the program's folder more than once (the open command's checks,
    // its import, the window), and each ask resolves the folder's links on the disk. While a scope
    // lives, GetModulePath on its thread resolves each program folder once and answers the same
    // for it again.
    class FolderScope {
    public:
        FolderScope();
        ~FolderScope();
        FolderScope(const FolderScope&) = delete;
        FolderScope& operator=(const FolderScope&) = delete;

    private:
        friend class CdataAppParam;
        struct Dseen {
            std::string folder;
            std::string resolved;
        };
        FolderScope* m_pOuter;
        std::vector<Dseen> m_seen;
    };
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

    // Raised while an environment settings file is being imported: the bookmark categories then
    // flow from the settings into the options, not back.
    bool IsImporting() const { return m_bImporting; }
    void SetImporting(bool importing) { m_bImporting = importing; }

    // The type of the file being opened or saved (9: the Ruk edition's pair document).
    int GetCurrentFileType() const { return m_nCurrentFileType; }
    void SetCurrentFileType(int type) { m_nCurrentFileType = type; }
    // The output path of a file translation run's input: the input path with the name and
    // extension of the output type index (1-11, as the save dialog's filter index) of the direction.
    static std::string MakeOutputFileName(const std::string& input, int direction, int outputIndex);

    // The XML user tag table (null until loaded) and the id of its entry chosen for the next XML
    // import (-1 none). Documents share the table so that their entries outlive a reload.
    std::shared_ptr<CdataXMLUserTagManage> m_pXMLTagTable;
    int32_t m_nXmlTagTableId = -1;
    // Set while the grammar checker runs.
    bool IsGrammarCheckerRunning() const { return m_bGrammarCheckerRunning; }
    void SetGrammarCheckerRunning(bool running) { m_bGrammarCheckerRunning = running; }
    // EJ: the text being read in is plain US-ASCII (the pre-open dialog's answer).
    bool IsAsciiSource() const { return m_bAsciiSource; }
    void SetAsciiSource(bool ascii) { m_bAsciiSource = ascii; }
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

    // The sections below follow one convention: a defaults reader fills a record (the settings
    // object's own when given null) from DefaultSettings.ini over its current values; a load reads
    // the user's values of the registry, or of the settings file when a non-empty path is given,
    // each key with the field's current value as default; a save writes them to the same place.

    // Fonts and colours of the pair editor.
    void LoadFontDefault(DfontSetting* target);
    void LoadFontSetting(const char* settingsFile);
    void SaveFontSetting(const char* settingsFile);
    DfontSetting& GetFontSetting() { return m_font; }

    // Layout switches of the pair editor, and carrying the settings into an editor window.
    void LoadEditorDefault(DeditorSetting* target);
    void LoadEditorSetting(const char* settingsFile);
    void SaveEditorSetting(const char* settingsFile);
    DeditorSetting& GetEditorSetting() { return m_editor; }
    // Puts the fonts into the editor (and its linked editor when the editor is the active one of
    // the pair) and into the translation-memory manager, and the colours with those of the last
    // activated frame's dictionaries into the document's colour table. 0 for a null editor, else 1.
    int ApplyFontToView(CdataEditView* editor);
    // Puts the five layout switches into the displays of the editor and its linked editor.
    // 0 for a null editor, else 1.
    int ApplyEditorToView(CdataEditView* editor);
    // The translation-memory manager the fonts go to, or null; the application sets it while the
    // manager exists.
    void SetTrmAccessManage(CdataTrmFontTarget* manager) { m_pTrmAccessManage = manager; }

    // Page layout of printing.
    void LoadPrintDefault(DprintSetting* target);
    void LoadPrintSetting(const char* settingsFile);
    void SavePrintSetting(const char* settingsFile);
    // 0 when the margins fit the default printer's page (the pixel margins and spacing are then
    // set), 1 when left and right are too wide, 2 when top and bottom are too tall, 3 when there is
    // no default printer.
    int CheckPrintMargins();
    DprintSetting& GetPrintSetting() { return m_print; }

    // Ruby translation look. The defaults record is process-wide and only loadTransRubiDefault
    // changes it.
    void loadTransRubiDefault();
    void LoadTransRubiSetting(const char* settingsFile);
    void SaveTransRubiSetting(const char* settingsFile);
    DtransRubiSetting& GetTransRubiSetting() { return m_transRubi; }
    static const DtransRubiSetting& GetTransRubiDefault();

    // Web search engines and histories. The defaults append to the target's lists.
    void LoadWebSearchDefault(DwebSearchSetting* target);
    void LoadWebSearchSetting(const char* settingsFile);
    void SaveWebSearchSetting(const char* settingsFile);
    DwebSearchSetting& GetWebSearchSetting() { return m_webSearch; }
    // Trims the keyword in place and puts it at the front of the keyword history (at most 20).
    // 1 when the history holds it afterwards, 0 when it is empty or the history is switched off.
    int AddFindString(std::string& keyword);

    // The main window.
    void loadFrameDefault();
    // Reads the user's FRAME values when Restore is on, and the stored placement into placement
    // when it is not null (a placement outside the work area gets the default normal rectangle).
    void LoadFrameSetting(WINDOWPLACEMENT* placement, const char* settingsFile);
    void SaveFrameSetting(const WINDOWPLACEMENT* placement, const char* settingsFile);
    void LoadFramePlacement(WINDOWPLACEMENT* placement, kelmora::RegIniAccessor& accessor);
    void SaveFramePlacement(const WINDOWPLACEMENT* placement, kelmora::RegIniAccessor& accessor);
    bool HasFramePlacement();
    DframeSetting& GetFrameSetting() { return m_frame; }

    // Search histories of each document kind (0 EJ, 1 JE, 2 the application document), values of
    // dialogs, and the small switches of OPTION, SYSTEM, WORK_ASSIST_PANE and YOUGO_ENV.
    void LoadDocSetting(int kind, std::vector<std::string>& findStrings, uint16_t& findMode,
                        std::unique_ptr<WINDOWPLACEMENT>& placement);
    void SaveDocSetting(int kind, const std::vector<std::string>& findStrings, uint16_t findMode,
                        const WINDOWPLACEMENT* placement);
    void GetDialogInt(const std::string& dialog, const std::string& key, int& value, int defaultValue);
    void GetDialogString(const std::string& dialog, const std::string& key, std::string& value,
                         const std::string& defaultValue);
    void SetDialogInt(const std::string& dialog, const std::string& key, int value);
    void SetDialogString(const std::string& dialog, const std::string& key, const std::string& value);
    void LoadOptionSetting(const char* settingsFile);
    void SaveOptionSetting(const char* settingsFile);
    void LoadSystemSetting(const char* settingsFile);
    void SaveSystemSetting(const char* settingsFile);
    void LoadWorkAssistPaneSetting();
    void SaveWorkAssistPaneSetting();
    void LoadYougoEnvSetting(const char* settingsFile);
    void SaveYougoEnvSetting(const char* settingsFile);
    int GetMouseOver() const { return m_nMouseOver; }
    void SetMouseOver(int value) { m_nMouseOver = value; }
    int GetActiveTab() const { return m_nActiveTab; }
    void SetActiveTab(int value) { m_nActiveTab = value; }
    int GetLiveUpdate() const { return m_nLiveUpdate; }
    void SetLiveUpdate(int value) { m_nLiveUpdate = value ? 1 : 0; }

    // Files, libraries, engines and shared files.
    void loadEngineDefault();
    void loadFileDefault();
    void loadSharedFilesEnvDefault();
    void LoadFileSetting(const char* settingsFile);
    void SaveFileSetting(const char* settingsFile);
    void LoadSharedFilesEnvSetting(const char* settingsFile);
    void SaveSharedFilesEnvSetting(const char* settingsFile);
    DfileSetting& GetFileSetting() { return m_file; }
    // The exit step: saves the print settings to the registry. Answers 1.
    int Term();

    // Back-translation style and font.
    void loadVerifyTranDefault();
    void LoadVerifyTranSetting(const char* settingsFile);
    void SaveVerifyTranSetting(const char* settingsFile);
    DverifyTranSetting& GetVerifyTranSetting() { return m_verifyTran; }
    const DverifyTranSetting& GetVerifyTranDefault() const { return m_verifyTranDefault; }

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

    DfontSetting m_font;
    DeditorSetting m_editor;
    CdataTrmFontTarget* m_pTrmAccessManage = nullptr;
    DprintSetting m_print;
    DtransRubiSetting m_transRubi;
    DwebSearchSetting m_webSearch;
    DframeSetting m_frame;
    int m_nMouseOver = 1;
    int m_nActiveTab = 0;
    int m_nLiveUpdate = 0;
    DfileSetting m_file;
    std::array<int, 3> m_sharedFilesDefault{1, 1, 1};
    DverifyTranSetting m_verifyTran;
    DverifyTranSetting m_verifyTranDefault;
    int m_nCurrentFileType = 0;
    bool m_bGrammarCheckerRunning = false;
    bool m_bSecondDictList = false;
    bool m_bImporting = false;
    bool m_bAsciiSource = false;
};
