/*
 * Carries byte spans of an old text over to an edited one. Both texts are cut into tokens, a
 * least-cost alignment gives a path of equal, drop and add steps, and runs of that path become
 * paired hunks with the same index on both sides. Each span's first and last bytes are then mapped
 * through the hunks and the span is reported as kept, changed, gone or preceded by inserted text.
 * Tokens and hunks live in the aligner and are rebuilt by each mapping, so the steps must run in
 * that order.
 */
#include "dictsvc/SpanAligner.h"

#include "dictsvc/FixedText.h"
#include "text/SJISText.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string_view>
#include <unordered_set>

namespace {

using Token = SpanAligner::Token;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsPunctuationRun(char c)
{
    return c == '-' || c == ',' || c == ';' || c == ':';
}
bool IsAngle(char c)
{
    return c == '<' || c == '>';
}
// Ends an English word, and a run of other one-byte characters in Japanese text.
bool IsSeparator(char c)
{
    return IsBlank(c) || IsPunctuationRun(c) || IsAngle(c);
}

// The kanji and full-width characters of Japanese numerals.
struct NumeralCodes {
    std::unordered_set<unsigned> first;  // may start a numeral
    std::unordered_set<unsigned> more;   // may continue one
    std::unordered_set<unsigned> units;  // 年 月 日, taken with the numeral before them
    unsigned comma = 0;                  // ， between two numeral characters
};

// Built on first use and shared afterwards. Each character of the numeral strings takes two bytes
// in Shift-JIS, which is why the loops step by 2 and join lead and trail into one code.
const NumeralCodes& Numerals()
{
    static const NumeralCodes codes = [] {
        NumeralCodes c;
        const std::string first = FixedText("０１２３４５６７８９一二三四五六七八九十百千");
        const std::string more = first + FixedText("万億兆〇");
        for (std::size_t i = 0; i + 1 < first.size(); i += 2)
            c.first.insert(static_cast<unsigned char>(first[i]) * 256u + static_cast<unsigned char>(first[i + 1]));
        for (std::size_t i = 0; i + 1 < more.size(); i += 2)
            c.more.insert(static_cast<unsigned char>(more[i]) * 256u + static_cast<unsigned char>(more[i + 1]));
        for (const char* unit : {"年", "月", "日"})
            c.units.insert(FixedCharCode(unit));
        c.comma = FixedCharCode("，");
        return c;
    }();
    return codes;
}

// The code of the two-byte character at at, 0 when there is none.
unsigned DoubleByteAt(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return 0;
    std::size_t bytes = 0;
    const unsigned code = SJISCharCodeAt(text, at, bytes);
    return bytes == 2 ? code : 0;
}

// The end of a tag that starts at p, or p when none starts there.
std::size_t TagEnd(std::string_view text, std::size_t p)
{
    const std::size_t n = text.size();
    if (text[p] != '<' || p + 1 >= n)
        return p;
    const char c = text[p + 1];
    const bool opens = c == '$' || IsLetter(c) || (c == '/' && p + 2 < n && IsLetter(text[p + 2]));
    if (!opens)
        return p;
    int depth = 0;
    std::size_t q = p;
    while (q < n) {
        if (text[q] == '<')
            ++depth;
        else if (text[q] == '>' && --depth == 0)
            return q + 1;
        ++q;
    }
    return n;
}

// Digits from q on, joined by "," or "." before a digit.
std::size_t DigitsEnd(std::string_view text, std::size_t q)
{
    while (q < text.size()) {
        if (IsDigit(text[q]))
            ++q;
        else if ((text[q] == ',' || text[q] == '.') && q + 1 < text.size() && IsDigit(text[q + 1]))
            q += 2;
        else
            break;
    }
    return q;
}

// A run of "-,;:", else of "<>" without a final "<" of a longer run.
std::size_t MarkRunEnd(std::string_view text, std::size_t p)
{
    std::size_t q = p;
    if (IsPunctuationRun(text[p])) {
        while (q < text.size() && IsPunctuationRun(text[q]))
            ++q;
        return q;
    }
    while (q < text.size() && IsAngle(text[q]))
        ++q;
    // The last "<" may open a tag, so it is left for the next token: "<><b>" gives "<>" and then
    // "<b>". A single "<" is kept, as the token must not be empty.
    if (q - p > 1 && text[q - 1] == '<')
        --q;
    return q;
}

// The end of a numeral unit character at q (年 月 日), or q.
std::size_t WithUnit(std::string_view text, std::size_t q)
{
    return Numerals().units.count(DoubleByteAt(text, q)) ? q + 2 : q;
}

// A number ends where its digits end, so "3rd" gives "3" and "rd", but a word runs to the next
// separator, so "a3" stays whole. "$" joins a number only when a digit follows it.
std::size_t EnglishTokenEnd(std::string_view text, std::size_t p)
{
    const char c = text[p];
    if (IsDigit(c) || (c == '$' && p + 1 < text.size() && IsDigit(text[p + 1])))
        return DigitsEnd(text, c == '$' ? p + 1 : p);
    if (!IsSeparator(c)) {
        std::size_t q = p;
        while (q < text.size() && !IsSeparator(text[q]))
            ++q;
        return q;
    }
    return MarkRunEnd(text, p);
}

// Ordinary two-byte characters are tokens of their own, since Japanese has no blanks between
// words. Numerals are kept together with their unit: "１，０００年" is one token, and "３万円" gives "３万"
// and "円".
std::size_t JapaneseTokenEnd(std::string_view text, std::size_t p)
{
    const NumeralCodes& numerals = Numerals();
    const unsigned code = DoubleByteAt(text, p);
    if (code != 0) {
        if (!numerals.first.count(code))
            return p + 2;
        std::size_t q = p + 2;
        for (;;) {
            const unsigned next = DoubleByteAt(text, q);
            if (numerals.more.count(next))
                q += 2;
            else if (next == numerals.comma && numerals.more.count(DoubleByteAt(text, q + 2)))
                q += 4;
            else
                break;
        }
        return WithUnit(text, q);
    }
    const char c = text[p];
    if (IsSJISLeadByte(static_cast<unsigned char>(c)))
        return p + 1;  // a lead byte that ends the text
    if (IsDigit(c))
        return WithUnit(text, DigitsEnd(text, p));
    if (c == '$' && p + 1 < text.size() && IsDigit(text[p + 1]))
        return DigitsEnd(text, p + 1);
    if (IsSeparator(c))
        return MarkRunEnd(text, p);
    // Stopping at a lead byte keeps the next token on a character boundary. Digits inside the run
    // stay in it, so "A4" is one token.
    std::size_t q = p;
    while (q < text.size() && !IsSeparator(text[q]) && !IsSJISLeadByte(static_cast<unsigned char>(text[q])))
        ++q;
    return q;
}

// Blanks are not part of tokens, so texts that differ only in spacing between the same tokens
// align as equal.
bool SameToken(std::string_view a, const Token& x, std::string_view b, const Token& y)
{
    return x.length == y.length && a.substr(x.start, x.length) == b.substr(y.start, y.length);
}

bool IsSentenceEnd(char c)
{
    return c == '.' || c == '?' || c == '!';
}

// Marks a slot with no way into it. It must be tested before a cost is added, or the sum would
// wrap round to a small number.
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// A cell's flags describe the last step into it. With neither the drop nor the add bit set, the
// step was an equal pair. The second bit names the slot of the preceding cell that the path came
// from.
constexpr std::uint8_t kDropFlag = 8;
constexpr std::uint8_t kAddFlag = 4;
constexpr std::uint8_t kTagFlag = 2;
constexpr std::uint8_t kSecondFlag = 1;

// One cell of the alignment matrix: the cheapest way into it and the second cheapest.
struct Cell {
    std::uint32_t cost[2] = {kNone, kNone};
    std::uint8_t flags[2] = {0, 0};

    // Keeps the two lowest offers in order. The comparisons are strict, so on a tie the earlier
    // offer stays first and the order in which Align makes its offers decides between equally
    // cheap paths.
    void Offer(std::uint32_t cost0, std::uint8_t flags0)
    {
        if (cost0 < cost[0]) {
            cost[1] = cost[0];
            flags[1] = flags[0];
            cost[0] = cost0;
            flags[0] = flags0;
        } else if (cost0 < cost[1]) {
            cost[1] = cost0;
            flags[1] = flags0;
        }
    }
};

}  // namespace

// Fills tokens in text order, without overlaps and without the blanks between them. Each branch
// must return an end beyond p, or the loop would not finish.
void SpanAligner::Tokenize(const std::string& text, std::vector<Token>& tokens) const
{
    tokens.clear();
    const std::string_view view(text);
    std::size_t p = 0;
    while (p < view.size()) {
        if (IsBlank(view[p])) {
            ++p;
            continue;
        }
        std::size_t end = 0;
        // Once the limit is reached, the rest of the text becomes a single token, which bounds the
        // alignment work. Trailing blanks are trimmed, and the loop stops at p at the latest
        // because that byte is not blank.
        if (tokens.size() >= kTokenCut) {
            end = view.size();
            while (IsBlank(view[end - 1]))
                --end;
        }
        else if ((end = TagEnd(view, p)) == p)
            end = m_tokenizer == Tokenizer::kEnglish ? EnglishTokenEnd(view, p) : JapaneseTokenEnd(view, p);
        Token token;
        token.start = static_cast<std::int32_t>(p);
        token.length = static_cast<std::int32_t>(end - p);
        token.tag = view.compare(p, 2, "<$") == 0;
        tokens.push_back(token);
        p = end;
    }
    if (tokens.empty())
        return;
    Token& last = tokens.back();
    std::int32_t marks = 0;
    while (marks < last.length && IsSentenceEnd(view[static_cast<std::size_t>(last.start + last.length - 1 - marks)]))
        ++marks;
    // Final marks are split off, so "end." and "end" still share the token "end". A last token
    // made up of marks alone, such as "...", is left whole.
    if (marks > 0 && marks < last.length) {
        last.length -= marks;
        Token period;
        period.start = last.start + last.length;
        period.length = marks;
        tokens.push_back(period);
    }
}

// Finds the cheapest path from the start of both texts to their ends, where cell (i, j) covers the
// first i old and j new tokens. The price of a step depends on the step before it, so each cell
// keeps two ways in: the dearer one may turn out cheaper further on. Returns false when the matrix
// is too large or cannot be allocated. Both token lists must be filled.
bool SpanAligner::Align(const std::string& oldText, const std::string& newText, std::vector<Step>& path)
{
    const std::size_t n = m_old.size();
    const std::size_t m = m_new.size();
    // Dividing the limit avoids the product (n + 1) * (m + 1), which could overflow.
    if ((n + 1) > kMaxMatrixCells / (m + 1))
        return false;
    std::vector<Cell> matrix;
    try {
        matrix.resize((n + 1) * (m + 1));
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto at = [&](std::size_t i, std::size_t j) -> Cell& { return matrix[i * (m + 1) + j]; };
    auto tagFlag = [](const Token& t) -> std::uint8_t { return t.tag ? kTagFlag : 0; };

    at(0, 0).cost[0] = 0;
    // Along the edges there is one way in, and a gap costs 2 for each token, without the dearer
    // opening of an inner gap. From the second token on, a tag in the step or just before it adds
    // 5: two dropped tokens cost 4, or 9 if one is a tag.
    for (std::size_t i = 1; i <= n; ++i) {
        const bool tagged = i >= 2 && (m_old[i - 1].tag || m_old[i - 2].tag);
        at(i, 0).Offer(at(i - 1, 0).cost[0] + 2 + (tagged ? 5 : 0), kDropFlag | tagFlag(m_old[i - 1]));
    }
    for (std::size_t j = 1; j <= m; ++j) {
        const bool tagged = j >= 2 && (m_new[j - 1].tag || m_new[j - 2].tag);
        at(0, j).Offer(at(0, j - 1).cost[0] + 2 + (tagged ? 5 : 0), kAddFlag | tagFlag(m_new[j - 1]));
    }
    for (std::size_t i = 1; i <= n; ++i) {
        const Token& oldToken = m_old[i - 1];
        for (std::size_t j = 1; j <= m; ++j) {
            const Token& newToken = m_new[j - 1];
            Cell& cell = at(i, j);
            // An equal pair is free, except for 1 when it closes a gap. This favours one long gap
            // over several short ones: two tokens dropped together cost 3 + 2 + 1 = 6, dropped
            // apart 4 + 4 = 8.
            if (SameToken(oldText, oldToken, newText, newToken)) {
                const Cell& from = at(i - 1, j - 1);
                for (int c = 0; c < 2; ++c)
                    if (from.cost[c] != kNone)
                        cell.Offer(from.cost[c] + ((from.flags[c] & (kDropFlag | kAddFlag)) ? 1 : 0),
                                   c ? kSecondFlag : 0);
            }
            // An add opens a gap for 3 and extends one for 2, or for 7 when this token or the one
            // added before it is a tag. A drop before it does not count as the same gap, so
            // replacing a token pays 3 twice.
            const Cell& left = at(i, j - 1);
            for (int c = 0; c < 2; ++c) {
                if (left.cost[c] == kNone)
                    continue;
                const std::uint8_t f = left.flags[c];
                const bool tagStep = (f & kTagFlag) || newToken.tag;
                const std::uint32_t add = (f & kAddFlag) ? (tagStep ? 7 : 2) : 3;
                cell.Offer(left.cost[c] + add,
                           static_cast<std::uint8_t>(kAddFlag | tagFlag(newToken) | (c ? kSecondFlag : 0)));
            }
            // The same prices for drops. They are offered after the adds, so an add wins a tie for
            // the first slot.
            const Cell& up = at(i - 1, j);
            for (int c = 0; c < 2; ++c) {
                if (up.cost[c] == kNone)
                    continue;
                const std::uint8_t f = up.flags[c];
                const bool tagStep = (f & kTagFlag) || oldToken.tag;
                const std::uint32_t drop = (f & kDropFlag) ? (tagStep ? 7 : 2) : 3;
                cell.Offer(up.cost[c] + drop,
                           static_cast<std::uint8_t>(kDropFlag | tagFlag(oldToken) | (c ? kSecondFlag : 0)));
            }
        }
    }
    // A gap that reaches the end of the texts with a tag as its last token pays 5 more, as no
    // later step can charge for it.
    Cell& last = at(n, m);
    for (int c = 0; c < 2; ++c) {
        if (last.cost[c] == kNone)
            continue;
        if (((last.flags[c] & kDropFlag) && m_old.back().tag) || ((last.flags[c] & kAddFlag) && m_new.back().tag))
            last.cost[c] += 5;
    }
    // The surcharge can turn the order round: costs of 6 and 8 become 11 and 8 when only the first
    // is charged. Flags move with their costs, because the walk back starts from slot 0.
    if (last.cost[1] < last.cost[0]) {
        std::swap(last.cost[0], last.cost[1]);
        std::swap(last.flags[0], last.flags[1]);
    }

    path.clear();
    std::size_t i = n;
    std::size_t j = m;
    int c = 0;
    // Follows the flags from the last cell to the first. Steps come out last to first, hence the
    // reversal at the end.
    while (i > 0 || j > 0) {
        const Cell& cell = at(i, j);
        if (cell.cost[c] == kNone)
            return false;
        const std::uint8_t f = cell.flags[c];
        if (f & kDropFlag) {
            if (i == 0)
                return false;
            path.push_back(kStepDrop);
            --i;
        } else if (f & kAddFlag) {
            if (j == 0)
                return false;
            path.push_back(kStepAdd);
            --j;
        } else {
            if (i == 0 || j == 0)
                return false;
            path.push_back(kStepEqual);
            --i;
            --j;
        }
        // Selects the slot in the cell just stepped to. Reading slot 0 each time would mix two
        // different paths.
        c = (f & kSecondFlag) ? 1 : 0;
    }
    std::reverse(path.begin(), path.end());
    return true;
}

// Cuts the path into runs that alternate between equal and not equal, and stores each run as one
// hunk on both sides. The path equal, drop, add, equal gives three hunks, the middle one changed
// on both sides. Tokens learn their hunk and their place in it, which MapByte relies on.
void SpanAligner::BuildHunks(const std::vector<Step>& path)
{
    m_oldHunks.clear();
    m_newHunks.clear();
    m_changed = 0;
    // One side of the hunk over tokens [first, end) of that side.
    auto side = [](std::vector<Token>& tokens, std::size_t first, std::size_t end, std::int32_t kind,
                   std::int32_t hunkIndex) {
        Hunk hunk;
        hunk.firstToken = static_cast<std::int32_t>(first);
        // A side without tokens still gets a position, the end of the token before it or 0, and
        // firstToken then names the token that follows the gap.
        if (first == end) {
            hunk.kind = kHunkEmpty;
            hunk.start = first > 0 ? tokens[first - 1].start + tokens[first - 1].length : 0;
            return hunk;
        }
        hunk.kind = kind;
        hunk.start = tokens[first].start;
        hunk.length = tokens[end - 1].start + tokens[end - 1].length - hunk.start;
        for (std::size_t k = first; k < end; ++k) {
            tokens[k].hunk = hunkIndex;
            tokens[k].indexInHunk = static_cast<std::int32_t>(k - first);
        }
        return hunk;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t s = 0;
    while (s < path.size()) {
        const bool equal = path[s] == kStepEqual;
        const std::size_t i0 = i;
        const std::size_t j0 = j;
        while (s < path.size() && (path[s] == kStepEqual) == equal) {
            // A drop uses up an old token, an add a new one and an equal step one of each.
            if (path[s] != kStepAdd)
                ++i;
            if (path[s] != kStepDrop)
                ++j;
            ++s;
        }
        const auto index = static_cast<std::int32_t>(m_oldHunks.size());
        const std::int32_t kind = equal ? kHunkEqual : kHunkChanged;
        m_oldHunks.push_back(side(m_old, i0, i, kind, index));
        m_newHunks.push_back(side(m_new, j0, j, kind, index));
        if (m_oldHunks.back().kind != kHunkEqual)
            ++m_changed;
    }
}

// Maps one old byte to a new one. In end mode the result is the last byte covered, not the one
// after it. hunk stays -1 for a byte behind the last old token, and gone is set when the new side
// of the hunk is empty.
std::int32_t SpanAligner::MapByte(std::int32_t byte, bool endMode, std::int32_t newSize, bool& gone,
                                  std::int32_t& hunk) const
{
    gone = false;
    hunk = -1;
    if (m_old.empty() || byte >= m_old.back().start + m_old.back().length)
        return endMode ? newSize - 1 : newSize;
    // The token that owns the byte: the last one starting at or before it (the first for bytes
    // before any token); a token owns the blanks after it.
    auto it = std::upper_bound(m_old.begin(), m_old.end(), byte,
                               [](std::int32_t b, const Token& t) { return b < t.start; });
    const std::size_t k = it == m_old.begin() ? 0 : static_cast<std::size_t>(it - m_old.begin()) - 1;
    const Token& token = m_old[k];
    hunk = token.hunk;
    const Hunk& newSide = m_newHunks[static_cast<std::size_t>(hunk)];
    if (m_oldHunks[static_cast<std::size_t>(hunk)].kind == kHunkEqual) {
        const std::size_t match = static_cast<std::size_t>(newSide.firstToken + token.indexInHunk);
        const Token& newToken = m_new[match];
        const std::int32_t ownedEnd = match + 1 < m_new.size() ? m_new[match + 1].start : newSize;
        // Bytes before the first token would give a negative offset and are moved to its start.
        const std::int32_t offset = std::max(0, byte - token.start);
        // The offset is kept but may not run into the next new token. With old "a  b" and new "a
        // b", byte 2 belongs to "a" with offset 2 and is held at byte 1, before "b" at 2.
        return std::min(newToken.start + offset, ownedEnd - 1);
    }
    if (newSide.kind == kHunkEmpty) {
        gone = true;
        // The end falls before the gap and the start on the token after it, so a span lying wholly
        // in dropped text gets an end below its start, which Map reports as gone.
        if (endMode)
            return newSide.start - 1;
        const auto next = static_cast<std::size_t>(newSide.firstToken);
        return next < m_new.size() ? m_new[next].start : newSize;
    }
    // Positions inside a changed hunk have no counterpart, so the whole new side stands for them.
    return endMode ? newSide.start + newSide.length - 1 : newSide.start;
}

// Writes records of four numbers: old offset, kind, new start and new length. There can be more
// records than spans, because inserted text gets its own. Returns the number of hunks that are not
// equal, or -1 with out empty when the alignment fails. For old "a b", new "a c" and spans (0,1)
// and (2,1), the records are (0, kept, 0, 1) and (2, changed, 2, 1).
std::int32_t SpanAligner::Map(const std::string& oldText, const std::string& newText,
                              const std::vector<std::pair<std::int32_t, std::int32_t>>& spans,
                              std::vector<std::int32_t>& out)
{
    out.clear();
    Tokenize(oldText, m_old);
    Tokenize(newText, m_new);
    m_oldHunks.clear();
    m_newHunks.clear();
    m_changed = 0;
    std::vector<Step> path;
    if (!m_old.empty() && !m_new.empty()) {
        if (!Align(oldText, newText, path))
            return -1;
    } else {
        // With no tokens on one side there is nothing to match, and Align must not be called. The
        // path is plain drops or plain adds.
        path.assign(m_old.size(), kStepDrop);
        path.insert(path.end(), m_new.size(), kStepAdd);
    }
    const auto oldSize = static_cast<std::int32_t>(oldText.size());
    const auto newSize = static_cast<std::int32_t>(newText.size());
    BuildHunks(path);

    // The first new byte after the last mapped span. It moves forward with the spans, so the
    // search for inserted text counts on them coming in text order.
    std::int32_t previousEnd = 0;
    for (const auto& [offset, length] : spans) {
        if (offset < 0 || length < 0) {
            out.insert(out.end(), {offset, kGone, 0, 0});
            continue;
        }
        bool startGone = false;
        std::int32_t startHunk = -1;
        const std::int32_t start = MapByte(offset, false, newSize, startGone, startHunk);
        if (length == 0) {
            // An empty span covers no byte that could be compared, so it survives only when no
            // hunk differs.
            if (m_changed > 0)
                out.insert(out.end(), {offset, kGone, 0, 0});
            else
                out.insert(out.end(), {offset, kKept, start, 0});
            continue;
        }
        // Summed in 64 bits, since offset plus length can exceed 32. Capping at the old size makes
        // the cast back fit and still maps behind the last token.
        const std::int64_t lastByte = std::int64_t{offset} + length - 1;
        bool endGone = false;
        std::int32_t endHunk = -1;
        const std::int32_t end = MapByte(static_cast<std::int32_t>(std::min<std::int64_t>(lastByte, oldSize)), true,
                                         newSize, endGone, endHunk);
        const bool startChanged = startHunk >= 0 && m_oldHunks[static_cast<std::size_t>(startHunk)].kind != kHunkEqual;
        if (startChanged && !startGone && start > previousEnd) {
            // New text between the last mapping and this span's start: the tokens starting there.
            auto first = std::lower_bound(m_new.begin(), m_new.end(), previousEnd,
                                          [](const Token& t, std::int32_t b) { return t.start < b; });
            if (first != m_new.end() && first->start < start) {
                auto last = first;
                while (last + 1 != m_new.end() && (last + 1)->start < start)
                    ++last;
                const std::int32_t from = first->start;
                // This record comes before the span's own and carries the same offset.
                out.insert(out.end(), {offset, kInserted, from, last->start + last->length - from});
            }
        }
        if (end < start) {
            out.insert(out.end(), {offset, kGone, 0, 0});
            continue;
        }
        std::int32_t kind = kChanged;
        // Two different equal hunks have a changed one between them, so only a span that starts
        // and ends in the same equal hunk is kept.
        if (startHunk >= 0 && startHunk == endHunk && !startChanged)
            kind = kKept;
        else if (startHunk < 0 && endHunk < 0 && m_changed == 0)
            kind = kKept;
        out.insert(out.end(), {offset, kind, start, end - start + 1});
        previousEnd = end + 1;
    }
    return m_changed;
}

std::int32_t AlignSourceSpans(const std::string& oldText, const std::string& newText,
                              const std::vector<std::pair<std::int32_t, std::int32_t>>& spans,
                              std::vector<std::int32_t>& out)
{
    // The aligner keeps its tokens and hunks between calls and overwrites them each time, so calls
    // must not overlap.
    static SpanAligner aligner(SpanAligner::Tokenizer::kJapanese);
    return aligner.Map(oldText, newText, spans, out);
}

std::int32_t AlignTargetSpans(const std::string& oldText, const std::string& newText,
                              const std::vector<std::pair<std::int32_t, std::int32_t>>& spans,
                              std::vector<std::int32_t>& out)
{
    // A separate aligner, because the tokenizer is fixed when it is made. The same rule against
    // overlapping calls holds here.
    static SpanAligner aligner(SpanAligner::Tokenizer::kEnglish);
    return aligner.Map(oldText, newText, spans, out);
}
