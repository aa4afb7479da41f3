/*
 * Runs the source compiler over small texts and compares what comes out: log messages, accepted
 * entries, counters and stored records. The Compile helper converts the text to Shift-JIS, feeds
 * it through a temporary file and writes each accepted area back as source lines, so a test can
 * compare readable UTF-8 on both sides. Tests of duplicates, word lists and merging work on real
 * dictionary files in a test folder instead, where the report callback stores each entry before
 * the next one is read. The code registry has to be filled before any of this, which the fixture
 * does.
 */
#include "dictsrc/DicSrcCompiler.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDFile.h"
#include "dict/JDWordLookup.h"
#include "dictsrc/DicSrcArea.h"
#include "dictsrc/DicSrcChecker.h"
#include "dictsrc/DicSrcStore.h"
#include "dictsrc/DicSrcWriter.h"
#include "text/SJISConvert.h"

#include "AreaBuilder.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::string S(const std::string& utf8)
{
    std::wstring wide;
    UTF8ToWide(utf8, wide);
    std::string out;
    // A character without a Shift-JIS form fails the test here, before it could be mistaken for a
    // compiler error.
    EXPECT_TRUE(WideToSJIS(wide, out)) << utf8;
    return out;
}

std::string U(const std::string& sjis)
{
    std::string out;
    SJISToUTF8(sjis, out);
    return out;
}

std::FILE* Memory(const std::string& text)
{
    // The temporary file vanishes when it is closed, which is left to the caller. Writing by size
    // keeps NUL bytes in the text, and the rewind lets the compiler read from the start.
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    return file;
}

struct CompileRun {
    std::vector<std::string> messages;  // the message lines of the log, without the source name
    std::vector<std::string> log;       // every line after the header
    std::vector<std::string> entries;   // the accepted entries as source lines
    // Counts the report calls for refused entries. They do not change result, which stays 0 for a
    // run that reached its end.
    int failed = 0;
    int result = 0;
    DicSrcStats stats;
};

// Compiles source (UTF-8, converted) and collects what the log and the report saw, in UTF-8.
CompileRun Compile(const std::string& source, bool wordList = false, JDBase* dictionary = nullptr, int stopAfter = 0,
                   bool raw = false)
{
    CompileRun run;
    AreaBuilder area;
    std::ostringstream log;
    std::FILE* file = Memory(raw ? source : S(source));
    int reports = 0;
    // The compiler calls this for failed entries as well as accepted ones. An accepted area has to
    // be written out at once, because the same area is used again for the next entry.
    auto report = [&](DicSrcArea* a, const DicSrcStats&, bool failed, DicSrcChecker&) {
        if (failed) {
            ++run.failed;
        } else {
            char buffer[8192];
            dicsrc_write_area_buffer(a, buffer, sizeof buffer);
            std::istringstream lines(U(buffer));
            for (std::string line; std::getline(lines, line);)
                run.entries.push_back(line);
        }
        // Calls are counted only when a stop is asked for. With stopAfter = 2 the first call
        // returns 0 and goes on, the second returns 1 and ends the run.
        return stopAfter && ++reports >= stopAfter ? 1 : 0;
    };
    run.result = wordList ? dicsrc_compile_word_list("src.txt", file, false, &log, dictionary, area.get(), report, &run.stats)
                          : dicsrc_compile_source("src.txt", file, &log, dictionary, area.get(), report, &run.stats);
    std::fclose(file);
    std::istringstream lines(U(log.str()));
    std::string line;
    // Drops the two header lines, the stamp with the file name and the blank line after it.
    std::getline(lines, line);
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        run.log.push_back(line);
        // The prefix has 8 characters, so a message starts with its line number. Lines that start
        // with a bar, which show the source and the pointer, go to the log list only.
        if (line.rfind("src.txt:", 0) == 0)
            run.messages.push_back(line.substr(8));
    }
    return run;
}

std::string Message(int number)
{
    return U(DicSrcChecker::MessageText(number));
}

class DicSrcCompiler : public ::testing::Test {
protected:
    void SetUp() override { InitCodeRegistry(); }
};

TEST_F(DicSrcCompiler, HeadwordsTakeTheirClassFromCodesOrEndings)
{
    // The expected entries show what the compiler fills in: かく with V alone gets K5 from its
    // ending, a headword without a class becomes N, a pattern with only 2を gains 1が, and red/A/
    // gets be/V/ in front. The failing rows show the rules: the class comes before other codes and
    // is given once, a verb takes four inflected forms (three and five are refused), and a case
    // number of the pattern is used exactly once in the translation.
    struct Row {
        const char* source;
        std::vector<std::string> messages;
        std::vector<std::string> entries;
    } rows[] = {
        {"*かく/V/\n+1が 2を\n=1 write/V/ 2\n", {}, {"*かく/V/K5/ +1が 2を =1 write/V/ 2"}},
        {"*かく/V/S5/ =write\n", {"1 見出し語の語尾と活用型があっていません"}, {}},
        {"*かく =scratch\n", {}, {"*かく/N/ + =scratch/N/"}},
        {"*x/N/HUM/ =x\n", {}, {"*x/N/HUM/ + =x/N/"}},
        {"*x/HUM/N/ =x\n", {"1 " + Message(4)}, {}},
        {"*x/N/V/ =x\n", {"1 " + Message(16)}, {}},
        {"*x/UNKNOWNCODE/ =x\n", {"1 `UNKNOWNCODE' は存在しないコードです"}, {}},
        {"*x/IT=K5/ =x\n", {"1 `IT=' はここでは指定できません"}, {}},
        {"*x/FIR/ =x\n", {}, {"*x/N/FIR/ + =x/N/"}},
        {"*する/V/ =do\n", {"1 " + Message(19)}, {}},
        {"x =x\n", {"1 見出し語の先頭が * で始まっていません"}, {}},
        {"*かく/V/ +1が\n+1が =write\n", {"2 パターンに訳が存在しません"}, {}},
        {"*かく/V/ +2を =1 write/V/ 2\n", {}, {"*かく/V/K5/ +1が 2を =1 write/V/ 2"}},
        {"*かく/V/ +1が 3を =1 write/V/ 3\n", {"1 " + Message(9)}, {}},
        {"*かく/V/ +1が 2を =write/V/\n", {"1 格番号 2 が訳語に存在しません"}, {}},
        {"*かく/V/ +1が 2を =1 write/V/ 2 2\n", {"1 格番号 2 が二重に参照されています"}, {}},
        {"*かく/V/ =1 pen/N/\n", {"1 活用語には必ず動詞が必要です"}, {}},
        {"*とる/V/R5/ =take/V/IT=took,taken,taking/\n", {"1 " + Message(7)}, {}},
        {"*とる/V/R5/ =take/V/IT=takes,took,taken,taking,x/\n", {"1 " + Message(8)}, {}},
        {"*ほん =book/IT=books/\n", {}, {"*ほん/N/ + =book/N/IT=books/C/"}},
        {"*ほん =(book 2\n", {"1 日本語パターンにない格番号が使用されています"}, {}},
        {"*ほん\n", {"1 訳が１つもありません"}, {}},
        {"*あかい/A/ =red\n", {"1 " + Message(19)}, {}},
        {"*あかい/A/A1/ +1が =1 red/A/\n", {}, {"*あかい/A/A1/ +1が =1 be/V/ red/A/"}},
        {"*てにをは/D/ +1が =x\n", {"1 この品詞には格要素を指定できません"}, {}},
        {"*かく/V/ +(2を =1 write/V/ 2\n", {"1 任意格の括弧の対応がとれていません"}, {}},
        {"*かく/V/ +1ほげ =1 write/V/\n", {"1 格助詞 `ほげ' はサポートしていません"}, {}},
        {"# only a comment\n\n", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        // Messages and entries are compared as whole lists, so an extra warning or a leftover
        // entry fails the row too.
        const CompileRun run = Compile(row.source);
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(run.messages, row.messages);
        EXPECT_EQ(run.entries, row.entries);
    }
}

TEST_F(DicSrcCompiler, AnErrorSkipsToTheNextHeadwordAndMarksThePlace)
{
    const CompileRun run = Compile("*x/N/FOO/ =a\n=b\n*y =c\n");
    ASSERT_EQ(run.log.size(), 3u);
    EXPECT_EQ(run.log[0], "src.txt:1 `FOO' は存在しないコードです");
    EXPECT_EQ(run.log[1], "|*x/N/FOO/ =a");
    EXPECT_EQ(run.log[2], "|     <---");
    EXPECT_EQ(run.entries, std::vector<std::string>{"*y/N/ + =c/N/"});
    EXPECT_EQ(run.failed, 1);
    EXPECT_EQ(run.stats.entries, 1);
    EXPECT_EQ(run.stats.errors, 1);
    EXPECT_EQ(run.stats.totalLines, 3);
}

TEST_F(DicSrcCompiler, LongLinesGroupsAndListsFailTheirEntryOnly)
{
    // The loop puts 21 words into one group, which is more than an entry may have. The closing 2
    // makes the group otherwise well formed, so its size is what fails.
    std::string group = "*a =(";
    for (int i = 0; i < 21; ++i)
        group += "w ";
    group += "2)\n*b =ok\n";
    std::string list = "*a =w";
    // This line is about 980 bytes long and is refused for its codes, while the line of 1100
    // letters below gets the message for an overlong line. The *b entry after each shows that
    // reading picks up again.
    for (int i = 0; i < 488; ++i)
        list += "/N";
    list += "\n*b =ok\n";
    const std::string longLine = "*a =" + std::string(1100, 'w') + "\n*b =ok\n";
    struct Row {
        std::string source;
        std::string message;
    } rows[] = {{group, Message(1)}, {list, Message(1)}, {longLine, Message(14)}};
    for (const Row& row : rows) {
        const CompileRun run = Compile(row.source);
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_EQ(run.messages[0], "1 " + row.message);
        EXPECT_EQ(run.entries, std::vector<std::string>{"*b/N/ + =ok/N/"});
    }

    // A word over 240 bytes is cut with a warning.
    const CompileRun cut = Compile("*a =" + std::string(300, 'w') + "\n");
    EXPECT_EQ(cut.stats.warnings, 1);
    ASSERT_EQ(cut.entries.size(), 1u);
    EXPECT_EQ(cut.entries[0], "*a/N/ + =" + std::string(240, 'w') + "/N/");
}

TEST_F(DicSrcCompiler, QuotesAndFullWidthSignsAreReadAsWritten)
{
    // Full-width signs and spaces count as their ASCII forms, and half-width kana in a headword
    // become full-width. Inside quotes the double space and the slash stay part of the word.
    const CompileRun run = Compile("　＊ほん　＝\"a  book\"／Ｎ／\n*ｶﾅ =\"x/y\"\n");
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(run.entries, (std::vector<std::string>{"*ほん/N/ + =\"a  book\"/N/", "*カナ/N/ + =\"x/y\"/N/"}));
}

TEST_F(DicSrcCompiler, TheReportCanStopTheRun)
{
    const CompileRun run = Compile("*a =a\n*b =b\n*c =c\n", false, nullptr, 2);
    // The stop has a result code of its own. The second entry is still accepted, as the report
    // asks for the stop after seeing it, and the third is not read.
    EXPECT_EQ(run.result, -3001);
    EXPECT_EQ(run.entries.size(), 2u);
}

TEST_F(DicSrcCompiler, WordListsAndDuplicatesAgainstTheDictionary)
{
    TestFolder folder("dicsrc-compiler");
    const std::string path = (folder.Path() / "user").string();
    JDFile file;
    ASSERT_TRUE(file.Open(path, "w", 1, true, 0));
    AreaBuilder area;
    std::ostringstream log;
    const std::string words = S("ほん\tbook\nほん\tbook\n\nねこ\n\"\"\tcat\nいぬ\t" + std::string(1100, 'd') + "\nとり\tbird\n");
    std::FILE* input = Memory(words);
    DicSrcStats stats;
    int calls = 0;
    EXPECT_EQ(dicsrc_compile_word_list("w.txt", input, false, &log, &file, area.get(),
                                       dicsrc_store_report(&file, [&](const DicSrcStats&) { return ++calls, 0; }), &stats),
              0);
    std::fclose(input);
    EXPECT_EQ(stats.entries, 2);
    EXPECT_EQ(stats.errors, 3);
    EXPECT_EQ(stats.warnings, 1);
    const std::string text = U(log.str());
    EXPECT_NE(text.find("w.txt:2 同じ見出し・同じ訳語の登録がすでにあります"), std::string::npos) << text;
    EXPECT_NE(text.find("w.txt:4 見出しと訳語の区切りが認識できませんでした"), std::string::npos) << text;
    EXPECT_NE(text.find("w.txt:5 見出し語がありません"), std::string::npos) << text;
    EXPECT_NE(text.find("w.txt:6 " + U(DicSrcChecker::MessageText(14))), std::string::npos) << text;
    JDWordLookup lookup(S("ほん"));
    int stored = 0;
    while (file.FindWord(lookup))
        ++stored;
    EXPECT_EQ(stored, 1);
}

TEST_F(DicSrcCompiler, RecheckMergesIntoTheTarget)
{
    TestFolder folder("dicsrc-recheck");
    const std::string sourcePath = (folder.Path() / "source").string();
    const std::string targetPath = (folder.Path() / "target").string();
    JDFile source, target;
    ASSERT_TRUE(source.Open(sourcePath, "w", 1, true, 0));
    ASSERT_TRUE(target.Open(targetPath, "w", 1, true, 0));
    AreaBuilder area;
    // In replace mode the second ほん entry is joined with the first and stored in its place. The
    // three source lines therefore leave two records, which is the number of progress calls
    // expected below.
    dicsrc_set_replace_mode(1);
    std::FILE* input = Memory(S("*かく/V/ +1が 2を =1 write/V/ 2\n*ほん =book\n*ほん =volume\n"));
    ASSERT_EQ(dicsrc_compile_source("s.txt", input, nullptr, &source, area.get(), dicsrc_store_report(&source, nullptr),
                                    nullptr),
              0);
    std::fclose(input);
    input = Memory(S("*ほん =book\n"));
    ASSERT_EQ(dicsrc_compile_source("t.txt", input, nullptr, &target, area.get(), dicsrc_store_report(&target, nullptr),
                                    nullptr),
              0);
    std::fclose(input);

    // The merge replaces the stored ほん of the target although the mode is 0 here, and it has to
    // leave the mode as it found it.
    dicsrc_set_replace_mode(0);
    std::ostringstream log;
    DicSrcStats stats;
    int progress = 0;
    ASSERT_EQ(dicsrc_recheck_merge("source", source, target, &log, [&](const DicSrcStats&) { return ++progress, 0; },
                                   &stats),
              0);
    EXPECT_EQ(progress, 2) << "one call per stored record";
    EXPECT_NE(U(log.str()).find("source:1 同じ見出し・同じ訳語の登録がすでにあります"), std::string::npos)
        << "what the target has already is reported and left alone";
    EXPECT_EQ(stats.entries, 2);
    EXPECT_EQ(dicsrc_replace_mode(), 0);

    JDWordLookup lookup(S("ほん"));
    auto record = target.FindWord(lookup);
    ASSERT_TRUE(record);
    // The lookup remembers its place, so a second search with it asks for a further record of the
    // same word.
    EXPECT_FALSE(target.FindWord(lookup)) << "the merged entry replaced the stored one";
    AreaBuilder back;
    ASSERT_TRUE(dicsrc_load_record(record.get(), back.get()));
    char buffer[1024];
    // One record holds both translations, and the writer gives each a line of its own. The
    // target's own book comes before the merged volume.
    EXPECT_EQ(dicsrc_write_area_buffer(back.get(), buffer, sizeof buffer), 2);
    EXPECT_EQ(U(buffer), "*ほん/N/ + =book/N/\n*ほん/N/ + =volume/N/\n");
    JDWordLookup verb(S("かく"));
    EXPECT_TRUE(target.FindWord(verb));
}

}  // namespace

namespace {

TEST_F(DicSrcCompiler, DamagedSourcesFailEntriesOnly)
{
    const std::string good = S("*かく/V/ +1が 2を =1 write/V/IT=writes,wrote,written,writing/ 2\n*ほん =book\n");
    // A NUL ends its line; Ctrl-Z ends the file after its line.
    const CompileRun nul = Compile(std::string("*a =x\0y\n*b =c\n", 14), false, nullptr, 0, true);
    EXPECT_EQ(nul.entries, (std::vector<std::string>{"*a/N/ + =x/N/", "*b/N/ + =c/N/"}));
    const CompileRun stop = Compile("*a =x\x1A\n*b =c\n", false, nullptr, 0, true);
    EXPECT_EQ(stop.entries, std::vector<std::string>{"*a/N/ + =x/N/"});
    // Every cut and a flipped byte at every place: each run ends, whatever it accepts.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        AreaBuilder area;
        std::FILE* file = Memory(good.substr(0, cut));
        // Log, dictionary, report and stats are all null, which the compiler has to accept. A cut
        // of 0 gives it an empty file.
        dicsrc_compile_source("cut", file, nullptr, nullptr, area.get(), nullptr, nullptr);
        std::fclose(file);
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string flipped = good;
        // Flipping the top bit turns ASCII signs into high bytes, which may be read as the first
        // half of a two-byte character, and turns halves of real characters into ASCII. Both shift
        // where characters begin.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x80);
        AreaBuilder area;
        std::FILE* file = Memory(flipped);
        dicsrc_compile_source("flip", file, nullptr, nullptr, area.get(), nullptr, nullptr);
        std::fclose(file);
    }
}

}  // namespace
