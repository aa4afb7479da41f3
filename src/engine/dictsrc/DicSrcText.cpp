/*
 * Classifies, widens, quotes, measures and cuts Shift-JIS text, and moves lines and delimited
 * fields between files and buffers that the caller supplies. Widening, quoting, cutting and
 * counting step over a lead byte together with the byte after it, because a trail byte can equal
 * ASCII punctuation; a lead byte standing last before the NUL counts as one byte. The line reader
 * ends a complete line with a line feed, and the line-cut check relies on that to tell a full
 * buffer from a finished line.
 */
#include "dictsrc/DicSrcText.h"

#include <cstring>

namespace {

// Full-width forms of the half-width katakana 0xA1-0xDF.
constexpr unsigned short kKana[] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383,
    0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E,
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360, 0x8363, 0x8365, 0x8367,
    0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E,
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A, 0x838B, 0x838C, 0x838D, 0x838F,
    0x8393, 0x814A, 0x814B,
};

// Full-width forms of ASCII 0x20-0x7E, as JIS X 0201 reads them (0x5C yen sign, 0x7E overline).
constexpr unsigned short kAscii[] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196, 0x817B,
    0x8143, 0x817C, 0x8144, 0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197, 0x8260, 0x8261, 0x8262,
    0x8263, 0x8264, 0x8265, 0x8266, 0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, 0x8277, 0x8278, 0x8279, 0x816D,
    0x818F, 0x816E, 0x814F, 0x8151, 0x814D, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293,
    0x8294, 0x8295, 0x8296, 0x8297, 0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

bool dicsrc_is_lead_byte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool dicsrc_is_halfwidth_kana(unsigned char c)
{
    return c >= 0xA1 && c <= 0xDF;
}

unsigned dicsrc_wide_char(const char* text, int* length)
{
    const auto c = static_cast<unsigned char>(text[0]);
    if (c >= 0x20 && c <= 0x7E) {
        *length = 1;
        return kAscii[c - 0x20];
    }
    if (!dicsrc_is_halfwidth_kana(c))
        return c;
    *length = 1;
    const unsigned code = kKana[c - 0xA1];
    const auto next = static_cast<unsigned char>(text[1]);
    // In these rows the full-width code set puts the voiced form directly after the plain one, and
    // the semi-voiced form one further. So 0xB6 with 0xDE gives 0x834A + 1 = 0x834B, and 0xCA with
    // 0xDF gives 0x836E + 2 = 0x8370.
    const bool voices = (c >= 0xB6 && c <= 0xC4) || (c >= 0xCA && c <= 0xCE);  // ka, sa, ta, ha rows
    // 0xB3 maps to 0x8345, whose successor 0x8346 is already the form of 0xAA, so the voiced code
    // is given outright rather than by adding one.
    if (next == 0xDE && c == 0xB3) {
        *length = 2;
        return 0x8394;  // vu
    }
    if (next == 0xDE && voices) {
        *length = 2;
        return code + 1;
    }
    if (next == 0xDF && c >= 0xCA && c <= 0xCE) {
        *length = 2;
        return code + 2;
    }
    return code;
}

void dicsrc_widen_katakana(char* out, std::size_t size, const char* text)
{
    if (size == 0)
        return;
    std::size_t n = 0;
    const char* p = text;
    while (*p) {
        const auto c = static_cast<unsigned char>(*p);
        if (dicsrc_is_lead_byte(c) && p[1]) {
            // One byte stays reserved for the NUL. A character that needs two bytes is dropped
            // whole when only one is left, and copying ends there.
            if (n + 2 > size - 1)
                break;
            out[n++] = p[0];
            out[n++] = p[1];
            p += 2;
        } else if (dicsrc_is_halfwidth_kana(c)) {
            if (n + 2 > size - 1)
                break;
            int length = 1;
            const unsigned code = dicsrc_wide_char(p, &length);
            out[n++] = static_cast<char>(code >> 8);
            out[n++] = static_cast<char>(code & 0xFF);
            p += length;
        } else {
            if (n + 1 > size - 1)
                break;
            out[n++] = *p++;
        }
    }
    out[n] = '\0';
}

char* dicsrc_quote_word(const char* text, char* out)
{
    bool quote = false;
    bool hasDouble = false;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (dicsrc_is_lead_byte(c)) {
            quote = quote || c == 0x81;
            // The trail byte is skipped so that a value such as 0x5C inside a two-byte character
            // is not taken for a backslash that needs quoting.
            if (p[1])
                ++p;
            continue;
        }
        if (c == '"')
            hasDouble = true;
        if (c <= ' ' || (c >= '0' && c <= '9') || (c < 0x80 && std::strchr("\"'!#%&-.;<>?[\\]_`{|}~ ()=/,:+*$@^", c)))
            quote = true;
    }
    char* q = out;
    const char mark = hasDouble ? '\'' : '"';
    if (quote)
        *q++ = mark;
    const std::size_t length = std::strlen(text);
    std::memcpy(q, text, length);
    q += length;
    if (quote)
        *q++ = mark;
    *q = '\0';
    return q;
}

int dicsrc_count_lines(std::FILE* file)
{
    std::rewind(file);
    int lines = 0;
    bool open = false;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        if (c == '\r') {
            // The byte after a CR is swallowed only when it is the LF of the same line end;
            // otherwise it goes back, since it begins the next line. "a\r\nb" thus counts as two
            // lines, not three.
            const int next = std::fgetc(file);
            if (next != '\n' && next != EOF)
                std::ungetc(next, file);
            ++lines;
            open = false;
        } else if (c == '\n') {
            ++lines;
            open = false;
        } else {
            open = true;
        }
    }
    if (open)
        ++lines;
    std::rewind(file);
    return lines;
}

bool dicsrc_line_cut(const char* buffer, std::size_t size)
{
    if (size == 0)
        return false;
    const std::size_t length = std::strlen(buffer);
    // With size 5, "abcd" is cut, whereas "abc\n" fills the buffer just as much but is a complete
    // line.
    return length >= size - 1 && (length == 0 || buffer[length - 1] != '\n');
}

void dicsrc_cut(char* text, std::size_t n)
{
    std::size_t p = 0;
    while (text[p]) {
        // Advancing by whole characters keeps the cut off a trail byte: two two-byte characters
        // with n = 3 are shortened to 2 bytes.
        const std::size_t step = dicsrc_is_lead_byte(static_cast<unsigned char>(text[p])) && text[p + 1] ? 2 : 1;
        if (p + step > n)
            break;
        p += step;
    }
    text[p] = '\0';
}

std::size_t dicsrc_characters(const char* text)
{
    std::size_t count = 0;
    for (const char* p = text; *p; ++count)
        p += dicsrc_is_lead_byte(static_cast<unsigned char>(*p)) && p[1] ? 2 : 1;
    return count;
}

char* dicsrc_read_line(char* buffer, std::size_t size, std::FILE* file)
{
    if (size < 2)
        return nullptr;
    std::size_t n = 0;
    int c = std::fgetc(file);
    if (c == EOF)
        return nullptr;
    for (; c != EOF; c = std::fgetc(file)) {
        if (c == '\r') {
            const int next = std::fgetc(file);
            if (next != '\n' && next != EOF)
                std::ungetc(next, file);
            c = '\n';
        }
        if (c == '\n') {
            if (n + 1 > size - 1) {
                // No room for the line end: leave it for the next read.
                std::ungetc('\n', file);
                break;
            }
            buffer[n++] = '\n';
            break;
        }
        buffer[n++] = static_cast<char>(c);
        // A full buffer ends the read without a line feed, and the remainder comes with the next
        // call. With size 4, the line "abc" is returned as "abc" and then as "\n" alone.
        if (n == size - 1)
            break;
    }
    // A last line without an ending gets one here, so callers see the same form as for the lines
    // before it.
    if (c == EOF && n < size - 1)
        buffer[n++] = '\n';
    buffer[n] = '\0';
    return buffer;
}

int dicsrc_split_fields(const char* line, char separator, DicSrcField* fields, std::size_t count)
{
    const char* p = line;
    int read = 0;
    for (std::size_t f = 0; f < count; ++f) {
        // The separator is exempt from blank skipping. With a tab as separator, two tabs in a row
        // would otherwise be swallowed and the empty field between them lost.
        while (*p && IsBlank(*p) && *p != separator)
            ++p;
        std::size_t n = 0;
        DicSrcField& field = fields[f];
        // Bytes beyond the buffer are dropped while the caller still advances through the line, so
        // an overlong field does not shift the ones after it. For a size of 0, n stays 0 and the
        // buffer is not touched.
        auto put = [&](char c) {
            if (field.size > 0 && n + 1 < field.size)
                field.buffer[n++] = c;
        };
        if (*p == '"') {
            ++p;
            while (*p) {
                if (*p == '"' && p[1] == '"') {
                    put('"');
                    p += 2;
                } else if (*p == '"') {
                    ++p;
                    break;
                } else {
                    put(*p++);
                }
            }
            // Whatever stands between the closing quote and the next separator is ignored.
            while (*p && *p != separator && *p != '\n')
                ++p;
        } else {
            while (*p && *p != separator && *p != '\n')
                put(*p++);
            // Only unquoted fields are trimmed at the end; blanks inside quotes belong to the
            // value.
            while (n > 0 && IsBlank(field.buffer[n - 1]))
                --n;
        }
        if (field.size > 0)
            field.buffer[n] = '\0';
        // An empty field counts too, so an empty line answers 1. Fields past the last one read
        // keep their old buffer contents, which is why callers need the count.
        ++read;
        if (*p != separator)
            break;
        ++p;
    }
    return read;
}

int dicsrc_write_fields(std::FILE* file, char separator, bool quote, const char* const* strings)
{
    int written = 0;
    for (const char* const* s = strings; *s; ++s, ++written) {
        if (written > 0)
            std::fputc(separator, file);
        if (!quote) {
            std::fputs(*s, file);
            continue;
        }
        std::fputc('"', file);
        for (const char* p = *s; *p; ++p) {
            if (*p == '"')
                std::fputc('"', file);
            std::fputc(*p, file);
        }
        std::fputc('"', file);
    }
    std::fputc('\n', file);
    return written;
}
