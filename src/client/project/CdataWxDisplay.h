#pragma once

#include "modules/data/CdataDisplay.h"

// The settings' display services over wx: fonts through wxFont and the font enumerator, the screen
// through wxScreenDC and wxDisplay, the default printer through the print data. Needs a running wx
// application; GUI thread only.
class CdataWxDisplay : public CdataDisplay {
public:
    bool MakeFont(LOGFONTA& font) override;
    bool IsFontFamilyInstalled(const std::string& family) override;
    std::string DesktopFace(const std::string& wanted, uint8_t charset) override;
    int GetScreenPixelsPerInchY() override;
    RECT GetDesktopRect() override;
    // The desktop has no taskbar of its own here: the strip the desktop's panels keep from the
    // work area stands for it.
    bool GetTaskbar(RECT& rect, bool& autoHide) override;
    DdataPrinterInfo GetDefaultPrinter() override;
    LOGFONTA GetSystemFont() override;
};
