/*
 * Writes dictionary records token by token with RecordBuilder, decodes them into a JDEntry and
 * compares the fields. In a record, a count such as pattern_no comes before the blocks it
 * announces, and the blocks nest: patterns hold case elements and translations, and translations
 * hold elements. A table covers codes at entry level, and further tests cover nesting, damaged or
 * overcounted bodies and the removal of translations in place. The last test reads the same kinds
 * of record repeatedly into one entry and compares it with new ones.
 */
#include "entry/JDEntry.h"
#include "entry/JDEntryText.h"
#include "text/SJISConvert.h"

#include "RecordBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>
#include <string>

namespace {

// が, を, 名詞
const std::string kGa = "\x82\xAA";
const std::string kWo = "\x82\xF0";

// Passed to the reads as the origin of the record; the tests expect it back in the category
// information and in the patterns.
const JDOrigin kUserDict{2, 1, 5};

// The read is checked with EXPECT because a function that returns a value can't use ASSERT. After
// a refusal the caller still gets the entry, and its own checks go on.
JDEntry Decode(const RecordBuilder& b)
{
    JDEntry entry;
    EXPECT_TRUE(entry.ReadRecord(b.record, kUserDict));
    return entry;
}

// The build step fills a new builder, and the check step sees the decoded entry.
struct EntryCase {
    const char* name;
    std::function<void(RecordBuilder&)> build;
    std::function<void(const JDEntry&)> check;
};

// The test that reads one entry repeatedly also takes its records from this table, so a case added
// here is covered there too.
const EntryCase kEntryCases[] = {
    {"slash headword replaces the key",
     [](RecordBuilder& b) { b.Class("N").Headword("/DUMMY/"); },
     [](const JDEntry& e) { EXPECT_EQ(e.headword, "/DUMMY/"); }},
    {"two headwords keep the key",
     [](RecordBuilder& b) { b.Class("N").Headword("/DUMMY/").Headword("x"); },
     [](const JDEntry& e) { EXPECT_EQ(e.headword, "key"); }},
    {"category code of an L entry goes to dpos",
     [](RecordBuilder& b) { b.Class("L").Code("CAT_SEI"); },
     [](const JDEntry& e) {
         // The class decides where the category code goes. Here 11000 lands in dpos; the next case
         // has the same code in an N entry and finds it in the category information.
         EXPECT_EQ(e.classCode, 243);
         EXPECT_EQ(e.dpos, 11000u);
         EXPECT_EQ(e.catInfo, nullptr);
     }},
    {"category code of another class makes category information",
     [](RecordBuilder& b) { b.Class("N").Code("CAT_SEI").Code("HUM").Code("FEM").Item("EWORD", "Sato"); },
     [](const JDEntry& e) {
         // Once there is category information, the class code is given up and reads -1. The
         // feature, the gender and even the English word then belong to that information, not to a
         // translation.
         EXPECT_EQ(e.classCode, -1);
         ASSERT_NE(e.catInfo, nullptr);
         EXPECT_EQ(e.catInfo->catCode, 11000);
         EXPECT_EQ(e.catInfo->notLoct, 1);
         EXPECT_EQ(e.catInfo->feature.Number(), 6);
         EXPECT_EQ(e.catInfo->gender, 2);
         EXPECT_EQ(e.catInfo->eword, "Sato");
         EXPECT_EQ(e.catInfo->origin, kUserDict);
     }},
    {"an unnamed field on a LOCT entry makes the default category",
     [](RecordBuilder& b) { b.Class("LOCT").Code("WILL").Item("LOCT_NUMBER", "p"); },
     [](const JDEntry& e) {
         // No category code was written, so 12030 is the default that a LOCT entry gets.
         EXPECT_EQ(e.classCode, -1);
         ASSERT_NE(e.catInfo, nullptr);
         EXPECT_EQ(e.catInfo->catCode, 12030);
         EXPECT_EQ(e.catInfo->notLoct, 0);
         EXPECT_EQ(e.catInfo->loctNumber, 'p');
     }},
    {"a named field on a LOCT entry keeps its class",
     [](RecordBuilder& b) { b.Class("LOCT").Code("ZEN_NN").Code("KOU_N"); },
     [](const JDEntry& e) {
         // These two codes fill fields of the entry itself, so no category information is made and
         // the class stays.
         EXPECT_EQ(e.classCode, 242);
         EXPECT_EQ(e.catInfo, nullptr);
         EXPECT_EQ(e.zen, 1);
         EXPECT_EQ(e.kou, 6);
     }},
    {"pattern options without a notation pattern mark the preceding one",
     [](RecordBuilder& b) { b.Class("N").Item("PATTERN_OPTION", "sw"); },
     [](const JDEntry& e) {
         // The options add up: s gives 4 and w gives 8.
         EXPECT_EQ(e.preNotation.flags, 12u);
         EXPECT_EQ(e.postNotation.flags, 0u);
     }},
    {"notation patterns and their options",
     [](RecordBuilder& b) {
         b.Class("N").Item("PRENEGPATTERN", "ab").Item("POSTPATTERN", "cd").Item("PATTERN_OPTION", "s");
     },
     [](const JDEntry& e) {
         // The preceding pattern is anchored at its end and the following one at its start, so
         // both have to touch the word. The plain text is kept without the anchor.
         EXPECT_EQ(e.preNotation.flags, 0u);
         EXPECT_EQ(e.preNotation.regex, "ab$");
         // The 4 comes from the option s, which goes to the pattern read last, so the preceding
         // pattern keeps 0.
         EXPECT_EQ(e.postNotation.flags, 2u | 4u);
         EXPECT_EQ(e.postNotation.regex, "^cd");
         EXPECT_EQ(e.postNotation.text, "cd");
     }},
    {"word cost minus three", [](RecordBuilder& b) { b.Class("N").Item("WORDCOST", "-3"); },
     [](const JDEntry& e) { EXPECT_EQ(e.wordCost, -3); }},
    {"word cost without digits", [](RecordBuilder& b) { b.Class("N").Item("WORDCOST", "x"); },
     [](const JDEntry& e) { EXPECT_EQ(e.wordCost, 0); }},
    {"detailed classes and conjugation flags accumulate",
     [](RecordBuilder& b) {
         // 可能活用禁止, 命令禁止
         b.Class("A").Conj("A1").Code("ABBR").Code("NODIV");
         b.Code("\x89\xC2\x94\x5C\x8A\x88\x97\x70\x8B\xD6\x8E\x7E").Code("\x96\xBD\x97\xDF\x8B\xD6\x8E\x7E");
     },
     [](const JDEntry& e) {
         // The codes add their bits to the field, so a later code doesn't wipe out an earlier one.
         EXPECT_EQ(e.dpos, 64u | 128u);
         EXPECT_EQ(e.ktypeFlags, 1u | 8u);
         EXPECT_EQ(e.conjType, 18);
     }},
    {"a particle entry takes its class from the case code",
     [](RecordBuilder& b) { b.Class("JSKAK").Code(kGa); },
     [](const JDEntry& e) { EXPECT_EQ(e.classCode, 257); }},
};

TEST(JDEntryDecode, EntryLevelItems)
{
    for (const EntryCase& c : kEntryCases) {
        SCOPED_TRACE(c.name);
        RecordBuilder b;
        c.build(b);
        c.check(Decode(b));
    }
}

// A verb: *key(V,K5) + 1/HUM/が 2を $/NING/ = 1 take(V) 2
RecordBuilder VerbRecord()
{
    RecordBuilder b("tor");
    b.Class("V").Conj("K5").Code("pattern_no").Int(1).Code("pattern_begin");
    // The count has to come first, as blocks ahead of it are discarded.
    b.Code("jkaku_no").Int(2);
    b.Code("jkaku_begin").Code("HUM").Code(kGa).Code("jkaku_end");
    b.Code("jkaku_begin").Code(kWo).Code("jkaku_end");
    // Stands outside the case element blocks, so it belongs to the pattern, unlike HUM above,
    // which belongs to the first case element.
    b.Code("NING");
    b.Code("yaku_no").Int(1).Code("yaku_begin").Code("ekaku_no").Int(3);
    // A slot has a case number instead of a word, and the number points to the case element that
    // fills it.
    b.Code("ekaku_begin").Code("CASENO").Int(1).Code("ekaku_end");
    b.Code("ekaku_begin").Item("EWORD", "take").Code("E_V").Code("ekaku_end");
    b.Code("ekaku_begin").Code("CASENO").Int(2).Code("ekaku_end");
    b.Code("yaku_end").Code("pattern_end");
    return b;
}

TEST(JDEntryDecode, PatternsCaseElementsAndTranslations)
{
    const JDEntry e = Decode(VerbRecord());
    EXPECT_EQ(e.classCode, 33);
    EXPECT_EQ(e.conjType, 2);
    ASSERT_EQ(e.PatternCount(), 1u);
    const JDPattern& p = e.patterns[0];
    EXPECT_EQ(p.origin, kUserDict);
    // The single 6 comes from NING at pattern level. HUM also gives 6, but as a feature of the
    // first case element.
    EXPECT_EQ(p.rinfo, (std::vector<std::int32_t>{6}));
    ASSERT_EQ(p.CaseElemCount(), 2u);
    EXPECT_EQ(p.caseElems[0].number, 1);
    EXPECT_EQ(p.caseElems[0].features.Numbers(), (std::vector<std::int16_t>{6}));
    EXPECT_EQ(p.caseElems[0].cases, (IntCodeSet{257}));
    EXPECT_EQ(p.caseElems[1].cases, (IntCodeSet{258}));
    ASSERT_EQ(p.transCount, 1u);
    // The vector is one longer than transCount, so code that walks the translations has to go by
    // the count.
    EXPECT_EQ(p.trans.size(), 2u);
    const JDTrans& t = p.trans[0];
    ASSERT_EQ(t.ElemCount(), 3u);
    // An index from 0: "take" stands between the two slots, so it is element 1.
    EXPECT_EQ(t.current, 1);
    EXPECT_EQ(t.elems[1].word->text, "take");
    EXPECT_EQ(t.elems[1].word->epos, 71);
}

TEST(JDEntryDecode, PrepositionBeforeItsSlotTranslatesTheParticle)
{
    RecordBuilder b;
    b.Class("N").Code("pattern_no").Int(1).Code("pattern_begin").Code("yaku_no").Int(1).Code("yaku_begin");
    b.Code("ekaku_no").Int(2);
    // The order matters here: the word comes directly before the slot whose particle it
    // translates.
    b.Code("ekaku_begin").Item("EWORD", "at").Code("E_P").Code("ekaku_end");
    b.Code("ekaku_begin").Code("CASENO").Int(3).Code("ekaku_end");
    b.Code("yaku_end").Code("pattern_end");
    const JDEntry e = Decode(b);
    const JDTrans& t = e.patterns[0].trans[0];
    EXPECT_EQ(t.rinfo, (std::vector<std::int32_t>{999}));
    // The preposition has taken over the 3 from the slot behind it, although its own block has no
    // CASENO.
    EXPECT_EQ(t.elems[0].caseNo, 3);
}

TEST(JDEntryDecode, ElementWordItems)
{
    RecordBuilder b;
    b.Class("N").Code("pattern_no").Int(1).Code("pattern_begin").Code("yaku_no").Int(1).Code("yaku_begin");
    b.Code("ekaku_no").Int(1).Code("ekaku_begin");
    b.Code("C");  // before the word: lost
    b.Item("TWORD", "caf\xC3\xA9").Code("E_N").Code("UC").Code("PL").Code("DEF").Code("AN");
    // DE, NI and RT_NEG are kept as attributes of the word, each read back through its own call or
    // number. The inflections are one string with a tab in front of each form.
    b.Item("DE", "at").Item("NI", "to").Item("RT_NEG", "non").Item("EINFL", "\tx\ty");
    // Belongs to the element, not to the word, as does the comma code after it.
    b.Item("DEFAULT_IMPERATIVE_FORM", "go").Code("comma").Code("ekaku_end");
    b.Code("yaku_end").Code("pattern_end");
    const JDEntry e = Decode(b);
    const JDTransElem& el = e.patterns[0].trans[0].elems[0];
    ASSERT_NE(el.word, nullptr);
    const JDEWord& w = *el.word;
    EXPECT_EQ(w.text, "caf" + EncodeSJISXSequence(0xE9));  // é has no Shift-JIS form
    // The 2 comes from UC, since the C ahead of the word had nothing to attach to.
    EXPECT_EQ(w.count, 2);
    EXPECT_EQ(w.number, 2);
    EXPECT_EQ(w.definite, 1);
    EXPECT_EQ(w.an, 1);
    ASSERT_NE(w.GetDeAttr(), nullptr);
    EXPECT_EQ(*w.GetDeAttr(), "at");
    EXPECT_EQ(*w.GetNiAttr(), "to");
    EXPECT_EQ(*w.GetAttr(20481), "non");
    // The leading tab doesn't produce an empty first item.
    EXPECT_EQ(w.inflections.Items(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(el.GetAttr(1), "go");
    EXPECT_EQ(el.ginfo, (std::vector<std::int32_t>{57}));
}

TEST(JDEntryDecode, EnglishWordsOfChineseDictionariesAreConverted)
{
    RecordBuilder b;
    // This switch is set on the builder's table and not written into the body, so the bytes alone
    // don't tell which encoding the English words have.
    b.table->SetJapaneseChinese(true);
    b.Class("N").Code("pattern_no").Int(1).Code("pattern_begin").Code("yaku_no").Int(1).Code("yaku_begin");
    b.Code("ekaku_no").Int(1).Code("ekaku_begin").Item("EWORD", "\xD6\xD0").Code("ekaku_end");  // 中 in GBK
    b.Code("yaku_end").Code("pattern_end");
    const JDEntry e = Decode(b);
    EXPECT_EQ(e.patterns[0].trans[0].elems[0].word->text, "\x92\x86");  // 中 in Shift-JIS
}

TEST(JDEntryDecode, BlockCountsDecideWhatIsKept)
{
    RecordBuilder b;
    b.Class("N");
    b.Code("pattern_begin").Code("NING").Code("pattern_end");  // before its count: discarded
    b.Code("pattern_no").Int(2);
    // The first translation block comes before yaku_no and is dropped like the early pattern
    // above. Of the two after it only the first fits the count of 1, so "extra" is dropped too.
    b.Code("pattern_begin").Code("yaku_begin").Code("yaku_end").Code("yaku_no").Int(1);
    b.Code("yaku_begin").Code("COMMENT").Str("kept").Code("yaku_end");
    b.Code("yaku_begin").Code("COMMENT").Str("extra").Code("yaku_end").Code("pattern_end");
    const JDEntry e = Decode(b);
    ASSERT_EQ(e.PatternCount(), 2u);
    // NING stood in the discarded block, and nothing of it may leak into the first pattern that is
    // kept.
    EXPECT_TRUE(e.patterns[0].rinfo.empty());
    ASSERT_EQ(e.patterns[0].transCount, 1u);
    EXPECT_EQ(e.patterns[0].trans[0].comment, "kept");
    EXPECT_EQ(e.patterns[1].transCount, 0u);  // announced, never read
}

TEST(JDEntryDecode, SourceLinesAndIdentificationCodes)
{
    const int file = RegisterCode(nullptr, "dic/a.txt", JDF_SRCFILE, 0, 0, 1);
    RecordBuilder b;
    b.Class("N").Code("AMIDASHI").Int(4).Code("SRCFILE").Int(9);
    // The file is given by the id of a registered code, while SRCFILE before it gave only the
    // line, 9.
    b.CodeId(file);
    b.Code("pattern_no").Int(2);
    // The value can be written as a number, as here, or follow from a named code, as in the next
    // pattern, which ends up with 0x7001.
    b.Code("pattern_begin").Code("JSPEC").Int(0x7002).Code("pattern_end");
    b.Code("pattern_begin").Code("\x90\xDA\x93\xAA\x8E\xAB").Code("REL_NEG").Code("pattern_end");  // 接頭辞
    const JDEntry e = Decode(b);
    EXPECT_EQ(e.patterns[0].srcFile, file);
    EXPECT_EQ(e.patterns[0].srcLine, 9);
    EXPECT_EQ(e.patterns[0].headLine, 4);
    EXPECT_EQ(e.patterns[0].jspec, 0x7002);
    EXPECT_EQ(e.patterns[1].jspec, 0x7001);
    EXPECT_EQ(e.patterns[1].rinfo, (std::vector<std::int32_t>{9}));
    std::string ref;
    e.patterns[0].GetSourceRef(ref);
    EXPECT_EQ(ref, "dic/a.txt:9");
    // The registry is shared by the whole program and this test has added a file name to it, so it
    // is set up again at the end.
    InitCodeRegistry();
}

// Every prefix of a valid body and every single-byte corruption decodes or is refused, and never
// reads past the body.
TEST(JDEntryDecode, TruncatedAndCorruptedRecordsAreRefusedNotOverread)
{
    const RecordBuilder full = VerbRecord();
    const std::vector<std::uint8_t>& body = full.record.body;
    // The answers are not compared; what counts is that each read comes back without leaving the
    // shortened body.
    for (std::size_t n = 0; n < body.size(); ++n) {
        JDRecord cut = full.record;
        cut.body.resize(n);
        JDEntry entry;
        entry.ReadRecord(cut, kUserDict);
    }
    std::uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        JDRecord bad = full.record;
        // A simple generator with a fixed start, so the same bytes are damaged on each run. The
        // unsigned product wraps by definition; bits from 8 upwards pick the position, bits from
        // 16 upwards the new value.
        seed = seed * 1103515245u + 12345u;
        bad.body[(seed >> 8) % bad.body.size()] = static_cast<std::uint8_t>(seed >> 16);
        // A damaged record may still decode into an odd entry. Those that do are also written out
        // as text, so the writer has to cope with them too.
        std::unique_ptr<JDEntry> entry = JDEntry::CreateFromRecord(bad, kUserDict);
        std::string text;
        if (entry)
            JDEntry::ToText(*entry, text, 0);
    }
}

TEST(JDEntryDecode, StringRunningPastTheBodyIsRefused)
{
    RecordBuilder b;
    b.Class("N").Item("EWORD", "abcdef");
    // The word is the last thing in the body, so losing two bytes leaves a string that no longer
    // ends inside it.
    b.record.body.resize(b.record.body.size() - 2);
    EXPECT_EQ(JDEntry::CreateFromRecord(b.record, kUserDict), nullptr);
}

TEST(JDEntryDecode, CountsBeyondTheBodyAreRefused)
{
    for (const char* counter : {"pattern_no", "jkaku_no", "yaku_no", "ekaku_no"}) {
        SCOPED_TRACE(counter);
        RecordBuilder b;
        b.Class("N");
        // Each counter needs its surroundings: jkaku_no and yaku_no an open pattern, ekaku_no an
        // open translation as well.
        if (std::string(counter) != "pattern_no")
            b.Code("pattern_no").Int(1).Code("pattern_begin");
        if (std::string(counter) == "ekaku_no")
            b.Code("yaku_no").Int(1).Code("yaku_begin");
        // More than a billion blocks, so the count has to be compared with the body before any
        // room is made for them.
        b.Code(counter).Int(0x3FFFFFFF);
        EXPECT_EQ(JDEntry::CreateFromRecord(b.record, kUserDict), nullptr);
    }
}

// Each count alone fits the body, but together they announce far more blocks than it could hold.
TEST(JDEntryDecode, CountsThatTogetherExceedTheBodyAreRefused)
{
    RecordBuilder b;
    b.Class("N").Code("pattern_no").Int(1).Code("pattern_begin").Code("yaku_no").Int(300);
    // 300 translations with 1,500 elements each announce 450,000 elements, though no element block
    // is written. A check of one count at a time would let this through, so the decoder has to
    // keep a running total.
    for (int t = 0; t < 300; ++t)
        b.Code("yaku_begin").Code("ekaku_no").Int(1500).Code("yaku_end");
    b.Code("pattern_end");
    EXPECT_EQ(JDEntry::CreateFromRecord(b.record, kUserDict), nullptr);
}

TEST(JDEntryDecode, UnfinishedTokenIsRefused)
{
    RecordBuilder b;
    b.Class("N").Code("pattern_no");
    b.record.body.push_back(0x05);  // a group byte with no final byte
    JDEntry entry;
    EXPECT_FALSE(entry.ReadRecord(b.record, kUserDict));
    // A refused read leaves no patterns behind for a caller who ignores the answer.
    EXPECT_EQ(entry.PatternCount(), 0u);
}

RecordBuilder TwoPatternRecord()
{
    // The four words are a1, a2, b1 and b2, so a word that survives an edit tells which pattern
    // and translation it came from.
    RecordBuilder b;
    b.Class("N").Code("ZEN_NN").Code("pattern_no").Int(2);
    for (const char* pattern : {"a", "b"}) {
        b.Code("pattern_begin").Code("HUM").Code("yaku_no").Int(2);
        for (const char* t : {"1", "2"}) {
            b.Code("yaku_begin").Code("ekaku_no").Int(1).Code("ekaku_begin");
            b.Item("EWORD", std::string(pattern) + t).Code("ekaku_end").Code("yaku_end");
        }
        b.Code("pattern_end");
    }
    return b;
}

TEST(JDRemoveTranslations, KeepsUnflaggedTranslationsAndRecounts)
{
    RecordBuilder b = TwoPatternRecord();
    // The outer index is the pattern, the inner one the translation, and 1 means remove. This
    // takes out a1, b1 and b2; the second pattern is left without translations and goes as well.
    ASSERT_EQ(JDRemoveTranslations(b.record, {{1, 0}, {1, 1}}), JDRemoveResult::Rewritten);
    const JDEntry e = Decode(b);
    // Codes outside the patterns pass through the rewrite, and so does the feature of the pattern
    // that stays.
    EXPECT_EQ(e.zen, 1);
    ASSERT_EQ(e.PatternCount(), 1u);
    ASSERT_EQ(e.patterns[0].transCount, 1u);
    EXPECT_EQ(e.patterns[0].trans[0].elems[0].word->text, "a2");
    EXPECT_EQ(e.patterns[0].features.Numbers(), (std::vector<std::int16_t>{6}));
    // Asked of the record itself, so the pattern count in the body must have been rewritten too.
    EXPECT_TRUE(JDIsSinglePattern(b.record));
}

TEST(JDRemoveTranslations, RemovingEverythingMarksTheRecordEmpty)
{
    RecordBuilder b = TwoPatternRecord();
    std::vector<std::uint8_t> before = b.record.body;
    ASSERT_EQ(JDRemoveTranslations(b.record, {{1, 1}, {1, 1}}), JDRemoveResult::Empty);
    // When nothing would be left, the body stays as it was and only the answer tells, so the
    // caller has to act on it.
    EXPECT_EQ(b.record.body, before);
    EXPECT_FALSE(JDIsSinglePattern(b.record));
    b.record.body.push_back(0x05);  // unfinished token
    before = b.record.body;
    // The flags ask for no removal here, yet the body is still checked to its end and refused.
    EXPECT_EQ(JDRemoveTranslations(b.record, {}), JDRemoveResult::Refused);
    EXPECT_EQ(b.record.body, before);
}

}  // namespace

// A decompile or a listing reads every record into one entry: each read must give what a new entry
// gives, whatever the record before held (more or fewer patterns, translations, words, features),
// with and without the read cache, and for refused records too.
TEST(JDEntryDecode, AnEntryReadAgainKeepsNothingOfTheRecordBefore)
{
    // The order matters: large and small records alternate, so each read has something of its
    // predecessor to get rid of.
    std::vector<RecordBuilder> records;
    records.push_back(VerbRecord());
    records.push_back(TwoPatternRecord());
    for (const EntryCase& c : kEntryCases) {
        RecordBuilder b;
        c.build(b);
        records.push_back(std::move(b));
    }
    records.push_back(VerbRecord());
    RecordBuilder cut = VerbRecord();
    // Half a verb record breaks off inside its blocks, after earlier tokens have already been
    // taken in.
    cut.record.body.resize(cut.record.body.size() / 2);
    records.push_back(std::move(cut));
    records.push_back(TwoPatternRecord());
    RecordBuilder bare;
    // Has a class and nothing else, so whatever patterns show up after it are left over.
    bare.Class("N");
    records.push_back(std::move(bare));
    records.push_back(VerbRecord());

    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "with the read cache" : "without the read cache");
        // No call takes the cache as an argument; it works just by existing. It lives outside the
        // pass loop, so in the second pass each record has already been read under the same cache.
        std::optional<JDEntryReadCache> cache;
        if (cached)
            cache.emplace();
        for (int pass = 0; pass < 2; ++pass) {
            JDEntry reused;
            for (std::size_t i = 0; i < records.size(); ++i) {
                SCOPED_TRACE(i);
                JDEntry fresh;
                const bool read = fresh.ReadRecord(records[i].record, kUserDict);
                // Both entries read the same record and must give the same answer, whether it was
                // accepted or refused.
                EXPECT_EQ(reused.ReadRecord(records[i].record, kUserDict), read);
                EXPECT_TRUE(reused.Equals(fresh));
                EXPECT_EQ(reused.PatternCount(), fresh.PatternCount());
                for (std::size_t p = 0; p < fresh.patterns.size(); ++p) {
                    // Compares the whole vector, including the place beyond transCount, where old
                    // contents could stay unnoticed.
                    EXPECT_EQ(reused.patterns[p].trans.size(), fresh.patterns[p].trans.size());
                    for (std::size_t t = 0; t < fresh.patterns[p].trans.size(); ++t)
                        EXPECT_TRUE(reused.patterns[p].trans[t].Equals(fresh.patterns[p].trans[t]));
                }
                for (unsigned flags : {0u, 3u, unsigned{kJDTextAnnotated}}) {
                    std::string want;
                    // Starts with text in it, so the comparison fails if ToText appends instead of
                    // replacing.
                    std::string got = "left over";
                    EXPECT_EQ(JDEntry::ToText(reused, got, flags), JDEntry::ToText(fresh, want, flags));
                    EXPECT_EQ(got, want);
                }
            }
        }
    }
}
