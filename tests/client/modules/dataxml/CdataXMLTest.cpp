/*
 * Tests two probes that collect the first text of an XML file and judge whether it is Japanese.
 * The DOM probe (CdataXMLFile2) also reports the file's code page; the SAX probe (CdataXMLFile)
 * hands a file it cannot read to the DOM probe, whose error it then shows. The cases write small
 * files in several encodings, run both probes on them and expect the same judgement and the same
 * amount of text.
 */
#include "modules/dataxml/CdataXMLFile.h"
#include "modules/dataxml/CdataXMLFile2.h"

#include "codepage/CodePage.h"

#include "FileTestSupport.h"

namespace {

using filetest::FileTest;

std::string Encoded(unsigned codePage, const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codePage, utf8, out);
    return out;
}

class CdataXMLTest : public FileTest {};

TEST_F(CdataXMLTest, ErrorTextOfNewFailedAndUnparsedStates)
{
    CdataXMLFile2 fresh;
    EXPECT_EQ(fresh.GetErrorText(), "");

    CdataXMLFile2 failedCall;
    // SetResult hands back whether the code means success: false for this error, true for 0
    // further down.
    EXPECT_FALSE(failedCall.SetResult(xml::kErrorInvalidArgument));
    EXPECT_EQ(failedCall.GetErrorText(), "(C00CF002):\r\n");

    // A file that does not parse names itself as the user wrote it, blanks and all.
    const auto path = Write("my docs/100% + more.xml", "<doc>\n<p>\n</doc>\n");
    CdataXMLFile2 probe;
    // Starting at -1 shows that a failed load leaves both results untouched.
    int32_t japanese = -1, codePage = -1;
    EXPECT_FALSE(probe.LoadText(path.string(), japanese, codePage));
    EXPECT_EQ(japanese, -1);
    EXPECT_EQ(codePage, -1);
    const std::string text = probe.GetErrorText();
    EXPECT_EQ(text.rfind("XMLパースエラー(C00CE", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n" + path.string() + "(行番号:3,列番号:"), std::string::npos) << text;
    EXPECT_NE(text.find("mismatch"), std::string::npos) << text;
    // A later successful call changes the code but keeps the recorded error.
    EXPECT_TRUE(probe.SetResult(0));
    EXPECT_NE(probe.GetErrorText().find("(行番号:3"), std::string::npos);
}

TEST_F(CdataXMLTest, ProbesCollectTextUpToTheCutAndJudgeItsLanguage)
{
    const std::string ja = "これは日本語の文書です。";
    const std::string hundred(100, 'x');
    std::string eleven;
    // Ten chunks make 1,000 bytes; the eleventh would make 1,100 and pass 1,024, so it is left out
    // whole and 1,000 remain.
    for (int i = 0; i < 11; ++i)
        eleven += "<p>" + hundred + "</p>";
    // The collected size counts Shift-JIS bytes whatever the file's encoding: the 12 characters of
    // the Japanese sentence take 24 bytes in all three encodings. A file that names no encoding is
    // reported as 65001.
    const struct {
        const char* name;
        std::string bytes;
        int32_t japanese;
        int32_t codePage;
        int collected;  // bytes the DOM probe kept
    } rows[] = {
        {"white space only", "<doc>\n  <a>  </a>\n\t<b/>\n</doc>", 0, 65001, 0},
        {"cut before the chunk that passes 1,024 bytes", "<doc>" + eleven + "</doc>", 0, 65001, 1000},
        {"no declaration, Japanese", "<doc>" + ja + "</doc>", 1, 65001, static_cast<int>(Encoded(932, ja).size())},
        {"declaration without encoding", "<?xml version=\"1.0\"?><doc>text</doc>", 0, 65001, 4},
        {"Shift_JIS", Encoded(932, "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><doc>" + ja + "</doc>"), 1, 932,
         static_cast<int>(Encoded(932, ja).size())},
        {"EUC-JP", Encoded(51932, "<?xml version=\"1.0\" encoding=\"EUC-JP\"?><d>" + ja + "</d>"), 1, 51932,
         static_cast<int>(Encoded(932, ja).size())},
        {"English with CDATA", "<?xml version='1.0' encoding='UTF-8'?><d><![CDATA[Plain English]]></d>", 0, 65001, 13},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto path = Write("probe.xml", row.bytes);
        CdataXMLFile2 dom;
        int32_t japanese = -1, codePage = -1;
        ASSERT_TRUE(dom.LoadText(path.string(), japanese, codePage)) << dom.GetErrorText();
        EXPECT_EQ(japanese, row.japanese);
        EXPECT_EQ(codePage, row.codePage);
        EXPECT_EQ(dom.GetCollected(), row.collected);

        CdataXMLFile sax;
        japanese = -1;
        ASSERT_TRUE(sax.ReadText(path.string(), japanese));
        EXPECT_EQ(japanese, row.japanese);
        EXPECT_EQ(sax.GetCapacity(), row.collected);
    }
}

TEST_F(CdataXMLTest, SaxChunksKeepTheirBlanksAndJoinWithoutSeparator)
{
    const auto path = Write("chunks.xml", "<d><a> one </a>\n<b>two</b></d>");
    CdataXMLFile sax;
    int32_t japanese = -1;
    ASSERT_TRUE(sax.ReadText(path.string(), japanese));
    // The blank after "one" belongs to the first chunk, and the line break between the elements is
    // dropped as white space. Trimming the chunks would give "onetwo", and a separator would leave
    // two blanks.
    EXPECT_EQ(std::string(sax.GetText()), " one two");
}

TEST_F(CdataXMLTest, AFileTheSaxProbeRefusesGoesToTheDomProbe)
{
    // The second sample needs its length of 10 spelled out, because it ends in two zero bytes that
    // a plain C string would lose. The three files fail in different ways: a wrong end tag, data
    // that is not XML, and an end inside an open element.
    for (const std::string& bytes : {std::string("<doc><p>text</doc>"), std::string("\x89PNG\r\n\x1a\n\0\0", 10),
                                     std::string("<?xml version=\"1.0\"?><doc>trunc")}) {
        const auto path = Write("broken.xml", bytes);
        CdataXMLFile sax;
        int32_t japanese = -1;
        EXPECT_FALSE(sax.ReadText(path.string(), japanese));
        EXPECT_EQ(sax.GetErrorText().rfind("XMLパースエラー(", 0), 0u) << "the DOM probe's error is the one shown";
        EXPECT_NE(sax.GetErrorText().find(path.string()), std::string::npos);
    }
    CdataXMLFile sax;
    int32_t japanese = -1;
    // A file that does not exist takes the same way out: the call fails and the error still names
    // the file.
    EXPECT_FALSE(sax.ReadText((root / "missing.xml").string(), japanese));
    EXPECT_NE(sax.GetErrorText().find("missing.xml"), std::string::npos);
}

}  // namespace
