/*
 * Answers which article and inflection classes an English word takes, from a pair of files or,
 * failing that, from its spelling. Open loads the index into memory and maps the block file;
 * GetForms goes through Find, which picks a block by the index, searches it and may retry with a
 * shortened phrase. WriteEWordFormDict produces both files, and its sort order, block layout and
 * closing marker must match what the search expects. Numbers in them are stored high byte first.
 */
#include "dict/EWordFormDict.h"

#include "isam/SharedFileOpen.h"

#include <algorithm>
#include <cstring>

namespace {

uint16_t LoadBE16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

void StoreBE16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsVowel(char c)
{
    return std::strchr("aeiou", c) != nullptr && c != '\0';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether a word in u whose next letters are b, c and d begins with the sound of "you": "unit" and
// "unix", but not the negative "uninstall"; a u before one consonant and a vowel ("user", "usual",
// "utility", "udev"), but not the negative un- ("unable") nor a u before two consonants ("update").
bool SaysYou(char b, char c, char d)
{
    if (b == 'n') {
        // For "unit" c is 'i' and d is 't', giving true; "unimportant" fails on 'm'. Returning
        // here keeps "unable" from the general rule below, which it would pass.
        return c == 'i' && d != 'n' && d != 'm';
    }
    return b >= 'a' && b <= 'z' && !IsVowel(b) && IsVowel(c);
}

// The word without everything up to its first space and the spaces after it; empty when none.
std::string DropFirstWord(const std::string& word)
{
    const std::size_t space = word.find(' ');
    if (space == std::string::npos) {
        return std::string();
    }
    const std::size_t rest = word.find_first_not_of(' ', space);
    return rest == std::string::npos ? std::string() : word.substr(rest);
}

// The word cut at its last space; empty when it has none.
std::string DropLastWord(const std::string& word)
{
    const std::size_t space = word.rfind(' ');
    return space == std::string::npos ? std::string() : word.substr(0, space);
}

}  // namespace

EWordFormDict::~EWordFormDict()
{
    Close();
}

bool EWordFormDict::Open(const std::string& base)
{
    Close();
    m_index.clear();
    std::FILE* index = std::fopen((base + ".idx").c_str(), "rb");
    if (index == nullptr) {
        return false;
    }
    uint8_t raw[kIndexRecordSize];
    while (m_index.size() < static_cast<std::size_t>(kMaxIndexRecords) &&
           std::fread(raw, 1, sizeof raw, index) == sizeof raw) {
        IndexRecord r;
        // Block numbers from 0x8000 up turn negative here, and FindInBlock refuses them.
        r.block = static_cast<int16_t>(LoadBE16(raw));
        r.entryCount = LoadBE16(raw + 2);
        std::memcpy(r.key, raw + 4, kIndexKeySize);
        m_index.push_back(r);
    }
    std::fclose(index);
    if (m_index.empty()) {
        return false;
    }
    // The guard against shrinking lives as long as the mapping.
    m_guard = OpenSharedFile(base + ".dic", "rb", FileShare::DenyWrite);
    if (m_guard == nullptr || !HoldAgainstShrinking(m_guard) || !m_blocks.OpenRead(base + ".dic")) {
        Close();
        return false;
    }
    return true;
}

void EWordFormDict::Close()
{
    // The mapping goes first, because the guard must outlast it. m_index is kept, so look-ups test
    // m_blocks to see whether a dictionary is open.
    m_blocks.Close();
    if (m_guard != nullptr) {
        std::fclose(m_guard);
        m_guard = nullptr;
    }
}

// Binary search, by the first words kept in the index, for the block that could hold word. With
// "able", "lake", "send" and the closing marker, "moon" tries 2, is below "send", tries 1, is
// above "lake" and stays at 1. A word below the first key gives 0, and the block search then
// fails.
int EWordFormDict::FindBlock(const std::string& word) const
{
    const int n = static_cast<int>(m_index.size());
    int low = 0;
    int high = n;
    int mid = n / 2;
    while (mid != low) {
        char key[kIndexKeySize + 1] = {};
        std::memcpy(key, m_index[mid].key, kIndexKeySize);
        const int c = std::strncmp(word.c_str(), key, kIndexKeySize);
        if (c == 0) {
            break;
        }
        if (c < 0) {
            high = mid;
        } else {
            low = mid;
        }
        mid = (high + low) / 2;
    }
    // The last record is the marker and has no block, so landing on it means not found.
    return (mid < 0 || mid >= n - 1) ? -1 : mid;
}

// False alone means that the word or class is absent or the record is unusable. readFailed is set
// as well when the block cannot be read, which makes Find give up instead of retrying. entry is
// written only on success.
bool EWordFormDict::FindInBlock(const std::string& word, int record, int wordClass, Entry& entry, bool& readFailed)
{
    const IndexRecord& r = m_index[record];
    const int count = r.entryCount;
    if (r.block < 0 || count * kEntrySize > kBlockSize) {
        return false;
    }
    // One zero byte beyond the block ends a word that a damaged block leaves open.
    uint8_t block[kBlockSize + 1] = {};
    if (!m_blocks.Read(static_cast<uint64_t>(r.block) * kBlockSize, block, kBlockSize)) {
        readFailed = true;
        return false;
    }
    const int strings = count * kEntrySize;
    auto wordAt = [&](int i) -> const char* {
        // Stored offsets count from the end of the entry table, not from the start of the block;
        // one beyond the block reads as an empty word.
        const int offset = strings + LoadBE16(block + i * kEntrySize);
        return offset < kBlockSize ? reinterpret_cast<const char*>(block + offset) : "";
    };
    int low = 0;
    int high = count - 1;
    int found = -1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int c = std::strcmp(word.c_str(), wordAt(mid));
        if (c == 0) {
            found = mid;
            break;
        }
        if (c < 0) {
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    }
    if (found < 0) {
        return false;
    }
    // The search may stop at any of several equal words, so its neighbours are tried downwards,
    // then upwards, until one has the class: with equal words at 4, 5 and 6 and a hit on 5, the
    // order is 5, 4, 6. Class 0 takes the hit itself.
    auto classMatches = [&](int i) { return wordClass == 0 || block[i * kEntrySize + 2] == wordClass; };
    int chosen = classMatches(found) ? found : -1;
    for (int i = found - 1; chosen < 0 && i >= 0 && std::strcmp(word.c_str(), wordAt(i)) == 0; --i) {
        chosen = classMatches(i) ? i : -1;
    }
    for (int i = found + 1; chosen < 0 && i < count && std::strcmp(word.c_str(), wordAt(i)) == 0; ++i) {
        chosen = classMatches(i) ? i : -1;
    }
    if (chosen < 0) {
        return false;
    }
    std::memcpy(entry.data(), block + chosen * kEntrySize, kEntrySize);
    return true;
}

// Each retry shortens the text, so the loop ends. kRetryDropFirstWord tries "big red bus", "red
// bus", "bus"; kRetryDropLastWord tries "give up on", "give up", "give". Other values allow one
// try.
bool EWordFormDict::Find(const std::string& word, int wordClass, int retry, Entry& entry)
{
    if (!m_blocks.IsOpen()) {
        return false;
    }
    std::string text = word;
    while (!text.empty()) {
        const int record = FindBlock(text);
        bool readFailed = false;
        if (record >= 0 && FindInBlock(text, record, wordClass, entry, readFailed)) {
            return true;
        }
        if (readFailed) {
            return false;
        }
        if (retry == kRetryDropFirstWord) {
            text = DropFirstWord(text);
        } else if (retry == kRetryDropLastWord) {
            text = DropLastWord(text);
        } else {
            return false;
        }
    }
    return false;
}

// The result tells only whether the dictionary had the word. With an open dictionary, false still
// comes with forms worked out from the spelling; a closed one leaves 1, 0, 0, 0, 0.
bool EWordFormDict::GetForms(const std::string& word, int wordClass, Forms& forms, bool phrase)
{
    forms = {1, 0, 0, 0, 0};
    if (!m_blocks.IsOpen()) {
        return false;
    }
    Entry entry{};
    // A phrase is matched by its beginning and in any word class, other text by its ending, so
    // "old car" can be answered by the entry for "car".
    const bool found = phrase ? Find(word, 0, kRetryDropLastWord, entry)
                              : Find(word, wordClass, kRetryDropFirstWord, entry);
    if (found) {
        forms[0] = static_cast<int8_t>(entry[3]);
        for (int i = 0; i < 4; ++i) {
            forms[i + 1] = phrase ? 0 : static_cast<int8_t>(entry[4 + i]);
        }
        return true;
    }
    forms[0] = static_cast<int16_t>(StartsWithVowelSound(word));
    ApplySpellingRules(word, wordClass, forms);
    return false;
}

// The first matching rule decides, so "analysis" must meet the "sis" rule before the one for s. As
// nouns "box" and "dish" get 1, "city" 3 and "day" 2 in forms[1]; as verbs "make" gets 2, 2, 2, 2,
// "try" 3, 3, 3, 1 and "walk" 1, 1, 2, 1. Other classes leave forms alone.
void EWordFormDict::ApplySpellingRules(const std::string& word, int wordClass, Forms& forms)
{
    auto set = [&](int16_t a, int16_t b, int16_t c, int16_t d) { forms[1] = a, forms[2] = b, forms[3] = c, forms[4] = d; };
    const std::size_t n = word.size();
    // Below two letters both are '\0', which strchr finds in any string; hence the n >= 2 tests
    // below.
    const char last = n >= 2 ? Lower(word[n - 1]) : '\0';
    const char before = n >= 2 ? Lower(word[n - 2]) : '\0';
    const bool yAfterConsonant = last == 'y' && !IsVowel(before);
    if (wordClass == kClassNoun) {
        if (n >= 4 && word.compare(n - 3, 3, "sis") == 0) {
            set(17, 0, 0, 0);
        } else if (n >= 2 && (std::strchr("sxz", last) != nullptr || (last == 'h' && (before == 'c' || before == 's')))) {
            set(1, 0, 0, 0);
        } else if (n >= 2 && yAfterConsonant) {
            set(3, 0, 0, 0);
        } else {
            set(2, 0, 0, 0);
        }
    } else if (wordClass == kClassVerb) {
        if (n >= 2 && last == 'e') {
            set(2, 2, 2, 2);
        } else if (n >= 2 && std::strchr("sxz", last) != nullptr) {
            set(1, 1, 1, 1);
        } else if (n >= 2 && yAfterConsonant) {
            set(3, 3, 3, 1);
        } else {
            set(1, 1, 2, 1);
        }
    }
}

// Answers 2 for a vowel sound, else 1. A first word of capitals, dots and later digits is taken as
// spelled out, so its first letter's name counts: "FBI" gives 2, "USA" 1. Other words go by
// spelling: "European" and "one" give 1, "18" gives 2 and "180" 1.
int EWordFormDict::StartsWithVowelSound(const std::string& word)
{
    std::size_t i = 0;
    bool reachedEnd = true;
    for (; i < word.size(); ++i) {
        const char c = word[i];
        if (c == ' ' || c == '-') {
            break;
        }
        const bool continues = (c >= 'A' && c <= 'Z') || c == '.' || (IsDigit(c) && i > 0);
        if (!continues) {
            reachedEnd = false;
            break;
        }
    }
    if (reachedEnd && !word.empty()) {
        return std::strchr("AEFHILMNORSX", word[0]) != nullptr ? 2 : 1;
    }
    const std::string padded = word + "    ";
    const char a = Lower(padded[0]);
    const char b = Lower(padded[1]);
    const char c = Lower(padded[2]);
    const bool vowelSound = a == 'a' || a == 'i' || (a == 'e' && b != 'u') || (a == 'o' && !(b == 'n' && c == 'e')) ||
                            (a == 'u' && !SaysYou(b, c, Lower(padded[3]))) || a == '8' ||
                            (a == '1' && b == '8' && !IsDigit(c));
    return vowelSound ? 2 : 1;
}

namespace {

std::size_t EntryBytes(const EWordFormEntry& e)
{
    return EWordFormDict::kEntrySize + e.word.size() + 1;
}

// Writes the entries from first up to but not including last, and their index record. The range
// must not be empty and must fit kBlockSize, which the packing loop of the caller ensures.
bool WriteBlock(std::FILE* dic, std::FILE* idx, int blockNumber, const std::vector<EWordFormEntry>& entries,
                std::size_t first, std::size_t last)
{
    uint8_t block[EWordFormDict::kBlockSize] = {};
    const std::size_t count = last - first;
    std::size_t strings = count * EWordFormDict::kEntrySize;
    std::size_t offset = 0;
    for (std::size_t i = first; i < last; ++i) {
        const EWordFormEntry& e = entries[i];
        uint8_t* entry = block + (i - first) * EWordFormDict::kEntrySize;
        // The words "a", "an" and "and" get the offsets 0, 2 and 5, as each takes its terminating
        // zero along.
        StoreBE16(entry, static_cast<uint16_t>(offset));
        entry[2] = e.wordClass;
        entry[3] = e.article;
        std::memcpy(entry + 4, e.forms.data(), 4);
        std::memcpy(block + strings + offset, e.word.c_str(), e.word.size() + 1);
        offset += e.word.size() + 1;
    }
    uint8_t record[EWordFormDict::kIndexRecordSize] = {};
    StoreBE16(record, static_cast<uint16_t>(blockNumber));
    StoreBE16(record + 2, static_cast<uint16_t>(count));
    std::memcpy(record + 4, entries[first].word.c_str(),
                std::min<std::size_t>(entries[first].word.size(), EWordFormDict::kIndexKeySize));
    return std::fwrite(block, 1, sizeof block, dic) == sizeof block &&
           std::fwrite(record, 1, sizeof record, idx) == sizeof record;
}

}  // namespace

bool WriteEWordFormDict(const std::string& base, std::vector<EWordFormEntry> entries)
{
    // This must stay the byte order in which FindBlock and FindInBlock compare. Equal words keep
    // the order in which they were given.
    std::stable_sort(entries.begin(), entries.end(), [](const EWordFormEntry& a, const EWordFormEntry& b) {
        return std::strcmp(a.word.c_str(), b.word.c_str()) < 0;
    });
    // Refused while a running engine reads the block file through its mapping.
    std::FILE* dic = OpenSharedFile(base + ".dic", "w+b", FileShare::All);
    std::FILE* idx = std::fopen((base + ".idx").c_str(), "wb");
    bool ok = dic != nullptr && idx != nullptr;
    int blocks = 0;
    std::size_t first = 0;
    while (ok && first < entries.size()) {
        std::size_t last = first;
        std::size_t used = 0;
        while (last < entries.size() && used + EntryBytes(entries[last]) <= EWordFormDict::kBlockSize) {
            used += EntryBytes(entries[last++]);
        }
        // Equal words of different classes stay in one block, where the look-up finds them.
        if (last < entries.size() && last > first + 1) {
            // Moves the cut back to the start of a run of equal words: if entries 0 to 6 fit and 5
            // to 8 are equal, cut goes 7, 6, 5 and the block ends before 5. If the run reaches
            // back to first, last stays, since a block needs an entry.
            std::size_t cut = last;
            while (cut > first + 1 && entries[cut].word == entries[cut - 1].word) {
                --cut;
            }
            if (entries[cut].word != entries[cut - 1].word) {
                last = cut;
            }
        }
        // last equals first when a single entry is too big for a block, which ends the writing as
        // a failure. One index record is held back for the marker, because Open reads no more than
        // kMaxIndexRecords.
        ok = last > first && blocks < EWordFormDict::kMaxIndexRecords - 1 &&
             WriteBlock(dic, idx, blocks, entries, first, last);
        ++blocks;
        first = last;
    }
    if (ok) {
        // The closing record, whose key of FF bytes compares above ordinary words, bounds the
        // search; for an empty list it is the only record.
        uint8_t marker[EWordFormDict::kIndexRecordSize] = {};
        StoreBE16(marker, static_cast<uint16_t>(blocks));
        std::memset(marker + 4, 0xFF, EWordFormDict::kIndexKeySize);
        ok = std::fwrite(marker, 1, sizeof marker, idx) == sizeof marker;
    }
    if (dic != nullptr) {
        // fclose stands before ok so that the file is closed after a failure too, and an error in
        // flushing counts as one.
        ok = std::fclose(dic) == 0 && ok;
    }
    if (idx != nullptr) {
        ok = std::fclose(idx) == 0 && ok;
    }
    return ok;
}
