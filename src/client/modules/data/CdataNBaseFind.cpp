// Plain and regular-expression search over one side of the pair document.
#include "modules/data/CdataNBase.h"
#include "modules/data/CfindRegExp.h"
#include "modules/data/PairText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

// Bits of the flags word given to FindText. Without kFindForward the search runs back towards
// entry 1, and kFindRegExp then has no effect, because FindText honours it only together with the
// forward bit.
constexpr uint16_t kFindForward = 0x02;
constexpr uint16_t kFindMatchCase = 0x04;
constexpr uint16_t kFindRegExp = 0x10;

// A searched character: its byte and whether it is a lead (1), a trail (2) or neither (0).
struct Dchar
{
    uint8_t byte;
    uint8_t mark;
    // Equality covers the mark as well as the byte, so a trail byte 0x41 does not match a
    // single-byte 'A' of the same value.
    bool operator==(const Dchar&) const = default;
};

// Folds ASCII letters only; all other byte values come back as they are.
uint8_t Upper(uint8_t b) { return (b >= 'a' && b <= 'z') ? static_cast<uint8_t>(b - 'a' + 'A') : b; }

// Splits the pattern by its bytes alone, since it has no attributes to consult. With matchCase
// off, the bytes 83 41 61 become {83,1} {41,2} {41,0}: the pair keeps its value and only the
// single 'a' is folded. A lead byte at the very end has no partner and is taken as a single byte.
std::vector<Dchar> PreparePattern(const std::string& pattern, bool matchCase)
{
    std::vector<Dchar> out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const auto b = static_cast<uint8_t>(pattern[i]);
        if (IsSjisLeadChar(b) && i + 1 < pattern.size()) {
            out.push_back({b, 1});
            out.push_back({static_cast<uint8_t>(pattern[++i]), 2});
        } else {
            out.push_back({matchCase ? b : Upper(b), 0});
        }
    }
    return out;
}

// Takes the mark of a text byte from its attribute class, not from its value, so it can be
// compared with what PreparePattern makes of the pattern. A blank compares as a space whatever
// byte is stored.
Dchar TextChar(uint8_t b, uint16_t attr, bool matchCase)
{
    switch (attr & kNAttrClassMask) {
    case kNClassLead: return {b, 1};
    case kNClassTrail: return {b, 2};
    case kNClassSingle: return {matchCase ? b : Upper(b), 0};
    case kNClassBlank: return {' ', 0};
    default: return {b, 0};
    }
}

} // namespace

// Searches from index and position, both of which are also outputs. A plain hit returns 1 and a
// regular-expression hit returns the match length in bytes, with index and position set to its
// start. A miss returns 0 and moves them to the end of the last entry, or to entry 1, position 0,
// when searching backwards. An empty pattern, or a start entry without text or attributes, returns
// 0 and leaves both untouched.
int32_t CdataNBase::FindText(int32_t& index, int32_t& position, uint16_t side, uint16_t numbering,
                             const std::string& pattern, uint16_t flags)
{
    const bool forward = (flags & kFindForward) != 0;
    const bool matchCase = (flags & kFindMatchCase) != 0;
    const bool regexp = forward && (flags & kFindRegExp) != 0;
    const bool bySentence = numbering == kNNumberSent;
    const bool sideByFlag = (side & kNSideByFlag) != 0;
    // The flush comes before any text or attribute pointer is fetched, so the reads below follow
    // it.
    FlushCurSent();
    uint16_t curSide = ResolveSide(index, side, numbering);
    if (pattern.empty() || GetText(index, curSide, numbering) == nullptr || GetAttrs(index, curSide, numbering) == nullptr) {
        return 0;
    }
    const int32_t last = bySentence ? GetSentCount() : GetLineCount();
    const std::vector<Dchar> pat = PreparePattern(pattern, matchCase);
    const auto patLen = static_cast<int32_t>(pat.size());

    // The counted characters of an entry from byte `from` to byte `to` (exclusive, -1: the end); a
    // sentence search counts visible bytes only. False when the entry has no text.
    std::vector<Dchar> chars;
    // Holds the same counted characters as chars but in their stored case, because the regular
    // expression gets its own ignore-case setting.
    std::string raw;
    std::vector<uint16_t> words;
    auto collect = [&](int32_t e, uint16_t s, int32_t from, int32_t to) {
        chars.clear();
        raw.clear();
        const char* text = GetText(e, s, numbering);
        const uint16_t* attrs = ReadAttrs(e, s, numbering, words);
        if (text == nullptr || attrs == nullptr) return false;
        const auto len = static_cast<int32_t>(std::strlen(text));
        // An end of 0 is kept and gives an empty run, which is what a backward search from
        // position 0 needs to go straight on to the previous entry.
        if (to < 0 || to > len) to = len;
        for (int32_t k = std::max(from, 0); k < to; ++k) {
            if (bySentence && !(IsPositionClass(attrs[k]) && IsVisibleAttr(attrs[k]))) continue;
            // Passing true keeps the case for raw; the folding for chars follows in the next
            // statement and touches bytes of the single class only.
            const Dchar c = TextChar(static_cast<uint8_t>(text[k]), attrs[k], true);
            chars.push_back(matchCase ? c : Dchar{c.mark == 0 && (attrs[k] & kNAttrClassMask) == kNClassSingle
                                                      ? Upper(c.byte)
                                                      : c.byte,
                                                  c.mark});
            raw.push_back(static_cast<char>(c.byte));
        }
        return true;
    };
    // With the side-by-flag bit a line search picks the side anew for another entry, while a
    // sentence search stays on the side resolved at the start.
    auto nextSide = [&](int32_t e) { return (sideByFlag && !bySentence) ? GetFlagSide(e, numbering) : curSide; };
    // In a sentence search position counts visible bytes and has to be converted; in a line search
    // it already is a byte offset.
    const int32_t startByte = bySentence ? CharToBytePos(index, curSide, position, numbering, 2) : position;

    if (forward) {
        int32_t result = 0;
        bool found = false;
        auto regexSearch = [&] {
            CfindRegExp re;
            re.SetPattern(pattern);
            re.SetIgnoreCase(matchCase ? 0 : 1);
            // Only the first entry starts at the caller's position. Later entries start at 0, so
            // from and p are reset together.
            for (int32_t e = index, from = startByte, p = position; e <= last; ++e, from = 0, p = 0) {
                if (e != index) curSide = nextSide(e);
                if (!collect(e, curSide, from, -1)) break;
                if (!re.Check(raw)) break;
                size_t start = 0, length = 0;
                // An empty match counts as no match, and the search goes on with the next entry.
                if (!re.Search(raw, start, length) || length == 0) continue;
                // The match comes back in characters, while positions count bytes. If a two-byte
                // character stands before "ab", a hit on "ab" has start 1 and length 2, which
                // become 2 bytes and 2 bytes, so position is p + 2.
                const size_t startBytes = SjisCharsToBytes(raw, start);
                const size_t lengthBytes = SjisCharsToBytes(raw.substr(startBytes), length);
                index = e;
                position = p + static_cast<int32_t>(startBytes);
                result = static_cast<int32_t>(lengthBytes);
                found = true;
                return;
            }
        };
        // The plain search reads each entry's bytes once, in place: no copies of the counted
        // characters. No backtracking: after a mismatch only the current character may start a
        // new match.
        auto plain = [&] {
            const Dchar first = pat[0];
            // The bytes that can be the pattern's first character in some class: a blank becomes
            // a space whatever its byte, a single byte folds to upper case.
            bool mayStart[256];
            for (int b = 0; b < 256; ++b) {
                const auto u = static_cast<uint8_t>(b);
                // For the pattern "a" with matchCase off, first is 'A' and both 'a' and 'A' are
                // marked. A pattern that begins with a space marks all 256 values, as the class of
                // a blank is known only from its attribute.
                mayStart[b] = (first.mark == 0 && first.byte == ' ') || u == first.byte ||
                              (first.mark == 0 && !matchCase && Upper(u) == first.byte);
            }
            for (int32_t e = index, from = startByte, p = position; e <= last; ++e, from = 0, p = 0) {
                if (e != index) curSide = nextSide(e);
                const char* text = GetText(e, curSide, numbering);
                const uint16_t* attrs = ReadAttrs(e, curSide, numbering, words);
                if (text == nullptr || attrs == nullptr) break;
                const auto len = static_cast<int32_t>(std::strlen(text));
                // The match state starts afresh in each entry, so a match cannot run from one
                // entry into the next.
                int32_t m = 0, matchStart = 0;
                for (int32_t k = std::max(from, 0); k < len; ++k) {
                    const uint16_t attr = attrs[k];
                    if (bySentence && !(IsPositionClass(attr) && IsVisibleAttr(attr))) continue;
                    const auto b = static_cast<uint8_t>(text[k]);
                    if (m == 0 && !mayStart[b]) {
                        // p counts searched characters and k counts bytes. They drift apart when a
                        // sentence search skips hidden bytes, so p must advance here too or the
                        // reported position would be too low.
                        ++p;
                        continue;
                    }
                    Dchar c;
                    switch (attr & kNAttrClassMask) {
                    case kNClassLead: c = {b, 1}; break;
                    case kNClassTrail: c = {b, 2}; break;
                    case kNClassSingle: c = {matchCase ? b : Upper(b), 0}; break;
                    case kNClassBlank: c = {' ', 0}; break;
                    default: c = {b, 0}; break;
                    }
                    if (c == pat[static_cast<size_t>(m)]) {
                        if (m == 0) matchStart = p;
                        ++m;
                    } else {
                        m = 0;
                        if (c == first) {
                            matchStart = p;
                            m = 1;
                        }
                    }
                    ++p;
                    if (m == patLen) {
                        index = e;
                        position = matchStart;
                        result = 1;
                        found = true;
                        return;
                    }
                }
            }
        };
        // The search leaves its answer in variables captured by reference, which are read right
        // after this call.
        if (regexp) CfindRegExp::RunWithLargeStack(regexSearch);
        else plain();
        if (found) return result;
        index = last;
        position = GetTextLength(last, nextSide(last), static_cast<int16_t>(bySentence ? 1 : 0), 0);
        return 0;
    }

    // The first entry is searched only up to the start byte, and p is the number of the last
    // counted character before the caller's position. Earlier entries are searched whole, from
    // their last character down.
    for (int32_t e = index, to = startByte, p = position - 1; e >= 1; --e) {
        if (e != index) {
            curSide = nextSide(e);
            to = -1;
            p = GetTextLength(e, curSide, static_cast<int16_t>(bySentence ? 1 : 0), 0) - 1;
        }
        if (!collect(e, curSide, 0, to)) break;
        int32_t j = patLen - 1;
        // The pattern is compared from its last character to its first, so p is the start of the
        // match when j drops below 0. For "ab" in "xab" from position 3, 'b' matches at p 2, 'a'
        // at p 1, and position becomes 1.
        for (size_t k = chars.size(); k-- > 0; --p) {
            if (chars[k] == pat[static_cast<size_t>(j)]) {
                --j;
            } else {
                j = patLen - 1;
                if (chars[k] == pat[static_cast<size_t>(j)]) --j;
            }
            if (j < 0) {
                index = e;
                position = p;
                return 1;
            }
        }
    }
    index = 1;
    position = 0;
    return 0;
}

// Runs the check that FindText makes before a regular-expression search, with the same meaning of
// the match-case bit; on a zero result FindText stops its search.
int16_t CdataNBase::CheckRegExp(const std::string& pattern, const std::string& text, uint16_t flags)
{
    CfindRegExp re;
    re.SetPattern(pattern);
    re.SetIgnoreCase((flags & kFindMatchCase) ? 0 : 1);
    return static_cast<int16_t>(re.Check(text));
}
