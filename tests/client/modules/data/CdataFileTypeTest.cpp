/*
 * These tests pin down how a path, its bytes and the caller's settings become one of the file type
 * constants, and how those constants turn into extensions, save names and dialog filters. The
 * fixture tests write small files under root, pass env to the functions and read back what was
 * traced or shown through messages. The plain tests call functions that need no environment.
 * Entries splits a filter text so that single entries can be compared, and the last test goes the
 * other way, from a chosen description to a type.
 */
#include "modules/data/CdataFileType.h"

#include "FileTestSupport.h"

#include <algorithm>
#include <chrono>

namespace {

using filetest::FileTest;
using filetest::Utf16LE;
namespace fs = std::filesystem;
using namespace CdataFileType;

// Each line holds exactly one comma and ends in CRLF. Sixty such lines are taken as CSV, while
// twenty-five with one comma-free line between them stay plain text.
std::string CsvLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "source " + std::to_string(i) + ",target " + std::to_string(i) + "\r\n";
    return text;
}

class CdataFileTypeTest : public FileTest {};

TEST_F(CdataFileTypeTest, TypeByExtensionAndContent)
{
    // Rows with content are judged by their bytes when the extension alone does not settle the
    // type. The unlisted extension .shtml still gives kText because its words read as text, while
    // .bin with a NUL inside gives kUnknown.
    struct Case {
        const char* name;
        std::string content;
        int32_t type;
        // Only the pair document rows expect a direction: 0 for DOC.EDH and 1 for doc.JMH, both
        // matched without regard to case. The others expect -1.
        int32_t direction;
        // For a kText row this tells what the text looks like: pair text, CSV or plain. The pair
        // documents repeat their type here, and the other types known by extension leave 0.
        int32_t contentKind;
    } cases[] = {
        {"memo.TXT", "--/1\r\nsource\r\ntarget\r\n--/2\r\nmore\r\nmore\r\n", kText, -1, kPairText},
        {"pairs.txt", CsvLines(60), kText, -1, kCsv},
        {"mixed.txt", CsvLines(20) + "single field\r\n" + CsvLines(5), kText, -1, kText},
        {"wide.txt", Utf16LE("--/1\r\nsource\r\ntarget\r\n"), kText, -1, kPairText},
        {"report.docm", "", kWord97, -1, 0},
        {"report.docx", "", kDocx, -1, 0},
        {"notes.htm", "", kHtml, -1, 0},
        {"notes.html", "", kHtml, -1, 0},
        {"data.xml", "", kXml, -1, 0},
        {"memory.tmx", "", kTmx, -1, 0},
        {"pairs.out", "", kPairText, -1, 0},
        {"DOC.EDH", "", kPairDoc, 0, kPairDoc},
        {"doc.JMH", "", kPairDocRuk, 1, kPairDocRuk},
        {"page.shtml", "plain words\r\n", kText, -1, kText},
        {"blob.bin", std::string("ab\0cd", 5), kUnknown, -1, kUnknown},
        {"missing.xyz", "", kUnknown, -1, kUnknown},
    };
    for (const Case& c : cases) {
        // Empty content means that no file is created, so those rows show that the extension is
        // enough even when the path does not exist.
        const fs::path path = c.content.empty() ? root / c.name : Write(c.name, c.content);
        // No row expects direction 7, so a call that leaves the direction unset fails.
        int32_t direction = 7, contentKind = 7;
        EXPECT_EQ(GetFileType(env, path, direction, contentKind), c.type) << c.name;
        EXPECT_EQ(direction, c.direction) << c.name;
        EXPECT_EQ(contentKind, c.contentKind) << c.name;
    }
    EXPECT_EQ(WorkFolderEntries(), 0u) << "every sample is deleted";
}

TEST_F(CdataFileTypeTest, CurrentFileTypeOfTextIsItsContentKind)
{
    // For text the stored type is the content kind, here kPairText rather than kText, so later
    // readers of env see the finer answer.
    SetCurrentFileType(env, Write("memo.txt", "--/1\r\na\r\nb\r\n"));
    EXPECT_EQ(env.currentFileType, kPairText);
    // This file is never written; a PDF is recognised by its name.
    SetCurrentFileType(env, root / "x.pdf");
    EXPECT_EQ(env.currentFileType, kPdf);
    EXPECT_EQ(SetSaveFileTypeByFilterIndex(env, 10), "pptx");
    EXPECT_EQ(env.currentFileType, kPptx);
    // The previous step left kPptx in env, so the 0 checked next proves that an index without a
    // format resets the type as well as returning an empty extension.
    EXPECT_EQ(SetSaveFileTypeByFilterIndex(env, 12), "");
    EXPECT_EQ(env.currentFileType, 0);
}

TEST_F(CdataFileTypeTest, AScopeAnswersAnUnchangedFileWithoutReadingItAgain)
{
    const fs::path path = Write("pairs.txt", CsvLines(60));
    int32_t direction = 0, contentKind = 0;
    // Both outputs are captured by reference and keep their values between calls, so ask checks
    // the type and direction each time and returns only the part that changes in this test.
    auto ask = [&] {
        EXPECT_EQ(GetFileType(env, path, direction, contentKind), kText);
        EXPECT_EQ(direction, -1);
        return contentKind;
    };
    {
        // What is remembered lasts until this object is destroyed at the closing brace; the
        // questions after the block go back to the file.
        TypeScope scope;
        EXPECT_EQ(ask(), kCsv);
        // The number of trace lines stands in for the number of reads. It must be above zero
        // first, or the later comparison for equality would prove nothing.
        const size_t reads = messages.traced.size();
        ASSERT_GT(reads, 0u) << "a look at the file traces its detection";
        EXPECT_EQ(ask(), kCsv);
        EXPECT_EQ(messages.traced.size(), reads) << "the same file under the same settings is not read again";

        // The settings are part of what makes an answer reusable, so changing one field of env is
        // enough to force a new look at an untouched file.
        env.editionIndex = 2;
        EXPECT_EQ(ask(), kCsv);
        EXPECT_GT(messages.traced.size(), reads) << "other settings look at the file again";

        // Same size, other content: the modification time tells.
        std::string plain = CsvLines(60);
        // Swapping each comma for a space keeps the size the same, so size alone cannot reveal the
        // change.
        std::replace(plain.begin(), plain.end(), ',', ' ');
        const auto written = fs::last_write_time(path);
        Write("pairs.txt", plain);
        // The time is moved by a full second because two quick writes may get the same timestamp
        // on a coarse file system.
        fs::last_write_time(path, written + std::chrono::seconds(1));
        EXPECT_EQ(ask(), kText);
    }
    const size_t reads = messages.traced.size();
    EXPECT_EQ(ask(), kText);
    EXPECT_GT(messages.traced.size(), reads) << "without a scope every ask reads the file";
    EXPECT_EQ(WorkFolderEntries(), 0u);
}

TEST_F(CdataFileTypeTest, AskingForThePairKind)
{
    messages.answer = kAnswerYes;
    EXPECT_EQ(AskPairFileKind(env, 1, "a.txt", kCsv), kCsv);
    // Any answer other than yes has to fall back to text; the recorder keeps returning this value
    // for the remaining calls.
    messages.answer = 7;
    EXPECT_EQ(AskPairFileKind(env, 2, "a.txt", kCsv), kText);
    EXPECT_EQ(AskPairFileKind(env, 3, "a.txt", kText), kText);
    // This call returns kCsv although the stored answer is still 7, so here the answer does not
    // decide. Four calls leave three messages, which means one of them stays silent.
    EXPECT_EQ(AskPairFileKind(env, 4, "a.txt", kCsv), kCsv);
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[0].type, kMsgQuestion);
    EXPECT_EQ(messages.shown[0].text,
              "カンマ区切りを含む文が検出されました。対訳ファイルとして開きますか？\r\na.txt");
    EXPECT_EQ(messages.shown[2].text, "対訳ファイルではありません。テキストファイルとして開きます。\r\na.txt");
}

TEST(CdataFileTypeNames, PredicatesAndShortNames)
{
    // The range runs past both ends, so -1, 0, 20 and 21 must be refused by all three predicates.
    // Import accepts 1 to 19 except 6, 7, 9 and 16.
    for (int32_t type = -1; type <= 21; ++type) {
        const bool pairDoc = type == 6 || type == 7 || type == 9;
        EXPECT_EQ(IsImportFileType(type), type >= 1 && type <= 19 && !pairDoc && type != 16) << type;
        EXPECT_EQ(IsConvertFileType(type), type >= 10 && type <= 12) << type;
        EXPECT_EQ(IsOOXMLFileType(type), type >= 17 && type <= 19) << type;
    }
    // Type 16 is refused by IsImportFileType above but accepted here, so the two predicates are
    // not interchangeable.
    EXPECT_TRUE(IsTextImportFileType(16));
    EXPECT_FALSE(IsTextImportFileType(15));
    EXPECT_TRUE(IsOpenableFileType(false, 0, kCsv));
    EXPECT_FALSE(IsOpenableFileType(false, 0, kText));
    // The same type and second argument give opposite answers when the first flag changes: RTF is
    // openable with false and refused with true, whereas PDF passes with true.
    EXPECT_TRUE(IsOpenableFileType(false, 1, kRtf));
    EXPECT_FALSE(IsOpenableFileType(true, 1, kRtf));
    EXPECT_TRUE(IsOpenableFileType(true, 1, kPdf));
    EXPECT_TRUE(IsHtmlViewFile("/a/Picture.PNG"));
    EXPECT_FALSE(IsHtmlViewFile("/a/doc.docx"));
    EXPECT_TRUE(IsDravonEdition("DRAVON"));
    EXPECT_FALSE(IsDravonEdition("Mirel"));
    // Types without a short name give an empty string, both inside the range, as 8 does, and
    // beyond it, as 20 does.
    EXPECT_EQ(GetFileTypeName(8), "");
    EXPECT_EQ(GetFileTypeName(14), "work");
    EXPECT_EQ(GetFileTypeName(20), "");
}

TEST(CdataFileTypeNames, ExtensionsAndSaveNames)
{
    // The second argument picks the first letter, e for 0 and j for 1, and the first argument
    // picks the middle one: 1 gives m, 2 gives p and 4 gives d.
    EXPECT_EQ(GetDocFileExt(1, 0), ".emh");
    EXPECT_EQ(GetDocFileExt(2, 1), ".jph");
    EXPECT_EQ(GetDocFileExt(4, 1), ".jdh");
    EXPECT_EQ(GetUserDicExt(0), ".udc");
    // Kinds 4 and 5 are opposites: for direction 0, kind 4 gives _j and kind 5 gives _e. Direction
    // 1 turns kind 4 into _e.
    EXPECT_EQ(GetSaveKindExt(0, 0, 4, true), "_j.txt");
    EXPECT_EQ(GetSaveKindExt(0, 1, 4, true), "_e.txt");
    EXPECT_EQ(GetSaveKindExt(0, 0, 5, true), "_e.txt");
    // With an unknown direction no suffix can be formed, so asking for one yields nothing at all,
    // while asking without one still yields the bare extension.
    EXPECT_EQ(GetSaveKindExt(0, -1, 2, true), "");
    EXPECT_EQ(GetSaveKindExt(0, -1, 2, false), ".txt");
    EXPECT_EQ(GetSaveKindExt(1, 1, 1, true), ".jmh");
    EXPECT_EQ(GetSaveFileExt(0, 0, kHtml, true), "_j.html");
    // Spreadsheets get no suffix here, yet MakeSaveFileName below turns sheet.xlsx into
    // sheet_j.xlsx, so a caller that needs a distinct name cannot rely on this extension alone.
    EXPECT_EQ(GetSaveFileExt(0, 0, kXlsx, true), ".xlsx");
    EXPECT_EQ(GetSaveFileExt(0, 0, kSgml, false), "");
    EXPECT_EQ(MakeSaveFileName(0, 0, 2, "/docs/letter.txt"), fs::path("/docs/letter_ej.txt"));
    // The original's own format written back never takes the original's name.
    EXPECT_EQ(MakeSaveFileName(0, 1, 8, "/docs/manual.xml"), fs::path("/docs/manual_e.xml"));
    EXPECT_EQ(MakeSaveFileName(0, 1, 9, "/docs/guide.docx"), fs::path("/docs/guide_e.docx"));
    EXPECT_EQ(MakeSaveFileName(0, 0, 10, "/docs/slides.pptx"), fs::path("/docs/slides_j.pptx"));
    EXPECT_EQ(MakeSaveFileName(0, 0, 11, "/docs/sheet.xlsx"), fs::path("/docs/sheet_j.xlsx"));
    EXPECT_EQ(MakeDocFileName(2, 1, "/docs/letter.txt"), fs::path("/docs/letter.jph"));
    // Suffixes are removed wherever they occur: _ej goes from the middle and _j from before the
    // extension.
    EXPECT_EQ(RemoveDirectionSuffix("contract_ej_draft_j.txt"), "contract_draft.txt");
}

// The entries of a filter text, each "description|patterns".
std::vector<std::string> Entries(const std::string& filter)
{
    std::vector<std::string> entries;
    size_t at = 0;
    // Each step takes two bars, one inside the entry and one after it. For "A|*.a|B|*.b||" it cuts
    // at 0 to 5 and 6 to 11, then stops at index 12, the extra bar. An empty filter fails the
    // check below, so the tests compare such filters with "" directly.
    while (at < filter.size() && filter[at] != '|') {
        const size_t bar = filter.find('|', at);
        const size_t end = filter.find('|', bar + 1);
        entries.push_back(filter.substr(at, end - at));
        at = end + 1;
    }
    EXPECT_EQ(filter.substr(at), "|") << "a filter ends with one more bar";
    return entries;
}

TEST(CdataFileTypeFilters, OpenFilterOfEachEdition)
{
    const auto ruk = Entries(GetOpenFileFilter(0, 1));
    ASSERT_EQ(ruk.size(), 15u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check;
    // the rest of the long list is left open.
    EXPECT_EQ(ruk[0].rfind("入力ファイル (*.emh *.edh *.eph *.txt", 0), 0u) << ruk[0];
    EXPECT_EQ(ruk[13], "翻訳ファイル (*.emh *.edh *.eph)|*.emh;*.edh;*.eph");
    EXPECT_EQ(ruk[14], "全てのファイル (*.*)|*.*");

    const auto both = Entries(GetOpenFileFilter(-1, 0));
    // Without a fixed direction there are two entries more than above, because the combined
    // translation entry is followed by one for each direction.
    ASSERT_EQ(both.size(), 17u);
    EXPECT_EQ(both[13], "翻訳ファイル (*.edh *.eph *.emh *.jdh *.jph *.jmh)|*.edh;*.eph;*.emh;*.jdh;*.jph;*.jmh");
    EXPECT_EQ(both[14], "EJ 翻訳ファイル (*.edh *.eph *.emh)|*.edh;*.eph;*.emh");
    EXPECT_EQ(both[15], "JE 翻訳ファイル (*.jdh *.jph *.jmh)|*.jdh;*.jph;*.jmh");

    const auto dravon = Entries(GetOpenFileFilter(1, 3));
    EXPECT_EQ(dravon.size(), 9u);
    // The description names *.html once, while the pattern half carries both *.htm and *.html, so
    // the two halves are not copies of each other.
    EXPECT_EQ(dravon[0], "入力ファイル (*.jdh *.jph *.jmh *.txt *.out *.csv *.html *.pdf *.tmx)|*.jdh;*.jph;*.jmh;"
                         "*.txt;*.out;*.csv;*.htm;*.html;*.pdf;*.tmx");
}

TEST(CdataFileTypeFilters, CommandFilters)
{
    const auto translation = Entries(GetFileDialogFilter(0, kCmdFileTranslation, 0, kNoActiveDocument));
    ASSERT_EQ(translation.size(), 11u);
    EXPECT_EQ(translation[8], "RTFファイル (*.rtf)|*.rtf");
    EXPECT_EQ(translation[9], "翻訳ファイル (*.edh *.eph *.emh)|*.edh;*.eph;*.emh");
    EXPECT_EQ(translation[10], "全てのファイル (*.*)|*.*");
    // The first argument alone shrinks the list from eleven entries to six for the same command.
    EXPECT_EQ(Entries(GetFileDialogFilter(3, kCmdFileTranslation, 0, kNoActiveDocument)).size(), 6u);
    EXPECT_EQ(Entries(GetFileDialogFilter(0, kCmdInsertFile, 0, kNoActiveDocument)).size(), 7u);
    // This filter is compared whole because its descriptions are irregular: the first four end in
    // a space without a pattern list.
    EXPECT_EQ(GetFileDialogFilter(0, kCmdWebFile, 0, kNoActiveDocument),
              "HTMLファイル |*.htm;*.html|テキストファイル |*.txt|PDFファイル |*.pdf|画像ファイル "
              "|*.bmp;*.jpg;*.gif;*.png|全てのファイル (*.*)|*.*||");
    EXPECT_EQ(GetFileDialogFilter(0, 12345, 0, kNoActiveDocument), "");
}

TEST(CdataFileTypeFilters, SaveAsFollowsTheDocumentsOrigin)
{
    EXPECT_EQ(GetSaveAsFileFilter(0, 0, kNoActiveDocument), "");
    // The seven common entries come first, and the format of the active document adds an eighth in
    // last place. Format 0 adds none, as the last line shows.
    const auto pptx = Entries(GetSaveAsFileFilter(1, 0, kFormatPowerPoint));
    ASSERT_EQ(pptx.size(), 8u);
    EXPECT_EQ(pptx[0], "翻訳ファイル (*.jdh)|*.jdh");
    EXPECT_EQ(pptx[6], "TMXファイル (*.tmx)|*.tmx");
    EXPECT_EQ(pptx[7], "PowerPointファイル (*.pptx)|*.pptx");
    const auto xml = Entries(GetSaveAsFileFilter(1, 0, kFormatXml));
    ASSERT_EQ(xml.size(), 8u);
    EXPECT_EQ(xml[7], "XMLファイル (*.xml)|*.xml");
    EXPECT_EQ(Entries(GetSaveAsFileFilter(1, 0, 0)).size(), 7u);
}

TEST(CdataFileTypeFilters, ChosenFilterBackToItsType)
{
    // One description can map to different types. The Word entry is kDocx only when the active
    // document came from Word, and the all-files entry is kAllFiles for opening but kUnknown for
    // saving.
    struct Case {
        int32_t command;
        const char* name;
        int32_t activeFormat;
        int32_t type;
    } cases[] = {
        {kCmdOpen, "全てのファイル (*.*)", kNoActiveDocument, kAllFiles},
        {kCmdSaveAs, "全てのファイル (*.*)", 0, kUnknown},
        {kCmdOpen, "対訳ファイル (*.txt *.out)", kNoActiveDocument, kPairText},
        {kCmdSaveAs, "Wordファイル (*.docx)", kFormatWord, kDocx},
        {kCmdSaveAs, "Wordファイル (*.docx)", kFormatExcel, kUnknown},
        {kCmdInsertFile, "Excelファイル (*.xlsx)", kNoActiveDocument, kXlsx},
        {kCmdFileTranslation, "Excelファイル (*.xlsx)", kNoActiveDocument, kUnknown},
        {kCmdOpen, "翻訳ファイル (*.edh)", kNoActiveDocument, kPairDoc},
        {kCmdOpen, "JE 翻訳ファイル (*.jdh)", kNoActiveDocument, kPairDoc},
        {kCmdSaveAs, "訳文ファイル (*.txt)", 0, kTranslationText},
        {kCmdOpen, "訳文ファイル (*.txt)", kNoActiveDocument, kUnknown},
        {kCmdSaveAs, "HTMLファイル[訳文] (*.htm *.html)", 0, kHtml},
        {kCmdOpen, "PDFファイル (*.pdf)", kNoActiveDocument, kPdf},
    };
    // The name is the description half of an entry. Both translation rows list a single pattern
    // where the open filters above list three or six, and they still map to kPairDoc.
    for (const Case& c : cases)
        EXPECT_EQ(GetFileTypeOfFilter(c.command, c.name, c.activeFormat), c.type) << c.command << " " << c.name;
}

}  // namespace
