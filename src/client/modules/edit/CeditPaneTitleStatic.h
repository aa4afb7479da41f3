#pragma once

#include <wx/dc.h>
#include <wx/window.h>

#include <vector>

// The column title bar above the pair editor of a translation view: one caption part per text
// column ("原文", "訳文" and, with the confirmation column, "確認"), each with a small language
// mark, lined up with the columns of the pair display. The view tells it where the columns are.
class CeditPaneTitleStatic : public wxWindow {
public:
    static constexpr int kHeight = 23;

    explicit CeditPaneTitleStatic(wxWindow* parent);

    // Everything the view knows: the column width and the left edge of the original column, the
    // column count (2, or 3 with the confirmation column), the caret's side (0 original,
    // 1 translation, 2 confirmation) and the arrangement (0 EJ, 1 JE, 2 with confirmation).
    void SetColumns(int partWidth, int leftOffset, int partCount, int activePart, int arrangement);
    // After the pair display laid its columns out again: width and left edge only.
    void SetColumnLayout(int partWidth, int leftOffset);

    struct Dpart {
        int x = 0;
        int width = 0;
        const char* caption = "";
        bool english = false;  // the mark of the English side, else of the Japanese side
        bool active = false;
    };
    // Where the parts lie: from left offset + 1, one part width each.
    std::vector<Dpart> GetParts() const;
    // Paints the bar as it shows at that size (the window's paint, and pictures of it).
    void Draw(wxDC& dc, const wxSize& size);
    int GetPartWidth() const { return m_nPartWidth; }
    int GetLeftOffset() const { return m_nLeftOffset; }

private:
    void OnPaint(wxPaintEvent&);
    void OnSize(wxSizeEvent&);

    int m_nPartWidth = 100;
    int m_nLeftOffset = 30;
    int m_nPartCount = 2;
    int m_nActivePart = 0;
    int m_nArrangement = 0;
};
