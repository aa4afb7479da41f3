/*
 * Answers the settings' questions about fonts, screen and printer from the toolkit, and falls back
 * to the base class where the toolkit gives no screen or system font. Fonts travel as LOGFONTA
 * records with face names in UTF-8. A default face is searched once for a wanted name and charset
 * and then kept; the search leans on the installed faces, on the system font and, for other
 * charsets, on the Japanese default. The screen's resolution in turn feeds the system font's
 * height.
 */
#include "project/CdataWxDisplay.h"

#include <algorithm>
#include <cstdlib>

#include <wx/cmndata.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/font.h>
#include <wx/fontenum.h>
#include <wx/paper.h>
#include <wx/settings.h>

namespace {

RECT toRect(const wxRect& rect)
{
    // wxRect counts its right and bottom edges inside, RECT outside: x 0 and width 1920 give
    // GetRight 1919 and right 1920.
    return RECT{rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1};
}

void describe(const wxFont& font, LOGFONTA& record)
{
    record.lfWeight = font.GetNumericWeight();
    record.lfItalic = font.GetStyle() == wxFONTSTYLE_NORMAL ? 0 : 1;
    record.lfUnderline = font.GetUnderlined() ? 1 : 0;
    record.lfStrikeOut = font.GetStrikethrough() ? 1 : 0;
    std::string face = font.GetFaceName().utf8_string();
    if (!face.empty())
        SetFaceName(record, face);
}

}  // namespace

bool CdataWxDisplay::MakeFont(LOGFONTA& font)
{
    // The sign is dropped, so -16 and 16 both ask for 16 pixels; 0 leaves the size to the toolkit.
    // Weight 0 means no wish and becomes normal.
    const int pixels = std::abs(font.lfHeight);
    wxFontInfo info = pixels ? wxFontInfo(wxSize(0, pixels)) : wxFontInfo();
    info.FaceName(wxString::FromUTF8(font.lfFaceName))
        .Weight(font.lfWeight ? font.lfWeight : wxFONTWEIGHT_NORMAL)
        .Italic(font.lfItalic != 0)
        .Underlined(font.lfUnderline != 0)
        .Strikethrough(font.lfStrikeOut != 0);
    wxFont made(info);
    if (!made.IsOk())
        return false;
    // The record takes the weight, style and face of the font really made, while height, width and
    // charset stay as the caller gave them. A failure returns before this and leaves the record
    // untouched.
    describe(made, font);
    return true;
}

bool CdataWxDisplay::IsFontFamilyInstalled(const std::string& family)
{
    return wxFontEnumerator::IsValidFacename(wxString::FromUTF8(family));
}

std::string CdataWxDisplay::DesktopFace(const std::string& wanted, uint8_t charset)
{
    // A face installed later is not noticed for a key that is already kept.
    const auto key = std::make_pair(wanted, charset);
    if (auto it = m_desktopFaces.find(key); it != m_desktopFaces.end())
        return it->second;
    const std::string face = findDesktopFace(wanted, charset);
    m_desktopFaces.emplace(key, face);
    return face;
}

std::string CdataWxDisplay::findDesktopFace(const std::string& wanted, uint8_t charset)
{
    if (!wanted.empty() && IsFontFamilyInstalled(wanted))
        return wanted;
    if (charset == SHIFTJIS_CHARSET) {
        const std::vector<std::string> faces = ListFontFaces(SHIFTJIS_CHARSET);
        auto has = [&faces](const std::string& face) { return std::find(faces.begin(), faces.end(), face) != faces.end(); };
        for (const char* preferred : {"Noto Sans CJK JP", "IPAexゴシック", "IPAゴシック", "VL ゴシック", "Takaoゴシック"})
            if (has(preferred))
                return preferred;
        for (const std::string& face : faces)
            if (face.find("ゴシック") != std::string::npos || face.find("Gothic") != std::string::npos ||
                face.find("Sans") != std::string::npos)
                return face;
        if (!faces.empty())
            return faces.front();
    }
    // Latin text beside Japanese reads best in the Japanese face, when it covers Latin (the two
    // scripts then share one size and weight); else the toolkit's face, which is often an alias
    // ("Sans") that the lists of faces do not hold, or a common sans-serif face.
    const std::vector<std::string> latin = ListFontFaces(0);
    // The nested call asks for the Japanese charset, where this line yields an empty string
    // instead of calling again, so the recursion ends after one level.
    const std::string japanese = charset == SHIFTJIS_CHARSET ? std::string() : DesktopFace({}, SHIFTJIS_CHARSET);
    const std::string system = GetSystemFont().lfFaceName;
    for (const std::string& face : {japanese, system, std::string("Noto Sans"), std::string("DejaVu Sans"),
                                    std::string("Liberation Sans")})
        if (std::find(latin.begin(), latin.end(), face) != latin.end())
            return face;
    return system.empty() ? wanted : system;
}

int CdataWxDisplay::GetScreenPixelsPerInchY()
{
    wxScreenDC screen;
    int ppi = screen.IsOk() ? screen.GetPPI().y : 0;
    return ppi > 0 ? ppi : CdataDisplay::GetScreenPixelsPerInchY();
}

RECT CdataWxDisplay::GetDesktopRect()
{
    if (wxDisplay::GetCount() == 0)
        return CdataDisplay::GetDesktopRect();
    return toRect(wxDisplay(0u).GetGeometry());
}

bool CdataWxDisplay::GetTaskbar(RECT& rect, bool& autoHide)
{
    if (wxDisplay::GetCount() == 0)
        return false;
    wxDisplay display(0u);
    const RECT desktop = toRect(display.GetGeometry());
    const RECT work = toRect(display.GetClientArea());
    autoHide = false;
    // One edge is reported, tried in the order bottom, right, top, left. A 1920 x 1080 desktop
    // with a work area ending at 1040 gives the strip 0, 1040, 1920, 1080.
    if (work.bottom < desktop.bottom)
        rect = RECT{desktop.left, work.bottom, desktop.right, desktop.bottom};
    else if (work.right < desktop.right)
        rect = RECT{work.right, desktop.top, desktop.right, desktop.bottom};
    else if (work.top > desktop.top)
        rect = RECT{desktop.left, desktop.top, desktop.right, work.top};
    else if (work.left > desktop.left)
        rect = RECT{desktop.left, desktop.top, work.left, desktop.bottom};
    else
        return false;
    return true;
}

DdataPrinterInfo CdataWxDisplay::GetDefaultPrinter()
{
    DdataPrinterInfo printer;
    wxPrintData data;
    if (!data.IsOk())
        return printer;
    printer.present = true;
    // The page comes from the paper the print data names; the resolution only when the print data
    // gives one in dots per inch. Without both the printer counts as not measured.
    const wxPrintPaperType* paper = wxThePrintPaperDatabase ? wxThePrintPaperDatabase->FindPaperType(data.GetPaperId()) : nullptr;
    const int quality = data.GetQuality();
    // The named qualities (draft to high) are negative numbers, not dots per inch. Paper sizes
    // come in tenths of a millimetre: A4's 2100 becomes 210.
    if (paper && quality > 0) {
        printer.measured = true;
        printer.xdpi = printer.ydpi = quality;
        printer.widthMm = paper->GetWidth() / 10;
        printer.heightMm = paper->GetHeight() / 10;
    }
    return printer;
}

LOGFONTA CdataWxDisplay::GetSystemFont()
{
    LOGFONTA record = CdataDisplay::GetSystemFont();
    wxFont font = wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT);
    if (!font.IsOk())
        return record;
    // A negative height stands for the character height without internal leading: 12 points at 96
    // pixels per inch give -16.
    record.lfHeight = -MulDiv(font.GetPointSize(), GetScreenPixelsPerInchY(), 72);
    record.lfWidth = 0;
    record.lfCharSet = 0;
    describe(font, record);
    return record;
}
