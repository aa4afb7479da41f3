/*
 * A test builds one EditRig, sets public fields on its fakes, runs a command id through the
 * factory and reads back what the fakes recorded. The commands reach everything through the frame:
 * its active view, its edit link, its document parameters and its engine. Nothing here waits or
 * runs in the background; the engine answers inside the request itself. Fields that hold answers
 * are set before the command, while those that record are read after it.
 */
#pragma once

// The edit commands over a real pair editor and document: small edit, view and frame links around
// the editor rig, an engine access that answers the word requests from a script, an equivalents
// pane that records what it was given, and an application link with the outside steps of the
// pre-processed paste.

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/cmd/CcmdEdit.h"
#include "modules/data/CdataNDefs.h"
#include "modules/docparam/CdataDocParam.h"
#include "notifex/CmsgApi.h"
#include "notifex/CmsgRecordingDisplay.h"

#include "../edit/EditorFixture.h"
#include "CmdLinkStubs.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// Answers the word requests: a code per request (0 when not set), and the data the test put there.
class WordEngine : public CengineAccessBase {
public:
    int GetEngineType() const override { return type; }
    // The request is noted in the journal before the outcome is decided, so failed ones count as
    // well. A negative code makes the request fail and leaves the parameter block untouched; zero
    // or more fills in the data for that request and answers 1.
    int Request(int request, CengineAccessParam* param) override
    {
        journal.push_back(request);
        const int code = codes.count(request) ? codes[request] : 0;
        if (code >= 0 && param) {
            switch (request) {
            case EengineRequest::kTranslate:
                param->SetTranslateSolutions(solutions, solutionCount);
                break;
            case EengineRequest::kTranslateResult:
                // The chosen number is kept and also put into the text, so a test can see both
                // that the right candidate was asked for and that its answer arrived: number 2
                // gives "Taken 2".
                taken = param->GetTranslateSolNo();
                param->SetTranslateResult("Taken " + std::to_string(taken), {1, 2, 3}, {0});
                break;
            case EengineRequest::kGiveEquivData:
                loaded = param->GetEquivOrgText();
                break;
            case EengineRequest::kGetEquiv: param->SetEquiv(marks, word); break;
            case EengineRequest::kGetEquivList: param->SetWordList(equivList, canLearn, 0); break;
            case EengineRequest::kGetPosList: param->SetWordList(partsList, canLearn, 0); break;
            case EengineRequest::kChangeEquiv:
            case EengineRequest::kChangePos:
                changedTo = param->GetEquivChangeEntry();
                param->SetEquivResult("Changed " + std::to_string(changedTo), {0}, {0}, {9, 9});
                break;
            case EengineRequest::kSetLearnWord: learnModes.push_back(param->GetLearnMode()); break;
            case EengineRequest::kGuessAllEquiv:
                param->SetEquivArray(equivArray, equivCount);
                param->SetYougoEntries(yougo);
                break;
            case EengineRequest::kAnalyzePhrase:
                analyzed = param->GetTranslateOriginalText();
                break;
            case EengineRequest::kWordCombination: {
                // Every size offered is kept, so a test can follow how the caller enlarges its
                // buffer from one attempt to the next.
                sizes.push_back(param->GetWordCombinationSize());
                // Too small until the buffer holds what the data needs.
                if (param->GetWordCombinationSize() < wordDataNeeded) {
                    // The needed size is reported along with the failure, which lets the caller
                    // repeat the request with a large enough buffer. The early return is needed
                    // because the common end of this method would replace -1002 with the scripted
                    // code.
                    param->SetWordData({}, wordDataNeeded);
                    SetResultCode(-1002);
                    return 0;
                }
                param->SetWordData(wordData, static_cast<int>(wordData.size()));
                break;
            }
            default: break;
            }
        }
        SetResultCode(code);
        return code >= 0 ? 1 : 0;
    }
    int Count(int request) const { return static_cast<int>(std::count(journal.begin(), journal.end(), request)); }

    int type = 1;
    // The key is the request and the value its result code. A request without an entry succeeds
    // with 0.
    std::map<int, int> codes;
    std::vector<int> journal;
    DengineMarks marks;
    int word = 3;
    std::vector<DengineWordEntry> equivList, partsList;
    int canLearn = 1;
    std::string solutions;
    int solutionCount = 0;
    int taken = 0;
    // Entries can be numbered 0, so -1 stands for no change requested yet.
    int changedTo = -1;
    std::string loaded;
    std::vector<int> learnModes;
    std::vector<uint8_t> equivArray;
    int equivCount = 0;
    std::vector<DengineYougoEntry> yougo;
    std::string analyzed;
    std::vector<int> sizes;
    // At 0 no buffer counts as too small; a test sets a larger number to force the repeat.
    int wordDataNeeded = 0;
    std::vector<char> wordData;
};

class EditLink : public StubEditLink {
public:
    using StubEditLink::StubEditLink;
    void ClearTempMark() override { tempMark = 0; }
    // Sentence 0 means no mark, which is also what clearing the mark sets.
    void SetTempMark(int32_t sentence) override { tempMark = sentence; }
    bool ScrollToSent(int32_t) override { return true; }
    bool IsOrgEnglish() const override { return false; }
    void TrackWordPopup(const std::vector<DcmdPopupItem>& items, int32_t, int32_t) override
    {
        popup = items;
        ++popups;
    }
    // An empty answer plays the cancelled dialog: chosen becomes empty and the result is false.
    // The word asked for is recorded either way.
    bool RunThesaurus(const std::string& word, std::string& chosen) override
    {
        thesaurusWord = word;
        chosen = thesaurusAnswer;
        return !chosen.empty();
    }
    int RunOtherUnderstandDialog(const std::vector<std::string>& solutions) override
    {
        shownSolutions = solutions;
        ++dialogs;
        return solutionChoice;
    }

    int32_t tempMark = 0;
    std::vector<DcmdPopupItem> popup;
    int popups = 0;
    std::string thesaurusWord, thesaurusAnswer;
    std::vector<std::string> shownSolutions;
    int dialogs = 0;
    // The fake dialog returns this as it stands, so it has to be set before the command runs.
    int solutionChoice = 0;
};

class EditView : public CcmdViewLink {
public:
    explicit EditView(EditLink& edit) : m_edit(edit) {}
    DtrsRunInfo& GetTrsRunRecord() override { return record; }
    CcmdEditLink* GetCurrentEdit() override { return &m_edit; }
    // The view's own address serves as the window key; there is no real window behind it.
    const void* GetWindow() const override { return this; }
    void TakeFocus() override { ++focus; }
    void RunFileCommand(int id, DcmdParam& param) override
    {
        // Parameter 10 has to hold a pointer to the file parameters, and their string list needs
        // at least one entry, since at(0) throws on an empty one.
        auto* file = param.Pointer<DcmdFileParam>(10);
        fileCommands.push_back(id);
        fileStrings = file->stringArray;
        // Whether the file exists has to be noted while the command runs, because the caller may
        // delete its work file afterwards. The path is the first string.
        workFileExisted = std::filesystem::exists(file->stringArray.at(0));
        file->result = fileResult;
    }
    DtrsRunInfo record;
    int focus = 0;
    std::vector<int> fileCommands;
    std::vector<std::string> fileStrings;
    bool workFileExisted = false;
    intptr_t fileResult = 1;

private:
    EditLink& m_edit;
};

class EditFrame : public StubFrameLink {
public:
    EditFrame(CtaMiroEdit& edit, int direction)
        : StubFrameLink(direction), link(edit, *this), view(link), docParam(direction)
    {
    }
    CcmdViewLink* GetActiveView() override { return &view; }
    CengineAccessBase* GetEngineAccess() override { return &engine; }
    CdataDocParam* GetDocParam() override { return &docParam; }

    EditLink link;
    EditView view;
    CdataDocParam docParam;
    WordEngine engine;
};

class EquivPane : public CcmdEquivPaneLink {
public:
    bool IsPaneVisible() const override { return visible; }
    void ShowYougoTab() override { ++yougoShown; }
    // Only the list and the learned mark are kept, the mark as true for any value but 0.
    void SetEquivList(const std::vector<DengineWordEntry>& list, int, int, int, int learned) override
    {
        equiv = list;
        equivLearned = learned;
    }
    void SetPartsList(const std::vector<DengineWordEntry>& list, int, int) override { parts = list; }
    void ClearLists() override
    {
        equiv.clear();
        parts.clear();
        // Counting the clears tells a list that was emptied on purpose from one that was never
        // filled.
        ++clears;
    }
    void SetYougoList(const CengineAccessParam& result, const CengineAccessParam&, bool) override
    {
        yougoList = result.GetYougoEntries();
    }
    void RefreshYougoList() override { yougoList.clear(); }
    bool GetYougoSelection(DengineYougoEntry& entry) const override
    {
        // Without a selection the caller's entry is left as it was.
        if (!selected)
            return false;
        entry = selection;
        return true;
    }
    bool visible = true;
    int yougoShown = 0, clears = 0;
    bool equivLearned = false;
    std::vector<DengineWordEntry> equiv, parts;
    std::vector<DengineYougoEntry> yougoList;
    bool selected = false;
    DengineYougoEntry selection;
};

class EditApp : public StubAppLink {
public:
    CmsgApi* GetMsgApi() override { return &msg; }
    void PostCommand(const void* window, unsigned id) override
    {
        // Only commands posted to the main window are recorded; others are dropped without a
        // trace.
        if (window == GetMainWindow())
            posted.push_back(id);
    }
    CcmdEquivPaneLink* GetEquivPane() override { return &pane; }
    bool WriteClipboardLines(int, const std::string& file) override
    {
        workFile = file;
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete at once. It is written even when writeOk is false, so a test can also see what
        // becomes of the file after a reported failure.
        std::ofstream(file) << "line\n";
        return writeOk;
    }
    bool RunPreOpenDialog(int, std::vector<std::string>& scripts, int&) override
    {
        // This notes whether the work file was already there when the dialog came up, so the order
        // of the two steps can be checked.
        workFileAtDialog = std::filesystem::exists(workFile);
        // The list always has three entries and only the last carries the script under test.
        scripts = {"", "", inputScript};
        return dialogOk;
    }
    void ExtractDefinedWordsIfAsked(CcmdFrameLink* frame) override { extractedFor.push_back(frame); }

    CmsgApi msg;
    EquivPane pane;
    std::vector<unsigned> posted;
    std::string workFile;
    std::string inputScript;
    std::vector<CcmdFrameLink*> extractedFor;
    bool writeOk = true, dialogOk = true, workFileAtDialog = false;
};

// One pair-document window with its edit commands; the frame is the active one.
struct EditRig {
    // The flag sets the direction on both sides: true gives an English rig and direction 0, false
    // gives direction 1. The two must agree, as the frame also builds its document parameters from
    // the direction.
    explicit EditRig(bool ej = false) : rig(ej), frame(rig.edit, ej ? 0 : 1)
    {
        app.active = &frame;
        // Learning is switched on and the dictionary made writable, so a test of the refusals has
        // to change one of these two itself.
        frame.docParam.GetDictInfo().m_bUseLearnDic = 1;
        frame.docParam.GetDictInfo().m_bLearnDicReadOnly = 0;
    }
    void Run(int id, DcmdParam* param = nullptr) { factory.Execute(id, param); }
    // Each pair is an index into the parameter block and its value; entries not named keep what a
    // new block holds. The block ends with this call, so results written into it cannot be read
    // back. Use the other form for that.
    void Run(int id, std::initializer_list<std::pair<size_t, intptr_t>> words)
    {
        DcmdParam p;
        for (const auto& [i, v] : words)
            p[i] = v;
        factory.Execute(id, &p);
    }
    void Caret(int32_t sentence, int32_t offset, int16_t side)
    {
        // The typed zeros and ones keep the arguments at 16 bits, matching the type of side.
        rig.edit.SetCaretPos(sentence, offset, 0, side, int16_t{1}, int16_t{0});
    }
    // Gives a sentence stored engine data of the length (and the same phrase count on both sides).
    void StoreData(int32_t sentence, size_t length = 16, uint16_t origin = 0x100)
    {
        // The content is the same filler byte throughout; the tests vary the length and the origin
        // bits.
        std::vector<uint8_t> data(length, 7);
        const int16_t none[1] = {0};
        rig.doc->SetExtraData(sentence, 1, static_cast<int32_t>(data.size()), data.data(), 1, none, 0);
        // The translated flag is always added to the origin, so a caller passes only the origin
        // bits.
        rig.doc->SetSentFlags(sentence, static_cast<uint16_t>(origin | kNFlagTranslated), 1, 1);
        rig.doc->FlushCurSent();
    }
    std::vector<unsigned> Ids() const { return recorder->ShownIds(); }
    bool Shown(unsigned id) const
    {
        const auto ids = Ids();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    // The order of these members matters. The recorder comes first, so it is in place while the
    // others are built and goes last. The frame needs the editor inside rig, and the factory needs
    // the link inside frame, so each must follow what it refers to.
    CmsgScopedRecorder recorder;
    EditApp app;
    EditorRig rig;
    EditFrame frame;
    CcmdEditFactory factory{&frame.link};
};
