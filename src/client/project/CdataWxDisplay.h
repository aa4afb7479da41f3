#pragma once

#include "modules/data/CdataDisplay.h"

#include <map>
#include <string>
#include <utility>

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

private:
    std::string findDesktopFace(const std::string& wanted, uint8_t charset);

    // The faces found, by what was wanted: each default asks at start-up, and listing the
    // installed faces goes through fontconfig every time.
    std::map<std::pair<std::string, uint8_t>, std::string> m_desktopFaces;
};
