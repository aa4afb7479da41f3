// Feeds arbitrary markup to the rewrite of a page's declared encoding (the meta charset of an HTML
// page, the encoding of an XML declaration) that runs when a translated page is written back. The
// first byte chooses the encoding written; a second rewrite with the same encoding must change
// nothing, or the declaration was not found again where the first rewrite put it.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "modules/edit/CtaMiroEditFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const kCharsets[] = {"Shift_JIS", "UTF-8", "EUC-JP", "ISO-2022-JP", "windows-1252", "x"};
    if (size == 0) return 0;
    const std::string charset = kCharsets[data[0] % (sizeof kCharsets / sizeof kCharsets[0])];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string once = RewriteDeclaredCharset(text, charset);
    if (RewriteDeclaredCharset(once, charset) != once) std::abort();
    return 0;
}
