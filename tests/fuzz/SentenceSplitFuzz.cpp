// Feeds arbitrary text to eg_separate_sentence with a room taken from the first two bytes, and
// splits the same text again by eg_translate_multi's line loop (without an engine, every sentence
// fails at once). The output must stay inside its room and end with a NUL.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "api/EngineInterface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int room = 1 + ((data[0] << 8) | data[1]) % 12000;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    // The text's own buffer: its bytes, a NUL, and no more than room.
    std::vector<char> buffer(std::max<std::size_t>(static_cast<std::size_t>(room), std::strlen(text.c_str()) + 1));
    std::memcpy(buffer.data(), text.c_str(), std::strlen(text.c_str()) + 1);
    int length = 0;
    const int result = eg_separate_sentence(buffer.data(), room, &length);
    if (result >= 0 && (length < 1 || length > room || buffer[static_cast<std::size_t>(length) - 1] != '\0'))
        __builtin_trap();
    if (data[0] & 0x80)
        eg_separate_sentence(nullptr, 0, nullptr);
    std::vector<char> output(static_cast<std::size_t>(room));
    eg_translate_multi(0, text.c_str(), room, output.data());
    return 0;
}
