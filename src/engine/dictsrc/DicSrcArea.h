#pragma once

#include <cstddef>
#include <cstdint>

// The registration parse area: the entries of one headword while they are built from source
// lines, stored, read back and written as text. It is one fixed block of bytes laid out exactly as
// the flat image the dictionary exports hand to their callers: the record block (seven headword
// records and six pools of small records addressed by 16-bit indexes) followed by the text pool.
// Nothing is allocated after creation. The two pointer words of the image hold 32-bit offsets
// inside the image, so a copy stays valid wherever it lies. Every operation answers its failure
// value (0 or null) when a pool is exhausted or an index is out of range.

struct DicSrcArea;

namespace dicsrc {

// Sizes and offsets of the image, all integers little-endian.
inline constexpr std::size_t kBlockSize = 27808;
inline constexpr std::size_t kTextCapacity = 4000;
inline constexpr int kTextHandles = 500;
inline constexpr std::size_t kPoolHeader = 14 + 2 * (kTextHandles + 1);  // 1,016
inline constexpr std::size_t kImageSize = kBlockSize + kPoolHeader + kTextCapacity;  // 32,824

inline constexpr std::size_t kHeadwordText = 4;
inline constexpr std::size_t kHeadwordCount = 6;
inline constexpr std::size_t kCurrentPattern = 8;
inline constexpr std::size_t kCurrentTrans = 10;
inline constexpr std::size_t kHeadwords = 12;
inline constexpr std::size_t kHeadwordSize = 28;
inline constexpr int kMaxHeadwords = 7;

// Offsets inside the records.
namespace attr {
inline constexpr std::size_t kFeatures = 0, kSlotA = 4, kSlotB = 6, kSlotC = 8, kSlotD = 10, kSlotE = 12;
}
namespace headword {
inline constexpr std::size_t kText = 0, kReading = 2, kSecondForm = 4, kPos = 6, kInflection = 8, kPatterns = 10,
                             kAttributes = 14;
}
namespace pattern {
inline constexpr std::size_t kPos = 2, kRestrictions = 4, kCases = 8, kTranslations = 12, kAttributes = 16;
}
namespace caseelem {
inline constexpr std::size_t kNumber = 2, kPos = 4, kParticle = 6, kRestrictions = 8, kKind = 12, kOptional = 13,
                             kContent = 14;
}
namespace trans {
inline constexpr std::size_t kWords = 2;
}
namespace word {
inline constexpr std::size_t kText = 2, kCase = 4, kEPos = 6, kForms = 8, kGeneration = 10, kAt = 14, kCaret = 15,
                             kAn = 16;
}
namespace link {
inline constexpr std::size_t kValue = 0, kNext = 2;
}

}  // namespace dicsrc

// The six pools.
enum DicSrcPool { DICSRC_PATTERNS, DICSRC_CASES, DICSRC_TRANS, DICSRC_WORDS, DICSRC_FORMS, DICSRC_LINKS };

// Pseudo-fields of dicsrc_code_of_name.
inline constexpr int DICSRC_FIELD_ADVERB_PATTERN = 10000;
inline constexpr int DICSRC_FIELD_PREP_POST = 10001;
inline constexpr int DICSRC_FIELD_ADVERB_POSITION = 10002;

DicSrcArea* dicsrc_new();
void dicsrc_free(DicSrcArea* area);
void dicsrc_reset(DicSrcArea* area);

// The image of the area: kImageSize bytes, read and written in place by the accessors below.
std::uint8_t* dicsrc_bytes(DicSrcArea* area);
const std::uint8_t* dicsrc_bytes(const DicSrcArea* area);
// Plain field access at a byte offset of the record block; out-of-block offsets read 0 and
// write nothing.
std::uint16_t dicsrc_get(const DicSrcArea* area, std::size_t offset);
std::int16_t dicsrc_get_i16(const DicSrcArea* area, std::size_t offset);
void dicsrc_set(DicSrcArea* area, std::size_t offset, std::uint16_t value);
std::uint8_t dicsrc_get8(const DicSrcArea* area, std::size_t offset);
void dicsrc_set8(DicSrcArea* area, std::size_t offset, std::uint8_t value);

// The block offset of record index of a pool (0 when the index is outside the pool).
std::size_t dicsrc_record(DicSrcPool pool, int index);
int dicsrc_pool_count(DicSrcPool pool);

// Headword records: the offset of the next free one (0 when seven are in use; the count rises and
// the record takes the area's headword text), or of record n.
std::size_t dicsrc_reserve_headword(DicSrcArea* area);
std::size_t dicsrc_headword(int n);
// The old headword count, raised by one (-1 when seven are in use).
int dicsrc_next_headword_index(DicSrcArea* area);
// Resets the area and sets its headword text; false when the text does not fit.
bool dicsrc_begin_headword(DicSrcArea* area, const char* text);

int dicsrc_pool_alloc(DicSrcArea* area, DicSrcPool pool);
void dicsrc_pool_release(DicSrcArea* area, DicSrcPool pool, int index);
// Links record index into the chain whose head {count, first} lies at chainOffset: first with
// position -1, else after member position (or the last member); answers the new member's place.
int dicsrc_list_insert(DicSrcArea* area, DicSrcPool pool, std::size_t chainOffset, int position, int index);
// The index of member n of the chain starting at first, 0 when there is none.
int dicsrc_pool_nth(const DicSrcArea* area, DicSrcPool pool, int first, int n);
// Code lists in the link pool, their head {count, first} at listOffset.
int dicsrc_list_append(DicSrcArea* area, std::size_t listOffset, int position, std::uint16_t value);
std::uint16_t dicsrc_list_value(const DicSrcArea* area, std::size_t listOffset, int n);
void dicsrc_list_release(DicSrcArea* area, std::size_t listOffset);
int dicsrc_link_nth(const DicSrcArea* area, int first, int n);

// Texts: a handle (1 to 500), or 0 when the pool has no room.
int dicsrc_add_text(DicSrcArea* area, const char* text);
void dicsrc_release_text(DicSrcArea* area, int handle);
// Gives handle a new text; 0 (nothing changed) when it does not fit, else the handle.
int dicsrc_replace_text(DicSrcArea* area, int handle, const char* text);
// The text of a handle, null for handle 0 or a handle not in use.
const char* dicsrc_text(const DicSrcArea* area, int handle);

// The field of a code symbol with its code id, or 0 for an unknown symbol; three pseudo-fields
// group the adverb patterns, PREP/POST and the adverb positions.
int dicsrc_code_of_name(const char* symbol, int* code);
// The field id named by a Japanese field name or key, 0 when there is none.
int dicsrc_field_of_name(const char* name);

// The flat image: written whole into out (kImageSize bytes) with its pointer words set for reading
// in place; taken back only when it is sound (indexes inside their pools, text offsets, handles
// and gap inside the text pool, strings terminated); false leaves the area unchanged.
void dicsrc_export(const DicSrcArea* area, std::uint8_t* out);
bool dicsrc_import(DicSrcArea* area, const std::uint8_t* image, std::size_t size);
