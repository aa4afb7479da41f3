/*
 * Lists the different translations of the current job that come from combining the alternatives of
 * its words. CollectWords gathers the words with a source span, and Step then goes through them
 * recursively, choosing an alternative with eg_setword, reading the whole text with eg_gettrntxt
 * and descending to the words behind. The choices change the current job itself, so the order of
 * choosing, reading and choosing back matters. The texts are finally packed into the caller's
 * buffer, each with its NUL, and closed by one more NUL.
 */
#include "api/EngineInterface.h"

#include "api/JEEngine.h"
#include "pipeline/EngineStatus.h"
#include "pipeline/JEJob.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Must match the entry layout eg_getallequiv writes: a 4-byte index, a 2-byte dictionary code, two
// 2-byte span counts and up to ten 4-byte spans, 50 bytes in use.
constexpr std::size_t kAllEquivEntryBytes = 52;
constexpr int kListBytes = 1000;
constexpr int kTextBytes = 1000;

struct Enumeration {
    int maxCount = 0;
    int flags = 0;
    JEEngine::ProgressCallback callback = nullptr;
    std::vector<int> words;
    // The set finds duplicates; the vector beside it keeps the order of discovery.
    std::set<std::string> seen;
    std::vector<std::string> found;
    // Set when the callback ended the whole enumeration (its code in stopCode).
    bool stopped = false;
    int stopCode = 0;
};

// The number of alternatives of word, or a negative code.
int AlternativeCount(int word, int flags)
{
    std::vector<char> list(kListBytes);
    int size = kListBytes;
    // The answer counts the texts that fitted into the list buffer; the texts themselves are not
    // used.
    return eg_getword(word, &size, list.data(), flags);
}

bool Full(const Enumeration& e)
{
    return static_cast<int>(e.found.size()) >= e.maxCount;
}

// Tries every alternative of the first word at or after position that has any, and, under each,
// the words behind it; 0 or a negative code (the callback's stop is left in e).
int Step(Enumeration& e, std::size_t position)
{
    std::size_t at = position;
    int n = 0;
    for (; at < e.words.size(); ++at) {
        n = AlternativeCount(e.words[at], e.flags);
        if (n < 0)
            return n;
        if (n > 0)
            break;
    }
    if (at >= e.words.size())
        return 0;
    const int word = e.words[at];
    // A single alternative leaves nothing to choose, so the word is neither set nor put back.
    const bool choosing = n >= 2;
    int result = 0;
    for (int k = 0; k < n; ++k) {
        if (e.callback != nullptr) {
            const int answer = e.callback();
            if (answer != 0) {
                e.stopped = true;
                // An answer of 1 ends the search without an error once something was found, so the
                // caller still gets those texts; any other nonzero answer is an error code.
                e.stopCode = answer == 1 ? (e.found.empty() ? EG_ERR_STOPPED : 0) : EG_ERR_STOPPED_OTHER;
                return e.stopCode;
            }
        }
        if (choosing) {
            // eg_setword passes the learn flag on with the choice, so it is cleared to keep these
            // trials from being learned.
            eg_setlearn(0);
            result = eg_setword(word, k);
            if (result < 0)
                break;
        }
        std::vector<char> text(kTextBytes);
        result = eg_gettrntxt(kTextBytes, text.data());
        if (result < 0)
            break;
        std::string translation(text.data());
        if (e.seen.insert(translation).second)
            e.found.push_back(std::move(translation));
        // Leaves the loop rather than the function, so that the word is still put back below.
        if (Full(e))
            break;
        if (at + 1 < e.words.size()) {
            const int inner = Step(e, at + 1);
            if (inner < 0 || e.stopped)
                return inner;
            if (Full(e))
                break;
        }
        if (choosing) {
            // A choice can change the list (a noun's other number joins it): keep k on the same
            // remaining entries.
            const int now = AlternativeCount(word, e.flags);
            if (now < 0)
                return now;
            // With n 3 and k 1, one entry remains; if the list grows to 4, k becomes 2 and the
            // loop goes on with entry 3, again the last one.
            k += now - n;
            n = now;
        }
    }
    if (choosing) {
        eg_setlearn(0);
        // Leaves this word on entry 1 instead of the last one tried before an earlier word moves
        // on to its next alternative.
        const int back = eg_setword(word, 1);
        if (back < 0)
            return back;
    }
    return result < 0 ? result : 0;
}

// The words that have a source span, in the order eg_getallequiv gives them; a negative code.
int CollectWords(int maxCount, std::vector<int>& words)
{
    int count = std::max(maxCount, 10);
    std::vector<unsigned char> entries(static_cast<std::size_t>(count) * kAllEquivEntryBytes);
    int result = eg_getallequiv(&count, entries.data());
    // The first call has set count to the number of entries there are, so the second gets enough
    // room: with 25 entries the buffer grows from 520 to 1300 bytes.
    if (result == EG_ERR_BUFFER_SIZE) {
        entries.assign(static_cast<std::size_t>(std::max(count, 1)) * kAllEquivEntryBytes, 0);
        result = eg_getallequiv(&count, entries.data());
    }
    if (result < 0)
        return result;
    const auto available = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)),
                                                 entries.size() / kAllEquivEntryBytes);
    for (std::size_t i = 0; i < available; ++i) {
        const unsigned char* entry = entries.data() + i * kAllEquivEntryBytes;
        std::int32_t index = 0;
        std::uint16_t sourceSpans = 0;
        std::memcpy(&index, entry, sizeof index);
        // The source span count follows the index and the dictionary code, at byte 6.
        std::memcpy(&sourceSpans, entry + 6, sizeof sourceSpans);
        if (sourceSpans > 0)
            words.push_back(index);
    }
    return 0;
}

}  // namespace

int eg_get_word_combination(int maxCount, int* size, char* out, int flags, int)
{
    if (size == nullptr)
        return EG_ERR_ARGUMENT;
    if (g_engine == nullptr || g_currentJob == nullptr || g_currentJob->wordList == nullptr)
        return EG_ERR_NO_JOB;
    Enumeration e;
    e.maxCount = maxCount;
    e.flags = flags | 1;
    int result = CollectWords(maxCount, e.words);
    if (result >= 0 && !e.words.empty()) {
        e.callback = g_engine->Callback();
        // Asked once before any choice is made; a stop here returns with size and out untouched.
        const int answer = e.callback != nullptr ? e.callback() : 0;
        if (answer != 0)
            return answer == 1 ? EG_ERR_STOPPED : EG_ERR_STOPPED_OTHER;
        if (maxCount > 0)
            result = Step(e, 0);
    }
    // Starts at 1 for the closing NUL: "ab" and "c" need 1 + 3 + 2 = 6 bytes.
    std::size_t needed = 1;
    for (const std::string& text : e.found)
        needed += text.size() + 1;
    // A null out or too little room reports the needed size, and this code replaces an error from
    // the search.
    if (needed > static_cast<std::size_t>(std::max(*size, 0)) || out == nullptr) {
        *size = static_cast<int>(needed);
        return EG_ERR_BUFFER_SIZE;
    }
    std::size_t used = 0;
    for (const std::string& text : e.found) {
        std::memcpy(out + used, text.c_str(), text.size() + 1);
        used += text.size() + 1;
    }
    out[used] = '\0';
    *size = static_cast<int>(needed);
    // After an error in the search, the texts found before it are already in out, but the answer
    // is the error code.
    return result < 0 ? result : static_cast<int>(e.found.size());
}
