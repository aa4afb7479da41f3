/*
 * Looks English words up in a pair of MyThes files. Lookup first filters the word, then checkIndex
 * walks the index and yields the word's offset, checkEntry tests the data file at that offset, and
 * only then does MyThes open the files. A step that fails ends the lookup with a result code,
 * which Describe turns into a message. Nothing is cached between calls: an object holds just the
 * two paths, and each lookup that gets as far as the files reads them anew.
 */
#include "synpick/CthesData.h"

#include <mythes.hxx>

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Upper limit for the entry count an index may claim; a larger one marks the thesaurus as bad.
constexpr long kMaxEntries = 10'000'000;

// Each byte from 0x80 up becomes two: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
std::string latin1ToUtf8(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Wants at least one letter and no control or non-ASCII byte. Blanks, digits and hyphens may
// accompany the letter, so "ice cream" passes and "123" does not.
bool isAsciiWord(const std::string& word)
{
    bool letter = false;
    for (unsigned char c : word) {
        if (c >= 0x80 || c < 0x20)
            return false;
        letter = letter || std::isalpha(c);
    }
    return letter;
}

std::string trim(const std::string& text)
{
    size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1])))
        --b;
    return text.substr(a, b - a);
}

}  // namespace

CthesData::CthesData(std::string idxPath, std::string datPath) : m_idx(std::move(idxPath)), m_dat(std::move(datPath)) {}

CthesData CthesData::Find(const std::vector<std::string>& folders)
{
    std::error_code ec;
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        for (const char* name : {"th_en_US_v2", "th_en_US_new"}) {
            const std::filesystem::path base = std::filesystem::path(folder) / name;
            std::filesystem::path idx = base, dat = base;
            // Appends to the name; both files must exist under the same base name, or the next
            // candidate is tried.
            idx += ".idx";
            dat += ".dat";
            if (std::filesystem::is_regular_file(idx, ec) && std::filesystem::is_regular_file(dat, ec))
                return CthesData(idx.string(), dat.string());
        }
    }
    return CthesData();
}

// Goes on to the last line even after the key is found, because the library will read the whole
// index and not just this entry.
bool CthesData::checkIndex(const std::string& key, std::string& encoding, long& offsetOut) const
{
    offsetOut = -1;
    std::error_code ec;
    const auto datSize = std::filesystem::file_size(m_dat, ec);
    if (ec)
        return false;
    std::ifstream idx(m_idx, std::ios::binary);
    std::string line;
    if (!idx || !std::getline(idx, line))
        return false;
    encoding = trim(line);
    if (encoding.empty() || !std::getline(idx, line))
        return false;
    long count = 0;
    const std::string number = trim(line);
    auto [end, err] = std::from_chars(number.data(), number.data() + number.size(), count);
    // The number must fill the whole trimmed line, so "12x" is refused, as is a value too large
    // for a long.
    if (err != std::errc() || end != number.data() + number.size() || count < 1 || count > kMaxEntries)
        return false;
    long lines = 0;
    while (std::getline(idx, line)) {
        // The library reads lines of at most 16,384 bytes.
        if (line.size() >= 16384)
            return false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // The last bar separates the offset: "hello|1234" has its bar at 5 and the offset 1234.
        const size_t bar = line.rfind('|');
        // lines is raised here, so one entry more than the header announced already fails; too few
        // are caught by the final comparison.
        if (bar == std::string::npos || bar == 0 || ++lines > count)
            return false;
        unsigned long offset = 0;
        auto [e, r] = std::from_chars(line.data() + bar + 1, line.data() + line.size(), offset);
        // The offset must lie inside the data file, and the unsigned type makes from_chars refuse
        // a minus sign.
        if (r != std::errc() || e != line.data() + line.size() || offset >= datSize)
            return false;
        // A key listed twice yields the offset of its last line.
        if (line.compare(0, bar, key) == 0 && bar == key.size())
            offsetOut = static_cast<long>(offset);
    }
    return lines == count;
}

bool CthesData::checkEntry(const std::string& key, long offset) const
{
    std::ifstream dat(m_dat, std::ios::binary);
    if (!dat.seekg(offset))
        return false;
    std::string line;
    if (!std::getline(dat, line))
        return false;
    const size_t bar = line.rfind('|');
    // Reads the word back from the data file, so an offset that is in range but points to another
    // place is detected.
    if (bar == std::string::npos || line.compare(0, bar, key) != 0)
        return false;
    int meanings = 0;
    const std::string number = trim(line.substr(bar + 1));
    auto [end, err] = std::from_chars(number.data(), number.data() + number.size(), meanings);
    if (err != std::errc() || end != number.data() + number.size() || meanings < 1 || meanings > 1000)
        return false;
    // For "hello|2" two more lines must follow, each with a bar and short enough for the library's
    // line limit.
    for (int i = 0; i < meanings; ++i)
        if (!std::getline(dat, line) || line.size() >= 16384 || line.find('|') == std::string::npos)
            return false;
    return true;
}

// The results are cleared first, so every outcome but kFound leaves the list empty. The tests on
// the word come before those on the files: a non-English word gives kNotEnglish even when there is
// no thesaurus.
CthesData::Eresult CthesData::Lookup(const std::string& word, std::vector<Dmeaning>& meanings) const
{
    meanings.clear();
    const std::string key = trim(word);
    if (!isAsciiWord(key))
        return kNotEnglish;
    if (key.size() >= MAX_WD_LEN)
        return kNotFound;
    if (m_idx.empty() || m_dat.empty())
        return kNoThesaurus;
    // The index holds lower-case entries.
    std::string lower = key;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string encoding;
    long offset = -1;
    if (!checkIndex(lower, encoding, offset))
        return kBadThesaurus;
    if (offset < 0)
        return kNotFound;
    if (!checkEntry(lower, offset))
        return kBadThesaurus;
    // An encoding name other than exactly "UTF-8" is treated as Latin-1.
    const bool latin1 = encoding != "UTF-8";
    MyThes thes(m_idx.c_str(), m_dat.c_str());
    mentry* entries = nullptr;
    const int count = thes.Lookup(lower.c_str(), static_cast<int>(lower.size()), &entries);
    // The array is released on this path too when the library handed one out, with a count that is
    // never negative.
    if (count <= 0 || !entries) {
        if (entries)
            thes.CleanUpAfterLookup(&entries, count > 0 ? count : 0);
        return kNotFound;
    }
    for (int i = 0; i < count; ++i) {
        Dmeaning meaning;
        if (entries[i].defn) {
            // The library gives the part of speech and the first synonym as the definition.
            std::string defn = latin1 ? latin1ToUtf8(entries[i].defn) : entries[i].defn;
            const size_t close = defn.find(')');
            // Keeps just the bracketed part, so "(noun) house" becomes "(noun)"; a definition that
            // does not start with a bracket stays whole.
            if (!defn.empty() && defn[0] == '(' && close != std::string::npos)
                defn.resize(close + 1);
            meaning.partOfSpeech = defn;
        }
        for (int k = 0; k < entries[i].count; ++k)
            if (entries[i].psyns && entries[i].psyns[k])
                meaning.synonyms.push_back(latin1 ? latin1ToUtf8(entries[i].psyns[k]) : entries[i].psyns[k]);
        meanings.push_back(std::move(meaning));
    }
    // Must come after the loop, which copies the strings out of the library's array, and needs the
    // same count that Lookup returned.
    thes.CleanUpAfterLookup(&entries, count);
    return meanings.empty() ? kNotFound : kFound;
}

std::string CthesData::Describe(Eresult result)
{
    switch (result) {
    case kFound: return "";
    case kNotFound: return "シソーラスにこの単語はありません。";
    case kNotEnglish: return "シソーラスは英単語だけを引けます。";
    case kNoThesaurus: return "シソーラス辞書が見つかりません。";
    case kBadThesaurus: return "シソーラス辞書を読み込めません。";
    }
    return "";
}
