/*
 * Checks how a document's settings are layered: built-in defaults, then the defaults file, then
 * the registry, then a style file, where a later layer replaces only the keys it contains.
 * Constructing a document already applies the defaults, and LoadAll adds the registry when given
 * null or a style file when given a path. Further cases save values and read them through new
 * documents, select a style, and create parameters for a frame. The cases prepare files and
 * registry values before the load that should see them.
 */
#include "DocParamFixture.h"
#include "modules/settings/RegistryAccessor.h"

namespace {

class CdataDocParamLayersTest : public DocParamFixture {
protected:
    // The accessor is opened with MODE, and callers still pass the full section such as MODE\EJ.
    kelmora::RegistryAccessor registryMode()
    {
        return kelmora::RegistryAccessor(registry::HKEY_CURRENT_USER, app().GetRegistryRoot(), "MODE");
    }
};

TEST_F(CdataDocParamLayersTest, NewDocumentsWithoutStoredValuesTakeTheBuiltInDefaults)
{
    CdataDocParamEJ ej(&app(), nullptr);
    ej.LoadAll(nullptr);
    const DdataDocParamMode& m = ej.GetMode();
    // Gathering the switches in one vector lets a single comparison cover them and print them all
    // when one differs.
    EXPECT_EQ((std::vector<int>{m.m_bExact, m.m_bNear, m.m_bPattern, m.m_bAutoPattern, m.m_bPartialPerfect,
                                m.m_bPartialPattern, m.m_bTolmeck, m.m_bUseTM}),
              (std::vector<int>{1, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(ej.GetSpell().m_bSpellCheck, 0);
    EXPECT_EQ(ej.GetSpell().m_nSyntaxLevel, 0);
    const DdataDocParamEJ& t = ej.GetTranslation();
    EXPECT_EQ((std::vector<int>{t.m_bUp, t.m_bLong, t.m_bMeirei, t.m_bDesumasu, t.m_bNakaguro, t.m_bProperNoun,
                                t.m_bCompound, t.m_bApostropheS}),
              (std::vector<int>{0, 0, 0, 0, 1, 0, 1, 0}));
    for (int table = 0; table < 4; ++table)
        for (const std::string& value : ej.GetWordList(table))
            EXPECT_EQ(value, "<< 辞書の訳 >>");
    EXPECT_EQ(ej.GetWordList(4), (std::vector<std::string>{"辞書登録のまま", "・（全角中点）"}));
    EXPECT_EQ(ej.GetWordList(5), (std::vector<std::string>{"<< 自動変換 >>", "辞書登録のまま", "。 (句点)",
                                                           "、 (読点)", "辞書登録のまま", "辞書登録のまま"}));

    CdataDocParamJE je(&app(), nullptr);
    je.LoadAll(nullptr);
    // The two directions differ here: m_bUseTM starts as 1 for EJ and 0 for JE.
    EXPECT_EQ(je.GetMode().m_bUseTM, 0);
    const DdataDocParamJE& j = je.GetTranslation();
    EXPECT_EQ((std::vector<int>{j.m_nSyugo, j.m_nShugoRyaku, j.m_nSyugoIndex, j.m_nSiteiru, j.m_bMokuteki,
                                j.m_nMokutekiIndex, j.m_bNotShort, j.m_bUnknownRoman, j.m_nArticle}),
              (std::vector<int>{1, 0, 1, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(j.m_strSyugo, "[S]");
    EXPECT_EQ(j.m_strMokuteki, "[O]");
    EXPECT_EQ(je.GetNumberList(), (std::vector<std::string>{"auto"}));
}

TEST_F(CdataDocParamLayersTest, DefaultsRegistryAndAPartialStyleFileStackInOrder)
{
    // The file has to be written before the documents are constructed. Its sections use a dot, as
    // in MODE.EJ, while the registry and the style file use a backslash.
    writeDefaults(std::string(kShippedDefaults)
                  + "[MODE.EJ]\nTMSrchNear=1\nDesumasu=1\nUp=1\nAUX01=～できる\n[SPELL]\nSyntaxLevel=2\n"
                    "[MODE.JE]\nSyugoStr=[主語]\nETC01=digit\n");
    {
        // No LoadAll is called in this block, so the values can only come from the defaults. The
        // numbered keys map to list positions, for example AUX01 to entry 0 of table 0.
        CdataDocParamEJ ej(&app(), nullptr);
        EXPECT_EQ(ej.GetMode().m_bNear, 1);
        EXPECT_EQ(ej.GetTranslation().m_bDesumasu, 1);
        EXPECT_EQ(ej.GetWordList(0)[0], "～できる");
        EXPECT_EQ(ej.GetSpell().m_nSyntaxLevel, 2);
        CdataDocParamJE je(&app(), nullptr);
        EXPECT_EQ(je.GetTranslation().m_strSyugo, "[主語]");
        EXPECT_EQ(je.GetNumberList()[0], "digit");
    }

    kelmora::RegistryAccessor mode = registryMode();
    // Desumasu is 1 in the defaults and 0 here, while TMSrchPattern is 1 here and 0 in the style
    // file. Each pair of neighbouring layers therefore disagrees on a key, which shows the one
    // that wins.
    mode.SetInt("MODE\\EJ", "Desumasu", 0);
    mode.SetInt("MODE\\EJ", "TMSrchPattern", 1);
    mode.SetString("MODE\\EJ", "PREP01", "の場合、");
    const std::string style = (m_root / "style.ini").string();
    writeFile(style, "[MODE\\EJ]\nTMSrchPattern=0\nMeirei=1\n[SPELL]\nSpellCheck=1\n");

    CdataDocParamEJ ej(&app(), nullptr);
    // The order matters: the registry goes in first and the style on top. Reversed, TMSrchPattern
    // would end as 1.
    ej.LoadAll(nullptr);
    ej.LoadAll(style.c_str());
    EXPECT_EQ(ej.GetMode().m_bNear, 1) << "DefaultSettings.ini, untouched by the later layers";
    EXPECT_EQ(ej.GetTranslation().m_bUp, 1);
    EXPECT_EQ(ej.GetTranslation().m_bDesumasu, 0) << "the registry overrides the defaults";
    EXPECT_EQ(ej.GetWordList(2)[0], "の場合、");
    EXPECT_EQ(ej.GetMode().m_bPattern, 0) << "the style file overrides the registry";
    EXPECT_EQ(ej.GetTranslation().m_bMeirei, 1);
    EXPECT_EQ(ej.GetSpell().m_bSpellCheck, 1);
    EXPECT_EQ(ej.GetSpell().m_nSyntaxLevel, 2) << "a key the style file lacks keeps its value";
    EXPECT_EQ(ej.GetWordList(0)[0], "～できる");
}

TEST_F(CdataDocParamLayersTest, SavedValuesReadBackAndOldWordingsAreMended)
{
    // An old wording is replaced when it is loaded, and the save then writes the new wording to
    // the registry, so the stored value is mended as well.
    registryMode().SetString("MODE\\EJ", "ETC02", "全角文字を半角文字に変換する");
    {
        CdataDocParamEJ ej(&app(), nullptr);
        ej.LoadAll(nullptr);
        EXPECT_EQ(ej.GetWordList(5)[1], "全角文字を半角に変換する");
        ej.GetMode().m_bPartialPattern = 1;
        ej.GetSpell().m_nSyntaxLevel = 1;
        ej.SaveAll(nullptr, nullptr);
        CdataDocParamJE je(&app(), nullptr);
        je.GetTranslation().m_strMokuteki = "目的";
        je.GetTranslation().m_nArticle = 1;
        je.GetNumberList()[0] = "spellout";
        // EJ has just saved level 1, and this 2 goes to the same section afterwards. A new EJ
        // document must therefore read 2.
        je.GetSpell().m_nSyntaxLevel = 2;
        je.SaveAll(nullptr, nullptr);
    }
    EXPECT_EQ(registryMode().GetString("MODE\\EJ", "ETC02", ""), "全角文字を半角に変換する");
    EXPECT_FALSE(app().GetSetupUpdateTime(0).empty());
    EXPECT_TRUE(app().GetStyleList().ExistStyleFile(CdataAppParam::kNoStyleName, 0))
        << "the first registry save makes the no-style file";
    // New objects are used for reading, so the values must have come through the registry and not
    // from members left in memory.
    CdataDocParamEJ ej(&app(), nullptr);
    ej.LoadAll(nullptr);
    EXPECT_EQ(ej.GetMode().m_bPartialPattern, 1);
    EXPECT_EQ(ej.GetSpell().m_nSyntaxLevel, 2) << "both directions share one check section; the last save holds";
    CdataDocParamJE je(&app(), nullptr);
    je.LoadAll(nullptr);
    EXPECT_EQ(je.GetTranslation().m_strMokuteki, "目的");
    EXPECT_EQ(je.GetTranslation().m_nArticle, 1);
    EXPECT_EQ(je.GetNumberList()[0], "spellout");
}

TEST_F(CdataDocParamLayersTest, SelectStyleLoadsTheStyleFileAndCanMakeItTheUsersValues)
{
    CdataDocParamEJ ej(&app(), nullptr);
    const std::string path = app().GetStyleList().GetStylePath("契約", 0, 0);
    writeFile(path, "[MODE\\EJ]\nLong=1\n");
    // With true as second argument the loaded style values are also stored in the registry. Long
    // goes from its default 0 to 1 there, although the test wrote it only to the style file.
    ej.SelectStyle("契約", true);
    EXPECT_EQ(ej.GetStyleName(), "契約");
    EXPECT_EQ(ej.GetTranslation().m_bLong, 1);
    EXPECT_EQ(registryMode().GetInt("MODE\\EJ", "Long", 0), 1);
}

}  // namespace

namespace {

class CdataDocParamFrameTest : public DocParamFixture {};

TEST_F(CdataDocParamFrameTest, AFrameGetsItsParametersFromRegistryAndStyleAndRegistersThem)
{
    // The registry sets only NotShort and the style only Article, both 0 by default. Finding 1 in
    // both later proves that the two layers were loaded.
    kelmora::RegistryAccessor(registry::HKEY_CURRENT_USER, app().GetRegistryRoot(), "MODE")
        .SetInt("MODE\\JE", "NotShort", 1);
    app().SetStyleName(1, "技術");
    writeFile(app().GetStyleList().GetStylePath("技術", 1, 0), "[MODE\\JE]\nArticle=1\n");
    // Direction 1 must produce a JE document. The returned pointer is the one registered with
    // app() under the frame, here null, so the test does not delete it.
    CdataDocParam* param = CdataDocParam::CreateForFrame(app(), nullptr, 1, 77);
    ASSERT_EQ(app().GetDocParam(nullptr), param);
    auto* je = dynamic_cast<CdataDocParamJE*>(param);
    ASSERT_NE(je, nullptr);
    EXPECT_EQ(je->GetOwnerWindow(), 77);
    EXPECT_EQ(je->GetStyleName(), "技術");
    EXPECT_EQ(je->GetTranslation().m_bNotShort, 1);
    EXPECT_EQ(je->GetTranslation().m_nArticle, 1);
}

TEST_F(CdataDocParamFrameTest, FramesOfOneDirectionShareOneSharedList)
{
    CdataDocParamEJ a(&app(), nullptr);
    CdataDocParamEJ b(&app(), nullptr);
    CdataDocParamJE c(&app(), nullptr);
    // The pointers themselves are compared, not the contents: a change made through one EJ frame
    // is then visible in the other, while JE has a list of its own.
    EXPECT_EQ(a.GetSharedDictList(), b.GetSharedDictList());
    EXPECT_NE(a.GetSharedDictList(), c.GetSharedDictList());
    EXPECT_EQ(a.GetDictInfo().m_pSharedList, a.GetSharedDictList());
}

}  // namespace
