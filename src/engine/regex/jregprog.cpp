#include "regex/jregprog.h"

#include <algorithm>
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
    void* block = std::calloc(1, sizeof(jregprog) + static_cast<std::size_t>(codeLength) + kJregAnalysisSize);
    auto* prog = static_cast<jregprog*>(block);
    if (prog)
        prog->codeLength = codeLength;
    return prog;
}

jregprog* jreg_copy(const jregprog* prog)
{
    std::size_t size = sizeof(jregprog) + static_cast<std::size_t>(prog->codeLength) + kJregAnalysisSize;
    auto* copy = static_cast<jregprog*>(std::malloc(size));
    if (copy)
        std::memcpy(copy, prog, size);
    return copy;
}

// Differences of addresses: the subject may be gone by now.
uint32_t jreg_group_position(const jregprog* prog, int i)
{
    if (static_cast<unsigned>(i) > 9 || !prog->groupStart[i])
        return UINT32_MAX;
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(prog->groupStart[i]) -
                                 reinterpret_cast<uintptr_t>(prog->subject));
}

uint32_t jreg_group_length(const jregprog* prog, int i)
{
    if (static_cast<unsigned>(i) > 9 || !prog->groupStart[i] || !prog->groupEnd[i])
        return 0;
    uintptr_t start = reinterpret_cast<uintptr_t>(prog->groupStart[i]);
    uintptr_t end = reinterpret_cast<uintptr_t>(prog->groupEnd[i]);
    return end >= start ? static_cast<uint32_t>(end - start) : 0;
}

namespace {

// Collects the bytes that a match can start with by walking every path from the first node to its
// first consuming node. A path that can match the empty string, or a node that can start with any
// byte, makes the map useless.
class FirstBytes {
    // Alternations nest only through groups; a deeper nesting comes from a damaged program.
    static constexpr int kMaxNesting = 64;

public:
    FirstBytes(const unsigned char* code, int length)
        : m_code(code), m_length(length), m_seen(static_cast<std::size_t>(length), 0)
    {
    }

    // Fills map (flag byte and bits); the flag stays 0 when every byte must be tried.
    void Fill(unsigned char* map)
    {
        Walk(kHead);
        std::memset(map, 0, kJregFirstMapSize);
        if (m_all)
            return;
        map[0] = 1;
        std::memcpy(map + 1, m_bits, sizeof m_bits);
    }

private:
    void Add(unsigned b) { m_bits[b >> 3] = static_cast<unsigned char>(m_bits[b >> 3] | 1u << (b & 7)); }

    void AddSet(int set)
    {
        const unsigned char* p = m_code + set;
        for (; *p; ++p)
            Add(*p);
        for (++p; *p; p += 4)
            for (unsigned lead = p[0]; lead <= p[2]; ++lead)
                Add(lead);
    }

    // The first byte of a one-character node.
    void AddOperand(int node)
    {
        if (m_code[node] == EXACTLY)
            Add(m_code[node + kHead]);
        else if (m_code[node] == ANYOF)
            AddSet(node + kHead);
        else
            m_all = true;
    }

    void Walk(int node)
    {
        while (!m_all) {
            if (node < 0 || node >= m_length) {
                m_all = true;
                return;
            }
            if (m_seen[static_cast<std::size_t>(node)])
                return;  // explored already, or a loop that consumed nothing
            m_seen[static_cast<std::size_t>(node)] = 1;
            unsigned char op = m_code[node];
            int next = jreg_next(m_code, node);
            switch (op) {
            case EOL:
                Add(0);  // matches only at the end of the subject
                return;
            case EXACTLY:
            case ANYOF:
                AddOperand(node);
                return;
            case PLUS:
                AddOperand(node + kHead);
                return;
            case STAR:
                AddOperand(node + kHead);
                node = next;
                break;
            case CHOICE:
                if (next < 0 || m_code[next] != CHOICE) {
                    node += kHead;
                    break;
                }
                if (++m_depth > kMaxNesting) {
                    m_all = true;
                    return;
                }
                for (int c = node; c >= 0 && c < m_length && m_code[c] == CHOICE && !m_all; c = jreg_next(m_code, c))
                    Walk(c + kHead);
                --m_depth;
                return;
            case BOL:
            case NOTHING:
            case BACK:
            case WORDA:
            case WORDZ:
                node = next;
                break;
            default:
                if ((op > OPEN && op <= OPEN + 9) || (op > CLOSE && op <= CLOSE + 9)) {
                    node = next;
                    break;
                }
                m_all = true;  // END (an empty match), ANY, ANYBUT, back references
                return;
            }
        }
    }

    const unsigned char* m_code;
    int m_length;
    std::vector<char> m_seen;
    unsigned char m_bits[32] = {};
    bool m_all = false;
    int m_depth = 0;
};

// The most bytes a match can take when every path through the program passes the end of the
// subject ($), walking every path from the first node: a character node takes at most two bytes, a
// literal its length. A repetition, a loop, a back reference, a path to the end without $ or a
// program too branched to walk cheaply has none. Zero-width nodes after $ are counted as they stand
// (nothing consumes at the subject's end), which can only make the answer larger.
class TailBytes {
    static constexpr int kMaxVisits = 4096;
    static constexpr int kMaxNesting = 64;

public:
    TailBytes(const unsigned char* code, int length) : m_code(code), m_length(length) {}

    // The bytes, or -1 for none.
    long Of() { return Walk(kHead, false, 0); }

private:
    long Walk(int node, bool passedEnd, int nesting)
    {
        long bytes = 0;
        for (;;) {
            if (node < 0 || node >= m_length || ++m_visits > kMaxVisits)
                return -1;
            const unsigned char op = m_code[node];
            const int next = jreg_next(m_code, node);
            switch (op) {
            case END:
                return passedEnd ? bytes : -1;
            case EOL:
                passedEnd = true;
                break;
            case ANY:
            case ANYOF:
            case ANYBUT:
                bytes += 2;
                break;
            case EXACTLY: {
                const int literal = node + kHead;
                const void* nul = literal < m_length ? std::memchr(m_code + literal, 0, static_cast<std::size_t>(m_length - literal)) : nullptr;
                if (nul == nullptr)
                    return -1;
                bytes += static_cast<const unsigned char*>(nul) - (m_code + literal);
                break;
            }
            case BOL:
            case NOTHING:
            case WORDA:
            case WORDZ:
                break;
            case CHOICE: {
                if (next < 0 || m_code[next] != CHOICE) {
                    node += kHead;
                    continue;
                }
                if (nesting >= kMaxNesting)
                    return -1;
                long most = 0;
                for (int c = node; c >= 0 && c < m_length && m_code[c] == CHOICE; c = jreg_next(m_code, c)) {
                    const long branch = Walk(c + kHead, passedEnd, nesting + 1);
                    if (branch < 0)
                        return -1;
                    most = std::max(most, branch);
                }
                return bytes + most;
            }
            default:
                if ((op > OPEN && op <= OPEN + 9) || (op > CLOSE && op <= CLOSE + 9))
                    break;
                return -1;  // BACK, STAR, PLUS, back references, anything unknown
            }
            node = next;
        }
    }

    const unsigned char* m_code;
    int m_length;
    int m_visits = 0;
};

}  // namespace

void jreg_analyse(jregprog* prog)
{
    FirstBytes(jregcode(prog), prog->codeLength).Fill(jregcode(prog) + prog->codeLength);
    {
        const long tail = prog->codeLength < 2 * kHead ? -1 : TailBytes(jregcode(prog), prog->codeLength).Of();
        const unsigned stored = tail < 0 || tail + 1 >= static_cast<long>(kJregNoTail) ? 0 : static_cast<unsigned>(tail + 1);
        unsigned char* out = jregcode(prog) + prog->codeLength + kJregFirstMapSize;
        out[0] = static_cast<unsigned char>(stored >> 8);
        out[1] = static_cast<unsigned char>(stored & 0xFF);
    }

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
