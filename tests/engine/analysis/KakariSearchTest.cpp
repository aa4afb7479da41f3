/*
 * Checks the search that joins a sentence's phrases into dependency trees, and the rules by which
 * a phrase chooses its head. The search tests fill the analyzer's pool through Add, run
 * SearchPool, and compare the resulting trees as bracketed text and by cost. The rule tests build
 * the context to the right by hand, call ChooseHead through Choose, apply the attachment and read
 * the state bits it leaves. The evaluation limit and the Analysis() values live outside the
 * analyzer, so they are restored after each test. Tables that reuse one analyzer reset its pool
 * and make a new root for every row.
 */
#include "analysis/AnalysisSettings.h"
#include "analysis/AnalysisValues.h"
#include "analysis/JEKakari.h"
#include "pipeline/JEException.h"
#include "pipeline/PhraseSpan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// A tree as bracketed text: "(ROOT (head (dependent)))", phrases by their labels (by position),
// children in sentence order.
std::string Bracketed(const PhraseNode* node, const std::vector<std::string>& labels)
{
    // Each phrase is written before its dependents, so a on b with b on the root gives (ROOT (b
    // (a))). A phrase whose index has no label is written as empty brackets.
    std::string out = "(";
    if (!IsRealPhrase(node))
        out += "ROOT";
    else if (node->index >= 0 && static_cast<std::size_t>(node->index) < labels.size())
        out += labels[static_cast<std::size_t>(node->index)];
    // A child list ends at the first link that is not a real phrase, so the loop asks IsRealPhrase
    // and does not rely on null.
    for (const PhraseNode* child = node->FirstChild(); IsRealPhrase(child); child = child->next)
        out += " " + Bracketed(child, labels);
    return out + ")";
}

class KakariSearchTest : public ::testing::Test {
protected:
    // These values would otherwise carry over into the next test. A limit of 1, as one test sets
    // it, would make the searches after it fail.
    void TearDown() override
    {
        SetEvalLimit(300000);
        Analysis().candidatesPerPhrase = 0;
        Analysis().acceptableCost = 0;
    }

    // A phrase of the pool labelled label in trees, with category and readings readings.
    PhraseNode& Add(const std::string& label, std::int32_t category = 16, std::size_t readings = 1)
    {
        PhraseNode* phrase = m_analyzer.NewPhrase();
        phrase->kind = PhraseNode::kChartPhrase;
        // Labels are stored by phrase index, because Bracketed looks them up that way. Resizing to
        // the new index plus one also drops the labels of an earlier pool when the indexes start
        // again from a lower number.
        m_labels.resize(static_cast<std::size_t>(phrase->index) + 1);
        m_labels.back() = label;
        phrase->data.category = category;
        // The phrases cover adjacent spans two units long: index 3 runs from 6 to 8, exactly where
        // index 4 begins. Phrases must therefore be added in sentence order.
        phrase->data.start = static_cast<std::uint32_t>(phrase->index) * 2;
        phrase->data.end = phrase->data.start + 2;
        // The readings are all left at their defaults and so cost the same, unless a test changes
        // one.
        phrase->candidates.resize(readings);
        return *phrase;
    }

    // The segment list stays empty in these tests. A null answer means that no structure was
    // found.
    PhraseNode* Search() { return m_analyzer.SearchPool(0, m_segments); }

    std::string Selected()
    {
        const AnalysisResult* result = m_analyzer.GetSelectedResult();
        return result != nullptr ? Bracketed(result->tree, m_labels) : "none";
    }

    std::vector<std::string> m_labels;
    PhraseSpanList m_segments;
    JEKakari m_analyzer{nullptr, 1};
};

TEST_F(KakariSearchTest, OnePhraseHangsOnTheRoot)
{
    Add("a");
    ASSERT_NE(Search(), nullptr);
    EXPECT_EQ(Selected(), "(ROOT (a))");
    EXPECT_EQ(m_analyzer.Results().size(), 1u);
    // Level 0 is the strict one, so the tree was found without loosening any rule.
    EXPECT_EQ(m_analyzer.relaxLevel, 0);
}

// Phrases of category 224 do not chain to their neighbours as nouns do. They hang side by side on
// the root in sentence order.
TEST_F(KakariSearchTest, PunctuationOnlyHangsOnTheRoot)
{
    for (const char* text : {"x", "y", "z"})
        Add(text, 224).data.kind = 1;
    ASSERT_NE(Search(), nullptr);
    EXPECT_EQ(Selected(), "(ROOT (x) (y) (z))");
}

// With nothing in the pool the search supplies one phrase of category 224 itself, at cost 0. No
// label was stored for it, so the test looks at the node and not at the bracketed text.
TEST_F(KakariSearchTest, AnEmptyPoolGivesOneSymbolPhrase)
{
    PhraseNode* tree = Search();
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->FirstChild(), nullptr);
    EXPECT_EQ(tree->FirstChild()->data.category, 224);
    EXPECT_EQ(m_analyzer.Results().front().cost, 0);
}

TEST_F(KakariSearchTest, NounsChainToTheirRightNeighbours)
{
    Add("a");
    Add("b");
    Add("c");
    // Room for more than one result is needed here, since the test also looks for a structure that
    // is not the best one.
    m_analyzer.SetMaxResults(5);
    ASSERT_NE(Search(), nullptr);
    EXPECT_EQ(Selected(), "(ROOT (c (b (a))))");
    // Backtracking tried a's other head too: a on c beside b.
    std::vector<std::string> trees;
    for (const AnalysisResult& result : m_analyzer.Results())
        trees.push_back(Bracketed(result.tree, m_labels));
    EXPECT_NE(std::find(trees.begin(), trees.end(), "(ROOT (c (a) (b)))"), trees.end());
    // Results are ordered by rising cost, and neighbours may cost the same.
    for (std::size_t i = 1; i < m_analyzer.Results().size(); ++i)
        EXPECT_LE(m_analyzer.Results()[i - 1].cost, m_analyzer.Results()[i].cost);
}

TEST_F(KakariSearchTest, AlternativesThatAreChainsAreEachTriedWholeAndTheSearchEnds)
{
    // One phrase read two ways, each a noun continued by the copula it implies (a lone heading word
    // gives this): every structure has one chain on the root, and the search ends long before its
    // evaluation limit.
    PhraseNode& first = Add("a");
    // A phrase made from another one continues it and does not take the next place in the
    // sentence. The pool then holds two readings of one place, each of them two nodes long, and a
    // structure must use both nodes of the same reading.
    PhraseNode* firstTail = m_analyzer.NewPhrase(&first);
    PhraseNode* second = m_analyzer.NewPhraseAlternative(first);
    PhraseNode* secondTail = m_analyzer.NewPhrase(second);
    for (PhraseNode* node : {firstTail, second, secondTail}) {
        node->kind = PhraseNode::kChartPhrase;
        node->data.category = node == second ? 16 : 34;
        node->candidates.resize(1);
    }
    m_analyzer.SetMaxResults(5);
    ASSERT_NE(Search(), nullptr);
    // Both nodes print as a because the tail has the index of the phrase it continues.
    EXPECT_EQ(Selected(), "(ROOT (a (a)))");
    for (const AnalysisResult& result : m_analyzer.Results()) {
        const PhraseNode* top = result.tree->FirstChild();
        ASSERT_TRUE(IsRealPhrase(top));
        EXPECT_FALSE(IsRealPhrase(top->next)) << "one chain on the root";
    }
    EXPECT_LT(m_analyzer.stepCount, 100);
}

// With room for one result, the reading found first must stay, so a structure of equal cost may
// not replace it. With room for two, the readings come out in the order in which they were tried,
// 0 and then 1.
TEST_F(KakariSearchTest, EqualCostsKeepTheFirstFound)
{
    // a has two readings of equal cost: the two structures differ only in a's reading.
    Add("a", 16, 2);
    Add("b");
    m_analyzer.SetMaxResults(1);
    ASSERT_NE(Search(), nullptr);
    ASSERT_EQ(m_analyzer.Results().size(), 1u);
    // The best tree has b on the root and a below b, so two steps down reach a, whose selected
    // field tells the reading used.
    EXPECT_EQ(m_analyzer.Results()[0].tree->FirstChild()->FirstChild()->selected, 0u);

    m_analyzer.ResetSearch();
    Add("a", 16, 2);
    Add("b");
    m_analyzer.SetMaxResults(2);
    ASSERT_NE(Search(), nullptr);
    ASSERT_EQ(m_analyzer.Results().size(), 2u);
    EXPECT_EQ(m_analyzer.Results()[0].tree->FirstChild()->FirstChild()->selected, 0u);
    EXPECT_EQ(m_analyzer.Results()[1].tree->FirstChild()->FirstChild()->selected, 1u);
}

TEST_F(KakariSearchTest, EveryResultCostsWhatItsStructureCostsWalkedWhole)
{
    // Between two structures the search changes a few attachments and keeps the costs of the
    // sub-trees it left alone; each result's cost must still be the cost of its own structure.
    for (const char* clause : {"1", "2"}) {
        const std::string n = clause;
        Add("a" + n).caseCode = 0x101;
        Add("b" + n, 48).phraseClass = 0x44;
        Add("c" + n).caseCode = 0x102;
        Add("d" + n, 33, 2).tailCodes[2] = 0xC01;
        Add("e" + n).caseCode = 0x109;
        Add("f" + n).caseCode = 0x104;
        Add("g" + n, 33, 2);
        Add("h" + n);
    }
    m_analyzer.SetMaxResults(40);
    ASSERT_NE(Search(), nullptr);
    // Four phrases have two readings, which allows only 2 x 2 x 2 x 2 = 16 combinations. More than
    // 20 results therefore means that attachments differ too, and the check below covers changed
    // heads as well as changed readings.
    ASSERT_GT(m_analyzer.Results().size(), 20u);
    for (const AnalysisResult& result : m_analyzer.Results())
        EXPECT_EQ(m_analyzer.StructureCost(result.tree->FirstChild(), INT32_MAX), result.cost) << Bracketed(result.tree, m_labels);
}

// The tree is built by hand with b on the root and a on b, and then offered twice. The second
// offer also answers true, so the return value does not tell whether the list grew.
TEST_F(KakariSearchTest, AnEqualStructureIsRecordedOnce)
{
    Add("a");
    Add("b");
    m_analyzer.SetMaxResults(3);
    m_analyzer.NewRoot();
    m_analyzer.GetRoot()->AddChildFirst(m_analyzer.CurrentNode(1));
    m_analyzer.CurrentNode(1)->AddChildFirst(m_analyzer.CurrentNode(0));
    std::vector<AnalysisResult> list;
    EXPECT_TRUE(m_analyzer.RecordStructure(*m_analyzer.GetRoot(), list));
    EXPECT_TRUE(m_analyzer.RecordStructure(*m_analyzer.GetRoot(), list));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(Analysis().recordedStructureCount, 1);
    // The repeated structure is costed before it is recognised as a duplicate, so this counter
    // goes up twice while the recorded count goes up once.
    EXPECT_EQ(Analysis().costedStructureCount, 2);
    m_analyzer.TakeResults(list);
}

// One evaluation is too few to finish a structure of two phrases. The search moves up to level 2
// before it gives up with null, and relaxedRoot is still set afterwards.
TEST_F(KakariSearchTest, AnEvaluationLimitOfOneRelaxesThenFails)
{
    SetEvalLimit(1);
    Add("a");
    Add("b");
    EXPECT_EQ(Search(), nullptr);
    EXPECT_EQ(m_analyzer.relaxLevel, 2);
    EXPECT_NE(m_analyzer.relaxedRoot, nullptr);
}

TEST_F(KakariSearchTest, CallerSpansWithoutAMarkedTopPhraseFailUnrelaxed)
{
    // Only the full analysis knows the caller gave spans. The segmentation phrase (flag 0x400) is
    // first and can only depend on the second, so no structure has it on top.
    BData* first = NewBData();
    first->category = 16;
    first->flags = 0x400;
    first->end = 2;
    BData* second = NewBData();
    second->category = 16;
    second->start = 2;
    second->end = 4;
    // The phrases reach the analyzer as a linked list in text order. Together they cover the four
    // characters of the text, 0 to 2 and 2 to 4.
    first->next = second;
    PhraseSpanList spans;
    spans.Add(0, 0, 4, 1);
    EXPECT_EQ(m_analyzer.Analyze("abcd", first, 0, 0, true, false, spans), nullptr);
    // The level is still 0, so the analysis gave up without trying looser rules, unlike a search
    // that runs into its evaluation limit.
    EXPECT_EQ(m_analyzer.relaxLevel, 0);
}

TEST_F(KakariSearchTest, ACallbackAnsweringTwoStopsAfterTwoThousandSteps)
{
    // No structure is ever complete (a's readings all refuse a head), so only the search steps
    // poll the callback.
    PhraseNode& a = Add("a", 16, 60);
    // Flag 8 on every reading keeps a from taking a head. Sixty readings on each of two phrases
    // make 3600 pairs, which gives the search room to reach step 2000 before it runs out.
    for (PhraseCandidate& reading : a.candidates)
        reading.flags.set(8);
    Add("b", 16, 60);
    Add("c");
    int calls = 0;
    m_analyzer.SetCallback([&calls] {
        ++calls;
        return 2;
    });
    // The exception is caught by hand because its code is checked as well. A search that returns
    // normally must count as a failure too.
    try {
        Search();
        ADD_FAILURE() << "the callback's answer 2 stops the search";
    } catch (const JEException& e) {
        EXPECT_EQ(e.code, -3001);
    }
    // The search asked once, at step 2000, and stopped on that answer. A callback that never
    // answers 2 would be asked again only after more steps.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_analyzer.stepCount, 2000);
}

TEST_F(KakariSearchTest, ANodeThatIsNotItsHeadsFirstChildIsAnInconsistentChart)
{
    PhraseNode& a = Add("a");
    PhraseNode& b = Add("b");
    m_analyzer.NewRoot();
    m_analyzer.GetRoot()->AddChildFirst(&b);
    // Each new child goes in front, so a is now the root's first child and b the second. Backtrack
    // expects the node it is given to be the first child of its head and throws -1003 for b.
    m_analyzer.GetRoot()->AddChildFirst(&a);
    PhraseNode* right = nullptr;
    try {
        m_analyzer.Backtrack(&b, right);
        ADD_FAILURE() << "b is not the root's first child";
    } catch (const JEException& e) {
        EXPECT_EQ(e.code, -1003);
    }
}

// ---- attachment rules --------------------------------------------------------------------------

class KakariRuleTest : public KakariSearchTest {
protected:
    // ChooseHead for phrase with right as its right context (attached to the root first when it is
    // a phrase), then the attachment applied when a head was found.
    int Choose(PhraseNode& phrase, PhraseNode* right, AttachmentWork& work)
    {
        // Tests that build their own chain already have a root. It is made here only when there is
        // none, so that an existing tree is kept.
        if (m_analyzer.GetRoot() == nullptr)
            m_analyzer.NewRoot();
        // A right context that already has a parent stays where it is, which lets a test place it
        // deep in a chain. Without a right context, the root itself is passed to ChooseHead.
        if (IsRealPhrase(right) && right->parent == nullptr)
            m_analyzer.GetRoot()->AddChildFirst(right);
        const int answer = m_analyzer.ChooseHead(phrase, right != nullptr ? right : m_analyzer.GetRoot(), 0, work);
        // Answer 0 means that a head was found. With other answers nothing is applied, so the
        // phrase keeps its state and has no head from this call.
        if (answer == 0)
            m_analyzer.ApplyAttachment(phrase, work);
        return answer;
    }
    static bool Bit(const PhraseNode& node, int bit)
    {
        // State bits are numbered across two words: 0 to 31 lie in state and those from 32 on in
        // stateHigh. Bit 34, for example, is bit 2 of stateHigh.
        return ((bit < 32 ? node.state >> bit : node.stateHigh >> (bit - 32)) & 1u) != 0;
    }
};

// There is no phrase to the right, so the root is the only possible head. A noun (category 16) may
// hang on it at level 0. A verb (category 33) is refused there with answer 1 and accepted at level
// 1.
TEST_F(KakariRuleTest, TheLastPhraseOfASpanOfClassTwoNeedsANounAtTheStrictLevel)
{
    struct Case {
        std::int32_t category;
        int level;
        int answer;
    };
    for (const Case& c : {Case{16, 0, 0}, Case{33, 0, 1}, Case{33, 1, 0}}) {
        m_analyzer.ResetPool();
        m_analyzer.NewRoot();
        PhraseNode& last = Add("x", c.category);
        last.SetFeature(3);
        last.classCode.code = 2000;
        m_analyzer.relaxLevel = c.level;
        AttachmentWork work;
        EXPECT_EQ(Choose(last, nullptr, work), c.answer) << c.category << " " << c.level;
        if (c.answer == 0) {
            EXPECT_EQ(work.head, m_analyzer.GetRoot());
        }
    }
}

// The root is the only head on offer, and it is refused although the phrase is a plain category 33
// phrase apart from its conjunctive code.
TEST_F(KakariRuleTest, AQuestionParticleNeverHangsOnTheRoot)
{
    m_analyzer.NewRoot();
    PhraseNode& ka = Add("ka", 33);
    ka.conjunctiveCode = 0x50C;
    AttachmentWork work;
    EXPECT_EQ(Choose(ka, nullptr, work), 1);
}

TEST_F(KakariRuleTest, TwoMoPhrasesOfOneCategoryAndCaseJoin)
{
    PhraseNode& first = Add("first");
    PhraseNode& second = Add("second");
    for (PhraseNode* p : {&first, &second}) {
        p->innerCode2 = 0x202;
        p->caseCode = 0x101;
    }
    // 0x8000 is bit 15. It is set beforehand to show that joining clears it on the head, while bit
    // 10 is set on both phrases.
    second.state = 0x8000;
    AttachmentWork work;
    ASSERT_EQ(Choose(first, &second, work), 0);
    EXPECT_EQ(work.head, &second);
    EXPECT_TRUE(Bit(first, 10));
    EXPECT_TRUE(Bit(second, 10));
    EXPECT_FALSE(Bit(second, 15));
}

// Each row starts from two plain nouns next to each other and changes only what the rule looks at.
// The bits listed for the phrase are the only ones it may have in state, while the head may have
// others besides those listed.
TEST_F(KakariRuleTest, ParticleHandlers)
{
    struct Case {
        const char* what;
        std::function<void(PhraseNode& phrase, PhraseNode& right)> setUp;
        int answer;
        std::vector<int> phraseBits;
        std::vector<int> headBits;
    };
    // Range rows give the phrase bit 17 and the head bit 18, and both also get 19 for a range
    // between. Coordination sets 8, 9 or 11 on the phrase and 13 on the head. A phrase also gets
    // 14, unless the head was already coordinated: 0x2000 in that row is bit 13.
    const std::vector<Case> cases = {
        {"から on まで: a range", [](PhraseNode& p, PhraseNode& r) { p.caseCode = 0x107; r.caseCode = 0x113; }, 0, {17}, {18}},
        {"から on の間に: a range between", [](PhraseNode& p, PhraseNode& r) { p.caseCode = 0x107; r.caseCode = 0x123; },
         0, {17, 19}, {18, 19}},
        {"から on a verb: no range, a case slot", [](PhraseNode& p, PhraseNode& r) { p.caseCode = 0x107; r.data.category = 33; },
         0, {}, {}},
        {"と on a noun: coordination", [](PhraseNode& p, PhraseNode&) { p.caseCode = 0x106; }, 0, {8, 14}, {13}},
        {"や on a noun", [](PhraseNode& p, PhraseNode&) { p.tailCodes[0] = 0x401; }, 0, {8, 14}, {13}},
        {"や on a noun of feature 11", [](PhraseNode& p, PhraseNode& r) { p.tailCodes[0] = 0x401; r.SetFeature(11); },
         0, {9, 14}, {13}},
        {"や on a coordinated noun", [](PhraseNode& p, PhraseNode& r) { p.tailCodes[0] = 0x401; r.state = 0x2000; },
         0, {8}, {13}},
        {"a comma noun on a noun", [](PhraseNode& p, PhraseNode&) { p.tailCodes[2] = 0xC01; }, 0, {11, 14}, {13}},
        {"a comma verb without a similar verb modifies the next noun", [](PhraseNode& p, PhraseNode&) {
             p.data.category = 33;
             p.tailCodes[2] = 0xC01;
         },
         0, {}, {}},
        {"a comma on a comma", [](PhraseNode& p, PhraseNode&) {
             p.particleCount = 1;
             p.particleCode = 1;
             p.tailCodes[2] = p.tailCodes[3] = 0xC01;
         },
         0, {11, 14}, {13}},
        {"コト with ある: a construction", [](PhraseNode& p, PhraseNode& r) {
             p.candidates[0].code = 0x201;
             p.particleCount = 1;
             p.particleCode = 0x101;
             r.data.category = 33;
             r.candidates[0].code = 0x301;
         },
         0, {1, 4}, {}},
        {"コト with ない marks the head", [](PhraseNode& p, PhraseNode& r) {
             p.candidates[0].code = 0x201;
             p.particleCount = 1;
             p.particleCode = 0x201;
             r.data.category = 33;
             r.candidates[0].code = 0x302;
         },
         0, {1, 4}, {33}},
    };
    for (const Case& c : cases) {
        // The set-up functions change the nodes directly, so every row needs new ones.
        m_analyzer.ResetPool();
        m_analyzer.NewRoot();
        PhraseNode& phrase = Add("p");
        PhraseNode& right = Add("r");
        c.setUp(phrase, right);
        AttachmentWork work;
        ASSERT_EQ(Choose(phrase, &right, work), c.answer) << c.what;
        if (c.answer != 0)
            continue;
        EXPECT_EQ(work.head, &right) << c.what;
        for (int bit : c.phraseBits)
            EXPECT_TRUE(Bit(phrase, bit)) << c.what << " phrase bit " << bit;
        for (int bit : c.headBits)
            EXPECT_TRUE(Bit(right, bit)) << c.what << " head bit " << bit;
        // Fails when the phrase has a bit that the row does not list. For {8, 14} the mask is
        // 0x100 | 0x4000 = 0x4100, and every other bit of state must be 0. Bits from 32 on are
        // left out of the mask, because shifting a 32-bit value that far is undefined.
        EXPECT_EQ(phrase.state & ~[&] {
            std::uint32_t mask = 0;
            for (int bit : c.phraseBits)
                mask |= bit < 32 ? 1u << bit : 0;
            return mask;
        }(), 0u) << c.what;
    }
}

// The construction depends on the head's code and the particle together. Particle 0x101 gives
// 0xE01F with head 0x301 but 0xE022 with head 0x302, so neither value decides alone.
TEST_F(KakariRuleTest, KotoConstructionsNameTheHeadsConstruction)
{
    struct Case {
        std::uint16_t headCode;
        std::uint16_t particle;
        std::uint32_t construction;
    };
    const Case cases[] = {{0x301, 0x101, 0xE01F}, {0x301, 0x202, 0xE021}, {0x302, 0x101, 0xE022},
                          {0x302, 0x202, 0xE024}, {0x303, 0x103, 0xE025}, {0x304, 0x103, 0xE026}};
    for (const Case& c : cases) {
        m_analyzer.ResetPool();
        m_analyzer.NewRoot();
        PhraseNode& phrase = Add("koto");
        PhraseNode& head = Add("v", 33);
        phrase.candidates[0].code = 0x201;
        phrase.particleCount = 1;
        phrase.particleCode = c.particle;
        head.candidates[0].code = c.headCode;
        AttachmentWork work;
        ASSERT_EQ(Choose(phrase, &head, work), 0) << std::hex << c.construction;
        // The result is split between the two phrases: the construction code goes on the head, and
        // only a mark goes on the dependent.
        EXPECT_EQ(head.constructionCode, c.construction);
        EXPECT_EQ(phrase.markByte, 1);
    }
}

TEST_F(KakariRuleTest, TheNoParticleTakesTheNextNounAndTheAdnominalCase)
{
    // Both readings stand for a plain pattern without a self slot record.
    const JDPattern pattern;
    PhraseNode& phrase = Add("no");
    PhraseNode& noun = Add("n");
    phrase.candidates[0].pattern = noun.candidates[0].pattern = &pattern;
    phrase.caseCode = 0x109;
    AttachmentWork work;
    ASSERT_EQ(Choose(phrase, &noun, work), 0);
    EXPECT_EQ(work.head, &noun);
    // The adnominal case goes into a field of its own, apart from the caseCode that the rule
    // started from.
    EXPECT_EQ(phrase.secondCaseCode, 0x901);
}

// The rules that look for a head by case binding take the first candidate whose frame has a slot
// for the phrase and pass over one whose frame refuses it.
TEST_F(KakariRuleTest, HeadsAreTakenOnlyWhereTheirFrameBindsThePhrase)
{
    // The readings of pool nodes point at this pattern without owning it. Its static lifetime
    // covers the pool, which outlives the test body as part of the fixture.
    static const JDPattern kPlain;
    constexpr int kHuman = 6;
    // A slot taking a human filler with the case particle.
    const auto slot = [](std::uint16_t caseCode) {
        // The member takes exactly one particle and only human fillers, so a row decides by the
        // case code alone whether a frame accepts the phrase.
        PhraseMember member;
        member.caseCount = 1;
        member.caseCodes[0] = caseCode;
        member.slotFeatures.Add(kHuman);
        return member;
    };
    // A phrase whose reading is a frame of slots (none: it takes no dependent by case).
    const auto head = [&](const char* label, std::int32_t category, std::vector<PhraseMember> slots) -> PhraseNode& {
        PhraseNode& node = Add(label, category);
        node.candidates[0].pattern = &kPlain;
        node.candidates[0].members = std::move(slots);
        return node;
    };
    // A human noun with a case particle.
    const auto filler = [&](std::uint16_t caseCode) -> PhraseNode& {
        PhraseNode& node = Add("p");
        node.candidates[0].pattern = &kPlain;
        node.candidates[0].features.Add(kHuman);
        node.caseCode = caseCode;
        node.particleCount = 1;
        return node;
    };
    // The chain of candidates from right upwards: each hangs on the next, the last on the root.
    const auto chain = [&](std::initializer_list<PhraseNode*> nodes) {
        // The list is walked backwards so that every node finds its head already in place. {n, v1,
        // v2} puts v2 on the root, v1 on v2 and n on v1, and climbing from n then meets v1, v2 and
        // the root in that order.
        PhraseNode* above = m_analyzer.GetRoot();
        for (auto it = std::rbegin(nodes); it != std::rend(nodes); ++it) {
            above->AddChildFirst(*it);
            above = *it;
        }
    };
    // What a case builds: the phrase, its right context, the head wanted (null: none in particular)
    // and a head that must not be taken (null: none).
    struct Built {
        // These point into the pool and are valid only until the next row resets it.
        PhraseNode* phrase;
        PhraseNode* right;
        PhraseNode* wanted;
        PhraseNode* refused;
    };
    struct Case {
        const char* what;
        // The row stores a function and not finished nodes, because the phrases must be created
        // after the pool is reset. Within a builder they are created in sentence order, since Add
        // derives their position from the index.
        std::function<Built()> build;
        std::vector<int> phraseBits;
    };
    const auto copula = [&](std::vector<PhraseMember> slots) {
        // Two rows share this pair and differ only in the noun's slots. With a が slot the phrase
        // binds to the noun and gets bit 34, and with no slots neither may happen.
        PhraseNode& p = filler(0x101);
        p.phraseClass = 20;
        p.particleCode = 0x202;
        PhraseNode& n = head("n", 16, std::move(slots));
        n.particleCode = 0x101;
        chain({&n});
        return Built{&p, &n, nullptr, nullptr};
    };
    const auto connected = [&](std::uint16_t slotCase) {
        // Again two rows differ only in the slot's case: 0x101 matches the phrase and 0x102 does
        // not.
        PhraseNode& p = filler(0x101);
        p.shortMarks = 0x10;
        PhraseNode& v = head("v", 33, {slot(slotCase)});
        v.kind = 3;
        chain({&v});
        return Built{&p, &v, nullptr, nullptr};
    };
    const auto commaNoun = [&](std::vector<PhraseMember> verbSlots) {
        PhraseNode& p = filler(0);
        // The filler builder counts one particle, which has to be taken back for a bare noun. The
        // comma is then given through the tail code.
        p.particleCount = 0;
        p.tailCodes[2] = 0xC01;
        PhraseNode& v = head("v", 33, std::move(verbSlots));
        PhraseNode& n = head("n", 16, {});
        chain({&v, &n});
        return Built{&p, &v, nullptr, nullptr};
    };
    // Most rows put a near head that refuses the phrase before a farther one that accepts it. A
    // rule that simply took the nearest head would fail them.
    const std::vector<Case> cases = {
        {"a を noun passes over a verb without an object to the verb that takes one",
         [&] {
             PhraseNode& p = filler(0x102);
             PhraseNode& n = head("n", 16, {});
             PhraseNode& v1 = head("v1", 33, {slot(0x101)});
             PhraseNode& v2 = head("v2", 33, {slot(0x101), slot(0x102)});
             chain({&n, &v1, &v2});
             return Built{&p, &n, &v2, nullptr};
         },
         {}},
        {"a を noun goes to the nearest verb when none takes it",
         [&] {
             // Neither verb has an を slot, so the rule falls back on distance. It takes v1 and not
             // v2, and it still passes over n, which is nearer but not a verb.
             PhraseNode& p = filler(0x102);
             PhraseNode& n = head("n", 16, {});
             PhraseNode& v1 = head("v1", 33, {slot(0x101)});
             PhraseNode& v2 = head("v2", 33, {slot(0x101)});
             chain({&n, &v1, &v2});
             return Built{&p, &n, &v1, nullptr};
         },
         {}},
        {"a と noun passes over a verb without a と slot to the verb with one",
         [&] {
             PhraseNode& p = filler(0x106);
             PhraseNode& v1 = head("v1", 33, {slot(0x101)});
             PhraseNode& v2 = head("v2", 33, {slot(0x106)});
             chain({&v1, &v2});
             return Built{&p, &v1, &v2, nullptr};
         },
         {}},
        {"a と noun that no verb takes coordinates with a noun of its category after them",
         [&] {
             PhraseNode& p = filler(0x106);
             PhraseNode& v1 = head("v1", 33, {slot(0x101)});
             PhraseNode& n = head("n", 16, {});
             // The category makes n a noun like the phrase itself, which is what allows the two to
             // be coordinated once the verb has refused.
             n.candidates[0].features.Add(kHuman);
             chain({&v1, &n});
             return Built{&p, &v1, &n, nullptr};
         },
         {8, 14}},
        {"a と clause that no verb takes is quoted by the first verb, not coordinated with the full stop",
         [&] {
             // Category 33 makes the phrase a clause. The final phrase is a noun by category, so
             // the coordination rule of the row before could wrongly take it, and the row names it
             // as refused.
             PhraseNode& p = filler(0x106);
             p.data.category = 33;
             PhraseNode& v1 = head("v1", 33, {slot(0x101)});
             PhraseNode& stop = head("stop", 16, {});
             chain({&v1, &stop});
             return Built{&p, &v1, &v1, &stop};
         },
         {}},
        {"a phrase of kind 8 passes over a finite verb that does not take it",
         [&] {
             PhraseNode& p = filler(0x102);
             p.kind = 8;
             // Both slots of v1 take が, so it has room left but none for を. The phrase has to go
             // on to v2.
             PhraseNode& v1 = head("v1", 33, {slot(0x101), slot(0x101)});
             PhraseNode& v2 = head("v2", 33, {slot(0x101), slot(0x102)});
             v1.kind = v2.kind = 3;
             chain({&v1, &v2});
             return Built{&p, &v1, &v2, nullptr};
         },
         {}},
        {"a copula phrase binds to the noun after it",
         [&] {
             Built b = copula({slot(0x101)});
             b.wanted = b.right;
             return b;
         },
         {34}},
        {"a copula phrase is not bound to a noun without a slot for it",
         [&] {
             Built b = copula({});
             b.refused = b.right;
             return b;
         },
         {}},
        {"a connected phrase binds to the node built on it",
         [&] {
             Built b = connected(0x101);
             b.wanted = b.right;
             return b;
         },
         {}},
        {"a connected phrase is not bound to a node whose frame refuses it",
         [&] {
             Built b = connected(0x102);
             b.refused = b.right;
             return b;
         },
         {}},
        {"a bare noun with a comma passes over a verb that takes no dependent to the noun after it",
         [&] {
             Built b = commaNoun({});
             b.refused = b.right;
             // The chain puts the noun directly above the verb, so the parent of the refused verb
             // is the head that is wanted.
             b.wanted = b.right->parent;
             return b;
         },
         {11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_analyzer.ResetPool();
        m_analyzer.NewRoot();
        m_analyzer.relaxLevel = 0;
        const Built b = c.build();
        AttachmentWork work;
        const int answer = Choose(*b.phrase, b.right, work);
        // Comparing labels and not pointers makes a failure readable, and gives the root a name
        // too.
        const auto name = [this](const PhraseNode* node) {
            return IsRealPhrase(node) ? m_labels[static_cast<std::size_t>(node->index)] : std::string("root");
        };
        if (b.refused != nullptr) {
            // Finding no head at all is fine here. The check fails only when the refused node was
            // really taken, and bit 34 must stay clear in either case.
            EXPECT_FALSE(answer == 0 && work.head == b.refused) << "bound to " << name(b.refused);
            EXPECT_FALSE(Bit(*b.phrase, 34));
        }
        // Rows that name only a refused head say nothing about where the phrase goes instead, so
        // they end here.
        if (b.wanted == nullptr)
            continue;
        ASSERT_EQ(answer, 0);
        EXPECT_EQ(name(work.head), name(b.wanted));
        for (int bit : c.phraseBits)
            EXPECT_TRUE(Bit(*b.phrase, bit)) << "phrase bit " << bit;
    }
}

// The noun is next to the adverb and the verb is one place further. At level 0 the verb is out of
// reach and the answer is 2, and at level 1 the adverb takes it as its head.
TEST_F(KakariRuleTest, APrefixAdverbReachesFurtherAtEachLevel)
{
    // The adverb is a prefix: at the strict level only the next position is in reach.
    for (int level : {0, 1}) {
        m_analyzer.ResetPool();
        m_analyzer.NewRoot();
        PhraseNode& adverb = Add("adv", 48);
        adverb.candidates[0].code = 0x7001;
        PhraseNode& noun = Add("n");
        PhraseNode& verb = Add("v", 33);
        m_analyzer.GetRoot()->AddChildFirst(&verb);
        // The noun already hangs on the verb, so the verb is the right context passed to Choose.
        // It has a parent, and Choose therefore leaves this tree as it is.
        verb.AddChildFirst(&noun);
        m_analyzer.relaxLevel = level;
        AttachmentWork work;
        EXPECT_EQ(Choose(adverb, &verb, work), level == 0 ? 2 : 0) << level;
        if (level == 1) {
            EXPECT_EQ(work.head, &verb);
        }
    }
}

}  // namespace
