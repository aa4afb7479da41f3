// The dictionary commands: what they close, hold, upload and send again around the outside dialogs,
// over shared-file trees in temporary folders and stand-in browser libraries.

#include "TestFolder.h"
#include "commonvault/CsharedFileMgr.h"
#include "lumeport/CengineAccessDataDict.h"
#include "modules/cmd/CcmdTdic.h"
#include "modules/cmd/CcmdTrsState.h"
#include "modules/docparam/CdataDocParam.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

// A view without an edit window: the words to register or look up come from the host instead. Its
// own address serves as the window handle, and focus counts how often a command gives the focus
// back.
class TdicView : public CcmdViewLink {
public:
    DtrsRunInfo& GetTrsRunRecord() override { return record; }
    CcmdEditLink* GetCurrentEdit() override { return nullptr; }
    const void* GetWindow() const override { return this; }
    void TakeFocus() override { ++focus; }
    DtrsRunInfo record;
    int focus = 0;
};

class TdicFrame : public CcmdFrameLink {
public:
    // The direction goes both to the document parameters, which hold the dictionary list, and to
    // GetTranKind, so the two agree. There is no engine behind this frame; sending dictionaries
    // shows up as entries in the host's trace.
    explicit TdicFrame(int direction) : params(direction), m_direction(direction) {}
    CcmdViewLink* GetActiveView() override { return &view; }
    CengineAccessBase* GetEngineAccess() override { return nullptr; }
    int GetTranKind() const override { return m_direction; }
    CcmdTrsStateHolder& GetTrsStateHolder() override { return holder; }
    void SetEngineTimerId(unsigned) override {}
    unsigned GetEngineTimerId() const override { return 0; }
    void ShowProgress(const std::string&, int32_t, int32_t, bool, int) override {}
    void AnimateIcon(int) override {}
    const void* GetWindow() const override { return this; }
    CdataDocParam* GetDocParam() override { return &params; }

    TdicView view;
    CdataDocParam params;
    CcmdTrsStateHolder holder;

private:
    int m_direction;
};

class TdicHost : public CcmdTdicHost {
public:
    // Installing makes this object the host that the commands find, and the destructor takes it
    // away again. Two hosts must not overlap in time, since the end of the first would also remove
    // the second. The frame is held by reference and has to be declared before the host.
    explicit TdicHost(TdicFrame& frame) : m_frame(frame) { CcmdTdicHost::Install(this); }
    ~TdicHost() override { CcmdTdicHost::Install(nullptr); }

    bool HasMainWindow() override { return mainWindow; }
    CmsgApi* GetMsgApi() override { return nullptr; }
    // The view passed in is ignored and the one test frame is returned, so the trace entry is the
    // only sign that the command took this path.
    CcmdFrameLink* UseView(CcmdViewLink*) override
    {
        trace.push_back("use view");
        return &m_frame;
    }
    // Each side has its own word, so a trace tells which side was read: side 0 gives "word", any
    // other side "単語".
    std::string GetWordAtCaret(CcmdViewLink*, int side) override { return side == 0 ? "word" : "単語"; }
    int GetCaretSide(CcmdViewLink*) override { return caretSide; }
    // This fixed 3 is the last number in the expected entry "register 1 word 3".
    int GetRememberedPartOfSpeech(CcmdViewLink*) override { return 3; }
    bool IsDictPaneVisible() override { return false; }
    void ShowDictPane() override { trace.push_back("show pane"); }
    bool HasElectronicDict() override { return electronic; }
    void SelectDictTab(int tab) override { trace.push_back("tab " + std::to_string(tab)); }
    void LookUpReference(const std::string& text) override { trace.push_back("reference " + text); }
    void LookUpElectronic(const std::string& keyword, int direction) override
    {
        trace.push_back("electronic " + keyword + " " + std::to_string(direction));
    }
    void CloseUserDicts(int direction) override { trace.push_back("close " + std::to_string(direction)); }
    void SetDictToAllEngines(int direction) override { trace.push_back("send " + std::to_string(direction)); }
    void SetDocDictsToEngine(CcmdFrameLink*) override { trace.push_back("send doc"); }
    std::string GetBrowserPath() override { return browserPath; }
    std::string GetRegistryKey() override { return "Brennic"; }
    // onDialog runs while the dialog counts as open. A test can use it to look at the files and
    // locks of that moment, or to change the dictionary as a user would, before dialogAnswer goes
    // back to the command.
    int RunRegisterDialog(CcmdFrameLink*, int direction, const std::string& word, int pos) override
    {
        trace.push_back("register " + std::to_string(direction) + " " + word + " " + std::to_string(pos));
        if (onDialog) onDialog();
        return dialogAnswer;
    }
    void RunToolDialog(CcmdFrameLink*, int id) override { trace.push_back("tool " + std::to_string(id)); }
    // onOptions stands for what the user changes in the settings, and optionsOk for how the sheet
    // is closed. The two are separate, so a change can be made and then cancelled.
    bool OpenOptionSheet() override
    {
        trace.push_back("options");
        if (onOptions) onOptions();
        return optionsOk;
    }
    int RunAutoSelectDialog(CcmdFrameLink*) override
    {
        trace.push_back("auto select");
        return autoSelectAnswer;
    }

    // Holds the host calls in order. Plain questions, such as HasMainWindow or GetWordAtCaret,
    // leave no entry, so the expected lists contain only actions.
    std::vector<std::string> trace;
    bool mainWindow = true;
    bool electronic = false;
    int caretSide = 0;
    std::string browserPath;
    int dialogAnswer = 1;
    std::function<void()> onDialog;
    std::function<void()> onOptions;
    bool optionsOk = true;
    int autoSelectAnswer = 1;

private:
    TdicFrame& m_frame;
};

std::vector<std::string> textsShown(const CmsgRecordingDisplay& display)
{
    std::vector<std::string> out;
    for (const CmsgRequest& r : display.Shown()) out.push_back(r.text);
    return out;
}

std::string readAll(const std::string& path)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string, which then fails the comparison with the expected content.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A JE frame whose writable user dictionary is a shared dictionary: the network copy in "net",
// the download copy in the user folder.
class CcmdTdicShared : public ::testing::Test {
public:
    void SetUp() override
    {
        fs::create_directories(root.Path() / "net");
        net = (root.Path() / "net" / "terms").string();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Download copies the file. The paths in net and local carry no extension; it is added at
        // each use.
        std::ofstream(net + ".jdc") << "dictionary";
        manager = CsharedFileMgr::Initialize((root.Path() / "local").string());
        // Download fills in local with the path of the copy it made. The 1 is the direction and
        // matches the frame's.
        ASSERT_EQ(manager->Download(1, net, local, 0), 0);
        // The list entry names the download copy, not the network file, so a command has to ask
        // the manager which shared dictionary stands behind it.
        frame.params.GetDictInfo().m_dictList.Add(CengineAccessDataDict(10, 2, 0, local, "用語", false));
    }
    // TearDown runs before the fixture's members are destroyed, so the manager ends while root
    // still exists. The manager pointer must not be used after this.
    void TearDown() override { CsharedFileMgr::Terminate(); }

    TestFolder root{"tdic"};
    std::string net, local;
    CsharedFileMgr* manager = nullptr;
    TdicFrame frame{1};
};

}  // namespace

TEST(CcmdTdic, NoWritableDictionaryAsksFirst)
{
    struct Case {
        const char* what;
        int answer;
        bool viewGiven;
        bool optionsAdd;
        std::vector<std::string> trace;
        std::string shown;
    } cases[] = {
        {"No ends without any dialog", CmsgResult::kNo, false, false, {}, ""},
        {"Yes opens the settings; still none", CmsgResult::kYes, false, false, {"options"},
         "書き込み可能なユーザー辞書が設定されませんでした。\r\n処理を中断します。"},
        {"Yes and the settings add one", CmsgResult::kYes, false, true, {"options", "close 1", "register 1 word 3", "send 1"},
         ""},
        {"a view given says so at once", CmsgResult::kYes, true, false, {"use view"},
         "書き込み可能なユーザー辞書が設定されていません。\r\n処理を中断します。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TdicFrame frame(1);
        TdicHost host(frame);
        // Adding an entry here is what turns a Yes into a registration: the command has to look at
        // the list again after the settings close. The path belongs to no shared dictionary, so no
        // hold or upload is involved.
        host.onOptions = [&] {
            if (c.optionsAdd)
                frame.params.GetDictInfo().m_dictList.Add(CengineAccessDataDict(10, 2, 0, "/nowhere/u", "u", false));
        };
        CmsgScopedRecorder shown;
        shown->QueueAnswer(c.answer);
        DcmdParam block;
        // Entry 10 carries the view as an integer, and 0 means none. With a view the command gives
        // no question and no settings, only the notice.
        block[10] = c.viewGiven ? reinterpret_cast<intptr_t>(&frame.view) : 0;
        CcmdTdic(&frame).Execute(CcmdTdic::kRegisterWord, &block);
        EXPECT_EQ(host.trace, c.trace);
        const std::vector<std::string> texts = textsShown(*shown);
        if (!c.viewGiven) {
            ASSERT_GE(texts.size(), 1u);
            EXPECT_EQ(shown->Shown()[0].id, 40863u);
        }
        // An empty text means that the row makes no claim about the last message. The question
        // itself is recorded too, so the list is not empty in those rows.
        if (!c.shown.empty()) {
            EXPECT_EQ(texts.back(), c.shown);
        }
    }
}

TEST_F(CcmdTdicShared, RegistrationHoldsDownloadsUploadsAndSendsAgain)
{
    TdicHost host(frame);
    // Another client changed the network copy since our download.
    std::ofstream(net + ".jdc", std::ios::app) << " theirs";
    bool heldDuringDialog = false;
    // At this moment the command must already hold the dictionary and have fetched the newer
    // network copy. Appending " ours" to the local file then gives the upload something to carry
    // back.
    host.onDialog = [&] {
        heldDuringDialog = fs::exists(net + ".lck");
        EXPECT_EQ(readAll(local + ".jdc"), "dictionary theirs") << "downloaded before the dialog";
        std::ofstream(local + ".jdc", std::ios::app) << " ours";
    };
    CmsgScopedRecorder shown;
    CcmdTdic(&frame).Execute(CcmdTdic::kRegisterWord, nullptr);
    EXPECT_EQ(host.trace, (std::vector<std::string>{"close 1", "register 1 word 3", "send 1"}));
    EXPECT_TRUE(heldDuringDialog);
    // Both additions survive: "dictionary", then " theirs" from the download, then " ours" from
    // the dialog. Without the download before the dialog, the upload would overwrite the other
    // client's text.
    EXPECT_EQ(readAll(net + ".jdc"), "dictionary theirs ours");
    EXPECT_FALSE(fs::exists(net + ".lck")) << "the hold is released";
    EXPECT_FALSE(fs::exists(net + ".jdc.lck"));
    // The element is found through the download path and is owned here. If the new time were not
    // recorded, the client's own upload would look like a change made by somebody else.
    std::unique_ptr<CsharedFileElement> element(manager->CreateElmObjFromDownloadPath(1, local));
    EXPECT_FALSE(element->IsChangedModTimeWithDB()) << "the upload's time stamp is recorded";
    EXPECT_TRUE(textsShown(*shown).empty());
}

TEST_F(CcmdTdicShared, FailedDialogAndMissingNetworkCopyStillSendTheListsAgain)
{
    {
        // The inner block ends this host before the next one is installed. It also shows that a
        // failed dialog gives up the hold and sends the lists, just as a successful one does.
        TdicHost host(frame);
        host.dialogAnswer = -1;
        CmsgScopedRecorder shown;
        CcmdTdic(&frame).Execute(CcmdTdic::kRegisterWord, nullptr);
        EXPECT_EQ(textsShown(*shown), std::vector<std::string>{"辞書登録ダイアログの表示に失敗しました。\r\n処理を中断します。"});
        EXPECT_EQ(host.trace.back(), "send 1");
        EXPECT_FALSE(fs::exists(net + ".lck"));
    }
    // The manager still has the dictionary registered, but its network copy is gone. The
    // registration dialog is therefore never opened, and the trace goes straight from closing to
    // sending.
    fs::remove_all(root.Path() / "net");
    TdicHost host(frame);
    CmsgScopedRecorder shown;
    // The answer is queued before the command runs, because the question comes up inside Execute.
    // Yes agrees to drop the missing dictionary from the shared list.
    shown->QueueAnswer(CmsgResult::kYes);
    CcmdTdic(&frame).Execute(CcmdTdic::kRegisterWord, nullptr);
    EXPECT_EQ(host.trace, (std::vector<std::string>{"close 1", "send 1"}));
    ASSERT_EQ(shown->Shown().size(), 1u);
    EXPECT_NE(shown->Shown()[0].text.find("以下の共有辞書が見つからないため辞書登録できません。"), std::string::npos);
    EXPECT_FALSE(manager->IsRegisteredFromDownloadPath(1, local)) << "Yes removes it from the shared list";
}

TEST(CcmdTdic, ToolsCloseAndSendAgainExceptConversion)
{
    struct Case {
        int id;
        bool mainWindow;
        std::vector<std::string> trace;
    } cases[] = {
        {CcmdTdic::kCompileDict, true, {"close 0", "tool 36092", "send 0", "send doc"}},
        {CcmdTdic::kExportDictSource, true, {"close 0", "tool 36094", "send 0", "send doc"}},
        {CcmdTdic::kConvertDict, true, {"tool 36093", "send doc"}},
        {CcmdTdic::kCompileDict, false, {"close 0", "send 0", "send doc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TdicFrame frame(0);
        TdicHost host(frame);
        host.mainWindow = c.mainWindow;
        CcmdTdic(&frame).Execute(c.id, nullptr);
        EXPECT_EQ(host.trace, c.trace);
        EXPECT_EQ(frame.view.focus, 1);
    }
}

TEST(CcmdTdic, LookUpFromTheTranslationSideTurnsTheDirectionRound)
{
    TdicFrame frame(0);
    TdicHost host(frame);
    host.electronic = true;
    // With the caret on side 1 the electronic dictionary gets that side's word and the opposite
    // direction, 1 instead of the frame's 0. The reference lookup still takes the word of side 0.
    host.caretSide = 1;
    CcmdTdic(&frame).Execute(CcmdTdic::kLookUp, nullptr);
    EXPECT_EQ(host.trace,
              (std::vector<std::string>{"show pane", "tab 1", "reference word", "electronic 単語 1"}));
}

TEST(CcmdTdic, AutoSelectPutsTheSettingsBackUnlessConfirmed)
{
    TdicFrame frame(1);
    frame.params.GetDictInfo().m_dictList.Add(CengineAccessDataDict(10, 2, 0, "/u/a", "a", false));
    TdicHost host(frame);
    host.optionsOk = false;
    // The settings empty the list and are then cancelled, so a count of 1 afterwards means that
    // the command kept a copy from before and restored it.
    host.onOptions = [&] { frame.params.GetDictInfo().m_dictList.Clear(); };
    CcmdTdic(&frame).Execute(CcmdTdic::kAutoSelectDicts, nullptr);
    EXPECT_EQ(frame.params.GetDictInfo().m_dictList.GetCount(), 1);

    // An answer of -1 from the selection dialog means that there was nothing to choose from, which
    // is reported by a message.
    host.autoSelectAnswer = -1;
    CmsgScopedRecorder shown;
    CcmdTdic(&frame).Execute(CcmdTdic::kAutoSelectDicts, nullptr);
    EXPECT_EQ(textsShown(*shown), std::vector<std::string>{"選択可能な専門語辞書がありません。\r\n処理を中断します。"});
}

TEST(CcmdTdic, BrowserThatCannotLoadOrRun)
{
    // The rows separate a library that cannot be used from one that runs and reports failure. In
    // the first three the dictionaries are never closed, so the trace stays empty; once the
    // browser runs they are closed and sent again, even when it answers 0.
    struct Case {
        const char* what;
        std::string path;
        const char* answer;
        std::vector<std::string> shown;
        bool closed;
    } cases[] = {
        {"empty path", "", "1", {"辞書ブラウザDLLのロードに失敗しました。"}, false},
        {"bare file name", "libtdic_test_browser.so", "1", {"辞書ブラウザDLLのロードに失敗しました。"}, false},
        {"missing export", TDIC_BROWSER_NOENTRY, "1", {"辞書ブラウザDLLのロードに失敗しました。"}, false},
        {"answer 0", TDIC_BROWSER, "0", {"辞書ブラウザが実行できませんでした。"}, true},
        {"answer 1", TDIC_BROWSER, "1", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::setenv("TDIC_BROWSER_ANSWER", c.answer, 1);
        TdicFrame frame(0);
        TdicHost host(frame);
        host.browserPath = c.path;
        CmsgScopedRecorder shown;
        CcmdTdic(&frame).Execute(CcmdTdic::kRunBrowser, nullptr);
        EXPECT_EQ(textsShown(*shown), c.shown);
        const std::vector<std::string> closed{"close 0", "send 0"};
        EXPECT_EQ(host.trace, c.closed ? closed : std::vector<std::string>());
    }
    ::unsetenv("TDIC_BROWSER_ANSWER");
}

TEST_F(CcmdTdicShared, BrowserUploadsChangesAndReleasesEveryHold)
{
    // A second shared dictionary of the direction.
    const std::string net2 = (root.Path() / "net" / "second").string();
    std::ofstream(net2 + ".jdc") << "second";
    std::string local2;
    // The second dictionary is known to the manager but is not added to the frame's list. The
    // browser command must therefore cover the shared dictionaries of the direction, not just
    // those the document uses.
    ASSERT_EQ(manager->Download(1, net2, local2, 0), 0);
    TdicHost host(frame);
    host.browserPath = TDIC_BROWSER;

    ::setenv("TDIC_BROWSER_TOUCH", (local + ".jdc;" + local2 + ".jdc").c_str(), 1);
    CcmdTdic(&frame).Execute(CcmdTdic::kRunBrowser, nullptr);
    ::unsetenv("TDIC_BROWSER_TOUCH");
    EXPECT_EQ(readAll(net + ".jdc"), "dictionaryx");
    EXPECT_EQ(readAll(net2 + ".jdc"), "secondx");
    EXPECT_FALSE(fs::exists(net + ".lck") || fs::exists(net2 + ".lck"));
    EXPECT_EQ(host.trace, (std::vector<std::string>{"close 1", "send 1"}));

    // The first download copy disappears: its error ends the upload loop, and still no hold stays.
    ::setenv("TDIC_BROWSER_REMOVE", (local + ".jdc").c_str(), 1);
    ::setenv("TDIC_BROWSER_TOUCH", (local2 + ".jdc").c_str(), 1);
    // The recorder starts only here, so the single message expected below belongs to the second
    // run.
    CmsgScopedRecorder shown;
    CcmdTdic(&frame).Execute(CcmdTdic::kRunBrowser, nullptr);
    ::unsetenv("TDIC_BROWSER_REMOVE");
    ::unsetenv("TDIC_BROWSER_TOUCH");
    // Both holds must be gone although the loop stopped at the first dictionary, so releasing
    // cannot depend on each upload having been reached.
    EXPECT_FALSE(fs::exists(net + ".lck") || fs::exists(net2 + ".lck"));
    EXPECT_EQ(shown->Shown().size(), 1u) << "the pending error is shown";
    EXPECT_EQ(host.trace.back(), "send 1");
}
