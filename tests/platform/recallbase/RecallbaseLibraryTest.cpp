/*
 * Loads the translation memory library as a module and drives it through its exported functions,
 * against real memory files in a settings home made for the test. A test writes settings if it
 * needs them, calls start, adds units and searches. The library keeps state between calls, such as
 * the current pair, the last results and the last match type, so the order of the calls matters.
 * Where a file has to be made or inspected without the library, the tests use RecallMemory or
 * SQLite directly.
 */
#include <dlfcn.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "SettingsTestHome.h"
#include "Sjis.h"
#include "recallbase/RecallMemory.h"
#include "recallbase/recallbase.h"
#include "registry/Registry.h"

namespace {

namespace fs = std::filesystem;

// setString and setInt write below this key. A test that wants those settings used has to pass the
// same key to start.
constexpr const char* kKey = "Software\\Kelmora\\Test";

// The library loaded afresh for each test, its exports reached by name as the program reaches them.
class RecallbaseLibrary : public SettingsTestHome {
protected:
    void SetUp() override
    {
        SettingsTestHome::SetUp();
        // RTLD_NOW resolves the symbols at once, so a missing one fails here with a message and
        // not in the middle of a test. RTLD_LOCAL keeps the module's own symbols out of the
        // look-ups of other libraries.
        m_module = dlopen(RECALLBASE_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_module, nullptr) << dlerror();
    }
    void TearDown() override
    {
        // The test framework calls TearDown even after a failed SetUp, so the module may be null
        // here.
        if (m_module) {
            // The exit has to run while the module is still loaded; after dlclose its functions
            // can no longer be called. The settings home goes last, when no memory file in it is
            // in use.
            get<decltype(TMExit)>("TMExit")();
            dlclose(m_module);
        }
        SettingsTestHome::TearDown();
    }
    // dlsym knows no types. Naming the function from the header as F lets the compiler check each
    // call against its declaration.
    template <class F>
    F* get(const char* name)
    {
        auto* f = reinterpret_cast<F*>(dlsym(m_module, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // The closing slash is part of the value, since the tests append names such as "tm/user.rcb"
    // to it directly.
    std::string user() const { return (m_root / "user").string() + "/"; }
    int start(const char* key = "")
    {
        // The names go in before the init, which picks the memories by them: those set below the
        // key, or the user's own when a test passes no key. The init answers 1 for a start and 0
        // for a failure.
        get<decltype(TMSetNames)>("TMSetNames")("", key, "無題", "", user().c_str());
        return get<decltype(TransMemInit)>("TransMemInit")();
    }
    // Answers 0 when the pair was stored and 1 when nothing was, as for a known pair or an empty
    // text.
    int add(const std::string& source, const std::string& translation)
    {
        return get<decltype(TMAddSentencePairDirect)>("TMAddSentencePairDirect")(source.c_str(), translation.c_str(), 0);
    }
    // The translation found, or "-" for none; the match type in type.
    std::string search(const std::string& source, int options, int* type = nullptr, RecallMatchBlock* block = nullptr)
    {
        // The buffer starts with a marker. A search that finds nothing has to empty it; if the
        // marker stays, the result reads "stale buffer" and not "-", and the test fails.
        char buffer[4096] = "stale";
        int rc = get<decltype(TMSrch2)>("TMSrch2")(nullptr, source.c_str(), buffer, sizeof buffer, options, block, nullptr);
        // The type belongs to the latest search, so it is fetched before another one can run.
        if (type)
            *type = get<decltype(TMGetTranType)>("TMGetTranType")();
        return rc == 0 ? std::string(buffer) : (buffer[0] == '\0' ? "-" : "stale buffer");
    }
    // The settings have to be written before start is called with kKey.
    static void setString(const std::string& name, const std::string& value)
    {
        registry::SetValue(registry::HKEY_CURRENT_USER, std::string(kKey) + "\\TRANSMEM", name, registry::MakeString(value));
    }
    static void setInt(const std::string& name, uint32_t value)
    {
        registry::SetValue(registry::HKEY_CURRENT_USER, std::string(kKey) + "\\TRANSMEM", name, registry::MakeDword(value));
    }

    void* m_module = nullptr;
};

// A memory file made directly, with units "<stem> <n>" -> "T<n>".
void makeMemory(const std::string& path, const std::string& stem, int count)
{
    recall::RecallMemory memory;
    // The path comes without its extension, as in the settings, and the extension is added here.
    // The flag true lets Open make a new file.
    ASSERT_EQ(memory.Open(path + kRecallFileExt, true), 0);
    std::vector<std::pair<std::string, std::string>> units;
    for (int i = 0; i < count; ++i)
        units.emplace_back(stem + std::to_string(i), "T" + std::to_string(i));
    // The answer is the number of units stored. It equals count because the running number makes
    // every source different.
    ASSERT_EQ(memory.AddBatch(units), count);
}

TEST_F(RecallbaseLibrary, StartsWithTheUsersMemoryAndRegistersAndFindsExactUnits)
{
    EXPECT_EQ(get<decltype(TMInitOK)>("TMInitOK")(), 0);
    ASSERT_EQ(start(), 1);
    EXPECT_EQ(get<decltype(TMInitOK)>("TMInitOK")(), 1);
    // The start itself makes the user's memory file when there is none.
    EXPECT_TRUE(fs::is_regular_file(user() + "tm/user.rcb"));

    std::string source = Sjis("ファイルを開きます。");
    EXPECT_EQ(add(source, "Open the file."), 0);
    EXPECT_EQ(add(source, "Open the file."), 1);  // already there
    EXPECT_EQ(add("", "x"), 1);
    EXPECT_EQ(add(source, ""), 1);
    // The source is known but the pair is not, so it is stored. The exact search below then gives
    // this newer translation and not the first.
    EXPECT_EQ(add(source, "Opens the file."), 0);  // a newer translation of the same source

    int type = -1;
    RecallMatchBlock block{};
    EXPECT_EQ(search(source, kRecallExact, &type, &block), "Opens the file.");
    EXPECT_EQ(type, kRecallExact);
    EXPECT_EQ(block.similarity, 100);
    EXPECT_EQ(search(Sjis("ファイルを閉じます。"), kRecallExact, &type), "-");
    // A miss sets the type back to 0; the type of the earlier hit does not linger.
    EXPECT_EQ(type, 0);
    std::string path;
    get<decltype(TMGetWritableUserDBPath)>("TMGetWritableUserDBPath")(&path);
    // The library names a memory by its path without the extension.
    EXPECT_EQ(path, user() + "tm/user");
}

TEST_F(RecallbaseLibrary, SimilarUnitsAreFoundAtSeventyPercentAndNotBelow)
{
    ASSERT_EQ(start(), 1);
    std::string unit = "今日は天気が良いので公園へ散歩に行きます";  // twenty characters
    ASSERT_EQ(add(Sjis(unit), "It is fine today, so I walk in the park."), 0);
    ASSERT_EQ(add(Sjis("まったく別の文です。"), "Another sentence."), 0);
    // Replacing k of the twenty characters leaves 1 - k/20 of them.
    auto replaced = [&](int k) {
        // Puts k circles in front and drops the first k characters, so the length stays at twenty.
        // For k = 6, 18 bytes are skipped and 14 characters stay.
        std::string result;
        std::string u = unit;
        for (int i = 0; i < k; ++i)
            result += "○";
        // Each character of the unit is three UTF-8 bytes.
        return Sjis(result + u.substr(static_cast<size_t>(k) * 3));
    };
    // Six replaced characters leave 14 of 20, which is 70 percent and still found. Seven leave 65
    // and are not, so the limit itself belongs to the hits.
    struct Case {
        int replaced;
        bool found;
        int similarity;
    } cases[] = {{0, true, 100}, {2, true, 90}, {6, true, 70}, {7, false, 0}, {12, false, 0}};
    for (const Case& c : cases) {
        int type = -1;
        RecallMatchBlock block{};
        std::string found = search(replaced(c.replaced), kRecallSimilar, &type, &block);
        EXPECT_EQ(found != "-", c.found) << c.replaced;
        if (c.found) {
            EXPECT_EQ(found, "It is fine today, so I walk in the park.");
            EXPECT_EQ(type, kRecallSimilar);
            EXPECT_EQ(block.similarity, c.similarity);
        }
    }
    // An exact look-up alone does not answer with a similar unit.
    EXPECT_EQ(search(replaced(2), kRecallExact), "-");
}

TEST_F(RecallbaseLibrary, PlaceableModesCarryNumbersAndWordsIntoTheTranslation)
{
    ASSERT_EQ(start(), 1);
    ASSERT_EQ(add(Sjis("ページ12を参照してください。"), "See page 12."), 0);
    int type = -1;
    // The stored unit has 12 on both sides. The query has 345 in its place, and the answer is the
    // stored translation with 345 put in.
    EXPECT_EQ(search(Sjis("ページ345を参照してください。"), kRecallPattern, &type), "See page 345.");
    EXPECT_EQ(type, kRecallPattern);
    EXPECT_EQ(search(Sjis("ページ345を参照してください。"), kRecallAutoPattern, &type), "See page 345.");
    // Both modes give the same text here; the type tells which of them was asked for.
    EXPECT_EQ(type, kRecallAutoPattern);
    EXPECT_EQ(search(Sjis("ページ345を参照してください。"), kRecallExact, &type), "-");
    // Besides the number a word differs here too, so the stored pattern does not fit.
    EXPECT_EQ(search(Sjis("ページ345を確認してください。"), kRecallPattern, &type), "-");
}

// Keeps what a sink was told, in order. A stop function, when set, is called from inside the
// notification.
struct SinkRecord {
    std::vector<unsigned> codes;
    std::vector<void*> windows;
    void (*stop)() = nullptr;
};

void recordNotification(void* context, unsigned wParam, void* lParam)
{
    auto* record = static_cast<SinkRecord*>(context);
    // The code sits in the low byte of wParam; the higher bits are left out of the record.
    record->codes.push_back(wParam & 0xFF);
    record->windows.push_back(lParam);
    // Code 1 arrives when a search starts. Calling stop right here makes it land inside the
    // running search, with no second thread and no timing.
    if (record->stop && (wParam & 0xFF) == 1)
        record->stop();
}

TEST_F(RecallbaseLibrary, PaneSearchesNotifyTheSinkAndStopBreaksThem)
{
    ASSERT_EQ(start(), 1);
    ASSERT_EQ(add(Sjis("公園へ散歩に行きます。"), "I walk in the park."), 0);
    ASSERT_EQ(add(Sjis("公園へ散歩に行きました。"), "I walked in the park."), 0);
    ASSERT_EQ(add(Sjis("駅へ行きます。"), "I go to the station."), 0);
    SinkRecord record;
    RecallNotifySink sink{&recordNotification, &record};
    int pane = 0;
    // The address of pane comes back as lParam in each notification, which the test compares
    // further down.
    EXPECT_EQ(get<decltype(TMCreate)>("TMCreate")(&pane, &sink), 0);  // no window of its own yet

    auto setPair = get<decltype(TMSetSentencePair)>("TMSetSentencePair");
    // The pane searches take no text of their own; they work on the pair set here.
    setPair(Sjis("公園へ散歩に行きます。").c_str(), "", 1);
    // The two sentences about the park are close enough, the one about the station is not.
    EXPECT_EQ(get<decltype(TMSearchFuzzy)>("TMSearchFuzzy")(), 2);
    char source[256], translation[256];
    int similarity = 0;
    auto result = get<decltype(RecallGetResult)>("RecallGetResult");
    ASSERT_EQ(result(0, source, sizeof source, translation, sizeof translation, &similarity), 0);
    EXPECT_EQ(std::string(translation), "I walk in the park.");
    EXPECT_EQ(similarity, 100);
    // The results come with the best match first, so the unit with one changed ending stands
    // second.
    ASSERT_EQ(result(1, source, sizeof source, translation, sizeof translation, &similarity), 0);
    EXPECT_EQ(std::string(translation), "I walked in the park.");
    // An index behind the last result answers -1, which lets a caller loop without the count.
    EXPECT_EQ(result(2, source, sizeof source, translation, sizeof translation, &similarity), -1);
    // One finished search sends two notifications, code 1 and then code 2.
    EXPECT_EQ(record.codes, (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(record.windows, (std::vector<void*>{&pane, &pane}));

    setPair(Sjis("行きま").c_str(), "", 1);
    // The keyword is part of all three sources. The next one, "station", occurs in a translation
    // alone, so the keyword search looks at both sides.
    EXPECT_EQ(get<decltype(TMSearchKeyword)>("TMSearchKeyword")(), 3);
    setPair(Sjis("station").c_str(), "", 1);
    EXPECT_EQ(get<decltype(TMSearchKeyword)>("TMSearchKeyword")(), 1);
    setPair(Sjis("公園へ散歩に行きます。").c_str(), "", 1);
    EXPECT_EQ(get<decltype(TMSearchExact)>("TMSearchExact")(), 1);

    // Stopped as soon as it has started: it answers so and leaves no results.
    static void* module = m_module;
    // The stop function is a plain function pointer, so its lambda cannot capture the fixture and
    // takes the module from a static. The initialiser of a static runs once per process; this
    // assignment keeps it right when the test is repeated.
    module = m_module;
    record.stop = [] { reinterpret_cast<decltype(TMStop)*>(dlsym(module, "TMStop"))(); };
    // The stopped search answers -3 and also drops the result of the search before it.
    EXPECT_EQ(get<decltype(TMSearchFuzzy)>("TMSearchFuzzy")(), -3);
    EXPECT_EQ(get<decltype(RecallGetResultCount)>("RecallGetResultCount")(), 0);
    // A search after the stop runs normally.
    record.stop = nullptr;
    EXPECT_EQ(get<decltype(TMSearchFuzzy)>("TMSearchFuzzy")(), 2);
}

TEST_F(RecallbaseLibrary, CurrentPairTextsAreCutAtACharacterBoundary)
{
    // No start is needed for this: the current pair is kept without an open memory.
    get<decltype(TMSetSentencePair)>("TMSetSentencePair")(Sjis("日本語").c_str(), "Japanese", 0);
    char buffer[16];
    auto source = get<decltype(TMGetSrcText)>("TMGetSrcText");
    auto translation = get<decltype(TMGetTrnText)>("TMGetTrnText");
    EXPECT_EQ(source(buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), Sjis("日本語"));
    // Six bytes leave five for text, which is two whole characters of two bytes; the answer 1
    // tells that the text was cut.
    EXPECT_EQ(source(buffer, 6), 1);
    EXPECT_EQ(std::string(buffer), Sjis("日本"));
    EXPECT_EQ(translation(buffer, 5, 1), 1);
    EXPECT_EQ(std::string(buffer), "Japa");
}

TEST_F(RecallbaseLibrary, UnitsWhoseRegistrationReturnedSurviveAKilledProcess)
{
    // The child registers units without end and sends each number through the pipe after its
    // registration returned. A number in the pipe therefore means that the unit must survive the
    // kill.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        // The library is started after the fork, because an open SQLite connection must not be
        // carried into a child. The child leaves by _exit so that it never goes on as a second
        // test run. The codes tell the step that failed: 1 the start, 2 a registration, 3 the
        // pipe.
        if (start() != 1)
            _exit(1);
        for (int i = 0;; ++i) {
            std::string n = std::to_string(i);
            if (add("unit " + n, "translation " + n) != 0)
                _exit(2);
            if (write(pipeFds[1], &i, sizeof i) != sizeof i)
                _exit(3);
        }
    }
    // The parent has to give up its writing end. While it held one, the last reading loop would
    // wait for ever and never see the end of the pipe.
    close(pipeFds[1]);
    int last = -1, value = 0;
    // Waits for number 300, so the kill hits a child that is busy registering.
    while (last < 300 && read(pipeFds[0], &value, sizeof value) == sizeof value)
        last = value;
    // SIGKILL cannot be caught, so no closing work of the library runs in the child.
    kill(child, SIGKILL);
    int status = 0;
    // The child must be gone before the pipe is drained; otherwise more numbers could still
    // arrive.
    waitpid(child, &status, 0);
    // What the child wrote after our last read also returned; it is in the pipe still.
    while (read(pipeFds[0], &value, sizeof value) == sizeof value)
        last = value;
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << WEXITSTATUS(status);
    ASSERT_GE(last, 300);

    sqlite3* db = nullptr;
    // The file is checked with SQLite itself and closed again before the library opens it.
    ASSERT_EQ(sqlite3_open((user() + "tm/user.rcb").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
    sqlite3_finalize(stmt);
    sqlite3_close(db);

    ASSERT_EQ(start(), 1);
    // Every number that was reported has to be found, up to the last one drained from the pipe.
    for (int i = 0; i <= last; ++i)
        ASSERT_EQ(search("unit " + std::to_string(i), kRecallExact), "translation " + std::to_string(i)) << i;
}

TEST_F(RecallbaseLibrary, DamagedOrForeignMemoryFilesAreRefused)
{
    std::string good = (m_root / "good").string();
    makeMemory(good, "good ", 3);
    std::string truncatedSource = (m_root / "big").string();
    // 300 units of more than 200 bytes make a file large enough that half of it lacks real
    // content.
    makeMemory(truncatedSource, std::string(200, 'u'), 300);
    auto size = fs::file_size(truncatedSource + ".rcb");

    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"garbage", [](const std::string& file) { std::ofstream(file) << std::string(5000, 'x'); }},
        {"empty", [](const std::string& file) { std::ofstream(file, std::ios::trunc).flush(); }},
        {"truncated",
         [&](const std::string& file) {
             // The cut copy keeps the beginning of a real memory, so it looks right at first and
             // fails further in.
             fs::copy_file(truncatedSource + ".rcb", file, fs::copy_options::overwrite_existing);
             fs::resize_file(file, size / 2);
         }},
        {"foreign database",
         [](const std::string& file) {
             // This is a sound SQLite file, but its one table is not that of a memory.
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    std::string bad = (m_root / "bad").string();
    // The bad file comes first in the list, so the good one is reached just when the library goes
    // on after a refusal.
    setString("DBFILE01", bad);
    setString("DBFILE02", good);
    setInt("DBATTR02", 0x01);
    for (const Case& c : cases) {
        fs::remove(bad + ".rcb");
        c.make(bad + ".rcb");
        // The size is taken now and compared after the searches, to show that a refused file was
        // not repaired, extended or emptied.
        auto before = fs::file_size(bad + ".rcb");
        // One bad entry in the list does not make the start fail.
        ASSERT_EQ(start(kKey), 1) << c.what;
        EXPECT_EQ(get<decltype(TMReopenDBAtPath)>("TMReopenDBAtPath")(bad.c_str()), -2000) << c.what;
        // The pointer starts with a marker so that the null check proves the library wrote to it.
        const char* name = "unchanged";
        EXPECT_EQ(get<decltype(TMGetOtherDBNameAtPath)>("TMGetOtherDBNameAtPath")(bad.c_str(), &name), -1);
        EXPECT_EQ(name, nullptr);
        EXPECT_EQ(search("good 1", kRecallExact | kRecallSimilar), "T1") << c.what;
        EXPECT_EQ(fs::file_size(bad + ".rcb"), before) << c.what;
        // Ends this run before the next round replaces the bad file and starts again.
        get<decltype(TMExit)>("TMExit")();
    }
    // The user's own memory damaged: the start fails.
    registry::DeleteTree(registry::HKEY_CURRENT_USER, kKey);
    fs::create_directories(user() + "tm");
    std::ofstream(user() + "tm/user.rcb") << "not a memory";
    EXPECT_EQ(start(), 0);
}

TEST_F(RecallbaseLibrary, TheListOfTheSettingsSkipsGapsAndClosingLeavesAWholeFile)
{
    std::string a = (m_root / "a").string(), b = (m_root / "b").string(), c = (m_root / "c").string();
    makeMemory(a, "a ", 2);
    makeMemory(b, "b ", 2);
    makeMemory(c, "c ", 2);
    setString("DBFILE01", a);
    // An empty entry, and numbers that are left out such as 03, do not end the list: entry 32 is
    // still read.
    setString("DBFILE02", "");
    setString("DBFILE04", b);
    // The attribute 0x01 is set for b alone, and b is what the library then names as the writable
    // memory.
    setInt("DBATTR04", 0x01);
    setString("DBFILE32", c);
    ASSERT_EQ(start(kKey), 1);
    for (const char* source : {"a 1", "b 1", "c 1"})
        EXPECT_NE(search(source, kRecallExact), "-") << source;
    std::string path;
    get<decltype(TMGetWritableUserDBPath)>("TMGetWritableUserDBPath")(&path);
    EXPECT_EQ(path, b);
    EXPECT_EQ(add("new", "NEW"), 0);
    // With a writable memory in the list the user's own file is not made.
    EXPECT_FALSE(fs::exists(user() + "tm/user.rcb"));

    EXPECT_EQ(get<decltype(TMSetDBNameAtPath)>("TMSetDBNameAtPath")(a.c_str(), "Manuals", "comment"), 0);
    const char* name = nullptr;
    // The name was set a moment ago; reading it back by the path shows which memory it went to.
    EXPECT_EQ(get<decltype(TMReloadDBNameAtPath)>("TMReloadDBNameAtPath")(a.c_str(), &name), 0);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "Manuals");

    EXPECT_EQ(get<decltype(TMCloseAllDB)>("TMCloseAllDB")(), 0);
    EXPECT_EQ(search("new", kRecallExact), "-");
    // Closed, the file alone holds every unit: a copy of it is a whole memory.
    EXPECT_FALSE(fs::exists(b + ".rcb-wal") && fs::file_size(b + ".rcb-wal") > 0);
    // SQLite can keep recent changes in a "-wal" file beside the database. Copying the one file
    // gives a whole memory because closing has moved them over.
    fs::copy_file(b + ".rcb", (m_root / "copy.rcb"));
    recall::RecallMemory copy;
    ASSERT_EQ(copy.Open((m_root / "copy.rcb").string(), false), 0);
    // The unit "new" was added shortly before the closing, so it is the one most likely to be
    // absent from the copy.
    EXPECT_TRUE(copy.FindExact("new").has_value());

    EXPECT_EQ(get<decltype(TMReopenAllDB)>("TMReopenAllDB")(), 0);
    // Reopening brings the memories back without a new start.
    EXPECT_EQ(search("new", kRecallExact), "NEW");
}

}  // namespace

// The program greys its memory commands by these answers: each code is on only when the library can act.
TEST_F(RecallbaseLibrary, CommandCodesAreOfferedOnlyWhenTheLibraryCanServeThem)
{
    auto enabled = [this](int code) { return get<decltype(TMEnableUpdateCmdUI)>("TMEnableUpdateCmdUI")(code); };
    auto setPair = [this](const std::string& source, const std::string& translation) {
        get<decltype(TMSetSentencePair)>("TMSetSentencePair")(source.c_str(), translation.c_str(), 0);
    };
    // 3003, 3043 and 57634 answer 0 in every state checked here; they are listed so that a change
    // shows.
    const std::vector<int> codes = {3002, 3019, 3046, 3008, 3045, 3041, 3042, 3003, 3043, 57634};
    for (int code : codes)
        EXPECT_EQ(enabled(code), 0) << "before the start, code " << code;

    ASSERT_EQ(start(), 1);
    // Clears the current pair, since the answers depend on it as well as on the start.
    setPair("", "");
    // With nothing in the pane only the keyword search is offered: it asks for its keyword itself.
    for (int code : codes)
        EXPECT_EQ(enabled(code), code == 3045 ? 1 : 0) << "no current pair, code " << code;

    // 3002 and 3019 need both halves of a pair. The other codes that are on need the source alone.
    struct Row {
        const char* what;
        std::string source, translation;
        std::vector<int> on;
    };
    const std::vector<Row> rows = {
        {"a whole pair", Sjis("ファイルを開きます。"), "Open the file.", {3002, 3019, 3046, 3008, 3045, 3041, 3042}},
        {"a source only", Sjis("ファイルを開きます。"), "", {3046, 3008, 3045, 3041, 3042}},
    };
    for (const Row& row : rows) {
        setPair(row.source, row.translation);
        for (int code : codes) {
            // A code missing from the row's list must answer 0, so each row checks all the codes.
            const bool expected = std::find(row.on.begin(), row.on.end(), code) != row.on.end();
            EXPECT_EQ(enabled(code), expected ? 1 : 0) << row.what << ", code " << code;
        }
    }
}
