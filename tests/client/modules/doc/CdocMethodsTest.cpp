// The document's methods for scripts: loading and saving by kind words, a pair from two files, and
// text files to and from the clipboard.

#include "DocTestSupport.h"

#include "modules/data/CdataFileType.h"
#include "modules/data/CdataNClip.h"
#include "modules/doc/CdocMethods.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// A sentence that differs from JA1 and JA2, so its place among them shows where LoadLine put it.
#define JA3 "三番目の文です。"
using namespace CdataFileType;

namespace {

// Stands in for the aligner: it keeps the two file names of its last run and succeeds exactly when
// errorText is empty, so a test picks the outcome by setting that text.
class CtestAligner : public IdocAutoAlign
{
public:
    bool Run(const std::string& originalFile, const std::string& translationFile, std::string& error) override
    {
        files = {originalFile, translationFile};
        error = errorText;
        return errorText.empty();
    }
    std::vector<std::string> files;
    std::string errorText;
};

// One dictionary command as the host received it. The defaulted comparison lets a whole list of
// calls be checked with a single EXPECT_EQ.
struct DdictCall
{
    unsigned id;
    std::string text;
    uint32_t flags;
    bool operator==(const DdictCall&) const = default;
};

// Records what the methods ask of the program and carries nothing out. A posted command therefore
// starts no translation, and a file command opens no dialog; the tests look at the recorded lists
// instead.
class CtestMethodsHost : public IdocMethodsHost
{
public:
    void RunFileCommand(unsigned id, int16_t filterIndex) override { commands.emplace_back(id, filterIndex); }
    bool HasConversionLibrary() override { return false; }
    void CloseWindow() override { ++closed; }
    void PostCommand(unsigned id) override { posted.push_back(id); }
    // Each round brings IsTranslating closer to false: with busyPumps at 3 it answers true at 0, 1
    // and 2 pumps and false at 3. A waiting loop that did not pump would never end here.
    void PumpMessages() override { ++pumps; }
    // The run ends after busyPumps rounds of events.
    bool IsTranslating() override { return pumps < busyPumps; }
    void RunDictCommand(unsigned id, const std::string& text, uint32_t flags) override
    {
        dict.push_back({id, text, flags});
    }
    bool ShowWindow() override { return hasWindow; }
    void SetTitle(const std::string& file) override { title = file; }
    IdocAutoAlign* GetAutoAligner() override { return aligner; }

    std::vector<std::pair<unsigned, int16_t>> commands;
    int closed = 0;
    std::vector<unsigned> posted;
    int pumps = 0;
    int busyPumps = 0;
    std::vector<DdictCall> dict;
    bool hasWindow = true;
    std::string title;
    // Null stands for a program that has no aligner; a test that sets it keeps the aligner alive
    // itself.
    IdocAutoAlign* aligner = nullptr;
};

class CdocMethodsTest : public ::testing::Test
{
protected:
    CtestDocEnv env;
    CtestDocWindow je{env.settings, 1};
    CdataNMemClipboard clipboard;
    CtestMethodsHost host;
    // Built from the members above it, so it has to stay below them: members are constructed in
    // the order of their declaration and destroyed in reverse.
    CdocMethods methods{je.core, &je.edit, &je.pair.doc, clipboard, env.settings, host, 1};
};

TEST(CdocMethodsKinds, KindWordsChooseTypesAndFilterIndexesWithoutCase)
{
    const struct {
        const char* word;
        int32_t type;
        // Expected OpenFilterIndex answers for the flags (false, false), (true, false) and (true,
        // true), then the SaveFilterIndex answer. The flags shift positions: "tmx" is 6, 13 and 7
        // in turn, and "pdf" is 0, 11 and 6. A 0 means the word has no entry of its own there, as
        // for "xml", which can be chosen for saving (8) but not for loading.
        int16_t plain, converting, dravon, save;
    } rows[] = {
        {"TEXT", 2, 2, 2, 2, 0}, {"out", 1, 3, 3, 3, 2}, {"Csv", 13, 4, 4, 4, 3}, {"html", 3, 5, 5, 5, 6},
        {"doc", 10, 0, 10, 0, 0}, {"pdf", 11, 0, 11, 6, 0}, {"rtf", 12, 0, 12, 0, 0}, {"tmx", 0, 6, 13, 7, 0},
        {"xml", 0, 0, 0, 0, 8},   {"trf", 0, 0, 0, 0, 1},  {"DOCX", 0, 0, 0, 0, 9}, {"tra", 0, 0, 0, 0, 4},
        {"org", 0, 0, 0, 0, 5},   {"", 0, 0, 0, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.word);
        EXPECT_EQ(CdocMethods::LoadKindType(r.word), r.type);
        EXPECT_EQ(CdocMethods::OpenFilterIndex(r.word, false, false), r.plain);
        EXPECT_EQ(CdocMethods::OpenFilterIndex(r.word, true, false), r.converting);
        EXPECT_EQ(CdocMethods::OpenFilterIndex(r.word, true, true), r.dravon);
        EXPECT_EQ(CdocMethods::SaveFilterIndex(r.word), r.save);
    }
}

TEST_F(CdocMethodsTest, LoadAndSaveByKindWordsAndEmptyNamesOpenTheDialogs)
{
    WriteAll(env.File("a.txt"), Utf8To(932, JA1 JA2 "\r\n"));
    ASSERT_EQ(methods.Load(env.File("a.txt").string(), "TEXT", 0), 1);
    // The file is a single line; its two sentences are split on loading.
    EXPECT_EQ(methods.GetSentCount(), 2);
    // A word outside the list leaves the type to detection by the file's name: a pair text here.
    WriteAll(env.File("p.out"), Utf8To(932, PAIRS));
    WriteAll(env.File("p.txt"), Utf8To(932, PAIRS));
    ASSERT_EQ(methods.Load(env.File("p.txt").string(), "xml", 2), 1);
    EXPECT_EQ(je.Sentences(), (std::vector<std::string>{JA1 "|" EN1, JA2 "|" EN2})) << "emptied first, pairs read";

    ASSERT_EQ(methods.Save(env.File("tra.txt").string(), "tra"), 1);
    const std::string translation = ReadAll(env.File("tra.txt"));
    EXPECT_NE(translation.find(EN1 " " EN2), std::string::npos) << "the translation side as running text: " << translation;
    // The original must be missing from the file as well, since finding the translation alone
    // would also be true of a file holding both sides.
    EXPECT_EQ(translation.find(Utf8To(932, JA1)), std::string::npos);
    EXPECT_EQ(methods.Save(env.File("none.txt").string(), "bogus"), 0) << "no type to write";

    // With an empty name the 1 only tells that the command went to the host. Its filter index
    // comes from the kind word: "pdf" gives 0 because HasConversionLibrary answers false in this
    // host, and "csv" gives 3 from the save list.
    EXPECT_EQ(methods.Load("", "pdf", 0), 1);
    EXPECT_EQ(methods.Save("", "csv"), 1);
    EXPECT_EQ(host.commands, (std::vector<std::pair<unsigned, int16_t>>{{57601, 0}, {57604, 3}}));
}

TEST_F(CdocMethodsTest, APairComesFromTwoTextFiles)
{
    WriteAll(env.File("ja.txt"), Utf8To(932, JA1 JA2 "\r\n"));
    WriteAll(env.File("en.txt"), Utf8To(932, EN1 " " EN2 "\r\n"));
    // Starts from an unmodified window, so the check after the load shows that LoadPair marks the
    // document itself.
    je.frame.modified = false;
    ASSERT_EQ(methods.LoadPair(env.File("ja.txt").string(), env.File("en.txt").string()), 1);
    EXPECT_EQ(je.Sentences(), (std::vector<std::string>{JA1 "|" EN1, JA2 "|" EN2}));
    EXPECT_TRUE(je.edit.IsModified());
    // The old pair is not kept when the second file cannot be read: the document is emptied and
    // the answer is 0.
    EXPECT_EQ(methods.LoadPair(env.File("ja.txt").string(), env.File("missing.txt").string()), 0);
    EXPECT_EQ(methods.GetSentCount(), 0) << "a failed import empties the document";
}

TEST_F(CdocMethodsTest, TextFilesGoToAndComeFromTheClipboard)
{
    EXPECT_EQ(methods.IsEmptyClip(), 1);
    // The first line ends in a bare line feed and the second in carriage return and line feed;
    // both must reach the clipboard with the two-character end.
    WriteAll(env.File("in.txt"), Utf8To(932, JA1 "\n" JA2 "\r\n"));
    ASSERT_EQ(methods.CopyFileToClip(env.File("in.txt").string()), 1);
    EXPECT_EQ(clipboard.m_text, Utf8To(932, JA1 "\r\n" JA2 "\r\n"));
    EXPECT_EQ(methods.IsEmptyClip(), 0);

    // Every line end the clipboard may hold ends a line; a long line stays whole.
    const std::string longLine(150000, 'x');
    // Four lines: one ended by a carriage return, one by both characters, one by a line feed, and
    // the long one by nothing. In the file each has a plain line feed, the last one included.
    clipboard.PutForeignText(Utf8To(932, JA1 "\r" JA2 "\r\n" JA1 "\n") + longLine);
    ASSERT_EQ(methods.CopyClipToFile(env.File("out.txt").string()), 1);
    EXPECT_EQ(ReadAll(env.File("out.txt")), Utf8To(932, JA1 "\n" JA2 "\n" JA1 "\n") + longLine + "\n");

    // English text in a Japanese-to-English window: asked first.
    clipboard.PutForeignText(EN1 "\r\n" EN2);
    // The answer has to be queued before the call, because the question is asked inside it. No
    // gives 0, and Yes, queued below for the same text, gives 1.
    env.recorder->QueueAnswer(CmsgResult::kNo);
    EXPECT_EQ(methods.CopyClipToFile(env.File("en.txt").string()), 0);
    EXPECT_EQ(env.recorder->Shown().back().text, "クリップボードの内容と翻訳種別が異なっていますが、処理を続行しますか？");
    env.recorder->QueueAnswer(CmsgResult::kYes);
    EXPECT_EQ(methods.CopyClipToFile(env.File("en.txt").string()), 1);

    clipboard.PutForeignText("");
    EXPECT_EQ(methods.IsEmptyClip(), 1);
    EXPECT_EQ(methods.CopyClipToFile(env.File("empty.txt").string()), 0);
    clipboard.PutForeignText("text");
    // The clipboard does hold "text" at this point, so an IsEmptyClip answer of 1 can also mean
    // that it could not be opened.
    clipboard.m_failOpen = true;
    EXPECT_EQ(methods.IsEmptyClip(), 1) << "another program holds the clipboard";
    EXPECT_EQ(methods.CopyFileToClip(env.File("in.txt").string()), 0);
}

TEST_F(CdocMethodsTest, CloseAndTranslateGoThroughTheWindowAndTranslateWaitsForTheRun)
{
    methods.Close();
    EXPECT_EQ(host.closed, 1);

    // A run that is over at once still expects one pump, and a run lasting three rounds expects
    // three. The counters are reset on each pass because the host is shared.
    for (int busy : {0, 3}) {
        host.pumps = 0;
        host.posted.clear();
        host.busyPumps = busy;
        EXPECT_EQ(methods.Translate(), 1);
        EXPECT_EQ(host.posted, (std::vector<unsigned>{36057}));
        EXPECT_EQ(host.pumps, std::max(busy, 1)) << "events are handled once at least, then while the run lasts";
    }
}

TEST_F(CdocMethodsTest, LinesComeFromAFileAtTheStartOrAfterTheCaret)
{
    WriteAll(env.File("lines.txt"), Utf8To(932, JA1 "\n" JA2 "\n"));
    WriteAll(env.File("one.txt"), Utf8To(932, JA3 "\n"));
    // Set to a real type first, so that the 0 read after the load shows that LoadLine resets it.
    env.settings.SetCurrentFileType(kText);
    je.frame.modified = false;
    ASSERT_EQ(methods.LoadLine(env.File("lines.txt").string(), 0), 1);
    EXPECT_EQ(je.Sentences(), (std::vector<std::string>{JA1 "|", JA2 "|"}));
    EXPECT_EQ(env.settings.GetCurrentFileType(), 0);
    EXPECT_TRUE(je.edit.IsModified());

    // The importer puts the lines in before the sentence at the position: the caret's less one.
    je.edit.SetCaretSentence(3);
    ASSERT_EQ(methods.LoadLine(env.File("one.txt").string(), 1), 1);
    EXPECT_EQ(je.Sentences(), (std::vector<std::string>{JA1 "|", JA3 "|", JA2 "|"}));
    // Caret 1 less one would be 0, below the first sentence, so the line goes in at the very start
    // instead.
    je.edit.SetCaretSentence(1);
    ASSERT_EQ(methods.LoadLine(env.File("one.txt").string(), 1), 1);
    EXPECT_EQ(je.Sentences(), (std::vector<std::string>{JA3 "|", JA1 "|", JA3 "|", JA2 "|"})) << "not before the start";

    ASSERT_EQ(methods.LoadLine(env.File("one.txt").string(), 2), 1);
    EXPECT_EQ(je.Sentences(), (std::vector<std::string>{JA3 "|"})) << "emptied first";

    EXPECT_EQ(methods.LoadLine(env.File("missing.txt").string(), 0), 0);
    EXPECT_EQ(methods.GetSentCount(), 0) << "a failed import empties the document";
}

TEST_F(CdocMethodsTest, AutoAlignLoadsThePairThenAnswersAsTheAlignerDoes)
{
    WriteAll(env.File("ja.txt"), Utf8To(932, JA1 JA2 "\r\n"));
    WriteAll(env.File("en.txt"), Utf8To(932, EN1 " " EN2 "\r\n"));
    const std::string ja = env.File("ja.txt").string(), en = env.File("en.txt").string();

    // Loading and aligning are separate steps. A 0 here means that no alignment took place, while
    // the two sentences loaded before it remain in the document.
    EXPECT_EQ(methods.LoadAutoAlign(ja, en), 0) << "no aligner in the program yet";
    EXPECT_EQ(methods.GetSentCount(), 2) << "the pair stays loaded";
    EXPECT_EQ(env.recorder->Shown().back().text, "自動アラインを実行できません。");

    CtestAligner aligner;
    host.aligner = &aligner;
    // When the aligner fails, its own text is what the user is shown, in place of the general
    // message above.
    aligner.errorText = "対応が見つかりません";
    EXPECT_EQ(methods.LoadAutoAlign(ja, en), 0);
    EXPECT_EQ(env.recorder->Shown().back().text, "対応が見つかりません");
    EXPECT_EQ(aligner.files, (std::vector<std::string>{ja, en}));

    aligner.errorText.clear();
    EXPECT_EQ(methods.LoadAutoAlign(ja, en), 1);
    EXPECT_EQ(env.recorder->Shown().back().text, "自動アラインの実行が完了しました。");
    EXPECT_EQ(env.recorder->Shown().back().type, 0x201u);

    // Emptied because the aligner still holds the names of the run before; only then does an empty
    // list prove that Run was not called.
    aligner.files.clear();
    EXPECT_EQ(methods.LoadAutoAlign(ja, env.File("missing.txt").string()), 0);
    EXPECT_TRUE(aligner.files.empty()) << "a failed load runs no alignment";
}

TEST_F(CdocMethodsTest, WebSearchServicesTrimTheirTextAndTranslateTheClipboard)
{
    // Blanks and line ends are cut from both sides, leaving "word". The text of the next call is
    // nothing but white space, so it makes no command at all: three calls leave two entries in the
    // list.
    methods.RegisterWordToDict("  word \r\n");
    methods.RegisterWordToDict(" \t ");
    methods.LookUpWordInDict(" look up ");
    EXPECT_EQ(host.dict, (std::vector<DdictCall>{{36035, "word", 0}, {36034, "look up", 0x10000}}));

    clipboard.PutForeignText(Utf8To(932, JA1 JA2 "\r\n"));
    // The clipboard holds good text in both refused calls, so the refusals come from the missing
    // window and from the empty file name. Neither may post a command.
    host.hasWindow = false;
    EXPECT_FALSE(methods.TranslateClipboardText(env.File("clip.txt").string()));
    host.hasWindow = true;
    EXPECT_FALSE(methods.TranslateClipboardText(""));
    EXPECT_TRUE(host.posted.empty());

    // On success the clipboard's text is in the window as two sentences, the file name is the
    // title and the same command that Translate uses is posted. The translation sides stay empty
    // because the host only records that command.
    ASSERT_TRUE(methods.TranslateClipboardText(env.File("clip.txt").string()));
    EXPECT_EQ(je.Sentences(), (std::vector<std::string>{JA1 "|", JA2 "|"}));
    EXPECT_EQ(host.title, env.File("clip.txt").string());
    EXPECT_EQ(host.posted, (std::vector<unsigned>{36057}));
    EXPECT_TRUE(je.edit.IsModified());
}

}  // namespace
