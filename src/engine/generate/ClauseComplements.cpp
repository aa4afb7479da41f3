// The complements of a clause: what follows the verb in the predicate's translation, each case
// element filled by its member phrase (with the preposition the translation puts before it), by a
// gap for a supplied member, by a pronoun for an absent object, or dropped.

#include "generate/ClauseComplements.h"

#include "analysis/GenPhraseWork.h"
#include "analysis/PhraseNode.h"
#include "codes/GenInfo.h"
#include "entry/JDEntry.h"
#include "generate/ClauseSettings.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishPronouns.h"
#include "generate/EnglishTreeOps.h"
#include "text/SJISText.h"

#include <algorithm>
#include <initializer_list>

namespace {

using Node = EnglishNode;

constexpr std::int32_t kOriginGapPhrase = 253;
constexpr std::int32_t kOriginObjectPronoun = 254;
constexpr std::int32_t kCaseSubject = 0x101;
constexpr std::int32_t kCaseObject = 0x102;
// A noun phrase headed by a clause: one before こと or の (bits 2 and 6), or one the analysis made
// the clause's own (0x20).
constexpr std::uint32_t kClauseHeaded = 0x4 | 0x20 | 0x40;
// The passive auxiliaries れる and られる among a predicate's function words.
constexpr std::int32_t kPassiveAuxiliary = 0x1001;
constexpr std::int32_t kPassiveAuxiliaryRareru = 0x1002;
// The predicate's flag of a dependent restricted by しか, which says the negation as "only".
constexpr std::uint32_t kOnlyRestricted = 0x2;

bool Has(const std::vector<std::int32_t>& codes, std::int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool HasAny(const std::vector<std::int32_t>& codes, std::initializer_list<std::int32_t> set)
{
    return std::any_of(codes.begin(), codes.end(), [&set](std::int32_t c) { return std::find(set.begin(), set.end(), c) != set.end(); });
}

bool IsKind(const Node* node, int kind)
{
    return node != nullptr && node->IsReal() && node->kind == kind;
}

// The object a verb of ability leaves unsaid when しか names who alone can (rootしか変更できません):
// "only root can change it", not "only root can change".
bool OnlyActorsObject(const PhraseNode& phrase, const PhraseCandidate& candidate, const PhraseMember& member)
{
    constexpr std::int32_t kOnlyShika = 0x302;
    if (member.GetCaseCode(0) != kCaseObject || !(phrase.marks & kOnlyRestricted) || !IsPotentialVerb(&phrase) ||
        candidate.members.empty() || candidate.members.front().GetCaseCode(0) != kCaseSubject)
        return false;
    const PhraseNode* actor = GetMemberPhrase(candidate.members.front());
    return IsRealPhrase(actor) && (actor->particleCode == kOnlyShika ||
                                   std::any_of(actor->data.items.begin(), actor->data.items.end(),
                                               [](const BDataItem& item) { return item.code == kOnlyShika; }));
}

bool AllHuman(const PhraseMember* member)
{
    if (member == nullptr || member->slotFeatures.Numbers().empty())
        return false;
    for (std::int32_t n : member->slotFeatures.Numbers())
        if (!SemanticFeature(n).IsHUM())
            return false;
    return true;
}

// The word element wrapped in the group its word code asks for.
Node* WrapByCode(Node* word)
{
    int kind = 0;
    switch (word->wordClass) {
    case Node::kN:
    case Node::kQN:
    case Node::kQI:
        kind = Node::kNP;
        break;
    case Node::kA:
        kind = Node::kAP;
        break;
    case Node::kD:
        kind = Node::kDP;
        break;
    case Node::kDM:
        kind = Node::kDMP;
        break;
    default:
        return word;
    }
    auto* group = new Node(kind);
    group->AppendChild(word);
    group->code = word->code;
    group->number = word->number;
    group->articleFlags = word->articleFlags;
    return group;
}

bool HoldsQuestionWord(const Node* node, int depth)
{
    if (node == nullptr || depth > 64)
        return false;
    if (node->IsWord())
        return node->kind == Node::kQN || node->kind == Node::kQI || node->kind == Node::kQA ||
               node->kind == Node::kQD || IsWhWord(node->text.c_str());
    for (const Node* child = node->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (HoldsQuestionWord(child, depth + 1))
            return true;
    return false;
}

// An embedded question clause (CC led by its connector word) that holds a question word of its own
// needs no "whether": the question word opens it.
void DropWhetherBeforeQuestionWord(Node* clause)
{
    if (clause == nullptr || clause->kind != Node::kCC)
        return;
    Node* connector = clause->FirstChild();
    if (connector == nullptr || !connector->IsReal() || connector->kind != Node::kDSM)
        return;
    for (const Node* child = connector->next; child != nullptr && child->IsReal(); child = child->next)
        if (HoldsQuestionWord(child, 0)) {
            connector->text.clear();
            return;
        }
}

// Whether a node holds a word that is written out (a gap or a subject left unsaid holds none).
bool SaysAWord(const Node* node, int depth)
{
    if (node == nullptr || depth > 64)
        return false;
    if (node->IsWord())
        return !node->text.empty();
    for (const Node* child = node->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (SaysAWord(child, depth + 1))
            return true;
    return false;
}

// Whether a clause says a subject of its own: its subject group (not one inside a noun group or a
// prepositional phrase) holds a word.
bool SaysOwnSubject(const Node* clause, int depth)
{
    if (clause == nullptr || depth > 8)
        return false;
    for (const Node* child = clause->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        if (child->kind == Node::kSUBJP)
            return SaysAWord(child, 0);
        if (!child->IsWord() && child->kind != Node::kNP && child->kind != Node::kPP && SaysOwnSubject(child, depth + 1))
            return true;
    }
    return false;
}

}  // namespace

const JDEWord* ElementWord(const JDTransElem& element)
{
    const JDEWord* word = element.word.get();
    return word != nullptr && (word->epos != 0 || !word->text.empty()) ? word : nullptr;
}

EnglishNode* ChoosePassiveCandidate(EnglishNode* node, const PhraseMember* member, const PhraseNode* memberPhrase,
                                    EnglishNode* current)
{
    const std::int32_t caseCode = memberPhrase != nullptr ? memberPhrase->caseCode : 0;
    const std::int32_t kind = member != nullptr ? member->slotType : 0;
    if (current != nullptr && current->TestFeature(6))
        return current;
    if (caseCode == kCaseSubject) {
        node->SetFeature(6);
        return node;
    }
    if (current != nullptr && current->TestFeature(7))
        return current;
    if (caseCode == 0x100 && kind == 3) {
        node->SetFeature(7);
        return node;
    }
    if (current != nullptr && current->TestFeature(8))
        return current;
    if (caseCode == 0x100 && kind == 4) {
        node->SetFeature(8);
        return node;
    }
    if (caseCode == kCaseObject && !IsJCMode())
        return node;
    // A topic bound to the object's slot (ファイルは保存されます) is that object said first: the
    // passive makes it its subject, "the file is saved", as it does the object of を.
    if (caseCode == 0x100 && member != nullptr && member->GetCaseCode(0) == kCaseObject && !IsJCMode())
        return node;
    if (current != nullptr)
        return current;
    return kind == 3 && memberPhrase == nullptr ? node : nullptr;
}

EnglishNode* MakeGapPhrase()
{
    auto* word = new Node("", Node::kFIX);
    word->formKind = 9;
    word->code = kOriginGapPhrase;
    auto* group = new Node(Node::kNULLP);
    group->AppendChild(word);
    group->code = kOriginGapPhrase;
    group->SetFeature(34);
    return group;
}

bool DeferSpecialCaseAdjunct(PhraseNode* phrase)
{
    if (phrase == nullptr || IsJKMode())
        return false;
    const std::int32_t c = phrase->caseCode;
    if ((phrase->state & 0x4) && (c == 0x104 || c == 0x107 || c == 0x10B)) {
        phrase->state |= 0x400000;
        return true;
    }
    return false;
}

bool AttachPossessive(EnglishNode* possessor)
{
    if (possessor == nullptr)
        return false;
    Node* head = possessor->kind == Node::kNP ? possessor->LastChild() : possessor;
    if (IsKind(head, Node::kN)) {
        auto* mark = new Node("'s", Node::kFIX);
        mark->wordClass = Node::kFIX;
        mark->SetFeature(35);
        head->InsertAfter(mark);
        return false;
    }
    if (IsKind(head, Node::kDMP) || IsKind(head, Node::kI) || IsKind(head, Node::kDEF))
        return false;
    possessor->PrependChild(new Node("of", Node::kFIX));
    return true;
}

EnglishNode* EnglishGenerator::MakeObjectPronounNP(PhraseNode* phrase, const char* text)
{
    const ClauseSettings& settings = GetClauseSettings();
    std::string pronoun;
    bool kept = false;
    if (!(phrase != nullptr && (phrase->state & 0x40000000))) {
        if (text == nullptr || settings.object != "it") {
            pronoun = settings.object;
        } else {
            pronoun = text;
            kept = true;
        }
    }
    auto* word = new Node(pronoun.c_str(), Node::kI);
    word->wordClass = Node::kI;
    word->code = kOriginObjectPronoun;
    word->person = PronounPerson(pronoun);
    word->number = PronounNumberOrSingular(pronoun);
    word->numberKind = word->number == 2 ? 1 : 0;
    word->caseCode = kRoleObject;
    if (kept)
        word->caseCode = 131;
    word->SetRelatedPhrase(phrase);
    auto* group = new Node(Node::kNP);
    group->AppendChild(word);
    group->code = kOriginObjectPronoun;
    group->person = word->person;
    group->number = word->number;
    group->numberKind = word->numberKind;
    group->SetRelatedPhrase(phrase);
    return group;
}

EnglishNode* EnglishGenerator::FillAbsentObject(PhraseMember* member, const JDTransElem& element, PhraseNode* phrase,
                                                EnglishNode* node, EnglishNode*& cursor)
{
    if (node == nullptr) {
        const bool speaker = phrase != nullptr && (phrase->state & 0x10000);
        std::string text;
        bool haveText = false;
        if (speaker && element.HasAttr(1)) {
            text = element.GetAttr(1);
            haveText = true;
        } else if (element.HasAttr(0)) {
            text = element.GetAttr(0);
            haveText = true;
        } else if (AllHuman(member)) {
            const bool memberOne = phrase != nullptr && phrase->GetCurrentCandidate() != nullptr &&
                                   !phrase->GetCurrentCandidate()->members.empty() &&
                                   &phrase->GetCurrentCandidate()->members.front() == member;
            if (!speaker && !(phrase != nullptr && phrase->TestFeature(14))) {
                text = memberOne ? "I" : "you";
                haveText = true;
            } else {
                text = memberOne ? "you" : member->GetCaseCode(0) == 258 ? (m_pronounText.empty() ? "he" : m_pronounText) : "I";
                haveText = true;
            }
        }
        node = MakeObjectPronounNP(phrase, haveText ? text.c_str() : nullptr);
    }
    if (IsKind(cursor, Node::kDPT)) {
        cursor->InsertBefore(node);
        return node;
    }
    cursor = cursor->InsertAfter(node);
    return node;
}

namespace {

constexpr std::int32_t kPossessiveRole = 0x82;

// The possessive form of the node a slot holds ("I" gives "my", a plural noun "their", a noun of
// known gender "his" or "her"): a DMP with the pronoun in the possessive case; null when no pronoun
// fits (a singular noun without gender). A first-person gap (the speaker left unsaid) is "my".
Node* PossessivePronounOf(const Node* slot)
{
    std::string text;
    int person = 3;
    int number = 1;
    if (IsKind(slot, Node::kNULLP)) {
        if (!slot->TestFeature(31))
            return nullptr;
        text = slot->TestFeature(32) ? "we" : "I";
        person = 1;
        number = slot->TestFeature(32) ? 2 : 1;
    } else {
        const Node* head = slot;
        int groupNumber = 0;
        for (int depth = 0; head != nullptr && !head->IsWord() && depth < 1000; ++depth) {
            if ((head->kind == Node::kSUBJP || head->kind == Node::kNP) && head->number != 0)
                groupNumber = head->number;
            const Node* last = head->LastChild();
            head = last != nullptr && last->IsReal() ? last : nullptr;
        }
        if (IsKind(head, Node::kI) && PronounNumber(head->text) != 0) {
            text = head->text;
            person = PronounPerson(text);
            number = PronounNumberOrSingular(text);
        } else if (IsKind(head, Node::kN) || IsKind(head, Node::kPN)) {
            number = groupNumber != 0 ? groupNumber : (head->number != 0 ? head->number : 1);
            const char* pronoun = PronounFor(3, number, head->gender, nullptr);
            if (pronoun == nullptr)
                return nullptr;
            text = pronoun;
        } else {
            return nullptr;
        }
    }
    auto* group = new Node(Node::kDMP);
    auto* pronoun = new Node(text.c_str(), Node::kI);
    pronoun->wordClass = Node::kI;
    pronoun->caseCode = kPossessiveRole;
    pronoun->person = person;
    pronoun->number = number;
    group->AppendChild(pronoun);
    group->person = person;
    group->number = number;
    return group;
}

Node* MakeThe()
{
    auto* word = new Node("the", Node::kDEF);
    word->wordClass = Node::kDEF;
    return word;
}

}  // namespace

EnglishNode* EnglishGenerator::FindPossessor(std::int32_t k, const std::vector<JDTransElem>& elements, std::size_t index,
                                             PhraseNode* phrase, const std::vector<EnglishNode*>& slots)
{
    PhraseCandidate* candidate = phrase != nullptr ? phrase->GetCurrentCandidate() : nullptr;
    if (k < 1 || candidate == nullptr)
        return nullptr;
    const bool hasWord = ElementWord(elements[index]) != nullptr;
    // A node the clause already made for case k: its pronoun's possessive, else "the".
    if (static_cast<std::size_t>(k) <= slots.size())
        if (Node* slot = slots[static_cast<std::size_t>(k - 1)]; slot != nullptr && slot->IsReal()) {
            const Node* first = slot->kind == Node::kSUBJP ? slot->FirstChild() : slot;
            if (Node* possessive = PossessivePronounOf(first))
                return possessive;
            return hasWord ? MakeThe() : nullptr;
        }
    // Case k stands elsewhere in the translation: "the".
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (i != index && elements[i].caseNo == k)
            return hasWord ? MakeThe() : nullptr;
    // Otherwise the member's own noun group, in the possessive role.
    if (static_cast<std::uint32_t>(k) > candidate->MemberCount())
        return nullptr;
    PhraseNode* q = GetMemberPhrase(candidate->members[static_cast<std::size_t>(k - 1)]);
    if (!IsRealPhrase(q) || q->IsSupplemented() || !q->IsNounLike())
        return nullptr;
    NounGroupRequest request;
    request.role = kPossessiveRole;
    Node* group = BuildNounGroup(q, request);
    if (group != nullptr)
        q->memberNumber = 1;
    return group;
}

EnglishNode* EnglishGenerator::BuildComplements(PhraseNode* phrase, EnglishNode* complements, const JDTrans* trans,
                                                const std::vector<JDTransElem>& elements, std::size_t first,
                                                int subjectArgument, bool flagArgument, EnglishNode* subject,
                                                std::vector<EnglishNode*>& slots, ComplementResults& results)
{
    (void)subjectArgument;
    Node* cursor = complements->firstChild;
    PhraseCandidate* candidate = phrase->GetCurrentCandidate();
    const std::uint32_t memberCount = candidate != nullptr ? candidate->MemberCount() : 0;
    const bool passive = (phrase->data.flags & (0x4 | 0x8)) != 0;
    const JDTransElem* pending = nullptr;
    std::int32_t pendingCase = 0;
    const auto putWord = [&](Node* node) { cursor = cursor->InsertAfter(node); };
    const auto takePending = [&](std::int32_t k) -> const JDTransElem* {
        if (pending == nullptr || pendingCase != k)
            return nullptr;
        const JDTransElem* p = pending;
        pending = nullptr;
        return p;
    };
    const auto noteObject = [&](Node* node, const PhraseMember* member, const PhraseNode* q) {
        if (member != nullptr && member->GetCaseCode(0) == kCaseObject) {
            if (results.object == nullptr || results.object->TestFeature(63))
                results.object = node;
        } else if (results.object == nullptr) {
            results.object = node;
        }
        results.passiveCandidate = ChoosePassiveCandidate(node, member, q, results.passiveCandidate);
    };

    for (std::size_t i = first; i < elements.size(); ++i) {
        const JDTransElem& element = elements[i];
        const std::int32_t k = element.caseNo;
        const JDEWord* word = ElementWord(element);
        if (k == 0) {
            if (word == nullptr)
                continue;
            // X しかない is "there is only X": the "no" of ない's "there is no" goes with the
            // negation the "only" of しか takes the place of.
            if ((phrase->marks & kOnlyRestricted) && word->text == "no")
                continue;
            Node* made = WrapByCode(MakeTranslationWord(element, phrase));
            if (Has(element.ginfo, 107))
                made->SetFeature(37);
            putWord(made);
            // "one's" (ones1-ones5): the possessive of case k before the word, or "of" it after.
            const auto ordinal = std::find_if(element.ginfo.begin(), element.ginfo.end(),
                                              [](std::int32_t c) { return GenInfo::GetOrdinal10(c) != 0; });
            if (trans != nullptr && candidate != nullptr && ordinal != element.ginfo.end())
                if (Node* possessor = FindPossessor(GenInfo::GetOrdinal10(*ordinal), elements, i, phrase, slots)) {
                    const bool after = AttachPossessive(possessor);
                    if (made->kind == Node::kNP && after)
                        made->AppendChild(possessor);
                    else if (made->kind == Node::kNP)
                        made->PrependChild(possessor);
                    else if (after)
                        cursor = made->InsertAfter(possessor);
                    else
                        made->InsertBefore(possessor);
                }
            if (IsKind(cursor, Node::kAP) && results.adjectivePhrase == nullptr)
                results.adjectivePhrase = cursor;
            continue;
        }
        if (word != nullptr) {
            if (word->epos == Node::kP || word->epos == Node::kNONE) {
                pending = &element;
                pendingCase = k;
                continue;
            }
            Node* made = MakeTranslationWord(element, phrase);
            if (word->epos == Node::kN) {
                Node* group = WrapByCode(made);
                if (pending != nullptr) {
                    auto* pp = new Node(Node::kPP);
                    Node* preposition = MakeTranslationWord(*pending, phrase);
                    preposition->kind = 64 + (preposition->wordClass & 63);
                    pp->AppendChild(preposition);
                    pp->AppendChild(group);
                    pending = nullptr;
                    putWord(pp);
                } else {
                    putWord(group);
                }
                continue;
            }
            putWord(made);
            continue;
        }
        if (k < 1 || static_cast<std::uint32_t>(k) > memberCount)
            continue;
        PhraseMember* member = candidate->GetMemberRecord(static_cast<std::size_t>(k - 1));
        PhraseNode* q = GetMemberPhrase(*member);
        std::int32_t firstCode = element.ginfo.empty() ? 0 : element.ginfo.front();
        // A verb's infinitive or -ing mark on its object is the form of a clause there: one that
        // こと or の makes a noun ("consider changing") or the clause of an auxiliary (ことにする
        // "decide to"). A plain noun, an embedded question ("decide which file you use") or an
        // object the text leaves out is an object as any other, and the clause a passive makes its
        // subject stays a that-clause ("it is recommended that you use"; "it is recommended using"
        // is no English).
        const bool passiveVerb =
            passive || phrase->data.FindItem(kPassiveAuxiliary) >= 0 || phrase->data.FindItem(kPassiveAuxiliaryRareru) >= 0;
        const bool verbForm = phrase->IsVerb() && HasAny({firstCode}, {19, 20, 91});
        const bool clauseThere = IsRealPhrase(q) && ((q->IsNounLike() && (q->state & kClauseHeaded) != 0) ||
                                                     (q->IsPredicate() && !q->HasSubtype2()));
        if (verbForm && (passiveVerb || !clauseThere))
            firstCode = 0;

        if (!IsRealPhrase(q)) {
            // An absent argument: filled when the translation or the frame asks for it, else
            // dropped with its preposition.
            const int attrKind = (phrase->data.flags & 0x10000) && element.HasAttr(1) ? 1 : 0;
            const bool attribute = element.HasAttr(attrKind) && !element.GetAttr(attrKind).empty();
            // The frame's optional cases count with the member's own optionality.
            const bool optional = member->costFlag != 0 ||
                                  (candidate->pattern != nullptr && static_cast<std::size_t>(k) <= candidate->pattern->caseElems.size() &&
                                   candidate->pattern->caseElems[static_cast<std::size_t>(k - 1)].optional != 0);
            const bool fill = attribute || ((!optional || OnlyActorsObject(*phrase, *candidate, *member)) && flagArgument && pendingCase != k &&
                                            !Has(element.ginfo, 78) &&
                                            !HasAny({firstCode}, {1, 2, 19, 3, 4, 5, 20, 91, 7, 8, 23}) && !passive);
            if (fill) {
                if (const JDTransElem* p = takePending(k); p != nullptr && ElementWord(*p) != nullptr && !p->word->text.empty())
                    putWord(MakeTranslationWord(*p, phrase));
                if (Has(element.ginfo, 27)) {
                    GenPhraseWork fresh;
                    if (Node* made = ChooseOmittedSubject(subject, member, &element, phrase, false, fresh, 0, true))
                        putWord(made);
                    continue;
                }
                Node* filler = FillAbsentObject(member, element, phrase, nullptr, cursor);
                results.passiveCandidate = ChoosePassiveCandidate(filler, member, nullptr, results.passiveCandidate);
                if (member->GetCaseCode(0) == kCaseObject && results.absentObject == nullptr)
                    results.absentObject = filler;
                else if (results.absentObject == nullptr)
                    results.absentObject = filler;
            } else {
                takePending(k);
                if (IsKind(cursor, Node::kP) || (IsKind(cursor, Node::kNONE) && cursor->text == "that")) {
                    Node* dropped = cursor;
                    cursor = cursor->prev;
                    dropped->Unlink();
                    delete dropped;
                }
            }
            continue;
        }
        if (member->GetCaseCode(0) == 0x103)
            phrase->state |= 0x2000000;

        if (q->IsSupplemented()) {
            if (!q->IsNounLike())
                continue;
            if (const JDTransElem* p = takePending(k)) {
                if (ElementWord(*p) != nullptr && !p->word->text.empty())
                    putWord(MakeTranslationWord(*p, phrase));
            }
            Node* gap = MakeGapPhrase();
            putWord(gap);
            if (!Has(element.ginfo, 78))
                noteObject(gap, member, q);
            continue;
        }

        if (q->IsNounLike() && (q->state & 0x20) && firstCode == 0)
            firstCode = 1;
        if (q->IsNounLike() && !(q->state & 0x20) && DeferSpecialCaseAdjunct(q)) {
            q->memberNumber = 0;
            continue;
        }
        if (IsJTMode() || IsJCMode())
            if (q->IsPredicate() && firstCode != 112 && !(IsJTMode() && firstCode == 56))
                firstCode = 2;

        const bool clauseArgument = HasAny({firstCode}, {1, 2, 4, 5, 8, 19, 56, 112, 3, 7, 20, 44, 45, 46, 91, 47});
        if (clauseArgument) {
            if (HasAny({firstCode}, {1, 2, 4, 5, 8, 19, 56, 112}))
                results.objectIsClause = true;
            if (firstCode == 47)
                complements->SetFeature(21);
            if (const JDTransElem* p = takePending(k); p != nullptr && ElementWord(*p) != nullptr && !p->word->text.empty())
                putWord(MakeTranslationWord(*p, phrase));
            Node* made = nullptr;
            GenPhraseWork work;
            if (q->HasSubtype2()) {
                made = GenerateClause(q, 8, work, 0);
            } else if ((q->state & 0x20) || (verbForm && firstCode != 0 && (q->state & kClauseHeaded))) {
                NounGroupRequest request;
                request.role = kRoleObject;
                const std::vector<std::int32_t> forms = {firstCode, firstCode};
                request.complementForms = &forms;
                request.requests = &element.ginfo;
                made = BuildNounGroup(q, request);
                // The verb's object as a that-clause was: a passive or potential still makes it
                // its subject ("using this cannot be recommended").
                if (made != nullptr && verbForm && !(q->state & 0x20))
                    results.passiveCandidate = ChoosePassiveCandidate(made, member, q, results.passiveCandidate);
            } else {
                made = GenerateClause(q, firstCode, work, 0);
            }
            // The "for" of a for-to clause brings in the clause's own subject ("is intended for
            // Party A to license"); a clause that leaves its subject to the main one's says "to"
            // alone ("is intended to decide").
            if (constexpr std::int32_t kForTo = 4; firstCode == kForTo && IsKind(made, Node::kCC)) {
                Node* connector = made->FirstChild();
                if (IsKind(connector, Node::kDSM) && connector->text == "for" && !SaysOwnSubject(made, 0))
                    connector->text.clear();
            }
            if (made != nullptr)
                putWord(made);
            continue;
        }

        if (q->IsPredicate()) {
            if (const JDTransElem* p = takePending(k); p != nullptr && ElementWord(*p) != nullptr && !p->word->text.empty())
                putWord(MakeTranslationWord(*p, phrase));
            // An embedded question in an argument the dictionary gives no clause code opens with
            // "whether", as it does where the code asks for a clause; one that asks with a question
            // word opens with that word instead ("check what happened").
            GenPhraseWork work;
            if (Node* made = GenerateClause(q, q->HasSubtype2() ? 8 : 0, work, 0)) {
                if (q->HasSubtype2())
                    DropWhetherBeforeQuestionWord(made);
                putWord(made);
            }
            continue;
        }
        if (q->IsAdverb()) {
            if (Node* made = GenerateAdverbPhrase(q))
                putWord(made);
            continue;
        }
        if (!q->IsNounLike())
            continue;
        const JDTransElem* p = takePending(k);
        if (p != nullptr && ElementWord(*p) != nullptr && !p->word->text.empty()) {
            auto* pp = new Node(Node::kPP);
            Node* preposition = MakeTranslationWord(*p, phrase);
            pp->AppendChild(preposition);
            NounGroupRequest request;
            request.role = kRoleObject;
            request.requests = &element.ginfo;
            request.leadWord = preposition;
            Node* group = BuildNounGroup(q, request);
            if (group != nullptr)
                pp->AppendChild(group);
            if (static_cast<std::size_t>(k) <= slots.size())
                slots[static_cast<std::size_t>(k - 1)] = group;
            putWord(pp);
            if (group != nullptr)
                results.passiveCandidate = ChoosePassiveCandidate(group, member, q, results.passiveCandidate);
            continue;
        }
        if (p != nullptr) {
            NounPhraseRequest request;
            request.member = member;
            if (Node* made = GenerateNounPhrase(q, request))
                putWord(made);
            continue;
        }
        Node* made = nullptr;
        if (firstCode == 23 || (q->state & 0x40000)) {
            NounPhraseRequest request;
            request.member = member;
            request.element = &element;
            made = GenerateNounPhrase(q, request);
        } else {
            NounGroupRequest request;
            request.role = 0x86;
            request.requests = &element.ginfo;
            made = BuildNounGroup(q, request);
        }
        if (made == nullptr)
            continue;
        if (static_cast<std::size_t>(k) <= slots.size())
            slots[static_cast<std::size_t>(k - 1)] = made;
        // A pronoun object stands before the particle of a phrasal verb ("take it off").
        if (IsKind(cursor, Node::kDPT) && IsPronounGroup(made))
            cursor->InsertBefore(made);
        else
            putWord(made);
        if (!Has(element.ginfo, 78))
            noteObject(made, member, q);
    }
    return cursor == complements->firstChild ? nullptr : cursor;
}
