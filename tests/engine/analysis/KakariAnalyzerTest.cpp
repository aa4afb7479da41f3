/*
 * Runs JEKakari over small made-up sentences and checks the chart, the child analyzers, the ranked
 * results and the costs. Sentence turns a list of pieces into a node sequence; BuildChart folds
 * bracket pairs into single nodes with the help of child analyzers, and Analyze or Search goes on
 * to a phrase tree. Other tests skip the sentence and place phrases under a root themselves, to
 * pin down StructureCost and NodeCost. The evaluation limit and its counter live outside the
 * analyzer, so tests that depend on them set them first and the fixture restores the limit
 * afterwards.
 */
#include "analysis/AnalysisSettings.h"
#include "analysis/AnalysisValues.h"
#include "analysis/JEKakari.h"
#include "pipeline/JEException.h"
#include "pipeline/PhraseSpan.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Node kinds of a test sentence: a plain word, symbol brackets (224 kind 8/9), quote brackets
// (228/229) and entry brackets (226/227).
enum Piece { W, SO, SC, QO, QC, EO, EC };

// A sequence with one node of two bytes per piece; words get a one-pattern entry.
BData* Sentence(const std::vector<Piece>& pieces)
{
    BData* head = nullptr;
    BData* last = nullptr;
    // Piece i covers bytes 2i to 2i + 2, which is where the offsets expected in the tests come
    // from: the sixth piece starts at 10.
    std::uint32_t at = 0;
    for (Piece piece : pieces) {
        BData* node = NewBData();
        node->start = at;
        node->end = at + 2;
        at += 2;
        switch (piece) {
        case W:
            node->category = 0x10;
            node->SetEntry(new JDEntry());
            node->OwnEntry()->patterns.resize(1);
            break;
        case SO: node->category = 224; node->kind = 8; break;
        case SC: node->category = 224; node->kind = 9; break;
        case QO: node->category = 228; break;
        case QC: node->category = 229; break;
        case EO:
            node->category = 226;
            node->SetEntry(new JDEntry());
            node->OwnEntry()->patterns.resize(1);
            // The key equals the headword given to EC nodes below, so an EO and an EC belong
            // together as a pair.
            node->OwnEntry()->patterns[0].keys.Assign("close", ',');
            break;
        case EC:
            node->category = 227;
            node->SetEntry(new JDEntry());
            node->OwnEntry()->headword = "close";
            break;
        }
        (last == nullptr ? head : last->next) = node;
        last = node;
    }
    // Null for an empty list, which the random test uses as its empty sentence.
    return head;
}

// The part of a chart node that the tests compare, copied out so that it does not depend on the
// node's lifetime.
struct Shape {
    std::uint32_t start;
    std::int32_t category;
    bool bracketNoun;
    bool bracketPhrase;
};

// Follows next only, so a position counts once and its further alternatives are not listed.
std::vector<Shape> ShapeOf(const BData* chart)
{
    std::vector<Shape> out;
    for (const BData* node = chart; node != nullptr; node = node->next)
        out.push_back({node->start, node->category, (node->flags & BData::kBracketNoun) != 0, node->subResult != nullptr});
    return out;
}

class KakariAnalyzerTest : public ::testing::Test {
protected:
    // Some tests lower the limit to 0 or 1. Left that way, it would make the searches of later
    // tests in the same process fail.
    void TearDown() override { SetEvalLimit(300000); }

    // Builds the chart of pieces; the analyzer keeps it for freeing.
    std::vector<Shape> Chart(const std::vector<Piece>& pieces)
    {
        BData* chart = m_analyzer.BuildChart(Sentence(pieces), m_segments);
        std::vector<Shape> shape = ShapeOf(chart);
        // Kept for two reasons: the destructor frees it, and tests reach the nodes themselves
        // through m_charts.back().
        m_charts.push_back(chart);
        return shape;
    }
    // A destructor's body runs before the members are destroyed, so the charts are freed while the
    // analyzer still exists.
    ~KakariAnalyzerTest() override
    {
        for (BData* chart : m_charts)
            FreeNodeTree(chart);
    }

    PhraseSpanList m_segments;
    JEKakari m_analyzer{nullptr, 1};
    std::vector<BData*> m_charts;
};

TEST_F(KakariAnalyzerTest, ASwitchOf9876AnalysesBracketContent)
{
    const std::string text(8, 'x');
    EXPECT_NE(m_analyzer.Analyze(text, Sentence({W, W}), 0, JEKakari::kBracketSwitch, false, false, m_segments), nullptr);
    EXPECT_TRUE(m_analyzer.BracketMode());
    // The switch holds for one call: passing 0 on the same analyzer turns bracket mode off again.
    EXPECT_NE(m_analyzer.Analyze(text, Sentence({W}), 0, 0, false, false, m_segments), nullptr);
    EXPECT_FALSE(m_analyzer.BracketMode());
    ASSERT_NE(m_analyzer.MorphCopy(), nullptr);  // a deep copy of what was handed over
    // The second sentence has one node and the first had two, so a null next also shows that the
    // copy was replaced.
    EXPECT_EQ(m_analyzer.MorphCopy()->next, nullptr);
}

TEST_F(KakariAnalyzerTest, EachTopLevelBracketPairGetsAChildAnalyzer)
{
    const std::string text(40, 'x');
    // Reads as word, (word), word, (word (word)): two pairs at the top level and one nested in the
    // second. The eleven pieces take 22 bytes, well within the text of 40.
    PhraseNode* tree = m_analyzer.Analyze(text, Sentence({W, SO, W, SC, W, SO, W, SO, W, SC, SC}), 0, 0, false, false, m_segments);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(m_analyzer.Children().size(), 2u);
    EXPECT_EQ(m_analyzer.Children()[0]->Id(), 101);
    EXPECT_EQ(m_analyzer.Children()[1]->Id(), 102);
    EXPECT_TRUE(m_analyzer.Children()[0]->BracketMode());
    // A child works in bracket mode, where an inner pair does not lead to a further analyzer.
    EXPECT_TRUE(m_analyzer.Children()[1]->Children().empty());  // the nested pair is content

    // A new analysis deletes the children of the last one.
    m_analyzer.Analyze(text, Sentence({W}), 0, 0, false, false, m_segments);
    EXPECT_TRUE(m_analyzer.Children().empty());
}

TEST_F(KakariAnalyzerTest, ResultsKeepTheCheapestAndSelectionFinishesOnce)
{
    // Structures of n top phrases cost 200 per phrase: the three cheapest are kept in order.
    m_analyzer.SetMaxResults(3);
    std::vector<AnalysisResult> list;
    // With a limit of three the list goes 1000; 200, 1000; 200, 800, 1000; then 600 pushes out
    // 1000 and 400 pushes out 800, leaving 200, 400, 600. The shuffled order makes results enter
    // at the front, in the middle and at the end.
    for (int phrases : {5, 1, 4, 3, 2}) {
        // Empties the pool for the next structure. The results already recorded survive this
        // because they hold trees of their own.
        m_analyzer.ResetPool();
        m_analyzer.NewRoot();
        for (int i = 0; i < phrases; ++i) {
            PhraseNode* phrase = m_analyzer.NewPhrase();
            phrase->data.category = 0x10;
            phrase->candidates.resize(1);
            m_analyzer.GetRoot()->AppendChild(phrase);
        }
        EXPECT_TRUE(m_analyzer.RecordStructure(*m_analyzer.GetRoot(), list));
    }
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].cost, 200);
    EXPECT_EQ(list[1].cost, 400);
    EXPECT_EQ(list[2].cost, 600);
    EXPECT_NE(list[0].tree, m_analyzer.GetRoot());  // a copy of its own
    // The results move over to the analyzer and the caller's list is left empty.
    m_analyzer.TakeResults(list);
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(m_analyzer.Results().size(), 3u);

    // Index 2 is the last valid one. 3 lies past the end and -1 before the start, and both fall
    // back to the cheapest result at 0.
    for (int index : {2, 3, -1}) {
        m_analyzer.SelectResult(index);
        EXPECT_EQ(m_analyzer.SelectedIndex(), index == 2 ? 2 : 0) << index;
        EXPECT_TRUE(m_analyzer.GetSelectedResult()->finished);
    }
    // Result 1 was never selected: a result is finished when it is chosen, not when it is taken
    // over.
    EXPECT_FALSE(m_analyzer.Results()[1].finished);
    m_analyzer.ResetSearch();
    EXPECT_EQ(m_analyzer.GetSelectedResult(), nullptr);
    m_analyzer.SelectResult(0);  // an empty list selects nothing
}

TEST_F(KakariAnalyzerTest, TheCallbackReachesTheChildren)
{
    const std::string text(20, 'x');
    m_analyzer.Analyze(text, Sentence({W, SO, W, SC}), 0, 0, false, false, m_segments);
    ASSERT_EQ(m_analyzer.Children().size(), 1u);
    int calls = 0;
    // Answers 1 on the first call and 2 from then on. The child polls first and gets the 1, which
    // becomes -3000; the parent then gets the 2, which becomes -3001.
    m_analyzer.SetCallback([&calls] { return ++calls == 1 ? 1 : 2; });
    try {
        m_analyzer.Children()[0]->PollCallback();
        ADD_FAILURE() << "the callback's answer 1 stops the analysis";
    } catch (const JEException& e) {
        EXPECT_EQ(e.code, -3000);
    }
    try {
        m_analyzer.PollCallback();
        ADD_FAILURE() << "the callback's answer 2 stops the analysis";
    } catch (const JEException& e) {
        EXPECT_EQ(e.code, -3001);
    }
    // Setting null hands back the callback that was in place and clears it in the children too.
    // Were it still set there, the poll below would get another 2 and throw.
    const JEKakari::Callback previous = m_analyzer.SetCallback(nullptr);
    EXPECT_TRUE(static_cast<bool>(previous));
    m_analyzer.Children()[0]->PollCallback();  // none set: nothing happens
}

TEST_F(KakariAnalyzerTest, AnEmptySentenceGivesOneSymbolPhrase)
{
    // Search accepts a null sequence and still returns a tree, whereas Analyze returns null for an
    // empty sentence, as the random test expects.
    PhraseNode* tree = m_analyzer.Search(nullptr, 0, m_segments);
    ASSERT_NE(tree, nullptr);
    const PhraseNode* only = tree->FirstChild();
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->data.category, 224);
    EXPECT_EQ(only->data.kind, 25);
    EXPECT_EQ(m_analyzer.Results().front().cost, 0);
}

TEST_F(KakariAnalyzerTest, TheChartBalancesBrackets)
{
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        std::vector<Shape> shape;
        std::size_t children;
    };
    // A shape lists start, category, bracket noun and bracket phrase. A matched pair folds into
    // one 224 node at the opening bracket: in "a pair in the middle" the brackets at 2 and 8 and
    // the words between them become the node at 2, and the next word follows at 10. For the lone
    // closing entry bracket the opening goes before the first word, so the whole sentence folds
    // into a node at 0. The two nouns of the lone empty pair do not carry the bracket noun flag.
    const Case cases[] = {
        {"a lone closing quote becomes a noun", {W, QC}, {{0, 0x10, false, false}, {2, 16, true, false}}, 0},
        {"a lone opening quote becomes a noun", {QO, W}, {{0, 16, true, false}, {2, 0x10, false, false}}, 0},
        {"a lone closing entry bracket gets an opening in front", {W, EC}, {{0, 224, false, true}}, 1},
        {"a lone opening symbol bracket gets a closing after the last node", {W, SO, W}, {{0, 0x10, false, false}, {2, 224, false, true}}, 1},
        {"a pair in the middle", {W, SO, W, W, SC, W}, {{0, 0x10, false, false}, {2, 224, false, true}, {10, 0x10, false, false}}, 1},
        {"an empty pair alone gives two nouns", {EO, EC}, {{0, 16, false, false}, {2, 16, false, false}}, 0},
        {"an empty pair in a sentence is dropped", {W, SO, SC}, {{0, 0x10, false, false}}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Chart(c.pieces).size(), c.shape.size()) << c.what;
        // Read again from the stored chart, because the shape returned by Chart went into the size
        // check. The loop stops at the shorter list, so a wrong count is reported without reading
        // past an end.
        const std::vector<Shape> shape = ShapeOf(m_charts.back());
        for (std::size_t i = 0; i < shape.size() && i < c.shape.size(); ++i) {
            EXPECT_EQ(shape[i].start, c.shape[i].start) << c.what << " " << i;
            EXPECT_EQ(shape[i].category, c.shape[i].category) << c.what << " " << i;
            EXPECT_EQ(shape[i].bracketNoun, c.shape[i].bracketNoun) << c.what << " " << i;
            EXPECT_EQ(shape[i].bracketPhrase, c.shape[i].bracketPhrase) << c.what << " " << i;
        }
        EXPECT_EQ(m_analyzer.Children().size(), c.children) << c.what;
        // Lets the child count of the next case start from zero.
        m_analyzer.DeleteChildren();
    }
}

TEST_F(KakariAnalyzerTest, ABracketPhraseCarriesTheChildsResultAndTheParenEntryShape)
{
    const std::vector<Shape> shape = Chart({W, SO, W, SC});
    ASSERT_EQ(shape.size(), 2u);
    const BData* bracket = m_charts.back()->next;
    EXPECT_EQ(bracket->start, 2u);
    EXPECT_EQ(bracket->anchor, 2);
    // The node spans the whole pair: opening at 2, word at 4, closing from 6 to 8. The kind 8 of
    // the opening bracket is not carried over.
    EXPECT_EQ(bracket->end, 8u);
    EXPECT_EQ(bracket->kind, 0);
    EXPECT_EQ(bracket->flags, 0u);
    ASSERT_EQ(m_analyzer.Children().size(), 1u);
    // The same pointer, not an equal copy: the node refers to the tree in the child's selected
    // result, so that child has to outlive any use of subResult.
    EXPECT_EQ(bracket->subResult, m_analyzer.Children()[0]->GetSelectedResult()->tree);
}

TEST_F(KakariAnalyzerTest, ContentAChildCannotAnalyseStaysBetweenItsBrackets)
{
    SetEvalLimit(0);  // no structure can be costed: every search fails
    const std::vector<Shape> shape = Chart({W, SO, W, W, SC});
    // No folding takes place. The five pieces stay separate, the brackets as flagged nouns at 2
    // and 8 and the two words between them at 4 and 6.
    ASSERT_EQ(shape.size(), 5u);
    EXPECT_TRUE(shape[1].bracketNoun);
    EXPECT_EQ(shape[1].category, 16);
    EXPECT_EQ(shape[2].start, 4u);
    EXPECT_EQ(shape[3].start, 6u);
    EXPECT_TRUE(shape[4].bracketNoun);
    EXPECT_EQ(shape[4].start, 8u);
    // A failed search gives null, unlike an empty sentence, which gives a symbol phrase.
    EXPECT_EQ(m_analyzer.Search(Sentence({W}), 0, m_segments), nullptr);
}

TEST_F(KakariAnalyzerTest, HostileBracketSequencesEndInAChartOrNothing)
{
    // The fixed seed produces the same sentences in each run, so the round number in a failure
    // message is enough to repeat it.
    std::mt19937 random(7);
    const Piece pieces[] = {W, SO, SC, QO, QC, EO, EC};
    for (int round = 0; round < 300; ++round) {
        std::vector<Piece> sentence(random() % 14);
        for (Piece& p : sentence)
            p = pieces[random() % 7];
        // Replaces the random sentence of 0 to 13 pieces with 40 to 79 equal brackets: openings in
        // even rounds such as 0 and 6, closings in odd ones such as 3 and 9. Nothing in these runs
        // can pair up by itself.
        if (round % 3 == 0)  // deep nesting, or only brackets
            sentence.assign(40 + random() % 40, round % 2 == 0 ? SO : EC);
        // Two bytes per piece and two to spare keep all node offsets within the text.
        const std::string text(2 * sentence.size() + 2, 'x');
        PhraseNode* tree = m_analyzer.Analyze(text, Sentence(sentence), 0, 0, false, false, m_segments);
        EXPECT_EQ(tree == nullptr, sentence.empty()) << round;
    }
}

TEST_F(KakariAnalyzerTest, StructureCostIsTwoHundredPerTopPhrasePlusNodeCost)
{
    m_analyzer.NewRoot();
    PhraseNode* suffix = m_analyzer.NewPhrase();
    suffix->kind = PhraseNode::kChartPhrase;
    suffix->candidates.resize(1);
    suffix->candidates[0].code = 0x7002;  // a suffix reading without a dependent: +196
    suffix->candidates[0].frameCost = 7;
    m_analyzer.GetRoot()->AppendChild(suffix);
    EXPECT_EQ(m_analyzer.StructureCost(m_analyzer.GetRoot()->FirstChild(), INT_MAX), 200 + 7 + 196);

    // Hanging the adverb under the suffix removes the 196 charged for a missing dependent, so the
    // total falls from 403 to 299.
    PhraseNode* adverb = m_analyzer.NewPhrase();
    adverb->kind = PhraseNode::kChartPhrase;
    adverb->data.category = 48;
    suffix->AddChildFirst(adverb);  // without a reading: the dependency costs 100; the adverb -4
    EXPECT_EQ(m_analyzer.StructureCost(suffix, INT_MAX), 200 + 7 - 4 + 100 - 4);
    EXPECT_EQ(m_analyzer.StructureCost(suffix, 100), 200 + 7 - 4 + 100 - 4);  // the bound stops after a phrase

    // Evaluations made so far count towards the limit, so the counter has to go back to 0 before a
    // limit of 1 can let one node through.
    Analysis().costEvaluationCount = 0;
    SetEvalLimit(1);  // only the first node is evaluated
    // The suffix alone gives 203, which shows that the first -4 of the full sum is its own. The
    // 100 for the dependency and the adverb's -4 are missing.
    EXPECT_EQ(m_analyzer.StructureCost(suffix, INT_MAX), 200 + 7 - 4);
    EXPECT_TRUE(Analysis().evalLimitReached);
    // Once the limit is reached a node costs 0, here instead of the adverb's -4.
    EXPECT_EQ(m_analyzer.NodeCost(adverb), 0);
}

TEST_F(KakariAnalyzerTest, NodeRulesAddTheirValues)
{
    struct Case {
        const char* what;
        std::function<void(PhraseNode&, PhraseNode&)> setUp;  // node, its noun parent
        std::int32_t cost;
    };
    // Costs written as sums come from several rules firing together. Two base penalties at 20 each
    // plus the extra 7 make 47. The verb form with flags 0xA costs 130, but adding 0x2000 brings
    // it down to 10. Mark 11 is the bit 0x800. The needs in word1 must lie within formFlags: 3 is
    // contained in 7, while 9 asks for the 8 that 7 lacks. Kind 8 costs 100 without attachment bit
    // 27 and earns -18 with it and the value 8.
    const Case cases[] = {
        {"nothing to say", [](PhraseNode&, PhraseNode&) {}, 0},
        {"a particle in the second particle slot", [](PhraseNode& n, PhraseNode&) { n.prevCaseCode = 0x103; }, 60},
        {"an adnominal の under a noun", [](PhraseNode& n, PhraseNode&) { n.secondCaseCode = 0x901; }, 4},
        {"base penalties and the extra cost", [](PhraseNode& n, PhraseNode&) { n.basePenaltyCount = 2; n.extraCost = 7; }, 47},
        {"phrase class 20 without a dependent", [](PhraseNode& n, PhraseNode&) { n.phraseClass = 20; }, 4},
        {"conjunctive 0x506 with mark 11", [](PhraseNode& n, PhraseNode&) { n.conjunctiveCode = 0x506; n.marks = 0x800; }, -10 + 60},
        {"a bare verb form under a noun", [](PhraseNode& n, PhraseNode&) { n.data.category = 33; n.data.flags = 0xA; }, 30 + 100},
        {"a bare verb form marked 0x2000", [](PhraseNode& n, PhraseNode&) { n.data.category = 33; n.data.flags = 0x200A; }, 10},
        {"a noun with と attached with 0x100", [](PhraseNode& n, PhraseNode&) { n.caseCode = 0x106; n.state = 0x100; }, -4},
        {"kind 8 with attachment bits 8 and 27", [](PhraseNode& n, PhraseNode&) { n.kind = 8; n.state = 0x8000008; }, -18},
        {"通り without a quoted predicate", [](PhraseNode& n, PhraseNode&) { n.candidates[0].code = 0x204; }, 30},
        {"a closed reading", [](PhraseNode& n, PhraseNode&) { n.candidates[0].exhausted = 1; }, -16},
        {"identification 0x301 on a place", [](PhraseNode& n, PhraseNode&) { n.particleCode = 0x301; n.candidates[0].features.Add(112); }, 20},
        {"the reading's needs are met", [](PhraseNode& n, PhraseNode&) { n.candidates[0].word1 = 3; n.formFlags = 7; }, -10},
        {"needs not met", [](PhraseNode& n, PhraseNode&) { n.candidates[0].word1 = 9; n.formFlags = 7; }, 0},
        {"special particle 0xC03 on a verb", [](PhraseNode& n, PhraseNode&) { n.data.category = 33; n.tailCodes[2] = 0xC03; }, 30},
        {"form bits on a noun under a marked noun",
         [](PhraseNode& n, PhraseNode& p) { n.data.kind = 1; n.data.flags = 2; p.data.flags = 2; }, 10 + 50},
        {"a time with form bits under a verb",
         [](PhraseNode& n, PhraseNode& p) { n.data.kind = 1; n.candidates[0].features.Add(104); p.data.category = 33; }, 10 + 20},
        {"form code 2 under a verb", [](PhraseNode& n, PhraseNode& p) { n.shortMarks = 2; p.data.category = 33; }, 80},
        {"a finite form-2 verb attached with 0x100",
         [](PhraseNode& n, PhraseNode&) { n.data.category = 33; n.data.kind = 2; n.state = 0x100; }, 10 + 10},
        {"a noun comma phrase in no slot", [](PhraseNode& n, PhraseNode&) { n.tailCodes[2] = 0xC01; }, 20},
        {"a time noun with identification 0x205 in no slot",
         [](PhraseNode& n, PhraseNode&) { n.particleCode = 0x205; n.candidates[0].features.Add(104); }, 40},
        {"a lone adverb with feature 3", [](PhraseNode& n, PhraseNode&) { n.data.category = 48; n.SetFeature(3); }, 4},
        {"an adjective without its plain form", [](PhraseNode& n, PhraseNode&) { n.data.category = 34; n.data.flags = 0x18; }, 16},
        {"a noun with の under a noun", [](PhraseNode& n, PhraseNode&) { n.caseCode = 0x109; }, 4},
        {"a conjunctive particle under a noun", [](PhraseNode& n, PhraseNode&) { n.conjunctiveCode = 0x502; }, 60},
        {"category class 5", [](PhraseNode& n, PhraseNode&) { n.data.category = 0x50; }, -20 + 10},
        {"kind 8 without attachment bit 27", [](PhraseNode& n, PhraseNode&) { n.kind = 8; }, 100},
        {"flag bit 0x40", [](PhraseNode& n, PhraseNode&) { n.data.flags = 0x40; }, 4},
        {"frame words without dependents to match", [](PhraseNode& n, PhraseNode&) { n.text3 = "x\ty"; }, 100},
    };
    // The untouched pair, a noun under a noun, costs 0 as the first case shows, so the cost of any
    // other case is due to what its setUp changes.
    for (const Case& c : cases) {
        PhraseNode parent;
        parent.kind = PhraseNode::kChartPhrase;
        parent.data.category = 0x10;
        // On the heap because DeletePhraseTree releases it below; the parent is a local and must
        // not be passed there.
        auto* node = new PhraseNode();
        node->kind = PhraseNode::kChartPhrase;
        node->data.category = 0x10;
        node->candidates.resize(1);
        parent.AddChildFirst(node);
        // Runs after the defaults and the link to the parent are in place, so a case can override
        // either node and rely on candidates[0].
        c.setUp(*node, parent);
        // Keeps the evaluations of earlier cases from using up the limit, which would turn costs
        // into 0.
        Analysis().costEvaluationCount = 0;
        EXPECT_EQ(m_analyzer.NodeCost(node), c.cost) << c.what;
        DeletePhraseTree(node);
    }
}

}  // namespace
