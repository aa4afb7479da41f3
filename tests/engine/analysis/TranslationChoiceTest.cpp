// The translation choice of particles and auxiliaries, the words a case particle gives generation,
// learned translations and the finishing of a selected result, on phrases and entries built by hand.

#include "BuiltinEntriesSet.h"
#include "TestFolder.h"

#include "analysis/AnalysisSettings.h"
#include "analysis/AuxiliaryTranslation.h"
#include "analysis/BuiltinEntries.h"
#include "analysis/GenPhraseWork.h"
#include "analysis/GenerationChoice.h"
#include "analysis/JEKakari.h"
#include "analysis/LearnedTranslation.h"
#include "analysis/ParticleTranslation.h"
#include "dict/JDCodeTable.h"
#include "dict/JDDictSet.h"
#include "dict/JLDFile.h"
#include "pipeline/PhraseSpan.h"
#include "text/SJISText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// These are the category numbers handed to features.Add. GetCandidateCategory reports the same
// category one lower, so a phrase built with kTim answers kTim - 1.
constexpr int kTim = 104;
constexpr int kDur = 110;

// One translation: its words in order, "_" standing for the slot 1.
JDTrans Trans(const std::vector<std::string>& words, std::vector<std::int32_t> slotCodes = {})
{
    // Every "_" becomes an element with caseNo 1, its own copy of slotCodes and a null word. Any
    // other string, the empty one included, becomes an element with a word, so "" and "_" are
    // different things to the code under test.
    JDTrans trans;
    for (const std::string& w : words) {
        JDTransElem elem;
        if (w == "_") {
            elem.caseNo = 1;
            elem.ginfo = slotCodes;
        } else {
            elem.word = std::make_unique<JDEWord>();
            elem.word->text = w;
        }
        trans.elems.push_back(std::move(elem));
    }
    return trans;
}

// Each argument has a default, so {} stands for a pattern with jspec 0, no restriction codes and
// no case element, and {0x7014} sets the jspec alone. The conversion from one number is what lets
// the tests write patterns as nested braces.
struct PatternSpec {
    PatternSpec(std::int32_t j = 0, std::vector<std::int32_t> r = {}, std::vector<int> c = {},
                std::vector<JDTrans> t = {}, std::vector<std::int32_t> e = {})
        : jspec(j), rinfo(std::move(r)), categories(std::move(c)), translations(std::move(t)), elementRinfo(std::move(e))
    {
    }
    std::int32_t jspec;
    std::vector<std::int32_t> rinfo;
    std::vector<int> categories;  // of case element 1; none (and no element restrictions): no case element
    std::vector<JDTrans> translations;
    std::vector<std::int32_t> elementRinfo;
};

// The order of the specs fixes the positions the tests expect, because JDTransPos counts from 1:
// {2, 1} is the first translation of the second spec, and {1, 3} the third translation of the
// first.
std::unique_ptr<JDEntry> Entry(const std::vector<PatternSpec>& specs, std::int32_t classCode = 0)
{
    auto entry = std::make_unique<JDEntry>();
    entry->classCode = classCode;
    std::vector<JDPattern> patterns;
    for (const PatternSpec& spec : specs) {
        JDPattern p;
        p.jspec = spec.jspec;
        p.rinfo = spec.rinfo;
        // Either list is enough to create the one case element. With elementRinfo alone the
        // element exists but its category set is empty, which is how the negation test builds its
        // second pattern.
        if (!spec.categories.empty() || !spec.elementRinfo.empty()) {
            JDCaseElem elem;
            for (int c : spec.categories)
                elem.features.Add(c);
            elem.rinfo = spec.elementRinfo;
            p.SetCaseElems({elem});
        }
        // A pattern always gets at least one translation, a lone slot without words, so position
        // {n, 1} exists even for specs that say nothing about translations.
        p.SetTranslations(spec.translations.empty() ? std::vector<JDTrans>{Trans({"_"})} : spec.translations);
        patterns.push_back(std::move(p));
    }
    entry->SetPatterns(std::move(patterns));
    return entry;
}

// A real phrase whose selected reading has the categories.
std::unique_ptr<PhraseNode> Phrase(std::vector<int> categories = {}, std::int32_t category = 0x10)
{
    // The caller owns the phrase through the unique_ptr. Tests that hang one in a tree release it
    // first, and the tree's children then have to be freed by hand.
    auto node = std::make_unique<PhraseNode>();
    node->kind = 0;
    // The default category 0x10 is used for nouns in these tests. Verb phrases pass 33, which
    // other tests write as 0x21.
    node->data.category = category;
    node->candidates.resize(1);
    for (int c : categories)
        node->candidates[0].features.Add(c);
    return node;
}

// The built-in map of this program: Japanese to English, with the period words a dictionary supplies.
class TranslationChoice : public ::testing::Test {
protected:
    // The set is kept in a static so that it stays alive for all tests of the suite after its
    // rules are installed. The Finishing suite inherits this function, so it runs again there and
    // fills s_set anew after the first suite has reset it.
    static void SetUpTestSuite()
    {
        SetJCMode(0);
        SetJKMode(0);
        SetJTMode(0);
        s_set = std::make_unique<UserDictionarySet>(std::vector<std::string>{
            "*__jskak_made_fromto(JSKAK)\n+ 1\n= to(P) 1\n= and(P) 1\n= during(P) 1",
            "*__jskak_de(JSKAK)\n+ 1\n= with(P) 1",
            "*__jskak_free_ha(JSKAK)\n+ 1\n= \"\"(P) 1",
        });
        InstallBuiltinRules(s_set->Set());
    }
    static void TearDownTestSuite() { s_set.reset(); }
    // Both modes are global settings. Some tests leave them at another value, such as
    // SetSubjectMode(2) at the end of the request test, so they go back to 1 after each test to
    // keep the tests independent of their order.
    void TearDown() override { SetShiteiruMode(1); SetSubjectMode(1); }

    static std::unique_ptr<UserDictionarySet> s_set;
};

std::unique_ptr<UserDictionarySet> TranslationChoice::s_set;

// ---- particles -------------------------------------------------------------------------------------

TEST_F(TranslationChoice, ParticlePatternsAreScoredAndTheFirstOfEqualScoresWins)
{
    struct Case {
        const char* what;
        std::vector<PatternSpec> patterns;
        std::vector<int> nodeCategories;
        JDTransPos pos;
        std::int32_t score;
    };
    // The lowest score wins. A category can be covered by another number: the phrase has kDur, the
    // second pattern asks for kTim, and it still scores 0 where the pattern for 6 does not fit.
    // When nothing is covered both cost 20 and the first stays; a covered pattern with code 30
    // drops to -1. In the last case an uncovered pattern at 20 still beats the extra 1000.
    const Case cases[] = {
        {"two plain patterns tie", {{}, {}}, {}, {1, 1}, 0},
        {"the covered category wins", {{0, {}, {6}}, {0, {}, {kTim}}}, {kDur}, {2, 1}, 0},
        {"a covered priority pattern", {{0, {}, {6}}, {0, {30}, {kTim}}}, {kDur}, {2, 1}, -1},
        {"nothing covered", {{0, {}, {6}}, {0, {}, {kTim}}}, {27}, {1, 1}, 20},
        {"a sentence-initial pattern costs 1000", {{0x401}, {0, {}, {6}}}, {}, {2, 1}, 20},
    };
    for (const Case& c : cases) {
        auto entry = Entry(c.patterns);
        auto node = Phrase(c.nodeCategories);
        node->index = 3;
        JDTransPos pos;
        // The flag starts true so that finding it false shows the scoring path clears it, rather
        // than leaving it as it was. The position starts fresh for each case for the same reason.
        bool flag = true;
        EXPECT_EQ(ChooseParticleTranslation(node.get(), entry.get(), pos, flag), c.score) << c.what;
        EXPECT_EQ(pos, c.pos) << c.what;
        EXPECT_FALSE(flag) << c.what;
    }
}

TEST_F(TranslationChoice, TheBestScoreIsATenthRoundedHalfAwayFromZero)
{
    // Rounding has to be symmetric around zero. 15 is 1.5 and goes to 2, and -15 goes to -2.
    // Adding 5 before an integer division would pass for 15 but give -1 for -15.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{-15, -2}, {14, 1}, {15, 2}, {-14, -1}, {0, 0}, {1, 0}};
    for (const auto& [score, tenth] : cases)
        EXPECT_EQ(ParticleScoreTenth(score), tenth) << score;
}

TEST_F(TranslationChoice, PeriodPhrasesReadFromBetweenOrAfter)
{
    // All three readings are translations of one pattern, so the choice shows in the second number
    // of the position: 1 is "from", 2 is "between" and 3 is "after".
    auto kara = Entry({{0, {}, {}, {Trans({"from", "_"}), Trans({"between", "_"}), Trans({"after", "_"})}}});
    auto parent = Phrase({kDur});
    struct Case {
        std::uint32_t state;
        std::uint32_t parentState;
        std::vector<int> categories;
        JDTransPos pos;
    };
    // State 0xA0000 is 0x20000 with 0x80000 added. 0x20000 alone reads "from"; the added bit turns
    // it into "between". If the parent also has 0x80000 and is a duration while the phrase is a
    // time, the result is "after". The parent's reading is kDur throughout, so only the states and
    // the phrase's own category decide here.
    const Case cases[] = {
        {0x20000, 0, {kTim}, {1, 1}},
        {0xA0000, 0, {kTim}, {1, 2}},
        {0xA0000, 0x80000, {kTim}, {1, 3}},
        {0xA0000, 0x80000, {kDur}, {1, 2}},  // a duration within a duration stays "between"
    };
    for (const Case& c : cases) {
        auto node = Phrase(c.categories);
        node->state = c.state;
        parent->state = c.parentState;
        node->parent = parent.get();
        JDTransPos pos;
        // Here the flag starts false and must come back true: the period path sets it, while the
        // scoring path clears it. Callers can tell from it which of the two made the choice.
        bool flag = false;
        EXPECT_EQ(ChooseParticleTranslation(node.get(), kara.get(), pos, flag), 0);
        EXPECT_TRUE(flag);
        EXPECT_EQ(pos, c.pos) << std::hex << c.state << " " << c.parentState;
    }
    // Without a translation "from" the scoring decides.
    auto other = Entry({{0, {}, {6}, {Trans({"since", "_"})}}, {0, {}, {}, {Trans({"at", "_"})}}});
    // The state asks for a period reading, but no translation offers "from". Scoring then takes
    // over: the first pattern wants category 6, which kTim does not meet, and the second has no
    // case element and costs 0, so {2, 1} wins and the flag is cleared.
    auto node = Phrase({kTim});
    node->state = 0x20000;
    JDTransPos pos;
    bool flag = true;
    EXPECT_EQ(ChooseParticleTranslation(node.get(), other.get(), pos, flag), 0);
    EXPECT_FALSE(flag);
    EXPECT_EQ(pos, (JDTransPos{2, 1}));
}

// The head takes the first translation of its current reading's pattern, chosen again when the
// search changes the reading: generation reads the head's words there.
TEST_F(TranslationChoice, TheHeadTakesItsReadingsPatternAndFollowsAChangedReading)
{
    auto node = Phrase({}, 33);
    node->data.SetEntry(Entry({{0, {}, {}, {Trans({"run", "_"}), Trans({"operate", "_"})}},
                               {0, {}, {}, {Trans({"work", "_"})}}},
                              33)
                            .release());
    node->candidates.resize(2);
    // The readings point at the patterns crosswise: reading 0 at pattern 2, reading 1 at pattern
    // 1. A head position derived from the reading's number instead of its pattern would therefore
    // come out wrong in both checks.
    node->candidates[0].pattern = &node->data.entry->patterns[1];
    node->candidates[1].pattern = &node->data.entry->patterns[0];
    node->selected = 0;
    ChooseNodeParticleTranslations(*node);
    EXPECT_EQ(node->headPos, (JDTransPos{2, 1}));
    node->selected = 1;
    ChooseNodeParticleTranslations(*node);
    EXPECT_EQ(node->headPos, (JDTransPos{1, 1})) << "a position of the earlier reading is not kept";
    const JDTrans* trans = node->data.entry->GetTransAt(node->headPos);
    ASSERT_NE(trans, nullptr);
    ASSERT_NE(trans->elems.front().word, nullptr);
    EXPECT_EQ(trans->elems.front().word->text, "run");

    // No head entry: nothing is chosen.
    auto bare = Phrase();
    ChooseNodeParticleTranslations(*bare);
    EXPECT_FALSE(bare->headPos.IsValid());
}

// A search chooses for every structure it costs and keeps the head's pattern number while the
// reading stays: every change of reading or of the reading's pattern is followed.
TEST_F(TranslationChoice, WithinASearchTheHeadStillFollowsEveryChange)
{
    auto node = Phrase({}, 33);
    node->data.SetEntry(Entry({{0, {}, {}, {Trans({"run", "_"})}}, {0, {}, {}, {Trans({"work", "_"})}}}, 33).release());
    node->candidates.resize(2);
    node->candidates[0].pattern = &node->data.entry->patterns[1];
    node->candidates[1].pattern = &node->data.entry->patterns[0];
    // Each call passes the same search number 7, so the calls count as one search and a pattern
    // number remembered from an earlier call may be reused. The expectations below show when that
    // memory must not be trusted.
    const auto choose = [&node](std::uint32_t selected) {
        node->selected = selected;
        ChooseNodeParticleTranslations(*node, 7);
        return node->headPos;
    };
    EXPECT_EQ(choose(0), (JDTransPos{2, 1}));
    EXPECT_EQ(choose(1), (JDTransPos{1, 1}));
    EXPECT_EQ(choose(0), (JDTransPos{2, 1}));
    // The selected reading stays 0 and only its pattern pointer changes. A remembered number tied
    // to the selection alone would still answer {2, 1} here.
    node->candidates[0].pattern = &node->data.entry->patterns[0];
    EXPECT_EQ(choose(0), (JDTransPos{1, 1})) << "the reading's pattern changed";
    // A selection past the readings takes its own number, each time.
    EXPECT_EQ(choose(4), (JDTransPos{5, 1}));
    EXPECT_EQ(choose(5), (JDTransPos{6, 1}));
    EXPECT_EQ(choose(1), (JDTransPos{1, 1}));
}

// A search keeps the case particle's translation while the phrase's reading, its head, the head's
// reading and their period bits stay: a change of any of them chooses again.
TEST_F(TranslationChoice, WithinASearchTheCaseParticleFollowsItsReadingAndItsHead)
{
    auto kara = Entry({{0, {}, {}, {Trans({"from", "_"}), Trans({"between", "_"}), Trans({"after", "_"})}}});
    auto node = Phrase({kTim});
    // Both the phrase and its head have two readings with opposite categories: the phrase is a
    // time first and a duration second, the head a duration first and a time second. Switching
    // either selection therefore changes whether "after" is possible.
    node->candidates.resize(2);
    node->candidates[1].features.Add(kDur);
    node->state = 0xA0000;
    node->caseCode = 0x107;
    node->SetCaseEntry(kara.get());
    auto head = Phrase({kDur});
    head->candidates.resize(2);
    head->candidates[1].features.Add(kTim);
    head->state = 0x80000;
    // This head equals the first one in its first reading with the period bit set, so moving to it
    // differs from the step before in the parent pointer as well as in the state read through it.
    auto other = Phrase({kDur});
    other->state = 0x80000;
    node->parent = head.get();

    const JDTransPos after{1, 3};
    const JDTransPos between{1, 2};
    struct Step {
        const char* change;
        std::function<void()> apply;
        JDTransPos pos;
    };
    // The steps are cumulative: each one starts from what the earlier ones left. By the fifth, the
    // first head has lost its period bit, and "after" comes back only because the phrase now hangs
    // on the other head. In the last step both are durations, which gives "between". Reordering
    // the steps changes the expected positions.
    const Step steps[] = {
        {"a duration's head", [] {}, after},
        {"the head's reading changed", [&] { head->selected = 1; }, between},
        {"the head's first reading again", [&] { head->selected = 0; }, after},
        {"the head no longer ends a period", [&] { head->state = 0; }, between},
        {"another head", [&] { node->parent = other.get(); }, after},
        {"the phrase's reading changed", [&] { node->selected = 1; }, between},
    };
    for (const Step& step : steps) {
        step.apply();
        ChooseNodeParticleTranslations(*node, 7);
        EXPECT_EQ(node->casePos, step.pos) << step.change;
        EXPECT_EQ(node->posFlag, 1) << step.change;
    }
    // The parent was set by hand, so neither head owns the phrase. Both heads are declared later
    // and thus destroyed earlier than the phrase, so the pointer is cleared while they still
    // exist.
    node->parent = nullptr;
}

// A dependent the search found unchanged takes its choice again without choosing: its head takes
// its first translation again, whatever a kept structure's sense moved it to, and the case particle
// keeps its translation. Whatever the choice read that changed makes it choose again.
TEST_F(TranslationChoice, AnUnchangedDependentKeepsItsChoiceUntilWhatItReadChanges)
{
    auto kara = Entry({{0, {}, {}, {Trans({"from", "_"}), Trans({"between", "_"}), Trans({"after", "_"})}}});
    // An entry whose pattern reads the words of the head's slots.
    auto passive = std::make_unique<JDEntry>();
    {
        // PatternSpec has no field for passiveElem, so this pattern is put together by hand. That
        // element is what makes the choice depend on words in the head's slots, something the
        // repeat check cannot see as unchanged.
        JDPattern pattern;
        pattern.passiveElem = std::make_unique<JDCaseElem>();
        pattern.passiveElem->keys.Assign("by", 1);
        pattern.SetTranslations({Trans({"from", "_"})});
        std::vector<JDPattern> patterns;
        patterns.push_back(std::move(pattern));
        passive->SetPatterns(std::move(patterns));
    }
    auto head = Phrase({kDur});
    head->state = 0x80000;
    struct Case {
        const char* change;
        std::function<void(PhraseNode& node)> apply;
        std::uint64_t search;
        bool kept;
    };
    // Each case changes one thing after a choice made in search 7, and the third value is the
    // number the repeat is asked with. Only the first case leaves everything as it was and keeps
    // the number, so it alone is kept.
    const Case cases[] = {
        {"nothing", [](PhraseNode&) {}, 7, true},
        {"another search", [](PhraseNode&) {}, 8, false},
        {"the phrase's reading", [](PhraseNode& node) { node.selected = 1; }, 7, false},
        {"the head no longer ends a period", [&](PhraseNode&) { head->state = 0; }, 7, false},
        {"the head became an adjective", [&](PhraseNode&) { head->data.category = 34; }, 7, false},
        {"another case entry", [&](PhraseNode& node) { node.SetCaseEntry(passive.get()); }, 7, false},
    };
    for (const Case& c : cases) {
        // The head is shared by all cases and two of them change it, so its state and category are
        // set back before each pass. Otherwise a later case would be refused because of an earlier
        // change.
        head->state = 0x80000;
        head->data.category = 0x10;
        auto node = Phrase({kTim}, 33);
        node->data.SetEntry(Entry({{0, {}, {}, {Trans({"run", "_"})}}, {0, {}, {}, {Trans({"work", "_"}), Trans({"act", "_"})}}}, 33)
                                .release());
        node->candidates.resize(2);
        node->candidates[0].pattern = &node->data.entry->patterns[1];
        node->candidates[1].pattern = &node->data.entry->patterns[0];
        node->state = 0xA0000;
        node->caseCode = 0x107;
        node->SetCaseEntry(kara.get());
        node->parent = head.get();
        // This full choice has to come first: it records what was read under search 7, and
        // RetakeCostedParticleTranslations compares against that record.
        ChooseNodeParticleTranslations(*node, 7);
        ASSERT_EQ(node->casePos, (JDTransPos{1, 3}));
        node->headPos = JDTransPos{2, 2};  // a kept structure's sense
        c.apply(*node);
        EXPECT_EQ(RetakeCostedParticleTranslations(*node, c.search), c.kept) << c.change;
        // Reading 0 points at pattern 2, so a kept choice resets the head from {2, 2} to {2, 1}. A
        // refusal leaves {2, 2} alone, and the case position is also untouched, so after false the
        // caller still has to choose anew.
        EXPECT_EQ(node->headPos, (c.kept ? JDTransPos{2, 1} : JDTransPos{2, 2})) << c.change;
        EXPECT_EQ(node->casePos, (JDTransPos{1, 3})) << c.change;
        node->parent = nullptr;
    }
    // A choice that read the words of the head's slots is made again, even with nothing changed.
    auto node = Phrase({kTim});
    node->caseCode = 0x107;
    node->SetCaseEntry(passive.get());
    node->parent = head.get();
    ChooseNodeParticleTranslations(*node, 7);
    EXPECT_FALSE(RetakeCostedParticleTranslations(*node, 7));
    node->parent = nullptr;
}

// The search chooses the inner particle's and the auxiliaries' translations only for the structures
// it keeps: the kept tree carries them, chosen on the structure it copies.
TEST_F(TranslationChoice, AKeptStructureCarriesItsInnerAndAuxiliaryTranslations)
{
    JEKakari analyzer{nullptr, 1};
    PhraseNode& phrase = *analyzer.NewPhrase();
    phrase.kind = PhraseNode::kChartPhrase;
    phrase.data.category = 0x10;
    phrase.candidates.resize(1);
    // A pattern of jspec 0x401 scores 1,000 more: the inner particle takes the second pattern.
    const auto inner = Entry({{0x401, {}, {}, {Trans({"at"})}}, {0, {}, {}, {Trans({"in"})}}});
    phrase.SetInner(0x301, inner.get());
    const auto auxiliary = Entry({{0, {}, {}, {Trans({"can"})}}, {0, {}, {}, {Trans({"may"})}}});
    // The two patterns of the auxiliary are equally plain, so the first should be kept, giving {1,
    // 1}. The inner particle gets unequal patterns instead, which shows that scoring took place.
    phrase.AddExtraParticle(0x7101, auxiliary.get());

    ASSERT_NE(analyzer.SearchPool(0, PhraseSpanList{}), nullptr);
    const AnalysisResult* result = analyzer.GetSelectedResult();
    ASSERT_NE(result, nullptr);
    // The checks read the tree of the selected result and not the phrase made above, because the
    // result holds a copy and the choices are promised for that copy.
    const PhraseNode* kept = result->tree->FirstChild();
    ASSERT_TRUE(IsRealPhrase(kept));
    JDTransPos expected;
    bool flag = false;
    // The expected position is found by running the chooser on the kept phrase itself, into a
    // local variable, and compared with what the search stored. The validity check before the
    // comparison keeps two unset positions from passing as equal.
    ChooseParticleTranslation(kept, kept->innerEntry.get(), expected, flag);
    EXPECT_TRUE(expected.IsValid());
    EXPECT_EQ(kept->innerPos, expected);
    ASSERT_EQ(kept->extraPositions.size(), 1u);
    EXPECT_EQ(kept->extraPositions[0], (JDTransPos{1, 1}));
}

TEST_F(TranslationChoice, TheWordsOfACaseParticleAroundItsNoun)
{
    auto node = Phrase();
    // The slot splits the words: those in front of it are joined with blanks into "in front of",
    // the one behind it becomes "side". The three codes on the slot give no words; they come out
    // as article rule 3 and number rule 2.
    auto entry = Entry({{0, {}, {}, {Trans({"in", "front", "of", "_", "side"}, {0x20, 0x21, 0x19})}}});
    node->caseCode = 0x105;
    node->SetCaseEntry(entry.get());
    // GetParticleWords reads the chosen position, so the choice has to be made before the words
    // are fetched.
    ChooseNodeParticleTranslations(*node);
    ParticleWords words;
    GetParticleWords(*node, nullptr, 0, words);
    EXPECT_EQ(words.before, "in front of");
    EXPECT_EQ(words.after, "side");
    EXPECT_EQ(words.articleRule, 3);
    EXPECT_EQ(words.numberRule, 2);
    EXPECT_EQ(words.caseCode, 0x105);
    ASSERT_NE(words.trans, nullptr);

    // The last of must_def and must_indef decides.
    auto ruled = Entry({{0, {}, {}, {Trans({"_"}, {0x22, 0x23}), Trans({"_"}, {0x23, 0x22})}}});
    ParticleWords a;
    FillParticleWords(*ruled, {1, 1}, a);
    ParticleWords b;
    FillParticleWords(*ruled, {1, 2}, b);
    EXPECT_EQ(a.articleRule, 5);
    EXPECT_EQ(b.articleRule, 6);
    ParticleWords untouched;
    untouched.before = "kept";
    // The entry has a single pattern, so {2, 1} names nothing. The record must come back as it
    // went in, not cleared, which is why it holds a marker text beforehand.
    FillParticleWords(*ruled, {2, 1}, untouched);
    EXPECT_EQ(untouched.before, "kept") << "a position past the translations leaves the record";
}

TEST_F(TranslationChoice, AnAgentReadsByAndAnEmptyTimeAttributeGivesNoPreposition)
{
    auto head = Entry({{0, {}, {}, {Trans({"yesterday"})}}});
    // The attribute number equals the case code 0x103 that the time phrase uses below. Its value
    // is empty but present, and presence is what counts: it answers "no preposition" instead of
    // letting "at" through.
    head->patterns[0].trans[0].elems[0].word->SetAttr(0x103, "");
    auto ni = Entry({{0, {}, {}, {Trans({"at", "_"})}}});

    auto agent = Phrase();
    agent->caseCode = 0x103;
    agent->SetCaseEntry(ni.get());
    agent->casePos = {1, 1};
    // The agent's own entry and position would give "at". This context turns the answer into "by",
    // and since that word does not come from the entry, no translation is reported with it.
    const ParticleContext passive{1, false, 0};
    ParticleWords words;
    GetParticleWords(*agent, &passive, 0, words);
    EXPECT_EQ(words.before, "by");
    EXPECT_EQ(words.trans, nullptr) << "no dictionary translation is read";

    auto time = Phrase();
    time->data.SetEntry(JDEntry::CloneChain(head.get()));
    time->headPos = {1, 1};
    time->caseCode = 0x103;
    time->SetCaseEntry(ni.get());
    time->casePos = {1, 1};
    // The record is reused and still holds "by" from the agent. Finding it empty proves that the
    // call writes an empty result, not that it skips the record.
    GetParticleWords(*time, nullptr, 0, words);
    EXPECT_EQ(words.before, "");
    EXPECT_EQ(words.trans, nullptr);
}

TEST_F(TranslationChoice, APeriodReadsToAndOrDuringFromItsBuiltInEntry)
{
    struct Case {
        std::uint32_t childState;
        std::vector<int> childCategories;
        std::vector<int> categories;
        const char* before;
    };
    // The words come from the first rule of the suite's dictionary, which offers "to", "and" and
    // "during". Without 0x80000 the phrase reads "to". With it on both phrase and child, a time
    // reads "and" and a duration reads "during".
    const Case cases[] = {
        {0, {kTim}, {kTim}, "to"},
        {0x80000, {kTim}, {kTim}, "and"},
        {0x80000, {kTim}, {kDur}, "during"},
    };
    for (const Case& c : cases) {
        auto node = Phrase(c.categories);
        // The phrase gets 0x80000 exactly when its child has a state, so the two vary together:
        // 0x40000 alone in the first case, 0xC0000 in the others.
        node->state = 0x40000 | (c.childState != 0 ? 0x80000 : 0);
        PhraseNode* child = Phrase(c.childCategories).release();
        child->state = c.childState;
        node->AppendChild(child);
        ParticleWords words;
        GetParticleWords(*node, nullptr, 0, words);
        EXPECT_EQ(words.before, c.before);
        EXPECT_EQ(words.caseCode, 0);
        // The child was released into the tree and has to be freed here, while the phrase itself
        // still belongs to its unique_ptr.
        DeletePhraseTree(node->FirstChild());
    }
}

TEST_F(TranslationChoice, SiblingsTranslateAlikeWhenTheirWordsBeforeTheNounAgree)
{
    auto in = Entry({{0, {}, {}, {Trans({"in", "_"})}}});
    auto at = Entry({{0, {}, {}, {Trans({"at", "_"})}}});
    auto bare = Entry({{0, {}, {}, {Trans({"_"})}}});
    const auto phrase = [](const JDEntry& e) {
        auto node = Phrase();
        node->caseCode = 0x105;
        node->SetCaseEntry(&e);
        node->casePos = {1, 1};
        return node;
    };
    // The comparison is on the words, not on the entries: two phrases with "in" agree, "in" and
    // "at" do not. Two lone slots have equal words too, both empty, and still count as not alike.
    EXPECT_TRUE(SiblingTranslationTest(*phrase(*in), *phrase(*in)));
    EXPECT_FALSE(SiblingTranslationTest(*phrase(*in), *phrase(*at)));
    EXPECT_FALSE(SiblingTranslationTest(*phrase(*bare), *phrase(*bare))) << "empty words are no list";
}

// ---- auxiliaries -----------------------------------------------------------------------------------

std::unique_ptr<JDEntry> Teiru()
{
    // The jspec values tell the four patterns apart, and their order gives the pattern numbers 1
    // to 4 in the table of the next test.
    return Entry({{0x7014}, {0x7015}, {0x7016}, {0x7017}}, 0xE012);
}

// A verb phrase with ている after its head; aspect is a child's restriction code, pp the head's.
std::unique_ptr<PhraseNode> TeiruPhrase(int aspect, bool pp, std::unique_ptr<JDPattern>& childPattern)
{
    auto node = Phrase({}, 33);
    auto head = Entry({{0, {}, {}, {Trans({"run"})}}}, 33);
    // The code goes on the head's translation, not on its pattern, so it is only found through
    // headPos, which is set to that translation just below.
    if (pp)
        head->patterns[0].trans[0].rinfo = {6};
    node->data.SetEntry(head.release());
    node->headPos = {1, 1};
    auto teiru = Teiru();
    // The local entry is destroyed when this function returns, so the phrase depends on
    // AddExtraParticle keeping a copy of its own.
    node->AddExtraParticle(0xE012, teiru.get());
    if (aspect != 0) {
        // The child's candidate only points at this pattern. It is handed back through the
        // parameter so that the caller keeps it alive for as long as the child is in use; with
        // aspect 0 there is no child and it stays null.
        childPattern = std::make_unique<JDPattern>();
        childPattern->rinfo = {aspect};
        PhraseNode* child = Phrase().release();
        child->candidates[0].pattern = childPattern.get();
        node->AppendChild(child);
    }
    return node;
}

TEST_F(TranslationChoice, TeiruFollowsTheSettingAndTheAspect)
{
    struct Case {
        int shiteiru;
        int aspect;
        bool pp;
        int pattern;
    };
    // Without an aspect the setting alone decides, 1, 2 and 3 picking patterns 1, 2 and 3. A
    // child's aspect outweighs it: under setting 1, aspects 4, 5 and 1 give patterns 3, 4 and 2.
    // When patterns tie, the lower number wins, as with aspect 5 and pp, where 3 comes before 4.
    const Case cases[] = {
        {1, 0, false, 1}, {2, 0, false, 2}, {3, 0, false, 3},
        {1, 4, false, 3},  // PER
        {1, 5, false, 4},  // PER_ING
        {1, 5, true, 3},   // PER_ING with pp: the perfect ties the perfect progressive and comes first
        {2, 0, true, 2},   // pp shuts out the progressive, the setting takes it back
        {1, 1, false, 2},  // ING
    };
    for (const Case& c : cases) {
        SetShiteiruMode(c.shiteiru);
        std::unique_ptr<JDPattern> childPattern;
        auto node = TeiruPhrase(c.aspect, c.pp, childPattern);
        JDTransPos pos;
        ChooseExtraParticleTranslation(*node, 0, pos);
        EXPECT_EQ(pos, (JDTransPos{c.pattern, 1})) << c.shiteiru << " " << c.aspect << " " << c.pp;
        DeletePhraseTree(node->FirstChild());
    }
}

TEST_F(TranslationChoice, AuxiliaryPatternsAgreeWithQuestionsAndNegation)
{
    auto node = Phrase({}, 33);
    auto qs = Entry({{}, {0, {17}}}, 0x6001);
    node->AddExtraParticle(0x6001, qs.get());
    // One position variable serves all the calls, and the expected values alternate between the
    // first and the second pattern. A call that wrote nothing would leave the previous answer and
    // fail its check.
    JDTransPos pos;
    ChooseExtraParticleTranslation(*node, 0, pos);
    EXPECT_EQ(pos, (JDTransPos{1, 1}));
    node->subtype = 2;
    ChooseExtraParticleTranslation(*node, 0, pos);
    EXPECT_EQ(pos, (JDTransPos{2, 1})) << "a question takes the R_QS pattern";

    // Code 10 sits on the pattern's case element here, not in the pattern's own list as code 17
    // does above. The two places are separate, and the question code would not be found on the
    // element.
    auto nneg = Entry({{}, {0, {}, {}, {}, {10}}}, 0x6002);
    auto plain = Phrase({}, 33);
    plain->AddExtraParticle(0x6002, nneg.get());
    ChooseExtraParticleTranslation(*plain, 0, pos);
    EXPECT_EQ(pos, (JDTransPos{1, 1}));
    auto negated = Phrase({}, 33);
    auto nai = Entry({{}}, 0x5001);
    negated->AddExtraParticle(0x5001, nai.get());
    // The order of the two calls matters: the auxiliary 0x5001 must stand before 0x6002, and the
    // choice is then asked for index 1. Alone at index 0, the same entry gives its first pattern.
    negated->AddExtraParticle(0x6002, nneg.get());
    ChooseExtraParticleTranslation(*negated, 1, pos);
    EXPECT_EQ(pos, (JDTransPos{2, 1})) << "R_NNEG after a negation";

    // The pattern carries code 17 although the phrase is no question, so it would have a reason to
    // lose. Having no rival, it is taken anyway.
    auto single = Entry({{0x7015, {17}}}, 0x6003);
    auto one = Phrase({}, 33);
    one->AddExtraParticle(0x6003, single.get());
    ChooseExtraParticleTranslation(*one, 0, pos);
    EXPECT_EQ(pos, (JDTransPos{1, 1})) << "a single pattern is never scored";
}

TEST_F(TranslationChoice, AnActiveWordTakesThePassiveTranslationWithoutWords)
{
    auto node = Phrase({}, 33);
    auto head = Entry({{0, {}, {}, {Trans({"consider"})}}}, 33);
    // The mark is an attribute of the head's word and is reached through the head's chosen
    // translation, so headPos must be set before the auxiliary is chosen.
    head->patterns[0].trans[0].elems[0].word->SetAttr(0x1000, "*ACTIVE");
    node->data.SetEntry(head.release());
    node->headPos = {1, 1};
    // The first translation adds "be", the second is only the slot. By order the first would win;
    // the active word makes the chooser pass over it to the one without words.
    auto reru = Entry({{0, {}, {}, {Trans({"be", "_"}), Trans({"_"})}}}, 0x1001);
    node->AddExtraParticle(0x1001, reru.get());
    JDTransPos pos;
    ChooseExtraParticleTranslation(*node, 0, pos);
    EXPECT_EQ(pos, (JDTransPos{1, 2}));
}

TEST_F(TranslationChoice, AnAuxiliaryWithoutEntryGetsItsBuiltInOrIgnore)
{
    auto node = Phrase({}, 33);
    // No entry is given for this code, so the choice itself has to supply one. It stores the entry
    // for 0xE051 in the phrase and leaves the code as it was, so code and entry no longer
    // correspond afterwards.
    node->AddExtraParticle(0x7ABC, nullptr);
    JDTransPos pos;
    ChooseExtraParticleTranslation(*node, 0, pos);
    ASSERT_NE(node->extraEntries[0], nullptr);
    EXPECT_EQ(node->extraEntries[0]->headword, GetBuiltinEntry(0xE051)->headword);
    EXPECT_EQ(node->extraCodes[0], 0x7ABC) << "the code stays";
    EXPECT_EQ(pos, (JDTransPos{1, 1}));
}

// ---- generation's choices --------------------------------------------------------------------------

TEST_F(TranslationChoice, GenerationPicksPatternsAndFillsItsWorkRecord)
{
    auto one = Entry({{0, {32}}});
    EXPECT_EQ(PickBestPattern(*one, false, 0, 0, nullptr), &one->patterns[0]) << "one pattern whatever its score";
    JDEntry none;
    EXPECT_EQ(PickBestPattern(none, false, 0, 0, nullptr), nullptr);

    // Code 0 means no code: the translation still has its one element, but that element's list is
    // empty. Any reader may rely on there being an element in both forms.
    auto empty = MakeTransWithCode(0);
    ASSERT_EQ(empty->elems.size(), 1u);
    EXPECT_TRUE(empty->elems[0].ginfo.empty());
    EXPECT_EQ(empty->elems[0].word, nullptr);
    EXPECT_EQ(MakeTransWithCode(7)->elems[0].ginfo, (std::vector<std::int32_t>{7}));

    // The slot comes first, so "then so" follows it and ends up in wordText, with "so" as the last
    // word element. The slot's codes 1 and 3 are collected as well, 1 as the first connector.
    JDTrans clause = Trans({"_", "then", "so"}, {1, 3});
    GenPhraseWork work;
    work.FillFromTrans(&clause, true, 4, 5);
    EXPECT_EQ(work.text.substr(0, 1), ",") << "a comma first, without a blank";
    EXPECT_EQ(work.wordText, "then so");
    ASSERT_NE(work.lastWordElem, nullptr);
    EXPECT_EQ(work.lastWordElem->word->text, "so");
    EXPECT_TRUE(work.HasCode(3));
    EXPECT_EQ(work.connectors.front(), 1);
    EXPECT_EQ(work.formA, 4);
    EXPECT_EQ(work.formB, 5);

    // The same record is filled again, and wordText must lose "then so" from the first filling.
    // Each filling from a real translation starts clean.
    JDTrans before = Trans({"if", "_"}, {});
    work.FillFromTrans(&before, false, 0, 0);
    EXPECT_EQ(work.text, "if");
    EXPECT_TRUE(work.wordText.empty());
    // The forms were set to 0 by the filling before. If null went through the normal path they
    // would now be 9, so a null translation has to return before anything is written.
    work.FillFromTrans(nullptr, false, 9, 9);
    EXPECT_EQ(work.formA, 0) << "null changes nothing";
}

TEST_F(TranslationChoice, ViewsAnswerNothingOutOfRange)
{
    auto node = Phrase({kTim});
    // There is one candidate, so selection 1 is just past the end. The getter answers null instead
    // of reading beyond the list.
    node->selected = 1;
    EXPECT_EQ(node->GetCurrentCandidate(), nullptr);
    node->selected = 0;
    EXPECT_EQ(node->GetCandidateCategory(), kTim - 1);
    PhraseNode root;
    root.kind = PhraseNode::kRoot;
    EXPECT_FALSE(IsRealPhrase(&root));
    node->data.AppendBareItem(0x109);
    EXPECT_EQ(node->GetAttrItemCode(0), 0x109);
    EXPECT_EQ(node->GetAttrItemCode(1), 0);
    // Feature 64 is outside the range: testing it gives false and setting it changes nothing.
    // State bits are stricter, and asking for bit 64 throws std::out_of_range.
    EXPECT_FALSE(node->TestFeature(64));
    const auto before = node->features;
    node->SetFeature(64);
    EXPECT_EQ(node->features, before);
    // State bits from 32 up live in stateHigh, so bit 40 is bit 40 - 32 = 8 there, which is the
    // value 1 << 8 checked below.
    node->SetStateBit(40);
    EXPECT_TRUE(node->TestStateBit(40));
    EXPECT_EQ(node->stateHigh, 1u << 8);
    node->ClearStateBit(40);
    EXPECT_EQ(node->stateHigh, 0u);
    EXPECT_THROW(node->TestStateBit(64), std::out_of_range);
    EXPECT_EQ(node->GetExtraPosition(0), JDTransPos{});
    EXPECT_EQ(AuxItemIndex(AuxItemCode(3)), 3);
    EXPECT_TRUE(IsAuxItemCode(0xD000));
    EXPECT_FALSE(IsLearningStoreWritable(nullptr));

    // A bare noun alone under the root; its sibling ends that.
    PhraseNode top;
    top.kind = PhraseNode::kRoot;
    PhraseNode* alone = Phrase().release();
    top.AppendChild(alone);
    EXPECT_TRUE(alone->IsBareNounAlone());
    PhraseNode* sibling = Phrase().release();
    top.AppendChild(sibling);
    EXPECT_FALSE(alone->IsBareNounAlone());
    DeletePhraseTree(top.FirstChild());
}

// ---- learned translations --------------------------------------------------------------------------

class LearningStore {
public:
    // A constructor cannot return a failure, so opening the store is only an expectation here: a
    // failure is recorded and the test goes on.
    LearningStore() { EXPECT_TRUE(m_set.OpenSourceStore((m_folder.Path() / "learned").string(), "07", true)); }
    JDDictSet& Set() { return m_set; }
    JLDFile* Store() { return m_set.SourceStore(); }

private:
    // The folder is declared before the set, so it is created first and removed last. The set thus
    // lets go of its store while the folder is still there.
    TestFolder m_folder{"learning"};
    JDDictSet m_set;
};

// A verb phrase "taberu" with one object slot; its pattern has the translations "eat" and a second
// one with an empty word, a slot past the reading's members and a restriction code.
std::unique_ptr<PhraseNode> LearnedPhrase(int originKind, JDTransPos pos)
{
    auto node = Phrase({}, 33);
    JDTrans second = Trans({"consume", "", "_"});
    second.rinfo = {17};
    // The reading below has one member, so slot 2 points past it. Learning drops this element, and
    // the four elements of this translation come back as three.
    JDTransElem pastMembers;
    pastMembers.caseNo = 2;
    second.elems.push_back(std::move(pastMembers));
    auto entry = Entry({{0, {}, {}, {Trans({"eat", "_"}), std::move(second)}}}, 33);
    entry->headword = "taberu";
    entry->patterns[0].origin = {originKind, 0, 1};
    node->data.SetEntry(entry.release());
    // The pattern is taken from the phrase's own data, since the local pointer is null once the
    // entry has been released. It must be set after SetEntry.
    node->candidates[0].pattern = &node->data.entry->patterns[0];
    PhraseMember object;
    object.slotType = 16;
    object.caseCount = 1;
    object.caseCodes[0] = 0x102;
    node->candidates[0].members.push_back(object);
    // The position says which translation the user is taken to have chosen: {1, 2} is the one to
    // learn, {1, 1} the plain dictionary choice a fresh analysis starts with.
    node->headPos = pos;
    return node;
}

TEST_F(TranslationChoice, ALearnedTranslationIsAppliedByTheNextAnalysisAndGoneAfterForgetting)
{
    LearningStore learning;
    auto chosen = LearnedPhrase(1, {1, 2});
    ASSERT_EQ(LearnTranslation(learning.Store(), &learning.Set(), *chosen), 1);

    // This is a second phrase built the same way, so it leads to the same stored record but shares
    // no data with the first. What it receives can only have come through the store.
    auto later = LearnedPhrase(1, {1, 1});
    ASSERT_EQ(ApplyLearnedTranslation(*learning.Store(), learning.Set(), *later, learning.Set().SourceStoreOrigin()), 1);
    EXPECT_EQ(later->headPos, (JDTransPos{1, 3})) << "the spare slot after the pattern's own two";
    const JDTrans* applied = later->GetSelectedTranslation();
    ASSERT_NE(applied, nullptr);
    ASSERT_EQ(applied->elems.size(), 3u) << "the slot past the member count is not written";
    EXPECT_EQ(applied->elems[0].word->text, "consume");
    ASSERT_NE(applied->elems[1].word, nullptr);
    EXPECT_EQ(applied->elems[1].word->text, "") << "an empty word stays empty";
    EXPECT_TRUE(applied->elems[1].word->inflections.IsEmpty()) << "an absent list stays absent";
    EXPECT_EQ(applied->rinfo, (std::vector<std::int32_t>{17})) << "a code outside the store's table goes by name";
    EXPECT_EQ(later->data.entry->patterns[0].origin2, learning.Set().SourceStoreOrigin());
    EXPECT_EQ(later->learnedDiffers, 1);

    // Forgetting succeeds with 0 and also puts this phrase back. The second attempt finds no
    // record and returns -4016, and a null store gives -4012, so callers can tell the two apart.
    EXPECT_EQ(ForgetTranslation(learning.Store(), *later), 0);
    EXPECT_EQ(later->headPos, (JDTransPos{1, 1})) << "back to the pattern's first translation";
    EXPECT_EQ(ForgetTranslation(learning.Store(), *later), -4016);
    auto after = LearnedPhrase(1, {1, 1});
    EXPECT_EQ(ApplyLearnedTranslation(*learning.Store(), learning.Set(), *after, learning.Set().SourceStoreOrigin()), 0);
    EXPECT_EQ(ForgetTranslation(nullptr, *after), -4012);
}

TEST_F(TranslationChoice, MemoryAndUnknownOriginsAreNeverLearnedNorReplaced)
{
    LearningStore learning;
    EXPECT_EQ(LearnTranslation(learning.Store(), &learning.Set(), *LearnedPhrase(0, {1, 2})), 0);
    EXPECT_EQ(LearnTranslation(learning.Store(), &learning.Set(), *LearnedPhrase(5, {1, 2})), 0);
    // The record of origin kind 1 is stored first, so there is a learned translation for this verb
    // when the memory phrase asks. The refusal below then comes from the phrase's origin, not from
    // an empty store.
    ASSERT_EQ(LearnTranslation(learning.Store(), &learning.Set(), *LearnedPhrase(1, {1, 2})), 1);
    auto memory = LearnedPhrase(5, {1, 1});
    EXPECT_EQ(ApplyLearnedTranslation(*learning.Store(), learning.Set(), *memory, learning.Set().SourceStoreOrigin()), 0);
    EXPECT_EQ(memory->headPos, (JDTransPos{1, 1}));
}

TEST_F(TranslationChoice, BrokenRecordsAreIgnoredAndAMarkerIsOnlyCompared)
{
    LearningStore learning;
    auto node = LearnedPhrase(1, {1, 2});
    // The code table must exist before the key and the records are made, because both are written
    // with it.
    ASSERT_TRUE(learning.Store()->CreateCodeTable());
    const LearnedKeys keys =
        MakeLearnedKey(*node->data.entry, node->GetCurrentCandidate(), nullptr, learning.Store()->CodeTable());
    const std::string good =
        SerializeLearnedTranslation("!@#$", node->GetCurrentCandidate(), *node->GetSelectedTranslation(),
                                    learning.Store()->CodeTable());
    // This record is well formed except for its marker, which looks like a path. The marker is
    // only matched against the open dictionaries, so it finds none and the record is ignored.
    const std::string elsewhere =
        SerializeLearnedTranslation("../x", node->GetCurrentCandidate(), *node->GetSelectedTranslation(),
                                    learning.Store()->CodeTable());
    // Fields end with \x08. The pieces are separate literals because a hex escape takes in every
    // hex digit after it: "\x08" directly followed by 9 would be read as one longer number. Counts
    // such as 99999999 must be checked against the fields that are really there before they are
    // used.
    const std::string broken[] = {
        good.substr(0, good.size() / 2),                      // truncated
        std::string("\x01\x08!@#$\x08") + "99999999\x08\t\x08" + "1\x08",  // a count beyond the fields
        std::string("\x01\x08!@#$\x08") + "0\x08" + "1\x08" + "0\x08",     // no tab field
        std::string("\x01\x08!@#$\x08") + "0\x08\t\x08" + "400000000\x08",  // a huge element count
        "x" + good,                                           // not the name form
        elsewhere,                                            // names no open dictionary
    };
    for (const std::string& value : broken) {
        // Every value is written under the same key and replaces the one before, so each pass
        // reads exactly one damaged record.
        ASSERT_TRUE(learning.Store()->WriteEntry(keys.name, value));
        auto fresh = LearnedPhrase(1, {1, 1});
        EXPECT_EQ(ApplyLearnedTranslation(*learning.Store(), learning.Set(), *fresh, learning.Set().SourceStoreOrigin()), 0)
            << &value - broken;
        EXPECT_EQ(fresh->headPos, (JDTransPos{1, 1})) << "the dictionary translation stays";
    }
    // The undamaged record goes through the same key at the end and is applied. This shows that
    // the key was right all along and that the failures above came from the contents.
    ASSERT_TRUE(learning.Store()->WriteEntry(keys.name, good));
    auto fresh = LearnedPhrase(1, {1, 1});
    EXPECT_EQ(ApplyLearnedTranslation(*learning.Store(), learning.Set(), *fresh, learning.Set().SourceStoreOrigin()), 1);
}

TEST_F(TranslationChoice, NumberFormRecordsAndKeys)
{
    // After the marker comes the index 5, then a count of 1 with the code 3, which is read as
    // rinfo {3}. The record has one element, so index 5 is too large and current falls back to 0.
    // Neighbouring literals are joined only after their escapes are read, so "\x08" "5" stays two
    // characters.
    const std::string verb = "!@#$\x08" "5\x08" "1\x08" "3\x08"
                             "0\x08" "1\x08" "eat\x08" "71\x08" "x\x08" "\x01\x08" "y\x08"
                             "0\x08" "0\x08" "0\x08" "0\x08" "0\x08";
    JDTrans trans;
    std::string marker;
    ASSERT_TRUE(ReadNumberFormTranslation(verb, trans, marker));
    EXPECT_EQ(marker, "!@#$");
    EXPECT_EQ(trans.rinfo, (std::vector<std::int32_t>{3}));
    ASSERT_EQ(trans.elems.size(), 1u);
    EXPECT_EQ(trans.elems[0].word->text, "eat");
    EXPECT_EQ(trans.current, 0) << "an index past the elements falls back to the last word";

    std::string many = "!@#$\x08" "0\x08" "0\x08";
    // Twenty elements of three fields each are offered, and reading stops at 16. The extra ones
    // are dropped and the call still succeeds.
    for (int i = 0; i < 20; ++i)
        many += "1\x08" "0\x08" "0\x08";
    ASSERT_TRUE(ReadNumberFormTranslation(many, trans, marker));
    EXPECT_EQ(trans.elems.size(), 16u);

    // The text begins with a complete, readable record, so the refusal is due to its length alone.
    EXPECT_FALSE(ReadNumberFormTranslation(verb + std::string(10000, 'z'), trans, marker)) << "over 10,000 bytes";
    EXPECT_FALSE(ReadNumberFormTranslation("!@#$\x08" "0\x08" "0\x08", trans, marker)) << "no element";
    // The count claims 70000000 codes while a single field follows. It has to be refused from the
    // fields at hand, before any list of that size is made.
    EXPECT_FALSE(ReadNumberFormTranslation("!@#$\x08" "0\x08" "70000000\x08" "1\x08", trans, marker));

    auto noun = Entry({{}}, 16);
    noun->headword = "hon";
    PhraseCandidate reading;
    // The noun's reading also has a member, yet its key is only "hon(16,0)". The verb's key adds
    // the slots, "/16,-1/", so the same verb with other slots is learned separately. The numbers
    // 16 and 33 in the brackets are the class codes given to Entry.
    reading.members.resize(1);
    const LearnedKeys nounKeys = MakeLearnedKey(*noun, &reading, nullptr, nullptr);
    EXPECT_EQ(nounKeys.name.find('/'), std::string::npos) << nounKeys.name;
    EXPECT_EQ(nounKeys.number, "hon(16,0)");
    auto verbEntry = Entry({{}}, 33);
    verbEntry->headword = "taberu";
    reading.members[0].slotType = 16;
    EXPECT_EQ(MakeLearnedKey(*verbEntry, &reading, nullptr, nullptr).number, "taberu(33,0)/16,-1/");
}

// ---- result finishing ------------------------------------------------------------------------------

class Finishing : public TranslationChoice {
protected:
    Finishing() { m_root.kind = PhraseNode::kRoot; }
    // The root is a member and not on the heap, so only what hangs below it is freed. The body of
    // a destructor runs before the members go, so the analyzer is still alive at that point.
    ~Finishing() override { DeletePhraseTree(m_root.FirstChild()); }

    PhraseNode* Add(PhraseNode& parent, std::vector<int> categories = {}, std::int32_t category = 0x10)
    {
        // The returned pointer belongs to the tree. A test that unlinks a phrase takes over
        // ownership and has to delete it itself.
        PhraseNode* node = Phrase(std::move(categories), category).release();
        parent.AppendChild(node);
        return node;
    }

    PhraseNode m_root;
    JEKakari m_analyzer{nullptr, 1};
};

TEST_F(Finishing, APlaceholderCopulaGoesAndSeveralClausesAreMarked)
{
    PhraseNode* copula = Add(m_root, {}, 0x21);
    // Kind 3 together with flag 0x800 marks the copula as a placeholder. Finishing lifts its noun
    // to the root and clears the noun's case and marks, which only had meaning below the copula.
    // The copula pointer is not used again after that.
    copula->kind = 3;
    copula->data.flags = 0x800;
    PhraseNode* noun = Add(*copula);
    noun->shortMarks = 16;
    noun->caseCode = 0x101;
    m_analyzer.FinishResult(&m_root);
    EXPECT_EQ(m_root.FirstChild(), noun);
    EXPECT_EQ(noun->parent, &m_root);
    EXPECT_EQ(noun->caseCode, 0);
    EXPECT_EQ(noun->shortMarks, 0);
    EXPECT_FALSE(m_root.TestFeature(6)) << "one clause";

    PhraseNode* period = Add(m_root, {}, 0xE0);
    period->data.kind = 1;
    m_analyzer.FinishResult(&m_root);
    EXPECT_FALSE(m_root.TestFeature(6)) << "punctuation is no clause";
    // The noun left from the first part is one clause, and this verb makes the second. The mark,
    // feature 6, appears only now, so FinishResult counts again on each run over the same tree.
    Add(m_root, {}, 0x21);
    m_analyzer.FinishResult(&m_root);
    EXPECT_TRUE(m_root.TestFeature(6));
}

TEST_F(Finishing, ANoPhraseIsSplitIntoItsOwnNoun)
{
    PhraseNode* x = Add(m_root);
    auto book = Entry({{0, {}, {}, {Trans({"book"})}}}, 16);
    x->data.SetEntry(book.release());
    x->headPos = {1, 1};
    // The phrase covers 0 to 6, with の starting at 2 and が at 4. The split falls at 4, where the
    // second particle begins: the new noun gets 0 to 4 with の, and the original phrase keeps 4 to
    // 6 with が.
    x->data.start = 0;
    x->data.end = 6;
    x->data.AppendItem(0x901, nullptr, 2);
    x->data.AppendItem(0x101, nullptr, 4);
    auto no = Entry({{0, {}, {}, {Trans({"of", "_"})}}});
    auto ga = Entry({{}});
    // The order makes the case: の is set first, and SetCase then puts が in its place and moves
    // 0x901 to prevCaseCode. The assertion guards this, since the split depends on that earlier
    // code.
    x->caseCode = 0x901;
    x->SetCaseEntry(no.get());
    x->SetCase(0x101, ga.get(), false);
    ASSERT_EQ(x->prevCaseCode, 0x901);
    m_analyzer.FinishResult(&m_root);

    PhraseNode* n = x->FirstChild();
    ASSERT_TRUE(IsRealPhrase(n));
    EXPECT_EQ(n->caseCode, 0x901);
    EXPECT_EQ(n->secondCaseCode, 0x901);
    EXPECT_EQ(n->casePos, (JDTransPos{1, 1}));
    ASSERT_EQ(n->data.items.size(), 1u);
    EXPECT_EQ(n->data.items[0].code, 0x901);
    ASSERT_EQ(x->data.items.size(), 1u);
    EXPECT_EQ(x->data.items[0].code, 0x101);
    EXPECT_EQ(n->data.end, 4u);
    EXPECT_EQ(x->data.start, 4u);
    // The noun's word has moved to the new child, so the original phrase is left with a head whose
    // word is present but empty. Readers can still follow the word pointer.
    const JDTrans* head = x->GetSelectedTranslation();
    ASSERT_EQ(head->elems.size(), 1u);
    EXPECT_EQ(head->elems[0].word->text, "");
    EXPECT_EQ(head->elems[0].word->epos, 0x41);
    EXPECT_EQ(book.get(), nullptr);
}

TEST_F(Finishing, AFreeTopicAndARequestAreRestored)
{
    PhraseNode* verb = Add(m_root, {}, 0x21);
    verb->kind = 4;
    verb->candidates[0].members.resize(2);
    PhraseNode* object = Add(*verb);
    object->subtype = 5;
    auto run = Entry({{0, {}, {}, {Trans({"run"})}}}, 33);
    object->data.SetEntry(run.release());
    object->headPos = {1, 1};
    // The object is bound to the second member, index 1, and memberNumber counts from 1, so it
    // becomes 2 even in a mode that does nothing about the request.
    verb->candidates[0].members[1].Bind(object, 0);
    m_analyzer.FinishResult(&m_root);
    EXPECT_FALSE(verb->TestFeature(37)) << "only in the subject modes 2 and 7";
    EXPECT_EQ(object->memberNumber, 2);

    PhraseNode* topic = Add(*verb);
    topic->state = 0x1000000;
    SetSubjectMode(7);
    m_analyzer.FinishResult(&m_root);
    EXPECT_EQ(topic->caseCode, 0x110);
    EXPECT_EQ(topic->particleCode, 0x110);
    EXPECT_EQ(object->caseCode, 0) << "a member keeps its case";
    EXPECT_FALSE(verb->TestFeature(37)) << "the request needs its member as the only child";
    // With the topic gone the object is the verb's only child again, which the request needs.
    // Unlinking comes before deleting so that the tree keeps no pointer to it.
    topic->Unlink();
    delete topic;
    SetSubjectMode(2);
    m_analyzer.FinishResult(&m_root);
    EXPECT_TRUE(verb->TestFeature(37));
    EXPECT_EQ(object->subtype, 0);
}

// A が or は noun the selected frame left unbound fills the frame's free が slot; a topic the search
// hung on a noun dependent moves up to the predicate; an aspect auxiliary's subject goes to the て
// verb it governs. Positions: the subject 0-4, a noun 4-8, the verb 8-12, an auxiliary 12-16.
TEST_F(Finishing, ATopicTheFrameLeftUnboundIsTheSubject)
{
    enum class Shape { kChild, kOnANoun, kUnderIru, kUnderMiru };
    struct Case {
        const char* name;
        Shape shape;
        std::int32_t caseCode;
        std::int32_t item;       // a particle item of the subject, 0 for none
        bool slotTaken;          // the が slot binds the noun already
        bool bound;              // the subject ends in the verb's が slot
    };
    const Case cases[] = {
        {"が", Shape::kChild, 0x101, 0x101, false, true},
        {"は", Shape::kChild, 0x100, 0x201, false, true},
        {"では says where, not who", Shape::kChild, 0x104, 0x201, false, false},
        {"a bare noun", Shape::kChild, 0, 0, false, false},
        {"the slot is taken", Shape::kChild, 0x100, 0x201, true, false},
        {"は on a noun dependent", Shape::kOnANoun, 0x100, 0x201, false, true},
        {"は of いる after a て form", Shape::kUnderIru, 0x100, 0x201, false, true},
        {"は of みる keeps its own verb", Shape::kUnderMiru, 0x100, 0x201, false, false},
    };
    // The returned pointer goes into the member list and would become invalid if that list grew.
    // Each predicate gets exactly one such member, so the pointers stay usable to the end of the
    // case.
    const auto subjectFrame = [](PhraseNode& predicate) {
        PhraseMember& member = predicate.candidates[0].members.emplace_back();
        member.caseCount = 1;
        member.caseCodes[0] = 0x101;
        return &member;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhraseNode* top = Add(m_root, {}, 0x21);
        PhraseNode* verb = top;
        std::unique_ptr<JDEntry> auxiliaryEntry;
        if (c.shape == Shape::kUnderIru || c.shape == Shape::kUnderMiru) {
            auxiliaryEntry = std::make_unique<JDEntry>();
            // The two auxiliaries differ only in this headword, い or み, and that is enough to turn
            // the expected result around.
            auxiliaryEntry->headword = c.shape == Shape::kUnderIru ? "\x82\xA2" : "\x82\xDD";  // い, み
            top->data.SetEntry(auxiliaryEntry.release());
            top->data.start = 12;
            top->data.end = 16;
        }
        PhraseMember* topSlot = subjectFrame(*top);
        PhraseNode* holder = c.shape == Shape::kOnANoun ? Add(*top) : nullptr;
        PhraseNode* subject = Add(holder != nullptr ? *holder : *top);
        subject->caseCode = c.caseCode;
        if (c.item != 0)
            subject->data.AppendItem(c.item, nullptr, 2);
        subject->data.start = 0;
        subject->data.end = 4;
        if (holder != nullptr) {
            holder->caseCode = 0x104;
            holder->data.start = 4;
            holder->data.end = 8;
        }
        if (c.shape == Shape::kUnderIru || c.shape == Shape::kUnderMiru) {
            verb = Add(*top, {}, 0x21);
            // The item 0x507 is the て that links the verb to the auxiliary. Without it the shape
            // would not be a て form governed by the predicate above.
            verb->data.AppendItem(0x507, nullptr, 10);
            // The subject starts out bound to the auxiliary's slot. For いる that slot must be
            // emptied when the verb takes the subject over; for みる the binding has to survive.
            topSlot->Bind(subject, 0);
        }
        verb->data.start = 8;
        verb->data.end = 12;
        // When the verb is the top predicate, its slot already exists. Adding another would give
        // it two free が slots and could invalidate topSlot.
        PhraseMember* slot = verb == top ? topSlot : subjectFrame(*verb);
        PhraseNode* other = nullptr;
        if (c.slotTaken) {
            other = Add(*verb);
            other->caseCode = 0x101;
            slot->Bind(other, 0);
        }
        m_analyzer.FinishResult(&m_root);
        if (c.bound) {
            EXPECT_EQ(GetMemberPhrase(*slot), subject);
            EXPECT_EQ(subject->parent, verb);
            EXPECT_EQ(subject->memberNumber, 1);
            EXPECT_EQ(verb->FirstChild(), subject) << "the subject comes first among its new siblings";
            if (verb != top) {
                EXPECT_EQ(GetMemberPhrase(*topSlot), nullptr) << "the auxiliary gives its subject up";
            }
        } else {
            EXPECT_EQ(GetMemberPhrase(*slot), other);
            EXPECT_EQ(subject->parent, top);
            // In the plain shapes an unbound subject has member number 0. Under みる it keeps 1,
            // from the slot of the auxiliary it was bound to before.
            EXPECT_EQ(subject->memberNumber, verb == top ? 0 : 1) << "bound where it was, if at all";
        }
        // The whole case is taken off the root and freed, so the next one starts from an empty
        // root and is not affected by earlier clauses.
        top->Unlink();
        DeletePhraseTree(top);
    }
}

// A morph position at start of the given readings, each (category, end, item code or 0).
BData* Position(std::uint32_t start, const std::vector<std::tuple<int, std::uint32_t, int, int>>& readings)
{
    // The readings are chained through nextAlternative in the order given, which the tests rely on
    // when the first match wins. The fourth number is the item's offset and is used only when the
    // code is not 0. The caller frees the chain with FreeNodeTree.
    BData* first = nullptr;
    BData* last = nullptr;
    for (const auto& [category, end, code, offset] : readings) {
        BData* node = NewBData();
        node->start = start;
        node->end = end;
        node->category = category;
        if (code != 0)
            node->AppendItem(code, nullptr, offset);
        if (first == nullptr)
            first = node;
        else
            last->nextAlternative = node;
        last = node;
    }
    return first;
}

int AlternativeCount(const BData* position)
{
    int n = 0;
    for (; position != nullptr; position = position->nextAlternative)
        ++n;
    return n;
}

TEST_F(Finishing, TheMorphCopyKeepsTheReadingThePhraseWasBuiltFrom)
{
    struct Case {
        int phraseCategory;
        std::uint32_t phraseEnd;
        int kept;
        int keptCategory;
        std::uint32_t keptEnd;
    };
    // The position offers noun readings ending at 4 and at 3, then a verb reading ending at 3. A
    // phrase ending at 3 keeps the second reading, not the first of its category. One ending at 5
    // fits none exactly and takes the first noun reading, ending at 4.
    const Case cases[] = {
        {0x10, 3, 1, 0x10, 3},   // the exact match, though another has the category
        {0x10, 5, 1, 0x10, 4},   // no exact match: the first of the category
        {0x30, 3, 3, 0x10, 4},   // no reading of the category: all stay
    };
    for (const Case& c : cases) {
        BData* head = Position(0, {{0x10, 4, 0, 0}, {0x10, 3, 0, 0}, {0x21, 3, 0, 0}});
        PhraseNode* x = Add(m_root, {}, c.phraseCategory);
        x->data.start = 0;
        x->data.end = c.phraseEnd;
        x->data.category = c.phraseCategory;
        // The first reading may be the one dropped, as in the first case, so the returned head
        // replaces the old pointer and only it is used and freed afterwards.
        head = UpdateMorphCopy(m_root, head);
        EXPECT_EQ(AlternativeCount(head), c.kept) << c.phraseCategory << " " << c.phraseEnd;
        EXPECT_EQ(head->category, c.keptCategory);
        EXPECT_EQ(head->end, c.keptEnd);
        FreeNodeTree(head);
        x->Unlink();
        delete x;
    }
}

TEST_F(Finishing, TheAmbiguousNoIsSettledWithinThePhrase)
{
    struct Case {
        std::int32_t caseCode;
        std::uint32_t phraseEnd;
        std::int32_t code;
    };
    // The phrase's case settles the open code 0xB01: case 0x109 makes it 0x901 and case 0x101
    // makes it 0xA01. The item starts at 2 and its node ends at 4, so with a phrase ending at 3 it
    // is not wholly inside and keeps 0xB01.
    const Case cases[] = {
        {0x109, 4, 0x901},
        {0x101, 4, 0xA01},
        {0x109, 3, 0xB01},  // the item runs past the phrase
    };
    for (const Case& c : cases) {
        BData* head = Position(0, {{0x10, 4, 0xB01, 2}});
        PhraseNode* x = Add(m_root);
        x->data.start = 1;  // inside the morph node: passes 0 and 2 leave it, pass 1 still settles
        x->data.end = c.phraseEnd;
        x->caseCode = c.caseCode;
        head = UpdateMorphCopy(m_root, head);
        EXPECT_EQ(head->items[0].code, c.code) << std::hex << c.caseCode << " " << c.phraseEnd;
        FreeNodeTree(head);
        x->Unlink();
        delete x;
    }
}

}  // namespace
