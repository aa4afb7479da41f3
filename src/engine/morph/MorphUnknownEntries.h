#pragma once

#include "dict/JDOrigin.h"
#include "entry/JDEntry.h"

#include <cstdint>
#include <memory>
#include <string>

class JDDictSet;
struct MorphKanaTables;

// Words that no dictionary holds reach analysis as copies of fourteen built-in template entries:
// unknown runs, symbols, and number and date expressions.
inline constexpr int kUnknownTemplateCount = 14;
enum UnknownTemplate : int {
    kUnknownVerb = 0,
    kUnknownAdjective = 1,
    kUnknownNoun = 2,
    kUnknownAdverb = 3,
    kUnknownParticle = 4,
    kUnknownSymbol = 5,
    kUnknownNumeral = 6,  // 6 to 13: expressions by their kind
};

// Compiles the templates once per process: each from the dictionary set when it holds the headword,
// else from its built-in source line. True when the templates are (or were already) compiled. A
// failure keeps no template and is tried again at the next engine start.
bool CompileUnknownWordEntries(JDDictSet& set);
// Drops the compiled templates (for tests; the process keeps them otherwise).
void FreeUnknownWordEntries();
// Template number, or null when the templates are not compiled.
const JDEntry* GetUnknownTemplate(int number);
// Counts the times the templates were compiled or dropped: a caller that keeps entries built from a
// template knows by it that the template is still the one they were built from.
std::uint64_t UnknownTemplatesGeneration();

// A new entry copied from templateEntry with surface as headword, the origin in the entry and every
// pattern, and an English text in every translation's current word: translation when given, else the
// ASCII folding of the surface (mode 1 or no tables) or of its transliteration. category (> 0)
// replaces the semantic features; number, count, gender (non-zero) set those codes. Null without a
// template or when the template has no pattern. An entry made from a compiled template may share
// its patterns with the entries made alike before it (see JDPatternList): changing them through
// the entry changes a copy of them.
std::unique_ptr<JDEntry> InstantiateBuiltinEntry(const std::string* translation, const MorphKanaTables* tables,
                                                 const std::string& surface, const JDEntry* templateEntry,
                                                 int category, int number, int count, int gender,
                                                 std::int16_t conjugation, const JDOrigin& origin, int mode);
// The entry of an unknown word (InstantiateBuiltinEntry's, of category 0x10 noun, 0xE0 symbol, 0x300
// particle, anything else noun, with origin {6, 0, 0}), kept by the process; null when none is made.
// It stays valid until the process drops its kept entries (when they are many, or when the
// templates are compiled again), and while an UnknownEntryHold is engaged, until the last one is
// released. entryFlags, when given, gets MorphCandidate::EntryFlagsOf of the entry (0 without one).
const JDEntry* KeptUnknownWordEntry(const std::string& surface, int categoryCode, const MorphKanaTables* tables,
                                    int mode, std::uint32_t* entryFlags = nullptr);

// Counts the times the entries KeptUnknownWordEntry keeps were dropped: an entry it answered is the
// one for its request, and valid, while the count stays.
std::uint64_t KeptUnknownEntriesDrops();

// The entry of a punctuation mark: InstantiateBuiltinEntry's of the symbol template with translation
// (the ASCII folding of the surface when null) and origin, with KOU code kou; kept by the process like
// KeptUnknownWordEntry's, and valid as long; null when none is made. entryFlags as there.
const JDEntry* KeptSymbolEntry(const std::string& surface, const std::string* translation, std::int32_t kou,
                               const JDOrigin& origin, std::uint32_t* entryFlags = nullptr);

// While engaged, keeps every entry KeptUnknownWordEntry and KeptSymbolEntry answered valid: a holder of such entries
// engages one for as long as it holds them. Released when destroyed. Not thread-safe.
class UnknownEntryHold {
public:
    UnknownEntryHold() = default;
    ~UnknownEntryHold() { Release(); }
    UnknownEntryHold(const UnknownEntryHold&) = delete;
    UnknownEntryHold& operator=(const UnknownEntryHold&) = delete;

    void Engage();
    void Release();

private:
    bool m_engaged = false;
};

// A symbol with its translation and the caller's origin.
std::unique_ptr<JDEntry> MakeSymbolEntry(const std::string& surface, const std::string& translation,
                                         const JDOrigin& origin);
