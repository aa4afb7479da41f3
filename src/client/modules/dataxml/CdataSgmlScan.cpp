/*
 * Finds the character data of a tagged file without building a tree: Load reads the whole file,
 * steps from one piece of markup to the next and records the byte ranges between them.
 * CollectTextPositions hands out a copy of the ranges, which hold offsets and no text, so the
 * caller reads the bytes from the same unchanged file. The ranges last until Clear or the next
 * Load.
 */
#include "modules/dataxml/CdataSgmlScan.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Where the markup that opens at text[at] ends (one past its last byte); npos when it does not.
size_t MarkupEnd(const std::string& text, size_t at)
{
    auto closeAfter = [&](const char* close, size_t from) {
        const size_t end = text.find(close, from);
        return end == std::string::npos ? end : end + std::char_traits<char>::length(close);
    };
    // These three forms are tested before the quote scan because quotes and ">" may stand freely
    // inside them.
    if (text.compare(at, 4, "<!--") == 0)
        return closeAfter("-->", at + 4);
    if (text.compare(at, 9, "<![CDATA[") == 0)
        return closeAfter("]]>", at + 9);
    if (text.compare(at, 2, "<?") == 0)
        return closeAfter("?>", at + 2);
    char quote = 0;
    for (size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        // A ">" inside quotes does not close the tag: <a b="x>y"> ends at 11, not at 8.
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '<') {
            return std::string::npos;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return std::string::npos;
}

}  // namespace

int CdataSgmlScan::Load(const std::filesystem::path& document, const std::filesystem::path& log,
                        const MessageCallback& onMessage)
{
    // Cleared before the file is opened, so a failed Load leaves no ranges of an earlier document.
    m_positions.clear();
    std::ifstream in(document, std::ios::binary);
    std::ofstream messages(log, std::ios::binary);
    if (!in) {
        messages << "cannot open " << document.string() << "\n";
        if (onMessage)
            onMessage(1);
        return -1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int result = 0;
    size_t start = 0;
    auto addText = [&](size_t end) {
        // Adjacent tags give no range, but blanks or line breaks between tags do.
        if (end > start)
            m_positions.push_back({static_cast<int64_t>(start), static_cast<int32_t>(end - start), kCharacterData});
    };
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', start)) {
        const size_t end = MarkupEnd(text, at);
        if (end == std::string::npos) {
            messages << "unclosed markup at byte " << at << "\n";
            if (onMessage)
                onMessage(1);
            result = -1;
            // Since start still follows the last closed markup, the final addText records the rest
            // of the file as one range, the unclosed "<" included.
            break;
        }
        addText(at);
        // The opening takes 9 bytes and the closing 3. "<![CDATA[ab]]>" has 14, leaving a range of
        // 2; an empty section has exactly 12 and is skipped.
        if (text.compare(at, 9, "<![CDATA[") == 0 && end - at > 12)
            m_positions.push_back({static_cast<int64_t>(at + 9), static_cast<int32_t>(end - at - 12), kCharacterData});
        start = end;
    }
    addText(text.size());
    return result;
}

void CdataSgmlScan::CollectTextPositions(std::vector<CdataSgmlPos>& positions) { positions = m_positions; }

void CdataSgmlScan::Clear() { m_positions.clear(); }
