/*
 * Reads and writes fixed-size word records and looks up a query among their headwords. Loading
 * keeps just the headwords with their byte positions, so a search goes through the map first, then
 * seeks in the still-needed record file, rereads the record and compiles it into a hit. The stream
 * given to a search must therefore be the same file the list was loaded from.
 */
#include "dict/JDWordList.h"

#include "dict/JDBase.h"
#include "dict/JDCodeTable.h"
#include "dict/JDRecord.h"
#include "text/SJISText.h"

#include <cctype>
#include <cstring>

namespace {

// The record layout: a zero byte before each text field.
struct FixedField {
    std::size_t offset;
    std::size_t size;
    std::string JDFixedRecord::*text;
};

// Each separator sits one byte before its field, at offset - 1. The last field ends at byte 107,
// so bytes 108 and 109 belong to no field: they are written as zero and not checked on reading.
constexpr FixedField kFields[] = {
    {1, 30, &JDFixedRecord::headword},
    {32, 30, &JDFixedRecord::translation},
    {63, 4, &JDFixedRecord::field3},
    {68, 40, &JDFixedRecord::field4},
};

constexpr std::size_t kMaxKeyBytes = 30;
constexpr std::size_t kMaxKeyChars = 30;

// 0x81 0x40 is the full-width space of Shift-JIS. The test against 0x80 keeps bytes of two-byte
// characters away from isspace.
bool IsQueryBlank(const std::string& text, std::size_t at)
{
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == 0x81 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x40)
        return true;
    return c < 0x80 && std::isspace(c);
}

std::size_t CharBytes(const std::string& text, std::size_t at)
{
    // A lead byte at the very end of the text counts as one byte, so a caller's step never passes
    // the end.
    return IsSJISLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

}  // namespace

int JDReadFixedRecord(JDFixedRecord& record, std::FILE* stream)
{
    unsigned char bytes[JDFixedRecord::kSize];
    const std::size_t got = std::fread(bytes, 1, sizeof bytes, stream);
    // Zero bytes without the end-of-file flag is a read error and falls through to the short
    // result.
    if (got == 0 && std::feof(stream))
        return kJDFixedRecordEnd;
    if (got < sizeof bytes)
        return kJDFixedRecordShort;
    // All separators are checked before a field is stored, so a damaged record leaves the caller's
    // object unchanged.
    for (const FixedField& field : kFields) {
        if (bytes[field.offset - 1] != 0)
            return kJDFixedRecordDamaged;
    }
    for (const FixedField& field : kFields) {
        const char* start = reinterpret_cast<const char*>(bytes + field.offset);
        // A text that fills its field has no terminator, hence the bounded length.
        record.*field.text = std::string(start, strnlen(start, field.size));
    }
    return kJDFixedRecordRead;
}

void JDWriteFixedRecord(const JDFixedRecord& record, std::vector<uint8_t>& out)
{
    const std::size_t start = out.size();
    // The zero fill supplies the separators and the padding behind short texts.
    out.resize(start + JDFixedRecord::kSize, 0);
    for (const FixedField& field : kFields) {
        const std::string& text = record.*field.text;
        std::memcpy(out.data() + start + field.offset, text.data(), std::min(text.size(), field.size));
    }
}

std::unique_ptr<JDWordList> JDLoadFixedRecordFile(const std::string& path)
{
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (!stream)
        return nullptr;
    auto list = std::make_unique<JDWordList>();
    JDFixedRecord record;
    // The position advances after the insert, so records get 0, 110, 220 and so on.
    for (uint32_t position = 0; JDReadFixedRecord(record, stream) == kJDFixedRecordRead;
         position += JDFixedRecord::kSize)
        list->Insert(record.headword, position);
    std::fclose(stream);
    return list;
}

void JDWordListSearch(const JDWordList& list, std::FILE* stream, JDCodeTable& table, const std::string& text,
                      JDQuery& query, bool prefix)
{
    if (!stream || text.empty() || IsQueryBlank(text, 0))
        return;
    // The query without blanks, and for each end of a character in it the end in the query.
    std::string key;
    // For the query "A B" the key is "AB" with ends[1] = 1 and ends[2] = 3. A match of "AB" thus
    // reports 3 bytes of the query, and as 3 differs from the 2 key bytes it is marked loose.
    std::vector<int32_t> ends(text.size() + 1, 0);
    std::size_t at = 0;
    while (at < text.size() && key.size() < kMaxKeyBytes) {
        const std::size_t n = CharBytes(text, at);
        if (!IsQueryBlank(text, at)) {
            key.append(text, at, n);
            ends[key.size()] = static_cast<int32_t>(at + n);
            // The middle of a two-byte character maps to the end of that character too.
            if (n == 2)
                ends[key.size() - 1] = static_cast<int32_t>(at + n);
        }
        at += n;
    }
    // Blanks behind the last key character are counted into the full-length match: "AB " also
    // gives 3.
    ends[key.size()] = static_cast<int32_t>(at);
    const std::size_t chars = SJISLength(key);
    // An exact search runs for the full length alone; a prefix search starts at one character, so
    // shorter matches are added first.
    for (std::size_t length = prefix ? 1 : chars; length <= chars && length < kMaxKeyChars; ++length) {
        const std::string part = key.substr(0, SJISByteOffset(key, length));
        const int32_t matched = ends[part.size()];
        const auto range = list.Entries().equal_range(part);
        for (auto it = range.first; it != range.second; ++it) {
            JDFixedRecord fixed;
            // A record that cannot be reread is skipped, and the search goes on with the next one.
            if (std::fseek(stream, static_cast<long>(it->second), SEEK_SET) != 0 ||
                JDReadFixedRecord(fixed, stream) != kJDFixedRecordRead)
                continue;
            std::unique_ptr<JDRecord> record = JDCompileFixedRecord(fixed, table);
            if (!record || matched == 0)
                continue;
            record->looseMatch = matched != static_cast<int32_t>(part.size());
            query.AddHit(std::move(record), matched);
        }
    }
}
