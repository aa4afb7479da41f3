// The models of the script selection, script file and file translation dialogs over a fake
// installation in a temporary home.

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataMLang.h"
#include "modules/tool/CtoolScriptFileCustomModel.h"
#include "modules/tool/CtoolScriptSelectModel.h"
#include "modules/tool/CtoolTrsFileRunModel.h"

#include "FakeInstallation.h"
#include "codepage/CodePage.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The models run without their dialogs: a test sets the fields a control would set and calls Ok.
// Choices are stored in the settings object, so a second model made over the same settings stands
// for opening the dialog again.
class CtoolDialogModelTest : public FakeInstallation {
protected:
    void SetUp() override
    {
        FakeInstallation::SetUp();
        // The settings are built after the base set-up, because they read the program folder it
        // provides.
        m_param = std::make_unique<CdataAppParam>(programFolder());
        ASSERT_TRUE(m_param->Init());
        auto* path = S().GetPathRecord();
        // The paths are pointed at the temporary home. Index 0 is the English to Japanese folder
        // and 1 the Japanese to English one.
        path->m_strCommonPath = Dir("sys/common/");
        path->m_strUserPath = Dir("user/");
        path->m_strUserSubPath[0] = Dir("user/ej/");
        path->m_strUserSubPath[1] = Dir("user/je/");
    }
    CdataAppParam& S() { return *m_param; }
    // The returned path ends in one slash, whether or not the caller wrote it, because file names
    // are appended to it directly.
    std::string Dir(const std::string& relative)
    {
        fs::create_directories(m_root / relative);
        return (m_root / relative).string() + (relative.back() == '/' ? "" : "/");
    }
    // Missing parent folders are made first, since an output stream does not create them. Binary
    // mode keeps the bytes as given, which the Shift-JIS list depends on.
    std::string Touch(const std::string& relative, const std::string& content = "x")
    {
        fs::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative, std::ios::binary) << content;
        return (m_root / relative).string();
    }
    // The tests write the list in UTF-8 for readability; the file itself is Shift-JIS, so it is
    // converted on the way.
    void ScriptList(const std::string& utf8)
    {
        std::string sjis;
        codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, sjis);
        Touch("sys/common/script/qztr_script_list.csv", sjis);
    }

    CmsgScopedRecorder recorder;
    std::unique_ptr<CdataAppParam> m_param;
};

TEST_F(CtoolDialogModelTest, ScriptSelectionListsAllButSystemAndKeepsTheLastChoice)
{
    const std::string in = Touch("sys/common/script/in.sh"), op = Touch("sys/common/script/op.sh");
    Touch("sys/common/script/sys.sh");
    // The System entry sits between the two others on purpose. It is left out of the names, so
    // index 1 of the list is the third line of the file.
    ScriptList("入力,Input,%CommonDir%script/in.sh\nシステム,System,%CommonDir%script/sys.sh\n操作,Operation,%CommonDir%script/op.sh\n");
    CtoolScriptSelectModel model(S());
    ASSERT_TRUE(model.Load());
    EXPECT_EQ(model.GetNames(), (std::vector<std::string>{"入力", "操作"}));
    EXPECT_EQ(model.GetSelection(), 0);
    // Ok takes an index into the names shown, gives that script's path and stores the index for
    // the next time.
    EXPECT_EQ(model.Ok(1), op);

    CtoolScriptSelectModel again(S());
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetSelection(), 1) << "the last choice is selected";
    // A stored index beyond the list selects nothing: OK gives no script and stores -1.
    S().SetDialogInt("ScriptSelect", "Idx", 7);
    ASSERT_TRUE(again.Load());
    // Load keeps the index as stored and does not correct it. Ok is the place that turns it into
    // an empty path and -1.
    EXPECT_EQ(again.GetSelection(), 7);
    EXPECT_EQ(again.Ok(again.GetSelection()), "");
    int stored = 0;
    S().GetDialogInt("ScriptSelect", "Idx", stored, 0);
    EXPECT_EQ(stored, -1);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetSelection(), 0) << "a negative index selects the first";
    EXPECT_EQ(again.Ok(0), in);
}

TEST_F(CtoolDialogModelTest, ScriptSelectionWithOnlySystemEntriesOrNone)
{
    Touch("sys/common/script/sys.sh");
    ScriptList("システム,System,%CommonDir%script/sys.sh\n");
    CtoolScriptSelectModel onlySystem(S());
    // Load reports whether the file has entries at all, before System is filtered out. That is why
    // this list loads and still shows no names, while a file with just a comment fails to load.
    EXPECT_TRUE(onlySystem.Load());
    EXPECT_TRUE(onlySystem.GetNames().empty()) << "an empty combo box";
    ScriptList("# nothing\n");
    CtoolScriptSelectModel none(S());
    EXPECT_FALSE(none.Load()) << "the dialog says there is nothing to run and closes";
}

TEST_F(CtoolDialogModelTest, FileRunDefaultsProfileAndChoice)
{
    // b.flt is made before a.flt, so the sorted names checked below cannot come from the order of
    // creation.
    Touch("user/ej/prefilter/b.flt");
    Touch("user/ej/prefilter/a.flt");
    const std::string runner = Touch("sys/common/script/pre.sh"), input = Touch("sys/common/script/in.sh");
    // The System entry is not offered among the script names, but Ok needs it: it is returned next
    // to the chosen filter file, in filters[1].
    ScriptList("前処理フィルタ,System,%CommonDir%script/pre.sh\n読み込み,Input,%CommonDir%script/in.sh\n");
    CtoolTrsFileRunModel model(S(), 0);
    model.Load();
    const std::string home = (m_root / "home").string() + "/";
    EXPECT_EQ(model.m_strOutDir, home + "OUT");
    EXPECT_EQ(model.m_nOutDirType, 1);
    EXPECT_EQ(model.m_nOutFileType, 1);
    EXPECT_EQ(model.PrepareOutputFolder(), home + "OUT");
    EXPECT_TRUE(fs::is_directory(home + "OUT")) << "made when missing";
    EXPECT_EQ(model.FilterNames(0), (std::vector<std::string>{"適用しない", "a.flt", "b.flt"}));
    EXPECT_EQ(model.ScriptNames(0), (std::vector<std::string>{"適用しない", "読み込み"}));
    EXPECT_EQ(CtoolTrsFileRunModel::EncodingNames().size(), 8u);

    EXPECT_FALSE(model.CanStart());
    // The result holds the positions of the files that were added. The second "/a.txt" is a
    // duplicate and gets none, and in the next call "/b.txt" is skipped, so just position 2 is
    // returned.
    EXPECT_EQ(model.AddFiles({"/a.txt", "/b.txt", "/a.txt"}), (std::vector<int>{0, 1}));
    EXPECT_EQ(model.AddFiles({"/b.txt", "/c.txt"}), std::vector<int>{2});
    // Moving "/c.txt" up gives a, c, b. The first file cannot go higher, and removing position 0
    // leaves c, b.
    EXPECT_TRUE(model.MoveFile(2, -1));
    EXPECT_FALSE(model.MoveFile(0, -1));
    model.RemoveFiles({0});
    EXPECT_EQ(model.m_files, (std::vector<std::string>{"/c.txt", "/b.txt"}));
    EXPECT_EQ(model.CountText(), "追加されたファイル数 = 2");

    // Index 0 means that no filter is applied, so 2 is b.flt, and 1 is the first script in the
    // list below.
    model.m_nFilterIndex[0] = 2;
    model.m_nScriptIndex[0] = 1;
    // The encoding list has one entry ahead of the code pages, so index 2 is code page entry 1.
    model.m_nEncodingIndex = 2;
    model.m_nOutFileType = 0;
    EXPECT_FALSE(model.IsOutputSideEnabled()) << "a pair document is not re-opened as a source";
    // An output filter is chosen although that side is disabled. Ok must ignore it and leave
    // filters[3] empty.
    model.m_nFilterIndex[1] = 1;
    const DtoolTrsFileRunChoice choice = model.Ok();
    EXPECT_EQ(choice.files, model.m_files);
    EXPECT_EQ(choice.outputFolder, home + "OUT");
    EXPECT_EQ(choice.outputIndex, 1);
    EXPECT_EQ(choice.encoding, CdataMLang::GetCodePageAt(1));
    EXPECT_EQ(choice.filters[0], (m_root / "user/ej/prefilter/b.flt").string());
    EXPECT_EQ(choice.filters[1], runner);
    EXPECT_EQ(choice.filters[2], input);
    EXPECT_EQ(choice.filters[3], "") << "the output side is off for this type";

    // The profile keeps the choices; beside each input leaves no folder.
    CtoolTrsFileRunModel next(S(), 0);
    next.Load();
    EXPECT_EQ(next.m_nOutFileType, 0);
    EXPECT_EQ(next.m_nFilterIndex[0], 2);
    EXPECT_EQ(next.m_nScriptIndex[0], 1);
    next.m_nOutDirType = 0;
    EXPECT_EQ(next.Ok().outputFolder, "");
    // The mapping has to be a table, since no fixed distance fits: 4 gives 5, but 6 gives 3 and 7
    // gives 6.
    EXPECT_EQ(CtoolTrsFileRunModel::FileTypeOfOutputIndex(4), 5);
    EXPECT_EQ(CtoolTrsFileRunModel::FileTypeOfOutputIndex(6), 3);
    EXPECT_EQ(CtoolTrsFileRunModel::FileTypeOfOutputIndex(7), 6);
}

TEST_F(CtoolDialogModelTest, ScriptFileDialogDetectsTheDirectionAndAsksAboutAMismatch)
{
    const std::string je = Touch("docs/a.jdh", "binary");
    const std::string text = Touch("docs/b.txt", "hello");
    int converted = 0;
    // This stands in for the encoding detection. It counts its calls and always answers code page
    // 65001 and direction 0, so the tests can tell when the model asked and when it decided alone.
    CtoolScriptFileCustomModel model(S(), 0, true, [&](const std::string&, int, int& codePage, int& direction) {
        ++converted;
        codePage = 65001;
        direction = 0;
        return true;
    });
    model.Init(true);
    EXPECT_EQ(model.GetEncodingIndex(), 0);
    model.OnFileNameChange(je);
    // The model was opened for direction 0 and the file is of direction 1. This difference is what
    // makes OK ask its question.
    EXPECT_EQ(model.GetCurrentDirection(), 1);
    EXPECT_EQ(converted, 0) << "a pair document keeps the encoding";
    recorder->QueueAnswer(7);
    EXPECT_FALSE(model.OnFileNameOK(0, true)) << "No keeps the dialog open";
    EXPECT_EQ(recorder->Shown().back().text, "指定されたファイルは、翻訳種別が合っていませんが、よろしいですか？");
    // The option is stored even though the user answered No, so it is written whatever the answer.
    EXPECT_EQ(S().GetFileSetting().ExtractDefword, 1);
    model.OnFileNameChange((m_root / "docs").string());
    EXPECT_EQ(converted, 0) << "nor does a folder";
    model.OnFileNameChange(text);
    EXPECT_EQ(converted, 1);
    EXPECT_EQ(model.GetEncodingIndex(), CdataMLang::GetCodePageIndex(65001));
    // The count is taken before OK, because the recorder still holds the earlier question.
    const size_t shown = recorder->Shown().size();
    EXPECT_TRUE(model.OnFileNameOK(model.GetEncodingIndex(), false));
    EXPECT_EQ(recorder->Shown().size(), shown) << "no question for a file of the same direction";

    // The save dialog gets no detection function and starts at code page 932. An encoding index of
    // -1 is accepted, and passing true for the option still leaves the setting at 0.
    CtoolScriptFileCustomModel save(S(), 1, false, {});
    save.Init(false);
    EXPECT_EQ(save.GetEncodingIndex(), CdataMLang::GetCodePageIndex(932));
    EXPECT_TRUE(save.OnFileNameOK(-1, true));
    EXPECT_EQ(S().GetFileSetting().ExtractDefword, 0);
}

}  // namespace
