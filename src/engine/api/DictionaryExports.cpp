#include "api/EngineInterface.h"
#include "api/JEEngine.h"
#include "dict/JDDictSet.h"
#include "dict/JDFile.h"
#include "dict/JDValueFile.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

// The dictionary set as the caller configures it (which dictionaries take part, in which order)
// and the descriptions and kinds of dictionary files.

namespace {

// One record of eg_setdictname: a 16-bit kind, a two-character dictionary code, the path with its
// NUL in the remaining 256 bytes.
constexpr std::size_t kRecordSize = 260;
constexpr std::size_t kRecordPathOffset = 4;
constexpr std::size_t kRecordPathRoom = kRecordSize - kRecordPathOffset;
constexpr uint16_t kRejectedKind = 99;
constexpr int kLastRecordKind = 6;

// The failure code that names record i of the caller's list.
int RecordFailure(int i)
{
    return -4020 - i;
}

void MarkRejected(unsigned char* record)
{
    std::memcpy(record, &kRejectedKind, sizeof kRejectedKind);
}

JDDictSet* CurrentSet()
{
    return dynamic_cast<JDDictSet*>(g_currentDictSet);
}

// Header kind of the user dictionaries, which a description may be written into.
constexpr int kUserKind = 1;

// Writes description into the file at path that the set does not hold open for writing. Only a
// user dictionary takes one; where no dictionary file exists a user dictionary is made first. A
// file there that cannot be read is left alone: making one in its place would lose what it holds.
int DescribeClosedFile(const std::string& path, const std::string& description)
{
    const int kind = JDFile::GetKindOfFile(path);
    if (kind == -1) {
        std::error_code error;
        const std::string base = JDStripDictExtension(path);
        if (std::filesystem::exists(base + ".jdc", error) || error)
            return -4018;
        JDFile made;
        if (!made.Open(base, "w", kUserKind, true, 0) || !made.Close())
            return -4018;
    } else if (kind != kUserKind) {
        return -4018;
    }
    return JDSetTitleOfFile(JDStripDictExtension(path), description) < 0 ? -4018 : 0;
}

}  // namespace

int eg_setdictname(int count, void* records)
{
    try {
        JDDictSet* set = CurrentSet();
        if (!set)
            return -1004;
        // The old set goes first, also when the new list turns out unusable.
        set->CloseDictionaries();
        if (!records)
            return -1001;
        auto* bytes = static_cast<unsigned char*>(records);
        // Records of other kinds take no part; positions keeps each applied record's place in the
        // caller's list so that a failure still names the caller's record.
        std::vector<JDDictRecord> list;
        std::vector<int> positions;
        for (int i = 0; i < count; ++i) {
            unsigned char* record = bytes + static_cast<std::size_t>(i) * kRecordSize;
            uint16_t kind = 0;
            std::memcpy(&kind, record, sizeof kind);
            const char* path = reinterpret_cast<const char*>(record + kRecordPathOffset);
            // A path without its NUL would be read past the record.
            if (!std::memchr(path, 0, kRecordPathRoom)) {
                MarkRejected(record);
                return RecordFailure(i);
            }
            if (kind > kLastRecordKind)
                continue;
            list.push_back({kind, std::string(reinterpret_cast<const char*>(record + 2), 2), path});
            positions.push_back(i);
        }
        int failed = -1;
        if (set->RegisterDictionaries(list, failed))
            return 0;
        if (failed >= 0) {
            MarkRejected(bytes + static_cast<std::size_t>(positions[failed]) * kRecordSize);
            return RecordFailure(positions[failed]);
        }
        // The system dictionaries could not be opened by themselves.
        return count < 1 ? -9998 : RecordFailure(count - 1);
    } catch (const std::bad_alloc&) {
        return -1000;
    } catch (...) {
        return -9998;
    }
}

int eg_setdictdesc(const char* path, const char* description)
{
    try {
        JDDictSet* set = CurrentSet();
        if (!set)
            return -1004;
        if (!path || !*path || !description)
            return -1001;
        JDFile* open = set->FindFileByPath(path);
        if (open && !open->IsReadOnly())
            return open->SetTitle(description) ? 0 : -4018;
        return DescribeClosedFile(path, description);
    } catch (const std::bad_alloc&) {
        return -1000;
    } catch (...) {
        return -9998;
    }
}

int eg_getdictdesc(const char* path, int size, char* out)
{
    try {
        if (!path || !out || size < 1)
            return -1001;
        return JDGetTitleOfFile(path, static_cast<std::size_t>(size), out) == 0 ? 0 : -4011;
    } catch (const std::bad_alloc&) {
        return -1000;
    } catch (...) {
        return -9998;
    }
}

int eg_get_dic_kind(const char* path)
{
    try {
        if (!path || !*path)
            return -1001;
        const int kind = JDFile::GetKindOfFile(path);
        return kind >= 0 && kind <= 2 ? kind + 1 : 0;
    } catch (...) {
        return 0;
    }
}
