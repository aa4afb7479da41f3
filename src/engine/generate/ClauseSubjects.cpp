// Subjects of clauses: the members a translation puts before its verb, and the pronoun, gap or
// nothing that stands for a subject Japanese leaves out.

#include "analysis/GenPhraseWork.h"
#include "analysis/KakariScoring.h"
#include "analysis/PhraseItems.h"
#include "analysis/PhraseNode.h"
#include "analysis/PhraseQueries.h"
#include "entry/JDEntry.h"
#include "generate/ClauseComplements.h"
#include "analysis/AnalysisSettings.h"
#include "generate/ClauseSettings.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishPronouns.h"
#include "generate/EnglishSeams.h"
#include "generate/EnglishTreeOps.h"
#include "generate/PhraseCodes.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

using PhraseCodes::kCaseNi;
using PhraseCodes::kFirstFunctionCode;
using PhraseCodes::kMasu;
using PhraseCodes::kObjectWo;
using PhraseCodes::kSubjectGa;
using PhraseCodes::kTopicCase;
using PhraseCodes::kTopicWa;

namespace {

using Node = EnglishNode;

constexpr std::int32_t kOriginSupplied = 249;
constexpr std::int32_t kOriginFixedPronoun = 250;
constexpr std::int32_t kOriginModeGap = 251;
constexpr std::int32_t kOriginGap = 252;
constexpr int kMaxDepth = 1000;
constexpr int kImpliedFuture = 2;
constexpr int kSubjectModeImperative = 3;
constexpr int kThirdPersonGapMode = 6;  // "*none-3person": a gap of the third person singular
constexpr std::int32_t kQuestionKa = 0x60C;

bool HasAny(const std::vector<std::int32_t>& codes, std::initializer_list<std::int32_t> set)
{
    return std::any_of(codes.begin(), codes.end(),
                       [&set](std::int32_t c) { return std::find(set.begin(), set.end(), c) != set.end(); });
}

bool IsGroup(const Node* node, int kind)
{
    return node != nullptr && node->kind == kind;
}

// Person, number and agreement value of a pronoun text on a node.
void TakePronounValues(Node* node, const std::string& text)
{
    node->person = PronounPerson(text);
    node->number = PronounNumberOrSingular(text);
    node->numberKind = node->number == 2 ? 1 : 0;
}

void CopyPersonNumber(Node* to, const Node* from)
{
    if (to == nullptr || from == nullptr)
        return;
    to->person = from->person;
    to->number = from->number;
    to->numberKind = from->numberKind;
}

// The semantic categories of a member's slot.
bool MemberHasHuman(const PhraseMember* member)
{
    if (member == nullptr)
        return false;
    for (std::int32_t n : member->slotFeatures.Numbers())
        if (SemanticFeature(n).IsHUM())
            return true;
    return false;
}

bool MemberHasAgent(const PhraseMember* member)
{
    if (member == nullptr)
        return false;
    for (std::int32_t n : member->slotFeatures.Numbers())
        if (EnglishGenerator::IsAgentCategory(SemanticFeature(n)))
            return true;
    return false;
}


std::size_t OwnWords(const PhraseNode* phrase, const JDEWord* (&words)[2]);

// Whether the noun a clause modifies is what the clause leaves unsaid as its subject: "the user who
// deleted the file" (ファイルを削除したユーザ). It is when the clause says its object, or when the noun
// is a person; a place or a time is where or when the act happens, and a thing with the object
// left out is the object ("the file I created").
bool HeadNounIsRelativeSubject(const PhraseNode* phrase, const std::vector<std::int32_t>& codes)
{
    return phrase != nullptr && std::find(codes.begin(), codes.end(), 69) != codes.end() &&
           HeadNounIsClauseSubject(*phrase);
}

}  // namespace

bool HeadNounIsClauseSubject(const PhraseNode& clause, bool objectDecides)
{
    const PhraseNode* phrase = &clause;
    if (!phrase->IsVerb() || (phrase->data.flags & (0x4 | 0x8)) != 0)
        return false;
    const PhraseNode* head = phrase->parent;
    if (!IsRealPhrase(head) || !head->IsNounLike() || IsPunctuationPhrase(*head))
        return false;
    if (NamesCircumstance(*head))
        return false;
    // A place or a time is where or when the act happens, and a means what the act needs (貢献者になる
    // 方法 "the method to become a contributor"): never its doer. So is the time or the chance it
    // needs (学習する時間 "time to study"), which the analysis does not read as a time the act happens.
    if (PhraseIsWord(*head, "\x8E\x9E\x8A\xD4") || PhraseIsWord(*head, "\x8B\x40\x89\xEF"))  // 時間, 機会
        return false;
    const PhraseCandidate* headCandidate = head->GetCurrentCandidate();
    if (headCandidate != nullptr &&
        (headCandidate->features.AnyOf(&SemanticFeature::IsLOC) || headCandidate->features.AnyOf(&SemanticFeature::IsTIM) ||
         HasCategory(headCandidate->features, kMeansCategory)))
        return false;
    const PhraseCandidate* candidate = phrase->GetCurrentCandidate();
    if (candidate == nullptr)
        return false;
    bool objectSaid = false;
    bool objectSlot = false;
    for (const PhraseMember& member : candidate->members) {
        if (member.GetCaseCode(0) != 0x102)  // を
            continue;
        objectSlot = true;
        for (const BoundPhrase& bound : member.phrases) {
            // The analysis put a stand-in for the noun there: the noun is the object.
            if (IsRealPhrase(bound.phrase) && bound.phrase->IsSupplemented())
                return false;
            if (IsRealPhrase(bound.phrase))
                objectSaid = true;
        }
    }
    // A verb without an object in its frame (準拠したツール, 依存しない枠組み) says what the noun
    // itself does or is, "the tool that conforms"; one whose English holds its own object
    // (知り得た情報 "acquire knowledge") is still done to the noun by someone.
    const JDEWord* own[2] = {};
    if ((objectSaid && objectDecides) ||
        (!objectSlot && OwnWords(phrase, own) == 1 && own[0]->text.find(' ') == std::string::npos))
        return true;
    // Without its object said the noun may be the object, or the verb's frame may lack one
    // (知り得た秘密情報 "the secret information one came to know"): only someone is taken as subject
    // (作業する人 "the person who works", ファイルを共有するユーザー, regex を使う aptitude). A name
    // that begins a compound is the doer when the clause says what it does to something (機能を提供する
    // netfilter モジュール "the netfilter module providing a feature"), else what the compound names
    // is done to (得た root 権限 "the root privilege you obtained").
    constexpr std::uint32_t kCompoundLinks = 0x0E;
    const bool compoundFront = (head->shortMarks & kCompoundLinks) != 0 || head->IsBareNoun();
    return (headCandidate != nullptr && headCandidate->features.AnyOf(&SemanticFeature::IsHUM)) ||
           NounNamesSomeone(*head, !compoundFront || objectSaid) || PhraseIsWord(*head, "\x90\x6C");  // 人
}

namespace {

// Whether a supplied subject is the speaker's "I".
bool IsSpeakerPronoun(const Node* group)
{
    const Node* word = group != nullptr ? group->FirstChild() : nullptr;
    return word != nullptr && word->IsReal() && word->kind == Node::kI && word->text == "I";
}

// Whether a clause modifies a noun (インストールしたシステム, 使いたい場合), not a punctuation mark the
// analysis hung it on. A noun of the case or time (場合, 時) whose English takes the clause as its
// own ("if you want to check") is one too, also where nothing follows it on the line.
bool IsClauseOnNoun(const PhraseNode& clause, const std::vector<std::int32_t>& codes)
{
    constexpr std::int32_t kClauseOnNoun = 69;
    const PhraseNode* head = clause.parent;
    if (!IsRealPhrase(head) || !head->IsNounLike() || IsPunctuationPhrase(*head))
        return false;
    return std::find(codes.begin(), codes.end(), kClauseOnNoun) != codes.end() ||
           (clause.IsPredicate() && NamesCircumstance(*head));
}

// Whether a predicate closes in the polite present (削除します, 使えません, 同じです): a manual's plain
// statement, which mostly tells what the reader does or what a thing is; the writer speaks of his own
// acts far less often, and mostly in the past (しました) or as an offer (説明しましょう). A guess
// (役立つでしょう, 壊すかもしれません) is of the same things, never the writer's plan.
bool IsPolitePresent(const PhraseNode* phrase)
{
    constexpr std::int32_t kDesu = 0x7002;
    constexpr std::int32_t kGuess = 0x4001;
    constexpr std::int32_t kMay = 0xE009;
    constexpr std::uint32_t kMarkPast = 0x800;
    if (!IsRealPhrase(phrase) || (phrase->marks & kMarkPast))
        return false;
    const BData& data = phrase->data;
    return data.FindItem(kMasu) >= 0 || data.FindItem(kDesu) >= 0 || data.FindItem(kGuess) >= 0 ||
           data.FindItem(kMay) >= 0;
}

// The main predicate of the sentence a phrase stands in: the top phrase above it when that is a
// predicate, else (the top is the full stop, or a noun the analysis hung clauses on) the last
// predicate under the top. Null when there is none.
const PhraseNode* MainPredicateOf(const PhraseNode* phrase)
{
    const PhraseNode* top = phrase;
    for (int steps = 0; IsRealPhrase(top) && IsRealPhrase(top->parent) && steps < kMaxDepth; ++steps)
        top = top->parent;
    if (!IsRealPhrase(top) || top->IsPredicate())
        return IsRealPhrase(top) ? top : nullptr;
    const PhraseNode* main = nullptr;
    for (const PhraseNode* child = top->FirstChild(); IsRealPhrase(child); child = child->next)
        if (child->IsPredicate())
            main = child;
    return main;
}

// A clause within such a statement, or within a request (使いたいなら変更してください "if you want to
// use it, change"), is of the same reader (ボタンを押すと、ウィンドウが開きます "when you press a
// button, a window opens"): the sentence's main predicate decides.
bool InPolitePresent(const PhraseNode* phrase)
{
    constexpr std::uint32_t kMarkRequest = 0x10000;
    const PhraseNode* main = MainPredicateOf(phrase);
    return IsPolitePresent(phrase) || IsPolitePresent(main) ||
           (main != nullptr && main != phrase && (main->marks & kMarkRequest));
}

// Whether a predicate is passive: by its analysis flags or by a passive auxiliary (れる, られる).
bool IsPassivePredicate(const PhraseNode& phrase)
{
    constexpr std::uint32_t kPassiveFlags = 0x4 | 0x8;
    return (phrase.data.flags & kPassiveFlags) || phrase.data.FindItem(0x1001) >= 0 || phrase.data.FindItem(0x1002) >= 0;
}

// Whether a predicate in the present forbids its act (削除してはいけません, 使ってはならない): a rule.
bool IsProhibition(const PhraseNode& phrase)
{
    constexpr std::int32_t kMustNot = 0xE003;
    constexpr std::uint32_t kMarkPast = 0x800;
    return phrase.IsVerb() && phrase.data.FindItem(kMustNot) >= 0 && !(phrase.marks & kMarkPast) &&
           !IsPassivePredicate(phrase);
}

bool IsJoinedVerb(const PhraseNode& phrase);
bool IsInstruction(const PhraseNode* phrase);

// Whether a verb joined by て or by its bare continuative form leads into a request, a rule or an
// instruction (コマンドを使って状態を変更してください, ファイルを開き、内容を確認してください, コマンドを
// 実行して影響を確認します): the one asked to change the state is the one who uses the command, so
// the clause is said as the request's own, without a subject ("use a command and change a
// state").
bool LeadsIntoRequest(const PhraseNode* phrase)
{
    constexpr std::uint32_t kRequestMark = 0x10000;
    if (!IsRealPhrase(phrase) || !IsJoinedVerb(*phrase))
        return false;
    // A passive says what is done to its subject, which is not the one asked.
    if (IsPassivePredicate(*phrase))
        return false;
    // A rule the sentence states (入力して…起動してはいけません) forbids the two acts together: the
    // first is said to the reader as the rule is.
    const PhraseNode* governor = phrase->parent;
    if (!IsRealPhrase(governor) || !governor->IsVerb())
        return false;
    if ((governor->marks & kRequestMark) != 0)
        return true;
    return MainPredicateOf(governor) == governor && (IsProhibition(*governor) || IsInstruction(governor));
}

// Whether a verb is the last predicate of a line without an end mark, in the plain present
// (/bin/login を login-local で上書きする, マッチするパッケージを探す、"/"): a list item, a table
// cell or a step that tells the reader what to do, "overwrite /bin/login", never what the speaker
// does. A sentence ends in a full stop, a question or an exclamation mark, which stands beside its
// predicate; a line that closes in a colon still introduces what follows as an item does.
bool IsListItemVerb(const PhraseNode* phrase)
{
    constexpr std::uint32_t kMarkPast = 0x800;
    constexpr int kLastSentenceMark = 4;  // 。 ． ？ ！
    if (!IsRealPhrase(phrase) || !phrase->IsVerb() || phrase->parent == nullptr ||
        phrase->parent->kind != PhraseNode::kRoot || phrase->HasSubtype2())
        return false;
    if (IsPolitePresent(phrase) || (phrase->marks & kMarkPast) || TranslatesAsBe(phrase))
        return false;
    // A passive says what is done to its subject: that subject is found as for any passive.
    if (IsPassivePredicate(*phrase))
        return false;
    for (const PhraseNode* later = phrase->next; IsRealPhrase(later); later = later->next)
        if (later->IsPredicate() || (IsClosingMark(later) && SentenceEndKind(*later) <= kLastSentenceMark))
            return false;
    return true;
}

// Whether a clause says what an instruction is for or when to follow it: purpose (確認するには,
// 終了するのに, 使うために) or a condition (問題ないなら, 必要があれば). The reader is still the one
// told what to do. A clause of と (実行すると) more often leads to what the system does then.
bool IsPurposeOrConditionClause(const PhraseNode& clause)
{
    constexpr std::int32_t kNoni = 0x506;
    constexpr std::int32_t kConditional = 0x501;
    constexpr std::int32_t kTameni = 0x604;
    if (!clause.IsPredicate())
        return false;
    const BData& data = clause.data;
    return data.FindItem(kNoni) >= 0 || data.FindItem(kConditional) >= 0 || data.FindItem(kTameni) >= 0 ||
           (clause.IsVerb() && data.FindItem(kCaseNi) >= 0 && data.FindItem(kTopicWa) >= 0);
}

// Whether a verb closed by a comma names what the line's last word does, as a key table or a list of
// options does (マッチするパッケージを探す、"/" ""/" searches for matching packages"): Japanese sets no
// attributive verb before its noun with a comma, so the line is a label, never the speaker's act.
bool IsLabelledActionVerb(const PhraseNode* phrase)
{
    constexpr std::int32_t kCommaLink = 0xC01;
    constexpr std::uint32_t kMarkPast = 0x800;
    if (!IsRealPhrase(phrase) || !phrase->IsVerb() || phrase->tailCodes[2] != kCommaLink || (phrase->marks & kMarkPast) ||
        IsPolitePresent(phrase) || IsPassivePredicate(*phrase) || IsPurposeOrConditionClause(*phrase))
        return false;
    const PhraseNode* label = phrase->parent;
    return IsRealPhrase(label) && label->IsNounLike() && label->parent != nullptr &&
           label->parent->kind == PhraseNode::kRoot && !IsRealPhrase(label->next);
}

// Whether a verb is joined to the one it leads into by て or by its bare continuative form
// (実行して確認します, 編集し、空にします).
bool IsJoinedVerb(const PhraseNode& phrase)
{
    constexpr std::int32_t kTeParticle = 0x507;
    constexpr std::int32_t kContinuative = 2;
    constexpr std::int32_t kVowelStemContinuative = 3;  // 変え, 編集し
    constexpr std::uint32_t kMarkPast = 0x800;
    if (!phrase.IsVerb() || (phrase.marks & kMarkPast))
        return false;
    const auto& items = phrase.data.items;
    const bool bare = std::all_of(items.begin(), items.end(),
                                  [](const BDataItem& item) { return item.code < kFirstFunctionCode; });
    return phrase.data.FindItem(kTeParticle) >= 0 ||
           (phrase.caseCode == 0 && bare &&
            (phrase.data.kind == kContinuative || phrase.data.kind == kVowelStemContinuative));
}

// Whether a clause is an earlier step of the same instruction (コマンドを実行して影響を確認します
// "run the command and check the impact"): a joined verb of no topic or subject of its own, neither
// passive nor potential, with no auxiliary (変更しなくて says what need not be done), nor holding a
// clause but for one that says what it is for.
bool IsStepClause(const PhraseNode& clause)
{
    constexpr std::int32_t kTeParticle = 0x507;
    if (!IsJoinedVerb(clause) || IsPassivePredicate(clause) || IsPotentialVerb(&clause))
        return false;
    for (const BDataItem& item : clause.data.items)
        if (item.code >= kFirstFunctionCode && item.code != kTeParticle)
            return false;
    // A condition (コンパイルしたいなら) may carry the topic's case; it is a clause, not a topic.
    for (const PhraseNode* child = clause.FirstChild(); IsRealPhrase(child); child = child->next)
        if (((child->caseCode == kTopicCase || child->caseCode == kSubjectGa) && !child->IsPredicate()) ||
            (child->IsPredicate() && !IsPurposeOrConditionClause(*child) && !IsStepClause(*child)))
            return false;
    return true;
}

// Whether a step joined by て or its bare continuative form leads into nothing: no predicate governs
// it or follows it on the line (…ディレクトリに移動してコマンド, "-exec" オプションを使って find(1):),
// as where a line breaks off the sentence or a table cell lists what to do. It is told to the reader
// as a step, "use the -exec option", never as the speaker's act.
bool IsOpenStep(const PhraseNode& phrase)
{
    if (!IsStepClause(phrase))
        return false;
    for (const PhraseNode* node = &phrase; IsRealPhrase(node); node = node->parent) {
        if (node != &phrase && node->IsPredicate() && !IsStepClause(*node))
            return false;
        for (const PhraseNode* later = node->next; IsRealPhrase(later); later = later->next)
            if (later->IsPredicate())
                return false;
    }
    return true;
}

// The topic (は) or the subject (が) of a clause joined by て or its bare continuative form, when it is
// that clause's subject: the one the clause's active verb makes its first member, or what its passive
// is said of (これは…により設計され、WWW に先行していました). Japanese lets it run on to the predicate
// the clause joins, which then has no subject of its own to say: "it preceded the WWW". Null
// otherwise.
const PhraseNode* TopicOfJoinedClause(const PhraseNode& predicate)
{
    constexpr std::uint32_t kPassiveFlags = 0x4 | 0x8;
    if (!predicate.IsVerb() || IsPassivePredicate(predicate))
        return nullptr;
    for (const PhraseNode* child = predicate.FirstChild(); IsRealPhrase(child); child = child->next)
        if (child->caseCode == kTopicCase || child->caseCode == kSubjectGa)
            return nullptr;
    constexpr std::int32_t kPast = 0x3001;
    constexpr std::int32_t kProgressive = 0xE012;
    const bool plainStatement =
        !IsPotentialVerb(&predicate) && std::all_of(predicate.data.items.begin(), predicate.data.items.end(), [](const BDataItem& item) {
            return item.code < kFirstFunctionCode || item.code == kMasu || item.code == kPast || item.code == kProgressive;
        });
    constexpr std::int32_t kTeParticle = 0x507;
    constexpr std::int32_t kPassiveReru = 0x1001;
    constexpr std::int32_t kPassiveRareru = 0x1002;
    constexpr std::int32_t kContinuative = 2;
    constexpr std::int32_t kVowelStemContinuative = 3;
    constexpr std::uint32_t kMarkPast = 0x800;
    for (const PhraseNode* joined = predicate.FirstChild(); IsRealPhrase(joined); joined = joined->next) {
        // Joined by て or the continuative, of the passive (設計され、) or not, with no other auxiliary.
        if (!joined->IsVerb() || joined->caseCode != 0 || (joined->marks & kMarkPast))
            continue;
        const auto& items = joined->data.items;
        if (!std::all_of(items.begin(), items.end(), [](const BDataItem& item) {
                return item.code < kFirstFunctionCode || item.code == kTeParticle || item.code == kPassiveReru ||
                       item.code == kPassiveRareru;
            }))
            continue;
        // What can be done (ヘルプが得られ) takes its object with が or as its topic.
        if ((joined->data.FindItem(kTeParticle) < 0 && joined->data.kind != kContinuative &&
             joined->data.kind != kVowelStemContinuative) ||
            IsPotentialVerb(joined))
            continue;
        const PhraseCandidate* frame = joined->GetCurrentCandidate();
        for (const PhraseNode* topic = joined->FirstChild(); IsRealPhrase(topic); topic = topic->next) {
            // A subject with が runs on only to a plain statement (ヘルプが得られ、…終了できます:
            // "you can end", 引きこまれ無くしたい: "you want").
            const bool said = (topic->caseCode == kTopicCase && topic->data.FindItem(kTopicWa) >= 0) ||
                              (topic->caseCode == kSubjectGa && plainStatement);
            if (!said || !topic->IsNoun() || NamesCircumstance(*topic) || frame == nullptr || topic->memberNumber == 0 ||
                topic->memberNumber > frame->MemberCount())
                continue;
            const PhraseMember& member = frame->members[topic->memberNumber - 1u];
            if (GetMemberPhrase(member) != topic)
                continue;
            const bool passive = (joined->data.flags & kPassiveFlags) != 0 || IsPassivePredicate(*joined);
            if ((!passive && topic->memberNumber == 1 && member.GetCaseCode(0) == kSubjectGa) ||
                (passive && member.GetCaseCode(0) == kObjectWo))
                return topic;
        }
    }
    return nullptr;
}

// Whether a sentence's own predicate in the present tells the reader a step to take (GDB から
// プログラムを実行します "execute the program from GDB"): a plain ます or dictionary form verb with
// its object said, no topic, subject or clause of its own, no auxiliary, no passive. A verb with a
// topic or subject says what that thing does, one without an object mostly what happens, and a
// sentence with a clause of its own is as often the writer's account of what the reader does
// ("you"), unless the clause only says what the step is for or when to take it (終了するのに ^D を
// 押します "press ^D to end") or is an earlier step (コマンドを実行して影響を確認します "run the
// command and check the impact"), whose object is the instruction's too. A clause or an adjective
// on a noun (ブートできないシステムをマウントします "mount the unbootable system") only says which
// thing the step is done to.
bool IsInstruction(const PhraseNode* phrase)
{
    constexpr std::uint32_t kMarkPast = 0x800;
    constexpr std::int32_t kTerminalForm = 12;
    constexpr std::int32_t kQuoteTo = 0x106;
    if (!IsRealPhrase(phrase) || !phrase->IsVerb() || (phrase->marks & kMarkPast))
        return false;
    // ます on the verb itself, or the bare dictionary form a list of steps uses (カーソルを移動し
    // "Enter" を押す。), never a continuative that leads on: no auxiliary (使うことになります "will
    // use", 使っています).
    if (phrase->data.FindItem(kMasu) < 0 && phrase->data.kind != kTerminalForm)
        return false;
    // A polite negation (作成しません) is a step not to take, as in a list of what not to do.
    constexpr std::int32_t kNegation = 0x5001;
    const bool polite = phrase->data.FindItem(kMasu) >= 0;
    for (const BDataItem& item : phrase->data.items)
        if (item.code >= kFirstFunctionCode && item.code != kMasu && !(polite && item.code == kNegation))
            return false;
    // What can be done (ディスアッセンブルできます "be able to") is no step.
    if (IsPassivePredicate(*phrase) || IsPotentialVerb(phrase) || TranslatesAsBeState(phrase))
        return false;
    bool object = false;
    for (const PhraseNode* child = phrase->FirstChild(); IsRealPhrase(child); child = child->next) {
        if (child->caseCode == kTopicCase || child->caseCode == kSubjectGa ||
            (child->IsVerb() && !IsPurposeOrConditionClause(*child) && !IsStepClause(*child)))
            return false;
        // What is typed or set (root と入力します "type root") is said with と.
        if (((child->caseCode == kObjectWo || child->caseCode == kQuoteTo) && child->IsNounLike()) ||
            (child->IsVerb() && IsStepClause(*child)))
            object = true;
    }
    return object;
}

// Whether a sentence's own verb in the polite present tells what follows an act of the reader's said
// in a clause of と (F2 を押すとファイルをセーブします, 実行すると抽出します): no topic or subject of
// its own, no auxiliary but ます, nothing one can do (押すと使えます "you can use") or comes to
// (ことになります).
bool FollowsWhenClause(const PhraseNode& phrase)
{
    constexpr std::int32_t kCaseTo = 0x106;
    constexpr std::uint32_t kMarkPast = 0x800;
    if (!phrase.IsVerb() || (phrase.marks & kMarkPast) || phrase.data.FindItem(kMasu) < 0 ||
        IsPassivePredicate(phrase) || IsPotentialVerb(&phrase) || TranslatesAsBeState(&phrase))
        return false;
    for (const BDataItem& item : phrase.data.items)
        if (item.code >= kFirstFunctionCode && item.code != kMasu)
            return false;
    // A verb that takes a quotation (削除すると考えます "think that you delete") has its と clause
    // for what is thought or said, and its object is left unsaid (or it has a slot of と).
    if (const PhraseCandidate* reading = phrase.GetCurrentCandidate())
        for (const PhraseMember& member : reading->members) {
            if (member.GetCaseCode(0) == kCaseTo)
                return false;
            if (member.GetCaseCode(0) == kObjectWo &&
                std::none_of(member.phrases.begin(), member.phrases.end(),
                             [](const BoundPhrase& bound) { return IsRealPhrase(bound.phrase); }))
                return false;
        }
    bool when = false;
    for (const PhraseNode* child = phrase.FirstChild(); IsRealPhrase(child); child = child->next) {
        if (child->caseCode == kTopicCase || child->caseCode == kSubjectGa)
            return false;
        // The act in its plain present and nothing else (押すと, 実行すると); a past or an
        // auxiliary before と (修正したと, 避けるべきと) is a quotation.
        if (child->IsVerb() && child->caseCode == kCaseTo && child->data.FindItem(kCaseTo) >= 0 &&
            !(child->marks & kMarkPast) &&
            std::all_of(child->data.items.begin(), child->data.items.end(), [](const BDataItem& item) {
                return item.code < kFirstFunctionCode || item.code == kCaseTo;
            }))
            when = true;
    }
    return when;
}

// Whether a noun phrase is the topic (は) of a request (てください): not the one asked, whom English
// leaves out, but what the request is about.
bool IsTopicOfRequest(const PhraseNode& noun, const PhraseNode* predicate)
{
    constexpr std::uint32_t kMarkRequest = 0x10000;
    if (!IsRealPhrase(predicate) || !(predicate->marks & kMarkRequest) || !noun.IsNoun() ||
        noun.caseCode != kTopicCase || noun.data.FindItem(kTopicWa) < 0)
        return false;
    // Without an object of its own the topic is mostly what is to be done something to (このファイルは
    // 削除してください "delete this file"): that is the analysis' to bind.
    for (const PhraseNode* child = predicate->FirstChild(); IsRealPhrase(child); child = child->next)
        if (child != &noun && child->caseCode == kObjectWo)
            return true;
    return false;
}

// The last word of a group that is not a NONE or P word, walking down last children.
Node* HeadWordOf(Node* group, int depth = 0)
{
    if (group == nullptr || depth > kMaxDepth)
        return nullptr;
    if (group->IsWord())
        return group->kind != Node::kNONE && group->kind != Node::kP ? group : nullptr;
    for (Node* child = group->LastChild(); child != nullptr && child->IsReal(); child = child->prev)
        if (Node* word = HeadWordOf(child, depth + 1))
            return word;
    return nullptr;
}

// The one word a noun group says, or null when it says none or more than one.
const Node* OnlyWordOf(const Node* group, int depth = 0)
{
    if (group == nullptr || depth > kMaxDepth)
        return nullptr;
    if (group->IsWord())
        return group->text.empty() ? nullptr : group;
    const Node* only = nullptr;
    for (const Node* child = group->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        if (child->IsWord() && child->text.empty())
            continue;
        const Node* word = OnlyWordOf(child, depth + 1);
        if (word == nullptr || only != nullptr)
            return nullptr;
        only = word;
    }
    return only;
}

}  // namespace

bool HoldsJoinedTopic(const PhraseNode& clause)
{
    if (!IsJoinedVerb(clause))
        return false;
    for (const PhraseNode* child = clause.FirstChild(); IsRealPhrase(child); child = child->next)
        if (child->caseCode == kTopicCase && child->data.FindItem(kTopicWa) >= 0 && child->IsNounLike())
            return true;
    return false;
}

const PhraseNode* JoinedTopicClause(const PhraseNode& predicate)
{
    for (const PhraseNode* clause = predicate.FirstChild(); IsRealPhrase(clause); clause = clause->next)
        if (HoldsJoinedTopic(*clause))
            return clause;
    return nullptr;
}

// Whether a verb is in its potential form (利用できます, 書ける), read as a potential, or followed by the
// auxiliary ことができる (読むことができます): what one can do is said to the reader, and what can be
// done to a topic is said of the topic.
bool IsPotentialVerb(const PhraseNode* phrase)
{
    constexpr std::uint32_t kPotentialForm = 0x1;
    constexpr std::uint16_t kPotentialReading = 0x7003;
    constexpr std::int32_t kKotoGaDekiru = 0xE007;
    if (phrase == nullptr || !phrase->IsVerb())
        return false;
    const PhraseCandidate* reading = phrase->GetCurrentCandidate();
    return (phrase->data.flags & kPotentialForm) != 0 || (reading != nullptr && reading->code == kPotentialReading) ||
           phrase->data.FindItem(kKotoGaDekiru) >= 0;
}

// Nouns that name when, where or why something happens: a clause before them never has them for
// its subject (コンパイルした場合 "the case you compiled", 書いた時 "the time he wrote"). The dictionary
// gives nouns no category that would say so.
bool NamesCircumstance(const PhraseNode& noun)
{
    static const char* const kNouns[] = {
        "\x8F\xEA\x8D\x87", "\x8E\x9E", "\x82\xC6\x82\xAB", "\x8D\xDB",  // 場合 時 とき 際
        "\x91\x4F", "\x8C\xE3", "\x8A\xD4", "\x82\xBD\x82\xDF",        // 前 後 間 ため
        "\x97\x9D\x97\x52", "\x8F\xEA\x8F\x8A", "\x82\xC6\x82\xB1\x82\xEB",  // 理由 場所 ところ
        "\x82\xB1\x82\xB1", "\x82\xBB\x82\xB1",                                // ここ そこ
    };
    return std::any_of(std::begin(kNouns), std::end(kNouns), [&noun](const char* word) { return PhraseIsWord(noun, word); });
}

// A noun group of one personal pronoun is of that pronoun's person and number ("I" is the first
// person, "we" the first plural); "these" and "those" standing alone (これら, それら) are plural.
void TakePronounPerson(EnglishNode* group)
{
    if (const Node* only = OnlyWordOf(group);
        only != nullptr && only != group && only->kind == Node::kN && (only->text == "these" || only->text == "those")) {
        // The group agrees in the plural; the word itself is already the plural form.
        group->number = 2;
        group->numberKind = 1;
        return;
    }
    Node* word = group->kind == Node::kNP ? group->LastChild() : group;
    if (word == nullptr || !word->IsReal() || word->kind != Node::kI || PronounNumber(word->text) == 0)
        return;
    word->person = PronounPerson(word->text);
    word->number = PronounNumber(word->text);
    if (group != word) {
        group->person = word->person;
        group->number = word->number;
    }
}

namespace {

// The words of a predicate's selected translation outside its case slots, as many as count: a
// third is never asked about.
std::size_t OwnWords(const PhraseNode* phrase, const JDEWord* (&words)[2])
{
    const JDTrans* trans = phrase != nullptr && phrase->data.entry != nullptr ? phrase->GetSelectedTranslation() : nullptr;
    std::size_t count = 0;
    if (trans == nullptr)
        return count;
    for (const JDTransElem& element : trans->elems)
        if (const JDEWord* word = ElementWord(element); word != nullptr && element.caseNo == 0) {
            if (count == 2)
                return 3;
            words[count++] = word;
        }
    return count;
}

bool IsBeWord(const JDEWord* word)
{
    return word->epos == EnglishNode::kV && word->text == "be";
}

}  // namespace

// What "be" says of its subject is a state, not an act, so its subject is no agent the speaker stands
// for. "be absent" (休む) says what someone does.
bool TranslatesAsBe(const PhraseNode* phrase)
{
    const JDEWord* words[2] = {};
    return OwnWords(phrase, words) == 1 && IsBeWord(words[0]);
}

// Whether a predicate's selected translation starts with the verb "be" (使える "be usable", 可能だ "be
// possible") or "become" (必要になる "become necessary"): it says what its subject is or comes to be,
// not what someone does.
bool TranslatesAsBeState(const PhraseNode* phrase)
{
    const JDEWord* words[2] = {};
    return OwnWords(phrase, words) > 0 &&
           (IsBeWord(words[0]) || (words[0]->epos == EnglishNode::kV && words[0]->text == "become"));
}

EnglishNode* EnglishGenerator::MakePronounNP(const char* text)
{
    const std::string pronoun = text != nullptr ? text : "it";
    auto* word = new Node(pronoun.c_str(), Node::kI);
    word->wordClass = Node::kI;
    word->code = kOriginFixedPronoun;
    TakePronounValues(word, pronoun);
    auto* group = new Node(Node::kNP);
    group->AppendChild(word);
    group->code = kOriginFixedPronoun;
    CopyPersonNumber(group, word);
    return group;
}

EnglishNode* EnglishGenerator::MakePronounSubject(const char* text)
{
    auto* subject = new Node(Node::kSUBJP);
    Node* np = subject->AppendChild(MakePronounNP(text));
    CopyPersonNumber(subject, np);
    return subject;
}

EnglishNode* EnglishGenerator::MakeSubjectNP(const char* text, bool keep)
{
    const ClauseSettings& settings = GetClauseSettings();
    std::string pronoun = text != nullptr ? text : "";
    if (text == nullptr || (!keep && settings.subjectOverridesDefault))
        pronoun = settings.subject;
    Node* group = MakePronounNP(pronoun.c_str());
    group->code = kOriginSupplied;
    group->FirstChild()->code = kOriginSupplied;
    return group;
}

EnglishNode* EnglishGenerator::MakeGapSubject()
{
    Node* gap = MakeEmptyNullGroup();
    gap->code = kOriginGap;
    gap->FirstChild()->code = kOriginGap;
    return gap;
}

EnglishNode* EnglishGenerator::MakeModeGapSubject(int mode)
{
    Node* gap = MakeEmptyNullGroup();
    gap->code = kOriginModeGap;
    gap->FirstChild()->code = kOriginModeGap;
    static const int kPerson[] = {0, 1, 2, 3};
    static const int kNumber[] = {2, 1, 2, 1};
    if (mode >= 3 && mode <= 6) {
        gap->person = kPerson[mode - 3];
        gap->number = kNumber[mode - 3];
    }
    return gap;
}

int EnglishGenerator::GetSubjectModeFor(const PhraseNode*) const
{
    // The analysis gives a phrase no subject mode of its own yet: the generator's, else the
    // property's.
    if (m_subjectMode != 0 && m_subjectMode != 2)
        return m_subjectMode;
    return GetSubjectMode();
}

bool EnglishGenerator::IsNoSubjectMode(const PhraseNode* phrase) const
{
    const int mode = GetSubjectModeFor(phrase);
    return mode >= 3 && mode <= 6;
}

bool EnglishGenerator::IsAgentCategory(const SemanticFeature& category)
{
    const std::int32_t n = category.Number();
    if (n == 2 || n == 3)
        return false;
    return SemanticFeature::Relation(n, 6) != 0;
}

bool EnglishGenerator::IsRelativeSubjectGap(const PhraseNode* phrase, const JDTransElem* element) const
{
    const int mode = GetSubjectModeFor(phrase);
    const bool code105 = element != nullptr && std::find(element->ginfo.begin(), element->ginfo.end(), 105) !=
                                                    element->ginfo.end();
    if (mode != 2 && mode != 7 && !code105)
        return false;
    const auto slot = [this](int level) -> Node* {
        return level >= 0 && static_cast<std::size_t>(level) < m_levelSlots.size() ? m_levelSlots[static_cast<std::size_t>(level)]
                                                                                 : nullptr;
    };
    if (mode == 7 && !code105) {
        if (m_level == 1)
            return true;
        Node* enclosing = slot(m_level - 1);
        return !(IsGroup(enclosing, Node::kSUBJP) && IsGroup(enclosing->LastChild(), Node::kNP));
    }
    if (phrase == nullptr || !phrase->TestFeature(40))
        return true;
    Node* own = slot(m_level);
    if (own == nullptr)
        return true;
    Node* content = IsGroup(own, Node::kSUBJP) ? own->LastChild() : own;
    if (content != nullptr && content->TestFeature(34))
        return false;
    Node* word = HeadWordOf(content);
    if (word == nullptr || word->sourcePhrase == nullptr)
        return true;
    return phrase->data.start <= word->sourcePhrase->data.start;
}

EnglishNode* EnglishGenerator::GenerateSubjectPhrase(PhraseNode* q, PhraseMember* member, const JDTransElem* element,
                                                     std::int32_t role)
{
    if (q == nullptr)
        return nullptr;
    if (q->IsPredicate()) {
        std::int32_t code = 0;
        if (element != nullptr)
            for (std::int32_t c : element->ginfo)
                if (c == 1 || c == 2 || c == 3 || c == 4 || c == 5 || c == 7 || c == 8 || c == 19 || c == 20 || c == 91) {
                    code = c;
                    break;
                }
        GenPhraseWork work;
        return GenerateClause(q, code, work, 0);
    }
    if (q->IsAdverb())
        return GenerateAdverbPhrase(q);
    if (member != nullptr && (member->slotType == 1 || member->slotType == 2)) {
        NounPhraseRequest request;
        request.member = member;
        request.element = element;
        return GenerateNounPhrase(q, request);
    }
    NounGroupRequest request;
    request.role = role != 0 ? role : kRoleSubject;
    request.clauseContext = 2;
    Node* group = BuildNounGroup(q, request);
    if (group != nullptr && member != nullptr && member->slotType == 5)
        group->SetFeature(42);
    return group;
}

EnglishNode* EnglishGenerator::BuildSubject(std::size_t verbIndex, const std::vector<JDTransElem>& elements,
                                            PhraseNode* phrase, bool, PhraseCandidate* candidate, GenPhraseWork& work,
                                            int)
{
    auto* subject = new Node(Node::kSUBJP);
    const std::uint32_t memberCount = candidate != nullptr ? candidate->MemberCount() : 0;
    for (std::size_t i = 0; i < verbIndex && i < elements.size(); ++i) {
        const JDTransElem& element = elements[i];
        const std::int32_t n = element.caseNo;
        const JDEWord* word = ElementWord(element);
        const bool nounWord = word != nullptr && word->epos == Node::kN;
        PhraseMember* member = n > 0 && static_cast<std::uint32_t>(n) <= memberCount
                                   ? candidate->GetMemberRecord(static_cast<std::size_t>(n - 1))
                                   : nullptr;
        PhraseNode* q = member != nullptr ? GetMemberPhrase(*member) : nullptr;
        if (member != nullptr && (word == nullptr || (nounWord && !(IsRealPhrase(q) && !q->IsSupplemented())))) {
            const std::int32_t role = HasAny(work.codes, {3, 4, 5, 68, 91}) ? 131 : work.HasCode(20) ? 130 : 0;
            Node* made = nullptr;
            if (!IsRealPhrase(q)) {
                made = ChooseOmittedSubject(subject, member, &element, phrase, false, work, role, false);
            } else if (q->IsSupplemented()) {
                made = MakeModeGapSubject(0);
                made->SetFeature(26);
                made->SetFeature(34);
            } else if (IsTopicOfRequest(*q, phrase) && role == 0) {
                // The reader does what a request asks; its topic is what the request is about
                // (正確な説明は bash(1) を参照下さい "for the exact explanation, see bash(1)").
                if (Node* topic = GenerateSubjectPhrase(q, member, &element, role)) {
                    auto* about = new Node(Node::kPP);
                    about->AppendChild(new Node("for", Node::kP, q, 0));
                    about->AppendChild(topic);
                    subject->AppendChild(about);
                    subject->AppendChild(MakeCommaGroup(nullptr));
                }
                made = ChooseOmittedSubject(subject, member, &element, phrase, false, work, role, false);
            } else {
                made = GenerateSubjectPhrase(q, member, &element, role);
            }
            if (made != nullptr)
                subject->AppendChild(made);
            continue;
        }
        if (word != nullptr)
            subject->AppendChild(MakeTranslationWord(element, phrase));
    }
    // The subject's person and number: of the last noun group or noun word walked back from its end;
    // a clause subject is third person singular.
    for (Node* node = subject->LastChild(); node != nullptr && node->IsReal(); node = node->prev) {
        if (node->kind == Node::kNP || node->kind == Node::kN || node->kind == Node::kI || node->kind == Node::kNULLP) {
            TakePronounPerson(node);
            if (node->person != 0)
                subject->person = node->person;
            if (node->number != 0)
                subject->number = node->number;
            if (node->numberKind != 0)
                subject->numberKind = node->numberKind;
            return subject;
        }
        if (node->kind == Node::kCC) {
            subject->person = 3;
            subject->number = 1;
            subject->numberKind = 2;
            return subject;
        }
    }
    if (Node* first = subject->FirstChild(); first != nullptr && first->IsReal())
        CopyPersonNumber(subject, first);
    return subject;
}

bool EnglishGenerator::IsUnderClosingMark(const PhraseNode* phrase) const
{
    // A sentence that closes in a colon (以下の状況を考えてみましょう:) hangs its predicate on the
    // colon, one level down: that predicate is still the sentence's own.
    const PhraseNode* above = phrase != nullptr ? phrase->parent : nullptr;
    return m_level == 2 && IsRealPhrase(above) && IsPunctuationPhrase(*above) && above->FirstChild() == phrase &&
           !IsRealPhrase(phrase->next) && (!IsRealPhrase(above->parent) || above->parent->kind == PhraseNode::kRoot);
}

EnglishNode* EnglishGenerator::ChooseOmittedSubject(EnglishNode* clause, PhraseMember* member,
                                                    const JDTransElem* element, PhraseNode* phrase,
                                                    bool noSubjectNeeded, GenPhraseWork& work, std::int32_t role,
                                                    bool last)
{
    const ClauseSettings& settings = GetClauseSettings();
    const std::vector<std::int32_t>& codes = work.codes;
    bool suppress = false;
    bool suppressFirstPerson = false;
    bool modeGap = false;
    bool unusedGap = false;
    // Infinitive, gerund and subject-clause forms have no subject of their own.
    if ((!IsPatentAnalysis() && m_sentenceMark) || (phrase != nullptr && phrase->TestFeature(39)) ||
        HasAny(codes, {4, 5, 7, 19, 20, 47, 64, 65, 68}))
        suppress = true;
    if (work.HasCode(66)) {
        Node* gap = MakeModeGapSubject(0);
        return gap;
    }
    const bool underClosingMark = IsUnderClosingMark(phrase);
    // After a label the line's own predicate says something about the label ("arm64: supports the
    // latest ..."): it has no subject of its own and agrees with the label, one thing. A question
    // (質問: ファイルを削除しますか) keeps the subject its inversion needs.
    int gapMode = 0;
    if (!suppress && m_afterLabel && phrase != nullptr && (m_level == 1 || underClosingMark) &&
        phrase->complementCode != kQuestionKa) {
        suppress = true;
        gapMode = kThirdPersonGapMode;
    }
    if (!suppress && phrase != nullptr && (m_level == 1 || underClosingMark || phrase->TestFeature9Group())) {
        const std::uint32_t flags = phrase->marks;
        if (!(flags & 0x800) && (flags & (0x10000 | 0x1000000)))
            suppressFirstPerson = true;
        else if (IsNoSubjectMode(phrase))
            modeGap = true;
    }
    if (!noSubjectNeeded && member != nullptr && member->slotType != 5 && !last) {
        if (member->slotType != 0) {
            suppress = false;
            unusedGap = true;
        } else if (IsRelativeSubjectGap(phrase, element) && !suppress) {
            unusedGap = true;
        }
    }
    Node* result = nullptr;
    if (!suppress && !unusedGap && !noSubjectNeeded && HeadNounIsRelativeSubject(phrase, codes)) {
        // The relative word stands for the subject: the clause keeps its voice.
        result = MakeGapSubject();
    } else if (!HasAny(codes, {3, 91}) && (suppress || suppressFirstPerson || modeGap || unusedGap)) {
        if (suppress || suppressFirstPerson || modeGap) {
            result = MakeModeGapSubject(modeGap ? GetSubjectModeFor(phrase) : gapMode);
            if (suppressFirstPerson) {
                result->SetFeature(31);
                if (clause != nullptr)
                    clause->SetFeature(31);
                if (phrase != nullptr && (phrase->marks & 0x1000000)) {
                    result->SetFeature(32);
                    if (clause != nullptr)
                        clause->SetFeature(32);
                }
            }
            if (clause != nullptr)
                clause->SetFeature(9);
        } else {
            result = MakeGapSubject();
            if (member != nullptr && member->slotType == 0)
                result->SetFeature(33);
        }
    } else if (IsJTMode() || IsJKMode()) {
        result = MakeGapSubject();
    } else if (IsJCMode()) {
        if (element != nullptr && element->HasAttr(0) && !(phrase != nullptr && (phrase->data.flags & 0x4)))
            result = MakeSubjectNP(element->GetAttr(0).c_str(), true);
        else
            result = MakeGapSubject();
    } else if (Node* shared = SharedTopicPronoun(phrase, member)) {
        result = shared;
    } else if (const PhraseNode* topic = phrase != nullptr && !IsPatentAnalysis() ? TopicOfJoinedClause(*phrase)
                                                                                   : nullptr) {
        // The topic or subject said in the joined clause before this one: a pronoun that stands for it.
        const PhraseCandidate* reading = topic->GetCurrentCandidate();
        const bool human = reading != nullptr && reading->semantic.IsHUM();
        result = MakeSubjectNP(!human ? "it" : m_pronounText.empty() ? "he/she" : m_pronounText.c_str(), true);
    } else if (HasAny(codes, {44, 45, 46, 47})) {
        // A causative's causer: the speaker the analysis marked on the governing phrase, else "you".
        PhraseNode* parent = phrase != nullptr ? phrase->parent : nullptr;
        if (IsRealPhrase(parent) && (parent->marks & 0x10000))
            result = MakeSubjectNP("I", true);
        else if (IsRealPhrase(parent) && (parent->marks & 0x1000000))
            result = MakeSubjectNP("We", true);
        else
            result = MakeSubjectNP(work.HasCode(45) || IsPatentAnalysis() ? "it" : "you", true);
    } else if (member != nullptr && (member->boundMark == 7 || member->boundMark == 8)) {
        result = MakePronounNP("this");
        if (clause != nullptr)
            clause->SetFeature(12);
    } else if (member != nullptr && member->boundMark == 5) {
        result = MakeSubjectNP("it", true);
        if (clause != nullptr) {
            clause->SetFeature(13);
            if (MemberHasHuman(member))
                clause->SetFeature(14);
        }
    } else if (element != nullptr && element->HasAttr(0)) {
        result = MakeSubjectNP(element->GetAttr(0).c_str(), true);
    } else if (phrase != nullptr && !(phrase->marks & 0x800000) &&
               ((phrase->IsVerb() && MemberHasAgent(member) && !TranslatesAsBe(phrase)) ||
                (phrase->IsAdjective() && MemberHasHuman(member)))) {
        // A clause on a noun (インストールしたシステム, 使いたい場合) or under another predicate
        // (使う際には, 使いたいなら, 使ったあとで) says which thing or case is meant, not what the speaker
        // does or wants: left without a subject of its own it is the reader's, "the system you
        // installed", "if you want to use". The writer's own acts (前述したように) stay his.
        // A clause under the speaker's own predicate (使わないと言った "I said I did not use") is his
        // too.
        const int above = m_level - 1;
        Node* governing = above >= 0 && static_cast<std::size_t>(above) < m_levelSlots.size()
                              ? m_levelSlots[static_cast<std::size_t>(above)]
                              : nullptr;
        const Node* governingWord = governing != nullptr ? HeadWordOf(governing) : nullptr;
        // A passive's agent the generator supplied and then dropped (暗号化したパスワードが使われていました
        // "the password you encrypted was used") is no speaker who governs.
        const PhraseNode* governingPredicate = governingWord != nullptr ? governingWord->relatedPhrase : nullptr;
        const bool droppedAgent = IsRealPhrase(governingPredicate) && governingPredicate->IsPredicate() &&
                                  IsPassivePredicate(*governingPredicate);
        const bool speakerGoverns = governingWord != nullptr && governingWord->kind == Node::kI &&
                                    (governingWord->text == "I" || governingWord->text == "we") && !droppedAgent;
        const bool readersClause = (IsClauseOnNoun(*phrase, codes) || (m_level >= 2 && !underClosingMark)) &&
                                   !speakerGoverns && !HasWriterSubject(*phrase) && !IsPatentAnalysis() &&
                                   !settings.subjectOverridesDefault;
        if (phrase->TestFeature(16)) {
            result = ChooseSubjectFromContext("we", true, phrase, member);
        } else if (phrase->TestFeature(15)) {
            result = MakeSubjectNP(readersClause ? "you" : settings.subject == "we" ? "we" : "I", true);
        } else if ((m_level == 1 || underClosingMark) && IsProhibition(*phrase) && !IsPatentAnalysis() &&
                   !settings.subjectOverridesDefault && JoinedTopicClause(*phrase) == nullptr) {
            // A manual's rule (削除してはいけません) is said to the reader as an imperative: "do not
            // delete", not "you must not delete". Its clauses are the reader's as a request's are
            // ("when you compile").
            result = MakeModeGapSubject(kSubjectModeImperative);
            result->SetFeature(31);
            if (clause != nullptr) {
                clause->SetFeature(9);
                clause->SetFeature(31);
            }
        } else if ((phrase->TestFeature(14) || IsPotentialVerb(phrase)) && !IsPatentAnalysis()) {
            result = ChooseSubjectFromContext("you", true, phrase, member);
        } else if (phrase->TestFeature(17)) {
            result = ChooseSubjectFromContext(m_pronounText.empty() ? "he/she" : m_pronounText.c_str(), true, phrase,
                                              member);
        } else if (((m_level == 1 && IsListItemVerb(phrase)) || ((m_level == 1 || underClosingMark) && IsOpenStep(*phrase)) ||
                    IsLabelledActionVerb(phrase) || LeadsIntoRequest(phrase)) &&
                   !settings.subjectOverridesDefault) {
            // The imperative's empty subject, as the subject mode "*imperative" makes it.
            result = MakeModeGapSubject(kSubjectModeImperative);
            if (clause != nullptr)
                clause->SetFeature(9);
        } else if (HasWriterSubject(*phrase) && (m_level == 1 || underClosingMark) && !IsPassivePredicate(*phrase) &&
                   !IsPatentAnalysis()) {
            // The sentence's own verb of the writer's act (ここでは…を説明します "here we explain
            // ...") or offer: the writer, "we", not a reader told to do it. A clause on a noun
            // (記述したファイル名, 提供するパッケージ) says what the thing is, not what the writer
            // does. A subject the user chose still stands.
            result = ChooseSubjectFromContext("we", false, phrase, member);
        } else if (m_level == 1 && IsInstruction(phrase) && !IsPatentAnalysis() &&
                   GetImpliedTense(phrase) != kImpliedFuture && !settings.subjectOverridesDefault) {
            result = MakeModeGapSubject(kSubjectModeImperative);
            if (clause != nullptr)
                clause->SetFeature(9);
        } else if (m_level == 1 && FollowsWhenClause(*phrase) && !IsPatentAnalysis()) {
            // What happens once the reader acts (F2 を押すとファイルをセーブします): the program does
            // it, "when you press F2, it saves the file".
            result = ChooseSubjectFromContext("it", false, phrase, member);
        } else if (InPolitePresent(phrase) && !IsPatentAnalysis() && GetImpliedTense(phrase) != kImpliedFuture) {
            // A subject the user chose in the subject list still stands (no keep). What is to come
            // (明日から休みます "I will be absent from tomorrow") is the speaker's plan.
            result = ChooseSubjectFromContext(phrase->IsVerb() && !TranslatesAsBeState(phrase) ? "you" : "it", false,
                                              phrase, member);
        } else {
            result = ChooseSubjectFromContext(nullptr, true, phrase, member);
            if (readersClause && IsSpeakerPronoun(result)) {
                delete result;
                result = MakeSubjectNP("you", true);
            }
        }
    } else {
        result = ChooseSubjectFromContext("it", false, phrase, member);
    }
    if (result != nullptr) {
        if (Node* first = result->FirstChild(); first != nullptr && first->IsReal()) {
            if (role != 0)
                first->caseCode = role;
            first->SetRelatedPhrase(phrase);
        }
    }
    return result;
}

EnglishNode* EnglishGenerator::SharedTopicPronoun(PhraseNode* phrase, PhraseMember* member)
{
    if (phrase == nullptr || phrase != m_topicSharer)
        return nullptr;
    // The sentence's topic was this clause's subject too: a pronoun that stands for it, or nothing
    // when the topic is not there to stand for.
    Node* pronoun = ChooseSubjectFromContext(nullptr, false, phrase, member);
    if (pronoun != nullptr && pronoun->referent == nullptr) {
        delete pronoun;
        return nullptr;
    }
    return pronoun;
}

EnglishNode* EnglishGenerator::ChooseSubjectFromContext(const char* defaultText, bool keep, PhraseNode* phrase,
                                                        PhraseMember*)
{
    std::string text = defaultText != nullptr ? defaultText : "";
    bool haveText = defaultText != nullptr;
    Node* partner = nullptr;
    const bool feature40 = phrase != nullptr && phrase->TestFeature(40);
    Node* antecedent = nullptr;
    if (m_level >= 2 || feature40) {
        const int level = feature40 ? m_level : m_level - 1;
        if (level >= 0 && static_cast<std::size_t>(level) < m_levelSlots.size())
            antecedent = m_levelSlots[static_cast<std::size_t>(level)];
    }
    if (antecedent != nullptr && antecedent->kind != Node::kSUBJP && antecedent->kind != Node::kNP &&
        antecedent->kind != Node::kNULLP)
        antecedent = nullptr;
    int person = antecedent != nullptr ? antecedent->person : 0;
    int number = antecedent != nullptr ? antecedent->number : 0;
    if (IsGroup(antecedent, Node::kSUBJP))
        antecedent = antecedent->LastChild();
    if (antecedent != nullptr && antecedent->IsReal() && antecedent->kind != Node::kNP) {
        if (antecedent->TestFeature(31)) {
            text = antecedent->TestFeature(32) ? "we" : "you";
            haveText = true;
        } else if (antecedent->TestFeature(34) && feature40) {
            Node* gap = MakeModeGapSubject(0);
            gap->person = person;
            gap->number = number;
            return gap;
        }
        antecedent = nullptr;
    }
    bool linkPartner = true;
    if (antecedent != nullptr && antecedent->IsReal()) {
        Node* head = HeadWordOf(antecedent);
        if (head != nullptr && head->sourcePhrase != nullptr && phrase != nullptr &&
            head->sourcePhrase->data.start > phrase->data.start) {
            if (head->sourcePhrase->caseCode != 256)
                head = nullptr;
            else
                linkPartner = false;
        }
        if (head != nullptr && head->code == kOriginSupplied && !haveText &&
            (head->kind == Node::kN || head->kind == Node::kI)) {
            if (const char* pronoun = PronounFor(person, number, head->gender, nullptr)) {
                text = pronoun;
                haveText = true;
                partner = linkPartner ? antecedent->referent : nullptr;
            }
        } else if (head != nullptr && head->code == kOriginFixedPronoun && !haveText) {
            return MakePronounNP("it");
        } else if (head != nullptr && head->code == kOriginModeGap) {
            return MakeModeGapSubject(0);
        } else if (head != nullptr && head->code == kOriginGap) {
            return MakeGapSubject();
        } else if (head != nullptr && (head->kind == Node::kN || head->kind == Node::kPN || head->kind == Node::kI) &&
                   head->sourcePhrase != nullptr) {
            const PhraseCandidate* candidate = head->sourcePhrase->GetCurrentCandidate();
            const bool human = candidate != nullptr && candidate->semantic.IsHUM();
            const bool organisation = candidate != nullptr && candidate->semantic.IsORG();
            if (keep || ((person != 1 && person != 2) && head->gender == 0)) {
                // Without a default, a third-person antecedent stands for the omitted subject even
                // without a gender: a thing or a party is "it", a person of unknown sex "he/she" (or
                // the pronoun text the user set), never the speaker's "I" of the subject list.
                const char* thirdPerson = haveText || person == 1 || person == 2 ? nullptr
                                          : head->kind == Node::kI   ? head->text.c_str()
                                          : !human                   ? "it"
                                          : m_pronounText.empty()    ? "he/she"
                                                                     : m_pronounText.c_str();
                if (const char* pronoun = PronounFor(person, organisation ? 2 : number, head->gender, thirdPerson)) {
                    text = pronoun;
                    haveText = true;
                    partner = linkPartner ? antecedent : nullptr;
                } else if (!haveText && !m_pronounText.empty()) {
                    text = m_pronounText;
                    haveText = true;
                    partner = linkPartner ? antecedent : nullptr;
                }
            }
            Node* result = MakeSubjectNP(haveText ? text.c_str() : nullptr, keep);
            if (!human && person == 3 && number <= 1 && head->gender == 0 && result->FirstChild()->text == "it")
                partner = linkPartner ? antecedent : nullptr;
            result->referent = partner;
            return result;
        }
    }
    Node* result = MakeSubjectNP(haveText ? text.c_str() : nullptr, keep);
    result->referent = partner;
    return result;
}

void EnglishGenerator::ReplaceSubjectByAgreement(EnglishNode* clause, EnglishNode* object)
{
    if (clause == nullptr || object == nullptr)
        return;
    Node* subject = clause->FirstChild();
    Node* np = object->kind == Node::kNP ? object : object->FirstChild();
    if (!IsGroup(subject, Node::kSUBJP) || !IsGroup(np, Node::kNP))
        return;
    std::string text;
    const std::string entry = GetClauseSettings().subject;
    if (np->person == 1 || np->person == 2) {
        text = "it";
    } else if (!clause->TestFeature(14)) {
        text = np->number == 2 ? "they" : "it";
    } else if (np->number != 2) {
        text = entry == "we" ? "I" : entry == "they" ? "it" : entry;
    } else {
        text = entry == "I" ? "we" : entry == "you" ? entry : "they";
    }
    Node* pronoun = MakeSubjectNP(text.c_str(), true);
    ReplaceNode(subject, pronoun);
    CopyPersonNumber(clause, pronoun);
}
