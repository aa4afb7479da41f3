/*
 * Compiles short dictionary entry sources with JDLexer and checks the record, the report codes and
 * the message texts that come out. Most tests go through one helper, which compiles into a new
 * code table, reads the record back into a JDEntry and writes that out as one line of source.
 * Tests that need a table of their own choice, their own callback or the single elements of a
 * translation call the lexer directly. The code registry has to be set up before a compile, and
 * one global changes what the lexer completes, so the fixture sets up the first and resets the
 * second around each test.
 */
#include "dictsrc/JDLexer.h"

#include "dict/JDCodeTable.h"
#include "dict/JDDictSet.h"
#include "dict/JDFile.h"
#include "dict/JDRecord.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "entry/JDEntry.h"
#include "text/SJISConvert.h"
#include "text/SJISText.h"

#include "OneLine.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

// Source texts are Shift-JIS byte escapes; the comment or case name beside each says what it holds.

namespace {

// In C++20 a u8 literal consists of char8_t and does not convert to std::string. The bytes are
// only viewed as char and copied, up to the terminating zero.
std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

// Collects the message lines and the code of every report.
class Recorder : public JDCCallbackS {
public:
    // The base class still builds the message line, and its answer is passed on unchanged.
    // Recording therefore has no say in whether the compile goes on, which matters because a
    // non-zero answer stops it.
    int Report(int kind, int code, const std::string& text) override
    {
        codes.push_back(code);
        return JDCCallbackS::Report(kind, code, text);
    }
    std::vector<int> codes;
};

// After a failed compile only ok, messages and codes are filled. The other fields keep their empty
// defaults, so a test has to check ok before it draws anything from key or text.
struct Compiled {
    bool ok = false;
    std::string messages;
    std::vector<int> codes;
    std::string key;
    std::vector<std::string> headwords;
    // Class and conjugation are kept as symbol names, not as numbers, so that a case can be read
    // without the code table. The conjugation is empty for the nouns below.
    std::string classSymbol;
    std::string conjSymbol;
    std::string text;  // the entry written back as source, one line
    std::vector<uint8_t> body;
};

// The record stores an index that has a meaning only together with its table. GetCode turns the
// index into a code, and the registry turns the code into a name. A null name becomes an empty
// text, because constructing a std::string from a null pointer is undefined.
std::string Symbol(const JDCodeTable& table, uint8_t index)
{
    const char* name = jdcode_name(table.GetCode(index));
    return name ? name : "";
}

// With options 0 the source is Shift-JIS entry text; the JDLexer mode flags are or-ed in for UTF-8
// and for word lists. Each call has its own table, so results of two calls can be compared by
// symbol and text, while their body bytes are comparable only if both tables numbered the codes
// alike.
Compiled Compile(const std::string& source, int options = 0)
{
    Compiled result;
    JDCodeTable table;
    table.Reset(false);
    // The record has to be bound to the very table that is passed to the compile below; with
    // another one the compile fails. The table is declared first and so outlives the record that
    // refers to it.
    JDRecord record(&table);
    auto lexer = JDLexer::CreateWithMode(options);
    Recorder recorder;
    result.ok = lexer->CompileEntryText(source, record, table, &recorder);
    // Messages and codes are taken before the early return, since the error cases need them from a
    // compile that gave no record.
    result.messages = recorder.Messages();
    result.codes = recorder.codes;
    if (!result.ok)
        return result;
    result.key = record.key;
    result.headwords = record.headwords;
    result.classSymbol = Symbol(table, record.classIndex);
    result.conjSymbol = Symbol(table, record.conjugationIndex);
    result.body = record.body;
    JDEntry entry;
    // EXPECT is needed here: the ASSERT macros return without a value and cannot stand in a
    // function that returns a result. Every successful compile in these tests thereby also checks
    // that its record can be read.
    EXPECT_TRUE(entry.ReadRecord(record, JDOrigin{}));
    std::string text;
    JDEntry::ToText(entry, text, 0);
    result.text = OneLine(text);
    return result;
}

class JDLexerTest : public ::testing::Test {
protected:
    void SetUp() override { InitCodeRegistry(); }
    // The reset stands here and not in the test that sets the global, because TearDown also runs
    // after a failed assertion. Otherwise one failure could change the completions in the tests
    // after it.
    void TearDown() override { g_egdicJtData = 0; }
};

// The key is what the record stores, which for a conjugating word is the stem alone: the headword
// 8F 91 82 AD with (V,K5) has the key 8F 91. The text shows the full headword again, together with
// whatever the lexer completed.
struct EntryCase {
    const char* name;
    std::string source;
    std::string key;
    std::string classSymbol;
    std::string conjSymbol;
    std::string text;
};

// The expected text differs from the source on purpose: it uses the writer's own layout and makes
// completions visible. A word class given as /V/R5/ comes back as (V,R5), and a pattern without
// slots comes back as a lone plus sign.
TEST_F(JDLexerTest, EntriesCompileToTheirRecords)
{
    // How much the source says about a noun decides its count code. "= book" has no class and
    // becomes book(N)/UC/, "= book(N)" becomes book(N)/C/, and a form list or PL also leads to C.
    // Some literals are split, as in "\xAA" "2", because a hex escape takes in every hex digit
    // that follows it; joined, the 2 would become part of the escape.
    const EntryCase cases[] = {
        {"built-in headword on one line", "*__unknown_n(N) = unknown(N)/UC/NODEF/NOINDEF/", "__unknown_n", "N", "",
         "*\"__unknown_n\"(N) + = unknown(N)/UC/NODEF/NOINDEF/"},
        {"no word class means (N), noun gets E_N and UC", "*\x96{ = book", "\x96{", "N", "", "*\x96{(N) + = book(N)/UC/"},
        {"class group with a form list gets C after the forms", "*\x96{(N)\n= book(N, books)", "\x96{", "N", "",
         "*\x96{(N) + = book(N,\"books\")/C/"},
        {"a plural word without class gets E_N and C", "*\x96{(N)\n= book/PL", "\x96{", "N", "", "*\x96{(N) + = book(N)/C/PL/"},
        {"verb is stored by its stem", "*\x8F\x91\x82\xAD(V,K5)\n+1\x82\xAA" "2\x82\xF0\n=1 write(V) 2", "\x8F\x91", "V", "K5",
         "*\x8F\x91\x82\xAD(V,K5) + 1\x82\xAA 2\x82\xF0 = 1 write(V) 2"},
        {"slash form of the word class", "*\x91\x96\x82\xE9/V/R5/ = run(V)", "\x91\x96", "V", "R5", "*\x91\x96\x82\xE9(V,R5) + = run(V)"},
        {"parentheses around two-byte characters are dropped", "*(\x82\xA8)\x92\x83 = tea", "\x82\xA8\x92\x83", "N", "",
         "*\x82\xA8\x92\x83(N) + = tea(N)/UC/"},
        {"comments after any token", "*\x96{(N) # headword\n= book # translation\n# end", "\x96{", "N", "",
         "*\x96{(N) + = book(N)/UC/"},
        {"two translations and two patterns", "*\x8C\xA9\x82\xE9(V,UL)\n+1\x82\xAA" "2\x82\xF0\n= 1 see(V) 2\n= 1 look(V) at 2\n+1\x82\xAA\n=1 look(V)",
         "\x8C\xA9", "V", "UL", "*\x8C\xA9\x82\xE9(V,UL) + 1\x82\xAA 2\x82\xF0 = 1 see(V) 2 = 1 look(V) at 2 + 1\x82\xAA = 1 look(V)"},
        {"class group of a noun gets C", "*\x96{(N)\n= book(N)", "\x96{", "N", "", "*\x96{(N) + = book(N)/C/"},
        {"full-width space does not end case attributes", "*\x96{(N)\n+1\x82\xAA\x81@HUM\n= 1 book", "\x96{", "N", "",
         "*\x96{(N) + 1/HUM/\x82\xAA = 1 book(N)/UC/"},
        {"context group of a following code only", "*\x96{(N)[,KUTEN] = book", "\x96{", "N", "",
         "*\x96{(N) [,KUTEN] + = book(N)/UC/"},
        {"be of a verb gets E_V", "*\x82\xA0\x82\xE9(V,R5)\n+1\x82\xAA\n= 1 be", "\x82\xA0", "V", "R5", "*\x82\xA0\x82\xE9(V,R5) + 1\x82\xAA = 1 be(V)"},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Compiled got = Compile(c.source);
        // A row that does not compile ends the whole test, as its other fields would be empty. The
        // comparisons below use EXPECT, so one wrong row does not hide the next.
        ASSERT_TRUE(got.ok) << got.messages;
        EXPECT_EQ(got.key, c.key);
        EXPECT_EQ(got.classSymbol, c.classSymbol);
        EXPECT_EQ(got.conjSymbol, c.conjSymbol);
        EXPECT_EQ(got.text, c.text);
    }
}

// Extra headwords have no class group of their own, so the ending 82 E9 found on the first
// headword is cut from each of them: 82 DD 82 E9 is stored as 82 DD. The ending must therefore be
// the same in all; a different one is the error -3007 in the problem table below.
TEST_F(JDLexerTest, ExtraHeadwordsLoseTheEndingOfTheHeadword)
{
    const Compiled got = Compile("*\x8C\xA9\x82\xE9(V,UL)|\x82\xDD\x82\xE9|\x8A\xCF\x82\xE9 = see(V)");
    ASSERT_TRUE(got.ok) << got.messages;
    EXPECT_EQ(got.key, "\x8C\xA9");
    EXPECT_EQ(got.headwords, (std::vector<std::string>{"\x82\xDD", "\x8A\xCF"}));
}

// The slot number inside the parentheses passes to every element of the group, so "book" and "of"
// both carry 2, while "by" stands outside and stays at 0. A slot is an element without a word,
// which is why it appears here with an empty text.
TEST_F(JDLexerTest, GroupGivesItsCaseNumberToItsWords)
{
    JDEntry entry;
    std::string messages;
    ASSERT_TRUE(JDLexer::CreateDefault()->CompileEntryReport("*\x96{(N)\n+1\x82\xAA" "2\x82\xCC\n= (book(N)/C of 2) by 1", entry, messages))
        << messages;
    // at() throws when the entry has no pattern, so a wrong result ends the test as a failure
    // instead of reading outside the vector.
    const JDTrans* trans = entry.patterns.at(0).GetTrans(0);
    ASSERT_TRUE(trans);
    std::vector<std::pair<std::string, int>> elems;
    for (const JDTransElem& e : trans->elems)
        elems.emplace_back(e.word ? e.word->text : "", e.caseNo);
    EXPECT_EQ(elems, (std::vector<std::pair<std::string, int>>{{"book", 2}, {"of", 2}, {"", 2}, {"by", 0}, {"", 1}}));
}

// The bracketed note stands between two words here. It must end up in the translation's comment
// and leave exactly two elements behind.
TEST_F(JDLexerTest, ATranslationCommentBelongsToTheTranslationOnly)
{
    JDEntry entry;
    std::string messages;
    ASSERT_TRUE(JDLexer::CreateDefault()->CompileEntryReport("*\x96{(N)\n= a(A) [note] book(N)/C", entry, messages))
        << messages;
    const JDTrans* trans = entry.patterns.at(0).GetTrans(0);
    ASSERT_TRUE(trans);
    EXPECT_EQ(trans->comment, "note");
    std::vector<std::string> words;
    for (const JDTransElem& e : trans->elems)
        words.push_back(e.word ? e.word->text : "");
    EXPECT_EQ(words, (std::vector<std::string>{"a", "book"})) << "the element before the comment is not repeated";
}

// With 0 in the global the same source gives book(N)/UC/. With 1 the class N is still completed
// and only the count code is left out, so the two completions do not depend on each other.
TEST_F(JDLexerTest, ThaiTablesLeaveOutTheCountCompletion)
{
    g_egdicJtData = 1;
    EXPECT_EQ(Compile("*\x96{ = book").text, "*\x96{(N) + = book(N)");
}

// Fifty two-byte characters make 100 bytes and are accepted; one more makes 102 bytes and is
// refused with -1007, as an error and not as a shortened headword.
TEST_F(JDLexerTest, HeadwordLengthLimits)
{
    std::string fifty;
    for (int i = 0; i < 50; ++i)
        fifty += "\x82\xA0";
    EXPECT_TRUE(Compile("*" + fifty + " = x").ok);
    EXPECT_FALSE(Compile("*" + fifty + "\x82\xA0 = x").ok);
    EXPECT_EQ(Compile("*" + fifty + "\x82\xA0 = x").codes, std::vector<int>{-1007});
}

// The code alone does not tell an error from a warning: -3002 drops a verb without a conjugation
// type but only warns for an adjective. Hence the separate flag, and the word "warning" in the
// message of each row that compiles.
struct ErrorCase {
    const char* name;
    std::string source;
    bool compiles;        // warnings only
    int code;             // of the first report
    std::string message;  // the first collected line
};

TEST_F(JDLexerTest, ProblemsAreReportedWithTheirTexts)
{
    // A message starts with the source line, counted from 1, on which the problem was noticed: the
    // group left open on the translation line gives :3:, a bad class on the headword line gives
    // :1:. The message texts are Shift-JIS like the sources, and their literals are split after a
    // hex escape for the same reason. A new row needs the code and text of the first report only.
    const ErrorCase cases[] = {
        {"headword line without a group", "*\x96{\n= book", false, -1004, ":1: \x83V\x83\x93\x83^\x83" "b\x83N\x83X\x83G\x83\x89\x81[(\x97\\\x8A\xFA\x82\xB5\x82\xC8\x82\xA2\x89\xFC\x8Ds)\n"},
        {"plain ASCII headword", "*abc = x", false, -1004, ":1: \x83V\x83\x93\x83^\x83" "b\x83N\x83X\x83G\x83\x89\x81[: abc\n"},
        {"no entry at all", "just text\n", false, -1001, ":1: \x97\\\x8A\xFA\x82\xB5\x82\xC8\x82\xA2 EOF\n"},
        {"unknown word class", "*\x96{(QQQ) = book", false, -1003, ":1: \x96\xA2\x92m\x82\xCC\x8BL\x8D\x86: QQQ\n"},
        {"class not allowed", "*\x96{(C) = book", false, -3000, ":1: \x95s\x90\xB3\x82\xC8\x95i\x8E\x8C: C\n"},
        {"empty word-class group", "*\x96{() = book", false, -3001, ":1: \x95i\x8E\x8C\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\n"},
        {"verb without conjugation type", "*\x8F\x91\x82\xAD(V) = write(V)", false, -3002, ":1: \x8A\x88\x97p\x8C^\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\n"},
        {"adjective without conjugation type", "*\x8D\x82\x82\xA2(A) = high(A)", true, -3002, ":1: warning: \x8A\x88\x97p\x8C^\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\n"},
        {"ending that fits no rule", "*\x96{(V,K5) = x(V)", false, -3007, ":1: \x8A\x88\x97p\x8C\xEA\x94\xF6\x82\xAA\x95s\x90\xB3: \x96{\n"},
        {"extra headword with another ending", "*\x8C\xA9\x82\xE9(V,UL)|\x82\xDD\x82\xBD = see(V)", false, -3007,
         ":1: \x8A\x88\x97p\x8C\xEA\x94\xF6\x82\xAA\x8E\xE5\x8C\xA9\x8Fo\x82\xB5\x82\xC6\x95s\x88\xEA\x92v: \x82\xDD\x82\xBD\n"},
        {"headword of marks only", "*<abc> = x", false, -1009, ":1: \x8C\xA9\x8Fo\x82\xB5\x83G\x83\x89\x81[: \n"},
        {"group without case number", "*\x96{ = (book)", false, -3005, ":1:  ( ) \x93\xE0\x82\xC9\x8Ai\x94\xD4\x8D\x86\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\n"},
        {"group left open", "*\x96{(N)\n+1\x82\xCC\n= (book 1\n", false, -1004, ":3: \x83O\x83\x8B\x81[\x83v ( ) \x82\xAA\x95\xC2\x82\xB6\x82\xC4\x82\xC8\x82\xA2\n"},
        {"case number not in the pattern", "*\x96{(N)\n+1\x82\xAA\n= 2 book", false, -3005, ":3: \x83p\x83^\x81[\x83\x93\x82\xC9\x82\xC8\x82\xA2\x8Ai\x94\xD4\x8D\x86: 2\n"},
        {"unclosed quote", "*\x96{ = \"book", false, -1004, ":1: \x96\xF3\x8C\xEA\x8BL\x8Fq\x83G\x83\x89\x81[: \"book\n"},
        {"empty context group", "*\x96{(N)[] = book", false, -3003, ":1: \x91O\x90\xDA\x8F\xEE\x95\xF1\x82\xAA\x82\xC8\x82\xA2\n"},
        {"preceding code without comma", "*\x96{(N)[NN] = book", false, -3004, ":1: \x8C\xE3\x90\xDA\x8F\xEE\x95\xF1\x82\xAA\x82\xC8\x82\xA2\n"},
        {"unknown preceding code", "*\x96{(N)[QQ,] = book", false, -1003, ":1: \x96\xA2\x92m\x82\xCC\x91O\x90\xDA\x83R\x81[\x83h: QQ\n"},
        {"context pattern that does not compile", "*\x96{(N)[,/x(/] = book", false, -1004,
         ":1: Unmatched () ; can't find ')'\n"},
        {"unknown symbol in a case element", "*\x96{(N)\n+1\x82\xAAQQQ\n= 1 book", true, -1003, ":2: warning: \x96\xA2\x92m\x82\xCC\x8BL\x8D\x86: QQQ\n"},
        {"key: outside the headword element", "*\x96{(N)\n+1\x82\xAAkey:x\n= 1 book", false, -1005,
         ":2: $ \x88\xC8\x8AO\x82\xC9\x82\xCD key: \x82\xCD\x8Ew\x92\xE8\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1: key:x\n"},
        {"only ones1 to ones5 exist", "*\x96{ = book(N)/ones:6", true, -1003, ":1: warning: \x96\xA2\x92m\x82\xCC\x8BL\x8D\x86: ones6\n"},
        {"*MORE for a noun", "*\x96{ = book(N,*MORE)", true, -1005, ":1: warning: \x8C`\x97" "e\x8E\x8C\x81" "E\x95\x9B\x8E\x8C\x88\xC8\x8AO\x82\xD6\x82\xCC *MORE \x8Ew\x92\xE8\n"},
        {"C and UC in one element", "*\x96{ = book(N)/C/UC", true, -3006, ":1: warning: \x89\xC2\x8EZ\x8F\xEE\x95\xF1\x96\xB5\x8F\x82: C vs UC\n"},
        {"semantic feature on a translation", "*\x96{ = book(N)/UC/HUM", true, -1005,
         ":1: warning: \x96\xF3\x82\xC9\x88\xD3\x96\xA1\x91" "f\x90\xAB\x82\xAA\x8Ew\x92\xE8\x82\xB3\x82\xEA\x82\xBD: HUM\n"},
        {"verb translation without English class", "*\x8F\x91\x82\xAD(V,K5) = write", true, -3001, ":1: warning: \x89p\x8C\xEA\x95i\x8E\x8C\x8Ew\x92\xE8\x82\xAA\x82\xC8\x82\xA2\n"},
        {"a blank ends the attributes of a case element", "*\x96{(N)\n+1\x82\xAA HUM\n= 1 book", false, -1004,
         ":2: \x83V\x83\x93\x83^\x83" "b\x83N\x83X\x83G\x83\x89\x81[: HUM\n"},
        {"braced item", "*\x96{(N)\n+1\x82\xAA{x}\n= 1 book", true, -1006, ":2: warning: \x90\x84\x8F\xA7\x82\xB5\x82\xC8\x82\xA2 {...} : {x}\n"},
        {"function-word class with a non-case code", "*\x96{(JSKAK,HUM) = x", false, -1005, ":1: \x95t\x91\xAE\x8C\xEA\x83R\x81[\x83h\x82\xC5\x82\xC8\x82\xA2\x8BL\x8D\x86: HUM\n"},
        {"detailed class that is not one", "*\x96{(N HUM) = x", false, -1005, ":1: \x8F\xDA\x8D\xD7\x95i\x8E\x8C\x82\xC5\x82\xCD\x82\xC8\x82\xA2\x8BL\x8D\x86: HUM\n"},
        {"conjugation flag that is not one", "*\x8F\x91\x82\xAD(V,K5 HUM) = x(V)", false, -1005, ":1: \x8A\x88\x97p\x8C^\x83t\x83\x89\x83O\x82\xC5\x82\xCD\x82\xC8\x82\xA2\x8BL\x8D\x86: HUM\n"},
        {"unknown following code", "*\x96{(N)[,QQ] = x", false, -1003, ":1: \x96\xA2\x92m\x82\xCC\x8C\xE3\x90\xDA\x83R\x81[\x83h: QQ\n"},
        {"second comma in a context group", "*\x96{(N)[,,] = x", false, -1004, ":1: \x97\\\x8A\xFA\x82\xB5\x82\xC8\x82\xA2 \",\"\n"},
        {"comma before the word class", "*\x96{(,N) = x", false, -1004, ":1: \x97\\\x8A\xFA\x82\xB5\x82\xC8\x82\xA2 , ,\n"},
        {"word-class group before the headword", "*(N) = x", false, -1009, ":1: \x8C\xA9\x8Fo\x82\xB5\x82\xAA\x82\xC8\x82\xA2\n"},
        {"symbol in the wrong place of the slash form", "*\x96{/N QQ/ = x", false, -1004, ":1: \x97\\\x8A\xFA\x82\xB5\x82\xC8\x82\xA2: QQ\n"},
        {"GOK after a verb", "*\x8F\x91\x82\xAD(V,K5,GOK) = x(V)", false, -1005, ":1: \x97\\\x8A\xFA\x82\xB5\x82\xC8\x82\xA2 GOK\n"},
        {"PL with UC", "*\x96{ = x(N)/PL/UC", true, -3006, ":1: warning: \x89\xC2\x8EZ\x8F\xEE\x95\xF1\x96\xB5\x8F\x82: PL vs UC\n"},
        {"unknown English class", "*\x96{ = x(QQQ)", true, -1003, ":1: warning: \x96\xA2\x92m\x82\xCC\x8BL\x8D\x86(\x95i\x8E\x8C\x81H): QQQ\n"},
        {"ideographic comma between case attributes", "*\x96{(N)\n+1\x82\xAA\x81" "AHUM\n= 1 x", true, -1006, ":2: warning: \x8BL\x8D\x86\x8B\xE6\x90\xD8\x82\xE8\x82\xCC\x81u\x81" "A\x81v\x82\xCD\x90\x84\x8F\xA7\x82\xB5\x82\xC8\x82\xA2\n"},
        {"noun translation without an English word", "*\x96{(N)\n+1\x82\xAA\n= 1/PL", false, -1004, ":3: \x95i\x8E\x8C\x95\xE2\x8A\xAE\x88\xCA\x92u\x95s\x96\xBE\n"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Compiled got = Compile(c.source);
        EXPECT_EQ(got.ok, c.compiles);
        // front() on an empty vector is undefined, so 0 stands for "nothing reported". No row
        // expects 0, and a missing report therefore fails the comparison.
        EXPECT_EQ(got.codes.empty() ? 0 : got.codes.front(), c.code);
        // Later messages of the same entry may follow the first.
        EXPECT_EQ(got.messages.substr(0, c.message.size()), c.message);
    }
}

TEST_F(JDLexerTest, AWarningKeepsTheEntryAnErrorDropsIt)
{
    // The same completion: nouns are completed silently, other classes are warned about.
    EXPECT_TRUE(Compile("*\x8F\x91\x82\xAD(V,K5) = write").ok);
    // An unknown symbol is an error as the word class of the headword, but only a warning inside a
    // case element. The place of the symbol decides whether the entry survives.
    EXPECT_FALSE(Compile("*\x96{(QQQ) = book").ok);
}

// A callback that answers non-zero stops the compile at once: no further report, no record.
TEST_F(JDLexerTest, CallbackCanStopTheCompile)
{
    // Derives from the plain callback, because only the codes matter here and no message text has
    // to be collected.
    class Stopper : public JDCCallback {
    public:
        int Report(int, int code, const std::string&) override
        {
            codes.push_back(code);
            return 1;
        }
        std::vector<int> codes;
    } stopper;
    JDCodeTable table;
    table.Reset(false);
    JDRecord record(&table);
    // QQQ and RRR are both unknown and each gives a -1003 warning. Warnings alone do not fail a
    // compile, so the false result below comes from the callback's answer, and the single code
    // shows that RRR was not reported any more.
    const std::string twoWarnings = "*\x96{(N)\n+1\x82\xAAQQQ/RRR\n= 1 book";
    EXPECT_FALSE(JDLexer::CreateDefault()->CompileEntryText(twoWarnings, record, table, &stopper));
    EXPECT_EQ(stopper.codes, std::vector<int>{-1003});
    EXPECT_EQ(Compile(twoWarnings).codes, (std::vector<int>{-1003, -1003})) << "without stopping both are reported";
}

// The target is one record, so a source that yields two is refused, whether through a second
// headword of the same entry or through a second entry. Comment lines and blank lines yield none
// and may stand before and after the entry.
TEST_F(JDLexerTest, TextMustGiveExactlyOneRecord)
{
    EXPECT_FALSE(Compile("*\x96{(N)\n-\x8F\x91\x95\xA8(N)\n= book").ok) << "two headwords give two records";
    EXPECT_FALSE(Compile("*\x96{ = book\n*\x8E\x86 = paper").ok);
    EXPECT_TRUE(Compile("# leading comment\n\n*\x96{ = book\n\n# trailing comment\n").ok);
}

// Both tables get the same reset, so the refusal depends on which table the record belongs to and
// not on different contents. A null callback is accepted; the result is then the only sign of
// failure.
TEST_F(JDLexerTest, RecordMustBeBoundToTheGivenTable)
{
    JDCodeTable table;
    table.Reset(false);
    JDCodeTable other;
    other.Reset(false);
    JDRecord record(&other);
    EXPECT_FALSE(JDLexer::CreateDefault()->CompileEntryText("*\x96{ = book", record, table, nullptr));
}

// Class, conjugation and third codes take one byte each in the record: a code whose index in the
// dictionary's table does not fit fails the entry instead of being stored as another code.
TEST_F(JDLexerTest, CodesBeyondTheRecordsByteFailTheEntry)
{
    // The code has to lie outside the range 1 to 399 that fills the second table, so that it still
    // needs a new index there. It must also have a name in the registry, since its symbol is
    // written into the source.
    const int32_t farCode = 900;
    const std::string symbol = jdcode_name(farCode);
    const std::string source = "*\x8F\x91\x82\xAD(V,K5," + symbol + ") = write(V)";
    JDCodeTable table;
    table.Reset(false);
    JDRecord fits(&table);
    ASSERT_TRUE(JDLexer::CreateDefault()->CompileEntryText(source, fits, table, nullptr));
    // The stored index is looked up through the table, because which index a code receives depends
    // on what the table already holds.
    EXPECT_EQ(table.GetCode(fits.formIndex), farCode);

    JDCodeTable full;
    full.Reset(false);
    std::vector<uint8_t> used;
    // A byte reaches up to 255, so after 399 codes the next new one gets an index that no longer
    // fits. The vector only takes the encoded output and is not looked at.
    for (int32_t code = 1; code < 400; ++code)
        full.EncodeCode(code, used);
    JDRecord record(&full);
    Recorder recorder;
    EXPECT_FALSE(JDLexer::CreateDefault()->CompileEntryText(source, record, full, &recorder));
    // The single report names the far code, so V and K5 still have indexes that fit, and the
    // failure is due to the third code alone.
    EXPECT_EQ(recorder.codes, std::vector<int>{-1005});
    EXPECT_EQ(recorder.Messages(), ":1: \x97\\\x8A\xFA\x82\xB5\x82\xC8\x82\xA2 " + symbol + "\n");
}

// The first written text may differ from the source in layout and completions, so the check starts
// one step later: that text, compiled and written again, must be identical, and both records must
// agree.
TEST_F(JDLexerTest, EntryWrittenBackCompilesToTheSameRecord)
{
    const std::string sources[] = {
        "*\x8F\x91\x82\xAD(V,K5)\n+1\x82\xAA" "2\x82\xF0\n=1 write(V) 2\n= 1 \"put down\"(V) 2",
        "*\x96{(N)\n= book(N, books)\n+1\x82\xCC\n= book(N)/C of 1 [\x92\x8D]",
        "*__unknown_n(N) = unknown(N)/UC/NODEF/NOINDEF/",
        "*\x90\xC3\x82\xA9\x82\xBE(A,D1) = quiet(A, quieter, quietest)",
        // Groups: several words of one slot, the slot first, and a preposition that takes the
        // number of the slot after it when the entry is read.
        "*\x96{(N)\n+1\x82\xAA" "2\x82\xCC\n= (book(N)/C of 2) by(P) 1\n= (2 tome(N)) (copy(N) 1)",
    };
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        JDCodeTable table;
        table.Reset(false);
        JDRecord first(&table);
        std::string messages;
        ASSERT_TRUE(JDLexer::CreateDefault()->CompileEntryTextReport(source, first, table, messages)) << messages;
        JDEntry entry;
        ASSERT_TRUE(entry.ReadRecord(first, JDOrigin{}));
        std::string text;
        JDEntry::ToText(entry, text, 0);
        // Bound to the same table as the first record. With two tables the same code could get
        // different indexes, and the byte comparison of class, conjugation and body would then
        // mean nothing.
        JDRecord second(&table);
        ASSERT_TRUE(JDLexer::CreateDefault()->CompileEntryTextReport(text, second, table, messages)) << messages;
        JDEntry again;
        ASSERT_TRUE(again.ReadRecord(second, JDOrigin{}));
        std::string textAgain;
        JDEntry::ToText(again, textAgain, 0);
        EXPECT_EQ(textAgain, text);
        EXPECT_EQ(second.key, first.key);
        EXPECT_EQ(second.classIndex, first.classIndex);
        EXPECT_EQ(second.conjugationIndex, first.conjugationIndex);
        EXPECT_EQ(second.body, first.body);
    }
}

// Entry source given as UTF-8 has to be expressible in Shift-JIS, which the key shows: it holds
// the Shift-JIS bytes. A Hangul syllable has no such form and fails the entry with -1011, and the
// message quotes the character in UTF-8, the encoding of the source.
TEST_F(JDLexerTest, Utf8SourceWithoutShiftJisFormFailsWithTheCharacters)
{
    const Compiled plain = Compile(Utf8(u8"*本 = book"), JDLexer::kUTF8);
    EXPECT_TRUE(plain.ok) << plain.messages;
    EXPECT_EQ(plain.key, "\x96{");
    const Compiled korean = Compile(Utf8(u8"*本 = book\uD55C"), JDLexer::kUTF8);
    EXPECT_FALSE(korean.ok);
    EXPECT_EQ(korean.messages, std::string(":1: errorcode=-1011: ") + Utf8(u8"\uD55C") + "\n");
}

// A line is a word, a tab and a translation, and is treated like the noun entry "* word =
// translation"; blanks at the end of the translation are dropped. A line without a tab is a format
// error that names its own line, so a good first line does not save a bad second one. An empty
// word is refused with -1009. Under kUTF8 the messages are UTF-8 as well.
TEST_F(JDLexerTest, WordLinesCompileAsNouns)
{
    const int options = JDLexer::kUTF8 | JDLexer::kListAsWritten | JDLexer::kTabList;
    const Compiled word = Compile(Utf8(u8"本\tbook  "), options);
    ASSERT_TRUE(word.ok) << word.messages;
    EXPECT_EQ(word.key, "\x96{");
    EXPECT_EQ(word.text, "*\x96{(N) + = book(N)/UC/");

    // The kind of character that fails an entry source is accepted here, because it stands in the
    // translation of a word list.
    const Compiled korean = Compile(Utf8(u8"本\t\uCC45"), options);
    ASSERT_TRUE(korean.ok) << korean.messages;

    EXPECT_EQ(Compile(Utf8(u8"本"), options).messages, Utf8(u8":1: フォーマットエラー\n"));
    EXPECT_EQ(Compile(Utf8(u8"本\tbook\n紙"), options).messages, Utf8(u8":2: フォーマットエラー\n"));
    EXPECT_EQ(Compile(Utf8(u8"\tbook"), options).messages, ":1: errorcode=-1009: \n");
}

// The record keeps the character in a form that SJISXToWide can turn back. Comparing the wide text
// checks the round trip without fixing how the stored bytes look.
TEST_F(JDLexerTest, WordListTranslationKeepsCharactersOutsideShiftJis)
{
    const int options = JDLexer::kUTF8 | JDLexer::kListAsWritten | JDLexer::kTabList;
    JDCodeTable table;
    table.Reset(false);
    JDRecord record(&table);
    ASSERT_TRUE(JDLexer::CreateWithMode(options)->CompileEntryText(Utf8(u8"本\t\uCC45"), record, table, nullptr));
    JDEntry entry;
    ASSERT_TRUE(entry.ReadRecord(record, JDOrigin{}));
    ASSERT_EQ(entry.PatternCount(), 1u);
    const JDTrans* trans = entry.patterns[0].GetTrans(0);
    // The conditions run from left to right: the pointer is tested before the element count, and
    // the count before the first element is touched.
    ASSERT_TRUE(trans && trans->ElemCount() == 1 && trans->elems[0].word);
    std::wstring wide;
    SJISXToWide(trans->elems[0].word->text, wide);
    EXPECT_EQ(wide, L"\uCC45");
}

// In a quoted field a doubled quote stands for one, so "a ""good"" book" is the word a "good"
// book. The writer puts it in single quotes, as it holds both blanks and double quotes. A field
// whose quote is never closed is a format error, for tab lists as well.
TEST_F(JDLexerTest, CommaAndQuotedWordLists)
{
    EXPECT_EQ(Compile("\x96{,\"a \"\"good\"\" book\"", JDLexer::kCommaList).text,
              "*\x96{(N) + = 'a \"good\" book'(N)/UC/");
    EXPECT_EQ(Compile("\x96{\t\"open", JDLexer::kTabList).messages, ":1: \x83t\x83H\x81[\x83}\x83" "b\x83g\x83G\x83\x89\x81[\n");
}

// The dictionary set is asked first and the given source is only the fallback. An entry compiled
// from the source takes the passed origin, for itself and for its pattern. With an empty set, a
// null source or one without a translation gives no entry.
TEST_F(JDLexerTest, BuiltinEntryComesFromTheSetOrFromItsSource)
{
    const JDOrigin origin{6, 3, 7};
    JDDictSet empty;
    JDEntry compiled;
    auto lexer = JDLexer::CreateDefault();
    ASSERT_TRUE(CompileBuiltinEntry("__unknown_n", empty, compiled, origin, *lexer,
                                    "*__unknown_n(N) = unknown(N)/UC/"));
    EXPECT_EQ(compiled.origin, origin);
    ASSERT_EQ(compiled.PatternCount(), 1u);
    EXPECT_EQ(compiled.patterns[0].origin, origin);

    JDEntry none;
    EXPECT_FALSE(CompileBuiltinEntry("__unknown_n", empty, none, origin, *lexer, nullptr));
    EXPECT_FALSE(CompileBuiltinEntry("__unknown_n", empty, none, origin, *lexer, "*__unknown_n(N)"));

    const TestFolder dir("jdlexer-builtin");
    // The inner block closes the file and ends its lifetime before the set opens the same path for
    // reading.
    const std::string base = (dir.Path() / "user").string();
    {
        JDFile file;
        ASSERT_TRUE(file.Open(base, "w", 0, true, 0));
        // The record uses the file's own code table, as the indexes it stores have to be valid in
        // the file it is added to.
        JDRecord record(&file.CodeTable());
        ASSERT_TRUE(lexer->CompileEntryText("*__unknown_n(N) = stored(N)/UC/", record, file.CodeTable(), nullptr));
        ASSERT_TRUE(file.AddRecord(record));
        ASSERT_TRUE(file.Close());
    }
    JDDictSet set;
    ASSERT_TRUE(set.AddUserDictionary(base, "10", false));
    JDEntry stored;
    // A source is passed here too, and it says "unknown". Finding "stored" in the text is what
    // proves that the dictionary won.
    ASSERT_TRUE(CompileBuiltinEntry("__unknown_n", set, stored, origin, *lexer, "*__unknown_n(N) = unknown(N)/UC/"));
    std::string text;
    JDEntry::ToText(stored, text, 0);
    EXPECT_NE(text.find("stored"), std::string::npos) << text;
    // An entry from the dictionary does not take the passed origin.
    EXPECT_NE(stored.origin, origin);
    set.CloseAll();
}

// Every cut of a full entry, and random damage to it, is compiled without a fault; a cut before
// the translation's first word never gives an entry.
TEST_F(JDLexerTest, TruncatedAndDamagedSourcesAreRefusedSafely)
{
    // One text brings together an extra headword, a context pattern, a comment, an optional slot,
    // a key, form lists, attributes, a group and a second headword, so that a cut or a changed
    // byte can hit each of them.
    const std::string source =
        "*\x8C\xA9\x82\xE9(V,UL)|\x82\xDD\x82\xE9[,/x/s] # c\n+1\x82\xAA(2\x82\xF0)$key:k\n= 1 see(V,\"sees\" saw, seen)/DE=at/ones:1 2 [\x92\x8D]\n"
        "= (1 look(V) at 2)\n+>\x82\xAA\n= \"it's\"(N, *NOINF)/PL\n-\x8A\xCF\x82\xE9(V,UL) = view(V)\n";
    const size_t firstWord = source.find("see");
    for (int options : {0, JDLexer::kUTF8}) {
        // Runs up to and including the full length. From the first word on a cut may or may not
        // give an entry, so nothing is asserted there beyond what Compile itself checks.
        for (size_t cut = 0; cut <= source.size(); ++cut) {
            const Compiled got = Compile(source.substr(0, cut), options);
            if (cut < firstWord) {
                EXPECT_FALSE(got.ok) << cut;
            }
        }
    }
    // A fixed seed gives the same sequence in each run, so a failing round can be repeated.
    std::mt19937 random(20261212);
    for (int round = 0; round < 2000; ++round) {
        std::string damaged = source;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i)
            damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
        // The result is dropped, but Compile still expects a readable record whenever the lexer
        // accepts the damaged text. The same damage goes through entry and word-list modes, which
        // split the text differently.
        Compile(damaged, 0);
        Compile(damaged, JDLexer::kUTF8);
        Compile(damaged, JDLexer::kUTF8 | JDLexer::kListAsWritten | JDLexer::kTabList);
        Compile(damaged, JDLexer::kCommaList);
    }
}

// Restrictions and generation codes are stored by value and written back by the code of that value,
// so every one of them must come back as written, among them codes whose symbol once shared its
// value with another (jprep and PREP with prep, jpost and POST with post).
TEST_F(JDLexerTest, RestrictionAndGenerationCodesComeBackAsWritten)
{
    const std::string kaku = "*\x8F\x91\x82\xAD(V,K5) + 1/HUM/\x82\xAA 2\x82\xF0";  // *書く(V,K5) + 1/HUM/が 2を
    // These sources are already in the writer's layout, with each attribute list closed by a
    // slash, so the output can be compared with the source itself. A code added here has to be
    // written the same way.
    const std::string sources[] = {
        kaku + " $/R_QS/STRICT/NOLOCT/R_NS/MOD_ADJ/SUPER/NPAS/R_CD/NOLEARN/ = 1 write(V)/no_def/must_indef/"
               "as_singular/ones3/jprep/PREP/kselectjosa2/GPL/c_obj/ 2",
        "*\x8F\x91\x82\xAD(V,K5) + 1/HUM/STRICT/UNMOD/\x82\xAA 2\x82\xF0 = 1 write(V) 2/ones/count/INVAL/PASS/"
        "sent_beg/subj_should/loct_num_of/loct_num_digit/kselectjosa/repeated/jpost/POST/",
        kaku + " $/ING/FUT/PST/PER/PER_ING/NING/K_CP/K_SVN/\x8E\xF3\x90\x67\x94\xF1\x83\x6A/ = 1 write(V)/ones1/"
               "ones5/no_indef/must_def/uncount/pos_pn/agree_liangci/pre_sp/ 2",  // 受身非ニ
    };
    for (const std::string& source : sources) {
        const Compiled c = Compile(source);
        ASSERT_TRUE(c.ok) << c.messages;
        EXPECT_EQ(c.text, source);
    }
}

// Case particles that share one particle class are one value: the second reads back as the first.
TEST_F(JDLexerTest, CaseParticlesOfOneClassReadBackAsTheFirst)
{
    // *間(N) + 1の間に 2なら = 1 among(P) 2
    const Compiled c = Compile("*\x8A\xD4(N) + 1\x82\xCC\x8A\xD4\x82\xC9 2\x82\xC8\x82\xE7 = 1 among(P) 2");
    ASSERT_TRUE(c.ok) << c.messages;
    // *間(N) + 1の間で 2が = 1 among(P) 2
    EXPECT_EQ(c.text, "*\x8A\xD4(N) + 1\x82\xCC\x8A\xD4\x82\xC5 2\x82\xAA = 1 among(P) 2");
}

}  // namespace
