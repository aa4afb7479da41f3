#pragma once

#include <string>
#include <utility>
#include <vector>

// The HTML view of a pair text file: each sentence pair one row of a two-column table. Texts are
// bytes of the charset named; markup characters of the texts and the title are escaped.
namespace CfilePairHtml {

enum : int { kOk = 0, kInputNotOpened = -1, kOutputNotOpened = -2, kFailed = -99 };

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Reads the pairs of a pair text file (a "--" line, then the original and the translation lines, each
// with its line end; an incomplete last pair is dropped) and writes their page.
int ExportPairHtml(const std::string& title, const std::string& pairFile, const std::string& output,
                   const std::string& charset);

// Writes the page into a file beside output that replaces it only when every byte was written and
// closed; output is untouched otherwise.
int WritePairHtml(const std::string& title, const std::string& output, const std::string& charset, const Pairs& pairs);

// "<", ">" and "&" as character references.
std::string Escape(const std::string& text);

}  // namespace CfilePairHtml
