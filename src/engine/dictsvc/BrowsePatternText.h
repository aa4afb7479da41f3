#pragma once

#include <cstdint>
#include <string>
#include <vector>

class JDPattern;

// The Japanese case frame of a dictionary pattern as the entry display shows it (～を, <人>を,
// <場所,時>): its slots with their signs, categories and particles, then a tail that describes the
// word itself. Shift-JIS throughout.

// The sign of slot n: ～ … ― for 1 to 3, α to ζ for 4 to 9; "" for any other number.
const char* SlotMarkText(std::int32_t slot);

// The display text of a category symbol in the short table (HUM 人 ...) or the full one; false
// when the symbol has none.
bool LookupFeatureNameShort(const std::string& symbol, std::string& out);
bool LookupFeatureName(const std::string& symbol, std::string& out);

// The display form of a particle in a verb slot (class 33) or a sentence slot (class 127); false
// when the particle has none there.
bool LookupParticleForm(std::int32_t slotClass, const std::string& particle, std::string& out);

// The names of the categories joined by ","; symbols without a display text are left out. With
// brackets a non-empty result is written as <...>. out is replaced.
void FormatFeatureNames(const std::vector<std::int16_t>& categories, bool brackets, bool shortTable, int format,
                        std::string& out);

// The tail of an adverb: its categories, what it modifies and its negation forms, as <...>; out is
// replaced ("" when there is nothing to say).
void FormatAdverbTail(const std::string& headword, std::string& out, const JDPattern& pattern);

// The case frame of pattern for an entry of class entryClass. showFirstSlot keeps the subject's sign
// and shifts the others; without it slot n shows the sign of n - 1. out is replaced.
void FormatPatternText(std::string& out, const JDPattern& pattern, std::int32_t entryClass, const std::string& headword,
                       bool showFirstSlot, int format);

// Case and adnominal particles (class bits 0xF00 of 0x100 or 0x900).
bool IsParticleClass(std::int32_t classCode);
