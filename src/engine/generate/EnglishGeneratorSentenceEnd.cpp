/*
 * Adds the end mark to a generated sentence and, for a question, puts the auxiliary before the
 * subject. ApplyRequestForm chooses the mark from the final symbol or the default, then looks in
 * the last clause of the group for a subject and the verb group after it. When that verb group
 * asks a question, FrontAuxiliary reorders the clause and the mark becomes a question mark. The
 * mark node is built early and deleted again when there is neither a question nor a mark kind.
 */
#include "generate/EnglishGenerator.h"

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishPronouns.h"
#include "generate/EnglishTreeOps.h"
#include "generate/GenerationSettings.h"
#include "text/SJISText.h"

namespace {

constexpr std::uint32_t kNoNegativeQuestion = 0x2000;
constexpr std::int32_t kQuestionParticle = 0x60C;

// Verb-group flags.
constexpr int kFlagQuestion = 3;
constexpr int kFlagPermission = 5;
constexpr int kFlagRequest = 11;
constexpr int kFlagModal = 14;
constexpr int kFlagPolite = 15;
constexpr int kFlagMovesItself = 17;

bool IsKind(const EnglishNode* node, int kind)
{
    return node != nullptr && node->kind == kind;
}

const char* MarkForKind(int kind)
{
    switch (kind) {
    case 3: return "?";
    case 4: return "!";
    case 5: return ":";
    case 6: return ";";
    case 7: return ",";
    default: return ".";
    }
}

std::string SymbolText(const PhraseNode& symbol)
{
    std::string text;
    if (symbol.data.entry != nullptr)
        if (const JDTrans* trans = symbol.data.entry->GetTransAt(symbol.headPos))
            trans->GetText(text);
    return text;
}

// Permission is tested first and so wins over a request: with both flags set the answer is "may".
// A request with the polite flag gives "would you", the polite flag alone "would".
const char* AuxiliaryText(const EnglishNode& verbs)
{
    const auto& flags = verbs.formFlags;
    if (flags.test(kFlagPermission))
        return "may";
    if (flags.test(kFlagRequest))
        return flags.test(kFlagPolite) ? "would you" : "will you";
    return flags.test(kFlagPolite) ? "would" : "will";
}

// Puts the auxiliary (or "be") of the verb group in front of the subject group.
void FrontAuxiliary(EnglishNode& subject, EnglishNode& verbs)
{
    auto* fronted = new EnglishNode(EnglishNode::kVP);
    subject.prev->InsertAfter(fronted);
    // An empty list answers its last sentinel, which must not be taken for a verb and moved.
    EnglishNode* first = verbs.FirstChild();
    if (first != nullptr && !first->IsReal())
        first = nullptr;
    // The copula comes as the verb "be" of a translation, not only as a BE word.
    const bool be = IsKind(first, EnglishNode::kBE) || (IsKind(first, EnglishNode::kV) && first->text == "be");
    if (be || (first != nullptr && verbs.formFlags.test(kFlagMovesItself))) {
        fronted->PrependChild(first->Unlink());
    } else if (!verbs.formFlags.test(kFlagMovesItself)) {
        // Here the verb stays and a new word is fronted: for a verb "go" with form kind 2 and no
        // modal flag, "do" takes form kind 2 and "go" gets 9.
        EnglishNode* word = verbs.formFlags.test(kFlagModal) ? new EnglishNode(AuxiliaryText(verbs), EnglishNode::kAUX)
                                                             : new EnglishNode("do", EnglishNode::kDO);
        word->SetRelatedPhrase(verbs.sourcePhrase);
        fronted->PrependChild(word);
        if (first != nullptr) {
            word->formKind = first->formKind;
            first->formKind = 9;
        }
    }
    // Read again, because moving "be" away can bring the negation to the front of the verb group.
    EnglishNode* negation = verbs.FirstChild();
    if (negation != nullptr && negation->IsReal() && IsNotWord(negation)) {
        if (negation->sourcePhrase != nullptr && negation->sourcePhrase->HasDposBits(kNoNegativeQuestion)) {
            delete negation->Unlink();
        } else if (GetAbbrevNot() != 0) {
            // The negation goes right behind the fronted word; when GetAbbrevNot() is 0 it stays
            // in the verb group, after the subject.
            EnglishNode* head = fronted->FirstChild();
            negation->Unlink();
            if (head != nullptr && head->IsReal())
                head->InsertAfter(negation);
            else
                fronted->PrependChild(negation);
        }
    }
    fronted->formKind = verbs.formKind;
    verbs.formKind = 9;
}

}  // namespace

EnglishNode* EnglishGenerator::ApplyRequestForm(PhraseNode* finalSymbol, EnglishNode* group, int endMarkDefault)
{
    if (group == nullptr)
        return group;
    int kind = endMarkDefault;
    // A final symbol overrides endMarkDefault, even when both lookups on it give 0.
    if (finalSymbol != nullptr) {
        kind = PhraseSymbolKind(*finalSymbol);
        if (kind == 0)
            kind = SentenceEndKind(*finalSymbol);
    }
    auto* mark = new EnglishNode("", EnglishNode::kPERIOD, finalSymbol, 0);
    // The constructor drops a phrase that cannot be rendered; markPhrase keeps the symbol in
    // either case.
    mark->markPhrase = finalSymbol;
    const std::string own = finalSymbol != nullptr ? SymbolText(*finalSymbol) : std::string();
    mark->text = !own.empty() ? own : MarkForKind(kind);

    EnglishNode* clause = group->LastChild();
    while (clause != nullptr && clause->IsReal() && clause->kind != EnglishNode::kCC && clause->kind != EnglishNode::kSC)
        clause = clause->prev;
    EnglishNode* sc = nullptr;
    if (IsKind(clause, EnglishNode::kSC)) {
        sc = clause;
    } else if (IsKind(clause, EnglishNode::kCC)) {
        EnglishNode* first = clause->FirstChild();
        sc = first != nullptr && first->IsReal() && IsKind(first->next, EnglishNode::kSC) ? first->next : nullptr;
    }
    EnglishNode* subject = nullptr;
    EnglishNode* verbs = nullptr;
    // The walk ends at the first verb group, so a clause that already has a fronted one before its
    // subject leaves subject null and is not reordered again.
    for (EnglishNode* child = sc != nullptr ? sc->FirstChild() : nullptr; child != nullptr && child->IsReal();
         child = child->next) {
        if (child->kind == EnglishNode::kSUBJP)
            subject = child;
        if (child->kind == EnglishNode::kVP) {
            verbs = child;
            break;
        }
    }
    const bool question = subject != nullptr && verbs != nullptr &&
                          (verbs->formFlags.test(kFlagQuestion) || ClosesWithKa(verbs->sourcePhrase));
    if (question) {
        EnglishNode* subjectWord = subject->FirstChild();
        // In these three modes the word order stays as it is, but the question mark is still set.
        if (!IsJTMode() && !IsJCMode() && !IsJKMode() && subjectWord != nullptr && subjectWord->IsReal())
            FrontAuxiliary(*subject, *verbs);
        mark->text.assign(1, '?');  // not = "?": g++ 12 at -O2 sees a false overlap in that copy
        if (PhraseNode* source = verbs->sourcePhrase) {
            mark->sourcePhrase = source;
            if (source->data.FindItem(kQuestionParticle) >= 0)
                mark->itemCode = kQuestionParticle;
        }
    } else if (kind == 0) {
        delete mark;
        return group;
    }
    group->AppendChild(mark);
    return group;
}
