/*
 * Answers small questions about phrase nodes, reading a node's dictionary entry, items, marks,
 * flags and current candidate, and mostly reporting missing data as null, zero, false or a default
 * value. One group of functions treats a node with two items and two extra positions as a pair:
 * BuildBracketPairNode gives a node that shape, and the first/second accessors read or update its
 * halves. Other functions follow parent or child links, or compare headwords and translations.
 * NumbersAscending rests on ExtractNumber, whose digit search goes through one shared pattern
 * object behind a mutex.
 */
#include "analysis/PhraseQueries.h"

#include "analysis/BData.h"
#include "analysis/BuiltinEntries.h"
#include "regex/JRegexp.h"

#include <algorithm>
#include <mutex>
#include <string_view>

namespace {

constexpr std::int32_t kOpeningBracketItem = 226;
constexpr std::int32_t kClosingBracketItem = 227;
constexpr std::int32_t kBuiltinOpening = 8;
constexpr std::int32_t kBuiltinClosing = 9;
// The generation code an English element carries when it spells a number.
constexpr std::int32_t kNumeralCode = 139;
constexpr std::int32_t kPassiveText = 0x1000;
const char kActiveMarker[] = "*ACTIVE";

// Lets callers ask for item 0 or 1 of a node that has fewer. The pointer leads into the node's own
// item list, so it must not be kept across a change to that list.
const BDataItem* ItemAt(const PhraseNode& node, std::size_t i)
{
    return i < node.data.items.size() ? &node.data.items[i] : nullptr;
}

JDTransPos TransPosAt(const PhraseNode& node, std::size_t i)
{
    // The positions count only as a pair: with any size other than two, even index 0 yields a
    // default position. The index itself is not checked, so callers must pass 0 or 1.
    return node.extraPositions.size() == 2 ? node.extraPositions[i] : JDTransPos{};
}

void SetTransPosAt(PhraseNode& node, std::size_t i, const JDTransPos& pos)
{
    // A write to a node without exactly two positions is silently dropped, so the list has to be
    // sized first, as BuildBracketPairNode does.
    if (node.extraPositions.size() == 2)
        node.extraPositions[i] = pos;
}

// The text that stands for a voice class's translation; false when the class has none.
bool VoiceTextCode(std::int32_t classCode, std::int32_t& code)
{
    // Classes 0x1001 and 0x1002 share the text stored under 0x1000, while the other four are their
    // own key. On false, code is left untouched.
    switch (classCode) {
    case 0x1001:
    case 0x1002:
        code = kPassiveText;
        return true;
    case 0xE027:
    case 0xE012:
    case 0x5001:
    case 0xE007:
        code = classCode;
        return true;
    default:
        return false;
    }
}

// The first run of digits and commas in text, matched by the one compiled numeric pattern. The
// pattern object keeps the results of its last match, so matches take turns.
bool FindNumberRun(const std::string& text, std::string& run)
{
    static std::mutex guard;
    static JRegexp pattern("[,0-9]+");
    // The lock must cover the match and the reading of both position and length; otherwise another
    // thread's match could replace the results in between.
    const std::lock_guard<std::mutex> lock(guard);
    if (!pattern.Match(text))
        return false;
    const std::uint32_t at = pattern.GetMatchPosition(0);
    const std::uint32_t length = pattern.GetMatchLength(0);
    // substr throws when the start lies past the end of the text, so the position is checked
    // before it is used.
    if (at >= text.size() || length == 0)
        return false;
    run = text.substr(at, length);
    return true;
}

// Digits with their leading zeros dropped.
std::string Significant(const std::string& digits)
{
    // "0950" becomes "950". A string of zeros becomes empty, which makes zero shorter than any
    // other number when NumbersAscending compares lengths.
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

// Copies the given entry, or the built-in one when there is none, so that the new item does not
// share an entry object with the node it came from. The result is null only when both are missing.
const JDEntry* HeldCopy(const JDEntry* entry, std::int32_t builtinCode)
{
    if (entry == nullptr)
        entry = GetBuiltinEntry(builtinCode);
    return entry != nullptr ? new JDEntry(*entry) : nullptr;
}

}  // namespace

bool IsTwoItemSpecial(const PhraseNode& node)
{
    return node.kind == PhraseNode::kRoot && node.data.items.size() == 2 && node.extraPositions.size() == 2;
}

std::int32_t GetFirstItemCode(const PhraseNode& node)
{
    // An item whose code is 0 cannot be told apart from a missing item here.
    const BDataItem* item = ItemAt(node, 0);
    return item != nullptr ? item->code : 0;
}

std::int32_t GetSecondItemCode(const PhraseNode& node)
{
    const BDataItem* item = ItemAt(node, 1);
    return item != nullptr ? item->code : 0;
}

const JDEntry* GetFirstItemEntry(const PhraseNode& node)
{
    // Null means either that there is no such item or that the item carries no entry.
    const BDataItem* item = ItemAt(node, 0);
    return item != nullptr ? item->entry : nullptr;
}

const JDEntry* GetSecondItemEntry(const PhraseNode& node)
{
    const BDataItem* item = ItemAt(node, 1);
    return item != nullptr ? item->entry : nullptr;
}

JDTransPos GetFirstTransPos(const PhraseNode& node)
{
    return TransPosAt(node, 0);
}

JDTransPos GetSecondTransPos(const PhraseNode& node)
{
    return TransPosAt(node, 1);
}

void SetFirstTransPos(PhraseNode& node, const JDTransPos& pos)
{
    SetTransPosAt(node, 0, pos);
}

void SetSecondTransPos(PhraseNode& node, const JDTransPos& pos)
{
    SetTransPosAt(node, 1, pos);
}

PhraseItemSpans GetItemSpans(const PhraseNode& node)
{
    PhraseItemSpans spans;
    spans.start = node.data.start;
    spans.end = node.data.end;
    // For a pair made by BuildBracketPairNode, mid1 is where the opening bracket ends and mid2
    // where the closing one starts. An opening at 3 to 4 and a closing at 9 to 10 give start 3,
    // mid1 4, mid2 9 and end 10. A missing item leaves its mid value as PhraseItemSpans
    // initialises it.
    if (const BDataItem* first = ItemAt(node, 0))
        spans.mid1 = first->offset;
    if (const BDataItem* second = ItemAt(node, 1))
        spans.mid2 = second->offset;
    return spans;
}

bool HasTransFeature(const PhraseNode* node, std::int32_t code)
{
    if (!IsRealPhrase(node) || node->data.entry == nullptr)
        return false;
    // Only the translation selected by headPos is examined, unlike HeadWordIs, which looks through
    // all patterns of the entry.
    const JDTrans* translation = node->data.entry->GetTransAt(node->headPos);
    return translation != nullptr && std::find(translation->rinfo.begin(), translation->rinfo.end(), code) !=
                                         translation->rinfo.end();
}

bool HasCategory(const SemanticFeatureList& features, int category)
{
    const auto& numbers = features.Numbers();
    return std::any_of(numbers.begin(), numbers.end(),
                       [category](std::int16_t n) { return SemanticFeature::IsSameOrUnder(n, category); });
}

bool HeadWordIs(const PhraseNode& node, int category)
{
    if (node.data.entry == nullptr)
        return false;
    const std::vector<JDPattern>& patterns = node.data.entry->patterns;
    // One matching pattern is enough, whichever pattern the node currently uses.
    return std::any_of(patterns.begin(), patterns.end(),
                       [category](const JDPattern& p) { return HasCategory(p.features, category); });
}

bool IsUninflectedAdnominal(const PhraseNode& node)
{
    return node.IsAdjective() && node.data.entry != nullptr && node.data.entry->conjType == 0 && node.caseCode == 0 &&
           node.particleCount == 0;
}

bool IsNai(const PhraseNode& node)
{
    // The whole headword must equal this one Shift-JIS character, so the entry is recognised by
    // its stem without the ending.
    return node.IsAdjective() && node.data.entry != nullptr && node.data.entry->headword == "\x82\xC8";  // な(い)
}

bool IsAttributiveNounElement(const JDTransElem* elem)
{
    constexpr int kEnglishNoun = 65;  // the English part of speech of a noun
    constexpr int kAttributive = 1;
    return elem != nullptr && elem->word != nullptr && elem->word->epos == kEnglishNoun &&
           elem->word->usage == kAttributive;
}

bool IsLightVerbSuru(const PhraseNode& phrase)
{
    constexpr std::int32_t kIdentifiesSuru = 0x304;
    // The test uses the entry of the source node, not the phrase's own data.entry. The cast is
    // unchecked, so sourceNode must point to a BData or be null.
    const auto* node = static_cast<const BData*>(phrase.sourceNode);
    if (!phrase.IsVerb() || node == nullptr || node->entry == nullptr)
        return false;
    const auto& patterns = node->entry->patterns;
    return std::any_of(patterns.begin(), patterns.end(),
                       [](const JDPattern& pattern) { return pattern.jspec == kIdentifiesSuru; });
}

std::int32_t FirstChildMemberCode(const PhraseNode* node)
{
    if (!IsRealPhrase(node) || node->firstSentinel == nullptr)
        return 0;
    // The walk begins after the sentinel, which is not itself a child. A child whose pattern has
    // no code from 1 to 6 is passed over, but a child without a candidate or pattern ends the
    // search with 0. If the first child lists 40 and the second 12, 3, 5, the result is 3.
    for (const PhraseNode* child = node->firstSentinel->next; IsRealPhrase(child); child = child->next) {
        const PhraseCandidate* frame = child->GetCurrentCandidate();
        if (frame == nullptr || frame->pattern == nullptr)
            return 0;
        const auto aspect = std::find_if(frame->pattern->rinfo.begin(), frame->pattern->rinfo.end(),
                                         [](std::int32_t code) { return code >= 1 && code <= 6; });
        if (aspect != frame->pattern->rinfo.end())
            return *aspect;
    }
    return 0;
}

// Looks up the text that the current element's word stores for the entry's voice class, then finds
// the translation with exactly that text. pos is both input and output: it selects the pattern to
// search, and only its trans member changes, and only on success.
bool SelectVoiceTranslation(const JDTrans& translation, const JDEntry& entry, JDTransPos& pos)
{
    const JDTransElem* element = translation.GetCurrentElem();
    std::int32_t code = 0;
    if (element == nullptr || !element->word || !VoiceTextCode(entry.classCode, code))
        return false;
    const std::string* marked = element->word->GetAttr(code);
    if (marked == nullptr)
        return false;
    // The marker is not itself a translation text, so it is swapped out before the loop compares.
    const std::string wanted = *marked == kActiveMarker ? std::string() : *marked;
    const JDPattern* pattern = entry.GetPatternAt(pos);
    if (pattern == nullptr)
        return false;
    std::string text;
    for (std::size_t i = 0; i < pattern->transCount; ++i) {
        const JDTrans* candidate = pattern->GetTrans(i);
        if (candidate == nullptr)
            break;
        candidate->GetText(text);
        if (text == wanted) {
            // Translations are numbered from one in pos, so a match at index 2 is stored as 3.
            pos.trans = static_cast<int>(i) + 1;
            return true;
        }
    }
    return false;
}

const char* ConditionNounConnective(const PhraseNode& node)
{
    if (node.data.entry == nullptr)
        return nullptr;
    // Views, not C strings: the search asks this of phrases between a dependent and its head in
    // every structure it costs. Each noun's first byte is told apart before any other.
    static constexpr std::pair<std::string_view, const char*> kNouns[] = {
        {"\x8F\xEA\x8D\x87", "if"},      // 場合
        {"\x8E\x9E", "when"},              // 時
        {"\x82\xC6\x82\xAB", "when"},      // とき
        {"\x8D\xDB", "when"},              // 際
        {"\x8E\x9E\x93\x5F", "when"},      // 時点
    };
    const std::string_view word = node.data.entry->headword;
    // This length test and the lead-byte test below must agree with the table: a new noun of
    // another length or first byte would be turned away before the table is read. The length test
    // also ensures that front() is not called on an empty word.
    if (word.size() != 2 && word.size() != 4)
        return nullptr;
    const char lead = word.front();
    if (lead != '\x8F' && lead != '\x8E' && lead != '\x82' && lead != '\x8D')
        return nullptr;
    for (const auto& [noun, connective] : kNouns)
        if (word == noun)
            return connective;
    return nullptr;
}

bool IsRequestVerb(const PhraseNode& node)
{
    constexpr std::uint32_t kMarkRequest = 0x10000;
    constexpr std::int32_t kTeForm = 0x507;
    // A node qualifies by its own mark, or by holding the 0x507 item under a marked parent.
    // FindItem's result is an index, so 0 counts as found.
    return (node.marks & kMarkRequest) != 0 ||
           (IsRealPhrase(node.parent) && (node.parent->marks & kMarkRequest) != 0 && node.data.FindItem(kTeForm) >= 0);
}

bool IsCopulaClauseNoun(const PhraseNode& node)
{
    constexpr std::int32_t kPlainCopula = 0x7001;
    const auto& items = node.data.items;
    // Only the last item is compared, so other items may precede it. The empty test must come
    // before back().
    return node.IsNoun() && !items.empty() && items.back().code == kPlainCopula && node.caseCode == 0 &&
           node.particleCount == 0;
}

bool IsNominaliser(const PhraseNode& node)
{
    static const char* const kWords[] = {"\x82\xB1\x82\xC6", "\x8E\x96"};  // こと, 事
    // The current candidate's code can settle the answer even when the node has no entry; the
    // headword is consulted only after that.
    if (const PhraseCandidate* reading = node.GetCurrentCandidate();
        reading != nullptr && (reading->code == 0x201 || reading->code == 0x203))
        return true;
    const JDEntry* entry = node.data.entry;
    return entry != nullptr &&
           std::any_of(std::begin(kWords), std::end(kWords), [&](const char* w) { return entry->headword == w; });
}

// Takes the first translation, in pattern order, whose current element carries the numeral code
// and whose text has a run to extract. "1,200 yen" gives "1200". out is written only on success.
bool ExtractNumber(const PhraseNode& node, std::string& out)
{
    const JDEntry* entry = node.data.entry;
    if (entry == nullptr)
        return false;
    std::string text;
    std::string run;
    for (const JDPattern& pattern : entry->patterns) {
        for (std::size_t i = 0; i < pattern.transCount; ++i) {
            const JDTrans* translation = pattern.GetTrans(i);
            const JDTransElem* element = translation != nullptr ? translation->GetCurrentElem() : nullptr;
            // A non-null element implies a non-null translation, so the GetText call below needs
            // no check of its own.
            if (element == nullptr ||
                std::find(element->ginfo.begin(), element->ginfo.end(), kNumeralCode) == element->ginfo.end())
                continue;
            translation->GetText(text);
            if (!FindNumberRun(text, run))
                continue;
            run.erase(std::remove(run.begin(), run.end(), ','), run.end());
            out = run;
            return true;
        }
    }
    return false;
}

bool NumbersAscending(const PhraseNode& a, const PhraseNode& b)
{
    std::string first;
    std::string second;
    // A phrase without a number cannot break the order, so the answer is true when either side has
    // none.
    if (!ExtractNumber(a, first) || !ExtractNumber(b, second))
        return true;
    // Compared as digit strings, so that no number is too long to compare.
    first = Significant(first);
    second = Significant(second);
    // With leading zeros gone, the longer string is the larger number: "950" comes before "1200".
    // At equal length, character order is numeric order, so "119" comes before "120", and equal
    // numbers are not ascending.
    if (first.size() != second.size())
        return first.size() < second.size();
    return first < second;
}

std::uint32_t EffectiveNeedsMask(const PhraseNode& node)
{
    constexpr std::uint32_t kLowHalf = 0xFFFF;
    constexpr std::uint32_t kNeedsBit1 = 1u << 1;
    constexpr std::uint32_t kNeedsBit8 = 1u << 8;
    constexpr std::uint32_t kAttachmentBit2 = 1u << 2;
    constexpr std::int32_t kCommaItem = 0xC01;
    // Nouns and adverbs keep their own high 16 bits and take the low 16 from the nearest finite
    // predicate above them. Own flags 0x00030004 under a predicate with 0x00500102 give
    // 0x00030102.
    if (node.IsNoun() || node.IsAdverb()) {
        for (const PhraseNode* up = node.parent; IsRealPhrase(up); up = up->parent)
            if (up->IsFinitePredicate())
                return (node.formFlags & ~kLowHalf) | (up->formFlags & kLowHalf);
        return node.formFlags;
    }
    if (!node.IsFinitePredicate())
        return node.formFlags;
    // Bit 1 counts only on a chart phrase, whereas bit 8 counts on any kind of node.
    const bool closesPlainly = ((node.formFlags & kNeedsBit1) != 0 && node.kind == PhraseNode::kChartPhrase) ||
                               (node.formFlags & kNeedsBit8) != 0;
    const bool onlyComma = node.data.items.size() == 1 && node.data.items.front().code == kCommaItem;
    const PhraseNode* parent = node.parent;
    // Here the grandparent's flags replace the node's own entirely, with no merging of halves. A
    // node whose single item is a comma passes even if its particle count is not zero.
    if (closesPlainly && (node.particleCount == 0 || onlyComma) && IsRealPhrase(parent) &&
        (parent->state & kAttachmentBit2) != 0 && IsRealPhrase(parent->parent))
        return parent->parent->formFlags;
    return node.formFlags;
}

// node must be a different object from opening and closing, because its span is overwritten while
// theirs are still being read. Its kind is not set here, and IsTwoItemSpecial also requires kRoot.
void BuildBracketPairNode(PhraseNode& node, const PhraseNode& opening, const PhraseNode& closing)
{
    BData& data = node.data;
    RemoveAllItems(data);
    data.start = opening.data.start;
    // Keeps the span from ending before it starts: a start of 5 with a closing end of 2 gives an
    // end of 5.
    data.end = std::max(closing.data.end, data.start);
    // The opening item must be appended first, since the accessors tell the halves apart by index
    // alone.
    data.AppendItem(kOpeningBracketItem, HeldCopy(opening.data.entry, kBuiltinOpening),
                    static_cast<std::int32_t>(opening.data.end));
    data.AppendItem(kClosingBracketItem, HeldCopy(closing.data.entry, kBuiltinClosing),
                    static_cast<std::int32_t>(closing.data.start));
    // Exactly two positions are needed here, or the later position setters would have no effect.
    node.extraPositions.assign(2, JDTransPos{});
}

void RemoveAllItems(BData& node)
{
    // Items leave one at a time through RemoveItem, so whatever it does for each item still
    // happens. The loop relies on each call shortening the list.
    while (!node.items.empty())
        node.RemoveItem(0);
}
