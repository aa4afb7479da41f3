/*
 * Checks how a document core opens, saves, inserts, backs up, titles and closes documents, using
 * real files in a scratch folder. The file type is not passed as an argument but travels through
 * the shared settings, so it must be set just before each call that reads it; opening resets it to
 * 0. Messages land in a recorder that also plays the user, so an answer has to be queued before
 * the call that asks. Results are read back as "original|translation" strings, often through a
 * second window on the same settings.
 */
#include "DocTestSupport.h"
#include "Unprivileged.h"

#include "modules/data/CdataFileType.h"
#include "modules/data/CdataNClip.h"
#include "modules/data/CdataNDefs.h"
#include "modules/doc/CdocReplaceFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace CdataFileType;

namespace {

class CdocCoreTest : public ::testing::Test
{
protected:
    CtestDocEnv env;
    // Built on env.settings, so it must stay declared after env. Direction 1 gives .jdh document
    // names, direction 0 gives .edh.
    CtestDocWindow je{env.settings, 1};

    // Type 0 leaves the choice to the core, which then goes by the extension. The type is set
    // again on each call because an earlier open has reset it.
    bool Open(const fs::path& path, int32_t type = 0)
    {
        env.settings.SetCurrentFileType(type);
        return je.core.OpenDocument(path.string());
    }
    bool Save(const fs::path& path, int32_t type)
    {
        env.settings.SetCurrentFileType(type);
        return je.core.SaveDocument(path.string());
    }
};

TEST_F(CdocCoreTest, EachOpenTypeReadsThroughItsImporterAndClearsTheCurrentType)
{
    // The two sentences stand on one line with nothing between them, so the reader itself has to
    // split them to give two entries.
    WriteAll(env.File("a.txt"), Utf8To(932, JA1 JA2 "\r\n"));
    WriteAll(env.File("p.txt"), Utf8To(932, PAIRS));
    WriteAll(env.File("c.csv"), Utf8To(932, "\"" JA1 "\",\"" EN1 "\"\r\n\"" JA2 "\",\"" EN2 "\"\r\n"));
    struct Row
    {
        const char* file;
        int32_t type;
        std::vector<std::string> sentences;
    } rows[] = {
        {"a.txt", kText, {JA1 "|", JA2 "|"}},
        {"p.txt", kPairText, {JA1 "|" EN1, JA2 "|" EN2}},
        {"c.csv", kCsv, {JA1 "|" EN1, JA2 "|" EN2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        ASSERT_TRUE(Open(env.File(row.file), row.type));
        EXPECT_EQ(je.Sentences(), row.sentences);
        // The type is remembered in the document while the shared setting goes back to 0, so one
        // open cannot influence the next.
        EXPECT_EQ(je.core.m_nOriginalFileType, row.type);
        EXPECT_EQ(env.settings.GetCurrentFileType(), 0);
        EXPECT_GT(je.frame.refreshes, 0) << "the views show the new content";
    }
}

TEST_F(CdocCoreTest, APairDocumentSavedByTheWriterReopensWithTheSameSentences)
{
    WriteAll(env.File("p.txt"), Utf8To(932, PAIRS));
    ASSERT_TRUE(Open(env.File("p.txt"), kPairText));
    ASSERT_TRUE(Save(env.File("p.jdh"), kPairDoc));
    EXPECT_FALSE(je.core.IsModified());
    CtestDocWindow other(env.settings, 1);
    // Clears the type left over from the save, so that the extension .jdh alone must lead to the
    // pair document reader.
    env.settings.SetCurrentFileType(0);
    ASSERT_TRUE(other.core.OpenDocument(env.File("p.jdh").string()));
    EXPECT_EQ(other.Sentences(), je.Sentences());
    EXPECT_EQ(other.core.m_nOriginalFileType, kPairDoc) << "detected from the extension";
}

TEST_F(CdocCoreTest, BadInputIsRefusedWithItsMessageAndNothingIsWritten)
{
    WriteAll(env.File("p.txt"), Utf8To(932, "--/\r\n" JA1 "\r\n" EN1 "\r\n"));
    ASSERT_TRUE(Open(env.File("p.txt"), kPairText));
    ASSERT_TRUE(Save(env.File("good.jdh"), kPairDoc));
    const std::string whole = ReadAll(env.File("good.jdh"));
    // Half of a valid file: its beginning is intact and the data ends too early.
    WriteAll(env.File("cut.jdh"), whole.substr(0, whole.size() / 2));
    std::string damaged = whole;
    // Overwrites bytes 40 to 119, at most 80 of them, and stops sooner in a shorter file. The
    // length stays the same, so this row differs from the cut one.
    for (size_t i = 40; i < damaged.size() && i < 120; ++i)
        damaged[i] = static_cast<char>(0xEE);
    WriteAll(env.File("bad.jdh"), damaged);
    // A folder with a text file's name: the path exists but cannot be read as a file, and gives
    // the same message as a missing one.
    fs::create_directories(env.File("folder.txt"));
    struct Row
    {
        const char* file;
        int32_t type;
        unsigned message;  // 0: the reader's own message
    } rows[] = {
        {"missing.txt", kText, 40220},
        {"folder.txt", kText, 40220},
        {"cut.jdh", kPairDoc, 0},
        {"bad.jdh", kPairDoc, 0},
        {"good.jdh", kDocx, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        // Empties the recorder so that the message checked below can only come from this row.
        env.recorder->Clear();
        EXPECT_FALSE(Open(env.File(row.file), row.type));
        EXPECT_EQ(env.settings.GetCurrentFileType(), 0);
        ASSERT_FALSE(env.recorder->Shown().empty());
        if (row.message) {
            EXPECT_EQ(env.recorder->ShownIds().back(), row.message);
        }
    }
    // good.jdh was also opened above under a wrong type, and that failure must not have changed a
    // byte of it.
    EXPECT_EQ(ReadAll(env.File("good.jdh")), whole);
}

TEST_F(CdocCoreTest, AnUnreadableFileShowsThatItCannotBeOpened)
{
    // Root can read a file even with mode 0, so the check needs an ordinary user. A true result
    // ends the test here.
    if (RerunAsUnprivileged())
        return;
    WriteAll(env.File("locked.txt"), "text\n");
    ::chmod(env.File("locked.txt").c_str(), 0);
    EXPECT_FALSE(Open(env.File("locked.txt"), kText));
    EXPECT_EQ(env.recorder->ShownIds().back(), 40220u);
}

TEST_F(CdocCoreTest, AnEmptyFileOpensAsAnEmptyDocument)
{
    WriteAll(env.File("empty.txt"), "");
    EXPECT_TRUE(Open(env.File("empty.txt"), kText));
    // No content is a valid document, not an error: the open succeeds and leaves nothing in the
    // editor.
    EXPECT_TRUE(je.edit.IsEmpty());
}

TEST_F(CdocCoreTest, EachSaveTypeWritesThroughItsWriter)
{
    WriteAll(env.File("p.txt"), Utf8To(932, PAIRS));
    ASSERT_TRUE(Open(env.File("p.txt"), kPairText));
    struct Row
    {
        int32_t type;
        const char* file;
        std::string expected;  // Shift-JIS converted to UTF-8; empty: checked by reopening
    } rows[] = {
        {kOriginalText, "o.txt", JA1 JA2},
        {kTranslationText, "t.txt", EN1},
        {kPairText, "out.txt", ""},
        {kCsv, "out.csv", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        // Set anew for each row, because the save before it has cleared the flag.
        je.frame.modified = true;
        ASSERT_TRUE(Save(env.File(row.file), row.type));
        EXPECT_FALSE(je.frame.modified);
        if (!row.expected.empty()) {
            // The file is in Shift-JIS and the expected text in UTF-8, so the bytes are converted
            // before searching. These one-sided files hold only originals or only translations and
            // cannot be compared as pairs.
            EXPECT_NE(SjisToUtf8(ReadAll(env.File(row.file))).find(row.expected), std::string::npos);
            continue;
        }
        // Pair text and CSV hold both sides, so reading them back in a fresh window must give the
        // same sentences.
        CtestDocWindow back(env.settings, 1);
        env.settings.SetCurrentFileType(row.type);
        ASSERT_TRUE(back.core.OpenDocument(env.File(row.file).string()));
        EXPECT_EQ(back.Sentences(), je.Sentences());
    }
    // Running text and converted documents are read, never written.
    for (int32_t type : {kText, kWord97, kPdf}) {
        env.recorder->Clear();
        je.frame.modified = true;
        // A refused save shows exactly one message, keeps the modified flag so the changes still
        // count as unsaved, and creates no file.
        EXPECT_FALSE(Save(env.File("x.doc"), type));
        EXPECT_EQ(env.recorder->ShownIds(), std::vector<unsigned>{40221});
        EXPECT_TRUE(je.frame.modified);
        EXPECT_FALSE(fs::exists(env.File("x.doc")));
    }
}

// Writes part of the file and then fails, as a full disk would.
class CfailingEdit : public CdocPairEdit
{
public:
    using CdocPairEdit::CdocPairEdit;
    // Writes to whatever path it is handed and then reports a negative result. If the core handed
    // it the target itself, the old document would already be overwritten.
    int32_t SaveDocument(const std::string& path, bool) override
    {
        WriteAll(path, "half a docu");
        return -2004;
    }
};

TEST_F(CdocCoreTest, AWriterFailingMidwayLeavesTheOldFileWholeAndNoTemporaryFile)
{
    WriteAll(env.File("keep.jdh"), "the user's document");
    CfailingEdit failing(je.pair.doc, 1);
    je.core.SetEdit(&failing);
    je.frame.modified = true;
    EXPECT_FALSE(Save(env.File("keep.jdh"), kPairDoc));
    EXPECT_EQ(ReadAll(env.File("keep.jdh")), "the user's document");
    EXPECT_TRUE(je.frame.modified);
    // Counts the entries directly in the scratch folder; a temporary file left behind would make
    // three.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(env.folder.Path()))
        ++files;
    EXPECT_EQ(files, 2u) << "keep.jdh and the work folder only";
}

TEST_F(CdocCoreTest, AReplacedFileKeepsItsPermissions)
{
    WriteAll(env.File("a.txt"), "old");
    ::chmod(env.File("a.txt").c_str(), 0640);
    // An empty name means that no temporary file could be made. Otherwise the caller fills the
    // file and hands it to Replace, after which it no longer exists under that name.
    const std::string temp = CdocReplaceFile::MakeTempBeside(env.File("a.txt").string());
    ASSERT_FALSE(temp.empty());
    WriteAll(temp, "new");
    ASSERT_TRUE(CdocReplaceFile::Replace(temp, env.File("a.txt").string()));
    struct stat st{};
    ::stat(env.File("a.txt").c_str(), &st);
    // The mask drops the file type bits of st_mode and leaves the permissions to compare with
    // 0640.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(ReadAll(env.File("a.txt")), "new");
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(CdocCoreTest, BackupNamesTakeTheFirstFreeNumberBesideTheOriginal)
{
    WriteAll(env.File("a.txt"), "x");
    const std::string a = env.File("a.txt").string();
    EXPECT_EQ(fs::path(je.core.MakeBackupFileName(a)).filename(), "$a.jdh");
    // Other windows of the same original, while the names before are taken.
    WriteAll(env.File("$a.jdh"), "someone's file");
    // Each further name is asked of a new window, because a core asked again for the same original
    // answers with the name it already has.
    CtestDocWindow second(env.settings, 1);
    EXPECT_EQ(fs::path(second.core.MakeBackupFileName(a)).filename(), "$a-1.jdh");
    WriteAll(env.File("$a-1.jdh"), "another");
    CtestDocWindow third(env.settings, 1);
    EXPECT_EQ(fs::path(third.core.MakeBackupFileName(a)).filename(), "$a-2.jdh");
    EXPECT_EQ(ReadAll(env.File("$a-1.jdh")), "another") << "the folder probe touches no file of the user's";
    // The other direction uses its own extension, so $a.edh is free and the numbering starts
    // afresh although three .jdh names are taken.
    CtestDocWindow ej(env.settings, 0);
    EXPECT_EQ(fs::path(ej.core.MakeBackupFileName(a)).filename(), "$a.edh");
    // A new document keeps its backup in the work folder under its window title.
    EXPECT_EQ(fs::path(third.core.MakeBackupFileName("")), env.Work() / "$無題-JE1.jdh");
}

TEST_F(CdocCoreTest, ABackupNameIsTakenWhenChosenSoTwoWindowsNeverShareOne)
{
    WriteAll(env.File("a.txt"), "x");
    const std::string a = env.File("a.txt").string();
    const std::string first = je.core.MakeBackupFileName(a);
    // Choosing the name already creates the file. With a mere existence check, a second window
    // could pick the same name before the first backup is written.
    EXPECT_TRUE(fs::is_regular_file(first)) << "the name is held before any backup is written";
    // A second window of the same original, before the first has written anything.
    CtestDocWindow second(env.settings, 1);
    EXPECT_EQ(fs::path(second.core.MakeBackupFileName(a)).filename(), "$a-1.jdh");
    // A dangling link where a backup name would go is someone's, and is not followed.
    fs::create_symlink(env.File("elsewhere.jdh"), env.File("$b.jdh"));
    WriteAll(env.File("b.txt"), "x");
    CtestDocWindow third(env.settings, 1);
    // The link's target is missing, so a check that follows links would call $b.jdh free, and
    // writing there would create elsewhere.jdh. The name must count as taken, which leads to
    // $b-1.jdh.
    EXPECT_EQ(fs::path(third.core.MakeBackupFileName(env.File("b.txt").string())).filename(), "$b-1.jdh");
    EXPECT_FALSE(fs::exists(env.File("elsewhere.jdh")));
}

TEST_F(CdocCoreTest, ABackupOfAReadOnlyFolderGoesToTheWorkFolderWithOneNotice)
{
    // A folder nobody may write into; root writes everywhere but into /sys.
    fs::path original = "/sys/a.txt";
    if (::geteuid() != 0) {
        fs::create_directories(env.File("ro"));
        ::chmod(env.File("ro").c_str(), 0555);
        original = env.File("ro/a.txt");
    }
    // Asking three times must give the same name without a number, although the first call may
    // already have taken it, and must not repeat the notice.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fs::path(je.core.MakeBackupFileName(original.string())), env.Work() / "$a.jdh");
    ::chmod(env.File("ro").c_str(), 0755);
    EXPECT_EQ(env.recorder->Shown().size(), 1u) << "the notice once per document";
    EXPECT_EQ(env.recorder->Shown()[0].type, 0x201u);
}

TEST_F(CdocCoreTest, TheBackupIsACopyThatLeavesTheDocumentModifiedAndGoesWithIt)
{
    WriteAll(env.File("p.txt"), Utf8To(932, "--/\r\n" JA1 "\r\n" EN1 "\r\n"));
    ASSERT_TRUE(Open(env.File("p.txt"), kPairText));
    je.edit.SetModified(true);
    // The setting is in minutes and the timer in milliseconds: 5 gives 5 * 60000 = 300000.
    env.settings.GetFileSetting().BackupInterval = 5;
    je.core.SetupBackup(env.File("p.txt").string());
    EXPECT_EQ(je.frame.timer, 5 * 60000);
    // The first copy is written during SetupBackup itself, without waiting for the timer.
    const std::string backup = je.core.GetBackupFile();
    ASSERT_TRUE(fs::exists(backup));
    // An ordinary save clears the modified flag. A backup must not, or the window could close
    // without asking about unsaved changes.
    EXPECT_TRUE(je.core.IsModified());
    CtestDocWindow other(env.settings, 1);
    env.settings.SetCurrentFileType(kPairDoc);
    ASSERT_TRUE(other.core.OpenDocument(backup));
    EXPECT_EQ(other.Sentences(), je.Sentences());
    // Backups off: the timer stops and the copy goes.
    env.settings.GetFileSetting().BackupInterval = 0;
    je.core.SetupBackup(env.File("p.txt").string());
    EXPECT_EQ(je.frame.timer, 0);
    EXPECT_FALSE(fs::exists(backup));
}

TEST_F(CdocCoreTest, TheQuestionBeforeClosingAnswersByTheUsersChoice)
{
    EXPECT_TRUE(je.core.SaveModified()) << "an unmodified document closes without a question";
    EXPECT_TRUE(env.recorder->Shown().empty());
    je.frame.modified = true;
    struct Row
    {
        int answer;
        // What the frame reports for the save it is asked to do: false plays a save that failed or
        // was given up.
        bool saveAnswer;
        bool closes;
        // Expected number of save attempts. A failed attempt counts as well: Yes with a false
        // saveAnswer gives one save, and the document stays open.
        int saves;
    } rows[] = {
        {CmsgResult::kCancel, true, false, 0},
        {CmsgResult::kNo, true, true, 0},
        {CmsgResult::kYes, true, true, 1},
        {CmsgResult::kYes, false, false, 1},
    };
    for (const auto& row : rows) {
        je.frame.saves = 0;
        je.frame.saveAnswer = row.saveAnswer;
        env.recorder->QueueAnswer(row.answer);
        // A type other than 0, so that the check below notices if the question or the save leaves
        // the shared setting changed.
        env.settings.SetCurrentFileType(kCsv);
        EXPECT_EQ(je.core.SaveModified(), row.closes);
        EXPECT_EQ(je.frame.saves, row.saves);
        EXPECT_EQ(env.settings.GetCurrentFileType(), kCsv) << "put back";
    }
    EXPECT_EQ(env.recorder->Shown().back().text, "無題-JE1 への変更を保存しますか?");
}

TEST_F(CdocCoreTest, ClosingDuringATranslationRunAsksAndKeepsTheWindow)
{
    bool running = true;
    int stops = 0;
    // The first callback tells whether a run is going on, the second stops it. Clearing the flag
    // in the second lets the core see the run as ended on the next close.
    je.edit.SetTranslationRun([&] { return running; }, [&] {
        ++stops;
        running = false;
    });
    je.frame.modified = true;
    env.recorder->QueueAnswer(CmsgResult::kNo);
    // No means that the run goes on, so the stop callback is not called and the window cannot
    // close.
    EXPECT_FALSE(je.core.SaveModified());
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(env.recorder->Shown().back().text, "翻訳実行中です。処理を中断しますか？");
    env.recorder->QueueAnswer(CmsgResult::kYes);
    EXPECT_FALSE(je.core.SaveModified()) << "stopped, yet the window stays this time";
    EXPECT_EQ(stops, 1);
    // The document is modified, yet while a run is active only the question about the run is
    // asked, so nothing has been saved.
    EXPECT_EQ(je.frame.saves, 0);
    // With the run stopped the usual question comes.
    env.recorder->QueueAnswer(CmsgResult::kNo);
    EXPECT_TRUE(je.core.SaveModified());
    EXPECT_EQ(env.recorder->Shown().back().text, "無題-JE1 への変更を保存しますか?");
}

TEST_F(CdocCoreTest, TheTitleOfAnOriginalIsItsPairDocumentNameAndWorkCopiesStayOutOfTheRecentList)
{
    WriteAll(env.File("report.txt"), "x");
    WriteAll(env.File("$x.TMP"), "x");
    // The path and title change to the .jdh name, so a later save does not aim at the text file,
    // while the recent list and m_strOriginalFile keep the file that was really opened.
    je.core.SetDocTitle(env.File("report.txt").string(), false, true);
    EXPECT_EQ(je.frame.path, env.File("report.jdh").string());
    EXPECT_EQ(je.frame.title, "report.jdh");
    EXPECT_EQ(je.frame.recent, std::vector<std::string>{env.File("report.txt").string()});
    EXPECT_EQ(je.core.m_strOriginalFile, env.File("report.txt").string());
    // This file exists and is left out for its name; gone.txt has an ordinary name and is left out
    // because it does not exist. The list therefore stays at one entry.
    je.core.SetPathName(env.File("$x.TMP").string(), true);
    je.core.SetPathName(env.File("gone.txt").string(), true);
    EXPECT_EQ(je.frame.recent.size(), 1u);
}

TEST_F(CdocCoreTest, InsertingAtAnEmptyCaretSentenceReplacesItAndTranslationsFillFromTheCaret)
{
    WriteAll(env.File("p.txt"), Utf8To(932, "--/\r\n" JA1 "\r\n" EN1 "\r\n--/\r\n" JA2 "\r\n\r\n"));
    ASSERT_TRUE(Open(env.File("p.txt"), kPairText));
    // Adds an empty third sentence, and the caret is set on it. Sentence numbers start at 1.
    je.pair.Add("");
    je.edit.SetCaretSentence(3);
    WriteAll(env.File("more.txt"), Utf8To(932, "三番目の文です。\r\n"));
    env.settings.SetCurrentFileType(kText);
    ASSERT_TRUE(je.core.InsertDocument(env.File("more.txt").string()));
    // Still three sentences: the new text took the place of the empty one instead of following it.
    EXPECT_EQ(je.Sentences(), (std::vector<std::string>{JA1 "|" EN1, JA2 "|", "三番目の文です。|"}));
    EXPECT_TRUE(je.edit.IsModified());
    WriteAll(env.File("tr.txt"), Utf8To(932, "The second.\r\n"));
    je.edit.SetCaretSentence(2);
    // This type sends the text to the translation side, so sentence 2 keeps its original and no
    // sentence is added.
    env.settings.SetCurrentFileType(kTranslationText);
    ASSERT_TRUE(je.core.InsertDocument(env.File("tr.txt").string()));
    EXPECT_EQ(je.Sentences()[1], JA2 "|The second.");
}

// An active editor with a caret at a fixed index, in sentence numbers or line indexes.
class CtestCaretEditor : public CdataNEditLink, public IdataNClipEditor
{
public:
    int16_t GetIndexKind() const override { return kind; }
    uint16_t ClipSelection(int32_t&, int32_t&, int16_t&, int32_t&, int32_t&, int16_t&) override { return 0; }
    void ClipCaret(int32_t& sentence, int32_t& offset, int32_t& sub, int16_t& side) override
    {
        // Reports the index as it stands. Whether it is a sentence number or a line is told
        // separately by the kind, so a test sets both fields together.
        sentence = index;
        offset = sub = 0;
        side = 0;
    }
    const char* ClipPlainText(int32_t, int16_t) override { return nullptr; }
    int16_t ClipIndexKind() override { return kind; }
    bool ClipIsXmlOrg() override { return false; }

    int32_t index = 1;
    // 1 means that index is a sentence number, -1 that it is a line index, which also counts
    // unnumbered lines.
    int16_t kind = 1;
};

TEST_F(CdocCoreTest, InsertingFollowsTheActiveEditorsCaretInEitherNumbering)
{
    // Sentences 1 and 2, an unnumbered line between them (line 2), so line 3 is sentence 2.
    je.pair.Add(Utf8To(932, JA1).c_str());
    je.pair.Add("", "", kNFlagUnnumbered);
    je.pair.Add(Utf8To(932, JA2).c_str());
    je.pair.Add(Utf8To(932, "三番目。").c_str());
    ASSERT_EQ(je.pair.doc.GetSentCount(), 3);
    CtestCaretEditor editor;
    je.pair.doc.SetActiveEditor(&editor);
    // The caret to fall back on when the active editor reports none. It differs from the results
    // of the first three rows, so those must come from the editor.
    je.edit.SetCaretSentence(3);
    struct Row
    {
        int32_t index;
        int16_t kind;
        int32_t sentence;
    } const rows[] = {
        {2, 1, 2},    // sentence numbers as they stand
        {3, -1, 2},   // line 3 holds sentence 2
        {2, -1, 1},   // the unnumbered line belongs to the sentence before it
        {99, 1, 3},   // past the end: the last sentence
        {-1, 1, 3},   // no caret sentence (align mark): the caret last set
    };
    for (const auto& row : rows) {
        editor.index = row.index;
        editor.kind = row.kind;
        EXPECT_EQ(je.edit.GetCaretSentence(), row.sentence) << row.index << "/" << row.kind;
    }

    // Caret on sentence 1 while the stored caret is still 3: following the stored one would put
    // the new text at the end instead of second.
    editor.index = 1;
    editor.kind = 1;
    WriteAll(env.File("more.txt"), Utf8To(932, "挿入した文です。\r\n"));
    env.settings.SetCurrentFileType(kText);
    ASSERT_TRUE(je.core.InsertDocument(env.File("more.txt").string()));
    const auto sentences = je.Sentences();
    // Three sentences and the inserted one; the unnumbered line is not listed. Sentence 1 has
    // text, so it is kept and the new one follows it.
    ASSERT_EQ(sentences.size(), 4u);
    EXPECT_EQ(sentences[0], JA1 "|");
    EXPECT_EQ(sentences[1], "挿入した文です。|");
    EXPECT_EQ(sentences[2], JA2 "|");
}

}  // namespace
