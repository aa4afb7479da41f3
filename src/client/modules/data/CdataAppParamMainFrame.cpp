/*
 * Loads and saves the main frame's settings and its window placement. loadFrameDefault fills
 * m_frame first, with the work area and a default rectangle; LoadFrameSetting then lays the user's
 * values over it and LoadFramePlacement falls back on that rectangle, so the defaults have to be
 * loaded before the user's values. A placement is stored as one text of ten numbers, written by
 * FormatPlacementText and read back by ScanPlacementText.
 */
#include <cmath>
#include <cstdio>

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataDisplay.h"
#include "notifex/CmsgFormat.h"

namespace {

// DefaultSettings.ini gives the arranged window size for a screen of this size.
constexpr double kReferenceWidth = 1240.0;
constexpr double kReferenceHeight = 1028.0;

// The desktop less the taskbar, by the first rule that fits where the taskbar lies.
RECT workArea()
{
    CdataDisplay& display = CdataDisplay::Get();
    RECT area = display.GetDesktopRect();
    RECT bar;
    bool autoHide = false;
    // Without a taskbar, or with one that hides itself, the whole desktop counts as work area.
    if (!display.GetTaskbar(bar, autoHide) || autoHide)
        return area;
    // Only the first matching branch is applied. On a desktop 1080 high, a bar whose top is at
    // 1040 leaves a bottom of 1040.
    if (bar.top > 0 && bar.top < area.bottom)
        area.bottom = bar.top;
    else if (bar.left > 0 && bar.left < area.right)
        area.right = bar.left;
    else if (bar.bottom < area.bottom)
        area.bottom = area.bottom - bar.bottom;
    else if (bar.right < area.right)
        area.right = area.right - bar.right;
    return area;
}

int32_t scaled(double factor, int32_t value)
{
    // The cast drops the fraction and fabs drops the sign: a factor of 0.75 and a value of 1001
    // give 750, not 751.
    return static_cast<int32_t>(std::fabs(factor * value));
}

}  // namespace

void CdataAppParam::loadFrameDefault()
{
    // Each field's present value is handed over as the fallback for its own key, so the values
    // m_frame starts with act as the last resort.
    DframeSetting& frame = m_frame;
    kelmora::MyDefaultSettings& defaults = m_defaultSettings;
    defaults.SetSection("FRAME");
    frame.NewType = defaults.GetInt("NewType", frame.NewType);
    frame.ActiveType = defaults.GetInt("ActiveType", frame.ActiveType);
    frame.Splash = defaults.GetInt("Splash", frame.Splash);
    frame.ToolBarFontName = defaults.GetString("ToolBarFontName", frame.ToolBarFontName);
    frame.ToolBarFontSize = defaults.GetInt("ToolBarFontSize", frame.ToolBarFontSize);
    frame.lfToolBarFont = LOGFONTA();
    // Turns points into pixels; 9 points at 96 dots per inch give 12. The minus sign makes
    // Windows-style font matching take it as character height rather than cell height.
    frame.lfToolBarFont.lfHeight = -MulDiv(frame.ToolBarFontSize, CdataDisplay::Get().GetScreenPixelsPerInchY(), 72);
    frame.lfToolBarFont.lfWeight = FW_NORMAL;
    frame.lfToolBarFont.lfCharSet = SHIFTJIS_CHARSET;
    SetFaceName(frame.lfToolBarFont, frame.ToolBarFontName);
    frame.Left = defaults.GetInt("Left", frame.Left);
    frame.Top = defaults.GetInt("Top", frame.Top);
    frame.Width = defaults.GetInt("Width", frame.Width);
    frame.Height = defaults.GetInt("Height", frame.Height);

    frame.rcWorkArea = workArea();
    const int32_t width = frame.rcWorkArea.right - frame.rcWorkArea.left;
    const int32_t height = frame.rcWorkArea.bottom - frame.rcWorkArea.top;
    // Percentages of the reference screen, used only for the arranged sizes below: a work area
    // 1860 wide gives 150.
    const double widthScale = width / kReferenceWidth * 100;
    const double heightScale = height / kReferenceHeight * 100;
    // Left and Top are pixels, but Width and Height are percentages of the work area: a Width of
    // 75 on an area 1920 wide gives 1440 pixels.
    frame.rcDefaultNormal = RECT{frame.Left, frame.Top, frame.Left + scaled(frame.Width / 100.0, width),
                                 frame.Top + scaled(frame.Height / 100.0, height)};

    frame.Restore = defaults.GetInt("Restore", frame.Restore);
    frame.Maximize = defaults.GetInt("Maximize", frame.Maximize);
    frame.TabFlat = defaults.GetInt("TabFlat", frame.TabFlat);
    frame.TabTop = defaults.GetInt("TabTop", frame.TabTop);
    frame.ArrangePattern = defaults.GetInt("ArrangePattern", frame.ArrangePattern);
    // Scaled from the reference screen to this one: 400 at a widthScale of 150 becomes 600.
    frame.ArrangeWidthSize = scaled(widthScale / 100, defaults.GetInt("ArrangeWidthSize", frame.ArrangeWidthSize));
    frame.ArrangeHeightSize = scaled(heightScale / 100, defaults.GetInt("ArrangeHeightSize", frame.ArrangeHeightSize));
    m_nPaneDockingLayoutType = defaults.GetInt("Frame", "PaneDockingLayoutType", m_nPaneDockingLayoutType);
}

void CdataAppParam::LoadFrameSetting(WINDOWPLACEMENT* placement, const char* settingsFile)
{
    // With Restore off, neither the user's values nor the stored placement are read; the defaults
    // and the caller's placement stay as they are.
    if (!m_frame.Restore)
        return;
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionFrame, settingsFile);
    m_frame.Maximize = accessor.GetInt("Maximize", m_frame.Maximize);
    m_frame.ProgressBar = accessor.GetInt("ProgressBar", m_frame.ProgressBar);
    m_frame.NewType = accessor.GetInt("NewType", m_frame.NewType);
    LoadFramePlacement(placement, accessor);
}

void CdataAppParam::SaveFrameSetting(const WINDOWPLACEMENT* placement, const char* settingsFile)
{
    // A settings file receives only NewType and the placement; the other four values go to the
    // registry alone. Loading from such a file therefore passes the current Maximize and
    // ProgressBar as fallbacks for keys this method did not write there.
    const bool toRegistry = !settingsFile || !*settingsFile;
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionFrame, settingsFile);
    if (toRegistry) {
        accessor.SetInt("Maximize", m_frame.Maximize);
        accessor.SetInt("ProgressBar", m_frame.ProgressBar);
        accessor.SetInt("TabFlat", m_frame.TabFlat);
        accessor.SetInt("TabTop", m_frame.TabTop);
    }
    accessor.SetInt("NewType", m_frame.NewType);
    SaveFramePlacement(placement, accessor);
}

void CdataAppParam::LoadFramePlacement(WINDOWPLACEMENT* placement, kelmora::RegIniAccessor& accessor)
{
    if (!placement)
        return;
    std::string text = accessor.GetString("Placement", "");
    if (!text.empty()) {
        ScanPlacementText(text, *placement);
        // Any other stored state, such as minimized or hidden, becomes a normal window, so that
        // the frame does not start out of sight.
        if (placement->showCmd != SW_SHOWNORMAL && placement->showCmd != SW_SHOWMAXIMIZED)
            placement->showCmd = SW_SHOWNORMAL;
    }
    const RECT& normal = placement->rcNormalPosition;
    const RECT& area = m_frame.rcWorkArea;
    // This check also runs when no text was stored, on the rectangle the caller passed in. A
    // rectangle that sticks out on any side is replaced as a whole, not moved: with a work area
    // ending at 1920, a right edge of 1930 is enough.
    if (normal.left < area.left || normal.top < area.top || normal.right > area.right || normal.bottom > area.bottom)
        placement->rcNormalPosition = m_frame.rcDefaultNormal;
}

void CdataAppParam::SaveFramePlacement(const WINDOWPLACEMENT* placement, kelmora::RegIniAccessor& accessor)
{
    if (placement)
        accessor.SetString("Placement", FormatPlacementText(*placement));
}

bool CdataAppParam::HasFramePlacement()
{
    // Looks in the registry only, never in a settings file, and names the section itself, so it
    // does not depend on an earlier chooseAccessor call.
    return !m_sections[eSectionFrame].registry.GetString("FRAME", "Placement", "").empty();
}

std::string FormatPlacementText(const WINDOWPLACEMENT& placement)
{
    // The order of the numbers must stay the same as in ScanPlacementText. A normal window may
    // read 0,1,-1,-1,-1,-1,100,80,1100,780, where the last four are left, top, right and bottom.
    return CmsgFormatWith("%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", placement.flags, placement.showCmd,
                          placement.ptMinPosition.x, placement.ptMinPosition.y, placement.ptMaxPosition.x,
                          placement.ptMaxPosition.y, placement.rcNormalPosition.left, placement.rcNormalPosition.top,
                          placement.rcNormalPosition.right, placement.rcNormalPosition.bottom);
}

int ScanPlacementText(const std::string& text, WINDOWPLACEMENT& placement)
{
    // Scanning goes into copies that start with the present values. The text "2,3,x" returns 2 and
    // changes only flags and showCmd; an empty text returns 0 and changes nothing.
    unsigned flags = placement.flags, show = placement.showCmd;
    POINT minimum = placement.ptMinPosition, maximum = placement.ptMaxPosition;
    RECT normal = placement.rcNormalPosition;
    int scanned = std::sscanf(text.c_str(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &flags, &show, &minimum.x, &minimum.y,
                              &maximum.x, &maximum.y, &normal.left, &normal.top, &normal.right, &normal.bottom);
    if (scanned == EOF)
        return 0;
    // sscanf stops at the first member that fails; the members after it keep what they held.
    placement.flags = flags;
    placement.showCmd = show;
    placement.ptMinPosition = minimum;
    placement.ptMaxPosition = maximum;
    placement.rcNormalPosition = normal;
    return scanned;
}
