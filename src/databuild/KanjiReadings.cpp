// Builds the engine's kanji readings from the KANJIDIC file (EUC-JP): for every kanji of the
// Shift-JIS kanji area, its first on-reading in katakana, with a long vowel written as "ー", or "*"
// when the file gives none. Writes either a C++ source with the built-in reading array or the rows of
// the "MorphKanjiYomi" table.
//
//   kanji_readings --array OUT.cpp KANJIDIC
//   kanji_readings --table OUT.txt KANJIDIC

#include "morph/KanjiReadingIndex.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// JIS X 0208 row and cell bytes (0x21-0x7E) to Shift-JIS.
std::string JisToSjis(unsigned j1, unsigned j2)
{
    const unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
    const unsigned s2 = (j1 & 1) ? j2 + (j2 >= 0x60 ? 0x20 : 0x1F) : j2 + 0x7E;
    return {static_cast<char>(s1), static_cast<char>(s2)};
}

bool IsEucKatakana(const std::string& token)
{
    return token.size() >= 2 && static_cast<unsigned char>(token[0]) == 0xA5;
}

// The katakana of an EUC-JP token in Shift-JIS; characters that are not kana are left out.
std::string KatakanaOf(const std::string& token)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < token.size(); i += 2) {
        const unsigned a = static_cast<unsigned char>(token[i]);
        const unsigned b = static_cast<unsigned char>(token[i + 1]);
        if (a < 0xA1 || b < 0xA1) {
            i -= 1;  // a one-byte mark such as "-" or "."
            continue;
        }
        if (a == 0xA5 || (a == 0xA1 && b == 0xBC))
            out += JisToSjis(a - 0x80, b - 0x80);
    }
    return out;
}

// The vowel row of a Shift-JIS katakana character: 'o' or 'u' for the rows that a following ウ
// lengthens, 0 otherwise.
char VowelOf(unsigned code)
{
    static const unsigned oRow[] = {0x8349, 0x8352, 0x8353, 0x835C, 0x835D, 0x8367, 0x8368, 0x836D, 0x837A,
                                    0x837B, 0x837C, 0x8382, 0x8388, 0x8387, 0x838D, 0x8348, 0x8392};
    static const unsigned uRow[] = {0x8345, 0x834E, 0x834F, 0x8358, 0x8359, 0x8363, 0x8364, 0x836B, 0x8374,
                                    0x8375, 0x8376, 0x8380, 0x8386, 0x8385, 0x838B, 0x8344, 0x8394};
    for (unsigned c : oRow)
        if (c == code)
            return 'o';
    for (unsigned c : uRow)
        if (c == code)
            return 'u';
    return 0;
}

// ウ after a katakana of the o or u row becomes the long-vowel mark.
std::string LongVowels(const std::string& kana)
{
    std::string out;
    unsigned previous = 0;
    for (std::size_t i = 0; i + 1 < kana.size(); i += 2) {
        const unsigned code = (static_cast<unsigned char>(kana[i]) << 8) | static_cast<unsigned char>(kana[i + 1]);
        if (code == 0x8345 && VowelOf(previous) != 0) {
            out += "\x81\x5B";
        } else {
            out += kana.substr(i, 2);
        }
        previous = code;
    }
    return out;
}

std::string Escaped(const std::string& bytes)
{
    std::string out;
    char buffer[8];
    for (unsigned char c : bytes) {
        std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
        out += buffer;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (std::string(argv[1]) != "--array" && std::string(argv[1]) != "--table")) {
        std::cerr << "usage: kanji_readings --array|--table OUT KANJIDIC\n";
        return 2;
    }
    std::ifstream in(argv[3], std::ios::binary);
    if (!in) {
        std::cerr << "kanji_readings: cannot read " << argv[3] << " (package kanjidic)\n";
        return 1;
    }
    std::vector<std::string> readings(kKanjiReadingCount);
    std::vector<std::string> kanji(kKanjiReadingCount);
    std::string line;
    int malformed = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string character;
        std::string jis;
        if (!(fields >> character >> jis) || jis.size() != 4) {
            ++malformed;
            continue;
        }
        unsigned code = 0;
        try {
            code = static_cast<unsigned>(std::stoul(jis, nullptr, 16));
        } catch (...) {
            ++malformed;
            continue;
        }
        const std::string sjis = JisToSjis(code >> 8, code & 0xFF);
        const int index = KanjiReadingIndexOf(static_cast<unsigned char>(sjis[0]), static_cast<unsigned char>(sjis[1]));
        if (index < 0)
            continue;
        std::string token;
        std::string reading;
        while (fields >> token) {
            if (token[0] == '{')
                break;
            if (IsEucKatakana(token)) {
                reading = LongVowels(KatakanaOf(token));
                break;
            }
        }
        kanji[static_cast<std::size_t>(index)] = sjis;
        readings[static_cast<std::size_t>(index)] = reading.empty() ? "*" : reading;
    }

    std::ofstream out(argv[2], std::ios::binary);
    if (std::string(argv[1]) == "--array") {
        out << "// Generated by kanji_readings from KANJIDIC; do not edit.\n"
               "#include \"morph/KanjiReadingIndex.h\"\n\n"
               "const char* const kBuiltinKanjiReadings[kKanjiReadingCount] = {\n";
        for (int i = 0; i < kKanjiReadingCount; ++i) {
            const bool between = IsBetweenKanjiLevels(i);
            const std::string& value = between ? std::string() : (readings[i].empty() ? std::string("*") : readings[i]);
            out << "    \"" << Escaped(value) << "\",\n";
        }
        out << "};\n";
    } else {
        for (int i = 0; i < kKanjiReadingCount; ++i)
            if (!kanji[i].empty() && readings[i] != "*")
                out << kanji[i] << ' ' << readings[i] << '\n';
    }
    if (!out) {
        std::cerr << "kanji_readings: cannot write " << argv[2] << '\n';
        return 1;
    }
    if (malformed > 0)
        std::cerr << "kanji_readings: skipped " << malformed << " malformed lines\n";
    return 0;
}
