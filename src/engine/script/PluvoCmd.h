#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "regex/jregprog.h"

namespace Kelmora {

struct JRegProgFree {
    void operator()(jregprog* p) const { std::free(p); }
};
using PluvoProgram = std::unique_ptr<jregprog, JRegProgFree>;

// Command types of a compiled script; their numbers are stored in compiled script files.
enum PluvoCmdType : int32_t {
    PLUVO_SUB = 1,      // s/re/repl/
    PLUVO_SUBG = 2,     // s/re/repl/g
    PLUVO_ADDPTN = 3,   // N
    PLUVO_DELPTN = 4,   // d
    PLUVO_QUIT = 5,     // q
    PLUVO_PRINT = 6,    // p
    PLUVO_JUMP = 7,     // b label, without an address
    PLUVO_MACTH = 8,    // b label, with an address
    PLUVO_NOMACTH = 9,  // {
    PLUVO_LABEL = 10,   // :label and }
    PLUVO_END = 11,     // end of the cycle
};

// A script holds at most this many records, the end record included.
constexpr std::size_t kPluvoMaxCmds = 2000;

struct PluvoAddress {
    enum Kind { None, LastLine, Pattern };
    Kind kind = None;
    PluvoProgram program;  // for Pattern
};

// One command of a compiled script. Labels live only until the compiler has resolved the jumps.
struct PluvoCmd {
    PluvoAddress first;
    PluvoAddress second;
    int32_t type = 0;
    PluvoProgram pattern;     // of an "s" command
    std::string replacement;  // of an "s" command, converted
    int32_t inRange = 0;      // a two-address range is open
    int32_t match = 0;        // the address test selected the current line
    std::optional<std::string> label;
    std::optional<std::string> targetLabel;
    int32_t target = -1;  // index of the record a jump goes to
};

// The longest pattern space a script may build: far above any real line, it stops a script whose
// substitutions or appended lines grow without end before it takes all memory.
constexpr std::size_t kPluvoMaxSpace = std::size_t{16} << 20;

// One substitution step of an "s" command over text from byte start (where "^" anchors): replaces
// the first match by the expanded replacement and returns where a following search starts, or -1
// when start is at the end of the text or nothing matches. expansion receives the length of the
// text that took the match's place. -2 when the matcher gave up on the text (too long or too
// pathological for its budget; jregerrmsg() says why). -3, leaving text unchanged, when the result
// would be longer than kPluvoMaxSpace.
long PluvoSubstStep(std::string& text, std::size_t start, const PluvoCmd& cmd, std::size_t* expansion = nullptr);

}  // namespace Kelmora
