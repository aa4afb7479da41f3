#pragma once

#include "modules/bookmark/IbookmarkDocument.h"

#include <wx/odcombo.h>

#include <cstdint>
#include <vector>

// A read-only combo box of bookmark categories: each item shows a square swatch of the category's
// colour before its name. Items are 15 pixels high, or the font's height when it is taller.
class CbookmarkCategoryComboBox : public wxOwnerDrawnComboBox
{
public:
    static constexpr int kItemHeight = 15;

    CbookmarkCategoryComboBox(wxWindow* parent, wxWindowID id, const wxSize& size = wxDefaultSize);

    // Replaces the items and selects current (none when out of range).
    void Fill(const std::vector<DbookmarkCategory>& categories, int32_t current);
    uint32_t GetColour(int32_t item) const;
    // Paints one item as the box does, into any device context (tests draw into a bitmap).
    void PaintItem(wxDC& dc, const wxRect& rect, int item, bool selected) const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;

private:
    std::vector<uint32_t> m_colours;
};
