/*
 * Turns an encoded sentence analysis into words and phrases and draws them as a labelled diagram.
 * Load decodes the record, collects the words in text order, fills uncovered text between them and
 * derives the phrases from the node tree. Layout then measures the words and replaces each
 * phrase's byte range by a pixel range, so it has to run once after each successful Load, before
 * Draw. Scroll and Resize afterwards change only the view, and Draw applies the scroll position to
 * words and phrases alike.
 */
#include "modules/tool/CtoolAnalyzeTables.h"

#include "modules/cmd/CcmdEngineData.h"
#include "modules/edit/IeditNSurface.h"
#include "tomecat/VarIntRecord.h"
#include "tomecat/tomecat.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Seven 16-bit fields make a node and two make a span, so these sizes have to follow GetNode and
// Span.
constexpr size_t kNodeBytes = 14;
constexpr size_t kSpanBytes = 4;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;

// The decoded record with every read checked against the end of its word area (the offset of the
// first text): a field outside it reads as absent.
class Record {
public:
    // The bytes are borrowed, so the decoded buffer has to outlive the record.
    Record(const uint8_t* bytes, size_t tableEnd) : m_bytes(bytes), m_end(tableEnd) {}

    // The end is compared by subtraction after the first test, so a large offset cannot wrap: with
    // an end of 20, offset 18 is read and 19 is refused. On failure value stays untouched, and
    // GetNode counts on that for its defaults. The copy also allows odd offsets.
    bool Word(size_t offset, int16_t& value) const
    {
        if (offset > m_end || m_end - offset < 2)
            return false;
        std::memcpy(&value, m_bytes + offset, 2);
        return true;
    }
    bool Header(int index, int16_t& value) const { return Word(static_cast<size_t>(index) * 2, value); }
    // Offsets are unsigned: a stored -1536 means 64000. A header word outside the area gives 0.
    uint16_t Offset(int index) const
    {
        int16_t value = 0;
        return Header(index, value) ? static_cast<uint16_t>(value) : 0;
    }

    // The defaults describe an absent field: span -1 is refused by Span, mark -1 makes no word for
    // engine type 1, and label -1 gives no label.
    struct Node {
        int16_t span = -1, firstCount = 0, secondCount = 0, childPos = 0, childCount = 0, mark = -1, label = -1;
    };
    int NodeCount() const
    {
        int16_t count = 0;
        if (!Header(0, count) || count <= 0)
            return 0;
        const size_t table = Offset(2);
        // The stated count is limited to the whole nodes that fit: a table at 100 with the end at
        // 200 has room for 7, so a count of 10 becomes 7.
        const size_t room = table < m_end ? (m_end - table) / kNodeBytes : 0;
        return static_cast<int>(std::min(static_cast<size_t>(count), room));
    }
    Node GetNode(int i) const
    {
        Node n;
        const size_t at = Offset(2) + static_cast<size_t>(i) * kNodeBytes;
        // The order of this list is the order of the fields in the record, not a matter of taste.
        int16_t* fields[] = {&n.span, &n.firstCount, &n.secondCount, &n.childPos, &n.childCount, &n.mark, &n.label};
        for (size_t f = 0; f < 7; ++f)
            Word(at + f * 2, *fields[f]);
        return n;
    }
    // The span at index when it lies in the record and within a text of textLength bytes.
    bool Span(int index, size_t textLength, int32_t& start, int32_t& length) const
    {
        if (index < 0)
            return false;
        const size_t at = Offset(3) + static_cast<size_t>(index) * kSpanBytes;
        int16_t s = 0, l = 0;
        // The end may touch the text's end but not pass it: in a text of 10 bytes, start 6 takes
        // length 4 and refuses 5. The outputs are written only after every test has passed.
        if (!Word(at, s) || !Word(at + 2, l) || s < 0 || l < 0 || static_cast<size_t>(s) + static_cast<size_t>(l) > textLength)
            return false;
        start = s;
        length = l;
        return true;
    }
    bool Child(int position, int nodeCount, int& node) const
    {
        int16_t value = 0;
        // The table holds node numbers, and one outside 0 to nodeCount - 1 is refused, so callers
        // can index by the result.
        if (position < 0 || !Word(Offset(4) + static_cast<size_t>(position) * 2, value) || value < 0 || value >= nodeCount)
            return false;
        node = value;
        return true;
    }

private:
    const uint8_t* m_bytes;
    size_t m_end;
};

// What counts as a word depends on the engine type: for 0 a node without children, for 1 a node
// with a mark, otherwise every node.
bool isWord(const Record::Node& node, int engineType)
{
    if (engineType == 0)
        return node.childCount <= 0;
    if (engineType == 1)
        return node.mark >= 0;
    return true;
}

bool isBlank(const std::string& text, size_t at)
{
    return text[at] == ' ' || text[at] == '\t';
}

}  // namespace

// The widths and the scroll state keep their old values until Layout sets them again.
void CtoolAnalyzeTables::clear()
{
    m_bTables = false;
    m_bNoAnalysis = false;
    m_first.clear();
    m_second.clear();
    m_words.clear();
    m_phrases.clear();
    m_nGreatestHeight = 0;
    m_nTextHeight = -1;
}

// False covers both a record that cannot be used and one that says it has no analysis;
// m_bNoAnalysis tells the second case apart.
bool CtoolAnalyzeTables::Load(const uint8_t* data, size_t size, int engineType)
{
    clear();
    m_nEngineType = engineType;
    // One byte more than the decoder may fill: a text without its NUL still ends inside the buffer.
    std::vector<uint8_t> decoded(kRecordBytes + 1, 0);
    const int status = engineType == 0 ? td_get_data_ej(data, size, decoded.data(), kRecordBytes)
                                       : DecodeVarIntRecord(data, size, decoded.data(), kRecordBytes);
    if (status < 0)
        return false;
    // The first view spans the whole buffer because the end of the word area is itself a header
    // word. The second view is then bounded by that end.
    const Record header(decoded.data(), kRecordBytes);
    const size_t textEnd = header.Offset(5);
    const size_t secondAt = header.Offset(6);
    const Record record(decoded.data(), textEnd);
    int16_t mark = 0;
    // Word 13 lies at bytes 26 and 27, so it is seen only when the word area is at least 28 bytes
    // long.
    if (engineType == 1 && record.Header(13, mark) && mark == kNoAnalysisMark) {
        m_bNoAnalysis = true;
        return false;
    }
    // The word area needs its seven header words; both texts lie inside the decoded form.
    if (textEnd < 14 || textEnd >= kRecordBytes || secondAt >= kRecordBytes)
        return false;
    // Both texts are copied up to their NUL, so nothing refers to the decoded buffer once Load
    // returns.
    m_first = reinterpret_cast<const char*>(decoded.data() + textEnd);
    m_second = reinterpret_cast<const char*>(decoded.data() + secondAt);
    m_bTables = true;
    buildWords(decoded.data(), textEnd);
    // Gaps are found by walking the words from left to right, so this has to follow buildWords,
    // which sorts them.
    buildGaps();
    buildPhrases(decoded.data(), textEnd);
    return true;
}

bool CtoolAnalyzeTables::buildWords(const uint8_t* bytes, size_t textEnd)
{
    const Record record(bytes, textEnd);
    const int count = record.NodeCount();
    for (int i = 0; i < count; ++i) {
        const Record::Node node = record.GetNode(i);
        if (!isWord(node, m_nEngineType))
            continue;
        DtoolAnalyzeWord word;
        if (!record.Span(node.span, m_first.size(), word.start, word.length))
            continue;
        // The spans of the second text follow those of the first: with span 5 and firstCount 2 the
        // second one is span 7. Just the first span of each text is used.
        if (node.secondCount > 0 && node.firstCount >= 0 &&
            !record.Span(node.span + node.firstCount, m_second.size(), word.start2, word.length2)) {
            word.start2 = word.length2 = -1;
        }
        word.label = node.label;
        // Insertion keeps the words sorted by start, and words with equal starts stay in node
        // order.
        const auto at = std::upper_bound(m_words.begin(), m_words.end(), word.start,
                                         [](int32_t start, const DtoolAnalyzeWord& w) { return start < w.start; });
        // A full list keeps the leftmost words: one that would land past the limit is skipped, and
        // one inserted earlier pushes out the last.
        if (static_cast<size_t>(at - m_words.begin()) >= kMaxWords)
            continue;
        m_words.insert(at, word);
        if (m_words.size() > kMaxWords)
            m_words.pop_back();
    }
    return !m_words.empty();
}

// Adds an entry for text that no word covers, without the blanks around it. In "ab cd ef" with
// words at 0 and 6, position moves from 2 over the blank to 3, the end moves back from 6 to 5, and
// the gap is "cd", start 3, length 2.
void CtoolAnalyzeTables::buildGaps()
{
    size_t position = 0;
    const size_t length = m_first.size();
    for (size_t i = 0; i < m_words.size() && i < kMaxWords && position < length; ++i) {
        const auto start = static_cast<size_t>(m_words[i].start);
        if (start > position) {
            size_t gapEnd = start;
            while (gapEnd > position && isBlank(m_first, gapEnd - 1))
                --gapEnd;
            if (gapEnd > position && m_words.size() < kMaxWords) {
                DtoolAnalyzeWord gap;
                gap.start = static_cast<int32_t>(position);
                gap.length = static_cast<int32_t>(gapEnd - position);
                m_words.insert(m_words.begin() + static_cast<std::ptrdiff_t>(i), gap);
                // The insertion moved the current word one place right; stepping on returns to it,
                // so that position passes that word and not the gap.
                ++i;
            }
        }
        // The maximum keeps position from moving back when a word lies inside an earlier, longer
        // one.
        position = std::max(position, static_cast<size_t>(m_words[i].start + m_words[i].length));
        while (position < length && isBlank(m_first, position))
            ++position;
    }
}

// Makes a phrase of each node with children, up to kMaxPhrases, from the outermost start and end
// of the spans found in its subtree. Its height is the number of levels below it: 1 when its
// children are all leaves, 2 when one of them has leaves of its own.
void CtoolAnalyzeTables::buildPhrases(const uint8_t* bytes, size_t textEnd)
{
    const Record record(bytes, textEnd);
    const int count = record.NodeCount();
    std::vector<char> visited(static_cast<size_t>(count));
    for (int i = 0; i < count && m_phrases.size() < kMaxPhrases; ++i) {
        const Record::Node node = record.GetNode(i);
        if (node.childCount <= 0)
            continue;
        // The marks belong to one walk; a node can lie under several phrases and has to be visited
        // again for each.
        std::fill(visited.begin(), visited.end(), 0);
        // These starting values form an empty range, so a subtree without a valid span ends with
        // high not above low and is dropped.
        int32_t low = static_cast<int32_t>(m_first.size()), high = 0;
        // A node's descendants, each once: a damaged child table that loops back ends the walk.
        std::function<int(int, int)> walk = [&](int index, int depth) {
            visited[static_cast<size_t>(index)] = 1;
            const Record::Node n = record.GetNode(index);
            int32_t start = 0, length = 0;
            if (n.firstCount > 0 && record.Span(n.span, m_first.size(), start, length)) {
                low = std::min(low, start);
                high = std::max(high, start + length);
            }
            if (n.childCount <= 0)
                return depth;
            int deepest = depth + 1;
            for (int c = 0; c < n.childCount; ++c) {
                int child = 0;
                if (record.Child(n.childPos + c, count, child) && !visited[static_cast<size_t>(child)])
                    deepest = std::max(deepest, walk(child, depth + 1));
            }
            return deepest;
        };
        const int height = walk(i, 0);
        if (high <= low)
            continue;
        m_phrases.push_back({height, low, high - low, node.label});
        m_nGreatestHeight = std::max(m_nGreatestHeight, height);
    }
}

std::string CtoolAnalyzeTables::LabelOf(int code, int engineType)
{
    if (code < 0)
        return {};
    char name[64] = {};
    if (engineType == 0)
        td_get_posname_ej(static_cast<unsigned short>(code), name, sizeof name);
    else
        GetPosName(static_cast<uint16_t>(code), name);
    // At most two bytes are kept, one double-byte character, which is the width Layout reserves
    // for a label.
    return std::string(name, std::min<size_t>(std::strlen(name), 2));
}

// The last advance is taken as the whole width, so the surface has to deliver running totals: 7,
// 15, 22 gives 22. An empty or outlying range gives 0.
int CtoolAnalyzeTables::extent(IeditNSurface& surface, const std::string& text, int start, int length) const
{
    if (start < 0 || length < 1 || static_cast<size_t>(start) + static_cast<size_t>(length) > text.size())
        return 0;
    std::vector<int32_t> advances(static_cast<size_t>(length));
    surface.MeasureAdvances(0, text.data() + start, length, advances.data());
    return advances.back();
}

void CtoolAnalyzeTables::Layout(IeditNSurface& surface, int clientWidth)
{
    const std::string kanji = "\x8A\xBF";  // 漢
    // One double-byte character stands for the width of any label, so the label positions in Draw
    // need no measuring.
    m_nLabelWidth = extent(surface, kanji, 0, 2);
    m_nBracketWidth = extent(surface, "[]", 0, 2);
    m_nTextHeight = surface.GetMetrics(0).height;
    m_nAveCharWidth = extent(surface, "x", 0, 1);
    m_nTotalWidth = 0;
    for (DtoolAnalyzeWord& word : m_words) {
        const int w1 = extent(surface, m_first, word.start, word.length);
        const int w2 = word.start2 >= 0 ? extent(surface, m_second, word.start2, word.length2) : 0;
        const int allowance = word.label >= 0 ? m_nLabelWidth + 4 : 0;
        // A column is as wide as its widest part: 30 and 42 pixels with a label allowance of 20
        // give 42. With an average character of 8 the total then grows by 50.
        word.width = std::max({w1, w2, allowance});
        m_nTotalWidth += word.width + m_nAveCharWidth;
    }
    m_nClientWidth = clientWidth;
    // The maximum is at least 1, even when everything fits, which keeps the range for the clamps
    // in Scroll and Resize valid.
    m_nScrollMax = std::max(m_nTotalWidth - clientWidth, 1);
    m_nScrollPos = 0;
    for (DtoolAnalyzePhrase& phrase : m_phrases) {
        // Taken before start and length are overwritten with pixels below; a second Layout without
        // a new Load would compare pixels with byte offsets.
        const int32_t end = phrase.start + phrase.length;
        int x = 0, left = -1, right = -1;
        // Here x is the left edge of the current column. With widths 30 and 42 and a space of 8, a
        // phrase over both words runs from 0 to 38 + 42, so its length is 80.
        for (const DtoolAnalyzeWord& word : m_words) {
            if (left < 0 && word.start == phrase.start)
                left = x;
            if (left >= 0 && word.start + word.length == end) {
                right = x + word.width;
                break;
            }
            x += word.width + m_nAveCharWidth;
        }
        // A phrase whose ends meet no word boundary has no place in the layout and is not drawn.
        phrase.start = left;
        phrase.length = left >= 0 && right >= left ? right - left : -1;
    }
}

// Codes 4 and 5 take thumb as the new position; the others ignore it. Steps are clamped: from 50
// with a client width of 400, code 3 aims at 150, and a maximum of 120 stops it there. An unknown
// code changes nothing.
int CtoolAnalyzeTables::Scroll(int code, int thumb)
{
    int position = m_nScrollPos;
    switch (code) {
    case 0: position -= m_nLabelWidth; break;
    case 1: position += m_nLabelWidth; break;
    case 2: position -= m_nClientWidth / 4; break;
    case 3: position += m_nClientWidth / 4; break;
    case 4:
    case 5: position = thumb; break;
    case 6: position -= std::max(m_nAveCharWidth, 0); break;
    case 7: position += std::max(m_nAveCharWidth, 0); break;
    default: return m_nScrollPos;
    }
    m_nScrollPos = std::clamp(position, 0, m_nScrollMax);
    return m_nScrollPos;
}

// The columns keep their widths; only the range changes. With a total of 500, widening from 300 to
// 450 lowers the maximum from 200 to 50, and a position of 120 becomes 50.
void CtoolAnalyzeTables::Resize(int clientWidth)
{
    m_nClientWidth = clientWidth;
    m_nScrollMax = std::max(m_nTotalWidth - clientWidth, 1);
    m_nScrollPos = std::clamp(m_nScrollPos, 0, m_nScrollMax);
}

void CtoolAnalyzeTables::Draw(IeditNSurface& surface, int clientWidth, int clientHeight) const
{
    if (!IsMeasured())
        return;
    const DeditNTool pen{kBlack, false};
    const int h = m_nTextHeight;
    surface.Fill(0, 0, clientWidth, clientHeight, kWhite);
    // Ranges that do not fit the text are passed over, which also covers words without a part in
    // the second text, whose start is negative.
    auto text = [&](int x, int y, const std::string& bytes, int start, int length) {
        if (start >= 0 && length > 0 && static_cast<size_t>(start) + static_cast<size_t>(length) <= bytes.size())
            surface.Text(x, y, bytes.data() + start, length, 0, false, kBlack, kWhite, false);
    };
    int x = 4 - m_nScrollPos;
    for (const DtoolAnalyzeWord& word : m_words) {
        text(x, 4, m_first, word.start, word.length);
        text(x, h + 6, m_second, word.start2, word.length2);
        const std::string label = LabelOf(word.label, m_nEngineType);
        if (!label.empty()) {
            const int y = 2 * h + 12;
            // The label is centred under its column, and the four lines form a bracket open at the
            // top with a break where the label stands.
            const int xl = x + (word.width - m_nLabelWidth) / 2;
            text(xl, y, label, 0, static_cast<int>(label.size()));
            surface.Line(x, y - 1, x, y + h / 2, pen);
            surface.Line(x, y + h / 2, xl, y + h / 2, pen);
            surface.Line(xl + m_nLabelWidth + 1, y + h / 2, x + word.width, y + h / 2, pen);
            surface.Line(x + word.width, y + h / 2, x + word.width, y - 2, pen);
        }
        x += word.width + m_nAveCharWidth;
    }
    // Rows run from height 1 to one below the greatest, so phrases of the greatest height get no
    // row.
    for (int j = 1; j < m_nGreatestHeight; ++j) {
        // Each height lies h + 4 below the one before: with h 16 the rows begin at 68, 88 and so
        // on, under the word labels at 44.
        const int y = (j + 2) * (h + 4) + 8;
        for (const DtoolAnalyzePhrase& phrase : m_phrases) {
            if (phrase.height != j || phrase.start < 0 || phrase.length < 0)
                continue;
            const int x0 = phrase.start - m_nScrollPos + 4;
            // The space left beside the bracketed label is halved to centre it: length 80 less 10
            // for the brackets and 16 for the label gives 27 on either side.
            const int m = (phrase.length - m_nBracketWidth - m_nLabelWidth) / 2;
            const std::string label = "[" + LabelOf(phrase.label, m_nEngineType) + "]";
            text(x0 + m, y, label, 0, static_cast<int>(label.size()));
            surface.Line(x0, y - 4, x0, y + h / 2, pen);
            surface.Line(x0, y + h / 2, x0 + m, y + h / 2, pen);
            surface.Line(x0 + m_nLabelWidth + m + m_nBracketWidth + 1, y + h / 2, x0 + phrase.length, y + h / 2, pen);
            surface.Line(x0 + phrase.length, y + h / 2, x0 + phrase.length, y - 5, pen);
        }
    }
}
