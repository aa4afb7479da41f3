/*
 * Sets flags and kinds in place, leaving the links and items of the sequence alone.
 * MarkLastPosition has to run before AdjustNodeKinds, which finds the sentence-final predicate by
 * flag 0x1000; SpreadPredicateFlags depends on neither.
 */
#include "analysis/passes/NodeMarks.h"

#include "analysis/passes/PassTerms.h"

using namespace passterms;

void MarkLastPosition(BData* sequence)
{
    BData* last = nullptr;
    // Tests only the head of a position; a later hit replaces an earlier one, so noun, verb, 。
    // leaves the verb.
    for (BData* position = sequence; position != nullptr; position = position->next)
        if (!IsPunctuation(*position))
            last = position;
    for (BData* node = last; node != nullptr; node = node->nextAlternative)
        node->flags |= 0x1000;
}

void AdjustNodeKinds(BData* sequence)
{
    ForEachNode(sequence, [](BData& node) {
        if (node.category == kAdjective && node.items.size() == 1 && node.items[0].code == kComma &&
            node.entry != nullptr && node.entry->conjType == 0)
            node.kind = 0;
        // Excludes the comma case above, as 0xC01 has class 0xC00; a node without items gives 0
        // and fails too.
        if ((node.flags & 0x1000) && (node.category == kAdjective || node.category == kVerb) &&
            ParticleClass(LastItemCode(node)) == 0x300)
            node.kind = 4;
    });
}

void SpreadPredicateFlags(BData* sequence)
{
    bool bareNounSeen = false;
    for (BData* position = sequence; position != nullptr; position = position->next) {
        bool verbLike = false;
        bool adjectiveLike = false;
        for (BData* node = position; node != nullptr; node = node->nextAlternative) {
            if (node->category == kVerb && HasFlags(*node, 0x2 | 0x8))
                verbLike = true;
            if (node->category == kAdjective && (node->flags & 0x10)) {
                adjectiveLike = true;
                if (bareNounSeen)
                    node->flags |= 0x8000;
            }
        }
        // Needs a second walk because a noun may precede the predicate in the chain.
        for (BData* node = position; node != nullptr; node = node->nextAlternative) {
            if (node->category != kNoun)
                continue;
            if (verbLike)
                node->flags |= 0x2;
            if (adjectiveLike)
                node->flags |= 0x10;
            // Set after this position's adjectives were tested and never reset, so it affects
            // adjectives at any later position.
            if (node->items.empty())
                bareNounSeen = true;
        }
    }
}
