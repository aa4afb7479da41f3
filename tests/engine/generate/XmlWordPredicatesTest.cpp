// The questions the XML writer asks of the words of a translation.

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/SentenceWordList.h"
#include "generate/XmlWordPredicates.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlWordPredicates, ArticlesCountedWordsAndCopulas)
{
    EnglishNode article("the", EnglishNode::kDEF);
    // The word only points to its node, so setting a feature on article later changes the answer
    // for word.
    TargetWord word("the", &article);
    EXPECT_TRUE(IsArticleWord(word));
    article.SetFeature(36);
    EXPECT_FALSE(IsArticleWord(word)) << "an article the source shows";
    EnglishNode noun("book", EnglishNode::kN);
    word.node = &noun;
    EXPECT_FALSE(IsArticleWord(word));
    word.node = nullptr;
    EXPECT_FALSE(IsArticleWord(word));

    EXPECT_FALSE(IsNumeralLinkedWord(noun));
    JDTransElem element;
    // The numeral link can come from code 109 in the translation element or, as with counted
    // below, from feature 49 on the node.
    element.ginfo = {25, 109};
    noun.SetTransElem(&element);
    EXPECT_TRUE(IsNumeralLinkedWord(noun)) << "code 109";
    EnglishNode counted("three", EnglishNode::kQN);
    counted.SetFeature(49);
    EXPECT_TRUE(IsNumeralLinkedWord(counted));

    PhraseNode phrase;
    EXPECT_FALSE(IsCopulaClassPhrase(phrase));
    phrase.data.flags = 0x10;
    EXPECT_FALSE(IsCopulaClassPhrase(phrase)) << "both flags needed";
    // 0x18 is 0x10 and 0x08 together; 0x10 alone was refused above.
    phrase.data.flags = 0x18;
    EXPECT_TRUE(IsCopulaClassPhrase(phrase));
    // Clearing the flags leaves the conjugation type 46 of the entry as the only possible reason
    // for the next answer.
    phrase.data.flags = 0;
    JDEntry entry;
    entry.conjType = 46;
    phrase.data.entry = &entry;
    EXPECT_TRUE(IsCopulaClassPhrase(phrase));
    // The entry is destroyed before phrase because it was declared later, so the pointer is taken
    // out first.
    phrase.data.entry = nullptr;
}

TEST(XmlWordPredicates, AWordWithoutPhraseHasTheDefaultOrigin)
{
    // A null word and a word without a phrase must give the same origin, in kind and in dictionary
    // code.
    const JDOrigin none = SourceWordOrigin(nullptr);
    EXPECT_EQ(none.kind, 0);
    SourceWord word;
    const JDOrigin alone = SourceWordOrigin(&word);
    EXPECT_EQ(alone.kind, none.kind);
    std::string code;
    alone.GetDictCode(code);
    std::string noneCode;
    none.GetDictCode(noneCode);
    EXPECT_EQ(code, noneCode);
}

}  // namespace
