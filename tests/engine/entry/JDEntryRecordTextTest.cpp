/*
 * Builds dictionary records token by token and compares two ways of turning them into text. Full
 * reads the record into an entry and writes that; Fast lets AppendRecordText write from the tokens
 * and falls back on Full when it declines. Shapes supplies the records, marked by whether the
 * token writer should take them. The tests run them whole, cut short and damaged, some with a read
 * cache alive, and a few texts are also checked word for word, since agreement alone would not
 * show that both are right.
 */
#include "entry/JDEntry.h"
#include "entry/JDEntryText.h"

#include "RecordBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

// The text written straight from a record's tokens against the text of the entry read in full.

namespace {

// 取, 書, 赤
const std::string kTo = "\x8E\xE6";
const std::string kKaku = "\x8F\x91";
const std::string kAka = "\x90\xD4";

// The flag sets under which both ways must agree. The annotated, headword and wide forms are
// missing because the token writer declines them, which is checked separately.
const unsigned kFlagSets[] = {
    0,
    kJDTextCompact,
    kJDTextOneLine,
    kJDTextOneLine | kJDTextCompact,
    kJDTextList,
    kJDTextListCsv,
    kJDTextList | kJDTextListClass,
    kJDTextList | kJDTextListNoQuote,
};

// The text a decompile writes for the record: the entry read in full, nothing when it is refused.
std::optional<std::string> Full(const JDRecord& record, unsigned flags)
{
    JDEntry entry;
    // A refused record gives no value rather than an empty text, so that a refusal and an entry
    // without text stay different in comparisons.
    if (!entry.ReadRecord(record, JDOrigin{}))
        return std::nullopt;
    std::string out;
    JDEntry::ToText(entry, out, flags);
    return out;
}

// The same through the token writer where it takes the record, the full read where it does not.
// What the writer declines leaves out as it was.
std::optional<std::string> Fast(const JDRecord& record, unsigned flags, bool* taken = nullptr)
{
    // The text already in the string shows that the writer appends: its six letters must survive
    // and are cut off before the comparison.
    std::string out = "before";
    const bool appended = JDEntry::AppendRecordText(record, out, flags);
    if (taken)
        *taken = appended;
    if (appended)
        return out.substr(6);
    EXPECT_EQ(out, "before");
    return Full(record, flags);
}

using Build = std::function<void(RecordBuilder&)>;

// Opens pattern_no n; each translation is a list of words, each word its code names after it.
struct Word {
    std::string text;
    std::vector<std::string> codes;
};
using Translation = std::vector<Word>;

// Writes each count ahead of its list, taken from the vector sizes, so counts and blocks agree.
// One pattern with one translation of two words becomes pattern_no 1, pattern_begin, yaku_no 1,
// yaku_begin, ekaku_no 2, two ekaku blocks, yaku_end, pattern_end. Shapes that need other items or
// a wrong count write their tokens by hand.
void Patterns(RecordBuilder& b, const std::vector<std::vector<Translation>>& patterns)
{
    b.Code("pattern_no").Int(static_cast<int>(patterns.size()));
    for (const auto& pattern : patterns) {
        b.Code("pattern_begin").Code("yaku_no").Int(static_cast<int>(pattern.size()));
        for (const Translation& t : pattern) {
            b.Code("yaku_begin").Code("ekaku_no").Int(static_cast<int>(t.size()));
            for (const Word& w : t) {
                // The word comes before its codes. A code ahead of the word is one of the forms
                // the token writer declines.
                b.Code("ekaku_begin").Item("EWORD", w.text);
                for (const std::string& code : w.codes)
                    b.Code(code);
                b.Code("ekaku_end");
            }
            b.Code("yaku_end");
        }
        b.Code("pattern_end");
    }
}

// One record to try: the name appears in failure messages, the key is the headword the builder
// starts from, and build adds the tokens.
struct Shape {
    const char* name;
    std::string key;
    Build build;
    bool plain;  // the token writer takes it
};

// The shapes marked false differ from the plain ones by something the token writer leaves to the
// full read. They must still be valid records, as the first test requires a full text for all of
// them.
std::vector<Shape> Shapes()
{
    return {
        {"noun of one word", kKaku, [](RecordBuilder& b) { b.Class("N"); Patterns(b, {{{{"book", {"E_N", "C"}}}}}); },
         true},
        {"noun of several words, quoted and empty ones", kKaku,
         [](RecordBuilder& b) {
             b.Class("N");
             Patterns(b, {{{{"X-ray", {"E_N", "UC"}}, {"", {}}, {"of", {}}, {"1990s", {"PL", "DEF", "NOINDEF"}}}}});
         },
         true},
        {"noun whose words name no noun: the last without a part of speech becomes it", kKaku,
         [](RecordBuilder& b) {
             b.Class("N");
             // In the first translation "to" and "of" have no part of speech, and "of", the later
             // one, becomes the noun. The second translation has no such word, so nothing can be
             // changed there.
             Patterns(b, {{{{"to", {}}, {"run", {"E_V"}}, {"of", {}}, {"away", {"E_D"}}}, {{"run", {"E_V"}}}}});
         },
         true},
        {"verb with its conjugation", kTo,
         [](RecordBuilder& b) {
             b.Class("V").Conj("R5");
             Patterns(b, {{{{"to", {"E_V"}}, {"take", {}}}}});
         },
         true},
        {"adjective with its usage, two patterns of two translations", kAka,
         [](RecordBuilder& b) {
             // The expected texts in WrittenAsTheSourceForms are those of this shape, found there
             // by its key. A change here needs one there, and a second shape with this key would
             // be built into the same record.
             b.Class("A").Conj("A1");
             Patterns(b, {{{{"be", {"E_V"}}, {"red", {"E_A", "ATTR", "AN"}}}, {{"crimson", {"E_A", "PRED"}}}},
                          {{{"red", {"E_N", "C", "SL", "INDEF"}}}, {{"be", {}}, {"", {}}}}});
         },
         true},
        {"more combinations of word codes than the writer keeps texts for", kKaku,
         [](RecordBuilder& b) {
             b.Class("N");
             // The loops give 4 * 2 * 3 = 24 different code combinations. The second translation
             // then repeats the first of them and a later one, so that texts are also looked up
             // again after the store has been filled.
             Translation words;
             for (const char* pos : {"E_N", "E_V", "E_A", "E_D"})
                 for (const char* count : {"C", "UC"})
                     for (const char* number : {"SL", "PL", "DEF"})
                         words.push_back({"w", {pos, count, number}});
             Patterns(b, {{words, {{"again", {"E_N", "C", "SL"}}, {"x", {"E_A", "UC", "DEF"}}}}});
         },
         true},
        {"headword with single-byte characters", "ab" + kKaku,
         [](RecordBuilder& b) { b.Class("N"); Patterns(b, {{{{"word", {"E_N"}}}}}); }, true},
        {"translation without elements", kKaku, [](RecordBuilder& b) { b.Class("N"); Patterns(b, {{{}}}); }, true},
        {"entry-level connection codes", kKaku,
         [](RecordBuilder& b) {
             b.Class("N").Code("ZEN_NN");
             Patterns(b, {{{{"book", {"E_N"}}}}});
         },
         false},
        {"inflections", kTo,
         [](RecordBuilder& b) {
             b.Class("V").Conj("R5").Code("pattern_no").Int(1).Code("pattern_begin").Code("yaku_no").Int(1);
             b.Code("yaku_begin").Code("ekaku_no").Int(1).Code("ekaku_begin").Item("EWORD", "take").Code("E_V");
             b.Item("EINFL", "took,taken").Code("ekaku_end").Code("yaku_end").Code("pattern_end");
         },
         false},
        {"a case slot and its element", kTo,
         [](RecordBuilder& b) {
             // The first element has no word but points with CASENO 1 at the case slot opened
             // before it.
             b.Class("V").Conj("R5").Code("pattern_no").Int(1).Code("pattern_begin").Code("jkaku_no").Int(1);
             b.Code("jkaku_begin").Code("HUM").Code("jkaku_end").Code("yaku_no").Int(1).Code("yaku_begin");
             b.Code("ekaku_no").Int(2).Code("ekaku_begin").Code("CASENO").Int(1).Code("ekaku_end");
             b.Code("ekaku_begin").Item("EWORD", "take").Code("E_V").Code("ekaku_end");
             b.Code("yaku_end").Code("pattern_end");
         },
         false},
        {"a code before the word", kKaku,
         [](RecordBuilder& b) {
             b.Class("N").Code("pattern_no").Int(1).Code("pattern_begin").Code("yaku_no").Int(1);
             b.Code("yaku_begin").Code("ekaku_no").Int(1).Code("ekaku_begin").Code("C").Item("EWORD", "book");
             b.Code("ekaku_end").Code("yaku_end").Code("pattern_end");
         },
         false},
        {"more elements announced than stored", kKaku,
         [](RecordBuilder& b) {
             // The count says three elements but one block follows. The full read accepts this, so
             // the record has a text to compare.
             b.Class("N").Code("pattern_no").Int(1).Code("pattern_begin").Code("yaku_no").Int(1);
             b.Code("yaku_begin").Code("ekaku_no").Int(3).Code("ekaku_begin").Item("EWORD", "book");
             b.Code("ekaku_end").Code("yaku_end").Code("pattern_end");
         },
         false},
        {"a translation comment", kKaku,
         [](RecordBuilder& b) {
             b.Class("N").Code("pattern_no").Int(1).Code("pattern_begin").Code("yaku_no").Int(1);
             b.Code("yaku_begin").Item("COMMENT", "rare").Code("ekaku_no").Int(1).Code("ekaku_begin");
             b.Item("EWORD", "book").Code("ekaku_end").Code("yaku_end").Code("pattern_end");
         },
         false},
        {"category entry", kKaku, [](RecordBuilder& b) { b.Class("N").Code("CAT_SEI").Item("EWORD", "Sato"); }, false},
    };
}

// Where the writer declines, Fast is itself the full read and the texts agree by construction.
// Which way was taken must be checked separately.
void ExpectSameTexts(const JDRecord& record, const std::string& name)
{
    for (unsigned flags : kFlagSets)
        EXPECT_EQ(Fast(record, flags), Full(record, flags)) << name << " flags " << flags;
}

TEST(JDEntryRecordText, SameTextAsTheEntryReadInFull)
{
    for (bool cached : {false, true}) {
        std::optional<JDEntryReadCache> cache;
        // The cache is not passed to any call; it works by being alive. The first round runs
        // without one, the second with one shared by all shapes.
        if (cached)
            cache.emplace();
        for (const Shape& shape : Shapes()) {
            RecordBuilder b(shape.key);
            shape.build(b);
            // Two refusals would compare equal, so a shape that cannot be read would pass
            // unnoticed without this.
            ASSERT_TRUE(Full(b.record, 0).has_value()) << shape.name;
            ExpectSameTexts(b.record, shape.name);
            bool taken = false;
            Fast(b.record, kJDTextOneLine | kJDTextCompact, &taken);
            EXPECT_EQ(taken, shape.plain) << shape.name;
            // The annotated, headword and wide forms are always read in full.
            for (unsigned flags : {unsigned{kJDTextAnnotated}, unsigned{kJDTextHeadwordOnly}, unsigned{kJDTextUTF8}}) {
                Fast(b.record, flags, &taken);
                EXPECT_FALSE(taken) << shape.name;
            }
        }
    }
}

// The read cache knows what a table's local codes mean. A table made where a freed one lay (the
// allocator hands the same address back at once) must not be read with the freed one's meanings.
TEST(JDEntryRecordText, ATableWhereAFreedOneLayIsNotReadWithItsMeanings)
{
    // One cache lives through both tables, so what it learned from the first could be used on the
    // second.
    JDEntryReadCache cache;
    RecordBuilder noun(kTo);
    noun.Class("N");
    Patterns(noun, {{{{"take", {"E_N", "C"}}}}});
    RecordBuilder verb(kTo);
    // The two records ask for their codes in a different order: the noun starts with its class,
    // the verb with its conjugation.
    verb.Conj("R5").Class("V");
    Patterns(verb, {{{{"to", {"E_V"}}, {"take", {}}}}});
    // Taken while the verb still uses its own table at its own address; both later readings are
    // measured against this text.
    const auto expected = Full(verb.record, kJDTextOneLine);
    ASSERT_TRUE(expected.has_value());

    // Both tables in one piece of storage, one after the other.
    alignas(JDCodeTable) unsigned char storage[sizeof(JDCodeTable)];
    // Building both tables in the same storage makes the address certain to repeat, where a heap
    // allocation would leave it to chance.
    JDCodeTable* table = new (storage) JDCodeTable(*noun.table);
    noun.record.codeTable = table;
    // This read is what gives the cache meanings for the table at this address.
    const bool nounRead = Fast(noun.record, kJDTextOneLine).has_value();
    // An object made by placement new has to be destroyed by hand, and that must happen before the
    // next one is built in its place. From here on the noun record points at a table that is gone
    // and must not be read.
    table->~JDCodeTable();
    table = new (storage) JDCodeTable(*verb.table);
    verb.record.codeTable = table;
    bool taken = false;
    const auto fast = Fast(verb.record, kJDTextOneLine, &taken);
    const auto full = Full(verb.record, kJDTextOneLine);
    // The results are already held in locals, so the checks below do not touch the destroyed
    // table.
    table->~JDCodeTable();
    EXPECT_TRUE(nounRead);
    EXPECT_EQ(fast, expected);
    EXPECT_TRUE(taken);
    EXPECT_EQ(full, expected);
}

TEST(JDEntryRecordText, WrittenAsTheSourceForms)
{
    RecordBuilder b(kAka);
    for (const Shape& shape : Shapes())
        if (shape.key == kAka)
            shape.build(b);
    // The headword is the key plus the ending that belongs to conjugation A1, followed by class
    // and conjugation. In the one-line form this header is repeated for each translation.
    const std::string header = "*" + kAka + "\x82\xA2/A/A1/";  // 赤い
    // Four translations give four lines, in pattern order. An empty word is written as a pair of
    // quotes so that it is not lost.
    EXPECT_EQ(Fast(b.record, kJDTextOneLine | kJDTextCompact),
              header + " + = be/V/ red/A/ATTR/AN/\n" + header + " + = crimson/A/PRED/\n" + header +
                  " + = red/N/C/SL/INDEF/\n" + header + " + = be \"\"\n");
    // The list has one row per translation with both fields quoted. "be" is left out before "red",
    // but it stays in the last row, where just an empty word follows it.
    EXPECT_EQ(Fast(b.record, kJDTextListCsv),
              "\"" + kAka + "\x82\xA2\",\"red\"\n\"" + kAka + "\x82\xA2\",\"crimson\"\n\"" + kAka +
                  "\x82\xA2\",\"red\"\n\"" + kAka + "\x82\xA2\",\"be\"\n");
}

// Every prefix of a body and every corruption of one byte gives the same answer both ways: the
// same text, or a record refused by both.
TEST(JDEntryRecordText, CutAndDamagedRecordsAnswerAsTheFullRead)
{
    JDEntryReadCache cache;
    std::size_t refused = 0;
    for (const Shape& shape : Shapes()) {
        if (!shape.plain)
            continue;
        RecordBuilder b(shape.key);
        shape.build(b);
        // The record's body is overwritten in each step below, so the whole one is kept here to
        // start from again.
        const std::vector<std::uint8_t> body = b.record.body;
        // Runs from an empty body to one byte short of the whole; the whole body is covered by the
        // first test.
        for (std::size_t size = 0; size < body.size(); ++size) {
            b.record.body.assign(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(size));
            const auto full = Full(b.record, kJDTextOneLine);
            refused += full ? 0 : 1;
            EXPECT_EQ(Fast(b.record, kJDTextOneLine), full) << shape.name << " cut at " << size;
            EXPECT_EQ(Fast(b.record, kJDTextList), Full(b.record, kJDTextList)) << shape.name << " cut at " << size;
        }
        for (std::size_t at = 0; at < body.size(); ++at) {
            // A mask other than zero is sure to change the byte. The five flip the lowest bit, the
            // lower six, bit 6, bit 7 and the upper two: 0x41 becomes 0x40, 0x7E, 0x01, 0xC1 and
            // 0x81.
            for (std::uint8_t mask : {0x01, 0x3F, 0x40, 0x80, 0xC0}) {
                // Starting from the whole body each time keeps the damage to a single byte.
                b.record.body = body;
                b.record.body[at] ^= mask;
                EXPECT_EQ(Fast(b.record, kJDTextOneLine | kJDTextCompact), Full(b.record, kJDTextOneLine | kJDTextCompact))
                    << shape.name << " byte " << at << " mask " << int{mask};
            }
        }
    }
    // Cuts inside a string are among them.
    EXPECT_GT(refused, 0u);
}

}  // namespace
