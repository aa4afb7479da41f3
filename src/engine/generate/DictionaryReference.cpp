/*
 * Analyses a Shift-JIS text window by window and serves two lookups from the result: finding words
 * the dictionaries do not know, and listing the English translations of those they do. Both pass a
 * visitor to WalkInWindows, which owns each analysis and frees it, so visitors copy what they
 * need. SearchUnregisteredWord collects all unknown words of a text once and answers repeated
 * calls from a cache, while SentenceDictionaryReference walks the text anew each time and writes
 * its blocks straight into the caller's buffer. The cache is one static object used without a
 * lock, so searches must not overlap on different threads.
 */
#include "generate/DictionaryReference.h"

#include "analysis/BData.h"
#include "analysis/KakariDB.h"
#include "dict/JDDictSet.h"
#include "entry/JDEntry.h"
#include "generate/InflectionRules.h"
#include "generate/SegmentKeys.h"
#include "generate/SjisLiteral.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// A window ends at the first node that starts at or beyond this many bytes, and the next analysis
// begins there.
constexpr std::size_t kWindowBytes = 160;
// Longer texts are cut here, at a whole character, and the rest is not looked at. The limit also
// keeps every position within the 16 bits used to store it.
constexpr std::size_t kCacheTextBytes = 4000;
constexpr std::size_t kMaxCachedWords = 32;
constexpr std::size_t kKeyStoreBytes = 1000;
constexpr std::size_t kKeyStoreReserve = 17;
constexpr std::size_t kMaxWordLength = 255;
constexpr std::size_t kMaxHeadword = 255;
constexpr std::size_t kMaxListBytes = 4096;
constexpr std::int32_t kNoun = 16;
constexpr std::int32_t kVerb = 33;

// position is a byte offset in the whole text, not in its window. key stays empty when the node
// has no entry.
struct UnregisteredWord {
    std::int16_t position = 0;
    std::uint16_t length = 0;
    std::string key;
};

// text is the cut copy the words were collected from, and a search reuses them only while its own
// text is equal to it.
struct UnregisteredCache {
    bool valid = false;
    std::string text;
    std::vector<UnregisteredWord> words;
};

UnregisteredCache& Cache()
{
    static UnregisteredCache cache;
    return cache;
}

// Calls visit(node, offset of the node's piece in text, piece) for the first node of every
// position of the analysis, window by window; visit answers false to stop.
void WalkInWindows(JDDictSet& set, const std::string& text,
                   const std::function<bool(const BData&, std::size_t, const std::string&)>& visit)
{
    // Each piece runs from pieceStart to the end of the text, and node offsets count from the
    // start of the piece. With nodes at 0, 150 and 164, the first two are visited, and the next
    // piece begins at 164 of this one.
    std::size_t pieceStart = 0;
    while (pieceStart < text.size()) {
        const std::string piece = text.substr(pieceStart);
        BData* analysis = AnalyzeForKeys(piece, set);
        std::size_t restart = 0;
        bool stopped = false;
        for (const BData* node = analysis; node != nullptr; node = node->next) {
            // The first node is exempt, so each round visits something. A restart is at least 160
            // bytes on, so the walk always moves forward, and 0 can mean that no further window is
            // needed.
            if (node->start >= kWindowBytes && node != analysis) {
                restart = node->start;
                break;
            }
            if (!visit(*node, pieceStart, piece)) {
                stopped = true;
                break;
            }
        }
        // The nodes are gone after this, so a visitor must not keep pointers to them.
        FreeNodeTree(analysis);
        if (stopped || restart == 0)
            return;
        pieceStart += restart;
    }
}

// The stem runs up to the first particle or auxiliary, or to the end of the node when there is
// none. A negative item offset counts as 0.
std::size_t StemEnd(const BData& node)
{
    const std::size_t first = FirstItemAfterHead(node);
    return first < node.items.size() ? static_cast<std::size_t>(std::max(node.items[first].offset, 0)) : node.end;
}

// Goes through the text from the front because a Shift-JIS trail byte can look like a lead byte or
// an ASCII character, so stepping back from the end could split a character. Two double-byte
// characters give 2; an empty text gives 0.
std::size_t LastCharacterStart(const std::string& text)
{
    std::size_t at = 0;
    std::size_t last = 0;
    while (at < text.size()) {
        std::size_t bytes = 1;
        SJISCharCodeAt(text, at, bytes);
        last = at;
        at += bytes;
    }
    return last;
}

// A character that no word begins with: ASCII, symbols, full-width digits and letters, small kana
// and kana that never start a word, Greek.
bool CannotBeginWord(const std::string& word)
{
    if (word.empty())
        return true;
    std::size_t bytes = 1;
    const unsigned code = SJISCharCodeAt(word, 0, bytes);
    // Among single bytes only those below 0x7F are refused, so half-width katakana may begin a
    // word.
    if (bytes == 1)
        return code < 0x7F;
    // Lead byte 0x81 covers the symbols, 0x84 the Cyrillic letters and the line-drawing
    // characters.
    const unsigned lead = code >> 8;
    if (lead == 0x81 || lead == 0x84)
        return true;
    if (code >= 0x824F && code <= 0x829A)
        return true;
    if (code >= 0x839F && code <= 0x83D6)
        return true;
    static const std::vector<unsigned> never = {
        0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC, 0x82F0, 0x82F1,  // ぁぃぅぇぉっゃゅょゎをん
        0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8392, 0x8393,
        0x8395, 0x8396};  // ァィゥェォッャュョヮヲンヵヶ
    return std::find(never.begin(), never.end(), code) != never.end();
}

// The key of an unregistered word: a noun's text, else its stem in dictionary form.
std::string UnregisteredKey(const BData& node, const std::string& word, bool noun)
{
    // Nouns are not inflected, and without an entry there is no conjugation type to work from, so
    // the text itself is the key.
    if (noun || node.entry == nullptr)
        return word;
    const JDEntry& entry = *node.entry;
    std::string key = word;
    const std::string formEnding = FormEnding((node.flags & 1u) != 0 ? 1 : entry.conjType, node.headTag);
    // Takes off as many bytes as the inflected ending has, without comparing the text; a word
    // shorter than that becomes empty. The dictionary ending is then added to what is left.
    key.resize(key.size() - std::min(key.size(), formEnding.size()));
    switch (entry.conjType) {
    case 14: case 15: key += SjisLiteral("する"); break;
    // This type loses one more character of the stem before する is added.
    case 16: key.resize(LastCharacterStart(key)); key += SjisLiteral("する"); break;
    case 17: key += SjisLiteral("ずる"); break;
    case 19: case 20: case 45: case 46: key += SjisLiteral("な"); break;
    default: {
        const std::string ending = DictionaryEnding(entry.conjType);
        if (ending.size() < 17)
            key += ending;
    }
    }
    return std::string(CutToWholeCharacters(key, 255));
}

void RebuildCache(JDDictSet& set, const std::string& text)
{
    UnregisteredCache& cache = Cache();
    cache.words.clear();
    cache.text = text;
    // The text is stored along with the words, so a text without unknown words is remembered too
    // and is not analysed again.
    cache.valid = true;
    std::size_t keyStoreUsed = 0;
    const std::string sa = SjisLiteral("さ");
    const std::string n = SjisLiteral("ん");
    const std::string ni = SjisLiteral("に");
    WalkInWindows(set, text, [&](const BData& position, std::size_t pieceStart, const std::string& piece) {
        if (cache.words.size() >= kMaxCachedWords || kKeyStoreBytes - keyStoreUsed < kKeyStoreReserve)
            return false;
        // A position counts as unknown only if every alternative carries kReanalyse; one
        // alternative without it skips the position. Among the unknown ones the longest stem wins,
        // and the earlier one on a tie.
        const BData* longest = nullptr;
        for (const BData* node = &position; node != nullptr; node = node->nextAlternative) {
            if ((node->flags & BData::kReanalyse) == 0)
                return true;
            if (longest == nullptr || StemEnd(*node) - node->start > StemEnd(*longest) - longest->start)
                longest = node;
        }
        const BData& node = *longest;
        const std::size_t start = std::min<std::size_t>(node.start, piece.size());
        std::string word = piece.substr(start, std::clamp(StemEnd(node), start, piece.size()) - start);
        if (CannotBeginWord(word))
            return true;
        bool noun = node.category == kNoun;
        if (node.category == kVerb) {
            const std::size_t itemAt = StemEnd(node);
            // A stem ending in さ with ん right after it is really a word followed by さん, read as a
            // verb. さ is dropped and the rest becomes a noun: two kanji plus さ, six bytes, shrink
            // to four.
            const bool sahen = word.size() >= 4 && FirstItemAfterHead(node) < node.items.size() && word.size() >= sa.size() &&
                               word.compare(word.size() - sa.size(), sa.size(), sa) == 0 &&
                               piece.compare(std::min(itemAt, piece.size()), n.size(), n) == 0;
            const std::string whole = piece.substr(start, std::clamp<std::size_t>(node.end, start, piece.size()) - start);
            // Likewise a form ending in に is taken as a noun plus に. The cut is made from the
            // whole node, since its stem may end earlier.
            const bool adverbial = (node.kind & 2) != 0 && whole.size() >= ni.size() &&
                                   whole.compare(whole.size() - ni.size(), ni.size(), ni) == 0;
            if (sahen) {
                word.resize(LastCharacterStart(word));
                noun = true;
            } else if (adverbial) {
                word = whole.substr(0, LastCharacterStart(whole));
                noun = true;
            }
        }
        // Drops scraps of a single character unless the first byte is 0x88 or higher, where the
        // kanji begin. A lone カ (0x834A) is skipped, while a lone kanji is kept.
        if (word.size() < 4 && (word.empty() || static_cast<unsigned char>(word[0]) < 0x88))
            return true;
        UnregisteredWord found;
        // Adds the start of the window, so positions fit the caller's text. The walk goes from
        // left to right, which leaves the words in text order, as the search needs.
        found.position = static_cast<std::int16_t>(pieceStart + start);
        found.length = static_cast<std::uint16_t>(std::min(word.size(), kMaxWordLength));
        if (node.entry != nullptr) {
            found.key = UnregisteredKey(node, std::string(CutToWholeCharacters(word, kMaxWordLength)), noun);
            keyStoreUsed += found.key.size() + 1;
        }
        cache.words.push_back(std::move(found));
        return true;
    });
}

// The English text of one translation for the reference: its words up to the first element that
// is no word after a word, "be" alone dropped.
std::string ReferenceText(const JDTrans& translation, EWordFormDict* wordForms)
{
    std::string text;
    bool wordSeen = false;
    for (const JDTransElem& element : translation.elems) {
        // Elements that are not plain words are passed over before the first word and end the text
        // after it.
        if (element.caseNo != 0 || element.word == nullptr) {
            if (wordSeen)
                break;
            continue;
        }
        wordSeen = true;
        text += EquivalentWordText(element, wordForms);
        // Matches only while "be" is all there is: "be" then "able" gives "able", but "to" then
        // "be" stays "to be". A translation that is just "be" comes out empty, and the caller
        // leaves it out.
        if (text == "be")
            text.clear();
        if (!text.empty() && text.back() != ' ')
            text += ' ';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

}  // namespace

// The first mark that fits decides and the others stay in the text: "pre-@" gives "pre-", "pre+@"
// gives "pre", "@-free" gives "-free", "@+s" gives "s", and "color|colour" gives "color[colour]".
// With code 41 the word is conjugated instead, and its marks are not examined.
std::string EquivalentWordText(const JDTransElem& element, EWordFormDict* wordForms)
{
    if (element.word == nullptr)
        return {};
    std::string word = element.word->text;
    if (std::find(element.ginfo.begin(), element.ginfo.end(), 41) != element.ginfo.end()) {
        ConjugateInPlace(wordForms, word, 71, 3);
        return word;
    }
    const auto endsWith = [&](const char* tail) {
        const std::size_t n = std::strlen(tail);
        return word.size() >= n && word.compare(word.size() - n, n, tail) == 0;
    };
    if (endsWith("-@")) {
        word.pop_back();
    } else if (endsWith("+@")) {
        word.resize(word.size() - 2);
    } else if (word.compare(0, 2, "@-") == 0) {
        word.erase(0, 1);
    } else if (word.compare(0, 2, "@+") == 0) {
        word.erase(0, 2);
    } else if (const std::size_t bar = word.find('|'); bar != std::string::npos) {
        // Built anew rather than with replace(): g++ 12 at -O2 warns (-Wrestrict) on the in-place copy.
        const std::size_t barLength = word.compare(bar, 2, "||") == 0 ? 2 : 1;
        // Only the first bar is split, and "||" counts as one bar.
        word = word.substr(0, bar) + "[" + word.substr(bar + barLength) + "]";
    }
    return word;
}

// The cache is matched by text alone, not by dictionary set, so it must be cleared when the
// dictionaries change; otherwise the same text still gets the old words.
void ClearUnregisteredWordCache()
{
    Cache() = UnregisteredCache{};
}

// Answers the first unknown word starting at or after *position and writes its start back there.
// To go on, the caller must move *position past the word, or the same one is found again. key
// needs room for 256 bytes: up to 255 of text and the closing zero. When the result is 0, the
// outputs are left as they were.
int SearchUnregisteredWord(JDDictSet* set, const char* text, std::int16_t* position, std::uint16_t* length, char* key)
{
    if (text == nullptr || *text == '\0' || position == nullptr || length == nullptr || key == nullptr)
        return 0;
    const std::string copy(CutToWholeCharacters(text, kCacheTextBytes));
    UnregisteredCache& cache = Cache();
    if (!cache.valid || cache.text != copy) {
        // The set is needed only to fill the cache; a text already cached is answered without one.
        if (set == nullptr)
            return 0;
        RebuildCache(*set, copy);
    }
    for (const UnregisteredWord& word : cache.words) {
        if (word.position < *position)
            continue;
        *position = word.position;
        *length = word.length;
        const std::string_view k = CutToWholeCharacters(word.key, 255);
        std::memcpy(key, k.data(), k.size());
        key[k.size()] = '\0';
        return 1;
    }
    return 0;
}

// Writes one zero-terminated block after another, each a headword, a tab and its numbered
// translations, and returns how many there are. With 0 the buffer may hold nothing of use, so
// callers must go by the count.
int SentenceDictionaryReference(JDDictSet* set, const char* text, char* buffer, const int* size, int allDictionaries)
{
    if (set == nullptr || text == nullptr || *text == '\0' || buffer == nullptr || size == nullptr || *size <= 4)
        return 0;
    try {
        const std::string copy(CutToWholeCharacters(text, kCacheTextBytes));
        const std::size_t capacity = static_cast<std::size_t>(*size) - 4;
        std::size_t used = 0;
        int blocks = 0;
        EWordFormDict* wordForms = set->WordFormDict();
        WalkInWindows(*set, copy, [&](const BData& node, std::size_t, const std::string&) {
            // Only the first alternative at each position reaches this visitor, and it is passed
            // over when it is unknown or carries an entry of its own.
            if ((node.flags & (BData::kReanalyse | BData::kOwnEntry)) != 0 || node.entry == nullptr)
                return true;
            if (node.category != 16 && node.category != 33 && node.category != 34 && node.category != 48)
                return true;
            const JDEntry& entry = *node.entry;
            if (allDictionaries == 0 && entry.origin.kind == 1)
                return true;
            std::vector<std::string> list;
            std::size_t listBytes = 0;
            for (const JDPattern& pattern : entry.patterns)
                for (const JDTrans& translation : pattern.trans) {
                    std::string english = ReferenceText(translation, wordForms);
                    // A translation that repeats an earlier one or would take the list over its
                    // limit is left out, but later, shorter ones may still be added.
                    if (english.empty() || std::find(list.begin(), list.end(), english) != list.end() ||
                        listBytes + english.size() + 1 > kMaxListBytes)
                        continue;
                    listBytes += english.size() + 1;
                    list.push_back(std::move(english));
                }
            if (list.empty())
                return true;
            std::string block(CutToWholeCharacters(entry.headword, kMaxHeadword));
            block += '\t';
            for (std::size_t i = 0; i < list.size(); ++i) {
                char number[16];
                std::snprintf(number, sizeof number, "%3d. ", static_cast<int>(i + 1));
                block += number;
                block += list[i];
                block += "  \n";
            }
            // The zero replaces the last line break, so it adds no byte. A four-byte headword with
            // the single translation "book" takes 4 + 1 + 5 + 4 + 3 = 17 bytes, so *size must be
            // at least 21.
            block.back() = '\0';
            // A block goes in whole or not at all; after one that does not fit, a smaller one
            // further on may still be written.
            if (used + block.size() <= capacity) {
                std::memcpy(buffer + used, block.data(), block.size());
                used += block.size();
                ++blocks;
            }
            return true;
        });
        return blocks;
    } catch (...) {
        return 0;
    }
}
