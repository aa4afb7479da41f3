#pragma once

#include "entry/JDEntry.h"

#include <cstdint>
#include <memory>

// Entries that phrase construction needs in a form no dictionary supplies: the causative and request
// auxiliaries, the copula frames of "X wa Y kara da" and "X wa Y tame da", and the nominalisers. Each
// returns a new entry that the caller owns, stamped with the built-in origin.

// The causative (mode 0), benefactive morau (low bits 1), want (2) or would-like (3) frame: a human
// ga slot and a clause slot. Bit 0x10 makes the want forms requests. The causative translates first
// as "make" with the Patent property on, as "let" with it off.
std::unique_ptr<JDEntry> BuildCausativeEntry(std::uint32_t mode);
// "1 be 2" over a wa slot and a clause slot; outside plain Japanese-to-English mode a copy of the
// built-in entry (0x7FFF0005 and 0x7FFF0006) when it exists.
std::unique_ptr<JDEntry> NewCopulaKaradaEntry();
std::unique_ptr<JDEntry> NewCopulaTamedaEntry();
// The nominaliser no: a copy of the built-in entry 0xA01 when it exists, else "thing".
std::unique_ptr<JDEntry> NewJuntaiNoEntry();
// The nominaliser koto: "thing".
std::unique_ptr<JDEntry> NewKotoEntry();
