/*
 * Checks two further records of CdataAppParam, the ruby look and the translation check, through
 * their defaults, their loading and their saving. Values are laid down in layers, with
 * DefaultSettings.ini below the user's registry values, before started() runs Init(). Load and
 * save functions take a settings file path, or null for the registry, and the round trips use
 * both. The records come back by reference, so a later load shows in a reference taken earlier.
 */
#include "FakeDisplay.h"
#include "FakeInstallation.h"
#include "modules/settings/RegistryAccessor.h"

namespace {

class CdataAppParamLooksTest : public FakeInstallation {
protected:
    std::unique_ptr<CdataAppParam> started()
    {
        auto param = std::make_unique<CdataAppParam>(programFolder());
        EXPECT_TRUE(param->Init());
        return param;
    }
    kelmora::RegistryAccessorHKCU key(const char* section)
    {
        // The section is fixed when the accessor is made, so the calls on it name just the value.
        return kelmora::RegistryAccessorHKCU("Software\\Kelmora\\Mirel-TolmeckV4", section);
    }

    FakeDisplayGuard m_display;
};

TEST_F(CdataAppParamLooksTest, RubyStartsBlackOverBlueInTheBuiltInFont)
{
    auto param = started();
    const DtransRubiSetting& rubi = param->GetTransRubiSetting();
    EXPECT_EQ(rubi.MaxSentNum, 1);
    EXPECT_EQ(rubi.OrgFontColor, RGB(0, 0, 0));
    EXPECT_EQ(rubi.RubiFontColor, RGB(0, 0, 255));
    EXPECT_EQ(rubi.OrgFontSize, 11);
    EXPECT_EQ(rubi.RubiFontSize, 8);
    EXPECT_EQ(rubi.RubiPos, 0);
    EXPECT_STREQ(rubi.lfOrgFont.lfFaceName, "ＭＳ Ｐゴシック");
    // The heights agree with the point sizes at 96 dpi: 11 * 96 / 72 = 14.67 rounds to 15 and 8 *
    // 96 / 72 = 10.67 to 11. The minus sign asks for character height, not cell height.
    EXPECT_EQ(rubi.lfOrgFont.lfHeight, -15);
    EXPECT_EQ(rubi.lfRubiFont.lfHeight, -11);
    EXPECT_EQ(CdataAppParam::GetTransRubiDefault(), rubi);
}

TEST_F(CdataAppParamLooksTest, RubyTakesTheFileThenTheUserAndAnImportWithoutTheSectionResets)
{
    writeDefaults(std::string(kShippedDefaults)
                  + "[TRANSRUBI]\nMaxSentNum=5\nOrgFontColor=1,2,3\nRubiFontName=IPAGothic\nRubiPos=2\n");
    // A font value may hold ten numbers, as here, or a bare face name, as RubiFontName does in the
    // file above. RubiPos is given in both layers, 2 in the file and 3 here, to show which one
    // wins.
    key("TRANSRUBI").SetString("OrgFontName", "-30,0,0,0,700,128,0,0,0,0,");
    key("TRANSRUBI").SetInt("RubiPos", 3);
    auto param = started();
    DtransRubiSetting& rubi = param->GetTransRubiSetting();
    EXPECT_EQ(rubi.MaxSentNum, 5);
    EXPECT_EQ(rubi.OrgFontColor, RGB(1, 2, 3));
    EXPECT_STREQ(rubi.lfRubiFont.lfFaceName, "IPAGothic");
    EXPECT_EQ(rubi.RubiPos, 3);
    EXPECT_EQ(rubi.lfOrgFont.lfHeight, -30);  // the stored numbers, the face name held before
    EXPECT_STREQ(rubi.lfOrgFont.lfFaceName, "ＭＳ Ｐゴシック");

    std::string empty = (m_root / "empty.ini").string();
    WriteWholeFile(empty, "[OTHER]\nA=1\n");
    // The import goes back to the defaults record, not to the user's values and not to the
    // built-in ones: RubiPos falls from 3 to the file's 2, where the built-in value is 0.
    param->LoadTransRubiSetting(empty.c_str());
    EXPECT_EQ(rubi, CdataAppParam::GetTransRubiDefault());
    EXPECT_EQ(CdataAppParam::GetTransRubiDefault().RubiPos, 2) << "the defaults record never follows the record";
}

TEST_F(CdataAppParamLooksTest, RubyComesBackThroughRegistryAndSettingsFile)
{
    std::string file = (m_root / "export.ini").string();
    DtransRubiSetting saved;
    {
        auto param = started();
        DtransRubiSetting& rubi = param->GetTransRubiSetting();
        // The right side is built completely before it is assigned, so the two fonts copied from
        // rubi are still the ones it held. The other values differ from the defaults, so a field
        // that was not stored would show.
        rubi = DtransRubiSetting{7, rubi.lfOrgFont, 13, RGB(9, 8, 7), rubi.lfRubiFont, 6, RGB(1, 1, 1), 1};
        SetFaceName(rubi.lfRubiFont, "IPAMincho");
        param->SaveTransRubiSetting(nullptr);
        param->SaveTransRubiSetting(file.c_str());
        saved = rubi;
    }
    EXPECT_EQ(started()->GetTransRubiSetting(), saved);
    // Until here the registry held the same values as the file. It has to go, or the last
    // comparison would pass without the file being read.
    registry::DeleteTree(registry::HKEY_CURRENT_USER, "Software\\Kelmora");
    auto param = started();
    param->LoadTransRubiSetting(file.c_str());
    EXPECT_EQ(param->GetTransRubiSetting(), saved);
}

TEST_F(CdataAppParamLooksTest, VerificationDefaultsAndTheUsersSwitch)
{
    {
        // This first start sees no VERIFYTRAN section of the test's own. It has its own scope, so
        // that the start below reads the new file and registry values from nothing.
        auto param = started();
        const DverifyTranSetting& verify = param->GetVerifyTranSetting();
        EXPECT_EQ(verify.StyleEJ, CdataAppParam::kNoStyleName);
        EXPECT_EQ(verify.StyleJE, CdataAppParam::kNoStyleName);
        EXPECT_EQ(verify.AutoStyle, 1);
        EXPECT_EQ(verify.FontSize, 14);
        EXPECT_EQ(verify.FontName.lfHeight, -19);
        EXPECT_STREQ(verify.FontName.lfFaceName, "ＭＳ Ｐゴシック");
    }
    writeDefaults(std::string(kShippedDefaults) + "[VERIFYTRAN]\nAutoStyle=5\nStyleJE=Manual\nFontName=IPAGothic\n");
    key("VERIFYTRAN").SetInt("AutoStyle", 5);
    key("VERIFYTRAN").SetString("FontName", "-40,0,0,0,400,128,0,0,0,0");
    auto param = started();
    // The same 5 fares differently in the two layers: from the file it leaves the default at 1,
    // from the registry it is taken as it stands.
    EXPECT_EQ(param->GetVerifyTranDefault().AutoStyle, 1);
    EXPECT_EQ(param->GetVerifyTranSetting().AutoStyle, 5);
    EXPECT_EQ(param->GetVerifyTranSetting().StyleJE, "Manual");
    EXPECT_STREQ(param->GetVerifyTranDefault().FontName.lfFaceName, "IPAGothic");
    // "Held" is neither the default face nor a stored one, so finding it after the load proves
    // that the load starts from the present record and not from the defaults.
    SetFaceName(param->GetVerifyTranSetting().FontName, "Held");
    param->LoadVerifyTranSetting(nullptr);  // numbers alone keep the face name the font has
    EXPECT_EQ(param->GetVerifyTranSetting().FontName.lfHeight, -40);
    EXPECT_STREQ(param->GetVerifyTranSetting().FontName.lfFaceName, "Held");
}

TEST_F(CdataAppParamLooksTest, VerificationComesBackThroughRegistryAndSettingsFile)
{
    std::string file = (m_root / "export.ini").string();
    DverifyTranSetting saved;
    {
        auto param = started();
        DverifyTranSetting& verify = param->GetVerifyTranSetting();
        verify.StyleEJ = "Contract";
        verify.AutoStyle = 0;
        verify.FontSize = 9;
        verify.FontName.lfWeight = 700;
        // Null writes to the registry and a path to that file; both copies are made from the same
        // state, and each is read back alone below.
        param->SaveVerifyTranSetting(nullptr);
        param->SaveVerifyTranSetting(file.c_str());
        saved = verify;
    }
    EXPECT_EQ(started()->GetVerifyTranSetting(), saved);
    registry::DeleteTree(registry::HKEY_CURRENT_USER, "Software\\Kelmora");
    auto param = started();
    param->LoadVerifyTranSetting(file.c_str());
    EXPECT_EQ(param->GetVerifyTranSetting(), saved);
}

}  // namespace
