// Feeds an old text, a NUL and a new text to both word aligners, with spans of the old text taken
// from the first bytes: every record must stay inside the new text.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "dictsvc/SpanAligner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string oldText = input.substr(0, cut);
    const std::string newText = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    std::vector<std::pair<std::int32_t, std::int32_t>> spans;
    for (size_t i = 0; i + 1 < oldText.size() && spans.size() < 16; i += 2)
        spans.push_back({static_cast<unsigned char>(oldText[i]) % (oldText.size() + 2),
                         static_cast<unsigned char>(oldText[i + 1]) % 12});
    std::vector<std::int32_t> out;
    for (auto align : {AlignSourceSpans, AlignTargetSpans}) {
        if (align(oldText, newText, spans, out) < 0)
            continue;
        if (out.size() % 4 != 0)
            std::abort();
        for (size_t r = 0; r < out.size(); r += 4)
            if (out[r + 2] < 0 || static_cast<size_t>(out[r + 2]) + static_cast<size_t>(out[r + 3]) > newText.size())
                std::abort();
    }
    return 0;
}
