// The defined-word data files of the two system folders: the extraction patterns, the semantic
// tables and the assignment dictionaries. The hand-written sources (UTF-8) are written as the
// program reads them (Shift-JIS, CR LF); the assignment dictionaries add EDICT's common nouns after
// the hand-written contract glossary, with their first English gloss and a semantic code taken from
// the WordNet lexicographer file of that gloss.
//
// defword_data --hand DIR --edict FILE --wordnet DIR --ej DIR --je DIR

#include "codepage/CodePage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A code of a WordNet noun lexicographer file, by its number; others are automatic.
const std::map<int, std::string>& lexFileCodes()
{
    static const std::map<int, std::string> codes = {
        {18, "HUM"}, {14, "ORG"}, {15, "LOC"}, {28, "TIM"}, {6, "ART"}, {4, "ACT"},
        {9, "ABS"},  {10, "ABS"}, {7, "ABS"},  {24, "ABS"}, {26, "ABS"}, {21, "ABS"}};
    return codes;
}

// The code column of a word whose semantic feature is left to the engine: no code of the tables,
// so the program reads it as automatic.
constexpr const char* kAutomatic = "-";

bool readFile(const fs::path& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Writes lines of UTF-8 text as Shift-JIS with CR LF; a line that does not convert cleanly is left
// out. False when the file cannot be written.
bool writeSjis(const fs::path& path, const std::vector<std::string>& lines)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines) {
        std::string sjis;
        bool replaced = false;
        codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, line, sjis, &replaced);
        if (replaced) continue;
        out << sjis << "\r\n";
    }
    out.close();
    return static_cast<bool>(out);
}

// The lexicographer file of each noun lemma's most frequent sense.
class WordNetLexFiles {
public:
    bool Load(const fs::path& folder)
    {
        std::string index, data;
        if (!readFile(folder / "index.noun", index) || !readFile(folder / "data.noun", data)) return false;
        for (const auto& line : splitLines(index)) {
            if (line.empty() || line[0] == ' ') continue;
            std::istringstream fields(line);
            std::string lemma, pos;
            int synsets = 0, pointers = 0;
            fields >> lemma >> pos >> synsets >> pointers;
            std::string skip;
            for (int i = 0; i < pointers + 2; ++i) fields >> skip;
            std::string offset;
            if (synsets < 1 || !(fields >> offset)) continue;
            const size_t at = std::strtoul(offset.c_str(), nullptr, 10);
            // A data line: offset, lexicographer file number, ...
            if (at + 12 > data.size()) continue;
            m_lexFile[lemma] = std::atoi(data.c_str() + at + 9);
        }
        return !m_lexFile.empty();
    }

    // -1 when WordNet does not know the gloss as a noun.
    int Find(std::string gloss) const
    {
        for (const char* article : {"a ", "an ", "the "})
            if (gloss.rfind(article, 0) == 0) gloss.erase(0, std::char_traits<char>::length(article));
        std::transform(gloss.begin(), gloss.end(), gloss.begin(), [](unsigned char c) {
            return c == ' ' ? '_' : static_cast<char>(std::tolower(c));
        });
        const auto found = m_lexFile.find(gloss);
        return found == m_lexFile.end() ? -1 : found->second;
    }

private:
    std::unordered_map<std::string, int> m_lexFile;
};

// The first gloss of an EDICT sense list, without its leading tags ("(n) (1) ").
std::string firstGloss(const std::string& senses)
{
    std::string gloss = senses.substr(0, senses.find('/'));
    for (;;) {
        while (!gloss.empty() && gloss[0] == ' ') gloss.erase(0, 1);
        if (gloss.empty() || gloss[0] != '(') break;
        const size_t close = gloss.find(')');
        if (close == std::string::npos) break;
        gloss.erase(0, close + 1);
    }
    while (!gloss.empty() && gloss.back() == ' ') gloss.pop_back();
    return gloss;
}

struct DcommonNoun {
    std::string word;  // Japanese, UTF-8
    std::string gloss;  // English
    std::string code;
};

// EDICT's common ("(P)") entries whose first sense is a noun.
std::vector<DcommonNoun> commonNouns(const fs::path& edict, const WordNetLexFiles& wordnet)
{
    std::string euc;
    std::vector<DcommonNoun> nouns;
    if (!readFile(edict, euc)) return nouns;
    std::string text;
    codepage::Convert(codepage::kEUCJP, codepage::kUTF8, euc, text);
    for (const auto& line : splitLines(text)) {
        const size_t slash = line.find(" /");
        if (slash == std::string::npos || line.find("/(P)/") == std::string::npos) continue;
        const std::string senses = line.substr(slash + 2);
        if (senses.rfind("(n", 0) != 0 || (senses.size() > 2 && senses[2] != ')' && senses[2] != ',')) continue;
        std::string word = line.substr(0, line.find_first_of(" ;["));
        const std::string gloss = firstGloss(senses);
        if (word.empty() || gloss.empty() || gloss.size() > 100 || gloss.find('\t') != std::string::npos) continue;
        const int lexFile = wordnet.Find(gloss);
        const auto code = lexFileCodes().find(lexFile);
        nouns.push_back({word, gloss, code == lexFileCodes().end() ? kAutomatic : code->second});
    }
    return nouns;
}

// Hand lines, then generated ones for headwords the hand lines do not have.
std::vector<std::string> glossary(const std::vector<std::string>& hand, const std::vector<std::string>& generated)
{
    std::vector<std::string> lines;
    std::set<std::string> seen;
    auto add = [&](const std::string& line) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || line[0] == '#') return;
        if (seen.insert(line.substr(0, tab)).second) lines.push_back(line);
    };
    for (const auto& line : hand) add(line);
    for (const auto& line : generated) add(line);
    return lines;
}

}  // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    for (const char* needed : {"--hand", "--edict", "--wordnet", "--ej", "--je"}) {
        if (!options.count(needed)) {
            std::cerr << "defword_data: " << needed << " is missing\n";
            return 2;
        }
    }
    const fs::path hand = options["--hand"];
    const fs::path ejData = fs::path(options["--ej"]) / "data";
    const fs::path jeData = fs::path(options["--je"]) / "data";
    std::error_code ec;
    fs::create_directories(ejData, ec);
    fs::create_directories(jeData, ec);

    WordNetLexFiles wordnet;
    if (!wordnet.Load(options["--wordnet"])) std::cerr << "defword_data: WordNet not read; codes are automatic\n";
    const std::vector<DcommonNoun> nouns = commonNouns(options["--edict"], wordnet);
    std::vector<std::string> ejGenerated, jeGenerated;
    for (const auto& noun : nouns) {
        ejGenerated.push_back(noun.gloss + "\t" + noun.word + "\t" + noun.code);
        jeGenerated.push_back(noun.word + "\t" + noun.gloss + "\t" + noun.code);
    }

    auto handLines = [&](const char* name) {
        std::string text;
        if (!readFile(hand / name, text)) {
            std::cerr << "defword_data: " << (hand / name).string() << " cannot be read\n";
            std::exit(1);
        }
        return splitLines(text);
    };
    const struct {
        fs::path target;
        std::vector<std::string> lines;
    } files[] = {
        {ejData / "extr_en.txt", handLines("extr_en.txt")},
        {jeData / "extr_ja.txt", handLines("extr_ja.txt")},
        {ejData / "defsem_ej.txt", handLines("defsem.txt")},
        {jeData / "defsem_je.txt", handLines("defsem.txt")},
        {ejData / "defwd_ej.txt", glossary(handLines("defwd_ej.txt"), ejGenerated)},
        {jeData / "defwd_je.txt", glossary(handLines("defwd_je.txt"), jeGenerated)},
    };
    for (const auto& file : files) {
        if (!writeSjis(file.target, file.lines)) {
            std::cerr << "defword_data: " << file.target.string() << " cannot be written\n";
            return 1;
        }
    }
    std::cout << "defword_data: " << nouns.size() << " common nouns\n";
    return 0;
}
