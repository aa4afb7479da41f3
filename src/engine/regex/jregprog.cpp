#include "regex/jregprog.h"

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace jregop;

int jreg_next(const unsigned char* code, int at)
{
    int offset = (code[at + 1] << 8) | code[at + 2];
    if (offset == 0)
        return -1;
    return code[at] == BACK ? at - offset : at + offset;
}

jregprog* jreg_alloc(int codeLength)
{
    void* block = std::calloc(1, sizeof(jregprog) + static_cast<std::size_t>(codeLength));
    auto* prog = static_cast<jregprog*>(block);
    if (prog)
        prog->codeLength = codeLength;
    return prog;
}

jregprog* jreg_copy(const jregprog* prog)
{
    std::size_t size = sizeof(jregprog) + static_cast<std::size_t>(prog->codeLength);
    auto* copy = static_cast<jregprog*>(std::malloc(size));
    if (copy)
        std::memcpy(copy, prog, size);
    return copy;
}

void jreg_analyse(jregprog* prog)
{
    prog->startChar = 0;
    prog->mustOffset = 0;
    prog->mustLength = 0;
    const unsigned char* code = jregcode(prog);
    int length = prog->codeLength;
    if (length < 2 * kHead || code[kHead] != CHOICE)
        return;
    int after = jreg_next(code, kHead);
    if (after < 0 || after >= length || code[after] != END)
        return;  // more than one top-level branch

    int first = 2 * kHead;
    if (code[first] == EXACTLY) {
        const unsigned char* literal = code + first + kHead;
        prog->startChar = jreg_is_lead(literal) ? static_cast<uint16_t>(literal[0] << 8 | literal[1]) : literal[0];
    } else if (code[first] == BOL) {
        prog->startChar = JREG_ANCHORED;
    }
    if (!(prog->flags & JREG_REPEAT_START))
        return;
    // The branch's own chain only runs forwards; the step bound guards a damaged program.
    int steps = 0;
    for (int node = first; node >= 0 && node < length && steps < length; node = jreg_next(code, node), ++steps) {
        if (code[node] == BACK)
            break;
        if (code[node] != EXACTLY)
            continue;
        int literal = node + kHead;
        int n = static_cast<int>(std::strlen(reinterpret_cast<const char*>(code + literal)));
        if (n > prog->mustLength) {
            prog->mustOffset = literal;
            prog->mustLength = n;
        }
    }
}

namespace {

bool IsKnownOpcode(unsigned char op)
{
    return op <= WORDZ || (op > OPEN && op <= OPEN + 9) || (op > CLOSE && op <= CLOSE + 9) ||
           (op >= TAG && op <= TAG + 9) || op == BEGIN;
}

// Offset just past the operand of the node at `at`, -1 when the operand runs past the code.
int OperandEnd(const unsigned char* code, int length, int at)
{
    int p = at + kHead;
    auto endOfString = [&](int from) {
        const void* nul = std::memchr(code + from, 0, static_cast<std::size_t>(length - from));
        return nul ? static_cast<int>(static_cast<const unsigned char*>(nul) - code) + 1 : -1;
    };
    switch (code[at]) {
    case EXACTLY:
        if (p >= length || code[p] == 0)
            return -1;
        return endOfString(p);
    case ANYOF:
    case ANYBUT: {
        if (p >= length)
            return -1;
        int ranges = endOfString(p);
        while (ranges >= 0 && ranges < length && code[ranges] != 0)
            ranges = ranges + 4 < length ? ranges + 4 : -1;
        return ranges >= 0 && ranges < length ? ranges + 1 : -1;
    }
    default:
        return p;
    }
}

bool IsOneCharNode(const unsigned char* code, int at)
{
    switch (code[at]) {
    case ANY:
    case ANYOF:
    case ANYBUT:
        return true;
    case EXACTLY: {
        const unsigned char* literal = code + at + kHead;
        return literal[jreg_char_len(literal)] == 0;
    }
    default:
        return false;
    }
}

}  // namespace

bool jreg_verify(jregprog* prog)
{
    const unsigned char* code = jregcode(prog);
    int length = prog->codeLength;
    if (length < 3 * kHead || code[0] != BEGIN || code[1] != 0 || code[2] != 0 || code[kHead] != CHOICE)
        return false;
    std::vector<char> isNode(static_cast<std::size_t>(length), 0);
    int groups = 0;
    for (int at = 0; at < length;) {
        if (at + kHead > length || !IsKnownOpcode(code[at]))
            return false;
        if (at > 0 && code[at] == BEGIN)
            return false;
        if (code[at] > OPEN && code[at] <= OPEN + 9 && code[at] - OPEN > groups)
            groups = code[at] - OPEN;
        isNode[static_cast<std::size_t>(at)] = 1;
        int end = OperandEnd(code, length, at);
        if (end < 0)
            return false;
        at = end;
    }
    for (int at = 0; at < length; ++at) {
        if (!isNode[static_cast<std::size_t>(at)])
            continue;
        int offset = (code[at + 1] << 8) | code[at + 2];
        int next = code[at] == BACK ? at - offset : at + offset;
        if (offset != 0 && (next < 0 || next >= length || !isNode[static_cast<std::size_t>(next)]))
            return false;
        if ((code[at] == STAR || code[at] == PLUS) &&
            (at + kHead >= length || !isNode[static_cast<std::size_t>(at + kHead)] || !IsOneCharNode(code, at + kHead)))
            return false;
    }
    prog->groupCount = groups;
    return true;
}
