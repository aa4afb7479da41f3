#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modules/data/DdataWinTypes.h"

// What the default printer offers for the margin check. `present` false: there is no default
// printer. `measured` false: the printer exists but could not be measured; the other fields are
// then meaningless.
struct DdataPrinterInfo {
    bool present = false;
    bool measured = false;
    int xdpi = 0;
    int ydpi = 0;
    int widthMm = 0;
    int heightMm = 0;
};

// The display services the settings need: fonts, the screen and the default printer. The window
// program installs one over wx; without it the headless default answers: 96 pixels per inch, fonts
// kept as built, no font family installed, a 1920x1080 desktop without a taskbar, no printer. The
// font faces and sizes to choose from are fontconfig's, with or without a window program.
// Installed and used from the GUI thread.
class CdataDisplay {
public:
    virtual ~CdataDisplay() = default;

    // Creates a font from the record. True when the font could be made; the record then holds the
    // description the platform reports for it. False leaves the record alone.
    virtual bool MakeFont(LOGFONTA& font);
    // True when a font family of that name is installed.
    virtual bool IsFontFamilyInstalled(const std::string& family);
    // Vertical logical pixels per inch of the screen.
    virtual int GetScreenPixelsPerInchY();
    // The rectangle of the whole desktop.
    virtual RECT GetDesktopRect();
    // The taskbar's rectangle and whether it hides itself; false when there is no taskbar.
    virtual bool GetTaskbar(RECT& rect, bool& autoHide);
    virtual DdataPrinterInfo GetDefaultPrinter();
    // The logical font of the platform's stock system font.
    virtual LOGFONTA GetSystemFont();
    // The font families to choose from for a character set, sorted, each once: for
    // SHIFTJIS_CHARSET those whose languages include Japanese (under their Japanese name when they
    // have one), for any other those covering Latin. Vertical faces ("@" names) never.
    virtual std::vector<std::string> ListFontFaces(uint8_t charset);
    // The point sizes of a family, ascending: the standard sizes 8 to 72 when it has a scalable
    // face, and each bitmap face's own size at the screen's pixels per inch. Empty for a family
    // that is not installed.
    virtual std::vector<int> ListFontSizes(const std::string& face);

    // The face a default setting should name: on a desktop, the face itself when it is installed,
    // else the desktop's own face for the character set (the stored defaults name Windows faces,
    // which a Linux desktop seldom has). Without a desktop, the face as it is.
    virtual std::string DesktopFace(const std::string& wanted, uint8_t charset);

    // The installed display (the headless default until one is installed).
    static CdataDisplay& Get();
    // Installs a display; null restores the headless default. Forgets the answer of IsMeiryoInstalled.
    static void Install(std::shared_ptr<CdataDisplay> display);
};

// 1 when the font family "メイリオ" is installed, else 0. The first call asks the display and the
// answer is kept until another display is installed.
int IsMeiryoInstalled();
