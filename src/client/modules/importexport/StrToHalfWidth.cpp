/*
 * Rewrites a Shift-JIS text in one pass over its characters, building the result in a second
 * string that replaces the input only if it differs. Half-width kana go through UTF-16: the byte
 * picks a character from a table, withMark may merge the following sound mark into it, and
 * appendSjis turns it back into Shift-JIS bytes. Quotation marks and line breaks are handled
 * directly on the bytes, and everything else is copied.
 */
#include "modules/importexport/StrToHalfWidth.h"

#include "codepage/CodePage.h"

#include <string_view>

namespace {

bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The full-width forms of the half-width bytes 0xA1 to 0xDF, in byte order.
constexpr char16_t kFullWidth[] =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
// 63 characters and the terminating null make 64, so each byte from 0xA1 to 0xDF has its place.
static_assert(sizeof(kFullWidth) / sizeof(char16_t) == 0xDF - 0xA1 + 2);

bool isHalfKana(unsigned char c) { return c >= 0xA1 && c <= 0xDF; }

// The kana with a mark merged in, or 0 when that kana takes no such mark. The voiced form follows
// its kana directly in UTF-16 and the semi-voiced one comes after it.
char16_t withMark(char16_t kana, unsigned char mark)
{
    constexpr std::u16string_view voiceable = u"カキクケコサシスセソタチツテトハヒフヘホ";
    constexpr std::u16string_view semiVoiceable = u"ハヒフヘホ";
    if (mark == 0xDE) {
        // ヴ does not directly follow ウ in UTF-16, so the step of one cannot reach it.
        if (kana == u'ウ') return u'ヴ';
        return voiceable.find(kana) != std::u16string_view::npos ? static_cast<char16_t>(kana + 1) : 0;
    }
    return semiVoiceable.find(kana) != std::u16string_view::npos ? static_cast<char16_t>(kana + 2) : 0;
}

void appendSjis(std::string& out, char16_t c)
{
    std::string bytes;
    codepage::FromUTF16(codepage::kShiftJIS, std::u16string_view(&c, 1), bytes);
    out += bytes;
}

}  // namespace

bool StrToHalfWidth(std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A lead byte cut off at the end fails this test and is copied as it stands by the last
        // branch.
        if (isLeadByte(c) && i + 1 < text.size()) {
            const auto t = static_cast<unsigned char>(text[i + 1]);
            if (c == 0x81 && (t == 0x65 || t == 0x66)) out += '\'';
            else if (c == 0x81 && (t == 0x67 || t == 0x68)) out += '"';
            else out.append(text, i, 2);
            i += 2;
        } else if (isHalfKana(c)) {
            char16_t kana = kFullWidth[c - 0xA1];
            ++i;
            // The marks 0xDE and 0xDF take no mark themselves.
            if (i < text.size() && c < 0xDE) {
                const auto next = static_cast<unsigned char>(text[i]);
                if (next == 0xDE || next == 0xDF) {
                    // 0xB6 0xDE becomes ガ. When nothing merges, the mark stays unread and the next
                    // round writes it as a character of its own.
                    if (const char16_t merged = withMark(kana, next)) {
                        kana = merged;
                        ++i;
                    }
                }
            }
            appendSjis(out, kana);
        } else if (c == '\r') {
            out += '\n';
            i += i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        } else {
            out += static_cast<char>(c);
            ++i;
        }
    }
    if (out == text) return false;
    text = std::move(out);
    return true;
}
