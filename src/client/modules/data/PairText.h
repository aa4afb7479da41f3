#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Text helpers of the pair document module. Texts are Shift-JIS byte strings (code page 932);
// a double-byte character is a lead byte followed by a trail byte. Only CheckSjisTail keeps state
// (one process-wide carry flag); everything else is a pure function.

// Byte tests: each answers 1 or 0. Inline: the import tests every byte of a document several times.
inline int16_t IsSjisLeadChar(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline int16_t IsSjisTrailChar(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
inline int16_t IsBlankChar(uint8_t b) { return (b >= 9 && b <= 13) || b == 32; }
inline int16_t IsLineBreakByte(uint8_t b) { return b >= 10 && b <= 13; }
inline int16_t IsHalfKana(uint8_t b) { return b >= 0xA0 && b <= 0xDF; }
// What the editor accepts as a typed character.
int16_t IsTypedTextByte(uint8_t b);
// Word separators; the brackets [ ] { } count unless the bracket flag is 1.
int16_t IsWordDelimiter(uint8_t b, int16_t bracketFlag);
// Whether a derived blank may be shown: a carriage return or line feed right after a hyphen stays hidden.
int16_t IsBlankVisibleAfter(int16_t afterHyphen, uint8_t b);

// The class word (0x0000 .. 0x7000) of one byte; the trail class comes from context, never from here.
// A table of all 256 answers, looked up inline.
namespace pairtext_detail {
constexpr uint16_t ClassOfByte(uint8_t b)
{
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) return 0x1000;  // lead
    if (b >= 0xA0 && b <= 0xDF) return 0x6000;                                 // half-width kana
    if (b >= 0x7F) return 0x3000;                                              // other
    if ((b >= 9 && b <= 13) || b == 32) return 0x4000;                         // blank
    if (b == 0x1A || b == 0x1B) return 0x5000;                                 // escape
    if (b == 0x1C) return 0x7000;                                              // file separator
    if (b >= 0x21 && b <= 0x7E) return 0x0000;                                 // single
    return 0x3000;
}
struct DclassTable {
    uint16_t cls[256];
    constexpr DclassTable() : cls()
    {
        for (int b = 0; b < 256; ++b) cls[b] = ClassOfByte(static_cast<uint8_t>(b));
    }
};
inline constexpr DclassTable kClassTable{};
} // namespace pairtext_detail
constexpr uint16_t GetCharClass(uint8_t b) { return pairtext_detail::kClassTable.cls[b]; }

// Kind of the double-byte character at p (two readable bytes): 1 katakana and the prolonged-sound mark,
// 2 hiragana, 3 other JIS characters, 0 symbols and the full-width space, -1 anything else.
int16_t GetDbcsKind(const uint8_t* p);

// Internal phrase kind of an engine phrase type, and back; the flag is 1 for English-to-Japanese.
int16_t PhraseTypeToKind(int16_t externalType, int16_t ejFlag);
int16_t PhraseKindToType(int16_t typeWord, int16_t ejFlag);
// The external type of the same kind in the other direction.
int16_t OppositePhraseType(int16_t externalType, int16_t ejFlag);

// Half-width katakana byte to its full-width code. A sound mark that combines with the full-width
// katakana in prev replaces prev in place and answers 0; a byte that is not half-width katakana
// comes back unchanged.
uint16_t HalfKanaToFull(uint16_t& prev, uint8_t b);

// 1 and the ASCII quote in out when code is one of the four curly quotation marks, else 0.
int16_t CurlyQuoteToAscii(uint16_t code, uint8_t* out);

// Normalises text entering a document from outside. Writes no NUL; answers the bytes written.
// The output must hold 7 bytes per input byte with the Western flag, 2 per input byte otherwise.
int32_t NormalizeText(uint8_t* out, const uint8_t* in, int32_t length, int16_t quoteFlag, int16_t westernFlag);
// As NormalizeText, but a carriage return and line feed pair becomes one space with the quote flag
// and disappears without it.
int32_t NormalizeTextJoinLines(uint8_t* out, const uint8_t* in, int32_t length, int16_t quoteFlag,
                               int16_t westernFlag);
// Normalises a string in place with the quote flag; 1 when it changed.
int16_t StrNormalizeText(std::string& text);
int32_t CountCrLfPairs(const uint8_t* text, int32_t length);

// Checks one block of a file read in blocks: 0 when the block is not Shift-JIS text. The carry flag
// (GetSjisTailCarry) tells the reader to hold the last byte back for the next block.
int16_t CheckSjisTail(const uint8_t* text, int32_t length);
int16_t GetSjisTailCarry();

// 0 no tags, 1 "<...>" tags, 2 tags of the "<$" kind.
int16_t GetTagKind(const char* text);
// Display columns of a text up to NUL or the byte limit.
int32_t TextColumnWidth(const uint8_t* text, int32_t limit);

// User-interface conveniences. Both go through the message display, which the window program routes
// to its main window: a status text (UTF-8) to the status bar, the beep to the system sound.
void SetStatusText(const char* text);
void SystemBeep();

// The application's wait cursor: a non-zero argument raises its count by one, 0 lowers it (never
// below 0). The hourglass shows while the count is above 0; the window program installs the handler
// that shows and hides it, called with true when the count leaves 0 and false when it returns there.
// GUI thread only.
void SetWaitCursor(int on);
int GetWaitCursorCount();
void SetWaitCursorHandler(std::function<void(bool busy)> handler);

// The part marks inside a sentence: "†" followed by the index of a part of the document's part list
// in exactly five decimal digits (so that digits of the text after it are never read as its own),
// which stands for markup written back in its place. Each answer is the first and the last byte of
// one mark, in text order; any other "†" is text.
struct DpartMarkAt {
    size_t first;
    size_t last;
    size_t index;
};
inline constexpr size_t kPartMarkDigits = 5;
std::string PartMarkText(size_t index);  // empty when the index does not fit the digits
std::vector<DpartMarkAt> FindPartMarks(std::string_view text);
