// Feeds a pattern, a NUL, a subject and optionally a NUL and a replacement to the regular-expression
// compiler and matcher: the search, every later search of a global substitution, and the
// replacement's expansion (with a limit, as scripts use it).

#include <cstdlib>
#include <string>

#include "regex/jreg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string pattern = input.substr(0, cut);
    std::string subject = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    std::string replacement = "<&\\1>";
    const size_t cut2 = subject.find('\0');
    if (cut2 != std::string::npos) {
        replacement = subject.substr(cut2 + 1);
        subject.resize(cut2);
    }
    jregprog* prog = jregcomp(pattern.c_str());
    if (!prog)
        return 0;
    jregsub_block_check(prog, replacement.c_str());
    // At most a few searches along the subject, each from where the previous match ended.
    const char* at = subject.c_str();
    for (int round = 0; round < 4 && *at; ++round) {
        if (jregexec(prog, at) != 1)
            break;
        std::string out;
        jreg_substitute(prog, replacement.c_str(), out, 1 << 16);
        const char* end = prog->groupEnd[0];
        at = end > at ? end : at + 1;
    }
    std::free(prog);
    return 0;
}
