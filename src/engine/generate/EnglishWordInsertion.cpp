/*
 * Builds new word nodes and links them beside a given node, and builds a comma group that is left
 * for the caller to link. The V and A inserters share one helper and differ only in the word
 * class.
 */
#include "generate/EnglishWordInsertion.h"

#include "generate/EnglishNode.h"
#include "text/SJISText.h"

namespace {

EnglishNode* InsertWord(EnglishNode* node, const char* text, int wordClass, PhraseNode* phrase, std::int32_t item)
{
    auto* word = new EnglishNode(text, wordClass, phrase, item);
    if (node == nullptr)
        return word;
    // The side depends on the mode: after node in JK mode, otherwise in front.
    if (IsJKMode())
        node->InsertAfter(word);
    else
        node->InsertBefore(word);
    return word;
}

}  // namespace

EnglishNode* InsertVerbWordBefore(EnglishNode* node, const char* text, PhraseNode* phrase, std::int32_t item)
{
    return InsertWord(node, text, EnglishNode::kV, phrase, item);
}

EnglishNode* InsertAdjectiveWordBefore(EnglishNode* node, const char* text, PhraseNode* phrase, std::int32_t item)
{
    return InsertWord(node, text, EnglishNode::kA, phrase, item);
}

EnglishNode* MakeCommaGroup(PhraseNode* phrase)
{
    auto* group = new EnglishNode(EnglishNode::kSYMP);
    group->AppendChild(new EnglishNode(",", EnglishNode::kCOMMA, phrase, phrase != nullptr ? 0xC01 : 0));
    return group;
}
