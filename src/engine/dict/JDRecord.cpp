/*
 * Moves one dictionary record between its stored bytes and an object in memory, and answers
 * questions about its content. Read checks the header and key area before it takes the body.
 * Append, Rewrite and WriteAt each run Pack, which lays out header and key area and sets used and
 * capacity, and then Write, which puts the bytes at offset. Class codes and body tokens are
 * decoded through codeTable, so it has to be the table they were encoded with.
 */
#include "dict/JDRecord.h"

#include <algorithm>
#include <cstring>

#include "dict/ByteOrder.h"
#include "codes/JDCodeRegistry.h"
#include "dict/JDCodeTable.h"
#include "dict/JDToken.h"
#include "dict/JDValueFile.h"

namespace {

constexpr uint32_t kOffCapacity = 0;
constexpr uint32_t kOffUsed = 2;
constexpr uint32_t kOffKeyEnd = 4;
constexpr uint32_t kOffClass = 5;
constexpr uint32_t kOffConjugation = 6;
constexpr uint32_t kOffForm = 7;
constexpr uint32_t kOffHasFixedArea = 8;
constexpr uint32_t kOffHeadwordPositions = 10;

bool NulTerminatedAt(const uint8_t* area, size_t size, size_t position, std::string& out)
{
    // Tested first because size - position below would wrap for a position past the area.
    if (position >= size)
        return false;
    const auto* begin = area + position;
    const void* end = std::memchr(begin, 0, size - position);
    if (!end)
        return false;
    out.assign(reinterpret_cast<const char*>(begin), static_cast<const uint8_t*>(end) - begin);
    return true;
}

} // namespace

bool JDIsInternalName(const std::string& text)
{
    return text.size() >= 2 && text[0] == '_' && text[1] == '_';
}

// ---------------------------------------------------------------- reading

bool JDRecord::Read(JDValueFile& file, uint32_t valueOffset)
{
    codeTable = &file.CodeTable();
    offset = valueOffset;
    uint64_t length = 0;
    uint8_t headerScratch[kHeaderSize];
    const uint8_t* header = nullptr;
    if (!file.ValueLength(length) || !(header = file.View(valueOffset, kHeaderSize, headerScratch)))
        return false;
    const uint32_t storedCapacity = JDGetLE(header + kOffCapacity, 2);
    const uint32_t storedUsed = JDGetLE(header + kOffUsed, 2);
    if (storedCapacity == 0 || storedUsed == 0)
        return false;
    if (storedUsed < kHeaderSize || storedUsed > storedCapacity ||
        static_cast<uint64_t>(valueOffset) + storedCapacity > length)
        return false;

    capacity = storedCapacity;
    used = storedUsed;
    classIndex = header[kOffClass];
    conjugationIndex = header[kOffConjugation];
    formIndex = header[kOffForm];
    key.clear();
    headwords.clear();
    body.clear();
    cursor = 0;
    const uint32_t keyEnd = header[kOffKeyEnd];
    // A key end of 0 is the deletion mark that Write stores. Capacity and used are already set
    // here, so the size of the slot is still known.
    deleted = keyEnd == 0;
    if (deleted)
        return true;
    // The upper limit of 16 + 112 = 128 makes the area fit areaScratch, and keyEnd <= used keeps
    // used - keyEnd below from wrapping.
    if (keyEnd < kHeaderSize || keyEnd > kHeaderSize + kFixedKeyArea || keyEnd > used)
        return false;
    // The header may live in the scratch that the next view reuses: keep what is still needed.
    uint8_t positions[kMaxFixedHeadwords];
    std::memcpy(positions, header + kOffHeadwordPositions, sizeof positions);

    const uint32_t areaSize = keyEnd - kHeaderSize;
    if (areaSize > 0) {
        uint8_t areaScratch[kFixedKeyArea];
        const uint8_t* area = file.View(static_cast<uint64_t>(valueOffset) + kHeaderSize, areaSize, areaScratch);
        if (!area || !ReadKeyArea(area, areaSize, positions))
            return false;
    }
    body.resize(used - keyEnd);
    if (!body.empty() &&
        !(file.Seek(static_cast<uint64_t>(valueOffset) + keyEnd) && file.ReadBytes(body.data(), body.size())))
        return false;
    ReadOverflowHeadwords();
    return true;
}

bool JDRecord::ReadKeyArea(const uint8_t* area, size_t size, const uint8_t* positions)
{
    if (!NulTerminatedAt(area, size, 0, key))
        return false;
    for (uint32_t i = 0; i < kMaxFixedHeadwords; ++i) {
        const uint32_t position = positions[i];
        if (position == 0)
            break;
        std::string headword;
        // Stored positions count from the start of the record, so 20 means byte 4 of the area. A
        // value below 16 is refused before the unsigned subtraction can wrap.
        if (position < kHeaderSize || !NulTerminatedAt(area, size, position - kHeaderSize, headword))
            return false;
        headwords.push_back(std::move(headword));
    }
    return true;
}

// Overflow headwords are pairs of a JDCodeJIKEIGO code and a string at the front of the body. The
// first token that breaks the pattern ends the scan without an error.
void JDRecord::ReadOverflowHeadwords()
{
    cursor = 0;
    int32_t value = 0;
    std::string text;
    while (cursor < body.size()) {
        if (NextToken(value, text) != JDTokenCode || value != JDCodeJIKEIGO)
            break;
        if (NextToken(value, text) != JDTokenString)
            break;
        headwords.push_back(text);
    }
    cursor = 0;
}

// ---------------------------------------------------------------- writing

bool JDRecord::Pack(JDValueFile& file, uint8_t* header, std::vector<uint8_t>& keyArea)
{
    std::memset(header, 0, kHeaderSize);
    header[kOffClass] = classIndex;
    header[kOffConjugation] = conjugationIndex;
    header[kOffForm] = formIndex;
    keyArea.clear();

    // Each stored string costs one more byte for its terminator, so a 111-byte key fills the
    // 112-byte area alone and sends every headword to overflow.
    uint32_t fixedSize = key.empty() ? 0 : static_cast<uint32_t>(key.size()) + 1;
    if (fixedSize > kFixedKeyArea) {
        fixedSize = kFixedKeyArea;
        key.resize(kFixedKeyArea - 1);
    }
    size_t taken = 0;
    for (const std::string& headword : headwords) {
        // Stops at the first headword that does not fit, even if a later one would, so the fixed
        // and overflow parts together keep the order of the list.
        if (taken >= kMaxFixedHeadwords || fixedSize + headword.size() + 1 > kFixedKeyArea)
            break;
        fixedSize += static_cast<uint32_t>(headword.size()) + 1;
        ++taken;
    }

    if (!key.empty()) {
        keyArea.insert(keyArea.end(), key.begin(), key.end());
        keyArea.push_back(0);
    }
    for (size_t i = 0; i < taken; ++i) {
        // With the key "abc" the key area already holds 4 bytes, so the first headword gets
        // position 16 + 4 = 20.
        header[kOffHeadwordPositions + i] = static_cast<uint8_t>(kHeaderSize + keyArea.size());
        keyArea.insert(keyArea.end(), headwords[i].begin(), headwords[i].end());
        keyArea.push_back(0);
    }
    for (size_t i = taken; i < headwords.size(); ++i) {
        JDEncodeGroups(file.CodeTable().GetLocalIndex(JDCodeJIKEIGO), JDTypeCode, keyArea);
        JDEncodeString(headwords[i], keyArea);
    }

    used = kHeaderSize + static_cast<uint32_t>(keyArea.size() + body.size());
    JDPutLE(header + kOffUsed, 2, used);
    // Uses fixedSize rather than keyArea.size() because keyArea now also holds the overflow
    // tokens, which Read takes as part of the body. The largest value, 128, fits the single byte.
    header[kOffKeyEnd] = static_cast<uint8_t>(kHeaderSize + fixedSize);
    header[kOffHasFixedArea] = fixedSize != 0 ? kHeaderSize : 0;
    // With offset halving an odd size gets one padding byte, so used 21 gives capacity 22 and a
    // record at an even offset ends at an even one.
    capacity = used + ((file.OffsetHalving() && used % 2 != 0) ? 1 : 0);
    return capacity < kMaxUsed;
}

bool JDRecord::Write(JDValueFile& file, const uint8_t* header, const std::vector<uint8_t>& keyArea)
{
    const uint64_t dataSize = kHeaderSize + keyArea.size() + body.size();
    // Catches a body changed after Pack, when used no longer matches the bytes about to be
    // written.
    if (dataSize != used || used > capacity || capacity >= kMaxUsed)
        return false;
    std::vector<uint8_t> bytes(capacity, 0);
    std::memcpy(bytes.data(), header, kHeaderSize);
    JDPutLE(bytes.data() + kOffCapacity, 2, capacity);
    if (deleted)
        bytes[kOffKeyEnd] = 0;
    std::copy(keyArea.begin(), keyArea.end(), bytes.begin() + kHeaderSize);
    std::copy(body.begin(), body.end(), bytes.begin() + static_cast<std::ptrdiff_t>(kHeaderSize + keyArea.size()));
    return file.Seek(offset) && file.WriteBytes(bytes.data(), bytes.size()) && file.Flush();
}

bool JDRecord::Append(JDValueFile& file)
{
    uint64_t length = 0;
    if (!file.ValueLength(length) || length > UINT32_MAX)
        return false;
    offset = static_cast<uint32_t>(length);
    uint8_t header[kHeaderSize];
    std::vector<uint8_t> keyArea;
    return Pack(file, header, keyArea) && Write(file, header, keyArea);
}

bool JDRecord::Rewrite(JDValueFile& file)
{
    if (offset == 0 || capacity == 0)
        return false;
    // Pack replaces capacity with the tight size, but the slot in the file keeps its length. A
    // record packed to 30 bytes in a slot of 40 is written with capacity 40 and 10 zero bytes at
    // the end.
    const uint32_t oldCapacity = capacity;
    uint8_t header[kHeaderSize];
    std::vector<uint8_t> keyArea;
    const bool packed = Pack(file, header, keyArea);
    const bool fits = packed && capacity <= oldCapacity;
    capacity = oldCapacity;
    return fits && Write(file, header, keyArea);
}

bool JDRecord::WriteAt(JDValueFile& file, uint32_t valueOffset, uint32_t slotCapacity)
{
    uint8_t header[kHeaderSize];
    std::vector<uint8_t> keyArea;
    if (!Pack(file, header, keyArea) || capacity > slotCapacity)
        return false;
    // Takes over the whole slot, so the stored capacity still describes the room available to a
    // later Rewrite.
    capacity = slotCapacity;
    offset = valueOffset;
    return Write(file, header, keyArea);
}

bool JDRecord::MarkDeleted(JDValueFile& file)
{
    const bool wasDeleted = deleted;
    // Set before Rewrite because Write reads the flag to store a key end of 0; it is put back when
    // Rewrite fails.
    deleted = true;
    if (Rewrite(file))
        return true;
    deleted = wasDeleted;
    return false;
}

// Runs Pack only for its effect on the record: used and capacity are updated, and an overlong key
// is cut here too.
void JDRecord::ComputeLayout(JDValueFile& file)
{
    uint8_t header[kHeaderSize];
    std::vector<uint8_t> keyArea;
    Pack(file, header, keyArea);
}

// Decodes at a position of its own and collects the result aside, so a damaged body leaves body
// and cursor untouched. The table is switched only after the loop, since NextTokenAt still needs
// the old one to read the codes.
bool JDRecord::Recode(JDCodeTable* table)
{
    std::vector<uint8_t> recoded;
    size_t at = 0;
    int32_t value = 0;
    std::string text;
    for (;;) {
        const int kind = NextTokenAt(at, value, text);
        if (kind == JDTokenEnd)
            break;
        if (kind == JDTokenDamaged)
            return false;
        if (kind == JDTokenCode)
            table->EncodeCode(value, recoded);
        else if (kind == JDTokenString)
            JDEncodeString(text, recoded);
        else
            JDEncodeInt(value, recoded);
    }
    codeTable = table;
    SetBody(recoded);
    return true;
}

// ---------------------------------------------------------------- content

void JDRecord::SetKey(const void* bytes, size_t length)
{
    key.assign(static_cast<const char*>(bytes), length);
}

void JDRecord::SetKey(const char* text)
{
    key.assign(text);
}

void JDRecord::AddHeadword(const void* bytes, size_t length)
{
    headwords.emplace_back(static_cast<const char*>(bytes), length);
}

void JDRecord::AddHeadword(const char* text)
{
    headwords.emplace_back(text);
}

void JDRecord::SetBody(const std::vector<uint8_t>& bytes)
{
    body = bytes;
    cursor = 0;
}

int JDRecord::NextToken(int32_t& value, std::string& text)
{
    return JDDecodeToken(codeTable, body.data(), body.size(), cursor, value, text);
}

int JDRecord::NextTokenAt(size_t& at, int32_t& value, std::string& text) const
{
    return JDDecodeToken(codeTable, body.data(), body.size(), at, value, text);
}

bool JDRecord::HasHeadword(const void* bytes, size_t length) const
{
    const std::string_view wanted(static_cast<const char*>(bytes), length);
    if (key == wanted)
        return true;
    return std::any_of(headwords.begin(), headwords.end(),
                       [&](const std::string& headword) { return headword == wanted; });
}

bool JDRecord::IsSlashHeadword() const
{
    if (headwords.size() != 1)
        return false;
    const std::string& headword = headwords.front();
    // The shortest match has the form "/a/"; "//" alone is too short to count.
    return headword.size() >= 3 && headword.front() == '/' && headword.back() == '/';
}

bool JDRecord::IsInternalEntry() const
{
    return JDIsInternalName(key);
}

bool JDRecord::IsClassCode23() const
{
    // classIndex is an index into this record's table, so it must go through GetCode before it can
    // be compared with a code. Index 0 never matches.
    return codeTable && classIndex != 0 && codeTable->GetCode(classIndex) == JDCodeMETAWORD;
}

bool JDRecord::IsClassCode24() const
{
    return codeTable && classIndex != 0 && codeTable->GetCode(classIndex) == JDCodeLOCT;
}

bool JDRecord::IsWordEntry() const
{
    // The deleted flag needs its own test: Read leaves a deleted record without a key, but one
    // passed to MarkDeleted still holds its key in memory.
    return !deleted && !key.empty() && !IsSlashHeadword() && !IsInternalEntry() && !IsClassCode23() &&
           !IsClassCode24();
}
