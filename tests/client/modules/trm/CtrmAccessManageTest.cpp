/*
 * Drives the translation memory manager against several builds of its library, each loaded from a
 * path given by a MODULE_ macro. The usual order is load, Init, then searches or texts; the
 * settings supply the library path, the start mode and the list of memories. Some starts and the
 * searches run on other threads, so tests poll IsInitDone or call WaitSearches, and count trace
 * lines to see what those threads did. The later tests follow the memory list into the shared file
 * manager and back, and check the notifications a pane receives.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <mutex>

#include "FakeInstallation.h"
#include "Sjis.h"
#include "TrmTestSupport.h"
#include "commonvault/CsharedFileMgr.h"
#include "modules/trm/CtrmAccessManage.h"
#include "modules/trm/CtrmSettings.h"
#include "notifex/CmsgRecordingDisplay.h"
#include "recallbase/RecallMemory.h"
#include "registry/Registry.h"

namespace {

namespace fs = std::filesystem;

class CtrmAccessManageTest : public FakeInstallation {
protected:
    void SetUp() override
    {
        // The base class comes first because the log folder is built from its m_root.
        FakeInstallation::SetUp();
        CtraceApi::SetLogFolder(m_root / "log");
    }
    void TearDown() override
    {
        CtraceApi::SetLogFolder({});
        // The shared file manager is reached through static calls and so outlives a test; ending
        // it here lets the next test initialise it with its own user folder.
        CsharedFileMgr::Terminate();
        FakeInstallation::TearDown();
    }
    // Ends in a slash because folder names such as tm are appended directly.
    std::string user() const { return (m_root / "tmuser").string() + "/"; }
    // 0 means ready for Init, -1 that nothing was loaded, and -2 that the library was loaded but
    // lacks a required export.
    int load(CtrmAccessManage& manager, const char* module)
    {
        return manager.LoadTMLibrary("", "", "", user(), module);
    }
    // Writes under the registry key from which the manager reads its memory list. DBFILE, DBNAME
    // and DBATTR followed by the same two digits describe one memory.
    static void setList(const std::string& name, const std::string& value)
    {
        registry::SetValue(registry::HKEY_CURRENT_USER, "Software\\Kelmora\\Mirel-TolmeckV4\\TRANSMEM", name,
                           registry::MakeString(value));
    }
    static void setAttr(const std::string& name, uint32_t value)
    {
        registry::SetValue(registry::HKEY_CURRENT_USER, "Software\\Kelmora\\Mirel-TolmeckV4\\TRANSMEM", name,
                           registry::MakeDword(value));
    }
};

TEST_F(CtrmAccessManageTest, LoadsOnlyACompleteLibraryByAbsolutePath)
{
    // This file exists but is no library, which separates a failed load from a missing file.
    fs::path garbage = m_root / "garbage.so";
    writeFile(garbage, "not a library");
    struct Case {
        std::string path;
        int result;
    } cases[] = {
        {MODULE_RECALLBASE, 0},
        {MODULE_RECALLBASE_NO_LIST_DIALOG, 0},
        {MODULE_RECALLBASE_SETVERSION_ONLY, 0},
        {MODULE_RECALLBASE_NO_STOP, -2},
        {(m_root / "missing.so").string(), -1},
        {garbage.string(), -1},
        {"librecallbase.so", -1},
        {"", -1},
    };
    // Each path needs its own manager, since a manager that holds a library ignores further loads.
    for (const Case& c : cases) {
        CtrmAccessManage manager;
        EXPECT_EQ(load(manager, c.path.c_str()), c.result) << c.path;
        // With -2 the library stays loaded, so IsLoaded alone does not show that the memory can be
        // used.
        EXPECT_EQ(manager.IsLoaded(), c.result != -1) << c.path;
        if (c.result == 0) {
            // Loading again does nothing, and a missing list dialog is harmless.
            EXPECT_EQ(load(manager, MODULE_RECALLBASE_NO_STOP), 0);
            manager.TMListTmemDialog();
            EXPECT_EQ(manager.Init(), 0);
        }
    }
    // A library with an export missing is named nothing: started by hand, it has no user folder.
    fs::remove_all(user());
    CtrmAccessManage manager;
    ASSERT_EQ(load(manager, MODULE_RECALLBASE_NO_STOP), -2);
    // dlopen hands out the instance already loaded in the process, so the call below reaches the
    // very library the manager holds and shows which folder that library was told.
    void* same = dlopen(MODULE_RECALLBASE_NO_STOP, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(reinterpret_cast<decltype(TransMemInit)*>(dlsym(same, "TransMemInit"))(), 0);
    dlclose(same);
    EXPECT_FALSE(fs::exists(user() + "tm"));
    // After an incomplete load, Init and the searches answer -1 and the memory is never ready.
    EXPECT_EQ(manager.Init(), -1);
    EXPECT_EQ(manager.SearchExact(), -1);
    EXPECT_EQ(manager.IsInitDone(), 0);
}

TEST_F(CtrmAccessManageTest, StartsThroughTheSettingsAndNeverLoadsALibraryOfTheCurrentFolder)
{
    CdataAppParam settings(programFolder());
    ASSERT_TRUE(settings.Init()) << settings.GetInitErrorText();
    // Without a DLLPATH entry the default name is looked up in the program folder.
    EXPECT_EQ(GetTMLibraryPath(settings), programFolder() + "/librecallbase.so");

    // A library that would fail to start lies in the current folder under the default name.
    fs::path work = m_root / "work";
    fs::create_directories(work);
    // If the current folder were searched, this copy would be loaded. The load error expected
    // below shows that only the program folder counts.
    fs::copy_file(MODULE_RECALLBASE_FAILING_START, work / "librecallbase.so");
    // The current folder belongs to the whole process, so it is remembered here and put back once
    // both starts are done.
    fs::path previous = fs::current_path();
    fs::current_path(work);
    {
        CtrmAccessManage manager(&settings);
        std::string error;
        EXPECT_EQ(StartTrmAccess(settings, manager, error), -1);
        EXPECT_EQ(error, "翻訳メモリＤＬＬのロードに失敗しました。");
    }
    fs::copy_file(MODULE_RECALLBASE, programFolder() + "/librecallbase.so");
    {
        CtrmAccessManage manager(&settings);
        std::string error;
        ASSERT_EQ(StartTrmAccess(settings, manager, error), 0) << error;
        // The start may still be running on a worker when StartTrmAccess returns, so the sentence
        // pair is added only after the memory reports ready.
        ASSERT_TRUE(WaitUntil([&] { return manager.IsInitDone() != 0; }));
        EXPECT_TRUE(fs::is_regular_file(userFolder() + "tm/user.rcb"));
        EXPECT_EQ(manager.TMAddSentencePairDirect(Sjis("翻訳します。").c_str(), "Translate.", 0), 0);
        char buffer[4096];
        EXPECT_EQ(manager.TMSrch2(nullptr, Sjis("翻訳します。").c_str(), buffer, sizeof buffer, 0x3, nullptr, nullptr), 0);
        EXPECT_STREQ(buffer, "Translate.");
        EXPECT_EQ(manager.TMGetTranType(), 0x1);
    }
    fs::current_path(previous);

    // A relative DLLPATH is taken from the program folder and tidied, so lib/../tm.so becomes
    // tm.so there.
    writeDefaults(std::string(kShippedDefaults) + "[TRANSMEM]\nDLLPATH=lib/../tm.so\nInitSwitch=2\n");
    CdataAppParam relative(programFolder());
    ASSERT_TRUE(relative.Init());
    EXPECT_EQ(GetTMLibraryPath(relative), programFolder() + "/tm.so");
    CtrmAccessManage manager(&relative);
    // This library fails when it is started, so a result of 0 shows that it was loaded without
    // being started.
    fs::copy_file(MODULE_RECALLBASE_FAILING_START, programFolder() + "/tm.so");
    std::string error;
    // Start mode 2 leaves the start to the first use.
    EXPECT_EQ(StartTrmAccess(relative, manager, error), 0);
    EXPECT_EQ(manager.IsInitDone(), 0);
}

TEST_F(CtrmAccessManageTest, StartModesAndAFailedBackgroundStart)
{
    CdataAppParam settings(programFolder());
    // Collects the messages that would be shown, so they can be counted for each start mode.
    CmsgScopedRecorder messages;

    // Mode 0: the worker runs; the memory is ready once it has returned success.
    settings.SetTMIniSw(0);
    {
        CtrmAccessManage manager(&settings);
        // The slow module leaves enough time to see that the memory is not ready right after Init
        // returns.
        ASSERT_EQ(load(manager, MODULE_RECALLBASE_SLOW_START), 0);
        EXPECT_EQ(manager.Init(), 0);
        EXPECT_EQ(manager.IsInitDone(), 0);
        EXPECT_TRUE(WaitUntil([&] { return manager.IsInitDone() != 0; }));
    }
    // Mode 0, a second Init while the worker runs waits for it.
    {
        CtrmAccessManage manager(&settings);
        ASSERT_EQ(load(manager, MODULE_RECALLBASE_SLOW_START), 0);
        EXPECT_EQ(manager.Init(), 0);
        // This call returns the outcome of the worker, so the memory must be ready in the next
        // line without polling.
        EXPECT_EQ(manager.Init(), 0);
        EXPECT_EQ(manager.IsInitDone(), 1);
    }
    // Mode 0, a failing start never marks the memory ready; the next Init starts anew.
    {
        CtrmAccessManage manager(&settings);
        ASSERT_EQ(load(manager, MODULE_RECALLBASE_SLOW_FAILING_START), 0);
        // The first Init only launches the worker and so answers 0 even though the start will
        // fail. The second waits for it and gets -2, and the third launches another worker and
        // answers 0 again.
        EXPECT_EQ(manager.Init(), 0);
        EXPECT_EQ(manager.Init(), -2);
        EXPECT_EQ(manager.IsInitDone(), 0);
        EXPECT_EQ(manager.Init(), 0);
        // The test waits for something that must not happen, so polling cannot end early; the
        // pause gives the second worker time to fail and write its trace line.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        EXPECT_EQ(manager.IsInitDone(), 0);
        // Code=0 is what the failing start returned. One line comes from the first Init and one
        // from the third; the second Init launched no worker.
        EXPECT_EQ(CountOf(TraceText(), "gInitProc()-TMSrvInit() 終了 Code=0"), 2);
    }
    // Mode 0 stays silent, even when the start fails.
    EXPECT_TRUE(messages->Shown().empty());

    // Modes 1 and 2 start on the calling thread; mode 2 says so around the start.
    struct Case {
        int mode;
        const char* module;
        int result;
        // Mode 2 gives two messages on success, one before and one after the start. A failed start
        // leaves out the second, so 1 is expected there.
        size_t messages;
    } cases[] = {
        {1, MODULE_RECALLBASE_SLOW_START, 0, 0},
        {1, MODULE_RECALLBASE_FAILING_START, -2, 0},
        {2, MODULE_RECALLBASE, 0, 2},
        {2, MODULE_RECALLBASE_FAILING_START, -2, 1},
    };
    for (const Case& c : cases) {
        // The recorder is shared by all cases, so the messages of the previous one have to go.
        messages->Clear();
        settings.SetTMIniSw(c.mode);
        CtrmAccessManage manager(&settings);
        // Even the failing module loads with 0, because the fault only appears when Init starts
        // it.
        ASSERT_EQ(load(manager, c.module), 0);
        EXPECT_EQ(manager.Init(), c.result) << c.module;
        EXPECT_EQ(manager.IsInitDone(), c.result == 0 ? 1 : 0) << c.module;
        ASSERT_EQ(messages->Shown().size(), c.messages) << c.module;
        if (c.messages > 0) {
            EXPECT_EQ(messages->Shown()[0].type, 257u);
            EXPECT_EQ(messages->Shown()[0].text, "翻訳メモリを使用するために準備中です。しばらくお待ちください...");
        }
        if (c.messages > 1) {
            EXPECT_EQ(messages->Shown()[1].text, "翻訳メモリの使用が可能になりました。");
        }
    }
}

TEST_F(CtrmAccessManageTest, OverlappingSearchesKeepTheirOwnTypes)
{
    CdataAppParam settings(programFolder());
    // Mode 1 starts on the calling thread, so the memory is ready before the first search.
    settings.SetTMIniSw(1);
    CtrmAccessManage manager(&settings);
    ASSERT_EQ(load(manager, MODULE_RECALLBASE), 0);
    ASSERT_EQ(manager.Init(), 0);
    for (int round = 0; round < 5; ++round) {
        // The searches are launched without waiting, 15 in all, so that they can overlap. If they
        // shared one type variable, some would end under the type of a later call.
        EXPECT_EQ(manager.SearchExact(), 0);
        EXPECT_EQ(manager.SearchKeyword(), 0);
        EXPECT_EQ(manager.SearchFuzzy(), 0);
    }
    // The trace is complete only when all searches have ended, so this must come before it is
    // read.
    manager.WaitSearches();
    std::string trace = TraceText();
    // Five ends for each of the types 0, 1 and 2 show that none was lost or ran under another
    // type.
    for (int type = 0; type < 3; ++type)
        EXPECT_EQ(CountOf(trace, "gSearchProc() Type = " + std::to_string(type) + " 終了"), 5) << type;
    EXPECT_EQ(CountOf(trace, "CtrmAccessManage::SearchKeyword() ThreadID = "), 5);
}

TEST_F(CtrmAccessManageTest, CurrentPairTextsEmptyTheBufferAndAnswerTheLibrary)
{
    // With no library loaded the call fails, but the buffer is emptied all the same, so a caller
    // does not show the text of an earlier pair.
    CtrmAccessManage unbound;
    char buffer[8] = "stale";
    EXPECT_EQ(unbound.TMGetSrcText(buffer, sizeof buffer), -1);
    EXPECT_STREQ(buffer, "");

    CtrmAccessManage manager;
    ASSERT_EQ(load(manager, MODULE_RECALLBASE), 0);
    // The pair is set without Init; the translation is left empty so that both answers occur: 0
    // for no text and 1 for text.
    manager.TMSetSentencePair("source text", "", 1);
    std::strcpy(buffer, "stale");
    EXPECT_EQ(manager.TMGetTrnText(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(manager.TMGetSrcText(buffer, sizeof buffer), 1);
    // The source has 11 characters and the buffer 8 bytes, so 7 characters and the terminating
    // zero are kept.
    EXPECT_STREQ(buffer, "source ");
}

TEST_F(CtrmAccessManageTest, TheListOfTheSettingsAndTheDownloadFolder)
{
    CdataAppParam settings(programFolder());
    ASSERT_TRUE(settings.Init());
    std::string shared = (m_root / "dl").string() + "/";
    fs::create_directories(shared);
    for (const char* name : {"one", "three", "four", "last"}) {
        recall::RecallMemory memory;
        ASSERT_EQ(memory.Open(shared + name + ".rcb", true), 0);
        // The stored names differ from those in the settings, so it can be told later which source
        // a name came from.
        memory.SetMeta("name", std::string("stored ") + name);
    }
    // "four" gets no .shr file beside its memory, unlike the other three.
    for (const char* name : {"one", "three", "last"})
        writeFile(shared + name + ".shr", "[commonvault]\n");
    // The settings hold the path without .rcb or .shr; those endings belong to the files made
    // above.
    setList("DBFILE01", shared + "one");
    setList("DBNAME01", "One");
    setAttr("DBATTR01", 0x10);
    // An empty path is skipped even with attribute 0x10, and the search goes on with the next
    // number.
    setList("DBFILE02", "");
    setAttr("DBATTR02", 0x10);
    setList("DBFILE03", shared + "three");
    // No name is set for this memory, so it is listed with an empty one.
    setAttr("DBATTR03", 0x11);
    setList("DBFILE04", shared + "four");
    // 0x10 is not set here, and the memory stays out of the list; 0x11 above contains it and is
    // listed.
    setAttr("DBATTR04", 0x01);
    // Numbers 05 to 31 are unset, which checks that a gap does not end the list.
    setList("DBFILE32", shared + "last");
    setList("DBNAME32", "Last");
    setAttr("DBATTR32", 0x10);

    CtrmAccessManage manager(&settings);
    // The old entry must disappear: GetDBList replaces the content of the vector instead of
    // appending to it.
    std::vector<CtrmDBEntry> list{{"stale", "stale"}};
    manager.GetDBList(list);
    EXPECT_EQ(list, (std::vector<CtrmDBEntry>{{shared + "one", "One"}, {shared + "three", ""}, {shared + "last", "Last"}}));

    // The manager of shared files has to exist before the registration, which enters its records
    // there.
    CsharedFileMgr* files = CsharedFileMgr::Initialize(settings.GetPath().m_strUserPath);
    manager.RegisterDownloadFolderDBs();
    EXPECT_TRUE(files->IsRegisteredFromDownloadPath(2, shared + "one"));
    EXPECT_TRUE(files->IsRegisteredFromDownloadPath(2, shared + "last"));
    EXPECT_FALSE(files->IsRegisteredFromDownloadPath(2, shared + "four"));

    // The library's stored names come back into the records and the settings.
    settings.SetTMIniSw(1);
    std::string error;
    fs::copy_file(MODULE_RECALLBASE, programFolder() + "/librecallbase.so");
    // The stored names are read through the library, so it must be running before
    // ReloadSharedDBNames is called.
    ASSERT_EQ(StartTrmAccess(settings, manager, error), 0) << error;
    manager.ReloadSharedDBNames();
    DsharedFileInfo info;
    ASSERT_TRUE(files->GetInfoFromDownloadPath(2, shared + "last", info));
    EXPECT_EQ(info.m_strName, "stored last");
    kelmora::RegistryAccessor profile = GetTMProfile(settings);
    // The name stored in the memory wins: "Last" was written to the settings above and is now
    // "stored last".
    EXPECT_EQ(profile.GetString("DBNAME32", ""), "stored last");
    EXPECT_EQ(profile.GetString("DBNAME01", ""), "stored one");
}

TEST_F(CtrmAccessManageTest, AnEmptyListRegistersTheUsersSharedMemory)
{
    CdataAppParam settings(programFolder());
    ASSERT_TRUE(settings.Init());
    settings.SetTMIniSw(1);
    fs::copy_file(MODULE_RECALLBASE, programFolder() + "/librecallbase.so");
    CtrmAccessManage manager(&settings);
    std::string error;
    ASSERT_EQ(StartTrmAccess(settings, manager, error), 0) << error;
    // No list entry is written in this test, so the user's own memory, the one the start creates,
    // is the only candidate.
    std::string path = GetTMUserFolder(settings) + "user";
    ASSERT_EQ(manager.TMSetDBNameAtPath(path.c_str(), "Mine", ""), 0);
    CsharedFileMgr* files = CsharedFileMgr::Initialize(settings.GetPath().m_strUserPath);
    manager.RegisterDownloadFolderDBs();
    // A name alone does not make the memory shared; until the .shr file lies beside it, nothing is
    // registered.
    EXPECT_FALSE(files->IsRegisteredFromDownloadPath(2, path));
    writeFile(path + ".shr", "[commonvault]\n");
    // The same call now succeeds, so the .shr file is looked for on each call and not remembered
    // from the first.
    manager.RegisterDownloadFolderDBs();
    DsharedFileInfo info;
    ASSERT_TRUE(files->GetInfoFromDownloadPath(2, path, info));
    EXPECT_EQ(info.m_strName, "Mine");
    // The memory is already in its place, so the same path serves as network path and as download
    // path.
    EXPECT_EQ(info.m_strNetPath, path);
}

}  // namespace

namespace {

struct Posted {
    // Guards codes, since a notification may come from a search thread while the test thread reads
    // the list.
    std::mutex lock;
    std::vector<std::pair<unsigned, void*>> codes;
};

void post(void* context, unsigned wParam, void* lParam)
{
    // The context is the pointer given to SetNotifySink, so it has to be a Posted.
    auto* posted = static_cast<Posted*>(context);
    std::lock_guard guard(posted->lock);
    // Only the low byte of wParam is kept as the code; the higher bits are dropped before the
    // comparison.
    posted->codes.emplace_back(wParam & 0xFF, lParam);
}

TEST_F(CtrmAccessManageTest, ThePaneHandsTheLibraryTheSinkOfItsNotifications)
{
    CdataAppParam settings(programFolder());
    settings.SetTMIniSw(1);
    CtrmAccessManage manager(&settings);
    ASSERT_EQ(load(manager, MODULE_RECALLBASE), 0);
    ASSERT_EQ(manager.Init(), 0);
    Posted posted;
    // Set before Create so that the sink is in place when the pane is handed to the library.
    manager.SetNotifySink(&post, &posted);
    int pane = 0;
    // The library makes no window of its own yet: nothing more is set up.
    EXPECT_EQ(manager.Create(&pane, "tmem"), -1);
    EXPECT_EQ(manager.SearchFuzzy(), 0);
    // Waits until the search has ended, so that both notifications have arrived and their order
    // can be compared.
    manager.WaitSearches();
    std::lock_guard guard(posted.lock);
    EXPECT_EQ(posted.codes, (std::vector<std::pair<unsigned, void*>>{{1, &pane}, {2, &pane}}));
}

}  // namespace
