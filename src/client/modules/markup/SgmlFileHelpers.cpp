/*
 * Reads whole files into memory and does small text work around them: finding where blanks begin
 * and end, and writing tag lines. The trimming functions answer offsets into the caller's text,
 * which they neither copy nor change.
 */
#include "modules/markup/SgmlFileHelpers.h"

#include <new>

namespace {

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

int SgmlReadWholeFile(const char* path, std::string& buffer, const std::function<void()>& between)
{
    buffer.clear();
    if (path == nullptr) return -2000;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return -2000;
    char piece[32767];
    try {
        for (;;) {
            const size_t n = std::fread(piece, 1, sizeof piece, file);
            buffer.append(piece, n);
            // A short piece ends the loop before between is called: a file of 70000 bytes comes as
            // 32767, 32767 and 4466 bytes, with two calls.
            if (n < sizeof piece) break;
            if (between) between();
        }
    } catch (const std::bad_alloc&) {
        std::fclose(file);
        std::string().swap(buffer);
        return -1000;
    }
    std::fclose(file);
    return 0;
}

size_t SgmlTrimEnd(const char* text, size_t length)
{
    size_t end = length;
    for (;;) {
        if (end > 0 && IsAsciiSpace(text[end - 1])) {
            --end;
        } else if (end >= 2 && static_cast<unsigned char>(text[end - 2]) == 0x81 && text[end - 1] == 0x40) {
            // The full-width space goes as a pair: "ab", 0x81 0x40, LF has length 5, then 4, then
            // 2.
            end -= 2;
        } else {
            return end;
        }
    }
}

size_t SgmlSkipBlanks(const char* text, size_t length)
{
    size_t i = 0;
    for (;;) {
        if (i < length && IsAsciiSpace(text[i])) {
            ++i;
        } else if (i + 1 < length && static_cast<unsigned char>(text[i]) == 0x81 && text[i + 1] == 0x40) {
            i += 2;
        } else {
            return i;
        }
    }
}

void SgmlWriteTagPair(std::FILE* out, const char* name, bool closed)
{
    if (out == nullptr || name == nullptr) return;
    std::fprintf(out, "<%s>", name);
    if (closed) std::fprintf(out, "</%s>", name);
    std::fputs("\r\n", out);
}
