#pragma once

#include "entry/JDEntry.h"

#include <cstdint>
#include <memory>
#include <string>

class JDDictSet;

// The built-in rule entries: dictionary entries for grammatical elements (particles, auxiliaries,
// copula frames, brackets, a few target-language words) that must exist whatever dictionaries are
// open. InstallBuiltinRules compiles the records of the current target-language mode once per
// process into a process-wide map keyed by code; the first installation wins and later ones change
// nothing. A dictionary of the set that holds a record's name ("__...") supplies that entry in place
// of the built-in source text. Entries handed out stay owned by the map: callers that change one work
// on a copy. Not thread-safe: the engine's caller serialises every call.

// The origin stamped on built-in entries: the dictionary set names none, so {0, -1, -1}.
JDOrigin BuiltinDefaultOrigin(const JDDictSet& set);

// Compiles the records of the current mode into the map; nothing once the map is installed.
void InstallBuiltinRules(JDDictSet& set);
bool BuiltinRulesInstalled();

// The entry of code, else (fallback not 0) of fallback, else null. In Chinese mode the variant of
// the current character form. The entry returned carries the default origin.
JDEntry* GetBuiltinEntry(std::int32_t code, std::int32_t fallback = 0);
// The entry of code, else that of 0x100 (__jskak_free_ha), else null.
JDEntry* GetBuiltinCaseEntry(std::int32_t code);
// The entry of 0x7FFF0008 (__paren_phrase_n), no fallback.
JDEntry* GetParenPhraseEntry();
// The first element with an English word of the entry's first translation; null when none.
const JDTransElem* GetBuiltinTranslationItem(std::int32_t code, std::int32_t fallback = 0);
// That element's word text, "" when there is none.
std::string GetBuiltinWord(std::int32_t code, std::int32_t fallback = 0);

// New deep copies (the caller owns them) of the copula entries and __jd_masen_shall; null when the
// code is not installed.
std::unique_ptr<JDEntry> NewBuiltinCopulaDa();
std::unique_ptr<JDEntry> NewBuiltinCopulaDaSimple();
std::unique_ptr<JDEntry> NewBuiltinCopulaKotoda();
std::unique_ptr<JDEntry> NewBuiltinCopulaSuginai();
std::unique_ptr<JDEntry> NewBuiltinMasenShall();

// One record of the built-in table: the modes it applies in (0 every mode; else bits 1 Japanese to
// English, 2 Chinese, 4 Korean, 8 Thai target), its code, the headword a dictionary may supply it
// under, and its source text (null: only a dictionary can supply it).
struct BuiltinRuleRecord {
    std::uint32_t modes;
    std::int32_t code;
    const char* name;
    const char* source;
};
// The table in order, ended by a record of code 0.
const BuiltinRuleRecord* BuiltinRuleRecords();

// Codes of the records used by name elsewhere in the analysis.
enum BuiltinCode : std::int32_t {
    kBuiltinFreeHa = 0x100,
    kBuiltinTemplate = 0x7FFF0007,
    kBuiltinParenPhrase = 0x7FFF0008,
    kBuiltinOpenParen = 0xE2,
    kBuiltinCloseParen = 0xE3,
};
