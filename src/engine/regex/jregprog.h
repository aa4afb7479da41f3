#pragma once

#include <stdint.h>

// A compiled regular expression: this header followed at once by its node program (codeLength bytes)
// in one heap block taken with malloc. The caller owns the block and releases it with free.
// After the code the block holds the matcher's first-byte map (see jreg_first_map).
// The matcher writes the results of the last match into the block, so a program is never shared by
// two matches at once.
typedef struct jregprog jregprog;  // so that C callers of the exported functions can name it
struct jregprog {
    const char* groupStart[10];  // start of groups 0-9 of the last match (null: unset); 0 is the whole match
    const char* groupEnd[10];    // one past the end of groups 0-9
    const char* subject;         // the string of the last jregexec call
    int32_t groupCount;          // parenthesised groups, 0-9
    const char* tagStart[10];    // group starts while a match is in progress (read by back references)
    const char* tagEnd[10];
    int32_t mustOffset;          // code offset of a literal that every match contains
    int32_t mustLength;          // its length; 0: no such literal
    uint16_t startChar;          // 0: none; JREG_ANCHORED; else the character every match begins with
    int32_t flags;               // compile flags of the whole expression (JREG_WIDTH ...)
    int32_t codeLength;          // bytes of node program after the header
};

#ifdef __cplusplus

#include <cstddef>

// Opcodes of the node program. Each node is the opcode byte, a 16-bit big-endian next offset (counted
// forwards from the opcode byte, backwards for BACK, 0 for none) and the operand of some opcodes.
namespace jregop {
constexpr unsigned char END = 0;
constexpr unsigned char BOL = 1;
constexpr unsigned char EOL = 2;
constexpr unsigned char ANY = 3;
constexpr unsigned char ANYOF = 4;    // singles NUL, ranges (lo lead, lo trail, hi lead, hi trail) NUL
constexpr unsigned char ANYBUT = 5;
constexpr unsigned char CHOICE = 6;   // its alternative starts right after the head
constexpr unsigned char BACK = 7;
constexpr unsigned char EXACTLY = 8;  // NUL-terminated literal
constexpr unsigned char NOTHING = 9;
constexpr unsigned char STAR = 10;    // operand: the one simple node that follows the head
constexpr unsigned char PLUS = 11;
constexpr unsigned char WORDA = 12;
constexpr unsigned char WORDZ = 13;
constexpr unsigned char OPEN = 20;    // OPEN + g, g = 1..9
constexpr unsigned char CLOSE = 30;   // CLOSE + g
constexpr unsigned char TAG = 40;     // TAG + n, n = 0..9
constexpr unsigned char BEGIN = 123;
constexpr int kHead = 3;
}  // namespace jregop

// Compile flags of a subexpression.
constexpr int JREG_WIDTH = 1;         // always consumes at least one byte
constexpr int JREG_SIMPLE = 2;        // one node matching exactly one character
constexpr int JREG_REPEAT_START = 4;  // starts with a repetition that may match the empty string

// startChar of a program anchored at the subject start.
constexpr uint16_t JREG_ANCHORED = 0x0101;

// Bytes after the code: a flag (1: the map is usable) and a 256-bit map of the bytes that can
// start a match. Filled by jreg_analyse; the flag is 0 when a match may begin with any byte.
constexpr int kJregFirstMapSize = 33;
// After the map, one more than the most bytes a match can take when every match ends at the end
// of the subject (a pattern that ends in $ and repeats nothing), big-endian; 0 (as a block that
// jreg_analyse never filled holds) when that is not known.
constexpr int kJregTailSize = 2;
constexpr unsigned kJregNoTail = 0xFFFF;
// What jreg_analyse writes after the code.
constexpr int kJregAnalysisSize = kJregFirstMapSize + kJregTailSize;

// The node program that follows the header.
inline unsigned char* jregcode(jregprog* p) { return reinterpret_cast<unsigned char*>(p + 1); }
inline const unsigned char* jregcode(const jregprog* p) { return reinterpret_cast<const unsigned char*>(p + 1); }

// A lead byte of this library: 0x81-0x9F or 0xE0-0xFF with a byte other than NUL after it.
inline bool jreg_is_lead(const unsigned char* p)
{
    return ((p[0] >= 0x81 && p[0] <= 0x9F) || p[0] >= 0xE0) && p[1] != 0;
}

// Bytes of the character at p: 2 at a lead byte, else 1.
inline int jreg_char_len(const unsigned char* p) { return jreg_is_lead(p) ? 2 : 1; }

inline const unsigned char* jreg_first_map(const jregprog* p) { return jregcode(p) + p->codeLength; }

// The most bytes a match takes when every match ends at the subject's end; kJregNoTail otherwise.
inline unsigned jreg_tail_bytes(const jregprog* p)
{
    const unsigned char* tail = jreg_first_map(p) + kJregFirstMapSize;
    const unsigned stored = static_cast<unsigned>(tail[0] << 8 | tail[1]);
    return stored == 0 ? kJregNoTail : stored - 1;
}

// Offset of the node after the node at `at`, -1 when it has none.
int jreg_next(const unsigned char* code, int at);

// A zeroed program block with room for codeLength code bytes and what jreg_analyse writes after
// them; null when out of memory.
jregprog* jreg_alloc(int codeLength);

// A copy of the whole block.
jregprog* jreg_copy(const jregprog* prog);

// Group i of the last match: its start counted from the start of that match's subject
// (0xFFFFFFFF when i is not 0-9 or the group is unset), and its length (0 then).
uint32_t jreg_group_position(const jregprog* prog, int i);
uint32_t jreg_group_length(const jregprog* prog, int i);

// Computes startChar, the must-contain literal, the first-byte map and the tail bytes from the code
// (also for programs read from files).
void jreg_analyse(jregprog* prog);

// True when the code is a well-formed node program: it starts with BEGIN and an alternation, every
// operand ends inside the code, every next offset lands on a node, and every STAR and PLUS repeats a
// one-character node. Programs read from files are checked before they are used; the group count is
// set from the groups the code opens.
bool jreg_verify(jregprog* prog);

#endif
