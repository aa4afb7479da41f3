/*
 * Marks the output words at which the span groups of the source begin and end. MarkSourceSpans
 * first finds the closing period and the last word before it; CollectSpanWords then walks the tree
 * and gathers one SpanRecord per group number in the shared SpanWalk. The marks are written after
 * the walk, since a later word can still change a group's last word, data or tag.
 */
#include "generate/EnglishGenerator.h"

#include "analysis/PhraseNode.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishTreeOps.h"

#include <map>

namespace {

constexpr int kMaxDepth = 1000;
constexpr int kTagFeature = 9;
constexpr int kMarkOpensData = 1;
constexpr int kMarkClosesTag = 2;
constexpr int kMarkGroupBase = 2;  // group mark m gives the last word mark m + 2

// A later word replaces the last word, and also the tag and the data when its phrase has them; a
// mark once set stays unless the group reaches the final period.
struct SpanRecord {
    EnglishNode* first = nullptr;
    EnglishNode* last = nullptr;
    std::shared_ptr<const PhraseSpanData> data;
    PhraseNode* tag = nullptr;
    int mark = 0;
};

struct SpanWalk {
    std::map<std::int32_t, SpanRecord> records;
    EnglishNode* finalMark = nullptr;
    EnglishNode* lastWord = nullptr;
    EnglishNode* previous = nullptr;
};

bool EndsNoGroup(int kind)
{
    return kind == EnglishNode::kP || kind == EnglishNode::kPOST || kind == EnglishNode::kDSM ||
           kind == EnglishNode::kDEF || kind == EnglishNode::kINDEF;
}

bool IsArticle(const EnglishNode* node)
{
    return node != nullptr && (node->kind == EnglishNode::kDEF || node->kind == EnglishNode::kINDEF);
}

void CollectSpanWords(EnglishNode* node, SpanWalk& walk, int depth)
{
    if (depth > kMaxDepth)
        return;
    EnglishNode* child = node->FirstChild();
    for (int steps = 0; child != nullptr && child->IsReal() && steps < EnglishNode::kMaxSiblingSteps; ++steps) {
        CollectSpanWords(child, walk, depth + 1);
        child = child->next;
    }
    if (!node->IsWord())
        return;
    PhraseNode* phrase = nullptr;
    // These kinds do not extend a group by themselves, yet they still become walk.previous below,
    // from where an article can be taken in.
    if (!EndsNoGroup(node->kind))
        phrase = node->sourcePhrase != nullptr ? node->sourcePhrase
                 : node->kind != EnglishNode::kR ? node->relatedPhrase
                                                 : nullptr;
    if (IsRealPhrase(phrase) && phrase->spanGroup > 0) {
        const std::int32_t group = phrase->spanGroup;
        SpanRecord& record = walk.records[group];
        const bool lastIsEnd = walk.finalMark != nullptr && node == walk.lastWord;
        EnglishNode* last = lastIsEnd ? walk.finalMark : node;
        if (record.first != nullptr) {
            record.last = last;
        } else {
            record.first = node;
            record.last = last;
            // Take "the house" in group 4: "the" was passed over, so "house" opens the group and
            // the start moves back to "the" if its phrase is in group 4 too.
            const EnglishNode* before = walk.previous;
            if (IsArticle(before) && before->sourcePhrase != nullptr && before->sourcePhrase->spanGroup == group)
                record.first = walk.previous;
        }
        if (phrase->TestFeature(kTagFeature))
            record.tag = phrase;
        if (phrase->spanData != nullptr)
            record.data = phrase->spanData;
        // A group that ends at the period gets no group mark. Otherwise feature 31 without 30, for
        // example, gives mark 2, which later sets feature 2 + 2 = 4 on the last word.
        if (walk.finalMark != nullptr && record.last == walk.finalMark)
            record.mark = 0;
        else if (record.mark == 0)
            record.mark = phrase->TestFeature(30) ? 1 : phrase->TestFeature(31) ? 2 : phrase->TestFeature(32) ? 3 : 0;
    }
    walk.previous = node;
}

}  // namespace

void EnglishGenerator::MarkSourceSpans(EnglishNode* root, PhraseNode* phraseRoot)
{
    if (root == nullptr || !root->IsReal())
        return;
    SpanWalk walk;
    EnglishNode* last = root->LastChild();
    if (last != nullptr && last->kind == EnglishNode::kPERIOD) {
        walk.finalMark = last;
        for (EnglishNode* before = last->prev; before != nullptr && before->IsReal() && walk.lastWord == nullptr;
             before = before->prev)
            walk.lastWord = FindLastWordNode(before);
    } else if (last != nullptr && last->IsReal()) {
        walk.lastWord = FindLastWordNode(last);
    }
    CollectSpanWords(root, walk, 0);
    for (auto& [group, record] : walk.records) {
        if (record.first == nullptr || record.last == nullptr)
            continue;
        if (record.data != nullptr && !record.data->values.empty()) {
            record.first->SetFeature(kMarkOpensData);
            record.first->spanData = record.data;
        }
        // The search from phraseRoot covers a group in which no collected word carried the tag.
        PhraseNode* tag = record.tag != nullptr ? record.tag : FindTaggedPhrase(phraseRoot, group, kWalkBrackets);
        if (tag != nullptr) {
            record.last->SetFeature(kMarkClosesTag);
            record.last->tagPhrase = tag;
        }
        if (record.mark != 0)
            record.last->SetFeature(record.mark + kMarkGroupBase);
    }
}
