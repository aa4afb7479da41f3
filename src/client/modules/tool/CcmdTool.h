#pragma once

#include "modules/cmd/CcmdBase.h"

#include <map>
#include <string>
#include <vector>

class CeditNEditBase;
struct CtoolScriptData;

// The program's side of the tool commands: its dialogs, the script runner and the viewer. The window
// program installs one; tests install fakes. Without one the tool commands do nothing.
class IcmdToolHost {
public:
    virtual ~IcmdToolHost() = default;
    static IcmdToolHost* Get();
    static void Install(IcmdToolHost* host);

    // The direction dialog for no file: false when cancelled, else the chosen direction.
    virtual bool AskDirection(int& direction) = 0;
    // The script selection dialog: false when cancelled, else the chosen script's path (empty: none).
    virtual bool SelectScript(std::string& path) = 0;
    // The main frame's script runner.
    virtual bool RunScript(int direction, const CtoolScriptData& request, bool wait) = 0;
    virtual bool IsQuitPending() { return false; }
    // A save dialog opened in folder: false when cancelled, else the chosen path.
    virtual bool AskSaveFile(const std::string& folder, const std::string& extension, const std::string& name,
                             const std::string& filter, std::string& path) = 0;
    // Asks the output name of a frequency list, starting from the proposed one: false when cancelled.
    virtual bool AskFreqListOutput(std::string& path) = 0;
    virtual void OpenInNotepad(const std::string& path) = 0;
    // The path of the active document (empty for an unsaved one).
    virtual std::string GetDocumentPath() = 0;
    // The English check of the edit control's document through the grammar checker.
    virtual void CheckEnglish(CcmdEditLink& edit) = 0;
    // The main frame refuses input but to the progress window meanwhile.
    virtual void BeginModalState() {}
    virtual void EndModalState() {}
};

// The tool menu's command: a user script (36037), the English check (36096, with the checker's
// 36103 and 36104), the analysis of a sentence (36097), the unknown-word list (36098) and the
// frequency list (36099). It acts on the active document window. Lives for one call.
class CcmdTool : public CcmdBase {
public:
    using CcmdBase::CcmdBase;

    void Execute(int id, DcmdParam* param) override;

    void execScript();
    void execEnglishCheck();
    void execAnalyze();
    void execUnknownWordList();
    void execFreqList();
    // True when the whole document was searched; the words are then in the two maps.
    bool getUnknownWordList();
    // One headword line per word in the order of first finding ("%s:" EJ, "*%s = " JE), Shift-JIS
    // with CR LF; false (and the failure shown) when the file cannot be written.
    bool writeUnknownWordList(int direction, const std::string& path);

    // The unknown words: word to count, and the words in the order of their first finding.
    std::map<std::string, int> m_mapWordCount;
    std::vector<std::string> m_arrWords;

private:
    // The sentence count of the edit's numbering.
    static int32_t lastSentence(CeditNEditBase& editor);
};

// Makes CcmdTool commands for the active document window.
class CcmdToolFactory : public CcmdFactory {
public:
    std::unique_ptr<CcmdBase> Create() override;
};

// Writes the original of every sentence, one line each, to path as Shift-JIS: false (and the
// failure shown) when it cannot be written.
bool CtoolWriteOriginalText(CdataNBase& doc, uint16_t numbering, const std::string& path);
