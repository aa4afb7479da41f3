/*
 * Paints a title bar whose parts line up with text columns laid out elsewhere. SetColumns and
 * SetColumnLayout store the geometry and request a repaint when it differs; a resize recomputes
 * the part width itself. Painting goes through Draw, which takes its rectangles, captions and
 * marks from GetParts, so both work from the same stored values.
 */
#include "modules/edit/CeditPaneTitleStatic.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

const char* const kCaptions[] = {"原文", "訳文", "確認"};

// Which side's mark each part carries, by arrangement: true the English side.
bool englishMark(int arrangement, int part)
{
    switch (arrangement) {
    case 0: return part == 0;          // EJ: English original, Japanese translation
    case 2: return part == 1;          // JE with confirmation: Japanese, English, Japanese
    default: return part == 1;         // JE
    }
}

}  // namespace

CeditPaneTitleStatic::CeditPaneTitleStatic(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(parent->GetClientSize().x, kHeight), wxFULL_REPAINT_ON_RESIZE)
{
    // wxAutoBufferedPaintDC in OnPaint requires this style; the background is then left to Draw,
    // which clears the whole area first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CeditPaneTitleStatic::OnPaint, this);
    Bind(wxEVT_SIZE, &CeditPaneTitleStatic::OnSize, this);
}

void CeditPaneTitleStatic::SetColumns(int partWidth, int leftOffset, int partCount, int activePart, int arrangement)
{
    const bool changed = partWidth != m_nPartWidth || leftOffset != m_nLeftOffset || partCount != m_nPartCount ||
                         activePart != m_nActivePart || arrangement != m_nArrangement;
    m_nPartWidth = partWidth;
    m_nLeftOffset = leftOffset;
    // The bounds protect two uses: GetParts indexes the three captions by part, and OnSize divides
    // by the count.
    m_nPartCount = std::clamp(partCount, 1, 3);
    m_nActivePart = activePart;
    m_nArrangement = arrangement;
    if (changed)
        Refresh(false);
}

void CeditPaneTitleStatic::SetColumnLayout(int partWidth, int leftOffset)
{
    SetColumns(partWidth, leftOffset, m_nPartCount, m_nActivePart, m_nArrangement);
}

std::vector<CeditPaneTitleStatic::Dpart> CeditPaneTitleStatic::GetParts() const
{
    std::vector<Dpart> parts;
    for (int i = 0; i < m_nPartCount; ++i) {
        Dpart part;
        // With left offset 30 and part width 100, the parts start at 31 and 131.
        part.x = m_nLeftOffset + 1 + i * m_nPartWidth;
        part.width = m_nPartWidth;
        part.caption = kCaptions[i];
        part.english = englishMark(m_nArrangement, i);
        part.active = i == m_nActivePart;
        parts.push_back(part);
    }
    return parts;
}

void CeditPaneTitleStatic::OnSize(wxSizeEvent& event)
{
    // The parts share what the left offset leaves.
    if (m_nPartCount > 0)
        m_nPartWidth = (event.GetSize().x - m_nLeftOffset) / m_nPartCount;
    Refresh(false);
    // Lets other handlers of the size event run as well.
    event.Skip();
}

void CeditPaneTitleStatic::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc, GetClientSize());
}

void CeditPaneTitleStatic::Draw(wxDC& dc, const wxSize& size)
{
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    auto* renderer = &wxRendererNative::Get();
    // Left of the parts (the bookmark and number columns) and right of them: button faces.
    const int partsEnd = m_nLeftOffset + m_nPartCount * m_nPartWidth + 1;
    // With offset 30 and two parts of 100, this face covers x 0 to 30 and the right one starts at
    // 231. The lower bound of 0 keeps a negative offset from giving a negative width.
    renderer->DrawPushButton(this, dc, wxRect(0, 0, std::max(m_nLeftOffset + 1, 0), size.y));
    if (partsEnd < size.x)
        renderer->DrawPushButton(this, dc, wxRect(partsEnd, 0, size.x - partsEnd, size.y));

    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour caption = wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_CAPTIONTEXT);
    wxFont font = GetFont();
    font.SetPixelSize(wxSize(0, 12));
    dc.SetFont(font);
    for (const auto& part : GetParts()) {
        // The width falls to zero or below when the window is no wider than the left offset.
        if (part.width <= 0)
            continue;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(window));
        dc.DrawRectangle(part.x, 0, part.width, size.y);
        dc.SetBrush(wxBrush(caption));
        // The caption band leaves 3 pixels at the left and top and 4 at the right and bottom: in a
        // part 100 wide it covers x + 3 to x + 95, with the window colour as its frame.
        dc.DrawRectangle(part.x + 3, 3, part.width - 7, size.y - 7);
        // Keeps a caption wider than its column out of the next part. wx intersects successive
        // clipping regions, so the region has to be destroyed before the next part sets its own.
        dc.SetClippingRegion(part.x, 0, part.width, size.y);
        dc.SetTextForeground(text);
        const wxString label = wxString::FromUTF8(part.caption);
        const wxSize extent = dc.GetTextExtent(label);
        dc.DrawText(label, part.x + 5, (size.y - extent.y) / 2);
        // The side's mark, 15 pixels wide: "E" or "J", filled for the caret's side.
        const wxRect mark(part.x + part.width - 20, 4, 15, size.y - 8);
        dc.SetPen(wxPen(text));
        dc.SetBrush(part.active ? wxBrush(text) : *wxTRANSPARENT_BRUSH);
        dc.DrawRoundedRectangle(mark, 2);
        // The letter takes the caption colour on a filled mark, since the text colour would vanish
        // against the fill.
        dc.SetTextForeground(part.active ? caption : text);
        const wxString letter = part.english ? "E" : "J";
        const wxSize letterSize = dc.GetTextExtent(letter);
        dc.DrawText(letter, mark.x + (mark.width - letterSize.x) / 2, mark.y + (mark.height - letterSize.y) / 2);
        dc.DestroyClippingRegion();
    }
}
