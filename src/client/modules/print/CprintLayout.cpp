/*
 * Breaks the sentences of a source into lines and pages for a printer or preview surface and draws
 * single pages from that result. Paginate must succeed first: it works out the body rectangle and
 * line height, then LayoutPages and LayoutUnit record for each line how many bytes of original and
 * translation it takes. No text is kept; PrintPage fetches it from the source again and walks it
 * by those byte counts, so the source and settings must not change in between. TYPE 2 sets
 * original and translation side by side, 1 prints the translation alone and 0 the original alone.
 */
#include "modules/print/CprintLayout.h"

#include "codepage/CodePage.h"
#include "modules/data/PairText.h"
#include "modules/print/CprintDateFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr COLORREF kBlack = 0;
constexpr COLORREF kWhite = 0xFFFFFF;
// A body narrower or lower than this in device units cannot hold a line.
constexpr int32_t kSmallestBody = 39;

// The second byte of a Shift-JIS character lies in one of two ranges, with 0x7F left out between
// them. A lead byte followed by anything else, such as a line break, counts as one byte, so the
// break is not swallowed.
bool isTrail(uint8_t b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Bytes of the character at i: 2 for a whole two-byte character, else 1. A lead byte that ends
// the text is a character of its own.
int32_t charLength(const char* text, int32_t length, int32_t i)
{
    const auto c = static_cast<uint8_t>(text[i]);
    if (IsSjisLeadChar(c) && i + 1 < length && isTrail(static_cast<uint8_t>(text[i + 1]))) return 2;
    return 1;
}

// An inch is 25.4 mm, hence dpi * 10 over 254. MulDiv rounds to the nearest unit: 25 mm at 600 dpi
// is 150000 / 254, which gives 591.
int32_t toDevice(int32_t millimetres, int dpi)
{
    return MulDiv(millimetres, dpi * 10, 254);
}

// Carries a screen length over to the printer's resolution: -16 at 96 dpi becomes -100 at 600 dpi.
// The sign is kept, and a screen resolution of 0 leaves the value as it is.
int32_t scale(int32_t value, int printer, int screen)
{
    return screen > 0 ? MulDiv(value, printer, screen) : value;
}

// Header and footer texts are put together in UTF-8, while the surface is given Shift-JIS bytes.
std::string toShiftJis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

// Cuts at the last dot, so "a.b.txt" gives "a.b". A name that merely begins with a dot, such as
// ".txt", is kept whole rather than becoming empty.
std::string titleWithoutExtension(const std::string& title)
{
    const size_t dot = title.rfind('.');
    return dot == std::string::npos || dot == 0 ? title : title.substr(0, dot);
}

}  // namespace

CprintLayout::CprintLayout(const DprintSetting& setting)
{
    DprintSetting::Copy(setting, m_setting);
}

// Brings the fonts from screen to printer resolution, height and width each by its own axis. Body
// font 0 serves two-byte characters and Japanese text, body font 1 the single-byte characters of
// English text.
DprintFonts CprintLayout::CreatePrintFonts(const LOGFONTA& headerFont, const LOGFONTA editorFonts[2],
                                           int32_t bodyPointSize, int screenDpiX, int screenDpiY, int printerDpiX,
                                           int printerDpiY)
{
    DprintFonts fonts;
    fonts.header = headerFont;
    fonts.header.lfHeight = scale(headerFont.lfHeight, printerDpiY, screenDpiY);
    fonts.header.lfWidth = scale(headerFont.lfWidth, printerDpiX, screenDpiX);
    for (int i = 0; i < 2; ++i) {
        LOGFONTA font = editorFonts[i];
        // A point is 1/72 inch and a negative height asks for the character height. The size is
        // worked out for the screen and scaled afterwards: 10 points at 96 dpi give -13, and at
        // 600 dpi on the printer -81. A size of 0 or less keeps the editor font's own height.
        if (bodyPointSize > 0)
            font.lfHeight = -static_cast<int32_t>(std::lround(bodyPointSize * static_cast<double>(screenDpiY) / 72.0));
        font.lfHeight = scale(font.lfHeight, printerDpiY, screenDpiY);
        font.lfWidth = scale(font.lfWidth, printerDpiX, screenDpiX);
        fonts.body[i] = font;
    }
    return fonts;
}

// The advances are running totals from the start of the text, so the last one is the width of the
// whole. The text must not end in the middle of a two-byte character.
int32_t CprintLayout::Measure(IeditNSurface& surface, int font, const char* text, int32_t length)
{
    if (length <= 0) return 0;
    if (length <= 2) {
        // Line breaking measures a character at a time.
        int32_t advances[2];
        surface.MeasureAdvances(font, text, length, advances);
        return advances[length - 1];
    }
    std::vector<int32_t> advances(static_cast<size_t>(length));
    surface.MeasureAdvances(font, text, length, advances.data());
    return advances.back();
}

// The width layout breaks lines at. A pair shares the body between its two texts, so each gets
// half.
int32_t CprintLayout::ColumnWidth() const
{
    const int32_t width = m_body.right - m_body.left;
    return m_setting.TYPE == 2 ? width / 2 : width;
}

// Can be called again at any time, as it starts from a cleared state. On false m_paginated stays
// unset and PrintPage refuses every page.
bool CprintLayout::Paginate(IeditNSurface& surface, IprintSource& source, DprintRect rect, const DprintFonts& fonts,
                            int dpiX, int dpiY, int32_t previewStart)
{
    EndPrinting();
    m_rect = rect;
    m_margins = {toDevice(m_setting.MLEFT, dpiX), toDevice(m_setting.MTOP, dpiY), toDevice(m_setting.MRIGHT, dpiX),
                 toDevice(m_setting.MBOTTOM, dpiY)};
    m_headerSpace = toDevice(m_setting.HSP, dpiY);
    m_footerSpace = toDevice(m_setting.FSP, dpiY);
    m_first = 1;
    m_last = source.GetSentCount();
    m_previewStart = previewStart;
    m_previewPage = 0;

    const int32_t xLeft = rect.left + m_margins.left;
    const int32_t yTop = rect.top + m_margins.top;
    const int32_t xRight = rect.right - m_margins.right;
    const int32_t yBottom = rect.bottom - m_margins.bottom;

    m_fonts = fonts;
    surface.SetFont(0, fonts.body[0]);
    surface.SetFont(1, fonts.body[1]);
    m_fontHeight = std::abs(fonts.header.lfHeight);

    int32_t widest8 = 0;
    int32_t tallest = 0;
    // The line height comes from the taller of the two body fonts, so lines that mix both scripts
    // keep one spacing. On a tie font 0 decides.
    for (int font = 0; font < 2; ++font) {
        widest8 = std::max(widest8, Measure(surface, font, "8", 1));
        const DeditNFontMetrics metrics = surface.GetMetrics(font);
        if (metrics.height > tallest) {
            tallest = metrics.height;
            m_lineHeight = metrics.height + metrics.internalLeading;
        }
    }

    m_numberWidth = 0;
    // The number column exists only beside pairs. It is measured with font 1 because PrintPage
    // draws the numbers in that font, and it moves the left edge of the body to the right.
    if (m_setting.SENTNUM && m_setting.TYPE == 2) {
        int32_t digits = static_cast<int32_t>(std::to_string(std::max(m_last, 0)).size()) + 1;
        if (digits < 4) digits = 5;
        m_numberWidth = widest8 / 2 + digits * Measure(surface, 1, "8", 1);
    }

    const int32_t h = m_fontHeight;
    // Two header heights are kept free above and below the body. DrawBorder puts its upper rule
    // one and a half heights down, which leaves half a height between the rule and the first line;
    // the two have to be changed together.
    m_body = {xLeft + h / 2 + m_numberWidth, yTop + 2 * h + m_headerSpace, xRight - h,
              yBottom - 2 * h - m_footerSpace};
    if (m_body.right - m_body.left <= kSmallestBody || m_body.bottom - m_body.top <= kSmallestBody ||
        m_lineHeight <= 0)
        return false;

    m_linesPerPage = (m_body.bottom - m_body.top) / m_lineHeight;
    m_pages.clear();
    // LayoutUnit writes into the page at m_pageIndex without creating it, so the first page must
    // exist before layout starts, with its full number of empty lines.
    m_pages.push_back(DprintPage{0, 0, 0, std::vector<DprintLine>(static_cast<size_t>(m_linesPerPage))});
    m_pageCount = 1;
    LayoutPages(surface, source);
    m_title = source.GetTitle();
    m_path = source.GetPathName();
    m_paginated = true;
    return true;
}

// Drops the layout, after which PrintPage returns false until Paginate has succeeded again.
void CprintLayout::EndPrinting()
{
    m_pages.clear();
    m_paginated = false;
    m_first = m_last = m_pageCount = m_pageIndex = m_lineIndex = m_linesPerPage = 0;
}

// Appends to the buffer, so callers clear it first. For paragraphs the sentence is passed on by
// reference and may come back as the paragraph's last one, so a caller that still needs the first
// must keep a copy.
void CprintLayout::GetPrintText(IprintSource& source, int side, int32_t& sentence, std::string& buffer)
{
    if (m_setting.TYPE == 2)
        buffer += source.GetSentText(sentence, side);
    else
        buffer += source.GetParagraphText(side, sentence, m_last);
}

void CprintLayout::LayoutPages(IeditNSurface& surface, IprintSource& source)
{
    m_pageIndex = 0;
    m_lineIndex = 0;
    const bool englishOriginal = source.IsEnglishOriginal();
    std::string original, translation;
    for (int32_t s = m_first; s <= m_last; ++s) {
        // Both values are kept before the text is fetched and laid out, since fetching a paragraph
        // can move s and layout can move m_pageIndex. The loop then goes on after the sentence s
        // has reached, which makes a whole paragraph one unit.
        const int32_t unitFirst = s;
        const int32_t unitPage = m_pageIndex;
        original.clear();
        translation.clear();
        if (m_setting.TYPE == 2) {
            GetPrintText(source, 0, s, original);
            GetPrintText(source, 1, s, translation);
            LayoutUnit(surface, unitFirst, s, &original, &translation, englishOriginal);
        } else if (m_setting.TYPE == 1) {
            GetPrintText(source, 1, s, translation);
            LayoutUnit(surface, unitFirst, s, nullptr, &translation, englishOriginal);
        } else {
            GetPrintText(source, 0, s, original);
            LayoutUnit(surface, unitFirst, s, &original, nullptr, englishOriginal);
        }
        // The preview opens at the page where the unit holding the start sentence begins, also
        // when the sentence lies inside a paragraph or the unit ran onto the next page.
        if (m_previewStart > 0 && unitFirst <= m_previewStart && m_previewStart <= s)
            m_previewPage = m_previewTwoZoomed ? std::max(unitPage, 1) : unitPage + 1;
    }
    // m_pageIndex counts the finished pages, and the current one is added only if it holds a line.
    // When the text fills page 3 exactly, AddPage has already made a fourth page; m_lineIndex is
    // 0, so the count stays 3.
    m_pageCount = m_pageIndex + (m_lineIndex > 0 ? 1 : 0);
    // A last page left without a line is not printed.
    if (static_cast<int32_t>(m_pages.size()) > m_pageCount) m_pages.resize(static_cast<size_t>(m_pageCount));
}

// Each round takes one line's worth from both texts and records the byte counts, until a round
// finds nothing in either. That last round uses up an empty line, which parts pairs from each
// other. A text that has ended takes 0 bytes from then on while the longer one goes on beside it.
void CprintLayout::LayoutUnit(IeditNSurface& surface, int32_t first, int32_t last, const std::string* original,
                              const std::string* translation, bool englishOriginal)
{
    const int32_t width = ColumnWidth();
    // Japanese text is drawn in the Japanese font alone, its single-byte characters too, and so
    // they are measured.
    const int originalFont = englishOriginal ? 1 : 0;
    const int translationFont = englishOriginal ? 0 : 1;
    int32_t originalAt = 0, translationAt = 0;
    int32_t lastOriginal = 1, lastTranslation = 1;
    const auto left = [](const std::string* text, int32_t at) {
        return text ? static_cast<int32_t>(text->size()) - at : 0;
    };

    // PrintPage reads this mark: a positive number starts a unit and makes it load the text, -1
    // continues the unit, and 0 is an unused line that is skipped.
    m_pages[static_cast<size_t>(m_pageIndex)].lines[static_cast<size_t>(m_lineIndex)].sentence = first;
    bool pageBreakEnded = false;
    for (;;) {
        int32_t takeOriginal = 0, takeTranslation = 0;
        if (original && lastOriginal != 0)
            takeOriginal =
                FitText(surface, original->data() + originalAt, left(original, originalAt), width, originalFont);
        if (translation && lastTranslation != 0)
            takeTranslation = FitText(surface, translation->data() + translationAt, left(translation, translationAt),
                                      width, translationFont);
        lastOriginal = takeOriginal;
        lastTranslation = takeTranslation;
        originalAt += takeOriginal;
        translationAt += takeTranslation;

        // This reference must not be used after AddPage, which may move the pages in memory when
        // it appends one.
        DprintLine& line = m_pages[static_cast<size_t>(m_pageIndex)].lines[static_cast<size_t>(m_lineIndex)];
        line.originalBytes = takeOriginal;
        line.translationBytes = takeTranslation;
        ++m_lineIndex;

        const bool nothingLeft = left(original, originalAt) <= 0 && left(translation, translationAt) <= 0;
        if (m_lineIndex >= m_linesPerPage) {
            // A side that is used up is stored with offset 0. If the original has ended and the
            // translation breaks off at byte 84, the offsets are 0 and 84; if both have ended they
            // are 0 and 0, and the next page begins with a new unit.
            AddPage(nothingLeft ? last + 1 : first, left(original, originalAt) > 0 ? originalAt : 0,
                    left(translation, translationAt) > 0 ? translationAt : 0);
            m_lineIndex = 0;
            // When the text ends exactly with the page, the closing empty line is left out, so the
            // next page does not open with a blank line. The flag also keeps the step back below
            // from running, as there is no empty line to give back.
            if (nothingLeft) {
                pageBreakEnded = true;
                break;
            }
        }
        m_pages[static_cast<size_t>(m_pageIndex)].lines[static_cast<size_t>(m_lineIndex)].sentence = -1;
        if (takeOriginal == 0 && takeTranslation == 0) break;
    }
    // Paragraphs run on: the next one starts on the line right after this one's text. A pair
    // keeps the empty line after it.
    if (m_setting.TYPE != 2 && !pageBreakEnded) {
        if (m_lineIndex > 0) {
            auto& lines = m_pages[static_cast<size_t>(m_pageIndex)].lines;
            lines[static_cast<size_t>(m_lineIndex)].sentence = 0;
            --m_lineIndex;
            // The empty line the text left is the next paragraph's, or nobody's.
            lines[static_cast<size_t>(m_lineIndex)].sentence = 0;
        }
    }
}

// Closes the current page with what the following page needs in order to resume, then opens an
// empty one. The values must be written before m_pageIndex moves on, as PrintPage looks for them
// on the page before the one it draws.
void CprintLayout::AddPage(int32_t continueSentence, int32_t originalOffset, int32_t translationOffset)
{
    DprintPage& page = m_pages[static_cast<size_t>(m_pageIndex)];
    page.continueSentence = continueSentence;
    page.originalOffset = originalOffset;
    page.translationOffset = translationOffset;
    ++m_pageIndex;
    m_pages.push_back(DprintPage{0, 0, 0, std::vector<DprintLine>(static_cast<size_t>(m_linesPerPage))});
}

// Gives the number of bytes the next line takes, a line break at its end included. The result is 0
// only for an empty text, which LayoutUnit relies on both to make progress and to see the end.
int32_t CprintLayout::FitText(IeditNSurface& surface, const char* text, int32_t length, int32_t width,
                              int singleByteFont)
{
    int32_t i = 0;
    int32_t x = 0;
    int32_t wordStart = 0;  // the byte where the current single-byte word began
    int32_t wordX = 0;      // the running width there
    while (i < length) {
        const char c = text[i];
        if (c == '\r') return i + ((i + 1 < length && text[i + 1] == '\n') ? 2 : 1);
        if (c == '\n') return i + 1;
        const int32_t n = charLength(text, length, i);
        const int32_t w = Measure(surface, n == 2 ? 0 : singleByteFont, text + i, n);
        // The line stays strictly narrower than the width: with a width of 100 and characters of
        // 10, nine fit and not ten.
        if (x + w >= width) break;
        x += w;
        i += n;
        // A line may be broken after a two-byte character or a space, so the last such place is
        // remembered together with the width up to it.
        if (n == 2 || c == ' ') {
            wordStart = i;
            wordX = x;
        }
    }
    if (i >= length) return i;

    if (i == 0) {
        // Nothing fits: the character goes alone on its line rather than ending the text there.
        return charLength(text, length, 0);
    }
    const auto stop = static_cast<uint8_t>(text[i]);
    // Only a break between the single-byte characters of a word that began later on this line
    // needs moving. With wordStart at 0 the word already fills the line from its start, and going
    // back would take no bytes at all.
    const bool insideWord = wordStart > 0 && wordStart < i && stop != ' ' && charLength(text, length, i) == 1 && stop != '\r' &&
                            stop != '\n';
    if (!insideWord) return i;

    // The word goes down whole when it fits on a line of its own.
    int32_t rest = 0;
    for (int32_t j = i; j < length; ++j) {
        const auto b = static_cast<uint8_t>(text[j]);
        if (b == ' ' || b == '\r' || b == '\n' || charLength(text, length, j) == 2) break;
        const int32_t w = Measure(surface, singleByteFont, text + j, 1);
        if (rest + w >= width) break;
        rest += w;
    }
    // With a width of 100 and characters of 10, "hello worldly" stops after "hello wor". The part
    // on this line is 30 wide and the rest 40, together 70, so the break goes back to byte 6 and
    // the whole word moves down. A word too long for a line is cut where the line ends.
    if (rest + (x - wordX) < width) return wordStart;
    return i;
}

// The break bytes belong to the line's count, so that the next line starts after them, but they
// must not be drawn. PrintPage subtracts this length before drawing.
int32_t CprintLayout::LineBreakLength(const char* text, int32_t length)
{
    if (length >= 2 && text[length - 2] == '\r' && text[length - 1] == '\n') return 2;
    if (length >= 1 && (text[length - 1] == '\r' || text[length - 1] == '\n')) return 1;
    return 0;
}

// The parts are the left, middle and right texts. A bar after a backslash is an ordinary
// character, and the backslashes are removed at the end: "&T|a\|b|&p" gives "&T", "a|b" and "&p".
// Reading stops at a third separating bar, and parts that are not given stay empty.
std::array<std::string, 3> CprintLayout::SplitHeaderFooter(const std::string& text)
{
    std::array<std::string, 3> parts;
    size_t part = 0;
    for (size_t i = 0; i < text.size() && part < parts.size(); ++i) {
        if (text[i] == '|' && (i == 0 || text[i - 1] != '\\')) {
            ++part;
            continue;
        }
        parts[part] += text[i];
    }
    for (std::string& p : parts) p.erase(std::remove(p.begin(), p.end(), '\\'), p.end());
    return parts;
}

// Replaces the two-character codes, so "&p/&P" on page 3 of 12 gives "3/12". An unknown code is
// copied with its "&", and so is a "&" at the end of the text. The page count is that of the last
// layout.
std::string CprintLayout::ExpandFieldCodes(const std::string& text, int32_t page) const
{
    namespace fs = std::filesystem;
    const auto now = clock();
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char code = text[i + 1];
        switch (code) {
        case 'T': out += titleWithoutExtension(m_title); break;
        case 'f': out += m_title; break;
        case 'F': out += m_path; break;
        case 'p': out += std::to_string(page); break;
        case 'P': out += std::to_string(m_pageCount); break;
        case 'd': out += CprintDateFormat::Format(m_setting.HFDT1, now, locale, false, timeZone); break;
        case 'D': out += CprintDateFormat::Format(m_setting.HFDT2, now, locale, true, timeZone); break;
        case 'm': out += CprintDateFormat::Format(m_setting.HFDT3, now, locale, false, timeZone); break;
        case 'M': out += CprintDateFormat::Format(m_setting.HFDT4, now, locale, false, timeZone); break;
        case 'u':
        case 'U':
        case 'v':
        case 'V': {
            std::error_code error;
            // An empty path, or a file whose time cannot be read, leaves the code itself in the
            // text. The error code form is used so that a missing file does not throw in the
            // middle of printing.
            const auto written = m_path.empty() ? fs::file_time_type{} : fs::last_write_time(fs::path(m_path), error);
            if (m_path.empty() || error) {
                out += text.substr(i, 2);
                break;
            }
            const auto when = std::chrono::file_clock::to_sys(written);
            const std::string& picture = code == 'u'   ? m_setting.HFDT1
                                         : code == 'U' ? m_setting.HFDT2
                                         : code == 'v' ? m_setting.HFDT3
                                                       : m_setting.HFDT4;
            out += CprintDateFormat::Format(picture, std::chrono::time_point_cast<std::chrono::system_clock::duration>(when),
                                            locale, code == 'U', timeZone);
            break;
        }
        default:
            out += text.substr(i, 2);
            break;
        }
        // Skips the letter of the code; the loop's own step skips the "&".
        ++i;
    }
    return out;
}

// Splits the text into stretches of two-byte and single-byte characters, as the two may need
// different fonts. The same fonts are used here as in FitText, so that the drawn text keeps to the
// width the line was broken for.
void CprintLayout::DrawRun(IeditNSurface& surface, int32_t x, int32_t y, const char* text, int32_t length,
                           bool japaneseOnly)
{
    int32_t i = 0;
    while (i < length) {
        if (charLength(text, length, i) == 2) {
            // Two-byte characters go one at a time, each at the running x.
            while (i < length && charLength(text, length, i) == 2) {
                surface.Text(x, y, text + i, 2, 0, false, kBlack, kWhite, false);
                x += Measure(surface, 0, text + i, 2);
                i += 2;
            }
        } else {
            int32_t end = i;
            while (end < length && charLength(text, length, end) == 1) ++end;
            const int font = japaneseOnly ? 0 : 1;
            surface.Text(x, y, text + i, end - i, font, false, kBlack, kWhite, false);
            x += Measure(surface, font, text + i, end - i);
            i = end;
        }
    }
}

// Draws with font 1, in which PrintPage must have set the header font beforehand. The text is
// split before the codes are expanded, so a bar or backslash in a title or path is neither taken
// for a separator nor removed.
void CprintLayout::DrawHeaderFooter(IeditNSurface& surface, const std::string& text, bool header, int32_t page)
{
    const std::array<std::string, 3> parts = SplitHeaderFooter(text);
    const int32_t xLeft = m_rect.left + m_margins.left;
    const int32_t xRight = m_rect.right - m_margins.right;
    const int32_t y = header ? m_rect.top + m_margins.top : m_rect.bottom - m_margins.bottom;
    for (size_t p = 0; p < parts.size(); ++p) {
        if (parts[p].empty()) continue;
        const std::string shown = toShiftJis(ExpandFieldCodes(parts[p], page));
        const auto length = static_cast<int32_t>(shown.size());
        const int32_t width = Measure(surface, 1, shown.data(), length);
        // With edges at 100 and 1100 and a text 200 wide, the middle part starts at 500 and the
        // right one at 900.
        const int32_t x = p == 0 ? xLeft : p == 1 ? xLeft + (xRight - xLeft) / 2 - width / 2 : xRight - width;
        surface.Text(x, y, shown.data(), length, 1, false, kBlack, kWhite, false);
    }
}

// Draws the rules above and below the body and, for pairs, one right of the sentence numbers and
// one between the two texts.
void CprintLayout::DrawBorder(IeditNSurface& surface)
{
    const DeditNTool pen{kBlack, false};
    const int32_t h = m_fontHeight;
    const int32_t xLeft = m_rect.left + m_margins.left;
    const int32_t xRight = m_rect.right - m_margins.right;
    const int32_t yTop = m_rect.top + m_margins.top + m_headerSpace + h / 2 + h;
    const int32_t yBottom = m_rect.bottom - m_margins.bottom - m_footerSpace - h + h / 2;
    surface.Line(xLeft, yTop, xRight, yTop, pen);
    surface.Line(xLeft, yBottom, xRight, yBottom, pen);
    if (m_setting.TYPE != 2) return;
    if (m_setting.SENTNUM) surface.Line(xLeft + m_numberWidth, yTop, xLeft + m_numberWidth, yBottom, pen);
    const int32_t middle = m_body.left + (m_body.right - m_body.left) / 2;
    surface.Line(middle, yTop, middle, yBottom, pen);
}

// Pages count from 1 and can be drawn in any order, because the state needed to resume a unit
// comes from the stored previous page and not from an earlier call.
bool CprintLayout::PrintPage(IeditNSurface& surface, IprintSource& source, int32_t page)
{
    if (!m_paginated || page < 1 || page > m_pageCount) return false;

    // Each page may come with a context of its own.
    surface.SetFont(0, m_fonts.body[0]);
    // Font 1 serves the header and footer first and the body afterwards, so the header font must
    // be replaced before any body text is drawn.
    surface.SetFont(1, m_fonts.header);
    DrawHeaderFooter(surface, m_setting.HSTR, true, page);
    DrawHeaderFooter(surface, m_setting.FSTR, false, page);
    surface.SetFont(1, m_fonts.body[1]);
    if (m_setting.BORDER) DrawBorder(surface);

    const int32_t layout = m_setting.TYPE;
    const int32_t originalX = m_body.left;
    // The translation starts 10 device units into its half, which keeps it clear of the rule in
    // the middle.
    const int32_t translationX = layout == 2 ? m_body.right - (m_body.right - m_body.left) / 2 + 10 : m_body.left;
    const bool englishOriginal = source.IsEnglishOriginal();

    std::string original, translation;
    int32_t originalAt = 0, translationAt = 0;
    const auto load = [&](int32_t sentence) {
        original.clear();
        translation.clear();
        int32_t s = sentence;
        if (layout != 1) GetPrintText(source, 0, s, original);
        // Fetching the original of a paragraph may have moved s, so the translation starts from
        // the given sentence again.
        s = sentence;
        if (layout != 0) GetPrintText(source, 1, s, translation);
    };
    if (page > 1) {
        const DprintPage& previous = m_pages[static_cast<size_t>(page - 2)];
        // A nonzero offset means the previous page broke off inside a unit. Its text is loaded
        // again and entered at the stored bytes, since the first line here is marked -1 and would
        // load nothing itself.
        if (previous.originalOffset != 0 || previous.translationOffset != 0) {
            load(previous.continueSentence);
            originalAt = previous.originalOffset;
            translationAt = previous.translationOffset;
        }
    }

    const auto draw = [&](int32_t x, int32_t y, const std::string& text, int32_t at, int32_t bytes, bool english) {
        // A side without text on this line is skipped, and so is a line that would reach past the
        // end of the text now fetched, which may be shorter than the one laid out.
        if (bytes <= 0 || at + bytes > static_cast<int32_t>(text.size())) return;
        const int32_t shown = bytes - LineBreakLength(text.data() + at, bytes);
        DrawRun(surface, x, y, text.data() + at, shown, !english);
    };

    int32_t y = m_body.top;
    for (const DprintLine& line : m_pages[static_cast<size_t>(page - 1)].lines) {
        if (line.sentence > 0) {
            load(line.sentence);
            originalAt = translationAt = 0;
            if (layout == 2 && m_setting.SENTNUM) {
                char number[24];
                std::snprintf(number, sizeof number, "%4ld", static_cast<long>(line.sentence));
                DrawRun(surface, m_rect.left + m_margins.left, y, number, static_cast<int32_t>(std::strlen(number)),
                        false);
            }
        }
        // The offsets advance by the full byte counts, line breaks included, even when a line
        // draws nothing; otherwise the following lines of the unit would start at the wrong byte.
        if (line.sentence != 0) {
            if (layout != 1) draw(originalX, y, original, originalAt, line.originalBytes, englishOriginal);
            if (layout != 0) draw(translationX, y, translation, translationAt, line.translationBytes, !englishOriginal);
            originalAt += line.originalBytes;
            translationAt += line.translationBytes;
        }
        y += m_lineHeight;
    }
    return true;
}
