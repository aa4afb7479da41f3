/*
 * Packs a job's result into compact byte blocks and reads such data back. EncodeJobTextBlock takes
 * the 16-bit array of BuildWordInfoArray, writes it as variable-length integers through
 * BlockWriter and appends both texts. EncodeEquivLists re-encodes the serialised word lists in the
 * same integers, and DecodeEquivLists restores their fixed 16-bit layout. Encoders answer the
 * bytes written, or 0 when no block can be made; decoders answer false on malformed or cut-off
 * input.
 */
#include "api/JobInfoBlock.h"

#include "generate/SentenceWordList.h"
#include "generate/StructureRecords.h"
#include "generate/WordListOutput.h"
#include "pipeline/JEJob.h"

#include <cstring>

namespace {

// The serialised word list is made in a buffer of this size, as the caller's decoder expects.
constexpr int kPackedBytes = 16400;
// Bytes of the caller's room that EncodeEquivLists holds back: a room of 100 gives the writer 84.
constexpr int kEquivSlack = 16;

// Writes integers and bytes at out while they fit in room; remembers an overflow instead of
// writing past it.
class BlockWriter {
public:
    BlockWriter(unsigned char* out, std::size_t room) : m_out(out), m_room(room) {}
    void Int(std::int32_t v)
    {
        const std::size_t n = VarIntSize(v);
        if (!Reserve(n))
            return;
        EncodeVarInt(m_out + m_used, v);
        m_used += n;
    }
    void Bytes(const void* data, std::size_t n)
    {
        if (!Reserve(n))
            return;
        if (n != 0)
            std::memcpy(m_out + m_used, data, n);
        m_used += n;
    }
    void PadToEven()
    {
        if (m_used % 2 != 0)
            Bytes("", 1);
    }
    std::size_t Used() const { return m_used; }
    bool Overflowed() const { return m_overflow; }

private:
    bool Reserve(std::size_t n)
    {
        // m_used never exceeds m_room, so the subtraction cannot wrap. After one refusal every
        // later write is refused too, so a short item cannot land where a longer one was dropped.
        if (m_overflow || n > m_room - m_used) {
            m_overflow = true;
            return false;
        }
        return true;
    }
    unsigned char* m_out;
    std::size_t m_room;
    std::size_t m_used = 0;
    bool m_overflow = false;
};

std::int16_t LittleEndian16(const unsigned char* p)
{
    return static_cast<std::int16_t>(p[0] | (p[1] << 8));
}

}  // namespace

// The limits are 7, 14 and 21 payload bits. Negative numbers take one byte because they all share
// a single code.
std::size_t VarIntSize(std::int32_t v)
{
    if (v < 0 || v <= 127)
        return 1;
    if (v <= 16383)
        return 2;
    if (v <= 2097151)
        return 3;
    return 4;
}

// The leading bits of the first byte tell the length, and the payload follows high byte first:
// 300, or 0x012C, becomes 0x81 0x2C. Any negative value is written as 0xFF and so comes back as
// -1. The caller must provide VarIntSize(v) bytes.
unsigned char* EncodeVarInt(unsigned char* out, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    switch (VarIntSize(v)) {
    case 1: *out++ = v < 0 ? 0xFF : static_cast<unsigned char>(u); break;
    case 2:
        *out++ = static_cast<unsigned char>(0x80 | (u >> 8));
        *out++ = static_cast<unsigned char>(u);
        break;
    case 3:
        *out++ = static_cast<unsigned char>(0xC0 | (u >> 16));
        *out++ = static_cast<unsigned char>(u >> 8);
        *out++ = static_cast<unsigned char>(u);
        break;
    default:
        *out++ = 0xE0;
        *out++ = static_cast<unsigned char>(u >> 16);
        *out++ = static_cast<unsigned char>(u >> 8);
        *out++ = static_cast<unsigned char>(u);
        break;
    }
    return out;
}

// p and value change only on success, so a failed read leaves the position where it was.
bool DecodeVarInt(const unsigned char*& p, const unsigned char* end, std::int32_t& value)
{
    if (p == nullptr || p >= end)
        return false;
    const unsigned char b0 = p[0];
    if (b0 == 0xFF) {
        value = -1;
        ++p;
        return true;
    }
    if (b0 < 0x80) {
        value = b0;
        ++p;
        return true;
    }
    // 0xFF was handled above; here the leading bits 10 mean two bytes, 110 three and 111 four.
    const std::size_t n = (b0 & 0x40) == 0 ? 2 : (b0 & 0x20) == 0 ? 3 : 4;
    if (static_cast<std::size_t>(end - p) < n)
        return false;
    // The masks strip the length bits that move up with the first byte. For 0xC0 0x4E 0x20 this
    // gives 0x404E, the mask leaves 0x4E, and the last byte makes 0x4E20, which is 20000.
    std::int32_t v = ((b0 & 0x7F) << 8) | p[1];
    if (n >= 3)
        v = ((v & 0x3FFF) << 8) | p[2];
    if (n == 4)
        v = ((v & 0x1FFFFF) << 8) | p[3];
    value = v;
    p += n;
    return true;
}

// Steps over a counted list and the NUL-terminated text behind it. On a block from
// EncodeJobTextBlock, afterList points at the source text and afterText at the result text; both
// are set only on success.
bool SkipVarIntList(const unsigned char* p, const unsigned char* end, const unsigned char*& afterList,
                    const unsigned char*& afterText)
{
    std::int32_t count = 0;
    if (!DecodeVarInt(p, end, count) || count < 0)
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t value = 0;
        if (!DecodeVarInt(p, end, value))
            return false;
    }
    const void* nul = std::memchr(p, 0, static_cast<std::size_t>(end - p));
    if (nul == nullptr)
        return false;
    afterList = p;
    afterText = static_cast<const unsigned char*>(nul) + 1;
    return true;
}

void BuildWordInfoArray(const SentenceWordList& list, std::size_t sourceLength, std::vector<std::int16_t>& array)
{
    array.clear();
    std::vector<StructureRecord> records;
    std::vector<TextRange> ranges;
    BuildStructureAndRanges(list, records, ranges);
    if (records.empty())
        return;
    const std::size_t w = records.size();
    const std::size_t e = ranges.size();
    // These are byte offsets in the unpacked 16-bit form, with a header and records of 14 bytes
    // each. Two records, three ranges and a 10-byte source give ranges at 42, numbers at 54,
    // source text at 58 and result text at 69.
    const std::size_t items = (w + 1) * 14;
    const std::size_t numbers = items + 4 * e;
    const std::size_t bytes = numbers + 2 * w;
    auto value = [&array](std::size_t v) { array.push_back(static_cast<std::int16_t>(v)); };
    value(w);
    value(0);
    value(14);
    value(items);
    value(numbers);
    value(bytes);
    value(bytes + sourceLength + 1);
    for (const StructureRecord& r : records) {
        array.push_back(r.first);
        value(r.sourceRangeCount);
        value(r.targetRangeCount);
        value(r.firstChild);
        value(r.childCount);
        value(r.dictionary);
        value(r.code);
    }
    for (const TextRange& range : ranges) {
        array.push_back(range.start);
        array.push_back(range.length);
    }
    for (std::size_t i = 0; i < w; ++i)
        value(i);
}

int EncodeJobTextBlock(const JEJob& job, unsigned char* out, int room)
{
    if (job.wordList == nullptr || out == nullptr || room <= 0)
        return 0;
    std::vector<std::int16_t> array;
    BuildWordInfoArray(*job.wordList, job.sourceText.size(), array);
    if (array.empty())
        return 0;
    // A quick estimate with two bytes per number. Values above 16383 take three, so the writer's
    // overflow check has the final say.
    const std::size_t needed = job.sourceText.size() + 1 + job.resultText.size() + 1 + array.size() * 2 + 2;
    if (needed > static_cast<std::size_t>(room))
        return 0;
    BlockWriter writer(out, static_cast<std::size_t>(room));
    writer.Int(static_cast<std::int32_t>(array.size()));
    for (const std::int16_t v : array)
        writer.Int(v);
    writer.Bytes(job.sourceText.c_str(), job.sourceText.size() + 1);
    writer.Bytes(job.resultText.c_str(), job.resultText.size() + 1);
    writer.PadToEven();
    return writer.Overflowed() ? 0 : static_cast<int>(writer.Used());
}

int EncodeEquivLists(const SentenceWordList& list, unsigned char* out, int room)
{
    if (out == nullptr || room < kEquivSlack)
        return 0;
    std::vector<std::uint16_t> packed(kPackedBytes / 2);
    const int packedBytes = SerializeWordLists(&list, packed.data(), kPackedBytes);
    if (packedBytes <= 0)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(packed.data());
    const unsigned char* const end = p + packedBytes;
    BlockWriter writer(out, static_cast<std::size_t>(room - kEquivSlack));
    for (int side = 0; side < 2; ++side) {
        // Each side is a count followed by entries of four numbers, a length and that many text
        // bytes. The remaining size is checked before every read.
        if (end - p < 2)
            return 0;
        const std::int16_t count = LittleEndian16(p);
        p += 2;
        writer.Int(count);
        for (std::int16_t i = 0; i < count; ++i) {
            if (end - p < 10)
                return 0;
            for (int k = 0; k < 4; ++k)
                writer.Int(LittleEndian16(p + 2 * k));
            const std::int16_t length = LittleEndian16(p + 8);
            p += 10;
            if (length < 0 || end - p < length)
                return 0;
            writer.Int(length);
            writer.Bytes(p, static_cast<std::size_t>(length));
            p += length;
        }
    }
    writer.PadToEven();
    return writer.Overflowed() ? 0 : static_cast<int>(writer.Used());
}

// Writes low byte first, as LittleEndian16 reads it. On failure packed may hold the part decoded
// so far.
bool DecodeEquivLists(const unsigned char* p, std::size_t size, std::vector<unsigned char>& packed)
{
    packed.clear();
    const unsigned char* const end = p + size;
    auto unit = [&packed](std::int32_t v) {
        const auto u = static_cast<std::uint16_t>(v);
        packed.push_back(static_cast<unsigned char>(u & 0xFF));
        packed.push_back(static_cast<unsigned char>(u >> 8));
    };
    for (int side = 0; side < 2; ++side) {
        std::int32_t count = 0;
        if (!DecodeVarInt(p, end, count) || count < 0 || count > 0x7FFF)
            return false;
        unit(count);
        for (std::int32_t i = 0; i < count; ++i) {
            for (int k = 0; k < 4; ++k) {
                std::int32_t v = 0;
                if (!DecodeVarInt(p, end, v))
                    return false;
                unit(v);
            }
            std::int32_t length = 0;
            // A length of -1 is kept as such and brings no text bytes.
            if (!DecodeVarInt(p, end, length) || length < -1)
                return false;
            unit(length);
            if (length > 0) {
                if (end - p < length)
                    return false;
                packed.insert(packed.end(), p, p + length);
                p += length;
            }
            // Checked after each entry, so a large count cannot make the output grow far beyond
            // the encoder's buffer size.
            if (packed.size() > static_cast<std::size_t>(kPackedBytes))
                return false;
        }
    }
    return true;
}
