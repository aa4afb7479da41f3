/*
 * Chooses the determiner of an English noun group by turning the Japanese context of its noun into
 * a set of numbered conditions and looking that set up in an ordered rule table. ChooseDeterminer
 * runs the steps: it answers first for a bare noun standing alone, then collects conditions from
 * the noun, its children and its siblings, may put a possessive pronoun into the group, and only
 * after that adds the conditions of the parent phrase and searches the rows. The order counts,
 * since the parent step reads bits the noun step has set. The conditions are plain numbers, so the
 * code that sets a bit and the rows that test it must change together.
 */
#include "generate/DeterminerChoice.h"

#include "analysis/BData.h"
#include "analysis/KakariDB.h"
#include "analysis/PhraseNode.h"
#include "analysis/PhraseQueries.h"
#include "dict/SemanticFeature.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishSeams.h"
#include "generate/EnglishTreeOps.h"
#include "generate/SjisLiteral.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <initializer_list>
#include <map>
#include <vector>

namespace {

constexpr std::int32_t kNounCategory = 16;
constexpr std::int32_t kVerbCategory = 33;
constexpr std::int32_t kAdverbCategory = 48;
constexpr std::int32_t kPossessiveCase = 130;
constexpr std::int32_t kPronounAttr = 259;
// Bounds the sibling walks and the climb through parents, so a loop in the links cannot keep them
// running for ever.
constexpr int kMaxSteps = 100000;

using Conditions = std::bitset<64>;

// kind is what WordSetKind answers for each of the words; it must not be 0, which means that a
// word is in no group.
struct WordSetGroup {
    int kind;
    std::vector<const char*> words;
};

// The word sets as the source writes them. Among the family words the grandmother stands where a
// slip once put the noodles.
const std::vector<WordSetGroup>& WordSetGroups()
{
    static const std::vector<WordSetGroup> groups = {
        {1, {"いつもは", "普通は", "普通", "一般", "いつも", "よく", "普段", "常に", "大概", "平素", "日頃", "通例",
             "基本", "基礎", "原則", "定期", "大抵", "大体", "通常"}},
        {2, {"財布", "ウエスト", "バッグ", "部屋", "父", "母", "頭", "顔", "目", "耳", "背中", "背部", "腕", "足",
             "肩", "肘", "膝", "鼻", "口", "お腹", "乳房", "陰", "指茎", "首", "ちんちん", "喉", "唇", "髪", "脳",
             "舌", "肺", "心臓", "腸", "肝臓", "胃", "腎臓", "おしり", "娘", "息子", "祖父", "祖母", "婆", "爺",
             "叔父", "叔母", "従兄弟", "姪", "甥", "孫", "実家", "彼氏", "女房", "旦那", "主人", "奥", "家内",
             "妻", "夫"}},
        {3, {"購買", "所有", "持", "所蔵", "保有", "キープ", "購入", "所持", "得", "買"}},
        {4, {"好き", "大好き", "嫌", "嫌い", "大嫌い"}},
        {5, {"駆除", "絶滅", "全滅", "進化", "虐殺", "全滅させ", "絶滅させ"}},
        {6, {"発明", "創造", "創製", "作り出"}},
        {7, {"溺愛", "好", "愛", "嫌", "憎", "憎悪", "恨", "嫌が"}},
        {8, {"へ向け", "行きの", "のみの", "だけの", "宛の", "のための"}},
    };
    return groups;
}

// A word already present keeps its first kind.
const std::map<std::string, int>& WordSets()
{
    // Lookups compare the whole headword, so a longer word that merely contains a listed one does
    // not match. Group order matters for words listed twice: 嫌 is in groups 4 and 7 and gets kind
    // 4, so a verb with that headword sets bits 11 and 32 and never bit 30.
    static const std::map<std::string, int> sets = [] {
        std::map<std::string, int> out;
        for (const WordSetGroup& group : WordSetGroups())
            for (const char* word : group.words)
                out.emplace(SjisLiteral(word), group.kind);
        return out;
    }();
    return sets;
}

// One rule: when all of bits hold, result is the determiner code. number 0 leaves the grammatical
// number alone; 1 or 2 is handed to SetNumber.
struct DecisionRow {
    Conditions bits;
    int result;
    int number;
};

// Bit numbers must lie in 0 to 63; bitset::set throws for a larger one, which would surface on the
// first use of the table.
DecisionRow Row(std::initializer_list<int> bits, int result, int number)
{
    DecisionRow row{{}, result, number};
    for (int bit : bits)
        row.bits.set(static_cast<std::size_t>(bit));
    return row;
}

// The first row whose bits are all set decides; the last row has none.
const std::vector<DecisionRow>& DecisionRows()
{
    // Order is the priority, so a narrow row must stand above a wider one: {1, 21} answers 5 with
    // number 2, while {1} alone, far below, answers 5 and leaves the number as it is. Rows often
    // come in pairs that differ only in 27 or 28, because exactly one of those two is set for a
    // noun. The empty last row matches anything, so a search cannot run off the end.
    static const std::vector<DecisionRow> rows = {
        Row({20}, 6, 1),
        Row({8, 22, 27}, 5, 1),
        Row({8, 22, 28}, 1, 1),
        Row({1, 21}, 5, 2),
        Row({8, 21}, 5, 2),
        Row({9, 21}, 5, 2),
        Row({1, 2, 4, 5}, 5, 0),
        Row({1, 25}, 5, 0),
        Row({16}, 5, 0),
        Row({17, 18}, 5, 0),
        Row({19}, 5, 0),
        Row({7, 9, 11, 27}, 2, 2),
        Row({7, 9, 11, 28}, 2, 1),
        Row({8, 27, 30}, 2, 2),
        Row({8, 28, 30}, 2, 1),
        Row({27, 31}, 2, 2),
        Row({28, 31}, 2, 1),
        Row({1, 2, 4, 12, 27}, 2, 0),
        Row({1, 2, 4, 12, 28}, 2, 1),
        Row({2, 3, 10, 14}, 6, 0),
        Row({1, 15, 27}, 2, 2),
        Row({1, 15, 28}, 2, 1),
        Row({9, 15, 27}, 2, 2),
        Row({9, 15, 28}, 2, 1),
        Row({8, 15, 27}, 2, 2),
        Row({8, 15, 28}, 2, 1),
        Row({1, 7, 27, 32, 33}, 2, 0),
        Row({1, 7, 28, 32, 33}, 2, 1),
        Row({7, 8, 10, 27, 32, 33}, 2, 2),
        Row({7, 8, 10, 28, 32, 33}, 2, 1),
        Row({1}, 5, 0),
        Row({26}, 5, 0),
        Row({26, 29}, 0, 0),
        Row({23, 24}, 5, 0),
        Row({}, 0, 0),
    };
    return rows;
}

const BData* SourceNodeOf(const PhraseNode* phrase)
{
    return phrase != nullptr ? static_cast<const BData*>(phrase->sourceNode) : nullptr;
}

// The headword of the entry of the phrase's source analysis node; empty when there is none.
std::string Headword(const PhraseNode* phrase)
{
    const BData* node = SourceNodeOf(phrase);
    return node != nullptr && node->entry != nullptr ? node->entry->headword : std::string();
}

int KindOf(const PhraseNode* phrase)
{
    return WordSetKind(Headword(phrase));
}

// The first semantic category of the phrase's current candidate; 0 when none.
int FirstCategory(const PhraseNode* phrase)
{
    // Only the first category is looked at. The 0 for a missing candidate or an empty list lies in
    // none of the category ranges NounConditions tests.
    const PhraseCandidate* candidate = phrase != nullptr ? phrase->GetCurrentCandidate() : nullptr;
    if (candidate == nullptr || candidate->features.Numbers().empty())
        return 0;
    return candidate->features.Numbers().front();
}

// Item i of the phrase's particles and auxiliaries (the head's own item not counted); null past them.
const BDataItem* ItemOf(const PhraseNode& phrase, std::size_t i)
{
    const std::size_t at = FirstItemAfterHead(phrase.data) + i;
    return at < phrase.data.items.size() ? &phrase.data.items[at] : nullptr;
}

// Gives 0 past the last item, which equals none of the codes compared with it, so callers need no
// separate test for a noun without particles.
std::int32_t ItemCode(const PhraseNode& phrase, std::size_t i)
{
    const BDataItem* item = ItemOf(phrase, i);
    return item != nullptr ? item->code : 0;
}

// A noun with an entry whose selected word is not plural-only and that has a second case.
bool HasCountableTranslation(const PhraseNode& phrase)
{
    if (!IsRealPhrase(&phrase) || !phrase.IsNoun() || phrase.secondCaseCode == 0)
        return false;
    const JDTransElem* element = PhraseWordElement(phrase);
    return element != nullptr && element->word != nullptr && element->word->number != 2;
}

// Climbs from the noun through its noun parents to the root. Every phrase on the way must be free
// of particles, but neighbours are checked only for the topmost one, directly under the root.
bool BareNounStandsAlone(const PhraseNode* p, int depth)
{
    if (!IsRealPhrase(p) || p->parent == nullptr || depth > kMaxSteps)
        return false;
    // A particle or auxiliary, or the flag 0x200, ties the noun to something else, and one such
    // link anywhere on the climb makes the answer false.
    if (ItemOf(*p, 0) != nullptr || (p->data.flags & 0x200u) != 0)
        return false;
    const PhraseNode* parent = p->parent;
    // At the root an opening label before the noun and a closing mark after it are tolerated; any
    // other real neighbour means the noun is not the whole sentence.
    if (parent->kind == PhraseNode::kRoot)
        return (!IsRealPhrase(p->prev) || p->prev->TestFeature(PhraseNode::kOpeningLabelFeature)) &&
               (!IsRealPhrase(p->next) || IsClosingMark(p->next));
    return parent->IsNoun() && parent->kind != PhraseNode::kSupplied && BareNounStandsAlone(parent, depth + 1);
}

// For a phrase without children the result may be no real phrase, so callers test it with
// IsRealPhrase before use.
PhraseNode* LastChildOf(const PhraseNode& phrase)
{
    return phrase.lastSentinel != nullptr ? phrase.lastSentinel->prev : nullptr;
}

// One chain, so at most one bit comes out and the earlier test wins. A noun with first code 0x103
// and second code 0x201 sets bit 18 and not bit 1, because the second code is looked at only when
// the first has not already matched.
void SetItemBits(const PhraseNode& p, Conditions& bits)
{
    const std::int32_t c0 = ItemCode(p, 0);
    const std::int32_t c1 = ItemCode(p, 1);
    if (c0 == 0x102)
        bits.set(8);
    else if (c0 == 0x101)
        bits.set(9);
    else if (c0 == 0x103 || c0 == 0x105 || c0 == 0x107 || c0 == 0x113)
        bits.set(18);
    else if (c0 == 0x10A || c0 == 0x50B)
        bits.set(20);
    else if (c0 == 0x109 || c1 == 0x901 || (c0 & 0xF00) == 0x900)
        bits.set(24);
    else if (c0 == 0x201 || c0 == 0x202 || c1 == 0x201 || c1 == 0x202)
        bits.set(1);
}

// Both ends of a range count: {43, 46} takes 43, 44, 45 and 46, and {19, 19} takes just 19.
bool IsCategoryOf(int s, std::initializer_list<std::pair<int, int>> ranges)
{
    for (const auto& [low, high] : ranges)
        if (s >= low && s <= high)
            return true;
    return false;
}

// The bits read from the noun, its phrase p and p's children and siblings; person receives the
// possessor's person.
Conditions NounConditions(const EnglishNode& noun, const PhraseNode& p, const PhraseNode* q, int mode, int& person)
{
    Conditions bits;
    const int s = FirstCategory(&p);
    const BDataItem* first = ItemOf(p, 0);
    // Only the first item after the head is compared with the destination endings of kind 8.
    if (first != nullptr && first->entry != nullptr && WordSetKind(first->entry->headword) == 8)
        bits.set(31);
    if (mode != 0)
        bits.set(29);
    if (noun.number == 1)
        bits.set(23);
    // Exactly one of 27 and 28 is set, which is what the paired decision rows rely on.
    bits.set(noun.numberKind == 1 ? 27 : 28);
    if (IsCategoryOf(s, {{43, 46}, {19, 19}, {112, 117}}))
        bits.set(17);
    else if (s == 6)
        bits.set(33);
    // Bits 0 and 14 exclude each other in the same way, by feature 24 of the English noun.
    bits.set(noun.TestFeature(24) ? 0 : 14);
    SetItemBits(p, bits);
    int steps = 0;
    // Runs from the last child back to the first and stops at the first phrase that is not real.
    for (const PhraseNode* child = LastChildOf(p); IsRealPhrase(child) && steps < kMaxSteps; child = child->prev, ++steps) {
        if (SourceNodeOf(child) == nullptr)
            continue;
        if (child->phraseClass == 66)
            bits.set(25);
        if (HasCountableTranslation(*child))
            bits.set(26);
    }
    // The default must be set before the early return below, since the caller passes person on to
    // the possessive. Without a parent, bits 6, 7, 10 and 15 stay clear, and rows that need them
    // cannot match.
    person = 1;
    if (q == nullptr)
        return bits;
    bits.set((q->marks & 0x800u) != 0 ? 6 : 7);
    steps = 0;
    // Looks at the noun's siblings from the end backwards and stops at the first noun with item
    // code 0x201 or 0x202. An adverb of kind 1 therefore sets bit 15 only if it stands after that
    // noun, or if there is no such noun.
    for (const PhraseNode* child = LastChildOf(*q); IsRealPhrase(child) && steps < kMaxSteps; child = child->prev, ++steps) {
        if (child == &p)
            continue;
        if (child->data.category == kAdverbCategory && KindOf(child) == 1)
            bits.set(15);
        const std::int32_t c0 = ItemCode(*child, 0);
        if (child->data.category == kNounCategory && (c0 == 0x201 || c0 == 0x202)) {
            bits.set(10);
            // Bit 4 records that the sibling's first category and this noun's first category are
            // related. AddParentBits can set the same bit for another sibling.
            if (SemanticFeature::Relation(s, FirstCategory(child)) != 0)
                bits.set(4);
            if (Headword(child) == SjisLiteral("私"))
                person = 3;
            break;
        }
    }
    return bits;
}

// Must run after NounConditions: it reads bits 1 and 9, which come from the noun's own particles.
// It only ever adds bits.
void AddParentBits(const PhraseNode& p, const PhraseNode& q, Conditions& bits)
{
    const int kind = KindOf(&q);
    // Holds for a parent of any category, while kinds 5, 6 and 7 below count only when the parent
    // is a verb.
    if (kind == 4) {
        bits.set(32);
        bits.set(11);
    }
    if (q.data.category != kVerbCategory) {
        if (kind != 3)
            bits.set(32);
    } else {
        if (kind == 5)
            bits.set(21);
        if (kind == 6)
            bits.set(22);
        if (kind == 7)
            bits.set(30);
        const PhraseCandidate* candidate = q.GetCurrentCandidate();
        // Finds the slot this noun fills in the verb's chosen candidate and sets bit 19 when one
        // of the slot's case codes is 19, 44 or 112 to 117. It is left out when the noun's first
        // item code was 0x101, which is what bit 9 records.
        if (!bits.test(9) && candidate != nullptr)
            for (const PhraseMember& member : candidate->members) {
                if (GetMemberPhrase(member) != &p)
                    continue;
                // At most six case codes are read, whatever caseCount says.
                for (int i = 0; i < member.caseCount && i < 6; ++i) {
                    const std::int32_t c = member.GetCaseCode(static_cast<std::size_t>(i));
                    if (c == 44 || c == 19 || (c >= 112 && c <= 117))
                        bits.set(19);
                }
            }
    }
    // From here on the parent is a word of owning or getting, such as 所有 or 購入.
    if (kind != 3)
        return;
    bits.set(2);
    // When the noun itself carries the mark 16, bit 3 settles the matter and the other children
    // are not examined.
    if (p.shortMarks == 16) {
        bits.set(3);
        return;
    }
    const PhraseNode* r = LastChildOf(q);
    // Otherwise the parent's last child may carry the mark instead. It must be a different phrase,
    // and the noun must have set bit 1.
    if (bits.test(1) && IsRealPhrase(r) && r != &p && r->shortMarks == 16) {
        if (SemanticFeature::Relation(FirstCategory(r), FirstCategory(&p)) != 0)
            bits.set(4);
        const BData* node = SourceNodeOf(r);
        const bool typed = node != nullptr && node->entry != nullptr && !node->entry->patterns.empty() &&
                           node->entry->patterns.front().nounType != 0;
        // Splits the case in two: with bits 1, 2 and 4, bit 5 leads to result 5, while bit 12
        // leads to result 2 with a number that depends on 27 or 28.
        bits.set(typed ? 5 : 12);
    }
}

// Puts the possessive after the last paraphrase or postposition group that comes before any
// modifier at the front of the noun group; at the front when there is none.
void InsertPossessive(EnglishNode* nounPhrase, EnglishNode* noun, int person)
{
    // All the checks come before the pronoun group is allocated, so an early return has nothing to
    // free.
    if (nounPhrase == nullptr || nounPhrase->kind != EnglishNode::kNP || noun == nullptr || !noun->IsReal())
        return;
    // With no group to pass over, the pronoun goes directly after firstChild.
    EnglishNode* point = nounPhrase->firstChild;
    if (point == nullptr)
        return;
    // After a simple adjective phrase the point no longer moves. For POSTP, AP_SIMPLE, POSTP the
    // pronoun goes after the first POSTP, ahead of the adjective.
    bool modifierSeen = false;
    int steps = 0;
    for (EnglishNode* child = nounPhrase->FirstChild(); child != nullptr && child->IsReal() && steps < kMaxSteps;
         child = child->next, ++steps) {
        if (child->kind == EnglishNode::kAP_SIMPLE) {
            modifierSeen = true;
            continue;
        }
        if (child->kind != EnglishNode::kPARAP && child->kind != EnglishNode::kPOSTP)
            break;
        if (!modifierSeen)
            point = child;
    }
    point->InsertAfter(MakePossessiveNode(person));
}

}  // namespace

bool IsGoalOrSourceParticle(const PhraseNode& phrase)
{
    constexpr std::int32_t kNi = 0x103;
    constexpr std::int32_t kHe = 0x105;
    constexpr std::int32_t kKara = 0x107;
    constexpr std::int32_t kMade = 0x113;
    constexpr int kTimeCategory = 104;
    const std::int32_t code = phrase.caseCode;
    // Any other particle is refused before the meaning of the noun is looked at.
    if (code != kNi && code != kHe && code != kKara && code != kMade)
        return false;
    // What する makes a thing with に is the result it comes to, not a place (シンボリックリンクにする
    // "make it a symbolic link").
    if (code == kNi && IsRealPhrase(phrase.parent) && IsLightVerbSuru(*phrase.parent))
        return false;
    // Without a candidate, or with one that has no categories, nothing shows the noun to be a
    // time, so it counts as a place. One category equal to or under 104 is enough to refuse it,
    // with any of the four particles.
    const PhraseCandidate* candidate = phrase.GetCurrentCandidate();
    if (candidate == nullptr)
        return true;
    const auto& numbers = candidate->features.Numbers();
    return std::none_of(numbers.begin(), numbers.end(),
                        [](std::int16_t c) { return SemanticFeature::IsSameOrUnder(c, kTimeCategory); });
}

bool IsBareNounStandingAlone(const PhraseNode* phrase)
{
    return BareNounStandsAlone(phrase, 0);
}

int WordSetKind(const std::string& word)
{
    const auto& sets = WordSets();
    const auto found = sets.find(word);
    return found != sets.end() ? found->second : 0;
}

EnglishNode* MakePossessiveNode(int person)
{
    static constexpr std::array<const char*, 3> kTexts = {"I", "you", "he"};
    auto* group = new EnglishNode(EnglishNode::kDMP);
    group->wordAttr = kPronounAttr;
    // A person outside 1 to 3 gets the text "I", though the number stored in the word stays as
    // passed in.
    auto* word = new EnglishNode(person >= 1 && person <= 3 ? kTexts[static_cast<std::size_t>(person - 1)] : "I",
                                 EnglishNode::kI);
    word->caseCode = kPossessiveCase;
    word->wordAttr = kPronounAttr;
    word->number = 1;
    word->person = person;
    group->AppendChild(word);
    return group;
}

int ChooseDeterminer(EnglishNode* nounPhrase, EnglishNode* noun, int mode, bool allowPossessive)
{
    // These tests answer 0, no decision, and leave the tree untouched.
    if (noun == nullptr)
        return 0;
    const PhraseNode* p = noun->sourcePhrase;
    if (!IsRealPhrase(p) || SourceNodeOf(p) == nullptr || !p->IsNoun())
        return 0;
    // Returns before the possessive and number steps, so a heading keeps its noun group as it was
    // built.
    if ((mode & 4) == 0 && BareNounStandsAlone(p, 0))
        return 3;
    const PhraseNode* q = IsRealPhrase(p->parent) ? p->parent : nullptr;
    int person = 1;
    Conditions bits = NounConditions(*noun, *p, q, mode, person);
    // With a verb of owning or getting, as in 財布を買う, the thing is only now being acquired, so the
    // possessive is skipped and the rows decide.
    const bool ownedByVerb = q != nullptr && q->IsVerb() && KindOf(q) == 3;
    // Bit 26, a child noun with a countable translation, also rules the possessive out.
    if (allowPossessive && mode != 3 && !bits.test(26) && KindOf(p) == 2 && !ownedByVerb) {
        // Features 14 and 15 of the parent override the person that NounConditions found.
        if (q != nullptr && q->TestFeature(14))
            person = 2;
        else if (q != nullptr && q->TestFeature(15))
            person = 1;
        InsertPossessive(nounPhrase, noun, person);
        return 3;
    }
    if (q != nullptr)
        AddParentBits(*p, *q, bits);
    // Example: a noun with first item code 0x102 under a verb of kind 6 such as 発明 has bits 8 and
    // 22. With numberKind 1 it also has 27, and the second row gives result 5 and number 1;
    // otherwise 28 selects the third row, with result 1.
    for (const DecisionRow& row : DecisionRows()) {
        if ((row.bits & bits) != row.bits)
            continue;
        // A group that is already plural keeps its number, but the row still supplies its result.
        if (row.number != 0 && (nounPhrase == nullptr || nounPhrase->number != 2)) {
            noun->SetNumber(row.number);
            if (nounPhrase != nullptr)
                nounPhrase->SetNumber(row.number);
        }
        return row.result;
    }
    return 0;
}
