/*
 * Prints and previews documents in the running program and checks what comes out. For printing,
 * the fixture makes the calls of a print job itself, drawing onto a cairo PDF surface, and the
 * tests read the finished file back with pdftotext. The preview tests drive the preview window and
 * count the white sheets in pixels read from the screen, so they need a visible X11 display. Each
 * print job also leaves its text area in the fixture, from which the markup test works out where
 * the column line lies in the PDF.
 */
#include "modules/data/CdataAppParam.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroPreviewView.h"
#include "project/CtaMiroPrintout.h"
#include "project/CtaMiroView.h"

#include "AppTestHome.h"
#include "RunningAppTest.h"
#include "WxAppTestSession.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/uiaction.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

class CtaMiroPrint : public RunningAppTest {
protected:
    // A contract of numbered articles, long enough for several pages.
    CtaMiroView* OpenContract(int articles)
    {
        const auto file = m_home.Root() / "契約書.txt";
        // Binary mode writes the UTF-8 bytes and the bare line feeds unchanged.
        std::ofstream out(file, std::ios::binary);
        for (int i = 1; i <= articles; ++i)
            out << "第" << i << "条　甲は乙に対し、本契約に基づく業務を誠実に遂行するものとする。\n";
        out.close();
        auto* doc = CtaMiroOpenDocumentFile(file.string());
        Pump();
        return ViewOf(doc);
    }

    // Prints the view's document on A4 at 600 dots per inch into a PDF through a cairo surface, as
    // a printer's context would take it; duringJob runs once the job is paginated. Answers the
    // number of pages, 0 when the job failed.
    int PrintToPdf(CtaMiroView& view, const std::filesystem::path& pdf, const std::function<void()>& duringJob = {})
    {
        // A4 is 8.27 by 11.69 inches, which at 600 dots per inch gives 4961 by 7016 pixels. The
        // PDF surface has the same sheet in points, 595 by 842.
        const int width = 4961, height = 7016;
        cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), 595.0, 842.0);
        cairo_t* cr = cairo_create(surface);
        // The printout draws in printer pixels and the surface measures in points, so all is
        // scaled by 0.12: 4961 pixels become 595.3 points.
        cairo_scale(cr, 72.0 / 600.0, 72.0 / 600.0);
        int pages = 0;
        {
            // The block ends the device context, and the graphics context it owns, before cr is
            // destroyed below.
            wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
            CtaMiroPrintout printout(view, "pairs");
            printout.SetDC(&dc);
            printout.SetPPIPrinter(600, 600);
            printout.SetPPIScreen(96, 96);
            printout.SetPageSizePixels(width, height);
            printout.SetPaperRectPixels(wxRect(0, 0, width, height));
            // The printout has to know its DC, resolutions and paper size before this call, as
            // pagination depends on them. The page count is asked for only afterwards.
            printout.OnPreparePrinting();
            int minPage = 0, from = 0, to = 0;
            printout.GetPageInfo(&minPage, &pages, &from, &to);
            EXPECT_EQ(minPage, 1);
            printout.OnBeginPrinting();
            if (duringJob)
                duringJob();
            // A job without pages or one that refuses to begin sets the count to 0, which skips
            // both the page loop and OnEndDocument; OnEndPrinting still runs.
            if (pages < 1 || !printout.OnBeginDocument(1, pages))
                pages = 0;
            for (int page = 1; page <= pages; ++page) {
                EXPECT_TRUE(printout.HasPage(page));
                EXPECT_TRUE(printout.OnPrintPage(page));
                // Emits the drawn page and starts a blank one; without it all pages would be drawn
                // over each other.
                cairo_show_page(cr);
            }
            if (pages > 0)
                printout.OnEndDocument();
            printout.OnEndPrinting();
            // Copied while the printout still exists, because the layout is reached through it. If
            // there is no layout, m_body keeps its earlier value.
            if (const CprintLayout* layout = printout.GetLayout())
                m_body = layout->GetBody();
        }
        cairo_destroy(cr);
        // Finishing the surface completes the PDF file, so callers can read it as soon as this
        // method returns.
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        return pages;
    }

    DprintRect m_body;  // the text area of the last job printed, in device units
};

std::string RunText(const std::string& command)
{
    std::string text;
    // The pipe is closed on each way out; a null pointer is not passed to pclose.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return text;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) text.append(buffer.data(), n);
    return text;
}


// How many sheets of paper the preview canvas shows: white runs wide enough to be a sheet, read
// from the screen on the row just below the top edge of the first sheet (above any text).
int SheetsShown(wxWindow* canvas)
{
    // Ten rounds of painting and event handling, at least 200 ms in all, let the canvas reach the
    // screen before it is read.
    for (int i = 0; i < 10; ++i) {
        canvas->Update();
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    const wxRect rect = canvas->GetScreenRect();
    const std::vector<unsigned char> rgb =
        ReadScreenRgb(wxGetX11Display(), rect.x, rect.y, rect.width, rect.height);
    // A capture of the wrong size answers -1, which equals no expected count and keeps the pixel
    // lookup below inside the buffer.
    if (rgb.size() != static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 3) return -1;
    auto white = [&](int x, int y) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(rect.width) + static_cast<size_t>(x)) * 3];
        return p[0] > 250 && p[1] > 250 && p[2] > 250;
    };
    // The first row with any white pixel is taken as the top edge of the sheets.
    int top = -1;
    for (int y = 0; y < rect.height && top < 0; ++y)
        for (int x = 0; x < rect.width; ++x)
            if (white(x, y)) {
                top = y;
                break;
            }
    // The counting row lies four pixels below that edge; without white, or without room for that
    // row, there is no sheet to count.
    if (top < 0 || top + 4 >= rect.height) return 0;
    int sheets = 0, run = 0;
    // Runs one step past the last column, so a white run that touches the right edge is closed and
    // counted too.
    for (int x = 0; x <= rect.width; ++x) {
        if (x < rect.width && white(x, top + 4)) {
            ++run;
            continue;
        }
        // Narrower white runs, under 40 pixels, are not sheets.
        if (run >= 40) ++sheets;
        run = 0;
    }
    return sheets;
}

TEST_F(CtaMiroPrint, APairDocumentPrintsToAPdfWithHeaderFooterAndItsJapanese)
{
    CtaMiroView* view = OpenContract(120);
    ASSERT_NE(view, nullptr);

    const auto folder = std::filesystem::path(BRENNIC_SCREENSHOT_DIR) / "printouts";
    std::filesystem::create_directories(folder);
    const auto pdf = folder / "pairs.pdf";
    // The callback runs between pagination and the first page, the moment at which the view must
    // report that it is printing and refuse these commands.
    const int pages = PrintToPdf(*view, pdf, [&] {
        EXPECT_TRUE(view->IsPrinting());
        for (unsigned id : {57607u, 57609u, 36021u})
            EXPECT_FALSE(view->UpdateCommand(id).enabled) << id << ": commands wait while a job is paginated";
    });
    ASSERT_GE(pages, 3);
    EXPECT_FALSE(view->IsPrinting());

    const std::string second = RunText("pdftotext -f 2 -l 2 '" + pdf.string() + "' -");
    EXPECT_NE(second.find("Page: 2/" + std::to_string(pages)), std::string::npos) << second;
    const std::string first = RunText("pdftotext -f 1 -l 1 '" + pdf.string() + "' -");
    EXPECT_NE(first.find("契約書"), std::string::npos) << "the title without its extension heads page 1";
    // The 条 right after the digit keeps this search from matching 第10条 or 第100条.
    const size_t one = first.find("第1条");
    EXPECT_NE(first.find("甲は乙に対し"), std::string::npos) << "Japanese intact";
    const size_t two = first.find("第2条");
    EXPECT_NE(one, std::string::npos) << first;
    EXPECT_NE(two, std::string::npos);
    EXPECT_LT(one, two) << "pairs in order";
    // Called for the image of page 1 it leaves beside the PDF, not for its text.
    RunText("pdftoppm -r 40 -f 1 -l 1 -png '" + pdf.string() + "' '" + (folder / "pairs-page").string() + "'");
}

TEST_F(CtaMiroPrint, ThePreviewOpensAndReopensAtThePageItWasLeftAt)
{
    CtaMiroView* view = OpenContract(120);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->RunCommand(57609));
    Pump();
    CtaMiroPreviewView* preview = view->GetPreviewView();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->GetPreview(), nullptr);
    EXPECT_EQ(preview->GetPreview()->GetCurrentPage(), 1) << "the editor shows the first sentence";
    EXPECT_GE(preview->GetPreview()->GetMaxPage(), 3);
    ASSERT_TRUE(preview->GetPreview()->SetCurrentPage(2));
    Pump();
    shootFrame(preview, "print-preview.png");
    preview->Close();
    Pump();
    // Closing ends the preview window, so the old pointer is not used again; the view hands out a
    // new one for the next preview.
    EXPECT_EQ(view->GetPreviewView(), nullptr);

    ASSERT_TRUE(view->RunCommand(57609));
    Pump();
    preview = view->GetPreviewView();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPreview()->GetCurrentPage(), 2);
    preview->Close();
    Pump();
}

TEST_F(CtaMiroPrint, ThePreviewShowsTwoFacingPagesWhenAskedAndKeepsThatForTheNextPreview)
{
    CtaMiroView* view = OpenContract(120);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->RunCommand(57609));
    Pump();
    CtaMiroPreviewView* preview = view->GetPreviewView();
    ASSERT_NE(preview, nullptr);
    wxWindow* canvas = preview->GetPreview()->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    // A wide window and a small zoom leave room for two whole sheets. SheetsShown sees only what
    // is on screen, so a sheet outside the window would be missed.
    preview->SetSize(1200, 800);
    preview->GetPreview()->SetZoom(35);
    Pump();
    EXPECT_EQ(SheetsShown(canvas), 1);
    wxButton* pages = preview->GetPagesButton();
    ASSERT_NE(pages, nullptr);
    // The button names the mode it switches to: it offers two pages while one is shown, and one
    // page while two are shown.
    EXPECT_EQ(pages->GetLabelText().utf8_string(), "2 ページ(T)");
    wxWindow* close = preview->FindWindow(wxID_PREVIEW_CLOSE);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetLabel().utf8_string().rfind("閉じる", 0), 0u) << "the toolkit's labels in the program's language";

    wxUIActionSimulator mouse;
    // Half the button's size added to its corner puts the pointer in the middle.
    mouse.MouseMove(pages->GetScreenRect().GetPosition() + pages->GetSize() / 2);
    mouse.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return pages->GetLabelText().utf8_string() == "1 ページ(O)"; }, std::chrono::seconds(10)));
    EXPECT_EQ(SheetsShown(canvas), 2) << "the current page and the next side by side";
    shootFrame(preview, "print-preview-two-pages.png");
    // In two-page mode the sheet on the right is the page after the current one, and the last page
    // has none.
    ASSERT_TRUE(preview->GetPreview()->SetCurrentPage(preview->GetPreview()->GetMaxPage()));
    EXPECT_EQ(SheetsShown(canvas), 1) << "the last page faces nothing";
    preview->Close();
    Pump();

    ASSERT_TRUE(view->RunCommand(57609));
    Pump();
    preview = view->GetPreviewView();
    ASSERT_NE(preview, nullptr);
    // Nothing was clicked in this new preview, so the label shows that the mode was carried over
    // from the one closed before.
    EXPECT_EQ(preview->GetPagesButton()->GetLabelText().utf8_string(), "1 ページ(O)");
    preview->SetSize(1200, 800);
    preview->GetPreview()->SetZoom(35);
    ASSERT_TRUE(preview->GetPreview()->SetCurrentPage(1));
    EXPECT_EQ(SheetsShown(preview->GetPreview()->GetCanvas()), 2) << "the next preview opens with two pages";
    preview->Close();
    Pump();
}

// A Japanese page of markup, its sentences given long English translations, one with Latin words.
const char kPage[] =
    "<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\"><title>製品案内</title></head>\n<body>\n"
    "<h1>製品案内</h1>\n"
    "<p>当社の装置は、工場の生産性を高めるために開発され、Production Line Controller Series として長年にわたって多くのお客様に使用されてきました。</p>\n"
    "<p>詳しくは<a href=\"https://example.com/contact/form/index.html\" title=\"お問い合わせ\">窓口</a>へ連絡してください。</p>\n"
    "</body></html>\n";

TEST_F(CtaMiroPrint, APageOfMarkupPrintsItsSentencesEachInsideItsColumn)
{
    namespace fs = std::filesystem;
    // The DTD folder goes into the private installation before the page of markup is opened.
    fs::copy(BRENNIC_DTD_DIR, m_home.Root() / "inst" / "common" / "DTD",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path page = m_home.Root() / "page.html";
    std::ofstream(page, std::ios::binary) << kPage;
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile(page.string()));
    Pump();
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    CtaMiroView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    CdataNBase* pair = doc->GetPairDoc();
    ASSERT_GE(pair->GetSentCount(), 4);
    // Sentences are numbered from 1 up to and including the count. Each gets the same long
    // translation, so that lines must wrap inside the right-hand column.
    for (int32_t s = 1; s <= pair->GetSentCount(); ++s)
        ASSERT_EQ(pair->SetText(s, 1, "The equipment of our company was developed to raise the productivity of factories "
                                      "and has been used by many customers over many years.", 1, 1, 1), 0);

    // The European face smaller than the Japanese one: the markup of the Japanese column is
    // measured with the face it is drawn in, or it runs over into the other column.
    DfontSetting& fonts = m_app->GetAppParam()->GetFontSetting();
    // The whole Japanese setting is copied first, so the two faces differ in height only.
    // Multiplying before dividing keeps the integer result: a height of 20 becomes 12.
    fonts.lfEuropean = fonts.lfJapanese;
    fonts.lfEuropean.lfHeight = fonts.lfJapanese.lfHeight * 6 / 10;

    // The preview, chosen from the menu, lays the pairs out as the printer gets them.
    ASSERT_TRUE(ChooseMenu(57609));
    Pump();
    CtaMiroPreviewView* preview = view->GetPreviewView();
    ASSERT_NE(preview, nullptr);
    shootFrame(preview, "print-preview-markup.png");
    preview->Close();
    Pump();

    const auto folder = fs::path(BRENNIC_SCREENSHOT_DIR) / "printouts";
    fs::create_directories(folder);
    // Both sides in pairs, then the original alone and the translation alone in paragraphs.
    for (int layout : {2, 0, 1}) {
        SCOPED_TRACE(layout);
        // The setting belongs to the program's parameters, not to the job, so it must be set
        // before the printout lays out its pages.
        m_app->GetAppParam()->GetPrintSetting().TYPE = layout;
        const auto pdf = folder / ("page-" + std::to_string(layout) + ".pdf");
        ASSERT_GE(PrintToPdf(*view, pdf), 1);

        // Each word as pdftotext finds it: its left and right edge in points, and its text.
        const double middle = (m_body.left + (m_body.right - m_body.left) / 2) * 72.0 / 600.0;
        // With -bbox, pdftotext writes one line of markup for each word, with its edges as
        // attributes in points. The column line was brought to the same unit above: pixel 2480 at
        // 600 dots per inch is 297.6 points.
        std::istringstream boxes(RunText("pdftotext -bbox '" + pdf.string() + "' -"));
        std::string all;
        for (std::string line; std::getline(boxes, line);) {
            // Lines without both edges, such as the page and document tags, hold no word and are
            // passed over.
            const size_t xMin = line.find("xMin=\""), xMax = line.find("xMax=\""), open = line.find('>');
            if (xMin == std::string::npos || xMax == std::string::npos || open == std::string::npos)
                continue;
            const std::string word = line.substr(open + 1, line.rfind("</word>") - open - 1);
            // A space follows each word, so a phrase searched for below is found only if pdftotext
            // read it as one unbroken word.
            all += word + " ";
            // Six characters are skipped to get past the attribute's name, equals sign and quote;
            // stod then stops at the closing quote.
            const double left = std::stod(line.substr(xMin + 6)), right = std::stod(line.substr(xMax + 6));
            // Only the paired layout has two columns. A word is at fault if it starts left of the
            // line and ends more than half a point beyond it; a smaller overlap is allowed.
            if (layout == 2 && left < middle && right > middle + 0.5)
                ADD_FAILURE() << "runs over the column line at " << middle << ": " << word << " " << left << "-" << right;
        }
        // Layout 1 prints the translation alone, so the Japanese text is looked for in the other
        // two.
        if (layout != 1) {
            EXPECT_NE(all.find("当社の装置は、"), std::string::npos) << all;
            EXPECT_NE(all.find("窓口"), std::string::npos) << "the sentence with a link: " << all;
            if (layout == 2) {
                EXPECT_NE(all.find("詳しくは窓口へ連絡してください。"), std::string::npos) << "a pair as the editor shows it";
            }
        }
        if (layout != 0) {
            EXPECT_NE(all.find("productivity"), std::string::npos) << all;
        }
        // The tags are searched for in escaped form because the -bbox output is itself markup,
        // where a printed < appears as &lt;.
        for (const char* between : {"&lt;/title&gt;", "&lt;body&gt;", "&lt;h1&gt;", "&lt;/h1&gt;", "&lt;p&gt;", "&lt;/p&gt;"}) {
            EXPECT_EQ(all.find(between), std::string::npos) << "the markup between the sentences: " << between << "\n" << all;
        }
    }
}

}  // namespace
