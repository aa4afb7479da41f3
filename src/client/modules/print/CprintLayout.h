#pragma once

#include "modules/data/DdataSettings.h"
#include "modules/edit/IeditNSurface.h"
#include "modules/print/DprintPage.h"
#include "modules/print/IprintSource.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct DprintRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The fonts a print job draws with, already scaled to the printer.
struct DprintFonts {
    LOGFONTA header;
    LOGFONTA body[2];  // 0 Japanese, 1 European
};

// A pair document laid out on printer pages: the original only (layout 0), the translation only
// (1) or both side by side (2), with header, footer, rules and sentence numbers. Lines are broken
// in device units with two body fonts, the Japanese one for two-byte characters and the European
// one for the rest; sentences and paragraphs run on over page ends. Everything is measured and
// drawn through a surface: font 0 is the Japanese body font, font 1 the European one (the header
// font takes its place while a header or footer is drawn).
class CprintLayout {
public:
    explicit CprintLayout(const DprintSetting& setting);

    // Scales the header font and the editor's body fonts from screen to printer resolution. A body
    // point size above 0 replaces the editor fonts' size.
    static DprintFonts CreatePrintFonts(const LOGFONTA& headerFont, const LOGFONTA editorFonts[2],
                                        int32_t bodyPointSize, int screenDpiX, int screenDpiY, int printerDpiX,
                                        int printerDpiY);

    // Lays the whole document out on pages of the drawing rectangle (device units, dpi given for
    // the margins and spacings stored in millimetres). previewStart is the sentence the preview
    // opens at (0: none). False when the body area is too small: no page is made.
    bool Paginate(IeditNSurface& surface, IprintSource& source, DprintRect rect, const DprintFonts& fonts, int dpiX,
                  int dpiY, int32_t previewStart = 0);
    // Draws page (from 1). False when the page does not exist.
    bool PrintPage(IeditNSurface& surface, IprintSource& source, int32_t page);
    // Forgets the pagination.
    void EndPrinting();

    // How many bytes of text fit in width: up to and including the first line break; a word that
    // fits on a line of its own goes down whole, a longer one is cut. A character wider than the
    // width goes alone on its line. Two-byte characters are measured with font 0, the others with
    // singleByteFont: the font the column draws them in.
    int32_t FitText(IeditNSurface& surface, const char* text, int32_t length, int32_t width, int singleByteFont = 1);
    // The line break that ends text: 2 for CR LF, 1 for a lone CR or LF, else 0.
    static int32_t LineBreakLength(const char* text, int32_t length);
    // Left, centre and right parts of a header or footer: cut at "|" not preceded by "\", then
    // each "\" removed; parts after the third are dropped.
    static std::array<std::string, 3> SplitHeaderFooter(const std::string& text);
    // The field codes of one part replaced in one left-to-right pass.
    std::string ExpandFieldCodes(const std::string& text, int32_t page) const;

    const DprintSetting& Setting() const { return m_setting; }
    bool IsPaginated() const { return m_paginated; }
    int32_t GetPageCount() const { return m_pageCount; }
    int32_t GetLinesPerPage() const { return m_linesPerPage; }
    int32_t GetLineHeight() const { return m_lineHeight; }
    int32_t GetNumberWidth() const { return m_numberWidth; }
    DprintRect GetBody() const { return m_body; }
    const std::vector<DprintPage>& GetPages() const { return m_pages; }
    // The page the preview opens at after a pagination with a start sentence (from 1; 0: none).
    int32_t GetPreviewPage() const { return m_previewPage; }
    // The previous preview showed two pages zoomed in: the start page is the one before.
    void SetPreviewTwoPagesZoomed(bool on) { m_previewTwoZoomed = on; }

    // Clock and locale of the date codes; the file times come from the document's path.
    std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };
    std::string locale;    // ICU locale id, "" the user's default
    std::string timeZone;  // ICU zone id, "" the default one

private:
    void LayoutPages(IeditNSurface& surface, IprintSource& source);
    // Appends one side's text of sentence (layout 2) or the paragraph starting there (layouts 0
    // and 1, advancing sentence to its last sentence).
    void GetPrintText(IprintSource& source, int side, int32_t& sentence, std::string& buffer);
    void LayoutUnit(IeditNSurface& surface, int32_t first, int32_t last, const std::string* original,
                    const std::string* translation, bool englishOriginal);
    void AddPage(int32_t continueSentence, int32_t originalOffset, int32_t translationOffset);
    void DrawRun(IeditNSurface& surface, int32_t x, int32_t y, const char* text, int32_t length, bool japaneseOnly);
    void DrawHeaderFooter(IeditNSurface& surface, const std::string& text, bool header, int32_t page);
    void DrawBorder(IeditNSurface& surface);
    int32_t Measure(IeditNSurface& surface, int font, const char* text, int32_t length);
    int32_t ColumnWidth() const;

    DprintSetting m_setting;
    DprintFonts m_fonts{};
    bool m_paginated = false;
    int32_t m_first = 0, m_last = 0;
    int32_t m_pageCount = 0, m_pageIndex = 0, m_lineIndex = 0, m_linesPerPage = 0;
    DprintRect m_rect, m_body, m_margins;
    int32_t m_headerSpace = 0, m_footerSpace = 0;
    int32_t m_numberWidth = 0, m_lineHeight = 0, m_fontHeight = 0;
    std::string m_title, m_path;
    std::vector<DprintPage> m_pages;
    int32_t m_previewStart = 0, m_previewPage = 0;
    bool m_previewTwoZoomed = false;
};
