/*
 * Compiles small Shift-JIS, UTF-16 and UTF-8 sources into dictionaries in a test folder and checks
 * which records are stored, which errors are reported and what the run returns. The fixture opens
 * a dictionary before each of its tests; CompileSource then writes the bytes to disk and compiles
 * them with the shared recorder. The recorder sits between compiler and dictionary, so it sees
 * each record on its way in and can end a run through its return values. The last tests call the
 * callback's line bookkeeping and the kind letter functions directly, with no compile.
 */
#include "dictsrc/JDLexer.h"

#include "dict/JDCodeTable.h"
#include "dict/JDFile.h"
#include "dict/JDRecord.h"
#include "codes/JDCodeSchema.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "text/SJISConvert.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

// Whole source files compiled into a dictionary. Source texts are Shift-JIS byte escapes.

namespace {

// Records every report, the entry's lines at each error, and the keys of the records added.
class FileRecorder : public JDCCallbackS {
public:
    // Progress is answered here and not passed to the base class, so codes, texts and entryLines
    // stay parallel and hold one item per remaining report. A nonzero answer to a progress report
    // ends the compile.
    int Report(int kind, int code, const std::string& text) override
    {
        if (kind == kProgress) {
            ++progress;
            percents.push_back(ProgressPercent());
            return progress == stopAtProgress ? 1 : 0;
        }
        codes.push_back(code);
        texts.push_back(text);
        // Read at the moment of the report, because the callback's entry lines are replaced when a
        // later entry starts.
        std::string lines;
        GetMessages(lines);
        entryLines.push_back(lines);
        return JDCCallbackS::Report(kind, code, text);
    }
    int Add(JDFile& dictionary, JDRecord& record) override
    {
        // Stored before the refusal check, so a refused record still appears in keys and bodies.
        keys.push_back(record.key);
        bodies.push_back(record.body);
        if (refuseFrom >= 0 && static_cast<int>(keys.size()) > refuseFrom)
            return -4018;
        return JDCCallback::Add(dictionary, record);
    }

    int progress = 0;
    // The first report makes progress 1, so -1 never matches and the run is not stopped.
    int stopAtProgress = -1;
    int refuseFrom = -1;
    std::vector<int> percents;
    std::vector<int> codes;
    std::vector<std::string> texts;
    std::vector<std::string> entryLines;
    std::vector<std::string> keys;
    std::vector<std::vector<uint8_t>> bodies;
};

class JDLexerFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCodeRegistry();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // dictionary that failed to open.
        ASSERT_TRUE(dict.Open(Path("out"), "w", JDFile::kIndexPatricia, true, 0)) << dict.ErrorCode();
    }

    std::string Path(const std::string& name) const { return (folder.Path() / name).string(); }

    std::string Write(const std::string& bytes, const std::string& name = "source.txt") const
    {
        // Binary mode keeps line feeds and UTF-16 bytes exactly as given. The stream closes when
        // the function returns, so the data is flushed before the caller opens the file. An
        // earlier file of the same name is overwritten.
        std::ofstream out(Path(name), std::ios::binary);
        out << bytes;
        return Path(name);
    }

    int CompileSource(const std::string& bytes, int options = 0)
    {
        return JDLexer::CreateWithMode(options)->CompileFile(dict, Write(bytes), &recorder);
    }

    // Declared first and so destroyed last, after the dictionary that has its files inside the
    // folder.
    TestFolder folder{"lexer-file"};
    JDFile dict;
    FileRecorder recorder;
};

std::string Entries(int count)
{
    std::string source;
    for (int i = 0; i < count; ++i) {
        // The number spelt in small kana keeps every headword Japanese.
        std::string key = "\x96{";
        // Each digit becomes two bytes, 0x82 and 0x9F plus the digit, so different numbers give
        // different headwords. For i = 12 the key ends in 82 A0 82 A1.
        for (char digit : std::to_string(i))
            key += std::string{'\x82', static_cast<char>(0x9F + (digit - '0'))};
        source += "*" + key + " = book\n";
    }
    return source;
}

TEST_F(JDLexerFileTest, CommentsAndBlankLinesCompileToNothing)
{
    EXPECT_EQ(CompileSource("# only a comment\n\n   \n# another\n"), 0);
    EXPECT_EQ(recorder.progress, 0);
    EXPECT_TRUE(recorder.keys.empty());
    EXPECT_TRUE(recorder.codes.empty());
}

TEST_F(JDLexerFileTest, ABadEntryIsReportedWithItsLinesAndTheGoodOneIsAdded)
{
    const std::string source = "# header\n*\x96{(N)\n= book\n*\x90\xD4\n= bad\n*\x8D\x95(N) = black\n";
    EXPECT_EQ(CompileSource(source), 0);
    EXPECT_EQ(recorder.keys, (std::vector<std::string>{"\x96{", "\x8D\x95"}));
    ASSERT_EQ(recorder.codes, std::vector<int>{-1004});
    EXPECT_EQ(recorder.entryLines.at(0), "*\x90\xD4\n");
    // The literal is split before "b" because b is a hex digit and would otherwise be read as part
    // of the \x83 escape.
    EXPECT_EQ(recorder.Messages(), Path("source.txt") +
                                       ":4: \x83V\x83\x93\x83^\x83" "b\x83N\x83X\x83G\x83\x89\x81[(\x97\\\x8A\xFA\x82\xB5\x82\xC8\x82\xA2\x89\xFC\x8Ds)\n");
    JDQuery query("\x8D\x95", 0);
    EXPECT_TRUE(dict.FindExact(query)) << "records reach the dictionary";
}

TEST_F(JDLexerFileTest, TwoHeadwordsShareTheBodyAndTheSourceFileCode)
{
    const std::string source = "*\x8C\xA9\x82\xE9(V,UL)\n-\x8A\xCF\x82\xE9(V,UL)\n+1\x82\xAA\n=1 see(V)\n";
    ASSERT_EQ(CompileSource(source, JDLexer::kSourceFile), 0) << recorder.Messages();
    ASSERT_EQ(recorder.keys, (std::vector<std::string>{"\x8C\xA9", "\x8A\xCF"}));
    const std::vector<uint8_t>& first = recorder.bodies[0];
    const std::vector<uint8_t>& second = recorder.bodies[1];
    std::vector<uint8_t> marker;
    dict.CodeTable().EncodeCode(JDC_SRCFILE, marker);
    // Gives the marker's offset, or the body size when it is absent. The two checks below must
    // therefore pass before the offsets are used.
    auto at = [&](const std::vector<uint8_t>& body) {
        return std::search(body.begin(), body.end(), marker.begin(), marker.end()) - body.begin();
    };
    ASSERT_LT(static_cast<size_t>(at(first)), first.size()) << "the first record names its source";
    ASSERT_LT(static_cast<size_t>(at(second)), second.size());
    // Only the bytes from the marker onward are compared, so whatever precedes it may differ
    // between the headwords.
    EXPECT_TRUE(std::equal(first.begin() + at(first), first.end(), second.begin() + at(second), second.end()))
        << "both headwords carry one source code and one set of patterns";

    FileRecorder plainRecorder;
    JDFile plain;
    ASSERT_TRUE(plain.Open(Path("plain"), "w", JDFile::kIndexPatricia, true, 0));
    // Compiles the source.txt left by CompileSource again, so the source file option is the only
    // difference between the two runs.
    ASSERT_EQ(JDLexer::CreateDefault()->CompileFile(plain, Path("source.txt"), &plainRecorder), 0);
    ASSERT_EQ(plainRecorder.bodies.size(), 2u);
    const size_t added = first.size() - plainRecorder.bodies[0].size();
    EXPECT_GT(added, marker.size()) << "the option adds the source code";
    EXPECT_EQ(second.size() - plainRecorder.bodies[1].size(), added);
}

TEST_F(JDLexerFileTest, ProgressComesAtTheFirstResultAndEveryThousand)
{
    EXPECT_EQ(CompileSource(Entries(2001)), 0);
    // With 2001 entries the reports come at results 1, 1001 and 2001.
    EXPECT_EQ(recorder.progress, 3);
    EXPECT_EQ(recorder.keys.size(), 2001u);
    ASSERT_EQ(recorder.percents.size(), 3u);
    EXPECT_TRUE(std::is_sorted(recorder.percents.begin(), recorder.percents.end()));
    EXPECT_LE(recorder.percents.back(), 100);

    FileRecorder stopping;
    stopping.stopAtProgress = 2;
    JDFile other;
    ASSERT_TRUE(other.Open(Path("other"), "w", JDFile::kIndexPatricia, true, 0));
    EXPECT_EQ(JDLexer::CreateDefault()->CompileFile(other, Path("source.txt"), &stopping), -3001);
    // The second report follows the 1001st record's addition, so stopping there leaves 1001 keys,
    // not 1000.
    EXPECT_EQ(stopping.keys.size(), 1001u);
}

TEST_F(JDLexerFileTest, ARefusedRecordEndsTheRunWithItsCode)
{
    // The first key passes, as 1 is not greater than 1; the second is recorded and then refused.
    // CompileFile returns the refusal code unchanged.
    recorder.refuseFrom = 1;
    EXPECT_EQ(CompileSource(Entries(5)), -4018);
    EXPECT_EQ(recorder.keys.size(), 2u) << "nothing is read after the refusal";
}

TEST_F(JDLexerFileTest, MissingFileAndNoCallback)
{
    EXPECT_EQ(JDLexer::CreateDefault()->CompileFile(dict, Path("absent.txt"), &recorder), -2000);
    EXPECT_EQ(JDLexer::CreateDefault()->CompileFile(dict, Write(Entries(3)), nullptr), 0);
    // The headword Entries makes for i = 2: 0x9F + 2 is 0xA1.
    JDQuery query("\x96{\x82\xA1", 0);
    EXPECT_TRUE(dict.FindExact(query));
}

std::wstring Wide(const char8_t* text)
{
    std::wstring wide;
    UTF8ToWide(reinterpret_cast<const char*>(text), wide);
    return wide;
}

TEST_F(JDLexerFileTest, UnicodeSourcesReportInTheirOwnEncoding)
{
    // The second entry holds "é", which Shift-JIS cannot hold.
    const std::wstring source = Wide(u8"*本 = book\r\n*黒 = café\r\n*赤 = red\r\n");
    std::string le;
    std::string be;
    WideToUTF16Bytes(source, le, UTF16LE_BOM, true);
    WideToUTF16Bytes(source, be, UTF16BE_BOM, true);
    std::string utf8;
    WideToUTF8(source, utf8);
    struct Row {
        const char* name;
        int options;
        std::string bytes;
        std::string reported;  // the unconvertible character as reported
    };
    std::string leE, beE;
    // The same character is E9 00 in little endian and 00 E9 in big endian, so each row expects
    // its own bytes.
    WideToUTF16Bytes(L"\u00E9", leE, UTF16LE_BOM, false);
    WideToUTF16Bytes(L"\u00E9", beE, UTF16BE_BOM, false);
    // Both UTF-16 rows use the same option, so the byte order has to come from the file itself.
    const Row rows[] = {
        {"UTF-16 LE", JDLexer::kUTF16, le, leE},
        {"UTF-16 BE", JDLexer::kUTF16, be, beE},
        {"UTF-8", JDLexer::kUTF8, UTF8_BOM + utf8, "\xC3\xA9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FileRecorder got;
        JDFile out;
        // row refers into the array, so the subtraction gives its index and each row gets its own
        // dictionary: u0, u1, u2.
        ASSERT_TRUE(out.Open(Path(std::string("u") + std::to_string(&row - rows)), "w", JDFile::kIndexPatricia, true, 0));
        ASSERT_EQ(JDLexer::CreateWithMode(row.options)->CompileFile(out, Write(row.bytes, "u.txt"), &got), 0);
        // Keys are stored in Shift-JIS whatever the encoding of the source.
        EXPECT_EQ(got.keys, (std::vector<std::string>{"\x96{", "\x90\xD4"})) << got.Messages();
        ASSERT_EQ(got.codes, std::vector<int>{-1011});
        EXPECT_EQ(got.texts.at(0), row.reported);
        // The source line ends in CR LF, but the quoted line ends in a line feed alone.
        EXPECT_EQ(got.entryLines.at(0), reinterpret_cast<const char*>(u8"*黒 = café\n"))
            << "the entry's lines are quoted as UTF-8";
    }
}

TEST_F(JDLexerFileTest, ALineLongerThanTheScannerBufferFailsItsEntry)
{
    // An entry line filled to the given length by its comment.
    auto entry = [](size_t lineBytes) {
        std::string line = "*\x96{ = book #";
        // lineBytes leaves out the line feed and must be at least the 12 bytes of the prefix, or
        // the unsigned subtraction wraps.
        return line + std::string(lineBytes - line.size(), 'x') + "\n";
    };
    // The limit counts the line feed: 16383 + 1 = 16384 bytes still compile, one more fails.
    const std::string fits = entry(16383);
    const std::string over = entry(16384);
    ASSERT_EQ(fits.size(), 16384u);
    EXPECT_EQ(CompileSource(fits + over + "*\x8D\x95 = black\n"), 0);
    EXPECT_EQ(recorder.keys, (std::vector<std::string>{"\x96{", "\x8D\x95"}));
    ASSERT_EQ(recorder.codes, std::vector<int>{-1004});

    // A text compile reads the same way.
    JDCodeTable table;
    table.Reset(false);
    // The record is given the table's address, so the table is declared first and outlives it.
    JDRecord record(&table);
    std::string messages;
    EXPECT_TRUE(JDLexer::CreateDefault()->CompileEntryTextReport(fits, record, table, messages)) << messages;
    EXPECT_FALSE(JDLexer::CreateDefault()->CompileEntryTextReport(over, record, table, messages));
    EXPECT_NE(messages.find("\x8Ds\x82\xAA\x92\xB7"), std::string::npos) << messages;
}

TEST_F(JDLexerFileTest, CallbackCountsLinesAndKeepsTheEntryLines)
{
    // Lines without a final line feed count too; the percentage is capped.
    Write("a\nb\nc", "three.txt");
    FileRecorder callback;
    callback.BeginFile(Path("three.txt"), 0);
    EXPECT_EQ(callback.totalLines, 3);
    EXPECT_EQ(callback.ProgressPercent(), 0);
    callback.currentLine = 7;
    EXPECT_EQ(callback.ProgressPercent(), 100);
    callback.BeginText("", 0);
    EXPECT_EQ(callback.ProgressPercent(), -1);

    callback.AppendLine("one", L"");
    callback.AppendLine("*two", L"");
    // StartEntry comes after the headword line was appended: it keeps that last line and drops
    // "one" before it.
    callback.StartEntry();
    callback.AppendLine("three", L"");
    callback.AppendLine("*four", L"");
    // EndEntry comes after the next headword line was appended, so "*four" is held back from this
    // entry's lines and becomes the first line of the next one.
    callback.EndEntry();
    std::string lines;
    EXPECT_EQ(callback.GetMessages(lines), 2);
    EXPECT_EQ(lines, "*two\nthree\n");
    callback.StartEntry();
    // GetMessages returns the line count and replaces the string's old content.
    EXPECT_EQ(callback.GetMessages(lines), 1);
    EXPECT_EQ(lines, "*four\n");
}

TEST(JDKindLetters, MapTheDependencyKinds)
{
    const std::vector<int> kinds = {-1, 0, 1, 2, 3, 4, 5, 6};
    std::string shortForm;
    std::string longForm;
    for (int kind : kinds) {
        // A zero result means the kind has no letter and shows as a dot. Kinds start at -1, so
        // position 2 of the string is kind 1.
        shortForm += JDKindLetter(kind) ? JDKindLetter(kind) : '.';
        longForm += JDKindLetterExtended(kind) ? JDKindLetterExtended(kind) : '.';
    }
    EXPECT_EQ(shortForm, "..>F....");
    EXPECT_EQ(longForm, "..>FH:I.");
}

}  // namespace
