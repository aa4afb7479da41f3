#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct EnglishNode;
struct SentenceWordList;

// The forms in which a sentence's word list leaves the engine besides its text: the packed word
// list, the word spans, and what the XML output asks of the English words.

// The packed record of list (16-bit little-endian units) into buffer (size bytes): the source
// words with their spans and links, then the target words with their spans, links and
// equivalents. The bytes written; 0 (nothing written) for a null list or buffer, a list whose
// equivalents are not fixed, a size below 2,000 bytes and a record that would reach beyond
// size - 2,000 bytes.
int SerializeWordLists(const SentenceWordList* list, std::uint16_t* buffer, int size);

// The (offset, length) pairs of the source words in order of their offsets (offsets below 65,536,
// at most 255 words) and of the target words in list order (at most 255). -1001 for a null list;
// else 1 when the list's equivalents are fixed, 0 when not.
int GetWordSpans(const SentenceWordList* list, std::vector<int>& sourceSpans, std::vector<int>& targetSpans);

// Writes text with "<", ">" and "&" escaped; answers out.
std::ostream& EscapeXml(std::ostream& out, const std::string& text);

// Whether no space goes before (after) the word of node; inner tells that the word stands inside a
// word group, which turns the meaning of a leading (trailing) "/", "-", "~" or "～".
bool NoSpaceBefore(const EnglishNode* node, bool inner);
bool NoSpaceAfter(const EnglishNode* node, bool inner);
