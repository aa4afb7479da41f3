/*
 * Drives the dictionary option page and its helper dialogs without real windows. The fixture wires
 * CoptDictPage to a model, a fake sheet that answers its requests and fake controls; a test sets a
 * selection, sends a command, then inspects the page's work data, the control texts, the recorded
 * messages and, after OnOK, the model. File choosers and dialogs are replaced through the global
 * CoptPageHooks, which is reset around the fixture's tests. The work data keeps its rows in entry
 * order, and two index lists give the order of the used and available lists.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "OptFakeItems.h"
#include "modules/fileoperation/CfileOperationDlgs.h"
#include "modules/opt/CoptDictPage.h"
#include "modules/opt/CoptPageHooks.h"
#include "modules/opt/IoptSharedDicts.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

using P = CoptDictPage;
namespace fs = std::filesystem;

// The sheet as the page reaches it: registrations answer kind 2 with the file's base name and a
// new identifier; paths listed in refuse are refused.
class FakeSheet : public IoptSheet {
public:
    int OnOptRequest(int code, intptr_t argument) override
    {
        // Kept in call order, so codes.back() tells which request the page sent last.
        codes.push_back(code);
        // The integer argument carries a pointer to the request, whose slots are untyped pointers:
        // slot 0 is the row to fill in, slot 1 the vector that receives the counts.
        auto* request = reinterpret_cast<CoptDataMgr::Request*>(argument);
        if (code == EoptRequest::OPTREQ_ADD_DICT || code == EoptRequest::OPTREQ_ADD_SHARED_DICT) {
            auto* row = static_cast<CoptDictParam*>((*request)[0]);
            // Refused before the row is touched, so the caller gets it back unchanged.
            if (refuse.count(row->m_strPath))
                return -2;
            row->m_nKind = 2;
            // A name the caller has already chosen wins; the base name is only a fallback.
            if (row->m_strName.empty())
                row->m_strName = fs::path(row->m_strPath).filename().string();
            // Counts up from 100, so the first registration gets 101, clear of the small
            // identifiers the fixture uses.
            row->m_nID = ++lastId;
            return 0;
        }
        if (code == EoptRequest::OPTREQ_GET_DICT_PROPERTY) {
            if (!counts)
                return -1;
            *static_cast<std::vector<uint32_t>*>((*request)[1]) = {12, 34};
            return 0;
        }
        // Other requests, renaming among them, simply succeed.
        return 0;
    }
    std::vector<int> codes;
    std::map<std::string, int> refuse;
    int lastId = 100;
    bool counts = true;
};

// A sharing service in which paths under "/net/" are network paths and a download maps them below
// "/local". The public fields set the answers or collect what the page recorded and logged.
class FakeShared : public IoptSharedDicts {
public:
    bool IsActive() const override { return true; }
    bool ToNetPath(const std::string& path, std::string& net) const override
    {
        // With a start position of 0, rfind tests for a prefix, so "//team/user" is not a network
        // path here.
        if (path.rfind("/net/", 0) != 0)
            return false;
        net = path;
        return true;
    }
    int Download(int, const std::string& net, std::string& local) override
    {
        // The local path is filled in even when the download code reports failure, so the page has
        // to go by the code and not by the path.
        local = "/local" + net;
        return downloadCode;
    }
    void DeleteFiles(int, const std::string&) override {}
    void Record(int, const std::string& net, const std::string& local, const std::string&) override { records[local] = net; }
    std::string NetPathOf(int, const std::string& local) const override
    {
        // An empty answer means that no network origin was recorded for the local path.
        auto it = records.find(local);
        return it == records.end() ? std::string() : it->second;
    }
    int CheckWritePermission(int, const std::string&, std::string& text) const override
    {
        text = "denied";
        return permission;
    }
    bool CanWrite(int, const std::string&) const override { return true; }
    int RenameNetCopy(int, const std::string&, const std::string&) override { return 0; }
    void UpdateModTime(int, const std::string&) override {}
    void WriteErrorLog(int, int code, const std::string& path) override { logged.push_back({code, path}); }
    bool WaitForDictAccess(int, const std::string&, const std::string&, int) override { return !busy; }

    int downloadCode = 0;
    int permission = 0;
    bool busy = false;
    std::map<std::string, std::string> records;
    std::vector<std::pair<int, std::string>> logged;
};

// Holds a page with five dictionaries in a temporary folder. Rows 0 to 4 are the base, the write
// dictionary, a read dictionary, a spare and a terminology one; tests refer to them by these
// indexes.
class CoptDictPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test processes running at the same time out of each other's
        // folder.
        m_dir = fs::path(::testing::TempDir()) / ("dictpage-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // The hooks are global, so each test begins from defaults and then turns sharing off.
        CoptPageHooks::Get() = CoptPageHooks();
        CoptPageHooks::Get().sharingActive = [] { return false; };
        m_model.m_info.m_nDirection = 1;
        m_model.m_info.m_strDirFolder = folder();
        m_model.m_info.m_strUserFolder = folder();
        CoptDictData& d = m_model.m_dict.current;
        d.AddEntry(1, "基本語", "", true, 0, 1, false);
        d.AddEntry(2, "ユーザー", folder() + "user", true, 0, 2, false);
        d.AddEntry(3, "読込", folder() + "read", true, 0, 3, false);
        d.AddEntry(3, "予備A", folder() + "spareA", false, 0, 4, false);
        d.AddEntry(4, "法律", folder() + "law", false, 0, 5, false);
        // The lists hold row indexes: position 0 of the used list is row 1, position 1 is row 2,
        // and the base in row 0 comes last. Positions in a list and row indexes must not be mixed
        // up.
        d.m_useOrder = {1, 2, 0};
        d.m_availOrder = {3, 4};
        m_page.Wire(m_model);
        m_page.SetSheet(&m_sheet);
    }
    void TearDown() override
    {
        // Hooks set by a test may capture its local variables by reference, so they must not
        // outlive it.
        CoptPageHooks::Get() = CoptPageHooks();
        fs::remove_all(m_dir);
    }
    std::string folder() const { return m_dir.string() + "/"; }
    // Loads the model into the page's work data and fills the controls. Changes to m_model have to
    // come before this call for the page to pick them up.
    void open()
    {
        m_page.Attach(&m_items);
        m_page.LoadPageData();
        m_page.OnInitDialog();
    }
    FakeItem& used() { return m_items[P::IDC_USED_LIST]; }
    FakeItem& avail() { return m_items[P::IDC_AVAIL_LIST]; }
    // Selects first and then sends the command, as a click would. With the list's own identifier
    // as the command, it stands for a change of selection and refreshes the buttons.
    void pick(FakeItem& list, int row, int command)
    {
        list.selection = row;
        m_page.OnCommand(command);
    }
    std::vector<std::string> names(const std::vector<uint32_t>& order)
    {
        std::vector<std::string> out;
        for (uint32_t i : order)
            out.push_back(m_page.GetWorkData().m_rows[i]->m_strName);
        return out;
    }
    // Writes one byte, which the properties test later reads back as the file size.
    void touch(const std::string& path) { std::ofstream(path) << "x"; }

    fs::path m_dir;
    // The page is declared last and so destroyed first, while the model, sheet and controls it was
    // given still exist.
    CoptDataMgr m_model{nullptr};
    FakeSheet m_sheet;
    FakePageItems m_items;
    P m_page;
};

TEST_F(CoptDictPageTest, TheListsShowNameKindAndTerminologyMark)
{
    m_model.m_dict.current.m_rows[2]->m_bYougo = true;
    open();
    EXPECT_EQ(used().strings,
              (std::vector<std::string>{"ユーザー\tユーザー(書込)\t--", "読込\tユーザー(読込)\t○", "基本語\t基本語\t--"}));
    // Rows of the available list have two columns; the terminology mark appears in the used list
    // only.
    EXPECT_EQ(avail().strings, (std::vector<std::string>{"予備A\tユーザー(読込)", "法律\t専門語"}));
    EXPECT_FALSE(m_items[P::IDC_OP_USED].shown);
    EXPECT_FALSE(m_items[P::IDC_OP_AVAIL].shown);
}

TEST_F(CoptDictPageTest, AddGoesToTheTopOrAboveTheSelectedRow)
{
    open();
    // No selection in the used list, so the dictionary goes to the top and becomes the selected
    // row.
    used().selection = -1;
    pick(avail(), 1, P::IDC_ADD);
    EXPECT_EQ(names(m_page.GetWorkData().m_useOrder), (std::vector<std::string>{"法律", "ユーザー", "読込", "基本語"}));
    EXPECT_EQ(used().selection, 0);
    EXPECT_TRUE(m_page.GetWorkData().m_rows[4]->m_bInUse);
    // Position 3 is the base after the first addition. The spare is inserted there and pushes the
    // base down to position 4.
    used().selection = 3;
    pick(avail(), 0, P::IDC_ADD);
    EXPECT_EQ(names(m_page.GetWorkData().m_useOrder),
              (std::vector<std::string>{"法律", "ユーザー", "読込", "予備A", "基本語"}));
    EXPECT_TRUE(m_page.GetWorkData().m_availOrder.empty());
}

TEST_F(CoptDictPageTest, RemovingTheWriteDictionaryMakesItAReadDictionaryInEntryOrder)
{
    open();
    // Marked as terminology beforehand, so that the removal can be seen to clear the mark.
    m_page.GetWorkData().m_rows[1]->m_bYougo = true;
    pick(used(), 0, P::IDC_REMOVE);
    const CoptDictData& work = m_page.GetWorkData();
    // The available list follows row order, not the order of removal: row 1 goes in front of rows
    // 3 and 4.
    EXPECT_EQ(names(work.m_availOrder), (std::vector<std::string>{"ユーザー", "予備A", "法律"}));
    EXPECT_EQ(work.m_rows[1]->m_nKind, 3);
    EXPECT_FALSE(work.m_rows[1]->m_bYougo);
    EXPECT_FALSE(work.m_rows[1]->m_bInUse);
    EXPECT_EQ(avail().selection, 0);
}

TEST_F(CoptDictPageTest, TheBaseDictionaryStaysAndIsNeverTerminology)
{
    open();
    pick(used(), 2, P::IDC_USED_LIST);
    EXPECT_FALSE(m_items[P::IDC_REMOVE].enabled);
    EXPECT_FALSE(m_items[P::IDC_YOUGO].enabled);
    // Called directly, past the disabled buttons: the handlers must refuse the base dictionary
    // themselves.
    m_page.OnRemoveDict();
    m_page.OnYougoDict();
    EXPECT_EQ(m_page.GetWorkData().m_useOrder.size(), 3u);
    EXPECT_FALSE(m_page.GetWorkData().m_rows[0]->m_bYougo);
    // A user dictionary's mark switches, with the caption.
    pick(used(), 1, P::IDC_YOUGO);
    EXPECT_EQ(m_items[P::IDC_YOUGO].text, "用語集解除(&X)");
    EXPECT_EQ(used().strings[1], "読込\tユーザー(読込)\t○");
}

TEST_F(CoptDictPageTest, ThereIsOnlyEverOneWriteDictionary)
{
    // Rows store their path without the extension; the file on disk carries ".jdc".
    touch(folder() + "read.jdc");
    open();
    pick(used(), 1, P::IDC_USED_LIST);
    EXPECT_EQ(m_items[P::IDC_WRITE].text, "書込辞書(&W)");
    m_page.OnCommand(P::IDC_WRITE);
    // A reference to the live work data, so the check after the second press sees the new state
    // without fetching it again.
    const CoptDictData& work = m_page.GetWorkData();
    // Promoting row 2 has to demote row 1 in the same step, from kind 2 to 3. The caption then
    // offers the opposite switch.
    EXPECT_EQ(work.m_rows[2]->m_nKind, 2);
    EXPECT_EQ(work.m_rows[1]->m_nKind, 3);
    EXPECT_EQ(m_items[P::IDC_WRITE].text, "読込辞書(&I)");
    m_page.OnCommand(P::IDC_WRITE);
    EXPECT_EQ(work.m_rows[2]->m_nKind, 3);
}

TEST_F(CoptDictPageTest, AReadOnlyFileDisablesRenameAndWrite)
{
    touch(folder() + "read.jdc");
    // Replaces the whole permission set, leaving the owner with read access and nobody with write
    // access.
    fs::permissions(folder() + "read.jdc", fs::perms::owner_read);
    open();
    pick(used(), 1, P::IDC_USED_LIST);
    EXPECT_FALSE(m_items[P::IDC_RENAME_USED].enabled);
    EXPECT_FALSE(m_items[P::IDC_WRITE].enabled);
    // The row is of kind 3, yet the caption differs from the one a writable file of that kind
    // gets.
    EXPECT_EQ(m_items[P::IDC_WRITE].text, "読込辞書(&I)");
    // This row has no file on disk in this test, so a missing file does not count as read-only.
    pick(used(), 0, P::IDC_USED_LIST);
    EXPECT_TRUE(m_items[P::IDC_RENAME_USED].enabled);
}

TEST_F(CoptDictPageTest, ElevenInUseDisableAdd)
{
    CoptDictData& d = m_model.m_dict.current;
    // Eight more rows on top of the fixture's three give 11 in use, the number at which adding
    // stops.
    for (int i = 0; i < 8; ++i) {
        d.AddEntry(3, "u" + std::to_string(i), folder() + "u" + std::to_string(i), true, 0, 10 + i, false);
        d.m_useOrder.push_back(static_cast<uint32_t>(d.m_rows.size() - 1));
    }
    ASSERT_EQ(d.m_useOrder.size(), 12u - 1);
    open();
    pick(avail(), 0, P::IDC_AVAIL_LIST);
    EXPECT_FALSE(m_items[P::IDC_ADD].enabled);
    // The limit must hold in the handler too, not just in the disabled button.
    m_page.OnAddDict();
    EXPECT_EQ(m_page.GetWorkData().m_useOrder.size(), 11u);
    // Removing one brings the count down to 10, and adding is possible again.
    pick(used(), 0, P::IDC_REMOVE);
    pick(avail(), 0, P::IDC_AVAIL_LIST);
    EXPECT_TRUE(m_items[P::IDC_ADD].enabled);
}

TEST_F(CoptDictPageTest, AColourGoesOnlyToTheSelectedRowOfItsList)
{
    open();
    used().selection = 1;
    avail().selection = 0;
    // Each control colours the selection of its own list: used position 1 is row 2, available
    // position 0 is row 3. The unknown identifier 4711 changes nothing.
    m_page.OnColorChanged(P::IDC_COLOR_USED, 0x0000FF);
    m_page.OnColorChanged(P::IDC_COLOR_AVAIL, 0x00FF00);
    m_page.OnColorChanged(4711, 0xFFFFFF);
    const CoptDictData& work = m_page.GetWorkData();
    EXPECT_EQ(work.m_rows[2]->m_crColor, 0x0000FFu);
    EXPECT_EQ(work.m_rows[3]->m_crColor, 0x00FF00u);
    EXPECT_EQ(work.m_rows[1]->m_crColor, 0u);
    // The lowest byte of the colour value is red, so 0x0000FF reads as 255,0,0.
    EXPECT_EQ(m_items[P::IDC_COLOR_USED].text, "255,0,0");
    m_page.OnOK();
    EXPECT_EQ(m_model.m_dict.current.m_rows[2]->m_crColor, 0x0000FFu);
}

TEST_F(CoptDictPageTest, UpAndDownSwapRows)
{
    open();
    // The first row has nowhere to go, so the order stays as it was.
    pick(used(), 0, P::IDC_UP);
    EXPECT_EQ(names(m_page.GetWorkData().m_useOrder), (std::vector<std::string>{"ユーザー", "読込", "基本語"}));
    pick(used(), 0, P::IDC_DOWN);
    EXPECT_EQ(names(m_page.GetWorkData().m_useOrder), (std::vector<std::string>{"読込", "ユーザー", "基本語"}));
    // The selection follows the moved row, so repeated presses keep moving the same dictionary.
    EXPECT_EQ(used().selection, 1);
    pick(used(), 2, P::IDC_DOWN);
    EXPECT_EQ(names(m_page.GetWorkData().m_useOrder), (std::vector<std::string>{"読込", "ユーザー", "基本語"}));
}

TEST_F(CoptDictPageTest, LearningNamesAreResolvedAndChecked)
{
    // A folder that bears the name of a learning file: "dir" resolves to it and cannot be opened
    // as a file.
    fs::create_directories(folder() + "dir.jld");
    touch(folder() + "twin.jdc");
    touch(folder() + "kept.jld");
    struct Case {
        const char* typed;
        bool accepted;
        std::string shown;
        const char* message;
    };
    // Accepted names are trimmed, placed in the user folder and given ".jld" unless they have it
    // in any case; "sub/.." collapses although no such folder exists. "twin" is refused because a
    // dictionary "twin.jdc" has the same base name. A refused text stays in the field exactly as
    // typed.
    const Case cases[] = {
        {"learn", true, folder() + "learn.jld", nullptr},
        {"  sub/../other.JLD ", true, folder() + "other.JLD", nullptr},
        {"kept.jld", true, folder() + "kept.jld", nullptr},
        {"twin", false, "twin", P::kLearnTwin},
        {"dir", false, "dir", P::kLearnNoAccess},
        {"nofolder/x", false, "nofolder/x", P::kLearnNoAccess},
        {"   ", false, "   ", P::kLearnEmpty},
    };
    open();
    m_items[P::IDC_USE_LEARN].checked = true;
    for (const Case& c : cases) {
        // A new recorder for each case, so that Shown() holds the messages of this case alone.
        CmsgScopedRecorder messages;
        m_items[P::IDC_LEARN_PATH].text = c.typed;
        EXPECT_EQ(m_page.OnKillActive(), c.accepted) << c.typed;
        EXPECT_EQ(m_items[P::IDC_LEARN_PATH].text, c.shown) << c.typed;
        if (c.message) {
            ASSERT_EQ(messages->Shown().size(), 1u) << c.typed;
            EXPECT_EQ(messages->Shown()[0].text, c.message);
            EXPECT_EQ(messages->Shown()[0].caption, P::kLearnCaption);
        } else {
            EXPECT_TRUE(messages->Shown().empty()) << c.typed;
        }
    }
    // The probe leaves no file behind and never deletes one it did not make.
    EXPECT_FALSE(fs::exists(folder() + "learn.jld"));
    EXPECT_TRUE(fs::exists(folder() + "kept.jld"));
    // The last case left blanks in the field, so a valid name is entered before the page is
    // confirmed.
    m_items[P::IDC_LEARN_PATH].text = "learn";
    ASSERT_TRUE(m_page.OnKillActive());
    m_page.OnOK();
    EXPECT_TRUE(m_model.m_dict.current.m_bUseLearn);
    EXPECT_EQ(m_model.m_dict.current.m_strLearnPath, folder() + "learn.jld");
}

TEST_F(CoptDictPageTest, RegisteringAFileChecksItsExtensionAndDuplicates)
{
    std::string answer;
    // Captures the answer by reference, so one hook serves the whole table; it also checks what
    // the page asks for.
    CoptPageHooks::Get().askFile = [&answer](const CoptFileAsk& ask, std::string& path) {
        EXPECT_EQ(ask.m_strTitle, "辞書の登録");
        EXPECT_EQ(ask.m_strDefaultExt, "jdc");
        path = answer;
        return true;
    };
    open();
    struct Case {
        std::string file;
        const char* message;
        unsigned id;
        bool added;
    };
    // The order matters: the first case registers "NEW", and the last one is a duplicate only
    // because of it, as paths are compared without regard to case. "spareA.jdc" matches a fixture
    // row once its extension is cut off.
    const Case cases[] = {
        {folder() + "NEW.JDC", nullptr, 0, true},
        {folder() + "notes.txt", P::kNotDictText, 0, false},
        {folder() + "spareA.jdc", nullptr, P::kDuplicateMessage, false},
        {folder() + "new.jdc", nullptr, P::kDuplicateMessage, false},
    };
    for (const Case& c : cases) {
        CmsgScopedRecorder messages;
        const size_t before = m_page.GetWorkData().m_availOrder.size();
        answer = c.file;
        m_page.OnCommand(P::IDC_FILE);
        EXPECT_EQ(m_page.GetWorkData().m_availOrder.size(), before + (c.added ? 1 : 0)) << c.file;
        // One refusal carries its own text with identifier 0, the other a message identifier, so
        // both forms are checked.
        if (c.message || c.id) {
            ASSERT_EQ(messages->Shown().size(), 1u) << c.file;
            EXPECT_EQ(messages->Shown()[0].id, c.id);
            if (c.message) {
                EXPECT_EQ(messages->Shown()[0].text, c.message);
            }
        }
    }
    // The new row: a read dictionary, not in use, at the end, selected.
    const CoptDictData& work = m_page.GetWorkData();
    const CoptDictParam& added = *work.m_rows[work.m_availOrder.back()];
    EXPECT_EQ(added.m_strPath, folder() + "NEW");
    // The sheet answered kind 2; the page turns it into 3 so that a registration never brings in a
    // second write dictionary.
    EXPECT_EQ(added.m_nKind, 3);
    EXPECT_FALSE(added.m_bInUse);
    // The search identifier has to follow the identifier handed out by the sheet.
    EXPECT_EQ(added.m_nSearchID, added.m_nID);
    EXPECT_EQ(avail().selection, 2);
}

TEST_F(CoptDictPageTest, AFailedDownloadLogsAndAddsNothing)
{
    FakeShared shared;
    // A nonzero code stands for failure; the page must log it unchanged.
    shared.downloadCode = -7001;
    m_page.SetSharedDicts(&shared);
    CoptPageHooks::Get().sharingActive = [] { return true; };
    CoptPageHooks::Get().askFile = [](const CoptFileAsk&, std::string& path) {
        path = "/net/team/terms.jdc";
        return true;
    };
    open();
    CmsgScopedRecorder messages;
    m_page.OnCommand(P::IDC_FILE);
    EXPECT_EQ(m_page.GetWorkData().m_availOrder.size(), 2u);
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, P::kAddFailedText);
    ASSERT_EQ(shared.logged.size(), 1u);
    // Logged under the network path without its extension, the same form in which rows store
    // paths.
    EXPECT_EQ(shared.logged[0], (std::pair<int, std::string>{-7001, "/net/team/terms"}));
    // A working download registers the local copy and records where it came from.
    shared.downloadCode = 0;
    m_page.OnCommand(P::IDC_FILE);
    const CoptDictData& work = m_page.GetWorkData();
    ASSERT_EQ(work.m_availOrder.size(), 3u);
    // The row points to the local copy, and the record links that copy back to its network origin.
    EXPECT_EQ(work.m_rows[work.m_availOrder.back()]->m_strPath, "/local/net/team/terms");
    EXPECT_EQ(shared.records["/local/net/team/terms"], "/net/team/terms");
    // Shared rows show their state; with sharing the operation buttons are there.
    EXPECT_TRUE(m_items[P::IDC_OP_AVAIL].shown);
    // The fake download returns a path but creates no file, and the new row, last in the list, is
    // expected to show as missing.
    EXPECT_EQ(m_page.ShareImages(P::IDC_AVAIL_LIST).back(), P::kShareMissing);
}

TEST_F(CoptDictPageTest, PropertiesOfAUserDictionaryAndOfTheBase)
{
    touch(folder() + "user.jdc");
    // Red is the low byte 0x99, green 0x66 and blue 0x33, so the code shown reads 996633, the
    // reverse of the stored digits.
    m_model.m_dict.current.m_rows[1]->m_crColor = 0x00336699;
    open();
    CoptDictPropData user = m_page.MakePropData(*m_page.GetWorkData().m_rows[1]);
    EXPECT_EQ(user.m_strKind, "ユーザー(書込)");
    EXPECT_EQ(user.m_strColorCode, "(996633)");
    EXPECT_EQ(user.m_strUseState, "使用中");
    EXPECT_EQ(user.m_strFileName, "user.jdc");
    EXPECT_EQ(user.m_strFolder, folder());
    EXPECT_EQ(user.m_strSize, "1 バイト");
    EXPECT_FALSE(user.m_strModified.empty());
    EXPECT_EQ(user.m_values, (std::vector<std::string>{"12", "34"}));
    // When the sheet cannot supply the counts, the labels stay and the values are left out,
    // instead of showing zeros.
    m_sheet.counts = false;
    user = m_page.MakePropData(*m_page.GetWorkData().m_rows[1]);
    EXPECT_EQ(user.m_labels, (std::vector<std::string>{"見出し語数", "訳語数"}));
    EXPECT_TRUE(user.m_values.empty());
    // The base has an empty path, so there is no file name, folder or size to show.
    const CoptDictPropData base = m_page.MakePropData(*m_page.GetWorkData().m_rows[0]);
    EXPECT_FALSE(base.m_bUserDict);
    EXPECT_TRUE(base.m_strFileName.empty() && base.m_strFolder.empty() && base.m_strSize.empty());
    EXPECT_EQ(CoptDictPropData::ColorCode(0x000000FF), "(FF0000)");
}

TEST_F(CoptDictPageTest, ANewDictionaryIsAppendedToTheAvailableList)
{
    CoptPageHooks::Get().runDictCreate = [this](CoptDictCreate& dialog) {
        std::string name = " 新規 ", file = "fresh";
        // OnOK rewrites both strings, and && evaluates it first, so the comparison sees the
        // completed path: "fresh" has become the user folder plus "fresh.jdc".
        return dialog.OnOK(name, file).accepted && file == folder() + "fresh.jdc";
    };
    open();
    m_page.OnCommand(P::IDC_NEW);
    const CoptDictData& work = m_page.GetWorkData();
    ASSERT_EQ(work.m_availOrder.size(), 3u);
    const CoptDictParam& added = *work.m_rows[work.m_availOrder.back()];
    EXPECT_EQ(added.m_strName, "新規");
    EXPECT_EQ(added.m_strPath, folder() + "fresh");
    EXPECT_EQ(added.m_nKind, 3);
    // Creation uses a different request from registering a file, even with sharing turned off.
    EXPECT_EQ(m_sheet.codes.back(), EoptRequest::OPTREQ_ADD_SHARED_DICT);
}

TEST_F(CoptDictPageTest, RenameGoesThroughTheSheet)
{
    CoptPageHooks::Get().renameDict = [](const CoptDictRenameAsk& ask, std::string& name) {
        EXPECT_EQ(ask.m_strName, "読込");
        // Plays the part of the dialog: the notify callback passes the new name on to the sheet,
        // and 0 means it was accepted.
        EXPECT_EQ(ask.m_notify(ask.m_pEntry, "新名"), 0);
        name = "新名";
        return true;
    };
    open();
    pick(used(), 1, P::IDC_RENAME_USED);
    EXPECT_EQ(m_page.GetWorkData().m_rows[2]->m_strName, "新名");
    // The list text is tab separated, so the part before the first tab is the name.
    EXPECT_EQ(used().strings[1].substr(0, used().strings[1].find('\t')), "新名");
    EXPECT_EQ(m_sheet.codes.back(), EoptRequest::OPTREQ_RENAME_DICT);
}

// A dictionary moved by the operations dialog: into a network folder it is used through its
// downloaded copy, elsewhere where it now lies.
TEST_F(CoptDictPageTest, AMovedDictionaryIsUsedThroughItsCopyOnlyWhenItWentToTheNetwork)
{
    FakeShared shared;
    m_page.SetSharedDicts(&shared);
    CoptPageHooks::Get().sharingActive = [] { return true; };
    const struct {
        const char* what;
        std::string dest;
        std::string used;
    } cases[] = {
        {"into a network folder", "/net/team/user", "/local/net/team/user"},
        {"into a local folder", folder() + "moved/user", folder() + "moved/user"},
        {"to a name with two slashes on no network", "//team/user", "//team/user"},
    };
    // Opened once for the table: each case moves the dictionary that the previous case left at the
    // top.
    open();
    for (const auto& c : cases) {
        CoptPageHooks::Get().runDictOperation = [&c](bool, const std::string&, const std::string& name,
                                                     DfileDictOperationResult& result) {
            result.m_bDone = true;
            result.m_nOperation = 1;
            result.m_strDestPath = c.dest;
            result.m_strName = name;
            return true;
        };
        pick(used(), 0, P::IDC_OP_USED);
        const CoptDictData& work = m_page.GetWorkData();
        ASSERT_EQ(work.m_useOrder.size(), 3u) << c.what;
        // Looked up through the use order, since the moved dictionary need not keep its row index.
        // The count of three shows that it was replaced and not added.
        EXPECT_EQ(work.m_rows[work.m_useOrder[0]]->m_strPath, c.used) << c.what;
        EXPECT_EQ(work.m_rows[work.m_useOrder[0]]->m_strName, "ユーザー") << c.what;
    }
}

TEST_F(CoptDictPageTest, ASharedDictionaryInUseOrNotWritableIsNotRenamed)
{
    FakeShared shared;
    m_page.SetSharedDicts(&shared);
    CoptPageHooks::Get().sharingActive = [] { return true; };
    // Counts how often the rename dialog would have opened, which shows whether a check stopped
    // the page before asking.
    int asked = 0;
    CoptPageHooks::Get().renameDict = [&asked](const CoptDictRenameAsk&, std::string& name) {
        ++asked;
        name = "新名";
        return true;
    };
    // The row uses a local copy whose record names a network file; that is what makes it a shared
    // dictionary.
    m_model.m_dict.current.m_rows[2]->m_strPath = "/local/net/read";
    shared.records["/local/net/read"] = "/net/read";
    open();
    used().selection = 1;
    shared.busy = true;
    // Called directly with true, which addresses the used list.
    m_page.OnRenameDict(true);
    EXPECT_EQ(asked, 0) << "another client holds it";
    shared.busy = false;
    shared.permission = -7966;
    {
        CmsgScopedRecorder messages;
        m_page.OnRenameDict(true);
        EXPECT_EQ(asked, 0) << "no write permission";
        ASSERT_EQ(messages->Shown().size(), 1u);
        EXPECT_EQ(messages->Shown()[0].text, "denied");
        ASSERT_EQ(shared.logged.size(), 1u);
        // The record turns the local path back into the network path for the log.
        EXPECT_EQ(shared.logged[0], (std::pair<int, std::string>{-7966, "/net/read"}));
    }
    // Also nonzero, but this code does not block the rename, so the page cannot treat every
    // nonzero answer as a refusal.
    shared.permission = -7961;
    m_page.OnRenameDict(true);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m_page.GetWorkData().m_rows[2]->m_strName, "新名");
}

TEST(CoptDictCreateTest, ChecksOneToNine)
{
    const fs::path dir = fs::path(::testing::TempDir()) / ("dictcreate-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string folder = dir.string() + "/";
    std::ofstream(folder + "taken.udc") << "x";
    CoptDictData data;
    data.AddEntry(3, "既存", folder + "old", false, 0, 1, false);
    CoptDictParam entry;
    FakeSheet sheet;
    // Listed without an extension, because the dialog sends the path to the sheet in that form.
    sheet.refuse[folder + "refused"] = 1;
    CoptDictCreate dialog;
    dialog.SetFolder(folder);
    dialog.SetDictData(&data);
    dialog.SetDictParam(&entry);
    dialog.SetExtension(".udc");
    dialog.SetCheckDuplicate(true);
    dialog.SetNotifyWnd(&sheet);
    using F = CoptDictCreate::Field;
    struct Case {
        const char* name;
        std::string file;
        bool accepted;
        const char* message;
        F focus;
        std::string fileAfter;
    };
    // The name is checked before the file. A path ending in a slash has no file name, "old.UDC"
    // collides with the stored path "old" and "taken" with a file on disk. For "refused" the field
    // already holds the full path, since the sheet is asked last, and the message is empty.
    const Case cases[] = {
        {"  ", "a", false, CoptDictCreate::kNoName, F::Name, "a"},
        {"既存", "a", false, CoptDictCreate::kDuplicateName, F::Name, "a"},
        {"新", " ", false, CoptDictCreate::kNoFile, F::File, " "},
        {"新", "missing/x", false, CoptDictCreate::kBadFile, F::File, "missing/x"},
        {"新", folder + "sub/", false, CoptDictCreate::kBadFile, F::File, folder + "sub/"},
        {"新", "old.UDC", false, CoptDictCreate::kDuplicatePath, F::File, "old.UDC"},
        {"新", "taken", false, CoptDictCreate::kFileExists, F::File, "taken"},
        {"新", "refused", false, "", F::File, folder + "refused.udc"},
        {"新", "Fresh.UDC", true, "", F::None, folder + "Fresh.UDC"},
    };
    for (const Case& c : cases) {
        // OnOK may rewrite both arguments, so every case gets its own copies.
        std::string name = c.name, file = c.file;
        const CoptDictCreate::Outcome outcome = dialog.OnOK(name, file);
        EXPECT_EQ(outcome.accepted, c.accepted) << c.file;
        EXPECT_EQ(outcome.message, c.message) << c.file;
        EXPECT_EQ(outcome.focus, c.focus) << c.file;
        EXPECT_EQ(file, c.fileAfter) << c.file;
    }
    // The extension is cut from the stored path but stays in the field, in the case in which it
    // was typed.
    EXPECT_EQ(entry.m_strPath, folder + "Fresh");
    EXPECT_EQ(entry.m_strName, "新");
    // Without a file name the proposal is a pattern for the extension; a folder given with a
    // trailing slash replaces the default one.
    EXPECT_EQ(dialog.BrowseProposal(""), folder + "*.udc");
    EXPECT_EQ(dialog.BrowseProposal("x.udc"), folder + "x.udc");
    EXPECT_EQ(dialog.BrowseProposal("/tmp/"), "/tmp/*.udc");
    fs::remove_all(dir);
}

TEST(CoptDictPropDataTest, ShareAccessTexts)
{
    struct Case {
        bool known, read, ini;
        int code;
        const char* text;
        bool logged;
    };
    // The flags are weighed before the code. Once the information is read, 0 and -7961 mean read
    // and write, -7966 read only, and -1 a failure. The two failure texts set the log flag;
    // unknown information does not.
    const Case cases[] = {
        {false, false, false, 0, "※ 管理者情報を取得することができません。", false},
        {true, false, false, 0, "読み書き可能", false},
        {true, false, true, 0, "※ 管理者情報の取得に失敗しました。", true},
        {true, true, true, 0, "読み書き可能", false},
        {true, true, true, -7961, "読み書き可能", false},
        {true, true, true, -7966, "読み込みのみ", false},
        {true, true, true, -1, "※ アクセス権のチェックに失敗しました。", true},
    };
    for (const Case& c : cases) {
        // An output argument, cleared for each case so that an earlier true cannot carry over.
        bool logged = false;
        EXPECT_EQ(CoptDictPropData::ShareAccessText(c.known, c.read, c.ini, c.code, logged), c.text) << c.code;
        EXPECT_EQ(logged, c.logged) << c.code;
    }
}

}  // namespace
