#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class JDDictSet;
struct BData;

// Look-up keys of a short Japanese text: the dictionary forms of its content words, the headwords
// of their entries and "～"-prefixed keys of the attached parts of compound words, found by a
// morphological analysis of its own that leaves the current translation job alone. Not
// thread-safe (the engine serves one caller at a time).

// The caller's key buffer: NUL-terminated keys one after another from the start, none twice.
struct SegmentKeyBuffer {
    char* buffer = nullptr;
    int remaining = 0;  // bytes still free
    int used = 0;       // bytes written
    int count = 0;      // keys written
};

// Stores key: 0 for an empty key, a key of one hiragana character and a key already stored;
// -1000 when the key with its NUL does not fit (nothing is written); else the bytes used.
int AddSegmentKey(SegmentKeyBuffer& keys, const std::string& key);
// Stores "～" + the text of every attached item of node whose code has none of the bits 0xF000
// and whose text (up to the next item, the last to the node's end) is 4 to 39 bytes long. The
// number of keys added, or -1000 when the buffer ran out.
int AddItemKeys(SegmentKeyBuffer& keys, std::string_view input, const BData& node);
// The node's text in input (its stem, up to its first item, with stemOnly), cut to whole characters
// of at most outSize - 1 bytes, without trailing white space.
std::string CopySurface(std::string_view input, std::size_t outSize, const BData& node, bool stemOnly);
// text without its final run of white space (ASCII and the full-width space).
std::string TrimTrailingSpaces(const std::string& text);
// Non-empty and every character a two-byte hiragana.
bool IsAllHiragana(std::string_view text);
// The longest start of text on a whole Shift-JIS character that has at most maxBytes bytes.
std::string_view CutToWholeCharacters(std::string_view text, std::size_t maxBytes);

// The ending of conjugation class conjClass for the inflected forms mask (the first suffix that
// shares a bit with it), and its dictionary-form ending; empty when there is none. Class 16 reads
// the suffixes of class 37.
std::string FormEnding(std::int32_t conjClass, std::uint32_t mask);
std::string DictionaryEnding(std::int32_t conjClass);

// The analysis sequence of text by a morphological analyzer of its own over set (the caller frees
// it with FreeNodeTree); null when the analysis yields nothing or fails in any way. The analyzer
// and its tables are kept for the next call over the same set.
BData* AnalyzeForKeys(const std::string& text, JDDictSet& set);
// Frees the kept analyzer and the kept set of system dictionaries; call it before a set that was
// analysed over goes away.
void ReleaseKeyAnalyzers();

// The keys of text (at most its first 254 bytes) into keys: mode 1 every key of every word, any
// other mode one key per word. The analysis runs over a set of its own of the system dictionaries
// of systemFolder, kept for the next call over the same folder. 0, or -1000 when the buffer ran out (keys holds what was stored).
int GetSegmentKeys(const std::string& systemFolder, int mode, const char* text, SegmentKeyBuffer& keys);
