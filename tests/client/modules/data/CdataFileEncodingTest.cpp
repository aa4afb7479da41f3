/*
 * Checks the conversion of text files into and out of Shift-JIS, the short sample copies made in
 * the work folder, and the detection of a file's code page. Sources are made from one Shift-JIS
 * sentence by converting it to the encoding under test, so the expected result is the sentence
 * itself. ConvertFileEncoding() answers with a result code and leaves its message in
 * env.lastError, while the other functions hand the code page back through a reference. Code page
 * 0 leaves the choice to detection, and the last argument of the conversion is true for into
 * Shift-JIS and false for out of it.
 */
#include "modules/data/CdataFileEncoding.h"

#include "FileTestSupport.h"

namespace {

using filetest::FileTest;
using filetest::From932;
using filetest::Utf16LE;
using filetest::kSjisSentence;
namespace fs = std::filesystem;
using namespace CdataFileEncoding;

class CdataFileEncodingTest : public FileTest {};

TEST_F(CdataFileEncodingTest, IntoShiftJisFromEachEncoding)
{
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf8", From932(65001, kSjisSentence)},
        {"utf8bom", "\xEF\xBB\xBF" + From932(65001, kSjisSentence)},
        {"utf16le", "\xFF\xFE" + From932(1200, kSjisSentence)},
        {"utf16be", "\xFE\xFF" + From932(1201, kSjisSentence)},
        {"eucjp", From932(51932, kSjisSentence)},
        {"jis", From932(50220, kSjisSentence)},
    };
    for (const Case& c : cases) {
        const auto source = Write(std::string(c.name) + ".txt", c.bytes);
        const auto dest = root / (std::string(c.name) + ".sjis");
        EXPECT_EQ(ConvertFileEncoding(env, source, dest, 0, true), kConverted) << c.name << env.lastError;
        EXPECT_EQ(Read(dest), kSjisSentence) << c.name;
    }
}

TEST_F(CdataFileEncodingTest, ShiftJisAndAsciiNeedNothing)
{
    for (const std::string& bytes : {kSjisSentence, std::string("plain ascii\r\n")}) {
        const auto source = Write("in.txt", bytes);
        EXPECT_EQ(ConvertFileEncoding(env, source, root / "out.txt", 0, true), kNothingToConvert);
        // No target file is made in this case, so a caller has to go on with the source.
        EXPECT_FALSE(fs::exists(root / "out.txt"));
    }
}

TEST_F(CdataFileEncodingTest, PlainAsciiReadsAsShiftJisOnlyWhereTheConversionWouldKeepItsBytes)
{
    // Tab, carriage return, line feed and the printable characters make up the text that may take
    // the shortcut; the cases further down each step outside it or use a code page that rules it
    // out.
    std::string printable = "\t\r\n";
    for (int c = 0x20; c <= 0x7E; ++c)
        printable += static_cast<char>(c);
    const auto ascii = Write("ascii.txt", printable + "\r\n" + std::string(70000, 'x'));
    // Every code page that takes the shortcut converts the file into the same bytes.
    for (int32_t codePage : {932, 936, 949, 1252, 20127, 28591, 51932, 65001}) {
        EXPECT_TRUE(ReadsAsShiftJis(ascii, codePage)) << codePage;
        const auto dest = root / "same.sjis";
        // A copy left by the code page before would let the comparison pass although nothing was
        // written.
        fs::remove(dest);
        const int32_t result = ConvertFileEncoding(env, ascii, dest, codePage, true);
        // Either answer agrees with the shortcut: the bytes come out the same, or no conversion
        // was needed at all.
        ASSERT_TRUE(result == kConverted || result == kNothingToConvert) << codePage << env.lastError;
        if (result == kConverted) {
            EXPECT_EQ(Read(dest), Read(ascii)) << codePage;
        }
    }
    struct Case {
        const char* what;
        std::string bytes;
        int32_t codePage;
    } cases[] = {
        {"detection left to the conversion", printable, 0},
        {"UTF-16", printable, 1200},
        {"ISO-2022-JP escapes", "\x1B$B$3$s\x1B(B", 50220},
        {"an escape in UTF-8", "a \x1B b", 65001},
        {"a form feed", "a\fb", 65001},
        {"an accented letter", "caf\xC3\xA9", 65001},
        {"Shift-JIS text", kSjisSentence, 932},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ReadsAsShiftJis(Write("case.txt", c.bytes), c.codePage)) << c.what;
    EXPECT_FALSE(ReadsAsShiftJis(root / "missing.txt", 65001));
    EXPECT_FALSE(ReadsAsShiftJis(root, 65001)) << "a folder";
}

TEST_F(CdataFileEncodingTest, OutOfShiftJisWritesTheTargetMark)
{
    const auto source = Write("in.txt", kSjisSentence);
    const auto dest = root / "out.txt";
    EXPECT_EQ(ConvertFileEncoding(env, source, dest, 1200, false), kConverted);
    // UTF-16 output begins with its byte order mark, which the converted sentence alone does not
    // have.
    EXPECT_EQ(Read(dest), "\xFF\xFE" + From932(1200, kSjisSentence));
}

TEST_F(CdataFileEncodingTest, LongFileGoesThroughManyPassesWithProgress)
{
    // Lines of mixed text, so that chunk boundaries fall inside characters and escape sequences.
    std::string sjis;
    // The sentence is cut after 2 * (line % 19) bytes, an even number, to keep its two-byte
    // characters whole. The changing length moves the characters against the chunk limits from
    // line to line.
    for (int line = 0; sjis.size() < 3 * kFileChunkSize; ++line)
        sjis += "No." + std::to_string(line) + " " + kSjisSentence.substr(0, 2 * (line % 19)) + "\r\n";
    for (int32_t codePage : {51932, 50220, 65001, 1201}) {
        const auto source = Write("long.txt", From932(static_cast<unsigned>(codePage), sjis));
        const auto dest = root / "long.sjis";
        // Messages of the code page before would otherwise count towards this one. The text is at
        // least three chunks long, hence at least three messages.
        messages.shown.clear();
        EXPECT_EQ(ConvertFileEncoding(env, source, dest, codePage, true), kConverted) << codePage << env.lastError;
        EXPECT_EQ(Read(dest), sjis) << codePage;
        EXPECT_GE(messages.shown.size(), 3u) << codePage;
        EXPECT_EQ(messages.shown.front().id, kProgressMessage);
    }
}

TEST_F(CdataFileEncodingTest, FailuresAndReplacementsLeaveTheirText)
{
    // The last e of the word is written \x65 because a hex escape takes in all hex digits that
    // follow, and a plain e would become part of \xA9.
    const auto latin = Write("latin.txt", "caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65 \xC3\xA0 la carte");
    EXPECT_EQ(ConvertFileEncoding(env, latin, root / "latin.sjis", 65001, true), kReplaced);
    EXPECT_EQ(env.lastError, "エンコード処理中に一部変換できない文字がありました。(？マークが該当箇所です)\n");
    // A letter of two bytes becomes one question mark, and the file is still written in full:
    // kReplaced is a warning with a usable result, unlike kFailed.
    EXPECT_EQ(Read(root / "latin.sjis"), "caf? cr?me br?l?e ? la carte");

    const auto sjis = Write("sjis.txt", kSjisSentence);
    EXPECT_EQ(ConvertFileEncoding(env, sjis, root / "no" / "such" / "dir.txt", 65001, false), kFailed);
    // Only the beginning is compared, as the error number at the end depends on the system.
    // rfind() with position 0 matches at the start or not at all.
    EXPECT_EQ(env.lastError.rfind("エンコード処理エラー(関連するファイルに例外が発生しました errcode=", 0), 0u)
        << env.lastError;
}

TEST_F(CdataFileEncodingTest, WriteThatFailsOnlyWhenTheFileIsClosedIsAFailure)
{
    // A full disk often shows only when the last buffered bytes go out.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const auto sjis = Write("sjis.txt", kSjisSentence);
    // The device opens like a file but refuses the data, and the sentence is short enough to wait
    // in the buffer until the close. A result taken before closing would report success.
    EXPECT_EQ(ConvertFileEncoding(env, sjis, "/dev/full", 65001, false), kFailed);
    EXPECT_EQ(env.lastError.rfind("エンコード処理エラー(関連するファイルに例外が発生しました errcode=", 0), 0u)
        << env.lastError;
}

TEST_F(CdataFileEncodingTest, SampleCopyOfTheFilesBeginning)
{
    int32_t codePage = -1;
    // An empty path means that no copy was needed and the file can be read as it is; the code page
    // is set all the same.
    EXPECT_TRUE(MakeShiftJisWorkFile(env, Write("sjis.txt", kSjisSentence), codePage, false).empty());
    EXPECT_EQ(codePage, 932);

    std::string sjis;
    while (sjis.size() < 10000)
        sjis += kSjisSentence;
    // The text is more than twice as long as a sample, so the copy has to stop by itself: it holds
    // at most 4096 bytes and matches the beginning of the text.
    const auto sample = MakeShiftJisWorkFile(env, Write("euc.txt", From932(51932, sjis)), codePage, false);
    EXPECT_EQ(codePage, 51932);
    ASSERT_FALSE(sample.empty());
    EXPECT_EQ(sample.parent_path(), env.workFolder);
    const std::string copy = Read(sample);
    EXPECT_GT(copy.size(), 4000u);
    EXPECT_LE(copy.size(), 4096u);
    EXPECT_EQ(copy, sjis.substr(0, copy.size()));
}

TEST_F(CdataFileEncodingTest, AsciiLookingFileMayBeUTF16WithoutMark)
{
    int32_t codePage = 0;
    // In UTF-16 each of these characters is its ASCII byte followed by a zero byte, so without a
    // mark the file can pass for ASCII. The sample settles it, because read as 1200 the text
    // converts without loss.
    const auto sample = MakeShiftJisWorkFile(env, Write("wide.txt", Utf16LE("--/1\r\nhello\r\n")), codePage, false);
    EXPECT_EQ(codePage, 1200);
    ASSERT_FALSE(sample.empty());
    EXPECT_EQ(Read(sample), "--/1\r\nhello\r\n");
    EXPECT_EQ(WorkFolderEntries(), 1u) << "the trial copy not chosen is deleted";

    // True ASCII read as UTF-16 gives characters Shift-JIS cannot hold: it keeps 20127 and gets no copy.
    EXPECT_TRUE(MakeShiftJisWorkFile(env, Write("ascii.txt", "Plain text here.\r\n"), codePage, false).empty());
    EXPECT_EQ(codePage, 20127);
    EXPECT_EQ(WorkFolderEntries(), 1u);
}

TEST_F(CdataFileEncodingTest, XmlEncodingFromTheDeclarationOrFromDetection)
{
    int32_t codePage = 0;
    // The content is plain ASCII and gives no hint of UTF-8, so 65001 can only come from the
    // declaration.
    EXPECT_TRUE(GetXMLFileCodePage(env, Write("a.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"), codePage));
    EXPECT_EQ(codePage, 65001);
    // The declared name and the real encoding of the content disagree on purpose, to show which of
    // the two was used.
    const std::string single = "<?xml version='1.0' encoding='Shift_JIS'?><a>" + From932(51932, kSjisSentence) + "</a>";
    EXPECT_TRUE(GetXMLFileCodePage(env, Write("b.xml", single), codePage));
    EXPECT_EQ(codePage, 51932) << "single quotes are not read: the content decides";
    EXPECT_EQ(WorkFolderEntries(), 0u);
    // Any number that is no likely answer will do here: finding it again shows that a failure does
    // not touch the caller's value.
    codePage = 77;
    EXPECT_FALSE(GetXMLFileCodePage(env, root / "missing.xml", codePage));
    EXPECT_EQ(codePage, 77);
}

}  // namespace
