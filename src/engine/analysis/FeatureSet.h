#pragma once

#include <cstdint>
#include <vector>

// An open-ended bit set: one 64-bit word while compact, one byte per bit once it has grown past 64.
// A set in byte form keeps that form.
class FeatureSet {
public:
    // 64 while compact, else the byte count.
    std::size_t Size() const { return bytes.empty() ? 64 : bytes.size(); }
    bool IsCompact() const { return bytes.empty(); }
    // False for i at or past Size.
    bool Test(std::size_t i) const;
    // Sets or clears bit i; a bit at or past Size grows the set first.
    void Set(std::size_t i, bool on = true);
    // All bits 0, the form unchanged.
    void Clear();
    // For n of 64 or more: moves into byte form (the bits carried over) with at least n bytes.
    void Reserve(std::size_t n);
    // The compact answers inline: the search asks them of every dependency it costs.
    bool IsEmpty() const { return bytes.empty() ? bits == 0 : BytesEmpty(); }
    // The first 64 bits as a word.
    std::uint64_t ToBits64() const;
    // Clears every bit not set in other.
    void AndWith(const FeatureSet& other);
    static bool Intersects(const FeatureSet& a, const FeatureSet& b)
    {
        return a.bytes.empty() && b.bytes.empty() ? (a.bits & b.bits) != 0 : IntersectsByBytes(a, b);
    }
    // Some bit of a is not set in b.
    static bool HasBitsNotIn(const FeatureSet& a, const FeatureSet& b);
    // A set holding only the highest set bit of this one (empty when none), in this one's form.
    FeatureSet HighestBit() const;
    // Index of the highest set bit, -1 when none.
    int LastSetIndex() const;
    bool operator==(const FeatureSet& other) const = default;

    std::uint64_t bits = 0;
    std::vector<std::uint8_t> bytes;

private:
    bool BytesEmpty() const;
    static bool IntersectsByBytes(const FeatureSet& a, const FeatureSet& b);
};
