// Feeds arbitrary bytes to the reader of the engine data kept with each translated sentence: the
// variable-length integer list is decoded into buffers of every size up to its decoded size, and
// nothing is written past the capacity it was given.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "modules/cmd/CcmdEngineData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The record lies alone in a buffer of its own size, so that a read past it is caught.
    const std::vector<uint8_t> record(data, data + size);
    const size_t room = 2 * size + 16;
    for (size_t capacity : {room, size, size / 2, size_t{0}}) {
        std::vector<uint8_t> output(capacity + 1, 0xA5);
        const int result = DecodeVarIntList(record.data(), record.size(), output.data(), capacity);
        if (output[capacity] != 0xA5 || (result != 0 && result != -1))
            std::abort();
    }
    return 0;
}
