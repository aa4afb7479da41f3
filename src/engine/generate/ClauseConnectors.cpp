// The word that opens a clause ("because", "and", "that"), the question word fronted in a question
// and the focus word "either".

#include "analysis/GenPhraseWork.h"
#include "analysis/GenerationChoice.h"
#include "analysis/PhraseNode.h"
#include "analysis/PhraseQueries.h"
#include "entry/JDEntry.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishTreeOps.h"
#include "generate/PhraseCodes.h"
#include "text/SJISText.h"

#include <algorithm>
#include <memory>

using PhraseCodes::kCoordinationOrigin;
using PhraseCodes::kFirstFunctionCode;

namespace {

using Node = EnglishNode;

constexpr int kMaxDepth = 1000;

// A verb or adjective that ends in its continuative form with a comma and depends on a predicate
// (読み、, 便利で、): the first of two coordinated predicates. A verb with a particle or an
// auxiliary after it (押すと、) is no bare continuative, nor an adjective in another form (必要なら、).
bool IsContinuativeBeforeComma(const PhraseNode& phrase)
{
    constexpr std::uint16_t kCommaLink = 0xC01;
    const PhraseNode* parent = phrase.parent;
    const bool bare = phrase.caseCode == 0 &&
                      std::all_of(phrase.data.items.begin(), phrase.data.items.end(),
                                  [](const BDataItem& item) { return item.code < kFirstFunctionCode; });
    constexpr std::int32_t kContinuativeForm = 2;
    const bool continuative = phrase.IsVerb() || (phrase.IsAdjective() && phrase.data.kind == kContinuativeForm);
    return continuative && bare && phrase.tailCodes[2] == kCommaLink && phrase.subtype == 0 &&
           IsRealPhrase(parent) && parent->IsFinitePredicate();
}

// The connector translation of a predicate: its connective particle's stored translation, the
// fixed translation of its clause subtype, or the translation of the particle's pattern that suits
// the clause best (its position is stored, so the next call takes it directly).
// A clause of て with も after it (開いても "even if I open") concedes: "even if", not "and".
bool IsConcessiveTe(const PhraseNode& phrase)
{
    constexpr std::int32_t kTe = 0x507;
    constexpr std::int32_t kMo = 0x202;
    const auto& items = phrase.data.items;
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i].code == kTe && items[i + 1].code == kMo)
            return phrase.conjunctiveCode == kTe;
    return false;
}

// A clause that ends in the case particle まで (終了するまで待つ "wait until it ends") lasts up to
// the predicate it depends on: "until". The particle's own words ("until", "to") are prepositions
// of a noun.
bool IsClauseUntil(const PhraseNode& phrase)
{
    constexpr std::int32_t kMade = 0x113;
    return phrase.IsPredicate() && phrase.conjunctiveCode == 0 && phrase.caseCode == kMade;
}

// A one-word connector that opens its clause: the word, then the clause as slot 1.
std::unique_ptr<JDTrans> MakeOpeningConnector(const char* word)
{
    auto trans = std::make_unique<JDTrans>();
    JDTransElem opening;
    opening.word = std::make_unique<JDEWord>();
    opening.word->text = word;
    opening.word->epos = Node::kDSM;
    trans->elems.push_back(std::move(opening));
    JDTransElem clause;
    clause.caseNo = 1;
    trans->elems.push_back(std::move(clause));
    return trans;
}

std::unique_ptr<JDTrans> FindConnectorTranslation(PhraseNode& phrase, std::int32_t& itemCode)
{
    itemCode = FilterKoreanItemCode(&phrase, phrase.conjunctiveCode);
    if (IsPlainJEMode() && IsConcessiveTe(phrase))
        return MakeOpeningConnector("even if");
    if (IsPlainJEMode() && IsClauseUntil(phrase))
        return MakeOpeningConnector("until");
    const JDEntry* entry = phrase.conjunctiveEntry.get();
    if (entry != nullptr && phrase.conjunctivePos.IsValid())
        if (const JDTrans* trans = entry->GetTransAt(phrase.conjunctivePos))
            return trans->Clone();
    if (entry == nullptr) {
        switch (phrase.subtype) {
        case 1: return MakeTransWithCode(1);
        case 3: return MakeTransWithCode(17);
        case 8: return MakeTransWithCode(1);
        case 9: return MakeTransWithCode(44);
        default: break;
        }
    }
    if (entry != nullptr) {
        const PhraseNode* parent = phrase.parent;
        const bool parentFinite = IsRealPhrase(parent) && parent->IsFinitePredicate();
        const auto needs = static_cast<std::int32_t>(EffectiveNeedsMask(phrase));
        const std::int32_t parentNeeds = parentFinite ? static_cast<std::int32_t>(EffectiveNeedsMask(*parent)) : -1;
        if (const JDPattern* pattern = PickBestPattern(*entry, phrase.CheckCase71Binding() != 0, needs, parentNeeds, &phrase);
            pattern != nullptr && pattern->transCount > 0)
            if (const JDTrans* first = pattern->GetTrans(0); first != nullptr && !first->elems.empty()) {
                for (std::size_t p = 0; p < entry->patterns.size(); ++p)
                    if (&entry->patterns[p] == pattern)
                        phrase.conjunctivePos.Set(static_cast<int>(p), 0);
                return first->Clone();
            }
    }
    // A connective particle without a translation joins its clause by the connector of last resort;
    // without the built-in entries (no dictionary loaded) that is a plain coordinating "and". So
    // does a verb in its continuative form before a comma (コンパイルし、インストールします "compile
    // and install"): the form itself joins the two predicates.
    if (phrase.conjunctiveCode == 0 && !IsContinuativeBeforeComma(phrase))
        return nullptr;
    if (std::unique_ptr<JDTrans> builtin = BuiltinEntryTrans(0x50E))
        return builtin;
    auto trans = std::make_unique<JDTrans>();
    JDTransElem word;
    word.word = std::make_unique<JDEWord>();
    word.word->text = "and";
    word.word->epos = Node::kDSM;
    trans->elems.push_back(std::move(word));
    JDTransElem clause;
    clause.caseNo = 1;
    clause.ginfo = {59};
    trans->elems.push_back(std::move(clause));
    return trans;
}

bool IsQuestionWord(const Node* node)
{
    return node != nullptr && (node->kind == Node::kQN || node->kind == Node::kQI || node->kind == Node::kQA ||
                               IsWhWord(node->text.c_str()));
}

// The first word of a group, through P words and DMP groups.
const Node* LeadingWord(const Node* group, int depth = 0)
{
    if (group == nullptr || depth > kMaxDepth)
        return nullptr;
    for (const Node* child = group->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        if (child->kind == Node::kP)
            continue;
        if (child->kind == Node::kDMP || child->kind == Node::kNP)
            return LeadingWord(child, depth + 1);
        return child->IsWord() ? child : nullptr;
    }
    return nullptr;
}

}  // namespace

EnglishNode* EnglishGenerator::MakeClauseConnector(PhraseNode* phrase, const std::vector<std::int32_t>& codes,
                                                   PredicateOut&, GenPhraseWork& work)
{
    auto* connector = new Node("", Node::kDSM);
    std::unique_ptr<JDTrans> trans;
    std::int32_t itemCode = 0;
    if (!codes.empty()) {
        trans = MakeTransWithCodes(codes);
        if (std::find(codes.begin(), codes.end(), 4) != codes.end())
            connector->SetRelatedPhrase(phrase);
    } else {
        trans = FindConnectorTranslation(*phrase, itemCode);
        if (itemCode == 0 && !IsJKMode())
            connector->SetRelatedPhrase(phrase);
        else
            connector->SetSource(phrase, itemCode);
    }
    if (trans != nullptr)
        work.FillFromTrans(trans.get(), phrase->TestFeature(9), 0, 0);
    else
        work = GenPhraseWork();
    connector->text = work.text;
    const bool coord = work.HasCode(59);
    if (coord || IsJCMode() || IsJKMode()) {
        if (coord) {
            phrase->SetFeature(40);
            connector->SetFeature(25);
        }
        auto* second = new Node(work.wordText.c_str(), Node::kDSM);
        second->SetTransElem(work.lastWordElem.get());
        if (connector->sourcePhrase != nullptr)
            second->SetSource(connector->sourcePhrase, connector->itemCode);
        else
            second->SetRelatedPhrase(phrase);
        connector->AppendChild(second);
    }
    if (work.HasCode(57)) {
        const Node* child = connector->FirstChild();
        if (!IsJCMode() || coord || (child != nullptr && child->IsReal()))
            connector->SetFeature(19);
    }
    return connector;
}

void EnglishGenerator::MoveQuestionWord(EnglishNode* clause, EnglishNode* connector, bool request)
{
    if (clause == nullptr || clause->kind != Node::kSC)
        return;
    Node* verbs = nullptr;
    for (Node* child = clause->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (child->kind == Node::kVP) {
            verbs = child;
            break;
        }
    // A clause closing with か asks as the analysis' question reading does (どこにありますか "where is
    // it?"): its question word comes first in English.
    if (verbs == nullptr || !(verbs->TestFlag(3) || ClosesWithKa(verbs->sourcePhrase)))
        return;
    if ((m_level == 1 || request) && connector != nullptr)
        connector->text.clear();
    if (!IsPlainJEMode())
        return;
    Node* before = nullptr;
    for (Node* child = clause->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (child->kind == Node::kSUBJP || child->kind == Node::kVP) {
            before = child;
            break;
        }
    if (before == nullptr)
        return;
    for (Node* child = clause->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        if (child->kind != Node::kCP)
            continue;
        for (Node* group = child->FirstChild(); group != nullptr && group->IsReal(); group = group->next) {
            if ((group->kind == Node::kPP || group->kind == Node::kNP) && IsQuestionWord(LeadingWord(group))) {
                group->Unlink();
                before->InsertBefore(group);
                return;
            }
            if (group->IsWord() && IsQuestionWord(group)) {
                group->Unlink();
                before->InsertBefore(group);
                return;
            }
        }
    }
}

void EnglishGenerator::AddFocusWords(EnglishNode* verbs, EnglishNode* target, PhraseNode* phrase)
{
    if (verbs == nullptr || target == nullptr || !IsPlainJEMode())
        return;
    if (verbs->TestFlag(12)) {
        auto* word = new Node(verbs->TestFlag(2) ? "either" : "", Node::kD, phrase, 514);
        word->wordClass = Node::kD;
        word->itemCode = 514;
        target->AppendChild(word);
    }
    if (verbs->TestFlag(13)) {
        m_coordinatedMembers = 1;
        MarkCoordination(target, verbs, 0);
    }
}

void EnglishGenerator::MarkCoordination(EnglishNode* group, const EnglishNode* verbs, int depth)
{
    if (group == nullptr || depth > kMaxDepth)
        return;
    const bool negative = verbs->TestFlag(2);
    for (Node* child = group->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        if (child->kind == Node::kPARAP && child->code == kCoordinationOrigin) {
            SetCoordinationWords(verbs, child, 0);
            // Members joined by "and" make a plural noun group; "neither ... nor" keeps one.
            if (group->kind == Node::kNP && (negative || m_coordinatedMembers >= 2))
                group->number = 2;
        } else if (child->kind == Node::kCC || child->kind == Node::kRC || child->kind == Node::kSC) {
            continue;
        } else if (!child->IsWord()) {
            MarkCoordination(child, verbs, depth + 1);
        }
    }
    if (group->kind == Node::kSUBJP)
        for (Node* child = group->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
            if (child->kind == Node::kNP) {
                group->person = child->person;
                group->number = child->number;
                break;
            }
}

void EnglishGenerator::SetCoordinationWords(const EnglishNode* verbs, EnglishNode* group, int depth)
{
    if (group == nullptr || depth > kMaxDepth)
        return;
    ++m_coordinatedMembers;
    const bool negative = verbs->TestFlag(2) && IsPlainJEMode();
    Node* first = group->FirstChild();
    for (Node* child = first != nullptr && first->IsReal() ? first->next : nullptr; child != nullptr && child->IsReal();
         child = child->next) {
        if (child->kind == Node::kPARA && child->code == kCoordinationOrigin) {
            child->code = 0;
            child->text = negative ? "nor" : "and";
        } else if (child->kind == Node::kPARAP && child->code == kCoordinationOrigin) {
            SetCoordinationWords(verbs, child, depth + 1);
        }
    }
    if (depth != 0 || first == nullptr || !first->IsReal() || first->kind != Node::kD || first->code != kCoordinationOrigin)
        return;
    first->code = 0;
    if (negative)
        first->text = "neither";
    else if (m_coordinatedMembers == 2)
        first->text = IsJKMode() ? "" : "both";
}

bool EnglishGenerator::MergeVerbClause(EnglishNode* clause, EnglishNode* target, EnglishNode*& node)
{
    // CC(DSM, SC(SUBJP, VP(V), CP)) and nothing more.
    const auto only = [](Node* group, std::initializer_list<int> kinds) {
        Node* child = group != nullptr ? group->FirstChild() : nullptr;
        for (int kind : kinds) {
            if (child == nullptr || !child->IsReal() || child->kind != kind)
                return false;
            child = child->next;
        }
        return child == nullptr || !child->IsReal();
    };
    if (clause == nullptr || target == nullptr || node == nullptr || clause->kind != Node::kCC ||
        !only(clause, {Node::kDSM, Node::kSC}))
        return false;
    Node* simple = clause->FirstChild()->next;
    if (!only(simple, {Node::kSUBJP, Node::kVP, Node::kCP}))
        return false;
    Node* verbs = simple->FirstChild()->next;
    if (!only(verbs, {Node::kV}))
        return false;
    Node* verb = verbs->FirstChild();
    Node* complements = verbs->next;
    auto* joined = new Node(Node::kV);
    verb->Unlink();
    node->Unlink();
    joined->AppendChild(verb);
    if (complements->FirstChild() != nullptr && complements->FirstChild()->IsReal())
        joined->AppendChild(complements->Unlink());
    joined->AppendChild(new Node("and", Node::kPARA));
    joined->AppendChild(node);
    target->PrependChild(joined);
    node = joined;
    delete clause->Unlink();
    return true;
}

bool EnglishGenerator::ShareSubject(EnglishNode* subject, int person, int number, EnglishNode* clause)
{
    if (subject == nullptr || subject->kind != Node::kSUBJP)
        return false;
    Node* first = subject->FirstChild();
    if (first != nullptr && first->IsReal() && first->kind == Node::kNULLP && first->code == 252 &&
        !(clause != nullptr && clause->IsReal() && clause->TestFeature(33))) {
        Node* pronoun = MakeSubjectNP(nullptr, false);
        ReplaceNode(first, pronoun);
    }
    Node* group = subject;
    Node* word = subject->FirstChild();
    for (int depth = 0; word != nullptr && word->IsReal() && !word->IsWord() && depth < kMaxDepth; ++depth) {
        group = word;
        word = word->FirstChild();
    }
    if (word == nullptr || !word->IsReal() || word->code != 249)
        return false;
    if (word->relatedPhrase != nullptr && word->relatedPhrase->subtype == 2)
        return true;
    word->text.clear();
    for (Node* node : {subject, group, word}) {
        node->person = person;
        node->number = number;
    }
    return true;
}
