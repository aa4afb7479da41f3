// The compiler of text scripts: one command per line, optional addresses, delimited patterns and
// replacements converted to the regular-expression syntax, labels resolved to record indices.

#include "script/PluvoCompiler.h"

#include <cstdio>
#include <cstring>

#include "regex/jreg.h"
#include "script/PluvoError.h"
#include "script/PluvoTextFile.h"
#include "script/pluvo.h"
#include "text/SJISText.h"

namespace Kelmora {

namespace {

constexpr std::size_t kLineBuffer = 2048;

using Bytes = const unsigned char*;

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }
bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void SkipBlanks(Bytes& p)
{
    while (IsBlank(*p))
        ++p;
}

// The closing "/" of a delimited expression that starts at p, or null (error text set) when the
// text ends first. In a pattern "/" inside a bracket expression does not close it.
Bytes FindClosing(Bytes p, bool pattern)
{
    bool escaped = false;
    bool bracket = false;
    while (*p) {
        // In Shift-JIS the second byte of a character can equal a backslash or a bracket (0x95
        // 0x5C ends in a backslash), so both bytes are stepped over together. A lead byte just
        // before the terminating zero counts as one byte, or the scan would run past the end.
        if (IsCodePageLeadByte(*p)) {
            p += p[1] ? 2 : 1;
            escaped = false;
            continue;
        }
        if (escaped) {
            escaped = false;
        } else if (*p == '\\') {
            escaped = true;
        } else if (pattern && *p == '[') {
            // Sets a flag and counts nothing, so brackets do not nest. In "a[/]b/" the slash
            // between the brackets is passed over and the last one is returned.
            bracket = true;
        } else if (pattern && *p == ']') {
            bracket = false;
        } else if (*p == '/' && !bracket) {
            return p;
        }
        ++p;
    }
    PluvoSetError("%s", bracket ? "unterminated [...]" : "unterminated regexp; missing '/'");
    return nullptr;
}

// Walks a delimited expression: two-byte characters are copied whole, the byte after a backslash goes to
// escaped and every other byte to plain, each appending its conversion to the text returned.
template <typename Escaped, typename Plain>
std::string ConvertExpression(Bytes begin, Bytes end, Escaped escaped, Plain plain)
{
    std::string out;
    for (Bytes p = begin; p < end;) {
        unsigned char c = *p++;
        if (IsCodePageLeadByte(c)) {
            out += static_cast<char>(c);
            if (p < end)
                out += static_cast<char>(*p++);
        } else if (c == '\\' && p < end) {
            escaped(out, *p++);
        } else {
            plain(out, c);
        }
    }
    return out;
}

// Script pattern syntax to the syntax of the regular-expression compiler.
std::string ConvertPattern(Bytes begin, Bytes end)
{
    // The escapes "\n" and "\t" become the bytes themselves; other escapes keep their backslash.
    // With TraditionalParen set, the two spellings of a parenthesis trade places: "\(a\)(" comes
    // out as "(a)\(". Without it both pass unchanged.
    return ConvertExpression(
        begin, end,
        [](std::string& out, unsigned char e) {
            if (e == 'n')
                out += '\n';
            else if (e == 't')
                out += '\t';
            else if ((e == '(' || e == ')') && TraditionalParen)
                out += static_cast<char>(e);
            else
                out.append({'\\', static_cast<char>(e)});
        },
        [](std::string& out, unsigned char c) {
            if ((c == '(' || c == ')') && TraditionalParen)
                out += '\\';
            out += static_cast<char>(c);
        });
}

// Unlike in a pattern, a backslash survives only before a digit, "&" or another backslash, where
// it still tells the escaped form from the plain byte. Elsewhere it is dropped, and "\n" becomes a
// line break: "a\/\1" comes out as "a/\1".
std::string ConvertReplacement(Bytes begin, Bytes end)
{
    return ConvertExpression(
        begin, end,
        [](std::string& out, unsigned char e) {
            if ((e >= '0' && e <= '9') || e == '&' || e == '\\')
                out.append({'\\', static_cast<char>(e)});
            else
                out += e == 'n' ? '\n' : static_cast<char>(e);
        },
        [](std::string& out, unsigned char c) { out += static_cast<char>(c); });
}

bool CompilePattern(Bytes begin, Bytes end, PluvoProgram& program)
{
    program.reset(jregcomp(ConvertPattern(begin, end).c_str()));
    if (!program)
        PluvoSetError("%s", jregerrmsg());
    return program != nullptr;
}

// A "/re/" or "$" address at p; p moves past it.
bool ParseAddress(Bytes& p, PluvoAddress& address)
{
    // Anything but "$" is taken for an opening slash without a test, so callers check the first
    // byte before they call.
    if (*p == '$') {
        address.kind = PluvoAddress::LastLine;
        ++p;
        return true;
    }
    Bytes close = FindClosing(p + 1, true);
    if (!close || !CompilePattern(p + 1, close, address.program))
        return false;
    // Set only after the program has compiled, so a Pattern address made here has a program to
    // run; on failure neither the kind nor p changes.
    address.kind = PluvoAddress::Pattern;
    p = close + 1;
    return true;
}

// A label: the bytes up to the first white space; a lead byte takes the byte after it along.
std::string ReadLabel(Bytes p)
{
    SkipBlanks(p);
    std::string label;
    while (*p && !IsSpace(*p)) {
        if (IsCodePageLeadByte(*p) && p[1])
            label += static_cast<char>(*p++);
        label += static_cast<char>(*p++);
    }
    return label;
}

// Blocks become jumps to made-up labels. A "{" and the "}" after it read the same counter value,
// and "}" then raises it, so the first block uses "{}0" and the next one "{}1".
std::string BlockLabel(const int* blocks) { return "{}" + std::to_string(blocks ? *blocks : 0); }

int ParseSubstitution(Bytes p, PluvoCmd& cmd)
{
    if (!p[1]) {  // no delimiter: nothing after the "s"
        PluvoSetError("%s", "unterminated regexp; missing '/'");
        return -1;
    }
    Bytes pattern = p + 2;
    Bytes patternEnd = FindClosing(pattern, true);
    if (!patternEnd)
        return -1;
    // The slash that closes the pattern also opens the replacement. In "s/a/b/g" the pattern is
    // byte 2, its slash byte 3, the replacement byte 4 and the last slash byte 5; byte 6 is the
    // "g" that selects PLUVO_SUBG.
    Bytes replacement = patternEnd + 1;
    Bytes replacementEnd = FindClosing(replacement, false);
    if (!replacementEnd)
        return -1;
    if (!CompilePattern(pattern, patternEnd, cmd.pattern))
        return -1;
    cmd.replacement = ConvertReplacement(replacement, replacementEnd);
    cmd.type = replacementEnd[1] == 'g' ? PLUVO_SUBG : PLUVO_SUB;
    return 0;
}

int ParseLetter(Bytes p, PluvoCmd& cmd, int* blocks)
{
    switch (*p) {
    case 's':
        return ParseSubstitution(p, cmd);
    case ':':
        cmd.type = PLUVO_LABEL;
        cmd.label = ReadLabel(p + 1);
        return 0;
    case 'b':
        cmd.type = cmd.first.kind != PluvoAddress::None ? PLUVO_MACTH : PLUVO_JUMP;
        cmd.targetLabel = ReadLabel(p + 1);
        return 0;
    case '{':
        // The interpreter takes this jump when the address does not select the line, which skips
        // the body and lands on the label record of "}". A selected line goes on to the next
        // record, the first one of the body.
        cmd.type = PLUVO_NOMACTH;
        cmd.targetLabel = BlockLabel(blocks);
        return 0;
    case '}':
        cmd.type = PLUVO_LABEL;
        cmd.label = BlockLabel(blocks);
        if (blocks)
            ++*blocks;
        return 0;
    case 'N':
        cmd.type = PLUVO_ADDPTN;
        return 0;
    case 'd':
        cmd.type = PLUVO_DELPTN;
        return 0;
    case 'p':
        cmd.type = PLUVO_PRINT;
        return 0;
    case 'q':
        cmd.type = PLUVO_QUIT;
        return 0;
    default:
        PluvoSetError("%s", "invalid command");
        return -1;
    }
}

// Resolves every jump to the last record carrying its label; labels are dropped afterwards.
bool ResolveLabels(std::vector<PluvoCmd>& table)
{
    for (PluvoCmd& cmd : table) {
        if (!cmd.targetLabel)
            continue;
        cmd.target = -1;
        // Counting down makes the last of several equal labels win; the test comes before the
        // decrement, so index 0 is searched too.
        for (std::size_t i = table.size(); i-- > 0;) {
            if (table[i].label == cmd.targetLabel) {
                cmd.target = static_cast<int32_t>(i);
                break;
            }
        }
        if (cmd.target < 0) {
            PluvoSetError("Can't find label for jumo to '%s'", cmd.targetLabel->c_str());
            return false;
        }
    }
    // A separate pass, since a label dropped in the first one would be missing for later jumps to
    // it.
    for (PluvoCmd& cmd : table) {
        cmd.label.reset();
        cmd.targetLabel.reset();
    }
    return true;
}

// Joins a line that ends in a backslash with the next one: the backslash and line break become the
// escape "\n". Returns the reads done.
int ReadContinuation(std::FILE* file, char* buf)
{
    int reads = 0;
    for (;;) {
        std::size_t len = std::strlen(buf);
        if (len <= 2 || buf[0] == '#' || buf[len - 1] != '\n' || buf[len - 2] != '\\')
            return reads;
        // For "s/a/b\" and its line break, len is 7: byte 6, the break, becomes "n", and the next
        // line is read from byte 7 on, over the old terminating zero. The loop then tests the
        // longer text again, so several lines can be joined.
        buf[len - 1] = 'n';
        if (kLineBuffer - len < 2 || !PluvoReadScriptLine(file, buf + len, kLineBuffer - len))
            return reads;
        ++reads;
    }
}

bool IsSkippedLine(const char* buf)
{
    auto p = reinterpret_cast<Bytes>(buf);
    SkipBlanks(p);
    return *p == '#' || *p == '\n' || *p == '\r' || *p == 0;
}

int ParseLines(std::FILE* file, std::vector<PluvoCmd>& table)
{
    char buf[kLineBuffer] = {};
    int reads = 0;
    int blocks = 0;
    while (PluvoReadScriptLine(file, buf, sizeof buf)) {
        ++reads;
        reads += ReadContinuation(file, buf);
        if (!IsSkippedLine(buf)) {
            // One place is kept for the end record that PluvoParseScript adds: with a limit of M
            // the table takes M - 1 commands.
            if (table.size() + 1 >= kPluvoMaxCmds) {
                PluvoSetError("too many commands (at most %zu)", kPluvoMaxCmds - 1);
                return reads + 1;
            }
            table.emplace_back();
            // Parses in place, so a failure leaves a half-filled record in the table, which
            // PluvoParseScript then clears. At least one read is done by now, so the value
            // returned is 2 or more and cannot be mistaken for 0 or -1.
            if (PluvoParseCommand(buf, table.back(), &blocks) != 0)
                return reads + 1;
        }
        std::memset(buf, 0, sizeof buf);
    }
    return 0;
}

const char* ListingWord(int32_t type)
{
    // The type is the index, so the words must stay in the order of the PLUVO_ constants up to
    // PLUVO_END.
    static const char* const kWords[] = {"",       "sub ",   "subg ",  "addptn ",    "delptn ", "quit ",
                                         "print ", "jump  ", "macth  ", "no macth  ", "label ",  ""};
    return type >= 0 && type <= PLUVO_END ? kWords[type] : "";
}

}  // namespace

// cmd has to be a fresh record, because an address that the line lacks is not reset. For "/a/,$ d"
// the first address is a pattern, the second is the last line, and "d" gives PLUVO_DELPTN.
int PluvoParseCommand(const char* line, PluvoCmd& cmd, int* blocks)
{
    auto p = reinterpret_cast<Bytes>(line);
    SkipBlanks(p);
    if (*p == '/' || *p == '$') {
        if (!ParseAddress(p, cmd.first))
            return -1;
        SkipBlanks(p);
        if (*p == ',') {
            ++p;
            SkipBlanks(p);
            if (*p != '/' && *p != '$') {
                PluvoSetError("%s", "invalid second address");
                return -1;
            }
            if (!ParseAddress(p, cmd.second))
                return -1;
        }
    }
    SkipBlanks(p);
    return ParseLetter(p, cmd, blocks);
}

int PluvoParseScript(const std::string& path, std::vector<PluvoCmd>& table, const std::string& listing)
{
    table.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        PluvoSetError("Can't open \"%s\".", path.c_str());
        return -1;
    }
    int result = ParseLines(file, table);
    std::fclose(file);
    if (result == 0) {
        // The lines "/x/{", "p" and "}" give records 0 to 2 and this end record is 3; resolving
        // the labels then sets the target of record 0 to 2.
        table.emplace_back();
        table.back().type = PLUVO_END;
        if (!ResolveLabels(table))
            result = -1;
    }
    if (result != 0) {
        table.clear();
        return result;
    }
    PluvoWriteListing(listing, table);
    return 0;
}

void PluvoWriteListing(const std::string& path, const std::vector<PluvoCmd>& table)
{
    if (path.empty())
        return;
    PluvoTextWriter out;
    if (!out.Open(path))
        return;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const PluvoCmd& cmd = table[i];
        std::string line = std::to_string(i) + " ";
        // A pattern address shows as a space only, as the compiler stores no pattern text:
        // "/a/,$d" in record 0 is listed as "0  ,$ delptn ".
        if (cmd.first.kind != PluvoAddress::None)
            line += cmd.first.kind == PluvoAddress::LastLine ? "$ " : " ";
        if (cmd.second.kind != PluvoAddress::None)
            line += cmd.second.kind == PluvoAddress::LastLine ? ",$ " : ", ";
        if (cmd.type == PLUVO_SUB || cmd.type == PLUVO_SUBG)
            line += "ptn=  sub= " + cmd.replacement + " ";
        line += ListingWord(cmd.type);
        if (cmd.type == PLUVO_JUMP || cmd.type == PLUVO_MACTH || cmd.type == PLUVO_NOMACTH)
            line += std::to_string(cmd.target);
        line += "\n";
        out.Write(line);
    }
    out.Close();
}

}  // namespace Kelmora
