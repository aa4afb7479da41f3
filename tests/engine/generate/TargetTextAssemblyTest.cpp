// The sentence text from target words: blanks, join markers, capitals and offsets.

#include "generate/EnglishNode.h"
#include "generate/SentenceWordList.h"
#include "generate/TargetTextAssembly.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Assembled {
    std::string text;
    // Taken from the words after assembly, which fills in where each one landed in the text.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;  // offset, length per word
};

// The node list may be shorter than the word list; words beyond it get no node. The nodes stay the
// caller's and must outlive the call.
Assembled Assemble(const std::vector<std::string>& words, bool tagAware = false, bool noCapitals = false,
                   const std::vector<EnglishNode*>& nodes = {})
{
    SentenceWordList list;
    list.tagAware = tagAware;
    list.noCapitals = noCapitals;
    for (std::size_t i = 0; i < words.size(); ++i) {
        auto* word = new TargetWord;
        word->text = words[i];
        word->node = i < nodes.size() ? nodes[i] : nullptr;
        list.AddTargetWord(word);
    }
    Assembled out;
    EXPECT_EQ(AssembleTargetText(list, out.text), 0);
    for (const auto& word : list.targetWords)
        out.spans.emplace_back(word->offset, word->length);
    return out;
}

TEST(TargetTextAssembly, ThisIsAPen)
{
    const Assembled a = Assemble({"this", "is", "a", "pen", "."});
    EXPECT_EQ(a.text, "This is a pen.");
    // The blank belongs to no word: "this" covers 0 to 3 and "is" starts at 5. The period follows
    // "pen" without a gap, at 13.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> spans = {{0, 4}, {5, 2}, {8, 1}, {10, 3}, {13, 1}};
    EXPECT_EQ(a.spans, spans);
}

TEST(TargetTextAssembly, BlanksFollowPunctuationAndJoinMarkers)
{
    struct Case {
        std::vector<std::string> words;
        const char* text;
    };
    // A marker at the start of a word drops the blank before it, one at the end the blank after
    // it, and "@-" leaves the hyphen in the text. An empty word adds no second blank. A leading
    // comma uses up the capital, so "then" stays small.
    const Case cases[] = {
        {{"\"+@", "hello", "@+.\""}, "\"Hello.\""},
        {{"ca", "@+n't"}, "Can't"},
        {{"can+@", "not"}, "Cannot"},
        {{"well", "@-known"}, "Well-known"},
        {{"pre-@", "war"}, "Pre-war"},
        {{"(", "see", "above", ")"}, "(see above)"},
        {{"one", ",", "two", ";", "three", ":", "four"}, "One, two; three: four"},
        {{",", "then"}, ", then"},
        {{"made", "by", "Inc.", "."}, "Made by Inc."},
        {{"a", "", "b"}, "A b"},
        {{"x", "'s", "y"}, "X's y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Assemble(c.words).text, c.text);
    }
    const Assembled inc = Assemble({"made", "by", "Inc.", "."});
    // "Made by Inc." is 12 characters long, so the dropped period keeps a place at the end with
    // length 0.
    EXPECT_EQ(inc.spans.back(), std::make_pair(12u, 0u)) << "the doubled period is not written";
}

TEST(TargetTextAssembly, CapitalsFollowTheFlags)
{
    EXPECT_EQ(Assemble({"this", "is"}, false, true).text, "this is") << "no capitals";
    // Tag-aware: a word that begins a tag keeps the capital waiting for the word after the tag.
    EXPECT_EQ(Assemble({"<b>", "this"}, true).text, "<b> This");
    EnglishNode noCapital("word", EnglishNode::kN);
    // Feature 24 on the first word's node keeps its small letter, and the capital is not passed on
    // to the next word.
    noCapital.SetFeature(24);
    EXPECT_EQ(Assemble({"iPhone", "x"}, false, false, {&noCapital}).text, "iPhone x");
    EnglishNode boundary(".", EnglishNode::kPERIOD);
    boundary.SetFeature(23);
    EXPECT_EQ(Assemble({"one", ".", "two"}, false, false, {nullptr, &boundary}).text, "One.Two")
        << "feature 23 asks for a capital after the word";
}

TEST(TargetTextAssembly, EmptyListGivesEmptyText)
{
    EXPECT_EQ(Assemble({}).text, "");
}

}  // namespace
