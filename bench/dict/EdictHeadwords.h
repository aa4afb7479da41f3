#pragma once

// Headwords of Debian's EDICT (EUC-JP) turned into Shift-JIS, shared by the dictionary benchmarks.

#include <chrono>
#include <cstddef>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "codepage/CodePage.h"

// One EUC-JP headword to Shift-JIS; false when a character has no Shift-JIS form (JIS X 0212
// kanji, or a mark mapped apart in the Windows code page).
inline bool EucToShiftJis(const std::string& euc, std::string& sjis)
{
    bool replaced = false;
    return codepage::Convert(codepage::kEUCJP, codepage::kShiftJIS, euc, sjis, &replaced) && !replaced;
}

// Up to count distinct headwords of at most maxBytes Shift-JIS bytes, in the file's order; none when
// the file cannot be read.
inline std::vector<std::string> LoadHeadwords(const std::string& path, std::size_t count, std::size_t maxBytes)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> headwords;
    std::unordered_set<std::string> seen;
    std::string line;
    std::string sjis;
    std::getline(in, line);  // the file's own description line
    while (headwords.size() < count && std::getline(in, line)) {
        const std::string euc = line.substr(0, line.find(' '));
        if (!euc.empty() && EucToShiftJis(euc, sjis) && sjis.size() <= maxBytes && seen.insert(sjis).second)
            headwords.push_back(sjis);
    }
    return headwords;
}

inline double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}
