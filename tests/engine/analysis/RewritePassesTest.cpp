/*
 * Feeds small hand-built sentences to the passes that rewrite dictionary readings and compares
 * what comes back. A sentence is a chain of positions linked by next, and the readings of one
 * position hang on its first node through nextAlternative. Labels turns this tree into text: a
 * space between positions, a bar between readings, and a reading's items in hex after its label.
 * The passes change the tree in place and some return a new head, so callers go on with the
 * returned pointer. The built-in rules are installed once for the suite, before the first test
 * runs.
 */
#include "BuiltinEntriesSet.h"
#include "PassSequence.h"

#include "analysis/BuiltinEntries.h"
#include "analysis/ClauseSegmentation.h"
#include "analysis/JEKakari.h"
#include "analysis/passes/EntryRewrite.h"
#include "analysis/passes/SequenceRewrite.h"
#include "text/SJISText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace {

// The built-in map keeps its first installation: the same set as the other tests of this program.
class RewritePassesTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so that the built-in particles are there when
    // a pass, or GetBuiltinCaseEntry, asks for them.
    static void SetUpTestSuite()
    {
        // The three modes are global settings, so they are set to 0 before the rule texts are
        // handed to the dictionary set.
        SetJCMode(0);
        SetJKMode(0);
        SetJTMode(0);
        s_set = std::make_unique<UserDictionarySet>(std::vector<std::string>{
            "*__jd_tai(JD,OO) + 1 = desire(V) 1/to/",
            "*__jskak_free_ha(JSKAK)\n+ 1\n= \"about\"(P) 1",
            "*__jskak_ni(JSKAK)\n+ 1\n= \"at\"(P) 1",
        });
        // The set stays in the static s_set and not in a local, so it outlives this call and is
        // released after the last test.
        InstallBuiltinRules(s_set->Set());
    }
    static void TearDownTestSuite() { s_set.reset(); }

    // Frees the tree even when an ASSERT leaves a test early. Tests that work on local heads leave
    // m_head null, so FreeNodeTree must accept null; a test that frees m_head itself must reset
    // it.
    void TearDown() override { FreeNodeTree(m_head); }

    static std::unique_ptr<UserDictionarySet> s_set;
    BData* m_head = nullptr;
};

std::unique_ptr<UserDictionarySet> RewritePassesTest::s_set;

// Category of symbol nodes such as quotes and sentence ends, also used as the class code of their
// entries.
constexpr std::int32_t kSym = 0xE0;

// Builds an entry with one default pattern; the headword is given as raw Shift JIS bytes.
JDEntry* Symbol(const char* headword)
{
    return MakeEntry(kSym, {{}}, headword);
}

TEST_F(RewritePassesTest, ClosingQuotesPairWithTheirOpenings)
{
    // One opening quote (kind 16), a word with two readings, then two closing brackets, so the
    // second bracket has no partner left.
    m_head = MakeSequence({{{.category = kSym, .kind = 16, .label = 1}},
                           {{.start = 2, .end = 4, .label = 2}, {.start = 2, .end = 4, .label = 5}},
                           {{.category = kSym, .start = 4, .end = 6, .entry = Symbol("\x81\x76"), .label = 3}},
                           {{.category = kSym, .start = 6, .end = 8, .entry = Symbol("\x81\x76"), .label = 4}}});
    MarkClosingQuotes(m_head);
    // The item 0xC04 is put on both readings before the matched bracket, 2 and 5, and the bracket
    // nodes stay in the chain as 3 and 4.
    EXPECT_EQ(Labels(m_head), "1 2:c04|5:c04 3 4");
    EXPECT_EQ(m_head->next->next->category, kSym);
    EXPECT_EQ(m_head->next->next->next->category, 0x10) << "a second 」 closes nothing and becomes a noun";
}

// The same word read from two dictionaries of the list (a field dictionary's 版 in slot 0, the
// system's in slot 2): the search starts from the earlier dictionary's reading. Another word at the
// same place, or the same word with other particles, keeps its place.
TEST_F(RewritePassesTest, ReadingsOfOneWordTakeTheOrderOfTheDictionaryList)
{
    // Headword and pattern are the same in all of these entries, so they differ just in dictionary
    // slot and, for one of them, in class code.
    const auto entry = [](int slot, std::int32_t classCode = 0x10) {
        JDEntry* e = MakeEntry(classCode, {{}}, "\x94\xC5");  // 版
        e->origin.slot = slot;
        return e;
    };
    // Readings 1 and 4 are the same word with the same extent and no items, from slots 2 and 0.
    // Reading 2 has another class, and reading 3 is longer and carries 0x102. So 1|2|3|4 becomes
    // 4|2|3|1: the two equal readings trade places and the ones between them do not move.
    m_head = MakeSequence({{{.entry = entry(2), .label = 1},
                            {.category = 0x21, .entry = entry(1, 0x21), .label = 2},
                            {.end = 4, .items = {0x102}, .entry = entry(0), .label = 3},
                            {.entry = entry(0), .label = 4}}});
    OrderReadingsByDictionary(m_head);
    EXPECT_EQ(Labels(m_head), "4|2|3:102|1");
    EXPECT_EQ(m_head->entry->origin.slot, 0);
    EXPECT_EQ(m_head->nextAlternative->nextAlternative->nextAlternative->entry->origin.slot, 2);
    OrderReadingsByDictionary(m_head);
    EXPECT_EQ(Labels(m_head), "4|2|3:102|1") << "a second run changes nothing";
}

TEST_F(RewritePassesTest, EachRewriteChangesWhatItShouldAndNothingElse)
{
    // The sentence is a function and not a ready tree, so its nodes are allocated when the case
    // runs. The pass returns a head because some rewrites replace the first node.
    struct Case {
        const char* name;
        std::function<BData*()> sentence;
        std::function<BData*(BData*)> pass;
        const char* expected;
    };
    // Stops the test before the table if the rules are missing, since the time noun cases expect
    // this same code, 0x103, to be added.
    const JDEntry* ni = GetBuiltinCaseEntry(0x103);
    ASSERT_NE(ni, nullptr);
    // Expected texts read like this: "1:30c|1:106:202" is one position with two readings, both
    // copied from label 1, the first with the joined particle 0x30C and the second with the
    // original pair 0x106 and 0x202. Where a pass must leave a sentence alone, the text simply
    // repeats the input.
    const Case cases[] = {
        {"と+も reads as one particle beside the plain reading",
         [] { return MakeSequence({{{.end = 6, .items = {0x106, 0x202}, .entry = MakeEntry(0x10, {{.rinfo = {15}}}), .label = 1}}}); },
         [](BData* s) { ReplaceToMo(s); return s; }, "1:30c|1:106:202"},
        {"と+も before a further particle keeps no plain reading",
         [] { return MakeSequence({{{.end = 8, .items = {0x106, 0x202, 0x201}, .entry = MakeEntry(0x10, {{.rinfo = {15}}}), .label = 1}}}); },
         [](BData* s) { ReplaceToMo(s); return s; }, "1:30c:201"},
        {"an imperative こと joins its verb",
         [] {
             // The noun runs from byte 2 to 6 and its head takes all 4 bytes, so no particle
             // follows. It vanishes into the verb, which gets the item 0x30E, and the sentence end
             // keeps its own position.
             return MakeSequence({{{.category = 0x21, .kind = 8, .label = 1}},
                                  {{.start = 2, .end = 6, .headLength = 4, .entry = MakeEntry(0x10, {{.jspec = 0x201}}), .label = 2}},
                                  {{.category = kSym, .start = 6, .end = 8, .kind = 1, .label = 3}}});
         },
         [](BData* s) { return MergeImperativeKoto(s); }, "1:30e 3"},
        {"こと with a particle stays",
         [] {
             // Same verb and noun, but bytes 6 to 8 now hold the particle 0x201 after the 4-byte
             // head, and that alone prevents the merge.
             return MakeSequence({{{.category = 0x21, .kind = 8, .label = 1}},
                                  {{.start = 2, .end = 8, .items = {0x201}, .headLength = 4, .entry = MakeEntry(0x10, {{.jspec = 0x201}}), .label = 2}}});
         },
         [](BData* s) { return MergeImperativeKoto(s); }, "1 2:201"},
        {"a bare noun at the end takes the copula",
         [] { return MakeSequence({{{.label = 1}}, {{.start = 2, .end = 4, .label = 2}}, {{.category = kSym, .start = 4, .end = 6, .kind = 1, .label = 3}}}); },
         [](BData* s) { return CompleteSentenceEnd(s, nullptr, false); }, "1 2:7001 3"},
        {"with the skip flag the end readings are only put in order",
         [] { return MakeSequence({{{.kind = 2, .label = 1}, {.kind = 4, .label = 2}, {.kind = 4, .label = 3}}}); },
         [](BData* s) { return CompleteSentenceEnd(s, nullptr, true); }, "3|2|1"},
        {"a time noun before a word takes に beside its plain reading",
         [] { return MakeSequence({{{.entry = MakeEntry(0x10, {{.features = {104}}}), .label = 1}}, {{.start = 2, .end = 4, .label = 2}}}); },
         [](BData* s) { AddTimeParticles(s); return s; }, "1:103|1 2"},
        {"a time noun with a case particle or at the end stays",
         [] {
             // Covers two reasons for leaving a time noun alone: the first already has the case
             // particle 0x101, and the second has no word after it.
             return MakeSequence({{{.end = 4, .items = {0x101}, .entry = MakeEntry(0x10, {{.features = {104}}}), .label = 1}},
                                  {{.start = 4, .end = 6, .entry = MakeEntry(0x10, {{.features = {104}}}), .label = 2}}});
         },
         [](BData* s) { AddTimeParticles(s); return s; }, "1:101 2"},
        {"a sentence ending in a closing quote gets its opening",
         [] { return MakeSequence({{{.end = 4, .items = {0xC04}, .label = 1}}}); },
         [](BData* s) { return AddOpeningQuote(s); }, "0 1:c04"},
        {"a sentence with an opening quote gets none",
         [] { return MakeSequence({{{.category = kSym, .kind = 16, .label = 2}}, {{.start = 2, .end = 6, .items = {0xC04}, .label = 1}}}); },
         [](BData* s) { return AddOpeningQuote(s); }, "2 1:c04"},
        {"a passive after a potential verb reads as できる; after a plain one it stays",
         [] {
             JDEntry* potential = MakeEntry(0x21, {{}});
             // Set on the first verb's entry alone. Its item 0x1001 turns into 0xE007, while the
             // second verb, built without this bit, keeps 0x1002.
             potential->dpos = 0x4;
             return MakeSequence({{{.category = 0x21, .end = 4, .items = {0x1001}, .entry = potential, .label = 1}},
                                  {{.category = 0x21, .start = 4, .end = 8, .items = {0x1002}, .entry = MakeEntry(0x21, {{}}), .label = 2}}});
         },
         [](BData* s) { ResolvePassiveAuxiliaries(s); return s; }, "1:e007 2:1002"},
        {"retried readings before a plain one go",
         [] { return MakeSequence({{{.label = 9}}, {{.flags = 0x80, .label = 1}, {.label = 2}, {.flags = 0x80, .label = 3}}}); },
         [](BData* s) { return DropRetrySpanReadings(s); }, "9 2|3"},
    };
    for (const Case& c : cases) {
        // Go on with the returned head, never the one passed in. The opening quote case puts a new
        // node in front, printed as 0, and freeing from the old head would miss it.
        BData* head = c.pass(c.sentence());
        EXPECT_EQ(Labels(head), c.expected) << c.name;
        FreeNodeTree(head);
    }
}

TEST_F(RewritePassesTest, LightVerbsJoinTheirVerbalNounOnlyInsideOneSegment)
{
    // Builds a new tree for each call, because the first merge rewrites the nodes it is given.
    const auto sentence = [] {
        // Both readings of the first position cover bytes 0 to 6: a 4-byte head and the particle
        // 0x102. One is a verb with flags 0xA, the other a noun. The light verb, marked by jspec
        // 0x304, follows in bytes 6 to 8.
        return MakeSequence({{{.category = 0x21, .end = 6, .items = {0x102}, .headLength = 4, .flags = 0xA, .label = 1}, {.end = 6, .items = {0x102}, .headLength = 4, .label = 2}},
                             {{.category = 0x21, .start = 6, .end = 8, .entry = MakeEntry(0x21, {{.jspec = 0x304}}), .label = 3}}});
    };
    // Without a span table there are no borders to respect, so the merge is free to happen.
    m_head = MergeLightVerbs(sentence(), nullptr);
    ASSERT_NE(m_head, nullptr);
    EXPECT_EQ(m_head->end, 8u) << "the verbal noun absorbed する";
    // The particle between noun and light verb is gone; the joined verb carries 0xE039 in its
    // place.
    EXPECT_EQ(m_head->items.front().code, 0xE039);
    ASSERT_NE(m_head->nextAlternative, nullptr);
    EXPECT_EQ(m_head->nextAlternative->cost, 2) << "the noun reading stays, continued by the light verb";
    // After the merge the two readings no longer share a continuation. The joined verb already
    // reaches byte 8 and has no next, while the noun reading keeps its own link to the light verb.
    // Code that walks the result must follow next from the chosen reading.
    ASSERT_NE(m_head->nextAlternative->next, nullptr);
    EXPECT_EQ(m_head->nextAlternative->next->cost, 3);
    EXPECT_EQ(m_head->next, nullptr);

    PhraseSpanList spans;
    // The span covers bytes 6 to 8, exactly the light verb, so joining it to the noun in bytes 0
    // to 6 would cross a border. Both positions therefore come back as they were.
    spans.Add(5, 6, 2, 0);
    std::int32_t count = 0;
    const SpanRunTable runs = BuildSpanNesting(spans, count);
    BData* split = MergeLightVerbs(sentence(), &runs);
    EXPECT_EQ(Labels(split), "1:102|2:102 3") << "the light verb lies in a caller span of its own";
    FreeNodeTree(split);
}

TEST_F(RewritePassesTest, DekiruIsComparedOnlyWhereSixBytesFollow)
{
    const std::string text = "\x82\xC5\x82\xAB\x82\xE9";  // できる
    // The word is three double-byte characters, and from byte 0 all six bytes are there to
    // compare. The match removes the rival reading that carries 0x102.
    BData* head = MakeSequence({{{.category = 0x21, .end = 6, .headLength = 6, .label = 1}, {.end = 6, .items = {0x102}, .label = 2}}});
    DropUnwantedReadings(text, head);
    EXPECT_EQ(Labels(head), "1");
    FreeNodeTree(head);
    // The text still has six bytes, but these nodes start at 2, so 6 - 2 = 4 remain. The
    // comparison is skipped and both readings survive.
    head = MakeSequence({{{.category = 0x21, .start = 2, .end = 6, .headLength = 4, .label = 1}, {.start = 2, .end = 6, .items = {0x102}, .label = 2}}});
    DropUnwantedReadings(text.substr(0, 6), head);
    EXPECT_EQ(Labels(head), "1|2:102") << "four bytes after the head's start: no comparison past the text";
    FreeNodeTree(head);
}

TEST_F(RewritePassesTest, DeterminersAndEveryDayWordsAreSplitAndMarked)
{
    m_head = MakeSequence({{{.entry = MakeEntry(0x10, {{.words = {"the end", "a|b", "end"}}})}}});
    SplitDeterminers(m_head);
    const JDPattern& pattern = m_head->entry->patterns[0];
    ASSERT_EQ(pattern.GetTrans(0)->elems.size(), 2u);
    EXPECT_EQ(pattern.GetTrans(0)->elems[0].word->text, "the");
    EXPECT_EQ(pattern.GetTrans(0)->elems[0].word->epos, 0x53);
    EXPECT_EQ(pattern.GetTrans(0)->elems[1].word->text, "end");
    // The determiner becomes element 0 and the noun moves to element 1, so current has to move
    // with it to keep pointing at the noun.
    EXPECT_EQ(pattern.GetTrans(0)->current, 1);
    EXPECT_EQ(pattern.GetTrans(1)->elems.size(), 1u) << "a text with | is not touched";
    BData* plural = MakeSequence({{{.entry = MakeEntry(0x10, {{.words = {"the Nos."}}})}}});
    // A node exposes its entry as const, so the cast is needed to give the word its own forms.
    // Without them "the Nos." would begin with a determiner like "the end" above.
    const_cast<JDEntry*>(plural->entry)->patterns[0].GetTrans(0)->elems[0].word->SetInflections("Noses");
    SplitDeterminers(plural);
    EXPECT_EQ(plural->entry->patterns[0].GetTrans(0)->elems.size(), 1u) << "a word with its own forms is not split";
    FreeNodeTree(plural);

    // The bare third node matters: a time noun at the end of a sentence is skipped, so without it
    // the second noun would stay unmarked for the wrong reason.
    BData* days = MakeSequence({{{.entry = MakeEntry(0x10, {{.features = {104}, .words = {"every other day"}}})}},
                                {{.start = 2, .end = 4, .entry = MakeEntry(0x10, {{.features = {104}, .words = {"every day"}}})}},
                                {{.start = 4, .end = 6}}});
    AddTimeParticles(days);
    // GetAttr returns a pointer, which tells an attribute that is present but empty from one that
    // is absent (null).
    const std::string* marked = days->entry->patterns[0].GetTrans(0)->elems[0].word->GetAttr(0x103);
    ASSERT_NE(marked, nullptr) << "15 bytes: no preposition";
    EXPECT_EQ(*marked, "");
    EXPECT_EQ(days->next->entry->patterns[0].GetTrans(0)->elems[0].word->GetAttr(0x103), nullptr) << "9 bytes";
    FreeNodeTree(days);
}

TEST_F(RewritePassesTest, AnAbbreviationSpelledByOneTranslationGlossesTheOthers)
{
    // The headword is in full-width letters and the translation "ABC" in ASCII, so the pass has to
    // match across the two widths.
    const std::string abc = "\x82\x60\x82\x61\x82\x62";  // ＡＢＣ
    m_head = MakeSequence({{{.entry = MakeEntry(0x10, {{.words = {"ABC", "Alpha Beta"}}}, abc)}}});
    AddAbbreviationGlosses(m_head);
    const JDPattern& pattern = m_head->entry->patterns[0];
    // The two given translations stay and the gloss is appended as a third, so indexes 0 and 1
    // keep their meaning.
    ASSERT_EQ(pattern.transCount, 3u);
    EXPECT_EQ(pattern.GetTrans(2)->elems[0].word->text, "ABC(Alpha Beta)");

    // Starts with three translations, so a count of 3 afterwards means nothing was appended.
    BData* twice = MakeSequence({{{.entry = MakeEntry(0x10, {{.words = {"ABC", "ABC", "Alpha"}}}, abc)}}});
    AddAbbreviationGlosses(twice);
    EXPECT_EQ(twice->entry->patterns[0].transCount, 3u) << "two translations spell it: nothing is added";
    FreeNodeTree(twice);
}

TEST_F(RewritePassesTest, TheDriverReturnsTheNewFirstPosition)
{
    JEKakari analyzer{nullptr, 1};
    // The reading with flag 0x80 stands before a plain one and is dropped, so the first node goes
    // away. The caller must take the returned head, here label 2.
    BData* head = MakeSequence({{{.flags = 0x80, .label = 1}, {.label = 2}}, {{.start = 2, .end = 4, .label = 3}}});
    head = analyzer.Disambiguate(head, nullptr);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->cost, 2);
    FreeNodeTree(head);
    EXPECT_EQ(analyzer.Disambiguate(nullptr, nullptr), nullptr);
}

TEST_F(RewritePassesTest, RandomSequencesAndSpansPassThroughSafely)
{
    // The fixed seed lets a failing round be repeated. No result is compared here: the test fails
    // by crashing, or by a memory error when run under a sanitizer.
    std::mt19937 random(58);
    const std::int32_t categories[] = {0x10, 0x21, 0x22, 0x30, 0xE0};
    // 0x102 is listed twice and so comes up in 2 of 13 draws. The modulus where an item is picked
    // must follow the length of this list.
    const std::int32_t codes[] = {0x101, 0x102, 0x104, 0x106, 0x201, 0x202, 0x507, 0xC01, 0xC04, 0x7001, 0x1001, 0x3001, 0x102};
    const std::int32_t jspecs[] = {0, 0x201, 0x304, 0x308, 0x309, 0x7002, 0x700A, 0x7008, 0x7011, 0x7010};
    for (int round = 0; round < 200; ++round) {
        std::string text;
        BData* head = nullptr;
        BData* last = nullptr;
        const int positions = 1 + static_cast<int>(random() % 12);
        std::uint32_t at = 0;
        for (int p = 0; p < positions; ++p) {
            // Lengths are 2, 4, 6 or 8 bytes, always whole double-byte characters.
            const std::uint32_t length = 2 + 2 * (random() % 4);
            BData* first = nullptr;
            const int readings = 1 + static_cast<int>(random() % 3);
            for (int r = 0; r < readings; ++r) {
                // The head takes 2 bytes and each further pair of bytes stands for one item, so a
                // length of 8 gives (8 - 2) / 2 = 3 items. The mask lets through just the flag
                // bits in 0x80BE.
                NodeSpec spec{.category = categories[random() % 5], .start = at, .end = at + length, .headLength = 2,
                              .flags = static_cast<std::uint32_t>(random() & 0x80BE), .kind = static_cast<std::int32_t>(random() % 18)};
                for (std::uint32_t k = 0; k < (length - 2) / 2; ++k)
                    spec.items.push_back(codes[random() % 13]);
                if (random() % 2)
                    spec.entry = MakeEntry(spec.category, {{.jspec = jspecs[random() % 10], .rinfo = {15}, .features = {static_cast<int>(1 + random() % 119)},
                                                            .originKind = static_cast<std::int32_t>(random() % 3), .words = {"the end", "every single day"}}});
                BData* node = MakeNode(spec);
                // New readings go to the front of the chain, so the one made last becomes the
                // first node of its position.
                node->nextAlternative = first;
                first = node;
            }
            (last == nullptr ? head : last->next) = first;
            // Positions are linked through their first reading, so last must name that node and
            // not the reading created first.
            last = first;
            at += length;
        }
        // The text is exactly as long as the end of the last node, so node offsets stay inside it;
        // its content does not matter.
        text.assign(at, '\x82');
        PhraseSpanList spans;
        // Adds up to three spans. Both random extents can be 0 or as large as the whole text, so
        // empty and extreme spans are tried too.
        for (int s = static_cast<int>(random() % 4); s > 0; --s)
            spans.AddIfFree(static_cast<std::int32_t>(random() % 3000), random() % (at + 1), random() % (at + 1), 0);
        SegmentSentence(text, head, spans);
        JEKakari analyzer{nullptr, 1};
        std::int32_t count = 0;
        const SpanRunTable runs = BuildSpanNesting(spans, count);
        // An empty table is passed as null, the same way the driver test says there are no spans.
        head = analyzer.Disambiguate(head, runs.empty() ? nullptr : &runs);
        FreeNodeTree(head);
    }
}

}  // namespace

// A verb read with two frames, one asking for a one-character particle in its case element: the
// frame is set aside (IGNORE and 83) only when the sentence lacks that particle and the other frame
// remains; a particle found only across two characters' bytes does not count.
TEST_F(RewritePassesTest, VerbFramesWhoseParticleTheSentenceLacksAreSetAside)
{
    const std::string wo = "\x82\xF0";          // を
    const std::string ga = "\x82\xAA";          // が
    // A plain byte search for 82 AA would hit at offset 1. Read by characters, 89 82 belong
    // together and AA is left alone, so the particle is not there.
    const std::string misaligned = "\x89\x82\xAA";  // a kanji ending in 0x82, then half-width ｪ
    struct Case {
        const char* name;
        std::string particle;
        std::string text;
        bool bothFramesNeedIt;
        bool setAside;
    };
    const Case cases[] = {
        {"the sentence holds を", wo, "\x96\x7B" + wo + "\x93\xC7\x82\xDE", false, false},
        {"the sentence lacks を", wo, "\x96\x7B\x93\xC7\x82\xDE", false, true},
        {"が only across two characters", ga, misaligned, false, true},
        {"every frame fails: none is set aside", wo, "\x93\xC7\x82\xDE", true, false},
    };
    for (const Case& c : cases) {
        JDEntry* verb = MakeEntry(0x21, {{.jspec = 1}, {.jspec = 2}});  // two frames, not duplicates
        for (std::size_t k = 0; k < verb->patterns.size(); ++k) {
            JDCaseElem elem;
            elem.number = 1;
            // Otherwise the second frame has a case element that names no particle. It demands
            // nothing, so it remains usable when the first frame fails.
            if (k == 0 || c.bothFramesNeedIt)
                elem.particles.Assign(c.particle.c_str(), ',');
            verb->patterns[k].caseElems.push_back(elem);
        }
        m_head = MakeSequence({{{.category = 0x21, .entry = verb, .label = 1}}});
        RestrictEntryPatterns(m_head, c.text);
        // Taken after the pass and through the node, so it names the pattern the node holds now.
        const JDPattern& first = m_head->entry->patterns[0];
        const auto has = [&first](std::int32_t code) {
            return std::find(first.rinfo.begin(), first.rinfo.end(), code) != first.rinfo.end();
        };
        EXPECT_EQ(has(82), c.setAside) << c.name;
        EXPECT_EQ(has(83), c.setAside) << c.name;
        // A frame that is set aside is marked, not erased, so the second frame is still at index
        // 1. It stays unmarked even in the case where both frames fail.
        EXPECT_TRUE(m_head->entry->patterns[1].rinfo.empty()) << c.name;
        FreeNodeTree(m_head);
        // TearDown frees m_head again after the last round, so the pointer must not be left on a
        // freed tree.
        m_head = nullptr;
    }
}
