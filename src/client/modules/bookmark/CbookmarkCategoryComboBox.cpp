/*
 * Draws category rows itself in a read-only combo box, keeping the colours in a vector beside the
 * control's own strings. Filling sets both together, so one index finds a row's text and its
 * colour. Painting of the list rows and of the closed box ends in the same paint routine, which
 * looks the colour up by item.
 */
#include "modules/bookmark/CbookmarkCategoryComboBox.h"

#include "modules/bookmark/CbookmarkSwatch.h"

#include <wx/dc.h>
#include <wx/settings.h>

namespace {

// The lowest byte is red: 0x000080FF gives red 255, green 128, blue 0.
wxColour FromRef(uint32_t c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

} // namespace

CbookmarkCategoryComboBox::CbookmarkCategoryComboBox(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition, size, 0, nullptr, wxCB_READONLY)
{
}

void CbookmarkCategoryComboBox::Fill(const std::vector<DbookmarkCategory>& categories, int32_t current)
{
    // Items and colours are cleared and appended in step; a change to just one would shift the
    // swatches against the names.
    Clear();
    m_colours.clear();
    for (const DbookmarkCategory& c : categories) {
        Append(wxString::FromUTF8(c.name));
        m_colours.push_back(c.color);
    }
    if (current >= 0 && static_cast<size_t>(current) < categories.size()) SetSelection(current);
}

uint32_t CbookmarkCategoryComboBox::GetColour(int32_t item) const
{
    return item >= 0 && static_cast<size_t>(item) < m_colours.size() ? m_colours[static_cast<size_t>(item)] : 0;
}

void CbookmarkCategoryComboBox::PaintItem(wxDC& dc, const wxRect& rect, int item, bool selected) const
{
    // Without the transparent pen the background fill would get an outline in whatever pen the
    // context last had.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(rect);
    // An item of -1, a box with nothing selected, gets the background and no swatch or text.
    if (item < 0 || static_cast<unsigned>(item) >= GetCount()) return;
    const DbookmarkRect r{rect.x, rect.y, rect.width, rect.height};
    const DbookmarkRect s = CbookmarkSwatch::InComboItem(r);
    const uint8_t grey = CbookmarkSwatch::kOutlineGrey;
    dc.SetPen(wxPen(wxColour(grey, grey, grey)));
    dc.SetBrush(wxBrush(FromRef(GetColour(item))));
    dc.DrawRectangle(s.x, s.y, s.width, s.height);
    dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString text = GetString(static_cast<unsigned>(item));
    const int left = CbookmarkSwatch::ComboTextLeft(r);
    // Centres the text vertically: a 15 pixel row and a 13 pixel font start it 1 pixel down.
    dc.DrawText(text, left, rect.y + (rect.height - dc.GetCharHeight()) / 2);
}

void CbookmarkCategoryComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    PaintItem(dc, rect, item, (flags & wxODCB_PAINTING_SELECTED) != 0);
}

void CbookmarkCategoryComboBox::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    // The item itself fills its background, with the highlight when selected.
    if (item < 0 || (flags & wxODCB_PAINTING_CONTROL)) wxOwnerDrawnComboBox::OnDrawBackground(dc, rect, item, flags);
}

wxCoord CbookmarkCategoryComboBox::OnMeasureItem(size_t) const { return std::max(kItemHeight, GetCharHeight()); }
