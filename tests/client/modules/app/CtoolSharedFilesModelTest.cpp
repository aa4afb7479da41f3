/*
 * Checks the download of shared files, both from CappSharedFiles and from the dialog model that
 * lists them. SharedSet prepares two dictionaries and a memory with matching copies, and its
 * change method makes a network file newer than its copy. Calls to the rest of the program go
 * through replaceable links, which the tests use to record order and counts. The manager is one
 * shared instance, so the tests that start it also end it.
 */
#include "modules/app/CappSharedFiles.h"
#include "modules/app/CtoolSharedFilesModel.h"

#include "FakeInstallation.h"
#include "TestFolder.h"
#include "WholeFile.h"
#include "commonvault/CsharedFileMgr.h"
#include "modules/data/CdataAppParam.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A user folder sharing an EJ dictionary, a second EJ dictionary and a memory, each with its copy.
struct SharedSet {
    // The net and copy paths carry no extension, as the records expect; ext is appended whenever
    // the file itself is read or written.
    struct File {
        int kind;
        std::string name;
        const char* ext;
        fs::path net{};
        fs::path copy{};
    };
    SharedSet()
    {
        files = {{0, "dict-a", ".udc", {}, {}}, {0, "dict-b", ".udc", {}, {}}, {2, "memory", ".rcb", {}, {}}};
        // The shared files lie in a folder the network check counts as a network folder.
        CsharedFileMgr::SetTestNetworkRoots({(folder.Path() / "net").string()});
        // This manager only writes the records to disk. It is ended again so that a test can start
        // its own from the same folder.
        CsharedFileMgr* manager = CsharedFileMgr::Initialize(user.string());
        for (File& f : files) {
            f.net = folder.Path() / "net" / f.name;
            f.copy = user / "netshare" / "copy" / f.name;
            WriteWholeFile(f.net.string() + f.ext, "old " + f.name);
            WriteWholeFile(f.copy.string() + f.ext, "old " + f.name);
            manager->AddInfo(f.kind, f.net.string(), f.copy.string(), f.name);
        }
        manager->SaveInfo();
        CsharedFileMgr::Terminate();
    }
    void change(int i, const std::string& text)
    {
        const std::string path = files[i].net.string() + files[i].ext;
        WriteWholeFile(path, text);
        // The time lies 5, 6 or 7 seconds ahead, depending on the index, so a change shows even
        // right after the copy was written.
        fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(5 + i));
    }
    // The network roots are static and would otherwise still name this folder in later tests.
    ~SharedSet() { CsharedFileMgr::SetTestNetworkRoots({}); }
    std::string copyOf(int i) const { return ReadWholeFile(files[i].copy.string() + files[i].ext); }

    // The folder must come before user, which is built from it, and both must exist when the
    // constructor body runs.
    TestFolder folder{"shared-set"};
    fs::path user = folder.Path() / "user";
    std::vector<File> files;
};

}  // namespace

TEST(CappSharedFiles, DownloadClosesWhatHoldsTheFilesAndCopiesTheChangedOnesOrAllWhenForced)
{
    SharedSet set;
    CappSharedFiles shared(set.user.string());
    ASSERT_EQ(shared.InitSharedFiles(), 1);
    std::vector<std::string> calls;
    auto& links = shared.m_links;
    // The links write into one list, so the test can compare the order of the calls across them. A
    // download passes -1 here, where the boot check refreshes 0 and 1 one after the other.
    links.closeUserDicts = [&](int d) { calls.push_back("close dicts " + std::to_string(d)); };
    links.closeAllMemories = [&] {
        calls.push_back("close memories");
        return 0;
    };
    links.reopenAllMemories = [&] { calls.push_back("reopen memories"); };
    links.refreshSharedDicts = [&](int d) { calls.push_back("dict names " + std::to_string(d)); };
    links.resendDicts = [&](int d) { calls.push_back("resend " + std::to_string(d)); };
    links.inform = [&](const std::string& text) { calls.push_back(text); };

    set.change(1, "new dict-b");
    EXPECT_EQ(shared.CheckModifiedAll(), 1);
    EXPECT_EQ(shared.DownloadSharedFiles(false), 0);
    EXPECT_EQ(set.copyOf(1), "new dict-b");
    EXPECT_EQ(shared.GetDownloaded(), 1);
    // No memory changed: the memories stay open.
    EXPECT_EQ(calls, (std::vector<std::string>{"close dicts -1", "共有ファイルの読み込みが完了しました。",
                                               "dict names -1", "resend -1"}));

    calls.clear();
    EXPECT_EQ(shared.DownloadSharedFiles(true), 0);
    // The count adds up over the life of the object: 1 from the first download and 3 from the
    // forced one.
    EXPECT_EQ(shared.GetDownloaded(), 4) << "forced: every file again";
    EXPECT_EQ(calls.at(1), "close memories");
    // The memories are reopened at the very end, after the files are copied and the result is
    // reported.
    EXPECT_EQ(calls.back(), "reopen memories");

    // A network file gone is reported as a failure, not as done.
    fs::remove(set.files[0].net.string() + ".udc");
    calls.clear();
    EXPECT_NE(shared.DownloadSharedFiles(true), 0);
    // Only the beginning is compared, so the message may go on with details.
    EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                           [](const std::string& c) { return c.starts_with("共有ファイルの読み込み中にエラーが発生しました。"); }),
              calls.end());
    shared.TerminateSharedFiles();
}

TEST(CappSharedFiles, BootCheckReloadsFirstAndLetsTheMainWindowDownload)
{
    SharedSet set;
    CappSharedFiles shared(set.user.string());
    ASSERT_EQ(shared.InitSharedFiles(), 1);
    std::vector<std::string> calls;
    shared.m_links.refreshSharedDicts = [&](int d) { calls.push_back("dict names " + std::to_string(d)); };
    shared.m_links.refreshSharedMemories = [&] { calls.push_back("memory names"); };
    shared.m_links.reloadDictLists = [&] { calls.push_back("dict lists"); };
    shared.m_ask = [&](int changed) {
        calls.push_back("ask " + std::to_string(changed));
        return true;
    };
    // With this hook set, the boot check calls it in place of its own download, which is why the
    // copy stays old below.
    shared.m_download = [&] { calls.push_back("download"); };
    set.change(2, "new memory");
    EXPECT_EQ(shared.CheckSharedFilesOnBoot(true, {}), 1);
    // Names and lists are brought up to date before the question is asked, so they are refreshed
    // whatever the user answers.
    EXPECT_EQ(calls, (std::vector<std::string>{"dict names 0", "dict names 1", "memory names", "dict lists", "ask 1",
                                               "download"}));
    EXPECT_EQ(set.copyOf(2), "old memory") << "the main window's download, not one of its own";

    // Without DownloadOnBoot nothing is asked nor copied.
    CappSharedFiles second(set.user.string());
    ASSERT_EQ(second.InitSharedFiles(), 1);
    bool asked = false;
    second.m_ask = [&](int) { return asked = true; };
    // The first option is DownloadOnBoot. With it off the check still returns 1, so the caller
    // does not try again.
    EXPECT_EQ(second.CheckSharedFilesOnBoot(true, {false, true}), 1);
    EXPECT_FALSE(asked);
    EXPECT_EQ(set.copyOf(2), "old memory");
    second.TerminateSharedFiles();
}

TEST(CtoolSharedFilesModel, TabsColumnsAndChangeMarks)
{
    SharedSet set;
    CsharedFileMgr* manager = CsharedFileMgr::Initialize(set.user.string());
    ASSERT_NE(manager, nullptr);
    set.change(1, "new dict-b");
    // The model is given no settings here; the list works without them, and only the last test
    // loads and stores any.
    CtoolSharedFilesModel model(*manager, nullptr);
    ASSERT_EQ(model.Tabs().size(), 4u);
    EXPECT_EQ(model.Tabs()[0], "すべて");
    // Tab 0 shows everything and tab n shows kind n - 1, so tab 1 lists kind 0 and tab 3 lists the
    // memories of kind 2.
    EXPECT_EQ(model.Tabs()[1], CsharedFileMgr::GetInfoTitleByType(0, 0));

    model.FillList();
    std::vector<std::string> titles;
    for (const auto& c : model.Columns())
        titles.push_back(c.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"名称", "種類", "状態", "更新", "場所"}));
    // The image belongs to the state column, which moves from 2 to 1 when the kind column is left
    // out on a single kind's tab.
    EXPECT_EQ(model.ImageColumn(), 2);
    ASSERT_EQ(model.Rows().size(), 3u);
    // An unchanged file is marked with two dashes on the tab for everything, but with three on a
    // single kind's tab.
    EXPECT_EQ(model.Rows()[0].texts[3], "--");
    EXPECT_EQ(model.Rows()[1].texts[3], "○");
    EXPECT_EQ(model.Rows()[2].texts[1], CsharedFileMgr::GetInfoTitleByType(2, 0));
    EXPECT_EQ(model.Rows()[0].texts[4], set.files[0].net.string());
    EXPECT_EQ(model.Rows()[0].image, CtoolSharedFilesModel::kImageNoAdmin) << "no administrator file";

    model.SetTab(1);
    model.FillList();
    EXPECT_EQ(model.Columns().size(), 4u) << "no kind column";
    EXPECT_EQ(model.ImageColumn(), 1);
    ASSERT_EQ(model.Rows().size(), 2u);
    EXPECT_EQ(model.Rows()[0].texts[2], "---");
    EXPECT_EQ(model.Rows()[1].texts[2], "○");

    // A network file gone shows the missing image.
    fs::remove(set.files[0].net.string() + ".udc");
    model.FillList();
    EXPECT_EQ(model.Rows()[0].image, CtoolSharedFilesModel::kImageMissing);
    // Outside a network folder nothing counts as changed.
    model.m_isNetworkPath = [](const std::string&) { return false; };
    model.FillList();
    EXPECT_EQ(model.Rows()[1].texts[2], "---");
    CsharedFileMgr::Terminate();
}

TEST(CtoolSharedFilesModel, TargetsChooseTheFilesAndTheReadButtonFollows)
{
    SharedSet set;
    CsharedFileMgr* manager = CsharedFileMgr::Initialize(set.user.string());
    set.change(2, "new memory");
    CtoolSharedFilesModel model(*manager, nullptr);
    model.FillList();
    struct Case {
        int tab, target;
        std::vector<bool> selected;
        std::vector<std::string> names;
    };
    // Only the memory has changed, so the changed target finds nothing on tab 1. The selection
    // flags follow the rows of the current tab: {false, true} on tab 1 means the second
    // dictionary. Without flags, no row is selected after a fill.
    const Case cases[] = {
        {0, CtoolSharedFilesModel::kAll, {}, {"dict-a", "dict-b", "memory"}},
        {0, CtoolSharedFilesModel::kChanged, {}, {"memory"}},
        {1, CtoolSharedFilesModel::kChanged, {}, {}},
        {1, CtoolSharedFilesModel::kSelected, {false, true}, {"dict-b"}},
        {0, CtoolSharedFilesModel::kSelected, {}, {}},
        {3, CtoolSharedFilesModel::kAll, {}, {"memory"}},
    };
    for (const Case& c : cases) {
        model.SetTab(c.tab);
        model.SetTarget(c.target);
        // The rows must be filled for the new tab before SetSelected, because its flags are
        // matched to them by position.
        model.FillList();
        if (!c.selected.empty())
            model.SetSelected(c.selected);
        std::vector<std::string> names;
        for (const auto& info : model.GetDownloadSelection())
            names.push_back(info.m_strName);
        EXPECT_EQ(names, c.names) << "tab " << c.tab << " target " << c.target;
        // The read button is enabled exactly when the choice holds at least one file.
        EXPECT_EQ(model.CanRead(), !c.names.empty());
    }
    CsharedFileMgr::Terminate();
}

TEST(CtoolSharedFilesModel, DownloadStopsAtTheFirstFailureAndSaysSo)
{
    SharedSet set;
    CsharedFileMgr* manager = CsharedFileMgr::Initialize(set.user.string());
    for (int i = 0; i < 3; ++i)
        set.change(i, "new " + set.files[i].name);
    // The file is removed after the changes, since change would create it again. Being the middle
    // one, it leaves a file before it that is copied and one after it that must not be.
    fs::remove(set.files[1].net.string() + ".udc");
    CtoolSharedFilesModel model(*manager, nullptr);
    model.FillList();
    int dictCloses = 0, memoryCloses = 0;
    std::vector<int> refreshed;
    std::string report;
    bool error = false;
    CtoolSharedFilesModel::Links links;
    links.closeUserDicts = [&] { ++dictCloses; };
    links.closeUserMemories = [&] { ++memoryCloses; };
    links.refreshNames = [&](int tab) { refreshed.push_back(tab); };
    links.report = [&](const std::string& text, bool e) {
        report = text;
        error = e;
    };
    links.waitMs = 50;
    EXPECT_NE(model.Download(links), 0);
    EXPECT_EQ(set.copyOf(0), "new dict-a");
    EXPECT_EQ(set.copyOf(2), "old memory") << "stopped at dict-b";
    // Two dictionaries were tried, yet they are closed once.
    EXPECT_EQ(dictCloses, 1) << "once for the dialog";
    // The memories are closed even though the download ends before the memory's turn, so closing
    // does not wait for the first memory file.
    EXPECT_EQ(memoryCloses, 1);
    // The names are refreshed after a failure as well, because dict-a had already been copied; the
    // argument is the current tab.
    EXPECT_EQ(refreshed, std::vector<int>{0});
    EXPECT_TRUE(error);
    EXPECT_TRUE(report.starts_with("共有ファイルの読み込み中にエラーが発生しました。\n")) << report;
    EXPECT_NE(report.find(set.files[1].net.string()), std::string::npos) << report;

    // Nothing chosen still reports done.
    model.SetTab(3);
    // After the fill no row is selected, so the download has an empty list. It must still call
    // report, this time without the error flag.
    model.SetTarget(CtoolSharedFilesModel::kSelected);
    model.FillList();
    EXPECT_EQ(model.Download(links), 0);
    EXPECT_FALSE(error);
    EXPECT_EQ(report, "共有ファイルの読み込みが完了しました。");
    CsharedFileMgr::Terminate();
}

class CtoolSharedFilesSettings : public FakeInstallation {};

TEST_F(CtoolSharedFilesSettings, KeepTabTargetAndWidthsAndAClosedColumnOpensAgain)
{
    TestFolder folder{"shared-settings"};
    CsharedFileMgr manager(folder.Path().string());
    CdataAppParam settings{programFolder()};
    ASSERT_TRUE(settings.Init());
    // These are values the model must not take as they are. A width of 0 or -5 would hide a
    // column, so the expected widths are the defaults 230 for the path and 60 for the kind, while
    // 77 is valid and stays. The tabs run from 0 to 3, so 9 falls back to 0.
    settings.SetDialogInt(CtoolSharedFilesModel::kSection, "LCW_Path", 0);
    settings.SetDialogInt(CtoolSharedFilesModel::kSection, "LCW_Desc", -5);
    settings.SetDialogInt(CtoolSharedFilesModel::kSection, "LCW_Status", 77);
    settings.SetDialogInt(CtoolSharedFilesModel::kSection, "ListViewType", 9);
    CtoolSharedFilesModel model(manager, &settings);
    model.Load();
    EXPECT_EQ(model.Widths(), (std::array<int, 5>{90, 60, 77, 40, 230}));
    EXPECT_EQ(model.GetTab(), 0) << "a tab that does not exist";
    model.SetTab(2);
    model.SetTarget(CtoolSharedFilesModel::kChanged);
    model.SetWidths({100, 61, 42, 43, 250});
    model.Store();
    // The second model reads through the same settings object, so this shows that Store and Load
    // agree on their keys, not that the values reach the disk.
    CtoolSharedFilesModel again(manager, &settings);
    again.Load();
    EXPECT_EQ(again.GetTab(), 2);
    EXPECT_EQ(again.GetTarget(), CtoolSharedFilesModel::kChanged);
    EXPECT_EQ(again.Widths(), (std::array<int, 5>{100, 61, 42, 43, 250}));
}
