/*
 * Checks how CprintLayout breaks sentence pairs into lines and pages and draws them. Paginate
 * measures the text of a fake source on a recording surface and keeps byte counts per line and
 * offsets per page; PrintPage then draws one page from them. Tests compare these records with the
 * recorded text and line calls. Fixed character widths make each break predictable. Header and
 * footer fields, dates and font scaling are checked separately.
 */
#include "FakePrintSource.h"
#include "modules/edit/CeditNRecordSurface.h"
#include "modules/print/CprintLayout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Shift-JIS あいうえお
const std::string kA = "\x82\xa0", kI = "\x82\xa2", kU = "\x82\xa4";

// Fake metrics: a one-byte character is 8 wide, a two-byte one 16, lines are 16 high. With no
// margins and a header font of 10, a page 175 wide and 120 high has a body 160 wide (two
// columns of 80, nine one-byte characters each) and five lines.
struct PrintFixture {
    CeditNRecordSurface surface;
    FakePrintSource source;
    DprintSetting setting;
    DprintFonts fonts{};
    DprintRect page{0, 0, 175, 120};

    // Margins, sentence numbers and borders are off, so that a test turns on just what it needs
    // and the sizes above hold.
    PrintFixture()
    {
        setting.MLEFT = setting.MTOP = setting.MRIGHT = setting.MBOTTOM = 0;
        setting.SENTNUM = 0;
        setting.BORDER = 0;
        fonts.header.lfHeight = -10;
    }
    CprintLayout Paginated(int32_t previewStart = 0)
    {
        CprintLayout layout(setting);
        // EXPECT is used because the ASSERT macros need a function returning void.
        EXPECT_TRUE(layout.Paginate(surface, source, page, fonts, 254, 254, previewStart));
        return layout;
    }
};

// The character at offset i is i % 10, so a drawn piece shows where it was cut from.
std::string digits(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
    return s;
}

TEST(PrintFitText, BreaksLinesWordsAndCharacters)
{
    CeditNRecordSurface surface;
    CprintLayout layout{DprintSetting{}};
    // The width is in pixels and the result in bytes. Text that would fill the full 80 does not
    // fit: nine one-byte characters make 72 and pass, while eight of them plus a two-byte one make
    // 80, so the last goes down. In "abcd efghij" the space stays on the first line, hence 5. A
    // character wider than the line is still taken, otherwise the line would never advance.
    struct Case {
        std::string text;
        int32_t width;
        int32_t take;
        const char* what;
    } cases[] = {
        {"abc\r\ndef", 80, 5, "CR LF ends the line and is taken"},
        {"abc\rdef", 80, 4, "a lone CR"},
        {"abc\ndef", 80, 4, "a lone LF"},
        {"abcd efghij", 80, 5, "a word that fits on a line of its own goes down"},
        {"abcdefghijklmnop", 80, 9, "a word longer than a line is cut"},
        {"ab\x82", 80, 3, "a lead byte that ends the text is a character of its own"},
        {kA + kI + kU + kA + kI, 80, 8, "two-byte characters are twice as wide"},
        {"abcdefgh" + kA, 80, 8, "a two-byte character that does not fit goes down"},
        {kA + "b", 10, 2, "a character wider than the line goes alone on it"},
        {"", 80, 0, "nothing to take"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout.FitText(surface, c.text.data(), static_cast<int32_t>(c.text.size()), c.width), c.take)
            << c.what;
}

TEST(PrintPagination, PairsLeaveOneEmptyLineAndRunOnAtBothOffsets)
{
    PrintFixture f;
    // The first pair needs two lines, 9 + 3 bytes beside the single x, and a third stays empty.
    // Two lines are left on the page, so the second pair puts 2 * 9 = 18 bytes of either text
    // there. The 42 and 32 bytes left fit on the five lines of page 2.
    f.source.pairs = {{"aaaaaaaaaaaa", "x"}, {digits(60), digits(50)}};
    CprintLayout layout = f.Paginated();

    ASSERT_EQ(layout.GetLinesPerPage(), 5);
    const auto& pages = layout.GetPages();
    ASSERT_EQ(layout.GetPageCount(), 2);
    const auto& first = pages[0].lines;
    EXPECT_EQ(first[0].sentence, 1);
    EXPECT_EQ(first[0].originalBytes, 9);
    EXPECT_EQ(first[0].translationBytes, 1);
    // -1 marks a line that carries on a sentence begun earlier, so no number belongs beside it.
    EXPECT_EQ(first[1].sentence, -1);
    EXPECT_EQ(first[1].originalBytes, 3);
    EXPECT_EQ(first[2].originalBytes + first[2].translationBytes, 0) << "the empty line after a pair";
    EXPECT_EQ(first[3].sentence, 2);
    // The second pair carries on at the top of page 2 after 18 bytes of each text.
    EXPECT_EQ(pages[0].continueSentence, 2);
    EXPECT_EQ(pages[0].originalOffset, 18);
    EXPECT_EQ(pages[0].translationOffset, 18);
    EXPECT_EQ(pages[1].lines[0].sentence, -1);

    // Drops whatever was recorded before, so that the calls below come from PrintPage alone.
    f.surface.calls.clear();
    ASSERT_TRUE(layout.PrintPage(f.surface, f.source, 2));
    std::vector<std::string> texts;
    // The first body line of page 2 gives one text per column; both must begin at byte 18, not at
    // the start of the sentence.
    for (const auto& call : f.surface.Of("text"))
        if (call.y == layout.GetBody().top) texts.push_back(call.text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], digits(60).substr(18, 9));
    EXPECT_EQ(texts[1], digits(50).substr(18, 9));
}

TEST(PrintPagination, ParagraphsRunTogetherAndTheNextStartsOnTheNextLine)
{
    PrintFixture f;
    f.setting.TYPE = 0;
    // With this type the originals alone run on until a line break: "ab " and "cd\n" share a line
    // of 3 + 3 = 6 bytes. The line keeps the number of the sentence it begins with, so the next
    // one shows 3. A line not used has sentence 0.
    f.source.pairs = {{"ab ", "x"}, {"cd\n", "y"}, {"ef\n", "z"}};
    CprintLayout layout = f.Paginated();

    const auto& lines = layout.GetPages()[0].lines;
    EXPECT_EQ(lines[0].sentence, 1);
    EXPECT_EQ(lines[0].originalBytes, 6);
    EXPECT_EQ(lines[0].translationBytes, 0);
    EXPECT_EQ(lines[1].sentence, 3);
    EXPECT_EQ(lines[1].originalBytes, 3);
    EXPECT_EQ(lines[2].sentence, 0);

    // The line break is not drawn; the translation is not printed at all.
    f.surface.calls.clear();
    ASSERT_TRUE(layout.PrintPage(f.surface, f.source, 1));
    std::vector<std::string> texts;
    for (const auto& call : f.surface.Of("text"))
        if (call.y >= layout.GetBody().top && call.y < layout.GetBody().bottom) texts.push_back(call.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"ab cd", "ef"}));
}

TEST(PrintPagination, NumberColumnWidthFollowsTheLastSentenceNumber)
{
    struct Case {
        int sentences;
        int32_t width;
    } cases[] = {{3, 4 + 5 * 8}, {9999, 4 + 5 * 8}, {10000, 4 + 6 * 8}};
    // Room is kept for at least four digits and one more character: 4 + 5 * 8 = 44 for 3 and for
    // 9999 sentences. 10000 has five digits and needs 4 + 6 * 8 = 52.
    for (const Case& c : cases) {
        PrintFixture f;
        f.setting.SENTNUM = 1;
        f.page = {0, 0, 400, 120};
        f.source.pairs.assign(static_cast<size_t>(c.sentences), {"a", "b"});
        CprintLayout layout = f.Paginated();
        EXPECT_EQ(layout.GetNumberWidth(), c.width) << c.sentences;
    }
    PrintFixture translationOnly;
    translationOnly.setting.SENTNUM = 1;
    translationOnly.setting.TYPE = 1;
    translationOnly.source.pairs = {{"a", "b"}};
    EXPECT_EQ(translationOnly.Paginated().GetNumberWidth(), 0) << "numbers go with pairs only";
}

TEST(PrintPagination, TooSmallABodyGivesNoPagesAndNothingToPrint)
{
    PrintFixture f;
    f.page = {0, 0, 54, 120};  // a body 39 wide
    f.source.pairs = {{"a", "b"}};
    // Built by hand because Paginated expects success. After a failure the layout must hold no
    // pages, and printing must refuse without drawing text.
    CprintLayout layout(f.setting);
    EXPECT_FALSE(layout.Paginate(f.surface, f.source, f.page, f.fonts, 254, 254));
    EXPECT_FALSE(layout.IsPaginated());
    EXPECT_EQ(layout.GetPageCount(), 0);
    EXPECT_FALSE(layout.PrintPage(f.surface, f.source, 1));
    EXPECT_TRUE(f.surface.Of("text").empty());
}

TEST(PrintPagination, PreviewStartsAtThePageHoldingTheScrolledSentence)
{
    PrintFixture f;
    f.source.pairs.assign(200, {"aaaa", "bbbb"});
    CprintLayout layout = f.Paginated(120);
    // Searches the finished pages for the one where sentence 120 begins, counting from 1, so the
    // expected page does not rest on a fixed number.
    int32_t holding = 0;
    const auto& pages = layout.GetPages();
    for (size_t p = 0; p < pages.size(); ++p)
        for (const DprintLine& line : pages[p].lines)
            if (line.sentence == 120) holding = static_cast<int32_t>(p) + 1;
    // Were it page 1, a layout that ignored the start sentence would pass too.
    ASSERT_GT(holding, 1);
    EXPECT_EQ(layout.GetPreviewPage(), holding);
    EXPECT_EQ(layout.GetPageCount(), static_cast<int32_t>(pages.size()));
}

TEST(PrintHeaderFooter, SplitsAtUnescapedBars)
{
    using Parts = std::array<std::string, 3>;
    // The C++ literal stands for a\|b|c: the escaped bar stays in the first part and loses its
    // backslash. Missing parts are empty, and a fourth one is dropped.
    EXPECT_EQ(CprintLayout::SplitHeaderFooter("a\\|b|c"), (Parts{"a|b", "c", ""}));
    EXPECT_EQ(CprintLayout::SplitHeaderFooter("l|c|r|dropped"), (Parts{"l", "c", "r"}));
    EXPECT_EQ(CprintLayout::SplitHeaderFooter("||Page: &p/&P"), (Parts{"", "", "Page: &p/&P"}));
    EXPECT_EQ(CprintLayout::SplitHeaderFooter(""), (Parts{"", "", ""}));
}

TEST(PrintHeaderFooter, FieldCodesExpandInOnePass)
{
    PrintFixture f;
    f.source.pairs.assign(30, {"a", "b"});
    // The title itself contains a field code. It must come out as plain text, which fails if
    // expanded text is scanned again.
    f.source.title = "契約&D書.txt";
    f.source.path = "/nonexistent/契約書.txt";
    CprintLayout layout = f.Paginated();
    layout.locale = "ja_JP";
    layout.timeZone = "UTC";
    // 2019-05-01 15:05 UTC, the first day of an era
    layout.clock = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1556723100)); };
    const std::string count = std::to_string(layout.GetPageCount());
    struct Case {
        const char* text;
        std::string expanded;
    } cases[] = {
        {"&T", "契約&D書"},
        {"&f", "契約&D書.txt"},
        {"&F", "/nonexistent/契約書.txt"},
        {"Page: &p/&P", "Page: 2/" + count},
        {"&d &m", "2019/05/01 15:05"},
        {"&M", "午後3時5分"},
        {"&u|&V", "&u|&V"},
        {"&x&", "&x&"},
    };
    for (const Case& c : cases) EXPECT_EQ(layout.ExpandFieldCodes(c.text, 2), c.expanded) << c.text;
    const std::string era = layout.ExpandFieldCodes("&D", 2);
    EXPECT_NE(era.find("令和"), std::string::npos) << era;
    // The year is not checked, as the first year of an era can be written in more than one way.
    EXPECT_NE(era.find("年5月1日"), std::string::npos) << era;
}

TEST(PrintDrawing, RunsNumbersRulesHeaderAndFooter)
{
    PrintFixture f;
    f.setting.SENTNUM = 1;
    f.setting.BORDER = 1;
    f.setting.HSTR = "&T||";
    f.page = {0, 0, 400, 120};
    f.source.englishOriginal = true;
    // The original gives four runs, "ab", two single characters and "c"; the translation gives two
    // more, which makes the six expected below.
    f.source.pairs = {{"ab" + kA + kI + "c", "x" + kA}};
    CprintLayout layout = f.Paginated();
    f.surface.calls.clear();
    ASSERT_TRUE(layout.PrintPage(f.surface, f.source, 1));

    struct Drawn {
        std::string text;
        int font;
    };
    std::vector<Drawn> body;
    std::string number;
    for (const auto& call : f.surface.Of("text")) {
        // Header and footer lie at other heights. On the body's first line, text left of the body
        // belongs to the number column.
        if (call.y != layout.GetBody().top) continue;
        if (call.x < layout.GetBody().left)
            number = call.text;
        else
            body.push_back({call.text, call.font});
    }
    EXPECT_EQ(number, "   1");
    // The English original mixes its fonts, a character at a time for two-byte runs; the Japanese
    // translation keeps the Japanese font for its one-byte characters too.
    ASSERT_EQ(body.size(), 6u);
    EXPECT_EQ(body[0].text, "ab");
    EXPECT_EQ(body[0].font, 1);
    EXPECT_EQ(body[1].text, kA);
    EXPECT_EQ(body[2].text, kI);
    EXPECT_EQ(body[2].font, 0);
    EXPECT_EQ(body[3].text, "c");
    EXPECT_EQ(body[3].font, 1);
    EXPECT_EQ(body[4].text, "x");
    EXPECT_EQ(body[4].font, 0);

    // Two rules across, the number column's and the middle one.
    EXPECT_EQ(f.surface.Of("line").size(), 4u);
    // The header font stood in for the European one and was put back.
    EXPECT_EQ(f.surface.fonts[1].lfHeight, f.fonts.body[1].lfHeight);
    bool header = false, footer = false;
    for (const auto& call : f.surface.Of("text")) {
        if (call.text == "contract" && call.y == 0 && call.x == 0) header = true;
        // Nine characters of 8 are 72 wide, so text flush with the right edge of the 400 wide page
        // starts at 328. The test sets no footer, so this is the setting's own default.
        if (call.text == "Page: 1/1" && call.x == 400 - 9 * 8) footer = true;
    }
    EXPECT_TRUE(header);
    EXPECT_TRUE(footer);
}

TEST(PrintFonts, ScaleToThePrinterAndTakeTheBodySizeSetting)
{
    LOGFONTA header;
    header.lfHeight = -16;
    LOGFONTA editor[2];
    editor[0].lfHeight = -13;
    editor[1].lfHeight = -20;
    // The factor is 600 / 96 = 6.25: 16 gives 100, 13 gives 81.25 and is rounded to 81, and 20
    // gives 125. Heights stay negative, which in a LOGFONT means character height rather than cell
    // height. A body size of 0 keeps the editor's sizes.
    const DprintFonts scaled = CprintLayout::CreatePrintFonts(header, editor, 0, 96, 96, 600, 600);
    EXPECT_EQ(scaled.header.lfHeight, -100);
    EXPECT_EQ(scaled.body[0].lfHeight, -81);
    EXPECT_EQ(scaled.body[1].lfHeight, -125);
    // 12 points whatever the editor's sizes: 16 screen pixels, 100 printer pixels.
    const DprintFonts twelve = CprintLayout::CreatePrintFonts(header, editor, 12, 96, 96, 600, 600);
    EXPECT_EQ(twelve.body[0].lfHeight, -100);
    EXPECT_EQ(twelve.body[1].lfHeight, -100);
}

}  // namespace
