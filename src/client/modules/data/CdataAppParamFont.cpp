/*
 * Builds the fonts and colours of the editor and the memory list, and converts them to and from
 * their stored text. LoadFontDefault goes first: it picks sizes and faces by whether Meiryo is
 * installed and fills every colour. LoadFontSetting then overlays the user's values on m_font,
 * keeping the default wherever a key is missing, and SaveFontSetting writes them back. Defaults
 * hold colours as "r,g,b" text, while the user store holds them as one integer.
 */
#include <cstdio>

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataDisplay.h"
#include "notifex/CmsgFormat.h"

namespace {

// The table is indexed by the colour enumeration, so a new colour needs its row at the matching
// position; a missing row would leave null pointers for the loops below.
struct DcolorKey {
    const char* name;
    const char* defaultText;
};

// The colours in record order with their built-in colour strings.
constexpr DcolorKey kColors[eColorCount] = {
    {"F1", "255,255,128"}, {"F2", "128,255,128"}, {"F3", "128,255,255"}, {"F4", "0,128,255"},
    {"HTML", "255,0,0"}, {"NTRN", "0,0,0"}, {"MTCH", "128,0,0"}, {"PTRN", "128,0,255"},
    {"AUTOPATTERN", "15,139,240"}, {"PARTIALPERFECT", "119,184,71"}, {"PARTIALPATTERN", "255,160,2"},
    {"FUZY", "255,0,0"}, {"MTRN", "0,0,0"}, {"STAY", "0,0,255"}, {"LARN", "128,0,0"}, {"AUTO", "0,128,128"},
    {"EDBK1", "230,255,230"}, {"EDBK2", "210,230,255"}, {"SCHR", "0,0,160"}, {"DFWD", "240,0,140"},
};

// SCHR comes from the defaults in every run; the user store never holds it.
bool isStored(int color)
{
    return color != eColorSCHR;
}

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n\f\v";
    size_t first = text.find_first_not_of(blanks);
    // Text made only of blanks has to end here, because substr with npos as its start would throw.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A default font: zeros, the height, weight 400, the character set and the face, made by the
// display when it can.
LOGFONTA defaultFont(int32_t height, uint8_t charSet, const std::string& face)
{
    LOGFONTA font;
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = charSet;
    SetFaceName(font, face);
    // The display works on a copy, so when MakeFont fails the caller still gets the font as
    // requested.
    LOGFONTA made = font;
    if (CdataDisplay::Get().MakeFont(made))
        font = made;
    return font;
}

}  // namespace

// Reads ten comma-separated numbers and a face name. Empty text returns 0 and leaves the font
// alone, which lets LoadFontSetting pass "" for a missing key and keep the default. Any other text
// replaces the font and returns 1.
int ParseFontString(LOGFONTA& font, const std::string& text)
{
    if (text.empty())
        return 0;
    // Numbers that sscanf does not reach stay 0, so "-16,0,0,0,400" gives height -16, weight 400
    // and zeros for the rest.
    int numbers[10] = {};
    std::sscanf(text.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &numbers[0], &numbers[1], &numbers[2], &numbers[3],
                &numbers[4], &numbers[5], &numbers[6], &numbers[7], &numbers[8], &numbers[9]);
    LOGFONTA parsed;
    parsed.lfHeight = numbers[0];
    parsed.lfWidth = numbers[1];
    parsed.lfEscapement = numbers[2];
    parsed.lfOrientation = numbers[3];
    parsed.lfWeight = numbers[4];
    parsed.lfCharSet = static_cast<uint8_t>(numbers[5]);
    parsed.lfOutPrecision = static_cast<uint8_t>(numbers[6]);
    parsed.lfClipPrecision = static_cast<uint8_t>(numbers[7]);
    parsed.lfQuality = static_cast<uint8_t>(numbers[8]);
    parsed.lfPitchAndFamily = static_cast<uint8_t>(numbers[9]);

    // The face name counts only after the tenth comma, up to an eleventh.
    std::string face;
    size_t at = 0;
    int commas = 0;
    // After each hit the position moves just past the comma, so after the tenth it stands on the
    // first character of the face. In "-16,0,0,0,400,0,0,0,0,0, Arial ,x" the part up to the
    // eleventh comma is " Arial ", trimmed to "Arial".
    while (commas < 10 && (at = text.find(',', at)) != std::string::npos) {
        ++commas;
        ++at;
    }
    if (commas == 10) {
        size_t end = text.find(',', at);
        face = trimmed(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    }
    // A missing face keeps the one the font had, which is why the result is built in a separate
    // variable and the old font is overwritten last. A name too long for the field, counting its
    // terminating zero, becomes empty rather than being cut.
    if (face.empty())
        face = font.lfFaceName;
    else if (face.size() > sizeof(font.lfFaceName) - 1)
        face.clear();
    SetFaceName(parsed, face);
    font = parsed;
    return 1;
}

// The order of the fields must match the one ParseFontString reads. A comma inside the face name
// would end the name there on reading.
std::string FormatFontString(const LOGFONTA& font)
{
    return CmsgFormatWith("%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%s", font.lfHeight, font.lfWidth, font.lfEscapement,
                          font.lfOrientation, font.lfWeight, font.lfCharSet, font.lfOutPrecision,
                          font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily, std::string(font.lfFaceName));
}

int MakeLogFont(LOGFONTA& font, const std::string& face, int pointSize)
{
    LOGFONTA built;
    // A point is 1/72 inch, and a negative height asks for the character height rather than the
    // cell height. At 96 pixels per inch, 12 points give -16, and 14 points give -19 because
    // MulDiv rounds to the nearest integer.
    built.lfHeight = -MulDiv(pointSize, CdataDisplay::Get().GetScreenPixelsPerInchY(), 72);
    built.lfWeight = FW_NORMAL;
    built.lfCharSet = SHIFTJIS_CHARSET;
    SetFaceName(built, face);
    // On failure the caller's font is untouched, unlike defaultFont, which falls back on the
    // requested values.
    if (!CdataDisplay::Get().MakeFont(built))
        return 0;
    font = built;
    return 1;
}

// All three numbers are needed: "255,128" gives 0, which is black. Each number keeps its low eight
// bits, so 256 counts as 0.
COLORREF ParseColorString(const std::string& text)
{
    int red = 0, green = 0, blue = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d", &red, &green, &blue) != 3)
        return 0;
    return RGB(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
}

// Fills the given record, or m_font when target is null, so defaults can be fetched without
// disturbing the settings in use.
void CdataAppParam::LoadFontDefault(DfontSetting* target)
{
    DfontSetting& font = target ? *target : m_font;
    kelmora::MyDefaultSettings& defaults = m_defaultSettings;
    // This one test selects the matching set of keys and built-in values for sizes and faces, so
    // both sets have to be maintained together.
    const bool meiryo = IsMeiryoInstalled() != 0;
    font.nPointSizeEditor = meiryo ? defaults.GetInt("FONT", "PointSize1", 12) : defaults.GetInt("FONT", "PointSize2", 14);
    font.bCondenseLines = defaults.GetInt("FONT", "CondenseLines", 1);

    const int resolution = CdataDisplay::Get().GetScreenPixelsPerInchY();
    const int32_t height = -MulDiv(font.nPointSizeEditor, resolution, 72);
    const char* faceKey = meiryo ? "FaceName1" : "FaceName2";
    CdataDisplay& display = CdataDisplay::Get();
    font.lfJapanese = defaultFont(height, SHIFTJIS_CHARSET,
                                  display.DesktopFace(defaults.GetString("FONT.JAPANESE", faceKey, meiryo ? "メイリオ" : "System"),
                                                      SHIFTJIS_CHARSET));
    font.lfEuropean = defaultFont(height, 0, display.DesktopFace(defaults.GetString("FONT.EUROPEAN", faceKey, "Arial"), 0));

    font.nPointSizeTMList = defaults.GetInt("TRANSMEM", "SRFS", 10);
    font.lfTMList = defaultFont(-MulDiv(font.nPointSizeTMList, resolution, 72), SHIFTJIS_CHARSET,
                                display.DesktopFace(meiryo ? defaults.GetString("TRANSMEM", "SRFN1", "メイリオ")
                                                           : defaults.GetString("TRANSMEM", "SRFN2", "ＭＳ Ｐゴシック"),
                                                    SHIFTJIS_CHARSET));

    for (int i = 0; i < eColorCount; ++i)
        font.colors[i] = ParseColorString(defaults.GetString("COLOR", kColors[i].name, kColors[i].defaultText));
}

void CdataAppParam::LoadFontSetting(const char* settingsFile)
{
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionFont, settingsFile);
    m_font.nPointSizeEditor = accessor.GetInt("PointSizeEditor", m_font.nPointSizeEditor);
    m_font.bCondenseLines = accessor.GetInt("CondenseLines", m_font.bCondenseLines);
    // The font text carries its own pixel height, so the point size read above does not change the
    // font's height here.
    ParseFontString(m_font.lfJapanese, accessor.GetString("FONT\\JAPANESE", "FaceName", ""));
    ParseFontString(m_font.lfEuropean, accessor.GetString("FONT\\EUROPEAN", "FaceName", ""));
    m_font.nPointSizeTMList = accessor.GetInt("PointSizeTMList", m_font.nPointSizeTMList);
    ParseFontString(m_font.lfTMList, accessor.GetString("FONT\\TMLIST", "FaceName", ""));
    // SCHR is skipped and keeps whatever LoadFontDefault put there. The others are read as whole
    // COLORREF numbers with red in the lowest byte: "0,128,255" in the defaults corresponds to
    // 16744448 here.
    for (int i = 0; i < eColorCount; ++i)
        if (isStored(i))
            m_font.colors[i] = static_cast<COLORREF>(
                accessor.GetInt("COLOR", kColors[i].name, static_cast<int>(m_font.colors[i])));
}

void CdataAppParam::SaveFontSetting(const char* settingsFile)
{
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionFont, settingsFile);
    accessor.SetInt("PointSizeEditor", m_font.nPointSizeEditor);
    accessor.SetInt("CondenseLines", m_font.bCondenseLines);
    accessor.SetString("FONT\\JAPANESE", "FaceName", FormatFontString(m_font.lfJapanese));
    accessor.SetString("FONT\\EUROPEAN", "FaceName", FormatFontString(m_font.lfEuropean));
    accessor.SetInt("PointSizeTMList", m_font.nPointSizeTMList);
    accessor.SetString("FONT\\TMLIST", "FaceName", FormatFontString(m_font.lfTMList));
    // Skips the same colour as the load loop, so the two stay symmetrical.
    for (int i = 0; i < eColorCount; ++i)
        if (isStored(i))
            accessor.SetInt("COLOR", kColors[i].name, static_cast<int>(m_font.colors[i]));
}
