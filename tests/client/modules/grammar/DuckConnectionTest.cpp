/*
 * Checks how the connection to the checker is opened, reset to another level and closed, mostly
 * with scripted answers. DuckInitGc first needs both data files, then makes a Ginit and a Gdesc
 * call for the start and again for the wanted level. Failures are seen in the return value and the
 * message, and the order of calls in the script's log. The last test leaves the script aside and
 * runs the real checker on the built data, setting and clearing the dialog hooks itself.
 */
#include "DuckScripted.h"

using namespace duckscript;
using Strings = std::vector<std::string>;

namespace {

class DuckConnection : public Fixture {};

}  // namespace

TEST_F(DuckConnection, AMissingDataFileRefusesWithoutCallingTheChecker)
{
    std::filesystem::create_directories(folder.Path() / "sys");
    const std::string data = folder.Path().string() + "/";
    // An empty file is enough, as the file just has to exist. Open isn't used here because it
    // creates both files.
    std::ofstream(folder.Path() / "sys" / "gen3mjpa.dat") << "";
    EXPECT_EQ(DuckInitGc(nullptr, nullptr, "c", data.c_str(), 0, 757), -2) << "no rule states";
    std::filesystem::remove(folder.Path() / "sys" / "gen3mjpa.dat");
    std::ofstream(folder.Path() / "sys" / "genpfjpa.dat") << "";
    EXPECT_EQ(DuckInitGc(nullptr, nullptr, "c", data.c_str(), 0, 757), -2) << "no database";
    EXPECT_EQ(DuckSetCheckLevel(1), 0) << "nothing open";
    // Ending without a connection still reports success, whereas setting the level returns 0.
    EXPECT_EQ(DuckEndGc(), 1);
    EXPECT_TRUE(script().log.empty());
    EXPECT_TRUE(messages.empty());
    RecordingHost host("Text.");
    EXPECT_EQ(Check(host), -103) << "no connection to check with";
}

TEST_F(DuckConnection, EachStartFailureShowsItsMessage)
{
    const std::string database = folder.Path().string() + "/sys/gen3mjpa.dat";
    const std::string open = "Unable to open file \n";
    const struct {
        int code;
        int failedFile;
        int result;
        std::string message;
    } cases[] = {
        {-12, kGcNoFile, -2, "GCS は、すでに初期化されています"},
        {-15, kGcNoFile, -2, "GCS DLL is in use\n"},
        {-20, kGcNoFile, -2, "Unable to allocate RAM for GCS system's tables\n"},
        {-20, 0, -2,
         "Unable to allocate RAM for GCS system's tables\nfor " + database
             + ".  All user rule files may \nnot have been loaded."},
        {-21, kGcNoFile, -2,
         database + " は無効なデータベースファイルなので初期化できません。ロード済みのユーザー規則はすべて取り消されました。"},
        {-30, 0, -2, open + database},
        {-30, kGcNoFile, -2, open},
        {-37, kGcNoFile, 0, "無効なユーザー規則ファイル : .  All user rule files may \nnot have been loaded."},
        {-40, 0, -2, "Seek error on file \n" + database},
        {-41, 0, -2, "Read error on file \n" + database},
        {-54, kGcNoFile, -2, "Bad parameters in Ginit()\n"},
        {-99, kGcNoFile, -2, "未知の GCS 初期化エラー = -99"},
    };
    for (const auto& c : cases) {
        script().initCode = c.code;
        script().failedFile = c.failedFile;
        messages.clear();
        EXPECT_EQ(Open(), c.result) << c.code;
        EXPECT_EQ(messages, Strings{c.message}) << c.code;
        // The -37 case leaves a connection open, which has to be closed before the next start.
        DuckEndGc();
    }
}

TEST_F(DuckConnection, LevelsMapToTheCheckersAndTheStartTakesCasual)
{
    ASSERT_EQ(Open(0), 0);
    // The start makes two rounds: mode 1 with level 2, then mode 2 with the requested level, where
    // 0 becomes 3.
    EXPECT_EQ(script().log, (Strings{"Ginit 1 level 2", "Gdesc 1", "Ginit 2 level 3", "Gdesc 1"}));
    script().log.clear();
    // For 0, 1 and 2 the checker gets 3 minus the level, thus 3, 2 and 1. The out-of-range -5 is
    // treated like 2 and gives 1.
    for (int level : {0, 1, 2, -5})
        EXPECT_EQ(DuckSetCheckLevel(level), 1);
    EXPECT_EQ(script().log, (Strings{"Ginit 2 level 3", "Gdesc 1", "Ginit 2 level 2", "Gdesc 1", "Ginit 2 level 1",
                                     "Gdesc 1", "Ginit 2 level 1", "Gdesc 1"}));
    script().levelCode = -54;
    // A refused level change returns 0 and shows a message, but the connection stays open: the end
    // below still makes its two calls.
    EXPECT_EQ(DuckSetCheckLevel(1), 0);
    EXPECT_EQ(messages, Strings{"Bad parameters in Ginit()\n"});
    script().log.clear();
    DuckEndGc();
    EXPECT_EQ(script().log, (Strings{"Gdesc 2", "end"}));
}

TEST_F(DuckConnection, AFailedDescriptionFailsTheStart)
{
    script().descCode = -1;
    EXPECT_EQ(Open(), -2);
    EXPECT_EQ(messages, Strings{"Gdesc() 呼出しに失敗しました"});
    // Clears the calls of the failed start, so that any entry after this would come from
    // DuckEndGc.
    script().log.clear();
    DuckEndGc();
    EXPECT_TRUE(script().log.empty()) << "nothing open to end";
}

// The real checker on the data the build installed.
TEST(DuckBuiltData, TheInstalledDataOpensAndFindsEachShape)
{
    // DuckInitGc expects the folder above the one holding the data files, with a slash at the end,
    // just as the fixture passes the parent of "sys".
    const std::string common = std::filesystem::path(BRENNIC_GRAMMAR_DATA).parent_path().string() + "/";
    std::vector<std::string> messages;
    std::vector<std::string> found;
    DuckGetUi().message = [&](const void*, const std::string& text, bool) { messages.push_back(text); };
    DuckGetUi().runDialog = [&](CduckCorrection& dialog) {
        // One row per opening: the selected text, a colon, then a space before each candidate. A
        // deletion has one empty candidate, so the doubled word gives " the: " with a space at the
        // end.
        std::string row = dialog.Text().substr(dialog.SelStart(), dialog.SelEnd() - dialog.SelStart()) + ":";
        for (const auto& c : dialog.Candidates())
            row += " " + c;
        if (!dialog.Groups().empty())
            row += " groups " + std::to_string(dialog.Groups().size());
        found.push_back(row);
        dialog.Skip();
        return dialog.Closed();
    };
    ASSERT_EQ(DuckInitGc(nullptr, nullptr, "c", common.c_str(), 2, 757), 0);
    const struct {
        std::string sentence;
        std::vector<std::string> found;
    } cases[] = {
        {"We recieve the the documents.", {"recieve: receive relieve reverie", " the: "}},
        {"It is a apple.", {"a: an"}},
        {"In the event that it rains, either he nor she comes.", {"either: neither groups 2", "In the event that: if in case"}},
        {"A clean sentence.", {}},
    };
    // A host that ignores everything is enough, because the dialog skips each finding and no text
    // has to change.
    struct Host : DuckHost {
        void OnDuckCommand(unsigned) override {}
        void ScrollCaret() override {}
        void SetSel(int, int) override {}
    } host;
    for (const auto& c : cases) {
        found.clear();
        EXPECT_EQ(DuckCheckText(&host, 36103, 36104, c.sentence.c_str(), static_cast<int>(c.sentence.size()), 0,
                                static_cast<int>(c.sentence.size()), 1),
                  0);
        EXPECT_EQ(found, c.found) << c.sentence;
    }
    EXPECT_TRUE(messages.empty());
    DuckEndGc();
    // The hooks refer to this test's local vectors, so they must be gone before it returns.
    DuckGetUi() = DuckUi();
}
