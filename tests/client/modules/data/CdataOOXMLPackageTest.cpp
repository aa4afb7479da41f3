/*
 * Checks the way of an Office package through translation: GetOOXMLDocument unpacks it into a work
 * folder, lists the parts to translate and makes converted copies of them, and SetOOXMLDocument
 * puts translated copies back and packs the folder over the original. The part list, code page and
 * folder from the first call are input of the second, so they belong together. A list entry is the
 * part's path, kind and number joined by asterisks, such as word/header1.xml*2*1. Failures are
 * provoked with unreadable packages, a failing XML double and a broken link in the folder.
 */
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataOOXMLPackage.h"
#include "modules/settings/CzipArchive.h"

#include "FileTestSupport.h"
#include "XmlServicesDouble.h"
#include "ZipListing.h"

#include <minizip/zip.h>

namespace {

using filetest::FileTest;
namespace fs = std::filesystem;
using namespace CdataOOXMLPackage;
using ziptest::Files;
using ziptest::ListZip;

// Repacked parts are compared byte for byte, so this has to match the declaration that repacking
// writes, line feed included.
const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

std::string Part(const std::string& body)
{
    return kDecl + body;
}

// Adds package building and the XML double to the file fixture, which supplies root, env and
// messages. GoogleTest builds a new object for each test, so a failure switched on in one does not
// reach the next.
class CdataOOXMLPackageTest : public FileTest {
protected:
    // Writes the files into a folder and packs it as the named package.
    fs::path MakePackage(const std::string& name, const Files& files)
    {
        const fs::path folder = root / ("src_" + name);
        for (const auto& [path, bytes] : files)
            Write("src_" + name + "/" + path, bytes);
        const fs::path package = root / name;
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns a path.
        EXPECT_TRUE(CzipArchive(CzipArchive::kZip, package, folder).Execute());
        fs::remove_all(folder);
        return package;
    }
    // Cuts the work folder off the front of each entry, leaving for example
    // /word/document.xml*1*0. It relies on the entries starting with exactly this folder, as it
    // cuts by length and compares nothing.
    static std::vector<std::string> Tails(const std::vector<std::string>& parts, const fs::path& folder)
    {
        std::vector<std::string> tails;
        for (const std::string& entry : parts)
            tails.push_back(entry.substr(folder.string().size()));
        return tails;
    }

    // Stands in for the XML tools; its failConvert and failPreTag flags make the matching step
    // fail.
    filetest::XmlServicesDouble xml;
};

// Header 3 has no header 2 before it, to show where the listing stops. The image's explicit length
// of 10 keeps its two trailing zero bytes, which a plain C string would lose, so a round trip also
// proves that binary parts survive.
const Files kWordFiles = {
    {"[Content_Types].xml", "<Types/>"},
    {"docProps/core.xml", Part("<cp:coreProperties><dc:title>Contract</dc:title></cp:coreProperties>")},
    {"word/document.xml", Part("<w:document><w:t>\xE5\xA5\x91\xE7\xB4\x84</w:t></w:document>")},
    {"word/header1.xml", Part("<w:hdr>one</w:hdr>")},
    {"word/header3.xml", Part("<w:hdr>three</w:hdr>")},
    {"word/footer1.xml", Part("<w:ftr>foot</w:ftr>")},
    {"word/media/image1.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
};

TEST_F(CdataOOXMLPackageTest, WordPackageUnpackedChangedAndRepacked)
{
    const fs::path package = MakePackage("contract.docx", kWordFiles);
    std::vector<fs::path> converted;
    std::vector<std::string> parts;
    int32_t codePage = 0;
    fs::path folder;
    ASSERT_TRUE(GetOOXMLDocument(env, xml, CdataFileType::kDocx, package, false, converted, parts, codePage, folder))
        << env.lastError;
    EXPECT_EQ(folder, env.workFolder / "ooxd1");
    EXPECT_EQ(Tails(parts, folder), (std::vector<std::string>{"/docProps/core.xml*0*0", "/word/document.xml*1*0",
                                                              "/word/header1.xml*2*1", "/word/footer1.xml*3*1"}))
        << "header 3 without header 2 is not listed";
    // 65001 is the code page number of UTF-8: it describes the part inside the package, not the
    // Shift-JIS copy.
    EXPECT_EQ(codePage, 65001);
    ASSERT_EQ(converted.size(), 4u);
    // Copies and list entries share their index, so 1 is word/document.xml.
    const std::string document = ReadWholeFile(converted[1]);
    EXPECT_NE(document.find("encoding=\"Shift_JIS\""), std::string::npos);
    EXPECT_NE(document.find("\x8c\x5f\x96\xf1"), std::string::npos) << "the text is in Shift-JIS";

    // Translate the document part: its file goes back in place of word/document.xml.
    const fs::path translated = Write("translated.xml", ReadWholeFile(converted[1]).replace(
                                                            document.find("\x8c\x5f\x96\xf1"), 4, "Contract"));
    // The suffix *1*0 ties the translated file to the list entry with the same kind and number;
    // the file's own name plays no part.
    ASSERT_TRUE(SetOOXMLDocument(env, xml, package, {translated.string() + "*1*0"}, parts, codePage, folder));
    EXPECT_FALSE(fs::exists(translated)) << "the translated part is deleted once packed";

    // Apart from the translated part, the package must come back identical, header 3 and the image
    // included, though neither was listed. The Shift_JIS declaration has to be gone again too.
    Files expected = kWordFiles;
    expected["word/document.xml"] = Part("<w:document><w:t>Contract</w:t></w:document>");
    EXPECT_EQ(ListZip(package), expected);
}

TEST_F(CdataOOXMLPackageTest, PresentationAndWorkbookRoundTrip)
{
    // "契約" in UTF-8, and in the Shift-JIS copies the importer reads.
    const std::string term = "\xE5\xA5\x91\xE7\xB4\x84";
    const std::string sjisTerm = "\x8c\x5f\x96\xf1";
    struct Case {
        const char* name;
        int32_t type;
        Files files;
        std::string translatedPart;  // the entry's kind and number
        std::string partPath;
    } cases[] = {
        {"deck.pptx", CdataFileType::kPptx,
         {{"[Content_Types].xml", "<Types/>"},
          {"ppt/slides/slide1.xml", Part("<p:sld><a:t>" + term + "</a:t></p:sld>")},
          {"ppt/notesSlides/notesSlide1.xml", Part("<p:notes>note</p:notes>")},
          {"ppt/media/image1.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10)}},
         "*7*1", "ppt/slides/slide1.xml"},
        {"book.xlsx", CdataFileType::kXlsx,
         {{"[Content_Types].xml", "<Types/>"},
          {"xl/sharedStrings.xml", Part("<sst><si><t>" + term + "</t></si></sst>")},
          {"xl/worksheets/sheet1.xml", Part("<worksheet/>")},
          {"xl/drawings/drawing1.xml", Part("<xdr:wsDr>shape</xdr:wsDr>")}},
         "*10*0", "xl/sharedStrings.xml"},
    };
    for (const Case& c : cases) {
        const fs::path package = MakePackage(c.name, c.files);
        std::vector<fs::path> converted;
        std::vector<std::string> parts;
        int32_t codePage = 0;
        fs::path folder;
        ASSERT_TRUE(GetOOXMLDocument(env, xml, c.type, package, false, converted, parts, codePage, folder))
            << c.name << env.lastError;
        ASSERT_EQ(converted.size(), parts.size()) << c.name;
        // The list size serves as "not found", which the assertion after the loop catches before
        // converted is indexed.
        size_t index = parts.size();
        for (size_t i = 0; i < parts.size(); ++i) {
            // The size test keeps the subtraction from wrapping below zero. Comparing from the
            // leading asterisk keeps kinds apart: *7*1 does not match an entry ending in *17*1.
            if (parts[i].size() > c.translatedPart.size() &&
                parts[i].compare(parts[i].size() - c.translatedPart.size(), c.translatedPart.size(),
                                 c.translatedPart) == 0)
                index = i;
        }
        ASSERT_LT(index, parts.size()) << c.name;
        std::string copy = ReadWholeFile(converted[index]);
        const size_t at = copy.find(sjisTerm);
        ASSERT_NE(at, std::string::npos) << c.name << " gives its text in Shift-JIS";
        const fs::path translated = Write("translated.xml", copy.replace(at, sjisTerm.size(), "Contract"));
        ASSERT_TRUE(SetOOXMLDocument(env, xml, package, {translated.string() + c.translatedPart}, parts, codePage,
                                     folder))
            << c.name;
        Files expected = c.files;
        const std::string& original = expected[c.partPath];
        // original refers to the very element being assigned, which works because the right side
        // is built as a new string first.
        expected[c.partPath] = original.substr(0, original.find(term)) + "Contract" +
                               original.substr(original.find(term) + term.size());
        EXPECT_EQ(ListZip(package), expected) << c.name;
    }
}

TEST_F(CdataOOXMLPackageTest, PartListsOfEachKind)
{
    // Slides are counted up from 1 until one is missing, so slide 4 is not listed without slide 3.
    // Notes page 2 is listed although page 1 is missing, and it keeps the number from its file
    // name.
    const fs::path pptx = MakePackage("deck.pptx", {{"docProps/core.xml", Part("<c/>")},
                                                    {"ppt/slides/slide1.xml", Part("<p>1</p>")},
                                                    {"ppt/slides/slide2.xml", Part("<p>2</p>")},
                                                    {"ppt/notesSlides/notesSlide2.xml", Part("<n>2</n>")},
                                                    {"ppt/slides/slide4.xml", Part("<p>4</p>")}});
    std::vector<fs::path> converted;
    std::vector<std::string> parts;
    int32_t codePage = 0;
    fs::path folder;
    ASSERT_TRUE(GetOOXMLDocument(env, xml, CdataFileType::kPptx, pptx, false, converted, parts, codePage, folder));
    EXPECT_EQ(Tails(parts, folder),
              (std::vector<std::string>{"/docProps/core.xml*0*0", "/ppt/slides/slide1.xml*7*1",
                                        "/ppt/slides/slide2.xml*7*2", "/ppt/notesSlides/notesSlide2.xml*8*2"}));

    const fs::path xlsx = MakePackage("book.xlsx", {{"xl/sharedStrings.xml", Part("<sst/>")},
                                                    {"xl/comments1.xml", Part("<c/>")},
                                                    {"xl/drawings/drawing1.xml", Part("<d/>")}});
    parts.clear();
    ASSERT_TRUE(GetOOXMLDocument(env, xml, CdataFileType::kXlsx, xlsx, true, converted, parts, codePage, folder));
    EXPECT_EQ(Tails(parts, folder), (std::vector<std::string>{"/xl/sharedStrings.xml*10*0"}));
    // The first call left four copies in converted and the test does not clear it, so a count of 1
    // shows that the call replaces the old content.
    EXPECT_EQ(converted.size(), 1u);

    // Having nothing to list is not a failure: the call answers true with both lists empty, so
    // callers cannot count on a first entry.
    const fs::path noSlides = MakePackage("empty.pptx", {{"docProps/core.xml", Part("<c/>")}});
    parts.clear();
    EXPECT_TRUE(GetOOXMLDocument(env, xml, CdataFileType::kPptx, noSlides, true, converted, parts, codePage, folder));
    EXPECT_TRUE(parts.empty());
    EXPECT_TRUE(converted.empty());
}

TEST_F(CdataOOXMLPackageTest, MainPartCodePageComesFromTheSecondListedPart)
{
    // The parts differ in encoding to show which one decides: document.xml would give 65001, while
    // the header's ISO-8859-1 gives 28591.
    const fs::path package = MakePackage(
        "headers.docx", {{"word/document.xml", Part("<w:document/>")},
                         {"word/header1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<w:hdr/>"}});
    std::vector<fs::path> converted;
    std::vector<std::string> parts;
    int32_t codePage = 0;
    fs::path folder;
    ASSERT_TRUE(GetOOXMLDocument(env, xml, CdataFileType::kDocx, package, false, converted, parts, codePage, folder));
    EXPECT_EQ(codePage, 28591) << "without core.xml the second part is the first header";
}

TEST_F(CdataOOXMLPackageTest, PackagesThatCannotBeUnpacked)
{
    std::vector<fs::path> converted;
    std::vector<std::string> parts;
    int32_t codePage = 0;
    fs::path folder;

    // A file that exists but is no zip archive is reported as password-protected, since an
    // encrypted Office document is stored in another container format.
    const fs::path locked = Write("locked.xlsx", "encrypted compound document, not a zip");
    EXPECT_FALSE(GetOOXMLDocument(env, xml, CdataFileType::kXlsx, locked, true, converted, parts, codePage, folder));
    EXPECT_EQ(env.lastError, "パスワードが設定されたドキュメントです。\r\n該当ファイルの対応アプリケーションで、"
                             "パスワードの解除が必要です。");
    EXPECT_FALSE(fs::exists(folder));

    env.lastError.clear();
    EXPECT_FALSE(GetOOXMLDocument(env, xml, CdataFileType::kXlsx, root / "missing.xlsx", true, converted, parts,
                                  codePage, folder));
    EXPECT_FALSE(env.lastError.empty());

    // An entry that climbs out of the work folder: refused, and nothing of the package stays.
    const fs::path evil = root / "evil.docx";
    {
        Write("evil_src/word/document.xml", Part("<w:document/>"));
        ASSERT_TRUE(CzipArchive(CzipArchive::kZip, evil, root / "evil_src").Execute());
    }
    {
        // Append a hostile entry the way another program would write it.
        zipFile zf = zipOpen(evil.c_str(), APPEND_STATUS_ADDINZIP);
        // CzipArchive packs what lies in a folder and cannot produce such a name, so the entry is
        // added to the finished archive through minizip, which keeps the entries already there.
        ASSERT_NE(zf, nullptr);
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(zf, "../evil", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, -1), ZIP_OK);
        zipWriteInFileInZip(zf, "owned", 5);
        zipCloseFileInZip(zf);
        zipClose(zf, nullptr);
    }
    EXPECT_FALSE(GetOOXMLDocument(env, xml, CdataFileType::kDocx, evil, true, converted, parts, codePage, folder));
    // The work folder is a direct child of env.workFolder, so ../evil would land here.
    EXPECT_FALSE(fs::exists(env.workFolder / "evil"));
    EXPECT_FALSE(fs::exists(root / "evil"));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(env.lastError, "message 40090");
}

TEST_F(CdataOOXMLPackageTest, FailedPartConversionRemovesTheFolder)
{
    const fs::path package = MakePackage("a.docx", kWordFiles);
    std::vector<fs::path> converted;
    std::vector<std::string> parts;
    int32_t codePage = 0;
    fs::path folder;
    xml.failConvert = true;
    EXPECT_FALSE(GetOOXMLDocument(env, xml, CdataFileType::kDocx, package, true, converted, parts, codePage, folder));
    // On failure the folder variable is emptied as well as the directory removed, so the caller is
    // left with no path to a folder that is gone.
    EXPECT_TRUE(folder.empty());
    EXPECT_FALSE(fs::exists(env.workFolder / "ooxd1"));
    EXPECT_EQ(env.lastError, "message 40090");
    ASSERT_FALSE(messages.traced.empty());
    EXPECT_NE(messages.traced.back().find("xmllintコマンドエラー"), std::string::npos);

    xml.failConvert = false;
    xml.failPreTag = true;
    // The flags are switched so that conversion passes and the later failure comes from the
    // pre-tag step alone.
    parts.clear();
    EXPECT_FALSE(GetOOXMLDocument(env, xml, CdataFileType::kDocx, package, true, converted, parts, codePage, folder));
    EXPECT_TRUE(folder.empty());
    EXPECT_EQ(WorkFolderEntries(), 1u) << "only the tool's error file stays, for the trace to name";
}

TEST_F(CdataOOXMLPackageTest, RepackingLeavesTheOriginalWhenAStepFails)
{
    const fs::path package = MakePackage("keep.docx", kWordFiles);
    std::vector<fs::path> converted;
    std::vector<std::string> parts;
    int32_t codePage = 0;
    fs::path folder;
    ASSERT_TRUE(GetOOXMLDocument(env, xml, CdataFileType::kDocx, package, true, converted, parts, codePage, folder));

    // A translated part that matches no listed part is left out; the package is still written.
    const fs::path stray = Write("stray.xml", Part("<w:ftr>x</w:ftr>"));
    // There is no footer 9 in the list, so *3*9 finds no place to go. The result is still true,
    // which means success does not prove that every translated part was used.
    EXPECT_TRUE(SetOOXMLDocument(env, xml, package, {stray.string() + "*3*9"}, parts, codePage, folder));
    EXPECT_EQ(ListZip(package), kWordFiles);

    // Here the entry matches a listed part but its file does not exist, and that does fail the
    // call.
    EXPECT_FALSE(SetOOXMLDocument(env, xml, package, {(root / "gone.xml").string() + "*1*0"}, parts, codePage, folder));

    // A file of the folder that cannot be read makes the pack fail: the package stays as it was.
    const std::string before = ReadWholeFile(package);
    // The link's target does not exist, so the packer meets a name it cannot open. Creating it
    // here also relies on the work folder still being there after the two calls above.
    fs::create_symlink(root / "nowhere", folder / "word" / "broken.xml");
    EXPECT_FALSE(SetOOXMLDocument(env, xml, package, {}, parts, codePage, folder));
    EXPECT_EQ(ReadWholeFile(package), before);
    EXPECT_NE(messages.traced.back().find("圧縮エラー 101"), std::string::npos) << messages.traced.back();
}

TEST(CdataOOXMLPackagePaths, PartPathInTheFolder)
{
    // Only the part's path inside the package is taken from the entry; the folder in front of it
    // is replaced, so ooxd1 becomes ooxd2 and the *2*1 suffix is dropped.
    EXPECT_EQ(GetPackagePartPath("/w/ooxd2", "/w/ooxd1/word/header1.xml*2*1"), fs::path("/w/ooxd2/word/header1.xml"));
    EXPECT_EQ(GetPackagePartPath("/w/o", "/x/ppt/slides/slide3.xml*7*3"), fs::path("/w/o/ppt/slides/slide3.xml"));
    // Kind 7 stands for slides, which lie under ppt, so a word path with that kind gives an empty
    // path. Callers have to test for empty before they use the result.
    EXPECT_EQ(GetPackagePartPath("/w/o", "/x/word/document.xml*7*1"), fs::path()) << "kind and marker disagree";
    EXPECT_EQ(GetPackagePartPath("/w/o", "/x/word/document.xml*13*0"), fs::path());
    EXPECT_EQ(GetPackagePartPath("/w/o", "no entry"), fs::path());
}

}  // namespace
