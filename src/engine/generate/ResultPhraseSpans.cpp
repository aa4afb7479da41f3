/*
 * Works out which stretch of the English result renders each phrase span of the source. Each
 * target word is first tied to a source word or phrase by Place; then, for one span at a time, the
 * words inside it are marked, Resolve decides which doubtful ones stay, and RangeOf joins the rest
 * into one range. Overlapping ranges are adjusted once all spans are done, and the result is
 * mapped back from the analysed spans to those the caller gave. The marks are made anew for each
 * span, so one word can count for several nested spans.
 */
#include "generate/ResultPhraseSpans.h"

#include "analysis/PhraseNode.h"
#include "generate/EnglishNode.h"
#include "generate/SentenceWordList.h"
#include "pipeline/PhraseSpan.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using K = EnglishNode::Kind;

// How a word stands to a span.
enum Mark : std::uint8_t { kOutside = 0, kAttachable = 1, kAnchor = 2, kEmptyWord = 3 };

constexpr std::int32_t kCommaItem = 3073;
constexpr std::int32_t kSuppliedSubject = 249;
constexpr std::int32_t kSuppliedObject = 254;

// A target word with what places it in the source.
struct PlacedWord {
    const TargetWord* word = nullptr;
    const PhraseNode* phrase = nullptr;
    const SourceWord* source = nullptr;
    bool own = false;  // placed through its own phrase or source word

    // The node's text goes before the word's own, which serves only words without a node.
    const std::string& Text() const { return word->node != nullptr ? word->node->text : word->text; }
    std::int32_t ItemCode() const { return word->node != nullptr ? word->node->itemCode : 0; }
    // An unmarked word of this kind ends a run of a span's words.
    bool BreaksRuns() const { return source != nullptr && !Text().empty() && ItemCode() != kCommaItem; }
};

bool Contains(const PhraseSpan& span, std::uint32_t at)
{
    // The first test keeps the unsigned subtraction from wrapping, and the subtraction avoids a
    // sum that could overflow. A span of start 3 and length 2 holds 3 and 4.
    return at >= span.start && at - span.start < span.length;
}

bool AnySpanContains(const PhraseSpanList& spans, std::uint32_t at)
{
    return std::any_of(spans.spans.begin(), spans.spans.end(), [at](const PhraseSpan& s) { return Contains(s, at); });
}

PlacedWord Place(const TargetWord& word, const PhraseSpanList& spans)
{
    PlacedWord placed;
    placed.word = &word;
    placed.source = word.source;
    const EnglishNode* node = word.node;
    // A word without a node is placed by its source word alone; a node with a source phrase by its
    // own phrase. Both count as own and may become anchors.
    if (node == nullptr || node->sourcePhrase != nullptr) {
        placed.phrase = node != nullptr ? node->sourcePhrase : nullptr;
        placed.own = true;
        return placed;
    }
    // An English word of no phrase of its own (an article, a supplied pronoun) goes with the phrase
    // it was made for.
    if (IsRealPhrase(node->relatedPhrase)) {
        placed.phrase = node->relatedPhrase;
        // The source word is dropped so that InSpan goes by the related phrase's span bits, not by
        // an offset.
        placed.source = nullptr;
    } else if (node->markPhrase != nullptr && AnySpanContains(spans, node->markPhrase->data.start)) {
        // The mark and anchor phrases serve only when they touch a span. For the anchor phrase its
        // last position is tested, hence end - 1 and the guard against an end of 0.
        placed.phrase = node->markPhrase;
    } else if (IsRealPhrase(node->anchorPhrase) && node->anchorPhrase->data.end > 0 &&
               AnySpanContains(spans, node->anchorPhrase->data.end - 1)) {
        placed.phrase = node->anchorPhrase;
    }
    return placed;
}

bool InSpan(const PlacedWord& w, const PhraseSpan& span, std::size_t k)
{
    // A source word decides by its offset alone, even when a phrase is known too; the phrase's bit
    // is read only without one.
    if (w.source != nullptr)
        return Contains(span, w.source->offset);
    return w.phrase != nullptr && w.phrase->featureSetB.Test(k + 1);
}

Mark MarkOf(const PlacedWord& w)
{
    // The order of the tests matters: an empty word is told apart first, whatever its node is,
    // since it adds nothing visible to a range.
    if (w.Text().empty())
        return kEmptyWord;
    const EnglishNode* node = w.word->node;
    if (!w.own)
        return kAttachable;
    if (node != nullptr) {
        // These kinds attach to a neighbour even when they have a source phrase of their own, so
        // an article or comma does not stretch a span on its own.
        switch (node->kind) {
        case K::kINDEF: case K::kDEF: case K::kR: case K::kP: case K::kPERIOD: case K::kCOMMA:
            return kAttachable;
        default: break;
        }
        if (node->code == kSuppliedSubject || node->code == kSuppliedObject || node->itemCode == kCommaItem)
            return kAttachable;
    }
    return kAnchor;
}

// Attachable and empty words keep a place in the span only beside its anchors.
void Resolve(std::vector<Mark>& marks, const std::vector<PlacedWord>& words)
{
    bool anchor = std::find(marks.begin(), marks.end(), kAnchor) != marks.end();
    const bool attachable = std::find(marks.begin(), marks.end(), kAttachable) != marks.end();
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] == kAttachable) {
            // With no anchor in the span, the first attachable word is promoted, so a span
            // rendered only by such words still gets a range.
            if (!anchor) {
                marks[i] = kAnchor;
                anchor = true;
                continue;
            }
            // Marks to the left are already settled, so a neighbour still inside the span carries
            // this word with it.
            if (i > 0 && marks[i - 1] != kOutside)
                continue;
            bool anchorFollows = false;
            // Otherwise an anchor must follow with no visible foreign word in between. In "the",
            // foreign "old", anchor "car" the article drops out; were the middle word empty, it
            // would stay.
            for (std::size_t j = i + 1; j < marks.size(); ++j) {
                if (marks[j] == kAnchor) {
                    anchorFollows = true;
                    break;
                }
                if (marks[j] == kOutside && !words[j].Text().empty())
                    break;
            }
            if (!anchorFollows)
                marks[i] = kOutside;
        } else if (marks[i] == kEmptyWord) {
            // An empty word is kept only when the span has nothing else, and then just the first
            // one; the rest fall outside.
            if (!anchor && !attachable) {
                marks[i] = kAnchor;
                anchor = true;
            } else {
                marks[i] = kOutside;
            }
        }
    }
}

// The result range of one span; false when the words do not form one contiguous range.
bool RangeOf(const std::vector<Mark>& marks, const std::vector<PlacedWord>& words, const PhraseSpan& span, PhraseSpan& range)
{
    // A span that refers to another reports its range under the id of that one.
    const std::int32_t id = span.reference != -1 ? span.reference : span.id;
    bool any = false;
    int runs = 0;
    bool inRun = false;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const TargetWord& word = *words[i].word;
        if (marks[i] == kOutside) {
            // Only a visible word with a source word splits the range. A supplied article, an
            // empty word or a comma between two marked words leaves the run unbroken.
            if (words[i].BreaksRuns())
                inRun = false;
            continue;
        }
        if (!inRun)
            ++runs;
        inRun = true;
        if (!any) {
            start = word.offset;
            end = word.offset + word.length;
            any = true;
        } else {
            // The range runs from the smallest offset to the largest end. Words at 4 with length 3
            // and at 8 with length 5 give start 4 and length 9.
            start = std::min(start, word.offset);
            end = std::max(end, word.offset + word.length);
        }
    }
    // The range is written even when the words form several runs and the answer is false; with no
    // marked word it stays as it was created.
    if (any)
        range = PhraseSpan{id, -1, start, end - start, 0};
    return any && runs == 1 && end > start;
}

void MergeOverlaps(std::vector<PhraseSpan>& ranges)
{
    PhraseSpan* accepted = nullptr;
    for (PhraseSpan& range : ranges) {
        // Ranges without an id or a length take no part and do not become the one others are
        // compared with.
        if (range.id == -1 || range.id == 0 || range.length == 0)
            continue;
        if (accepted == nullptr) {
            accepted = &range;
            continue;
        }
        // The ends are summed in 64 bits, so a large start plus length cannot wrap.
        const std::uint64_t end = static_cast<std::uint64_t>(range.start) + range.length;
        const std::uint64_t acceptedEnd = static_cast<std::uint64_t>(accepted->start) + accepted->length;
        // Only the accepted range grows; the later one keeps its own bounds. Accepted 5 to 10 and
        // next 8 to 14 give 5 to 14 and 8 to 14.
        if (range.start >= accepted->start && range.start < acceptedEnd) {
            if (end > acceptedEnd)
                accepted->SetEnd(end);
        } else if (range.start < accepted->start && end > accepted->start && end <= acceptedEnd) {
            accepted->SetStart(range.start);
        } else {
            accepted = &range;
        }
    }
}

}  // namespace

int ProjectPhraseSpans(const SentenceWordList* words, const PhraseSpanList& givenSpans, const PhraseSpanList& sourceSpans,
                       PhraseSpanList& resultSpans, std::size_t sourceLength, bool keepWholeSpan, bool strict)
{
    // With nothing to project the answer is 0 even under strict, and old contents of resultSpans
    // are freed.
    if (words == nullptr || sourceSpans.Empty()) {
        resultSpans.Free();
        return 0;
    }
    std::vector<PlacedWord> placed;
    for (const auto& word : words->targetWords)
        if (word->node != nullptr || word->source != nullptr)
            placed.push_back(Place(*word, sourceSpans));

    const std::size_t spanCount = sourceSpans.Size();
    const bool wholeSpan = !keepWholeSpan && sourceSpans[0].start == 0 && sourceSpans[0].length == sourceLength;
    std::vector<PhraseSpan> ranges(spanCount);
    bool failed = false;
    for (std::size_t k = spanCount; k-- > 0;) {
        const PhraseSpan& span = sourceSpans[k];
        std::vector<Mark> marks(placed.size(), kOutside);
        if (wholeSpan && k == 0) {
            // With all words as anchors there can be only one run, so the whole-text span fails
            // only when there is no word or no length.
            std::fill(marks.begin(), marks.end(), kAnchor);
        } else {
            for (std::size_t i = 0; i < placed.size(); ++i)
                if (InSpan(placed[i], span, k))
                    marks[i] = MarkOf(placed[i]);
            Resolve(marks, placed);
        }
        if (!RangeOf(marks, placed, span, ranges[k]))
            failed = true;
    }
    // This must come after the loop, since it compares the ranges of different spans, and before
    // the mapping, which reads the adjusted bounds.
    MergeOverlaps(ranges);
    PhraseSpanList projected;
    projected.spans = std::move(ranges);
    PhraseSpanList::MapRanges(sourceSpans, givenSpans, projected, resultSpans, false);
    return strict && failed ? -1 : 0;
}
