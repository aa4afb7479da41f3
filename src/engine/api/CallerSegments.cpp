/*
 * Makes the analysis keep to the segments a caller marked in the sentence. SplitSegments fills the
 * segment records and blanks the text between segments; the other steps read those records, so it
 * has to run first. ApplyJoinMarkers turns the caller's target text into a translation template
 * with a slot per segment, and TrimSegmentSpaces cuts the blanks off the analysed nodes, appends
 * that template node and refuses a node list that does not fit the segments. MapResultSpans
 * finally compares the result with the target text outside the spans. The EngineFrontEnd methods
 * pass the job's fields to these functions.
 */
#include "api/CallerSegments.h"

#include "analysis/BData.h"
#include "entry/JDEntry.h"
#include "pipeline/EngineStatus.h"
#include "text/SJISText.h"

#include <algorithm>
#include <memory>

namespace {

struct AttributeRow {
    const char* upper;
    const char* lower;
    std::uint32_t flags;
    std::int32_t code;
};

// A word matches in all capitals or all small letters, not mixed. Each matching row applies, so
// "NOART" adds the flags and codes of both its rows. A code of 0 adds no code.
constexpr AttributeRow kAttributes[] = {
    {"DEF", "def", 0x4, 35},          {"INDEF", "indef", 0x800, 34},   {"NOINDEF", "noindef", 0x8, 32},
    {"NODEF", "nodef", 0x10, 33},     {"NOART", "noart", 0x8, 32},     {"NOART", "noart", 0x10, 33},
    {"PL", "pl", 0x20, 25},           {"SG", "sg", 0x200000, 24},      {"UC", "uc", 0x0, 31},
    {"OBJ", "obj", 0x40, 28},         {"NP", "np", 0x0, 0},            {"SE", "se", 0x1080, 2},
    {"TO", "to", 0x180, 4},           {"ING", "ing", 0x280, 20},       {"PAS", "pas", 0x2080, 41},
    {"PAST", "past", 0x4080, 50},     {"CAN", "can", 0x8080, 51},      {"MAY", "may", 0x10080, 52},
    {"MUST", "must", 0x20080, 53},    {"WILL", "will", 0x40080, 54},   {"SHOULD", "should", 0x80080, 55},
    {"NOT", "not", 0x100080, 56},
};

constexpr std::size_t kAttributeTextLimit = 127;
constexpr std::int32_t kNounCategory = 16;
constexpr std::int32_t kSymbolCategory = 224;
constexpr std::int32_t kVerbalPos = 127;
constexpr std::int32_t kNominalSpanId = 2000;
constexpr std::int32_t kVerbalSpanId = 5000;
constexpr std::int32_t kTemplateCaseMarker = 9999;
constexpr std::int32_t kEposNoun = 65;
constexpr std::int32_t kEposNone = 96;
constexpr std::int32_t kNoArticle = 2;
constexpr std::int32_t kOriginCallerTemplate = 6;
constexpr std::int32_t kNounAfterCode = 3073;
constexpr std::int32_t kSymbolAfterCode = 3076;
constexpr std::int32_t kSingularCode = 24;
constexpr std::int32_t kPluralCode = 25;
constexpr std::int32_t kUncountableCode = 31;

bool IsVerbal(const SegmentRecord& record)
{
    return (record.flags & kSegmentVerbal) != 0;
}

bool IsBlank(const SJISChar& c)
{
    if (c.IsDoubleByte())
        return c.IsFullWidthSpace();
    // Control characters, tabs and line ends among them, count as blanks too.
    return c.Byte(0) <= 0x20;
}

std::size_t CharWidth(const std::string& text, std::size_t at)
{
    // At least 1, so that a scan moves on even if the character reports no length.
    return std::max<std::size_t>(SJISCharAtByte(text, at).Length(), 1);
}

JDTransElem LiteralElem(const std::string& literal, bool first)
{
    auto word = std::make_unique<JDEWord>();
    // The literal is enclosed in "@+" and "+@". Only the first literal of a template acts as a
    // noun without articles; the later ones have no part of speech.
    word->text = "@+" + literal + "+@";
    if (first) {
        word->epos = kEposNoun;
        word->definite = kNoArticle;
        word->indefinite = kNoArticle;
    } else {
        word->epos = kEposNone;
    }
    JDTransElem elem;
    elem.SetWord(std::move(word));
    return elem;
}

int SegmentEndingAt(std::uint32_t end, int count, const SegmentRecords& records)
{
    // The first record with this end wins when several share it. count must not exceed the size of
    // records.
    for (int i = 0; i < count; ++i) {
        if (static_cast<std::uint32_t>(records[static_cast<std::size_t>(i)].sourceEnd) == end)
            return i;
    }
    return -1;
}

// Trims one node's end and marks it; false (the end unchanged) when nothing but blanks is left.
bool TrimNode(BData& node, const std::string& text, int count, const SegmentRecords& records)
{
    // Set even if the node turns out blank; ValidateSegmentation skips nodes without it.
    node.flags |= BData::kTrimmed;
    const std::uint32_t end = TrimSpanSpaces(node.start, text, node.end);
    if (node.start >= end)
        return false;
    node.end = end;
    // The lookup needs the trimmed end, because a record's sourceEnd lies before the blanks that
    // SplitSegments put between segments.
    const int segment = SegmentEndingAt(end, count, records);
    if (segment >= 0) {
        node.flags |= BData::kSegmentEnd;
        node.segmentIndex = segment;
    }
    return true;
}

bool IsSymbolOfKind(const BData& node, std::int32_t a, std::int32_t b)
{
    return node.category == kSymbolCategory && (node.kind == a || node.kind == b);
}

bool InsideSegment(const BData& node)
{
    return (node.flags & BData::kTrimmed) != 0 && (node.flags & BData::kSegmentEnd) == 0;
}

bool RetriedWithoutOtherScript(const std::string& text, const BData& node)
{
    return (node.flags & BData::kReanalyse) != 0 && !HasNonHiraganaKanji(text, node);
}

// The word that stands for a nominal segment among node and its alternatives, or null.
const BData* SegmentHead(const BData* node, bool symbolSeen)
{
    for (const BData* n = node; n != nullptr; n = n->nextAlternative) {
        if (n->category != kNounCategory)
            continue;
        // A noun without following items can close a segment as it is. With one item it depends on
        // that item's code, and a symbol code needs a symbol seen earlier in the segment. With two
        // or more items the node is refused and the next alternative tried.
        if (n->items.empty())
            return n;
        if (n->items.size() == 1 &&
            ((n->items[0].code == kSymbolAfterCode && symbolSeen) || (n->items[0].code & 0xF00) == 0x300))
            return n;
    }
    return nullptr;
}

// The node before the opening mark that matches the closing mark at the end of visited; null when
// there is none.
const BData* BeforeOpeningMark(const std::vector<const BData*>& visited)
{
    // The countdown starts at the node before the closing mark, which is the last one in visited.
    for (std::size_t j = visited.size() - 1; j-- > 0;) {
        const BData& v = *visited[j];
        if (IsSymbolOfKind(v, 8, 12) && j > 0 && InsideSegment(*visited[j - 1]))
            return visited[j - 1];
        // Stops at the end of the previous segment, so the search stays within the current one. A
        // mark that opens the segment has no node before it there and gives null.
        if ((v.flags & BData::kSegmentEnd) != 0 || (v.flags & BData::kTrimmed) == 0)
            return nullptr;
    }
    return nullptr;
}

}  // namespace

std::uint32_t ParseSegmentAttributes(const std::string& text, std::uint32_t length, std::uint32_t offset,
                                     std::vector<std::int32_t>& codes)
{
    codes.clear();
    if (offset >= text.size())
        return 0;
    // Looks at no more than the first 127 bytes of the span.
    const std::string part = text.substr(offset, std::min<std::size_t>(length, kAttributeTextLimit));
    std::uint32_t flags = 0;
    std::size_t from = 0;
    while (from <= part.size()) {
        const std::size_t stop = std::min(part.find_first_of(" ,/", from), part.size());
        const std::string token = part.substr(from, stop - from);
        // For "PL,def" the flags become 0x20 | 0x4 = 0x24 and the codes 25, 35, in the order of
        // the text. Unknown words and the empty tokens between doubled separators add nothing.
        for (const AttributeRow& row : kAttributes) {
            if (!token.empty() && (token == row.upper || token == row.lower)) {
                flags |= row.flags;
                if (row.code != 0)
                    codes.push_back(row.code);
            }
        }
        from = stop + 1;
    }
    return flags;
}

int SplitSegments(const std::string& source, const std::string& preSegmented, const PhraseSpanList& sourceSpans,
                  const PhraseSpanList& targetSpans, std::string& working, SegmentRecords& records)
{
    // Copied before the check, so that with unequal span lists the caller gets the full source
    // text and no segments.
    working = source;
    if (sourceSpans.Size() != targetSpans.Size())
        return 0;
    std::size_t pos = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < sourceSpans.Size(); ++i) {
        const PhraseSpan& span = sourceSpans[i];
        // Positions past the end of the text are cut to it, which can leave an empty segment.
        const std::size_t start = std::min<std::size_t>(span.start, working.size());
        const std::size_t end = std::min<std::size_t>(start + span.length, working.size());
        // Replaces byte for byte, so offsets in working remain those of source. With one span of 3
        // bytes at 2, "abcdefgh" becomes "  cde   ", the tail being blanked after the loop.
        if (start > pos)
            working.replace(pos, start - pos, start - pos, ' ');
        // The size of records is the limit on segments; it is not enlarged here.
        if (count == records.size())
            return EG_ERR_TOO_MANY_SPANS;
        const PhraseSpan& target = targetSpans[i];
        const std::size_t targetStart = std::min<std::size_t>(target.start, preSegmented.size());
        const std::size_t targetLength = std::min<std::size_t>(target.length, preSegmented.size() - targetStart);
        SegmentRecord& record = records[count++];
        record.sourceStart = static_cast<std::int32_t>(start);
        record.sourceLength = static_cast<std::int32_t>(end - start);
        record.sourceEnd = static_cast<std::int32_t>(end);
        record.targetStart = static_cast<std::int32_t>(targetStart);
        record.targetLength = static_cast<std::int32_t>(targetLength);
        // The attributes are written in the target text itself, in the stretch that the segment's
        // target span covers.
        record.flags = ParseSegmentAttributes(preSegmented, static_cast<std::uint32_t>(targetLength),
                                              static_cast<std::uint32_t>(targetStart), record.codes);
        // A span nested in the one before must not blank the rest of that one.
        pos = std::max(pos, end);
    }
    // Without spans the text stays as it is instead of being blanked entirely.
    if (count > 0 && pos < working.size())
        working.replace(pos, working.size() - pos, working.size() - pos, ' ');
    return static_cast<int>(count);
}

BData* ApplyJoinMarkers(const std::string& working, const std::string* preSegmented, int count,
                        SegmentRecords& records, PhraseSpanList& sourceSpans)
{
    // No template without a target text or without segments.
    if (preSegmented == nullptr || count < 1)
        return nullptr;
    const std::string& text = *preSegmented;
    const auto n = static_cast<std::size_t>(std::min<int>(count, static_cast<int>(records.size())));

    auto entry = std::make_unique<JDEntry>();
    entry->origin = JDOrigin{kOriginCallerTemplate, 0, 0};
    entry->classCode = kNounCategory;
    JDPattern pattern;
    pattern.origin = JDOrigin{kOriginCallerTemplate, 0, 0};
    std::vector<JDCaseElem> caseElems(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool verbal = IsVerbal(records[i]);
        // The case elements follow the order of the records, so slot numbers refer to source
        // spans, not to positions in the target text.
        caseElems[i].pos = verbal ? kVerbalPos : kNounCategory;
        if (i < sourceSpans.Size())
            sourceSpans[i].id = verbal ? kVerbalSpanId : kNominalSpanId;
    }
    pattern.SetCaseElems(std::move(caseElems));

    std::vector<JDTransElem> elems;
    elems.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 2 * n + 1);
    std::size_t pos = 0;
    bool firstLiteral = true;
    // Each of the first n steps takes the unused record furthest left in the target, and the last
    // step finds none and adds the tail. For "the X of Y" with record 0 on Y and record 1 on X,
    // the elements are "the ", slot 2, " of ", slot 1 and an empty tail.
    for (std::size_t step = 0; step <= n; ++step) {
        SegmentRecord* chosen = nullptr;
        std::size_t chosenIndex = 0;
        for (std::size_t i = 0; i < n; ++i) {
            SegmentRecord& r = records[i];
            // At equal starts the earlier record goes first. The used mark stays in the record, so
            // the records serve for one template until SplitSegments sets their flags anew.
            if ((r.flags & kSegmentUsed) == 0 && (chosen == nullptr || r.targetStart < chosen->targetStart)) {
                chosen = &r;
                chosenIndex = i;
            }
        }
        if (chosen != nullptr)
            chosen->flags |= kSegmentUsed;
        const std::size_t literalEnd =
            chosen != nullptr ? std::min<std::size_t>(static_cast<std::size_t>(chosen->targetStart), text.size()) : text.size();
        // No empty literal goes in front when the target text begins with a segment.
        if (!(step == 0 && chosen != nullptr && chosen->targetStart == 0)) {
            // If target spans overlap, pos lies beyond the next start; the literal is then empty
            // rather than of negative length.
            const std::size_t from = std::min(pos, literalEnd);
            elems.push_back(LiteralElem(text.substr(from, literalEnd - from), firstLiteral));
            firstLiteral = false;
        }
        if (chosen != nullptr) {
            JDTransElem slot;
            // Slot numbers count from 1, so record 0 is case 1.
            slot.caseNo = static_cast<std::int32_t>(chosenIndex + 1);
            slot.ginfo = chosen->codes;
            // The marker comes after the attribute codes and distinguishes a slot of such a
            // template.
            slot.ginfo.push_back(kTemplateCaseMarker);
            elems.push_back(std::move(slot));
            pos = std::min<std::size_t>(static_cast<std::size_t>(chosen->targetStart) + static_cast<std::size_t>(chosen->targetLength),
                                        text.size());
        } else {
            pos = text.size();
        }
    }
    JDTrans translation;
    translation.SetElems(std::move(elems));
    pattern.SetTranslations({std::move(translation)});
    entry->patterns.push_back(std::move(pattern));

    BData* node = NewBData();
    // The node is empty and sits at the end of the text, so it covers no source bytes.
    node->start = static_cast<std::uint32_t>(working.size());
    node->end = node->start;
    node->category = kNounCategory;
    node->SetEntry(entry.release());
    return node;
}

void MatchCallerRanges(BData* nodes, const std::string& text, const std::vector<int>& ranges)
{
    for (BData* node = nodes; node != nullptr; node = node->next) {
        // Compares only the node's head, the part before its first item, without trailing blanks.
        const std::uint32_t headEnd = node->items.empty() ? node->end : static_cast<std::uint32_t>(node->items[0].offset);
        std::uint32_t end = TrimSpanSpaces(node->start, text, headEnd);
        // A head that is blank or empty counts as one byte long.
        if (end <= node->start)
            end = node->start + 1;
        // ranges holds pairs of start and end offsets, and an odd last value is ignored. Where
        // several ranges hold the node, the last one sets the text.
        for (std::size_t r = 0; r + 1 < ranges.size(); r += 2) {
            const int rangeStart = ranges[r];
            const int rangeEnd = ranges[r + 1];
            if (rangeStart < 0 || rangeEnd < rangeStart || static_cast<std::size_t>(rangeEnd) > text.size())
                continue;
            if (node->start < static_cast<std::uint32_t>(rangeStart) || end > static_cast<std::uint32_t>(rangeEnd))
                continue;
            std::string rangeText = text.substr(static_cast<std::size_t>(rangeStart),
                                                static_cast<std::size_t>(rangeEnd - rangeStart));
            // The marks around the text are removed: the 7 bytes \[abc\] become "abc".
            if (rangeText.size() >= 4 && rangeText.compare(0, 2, "\\[") == 0 &&
                rangeText.compare(rangeText.size() - 2, 2, "\\]") == 0)
                rangeText = rangeText.substr(2, rangeText.size() - 4);
            if (node->entry == nullptr || node->entry->patterns.empty())
                continue;
            // The caller's text replaces one word, the first element of the first translation in
            // the first pattern.
            JDTrans* first = node->OwnEntry()->patterns[0].GetTrans(0);
            JDTransElem* elem = first != nullptr ? first->GetElem(0) : nullptr;
            if (elem != nullptr && elem->word)
                elem->word->text = rangeText;
        }
    }
}

std::uint32_t TrimSpanSpaces(std::uint32_t start, const std::string& text, std::uint32_t end)
{
    // Scans from the front because in Shift-JIS a byte read backwards cannot be told to be a lead
    // or a trail byte. runStart keeps the start of the latest run of blanks, and only a run
    // reaching the limit is cut: "ab  " from 0 to 4 gives 2.
    const std::size_t limit = std::min<std::size_t>(end, text.size());
    std::size_t runStart = limit;
    bool inRun = false;
    for (std::size_t at = start; at < limit; at += CharWidth(text, at)) {
        if (IsBlank(SJISCharAtByte(text, at))) {
            if (!inRun)
                runStart = at;
            inRun = true;
        } else {
            inRun = false;
        }
    }
    return inRun ? static_cast<std::uint32_t>(std::min<std::size_t>(runStart, end)) : end;
}

void TrimAlternativeSpaces(BData* chain, const std::string& text, int count, const SegmentRecords& records)
{
    for (BData* alternative = chain; alternative != nullptr; alternative = alternative->nextAlternative) {
        // The result is not used: an alternative of blanks alone keeps its end and stays in the
        // chain, unlike a node of the main list in TrimSegmentSpaces.
        TrimNode(*alternative, text, count, records);
        for (BData* following = alternative->next; following != nullptr; following = following->next) {
            TrimNode(*following, text, count, records);
            // Nodes after an alternative can have alternatives of their own, so the walk goes down
            // into them as well.
            TrimAlternativeSpaces(following->nextAlternative, text, count, records);
        }
    }
}

BData* TrimSegmentSpaces(BData* nodes, BData* segmentation, const std::string& text, int count,
                         const SegmentRecords& records)
{
    if (segmentation != nullptr)
        segmentation->flags |= BData::kCallerSegment;
    if (nodes == nullptr)
        return segmentation;
    // A single node that ends at 0 covers no text, so the template alone is the result.
    if (nodes->next == nullptr && nodes->end == 0) {
        FreeNodeTree(nodes);
        return segmentation;
    }
    BData* head = nodes;
    BData* previous = nullptr;
    for (BData* node = nodes; node != nullptr;) {
        // Read before the node may be freed below.
        BData* following = node->next;
        if (!TrimNode(*node, text, count, records)) {
            UnlinkNext(previous, node);
            if (node == head)
                head = following;
            FreeNodeTree(node);
        } else {
            TrimAlternativeSpaces(node->nextAlternative, text, count, records);
            previous = node;
        }
        node = following;
    }
    if (head == nullptr)
        return segmentation;
    // A remaining head means that some node was kept, so previous is not null. The template is
    // attached before validation; if that fails, null is returned and the template is not handed
    // back separately.
    previous->next = segmentation;
    if (ValidateSegmentation(head, text, count, records))
        return head;
    FreeNodeTree(head);
    return nullptr;
}

bool ValidateSegmentation(const BData* nodes, const std::string& text, int count, const SegmentRecords& records)
{
    int segment = 0;
    bool atSegmentStart = true;
    bool symbolSeen = false;
    std::vector<const BData*> visited;
    for (const BData* node = nodes; node != nullptr; node = node->next) {
        visited.push_back(node);
        // Segments past the records count as nominal, the stricter case.
        const bool verbal = segment < count && segment < static_cast<int>(records.size()) &&
                            IsVerbal(records[static_cast<std::size_t>(segment)]);
        const bool segmentEnd = (node->flags & BData::kSegmentEnd) != 0;
        if (!segmentEnd) {
            if ((node->flags & BData::kTrimmed) == 0)
                continue;
            // A segment may not begin with a node marked for reanalysis that consists of hiragana
            // and kanji alone.
            if (atSegmentStart && RetriedWithoutOtherScript(text, *node))
                return false;
            atSegmentStart = false;
            const auto& items = node->items;
            // Within a nominal segment, the code for a following noun is refused directly after an
            // item of the 0x500 group or code 513.
            if (!verbal && items.size() >= 2 && items.back().code == kNounAfterCode) {
                const std::int32_t before = items[items.size() - 2].code;
                if ((before & 0xF00) == 0x500 || before == 513)
                    return false;
            }
            // Remembered until the segment ends, where SegmentHead accepts a noun followed by the
            // symbol code only if this is set.
            if (node->category == kSymbolCategory && node->kind == 16)
                symbolSeen = true;
            continue;
        }
        if (!verbal) {
            const BData* last = node;
            // A segment that ends in a closing mark is judged by the word before the matching
            // opening mark, not by the mark itself.
            if (IsSymbolOfKind(*node, 9, 13)) {
                last = BeforeOpeningMark(visited);
                if (last == nullptr)
                    return false;
            }
            const BData* head = SegmentHead(last, symbolSeen);
            if (head == nullptr || RetriedWithoutOtherScript(text, *head))
                return false;
        }
        ++segment;
        atSegmentStart = true;
        symbolSeen = false;
    }
    return true;
}

bool HasNonHiraganaKanji(const std::string& text, const BData& node)
{
    const std::size_t end = std::min<std::size_t>(node.end, text.size());
    for (std::size_t at = node.start; at < end; at += CharWidth(text, at)) {
        const SJISChar c = SJISCharAtByte(text, at);
        if (!c.IsHiragana() && !c.IsKanji())
            return true;
    }
    return false;
}

bool MapResultSpans(const std::string& preSegmented, const PhraseSpanList& resultSpans, const std::string& result,
                    const PhraseSpanList& targetSpans)
{
    const std::size_t n = targetSpans.Size();
    if (resultSpans.Size() != n)
        return false;
    struct Indexed {
        std::size_t id;
        std::uint64_t start;
        std::uint64_t end;
    };
    // Orders spans by start, the longer one first at equal starts, and fails if one passes the end
    // of the text or overlaps the one before. Spans that merely touch are accepted. The sums use
    // 64 bits, so start plus length cannot wrap.
    auto sorted = [n](const PhraseSpanList& spans, std::size_t textSize, std::vector<Indexed>& out) {
        for (std::size_t i = 0; i < n; ++i)
            out.push_back({i, spans[i].start, static_cast<std::uint64_t>(spans[i].start) + spans[i].length});
        std::stable_sort(out.begin(), out.end(), [](const Indexed& a, const Indexed& b) {
            return a.start != b.start ? a.start < b.start : a.end > b.end;
        });
        std::uint64_t previousEnd = 0;
        for (const Indexed& span : out) {
            if (span.end > textSize || span.start < previousEnd)
                return false;
            previousEnd = span.end;
        }
        return true;
    };
    std::vector<Indexed> target;
    std::vector<Indexed> placed;
    if (!sorted(targetSpans, preSegmented.size(), target) || !sorted(resultSpans, result.size(), placed))
        return false;
    std::uint64_t targetPos = 0;
    std::uint64_t resultPos = 0;
    // Compares the n + 1 stretches outside the spans. "the X of Y" agrees with "the dog of cats",
    // since "the ", " of " and the empty tail are equal.
    for (std::size_t k = 0; k <= n; ++k) {
        // The spans must also come in the same order in both texts, so two swapped segments fail
        // even if the text between them is equal.
        if (k < n && target[k].id != placed[k].id)
            return false;
        const std::uint64_t targetStop = k < n ? target[k].start : preSegmented.size();
        const std::uint64_t resultStop = k < n ? placed[k].start : result.size();
        if (preSegmented.compare(targetPos, targetStop - targetPos, result, resultPos, resultStop - resultPos) != 0)
            return false;
        if (k < n) {
            targetPos = target[k].end;
            resultPos = placed[k].end;
        }
    }
    return true;
}

bool SegmentCodesAgree(const JDEWord& word, const std::vector<std::int32_t>& codes)
{
    // Only the codes for singular, plural and uncountable restrict the word; without one of them,
    // every word agrees.
    bool constrained = false;
    for (const std::int32_t code : codes) {
        if (code == kSingularCode || code == kPluralCode || code == kUncountableCode)
            constrained = true;
    }
    if (!constrained)
        return true;
    // One fitting code is enough. With code 25 a word of number 2 and count 0 agrees, while one of
    // number 1 does not.
    for (const std::int32_t code : codes) {
        if (code == kSingularCode && word.number == 1 && word.count != 2)
            return true;
        if (code == kPluralCode && word.number == 2 && word.count != 2)
            return true;
        if (code == kUncountableCode && word.count != 1)
            return true;
    }
    return false;
}

int EngineFrontEnd::SplitSegments(JEJob& job, const PhraseSpanList& targetOfSpan)
{
    // The leading "::" is needed: inside the class the plain name would find the method, which
    // hides the function.
    return ::SplitSegments(job.sourceText, job.targetText, job.workingSourceSpans, targetOfSpan, job.workingText,
                           job.segments);
}

BData* EngineFrontEnd::ApplyJoinMarkers(JEJob& job)
{
    // A null pointer tells a job without a target text from one whose target text is empty.
    return ::ApplyJoinMarkers(job.workingText, job.hasTargetText ? &job.targetText : nullptr, job.segmentCount,
                              job.segments, job.workingSourceSpans);
}

void EngineFrontEnd::MatchCallerRanges(BData* result, JEJob& job)
{
    ::MatchCallerRanges(result, job.sourceText, job.maskedRanges);
}

BData* EngineFrontEnd::TrimSegmentSpaces(BData* result, JEJob& job)
{
    // Taken out of the job first, so that the job keeps no pointer to a node that from here on
    // belongs to the returned list or is gone with it.
    BData* segmentation = job.callerSegmentation;
    job.callerSegmentation = nullptr;
    return ::TrimSegmentSpaces(result, segmentation, job.workingText, job.segmentCount, job.segments);
}

bool EngineFrontEnd::MapResultSpans(const JEJob& job)
{
    // Mind the order of the arguments: job.targetSpans holds the positions in resultText,
    // job.workingTargetSpans those in targetText.
    return ::MapResultSpans(job.targetText, job.targetSpans, job.resultText, job.workingTargetSpans);
}
