/*
 * Runs dictionary and mode parameters of JE and EJ documents against a scripted engine and
 * compares what reaches the engine, the message boxes, the dictionary lists and the registry. Most
 * cases build a document, script the engine's answers, make one call and then read back those
 * places. A document works with two lists, its own in GetDictInfo() and the shared one, and a
 * change often has to show in both. The last case looks up the real engine library at run time and
 * skips itself when the library or its data folder lacks what it needs.
 */
#include <sys/stat.h>

#include <dlfcn.h>

#include "DocParamFixture.h"
#include "lumeport/CengineAccessJE.h"
#include "modules/data/CdataFrameWindow.h"
#include "modules/defword/CdefwordMgr.h"
#include "modules/settings/RegistryAccessor.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

// A visible, idle frame that hands out one engine whatever index is asked for. It keeps the raw
// engine pointer without owning it, so a test declares the engine before the frame and the engine
// is then destroyed later.
class FakeFrame : public CdataFrameWindow {
public:
    FakeFrame(Kind kind, CengineAccessBase* engine) : m_kind(kind), m_engine(engine) {}
    Kind GetFrameKind() const override { return m_kind; }
    bool HasWindow() const override { return true; }
    bool IsWindowVisible() const override { return true; }
    bool IsTranslating() const override { return false; }
    CengineAccessBase* GetEngineAccess(int) const override { return m_engine; }

private:
    Kind m_kind;
    CengineAccessBase* m_engine;
};

class CdataDocParamEngineTest : public DocParamFixture {
protected:
    std::string user(const std::string& rest) const { return userFolder() + rest; }
    // A JE document whose list is: the user dictionary (kind 2), an optional one (kind 4), basic.
    std::unique_ptr<CdataDocParamJE> documentWithUserDicts()
    {
        // The files on disk carry the .jdc extension while the list entries below name the same
        // paths without it. Tests that compare sent lists therefore expect paths such as je/user.
        touch(user("je/user.jdc"));
        touch(user("je/opt.jdc"));
        auto je = std::make_unique<CdataDocParamJE>(&app(), nullptr);
        CengineAccessDataDictList& list = je->GetDictInfo().m_dictList;
        // Clearing first makes the order exactly 2, 4, 1 whatever the constructor loaded. The
        // finished list is then copied over the shared one, so both start equal and a later
        // difference comes from the call under test.
        list.Clear();
        list.Add(CengineAccessDataDict(10, 2, 0, user("je/user"), "ユーザー辞書", false));
        list.Add(CengineAccessDataDict(11, 4, 0, user("je/opt"), "opt", false));
        list.Add(CengineAccessDataDict(1, 1, 0, "", "基本語辞書", false));
        *je->GetSharedDictList() = list;
        je->GetDictInfo().m_strLearnDic = user("je/学習");
        je->GetDictInfo().m_bUseLearnDic = 1;
        je->GetDictInfo().m_bLearnDicReadOnly = 0;
        return je;
    }
    // The empty last argument leaves the accessor at the application's root, so callers spell out
    // the section, as in DICT\JE.
    kelmora::RegistryAccessor registryRoot()
    {
        return kelmora::RegistryAccessor(registry::HKEY_CURRENT_USER, app().GetRegistryRoot(), "");
    }
    // Reduces a list to its kinds in list order, so one comparison checks the number of entries,
    // their order and any change of kind.
    static std::vector<int> kinds(const CengineAccessDataDictList& list)
    {
        std::vector<int> out;
        for (const CengineAccessDataDict& d : list)
            out.push_back(d.GetKind());
        return out;
    }
};

// Follows a chain of refusals until the engine accepts a list. A repair changes one thing and
// sends the list again, and the user sees one box for the whole chain instead of one per refusal.
TEST_F(CdataDocParamEngineTest, RefusedDictionariesAreRepairedReportedAndStored)
{
    CmsgScopedRecorder messages;
    auto je = documentWithUserDicts();
    ::chmod((user("je/user.jdc")).c_str(), 0444);
    ScriptedEngine engine;
    // A refusal code names a position in the list just sent: -4020 is the first entry and -4021
    // the second. The same -4020 thus means the learning dictionary twice, and then the user
    // dictionary once the learning one has been dropped.
    engine.m_listScript = {0, -4020, -4020, -4020, -4021, 0};
    EXPECT_EQ(je->SetDictToEngine(&engine, 0, 0, -1), 1);
    const std::string learn = user("je/学習");
    // An entry reads kind:path. The learning dictionary goes alone first, then in front of the
    // full list as 8, is retried as 9 (read only) and then left out. Next the user dictionary
    // turns from 2 to 3, and finally the optional one at position 1 is removed.
    EXPECT_EQ(engine.SentLists(),
              (std::vector<std::string>{"8:" + learn,
                                        "8:" + learn + " 2:" + user("je/user") + " 4:" + user("je/opt") + " 1:",
                                        "9:" + learn + " 2:" + user("je/user") + " 4:" + user("je/opt") + " 1:",
                                        "2:" + user("je/user") + " 4:" + user("je/opt") + " 1:",
                                        "3:" + user("je/user") + " 4:" + user("je/opt") + " 1:",
                                        "3:" + user("je/user") + " 1:"}));
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].type, 0x201u);
    EXPECT_EQ(messages->Shown()[0].text, "次の辞書に異常がありました。再設定します。\n\n"
                                         "・学習辞書(" + learn + ")が書き込みモードで開けません。\n"
                                         "・学習辞書(" + learn + ")が開けません。\n"
                                         "・ユーザー辞書(" + user("je/user") + ")が読み取り専用です。\n"
                                         "・opt(" + user("je/opt") + ")が開けません。\n");
    EXPECT_EQ(je->GetDictInfo().m_bUseLearnDic, 0);
    EXPECT_EQ(je->GetDictInfo().m_bLearnDicReadOnly, 1);
    // Of the kinds 2, 4, 1 the first became 3 and the 4 was dropped. The shared list must show the
    // same repair, otherwise it would still offer the refused form.
    EXPECT_EQ(kinds(je->GetDictInfo().m_dictList), (std::vector<int>{3, 1}));
    EXPECT_EQ(je->GetSharedDictList()->GetAt(0).GetKind(), 3);
    EXPECT_EQ(registryRoot().GetInt("DICT\\JE", "UseLearnDic", -1), 0) << "the repaired settings are stored";
    EXPECT_EQ(registryRoot().GetInt("DICT\\JE\\A", "_Count", -1), 2);
}

// Each row starts from a fresh document with the learning dictionary off, so position 0 is the
// user dictionary, 1 the optional one and 2 the basic one. That makes -4022 point at the basic
// dictionary, while -4033 would be position 13 in a list of three.
TEST_F(CdataDocParamEngineTest, RefusalOutcomesByCodeAndMask)
{
    const struct {
        const char* name;
        std::deque<int> script;
        // The mask selects which problems may open a box: -1 has all bits set and 0 none. It does
        // not stop the repair, as the first row still ends with result 1 and no text.
        int mask;
        int result;
        std::vector<std::string> texts;  // shown literal texts; "#id" for table messages
    } rows[] = {
        {"writable user dictionary that cannot be opened, silent mask", {-4020, 0}, 0, 1, {}},
        {"a position past the sent list is a general failure", {-4033}, -1, 0,
         {"辞書設定時のサーバーエラー(ErrCode=-4033)"}},
        {"an unrelated code", {-1001}, -1, 0, {"辞書設定時のサーバーエラー(ErrCode=-1001)"}},
        {"a server error is not reported per dictionary", {EengineResult::kNoEJEngine}, -1, 0, {}},
        {"the basic dictionary", {-4022}, -1, 0, {"#40400"}},
        {"the basic dictionary, mask without it", {-4022}, 0x01, 0, {}},
    };
    for (const auto& row : rows) {
        CmsgScopedRecorder messages;
        auto je = documentWithUserDicts();
        je->GetDictInfo().m_bUseLearnDic = 0;
        ScriptedEngine engine;
        engine.m_listScript = row.script;
        EXPECT_EQ(je->SetDictToEngine(&engine, 0, 0, row.mask), row.result) << row.name;
        std::vector<std::string> shown;
        // A request with an id stands for a table message and is written as # and the number,
        // while id 0 means the text was given literally. Both forms then fit in one list of
        // strings.
        for (const CmsgRequest& r : messages->Shown())
            shown.push_back(r.id ? "#" + std::to_string(r.id) : r.text);
        EXPECT_EQ(shown, row.texts) << row.name;
    }
    // The helper refills both lists, so repairs made by the rows above do not carry over into a
    // new document.
    auto je = documentWithUserDicts();
    EXPECT_EQ(kinds(je->GetDictInfo().m_dictList), (std::vector<int>{2, 4, 1}));
}

TEST_F(CdataDocParamEngineTest, ReadOnlyAndDefinedWordsShapeTheSentList)
{
    auto je = documentWithUserDicts();
    // The learning switch stays on from the helper, so only the empty path can be what keeps entry
    // 8 or 9 out of the list.
    je->GetDictInfo().m_strLearnDic.clear();
    je->GetDefwordMgr()->SetSwitch(1);
    ScriptedEngine engine;
    // With these arguments the defined words lead the list as kind 10 and the user dictionary is
    // sent as 3 although its entry is a 2. Compare the zeros in the first test, where it goes out
    // as 2.
    EXPECT_EQ(je->SetDictToEngine(&engine, 1, 1, -1), 1);
    EXPECT_EQ(engine.SentLists(),
              (std::vector<std::string>{"10: 3:" + user("je/user") + " 4:" + user("je/opt") + " 1:"}))
        << "an empty learning path keeps the learning dictionary off";
    // A null engine is a permitted argument and gives 0.
    EXPECT_EQ(je->SetDictToEngine(nullptr, 0, 0, -1), 0);
}

// Closing sends the engine a list without the user dictionary, but that shorter list is only for
// the engine. If it were written back to the parameters or the registry, the user's dictionary
// would be lost after the close.
TEST_F(CdataDocParamEngineTest, ClosingUserDictionariesNeverStoresTheStrippedList)
{
    CmsgScopedRecorder messages;
    ScriptedEngine engine;
    FakeFrame frame(CdataFrameWindow::Kind::ChildFrame, &engine);
    FakeFrame other(CdataFrameWindow::Kind::Other, &engine);
    // release() gives up the test's ownership because the pointer is handed to app() on the next
    // line. A unique_ptr kept here would delete the document while it is still registered.
    CdataDocParamJE* je = documentWithUserDicts().release();
    app().SetDocParam(&frame, je);
    // The 0 answers the learning dictionary sent alone, -4020 refuses it as the first entry of the
    // stripped list, and the last 0 accepts the list without it. This refusal forces a repair
    // during the close, the moment at which settings would otherwise be stored.
    engine.m_listScript = {0, -4020, 0};  // the learning dictionary, read only, is refused
    EXPECT_EQ(je->CloseUserDicts(), 1);
    const std::string learn = user("je/学習");
    EXPECT_EQ(engine.SentLists(), (std::vector<std::string>{"8:" + learn, "9:" + learn + " 4:" + user("je/opt") + " 1:",
                                                            "4:" + user("je/opt") + " 1:"}));
    EXPECT_EQ(kinds(je->GetDictInfo().m_dictList), (std::vector<int>{2, 4, 1})) << "the parameters keep them";
    EXPECT_EQ(registryRoot().GetInt("DICT\\JE\\A", "_Count", -1), -1) << "nothing stored while closing";

    // A document registered under a frame of kind Other gets 0, although that frame offers the
    // same engine.
    CdataDocParamJE* unowned = documentWithUserDicts().release();
    app().SetDocParam(&other, unowned);
    EXPECT_EQ(unowned->CloseUserDicts(), 0);
}

// The kind the engine reports decides the outcome: 0, 1 and 6 are refused with their own message,
// 5 needs a name from the user, and 2 and 3 are accepted at once. A path the engine does not know
// fails without a message.
TEST_F(CdataDocParamEngineTest, CheckNewDictActsOnTheKindTheEngineReports)
{
    ScriptedEngine engine;
    engine.m_dicts = {{"/d/empty", {0, ""}},   {"/d/basic", {1, ""}},    {"/d/old", {6, ""}},
                      {"/d/listed", {5, ""}},  {"/d/user", {3, "顧客"}}, {"/d/noname", {2, ""}}};
    const struct {
        const char* path;
        const char* answer;  // the rename dialog's answer: null cancels
        bool refuseNaming;
        int result;
        unsigned message;
        const char* name;
        int kind;
    } rows[] = {
        {"/d/empty", nullptr, false, 0, 40412, "", 0},
        {"/d/basic", nullptr, false, 0, 40756, "", 0},
        {"/d/old", nullptr, false, 0, 40757, "", 0},
        {"/d/listed", nullptr, false, 0, 0, "", 0},
        {"/d/listed", "新辞書", false, 1, 0, "新辞書", 0},
        {"/d/listed", "新辞書", true, 0, 40751, "新辞書", 0},
        {"/d/user", nullptr, false, 1, 0, "顧客", 3},
        {"/d/noname", nullptr, false, 1, 0, "noname", 2},
        {"/d/unknown", nullptr, false, 0, 0, "", 0},
    };
    CdataDocParamJE je(&app(), nullptr);
    for (const auto& row : rows) {
        CmsgScopedRecorder messages;
        // Only the row with a refused naming sets this. The name the user typed stays in the entry
        // there, yet the call fails with 40751.
        engine.m_refuseNaming = row.refuseNaming;
        std::string asked;
        // The hook is installed anew for each row because it captures that row and its own asked
        // string by reference. Returning false plays a cancelled dialog, which must give 0 and no
        // message.
        CdataDocParamHooks::Get().askDictName = [&](std::string& name) {
            asked = name;
            if (!row.answer)
                return false;
            name = row.answer;
            return true;
        };
        CengineAccessDataDict dict(0, 0, 0, row.path, "", false);
        EXPECT_EQ(je.CheckNewDict(&engine, dict), row.result) << row.path;
        EXPECT_EQ(messages->ShownIds(), row.message ? std::vector<unsigned>{row.message} : std::vector<unsigned>{})
            << row.path;
        // An engine name wins when there is one, as with 顧客. Without one the last part of the path
        // serves, so /d/noname becomes noname.
        EXPECT_EQ(dict.GetDictName(), row.name) << row.path;
        if (row.kind) {
            EXPECT_EQ(dict.GetKind(), row.kind) << row.path;
        }
        // An accepted dictionary must have left its initial ID 0 for one of at least 10.
        if (row.result) {
            EXPECT_GE(dict.GetID(), 10) << row.path;
        }
        if (std::string(row.path) == "/d/listed") {
            EXPECT_EQ(asked, "listed") << "the dialog proposes the file name";
        }
    }
}

TEST_F(CdataDocParamEngineTest, AddUserDictPutsTheDefaultUserDictionaryFirst)
{
    touch(userFolder() + "je/user.jdc");
    CdataDocParamJE je(&app(), nullptr);
    je.GetDictInfo().m_dictList.Clear();
    je.GetDictInfo().m_dictList.Add(CengineAccessDataDict(1, 1, 0, "", "基本語辞書", false));
    je.GetSharedDictList()->Clear();
    // This flag requests the default user dictionary. A successful AddUserDict clears it, so the
    // request is carried out once.
    je.GetDictInfo().m_bAddUserDic = 1;
    ScriptedEngine engine;
    // The engine reports kind 3 here, while the list must end up with a 2. The default dictionary
    // keeps the writable kind chosen for it instead of taking the engine's.
    engine.m_dicts = {{user("je/user"), {3, "エンジンの名"}}};
    ASSERT_EQ(je.AddUserDict(&engine), 1);
    EXPECT_EQ(kinds(je.GetDictInfo().m_dictList), (std::vector<int>{2, 1})) << "the chosen kind is kept";
    EXPECT_EQ(je.GetSharedDictList()->GetAt(0).GetPathName(), user("je/user"));
    EXPECT_EQ(je.GetDictInfo().m_bAddUserDic, 0);

    CengineAccessDataDict other(0, 0, 0, "/d/more", "", false);
    // The engine reports a writable 2, but the list already holds one, so the entry passed in is
    // changed to 3. The caller sees this in its own object.
    engine.m_dicts["/d/more"] = {2, "追加"};
    ASSERT_EQ(je.AddCheckedDict(&engine, other), 1);
    EXPECT_EQ(other.GetKind(), 3) << "a second writable dictionary is added read only";
    EXPECT_EQ(je.GetSharedDictList()->GetCount(), 2);

    for (int i = 0; i < CengineAccessDataDictList::kLimit; ++i)
        je.GetDictInfo().m_dictList.Add(CengineAccessDataDict(0, 4, 0, "/x" + std::to_string(i), "", false));
    // The count is read after the filling, so the comparison holds however many of the adds took
    // effect.
    const int before = je.GetDictInfo().m_dictList.GetCount();
    ASSERT_EQ(je.AddUserDict(&engine), 1);
    EXPECT_EQ(je.GetDictInfo().m_dictList.GetCount(), before) << "a full list takes no more";
}

// Kind 0 brings up message 40412 in CheckNewDict, but on this path the same answer has to stay
// silent and leave the list as it was.
TEST_F(CdataDocParamEngineTest, AUserDictionaryNotMadeYetIsLeftOutWithoutAMessage)
{
    CdataDocParamJE je(&app(), nullptr);
    je.GetDictInfo().m_dictList.Clear();
    je.GetDictInfo().m_dictList.Add(CengineAccessDataDict(1, 1, 0, "", "基本語辞書", false));
    je.GetDictInfo().m_bAddUserDic = 1;
    ScriptedEngine engine;
    engine.m_dicts = {{user("je/user"), {0, ""}}};
    CmsgScopedRecorder messages;
    EXPECT_EQ(je.AddUserDict(&engine), 0);
    EXPECT_TRUE(messages->ShownIds().empty()) << "no box stops the new window";
    EXPECT_EQ(kinds(je.GetDictInfo().m_dictList), (std::vector<int>{1}));
}

TEST_F(CdataDocParamEngineTest, RefreshAndRenumberTheSharedList)
{
    CdataDocParamJE je(&app(), nullptr);
    CengineAccessDataDictList& shared = *je.GetSharedDictList();
    // The four entries cover the four treatments: 5 becomes 7, 7 stays although the engine has no
    // answer for it, 4 keeps its kind and name against the engine's 1 and y, and 3 takes over the
    // engine's name.
    shared.Clear();
    shared.Add(CengineAccessDataDict(20, 5, 0, "/d/listed", "一覧", false));
    shared.Add(CengineAccessDataDict(21, 7, 0, "/d/shared", "共有", false));
    shared.Add(CengineAccessDataDict(22, 4, 0, "/d/opt", "専門", false));
    shared.Add(CengineAccessDataDict(23, 3, 0, "/d/user", "古い名", false));
    ScriptedEngine engine;
    // A registered terminology dictionary has a system header: the engine calls it kind 1.
    engine.m_dicts = {{"/d/listed", {3, "x"}}, {"/d/opt", {1, "y"}}, {"/d/user", {3, "新しい名"}}};
    je.GetDictInfo().m_bChecked = 0;
    ASSERT_EQ(je.RefreshSharedDicts(&engine), 1);
    EXPECT_EQ(kinds(shared), (std::vector<int>{7, 7, 4, 3}));
    EXPECT_EQ(shared.GetDictName(0), "一覧");
    EXPECT_EQ(shared.GetDictName(2), "専門");
    EXPECT_EQ(shared.GetDictName(3), "新しい名");
    EXPECT_EQ(je.GetDictInfo().m_bChecked, 1);

    CengineAccessManageDictID stored;
    stored.SetDict(40, CengineAccessDataDict(40, 3, 0, "/d/user", "", false));
    // The upper-case OPT still has to match /d/opt, so paths are compared without regard to case.
    // The entry for /d/elsewhere matches nothing and must not be added to the shared list.
    stored.SetDict(41, CengineAccessDataDict(41, 4, 0, "/d/OPT", "", false));
    stored.SetDict(42, CengineAccessDataDict(42, 3, 0, "/d/elsewhere", "", false));
    ASSERT_EQ(je.ApplyDocDictIDs(stored), 1);
    std::vector<std::string> order;
    for (const CengineAccessDataDict& d : shared)
        order.push_back(d.GetPathName() + "#" + std::to_string(d.GetID()));
    // Two entries are unknown to the document. Numbering starts at 10 with the later one, giving
    // /d/shared 10 and /d/listed 11, and the matched ones follow with their stored IDs 40 and 41.
    EXPECT_EQ(order, (std::vector<std::string>{"/d/listed#11", "/d/shared#10", "/d/user#40", "/d/opt#41"}))
        << "entries the document does not know come first, in their old order, numbered from the last";
}

TEST_F(CdataDocParamEngineTest, RenameGoesThroughTheSharedFileManager)
{
    CmsgScopedRecorder messages;
    auto je = documentWithUserDicts();
    std::vector<std::string> calls;
    int answer = 0;
    // The hook takes the place of the shared file manager. It records its arguments, supplies the
    // new path and returns answer, which the test changes later to play a failure.
    CdataDocParamHooks::Get().sharedRename = [&](bool isJE, const std::string& oldPath, const std::string& name,
                                                 std::string& newPath) {
        calls.push_back((isJE ? "JE " : "EJ ") + oldPath + " " + name);
        newPath = "/d/renamed";
        return answer;
    };
    CengineAccessDataDict renamed(30, 2, 0, "/d/renamed", "改名", false);
    // A copy is needed, since the rename replaces the list entry it was taken from.
    const CengineAccessDataDict old = je->GetDictInfo().m_dictList.GetAt(0);
    ASSERT_EQ(je->RenameDict(old, renamed), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"JE " + user("je/user") + " 改名"}));
    EXPECT_EQ(je->GetDictInfo().m_dictList.GetAt(0).GetPathName(), "/d/renamed");
    EXPECT_EQ(je->GetSharedDictList()->GetAt(0).GetPathName(), "/d/renamed");
    // A dictionary that is in neither list fails without a message. The single 40751 expected at
    // the end belongs to the failed rename below.
    EXPECT_EQ(je->RenameDict(CengineAccessDataDict(0, 3, 0, "/nowhere", "", false), renamed), 0);
    answer = -7001;
    // The first rename put renamed into the lists, so this call finds its entry and reaches the
    // hook, whose -7001 then causes the message.
    EXPECT_EQ(je->RenameDict(renamed, old), 0);
    EXPECT_EQ(messages->ShownIds(), (std::vector<unsigned>{40751}));
}

TEST_F(CdataDocParamEngineTest, SharedDictionariesOfTheUserFolderAreRegistered)
{
    touch(user("je/a.jdc"));
    touch(user("je/b.jdc"));
    touch(user("ej/c.udc"));
    app();
    std::vector<std::string> added;
    CdataDocParamHooks& hooks = CdataDocParamHooks::Get();
    // Each hook rules out one file: c has no ini and b came from a download. That leaves a,
    // registered for direction 1 under its bare file name.
    hooks.sharedHasIni = [](const std::string& path) { return path.find("/c") == std::string::npos; };
    hooks.sharedFromDownload = [&](const std::string& path) { return path == user("je/b"); };
    hooks.sharedAddInfo = [&](int direction, const std::string& path, const std::string& name) {
        added.push_back(std::to_string(direction) + " " + path + " " + name);
        return 0;
    };
    CdataDocParamJE je(&app(), nullptr);
    RegisterSharedDicts(1);
    RegisterSharedDicts(0);
    EXPECT_EQ(added, (std::vector<std::string>{"1 " + user("je/a") + " a"}));
}

TEST_F(CdataDocParamEngineTest, ApplyToEngineHandsOverWordListSwitchesAndBothLists)
{
    touch(user("je/user.jdc"));
    CdataDocParamJE je(&app(), nullptr);
    ScriptedEngine engine;
    EXPECT_EQ(je.ApplyToEngine(&engine, nullptr), 1);
    std::vector<int> requests;
    for (const auto& s : engine.m_sent)
        requests.push_back(s.request);
    // the shared list is checked first, then the number list, the switches and the two lists, and
    // last the defined words (none here: only their removal)
    ASSERT_GE(requests.size(), 5u);
    // Comparison starts at the first kSetTranSpec, so the test does not depend on how many
    // requests the check of the shared list makes before it.
    const auto first = std::find(requests.begin(), requests.end(), EengineRequest::kSetTranSpec);
    ASSERT_NE(first, requests.end());
    EXPECT_EQ(std::vector<int>(first, requests.end()),
              (std::vector<int>{8, 7, 20, 20, 20, 20, 8}));
    const auto& spec = std::find_if(engine.m_sent.begin(), engine.m_sent.end(), [](const auto& s) {
                           return s.request == EengineRequest::kSetTranSpec;
                       })->param.GetTranSpec();
    EXPECT_EQ(spec, (std::array<std::string, 4>{"NUM", "OTHER", "", "auto"}));
    const DengineModeJE& mode = std::find_if(engine.m_sent.begin(), engine.m_sent.end(), [](const auto& s) {
                                    return s.request == EengineRequest::kSetAttributeMode;
                                })->param.GetAttributeModeJE();
    EXPECT_EQ(CengineAccessJE::MakeModeString(mode),
              "A0:X0:10111:[S],I,you,it,he,she,we,they:1:,it,you,them,us,me,him,her,that");
    EXPECT_EQ(je.GetDictInfo().m_bChecked, 1);
}

// An engine access that cannot reach an engine makes the single steps return 0, yet ApplyToEngine
// as a whole still gives 1 and the document's values stay unchanged.
TEST_F(CdataDocParamEngineTest, EnglishToJapaneseDocumentsKeepTheirValuesWithoutAnEngine)
{
    CmsgScopedRecorder messages;
    CdataDocParamEJ ej(&app(), nullptr);
    ej.GetTranslation().m_bDesumasu = 1;
    CengineAccessEJ engine;
    EXPECT_EQ(ej.ApplyTranslationMode(&engine), 0);
    EXPECT_EQ(ej.SetDictToEngine(&engine, 0, 0, -1), 0);
    EXPECT_EQ(ej.ApplyToEngine(&engine, nullptr), 1);
    EXPECT_TRUE(messages->Shown().empty()) << "no dictionary message box for an EJ document";
    EXPECT_EQ(ej.GetTranslation().m_bDesumasu, 1);

    ScriptedEngine scripted;
    ASSERT_EQ(ej.ApplyTranslationMode(&scripted), 1);
    // The four translations of the headword "and" travel in one request, joined by tabs. Four
    // separate requests would raise the count to 4.
    int conjunctions = 0;
    for (const auto& s : scripted.m_sent)
        if (s.request == EengineRequest::kSetTranSpec && s.param.GetTranSpec()[0] == "and") {
            ++conjunctions;
            EXPECT_EQ(s.param.GetTranSpec()[2], "文接続\t動詞・形容詞接続\t名詞接続\t副詞・前置詞接続");
        }
    EXPECT_EQ(conjunctions, 1) << "one request per run of one headword";
    EXPECT_EQ(scripted.m_sent.back().request, EengineRequest::kSetAttributeMode);
    // The first eight numbers equal the built-in defaults 0 0 0 0 1 0 1 0 with the fourth raised
    // to 1, which is the m_bDesumasu set at the start.
    EXPECT_EQ(scripted.m_sent.back().param.GetAttributeModeEJ(),
              (std::array<int32_t, 10>{0, 0, 0, 1, 1, 0, 1, 0, 1, 1}));
}

TEST_F(CdataDocParamEngineTest, ANewJapaneseToEnglishWindowConfiguresLiborlinde)
{
    using GetModeFn = void (*)(char*);
    // The lookup at run time lets the test build and run with a library that lacks the symbol.
    // dlsym then gives null, and the access must report kNotOffered.
    auto getMode = reinterpret_cast<GetModeFn>(::dlsym(RTLD_DEFAULT, "eg_getmode"));
    CmsgScopedRecorder messages;
    CdataDocParamJE je(&app(), nullptr);
    CengineAccessJE engine;
    je.ApplyToEngine(&engine, nullptr);
    if (!getMode) {
        EXPECT_EQ(engine.GetResultCode(), EengineResult::kNotOffered);
        GTEST_SKIP() << "this liborlinde does not export eg_getmode yet";
    }
    // The engine keeps modes only while it exists, and it starts only on a built data folder.
    const std::filesystem::path data = BRENNIC_ENGINE_DATA;
    if (!std::filesystem::exists(data / "sys"))
        GTEST_SKIP() << "the engine data folder is not built: " << data;
    using InitFn = int (*)(const char*);
    using EndFn = void (*)();
    auto init = reinterpret_cast<InitFn>(::dlsym(RTLD_DEFAULT, "eg_init"));
    auto end = reinterpret_cast<EndFn>(::dlsym(RTLD_DEFAULT, "eg_end"));
    ASSERT_TRUE(init && end);
    ASSERT_EQ(init(data.c_str()), 0) << "the engine starts on " << data;
    // The access object is made and the modes are applied only after eg_init has succeeded, and
    // they are read back before eg_end, because they do not outlive the engine. The text itself is
    // in a local buffer and can be examined afterwards.
    CengineAccessJE fresh;
    je.ApplyToEngine(&fresh, nullptr);
    char mode[1024] = {};
    getMode(mode);
    end();
    const std::string text = mode;
    for (const char* part : {"Article=auto", "UnknownToRomaji=n", "AbbrevNot=n", "Subj=I", "Obj=it",
                             "Shiteiru=present", "Number=auto"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
}

}  // namespace
