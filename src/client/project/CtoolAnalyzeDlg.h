#pragma once

#include "modules/tool/CtoolAnalyzeTables.h"

#include <wx/dialog.h>
#include <wx/window.h>

#include <cstdint>
#include <vector>

// The analysis window: the words of the sentence with their translations and part-of-speech
// labels, the phrases as brackets under them, scrolled horizontally. It borrows the tables of its
// dialog.
class CtoolAnalyzeWnd : public wxWindow {
public:
    CtoolAnalyzeWnd(wxWindow* parent, CtoolAnalyzeTables& tables);

    // A scroll-bar request as the scroll bar sends it (codes of CtoolAnalyzeTables::Scroll).
    void ScrollBy(int code, int thumb = 0);

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void updateScrollBar();

    CtoolAnalyzeTables& m_tables;
};

// The modeless analysis dialog ("構文解析") of a sentence: it decodes the engine's analysis record
// kept with the sentence and shows it in its analysis window, which fills its client area. A record
// without analysis, or one that cannot be read, gives an empty dialog. The window deletes itself
// when it is closed; its owner holds it through a weak reference.
class CtoolAnalyzeDlg : public wxDialog {
public:
    // remembered: where the last analysis dialog of the frame stood (negative: nowhere yet).
    CtoolAnalyzeDlg(wxWindow* parent, const std::vector<uint8_t>& data, int engineType, const wxRect& remembered);

    const CtoolAnalyzeTables& GetTables() const { return m_tables; }
    CtoolAnalyzeWnd* GetAnalyzeWnd() const { return m_pWnd; }
    // The greatest size of every analysis dialog, fixed by the first one of the program's run.
    static wxSize GetMaxTrackSize();

private:
    CtoolAnalyzeTables m_tables;
    CtoolAnalyzeWnd* m_pWnd = nullptr;
};
