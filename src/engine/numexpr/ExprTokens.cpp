/*
 * Splits Shift-JIS text into tokens by collecting, at each position it visits, the digit runs,
 * nested results, lexicon entries and caller's words that begin there. ScanExprTokens drives this:
 * its mode bits choose the sources and how far to step, and tokens from the sources gather in one
 * list. Positions and token lengths count two-byte characters, while steps and lookup lengths
 * count bytes, so the code keeps converting by two. A negative result from a source ends the scan
 * and is passed up. The helpers also report to NoteExprRead how far into the text they had to
 * look.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "entry/JDEntry.h"
#include "numexpr/ExprActionHelpers.h"
#include "numexpr/ExprChart.h"
#include "numexpr/ExprText.h"
#include "text/SJISText.h"

namespace {

// Counted in characters. A token that ends at position 512 or later is not recorded, so it cannot
// keep a mode 4 scan going.
constexpr int kMarkPositions = 512;
// Counted in characters after trimming. A longer run makes MakeExprDigitTokens report a full store
// instead of cutting the number short.
constexpr int kMaxDigitRun = 256;
constexpr int kWordBufferSize = 512;

using Bytes = const unsigned char*;

// Joins two bytes into one code, so 82 4F gives 0x824F. The terminator and a lone last byte both
// give 0, which belongs to no character class here, so every loop stops there and stepping by two
// never passes the end of the text.
unsigned CharAt(Bytes p)
{
    NoteExprRead(reinterpret_cast<const char*>(p) + (p[0] ? 2 : 1));
    return p[0] && p[1] ? (static_cast<unsigned>(p[0]) << 8) | p[1] : 0;
}

bool IsWideDigit(unsigned c)
{
    return c >= 0x824F && c <= 0x8258;
}

constexpr unsigned kWideSpace = 0x8140;
constexpr unsigned kWideComma = 0x8143;
constexpr unsigned kWidePeriod = 0x8144;
constexpr unsigned kWideMiddleDot = 0x8145;

// These may stand anywhere in a run, even first, and once one has been seen the characters of
// ContinuesAfterOperator are accepted too.
bool IsRunOperator(unsigned c)
{
    // ＊ ＋ 〈 〉 × ÷
    return c == 0x8196 || c == 0x817B || c == 0x8171 || c == 0x8172 || c == 0x817E || c == 0x8180;
}

// Accepted once an operator has occurred anywhere earlier in the run, not just directly before. So
// ３－５ stops after ３, while ３＋５－２ is a single run of five characters.
bool ContinuesAfterOperator(unsigned c)
{
    // － ～ ：
    return c == 0x817C || c == 0x8160 || c == 0x8146;
}

// Describes the run after trimming: the flags do not count commas or periods dropped from its end.
struct DigitRun {
    int chars = 0;
    bool hasDigit = false;
    bool hasOther = false;
};

// The run of digits and number signs at p, in characters.
DigitRun ScanExprDigitRun(Bytes p)
{
    DigitRun run;
    const unsigned first = CharAt(p);
    // A run may open with a period, as in ．５, but not with a comma or middle dot.
    // MayMakeExprDigitToken and CanBeginExprDigitRun follow the same rule and must change with it.
    if (first == kWideComma || first == kWideMiddleDot)
        return run;
    bool operatorSeen = false;
    int chars = 0;
    for (Bytes q = p;; q += 2) {
        const unsigned c = CharAt(q);
        if (IsWideDigit(c) || c == kWideMiddleDot || c == kWidePeriod || c == kWideComma) {
        } else if (IsRunOperator(c)) {
            operatorSeen = true;
        } else if (!(operatorSeen && ContinuesAfterOperator(c))) {
            break;
        }
        ++chars;
    }
    // Trailing commas and periods are taken as punctuation of the sentence: １，０００， is scanned as
    // six characters and kept as five. Middle dots and operators at the end stay.
    while (chars > 0) {
        const unsigned last = CharAt(p + 2 * (chars - 1));
        if (last != kWideComma && last != kWidePeriod)
            break;
        --chars;
    }
    run.chars = chars;
    for (int i = 0; i < chars; ++i) {
        if (IsWideDigit(CharAt(p + 2 * i)))
            run.hasDigit = true;
        else
            run.hasOther = true;
    }
    return run;
}

// Orders by the first two bytes only, so 0 means the same first character, not the same word. The
// bytes are compared unsigned because Shift-JIS lead bytes would be negative as signed chars and
// sort wrongly.
int LexCompareKey(const void* key, const void* element)
{
    // CompareBytesN over two bytes, written out: this runs at every position of every scan.
    const auto* a = static_cast<const unsigned char*>(key);
    const auto* b = reinterpret_cast<const unsigned char*>(static_cast<const ExprLexEntry*>(element)->surface);
    for (int i = 0; i < 2; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0)
            return 0;
    }
    return 0;
}

// The first lexicon entry whose surface begins with text's first two bytes, or null. A sorted
// lexicon is searched directly over those bytes; the general search stays for one that is not.
const ExprLexEntry* FindFirstLexEntry(const ExprRuleTable& table, const char* text)
{
    if (!table.sorted)
        return static_cast<const ExprLexEntry*>(ExprBinarySearch(table.lexicon.data(), sizeof(ExprLexEntry),
                                                                 table.LexiconCount(), text, LexCompareKey, nullptr,
                                                                 nullptr));
    // lower_bound gives the first of several entries with the same opening character, which
    // LookupExprLexicon needs because it walks forward from there.
    const auto found = std::lower_bound(table.lexicon.begin(), table.lexicon.end(), text,
                                        [](const ExprLexEntry& entry, const char* key) {
                                            return LexCompareKey(key, &entry) > 0;
                                        });
    // The search may stop at a larger entry when no surface begins with these bytes, hence the
    // equality check.
    return found != table.lexicon.end() && LexCompareKey(text, &*found) == 0 ? &*found : nullptr;
}

}  // namespace

// A test on one character alone. The wide space counts because MakeExprDigitTokens skips leading
// spaces.
bool CanBeginExprDigitRun(unsigned c)
{
    return c == kWideSpace || IsWideDigit(c) || c == kWidePeriod || IsRunOperator(c);
}

// A cheap test before MakeExprDigitTokens: true means a token is possible, not certain, since the
// full method can still reject the run.
bool MayMakeExprDigitToken(const char* text, bool cut)
{
    auto p = reinterpret_cast<Bytes>(text);
    while (CharAt(p) == kWideSpace)
        p += 2;
    const unsigned first = CharAt(p);
    if (first == kWideComma || first == kWideMiddleDot)
        return false;
    // The same run as ScanExprDigitRun, up to its first digit.
    bool operatorSeen = false;
    for (Bytes q = p;; q += 2) {
        const unsigned c = CharAt(q);
        if (IsWideDigit(c))
            return true;
        if (c == kWideMiddleDot || c == kWidePeriod || c == kWideComma)
            continue;
        if (IsRunOperator(c)) {
            operatorSeen = true;
            continue;
        }
        if (operatorSeen && ContinuesAfterOperator(c))
            continue;
        // With cut set, reaching the end without a digit still counts as possible, because a digit
        // could follow in the rest of the text. So ＋ alone gives true when cut and false
        // otherwise.
        return c == 0 && cut;
    }
}

// Returns the number of tokens added, 0 for no number, or a negative code. The tokens share text
// and span and differ only in symbol, so one number can fit several rules. outBytes stays 0 unless
// all of them were stored.
int MakeExprDigitTokens(const char* text, ExprTokenList& dest, int position, int& outBytes)
{
    outBytes = 0;
    auto p = reinterpret_cast<Bytes>(text);
    while (CharAt(p) == kWideSpace)
        p += 2;
    const DigitRun run = ScanExprDigitRun(p);
    if (run.chars == 0 || !run.hasDigit)
        return 0;
    if (run.chars > kMaxDigitRun)
        return kExprStoreFull;
    Bytes end = p + 2 * run.chars;
    while (CharAt(end) == kWideSpace)
        end += 2;
    // Measured from text, not from p, so the spaces on both sides belong to the token. A ５ with
    // one wide space before and after it takes 6 bytes and spans three characters, though its text
    // holds just the digit.
    const int bytes = static_cast<int>(end - reinterpret_cast<Bytes>(text));

    std::string runText(reinterpret_cast<const char*>(p), static_cast<std::size_t>(2 * run.chars));
    int runChars = run.chars;
    bool hasOther = run.hasOther;
    std::string ungrouped;
    const int digits = ExprUngroupDigits(runText, ungrouped);
    const bool converted = digits > 0;
    // When ungrouping succeeds, later steps see a plain number with the new digit count. In JC and
    // JK modes the text stays as written and runChars still counts its separators.
    if (converted && !IsJCMode() && !IsJKMode()) {
        runText = ungrouped;
        runChars = digits;
        hasOther = false;
    }
    std::string half(runText.size() + 1, '\0');
    ExprToHalfWidth(runText.c_str(), half.data());
    half.resize(std::strlen(half.c_str()));

    ExprToken token{};
    token.start = static_cast<int16_t>(position);
    token.end = static_cast<int16_t>(position + bytes / 2);
    token.item.start = position;
    token.item.length = bytes / 2;
    int symbols[3] = {0, 0, 0};
    int symbolCount = 0;
    // A run with other characters that could not be ungrouped is either a decimal (10005) or a
    // mixed expression (10004). The decimal test comes first, and a run that passes neither test
    // yields no token.
    if (hasOther && !converted) {
        if (IsExprDecimalText(runText)) {
            if (half[0] == '.')
                half += "{{COST+}}";
            symbols[symbolCount++] = 10005;
        } else if (HasExprNonDigitChar(runText)) {
            symbols[symbolCount++] = 10004;
        } else {
            return 0;
        }
    } else if (runChars == 1) {
        // The symbols are cumulative: 0 gets 9001, 1 gets 9001 and 9002, and 7 gets all three.
        // That is the most a number can have, which sets the size of symbols.
        symbols[symbolCount++] = 9001;
        if (half[0] != '0')
            symbols[symbolCount++] = 9002;
        if (half[0] != '0' && half[0] != '1')
            symbols[symbolCount++] = 9003;
    } else {
        // Longer numbers are classed by length alone: ２０２１ has four characters and gets 10002, and
        // five or more get 10003.
        symbols[symbolCount++] = runChars == 2 ? 10000 : runChars == 3 ? 10001 : runChars == 4 ? 10002 : 10003;
    }
    // The tokens outlive the local string, so they point to one pooled copy that they share.
    const char* pooled = ExprPoolCopy(half.c_str());
    if (pooled == kExprTextPoolFull)
        return kExprStoreFull;
    token.item.text = pooled;
    for (int i = 0; i < symbolCount; ++i) {
        token.item.symbol = symbols[i];
        if (const int r = dest.Add(token); r < 0)
            return r;
    }
    outBytes = bytes;
    return symbolCount;
}

// Adds a token for each enabled entry that the text begins with, so words of different lengths can
// start at one position. With no match, outMaxBytes is 0 and outMinBytes stays 32767.
int LookupExprLexicon(const ExprRuleTable& table, int position, const char* text, int& outMaxBytes,
                      int& outMinBytes, ExprTokenList& dest)
{
    outMaxBytes = 0;
    outMinBytes = 32767;
    NoteExprRead(text + (text[0] ? 2 : 1));
    if (!text[0] || !text[1] || !table.MayBeginLexiconEntry(text))
        return 0;
    const ExprLexEntry* found = FindFirstLexEntry(table, text);
    if (!found)
        return 0;
    int added = 0;
    const ExprLexEntry* end = table.lexicon.data() + table.lexicon.size();
    // Relies on entries with the same first character being adjacent; the walk ends at the first
    // that differs.
    for (const ExprLexEntry* entry = found; entry < end && LexCompareKey(text, entry) == 0; ++entry) {
        const std::size_t length = std::strlen(entry->surface);
        // Compared up to the first byte that differs, which is as far as the text decides.
        const std::size_t same = static_cast<std::size_t>(
            std::mismatch(text, text + length, entry->surface).first - text);
        // The differing byte counts as read because it decided the result. If a four-byte surface
        // differs at its third byte, same is 2 and three bytes are reported; a full match reports
        // just its four.
        NoteExprRead(text + std::min(same + 1, length));
        if (same < length)
            continue;
        const ExprItem& item = table.items[entry->itemIndex];
        if (!IsExprSymbolEnabled(item.symbol))
            continue;
        const int chars = static_cast<int>(length / 2);
        ExprToken token{};
        token.start = static_cast<int16_t>(position);
        token.end = static_cast<int16_t>(position + chars);
        // Copies the table's item whole, so start and length must be set afterwards.
        token.item = item;
        token.item.start = position;
        token.item.length = chars;
        if (const int r = dest.Add(token); r < 0)
            return r;
        ++added;
        outMaxBytes = std::max(outMaxBytes, static_cast<int>(length));
        outMinBytes = std::min(outMinBytes, static_cast<int>(length));
    }
    return added;
}

// Asks the callback for words until it returns something other than 1 or kExprWordLent; a negative
// value is passed on as a failure. Both outputs are reset at the start, so a caller must first use
// any lengths left there by LookupExprLexicon.
int LookupExprWords(int& outMaxBytes, int& outMinBytes, int position, const char* text, ExprTokenList& dest,
                    ExprWordLookup lookup, void* lookupContext)
{
    outMaxBytes = 0;
    outMinBytes = 32767;
    if (!lookup)
        return 0;
    const int available = static_cast<int>(std::strlen(text));
    // Declared outside the loop, so each call to the callback sees the length left by the one
    // before, 0 at first.
    int length = 0;
    int added = 0;
    while (true) {
        ExprItem item;
        JDEntry* entry = nullptr;
        char buffer[kWordBufferSize] = {0};
        const int r = lookup(text, position, kWordBufferSize, &length, &item, buffer, &entry, lookupContext);
        const bool lent = r == kExprWordLent;
        // A chain returned with 1 belongs to this method and must be deleted on each path that
        // does not hand it on. A lent chain stays with its lender.
        auto release = [&entry, lent]() {
            if (!lent)
                JDEntry::DeleteChain(entry);
        };
        if (r != 1 && !lent) {
            release();
            return r < 0 ? r : added;
        }
        buffer[kWordBufferSize - 1] = '\0';
        // The callback read the word's bytes; a word that reaches the end of the input was measured
        // against it.
        if (length > 0)
            NoteExprRead(text + std::min(length, available) + (length >= available ? 1 : 0));
        // A word that is empty, splits a character or runs past the input cannot be a token.
        if (length <= 0 || length % 2 != 0 || length > available || !IsExprSymbolEnabled(item.symbol)) {
            release();
            continue;
        }
        const char* pooled = ExprPoolCopy(buffer);
        if (pooled == kExprTextPoolFull) {
            release();
            return kExprStoreFull;
        }
        ExprToken token{};
        token.start = static_cast<int16_t>(position);
        token.end = static_cast<int16_t>(position + length / 2);
        token.item.symbol = item.symbol;
        token.item.feature = item.feature;
        std::memcpy(token.item.marks, item.marks, sizeof item.marks);
        token.item.text = pooled;
        // Hands the chain to the word reference, with the last argument telling whether it is
        // owned. From here release must not be called, even if Add fails.
        token.item.words = entry ? NewExprWordRef(entry, position, length / 2, !lent) : nullptr;
        token.item.start = position;
        token.item.length = length / 2;
        if (const int stored = dest.Add(token); stored < 0)
            return stored;
        ++added;
        outMaxBytes = std::max(outMaxBytes, length);
        outMinBytes = std::min(outMinBytes, length);
    }
}

// Bit 2 takes the first source that yields anything: digits, then nested results, then the
// lexicon. Bit 4, looked at only without bit 2, gathers overlapping tokens from nested results,
// lexicon and words. With neither bit, the same three sources are used but the scan jumps past
// what it found. start is in characters, and the result is the list's whole count, including
// tokens it held before the call.
int ScanExprTokens(int mode, int start, ExprRuleTable* table, ExprNestedFunction nested, const char* input,
                   ExprWordLookup lookup, void* lookupContext, ExprTokenList& tokens)
{
    const int length = static_cast<int>(std::strlen(input));
    // End positions of the tokens found so far (mode 4); only [0, marked) has been written.
    bool marks[kMarkPositions];
    int marked = 0;
    int p = 2 * start;
    // The end (in bytes) of the longest token found so far.
    int reach = p;
    while (true) {
        // Whether the scan goes on is decided by the byte it stands on.
        NoteExprRead(input + std::min(p, length) + 1);
        if (p >= length)
            break;
        const int before = tokens.count;
        const char* text = input + p;
        const int position = p / 2;
        int step = 0;
        int longest = 0;
        int shortest = 0;
        if (mode & 2) {
            int digitBytes = 0;
            if (const int r = MakeExprDigitTokens(text, tokens, position, digitBytes); r < 0)
                return r;
            step = digitBytes;
            if (tokens.count == before && nested) {
                const int r = nested(position, input);
                if (r < 0)
                    return r;
                if (r > 0) {
                    int nestedBytes = 0;
                    if (const int taken = TakeLongestNestedResults(tokens, nestedBytes); taken < 0)
                        return taken;
                    step = std::max(step, nestedBytes);
                }
            }
            if (tokens.count == before) {
                if (const int r = LookupExprLexicon(*table, position, text, longest, shortest, tokens); r < 0)
                    return r;
                step = std::max(step, longest);
            }
        } else if (mode & 4) {
            // Moves one character at a time so that words starting inside other words are found
            // too; only a nested result makes the step longer.
            step = 2;
            if (nested) {
                const int r = nested(position, input);
                if (r < 0)
                    return r;
                if (r > 0) {
                    int nestedBytes = 0;
                    const int taken = TakeLongestNestedResults(tokens, nestedBytes);
                    if (taken < 0)
                        return taken;
                    if (taken > 0)
                        step = nestedBytes;
                }
            }
            if (const int r = LookupExprLexicon(*table, position, text, longest, shortest, tokens); r < 0)
                return r;
            if (const int r = LookupExprWords(longest, shortest, position, text, tokens, lookup, lookupContext); r < 0)
                return r;
            for (int i = before; i < tokens.count; ++i) {
                const int end = tokens[i].end;
                if (end < 0 || end >= kMarkPositions)
                    continue;
                // Clears the array just as far as needed before it is read. With marked at 2 and
                // an end of 5, entries 2 to 5 are cleared, 5 is set and marked becomes 6.
                for (; marked <= end; ++marked)
                    marks[marked] = false;
                marks[end] = true;
            }
        } else {
            if (nested) {
                const int r = nested(position, input);
                if (r < 0)
                    return r;
                if (r > 0) {
                    int nestedBytes = 0;
                    if (const int taken = TakeLongestNestedResults(tokens, nestedBytes); taken < 0)
                        return taken;
                    step = nestedBytes;
                }
            }
            if (const int r = LookupExprLexicon(*table, position, text, longest, shortest, tokens); r < 0)
                return r;
            // Must come before LookupExprWords, which overwrites longest with the length of the
            // caller's words.
            step = std::max(step, longest);
            if (const int r = LookupExprWords(longest, shortest, position, text, tokens, lookup, lookupContext); r < 0)
                return r;
            // A caller's word longer than the table's own words (a name 日後 over 日) does not hide
            // the table's word after them (後): the scan goes on where the table's words end, and
            // past the caller's word when nothing starts inside it.
            reach = std::max(reach, p + std::max(step, longest));
            if (step <= 0)
                step = longest;
        }
        if (mode & 4) {
            bool ahead = false;
            // The scan goes on while some token ends at or after the next position. A single token
            // over positions 0 to 3 leads it through 1, 2 and 3, and it stops after 3 if nothing
            // new is found.
            for (int i = (p + step) / 2; i < marked && !ahead; ++i)
                ahead = marks[i];
            if (!ahead)
                break;
        } else if (tokens.count == before || step <= 0) {
            // With bit 2 set, reach never moves from the start, so a position without a token ends
            // the scan. Otherwise the scan may skip ahead: after a four-byte caller's word at 0
            // over a two-byte table word, an empty position at byte 2 steps 2 more to byte 4.
            if (reach <= p)
                break;
            step = reach - p;
        }
        p += step;
    }
    return tokens.count;
}
