/*
 * Holds a growing set of small indices in two forms and hides the difference from callers. While
 * bytes is empty the members live in bits; once Reserve has moved them into bytes, bits stays 0.
 * Set grows the set through Reserve, while the set operations keep the form, so two sets being
 * combined may differ in form and length.
 */
#include "analysis/FeatureSet.h"

#include <algorithm>
#include <bit>

bool FeatureSet::Test(std::size_t i) const
{
    if (i >= Size())
        return false;
    return bytes.empty() ? ((bits >> i) & 1u) != 0 : bytes[i] != 0;
}

void FeatureSet::Set(std::size_t i, bool on)
{
    // Index 64 on a compact set reserves 65, which puts the set in byte form before the write
    // below.
    if (i >= Size())
        Reserve(i + 1);
    if (bytes.empty()) {
        const std::uint64_t mask = std::uint64_t{1} << i;
        bits = on ? bits | mask : bits & ~mask;
    } else {
        bytes[i] = on ? 1 : 0;
    }
}

void FeatureSet::Clear()
{
    bits = 0;
    std::fill(bytes.begin(), bytes.end(), 0);
}

void FeatureSet::Reserve(std::size_t n)
{
    if (n < 64)
        return;
    if (bytes.empty()) {
        bytes.resize(64);
        for (std::size_t i = 0; i < 64; ++i)
            bytes[i] = (bits >> i) & 1u;
        // The defaulted equality also compares this word, so it must not keep stale bits.
        bits = 0;
    }
    if (bytes.size() < n)
        bytes.resize(n, 0);
}

bool FeatureSet::BytesEmpty() const
{
    return std::none_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
}

std::uint64_t FeatureSet::ToBits64() const
{
    if (bytes.empty())
        return bits;
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 64 && i < bytes.size(); ++i)
        if (bytes[i] != 0)
            word |= std::uint64_t{1} << i;
    return word;
}

void FeatureSet::AndWith(const FeatureSet& other)
{
    if (bytes.empty() && other.bytes.empty()) {
        bits &= other.bits;
        return;
    }
    // Test answers false past other's end, so bits beyond a shorter set are cleared too.
    for (std::size_t i = 0; i < Size(); ++i)
        if (Test(i) && !other.Test(i))
            Set(i, false);
}

bool FeatureSet::IntersectsByBytes(const FeatureSet& a, const FeatureSet& b)
{
    for (std::size_t i = 0; i < a.Size(); ++i)
        if (a.Test(i) && b.Test(i))
            return true;
    return false;
}

bool FeatureSet::HasBitsNotIn(const FeatureSet& a, const FeatureSet& b)
{
    if (a.bytes.empty() && b.bytes.empty())
        return (a.bits & ~b.bits) != 0;
    for (std::size_t i = 0; i < a.Size(); ++i)
        if (a.Test(i) && !b.Test(i))
            return true;
    return false;
}

FeatureSet FeatureSet::HighestBit() const
{
    FeatureSet highest;
    // Resizing to 0 keeps the result of a compact set compact.
    highest.bytes.resize(bytes.size(), 0);
    const int last = LastSetIndex();
    if (last >= 0)
        highest.Set(static_cast<std::size_t>(last));
    return highest;
}

int FeatureSet::LastSetIndex() const
{
    // For bits 0x28 there are 58 leading zeros, so the index is 63 - 58 = 5.
    if (bytes.empty())
        return bits == 0 ? -1 : 63 - std::countl_zero(bits);
    for (std::size_t i = Size(); i-- > 0;)
        if (Test(i))
            return static_cast<int>(i);
    return -1;
}
