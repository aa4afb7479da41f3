/*
 * Checks the lists of alternatives and parts of speech offered for a word, on small phrase trees
 * with source and target words linked by hand. A lookup may start from the target or from the
 * source word. Besides filling the caller's list, it leaves a context and a prepared mark behind,
 * which are read right after the call they belong to. The detailed mode is a global switch that
 * changes the text of the entries, so it has to be turned off again.
 */
#include "PhraseTreeBuilder.h"
#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/SentenceWordList.h"
#include "generate/SjisLiteral.h"
#include "generate/WordEquivalents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The texts of a list without their dictionary codes.
std::vector<std::string> Texts(const std::vector<std::string>& list)
{
    // Cuts the two-character code from each entry. An entry shorter than that would make substr
    // throw.
    std::vector<std::string> out;
    for (const std::string& entry : list)
        out.push_back(entry.substr(2));
    return out;
}

TEST(WordEquivalents, AWholePhraseListOffersTheEntrysTranslationsOnceAndAFixedListAsItStands)
{
    PhraseTreeBuilder tree;
    PhraseNode& book = tree.Add(PhraseTreeBuilder::kNoun, "book");
    SourceWord source;
    source.phrase = &book;
    TargetWord target;
    target.text = "book";
    target.source = &source;
    // The words point at each other, so the lookup finds the same pair from either end. All of
    // them are locals, and must outlive the calls below.
    source.firstTarget = &target;

    std::vector<std::string> list;
    EXPECT_EQ(GetWordEquivalents(&target, nullptr, list, 1, 0), 1) << "selected and candidate pattern give it once";
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"book"}));
    // The same list is passed again and still holds one entry, so a call replaces the contents and
    // doesn't append.
    EXPECT_EQ(GetWordEquivalents(nullptr, &source, list, 1, 0), 1) << "reached from the source word";
    // Maps a place in the list to a translation of the entry: the first line offered comes from
    // translation 0.
    EXPECT_EQ(CurrentEquivalentsContext().translationOf[0], 0);
    EXPECT_TRUE(CurrentEquivalentsContext().fromEntry);
    EXPECT_FALSE(IsEquivListPrepared()) << "a whole-phrase list is not one of the prepared kinds";

    // The word's own text is book, yet tome stays in front: a fixed list is neither sorted nor
    // merged with the entry's translations. The codes are compared too, so the whole strings are
    // checked.
    target.equivalents = {"01tome", "01book"};
    EXPECT_EQ(GetWordEquivalents(&target, nullptr, list, 1, 0), 2);
    EXPECT_EQ(list, target.equivalents) << "a fixed list is returned as it stands";
    EXPECT_TRUE(IsEquivListPrepared());
    // With neither a target nor a source word there is nothing to look up, and the count is 0.
    EXPECT_EQ(GetWordEquivalents(nullptr, nullptr, list, 1, 0), 0);
}

TEST(WordEquivalents, AHiddenArticleOffersBothArticlesAndInMode0None)
{
    PhraseTreeBuilder tree;
    PhraseNode& book = tree.Add(PhraseTreeBuilder::kNoun, "book");
    SourceWord source;
    source.phrase = &book;
    // The article node has a kind but no text, and the target word has none either, so the offers
    // come from the kind alone.
    EnglishNode article(EnglishNode::kDEF);
    TargetWord target;
    target.node = &article;
    target.source = &source;
    std::vector<std::string> list;
    // Mode 0 adds the choice of no article as a third entry; mode 1 below offers just the two
    // articles.
    EXPECT_EQ(GetWordEquivalents(&target, nullptr, list, 0, 0), 3);
    EXPECT_EQ(list, (std::vector<std::string>{"00the", "00a", "00" + SjisLiteral("(冠詞なし)")}));
    EXPECT_EQ(GetWordEquivalents(&target, nullptr, list, 1, 0), 2);
    // The article in use is listed first, so changing the kind from definite to indefinite swaps
    // the two entries.
    article.kind = EnglishNode::kINDEF;
    GetWordEquivalents(&target, nullptr, list, 1, 0);
    EXPECT_EQ(list, (std::vector<std::string>{"00a", "00the"}));
    EXPECT_TRUE(IsEquivListPrepared());
}

TEST(WordEquivalents, PartsOfSpeechNameTheCategoryOrAFunctionWord)
{
    PhraseTreeBuilder tree;
    PhraseNode& noun = tree.Add(PhraseTreeBuilder::kNoun, "book");
    noun.data.start = 0;
    noun.data.end = 4;
    // The item is recorded with 2, the same number as the offset of the particle below.
    noun.data.items.push_back({0x102, nullptr, 2});
    SourceWord head;
    head.phrase = &noun;
    SourceWord particle;
    particle.phrase = &noun;
    // Both words share one phrase and differ only in the offset. The head, at the default offset,
    // is named as a noun, the particle as a function word.
    particle.offset = 2;
    std::vector<std::string> list;
    EXPECT_EQ(GetPartOfSpeechList(&head, list), 1);
    EXPECT_EQ(list, (std::vector<std::string>{"01" + SjisLiteral("名詞")}));
    EXPECT_EQ(GetPartOfSpeechList(&particle, list), 1);
    EXPECT_EQ(list, (std::vector<std::string>{"01" + SjisLiteral("付属語")}));
    PhraseNode& symbol = tree.AddSymbol(1, "");
    SourceWord mark;
    mark.phrase = &symbol;
    // A symbol has no part of speech to offer, so the count is 0.
    EXPECT_EQ(GetPartOfSpeechList(&mark, list), 0);
}

}  // namespace

namespace {

// Switches the detailed mode on for one test.
struct DetailedScope {
    // The destructor ends the mode even when an ASSERT leaves the block early. It sets false and
    // not the earlier value, so an inner scope would end the mode for an outer one.
    DetailedScope() { SetDetailedEquivalents(true); }
    ~DetailedScope() { SetDetailedEquivalents(false); }
};

}  // namespace

// The state dump's lists: every translation followed by two tabs and its detail, numbered among the
// patterns of one source line; an item the English marks with feature 45 lists "dummy" and the
// entry its phrase hangs from.
TEST(WordEquivalents, TheDetailedModeWritesEachEntrysDetailAfterTwoTabs)
{
    PhraseTreeBuilder tree;
    // The parent's entry has two translations, and book hangs from it. The parent matters only for
    // the dummy entry at the end, whose detail must mention read.
    PhraseNode& verb = tree.AddEntry(PhraseTreeBuilder::kVerb, "= read(V)\n= peruse(V)");
    PhraseNode& book = tree.Add(PhraseTreeBuilder::kNoun, "book", &verb);
    SourceWord source;
    source.phrase = &book;
    TargetWord target;
    target.text = "book";
    target.source = &source;
    source.firstTarget = &target;

    std::vector<std::string> list;
    ASSERT_EQ(GetWordEquivalents(&target, nullptr, list, 1, 0), 1);
    EXPECT_EQ(list[0].find('\t'), std::string::npos) << "no detail outside the detailed mode";
    {
        DetailedScope detailed;
        ASSERT_EQ(GetWordEquivalents(&target, nullptr, list, 1, 0), 1);
        const std::size_t tabs = list[0].find("\t\t");
        ASSERT_NE(tabs, std::string::npos) << "[" << list[0] << "]";
        // The two-character code is skipped and the text up to the tabs is taken: in "01book"
        // followed by tabs, the tabs start at 6, so 4 characters from position 2 give "book".
        EXPECT_EQ(list[0].substr(2, tabs - 2), "book") << "the equivalent comes first";
        const std::string detail = list[0].substr(tabs + 2);
        EXPECT_NE(detail.find("#1 "), std::string::npos) << detail;
        EXPECT_NE(detail.find("book"), std::string::npos) << "the translation in source form: " << detail;

        // An item of the book phrase whose English node has feature 45.
        EnglishNode marked(EnglishNode::kN);
        marked.SetFeature(45);
        TargetWord item;
        item.node = &marked;
        SourceWord itemSource;
        itemSource.phrase = &book;
        itemSource.itemCode = 0x500;
        // Only the link from target to source is set at first. The link back follows after the
        // first call, so the same source word is asked once without and once with a target.
        item.source = &itemSource;
        ASSERT_EQ(GetWordEquivalents(nullptr, &itemSource, list, 1, 0), 0) << "no target: an ordinary item list";
        itemSource.firstTarget = &item;
        ASSERT_EQ(GetWordEquivalents(nullptr, &itemSource, list, 1, 0), 1);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // beginning of the entry.
        EXPECT_EQ(list[0].rfind("01dummy\t\tfrom ", 0), 0u) << list[0];
        EXPECT_NE(list[0].find("read"), std::string::npos) << "the parent's entry in source form: " << list[0];
    }
    // Asks again after the block has ended, with the same words as before, so a detail in the list
    // could only come from a mode left on.
    ASSERT_EQ(GetWordEquivalents(&target, nullptr, list, 1, 0), 1);
    EXPECT_EQ(list[0].find('\t'), std::string::npos) << "the mode ends with the scope";
}
