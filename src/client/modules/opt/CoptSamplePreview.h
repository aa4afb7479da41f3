#pragma once

#include <wx/window.h>

#include <string>

#include "modules/data/DdataWinTypes.h"

// The sample window of the font page: a bordered white field that shows its text once, centred,
// in its font. The owner sets both and the window repaints at once.
class CoptSamplePreview : public wxWindow {
public:
    CoptSamplePreview(wxWindow* parent, int id, const wxSize& size);

    void SetSample(const LOGFONTA& font, const std::string& text);
    const LOGFONTA& GetSampleFont() const { return m_font; }
    const std::string& GetSampleText() const { return m_text; }

private:
    void onPaint(wxPaintEvent& event);

    LOGFONTA m_font;
    std::string m_text;
};
