/*
 * Replaces listed tags in a text held in memory, and does the same from file to file. Filter
 * copies plain bytes, collects what looks like a tag and asks the table for its element name.
 * CTagFilter::FilterFile tests the paths, loads the table and passes itself to the scanner's
 * FilterFile, which reads, filters and writes.
 */
#include "modules/markup/CTagFilterScanner.h"

#include "modules/markup/CSpExtTagTbl.h"
#include "modules/markup/SgmlEntityFiles.h"
#include "modules/markup/SgmlScanSupport.h"

#include <cstring>

namespace {

using namespace SgmlScan;

// The element name of a collected tag: after its leading "<" and "/", up to a blank, "/" or ">".
std::string ElementName(const std::string& tag)
{
    size_t i = 0;
    while (i < tag.size() && (tag[i] == '<' || tag[i] == '/')) ++i;
    size_t end = i;
    while (end < tag.size() && !IsBlank(tag[end]) && tag[end] != '/' && tag[end] != '>') ++end;
    return tag.substr(i, end - i);
}

}  // namespace

void CTagFilterScanner::Filter(const std::string& text, CTagFilter& table, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        // Where the name must start: i + 2 for "</b>", i + 1 for "<b>". A "<" with no name start
        // there is copied as text.
        const size_t open = i + (i + 1 < n && text[i + 1] == '/' ? 2 : 1);
        if (text[i] != '<' || open >= n || !IsNameStart(text[open])) {
            out += text[i++];
            continue;
        }
        // Collect the tag: quoted values, other runs and blanks, up to ">" or "/>".
        std::string tag = text.substr(i, open - i);
        size_t j = open;
        bool closed = false;
        bool tooLong = false;
        while (j < n) {
            size_t piece = 1;
            if (text[j] == '"' || text[j] == '\'') {
                // A ">" inside quotes doesn't end the tag. A quote without its partner takes the
                // rest of the text as one piece.
                const size_t close = text.find(text[j], j + 1);
                piece = (close == std::string::npos ? n : close + 1) - j;
            } else if (text[j] == '/' && j + 1 < n && text[j + 1] == '>') {
                piece = 2;
                closed = true;
            } else if (text[j] == '>') {
                closed = true;
            }
            // The longest tag looked up has 4095 bytes. Behind a longer one, scanning resumes
            // after this piece and treats the rest of the tag as ordinary text.
            if (tag.size() + piece >= kMaxTag) {
                // Too long for a tag: what was collected and this piece go out unchanged.
                out += tag;
                out.append(text, j, piece);
                j += piece;
                tooLong = true;
                break;
            }
            tag.append(text, j, piece);
            j += piece;
            if (closed) break;
        }
        i = j;
        if (tooLong) continue;
        // A tag cut off by the end of the text is not looked up and goes out as collected.
        const std::string* replacement = closed ? table.FindTag(ElementName(tag).c_str()) : nullptr;
        out += replacement != nullptr ? *replacement : tag;
    }
}

int CTagFilterScanner::FilterFile(const char* in, const char* out, CTagFilter& table)
{
    std::string text;
    // The input is read before out is opened, so a failed read leaves an existing output
    // untouched.
    if (in == nullptr || out == nullptr || !SgmlReadRegularFile(in, text)) return -2000;
    std::string filtered;
    Filter(text, table, filtered);
    std::FILE* file = std::fopen(out, "wb");
    if (file == nullptr) return -2000;
    const bool written = std::fwrite(filtered.data(), 1, filtered.size(), file) == filtered.size();
    // fclose comes first so that the file is closed even after a short write; it also flushes, so
    // its failure counts as a failed write.
    return (std::fclose(file) == 0 && written) ? 0 : -2000;
}

int CTagFilter::FilterFile(const char* output, const char* tablePath, const char* input, int caseFlag)
{
    // Set before Load, since ParseLine decides by it whether to fold the names.
    m_nCaseFlag = caseFlag;
    if (output == nullptr || tablePath == nullptr || input == nullptr || !*output || !*tablePath || !*input) return -1;
    std::FILE* in = std::fopen(input, "rb");
    if (in == nullptr) return -1;
    // Both files are opened and closed here as a test, before the table is loaded; "wb" already
    // creates or empties the output.
    std::FILE* out = std::fopen(output, "wb");
    if (out == nullptr) {
        std::fclose(in);
        return -1;
    }
    std::fclose(in);
    std::fclose(out);
    Load(tablePath);
    return CTagFilterScanner::FilterFile(input, output, *this) == 0 ? 0 : -1;
}
