/*
 * Adds spans to a sentence's segment list from its morph nodes, where next leads to the following
 * position and nextAlternative to another reading of the same one. SegmentSentence drives the
 * work: patent verb chains, then parallel structures, both tried while the list is still empty,
 * and the dependency database in any case. For a parallel structure a boundary noun is classified,
 * its stem and preceding text are taken, and a later noun that agrees in both is searched for. The
 * candidates of the whole sentence are collected before one is added, so that crossing ones can be
 * dropped together.
 */
#include "analysis/ClauseSegmentation.h"

#include "analysis/AnalysisSettings.h"
#include "analysis/BData.h"
#include "analysis/KakariDB.h"
#include "analysis/passes/PassTerms.h"

#include <algorithm>

using namespace passterms;

namespace {

constexpr std::int32_t kParallelBoundary = 88;
constexpr std::int32_t kParallelStretch = 2000;
constexpr std::int32_t kPatentChain = 0;
constexpr std::int32_t kPatentFirst = 99;

std::string TextBetween(const std::string& text, std::uint32_t from, std::uint32_t to)
{
    // Both offsets are clamped because substr throws when its start lies beyond the text. A
    // reversed range, such as from 8 and to 5, gives an empty string.
    from = std::min<std::uint32_t>(from, static_cast<std::uint32_t>(text.size()));
    to = std::clamp<std::uint32_t>(to, from, static_cast<std::uint32_t>(text.size()));
    return text.substr(from, to - from);
}

std::string StemOf(const BData& node, const std::string& text)
{
    return TextBetween(text, node.start, node.start + node.GetHeadLength());
}

bool HasTranslationCode(const JDEntry* entry, std::int32_t code)
{
    // Searches the entry and its whole next chain; a null entry has no codes and gives false.
    for (; entry != nullptr; entry = entry->next)
        for (const JDPattern& pattern : entry->patterns)
            for (std::uint32_t t = 0; t < pattern.transCount; ++t) {
                const auto& rinfo = pattern.GetTrans(t)->rinfo;
                if (std::find(rinfo.begin(), rinfo.end(), code) != rinfo.end())
                    return true;
            }
    return false;
}

bool HoldsPlainVerb(const BData& position)
{
    // The order of the readings matters: a bare adverb listed before the plain verb rejects the
    // position, while one listed after it is not reached.
    for (const BData* node = &position; node != nullptr; node = node->nextAlternative) {
        if (node->category == kAdverb && node->items.empty())
            return false;
        if (node->category == kVerb && (node->kind == 0 || node->kind == 2) && node->items.empty() &&
            !HasTranslationCode(node->entry, 999))
            return true;
    }
    return false;
}

bool IsClosingVerb(const BData& node)
{
    // Needs a single reading with an entry, so an ambiguous position cannot close a chain.
    if (node.category != kVerb || node.nextAlternative != nullptr || node.entry == nullptr)
        return false;
    // Either there are no items or at least one has the high digit 1 or 2: an item 0x2001 masks to
    // 0x2000 and is enough, whatever stands beside it.
    if (!node.items.empty() && std::none_of(node.items.begin(), node.items.end(), [](const BDataItem& item) {
            const std::int32_t group = item.code & 0xF000;
            return group == 0x1000 || group == 0x2000;
        }))
        return false;
    if (node.entry->FindPatternWithCode(0x304, 0) >= 0 || node.entry->patterns.empty())
        return false;
    // One case element of these three kinds without cases, in whichever pattern, rules the verb
    // out.
    for (const JDPattern& pattern : node.entry->patterns)
        for (const JDCaseElem& elem : pattern.caseElems)
            if ((elem.pos == 0x21 || elem.pos == 0x7F || elem.pos == 0x7E) && elem.cases.empty())
                return false;
    return true;
}

bool HoldsConnectiveAdverb(const BData* position, const BData** adverb = nullptr)
{
    // A null position gives false, which lets callers pass the missing successor of the last
    // position. The adverb pointer is written on success and left as it was otherwise.
    for (const BData* node = position; node != nullptr; node = node->nextAlternative)
        if (IsConnectiveAdverbAt(*node)) {
            if (adverb != nullptr)
                *adverb = node;
            return true;
        }
    return false;
}

bool StopsContextWalk(const BData& position, const std::string& text)
{
    // One stopping reading is enough, even when other readings of the position would let the walk
    // go on. Determiner words do not stop it, so they stay part of the context in front of the
    // noun.
    for (const BData* node = &position; node != nullptr; node = node->nextAlternative) {
        if (node->category == kAdjective && node->items.empty() && (node->kind == 0 || (node->kind & 8)) &&
            !IsDeterminerWord(*node, text))
            return true;
        if (node->category == kNoun) {
            // A noun with items is judged by its last item alone; earlier ones have no say.
            const std::int32_t last = LastItemCode(*node);
            if (!node->items.empty() && (ParticleClass(last) == 0x900 || last == 0xB01))
                return true;
            if (node->items.empty() && !IsDeterminerWord(*node, text))
                return true;
        }
    }
    return false;
}

// A candidate parallel structure: the boundary span and the stretch span.
struct ParallelCandidate {
    std::uint32_t boundaryStart, boundaryLength;
    std::uint32_t stretchStart, stretchEnd;
};

bool PartiallyOverlap(const ParallelCandidate& a, const ParallelCandidate& b)
{
    // Spans that share a start or an end are nested, not crossing. With stretches 10-30 and 20-40
    // the start 20 lies inside the first and 40 is beyond its end, so they cross; 10-40 and 20-30
    // do not.
    if (a.stretchStart == b.stretchStart || a.stretchEnd == b.stretchEnd)
        return false;
    const auto inside = [](std::uint32_t at, const ParallelCandidate& c) { return at > c.stretchStart && at < c.stretchEnd; };
    return (inside(a.stretchStart, b) && a.stretchEnd > b.stretchEnd) ||
           (inside(b.stretchStart, a) && b.stretchEnd > a.stretchEnd);
}

// The first position from `from` whose noun matches the boundary's context; 0 when none.
std::size_t FindParallelEnd(const std::string& text, const std::vector<const BData*>& positions, std::size_t from,
                            const std::string& preceding, const std::string& stem, const BData*& match)
{
    // The search must start at 1 or later, as BuildParallelSegments does with i + 1, or a match at
    // position 0 could not be told from the result 0 for no match.
    for (std::size_t j = from; j < positions.size(); ++j)
        for (const BData* node = positions[j]; node != nullptr; node = node->nextAlternative) {
            if (node->category != kNoun)
                continue;
            // A noun without items can end the structure at the last position or right before a
            // connective adverb, not elsewhere.
            if (node->items.empty() && j + 1 < positions.size() && !HoldsConnectiveAdverb(positions[j + 1]))
                continue;
            if (std::any_of(node->items.begin(), node->items.end(), [](const BDataItem& item) { return IsAuxiliaryCode(item.code); }))
                continue;
            std::string otherPreceding;
            std::string otherStem;
            ClauseContext(positions, text, j, *node, otherPreceding, otherStem);
            if (otherStem != stem)
                continue;
            // The contexts agree when the longer one ends with the shorter: "XAB" and "AB" match,
            // "ABX" and "AB" do not. An empty context therefore matches whatever the other noun
            // has, leaving the stem to decide.
            const std::string& shorter = otherPreceding.size() < preceding.size() ? otherPreceding : preceding;
            const std::string& longer = otherPreceding.size() < preceding.size() ? preceding : otherPreceding;
            if (longer.compare(longer.size() - shorter.size(), shorter.size(), shorter) == 0) {
                match = node;
                return j;
            }
        }
    return 0;
}

}  // namespace

bool IsDeterminerWord(const BData& node, const std::string& text)
{
    // The words are Shift-JIS bytes compared whole with the stem, so the sentence text has to be
    // in the same encoding.
    static const char* const kWords[] = {"\x8A\x65", "\x82\xB1\x82\xCC", "\x82\xBB\x82\xCC", "\x8A\x59", "\x91\x4F\x8B\x4C"};
    const std::string stem = StemOf(node, text);
    return std::any_of(std::begin(kWords), std::end(kWords), [&stem](const char* word) { return stem == word; });
}

bool IsConnectiveAdverbAt(const BData& node)
{
    if (node.category != kAdverb)
        return false;
    for (const JDEntry* entry = node.entry; entry != nullptr; entry = entry->next)
        for (std::int32_t code : {0x101, 0x102, 0x103, 0x104, 0x108, 0x109, 0x10A, 0x110, 0x111})
            if (entry->FindPatternWithCode(code, 0) >= 0)
                return true;
    return false;
}

int ClassifyClauseBoundary(const std::vector<const BData*>& positions, std::size_t i, const BData*& boundary)
{
    // At the last position next is null, which counts as neither an adverb nor a verb following.
    const BData* next = i + 1 < positions.size() ? positions[i + 1] : nullptr;
    const bool adverbNext = HoldsConnectiveAdverb(next);
    bool verbNext = false;
    for (const BData* node = next; node != nullptr; node = node->nextAlternative)
        verbNext = verbNext || node->category == kVerb;
    // Returns at the first noun reading that qualifies; boundary is not touched when the result is
    // 0.
    for (const BData* node = positions[i]; node != nullptr; node = node->nextAlternative) {
        if (node->category != kNoun || node->flags >= 128 || (node->flags & 4))
            continue;
        const std::size_t n = node->items.size();
        const std::int32_t c = ItemCode(*node, 0);
        const bool commaPair = n == 2 && node->items[1].code == kComma;
        const bool comma = n == 1 && c == kComma;
        int kind = 0;
        // A connective adverb behind the noun takes precedence: then a bare noun gives 6, a noun
        // with a lone comma 7, and other items nothing. Without it the kinds are 1 for a lone
        // comma, 2 for a lone 0x106 with no verb reading next, 3 for 0x106 and a comma, 4 for a
        // lone class 0x400 particle and 5 for that particle and a comma.
        if (adverbNext)
            kind = n == 0 ? 6 : comma ? 7 : 0;
        else if (comma)
            kind = 1;
        else if (n == 1 && c == 0x106 && !verbNext)
            kind = 2;
        else if (commaPair && c == 0x106)
            kind = 3;
        else if (n == 1 && ParticleClass(c) == 0x400)
            kind = 4;
        else if (commaPair && ParticleClass(c) == 0x400)
            kind = 5;
        if (kind > 0) {
            boundary = node;
            return kind;
        }
    }
    return 0;
}

void ClauseContext(const std::vector<const BData*>& positions, const std::string& text, std::size_t i,
                   const BData& node, std::string& preceding, std::string& stem)
{
    stem = StemOf(node, text);
    std::size_t from = 0;
    // Counts down without wrapping below zero: for i = 3 it visits 2, 1 and 0. If nothing stops
    // it, the context starts at the first position; a stop at i - 1 leaves it empty.
    for (std::size_t k = i; k-- > 0;)
        if (StopsContextWalk(*positions[k], text)) {
            from = k + 1;
            break;
        }
    preceding = from < i ? TextBetween(text, positions[from]->start, node.start) : std::string();
}

void MarkPatentClauses(const BData* nodes, PhraseSpanList& segments)
{
    const BData* node = nodes;
    while (node != nullptr) {
        const BData* reached = node;
        int skipped = 0;
        // Walks over the run of plain verbs. The node that ends the run has to be the closing
        // verb, and at least one plain verb must precede it.
        while (reached != nullptr && HoldsPlainVerb(*reached)) {
            reached = reached->next;
            ++skipped;
        }
        if (skipped == 0 || reached == nullptr || !IsClosingVerb(*reached)) {
            // After a failure the scan moves on by a single node, so a chain may still start
            // inside the run just tried.
            node = node->next;
            continue;
        }
        // For plain verbs A and B closed by C this adds one span from A to the end of C and then
        // one for A alone, nested in the first. The comparison keeps the unsigned length from
        // wrapping.
        if (reached->end > node->start)
            segments.AddIfFree(kPatentChain, node->start, reached->end - node->start, 1);
        if (node->end > node->start)
            segments.AddIfFree(kPatentFirst, node->start, node->end - node->start, 1);
        // Continues behind the closing verb, so no node belongs to two chains.
        node = reached->next;
    }
}

void BuildParallelSegments(PhraseSpanList& segments, const BData* nodes, const std::string& text)
{
    std::vector<const BData*> positions;
    for (const BData* node = nodes; node != nullptr; node = node->next)
        positions.push_back(node);
    if (positions.size() < 2)
        return;
    std::vector<ParallelCandidate> candidates;
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        const BData* boundary = nullptr;
        const int kind = ClassifyClauseBoundary(positions, i, boundary);
        if (kind == 0)
            continue;
        std::string preceding;
        std::string stem;
        ClauseContext(positions, text, i, *boundary, preceding, stem);
        const BData* match = nullptr;
        const std::size_t j = FindParallelEnd(text, positions, i + 1, preceding, stem, match);
        if (j <= i)
            continue;
        // For kinds 6 and 7 the adverb at i + 1 becomes the boundary span and the stretch starts
        // at i + 2. Otherwise the noun itself is marked and the stretch starts at i + 1.
        const bool throughAdverb = kind == 6 || kind == 7;
        const BData* marked = boundary;
        if (throughAdverb)
            HoldsConnectiveAdverb(positions[i + 1], &marked);
        const std::size_t first = i + (throughAdverb ? 2 : 1);
        // Drops candidates with an empty span, for instance when the match was found at the
        // adverb's own position and so ends before the stretch begins.
        if (first >= positions.size() || match->end <= positions[first]->start || marked->end <= marked->start)
            continue;
        candidates.push_back({marked->start, marked->end - marked->start, positions[first]->start, match->end});
    }
    // Both sides of a crossing pair are dropped, not just the later one, so the result does not
    // depend on which was found first.
    std::vector<bool> conflicting(candidates.size(), false);
    for (std::size_t a = 0; a < candidates.size(); ++a)
        for (std::size_t b = a + 1; b < candidates.size(); ++b)
            if (PartiallyOverlap(candidates[a], candidates[b]))
                conflicting[a] = conflicting[b] = true;
    for (std::size_t a = 0; a < candidates.size(); ++a) {
        if (conflicting[a])
            continue;
        const ParallelCandidate& c = candidates[a];
        segments.AddIfFree(kParallelBoundary, c.boundaryStart, c.boundaryLength, 1);
        segments.AddIfFree(kParallelStretch, c.stretchStart, c.stretchEnd - c.stretchStart, 1);
    }
}

void SegmentSentence(const std::string& text, const BData* nodes, PhraseSpanList& segments)
{
    // A list filled by the caller skips both builders. In patent mode the parallel structures
    // still get their turn when no chain was added.
    if (segments.Empty() && IsPatentAnalysis())
        MarkPatentClauses(nodes, segments);
    if (segments.Empty())
        BuildParallelSegments(segments, nodes, text);
    ApplyKakariDB(text, nodes, segments);
}
