#pragma once

// The Japanese manual pages as a corpus for the benchmarks: a page read from its gzip file and its
// running text with the roff requests and escapes taken out.

#include "codepage/CodePage.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// text in the code page to Shift-JIS; false when a character has no Shift-JIS form.
inline bool ToShiftJis(unsigned codePage, const std::string& text, std::string& sjis)
{
    bool replaced = false;
    return codepage::Convert(codePage, codepage::kShiftJIS, text, sjis, &replaced) && !replaced;
}

// The uncompressed bytes of a gzip file; empty when it cannot be read.
inline std::string ReadGzip(const std::filesystem::path& path)
{
    std::string text;
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        return text;
    char buffer[65536];
    int n;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    gzclose(file);
    return text;
}

// The running text of a manual page: request lines dropped, font and other escapes removed.
inline std::string PlainManualText(const std::string& page)
{
    std::string out;
    size_t pos = 0;
    while (pos < page.size()) {
        size_t end = page.find('\n', pos);
        if (end == std::string::npos)
            end = page.size();
        std::string line = page.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty() || line[0] == '.' || line[0] == '\'')
            continue;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '\\') {
                out.push_back(line[i]);
                continue;
            }
            if (i + 1 < line.size() && line[i + 1] == 'f')
                i += 2;
            else
                i += 1;
        }
    }
    return out;
}

// Whether UTF-8 text holds Japanese: lead bytes E3-E9 start the kana, CJK punctuation and the common kanji.
inline bool HasJapanese(const std::string& utf8)
{
    return std::any_of(utf8.begin(), utf8.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xE3 && b <= 0xE9;
    });
}

// Lines of running Japanese text from the manual pages under /usr/share/man/ja, in page order, in
// UTF-8 and in Shift-JIS side by side.
struct ManualCorpus {
    std::vector<std::string> utf8;
    std::vector<std::string> sjis;
};

// Which pages in path order a corpus reads: the data build mines its dependency rows from the even
// ones, so the odd ones are text the rows were not taken from.
enum class ManualPageSet { All, Odd };

// At most maxLines lines; a line longer than maxUtf8Bytes in UTF-8 or maxSjisBytes in Shift-JIS
// (0: no limit), or one with a character Shift-JIS lacks, is passed over.
inline ManualCorpus LoadManualCorpus(std::size_t maxLines, std::size_t maxUtf8Bytes, std::size_t maxSjisBytes,
                                     ManualPageSet which = ManualPageSet::All)
{
    namespace fs = std::filesystem;
    ManualCorpus corpus;
    std::vector<fs::path> pages;
    std::error_code ec;
    for (const auto& section : fs::directory_iterator("/usr/share/man/ja", ec))
        if (section.path().filename().string().rfind("man", 0) == 0)
            for (const auto& page : fs::directory_iterator(section.path(), ec))
                if (page.path().extension() == ".gz")
                    pages.push_back(page.path());
    std::sort(pages.begin(), pages.end());
    for (std::size_t p = which == ManualPageSet::Odd ? 1 : 0; p < pages.size(); p += which == ManualPageSet::Odd ? 2 : 1) {
        const std::string text = ReadGzip(pages[p]);
        std::size_t from = 0;
        while (from < text.size() && corpus.utf8.size() < maxLines) {
            std::size_t to = text.find('\n', from);
            if (to == std::string::npos)
                to = text.size();
            std::string line = PlainManualText(text.substr(from, to - from));
            from = to + 1;
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
                line.pop_back();
            std::string sjis;
            if (line.empty() || (maxUtf8Bytes != 0 && line.size() > maxUtf8Bytes) || !HasJapanese(line) ||
                !ToShiftJis(codepage::kUTF8, line, sjis) || (maxSjisBytes != 0 && sjis.size() > maxSjisBytes))
                continue;
            corpus.utf8.push_back(line);
            corpus.sjis.push_back(sjis);
        }
        if (corpus.utf8.size() >= maxLines)
            break;
    }
    return corpus;
}
