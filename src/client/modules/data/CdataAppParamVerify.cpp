/*
 * Loads and saves the VERIFYTRAN settings: a style for each direction, an automatic style switch
 * and a font. loadVerifyTranDefault fills only m_verifyTranDefault, and LoadVerifyTranSetting
 * copies from there whatever the user's store lacks, so the defaults must be loaded first.
 */
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataDisplay.h"

void CdataAppParam::loadVerifyTranDefault()
{
    DverifyTranSetting& defaults = m_verifyTranDefault;
    kelmora::MyDefaultSettings& file = m_defaultSettings;
    defaults.AutoStyle = 1;
    defaults.StyleEJ.clear();
    defaults.StyleJE.clear();
    file.SetSection("VERIFYTRAN");
    defaults.StyleEJ = file.GetString("StyleEJ", kNoStyleName);
    defaults.StyleJE = file.GetString("StyleJE", kNoStyleName);
    // Any nonzero value becomes 1 here, whereas LoadVerifyTranSetting keeps the stored number as
    // it is.
    defaults.AutoStyle = file.GetInt("AutoStyle", 1) ? 1 : 0;
    // FontName is a plain face name in the defaults file, but a whole font as text in the user's
    // store.
    std::string face = CdataDisplay::Get().DesktopFace(file.GetString("FontName", "ＭＳ Ｐゴシック"), SHIFTJIS_CHARSET);
    defaults.FontSize = file.GetInt("FontSize", 14);
    MakeLogFont(defaults.FontName, face, defaults.FontSize);
}

void CdataAppParam::LoadVerifyTranSetting(const char* settingsFile)
{
    const DverifyTranSetting& defaults = m_verifyTranDefault;
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionVerifyTran, settingsFile);
    m_verifyTran.StyleEJ = accessor.GetString("StyleEJ", defaults.StyleEJ);
    m_verifyTran.StyleJE = accessor.GetString("StyleJE", defaults.StyleJE);
    m_verifyTran.AutoStyle = accessor.GetInt("AutoStyle", defaults.AutoStyle);
    ParseFontString(m_verifyTran.FontName, accessor.GetString("FontName", FormatFontString(defaults.FontName)));
    m_verifyTran.FontSize = accessor.GetInt("FontSize", defaults.FontSize);
}

void CdataAppParam::SaveVerifyTranSetting(const char* settingsFile)
{
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionVerifyTran, settingsFile);
    accessor.SetString("StyleEJ", m_verifyTran.StyleEJ);
    accessor.SetString("StyleJE", m_verifyTran.StyleJE);
    accessor.SetInt("AutoStyle", m_verifyTran.AutoStyle);
    // Must stay the counterpart of the ParseFontString call in LoadVerifyTranSetting.
    accessor.SetString("FontName", FormatFontString(m_verifyTran.FontName));
    accessor.SetInt("FontSize", m_verifyTran.FontSize);
}
