/*
 * Builds, marks and searches the tree of English nodes, and answers some questions about the
 * source phrases it is made from. The makers return new words or one-word groups for the caller to
 * link in, the setters walk down from a node writing role, form or degree, and the finders look
 * for a word or a shape. Child lists are read up to null or a node of negative kind, which is not
 * a real child. Public entry points start the recursive helpers at the top of the file, which stop
 * at a depth limit.
 */
#include "generate/EnglishTreeOps.h"

#include "analysis/PhraseNode.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishSeams.h"
#include "generate/VerbGroupBuilder.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cstring>

namespace {

// Past this depth the recursive walks stop without a report, and whatever lies deeper stays
// unmarked or unfound.
constexpr int kMaxDepth = 1000;
constexpr std::int32_t kCommaParticle = 0xC01;
constexpr std::int32_t kNounEndAdverbOrigin = 247;

bool IsKind(const EnglishNode* node, int kind)
{
    return node != nullptr && node->kind == kind;
}

// Calls visit on each real child of node in order; the next child is taken before the visit, so
// the visit may move or delete the child.
template <typename Visit>
void ForEachRealChild(EnglishNode* node, Visit visit)
{
    EnglishNode* child = node->FirstChild();
    for (int steps = 0; child != nullptr && child->kind >= 0 && steps < EnglishNode::kMaxSiblingSteps; ++steps) {
        // Only the visited child may go away during the visit; deleting the sibling after it would
        // leave this pointer dangling.
        EnglishNode* following = child->next;
        visit(child);
        child = following;
    }
}

// The side depends on the language mode: in JK mode the word goes after n, otherwise before n, by
// way of n's previous sibling. With a null n the word comes back unlinked, and the caller has to
// place or delete it.
EnglishNode* InsertWordBeside(EnglishNode* n, const char* text, int wordClass, PhraseNode* phrase, int item)
{
    auto* word = new EnglishNode(text, wordClass, phrase, item);
    if (n == nullptr)
        return word;
    if (IsJKMode())
        n->InsertAfter(word);
    else if (n->prev != nullptr)
        n->prev->InsertAfter(word);
    return word;
}

EnglishNode* MakeSingleWordGroup(int groupKind, EnglishNode* word)
{
    auto* group = new EnglishNode(groupKind);
    group->AppendChild(word);
    return group;
}

void SetRole(EnglishNode* node, std::int32_t role, int depth)
{
    if (node == nullptr || depth > kMaxDepth)
        return;
    const bool takes = node->kind == EnglishNode::kSUBJP || node->kind == EnglishNode::kNP ||
                       node->kind == EnglishNode::kN || node->kind == EnglishNode::kI;
    // A possessive keeps its role when the group around it becomes subject or object; its children
    // are still visited.
    if (takes && node->caseCode != kRolePossessive)
        node->caseCode = role;
    ForEachRealChild(node, [role, depth](EnglishNode* child) {
        if (child->kind == EnglishNode::kNP || child->kind == EnglishNode::kN || child->kind == EnglishNode::kI)
            SetRole(child, role, depth + 1);
    });
}

// Goes through the whole subtree, so every verb reached within the depth limit takes form 9,
// nested ones included. A VP takes the form alone; "to" is asked for at the V or BE itself.
void SetInfinitive(EnglishNode* node, bool withTo, int depth)
{
    if (node == nullptr || depth > kMaxDepth)
        return;
    if (node->kind == EnglishNode::kV || node->kind == EnglishNode::kBE) {
        node->formKind = 9;
        // Whatever this call links beside the verb is not visited, because the parent's walk took
        // the next sibling beforehand.
        if (withTo)
            MakeToInfinitiveAt(node, node->sourcePhrase, 0);
    } else if (node->kind == EnglishNode::kVP) {
        node->formKind = 9;
    }
    ForEachRealChild(node, [withTo, depth](EnglishNode* child) { SetInfinitive(child, withTo, depth + 1); });
}

void SetParticiple(EnglishNode* node, int depth)
{
    if (node == nullptr || depth > kMaxDepth)
        return;
    if (node->kind == EnglishNode::kV || node->kind == EnglishNode::kBE) {
        node->formKind = 3;
        // Unlike the infinitive walk, this one does not go below a verb word. Its siblings are
        // still visited, so two verbs side by side both take form 3.
        return;
    }
    if (node->kind == EnglishNode::kVP)
        node->formKind = 3;
    ForEachRealChild(node, [depth](EnglishNode* child) { SetParticiple(child, depth + 1); });
}

// Looks in each NP child, from its last child backwards, for an adverb of code 247, and searches
// deeper where there is none. target is a reference shared by all levels: the first adverb found
// uses it up, so at most one is moved in a call.
bool MoveNounEndAdverbAt(EnglishNode* node, EnglishNode*& target, int depth)
{
    if (node == nullptr || depth > kMaxDepth)
        return false;
    bool found = false;
    ForEachRealChild(node, [&target, &found, depth](EnglishNode* child) {
        EnglishNode* adverb = nullptr;
        if (child->kind == EnglishNode::kNP) {
            EnglishNode* last = child->LastChild();
            for (int steps = 0; last != nullptr && last->kind >= 0 && steps < EnglishNode::kMaxSiblingSteps; ++steps) {
                if (last->kind == EnglishNode::kD && last->code == kNounEndAdverbOrigin) {
                    adverb = last;
                    break;
                }
                last = last->prev;
            }
        }
        if (adverb == nullptr) {
            // Once something is found, the siblings that follow are no longer searched in depth,
            // though an NP among them still has its own children checked.
            if (!found)
                found = MoveNounEndAdverbAt(child, target, depth + 1);
            return;
        }
        found = true;
        // The adverb has to leave the NP's list before it is deleted or linked elsewhere, or the
        // list would still point to it.
        adverb->Unlink();
        // A null target means an adverb was already placed or the caller gave no place; the adverb
        // is then removed for good.
        if (target == nullptr) {
            delete adverb;
            return;
        }
        target->InsertAfter(MakeCommaGroup(nullptr))->InsertAfter(adverb);
        // Clearing the caller's pointer also tells the caller that the move took place.
        target = nullptr;
    });
    return found;
}

// Searches children from right to left. A group without a word gives null and the search goes on
// to the sibling before it, so an empty group at the end does not hide the last word.
EnglishNode* LastWord(EnglishNode* node, int depth)
{
    if (node == nullptr || depth > kMaxDepth)
        return nullptr;
    if (node->IsWord())
        return node;
    EnglishNode* child = node->LastChild();
    for (int steps = 0; child != nullptr && child->kind >= 0 && steps < EnglishNode::kMaxSiblingSteps; ++steps) {
        if (EnglishNode* word = LastWord(child, depth + 1))
            return word;
        child = child->prev;
    }
    return nullptr;
}

// Walks phrase and the siblings after it, going down into each one's sub-result and its children.
void ResetKinds(PhraseNode* phrase, int depth)
{
    for (int steps = 0; phrase != nullptr && depth <= kMaxDepth && steps < EnglishNode::kMaxSiblingSteps; ++steps) {
        // This comes before the test for negative kinds: -5 is negative too, and would otherwise
        // end the walk before it was reset.
        if (phrase->kind == -5)
            phrase->kind = PhraseNode::kRoot;
        if (phrase->kind < 0 && phrase->kind != PhraseNode::kRoot)
            return;
        ResetKinds(phrase->data.subResult, depth + 1);
        if (phrase->firstSentinel != nullptr)
            ResetKinds(phrase->firstSentinel->next, depth + 1);
        phrase = phrase->next;
    }
}

}  // namespace

EnglishNode* InsertVerbWordBefore(EnglishNode* n, const char* text, PhraseNode* phrase, int item)
{
    return InsertWordBeside(n, text, EnglishNode::kV, phrase, item);
}

EnglishNode* InsertAdjectiveWordBefore(EnglishNode* n, const char* text, PhraseNode* phrase, int item)
{
    return InsertWordBeside(n, text, EnglishNode::kA, phrase, item);
}

// The word goes after node in every mode, unlike the verb and adjective insertions above. With a
// null node it is returned unlinked.
EnglishNode* InsertFixedWordAfter(EnglishNode* node, const char* text)
{
    auto* word = new EnglishNode(text, EnglishNode::kFIX);
    if (node != nullptr)
        node->InsertAfter(word);
    return word;
}

EnglishNode* MakeSymbolGroup(const char* text, PhraseNode* phrase, int item)
{
    return MakeSingleWordGroup(EnglishNode::kSYMP, new EnglishNode(text, EnglishNode::kFIX, phrase, item));
}

// The comma carries the comma particle's code only when it stands for a phrase; one that
// generation adds itself, with a null phrase, carries 0.
EnglishNode* MakeCommaGroup(PhraseNode* phrase)
{
    return MakeSingleWordGroup(EnglishNode::kSYMP,
                               new EnglishNode(",", EnglishNode::kCOMMA, phrase, phrase != nullptr ? kCommaParticle : 0));
}

EnglishNode* MakeAdverbGroup(const char* text, PhraseNode* phrase, int item)
{
    return MakeSingleWordGroup(EnglishNode::kDP, new EnglishNode(text, EnglishNode::kD, phrase, item));
}

// Word and group both get form 9, the value SetInfinitiveForm writes, so a reader of either one
// sees the same form.
EnglishNode* MakeEmptyNullGroup()
{
    auto* word = new EnglishNode("", EnglishNode::kFIX);
    word->formKind = 9;
    EnglishNode* group = MakeSingleWordGroup(EnglishNode::kNULLP, word);
    group->formKind = 9;
    return group;
}

void SetSubjectRole(EnglishNode* node)
{
    SetRole(node, kRoleSubject, 0);
}

void SetObjectRole(EnglishNode* node)
{
    SetRole(node, kRoleObject, 0);
}

void SetQuantityHeadSubjectRole(EnglishNode* node)
{
    if (node == nullptr)
        return;
    if (node->kind == EnglishNode::kNP) {
        EnglishNode* only = node->FirstChild();
        // An NP is looked through only when it has exactly one real child; with two or more, node
        // becomes null and nothing is marked.
        node = only != nullptr && only->kind >= 0 && only == node->LastChild() ? only : nullptr;
    }
    if (node != nullptr && (node->kind == EnglishNode::kQN || node->kind == EnglishNode::kQI))
        node->caseCode = kRoleSubject;
}

void SetInfinitiveForm(EnglishNode* node, bool withTo)
{
    SetInfinitive(node, withTo, 0);
}

void SetPastParticipleForm(EnglishNode* node)
{
    SetParticiple(node, 0);
}

// Marks the group and its direct A and DM children, not deeper ones. A group of another kind is
// left alone.
void SetAdjectiveDegree(EnglishNode* group, int mark)
{
    if (group == nullptr ||
        (group->kind != EnglishNode::kAP && group->kind != EnglishNode::kAP_SIMPLE && group->kind != EnglishNode::kDMP))
        return;
    group->degree = mark;
    ForEachRealChild(group, [mark](EnglishNode* child) {
        if (child->kind == EnglishNode::kA || child->kind == EnglishNode::kDM)
            child->degree = mark;
    });
}

void SetAdverbDegree(EnglishNode* group, int mark)
{
    if (!IsKind(group, EnglishNode::kDP))
        return;
    group->degree = mark;
    ForEachRealChild(group, [mark](EnglishNode* child) {
        if (child->kind == EnglishNode::kD)
            child->degree = mark;
    });
}

// Joins node to the group at its end or its front; with a null group nothing happens and node
// stays with the caller. A mark of 0 leaves all degrees as they are.
void AttachToAdjectiveGroup(EnglishNode* node, EnglishNode* group, int mark, bool append)
{
    if (group == nullptr)
        return;
    if (mark != 0) {
        // The group is marked before node joins it. In the other order an A or DM node would be
        // one of its children by then and take the mark as well.
        SetAdjectiveDegree(group, mark);
        // The adverb's own degree carries the mark with bit 0x80 added, so mark 1 becomes 0x81 on
        // the adverb group and its adverbs.
        if (IsKind(node, EnglishNode::kDP))
            SetAdverbDegree(node, mark | 0x80);
    }
    if (append)
        group->AppendChild(node);
    else
        group->PrependChild(node);
}

bool IsPronounGroup(const EnglishNode* node)
{
    if (node == nullptr)
        return false;
    // An NP with a single child is judged by that child, one level down. With more children it is
    // judged as an NP, so a pronoun with anything beside it in the group does not count.
    if (node->kind == EnglishNode::kNP) {
        const EnglishNode* first = node->FirstChild();
        if (first != nullptr && first->kind >= 0 && first == node->LastChild())
            node = first;
    }
    return node->kind == EnglishNode::kPN || node->kind == EnglishNode::kI || node->kind == EnglishNode::kDPN;
}

// Takes the first NP child of a CP, or in a PP the NP right after an optional leading P, and tests
// whether its last child is a CC or RC. Any other kind of node gives false.
bool HasClauseEndedObject(const EnglishNode* node)
{
    if (node == nullptr)
        return false;
    const EnglishNode* object = nullptr;
    if (node->kind == EnglishNode::kCP) {
        for (const EnglishNode* child = node->FirstChild(); child != nullptr && child->kind >= 0; child = child->next)
            if (child->kind == EnglishNode::kNP) {
                object = child;
                break;
            }
    } else if (node->kind == EnglishNode::kPP) {
        const EnglishNode* first = node->FirstChild();
        if (IsKind(first, EnglishNode::kP))
            first = first->next;
        if (IsKind(first, EnglishNode::kNP))
            object = first;
    }
    const EnglishNode* last = object != nullptr ? object->LastChild() : nullptr;
    return IsKind(last, EnglishNode::kCC) || IsKind(last, EnglishNode::kRC);
}

bool IsWhWord(const char* text)
{
    if (text == nullptr)
        return false;
    static const char* const kWords[] = {"who", "whom", "whose", "what", "where", "when", "which", "why", "how"};
    for (const char* word : kWords) {
        const std::size_t length = std::strlen(word);
        // The word must end at a blank, a control character or the end of the text: "who is" fits,
        // "whoever" does not, and "whom" fails against "who" but fits its own entry. The cast
        // keeps bytes from 0x80 up from turning negative and passing as small values.
        if (std::strncmp(text, word, length) == 0 && static_cast<unsigned char>(text[length]) <= 32)
            return true;
    }
    return false;
}

bool ClosesWithKa(const PhraseNode* phrase)
{
    constexpr std::int32_t kQuestionParticle = 0x60C;
    constexpr int kFeatureNounSplit = 13;
    return phrase != nullptr && phrase->complementCode == kQuestionParticle && !phrase->TestFeature(kFeatureNounSplit);
}

// Tests children and grandchildren only; the phrase's own posWord and deeper levels are not looked
// at.
bool HasUnpositionedDescendant(const PhraseNode* phrase)
{
    if (phrase == nullptr)
        return false;
    for (const PhraseNode* child = phrase->FirstChild(); IsRealPhrase(child); child = child->next) {
        if (child->posWord == 0)
            return true;
        for (const PhraseNode* inner = child->FirstChild(); IsRealPhrase(inner); inner = inner->next)
            if (inner->posWord == 0)
                return true;
    }
    return false;
}

// Reads the current element of the selected translation alone. Unlike PhraseWordElement it tries
// no other translation, so a phrase without a word there gets 0.
int GetWordDegreeClass(const PhraseNode* phrase)
{
    if (phrase == nullptr || phrase->data.entry == nullptr)
        return 0;
    const JDTrans* trans = phrase->data.entry->GetTransAt(phrase->headPos);
    const JDTransElem* elem = trans != nullptr ? trans->GetCurrentElem() : nullptr;
    if (elem == nullptr || elem->word == nullptr)
        return 0;
    if (elem->word->epos == EnglishNode::kDM)
        return 2;
    // An adjective's usage 1 marks its attributive subclass.
    return elem->word->epos == EnglishNode::kA && elem->word->usage == 1 ? 1 : 0;
}

int GetFiniteVerbClass(const PhraseNode* phrase)
{
    if (!IsRealPhrase(phrase) || !phrase->IsFinitePredicate())
        return 0;
    // These states are tested first, so they give 0 even for an adjective.
    if (phrase->state & (0x80u | 0x100u | 0x200u | 0x10000u | 0x1000000u))
        return 0;
    if (phrase->IsAdjective() || (phrase->state & (0x800u | 0x10u)))
        return 1;
    const PhraseCandidate* candidate = phrase->GetCurrentCandidate();
    return candidate != nullptr && candidate->code == 771 ? 2 : 0;
}

// Outside JK mode the code passes unchanged. In JK mode it is kept only if the phrase has an item
// of that code that covers some text; otherwise the result is 0.
std::int32_t FilterKoreanItemCode(const PhraseNode* phrase, std::int32_t code)
{
    if (!IsJKMode())
        return code;
    if (phrase == nullptr)
        return 0;
    // Under feature 42 the question particle is kept without a matching item.
    if (phrase->TestFeature(42) && code == 0x60C)
        return code;
    const auto& items = phrase->data.items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].code != code)
            continue;
        // An item reaches to the next item's offset, or to the phrase's end if it is the last.
        // Offsets 12 and 14 keep the code; 12 and 12 mean an item of no width and give 0. The
        // first item with the code decides.
        const std::int64_t following =
            i + 1 < items.size() ? items[i + 1].offset : static_cast<std::int64_t>(phrase->data.end);
        return items[i].offset != following ? code : 0;
    }
    return 0;
}

bool MoveNounEndAdverb(EnglishNode* node, EnglishNode*& target)
{
    return MoveNounEndAdverbAt(node, target, 0);
}

EnglishNode* FindLastWordNode(EnglishNode* node)
{
    return LastWord(node, 0);
}

void ResetInsertedPhraseKinds(PhraseNode* phrase)
{
    ResetKinds(phrase, 0);
}

// Starts below the phrase, so its own kind and its siblings stay as they are, while
// ResetInsertedPhraseKinds also covers the phrase and the siblings after it.
void ResetInsertedKindsUnder(PhraseNode& phrase)
{
    ResetKinds(phrase.data.subResult, 1);
    if (phrase.firstSentinel != nullptr)
        ResetKinds(phrase.firstSentinel->next, 1);
}

int PhraseSymbolKind(const PhraseNode& phrase)
{
    if (phrase.data.kind != 0)
        return phrase.data.kind;
    const std::string text = PhraseSourceText(phrase);
    const std::size_t start = text.find_first_not_of(" \t");
    // A double-byte mark needs two bytes after the blanks, so a lone "?" gives 0 here;
    // SentenceEndKind tests for it itself.
    if (start == std::string::npos || text.size() - start < 2)
        return 0;
    return std::max(PunctCode(text.c_str() + start), 0);
}

int SentenceEndKind(const PhraseNode& phrase)
{
    constexpr std::int32_t kSymbolCategory = 224;
    int kind = phrase.data.category == kSymbolCategory ? PhraseSymbolKind(phrase) : 0;
    // Also reached when a symbol phrase gave 0. A noun-like phrase without items counts as a mark
    // if its text is exactly one double-byte mark, "?" or "!".
    if (kind == 0 && phrase.IsNounLike() && phrase.data.items.empty()) {
        const std::string text = PhraseSourceText(phrase);
        // The span is checked along with the text, because an inserted phrase can have a two-byte
        // first text without covering two bytes of the sentence.
        if (text.size() == 2 && phrase.data.end == phrase.data.start + 2)
            kind = std::max(PunctCode(text.c_str()), 0);
        else if (text == "?")
            kind = 3;
        else if (text == "!")
            kind = 4;
    }
    // Other punctuation codes do not end a sentence: a kind of 7 becomes 0.
    return kind >= 1 && kind <= 6 ? kind : 0;
}

// A mark counts only as the last real sibling; the same mark in the middle gives false.
bool IsClosingMark(const PhraseNode* phrase)
{
    return IsRealPhrase(phrase) && !IsRealPhrase(phrase->next) && SentenceEndKind(*phrase) != 0;
}

bool CompareKeyedNodes(const KeyedNode& a, const KeyedNode& b)
{
    if (a.key != b.key)
        return a.key < b.key;
    // On equal keys an A goes before a DSM; for any other pair the answer is false.
    return IsKind(a.node, EnglishNode::kA) && IsKind(b.node, EnglishNode::kDSM);
}
