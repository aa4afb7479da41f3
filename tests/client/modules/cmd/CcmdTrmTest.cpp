// The memory commands: candidate counts, the batch dialog's model, the registration run and its
// shared-memory steps over real memory files and shared-file trees in temporary folders.

#include "TrmHarness.h"

#include "TestFolder.h"
#include "WaitUntil.h"
#include "notifex/CmsgRecordingDisplay.h"
#include "notifex/CtraceApi.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// s1 unlocked, s2 translation-locked and in category 0, s3 user-locked in category 1, s4 without a
// translation, s5 both locks (counts as translation-locked) in category 2.
std::vector<TrmSent> fiveSentences()
{
    // The fields are original, translation, status and category marks, one bit per category.
    // Status bit 0x02 is the translation lock and 0x10 the user lock, so 0x12 holds both. s4
    // carries the mark of category 0 as well, and the tests rely on it: it must not be counted as
    // a candidate, yet it can match a category condition.
    return {{"A", "a", 0x00, 0}, {"B", "b", 0x02, 0b1}, {"C", "c", 0x10, 0b10}, {"D", "", 0x00, 0b1},
            {"E", "e", 0x12, 0b100}};
}

// Takes the path without its extension. The result is 0 for a memory that cannot be opened as well
// as for one without units, so a count of 0 does not tell the two apart.
size_t unitsIn(const std::string& pathNoExt)
{
    recall::RecallMemory m;
    if (m.Open(pathNoExt + kRecallFileExt, false) != 0) return 0;
    return m.GetUnitCount();
}

std::vector<std::string> textsShown(const CmsgRecordingDisplay& display)
{
    std::vector<std::string> out;
    for (const CmsgRequest& r : display.Shown()) out.push_back(r.text);
    return out;
}

// The locations this run wrote to the shared-file error log, from the trace log.
std::vector<int> logLocations(const fs::path& folder)
{
    // The location is the number right behind "cmdtrm(", which is 7 characters long: "cmdtrm(363"
    // gives 363, and std::stoi stops at the first character that is not a digit. The order of
    // files in a directory iteration is unspecified, so only locations within one file come out in
    // a dependable order. The folder must exist, or the iterator throws.
    std::vector<int> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            const size_t at = line.find("cmdtrm(");
            if (at != std::string::npos && line.find("WriteErrorLog") != std::string::npos)
                out.push_back(std::stoi(line.substr(at + 7)));
        }
    }
    return out;
}

std::string hostName()
{
    // The buffer starts zeroed and the call gets one byte less than its size, so the name stays
    // terminated even if it is cut.
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

}  // namespace

// The columns are unlocked, translation-locked, user-locked and with a category; the rows are the
// current sentence, the selection and the whole document. Over all five, s1 is unlocked, s2 and s5
// count as translation-locked and s3 as user-locked, while s2, s3 and s5 have a mark, which gives
// 1, 2, 1, 3. s4 has no translation and adds nothing.
TEST(CcmdTrmCount, RowsColumnsAndMasksFollowCaretAndBlockSelection)
{
    struct Case {
        const char* what;
        uint32_t flags;
        int32_t row1[4];
        uint64_t mask1;
    } cases[] = {
        {"block of whole sentences 2-5", 0x10, {0, 2, 1, 3}, 0b111},
        {"selection inside a sentence", 0x01, {0, 0, 0, 0}, 0},
        {"nothing selected", 0x00, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrmDoc doc(fiveSentences());
        // first and last stay 2 and 5 in all three cases. What differs is flags, so the zero rows
        // show that the sentence numbers alone do not make a selection count.
        doc.caret = 2, doc.first = 2, doc.last = 5, doc.flags = c.flags;
        CcmdTrm cmd(&doc);
        cmd.CountCandidates();
        const DtrmCollectInfo& info = cmd.GetCollectInfo();
        // The caret stays on s2, translation-locked and in category 0, so the current row is 0, 1,
        // 0, 1 whatever is selected.
        const int32_t row0[4] = {0, 1, 0, 1}, row2[4] = {1, 2, 1, 3};
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(info.nCount[0][col], row0[col]) << "current, column " << col;
            EXPECT_EQ(info.nCount[1][col], c.row1[col]) << "selected, column " << col;
            EXPECT_EQ(info.nCount[2][col], row2[col]) << "all, column " << col;
        }
        EXPECT_EQ(info.nMask[0], 0b1u);
        EXPECT_EQ(info.nMask[1], c.mask1);
        EXPECT_EQ(info.nMask[2], 0b111u);
    }
}

TEST(CcmdTrmBatch, NoCandidateStopsBeforeTheDialog)
{
    std::vector<std::string> trace;
    TrmHost host(trace);
    TrmMemory memory(trace, "");
    host.memory = &memory;
    // Both translations are empty, so neither the unlocked sentence nor the locked one with a mark
    // is a candidate, and every count is zero.
    TrmDoc doc({{"A", "", 0, 0}, {"B", "", 0x02, 1}});
    CmsgScopedRecorder shown;
    CcmdTrm(&doc).Execute(CcmdTrm::kRegisterBatch, nullptr);
    EXPECT_EQ(textsShown(*shown), std::vector<std::string>{"登録できる文がないため処理を中断します。"});
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "dialog"), 0);
}

TEST(CtrmCollectEntryModel, RangesBoxesAndListFollowTheCounts)
{
    TrmDoc doc(fiveSentences());
    // Flags 0x10 make sentences 2 to 3 a real block selection with counts of its own. The selected
    // range is still disabled below, because the range mask given to the model leaves it out.
    doc.caret = 1, doc.first = 2, doc.last = 3, doc.flags = 0x10;
    CcmdTrm cmd(&doc);
    cmd.CountCandidates();
    CtrmCollectEntryModel model(cmd.GetCollectInfo(), kTrmRangeCurrent | kTrmRangeAll, doc.categories);

    // Opening: all sentences, boxes checked where the whole document has a count.
    EXPECT_EQ(model.GetRange(), kTrmRangeAll);
    EXPECT_FALSE(model.IsRangeEnabled(kTrmRangeSelected));
    // The whole document counts 1, 2, 1 and 3, none of them zero, so all four boxes start enabled
    // and checked.
    for (int box = 0; box < 4; ++box) EXPECT_TRUE(model.IsBoxChecked(box) && model.IsBoxEnabled(box)) << box;
    ASSERT_EQ(model.GetEntries().size(), 3u);
    EXPECT_EQ(model.GetEntries()[1].name, "確認");
    EXPECT_TRUE(model.IsListEnabled());

    // Category 1 cleared for all sentences, then the current sentence (unlocked, no mark) is shown:
    // only its unlocked box is enabled and its list is empty; back to all, the cleared mark stays.
    model.SetEntryChecked(1, false);
    // This range is not in the mask given at construction, so the call has to leave the current
    // choice alone.
    model.ChooseRange(kTrmRangeSelected);
    EXPECT_EQ(model.GetRange(), kTrmRangeAll) << "a disabled range cannot be chosen";
    model.ChooseRange(kTrmRangeCurrent);
    EXPECT_TRUE(model.IsBoxEnabled(0));
    EXPECT_FALSE(model.IsBoxEnabled(1) || model.IsBoxEnabled(2) || model.IsBoxEnabled(3));
    EXPECT_TRUE(model.GetEntries().empty());
    EXPECT_FALSE(model.IsListEnabled());
    EXPECT_TRUE(model.IsBoxChecked(1)) << "the boxes keep their values";
    // The check marks belong to the categories and not to the range shown: the list was empty for
    // the current sentence, yet category 1 comes back cleared and category 0 checked.
    model.ChooseRange(kTrmRangeAll);
    EXPECT_FALSE(model.GetEntries()[1].checked);
    EXPECT_TRUE(model.GetEntries()[0].checked);

    DtrmCollectChoice choice;
    int focus = 0;
    ASSERT_TRUE(model.Confirm(choice, focus));
    EXPECT_EQ(choice.nRange, kTrmRangeAll);
    // The whole document offers 0b111, and clearing category 1 takes out bit 1.
    EXPECT_EQ(choice.nMask, 0b101u);

    // With the bookmark box off the list is disabled and its check marks drop out of the mask,
    // although entries 0 and 2 are still checked. The three lock boxes remain as conditions, so
    // Confirm still succeeds.
    model.SetBoxChecked(CtrmCollectEntryModel::kBoxBookmark, false);
    EXPECT_FALSE(model.IsListEnabled());
    ASSERT_TRUE(model.Confirm(choice, focus));
    EXPECT_EQ(choice.nMask, 0u) << "no bookmark condition, no mask";
}

TEST(CtrmCollectEntryModel, NoConditionKeepsTheDialogOpenOnTheFirstEnabledBox)
{
    TrmDoc doc(fiveSentences());
    CcmdTrm cmd(&doc);
    cmd.CountCandidates();
    CtrmCollectEntryModel model(cmd.GetCollectInfo(), kTrmRangeCurrent | kTrmRangeAll, doc.categories);
    // Box 3, the bookmark box, stays checked on purpose, so that the next step can show it is no
    // condition by itself.
    for (int box = 0; box < 3; ++box) model.SetBoxChecked(box, false);
    // The bookmark box alone counts only with a category checked.
    model.CheckAll(false);
    DtrmCollectChoice choice;
    int focus = 0;
    EXPECT_FALSE(model.Confirm(choice, focus));
    // The unlocked box is enabled for the whole document and for s1 alike, so both refusals put
    // the focus on the same control.
    EXPECT_EQ(focus, 6446);
    model.ChooseRange(kTrmRangeCurrent);  // s1: only "unlocked" enabled, and unchecked
    model.SetBoxChecked(0, false);
    EXPECT_FALSE(model.Confirm(choice, focus));
    EXPECT_EQ(focus, 6446);
    model.ChooseRange(kTrmRangeAll);
    // The bookmark box was never cleared, so one checked category is enough to make a valid
    // condition: bit 2 alone, without any lock condition.
    model.SetEntryChecked(2, true);
    ASSERT_TRUE(model.Confirm(choice, focus));
    EXPECT_EQ(choice.nMask, 0b100u);
    EXPECT_FALSE(choice.bUnlocked || choice.bLocked || choice.bUserLocked);
}

// Runs the whole batch command, with the host's dialog hook standing in for the user, and checks
// the memory file, the two messages, the log lines and the last progress position.
TEST(CcmdTrmBatch, TargetsCountsAndReport)
{
    TestFolder dir("trm-batch");
    std::vector<std::string> trace;
    TrmHost host(trace);
    TrmMemory memory(trace, (dir.Path() / "mem").string());
    host.memory = &memory;
    TrmDoc doc(fiveSentences());
    doc.sents.push_back({"A", "a", 0, 0});  // the same pair again: skipped as registered
    // User-locked or category 0: s2 by its mark, s3 by its lock, s4 matched with an empty side, s5 by
    // its user lock, s6 is not a target.
    host.dialog = [](CtrmCollectEntryModel& model) {
        model.SetBoxChecked(0, false);
        model.SetBoxChecked(1, false);
        model.SetEntryChecked(1, false);
        model.SetEntryChecked(2, false);
        DtrmCollectChoice choice;
        int focus = 0;
        return model.Confirm(choice, focus);
    };
    CmsgScopedRecorder shown;
    CcmdTrm(&doc).Execute(CcmdTrm::kRegisterBatch, nullptr);
    // s2, s3 and s5 have both sides and are written, so the file holds 3 units.
    EXPECT_EQ(unitsIn((dir.Path() / "mem").string()), 3u);
    const std::vector<std::string> texts = textsShown(*shown);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "3 文が翻訳メモリに登録されました。");
    // Four sentences match, s2 to s5: three are registered and s4 has an empty side. s1 and s6 are
    // unlocked and without a mark, so they match nothing, and the second A/a pair does not raise
    // the skipped count.
    EXPECT_EQ(texts[1],
              "<処理結果>\r\n----------------------------------------\r\n"
              "　指定された内容にマッチした文数 ： 4 文\r\n----------------------------------------\r\n"
              "　登録に成功した ： 3 文\r\n　登録に失敗した ： 0 文\r\n"
              "　登録済みのためスキップした ： 0 文\r\n　原文もしくは訳文が空だった ： 1 文\r\n"
              "　キャンセルした ： 0 文\r\n");
    EXPECT_EQ(host.lines[0], "対象でない文 = 1");
    // The fields tell which chosen conditions the sentence met, not its status: s2 is
    // translation-locked, but that box was cleared, so its lock field is 0 and its bookmark field
    // is 1.
    EXPECT_EQ(host.lines[1], "文番号=2,原文=1,訳文=1,ロックなし=0,ロック=0,ユーザー=0,ブックマーク=1\n");
    EXPECT_EQ(host.lines[3], "原文と訳文どちらかが空の文 = 4");
    // The position reaches 6, so the last sentence is visited too, although it is not a target.
    EXPECT_EQ(host.lastPos, 6);
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "range 1 5") != trace.end(), true);
}

// Reaches each outcome in one run. s1 is registered, s2 repeats it and is skipped, s3 and s4 fail
// once the memory is closed, and the cancel after four sentences leaves s5.
TEST(CcmdTrmBatch, SkippedFailedAndCancelled)
{
    TestFolder dir("trm-counts");
    std::vector<std::string> trace;
    TrmHost host(trace);
    TrmMemory memory(trace, (dir.Path() / "mem").string());
    host.memory = &memory;
    TrmDoc doc({{"A", "a", 0, 0}, {"A", "a", 0, 0}, {"B", "b", 0, 0}, {"C", "c", 0, 0}, {"D", "d", 0, 0}});
    int adds = 0;
    memory.onAdd = [&] {
        // The hook runs ahead of each write, also ahead of the one that turns out to be a
        // duplicate, so the third call belongs to s3. Nothing opens the memory again, so s4 fails
        // as well and the failed count is 2.
        if (++adds == 3) memory.TMCloseRegDB();  // the third write finds no memory: failed
    };
    host.cancelAfter = 4;
    CcmdTrm cmd(&doc);
    cmd.CountCandidates();
    // The choice is the range, the unlocked, translation-lock and user-lock conditions and the
    // category mask. The result is true although two writes fail and the run is cancelled: it
    // tells that the run took place, and the counts tell how each sentence fared.
    ASSERT_TRUE(cmd.RegisterRange({kTrmRangeAll, true, false, false, 0}));
    const DtrmCollectInfo& info = cmd.GetCollectInfo();
    EXPECT_EQ(info.nRegistered, 1);
    EXPECT_EQ(info.nSkipped, 1);
    EXPECT_EQ(info.nFailed, 2);
    EXPECT_EQ(info.nCancelled, 1);
    // Matched is 1 registered, 1 skipped and 2 failed; the cancelled sentence is not among them.
    EXPECT_EQ(info.nMatched, 4);
}

TEST(CcmdTrmBatch, WholeSidesAreRegisteredUncut)
{
    TestFolder dir("trm-long");
    std::vector<std::string> trace;
    TrmHost host(trace);
    TrmMemory memory(trace, (dir.Path() / "mem").string());
    host.memory = &memory;
    // Different lengths and letters make a cut side or a swapped pair show up in the comparison.
    const std::string longSource(5000, 'x'), longTranslation(3000, 'y');
    TrmDoc doc({{longSource, longTranslation, 0, 0}});
    CcmdTrm cmd(&doc);
    ASSERT_TRUE(cmd.RegisterRange({kTrmRangeAll, true, false, false, 0}));
    // The registering side lets go of the file before a second object opens it, so the texts
    // compared below are read back from the file.
    memory.TMCloseRegDB();
    recall::RecallMemory m;
    ASSERT_EQ(m.Open((dir.Path() / "mem").string() + kRecallFileExt, false), 0);
    ASSERT_EQ(m.GetUnitCount(), 1u);
    EXPECT_EQ(m.GetUnit(0).source, longSource);
    EXPECT_EQ(m.GetUnit(0).translation, longTranslation);
}

TEST(CcmdTrmPane, SelectConfirmAndRegisterCurrent)
{
    std::vector<std::string> trace;
    TrmHost host(trace);
    TrmMemory memory(trace, "");
    host.memory = &memory;
    // The high byte of the status is the origin of the translation and the low byte holds the
    // locks. The four sentences are chosen so that each confirm case below works on one of its
    // own.
    TrmDoc doc({{"原文", "訳文", 0x100, 0}, {"", "", 0, 0}, {"Keep", "old", 0x0302, 0}, {"", "x", 0x10, 0}});

    CcmdTrm(&doc).Execute(CcmdTrm::kSelectToPane, nullptr);
    // The pane is shown before it gets the pair.
    EXPECT_EQ(trace, (std::vector<std::string>{"show pane", "pair 原文|訳文|0"}));

    // A registration with no memory access leaves the guard clear for the next one.
    trace.clear();
    // Without a memory the command leaves no entry in the trace. The same command with the memory
    // back must work, which it could not if the first call had left its guard set.
    host.memory = nullptr;
    CcmdTrm(&doc).Execute(CcmdTrm::kRegisterCurrent, nullptr);
    host.memory = &memory;
    CcmdTrm(&doc).Execute(CcmdTrm::kRegisterCurrent, nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"pair 原文|訳文|0", "add pane"}));

    struct Case {
        const char* what;
        int32_t sentence;
        bool readable;
        std::string org, trn;
        // Confirming sets the origin byte to 01 and the translation lock 0x02 and keeps the user
        // lock 0x10: 0x0302 becomes 0x0102, and 0x0010 becomes 0x0112.
        uint16_t status;
    } cases[] = {
        {"empty original takes the pane's", 2, true, "PS", "PT", 0x0102},
        {"an original is kept; a locked sentence stays locked", 3, true, "Keep", "PT", 0x0102},
        {"user lock kept, origin bits replaced", 4, true, "PS", "PT", 0x0112},
        {"unreadable pane changes nothing", 1, false, "原文", "訳文", 0x0100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        memory.paneReadable = c.readable;
        memory.paneSource = "PS", memory.paneTranslation = "PT";
        doc.caret = c.sentence;
        doc.edits.clear();
        CcmdTrm(&doc).Execute(CcmdTrm::kConfirmPair, nullptr);
        EXPECT_EQ(doc.sents[c.sentence - 1].org, c.org);
        EXPECT_EQ(doc.sents[c.sentence - 1].trn, c.trn);
        EXPECT_EQ(doc.sents[c.sentence - 1].status, c.status);
        // An unreadable pane must cause no edit at all, not even one that writes the same text
        // back.
        EXPECT_EQ(doc.edits.empty(), !c.readable);
    }
}

// The shared steps of a range registration: a network tree, a local user folder with the download
// copy, the trace log in a folder of its own.
class CcmdTrmShared : public ::testing::Test {
public:
    void SetUp() override
    {
        // net and local are paths without an extension, and both memories hold the one seed unit
        // when a test starts. The unit counts expected in the tests include it.
        net = (root.Path() / "net" / "team").string();
        fs::create_directories(root.Path() / "net");
        {
            // The seed memory lives in a scope of its own so that its file is closed before
            // Download copies it.
            recall::RecallMemory seed;
            ASSERT_EQ(seed.Open(net + kRecallFileExt, true), 0);
            ASSERT_EQ(seed.Add("seed", "種"), 0);
        }
        manager = CsharedFileMgr::Initialize((root.Path() / "local").string());
        // Download fills in local and records the pair of paths, which is how a later run knows
        // that the local memory belongs to a share.
        ASSERT_EQ(manager->Download(2, net, local, 0), 0);
        CtraceApi::SetLogFolder(root.Path() / "log");
    }
    void TearDown() override
    {
        // The log folder and the file manager are shared by the whole process, so they are reset
        // here to keep one test's state out of the next. The folders themselves go later, with the
        // fixture's members.
        CtraceApi::SetLogFolder({});
        CsharedFileMgr::Terminate();
    }
    // Runs one range registration of two unlocked pairs; the trace from the first shared step on.
    bool run(std::vector<std::string>& trace, std::function<void(TrmMemory&)> prepare = {})
    {
        TrmHost host(trace);
        TrmMemory memory(trace, local);
        host.memory = &memory;
        // The hook runs when the memory exists but the command has not started, so a case can
        // still set the memory up to fail or change the share.
        if (prepare) prepare(memory);
        TrmDoc doc({{"one", "1", 0, 0}, {"two", "2", 0, 0}});
        CcmdTrm cmd(&doc);
        return cmd.RegisterRange({kTrmRangeAll, true, false, false, 0});
    }
    // Drops the entries for adding, progress, the modal state and the range. What remains is the
    // order of closing, reopening, locking, storing the document name and unlocking.
    std::vector<std::string> sharedSteps(const std::vector<std::string>& trace)
    {
        std::vector<std::string> out;
        for (const std::string& t : trace)
            if (t.rfind("add ", 0) != 0 && t.rfind("progress", 0) != 0 && t.rfind("modal", 0) != 0 &&
                t.rfind("range", 0) != 0)
                out.push_back(t);
        return out;
    }

    TestFolder root{"trm-shared"};
    std::string net, local;
    CsharedFileMgr* manager = nullptr;
};

TEST_F(CcmdTrmShared, NotSharedRegistersWithoutLockOrUpload)
{
    CsharedFileMgr::Terminate();
    // The new manager works from another folder and has no record of the local copy, so the same
    // file now counts as an ordinary memory.
    manager = CsharedFileMgr::Initialize((root.Path() / "other").string());
    std::vector<std::string> trace;
    ASSERT_TRUE(run(trace));
    EXPECT_EQ(sharedSteps(trace), (std::vector<std::string>{"close", "reopen", "doc /doc/a.tmd"}));
    // The network copy keeps its seed, while the local one grows from 1 to 3.
    EXPECT_EQ(unitsIn(net), 1u);
    EXPECT_EQ(unitsIn(local), 3u);
}

TEST_F(CcmdTrmShared, SharedUnchangedUploadsUnderTheLock)
{
    std::vector<std::string> trace;
    ASSERT_TRUE(run(trace));
    // The lock is taken before anything is registered and given back last. The second close and
    // reopen belong to the upload, which needs the memory's file released.
    EXPECT_EQ(sharedSteps(trace), (std::vector<std::string>{"close", "reopen", "lock", "doc /doc/a.tmd", "close",
                                                            "reopen", "unlock"}));
    // The seed and the two new pairs.
    EXPECT_EQ(unitsIn(net), 3u);
    EXPECT_FALSE(fs::exists(net + ".lck"));
    // The caller owns the element that is created here, so it goes straight into a unique_ptr.
    std::unique_ptr<CsharedFileElement> element(manager->CreateElmObjFromDownloadPath(2, local));
    // Without the new stamp the next run would take this upload for somebody else's change and
    // download first.
    EXPECT_FALSE(element->IsChangedModTimeWithDB()) << "the new time stamp is recorded";
}

TEST_F(CcmdTrmShared, SharedChangedDownloadsFirst)
{
    {
        // Another client's unit goes straight into the network file. The scope closes that file
        // before the run starts.
        recall::RecallMemory other;
        ASSERT_EQ(other.Open(net + kRecallFileExt, false), 0);
        ASSERT_EQ(other.Add("theirs", "彼ら"), 0);
    }
    std::vector<std::string> trace;
    ASSERT_TRUE(run(trace));
    // The extra close and reopen right after the lock are the download. It has to come under the
    // lock and before the first add, since an upload of the stale local copy would overwrite the
    // other client's unit.
    EXPECT_EQ(sharedSteps(trace), (std::vector<std::string>{"close", "reopen", "lock", "close", "reopen",
                                                            "doc /doc/a.tmd", "close", "reopen", "unlock"}));
    // The seed, one unit of theirs and two of ours make 4; an upload without the download would
    // leave 3.
    EXPECT_EQ(unitsIn(net), 4u) << "their unit and ours";
}

TEST_F(CcmdTrmShared, NetworkCopyMissingAsksAndForgets)
{
    fs::remove(net + kRecallFileExt);
    for (int answer : {CmsgResult::kYes, CmsgResult::kNo}) {
        SCOPED_TRACE(answer);
        // The first answer, yes, removes the record, so the second round needs a new one. AddInfo
        // writes it directly, as there is no network file left to download.
        if (!manager->IsRegisteredFromDownloadPath(2, local)) manager->AddInfo(2, net, local, "team");
        CmsgScopedRecorder shown;
        shown->QueueAnswer(answer);
        std::vector<std::string> trace;
        EXPECT_FALSE(run(trace));
        ASSERT_EQ(shown->Shown().size(), 1u);
        EXPECT_NE(shown->Shown()[0].text.find("以下の共有翻訳メモリが見つからないため処理が中断されました。"),
                  std::string::npos);
        EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](auto& t) { return t.rfind("add", 0) == 0; }), 0);
        DsharedFileInfo info;
        if (answer == CmsgResult::kYes) {
            EXPECT_FALSE(manager->GetInfoFromDownloadPath(2, local, info));
        } else {
            // After a no the record stays, but its network stamp is set back to 0.
            ASSERT_TRUE(manager->GetInfoFromDownloadPath(2, local, info));
            EXPECT_EQ(info.m_nNetStamp, 0);
        }
    }
    // Both rounds log to the same folder, so the one location appears once per run.
    EXPECT_EQ(logLocations(root.Path() / "log"), (std::vector<int>{363, 363}));
}

TEST_F(CcmdTrmShared, FailuresBeforeTheLoopRegisterNothing)
{
    // Each case breaks a different step before the first add. Only the case of the held lock gets
    // as far as trying the lock; the other two must stop earlier.
    struct Case {
        const char* what;
        std::function<void(CcmdTrmShared&, TrmMemory&)> prepare;
        int location;  // 0: nothing logged
        bool lockTried;
    } cases[] = {
        {"permission refused",
         [](CcmdTrmShared& t, TrmMemory&) {
             t.manager->CreateIniFile(2, t.net, {"someone@elsewhere"}, "team");
         },
         391, false},
        {"lock held by another client",
         [](CcmdTrmShared& t, TrmMemory&) { std::ofstream(t.net + ".lck") << "1 " << hostName() << "\n"; }, 0,
         true},
        {"reopen failed", [](CcmdTrmShared&, TrmMemory& m) { m.reopenFails = true; }, 328, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A log folder per case keeps the locations of earlier cases out of the comparison.
        TestFolder log("trm-log");
        CtraceApi::SetLogFolder(log.Path());
        CmsgScopedRecorder shown;
        std::vector<std::string> trace;
        const size_t before = unitsIn(net);
        EXPECT_FALSE(run(trace, [&](TrmMemory& m) { c.prepare(*this, m); }));
        EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](auto& t) { return t.rfind("add", 0) == 0; }), 0);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "lock failed"), c.lockTried ? 1 : 0);
        EXPECT_EQ(unitsIn(net), before);
        EXPECT_EQ(logLocations(log.Path()), c.location ? std::vector<int>{c.location} : std::vector<int>{});
        if (c.location == 391) {
            ASSERT_EQ(shown->Shown().size(), 1u);
            EXPECT_NE(shown->Shown()[0].text.find("権限がありません"), std::string::npos);
        }
        // A fresh share for the next case: a record that saw administrators stays refused.
        fs::remove(net + ".lck");
        fs::remove(net + CsharedFileMgr::GetIniExtByType(2));
        manager->RemoveInfoFromDownloadPath(2, local);
        ASSERT_EQ(manager->Download(2, net, local, 0), 0);
    }
}

TEST_F(CcmdTrmShared, FailedUploadRescuesTheLocalCopyAndKeepsTheCounts)
{
    std::vector<std::string> trace;
    TrmHost host(trace);
    TrmMemory memory(trace, local);
    host.memory = &memory;
    // The network folder goes away while the run registers.
    memory.onAdd = [&] {
        fs::remove_all(root.Path() / "net");
        // A plain file now stands where the folder was, so the upload can neither find the folder
        // nor create it again.
        std::ofstream(root.Path() / "net") << "not a folder";
    };
    TrmDoc doc({{"one", "1", 0, 0}});
    CcmdTrm cmd(&doc);
    // The registration counts as done even though the upload fails, because the local memory was
    // written.
    ASSERT_TRUE(cmd.RegisterRange({kTrmRangeAll, true, false, false, 0}));
    EXPECT_EQ(cmd.GetCollectInfo().nRegistered, 1);
    // The rescue copy is written beside the local memory and holds the seed and the new pair.
    EXPECT_EQ(unitsIn(local + "_rescue"), 2u);
    EXPECT_EQ(logLocations(root.Path() / "log"), std::vector<int>{596});
    // The lock is given back on the failure path too.
    EXPECT_EQ(trace.back(), "unlock");
}

TEST_F(CcmdTrmShared, CancelStillUploadsWhatWasRegistered)
{
    std::vector<std::string> trace;
    TrmHost host(trace);
    TrmMemory memory(trace, local);
    host.memory = &memory;
    host.cancelAfter = 1;
    TrmDoc doc({{"one", "1", 0, 0}, {"two", "2", 0, 0}, {"three", "3", 0, 0}});
    CcmdTrm cmd(&doc);
    ASSERT_TRUE(cmd.RegisterRange({kTrmRangeAll, true, false, false, 0}));
    EXPECT_EQ(cmd.GetCollectInfo().nRegistered, 1);
    EXPECT_EQ(cmd.GetCollectInfo().nCancelled, 2);
    // The seed and the one pair registered before the cancel: what was written must reach the
    // network even if the user stops.
    EXPECT_EQ(unitsIn(net), 2u);
}

// Two programs register into the same shared memory at the same time, each from its own download
// copy; a client whose lock is refused tries again. Every unit of both ends up in the network copy.
TEST_F(CcmdTrmShared, TwoProcessesLoseNoUnit)
{
    // The parent's manager is ended before the fork, so each child starts its own with a user
    // folder of its own.
    CsharedFileMgr::Terminate();
    constexpr int kPairs = 30;
    auto client = [&](const std::string& tag) -> int {
        CsharedFileMgr* own = CsharedFileMgr::Initialize((root.Path() / ("user-" + tag)).string());
        std::string copy;
        if (own->Download(2, net, copy, 0) != 0) return 2;
        std::vector<TrmSent> sents;
        // The tag makes the originals of the two clients distinct (a0 to a29, b0 to b29), so no
        // pair is skipped as already registered and the final count is exact.
        for (int i = 0; i < kPairs; ++i) sents.push_back({tag + std::to_string(i), "t", 0, 0});
        // One run per sentence makes each client take and release the lock 30 times, which lets
        // the two interleave.
        for (int i = 0; i < kPairs; ++i) {
            std::vector<std::string> trace;
            TrmHost host(trace);
            TrmMemory memory(trace, copy);
            host.memory = &memory;
            TrmDoc doc({sents[i]});
            CcmdTrm cmd(&doc);
            // The other holds the memory for as long as its upload takes, however loaded the machine.
            if (!WaitUntil([&] { return cmd.RegisterRange({kTrmRangeAll, true, false, false, 0}); }, std::chrono::seconds(120)))
                return 3;
        }
        return 0;
    };
    std::vector<pid_t> children;
    for (const char* tag : {"a", "b"}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child ends with _exit, so it does not run the fixture's teardown or destructors,
            // which would delete the folders the other processes still use. Its exit code tells a
            // failed download (2) from a timeout (3).
            CmsgScopedRecorder quiet;
            ::_exit(client(tag));
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child killed by a signal has no exit code, so this is checked before the code is read.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // The seed plus 30 units from each client, 61 in all. A lower number means that one upload
    // overwrote the other's.
    EXPECT_EQ(unitsIn(net), 1u + 2 * kPairs);
}
