/*
 * Counts the words of a Shift-JIS file and writes them as a sorted list. Tally cuts the text into
 * runs of one character class, as classOf sees them, and counts equal runs. WriteFreqList reads
 * the input whole, formats the tally and puts it in place through a temporary file.
 * CreateFreqListDlg gets the path from the callback and keeps either the written path or the error
 * for the getters.
 */
#include "tallyer/CfreqList.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <map>

namespace {

enum CharClass { kNone, kAsciiLetter, kAsciiDigit, kWideAlnum, kHiragana, kKatakana, kHalfKatakana, kKanji };

// The gap between the two ranges holds the single-byte half-width katakana, which must not swallow
// the byte after them.
bool isLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The class of the character at text[i] and its length in bytes.
CharClass classOf(const std::string& text, size_t i, size_t& length)
{
    const auto c = static_cast<unsigned char>(text[i]);
    length = 1;
    // A lead byte that ends the text has no partner; it is taken as one byte and ends up as kNone.
    if (isLead(c) && i + 1 < text.size()) {
        length = 2;
        const auto t = static_cast<unsigned char>(text[i + 1]);
        // Lead byte high, second byte low: 0x82 0xA0 gives 0x82A0, which is hiragana.
        const unsigned code = (c << 8) | t;
        if ((code >= 0x824F && code <= 0x8258) || (code >= 0x8260 && code <= 0x8279) || (code >= 0x8281 && code <= 0x829A))
            return kWideAlnum;
        if (code >= 0x829F && code <= 0x82F1)
            return kHiragana;
        // 0x815B is the long-vowel mark; counting it as katakana keeps a word such as コーヒー in one
        // piece.
        if ((code >= 0x8340 && code <= 0x8396) || code == 0x815B)
            return kKatakana;
        // The code test has no upper end, so the lead byte sets it: from 0xEB on, characters
        // separate words.
        if (code >= 0x889F || code == 0x8158)
            return c <= 0xEA ? kKanji : kNone;
        return kNone;
    }
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return kAsciiLetter;
    if (c >= '0' && c <= '9')
        return kAsciiDigit;
    if (c >= 0xA6 && c <= 0xDF)
        return kHalfKatakana;
    return kNone;
}

}  // namespace

std::vector<std::pair<std::string, int>> CfreqList::Tally(const std::string& text)
{
    std::vector<std::pair<std::string, int>> words;
    // Maps a word to its position in words. Positions stay valid while the vector grows, but not
    // after the sort, so the map is used only before it.
    std::map<std::string, size_t> index;
    size_t i = 0;
    while (i < text.size()) {
        size_t length = 0;
        const CharClass kind = classOf(text, i, length);
        if (kind == kNone) {
            i += length;
            continue;
        }
        size_t end = i + length;
        // classOf sets next before the body adds it, so the run grows by whole characters and
        // never splits a two-byte one.
        for (size_t next; end < text.size() && classOf(text, end, next) == kind;)
            end += next;
        const std::string word = text.substr(i, end - i);
        const auto [it, added] = index.emplace(word, words.size());
        if (added)
            words.emplace_back(word, 0);
        ++words[it->second].second;
        i = end;
    }
    // A stable sort keeps ties in order of first appearance: a 1, b 2, c 1 becomes b, a, c.
    std::stable_sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return words;
}

bool CfreqList::WriteFreqList(const std::string& input, const std::string& output, std::string& error)
{
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        error = input + ": " + std::strerror(errno);
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string list;
    for (const auto& [word, count] : Tally(text))
        list += word + "\t" + std::to_string(count) + "\r\n";
    // A list that cannot be written whole leaves no part behind.
    const std::string temporary = output + ".tmp";
    {
        // Flushing brings out write errors while the temporary file can still be dropped. The
        // block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << list) || !out.flush()) {
            error = output + ": " + std::strerror(errno);
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    // The temporary file lies beside the output, so the rename stays in one folder and replaces an
    // existing list in one step.
    std::filesystem::rename(temporary, output, ec);
    if (ec) {
        // The message is taken first, because the removal below overwrites ec.
        error = output + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

int CfreqList::CreateFreqListDlg(const std::string& input, const std::string& defaultOutput)
{
    m_strOutput.clear();
    m_strError.clear();
    std::string path = defaultOutput;
    // The callback edits path in place. A missing callback or an empty name counts as a cancel.
    if (!m_ask || !m_ask(path) || path.empty())
        return 0;
    if (WriteFreqList(input, path, m_strError))
        m_strOutput = path;
    return 1;
}
