#pragma once

#include <wx/dataview.h>

#include <cstdint>

// A list of bookmark categories whose colour column shows each cell's "red,green,blue" text as a
// swatch (black for a text that is not three numbers) in a grey outline.
class CbookmarkCategoryList : public wxDataViewListCtrl
{
public:
    CbookmarkCategoryList(wxWindow* parent, wxWindowID id, const wxSize& size);

    // Appends the colour column; it becomes the list's colour column.
    void AppendColourColumn(const wxString& title, int width);
    int GetColourColumn() const { return m_colourColumn; }

private:
    int m_colourColumn = -1;
};
