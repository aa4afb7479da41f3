#include "api/EngineInterface.h"

#include "api/JEEngine.h"
#include "api/MessageList.h"
#include "api/WordQueryState.h"
#include "analysis/PhraseNode.h"
#include "dict/JDDictSet.h"
#include "dict/JDOrigin.h"
#include "generate/EquivalentChoice.h"
#include "generate/EnglishNode.h"
#include "generate/SentenceWordList.h"
#include "generate/WordEquivalents.h"
#include "pipeline/EngineStatus.h"
#include "pipeline/JEJob.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace {

bool g_learn = false;
bool g_canLearn = false;
// Set by eg_getequiv: a choice made afterwards is reported in the message list.
bool g_equivQueried = false;
// The translation position the last eg_getequiv on side 1 asked about (-1: none).
std::int64_t g_lastTargetPosition = -1;
// What the last eg_getinfl listed: the target record (compared, never read unless found in the
// current word list) and the number of its forms; -1 before any.
const TargetWord* g_inflectedRecord = nullptr;
int g_inflectedForms = -1;
// The English text whose forms were listed: a record of a later word list that happens to take
// the listed record's place is not given another word's forms.
std::string g_inflectedText;

constexpr int kMaxEquivSpans = 10;
constexpr std::size_t kAllEquivEntryBytes = 52;
// Word nodes of these kinds that lack feature 36 stand for themselves: they have no source.
constexpr int kOwnWordKindA = 81;
constexpr int kOwnWordKindB = 82;
constexpr int kFeatureHasSource = 36;

struct Span {
    std::uint16_t start = 0;
    std::uint16_t length = 0;
};

// The spans of a chain of records, merged where one record starts no later than the end of the
// span before it (or, for the translation, one byte after it), while fewer than room spans exist.
template <class Record, class Next>
int CollectSpans(const Record* record, Next next, bool bridgeBlank, int room, std::vector<Span>& spans)
{
    int added = 0;
    for (int links = 0; record != nullptr && links < 10000; record = next(record), ++links) {
        if (record->length == 0)
            continue;
        if (added > 0) {
            Span& last = spans.back();
            const std::uint32_t end = static_cast<std::uint32_t>(last.start) + last.length;
            if (record->offset <= end || (bridgeBlank && record->offset == end + 1)) {
                const std::uint32_t recordEnd = record->offset + record->length;
                if (recordEnd > end)
                    last.length = static_cast<std::uint16_t>(recordEnd - last.start);
                continue;
            }
        }
        if (added >= room)
            break;
        spans.push_back(Span{static_cast<std::uint16_t>(record->offset), static_cast<std::uint16_t>(record->length)});
        ++added;
    }
    return added;
}

const SourceWord* NextSource(const SourceWord* w) { return w->nextPart; }
const TargetWord* NextTarget(const TargetWord* w) { return w->next; }

bool Covers(std::uint32_t offset, std::uint32_t length, std::uint32_t position)
{
    return position >= offset && position < offset + length;
}

// The target record whose span, or the span of a record chained to it, holds position.
const TargetWord* FindTargetWordAt(const SentenceWordList& list, std::uint32_t position)
{
    for (const auto& word : list.targetWords) {
        int links = 0;
        for (const TargetWord* piece = word.get(); piece != nullptr && links < 10000; piece = piece->next, ++links)
            if (Covers(piece->offset, piece->length, position))
                return word.get();
    }
    return nullptr;
}

bool HasJob()
{
    return g_engine != nullptr && g_currentJob != nullptr && g_currentJob->wordList != nullptr;
}

int WordCount(const SentenceWordList& list)
{
    return static_cast<int>(list.SourceCount() + list.TargetCount());
}

// Lists the alternatives of word (interface numbering) into out; the listing's count.
int ListWordAlternatives(const SentenceWordList& list, int word, std::vector<std::string>& out, int flags)
{
    const auto sourceCount = static_cast<int>(list.SourceCount());
    SourceWord* sw = word < sourceCount ? list.GetSourceWord(static_cast<std::size_t>(word) + 1) : nullptr;
    TargetWord* tw = word >= sourceCount ? list.GetTargetWord(static_cast<std::size_t>(word - sourceCount) + 1) : nullptr;
    const int count = GetWordEquivalents(tw, sw, out, 0, static_cast<unsigned>(flags));
    const auto* set = dynamic_cast<const JDDictSet*>(g_currentDictSet);
    g_canLearn = set != nullptr && CanLearnEquivalent(set->SourceStore());
    return count;
}

// Copies texts, each with its NUL, while they fit in room - 1 bytes, then a final NUL (two NULs
// when none fitted and room is left); answers the number copied and sets written.
int CopyTexts(const std::vector<std::string>& texts, int room, char* out, int& written)
{
    std::size_t used = 0;
    int copied = 0;
    const auto limit = static_cast<std::size_t>(room - 1);
    for (const std::string& text : texts) {
        if (used + text.size() + 1 > limit)
            break;
        std::memcpy(out + used, text.c_str(), text.size() + 1);
        used += text.size() + 1;
        ++copied;
    }
    out[used++] = '\0';
    if (copied == 0 && used < static_cast<std::size_t>(room))
        out[used++] = '\0';
    written = static_cast<int>(used);
    return copied;
}

// The correspondence of one word: its number and its source spans, then its target spans.
struct Correspondence {
    int index = 0;
    int sourceSpans = 0;
    int targetSpans = 0;
    std::vector<Span> spans;
};

bool StandsForItself(const TargetWord& tw)
{
    const EnglishNode* node = tw.node;
    return node != nullptr && (node->kind == kOwnWordKindA || node->kind == kOwnWordKindB) &&
           !node->TestFeature(kFeatureHasSource);
}

Correspondence OfSourceWord(const SourceWord& sw)
{
    Correspondence c;
    c.sourceSpans = CollectSpans(&sw, NextSource, false, kMaxEquivSpans, c.spans);
    c.targetSpans = CollectSpans(static_cast<const TargetWord*>(sw.firstTarget), NextTarget, true,
                                 kMaxEquivSpans - c.sourceSpans, c.spans);
    c.index = static_cast<int>(sw.number) - 1;
    return c;
}

Correspondence OfTargetWord(const SentenceWordList& list, const TargetWord& tw)
{
    const auto sourceCount = static_cast<int>(list.SourceCount());
    Correspondence c;
    if (StandsForItself(tw)) {
        c.spans.push_back(Span{static_cast<std::uint16_t>(tw.offset), static_cast<std::uint16_t>(tw.length)});
        c.targetSpans = 1;
        c.index = sourceCount + static_cast<int>(tw.number) - 1;
        return c;
    }
    c.sourceSpans = CollectSpans(static_cast<const SourceWord*>(tw.source), NextSource, false, kMaxEquivSpans, c.spans);
    c.targetSpans = CollectSpans(&tw, NextTarget, true, kMaxEquivSpans - c.sourceSpans, c.spans);
    c.index = tw.source != nullptr ? static_cast<int>(tw.source->number) - 1
                                   : sourceCount + static_cast<int>(tw.number) - 1;
    return c;
}

// The two 16-bit counts and the spans at out.
void WriteSpans(const Correspondence& c, unsigned char* out)
{
    const std::uint16_t counts[2] = {static_cast<std::uint16_t>(c.sourceSpans), static_cast<std::uint16_t>(c.targetSpans)};
    std::memcpy(out, counts, sizeof counts);
    for (std::size_t i = 0; i < c.spans.size(); ++i) {
        const std::uint16_t pair[2] = {c.spans[i].start, c.spans[i].length};
        std::memcpy(out + 4 + 4 * i, pair, sizeof pair);
    }
}

// The two-character code of the dictionary that gave a source word (the default one's without).
std::string DictCodeOf(const SourceWord* sw)
{
    JDOrigin origin{0, -1, -1};
    if (sw != nullptr && sw->phrase != nullptr)
        origin = sw->phrase->GetDescriptionOrigin(static_cast<std::int32_t>(sw->itemCode));
    std::string code;
    origin.GetDictCode(code);
    code.resize(2, '0');
    return code;
}

// The text an entry of a word's own list gives the word: without its dictionary code, cut before a
// case slot (" *") and a note (" <").
std::string ChosenText(const std::string& entry)
{
    std::string text = entry.size() >= 2 ? entry.substr(2) : std::string();
    for (const char* cut : {" *", " <"}) {
        const std::size_t at = text.find(cut);
        if (at != std::string::npos)
            text.resize(at);
    }
    return text;
}

}  // namespace

bool LearnFlag()
{
    return g_learn;
}

void SetLearnFlag(bool on)
{
    g_learn = on;
}

int eg_getequiv(int side, int position, void* out)
{
    if (!HasJob())
        return EG_ERR_NO_JOB;
    if (position < 0)
        return EG_ERR_NEGATIVE_INDEX;
    try {
        const SentenceWordList& list = *g_currentJob->wordList;
        const auto at = static_cast<std::uint32_t>(position);
        Correspondence found;
        if (side == 0) {
            const SourceWord* sw = list.FindSourceWordAt(at);
            if (sw == nullptr)
                return EG_ERR_NEGATIVE_INDEX;
            found = OfSourceWord(*sw);
        } else {
            g_lastTargetPosition = position;
            const TargetWord* tw = FindTargetWordAt(list, at);
            if (tw == nullptr)
                return EG_ERR_NEGATIVE_INDEX;
            found = OfTargetWord(list, *tw);
        }
        if (out != nullptr)
            WriteSpans(found, static_cast<unsigned char*>(out));
        g_equivQueried = true;
        return found.index;
    } catch (const std::exception&) {
        return EG_ERR_REFUSED;
    }
}

int eg_getallequiv(int* count, void* out)
{
    if (count == nullptr)
        return EG_ERR_ARGUMENT;
    if (!HasJob())
        return EG_ERR_NO_JOB;
    if (g_currentDictSet == nullptr)
        return EG_ERR_NOT_INITIALISED;
    const SentenceWordList& list = *g_currentJob->wordList;
    std::vector<std::pair<Correspondence, std::string>> entries;
    for (const auto& sw : list.sourceWords)
        entries.emplace_back(OfSourceWord(*sw), DictCodeOf(sw.get()));
    for (const auto& tw : list.targetWords) {
        if (tw->length == 0)
            continue;
        Correspondence found = OfTargetWord(list, *tw);
        if (found.sourceSpans == 0)
            entries.emplace_back(found, DictCodeOf(tw->source));
    }
    const int room = std::max(*count, 0);
    auto* bytes = static_cast<unsigned char*>(out);
    int written = 0;
    for (const auto& [found, code] : entries) {
        if (bytes == nullptr || written >= room)
            break;
        unsigned char* entry = bytes + static_cast<std::size_t>(written) * kAllEquivEntryBytes;
        const std::int32_t index = found.index;
        std::memcpy(entry, &index, sizeof index);
        std::memcpy(entry + 4, code.data(), 2);
        WriteSpans(found, entry + 6);
        ++written;
    }
    *count = static_cast<int>(entries.size());
    return written < static_cast<int>(entries.size()) ? EG_ERR_BUFFER_SIZE : EG_OK;
}

int eg_getword(int word, int* size, char* out, int flags)
{
    if (!HasJob())
        return EG_ERR_NO_JOB;
    if (size != nullptr && *size < 2)
        return EG_ERR_BUFFER_SIZE;
    const SentenceWordList& list = *g_currentJob->wordList;
    if (word < 0 || word >= WordCount(list))
        return EG_ERR_DICT_NUMBER;
    std::vector<std::string> texts;
    int count = 0;
    try {
        count = ListWordAlternatives(list, word, texts, flags);
    } catch (const std::exception&) {
        return EG_ERR_REFUSED;
    }
    g_learn = false;
    if (count < 0 || size == nullptr || out == nullptr)
        return count;
    int written = 0;
    const int copied = CopyTexts(texts, *size, out, written);
    *size = written;
    return copied;
}

int eg_setword(int word, int choice)
{
    if (!HasJob())
        return EG_ERR_NO_JOB;
    const SentenceWordList& list = *g_currentJob->wordList;
    if (word < 0 || word >= WordCount(list))
        return EG_ERR_DICT_NUMBER;
    std::vector<std::string> texts;
    int count = 0;
    try {
        count = ListWordAlternatives(list, word, texts, 0);
    } catch (const std::exception&) {
        return EG_ERR_REFUSED;
    }
    if (count < 0)
        return count;
    if (choice == -1)
        return eg_dellearn();
    if (choice < 0 || choice >= count || static_cast<std::size_t>(choice) >= texts.size())
        return EG_OK;
    const std::string chosen = ChosenText(texts[static_cast<std::size_t>(choice)]);
    if (g_equivQueried && !IsEquivListPrepared())
        AddMessage(chosen.c_str());
    try {
        // The stage changes the word's text in place (a list of its own) or makes the English and
        // the word list anew; either way the result text follows with eg_gettrntxt.
        const int result = g_engine->Stages().generation->SelectEquivalent(g_currentJob->wordList, choice, g_learn);
        return result < 0 ? result : EG_OK;
    } catch (const std::exception&) {
        return EG_ERR_REFUSED;
    }
}

int eg_settran(int candidate)
{
    ClearMessages();
    if (g_engine == nullptr || g_currentJob == nullptr)
        return EG_ERR_NO_JOB;
    if (candidate < 0 || candidate >= g_currentJob->GetTranslationCount())
        return EG_ERR_DICT_NUMBER;
    return g_engine->SelectTranslation(*g_currentJob, candidate);
}

int eg_gettrntxt(int size, char* out)
{
    if (!HasJob())
        return EG_ERR_NO_JOB;
    const int result = g_currentJob->BuildResultText();
    if (result < 0)
        return result;
    if (out != nullptr && size > 0) {
        const std::string& text = g_currentJob->resultText;
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(out, text.data(), n);
        out[n] = '\0';
    }
    return EG_OK;
}

int eg_setlearn(int on)
{
    g_learn = on != 0;
    return EG_OK;
}

int eg_canlearn(void)
{
    return g_canLearn ? 1 : 0;
}

int eg_gethinshi(int word, int* size, char* out)
{
    if (!HasJob())
        return EG_ERR_NO_JOB;
    const SentenceWordList& list = *g_currentJob->wordList;
    if (word < 0 || word >= WordCount(list))
        return EG_ERR_DICT_NUMBER;
    if (size == nullptr || out == nullptr)
        return EG_OK;
    const int room = *size;
    *size = 0;
    if (room < 1)
        return 0;
    out[0] = '\0';
    const auto sourceCount = static_cast<int>(list.SourceCount());
    const SourceWord* sw = nullptr;
    if (word < sourceCount) {
        sw = list.GetSourceWord(static_cast<std::size_t>(word) + 1);
    } else {
        const TargetWord* tw = list.GetTargetWord(static_cast<std::size_t>(word - sourceCount) + 1);
        const EnglishNode* node = tw != nullptr ? tw->node : nullptr;
        const bool ownWord = node != nullptr && (node->kind == kOwnWordKindA || node->kind == kOwnWordKindB) &&
                             !node->TestFeature(kFeatureHasSource);
        sw = tw != nullptr && !ownWord ? tw->source : nullptr;
    }
    std::vector<std::string> names;
    if (sw != nullptr)
        GetPartOfSpeechList(sw, names);
    std::size_t used = 0;
    int copied = 0;
    for (std::string name : names) {
        // The list's entries carry the dictionary code "01" before the name.
        if (name.size() >= 2)
            name.erase(0, 2);
        if (used + name.size() + 1 > static_cast<std::size_t>(room))
            continue;
        std::memcpy(out + used, name.c_str(), name.size() + 1);
        used += name.size() + 1;
        ++copied;
    }
    *size = static_cast<int>(used);
    return copied;
}

int eg_sethinshi(int, const char*)
{
    return EG_ERR_REFUSED;
}

namespace {

// The target record of a word: a source word's first target, or the target word itself; null for a
// word out of range or without target.
TargetWord* WordRecordOf(const SentenceWordList& list, int word)
{
    const auto sourceCount = static_cast<int>(list.SourceCount());
    if (word < 0 || word >= WordCount(list))
        return nullptr;
    if (word < sourceCount) {
        const SourceWord* sw = list.GetSourceWord(static_cast<std::size_t>(word) + 1);
        return sw != nullptr ? static_cast<TargetWord*>(sw->firstTarget) : nullptr;
    }
    return list.GetTargetWord(static_cast<std::size_t>(word - sourceCount) + 1);
}

// The target record whose forms eg_getinfl lists for word: the word itself or a source word's first
// target, or the piece of it that the last look-up on the translation pointed into; null for a
// word out of range or without target.
TargetWord* InflectedRecordOf(const SentenceWordList& list, int word)
{
    TargetWord* record = WordRecordOf(list, word);
    if (record == nullptr || g_lastTargetPosition < 0)
        return record;
    const auto at = static_cast<std::uint32_t>(g_lastTargetPosition);
    int links = 0;
    for (TargetWord* piece = record; piece != nullptr && links < 10000; piece = piece->next, ++links)
        if (Covers(piece->offset, piece->length, at))
            return piece;
    return record;
}

}  // namespace

int eg_getinfl(int word, int* size, char* out)
{
    if (!HasJob())
        return EG_ERR_NO_JOB;
    if (out == nullptr || size == nullptr)
        return 0;
    const int room = *size;
    *size = 0;
    TargetWord* record = InflectedRecordOf(*g_currentJob->wordList, word);
    if (record == nullptr)
        return 0;
    std::vector<std::string> forms;
    int count = 0;
    try {
        count = g_engine->Stages().generation->GetInflectionList(record, forms);
    } catch (const std::exception&) {
        return EG_ERR_REFUSED;
    }
    if (count < 0)
        return 0;
    g_inflectedRecord = record;
    g_inflectedForms = static_cast<int>(forms.size());
    g_inflectedText = record->node != nullptr ? record->node->text : std::string();
    std::size_t used = 0;
    int copied = 0;
    for (const std::string& form : forms) {
        if (room < 0 || used + form.size() + 1 > static_cast<std::size_t>(room))
            continue;
        std::memcpy(out + used, form.c_str(), form.size() + 1);
        used += form.size() + 1;
        ++copied;
    }
    *size = static_cast<int>(used);
    return copied;
}

int eg_setinfl(int word, int form)
{
    if (!HasJob())
        return EG_ERR_NO_JOB;
    if (g_inflectedForms < 0)
        return EG_ERR_REFUSED;
    const SentenceWordList& list = *g_currentJob->wordList;
    if (word < 0 || word >= WordCount(list))
        return EG_ERR_REFUSED;
    TargetWord* record = WordRecordOf(list, word);
    // The remembered record is only used once it is found along this word's chain, so a record of a
    // list since replaced is never touched.
    int links = 0;
    while (record != nullptr && record != g_inflectedRecord && links++ < 10000)
        record = record->next;
    if (record == nullptr || record != g_inflectedRecord || record->node == nullptr ||
        record->node->text != g_inflectedText)
        return EG_ERR_REFUSED;
    if (form < 0 || form >= g_inflectedForms)
        return EG_OK;
    return SetInflection(record, form) < 0 ? EG_ERR_REFUSED : EG_OK;
}
