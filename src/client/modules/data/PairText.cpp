/*
 * Classifies, measures and normalizes Shift-JIS text byte by byte, maps phrase types to kinds, and
 * writes and finds numbered part marks. Most scans step over a lead byte together with its trail
 * byte, so that a trail byte is not read as a character of its own. Both normalizing entry points
 * run one loop, which widens half-width kana and merges sound marks into the kana before them. The
 * tail carry and the wait-cursor count and handler are file-wide and unlocked, so GetSjisTailCarry
 * answers for the latest CheckSjisTail call.
 */
#include "modules/data/PairText.h"

#include "modules/data/CdataNDefs.h"
#include "notifex/CmsgApi.h"

#include <array>
#include <cstdio>
#include <cstring>

// Pins the class boundaries the normalizing loop branches on. 0xA0 has to count as half-width kana
// because it is the first index of kHalfToFull.
static_assert(GetCharClass(0x81) == kNClassLead && GetCharClass(0xA0) == kNClassHalfKana &&
              GetCharClass(0x7F) == kNClassOther && GetCharClass(' ') == kNClassBlank &&
              GetCharClass(0x1B) == kNClassEscape && GetCharClass(0x1C) == kNClassFileSep &&
              GetCharClass('A') == kNClassSingle);

namespace {

// Rewritten by each CheckSjisTail call and read through GetSjisTailCarry.
int16_t g_nSjisTailCarry = 0;

constexpr uint16_t kFullSpace = 0x8140;
constexpr uint16_t kProlongedMark = 0x815B;
constexpr uint8_t kVoicedMark = 0xDE;
constexpr uint8_t kSemiVoicedMark = 0xDF;

// Full-width counterparts of the half-width bytes 0xA0 to 0xDF.
constexpr std::array<uint16_t, 64> kHalfToFull = {
    0x8140, 0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, // A0-A7
    0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, // A8-AF
    0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, // B0-B7
    0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, // B8-BF
    0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, // C0-C7
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, // C8-CF
    0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, // D0-D7
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B, // D8-DF
};

// Katakana that take the voiced mark (KA .. TO), and HA .. HO, which also take the semi-voiced one.
constexpr std::array<uint16_t, 15> kVoicedBases = {0x834A, 0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358,
                                                   0x835A, 0x835C, 0x835E, 0x8360, 0x8363, 0x8365, 0x8367};
constexpr std::array<uint16_t, 5> kHaRow = {0x836E, 0x8371, 0x8374, 0x8377, 0x837A};
// U needs its own pair of constants because its voiced form is not the next code, as it is for the
// bases in the tables above.
constexpr uint16_t kKatakanaU = 0x8345;
constexpr uint16_t kKatakanaVu = 0x8394;

// ASCII spellings of the bytes 0x80 to 0xFF read as Windows-1252.
constexpr std::array<const char*, 128> kWesternSpelling = {
    "C", " ", ",", "f", "\"", "...", "!", "!!", "^", "0/00", "S", "<", "OE", " ", "Z", " ",
    " ", "`", "'", "\"", "\"", "*", "-", "-", "~", "TM", "s", ">", "oe", " ", "z", "Y",
    " ", "!", "c.", "l.", "*", "Yen", "|", "Section", ":", "(C)", "a", "<<", "-", "-", "(R)", "-",
    "deg.", "+/-", "2", "3", "'", "micro", "|", "*", ",", "1", "0", ">>", "1/4", "1/2", "3/4", "?",
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "*", "PHI", "U", "U", "U", "U", "Y", "P", "B",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "o", "n", "o", "o", "o", "o", "o", "/", "phi", "u", "u", "u", "u", "y", "p", "Y",
};

// One external phrase type with its kind in each direction; the EJ and JE kinds of a type can
// differ.
struct DphraseTypeRow
{
    int16_t nExternal;
    int16_t nKindEJ;
    int16_t nKindJE;
};

// Type 5 has no row: it falls through to kind 0, which kKindToTypeEJ turns back into 5.
constexpr std::array<DphraseTypeRow, 8> kTypeToKind = {{
    {4, 1, 0}, {6, 2, 0}, {7, 5, 0}, {8, 6, 2}, {9, 4, 3}, {10, 7, 5}, {11, 3, 4}, {12, 8, 1},
}};

// Indexed by kind, the reverse of kTypeToKind. In the JE table a 0 marks a kind without a type.
constexpr std::array<int16_t, 9> kKindToTypeEJ = {5, 4, 6, 11, 9, 7, 8, 10, 12};
constexpr std::array<int16_t, 9> kKindToTypeJE = {0, 12, 8, 9, 11, 10, 0, 0, 0};

bool Contains(const auto& table, uint16_t code)
{
    for (uint16_t c : table) {
        if (c == code) return true;
    }
    return false;
}

// Answers the code of prev with the mark applied, or 0 when the two do not combine. The code table
// puts the marked forms right behind the base: KA 0x834A becomes 0x834B, and HA 0x836E becomes
// 0x836F with the voiced mark and 0x8370 with the semi-voiced one.
uint16_t CombineSoundMark(uint16_t prev, uint8_t mark)
{
    if (mark == kVoicedMark) {
        if (prev == kKatakanaU) return kKatakanaVu;
        if (Contains(kVoicedBases, prev) || Contains(kHaRow, prev)) return static_cast<uint16_t>(prev + 1);
    }
    if (mark == kSemiVoicedMark && Contains(kHaRow, prev)) return static_cast<uint16_t>(prev + 2);
    return 0;
}

void PutCode(uint8_t* out, int32_t& w, uint16_t code)
{
    out[w++] = static_cast<uint8_t>(code >> 8);
    out[w++] = static_cast<uint8_t>(code & 0xFF);
}

// Reads up to n bytes or the first zero byte and answers the bytes written, without adding a
// terminator. The caller must provide the room: output can reach twice the input, since one kana
// byte becomes two, and seven times with western set ("Section" is the longest spelling). prev
// holds the last double-byte code so that a following sound mark can join it; other characters
// reset it to 0.
int32_t NormalizeImpl(uint8_t* out, const uint8_t* in, int32_t n, int16_t quote, int16_t western, bool joinLines)
{
    int32_t w = 0;
    int32_t i = 0;
    uint16_t prev = 0;
    while (n > 0 && in[i] != 0) {
        const uint8_t b = in[i];
        if (b == '\r' && n >= 2 && in[i + 1] == '\n') {
            if (joinLines) {
                // The quote flag also decides whether joined lines are parted by a space.
                if (quote) out[w++] = ' ';
                prev = 0;
                i += 2;
                n -= 2;
            } else {
                // Only the CR is skipped here; the LF is handled on the next pass and gives the
                // single line feed.
                ++i;
                --n;
            }
            continue;
        }
        if (IsLineBreakByte(b)) {
            out[w++] = '\n';
            prev = 0;
            ++i;
            --n;
            continue;
        }
        if (western) {
            if (b >= 0x80) {
                const char* s = kWesternSpelling[b - 0x80];
                const size_t len = std::strlen(s);
                std::memcpy(out + w, s, len);
                w += static_cast<int32_t>(len);
            } else {
                out[w++] = b;
            }
            ++i;
            --n;
            continue;
        }
        const uint16_t cls = GetCharClass(b);
        if (cls == kNClassSingle || cls == kNClassBlank) {
            out[w++] = b;
            prev = 0;
            ++i;
            --n;
        } else if (cls == kNClassLead) {
            // A lead byte at the very end is kept as it is, since its trail byte may not have
            // arrived. One followed by an invalid trail byte is dropped instead, and that next
            // byte is then read on its own.
            if (n < 2) {
                out[w++] = b;
                ++i;
                --n;
            } else if (IsSjisTrailChar(in[i + 1])) {
                // prev is set even when the quote shrinks to one ASCII byte. That is harmless,
                // because quote codes lie below the katakana range HalfKanaToFull combines with.
                prev = static_cast<uint16_t>((b << 8) | in[i + 1]);
                uint8_t ascii = 0;
                if (quote && CurlyQuoteToAscii(prev, &ascii)) {
                    out[w++] = ascii;
                } else {
                    out[w++] = b;
                    out[w++] = in[i + 1];
                }
                i += 2;
                n -= 2;
            } else {
                prev = 0;
                ++i;
                --n;
            }
        } else if (cls == kNClassHalfKana) {
            const uint16_t f = HalfKanaToFull(prev, b);
            if (f != 0) {
                PutCode(out, w, f);
                prev = f;
            } else if (w >= 2) {
                // A result of 0 means the mark was merged into prev, whose two bytes were the last
                // ones written, so they are replaced. KA then the voiced mark writes 0x834A and
                // overwrites it with 0x834B.
                w -= 2;
                PutCode(out, w, prev);
            }
            ++i;
            --n;
        } else {
            prev = 0;
            // Of the remaining bytes only escape (27) survives; the others are dropped.
            if (b == 27) out[w++] = b;
            ++i;
            --n;
        }
    }
    return w;
}

} // namespace


int16_t IsTypedTextByte(uint8_t b)
{
    return b == 9 || b == 10 || b == 13 || (b >= 32 && b <= 126) || IsHalfKana(b);
}

// With bracketFlag 1, square and curly brackets count as part of a word; round ones are delimiters
// either way.
int16_t IsWordDelimiter(uint8_t b, int16_t bracketFlag)
{
    if ((b >= 9 && b <= 13) || b == ' ' || b == '!' || b == '&' || (b >= '(' && b <= '/') || (b >= ':' && b <= '?') ||
        b == '\\')
        return 1;
    if (bracketFlag != 1 && (b == '[' || b == ']' || b == '{' || b == '}')) return 1;
    return 0;
}

// Answers 0 only for a CR or LF right after a hyphen.
int16_t IsBlankVisibleAfter(int16_t afterHyphen, uint8_t b) { return !(afterHyphen && (b == '\r' || b == '\n')); }


// Reads two bytes, so p must not point at a last single byte. Answers 0 for symbols and the
// full-width space, 1 for katakana and the prolonged mark, 2 for hiragana, 3 for other valid codes
// up to 0xEAA4 and -1 for the rest. Full-width letters such as 0x8260 therefore also give 3.
int16_t GetDbcsKind(const uint8_t* p)
{
    const uint16_t c = static_cast<uint16_t>((p[0] << 8) | p[1]);
    if (c >= 0x8141 && c <= 0x81AC && c != 0x817F) return c == kProlongedMark ? 1 : 0;
    if (c >= 0x8340 && c <= 0x8396 && c != 0x837F) return 1;
    if (c >= 0x829F && c <= 0x82F1) return 2;
    if (!IsSjisLeadChar(p[0]) || !IsSjisTrailChar(p[1])) return -1;
    if (c == kFullSpace) return 0;
    if (c >= 0x8140 && c <= 0xEAA4) return 3;
    return -1;
}

int16_t PhraseTypeToKind(int16_t externalType, int16_t ejFlag)
{
    for (const auto& row : kTypeToKind) {
        if (row.nExternal == externalType) return ejFlag == 1 ? row.nKindEJ : row.nKindJE;
    }
    return 0;
}

int16_t PhraseKindToType(int16_t typeWord, int16_t ejFlag)
{
    const int kind = typeWord & kNPhraseKindMask;
    if (kind >= static_cast<int>(kKindToTypeEJ.size())) return 0;
    if (ejFlag == 1) return kKindToTypeEJ[kind];
    // Kind 0 has no JE table entry of its own; the family bits choose between 0 and 15.
    if (kind == 0) return (typeWord & kNPhraseFamilyMask) == 0 ? 0 : 15;
    return kKindToTypeJE[kind];
}

// Not a two-way mapping: EJ type 8 gives 10, while JE type 10 gives 7. Types without an entry give
// 0.
int16_t OppositePhraseType(int16_t externalType, int16_t ejFlag)
{
    struct Pair
    {
        int16_t from, to;
    };
    static constexpr std::array<Pair, 6> kFromEJ = {{{4, 12}, {6, 8}, {7, 10}, {8, 10}, {9, 11}, {11, 9}}};
    static constexpr std::array<Pair, 6> kFromJE = {{{0, 5}, {8, 6}, {9, 11}, {10, 7}, {11, 9}, {12, 4}}};
    for (const auto& p : (ejFlag == 1 ? kFromEJ : kFromJE)) {
        if (p.from == externalType) return p.to;
    }
    return 0;
}

// Bytes that are not half-width kana come back unchanged. On 0 the mark has been merged into prev,
// and the caller must replace the character it already wrote.
uint16_t HalfKanaToFull(uint16_t& prev, uint8_t b)
{
    if (!IsHalfKana(b)) return b;
    if (prev >= 0x8341 && prev <= 0x8396) {
        const uint16_t combined = CombineSoundMark(prev, b);
        if (combined != 0) {
            prev = combined;
            return 0;
        }
    }
    return kHalfToFull[b - 0xA0];
}

int16_t CurlyQuoteToAscii(uint16_t code, uint8_t* out)
{
    if (out == nullptr) return 0;
    if (code == 0x8165 || code == 0x8166) {
        *out = '\'';
        return 1;
    }
    if (code == 0x8167 || code == 0x8168) {
        *out = '"';
        return 1;
    }
    return 0;
}

int32_t NormalizeText(uint8_t* out, const uint8_t* in, int32_t length, int16_t quoteFlag, int16_t westernFlag)
{
    return NormalizeImpl(out, in, length, quoteFlag, westernFlag, false);
}

int32_t NormalizeTextJoinLines(uint8_t* out, const uint8_t* in, int32_t length, int16_t quoteFlag,
                               int16_t westernFlag)
{
    return NormalizeImpl(out, in, length, quoteFlag, westernFlag, true);
}

int16_t StrNormalizeText(std::string& text)
{
    if (text.empty()) return 0;
    // Twice the size is enough only because the western flag is 0 below.
    std::string out(2 * text.size() + 1, '\0');
    const int32_t n = NormalizeText(reinterpret_cast<uint8_t*>(out.data()),
                                    reinterpret_cast<const uint8_t*>(text.c_str()), static_cast<int32_t>(text.size()),
                                    1, 0);
    out.resize(static_cast<size_t>(n));
    if (out == text) return 0;
    text = std::move(out);
    return 1;
}

int32_t CountCrLfPairs(const uint8_t* text, int32_t length)
{
    int32_t n = 0;
    for (int32_t i = 0; i + 1 < length; ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n') ++n;
    }
    return n;
}

// Answers 1 when the bytes read as Shift-JIS, also if the last is a lead byte still waiting for
// its trail. The carry becomes 1 for such a lead byte or a final CR, whose LF may follow. A lead
// byte before a wrong trail sets it too, but there the answer is 0.
int16_t CheckSjisTail(const uint8_t* text, int32_t length)
{
    g_nSjisTailCarry = 0;
    int32_t i = 0;
    while (i < length) {
        const uint8_t b = text[i];
        if (IsSjisLeadChar(b)) {
            if (i + 1 >= length) {
                g_nSjisTailCarry = 1;
                return 1;
            }
            if (!IsSjisTrailChar(text[i + 1])) {
                g_nSjisTailCarry = 1;
                return 0;
            }
            i += 2;
            continue;
        }
        if (GetCharClass(b) == kNClassOther) return 0;
        ++i;
    }
    if (length > 0 && text[length - 1] == '\r') g_nSjisTailCarry = 1;
    return 1;
}

int16_t GetSjisTailCarry() { return g_nSjisTailCarry; }

// Answers 2 if a "<$" occurs, 1 for a plain "<", and 0 unless some ">" comes after a "<". So "a >
// b <" gives 0. The scan stops after 32768 bytes.
int16_t GetTagKind(const char* text)
{
    if (text == nullptr || text[0] == '\0') return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    int16_t kind = 0;
    bool open = false;
    bool close = false;
    for (int32_t i = 0; i < 32768 && p[i] != 0; ++i) {
        if (IsSjisLeadChar(p[i])) {
            if (p[i + 1] == 0) break;
            ++i;
            continue;
        }
        if (p[i] == '<') {
            open = true;
            if (p[i + 1] == '$') kind = 2;
            else if (kind == 0) kind = 1;
        } else if (p[i] == '>' && open) {
            close = true;
        }
    }
    return (open && close) ? kind : 0;
}

// A negative limit measures up to the zero byte. A double-byte character counts 2 even when the
// limit falls between its bytes.
int32_t TextColumnWidth(const uint8_t* text, int32_t limit)
{
    int32_t width = 0;
    for (int32_t i = 0; (limit < 0 || i < limit) && text[i] != 0;) {
        if (IsSjisLeadChar(text[i])) {
            width += 2;
            // Stepping by two here would jump over the terminator.
            if (text[i + 1] == 0) break;
            i += 2;
        } else {
            width += (IsBlankChar(text[i]) && IsLineBreakByte(text[i])) ? 2 : 1;
            ++i;
        }
    }
    return width;
}

void SetStatusText(const char* text)
{
    // Passed as an argument, so that a "%" in the text is shown as it stands.
    CmsgApi::Shared().Display(CmsgType::kStatus, "%s", text ? text : "");
}

void SystemBeep() { CmsgApi::Shared().Display(CmsgType::kBeep, 0u); }

namespace {
int g_waitCursorCount = 0;
std::function<void(bool)> g_waitCursorHandler;
}  // namespace

// Calls nest, and the handler hears only the outermost pair: on, on, off, off calls it at the
// first and the last. An off without a matching on is ignored.
void SetWaitCursor(int on)
{
    if (on) {
        if (++g_waitCursorCount == 1 && g_waitCursorHandler)
            g_waitCursorHandler(true);
    } else if (g_waitCursorCount > 0) {
        if (--g_waitCursorCount == 0 && g_waitCursorHandler)
            g_waitCursorHandler(false);
    }
}

int GetWaitCursorCount() { return g_waitCursorCount; }

// The new handler is not told the current state; set during a wait, it first hears the closing
// false.
void SetWaitCursorHandler(std::function<void(bool busy)> handler) { g_waitCursorHandler = std::move(handler); }

std::string PartMarkText(size_t index)
{
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%05zu", index);
    // snprintf answers the full length even if it had to cut, so an index with too many digits
    // gives an empty text, not a wrong mark. Index 7 prints as 00007.
    if (n != static_cast<int>(kPartMarkDigits)) return {};
    return std::string("\x81\xF5") + digits;
}

// Moves by whole characters, so a 0x81 that is the trail byte of another character does not start
// a mark. Each entry holds the offsets of the mark's first and last byte and its number.
std::vector<DpartMarkAt> FindPartMarks(std::string_view text)
{
    std::vector<DpartMarkAt> marks;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<uint8_t>(text[i]);
        if (!IsSjisLeadChar(b) || i + 1 >= text.size()) {
            ++i;
            continue;
        }
        if (b == 0x81 && static_cast<uint8_t>(text[i + 1]) == 0xF5) {
            size_t end = i + 2;
            size_t index = 0;
            while (end < text.size() && end - i - 2 < kPartMarkDigits && text[end] >= '0' && text[end] <= '9')
                index = index * 10 + static_cast<size_t>(text[end++] - '0');
            // With too few digits the two bytes are passed over as an ordinary character; digits
            // beyond the required count stay outside the mark.
            if (end - i - 2 == kPartMarkDigits) {
                marks.push_back({i, end - 1, index});
                i = end;
                continue;
            }
        }
        i += 2;
    }
    return marks;
}
