#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "modules/data/CdataDisplay.h"

// A scripted display: tests set what the screen, the fonts and the printer answer. Installed for
// the life of the guard; the headless default comes back afterwards.
class FakeDisplay : public CdataDisplay {
public:
    bool MakeFont(LOGFONTA& font) override
    {
        ++fontsMade;
        if (!canMakeFonts)
            return false;
        if (describe)
            describe(font);
        return true;
    }
    bool IsFontFamilyInstalled(const std::string& family) override { return families.count(family) > 0; }
    int GetScreenPixelsPerInchY() override { return pixelsPerInch; }
    RECT GetDesktopRect() override { return desktop; }
    bool GetTaskbar(RECT& rect, bool& hides) override
    {
        rect = taskbar;
        hides = autoHide;
        return hasTaskbar;
    }
    DdataPrinterInfo GetDefaultPrinter() override { return printer; }
    LOGFONTA GetSystemFont() override { return systemFont; }

    bool canMakeFonts = true;
    std::function<void(LOGFONTA&)> describe;  // what the platform reports for a made font
    int fontsMade = 0;
    std::set<std::string> families;
    int pixelsPerInch = 96;
    RECT desktop{0, 0, 1920, 1080};
    bool hasTaskbar = false;
    RECT taskbar;
    bool autoHide = false;
    DdataPrinterInfo printer;
    LOGFONTA systemFont;
};

class FakeDisplayGuard {
public:
    FakeDisplayGuard() : display(std::make_shared<FakeDisplay>()) { CdataDisplay::Install(display); }
    ~FakeDisplayGuard() { CdataDisplay::Install(nullptr); }
    FakeDisplay* operator->() { return display.get(); }

    std::shared_ptr<FakeDisplay> display;
};
