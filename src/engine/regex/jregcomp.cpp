// The pattern compiler: a recursive descent over the pattern bytes that appends nodes to a code
// buffer. Alternatives are chains of CHOICE nodes; repetitions of one-character atoms become STAR
// and PLUS nodes, other repetitions loops of CHOICE and BACK nodes.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "regex/jreg.h"

using namespace jregop;

namespace {

char g_errorText[256];

struct CompileError {
    const char* message;
};

// Unwinds from any depth of the descent to jregcomp, which stores the message and returns null.
[[noreturn]] void Fail(const char* message) { throw CompileError{message}; }

constexpr int kMaxKanjiMembers = 100;
// Links are two-byte distances, so code within this size keeps every distance representable.
constexpr int kMaxCode = 0xFFFF;

// Character classes written as \k, \h, \K, \d, \P and \p.
struct CharClass {
    unsigned char letter;
    const char* singles;
    unsigned ranges[2][2];
    int rangeCount;
};

// A letter added here must also be added to the list in EndsRun; otherwise "a\x" would take the x
// into the literal run instead of ending it before the class.
constexpr CharClass kClasses[] = {
    {'k', "", {{0x889F, 0xFEFE}}, 1},
    {'h', "", {{0x829F, 0x82F1}}, 1},
    {'K', "", {{0x8340, 0x8396}, {0x815B, 0x815B}}, 2},
    {'d', "0123456789", {{0x824F, 0x8258}}, 1},
    {'P', "", {{0x8141, 0x8144}}, 1},
    {'p', ".,", {}, 0},
};

const CharClass* FindClass(unsigned char letter)
{
    for (const CharClass& c : kClasses)
        if (c.letter == letter)
            return &c;
    return nullptr;
}

bool IsRepeat(unsigned char c) { return c == '*' || c == '+' || c == '?'; }

// The zero test is needed because strchr also finds the terminating NUL, which would make the end
// of the pattern a member of every set.
bool InSet(const char* set, unsigned char c) { return c != 0 && std::strchr(set, c) != nullptr; }

// Members of one bracket expression as they are collected.
struct BracketSet {
    std::vector<unsigned char> singles;
    // Four bytes per range: the low code, then the high code, each with its high byte first. Both
    // ends are inclusive.
    std::vector<unsigned char> ranges;

    void AddRange(unsigned low, unsigned high)
    {
        ranges.insert(ranges.end(), {static_cast<unsigned char>(low >> 8), static_cast<unsigned char>(low),
                                     static_cast<unsigned char>(high >> 8), static_cast<unsigned char>(high)});
    }
    void AddClass(const CharClass& c)
    {
        for (const char* s = c.singles; *s; ++s)
            singles.push_back(static_cast<unsigned char>(*s));
        for (int i = 0; i < c.rangeCount; ++i)
            AddRange(c.ranges[i][0], c.ranges[i][1]);
    }
};

// Builds the program in one pass. Each parsing method appends its nodes, returns the index of its
// first node and reports through flags what the caller needs to choose a repetition form. Nodes
// are addressed by index, not pointer, because the buffer moves as it grows.
class Compiler {
public:
    explicit Compiler(const char* pattern) : m_parse(reinterpret_cast<const unsigned char*>(pattern)) {}

    jregprog* Run()
    {
        // BEGIN fills the first kHead bytes, so the first alternative always starts at index
        // kHead.
        EmitNode(BEGIN);
        int flags = 0;
        Alternation(false, flags);
        auto* prog = jreg_alloc(static_cast<int>(m_code.size()));
        if (!prog)
            Fail("out of memory");
        std::memcpy(jregcode(prog), m_code.data(), m_code.size());
        prog->groupCount = m_groups;
        prog->flags = flags;
        jreg_analyse(prog);
        return prog;
    }

private:
    int Size() const { return static_cast<int>(m_code.size()); }

    void Reserve(int bytes)
    {
        if (Size() + bytes > kMaxCode)
            Fail("regexp too big");
    }

    int EmitNode(unsigned char op)
    {
        Reserve(kHead);
        int at = Size();
        // The two zero bytes are the link, still open. Tail takes such a node as the end of its
        // chain.
        m_code.insert(m_code.end(), {op, 0, 0});
        return at;
    }

    void EmitByte(unsigned char b)
    {
        Reserve(1);
        m_code.push_back(b);
    }

    // Puts a node of op in front of the operand that starts at `at`; the operand moves up by three.
    void InsertNode(unsigned char op, int at)
    {
        Reserve(kHead);
        // Links are distances, so those inside the operand survive the move. A link from earlier
        // code to the operand would not, which is why Branch links a piece only after Piece has
        // finished inserting.
        m_code.insert(m_code.begin() + at, {op, 0, 0});
    }

    int Next(int at) const { return jreg_next(m_code.data(), at); }

    // Links the last node of the chain that starts at `at` to `target`.
    void Tail(int at, int target)
    {
        for (int n = Next(at); n >= 0; n = Next(n))
            at = n;
        // The link holds only a magnitude and the opcode gives its direction: a BACK at 20 aimed
        // at 3 stores 17. A distance of 300 is stored as the bytes 1 and 44.
        int offset = m_code[at] == BACK ? at - target : target - at;
        if (offset <= 0 || offset > kMaxCode)
            Fail("regexp too big");
        m_code[at + 1] = static_cast<unsigned char>(offset >> 8);
        m_code[at + 2] = static_cast<unsigned char>(offset);
    }

    // Links the end of a CHOICE node's alternative to `target`; other nodes are left alone.
    void OperandTail(int at, int target)
    {
        // A CHOICE's own link leads to the next alternative, so the end of its contents has to be
        // reached through the operand right behind it.
        if (m_code[at] == CHOICE)
            Tail(at + kHead, target);
    }

    // Parses alternatives up to the closing parenthesis or the end of the pattern and returns the
    // OPEN node, or the first CHOICE at top level. JREG_WIDTH survives only if every alternative
    // has it, while one alternative with JREG_REPEAT_START is enough to set that flag.
    int Alternation(bool paren, int& flags)
    {
        flags = JREG_WIDTH;
        int ret = -1;
        int group = 0;
        if (paren) {
            if (m_groups >= 9)
                Fail("too many ()");
            // Numbers are given at the opening parenthesis, so in "((a)b)" the outer group is 1
            // and the inner one 2.
            group = ++m_groups;
            ret = EmitNode(static_cast<unsigned char>(OPEN + group));
        }
        for (bool first = true; first || *m_parse == '|'; first = false) {
            if (!first)
                ++m_parse;
            int branchFlags = 0;
            int br = Branch(branchFlags);
            if (ret < 0)
                ret = br;
            else
                Tail(ret, br);
            if (!(branchFlags & JREG_WIDTH))
                flags &= ~JREG_WIDTH;
            flags |= branchFlags & JREG_REPEAT_START;
        }
        int ender = EmitNode(paren ? static_cast<unsigned char>(CLOSE + group) : END);
        // For "a|b" the CHOICE nodes are at 3 and 11 and END is at 19. This call links 11 to 19;
        // the loop then links the ends of both alternatives, the literals at 6 and 14, to 19 as
        // well.
        Tail(ret, ender);
        for (int n = ret; n >= 0; n = Next(n))
            OperandTail(n, ender);
        if (paren) {
            if (*m_parse != ')')
                Fail("Unmatched () ; can't find ')'");
            ++m_parse;
        } else if (*m_parse != 0) {
            Fail("Unmatched () ; extra ')' exists");
        }
        return ret;
    }

    // Chains the pieces of one alternative behind a CHOICE whose own link stays open for
    // Alternation. One piece with width gives the whole branch width, but only the first piece can
    // pass on JREG_REPEAT_START.
    int Branch(int& flags)
    {
        flags = 0;
        int ret = EmitNode(CHOICE);
        int chain = -1;
        while (*m_parse != 0 && *m_parse != '|' && *m_parse != ')') {
            int pieceFlags = 0;
            int latest = Piece(pieceFlags);
            flags |= pieceFlags & JREG_WIDTH;
            if (chain < 0)
                flags |= pieceFlags & JREG_REPEAT_START;
            else
                Tail(chain, latest);
            chain = latest;
        }
        // An empty alternative, as in "a|", still needs an operand for the CHOICE to run and for
        // OperandTail to link.
        if (chain < 0)
            EmitNode(NOTHING);
        return ret;
    }

    int Piece(int& flags)
    {
        int atomFlags = 0;
        int ret = Atom(atomFlags);
        unsigned char op = *m_parse;
        if (!IsRepeat(op)) {
            flags = atomFlags;
            return ret;
        }
        // A loop over an operand that can match nothing could repeat without advancing. "?" tries
        // its operand at most once, so it is allowed.
        if (!(atomFlags & JREG_WIDTH) && op != '?')
            Fail("*+ operand could be empty");
        ++m_parse;
        bool lazy = op != '?' && *m_parse == '?';
        if (lazy)
            ++m_parse;
        flags = op == '+' ? JREG_WIDTH : JREG_REPEAT_START;
        bool simple = (atomFlags & JREG_SIMPLE) != 0;
        if (lazy && op == '*')
            LazyStar(ret);
        else if (lazy)
            LazyPlus(ret);
        else if (op == '*' && simple)
            InsertNode(STAR, ret);
        else if (op == '*')
            LoopStar(ret);
        else if (op == '+' && simple)
            InsertNode(PLUS, ret);
        else if (op == '+')
            LoopPlus(ret);
        else
            Optional(ret);
        if (IsRepeat(*m_parse))
            Fail("nested *?+");
        return ret;
    }

    // CHOICE{x -> BACK to this CHOICE} -> CHOICE{NOTHING} -> NOTHING
    void LoopStar(int x)
    {
        InsertNode(CHOICE, x);
        // The order matters: the operand's end is linked to BACK first, so that the next call,
        // walking the same chain, arrives at BACK and points it at the CHOICE.
        OperandTail(x, EmitNode(BACK));
        OperandTail(x, x);
        Tail(x, EmitNode(CHOICE));
        Tail(x, EmitNode(NOTHING));
    }

    // x -> CHOICE{BACK to x} -> CHOICE{NOTHING} -> NOTHING
    void LoopPlus(int x)
    {
        // BACK must be emitted directly after this CHOICE, because a CHOICE's first alternative is
        // whatever node follows it. Being first, another pass is tried before leaving the loop.
        int loop = EmitNode(CHOICE);
        Tail(x, loop);
        Tail(EmitNode(BACK), x);
        Tail(loop, EmitNode(CHOICE));
        Tail(x, EmitNode(NOTHING));
    }

    // CHOICE{x -> NOTHING} -> CHOICE{NOTHING} -> NOTHING
    void Optional(int x)
    {
        InsertNode(CHOICE, x);
        Tail(x, EmitNode(CHOICE));
        // This node serves twice: it is the empty alternative of the CHOICE just emitted and the
        // common exit of both alternatives.
        int final = EmitNode(NOTHING);
        Tail(x, final);
        OperandTail(x, final);
    }

    // CHOICE{NOTHING -> final} -> CHOICE{x -> BACK to the first CHOICE} -> final NOTHING
    void LazyStar(int x)
    {
        // After the three insertions the CHOICE nodes are at x and x + 6, the NOTHING at x + 3 and
        // the operand at x + 9. The empty alternative comes first, so leaving is tried before
        // another pass.
        InsertNode(CHOICE, x);
        InsertNode(NOTHING, x + kHead);
        InsertNode(CHOICE, x + 2 * kHead);
        int operand = x + 3 * kHead;
        int back = EmitNode(BACK);
        Tail(operand, back);
        Tail(back, x);
        int final = EmitNode(NOTHING);
        Tail(x, x + 2 * kHead);
        Tail(x, final);
        Tail(x + kHead, final);
    }

    // x -> CHOICE{NOTHING -> final} -> CHOICE{BACK to x} -> final NOTHING
    void LazyPlus(int x)
    {
        // The five nodes are emitted in this order so that NOTHING and BACK each directly follow
        // the CHOICE they belong to.
        int stop = EmitNode(CHOICE);
        int nothing = EmitNode(NOTHING);
        int loop = EmitNode(CHOICE);
        int back = EmitNode(BACK);
        int final = EmitNode(NOTHING);
        Tail(x, stop);
        Tail(stop, loop);
        Tail(stop, final);
        Tail(nothing, final);
        Tail(back, x);
    }

    int Atom(int& flags)
    {
        flags = 0;
        unsigned char c = *m_parse;
        switch (c) {
        case '^':
            ++m_parse;
            return EmitNode(BOL);
        case '$':
            ++m_parse;
            return EmitNode(EOL);
        case '.':
            ++m_parse;
            flags = JREG_WIDTH | JREG_SIMPLE;
            return EmitNode(ANY);
        case '[':
            ++m_parse;
            flags = JREG_WIDTH | JREG_SIMPLE;
            return Bracket();
        case '(': {
            ++m_parse;
            int groupFlags = 0;
            int ret = Alternation(true, groupFlags);
            // JREG_SIMPLE is dropped even for a group around one character, since STAR and PLUS
            // repeat a single character node and would bypass OPEN and CLOSE.
            flags = groupFlags & (JREG_WIDTH | JREG_REPEAT_START);
            return ret;
        }
        case '*':
        case '+':
        case '?':
            Fail("?+* follows nothing");
        case '\\':
            return Escape(flags);
        default:
            return Literal(flags);
        }
    }

    int Escape(int& flags)
    {
        unsigned char e = m_parse[1];
        if (e == 0)
            Fail("trailing \\");
        if (e == '<' || e == '>') {
            m_parse += 2;
            return EmitNode(e == '<' ? WORDA : WORDZ);
        }
        if (const CharClass* c = FindClass(e)) {
            m_parse += 2;
            flags = JREG_WIDTH | JREG_SIMPLE;
            BracketSet set;
            set.AddClass(*c);
            return EmitSet(ANYOF, set);
        }
        if (e >= '0' && e <= '9') {
            m_parse += 2;
            // The flags stay 0 because the referenced group may have matched nothing, so "\1*" is
            // rejected while "\1?" compiles.
            return EmitNode(static_cast<unsigned char>(TAG + (e - '0')));
        }
        return Literal(flags);
    }

    // True when the run must end before the byte at the parse position.
    bool EndsRun() const
    {
        unsigned char c = *m_parse;
        if (c == 0 || InSet(".[()|$^", c))
            return true;
        // These are the escapes that Escape turns into nodes of their own. Others, such as "\.",
        // stay in the run as plain characters, and a lone final backslash is left for Escape to
        // report.
        return c == '\\' && (m_parse[1] == 0 || InSet("<>khKdPp0123456789", m_parse[1]));
    }

    int Literal(int& flags)
    {
        int at = EmitNode(EXACTLY);
        int chars = 0;
        for (;;) {
            if (chars > 0 && EndsRun())
                break;
            const unsigned char* before = m_parse;
            int codeBefore = Size();
            if (*m_parse == '\\')
                ++m_parse;
            // Characters are copied whole, so a trail byte that equals "\" or "|" is not taken for
            // an operator.
            int n = jreg_char_len(m_parse);
            for (int i = 0; i < n; ++i)
                EmitByte(*m_parse++);
            ++chars;
            // In "abc*" the star is seen after c, so c is removed from the code and the parse
            // position returns to it. This node keeps "ab", and the next Atom call emits "c"
            // alone, which STAR can repeat.
            if (IsRepeat(*m_parse)) {
                if (chars > 1) {
                    // The repetition takes only the last character: hand it back.
                    m_parse = before;
                    m_code.resize(static_cast<std::size_t>(codeBefore));
                    --chars;
                }
                break;
            }
        }
        EmitByte(0);
        flags = JREG_WIDTH | (chars == 1 ? JREG_SIMPLE : 0);
        return at;
    }

    int Bracket()
    {
        unsigned char op = ANYOF;
        if (*m_parse == '^') {
            op = ANYBUT;
            ++m_parse;
        }
        BracketSet set;
        int kanji = 0;
        // In first place, also after "^", these two are plain members: "[]a]" holds "]" and "a".
        if (*m_parse == ']' || *m_parse == '-')
            set.singles.push_back(*m_parse++);
        while (*m_parse != 0 && *m_parse != ']') {
            // Tested first because the trail byte of a double-byte character can equal "]" or "\".
            if (jreg_is_lead(m_parse))
                BracketKanji(set, kanji);
            else if (*m_parse == '-')
                BracketRange(set);
            else if (*m_parse == '\\')
                BracketEscape(set);
            else
                set.singles.push_back(*m_parse++);
        }
        if (*m_parse != ']')
            Fail("unmatched []");
        ++m_parse;
        return EmitSet(op, set);
    }

    void BracketKanji(BracketSet& set, int& kanji)
    {
        unsigned low = m_parse[0] << 8 | m_parse[1];
        unsigned high = low;
        m_parse += 2;
        if (*m_parse == '-') {
            ++m_parse;
            // After a double-byte character a "-" always needs a double-byte upper end, so unlike
            // after a single byte, a "-" right before "]" is an error here.
            if (!jreg_is_lead(m_parse))
                Fail("invalid [] range");
            high = m_parse[0] << 8 | m_parse[1];
            if (high < low)
                Fail("invalid [] range");
            m_parse += 2;
        }
        // A range counts as one member, and ranges added by class escapes are not counted.
        if (++kanji > kMaxKanjiMembers)
            Fail("too many kanji(multi byte character) in [...]");
        set.AddRange(low, high);
    }

    // A "-" that is not in first place: a literal before "]" or the end, else a range from the byte
    // before it in the pattern (already a member) to the byte after it.
    void BracketRange(BracketSet& set)
    {
        unsigned char last = m_parse[1];
        if (last == ']' || last == 0) {
            set.singles.push_back(*m_parse++);
            return;
        }
        unsigned first = m_parse[-1];
        if (first > last)
            Fail("invalid [] range");
        // For "[a-d]" the "a" is already stored, so only b, c and d are added. The counter is
        // wider than a byte, so an upper end of 0xFF still ends the loop.
        for (unsigned b = first + 1; b <= last; ++b)
            set.singles.push_back(static_cast<unsigned char>(b));
        m_parse += 2;
    }

    void BracketEscape(BracketSet& set)
    {
        unsigned char e = m_parse[1];
        if (e == 0) {
            ++m_parse;  // the end of the pattern: "unmatched []"
            return;
        }
        m_parse += 2;
        if (e == 't')
            set.singles.push_back('\t');
        else if (e == 'n')
            set.singles.push_back('\n');
        else if (const CharClass* c = FindClass(e))
            set.AddClass(*c);
        else
            set.singles.push_back(e);
    }

    // Writes the single bytes, a NUL, the ranges and another NUL. Both terminators are written
    // even for empty lists, because the matcher finds the ranges by skipping past the first:
    // "[ab]" takes 3 + 2 + 2 = 7 bytes.
    int EmitSet(unsigned char op, const BracketSet& set)
    {
        int at = EmitNode(op);
        for (unsigned char b : set.singles)
            EmitByte(b);
        EmitByte(0);
        for (unsigned char b : set.ranges)
            EmitByte(b);
        EmitByte(0);
        return at;
    }

    // The next pattern byte to read. The pattern is not copied, so it must stay valid until Run
    // returns.
    const unsigned char* m_parse;
    std::vector<unsigned char> m_code;
    // The number of the last group opened, which Run stores as the program's group count.
    int m_groups = 0;
};

}  // namespace

void jregerror(const char* message)
{
    if (!message)
        message = "";
    std::size_t n = strnlen(message, sizeof g_errorText - 1);
    std::memcpy(g_errorText, message, n);
    g_errorText[n] = 0;
}

// Returns the shared buffer itself, so a pointer kept by the caller shows the text of later
// errors.
const char* jregerrmsg(void) { return g_errorText; }

jregprog* jregcomp(const char* pattern)
{
    if (!pattern) {
        jregerror("NULL argument");
        return nullptr;
    }
    // The exception ends here, so callers see only null and the error text. Compiler raises its
    // errors before it holds a program, which leaves nothing to free.
    try {
        return Compiler(pattern).Run();
    } catch (const CompileError& e) {
        jregerror(e.message);
        return nullptr;
    }
}
