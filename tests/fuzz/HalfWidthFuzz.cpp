// Feeds arbitrary bytes to the text importer's chunk copy, with and without the English convert flag,
// into a buffer of exactly the room its callers give it (8 bytes per input byte plus one), and holds
// the one-walk checked copy to the plain copy and to CheckSjisTail's verdict on the same bytes.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "modules/data/PairText.h"
#include "modules/importexport/ToHalfWidth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const auto length = static_cast<int32_t>(size);
    const char* source = reinterpret_cast<const char*>(data);
    const size_t room = size * 8 + 1;
    auto plain = std::make_unique<char[]>(room);
    auto checked = std::make_unique<char[]>(room);
    for (int16_t flag = 0; flag < 2; ++flag) {
        const int32_t a = ToHalfWidth(plain.get(), source, length, flag, 0);
        bool text = true;
        const int32_t b = ToHalfWidthChecked(checked.get(), source, length, flag, text);
        if (a < 0 || static_cast<size_t>(a) > room || a != b || std::memcmp(plain.get(), checked.get(), static_cast<size_t>(a)) != 0)
            std::abort();
        if (text != (CheckSjisTail(data, length) != 0))
            std::abort();
    }
    return 0;
}
