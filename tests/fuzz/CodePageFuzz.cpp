// Feeds arbitrary bytes to code-page detection and conversion: detection over the bytes, in memory
// and as a file, then the file converted into Shift-JIS from the detected code page and out of
// Shift-JIS into another one, in small chunks (so that characters fall across chunk ends).

#include <filesystem>
#include <string>

#include "FuzzFile.h"
#include "codepage/CodePage.h"
#include "codepage/CodePageDetect.h"
#include "modules/data/CdataMLang.h"

namespace {

// Runs passes until the end of the input, a failure, or a bound on the number of passes.
template <class Pass>
void ConvertInPasses(Pass pass, CdataMLang& mlang)
{
    bool ok = true;
    for (int passes = 0; ok && !mlang.IsEndOfInput() && passes < 10000; ++passes)
        ok = pass(passes == 0);
    mlang.CloseFiles();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int kTargets[] = {932, 65001, 1200, 1201, 51932, 50220, 20932, 28591, 1252};
    const int other = kTargets[data[0] % (sizeof kTargets / sizeof kTargets[0])];
    const int chunk = 1 + data[0] % 7;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    codepage::Detect(bytes, 3);
    std::string out;
    codepage::Convert(static_cast<unsigned>(other), 932, bytes, out);

    const std::filesystem::path source = FuzzBasePath() + ".src";
    const std::filesystem::path dest = FuzzBasePath() + ".dst";
    if (!WriteFuzzFile(source.string(), data + 1, size - 1))
        return 0;
    int32_t first = 0;
    int32_t second = 0;
    {
        CdataMLang mlang;
        if (!mlang.Create(source, 0))
            return 0;
        mlang.Detect(first, second);
        mlang.DetectInBuffer(first, second, bytes.data(), bytes.size());
        mlang.ConvertString(other, 932, bytes.data(), bytes.size());
    }
    {
        CdataMLang mlang;
        if (mlang.Create(source, chunk)) {
            const int32_t from = first != 0 ? first : other;
            ConvertInPasses([&](bool start) { return mlang.ConvertToShiftJis(start ? &dest : nullptr, from); }, mlang);
        }
    }
    {
        CdataMLang mlang;
        if (mlang.Create(source, chunk))
            ConvertInPasses([&](bool start) { return mlang.ConvertFromShiftJis(start ? &dest : nullptr, other); }, mlang);
    }
    return 0;
}
