#include "regex/jreg.h"

#include "text/SJISText.h"

namespace {

void AppendGroup(const jregprog* prog, int group, std::string& out)
{
    const char* start = prog->groupStart[group];
    const char* end = prog->groupEnd[group];
    if (start && end && end >= start)
        out.append(start, static_cast<std::size_t>(end - start));
}

}  // namespace

void jreg_substitute(const jregprog* prog, const char* replacement, std::string& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(replacement);
    while (*p) {
        unsigned char c = *p;
        if (IsCodePageLeadByte(c)) {
            out += static_cast<char>(*p++);
            if (*p)
                out += static_cast<char>(*p++);
        } else if (c == '&') {
            AppendGroup(prog, 0, out);
            ++p;
        } else if (c == '\\' && p[1] >= '0' && p[1] <= '9') {
            AppendGroup(prog, p[1] - '0', out);
            p += 2;
        } else if (c == '\\' && (p[1] == '\\' || p[1] == '&')) {
            out += static_cast<char>(p[1]);
            p += 2;
        } else {
            out += static_cast<char>(*p++);
        }
    }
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
            if (group > prog->groupCount)
                return group;
            p += 2;
        } else {
            ++p;
        }
    }
    return 0;
}
