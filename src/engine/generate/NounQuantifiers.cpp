/*
 * Puts quantifier words such as "all" or "none of the" in front of an English noun group, and
 * "the" in front of superlative adjectives that follow "be". The two jobs run separately and both
 * edit the tree in place. AddQuantifierWord looks at the first two children of one group and at
 * the predicate above the Japanese quantity phrase. AssignArticles walks a whole tree, lets
 * ComplementAfterBe find what follows a verb phrase ending in "be", and passes the adjectives
 * there to ArticleForSuperlative.
 */
#include "generate/NounQuantifiers.h"

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishTreeOps.h"

#include <string>

namespace {

using K = EnglishNode::Kind;

constexpr int kQuantityParticle = 0x30D;
constexpr int kWholeGroupOrigin = 246;
constexpr int kWholeGroupFeature = 10;
constexpr std::uint32_t kNegatedPredicate = 0x1;
constexpr int kSuperlativeMark = 2;

bool IsKind(const EnglishNode* node, int kind)
{
    return node != nullptr && node->kind == kind;
}

bool IsRealNode(const EnglishNode* node)
{
    return node != nullptr && node->IsReal();
}

// The quantity phrase stands under a negated predicate.
bool IsNegated(const PhraseNode& quantity)
{
    return IsRealPhrase(quantity.parent) && (quantity.parent->marks & kNegatedPredicate) != 0;
}

// The nominal word kinds a determiner group can stand before: N, PN, I, DPN, IPN.
bool IsNominalWord(const EnglishNode* node)
{
    return IsRealNode(node) && node->kind >= K::kN && node->kind <= K::kIPN;
}

// Adds "the" before the first adjective of group when it is superlative; a "the" already in front
// of it leaves the group as it is.
void ArticleForSuperlative(EnglishNode* group)
{
    // The first article or adjective met decides and ends the search, so a superlative behind a
    // plain adjective adds nothing. The article goes to the front of the whole group, not next to
    // the adjective: D, A becomes "the", D, A.
    for (EnglishNode* child = group->FirstChild(); IsRealNode(child); child = child->next) {
        if (child->kind == K::kDEF)
            return;
        if (child->kind != K::kA)
            continue;
        if (child->degree == kSuperlativeMark && HasPlainSecondForm(child->GetEWord()))
            group->PrependChild(new EnglishNode("the", K::kDEF));
        return;
    }
}

// The node after a VP that ends in "be", one adverb skipped; null when the VP does not end so.
EnglishNode* ComplementAfterBe(EnglishNode* verbs)
{
    if (!IsKind(verbs, K::kVP) || !IsKind(verbs->LastChild(), K::kBE))
        return nullptr;
    EnglishNode* after = verbs->next;
    if (IsKind(after, K::kDP) || IsKind(after, K::kD))
        after = after->next;
    return IsRealNode(after) ? after : nullptr;
}

void AssignArticlesIn(EnglishNode* node, int depth)
{
    constexpr int kMaxDepth = 1000;
    // The depth limit bounds the recursion; anything nested deeper keeps its articles as they are.
    if (node == nullptr || depth > kMaxDepth)
        return;
    for (EnglishNode* child = node->FirstChild(); IsRealNode(child); child = child->next) {
        if (EnglishNode* complement = ComplementAfterBe(child)) {
            if (IsKind(complement, K::kCP) || IsKind(complement, K::kAP_SIMPLE)) {
                EnglishNode* adjectives = complement->FirstChild();
                if (IsKind(adjectives, K::kAP) || IsKind(adjectives, K::kAP_SIMPLE))
                    ArticleForSuperlative(adjectives);
            }
            // The loop goes on from the complement, so the verb phrase and a skipped adverb are
            // not descended into, while the complement itself is.
            child = complement;
        }
        AssignArticlesIn(child, depth + 1);
    }
}

}  // namespace

bool HasPlainSecondForm(const JDEWord* word)
{
    if (word == nullptr)
        return false;
    std::string second;
    // The search relies on GetItem having filled the string, so the missing-entry test has to come
    // first.
    return !word->inflections.GetItem(1, second) || second.find(" -") == std::string::npos;
}

EnglishNode* AddQuantifierWord(PhraseNode* quantity, EnglishNode* group)
{
    if (quantity == nullptr || group == nullptr)
        return nullptr;
    EnglishNode* head = group->FirstChild();
    if (!IsRealNode(head))
        return nullptr;
    const bool negated = IsNegated(*quantity);
    const char* text = nullptr;
    // A lone noun: the negated form puts "none of them" before it, the other form encloses it
    // between "all" and "of them".
    if (head->kind == K::kN && !IsRealNode(head->next)) {
        if (quantity->headPos.trans == 1 && quantity->TestFeature(kWholeGroupFeature))
            head->code = kWholeGroupOrigin;
        if (negated) {
            text = "none of them";
        } else {
            InsertFixedWordAfter(head, "of them");
            text = "all";
        }
    } else if (head->kind == K::kDMP && IsNominalWord(head->next)) {
        EnglishNode* noun = head->next;
        if (negated && noun->kind == K::kN) {
            text = "none of the";
        } else if (negated) {
            // Before a pronoun or other non-noun word the determiner moves behind that word and
            // loses a final "of", because the new text "none of" supplies one. Determiner "X of"
            // before "them" gives "none of them X".
            noun->InsertAfter(head->Unlink());
            EnglishNode* last = head->LastChild();
            if (IsRealNode(last) && last->text == "of")
                delete last->Unlink();
            text = "none of";
        } else if (noun->kind == K::kN) {
            text = "each of the";
            // "each" is singular, so the group's number is set to 1 for whatever agrees with it.
            group->SetNumber(1);
        } else {
            text = "all";
        }
    } else {
        return nullptr;
    }
    return group->PrependChild(new EnglishNode(text, K::kD, quantity, kQuantityParticle));
}

void EnglishGenerator::AssignArticles(EnglishNode* root)
{
    AssignArticlesIn(root, 0);
}
