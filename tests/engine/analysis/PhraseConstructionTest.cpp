// Phrase construction: chart positions become classified phrase nodes with their head entries,
// case frames, splits, spans and priorities. The built-in map is installed once per program from
// the user dictionary below, which supplies the particle words the passes set.

#include "BuiltinEntriesSet.h"
#include "PassSequence.h"

#include "analysis/AnalysisHints.h"
#include "analysis/AnalysisSettings.h"
#include "analysis/BuiltinEntries.h"
#include "analysis/ConstructedEntries.h"
#include "analysis/EntryAssembly.h"
#include "analysis/JEKakari.h"
#include "analysis/PhraseAttributes.h"
#include "analysis/PhraseConstruction.h"
#include "analysis/PhraseItems.h"
#include "pipeline/JEException.h"
#include "pipeline/PhraseSpan.h"
#include "text/SJISText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

namespace {

// Semantic features handed to NounEntry. The time comma test builds the same noun with each: 104
// gets the particle 0x10D and the word "at", 112 gets no particle.
constexpr int kTim = 104;
constexpr int kLoc = 112;

// Pins the global switches these tests depend on. The three modes are set once for the suite,
// while Patent and the hints are reset around each test. A test that changes one of the modes
// therefore has to put it back itself, as the middle dot test does with SetJKMode.
class PhraseConstructionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetJCMode(0);
        SetJKMode(0);
        SetJTMode(0);
        // Each string is one entry: a headword with its class, then a "+" line per pattern and a
        // "=" line with its word. __jskak_ni has three patterns, so its word depends on the noun's
        // feature: "at" for TIM, "in" for LOC, otherwise "to". The time comma test reads that "at"
        // back.
        s_set = std::make_unique<UserDictionarySet>(std::vector<std::string>{
            "*__jskak_ni(JSKAK)\n+ 1/TIM/\n= at(P) 1\n+ 1/LOC/\n= in(P) 1\n+ 1\n= to(P) 1",
            "*__jskak_no(JSKAK)\n+ 1\n= of(P) 1",
            "*__jskak_free_ha(JSKAK)\n+ 1\n= \"\"(P) 1",
            "*__jsset_kara(JSSET)\n+ 1\n= because(P) 1",
            "*__jsset_ga(JSSET)\n+ 1\n= but(P) 1",
            "*__jsset_node(JSSET)\n+ 1\n= since(P) 1",
            "*__jshotai_toiu(JSHOTAI)\n+ 1\n= called(P) 1",
        });
        // The set stays in the static s_set until TearDownTestSuite, so it outlives every test
        // that uses the rules installed from it.
        InstallBuiltinRules(s_set->Set());
    }
    static void TearDownTestSuite() { s_set.reset(); }
    void SetUp() override
    {
        // Both are global state that a test may leave changed: the caller span test ends with
        // Patent still on. Resetting here as well as in TearDown keeps the tests independent of
        // their order.
        SetPatentAnalysis(false);
        ClearAnalysisHints();
    }
    void TearDown() override { SetPatentAnalysis(false); }

    static std::unique_ptr<UserDictionarySet> s_set;
};

std::unique_ptr<UserDictionarySet> PhraseConstructionTest::s_set;

std::string Hex(std::uint32_t value)
{
    // Lower-case digits without prefix or padding, so 0x7001 prints as "7001" and 0 as "0". The
    // expected pool strings depend on this exact form. Eight digits and the terminator fit the
    // buffer easily.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", value);
    return buffer;
}

// One node: "category/kind items p:particleCode c:caseCode m:marks f:features n:candidates", then
// per candidate "[cost/members]".
std::string Dump(const PhraseNode& node)
{
    // The category is printed in decimal but the kind in hexadecimal: "33/100" is category 33 with
    // kind 0x100.
    std::string out = std::to_string(node.data.category) + "/" + Hex(static_cast<std::uint32_t>(node.kind));
    for (const BDataItem& item : node.data.items)
        out += ":" + Hex(static_cast<std::uint32_t>(item.code));
    out += " p:" + Hex(node.particleCode) + " c:" + Hex(static_cast<std::uint32_t>(node.caseCode)) + " m:" + Hex(node.marks) + " f:";
    // Probes features 0 to 63 and puts a comma after each one set, so a lone feature 14 prints as
    // "f:14," and a node without features as "f:".
    for (std::size_t f = 0; f < 64; ++f)
        if (node.TestFeature(f))
            out += std::to_string(f) + ",";
    out += " n:" + std::to_string(node.CandidateCount());
    // code2 is the candidate's cost and is signed, so a cheap frame can print a negative number.
    for (const PhraseCandidate& candidate : node.candidates)
        out += " [" + std::to_string(candidate.code2) + "/" + std::to_string(candidate.MemberCount()) + "]";
    return out;
}

// The pool: nodes of each phrase's chains, alternatives joined by " | ", continuations by " + ".
std::string Pool(const JEKakari& analyzer)
{
    std::string out;
    // A slot holds an inclusive range of pool indices, so a phrase has last - first + 1
    // alternatives. The indices run on over the whole pool and do not restart at each phrase.
    for (std::int32_t p = 0; p < analyzer.PhraseCount(); ++p) {
        const JEKakari::PhraseSlot* slot = analyzer.Slot(p);
        if (!out.empty())
            out += "\n";
        for (std::int32_t k = slot->first; k <= slot->last; ++k) {
            if (k != slot->first)
                out += " | ";
            const PhraseNode* node = analyzer.NodeAt(k);
            // Goes back to the front of the chain first, so the whole chain is printed from its
            // head even if the slot's index points at a continuation. The loop below then uses
            // prevChain to tell the head, which gets no " + ", from the rest.
            while (node->prevChain != nullptr)
                node = node->prevChain;
            for (; node != nullptr; node = node->nextChain)
                out += (node->prevChain != nullptr ? " + " : "") + Dump(*node);
        }
    }
    return out;
}

// A verb entry of one pattern: a ga slot of people and a wo slot, translated "1 word 2".
JDEntry* VerbEntry(const char* word, std::int32_t originKind = 1)
{
    // Returned as a raw pointer that the caller must hand on, either in NodeSpec::entry, which
    // MakeNode takes over, or through SetEntry. The origin is kind, rank and a third number; rank
    // 0 sorts before rank 1 when entries are merged.
    auto* entry = new JDEntry();
    entry->classCode = 0x21;
    entry->origin = JDOrigin{originKind, 0, 1};
    JDPattern pattern;
    JDCaseElem ga;
    ga.features.Add(6);
    ga.SetCases({0x101});
    JDCaseElem wo;
    wo.features.Add(1);
    wo.SetCases({0x102});
    pattern.SetCaseElems({ga, wo});
    JDTrans trans;
    // caseNo counts the case elements from one, so 1 is the ga slot and 2 the wo slot set above.
    // current counts the translation's elements from zero, so 1 is the word between the two slots.
    trans.elems.resize(3);
    trans.elems[0].caseNo = 1;
    trans.elems[1].word = std::make_unique<JDEWord>();
    trans.elems[1].word->text = word;
    trans.elems[1].word->epos = 0x47;
    trans.elems[2].caseNo = 2;
    trans.current = 1;
    pattern.SetTranslations({trans});
    // The voice and cost tests call SetPhraseAttributes without BuildNodeEntry, the step that
    // gives patterns their entry's origin, so the pattern has to carry its origin already.
    pattern.origin = entry->origin;
    entry->patterns.push_back(pattern);
    return entry;
}

// A noun entry with one pattern and one translated word. Feature 0 means none, so a plain noun's
// pattern keeps an empty feature list.
JDEntry* NounEntry(const char* word, int feature = 0)
{
    JDEntry* entry = MakeEntry(0x10, {PatternSpec{0, {}, {}, 1, {word}}});
    if (feature != 0)
        entry->patterns[0].features.Add(feature);
    // MakeEntry fills in only the pattern's origin kind. The entry's own origin is set here
    // because BuildNodeEntry orders by its rank and passes it to the patterns.
    entry->origin = JDOrigin{1, 0, 1};
    return entry;
}

// A phrase node over a chart node, classified as phrase construction does.
std::unique_ptr<PhraseNode> Classified(const NodeSpec& spec)
{
    // The chart node is only a carrier: CopyFrom has to run before FreeNodeTree, and the phrase is
    // classified from its own copy. No candidates are built here, so callers can check items,
    // marks, codes and features but no frames.
    BData* node = MakeNode(spec);
    auto phrase = std::make_unique<PhraseNode>();
    phrase->data.CopyFrom(*node);
    FreeNodeTree(node);
    ClassifyPhraseItems(*phrase);
    return phrase;
}

std::vector<std::int32_t> ItemCodes(const PhraseNode& node)
{
    // Reads the items that are left after classification. Codes that were moved into marks, tail
    // codes or merged items no longer show up here, which is what the callers compare.
    std::vector<std::int32_t> codes;
    for (const BDataItem& item : node.data.items)
        codes.push_back(item.code);
    return codes;
}

// Runs the passes over a sequence (taken over) with a sentence text long enough for its offsets.
struct Passes {
    // Runs the passes in the constructor, so a test can look at the pool at once. Nodes obtained
    // through the analyzer belong to its pool, so the Passes object must stay alive while they are
    // inspected. A result of 0 means that the pool was built.
    explicit Passes(BData* chart, const PhraseSpanList& spans = {})
    {
        analyzer.SetBracketMode(false);
        result = analyzer.RunPhrasePasses(chart, spans);
    }
    JEKakari analyzer{nullptr, 1};
    int result = 0;
};

TEST_F(PhraseConstructionTest, ItemsAreClassifiedIntoSlotsMarksAndFeatures)
{
    // A comma-only noun ends in the comma code and counts one particle.
    auto comma = Classified({.category = 0x10, .items = {0xC01}});
    // The comma leaves the item list and moves to tailCodes[2], yet still counts in particleCount.
    // An empty item list therefore does not mean that the noun had no particle.
    EXPECT_EQ(comma->markByte, 1);
    EXPECT_EQ(comma->tailCodes[2], 0xC01);
    EXPECT_TRUE(comma->data.items.empty());
    EXPECT_EQ(comma->particleCount, 1);

    // A closing quote with a question mark stays and marks the quoted clause.
    auto quote = Classified({.category = 33, .items = {0xC0A}});
    EXPECT_EQ(ItemCodes(*quote), std::vector<std::int32_t>{0xC0A});
    // Unlike the comma above, the quote code stays in the items, and the clause is marked through
    // features 32 and 9.
    EXPECT_TRUE(quote->TestFeature(32));
    EXPECT_TRUE(quote->TestFeature(9));

    // no after an adverbial particle is the case no, after a case particle the adnominal one.
    EXPECT_EQ(ItemCodes(*Classified({.category = 0x10, .items = {0x302, 0xB01}})), (std::vector<std::int32_t>{0x302, 0x109}));
    EXPECT_EQ(ItemCodes(*Classified({.category = 0x10, .items = {0x103, 0xB01}})), (std::vector<std::int32_t>{0x103, 0x901}));

    // saseru + morau merges into one item, with tai into the request.
    EXPECT_EQ(ItemCodes(*Classified({.category = 33, .items = {0x2001, 0x2003, 0x8001}})), std::vector<std::int32_t>{0x2006});
    EXPECT_EQ(ItemCodes(*Classified({.category = 33, .items = {0x2001, 0x2003}})), std::vector<std::int32_t>{0xE051});

    // kara before you marks the kara split and stops at it.
    auto kara = Classified({.category = 33, .items = {0x509, 0xB001}});
    // Code 0x509 is recorded only as a mark here. conjunctiveCode stays 0 and nothing is added to
    // extraCodes, so a caller that looks only at the codes would miss the kara.
    EXPECT_TRUE(kara->marks & kMarkKaraSplit);
    EXPECT_EQ(kara->conjunctiveCode, 0);
    EXPECT_TRUE(kara->extraCodes.empty());

    // wa on a predicate gives the free case; an adverb's wa does not.
    auto predicate = Classified({.category = 33, .items = {0x201}});
    // The particle is recorded for both words, but only the predicate also gets case 0x100 and a
    // case entry. A particleCode that is set is therefore no proof of a caseCode.
    EXPECT_EQ(predicate->particleCode, 0x201);
    EXPECT_EQ(predicate->caseCode, 0x100);
    ASSERT_NE(predicate->caseEntry, nullptr);
    auto adverb = Classified({.category = 48, .items = {0x201}});
    EXPECT_EQ(adverb->particleCode, 0x201);
    EXPECT_EQ(adverb->caseCode, 0);

    // mashou marks the proposal only at the end of the items.
    EXPECT_TRUE(Classified({.category = 33, .items = {0x4002}})->marks & kMarkMashou);
    // The same code 0x4002 sits between two other items here. With 0x3001 behind it the mark is
    // not set, although the code is present.
    EXPECT_FALSE(Classified({.category = 33, .items = {0xC001, 0x4002, 0x3001}})->marks & kMarkMashou);
}

TEST_F(PhraseConstructionTest, HeadEntriesMergeTheChainByRank)
{
    // Two entries of ranks 1 and 0: the rank-0 patterns first, each with its entry's origin.
    JDEntry* second = NounEntry("second");
    // The entry at the front of the chain gets rank 1 and the one behind it rank 0 with kind 2.
    // Chain order and rank order thus disagree, and only a merge by rank puts "first" in front.
    second->origin = JDOrigin{1, 1, 1};
    second->next = NounEntry("first");
    second->next->origin = JDOrigin{2, 0, 2};
    // Clears the origins that NounEntry put on the patterns, so the kinds 2 and 1 found after the
    // merge can only come from the entries.
    for (JDEntry* e = second; e != nullptr; e = e->next)
        e->patterns[0].origin = JDOrigin{};
    BData* node = MakeNode({.category = 0x10, .entry = second});
    PhraseNode phrase;
    phrase.data.CopyFields(*node);
    BuildNodeEntry(phrase, *node);
    ASSERT_EQ(phrase.data.entry->patterns.size(), 2u);
    EXPECT_EQ(FirstWord(phrase.data.entry), "first");
    EXPECT_EQ(phrase.data.entry->patterns[0].origin.kind, 2);
    EXPECT_EQ(phrase.data.entry->patterns[1].origin.kind, 1);
    FreeNodeTree(node);

    // No entry at all: one empty pattern of a guessed word.
    BData* bare = MakeNode({.category = 0x10});
    // A phrase gets one pattern even without a dictionary entry, so code that reads patterns[0]
    // has something to read. Origin kind 6 and class code -1 tell such a guess from a real entry.
    PhraseNode guessed;
    guessed.data.CopyFields(*bare);
    BuildNodeEntry(guessed, *bare);
    ASSERT_EQ(guessed.data.entry->patterns.size(), 1u);
    EXPECT_EQ(guessed.data.entry->patterns[0].origin.kind, 6);
    EXPECT_EQ(guessed.data.entry->classCode, -1);
    FreeNodeTree(bare);
}

TEST_F(PhraseConstructionTest, VagueNumbersAreSpelledOut)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // The question mark stands for an unknown digit, and the zeros behind it give the size: "?0"
    // becomes dozens, "?00" several hundred. Both sides of a range are converted separately and
    // joined by "to". Other text, such as " books" or a plain "12", is kept.
    const Case cases[] = {
        {"? books", "several books"},
        {"?0", "dozens of"},
        {"?00-?000", "several hundred to several thousand"},
        {"12", "12"},
    };
    PhraseNode phrase;
    // The kOwnEntry flag opens the way to the rewriting. The end of the test clears it and runs "?
    // books" again to show that the text then stays as it was.
    phrase.data.flags = BData::kOwnEntry;
    for (const Case& c : cases) {
        JDEWord word;
        word.text = c.text;
        NumberRangeWords(word, phrase);
        EXPECT_EQ(word.text, c.expected) << c.text;
    }
    // Only words of numbers the morphology built.
    phrase.data.flags = 0;
    JDEWord word;
    word.text = "? books";
    NumberRangeWords(word, phrase);
    EXPECT_EQ(word.text, "? books");
}

TEST_F(PhraseConstructionTest, TranslationsOfTheCharacterFormComeFirst)
{
    JDPattern pattern;
    std::vector<JDTrans> translations(4);
    // Translations 1 and 3 get form 101, 0 and 2 get form 0, and each comment holds the original
    // index so that the new order can be read off.
    for (std::size_t i = 0; i < translations.size(); ++i) {
        translations[i].subLang = i % 2 == 1 ? 101 : 0;
        translations[i].comment = std::to_string(i);
    }
    pattern.SetTranslations(translations);
    // Copied before the first reordering, so both calls start from the order 0123.
    JDPattern plain = pattern;
    ReorderTranslationsByForm(pattern, 101);
    ReorderTranslationsByForm(plain, 0);
    std::string order;
    std::string plainOrder;
    for (std::uint32_t t = 0; t < 4; ++t) {
        order += pattern.GetTrans(t)->comment;
        plainOrder += plain.GetTrans(t)->comment;
    }
    // The matching translations move to the front and both groups keep their inner order: 1 and 3,
    // then 0 and 2.
    EXPECT_EQ(order, "1302");
    // Form 0 means no preference. If it were matched like any other form, translations 0 and 2
    // would come first and the result would be "0213".
    EXPECT_EQ(plainOrder, "0123");
}

TEST_F(PhraseConstructionTest, ConstructedEntries)
{
    // The causative word is chosen while the entry is built: argument 0 gives "make" with Patent
    // on and "let" with it off. The switch must therefore be set before each build call, not
    // merely before the check.
    SetPatentAnalysis(true);
    EXPECT_EQ(FirstWord(BuildCausativeEntry(0).get()), "make");
    SetPatentAnalysis(false);
    std::unique_ptr<JDEntry> causative = BuildCausativeEntry(0);
    EXPECT_EQ(FirstWord(causative.get()), "let");
    EXPECT_EQ(causative->classCode, 0x2001);
    ASSERT_EQ(causative->patterns[0].caseElems.size(), 2u);
    EXPECT_EQ(causative->patterns[0].caseElems[1].pos, 0x7F);
    EXPECT_EQ(FirstWord(BuildCausativeEntry(1).get()), "have");
    EXPECT_EQ(FirstWord(BuildCausativeEntry(0x13).get()), "would like");
    EXPECT_EQ(FirstWord(NewCopulaKaradaEntry().get()), "be");
    EXPECT_EQ(FirstWord(NewKotoEntry().get()), "thing");
    EXPECT_EQ(NewKotoEntry()->patterns[0].jspec, 0x201);

    // A built-in copy stays a copy.
    std::unique_ptr<JDEntry> no = NewJuntaiNoEntry();
    ASSERT_NE(no, nullptr);
    // Writes into the returned entry and then reads built-in entry 0xA01. If the two shared their
    // words, the change would show up there and in every later use of the built-in.
    no->patterns[0].GetTrans(0)->elems[0].word->text = "changed";
    EXPECT_EQ(FirstWord(GetBuiltinEntry(0xA01)), "thing");
}

TEST_F(PhraseConstructionTest, FrameCostsFollowTheNodeAndThePattern)
{
    // Each case builds one verb with one pattern and varies only the flags, the origin kind or the
    // jspec, so a changed cost can be traced to one rule.
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::int32_t originKind;
        std::int32_t jspec;
        std::int16_t cost;
    };
    // A verb without items: -4, +20 per frame.
    const Case cases[] = {
        {"plain", 0, 1, 0, 16},
        {"potential form", 1, 1, 0, 36},
        {"user dictionary, generic frame", 0, 2, 0, -40},
        {"no usable frame", 0, 1, 0xFFFF, 216},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JDEntry* entry = MakeEntry(0x21, {PatternSpec{c.jspec, {}, {}, c.originKind, {"go"}}});
        BData* node = MakeNode({.category = 33, .flags = c.flags, .entry = entry});
        PhraseNode phrase;
        phrase.data.CopyFrom(*node);
        FreeNodeTree(node);
        SetPhraseAttributes(phrase);
        ASSERT_EQ(phrase.CandidateCount(), 1u);
        EXPECT_EQ(phrase.candidates[0].code2, c.cost);
        // A pattern with jspec 0xFFFF still yields a candidate, with code 0 and the high cost, so
        // the phrase is not left without any frame.
        EXPECT_EQ(phrase.candidates[0].code, c.jspec == 0xFFFF ? 0 : c.jspec);
    }

    // TRANPP: one translation exhausts the frame fully, several partly.
    for (const auto& [words, exhausted] : {std::pair{std::vector<std::string>{"go"}, 2}, std::pair{std::vector<std::string>{"go", "walk"}, 1}}) {
        PatternSpec spec{0, {999}, {}, 1, {}};
        spec.words = words;
        PhraseNode phrase;
        phrase.data.category = 33;
        phrase.data.SetEntry(MakeEntry(0x21, {spec}));
        SetPhraseAttributes(phrase);
        EXPECT_EQ(phrase.candidates[0].exhausted, exhausted) << words.size();
    }

    // An element of category EQU takes anything as DIV, flagged.
    JDEntry* equ = VerbEntry("be");
    // Takes a copy of the ga slot, changes its features and sets it back as the only element.
    // SetCaseElems replaces the whole list, so the wo slot is gone and the frame has a single
    // member.
    JDCaseElem first = equ->patterns[0].caseElems[0];
    first.features = SemanticFeatureList(-1);
    equ->patterns[0].SetCaseElems({first});
    PhraseNode phrase;
    phrase.data.category = 33;
    phrase.data.SetEntry(equ);
    SetPhraseAttributes(phrase);
    const PhraseMember& member = phrase.candidates[0].members[0];
    // The -1 does not reach the member: its features read {1}, just like a slot that asked for 1
    // in the first place. Only flag 6 keeps the two apart.
    EXPECT_TRUE(member.slotFlags.test(6));
    EXPECT_EQ(member.slotFeatures.Numbers(), std::vector<std::int16_t>{1});
}

std::vector<std::int32_t> Particles(const PhraseMember& member)
{
    // caseCount limits how many codes of a member are valid, so the list is read up to that count.
    // The order is kept, since the voice tests compare it.
    std::vector<std::int32_t> codes;
    for (std::int32_t i = 0; i < member.caseCount; ++i)
        codes.push_back(member.GetCaseCode(static_cast<std::size_t>(i)));
    return codes;
}

TEST_F(PhraseConstructionTest, VoicePassesRewriteTheSlots)
{
    // Builds a fresh phrase for each call because the passes rewrite the members in place. Before
    // any pass, member 0 is the ga slot with 0x101 and member 1 the wo slot with 0x102.
    const auto verb = [] {
        auto phrase = std::make_unique<PhraseNode>();
        phrase->data.category = 33;
        phrase->data.SetEntry(VerbEntry("see"));
        SetPhraseAttributes(*phrase);
        return phrase;
    };
    using Codes = std::vector<std::int32_t>;
    // Passive: the ga slot becomes the agent, the wo slot the subject.
    auto passive = verb();
    AdjustPassiveFrames(*passive);
    const PhraseCandidate& frame = passive->candidates[0];
    // The agent slot loses its 0x101 and takes three other particles instead, while the wo slot
    // keeps 0x102 and gains 0x101 behind it. Roles 1 and 3 and flag 2 on the frame record the
    // change.
    EXPECT_EQ(Particles(frame.members[0]), (Codes{0x10B, 0x103, 0x107}));
    EXPECT_EQ(frame.members[0].role, 1);
    EXPECT_EQ(Particles(frame.members[1]), (Codes{0x102, 0x101}));
    EXPECT_EQ(frame.members[1].role, 3);
    EXPECT_TRUE(frame.flags.test(2));

    // Causative with a wo slot: the causee takes ni; younisuru keeps its particle.
    auto causative = verb();
    // The second argument selects the request form. With false the ga slot's 0x101 is replaced by
    // 0x103 and causeeSlot is set; with true the slot still reads 0x101.
    AdjustCausativeFrames(*causative, false);
    EXPECT_EQ(Particles(causative->candidates[0].members[0]), Codes{0x103});
    EXPECT_EQ(causative->candidates[0].members[0].causeeSlot, 1);
    auto request = verb();
    AdjustCausativeFrames(*request, true);
    EXPECT_EQ(Particles(request->candidates[0].members[0]), Codes{0x101});

    // The agent slot takes ni only while Patent is off.
    for (bool patent : {false, true}) {
        SetPatentAnalysis(patent);
        auto agent = verb();
        // The agent slot is appended behind the two existing ones, so it is member 2, and the old
        // ga slot changes its role to 5. With Patent on, 0x103 is missing from the agent's
        // particles.
        AddAgentSlot(*agent);
        ASSERT_EQ(agent->candidates[0].members.size(), 3u);
        EXPECT_EQ(Particles(agent->candidates[0].members[2]), patent ? (Codes{0x10B, 0x107}) : (Codes{0x10B, 0x103, 0x107}))
            << patent;
        EXPECT_EQ(agent->candidates[0].members[0].role, 5);
    }
}

TEST_F(PhraseConstructionTest, SplitsGiveEnglishItsPhrases)
{
    // Runs one node through all the passes and compares the whole chain as text. In the expected
    // strings " + " starts a continuation, so a string without it, as for the passive verb, says
    // that nothing was split off.
    struct Case {
        const char* name;
        NodeSpec node;
        const char* pool;
    };
    // Items are two bytes each after a head of two; the sentence text is blank.
    const Case cases[] = {
        {"noun + da", {.category = 0x10, .end = 4, .items = {0x7001}, .entry = NounEntry("book")},
         "16/0 p:0 c:100 m:0 f: n:1 [24/0] + 34/3:7001 p:0 c:0 m:1000 f: n:3 [0/2] [0/2] [0/2]"},
        {"verb + saseru", {.category = 33, .end = 4, .items = {0x2001}, .entry = VerbEntry("go")},
         "33/100 p:0 c:0 m:0 f:14, n:1 [44/2] + 33/4 p:0 c:0 m:0 f: n:1 [22/2]"},
        {"passive verb", {.category = 33, .end = 4, .items = {0x1001}, .entry = VerbEntry("see")},
         "33/0:1001 p:0 c:0 m:4 f: n:1 [34/2]"},
        {"kara + hazu", {.category = 33, .end = 6, .items = {0x509, 0x4004}, .entry = VerbEntry("go")},
         "33/200 p:0 c:0 m:3000 f: n:1 [26/2] + 34/5:4004 p:0 c:0 m:1000 f: n:1 [24/2]"},
        {"tame ni + da", {.category = 33, .end = 6, .items = {0x604, 0x7001}, .entry = VerbEntry("go")},
         "33/400 p:0 c:0 m:5000 f: n:1 [26/2] + 34/6:7001 p:0 c:0 m:1000 f: n:1 [24/2]"},
        {"nominaliser no", {.category = 33, .end = 6, .items = {0xB01, 0x101}, .entry = VerbEntry("go")},
         "33/0 p:0 c:0 m:0 f: n:1 [26/2] + 16/7:101 p:101 c:101 m:0 f: n:1 [36/0]"},
        {"conjecture + wa", {.category = 33, .end = 6, .items = {0x4003, 0x201}, .entry = VerbEntry("go")},
         "33/0:4003 p:201 c:100 m:0 f:29, n:1 [26/2] + 16/8:201 p:201 c:100 m:0 f: n:1 [36/0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In "noun + da" item 0x7001 moves to a continuation of category 34 with three candidates.
        // In "verb + saseru" 0x2001 turns into the continuation itself and appears in neither item
        // list. In "kara + hazu" 0x509 is left only as marks on the verb, while 0x4004 moves on.
        Passes passes(MakeSequence({{c.node}}));
        ASSERT_EQ(passes.result, 0);
        EXPECT_EQ(Pool(passes.analyzer), c.pool);
    }
}

// A split never reads or removes past the items: a node without items stays whole.
TEST_F(PhraseConstructionTest, SplitsOfANodeWithoutItemsLeaveItWhole)
{
    Passes passes(MakeSequence({{{.category = 33, .end = 4, .headLength = 4, .entry = VerbEntry("go")}},
                                {{.category = 33, .start = 4, .end = 6, .entry = VerbEntry("see")}}}));
    PhraseNode* verb = passes.analyzer.ChainHead(0);
    ASSERT_NE(verb, nullptr);
    ASSERT_TRUE(verb->data.items.empty());
    // Sets the mark by hand without the item that normally causes it, so the split functions are
    // called on a node that has nothing to cut off.
    verb->marks |= kMarkCausative;
    // Returning the node that was passed in means that no split took place. The checks on
    // nextChain and end confirm that neither the chain nor the span was touched on the way.
    EXPECT_EQ(SplitAtAuxiliary(passes.analyzer, *verb, 0), verb);
    EXPECT_EQ(SplitAtIndex(passes.analyzer, *verb, 0, 1), verb);
    EXPECT_EQ(SplitAtConjunctive(passes.analyzer, *verb, 1), verb);
    EXPECT_EQ(verb->nextChain, nullptr);
    EXPECT_EQ(verb->data.end, 4u);
}

TEST_F(PhraseConstructionTest, SplitCandidatesRecordTheirSource)
{
    Passes passes(MakeSequence({{{.category = 0x10, .end = 4, .items = {0x7001}, .entry = NounEntry("book")}}}));
    const PhraseNode* noun = passes.analyzer.ChainHead(0);
    ASSERT_NE(noun, nullptr);
    const PhraseNode* copula = noun->nextChain;
    ASSERT_NE(copula, nullptr);
    EXPECT_EQ(FirstWord(copula->data.entry), "be");
    // Each copula candidate points back at the noun it was split from and has the noun bound in
    // its second member. spareWord is a plain pointer into the pool, so it is valid only as long
    // as the analyzer is.
    for (const PhraseCandidate& candidate : copula->candidates) {
        EXPECT_EQ(candidate.spareWord, noun);
        ASSERT_GE(candidate.members.size(), 2u);
        EXPECT_EQ(candidate.members[1].boundMark, 1);
    }
    // The noun's head takes bytes 0 to 2 and its item 0x7001 starts at 2, so the continuation
    // starts where the item did.
    EXPECT_EQ(copula->data.start, 2u);
}

TEST_F(PhraseConstructionTest, SpansReachThePhrases)
{
    // Add takes the kind, the start and a length: the span at 2 with length 2 covers the second
    // noun at 2..4. Each span here matches one node exactly, so its kind lands on that node's
    // phrase.
    PhraseSpanList spans;
    spans.Add(88, 0, 2, 1);
    spans.Add(99, 2, 2, 1);
    Passes passes(MakeSequence({{{.category = 0x10, .entry = NounEntry("a")}}, {{.category = 0x10, .start = 2, .end = 4, .entry = NounEntry("b")}}}), spans);
    ASSERT_EQ(passes.result, 0);
    const PhraseNode* first = passes.analyzer.ChainHead(0);
    const PhraseNode* second = passes.analyzer.ChainHead(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->classCode.code, 88);
    EXPECT_EQ(first->markByte, 1);
    EXPECT_TRUE(first->TestFeature(38));
    EXPECT_EQ(second->classCode.code, 99);
    EXPECT_TRUE(second->TestFeature(39));
    EXPECT_EQ(first->classFlags, 2);

    // A span that ends inside a node hands its kind to the continuation that reaches its end.
    PhraseSpanList inner;
    // The head takes 0..4 and the item 0x7001 4..6, so the chart node ends at 6 while the span
    // ends at 4. The kind can be seen on the noun's continuation, which exists only after the
    // split.
    inner.Add(88, 0, 4, 1);
    Passes split(MakeSequence({{{.category = 0x10, .end = 6, .items = {0x7001}, .headLength = 4, .entry = NounEntry("c")}},
                               {{.category = 0x10, .start = 6, .end = 8, .entry = NounEntry("d")}}}),
                 inner);
    const PhraseNode* noun = split.analyzer.ChainHead(0);
    ASSERT_NE(noun, nullptr);
    ASSERT_NE(noun->nextChain, nullptr);
    EXPECT_EQ(noun->nextChain->classCode.code, 88);
}

TEST_F(PhraseConstructionTest, HintsThatRejectEveryReadingKeepThemAll)
{
    // Category 48 fits neither the noun (16) nor the verb (33). Filtering strictly would leave the
    // position empty, so both readings stay and last - first is 1.
    AnalysisHintEntry entries[] = {{48, 0}};
    AnalysisHints hints{0, 0, 1, entries};
    SetAnalysisHints(&hints, 0);
    Passes passes(MakeSequence({{{.category = 0x10, .entry = NounEntry("a")}, {.category = 33, .entry = VerbEntry("b")}}}));
    // The hints are global and refer to local arrays, so they are cleared once the passes have
    // run. Otherwise they would also filter the next run.
    ClearAnalysisHints();
    const JEKakari::PhraseSlot* slot = passes.analyzer.Slot(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->last - slot->first, 1);

    AnalysisHintEntry verbOnly[] = {{33, 0}};
    AnalysisHints chosen{0, 0, 1, verbOnly};
    SetAnalysisHints(&chosen, 0);
    Passes picked(MakeSequence({{{.category = 0x10, .entry = NounEntry("a")}, {.category = 33, .entry = VerbEntry("b")}}}));
    ClearAnalysisHints();
    // Here one reading does match, so the noun is dropped, the slot holds a single index and the
    // verb is what remains.
    EXPECT_EQ(picked.analyzer.Slot(0)->last, picked.analyzer.Slot(0)->first);
    EXPECT_EQ(picked.analyzer.ChainHead(0)->data.category, 33);
}

TEST_F(PhraseConstructionTest, AReadingThatBuildsTheSamePhraseAsAnEarlierOneIsBuiltOnce)
{
    // Three further readings of a position after a verb, symbols over one shared entry (a symbol
    // read as a further reading is read as a noun, whatever its type): how many phrase alternatives
    // the position gets.
    struct Case {
        // The alternatives include the verb. With labels 2, 2, 3 the second symbol repeats the
        // first, which leaves the verb and two symbols, 3 in all. With kinds 5, 0, 1 and equal
        // labels all three symbols collapse into one, giving 2.
        const char* name;
        std::int32_t kind[3];
        std::int32_t label[3];
        std::int32_t alternatives;
    };
    const Case cases[] = {
        {"two alike", {0, 0, 0}, {2, 2, 3}, 3},
        {"alike but for the symbol type", {5, 0, 1}, {2, 2, 2}, 2},
        {"all differ", {0, 0, 0}, {2, 3, 4}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<JDEntry> word(NounEntry("colon"));
        // The count of 3 matches the three readings below, each of which hands this one pointer to
        // a node. With the same entry in all of them, only kind and label can make the readings
        // differ.
        JDEntry* shared = JDEntry::SharedCopy(*word, 3);
        auto reading = [&](int i) { return NodeSpec{.category = 224, .kind = c.kind[i], .entry = shared, .label = c.label[i]}; };
        const NodeSpec verb{.category = 33, .entry = VerbEntry("a"), .label = 1};
        Passes passes(MakeSequence({{verb, reading(0), reading(1), reading(2)}}));
        ASSERT_EQ(passes.result, 0);
        const JEKakari::PhraseSlot* slot = passes.analyzer.Slot(0);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->last - slot->first + 1, c.alternatives);
    }
}

// A symbol node: category 224 with its symbol type.
NodeSpec Symbol(std::uint32_t start, std::int32_t type)
{
    // Two bytes long, without items or an entry, so the next node of a sequence has to start at
    // start + 2.
    return NodeSpec{.category = 224, .start = start, .end = start + 2, .kind = type};
}

// The symbol's type in kind decides its treatment: 8 opens and 9 closes a bracket, 1 is
// punctuation and 16 a separator. Each block checks both the number of phrases and what the symbol
// leaves on its neighbours.
TEST_F(PhraseConstructionTest, PassesTreatBracketsPunctuationAndSeparators)
{
    // An opening bracket first is kept aside, not built.
    Passes open(MakeSequence({{Symbol(0, 8)}, {{.category = 0x10, .start = 2, .end = 4, .entry = NounEntry("a")}}}));
    EXPECT_NE(open.analyzer.openBracketNode, nullptr);
    EXPECT_EQ(open.analyzer.PhraseCount(), 1);

    // A closing bracket without an opening one becomes a noun phrase.
    Passes close(MakeSequence({{{.category = 0x10, .entry = NounEntry("a")}}, {Symbol(2, 9)}}));
    // The pair gives two phrases, and the second has category 16 instead of the symbol's 224, so
    // later passes see a noun.
    EXPECT_EQ(close.analyzer.PhraseCount(), 2);
    EXPECT_EQ(close.analyzer.ChainHead(1)->data.category, 16);

    // Punctuation ends the phrase before it, only where it has no particle. The sentence's closing
    // mark is a symbol phrase of its own; a mark inside the sentence builds none.
    Passes comma(MakeSequence({{{.category = 0x10, .entry = NounEntry("a")}, {.category = 0x10, .items = {0x101}, .headLength = 0, .entry = NounEntry("b")}},
                               {Symbol(2, 1)}}));
    ASSERT_EQ(comma.analyzer.PhraseCount(), 2);
    // Pool indices 0 and 1 are the two readings of the first position. The bare noun takes 0xC02;
    // the reading that already has 0x101 keeps 0. That reading has a head length of 0, so its item
    // fits into 0..2 and both readings end where the mark begins.
    EXPECT_EQ(comma.analyzer.NodeAt(0)->tailCodes[2], 0xC02);
    EXPECT_EQ(comma.analyzer.NodeAt(1)->tailCodes[2], 0);
    EXPECT_EQ(comma.analyzer.ChainHead(1)->data.category, 224);
    EXPECT_EQ(comma.analyzer.ChainHead(1)->data.kind, 1);
    Passes inner(MakeSequence({{{.category = 0x10, .entry = NounEntry("a")}}, {Symbol(2, 1)},
                               {{.category = 0x10, .start = 4, .end = 6, .entry = NounEntry("b")}}}));
    // Three chart positions give two phrases. All that is left of the mark is the tail code 0xC02
    // on the noun before it.
    ASSERT_EQ(inner.analyzer.PhraseCount(), 2);
    EXPECT_EQ(inner.analyzer.ChainHead(0)->tailCodes[2], 0xC02);
    EXPECT_EQ(inner.analyzer.ChainHead(1)->data.category, 16);

    // A separator opens a span number of its own without a phrase.
    Passes separated(MakeSequence({{{.category = 0x10, .entry = NounEntry("a")}}, {Symbol(2, 16)}, {{.category = 0x10, .start = 4, .end = 6, .entry = NounEntry("b")}}}));
    EXPECT_EQ(separated.analyzer.PhraseCount(), 2);
    // The separator is kept in passNodes instead of the phrase pool. The noun behind it shows the
    // new span through bit 1 of featureSetB and through classWord1.
    ASSERT_EQ(separated.analyzer.passNodes.size(), 1u);
    EXPECT_TRUE(separated.analyzer.ChainHead(1)->featureSetB.Test(1));
    EXPECT_EQ(separated.analyzer.ChainHead(1)->classWord1, 101u);
}

TEST_F(PhraseConstructionTest, AMiddleDotBetweenKatakanaJoinsTheWords)
{
    // "アイ・ウエ": two katakana nouns around a middle dot.
    const std::string text = "\x83\x41\x83\x43\x81\x45\x83\x45\x83\x47";
    for (bool korean : {false, true}) {
        SetJKMode(korean ? 1 : 0);
        JEKakari analyzer(nullptr, 1);
        PhraseSpanList none;
        BData* chart = MakeSequence({{{.category = 0x10, .end = 4, .headLength = 4, .entry = NounEntry("a")}},
                                     {Symbol(4, 15)},
                                     {{.category = 0x10, .start = 6, .end = 10, .headLength = 4, .entry = NounEntry("b")}}});
        // Chart nodes hold only offsets, so whether the neighbours are katakana can be told from
        // the text alone. Analyze therefore has to receive it before the passes run.
        analyzer.Analyze(text, nullptr, 0, 0, false, false, none);
        ASSERT_EQ(analyzer.RunPhrasePasses(chart, none), 0);
        // Only the Korean mode leaves the joining code 0xC03 on the first word; in the other mode
        // the tail code stays 0.
        EXPECT_EQ(analyzer.ChainHead(0)->tailCodes[2], korean ? 0xC03 : 0) << korean;
    }
    // SetUp does not touch this mode, so it is switched back here for the tests that follow.
    SetJKMode(0);
}

TEST_F(PhraseConstructionTest, PrioritiesAndTheTimeComma)
{
    // A topic noun with 0x201 gets 40 with or without a comma, and a case noun stays at 10 even
    // with one. Only for the predicate does the comma matter, raising it from 30 to 40.
    struct Case {
        const char* name;
        NodeSpec node;
        std::uint32_t priority;
    };
    // Each noun stands before a verb, so that it keeps its own particles.
    const Case cases[] = {
        {"topic noun with comma", {.category = 0x10, .end = 6, .items = {0x201, 0xC01}, .entry = NounEntry("a")}, 40},
        {"topic noun", {.category = 0x10, .end = 4, .items = {0x201}, .entry = NounEntry("a")}, 40},
        {"bare noun", {.category = 0x10, .end = 6, .entry = NounEntry("a")}, 10},
        {"case noun", {.category = 0x10, .end = 6, .items = {0x101, 0xC01}, .entry = NounEntry("a")}, 10},
        {"predicate", {.category = 33, .end = 6, .entry = VerbEntry("go")}, 30},
        {"predicate with comma", {.category = 33, .end = 6, .items = {0xC01}, .entry = VerbEntry("go")}, 40},
        {"adverb", {.category = 48, .end = 6, .entry = MakeEntry(0x30, {PatternSpec{0, {}, {}, 1, {"now"}}})}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Passes passes(MakeSequence({{c.node}, {{.category = 33, .start = 6, .end = 8, .entry = VerbEntry("go")}}}));
        ASSERT_EQ(passes.result, 0);
        // Both words are expected to hold the same value straight after the passes.
        EXPECT_EQ(passes.analyzer.ChainHead(0)->passWord1, c.priority);
        EXPECT_EQ(passes.analyzer.ChainHead(0)->passWord2, c.priority);
    }
    // The sentence-final noun becomes a topic before its assumed copula.
    Passes last(MakeSequence({{{.category = 0x10, .entry = NounEntry("a")}}}));
    // The same bare noun that gets 10 before a verb gets 40 here, because it is the last phrase
    // and is read as the topic of a copula.
    EXPECT_EQ(last.analyzer.ChainHead(0)->passWord1, 40u);

    // A time noun the morphology built, before a comma, takes ni.
    Passes time(MakeSequence({{{.category = 0x10, .end = 4, .items = {0xC01}, .flags = BData::kOwnEntry, .entry = NounEntry("today", kTim)}}}));
    // Three things come together: the kOwnEntry flag, the feature kTim and the comma 0xC01. The
    // particle was not in the items, so both 0x10D and its word are supplied by the passes.
    EXPECT_EQ(time.analyzer.ChainHead(0)->particleCode, 0x10D);
    EXPECT_EQ(FirstWord(time.analyzer.ChainHead(0)->caseEntry.get()), "at");
    Passes place(MakeSequence({{{.category = 0x10, .end = 4, .items = {0xC01}, .flags = BData::kOwnEntry, .entry = NounEntry("Tokyo", kLoc)}}}));
    // Flags, items and offsets equal those of the time noun and only the feature differs, so a
    // place name is left without a particle.
    EXPECT_EQ(place.analyzer.ChainHead(0)->particleCode, 0);
}

TEST_F(PhraseConstructionTest, ABracketedNounAtTheStartBecomesAnAdverb)
{
    // The content's root is a local object whose single child stands for what was found between
    // the brackets. subResult is how the bracket node refers to it.
    PhraseNode content;
    content.kind = PhraseNode::kRoot;
    auto* noun = new PhraseNode();
    noun->kind = PhraseNode::kChartPhrase;
    noun->data.category = 16;
    content.AppendChild(noun);
    BData* bracket = MakeNode({.category = 224, .end = 6, .kind = 0, .entry = NounEntry("x")});
    bracket->subResult = &content;
    PrepareBracketPhrase(*bracket);
    // The bracket starts at 0 and holds a noun, so its category changes from 224 to 48 and its
    // first pattern gets jspec 0x7013. The node itself is rewritten; no new one is made.
    EXPECT_EQ(bracket->category, 48);
    EXPECT_EQ(bracket->entry->patterns[0].jspec, 0x7013);

    // In mid-sentence, before a noun, it stays as it is.
    BData* middle = MakeNode({.category = 224, .start = 4, .end = 10, .kind = 0, .entry = NounEntry("y")});
    middle->subResult = &content;
    middle->next = MakeNode({.category = 16, .start = 10, .end = 12});
    PrepareBracketPhrase(*middle);
    EXPECT_EQ(middle->category, 224);
    FreeNodeTree(bracket);
    FreeNodeTree(middle);
    // The root is a local variable, so only the noun below it, which was allocated with new, has
    // to be deleted.
    DeletePhraseTree(noun);
}

// A content tree of one noun, as a child analyzer leaves it for a bracket pair.
struct BracketContent {
    // The root is a member and only its child is on the heap, so the destructor deletes the child
    // alone. An object of this type must outlive all nodes whose subResult points at its root.
    BracketContent()
    {
        root.kind = PhraseNode::kRoot;
        auto* noun = new PhraseNode();
        noun->kind = PhraseNode::kChartPhrase;
        noun->data.category = 16;
        root.AppendChild(noun);
    }
    ~BracketContent() { DeletePhraseTree(root.FirstChild()); }
    PhraseNode root;
};

// A word at 0..4 followed by a bracket pair at 4..12 whose items follow it (two bytes each).
BData* WordAndBracket(const NodeSpec& word, std::vector<std::int32_t> bracketItems, PhraseNode* content)
{
    BData* node = MakeNode(word);
    // The bracket's head takes 4..12 and its items follow from 12, so one item gives an end of 14.
    // The end is computed before the items are moved into the node, since their count could not be
    // relied on afterwards.
    const auto end = static_cast<std::uint32_t>(12 + 2 * bracketItems.size());
    node->next = MakeNode({.category = 224, .start = 4, .end = end, .items = std::move(bracketItems), .headLength = 8, .entry = NounEntry("x")});
    node->next->subResult = content;
    node->next->anchor = 4;
    return node;
}

// Calls AbsorbBracketPhrase directly, without the other passes. A taken-in bracket stays linked
// behind the word but loses its items, which is why its node can still be read after the call.
TEST_F(PhraseConstructionTest, AWordTakesInTheBracketThatExplainsIt)
{
    BracketContent content;
    PhraseNode empty;
    empty.kind = PhraseNode::kRoot;
    struct Case {
        const char* what;
        NodeSpec word;
        std::vector<std::int32_t> bracketItems;
        bool previousAbsorbed;
        PhraseNode* content;
        bool absorbs;
    };
    // A particle of the noun's own (0x201) keeps the bracket out, a conjunctive item (0x501) does
    // not. A verb accepts a bare bracket or one with a comma but not one with the particle 0x103.
    // A root without children, or a word that was itself taken in, rules it out as well.
    const Case cases[] = {
        {"a bare noun and the bracket's particle", {.category = 0x10, .end = 4, .headLength = 4}, {0x103}, false, &content.root, true},
        {"a noun whose particle comes first", {.category = 0x10, .end = 4, .items = {0x201}}, {}, false, &content.root, false},
        {"a noun with a conjunctive item", {.category = 0x10, .end = 4, .items = {0x501}}, {0xC01}, false, &content.root, true},
        {"a verb and a bracket with a particle", {.category = 0x21, .end = 4, .headLength = 4}, {0x103}, false, &content.root, false},
        {"a verb and a bracket with a comma", {.category = 0x21, .end = 4, .headLength = 4}, {0xC01}, false, &content.root, true},
        {"a verb and a bare bracket", {.category = 0x21, .end = 4, .headLength = 4}, {}, false, &content.root, true},
        {"the word itself was taken in", {.category = 0x10, .end = 4, .headLength = 4}, {}, true, &content.root, false},
        {"a bracket without content", {.category = 0x10, .end = 4, .headLength = 4}, {0x103}, false, &empty, false},
    };
    for (const Case& c : cases) {
        BData* node = WordAndBracket(c.word, c.bracketItems, c.content);
        // Counted before the call because the bracket's items are appended behind the word's own:
        // one item of its own and one of the bracket make two.
        const std::size_t itemsBefore = node->items.size();
        const BData* bracket = node->next;
        EXPECT_EQ(AbsorbBracketPhrase(*node, c.previousAbsorbed), c.absorbs) << c.what;
        if (c.absorbs) {
            // The word now reaches over the bracket, keeps its old end as anchor and carries the
            // bracket's items, which the bracket loses.
            EXPECT_EQ(node->end, bracket->end) << c.what;
            EXPECT_EQ(node->anchor, 4) << c.what;
            EXPECT_EQ(node->items.size(), itemsBefore + c.bracketItems.size()) << c.what;
            if (!c.bracketItems.empty()) {
                EXPECT_EQ(node->items.back().code, c.bracketItems.back()) << c.what;
            }
            EXPECT_TRUE(bracket->items.empty()) << c.what;
        } else {
            EXPECT_EQ(node->end, 4u) << c.what;
            EXPECT_EQ(node->anchor, -1) << c.what;
            EXPECT_EQ(bracket->items.size(), c.bracketItems.size()) << c.what;
        }
        // The content belongs to the test's local root, so the link is cut before the nodes are
        // freed.
        node->next->subResult = nullptr;
        FreeNodeTree(node);
    }

    // Every reading of the word takes the bracket in.
    BData* readings = WordAndBracket({.category = 0x10, .end = 4, .headLength = 4}, {0x103}, &content.root);
    readings->nextAlternative = MakeNode({.category = 0x10, .end = 4, .headLength = 4});
    ASSERT_TRUE(AbsorbBracketPhrase(*readings, false));
    // The second reading was not passed in itself but is reached through nextAlternative. It gets
    // the same end of 14, the same anchor and its own copy of the bracket's item.
    EXPECT_EQ(readings->nextAlternative->end, 14u);
    EXPECT_EQ(readings->nextAlternative->anchor, 4);
    ASSERT_EQ(readings->nextAlternative->items.size(), 1u);
    readings->next->subResult = nullptr;
    FreeNodeTree(readings);
}

TEST_F(PhraseConstructionTest, ATakenInBracketHangsOnTheWordsPhrases)
{
    // Declared before the Passes objects, so it is destroyed after them and the phrases' pointers
    // to its root stay valid for the whole test.
    BracketContent content;
    // 東京（とうきょう）に行った: the noun, the bracket with its particle, the verb.
    BData* chart = WordAndBracket({.category = 0x10, .end = 4, .headLength = 4, .entry = NounEntry("Tokyo")}, {0x103}, &content.root);
    chart->next->next = MakeNode({.category = 0x21, .start = 14, .end = 18, .headLength = 4, .entry = VerbEntry("go")});
    Passes passes(chart);
    ASSERT_EQ(passes.result, 0);
    // Two phrases: the noun with the bracket and its particle, and the verb; no bracket phrase.
    ASSERT_EQ(passes.analyzer.PhraseCount(), 2);
    const PhraseNode* noun = passes.analyzer.ChainHead(0);
    // The noun now spans its own 0..4, the bracket's 4..12 and the particle at 12..14. The anchor
    // of 4 keeps the place where the word itself ended.
    EXPECT_EQ(noun->data.end, 14u);
    EXPECT_EQ(noun->data.anchor, 4);
    ASSERT_FALSE(noun->data.items.empty());
    EXPECT_EQ(noun->data.items.back().code, 0x103);
    // The bracket survives as a node attached to the noun, with its own start of 4. The content
    // can be reached from there and from the phrase's own data.
    ASSERT_NE(noun->attached, nullptr);
    EXPECT_EQ(noun->attached->data.subResult, &content.root);
    EXPECT_EQ(noun->attached->data.start, 4u);
    EXPECT_EQ(noun->data.subResult, &content.root) << "generation finds the content on the phrase";
    EXPECT_EQ(passes.analyzer.ChainHead(1)->data.category, 0x21);

    // A noun whose particle comes before the bracket leaves the bracket a phrase of its own.
    BData* apart = WordAndBracket({.category = 0x10, .end = 4, .items = {0x201}, .entry = NounEntry("Tokyo")}, {}, &content.root);
    Passes separate(apart);
    ASSERT_EQ(separate.result, 0);
    // Two phrases again, but this time they are the noun and the bracket, and nothing is attached
    // to the noun.
    EXPECT_EQ(separate.analyzer.PhraseCount(), 2);
    EXPECT_EQ(separate.analyzer.ChainHead(0)->attached, nullptr);
}

TEST_F(PhraseConstructionTest, CallerSpansKeepCommaPredicatesUnmarked)
{
    SetPatentAnalysis(true);
    JEKakari analyzer(nullptr, 1);
    PhraseSpanList spans;
    // The span covers all eight bytes of the blank text, and the same list goes to Analyze and to
    // the passes. Features 35 and 36 must then be missing on both verbs, although the first one
    // carries the conjunctive item 0x507.
    spans.Add(1, 0, 8, 1);
    analyzer.Analyze(std::string(8, ' '), nullptr, 0, 0, true, false, spans);
    BData* chart = MakeSequence({{{.category = 33, .end = 4, .items = {0x507}, .entry = VerbEntry("go")}},
                                 {{.category = 33, .start = 4, .end = 6, .entry = VerbEntry("see")}}});
    ASSERT_EQ(analyzer.RunPhrasePasses(chart, spans), 0);
    for (std::int32_t p = 0; p < analyzer.PhraseCount(); ++p) {
        EXPECT_FALSE(analyzer.ChainHead(p)->TestFeature(35));
        EXPECT_FALSE(analyzer.ChainHead(p)->TestFeature(36));
    }
}

// Random sequences and spans: the passes answer a pool or a status, never a fault.
TEST_F(PhraseConstructionTest, HostileSequencesAnswerAPoolOrAStatus)
{
    // The fixed seed makes the 200 rounds repeat from run to run, so a failing round can be run
    // again.
    std::mt19937 random(59);
    const std::int32_t codes[] = {0x101, 0x102, 0x201, 0x302, 0x307, 0x30B, 0x30F, 0x501, 0x509, 0x604, 0x60B, 0x60C,
                                  0x701, 0x7001, 0x1001, 0x2001, 0x2003, 0x2004, 0x4002, 0x4003, 0x8001, 0xA01,
                                  0xB01, 0xB02, 0xC01, 0xC04, 0xC0A, 0xD003, 0xE019, 0xE041};
    const std::int32_t categories[] = {16, 33, 34, 48, 224, 226, 227, 36};
    for (int round = 0; round < 200; ++round) {
        std::uint32_t at = 0;
        const int count = 1 + static_cast<int>(random() % 8);
        // Linked by hand because MakeSequence takes an initializer list, whose length must be
        // known when the code is written.
        BData* head = nullptr;
        BData* last = nullptr;
        for (int i = 0; i < count; ++i) {
            NodeSpec spec;
            spec.category = categories[random() % std::size(categories)];
            spec.kind = static_cast<std::int32_t>(random() % 18);
            spec.start = at;
            const std::size_t items = random() % 4;
            for (std::size_t k = 0; k < items; ++k)
                spec.items.push_back(codes[random() % std::size(codes)]);
            // The end leaves two bytes for the head and two for each item, and the next node
            // starts there. Three items from offset 0 give 8. The offsets are thus well formed;
            // the odd part is the mix of categories, kinds and codes.
            spec.end = at + 2 + 2 * static_cast<std::uint32_t>(items);
            spec.flags = random() % 2 ? std::uint32_t{BData::kOwnEntry} : 0u;
            if (random() % 2)
                spec.entry = random() % 2 ? NounEntry("n") : VerbEntry("v");
            at = spec.end;
            BData* node = MakeNode(spec);
            (last == nullptr ? head : last->next) = node;
            last = node;
        }
        // Zero to two spans, with start and length each drawn from 0 to the end of the chart. They
        // may be empty, overlap, end inside a node or reach past the last one.
        PhraseSpanList spans;
        for (int s = static_cast<int>(random() % 3); s > 0; --s)
            spans.Add(static_cast<std::int32_t>(random() % 100), random() % (at + 1), random() % (at + 1), static_cast<std::uint8_t>(random() % 2));
        JEKakari analyzer(nullptr, 1);
        try {
            const int result = analyzer.RunPhrasePasses(head, spans);
            // Three outcomes are accepted: 0, -1 or the exception with code -4000. An exception of
            // another type is not caught here and fails the test.
            EXPECT_TRUE(result == 0 || result == -1);
        } catch (const JEException& e) {
            EXPECT_EQ(e.code, -4000);
        }
    }
}

TEST_F(PhraseConstructionTest, MorePhrasesThanThePoolHoldsFail)
{
    // Each position holds one noun without an entry, so it is built from a guessed word. Ten
    // positions more than kMaxPhrases are enough to exceed the pool.
    BData* head = nullptr;
    BData* last = nullptr;
    for (std::uint32_t i = 0; i < JEKakari::kMaxPhrases + 10; ++i) {
        BData* node = MakeNode({.category = 0x10, .start = 2 * i, .end = 2 * i + 2});
        (last == nullptr ? head : last->next) = node;
        last = node;
    }
    JEKakari analyzer(nullptr, 1);
    try {
        analyzer.RunPhrasePasses(head, PhraseSpanList{});
        // Without this line the test would pass if the passes returned normally, because the only
        // other check sits in the handler.
        ADD_FAILURE() << "no exception";
    } catch (const JEException& e) {
        EXPECT_EQ(e.code, -4000);
    }
}

}  // namespace
