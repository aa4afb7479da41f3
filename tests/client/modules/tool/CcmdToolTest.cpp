// The tool commands over a real pair editor: the unknown-word and frequency lists, the script
// command's questions; the program's dialogs are a host that answers as the test says.

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/data/CdataAppParam.h"
#include "modules/tool/CcmdTool.h"
#include "modules/tool/CtoolScriptData.h"
#include "notifex/CmsgRecordingDisplay.h"
#include "tallyer/CfreqList.h"

#include "../cmd/FindHarness.h"
#include "Sjis.h"
#include "TestFolder.h"
#include "WholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The engine finds the words "QQ" and "ZZ" wherever they stand, and takes locks.
class UnknownWordEngine : public CengineAccessBase {
public:
    // Lock requests are answered by lockAnswer and unlocks by 1. Any other type is handled as a
    // search for the next unknown word from the given offset. The return value says the request
    // was served; whether a word was found is told by the result code, 1 or 0.
    int Request(int type, CengineAccessParam* param) override
    {
        journal.push_back(type);
        if (type == EengineRequest::kLock || type == EengineRequest::kUnLock)
            return type == EengineRequest::kLock ? lockAnswer : 1;
        const std::string& text = param->GetFindUnknownWordText();
        // npos is the largest size_t, so a word that is absent loses to one that is present. In "a
        // ZZ b QQ" from offset 0, QQ is at 7 and ZZ at 2, so ZZ is reported first.
        size_t best = std::string::npos;
        for (const char* word : {"QQ", "ZZ"})
            best = std::min(best, text.find(word, static_cast<size_t>(param->GetFindUnknownWordOffset())));
        if (best == std::string::npos) {
            SetResultCode(0);
        } else {
            param->SetFindUnknownWordResult(static_cast<int>(best), 2, text.substr(best, 2));
            SetResultCode(1);
        }
        return 1;
    }
    // Request types in the order they came, so tests can check that the lock encloses the
    // searches.
    std::vector<int> journal;
    int lockAnswer = 1;
};

// A frame whose engine is the fake above, owned by the frame so that tests can reach its journal
// and lock answer.
class ToolFrame : public FindFrame {
public:
    using FindFrame::FindFrame;
    CengineAccessBase* GetEngineAccess() override { return &engine; }
    UnknownWordEngine engine;
};

// Stands in for the program's dialogs: it answers from its public fields and logs each call as
// text, so one comparison checks both the order of calls and their arguments. It installs itself
// on construction and removes itself on destruction, so only one should live at a time.
class FakeToolHost : public IcmdToolHost {
public:
    FakeToolHost() { Install(this); }
    ~FakeToolHost() override { Install(nullptr); }
    bool AskDirection(int& direction) override
    {
        calls.push_back("direction");
        direction = chosenDirection;
        // A negative direction plays the user's cancel.
        return chosenDirection >= 0;
    }
    bool SelectScript(std::string& path) override
    {
        calls.push_back("select");
        // Reports success even with an empty script, so the command itself has to notice that no
        // path was chosen.
        path = script;
        return true;
    }
    bool RunScript(int direction, const CtoolScriptData& request, bool wait) override
    {
        calls.push_back("run " + std::to_string(direction) + " " + request.m_strDocType + " " + request.m_strPath +
                        (wait ? " wait" : "") + (request.m_bNotify ? " notify" : ""));
        return true;
    }
    bool AskSaveFile(const std::string& folder, const std::string& extension, const std::string& name,
                     const std::string& filter, std::string& path) override
    {
        calls.push_back("save " + folder + " " + extension + " " + name + " " + filter);
        path = savePath;
        // An empty savePath plays a cancelled dialog.
        return !savePath.empty();
    }
    bool AskFreqListOutput(std::string& path) override
    {
        calls.push_back("freq " + path);
        // Looked up while the dialog is open, because the command removes its input file before it
        // returns and the test could not see it afterwards.
        proposedInputs = fs::exists(workFolder / "frq-1") && fs::exists(workFolder / "frq-0");
        // The path arrives holding the proposed name, which is kept unless the test sets another.
        path = freqPath.empty() ? path : freqPath;
        return !cancelFreq;
    }
    void OpenInNotepad(const std::string& path) override { calls.push_back("notepad " + path); }
    std::string GetDocumentPath() override { return documentPath; }
    void CheckEnglish(CcmdEditLink&) override { calls.push_back("check"); }

    int chosenDirection = -1;
    std::string script;
    std::string savePath;
    std::string freqPath;
    bool cancelFreq = false;
    std::string documentPath;
    fs::path workFolder;
    bool proposedInputs = false;
    std::vector<std::string> calls;
};

// Ties a pair editor, frame, settings and host together in a temporary folder, with direction 0
// for ej and 1 otherwise. Member order matters: frame is built on rig.edit and so follows rig, and
// host comes last so that it is uninstalled before anything else is destroyed.
struct ToolRig {
    explicit ToolRig(bool ej) : rig(ej), frame(rig.edit, ej ? 0 : 1)
    {
        app.active = &frame;
        app.settings = &settings;
        // The trailing slash is part of the setting; the expected dialog folder in the tests below
        // ends with it too.
        settings.GetPathRecord()->m_strWorkPath = (folder.Path() / "work").string() + "/";
        settings.GetPathRecord()->m_strUserSubPath[ej ? 0 : 1] = (folder.Path() / (ej ? "ej" : "je")).string() + "/";
        fs::create_directories(folder.Path() / "work");
        host.workFolder = folder.Path() / "work";
        rig.edit.SetEngineAccess(&frame.engine);
    }
    void Run(int id) { CcmdToolFactory().Execute(id, nullptr); }

    CmsgScopedRecorder recorder;
    TestFolder folder{"tool"};
    CdataAppParam settings{"/nonexistent-program-folder"};
    EditorRig rig;
    ToolFrame frame;
    FindApp app;
    FakeToolHost host;
};

TEST(CcmdToolUnknownWords, EachWordOnceInOrderOfFindingAsAHeadwordLineOfItsDirection)
{
    const struct {
        bool ej;
        std::string list;
        std::string dialog;
    } cases[] = {
        {true, "ZZ:\r\nQQ:\r\n", "opt default.opt 英日辞書ソースファイル (*.opt)|*.opt|全てのファイル (*.*)|*.*||"},
        {false, "*ZZ = \r\n*QQ = \r\n", "dic default.dic 日英辞書ソースファイル (*.dic)|*.dic|全てのファイル (*.*)|*.*||"},
    };
    for (const auto& c : cases) {
        ToolRig t(c.ej);
        // ZZ stands before QQ in the first sentence, which fixes the order of the list. The
        // repeats in the last sentence must add nothing, so the count stays at 2.
        t.rig.Fill({{"a ZZ b QQ", ""}, {"none", ""}, {"QQ QQ ZZ", ""}});
        // The caret starts in the last sentence, yet the list must begin with words from the
        // first, and the caret must be back here afterwards.
        t.rig.edit.SetCaretPos(2, 1, 0, int16_t{0}, int16_t{1}, int16_t{0});
        t.host.savePath = (t.folder.Path() / "words.src").string();
        t.Run(36098);
        EXPECT_EQ(ReadWholeFile(t.host.savePath), c.list) << c.ej;
        const std::string folder = (t.folder.Path() / (c.ej ? "ej" : "je")).string() + "/";
        EXPECT_EQ(t.host.calls, (std::vector<std::string>{"save " + folder + " " + c.dialog, "notepad " + t.host.savePath}));
        const auto& shown = t.recorder->Shown();
        ASSERT_GE(shown.size(), 2u);
        // The count is the last message but one, since another is shown after it.
        EXPECT_NE(shown[shown.size() - 2].text.find("未知語は 2 個ありました。"), std::string::npos);
        EXPECT_EQ(t.frame.engine.journal.front(), EengineRequest::kLock);
        EXPECT_EQ(t.frame.engine.journal.back(), EengineRequest::kUnLock);
        int32_t sentence = 0, offset = 0, sub = 0;
        int16_t side = 0;
        t.rig.edit.GetCaretPos(sentence, offset, sub, side);
        EXPECT_EQ(sentence, 2) << "the caret goes back where it was";
    }
}

TEST(CcmdToolUnknownWords, NothingOnTheTranslationSideNoWordsAndARefusedLock)
{
    ToolRig t(true);
    t.rig.Fill({{"QQ", "QQ"}});
    t.host.savePath = (t.folder.Path() / "words.opt").string();
    // The fourth argument is the side, here 1 for the translation. The command must stop there
    // before it even asks for the lock, although both sides contain an unknown word.
    t.rig.edit.SetCaretPos(1, 0, 0, int16_t{1}, int16_t{1}, int16_t{0});
    t.Run(36098);
    EXPECT_TRUE(t.frame.engine.journal.empty());
    EXPECT_TRUE(t.host.calls.empty());

    t.rig.Fill({{"none", ""}});
    t.Run(36098);
    ASSERT_FALSE(t.recorder->Shown().empty());
    EXPECT_EQ(t.recorder->Shown().back().text, "未知語はありません。");
    EXPECT_TRUE(t.host.calls.empty());

    t.frame.engine.lockAnswer = 0;
    // Cleared so that the comparison below sees only the requests of the refused run.
    t.frame.engine.journal.clear();
    t.rig.Fill({{"QQ", ""}});
    t.Run(36098);
    EXPECT_EQ(t.frame.engine.journal, std::vector<int>{EengineRequest::kLock}) << "no search, no unlock of a lock never taken";
    EXPECT_TRUE(t.host.calls.empty());
    EXPECT_FALSE(fs::exists(t.host.savePath));
}

TEST(CcmdToolFreqList, TheNextFreeInputNameAndTheDocumentsNameGiveTheList)
{
    ToolRig t(true);
    t.rig.Fill({{"the cat and the dog", ""}, {"the end", ""}});
    // Occupies the first input name with foreign content, which must survive the command.
    WriteWholeFile(t.host.workFolder / "frq-0", "someone else's");
    // Only the last extension is replaced: "report.v1.edh" gives "report.v1_freq.txt", and the dot
    // before v1 stays.
    t.host.documentPath = (t.folder.Path() / "report.v1.edh").string();
    t.Run(36099);
    const std::string list = (t.folder.Path() / "report.v1_freq.txt").string();
    EXPECT_EQ(t.host.calls, (std::vector<std::string>{"freq " + list, "notepad " + list}));
    EXPECT_TRUE(t.host.proposedInputs) << "frq-0 was taken: the text went to frq-1";
    // "the" occurs twice in the first sentence and once in the second, giving 3. The words counted
    // once follow in order of first appearance.
    EXPECT_EQ(ReadWholeFile(list), "the\t3\r\ncat\t1\r\nand\t1\r\ndog\t1\r\nend\t1\r\n");
    EXPECT_FALSE(fs::exists(t.host.workFolder / "frq-1")) << "the input is removed";
    EXPECT_TRUE(fs::exists(t.host.workFolder / "frq-0"));

    // A list that cannot be written says so; a cancelled one says nothing.
    t.host.calls.clear();
    // The folder does not exist, so opening the list for writing fails.
    t.host.freqPath = (t.folder.Path() / "no-folder" / "x.txt").string();
    t.Run(36099);
    EXPECT_EQ(t.recorder->Shown().back().text, "頻度リスト出力に失敗しました。");
    const size_t shown = t.recorder->Shown().size();
    // The unwritable path is still set, so a command that ignored the cancel would show the
    // failure message again and raise the count.
    t.host.cancelFreq = true;
    t.Run(36099);
    EXPECT_EQ(t.recorder->Shown().size(), shown);
}

TEST(CfreqListTally, RunsOfOneCharacterClassAreWords)
{
    const std::string text = Sjis("東京タワーへ行く。Tokyo123 東京") + "\xB1\xB2 Tokyo";
    const auto words = CfreqList::Tally(text);
    // Higher counts come first and ties keep the order of first appearance, so 東京 precedes Tokyo
    // at 2 each. A change of class ends a word: 行く splits into kanji and hiragana, and Tokyo123
    // into letters and digits. The full stop is not counted, and the two half-width katakana bytes
    // form one word.
    const std::vector<std::pair<std::string, int>> expected = {
        {Sjis("東京"), 2}, {"Tokyo", 2}, {Sjis("タワー"), 1}, {Sjis("へ"), 1}, {Sjis("行"), 1}, {Sjis("く"), 1},
        {"123", 1},        {"\xB1\xB2", 1}};
    EXPECT_EQ(words, expected);
}

TEST(CcmdToolScript, TheDirectionIsAskedWithoutAWindowAndAnEmptyDocumentIsOffered)
{
    ToolRig t(false);
    t.host.script = "/s/run.sh";
    t.rig.Fill({{"text", ""}});
    t.Run(36037);
    // The direction comes from the frame, here 1, so the host is not asked for it. The script is
    // started with notification and without waiting.
    EXPECT_EQ(t.host.calls, (std::vector<std::string>{"select", "run 1 New /s/run.sh notify"}));

    t.host.calls.clear();
    t.rig.Fill({});
    t.Run(36037);
    EXPECT_EQ(t.host.calls, (std::vector<std::string>{"select", "run 1 Opened /s/run.sh notify"}));

    // No window: the direction first; its cancel ends the command, and so does no script chosen.
    t.app.active = nullptr;
    t.host.calls.clear();
    t.host.chosenDirection = 0;
    t.Run(36037);
    EXPECT_EQ(t.host.calls, (std::vector<std::string>{"direction", "select", "run 0 New /s/run.sh notify"}));
    t.host.calls.clear();
    t.host.chosenDirection = -1;
    t.Run(36037);
    // The cancel must end the command before a script is selected.
    EXPECT_EQ(t.host.calls, std::vector<std::string>{"direction"});
    t.host.calls.clear();
    t.host.chosenDirection = 1;
    // The direction is now accepted, but the empty path means that nothing may be run.
    t.host.script.clear();
    t.Run(36037);
    EXPECT_EQ(t.host.calls, (std::vector<std::string>{"direction", "select"}));
}

}  // namespace
