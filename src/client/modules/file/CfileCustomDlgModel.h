#pragma once

#include "modules/file/CfilePreOpenTypeModel.h"
#include "modules/file/CtoolScriptManager.h"

#include <cstdint>
#include <string>
#include <vector>

class CdataAppParam;
struct DdataFileEnv;
class CdataXMLServices;

// What the program's file dialogs remember and collect, without a window. Each command keeps its
// own dialog settings section: the last folder ("Dir") and filter ("Idx"), stored only when the
// user chose a file. Filter indexes are 1-based, as the settings keep them. Texts are UTF-8.
class CfileCustomDlgModel {
public:
    // The section and title of a command id (36000, 36098, 57601, 57604); empty for other ids.
    struct Dcommand {
        std::string section;
        std::string title;
    };
    static Dcommand CommandOf(int commandId);

    // filterIndex 0 or less: the section's "Idx" (1 when none is kept).
    CfileCustomDlgModel(CdataAppParam& settings, int commandId, int filterIndex);
    virtual ~CfileCustomDlgModel() = default;

    CdataAppParam& GetSettings() { return m_settings; }
    int GetCommand() const { return m_nCommand; }
    const std::string& GetSection() const { return m_strSection; }
    const std::string& GetTitle() const { return m_strTitle; }
    int GetFilterIndex() const { return m_nFilterIndex; }
    // The section's "Dir", else the user folder, unless the caller names a folder of its own.
    const std::string& GetInitialFolder() const { return m_strInitialFolder; }
    void SetInitialFolder(const std::string& folder) { m_strInitialFolder = folder; }
    // A file was chosen: its folder becomes "Dir", the filter "Idx". An empty path stores nothing.
    void Chosen(const std::string& path, int filterIndex);

protected:
    CdataAppParam& m_settings;
    int m_nCommand;
    std::string m_strSection;
    std::string m_strTitle;
    int m_nFilterIndex;
    std::string m_strInitialFolder;
};

// The open, insert and save dialog's extra choices: direction, encoding, pre- or post-filter,
// script, XML tag filter, defined-word extraction and "open after saving". The caller builds the
// model, Init fills the lists, the window moves their selections and reports file and filter
// changes, OnFileNameOK takes the answers. The filter list is the command's own filter text.
class CfileCustomOpenModel : public CfileCustomDlgModel {
public:
    static constexpr const char* kNotApplied = "適用しない";
    static constexpr const char* kPreRunner = "前処理フィルタ";
    static constexpr const char* kPostRunner = "後処理フィルタ";
    static constexpr const char* kInsertQuestion =
        "指定された以下のファイルは、作業中のウィンドウと翻訳種別が合っていません。\r\n強制的に挿入しますか?\r\n\r\n%s";
    static constexpr const char* kOverwriteQuestion = "%s は既に存在します。\r\n上書きしますか?";
    static constexpr int kEncodingCount = 7;

    // direction 0 EJ, 1 JE, -1 none; encodingIndex into the seven code pages (-1 none selected,
    // the file's own is detected); withFilters false
    // when the settings turn the filter and script choices off (nothing of theirs is read or kept).
    // activeFormat: the active pair document's original format (the save list widens with it).
    CfileCustomOpenModel(CdataAppParam& settings, int commandId, int direction, const std::string& fileName,
                         int filterIndex, int encodingIndex, bool withFilters = true, int32_t activeFormat = 0);

    // The settings' XML tag-filter table (before Init).
    void SetTagFilterTable(std::vector<DfileTagFilter> table) { m_tagFilters = std::move(table); }
    // Whether defined words can be extracted; read from the installation unless set (before Init).
    void SetCanExtract(bool can) { m_nCanExtract = can ? 1 : 0; }

    bool IsOpen() const { return m_nCommand == 57601; }
    bool IsInsert() const { return m_nCommand == 36000; }
    bool IsSave() const { return m_nCommand == 57604; }

    // The toolkit's filter text ("name|pattern|...") and the names of its entries.
    const std::string& GetWildcard() const { return m_strWildcard; }
    const std::vector<std::string>& GetFilterNames() const { return m_filterNames; }
    // The file type a filter index stands for (20: all files, 0: none or out of range).
    int32_t FilterType(int filterIndex) const;
    // The file name the dialog starts with: the given name without folder and extension; for save
    // without its direction suffix and with the save extension of the filter.
    std::string FileNameFor(int filterIndex) const;

    // Fills the lists from the settings and folders.
    void Init();

    // Which controls are on for a file type.
    struct Denabled {
        bool encoding = false;
        bool filters = false;
        bool tagFilter = false;
        bool defword = false;
        bool outApp = false;
    };
    Denabled EnabledFor(int32_t fileType) const;
    // The type the controls follow: the filter's, or for the filters that list several types the
    // type of the selected file.
    int32_t ControlType(int filterIndex, int32_t selectedType) const;

    // A radio of the open dialog: the filter list comes from the direction's folder.
    void OnDirection(int direction);
    // A selection in the open or insert dialog. The type is detected; an existing file is examined
    // and its direction and encoding taken. Answers the enabling to show.
    Denabled OnSelectionChanged(DdataFileEnv& env, CdataXMLServices* xml, const std::string& path, int filterIndex);

    // OK with a file name. False keeps the dialog open (the insert question answered other than Yes).
    // A save name without extension gets the filter's; path is changed in place.
    bool OnFileNameOK(DdataFileEnv& env, std::string& path, int filterIndex);

    // The toolkit asks about overwriting the name as typed; a save name that got its extension only
    // at OK is asked about here. False when the user keeps the existing file.
    static bool MayOverwrite(const std::string& typed, const std::string& path);

    // Lists, in the dialog's order; the window moves their selections.
    DfileChoice m_encodings;
    DfileChoice m_filters;
    DfileChoice m_scripts;
    DfileChoice m_tagFilterChoice;
    bool m_bDefwordShown = false;
    bool m_bDefwordChecked = false;
    bool m_bOutAppChecked = false;

    // Answers (valid after OnFileNameOK).
    int m_nDirection;
    int m_nInitialDirection;
    int32_t m_nFileType = 0;
    int m_nEncoding = 0;
    std::string m_strFilterFolder;
    std::string m_strFilterFile;
    int m_nFilterSel = 0;
    std::string m_strFilterScript;
    std::string m_strUserScript;
    int m_nScriptSel = 0;
    int m_nTagFilterSel = 0;
    int32_t m_nTagFilterId = -1;
    bool m_bOpenAfterSave = false;
    bool m_bExtractDefWords = false;
    bool m_bConvertText = true;
    bool m_bWithFilters;

    // The chosen code page (of m_nEncoding); 0 when no entry was selected (detect it).
    int32_t GetCodePage() const;
    bool m_bEncodingChosen = false;

private:
    bool canExtract() const;
    void fillFilters();
    void takeFilterAndScript(const char* runner);

    CtoolScriptManager m_scriptManager;
    // The file the last selection examined, the encoding it left and whether a direction radio
    // was chosen after it.
    std::string m_strExamined;
    int m_nExaminedEncoding = -1;
    bool m_bDirectionPicked = false;
    std::string m_strFileName;
    int32_t m_nActiveFormat;
    std::string m_strWildcard;
    std::vector<std::string> m_filterNames;
    std::vector<DfileTagFilter> m_tagFilters;
    int m_nCanExtract = -1;
};

// The folder chooser's answer: a chosen folder as it is, a chosen file as its folder.
std::string CfileSelectedFolder(const std::string& chosen);

// The question for a file whose direction cannot be told: the title and what OK does.
namespace CfileOpenTypeModel {
constexpr const char* kTitle = "翻訳種別が判定できません";
constexpr const char* kNoChoice = "翻訳種別が選択されていません。";
// The title with "(" + file name + ")" appended.
std::string Title(const std::string& path);
// OK with the radio value (-1 none, 0 EJ, 1 JE): false, with the message shown, while none is chosen.
bool OnOK(int direction);
}  // namespace CfileOpenTypeModel
