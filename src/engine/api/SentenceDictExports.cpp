/*
 * Two exported calls run the engine's morphology over a Japanese text and report on its positions:
 * one returns the dictionary lines of the selected dictionaries' entries, the other finds where
 * translations of a position's entries stand in an English result. Both take the same path: the
 * text becomes a JEJob in g_currentJob, a search fills a vector, the job is deleted, and the
 * vector is copied into the caller's fixed-size records. The engine must be ready first.
 * Dictionaries are chosen by two-byte codes in a selector string, and the counts handed back tell
 * the caller how much room the result needs.
 */
#include "api/EngineInterface.h"

#include "analysis/BData.h"
#include "api/JEEngine.h"
#include "dict/JDDictSet.h"
#include "dict/JDOrigin.h"
#include "entry/JDEntry.h"
#include "generate/InflectionRules.h"
#include "pipeline/EngineStatus.h"
#include "pipeline/JEException.h"
#include "pipeline/JEJob.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

// The head line of an entry alone, and the entry with its chain as list-form source text with the
// class-name column.
constexpr unsigned kHeaderOnly = 0x80;
constexpr unsigned kListWithClass = 0x1040;
// Distance between two records in the caller's array. A record has its first 14 bytes written, or
// 18 when an English target was found; the remaining bytes keep what the caller had there.
constexpr std::size_t kEntryBytes = 52;

struct SentenceDictWord {
    std::string text;
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::string code;
};

// The dictionary code of an entry, brought to exactly two bytes: a shorter one is filled with '0'
// ("7" becomes "70"), a longer one is cut. Listed reads code[0] and code[1] and the exports copy
// two bytes, so they rely on this length.
std::string CodeOf(const JDEntry& entry)
{
    std::string code;
    entry.origin.GetDictCode(code);
    code.resize(2, '0');
    return code;
}

// Whether the selector lists code: it equals the selector's two bytes at some position.
bool Listed(const std::string& selector, const std::string& code)
{
    // The test i + 1 < size keeps the read inside the string and, unlike size - 1, does not wrap
    // for an empty selector. The step is one byte, so "ABCD" lists "AB", "BC" and "CD".
    for (std::size_t i = 0; i + 1 < selector.size(); ++i)
        if (selector[i] == code[0] && selector[i + 1] == code[1])
            return true;
    return false;
}

// The length of the node's head word. Our morphology lists the head word itself as the node's
// first item, at the node's start: its head then runs to the next item (or the node's end).
std::uint32_t HeadLength(const BData& node)
{
    // A stored head length wins. The items are consulted when it is 0 and the first item begins at
    // the node's own start.
    const std::uint32_t head = node.GetHeadLength();
    if (head != 0 || node.items.empty() || static_cast<std::uint32_t>(node.items[0].offset) != node.start)
        return head;
    // With a start of 10 and items at 10 and 14 the head ends at 14 and is 4 bytes long. An end
    // not behind the start gives 0, since the unsigned subtraction would wrap.
    const std::uint32_t end =
        node.items.size() > 1 ? static_cast<std::uint32_t>(node.items[1].offset) : node.end;
    return end > node.start ? end - node.start : 0;
}

bool HasListedEntry(const BData& node, const std::string& selector)
{
    for (const JDEntry* e = node.entry; e != nullptr; e = e->next)
        if (Listed(selector, CodeOf(*e)))
            return true;
    return false;
}

// The readings of a position with an entry of a listed dictionary: the longest ones, each head
// line once.
std::vector<const BData*> CollectLongestAlternatives(const BData& node, const std::string& selector)
{
    std::vector<const BData*> found;
    // The maximum is taken over readings with a listed entry alone, so a longer reading known only
    // to other dictionaries does not push them out.
    std::uint32_t longest = 0;
    for (const BData* n = &node; n != nullptr; n = n->nextAlternative)
        if (HasListedEntry(*n, selector)) {
            found.push_back(n);
            longest = std::max(longest, HeadLength(*n));
        }
    std::vector<std::string> headers;
    for (const BData* n : found) {
        std::string header;
        JDEntry::ToText(*n->entry, header, kHeaderOnly);
        headers.push_back(header);
    }
    std::vector<const BData*> kept;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (HeadLength(*found[i]) < longest)
            continue;
        if (std::find(headers.begin(), headers.begin() + static_cast<std::ptrdiff_t>(i), headers[i]) !=
            headers.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        kept.push_back(found[i]);
    }
    return kept;
}

// The dictionary lines of the listed dictionaries' entries of every position of job's text.
int SearchSentenceDict(JEEngine& engine, const JEJob& job, const std::string& selector, std::vector<SentenceDictWord>& out)
{
    out.clear();
    BData* analysis = nullptr;
    try {
        analysis = engine.Stages().morphology->AnalyzeMorphemes(job.sourceText, {});
        if (analysis == nullptr)
            return EG_ERR_PIPELINE;
        for (const BData* node = analysis; node != nullptr; node = node->next) {
            for (const BData* alternative : CollectLongestAlternatives(*node, selector)) {
                for (const JDEntry* e = alternative->entry; e != nullptr; e = e->next) {
                    const std::string code = CodeOf(*e);
                    if (!Listed(selector, code))
                        continue;
                    std::string text;
                    JDEntry::ToText(*e, text, kListWithClass);
                    std::size_t from = 0;
                    // Cuts the text at its LFs and drops empty lines. Without a further LF, to
                    // becomes the size, and from = to + 1 then ends the loop.
                    while (from < text.size()) {
                        std::size_t to = text.find('\n', from);
                        if (to == std::string::npos)
                            to = text.size();
                        // Start and length come from the position's first reading, not from the
                        // alternative, so the lines of one position share them.
                        if (to > from)
                            out.push_back({text.substr(from, to - from), node->start, HeadLength(*node), code});
                        from = to + 1;
                    }
                }
            }
        }
        FreeNodeTree(analysis);
        return EG_OK;
    } catch (const JEException& e) {
        FreeNodeTree(analysis);
        return e.code;
    } catch (const std::exception&) {
        FreeNodeTree(analysis);
        return EG_ERR_PIPELINE;
    }
}

// English part-of-speech codes of a translation's word, as the word-form lists take them.
constexpr std::int32_t kEposVerb = 71;
constexpr std::int32_t kEposAdjective = 75;
constexpr std::int32_t kEposAdverb = 76;
constexpr std::int32_t kUncountable = 2;
constexpr int kFormListBytes = 4096;

// One guessed correspondence: a Japanese word and, when found, the English word it gave.
struct GuessEntry {
    std::string code;
    std::uint32_t sourceStart = 0;
    std::uint32_t sourceLength = 0;
    bool hasTarget = false;
    std::uint32_t targetStart = 0;
    std::uint32_t targetLength = 0;
};

struct FormItem {
    std::string text;
    int kind = 0;  // 1: a capitalised variant that matches only at the start of the text
};

// Letters alone make up a word for the matching, so "cat" is found in "cat's" and in "cat-like"
// but not in "cats".
bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The word forms of an English word from the engine's word-form lists.
std::vector<std::string> EnglishWordForms(EWordFormDict* forms, const JDEWord& word)
{
    const char* letter = word.epos == kEposVerb ? "V" : word.epos == kEposAdjective ? "A" : word.epos == kEposAdverb ? "D" : "N";
    std::vector<char> buffer(kFormListBytes, '\0');
    int size = kFormListBytes;
    std::vector<std::string> out;
    if (GetConjugationList(forms, letter, word.text.c_str(), size, buffer.data()) <= 0)
        return out;
    // The list is NUL-separated texts ended by an empty one. For "go" and "goes" the loop reads at
    // 0 and 3, then finds a NUL at 8 and stops.
    for (int at = 0; at < size && buffer[static_cast<std::size_t>(at)] != '\0';) {
        std::string form(buffer.data() + at);
        at += static_cast<int>(form.size()) + 1;
        const std::size_t first = form.find_first_not_of(' ');
        const std::size_t last = form.find_last_not_of(' ');
        if (first != std::string::npos)
            out.push_back(form.substr(first, last - first + 1));
    }
    return out;
}

// The texts a translation can take in the English sentence: the head word's forms between the
// words before and after it.
void CollectTranslationForms(const JDTrans& translation, std::vector<FormItem>& out, EWordFormDict* forms, bool proper)
{
    out.clear();
    const JDTransElem* head = translation.GetCurrentElem();
    if (head == nullptr || !head->word || head->word->text.empty())
        return;
    const auto current = static_cast<std::size_t>(translation.current);
    std::string prefix;
    for (std::size_t i = 0; i < current && i < translation.elems.size(); ++i) {
        const JDTransElem& e = translation.elems[i];
        if (!e.word || e.word->text.empty())
            continue;
        const JDTransElem& first = translation.elems[0];
        // A "be" in second place after a wordless first element of case 1 is left out: with
        // "afraid" as head and "of" behind it the search is for "afraid of", which matches
        // whatever form the verb has in the sentence.
        if (i == 1 && e.word->text == "be" && !first.word && first.caseNo == 1)
            continue;
        prefix += e.word->text + " ";
    }
    std::string suffix;
    for (std::size_t i = current + 1; i < translation.elems.size(); ++i) {
        const JDTransElem& e = translation.elems[i];
        if (e.word && !e.word->text.empty())
            suffix += " " + e.word->text;
    }
    const JDEWord& word = *head->word;
    std::vector<std::string> heads;
    if (word.count == kUncountable) {
        heads.push_back(word.text);
    } else if (word.inflections.IsEmpty()) {
        heads = EnglishWordForms(forms, word);
    } else {
        heads.push_back(word.text);
        for (const std::string& item : word.inflections.Items())
            if (!item.empty())
                heads.push_back(item);
    }
    for (const std::string& form : heads) {
        const std::string candidate = prefix + form + suffix;
        // An empty candidate would match at each position of the English text, and a repeated one
        // would report the same place twice.
        if (candidate.empty() ||
            std::any_of(out.begin(), out.end(), [&](const FormItem& item) { return item.text == candidate; }))
            continue;
        out.push_back({candidate, 0});
        // A lowercase candidate also gets a variant for the start of the text: "go home" adds "Go
        // home" with kind 1. Patterns with a nonzero nounType are passed as proper and get none.
        if (!proper && candidate[0] >= 'a' && candidate[0] <= 'z') {
            std::string capital = candidate;
            capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
            out.push_back({capital, 1});
        }
    }
}

// A copy of base for every place of english where a form of one of entry's translations stands as
// whole words.
void CollectEquivalentsOfEntry(const GuessEntry& base, std::vector<GuessEntry>& out, EWordFormDict* forms,
                               const JDEntry& entry, const std::string& english)
{
    std::vector<FormItem> items;
    for (const JDPattern& pattern : entry.patterns) {
        for (const JDTrans& translation : pattern.trans) {
            CollectTranslationForms(translation, items, forms, pattern.nounType != 0);
            for (const FormItem& item : items) {
                // Going on from at + 1 finds overlapping places too. For "art" in "start art" the
                // hit at 2 is refused because a letter precedes it, and the one at 6 is recorded
                // with length 3.
                for (std::size_t at = english.find(item.text); at != std::string::npos;
                     at = english.find(item.text, at + 1)) {
                    const bool startOk = item.kind == 1 ? at == 0 : at == 0 || !IsAsciiLetter(english[at - 1]);
                    const std::size_t end = at + item.text.size();
                    if (!startOk || (end < english.size() && IsAsciiLetter(english[end])))
                        continue;
                    GuessEntry found = base;
                    found.hasTarget = true;
                    found.targetStart = static_cast<std::uint32_t>(at);
                    found.targetLength = static_cast<std::uint32_t>(item.text.size());
                    out.push_back(found);
                }
            }
        }
    }
}

// Orders by position in the English text, entries without a target last. Equal positions compare
// as equal, so under stable_sort the order of dictionary entries and translations decides between
// them.
bool CompareTargetStart(const GuessEntry& a, const GuessEntry& b)
{
    return a.hasTarget && (!b.hasTarget || a.targetStart < b.targetStart);
}

// Takes the first entry of list and blanks the English bytes it covers.
void TakeFirstAndBlank(std::vector<GuessEntry>& out, const std::vector<GuessEntry>& list, std::string& english)
{
    // The list must not be empty. Blanking with spaces keeps the length of the text, so later
    // offsets still fit the original result, and a word already given away cannot match again.
    const GuessEntry& first = list.front();
    out.push_back(first);
    if (first.hasTarget)
        for (std::uint32_t i = 0; i < first.targetLength && first.targetStart + i < english.size(); ++i)
            english[first.targetStart + i] = ' ';
}

// Which English word of job's result text each Japanese word of its source (with an entry of a
// listed dictionary) gave: one entry per such word, each English word used once, in order.
int GuessAllEquivalents(JEEngine& engine, const JEJob& job, const std::string& selector, std::vector<GuessEntry>& out)
{
    out.clear();
    BData* analysis = nullptr;
    const auto* set = dynamic_cast<const JDDictSet*>(engine.Stages().dictionaries.get());
    EWordFormDict* forms = set != nullptr ? set->WordFormDict() : nullptr;
    try {
        analysis = engine.Stages().morphology->AnalyzeMorphemes(job.sourceText, {});
        if (analysis == nullptr)
            return EG_ERR_PIPELINE;
        // A working copy that loses the words already assigned. An earlier node has first choice
        // when two Japanese words could claim the same English word.
        std::string english = job.resultText;
        for (const BData* node = analysis; node != nullptr; node = node->next) {
            const std::vector<const BData*> alternatives = CollectLongestAlternatives(*node, selector);
            if (alternatives.empty())
                continue;
            GuessEntry base;
            base.sourceStart = node->start;
            base.sourceLength = HeadLength(*node);
            std::vector<GuessEntry> preferred;
            for (const BData* alternative : alternatives)
                for (const JDEntry* e = alternative->entry; e != nullptr; e = e->next) {
                    base.code = CodeOf(*e);
                    if (Listed(selector, base.code))
                        CollectEquivalentsOfEntry(base, preferred, forms, *e, english);
                }
            // Hits from the unlisted entries of the first reading alone; they matter as a longer
            // match around a preferred one, or as a substitute when there is none.
            std::vector<GuessEntry> other;
            for (const JDEntry* e = node->entry; e != nullptr; e = e->next) {
                base.code = CodeOf(*e);
                if (!Listed(selector, base.code))
                    CollectEquivalentsOfEntry(base, other, forms, *e, english);
            }
            std::stable_sort(preferred.begin(), preferred.end(), CompareTargetStart);
            std::stable_sort(other.begin(), other.end(), CompareTargetStart);
            if (!preferred.empty()) {
                // Keeps an unlisted hit only if it is longer than a listed hit and encloses it. In
                // "a sports car", a listed "car" at 9 (3 bytes) lies within an unlisted "sports
                // car" at 2 (10 bytes): 2 <= 9 and 12 <= 12, so the longer one survives and is
                // taken below.
                std::erase_if(other, [&](const GuessEntry& b) {
                    return !std::any_of(preferred.begin(), preferred.end(), [&](const GuessEntry& a) {
                        return b.targetStart <= a.targetStart &&
                               a.targetStart + a.targetLength <= b.targetStart + b.targetLength &&
                               b.targetLength > a.targetLength;
                    });
                });
                TakeFirstAndBlank(out, other.empty() ? preferred : other, english);
            } else if (!other.empty()) {
                TakeFirstAndBlank(out, other, english);
            } else {
                // base.code still holds the code of the last entry tried, so it is overwritten;
                // the position keeps its record, without a target.
                base.code = "00";
                out.push_back(base);
            }
        }
        FreeNodeTree(analysis);
        return EG_OK;
    } catch (const JEException& e) {
        FreeNodeTree(analysis);
        return e.code;
    } catch (const std::exception&) {
        FreeNodeTree(analysis);
        return EG_ERR_PIPELINE;
    }
}

// Takes ownership of job and deletes the one held before, so pointers or references to the old job
// end here. Null just clears the slot.
void ReplaceCurrentJob(JEJob* job)
{
    delete g_currentJob;
    g_currentJob = job;
}

}  // namespace

// On entry *size is the room in texts in bytes and *count the number of records out can hold; with
// EG_OK or EG_ERR_BUFFER_SIZE they return what the whole result needs. A caller can thus pass null
// buffers to learn the sizes and call again. Errors that come before the copying leave both
// unchanged.
int eg_sent_search_dict(const char* text, const char* selector, int, int* size, char* texts, int* count, void* out)
{
    if (g_engine == nullptr || !g_engine->IsReady())
        return EG_ERR_NOT_INITIALISED;
    if (text == nullptr || size == nullptr || count == nullptr)
        return EG_ERR_ARGUMENT;
    std::vector<SentenceDictWord> words;
    int result = 0;
    try {
        ReplaceCurrentJob(new JEJob(0, text, nullptr, nullptr, nullptr, 1));
        result = SearchSentenceDict(*g_engine, *g_currentJob, selector == nullptr ? "" : selector, words);
    } catch (const std::bad_alloc&) {
        result = EG_ERR_MEMORY;
    }
    ReplaceCurrentJob(nullptr);
    if (result < 0)
        return result;
    const std::size_t room = static_cast<std::size_t>(std::max(*size, 0));
    const int entryRoom = std::max(*count, 0);
    std::size_t used = 0;
    std::size_t total = 0;
    int written = 0;
    for (const SentenceDictWord& word : words) {
        total += word.text.size() + 1;
        // The + 2 covers the text's NUL and the final NUL of the list: with 10 bytes left an
        // 8-byte text fits and a 9-byte one does not. The loop goes on after a refusal because
        // total must count the remaining texts.
        if (written >= entryRoom || texts == nullptr || out == nullptr || used + word.text.size() + 2 > room)
            continue;
        std::memcpy(texts + used, word.text.c_str(), word.text.size() + 1);
        used += word.text.size() + 1;
        unsigned char* entry = static_cast<unsigned char*>(out) + static_cast<std::size_t>(written) * kEntryBytes;
        const std::int32_t index = 0;
        const std::uint16_t fields[4] = {1, 0, static_cast<std::uint16_t>(word.start), static_cast<std::uint16_t>(word.length)};
        std::memcpy(entry, &index, sizeof index);
        std::memcpy(entry + 4, word.code.data(), 2);
        std::memcpy(entry + 6, fields, sizeof fields);
        ++written;
    }
    const bool all = written == static_cast<int>(words.size());
    if (all && texts != nullptr && used < room)
        texts[used] = '\0';
    *size = static_cast<int>(total + 1);
    *count = static_cast<int>(words.size());
    return all ? EG_OK : EG_ERR_BUFFER_SIZE;
}

// *count is the number of records out can hold and returns as the number found, also with
// EG_ERR_BUFFER_SIZE. Offsets and lengths in the records count bytes in source and result.
int eg_guess_allequiv(const char* source, const char* result, int, int, const char* selector, int, int* count,
                      void* out)
{
    if (g_engine == nullptr || !g_engine->IsReady())
        return EG_ERR_NOT_INITIALISED;
    if (source == nullptr || result == nullptr || count == nullptr)
        return EG_ERR_ARGUMENT;
    std::vector<GuessEntry> entries;
    int code = 0;
    try {
        auto* job = new JEJob(0, source, nullptr, nullptr, nullptr, 1);
        job->resultText = result;
        ReplaceCurrentJob(job);
        code = GuessAllEquivalents(*g_engine, *g_currentJob, selector == nullptr ? "" : selector, entries);
    } catch (const std::bad_alloc&) {
        code = EG_ERR_MEMORY;
    }
    ReplaceCurrentJob(nullptr);
    if (code < 0)
        return code;
    const int room = std::max(*count, 0);
    int written = 0;
    for (const GuessEntry& e : entries) {
        if (out == nullptr || written >= room)
            break;
        unsigned char* entry = static_cast<unsigned char*>(out) + static_cast<std::size_t>(written) * kEntryBytes;
        const std::int32_t index = 0;
        const std::uint16_t fields[6] = {1,
                                         static_cast<std::uint16_t>(e.hasTarget ? 1 : 0),
                                         static_cast<std::uint16_t>(e.sourceStart),
                                         static_cast<std::uint16_t>(e.sourceLength),
                                         static_cast<std::uint16_t>(e.targetStart),
                                         static_cast<std::uint16_t>(e.targetLength)};
        std::memcpy(entry, &index, sizeof index);
        std::memcpy(entry + 4, e.code.data(), 2);
        // Without a target the copy stops after the source fields, and the record's target bytes
        // stay as the caller left them.
        std::memcpy(entry + 6, fields, e.hasTarget ? sizeof fields : 4 * sizeof(std::uint16_t));
        ++written;
    }
    *count = static_cast<int>(entries.size());
    return written < static_cast<int>(entries.size()) ? EG_ERR_BUFFER_SIZE : EG_OK;
}

// Both exports above clear g_currentJob before returning from a search, so right after one of them
// this gives EG_ERR_NO_JOB.
int eg_dellearn(void)
{
    if (g_engine == nullptr || g_currentJob == nullptr)
        return EG_ERR_NO_JOB;
    // The dictionary set holds no learning dictionary: nothing was learned to remove.
    return 0;
}

int eg_learndic_ready(void)
{
    return 0;
}
