/*
 * Turns registration text into user dictionary entries and lists a parsed area back as such text.
 * Registration takes one line at a time through a fresh parse area: compile, then store under the
 * headword, and flush once after the last line. Listing walks headwords, patterns and
 * translations. Both directions change a dicsrc mode for their work and put the old value back.
 */
#include "dictsvc/EGDicRegister.h"

#include "dict/JDFile.h"
#include "dictsrc/DicSrcArea.h"
#include "dictsrc/DicSrcCompiler.h"
#include "dictsrc/DicSrcStore.h"
#include "dictsrc/DicSrcWalk.h"
#include "dictsrc/DicSrcWriter.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kMaxLine = 1023;

struct AreaFree {
    void operator()(DicSrcArea* area) const { dicsrc_free(area); }
};

}  // namespace

int EGDicRegisterText(JDFile& file, const char* text, int* lineNumber)
{
    int local = 0;
    int& line = lineNumber ? *lineNumber : local;
    // Set before the checks, so a caller also reads 1 after a null text or a read-only file.
    line = 1;
    if (!text)
        return -1;
    if (!file.IsOpen() || file.IsReadOnly())
        return -4018;
    const char* p = text;
    for (;;) {
        const char* end = std::strchr(p, '\n');
        const std::size_t length = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        if (length > kMaxLine)
            return -1;
        const std::string source(p, length);
        std::unique_ptr<DicSrcArea, AreaFree> area(dicsrc_new());
        if (!area)
            return -1000;
        const int compiled = dicsrc_compile_line(source, &file, area.get());
        if (compiled < 0)
            return -1;
        // A result of 0 or above other than 1 stores nothing and the loop goes on.
        if (compiled == 1) {
            const char* headword = dicsrc_text(area.get(), dicsrc_get(area.get(), dicsrc::kHeadwordText));
            const int saved = dicsrc_set_replace_mode(1);
            const bool stored = headword && dicsrc_store_entries(&file, headword, area.get());
            // Restored before the result is tested, so a failed store does not leave the replace
            // mode on.
            dicsrc_set_replace_mode(saved);
            if (!stored)
                return -4018;
        }
        if (!end)
            break;
        // A final line feed opens no further line: "a\n" ends here with the count still 1.
        p = end + 1;
        if (*p == '\0')
            break;
        ++line;
    }
    file.Flush();
    return 0;
}

int EGDicFormatArea(const DicSrcArea* area, char* out, int size)
{
    if (!out || size <= 0)
        return 0;
    out[0] = '\0';
    if (!area)
        return 0;
    const int saved = dicsrc_output_mode();
    dicsrc_set_output_mode(0);
    std::size_t used = 0;
    int lines = 0;
    std::string head, pattern, trans;
    const int count = dicsrc_get_i16(area, dicsrc::kHeadwordCount);
    for (int h = 0; h < count && h < dicsrc::kMaxHeadwords; ++h) {
        dicsrc_headword_part(area, h, head);
        const std::size_t patterns =
            dicsrc::ChainMembers(area, DICSRC_PATTERNS, dicsrc_headword(h) + dicsrc::headword::kPatterns).size();
        for (std::size_t p = 0; p < patterns; ++p) {
            dicsrc_pattern_part(area, h, static_cast<int>(p), pattern);
            for (int t = 0;; ++t) {
                dicsrc_translation_part(area, h, static_cast<int>(p), t, trans);
                if (trans.empty())
                    break;
                const std::string line = head + " " + pattern + " " + trans + "\r\n";
                // Equality is refused too, since the terminator needs a byte: with size 10 and
                // nothing used, 9 bytes fit and 10 do not. A later, shorter line may still be
                // written.
                if (line.size() >= static_cast<std::size_t>(size) - used)
                    continue;
                std::memcpy(out + used, line.c_str(), line.size() + 1);
                used += line.size();
                ++lines;
            }
        }
    }
    dicsrc_set_output_mode(saved);
    return lines;
}
