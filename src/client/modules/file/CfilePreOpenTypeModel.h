#pragma once

#include "modules/file/CtoolScriptManager.h"

#include <cstdint>
#include <string>
#include <vector>

class CdataAppParam;

// One entry of the settings' XML tag-filter table.
struct DfileTagFilter {
    int32_t id = 0;
    std::string name;
    bool valid = true;
};

// A choice list of the dialog: the texts and the selected position (-1: none).
struct DfileChoice {
    std::vector<std::string> items;
    int selection = -1;

    std::string Selected() const
    {
        return selection >= 0 && selection < static_cast<int>(items.size()) ? items[selection] : std::string();
    }
    // Selects position, or the first entry when there is no such position.
    void Select(int position) { selection = position >= 0 && position < static_cast<int>(items.size()) ? position : 0; }
};

// What the question before opening a file asks and answers, without a window: the translation
// direction, the encoding, the pre-filter of the direction's "prefilter" folder, the input script
// of the user script list, the XML tag filter and whether the document's defined words are
// extracted. The caller switches the rows that fit the file on or off before Init; the dialog moves
// the selections and calls OnEJ, OnJE and OnOK as the user acts. The last pre-filter and script
// positions are kept in the dialog settings "FileOpen" (FIdx, SIdx). Texts are UTF-8.
class CfilePreOpenTypeModel {
public:
    static constexpr const char* kSection = "FileOpen";
    static constexpr const char* kNotApplied = "適用しない";
    static constexpr const char* kRunnerName = "前処理フィルタ";
    static constexpr const char* kNoDirection = "翻訳種別を指定してください";
    static constexpr int kEncodingCount = 7;

    // direction 0 EJ, 1 JE, -1 not chosen yet; codePage the one the file suggests.
    CfilePreOpenTypeModel(CdataAppParam& settings, int direction, int32_t codePage);

    // Rows the caller enables (before Init).
    bool m_bFiltersEnabled = true;
    bool m_bTagFilterEnabled = false;
    bool m_bEncodingEnabled = true;
    bool m_bDirectionEnabled = true;
    // The settings' XML tag-filter table, in table order (before Init).
    void SetTagFilterTable(std::vector<DfileTagFilter> table) { m_tagFilters = std::move(table); }
    // The edition decides the proposed script; taken from the settings unless set here.
    void SetEditionName(std::string name) { m_strEdition = std::move(name); }

    // Fills the lists and selects the stored or given positions.
    void Init();
    void OnEJ() { setDirection(0); }
    void OnJE() { setDirection(1); }
    // Takes the selections as answers. False, with the message shown, while no direction is chosen:
    // the dialog stays open.
    bool OnOK();

    // The lists, in the dialog's order; a dialog moves their selections.
    DfileChoice m_encodings;
    DfileChoice m_filters;
    DfileChoice m_scripts;
    DfileChoice m_tagFilterChoice;
    // The defined-word check box: shown only when extraction is possible.
    bool m_bDefwordShown = false;
    bool m_bDefwordChecked = false;

    // Answers.
    int GetDirection() const { return m_nDirection; }
    int32_t GetCodePage() const { return m_nCodePage; }
    const std::string& GetPreFilterFolder() const { return m_strPreFilterFolder; }
    const std::string& GetPreFilterFile() const { return m_strPreFilterFile; }
    const std::string& GetRunnerScript() const { return m_strRunnerScript; }
    const std::string& GetInputScript() const { return m_strInputScript; }
    int32_t GetTagFilterId() const { return m_nTagFilterId; }
    bool IsNonAscii() const { return m_bNonAscii; }
    // The settings' defined-word flag, which OK writes.
    bool IsDefWordExtract() const;

private:
    void setDirection(int direction);
    void fillFilters();

    CdataAppParam& m_settings;
    CtoolScriptManager m_scriptManager;
    std::string m_strEdition;
    std::vector<DfileTagFilter> m_tagFilters;
    int m_nDirection;
    int32_t m_nCodePage;
    int m_nEncodingIndex = 0;
    std::string m_strPreFilterFolder;
    std::string m_strPreFilterFile;
    int m_nFilterIndex = 0;
    std::string m_strRunnerScript;
    std::string m_strInputScript;
    int m_nScriptIndex = 0;
    int m_nTagFilterIndex = 0;
    int32_t m_nTagFilterId = 0;
    bool m_bNonAscii = false;
};
