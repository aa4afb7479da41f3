#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The block a second start hands to the running one: the dropped-files layout (offset of the list,
// drop point 10,10, non-client flag 1, narrow names 0, five 32-bit little-endian words), then each
// name with one zero byte, then one more zero byte.
namespace instance {

constexpr std::size_t kDropHeaderSize = 20;
// A second start names a few files; anything beyond this is not a hand-off.
constexpr std::size_t kMaxDropBlock = 1u << 20;

std::vector<std::uint8_t> BuildDropBlock(const std::vector<std::string>& names);

// The names of a block, or nothing with the reason in error when the block is not one: shorter than
// its header, over the limit, a header other than ours, a name or the list left unterminated.
std::optional<std::vector<std::string>> ParseDropBlock(std::span<const std::uint8_t> block, std::string* error = nullptr);

}  // namespace instance
