#pragma once

#include "modules/data/CdataNBase.h"
#include "modules/data/CeditNColor.h"
#include "modules/edit/CeditNDispPair.h"
#include "modules/edit/CeditNPaint.h"
#include "modules/edit/CeditNRecordSurface.h"
#include "modules/edit/IeditNEditor.h"

#include "PairDocFixture.h"

#include <memory>
#include <string>
#include <vector>

// Attribute words for a Shift-JIS text as the document derives them, with "|" marking a hidden
// markup byte (kept in the text, not visible).
inline std::vector<uint16_t> AttrsFor(const std::string& text)
{
    std::vector<uint16_t> a(text.size() + 1, 0);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c == '|') {
            a[i] = 0x3000;
        } else if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < text.size()) {
            a[i] = 0x1800;
            a[i + 1] = 0x2800;
            ++i;
        } else {
            a[i] = 0x0800;
        }
    }
    return a;
}

// A pair editor window without a window: fixed client geometry, records what the display asks.
class CtestEditor : public IeditNEditor
{
public:
    CdataNBase* doc = nullptr;
    CeditNDisplay* display = nullptr;
    IeditNEditor* linked = nullptr;
    int32_t width = 436, height = 10 * 16 + 8, rows = 10, margin = 4;
    bool ej = false, third = false, active = true;
    int redraws = 0, titles = 0, clearMarks = 0, refusals = 0;
    IeditNPairEdits* edits = nullptr;
    std::vector<bool> imeOpens;
    bool ooxml = false;
    int32_t lastBookmark = 0;
    std::vector<int32_t> bookmarkUpdates;  // sentences refreshed in the bookmark pane, 0 for all

    CdataNBase* GetDocument() override { return doc; }
    int32_t GetClientWidth() override { return width; }
    int32_t GetClientHeight() override { return height; }
    int32_t GetVisibleRows() override { return rows; }
    int32_t GetMargin() override { return margin; }
    bool IsEJ() override { return ej; }
    bool ShowsThirdColumn() override { return third; }
    bool IsActive() override { return active; }
    IeditNEditor* GetLinkedEditor() override { return linked; }
    CeditNDisplay* GetDisplay() override { return display; }
    void Redraw(int16_t full, int32_t first, int32_t last, int16_t mode) override
    {
        ++redraws;
        if (display) display->Redraw(full, first, last, mode);
    }
    void SetCaretPos(int32_t sent, int32_t offset, int32_t sub, int16_t side) override
    {
        if (display) display->SetCaretPos(sent, offset, static_cast<int16_t>(sub), side);
    }
    void UpdatePaneTitle() override { ++titles; }
    void ClearMarks(int16_t) override { ++clearMarks; }
    IeditNPairEdits* GetEdits() override { return edits; }
    void SetImeOpenStatus(bool open) override { imeOpens.push_back(open); }
    void Refuse() override { ++refusals; }
    bool IsOoxmlOrg() override { return ooxml; }
    int32_t GetLastBookmark() override { return lastBookmark; }
    void RequestBookmarkUpdate(int32_t sent) override { bookmarkUpdates.push_back(sent); }
    void SetCursor(DeditNCursor c) override { cursor = c; }
    void ClearStatusMessage() override { ++statusClears; }
    DeditNCursor cursor = DeditNCursor::kArrow;
    int statusClears = 0;
    void SetBookmarkRange(int32_t first, int32_t last, bool add) override
    {
        for (int32_t s = first; s <= last; ++s) doc->SetInCurCategory(s, add ? 1 : 0, kNNumberSent, 0);
        doc->FlushCurSent();
    }
};

// A document, an editor, a paint context over a recording surface and the pair display.
// Character cell 8 x 16, margin 4: the original column's text starts at 40 and wraps at 192 pixels
// (24 one-byte characters); the translation's starts at 240.
struct DisplayRig
{
    explicit DisplayRig(bool ej = false, bool third = false)
        : pair(ej)
    {
        editor.doc = &pair.doc;
        editor.ej = ej;
        editor.third = third;
        colours = pair.doc.GetColorTable();
        surface.charWidth = 8;
        surface.metrics[0] = surface.metrics[1] = {16, 13, 0};
        paint.Init(&editor, colours, &surface);
        display.Init(&editor, &paint);
        editor.display = &display;
        display.RecalcLayout(0);
    }
    // Adds sentences and lays the table out from the top.
    void Add(const char* org, const char* trn = "", uint16_t flags = 0) { pair.Add(org, trn, flags); }
    void Top(int32_t sent = 1, int32_t line = 1) { display.SetTopRow(sent, line); }
    void Paint()
    {
        surface.calls.clear();
        display.Redraw(0, 1, -1, 6);
    }
    // Texts drawn in a row (by its top y), left to right.
    std::vector<CeditNRecordSurface::Call> TextsAt(int32_t row) const
    {
        std::vector<CeditNRecordSurface::Call> out;
        for (const auto& c : surface.Of("text"))
            if (c.y == (row - 1) * 16 + 4) out.push_back(c);
        return out;
    }

    CtestPairDoc pair;
    CtestEditor editor;
    CeditNColor* colours = nullptr;
    CeditNRecordSurface surface;
    CeditNPaint paint;
    CeditNDispPair display;
};
