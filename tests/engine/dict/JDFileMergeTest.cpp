#include "dict/JDFile.h"

#include "dict/JDToken.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dictsrc/JDLexer.h"
#include "entry/JDEntry.h"

#include "DictTestFiles.h"
#include "OneLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Source texts are Shift-JIS byte escapes.

namespace {

class JDFileMergeTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override
    {
        InitCodeRegistry();
        ASSERT_TRUE(file.Open(dir.File("user"), "w", GetParam(), true, 0)) << file.ErrorCode();
    }

    JDRecord Compile(const std::string& source)
    {
        JDRecord record(&file.CodeTable());
        std::string messages;
        EXPECT_TRUE(JDLexer::CreateDefault()->CompileEntryTextReport(source, record, file.CodeTable(), messages))
            << messages;
        return record;
    }

    void Store(const std::string& source)
    {
        JDRecord record = Compile(source);
        ASSERT_TRUE(file.AddRecord(record));
    }

    // The stored entries of a key, each written back as one line.
    std::vector<std::string> Stored(const std::string& key)
    {
        JDQuery query(key, 0);
        std::vector<std::string> texts;
        while (auto record = file.FindExact(query)) {
            JDEntry entry;
            EXPECT_TRUE(entry.ReadRecord(*record, JDOrigin{}));
            std::string text;
            JDEntry::ToText(entry, text, 0);
            texts.push_back(OneLine(text));
        }
        return texts;
    }

    DictTempDir dir;
    JDFile file;
};

TEST_P(JDFileMergeTest, NewPatternsGoAfterOrBeforeTheStoredOnes)
{
    Store("*\x96{(N) = book");
    JDRecord after = Compile("*\x96{(N)\n+1\x82\xCC\n= 1 volume");
    ASSERT_TRUE(file.MergeEntry(after, true)) << file.ErrorCode();
    EXPECT_EQ(Stored("\x96{"), std::vector<std::string>{"*\x96{(N) + = book(N)/UC/ + 1\x82\xCC = 1 volume(N)/UC/"});

    JDRecord before = Compile("*\x96{(N)\n+1\x82\xAA\n= 1 text");
    ASSERT_TRUE(file.MergeEntry(before, false)) << file.ErrorCode();
    EXPECT_EQ(Stored("\x96{"),
              std::vector<std::string>{"*\x96{(N) + 1\x82\xAA = 1 text(N)/UC/ + = book(N)/UC/ + 1\x82\xCC = 1 volume(N)/UC/"});
    EXPECT_EQ(file.EntryCount(), 1);
}

// Extra headwords live in the record, not in the entry that is written back as source: the merged
// entry is still found under every headword of the stored and of the new entry.
TEST_P(JDFileMergeTest, MergedEntryKeepsEveryHeadword)
{
    const std::string hon = "\x96{";                        // the key of the new entry
    const std::string shomotsu = "\x8F\x91\x95\xA8";         // the stored entry's key
    const std::string tosho = "\x90}\x8F\x91";               // an extra headword of the stored entry
    const std::string bukku = "\x83\x75\x83\x62\x83\x4E";   // an extra headword of the new entry
    // The stored entry is found through its extra headword, the new entry's key.
    Store("*" + shomotsu + "(N)|" + tosho + "|" + hon + " = book");
    JDRecord incoming = Compile("*" + hon + "(N)|" + bukku + "\n+1\x82\xCC\n= 1 volume");
    ASSERT_TRUE(file.MergeEntry(incoming, true)) << file.ErrorCode();

    const std::vector<std::string> merged{"*" + shomotsu + "(N) + = book(N)/UC/ + 1\x82\xCC = 1 volume(N)/UC/"};
    auto expectFoundUnderEveryHeadword = [&] {
        for (const std::string& headword : {shomotsu, tosho, hon, bukku})
            EXPECT_EQ(Stored(headword), merged) << "headword " << headword;
    };
    expectFoundUnderEveryHeadword();
    EXPECT_EQ(file.EntryCount(), 1);
    ASSERT_TRUE(file.Close());
    ASSERT_TRUE(file.Open(dir.File("user"), "r", GetParam(), false, 0));
    expectFoundUnderEveryHeadword();
}

// Translation groups are written back in a form that compiles to the same elements, so merging
// leaves the stored patterns as they were.
TEST_P(JDFileMergeTest, MergeLeavesGroupedTranslationsAsTheyWere)
{
    Store("*\x96{(N)\n+1\x82\xAA" "2\x82\xCC\n= (book(N)/C of 2) by(P) 1\n= (2 tome(N))");
    // Each element of the first pattern's translations as its word and case number.
    auto elements = [&] {
        JDQuery query("\x96{", 0);
        std::unique_ptr<JDRecord> record = file.FindExact(query);
        JDEntry entry;
        EXPECT_TRUE(record && entry.ReadRecord(*record, JDOrigin{}) && !entry.patterns.empty());
        std::vector<std::vector<std::pair<std::string, int>>> out;
        for (uint32_t t = 0; !entry.patterns.empty() && t < entry.patterns[0].transCount; ++t) {
            out.emplace_back();
            for (const JDTransElem& e : entry.patterns[0].trans[t].elems)
                out.back().emplace_back(e.word ? e.word->text : "", e.caseNo);
        }
        return out;
    };
    const auto before = elements();
    ASSERT_EQ(before, (std::vector<std::vector<std::pair<std::string, int>>>{
                          {{"book", 2}, {"of", 2}, {"", 2}, {"by", 1}, {"", 1}}, {{"", 2}, {"tome", 2}}}));
    JDRecord incoming = Compile("*\x96{(N)\n+1\x82\xC5\n= 1 volume");
    ASSERT_TRUE(file.MergeEntry(incoming, true)) << file.ErrorCode();
    EXPECT_EQ(elements(), before);
}

// A stored entry whose translation has a word of slot 1 with no slot beside it: no source text
// compiles back to it, so merging would change it and is refused.
TEST_P(JDFileMergeTest, AStoredEntryTheSourceCannotSpellIsNotMerged)
{
    JDCodeTable& table = file.CodeTable();
    JDRecord stored(&table);
    stored.key = "\x96{";
    auto code = [&](const char* name) {
        const JDNameEntry* entry = jdcode_lookup(name, true);
        ASSERT_TRUE(entry) << name;
        table.EncodeCode(entry->code->id, stored.body);
    };
    stored.classIndex = static_cast<uint8_t>(table.GetLocalIndex(jdcode_lookup("N", true)->code->id));
    code("pattern_no");
    JDEncodeInt(1, stored.body);
    code("pattern_begin");
    code("jkaku_no");
    JDEncodeInt(1, stored.body);
    code("jkaku_begin");
    code("jkaku_end");
    code("yaku_no");
    JDEncodeInt(1, stored.body);
    code("yaku_begin");
    code("ekaku_no");
    JDEncodeInt(1, stored.body);
    code("ekaku_begin");
    code("CASENO");
    JDEncodeInt(1, stored.body);
    code("EWORD");
    JDEncodeString("copy", stored.body);
    code("E_N");
    code("ekaku_end");
    code("yaku_end");
    code("pattern_end");
    ASSERT_TRUE(file.AddRecord(stored));
    const std::vector<std::string> before = Stored("\x96{");

    JDRecord incoming = Compile("*\x96{(N) = book");
    EXPECT_FALSE(file.MergeEntry(incoming, true));
    EXPECT_EQ(file.ErrorCode(), -1001);
    EXPECT_EQ(Stored("\x96{"), before);
}

// Whatever the stored entry holds, a merge either keeps every stored pattern as it was, with all its
// translations, and adds the new one, or is refused and leaves the stored entry untouched.
TEST_P(JDFileMergeTest, MergeNeverChangesAStoredPattern)
{
    const struct {
        std::string source;
        bool merges;
    } stored[] = {
        {"*\x96{(N) = book/NING", true},
        {"*\x96{(N)\n= book(N, books)\n= tome/PL [\x92\x8D]", true},
        {"*\x96{(N)\n+1\x82\xAA" "2\x82\xCC\n= (book(N)/C of 2) by(P) 1", true},
        {"*\x96{(N)\n+(1\x82\xC9/HUM) $key:k\n= \"put down\"(N)/DE=at 1", true},
    };
    int n = 0;
    for (const auto& [source, merges] : stored) {
        SCOPED_TRACE(source);
        JDFile one;
        const std::string path = dir.File("one" + std::to_string(n++));
        ASSERT_TRUE(one.Open(path, "w", GetParam(), true, 0));
        JDRecord record(&one.CodeTable());
        ASSERT_TRUE(JDLexer::CreateDefault()->CompileEntryText(source, record, one.CodeTable(), nullptr));
        ASSERT_TRUE(one.AddRecord(record));
        auto patterns = [&] {
            JDQuery query("\x96{", 0);
            std::unique_ptr<JDRecord> found = one.FindExact(query);
            JDEntry entry;
            EXPECT_TRUE(found && entry.ReadRecord(*found, JDOrigin{}));
            EXPECT_FALSE(one.FindExact(query)) << "one stored entry";
            return entry.patterns;
        };
        const std::vector<JDPattern> before = patterns();
        JDRecord incoming(&one.CodeTable());
        ASSERT_TRUE(
            JDLexer::CreateDefault()->CompileEntryText("*\x96{(N)\n+1\x82\xF0\n= 1 volume", incoming, one.CodeTable(), nullptr));
        EXPECT_EQ(one.MergeEntry(incoming, true), merges);
        EXPECT_EQ(one.ErrorCode(), merges ? 0 : -1001);
        const std::vector<JDPattern> after = patterns();
        ASSERT_EQ(after.size(), before.size() + (merges ? 1 : 0));
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(after[i].EqualsWithOrigin(before[i])) << "pattern " << i;
    }
}

// A conjugating entry is stored under its stem and written back in full: the merged entry compiles to
// the same entry and stays under the stem and its extra headword.
TEST_P(JDFileMergeTest, AVerbMergesUnderItsStem)
{
    Store("*\x8F\x91\x82\xAD(V,K5)|\x82\xA9\x82\xAD\n+1\x82\xAA\n= 1 write(V)");
    JDRecord more = Compile("*\x8F\x91\x82\xAD(V,K5)\n+1\x82\xAA" "2\x82\xF0\n= 1 write(V) 2");
    ASSERT_TRUE(file.MergeEntry(more, true)) << file.ErrorCode();
    const std::vector<std::string> merged{
        "*\x8F\x91\x82\xAD(V,K5) + 1\x82\xAA = 1 write(V) + 1\x82\xAA 2\x82\xF0 = 1 write(V) 2"};
    EXPECT_EQ(Stored("\x8F\x91"), merged);
    EXPECT_EQ(Stored("\x82\xA9"), merged);
}

namespace {

std::string Pick(std::mt19937& random, std::initializer_list<const char*> choices)
{
    return *(choices.begin() + random() % choices.size());
}

// A random entry body: patterns of a few case slots with attributes, and translations of words,
// slot numbers, groups, classes, forms and codes.
std::string RandomPatterns(std::mt19937& random)
{
    std::string s;
    const int patterns = 1 + static_cast<int>(random() % 3);
    for (int p = 0; p < patterns; ++p) {
        const int cases = static_cast<int>(random() % 4);
        s += "+";
        for (int c = 1; c <= cases; ++c) {
            s += Pick(random, {"", "(", ">"}) + std::to_string(c);
            s += Pick(random, {"\x82\xAA", "\x82\xC9/HUM", "\x82\xCC,\"*\x82\xA0\"", "req:ab", ""});
            s += Pick(random, {" ", ")", "{x}"});
        }
        if (random() % 5 == 0)
            s += "$key:k";
        s += "\n";
        for (int t = 1 + static_cast<int>(random() % 2); t > 0; --t) {
            s += "=";
            bool group = false;
            for (int w = 1 + static_cast<int>(random() % 4); w > 0; --w) {
                s += " ";
                if (!group && random() % 6 == 0) {
                    s += "(";
                    group = true;
                }
                s += cases && random() % 3 == 0 ? std::to_string(1 + random() % cases)
                                                : Pick(random, {"book", "\"put down\"", "it's", "&x", "a.b", "'q' 'r'", "be"});
                s += Pick(random, {"", "(N)", "(N, books)", "(V, ran, run)", "(A, *MORE)", "(D,*NOINF)", "/PL", "/C",
                                   "/UC", "/NING", "/DE=at", "/ones:2", "(P)", "(N)/C/PL", " [\x92\x8D]", "(PN)/PL"});
                if (group && cases && random() % 2 == 0)
                    s += " " + std::to_string(1 + random() % cases);
                if (group && random() % 2 == 0) {
                    s += ")";
                    group = false;
                }
            }
            s += group ? ")\n" : "\n";
        }
    }
    return s;
}

}  // namespace

// Random stored entries: a merge either keeps every stored pattern as it was and adds the new one, or
// is refused and leaves the stored entry as it was.
TEST_P(JDFileMergeTest, RandomStoredEntriesKeepTheirPatterns)
{
    std::mt19937 random(20261212);
    int merged = 0;
    for (int round = 0; round < 150; ++round) {
        const std::string head = Pick(random, {"*\x96{(N)", "*\x8F\x91\x82\xAD(V,K5)", "*\x90\xC3\x82\xA9\x82\xBE(A,D1)",
                                               "*\x96{(JSKAK,\x82\xAA)", "*\x96{(D)[,KUTEN]"}) + "\n";
        const std::string source = head + RandomPatterns(random);
        SCOPED_TRACE(source);
        JDFile one;
        ASSERT_TRUE(one.Open(dir.File("random" + std::to_string(round)), "w", GetParam(), true, 0));
        JDRecord stored(&one.CodeTable());
        if (!JDLexer::CreateDefault()->CompileEntryText(source, stored, one.CodeTable(), nullptr))
            continue;
        ASSERT_TRUE(one.AddRecord(stored));
        auto patterns = [&] {
            JDQuery query(stored.key, 0);
            std::unique_ptr<JDRecord> found = one.FindExact(query);
            JDEntry entry;
            EXPECT_TRUE(found && entry.ReadRecord(*found, JDOrigin{}));
            return entry.patterns;
        };
        const std::vector<JDPattern> before = patterns();
        JDRecord incoming(&one.CodeTable());
        ASSERT_TRUE(JDLexer::CreateDefault()->CompileEntryText(head + "+1\x82\xF0\n= 1 volume(N)", incoming,
                                                               one.CodeTable(), nullptr));
        const bool ok = one.MergeEntry(incoming, true);
        merged += ok ? 1 : 0;
        const std::vector<JDPattern> after = patterns();
        ASSERT_EQ(after.size(), before.size() + (ok ? 1 : 0)) << one.ErrorCode();
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(after[i].EqualsWithOrigin(before[i])) << "pattern " << i;
    }
    EXPECT_GT(merged, 0);
}

TEST_P(JDFileMergeTest, WithoutAPartnerTheRecordIsAdded)
{
    Store("*\x8F\x91\x82\xAD(V,K5) = write(V)");
    JDRecord noun = Compile("*\x8F\x91(N) = book");
    ASSERT_TRUE(file.MergeEntry(noun, true)) << file.ErrorCode();
    EXPECT_EQ(Stored("\x8F\x91").size(), 2u) << "another class is another entry";
}

TEST_P(JDFileMergeTest, RefusalsLeaveTheStoredEntry)
{
    Store("*\x96{(N) = book");
    const std::vector<std::string> before = Stored("\x96{");

    JDRecord same = Compile("*\x96{ = book");
    EXPECT_FALSE(file.MergeEntry(same, true));
    EXPECT_EQ(file.ErrorCode(), -1009);

    JDCodeTable other;
    other.Reset(false);
    JDRecord foreign(&other);
    ASSERT_TRUE(JDLexer::CreateDefault()->CompileEntryText("*\x96{ = tome", foreign, other, nullptr));
    EXPECT_FALSE(file.MergeEntry(foreign, true));
    EXPECT_EQ(file.ErrorCode(), -1001);

    EXPECT_EQ(Stored("\x96{"), before);
}

TEST_P(JDFileMergeTest, AnEntryOfAHundredPatternsTakesNoMore)
{
    std::string source = "*\x96{(N)\n";
    for (int i = 0; i < 100; ++i)
        source += "+$key:k" + std::to_string(i) + "\n= w\n";
    Store(source);
    JDRecord more = Compile("*\x96{ = extra");
    EXPECT_FALSE(file.MergeEntry(more, true));
    EXPECT_EQ(file.ErrorCode(), -50013);
}

// The merged entry cannot be written (it would pass the largest record): the stored entry stays, and
// no half-merged record is left behind.
TEST_P(JDFileMergeTest, AFailedWriteKeepsTheStoredEntry)
{
    // Large entries of many translation lines: a source line never exceeds the scanner buffer.
    std::string stored = "*\x96{(N)\n";
    std::string merged = "*\x96{(N)\n+1\x82\xAA\n";
    for (int i = 0; i < 40; ++i)
        stored += "= " + std::string(1000, 'a') + "\n";
    for (int i = 0; i < 30; ++i)
        merged += "= 1 " + std::string(1000, 'b') + "\n";
    Store(stored);
    const std::vector<std::string> before = Stored("\x96{");
    JDRecord big = Compile(merged);
    EXPECT_FALSE(file.MergeEntry(big, true));
    EXPECT_EQ(file.ErrorCode(), -4018);
    EXPECT_EQ(Stored("\x96{"), before);
    EXPECT_EQ(file.EntryCount(), 1);
    ASSERT_TRUE(file.Close());
    ASSERT_TRUE(file.Open(dir.File("user"), "r", GetParam(), false, 0));
    EXPECT_EQ(Stored("\x96{"), before);
}

INSTANTIATE_TEST_SUITE_P(Indexes, JDFileMergeTest, ::testing::Values(JDFile::kIndexHash, JDFile::kIndexPatricia));

}  // namespace
