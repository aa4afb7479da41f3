/*
 * Performs one match-and-replace step of a substitution, turning the matcher's pointers into
 * offsets that stay usable once the text changes.
 */
#include "script/PluvoCmd.h"

#include "regex/jreg.h"
#include "text/SJISText.h"

namespace Kelmora {

long PluvoSubstStep(std::string& text, std::size_t start, const PluvoCmd& cmd, std::size_t* expansion)
{
    if (start >= text.size())
        return -1;
    jregprog* prog = cmd.pattern.get();
    if (jregexec(prog, text.c_str() + start) != 1)
        return jreg_exec_failed() ? -2 : -1;
    std::size_t matchStart = static_cast<std::size_t>(prog->groupStart[0] - text.c_str());
    std::size_t matchEnd = static_cast<std::size_t>(prog->groupEnd[0] - text.c_str());
    const std::size_t kept = text.size() - (matchEnd - matchStart);
    std::string replaced;
    // The expansion goes to a separate string before text is modified, because the group pointers
    // refer to text's own buffer.
    if (!jreg_substitute(prog, cmd.replacement.c_str(), replaced, kept < kPluvoMaxSpace ? kPluvoMaxSpace - kept : 0))
        return -3;
    text.replace(matchStart, matchEnd - matchStart, replaced);
    if (expansion)
        *expansion = replaced.size();
    std::size_t next = matchStart + replaced.size();
    // With "abc" and an empty match at 0 replaced by "X", next goes from 1 to 2, past the "a";
    // otherwise the same spot could match again.
    if (matchEnd == matchStart)  // an empty match moves on by one character
        next += next < text.size() && IsCodePageLeadByte(static_cast<unsigned char>(text[next])) ? 2 : 1;
    return static_cast<long>(next);
}

}  // namespace Kelmora
