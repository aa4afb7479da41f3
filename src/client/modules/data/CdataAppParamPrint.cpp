/*
 * Loads, saves and checks the print settings. Tables pair each stored key with a field, so the
 * same short loops serve the defaults, the user's values and saving; the font travels apart from
 * them, as ten numbers and a face name. LoadPrintSetting uses what m_print holds as its fallback,
 * so LoadPrintDefault has to fill it first. CheckPrintMargins then turns the millimetre margins
 * into printer pixels.
 */
#include <cstdio>

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataDisplay.h"
#include "notifex/CmsgFormat.h"

namespace {

// Pairs a key with a pointer to member, which the loops apply to whichever DprintSetting they work
// on. A row added to kLayoutKeys or kSpacingKeys is thereby read from the defaults, loaded and
// saved without further code.
struct DprintIntKey {
    const char* name;
    int32_t DprintSetting::*field;
};

struct DprintTextKey {
    const char* name;
    std::string DprintSetting::*field;
};

// The stored keys, in the order they are read and written.
constexpr DprintIntKey kLayoutKeys[] = {
    {"TYPE", &DprintSetting::TYPE},       {"MTOP", &DprintSetting::MTOP},
    {"MBOTTOM", &DprintSetting::MBOTTOM}, {"MLEFT", &DprintSetting::MLEFT},
    {"MRIGHT", &DprintSetting::MRIGHT},   {"SENTNUM", &DprintSetting::SENTNUM},
    {"BORDER", &DprintSetting::BORDER},
};
constexpr DprintTextKey kTextKeys[] = {{"HSTR", &DprintSetting::HSTR}, {"FSTR", &DprintSetting::FSTR}};
// The date and time pictures come from the defaults only.
constexpr DprintTextKey kPictureKeys[] = {
    {"HFDT1", &DprintSetting::HFDT1}, {"HFDT2", &DprintSetting::HFDT2},
    {"HFDT3", &DprintSetting::HFDT3}, {"HFDT4", &DprintSetting::HFDT4},
};
constexpr DprintIntKey kSpacingKeys[] = {{"HSP", &DprintSetting::HSP}, {"FSP", &DprintSetting::FSP}};

// Same order as in applyFontNumbers: height -16, weight 400 in fifth place, character set 128 in
// sixth.
constexpr const char* kStoredFontInfo = "-16,0,0,0,400,128,3,2,1,49";
constexpr const char* kPrintFace = "ＭＳ ゴシック";

// Takes ten font numbers into the font; fewer leave it as it is. A character set of 0 becomes
// Shift-JIS, any other keeps the font's own.
void applyFontNumbers(LOGFONTA& font, const std::string& text)
{
    int n[10];
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6],
                    &n[7], &n[8], &n[9]) != 10)
        return;
    font.lfHeight = n[0];
    font.lfWidth = n[1];
    font.lfEscapement = n[2];
    font.lfOrientation = n[3];
    font.lfWeight = n[4];
    // The stored numbers carry no italic, underline or strikeout, so these are cleared and do not
    // survive saving and loading.
    font.lfItalic = font.lfUnderline = font.lfStrikeOut = 0;
    if (n[5] == 0)
        font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfOutPrecision = static_cast<uint8_t>(n[6]);
    font.lfClipPrecision = static_cast<uint8_t>(n[7]);
    font.lfQuality = static_cast<uint8_t>(n[8]);
    font.lfPitchAndFamily = static_cast<uint8_t>(n[9]);
}

std::string fontNumbers(const LOGFONTA& font)
{
    // Must list the members in the order applyFontNumbers takes them; otherwise a saved font comes
    // back with its values swapped.
    return CmsgFormatWith("%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", font.lfHeight, font.lfWidth, font.lfEscapement,
                          font.lfOrientation, font.lfWeight, font.lfCharSet, font.lfOutPrecision,
                          font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily);
}

int32_t toPixels(int32_t millimetres, int dpi)
{
    // An inch is 25.4 mm, and both sides are multiplied by 10 to stay in whole numbers. MulDiv
    // rounds to the nearest: 20 mm at 300 dpi is 20 * 3000 / 254, or 236 pixels.
    return MulDiv(millimetres, dpi * 10, 254);
}

}  // namespace

LOGFONTA DprintSetting::builtInFont()
{
    LOGFONTA font;
    font.lfHeight = -16;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    SetFaceName(font, kPrintFace);
    return font;
}

void CdataAppParam::LoadPrintDefault(DprintSetting* target)
{
    static const DprintSetting kBuiltIn;
    // A null target fills m_print; with a target given, m_print stays untouched. The fallbacks
    // come from a fresh DprintSetting and not from current values, so the result does not depend
    // on what was loaded before.
    DprintSetting& print = target ? *target : m_print;
    kelmora::MyDefaultSettings& defaults = m_defaultSettings;
    defaults.SetSection("PRINT");
    for (const DprintIntKey& key : kLayoutKeys)
        print.*key.field = defaults.GetInt(key.name, kBuiltIn.*key.field);
    for (const DprintTextKey& key : kTextKeys)
        print.*key.field = defaults.GetString(key.name, kBuiltIn.*key.field);
    for (const DprintTextKey& key : kPictureKeys)
        print.*key.field = defaults.GetString(key.name, kBuiltIn.*key.field);
    for (const DprintIntKey& key : kSpacingKeys)
        print.*key.field = defaults.GetInt(key.name, kBuiltIn.*key.field);

    LOGFONTA font = DprintSetting::builtInFont();
    std::string info = defaults.GetString("FONTINFO", "");
    // FONTNAME is looked at only when FONTINFO has a value; without it the built-in font is used
    // whole, face included.
    if (!info.empty()) {
        applyFontNumbers(font, info);
        std::string face = defaults.GetString("FONTNAME", "");
        if (!face.empty())
            SetFaceName(font, face);
    }
    print.font = font;
}

void CdataAppParam::LoadPrintSetting(const char* settingsFile)
{
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionPrint, settingsFile);
    for (const DprintIntKey& key : kLayoutKeys)
        m_print.*key.field = accessor.GetInt(key.name, m_print.*key.field);
    for (const DprintTextKey& key : kTextKeys)
        m_print.*key.field = accessor.GetString(key.name, m_print.*key.field);
    for (const DprintIntKey& key : kSpacingKeys)
        m_print.*key.field = accessor.GetInt(key.name, m_print.*key.field);

    // The system font supplies what the stored numbers do not set. Its character set has to be
    // corrected before they are applied, because applyFontNumbers changes it only when the stored
    // one is 0.
    LOGFONTA font = CdataDisplay::Get().GetSystemFont();
    if (font.lfCharSet == 0)
        font.lfCharSet = SHIFTJIS_CHARSET;
    std::string info = accessor.GetString("FONTINFO", kStoredFontInfo);
    // A face of this desktop when the stored one (by default a Windows face) is not installed.
    std::string face = CdataDisplay::Get().DesktopFace(accessor.GetString("FONTNAME", kPrintFace), SHIFTJIS_CHARSET);
    if (!info.empty())
        applyFontNumbers(font, info);
    // With an empty face, the system font's own face stays.
    if (!face.empty())
        SetFaceName(font, face);
    m_print.font = font;
}

void CdataAppParam::SavePrintSetting(const char* settingsFile)
{
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionPrint, settingsFile);
    for (const DprintIntKey& key : kLayoutKeys)
        accessor.SetInt(key.name, m_print.*key.field);
    for (const DprintTextKey& key : kTextKeys)
        accessor.SetString(key.name, m_print.*key.field);
    for (const DprintIntKey& key : kSpacingKeys)
        accessor.SetInt(key.name, m_print.*key.field);
    // Corrects m_print itself and not just the stored text, so memory and store agree after
    // saving.
    if (m_print.font.lfCharSet == 0)
        m_print.font.lfCharSet = SHIFTJIS_CHARSET;
    accessor.SetString("FONTINFO", fontNumbers(m_print.font));
    accessor.SetString("FONTNAME", m_print.font.lfFaceName);
}

// Returns 0 when the margins fit, 1 when left and right are too wide together, 2 when top and
// bottom are too high, and 3 without a default printer. The pixel fields are set only on 0; on
// other results they keep their earlier values.
int CdataAppParam::CheckPrintMargins()
{
    DdataPrinterInfo printer = CdataDisplay::Get().GetDefaultPrinter();
    if (!printer.present)
        return 3;
    // A printer that could not be measured is taken as 300 dpi with 190 by 290 mm of paper.
    if (!printer.measured) {
        printer.xdpi = printer.ydpi = 300;
        printer.heightMm = 290;
        printer.widthMm = 190;
    }
    // The two margins must stay below seven tenths of the width: 190 mm gives a limit of 133, so
    // 66 + 66 passes and 66 + 67 is refused.
    if (m_print.MLEFT + m_print.MRIGHT >= printer.widthMm * 7 / 10)
        return 1;
    if (m_print.MTOP + m_print.MBOTTOM >= printer.heightMm * 7 / 10)
        return 2;
    // Each member holds the margin of its own side in pixels, not a corner coordinate; right is
    // the distance from the right edge.
    m_print.rcMarginPixels = RECT{toPixels(m_print.MLEFT, printer.xdpi), toPixels(m_print.MTOP, printer.ydpi),
                                  toPixels(m_print.MRIGHT, printer.xdpi), toPixels(m_print.MBOTTOM, printer.ydpi)};
    m_print.nHeaderPixels = toPixels(m_print.HSP, printer.ydpi);
    m_print.nFooterPixels = toPixels(m_print.FSP, printer.ydpi);
    return 0;
}
