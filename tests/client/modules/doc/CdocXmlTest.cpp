#include "DocTestSupport.h"

#include "modules/data/CdataFileType.h"
#include "modules/data/CdataNDefs.h"
#include "modules/dataxml/CdataXMLDocSource.h"
#include "modules/dataxml/CdataXMLUserTagManage.h"

#include "xml/XmlDocument.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace CdataFileType;

namespace {

// One English-to-Japanese window whose pair document reads XML originals.
struct CxmlDocWindow
{
    static DdataNServices Services(CdataAppParam& settings)
    {
        DdataNServices services;
        UseXmlDocuments(services, &settings);
        return services;
    }
    explicit CxmlDocWindow(CdataAppParam& settings)
        : pair(true, Services(settings)), edit(pair.doc, 0), core(settings, frame, 0)
    {
        core.SetEdit(&edit);
    }
    CtestPairDoc pair;
    CdocPairEdit edit;
    CtestDocFrame frame;
    CdocCore core;
};

TEST(CdocXmlTest, AnXmlFileOpensWithItsEntryTranslatesAndSavesBackWithItsMarkup)
{
    CtestDocEnv env;
    WriteAll(env.File("table.xml"), "<Tables><Information id=\"3\" title=\"Manual\" check=\"true\">"
                                    "<ConnectList><Item>m:para</Item></ConnectList>"
                                    "<AttrList><Item n=\"caption\">m:figure</Item></AttrList>"
                                    "</Information></Tables>");
    auto table = std::make_shared<CdataXMLUserTagManage>();
    ASSERT_TRUE(table->Load(env.File("table.xml").string()));
    env.settings.m_pXMLTagTable = table;
    env.settings.m_nXmlTagTableId = 3;
    env.settings.GetFileSetting().XMLTagFilterTable = env.File("table.xml").string();
    WriteAll(env.File("guide.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<m:manual xmlns:m=\"urn:m\" xmlns:h=\"urn:h\">\n"
                                    "  <m:title>Installation guide</m:title>\n"
                                    "  <m:para>Run <h:code lang=\"sh\">make</h:code> to build 𠮷.</m:para>\n"
                                    "  <!--Reviewed-->\n"
                                    "  <m:figure caption=\"The main window\"/>\n"
                                    "  <m:sample><![CDATA[if (a < b) {}]]></m:sample>\n"
                                    "</m:manual>\n");
    CxmlDocWindow window(env.settings);
    env.settings.SetCurrentFileType(kXml);
    ASSERT_TRUE(window.core.OpenDocument(env.File("guide.xml").string())) << (env.Texts().empty() ? "" : env.Texts().back());
    EXPECT_EQ(window.core.m_strCharset, "UTF-8");
    CdataNBase& doc = window.pair.doc;
    ASSERT_EQ(doc.GetSentCount(), 5);
    const std::vector<std::string> translations = {"主画面", "導入の手引き", // A character Shift-JIS lacks is held as its reference.
                                                   "<h:code lang=\"sh\">make</h:code>を実行して&#134071;を作る。",
                                                   "確認済み", "if (a < b) {} // そのまま"};
    for (int32_t s = 1; s <= 5; ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(doc.SetText(s, kNSideTrn, Utf8To(932, translations[static_cast<size_t>(s - 1)]).c_str(), kNNumberSent, 1, 0), 0);
    }
    env.settings.SetCurrentFileType(kXml);
    ASSERT_TRUE(window.core.SaveDocument(env.File("guide.ja.xml").string()));

    xml::XmlDocument saved;
    ASSERT_EQ(saved.LoadFile(env.File("guide.ja.xml")), xml::kOk) << saved.GetParseError().reason;
    const std::string text = ReadAll(env.File("guide.ja.xml"));
    for (const char* expected : {"<m:manual xmlns:m=\"urn:m\" xmlns:h=\"urn:h\">", "<m:title>導入の手引き</m:title>",
                                 "<m:para><h:code lang=\"sh\">make</h:code>を実行して𠮷を作る。</m:para>",
                                 "<!-- 確認済み -->", "<m:figure caption=\"主画面\"/>",
                                 "<m:sample><![CDATA[ if (a < b) {} // そのまま ]]></m:sample>"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST(CdocXmlTest, AnXmlFileThatDoesNotParseOpensNothingAndSaysWhy)
{
    CtestDocEnv env;
    WriteAll(env.File("bad.xml"), "<doc><p>open</doc>");
    CxmlDocWindow window(env.settings);
    env.settings.SetCurrentFileType(kXml);
    EXPECT_FALSE(window.core.OpenDocument(env.File("bad.xml").string()));
    ASSERT_FALSE(env.Texts().empty());
    EXPECT_EQ(env.Texts().back().rfind("XMLパースエラー(", 0), 0u);
}

}  // namespace
