// Feeds arbitrary bytes to the reader of the block a second start hands to the running one: the names
// it gives back are what the block carried, and a block rebuilt from them reads back the same.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "instance/DropBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const auto names = instance::ParseDropBlock(std::span<const uint8_t>(data, size), &error);
    if (!names) {
        if (error.empty())
            std::abort();
        return 0;
    }
    const auto again = instance::ParseDropBlock(instance::BuildDropBlock(*names));
    if (!again || *again != *names)
        std::abort();
    return 0;
}
