#pragma once

#include "modules/edit/CeditNDisplay.h"
#include "modules/edit/CeditNWrap.h"

#include <memory>
#include <utility>

// The two-column pair display: each sentence is a band of screen rows with its original on the
// left and its translation on the right (and, when shown, the confirmation translation in a third
// column), preceded by bookmark, attribute and number columns. Lays out, wraps, scrolls, hit-tests,
// paints and places the caret; all drawing goes through the paint context.
class CeditNDispPair : public CeditNDisplay
{
public:
    // One screen row: its sentence (0 none), line within it (-1 none) and where its text ends on
    // each side (original, translation, confirmation); 0 when the side has no text on the row.
    struct Row
    {
        int32_t sent = 0;
        int32_t line = -1;
        int32_t end[3] = {0, 0, 0};
        bool operator==(const Row&) const = default;
    };

    CeditNDispPair() = default;
    ~CeditNDispPair() override = default;

    int16_t Init(IeditNEditor* editor, CeditNPaint* paint);

    // Rows of the sentence's band: one more than its longest laid-out side.
    int32_t LayoutSent(int32_t sent);
    int32_t MeasureText(int16_t mode, const char* text, const uint16_t* attrs, int32_t count);
    int32_t UpdateRowsFrom(int32_t sent, int16_t* kind, int32_t* rowCount);

    int32_t GetTopSent() override;
    int32_t GetOrgTextLeft() override { return L0(); }
    int32_t GetNumberLeft() override { return m_layout[kBookmarkWidth] + m_layout[kAttrWidth]; }
    int32_t GetAttrWidth() override { return m_layout[kAttrWidth]; }
    int32_t GetTrsTextLeft() { return L0() + m_layout[kTextWidth]; }
    int32_t GetSentCount() override;
    void ResetNumberWidth() override { m_digits = 2; }
    int16_t GetNumberDigits() const { return m_digits; }

    void RecalcLayout(int16_t redraw) override;
    void SetTopRow(int32_t sent, int32_t line) override;
    void SetBottomRow(int32_t sent, int32_t line) override;
    void Redraw(int16_t full, int32_t first, int32_t last, int16_t mode) override;
    void UpdateSent(int32_t sent, int32_t offset, int16_t kind) override;
    void ScrollRows(int16_t direction) override;
    void ScrollPage(int16_t direction) override;
    void ScrollToSent(int32_t sent) override;
    int16_t ShowRange(int32_t sent, int32_t offset, int16_t sub, int16_t side, int16_t atTop) override;
    void PageCaret(int16_t direction) override;
    int16_t HitTest(int32_t x, int32_t y, int32_t* sent, int32_t* offset, int16_t* length, int16_t* region,
                    int16_t* edge) override;
    int16_t GetCharPoint(int32_t sent, int32_t offset, int16_t sub, int16_t side, int32_t* x, int32_t* y) override;
    void ShowCaret(int16_t mode) override;
    void SetCaretPos(int32_t sent, int32_t offset, int16_t sub, int16_t side) override;
    void ResetSelection(uint16_t flags, int16_t redraw) override;
    const char* GetPlainText(int32_t sent, int16_t side) override;
    void PaintRow(int32_t row, int16_t mode) override;
    void RedrawSentRange(int32_t first, int32_t last, int16_t mode, int32_t ignored, int16_t keepCaret);
    void RedrawSentAt(int32_t sent, int32_t byteOffset, int16_t side) override;
    void SetCursorAt(int32_t x, int32_t y) override;

    // Selections, marks, caret movement, keys, typing and the mouse.
    void SetMarks(int32_t sent, const DeditNMarks& marks, int32_t side, int16_t which) override;
    void GetMarks(int32_t& sent, DeditNMarks& marks, int16_t which) const;
    int16_t SelectRange(int32_t s1, int32_t o1, int16_t side1, int32_t s2, int32_t o2, int16_t side2,
                        int16_t redraw);
    int16_t ExtendSelection(int32_t sent, int32_t offset, int16_t side, int16_t redraw);
    void SelectSentRange(int32_t first, int32_t last, int16_t redraw);
    void SelectLine(int32_t sent, int16_t redraw);
    static uint16_t DeriveSelMode(const DeditNSelection& sel);
    void MoveCaret(int32_t key, int16_t control, int16_t shift) override;
    void OnKeyCommand(int32_t key, int16_t control, int16_t shift) override;
    void InsertChar(uint8_t byte, uint8_t second) override;
    void OnButtonDown(int32_t x, int32_t y, int16_t shift) override;
    void OnDrag(int32_t x, int32_t y) override;
    int16_t OnButtonUp(int32_t x, int32_t y) override;
    int16_t OnRightButtonUp(int32_t x, int32_t y);
    void ResetImeSide() override { m_imeSide = -1; }
    // The word at the caret, the selected text of one side or the first mark range; at most about
    // 250 bytes (buffer of 256). 1, or -1 when there is none or the selection spans sentences or sides.
    int16_t GetWordAtCaret(char* buffer, int16_t side);
    void UpdateIme();
    int16_t GetClickRegion() const { return m_clickRegion; }
    int16_t GetImeSide() const { return m_imeSide; }
    void SetAlignMode(bool on) { m_align = on; }
    int16_t IsTextPoint(int32_t sent, int32_t offset, int16_t sub, int16_t side);
    // Align mode: the sentences picked on a side (sorted), and the pending picks.
    const std::vector<int32_t>& GetPicked(int16_t side) const { return m_picked[side == 0 ? 0 : 1]; }
    void TogglePicked(int16_t side, int32_t sent);
    void ClearPicked();
    std::pair<int32_t, int32_t> GetPicks() const { return {m_pick1Sent, m_pick2Sent}; }

    // Character states and colouring of one character of a prepared row.
    int16_t GetCharState(int32_t sent, int16_t side, int32_t v);
    void ApplyCharState(int16_t side, int16_t state, uint16_t flags, uint16_t& attr, uint16_t& disp);
    void ApplyRowBackground(int16_t state, uint16_t flags, uint16_t& attr, uint16_t& disp);
    void ApplyPhrase(int16_t side, int16_t type, uint16_t& attr, uint16_t& disp);
    void ApplyTermMarks(int32_t sent, int16_t side, int32_t v, uint16_t& disp);
    // Fills the row buffers for one side of a sentence; the byte length, -1 when there is no text.
    int32_t PrepareRowText(int32_t sent, int16_t side, int16_t forced);
    void DrawRowText(bool japanese, int32_t y, int32_t start, int32_t count, int16_t side, int16_t highlight,
                     int32_t rowBack, int16_t rowBackFlag);

    const std::vector<Row>& Rows() const { return m_rows; }
    int32_t VisibleRows() const;
    int32_t Margin() const;
    bool IsJapaneseSide(int16_t side) const;
    bool ThirdColumn() const;

private:
    int32_t L0() const { return m_layout[kBookmarkWidth] + m_layout[kAttrWidth] + m_layout[kNumberWidth]; }
    int32_t ColumnLeft(int16_t side) const;
    int32_t EnsureLayout(int32_t sent);
    Row MakeRow(int32_t sent, int32_t line);
    Row NextRow(const Row& row);
    Row PrevRow(const Row& row);
    int32_t RowStart(int32_t r, int slot) const;
    int32_t RangeWidth(int32_t sent, int16_t side, int32_t from, int32_t to);
    int32_t Digits(int32_t count) const;
    bool GrowNumberWidth();
    void RowBackground(int32_t sent, int32_t& index, int16_t& flag);
    int32_t VisibleLength(int32_t sent, int16_t side);
    // The byte length of the visible character before offset (2 after a two-byte character).
    int32_t StepBack(int32_t sent, int16_t side, int32_t offset);
    int32_t StepForward(int32_t sent, int16_t side, int32_t offset);
    void PlaceCaret(const DeditNPos& pos, bool extend);
    bool HitToPos(int32_t x, int32_t y, DeditNPos& pos, int16_t& region);
    void AfterEdit(int32_t sent, int32_t offset, int16_t side, bool relayout);

    int32_t m_tableSize = 0;
    int16_t m_digits = 2;
    int32_t m_prepared = -1;
    std::unique_ptr<CeditNWrap> m_wrap[3];
    int32_t m_lineCount[3] = {0, 0, 0};
    int32_t m_laidOut = -1;  // the sentence whose lines the wrap tables hold
    int32_t m_bandRows = 0;
    int16_t m_clickRegion = -1;
    int16_t m_imeSide = -1;
    int32_t m_pick1Sent = -1, m_pick2Sent = -1;
    int16_t m_pick1Side = -1, m_pick2Side = -1;
    bool m_align = false;
    std::vector<int32_t> m_picked[2];
    bool AlignUp(const DeditNPos& pos, int16_t region);
    std::vector<Row> m_rows;
};
