#include "api/EngineInterface.h"
#include "api/JEEngine.h"
#include "dict/JDDictSet.h"
#include "dictsrc/DicSrcArea.h"
#include "dictsrc/DicSrcStore.h"
#include "dictsvc/EGDicRegister.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

// Registration lines through the engine: the user dictionary of the current dictionary set, and
// the flat parse-area image its entries are fetched into.

namespace {

constexpr int kRetrieveBufferSize = 48000;

struct AreaFree {
    void operator()(DicSrcArea* area) const { dicsrc_free(area); }
};

// The user dictionary's file and origin; null without one.
JDFile* UserDictionary(JDDictSet*& set, JDOrigin& origin)
{
    set = dynamic_cast<JDDictSet*>(g_currentDictSet);
    if (!set)
        return nullptr;
    origin = set->UserOrigin();
    if (origin.number == -1 || origin.slot < 0)
        return nullptr;
    return set->GetFile(origin.slot);
}

}  // namespace

// The library's own 48,000-byte buffer, zero-filled and made on first use; null when it cannot be.
unsigned char* GetRetrieveBuffer()
{
    static std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[kRetrieveBufferSize]());
    return buffer.get();
}

// Loads the entries of key (from the dictionary of origin, or from the whole set) into a flat
// parse-area image in area, whose pointer words name its own blocks. 0, -4016 without an entry,
// -1002 when *size is below the image (nothing written), -1000 when no area can be made.
int FetchDictRecord(JDDictSet* set, const JDOrigin& origin, const char* key, int* size, unsigned char* area)
{
    if (!size || !area || !key)
        return -1001;
    std::unique_ptr<DicSrcArea, AreaFree> parse(dicsrc_new());
    if (!parse)
        return -1000;
    if (*size < static_cast<int>(dicsrc::kImageSize))
        return -1002;
    const bool loaded = dicsrc_load_entry(set, origin, key, parse.get());
    dicsrc_export(parse.get(), area);
    *size = static_cast<int>(dicsrc::kImageSize);
    return loaded ? 0 : -4016;
}

int eg_register_dict(const char* text, int* line)
{
    try {
        if (line)
            *line = 1;
        JDDictSet* set = nullptr;
        JDOrigin origin;
        JDFile* file = UserDictionary(set, origin);
        if (!file)
            return -4018;
        return EGDicRegisterText(*file, text, line);
    } catch (const std::bad_alloc&) {
        return -1000;
    } catch (...) {
        return -9998;
    }
}

int eg_retrieve_dict(const char* headword, int* size, char* output)
{
    try {
        if (!headword || !size || !output)
            return -1001;
        unsigned char* buffer = GetRetrieveBuffer();
        if (!buffer)
            return -1000;
        JDDictSet* set = nullptr;
        JDOrigin origin;
        if (!UserDictionary(set, origin))
            return -1011;
        int room = kRetrieveBufferSize;
        const int fetched = FetchDictRecord(set, origin, headword, &room, buffer);
        if (fetched < 0)
            return fetched;
        std::unique_ptr<DicSrcArea, AreaFree> area(dicsrc_new());
        if (!area || !dicsrc_import(area.get(), buffer, dicsrc::kImageSize))
            return -1000;
        if (*size <= 0)
            return -1002;
        EGDicFormatArea(area.get(), output, *size);
        *size = static_cast<int>(std::strlen(output)) + 1;
        return 0;
    } catch (const std::bad_alloc&) {
        return -1000;
    } catch (...) {
        return -9998;
    }
}

int eg_referdict(const char* key, int* size, void* area)
{
    try {
        auto* set = dynamic_cast<JDDictSet*>(g_currentDictSet);
        if (!set)
            return -1004;
        return FetchDictRecord(set, JDOrigin{}, key, size, static_cast<unsigned char*>(area));
    } catch (const std::bad_alloc&) {
        return -1000;
    } catch (...) {
        return -9998;
    }
}

int eg_getdict(const char* key, int* size, void* area)
{
    try {
        JDDictSet* set = nullptr;
        JDOrigin origin;
        if (!UserDictionary(set, origin))
            return -1011;
        return FetchDictRecord(set, origin, key, size, static_cast<unsigned char*>(area));
    } catch (const std::bad_alloc&) {
        return -1000;
    } catch (...) {
        return -9998;
    }
}

int eg_setdict(const char* sourceLine, const void* area)
{
    try {
        JDDictSet* set = nullptr;
        JDOrigin origin;
        JDFile* file = UserDictionary(set, origin);
        if (!file)
            return -1011;
        if (!sourceLine || !area)
            return -1001;
        std::unique_ptr<DicSrcArea, AreaFree> parse(dicsrc_new());
        if (!parse)
            return -1000;
        // The caller's image is taken only when its indexes, offsets and texts stay inside the
        // area: its pointer words are rebuilt, never followed.
        if (!dicsrc_import(parse.get(), static_cast<const unsigned char*>(area), dicsrc::kImageSize))
            return -4018;
        return dicsrc_register_line(file, sourceLine, parse.get()) ? 0 : -4018;
    } catch (const std::bad_alloc&) {
        return -1000;
    } catch (...) {
        return -9998;
    }
}

int eg_deldict(const char* headword)
{
    try {
        JDDictSet* set = nullptr;
        JDOrigin origin;
        JDFile* file = UserDictionary(set, origin);
        if (!file)
            return -1011;
        if (!headword)
            return -1001;
        const int32_t deleted = file->DeleteWord(headword, -1, -1);
        return deleted > 0 ? 0 : deleted;
    } catch (const std::bad_alloc&) {
        return -1000;
    } catch (...) {
        return -9998;
    }
}

// Browsing the user dictionary by position is not offered: both answer "no entry".
int eg_getdicttop(int /*reserved*/, int* outA, char* outB)
{
    if (outA)
        *outA = 0;
    if (outB)
        *outB = 0;
    return -4016;
}

int eg_getdictnext(int reserved, int* outA, char* outB)
{
    return eg_getdicttop(reserved, outA, outB);
}

int eg_getuserdicfd(void)
{
    return -1;
}

int eg_clear_cache(void)
{
    return 1;
}
