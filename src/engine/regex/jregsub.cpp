/*
 * Expands a replacement template using the groups the last match left in a program, and checks a
 * template's group references against the program's group count. Both scanners step over two-byte
 * characters whole and read the same escapes, so the check sees the references the expansion will
 * use. The group pointers refer to the matched subject, which must still be alive and unchanged
 * during expansion.
 */
#include "regex/jreg.h"

#include "text/SJISText.h"

namespace {

std::size_t GroupLength(const jregprog* prog, int group)
{
    const char* start = prog->groupStart[group];
    const char* end = prog->groupEnd[group];
    return start && end && end >= start ? static_cast<std::size_t>(end - start) : 0;
}

}  // namespace

bool jreg_substitute(const jregprog* prog, const char* replacement, std::string& out, std::size_t limit)
{
    // A replacement of many group references can multiply a long match; the limit stops the
    // expansion before it is built.
    const std::size_t base = out.size();
    // Subtracts rather than adds so that a huge length cannot wrap: with limit 10 and 8 bytes
    // appended, 3 more fail because only 2 remain.
    auto fits = [&](std::size_t more) { return out.size() - base <= limit && more <= limit - (out.size() - base); };
    const auto* p = reinterpret_cast<const unsigned char*>(replacement);
    while (*p) {
        unsigned char c = *p;
        int group = -1;
        if (c == '&') {
            group = 0;
            ++p;
        } else if (c == '\\' && p[1] >= '0' && p[1] <= '9') {
            group = p[1] - '0';
            p += 2;
        }
        if (group >= 0) {
            const std::size_t length = GroupLength(prog, group);
            if (!fits(length))
                return false;
            if (length > 0)
                out.append(prog->groupStart[group], length);
            continue;
        }
        if (!fits(IsCodePageLeadByte(c) && p[1] ? 2 : 1))
            return false;
        // A trail byte can equal a backslash (0x83 0x5C), so the pair is copied whole.
        if (IsCodePageLeadByte(c)) {
            out += static_cast<char>(*p++);
            if (*p)
                out += static_cast<char>(*p++);
        } else if (c == '\\' && (p[1] == '\\' || p[1] == '&')) {
            out += static_cast<char>(p[1]);
            p += 2;
        } else {
            out += static_cast<char>(*p++);
        }
    }
    return true;
}

int jregsub_block_check(const jregprog* prog, const char* replacement)
{
    if (!prog || !replacement)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(replacement);
    while (*p) {
        if (IsCodePageLeadByte(*p) && p[1]) {
            p += 2;
        } else if (*p == '\\' && (p[1] == '\\' || p[1] == '&')) {
            p += 2;
        } else if (*p == '\\' && p[1] >= '0' && p[1] <= '9') {
            int group = p[1] - '0';
            // \0 passes for every program; with two groups, \3 returns 3.
            if (group > prog->groupCount)
                return group;
            p += 2;
        } else {
            ++p;
        }
    }
    return 0;
}
