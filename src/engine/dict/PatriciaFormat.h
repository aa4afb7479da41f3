#pragma once

// Byte layout of the Patricia index file (".idp", magic "PAIDX"). This is the
// one description of the format: the engine and the main program both read and
// write index files through it. All integers are little-endian.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace PatriciaFormat {

inline constexpr char kExtension[] = ".idp";
inline constexpr char kMagic[] = "PAIDX";        // stored with its zero byte
inline constexpr size_t kMagicSize = 6;

inline constexpr uint32_t kHeaderSize = 1024;    // also the offset of the head node
inline constexpr uint32_t kOffVersion = 6;
inline constexpr uint32_t kOffReserved = 7;
inline constexpr uint32_t kOffHeadNode = 8;
inline constexpr uint32_t kOffKeyFormat = 84;
inline constexpr uint32_t kOffReservedBlock = 100;
inline constexpr uint32_t kBlockSize = 16;
inline constexpr uint32_t kOffFreeListBlock = 116;

// Versions: 0 = node format 0 (every node holds a key, append only),
// 1 = node format 1 (internal nodes and leaves, free lists).
inline constexpr int kVersionClassic = 0;
inline constexpr int kVersionFreeLists = 1;
// The engine accepts both versions; the main program only the first.
inline constexpr int kMaxVersionEngine = 1;
inline constexpr int kMaxVersionClient = 0;

// First byte of the key-format block: keys are stored with a length field and
// scrambled. Every file this system creates uses it.
inline constexpr uint8_t kKeyFormatScrambled = 0x43;

// Free-list block of version 1 files.
inline constexpr uint32_t kFreeListBlockOffset = 512;
inline constexpr uint32_t kFreeLeafListCount = 20;
inline constexpr uint32_t kFreeListFixedSize = 12;  // chain-cell head, internal head, N

// The key trie of a read-only index, kept beside it in a file of its own (".idt") so that an open
// reads it instead of walking every key. The file names the index bytes it was built from by their
// size and hash; it serves only an index file of the same size and hash.
// Header: magic, version, node count, tail bytes, value count (32 bits each after the magic), then
// the index file's size, its hash and the hash of the payload (64 bits each). Payload: the nodes
// (child base, value base, tail base: 32 bits; child count: 16 bits; tail length, value count: 8
// bits), one label byte a node, the tail bytes, then the values (32 bits each).
inline constexpr char kTrieExtension[] = ".idt";
inline constexpr char kTrieMagic[] = "PAKTRIE";  // stored with its zero byte
inline constexpr size_t kTrieMagicSize = 8;
inline constexpr uint32_t kTrieVersion = 1;
inline constexpr uint32_t kTrieOffVersion = 8;
inline constexpr uint32_t kTrieOffNodeCount = 12;
inline constexpr uint32_t kTrieOffTailBytes = 16;
inline constexpr uint32_t kTrieOffValueCount = 20;
inline constexpr uint32_t kTrieOffIndexSize = 24;
inline constexpr uint32_t kTrieOffIndexHash = 32;
inline constexpr uint32_t kTrieOffPayloadHash = 40;
inline constexpr uint32_t kTrieHeaderSize = 48;
inline constexpr uint32_t kTrieNodeSize = 16;

// The hash of the key trie file: the bytes are taken as little-endian 64-bit words (the last one
// filled up with zeros), each folded in by a rotation, an exclusive or and an odd multiplier, so that
// a change to any one word always changes the hash; then the length is folded in. Fed in pieces, every
// piece but the last must be a whole number of words long.
class TrieHash {
public:
    void Add(const uint8_t* bytes, size_t size)
    {
        for (; size >= 8; bytes += 8, size -= 8, length_ += 8)
            Fold(Word(bytes, 8));
        if (size > 0) {
            Fold(Word(bytes, size));
            length_ += size;
        }
    }
    uint64_t Value() const
    {
        const uint64_t h = (state_ ^ length_) * kMultiplier;
        return h ^ (h >> 31);
    }

private:
    static constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    static uint64_t Word(const uint8_t* bytes, size_t size)
    {
        uint64_t word = 0;
        if (std::endian::native == std::endian::little && size == 8) {
            std::memcpy(&word, bytes, 8);
            return word;
        }
        for (size_t i = size; i-- > 0;)
            word = word << 8 | bytes[i];
        return word;
    }
    void Fold(uint64_t word) { state_ = (((state_ << 23) | (state_ >> 41)) ^ word) * kMultiplier; }
    uint64_t state_ = 0;
    uint64_t length_ = 0;
};

// Keys are at most this many bytes; the bit view gives nine positions per byte.
inline constexpr uint32_t kMaxKeyLength = 199;
inline constexpr int32_t kMaxBitIndex = 9 * static_cast<int32_t>(kMaxKeyLength);

// Node format 0: bit index, child 0, child 1, first record value, first chain
// cell, then the key area.
inline constexpr uint32_t kClassicNodeFixedSize = 20;
// Node format 1.
inline constexpr uint8_t kInternalMark = 0x00;
inline constexpr uint8_t kLeafMark = 0xFF;
inline constexpr uint32_t kInternalNodeSize = 12;
inline constexpr uint32_t kLeafFixedSize = 11;
inline constexpr uint32_t kLeafKeyLengthOffset = 9;
inline constexpr uint32_t kHeadBitIndex24 = 0xFFFFFF;
// Chain cell: record value, offset of the next cell.
inline constexpr uint32_t kChainCellSize = 8;

// Starting value of the key scrambling, shared by every reader and writer.
inline constexpr uint8_t kScrambleSeed = 0xA7;

// s[L-1] = k[L-1] ^ seed, s[i] = k[i] ^ s[i+1].
inline void ScrambleKeyBytes(const uint8_t* key, uint8_t* stored, size_t length)
{
    uint8_t next = kScrambleSeed;
    for (size_t i = length; i-- > 0;) {
        stored[i] = static_cast<uint8_t>(key[i] ^ next);
        next = stored[i];
    }
}

// k[L-1] = s[L-1] ^ seed, k[i] = s[i] ^ s[i+1].
inline void UnscrambleKeyBytes(const uint8_t* stored, uint8_t* key, size_t length)
{
    uint8_t next = kScrambleSeed;
    for (size_t i = length; i-- > 0;) {
        const uint8_t s = stored[i];
        key[i] = static_cast<uint8_t>(s ^ next);
        next = s;
    }
}

// Bytes of the format-0 key area: optional 16-bit length, the key bytes and
// 1 to 4 zero bytes that bring the key bytes to a multiple of four.
inline constexpr uint32_t ClassicKeyAreaSize(uint32_t length, bool withLengthField)
{
    return (length - length % 4) + 4 + (withLengthField ? 2u : 0u);
}

} // namespace PatriciaFormat
