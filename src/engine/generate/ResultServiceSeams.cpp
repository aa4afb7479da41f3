#include "generate/ResultServiceSeams.h"

#include "analysis/PhraseNode.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishSeams.h"

namespace {

constexpr std::int32_t kDeterminerWord = 83;

}  // namespace

int ChooseDeterminer(EnglishNode*, EnglishNode*, int, bool)
{
    return 0;
}

EnglishNode* BuildAdjectivePhrase(EnglishGenerator&, PhraseNode* phrase, EnglishNode** extra, std::vector<int>&)
{
    if (extra != nullptr)
        *extra = nullptr;
    if (phrase == nullptr)
        return nullptr;
    const JDTransElem* elem = PhraseWordElement(*phrase);
    const bool determiner = elem != nullptr && elem->word->epos == kDeterminerWord;
    auto* word = new EnglishNode(PhraseWordText(*phrase).c_str(), determiner ? EnglishNode::kDM : EnglishNode::kA,
                                 phrase, 0);
    word->SetTransElem(elem);
    auto* group = new EnglishNode(determiner ? EnglishNode::kDMP : EnglishNode::kAP_SIMPLE);
    group->AppendChild(word);
    group->SetSourcePhrase(phrase);
    return group;
}

EnglishNode* BuildNounModifier(EnglishGenerator& generator, PhraseNode* phrase, std::vector<int>&)
{
    if (phrase == nullptr)
        return nullptr;
    auto* group = new EnglishNode(EnglishNode::kDMP);
    NounGroupRequest request;
    group->AppendChild(generator.BuildNounGroup(phrase, request));
    return group;
}

EnglishNode* ReduceRelativeClause(EnglishNode*, bool, bool, EnglishNode** extra)
{
    if (extra != nullptr)
        *extra = nullptr;
    return nullptr;
}
