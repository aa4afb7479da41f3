/*
 * Lets tests run the grammar client without the real checker, a window or a user. The client calls
 * the functions in operations(), which answer from the one shared Script and log most calls there.
 * Its select and replace commands reach a RecordingHost, which applies replacements to its own
 * text, and each dialog opening is stored as a Shown before the next queued action is played.
 * Fixture ties these together: SetUp resets the Script, so answers must be filled in after it, and
 * Open must succeed before Check can work.
 */
#pragma once

// A scripted checker, a recording host and a scripted dialog for the client's tests.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "modules/grammar/CduckCorrection.h"
#include "modules/grammar/DuckGc.h"

namespace duckscript {

// One answer of GCS: its code, the length it takes and the findings it reports.
struct Sentence {
    int code = 0;
    // 0 means everything that remains of the text.
    int taken = 0;
    std::vector<GcError> errors;
};

// The defaults describe a checker that starts, finds nothing and reports no failure, so a test
// sets just the answers it is about.
struct Script {
    int initCode = 0;
    // Returned by Ginit for modes other than 1, which is how a level change can fail after a good
    // start.
    int levelCode = 0;
    int failedFile = kGcNoFile;
    int descCode = 0;
    int statsCode = 0;
    int profileCode = 0;
    unsigned char state = 0;
    // Used from the front, one per GCS call without the re-check bit; once empty, GCS answers with
    // code 4.
    std::deque<Sentence> sentences;
    Sentence recheck;  // the answer to every re-check (mode bit 128)
    std::map<int, std::string> texts;  // message kind -> main text
    std::string closing;              // kind 4's second text
    int alternativesFirst = 704;      // op 0
    int alternativesPersonal = 704;   // op 1
    int alternativesFinish = 704;     // op 2
    // The length is given because the text contains zero bytes: without it the string would end
    // after "receive". Two words of 7 letters, each with its zero, make 16.
    std::string alternatives = std::string("receive\0relieve\0", 16);
    // 0 and 8 are where the two words begin. 1000 lies outside the 16 bytes, and the tests expect
    // no third candidate from it.
    std::vector<std::uint16_t> offsets = {0, 8, 1000};
    int personalOpen = 0;
    int personalAdd = 0;
    std::vector<std::string> log;
    std::vector<std::string> added;
    // Storage of the records handed out.
    std::vector<GcError> records;
};

inline Script& script()
{
    // One instance for the whole program, which the functions of the table can reach without
    // capturing anything. It outlives a test, so SetUp has to reset it.
    static Script s;
    return s;
}

inline const GcOperations& operations()
{
    // The entries are matched to the members of GcOperations by position, so their order must not
    // change.
    static const GcOperations table = {
        [](unsigned char mode, GcInitBuffer* init, GcUser*) {
            script().log.push_back("Ginit " + std::to_string(mode) + " level " + std::to_string(init->level));
            init->failedFile = script().failedFile;
            // Mode 1 is the start and has its own code, so a test can fail either the start or the
            // level.
            return mode == 1 ? script().initCode : script().levelCode;
        },
        [](const char* text, int remaining, int mode, int position, int* taken, GcUser* user) {
            Script& s = script();
            // Logs the text from the position onward, up to remaining characters or the
            // terminating zero, as in "GCS 1 @15 Next.".
            s.log.push_back("GCS " + std::to_string(mode) + " @" + std::to_string(position) + " "
                            + std::string(text + position, strnlen(text + position, remaining)));
            Sentence answer;
            // A re-check doesn't use up the queue, so the answers for later sentences stay in
            // step.
            if (mode & 128) {
                answer = s.recheck;
            } else if (!s.sentences.empty()) {
                answer = s.sentences.front();
                s.sentences.pop_front();
            } else {
                answer.code = 4;
            }
            *taken = answer.taken ? answer.taken : static_cast<int>(strnlen(text + position, remaining));
            // Word 0 is the sentence's first word.
            const std::string first(text + position, strcspn(text + position, " ."));
            std::snprintf(user->words[0].text, sizeof user->words[0].text, "%s", first.c_str());
            // The records are copied into the Script because the caller gets pointers to them, and
            // answer is gone when this function returns. They stay valid until the next GCS call.
            s.records = answer.errors;
            // Fills each slot up to kGcMaxErrors, with null after the last finding, so no pointer
            // of an earlier sentence survives.
            for (int i = 0; i < kGcMaxErrors; ++i)
                user->errors[i] = i < static_cast<int>(s.records.size()) ? &s.records[i] : nullptr;
            return answer.code;
        },
        [](int op, GcError*, GcMessageRequest* request, GcUser*) {
            if (op != 1)
                return 0;
            const auto it = script().texts.find(request->kind);
            if (request->kind == 4 && !script().closing.empty())
                request->texts[2] = script().closing.c_str();
            // A kind without a text counts as success with nothing filled in, except kind 8, which
            // fails.
            if (it == script().texts.end())
                return request->kind == 8 ? -1 : 0;
            // Kind 8 delivers its text in slot 3, the others in slot 1; the closing text of kind 4
            // goes to slot 2.
            request->texts[request->kind == 8 ? 3 : 1] = it->second.c_str();
            return 0;
        },
        [](unsigned char, unsigned char, int*, GcUser*) {
            script().log.push_back("end");
            return 0;
        },
        [](unsigned char, unsigned char rule, int op, unsigned char* state, unsigned char, GcUser*) {
            // Just the state query is logged and scripted; other operations succeed silently.
            if (op == 1) {
                script().log.push_back("Gprofile " + std::to_string(rule));
                *state = script().state;
                return script().profileCode;
            }
            return 0;
        },
        [](int op, int, int, int, void**, unsigned char*, unsigned char, GcUser*) {
            script().log.push_back("Gdesc " + std::to_string(op));
            return op == 1 ? script().descCode : 0;
        },
        [](int, GcUser*) { return script().statsCode; },
        [](const char*, const char** text, const std::uint16_t** offsets, std::uint16_t*, int op, int, GcUser*) {
            *text = script().alternatives.c_str();
            *offsets = script().offsets.data();
            return op == 0 ? script().alternativesFirst : op == 1 ? script().alternativesPersonal
                                                                   : script().alternativesFinish;
        },
        [](int op, GcDictionaryRequest* request, GcUser*) {
            if (op == 1)
                return script().personalOpen;
            // The word is recorded before the code is returned, so a failed add can be told from
            // one that was never tried.
            script().added.emplace_back(request->word);
            return script().personalAdd;
        }};
    return table;
}

// A host window over one text: it applies the client's select and replace commands.
class RecordingHost : public DuckHost {
public:
    explicit RecordingHost(std::string text) : text(std::move(text)) {}
    void OnDuckCommand(unsigned id) override
    {
        // The command carries only its id; range and text wait in the shared exchange record and
        // must be read during the call.
        const DuckHostExchange& x = DuckGetHostExchange();
        if (id == 36103) {
            log.push_back("select " + std::to_string(x.start) + ".." + std::to_string(x.end));
            selStart = x.start;
            selEnd = x.end;
        } else if (id == 36104) {
            log.push_back("replace " + std::to_string(x.start) + ".." + std::to_string(x.end) + " " + x.text);
            // The range is the old one, while the new text may be shorter or longer, so later
            // offsets in text can shift.
            text.replace(x.start, x.end - x.start, x.text);
        }
        // Runs last, so the callback finds the command already logged and applied.
        if (onCommand)
            onCommand(id);
    }
    void ScrollCaret() override {}
    // Just logs the call; selStart and selEnd keep the range of the last select command.
    void SetSel(int start, int end) override { log.push_back("setsel " + std::to_string(start) + " " + std::to_string(end)); }

    std::string text;
    int selStart = 0;
    int selEnd = 0;
    std::vector<std::string> log;
    std::function<void(unsigned)> onCommand;
};

// What each opening of the dialog showed.
struct Shown {
    std::string text;
    std::string selected;
    std::string message;
    std::vector<std::string> candidates;
    bool listEnabled = false;
    bool replaceEnabled = false;
    bool deleteEnabled = false;
    bool ignoreEnabled = false;
    bool explainEnabled = false;
    std::vector<std::string> groups;
};

// Installs the scripted checker, records messages and runs the dialog with one action per opening:
// "replace", "replace:N" (candidate N), "delete", "skip", "stop", "ignore", "skip sentence",
// "group:N then replace", "edit:TEXT then skip" / "edit:TEXT then replace".
class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        script() = Script();
        DuckSetOperations(&operations());
        DuckGetUi().message = [this](const void*, const std::string& text, bool) { messages.push_back(text); };
        DuckGetUi().runDialog = [this](CduckCorrection& dialog) {
            Shown s;
            s.text = dialog.Text();
            s.selected = dialog.Text().substr(dialog.SelStart(), dialog.SelEnd() - dialog.SelStart());
            s.message = dialog.Message();
            s.candidates = dialog.Candidates();
            s.listEnabled = dialog.ListEnabled();
            s.replaceEnabled = dialog.ReplaceEnabled();
            s.deleteEnabled = dialog.DeleteEnabled();
            s.ignoreEnabled = dialog.IgnoreEnabled();
            s.explainEnabled = dialog.ExplainEnabled();
            for (const auto& g : dialog.Groups())
                s.groups.push_back(g.text + " [" + g.name + "]");
            shown.push_back(s);
            // Without a queued action the finding is skipped, so a check with more openings than
            // actions still comes to an end.
            const std::string action = actions.empty() ? "skip" : actions.front();
            if (!actions.empty())
                actions.pop_front();
            act(dialog, action);
            return dialog.Closed();
        };
        // Looks up the member at each call, so a test may set pump after SetUp or leave it empty.
        DuckGetUi().pump = [this] {
            if (pump)
                pump();
        };
    }
    void TearDown() override
    {
        // Ends the connection while the scripted operations are still installed, since it was
        // opened through them. The hooks go afterwards because they hold a pointer to this
        // fixture.
        DuckEndGc();
        DuckSetOperations(nullptr);
        DuckGetUi() = DuckUi();
    }

    static void act(CduckCorrection& dialog, const std::string& action)
    {
        // Splits at the first " then " and plays the rest by recursion: "group:1 then replace"
        // chooses group 1, then replaces. An edit text must therefore not contain " then " itself.
        const auto then = action.find(" then ");
        const std::string first = action.substr(0, then);
        if (first.rfind("edit:", 0) == 0)
            dialog.Edit(first.substr(5));
        else if (first.rfind("group:", 0) == 0)
            dialog.ChooseGroup(std::stoi(first.substr(6)));
        else if (first.rfind("replace:", 0) == 0) {
            dialog.SelectCandidate(std::stoi(first.substr(8)));
            dialog.Replace();
        } else if (first == "replace")
            dialog.Replace();
        else if (first == "delete")
            dialog.Delete();
        else if (first == "skip")
            dialog.Skip();
        else if (first == "stop")
            dialog.Stop();
        else if (first == "ignore")
            dialog.Ignore();
        else if (first == "skip sentence")
            dialog.SkipSentence();
        if (then != std::string::npos)
            act(dialog, action.substr(then + 6));
    }

    // A data folder with both files; DuckInitGc on it.
    int Open(int level = 0)
    {
        std::filesystem::create_directories(folder.Path() / "sys");
        // Empty files will do, because the scripted checker never reads them and the client
        // refuses to start if either is missing.
        std::ofstream(folder.Path() / "sys" / "gen3mjpa.dat") << "";
        std::ofstream(folder.Path() / "sys" / "genpfjpa.dat") << "";
        return DuckInitGc(nullptr, nullptr, "Mirel-TolmeckV4", (folder.Path().string() + "/").c_str(), level, 757);
    }

    int Check(RecordingHost& host, int spelling = 1)
    {
        return DuckCheckText(&host, 36103, 36104, host.text.c_str(), static_cast<int>(host.text.size()), 0,
                             static_cast<int>(host.text.size()), spelling);
    }

    static GcError Error(int start, int length, std::vector<std::string> replacements = {})
    {
        GcError e{};
        e.rule = 1;
        e.next = -1;
        e.alternative = -1;
        e.start = start;
        e.length = length;
        // The records point into these strings and are copied around, so the strings must stay put
        // for the whole run. Adding to the end of a deque doesn't move its elements, as a vector
        // might.
        static std::deque<std::string> storage;
        std::string& joined = storage.emplace_back();
        for (const std::string& r : replacements) {
            // The replacements are laid end to end, each closed by a zero, and found by offset:
            // "or" and "nor" would start at 0 and 3.
            e.replacementOffsets[e.replacementCount++] = static_cast<std::int32_t>(joined.size());
            joined += r;
            joined.push_back('\0');
        }
        // Taken after the last append, since growing the string can move its characters. Null when
        // there are no replacements.
        e.replacements = e.replacementCount ? joined.c_str() : nullptr;
        return e;
    }

    TestFolder folder{"duck"};
    std::vector<std::string> messages;
    std::deque<std::string> actions;
    std::vector<Shown> shown;
    std::function<void()> pump;
};

}  // namespace duckscript
