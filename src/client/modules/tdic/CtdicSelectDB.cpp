/*
 * Picks the dictionaries that suit a text by counting the terms it shares with them. Each
 * direction has a slot with one index, whose values are bit masks telling which dictionaries a
 * term belongs to. OpenSelectDB must fill the slot before SelectDictionaries can use it, and
 * CloseSelectDB empties both. A selection reads each candidate's mask, counts term hits sentence
 * by sentence, sorts by count and lets PickDictionaries take the best.
 */
#include "modules/tdic/CtdicSelectDB.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

#include "dict/PatriciaIndex.h"
#include "modules/tdic/CtdicSjis.h"

namespace CtdicSelect {

namespace {

std::unique_ptr<PatriciaIndex> g_slotE;
std::unique_ptr<PatriciaIndex> g_slotJ;

// Gives the slot itself, so that a caller can replace its index. The letter is case-sensitive: 'e'
// gives null.
std::unique_ptr<PatriciaIndex>* slotOf(char direction)
{
    return direction == 'E' ? &g_slotE : direction == 'J' ? &g_slotJ : nullptr;
}

constexpr char kPunctuation[] = ".,:;!?\"<>[]#(){}";

long long wholeSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The pointer stays owned by the slot and is valid until that direction is opened again or closed.
PatriciaIndex* SlotIndex(char direction)
{
    std::unique_ptr<PatriciaIndex>* slot = slotOf(direction);
    return slot ? slot->get() : nullptr;
}

void MakeSelectKey(std::string& key)
{
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

// A 64-bit mask is spread over two neighbouring hits of equal length, low half first: values 1 and
// 2 of length 5 give one mask 0x200000001. Further hits of that length are skipped and zero masks
// dropped.
void SearchTermMasks(PatriciaIndex& index, const std::string& text, int mode, std::vector<MaskHit>& masks)
{
    masks.clear();
    std::vector<PatriciaHit> hits;
    index.SearchText(text, mode == 0 ? PatriciaIndex::kExact : PatriciaIndex::kPrefixes, hits);
    for (size_t i = 0; i < hits.size();) {
        const uint32_t length = hits[i].length;
        uint64_t mask = hits[i].value;
        size_t j = i + 1;
        if (j < hits.size() && hits[j].length == length)
            mask |= static_cast<uint64_t>(hits[j].value) << 32;
        while (j < hits.size() && hits[j].length == length)
            ++j;
        if (mask)
            masks.push_back({mask, length});
        i = j;
    }
}

void CountTermHits(std::vector<DictScore>& scores, PatriciaIndex& index, const std::string& text)
{
    std::vector<MaskHit> masks;
    SearchTermMasks(index, text, 1, masks);
    for (const MaskHit& hit : masks) {
        // A term counts only where a word ends after it.
        if (hit.length >= text.size() || text[hit.length] != ' ')
            continue;
        // One term can raise several scores: a mask with bits 0 and 1 counts once for each
        // dictionary holding either bit.
        for (DictScore& score : scores)
            if ((score.maskLow | static_cast<uint64_t>(score.maskHigh) << 32) & hit.mask)
                ++score.count;
    }
}

void CountEnglishTerms(std::vector<DictScore>& scores, PatriciaIndex& index, const std::string& sentence)
{
    std::string clean;
    clean.reserve(sentence.size() + 1);
    // Punctuation is dropped without leaving a space, so "cat," becomes "cat" and can match as a
    // whole word.
    for (char c : sentence) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            clean += ' ';
        else if (c && std::strchr(kPunctuation, c))
            continue;
        else
            clean += c;
    }
    // The last word needs a space after it too, or CountTermHits would pass it over.
    clean += ' ';
    // Searches start at each word, so "big cat " is tried from 0 and from 4 and terms of several
    // words are found as well.
    for (size_t at = 0; at < clean.size(); ++at)
        if (at == 0 || (clean[at - 1] == ' ' && at + 1 < clean.size()))
            CountTermHits(scores, index, clean.substr(at));
}

// Searches once from the start of each unbroken run of term characters; a term that covers just
// the beginning of a run has no space after it and does not count.
void CountJapaneseTerms(std::vector<DictScore>& scores, PatriciaIndex& index, const std::string& sentence)
{
    std::string run;
    auto flush = [&]() {
        if (run.empty())
            return;
        run += ' ';
        CountTermHits(scores, index, run);
        run.clear();
    };
    for (size_t at = 0; at < sentence.size();) {
        // A lead byte that ends the sentence has lost its trail: a one-byte character of no term.
        const unsigned char byte = static_cast<unsigned char>(sentence[at]);
        if (SjisIsLead(byte) && at + 1 >= sentence.size()) {
            flush();
            break;
        }
        const SjisChar c = SjisCharAt(sentence, at);
        if (IsJapaneseTermChar(c))
            run += c.Bytes();
        else
            flush();
        at += c.trail ? 2 : 1;
    }
    flush();
}

// Expects the scores in ascending order. Equal counts are taken together or not at all, and the
// best group is taken whatever its size: 2, 5, 5 gives three names, 2, 2, 5, 5 only the two with
// 5.
void PickDictionaries(const std::vector<DictScore>& scores, std::vector<std::string>& names)
{
    names.clear();
    for (size_t end = scores.size(); end > 0;) {
        const int32_t count = scores[end - 1].count;
        if (count <= 0)
            break;
        size_t begin = end - 1;
        while (begin > 0 && scores[begin - 1].count == count)
            --begin;
        const size_t group = end - begin;
        if (!names.empty() && names.size() + group > 3)
            break;
        for (size_t i = end; i > begin; --i)
            names.push_back(scores[i - 1].name);
        end = begin;
    }
}

}  // namespace CtdicSelect

using namespace CtdicSelect;

bool OpenSelectDB(const std::string& dirFolder, char direction)
{
    std::unique_ptr<PatriciaIndex>* slot = slotOf(direction);
    if (!slot)
        return false;
    const std::string name = dirFolder + (direction == 'E' ? "/data/edsdb" : "/data/jdsdb");
    auto index = std::make_unique<PatriciaIndex>(name, 'r', PatriciaFormat::kMaxVersionClient);
    // Reading every key once finds a damaged or truncated file now, not halfway through a count.
    if (!index->IsOpen() || !index->BuildKeyTrie()) {
        // A failed opening also discards the index this direction had before.
        slot->reset();
        return false;
    }
    *slot = std::move(index);
    return true;
}

int SelectDictionaries(const std::vector<std::string>& sentences, char direction, std::vector<std::string>& names,
                       int timeLimit)
{
    // A name given twice would be scored twice and take two of the places.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    PatriciaIndex* index = SlotIndex(direction);
    if (!index)
        return -1;
    std::vector<DictScore> scores;
    scores.reserve(32);
    std::vector<MaskHit> masks;
    for (const std::string& name : names) {
        // A dictionary's own mask is stored under its lower-case name after four spaces. Names
        // without such an entry drop out of the choice.
        std::string key = "    " + name;
        MakeSelectKey(key);
        SearchTermMasks(*index, key, 0, masks);
        if (!masks.empty())
            scores.push_back({static_cast<uint32_t>(masks[0].mask), static_cast<uint32_t>(masks[0].mask >> 32), 0, name});
    }
    const long long start = wholeSeconds();
    int examined = 0;
    for (const std::string& sentence : sentences) {
        if (direction == 'E')
            CountEnglishTerms(scores, *index, sentence);
        else
            CountJapaneseTerms(scores, *index, sentence);
        ++examined;
        // Tested after each sentence, so a limit of 0 still examines one; a negative limit means
        // none.
        if (timeLimit >= 0 && wholeSeconds() - start >= timeLimit)
            break;
    }
    std::stable_sort(scores.begin(), scores.end(),
                     [](const DictScore& a, const DictScore& b) { return a.count < b.count; });
    PickDictionaries(scores, names);
    return examined;
}

void CloseSelectDB()
{
    for (std::unique_ptr<PatriciaIndex>* slot : {&g_slotE, &g_slotJ}) {
        if (*slot)
            (*slot)->Close();
        slot->reset();
    }
}
