// The matcher: a backtracking walk over the node program. The rest of a match runs inside the
// CHOICE, OPEN, CLOSE, STAR and PLUS nodes, so the recursion grows with the groups and loops passed;
// a fixed depth bound and a fixed step budget turn a subject or a pattern that would exhaust the
// stack or run for hours into an error result.

#include <cstring>

#include "regex/jreg.h"

using namespace jregop;

namespace {

// Deep enough for thousands of passes through a group, shallow enough for an 8 MB stack under the
// sanitizers, which make each frame several times larger.
constexpr int kMaxDepth = 12000;
// Nodes visited, characters given back and bytes compared by back references in one jregexec call.
constexpr long kMaxSteps = 100000000;

// Whether the last jregexec call ended with an error; process-wide like the error text.
bool g_execFailed = false;

void ExecError(const char* message)
{
    g_execFailed = true;
    jregerror(message);
}

struct MatchError {
    const char* message;
};

[[noreturn]] void Fail(const char* message) { throw MatchError{message}; }

bool IsWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsLeadRange(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || c >= 0xE0; }

// True when the character at p (not the subject's NUL) belongs to the set operand (singles NUL,
// ranges NUL).
bool InSet(const unsigned char* set, const unsigned char* p)
{
    if (!jreg_is_lead(p))
        return std::strchr(reinterpret_cast<const char*>(set), *p) != nullptr;
    unsigned code = p[0] << 8 | p[1];
    for (const unsigned char* r = set + std::strlen(reinterpret_cast<const char*>(set)) + 1; *r; r += 4) {
        if (code >= static_cast<unsigned>(r[0] << 8 | r[1]) && code <= static_cast<unsigned>(r[2] << 8 | r[3]))
            return true;
    }
    return false;
}

// Gives back the characters of a run that starts at a character boundary, one at a time from its
// end. Whether the byte before the last one is a lead or a trail byte depends on the parity of the
// lead-range bytes before it; one backward scan finds where such a stretch begins and serves every
// later step inside it, so giving back a whole run costs time linear in its length.
class RunGiveBack {
public:
    explicit RunGiveBack(const unsigned char* s) : m_s(s) {}

    // The length of a run of n bytes with its last character given back.
    std::size_t operator()(std::size_t n)
    {
        if (n <= 1)
            return 0;
        std::size_t last = n - 2;  // the byte before the final one
        if (!IsLeadRange(m_s[last]))
            return n - 1;
        if (!(m_known && last >= m_from && last <= m_to)) {
            m_from = last;
            while (m_from > 0 && IsLeadRange(m_s[m_from - 1]))
                --m_from;
            m_to = last;
            m_known = true;
        }
        std::size_t leads = last - m_from + 1;
        return leads % 2 ? n - 2 : n - 1;
    }

private:
    const unsigned char* m_s;
    bool m_known = false;
    std::size_t m_from = 0;  // a stretch of lead-range bytes m_from..m_to with none right before it
    std::size_t m_to = 0;
};

unsigned CharCode(const unsigned char* p) { return jreg_is_lead(p) ? (p[0] << 8 | p[1]) : p[0]; }

class Matcher {
public:
    Matcher(jregprog* prog, const unsigned char* subject)
        : m_prog(prog), m_code(jregcode(prog)), m_bol(subject)
    {
    }

    bool TryAt(const unsigned char* p)
    {
        m_input = p;
        if (!Match(kHead))
            return false;
        m_prog->groupStart[0] = reinterpret_cast<const char*>(p);
        m_prog->groupEnd[0] = reinterpret_cast<const char*>(m_input);
        return true;
    }

private:
    struct Depth {
        explicit Depth(int& d) : depth(d)
        {
            if (++depth > kMaxDepth)
                Fail("too much recursion");
        }
        ~Depth() { --depth; }
        int& depth;
    };

    void Step(long cost = 1)
    {
        m_steps += cost;
        if (m_steps > kMaxSteps)
            Fail("too much backtracking");
    }

    int Next(int at) const { return jreg_next(m_code, at); }

    // Matches the node list from `scan` to the END node at the current input position.
    bool Match(int scan)
    {
        Depth depth(m_depth);
        for (;;) {
            Step();
            unsigned char op = m_code[scan];
            int next = Next(scan);
            switch (op) {
            case END:
                return true;
            case BOL:
                if (m_input != m_bol)
                    return false;
                break;
            case EOL:
                if (*m_input)
                    return false;
                break;
            case ANY:
                if (!*m_input)
                    return false;
                m_input += jreg_char_len(m_input);
                break;
            case ANYOF:
            case ANYBUT:
                if (!*m_input || InSet(m_code + scan + kHead, m_input) != (op == ANYOF))
                    return false;
                m_input += jreg_char_len(m_input);
                break;
            case EXACTLY:
                if (!Exactly(m_code + scan + kHead))
                    return false;
                break;
            case NOTHING:
            case BACK:
                break;
            case WORDA:
                if (!WordStart())
                    return false;
                break;
            case WORDZ:
                if (IsWordByte(*m_input) || jreg_is_lead(m_input))
                    return false;
                break;
            case CHOICE:
                if (next < 0 || m_code[next] != CHOICE) {
                    next = scan + kHead;  // a single alternative: no need to recurse
                    break;
                }
                return Choice(scan);
            case STAR:
            case PLUS:
                return Repeat(scan, next, op == STAR ? 0 : 1);
            default:
                if (op > OPEN && op <= OPEN + 9)
                    return Open(op - OPEN, next);
                if (op > CLOSE && op <= CLOSE + 9)
                    return Close(op - CLOSE, next);
                if (op >= TAG && op <= TAG + 9) {
                    if (!BackReference(op - TAG))
                        return false;
                    break;
                }
                Fail("memory corruption");
            }
            if (next < 0)
                Fail("corrupted pointers");
            scan = next;
        }
    }

    bool Exactly(const unsigned char* literal)
    {
        if (*literal != *m_input)
            return false;
        std::size_t n = std::strlen(reinterpret_cast<const char*>(literal));
        // strncmp stops at the subject's NUL, which the literal never holds.
        if (n > 1 && std::strncmp(reinterpret_cast<const char*>(literal), reinterpret_cast<const char*>(m_input), n) != 0)
            return false;
        m_input += n;
        return true;
    }

    bool WordStart() const
    {
        if (!IsWordByte(*m_input) && !jreg_is_lead(m_input))
            return false;
        if (m_input == m_bol)
            return true;
        unsigned char before = m_input[-1];
        return !IsWordByte(before) && !IsLeadRange(before);
    }

    bool Choice(int scan)
    {
        const unsigned char* saved = m_input;
        do {
            if (Match(scan + kHead))
                return true;
            m_input = saved;
            scan = Next(scan);
        } while (scan >= 0 && m_code[scan] == CHOICE);
        return false;
    }

    bool Open(int group, int next) { return Mark(m_prog->tagStart[group], m_prog->groupStart[group], next); }

    bool Close(int group, int next) { return Mark(m_prog->tagEnd[group], m_prog->groupEnd[group], next); }

    // One side of a group: the tag holds the position while the rest of the match is tried (back
    // references read it). Returns unwind from the end of the match, so of a repeated group the last
    // pass sets the result and earlier passes keep it.
    bool Mark(const char*& tag, const char*& result, int next)
    {
        const char* saved = reinterpret_cast<const char*>(m_input);
        tag = saved;
        if (next < 0)
            Fail("corrupted pointers");
        if (!Match(next)) {
            tag = nullptr;
            return false;
        }
        if (!result) {
            result = saved;
            tag = saved;
        }
        return true;
    }

    bool BackReference(int group)
    {
        const char* start = m_prog->tagStart[group];
        const char* end = m_prog->tagEnd[group];
        if (!start || !end || end < start)
            return false;
        std::size_t n = static_cast<std::size_t>(end - start);
        Step(static_cast<long>(n));
        // Compare up to the subject's NUL only.
        if (strncmp(start, reinterpret_cast<const char*>(m_input), n) != 0)
            return false;
        m_input += n;
        return true;
    }

    // The byte that must follow a repetition: the first byte of the literal that comes next, seen
    // through zero-width nodes with a single successor; -1 when there is none.
    int LookAhead(int node) const
    {
        for (int hops = 0; node >= 0 && hops < 8; ++hops) {
            unsigned char op = m_code[node];
            if (op == EXACTLY)
                return m_code[node + kHead];
            if (op != NOTHING && !(op > OPEN && op <= OPEN + 9) && !(op > CLOSE && op <= CLOSE + 9))
                return -1;
            node = Next(node);
        }
        return -1;
    }

    // Bytes of the run of the repeated one-character operand at the current position.
    std::size_t CountRun(int operand) const
    {
        const unsigned char* p = m_input;
        const unsigned char* node = m_code + operand;
        const unsigned char* arg = node + kHead;
        switch (node[0]) {
        case ANY:
            return std::strlen(reinterpret_cast<const char*>(p));
        case EXACTLY:
            if (jreg_is_lead(arg)) {
                while (p[0] == arg[0] && p[1] == arg[1])
                    p += 2;
            } else {
                while (*p == arg[0])
                    ++p;
            }
            break;
        case ANYOF:
        case ANYBUT:
            while (*p && InSet(arg, p) == (node[0] == ANYOF))
                p += jreg_char_len(p);
            break;
        default:
            Fail("internal foulup");
        }
        return static_cast<std::size_t>(p - m_input);
    }

    bool Repeat(int scan, int next, std::size_t least)
    {
        if (next < 0)
            Fail("corrupted pointers");
        int lookAhead = LookAhead(next);
        const unsigned char* start = m_input;
        std::size_t n = CountRun(scan + kHead);
        RunGiveBack giveBack(start);
        m_input = start + n;
        if (n < least)
            return false;
        for (;;) {
            if (lookAhead < 0 || *m_input == lookAhead) {
                if (Match(next))
                    return true;
            }
            if (n < 1)
                return false;
            Step();
            n = giveBack(n);
            m_input = start + n;
            if (n < least)
                return false;
        }
    }

    jregprog* m_prog;
    const unsigned char* m_code;
    const unsigned char* m_bol;
    const unsigned char* m_input = nullptr;
    int m_depth = 0;
    long m_steps = 0;
};

void ClearGroups(jregprog* prog)
{
    for (int i = 0; i < 10; ++i) {
        prog->groupStart[i] = prog->groupEnd[i] = nullptr;
        prog->tagStart[i] = prog->tagEnd[i] = nullptr;
    }
}

// The first character boundary at or after from (itself a boundary) whose byte is c, or null. A
// byte outside the lead range always ends a character, so the lead-range bytes right before a
// candidate pair up as lead and trail: an odd count makes the candidate a trail byte.
const unsigned char* NextBoundaryByte(const unsigned char* from, const unsigned char* end, unsigned char c)
{
    for (;;) {
        const auto* q = static_cast<const unsigned char*>(std::memchr(from, c, static_cast<std::size_t>(end - from)));
        if (!q)
            return nullptr;
        std::size_t leads = 0;
        for (const unsigned char* r = q; r > from && IsLeadRange(r[-1]); --r)
            ++leads;
        if (leads % 2 == 0)
            return q;
        from = q + 1;
    }
}

// Attempts, from the character boundary from on, at every character that equals the start character.
int SearchStartChar(Matcher& matcher, const unsigned char* from, const unsigned char* end, unsigned startChar)
{
    unsigned char first = static_cast<unsigned char>(startChar > 0xFF ? startChar >> 8 : startChar);
    for (const unsigned char* p = from; (p = NextBoundaryByte(p, end, first)) != nullptr; p += jreg_char_len(p)) {
        if (CharCode(p) == startChar && matcher.TryAt(p))
            return 1;
    }
    return 0;
}

// Attempts, from the character boundary from on, at every character, the end of the subject
// included, whose first byte can start a match.
int SearchAll(Matcher& matcher, const jregprog* prog, const unsigned char* from)
{
    const unsigned char* map = jreg_first_map(prog);
    const unsigned char* bits = map[0] ? map + 1 : nullptr;
    for (const unsigned char* p = from;; p += jreg_char_len(p)) {
        if ((!bits || bits[*p >> 3] & 1u << (*p & 7)) && matcher.TryAt(p))
            return 1;
        if (!*p)
            return 0;
    }
}

// The first character boundary of the subject s at or after at (at most end). A byte outside the
// lead range always ends a character, so a boundary is found right after the last such byte before
// at, and the characters are walked from there.
const unsigned char* BoundaryAtOrAfter(const unsigned char* s, const unsigned char* at)
{
    const unsigned char* p = at;
    while (p > s && IsLeadRange(p[-1]))
        --p;
    while (p < at)
        p += jreg_char_len(p);
    return p;
}

int Search(jregprog* prog, const unsigned char* s)
{
    Matcher matcher(prog, s);
    if (prog->startChar == JREG_ANCHORED)
        return matcher.TryAt(s);
    const unsigned char* end = s + std::strlen(reinterpret_cast<const char*>(s));
    // Where every match ends at the subject's end and takes at most tail bytes, none starts before
    // them: a context pattern such as "[かきく]$" is matched against a whole sentence's beginning.
    const unsigned char* from = s;
    if (const unsigned tail = jreg_tail_bytes(prog); tail != kJregNoTail && static_cast<std::size_t>(end - s) > tail)
        from = BoundaryAtOrAfter(s, end - tail);
    if (prog->startChar)
        return SearchStartChar(matcher, from, end, prog->startChar);
    return SearchAll(matcher, prog, from);
}

}  // namespace

int jregexec(jregprog* prog, const char* subject)
{
    g_execFailed = false;
    if (!prog || !subject) {
        ExecError("NULL parameter");
        return 0;
    }
    prog->subject = subject;
    // Groups are cleared once: a failed attempt leaves them clear again, and after a search that
    // finds nothing every group reads as unset.
    ClearGroups(prog);
    if (prog->codeLength < 2 * kHead || jregcode(prog)[0] != BEGIN) {
        ExecError("corrupted program");
        return 0;
    }
    if (prog->mustLength != 0 &&
        !std::strstr(subject, reinterpret_cast<const char*>(jregcode(prog) + prog->mustOffset)))
        return 0;
    try {
        return Search(prog, reinterpret_cast<const unsigned char*>(subject));
    } catch (const MatchError& e) {
        ClearGroups(prog);
        ExecError(e.message);
        return 0;
    }
}

bool jreg_exec_failed() { return g_execFailed; }
