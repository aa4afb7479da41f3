/*
 * Shows colour text as a swatch by giving one column of a list control its own renderer. The
 * control hands the renderer a cell's text first and then asks it to draw, so the text is kept in
 * between. The list remembers which column this is.
 */
#include "modules/bookmark/CbookmarkCategoryList.h"

#include "modules/data/FindText.h"
#include "modules/bookmark/CbookmarkSwatch.h"

#include <wx/dc.h>

namespace {

// Draws a colour cell's swatch.
class CbookmarkSwatchRenderer : public wxDataViewCustomRenderer
{
public:
    // The "string" type makes the column take plain text values; inert cells cannot be edited or
    // activated.
    CbookmarkSwatchRenderer() : wxDataViewCustomRenderer("string", wxDATAVIEW_CELL_INERT, wxALIGN_CENTER) {}

    bool SetValue(const wxVariant& value) override
    {
        m_text = value.GetString();
        return true;
    }
    bool GetValue(wxVariant& value) const override
    {
        value = m_text;
        return true;
    }
    wxSize GetSize() const override { return wxSize(40, 16); }
    bool Render(wxRect cell, wxDC* dc, int) override
    {
        // An empty text leaves the cell blank instead of drawing a black swatch.
        if (m_text.empty()) return true;
        const uint32_t c = ParseRGB(m_text.utf8_string());
        const DbookmarkRect s = CbookmarkSwatch::InListCell({cell.x, cell.y, cell.width, cell.height});
        const uint8_t grey = CbookmarkSwatch::kOutlineGrey;
        dc->SetPen(wxPen(wxColour(grey, grey, grey)));
        dc->SetBrush(wxBrush(wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)));
        dc->DrawRectangle(s.x, s.y, s.width, s.height);
        return true;
    }

private:
    wxString m_text;
};

} // namespace

CbookmarkCategoryList::CbookmarkCategoryList(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxDataViewListCtrl(parent, id, wxDefaultPosition, size, wxDV_SINGLE | wxDV_HORIZ_RULES | wxDV_VERT_RULES)
{
}

void CbookmarkCategoryList::AppendColourColumn(const wxString& title, int width)
{
    // The count before appending is the new column's index: after one text column it is 1. It also
    // serves as the model column, so row values must follow the order in which columns were
    // appended.
    m_colourColumn = static_cast<int>(GetColumnCount());
    AppendColumn(new wxDataViewColumn(title, new CbookmarkSwatchRenderer, static_cast<unsigned>(m_colourColumn), width,
                                      wxALIGN_CENTER));
}
