// Painting of the pair display: one screen row at a time, each side's text composed in a row
// buffer and drawn in runs of characters that share colours, font, bold and underline.
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/edit/CeditNDispPair.h"
#include "modules/edit/CeditNPaint.h"
#include "modules/edit/IeditNEditor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr uint16_t kSent = kNNumberSent;
constexpr uint16_t kLevelMask = 0x0380;
// This bit belongs to the attribute word and says that the display word carries a kind and an
// index. kGreenLine has the same value but lives in the display word, so the two words must not be
// mixed up.
constexpr uint16_t kHasKind = 0x0400;
constexpr uint16_t kInPhrase = 0x0800;
constexpr uint16_t kGreenLine = 0x0400;
constexpr uint16_t kRedLine = 0x4000;
constexpr uint16_t kBold = 0x8000;

// The level is a three-bit field above the seven colour bits of the attribute word, and the
// painter uses it as background index when no kind overrides it. WithLevel(0x0007, 5) gives
// 0x0287: colour 7, level 5.
uint16_t Level(uint16_t a) { return (a & kLevelMask) >> 7; }
uint16_t WithLevel(uint16_t a, uint16_t level) { return static_cast<uint16_t>((a & ~kLevelMask) | ((level & 7) << 7)); }
uint16_t Kind(uint16_t d) { return (d >> 8) & 3; }
// Replaces kind and index together and leaves the underline, phrase and bold bits of the display
// word alone. WithKind(0x4000, 2, 8) gives 0x4208, so the red line survives.
uint16_t WithKind(uint16_t d, uint16_t kind, uint16_t index)
{
    return static_cast<uint16_t>((d & ~0x037F) | ((kind & 3) << 8) | (index & 0x7F));
}
uint16_t WithColour(uint16_t a, uint16_t index) { return static_cast<uint16_t>((a & ~0x7F) | (index & 0x7F)); }
}  // namespace

// Gives odd and even sentences alternating stripes. A number outside 1 to GetSentCount(), such as
// the 0 of an empty row, yields index 0 with flag 0, so callers can pass it unchecked.
void CeditNDispPair::RowBackground(int32_t sent, int32_t& index, int16_t& flag)
{
    if (sent > 0 && sent <= GetSentCount()) {
        flag = 1;
        index = (sent % 2) ? 17 : 18;
        // The alignment mark is tested last so that it replaces the stripe.
        if (m_align && (m_doc->GetAlignMark(sent, kSent) & 0x02)) index = 19;
    } else {
        flag = 0;
        index = 0;
    }
}

// Returns 0 for ordinary text or 1 to 3 for a highlight. The tests run from weakest to strongest
// and later ones overwrite earlier ones, so their order is the priority. The offset v counts
// visible bytes, not positions in the stored text.
int16_t CeditNDispPair::GetCharState(int32_t sent, int16_t side, int32_t v)
{
    int16_t state = 0;
    // Both sides share one array of start and length pairs: the original's ranges come first, the
    // translation's follow. With orgCount 2 and trnCount 3, the translation uses entries 2 to 4.
    // The bound of 10 stops larger counts from running past the entries.
    auto inRanges = [&](const DeditNMarks& mk) {
        const bool org = side == kNSideOrg;
        const int first = org ? 0 : mk.orgCount;
        const int count = org ? mk.orgCount : mk.trnCount;
        for (int i = first; i < first + count && i < 10; ++i)
            if (v >= mk.ranges[i][0] && v < mk.ranges[i][0] + mk.ranges[i][1]) return true;
        return false;
    };
    if ((m_hits.mode & 0x1000) && sent == m_markedSent && inRanges(m_hitRanges)) state = 3;
    // Mode 4 works on whole sentences, so it returns before the range tests. In m_trsSent it also
    // overwrites a hit state, setting 0 on the non-original sides when m_trsLimit is set;
    // elsewhere a hit found above is kept.
    if (m_sel.mode == 4) {
        if (sent == m_trsSent) state = (side != kNSideOrg && m_trsLimit) ? 0 : 2;
        return state;
    }
    if ((m_sel.mode & 0x20) && sent == m_markedSent && inRanges(m_marks)) state = 2;
    // Bit 0x20 can accompany a text selection, so it is removed before the comparison. The
    // selected range is half open: offsets 3 to 7 cover bytes 3, 4, 5 and 6.
    const uint16_t plain = m_sel.mode & ~0x20;
    if ((plain == 1 || plain == 2) && sent == m_sel.startSent && side == m_sel.startSide &&
        v >= m_sel.startOffset && v < m_sel.endOffset)
        state = 1;
    return state;
}

// Turns a state into colours. Old kind bits are cleared first, then the sentence's own colouring
// is applied, then the state on top, so a highlight wins over the origin colour.
void CeditNDispPair::ApplyCharState(int16_t side, int16_t state, uint16_t flags, uint16_t& a, uint16_t& d)
{
    a = static_cast<uint16_t>(a & ~kHasKind);
    d = static_cast<uint16_t>(d & ~0x0300);
    if (flags & kNFlagUnnumbered) {
        a = WithColour(a, 4);
    } else {
        const uint16_t origin = (flags & kNFlagOriginMask) >> 8;
        // The origin colour replaces colour 7 and no other, so characters that already have a
        // different colour keep it. Kind 2 means that the text colour is read from the display
        // word.
        if (side != kNSideOrg && origin >= 2 && origin <= 7 && (a & 0x7F) == 7) {
            a = static_cast<uint16_t>(WithColour(a, 0) | kHasKind);
            d = WithKind(d, 2, origin);
        }
    }
    if (state == 1) {
        // Levels 7 and 6 match the palette entries that fill the rest of a highlighted row in
        // DrawRowText, so the text and the space after it look continuous. Change them together.
        a = static_cast<uint16_t>(WithLevel(WithColour(a, 6), 7) & ~kHasKind);
    } else if (state == 2) {
        a = static_cast<uint16_t>(WithLevel(WithColour(a, 5), 6) & ~kHasKind);
    } else if (state == 3) {
        // The level is left as it was here, so this state changes the text colour but not the
        // background.
        a = static_cast<uint16_t>(WithColour(a, 0) | kHasKind);
        d = WithKind(d, 2, 8);
    }
}

// Puts the sentence stripe behind unhighlighted text. It takes the sentence from m_prepared, so
// PrepareRowText must have set that first, and it must run after ApplyCharState, whose kind it
// converts.
void CeditNDispPair::ApplyRowBackground(int16_t state, uint16_t /*flags*/, uint16_t& a, uint16_t& d)
{
    if (state != 0 || m_prepared < 1) return;
    if (!(a & kHasKind)) {
        a = static_cast<uint16_t>(a | kHasKind);
        d = WithKind(d, 1, 0);
    } else if (Kind(d) != 2) {
        d = WithKind(d, 1, d & 0x7F);
    } else {
        // The display word has room for one index, which the background is about to take. The text
        // colour therefore moves to the attribute word first, and kind 3 records that both are in
        // use. Origin 3 in sentence 4 ends as text colour 3 with background 18.
        a = WithColour(a, d & 0x7F);
        d = WithKind(d, 3, d & 0x7F);
    }
    int32_t index = 0;
    int16_t flag = 0;
    RowBackground(m_prepared, index, flag);
    d = WithKind(d, Kind(d), static_cast<uint16_t>(index));
}

// Called once per byte for each phrase covering it, so nested phrases deepen the level: 1 for the
// outermost, 2 inside it, and so on up to 4.
void CeditNDispPair::ApplyPhrase(int16_t /*side*/, int16_t type, uint16_t& a, uint16_t& d)
{
    d = static_cast<uint16_t>(d | kInPhrase);
    uint16_t level = Level(a);
    // Level 5 is reserved for part marks. Another phrase over such a byte restarts the nesting at
    // level 1 instead of counting on from 5.
    if ((type & kNPhrasePartMark) && level != 5) {
        level = 5;
    } else {
        if (level == 5) level = 0;
        level = static_cast<uint16_t>(std::min<int>(level + 1, 4));
    }
    a = WithLevel(a, level);
    if (type & 0xF0)
        a = WithColour(a, 3);
    else if ((type & 0x0F) == 1)
        a = WithColour(a, 0);
}

// Marks are shown for the caret's sentence alone. A byte covered by terms of both sorts gets both
// bits, which DrawRowText draws as underline style 3.
void CeditNDispPair::ApplyTermMarks(int32_t sent, int16_t side, int32_t v, uint16_t& d)
{
    d = static_cast<uint16_t>(d & ~(kGreenLine | kRedLine));
    if (sent != m_caret.sent) return;
    for (const DeditNTermRecord& t : m_terms) {
        const bool org = side == kNSideOrg;
        const int first = org ? 0 : std::clamp<int>(t.orgCount, 0, 10);
        const int count = org ? std::clamp<int>(t.orgCount, 0, 10) : std::clamp<int>(t.trnCount, 0, 10 - first);
        for (int i = first; i < first + count; ++i) {
            // A range packs its start in the low 16 bits and its length above them: 0x00030005
            // starts at 5 and covers bytes 5, 6 and 7.
            const int32_t start = static_cast<int32_t>(t.ranges[i] & 0xFFFF);
            const int32_t len = static_cast<int32_t>(t.ranges[i] >> 16);
            if (v >= start && v < start + len) d = static_cast<uint16_t>(d | (t.kind ? kGreenLine : kRedLine));
        }
    }
}

// Fills the shared text, attribute and display buffers for one whole side and returns its length,
// or -1 when text or attributes are missing or the buffers cannot grow. The next call overwrites
// them, so a side must be drawn before another is prepared. A nonzero forced state replaces the
// per-character one.
int32_t CeditNDispPair::PrepareRowText(int32_t sent, int16_t side, int16_t forced)
{
    m_prepared = sent;
    const char* text = m_doc->GetText(sent, static_cast<uint16_t>(side), kSent);
    const uint16_t* attrs = m_doc->GetAttrs(sent, static_cast<uint16_t>(side), kSent);
    if (!text || !attrs) return -1;
    const auto len = static_cast<int32_t>(std::strlen(text));
    // The extra element holds the terminator written at the end.
    if (GrowBuffers(len + 1) != 0) return -1;
    const uint16_t flags = m_doc->GetSentFlags(sent, kSent);
    for (int32_t i = 0; i < len; ++i) {
        // The mask clears the stored level bits, so phrase nesting counts from 0.
        m_attrBuf[static_cast<size_t>(i)] = attrs[i] & 0xFC7F;
        m_dispBuf[static_cast<size_t>(i)] = 0;
    }
    // Phrase ranges come from files and the engine: clip them to the side before they index it.
    if (const int16_t* rec = m_doc->GetPhraseRanges(sent, static_cast<uint16_t>(side), kSent)) {
        const int count = std::clamp<int>(rec[0], 0, kNMaxPhrases);
        for (int p = 0; p < count; ++p) {
            const int16_t* r = rec + 1 + p * kNPhraseValues;
            const int32_t start = std::max<int32_t>(r[1], 0);
            // Ends are inclusive, hence len - 1. An empty side gives an end of -1 and the loop
            // does not run.
            const int32_t end = std::min<int32_t>(r[2], len - 1);
            for (int32_t i = start; i <= end; ++i)
                ApplyPhrase(side, r[0], m_attrBuf[static_cast<size_t>(i)], m_dispBuf[static_cast<size_t>(i)]);
        }
    }
    // Selections, hits and terms are given in visible bytes, so v advances past visible characters
    // only while i walks the stored bytes.
    int32_t v = 0;
    for (int32_t i = 0; i < len; ++i) {
        const uint16_t stored = attrs[i];
        const bool visible = (stored & kNAttrVisible) != 0;
        const int16_t state = forced ? forced : GetCharState(sent, side, v);
        uint16_t under = 0;
        ApplyTermMarks(sent, side, v, under);
        uint16_t a = m_attrBuf[static_cast<size_t>(i)];
        uint16_t d = 0;
        const bool inPhrase = (m_dispBuf[static_cast<size_t>(i)] & kInPhrase) != 0;
        ApplyCharState(side, state, flags, a, d);
        ApplyRowBackground(state, flags, a, d);
        m_text[static_cast<size_t>(i)] = text[i];
        // An unhighlighted byte inside a phrase keeps the phrase colours already in the buffers
        // and gains just the underlines. Storing a and d here would cover the phrase with the
        // sentence stripe.
        if (state == 0 && inPhrase) {
            m_dispBuf[static_cast<size_t>(i)] |= under;
        } else {
            m_attrBuf[static_cast<size_t>(i)] = a;
            m_dispBuf[static_cast<size_t>(i)] = static_cast<uint16_t>(d | under | (state == 3 ? kBold : 0));
        }
        // Both bytes of a double-byte character must look alike, so the second copies the first's
        // styling and is skipped. Otherwise a range ending between them could split the character.
        if ((stored & kNAttrClassMask) == kNClassLead && i + 1 < len) {
            m_attrBuf[static_cast<size_t>(i + 1)] =
                static_cast<uint16_t>((m_attrBuf[static_cast<size_t>(i)] & 0x0FFF) | kNClassTrail);
            m_dispBuf[static_cast<size_t>(i + 1)] = m_dispBuf[static_cast<size_t>(i)];
            m_text[static_cast<size_t>(i + 1)] = text[i + 1];
            ++i;
            if (visible) v += 2;
            continue;
        }
        if (visible) ++v;
    }
    m_text[static_cast<size_t>(len)] = 0;
    m_attrBuf[static_cast<size_t>(len)] = 0x3801;
    m_dispBuf[static_cast<size_t>(len)] = 0;
    return len;
}

// Draws count bytes, beginning at start, from the buffers that PrepareRowText last filled. The
// early returns come before BeginBuffer so that it stays paired with EndBuffer.
void CeditNDispPair::DrawRowText(bool japanese, int32_t y, int32_t start, int32_t count, int16_t side,
                                 int16_t highlight, int32_t rowBack, int16_t rowBackFlag)
{
    if (count < 1 || !m_paint->IsOpen() || m_text.empty()) return;
    const int32_t m = Margin();
    const int32_t h = m_paint->GetLineHeight();
    const int32_t width_ = m_editor->GetClientWidth();
    // The buffer excludes both margins, which PaintRow fills. The last column reaches to the
    // window's edge instead of using the fixed column width.
    int32_t width = m_layout[kTextWidth] - 2 * m;
    if (side == kNSideTrn && !ThirdColumn()) width = width_ - 2 * m - (L0() + m_layout[kTextWidth]) + 1;
    if (side == kNSideConf) width = width_ - 2 * m - (L0() + 2 * m_layout[kTextWidth]) + 1;
    if (width < 1) return;
    if (side == kNSideConf) highlight = 0;
    m_paint->BeginBuffer(width, h);
    const int32_t* european = nullptr;
    const int32_t* japaneseW = nullptr;
    // Widths are measured from start, so the tables, attrs, disp and text all share index 0 as the
    // first byte drawn.
    m_paint->MeasureWidths(m_text.data() + start, count, &european, &japaneseW);
    const int16_t mode = japanese ? 1 : 0;
    const uint16_t* attrs = m_attrBuf.data() + start;
    const uint16_t* disp = m_dispBuf.data() + start;
    const char* text = m_text.data() + start;

    struct Run
    {
        int32_t x = 0, width = 0;
        int32_t textIndex = 0, backIndex = 0;
        int16_t kind = 0, bold = 0, underline = 0, font = 0;
        std::string bytes;
    };
    std::vector<Run> runs;
    int32_t x = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t a = attrs[i];
        if (!(a & kNAttrVisible)) continue;
        const uint16_t d = disp[i];
        const uint16_t cls = a & kNAttrClassMask;
        Run c;
        c.textIndex = a & 0x7F;
        c.backIndex = Level(a);
        if (a & kHasKind) {
            // Kind 2 takes the text colour from the display word, kinds 1 and 3 take the
            // background from it. For kind 3 the text colour is already in the attribute word.
            c.kind = static_cast<int16_t>(Kind(d));
            if (c.kind == 2) c.textIndex = d & 0x7F;
            if (c.kind == 1 || c.kind == 3) c.backIndex = d & 0x7F;
        }
        c.bold = (d & kBold) ? 1 : 0;
        c.underline = ((d & kGreenLine) && (d & kRedLine)) ? 3 : ((d & kGreenLine) ? 1 : ((d & kRedLine) ? 2 : 0));
        if (side == kNSideConf) {
            c.textIndex = 1;
            c.backIndex = (m_prepared % 2) ? 17 : 18;
            c.kind = 1;
            c.bold = 0;
            c.underline = 0;
        }
        // The width must be taken before i moves on to a second byte.
        int32_t cw = EditByteWidth(mode, i, attrs, european, japaneseW);
        char bytes[2] = {0, 0};
        size_t nbytes = 1;
        // A lead byte whose partner lies beyond count is handled as a single byte, which keeps
        // text[i + 1] inside the row.
        if (cls == kNClassLead && i + 1 < count) {
            c.font = 0;
            bytes[0] = text[i];
            bytes[1] = text[i + 1];
            nbytes = 2;
            ++i;
        } else {
            c.font = japanese ? 0 : 1;
            bytes[0] = cls == kNClassBlank ? ' ' : text[i];
            const int32_t* widths = japanese ? japaneseW : european;
            // The tables hold running totals, so one byte's width is the difference from its
            // predecessor: totals 8 and 15 make the second byte 7 wide.
            if (cls != 0 && cls != kNClassBlank) cw = widths[i] - (i > 0 ? widths[i - 1] : 0);
        }
        Run* last = runs.empty() ? nullptr : &runs.back();
        // Neighbours that match in style and font join one run. Differing widths do not matter,
        // since they are summed.
        if (last && last->textIndex == c.textIndex && last->backIndex == c.backIndex && last->kind == c.kind &&
            last->bold == c.bold && last->underline == c.underline && last->font == c.font) {
            last->bytes.append(bytes, nbytes);
            last->width += cw;
        } else {
            c.x = x;
            c.width = cw;
            c.bytes.assign(bytes, nbytes);
            runs.push_back(std::move(c));
        }
        x += cw;
    }
    // Backgrounds are filled for the whole row before text is drawn transparently. Filling and
    // drawing run by run could let a fill cut off a glyph that overhangs from the run before.
    m_paint->SetBkTransparent(0);
    for (const Run& r : runs) m_paint->FillPaletteKind(r.x, 0, r.width, h, r.backIndex, r.kind);
    m_paint->SetBkTransparent(1);
    for (const Run& r : runs) {
        m_paint->SelectFont(r.font);
        m_paint->DrawColoredText(r.x, 0, r.bytes.data(), static_cast<int32_t>(r.bytes.size()), r.textIndex,
                                 r.backIndex, r.kind, r.bold, r.underline);
    }
    m_paint->SetBkTransparent(0);
    // Fills what the text left free, so the buffer has no unpainted part when it is copied to the
    // window.
    if (x < width) {
        if (highlight == 1)
            m_paint->FillPalette(x, 0, width - x, h, 7, 0);
        else if (highlight == 2)
            m_paint->FillPalette(x, 0, width - x, h, 6, 0);
        else
            m_paint->FillPalette(x, 0, width - x, h, rowBack, rowBackFlag);
    }
    m_paint->EndBuffer(ColumnLeft(side) + m, y, width, h);
}

// Paints row r, or the parts of it that mode selects. Rows 1 to n carry text; row 0 is the strip
// above them and row n + 1 the strip below. Backgrounds come first, then the column lines, then
// marks, number and text.
void CeditNDispPair::PaintRow(int32_t r, int16_t mode)
{
    const int32_t n = VisibleRows();
    if (!m_paint || !m_paint->IsOpen() || r < 0 || r > n + 1 || r >= static_cast<int32_t>(m_rows.size())) return;
    const Row& row = m_rows[static_cast<size_t>(r)];
    const int32_t s = row.sent;
    // A text row looks at its successor to learn whether its sentence goes on, so m_rows must
    // extend to index n + 1.
    const int32_t next = (r >= 1 && r <= n) ? m_rows[static_cast<size_t>(r + 1)].sent : s;
    const int32_t m = Margin();
    const int32_t u = m_layout[kMargin];
    const int32_t h = m_paint->GetLineHeight();
    const int32_t w = m_paint->GetCharWidth();
    const int32_t width = m_editor->GetClientWidth();
    const int32_t c = m_layout[kTextWidth];
    const bool third = ThirdColumn();
    const bool ej = m_editor->IsEJ();
    int32_t y = (r - 1) * h + m;
    int32_t rowH = h;
    if (r == 0) {
        y = -h + m;
    } else if (r > n) {
        // The bottom strip stretches to the end of the window, covering what is left below the
        // last full row.
        rowH = std::max(h, m_editor->GetClientHeight() - y);
    }
    // A mode not listed here repaints the entire row.
    const bool all = !(mode == 0 || mode == 14 || mode == 1 || mode == 2 || mode == 4 || mode == 5 || mode == 13 ||
                       mode == 21);
    const bool paintOrg = all || mode == 0 || mode == 14 || mode == 2;
    const bool paintTrn = all || mode == 1 || mode == 2;
    const bool paintConf = (all && third) || mode == 21;
    const bool paintNum = all || mode == 4;
    const bool paintAttr = all || mode == 5 || mode == 13;

    int32_t back = 0;
    int16_t backFlag = 0;
    RowBackground(s, back, backFlag);
    const bool attrSelected = m_sel.mode == 8 && m_sel.startSent == s && next == s;
    int16_t hiOrg = 0, hiTrn = 0;
    bool invertedNumber = false;
    // Sentences before endSent are included whole. In endSent itself, a row counts only if the
    // next row belongs to the same sentence, so its last row stays unhighlighted.
    const bool inSel = s != 0 && ((s >= m_sel.startSent && s < m_sel.endSent) || (s == m_sel.endSent && next == s));
    // With bit 0x10 set, the two low bits choose which sides are highlighted. The values 1 and 2
    // in hiOrg and hiTrn are later passed on as forced character states.
    if (inSel && (m_sel.mode & 0x10)) {
        if (m_sel.mode & 0x01) hiOrg = 1;
        if (m_sel.mode & 0x02) hiTrn = 1;
    } else if (inSel && m_sel.mode == 4) {
        if (s == m_trsSent) {
            hiOrg = 2;
            if (!m_trsLimit) hiTrn = 2;
        } else {
            invertedNumber = true;
        }
    }
    if (m_align && s != 0) {
        // The binary search needs both m_picked lists in ascending order. The two current picks
        // are tested afterwards so that their highlight 2 replaces the 1.
        if (std::binary_search(m_picked[0].begin(), m_picked[0].end(), s)) hiOrg = 1;
        if (std::binary_search(m_picked[1].begin(), m_picked[1].end(), s)) hiTrn = 1;
        if (s == m_pick1Sent && m_pick1Side == kNSideOrg) hiOrg = 2;
        if (s == m_pick2Sent && m_pick2Side == kNSideOrg) hiOrg = 2;
        if (s == m_pick1Sent && m_pick1Side == kNSideTrn) hiTrn = 2;
        if (s == m_pick2Sent && m_pick2Side == kNSideTrn) hiTrn = 2;
    }

    const int32_t bm = m_layout[kBookmarkWidth], at = m_layout[kAttrWidth], nw = m_layout[kNumberWidth];
    const int32_t l0 = L0();
    if (paintAttr) {
        if (m_layout[kDispBookmark] && bm > 0) {
            m_paint->FillPalette(0, y, bm - 1, rowH, 8, 0);
            m_paint->FillPalette(bm - 1, y, 1, rowH, 9, 0);
        }
        if (r >= 1 && r <= n && attrSelected)
            m_paint->FillPalette(bm, y, at, rowH, 6, 0);
        else
            m_paint->FillPalette(bm, y, at, rowH, ej ? 15 : 16, 1);
    }
    auto sideHasText = [&](int slot) { return row.sent != 0 && row.end[slot] > RowStart(r, slot); };
    if (paintNum) {
        if (r >= 1 && r <= n) {
            m_paint->FillPalette(bm + at, y, m, rowH, back, backFlag);
            m_paint->FillPalette(l0 - m, y, m, rowH, back, backFlag);
            // The strip slightly overlaps both margins and is therefore filled after them. With m
            // = 4 and nw = 40 it covers pixels 3 to 37 of the number column.
            if (invertedNumber)
                m_paint->FillPalette(bm + at + m - 1, y, nw - 2 * m + 3, rowH, 6, 0);
            else if (m_align && s != 0 && (m_doc->GetAlignMark(s, kSent) & 0x01))
                m_paint->FillPalette(bm + at + m - 1, y, nw - 2 * m + 3, rowH, 10, 0);
            else
                m_paint->FillPalette(bm + at + m - 1, y, nw - 2 * m + 3, rowH, back, backFlag);
        } else {
            m_paint->FillPalette(bm + at, y, nw, rowH, back, backFlag);
        }
    }
    auto textColumn = [&](int16_t side, int slot, int16_t highlight, bool last) {
        const int32_t left = ColumnLeft(side);
        const int32_t right = last ? width : left + c;
        if (r < 1 || r > n) {
            m_paint->FillPalette(left, y, right - left, rowH, back, backFlag);
            return;
        }
        m_paint->FillPalette(left, y, m, rowH, back, backFlag);
        m_paint->FillPalette(right - m, y, m, rowH, back, backFlag);
        // The middle is filled here just for a side without text. Otherwise DrawRowText covers it
        // from its buffer, and filling it first would paint the same area twice and could flicker.
        if (!sideHasText(slot)) {
            if (highlight == 1)
                m_paint->FillPalette(left + m, y, right - left - 2 * m, rowH, 7, 0);
            else if (highlight == 2)
                m_paint->FillPalette(left + m, y, right - left - 2 * m, rowH, 6, 0);
            else
                m_paint->FillPalette(left + m, y, right - left - 2 * m, rowH, back, backFlag);
        }
    };
    if (paintOrg) textColumn(kNSideOrg, 0, hiOrg, false);
    if (paintTrn) textColumn(kNSideTrn, 1, hiTrn, !third);
    if (paintConf && third) textColumn(kNSideConf, 2, 0, true);

    m_paint->SetColors(1, back, backFlag ? 1 : 0);
    // Column lines follow the fills, which would otherwise cover them.
    if (m_layout[kDispNum]) m_paint->DrawLine(l0, y, l0, y + rowH, 5);
    m_paint->DrawLine(l0 + c, y, l0 + c, y + rowH, 5);
    if (third) m_paint->DrawLine(l0 + 2 * c, y, l0 + 2 * c, y + rowH, 5);

    // The strips and rows without a sentence have no marks, number or text, so they are finished
    // here.
    if (r < 1 || r > n || s == 0) return;
    // The current bookmark category's mark: in the bookmark column on the first row, or, with only
    // the attribute column shown, under the attribute glyph on the second row.
    const bool bookmarked = paintAttr && s > 0 && m_doc->IsInCurCategory(s, kSent);
    const auto bookmarkY = (r - 1) * h + 3 * h / 8;
    if (bookmarked && row.line == 1 && m_layout[kDispBookmark])
        m_paint->DrawBookmarkMark(u, bookmarkY, m_doc->GetCurCategoryValue());
    if (bookmarked && row.line == 2 && m_layout[kDispAttr] && !m_layout[kDispBookmark])
        m_paint->DrawBookmarkMark(u, bookmarkY, m_doc->GetCurCategoryValue());
    if (row.line == 1) {
        const int32_t gx = u + (m_layout[kDispBookmark] ? bm : 0);
        if (paintAttr && m_layout[kDispAttr]) {
            const uint16_t flags = m_doc->GetSentFlags(s, kSent);
            const auto sel = static_cast<int16_t>(attrSelected ? 1 : 0);
            // Locks take precedence: a locked sentence shows its lock in place of the pattern
            // mark, and the first kind of lock hides the second.
            if (flags & kNFlagTransLock) {
                m_paint->DrawLockMark(gx, y, sel);
            } else if (flags & kNFlagUserLock) {
                m_paint->DrawUserLockMark(gx, y, sel);
            } else {
                const uint16_t pattern = m_doc->GetSentPattern(s, kSent);
                if (!ej) {
                    if (pattern == 11)
                        m_paint->DrawArrowMark(gx, y, sel);
                    else if (pattern >= 12 && pattern <= 15)
                        m_paint->DrawExclamationMark(gx, y, sel);
                    else if (pattern != 0) {
                        m_paint->SelectFont(1);
                        // The number shown is one less than the stored pattern, so pattern 1
                        // appears as 0; pattern 0 draws nothing.
                        m_paint->DrawPatternNumber(gx, y, pattern - 1, sel);
                    }
                } else {
                    if (pattern == 1) m_paint->DrawTeeMark(gx, y, sel);
                    if (pattern == 2) m_paint->DrawBoxMark(gx, y, sel);
                    if (pattern == 3) m_paint->DrawArcMark(gx, y, sel);
                }
            }
        }
        if (paintNum && m_layout[kDispNum]) {
            m_paint->SelectFont(1);
            const uint16_t flags = m_doc->GetSentFlags(s, kSent);
            if (m_layout[kZeroFormat]) {
                char format[16];
                // Builds the number format at run time: 4 digits give "%04ld", which shows
                // sentence 27 as 0027. Sixteen bytes are enough for any int width.
                std::snprintf(format, sizeof format, "%%0%dld", static_cast<int>(m_digits));
                if (m_align && (m_doc->GetAlignMark(s, kSent) & 0x01))
                    m_paint->DrawNumber(l0 - m, y, s, 14, 19, invertedNumber ? 1 : 0, format);
                else
                    m_paint->DrawNumber(l0 - m, y, s, (flags & kNFlagOriginMask) >> 8, back,
                                        invertedNumber ? 1 : 0, format);
            } else {
                m_paint->DrawNumber(l0 - m, y, s, (flags & kNFlagOriginMask) >> 8, back, invertedNumber ? 1 : 0,
                                    "%ld");
            }
        }
    }
    (void)w;
    const bool anyText = sideHasText(0) || sideHasText(1) || (third && sideHasText(2));
    // A first row is drawn even without text. Later rows that are empty on the displayed sides get
    // the ruled line instead, if it is switched on.
    if (anyText || row.line == 1) {
        // Prepares and draws one side before the next reuses the buffers. The row's end is limited
        // to the current text length, so a row boundary beyond the text cannot read past it.
        auto drawSide = [&](int16_t side, int slot, int16_t forced) {
            const int32_t start = RowStart(r, slot);
            const int32_t end = row.end[slot];
            if (PrepareRowText(s, side, forced) < 0) return;
            const int32_t len = static_cast<int32_t>(std::strlen(m_text.data()));
            const int32_t stop = std::min(end, len);
            if (stop > start)
                DrawRowText(IsJapaneseSide(side), y, start, stop - start, side, forced, back, backFlag);
        };
        if (paintOrg) drawSide(kNSideOrg, 0, hiOrg);
        if (paintTrn) drawSide(kNSideTrn, 1, hiTrn);
        if (paintConf && third) drawSide(kNSideConf, 2, 0);
    } else if (m_layout[kRuledLine]) {
        // Places the line near the bottom of the row: a margin of 4 puts it at y + h - 1, a margin
        // of 6 at y + h - 2. It is drawn in sections so that a partial repaint touches its own
        // columns only.
        const int32_t ly = y + h - (m / 2 - 1);
        if (paintNum && m_layout[kDispNum]) m_paint->DrawLine(bm + at, ly, l0, ly, 6);
        if (paintOrg) m_paint->DrawLine(l0, ly, l0 + c, ly, 6);
        if (paintTrn) m_paint->DrawLine(l0 + c, ly, third ? l0 + 2 * c : width, ly, 6);
        if (paintConf && third) m_paint->DrawLine(l0 + 2 * c, ly, width, ly, 6);
    }
}
