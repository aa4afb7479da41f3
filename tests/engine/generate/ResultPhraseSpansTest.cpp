// The English ranges that render the caller's source spans.

#include "analysis/PhraseNode.h"
#include "generate/EnglishNode.h"
#include "generate/ResultPhraseSpans.h"
#include "generate/SentenceWordList.h"
#include "generate/TargetTextAssembly.h"
#include "pipeline/PhraseSpan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using K = EnglishNode::Kind;

// A translated sentence built word by word: source words by their byte ranges, English words with
// their node kinds and links.
class Sentence {
public:
    SourceWord* Source(std::uint32_t offset, std::uint32_t length)
    {
        auto* word = new SourceWord;
        word->offset = offset;
        word->length = length;
        word->phrase = &m_phrase;
        return m_list.AddSourceWord(word);
    }
    // An English word rendering source (its own phrase when it has one); related: a word made for
    // a phrase of no source word of its own (an article), in span k's phrase when k >= 0.
    EnglishNode* Target(const char* text, int kind, SourceWord* source, int relatedSpan = -1)
    {
        m_nodes.push_back(std::make_unique<EnglishNode>(text, kind));
        EnglishNode* node = m_nodes.back().get();
        auto* word = new TargetWord(text, node);
        word->source = source;
        if (relatedSpan >= 0) {
            m_related.push_back(std::make_unique<PhraseNode>());
            m_related.back()->featureSetB.Set(static_cast<std::size_t>(relatedSpan) + 1);
            node->relatedPhrase = m_related.back().get();
        } else if (source != nullptr) {
            node->sourcePhrase = &m_phrase;
        }
        m_list.AddTargetWord(word);
        return node;
    }
    struct Projection {
        int result = 0;
        std::vector<std::string> texts;  // the English of each given span; "-" for none
    };
    Projection Project(const std::vector<PhraseSpan>& spans, std::size_t sourceLength, bool strict, bool keepWhole = false)
    {
        std::string text;
        EXPECT_EQ(AssembleTargetText(m_list, text), 0);
        PhraseSpanList given;
        given.spans = spans;
        PhraseSpanList sorted = given;
        sorted.Sort();
        PhraseSpanList result;
        Projection out;
        out.result = ProjectPhraseSpans(&m_list, given, sorted, result, sourceLength, keepWhole, strict);
        EXPECT_EQ(result.Size(), spans.size());
        for (const PhraseSpan& span : result.spans)
            out.texts.push_back(span.id == -1 ? "-" : text.substr(span.start, span.length));
        return out;
    }

private:
    PhraseNode m_phrase;
    std::vector<std::unique_ptr<PhraseNode>> m_related;
    std::vector<std::unique_ptr<EnglishNode>> m_nodes;
    SentenceWordList m_list;
};

PhraseSpan Span(std::int32_t id, std::uint32_t start, std::uint32_t length)
{
    return PhraseSpan{id, -1, start, length, 0};
}

TEST(ResultPhraseSpans, ANounSpanTakesItsArticleAndAnArticleAloneIsItsOwnRange)
{
    // 本を読む "Read a book": the article renders the noun's phrase, not a source word.
    Sentence s;
    SourceWord* book = s.Source(0, 2);
    s.Source(2, 2);  // を, which the English leaves out
    SourceWord* read = s.Source(4, 4);
    s.Target("read", K::kV, read);
    s.Target("a", K::kINDEF, nullptr, 0);
    s.Target("book", K::kN, book);
    EXPECT_EQ(s.Project({Span(1, 0, 2), Span(2, 4, 4)}, 8, true).texts, (std::vector<std::string>{"a book", "Read"}));

    // A span over a particle whose English is an article.
    Sentence t;
    SourceWord* noun = t.Source(0, 2);
    SourceWord* wa = t.Source(2, 2);
    t.Target("the", K::kDEF, wa);
    t.Target("book", K::kN, noun);
    const Sentence::Projection p = t.Project({Span(7, 2, 2)}, 4, true);
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.texts, (std::vector<std::string>{"The"}));
}

TEST(ResultPhraseSpans, ASpanSplitByAnotherWordFailsWhenStrictAndIsCoveredOtherwise)
{
    // Source order x z y, English order x y z: the span over x and z is split by y.
    Sentence s;
    SourceWord* x = s.Source(0, 2);
    SourceWord* z = s.Source(2, 2);
    SourceWord* y = s.Source(4, 2);
    s.Target("ex", K::kN, x);
    s.Target("why", K::kN, y);
    s.Target("zed", K::kN, z);
    EXPECT_EQ(s.Project({Span(1, 0, 4)}, 6, true).result, -1);
    const Sentence::Projection lax = s.Project({Span(1, 0, 4)}, 6, false);
    EXPECT_EQ(lax.result, 0);
    EXPECT_EQ(lax.texts, (std::vector<std::string>{"Ex why zed"}));
}

TEST(ResultPhraseSpans, ASpanNoWordRendersFailsWhenStrictAndHasNoRangeOtherwise)
{
    Sentence s;
    SourceWord* a = s.Source(0, 2);
    s.Source(2, 2);  // a particle the English leaves out
    s.Target("cat", K::kN, a);
    EXPECT_EQ(s.Project({Span(1, 2, 2)}, 4, true).result, -1);
    const Sentence::Projection lax = s.Project({Span(1, 2, 2), Span(2, 0, 2)}, 4, false);
    EXPECT_EQ(lax.result, 0);
    EXPECT_EQ(lax.texts, (std::vector<std::string>{"-", "Cat"}));
}

TEST(ResultPhraseSpans, OverlappingRangesWidenTheEarlierOne)
{
    // Source x z y, English x z y: span 1 (x z) gives "ex zed", span 2 (z y) "zed why".
    Sentence s;
    SourceWord* x = s.Source(0, 2);
    SourceWord* z = s.Source(2, 2);
    SourceWord* y = s.Source(4, 2);
    s.Target("ex", K::kN, x);
    s.Target("zed", K::kN, z);
    s.Target("why", K::kN, y);
    const Sentence::Projection p = s.Project({Span(1, 0, 4), Span(2, 2, 4)}, 6, true);
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.texts, (std::vector<std::string>{"Ex zed why", "zed why"}));
}

TEST(ResultPhraseSpans, AWholeSentenceSpanTakesEveryWordUnlessKept)
{
    Sentence s;
    SourceWord* a = s.Source(0, 2);
    SourceWord* b = s.Source(2, 2);
    s.Target("the", K::kDEF, nullptr);
    s.Target("cat", K::kN, a);
    s.Target("runs", K::kV, b);
    EXPECT_EQ(s.Project({Span(1, 0, 4), Span(2, 2, 2)}, 4, true).texts, (std::vector<std::string>{"The cat runs", "runs"}));
    // Kept as a span like any other, the unplaced article stays out.
    EXPECT_EQ(s.Project({Span(1, 0, 4)}, 4, false, true).texts, (std::vector<std::string>{"cat runs"}));
}

TEST(ResultPhraseSpans, NoWordListOrNoSpansEmptiesTheResult)
{
    PhraseSpanList given;
    given.spans = {Span(1, 0, 2)};
    PhraseSpanList result = given;
    EXPECT_EQ(ProjectPhraseSpans(nullptr, given, given, result, 2, false, true), 0);
    EXPECT_TRUE(result.Empty());
    SentenceWordList list;
    result = given;
    EXPECT_EQ(ProjectPhraseSpans(&list, given, PhraseSpanList{}, result, 2, false, true), 0);
    EXPECT_TRUE(result.Empty());
}

}  // namespace
