/*
 * Checks the model behind the option pages: how LoadOptData turns document and application
 * settings into page values, and how the Store methods and SaveOptData turn them back. Most tests
 * open a document through the fixture, load a model, change its current values, store them and
 * look at the document again. The later tests pass dictionary requests to the model as lists of
 * pointers and check the return code along with the changes to the row. There a fake for the
 * shared files logs the calls it gets, and hooks and a message recorder replace outside effects
 * and message boxes.
 */
#include "OptFixture.h"
#include "dictsvc/EGDic.h"
#include "modules/opt/IoptSharedDicts.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

class CoptDataMgrTest : public OptFixture {};

// Shared files whose network lies under "/net/"; it records what the requests ask of it.
class FakeSharedDicts : public IoptSharedDicts {
public:
    // The tests set these fields to choose the answers; m_calls keeps the requests in order, so
    // sequences can be compared whole.
    bool m_bActive = true;
    int m_nDownloadResult = 0;
    int m_nPermission = 0;
    bool m_bWritable = true;
    std::map<std::string, std::string> m_downloaded;  // local -> net
    std::vector<std::string> m_calls;

    bool IsActive() const override { return m_bActive; }
    // A path counts as a network path only if it starts with "/net/"; otherwise net is left
    // untouched.
    bool ToNetPath(const std::string& path, std::string& net) const override
    {
        if (path.rfind("/net/", 0) != 0)
            return false;
        net = path;
        return true;
    }
    // The local path is filled in even when the result is an error, which gives the caller
    // something to delete after a failed download. "/net/team/words" becomes
    // "/local/net/team/words".
    int Download(int kind, const std::string& net, std::string& local) override
    {
        m_calls.push_back("download " + std::to_string(kind) + " " + net);
        local = "/local" + net;
        return m_nDownloadResult;
    }
    void DeleteFiles(int, const std::string& local) override { m_calls.push_back("delete " + local); }
    void Record(int, const std::string& net, const std::string& local, const std::string&) override
    {
        m_calls.push_back("record " + net + " " + local);
    }
    // An empty answer means that the local file is not a downloaded copy.
    std::string NetPathOf(int, const std::string& local) const override
    {
        auto it = m_downloaded.find(local);
        return it == m_downloaded.end() ? std::string() : it->second;
    }
    // The text is written for any nonzero code, though the caller need not show it: RenameDict
    // goes on silently after -7961.
    int CheckWritePermission(int, const std::string&, std::string& text) const override
    {
        if (m_nPermission)
            text = "書き込む権限がありません。";
        return m_nPermission;
    }
    bool CanWrite(int, const std::string&) const override { return m_bWritable; }
    int RenameNetCopy(int, const std::string& net, const std::string& name) override
    {
        m_calls.push_back("rename " + net + " " + name);
        return 0;
    }
    void UpdateModTime(int, const std::string& net) override { m_calls.push_back("stamp " + net); }
    void WriteErrorLog(int, int code, const std::string& path) override
    {
        m_calls.push_back("log " + std::to_string(code) + " " + path);
    }
};

TEST_F(CoptDataMgrTest, ModeRoundTripForcesMachineTranslationWithoutSearches)
{
    CdataDocParamEJ& ej = openEJ();
    ej.GetTranslation().m_bMeirei = 1;
    ej.GetMode() = DdataDocParamMode{0, 0, 0, 0, 0, 0, 0, 1};
    CoptDataMgr model(&app());
    model.LoadOptData(1);
    EXPECT_EQ(model.m_info.m_nDirection, 0);
    EXPECT_EQ(model.m_mode.current.m_bImperative, 1);
    EXPECT_EQ(model.m_mode.current.m_bMachine, 1) << "no search: machine translation on when loading";
    // With no search chosen, the cleared machine flag is overruled and m_bTolmeck is stored as 1.
    // Once m_bSrchNear is set, the same 0 goes through unchanged.
    model.m_mode.current.m_bMachine = 0;
    model.m_mode.current.m_bDesuMasu = 1;
    model.StoreMode();
    EXPECT_EQ(ej.GetMode().m_bTolmeck, 1) << "and when storing";
    EXPECT_EQ(ej.GetTranslation().m_bDesumasu, 1);
    model.m_mode.current.m_bSrchNear = 1;
    model.m_mode.current.m_bMachine = 0;
    model.StoreMode();
    EXPECT_EQ(ej.GetMode().m_bNear, 1);
    EXPECT_EQ(ej.GetMode().m_bTolmeck, 0) << "with a search the switch is the user's";
}

TEST_F(CoptDataMgrTest, SubjectCodeSplitsIntoModeAndChoice)
{
    CdataDocParamJE& je = openJE();
    struct Load {
        int code, ryaku, mode, choice;
    };
    // Code 1 loads as mode 0 and code 2 as mode 1, both taking the choice from m_nShugoRyaku,
    // where the out-of-range 9 becomes 0. Codes from 3 up to 6 are mode 2 with the choice in the
    // code itself, so 6 gives 6 - 3 = 3 and m_nShugoRyaku is ignored. The unknown codes 0 and 9
    // fall back to mode 0, choice 0, even with a usable 2 in m_nShugoRyaku.
    const Load loads[] = {{1, 2, 0, 2}, {2, 3, 1, 3}, {2, 9, 1, 0}, {3, 1, 2, 0}, {6, 0, 2, 3}, {0, 2, 0, 0}, {9, 2, 0, 0}};
    for (const Load& l : loads) {
        je.GetTranslation().m_nSyugo = l.code;
        je.GetTranslation().m_nShugoRyaku = l.ryaku;
        CoptDataMgr model(&app());
        model.LoadOptData(1);
        EXPECT_EQ(model.m_modeJE.current.m_nSubjectMode, l.mode) << "code " << l.code;
        EXPECT_EQ(model.m_modeJE.current.m_nPersonNumber, l.choice) << "code " << l.code;
    }
    struct Store {
        int mode, choice, code;
    };
    // The reverse direction: mode 2 stores 3 + choice, so choice 2 gives 5. A choice of 4 or -1 is
    // out of range and stores 3, and the unknown mode 7 stores 1 like mode 0.
    const Store stores[] = {{0, 1, 1}, {1, 0, 2}, {2, 0, 3}, {2, 1, 4}, {2, 2, 5}, {2, 3, 6}, {2, 4, 3}, {2, -1, 3}, {7, 0, 1}};
    CoptDataMgr model(&app());
    model.LoadOptData(1);
    for (const Store& s : stores) {
        model.m_modeJE.current.m_nSubjectMode = s.mode;
        model.m_modeJE.current.m_nPersonNumber = s.choice;
        model.StoreModeJE();
        EXPECT_EQ(je.GetTranslation().m_nSyugo, s.code) << "mode " << s.mode << " choice " << s.choice;
    }
}

TEST_F(CoptDataMgrTest, ProgressiveIsStoredOneToThreeAndHeldZeroToTwo)
{
    CdataDocParamJE& je = openJE();
    // Loading subtracts one, so a stored 3 is held as 2; 0 and 4 lie outside the stored range and
    // are held as 0.
    for (const auto& [stored, held] : {std::pair{1, 0}, {2, 1}, {3, 2}, {0, 0}, {4, 0}}) {
        je.GetTranslation().m_nSiteiru = stored;
        CoptDataMgr model(&app());
        model.LoadOptData(1);
        EXPECT_EQ(model.m_modeJE.current.m_nProgressive, held) << stored;
    }
    CoptDataMgr model(&app());
    model.LoadOptData(1);
    // Storing adds one; the invalid 3 and -1 are stored as 1, the lowest valid value.
    for (const auto& [held, stored] : {std::pair{0, 1}, {1, 2}, {2, 3}, {3, 1}, {-1, 1}}) {
        model.m_modeJE.current.m_nProgressive = held;
        model.StoreModeJE();
        EXPECT_EQ(je.GetTranslation().m_nSiteiru, stored) << held;
    }
}

TEST_F(CoptDataMgrTest, TheFortyFiveWordsTravelByGroup)
{
    CdataDocParamEJ& ej = openEJ();
    // The model keeps the groups end to end in one flat array. The first group has 9 words, so its
    // index 8 stays 8, while the first word of group 5 lands at 9 + 8 + 15 + 5 + 2 = 39.
    ej.GetWordList(0)[8] = "～必要がある";  // must, the last AUX word
    ej.GetWordList(5)[0] = "mine";
    ej.GetWordList(2).pop_back();  // PREP no longer holds its 15 words
    CoptDataMgr model(&app());
    model.LoadOptData(1);
    EXPECT_EQ(model.m_partEJ.current.m_words[8], "～必要がある");
    EXPECT_EQ(model.m_partEJ.current.m_words[39], "mine") << "ETC starts after 9 + 8 + 15 + 5 + 2 words";
    EXPECT_EQ(model.m_partEJ.current.m_words[17], "") << "a group of the wrong size is not taken";
    model.m_partEJ.current.m_words[9] = "first CONJ";
    // Index 17 = 9 + 8 is the start of group 2, which now has 14 words instead of 15. A group of
    // the wrong size is skipped when storing as well, so this text must not reach the document,
    // while index 9 goes to the start of group 1.
    model.m_partEJ.current.m_words[17] = "not stored";
    model.StorePartEJ();
    EXPECT_EQ(ej.GetWordList(1)[0], "first CONJ");
    EXPECT_EQ(ej.GetWordList(2).size(), 14u);
    EXPECT_NE(ej.GetWordList(2)[0], "not stored");
}

TEST_F(CoptDataMgrTest, ResetPartEJReadsDefaultSettingsAndLeavesTheWindowAlone)
{
    // The numbers in the settings file count from one, so AUX02 supplies index 1.
    writeDefaults(std::string(kShippedDefaults) + "[MODE.EJ]\nAUX02=～できた\n");
    CdataDocParamEJ& ej = openEJ();
    ej.GetWordList(0)[1] = "user's choice";
    CoptDataMgr model(&app());
    model.LoadOptData(1);
    model.ResetPartEJ(nullptr);
    EXPECT_EQ(model.m_partEJ.defaults.m_words[1], "～できた");
    EXPECT_EQ(model.m_partEJ.defaults.m_words[0], "<< 辞書の訳 >>") << "the table's first choice";
    // A reset fills only the defaults record here; the open document keeps its own word.
    EXPECT_EQ(ej.GetWordList(0)[1], "user's choice");
}

TEST_F(CoptDataMgrTest, DictionaryRowsAreRepairedAndStoredInUseOrder)
{
    CdataDocParamEJ& ej = openEJ();
    CengineAccessDataDictList& available = *ej.GetSharedDictList();
    available.Clear();
    available.Add(CengineAccessDataDict(30, 2, 0, "/d/w1", "書込1", false));
    available.Add(CengineAccessDataDict(31, 2, 0, "/d/w2", "書込2", false));
    available.Add(CengineAccessDataDict(32, 4, 0, "/d/tech", "専門", false));
    available.Add(CengineAccessDataDict(33, 2, 0, "/d/spare", "予備", false));
    CengineAccessDataDictList& inUse = ej.GetDictInfo().m_dictList;
    inUse.Clear();
    // The path differs from the available "/d/w2" in case only and must still match that row. As
    // the first write dictionary in use it keeps kind 2, which pushes "/d/w1" after it down to
    // kind 3.
    inUse.Add(CengineAccessDataDict(31, 2, 0x11, "/D/W2", "書込2", false));
    inUse.Add(CengineAccessDataDict(30, 2, 0x22, "/d/w1", "書込1", true));
    inUse.Add(CengineAccessDataDict(1, 1, 0, "/sys/basic", "基本語", false));
    inUse.Add(CengineAccessDataDict(40, 3, 0, "/d/unknown", "不明", false));
    CoptDataMgr model(&app());
    model.LoadOptData(1);
    const CoptDictData& part = model.m_dict.current;
    ASSERT_EQ(part.m_rows.size(), 5u) << "the unknown read dictionary is dropped, the basic one kept";
    EXPECT_EQ(part.m_rows[1]->m_nKind, 2) << "the first write dictionary in use stays written";
    EXPECT_EQ(part.m_rows[0]->m_nKind, 3) << "the second becomes read only";
    EXPECT_TRUE(part.m_rows[0]->m_bYougo && part.m_rows[0]->m_crColor == 0x22) << "the in-use entry's colour and flag";
    EXPECT_EQ(part.m_rows[3]->m_nKind, 3) << "a write dictionary not in use is read only";
    EXPECT_EQ(part.m_rows[4]->m_strPath, "/sys/basic");
    // Both orders hold row indexes. The use order follows the document's list: w2 is row 1, w1 is
    // row 0, and the basic dictionary was appended as row 4. Rows 2 and 3 remain as available.
    EXPECT_EQ(part.m_useOrder, (std::vector<uint32_t>{1, 0, 4}));
    EXPECT_EQ(part.m_availOrder, (std::vector<uint32_t>{2, 3}));

    // There is no row 99, so storing skips it and three dictionaries are written from four
    // entries, in the order given here.
    model.m_dict.current.m_useOrder = {4, 2, 0, 99};
    model.m_dict.current.m_rows[2]->m_bInUse = true;
    model.StoreDict();
    ASSERT_EQ(inUse.GetCount(), 3);
    EXPECT_EQ(inUse.GetAt(0).GetPathName(), "/sys/basic");
    EXPECT_EQ(inUse.GetAt(1).GetPathName(), "/d/tech");
    EXPECT_EQ(inUse.GetAt(2).GetPathName(), "/d/w1");
    EXPECT_EQ(available.GetCount(), 4) << "every row but the basic dictionary";
    EXPECT_EQ(available.Find("/sys/basic"), -1);
}

TEST_F(CoptDataMgrTest, LearningSettingsCarryTheExtension)
{
    CdataDocParamJE& je = openJE();
    // The document keeps the path without its extension and the page shows it with one: loading
    // turns "/u/learn" into "/u/learn.jld", and storing cuts ".jld" off again.
    je.GetDictInfo().m_strLearnDic = "/u/learn";
    je.GetDictInfo().m_bLearnDicReadOnly = 1;
    CoptDataMgr model(&app());
    model.LoadOptData(1);
    EXPECT_EQ(model.m_dict.current.m_strLearnPath, "/u/learn.jld");
    EXPECT_EQ(model.m_dict.current.m_nLearnMode, 1);
    model.m_dict.current.m_strLearnPath = "/u/other.jld";
    model.StoreDict();
    EXPECT_EQ(je.GetDictInfo().m_strLearnDic, "/u/other");
}

TEST_F(CoptDataMgrTest, EnvironmentWithoutDocumentSavesEverySectionToTheRegistry)
{
    app().GetFileSetting().BackupInterval = 25;
    app().GetEditorSetting().DispNum = 0;
    CoptDataMgr model(&app());
    model.LoadOptData(0);
    EXPECT_EQ(model.m_info.m_nDirection, 2);
    EXPECT_EQ(model.m_system.current.m_nBackupInterval, 25);
    EXPECT_EQ(model.m_editor.current.m_bDispNum, 0) << "the editor part needs a document window";
    EXPECT_EQ(model.m_other.current.m_strOptionFile, userFolder() + "option.ini");
    EXPECT_EQ(model.m_web.current.m_nMaxEngine, 30);
    model.m_system.current.m_nBackupInterval = 5;
    int restarts = 0;
    // Counts the restarts, so the test sees that one save with a changed interval triggers exactly
    // one.
    CoptDataMgrHooks::Get().restartBackups = [&] { ++restarts; };
    model.SaveOptData(nullptr);
    EXPECT_EQ(restarts, 1) << "the interval differs from the (unloaded) defaults";
    // A second parameter object reads the saved settings afresh, which proves that the 5 was
    // really written and isn't just held in app()'s memory.
    CdataAppParam fresh(programFolder());
    ASSERT_TRUE(fresh.Init());
    EXPECT_EQ(fresh.GetFileSetting().BackupInterval, 5);
}

TEST_F(CoptDataMgrTest, AFailingTagFilterTableIsRevertedWithMessage514)
{
    CmsgScopedRecorder messages;
    app().GetFileSetting().XMLTagFilterTable = "/old.xml";
    // Makes the reload fail. StoreSystem must then put the old path back and show message 514,
    // whose text ends with what the hook wrote, including the rejected new path.
    CoptDataMgrHooks::Get().reloadTagFilter = [](const std::string& path, std::string& message) {
        message = "bad table " + path;
        return false;
    };
    CoptDataMgr model(&app());
    model.LoadOptData(0);
    model.m_system.current.m_strXMLTagFilterTable = "/new.xml";
    model.StoreSystem();
    EXPECT_EQ(app().GetFileSetting().XMLTagFilterTable, "/old.xml");
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].id, 514u);
    EXPECT_EQ(messages->Shown()[0].text,
              "タグフィルタテーブルファイルのロードに失敗しましたので元の状態に戻します。\r\n\r\nbad table /new.xml");
}

TEST_F(CoptDataMgrTest, BookmarksFollowTheImportFlag)
{
    openEJ();
    CoptDataMgr model(&app());
    model.LoadOptData(0);
    model.m_bookmark.current.m_categories = {{"page", 0x10}};
    // The flag decides which way StoreBookmark copies: while importing, the application's
    // categories replace those of the model; otherwise the model's go to the application.
    app().SetImporting(true);
    model.StoreBookmark();
    EXPECT_EQ(model.m_bookmark.current.m_categories, app().GetBookmarkCategories()) << "imported categories win";
    app().SetImporting(false);
    // Set again because the first store overwrote the model's list.
    model.m_bookmark.current.m_categories = {{"page", 0x10}};
    model.StoreBookmark();
    EXPECT_EQ(app().GetBookmarkCategories(), (std::vector<DbookmarkCategory>{{"page", 0x10}}));
}

TEST_F(CoptDataMgrTest, TranslationOptionsGoToTheStyleFileAndTheEngine)
{
    CdataDocParamEJ& ej = openEJ();
    CoptDataMgr model(&app());
    model.LoadOptData(1);
    model.m_mode.current.m_bDesuMasu = 1;
    model.m_spell.current.m_nSyntaxLevel = 2;
    const std::string style = user("ej/style/mine.ini");
    // One save has three destinations: the open document, the engine of its window and the style
    // file. The file is then read into new structures, so the values checked last can't come from
    // the document.
    model.SaveOptData(style.c_str());
    EXPECT_EQ(ej.GetSpell().m_nSyntaxLevel, 2);
    EXPECT_FALSE(m_engine.SentLists().empty()) << "the dictionaries went to the window's engine";
    DdataDocParamEJ stored;
    DdataDocParamMode mode;
    ej.LoadTranslation(style.c_str(), &mode, &stored, false);
    EXPECT_EQ(stored.m_bDesumasu, 1);
}

TEST_F(CoptDataMgrTest, RequestsWithTheWrongShapeAnswerMinusOne)
{
    openJE();
    CoptDataMgr model(&app());
    model.LoadOptData(1);
    // A request is a list of pointers whose meaning depends on the operation: AddDict wants a row,
    // RenameDict a row and a name, GetDictProperty a path and a vector for the answer. An empty
    // list or a null request is refused with -1.
    CoptDataMgr::Request empty;
    EXPECT_EQ(model.AddDict(&empty, false), -1);
    EXPECT_EQ(model.RenameDict(&empty), -1);
    EXPECT_EQ(model.GetDictProperty(&empty), -1);
    EXPECT_EQ(model.AddDict(nullptr, false), -1);
    std::string name = "/nowhere/none";
    std::vector<uint32_t> answer;
    // This one has the right shape, yet an unreadable dictionary gives the same -1, so the code
    // alone doesn't tell the two cases apart.
    CoptDataMgr::Request property{&name, &answer};
    EXPECT_EQ(model.GetDictProperty(&property), -1) << "a dictionary that cannot be read";
}

TEST_F(CoptDataMgrTest, DictPropertyCountsAJEUserDictionary)
{
    openJE();
    const std::string path = user("je/counted");
    std::filesystem::create_directories(user("je"));
    EGDicHandle* handle = nullptr;
    // The file on disk carries ".jdc", while the request names the path without it.
    ASSERT_EQ(egdic_create(1, (path + ".jdc").c_str(), &handle), 0);
    egdic_close(handle);
    CoptDataMgr model(&app());
    model.LoadOptData(1);
    std::string name = path;
    std::vector<uint32_t> answer;
    CoptDataMgr::Request property{&name, &answer};
    EXPECT_EQ(model.GetDictProperty(&property), 0);
    // A newly created dictionary has nothing to count, so both numbers are 0.
    EXPECT_EQ(answer, (std::vector<uint32_t>{0, 0}));
}

TEST_F(CoptDataMgrTest, AddDictTakesTheListedValues)
{
    openJE();
    CoptDataMgr model(&app());
    model.LoadOptData(1);
    CoptDictParam row;
    row.m_nKind = 2;
    row.m_strName = "新辞書";
    row.m_strPath = user("je/new");
    row.m_bInUse = true;
    // Registers the dictionary with the fake engine under its path. The second path is left out of
    // this map and AddDict therefore answers -2.
    m_engine.m_dicts[row.m_strPath] = {2, "新辞書"};
    CoptDataMgr::Request request{&row};
    EXPECT_EQ(model.AddDict(&request, false), 0);
    EXPECT_EQ(row.m_nKind, 3) << "a new user dictionary is listed read only";
    EXPECT_FALSE(row.m_bInUse);
    // The row comes back changed by the request: besides the kind and the cleared in-use flag, its
    // search id now equals its id.
    EXPECT_EQ(row.m_nSearchID, row.m_nID);
    CoptDictParam unknown;
    unknown.m_strPath = user("je/missing");
    CoptDataMgr::Request refused{&unknown};
    EXPECT_EQ(model.AddDict(&refused, false), -2);
}

// The new-dictionary dialog's request: a dictionary not yet on disk is made, empty and under its
// name; one already there keeps its words.
TEST_F(CoptDataMgrTest, AddDictForANewDictionaryMakesItAndLeavesAnExistingOneAlone)
{
    openJE();
    std::filesystem::create_directories(user("je"));
    const std::string kept = user("je/kept");
    EGDicHandle* handle = nullptr;
    ASSERT_EQ(egdic_create(1, kept.c_str(), &handle), 0);
    unsigned key = 0;
    // 本 = book, in the dictionary's Shift-JIS.
    ASSERT_EQ(egdic_add(handle, "*\x96\x7B = book", 1, nullptr, &key), 0);
    // The word must be written out before the handle closes, because the test later opens the same
    // file and expects one headword.
    ASSERT_EQ(egdic_flush(handle), 0);
    egdic_close(handle);

    struct Case {
        const char* name;
        std::string path;
        std::string title;  // the title the dictionary file carries afterwards
        int headwords;
    };
    const Case cases[] = {
        {"a new dictionary", user("je/fresh"), "用語", 0},
        {"an existing dictionary", kept, "kept", 1},
    };
    for (const Case& c : cases) {
        FakeSharedDicts shared;
        // With sharing off no download takes place, so only the making of the dictionary is
        // tested.
        shared.m_bActive = false;
        CoptDataMgr model(&app());
        model.LoadOptData(1);
        model.SetSharedDicts(&shared);
        CoptDictParam row;
        row.m_nKind = 3;
        row.m_strName = "用語";
        row.m_strPath = c.path;
        // Both cases list the same title in the engine, but the existing file must keep "kept" as
        // its own title.
        m_engine.m_dicts[row.m_strPath] = {2, "用語"};
        CoptDataMgr::Request request{&row};
        EXPECT_EQ(model.AddDict(&request, true), 0) << c.name;
        EGDicHandle* opened = nullptr;
        ASSERT_EQ(egdic_open(c.path.c_str(), 1, &opened), 0) << c.name << ": a compiled dictionary is on disk";
        char title[64] = {};
        EXPECT_EQ(egdic_getdescription(opened, title, sizeof title), 0);
        EXPECT_EQ(std::string(title), c.title) << c.name;
        // Starting at -1 lets a real count of 0 be told from a value that was never filled in.
        int headwords = -1;
        int translations = -1;
        EXPECT_EQ(egdic_getstats(opened, &headwords, &translations), 0);
        EXPECT_EQ(headwords, c.headwords) << c.name;
        egdic_close(opened);
    }
}

TEST_F(CoptDataMgrTest, AddDictWithSharingDownloadsANetworkDictionary)
{
    openJE();
    struct Case {
        const char* name;
        bool active;
        std::string path;
        int downloadResult;
        int result;
        std::string finalPath;
        std::vector<std::string> calls;
    };
    const std::string inUser = user("je/mine");
    // A download needs both active sharing and a network path. On success the copy is recorded and
    // the row switches to the local path. On failure the partial copy is deleted, the code is
    // logged and returned, and the row keeps its network path. The expected calls are compared in
    // order.
    const Case cases[] = {
        {"sharing off", false, "/net/team/words", 0, 0, "/net/team/words", {}},
        {"a local dictionary", true, "/home/other/words", 0, 0, "/home/other/words", {}},
        {"inside the user folder", true, inUser, 0, 0, inUser, {}},
        {"downloaded", true, "/net/team/words", 0, 0, "/local/net/team/words",
         {"download 1 /net/team/words", "record /net/team/words /local/net/team/words"}},
        {"download failed", true, "/net/team/words", -7971, -7971, "/net/team/words",
         {"download 1 /net/team/words", "delete /local/net/team/words", "log -7971 /net/team/words"}},
    };
    for (const Case& c : cases) {
        CmsgScopedRecorder messages;
        FakeSharedDicts shared;
        shared.m_bActive = c.active;
        shared.m_nDownloadResult = c.downloadResult;
        CoptDataMgr model(&app());
        model.LoadOptData(1);
        model.SetSharedDicts(&shared);
        CoptDictParam row;
        row.m_nKind = 2;
        row.m_strName = "共有";
        row.m_strPath = c.path;
        m_engine.m_dicts[row.m_strPath] = {2, "共有"};
        CoptDataMgr::Request request{&row};
        EXPECT_EQ(model.AddDict(&request, true), c.result) << c.name;
        EXPECT_EQ(row.m_strPath, c.finalPath) << c.name;
        EXPECT_EQ(shared.m_calls, c.calls) << c.name;
        const CengineAccessDataDictList* available = model.GetActiveParam()->GetDictInfo().m_pSharedList;
        ASSERT_NE(available, nullptr);
        // The search uses the path as first requested: after a successful download the row holds
        // the local path, yet the list must still contain the network one.
        EXPECT_EQ(available->Find(c.path) >= 0, c.result == 0) << c.name << ": a failed download is unlisted";
        if (c.result != 0) {
            ASSERT_EQ(messages->Shown().size(), 1u) << c.name;
            EXPECT_EQ(messages->Shown()[0].text, "ネットワーク上に生成した辞書の読み込みに失敗しました。\n\n" + c.path);
        } else {
            EXPECT_TRUE(messages->Shown().empty()) << c.name;
        }
    }
}

TEST_F(CoptDataMgrTest, RenameDictChecksADownloadedSharedDictionaryFirst)
{
    CdataDocParamJE& je = openJE();
    std::vector<std::string> renamed;
    // Replaces the real rename and notes the name it was given. Reporting the old path as the new
    // one leaves the file location unchanged.
    CdataDocParamHooks::Get().sharedRename = [&](bool, const std::string& oldPath, const std::string& name,
                                                 std::string& newPath) {
        renamed.push_back(name);
        newPath = oldPath;
        return 0;
    };
    const std::string local = user("netshare/1/words");
    CengineAccessDataDict dict(0, 3, 0, local, "共有", false);
    je.GetDictInfo().m_dictList.Add(dict);
    struct Case {
        const char* name;
        int permission;
        bool writable;
        int result;
        std::string message;
        std::vector<std::string> calls;
    };
    // Not every nonzero permission code stops the rename: -7963 refuses it with the text of the
    // check, while -7961 lets it go on. With permission granted, a locked file still ends it with
    // -1 and a logged -7956. When it goes ahead, the network copy is renamed first and its time
    // updated afterwards.
    const Case cases[] = {
        {"no right", -7963, true, -1, "書き込む権限がありません。", {}},
        {"not administered", -7961, true, 0, "", {"rename /net/words 新名", "stamp /net/words"}},
        {"locked", 0, false, -1, "現在、共有辞書に書き込みができないため処理を中断します。", {"log -7956 /net/words"}},
        {"renamed", 0, true, 0, "", {"rename /net/words 新名", "stamp /net/words"}},
    };
    for (const Case& c : cases) {
        CmsgScopedRecorder messages;
        FakeSharedDicts shared;
        // This entry is what makes the local file a downloaded shared dictionary, so the rename
        // has to pass the permission and write checks.
        shared.m_downloaded[local] = "/net/words";
        shared.m_nPermission = c.permission;
        shared.m_bWritable = c.writable;
        // The hook outlives the loop's rounds and keeps adding to this list, so it is emptied for
        // each case.
        renamed.clear();
        CoptDataMgr model(&app());
        model.LoadOptData(1);
        model.SetSharedDicts(&shared);
        CoptDictParam row;
        row.m_nKind = 3;
        row.m_strName = "共有";
        row.m_strPath = local;
        std::string name = "新名";
        CoptDataMgr::Request request{&row, &name};
        EXPECT_EQ(model.RenameDict(&request), c.result) << c.name;
        EXPECT_EQ(shared.m_calls, c.calls) << c.name;
        EXPECT_EQ(renamed.size(), c.result == 0 ? 1u : 0u) << c.name << ": the parameters rename only when allowed";
        if (c.message.empty()) {
            EXPECT_TRUE(messages->Shown().empty()) << c.name;
        } else {
            ASSERT_EQ(messages->Shown().size(), 1u) << c.name;
            EXPECT_EQ(messages->Shown()[0].text, c.message) << c.name;
        }
    }
}

}  // namespace
