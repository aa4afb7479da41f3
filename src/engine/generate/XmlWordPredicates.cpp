/*
 * Answers yes-or-no questions about single words and phrases from their features, flags and
 * dictionary data, and finds the origin of a source word's description.
 */
#include "generate/XmlWordPredicates.h"

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/SentenceWordList.h"

#include <algorithm>

namespace {

constexpr int kHiddenArticleFeature = 36;
constexpr int kCountedFeature = 49;
constexpr std::int32_t kCountedCode = 109;

}  // namespace

bool IsArticleWord(const TargetWord& word)
{
    const EnglishNode* node = word.node;
    // A word without a node is not an article.
    return node != nullptr && (node->kind == EnglishNode::kDEF || node->kind == EnglishNode::kINDEF) &&
           !node->TestFeature(kHiddenArticleFeature);
}

bool IsNumeralLinkedWord(const EnglishNode& node)
{
    if (node.TestFeature(kCountedFeature))
        return true;
    // The dictionary element may be missing; feature 49 alone then decides.
    const JDTransElem* element = node.transElem.get();
    return element != nullptr && std::find(element->ginfo.begin(), element->ginfo.end(), kCountedCode) != element->ginfo.end();
}

bool IsCopulaClassPhrase(const PhraseNode& phrase)
{
    // Both bits are required. With only one of them set the conjugation class below still decides.
    if ((phrase.data.flags & 0x18u) == 0x18u)
        return true;
    // A phrase without entry gets class 0, which matches neither copula class.
    const std::int32_t conjugation = phrase.data.entry != nullptr ? phrase.data.entry->conjType : 0;
    return conjugation == 45 || conjugation == 46;
}

JDOrigin SourceWordOrigin(const SourceWord* word)
{
    if (word == nullptr || word->phrase == nullptr)
        return JDOrigin{0, -1, -1};
    return word->phrase->GetDescriptionOrigin(static_cast<std::int32_t>(word->itemCode));
}
