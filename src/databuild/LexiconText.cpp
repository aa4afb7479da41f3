#include "LexiconText.h"

#include "text/SJISConvert.h"

namespace {

// The plain letter of a vowel with a macron in JIS X 0212 (row 0x2A capitals, row 0x2B small
// letters); 0 for any other character of that set.
char PlainVowelOfMacron(unsigned char row, unsigned char cell)
{
    static constexpr struct {
        unsigned char cell;
        char vowel;
    } kMacrons[] = {{0xA7, 'a'}, {0xC5, 'i'}, {0xE9, 'u'}, {0xB7, 'e'}, {0xD7, 'o'}};
    if (row != 0xAA && row != 0xAB)
        return 0;
    for (const auto& m : kMacrons)
        if (m.cell == cell)
            return row == 0xAA ? static_cast<char>(m.vowel - 'a' + 'A') : m.vowel;
    return 0;
}

}  // namespace

bool EucToSjis(const std::string& euc, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < euc.size(); ++i) {
        const auto a = static_cast<unsigned char>(euc[i]);
        if (a < 0x80) {
            out += static_cast<char>(a);
            continue;
        }
        if (i + 1 >= euc.size())
            return false;
        const auto b = static_cast<unsigned char>(euc[i + 1]);
        if (a == 0x8F && i + 2 < euc.size()) {
            // Romanised Japanese marks long vowels with a macron (Tarō); English writes the plain
            // vowel (Taro), and Shift-JIS has no such letters.
            const char vowel = PlainVowelOfMacron(b, static_cast<unsigned char>(euc[i + 2]));
            if (vowel == 0)
                return false;
            out += vowel;
            i += 2;
            continue;
        }
        if (a == 0x8E) {  // half-width katakana
            if (b < 0xA1 || b > 0xDF)
                return false;
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (a < 0xA1 || a > 0xFE || b < 0xA1 || b > 0xFE)
            return false;  // JIS X 0212 (0x8F) or a broken pair
        const unsigned j1 = a - 0x80;
        const unsigned j2 = b - 0x80;
        const unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
        const unsigned s2 = (j1 & 1) ? j2 + (j2 >= 0x60 ? 0x20 : 0x1F) : j2 + 0x7E;
        out += static_cast<char>(s1);
        out += static_cast<char>(s2);
        ++i;
    }
    return true;
}

bool EucToUtf8(const std::string& euc, std::string& out)
{
    std::string sjis;
    const bool ok = EucToSjis(euc, sjis);
    SJISToUTF8(sjis, out);
    return ok;
}

bool Utf8ToSjis(const std::string& utf8, std::string& out)
{
    std::wstring wide;
    UTF8ToWide(utf8, wide);
    return WideToSJIS(wide, out);
}

bool NextDataLine(std::istream& in, std::string& line, int& number)
{
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != '#')
            return true;
    }
    return false;
}
