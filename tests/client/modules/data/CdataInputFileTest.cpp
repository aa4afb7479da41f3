/*
 * These tests follow an input document from the external conversion library through the text check
 * to the code page and Japanese flag handed back to the caller. The fixture points env at a real
 * library and a common folder and gives each CdataInputFile a double for the XML services.
 * Documents are built on the spot: MakePdf writes minimal PDFs and CzipArchive packs folders into
 * OOXML packages. Failures are observed through return codes, env.lastError and the recorded
 * messages, and the work folder has to be empty after success and failure alike.
 */
#include "modules/data/CdataInputFile.h"

#include "modules/data/CdataFileType.h"
#include "modules/settings/CzipArchive.h"

#include "FileTestSupport.h"
#include "XmlServicesDouble.h"

#include "codepage/CodePage.h"

#include <cstdio>
#include <cstdlib>

namespace {

using filetest::FileTest;
using filetest::kSjisSentence;
namespace fs = std::filesystem;

// A one-page PDF that shows one line of text in a standard font.
std::string MakePdf(const std::string& line)
{
    // The line goes into a PDF string literal without escaping, so it must not contain backslashes
    // or unbalanced parentheses; the callers pass plain words.
    const std::string content = "BT /F1 18 Tf 20 100 Td (" + line + ") Tj ET";
    // Order matters here: entry i becomes object i + 1, and references such as "4 0 R" for the
    // content stream depend on those numbers.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 144] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at its first digit. The
        // first one is 9, the length of the header line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // The count is one above the number of objects because the table starts with the free entry 0,
    // giving "0 6" for five objects.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char row[32];
        // A cross-reference row must be exactly 20 bytes: ten digits, a space, five digits, a
        // space, the letter, a space and the line feed. Readers find rows by multiplying, so the
        // space before the line feed cannot go.
        std::snprintf(row, sizeof row, "%010zu 00000 n \n", offset);
        pdf += row;
    }
    // startxref needs the offset of the word xref, which was saved before the table was written.
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Sets PATH for the life of the object.
class ScopedPath {
public:
    explicit ScopedPath(const std::string& value) : m_old(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        ::setenv("PATH", value.c_str(), 1);
    }
    ~ScopedPath() { ::setenv("PATH", m_old.c_str(), 1); }

private:
    // This is a copy because the pointer that getenv returns may become invalid once setenv runs.
    std::string m_old;
};

class CdataInputFileTest : public FileTest {
protected:
    void SetUp() override
    {
        // The base setup has to run first, since root is used two lines below.
        FileTest::SetUp();
        env.conversionLibrary = DOCSHUTTLE_LIBRARY;
        env.commonFolder = root / "common";
    }

    filetest::XmlServicesDouble xml;
};

TEST_F(CdataInputFileTest, LibraryIsLoadedOnlyFromAnAbsolutePath)
{
    CdocshuttleWrapper wrapper;
    // Both refusals return 0 and leave the wrapper usable, as the successful load on the same
    // object then shows.
    EXPECT_EQ(wrapper.Load("libdocshuttle.so"), 0) << "a bare name is never searched for";
    EXPECT_EQ(wrapper.Load(root / "missing.so"), 0);
    EXPECT_FALSE(wrapper.IsLoaded());
    ASSERT_EQ(wrapper.Load(DOCSHUTTLE_LIBRARY), 1);
    EXPECT_NE(wrapper.m_pConvertTextA, nullptr);
    EXPECT_NE(wrapper.m_pGetConvertTextErrorA, nullptr);

    // With no library configured, the path is built from the module folder and the library's file
    // name.
    env.conversionLibrary.clear();
    env.moduleFolder = fs::path(DOCSHUTTLE_LIBRARY).parent_path();
    CdataInputFile input(env, xml);
    EXPECT_EQ(input.GetConversionLibraryPath(), fs::path(DOCSHUTTLE_LIBRARY)) << "beside the program by default";
    EXPECT_EQ(input.LoadConversionLibrary(), 1);
    // A second call reports success too, so callers may ask for the library before each conversion
    // without tracking whether it is loaded.
    EXPECT_EQ(input.LoadConversionLibrary(), 1);
}

TEST_F(CdataInputFileTest, ConversionFailuresLeaveTheirReason)
{
    // A bare name is refused by the wrapper, and the conversion reports that as -1, apart from the
    // positive codes for failures of the conversion itself.
    env.conversionLibrary = "libdocshuttle.so";
    CdataInputFile bare(env, xml);
    EXPECT_EQ(bare.ConvertTextFile(Write("a.pdf", MakePdf("x")), root / "a.txt"), -1);
    EXPECT_EQ(env.lastError, "libdocshuttle.soの読み込みに失敗しました。");

    env.conversionLibrary = DOCSHUTTLE_LIBRARY;
    CdataInputFile input(env, xml);
    const fs::path doc = Write("letter.doc", "not really a word document");
    {
        // Without the conversion programs: a clear error, not a crash or a silent empty text.
        const ScopedPath emptyPath((root / "no-programs").string());
        // PATH names a folder that was never created, so neither program can be found. Code 2
        // stands for that, and the error text names the missing program: soffice for the .doc,
        // pdftotext for the PDF.
        EXPECT_EQ(input.ConvertTextFile(doc, root / "letter.txt"), 2);
        EXPECT_NE(env.lastError.find("soffice"), std::string::npos) << env.lastError;
        EXPECT_EQ(input.ConvertTextFile(Write("b.pdf", MakePdf("y")), root / "b.txt"), 2);
        EXPECT_NE(env.lastError.find("pdftotext"), std::string::npos) << env.lastError;
    }
    // PATH is restored by now, so code 1 is about the missing source. It also leaves an error text
    // behind, which the next conversion must clear.
    EXPECT_EQ(input.ConvertTextFile(root / "missing.pdf", root / "m.txt"), 1);
    EXPECT_FALSE(env.lastError.empty());

    ASSERT_EQ(input.ConvertTextFile(Write("c.pdf", MakePdf("Hello from a PDF")), root / "c.txt"), 0) << env.lastError;
    EXPECT_TRUE(env.lastError.empty()) << "a conversion after a failed one starts with an empty text";
    EXPECT_NE(Read(root / "c.txt").find("Hello from a PDF"), std::string::npos);

    // Here the program is found but cannot read the file, which gives 3 instead of 2; the text
    // again names the program.
    EXPECT_EQ(input.ConvertTextFile(Write("broken.pdf", "%PDF-1.4 garbage"), root / "d.txt"), 3);
    EXPECT_NE(env.lastError.find("pdftotext"), std::string::npos) << env.lastError;
}

TEST_F(CdataInputFileTest, TextCheckOfEachKind)
{
    // 2 Japanese bytes in 100: not Japanese as text, Japanese as HTML.
    const std::string twoPercent = "\x82\xa0" + std::string(98, 'a');
    // For pair files only the source side counts. In pairs.txt the Japanese line comes first and
    // gives 1, in pairs2.txt it comes second and gives 0, and first.csv is judged by its first
    // column in the same way.
    struct Case {
        const char* name;
        std::string bytes;
        int32_t type;
        // The limit on control characters depends on the type: five control bytes out of seven
        // make a text file unusable, while the same bytes pass as XML with the language left open.
        bool usable;
        // The values are 1 for Japanese, 0 for not Japanese and -1 for undecided. An empty file
        // and a CSV with an empty first column are both usable yet undecided.
        int32_t japanese;
        std::string message;
    } cases[] = {
        {"ja.txt", kSjisSentence, CdataFileType::kText, true, 1, ""},
        {"en.txt", "Plain English.\r\n", CdataFileType::kText, true, 0, ""},
        {"two.txt", twoPercent, CdataFileType::kText, true, 0, ""},
        {"two.html", twoPercent, CdataFileType::kHtml, true, 1, ""},
        {"nul.txt", std::string(50, '\0'), CdataFileType::kText, false, -1, "message 40015"},
        {"ctrl.txt", "\x01\x02\x03\x04\x05" "ab", CdataFileType::kText, false, -1, "message 40015"},
        {"ctrl.xml", "\x01\x02\x03\x04\x05" "ab", CdataFileType::kXml, true, -1, ""},
        {"pairs.txt", "--/1\r\n" + kSjisSentence + "\r\nEnglish\r\n", CdataFileType::kPairText, true, 1, ""},
        {"pairs2.txt", "--/1\r\nEnglish source\r\n" + kSjisSentence + "\r\n", CdataFileType::kPairText, true, 0, ""},
        {"commas.csv", ",a\r\n,b\r\n", CdataFileType::kCsv, true, -1, ""},
        {"first.csv", "English," + kSjisSentence + "\r\n", CdataFileType::kCsv, true, 0, ""},
        {"empty.txt", "", CdataFileType::kText, true, -1, ""},
    };
    CdataInputFile input(env, xml);
    for (const Case& c : cases) {
        // Neither 9 nor "stale" is expected by any row, so both outputs must be written on every
        // path, including a usable file that has nothing to report.
        int32_t japanese = 9;
        std::string message = "stale";
        EXPECT_EQ(input.CheckTextFile(Write(c.name, c.bytes), c.type, japanese, message), c.usable) << c.name;
        EXPECT_EQ(japanese, c.japanese) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
    }
    int32_t japanese = 0;
    std::string message;
    EXPECT_FALSE(input.CheckTextFile(root / "missing.txt", CdataFileType::kText, japanese, message));
    EXPECT_EQ(message, "message 40001");
    // The edition is consulted before usability is granted: an RTF file is refused under this name
    // with a message of its own.
    env.editionName = "Dravon";
    EXPECT_FALSE(input.CheckTextFile(Write("x.rtf", "{\\rtf1 x}"), CdataFileType::kRtf, japanese, message));
    EXPECT_EQ(message, "message 40221");
}

TEST_F(CdataInputFileTest, InputPreparationOfTextLeavesNoSample)
{
    CdataInputFile input(env, xml);
    std::string utf8;
    // The sentence is stored as UTF-8, so the code page reported below comes from detection and
    // cannot be mistaken for 932.
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, kSjisSentence, utf8);
    int32_t codePage = 0, japanese = -1;
    ASSERT_TRUE(input.ConvertInputFile(Write("ja.txt", utf8), CdataFileType::kText, codePage, japanese));
    EXPECT_EQ(codePage, 65001);
    EXPECT_EQ(japanese, 1);
    EXPECT_EQ(WorkFolderEntries(), 0u);

    // CheckTextFile gives -1 for these same bytes; the preparation turns that undecided result
    // into 0.
    ASSERT_TRUE(input.ConvertInputFile(Write("c.csv", ",a\r\n,b\r\n"), CdataFileType::kCsv, codePage, japanese));
    EXPECT_EQ(japanese, 0) << "an empty sample is accepted as not Japanese";

    // A refused file is reported twice, in env.lastError and as an error message on screen, and
    // its sample must still be removed.
    EXPECT_FALSE(input.ConvertInputFile(Write("bin.txt", std::string(20, '\0')), CdataFileType::kText, codePage,
                                        japanese));
    EXPECT_EQ(env.lastError, "message 40015");
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().type, kMsgError);
    EXPECT_EQ(messages.shown.back().text, "message 40015");
    EXPECT_EQ(WorkFolderEntries(), 0u);
}

TEST_F(CdataInputFileTest, InputPreparationOfConvertedAndXmlDocuments)
{
    CdataInputFile input(env, xml);
    int32_t codePage = 0, japanese = -1;
    ASSERT_TRUE(input.ConvertInputFile(Write("note.pdf", MakePdf("A short English note")), CdataFileType::kPdf,
                                       codePage, japanese))
        << env.lastError;
    EXPECT_EQ(japanese, 0);
    EXPECT_EQ(WorkFolderEntries(), 0u) << "the converted text is deleted";

    // Counting from here shows that one failure produces exactly one message, not one from the
    // conversion and another from the preparation.
    const size_t shown = messages.shown.size();
    EXPECT_FALSE(input.ConvertInputFile(Write("bad.pdf", "%PDF-1.4 garbage"), CdataFileType::kPdf, codePage, japanese));
    ASSERT_EQ(messages.shown.size(), shown + 1);
    EXPECT_NE(messages.shown.back().text.find("pdftotext"), std::string::npos);
    EXPECT_EQ(WorkFolderEntries(), 0u);

    // The document declares no encoding, and 65001 is what comes back for it.
    EXPECT_TRUE(input.ConvertInputFile(Write("a.xml", "<?xml version=\"1.0\"?><a/>"), CdataFileType::kXml, codePage,
                                       japanese));
    EXPECT_EQ(codePage, 65001);
    EXPECT_FALSE(input.ConvertInputFile(Write("b.xml", "not xml"), CdataFileType::kXml, codePage, japanese));
    EXPECT_EQ(messages.shown.back().text, "XMLパースエラー");
}

TEST_F(CdataInputFileTest, OOXMLCheckLeavesNothingBehind)
{
    const char* decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    std::string japaneseUtf8;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, kSjisSentence, japaneseUtf8);
    // The folder layout becomes the package layout: pkg is packed as the archive root, which puts
    // the main part at word/document.xml.
    Write("pkg/word/document.xml", std::string(decl) + "<w:document><w:t>" + japaneseUtf8 + "</w:t></w:document>");
    ASSERT_TRUE(CzipArchive(CzipArchive::kZip, root / "ja.docx", root / "pkg").Execute());
    Write("empty/word/document.xml", std::string(decl) + "<w:document/>");
    ASSERT_TRUE(CzipArchive(CzipArchive::kZip, root / "empty.docx", root / "empty").Execute());

    CdataInputFile input(env, xml);
    int32_t codePage = 0, japanese = -1;
    ASSERT_TRUE(input.ConvertInputFile(root / "ja.docx", CdataFileType::kDocx, codePage, japanese)) << env.lastError;
    // The part is encoded in UTF-8, yet the result is 932, so for a package the code page does not
    // describe the stored XML.
    EXPECT_EQ(codePage, 932);
    EXPECT_EQ(japanese, 1);
    EXPECT_EQ(WorkFolderEntries(), 0u);

    std::string message;
    // A main part that exists but holds no text is an error, unlike a package that lacks the part,
    // which is accepted further down.
    EXPECT_FALSE(input.CheckOOXMLFile(root / "empty.docx", CdataFileType::kDocx, japanese, message));
    EXPECT_EQ(message, "テキストが抽出できませんでした。");
    EXPECT_EQ(WorkFolderEntries(), 0u);

    // A .docx that cannot be opened as a zip is reported as password protected. Only the start of
    // the text is compared.
    EXPECT_FALSE(input.ConvertInputFile(Write("locked.docx", "not a zip"), CdataFileType::kDocx, codePage, japanese));
    EXPECT_EQ(messages.shown.back().text.rfind("パスワードが設定されたドキュメントです。", 0), 0u);
    EXPECT_EQ(WorkFolderEntries(), 0u);

    // A package without its main part counts as usable, the Japanese flag left as it was.
    Write("nomain/docProps/core.xml", std::string(decl) + "<c/>");
    ASSERT_TRUE(CzipArchive(CzipArchive::kZip, root / "nomain.docx", root / "nomain").Execute());
    // The starting value 7 is neither 0 nor 1, so finding it unchanged proves that the flag was
    // never written.
    japanese = 7;
    EXPECT_TRUE(input.CheckOOXMLFile(root / "nomain.docx", CdataFileType::kDocx, japanese, message));
    EXPECT_EQ(japanese, 7);
}

TEST_F(CdataInputFileTest, CatalogsAndTheTagTable)
{
    CdataInputFile input(env, xml);
    // Only the HTML catalog is created, so the XML and SGML lookups below run into a missing file.
    Write("common/DTD/html.cat", "CATALOG");
    EXPECT_EQ(input.GetCatalogPath(CdataFileType::kHtml), root / "common/DTD/html.cat");
    // A type is set before each failing lookup, because the reset to 0 would be invisible if the
    // field already held 0.
    env.currentFileType = CdataFileType::kXml;
    EXPECT_EQ(input.GetCatalogPath(CdataFileType::kXml), fs::path());
    EXPECT_EQ(env.currentFileType, 0);
    env.currentFileType = CdataFileType::kSgml;
    EXPECT_EQ(input.GetCatalogPath(CdataFileType::kSgml), fs::path());
    EXPECT_EQ(env.currentFileType, 0);
    EXPECT_EQ(messages.traced.back(), "カタログファイルが見つからない " + (root / "common/DTD/sgml.cat").string());

    std::string message;
    // A missing table and an empty path both count as success without reaching the XML services,
    // so the table is optional.
    EXPECT_TRUE(input.ReloadXMLTagFilterTable(root / "none.xml", message));
    EXPECT_TRUE(input.ReloadXMLTagFilterTable({}, message));
    EXPECT_TRUE(xml.loadedTables.empty());
    EXPECT_TRUE(input.ReloadXMLTagFilterTable(Write("tags.xml", "<tags/>"), message));
    // An existing but empty table file is a real failure, and the message of the XML services gets
    // "(table)" appended.
    EXPECT_FALSE(input.ReloadXMLTagFilterTable(Write("bad.xml", ""), message));
    EXPECT_EQ(message, "XMLパースエラー(table)");
}

}  // namespace
