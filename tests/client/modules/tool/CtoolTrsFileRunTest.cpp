// The file translation run without windows: real pair documents behind the run's harness, a
// scripted engine, and a host whose open reads a text file's lines as sentences and whose save
// writes the pairs as "original TAB translation" lines.

#include "modules/data/CdataAppParam.h"
#include "modules/tool/CtoolTrsFileRun.h"
#include "modules/tool/CtoolTrsFileRunModel.h"
#include "notifex/CmsgRecordingDisplay.h"

#include "../cmd/ScriptedEngine.h"
#include "../cmd/TrsHarness.h"
#include "Sjis.h"
#include "TestFolder.h"
#include "WholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <list>

namespace fs = std::filesystem;

namespace {

// A document window that runs file lists.
class RunFrame : public TrsFrame {
public:
    // The record of the run belongs to the window, so it is made with the window's own direction.
    RunFrame(int direction, CdataNBase& doc) : TrsFrame(direction, doc), record(direction) {}
    CtoolTrsFileRunState* GetFileRunState() override { return &record; }
    CtoolTrsFileRunState record;
};

// Settings on a folder that does not exist: nothing is read from disk, and the run works with the
// values a new settings object has.
class FileRunApp : public TrsApp {
public:
    CdataAppParam* GetSettings() override { return &settings; }
    CdataAppParam settings{"/nonexistent-program-folder"};
};

// One window's document, engine and frame.
struct Window {
    // Members are built in the order they are declared: the frame needs the document and the
    // engine needs the frame. The link back from frame to engine can be set only in the body, when
    // both exist. As the parts point at each other, a Window must stay where it was made.
    explicit Window(int direction) : pair(direction == 0), frame(direction, pair.doc), engine(&frame, direction)
    {
        frame.engine = &engine;
        frame.docParam.GetMode() = DdataDocParamMode{0, 0, 0, 0, 0, 0, 1, 1};
    }
    CtestPairDoc pair;
    RunFrame frame;
    ScriptedEngine engine;
    bool closed = false;
    std::string restoredPath;
    int rebuilt = 0;
};

// Takes the place of the dialogs, files and windows. It registers itself as the host while it
// lives and removes itself at the end, so there may be one at a time.
class FakeFileRunHost : public IcmdFileRunHost {
public:
    explicit FakeFileRunHost(FileRunApp& app) : m_app(app) { Install(this); }
    ~FakeFileRunHost() override { Install(nullptr); }

    bool RunDialog(int direction, DtoolTrsFileRunChoice& chosen) override
    {
        dialogs.push_back(direction);
        // The choice is filled in even when the dialog is cancelled; the return value alone
        // decides whether the run uses it.
        chosen = choice;
        return !cancel;
    }
    int GetChildFrameCount(int) override { return static_cast<int>(m_app.frames.size()); }
    // The new window joins the application's list, becomes active and is initialised before the
    // run gets it. The name returned here is the one the run must hand back to RestoreDocument at
    // the end.
    CcmdFrameLink* NewDocument(int direction, std::string& pathName) override
    {
        Window& w = windows.emplace_back(direction);
        m_app.frames.push_back(&w.frame);
        m_app.active = &w.frame;
        w.frame.Route(EcmdTrsId::kInitState);
        pathName = "無題-EJ1";
        return &w.frame;
    }
    int GetFileType(const std::string& path) override { return fs::path(path).extension() == ".htm" ? 3 : 2; }
    bool PrepareInput(const std::string&, int, int&) override { return false; }
    bool OpenFile(CcmdFrameLink& frame, int, int type, int, const std::string& path, const std::string*) override
    {
        // Noted before the file is opened, so an attempt on a missing file counts as well.
        opened.push_back(fs::path(path).filename().string() + " type " + std::to_string(type));
        Window& w = of(frame);
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        // One window serves the whole list, so the sentences of the file before are removed first.
        // Otherwise they would turn up again in the next output.
        while (w.pair.doc.GetLineCount() > 0)
            w.pair.doc.DeleteSent(1, 0);
        for (std::string line; std::getline(in, line);)
            w.pair.Add(line.c_str());
        // The edit control takes "translate all" as the command it got last.
        w.frame.edit.lastCommand = 36057;
        return true;
    }
    bool SaveFile(CcmdFrameLink& frame, int, const std::string& path, const std::string*, const std::string& typeName) override
    {
        Window& w = of(frame);
        std::string text;
        // Sentences are numbered from 1, and the last number is included.
        for (int32_t i = 1; i <= w.pair.doc.GetSentCount(); ++i)
            text += w.pair.Text(i, kNSideOrg) + "\t" + w.pair.Text(i, kNSideTrn) + "\n";
        std::ofstream(path, std::ios::binary) << text;
        saved.push_back(fs::path(path).filename().string() + " " + typeName);
        // Whether confirmations are answered automatically can be seen only while the run is
        // going, so the state is kept at every save.
        confirmDuringSave.push_back(m_app.msg.IsConfirmControlled());
        return true;
    }
    void RebuildDisplay(CcmdFrameLink& frame) override { ++of(frame).rebuilt; }
    void RestoreDocument(CcmdFrameLink& frame, const std::string& pathName) override { of(frame).restoredPath = pathName; }
    // Takes the frame off the application's list but keeps the Window object, so a test can still
    // look at it after the run. The active pointer is cleared if it points at this frame.
    void CloseFrame(CcmdFrameLink& frame) override
    {
        Window& w = of(frame);
        w.closed = true;
        std::erase(m_app.frames, &w.frame);
        if (m_app.active == &w.frame)
            m_app.active = nullptr;
    }

    // Finds the window by the address of its frame. A frame that did not come from NewDocument,
    // such as the starter's, is an error in the test and throws.
    Window& of(CcmdFrameLink& frame)
    {
        for (Window& w : windows)
            if (&w.frame == &frame)
                return w;
        throw std::logic_error("not a window of the run");
    }

    DtoolTrsFileRunChoice choice;
    bool cancel = false;
    std::vector<int> dialogs;
    std::vector<std::string> opened, saved;
    std::vector<bool> confirmDuringSave;
    // A list, because its elements keep their address when more are added, and the application and
    // the engines hold pointers to them.
    std::list<Window> windows;

private:
    FileRunApp& m_app;
};

const std::string kA = Sjis("猫が走る。");
const std::string kB = Sjis("犬が歩く。");
const std::string kC = Sjis("鳥が飛ぶ。");

class CtoolTrsFileRunTest : public ::testing::Test {
protected:
    // Input folders are made here, but the output folder is left to the tests. The starter is the
    // window the user works in: initialised, listed and active, yet not one of the host's windows.
    CtoolTrsFileRunTest()
    {
        fs::create_directories(in / "a");
        fs::create_directories(in / "b");
        starter.frame.Route(EcmdTrsId::kInitState);
        app.frames.push_back(&starter.frame);
        app.active = &starter.frame;
        host.choice.outputFolder = out.string();
    }
    // The order of the calls is the order of the run. The name may start with "a/" or "b/", the
    // two folders made in the constructor.
    fs::path Input(const std::string& name, const std::string& text)
    {
        const fs::path path = in / name;
        WriteWholeFile(path, text);
        host.choice.files.push_back(path.string());
        return path;
    }
    // 36139 from the window the user works in, as the menu sends it; then the run goes its way.
    void Start(int direction = 0)
    {
        // The command brings up the dialog and the run window at once; the rest waits in the queue
        // until Drain. A test that wants to step in between sends the command and drains by
        // itself.
        starter.frame.Route(36139);
        app.Drain();
        (void)direction;
    }
    std::vector<std::string> Outputs() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(out))
            names.push_back(entry.path().filename().string());
        // A directory listing has no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Gives the file name the settings would build for an input and an output index. For index 2,
    // "one.txt" gives "one_ej.txt".
    static std::string Out(const std::string& input, int index = 2)
    {
        return fs::path(CdataAppParam::MakeOutputFileName(input, 0, index)).filename().string();
    }

    CmsgScopedRecorder recorder;
    FileRunApp app;
    // The host is built from the application, and the two paths below from the folder, so the
    // order of these members matters.
    FakeFileRunHost host{app};
    TestFolder folder{"filerun"};
    fs::path in = folder.Path() / "in";
    fs::path out = folder.Path() / "OUT";
    Window starter{0};
};

TEST_F(CtoolTrsFileRunTest, ThreeFilesBecomeThreeOutputsAndTheRunWindowCloses)
{
    fs::create_directories(out);
    Input("one.txt", kA + "\n");
    Input("two.txt", kB + "\n" + kC + "\n");
    Input("three.txt", kC + "\n");
    Start();

    EXPECT_EQ(host.dialogs, std::vector<int>{0});
    ASSERT_EQ(host.windows.size(), 1u) << "one new window serves the whole list";
    const Window& run = host.windows.front();
    EXPECT_TRUE(run.closed);
    EXPECT_EQ(run.restoredPath, "無題-EJ1");
    EXPECT_EQ(host.saved, (std::vector<std::string>{Out("one.txt") + " out", Out("two.txt") + " out", Out("three.txt") + " out"}));
    EXPECT_EQ(Out("one.txt"), "one_ej.txt");
    // The scripted engine answers a sentence with EN(sentence), so both pairs of the file can be
    // checked in full: original, tab, translation.
    EXPECT_EQ(ReadWholeFile(out / Out("two.txt")), kB + "\tEN(" + kB + ")\n" + kC + "\tEN(" + kC + ")\n");
    // 40441 is the message of a list that ran to its end; a stopped one gives 40442 instead.
    EXPECT_EQ(recorder->ShownIds().back(), 40441u);
    EXPECT_EQ(host.confirmDuringSave, (std::vector<bool>{true, true, true})) << "confirmations answered while it runs";
    EXPECT_FALSE(app.msg.IsConfirmControlled()) << "and shown again after";
    EXPECT_EQ(CtoolTrsFileRun::GetRunFrame(0), nullptr);
    EXPECT_EQ(app.settings.GetCurrentFileType(), 0);
    EXPECT_FALSE(run.frame.IsFileRunLeft());
    EXPECT_EQ(starter.engine.journal.size(), 0u) << "the window the user started from translates nothing";
}

TEST_F(CtoolTrsFileRunTest, SameNamedInputsInOneFolderKeepBothOutputsAndAnUnreadableFileIsSkipped)
{
    fs::create_directories(out);
    // An older output of the same name is replaced as before.
    WriteWholeFile(out / Out("x.txt"), "old");
    Input("a/x.txt", kA + "\n");
    // Added by hand, because Input would create the file.
    host.choice.files.push_back((in / "missing.txt").string());
    Input("b/x.txt", kB + "\n");
    Start();

    // The first x.txt may replace the file of an earlier run. The second would overwrite an output
    // of this run, so it gets "_1_" in its name.
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"x_ej.txt", "x_ej_1_.txt"}));
    EXPECT_EQ(ReadWholeFile(out / "x_ej.txt"), kA + "\tEN(" + kA + ")\n");
    EXPECT_EQ(ReadWholeFile(out / "x_ej_1_.txt"), kB + "\tEN(" + kB + ")\n");
    EXPECT_EQ(host.opened.size(), 3u);
    EXPECT_EQ(host.saved.size(), 2u) << "the file that could not be opened has no output";
    EXPECT_EQ(recorder->ShownIds().back(), 40441u);
    EXPECT_TRUE(host.windows.front().closed);
}

TEST_F(CtoolTrsFileRunTest, HtmlWithTranslationOutputUsesTheHtmlIndexAndConfirmationsStayWhenAsked)
{
    fs::create_directories(out);
    Input("page.htm", kA + "\n");
    Input("plain.txt", kB + "\n");
    // Index 4 asks for the translation alone. The web page is therefore saved with index 6 as
    // html, while the plain text keeps 4.
    host.choice.outputIndex = 4;
    // With this set the run does not answer confirmations for the user, so the state noted at both
    // saves is false.
    host.choice.showConfirmations = true;
    Start();
    EXPECT_EQ(host.saved, (std::vector<std::string>{Out("page.htm", 6) + " html", Out("plain.txt", 4) + " tra"}));
    EXPECT_EQ(host.opened, (std::vector<std::string>{"page.htm type 3", "plain.txt type 2"}));
    EXPECT_EQ(host.confirmDuringSave, (std::vector<bool>{false, false}));
}

TEST(CtoolTrsFileRunOutput, TheTranslationOfATaggedOrOfficeOriginalIsThatOriginalsOwnFormat)
{
    struct Row {
        int inputType, outputIndex, effective;
    };
    const Row rows[] = {
        {3, 4, 6}, {16, 4, 8}, {17, 4, 9}, {18, 4, 10}, {19, 4, 11},  // translation: own format
        {2, 4, 4}, {17, 2, 2}, {3, 1, 1},                              // text, or another output type
    };
    // Only index 4 depends on the input: type 3 turns it into 6 and type 17 into 9, but type 2
    // keeps 4. Another index passes through, so 17 with 2 stays 2.
    for (const Row& row : rows)
        EXPECT_EQ(CtoolTrsFileRunModel::EffectiveOutputIndex(row.inputType, row.outputIndex), row.effective)
            << row.inputType << " " << row.outputIndex;
    EXPECT_EQ(CtoolTrsFileRunModel::FileTypeOfOutputIndex(8), 16);
    EXPECT_EQ(CtoolTrsFileRunModel::FileTypeOfOutputIndex(9), 17);
}

TEST_F(CtoolTrsFileRunTest, AStopInTheSecondFileEndsTheListWithoutSavingIt)
{
    fs::create_directories(out);
    Input("one.txt", kA + "\n");
    Input("two.txt", kB + "\n");
    Input("three.txt", kC + "\n");
    // The engine keeps the second file's sentence: the user stops meanwhile.
    starter.frame.Route(36139);
    // The window exists as soon as the command returns, and no sentence has been translated yet.
    // This is the moment to script the engine for the second file.
    Window& run = host.windows.front();
    run.engine.script[kB].push_back({0, "", true});
    // Drain comes back with the run unfinished: the first file is saved and the second waits for
    // its sentence, hence file number 2.
    app.Drain();
    ASSERT_EQ(host.saved.size(), 1u);
    ASSERT_TRUE(run.frame.IsFileRunLeft());
    EXPECT_EQ(run.frame.GetFileRunNumber(), 2);
    // Stop goes to the run window, which owns the list. The queue must be drained once more before
    // the end of the list can be seen.
    run.frame.Route(EcmdTrsId::kStop);
    app.Drain();
    EXPECT_EQ(host.saved.size(), 1u) << "the stopped file is not saved";
    EXPECT_EQ(host.opened.size(), 2u) << "and the third is not opened";
    const auto ids = recorder->ShownIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 40442u), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 40441u), ids.end());
    EXPECT_TRUE(run.closed);
    EXPECT_EQ(CtoolTrsFileRun::GetRunFrame(0), nullptr);
}

TEST_F(CtoolTrsFileRunTest, ASecondStartWhileAListRunsGoesOnWithItAndTheLimitsHold)
{
    fs::create_directories(out);
    Input("one.txt", kA + "\n");
    Input("two.txt", kB + "\n");
    starter.frame.Route(36139);
    ASSERT_TRUE(host.windows.front().frame.IsFileRunLeft());
    // A second start while the first file is being translated: no dialog, no window, the list goes on.
    starter.frame.Route(36139);
    // The same command also reaches the run window itself, which must not begin a list within its
    // own list.
    host.windows.front().frame.Route(36139);
    app.Drain();
    EXPECT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.windows.size(), 1u);
    EXPECT_EQ(host.saved, (std::vector<std::string>{Out("one.txt") + " out", Out("two.txt") + " out"}));
    // Two files of one sentence make two times four entries. A repeated start would show up here
    // as extra ones.
    EXPECT_EQ(host.windows.front().engine.journal.size(), 8u) << "each sentence once: lock, translate, result, unlock";

    // With the list ended, the window limit refuses a new one before its dialog.
    app.settings.GetFileSetting().MultiBootMax = 1;
    starter.frame.Route(36139);
    app.Drain();
    EXPECT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(recorder->ShownIds().back(), 42003u);
    // A cancelled dialog starts nothing.
    app.settings.GetFileSetting().MultiBootMax = -1;
    host.cancel = true;
    starter.frame.Route(36139);
    app.Drain();
    // The dialog was shown a second time, but after the cancel no window was made: there is still
    // just the one of the first list.
    EXPECT_EQ(host.dialogs.size(), 2u);
    EXPECT_EQ(host.windows.size(), 1u);
}

}  // namespace
