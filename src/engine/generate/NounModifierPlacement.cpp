#include "generate/EnglishGenerator.h"

#include "analysis/GenPhraseWork.h"
#include "analysis/PhraseNode.h"
#include "analysis/PhraseQueries.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/DependentPlacement.h"
#include "generate/DeterminerChoice.h"
#include "generate/EnglishRelativeTable.h"
#include "generate/EnglishSeams.h"
#include "generate/NounArticles.h"
#include "generate/NounModifiers.h"
#include "generate/PhraseCodes.h"
#include "generate/RelativeClauseReduction.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <set>
#include <string_view>

using PhraseCodes::kCoordinationOrigin;

// The modifiers of a noun group: each member phrase of the noun becomes a determiner, a number,
// an adjective, a coordinated part or a phrase after the head. Japanese modifiers precede their
// noun; English ones go before or after it.

namespace {

// True for a phrase whose head is もの (物).
bool IsMonoHead(const PhraseNode& phrase)
{
    return phrase.data.entry != nullptr && phrase.data.entry->headword == "\x95\xA8";  // 物
}

// True for a phrase whose head is the suffix 群, which gathers many of the noun before it.
bool IsGatheringHead(const PhraseNode& phrase)
{
    return phrase.data.entry != nullptr && phrase.data.entry->headword == "\x8C\x51";  // 群
}

// True for a verb's own clause before a noun: not a verb's stem read with の (好みの), which names
// a noun's sense.
bool IsVerbClauseOnMono(const PhraseNode& member)
{
    constexpr std::int32_t kNominalNo = 0x901;
    return member.IsVerb() && member.data.FindItem(kNominalNo) < 0;
}

using K = EnglishNode::Kind;

constexpr std::int32_t kRolePossessive = 0x82;
constexpr std::int32_t kRoleSubject = 0x81;
constexpr std::int32_t kRoleObject = 0x83;
constexpr std::int32_t kMissingSubjectGap = 252;
constexpr std::int32_t kRolePossessivePronoun = 0x8A;
constexpr std::int32_t kDefiniteWanted = 0x80;
constexpr std::int32_t kTheRequired = 5;
constexpr std::int32_t kParticleMo = 514;
constexpr std::int32_t kCaseNo = 265;
constexpr std::int32_t kAdnominalTaisuru = 2305;
constexpr std::int32_t kAdnominalToiu = 2310;
constexpr std::int32_t kCoordinationYa = 1025;
// The preposition that gives examples of its head, which speaks of kinds in the plural.
constexpr const char* kExamplesPreposition = "such as";
constexpr std::uint32_t kStateOr = 0x200;
constexpr std::int32_t kBefore = 62;
constexpr std::int32_t kAfter = 70;
// The generation code of a word English says as a preposition (PREP).
constexpr std::int32_t kPrepositionWord = 144;
// The generation code of a word said after the name it goes with (POST): a company's legal form.
constexpr std::int32_t kAfterNameWord = 145;
constexpr std::int32_t kRelativeClause = 69;
constexpr std::int32_t kToInfinitive = 19;
constexpr std::uint32_t kCompoundLinks = 0x0E;
constexpr std::int32_t kModSingular = 24;
constexpr std::int32_t kModPlural = 25;
constexpr std::int32_t kModObject = 28;
constexpr std::int32_t kModAsSingular = 87;
constexpr int kMaxMoves = 101;
constexpr std::int32_t kSpecialComma = 3073;
constexpr std::int32_t kSpecialSymbol = 3075;

bool StateBit(const PhraseNode& phrase, int bit)
{
    return bit < 32 ? (phrase.state >> bit) & 1u : (phrase.stateHigh >> (bit - 32)) & 1u;
}

PhraseNode* LastMember(const PhraseNode& phrase)
{
    PhraseNode* last = phrase.lastSentinel != nullptr ? phrase.lastSentinel->prev : nullptr;
    return IsRealPhrase(last) ? last : nullptr;
}

// The particle that links a phrase to the next (3073 a comma).
std::int32_t SpecialParticle(const PhraseNode& phrase)
{
    return phrase.tailCodes[2];
}

bool IsCompoundMember(const PhraseNode& member)
{
    return (member.shortMarks & kCompoundLinks) != 0;
}

// Class 20 (a determiner-like noun) whose last member is not a compound part: a number after a
// noun it is written with ("Debian 8") names a version, not a count.
bool IsDeterminerNoun(const PhraseNode& member)
{
    const PhraseNode* last = LastMember(member);
    return member.IsPhraseClass20() && (last == nullptr || (!IsCompoundMember(*last) && !last->IsBareNoun()));
}

// Whether the member right before this one is a word before a noun that does not inflect (この,
// その, これらの), which says the head's determiner.
bool FollowsDeterminer(const PhraseNode& member)
{
    const PhraseNode* before = member.prev;
    return IsRealPhrase(before) && IsUninflectedAdnominal(*before) && before->data.end == member.data.start;
}

// An attributive adjective or a determiner as the word of a modifier, in the modes that say
// such a word before its noun.
// Whether an adjective said of a noun names what it is compared with (9MiB より大きいファイル): it
// is then a clause of its own, in its comparative and after the noun ("a file bigger than 9MiB"), where
// the adjective word alone left the compared thing without its "than".
bool ComparesWithThan(const PhraseNode& member)
{
    constexpr std::int32_t kCaseYori = 0x108;
    if (!member.IsAdjective())
        return false;
    for (const PhraseNode* child = member.FirstChild(); IsRealPhrase(child); child = child->next)
        if (child->caseCode == kCaseYori && !child->IsPredicate())
            return true;
    return false;
}

// The adjective group of a reduced comparison that counts (多い "more", 少ない "fewer"): English puts
// it before the noun and what it is compared with after ("more files than this"); null for any other.
EnglishNode* CountingComparative(EnglishNode* reduced)
{
    EnglishNode* adjective = reduced->FirstChild();
    if (adjective == nullptr || !adjective->IsReal() || adjective->next == nullptr || !adjective->next->IsReal())
        return nullptr;
    const EnglishNode* word = adjective->FirstChild();
    if (word == nullptr || !word->IsReal() || (word->next != nullptr && word->next->IsReal()))
        return nullptr;
    return word->text == "many" || word->text == "few" || word->text == "much" ? adjective : nullptr;
}

bool IsAttributiveWord(const JDTransElem* elem)
{
    if ((!IsPlainJEMode() && !IsJTMode()) || elem == nullptr || elem->word == nullptr)
        return false;
    return elem->word->epos == K::kDM || (elem->word->epos == K::kA && elem->word->usage == 1);
}

// A noun whose English is an adjective where it modifies another noun with の (専用 "dedicated",
// 公式 "official"): the dictionary gives such a noun translation the attributive usage. It stands
// before the noun it modifies as that adjective ("a dedicated version"), not after it with "of".
bool IsModifierNounWord(const JDTransElem* elem)
{
    return IsPlainJEMode() && IsAttributiveNounElement(elem);
}

// A noun with の that says what kind of thing its head is (カーネルのバージョン "the kernel
// version"): a noun of its own compound only, no modifier of its own, said as one noun word. English
// puts it before the head as a noun adjunct rather than after it with "of".
bool IsClassifierNoun(const PhraseNode& member, const JDTransElem* elem, const EnglishNode* head)
{
    if (head == nullptr || head->kind != EnglishNode::kN || !member.IsNoun() || member.IsPredicate() ||
        member.IsPhraseClass20() || elem == nullptr || elem->word == nullptr ||
        (elem->word->epos != EnglishNode::kN && elem->word->epos != EnglishNode::kPN))
        return false;
    const std::string& word = elem->word->text;
    if (word.empty() || word.find(' ') != std::string::npos)
        return false;
    // A head that names a part, a property or a relation of what the noun says keeps it after
    // "of": "the name of the file", "the end of the line".
    static const std::set<std::string> kRelationalHeads = {
        "name", "list", "maintainer", "size", "feature", "order", "group", "argument", "operation", "details",
        "case", "part", "start", "member", "owner", "contents", "form", "end", "number",
        "one", "foundation", "importance", "outline", "license", "index", "version", "behavior", "explanation",
        "meaning", "use", "purpose", "result", "cause", "effect", "beginning", "top", "bottom", "middle",
        "rest", "kind", "type", "sort", "example", "value", "state", "content", "structure", "history",
        "function", "role", "scope", "range", "area", "field", "length", "amount", "degree", "level",
        "quality", "quantity", "lack", "absence", "existence", "presence", "advantage", "disadvantage",
        "problem", "author", "creator", "forum", "policy", "force", "many"};
    if (kRelationalHeads.count(head->text) != 0)
        return false;
    // A noun made of a verb or an adjective ("installation", "management", "importance", "removal")
    // says what it acts on after "of": "the installation of the package".
    static const std::array<const char*, 6> kNominalEndings = {"tion", "sion", "ment", "ance", "ence", "ing"};
    static const std::set<std::string> kActionNouns = {"removal", "retrieval", "approval", "renewal", "disposal",
                                                       "arrival", "withdrawal", "recovery", "delivery", "discovery"};
    if (kActionNouns.count(head->text) != 0 ||
        std::any_of(kNominalEndings.begin(), kNominalEndings.end(),
                    [&head](const char* ending) { return head->text.ends_with(ending); }))
        return false;
    // A noun of one word, or of a compound of two ("kernel image"), stands before the head.
    const PhraseNode* inner = LastMember(member);
    if (inner == nullptr)
        return true;
    // A noun counted one by one (各パッケージの人気) is said after "of": "the popularity of each
    // package", not "each package popularity". A measure (64ビットの, 2文字の) still classifies.
    if (inner->IsPhraseClass20()) {
        const JDTransElem* count = PhraseWordElement(*inner);
        if (count != nullptr && count->word != nullptr && count->word->number == 1)
            return false;
    }
    return !IsRealPhrase(inner->prev) && (IsCompoundMember(*inner) || inner->IsBareNoun());
}

// A noun whose translation says its own determiner before its word (本契約 "this Agreement", 本件業務
// "the Services") names one thing as a name does: it follows its head with "of" ("the term of this
// Agreement"), never stands before it as a noun adjunct ("this Agreement term").
bool SaysItsOwnDeterminer(const PhraseNode& member)
{
    const JDEntry* entry = member.data.entry;
    const JDTrans* trans = entry != nullptr && member.headPos.IsValid() ? entry->GetTransAt(member.headPos) : nullptr;
    if (trans == nullptr || trans->current <= 0)
        return false;
    // "the" before a word of everyday language ("the past") makes no name of it: that word still
    // classifies ("the past Debian"); a defined term is capitalised.
    const JDTransElem* own = trans->GetCurrentElem();
    const bool definedTerm = own != nullptr && own->word != nullptr && !own->word->text.empty() &&
                             own->word->text.front() >= 'A' && own->word->text.front() <= 'Z';
    for (std::int32_t i = 0; i < trans->current && static_cast<std::size_t>(i) < trans->elems.size(); ++i) {
        const JDTransElem& before = trans->elems[static_cast<std::size_t>(i)];
        if (before.word != nullptr && (before.word->text == "this" || (before.word->text == "the" && definedTerm)))
            return true;
    }
    return false;
}

// A noun joined to its head by the attributive な (クリチカルな情報, 不整合な混合) describes the head as
// an adjective would: it stands before it whatever the head, never after "of". The analysis reads
// the な as the の it joins like, so only the text tells them apart.
bool HasAttributiveNa(const PhraseNode& member)
{
    if (member.caseCode != kCaseNo || member.IsPredicate())
        return false;
    std::string text = PhraseSourceText(member);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text.size() > 2 && text.ends_with("\x82\xC8");  // な
}

std::int32_t AdnominalCode(const PhraseNode& member)
{
    if (member.caseCode >= 2305 && member.caseCode <= 2315)
        return member.caseCode;
    return member.secondCaseCode >= 2305 && member.secondCaseCode <= 2315 ? member.secondCaseCode : 0;
}

// The members of a noun said as an adjective (特定の, 公式の) are said of the noun it modifies: the
// nouns with の it was said of ("a specific distribution of Linux"), and a clause or a noun with
// という or による that the analysis hung on it, as the word takes none of its own (手順を示した公式の文書 "the
// official document that showed the procedure"). True when every member is one of these.
bool HasOnlyMembersForHead(const PhraseNode& phrase)
{
    int steps = 0;
    for (const PhraseNode* m = LastMember(phrase); IsRealPhrase(m); m = m->prev) {
        if (++steps > 1000)
            return false;
        const bool noun = m->caseCode == kCaseNo && m->IsNoun() && !m->IsPredicate();
        const bool clause = m->IsPredicate() && m->caseCode == 0 && AdnominalCode(*m) == 0;
        const bool named = m->IsNoun() && !m->IsPredicate() && AdnominalCode(*m) != 0;
        if (!noun && !clause && !named)
            return false;
    }
    return true;
}

// The four slots before the head: determiners, numbers, adjectives, coordinated parts, each
// held by a marker word that its modifiers follow; and the anchor after the head.
struct Slots {
    std::array<EnglishNode*, 4> markers{};
    EnglishNode* post = nullptr;
    // A symbol head (the closing full stop the analysis leaves as a noun over its sentence) or an
    // untranslated head keeps what depends on it before it, in source order.
    bool symbolHead = false;
    EnglishNode* Determiner() const { return markers[0]; }
    EnglishNode* Number() const { return markers[1]; }
    EnglishNode* Adjective() const { return markers[2]; }
    EnglishNode* Parallel() const { return markers[3]; }
};

void InsertMarkers(EnglishNode* group, Slots& slots)
{
    static const std::array<const char*, 4> kTexts = {"detpn", "numpn", "adjpn", "parapn"};
    EnglishNode* at = group->firstChild;
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        slots.markers[i] = new EnglishNode(kTexts[i], 0);
        at = at->InsertAfter(slots.markers[i]);
    }
}

void MarkersToFront(EnglishNode* group, Slots& slots)
{
    EnglishNode* at = group->firstChild;
    for (EnglishNode* marker : slots.markers) {
        if (marker->prev != at) {
            marker->Unlink();
            at->InsertAfter(marker);
        }
        at = marker;
    }
}

void InsertPost(Slots& slots, EnglishNode* node, bool update)
{
    if (node == nullptr)
        return;
    if (slots.symbolHead) {
        slots.markers[3]->InsertAfter(node);
        return;
    }
    slots.post->InsertAfter(node);
    if (update)
        slots.post = node;
}

// A preposition whose translation asks for the plural ("such as" of といった and などの) speaks of the
// head as a kind with examples: "tools such as aptitude", not "the tool such as aptitude".
bool PrepositionAsksPlural(const EnglishNode* group)
{
    if (group == nullptr)
        return false;
    for (const EnglishNode* child = group->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        if (child->kind != K::kP)
            continue;
        if (child->text == kExamplesPreposition)
            return true;
        if (child->transElem != nullptr && std::find(child->transElem->ginfo.begin(), child->transElem->ginfo.end(),
                                                     kModPlural) != child->transElem->ginfo.end())
            return true;
    }
    return false;
}

// The clause before ための that says what its head is for (学習するための方法 "the method to study",
// ファイルを作るための道具 "a tool to make a file"): English says it as a to-infinitive after the head,
// and ため itself, whose own English is 為 "good" or "benefit", has no word there. Null for any
// other member, and for a clause that gives a cause rather than a purpose.
PhraseNode* PurposeClauseBeforeTame(const PhraseNode& member)
{
    if (!IsPlainJEMode() || member.caseCode != kCaseNo || member.data.subResult != nullptr ||
        !PhraseIsWord(member, "\x82\xBD\x82\xDF"))  // ため
        return nullptr;
    PhraseNode* clause = LastMember(member);
    if (clause == nullptr || IsRealPhrase(clause->prev) || !clause->IsVerb() || clause->data.end > member.data.start ||
        StatesCause(*clause, false))
        return nullptr;
    return clause;
}

// Whether a noun is written with another (マウントオプション, "-prune -o"): a compound member or a bare
// noun among its members, or itself one before the noun it is written with.
bool InCompound(const PhraseNode& phrase)
{
    if (IsCompoundMember(phrase) || (phrase.IsBareNoun() && IsRealPhrase(phrase.parent) && phrase.parent->IsNoun() &&
                                     phrase.data.end == phrase.parent->data.start))
        return true;
    for (const PhraseNode* member = phrase.FirstChild(); IsRealPhrase(member); member = member->next)
        if (IsCompoundMember(*member) || member->IsBareNoun())
            return true;
    return false;
}

// The clause before 際 or とき with の (インストールする際の注意): the time the noun after it is for,
// "a note when you install", not "a note of on the occasion of to install"; null for any other member.
PhraseNode* TimeClauseBeforeNo(const PhraseNode& member)
{
    const char* word = IsPlainJEMode() && member.caseCode == kCaseNo && member.data.subResult == nullptr
                           ? ConditionNounConnective(member)
                           : nullptr;
    if (word == nullptr || std::string_view(word) != "when")
        return nullptr;
    PhraseNode* clause = LastMember(member);
    if (clause == nullptr || IsRealPhrase(clause->prev) || !clause->IsPredicate() || clause->data.end != member.data.start ||
        clause->caseCode != 0 || clause->particleCount != 0)
        return nullptr;
    return clause;
}

// Such a clause said as its to-infinitive: on the first noun of a compound, it follows the whole
// compound as a relative clause does ("the general rule to install a package").
bool IsPurposeInfinitive(const EnglishNode* node)
{
    const PhraseNode* source = node->sourcePhrase;
    return source != nullptr && source->parent != nullptr && PurposeClauseBeforeTame(*source->parent) == source;
}

// The phrases a compound's first noun took after it (QEMU 用の Debian システム: "Debian for QEMU")
// follow the whole compound in English: "the Debian system for QEMU". So do a participle and a
// relative clause ("the specific product information offered by the maker", not "the specific
// product offered by the maker information"). True when one of them asks for the plural of the noun
// it follows (vim などのエディタープログラム "editor programs such as vim"). clauses says whether the
// clauses move too.
bool MovePhrasesAfterHead(EnglishNode* adjunct, Slots& slots, bool clauses)
{
    if (adjunct == nullptr || slots.symbolHead)
        return false;
    const auto follows = [clauses](const EnglishNode* node) {
        return node->kind == K::kPP ||
               (clauses && (node->kind == K::kRC || (node->kind == K::kAP_SIMPLE && node->code == 2) ||
                            IsPurposeInfinitive(node)));
    };
    EnglishNode* first = nullptr;
    for (EnglishNode* node = adjunct->LastChild(); node != nullptr && node->IsReal() && follows(node);
         node = node->prev)
        first = node;
    if (first == nullptr || first == adjunct->FirstChild())
        return false;
    bool plural = false;
    while (first != nullptr) {
        EnglishNode* next = first->next != nullptr && first->next->IsReal() ? first->next : nullptr;
        plural = plural || PrepositionAsksPlural(first);
        first->Unlink();
        InsertPost(slots, first, true);
        first = next;
    }
    return plural;
}

// Whether a phrase under phrase (itself included) is a quotation mark alone.
bool HasQuotationMarkPhrase(const PhraseNode& phrase, int depth)
{
    std::string text = PhraseSourceText(phrase);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    if (text == "\"" || text == "\x81\x75" || text == "\x81\x77" || text == "\x81\x67")  // " 「 『 “
        return true;
    if (depth > 20)
        return false;
    int steps = 0;
    for (const PhraseNode* m = LastMember(phrase); IsRealPhrase(m) && ++steps < 1000; m = m->prev)
        if (HasQuotationMarkPhrase(*m, depth + 1))
            return true;
    return false;
}

// Whether a clause on the phrase opens a quotation that the phrase closes ("インストールされていない
// パッケージ" 等): the analysis hangs the opening mark under the clause. The clause stays beside the
// noun, inside the marks.
bool ClauseOpensQuotation(const PhraseNode& phrase)
{
    int steps = 0;
    for (const PhraseNode* m = LastMember(phrase); IsRealPhrase(m) && ++steps < 1000; m = m->prev)
        if (m->IsPredicate() && HasQuotationMarkPhrase(*m, 0))
            return true;
    return false;
}

void MakePlural(EnglishNode* group, EnglishNode* head)
{
    group->number = 2;
    if (head != nullptr)
        head->number = 2;
}

bool IsPlural(const EnglishNode* node)
{
    return node != nullptr && node->number == 2;
}

// Nouns listed with や name kinds of things, not one of each: "files and directories". Only a
// common noun of lower-case words takes the plural here; a name, a symbol or an abbreviation
// ("etc.") keeps its form, and an uncountable noun its number. True when word was made plural.
bool PluralizeListedNoun(EnglishNode* word)
{
    if (word == nullptr || word->kind != K::kN || word->numberKind == 2 || word->text.empty() ||
        std::islower(static_cast<unsigned char>(word->text.front())) == 0 ||
        (word->sourcePhrase != nullptr && word->sourcePhrase->IsSymbolEntry()))
        return false;
    for (const char c : word->text)
        if (std::islower(static_cast<unsigned char>(c)) == 0 && c != ' ' && c != '-')
            return false;
    word->SetNumber(2);
    return true;
}

// Whether the phrase's head word is a count (数, the "number" of the things a noun with の names), not
// a number that names one thing (番号).
bool IsCountOfMembers(const PhraseNode& phrase)
{
    return HeadWordIs(phrase, kCountCategory);
}

// Whether the NP group's own words point at one thing or rank it: a determiner ("this bug") keeps its
// number, and a superlative ("the most important bugs") its "the".
bool HasDeterminerOrSuperlative(const EnglishNode* node, int depth)
{
    constexpr int kMaxDepth = 50;
    constexpr int kSuperlative = 2;
    if (depth > kMaxDepth)
        return true;
    for (const EnglishNode* child = node->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        if (child->kind == K::kDM || child->kind == K::kDMP || (child->kind == K::kA && child->degree == kSuperlative))
            return true;
        if (child->kind != K::kNP && child->kind != K::kPP && HasDeterminerOrSuperlative(child, depth + 1))
            return true;
    }
    return false;
}

// Takes away an article the NP group already placed before its words; the group asks for none.
void DropLeadingArticle(EnglishNode* group)
{
    group->articleFlags = NounArticles::kNoArticle;
    for (EnglishNode* child = group->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (child->kind == K::kDEF || child->kind == K::kINDEF) {
            delete child->Unlink();
            return;
        }
}

// The sense of a limit noun that English says after the quantity it limits, which the dictionary
// places after its noun (以上 "or more", 以下 "or less"); null for a word without one.
const std::string* SenseAfterQuantity(const JDEntry& limit)
{
    for (const JDPattern& pattern : limit.patterns)
        for (const JDTrans& translation : pattern.trans) {
            const JDTransElem* own = translation.GetCurrentElem();
            if (own != nullptr && own->word != nullptr && !own->word->text.empty() &&
                std::find(own->ginfo.begin(), own->ginfo.end(), PositionCode::kNounPost) != own->ginfo.end())
                return &own->word->text;
        }
    return nullptr;
}

// The English of a limit noun said after a quantity of its compound (1GB以上 "1GB or more", 2% 以下
// "2% or less"), where the number grammar knew no unit to join the two; null for another phrase or
// member. The quantity keeps its own number and the limit follows it.
// True when a number in digits opens the member: the member itself (2%), or the first noun of its
// compound (10文字).
bool OpensWithNumber(const PhraseNode& member)
{
    const auto opensWithDigit = [](const PhraseNode& part) {
        SJISChar first;
        first.Set(PhraseSourceText(part).c_str());
        return first.IsFullWidthDigit() || (first.Length() == 1 && std::isdigit(first.Byte(0)) != 0);
    };
    const PhraseNode* part = &member;
    for (int depth = 0; depth < 100 && !opensWithDigit(*part); ++depth) {
        const PhraseNode* first = part->FirstChild();
        if (!IsRealPhrase(first) || !(IsCompoundMember(*first) || first->IsBareNoun()))
            return false;
        part = first;
    }
    return opensWithDigit(*part);
}

const std::string* LimitAfterQuantity(const PhraseNode& phrase, const PhraseNode& member)
{
    if (!IsPlainJEMode() || phrase.data.entry == nullptr || &member != LastMember(phrase) ||
        !(IsCompoundMember(member) || member.IsBareNoun()))
        return nullptr;
    const std::string* english = SenseAfterQuantity(*phrase.data.entry);
    return english != nullptr && OpensWithNumber(member) ? english : nullptr;
}

// A measure said before the noun it describes (64 ビット PC, 32ビットのポインタ, 100行のファイル) is one
// word of English, its number and its unit joined by a hyphen and the unit singular: "64-bit PC",
// "32-bit pointer", not "32 bits pointer". adjunct is the measure's noun group: a number written in
// digits (one spelt with thousands separators counts things, 208,164 つの提出レポート) and a unit
// noun of one lower-case word. True when it was joined.
bool JoinMeasureBeforeNoun(EnglishNode* adjunct)
{
    if (!IsPlainJEMode() || adjunct == nullptr || adjunct->kind != K::kNP)
        return false;
    EnglishNode* count = adjunct->FirstChild();
    EnglishNode* unit = count != nullptr && count->IsReal() ? count->next : nullptr;
    if (count == nullptr || count->kind != K::kDMP || unit == nullptr || !unit->IsReal() || unit->kind != K::kN ||
        unit != adjunct->LastChild() || unit->text.empty())
        return false;
    for (const char c : unit->text)
        if (std::islower(static_cast<unsigned char>(c)) == 0)
            return false;
    EnglishNode* number = count->FirstChild();
    for (int depth = 0; depth < 10 && number != nullptr && number->IsReal() && !number->IsWord(); ++depth)
        number = number->FirstChild() == number->LastChild() ? number->FirstChild() : nullptr;
    if (number == nullptr || !number->IsReal() || number->kind != K::kN || number->text.empty() ||
        std::isdigit(static_cast<unsigned char>(number->text.front())) == 0 ||
        std::isdigit(static_cast<unsigned char>(number->text.back())) == 0 ||
        number->text.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    PhraseNode* said = number->sourcePhrase != nullptr ? number->sourcePhrase : count->sourcePhrase;
    if (unit->relatedPhrase != nullptr && said != nullptr)
        return false;
    // The unit's word says the number too, and stands for its phrase.
    unit->text = number->text + "-" + unit->text;
    if (said != nullptr)
        unit->SetRelatedPhrase(said);
    unit->SetNumber(1);
    unit->numberKind = 2;
    adjunct->number = 1;
    delete count->Unlink();
    return true;
}

// Whether a clause says its act happens often (よく聞かれる疑問 "questions that are frequently
// asked"): what is often done is done to many of the noun, which English says in the plural. The
// clauses and noun groups inside it speak of their own nouns.
bool SaysHowOften(const EnglishNode* node, int depth)
{
    if (node == nullptr || depth > 100)
        return false;
    if (node->IsWord())
        return node->text == "frequently" || node->text == "often" || node->text == "commonly";
    if (depth > 0 && (node->kind == K::kNP || node->kind == K::kRC || node->kind == K::kPP))
        return false;
    for (const EnglishNode* child = node->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (SaysHowOften(child, depth + 1))
            return true;
    return false;
}

// True for a phrase with a member that points (この "this"): it points at the whole that 群 names,
// and the compound keeps its order ("this script group", not "the group of this scripts").
bool HasPointingMember(const PhraseNode& phrase)
{
    int steps = 0;
    for (const PhraseNode* m = LastMember(phrase); IsRealPhrase(m) && ++steps < 1000; m = m->prev)
        if (const JDTransElem* elem = PhraseWordElement(*m); elem != nullptr && elem->word != nullptr &&
                                                             elem->word->epos == K::kDM)
            return true;
    return false;
}

bool HasListedMember(const EnglishNode* group)
{
    for (const EnglishNode* child = group->FirstChild(); child != nullptr; child = child->next)
        if (child->IsReal() && child->kind == K::kPOSTP)
            return true;
    return false;
}

// The members joined to group by a comma ("files, directories and links"), made plural with it.
void PluralizeCommaMembers(EnglishNode* group, int depth)
{
    for (EnglishNode* child = group->FirstChild(); child != nullptr && depth < 100; child = child->next) {
        if (!child->IsReal() || child->kind != K::kPOSTP)
            continue;
        EnglishNode* listed = child->FirstChild();
        const EnglishNode* word = child->LastChild();
        if (listed == nullptr || listed->kind != K::kNP || word == nullptr || word->kind != K::kPOST || word->text != ",")
            continue;
        if (PluralizeListedNoun(NounArticles::FindNounWord(listed))) {
            listed->number = 2;
            PluralizeCommaMembers(listed, depth + 1);
        }
    }
}

// A noun group that a counting word begins ("many files", "multiple files").
bool IsCountedGroup(const EnglishNode* group)
{
    const EnglishNode* first = group->FirstChild();
    for (int depth = 0; first != nullptr && first->kind == K::kNP && depth < 100; ++depth)
        first = first->FirstChild();
    if (first == nullptr || (first->kind != K::kDMP && first->kind != K::kAP_SIMPLE))
        return false;
    const EnglishNode* word = first->FirstChild();
    return (first->articleFlags & 3) == 3 || (word != nullptr && (word->articleFlags & 3) == 3);
}

// The member listed (its noun group) before the head of group, joined by や (ya) or by a comma. A
// list that has a や speaks of kinds: every common noun of it goes plural, the head as well. So does
// a list of nouns joined as one group (joined) that a counting word begins: the count is of every
// noun listed ("many files and directories").
void PluralizeList(bool ya, bool joined, EnglishNode* listed, EnglishNode* group, EnglishNode* head)
{
    if (listed == nullptr || listed->kind != K::kNP)
        return;
    EnglishNode* word = NounArticles::FindNounWord(listed);
    // A member joined by a comma is in such a list when a や joined nouns inside it.
    // (と after a noun may also compare, as in Unix と同様、"as in Unix": the joined group is then no
    // case of a verb.)
    const bool counted = joined && IsCountedGroup(listed) && (listed->number == 2 || IsPlural(word));
    if (!(ya ? PluralizeListedNoun(word) : (IsPlural(word) && HasListedMember(listed)) || counted))
        return;
    listed->number = 2;
    if (ya)
        PluralizeCommaMembers(listed, 0);
    if (PluralizeListedNoun(head))
        group->number = 2;
}

// A noun whose English closes a list of examples ("etc." of 等).
bool IsExampleCloser(const JDTransElem* elem)
{
    return elem != nullptr && elem->word != nullptr && elem->word->text == "etc.";
}

// A counting word the analysis gave to the first noun of a compound counts the whole compound
// (複数の Linux ディストリビューション "multiple Linux distributions", not "multiple Linuxes
// distribution"): the adjunct stays singular and the head takes the plural. True when the counting
// word keeps the article away ("most Linux users"), as it would before the head itself. adjacent:
// the adjunct is the compound's noun right before the head.
bool PassCountToHead(EnglishNode* adjunct, EnglishNode* group, EnglishNode* head, bool adjacent)
{
    if (adjunct == nullptr || head == nullptr || head->kind != K::kN)
        return false;
    // The counting word may stand in an adjunct of the adjunct (様々な Linux 配布者).
    const EnglishNode* first = adjunct->FirstChild();
    for (int depth = 0; first != nullptr && first->kind == K::kNP && depth < 100; ++depth)
        first = first->FirstChild();
    // A noun whose translation is a counting adjective (一部 "some") is that word alone, which asks
    // for the plural of the noun it stands right before (一部言語 "some languages").
    const bool countingWord = adjacent && first != nullptr && first->kind == K::kA && first->transElem != nullptr &&
                              std::find(first->transElem->ginfo.begin(), first->transElem->ginfo.end(),
                                        kModPlural) != first->transElem->ginfo.end();
    if ((!IsPlural(adjunct) && !countingWord) ||
        (!countingWord && (first == nullptr || (first->kind != K::kDMP && first->kind != K::kAP_SIMPLE))))
        return false;
    // A noun said as an adjective (類似の "similar") counts nothing: "similar media" is plural of
    // itself, and the compound's head keeps its own number.
    const EnglishNode* word = first->FirstChild();
    const bool noArticle = (first->articleFlags & 3) == 3 || (word != nullptr && (word->articleFlags & 3) == 3);
    if (!noArticle && word != nullptr && word->GetEWord() != nullptr && word->GetEWord()->epos == K::kN)
        return false;
    adjunct->SetNumber(1);
    if (EnglishNode* noun = NounArticles::FindNounWord(adjunct))
        noun->SetNumber(1);
    MakePlural(group, head);
    return noArticle;
}

// この, その or あの before a noun: the determiner "this", "that" points at it.
bool IsDemonstrative(const PhraseNode& phrase)
{
    if (phrase.data.entry == nullptr || IsRealPhrase(phrase.FirstChild()))
        return false;
    const std::string& word = phrase.data.entry->headword;
    return word == "\x82\xB1\x82\xCC" || word == "\x82\xBB\x82\xCC" || word == "\x82\xA0\x82\xCC";  // この その あの
}

// Every dependent of member is a noun of its compound (X アプリケーション), none a noun with の; a
// demonstrative may open it (この文書): the compound names a thing "whole" can stand before.
bool OnlyCompoundNouns(const PhraseNode& member, bool top = true)
{
    int steps = 0;
    for (const PhraseNode* child = member.FirstChild(); IsRealPhrase(child); child = child->next) {
        if (top && IsDemonstrative(*child))
            continue;
        if (++steps > 1000 || !child->IsNoun() || !(IsCompoundMember(*child) || child->IsBareNoun()) ||
            !OnlyCompoundNouns(*child, false))
            return false;
    }
    return true;
}

// A NONE word standing for a phrase that has no English form of its own here.
EnglishNode* NoneWord(PhraseNode* member)
{
    auto* word = new EnglishNode(PhraseWordText(*member).c_str(), K::kNONE, member, 0);
    word->SetTransElem(PhraseWordElement(*member));
    return word;
}

EnglishNode* CommaGroup(PhraseNode* member)
{
    auto* group = new EnglishNode(K::kSYMP);
    group->AppendChild(new EnglishNode(",", K::kFIX, member, 0));
    return group;
}

// 0 (no clause form), 19 (to-infinitive) or 69 (relative clause) for a clause modifying head.
std::int32_t ChooseModifierClauseForm(const PhraseNode& head, const PhraseNode& member)
{
    if (member.complementAttrCode != 0)
        return 0;
    const PhraseCandidate* first = head.candidates.empty() ? nullptr : &head.candidates.front();
    const bool relativeHead = first != nullptr && (first->code == 513 || first->code == 515);
    // A verb with いる says what the thing does or has had done to it ("the software provided"),
    // never what it is for.
    if (!IsPlainJEMode() || member.IsAdjective() || relativeHead || IsAspectAuxiliaryOfTeVerb(member))
        return kRelativeClause;
    // A verb's clause on もの says what the thing is or does, never what it is for: 機能するもの is
    // "what works", not "a thing to work".
    if (IsMonoHead(head) && IsVerbClauseOnMono(member))
        return kRelativeClause;
    if (!member.data.items.empty() &&
        !(member.data.items.size() == 1 && member.extraCodes.size() == 1 &&
          (member.GetFunctionWordCode(0) & 0xF000) == 0x5000))
        return kRelativeClause;
    const int binding = member.CheckCase71Binding();
    if (binding > 0)
        return kRelativeClause;
    if (binding < 0) {
        const PhraseCandidate* current = head.GetCurrentCandidate();
        if (current != nullptr && !current->semantic.IsABS())
            return kRelativeClause;
    }
    // The noun is who or what does the act (ファイルを所有するユーザー "the user who owns the file",
    // ただ動作するシステム "a system that just works"), never what it is for.
    if (HeadNounIsClauseSubject(member, false))
        return kRelativeClause;
    return kToInfinitive;
}

// The preposition a clause on a noun leaves at its end when the noun is what that preposition of its
// verb's English governs (そのデバイスが属するグループ "the group the device belongs to", ユーザが見る
// ファイル "the file a user looks at"): the clause says its own subject with が and no に phrase, and
// the one case of its translation that a preposition leads is left empty for the noun. Null for any
// other clause.
const char* StrandedPreposition(const PhraseNode& clause)
{
    constexpr std::int32_t kPrepositionWord = 78;
    if (!IsPlainJEMode() || !clause.IsVerb() || clause.data.entry == nullptr)
        return nullptr;
    bool subject = false;
    for (const PhraseNode* child = clause.FirstChild(); IsRealPhrase(child); child = child->next) {
        if (child->caseCode == PhraseCodes::kCaseNi)
            return nullptr;
        subject = subject || child->caseCode == PhraseCodes::kSubjectGa;
    }
    const JDTrans* trans = clause.GetSelectedTranslation();
    const PhraseCandidate* frame = clause.GetCurrentCandidate();
    if (!subject || trans == nullptr || frame == nullptr)
        return nullptr;
    const char* found = nullptr;
    for (const JDTransElem& element : trans->elems) {
        if (element.word == nullptr || element.word->epos != kPrepositionWord || element.caseNo < 1 ||
            static_cast<std::size_t>(element.caseNo) > frame->members.size())
            continue;
        if (IsRealPhrase(GetMemberPhrase(frame->members[static_cast<std::size_t>(element.caseNo - 1)])))
            continue;
        if (found != nullptr)
            return nullptr;
        found = element.word->text.c_str();
    }
    return found;
}

// The relative word opening a clause that modifies a noun when the noun is the clause's subject
// (the clause left its subject place empty): the relative table picks the word by the noun's
// category, "that" when none fits. The word takes over the empty marker.
void MakeRelativeWord(const PhraseNode& head, PhraseNode& member, EnglishNode& marker, const EnglishNode* headWord)
{
    // Only the gap left for a missing subject: a subject the options or a heading suppress leaves
    // the verb without one, and the noun may be its object. An object relative reads as plain
    // English without its word ("the book he wrote").
    const auto realChild = [](const EnglishNode* node, int kind) -> EnglishNode* {
        EnglishNode* child = node != nullptr ? node->FirstChild() : nullptr;
        return child != nullptr && child->IsReal() && child->kind == kind ? child : nullptr;
    };
    EnglishNode* sc = marker.next != nullptr && marker.next->IsReal() && marker.next->kind == K::kSC ? marker.next : nullptr;
    EnglishNode* subject = realChild(sc, K::kSUBJP);
    const EnglishNode* gap = realChild(subject, K::kNULLP);
    if (gap == nullptr || gap->code != kMissingSubjectGap || !marker.text.empty() || IsPunctuationPhrase(head))
        return;
    const RelativeInfo& row = FindRelativeInfo(&head, kRoleSubject, 0);
    if (row.word.empty())
        return;
    marker.kind = K::kR;
    marker.text = row.word;
    marker.wordClass = row.wordClass;
    marker.caseCode = kRoleSubject;
    marker.SetRelatedPhrase(&member);
    // The verb agrees with the noun the relative word stands for ("a file that grows").
    subject->person = 3;
    subject->number = headWord != nullptr && headWord->number == 2 ? 2 : 1;
}

// A clause on a noun whose clause says what it holds to be so (可能性, 事実; "that" in the dictionary)
// opens with "that" when it keeps its own subject: "the possibility that there is a bug", "the fact
// that a file breaks", not "the possibility there is a bug".
void MakeContentThat(const PhraseNode& head, EnglishNode& marker)
{
    if (!marker.text.empty() || !NounTakesThatClause(head))
        return;
    EnglishNode* sc = marker.next != nullptr && marker.next->IsReal() && marker.next->kind == K::kSC ? marker.next : nullptr;
    const EnglishNode* subject = sc != nullptr ? sc->FirstChild() : nullptr;
    if (subject == nullptr || !subject->IsReal() || subject->kind != K::kSUBJP)
        return;
    const EnglishNode* first = subject->FirstChild();
    if (first == nullptr || !first->IsReal() || first->kind == K::kNULLP)
        return;
    marker.text = "that";
}

// True when the word of an element is one English says as a preposition (PREP).
bool SaysPreposition(const JDTransElem* elem)
{
    return elem != nullptr && elem->word != nullptr &&
           std::find(elem->ginfo.begin(), elem->ginfo.end(), kPrepositionWord) != elem->ginfo.end();
}

// True when the word of an element follows the name it goes with (POST): a company's legal form,
// "Co., Ltd.".
bool SaysAfterName(const JDTransElem* elem)
{
    return elem != nullptr && elem->word != nullptr &&
           std::find(elem->ginfo.begin(), elem->ginfo.end(), kAfterNameWord) != elem->ginfo.end();
}

// The word that says phrase itself in group, found depth first; null when there is none.
EnglishNode* OwnWord(EnglishNode* group, const PhraseNode* phrase)
{
    for (EnglishNode* child = group->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        if (child->IsWord() && child->sourcePhrase == phrase)
            return child;
        if (EnglishNode* found = OwnWord(child, phrase))
            return found;
    }
    return nullptr;
}

// Whether a list of nouns stands anywhere in group: a noun joined to it by "and" or "or".
bool ListsNouns(const EnglishNode* group)
{
    for (const EnglishNode* child = group->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (child->kind == K::kPOSTP || ListsNouns(child))
            return true;
    return false;
}

// A noun a company's legal form goes with is the company's name: it opens with a capital, as a
// name does, whatever the dictionary's word for it ("sigma" of シグマ is "Sigma Co., Ltd.").
void SpellAsName(EnglishNode* word)
{
    if (word != nullptr && !word->text.empty() && std::islower(static_cast<unsigned char>(word->text.front())) != 0)
        word->text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(word->text.front())));
}

}  // namespace

// Of its own translations a noun of place or purpose takes the first that English says as a
// preposition, in the order English prefers.
const char* RelationPreposition(const PhraseNode& member, const JDTransElem* elem)
{
    struct Relation {
        const char* translation;
        const char* preposition;
    };
    static constexpr std::array<Relation, 10> kRelations = {{
        {"on", "on"}, {"in", "in"}, {"under", "under"}, {"inside", "inside"}, {"within", "within"},
        {"among", "among"}, {"below", "below"}, {"above", "above"}, {"across", "across"}, {"for", "for"},
    }};
    if (!IsPlainJEMode() || elem == nullptr || elem->word == nullptr || elem->word->epos != EnglishNode::kN)
        return nullptr;
    const PhraseNode* only = LastMember(member);
    if (only == nullptr || IsRealPhrase(only->prev) || !only->IsNoun() || only->IsPredicate() ||
        !(IsCompoundMember(*only) || only->IsBareNoun() || only->caseCode == kCaseNo))
        return nullptr;
    const JDPattern* pattern = member.GetSelectedPattern();
    if (pattern == nullptr)
        return nullptr;
    const auto hasTranslation = [pattern](const char* text) {
        return std::any_of(pattern->trans.begin(), pattern->trans.end(), [text](const JDTrans& trans) {
            const JDTransElem* own = trans.GetCurrentElem();
            return own != nullptr && own->word != nullptr && own->word->text == text;
        });
    };
    // A noun whose word is a preposition of its own (以外 "other than", 際 "on the occasion of")
    // says it as it stands.
    const std::string& word = elem->word->text;
    if (std::find(elem->ginfo.begin(), elem->ginfo.end(), kPrepositionWord) != elem->ginfo.end())
        return word.c_str();
    static constexpr std::array<const char*, 5> kOpenings = {"with ", "on ", "in ", "at ", "instead "};
    if (word.ends_with(" of") && std::any_of(kOpenings.begin(), kOpenings.end(), [&word](const char* opening) {
            return word.starts_with(opening);
        }))
        return word.c_str();
    // A noun of place says one in its word ("above", "in", "through"); a noun of purpose
    // (用) has the purpose among its senses.
    const bool place = word == "through" || std::any_of(kRelations.begin(), kRelations.end() - 1, [&word](const Relation& r) {
                           return word == r.translation;
                       });
    if (!place && !hasTranslation(kRelations.back().translation))
        return nullptr;
    for (const Relation& relation : kRelations)
        if (hasTranslation(relation.translation))
            return relation.preposition;
    return nullptr;
}

EnglishNode* EnglishGenerator::BuildPossessivePronoun(PhraseNode* phrase, const JDTransElem* element,
                                                      EnglishNode* head)
{
    auto* group = new EnglishNode(K::kDMP);
    const std::string text = element != nullptr && element->word != nullptr
                                 ? element->word->text
                                 : (phrase != nullptr ? PhraseWordText(*phrase) : std::string());
    auto* pronoun = new EnglishNode(text.c_str(), K::kI, phrase, 0);
    pronoun->SetTransElem(element);
    pronoun->caseCode = kRolePossessive;
    group->articleFlags = pronoun->articleFlags = 0x103;
    group->AppendChild(pronoun);
    group->SetSourcePhrase(phrase);
    if (head != nullptr && head->text == "one") {
        pronoun->caseCode = kRolePossessivePronoun;
        head->text.clear();
        group->number = pronoun->number;
        head->numberKind = 1;
        if (EnglishNode* parent = head->GetParent(); parent != nullptr && parent->IsReal())
            parent->numberKind = 1;
    }
    if (phrase != nullptr && phrase->data.subResult != nullptr)
        GenerateBracketGroups(phrase->data.subResult, group);
    return group;
}

EnglishNode* EnglishGenerator::BuildPlacePhrase(PhraseNode* member, const char* preposition)
{
    auto* phrase = new EnglishNode(K::kPP);
    EnglishNode* word = phrase->AppendChild(new EnglishNode(preposition, K::kP, member, 0));
    PhraseNode* place = LastMember(*member);
    place->consumedMark = 1;
    NounGroupRequest request;
    request.articleRequest = kTheRequired;
    request.leadWord = word;
    if (EnglishNode* noun = BuildNounGroup(place, request))
        phrase->AppendChild(noun);
    if (member->data.subResult != nullptr)
        GenerateBracketGroups(member->data.subResult, phrase);
    return phrase;
}

EnglishNode* EnglishGenerator::BuildCoordination(PhraseNode* member, PhraseNode* phrase, std::int32_t role)
{
    auto* group = new EnglishNode(K::kPARAP);
    group->code = kCoordinationOrigin;
    auto* mark = new EnglishNode("", K::kD, phrase, kParticleMo);
    mark->code = kCoordinationOrigin;
    group->AppendChild(mark);
    NounGroupRequest request;
    request.role = role;
    request.articleRequest = kDefiniteWanted;
    if (EnglishNode* noun = BuildNounGroup(member, request))
        group->AppendChild(noun);
    auto* word = new EnglishNode("and", K::kPARA, member, kParticleMo);
    word->code = kCoordinationOrigin;
    group->AppendChild(word);
    if (member->data.subResult != nullptr)
        GenerateBracketGroups(member->data.subResult, group);
    return group;
}

void EnglishGenerator::PlaceNounModifiers(PhraseNode* phrase, EnglishNode* group, EnglishNode* head,
                                          EnglishNode* anchor, std::int32_t role, std::int32_t headKind,
                                          std::int32_t relativeFlag, ModifierPlacement& placement)
{
    if (phrase == nullptr || group == nullptr)
        return;
    Slots slots;
    InsertMarkers(group, slots);
    slots.post = anchor != nullptr ? anchor : (head != nullptr ? head : group->LastChild()->prev);
    slots.symbolHead = phrase->IsSymbolEntry() || placement.sourceOrder;
    const bool chinese = IsJCMode();
    // A clause that modifies the head: reduced to a participle where English allows, else a
    // relative clause or an infinitive after the head.
    const auto placeClause = [&](PhraseNode* clauseMember, std::int32_t clausePosition, std::int32_t givenForm = 0) {
        const std::int32_t form = givenForm != 0 ? givenForm : ChooseModifierClauseForm(*phrase, *clauseMember);
        const int savedMode = SubjectMode();
        if (clauseMember->kind != 3 && clauseMember->kind != 5 && clauseMember->kind != 6)
            SetSubjectMode(2);
        GenPhraseWork work;
        EnglishNode* clause = GenerateClause(clauseMember, form, work, 0);
        SetSubjectMode(savedMode);
        EnglishNode* dsm = nullptr;
        for (EnglishNode* child = clause != nullptr ? clause->FirstChild() : nullptr;
             child != nullptr && child->IsReal(); child = child->next)
            if (child->kind == K::kDSM) {
                dsm = child;
                break;
            }
        if (dsm == nullptr) {
            if (clause != nullptr) {
                clause->Clear();
                delete clause;
            }
        } else {
            for (int moves = 0; moves < kMaxMoves && clause->FirstChild() != dsm; ++moves)
                clause->AppendChild(clause->FirstChild()->Unlink());
            // Many of them, not the ones the reader knows: no article ("answers questions that are
            // frequently asked").
            if (IsPlainJEMode() && head != nullptr && !IsCompoundMember(*phrase) && !phrase->IsBareNoun() && SaysHowOften(clause, 0) &&
                PluralizeListedNoun(head)) {
                group->number = 2;
                placement.articleFlags = NounArticles::kNoArticle;
            }
            EnglishNode* extra = nullptr;
            EnglishNode* reduced = nullptr;
            // A verb's clause on もの keeps its whole form, which English says as "what"
            // (探しているもの "what you are looking for", not "a searching thing").
            const bool reducible = (headKind == K::kN || headKind == K::kPN) &&
                                   (work.HasCode(kRelativeClause) || form == kToInfinitive) &&
                                   clausePosition != kAfter &&
                                   !(IsMonoHead(*phrase) && IsVerbClauseOnMono(*clauseMember) && form != kToInfinitive);
            if (reducible)
                reduced = ReduceRelativeClause(clause, relativeFlag != 0, form == kToInfinitive, &extra);
            if (reduced != nullptr) {
                clause->Clear();
                delete clause;
                clauseMember->stateHigh |= 0x2u;
                // A participle with words of its own follows the noun ("the condition
                // specified by the GPL"); a bare one goes before it ("an installed package").
                EnglishNode* count = ComparesWithThan(*clauseMember) ? CountingComparative(reduced) : nullptr;
                if (count != nullptr) {
                    // "more files than this": the count before the noun, what it is compared with after.
                    const bool mass = count->FirstChild() != nullptr && count->FirstChild()->text == "much";
                    slots.Adjective()->InsertAfter(count->Unlink());
                    InsertPost(slots, reduced, true);
                    if (!mass)
                        MakePlural(group, head);
                } else if ((reduced->code == 2 || headKind == K::kPN || ComparesWithThan(*clauseMember)) &&
                           clausePosition != kBefore)
                    InsertPost(slots, reduced, true);
                else
                    slots.Adjective()->InsertAfter(reduced);
                if (extra != nullptr)
                    InsertPost(slots, extra, true);
            } else {
                if (work.HasCode(kRelativeClause)) {
                    clause->kind = K::kRC;
                    if (IsPlainJEMode()) {
                        MakeRelativeWord(*phrase, *clauseMember, *dsm, head);
                        MakeContentThat(*phrase, *dsm);
                    }
                }
                if (const char* preposition = StrandedPreposition(*clauseMember)) {
                    // It closes the clause's core, after the verb and whatever follows it.
                    EnglishNode* core = clause->FirstChild();
                    while (core != nullptr && core->IsReal() && core->kind != K::kSC)
                        core = core->next;
                    if (core != nullptr && core->IsReal())
                        core->AppendChild(new EnglishNode(preposition, K::kP, clauseMember, 0));
                }
                if (head != nullptr) {
                    dsm->person = head->person;
                    dsm->number = head->number;
                }
                if (clausePosition == kBefore || chinese)
                    slots.Adjective()->InsertAfter(clause);
                else
                    InsertPost(slots, clause, true);
            }
        }
    };
    for (PhraseNode* member = LastMember(*phrase); IsRealPhrase(member); member = member->prev) {
        if (member->consumedMark != 0 && !(StateBit(*member, 17) && !StateBit(*member, 31)))
            continue;
        const std::int32_t position = member->classCode.ToWordCode3();
        const JDTransElem* elem = PhraseWordElement(*member);
        const std::int32_t epos = elem != nullptr ? elem->word->epos : -1;
        std::vector<int> codes;
        bool predicateBranch = false;
        bool adjectiveNoun = false;
        bool modifierNoun = false;
        bool possessive = false;
        bool nounBuilt = false;
        if (StateBit(*member, 17)) {
            continue;
        } else if (IsCompoundMember(*member) || member->IsBareNoun()) {
            // A compound member stands before its head as a noun adjunct; one of purpose (用) says
            // what it is for after the head, as it does with の ("software for the desktop").
            const char* preposition = IsPlainJEMode() ? RelationPreposition(*member, elem) : nullptr;
            if (preposition != nullptr && std::string_view(preposition) == "for" && elem->word->text != "for") {
                InsertPost(slots, BuildPlacePhrase(member, preposition), true);
            } else if (IsPlainJEMode() && member == LastMember(*phrase) && head != nullptr && head->kind == K::kN &&
                       (SaysAfterName(elem) ||
                        (SaysAfterName(PhraseWordElement(*phrase)) && !IsCompoundMember(*phrase) && !phrase->IsBareNoun()))) {
                // A company's legal form follows its name, before it or after it in the compound
                // (株式会社シグマ, シグマ株式会社 "Sigma Co., Ltd."); the whole is a name and takes no
                // article.
                NounGroupRequest request;
                request.articleRequest = NounArticles::kNoArticle;
                if (EnglishNode* noun = BuildNounGroup(member, request)) {
                    EnglishNode* form = SaysAfterName(elem) ? OwnWord(noun, member) : nullptr;
                    if (form == nullptr) {
                        SpellAsName(NounArticles::FindNounWord(noun));
                    } else {
                        // Another company listed before this one hangs on the form (株式会社シグマと
                        // 株式会社タウ): it stays before the name, the form alone follows the name, and
                        // the two are said together ("Sigma Co., Ltd. and Tau Co., Ltd. agree").
                        SpellAsName(head);
                        head->InsertAfter(form->Unlink());
                        if (ListsNouns(noun))
                            group->number = 2;
                    }
                    if (form == nullptr || noun->FirstChild() != nullptr)
                        slots.Adjective()->InsertAfter(noun);
                    else
                        delete noun;
                }
                placement.articleFlags = NounArticles::kNoArticle;
            } else if (IsPlainJEMode() && member == LastMember(*phrase) && head != nullptr && head->kind == K::kN &&
                       SaysPreposition(PhraseWordElement(*phrase)) && OpensWithNumber(*member)) {
                // A noun said as a preposition (経てば "after") goes before the quantity it is said
                // of: 1ヶ月ほど経てば "after about 1 month", not "an about 1 month after".
                NounGroupRequest request;
                request.articleRequest = kDefiniteWanted;
                if (EnglishNode* noun = BuildNounGroup(member, request))
                    InsertPost(slots, noun, true);
                placement.articleFlags = NounArticles::kNoArticle;
                nounBuilt = true;
            } else if (IsPlainJEMode() && IsGatheringHead(*phrase) && member == LastMember(*phrase) && head != nullptr &&
                       head->kind == K::kN && !member->IsSymbolEntry() && !HasPointingMember(*member)) {
                // The nouns 群 gathers follow it in the plural: スクリプト群 "the group of scripts",
                // not "the script group".
                auto* of = new EnglishNode(K::kPP);
                EnglishNode* word = of->AppendChild(new EnglishNode("of", K::kP, member, 0));
                NounGroupRequest request;
                request.articleRequest = NounArticles::kNoArticle;
                request.leadWord = word;
                if (EnglishNode* noun = BuildNounGroup(member, request)) {
                    if (PluralizeListedNoun(NounArticles::FindNounWord(noun)))
                        noun->number = 2;
                    of->AppendChild(noun);
                }
                InsertPost(slots, of, true);
            } else if (!(member->shortMarks & 8) && position != kAfter) {
                // A number right after a noun of the same compound names a version or a part of
                // it ("Debian 8 Jessie"), not a count: it stays among the adjuncts in its place.
                const PhraseNode* before = member->prev;
                const bool named = IsRealPhrase(before) && (IsCompoundMember(*before) || before->IsBareNoun()) &&
                                   !before->IsPhraseClass20();
                if (member->IsPhraseClass20() && !named && SpecialParticle(*member) != kSpecialSymbol) {
                    // Before a symbol head a number keeps its place among the words it follows
                    // ("Jessie (Debian 8)").
                    EnglishNode* number = BuildNounModifier(*this, member, codes);
                    if (slots.symbolHead)
                        InsertPost(slots, number, true);
                    else
                        (chinese ? slots.Adjective() : slots.Number())->InsertAfter(number);
                } else {
                    if (SpecialParticle(*member) == kSpecialSymbol)
                        slots.Parallel()->InsertAfter(CommaGroup(member));
                    NounGroupRequest request;
                    request.articleRequest = kDefiniteWanted;
                    EnglishNode* noun = BuildNounGroup(member, request);
                    // A quantity before a limit (1GB以上) keeps its own number: the limit counts nothing.
                    const bool limited = LimitAfterQuantity(*phrase, *member) != nullptr;
                    const bool measure = !limited && head != nullptr && head->kind == K::kN && !head->text.empty() &&
                                         std::isalpha(static_cast<unsigned char>(head->text.front())) != 0 &&
                                         JoinMeasureBeforeNoun(noun);
                    const bool counted = !limited && !measure &&
                                         PassCountToHead(noun, group, head, member == LastMember(*phrase));
                    // Nouns listed with the compound's first noun (オペレーティングシステムやアプリケーション
                    // パッケージ) list kinds of the whole compound: "application packages".
                    EnglishNode* adjunctWord = NounArticles::FindNounWord(noun);
                    if (!counted && HasListedMember(noun) && IsPlural(adjunctWord) && PluralizeListedNoun(head)) {
                        adjunctWord->SetNumber(1);
                        noun->number = 1;
                        group->number = 2;
                    }
                    if (MovePhrasesAfterHead(noun, slots, !ClauseOpensQuotation(*member)) && head != nullptr &&
                        head->kind == K::kN) {
                        noun->SetNumber(1);
                        if (EnglishNode* word = NounArticles::FindNounWord(noun))
                            word->SetNumber(1);
                        MakePlural(group, head);
                    }
                    const JDPattern* pattern = member->GetSelectedPattern();
                    if (member->IsSymbolEntry())
                        placement.articleFlags = 0x403;
                    else if (counted)
                        placement.articleFlags = NounArticles::kNoArticle;
                    else if (pattern != nullptr && pattern->nounType != 0)
                        placement.articleFlags = 0x401;
                    slots.Adjective()->InsertAfter(noun);
                }
            } else {
                NounGroupRequest request;
                request.articleRequest = NounArticles::kNoArticle;
                InsertPost(slots, BuildNounGroup(member, request), true);
            }
            nounBuilt = true;
        } else if (member->caseCode == kCaseNo) {
            PhraseNode* inner = LastMember(*member);
            if (PhraseNode* purpose = head != nullptr && head->kind == K::kN ? PurposeClauseBeforeTame(*member) : nullptr) {
                EnglishNode* const before = slots.post;
                placeClause(purpose, kAfter, kToInfinitive);
                if (slots.post != before && slots.post->sourcePhrase == nullptr)
                    slots.post->SetSourcePhrase(purpose);
                purpose->consumedMark = 1;
                member->consumedMark = 1;
                continue;
            }
            // A clause inside a compound or a symbol would split it ("the mount when you mount option"):
            // there the noun keeps its own English.
            if (head != nullptr && head->kind == K::kN && !slots.symbolHead && !InCompound(*phrase) &&
                TimeClauseBeforeNo(*member) != nullptr)
                if (EnglishNode* when = GenerateConditionClause(member, "when")) {
                    InsertPost(slots, when, true);
                    member->consumedMark = 1;
                    continue;
                }
            const std::string peopleCount =
                IsPlainJEMode() && inner == nullptr && head != nullptr && head->kind == K::kN ? CountOfPeople(*member, elem)
                                                                                               : std::string();
            if (!peopleCount.empty()) {
                // A count of people before の counts the noun it modifies, which names the people:
                // 10人のユーザ is "ten users", 二人の開発者 "two developers", without the counter.
                auto* count = new EnglishNode(K::kDMP);
                auto* word = new EnglishNode(peopleCount.c_str(), K::kA, member, 0);
                word->SetTransElem(elem);
                count->AppendChild(word);
                slots.Number()->InsertAfter(count);
                codes.push_back(peopleCount == "one" ? kModSingular : kModPlural);
                nounBuilt = true;
            } else if (IsPlainJEMode() && inner != nullptr && IsExampleCloser(elem) && head != nullptr) {
                // Nouns closed by 等 give examples of the head (vim や emacs 等のエディター): "editors
                // such as vim and emacs etc.", not "the vim and emacs etc. editor".
                EnglishNode* examples = BuildPlacePhrase(member, kExamplesPreposition);
                auto* closer = new EnglishNode(elem->word->text.c_str(), K::kFIX, member, 0);
                closer->SetTransElem(elem);
                examples->AppendChild(closer);
                InsertPost(slots, examples, true);
                MakePlural(group, head);
                nounBuilt = true;
            } else if (epos == K::kI && head != nullptr && head->kind == K::kN && inner == nullptr) {
                EnglishNode* pronoun = BuildPossessivePronoun(member, elem, head);
                if (position == kAfter)
                    InsertPost(slots, pronoun, true);
                else
                    slots.Determiner()->InsertAfter(pronoun);
            } else if (!IsJKMode() && IsDeterminerNoun(*member)) {
                // After a determiner an ordinal takes no article of its own: この3つ目のフィールド "this
                // third field", not "this the third field".
                EnglishNode* modifier = BuildNounModifier(*this, member, codes,
                                                          FollowsDeterminer(*member) ? NounArticles::kNoArticle : 0);
                if (position == kAfter)
                    InsertPost(slots, modifier, true);
                else
                    (chinese ? slots.Adjective() : slots.Number())->InsertAfter(modifier);
            } else if (const char* preposition = RelationPreposition(*member, elem); preposition != nullptr) {
                InsertPost(slots, BuildPlacePhrase(member, preposition), true);
                nounBuilt = true;
            } else if (member->IsPredicate()) {
                predicateBranch = true;
            } else if ((IsAttributiveWord(elem) || (IsModifierNounWord(elem) && head != nullptr && head->kind == K::kN)) &&
                       HasOnlyMembersForHead(*member)) {
                // A noun whose translation is an adjective (特定の "specific") modifies as one; the
                // nouns it was said of follow the head (Linux の特定のディストリビューション "a
                // specific distribution of Linux"). A personal pronoun among them is the head's
                // possessive (あなたのメインのアカウント "your main account").
                predicateBranch = true;
                adjectiveNoun = IsAttributiveWord(elem);
                modifierNoun = !adjectiveNoun;
                for (PhraseNode* of = inner; IsRealPhrase(of); of = of->prev) {
                    const JDTransElem* ofElem = PhraseWordElement(*of);
                    if (of->IsPredicate()) {
                        placeClause(of, of->classCode.ToWordCode3());
                    } else if (of->caseCode != kCaseNo) {
                        InsertPost(slots, GenerateNounPhrase(of), true);
                    } else if (head != nullptr && head->kind == K::kN && ofElem != nullptr && ofElem->word != nullptr &&
                        ofElem->word->epos == K::kI && LastMember(*of) == nullptr) {
                        slots.Determiner()->InsertAfter(BuildPossessivePronoun(of, ofElem, head));
                        possessive = true;
                    } else
                        InsertPost(slots, GenerateNounPhrase(of), true);
                }
            } else if (IsPlainJEMode() && position != kAfter &&
                       (HasAttributiveNa(*member) || (IsClassifierNoun(*member, elem, head) && !SaysItsOwnDeterminer(*member)))) {
                NounGroupRequest request;
                request.articleRequest = kDefiniteWanted;
                EnglishNode* noun = BuildNounGroup(member, request);
                JoinMeasureBeforeNoun(noun);
                // A heading keeps no article, even where "of the" would have stood ("User home
                // directory").
                if (IsBareNounStandingAlone(phrase))
                    noun->articleFlags = NounArticles::kNoArticle;
                slots.Adjective()->InsertAfter(noun);
                nounBuilt = true;
            } else {
                EnglishNode* noun = GenerateNounPhrase(member);
                if (position == kBefore || chinese) {
                    slots.Adjective()->InsertAfter(noun);
                } else {
                    InsertPost(slots, noun, true);
                    // "part" said of a whole after "of" is a share of it, not one piece of several
                    // the reader knows: "upgrade part of the system", "part of Debian".
                    if (IsPlainJEMode() && head != nullptr && head->kind == K::kN && head->text == "part")
                        placement.articleFlags = NounArticles::kNoArticle;
                    // "many" said of a whole count its members: "many of the packages",
                    // and the verb agrees with them.
                    if (IsPlainJEMode() && head != nullptr && head->kind == K::kN &&
                        head->text == "many") {
                        EnglishNode* whole = noun->kind == K::kNP ? noun : noun->LastChild();
                        if (whole != nullptr && whole->kind == K::kNP &&
                            PluralizeListedNoun(NounArticles::FindNounWord(whole))) {
                            MakePlural(whole, nullptr);
                            MakePlural(group, head);
                            head->numberKind = 1;
                            group->numberKind = 1;
                        }
                    }
                    // The count 数 of a noun (バグの数) counts its members: "the number of bugs",
                    // plural and without an article of their own, as English counts a kind.
                    if (IsPlainJEMode() && head != nullptr && head->kind == K::kN && IsCountOfMembers(*phrase)) {
                        EnglishNode* whole = noun->kind == K::kNP ? noun : noun->LastChild();
                        if (whole != nullptr && whole->kind == K::kNP && !HasDeterminerOrSuperlative(whole, 0) &&
                            PluralizeListedNoun(NounArticles::FindNounWord(whole))) {
                            MakePlural(whole, nullptr);
                            DropLeadingArticle(whole);
                        }
                    }
                    // "one" of a whole (クライアントの一つ) is one of its members, which English
                    // counts in the plural: "one of the clients"; the verb agrees with "one".
                    if (IsPlainJEMode() && head != nullptr && head->kind == K::kN && head->text == "one") {
                        EnglishNode* whole = noun->kind == K::kNP ? noun : noun->LastChild();
                        if (whole != nullptr && whole->kind == K::kNP &&
                            PluralizeListedNoun(NounArticles::FindNounWord(whole)))
                            MakePlural(whole, nullptr);
                    }
                }
                nounBuilt = true;
            }
        } else if (AdnominalCode(*member) == kAdnominalTaisuru || AdnominalCode(*member) != 0) {
            if (member->caseCode <= 256 && IsDeterminerNoun(*member)) {
                EnglishNode* modifier = BuildNounModifier(*this, member, codes);
                if (position == kAfter)
                    InsertPost(slots, modifier, true);
                else
                    slots.Number()->InsertAfter(modifier);
            } else if (member->IsPredicate()) {
                predicateBranch = true;
            } else {
                EnglishNode* noun = GenerateNounPhrase(member);
                if (position == kBefore)
                    slots.Adjective()->InsertAfter(noun);
                else
                    InsertPost(slots, noun, true);
                if (IsPlural(noun) || PrepositionAsksPlural(noun))
                    MakePlural(group, head);
                nounBuilt = true;
            }
        } else if (StateBit(*phrase, 10) && (StateBit(*member, 10) || StateBit(*member, 15))) {
            MarkersToFront(group, slots);
            slots.Parallel()->InsertAfter(BuildCoordination(member, phrase, role));
            member->state = (member->state & ~(1u << 15)) | (1u << 10);
            group->number = 2;
            group->numberKind = 1;
        } else if (member->IsNounLike() && (member->tailCodes[0] != 0 || (member->state & 0x1B00) != 0)) {
            MarkersToFront(group, slots);
            EnglishNode* parallel = GenerateParallelNoun(member, role);
            if (position == kAfter)
                InsertPost(slots, parallel, true);
            else
                slots.Parallel()->InsertAfter(parallel);
            if ((member->state & 0x300) || member->tailCodes[0] == kCoordinationYa) {
                group->number = 2;
                group->numberKind = 1;
            }
            EnglishNode* listed = parallel->FirstChild();
            if (IsPlainJEMode() && !(member->state & kStateOr) &&
                (member->tailCodes[0] == 0 || member->tailCodes[0] == kCoordinationYa))
                PluralizeList(member->tailCodes[0] == kCoordinationYa,
                              (member->state & 0x300) != 0 && phrase->caseCode != 0, listed, group, head);
            nounBuilt = true;
        } else if (member->IsPhraseClass20()) {
            slots.Number()->InsertAfter(BuildNounModifier(*this, member, codes));
        } else if (member->IsCategoryClass5()) {
            MarkersToFront(group, slots);
            EnglishNode* parallel = GenerateParallelPhrase(member, nullptr, false);
            if (position == kAfter)
                InsertPost(slots, parallel, true);
            else
                slots.Parallel()->InsertAfter(parallel);
            if (member->data.category == 81 || member->data.category == 86) {
                group->number = 2;
                group->numberKind = 1;
            }
        } else if (member->IsAdverb()) {
            EnglishNode* adverb = GenerateAdverbPhrase(member);
            if (member->TestFeature(6)) {
                slots.Adjective()->InsertAfter(CommaGroup(member));
                slots.Adjective()->InsertAfter(adverb);
                placement.articleFlags = NounArticles::kNoArticle;
            } else if (position == kAfter) {
                InsertPost(slots, adverb, false);
            } else {
                slots.Adjective()->InsertAfter(adverb);
                placement.articleFlags = NounArticles::kNoArticle;
            }
        } else if (member->IsPredicativeOrBareNoun() ||
                   ((member->state & 0x10) && member->particleCount == 0)) {
            predicateBranch = true;
        } else {
            placement.articleFlags = NounArticles::kNoArticle;
            if (member->TestFeature(6))
                slots.Adjective()->InsertAfter(CommaGroup(member));
            if (member->IsNoun()) {
                EnglishNode* noun = GenerateNounPhrase(member);
                if (chinese || IsJKMode())
                    slots.Adjective()->InsertAfter(noun);
                else
                    InsertPost(slots, noun, true);
                nounBuilt = true;
            } else if (member->IsPredicate() && IsPlainJEMode() && IsAdverbialAdjective(*member)) {
                std::vector<int> adjectiveCodes;
                if (EnglishNode* adjective = BuildAdjectivePhrase(*this, member, nullptr, adjectiveCodes))
                    slots.Adjective()->InsertAfter(adjective);
            } else if (member->IsPredicate()) {
                slots.Adjective()->InsertAfter(GenerateClauseWithCode(member, 0));
            } else {
                slots.Adjective()->InsertAfter(NoneWord(member));
            }
        }
        if (predicateBranch) {
            if ((IsAttributiveWord(elem) || modifierNoun) && !ComparesWithThan(*member)) {
                EnglishNode* extra = nullptr;
                // A noun's own codes (its number) say nothing of the head it modifies.
                std::vector<int> nounCodes;
                EnglishNode* modifier = BuildAdjectivePhrase(*this, member, &extra, modifierNoun ? nounCodes : codes);
                MoreMakesComparative(modifier);
                if (extra != nullptr) {
                    if (extra->kind == K::kAP && extra->code == 2)
                        (extra->TestFeature(51) && head != nullptr ? head->InsertAfter(extra)
                                                                   : slots.post->InsertAfter(extra));
                    else
                        delete extra;
                }
                if (modifier != nullptr) {
                    if (modifier->code == 2 || (headKind == K::kPN && modifier->kind != K::kDMP))
                        InsertPost(slots, modifier, false);
                    else
                        // Such a noun's adjective goes before a number, as English says "the first
                        // 35 lines" (最初の35行).
                        (epos == K::kDM || (adjectiveNoun && !possessive) ? slots.Determiner() : slots.Adjective())
                            ->InsertAfter(modifier);
                }
            } else if (member->IsPredicate()) {
                placeClause(member, position);
            } else if (!member->IsNoun() && !member->IsCategory36()) {
                EnglishNode* word = NoneWord(member);
                if (position == kAfter)
                    InsertPost(slots, word, true);
                else
                    slots.Adjective()->InsertAfter(word);
            } else {
                EnglishNode* noun = GenerateNounPhrase(member);
                if (position == kBefore)
                    slots.Determiner()->InsertBefore(noun);
                else if (chinese)
                    slots.Adjective()->InsertAfter(noun);
                else
                    InsertPost(slots, noun, true);
                if (IsPlural(noun) || PrepositionAsksPlural(noun) ||
                    (AdnominalCode(*member) == kAdnominalToiu && elem != nullptr && elem->word->number == 1))
                    MakePlural(group, head);
                nounBuilt = true;
            }
        }
        for (const int code : codes) {
            if (code == kModPlural)
                MakePlural(group, head);
            if (code == kModSingular && head != nullptr) {
                head->SetNumber(1);
                if (head->number == 1)
                    group->number = 1;
            }
            if (code == kModAsSingular)
                placement.asSingular = true;
            if (code == kModObject && head != nullptr)
                head->caseCode = kRoleObject;
        }
        if (IsJKMode() && !nounBuilt && SpecialParticle(*member) == kSpecialComma)
            InsertPost(slots, CommaGroup(member), true);
        member->consumedMark = 1;
    }
    // "whole" after the nouns of its compound (システム全体, アーカイブ全体) is the whole of what they
    // name: it stands before them, with "the" ("break the whole system"), never after them as a
    // noun of its own ("the system whole").
    const PhraseNode* adjunct = LastMember(*phrase);
    if (IsPlainJEMode() && head != nullptr && head->kind == K::kN && head->text == "whole" &&
        head->GetParent() == group && head->number != 2 && adjunct != nullptr &&
        (IsCompoundMember(*adjunct) || adjunct->IsBareNoun()) && OnlyCompoundNouns(*adjunct) &&
        slots.Adjective()->next != slots.Parallel()) {
        head->Unlink();
        slots.Adjective()->InsertAfter(head);
        placement.articleFlags = NounArticles::kFromContext | NounArticles::kNoIndefinite | NounArticles::kRequired;
        // The compound's own determiner (この文書全体) opens the phrase: "this whole document".
        EnglishNode* compound = head->next;
        while (compound != nullptr && compound->IsReal() && compound->kind != K::kNP)
            compound = compound->next;
        EnglishNode* determiner = compound != nullptr && compound->IsReal() ? compound->FirstChild() : nullptr;
        if (determiner != nullptr && (determiner->kind == K::kDMP || determiner->kind == K::kDM)) {
            head->InsertBefore(determiner->Unlink());
            placement.articleFlags = NounArticles::kNoArticle;
        }
    }
    // A limit after a quantity of its compound follows it, without an article or a number of its own:
    // "1GB or more", not "the 1GB not less than".
    if (const PhraseNode* quantity = LastMember(*phrase);
        head != nullptr && (head->kind == K::kN || head->kind == K::kA) && head->GetParent() == group &&
        quantity != nullptr) {
        if (const std::string* limit = LimitAfterQuantity(*phrase, *quantity)) {
            head->text = *limit;
            head->SetNumber(1);
            group->number = 1;
            placement.articleFlags = NounArticles::kNoArticle;
        }
    }
    // "many" said of these or those things (それらの多く) counts them: "many of those", and the
    // verb agrees with them, as with a noun ("many of the packages").
    if (IsPlainJEMode() && head != nullptr && head->kind == K::kN && head->text == "many" && head->GetParent() == group) {
        for (EnglishNode* child = group->FirstChild(); child != nullptr && child != head; child = child->next) {
            const EnglishNode* word = child->FirstChild();
            if (!child->IsReal() || child->kind == K::kNP || word == nullptr || word != child->LastChild() ||
                (word->text != "these" && word->text != "those"))
                continue;
            auto* of = new EnglishNode(K::kPP);
            of->AppendChild(new EnglishNode("of", K::kP, word->sourcePhrase, 0));
            of->AppendChild(child->Unlink());
            InsertPost(slots, of, true);
            MakePlural(group, head);
            head->numberKind = 1;
            group->numberKind = 1;
            break;
        }
    }
    placement.articleAnchor = slots.Determiner()->prev;
    for (EnglishNode* marker : slots.markers) {
        marker->Unlink();
        delete marker;
    }
}
