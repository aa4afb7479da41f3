// Feeds arbitrary bytes to the English and Japanese sentence segmenters, whole and cut at a point
// chosen by the first byte (a double-byte character or a bracket may then end mid-way), and checks
// that every sentence record lies inside the text it was cut from.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "modules/markup/CSegmentMgr.h"

namespace {

void SegmentAll(const std::string& text)
{
    for (int kind = 0; kind < 2; ++kind) {
        std::unique_ptr<CSegMgrBase> seg;
        if (kind == 0)
            seg = std::make_unique<CSegmentMgr_E>(nullptr, nullptr);
        else
            seg = std::make_unique<CSegmentMgr_J>();
        seg->SetFlags(1);
        seg->Segment(text.data(), static_cast<int32_t>(text.size()));
        for (int32_t i = 0; i < seg->GetCount(); ++i) {
            const CSegPos& p = seg->GetSegment(i);
            if (p.nStart < 0 || p.GetLength() < 0 ||
                static_cast<size_t>(p.nStart) + static_cast<size_t>(p.GetLength()) > text.size())
                std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    SegmentAll(text);
    const size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    SegmentAll(text.substr(0, cut));
    return 0;
}
