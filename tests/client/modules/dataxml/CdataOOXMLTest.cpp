/*
 * Runs CdataOOXML on real files in a small installation that the fixture builds: a link to
 * xmllint, the table of ignored tags and a trace log folder. The tests follow a document part on
 * its way: re-encoding to Shift-JIS and back, renaming listed tags such as w:t to w-t before the
 * importer and restoring them after it, and extracting plain text. Results are read back from
 * disk, and failures are judged by the answer, the files left behind and the trace. The last test
 * needs no files and checks entity escaping alone.
 */
#include "modules/dataxml/CdataOOXML.h"

#include "notifex/CtraceApi.h"

#include "codepage/CodePage.h"

#include "FileTestSupport.h"

#include <chrono>

namespace {

using filetest::FileTest;
namespace fs = std::filesystem;

// Gives expected text in Shift-JIS. The result of the conversion is not checked, so pass only
// characters that Shift-JIS can hold; the tests expect others as numeric references.
std::string Sjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

// An installation: bin/ with the real xmllint, common/DTD/ with the ignore-tag table; traces go to
// a folder of the test.
class CdataOOXMLTest : public FileTest {
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        fs::create_directories(root / "inst" / "bin");
        // A link rather than a copy lets a test remove or replace the tool in its own folder while
        // the real program stays untouched.
        fs::create_symlink(BRENNIC_XMLLINT, root / "inst" / "bin" / "xmllint");
        env.moduleFolder = root / "inst" / "bin";
        env.commonFolder = root / "inst" / "common";
        // The four lines cover a plain name, a name followed by a remark, a line without brackets,
        // which gives no entry, and empty brackets, which give an empty name.
        WriteTable("<w-t>\n<w-instrText> field codes\nno name here\n<>\n");
        CtraceApi::SetLogFolder(root / "log");
    }
    // The log folder is static state shared by the whole process, so it is reset before the next
    // test.
    void TearDown() override { CtraceApi::SetLogFolder({}); }
    void WriteTable(const std::string& text) { Write("inst/common/DTD/xmlignr.tbl", text); }
    // A log that does not exist yet reads as empty, so a search in it simply finds nothing.
    std::string TraceLog() const { return fs::exists(CtraceApi::GetLogFilePath()) ? Read(CtraceApi::GetLogFilePath()) : ""; }
};

TEST_F(CdataOOXMLTest, ConvertFormatCarriesEveryCharacterToShiftJisAndBack)
{
    const std::string text = "日本語①髙𠮷😀 &amp; <x>";
    // The file name holds blanks, quotes and a line break. It reaches the tool in one piece only
    // if none of them is taken for command syntax.
    const auto part = Write("part one \"quoted\"\n.xml",
                            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
                            "xmlns:w=\"urn:w\">\n  <w:t>日本語①髙𠮷😀 &amp; &lt;x&gt;</w:t>\n</w:document>\n");
    CdataOOXML ooxml(env);
    const fs::path error = root / "xmllinterr.txt";
    ASSERT_TRUE(ooxml.ConvertFormat(part, root / "midf.xml", "Shift_JIS", &error));
    const std::string midf = Read(root / "midf.xml");
    // The caller asks for Shift_JIS, but the declaration names Windows-31J, the variant that
    // contains ① and 髙.
    EXPECT_NE(midf.find("encoding=\"Windows-31J\""), std::string::npos) << midf;
    // Characters outside that set survive as decimal references: U+20BB7 becomes &#134071;. The
    // conversion back below turns them into characters again.
    EXPECT_NE(midf.find("<w:t>" + Sjis("日本語①髙") + "&#134071;&#128512; &amp; &lt;x&gt;</w:t>"), std::string::npos)
        << midf;
    EXPECT_FALSE(fs::exists(error)) << "exit code 0 never writes the error file";
    ASSERT_TRUE(ooxml.ConvertFormat(root / "midf.xml", root / "back.xml", "UTF-8", &error));
    EXPECT_NE(Read(root / "back.xml").find("<w:t>日本語①髙𠮷😀 &amp; &lt;x&gt;</w:t>"), std::string::npos);
    EXPECT_EQ(messages.shown.at(0).text, "XMLファイルを変換中です。");
}

TEST_F(CdataOOXMLTest, ConvertFormatFailuresLeaveTheToolsMessage)
{
    CdataOOXML ooxml(env);
    const auto broken = Write("broken.xml", "<w:document><w:t>open</w:document>");
    const fs::path error = root / "err.txt";
    EXPECT_FALSE(ooxml.ConvertFormat(broken, root / "out.xml", "Shift_JIS", &error));
    EXPECT_NE(Read(error).find("broken.xml"), std::string::npos) << Read(error);
    // The error file is optional: without a path the call still reports the failure.
    EXPECT_FALSE(ooxml.ConvertFormat(broken, root / "out.xml", "Shift_JIS", nullptr));

    // A tool that talks a lot on failure cannot hang the program.
    fs::remove(env.moduleFolder / "xmllint");
    // The script writes 1048576 bytes to standard error, more than a pipe usually holds, so a
    // caller that waits for the exit before reading would block. The link had to go first, since
    // writing through it would overwrite the real tool.
    Write("inst/bin/xmllint", "#!/bin/sh\nhead -c 1048576 /dev/zero | tr '\\0' e >&2\nexit 2\n");
    fs::permissions(env.moduleFolder / "xmllint", fs::perms::owner_all);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ooxml.ConvertFormat(broken, root / "out.xml", "UTF-8", &error));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // The whole message arrives, not just its beginning.
    EXPECT_EQ(fs::file_size(error), 1048576u);

    fs::remove(env.moduleFolder / "xmllint");
    EXPECT_FALSE(ooxml.ConvertFormat(broken, root / "out.xml", "UTF-8", &error));
    EXPECT_NE(TraceLog().find("CdataOOXML::ConvertFormat() " + (env.moduleFolder / "xmllint").string() + " が見つからない"),
              std::string::npos);
}

TEST_F(CdataOOXMLTest, RewritingTagsAroundTheImporter)
{
    // 100000 pieces of seven bytes make one line of 700000 bytes, far beyond a usual line buffer.
    const auto repeated = [](const std::string& piece) {
        std::string line;
        for (int k = 0; k < 100000; ++k)
            line += piece;
        return line;
    };
    // The listed name w-t also matches as the beginning of a longer one, so w:tbl becomes w-tbl,
    // while w:p is left alone.
    const struct {
        const char* name;
        std::string in;
        std::string pre;
        // The result of the second step on the output of the first. It can differ from the input:
        // <a/> comes back as <a />, since the added blank is not taken out again.
        std::string post;
    } rows[] = {
        {"a listed name and a longer one that starts with it", "<w:p><w:tbl><w:t>x</w:t></w:tbl></w:p>",
         "<w:p><w-tbl><w-t>x</w-t></w-tbl></w:p>", "<w:p><w:tbl><w:t>x</w:t></w:tbl></w:p>"},
        {"a name at the very start of the line", "w:t<w:t>x</w:t>", "w:t<w:t>x</w:t>", "w:t<w:t>x</w:t>"},
        {"empty-element tags get a space, twice if they had one", "<a/><w:t />", "<a /><w-t  />", "<a /><w:t  />"},
        {"no tag before the name", "text w:t x>", "text w:t x>", "text w:t x>"},
        {"no closing bracket after the name", "<a>w:t", "<a>w:t", "<a>w:t"},
        {"field codes", "<w:r><w:instrText>PAGE</w:instrText></w:r>", "<w:r><w-instrText>PAGE</w-instrText></w:r>",
         "<w:r><w:instrText>PAGE</w:instrText></w:r>"},
        {"Shift-JIS text", "<w:t>" + Sjis("表示") + "</w:t>", "<w-t>" + Sjis("表示") + "</w-t>",
         "<w:t>" + Sjis("表示") + "</w:t>"},
        {"a long line of many tags", repeated("<w:t/>x"), repeated("<w-t />x"), repeated("<w:t />x")},
    };
    CdataOOXML ooxml(env);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto in = Write("in.xml", row.in + "\r\n");
        ASSERT_TRUE(ooxml.ReplacePreTag(in, root / "pre.xml"));
        // The line is written with CR LF and comes out with LF alone.
        EXPECT_EQ(Read(root / "pre.xml"), row.pre + "\n");
        ASSERT_TRUE(ooxml.ReplacePostTag(root / "pre.xml", root / "post.xml"));
        EXPECT_EQ(Read(root / "post.xml"), row.post + "\n");
    }
    std::vector<std::string> names;
    ASSERT_TRUE(ooxml.getIgnoreTagNameList(names));
    EXPECT_EQ(names, (std::vector<std::string>{"w-t", "w-instrText", ""}));
}

TEST_F(CdataOOXMLTest, MissingTableOrFilesWriteNothing)
{
    CdataOOXML ooxml(env);
    const auto in = Write("in.xml", "<w:t/>\n");
    EXPECT_FALSE(ooxml.ReplacePreTag(root / "none.xml", root / "out1.xml"));
    // From here on the input exists and the table is missing, so the next failures have a
    // different cause from the one above.
    fs::remove(root / "inst/common/DTD/xmlignr.tbl");
    EXPECT_FALSE(ooxml.ReplacePreTag(in, root / "out2.xml"));
    EXPECT_FALSE(ooxml.ReplacePostTag(in, root / "out3.xml"));
    EXPECT_FALSE(fs::exists(root / "out2.xml"));
    EXPECT_FALSE(fs::exists(root / "out3.xml"));
    // Filled beforehand to show that a failed read leaves the caller's list as it was.
    std::vector<std::string> names{"kept"};
    EXPECT_FALSE(ooxml.getIgnoreTagNameList(names));
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
    EXPECT_NE(TraceLog().find("CdataOOXML::getIgnoreTagNameList() エラー("), std::string::npos);
}

TEST_F(CdataOOXMLTest, ExtractTextWritesTheTextEvenOfABrokenPart)
{
    CdataOOXML ooxml(env);
    // The part declares no encoding yet holds Shift-JIS bytes. It also has a ">" inside an
    // attribute value, markup inside CDATA and an end cut off within a tag.
    const auto part = Write("part.xml", "<?xml version=\"1.0\"?><w:p><w:t>" + Sjis("契約") +
                                            "</w:t><w:t a=\"x>y\">two</w:t><![CDATA[<cd>]]><w:t>three<w:t");
    ASSERT_TRUE(ooxml.ExtractText(part, root / "text.txt", root / "log.txt"));
    // Each piece of text gets a line of its own ending in CR LF. The CDATA content counts as text,
    // and the unfinished tag stays with the text before it.
    EXPECT_EQ(Read(root / "text.txt"), Sjis("契約") + "\r\ntwo\r\n<cd>\r\nthree<w:t\r\n");
    // The counts are static, so they are read before the next extraction. One error does not make
    // the call fail.
    EXPECT_EQ(CdataOOXML::GetErrorCount(), 1);
    EXPECT_EQ(CdataOOXML::GetWarningCount(), 0);
    EXPECT_FALSE(Read(root / "log.txt").empty());
    EXPECT_NE(TraceLog().find("構文解析エラー数 = 1, ワーニング数 = 0"), std::string::npos);

    EXPECT_FALSE(ooxml.ExtractText(root / "none.xml", root / "text2.txt", root / "log2.txt"));
    EXPECT_FALSE(fs::exists(root / "text2.txt"));
}

TEST(ConvertXMLEntity, EscapesAndUnescapesOneLevel)
{
    const std::string table = "\x95\x5C\x8E\xA6";  // 表示: trail bytes that read as a backslash and "|"-like
    const std::string bar = "\x83\x7C";            // a katakana whose trail byte is "|"
    const struct {
        std::string in;
        // 0 escapes and 1 unescapes. Complete numeric references are left alone when escaping, but
        // "&#12" without its semicolon becomes "&amp;#12". Unescaping goes over the text once, so
        // "&amp;lt;" gives "&lt;" and not "<".
        int flag;
        std::string out;
    } rows[] = {
        {"a<b>&\"c'", 0, "a&lt;b&gt;&amp;&quot;c&apos;"},
        {table + bar + "&", 0, table + bar + "&amp;"},
        {"&#134071; &#x1F600; &#12", 0, "&#134071; &#x1F600; &amp;#12"},
        {"&amp;lt; &lt;&gt;&apos;&quot;", 1, "&lt; <>'\""},
        {"&#8211;&#8212;&#65;&unknown;&", 1, "--&#65;&unknown;&"},
        {table + "&amp;", 1, table + "&"},
        {std::string("a\x80\xFF" "b\x81", 5), 0, std::string("ab\x81", 3)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ConvertXMLEntity(row.in, row.flag), row.out) << row.in;
}

}  // namespace
