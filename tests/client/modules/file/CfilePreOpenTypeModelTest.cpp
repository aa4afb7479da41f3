/*
 * Checks the model behind the question asked before a file is opened: direction, encoding,
 * pre-filter, input script, tag filter and defined-word extraction. The tests build a folder tree
 * and settings, construct a CfilePreOpenTypeModel, call Init to fill its lists, change selections
 * as a user would, and call OnOK, after which the getters give the answers. Settings are shared
 * between models, so a choice stored by one OnOK is what the next Init proposes.
 * CtoolScriptManager, which reads the script lists, is also tested by itself.
 */
#include "modules/data/CdataAppParam.h"
#include "modules/defword/CdefwordExtractor.h"
#include "modules/file/CfilePreOpenTypeModel.h"
#include "modules/file/CtoolScriptManager.h"

#include "FakeInstallation.h"
#include "codepage/CodePage.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// An installation (system folders of both directions, common folder) and a user folder in a test
// folder, with the messages shown recorded.
class CfilePreOpenTypeTest : public FakeInstallation {
protected:
    void SetUp() override
    {
        // The base class goes first because the program folder handed to CdataAppParam comes from
        // it. The paths are replaced after Init, so that the values set here are the ones that
        // stay.
        FakeInstallation::SetUp();
        m_param = std::make_unique<CdataAppParam>(programFolder());
        ASSERT_TRUE(m_param->Init());
        auto* path = S().GetPathRecord();
        path->m_strSystemPath = Dir("sys/");
        // Index 0 is the EJ folder and index 1 the JE folder, the same numbers the model uses as
        // direction.
        path->m_strSystemSubPath[0] = Dir("sys/ej/");
        path->m_strSystemSubPath[1] = Dir("sys/je/");
        path->m_strCommonPath = Dir("sys/common/");
        path->m_strUserPath = Dir("user/");
    }
    CdataAppParam& S() { return *m_param; }
    // Creates the folder and returns its path with one slash at the end: "user/" keeps its own,
    // "sys/ej" would get one added. The tests append relative names directly to such paths.
    std::string Dir(const std::string& relative)
    {
        fs::create_directories(m_root / relative);
        return (m_root / relative).string() + (relative.back() == '/' ? "" : "/");
    }
    void Touch(const std::string& relative, const std::string& content = "x")
    {
        fs::create_directories((m_root / relative).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read at once. Binary mode keeps the bytes of the Shift-JIS lists as
        // they are.
        std::ofstream(m_root / relative, std::ios::binary) << content;
    }
    // A list file written in Shift-JIS, as the installer writes it.
    void ScriptList(const std::string& relativeFolder, const std::string& utf8)
    {
        std::string sjis;
        codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, sjis);
        Touch(relativeFolder + "/qztr_script_list.csv", sjis);
    }
    std::vector<std::string> Shown() const
    {
        // Copies the texts alone, so a test can compare the whole sequence of messages with one
        // vector.
        std::vector<std::string> out;
        for (const auto& r : recorder->Shown())
            out.push_back(r.text);
        return out;
    }
    std::string Root() const { return m_root.string() + "/"; }

    // Held by pointer because it can only be built once SetUp knows the program folder.
    std::unique_ptr<CdataAppParam> m_param;
    CmsgScopedRecorder recorder;
};

TEST_F(CfilePreOpenTypeTest, ScriptListReadsCommonThenUserRowsAndLeavesOutBadOnes)
{
    Touch("sys/common/script/open.js");
    Touch("sys/common/script/pre.js");
    Touch("user/script/mine.js");
    // Seven lines, of which three survive. Left out are the line starting with "#", the one with
    // two fields, the one with text after a closing quote, and the one whose script file does not
    // exist. The last line shows that a quoted name may contain a comma.
    ScriptList("sys/common/script",
               "開く,input,%CommonDir%script/open.js\n"
               "# 古い,Input,%CommonDir%script/open.js\n"
               "二つだけ,Input\n"
               "前処理フィルタ,System,%CommonDir%script/pre.js,extra text\n"
               "壊れた,\"Input\"x,%CommonDir%script/open.js\n"
               "ない,Input,%CommonDir%script/gone.js\n"
               "\"引用, 付き\",Output,%CommonDir%script/pre.js\n");
    ScriptList("user/script", "開く,Input,%UserDir%script/mine.js\nmine,Operation,%UserDir%script/mine.js\n");

    CtoolScriptManager manager(S());
    ASSERT_TRUE(manager.LoadScriptList());
    std::vector<std::string> names;
    for (const auto& s : manager.GetScripts())
        names.push_back(s.m_strName);
    // Three common rows come first, then two user rows. The user's row with an already used name
    // is added as a further entry and does not replace the common one.
    EXPECT_EQ(names, (std::vector<std::string>{"開く", "前処理フィルタ", "引用, 付き", "開く", "mine"}));
    const auto& first = manager.GetScripts()[0];
    EXPECT_EQ(first.m_nType, CtoolScriptData::kInput) << "the type is read without regard to case";
    EXPECT_EQ(first.m_strExtra, "");
    EXPECT_EQ(first.m_strPath, Root() + "sys/common/script/open.js");
    EXPECT_EQ(manager.GetScripts()[1].m_nType, CtoolScriptData::kSystem);
    EXPECT_EQ(manager.GetScripts()[1].m_strExtra, "extra text");
    EXPECT_EQ(manager.GetScripts()[2].m_nType, CtoolScriptData::kOutput);
    // The first argument chooses what is compared: 0 the name, 1 the full path; with 2 nothing is
    // found. Two entries share this name, and the search answers the first one in list order.
    EXPECT_EQ(manager.FindScript(0, "開く"), &manager.GetScripts()[0]) << "the common entry wins";
    EXPECT_EQ(manager.FindScript(1, Root() + "user/script/mine.js"), &manager.GetScripts()[3]);
    EXPECT_EQ(manager.FindScript(0, "ない"), nullptr);
    EXPECT_EQ(manager.FindScript(2, "開く"), nullptr);

    // With both lists gone the reload must fail and also empty the manager. Otherwise the five
    // entries of the first load would still be offered.
    fs::remove_all(m_root / "sys/common/script");
    fs::remove_all(m_root / "user/script");
    EXPECT_FALSE(manager.LoadScriptList());
    EXPECT_TRUE(manager.GetScripts().empty());
}

TEST_F(CfilePreOpenTypeTest, OkWithoutADirectionShowsTheMessageAndKeepsTheDialogOpen)
{
    // Direction -1 means not yet chosen. There is then no folder to take pre-filters from, and the
    // list holds just the entry for applying none.
    CfilePreOpenTypeModel model(S(), -1, 932);
    model.Init();
    EXPECT_TRUE(model.GetPreFilterFolder().empty());
    EXPECT_EQ(model.m_filters.items, (std::vector<std::string>{"適用しない"}));
    EXPECT_FALSE(model.OnOK());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"翻訳種別を指定してください"}));
    EXPECT_EQ(recorder->Shown().back().type, 0x201u);

    // Choosing a direction is enough for the same model to be accepted, without a second Init. The
    // message count stays at 1, so the second OnOK showed nothing.
    model.OnJE();
    EXPECT_TRUE(model.OnOK());
    EXPECT_EQ(model.GetDirection(), 1);
    EXPECT_EQ(model.GetCodePage(), 932);
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(CfilePreOpenTypeTest, SwitchingDirectionRefillsThePreFiltersAndKeepsTheStoredPosition)
{
    // Created in reverse order, so the expected list shows that the names are sorted and not taken
    // in the order of creation. The subfolder made below must not appear as a filter.
    Touch("sys/ej/prefilter/b-ej.sed");
    Touch("sys/ej/prefilter/a-ej.sed");
    Dir("sys/ej/prefilter/folder-is-not-a-filter");
    Touch("sys/je/prefilter/only-je.sed");
    // Positions count the "not applied" entry as 0, so 2 stands for b-ej.sed in the EJ list.
    S().SetDialogInt("FileOpen", "FIdx", 2);

    CfilePreOpenTypeModel model(S(), 0, 0);
    model.Init();
    EXPECT_EQ(model.m_filters.items, (std::vector<std::string>{"適用しない", "a-ej.sed", "b-ej.sed"}));
    EXPECT_EQ(model.m_filters.Selected(), "b-ej.sed");

    model.OnJE();
    EXPECT_EQ(model.GetPreFilterFolder(), Root() + "sys/je/prefilter/");
    EXPECT_EQ(model.m_filters.items, (std::vector<std::string>{"適用しない", "only-je.sed"}));
    // The JE list has two entries, positions 0 and 1, so the stored 2 falls back to 0. Switching
    // must not store that 0: going back to EJ finds position 2 again.
    EXPECT_EQ(model.m_filters.selection, 0) << "the stored position is past the JE list";
    model.OnEJ();
    EXPECT_EQ(model.m_filters.Selected(), "b-ej.sed");

    // Position 1 is a-ej.sed. OnOK both answers the full path and stores the position, which the
    // next model reads in Init.
    model.m_filters.selection = 1;
    ASSERT_TRUE(model.OnOK());
    EXPECT_EQ(model.GetPreFilterFile(), Root() + "sys/ej/prefilter/a-ej.sed");
    int stored = -5;
    S().GetDialogInt("FileOpen", "FIdx", stored, 0);
    EXPECT_EQ(stored, 1);

    CfilePreOpenTypeModel next(S(), 0, 0);
    next.Init();
    EXPECT_EQ(next.m_filters.Selected(), "a-ej.sed") << "the next question proposes the last choice";
    // Position 0 is a valid choice that means no filter, and it is answered with an empty path.
    next.m_filters.selection = 0;
    ASSERT_TRUE(next.OnOK());
    EXPECT_EQ(next.GetPreFilterFile(), "");
}

TEST_F(CfilePreOpenTypeTest, InputScriptsComeFromTheScriptList)
{
    Touch("sys/common/script/open.js");
    Touch("sys/common/script/pre.js");
    // Only the rows of type Input are offered, in list order, so "表を開く" is at position 2 although
    // it is the fourth row. The System row is not offered but supplies the runner script. The
    // Output row has no part here.
    ScriptList("sys/common/script",
               "出力,Output,%CommonDir%script/pre.js\n"
               "開く,Input,%CommonDir%script/open.js\n"
               "前処理フィルタ,System,%CommonDir%script/pre.js\n"
               "表を開く,Input,%CommonDir%script/pre.js\n");
    const std::vector<std::string> inputs = {"適用しない", "開く", "表を開く"};
    // Nothing stored yet: the editions that live by scripts propose the first input script.
    for (const auto& [edition, proposed] : std::vector<std::pair<std::string, int>>{{"Vo", 0}, {"tesk", 1}, {"MIREL", 1}}) {
        CfilePreOpenTypeModel model(S(), 1, 932);
        // The edition name has to be set before Init, which decides the proposal. With nothing
        // stored, "Vo" stays at 0, while "tesk" and "MIREL" start at 1, the first input script.
        model.SetEditionName(edition);
        model.Init();
        EXPECT_EQ(model.m_scripts.items, inputs);
        EXPECT_EQ(model.m_scripts.selection, proposed) << edition;
    }
    struct Row {
        int stored;
        int selection;  // what the user picks; -2: leave the proposal
        int proposed;
        const char* inputScript;
    } rows[] = {
        {2, -2, 2, "sys/common/script/pre.js"},
        {9, -2, 0, ""},
        {-3, -2, 0, ""},
        {0, 1, 0, "sys/common/script/open.js"},
        {0, -1, 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.stored) + " " + std::to_string(row.selection));
        S().SetDialogInt("FileOpen", "SIdx", row.stored);
        CfilePreOpenTypeModel model(S(), 1, 932);
        model.SetEditionName("Tesk");
        model.Init();
        EXPECT_EQ(model.m_scripts.selection, row.proposed);
        if (row.selection != -2)
            model.m_scripts.selection = row.selection;
        ASSERT_TRUE(model.OnOK());
        EXPECT_EQ(model.GetInputScript(), *row.inputScript ? Root() + row.inputScript : "");
        EXPECT_EQ(model.GetRunnerScript(), Root() + "sys/common/script/pre.js");
        // -5 is both the start value and the default, so a position that was never stored would
        // show up as -5. The selection is stored as it stands, even when it is -1.
        int stored = -5;
        S().GetDialogInt("FileOpen", "SIdx", stored, -5);
        EXPECT_EQ(stored, model.m_scripts.selection);
    }
}

TEST_F(CfilePreOpenTypeTest, WithoutAScriptListOnlyNotAppliedIsOfferedAndNoScriptRuns)
{
    CfilePreOpenTypeModel model(S(), 1, 932);
    model.SetEditionName("Tesk");
    model.Init();
    EXPECT_EQ(model.m_scripts.items, (std::vector<std::string>{"適用しない"}));
    // The list has one entry, yet nothing is selected. OnOK must still accept this and treat it as
    // no script, without using -1 as an index.
    EXPECT_EQ(model.m_scripts.selection, -1);
    ASSERT_TRUE(model.OnOK());
    EXPECT_EQ(model.GetInputScript(), "");
    EXPECT_EQ(model.GetRunnerScript(), "");
}

TEST_F(CfilePreOpenTypeTest, EncodingChoiceGivesCodePageAndEightBitFlag)
{
    // The flag is false for just one combination: direction 0 with code page 20127. The same code
    // page in direction 1 gives true, as do the other encodings in both directions.
    struct Row {
        int direction;
        int32_t given;
        int proposed;
        int picked;  // -2: leave
        int32_t codePage;
        bool nonAscii;
    } rows[] = {
        {0, 20127, 0, -2, 20127, false},  // an English text in plain ASCII
        {1, 20127, 0, -2, 20127, true},
        {0, 65001, 4, -2, 65001, true},
        {1, 1201, 6, -2, 1201, true},
        {1, 1252, 0, -2, 20127, true},  // not in the table: the first entry
        {0, 0, 0, 3, 51932, true},
        {0, 932, 1, -1, 20127, false},  // nothing selected counts as the first entry
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.direction) + " " + std::to_string(row.given));
        CfilePreOpenTypeModel model(S(), row.direction, row.given);
        model.Init();
        // Fatal on purpose: the lines below read items 0 and 4.
        ASSERT_EQ(model.m_encodings.items.size(), 7u);
        EXPECT_EQ(model.m_encodings.items[0], "ASCII");
        EXPECT_EQ(model.m_encodings.items[4], "Unicode(UTF-8)");
        EXPECT_EQ(model.m_encodings.selection, row.proposed);
        if (row.picked != -2)
            model.m_encodings.selection = row.picked;
        ASSERT_TRUE(model.OnOK());
        // Checks the code page of the final position, not the one given. In the last row 932
        // proposes 1, the pick of -1 counts as 0, and the answer is 20127. In the row before, 0 is
        // not in the table, and the picked 3 gives 51932.
        EXPECT_EQ(model.GetCodePage(), row.codePage);
        EXPECT_EQ(model.IsNonAscii(), row.nonAscii);
    }
}

TEST_F(CfilePreOpenTypeTest, TagFiltersListTheValidEntriesAndAnswerTheirId)
{
    // The invalid entry 8 is left out, so positions and table rows drift apart: position 2 is id
    // 9, not 8. Ids 9 and 10 have the same name and both stay listed, so the answer has to come
    // from the position and not from the name.
    const std::vector<DfileTagFilter> table = {{7, "書式を除く", true}, {8, "無効", false}, {9, "表だけ", true},
                                               {10, "表だけ", true}};
    struct Row {
        bool enabled;
        int selection;
        // An enabled list with nothing chosen answers -1, but a disabled one answers 0 whatever is
        // selected. Callers have to expect both values.
        int32_t id;
    } rows[] = {{true, 0, -1}, {true, 1, 7}, {true, 2, 9}, {true, -1, -1}, {false, 2, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.selection));
        CfilePreOpenTypeModel model(S(), 1, 932);
        model.m_bTagFilterEnabled = row.enabled;
        model.SetTagFilterTable(table);
        model.Init();
        EXPECT_EQ(model.m_tagFilterChoice.items, (std::vector<std::string>{"適用しない", "書式を除く", "表だけ", "表だけ"}));
        EXPECT_EQ(model.m_tagFilterChoice.selection, 0);
        // Set after Init, because Init fills the list and puts the selection at 0.
        model.m_tagFilterChoice.selection = row.selection;
        ASSERT_TRUE(model.OnOK());
        EXPECT_EQ(model.GetTagFilterId(), row.id);
    }
}

TEST_F(CfilePreOpenTypeTest, DisabledFilterRowsAnswerNoFilterAndStoreNothing)
{
    Touch("sys/je/prefilter/a.sed");
    CfilePreOpenTypeModel model(S(), 1, 932);
    model.m_bFiltersEnabled = false;
    model.Init();
    // Position 1 would be a.sed if the rows were enabled. The selection is forced to show that
    // OnOK goes by the flag and not by what the list holds.
    model.m_filters.selection = 1;
    ASSERT_TRUE(model.OnOK());
    EXPECT_EQ(model.GetPreFilterFile(), "");
    int stored = -5;
    S().GetDialogInt("FileOpen", "FIdx", stored, -5);
    // Still the default of -5: a disabled row must not overwrite the position kept for later
    // questions.
    EXPECT_EQ(stored, -5);
}

TEST_F(CfilePreOpenTypeTest, DefinedWordChoiceNeedsBothPatternFiles)
{
    // The stored choice asks for extraction, so the first block shows that missing pattern files
    // override it.
    S().GetFileSetting().ExtractDefword = 1;
    {
        EXPECT_FALSE(CdefwordExtractor::CanExtract(S()));
        CfilePreOpenTypeModel model(S(), 0, 20127);
        model.Init();
        EXPECT_FALSE(model.m_bDefwordShown);
        // Ticks the box behind the model's back, although it isn't shown. OnOK has to check the
        // patterns again and not rely on the box.
        model.m_bDefwordChecked = true;
        ASSERT_TRUE(model.OnOK());
        EXPECT_FALSE(model.IsDefWordExtract()) << "without the patterns nothing is extracted";
    }
    // The English patterns lie in the EJ folder and the Japanese ones in the JE folder. Both are
    // needed even though the models here have direction 0.
    Touch("sys/ej/data/extr_en.txt");
    EXPECT_FALSE(CdefwordExtractor::CanExtract(S())) << "one pattern file is not enough";
    Touch("sys/je/data/extr_ja.txt");
    ASSERT_TRUE(CdefwordExtractor::CanExtract(S()));
    for (const bool checked : {true, false}) {
        // Stores the opposite of what will be picked. Each pass thus sees the box start from the
        // stored value and the answer follow the change.
        S().GetFileSetting().ExtractDefword = checked ? 0 : 1;
        CfilePreOpenTypeModel model(S(), 0, 20127);
        model.Init();
        EXPECT_TRUE(model.m_bDefwordShown);
        EXPECT_EQ(model.m_bDefwordChecked, !checked) << "the box shows the stored choice";
        model.m_bDefwordChecked = checked;
        ASSERT_TRUE(model.OnOK());
        EXPECT_EQ(model.IsDefWordExtract(), checked);
    }
}

}  // namespace
