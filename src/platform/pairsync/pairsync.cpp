// The exports of libpairsync.so over the aligner: lengths, and the caller's lexicon when it set
// both lexicon callbacks. Test builds define
// PAIRSYNC_OMIT_ANCHOR (one export missing), PAIRSYNC_BAD_INDEXES (a result with indexes out of
// range) or PAIRSYNC_SLOW (a run of two seconds that keeps working a while after a stop).

#include "pairsync/pairsync.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pairsync/PairsyncAlign.h"
#include "pairsync/PairsyncLexicon.h"

namespace {

// The state behind one handle. hasSentences opens the way to al_set_anchor and al_execute_align,
// hasResult to al_get_equiv_array; a setter that makes older data stale must drop the matching
// flag. Each callback is kept with the context pointer handed back to it on every call.
struct Syncer {
    std::string source, target;
    AlProgressProc progress = nullptr;
    void* progressContext = nullptr;
    // Execute uses the lexicon only when morph and dict are both non-null; one alone has no
    // effect.
    AlLexiconProc morph = nullptr;
    void* morphContext = nullptr;
    AlLexiconProc dict = nullptr;
    void* dictContext = nullptr;
    // The texts feed the lexicon, the lengths feed the cost model and the aligner. Both are filled
    // by al_set_sentences, and the sizes of the length lists serve as the sentence counts
    // everywhere else.
    std::vector<std::u16string> enTexts, jaTexts;
    std::vector<double> enLengths, jaLengths;
    bool hasSentences = false;
    // Pairs of (English index, Japanese index), strictly rising on both sides; AlignAll depends on
    // that order.
    std::vector<std::pair<int32_t, int32_t>> anchors;
    std::vector<AlEquiv> result;
    bool hasResult = false;
};

// A bare cast without a null test; each export tests the handle first.
Syncer* Of(void* handle) { return static_cast<Syncer*>(handle); }

// Collects views, not copies: they point into the caller's strings and are good only while those
// live. A null list is accepted with count 0, but a null entry in a list fails the whole call.
int32_t Texts(const char16_t* const* texts, int32_t count, std::vector<std::u16string_view>& out)
{
    if (count < 0 || (count > 0 && !texts)) return kAlBadArgument;
    out.clear();
    for (int32_t i = 0; i < count; ++i) {
        if (!texts[i]) return kAlBadArgument;
        out.emplace_back(texts[i]);
    }
    return kAlOk;
}

// One record per sentence of a bead: the bead's sentences side by side, the shorter side's
// missing ones empty.
void AppendBead(const pairsync::Bead& bead, int32_t score, std::vector<AlEquiv>& out)
{
    // A bead with en 4, enCount 2, ja 7, jaCount 1 gives {4, 7} and {5, -1}, both with the bead's
    // score.
    for (int32_t k = 0; k < std::max(bead.enCount, bead.jaCount); ++k)
        out.push_back({k < bead.enCount ? bead.en + k : -1, k < bead.jaCount ? bead.ja + k : -1, score});
}

// Turns a cost into a score that falls as the cost grows: cost 0 gives 999999, cost 0.693 about
// half of that. The clamp catches a negative cost, whose exponential exceeds 1, so that a computed
// score stays below kAlAnchorScore and can't pass for an anchor.
int32_t ScoreOf(const pairsync::Bead& bead)
{
    const double chance = std::exp(-bead.cost);
    return static_cast<int32_t>(std::clamp(chance, 0.0, 1.0) * (kAlAnchorScore - 1));
}

#ifdef PAIRSYNC_SLOW
// Runs before the real alignment and reports its own total of 200 steps. After a negative answer
// it sleeps another 300 ms before it returns, so a caller sees a stop that isn't immediate.
int32_t SlowRun(Syncer& s)
{
    for (int32_t step = 1; step <= 200; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (s.progress) {
            const int32_t answer = s.progress(step, 200, s.progressContext);
            if (answer < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return answer;
            }
        }
    }
    return kAlOk;
}
#endif

// The formats the lexicon callbacks are asked with: a Japanese word's dictionary form; an English
// equivalent per line.
constexpr const char* kMorphFormat = "%M";
constexpr const char* kDictFormat = "%x\n";
// Room for a callback's answer, in UTF-16 units.
constexpr size_t kAnswerUnits = 32768;

// Asks a lexicon callback about text (in Japanese) and splits its answer (a list of strings ended
// by an empty one, within the size it reports) into lines.
int32_t Ask(AlLexiconProc proc, void* context, const char* format, std::u16string_view text,
            std::vector<char16_t>& buffer, std::vector<std::u16string>& out)
{
    // A string_view need not end in NUL, and the callback takes a NUL-terminated text, hence the
    // copy.
    const std::u16string request(text);
    // The buffer is shared by all requests of a run; zeroing it each time keeps the rest of a
    // longer, earlier answer from being read as part of this one.
    buffer.assign(kAnswerUnits, 0);
    int32_t size = static_cast<int32_t>(kAnswerUnits * sizeof(char16_t));
    const int32_t answer = proc("ja", 0, request.c_str(), format, &size, buffer.data(), 0, context);
    if (answer < 0) return answer;
    // The size counts bytes, so it is halved for UTF-16 units: 10 bytes are 5 units. The clamp
    // keeps a negative or too large size from leading the loop outside the buffer.
    const size_t units = static_cast<size_t>(std::clamp<int32_t>(size, 0, static_cast<int32_t>(kAnswerUnits * 2))) / 2;
    std::u16string line;
    for (size_t k = 0; k < units; ++k) {
        const char16_t c = buffer[k];
        // Only a NUL at the start or right after another NUL ends the list. In "a\n", NUL, "b",
        // NUL, NUL the first NUL also meets an empty line, but follows a line feed, so reading
        // goes on and "b" is kept.
        if (c == 0 && line.empty() && (k == 0 || buffer[k - 1] == 0)) break;  // the empty string ends the list
        if (c == 0 || c == u'\n' || c == u'\r') {
            if (!line.empty()) out.push_back(std::move(line));
            // A moved-from string has no specified content; clearing it makes the next line start
            // empty.
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) out.push_back(std::move(line));
    return answer;
}

// Aligns the stretches between the anchors; a bead with enCount 0 and jaCount 0 stands for an
// anchor. False when progress stopped the run.
bool AlignAll(const Syncer& s, const pairsync::CostModel& model, const pairsync::Lexicon* lexicon,
              const std::function<bool(int32_t)>& report, std::vector<pairsync::Bead>& beads)
{
    // The first sentence on each side not yet covered. With 10 English and 9 Japanese sentences
    // and the anchor (4, 3), the stretches are English 0-3 with Japanese 0-2, then English 5-9
    // with Japanese 4-8.
    int32_t en = 0, ja = 0;
    auto stretch = [&](int32_t enEnd, int32_t jaEnd) {
        // The aligner's progress counts rows within the stretch; adding the base makes it a
        // position in the whole English list.
        const int32_t base = en;
        if (!pairsync::AlignStretch(model, lexicon, s.enLengths, s.jaLengths, en, enEnd, ja, jaEnd,
                                    pairsync::kDefaultHalfWidth, [&](int32_t rows) { return report(base + rows); },
                                    beads))
            return false;
        return report(enEnd);
    };
    for (const auto& [anchorEn, anchorJa] : s.anchors) {
        if (!stretch(anchorEn, anchorJa)) return false;
        // The marker keeps the anchor's place among the beads, so the result comes out in document
        // order without sorting.
        beads.push_back({anchorEn, anchorJa, 0, 0, 0});
        en = anchorEn + 1;
        ja = anchorJa + 1;
    }
    return stretch(static_cast<int32_t>(s.enLengths.size()), static_cast<int32_t>(s.jaLengths.size()));
}

// With both lexicon callbacks, first the look-up of the Japanese sentences' words and their
// equivalents. Then three passes: the first two find how far the texts' pair lengths stray and how
// often a word's equivalent shows in its translation (each refitting both from the pairs the one
// before found), the last aligns with them. Progress runs over all phases, as sentences of the
// English list.
int32_t Execute(Syncer& s)
{
    constexpr int32_t kPasses = 3;
    const bool lexical = s.morph && s.dict;
    const int32_t phases = kPasses + (lexical ? 1 : 0);
    const int32_t enCount = static_cast<int32_t>(s.enLengths.size());
    int32_t stopped = 0;
    int32_t phase = 0;
    // Maps progress within a phase to one scale over all phases: with 100 English sentences, 4
    // phases, phase 1 and 50 done, it reports (100 + 50) / 4 = 37. The product is taken in 64 bits
    // so that it can't overflow. A negative answer is remembered in stopped, because the aligner
    // only learns true or false.
    auto report = [&](int32_t done) {
        if (!s.progress) return true;
        const int64_t current = (static_cast<int64_t>(phase) * enCount + done) / phases;
        const int32_t answer = s.progress(static_cast<int32_t>(current), enCount, s.progressContext);
        if (answer < 0) stopped = answer;
        return answer >= 0;
    };
    std::optional<pairsync::Lexicon> lexicon;
    if (lexical) {
        std::vector<std::u16string_view> en(s.enTexts.begin(), s.enTexts.end()), ja(s.jaTexts.begin(), s.jaTexts.end());
        std::vector<char16_t> buffer;
        const int32_t jaCount = static_cast<int32_t>(ja.size());
        lexicon.emplace();
        const int32_t built = lexicon->Build(
            en, ja,
            [&](std::u16string_view text, std::vector<std::u16string>& out) {
                return Ask(s.morph, s.morphContext, kMorphFormat, text, buffer, out);
            },
            [&](std::u16string_view word, std::vector<std::u16string>& out) {
                return Ask(s.dict, s.dictContext, kDictFormat, word, buffer, out);
            },
            [&](int32_t done) {
                // The look-up counts Japanese sentences, so the count is scaled to the English
                // list: 30 of 60 become 50 of 100. The max avoids a division by zero when there
                // are no Japanese sentences.
                return report(static_cast<int32_t>(static_cast<int64_t>(done) * enCount / std::max(jaCount, 1)));
            });
        // A stop asked for by the progress callback takes precedence over the code Build returns.
        if (built < 0) return stopped < 0 ? stopped : built;
        // An empty lexicon is dropped, and the passes then get a null pointer and go by lengths.
        // The phase still moves to 1, since phases already counts the look-up; otherwise progress
        // would end short of the total.
        if (lexicon->Empty()) lexicon.reset();
        phase = 1;
    }
    auto model = pairsync::CostModel::ForTexts(s.enLengths, s.jaLengths);
    std::vector<pairsync::Bead> beads;
    for (int32_t pass = 0; pass < kPasses; ++pass, ++phase) {
        if (pass > 0) {
            // Both refits read the beads of the pass before, so they must come before the clear
            // below.
            model = model.Refit(beads, s.enLengths, s.jaLengths);
            if (lexicon) lexicon = lexicon->Refit(beads);
        }
        beads.clear();
        if (!AlignAll(s, model, lexicon ? &*lexicon : nullptr, report, beads)) return stopped;
    }
    std::vector<AlEquiv> result;
    for (const auto& bead : beads) {
        // Both counts zero mark an anchor from AlignAll, which gets the fixed score instead of one
        // worked out from a cost.
        if (bead.enCount == 0 && bead.jaCount == 0)
            result.push_back({bead.en, bead.ja, kAlAnchorScore});
        else
            AppendBead(bead, ScoreOf(bead), result);
    }
#ifdef PAIRSYNC_BAD_INDEXES
    // One index just past the end of the English list, then one negative other than -1 together
    // with one beyond the Japanese list.
    result.push_back({enCount, -1, 0});
    result.push_back({-7, static_cast<int32_t>(s.jaLengths.size()) + 3, 0});
#endif
    // Stored only after the last pass, so a stopped run never leaves a partial result.
    s.result = std::move(result);
    s.hasResult = true;
    return kAlOk;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t al_get_version(void) { return 1; }

__attribute__((visibility("default"))) int32_t al_create_pairsyncer(const char* source, const char* target,
                                                                    void** handle)
{
    if (!source || !target || !handle) return kAlBadArgument;
    auto* s = new (std::nothrow) Syncer;
    if (!s) return kAlNoMemory;
    s->source = source;
    s->target = target;
    *handle = s;
    return kAlOk;
}

// A null handle is answered with an error, not ignored as delete would do. Arrays handed out by
// al_get_equiv_array end with the handle.
__attribute__((visibility("default"))) int32_t al_destroy_pairsyncer(void* handle)
{
    if (!handle) return kAlBadArgument;
    delete Of(handle);
    return kAlOk;
}

// A null proc turns progress off; the run then can't be stopped through it.
__attribute__((visibility("default"))) int32_t al_set_callback_progress(void* handle, AlProgressProc proc,
                                                                        void* context)
{
    if (!handle) return kAlBadArgument;
    Of(handle)->progress = proc;
    Of(handle)->progressContext = context;
    return kAlOk;
}

__attribute__((visibility("default"))) int32_t al_set_callback_get_morph(void* handle, AlLexiconProc proc,
                                                                         void* context)
{
    if (!handle) return kAlBadArgument;
    Of(handle)->morph = proc;
    Of(handle)->morphContext = context;
    return kAlOk;
}

__attribute__((visibility("default"))) int32_t al_set_callback_get_dict_entry(void* handle, AlLexiconProc proc,
                                                                              void* context)
{
    if (!handle) return kAlBadArgument;
    Of(handle)->dict = proc;
    Of(handle)->dictContext = context;
    return kAlOk;
}

__attribute__((visibility("default"))) int32_t al_set_sentences(void* handle, const char16_t* const* en,
                                                                int32_t enCount, const char16_t* const* ja,
                                                                int32_t jaCount)
{
    if (!handle) return kAlBadArgument;
    Syncer& s = *Of(handle);
    // The old state is dropped before the arguments are checked, so after a failed call the handle
    // has no sentences and al_execute_align answers kAlBadState.
    s.hasSentences = false;
    s.hasResult = false;
    s.result.clear();
    s.anchors.clear();
    std::vector<std::u16string_view> enTexts, jaTexts;
    if (const int32_t r = Texts(en, enCount, enTexts); r < 0) return r;
    if (const int32_t r = Texts(ja, jaCount, jaTexts); r < 0) return r;
    pairsync::TextLengths(enTexts, jaTexts, s.enLengths, s.jaLengths);
    // The views still point at the caller's strings; the handle must own copies before the call
    // returns.
    s.enTexts.assign(enTexts.begin(), enTexts.end());
    s.jaTexts.assign(jaTexts.begin(), jaTexts.end());
    s.hasSentences = true;
    return kAlOk;
}

#ifndef PAIRSYNC_OMIT_ANCHOR
// Replaces the earlier anchors instead of adding to them; count 0 removes them all. It needs the
// sentences first, since the indexes are checked against their counts.
__attribute__((visibility("default"))) int32_t al_set_anchor(void* handle, const int32_t (*pairs)[2], int32_t count)
{
    if (!handle || count < 0 || (count > 0 && !pairs)) return kAlBadArgument;
    Syncer& s = *Of(handle);
    if (!s.hasSentences) return kAlBadState;
    // Gathered apart from the handle, so a bad pair leaves the anchors set before as they were.
    std::vector<std::pair<int32_t, int32_t>> anchors;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t en = pairs[k][0], ja = pairs[k][1];
        if (en < 0 || ja < 0 || en >= static_cast<int32_t>(s.enLengths.size()) ||
            ja >= static_cast<int32_t>(s.jaLengths.size()))
            return kAlBadArgument;
        anchors.emplace_back(en, ja);
    }
    std::sort(anchors.begin(), anchors.end());
    s.anchors.clear();
    // Keeps a pair only if both indexes exceed those of the last one kept: (5, 2), (3, 4), (6, 8)
    // sort to (3, 4), (5, 2), (6, 8), and (5, 2) falls out. Duplicates and a second pair for the
    // same sentence fall out too.
    for (const auto& anchor : anchors)
        if (s.anchors.empty() || (anchor.first > s.anchors.back().first && anchor.second > s.anchors.back().second))
            s.anchors.push_back(anchor);
    return kAlOk;
}
#endif

__attribute__((visibility("default"))) int32_t al_execute_align(void* handle)
{
    if (!handle) return kAlBadArgument;
    Syncer& s = *Of(handle);
    if (!s.hasSentences) return kAlBadState;
    // Dropped before the run, so that after a stop or failure al_get_equiv_array answers
    // kAlBadState and not the pairs of an older run.
    s.hasResult = false;
    s.result.clear();
#ifdef PAIRSYNC_SLOW
    if (const int32_t r = SlowRun(s); r < 0) return r;
#endif
    // Running out of memory becomes a status here, as the callers of these exports expect codes,
    // not C++ exceptions.
    try {
        return Execute(s);
    } catch (const std::bad_alloc&) {
        return kAlNoMemory;
    }
}

__attribute__((visibility("default"))) int32_t al_get_equiv_array(void* handle, const AlEquiv** array, int32_t* count)
{
    if (!handle || !array || !count) return kAlBadArgument;
    Syncer& s = *Of(handle);
    if (!s.hasResult) return kAlBadState;
    *array = s.result.data();
    *count = static_cast<int32_t>(s.result.size());
    return kAlOk;
}
}
