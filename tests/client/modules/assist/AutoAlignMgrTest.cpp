// The automatic alignment: loading the library by absolute path only, what a run sends, how the
// pairs are rebuilt, cancelling, and the callbacks the library may call.

#include "modules/assist/AutoAlignMgr.h"
#include "modules/assist/AutoAlignRun.h"

#include "PairDocFixture.h"

#include "codepage/CodePage.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <map>
#include <thread>

namespace {

std::string Sjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

std::u16string U16(const std::string& utf8)
{
    std::u16string out;
    codepage::ToUTF16(codepage::kUTF8, utf8, out);
    return out;
}

// A Japanese sentence of n kanji and an English one about as long as its translation would be.
std::string Japanese(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += KAN;
    return out;
}
std::string English(int n) { return std::string(static_cast<size_t>(n) * 3, 'e'); }

// Lengths that tell the sentences apart; the first is too long to be a part of the second's pair.
const int kLengths[] = {100, 10, 7, 25, 60, 18, 33, 9, 50, 14};

struct Doc : CtestPairDoc {
    using CtestPairDoc::CtestPairDoc;
    std::vector<std::pair<std::string, std::string>> Pairs()
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (int32_t i = 1; i <= doc.GetSentCount(); ++i)
            out.emplace_back(doc.GetText(i, 0, 1), doc.GetText(i, 1, 1));
        return out;
    }
};

TEST(AutoAlignMgrLoad, OnlyTheNamedLibraryWithEveryExportMakesTheManagerReady)
{
    // A decoy of the same name in the current folder (a variant whose result is wrong) is never
    // taken: a bare name and the program's own folder both miss it.
    TestFolder decoyFolder{"pairsync-decoy"};
    std::filesystem::copy_file(PAIRSYNC_BAD_INDEXES, decoyFolder.Path() / "libpairsync.so");
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(decoyFolder.Path());
    struct Case {
        std::string path;
        bool ready;
    };
    const Case cases[] = {
        {PAIRSYNC_MODULE, true},
        {"libpairsync.so", false},
        {"./libpairsync.so", false},
        {AutoAlignMgr::DefaultLibraryPath(), false},  // the test's folder holds no library
        {PAIRSYNC_NO_ANCHOR, false},
        {"/nonexistent/libpairsync.so", false},
    };
    for (const auto& c : cases) {
        AutoAlignMgr mgr(c.path);
        EXPECT_EQ(mgr.IsReady(), c.ready) << c.path;
        if (!c.ready) {
            CtestPairDoc doc;
            doc.Add(Sjis("原文").c_str(), "text");
            EXPECT_FALSE(mgr.Align(doc.doc)) << c.path;
            EXPECT_EQ(mgr.GetStatus(), AutoAlignMgr::kFailed);
        }
    }
    std::filesystem::current_path(before);
}

TEST(AutoAlignMgrRun, SendsFillersForEmptyTextsAndAnchorsForFixedPairsEnglishFirst)
{
    for (const bool ej : {false, true}) {
        Doc d(ej);
        d.Add("one", "");
        d.Add("", "two");
        d.Add("three", "3");
        d.doc.SetAlignMark(3, 2, 1, 0);
        AutoAlignMgr mgr(PAIRSYNC_MODULE);
        ASSERT_TRUE(mgr.Prepare(d.doc));
        const std::vector<std::u16string> originals{u"one", U16(AutoAlignMgr::kFillerOrg), u"three"};
        const std::vector<std::u16string> translations{U16(AutoAlignMgr::kFillerTrn), u"two", u"3"};
        EXPECT_EQ(mgr.GetEnglish(), ej ? originals : translations);
        EXPECT_EQ(mgr.GetJapanese(), ej ? translations : originals);
        EXPECT_EQ(mgr.GetAnchors(), (std::vector<std::pair<int32_t, int32_t>>{{2, 2}}));
    }
}

// A Japanese-to-English document whose translations slipped up by one line: the first original
// lost its translation and the last line's translation is empty.
void FillSlipped(Doc& d)
{
    const int n = static_cast<int>(std::size(kLengths));
    for (int i = 0; i < n; ++i)
        d.Add(Japanese(kLengths[i]).c_str(), i + 1 < n ? English(kLengths[i + 1]).c_str() : "");
}

TEST(AutoAlignMgrRun, RealignsASlippedDocumentAndDropsPairsEmptyOnBothSides)
{
    Doc d;
    FillSlipped(d);
    AutoAlignMgr mgr(PAIRSYNC_MODULE);
    ASSERT_TRUE(mgr.IsReady());
    ASSERT_TRUE(mgr.Align(d.doc));
    ASSERT_EQ(mgr.GetStatus(), AutoAlignMgr::kSucceeded) << mgr.GetErrorText();
    EXPECT_EQ(mgr.GetProgressCurrent(), mgr.GetProgressTotal());
    int32_t bad = -1;
    const int n = static_cast<int>(std::size(kLengths));
    EXPECT_EQ(mgr.ApplyResult(d.doc, &bad), n);
    EXPECT_EQ(bad, 0);
    const auto pairs = d.Pairs();
    ASSERT_EQ(pairs.size(), static_cast<size_t>(n));
    EXPECT_EQ(pairs[0], std::make_pair(Japanese(kLengths[0]), std::string()));
    for (int i = 1; i < n; ++i) EXPECT_EQ(pairs[i], std::make_pair(Japanese(kLengths[i]), English(kLengths[i]))) << i;
    EXPECT_EQ(d.doc.GetUndoKind(), 0);
}

TEST(AutoAlignMgrRun, FixedPairsComeBackMarkedAndAreSentAsAnchorsNextTime)
{
    Doc d;
    FillSlipped(d);
    // The user fixed line 4 as it stands (its translation belongs to line 5).
    d.doc.SetAlignMark(4, 2, 1, 0);
    AutoAlignMgr mgr(PAIRSYNC_MODULE);
    ASSERT_TRUE(mgr.Align(d.doc));
    ASSERT_EQ(mgr.GetStatus(), AutoAlignMgr::kSucceeded);
    mgr.ApplyResult(d.doc);
    int32_t fixedLine = 0;
    for (int32_t i = 1; i <= d.doc.GetSentCount(); ++i) {
        if (d.doc.GetAlignMark(i, 1) == 2) {
            EXPECT_EQ(fixedLine, 0) << "one fixed pair only";
            fixedLine = i;
        }
    }
    ASSERT_GT(fixedLine, 0);
    EXPECT_EQ(d.Pairs()[fixedLine - 1], std::make_pair(Japanese(kLengths[3]), English(kLengths[4])));
    ASSERT_TRUE(mgr.Prepare(d.doc));
    EXPECT_EQ(mgr.GetAnchors(), (std::vector<std::pair<int32_t, int32_t>>{{fixedLine - 1, fixedLine - 1}}));
}

TEST(AutoAlignMgrRun, IndexesOutsideTheListsCountAsEmptySidesAndLoseNothing)
{
    Doc d;
    FillSlipped(d);
    AutoAlignMgr mgr(PAIRSYNC_BAD_INDEXES);
    ASSERT_TRUE(mgr.Align(d.doc));
    int32_t bad = 0;
    const int32_t made = mgr.ApplyResult(d.doc, &bad);
    EXPECT_EQ(bad, 3);  // one English index past the end, one negative, one Japanese past the end
    EXPECT_EQ(made, static_cast<int32_t>(std::size(kLengths)));
    std::vector<std::string> originals;
    for (const auto& p : d.Pairs()) originals.push_back(p.first);
    for (int length : kLengths)
        EXPECT_NE(std::find(originals.begin(), originals.end(), Japanese(length)), originals.end()) << length;
}

TEST(AutoAlignMgrRun, CancelStopsTheLibraryAndLeavesTheDocumentAlone)
{
    Doc d;
    FillSlipped(d);
    const auto before = d.Pairs();
    AutoAlignMgr mgr(PAIRSYNC_SLOW);
    ASSERT_TRUE(mgr.Prepare(d.doc));
    std::thread worker([&] { mgr.Align(); });
    while (mgr.GetProgressCurrent() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    mgr.Cancel();
    worker.join();
    EXPECT_EQ(mgr.GetStatus(), AutoAlignMgr::kFailed);
    EXPECT_EQ(mgr.GetErrorText(), "自動アラインの実行をキャンセルしました");
    EXPECT_EQ(mgr.GetEquivCount(), 0);
    EXPECT_EQ(d.Pairs(), before);
}

TEST(AutoAlignRunTest, ClosingWaitsForTheWorkerBeforeEndingWithCancel)
{
    Doc d;
    FillSlipped(d);
    AutoAlignMgr mgr(PAIRSYNC_SLOW);
    {
        AutoAlignRun run(mgr);
        run.Start(d.doc);
        EXPECT_EQ(run.Tick(), AutoAlignRun::kRunning);
        run.RequestClose();
        // The slow library keeps working a while after the stop: the run must not end meanwhile.
        AutoAlignRun::Outcome outcome = run.Tick();
        EXPECT_EQ(outcome, AutoAlignRun::kRunning);
        while ((outcome = run.Tick()) == AutoAlignRun::kRunning) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(outcome, AutoAlignRun::kCancel);
        EXPECT_TRUE(run.WorkerEnded());
    }
    // A run dropped while its worker works waits for it.
    {
        AutoAlignRun run(mgr);
        mgr.Reset();
        run.Start(d.doc);
    }
    EXPECT_EQ(mgr.GetStatus(), AutoAlignMgr::kFailed);
}

TEST(AutoAlignRunTest, ButtonEndsWithOkAfterSuccessAndAManagerNotReadyEndsAtOnce)
{
    Doc d;
    FillSlipped(d);
    AutoAlignMgr mgr(PAIRSYNC_MODULE);
    AutoAlignRun run(mgr);
    run.Start(d.doc);
    AutoAlignRun::Outcome outcome;
    while ((outcome = run.Tick()) == AutoAlignRun::kRunning) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(outcome, AutoAlignRun::kOk);
    EXPECT_EQ(run.OnButton(), AutoAlignRun::kOk);

    AutoAlignMgr missing("/nonexistent/libpairsync.so");
    AutoAlignRun failed(missing);
    failed.Start(d.doc);
    EXPECT_EQ(failed.Tick(), AutoAlignRun::kCancel);
}

TEST(AutoAlignMgrProgress, TextAndCallbackAnswers)
{
    AutoAlignMgr mgr("/nonexistent/libpairsync.so");
    // Before the first report both values are -1, which reads as 100 percent.
    EXPECT_EQ(mgr.ProgressText(), "進行状況(100％)");
    struct Case {
        int32_t current, total;
        const char* text;
    };
    const Case cases[] = {{0, 0, "進行状況(0％)"}, {1, 3, "進行状況(33％)"}, {2, 4, "進行状況(50％)"}, {7, 7, "進行状況(100％)"}};
    for (const auto& c : cases) {
        EXPECT_EQ(AutoAlignMgr::OnProgress(c.current, c.total, &mgr), 0);
        EXPECT_EQ(mgr.ProgressText(), c.text);
    }
    mgr.Cancel();
    EXPECT_EQ(AutoAlignMgr::OnProgress(1, 2, &mgr), kAlCancelled);
    EXPECT_EQ(mgr.GetStatus(), AutoAlignMgr::kFailed);
    // Once failed, every callback answers the stop at once.
    int32_t size = 64;
    char16_t buffer[32];
    EXPECT_EQ(AutoAlignMgr::OnMorph("ja", 0, u"x", "", &size, buffer, 0, &mgr), kAlCancelled);
    EXPECT_EQ(AutoAlignMgr::OnDictEntry("ja", 0, u"x", "", &size, buffer, 0, &mgr), kAlCancelled);
}

// An engine whose answers to requests 39 and 41 the test sets: one answer for all, or an answer
// per request and text.
class LexiconEngine : public CengineAccessBase {
public:
    int Request(int type, CengineAccessParam* param) override
    {
        requests.push_back(type);
        if (type == EengineRequest::kAnalyzeMorph) {
            texts.push_back(param->GetTranslateOriginalText());
            param->SetTranslateResult(answerFor ? answerFor(type, texts.back()) : answer, {}, {});
        } else {
            texts.push_back(param->GetDictionaryWord());
            param->SetDictionaryText(answerFor ? answerFor(type, texts.back()) : answer);
        }
        formats.push_back(param->GetFormatString());
        SetResultCode(0);
        return 1;
    }
    std::string answer;
    std::function<std::string(int request, const std::string& text)> answerFor;
    std::vector<int> requests;
    std::vector<std::string> texts, formats;
};

class LexiconLink : public IautoAlignEngine {
public:
    CengineAccessBase* Connect(int direction) override
    {
        directions.push_back(direction);
        return engine;
    }
    void DisConnect() override { ++disconnects; }
    CengineAccessBase* engine = nullptr;
    std::vector<int> directions;
    int disconnects = 0;
};

TEST(AutoAlignMgrCallbacks, MorphologyAndDictionaryReachTheEngineOfTheLanguage)
{
    LexiconEngine engine;
    LexiconLink link;
    link.engine = &engine;
    AutoAlignMgr mgr("/nonexistent/libpairsync.so", &link);
    engine.answer = Sjis("猫") + std::string("\0cat\0\0", 6);
    char16_t buffer[32];
    int32_t size = sizeof buffer;
    EXPECT_EQ(AutoAlignMgr::OnMorph("ja", 0, u"猫です", "%s", &size, buffer, 0, &mgr), 2);
    EXPECT_EQ(std::u16string(buffer, 8), std::u16string(u"猫\0cat\0\0", 7) + u'\0');
    EXPECT_EQ(size, 7 * 2);
    EXPECT_EQ(mgr.GetStatus(), AutoAlignMgr::kMorphEnd);
    size = sizeof buffer;
    EXPECT_EQ(AutoAlignMgr::OnDictEntry("en", 0, u"cat", "%h", &size, buffer, 0, &mgr), 2);
    EXPECT_EQ(mgr.GetStatus(), AutoAlignMgr::kDictEnd);
    EXPECT_EQ(engine.requests, (std::vector<int>{EengineRequest::kAnalyzeMorph, EengineRequest::kDictEntry}));
    EXPECT_EQ(engine.texts, (std::vector<std::string>{Sjis("猫です"), "cat"}));
    EXPECT_EQ(engine.formats, (std::vector<std::string>{"%s", "%h"}));
    EXPECT_EQ(link.directions, (std::vector<int>{1, 0}));
    EXPECT_EQ(link.disconnects, 2);

    // Without an engine: nothing written, size 0.
    link.engine = nullptr;
    size = sizeof buffer;
    EXPECT_EQ(AutoAlignMgr::OnMorph("ja", 0, u"x", "", &size, buffer, 0, &mgr), 0);
    EXPECT_EQ(size, 0);
}

TEST(AutoAlignMgrCallbacks, ListsAreWrittenAsWholeStringsWithinTheSizeOnly)
{
    const std::string list("ab\0cde\0f\0\0", 10);
    struct Case {
        int32_t room;  // in char16_t
        int32_t count, size;
        std::u16string written;
    };
    const Case cases[] = {
        {16, 3, 20, std::u16string(u"ab\0cde\0f\0\0\0\0\0\0\0\0", 16)},
        {8, 2, 16, std::u16string(u"ab\0cde\0\0", 8)},   // "f" and its NUL would need two more
        {4, 1, 8, std::u16string(u"ab\0\0", 4)},
        {3, 0, 2, std::u16string(u"\0\0\0", 3)},          // "ab" needs four with the closing NUL
        {0, 0, 0, u""},
    };
    for (const auto& c : cases) {
        std::vector<char16_t> buffer(static_cast<size_t>(c.room) + 4, u'#');
        int32_t size = c.room * 2;
        EXPECT_EQ(AutoAlignMgr::WriteList(list, &size, buffer.data()), c.count) << c.room;
        EXPECT_EQ(size, c.size) << c.room;
        EXPECT_EQ(std::u16string(buffer.data(), static_cast<size_t>(c.room)), c.written) << c.room;
        for (size_t k = static_cast<size_t>(c.room); k < buffer.size(); ++k) EXPECT_EQ(buffer[k], u'#') << "past the size";
    }
}

// A Japanese-to-English document whose sentences are all of one length on each side, with an
// untranslated original and an English sentence without original at different places: only the
// words can tell the pairs. The engine's morphology splits an original at its "、", its dictionary
// gives one equivalent per kanji (as the engine's format asks: a line per equivalent).
TEST(AutoAlignMgrCallbacks, TheEnginesWordsPairSentencesTheLengthsCannotTell)
{
    const std::vector<std::string> kanji = {"猫", "犬", "鳥", "魚", "木", "山", "川", "空", "海", "星", "月", "雨",
                                            "雪", "風", "花", "石", "車", "本", "家", "町", "道", "橋", "門", "窓"};
    const std::vector<std::string> english = {"cat",  "dog",  "bird", "fish",   "tree",  "mountain", "river", "sky",
                                              "sea",  "star", "moon", "rain",   "snow",  "wind",     "flower", "stone",
                                              "car",  "book", "house", "town",  "road",  "bridge",   "gate",  "window"};
    auto englishSentence = [&](int e) {
        std::string s;
        for (int k = 4 * e; k < 4 * e + 4; ++k) s += english[static_cast<size_t>(k)] + " ";
        return s + std::string(40 - s.size(), '.');
    };
    auto japaneseSentence = [&](int e) {
        std::string s;
        for (int k = 4 * e; k < 4 * e + 4; ++k) s += kanji[static_cast<size_t>(k)] + (k < 4 * e + 3 ? "、" : "。");
        return Sjis(s);
    };
    const std::vector<std::string> originals = {japaneseSentence(0), japaneseSentence(2), japaneseSentence(3),
                                                japaneseSentence(4), Sjis("甲、乙、丙、丁。"), japaneseSentence(5)};
    LexiconEngine engine;
    engine.answerFor = [&](int request, const std::string& text) {
        std::string answer;
        if (request == EengineRequest::kAnalyzeMorph) {
            for (const auto& word : kanji)
                if (text.find(Sjis(word)) != std::string::npos) answer += Sjis(word) + '\0';
        } else {
            for (size_t k = 0; k < kanji.size(); ++k)
                if (text == Sjis(kanji[k])) answer += english[k] + "\n";
        }
        return answer.empty() ? answer : answer + '\0';
    };
    LexiconLink link;
    for (const bool withEngine : {false, true}) {
        SCOPED_TRACE(withEngine ? "with the engine" : "without an engine");
        link.engine = withEngine ? &engine : nullptr;
        Doc d;
        for (int i = 0; i < 6; ++i) d.Add(originals[static_cast<size_t>(i)].c_str(), englishSentence(i).c_str());
        AutoAlignMgr mgr(PAIRSYNC_MODULE, &link);
        ASSERT_TRUE(mgr.Align(d.doc));
        ASSERT_EQ(mgr.GetStatus(), AutoAlignMgr::kSucceeded) << mgr.GetErrorText();
        mgr.ApplyResult(d.doc);
        std::vector<std::pair<std::string, std::string>> expected;
        if (withEngine) {
            expected = {{originals[0], englishSentence(0)}, {"", englishSentence(1)},       {originals[1], englishSentence(2)},
                        {originals[2], englishSentence(3)}, {originals[3], englishSentence(4)}, {originals[4], ""},
                        {originals[5], englishSentence(5)}};
        } else {
            // By lengths alone the document stays as it was.
            for (int i = 0; i < 6; ++i) expected.emplace_back(originals[static_cast<size_t>(i)], englishSentence(i));
        }
        EXPECT_EQ(d.Pairs(), expected);
    }
    EXPECT_EQ(std::count(link.directions.begin(), link.directions.end(), 1), static_cast<long>(link.directions.size()))
        << "the words of the Japanese side go to the Japanese-to-English engine";
}

}  // namespace
