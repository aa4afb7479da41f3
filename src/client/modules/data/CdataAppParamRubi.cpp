/*
 * Holds the settings of the TRANSRUBI section: fonts, sizes and colours for two kinds of text,
 * plus a position and a sentence limit. loadTransRubiDefault must run first, because it fills the
 * shared default that LoadTransRubiSetting uses as the fallback for each key. Saving writes the
 * same keys in the form that loading expects.
 */
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataDisplay.h"

namespace {

// Filled by loadTransRubiDefault; the user store's reader and the option pages take their defaults
// from it.
DtransRubiSetting g_transRubiDefault;

constexpr const char* kRubiFace = "ＭＳ Ｐゴシック";

}  // namespace

const DtransRubiSetting& CdataAppParam::GetTransRubiDefault()
{
    // A reference to the shared object, not a copy: a later loadTransRubiDefault changes what the
    // caller sees.
    return g_transRubiDefault;
}

void CdataAppParam::loadTransRubiDefault()
{
    // Collected in a local and copied at the end to the shared default and to m_transRubi. This
    // overwrites the user's values in memory, so they have to be loaded after it.
    DtransRubiSetting defaults;
    kelmora::MyDefaultSettings& file = m_defaultSettings;
    file.SetSection("TRANSRUBI");
    defaults.MaxSentNum = file.GetInt("MaxSentNum", 1);
    // In the defaults file a colour is a text of three numbers; in the user's store it is a single
    // integer.
    defaults.OrgFontColor = ParseColorString(file.GetString("OrgFontColor", "0,0,0"));
    defaults.OrgFontSize = file.GetInt("OrgFontSize", 11);
    defaults.RubiFontColor = ParseColorString(file.GetString("RubiFontColor", "0,0,255"));
    defaults.RubiFontSize = file.GetInt("RubiFontSize", 8);
    defaults.RubiPos = file.GetInt("RubiPos", 0);
    CdataDisplay& display = CdataDisplay::Get();
    // The face goes through DesktopFace before the font is built, and the size read above goes
    // into the font as well as its own field.
    MakeLogFont(defaults.lfOrgFont, display.DesktopFace(file.GetString("OrgFontName", kRubiFace), SHIFTJIS_CHARSET),
                defaults.OrgFontSize);
    MakeLogFont(defaults.lfRubiFont, display.DesktopFace(file.GetString("RubiFontName", kRubiFace), SHIFTJIS_CHARSET),
                defaults.RubiFontSize);
    g_transRubiDefault = defaults;
    m_transRubi = defaults;
}

void CdataAppParam::LoadTransRubiSetting(const char* settingsFile)
{
    // Fallbacks are the file's defaults and not the current m_transRubi, so a value changed in
    // memory but not saved is not kept by a load.
    const DtransRubiSetting& defaults = g_transRubiDefault;
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionTransRubi, settingsFile);
    // Under the user's store OrgFontName holds a whole font as text, while the defaults file has
    // only a face name under the same key. The two forms cannot be exchanged.
    ParseFontString(m_transRubi.lfOrgFont, accessor.GetString("OrgFontName", FormatFontString(defaults.lfOrgFont)));
    m_transRubi.OrgFontSize = accessor.GetInt("OrgFontSize", defaults.OrgFontSize);
    m_transRubi.OrgFontColor = static_cast<COLORREF>(accessor.GetInt("OrgFontColor", static_cast<int>(defaults.OrgFontColor)));
    ParseFontString(m_transRubi.lfRubiFont, accessor.GetString("RubiFontName", FormatFontString(defaults.lfRubiFont)));
    m_transRubi.RubiFontSize = accessor.GetInt("RubiFontSize", defaults.RubiFontSize);
    m_transRubi.RubiFontColor = static_cast<COLORREF>(accessor.GetInt("RubiFontColor", static_cast<int>(defaults.RubiFontColor)));
    m_transRubi.RubiPos = accessor.GetInt("RubiPos", defaults.RubiPos);
    m_transRubi.MaxSentNum = accessor.GetInt("MaxSentNum", defaults.MaxSentNum);
}

void CdataAppParam::SaveTransRubiSetting(const char* settingsFile)
{
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionTransRubi, settingsFile);
    // Written with FormatFontString because LoadTransRubiSetting reads it with ParseFontString;
    // change both together.
    accessor.SetString("OrgFontName", FormatFontString(m_transRubi.lfOrgFont));
    accessor.SetInt("OrgFontSize", m_transRubi.OrgFontSize);
    accessor.SetInt("OrgFontColor", static_cast<int>(m_transRubi.OrgFontColor));
    accessor.SetString("RubiFontName", FormatFontString(m_transRubi.lfRubiFont));
    accessor.SetInt("RubiFontSize", m_transRubi.RubiFontSize);
    accessor.SetInt("RubiFontColor", static_cast<int>(m_transRubi.RubiFontColor));
    accessor.SetInt("RubiPos", m_transRubi.RubiPos);
    accessor.SetInt("MaxSentNum", m_transRubi.MaxSentNum);
}
