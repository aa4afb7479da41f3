/*
 * Builds the English that stands with a noun: modifier phrases, adjective phrases, adverbs made
 * from adjectives, and counts of people. The two phrase builders take a source phrase, call back
 * into the generator for nested noun groups and adverbs, and return a new node tree. They also
 * append to the caller's codes list without clearing it, so one list can gather codes from several
 * calls. The other functions either rewrite English nodes in place, test a source phrase, or work
 * on plain strings.
 */
#include "generate/NounModifiers.h"

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishSeams.h"
#include "generate/EnglishTreeOps.h"
#include "generate/NounArticles.h"
#include "text/SJISText.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace {

// Bounds walks along sibling links, so a chain that loops back on itself ends instead of hanging.
constexpr int kMaxSteps = 100000;
constexpr int kDeterminerClass = 83;
constexpr int kAdjectiveClass = 75;
constexpr int kPronounAttr = 259;
// loct_num_of: the number grammar's mark on a counter said with "of" before its noun (種類 "kinds").
constexpr int kCountedOf = 148;

// A null element simply has no codes, which lets callers pass a lookup result unchecked.
bool HasCode(const JDTransElem* element, int code)
{
    return element != nullptr && std::find(element->ginfo.begin(), element->ginfo.end(), code) != element->ginfo.end();
}

// The last word node under node, depth first from the end.
EnglishNode* LastWord(EnglishNode* node, int depth = 0)
{
    if (node == nullptr || depth > 1000)
        return nullptr;
    if (node->IsWord())
        return node;
    int steps = 0;
    // A child without words, such as an empty phrase, yields null, and the walk moves on to the
    // sibling before it.
    for (EnglishNode* child = node->LastChild(); child != nullptr && child->IsReal() && steps < kMaxSteps;
         child = child->prev, ++steps)
        if (EnglishNode* word = LastWord(child, depth + 1))
            return word;
    return nullptr;
}

// The result points into the entry, so it is valid only as long as the entry is. A chosen
// translation is returned even if its element list is empty; the caller has to test for that.
const JDTrans* SelectedTranslation(const PhraseNode& phrase)
{
    const JDEntry* entry = phrase.data.entry;
    if (entry == nullptr)
        return nullptr;
    if (phrase.headPos.IsValid())
        return entry->GetTransAt(phrase.headPos);
    // A phrase whose translation nobody chose (the analysis marks none for a bare modifier) reads the
    // entry's first translation that has words, as the word-level fallbacks do; without it an adjective
    // vanished from its noun group.
    for (const JDPattern& pattern : entry->patterns)
        for (const JDTrans& trans : pattern.trans)
            if (!trans.elems.empty())
                return &trans;
    return nullptr;
}

// A word node of the element's English word, tied to phrase.
EnglishNode* WordOf(const JDTransElem& element, PhraseNode* phrase, int wordClass)
{
    // element.word is dereferenced unchecked, so callers test it first.
    auto* word = new EnglishNode(element.word->text.c_str(), wordClass, phrase, 0);
    word->SetTransElem(&element);
    return word;
}

}  // namespace

// Returns null only for a null phrase. If no noun group can be built the result is an empty kDMP
// node, so a caller must not assume that it has children.
EnglishNode* BuildNounModifier(EnglishGenerator& generator, PhraseNode* phrase, std::vector<int>& codes,
                               std::int32_t articleRequest)
{
    if (phrase == nullptr)
        return nullptr;
    bool possessive = false;
    // The code is pushed before any group exists, so it stays in the list even when the function
    // returns early. The flag is used further down, where it asks for "of".
    if (IsPlainJEMode() && IsRealPhrase(phrase->parent) &&
        (phrase->parent->phraseClass == 18 || phrase->parent->phraseClass == 19)) {
        codes.push_back(28);
        possessive = true;
    }
    auto* modifier = new EnglishNode(EnglishNode::kDMP);
    // Here the phrase itself gives no words; its children do. Each one is put in front of those
    // already placed, so children A, B, C come out as C, B, A. This path returns without copying
    // number or wordAttr to the modifier.
    if (phrase->TestFeature(22)) {
        int steps = 0;
        for (PhraseNode* child = phrase->FirstChild(); IsRealPhrase(child) && steps < kMaxSteps; child = child->next, ++steps) {
            EnglishNode* group = child->IsAdverb() ? generator.GenerateAdverbPhrase(child)
                                                   : generator.BuildNounGroup(child, NounGroupRequest{});
            if (group != nullptr)
                modifier->PrependChild(group);
        }
        return modifier;
    }
    NounGroupRequest request;
    request.articleRequest = articleRequest;
    EnglishNode* group = generator.BuildNounGroup(phrase, request);
    if (group == nullptr)
        return modifier;
    if (EnglishNode* last = LastWord(group))
        last->SetFeature(49);
    modifier->AppendChild(group);
    const JDTransElem* element = PhraseWordElement(*phrase);
    // Zero stands for a word that states no number, or for no word at all; the group then keeps
    // the number it was built with.
    const int number = element != nullptr && element->word != nullptr ? element->word->number : 0;
    if (number == 1 || number == 2) {
        group->SetNumber(number);
        codes.push_back(number == 1 ? 24 : 25);
    }
    // A limit that counts the things named after it says so of things counted (100 以下のファイル
    // "100 or fewer files"); "or less" stays with an amount.
    if (number == 2 && IsPlainJEMode())
        if (EnglishNode* last = LastWord(group); last != nullptr && last->text.ends_with(" or less"))
            last->text.replace(last->text.size() - 4, 4, "fewer");
    // Any one of the three bits 0x02, 0x04 and 0x08 is enough to keep "of" from being put in
    // front, by either of the routes below.
    const bool marked = (phrase->shortMarks & 0x0E) != 0;
    bool ofAttached = false;
    // Taking this branch skips the feature 23 test, but "of" can still be added by the plain-mode
    // condition that follows.
    if (phrase->TestFeature(10) && phrase->headPos.trans == 1) {
        group->SetCode(246);
    } else if (phrase->TestFeature(23) && !marked) {
        ofAttached = true;
    }
    if (IsPlainJEMode() && (HasCode(element, 86) || possessive) && !ofAttached && !marked)
        ofAttached = true;
    // The two placements exclude each other: "of" goes either before the group or after it, and
    // the first wins when both would apply.
    if (ofAttached)
        modifier->PrependChild(new EnglishNode("of", EnglishNode::kP, phrase, 0));
    // A count of kinds is said before "of" and the noun it counts ("two kinds of packages"); the
    // number grammar marks such a counter.
    else if (IsPlainJEMode() && HasCode(element, kCountedOf))
        modifier->AppendChild(new EnglishNode("of", EnglishNode::kP, phrase, 0));
    // Overrides a number taken from the word above, so it has to run before the number is copied
    // to the modifier.
    if (phrase->TestFeature(24))
        group->SetNumber(2);
    modifier->SetNumber(group->number);
    modifier->wordAttr = group->wordAttr;
    return modifier;
}

// Rules are tried from the most special to the plain "-ly". A word that has no separate adverb
// form comes back unchanged, and SayAdjectiveAsAdverb relies on that equality to leave the node
// alone.
std::string AdverbOfAdjective(const std::string& adjective)
{
    static const std::set<std::string> kOwnAdverb = {"fast", "hard", "late", "long", "far", "straight",
                                                     "high", "low", "near", "early", "only", "daily"};
    const auto endsWith = [&adjective](std::string_view tail) {
        // The strict size test means a word that consists of the ending alone does not match.
        return adjective.size() > tail.size() && adjective.compare(adjective.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (adjective == "good")
        return "well";
    // Short words are mostly no adjectives that take -ly ("so", "big").
    constexpr std::size_t kShortest = 4;
    // Phrases of several words and words already in "-ly", such as "friendly", are returned as
    // they are.
    if (adjective.size() < kShortest || adjective.find(' ') != std::string::npos || kOwnAdverb.count(adjective) != 0 ||
        endsWith("ly"))
        return adjective;
    // The length test above guarantees at least four letters here, so cutting the last one is in
    // range.
    const std::string stem = adjective.substr(0, adjective.size() - 1);
    const bool vowelBefore = adjective.size() >= 2 && std::string_view("aeiou").find(adjective[adjective.size() - 2]) !=
                                                           std::string_view::npos;
    // "basic" gives "basically".
    if (endsWith("ic"))
        return adjective + "ally";
    // "simple" loses its e and gives "simply".
    if (endsWith("le") && !vowelBefore)
        return stem + "y";
    // "easy" gives "easily", while "gray" has a vowel before the y and falls through to "grayly".
    if (endsWith("y") && !vowelBefore)
        return stem + "ily";
    // "full" already has both l's, so only y is added: "fully".
    if (endsWith("ll"))
        return adjective + "y";
    // "true" drops its e: "truly".
    if (endsWith("ue"))
        return stem + "ly";
    return adjective + "ly";
}

// Changes the node in place, and only when the source text ends in one of the two particles with
// something before it.
void SayAdjectiveAsAdverb(const PhraseNode& phrase, EnglishNode& adjectivePhrase)
{
    const std::string text = PhraseSourceText(phrase);
    const auto endsWith = [&text](std::string_view tail) {
        return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (!endsWith("\x82\xC9") && !endsWith("\x82\xAD"))  // に, く
        return;
    // Only direct children are looked at, and the search stops at the first adjective whether or
    // not it changed.
    for (EnglishNode* word = adjectivePhrase.FirstChild(); word != nullptr && word->IsReal(); word = word->next)
        if (word->kind == kAdjectiveClass) {
            const std::string adverb = AdverbOfAdjective(word->text);
            // A word like "fast", the same in both uses, keeps its adjective kind as well as its
            // text.
            if (adverb != word->text) {
                word->text = adverb;
                word->kind = EnglishNode::kD;
            }
            return;
        }
}

// A phrase with no items at all passes the last test, since all_of holds for an empty list.
bool IsAdverbialAdjective(const PhraseNode& phrase)
{
    if (!phrase.IsAdjective() || (phrase.state & 0x400000) || IsRealPhrase(phrase.FirstChild()))
        return false;
    // Items below 0x100 name the category; 0x1xx to 0x3xx are case, binding and adverbial particles.
    return std::all_of(phrase.data.items.begin(), phrase.data.items.end(),
                       [](const BDataItem& item) { return item.code < 0x400; });
}

// Looks for one exact shape: an adjective phrase that opens with an adverb phrase holding the
// single word "more", directly followed by the adjective. "much more" fails, because "more" must
// be both first and alone. Null and other shapes are left untouched.
void MoreMakesComparative(EnglishNode* adjective)
{
    constexpr int kComparative = 1;
    constexpr int kDegreeWord = 0x80;
    const auto is = [](const EnglishNode* node, int kind) { return node != nullptr && node->IsReal() && node->kind == kind; };
    if (!is(adjective, EnglishNode::kAP_SIMPLE) && !is(adjective, EnglishNode::kAP))
        return;
    EnglishNode* adverb = adjective->FirstChild();
    if (!is(adverb, EnglishNode::kDP) || !is(adverb->next, EnglishNode::kA))
        return;
    const EnglishNode* word = adverb->FirstChild();
    if (!is(word, EnglishNode::kD) || word->text != "more" || (word->next != nullptr && word->next->IsReal()))
        return;
    // Both nodes get the comparative degree; the adverb's value also carries the 0x80 bit, making
    // 0x81.
    SetAdjectiveDegree(adjective, kComparative);
    SetAdverbDegree(adverb, kComparative | kDegreeWord);
}

// Walks the elements of the chosen translation in order and turns each into a word or a noun
// group. The element at the translation's current index becomes the head. When extra is given, it
// receives the part from the first split mark on, or null if nothing was split off.
EnglishNode* BuildAdjectivePhrase(EnglishGenerator& generator, PhraseNode* phrase, EnglishNode** extra,
                                  std::vector<int>& codes)
{
    if (extra != nullptr)
        *extra = nullptr;
    if (phrase == nullptr)
        return nullptr;
    const JDTrans* translation = SelectedTranslation(*phrase);
    // The caller still gets a real node to attach, one that holds a single empty word.
    if (translation == nullptr || translation->elems.empty() || !IsRealPhrase(phrase)) {
        auto* empty = new EnglishNode(EnglishNode::kNULLP);
        empty->AppendChild(new EnglishNode("", EnglishNode::kFIX));
        return empty;
    }
    auto* node = new EnglishNode(EnglishNode::kAP_SIMPLE);
    std::size_t first = 0;
    int selected = translation->current;
    const auto& elems = translation->elems;
    // A translation stored as a clause, "(1) be convenient", loses its subject slot and verb
    // before a noun. With current at 2, first becomes 2 and selected 0, so element 2 matches as 2
    // - 2 = 0. If current pointed into the skipped part, selected is negative and no head is
    // found, which is why later steps test head.
    if (elems.size() >= 2 && elems[0].caseNo == 1 && elems[1].word != nullptr &&
        (elems[1].word->text == "be" || (IsJKMode() && HasCode(&elems[0], 118)))) {
        first = 2;
        selected -= 2;
    }
    const PhraseCandidate* candidate = phrase->GetCurrentCandidate();
    EnglishNode* head = nullptr;
    EnglishNode* splitFrom = nullptr;
    for (std::size_t i = first; i < elems.size(); ++i) {
        const JDTransElem& element = elems[i];
        // Taken before this element adds its own node, so that splitFrom->next is later the first
        // node of the part to split off.
        EnglishNode* before = node->LastChild();
        if (HasCode(&element, 70) && splitFrom == nullptr)
            splitFrom = before;
        const bool isHead = static_cast<int>(i - first) == selected;
        if (isHead && element.word != nullptr) {
            // The class of the head word decides the whole phrase: a determiner turns the node
            // into kDMP, and both node and word get the pronoun attribute.
            const bool determiner = element.word->epos == kDeterminerClass;
            node->kind = determiner ? EnglishNode::kDMP : EnglishNode::kAP_SIMPLE;
            head = WordOf(element, phrase, determiner ? kDeterminerClass : kAdjectiveClass);
            // A counting adjective ("many") forbids the article of its noun as a determiner does.
            head->articleFlags = NounArticles::ArticleFlagsFromCodes(element.word->indefinite, element.word->definite);
            if (determiner) {
                node->wordAttr = kPronounAttr;
                head->wordAttr = kPronounAttr;
            }
            // 24 and 25 are the same codes BuildNounModifier pushes for numbers 1 and 2.
            for (int code : {25, 24, 87})
                if (HasCode(&element, code))
                    codes.push_back(code);
            node->AppendChild(head);
        } else if (element.word != nullptr) {
            EnglishNode* word = WordOf(element, phrase, element.word->epos != 0 ? element.word->epos : EnglishNode::kFIX);
            node->AppendChild(word);
            // Code 2 records that something follows the head inside this phrase. Elements from the
            // split on don't count, as they may move to extra.
            if (head != nullptr && element.caseNo == 0 && splitFrom == nullptr)
                node->SetCode(2);
        } else if (candidate != nullptr && element.caseNo >= 1 &&
                   static_cast<std::size_t>(element.caseNo) <= candidate->members.size()) {
            // Case numbers start at 1, so case 1 reads members[0]; the condition above keeps the
            // index in range.
            PhraseNode* member = GetMemberPhrase(candidate->members[static_cast<std::size_t>(element.caseNo - 1)]);
            if (member == nullptr || member->IsSupplemented())
                continue;
            NounGroupRequest request;
            request.role = 131;
            request.articleRequest = 3;
            if (EnglishNode* group = generator.BuildNounGroup(member, request))
                node->AppendChild(group);
            if (head != nullptr && splitFrom == nullptr)
                node->SetCode(2);
        }
    }
    // An adverb right before the adjective is said of it (非常に便利な "very convenient"): it goes
    // before the adjective, not to the front of the clause.
    if (head != nullptr && IsPlainJEMode()) {
        // Each adverb goes directly before the head, so several would keep their source order.
        int steps = 0;
        for (PhraseNode* child = phrase->FirstChild(); IsRealPhrase(child) && steps < kMaxSteps; child = child->next, ++steps)
            if (child->IsAdverb() && child->memberNumber == 0 && child->consumedMark == 0 &&
                PhraseNode::IsAdjacent(*child, *phrase))
                if (EnglishNode* adverb = generator.GenerateAdverbPhrase(child))
                    head->InsertBefore(adverb);
    }
    if (head != nullptr)
        node->SetNumber(head->number);
    // With nodes A B C D and the mark on C, splitFrom is B: the node keeps A B, and C D move to
    // the new phrase. Without extra there is nowhere to put them, so everything stays in the node.
    if (splitFrom != nullptr && splitFrom->next != nullptr && splitFrom->next->IsReal() && extra != nullptr) {
        auto* split = new EnglishNode(EnglishNode::kAP);
        split->SetCode(2);
        EnglishNode* from = splitFrom->next;
        EnglishNode* to = node->LastChild();
        // The run must leave its old list before it is linked into the new one, or its nodes would
        // be reachable from both.
        UnlinkEnglishRun(from, to);
        split->firstChild->InsertRunAfter(from, to);
        if (node->TestFeature(51))
            split->SetFeature(51);
        *extra = split;
        node->SetCode(0);
    }
    return node;
}

// Returns the English count without its noun, or an empty string when the member is not a count of
// people. Both sides have to agree: the headword must be numerals plus a counter for people, and
// the English must end in a matching noun.
std::string CountOfPeople(const PhraseNode& member, const JDTransElem* elem)
{
    if (elem == nullptr || elem->word == nullptr || member.data.entry == nullptr)
        return {};
    std::string headword = member.data.entry->headword;
    // A limit after the count stays with it, people being counted (3人以上のユーザ "three or more
    // users", 5人以下 "five or fewer").
    for (const char* limit : {"\x88\xC8\x8F\xE3", "\x88\xC8\x89\xBA"})  // 以上 以下
        if (SJISEndsWith(headword, limit)) {
            // Each limit is two double-byte characters, hence four bytes. 3人以上 shrinks from seven
            // bytes to the three of 3人.
            headword.resize(headword.size() - 4);
            break;
        }
    if (!SJISEndsWith(headword, "\x90\x6C") && !SJISEndsWith(headword, "\x96\xBC"))  // 人, 名
        return {};
    static const std::string kNumerals = "0123456789"
                                         "\x82\x4F\x82\x50\x82\x51\x82\x52\x82\x53\x82\x54\x82\x55\x82\x56\x82\x57\x82\x58"  // ０-９
                                         "\x88\xEA\x93\xF1\x8E\x4F\x8E\x6C\x8C\xDC\x98\x5A\x8E\xB5\x94\xAA\x8B\xE3"  // 一-九
                                         "\x8F\x5C\x95\x53\x90\xE7\x96\x9C\x90\x94\x8A\xF4";  // 十百千万数幾
    // The counter takes the last two bytes; everything before it must be a numeral. A headword
    // that is only the counter counts nothing.
    const std::size_t counter = headword.size() - 2;
    if (counter == 0)
        return {};
    for (std::size_t at = 0; at < counter;) {
        const std::size_t width = IsSJISLeadByte(static_cast<unsigned char>(headword[at])) ? 2 : 1;
        const std::string character = headword.substr(at, width);
        bool numeral = false;
        // Steps by whole characters instead of using find(), which could match the second byte of
        // one numeral together with the first byte of the next.
        for (std::size_t k = 0; k < kNumerals.size() && !numeral;) {
            const std::size_t w = IsSJISLeadByte(static_cast<unsigned char>(kNumerals[k])) ? 2 : 1;
            numeral = kNumerals.compare(k, w, character) == 0;
            k += w;
        }
        if (!numeral)
            return {};
        at += width;
    }
    const std::string& text = elem->word->text;
    // The length tests demand text before the noun, so a match never gives an empty result. "three
    // people" becomes "three".
    for (const std::string_view people : {std::string_view(" people"), std::string_view(" persons"), std::string_view(" person")}) {
        if (text.size() > people.size() && text.ends_with(people))
            return text.substr(0, text.size() - people.size());
        // The noun is cut out from before the limit: "three people or more" gives "three or more",
        // and "five people or less" gives "five or fewer", since people are counted.
        for (const std::string_view limit : {std::string_view(" or more"), std::string_view(" or less")}) {
            const std::size_t size = people.size() + limit.size();
            if (text.size() > size && text.ends_with(limit) && text.compare(text.size() - size, people.size(), people) == 0)
                return text.substr(0, text.size() - size) + (limit == " or more" ? " or more" : " or fewer");
        }
    }
    return {};
}
