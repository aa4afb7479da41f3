// Tagged documents read with the installed HTML catalog: the text of the elements to translate
// becomes sentences, the markup unnumbered entries that keep the page for the export.
#include "IoTestSupport.h"

#include "modules/data/CdataNDefs.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const std::string kHtmlCatalog = std::string(BRENNIC_DTD_DIR) + "/html.cat";

constexpr const char* kPage = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                              "<html><head><title>Test page</title>\n"
                              "<script type=\"text/javascript\">var x = \"Do not translate.\";</script>\n"
                              "</head><body>\n"
                              "<p>Press <b>Enter</b> to start.</p>\n"
                              "<table><tbody><tr><td>2024</td><td>Cell text here.</td></tr></tbody></table>\n"
                              "</body></html>\n";

// Nothing is put between the pieces, so the joined originals equal the page byte for byte only if
// the import lost and added nothing.
std::string Joined(const std::vector<CtestIoDoc::Dentry>& entries, bool translations)
{
    std::string out;
    for (const auto& e : entries) out += translations ? e.trn : e.org;
    return out;
}

std::string Page(const std::string& body)
{
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html><body>" + body + "</body></html>\n";
}

// Markup entries are passed over: a script kept as markup still holds its words in an entry, and
// that must not count as a sentence.
bool AnySentenceHolds(CtestIoDoc& t, const std::string& piece)
{
    for (const auto& e : t.Entries())
        if (!(e.flags & kNFlagUnnumbered) && e.org.find(piece) != std::string::npos) return true;
    return false;
}

// The record starts with the number of ranges, then holds kNPhraseValues values for each, of which
// the first three are kept; a null record gives an empty list. The fourth entry of the test page
// gives {16, 6, 17}: the last two are the first and last byte of the phrase, counted from 0 with
// both ends included, so byte 6 begins the opening bold tag and byte 17 ends the closing one.
std::vector<std::array<int16_t, 3>> Ranges(CtestIoDoc& t, int32_t line)
{
    t.doc.FlushCurSent();
    std::vector<std::array<int16_t, 3>> out;
    const int16_t* rec = t.doc.GetPhraseRanges(line, kNSideOrg, kNNumberLine);
    for (int i = 0; rec && i < rec[0]; ++i) {
        const int16_t* r = rec + 1 + i * kNPhraseValues;
        out.push_back({r[0], r[1], r[2]});
    }
    return out;
}

} // namespace

TEST(LoadSgml, AnHtmlPageGivesSentencesBetweenItsMarkup)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t(true);
    WriteFile(t.File("page.html"), kPage);
    // Four counts the numbered entries only: the title, the paragraph and both cells. The number
    // cell is among them, though it arrives with its own text as translation. The other five of
    // the nine entries are markup, each holding the same text on both sides.
    EXPECT_EQ(t.Io().LoadSgml(t.File("page.html").c_str(), kHtmlCatalog.c_str(), 1, 0), 4);
    using E = CtestIoDoc::Dentry;
    const std::string head = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html><head><title>";
    const std::string script = "</title>\n<script type=\"text/javascript\">var x = \"Do not translate.\";</script>\n"
                               "</head><body>\n<p>";
    EXPECT_EQ(t.Entries(), (std::vector<E>{
                               {head, head, 0x9, 0},
                               {"Test page", "", 0, 0},
                               {script, script, 0x9, 0},
                               {"Press <b>Enter</b> to start.", "", 0, 0},
                               {"</p>\n<table><tbody><tr><td>", "</p>\n<table><tbody><tr><td>", 0x9, 0},
                               {"2024", "2024", 0x3, 0},
                               {"</td><td>", "</td><td>", 0x9, 0},
                               {"Cell text here.", "", 0, 0},
                               {"</td></tr></tbody></table>\n</body></html>\n", "</td></tr></tbody></table>\n</body></html>\n", 0x9, 0},
                           }));
    // The inline pair is one protected phrase whose gap is the word.
    EXPECT_EQ(Ranges(t, 4), (std::vector<std::array<int16_t, 3>>{{16, 6, 17}}));
    // 40008 comes up after an import without problems; the faulty pages in the later test must not
    // show it.
    EXPECT_TRUE(Shown(rec, 40008));
    EXPECT_FALSE(fs::exists(t.Io().GetProblemFilePath()));
    // The document's own text: the markup and sentences make up the page again.
    EXPECT_EQ(Joined(t.Entries(), false), kPage);
}

TEST(LoadSgml, TheCatalogDecidesWhatIsTextAndWhatIsMarkup)
{
    CmsgScopedRecorder rec;
    const std::string body = "<p>Keep <font color=\"red\">this</FONT> text.</p><script>var secret = \"code\";</script>";
    {
        // Not a catalog: the file is the one DTD, and without an ignore table the script is text.
        CtestIoDoc t(true);
        WriteFile(t.File("page.html"), Page(body));
        const std::string dtd = std::string(BRENNIC_DTD_DIR) + "/loose.dtd";
        EXPECT_GT(t.Io().LoadSgml(t.File("page.html").c_str(), dtd.c_str(), 0, 0), 0);
        EXPECT_TRUE(AnySentenceHolds(t, "secret"));
        EXPECT_NE(Joined(t.Entries(), false).find("<font color=\"red\">this</FONT>"), std::string::npos)
            << "no REMOVE: every tag stays";
    }
    {
        // A catalog with a remove table drops the listed tags, keeping the text between them.
        CtestIoDoc t(true);
        WriteFile(t.File("page.html"), Page(body));
        // The table lists only the opening tag, in capitals, yet the small-letter opening tag with
        // its attribute and the closing tag must both go, which leaves one sentence, "Keep this
        // text." The catalog names this table without a folder, so it is written beside the
        // catalog.
        WriteFile(t.File("remove.tbl"), "<FONT>\n");
        WriteFile(t.File("my.cat"), "DTD " + std::string(BRENNIC_DTD_DIR) + "/loose.dtd\nIGNORE " +
                                       std::string(BRENNIC_DTD_DIR) + "/htmlignr.tbl\nREMOVE remove.tbl\n");
        EXPECT_GT(t.Io().LoadSgml(t.File("page.html").c_str(), t.File("my.cat").c_str(), 0, 0), 0);
        EXPECT_TRUE(AnySentenceHolds(t, "Keep this text."));
        EXPECT_FALSE(AnySentenceHolds(t, "secret"));
    }
}

TEST(LoadSgml, ProblemsAreToldOnceAndErrorsKeepTheirFile)
{
    struct Dcase
    {
        const char* name;
        std::string body;
        int answer;
        unsigned message;
        bool fileKept;
        int32_t result;
    };
    // The stray closing tags count as warnings and leave no problem file. The attribute without a
    // value is an error and leaves one whichever way the user answers; only the answer decides
    // between one imported sentence and none.
    const Dcase cases[] = {
        {"three warnings", "<p>a</q></p><p>b</q></p><p>c</q></p>", CmsgResult::kYes, 40085, false, 3},
        {"one error, go on", "<p a=>x</p>", CmsgResult::kYes, 40084, true, 1},
        {"one error, stop", "<p a=>x</p>", CmsgResult::kNo, 40098, true, 0},
    };
    for (const Dcase& c : cases) {
        CmsgScopedRecorder rec;
        // The answer has to be waiting before the import, because the question comes up inside
        // LoadSgml.
        rec->QueueAnswer(c.answer);
        CtestIoDoc t(true);
        // Gives the document the one empty entry that a stopped import has to leave behind,
        // checked below.
        t.Add("");
        WriteFile(t.File("page.html"), Page(c.body));
        EXPECT_EQ(t.Io().LoadSgml(t.File("page.html").c_str(), kHtmlCatalog.c_str(), 1, 0), c.result) << c.name;
        EXPECT_TRUE(Shown(rec, c.message)) << c.name;
        EXPECT_FALSE(Shown(rec, 40008)) << c.name;
        EXPECT_EQ(fs::exists(t.Io().GetProblemFilePath()), c.fileKept) << c.name;
        if (c.answer == CmsgResult::kNo) {
            // Stopping leaves the fresh document as it was: one empty entry.
            EXPECT_EQ(t.Entries(), (std::vector<CtestIoDoc::Dentry>{{"", "", 0, 0}})) << c.name;
            EXPECT_FALSE(Shown(rec, 40084)) << c.name;
        }
    }
}

TEST(LoadSgml, TextThatIsNotShiftJisIsAskedAboutOnce)
{
    CmsgScopedRecorder rec;
    {
        CtestIoDoc t(false);
        t.Add("");
        // 0x82 opens a double-byte character, but the next byte is 0x3C, the start of the closing
        // tag, below the lowest trail byte 0x40, so the pair is not Shift-JIS.
        WriteFile(t.File("bad.html"), Page("<p>\x82</p>"));
        rec->QueueAnswer(CmsgResult::kNo);
        // Refusing here answers -1, unlike the 0 of an import stopped over markup errors.
        EXPECT_EQ(t.Io().LoadSgml(t.File("bad.html").c_str(), kHtmlCatalog.c_str(), 1, 0), -1);
        EXPECT_TRUE(Shown(rec, 40086));
        EXPECT_EQ(t.Entries(), (std::vector<CtestIoDoc::Dentry>{{"", "", 0, 0}}));
    }
    {
        // Every chunk of the file spoilt: more than ten give up.
        rec->Clear();
        CtestIoDoc t(false);
        std::string body;
        // Each piece is 32,765 letters and the two bad bytes, 32,767 in all, so the bad pairs lie
        // evenly over some 393,000 bytes and the twelve of them pass the limit of ten.
        for (int i = 0; i < 12; ++i) body += std::string(0x7FFF - 2, 'a') + "\x82\x20";
        WriteFile(t.File("bad.html"), Page("<p>" + body + "</p>"));
        EXPECT_EQ(t.Io().LoadSgml(t.File("bad.html").c_str(), kHtmlCatalog.c_str(), 1, 0), -2002);
        EXPECT_TRUE(Shown(rec, 40088));
    }
}

TEST(LoadSgml, JapaneseAndEnglishPagesAreCutByTheirOwnSegmenter)
{
    struct Dcase
    {
        bool ej;
        std::string text;
        int32_t sentences;
    };
    const Dcase cases[] = {
        {true, "<p>First one. Second one.</p>", 2},
        {false, "<p>" + Sjis("これは一文目です。これは二文目です。") + "</p>", 2},
    };
    for (const Dcase& c : cases) {
        CmsgScopedRecorder rec;
        CtestIoDoc t(c.ej);
        WriteFile(t.File("page.html"), Page(c.text));
        // The call is the same for both pages; the flag the document was made with picks the
        // segmenter. The English text is cut at a full stop and a space, the Japanese at its own
        // full stop with no space after it.
        EXPECT_EQ(t.Io().LoadSgml(t.File("page.html").c_str(), kHtmlCatalog.c_str(), 1, 0), c.sentences) << c.ej;
    }
}
