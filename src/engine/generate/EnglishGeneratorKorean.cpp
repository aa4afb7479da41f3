#include "generate/EnglishGenerator.h"

#include "analysis/PhraseNode.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishTreeOps.h"

#include <memory>

namespace {

constexpr int kMaxDepth = 1000;

std::uint32_t SourceKey(const EnglishNode& word)
{
    const PhraseNode& phrase = *word.sourcePhrase;
    if (word.itemCode != 0)
        for (const BDataItem& item : phrase.data.items)
            if (item.code == word.itemCode)
                return static_cast<std::uint32_t>(item.offset);
    return phrase.data.start;
}

void CollectWords(EnglishNode* node, std::vector<KeyedNode>& words, int depth)
{
    if (depth > kMaxDepth)
        return;
    EnglishNode* child = node->FirstChild();
    for (int steps = 0; child != nullptr && child->IsReal() && steps < EnglishNode::kMaxSiblingSteps; ++steps) {
        if (child->IsWord() && child->kind != EnglishNode::kDEF && child->kind != EnglishNode::kINDEF &&
            !child->text.empty() && child->sourcePhrase != nullptr)
            words.push_back(KeyedNode{SourceKey(*child), child});
        CollectWords(child, words, depth + 1);
        child = child->next;
    }
}

// A stable insertion sort: an entry moves in front of an earlier one only when it is strictly
// ordered before it. The order is no strict weak ordering (an A word goes before a DSM word of the
// same key, all else of that key keeps its place), which the library's sorts require.
void SortStably(std::vector<KeyedNode>& words)
{
    for (std::size_t i = 1; i < words.size(); ++i) {
        const KeyedNode entry = words[i];
        std::size_t j = i;
        while (j > 0 && CompareKeyedNodes(entry, words[j - 1])) {
            words[j] = words[j - 1];
            --j;
        }
        words[j] = entry;
    }
}

}  // namespace

EnglishNode* EnglishGenerator::ArrangeKoreanWordOrder(EnglishNode* root)
{
    std::unique_ptr<EnglishNode> old(root);
    auto ordered = std::make_unique<EnglishNode>(EnglishNode::kS);
    if (root == nullptr)
        return ordered.release();
    std::vector<KeyedNode> words;
    CollectWords(root, words, 0);
    SortStably(words);
    for (const KeyedNode& entry : words)
        ordered->AppendChild(entry.node->Unlink());
    return ordered.release();
}
