// The text parts of OOXML packages as the package conversion leaves them (Shift-JIS, " />", the
// listed names in their dash form), read with the installed OOXML catalog.
#include "IoTestSupport.h"

#include "modules/data/CdataNDefs.h"

#include <gtest/gtest.h>

namespace {

const std::string kXmlCatalog = std::string(BRENNIC_DTD_DIR) + "/xml.cat";

std::string WordPart(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"Shift_JIS\" standalone=\"yes\"?>\n<w:document "
           "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
           body + "<w:sectPr /></w:body></w:document>\n";
}

// The numbered entries' originals, as the editor shows them.
std::vector<std::string> Sentences(CtestIoDoc& t)
{
    std::vector<std::string> out;
    for (int32_t line = 1; line <= t.doc.GetLineCount(); ++line)
        if (!(t.doc.GetSentFlags(line, kNNumberLine) & (kNFlagUnnumbered | kNFlagSeparator)))
            out.push_back(t.Visible(line, kNSideOrg));
    return out;
}

// What the part writer puts back for the lines before the boundary: markup from the part list,
// each sentence's translation.
std::string WrittenBack(CtestIoDoc& t)
{
    std::string out;
    for (int32_t line = 1; line <= t.doc.GetLineCount(); ++line) {
        if (t.doc.GetSentFlags(line, kNNumberLine) & kNFlagSeparator) break;
        out += t.doc.GetOoxmlPartText(line);
    }
    return out;
}

void Translate(CtestIoDoc& t, const std::string& translation)
{
    for (int32_t line = 1; line <= t.doc.GetLineCount(); ++line) {
        if (t.doc.GetSentFlags(line, kNNumberLine) & (kNFlagUnnumbered | kNFlagSeparator)) continue;
        ASSERT_EQ(t.doc.InsertText(line, 0, kNSideTrn, translation.c_str(), static_cast<int32_t>(translation.size()),
                                   kNNumberLine, 0),
                  0);
    }
    t.doc.FlushCurSent();
}

} // namespace

TEST(LoadOOXML, RunsOfAParagraphJoinAndTheirMarkupComesBackUnchanged)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t(true);
    const std::string hyperlink =
        "<w:r><w:fldChar w:fldCharType=\"begin\" /></w:r><w:r><w:instrText xml:space=\"preserve\"> HYPERLINK "
        "\"http://x.example/\" </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\" /></w:r>";
    const std::string deletion = "<w:del w:id=\"1\"><w:r><w-delText>Old words.</w-delText></w:r></w:del>";
    WriteFile(t.File("part.xml"),
              WordPart("<w:p><w:r><w:t>This is </w:t></w:r><w:r><w:rPr><w:b /></w:rPr><w:t>one</w:t></w:r><w:r><w:t "
                       "xml:space=\"preserve\"> sentence &amp; more.</w:t></w:r></w:p><w:p /><w:p>" + hyperlink +
                       "<w:r><w:t>Link text.</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\" /></w:r></w:p><w:p>" +
                       deletion + "<w:r><w:t>New words.</w:t></w:r></w:p>"));
    EXPECT_EQ(t.Io().LoadOOXML(0x500, t.File("part.xml").c_str(), 2, 2, kXmlCatalog.c_str(), 0, 0), 3);
    // Three runs, one sentence; the field instruction and the deleted words are no sentence.
    EXPECT_EQ(Sentences(t), (std::vector<std::string>{"This is one sentence & more.", "Link text.", "New words."}));
    // The markup between the runs stays in the sentence, hidden, one mark before and one after the
    // bold word; the paragraph's end is a markup entry after it.
    EXPECT_EQ(t.Entries()[1].org, "This is " DAGGER "00001one" DAGGER "00002 sentence & more.");
    EXPECT_EQ(t.Entries()[2].org, DAGGER "3");
    EXPECT_EQ(t.doc.GetOoxmlPartText(3), "</w:t></w:r></w:p>");
    // Untranslated, the sentence is written back as it was read.
    EXPECT_EQ(t.doc.GetOoxmlPartText(2), "This is </w:t></w:r><w:r><w:rPr><w:b /></w:rPr><w:t>one</w:t></w:r><w:r><w:t "
                                         "xml:space=\"preserve\"> sentence &amp; more.");
    // The engine's translation places the bold run around the English of its word.
    ASSERT_EQ(t.doc.SetText(2, kNSideTrn, "This is ONE sentence & more.", kNNumberLine, 1, 0), 0);
    const int16_t placed[] = {1, 15, 8, 10};
    ASSERT_EQ(t.doc.SetTrnPhraseList(2, kNNumberLine, placed, 0), 0);
    EXPECT_EQ(t.Visible(2, kNSideTrn), "This is ONE sentence & more.");
    EXPECT_EQ(t.doc.GetOoxmlPartText(2), "This is </w:t></w:r><w:r><w:rPr><w:b /></w:rPr><w:t>ONE</w:t></w:r><w:r><w:t "
                                         "xml:space=\"preserve\"> sentence &amp; more.");
    // A run the English has no words for closes around its last character, so no markup is lost.
    ASSERT_EQ(t.doc.SetText(2, kNSideTrn, "Done.", kNNumberLine, 1, 0), 0);
    const int16_t missing[] = {1, 15, 0, -1};
    ASSERT_EQ(t.doc.SetTrnPhraseList(2, kNNumberLine, missing, 0), 0);
    EXPECT_EQ(t.doc.GetOoxmlPartText(2), "Done</w:t></w:r><w:r><w:rPr><w:b /></w:rPr><w:t>.</w:t></w:r><w:r><w:t "
                                         "xml:space=\"preserve\">");
    ASSERT_EQ(t.doc.SetText(2, kNSideTrn, "", kNNumberLine, 1, 0), 0);
    t.doc.FlushCurSent();

    // The header 2 boundary: its name and number, and the tag the writer names the part by.
    const int32_t last = t.doc.GetLineCount();
    EXPECT_EQ(t.Text(last, 0), "-- " + Sjis("ヘッダー") + "(2) --");
    EXPECT_EQ(t.doc.GetSentTag(last, kNNumberLine), std::string("2*2"));
    EXPECT_EQ(t.doc.GetSentPattern(last, kNNumberLine), 15);

    // Translated by hand, the part is the same markup with each translation in the first text run.
    Translate(t, "T&T");
    const std::string back = WrittenBack(t);
    EXPECT_NE(back.find("<w:p><w:r><w:t>T&amp;T</w:t></w:r><w:r><w:rPr><w:b /></w:rPr><w:t></w:t>"), std::string::npos)
        << back;
    EXPECT_NE(back.find("<w:p />"), std::string::npos);
    EXPECT_NE(back.find(hyperlink + "<w:r><w:t>T&amp;T</w:t>"), std::string::npos) << back;
    EXPECT_NE(back.find(deletion + "<w:r><w:t>T&amp;T</w:t></w:r></w:p>"), std::string::npos) << back;
    EXPECT_EQ(back.find("Link text"), std::string::npos);
}

// Digits at the start of a run's text stay text: the mark before them ends where its index ends.
TEST(LoadOOXML, ARunOfDigitsIsWrittenBackAsItWasRead)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t(true);
    const std::string paragraph = "<w:r><w:t>Price </w:t></w:r><w:r><w:rPr><w:b /></w:rPr><w:t>100</w:t></w:r>"
                                  "<w:r><w:t xml:space=\"preserve\"> yen.</w:t></w:r>";
    WriteFile(t.File("part.xml"), WordPart("<w:p>" + paragraph + "</w:p>"));
    EXPECT_EQ(t.Io().LoadOOXML(0x500, t.File("part.xml").c_str(), 1, 0, kXmlCatalog.c_str(), 0, 0), 1);
    EXPECT_EQ(Sentences(t), (std::vector<std::string>{"Price 100 yen."}));
    EXPECT_NE(WrittenBack(t).find("<w:p>" + paragraph + "</w:p>"), std::string::npos) << WrittenBack(t);
}

TEST(LoadOOXML, AnEquationFieldShowsTheTextOfAllItsArguments)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t(true);
    WriteFile(t.File("part.xml"),
              WordPart("<w:p><w:r><w:fldChar w:fldCharType=\"begin\" /></w:r><w:r><w:instrText> EQ "
                       "\\o(\\s\\up8(abc),def)</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\" /></w:r><w:r>"
                       "<w:t xml:space=\"preserve\"> tail text.</w:t></w:r></w:p>"));
    EXPECT_EQ(t.Io().LoadOOXML(0x500, t.File("part.xml").c_str(), 1, 0, kXmlCatalog.c_str(), 0, 0), 1);
    EXPECT_EQ(Sentences(t), (std::vector<std::string>{"abcdef tail text."}));
    // The field's runs are gone from the markup: the sentence stands in their place.
    Translate(t, "X");
    EXPECT_NE(WrittenBack(t).find("<w:body><w:p><w:r><w:t xml:space=\"preserve\">X</w:t></w:r></w:p>"),
              std::string::npos)
        << WrittenBack(t);
}

TEST(LoadOOXML, PresentationAndSpreadsheetPartsAndThePartNames)
{
    struct Dcase
    {
        const char* name;
        uint16_t format;
        int32_t type, number;
        std::string part;
        std::vector<std::string> sentences;
        std::string boundary;
    };
    const Dcase cases[] = {
        {"slide", 0x600, 7, 1,
         "<p:sld><p:txBody><a:p><a:r><a:rPr lang=\"en-US\" /><a:t>Slide </a:t></a:r><a:r><a:rPr b=\"1\" />"
         "<a:t>title.</a:t></a:r></a:p></p:txBody></p:sld>",
         {"Slide title."}, "-- " + Sjis("スライド") + "(1) --"},
        {"shared strings", 0x700, 10, 0,
         "<sst count=\"2\"><si><t>First cell.</t></si><si><t>Second cell.</t></si></sst>",
         {"First cell.", "Second cell."}, "-- " + Sjis("文字列データ") + " --"},
        {"Word comments", 0x500, 6, 0, "<w:comments><w:comment><w:p><w:r><w:t>Note.</w:t></w:r></w:p></w:comment></w:comments>",
         {"Note."}, "-- " + Sjis("コメント") + " --"},
    };
    for (const Dcase& c : cases) {
        CmsgScopedRecorder rec;
        CtestIoDoc t(true);
        WriteFile(t.File("part.xml"), "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n" + c.part);
        EXPECT_EQ(t.Io().LoadOOXML(c.format, t.File("part.xml").c_str(), c.type, c.number, kXmlCatalog.c_str(), 0, 0),
                  static_cast<int32_t>(c.sentences.size()))
            << c.name;
        EXPECT_EQ(Sentences(t), c.sentences) << c.name;
        EXPECT_EQ(t.Text(t.doc.GetLineCount(), 0), c.boundary) << c.name;
        EXPECT_FALSE(Shown(rec, 40084)) << c.name;
    }
}

// The property part: what a reader reads (title, subject, keywords, comments, category) is
// translated; who wrote the document, when, and in which revision stays as it is, no sentence.
TEST(LoadOOXML, ThePropertyPartTranslatesItsTextsAndKeepsItsRecords)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t(false);
    const std::string records = "<dc:creator>" + Sjis("山田太郎") + "</dc:creator>";
    const std::string dates =
        "<cp:lastModifiedBy>" + Sjis("鈴木花子") + "</cp:lastModifiedBy><cp:revision>3</cp:revision>"
        "<cp:lastPrinted>2024-01-05T09:00:00Z</cp:lastPrinted>"
        "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2013-12-23T23:15:00Z</dcterms:created>"
        "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">2013-12-24T08:00:00Z</dcterms:modified>";
    const std::string part =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\" standalone=\"yes\"?>\n<cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:title>" + Sjis("製品案内") +
        "</dc:title><dc:subject>" + Sjis("製品の説明") + "</dc:subject>" + records + "<cp:keywords>" +
        Sjis("装置") + "</cp:keywords><dc:description>" + Sjis("社内向けの資料です。") + "</dc:description>" + dates +
        "<cp:category>" + Sjis("案内") + "</cp:category></cp:coreProperties>\n";
    WriteFile(t.File("core.xml"), part);
    EXPECT_EQ(t.Io().LoadOOXML(0x500, t.File("core.xml").c_str(), 0, 0, kXmlCatalog.c_str(), 0, 0), 5);
    EXPECT_EQ(Sentences(t), (std::vector<std::string>{Sjis("製品案内"), Sjis("製品の説明"), Sjis("装置"),
                                                      Sjis("社内向けの資料です。"), Sjis("案内")}));
    EXPECT_FALSE(Shown(rec, 40084)) << "no parse error";
    // The boundary names the part and is locked with no translation: nothing to translate.
    const int32_t last = t.doc.GetLineCount();
    EXPECT_EQ(t.Text(last, 0), "-- " + Sjis("プロパティ") + " --");
    EXPECT_EQ(t.Text(last, 1), "");
    EXPECT_EQ(t.doc.GetSentFlags(last, kNNumberLine) & (kNFlagTransLock | kNFlagSeparator),
              kNFlagTransLock | kNFlagSeparator);

    // Translated, the records come back as they were.
    Translate(t, "T");
    const std::string back = WrittenBack(t);
    EXPECT_NE(back.find(records), std::string::npos) << back;
    EXPECT_NE(back.find(dates), std::string::npos) << back;
    EXPECT_NE(back.find("<dc:title>T</dc:title><dc:subject>T</dc:subject>"), std::string::npos) << back;
}
