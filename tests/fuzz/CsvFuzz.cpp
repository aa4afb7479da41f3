// Feeds arbitrary bytes to the CSV record reader: record by record over the whole input (skipping
// the rest of a line after a syntax error, as its callers do), then the input cut in two so that a
// quoted field can run over the cut.

#include <sstream>
#include <string>

#include "modules/data/CdataCsvRecord.h"

namespace {

void ReadAll(const std::string& text)
{
    std::istringstream stream(text);
    CdataCsvRecord::Iterator position(stream);
    const CdataCsvRecord::Iterator end;
    CdataCsvRecord record;
    for (int reads = 0; position != end && reads < 10000; ++reads) {
        const bool ok = record.Read(position, end);
        position = record.GetPosition();
        record.GetFields();
        record.ClearFields();
        if (!ok) {
            while (position != end && *position++ != '\n') {
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadAll(text);
    const size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    std::istringstream first(text.substr(0, cut));
    std::istringstream second(text.substr(cut));
    CdataCsvRecord record;
    record.Read(CdataCsvRecord::Iterator(first), {});
    if (!record.HasError())
        record.Read(CdataCsvRecord::Iterator(second), {});
    return 0;
}
