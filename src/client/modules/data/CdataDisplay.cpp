/*
 * Provides the headless display answers, the slot that holds the installed display, and two
 * helpers for font records and scaling. CdataDisplay::Get reads the slot and Install replaces it,
 * also resetting the cached Meiryo answer, which belongs to the display that gave it.
 */
#include "modules/data/CdataDisplay.h"

#include <cstring>
#include <limits>

namespace {

// The slot is filled with the default on first use and Install never stores null, so Get can
// dereference it unchecked.
std::shared_ptr<CdataDisplay>& installed()
{
    static std::shared_ptr<CdataDisplay> display = std::make_shared<CdataDisplay>();
    return display;
}

int g_nMeiryo = -1;

}  // namespace

void SetFaceName(LOGFONTA& font, const std::string& face)
{
    // One byte is kept back for the terminator, which the memset supplies.
    size_t size = std::min(face.size(), sizeof(font.lfFaceName) - 1);
    // Never end inside a UTF-8 character: back up over continuation bytes.
    if (size < face.size())
        while (size > 0 && (static_cast<unsigned char>(face[size]) & 0xC0) == 0x80)
            --size;
    std::memset(font.lfFaceName, 0, sizeof(font.lfFaceName));
    std::memcpy(font.lfFaceName, face.data(), size);
}

// Rounds halves away from zero: 5 * 3 / 2 leaves 7 remainder 1 and gives 8, and -5 * 3 / 2 gives
// -8. Returns -1 for a zero denominator or a result beyond 32 bits, which callers cannot tell from
// a true -1.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator)
{
    if (denominator == 0)
        return -1;
    int64_t product = static_cast<int64_t>(number) * numerator;
    int64_t quotient = product / denominator;
    int64_t remainder = product % denominator;
    if (2 * (remainder < 0 ? -remainder : remainder) >= (denominator < 0 ? -static_cast<int64_t>(denominator) : denominator))
        quotient += (product < 0) == (denominator < 0) ? 1 : -1;
    if (quotient > std::numeric_limits<int32_t>::max() || quotient < std::numeric_limits<int32_t>::min())
        return -1;
    return static_cast<int32_t>(quotient);
}

bool CdataDisplay::MakeFont(LOGFONTA&)
{
    return true;
}

bool CdataDisplay::IsFontFamilyInstalled(const std::string&)
{
    return false;
}

int CdataDisplay::GetScreenPixelsPerInchY()
{
    return 96;
}

RECT CdataDisplay::GetDesktopRect()
{
    return RECT{0, 0, 1920, 1080};
}

bool CdataDisplay::GetTaskbar(RECT&, bool&)
{
    return false;
}

DdataPrinterInfo CdataDisplay::GetDefaultPrinter()
{
    return {};
}

LOGFONTA CdataDisplay::GetSystemFont()
{
    LOGFONTA font;
    font.lfHeight = 16;
    font.lfWidth = 7;
    font.lfWeight = 700;
    SetFaceName(font, "System");
    return font;
}

CdataDisplay& CdataDisplay::Get()
{
    return *installed();
}

void CdataDisplay::Install(std::shared_ptr<CdataDisplay> display)
{
    installed() = display ? std::move(display) : std::make_shared<CdataDisplay>();
    g_nMeiryo = -1;
}

std::string CdataDisplay::DesktopFace(const std::string& wanted, uint8_t) { return wanted; }

int IsMeiryoInstalled()
{
    if (g_nMeiryo < 0)
        g_nMeiryo = CdataDisplay::Get().IsFontFamilyInstalled("メイリオ") ? 1 : 0;
    return g_nMeiryo;
}
