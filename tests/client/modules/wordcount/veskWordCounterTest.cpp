/*
 * Checks a single counter from the file to its result, then the rule for words and the removal of
 * tags by phrase ranges. Most tests of whole files go through Count, which subscribes to the
 * events, starts the counter, waits for it and gathers what it published. The handlers may run in
 * the counting thread, so their notes are read after the wait. The host records opened directions
 * and closed windows, and can refuse a window to make the start fail.
 */
#include "WordCountTestSupport.h"

#include "modules/wordcount/veskPhraseRanges.h"
#include "modules/wordcount/veskText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace vesk;

namespace {

// One count, with everything it published.
struct Dcounted {
    // Starts at -1 because 0 is a real result; a value never filled in stays visible.
    int wordCount = -1;
    std::wstring message;
    std::vector<int> published;  // the WordCount values, in order
    int begins = 0;
    int completes = 0;
    bool succeeded = false;
    double lastPercent = -1;
};

Dcounted Count(CtestWordCountHost& host, const std::wstring& path, int codePage = 932, int translationType = 0)
{
    Dcounted out;
    auto counter = WordCounter::Create(host);
    counter->SetFileName(path);
    counter->SetCodePage(codePage);
    counter->SetTranslationType(translationType);
    // The handler uses a plain pointer: a counter that held a shared pointer to itself in its own
    // handler would never be freed.
    WordCounter* raw = counter.get();
    counter->SubscribePropertyChanged([&out, raw](void*, PropertyChangedEventArgs* a) {
        // The event carries the name of the property, so the value is read from the counter while
        // the event is handled.
        if (a->PropertyName == L"WordCount")
            out.published.push_back(raw->GetWordCount());
    });
    counter->Begin.Subscribe([&out](void*, WordCounterBeginEventArgs*) { ++out.begins; });
    counter->Progress.Subscribe([&out](void*, WordCounterProgressEventArgs* a) { out.lastPercent = *a->Percent; });
    counter->Complete.Subscribe([&out](void*, WordCounterCompleteEventArgs* a) {
        ++out.completes;
        // Succeeded may be unset, which counts as a failure here.
        out.succeeded = a->Succeeded.value_or(false);
    });
    // Started after all subscriptions, so that neither the begin nor the first published count is
    // missed.
    counter->StartAsync();
    EXPECT_TRUE(counter->WaitIdle(20000));
    out.wordCount = counter->GetWordCount();
    out.message = counter->GetResultMessage();
    // The counter leaves its window open at the end of the count; closing it is the caller's part,
    // and the tests check it through host.closed.
    counter->CloseDocument();
    return out;
}

std::wstring Wide(const std::filesystem::path& path) { return FromUtf8(path.string()); }

// rfind from position 0 can match at the very start and nowhere else, so the rest of the text is
// not searched.
bool StartsWith(const std::wstring& text, const std::wstring& head) { return text.rfind(head, 0) == 0; }

}  // namespace

TEST(veskWordCounter, NewCounterDefaultsAndEverySetterAnnounces)
{
    CtestWordCountHost host;
    auto counter = WordCounter::Create(host);
    EXPECT_EQ(counter->GetCodePage(), 932);
    EXPECT_EQ(counter->GetTranslationType(), 0);
    EXPECT_EQ(counter->GetWordCount(), 0);
    EXPECT_EQ(counter->GetResultMessage(), L"");
    std::vector<std::wstring> names;
    counter->SubscribePropertyChanged([&names](void*, PropertyChangedEventArgs* a) { names.push_back(a->PropertyName); });
    // Each value set here equals the default, so the five names show that a setter announces even
    // when nothing changes.
    counter->SetFileName(L"");
    counter->SetCodePage(932);
    counter->SetTranslationType(0);
    counter->SetWordCount(0);
    counter->SetResultMessage(L"");
    EXPECT_EQ(names, (std::vector<std::wstring>{L"FileName", L"CodePage", L"TranslationType", L"WordCount",
                                                L"ResultMessage"}));
    counter->CloseDocument();  // never started: nothing happens
    EXPECT_EQ(host.closed, 0);
}

TEST(veskWordCounter, CountsTheEnglishOfFilesOfEveryKind)
{
    struct Dcase {
        const char* name;
        const char* file;
        std::string bytes;
        int codePage;
        int translationType;
        int words;
        std::wstring message;  // the start of ResultMessage
    };
    const std::string english = "The quick brown fox\njumps over the lazy dog.\n";
    // Words are counted on the English side, but Japanese there counts too when a space or line
    // end sets it apart: the Shift-JIS text gives 1 + 3 = 4. In the csv the first column is the
    // original, so "Alpha beta" and "Gamma" give 3 and the second column adds nothing. The byte
    // strings with a zero inside are given a length, since they would otherwise end at the zero.
    const Dcase cases[] = {
        {"UTF-8 text", "a.txt", english, 65001, 0, 9, L""},
        {"Shift-JIS text with Japanese", "b.txt", Encode(codepage::kShiftJIS, "日本語の文です。\nOne two three.\n"), 932, 0,
         4, L""},
        {"UTF-16 text", "c.txt", std::string("\xFF\xFE", 2) + Encode(1200, english), 1200, 0, 9, L""},
        {"EUC-JP text", "d.txt", Encode(51932, "英語 two words\n"), 51932, 0, 3, L""},
        {"pair text, English original", "e.out", "--/1\nHello big world\n--/2\nこんにちは\n", 65001, 0, 3, L""},
        {"csv pairs", "f.csv", "\"Alpha beta\",\"x\"\n\"Gamma\",\"y\"\n", 932, 0, 3, L""},
        // The text importer reads a tab as a space; inside a sentence a tab joins (see below).
        {"tab and double spaces in a text file", "g.txt", "one  two\tthree\n", 932, 0, 3, L""},
        {"empty file", "h.txt", "", 932, 0, 0, L"ファイル内容が空であるか、ワードが含まれていません。"},
        {"spaces only", "i.txt", "     \n   \n", 932, 0, 0, L"ファイル内容が空であるか、ワードが含まれていません。"},
        {"unknown extension", "j.qqq", std::string("\x01\x02\x03\x00\xFF", 5), 932, 0, 0, L"未対応のファイル形式です。"},
        {"office package without its importer", "k.docx", std::string("PK\x03\x04", 4) + std::string(40, '\0'), 932,
         0, 0, L"ファイル読み込みに失敗しました。"},
    };
    for (const auto& c : cases) {
        // A new host for each case, so that closed windows and work files are counted from zero.
        CtestWordCountHost host;
        WriteBytes(host.File(c.file), c.bytes);
        const Dcounted got = Count(host, Wide(host.File(c.file)), c.codePage, c.translationType);
        EXPECT_EQ(got.wordCount, c.words) << c.name;
        // Only the start is compared; where words are expected, the expected text is empty and any
        // message fits.
        EXPECT_TRUE(StartsWith(got.message, c.message)) << c.name << ": " << ToUtf8(got.message);
        EXPECT_EQ(got.begins, 1) << c.name;
        EXPECT_EQ(got.completes, 1) << c.name;
        // Completing is not succeeding: a file without words or of an unknown type still raises
        // Complete once, with Succeeded not true.
        EXPECT_EQ(got.succeeded, c.words > 0) << c.name;
        EXPECT_TRUE(host.WorkFiles().empty()) << c.name << ": a work file was left";
        EXPECT_EQ(host.closed, 1) << c.name;
    }
}

TEST(veskWordCounter, FilesThatCannotBeReadEndWithTheirReason)
{
    CtestWordCountHost host;
    const auto missing = host.File("missing.txt");
    Dcounted got = Count(host, Wide(missing));
    // The message is built from the failure, the reason and the path; the part from the bracket on
    // is left out of the comparison.
    EXPECT_TRUE(StartsWith(got.message, L"ワードカウントに失敗しました。ファイルが存在しません。" + Wide(missing) + L" ["))
        << ToUtf8(got.message);
    EXPECT_EQ(got.completes, 1);

    // A folder with a text file's name exists, so it ends with the message for a failed opening
    // and not with the one for a missing file.
    std::filesystem::create_directories(host.File("folder.txt"));
    got = Count(host, Wide(host.File("folder.txt")));
    EXPECT_TRUE(StartsWith(got.message, L"ファイルオープンに失敗しました。")) << ToUtf8(got.message);

    got = Count(host, L"");
    EXPECT_TRUE(StartsWith(got.message, L"ワードカウントに失敗しました。ファイル名が空です。")) << ToUtf8(got.message);
}

TEST(veskWordCounter, OnlyTheSpaceSeparatesWordsAndBareLineBreaksAreNone)
{
    struct Dcase {
        std::string text;
        int words;
    };
    // Tabs and full-width spaces do not separate: "one  two\tthree" is "one" and "two\tthree", so
    // 2, and the double space adds no empty word. In "\r \n \r\n" the pieces are nothing but line
    // breaks and give 0, while a line break attached to a word, as in "\r\nword", leaves that word
    // counted once.
    const Dcase cases[] = {
        {"one  two\tthree", 2},
        {"\r\n", 0},
        {"\r \n \r\n", 0},
        {"\r\nword", 1},
        {"   lead and trail   ", 3},
        {"zen" ZSPACE "kaku space", 2},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WordCounter::CountWordsOfText(c.text), c.words) << c.text;
}

TEST(veskWordCounter, PublishesTheCountEveryTenWords)
{
    CtestWordCountHost host;
    std::string text;
    // Every fifth word ends its line, so the 23 words stand on four lines of five and one of
    // three; the steps of ten run across the lines.
    for (int i = 0; i < 23; ++i)
        text += "w" + std::to_string(i) + (i % 5 == 4 ? "\n" : " ");
    WriteBytes(host.File("w.txt"), text);
    const Dcounted got = Count(host, Wide(host.File("w.txt")));
    // The 0 is published at the start, 10 and 20 on the way, and the total at the end although it
    // is not a multiple of ten.
    EXPECT_EQ(got.published, (std::vector<int>{0, 10, 20, 23}));
    EXPECT_EQ(got.lastPercent, 100.0);
}

TEST(veskWordCounter, OpensAnEjWindowForTheOriginalSideAndJeForTheTranslation)
{
    CtestWordCountHost host;
    WriteBytes(host.File("a.txt"), "one\n");
    Count(host, Wide(host.File("a.txt")), 932, 1);
    Count(host, Wide(host.File("a.txt")), 932, 0);
    // 7 is no valid side; it opens the same direction as the original side, 0.
    Count(host, Wide(host.File("a.txt")), 932, 7);
    EXPECT_EQ(host.directions, (std::vector<int>{1, 0, 0}));
}

TEST(veskWordCounter, WithoutAWindowStartAsyncThrowsAndNoCountRuns)
{
    CtestWordCountHost host;
    host.noPairDoc = true;
    auto counter = WordCounter::Create(host);
    int completes = 0;
    counter->Complete.Subscribe([&completes](void*, WordCounterCompleteEventArgs*) { ++completes; });
    try {
        // The error leaves through the call itself and Complete is not raised, so a caller that
        // waits for Complete alone would never learn of it.
        counter->StartAsync();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetMessage(), L"アクセス違反が発生しました。");
        EXPECT_EQ(e.GetType(), ExceptionType::Warning);
    }
    EXPECT_EQ(completes, 0);
}

TEST(veskWordCounter, CancelEndsTheCountWithNoWords)
{
    CtestWordCountHost host;
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "line number " + std::to_string(i) + "\n";
    WriteBytes(host.File("long.txt"), text);
    auto counter = WordCounter::Create(host);
    counter->SetFileName(Wide(host.File("long.txt")));
    WordCounter* raw = counter.get();
    // Cancel once the count has published its first words.
    counter->SubscribePropertyChanged([raw](void*, PropertyChangedEventArgs* a) {
        // The text has 50 lines of three words, 150 in all, so a cancel at 10 comes well before
        // the end. The count then goes back to 0, which does not trigger the cancel again.
        if (a->PropertyName == L"WordCount" && raw->GetWordCount() >= 10)
            raw->Cancel();
    });
    boost::optional<Exception> error;
    counter->Complete.Subscribe([&error](void*, WordCounterCompleteEventArgs* a) { error = a->Error; });
    counter->StartAsync();
    ASSERT_TRUE(counter->WaitIdle(20000));
    EXPECT_EQ(counter->GetWordCount(), 0);
    EXPECT_TRUE(StartsWith(counter->GetResultMessage(), L"ワードカウントを中断しました。 [")) << ToUtf8(counter->GetResultMessage());
    ASSERT_TRUE(error);
    // A cancel travels as an exception of type Information, which sets it apart from the Warning
    // of a missing window.
    EXPECT_EQ(error->GetType(), ExceptionType::Information);
    counter->CloseDocument();
}

TEST(veskPhraseRanges, StripsTagsInTwoPassesAndSkipsWhatDoesNotFit)
{
    struct Dcase {
        const char* name;
        std::string text;
        // The number of records comes first, then five values for each. In "<b>bold</b> x" the
        // record 0, 0, 10, 2, 7 has P=0, Q=10, X=2 and Y=7: the first pass removes 0 to 2, the
        // second 7 to 10, both ends included, which leaves "bold x". Positions refer to the text
        // before any removal; in the nested case the inner record still says 3 to 5 although the
        // outer tag in front of it goes too.
        std::vector<int16_t> ranges;
        std::string stripped;
    };
    // Record values: [unused, P, Q, X, Y]; the first pass deletes P..X, the second Y..Q.
    const Dcase cases[] = {
        {"no records", "<b>bold</b>", {0}, "<b>bold</b>"},
        {"one element", "<b>bold</b> x", {1, 0, 0, 10, 2, 7}, "bold x"},
        {"nested elements", "<a><b>xy</b></a>", {2, 0, 0, 15, 2, 12, 0, 3, 11, 5, 8}, "xy"},
        {"negative count", "text", {-3}, "text"},
        {"spans past the end are clamped", "<b>bold", {1, 0, 0, 500, 2, 400}, "bold"},
        {"spans before the start are skipped", "x</b>", {1, 0, -30, 4, -20, 1}, "x"},
        {"hostile values near the 16-bit limits", "abc", {1, 0, 32767, -32768, 32767, -32768}, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripPhraseRanges(c.text, c.ranges.data()), c.stripped) << c.name;
    // Without a range table the text comes back unchanged, as with a count of zero or below.
    EXPECT_EQ(StripPhraseRanges("keep", nullptr), "keep");
}
