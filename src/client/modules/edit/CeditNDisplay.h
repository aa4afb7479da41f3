#pragma once

#include <cstdint>
#include <vector>

class CdataNBase;
class CeditNPaint;
class IeditNEditor;

// A position in a pair display: sentence, visible offset, sub-offset (0 before the character at the
// offset, its byte length after it) and side (0 original, 1 translation, 21 confirmation).
struct DeditNPos
{
    int32_t sent = 1;
    int32_t offset = 0;
    int16_t sub = 0;
    int16_t side = 0;
};

// Mark ranges exchanged with the editor: counts per side, then ten (start, length) slots in visible
// offsets, original ranges first.
struct DeditNMarks
{
    int16_t orgCount = 0;
    int16_t trnCount = 0;
    int16_t ranges[10][2] = {};
};

// A terminology word of the caret's sentence: kind 1 found in a terminology dictionary (green
// underline), 0 any other word (red). Ranges: start in the low 16 bits, length in the high 16 bits.
struct DeditNTermRecord
{
    int32_t kind = 0;
    int16_t orgCount = 0;
    int16_t trnCount = 0;
    uint32_t ranges[10] = {};
};

struct DeditNSelection
{
    uint16_t mode = 0;
    int32_t startSent = 0, startOffset = 0;
    int16_t startSide = 0;
    int32_t endSent = 0, endOffset = 0;
    int16_t endSide = 0;
};

// What a pair editor asks of its display. The editor never draws or measures text itself.
// Layout word indexes: 0 side margin unit, 1 bookmark, 2 attribute, 3 number, 4 text column widths,
// 6 "DispAttr", 7 "DispNum", 8 "ZeroFormat", 9 "RuledLine", 10 "DispBookmark".
class CeditNDisplay
{
public:
    enum { kMargin = 0, kBookmarkWidth, kAttrWidth, kNumberWidth, kTextWidth, kUnused, kDispAttr, kDispNum,
           kZeroFormat, kRuledLine, kDispBookmark, kLayoutWords };

    CeditNDisplay() = default;
    virtual ~CeditNDisplay() = default;
    CeditNDisplay(const CeditNDisplay&) = delete;
    CeditNDisplay& operator=(const CeditNDisplay&) = delete;

    // 0, -1 without an editor or its document and paint context, -1000 without memory.
    int16_t Init(IeditNEditor* editor, CeditNPaint* paint);
    int16_t GrowBuffers(int32_t length);

    virtual int32_t GetTopSent() { return -1; }
    virtual void SetColumnWidth(int index, int32_t value)
    {
        if (index >= 0 && index < kLayoutWords) m_layout[index] = value;
    }
    virtual int32_t GetColumnWidth(int index) const { return (index >= 0 && index < kLayoutWords) ? m_layout[index] : 0; }
    virtual int32_t GetOrgTextLeft() { return -1; }
    virtual int32_t GetNumberLeft() { return -1; }
    virtual int32_t GetAttrWidth() { return -1; }
    virtual void RecalcLayout(int16_t /*redraw*/) {}
    virtual void SetTopRow(int32_t /*sent*/, int32_t /*line*/) {}
    virtual void SetBottomRow(int32_t /*sent*/, int32_t /*line*/) {}
    virtual void Redraw(int16_t /*full*/, int32_t /*first*/, int32_t /*last*/, int16_t /*mode*/) {}
    virtual void UpdateSent(int32_t /*sent*/, int32_t /*offset*/, int16_t /*kind*/) {}
    virtual void SetCursorAt(int32_t /*x*/, int32_t /*y*/) {}
    // Caret to a byte offset of a sentence, and that sentence repainted.
    virtual void RedrawSentAt(int32_t /*sent*/, int32_t /*byteOffset*/, int16_t /*side*/) {}
    virtual void OnButtonDown(int32_t /*x*/, int32_t /*y*/, int16_t /*shift*/) {}
    virtual void OnDrag(int32_t /*x*/, int32_t /*y*/) {}
    virtual int16_t OnButtonUp(int32_t /*x*/, int32_t /*y*/) { return 0; }
    virtual void ResetImeSide() {}
    virtual int16_t HitTest(int32_t /*x*/, int32_t /*y*/, int32_t* /*sent*/, int32_t* /*offset*/,
                            int16_t* /*length*/, int16_t* /*region*/, int16_t* /*edge*/)
    {
        return 0;
    }
    virtual int16_t GetCharPoint(int32_t /*sent*/, int32_t /*offset*/, int16_t /*sub*/, int16_t /*side*/,
                                 int32_t* /*x*/, int32_t* /*y*/)
    {
        return 0;
    }
    virtual void ShowCaret(int16_t /*mode*/) {}
    virtual void ResetSelection(uint16_t /*flags*/, int16_t /*redraw*/) {}
    void GetCaretPos(DeditNPos& out) const { out = m_caret; }
    virtual void SetCaretPos(int32_t /*sent*/, int32_t /*offset*/, int16_t /*sub*/, int16_t /*side*/) {}
    uint16_t GetSelection(DeditNSelection& out) const
    {
        out = m_sel;
        return m_sel.mode;
    }
    // The state of the mouse-over correspondence marks (bit 0x1000 while some are shown).
    uint16_t GetHitMode() const { return m_hits.mode; }
    virtual void SetTrsCurSent(int32_t sent) { m_trsSent = sent; }
    virtual void SetMarks(int32_t /*sent*/, const DeditNMarks& /*marks*/, int32_t /*go*/, int16_t /*which*/) {}
    virtual const char* GetPlainText(int32_t /*sent*/, int16_t /*side*/) { return nullptr; }
    virtual void InsertChar(uint8_t /*byte*/, uint8_t /*second*/) {}
    virtual void OnKeyCommand(int32_t /*key*/, int16_t /*control*/, int16_t /*shift*/) {}
    virtual void MoveCaret(int32_t /*key*/, int16_t /*control*/, int16_t /*shift*/) {}
    void ScrollToCaret() { ShowRange(m_caret.sent, m_caret.offset, m_caret.sub, m_caret.side, 0); }
    virtual int16_t ShowRange(int32_t /*sent*/, int32_t /*offset*/, int16_t /*sub*/, int16_t /*side*/,
                              int16_t /*atTop*/)
    {
        return 0;
    }
    virtual void ScrollToSent(int32_t /*sent*/) {}
    virtual void ScrollRows(int16_t /*direction*/) {}
    virtual void ScrollPage(int16_t /*direction*/) {}
    virtual void PageCaret(int16_t /*direction*/) {}
    virtual int32_t GetSentCount() { return 1; }
    virtual void ResetNumberWidth() {}
    virtual void PaintRow(int32_t /*row*/, int16_t /*mode*/) {}

    void SetTermList(std::vector<DeditNTermRecord> list) { m_terms = std::move(list); }
    void ClearTermList() { m_terms.clear(); }
    void SetCaretShown(int16_t shown) { m_caretShown = shown; }
    int32_t IsCaretVisible() const { return m_caretVisible; }

protected:
    IeditNEditor* m_editor = nullptr;
    CdataNBase* m_doc = nullptr;
    CeditNPaint* m_paint = nullptr;
    int16_t m_caretShown = 1;
    int32_t m_caretVisible = 0;
    DeditNPos m_caret;
    DeditNPos m_anchor;
    int32_t m_dragSent = -1;
    DeditNSelection m_sel;
    DeditNSelection m_hits;
    int32_t m_markedSent = 0;
    DeditNMarks m_marks;
    DeditNMarks m_hitRanges;
    int32_t m_trsSent = 0;
    int32_t m_trsLimit = 0;
    std::vector<DeditNTermRecord> m_terms;
    std::vector<char> m_text;
    std::vector<uint16_t> m_attrBuf;
    std::vector<uint16_t> m_dispBuf;
    int32_t m_capacity = 0;
    int32_t m_layout[kLayoutWords] = {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0};
};
