#pragma once

// The Japanese manual pages as a corpus for the benchmarks: a page read from its gzip file and its
// running text with the roff requests and escapes taken out.

#include "codepage/CodePage.h"

#include <zlib.h>

#include <filesystem>
#include <string>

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
