// Predicates become clauses: CC(connector, SC(subject, VP, CP)), with the verb and its order taken
// from the predicate's selected translation, the subject from its members or supplied, the
// complements and dependents placed, and the verb group completed last.

#include "analysis/GenPhraseWork.h"
#include "analysis/GenerationChoice.h"
#include "analysis/PhraseNode.h"
#include "analysis/PhraseItems.h"
#include "analysis/PhraseQueries.h"
#include "entry/JDEntry.h"
#include "generate/AttachedWords.h"
#include "generate/ClauseComplements.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishNode.h"
#include "analysis/AnalysisSettings.h"
#include "generate/ClauseSettings.h"
#include "generate/EnglishSeams.h"
#include "generate/NounArticles.h"
#include "generate/EnglishTreeOps.h"
#include "generate/NounModifiers.h"
#include "generate/PassiveSubject.h"
#include "generate/PhraseCodes.h"
#include "generate/VerbGroupBuilder.h"
#include "generate/DependentPlacement.h"
#include "text/SJISText.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <set>
#include <string_view>

using PhraseCodes::kCaseNi;
using PhraseCodes::kFirstFunctionCode;
using PhraseCodes::kMasu;
using PhraseCodes::kTopicCase;
using PhraseCodes::kTopicWa;

namespace {

using Node = EnglishNode;

constexpr std::int32_t kCaseGa = 257;
constexpr std::int32_t kCaseWo = 258;
constexpr int kMaxSubjectDepth = 1000;
constexpr std::int32_t kCaseWa = 513;
constexpr std::int32_t kOriginFrontedClause = 242;
// The degree of an adjective said in its comparative ("faster").
constexpr int kComparativeDegree = 1;
// The conditional connective ば, "if", which the copula's conditional と says too.
constexpr std::int32_t kConnectiveIf = 0x501;
// The ない item: a negated predicate carries it.
constexpr std::int32_t kNegation = 0x5001;
// The predicate's flag that drops the first negation of its verb group.
constexpr std::uint32_t kOnlyOneNotSkipped = 0x2;
constexpr std::int32_t kOriginSupplied = 249;
constexpr std::int32_t kOriginFixedPronoun = 250;
constexpr std::int32_t kOriginGap = 252;
constexpr std::size_t kSlotRoom = 10;
constexpr std::int32_t kGinfoTo = 19;
constexpr std::int32_t kGinfoIng = 20;

bool HasAny(const std::vector<std::int32_t>& codes, std::initializer_list<std::int32_t> set)
{
    return std::any_of(codes.begin(), codes.end(),
                       [&set](std::int32_t c) { return std::find(set.begin(), set.end(), c) != set.end(); });
}

bool IsKind(const Node* node, int kind)
{
    return node != nullptr && node->IsReal() && node->kind == kind;
}

bool IsPassive(const PhraseNode& phrase)
{
    return (phrase.data.flags & (0x4 | 0x8)) != 0;
}

// The passive auxiliaries (れる, られる) among the phrase's function words.
bool HasPassiveAuxiliary(const PhraseNode& phrase)
{
    return std::any_of(phrase.data.items.begin(), phrase.data.items.end(),
                       [](const BDataItem& item) { return item.code == 0x1001 || item.code == 0x1002; });
}

bool IsTime(const PhraseNode& phrase)
{
    const PhraseCandidate* candidate = phrase.GetCurrentCandidate();
    return candidate != nullptr && candidate->semantic.IsTIM();
}

bool IsPlace(const PhraseNode& phrase)
{
    const PhraseCandidate* candidate = phrase.GetCurrentCandidate();
    return candidate != nullptr && candidate->semantic.IsLOC();
}

// Whether a node is a subject word or gap the generation supplied.
bool IsSuppliedNode(const Node* node)
{
    return node->code == kOriginSupplied || node->code == kOriginFixedPronoun || node->code == kOriginGap ||
           node->code == 251;
}

// A subject group whose content the generator supplied (a pronoun or a gap), not a member's.
bool IsSuppliedSubject(const Node* subject)
{
    if (!IsKind(subject, Node::kSUBJP))
        return false;
    const Node* first = subject->FirstChild();
    if (first == nullptr || !first->IsReal())
        return true;
    return IsSuppliedNode(first);
}

// The English of a dependent that points at what the text shows next: the adverb 次に, or 次 or
// 以下 with に ("Xを次に示します", "Xを以下に記します"); null for any other phrase.
const char* FollowingPointerWord(const PhraseNode& phrase)
{
    if (phrase.data.entry == nullptr || phrase.data.subResult != nullptr || IsRealPhrase(phrase.FirstChild()))
        return nullptr;
    const std::string& word = phrase.data.entry->headword;
    if (phrase.IsAdverb())
        return word == "\x8E\x9F\x82\xC9" ? "next" : nullptr;  // 次に
    if (!phrase.IsNoun() || phrase.caseCode != kCaseNi)
        return nullptr;
    if (word == "\x8E\x9F")  // 次
        return "next";
    return word == "\x88\xC8\x89\xBA" ? "below" : nullptr;  // 以下
}

// Whether the predicate is a verb that presents what a text shows: 示す "show", 記す "write down",
// 挙げる "cite".
bool IsPresentingVerb(const PhraseNode& predicate)
{
    if (!predicate.IsVerb() || predicate.data.entry == nullptr)
        return false;
    const std::string& stem = predicate.data.entry->headword;
    return stem == "\x8E\xA6" || stem == "\x8B\x4C" || stem == "\x8B\x93\x82\xB0";  // 示 記 挙げ
}

// The pointer of a predicate: right before the verb, or anywhere before a verb that presents (次に一部
// のヒントを記します); a 次に set off by a comma is "next" in a sequence of steps.
PhraseNode* FollowingPointer(const PhraseNode& predicate)
{
    constexpr std::int32_t kComma = 0xC01;
    const bool presenting = IsPresentingVerb(predicate);
    PhraseNode* found = nullptr;
    for (PhraseNode* child = predicate.FirstChild(); IsRealPhrase(child); child = child->next)
        if (presenting || !IsRealPhrase(child->next))
            if (child->tailCodes[2] != kComma && FollowingPointerWord(*child) != nullptr)
                found = child;
    return found;
}

// Whether node says phrase and nothing else: its own source, or a group of words that all do
// (a preposition group "to the following").
bool RendersOnly(const Node* node, const PhraseNode* phrase)
{
    if (node->sourcePhrase != nullptr)
        return node->sourcePhrase == phrase;
    bool any = false;
    for (const Node* child = node->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        if (!RendersOnly(child, phrase))
            return false;
        any = true;
    }
    return any;
}

// The topmost node inside a part of clause (its subject, verb or complement group, which stay)
// that says phrase and nothing else; null when none does.
Node* NodeOfPhrase(Node* clause, const PhraseNode* phrase)
{
    for (Node* part = clause->FirstChild(); part != nullptr && part->IsReal(); part = part->next) {
        if (part->sourcePhrase == phrase)
            return part;
        for (Node* child = part->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
            if (RendersOnly(child, phrase))
                return child;
            if (Node* found = NodeOfPhrase(child, phrase))
                return found;
        }
    }
    return nullptr;
}

void CopyPersonNumber(Node* to, const Node* from)
{
    if (to == nullptr || from == nullptr)
        return;
    to->person = from->person;
    to->number = from->number;
    to->numberKind = from->numberKind;
}

// A potential verb whose object is a topic or is marked with が and whose subject the generator
// supplied (これは簡単に確認できます, このコマンドが利用できます): what a manual says can be done to
// the thing is said of the thing, "this can be checked easily", not of an invented "you". candidate
// is the argument a passive would promote; it answers true only when that argument is the one on
// the object's slot (with the subject supplied, no が phrase fills the subject's).
bool PromotesTopicObject(const PhraseNode& phrase, const Node* subject, const Node* candidate)
{
    constexpr std::int32_t kGaCase = 0x101;
    constexpr std::int32_t kObjectCase = 0x102;
    if (candidate == nullptr || candidate->parent == nullptr || !IsPotentialVerb(&phrase) ||
        (phrase.data.flags & (0x4 | 0x8)) != 0 || !IsKind(subject, Node::kSUBJP))
        return false;
    const Node* first = subject->FirstChild();
    if (first == nullptr || !first->IsReal() || first != subject->LastChild() || first->code != kOriginSupplied)
        return false;
    if (candidate->TestFeature(7) || candidate->TestFeature(8))
        return false;
    const PhraseCandidate* frame = phrase.GetCurrentCandidate();
    if (frame == nullptr)
        return false;
    return std::any_of(frame->members.begin(), frame->members.end(), [](const PhraseMember& member) {
        const PhraseNode* q = GetMemberPhrase(member);
        // A topic that names a circumstance (場合は) is when it can be done, not what.
        return member.GetCaseCode(0) == kObjectCase && IsRealPhrase(q) &&
               (q->caseCode == kTopicCase || q->caseCode == kGaCase) && !NamesCircumstance(*q);
    });
}

// Whether a verb's reading has an object slot (を) that no phrase of the sentence fills.
bool LeavesObjectUnsaid(const PhraseNode& phrase)
{
    constexpr std::int32_t kObjectCase = 0x102;
    const PhraseCandidate* frame = phrase.GetCurrentCandidate();
    return frame != nullptr && std::any_of(frame->members.begin(), frame->members.end(), [](const PhraseMember& member) {
               return member.GetCaseCode(0) == kObjectCase && !IsRealPhrase(GetMemberPhrase(member));
           });
}

// Whether a verb in the plain present leaves its object unsaid while its subject is the speaker's "I"
// the generator supplied.
bool LeavesObjectToSuppliedSpeaker(const PhraseNode& phrase, const Node* subject)
{
    constexpr std::uint32_t kMarkPast = 0x800;
    if (!phrase.IsVerb() || (phrase.marks & kMarkPast) != 0 || phrase.data.FindItem(kMasu) >= 0 ||
        !IsSuppliedSubject(subject))
        return false;
    const Node* word = subject->FirstChild();
    while (word != nullptr && word->IsReal() && word->FirstChild() != nullptr && word->FirstChild()->IsReal())
        word = word->FirstChild();
    if (word == nullptr || !word->IsReal() || word->kind != Node::kI || word->text != "I")
        return false;
    return LeavesObjectUnsaid(phrase);
}

// A sentence's own verb in the plain dictionary form with nothing after it, its object unsaid, no
// topic, and the speaker's "I" supplied as its subject (…インストールすることで自動で取り込む。): a
// manual states what is done, not what the writer does, and what is done to is left to be
// understood: "it is imported automatically".
bool StatesWhatIsDone(const PhraseNode& phrase, const Node* subject)
{
    constexpr std::int32_t kTerminalForm = 12;
    if (phrase.data.kind != kTerminalForm || IsPotentialVerb(&phrase) || !LeavesObjectToSuppliedSpeaker(phrase, subject))
        return false;
    if (std::any_of(phrase.data.items.begin(), phrase.data.items.end(),
                    [](const BDataItem& item) { return item.code >= kFirstFunctionCode; }))
        return false;
    // A clause under it only says how (…を用いて, インストールすることで); a wish or a condition
    // (読みたければ読む) tells of someone who acts.
    constexpr std::int32_t kTe = 0x507;
    constexpr std::int32_t kByDoing = 0x50D;
    for (const PhraseNode* q = phrase.FirstChild(); IsRealPhrase(q); q = q->next) {
        if (q->caseCode == kTopicCase || q->caseCode == kCaseGa)
            return false;
        if (q->IsPredicate() && std::any_of(q->data.items.begin(), q->data.items.end(), [](const BDataItem& item) {
                return item.code >= kFirstFunctionCode && item.code != kTe && item.code != kByDoing;
            }))
            return false;
    }
    return true;
}

// The topic with について that a rule's verb is done to (本契約に定めのない事項については、協議の上
// 解決する "matters not provided for are settled upon consultation"): the sentence's own verb in the
// plain present, its object unsaid, its subject the speaker's "I" the generator supplied. A rule
// speaks of what is done, not of the writer: the topic is the subject of the passive. Null for any
// other predicate.
const PhraseNode* RuleTopicOfAboutCase(const PhraseNode& phrase, const Node* subject)
{
    constexpr std::int32_t kAboutCase = 0x111;  // について
    if (!LeavesObjectToSuppliedSpeaker(phrase, subject))
        return nullptr;
    for (const PhraseNode* q = phrase.FirstChild(); IsRealPhrase(q); q = q->next)
        if (q->caseCode == kAboutCase && IsTopicNoun(*q) && !NamesCircumstance(*q))
            return q;
    return nullptr;
}

const char* ConditionNounWord(const PhraseNode& phrase);
bool IsConditionOrTimeNoun(const PhraseNode& phrase);

// The first topic, in sentence order, among the members of a noun and of its noun and adjective
// members: the analysis may hang a sentence's topic on the modifier in front of the noun it is the
// subject of (Debian は独特の…です). A predicate's members are its own clause's.
PhraseNode* FindNestedTopic(PhraseNode& phrase, int depth, bool conditions = false)
{
    constexpr int kMaxTopicDepth = 20;
    if (depth > kMaxTopicDepth)
        return nullptr;
    PhraseNode* found = nullptr;
    for (PhraseNode* child = phrase.FirstChild(); IsRealPhrase(child); child = child->next) {
        PhraseNode* candidate = nullptr;
        // 場合には after its clause is a condition, not the topic (initramfs が作成された場合には…
        // プログラムはシェルプログラムです).
        if (child->consumedMark == 0 && IsTopicNoun(*child) && (conditions || !IsConditionOrTimeNoun(*child)))
            candidate = child;
        else if (!child->IsVerb() && child->data.subResult == nullptr)
            candidate = FindNestedTopic(*child, depth + 1, conditions);
        if (candidate != nullptr && (found == nullptr || candidate->data.start < found->data.start))
            found = candidate;
    }
    return found;
}


// A topic taken out of the noun it hangs on while its clause is generated, put back in its place
// when the clause is done (a later run of the generator sees the tree as the analysis left it).
class TopicRelink {
public:
    TopicRelink() = default;
    TopicRelink(const TopicRelink&) = delete;
    TopicRelink& operator=(const TopicRelink&) = delete;
    ~TopicRelink() { Restore(); }

    void Take(PhraseNode* topic)
    {
        Restore();
        if (topic == nullptr || !IsRealPhrase(topic->parent))
            return;
        m_topic = topic;
        m_parent = topic->parent;
        m_before = IsRealPhrase(topic->prev) ? topic->prev : nullptr;
        topic->Unlink();
    }

    void Restore()
    {
        if (m_topic == nullptr)
            return;
        if (m_before != nullptr)
            m_before->InsertAfter(m_topic);
        else
            m_parent->AddChildFirst(m_topic);
        m_topic = m_parent = m_before = nullptr;
    }

private:
    PhraseNode* m_topic = nullptr;
    PhraseNode* m_parent = nullptr;
    PhraseNode* m_before = nullptr;
};

// The dependents of a こと-ある head other than the こと phrase (a topic, an adverb, a place), which
// belong to the clause under こと once that clause is raised to be the predicate ("このプロセスは
// エラーを起こすことがある": "this process can raise an error"). Take sets them aside, Give puts them
// in front of the raised predicate's own dependents as unbound ones, and the destructor puts them
// back where the analysis left them, with their member numbers.
class DependentRelink {
public:
    DependentRelink() = default;
    DependentRelink(const DependentRelink&) = delete;
    DependentRelink& operator=(const DependentRelink&) = delete;
    ~DependentRelink() { Restore(); }

    void Take(PhraseNode& head)
    {
        PhraseNode* last = nullptr;
        for (PhraseNode* child = head.FirstChild(); IsRealPhrase(child); child = child->next)
            last = child;
        if (last == nullptr || !(last->state & 0x2) || last == head.FirstChild())
            return;
        m_head = &head;
        while (head.FirstChild() != last) {
            PhraseNode* moved = head.FirstChild();
            moved->Unlink();
            m_moved.push_back({moved, moved->memberNumber});
        }
    }

    // A topic among them fills the predicate's empty が slot: it is the subject of the raised clause.
    void Give(PhraseNode& predicate)
    {
        if (m_moved.empty() || m_given != nullptr)
            return;
        m_given = &predicate;
        for (auto it = m_moved.rbegin(); it != m_moved.rend(); ++it) {
            it->phrase->memberNumber = 0;
            predicate.AddChildFirst(it->phrase);
        }
        PhraseCandidate* candidate = predicate.GetCurrentCandidate();
        if (candidate == nullptr || candidate->MemberCount() == 0)
            return;
        PhraseMember& first = candidate->members[0];
        if (!first.phrases.empty() || first.GetCaseCode(0) != kCaseGa)
            return;
        for (const Moved& moved : m_moved)
            if (IsTopicNoun(*moved.phrase)) {
                first.phrases.push_back({moved.phrase, 0});
                m_subjectSlot = &first;
                return;
            }
    }

    // Puts the dependents back at once when no predicate took them.
    void RestoreUngiven()
    {
        if (m_given == nullptr)
            Restore();
    }

    void Restore()
    {
        if (m_subjectSlot != nullptr)
            m_subjectSlot->phrases.clear();
        m_subjectSlot = nullptr;
        if (m_head == nullptr)
            return;
        for (auto it = m_moved.rbegin(); it != m_moved.rend(); ++it) {
            if (m_given != nullptr)
                it->phrase->Unlink();
            it->phrase->memberNumber = it->memberNumber;
            m_head->AddChildFirst(it->phrase);
        }
        m_moved.clear();
        m_head = m_given = nullptr;
    }

private:
    struct Moved {
        PhraseNode* phrase;
        std::uint16_t memberNumber;
    };
    std::vector<Moved> m_moved;
    PhraseMember* m_subjectSlot = nullptr;
    PhraseNode* m_head = nullptr;
    PhraseNode* m_given = nullptr;
};

// Where the subtree of a phrase starts in the source: its own start or a modifier's before it.
std::int32_t SubtreeStart(const PhraseNode& phrase, int depth = 0)
{
    constexpr int kMaxStartDepth = 1000;
    std::int32_t start = phrase.data.start;
    if (depth > kMaxStartDepth)
        return start;
    for (const PhraseNode* child = phrase.FirstChild(); IsRealPhrase(child); child = child->next)
        start = std::min(start, SubtreeStart(*child, depth + 1));
    return start;
}

// The word a group ends with, walking down last children; null when there is none.
Node* ClosingWord(Node* group)
{
    Node* node = group;
    for (int depth = 0; node != nullptr && node->IsReal() && !node->IsWord() && depth < kMaxSubjectDepth; ++depth)
        node = node->LastChild();
    return node != nullptr && node->IsReal() && node->IsWord() ? node : nullptr;
}

// Whether the subject of a clause joined before the main one is only a pronoun the generator supplied
// while the main clause's own subject is said in the source before the joined clause (メンテナが…に
// ついて作業し、…を改善しています): the analysis hung it on the main verb, but it opens the sentence
// and is the doer of both.
bool SubjectSaidBeforeJoinedClause(Node* joinedSubject, Node* mainSubject, const PhraseNode& joined)
{
    Node* supplied = joinedSubject;
    for (int depth = 0; supplied != nullptr && supplied->IsReal() && !supplied->IsWord() && depth < kMaxSubjectDepth;
         ++depth)
        supplied = supplied->FirstChild();
    if (supplied == nullptr || !supplied->IsReal() || supplied->code != kOriginSupplied ||
        !IsKind(mainSubject, Node::kSUBJP) || !IsKind(mainSubject->FirstChild(), Node::kNP))
        return false;
    Node* said = ClosingWord(mainSubject);
    return said != nullptr && said->code != kOriginSupplied && said->code != kOriginFixedPronoun &&
           said->sourcePhrase != nullptr &&
           static_cast<std::int32_t>(said->sourcePhrase->data.start) < SubtreeStart(joined);
}

// Whether a clause cannot hold a topic of its own: a clause before a noun (この疑問は…選択する材料: the
// topic is not the clause's) other than one that こと makes a noun of for a request (結果は記録されない
// ことに注意してください: the request is made of the reader, the clause is said of the topic), one of
// purpose (のに), one of condition, time or manner (すれば, すると,
// せずに, した後に, しても), or one that fills a case of the predicate above it, as a thing said or
// tried (実行しようと) or a thing made a noun by の (コンパイルされたのか). A clause joined by が,
// から, ので or て, or by its bare continuative form, may hold one (AはBですが、CはDです) or shares it
// with the clause it joins.
bool HoldsNoTopic(const PhraseNode& clause)
{
    constexpr std::int32_t kNoni = 0x506;
    constexpr std::int32_t kConditional = 0x501;
    constexpr std::int32_t kConditionalTo = 0x502;
    constexpr std::int32_t kAdverbialJoin = 0x50D;
    constexpr std::int32_t kTe = 0x507;
    constexpr std::int32_t kMo = 0x202;
    constexpr std::int32_t kNominalNo = 0x901;
    const BData& data = clause.data;
    return (IsRealPhrase(clause.parent) && clause.parent->IsNounLike() && !clause.parent->IsPredicate() &&
            !(IsNominaliser(*clause.parent) && IsRealPhrase(clause.parent->parent) &&
              IsRequestVerb(*clause.parent->parent))) ||
           data.FindItem(kNoni) >= 0 || data.FindItem(kConditional) >= 0 || data.FindItem(kConditionalTo) >= 0 ||
           data.FindItem(kAdverbialJoin) >= 0 || (data.FindItem(kTe) >= 0 && data.FindItem(kMo) >= 0) ||
           data.FindItem(kNominalNo) >= 0 ||
           (clause.caseCode != 0 && IsRealPhrase(clause.parent) && clause.parent->IsPredicate());
}

// The は topic that opens the sentence when the analysis hung it on or inside a clause below predicate
// that cannot hold a topic; null otherwise.
PhraseNode* StrayTopicBelow(PhraseNode& predicate)
{
    constexpr int kMaxTopicDepth = 50;
    const std::int32_t sentenceStart = SubtreeStart(predicate);
    // Down the dependents that start the sentence, to the phrase that opens it.
    PhraseNode* node = &predicate;
    bool inClause = false;
    for (int depth = 0; depth < kMaxTopicDepth; ++depth) {
        PhraseNode* first = nullptr;
        for (PhraseNode* child = node->FirstChild(); IsRealPhrase(child); child = child->next)
            if (SubtreeStart(*child) == sentenceStart)
                first = child;
        if (first == nullptr)
            return nullptr;
        // Inside a clause that holds no topic every clause does without one (検索して in 検索して表示
        // するパッケージ); a clause on a word like どの is no clause the analysis could read.
        if (node != &predicate && node->IsPredicate()) {
            if ((!inClause && !HoldsNoTopic(*node)) ||
                (node->parent != &predicate && node->parent->IsAdjective()))
                return nullptr;
            inClause = true;
        }
        if (first->caseCode == kTopicCase && first->data.FindItem(kTopicWa) >= 0 && IsTopicNoun(*first))
            return inClause && node->IsPredicate() ? first : nullptr;
        node = first;
    }
    return nullptr;
}

// A sentence's topic that the analysis hung on a clause inside the dependents of a verb or adjective
// (この疑問は…を選択する材料にはなりません: この疑問は on 選択する) while the predicate's own subject
// slot stayed empty. A topic that opens the sentence is the sentence's: the predicate takes it as its
// subject while its clause is generated, and the clause it hung on leaves it out. The destructor puts
// it back where the analysis left it (a later run of the generator sees the tree as the analysis left
// it).
class StrayTopicRelink {
public:
    StrayTopicRelink() = default;
    StrayTopicRelink(const StrayTopicRelink&) = delete;
    StrayTopicRelink& operator=(const StrayTopicRelink&) = delete;
    ~StrayTopicRelink() { Restore(); }

    void Take(PhraseNode& predicate)
    {
        if (!(predicate.IsVerb() || predicate.IsAdjective()))
            return;
        PhraseCandidate* candidate = predicate.GetCurrentCandidate();
        if (candidate == nullptr || candidate->MemberCount() == 0)
            return;
        // The topic of a potential is what can be done (このシステムは…機能するように設定できます "this
        // system can be configured so that it works"): it takes the empty object slot, and the
        // passive of a potential makes it the subject. With the object said, the topic is the one
        // who can (新しいパッケージは…サブキーを取り扱えます).
        std::size_t slot = 0;
        if (IsPotentialVerb(&predicate)) {
            for (std::size_t i = 0; i < candidate->MemberCount(); ++i)
                if (candidate->members[i].GetCaseCode(0) == kCaseWo && candidate->members[i].phrases.empty())
                    slot = i;
        }
        PhraseMember& subject = candidate->members[slot];
        if (!subject.phrases.empty() || (slot == 0 && (subject.GetCaseCode(0) != kCaseGa || subject.slotType != 0)))
            return;
        PhraseNode* topic = StrayTopicBelow(predicate);
        if (topic == nullptr) {
            TakeActingTopic(predicate, *candidate, subject);
            return;
        }
        m_topic = topic;
        m_memberNumber = topic->memberNumber;
        PhraseCandidate* owner = topic->parent->GetCurrentCandidate();
        if (m_memberNumber != 0 && owner != nullptr && m_memberNumber <= owner->MemberCount()) {
            m_ownerSlot = &owner->members[m_memberNumber - 1u];
            m_ownerPhrases = m_ownerSlot->phrases;
            m_ownerSlot->phrases.clear();
        }
        // A clause before a noun (実行することを推奨します) names an act in general, whoever does it.
        const PhraseNode* clause = topic->parent;
        if (m_memberNumber == 1 && m_ownerSlot != nullptr &&
            !(IsRealPhrase(clause->parent) && clause->parent->IsNounLike() && !clause->parent->IsPredicate()))
            m_sharer = clause;
        m_place.Take(topic);
        predicate.AddChildFirst(topic);
        topic->memberNumber = static_cast<std::uint16_t>(slot + 1);
        subject.phrases.push_back({topic, 0});
        m_subjectSlot = &subject;
    }

    void Restore()
    {
        if (m_topic == nullptr)
            return;
        m_subjectSlot->phrases.clear();
        if (m_inPlace) {
            m_topic->memberNumber = m_memberNumber;
            m_topic = nullptr;
            m_subjectSlot = nullptr;
            m_inPlace = false;
            return;
        }
        if (m_ownerSlot != nullptr)
            m_ownerSlot->phrases = m_ownerPhrases;
        m_topic->Unlink();
        m_topic->memberNumber = m_memberNumber;
        m_place.Restore();
        m_topic = nullptr;
        m_subjectSlot = m_ownerSlot = nullptr;
        m_sharer = nullptr;
    }

    // The clause the topic was taken from when the analysis had bound it there as the first member,
    // the clause's own subject (aptitude は実行しようとした…を記録します: aptitude tries); else null.
    const PhraseNode* Sharer() const { return m_sharer; }

private:
    // A topic with で (Debian では…を提供しています, この文書では…を定めています) names the thing that
    // acts when the verb says what is done to an object and nothing else says who does it: "Debian
    // provides ...", "this document defines ...", not an invented "you" doing it there. It stays
    // where the analysis put it; only the empty subject slot takes it.
    void TakeActingTopic(PhraseNode& predicate, PhraseCandidate& candidate, PhraseMember& subject)
    {
        if (!predicate.IsVerb() || IsPassive(predicate) || HasPassiveAuxiliary(predicate) ||
            IsPotentialVerb(&predicate))
            return;
        const bool objectSaid =
            std::any_of(candidate.members.begin(), candidate.members.end(),
                        [](const PhraseMember& m) { return m.GetCaseCode(0) == kCaseWo && !m.phrases.empty(); });
        if (!objectSaid)
            return;
        // The verb states what the thing does, did, does not do or keeps doing (使っています,
        // サポートしません); with an auxiliary of need or ability (使う必要があります, 使うことができます)
        // it is said to the reader, and a bare ます (FAT ファイルシステムでは mlabel を使います) is as
        // often a step for the reader to take there.
        static constexpr std::int32_t kStatement[] = {0x5001, 0x3001, 0xE012};  // ない, た, ている
        bool statement = false;
        for (const BDataItem& item : predicate.data.items) {
            if (item.code < kFirstFunctionCode || item.code == kMasu)
                continue;
            if (std::find(std::begin(kStatement), std::end(kStatement), item.code) == std::end(kStatement))
                return;
            statement = true;
        }
        if (!statement)
            return;
        PhraseNode* topic = nullptr;
        for (PhraseNode* child = predicate.FirstChild(); IsRealPhrase(child); child = child->next)
            if (IsActingTopic(*child))
                topic = child;
        if (topic == nullptr)
            return;
        m_topic = topic;
        m_memberNumber = topic->memberNumber;
        m_inPlace = true;
        topic->memberNumber = 1;
        subject.phrases.push_back({topic, 0});
        m_subjectSlot = &subject;
    }

    static bool IsActingTopic(const PhraseNode& phrase)
    {
        constexpr std::int32_t kCaseDe = 0x104;
        constexpr std::int32_t kNoun = 65;
        constexpr std::int32_t kCaseNo = 0x109;
        if (phrase.caseCode != kCaseDe || phrase.data.FindItem(kTopicWa) < 0 || !phrase.IsNoun() ||
            phrase.memberNumber != 0 || phrase.data.subResult != nullptr || NamesCircumstance(phrase))
            return false;
        // で and は alone: ではなく says what the thing is not.
        for (const BDataItem& item : phrase.data.items)
            if (item.code >= kFirstFunctionCode && item.code != kCaseDe && item.code != kTopicWa)
                return false;
        // A noun another noun's の places (systemd の下では "under systemd", シェルの観点では "from the
        // shell's point of view") says where or from what, and a clause on it is no thing's name.
        for (const PhraseNode* child = phrase.FirstChild(); IsRealPhrase(child); child = child->next)
            if (child->caseCode == kCaseNo || child->IsVerb())
                return false;
        const PhraseCandidate* reading = phrase.GetCurrentCandidate();
        std::int32_t english = 0;
        if (reading != nullptr)
            reading->GetEnglishPos(english);
        return reading != nullptr && english == kNoun && !reading->features.AnyOf(&SemanticFeature::IsLOC) &&
               !reading->features.AnyOf(&SemanticFeature::IsTIM) && !reading->semantic.IsLOC() &&
               !reading->semantic.IsTIM();
    }

    bool m_inPlace = false;  // the topic was the predicate's own dependent: nothing was moved
    TopicRelink m_place;  // where the analysis left the topic
    PhraseNode* m_topic = nullptr;
    std::uint16_t m_memberNumber = 0;
    PhraseMember* m_subjectSlot = nullptr;
    PhraseMember* m_ownerSlot = nullptr;
    BoundPhraseList m_ownerPhrases;
    const PhraseNode* m_sharer = nullptr;
};

// The auxiliary verb after a te-form by its text: 1 for いる, おる (aspect), 2 for ください (request),
// 0 for any other.
int TeAuxiliaryKind(const PhraseNode& phrase)
{
    const std::string text = PhraseSourceText(phrase);
    const auto startsWith = [&text](const char* head) { return text.rfind(head, 0) == 0; };
    if (startsWith("\x82\xA2") || startsWith("\x82\xA8"))  // い, お
        return 1;
    if (startsWith("\x82\xAD\x82\xBE\x82\xB3") || startsWith("\x89\xBA\x82\xB3"))  // くださ, 下さ
        return 2;
    return 0;
}

// A する noun that takes ください as its own ending (参照ください, 確認下さい) asks the reader to do it,
// as the て form with ください does.
bool EndsInRequestForm(const PhraseNode& verb)
{
    if (!verb.IsVerb() || TeAuxiliaryKind(verb) != 0)
        return false;
    const std::string text = PhraseSourceText(verb);
    const auto endsWith = [&text](const std::string& tail) {
        return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith("\x82\xAD\x82\xBE\x82\xB3\x82\xA2") || endsWith("\x89\xBA\x82\xB3\x82\xA2");  // ください, 下さい
}

// A verb that ends in the negation's te-form ないで (使わないで).
bool EndsInNegativeTe(const PhraseNode& verb)
{
    const std::string text = PhraseSourceText(verb);
    const std::string naide = "\x82\xC8\x82\xA2\x82\xC5";  // ないで
    return verb.IsVerb() && text.size() >= naide.size() &&
           text.compare(text.size() - naide.size(), naide.size(), naide) == 0 &&
           std::any_of(verb.data.items.begin(), verb.data.items.end(),
                       [](const BDataItem& item) { return item.code == kNegation; });
}

// The て verb that auxiliary (of TeAuxiliaryKind kind, not 0) folds with: its last dependent, a verb
// right before it in its て form (or the negation's ないで); null when there is none.
PhraseNode* FoldedTeVerb(const PhraseNode& auxiliary, int kind)
{
    if (!auxiliary.IsVerb() && kind != 2)
        return nullptr;
    PhraseNode* verb = nullptr;
    for (PhraseNode* child = auxiliary.FirstChild(); IsRealPhrase(child); child = child->next)
        verb = child;
    constexpr std::int32_t kTeParticle = 0x507;
    if (verb == nullptr || !verb->IsVerb() || verb->data.end != auxiliary.data.start || verb->nextChain != nullptr ||
        verb->data.subResult != nullptr)
        return nullptr;
    // The te-form: て or で, or the negation's ないで.
    if (!EndsInNegativeTe(*verb) && (!auxiliary.IsVerb() || std::none_of(verb->data.items.begin(), verb->data.items.end(),
                                                                          [](const BDataItem& item) { return item.code == kTeParticle; })))
        return nullptr;
    return verb;
}

// Whether the predicate is なる "become" or する "do, make" (なります, します), after which an
// adjective with に says a result, not a manner.
bool StartsWithBecomeOrMake(const PhraseNode& predicate)
{
    const std::string text = PhraseSourceText(predicate);
    for (const char* head : {"\x82\xC8", "\x82\xB7", "\x82\xB5", "\x82\xB3", "\x82\xB9"})  // な す し さ せ
        if (text.rfind(head, 0) == 0)
            return true;
    return false;
}

// Whether the predicate is なる "become" (なります, 成る).
bool StartsWithBecome(const PhraseNode& predicate)
{
    const std::string text = PhraseSourceText(predicate);
    return text.rfind("\x82\xC8", 0) == 0 || text.rfind("\x90\xAC", 0) == 0;  // な 成
}

// Whether a bare noun right before the phrase makes one word with it (削除不能 "deletion impossible"):
// the two stay together.
bool EndsCompound(const PhraseNode& phrase)
{
    const PhraseNode* before = IsRealPhrase(phrase.prev) ? phrase.prev : nullptr;
    return before != nullptr && before->IsNounLike() && before->caseCode == 0 && PhraseNode::IsAdjacent(*before, phrase);
}

// An adverb of degree right before an adjective in its adverbial form that depends on the same
// predicate is said of the adjective (とても簡単に確認できます "you can check very easily"), not of
// the verb; one of time or frequency stays the verb's (通常迅速に修正されます "usually fixed quickly").
bool SaidOfAdverbialAdjective(const PhraseNode& adverb)
{
    static const std::set<std::string> kDegreeWords = {"very",   "quite",  "rather",       "fairly",   "extremely",
                                                       "too",    "so",     "really",       "highly",   "considerably",
                                                       "pretty", "slightly", "somewhat", "a little"};
    const PhraseNode* next = adverb.next;
    return IsPlainJEMode() && adverb.IsAdverb() && kDegreeWords.count(PhraseWordText(adverb)) != 0 &&
           IsRealPhrase(next) && IsAdverbialAdjective(*next) &&
           next->memberNumber == 0 && next->consumedMark == 0 && !next->IsSupplemented() &&
           next->data.subResult == nullptr && PhraseNode::IsAdjacent(adverb, *next);
}

// The first word of kind under group (depth first) that renders phrase; null when none.
EnglishNode* WordOfPhrase(EnglishNode* group, const PhraseNode& phrase, int kind)
{
    for (EnglishNode* child = group->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        if (child->kind == kind && child->sourcePhrase == &phrase)
            return child;
        if (EnglishNode* found = WordOfPhrase(child, phrase, kind))
            return found;
    }
    return nullptr;
}

// The first word of kind under group (depth first); null when none.
const EnglishNode* WordOfKind(const EnglishNode* group, int kind)
{
    for (const EnglishNode* child = group->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        if (child->kind == kind)
            return child;
        if (const EnglishNode* found = WordOfKind(child, kind))
            return found;
    }
    return nullptr;
}

// A count word takes the article's place: the group loses its article and any article word in it.
void DropArticles(Node* group)
{
    group->articleFlags = NounArticles::kNoArticle;
    for (Node* child = group->FirstChild(); child != nullptr && child->IsReal();) {
        Node* next = child->next;
        if (child->kind == Node::kINDEF || child->kind == Node::kDEF)
            delete child->Unlink();
        child = next;
    }
}

// A count after the subject or the object it counts, right before the verb (パッケージがいくつか
// あります, ファイルを3つ削除します), is that noun's count in English, before it: "there are several
// packages", "delete three files".
void MoveFloatingCounts(const PhraseNode& predicate, EnglishNode* clause)
{
    if (clause == nullptr)
        return;
    for (const PhraseNode* count = predicate.FirstChild(); IsRealPhrase(count); count = count->next) {
        const PhraseNode* counted = IsRealPhrase(count->prev) ? count->prev : nullptr;
        // A count of people counts the noun that names them (ユーザが3人います "there are three
        // users"): the count goes alone.
        const std::string people = CountOfPeople(*count, PhraseWordElement(*count));
        if ((!count->IsPhraseClass20() && people.empty()) || !count->IsBareNoun() || IsRealPhrase(count->FirstChild()) ||
            counted == nullptr || counted->memberNumber == 0 ||
            (counted->caseCode != 0x101 && counted->caseCode != 0x102) || !PhraseNode::IsAdjacent(*counted, *count))
            continue;
        EnglishNode* noun = WordOfPhrase(clause, *counted, EnglishNode::kN);
        EnglishNode* countWord = WordOfPhrase(clause, *count, EnglishNode::kN);
        EnglishNode* group = noun != nullptr ? noun->GetParent() : nullptr;
        EnglishNode* countGroup = countWord != nullptr ? countWord->GetParent() : nullptr;
        if (group == nullptr || group->kind != EnglishNode::kNP || countGroup == nullptr ||
            countGroup->kind != EnglishNode::kNP || countGroup->FirstChild() != countWord || countWord->next->IsReal())
            continue;
        // Only the subject's or the object's own group takes the count, not a noun inside a
        // translation of several words, nor such a translation itself ("way to use something"). A
        // clause that describes the noun is of other phrases, and the count still goes before the
        // group (よく使うコマンドをいくつか "several commands you often use").
        bool own =
            WordOfPhrase(group, *counted, EnglishNode::kV) == nullptr && noun->text.find(' ') == std::string::npos;
        for (const EnglishNode* up = group->GetParent(); own && up != nullptr && up != clause; up = up->GetParent())
            own = up->kind == EnglishNode::kSUBJP || up->kind == EnglishNode::kCP;
        if (!own)
            continue;
        // The count goes before the whole group, its adjuncts too ("several free SSH clients"), where
        // the article would stand: not "a several packages".
        DropArticles(group);
        if (!people.empty())
            countWord->text = people;
        countWord->Unlink();
        countWord->wordClass = EnglishNode::kA;
        EnglishNode* first = group->FirstChild();
        if (first != nullptr && first->IsReal())
            first->InsertBefore(countWord);
        else
            group->AppendChild(countWord);
        if (countGroup->FirstChild() == nullptr || !countGroup->FirstChild()->IsReal())
            delete countGroup->Unlink();
        group->number = 2;
        noun->number = 2;
        // The verb agrees with a counted subject: "three bits exist".
        if (EnglishNode* subject = group->GetParent(); subject != nullptr && subject->kind == EnglishNode::kSUBJP) {
            subject->number = 2;
            subject->person = 3;
        }
    }
}

// Until the analysis folds a verb's て form and the auxiliary verb after it (使って + います, 参照して
// + ください) into one predicate, clause generation folds them: the て verb is generated in the
// auxiliary's place, with the auxiliary's function words (ます, た) chained after its own and the
// auxiliary's other dependents as its own; いる/おる add nothing more, ください makes a request.
class TeAuxiliaryFold {
public:
    TeAuxiliaryFold() = default;
    TeAuxiliaryFold(const TeAuxiliaryFold&) = delete;
    TeAuxiliaryFold& operator=(const TeAuxiliaryFold&) = delete;
    ~TeAuxiliaryFold() { Restore(); }

    // The phrase to generate for auxiliary: its て verb when the two fold, else auxiliary itself.
    PhraseNode* Fold(PhraseNode* auxiliary)
    {
        // After ないで the dictionary's ください (an expression) stands as a noun: it is the same
        // request.
        const int kind = IsPlainJEMode() && auxiliary != nullptr && (auxiliary->IsVerb() || auxiliary->IsNounLike())
                             ? TeAuxiliaryKind(*auxiliary)
                             : 0;
        PhraseNode* verb = kind != 0 ? FoldedTeVerb(*auxiliary, kind) : nullptr;
        if (verb == nullptr)
            return auxiliary;
        m_auxiliary = auxiliary;
        m_verb = verb;
        m_savedMarks = verb->marks;
        verb->nextChain = auxiliary;
        if (kind == 2)
            verb->marks |= kRequestMark;
        // The auxiliary's other dependents (a topic, an object the analysis hung there) go first.
        PhraseNode* lastMoved = nullptr;
        while (PhraseNode* other = auxiliary->FirstChild()) {
            if (other == verb)
                break;
            other->Unlink();
            if (lastMoved == nullptr)
                verb->AddChildFirst(other);
            else
                lastMoved->InsertAfter(other);
            lastMoved = other;
            ++m_moved;
        }
        m_request = kind == 2;
        return verb;
    }

    // The folded auxiliary was ください.
    bool IsRequest() const { return m_verb != nullptr && m_request; }

private:
    static constexpr std::uint32_t kRequestMark = 0x10000;

    void Restore()
    {
        if (m_verb == nullptr)
            return;
        m_verb->nextChain = nullptr;
        m_verb->marks = m_savedMarks;
        PhraseNode* last = nullptr;
        for (int i = 0; i < m_moved; ++i) {
            PhraseNode* first = m_verb->FirstChild();
            first->Unlink();
            if (last == nullptr)
                m_auxiliary->AddChildFirst(first);
            else
                last->InsertAfter(first);
            last = first;
        }
        m_verb = nullptr;
    }

    PhraseNode* m_auxiliary = nullptr;
    PhraseNode* m_verb = nullptr;
    std::uint32_t m_savedMarks = 0;
    int m_moved = 0;
    bool m_request = false;
};

// A request made of a verb and ください: a subject generation supplied goes, and what a manual asks of
// its reader is an instruction, the bare imperative ("See ...", "Note that ..."), as English manuals
// write it. A subject of the sentence's own stays and the request is not lost: the speaker
// undertakes it ("I will read"), the reader is told ("You must read"), anyone else is asked after a
// comma ("Someone, please read").
void MakeRequestClause(EnglishNode* simple)
{
    if (simple == nullptr)
        return;
    Node* subject = nullptr;
    Node* verbs = nullptr;
    for (Node* child = simple->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        if (child->kind == Node::kSUBJP && subject == nullptr)
            subject = child;
        if (child->kind == Node::kVP && verbs == nullptr)
            verbs = child;
    }
    if (verbs == nullptr)
        return;
    if (subject != nullptr) {
        Node* last = subject->LastChild();
        if (!IsSuppliedSubject(subject) && !(last != nullptr && last->IsReal() && IsSuppliedNode(last))) {
            if (subject->person == 1) {
                verbs->PrependChild(new Node("will", Node::kFIX));
            } else if (subject->person == 2) {
                verbs->PrependChild(new Node("must", Node::kFIX));
            } else {
                verbs->PrependChild(new Node("please", Node::kFIX));
                verbs->PrependChild(MakeCommaGroup(nullptr));
            }
            return;
        }
        for (Node* child = subject->FirstChild(); child != nullptr && child->IsReal();) {
            Node* next = child->next;
            if (IsSuppliedNode(child))
                delete child->Unlink();
            child = next;
        }
    }
}

// The copula the analysis assumes after a sentence-final noun, with no text of its own.
// A noun with で and は, も or しか (本では, 本でも, 本でしか): before ある or ない the で is the copula's.
bool IsCopulaDe(const PhraseNode& phrase)
{
    constexpr std::int32_t kCaseDe = 0x104;
    constexpr std::int32_t kBindingWa = 0x201;
    constexpr std::int32_t kBindingMo = 0x202;
    constexpr std::int32_t kOnlyShika = 0x302;
    return phrase.caseCode == kCaseDe &&
           std::any_of(phrase.data.items.begin(), phrase.data.items.end(), [](const BDataItem& item) {
               return item.code == kBindingWa || item.code == kBindingMo || item.code == kOnlyShika;
           });
}

// A na-adjective in the で form right before ある (重要である) is the written copula's: "be" with the
// adjective after it ("this is important"), not an existence. An adjective with phrases of its own
// keeps its clause.
bool IsCopulaDeAru(const PhraseNode& phrase, const PhraseNode& predicate)
{
    static const std::string kDe = "\x82\xC5";  // で
    if (!phrase.IsAdjective() || phrase.data.end != predicate.data.start || !TranslatesAsBe(&predicate) ||
        (phrase.state & 0x400000))
        return false;
    const std::string text = PhraseSourceText(phrase);
    return text.size() >= kDe.size() && text.compare(text.size() - kDe.size(), kDe.size(), kDe) == 0;
}

// The clause of such an adjective that says its own subject (ファイルが必要である) is the clause of
// ある: "be" is said once ("a file is necessary", not "it is a file is necessary"). The adjective
// clause's subject takes the place of the subject the generation supplied for ある, and the rest of it
// (the adjective, its adverbs) follows "be"; ある keeps its tense and negation. False, with nothing
// changed, when ある has a subject of its own or the clause has none to give.
bool MergeCopulaClause(Node* clause, Node* complements, Node* sub)
{
    Node* mainSubject = nullptr;
    for (Node* child = clause->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (child->kind == Node::kSUBJP) {
            mainSubject = child;
            break;
        }
    Node* simple = sub;
    if (IsKind(sub, Node::kCC))
        for (Node* child = sub->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
            if (child->kind == Node::kSC)
                simple = child;
    if (!IsKind(simple, Node::kSC) || mainSubject == nullptr || !IsSuppliedSubject(mainSubject))
        return false;
    Node* subSubject = IsKind(simple->FirstChild(), Node::kSUBJP) ? simple->FirstChild() : nullptr;
    if (subSubject == nullptr || IsSuppliedSubject(subSubject))
        return false;
    while (Node* old = mainSubject->FirstChild()) {
        if (!old->IsReal())
            break;
        delete old->Unlink();
    }
    while (Node* moved = subSubject->FirstChild()) {
        if (!moved->IsReal())
            break;
        mainSubject->AppendChild(moved->Unlink());
    }
    CopyPersonNumber(mainSubject, subSubject);
    CopyPersonNumber(clause, subSubject);
    Node* anchor = nullptr;
    for (Node* child = subSubject->next; child != nullptr && child->IsReal();) {
        Node* next = child->next;
        if (child->kind != Node::kVP) {
            if (child->kind == Node::kCP) {
                while (Node* part = child->FirstChild()) {
                    if (!part->IsReal())
                        break;
                    part->Unlink();
                    anchor = anchor == nullptr ? complements->PrependChild(part) : anchor->InsertAfter(part);
                }
            } else {
                child->Unlink();
                anchor = anchor == nullptr ? complements->PrependChild(child) : anchor->InsertAfter(child);
            }
        }
        child = next;
    }
    delete sub;
    return true;
}

// Whether a predicate takes such a copula complement.
bool HasCopulaDeAru(PhraseNode& predicate)
{
    for (const PhraseNode* c = predicate.FirstChild(); IsRealPhrase(c); c = c->next)
        if (c->memberNumber == 0 && IsCopulaDeAru(*c, predicate))
            return true;
    return false;
}

// Whether the clause's verb is "be" (ある "there is", "be").
bool IsBeVerb(const Node* verbs)
{
    for (const Node* word = verbs != nullptr ? verbs->FirstChild() : nullptr; word != nullptr && word->IsReal();
         word = word->next)
        if (word->kind == Node::kBE || word->kind == Node::kV)
            return word->kind == Node::kBE || word->text == "be";
    return false;
}

bool IsAssumedCopula(const PhraseNode& phrase)
{
    constexpr std::uint8_t kCopulaCategory = 34;  // the continuation the noun + copula split makes
    return phrase.data.category == kCopulaCategory && phrase.data.end <= phrase.data.start && !phrase.IsSupplemented();
}

// The word of a purpose clause before ため: the clause becomes a to-infinitive.
constexpr const char* kPurposeWord = "to";

}  // namespace

bool StatesCause(const PhraseNode& clause, bool negationIsCause)
{
    static const std::int32_t kCauseItems[] = {0x3001, 0x3002, kNegation, 0xE007, 0xE00D, 0xE012, 0xE013};
    for (const BDataItem& item : clause.data.items)
        if ((item.code & 0xFF00) == 0x7000 ||
            ((negationIsCause || item.code != kNegation) &&
             std::find(std::begin(kCauseItems), std::end(kCauseItems), item.code) != std::end(kCauseItems)))
            return true;
    if (!clause.IsVerb())
        return clause.IsAdjective();
    const std::string stem = clause.data.entry != nullptr ? clause.data.entry->headword : std::string();
    return stem == "\x82\xA0" || stem == "\x82\xA2" || stem == "\x82\xC5\x82\xAB";  // あ(る), い(る), でき(る)
}

namespace {

// The word that opens a clause standing before 場合 or とき (時, 際) as the condition of the
// predicate the noun depends on (設定を変更する場合は、… "if you change the settings, …"), and before
// ため "to" or "because"; null for any other phrase. The noun must carry the clause and stand as a
// topic, with に or bare: 場合が (場合があります "there are cases") and 場合を stay nouns.
const char* ConditionNounWord(const PhraseNode& phrase)
{
    constexpr std::int32_t kTopic = 0x100;
    if (!phrase.IsNounLike() || phrase.IsSupplemented() || phrase.data.subResult != nullptr ||
        (phrase.caseCode != 0 && phrase.caseCode != kTopic && phrase.caseCode != kCaseNi))
        return nullptr;
    PhraseNode* last = nullptr;
    for (PhraseNode* child = phrase.FirstChild(); IsRealPhrase(child); child = child->next)
        last = child;
    if (last == nullptr || !(last->IsVerb() || last->IsAdjective()) || last->data.end > phrase.data.start)
        return nullptr;
    // その場合 "in that case": a demonstrative carries no clause.
    static const char* const kDemonstratives[] = {"\x82\xB1\x82\xCC", "\x82\xBB\x82\xCC", "\x82\xA0\x82\xCC", "\x82\xC7\x82\xCC"};
    const std::string before = PhraseSourceText(*last);
    for (const char* demonstrative : kDemonstratives)
        if (before == demonstrative)
            return nullptr;
    if (const char* word = ConditionNounConnective(phrase)) {
        // A time of not doing, set off as the topic (わからないときは), is a condition: "if you do not
        // understand".
        if (std::string_view(word) == "when" && phrase.caseCode == kTopic && last->data.FindItem(kNegation) >= 0)
            return "if";
        return word;
    }
    if (PhraseIsWord(phrase, "\x82\xBD\x82\xDF"))  // ため
        return StatesCause(*last) ? "because" : kPurposeWord;
    return nullptr;
}

// Whether the phrase is 場合 bare or as the topic after a noun, not a clause (postfix の場合、, エラーの
// 場合は): it says for what the sentence holds, "in the case of postfix", and opens the clause as a
// condition does.
bool IsCaseOfNoun(const PhraseNode& phrase)
{
    const char* word = ConditionNounConnective(phrase);
    const bool bare = phrase.caseCode == 0 &&
                      (phrase.particleCount == 0 || phrase.tailCodes[2] == EnglishGenerator::kCommaLink);
    // As the topic, after a noun with の: what a noun with another particle (過失による場合は) names is
    // left to the predicate, as a contract's exception says it ("the case by negligence is excepted").
    constexpr std::int32_t kCaseNo = 0x109;
    const PhraseNode* last = nullptr;
    for (const PhraseNode* child = phrase.FirstChild(); IsRealPhrase(child); child = child->next)
        last = child;
    const bool topic = phrase.caseCode == kTopicCase && phrase.innerCode2 == kTopicWa && last != nullptr &&
                       last->IsNoun() && last->caseCode == kCaseNo;
    return word != nullptr && std::string_view(word) == "if" && (bare || topic) && !phrase.IsSupplemented() &&
           phrase.data.subResult == nullptr && ConditionNounWord(phrase) == nullptr;
}

// Whether the phrase is the adverb もし or もしも "if" (with its comma or not), not もしくは "or".
bool IsMoshi(const PhraseNode& phrase)
{
    std::string text = PhraseSourceText(phrase);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\x81\x41") == 0)  // 、
        text.resize(text.size() - 2);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text == "\x82\xE0\x82\xB5" || text == "\x82\xE0\x82\xB5\x82\xE0";  // もし, もしも
}

// The last もし among the phrases from first up to end that fills no slot and is not said yet, marked
// as said: the connector of the condition it belongs to says its "if". Null when there is none.
PhraseNode* TakeMoshi(PhraseNode* first, const PhraseNode* end)
{
    PhraseNode* moshi = nullptr;
    for (PhraseNode* child = first; IsRealPhrase(child) && child != end; child = child->next)
        if (child->IsAdverb() && child->memberNumber == 0 && child->consumedMark == 0 && IsMoshi(*child)) {
            child->consumedMark = 1;
            moshi = child;
        }
    return moshi;
}

// Whether the phrase is 場合 or とき (時, 際) after its clause: a condition or a time, not ため.
bool IsConditionOrTimeNoun(const PhraseNode& phrase)
{
    const char* word = ConditionNounWord(phrase);
    return word != nullptr && word != kPurposeWord && std::string_view(word) != "because";
}

// Whether a predicate's clause may open with the condition a clause before 場合 or とき states: the
// main clause and the clauses below it may, save one that describes a noun, for the condition would
// stand between the noun and the words that describe it ("an option if the file is new, it skips").
bool TakesCondition(const PhraseNode& predicate, int level)
{
    const PhraseNode* parent = predicate.parent;
    // A clause that a nominaliser makes the subject of the sentence holds the case it is said of
    // (フォーラムで聞いてみるのもいい "if there is no help, trying to ask in a forum may be good"). Before
    // a verb が marks what is known or can be done (実行されている事が分かる), no subject.
    const PhraseNode* head = IsRealPhrase(parent) ? parent->parent : nullptr;
    const bool nominalSubject = IsRealPhrase(parent) && IsNominaliser(*parent) &&
                                (parent->caseCode == 0x100 ||
                                 (parent->caseCode == kCaseGa && IsRealPhrase(head) && !head->IsVerb()));
    return IsPlainJEMode() && (level <= 1 || !(IsRealPhrase(parent) && parent->IsNounLike()) || nominalSubject);
}

// The members of a predicate that are condition nouns, unbound while its clause is generated: the
// clause's subject is then chosen as for an omitted one, and the noun's clause is placed as the
// condition. The bindings come back when the clause is done.
class ConditionNounUnbind {
public:
    ConditionNounUnbind() = default;
    ConditionNounUnbind(const ConditionNounUnbind&) = delete;
    ConditionNounUnbind& operator=(const ConditionNounUnbind&) = delete;
    ~ConditionNounUnbind()
    {
        for (auto& [member, phrase] : m_unbound)
            member->phrases.front().phrase = phrase;
    }

    // reasonsOnly: only ため's purposes and causes, which a clause describing a noun closes with.
    // caseOfNoun: 場合 after a noun too (エラーの場合は "in the case of an error"), the case the
    // clause holds in, never its object.
    void Take(PhraseCandidate* candidate, bool reasonsOnly, bool caseOfNoun)
    {
        if (candidate == nullptr)
            return;
        for (PhraseMember& member : candidate->members)
            if (PhraseNode* phrase = GetMemberPhrase(member);
                IsRealPhrase(phrase) &&
                ((ConditionNounWord(*phrase) != nullptr && !(reasonsOnly && IsConditionOrTimeNoun(*phrase))) ||
                 (caseOfNoun && IsCaseOfNoun(*phrase)))) {
                m_unbound.emplace_back(&member, phrase);
                member.phrases.front().phrase = nullptr;
            }
    }

private:
    std::vector<std::pair<PhraseMember*, PhraseNode*>> m_unbound;
};

// The simple clause of a clause that its connector (a DSM word with the given text) opens and whose
// subject the generator supplied; null for any other clause.
const EnglishNode* ClauseWithoutOwnSubject(const EnglishNode* clause, std::string_view connectorText)
{
    if (clause == nullptr || clause->kind != Node::kCC)
        return nullptr;
    const EnglishNode* connector = clause->FirstChild();
    if (connector == nullptr || connector->kind != Node::kDSM || connector->text != connectorText)
        return nullptr;
    const EnglishNode* simple = connector->next;
    if (simple == nullptr || simple->kind != Node::kSC)
        return nullptr;
    for (const EnglishNode* child = simple->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (child->kind == Node::kSUBJP && !IsSuppliedSubject(child))
            return nullptr;
    return simple;
}

// Whether a clause joined by て says what the predicate after it is done with (ツールを使って確認する
// "check using a tool"): a positive "use" with the object only and no subject of its own. It
// becomes a participle after the predicate's words, where "and" made two acts of one.
bool IsUsingClause(const PhraseNode& phrase, const EnglishNode* clause)
{
    constexpr std::int32_t kTe = 0x507;
    const EnglishNode* simple = phrase.conjunctiveCode == kTe ? ClauseWithoutOwnSubject(clause, "and") : nullptr;
    if (simple == nullptr || !clause->FirstChild()->TestFeature(25))
        return false;
    for (const EnglishNode* child = simple->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (child->kind == Node::kVP) {
            const EnglishNode* verb = child->FirstChild();
            return !child->TestFlag(2) && verb != nullptr && verb->IsReal() && verb->kind == Node::kV &&
                   verb->text == "use";
        }
    return false;
}

// Whether a clause joined by ように ("so that") is what the verb it depends on sets, asks or makes a
// thing do (システムを CD から起動するように設定する "configure the system to boot from CD"): the
// verb is one of setting or asking, and the clause has no subject of its own. It becomes the verb's
// to-infinitive.
bool IsSettingClause(const EnglishNode* clause, const EnglishNode* verbs)
{
    if (verbs == nullptr || ClauseWithoutOwnSubject(clause, "so that") == nullptr)
        return false;
    const EnglishNode* verb = nullptr;
    for (const EnglishNode* word = verbs->FirstChild(); word != nullptr && word->IsReal(); word = word->next)
        if (word->kind == Node::kV) {
            verb = word;
            break;
        }
    if (verb == nullptr)
        return false;
    static const char* const kSetting[] = {"configure", "set", "change", "modify", "adjust", "request",
                                           "require", "design", "arrange", "instruct", "ask"};
    return std::any_of(std::begin(kSetting), std::end(kSetting),
                       [&verb](const char* word) { return verb->text == word; });
}

// Whether a noun without a particle stands right before the verb it depends on while no slot of that
// verb past its subject holds a phrase: it is the act the verb does (アップグレードします, ビルドできたら:
// a noun the dictionary gives no verb of), said at once after the verb ("do an upgrade using
// aptitude"), not after the other dependents.
bool NamesActOfObjectlessVerb(const PhraseNode& noun)
{
    const PhraseNode* verb = noun.parent;
    if (!noun.IsBareNoun() || !IsRealPhrase(verb) || !verb->IsVerb() || verb->index != noun.index + 1)
        return false;
    const PhraseCandidate* frame = verb->GetCurrentCandidate();
    if (frame == nullptr)
        return false;
    for (std::size_t i = 1; i < frame->members.size(); ++i)
        for (const BoundPhrase& bound : frame->members[i].phrases)
            if (IsRealPhrase(bound.phrase))
                return false;
    return true;
}

// Whether a clause before と is the condition of the verb it depends on (ボタンを押すと、ウィンドウが
// 開きます "when I press the button, the window opens"; root でないと "unless it is root") and not
// what a verb of saying or thinking quotes (来ると言った "said that he came", バグだと思う "think it
// is a bug"): と follows a plain verb that is not past, a noun with the copula, or the plain form of an
// adjective in い (設定がないと起動しません "when there is no setting, it does not start"), and the verb
// after it (its English, as the dictionary gives it) says nothing. A な-adjective's stem before と
// (必要となる) is what something becomes.
bool IsConditionalTo(const PhraseNode& clause, const EnglishNode* verbs)
{
    constexpr std::int32_t kCaseTo = 0x106;
    constexpr std::int32_t kPast = 0x3001;
    constexpr std::int32_t kVolitional = 0xD000;  // 削除しようと "about to delete"
    const bool copula = HasCopulaItem(clause);
    if (!(clause.IsVerb() || clause.IsAdjective() || copula) || clause.caseCode != kCaseTo || verbs == nullptr ||
        std::any_of(clause.data.items.begin(), clause.data.items.end(), [](const BDataItem& item) {
            return item.code == kPast || item.code == kVolitional || (item.code & 0xF000) == 0x4000;
        }))
        return false;
    const std::string text = PhraseSourceText(clause);
    const std::string to = "\x82\xC6";  // と
    const std::string comma = "\x81\x41";  // 、
    std::string_view tail(text);
    if (tail.ends_with(comma))
        tail.remove_suffix(comma.size());
    if (!tail.ends_with(to))
        return false;
    if (clause.IsAdjective() && !copula) {
        tail.remove_suffix(to.size());
        const std::string i = "\x82\xA2";                         // い
        const std::string deNai = "\x82\xC5\x82\xC8\x82\xA2";  // でない
        if (!tail.ends_with(i) || tail.ends_with(deNai))
            return false;
    }
    const EnglishNode* verb = nullptr;
    for (const EnglishNode* word = verbs->FirstChild(); word != nullptr && word->IsReal(); word = word->next)
        if (word->kind == Node::kV || word->kind == Node::kBE) {
            verb = word;
            break;
        }
    if (verb == nullptr)
        return false;
    // The "do" of a potential is できる, which quotes nothing (使うとこれができます "when you use it,
    // you can do this"); the "do" of する may (終了するとする).
    if (verb->text == "do" && IsRealPhrase(clause.parent) && IsPotentialVerb(clause.parent))
        return true;
    static const char* const kQuoting[] = {
        "say", "think", "call", "write", "tell", "answer", "consider", "believe", "feel", "ask", "hear", "judge",
        "expect", "hope", "assume", "suppose", "mean", "explain", "describe", "state", "name", "report", "show",
        "display", "decide", "guess", "reply", "claim", "declare", "announce", "doubt", "fear", "wish", "promise",
        "agree", "complain", "shout", "cry", "print", "read", "regard", "determine", "conclude", "insist", "speak",
        "talk", "imagine", "recognize", "know", "understand", "remember", "forget", "notice", "predict", "estimate",
        "do", "try", "authorize", "certify",
    };
    const std::string& english = verb->text;
    const std::string head = english.substr(0, english.find(' '));
    return std::none_of(std::begin(kQuoting), std::end(kQuoting), [&head](const char* word) { return head == word; });
}

// A plain verb before には states a purpose (確認するには "to check"): its clause is a to-infinitive,
// which has no subject of its own, so a verb whose subject the sentence gives is left as it is.
bool IsPurposeNiwa(const PhraseNode& clause)
{
    constexpr std::int32_t kBindingWa = 0x201;
    if (!clause.IsVerb() || clause.caseCode != kCaseNi)
        return false;
    if (const PhraseCandidate* candidate = clause.GetCurrentCandidate(); candidate != nullptr && !candidate->members.empty())
        if (const PhraseNode* subject = GetMemberPhrase(candidate->members.front());
            IsRealPhrase(subject) && !subject->IsSupplemented())
            return false;
    const auto& items = clause.data.items;
    // The items after the head's own: に and は and nothing else (no tense, negation or auxiliary).
    std::size_t first = !items.empty() && items[0].code < 0x100 ? 1 : 0;
    return items.size() == first + 2 && items[first].code == kCaseNi && items[first + 1].code == kBindingWa;
}

// A group rebuilt in place of another: the supplied pronouns of the clause that stand for the old one
// stand for the new one.
void RedirectReferents(Node* root, const Node* from, Node* to, int depth = 0)
{
    constexpr int kMaxDepth = 1000;
    if (root == nullptr || depth > kMaxDepth)
        return;
    for (Node* child = root->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        if (child->referent == from)
            child->referent = to;
        RedirectReferents(child, from, to, depth + 1);
    }
}

// ある and いる with a subject of が and nothing that "be" takes after it state that something
// exists: the subject follows the verb and "there" takes its place (3つのファイルがあります "there
// are three files"), agreeing with the noun. A topic with a place (ファイルはここにあります) keeps its
// place, and so does a personal pronoun. A topic with nothing after "be" (ログはありますか) asks or
// says whether such a thing exists, "are there logs?", unless a demonstrative or a possessive
// points at one already known (このファイルはありません "this file does not exist").
void MakeExistentialThere(EnglishGenerator& generator, Node* subject, Node* complements, PhraseNode* subjectPhrase)
{
    constexpr std::int32_t kCaseGa = 0x101;
    constexpr std::int32_t kCaseTopic = 0x100;
    if (!IsKind(subject, Node::kSUBJP) || IsSuppliedSubject(subject) || subjectPhrase == nullptr)
        return;
    const bool topic = subjectPhrase->caseCode == kCaseTopic;
    if (!topic && subjectPhrase->caseCode != kCaseGa)
        return;
    if (topic && complements->FirstChild()->IsReal())
        return;
    Node* noun = subject->FirstChild();
    if (!IsKind(noun, Node::kNP) || noun != subject->LastChild())
        return;
    const Node* head = noun->LastChild();
    if (head != nullptr && head->IsReal() && head->kind == Node::kI)
        return;
    if (topic) {
        // The topic's group says "the"; the thing whose being is asked about takes "a" or nothing.
        NounGroupRequest request;
        request.articleRequest = NounArticles::kRequired | NounArticles::kNoDefinite;
        Node* plain = generator.BuildNounGroup(subjectPhrase, request);
        if (plain == nullptr)
            return;
        for (const Node* word = plain->FirstChild(); word != nullptr && word->IsReal(); word = word->next)
            if (word->kind == Node::kDM || word->kind == Node::kDPN || word->kind == Node::kDEF ||
                word->kind == Node::kI || word->kind == Node::kPN ||
                (word->kind == Node::kDMP && word->FirstChild() != nullptr && word->FirstChild()->IsReal())) {
                delete plain;
                return;
            }
        RedirectReferents(subject->GetParent(), noun, plain);
        delete noun->Unlink();
        noun = plain;
    } else {
        noun->Unlink();
        NounArticles::IntroduceNamedThing(noun);
    }
    complements->PrependChild(noun);
    subject->AppendChild(new Node("there", Node::kFIX));
}

// 多い and 少ない said of things tell how many of them there are: "there are many packages", "there
// are few bugs", not "the package is many". Said of a quantity (数, 量, 頻度, メモリの消費) they tell
// its size: "the number of packages is large", "the consumption of the memory is low". A clause on
// a noun keeps its adjective ("a file with few bugs" is another shape); one of condition or time
// (メモリが少ない場合) is a clause as any other.
void MakeQuantityPredicate(const PhraseNode& predicate, Node* subject, Node* complements)
{
    struct Size {
        const char* noun;
        const char* more;
        const char* less;
    };
    static const Size kSizes[] = {
        {"number", "large", "small"}, {"amount", "large", "small"},  {"quantity", "large", "small"},
        {"size", "large", "small"},   {"total", "large", "small"},   {"volume", "large", "small"},
        {"count", "high", "low"},     {"frequency", "high", "low"},  {"rate", "high", "low"},
        {"consumption", "high", "low"}, {"usage", "high", "low"},    {"use", "high", "low"},
        {"load", "high", "low"},      {"memory", "high", "low"},     {"cost", "high", "low"},
        {"overhead", "high", "low"},  {"speed", "high", "low"},      {"capacity", "large", "small"},
        {"space", "large", "small"},  {"percentage", "high", "low"}, {"ratio", "high", "low"},
    };
    if (!IsPlainJEMode() || !predicate.IsAdjective() || predicate.data.entry == nullptr)
        return;
    const std::string& head = predicate.data.entry->headword;
    const bool more = head == "\x91\xBD";                 // 多(い)
    if (!more && head != "\x8F\xAD\x82\xC8")           // 少な(い)
        return;
    if (const PhraseNode* holder = predicate.parent;
        IsRealPhrase(holder) && holder->IsNounLike() && !IsConditionOrTimeNoun(*holder))
        return;
    if (!IsKind(subject, Node::kSUBJP) || IsSuppliedSubject(subject))
        return;
    Node* group = subject->FirstChild();
    if (!IsKind(group, Node::kNP) || group != subject->LastChild())
        return;
    Node* adjective = WordOfPhrase(complements, predicate, Node::kA);
    if (adjective == nullptr || (adjective->text != "many" && adjective->text != "few"))
        return;
    Node* noun = nullptr;
    for (Node* child = group->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (child->kind == Node::kN)
            noun = child;
    if (noun == nullptr || noun->text.find(' ') != std::string::npos)
        return;
    for (const Size& size : kSizes)
        if (noun->text == size.noun) {
            adjective->text = more ? size.more : size.less;
            return;
        }
    // The thing counted: the adjective counts the noun, "there" stands for the subject.
    Node* adjectiveGroup = adjective->GetParent();
    if (adjectiveGroup == nullptr || adjectiveGroup == complements || adjectiveGroup->GetParent() != complements ||
        adjectiveGroup->FirstChild() != adjective || adjective->next->IsReal())
        return;
    delete adjectiveGroup->Unlink();
    DropArticles(group);
    auto* count = new Node(more ? "many" : "few", Node::kA);
    count->wordClass = Node::kA;
    if (Node* first = group->FirstChild(); first != nullptr && first->IsReal())
        first->InsertBefore(count);
    else
        group->AppendChild(count);
    group->number = 2;
    noun->number = 2;
    group->Unlink();
    complements->PrependChild(group);
    subject->AppendChild(new Node("there", Node::kFIX));
    subject->number = 2;
    subject->person = 3;
}

// Whether a node or one of its descendants renders the phrase.
bool RendersPhrase(const Node* node, const PhraseNode* phrase, int depth = 0)
{
    constexpr int kMaxDepth = 1000;
    if (node == nullptr || !node->IsReal() || depth > kMaxDepth)
        return false;
    if (node->sourcePhrase == phrase)
        return true;
    for (const Node* child = node->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (RendersPhrase(child, phrase, depth + 1))
            return true;
    return false;
}

// The topic of ある said with には or は beside a subject of が (Debian にはポリシーがあります,
// パッケージはバグがあるかもしれません): what the topic has, not where something is. Null when
// the predicate has none. A time (その時には) is when the thing exists, and an act made a noun (設定
// するのは, 書く事は) is what there is something for ("there are several elements to configuring").
PhraseNode* HolderTopic(PhraseNode& predicate)
{
    constexpr std::int32_t kCaseTopic = 0x100;
    constexpr std::int32_t kBindingWa = 0x201;
    static const char* const kActNouns[] = {"\x82\xCC", "\x82\xB1\x82\xC6", "\x8E\x96"};  // の こと 事
    for (PhraseNode* c = predicate.FirstChild(); IsRealPhrase(c); c = c->next)
        if (c->memberNumber == 0 && c->IsNounLike() && !c->IsPredicate() && !c->IsSupplemented() &&
            c->data.subResult == nullptr && (c->caseCode == kCaseTopic || c->caseCode == kCaseNi) &&
            c->data.FindItem(kBindingWa) >= 0 && !IsTime(*c) &&
            std::none_of(std::begin(kActNouns), std::end(kActNouns),
                         [c](const char* word) { return PhraseIsWord(*c, word); }))
            return c;
    return nullptr;
}

// ある with a holder topic turns into "have": the topic becomes the subject and the noun of が its
// object ("Debian has a policy", "the package may have a bug"), as English says what a thing
// contains or carries. The rendering of the topic the dependents placed ("to Debian") goes.
bool MakeHolderHave(EnglishGenerator& generator, Node* subject, Node*& verbWord, Node* complements,
                    PhraseNode& predicate, PhraseNode* subjectPhrase)
{
    constexpr std::int32_t kCaseGa = 0x101;
    constexpr std::int32_t kRoleSubject = 0x81;
    if (!IsKind(subject, Node::kSUBJP) || IsSuppliedSubject(subject) || subjectPhrase == nullptr ||
        subjectPhrase->caseCode != kCaseGa || verbWord == nullptr || verbWord->kind != Node::kBE)
        return false;
    Node* noun = subject->FirstChild();
    if (!IsKind(noun, Node::kNP) || noun != subject->LastChild())
        return false;
    PhraseNode* topic = HolderTopic(predicate);
    if (topic == nullptr)
        return false;
    Node* placed = nullptr;
    for (Node* child = complements->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (RendersPhrase(child, topic))
            placed = child;
    if (placed == nullptr)
        return false;
    NounGroupRequest request;
    request.role = kRoleSubject;
    request.clauseContext = 2;
    Node* holder = generator.BuildNounGroup(topic, request);
    if (holder == nullptr)
        return false;
    RedirectReferents(subject->GetParent(), placed, holder);
    delete placed->Unlink();
    noun->Unlink();
    NounArticles::IntroduceNamedThing(noun);
    SetObjectRole(noun);
    complements->PrependChild(noun);
    subject->AppendChild(holder);
    TakePronounPerson(holder);
    subject->person = holder->person != 0 ? holder->person : 3;
    subject->number = holder->number != 0 ? holder->number : 1;
    subject->numberKind = holder->numberKind;
    verbWord->text = "have";
    verbWord->kind = verbWord->wordClass = Node::kV;
    verbWord->transElem.reset();
    return true;
}

// A clause on a noun that says a thing is there (バグがあるパッケージ, ファイルがないディレクトリ,
// Required パッケージしかないシステム) tells what the noun has: "the package that has a bug", "the
// directory that has no file", where "there is" left the noun outside its own clause ("the package
// there is a bug"). The noun then stands for the clause's subject: the "there" becomes the gap the
// relative word takes and "be" becomes "have". A noun of time, place or reason (場合, とき, 理由) and a
// noun whose clause says what it holds to be so (可能性 "the possibility that there is a bug", marked
// "that" in the dictionary) keep "there is".
void MakeHolderRelative(Node* subject, Node* verbWord, const PhraseNode& predicate, const std::vector<std::int32_t>& codes)
{
    constexpr std::int32_t kClauseOnNoun = 69;
    constexpr std::int32_t kCaseGa = 0x101;
    if (verbWord == nullptr || verbWord->kind != Node::kBE || !IsKind(subject, Node::kSUBJP) ||
        std::find(codes.begin(), codes.end(), kClauseOnNoun) == codes.end())
        return;
    Node* there = subject->FirstChild();
    if (there == nullptr || !there->IsReal() || there != subject->LastChild() || there->text != "there")
        return;
    const PhraseNode* head = predicate.parent;
    if (!IsRealPhrase(head) || !head->IsNounLike() || head->IsPredicate() || IsPunctuationPhrase(*head) ||
        NamesCircumstance(*head))
        return;
    if (NounTakesThatClause(*head))
        return;
    // What is there must be said (ない's subject): without it "have" would have nothing.
    const PhraseCandidate* frame = predicate.GetCurrentCandidate();
    if (frame == nullptr || std::none_of(frame->members.begin(), frame->members.end(), [](const PhraseMember& member) {
            return member.GetCaseCode(0) == kCaseGa && IsRealPhrase(GetMemberPhrase(member));
        }))
        return;
    Node* gap = EnglishGenerator::MakeGapSubject();
    there->InsertBefore(gap);
    delete there->Unlink();
    subject->person = 3;
    verbWord->text = "have";
    verbWord->kind = verbWord->wordClass = Node::kV;
    verbWord->transElem.reset();
}

// An adverb goes before the verb phrase unless its translation asks for a place after the verb
// ("tomorrow"): then it ends the complements.
void PlaceAdverbByVerb(const PhraseNode& adverb, Node* group, Node* verbs, Node* complements)
{
    const int position = GetModifierPosition(adverb);
    if (position == PositionCode::kPost || position == PositionCode::kPredicateEnd ||
        position == PositionCode::kSentenceEnd)
        complements->AppendChild(group);
    else
        verbs->InsertBefore(group);
}

// Where the clause's subject stands in the source: the start of the first phrase its group renders;
// -1 for a subject the generation supplied.
int SubjectSourceStart(const Node* verbs)
{
    const Node* subject = verbs->prev;
    while (subject != nullptr && subject->IsReal() && subject->kind != Node::kSUBJP)
        subject = subject->prev;
    if (subject == nullptr || !subject->IsReal())
        return -1;
    for (const Node* node = subject->FirstChild(); node != nullptr && node->IsReal(); node = node->FirstChild())
        if (node->sourcePhrase != nullptr)
            return static_cast<int>(node->sourcePhrase->data.start);
    return -1;
}

// The English word of an adverb group: its one word; empty when the group holds more, or a phrase
// ("by the way", "in addition"), which keeps its place.
std::string_view AdverbWord(const Node* adverb)
{
    const Node* word = nullptr;
    for (const Node* child = adverb->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        if (child->kind != Node::kD || word != nullptr)
            return {};
        word = child;
    }
    if (word == nullptr || word->text.find(' ') != std::string::npos)
        return {};
    return word->text;
}

// English puts a word of frequency, focus or degree and most adverbs in -ly after the first
// auxiliary ("is often used", "can only print", "has already been"); words that join or order
// clauses ("or", "if", "then"), quantities ("many", "more") and adverbs of time or place keep their
// place.
bool IsMidPositionAdverb(std::string_view word)
{
    static constexpr std::string_view kWords[] = {"always", "often", "never", "ever",  "still", "already",
                                                  "also",   "just",  "even",  "almost", "quite", "very",
                                                  "well",   "sometimes", "seldom", "first", "indeed", "only"};
    static constexpr std::string_view kTimeInLy[] = {"early", "daily", "weekly", "monthly", "yearly"};
    if (std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords))
        return true;
    return word.size() > 4 && word.ends_with("ly") &&
           std::find(std::begin(kTimeInLy), std::end(kTimeInLy), word) == std::end(kTimeInLy);
}

// Adverbs that, with "not", say the negation is partial and so follow it ("is not always simple",
// "is not necessarily wrong"); any other goes before "not" ("is usually not").
bool FollowsNot(std::string_view word)
{
    static constexpr std::string_view kPartial[] = {"always", "necessarily", "entirely", "completely", "quite",
                                                   "very",   "really",      "fully",    "totally",    "exactly",
                                                   "actually", "absolutely", "well"};
    return std::find(std::begin(kPartial), std::end(kPartial), word) != std::end(kPartial);
}

// An adverb before a verb group that an auxiliary begins follows the first auxiliary, where English
// puts a mid-position adverb ("is often used", "can usually print", "has already been"), in every
// clause: with a topic, with a supplied subject and with none (a relative clause, "that is often
// asked"). After the "be" of a clause whose subject the source gives, any adverb the source puts
// after that subject moves ("is a little difficult"); before the subject only a mid-position one
// does (既にこれらのパッケージが "these packages are already"), for the rest (しかし, したがって) joins
// the sentence to the one before and keeps its place. Elsewhere only a mid-position adverb moves. Before
// "not" it goes between "be" and "not" ("is usually not"), unless it makes the negation partial ("is
// not always simple"); with a modal or "have" and "not", and with "do" ("usually does not"), it
// keeps its place before the group.
void MoveAdverbsAfterAuxiliary(Node* verbs)
{
    Node* first = verbs->FirstChild();
    if (first == nullptr || !first->IsReal() ||
        (first->kind != Node::kBE && first->kind != Node::kAUX && first->kind != Node::kHAVE))
        return;
    // "have" as the verb itself ("has a high risk") is a lone main verb: the adverb stays before it.
    if (first->kind == Node::kHAVE && !IsKind(first->next, Node::kV) && !IsKind(first->next, Node::kBE))
        return;
    Node* notWord = nullptr;
    if (Node* next = first->next; next != nullptr && next->IsReal() && next->kind == Node::kD && next->text == "not")
        notWord = next;
    if (notWord != nullptr && first->kind != Node::kBE)
        return;
    const int subjectStart = SubjectSourceStart(verbs);
    const bool anyAdverb = first->kind == Node::kBE && subjectStart >= 0;
    std::vector<Node*> adverbs;
    for (Node* before = verbs->prev; before != nullptr && before->IsReal() && before->kind == Node::kDP;
         before = before->prev) {
        const PhraseNode* source = before->sourcePhrase;
        if (source == nullptr || !source->IsAdverb())
            break;
        const int position = GetModifierPosition(*source);
        if (position == PositionCode::kSentenceBegin || position == PositionCode::kClassFront ||
            source->tailCodes[2] != 0)
            break;
        const bool midPosition = IsMidPositionAdverb(AdverbWord(before));
        if (static_cast<int>(source->data.start) < subjectStart ? !midPosition : !(anyAdverb || midPosition))
            break;
        adverbs.push_back(before);
    }
    for (Node* adverb : adverbs) {
        adverb->Unlink();
        const std::string_view word = AdverbWord(adverb);
        Node* at = notWord != nullptr && (FollowsNot(word) || !IsMidPositionAdverb(word)) ? notWord : first;
        at->InsertAfter(adverb);
    }
}

// The "not" of a negated verb group; null when the group is not negated.
Node* NotWordOf(Node* verbs)
{
    for (Node* child = verbs->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (child->kind == Node::kD && child->text == "not")
            return child;
    return nullptr;
}

// The word an "any" pronoun becomes as the subject of a negated clause, where English puts the
// negation in the subject ("no one comes", "nothing happens"); null for any other word.
const char* NegativeSubjectWord(std::string_view word)
{
    static constexpr std::pair<std::string_view, const char*> kWords[] = {
        {"anyone", "no one"}, {"anybody", "nobody"}, {"anything", "nothing"}};
    for (const auto& [any, no] : kWords)
        if (word == any)
            return no;
    return nullptr;
}

// Whether a predicate carries the negation (a ない item of its own or after it).
bool HasNegation(const PhraseNode& predicate)
{
    return std::any_of(predicate.data.items.begin(), predicate.data.items.end(),
                       [](const BDataItem& item) { return item.code == kNegation; }) ||
           std::find(predicate.extraCodes.begin(), predicate.extraCodes.end(), kNegation) != predicate.extraCodes.end();
}

// 誰も and 何も, said without a particle, are bound to no slot of their negated predicate and so
// stood after the verb as an object ("I do not come anyone"). Where the generator supplied the
// subject pronoun, 誰も is that subject, and so is 何も when the verb takes no object (何も起こらない):
// the noun group that says it, its word still "anyone" or "anything", and the complement group that
// holds it (the group itself, or a phrase with no preposition around it); nulls when there is none.
// Where the verb takes an object, 何も is that object, "do not do anything", and where no other fills
// it, it comes first after the verb, before what says why or when (何も失うわけではありません "you do
// not lose anything just because ..."); a passive's object is its subject (何も表示されません "nothing is displayed").
std::pair<Node*, Node*> UnboundAnySubject(const PhraseNode& predicate, const PhraseCandidate* candidate, Node* subject,
                                          Node* complements)
{
    const Node* supplied = IsSuppliedSubject(subject) ? subject->FirstChild() : nullptr;
    if (supplied == nullptr || !supplied->IsReal() || !IsKind(supplied, Node::kNP) || !HasNegation(predicate))
        return {};
    const bool takesObject = !IsPassive(predicate) && !HasPassiveAuxiliary(predicate) && candidate != nullptr &&
                             std::any_of(candidate->members.begin(), candidate->members.end(),
                                         [](const PhraseMember& m) { return m.GetCaseCode(0) == kCaseWo; });
    const bool objectFree = takesObject && std::none_of(candidate->members.begin(), candidate->members.end(),
                                                        [](const PhraseMember& m) {
                                                            return m.GetCaseCode(0) == kCaseWo && !m.phrases.empty();
                                                        });
    for (Node* part = complements->FirstChild(); part != nullptr && part->IsReal(); part = part->next) {
        Node* group = part;
        if (IsKind(part, Node::kPP)) {
            const Node* lead = part->FirstChild();
            if (lead == nullptr || !lead->IsReal() || lead->kind != Node::kP || !lead->text.empty() ||
                lead->next != part->LastChild())
                continue;
            group = part->LastChild();
        }
        const PhraseNode* source = group->sourcePhrase;
        if (!IsKind(group, Node::kNP) || source == nullptr || !source->IsNoun() || source->caseCode != 0 ||
            source->memberNumber != 0 || source->parent != &predicate)
            continue;
        const Node* word = group->LastChild();
        if (word == nullptr || !word->IsReal() || word->kind != Node::kN || NegativeSubjectWord(word->text) == nullptr)
            continue;
        if (word->text == "anything" && takesObject) {
            if (objectFree && part != complements->FirstChild()) {
                part->Unlink();
                complements->PrependChild(group == part ? part : group->Unlink());
                if (group != part)
                    delete part;
            }
            return {};
        }
        return {group, part};
    }
    return {};
}

// The clause's subject is now "no one" or "nothing": its verb group drops the "not", and the "do"
// that only carried it gives its form to the verb ("no one comes", "nothing can happen").
void DropNotForNegativeSubject(Node* verbs)
{
    Node* notWord = NotWordOf(verbs);
    if (notWord == nullptr)
        return;
    Node* auxiliary = notWord->prev;
    Node* verb = notWord->next;
    const bool doSupport = auxiliary != nullptr && auxiliary->IsReal() &&
                           (auxiliary->kind == Node::kDO || (auxiliary->kind == Node::kAUX && auxiliary->text == "do"));
    if (doSupport && verb != nullptr && verb->IsReal() && verb->kind == Node::kV) {
        verb->formKind = auxiliary->formKind;
        delete auxiliary->Unlink();
    }
    delete notWord->Unlink();
}

// An adverb that stresses a negation (決して "(not) ever") joins the verb group's "not" as "never":
// 決して削除しないでください is "never delete", not "ever do not delete", and
// 決して削除しません "you never delete". The "do" that only carried "not" goes, its form to the
// verb ("never deletes"); after "be", a modal or "have", "never" takes the place of "not" ("is
// never", "must never").
void SayNeverForEverNot(Node* verbs)
{
    Node* adverb = verbs->prev;
    while (IsKind(adverb, Node::kDP) && AdverbWord(adverb) != "ever")
        adverb = adverb->prev;
    if (!IsKind(adverb, Node::kDP) || adverb->sourcePhrase == nullptr || !adverb->sourcePhrase->IsAdverb())
        return;
    Node* notWord = NotWordOf(verbs);
    if (notWord == nullptr)
        return;
    Node* auxiliary = notWord->prev;
    Node* verb = notWord->next;
    if (auxiliary == nullptr || !auxiliary->IsReal() || verb == nullptr || !verb->IsReal())
        return;
    Node* word = adverb->FirstChild();
    word->text = "never";
    const bool doSupport = auxiliary->kind == Node::kDO || (auxiliary->kind == Node::kAUX && auxiliary->text == "do");
    if (doSupport && verb->kind == Node::kV) {
        // The form and the flag that keeps a request's base form ("never delete") pass to the verb.
        constexpr std::size_t kKeepsBaseForm = 11;
        verb->formKind = auxiliary->formKind;
        if (auxiliary->TestFlag(kKeepsBaseForm))
            verb->SetFlag(kKeepsBaseForm);
        delete auxiliary->Unlink();
        delete notWord->Unlink();
        adverb->Unlink();
        verb->InsertBefore(word->Unlink());
        delete adverb;
        return;
    }
    if (auxiliary->kind != Node::kBE && auxiliary->kind != Node::kAUX && auxiliary->kind != Node::kHAVE)
        return;
    notWord->InsertBefore(word->Unlink());
    delete notWord->Unlink();
    delete adverb->Unlink();
}

// An adverb that says a negation is whole (全然, 少しも "(not) at all") follows the negated verb and
// its complements: 全然使いません is "you do not use at all", not "you at all do not use".
void SayAtAllAfterNot(Node* verbs)
{
    Node* adverb = verbs->prev;
    const auto wholeNegation = [](const Node* group) {
        const Node* word = group->FirstChild();
        return word != nullptr && word->IsReal() && word->kind == Node::kD && word->text == "at all" &&
               group->sourcePhrase != nullptr && group->sourcePhrase->IsAdverb();
    };
    while (IsKind(adverb, Node::kDP) && !wholeNegation(adverb))
        adverb = adverb->prev;
    if (!IsKind(adverb, Node::kDP))
        return;
    if (NotWordOf(verbs) == nullptr)
        return;
    adverb->Unlink();
    if (Node* complements = verbs->next; IsKind(complements, Node::kCP))
        complements->AppendChild(adverb);
    else
        verbs->InsertAfter(adverb);
}

// "well" of manner follows its verb and the verb's object ("understand well", "print a page well");
// only after "be" does it stand before the participle ("is well known").
void MoveWellAfterVerb(Node* verbs)
{
    Node* adverb = verbs->prev;
    Node* first = verbs->FirstChild();
    if (!IsKind(adverb, Node::kDP) || AdverbWord(adverb) != "well" || first == nullptr || !first->IsReal() ||
        first->kind == Node::kBE)
        return;
    adverb->Unlink();
    Node* complements = verbs->next;
    Node* object = IsKind(complements, Node::kCP) ? complements->FirstChild() : nullptr;
    if (IsKind(object, Node::kNP))
        object->InsertAfter(adverb);
    else
        verbs->InsertAfter(adverb);
}

// Whether an adverb group is one word the dictionary says as a prepositional phrase of manner or
// terms ("in good faith", "on the same terms"): it follows the verb's complements as such a phrase
// would; before the verb it split the clause ("they in good faith confer"). Set phrases that link or
// frame a sentence ("in addition", "in general", "by the way") keep their place.
bool IsMannerPhraseAdverb(const Node* group)
{
    const Node* word = group->FirstChild();
    if (word == nullptr || !word->IsReal() || word->kind != Node::kD || (word->next != nullptr && word->next->IsReal()))
        return false;
    for (const char* lead : {"in good ", "in bad ", "on the same ", "upon ", "with due "})
        if (word->text.starts_with(lead))
            return true;
    return false;
}

// Dependents placed after the others: adverbs before the verb phrase (when the clause has a verb and
// a subject), the rest at the end of the complements.
void PlaceDeferred(EnglishGenerator& generator, const std::vector<PhraseNode*>& deferred, EnglishNode* verbs,
                   EnglishNode* complements, bool adverbsBeforeVerb)
{
    for (PhraseNode* d : deferred) {
        // A dependent a later one said already (もし, in the condition's "if").
        if (d->consumedMark != 0)
            continue;
        Node* group = nullptr;
        if (d->IsAdverb()) {
            group = generator.GenerateAdverbPhrase(d);
        } else if (d->IsPredicate()) {
            GenPhraseWork work;
            group = generator.GenerateClause(d, 0, work, 0);
        } else {
            group = generator.GenerateNounPhrase(d);
        }
        if (group == nullptr)
            continue;
        // A bare verb clause the analysis marked joins the verb after it ("install and use").
        if (d->IsPredicate() && d->TestFeature(39))
            if (Node* verb = verbs->FirstChild(); verb != nullptr && verb->IsReal() && verb->kind == Node::kV &&
                                                  generator.MergeVerbClause(group, verbs, verb))
                continue;
        // An adverb its particle gave a preposition ("from tomorrow") follows the verb as a
        // prepositional phrase would.
        const Node* lead = group->FirstChild();
        const bool prepositional = (lead != nullptr && lead->IsReal() && lead->kind == Node::kP) || IsMannerPhraseAdverb(group);
        if (d->IsAdverb() && IsPlainJEMode() && adverbsBeforeVerb && !prepositional)
            PlaceAdverbByVerb(*d, group, verbs, complements);
        else
            complements->AppendChild(group);
    }
}

// The construction code that a nominalised clause with こと and ある gives its head (ことがある,
// ことはある, こともある: "can"); 0 for any other predicate.
std::uint32_t KotoConstruction(const PhraseNode& phrase)
{
    constexpr std::uint32_t kKotoGaAru = 0xE01F;
    constexpr std::uint32_t kKotoMoAru = 0xE021;
    return phrase.constructionCode >= kKotoGaAru && phrase.constructionCode <= kKotoMoAru ? phrase.constructionCode : 0;
}

// The built-in entry whose auxiliary a raised こと clause takes: the construction's own, or with
// ある negated (ことはありません "never does") the construction with ない, whose word is "not".
std::uint32_t KotoAuxiliary(const PhraseNode& head, std::uint32_t construction)
{
    constexpr std::uint32_t kToNegated = 3;  // ことがある 0xE01F to ことがない 0xE022, and so on
    const bool negated = head.TestFeature(33) || HasNegation(head);
    return negated ? construction + kToNegated : construction;
}

// The connective particle (が, で, ので ...) of a noun that ends in the copula; 0 for any other
// phrase.
std::int32_t CopulaConnective(const PhraseNode& phrase)
{
    constexpr std::int32_t kCopulaClass = 0x7000;
    constexpr std::int32_t kConnectiveClass = 0x500;
    if (!phrase.IsNounLike() || phrase.IsPredicate())
        return 0;
    bool copula = false;
    for (const BDataItem& item : phrase.data.items) {
        if ((item.code & 0xFF00) == kCopulaClass)
            copula = true;
        else if (copula && (item.code & 0xFF00) == kConnectiveClass)
            return item.code;
    }
    return 0;
}

// Whether a connective's English subordinates the clause it joins ("because", "if"), and so opens
// it, rather than coordinating two clauses ("but", "and"), which stands between them.
bool IsSubordinator(std::string_view word)
{
    static constexpr std::string_view kWords[] = {"because", "since",  "if",    "when",  "although",
                                                  "though",  "while",  "after", "before", "unless"};
    return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

// A noun with the copula and nothing after it but a comma (XはNで、Y read as the copula): a clause
// that joins the predicate after it.
bool IsCopulaBeforeComma(const PhraseNode& phrase)
{
    constexpr std::uint16_t kCommaLink = 0xC01;
    return phrase.IsNounLike() && !phrase.IsPredicate() && phrase.tailCodes[2] == kCommaLink && !phrase.data.items.empty() &&
           (phrase.data.items.back().code & 0xFF00) == 0x7000;
}

// An unsaid subject the clause's subject mode left (a gap of no person) agrees with subject, whose
// clause it shares: the verb after it takes subject's person and number.
bool TakeGapPersonNumber(EnglishNode* gap, const EnglishNode& subject)
{
    constexpr std::int32_t kOriginModeGap = 251;
    std::vector<EnglishNode*> chain;
    for (EnglishNode* node = gap; node != nullptr && node->IsReal(); node = node->FirstChild()) {
        chain.push_back(node);
        if (node->code == kOriginModeGap && node->text.empty() && (node->FirstChild() == nullptr || !node->FirstChild()->IsReal()))
            break;
    }
    if (chain.empty() || chain.back()->code != kOriginModeGap || chain.back()->person != 0)
        return false;
    for (EnglishNode* node : chain) {
        node->person = subject.person;
        node->number = subject.number;
    }
    return true;
}

// The first child of group of kind, or null.
EnglishNode* FindKind(EnglishNode* group, int kind)
{
    if (group == nullptr)
        return nullptr;
    for (EnglishNode* child = group->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (child->kind == kind)
            return child;
    return nullptr;
}

// The items of the modals a predicate's verb group opens with: なければならない, てもよい, てはならない,
// ことができる (できない), できる, 可能, べからず.
constexpr std::int32_t kModalItems[] = {0xE001, 0xE002, 0xE003, 0xE007, 0xE008, 0xE00D, 0xE00E, 0xE015};

bool HasModalItem(const PhraseNode& phrase)
{
    return std::any_of(std::begin(kModalItems), std::end(kModalItems),
                       [&phrase](std::int32_t code) { return phrase.data.FindItem(code) >= 0; });
}

// A conjunction standing between two predicates that the dictionary renders "or": または, 又は,
// もしくは, 若しくは, あるいは, ないし, それとも, in whichever spelling the dictionary gives. Such a
// word is an adverb whose entry carries no code of its own for "or": its selected English says it.
bool IsOrBetweenPredicates(const PhraseNode& phrase)
{
    if (!phrase.IsAdverb() || phrase.FirstChild() != nullptr)
        return false;
    const JDTransElem* element = PhraseWordElement(phrase);
    return element != nullptr && element->word != nullptr && element->word->text == "or";
}

// The bare continuative of a verb before a comma and "or", under a predicate whose verb group opens
// with a modal (譲渡し、または貸与してはならない): the modal says what both verbs share, "shall not
// transfer or lend", not "transfers and or does not lend". The first verb and "or" join the verb
// group after the main verb, to be put before it once the group has its modal (the modal goes before
// the group's first word); its objects and adjuncts open the clause's complements, and a subject said
// in the joined clause is the clause's. False, with nothing changed, when the clause is of another
// kind; true when sub was taken apart and deleted, with the verb in moved. A list of such verbs
// before the last one and "or" (複製し、改変し、または逆コンパイルしてはならない) is said the same way,
// its verbs parted by commas: "shall not reproduce, modify or decompile".
bool JoinVerbBeforeOr(PhraseNode& joined, Node* clause, Node* verbs, Node* sub, Node*& moved)
{
    constexpr std::uint16_t kCommaLink = 0xC01;
    const auto bareBeforeComma = [](const PhraseNode& phrase) {
        return phrase.IsVerb() && phrase.conjunctiveCode == 0 && phrase.tailCodes[2] == kCommaLink;
    };
    PhraseNode* conjunction = joined.next;
    bool listed = false;
    for (int step = 0; step < 8 && IsRealPhrase(conjunction) && bareBeforeComma(*conjunction); ++step) {
        conjunction = conjunction->next;
        listed = true;
    }
    if (!bareBeforeComma(joined) || !IsRealPhrase(conjunction) || !IsOrBetweenPredicates(*conjunction) ||
        conjunction->consumedMark != 0)
        return false;
    const PhraseNode* head = joined.parent;
    if (!IsRealPhrase(head) || !HasModalItem(*head))
        return false;
    // A topic the predicate took as a case other than its subject (its object, the clause then
    // passive) would be said of both verbs with the joined verb's object as well.
    if (const PhraseCandidate* candidate = head->GetCurrentCandidate())
        for (std::uint32_t i = 1; i < candidate->MemberCount(); ++i)
            if (const PhraseNode* member = GetMemberPhrase(candidate->members[i]);
                IsRealPhrase(member) && member->caseCode == kTopicCase)
                return false;
    Node* mainVerb = nullptr;
    for (Node* word = verbs->FirstChild(); word != nullptr && word->IsReal(); word = word->next)
        if (word->kind == Node::kV || word->kind == Node::kBE) {
            if (word->kind == Node::kV)
                mainVerb = word;
            break;
        }
    Node* joinedClause = sub->kind == Node::kCC ? FindKind(sub, Node::kSC) : nullptr;
    Node* joinedVerbs = FindKind(joinedClause, Node::kVP);
    if (mainVerb == nullptr || joinedVerbs == nullptr)
        return false;
    Node* verb = nullptr;
    for (Node* word = joinedVerbs->FirstChild(); word != nullptr && word->IsReal(); word = word->next) {
        if (word->kind != Node::kV || verb != nullptr)
            return false;
        verb = word;
    }
    Node* joinedSubject = FindKind(joinedClause, Node::kSUBJP);
    Node* mainSubject = FindKind(clause, Node::kSUBJP);
    if (verb == nullptr || mainSubject == nullptr)
        return false;
    auto* orWord = new Node(listed ? "," : "or", Node::kFIX);
    orWord->SetSource(conjunction, 0);
    mainVerb->InsertAfter(verb->Unlink())->InsertAfter(orWord);
    moved = verb;
    if (!listed)
        conjunction->consumedMark = 1;
    Node* after = verbs;
    for (Node* part = joinedVerbs->next; part != nullptr && part->IsReal();) {
        Node* following = part->next;
        after = after->InsertAfter(part->Unlink());
        part = following;
    }
    Node* said = joinedSubject != nullptr ? ClosingWord(joinedSubject) : nullptr;
    if (said != nullptr && said->code != kOriginSupplied && said->sourcePhrase != nullptr) {
        // The groups trade their words: the clause keeps its subject group, which the clause being
        // built holds on to; the supplied words go with the joined clause.
        std::vector<Node*> supplied;
        for (Node* word = mainSubject->FirstChild(); word != nullptr && word->IsReal(); word = word->next)
            supplied.push_back(word);
        while (Node* word = joinedSubject->FirstChild()) {
            if (!word->IsReal())
                break;
            mainSubject->AppendChild(word->Unlink());
        }
        for (Node* word : supplied)
            joinedSubject->AppendChild(word->Unlink());
        CopyPersonNumber(mainSubject, joinedSubject);
        CopyPersonNumber(clause, joinedSubject);
    }
    delete sub;
    return true;
}

// The topic before phrase among its siblings that the predicate above took as a member (its
// subject); null when there is none.
PhraseNode* BoundTopicBefore(PhraseNode& phrase)
{
    for (PhraseNode* before = phrase.prev; IsRealPhrase(before); before = before->prev)
        if (before->memberNumber != 0 && IsTopicNoun(*before))
            return before;
    return nullptr;
}

}  // namespace

bool IsAspectAuxiliaryOfTeVerb(const PhraseNode& phrase)
{
    return IsPlainJEMode() && phrase.IsVerb() && TeAuxiliaryKind(phrase) == 1 && FoldedTeVerb(phrase, 1) != nullptr;
}

bool HasCopulaItem(const PhraseNode& phrase)
{
    constexpr std::int32_t kCopulaClass = 0x7000;
    // かもしれない joins a noun without the copula (問題かもしれない "it may be a problem"): the noun is
    // a predicate all the same, and its verb group takes the "may".
    constexpr std::int32_t kMay = 0xE009;
    return phrase.IsNounLike() && std::any_of(phrase.data.items.begin(), phrase.data.items.end(), [](const BDataItem& item) {
               return (item.code & 0xFF00) == kCopulaClass || item.code == kMay;
           });
}

bool IsNegatedCopula(const PhraseNode& phrase)
{
    return std::any_of(phrase.data.items.begin(), phrase.data.items.end(),
                       [](const BDataItem& item) { return item.code == kNegation; });
}

bool IsTopicNoun(const PhraseNode& phrase)
{
    if (!phrase.IsNounLike() || phrase.IsPredicate() || (phrase.data.subResult != nullptr && !phrase.data.IsQuotePhrase()))
        return false;
    const auto topic = [](std::int32_t code) { return code == 0x100 || code == 0x110 || code == kCaseGa || code == kCaseWa; };
    return topic(phrase.caseCode) || std::any_of(phrase.data.items.begin(), phrase.data.items.end(),
                                                 [](const BDataItem& item) { return item.code == kCaseGa || item.code == kCaseWa; });
}


bool IsNegativeRequestNoun(const PhraseNode& phrase)
{
    if (!phrase.IsNounLike())
        return false;
    const PhraseNode* last = nullptr;
    for (const PhraseNode* child = phrase.FirstChild(); IsRealPhrase(child); child = child->next)
        last = child;
    return last != nullptr && TeAuxiliaryKind(phrase) == 2 && EndsInNegativeTe(*last) &&
           last->data.end == phrase.data.start;
}

namespace {

// これは or それは before a nominaliser that names what its clause says (これはパッケージが止められると
// いうことです) tells what the thing pointed at means: "this means that a package is held back", where
// "this is that ..." is no English. A subject of its own stays the subject of "be" ("the advantage is
// that it is fast").
bool SaysWhatThisMeans(const PhraseNode& noun, const EnglishNode* subject, const EnglishNode* complements)
{
    if (!IsPlainJEMode() || !HeadWordIs(noun, kSayingCategory) || subject == nullptr || complements == nullptr)
        return false;
    const EnglishNode* word =
        subject->kind == Node::kNP && subject->FirstChild() == subject->LastChild() ? subject->FirstChild() : subject;
    const EnglishNode* clause = complements->FirstChild();
    return word != nullptr && word->kind == Node::kN && (word->text == "this" || word->text == "that") &&
           clause != nullptr && clause->IsReal() && clause->kind == Node::kCC;
}

// Whether "or" follows a verb joined before its predicate (改変し、または結合する): the verbs are
// alternatives that share the predicate's words.
bool JoinedBeforeOr(const PhraseNode& joined)
{
    for (const PhraseNode* next = joined.next; IsRealPhrase(next) && next != joined.parent; next = next->next)
        if (IsOrBetweenPredicates(*next))
            return true;
    return false;
}

// Whether a clause takes a clause under こと as its object: what a party states by signing the
// contract (反社会的勢力に該当しないことを表明し、保証する "represent that it does not fall under
// antisocial forces and warrant"), a statement of fact and no duty.
bool StatesFact(const PhraseNode& clause)
{
    for (const PhraseNode* child = clause.FirstChild(); IsRealPhrase(child); child = child->next)
        if (child->caseCode == kCaseWo && IsNominaliser(*child) && IsRealPhrase(child->FirstChild()))
            return true;
    return false;
}

// Whether a clause lays down what its subject shall do or be: a verb in the active with a subject of
// its own, the first argument of its frame (乙は甲に賃料を支払う "Party B shall pay Party A the rent",
// 本契約は日本法に準拠する "this Agreement shall be governed by the laws of Japan"). A definition keeps
// its plain present, its subject the term in quotes (「秘密情報」とは…をいう "means"), as do what there
// is (EXI), what a thing is for (ことを目的とする "is intended to", a predicate that is an auxiliary's
// frame), a polite sentence and the writer's own act, which the parties perform by making the
// contract (次のとおり合意する "agree as follows").
bool LaysDownDuty(const PhraseNode& phrase, const PhraseCandidate* candidate, const std::vector<JDTransElem>& elements)
{
    if (!phrase.IsVerb() || IsPassive(phrase) || HasWriterSubject(phrase) || HeadWordIs(phrase, kExistenceCategory) ||
        (phrase.data.entry != nullptr && IsAuxiliaryCode(phrase.data.entry->classCode)) || candidate == nullptr ||
        elements.empty())
        return false;
    // A contract is written in the plain style: the polite ます speaks to a reader (いずれの方法も使えます
    // "either method is usable").
    constexpr std::int32_t kPoliteMasu = 0xC001;
    if (std::any_of(phrase.data.items.begin(), phrase.data.items.end(),
                    [](const BDataItem& item) { return item.code == kPoliteMasu; }))
        return false;
    const std::int32_t subjectCase = elements[0].caseNo;
    if (subjectCase < 1 || static_cast<std::uint32_t>(subjectCase) > candidate->MemberCount())
        return false;
    const PhraseNode* subject = GetMemberPhrase(candidate->members[static_cast<std::size_t>(subjectCase - 1)]);
    // A topic a clause joined before this one holds is this clause's subject too (甲は、検査を行い、
    // その結果を乙に通知する: Party A notifies), unless that clause states a fact.
    if (!IsRealPhrase(subject)) {
        const PhraseNode* joined = JoinedTopicClause(phrase);
        return joined != nullptr && !StatesFact(*joined) && !JoinedBeforeOr(*joined);
    }
    return !subject->IsSupplemented() && subject->IsNoun() && subject->data.subResult == nullptr;
}

// Whether a verb joined by its bare continuative before the sentence's predicate lays down a duty of
// the topic it holds, as the predicate does in the plain present or with ものとする: 甲は、検査を行い、
// その結果を乙に通知する "Party A shall perform an inspection and shall notify Party B of the result".
// A predicate with a modal of its own is left alone (a prohibition may forbid both acts, 複製し、提供
// してはならない), and so are verbs listed before "or", which share the predicate's words, a verb before
// て, which says how the predicate's act is done (違反して賠償する), and a fact the party states.
bool JoinedClauseLaysDownDuty(const PhraseNode& joined)
{
    constexpr std::int32_t kShallItem = 0xE04C;  // ものとする
    constexpr std::int32_t kTe = 0x507;
    constexpr std::uint32_t kMarkPast = 0x800;
    const PhraseNode* predicate = joined.parent;
    if (!HoldsJoinedTopic(joined) || joined.data.FindItem(kTe) >= 0 || StatesFact(joined) || JoinedBeforeOr(joined) ||
        !IsRealPhrase(predicate) || predicate->parent == nullptr || predicate->parent->kind != PhraseNode::kRoot ||
        predicate->data.entry == nullptr || (predicate->marks & kMarkPast) || HasModalItem(*predicate) ||
        HasNegation(*predicate))
        return false;
    if (predicate->data.FindItem(kShallItem) >= 0)
        return true;
    const JDTrans* trans = predicate->GetSelectedTranslation();
    return trans != nullptr && LaysDownDuty(*predicate, predicate->GetCurrentCandidate(), trans->elems);
}

}  // namespace

EnglishNode* EnglishGenerator::GenerateCopulaClause(PhraseNode* noun, PhraseNode* topic, bool itWithoutTopic)
{
    if (noun == nullptr)
        return nullptr;
    if (topic == nullptr)
        topic = FindNestedTopic(*noun, 0);
    // With no other topic the condition noun is one ("the case ... is ...").
    if (topic == nullptr)
        topic = FindNestedTopic(*noun, 0, true);
    if (topic == nullptr && !itWithoutTopic)
        return nullptr;
    NounGroupRequest request;
    request.role = kRoleSubject;
    request.clauseContext = 2;
    Node* topicGroup = topic != nullptr ? BuildNounGroup(topic, request) : MakePronounNP("it");
    if (topicGroup == nullptr)
        return nullptr;
    auto* clause = new Node(Node::kCC);
    try {
        clause->AppendChild(new Node("", Node::kDSM));
        auto* simple = new Node(Node::kSC);
        clause->AppendChild(simple);
        auto* subject = new Node(Node::kSUBJP);
        simple->AppendChild(subject);
        subject->AppendChild(topicGroup);
        TakePronounPerson(topicGroup);
        CopyPersonNumber(subject, topicGroup);
        if (subject->person == 0)
            subject->person = 3;
        if (subject->number == 0)
            subject->number = 1;
        auto* verbs = new Node(Node::kVP);
        simple->AppendChild(verbs);
        verbs->SetSourcePhrase(noun);
        auto* be = new Node("be", Node::kV, noun, 0);
        be->wordClass = Node::kV;
        verbs->AppendChild(be);
        auto* complements = new Node(Node::kCP);
        simple->AppendChild(complements);
        // The topic is the subject now, no modifier of the noun: it leaves the noun's members while
        // the noun's group is built.
        // An "all" after the topic went into the subject ("all the versions"), not the complement:
        // it leaves the noun's members too, and is put back before the topic is.
        PhraseNode* quantifier =
            topic != nullptr && FollowedByAllQuantifier(*topic) && topic->next->parent == noun ? topic->next : nullptr;
        TopicRelink relink;
        relink.Take(topic);
        TopicRelink quantifierRelink;
        quantifierRelink.Take(quantifier);
        // A clause before 場合 or とき among the noun's members is the sentence's condition, not a
        // modifier of the noun ("if initramfs was created by dracut, the program is a binary"); one
        // before ために its purpose ("to avoid a loop, this is needed").
        TopicRelink conditionRelink;
        Node* condition = nullptr;
        for (PhraseNode* child = noun->FirstChild(); IsRealPhrase(child) && condition == nullptr; child = child->next)
            if (IsPlainJEMode() && child != topic && ConditionNounWord(*child) != nullptr) {
                condition = GenerateConditionClause(child, ConditionNounWord(*child));
                if (condition != nullptr) {
                    simple->FirstChild()->InsertBefore(condition);
                    condition->InsertAfter(MakeCommaGroup(child));
                    conditionRelink.Take(child);
                }
            }
        if (Node* group = GenerateTopLevelNoun(noun))
            complements->AppendChild(group);
        if (SaysWhatThisMeans(*noun, topicGroup, complements))
            be->text = "mean";
        SetLevelSubject(subject);
        const std::vector<std::int32_t> noCodes;
        CompleteVerbGroup(verbs, noun, nullptr, subject, noCodes, SourceRef{noun, 0, false}, Node::kV, false);
        CopyPersonNumber(simple, subject);
        // A question word the copula says of the topic opens the question (パッケージとは何ですか
        // "what is a package?"), as it does in a verb's clause.
        MoveQuestionWord(simple, nullptr, false);
        return clause;
    } catch (...) {
        delete clause;
        throw;
    }
}

void EnglishGenerator::SetLevelSubject(EnglishNode* node)
{
    if (m_level < 0 || static_cast<std::size_t>(m_level) >= m_levelSlots.size())
        return;
    EnglishNode*& slot = m_levelSlots[static_cast<std::size_t>(m_level)];
    if (slot != nullptr)
        return;
    if (node != nullptr)
        slot = node;
    else if (m_level > 0)
        slot = m_levelSlots[static_cast<std::size_t>(m_level - 1)];
}

void EnglishGenerator::LeaveLevel()
{
    if (m_level < 0 || static_cast<std::size_t>(m_level) >= m_levelSlots.size())
        return;
    m_levelSlots[static_cast<std::size_t>(m_level)] = nullptr;
    if (m_level > 0)
        --m_level;
}

EnglishNode* EnglishGenerator::MakeTranslationWord(const JDTransElem& element, PhraseNode* phrase)
{
    const JDEWord* word = element.word.get();
    std::int32_t code = word != nullptr ? word->epos : 0;
    if (code == 0)
        code = Node::kNONE;
    auto* node = new Node(word != nullptr ? word->text.c_str() : "", code, phrase, 0);
    node->wordClass = code;
    node->SetTransElem(&element);
    const auto has = [&element](std::int32_t c) {
        return std::find(element.ginfo.begin(), element.ginfo.end(), c) != element.ginfo.end();
    };
    if (has(88))
        node->text = m_versionText;
    if (word != nullptr) {
        if (code == Node::kA || code == Node::kDM)
            node->number = word->number;
        else
            node->number = word->number == 2 ? 2 : 1;
    }
    if (has(25))
        node->number = 2;
    if (has(62))
        node->SetFeature(39);
    if (has(36))
        node->SetFeature(20);
    if (has(75))
        node->SetFeature(23);
    if (has(93))
        node->SetFeature(24);
    if (has(107))
        node->SetFeature(37);
    return node;
}

EnglishNode* EnglishGenerator::GeneratePredicate(PhraseNode* phrase, std::vector<std::int32_t>& codes,
                                                 GenPhraseWork& work, PredicateOut& out, int)
{
    return GeneratePredicateFor(phrase, codes, work, out, nullptr);
}

EnglishNode* EnglishGenerator::GeneratePredicateFor(PhraseNode* phrase, std::vector<std::int32_t>& codes,
                                                    GenPhraseWork& work, PredicateOut& out, EnglishNode* antecedent)
{
    if (phrase == nullptr)
        return nullptr;
    // Thai and Chinese clauses keep only the codes that shape them.
    std::vector<std::int32_t> filtered = codes;
    if (IsJTMode() || IsJCMode())
        for (std::int32_t& c : filtered) {
            const bool keep = c == 69 || c == 74 || c == 8 || (IsJTMode() && c == 56) ||
                              (IsJCMode() && (c == 112 || c == 113));
            if (!keep)
                c = 2;
        }
    if (IsPlainJEMode() && filtered.empty() && IsPurposeNiwa(*phrase))
        filtered.push_back(19);
    TeAuxiliaryFold fold;
    PhraseNode* const auxiliary = phrase;
    phrase = fold.Fold(phrase);
    PhraseNode* brackets = auxiliary->data.subResult;
    auto* clause = new Node(Node::kCC);
    clause->attrCodes.insert(clause->attrCodes.end(), filtered.begin(), filtered.end());
    try {
        Node* connector = MakeClauseConnector(auxiliary, filtered, out, work);
        clause->AppendChild(connector);
        if (IsJCMode()) {
            Node* moved = connector->FirstChild();
            if (moved != nullptr && moved->IsReal()) {
                moved->Unlink();
                Node* at = connector;
                if (connector->TestFeature(19))
                    at = at->InsertAfter(MakeCommaGroup(connector->sourcePhrase));
                at = at->InsertAfter(moved);
                if (moved->TestFeature(19))
                    at->InsertAfter(MakeCommaGroup(connector->sourcePhrase));
            }
        }

        // A predicate raised over a lone finite predicate below it generates that one.
        PhraseNode* secondBrackets = nullptr;
        const std::uint32_t construction = KotoConstruction(*phrase);
        DependentRelink relink;
        if (construction != 0) {
            phrase->state |= 0x10;
            relink.Take(*phrase);
        }
        if (phrase->state & 0x10) {
            if (construction == 0)
                phrase->state &= ~0x10u;
            PhraseNode* child = phrase->FirstChild();
            if (IsRealPhrase(child) && (child->state & 0x2)) {
                PhraseNode* grandchild = child->FirstChild();
                if (IsRealPhrase(child->next)) {
                    phrase->state &= ~0x10u;
                } else if (IsRealPhrase(grandchild) && grandchild->IsFinitePredicate() && !IsRealPhrase(grandchild->next)) {
                    grandchild->parent = phrase;
                    grandchild->state |= 0x10;
                    child->state |= 0x80000000u;
                    phrase->state |= 0x80000000u;
                    secondBrackets = grandchild->data.subResult;
                    // The construction's auxiliary ("can") joins the raised verb's group.
                    if (grandchild->extraWord == 0)
                        grandchild->extraWord = static_cast<std::int32_t>(KotoAuxiliary(*phrase, construction));
                    // The clause stands for the raised-over predicate too, whose word it says as "can".
                    if (construction != 0)
                        clause->SetSourcePhrase(phrase);
                    relink.Give(*grandchild);
                    phrase = grandchild;
                }
            }
        }
        relink.RestoreUngiven();

        const bool entered = m_level == 0 || !connector->TestFeature(25) || phrase->TestFeature(41);
        if (entered)
            EnterLevel();
        struct LevelGuard {
            EnglishGenerator& generator;
            bool on;
            ~LevelGuard()
            {
                if (on)
                    generator.LeaveLevel();
            }
        } guard{*this, entered};

        StrayTopicRelink strayTopic;
        if (IsPlainJEMode() && m_level == 1)
            strayTopic.Take(*phrase);
        struct SharerGuard {
            const PhraseNode*& slot;
            const PhraseNode* outer;
            ~SharerGuard() { slot = outer; }
        } sharerGuard{m_topicSharer, m_topicSharer};
        if (strayTopic.Sharer() != nullptr)
            m_topicSharer = strayTopic.Sharer();
        Node* simple = BuildSimpleClause(phrase, connector, work, antecedent);
        if (fold.IsRequest() || (IsPlainJEMode() && EndsInRequestForm(*phrase)))
            MakeRequestClause(simple);
        if (simple != nullptr) {
            connector->InsertAfter(simple);
            if (simple->TestFeature(9))
                connector->SetFeature(9);
            if (simple->TestFeature(10))
                connector->SetFeature(10);
            if (simple->TestFeature(22))
                clause->SetFeature(22);
            if (simple->TestFeature(33))
                clause->SetFeature(33);
        }
        const bool request = phrase->TestFeature9Group();
        if (IsPlainJEMode())
            MoveFloatingCounts(*phrase, simple);
        MoveQuestionWord(simple, connector, request);
        if (secondBrackets != nullptr)
            GenerateBracketGroups(secondBrackets, clause);
        GenerateBracketGroups(brackets, clause);

        if (request && !(IsJKMode() && phrase->TestFeature(3))) {
            Node wrapper(Node::kS);
            wrapper.AppendChild(clause);
            if (!IsJKMode())
                ApplyRequestForm(nullptr, &wrapper, 0);
            Node* result = wrapper.FirstChild();
            result->Unlink();
            Node* target = result->LastChild();
            while (Node* extra = wrapper.FirstChild()) {
                if (!extra->IsReal())
                    break;
                extra->Unlink();
                if (IsJCMode() || target == nullptr || !target->IsReal())
                    delete extra;
                else
                    target->AppendChild(extra);
            }
            return result;
        }
        return clause;
    } catch (...) {
        delete clause;
        throw;
    }
}

EnglishNode* EnglishGenerator::BuildSimpleClause(PhraseNode* phrase, EnglishNode* connector, GenPhraseWork& work,
                                                 EnglishNode* antecedent)
{
    if (phrase == nullptr)
        return nullptr;
    const int savedMode = m_subjectMode;
    struct ModeGuard {
        int& mode;
        int saved;
        ~ModeGuard() { mode = saved; }
    } modeGuard{m_subjectMode, savedMode};
    // Verbs joined before "or" while this clause is built belong to it alone.
    const std::size_t joinedBeforeOr = m_verbsBeforeOr.size();
    struct JoinedGuard {
        std::vector<EnglishNode*>& verbs;
        std::size_t size;
        ~JoinedGuard() { verbs.resize(size); }
    } joinedGuard{m_verbsBeforeOr, joinedBeforeOr};
    if (m_subjectMode == 2)
        m_subjectMode = GetSubjectMode();
    const int subjectArgument = (phrase->data.flags & 0x800) ? 2 : 0;

    auto* clause = new Node(Node::kSC);
    try {
        auto* verbs = new Node(Node::kVP);
        clause->AppendChild(verbs);
        verbs->SetSourcePhrase(phrase);

        // Member numbers tie the dependents to the cases of the frame the analysis bound them to.
        for (PhraseNode* child = phrase->FirstChild(); IsRealPhrase(child); child = child->next)
            child->memberNumber = 0;
        PhraseCandidate* candidate = phrase->GetCurrentCandidate();
        const std::uint32_t memberCount = candidate != nullptr ? candidate->MemberCount() : 0;
        MarkOnlyRestriction(phrase);
        ConditionNounUnbind conditions;
        conditions.Take(candidate, !TakesCondition(*phrase, m_level), IsPlainJEMode() && m_level <= 1);
        for (std::uint32_t i = 0; i < memberCount; ++i)
            if (PhraseNode* member = GetMemberPhrase(candidate->members[i]); IsRealPhrase(member))
                member->memberNumber = static_cast<std::uint16_t>(i + 1);

        // A headline noun with the copula the analysis assumed and no subject stands alone: no
        // "it is" is made up for it.
        if (IsAssumedCopula(*phrase) &&
            (memberCount == 0 || !IsRealPhrase(GetMemberPhrase(candidate->members[0])))) {
            for (PhraseNode* child = phrase->FirstChild(); IsRealPhrase(child); child = child->next)
                child->memberNumber = 0;
            clause->PrependChild(new Node(Node::kSUBJP));
            auto* complements = new Node(Node::kCP);
            verbs->InsertAfter(complements);
            Node* last = complements;
            std::vector<PhraseNode*> deferred;
            PlaceDependents(phrase, clause, verbs, complements, last, connector, deferred);
            PlaceDeferred(*this, deferred, verbs, complements, false);
            return clause;
        }
        const JDEntry* entry = phrase->data.entry;
        const JDTrans* trans = entry != nullptr ? phrase->GetSelectedTranslation() : nullptr;
        static const std::vector<JDTransElem> kNoElements;
        // A translation without a single English word (an unknown word's) counts as none.
        const bool wordless = trans == nullptr || std::none_of(trans->elems.begin(), trans->elems.end(), [](const JDTransElem& e) {
                                  const JDEWord* word = ElementWord(e);
                                  return word != nullptr && !word->text.empty();
                              });
        const std::vector<JDTransElem>& elements = wordless ? kNoElements : trans->elems;

        // The verb: from the second element on, the first verb word (an adjective too in the
        // Korean and Chinese modes).
        const bool adjectiveVerbs = IsJKMode() || IsJCMode();
        std::size_t verbIndex = elements.size();
        for (std::size_t i = 1; i < elements.size(); ++i) {
            const JDEWord* word = ElementWord(elements[i]);
            if (word != nullptr && (word->epos == Node::kV || (adjectiveVerbs && word->epos == Node::kA))) {
                verbIndex = i;
                break;
            }
        }
        const bool isBe = verbIndex < elements.size() && elements[verbIndex].word->text == "be" &&
                          verbIndex + 1 < elements.size();

        std::vector<EnglishNode*> slots(kSlotRoom, nullptr);
        const auto storeSlot = [&slots](std::int32_t caseNo, EnglishNode* node) {
            if (caseNo < 1)
                return;
            if (slots.size() < static_cast<std::size_t>(caseNo))
                slots.resize(static_cast<std::size_t>(caseNo), nullptr);
            slots[static_cast<std::size_t>(caseNo - 1)] = node;
        };

        Node* subject = nullptr;
        Node* displaced = nullptr;
        bool supplied = false;
        std::size_t next = 0;
        if (!elements.empty()) {
            if (elements.size() == 1 || verbIndex >= elements.size()) {
                supplied = true;
            } else {
                subject = BuildSubject(verbIndex, elements, phrase, isBe, candidate, work, subjectArgument);
                next = verbIndex;
                std::int32_t firstCase = elements[0].caseNo;
                if (subject != nullptr && subject->TestFeature(10) && IsPlainJEMode()) {
                    displaced = subject;
                    subject = MakePronounSubject("it");
                    firstCase = 0;
                }
                if (subject != nullptr && firstCase >= 1 && firstCase <= 9)
                    storeSlot(firstCase, subject);
                if (subject == nullptr)
                    supplied = true;
            }
        }
        if (wordless) {
            // No frame to fill: every dependent is placed as it stands, a topic as the subject.
            subject = new Node(Node::kSUBJP);
            for (PhraseNode* child = phrase->FirstChild(); IsRealPhrase(child); child = child->next)
                child->memberNumber = 0;
        }
        if (supplied) {
            subject = new Node(Node::kSUBJP);
            subject->AppendChild(MakeModeGapSubject(0));
            clause->SetFeature(9);
        }
        // The marks the subject choice left on the subject group are the clause's.
        if (subject != nullptr)
            for (int mark : {9, 12, 13, 14, 31, 32, 33})
                if (subject->TestFeature(mark))
                    clause->SetFeature(mark);
        if (subject != nullptr) {
            if (!(IsPassive(*phrase) && !(phrase->data.flags & 0x20)))
                SetLevelSubject(subject);
            clause->PrependChild(subject);
        }

        // The verb words.
        Node* verbWord = nullptr;
        const JDTransElem* verbElement = nullptr;
        bool appended = false;
        while (next < elements.size()) {
            const JDTransElem& element = elements[next];
            const JDEWord* word = ElementWord(element);
            const bool verbLike = element.caseNo == 0 && word != nullptr &&
                                  (word->epos == Node::kV || word->epos == Node::kAUX ||
                                   (adjectiveVerbs && word->epos == Node::kA));
            if (!verbLike) {
                if (!appended) {
                    auto* empty = new Node("", adjectiveVerbs ? Node::kFIX : Node::kV);
                    empty->formKind = 9;
                    if (!adjectiveVerbs)
                        empty->wordClass = Node::kV;
                    verbs->AppendChild(empty);
                    verbWord = empty;
                }
                break;
            }
            Node* made = MakeTranslationWord(element, phrase);
            if (std::find(element.ginfo.begin(), element.ginfo.end(), 58) != element.ginfo.end())
                clause->SetFeature(22);
            if (word->text == "be") {
                made->kind = made->wordClass = Node::kBE;
                if (const JDTransElem* after = next + 1 < elements.size() ? &elements[next + 1] : nullptr;
                    after != nullptr && std::find(after->ginfo.begin(), after->ginfo.end(), 58) != after->ginfo.end())
                    clause->SetFeature(22);
            } else if (!adjectiveVerbs) {
                made->kind = made->wordClass = word->epos == Node::kAUX ? Node::kAUX : Node::kV;
            }
            verbs->AppendChild(made);
            if (verbWord == nullptr || made->kind == Node::kV || made->kind == Node::kBE) {
                verbWord = made;
                verbElement = &element;
            }
            appended = true;
            ++next;
        }
        if (elements.empty()) {
            // A predicate the dictionaries have no translation for keeps its own text as its verb
            // rather than vanishing from the sentence.
            auto* word = new Node(PhraseWordText(*phrase).c_str(), Node::kV, phrase, 0);
            word->wordClass = Node::kV;
            verbs->AppendChild(word);
            verbWord = word;
        }

        auto* complements = new Node(Node::kCP);
        verbs->InsertAfter(complements);
        const bool flagArgument = !HasAny(work.codes, {65, 67, 68});

        if (antecedent != nullptr)
            for (std::uint32_t i = 0; i < memberCount; ++i)
                if (PhraseNode* member = GetMemberPhrase(candidate->members[i]); member != nullptr && member->IsSupplemented())
                    storeSlot(static_cast<std::int32_t>(i + 1), antecedent);

        ComplementResults results;
        std::vector<EnglishNode*> slotCopy = slots;
        Node* lastComplement = BuildComplements(phrase, complements, trans, elements, next, subjectArgument,
                                                flagArgument, subject, slotCopy, results);
        if (lastComplement == nullptr)
            lastComplement = complements->LastChild()->IsReal() ? complements->LastChild() : complements;
        if (IsPassive(*phrase) && !(phrase->data.flags & 0x20) && results.passiveCandidate != nullptr)
            SetLevelSubject(results.passiveCandidate);
        if (subject != nullptr && subject->TestFeature(13))
            ReplaceSubjectByAgreement(clause, complements);
        if (IsKind(clause->FirstChild(), Node::kNP) && subject != nullptr && clause->FirstChild() != subject)
            subject = clause->FirstChild();

        if (candidate != nullptr)
            for (PhraseMember& member : candidate->members)
                if (member.slotType == 2) {
                    PhraseNode* q = GetMemberPhrase(member);
                    if (!IsRealPhrase(q))
                        continue;
                    if (Node* group = GenerateNounPhrase(q))
                        lastComplement = (lastComplement == complements ? complements->AppendChild(group)
                                                                        : lastComplement->InsertAfter(group));
                    break;
                }

        std::vector<PhraseNode*> deferred;
        // The form of a clause that こと or の makes a noun (the object of "consider", a subject
        // "-ing"), which a clause joined to it by て shares.
        const bool namedByKoto = phrase->parent != nullptr && phrase->parent->IsNounLike() &&
                                 (phrase->parent->state & (0x4 | 0x40)) != 0;
        const std::int32_t ownForm = !namedByKoto                ? 0
                                     : work.HasCode(kGinfoTo)  ? kGinfoTo
                                     : work.HasCode(kGinfoIng) ? kGinfoIng
                                                               : 0;
        PlaceDependents(phrase, clause, verbs, complements, lastComplement, connector, deferred, ownForm);

        PlaceDeferred(*this, deferred, verbs, complements, subject != nullptr && verbs->FirstChild()->IsReal());

        // A passive clause turns round: the argument its translation made the object becomes the
        // subject, a supplied agent ("I") goes, and a real one follows the complements after "by".
        if (!IsJKMode() && subject != nullptr && verbWord != nullptr &&
            (IsPassive(*phrase) || HasPassiveAuxiliary(*phrase)) && !phrase->IsActive() && !(phrase->data.flags & 0x20)) {
            PassiveClause passive;
            passive.predicate = phrase;
            passive.subjectGroup = subject;
            passive.lastComplement = complements->LastChild()->IsReal() ? complements->LastChild() : complements;
            passive.promote = results.passiveCandidate;
            passive.agentPronoun = &results.agentPronoun;
            passive.displaced = &displaced;
            passive.clauseCodes = &work.codes;
            passive.sentenceMark = m_sentenceMark;
            SubjectMakers makers;
            makers.gap = [](int mode) { return MakeModeGapSubject(mode); };
            makers.pronoun = [](const char* text) { return MakePronounNP(text); };
            makers.isNoSubjectMode = [this, phrase] { return IsNoSubjectMode(phrase); };
            makers.subjectMode = [this, phrase] { return GetSubjectModeFor(phrase); };
            MakePassiveSubject(passive, makers);
            if (subject->TestFeature(9))
                clause->SetFeature(9);
        }

        if (IsPlainJEMode() && phrase->IsVerb() && !isBe && verbWord != nullptr && verbWord->kind == Node::kBE &&
            verbIndex + 1 == elements.size() && results.adjectivePhrase == nullptr && results.object == nullptr &&
            !IsPassive(*phrase) && elements[0].caseNo >= 1 && static_cast<std::uint32_t>(elements[0].caseNo) <= memberCount &&
            !HasCopulaDeAru(*phrase)) {
            PhraseNode* subjectPhrase =
                GetMemberPhrase(candidate->members[static_cast<std::size_t>(elements[0].caseNo - 1)]);
            if (!MakeHolderHave(*this, subject, verbWord, complements, *phrase, subjectPhrase))
                MakeExistentialThere(*this, subject, complements, subjectPhrase);
        }

        if (IsPlainJEMode() && !IsPassive(*phrase))
            MakeHolderRelative(subject, verbWord, *phrase, work.codes);

        if (IsPlainJEMode() && verbWord != nullptr && verbWord->kind == Node::kBE && !IsPassive(*phrase))
            MakeQuantityPredicate(*phrase, subject, complements);

        // Extraposition: the displaced subject goes to the end of the complements.
        if (displaced != nullptr)
            complements->AppendChild(displaced);

        // "that" opens a clause of a real subject with the codes 7 or 19.
        bool thatConnector = false;
        if (connector != nullptr && connector->text.empty() && subject != nullptr && HasAny(work.codes, {7, 19})) {
            const Node* first = subject->FirstChild();
            if (first != nullptr && first->IsReal() && !(first->kind == Node::kNULLP && first == subject->LastChild())) {
                connector->text = "that";
                thatConnector = true;
            }
        }

        // Verb words may have been deleted by the steps above only through the VP itself.
        const auto verbStillThere = [&]() {
            for (Node* w = verbs->FirstChild(); w != nullptr && w->IsReal(); w = w->next)
                if (w == verbWord)
                    return true;
            return false;
        };
        bool buildGroup = true;
        bool promoted = false;
        bool negativeSubject = false;
        if (work.HasCode(7) || supplied) {
            Node* first = complements->FirstChild();
            if (first != nullptr && first == results.adjectivePhrase && verbWord != nullptr && verbWord->kind == Node::kBE) {
                verbWord->kind = verbWord->wordClass = Node::kV;
                verbWord->text.clear();
            }
            buildGroup = false;
        } else if (HasAny(work.codes, {44, 45, 46, 47})) {
            SetObjectRole(subject);
            SetInfinitiveForm(verbs, HasAny(work.codes, {3, 4, 5, 19, 46, 47}));
            buildGroup = false;
        } else if (!HasAny(work.codes, {3, 4, 5, 68, 91})) {
            PhraseNode* pointer = FollowingPointer(*phrase);
            Node* supplied = IsSuppliedSubject(subject) ? subject->FirstChild() : nullptr;
            const bool exists = verbWord != nullptr && verbWord->kind == Node::kBE && phrase->IsVerb();
            const auto [nobody, holder] = IsPlainJEMode() && verbWord != nullptr && (verbWord->kind == Node::kV || exists)
                                              ? UnboundAnySubject(*phrase, candidate, subject, complements)
                                              : std::pair<Node*, Node*>{};
            if (nobody != nullptr) {
                Node* word = nobody->LastChild();
                word->text = NegativeSubjectWord(word->text);
                if (holder != nobody) {
                    holder->InsertBefore(nobody->Unlink());
                    delete holder->Unlink();
                }
                if (exists) {
                    // ある and いる say whether such a one is there: "there is no one", "there is nothing",
                    // the one said first after "be".
                    complements->PrependChild(nobody->Unlink());
                    ReplaceNode(supplied, new Node("there", Node::kFIX));
                    CopyPersonNumber(subject, nobody);
                } else {
                    ReplaceSubjectWord(subject, supplied, nobody->Unlink());
                }
                negativeSubject = true;
            } else if (verbWord != nullptr && supplied != nullptr && supplied->IsReal() &&
                       (supplied->code == kOriginSupplied || supplied->code == kOriginFixedPronoun) &&
                       !IsPassive(*phrase) && !HasPassiveAuxiliary(*phrase) && AsksPassiveWithoutSubject(*phrase)) {
                // What never comes about (…を更新することはありません) happens to a thing: its object is
                // the subject of the passive ("the software is not updated"), else the clause is said of
                // "it" ("it is not broken"), passive when its object is left unsaid. The light verb する
                // has its act beside its object ("do software an upgrade"), which no passive mends.
                if (verbWord->kind == Node::kV && results.object != nullptr && results.object->parent != nullptr &&
                    !IsLightVerbSuru(*phrase)) {
                    ReplaceSubjectWord(subject, supplied, results.object->Unlink());
                    promoted = true;
                } else {
                    ReplaceSubjectWord(subject, supplied, MakePronounNP("it"));
                    promoted = verbWord->kind == Node::kV && LeavesObjectUnsaid(*phrase) && !IsLightVerbSuru(*phrase);
                }
            } else if (pointer != nullptr && verbWord != nullptr && verbWord->kind == Node::kV &&
                (m_level == 1 || IsUnderClosingMark(phrase)) && supplied != nullptr && supplied->IsReal() &&
                results.object != nullptr && results.object->parent != nullptr && !IsPassive(*phrase) &&
                !RendersOnly(results.object, pointer)) {
                // A line that shows or writes a thing 次に or 以下に announces what follows it: the
                // thing is the subject of the passive, the pointer closes the clause ("Other
                // servers are shown next"), and no one is made up to show it. A pointer that is
                // itself the object (以下に注意してください "note the following") stays one.
                ReplaceSubjectWord(subject, supplied, results.object->Unlink());
                if (Node* said = NodeOfPhrase(clause, pointer))
                    delete said->Unlink();
                complements->AppendChild(MakeAdverbGroup(FollowingPointerWord(*pointer), pointer, 0));
                promoted = true;
            } else if (verbWord != nullptr && verbWord->kind != Node::kBE &&
                PromotesTopicObject(*phrase, subject, results.passiveCandidate)) {
                ReplaceSubjectWord(subject, subject->FirstChild(), results.passiveCandidate->Unlink());
                promoted = true;
            } else if (const PhraseNode* topic = verbWord != nullptr && verbWord->kind == Node::kV &&
                                                         (m_level == 1 || IsUnderClosingMark(phrase)) &&
                                                         !IsPassive(*phrase)
                                                     ? RuleTopicOfAboutCase(*phrase, subject)
                                                     : nullptr;
                       topic != nullptr && PromoteAboutTopic(clause, subject, *topic)) {
                promoted = true;
            } else if (verbWord != nullptr && verbWord->kind == Node::kV && (m_level == 1 || IsUnderClosingMark(phrase)) &&
                       !IsPassive(*phrase) && !IsPatentAnalysis() && StatesWhatIsDone(*phrase, subject)) {
                ReplaceSubjectWord(subject, subject->FirstChild(), MakePronounNP("it"));
                promoted = true;
            } else if (IsKind(subject, Node::kSUBJP) && verbWord != nullptr && verbWord->kind != Node::kBE) {
                Node* gap = subject->FirstChild();
                if (IsKind(gap, Node::kNULLP) && gap->code == kOriginGap && gap->TestFeature(33)) {
                    clause->SetFeature(33);
                    Node* replacement = nullptr;
                    if (results.object != nullptr && results.object->parent != nullptr) {
                        replacement = results.object->Unlink();
                        SetSubjectRole(replacement);
                        promoted = true;
                    } else if (results.objectIsClause) {
                        replacement = MakePronounNP("it");
                        promoted = true;
                    } else {
                        replacement = ChooseSubjectFromContext(nullptr, false, phrase, nullptr);
                    }
                    ReplaceNode(gap, replacement);
                    CopyPersonNumber(subject, replacement);
                }
            }
        }
        m_subjectMode = savedMode;

        if (buildGroup) {
            std::vector<std::int32_t> verbCodes = work.marks;
            for (std::int32_t& c : verbCodes)
                if (c == 64)
                    c = 20;
            if (thatConnector)
                verbCodes.clear();
            const std::int32_t verbKind = verbWord != nullptr && verbStillThere() ? verbWord->kind : 0;
            // A contract's register lays down a duty with "shall" in the sentence's own clause. A clause
            // joined before that one with "or" shares its auxiliary ("shall not analyze or
            // reverse-engineer"); one that holds the party's topic lays down a duty of its own ("shall
            // perform an inspection and shall notify").
            const bool sentencePredicate = (m_level == 1 && phrase->parent != nullptr &&
                                            phrase->parent->kind == PhraseNode::kRoot) ||
                                           IsUnderClosingMark(phrase);
            const bool duty = !m_dutyModal.empty() && IsPlainJEMode() &&
                              (sentencePredicate || JoinedClauseLaysDownDuty(*phrase)) && !promoted &&
                              LaysDownDuty(*phrase, candidate, elements);
            CompleteVerbGroup(verbs, phrase, verbElement, subject, verbCodes, SourceRef{phrase, 0, false}, verbKind,
                              promoted, duty ? std::string_view(m_dutyModal) : std::string_view());
            PutVerbsBeforeOr(verbs, verbWord != nullptr && verbStillThere() ? verbWord : nullptr, joinedBeforeOr);
            if (verbWord != nullptr && verbStillThere() && verbs->TestFlag(11))
                verbWord->SetFlag(11);
            if (negativeSubject)
                DropNotForNegativeSubject(verbs);
        }

        AddFocusWords(verbs, clause, phrase);
        if (IsPlainJEMode()) {
            MoveWellAfterVerb(verbs);
            SayNeverForEverNot(verbs);
            SayAtAllAfterNot(verbs);
            MoveAdverbsAfterAuxiliary(verbs);
        }
        if (subject != nullptr)
            CopyPersonNumber(clause, subject);
        if (work.HasCode(91)) {
            auto* from = new Node("from", Node::kFIX);
            verbs->PrependChild(from);
        }
        return clause;
    } catch (...) {
        delete clause;
        throw;
    }
}

bool EnglishGenerator::PromoteAboutTopic(EnglishNode* clause, EnglishNode* subject, const PhraseNode& topic)
{
    Node* said = NodeOfPhrase(clause, &topic);
    if (said == nullptr || said == subject || said->parent == nullptr)
        return false;
    // Its "about" goes: the noun is the subject itself.
    Node* lead = said->FirstChild();
    if (lead == nullptr || !lead->IsReal() || lead->kind != Node::kP)
        return false;
    delete lead->Unlink();
    ReplaceSubjectWord(subject, subject->FirstChild(), said->Unlink());
    return true;
}

void EnglishGenerator::ReplaceSubjectWord(EnglishNode* subject, EnglishNode* old, EnglishNode* replacement)
{
    SetSubjectRole(replacement);
    ReplaceNode(old, replacement);
    CopyPersonNumber(subject, replacement);
}

void EnglishGenerator::ReplaceNode(EnglishNode* old, EnglishNode* replacement)
{
    old->InsertBefore(replacement);
    old->Unlink();
    for (Node*& slot : m_levelSlots)
        if (slot == old)
            slot = replacement;
    delete old;
}

void EnglishGenerator::PutVerbsBeforeOr(EnglishNode* verbs, EnglishNode* mainVerb, std::size_t first)
{
    for (std::size_t i = first; i < m_verbsBeforeOr.size(); ++i) {
        Node* verb = m_verbsBeforeOr[i];
        if (verb->GetParent() != verbs || verb->next == nullptr || !verb->next->IsReal())
            continue;
        Node* orWord = verb->next;
        if (mainVerb == nullptr || mainVerb->GetParent() != verbs)
            mainVerb = FindKind(verbs, Node::kV);
        if (mainVerb == nullptr || mainVerb == verb)
            continue;
        // The modal before the group's first word says both verbs: the first is in the main verb's form.
        verb->formKind = mainVerb->formKind;
        mainVerb->InsertBefore(verb->Unlink());
        mainVerb->InsertBefore(orWord->Unlink());
    }
}

EnglishNode* EnglishGenerator::GenerateConditionClause(PhraseNode* noun, const char* word)
{
    PhraseNode* predicate = nullptr;
    for (PhraseNode* child = noun->FirstChild(); IsRealPhrase(child); child = child->next)
        predicate = child;
    // もし in the clause says "if" as the noun does: the connector says it once ("if a file exists",
    // not "when a file if exists") and stands for both.
    const bool purpose = std::string(word) == kPurposeWord;
    // The analysis may hang it on the predicate the condition is for, before the noun.
    PhraseNode* moshi = nullptr;
    if (!purpose && predicate != nullptr) {
        moshi = TakeMoshi(predicate->FirstChild(), nullptr);
        if (moshi == nullptr && IsRealPhrase(noun->parent))
            moshi = TakeMoshi(noun->parent->FirstChild(), noun);
        if (moshi != nullptr)
            word = "if";
    }
    GenPhraseWork work;
    Node* sub = GenerateClause(predicate, purpose ? kGinfoTo : 0, work, 0);
    if (sub == nullptr)
        return nullptr;
    Node* connector = sub->FirstChild();
    if (sub->kind != Node::kCC || !IsKind(connector, Node::kDSM) || !connector->text.empty()) {
        delete sub;
        return nullptr;
    }
    if (!purpose)
        connector->text = word;
    // The connector is the noun's own English ("if" says 場合): the word list ties it to the noun,
    // which has no other word.
    connector->SetSourcePhrase(noun);
    connector->SetRelatedPhrase(moshi);
    return sub;
}

EnglishNode* EnglishGenerator::GenerateTopLevelCondition(PhraseNode* noun)
{
    const char* word = IsPlainJEMode() ? ConditionNounWord(*noun) : nullptr;
    return word != nullptr ? GenerateConditionClause(noun, word) : nullptr;
}

void EnglishGenerator::PlaceDependents(PhraseNode* phrase, EnglishNode* clause, EnglishNode* verbs,
                                       EnglishNode* complements, EnglishNode*& lastComplement, EnglishNode* connector,
                                       std::vector<PhraseNode*>& deferred, std::int32_t form)
{
    (void)connector;
    std::vector<Node*> times;
    std::vector<Node*> places;
    Node* firstClause = nullptr;
    Node* lastJoined = nullptr;     // the connector after the last clause joined in front
    Node* joinedSubject = nullptr;  // the subject of the first clause joined in front
    int looked = 0;
    int deferredCount = 0;
    const auto afterLast = [&](Node* node) {
        if (lastComplement == complements)
            complements->AppendChild(node);
        else
            lastComplement->InsertAfter(node);
    };
    for (PhraseNode* c = phrase->FirstChild(); IsRealPhrase(c); c = c->next) {
        ++looked;
        if (c->memberNumber != 0 || c->IsSupplemented() || c->consumedMark != 0)
            continue;
        if (c->data.subResult != nullptr && !c->IsPredicate() && !c->IsNounLike()) {
            GenerateBracketGroups(c->data.subResult, complements);
            continue;
        }
        if (const char* word = TakesCondition(*phrase, m_level) ? ConditionNounWord(*c) : nullptr) {
            if (Node* condition = GenerateConditionClause(c, word)) {
                clause->FirstChild()->InsertBefore(condition);
                condition->InsertAfter(MakeCommaGroup(c));
                continue;
            }
        } else if (const char* reason = IsPlainJEMode() && !IsConditionOrTimeNoun(*c) ? ConditionNounWord(*c) : nullptr) {
            // In a clause that describes a noun, what ため gives closes that clause ("the packages
            // that must be installed to install this one"): in front, it would stand between the
            // noun and the words that describe it.
            if (Node* closing = GenerateConditionClause(c, reason)) {
                afterLast(closing);
                continue;
            }
        }
        if (IsPlainJEMode() && IsAdverbialAdjective(*c)) {
            std::vector<int> codes;
            if (Node* adjective = BuildAdjectivePhrase(*this, c, nullptr, codes)) {
                adjective->SetSourcePhrase(c);
                // Before なる and する the adjective is what the thing becomes or is made (不要になる
                // "become unnecessary"), not how it is done.
                if (!StartsWithBecomeOrMake(*phrase))
                    SayAdjectiveAsAdverb(*c, *adjective);
                if (IsRealPhrase(c->prev) && SaidOfAdverbialAdjective(*c->prev))
                    if (Node* adverb = GenerateAdverbPhrase(c->prev))
                        adjective->PrependChild(adverb);
                // Said of an adjective predicate, the adverb goes before that adjective (圧倒的に多い
                // "overwhelmingly many"). What a thing becomes follows "become" at once: the other
                // dependents of なる (これには "to this") come after it ("becomes needed to this").
                if (Node* graded = phrase->IsAdjective() ? WordOfPhrase(complements, *phrase, Node::kA) : nullptr)
                    graded->InsertBefore(adjective);
                else if (StartsWithBecome(*phrase) && c->data.end == phrase->data.start && !EndsCompound(*c))
                    complements->PrependChild(adjective);
                else
                    afterLast(adjective);
            }
            continue;
        }
        if (c->IsPredicate() || (c->state & 0x400000)) {
            // もし in a clause of condition (もしファイルがあれば, もし削除すると) says the "if" its connector
            // says: the connector says it once ("if there is a file", not "if there if is a file"). The
            // analysis may hang it on the predicate the condition is for, before the clause.
            constexpr std::int32_t kConditionBa = 0x501;  // ば, なら, たら
            PhraseNode* moshi = nullptr;
            if (IsPlainJEMode() && (c->conjunctiveCode == kConditionBa || IsConditionalTo(*c, verbs))) {
                moshi = TakeMoshi(c->FirstChild(), nullptr);
                if (moshi == nullptr)
                    moshi = TakeMoshi(phrase->FirstChild(), c);
            }
            GenPhraseWork work;
            Node* sub = GenerateClause(c, 0, work, 0);
            if (sub == nullptr)
                continue;
            if (IsPlainJEMode() && IsCopulaDeAru(*c, *phrase) && MergeCopulaClause(clause, complements, sub))
                continue;
            // A clause that is what the verb sets or asks, or what it is done with, is made again as
            // a to-infinitive or a participle after the predicate's words.
            const std::int32_t remadeForm = !IsPlainJEMode()            ? 0
                                            : IsSettingClause(sub, verbs) ? kGinfoTo
                                            : IsUsingClause(*c, sub)      ? kGinfoIng
                                                                          : 0;
            if (remadeForm != 0) {
                delete sub;
                ResetInsertedKindsUnder(*c);
                GenPhraseWork again;
                if (Node* remade = GenerateClause(c, remadeForm, again, 0))
                    afterLast(remade);
                continue;
            }
            // A clause joined by "and" to an infinitive or -ing clause is one of the same form
            // ("consider opening the file and changing it"), not a clause with a subject of its own.
            if (form != 0 && IsPlainJEMode() && sub->kind == Node::kCC && IsKind(sub->FirstChild(), Node::kDSM) &&
                sub->FirstChild()->TestFeature(25) && sub->FirstChild()->text == "and") {
                ResetInsertedKindsUnder(*c);
                GenPhraseWork again;
                if (Node* remade = GenerateClause(c, form, again, 0)) {
                    Node* joiner = sub->FirstChild()->Unlink();
                    delete sub;
                    sub = new Node(Node::kCC);
                    sub->AppendChild(joiner);
                    sub->AppendChild(remade);
                }
            }
            // A condition of not doing is "if" (保存しないと、データが失われます "if you do not save
            // the file, the data is lost"): "when you do not" tells of a time, not of a condition.
            if (IsPlainJEMode() && sub->kind == Node::kCC && IsKind(sub->FirstChild(), Node::kDSM) &&
                sub->FirstChild()->text.empty() && IsConditionalTo(*c, verbs)) {
                sub->FirstChild()->text = c->IsVerb() && c->data.FindItem(kNegation) >= 0 ? "if" : "when";
            }
            if (moshi != nullptr && sub->kind == Node::kCC && IsKind(sub->FirstChild(), Node::kDSM)) {
                sub->FirstChild()->text = "if";
                sub->FirstChild()->SetRelatedPhrase(moshi);
            }
            const bool fronted = m_level <= 1 && (sub->code == kOriginFrontedClause ||
                                                  (c->tailCodes[2] == kCommaLink && deferredCount <= 1 &&
                                                   deferredCount == looked - 1));
            // A clause joined by a coordinating connector ("A-te B": "A and B") keeps the source
            // order: it goes first, its connector after it.
            Node* subConnector = sub->kind == Node::kCC ? sub->FirstChild() : nullptr;
            if (Node* moved = nullptr; IsPlainJEMode() && m_level <= 1 && JoinVerbBeforeOr(*c, clause, verbs, sub, moved)) {
                m_verbsBeforeOr.push_back(moved);
                continue;
            }
            if (IsPlainJEMode() && IsKind(subConnector, Node::kDSM) && subConnector->TestFeature(25) &&
                !subConnector->text.empty()) {
                // Several such clauses keep their order: each follows the one before it.
                if (lastJoined != nullptr)
                    lastJoined->InsertAfter(sub);
                else
                    clause->FirstChild()->InsertBefore(sub);
                subConnector->Unlink();
                // A connector that takes a comma ("but") has it before it, as at the sentence's top.
                if (subConnector->TestFeature(19))
                    sub->InsertAfter(MakeCommaGroup(c))->InsertAfter(subConnector);
                else
                    sub->InsertAfter(subConnector);
                lastJoined = subConnector;
                // The clause after "and" leaves a supplied subject unsaid when the first one has
                // a subject of its own.
                Node* subSimple = nullptr;
                for (Node* child = sub->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
                    if (child->kind == Node::kSC)
                        subSimple = child;
                Node* subSubject = subSimple != nullptr ? subSimple->FirstChild() : nullptr;
                // A later joined clause leaves the subject of the one before it unsaid too ("I
                // acquire the source and compile the program").
                if (IsKind(subSubject, Node::kSUBJP) && joinedSubject != nullptr)
                    ShareSubject(subSubject, joinedSubject->person, joinedSubject->number, sub);
                else if (IsKind(subSubject, Node::kSUBJP) && subSubject->FirstChild()->IsReal())
                    joinedSubject = subSubject;
                Node* mainSubject = nullptr;
                for (Node* child = clause->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
                    if (child->kind == Node::kSUBJP) {
                        mainSubject = child;
                        break;
                    }
                if (IsKind(subSubject, Node::kSUBJP) && subSubject->FirstChild()->IsReal() &&
                    SubjectSaidBeforeJoinedClause(subSubject, mainSubject, *c)) {
                    // The said subject moves to the joined clause, which now comes first; the
                    // main clause keeps the supplied one, left unsaid.
                    mainSubject->InsertBefore(subSubject->Unlink());
                    subSimple->PrependChild(mainSubject->Unlink());
                    CopyPersonNumber(subSimple, mainSubject);
                    ShareSubject(subSubject, mainSubject->person, mainSubject->number, clause);
                    joinedSubject = mainSubject;
                } else if (IsKind(subSubject, Node::kSUBJP) && subSubject->FirstChild()->IsReal()) {
                    ShareSubject(mainSubject, subSubject->person, subSubject->number, sub);
                }
                continue;
            }
            if (fronted && IsPlainJEMode()) {
                Node* first = clause->FirstChild();
                first->InsertBefore(sub);
                sub->InsertAfter(MakeCommaGroup(c));
                continue;
            }
            if (IsTime(*c))
                times.push_back(sub);
            else if (IsPlace(*c))
                places.push_back(sub);
            else {
                afterLast(sub);
                if (firstClause == nullptr)
                    firstClause = sub;
            }
            continue;
        }
        // A noun with the copula before a comma and no connective (不安定版は最新のソフトウェアで、
        // バグは迅速に修正されます) is a clause of its own with its topic as subject, joined by
        // "and": "unstable is the latest software, and bugs are fixed quickly". The clause after it
        // with no subject of its own shares the topic, unsaid ("SPI is a nonprofit organization,
        // and is based in the United States").
        if (IsPlainJEMode() && m_level <= 1 && IsCopulaBeforeComma(*c)) {
            if (Node* sub = GenerateCopulaClause(c, nullptr)) {
                if (lastJoined != nullptr)
                    lastJoined->InsertAfter(sub);
                else
                    clause->FirstChild()->InsertBefore(sub);
                auto* word = new Node("and", Node::kDSM);
                word->SetSource(c, 0);
                word->SetFeature(25);
                word->SetFeature(19);
                sub->InsertAfter(MakeCommaGroup(c))->InsertAfter(word);
                lastJoined = word;
                Node* subSubject = FindKind(FindKind(sub, Node::kSC), Node::kSUBJP);
                Node* mainSubject = FindKind(clause, Node::kSUBJP);
                if (subSubject != nullptr && mainSubject != nullptr &&
                    (ShareSubject(mainSubject, subSubject->person, subSubject->number, clause) ||
                     TakeGapPersonNumber(mainSubject, *subSubject)))
                    CopyPersonNumber(clause, mainSubject);
                continue;
            }
        }
        // A noun with the copula and a connective particle (これはペンですが、高いです) is a clause of
        // its own, "this is a pen, but this is expensive": its subject is the topic the predicate
        // took, said again, and the connective joins it to the clause after it.
        // The と of a condition after the copula's negation is "unless" with the copula said
        // positive (root でないと "unless it is root"). After the copula alone と mostly quotes
        // (バグだと確認する "check that it is a bug"), and is left as it is.
        const bool conditionalTo = IsPlainJEMode() && m_level <= 1 && CopulaConnective(*c) == 0 &&
                                   IsNegatedCopula(*c) && IsConditionalTo(*c, verbs);
        const std::int32_t connective = conditionalTo ? kConnectiveIf : CopulaConnective(*c);
        // A condition noun (必要な場合でなければ) keeps the condition clause it makes of its own.
        if (IsPlainJEMode() && m_level <= 1 && connective != 0 &&
            !(connective == kConnectiveIf && IsConditionOrTimeNoun(*c))) {
            PhraseNode* topic = BoundTopicBefore(*c);
            std::unique_ptr<JDTrans> joint = BuiltinEntryTrans(connective);
            GenPhraseWork jointWork;
            jointWork.FillFromTrans(joint.get(), false, 0, 0);
            if (conditionalTo) {
                jointWork.text = "unless";
                c->marks |= kOnlyOneNotSkipped;
            }
            // The と is the connective, no preposition of the noun ("with root"), while the clause is made.
            const std::int32_t caseCode = c->caseCode;
            if (conditionalTo)
                c->caseCode = 0;
            // A subordinate clause with no topic to say it of is said of "it" ("if it is not root").
            Node* sub = !jointWork.text.empty() ? GenerateCopulaClause(c, topic, IsSubordinator(jointWork.text)) : nullptr;
            c->caseCode = caseCode;
            if (sub != nullptr) {
                if (lastJoined != nullptr)
                    lastJoined->InsertAfter(sub);
                else
                    clause->FirstChild()->InsertBefore(sub);
                auto* word = new Node(jointWork.text.c_str(), Node::kDSM);
                word->SetSource(c, connective);
                word->SetFeature(25);
                if (IsSubordinator(jointWork.text)) {
                    // A subordinator opens the clause it subordinates (本なので、読みます "because it is
                    // a book, ..."); between the two clauses it made the noun's clause the main one.
                    sub->InsertBefore(word);
                    lastJoined = sub->InsertAfter(MakeCommaGroup(c));
                } else if (jointWork.HasCode(57)) {
                    word->SetFeature(19);
                    sub->InsertAfter(MakeCommaGroup(c))->InsertAfter(word);
                    lastJoined = word;
                } else {
                    sub->InsertAfter(word);
                    lastJoined = word;
                }
                continue;
            }
        }
        if (c->IsNounLike() && IsPlainJEMode() && IsCopulaDe(*c) && IsBeVerb(verbs)) {
            // では before ある or ない is the copula's で (これは本ではありません "this is not a
            // book"), not the place "in": the noun is the complement of "be".
            if (Node* group = BuildNounGroup(c, NounGroupRequest{}))
                afterLast(group);
            continue;
        }
        if (IsPlainJEMode() && m_level <= 1 && IsCaseOfNoun(*c)) {
            if (Node* group = GenerateNounPhrase(c)) {
                if (Node* word = group->FirstChild(); IsKind(word, Node::kP) && word->text.empty())
                    word->text = "in";
                clause->FirstChild()->InsertBefore(group);
                group->InsertAfter(MakeCommaGroup(c));
            }
            continue;
        }
        if (c->IsNounLike()) {
            if (!IsJKMode() && (c->state & 0x4) && (c->caseCode == 0x104 || c->caseCode == 0x107 || c->caseCode == 0x10B)) {
                c->state |= 0x400000;
                deferred.push_back(c);
                ++deferredCount;
                continue;
            }
            Node* group = GenerateNounPhrase(c);
            if (group == nullptr)
                continue;
            // The thing compared with (ext3 より "than ext3") makes the clause's adjective its
            // comparative: ext4 は ext3 より速い is "ext4 is faster than ext3".
            if (const Node* lead = group->FirstChild(); lead != nullptr && lead->kind == Node::kP && lead->text == "than")
                for (Node* part = complements->FirstChild(); part != nullptr; part = part->next)
                    if (part->IsReal() && (part->kind == Node::kAP || part->kind == Node::kAP_SIMPLE) && part->degree == 0)
                        SetAdjectiveDegree(part, kComparativeDegree);
            if (IsTime(*c))
                times.push_back(group);
            else if (IsPlace(*c))
                places.push_back(group);
            else if (lastComplement == complements && NamesActOfObjectlessVerb(*c))
                complements->PrependChild(group);
            else
                afterLast(group);
            continue;
        }
        if (c->IsAdverb()) {
            if (SaidOfAdverbialAdjective(*c))
                continue;
            deferred.push_back(c);
            ++deferredCount;
            continue;
        }
        if (IsJKMode()) {
            complements->AppendChild(BuildNounGroup(c, NounGroupRequest{}));
            continue;
        }
    }
    // Time and place dependents: after the anchor, places first, each list in reverse source order.
    Node* anchor = firstClause != nullptr ? firstClause : lastComplement;
    const auto putAfterAnchor = [&](Node* node) {
        if (anchor == complements)
            complements->PrependChild(node);
        else
            anchor->InsertAfter(node);
    };
    for (Node* node : times)
        putAfterAnchor(node);
    for (Node* node : places)
        putAfterAnchor(node);
}
