// Lengths, position conversions, word boundaries and display texts of the pair document.
#include "modules/data/CdataNBase.h"

#include "modules/data/CdataNSent.h"
#include "modules/data/CdataNSentList.h"
#include "modules/data/PairText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The part-mark character "†" in Shift-JIS.
constexpr char kPartMark[] = "\x81\xF5";
// Means that no character kind has been met yet. It has to differ from 0, which is a real kind in
// the word search below.
constexpr int16_t kNoKind = -2;

uint16_t ClassOf(uint16_t attr) { return attr & kNAttrClassMask; }
// A byte takes up a visible position only if its class counts as a position and it is not hidden.
bool Visible(uint16_t attr) { return IsPositionClass(attr) && IsVisibleAttr(attr); }
// The offset must not exceed the length of the string, as compare throws beyond it; an offset
// equal to the length gives false.
bool StartsWithPartMark(const std::string& s, size_t at = 0) { return s.compare(at, 2, kPartMark) == 0; }

// Together with VisibleMode this splits the mode: 0 is a line with hidden bytes, 1 a sentence
// without them, 2 a sentence with them, 3 a line without them.
uint16_t NumberingOfMode(int16_t mode) { return (mode == 1 || mode == 2) ? kNNumberSent : kNNumberLine; }
bool VisibleMode(int16_t mode) { return mode == 1 || mode == 3; }

} // namespace

// Counts position bytes, so a two-byte character adds 2. With lineBreakFlag 1 a line break stored
// as a blank also counts as 2, the length of a CR LF pair: "ab" and a break give 4 instead of 3.
// An entry without text or attributes has length 0.
int32_t CdataNBase::GetTextLength(int32_t index, uint16_t side, int16_t mode, int16_t lineBreakFlag)
{
    const DentryView v = View(index, side, NumberingOfMode(mode));
    if (v.text == nullptr || v.attrs == nullptr) return 0;
    int32_t n = 0;
    for (int32_t i = 0; v.text[i] != 0; ++i) {
        const uint16_t a = v.attrs[i];
        if (!IsPositionClass(a) || (VisibleMode(mode) && !IsVisibleAttr(a))) continue;
        const auto b = static_cast<uint8_t>(v.text[i]);
        n += (ClassOf(a) == kNClassBlank && lineBreakFlag == 1 && IsLineBreakByte(b)) ? 2 : 1;
    }
    return n;
}

// Copies the visible characters, with blanks as spaces, and returns the bytes written without the
// terminator. size includes the terminator. On missing text the result is kNBadArg and the buffer
// holds an empty string.
int32_t CdataNBase::GetVisibleText(int32_t index, uint16_t side, char* buffer, int32_t size, uint16_t numbering)
{
    if (buffer == nullptr || size < 1) return kNBadArg;
    buffer[0] = 0;
    const DentryView v = View(index, side, numbering);
    if (v.text == nullptr || v.attrs == nullptr) return kNBadArg;
    int32_t w = 0;
    for (int32_t i = 0; v.text[i] != 0; ++i) {
        const uint16_t a = v.attrs[i];
        if (!IsVisibleAttr(a)) continue;
        const uint16_t cls = ClassOf(a);
        if (cls == kNClassSingle || cls == kNClassBlank) {
            if (w + 1 > size - 1) break;
            buffer[w++] = cls == kNClassBlank ? ' ' : v.text[i];
        } else if (cls == kNClassLead) {
            // A two-byte character is copied whole or not at all. With size 4 and "ab" before it,
            // w is 2 and 2 + 2 exceeds 3, so the copy stops after "ab".
            if (v.text[i + 1] == 0 || w + 2 > size - 1) break;
            buffer[w++] = v.text[i];
            buffer[w++] = v.text[i + 1];
            ++i;
        }
    }
    buffer[w] = 0;
    return w;
}

// Counts the visible positions before a byte offset. With bytes 0 and 1 visible, 2 and 3 hidden
// and 4 visible, the offsets 2, 3 and 4 all give 2, so a hidden byte shares the number of the next
// visible one. An offset past the end gives the full count.
int32_t CdataNBase::ByteToCharPos(int32_t index, uint16_t side, int32_t offset, uint16_t numbering)
{
    const DentryView v = View(index, side, numbering);
    if (v.text == nullptr || v.attrs == nullptr) return 0;
    int32_t n = 0;
    for (int32_t i = 0; v.text[i] != 0; ++i) {
        if (!IsPositionClass(v.attrs[i])) continue;
        if (i >= offset) return n;
        if (IsVisibleAttr(v.attrs[i])) ++n;
    }
    return n;
}

// Turns a position, which counts bytes, into a number of characters. For "a", a two-byte character
// and "b", position 3 gives 2.
int32_t CdataNBase::CountCharsBefore(int32_t index, uint16_t side, int32_t position, uint16_t numbering)
{
    const DentryView v = View(index, side, numbering);
    if (v.text == nullptr || v.attrs == nullptr) return 0;
    // Under line numbering positions count every byte, hidden ones too.
    const bool visibleOnly = numbering != kNNumberLine;
    int32_t seen = 0, chars = 0;
    for (int32_t i = 0; v.text[i] != 0 && seen < position; ++i) {
        if (!IsPositionClass(v.attrs[i]) || (visibleOnly && !IsVisibleAttr(v.attrs[i]))) continue;
        ++seen;
        // The lead byte counts for the pair, so a position between the two halves already includes
        // that character.
        if (ClassOf(v.attrs[i]) != kNClassTrail) ++chars;
    }
    return chars;
}

// Finds the byte at a visible position, whichever numbering is used; a position past the end gives
// the text length. snap then decides what to do about hidden bytes beside it. If bytes 2, 3, 5 and
// 6 of 0 to 7 are hidden, position 2 is byte 4: snap 0 gives 6, snap 1 gives 2 and snap -1 leaves
// 4.
int32_t CdataNBase::CharToBytePos(int32_t index, uint16_t side, int32_t position, uint16_t numbering, int16_t snap)
{
    const DentryView v = View(index, side, numbering);
    if (v.text == nullptr || v.attrs == nullptr) return 0;
    const int32_t len = static_cast<int32_t>(std::strlen(v.text));
    int32_t n = len;
    int32_t seen = 0;
    for (int32_t i = 0; i < len; ++i) {
        if (!Visible(v.attrs[i])) continue;
        if (seen == position) {
            n = i;
            break;
        }
        ++seen;
    }
    // At byte 0 the offset is returned without snapping.
    if (n <= 0) return n;
    if (snap == 0) {
        while (n + 1 < len && !IsVisibleAttr(v.attrs[n + 1])) ++n;
    } else if (snap == 1) {
        while (n > 0 && !IsVisibleAttr(v.attrs[n - 1])) --n;
    } else if (snap == 2 && v.phrases != nullptr) {
        for (int i = 0; i < std::clamp<int>(v.phrases[0], 0, kNMaxPhrases); ++i) {
            const int16_t* r = v.phrases + 1 + i * kNPhraseValues;
            // An outer range opens with a hidden mark from r[1] to r[3]. If the position is the
            // first byte after that mark, the answer is the start of the range, so a mark at 4 to
            // 6 turns byte 7 into 4.
            if ((r[0] & kNPhraseFamilyOuter) && r[3] + 1 == n) return r[1];
        }
    }
    return n;
}

// Finds the byte at a counted position; mode 0 counts hidden bytes too, the other modes do not. A
// failure also carries the count: with 5 positions, asking for position 9 gives -6, from which
// GetCharAt recovers the 5. Test the result for being negative, not for -1.
int32_t CdataNBase::CountedOffset(int32_t index, uint16_t side, int32_t position, int16_t mode)
{
    const uint16_t numbering = (mode == 3 || mode == 0) ? kNNumberLine : static_cast<uint16_t>(mode);
    const bool visibleOnly = mode != 0;
    const DentryView v = View(index, side, numbering);
    if (v.text == nullptr || v.attrs == nullptr) return -1;
    int32_t n = 0;
    for (int32_t i = 0; v.text[i] != 0; ++i) {
        if (!IsPositionClass(v.attrs[i]) || (visibleOnly && !IsVisibleAttr(v.attrs[i]))) continue;
        if (n == position) return i;
        ++n;
    }
    return -1 - n;
}

// Returns the position itself on success. When it lies past the end, the result is the number of
// positions in the text and the outputs stay untouched. Either output may be null.
int32_t CdataNBase::GetCharAt(int32_t index, int32_t position, uint16_t side, uint8_t* outChar, uint16_t* outAttr,
                              int16_t mode)
{
    side = ResolveSide(index, side, (mode == 3 || mode == 0) ? kNNumberLine : static_cast<uint16_t>(mode));
    const int32_t at = CountedOffset(index, side, position, mode);
    if (at < 0) return -1 - at;
    const uint16_t numbering = (mode == 3 || mode == 0) ? kNNumberLine : static_cast<uint16_t>(mode);
    const DentryView v = View(index, side, numbering);
    if (outChar) *outChar = ClassOf(v.attrs[at]) == kNClassBlank ? ' ' : static_cast<uint8_t>(v.text[at]);
    if (outAttr) *outAttr = v.attrs[at];
    return position;
}

// Answers only when the position is on the second byte of a pair: for the bytes 82 A0 the position
// of A0 gives 0x82A0 and that of 82 gives 0.
uint16_t CdataNBase::GetDbcsCharAt(int32_t index, int32_t position, uint16_t side, int16_t mode)
{
    if (position <= 0) return 0;
    const int32_t at = CountedOffset(index, side, position, mode);
    // Covers a failed lookup and also byte 0, which has no byte before it to serve as the lead.
    if (at <= 0) return 0;
    const uint16_t numbering = (mode == 3 || mode == 0) ? kNNumberLine : static_cast<uint16_t>(mode);
    const DentryView v = View(index, side, numbering);
    if (ClassOf(v.attrs[at]) != kNClassTrail) return 0;
    return static_cast<uint16_t>((static_cast<uint8_t>(v.text[at - 1]) << 8) | static_cast<uint8_t>(v.text[at]));
}

int32_t CdataNBase::FindWordEdge(int32_t index, uint16_t side, int32_t start, uint16_t direction, int16_t mode)
{
    return FindWordBoundary(index, side, start, direction, mode, 1, 0);
}

// Looks for the edge of the word around start, backwards if direction has bit 0x8000 and forwards
// otherwise. In modes 1 and 3 start and the answer are visible positions, in modes 0 and 2 byte
// offsets. The scan itself works on bytes and tells words apart by blanks, delimiters, quotes and
// changes between kinds of two-byte characters.
int32_t CdataNBase::FindWordBoundary(int32_t index, uint16_t side, int32_t start, uint16_t direction, int16_t mode,
                                     int16_t quoteFlag, int16_t skipFlag)
{
    const uint16_t numbering = NumberingOfMode(mode);
    side = ResolveSide(index, side, numbering);
    const DentryView v = View(index, side, numbering);
    if (v.text == nullptr || v.attrs == nullptr) return 0;
    const auto* t = reinterpret_cast<const uint8_t*>(v.text);
    const int32_t len = static_cast<int32_t>(std::strlen(v.text));
    const bool visibleMode = VisibleMode(mode);
    auto toAnswer = [&](int32_t byte) { return visibleMode ? ByteToCharPos(index, side, byte, numbering) : byte; };
    auto skipped = [&](int32_t i) { return visibleMode && !IsVisibleAttr(v.attrs[i]); };
    auto isDbcs = [&](int32_t i) { return ClassOf(v.attrs[i]) == kNClassLead && i + 1 < len; };
    const int16_t bracket = quoteFlag == 1 ? 1 : 0;
    int32_t s = visibleMode ? CharToBytePos(index, side, start, numbering, 2) : start;
    s = std::clamp(s, 0, len);

    if (direction & 0x8000) {
        // Nothing lies before position 0, so the edge is the start of the text.
        if (start < 1) return 0;
        int16_t kind = kNoKind;
        bool passedDbcs = false;
        for (int32_t p = s; p >= 0; --p) {
            if (p == len || skipped(p)) continue;
            // On a trail byte the scan steps to its lead, so the pair is judged as one character.
            if (ClassOf(v.attrs[p]) == kNClassTrail && p > 0) --p;
            // The character at the start must not end the search itself. In "ab cd" from position
            // 4 the scan passes 'd' and 'c' and stops at the blank, giving 3; from the blank at 2
            // it goes on through "ab" and gives 0.
            const bool atStart = p == s || (p + 1 == s && isDbcs(p));
            if (quoteFlag && t[p] == '"') return toAnswer(p + 1);
            if (ClassOf(v.attrs[p]) == kNClassBlank) {
                if (!atStart) return toAnswer(p + 1);
                kind = 0;
            } else if (isDbcs(p)) {
                const int16_t k = GetDbcsKind(t + p);
                if (kind == kNoKind && k != 0) kind = k;
                else if (kind != kNoKind && k != kind) return toAnswer(p + 2);
                passedDbcs = true;
            } else if (!atStart && (IsWordDelimiter(t[p], bracket) || passedDbcs)) {
                return toAnswer(p + 1);
            } else if (atStart) {
                kind = 0;
            }
        }
        return 0;
    }

    // At or past the end there is nothing to scan, and start goes back in the units in which it
    // came.
    if (s >= len) return start;
    // This may bring s to len; the loop then does not run and the end of the text is the answer.
    if (quoteFlag && !IsEJ()) ++s;
    int16_t kind = kNoKind;
    bool passedDbcs = false;
    int32_t found = len;
    for (int32_t p = s; p < len; ++p) {
        if (skipped(p)) continue;
        if (quoteFlag && t[p] == '"') {
            found = p;
            break;
        }
        if (ClassOf(v.attrs[p]) == kNClassBlank) {
            found = p;
            break;
        }
        if (isDbcs(p)) {
            const int16_t k = GetDbcsKind(t + p);
            // A pair of kind 0 at the start ends the word at once; later any change of kind does.
            if ((k == 0 && kind == kNoKind) || (kind != kNoKind && k != kind)) {
                found = p;
                break;
            }
            kind = k;
            passedDbcs = true;
            ++p;
            continue;
        }
        if (IsWordDelimiter(t[p], bracket) || passedDbcs) {
            found = p;
            break;
        }
        // A single byte at the start sets kind 0, so a following pair of another kind ends the
        // word there.
        if (p == s) kind = 0;
    }
    // With skipFlag the answer moves on over blanks, delimiters and pairs of kind 0 to the next
    // word: for "ab" and "cd" with two blanks between them, 2 becomes 4.
    if (skipFlag && found < len) {
        int32_t p = found;
        for (; p < len; ++p) {
            if (isDbcs(p)) {
                if (GetDbcsKind(t + p) != 0) break;
                ++p;
                continue;
            }
            const uint16_t cls = ClassOf(v.attrs[p]);
            if (cls == kNClassSingle && !IsWordDelimiter(t[p], bracket)) break;
        }
        found = p;
    }
    return toAnswer(found);
}

// Gives the display text from visible characters only; GetRawDispText does the same from the
// stored bytes. In display mode 0 a separator entry shows "--" instead of its text. If the buffer
// cannot be allocated, the result is empty.
std::string CdataNBase::GetDispText(int32_t index, uint16_t side, uint16_t numbering, int16_t dispMode)
{
    side = ResolveSide(index, side, numbering);
    const int32_t n = GetTextLength(index, side, numbering == kNNumberSent ? 1 : 0, 0);
    std::string text;
    try {
        std::vector<char> buffer(static_cast<size_t>(n) + 1);
        GetVisibleText(index, side, buffer.data(), n + 1, numbering);
        text = buffer.data();
    } catch (const std::bad_alloc&) {
        return {};
    }
    if (dispMode == 0 && (GetSentFlags(index, numbering) & kNFlagSeparator)) text = "--";
    return FormatDispText(index, side, numbering, text, dispMode);
}

// Keeps the hidden bytes, so the byte offsets of the phrase ranges fit the text that
// FormatDispText receives.
std::string CdataNBase::GetRawDispText(int32_t index, uint16_t side, uint16_t numbering, int16_t dispMode)
{
    side = ResolveSide(index, side, numbering);
    const char* stored = GetText(index, side, numbering);
    std::string text = stored ? stored : "";
    if (dispMode == 0 && (GetSentFlags(index, numbering) & kNFlagSeparator)) text = "--";
    return FormatDispText(index, side, numbering, text, dispMode);
}

// Resolves part marks against m_partNames. In display mode 1 a mark becomes its name and the text
// between marks goes through ConvertXMLEntity; in other modes the marks are cut out and the text
// stays as it is. An empty text or an empty name table leaves the input unchanged.
std::string CdataNBase::FormatDispText(int32_t index, uint16_t side, uint16_t numbering, const std::string& text,
                                       int16_t dispMode)
{
    if (text.empty() || m_partNames.empty()) return text;
    auto partName = [&](const std::string& digits) -> const std::string* {
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        // Nine digits at most keep the number within a 32-bit long, so atol cannot overflow.
        if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), isDigit)) return nullptr;
        const size_t n = static_cast<size_t>(std::atol(digits.c_str()));
        return n < m_partNames.size() ? &m_partNames[n] : nullptr;
    };
    // An unnumbered entry is treated as one mark: display mode 1 gives its name, or the text
    // itself if the number is unknown, and other modes give a line break.
    if (IsUnnumbered(index, numbering)) {
        if (!StartsWithPartMark(text)) return text;
        if (dispMode != 1) return "\n";
        const std::string* name = partName(text.substr(2));
        return name ? *name : text;
    }
    // Pieces of part-mark phrases, in the text being formatted: a phrase that is a mark, and the two
    // hidden marks around the words of a run that begins and ends inside the sentence.
    struct Dpiece {
        size_t first, last;
        const std::string* name;
    };
    std::vector<Dpiece> pieces;
    const auto markAt = [&](int32_t first, int32_t last) -> std::optional<DpartMarkAt> {
        if (first < 0 || last < first || static_cast<size_t>(last) >= text.size()) return std::nullopt;
        // Accepts a stretch only if it is exactly one mark from its first byte to its last, so
        // ordinary text at those offsets is not taken for a mark.
        const auto marks = FindPartMarks(std::string_view(text).substr(static_cast<size_t>(first),
                                                                       static_cast<size_t>(last - first + 1)));
        if (marks.size() != 1 || marks[0].first != 0 || marks[0].last != static_cast<size_t>(last - first))
            return std::nullopt;
        return DpartMarkAt{static_cast<size_t>(first), static_cast<size_t>(last), marks[0].index};
    };
    const int16_t* rec = GetPhraseRanges(index, side, numbering);
    for (int i = 0; rec && i < std::clamp<int>(rec[0], 0, kNMaxPhrases); ++i) {
        const int16_t* r = rec + 1 + i * kNPhraseValues;
        if (!(r[0] & kNPhrasePartMark) || r[1] < 0 || r[2] < r[1] || static_cast<size_t>(r[1]) >= text.size()) continue;
        if ((r[0] & kNPhraseFamilyMask) == kNPhraseFamilyOuter) {
            // An outer range stores its opening mark from r[1] to r[3] and its closing mark from
            // r[4] to r[2]. Only these two become pieces; the words between them stay as text.
            for (const auto& [from, to] : {std::pair{r[1], r[3]}, std::pair{r[4], r[2]}}) {
                const auto mark = markAt(from, to);
                if (mark && mark->index < m_partNames.size())
                    pieces.push_back({mark->first, mark->last, &m_partNames[mark->index]});
            }
            continue;
        }
        // Here the whole range is the mark, two bytes and then the digits of its number, so a mark
        // followed by "12" selects m_partNames[12].
        const std::string piece = text.substr(static_cast<size_t>(r[1]), static_cast<size_t>(r[2] - r[1] + 1));
        if (!StartsWithPartMark(piece)) continue;
        const std::string* name = partName(piece.substr(2));
        const size_t last = std::min(text.size() - 1, static_cast<size_t>(r[2]));
        // In display mode 1 a mark without a name, or with an empty one, is no piece and stays in
        // the text; in other modes it is cut out regardless.
        if (dispMode != 1 || (name && !name->empty())) pieces.push_back({static_cast<size_t>(r[1]), last, name});
    }
    // One range can contribute a mark at each end with other ranges between them, so the pieces
    // must be put in text order before the single pass below.
    std::sort(pieces.begin(), pieces.end(), [](const Dpiece& a, const Dpiece& b) { return a.first < b.first; });
    std::string out;
    size_t done = 0;
    const auto plain = [&](size_t to) {
        if (to <= done) return;
        const std::string part = text.substr(done, to - done);
        out += dispMode == 1 ? m_pXmlDoc->ConvertXMLEntity(part) : part;
    };
    for (const Dpiece& piece : pieces) {
        // A piece that begins inside one already handled is dropped, which keeps text from being
        // written twice.
        if (piece.first < done) continue;
        plain(piece.first);
        if (dispMode == 1 && piece.name) out += *piece.name;
        // With one piece at 3 to 5 in a text of 10 bytes, bytes 0 to 2 are written, done becomes
        // 6, and the last call writes 6 to 9.
        done = piece.last + 1;
    }
    plain(text.size());
    return out;
}

// Counts the ranges flagged as part marks whose text really begins with the mark character, so a
// stale range over other text does not count.
int32_t CdataNBase::CountPartMarkPhrases(int32_t line, uint16_t side)
{
    const char* text = GetText(line, side, kNNumberLine);
    const int16_t* rec = GetPhraseRanges(line, side, kNNumberLine);
    if (text == nullptr || rec == nullptr) return 0;
    const std::string s = text;
    int32_t n = 0;
    for (int i = 0; i < std::clamp<int>(rec[0], 0, kNMaxPhrases); ++i) {
        const int16_t* r = rec + 1 + i * kNPhraseValues;
        // The bounds test has to come before StartsWithPartMark, whose compare throws for an
        // offset beyond the text.
        if ((r[0] & kNPhrasePartMark) && r[1] >= 0 && static_cast<size_t>(r[1]) < s.size() && StartsWithPartMark(s, static_cast<size_t>(r[1])))
            ++n;
    }
    return n;
}

// Picks the text to write for a line. An unnumbered line uses the original; a translation with as
// many marks as the original is used as it stands. If the counts differ, the translation is
// rebuilt below, provided the original has marked runs and the translation is not empty; otherwise
// the original is written.
std::string CdataNBase::GetOoxmlPartText(int32_t line)
{
    if (IsUnnumbered(line, kNNumberLine)) return GetRawDispText(line, kNSideOrg, kNNumberLine, 1);
    const bool same = CountPartMarkPhrases(line, kNSideOrg) == CountPartMarkPhrases(line, kNSideTrn);
    if (same) return GetRawDispText(line, kNSideTrn, kNNumberLine, 1);
    // A translation without the marks of the original's runs (typed by hand, or from a memory) is
    // still the translation: it is written in the first run, and the markup of the marks it lacks
    // follows it, so the part keeps every run, empty.
    const char* trn = GetText(line, kNSideTrn, kNNumberLine);
    const char* org = GetText(line, kNSideOrg, kNNumberLine);
    const int16_t* rec = GetPhraseRanges(line, kNSideOrg, kNNumberLine);
    bool runs = false;
    for (int i = 0; rec && i < std::clamp<int>(rec[0], 0, kNMaxPhrases); ++i) {
        const int16_t type = rec[1 + i * kNPhraseValues];
        // Only outer ranges with the part-mark bit are runs, that is, pairs of marks around words.
        runs = runs || ((type & kNPhrasePartMark) && (type & kNPhraseFamilyMask) == kNPhraseFamilyOuter);
    }
    if (!runs || trn == nullptr || *trn == '\0' || org == nullptr) return GetRawDispText(line, kNSideOrg, kNNumberLine, 1);
    const std::string text = trn;
    std::vector<size_t> kept;
    std::string out;
    size_t done = 0;
    for (const DpartMarkAt& mark : FindPartMarks(text)) {
        // A mark with no entry in the name table is left alone. done does not move, so its bytes
        // go out with the next stretch of text.
        if (mark.index >= m_partNames.size()) continue;
        out += m_pXmlDoc->ConvertXMLEntity(text.substr(done, mark.first - done)) + m_partNames[mark.index];
        kept.push_back(mark.index);
        done = mark.last + 1;
    }
    out += m_pXmlDoc->ConvertXMLEntity(text.substr(done));
    // If the original has marks 3, 4 and 5 and the translation only 4, the names of 3 and 5 follow
    // the text, in the order of the original.
    for (const DpartMarkAt& mark : FindPartMarks(org))
        if (mark.index < m_partNames.size() && std::find(kept.begin(), kept.end(), mark.index) == kept.end())
            out += m_partNames[mark.index];
    return out;
}

// Copies the stored text, hidden bytes included, with each line break byte written as CR LF, and
// returns the new length: "ab", a break and "c" give 5. Without text the result is kNBadArg and
// out is empty.
int32_t CdataNBase::GetTextCrLf(int32_t index, uint16_t side, std::string& out, uint16_t numbering)
{
    out.clear();
    const char* text = GetText(index, side, numbering);
    if (text == nullptr) return kNBadArg;
    for (int32_t i = 0; text[i] != 0; ++i) {
        const auto b = static_cast<uint8_t>(text[i]);
        if (IsLineBreakByte(b)) {
            out += "\r\n";
        } else if (IsSjisLeadChar(b) && text[i + 1] != 0) {
            out += text[i];
            out += text[++i];
        } else {
            out += text[i];
        }
    }
    return static_cast<int32_t>(out.size());
}

// Loads the entry as the current sentence and lets the buffer build the engine's text. A failed
// load returns its code through the same result as the buffer's answer, so callers must tell the
// two apart. The quiet variant differs only in how it loads.
int32_t CdataNBase::GetOrgForTrans(int32_t index, std::string& out, uint16_t numbering)
{
    const int16_t r = LoadCurSent(index, 0, kNSideOrg, numbering, 1);
    if (r != kNOk) return r;
    return m_pCurSent->GetOrgForTrans(out, IsEJ());
}

int32_t CdataNBase::GetOrgForTransQuiet(int32_t index, std::string& out, uint16_t numbering)
{
    const int16_t r = LoadCurSentQuiet(index, 0, kNSideOrg, numbering, 1);
    if (r != kNOk) return r;
    return m_pCurSent->GetOrgForTrans(out, IsEJ());
}

// The counterpart for the translation: it loads that side, quietly, before asking the buffer.
int32_t CdataNBase::GetTrnForTrans(int32_t index, std::string& out, uint16_t numbering)
{
    const int16_t r = LoadCurSentQuiet(index, 0, kNSideTrn, numbering, 1);
    if (r != kNOk) return r;
    return m_pCurSent->GetTrnForTrans(out, IsEJ());
}
