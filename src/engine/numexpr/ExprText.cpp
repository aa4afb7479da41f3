/*
 * Works directly on the bytes of NUL-terminated Shift-JIS strings and on arrays of opaque elements
 * whose order a caller's comparison decides. The text helpers share one lead-byte test, so
 * conversion and boundary checks agree on where a double-byte character begins. The sort checks
 * its scratch memory before it moves an element, and then runs one recursive merge over that
 * single buffer. The search expects an array already sorted by the same comparison. Failures come
 * back as null or negative codes.
 */
#include "numexpr/ExprText.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool IsLead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// ASCII forms of the 94 symbols of the first full-width row (0x8140-0x817E, 0x8180-0x819E), in
// row order: 　、。，．・：；？！゛゜´｀¨＾￣＿ヽヾゝゞ〃仝々〆〇ー―‐／＼～∥｜…‥‘’“”（）〔〕［］｛｝〈〉《》
// 「」『』【】＋－±×÷＝≠＜＞≦≧∞∴♂♀°′″℃￥＄￠￡％＃＆＊＠§☆★○●◎◇. Symbols without an ASCII
// counterpart become blanks.
constexpr char kRowOneAscii[] =
    " ,.,..:;?!\"'`'\"^~_         ---/ - |  ''\"\"()[][]{}<>        +- */= <>       '\" \\$  %#&*@       ";
// The 94 signs and the terminating NUL make 95. A blank lost or added while editing the string
// would shift the signs after it, so it must fail to compile.
static_assert(sizeof(kRowOneAscii) == 95);

// Trail byte 0x7F is not used in Shift-JIS, so the row lies in two stretches: 0x40-0x7E give
// indexes 0-62 and 0x80-0x9E go on at 63. Trail 0x5E gives index 30, the slash.
char RowOneToAscii(unsigned char trail)
{
    if (trail >= 0x40 && trail <= 0x7E)
        return kRowOneAscii[trail - 0x40];
    if (trail >= 0x80 && trail <= 0x9E)
        return kRowOneAscii[63 + trail - 0x80];
    return ' ';
}

// Each of the three ranges keeps ASCII order, so an offset is enough: trail 0x54 is 0x54 - 0x4F =
// 5, giving '5'. Other trails, kana included, become a blank.
char RowThreeToAscii(unsigned char trail)
{
    if (trail >= 0x4F && trail <= 0x58)
        return static_cast<char>('0' + trail - 0x4F);
    if (trail >= 0x60 && trail <= 0x79)
        return static_cast<char>('A' + trail - 0x60);
    if (trail >= 0x81 && trail <= 0x9A)
        return static_cast<char>('a' + trail - 0x81);
    return ' ';
}

// The state that stays the same through one sort. Index bounds are inclusive, and scratch must
// hold the larger half of the array.
struct SortRun {
    char* base;
    std::size_t size;
    ExprCompare compare;
    int maxDepth;
    char* scratch;

    char* At(int i) const { return base + static_cast<std::size_t>(i) * size; }

    void Swap(int a, int b, char* tmp) const
    {
        std::memcpy(tmp, At(a), size);
        std::memcpy(At(a), At(b), size);
        std::memcpy(At(b), tmp, size);
    }

    // The selection branch can carry an element past an equal one when three or more remain: 2a 2b
    // 1 becomes 1 2b 2a. This is why stability depends on maxDepth.
    void Sort(int low, int high, int depth, char* tmp) const
    {
        if (low >= high)
            return;
        if (depth >= maxDepth) {
            for (int i = low; i < high; ++i) {
                int smallest = i;
                for (int j = i + 1; j <= high; ++j)
                    if (compare(At(j), At(smallest)) < 0)
                        smallest = j;
                if (smallest != i)
                    Swap(i, smallest, tmp);
            }
            return;
        }
        const int mid = (low + high) / 2;
        Sort(low, mid, depth + 1, tmp);
        Sort(mid + 1, high, depth + 1, tmp);
        const int leftCount = mid - low + 1;
        // Only the left half is copied out. The write position stays behind r as long as left
        // elements remain, so the right half can be merged where it lies. Both recursive calls
        // have finished by now, so all levels can share scratch.
        std::memcpy(scratch, At(low), static_cast<std::size_t>(leftCount) * size);
        int l = 0;
        int r = mid + 1;
        int out = low;
        while (l < leftCount && r <= high) {
            // Taking the left element on a tie keeps equal elements in their order.
            if (compare(scratch + static_cast<std::size_t>(l) * size, At(r)) <= 0) {
                std::memcpy(At(out++), scratch + static_cast<std::size_t>(l) * size, size);
                ++l;
            } else {
                std::memmove(At(out++), At(r++), size);
            }
        }
        // Right elements that remain are already in place, so only left ones need copying.
        while (l < leftCount) {
            std::memcpy(At(out++), scratch + static_cast<std::size_t>(l) * size, size);
            ++l;
        }
    }
};

}  // namespace

const void* ExprBinarySearch(const void* base, std::size_t elementSize, int count, const void* key,
                             ExprCompare compare, const void** outBefore, const void** outAfter)
{
    const char* bytes = static_cast<const char*>(base);
    auto at = [&](int i) { return bytes + static_cast<std::size_t>(i) * elementSize; };
    if (count < 1) {
        if (outBefore)
            *outBefore = nullptr;
        if (outAfter)
            *outAfter = base;
        return nullptr;
    }
    int low = 0;
    int high = count;
    while (low < high) {
        const int mid = (low + high) / 2;
        const int c = compare(key, at(mid));
        if (c > 0) {
            low = mid + 1;
        } else if (c < 0) {
            high = mid;
        } else {
            // The halving may land anywhere in a run of equal elements; stepping back finds the
            // first, at a cost that grows with the length of the run.
            int first = mid;
            while (first > 0 && compare(key, at(first - 1)) == 0)
                --first;
            if (outBefore)
                *outBefore = at(first);
            if (outAfter)
                *outAfter = at(first);
            return at(first);
        }
    }
    // low is now the insertion point. For 10, 20, 30 and key 25 it is 2, so the neighbours are 20
    // and 30.
    if (outBefore)
        *outBefore = low > 0 ? at(low - 1) : nullptr;
    if (outAfter)
        *outAfter = low < count ? at(low) : nullptr;
    return nullptr;
}

int ExprMergeSort(int maxDepth, void* base, int count, ExprCompare compare, std::size_t elementSize)
{
    if (count <= 1)
        return 0;
    // Most sorts are of a recognition's few results: their scratch fits on the stack.
    const std::size_t scratchSize = (static_cast<std::size_t>(count) / 2 + 1) * elementSize;
    // The buffer holds the left half and, behind it, one more element for swaps. It is aligned
    // because compare is handed elements that lie in it.
    alignas(std::max_align_t) char local[4096];
    std::vector<char> heap;
    try {
        if (scratchSize + elementSize > sizeof local)
            heap.resize(scratchSize + elementSize);
    } catch (const std::bad_alloc&) {
        return -1000;
    }
    char* scratch = heap.empty() ? local : heap.data();
    const SortRun run{static_cast<char*>(base), elementSize, compare, maxDepth, scratch};
    run.Sort(0, count - 1, 0, scratch + scratchSize);
    return 0;
}

int ExprToHalfWidth(const char* text, char* out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        if (IsLead(p[0]) && p[1]) {
            if (p[0] == 0x81)
                *out++ = RowOneToAscii(p[1]);
            else if (p[0] == 0x82)
                *out++ = RowThreeToAscii(p[1]);
            else
                *out++ = ' ';
            p += 2;
        } else {
            *out++ = static_cast<char>(*p++);
        }
    }
    *out = '\0';
    return 0;
}

// The byte before a run of lead-range bytes ends a character, so the run starts on a boundary and
// its bytes pair up. An even number before position leaves it at the start of a character; an odd
// number makes it a trail byte.
bool IsSJISLeadAt(const char* start, const char* position)
{
    if (!IsLead(static_cast<unsigned char>(*position)))
        return false;
    if (position == start)
        return true;
    int leads = 0;
    for (const char* p = position - 1; p >= start && IsLead(static_cast<unsigned char>(*p)); --p)
        ++leads;
    return leads % 2 == 0;
}

int ExprSuffixRange(const char* text, const char* suffix, char* out, std::size_t outSize)
{
    if (!text)
        return -1;
    if (!suffix)
        suffix = "";
    // A plain byte search is enough, since '-' (0x2D) lies below the range of Shift-JIS trail
    // bytes.
    const char* dash = FindByte(text, '-');
    const std::size_t suffixLength = std::strlen(suffix);
    if (!dash) {
        const std::size_t length = std::strlen(text);
        if (length > 511 || length + 1 > outSize)
            return -1002;
        std::memcpy(out, text, length + 1);
        return 0;
    }
    const std::size_t before = static_cast<std::size_t>(dash - text);
    const std::size_t rest = std::strlen(dash);
    // For "3-5" and " years" this is 1 + 2 + 2 * 6 + 1 = 16 bytes, the NUL included. It is checked
    // before the first write.
    if (before > 511 || before + rest + 2 * suffixLength + 1 > outSize)
        return -1002;
    char* p = out;
    std::memcpy(p, text, before);
    p += before;
    std::memcpy(p, suffix, suffixLength);
    p += suffixLength;
    std::memcpy(p, dash, rest);
    p += rest;
    std::memcpy(p, suffix, suffixLength + 1);
    return 0;
}

const char* FindByte(const char* text, char byte)
{
    if (!text || byte == '\0')
        return nullptr;
    for (; *text; ++text)
        if (*text == byte)
            return text;
    return nullptr;
}

const char* FindAnyOf(const char* first, const char* second)
{
    if (!first)
        return nullptr;
    // A null second matches nothing, because FindByte returns null for it.
    for (; *first; ++first)
        if (FindByte(second, *first))
            return first;
    return nullptr;
}

int CompareBytes(const char* a, const char* b)
{
    const int c = std::strcmp(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareBytesN(const char* a, const char* b, std::size_t n)
{
    const int c = std::strncmp(a, b, n);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
