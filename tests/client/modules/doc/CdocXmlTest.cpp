/*
 * Checks that XML originals can be opened, translated and written back, directly or by way of a
 * pair document that carries them. A tag table placed in the settings decides how elements and
 * attributes are read, so it has to be there before a file is opened. Each window is wired so that
 * its pair document can read XML and its pair file can reach the translation document. The last
 * test leaves windows aside and checks the length-prefixed blobs by themselves.
 */
#include "DocTestSupport.h"

#include "modules/data/CdataFileType.h"
#include "modules/data/CdataNDefs.h"
#include "modules/dataxml/CdataXMLDocSource.h"
#include "modules/dataxml/CdataXMLUserTagManage.h"
#include "modules/edit/CeditFileIo.h"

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
        // Adds XML reading to the services before the pair document is built with them. They
        // receive the address of the settings, so the settings must outlive the window.
        UseXmlDocuments(services, &settings);
        return services;
    }
    static DeditFileServices FileServices(CdocCore& core)
    {
        DeditFileServices services;
        services.pTransDoc = &core;
        return services;
    }
    explicit CxmlDocWindow(CdataAppParam& settings)
        : pair(true, Services(settings)), core(settings, frame, 0), edit(pair.doc, 0, FileServices(core))
    {
        core.SetEdit(&edit);
    }
    // The order of these members is needed: the core uses the frame, and the editor uses both the
    // pair document and the core.
    CtestPairDoc pair;
    CtestDocFrame frame;
    CdocCore core;
    CdocPairEdit edit;
};

// A tag table file with one checked entry.
std::shared_ptr<CdataXMLUserTagManage> UseTable(CtestDocEnv& env, const std::string& file, const std::string& text, int32_t id)
{
    WriteAll(env.File(file), text);
    auto table = std::make_shared<CdataXMLUserTagManage>();
    EXPECT_TRUE(table->Load(env.File(file).string()));
    // Table, entry id and file path are set together, since they describe one choice. A later test
    // checks that all three come back after an open that used another table.
    env.settings.m_pXMLTagTable = table;
    env.settings.m_nXmlTagTableId = id;
    env.settings.GetFileSetting().XMLTagFilterTable = env.File(file).string();
    return table;
}

TEST(CdocXmlTest, AnXmlFileOpensWithItsEntryTranslatesAndSavesBackWithItsMarkup)
{
    CtestDocEnv env;
    // The entry names m:para as a connected element and caption as an attribute of m:figure to be
    // read as text. The page below has one of each, so both rules are exercised.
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
    // The five are the caption, the title, the paragraph, the comment and the CDATA text. The
    // caption comes first although its element stands later in the file, and the translations
    // follow that order.
    ASSERT_EQ(doc.GetSentCount(), 5);
    const std::vector<std::string> translations = {"主画面", "導入の手引き", // A character Shift-JIS lacks is held as its reference.
                                                   "<h:code lang=\"sh\">make</h:code>を実行して&#134071;を作る。",
                                                   "確認済み", "if (a < b) {} // そのまま"};
    // Sentences count from 1 and the vector from 0, hence the s - 1 below.
    for (int32_t s = 1; s <= 5; ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(doc.SetText(s, kNSideTrn, Utf8To(932, translations[static_cast<size_t>(s - 1)]).c_str(), kNNumberSent, 1, 0), 0);
    }
    env.settings.SetCurrentFileType(kXml);
    ASSERT_TRUE(window.core.SaveDocument(env.File("guide.ja.xml").string()));

    xml::XmlDocument saved;
    // Parsing the result first proves that it is well formed; the text searches after it could not
    // show that.
    ASSERT_EQ(saved.LoadFile(env.File("guide.ja.xml")), xml::kOk) << saved.GetParseError().reason;
    const std::string text = ReadAll(env.File("guide.ja.xml"));
    // The reference &#134071; is code point 0x20BB7 and comes out as the character itself, since
    // this file is UTF-8. The comment and the CDATA section each gain a blank on both sides of
    // their text.
    for (const char* expected : {"<m:manual xmlns:m=\"urn:m\" xmlns:h=\"urn:h\">", "<m:title>導入の手引き</m:title>",
                                 "<m:para><h:code lang=\"sh\">make</h:code>を実行して𠮷を作る。</m:para>",
                                 "<!-- 確認済み -->", "<m:figure caption=\"主画面\"/>",
                                 "<m:sample><![CDATA[ if (a < b) {} // そのまま ]]></m:sample>"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST(CdocXmlTest, AnXmlFileThatDoesNotParseOpensNothingAndSaysWhy)
{
    CtestDocEnv env;
    // The p element is never closed, so the parser must refuse the file.
    WriteAll(env.File("bad.xml"), "<doc><p>open</doc>");
    CxmlDocWindow window(env.settings);
    env.settings.SetCurrentFileType(kXml);
    EXPECT_FALSE(window.core.OpenDocument(env.File("bad.xml").string()));
    ASSERT_FALSE(env.Texts().empty());
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix
    // and leaves the details after the bracket open.
    EXPECT_EQ(env.Texts().back().rfind("XMLパースエラー(", 0), 0u);
}

TEST(CdocXmlTest, APairDocumentCarriesItsXmlOriginalAndWritesItBackLater)
{
    CtestDocEnv env;
    UseTable(env, "table.xml",
             "<T><Information id=\"5\" title=\"Doc\" check=\"true\"><ConnectList><Item>p</Item></ConnectList>"
             "</Information></T>", 5);
    WriteAll(env.File("doc.xml"), "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
                                  "<doc><t>Title</t><p>Some <b>bold</b> text.</p><!--c--></doc>\n");
    std::string direct;
    {
        CxmlDocWindow window(env.settings);
        env.settings.SetCurrentFileType(kXml);
        ASSERT_TRUE(window.core.OpenDocument(env.File("doc.xml").string()));
        // Title, paragraph and comment. The b element stays inside its paragraph's sentence, and
        // only that second sentence is given a translation.
        ASSERT_EQ(window.pair.doc.GetSentCount(), 3);
        ASSERT_EQ(window.pair.doc.SetText(2, kNSideTrn, Utf8To(932, "いくらかの<b>太字</b>。").c_str(), kNNumberSent, 1, 0), 0);
        env.settings.SetCurrentFileType(kXml);
        ASSERT_TRUE(window.core.SaveDocument(env.File("direct.xml").string()));
        direct = ReadAll(env.File("direct.xml"));
        env.settings.SetCurrentFileType(kPairDoc);
        ASSERT_TRUE(window.core.SaveDocument(env.File("doc.edh").string()));
    }
    EXPECT_NE(direct.find("encoding=\"Shift_JIS\""), std::string::npos) << direct;

    // Later, with another table in the settings: the carried one is used, and the settings' own
    // come back.
    const auto other = UseTable(env, "other.xml", "<T><Information id=\"5\" title=\"Other\" check=\"true\"/></T>", 9);
    // With the original removed, the XML written below can only come from the pair document.
    fs::remove(env.File("doc.xml"));
    CxmlDocWindow reopened(env.settings);
    env.settings.SetCurrentFileType(0);
    ASSERT_TRUE(reopened.core.OpenDocument(env.File("doc.edh").string())) << (env.Texts().empty() ? "" : env.Texts().back());
    // Opening uses the carried table for a while, so path, id and table object are each checked
    // for having been put back.
    EXPECT_EQ(env.settings.GetFileSetting().XMLTagFilterTable, env.File("other.xml").string());
    EXPECT_EQ(env.settings.m_nXmlTagTableId, 9);
    EXPECT_EQ(env.settings.m_pXMLTagTable, other);
    ASSERT_EQ(reopened.pair.doc.GetSentCount(), 3);
    env.settings.SetCurrentFileType(kXml);
    ASSERT_TRUE(reopened.core.SaveDocument(env.File("later.xml").string()));
    // Byte for byte the same as the direct save, encoding and markup included.
    EXPECT_EQ(ReadAll(env.File("later.xml")), direct);
}

TEST(CdocXmlTest, BlobsAreCopiedWholeAndABadSizeFailsCleanly)
{
    CtestDocEnv env;
    // The sizes are nothing at all, 12288 as a whole multiple of 4096, and 8209, which leaves 17
    // bytes over, so copying in blocks is tried with and without a partial last block.
    for (size_t size : {size_t{0}, size_t{4096 * 3}, size_t{4096 * 2 + 17}}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (size_t k = 0; k < size; ++k)
            bytes[k] = static_cast<char>(k * 7);
        WriteAll(env.File("in.bin"), bytes);
        {
            // The writer lives in its own block and is committed there, so the file is complete
            // before it is read back.
            CeditFileWriter out;
            ASSERT_TRUE(out.Open(env.File("blob.bin").string(), false));
            ASSERT_TRUE(CdocCore::AppendFileBlob(out, env.File("in.bin").string()));
            ASSERT_TRUE(out.Commit());
        }
        const std::string blob = ReadAll(env.File("blob.bin"));
        // A blob is its content behind an 8-byte size, so even an empty file takes 8 bytes.
        ASSERT_EQ(blob.size(), size + 8);
        CeditByteCursor cursor(reinterpret_cast<const uint8_t*>(blob.data()), blob.size());
        ASSERT_TRUE(CdocCore::CopyBlobToFile(cursor, env.File("out.bin").string()));
        EXPECT_EQ(ReadAll(env.File("out.bin")), bytes);
        EXPECT_EQ(cursor.Remaining(), 0u);

        // A cut at 3 ends inside the size itself. A cut one byte short loses the last byte of the
        // content or, for the empty file, of the size.
        for (size_t cut : {size_t{3}, blob.size() - 1}) {
            if (cut >= blob.size())
                continue;
            CeditByteCursor truncated(reinterpret_cast<const uint8_t*>(blob.data()), cut);
            EXPECT_FALSE(CdocCore::CopyBlobToFile(truncated, env.File("cut.bin").string())) << cut;
        }
        // A blob whose file cannot be made is still read past.
        CeditByteCursor unwritable(reinterpret_cast<const uint8_t*>(blob.data()), blob.size());
        // The answer is false, yet the cursor ends behind the blob, so whatever follows it in the
        // same data could still be read.
        EXPECT_FALSE(CdocCore::CopyBlobToFile(unwritable, env.File("no/such/folder/x.bin").string()));
        EXPECT_EQ(unwritable.Remaining(), 0u);
    }
    // Read low byte first, these eight bytes are 2^63 - 1, the largest signed 64-bit value, with
    // only three bytes behind them. The size must be refused by comparing it with what remains.
    // "abc" is a literal of its own because a, b and c are hex digits and would be taken into the
    // last escape.
    const std::string oversized = std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 8) + "abc";
    CeditByteCursor cursor(reinterpret_cast<const uint8_t*>(oversized.data()), oversized.size());
    EXPECT_FALSE(CdocCore::CopyBlobToFile(cursor, env.File("big.bin").string()));
}

}  // namespace
