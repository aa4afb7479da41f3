// Frame time of the pair display on a 20,000-entry contract in a 1,000 x 700 editor: one screen
// laid out and painted into a memory bitmap after a jump to the end, and after an edit in the middle
// sentence; compared with one plain DrawText per row and side of the same visible text (same fonts,
// same bitmap, converted from Shift-JIS per call as the display does). Layout alone is timed on the
// recording surface. Run under xvfb-run.
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/edit/CeditNDispPair.h"
#include "modules/edit/CeditNPaint.h"
#include "modules/edit/CeditNRecordSurface.h"
#include "modules/edit/CeditNWxSurface.h"
#include "modules/edit/IeditNEditor.h"
#include "codepage/CodePage.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Takes its own copy, so sorting leaves the caller's order alone. The list must not be empty,
// because the middle element is read without a check. With an even count it returns the upper of
// the two middle values: 50 samples give index 25, the 26th smallest.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs prepare and then frame, with only frame between the two clock readings, so setup work never
// enters the result. A nullptr for prepare becomes an empty std::function, which the test in the
// loop skips. runs has to be at least 1 for Median to have a value.
double TimeMs(const std::function<void()>& prepare, const std::function<void()>& frame, int runs = 50)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        if (prepare) prepare();
        const auto t0 = Clock::now();
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return Median(ms);
}

// Plays the editor window for the display code with a fixed 1,000 x 700 client area. It owns
// neither doc nor display; main points them at its locals once those exist. rows is a placeholder
// until the paint object knows its line height.
class BenchEditor : public IeditNEditor
{
public:
    CdataNBase* doc = nullptr;
    CeditNDisplay* display = nullptr;
    int32_t rows = 1;
    CdataNBase* GetDocument() override { return doc; }
    int32_t GetClientWidth() override { return 1000; }
    int32_t GetClientHeight() override { return 700; }
    int32_t GetVisibleRows() override { return rows; }
    int32_t GetMargin() override { return 4; }
    bool IsEJ() override { return false; }
    bool ShowsThirdColumn() override { return false; }
    bool IsActive() override { return true; }
    CeditNDisplay* GetDisplay() override { return display; }
    void SetCaretPos(int32_t s, int32_t o, int32_t sub, int16_t side) override
    {
        // main sets display only after the display's own Init, so a caret call that comes earlier
        // has nowhere to go and is dropped.
        if (display) display->SetCaretPos(s, o, static_cast<int16_t>(sub), side);
    }
};

// Characters of code page 932 all lie in the Basic Multilingual Plane, so one UTF-16 unit is one
// whole character and can be appended singly. The plain reference calls this inside its timed
// frame, so the conversion is part of its cost.
wxString Wide(const std::string& sjis)
{
    std::u16string w;
    codepage::ToUTF16(932, sjis, w);
    wxString out;
    for (char16_t c : w) out += wxUniChar(static_cast<unsigned>(c));
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    // The application object has to be in place before wxEntryStart, which then uses it instead of
    // creating one.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    constexpr int kEntries = 20000;
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("pairdisplay_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    int rc = 0;
    {
        // These objects live in a block of their own so that the surface and the fonts are
        // destroyed while wx is still running, and the document before its folder is removed. The
        // link comes before the document that gets its address, so it is also destroyed after it.
        CdataNEditLink link;
        CdataNBase doc;
        doc.Init(&link, 0, folder.c_str(), folder.c_str(), 1);
        // The pair-document benchmark's entries.
        const std::string org = "\x91\xE6\x82\x50\x8F\xF0\x81\x40\x96\x7B\x8C\x5F\x96\xF1\x82\xCD\x81\x41\x94\x83\x8E\xE5"
                                "\x82\xC6\x94\x84\x8E\xE5\x82\xC6\x82\xCC\x8A\xD4\x82\xC5\x92\xF7\x8C\x8B\x82\xB3\x82\xEA\x82\xE9\x81\x42";
        const std::string trn = "Article 1. This Agreement is entered into by and between the Buyer and the Seller.";
        for (int i = 0; i < kEntries; ++i)
            doc.InsertSent(doc.GetLineCount(), org.c_str(), trn.c_str(), MakeEntryHeader(0, 0, 0, 0, 0, -1), nullptr, 0, 1);

        LOGFONTA font;
        font.lfHeight = -14;
        SetFaceName(font, "Noto Sans CJK JP");

        BenchEditor editor;
        editor.doc = &doc;
        CeditNWxSurface surface(nullptr, wxSize(1000, 700));
        CeditNPaint paint;
        paint.Init(&editor, doc.GetColorTable(), &surface);
        paint.SetFonts(font, font);
        // The line height is asked for only after SetFonts, as it depends on the font. Integer
        // division drops a partly visible row: at a line height of 20, 692 / 20 gives 34 rows. The
        // editor needs this count before RecalcLayout below.
        editor.rows = (700 - 8) / paint.GetLineHeight();
        CeditNDispPair display;
        display.Init(&editor, &paint);
        editor.display = &display;
        display.RecalcLayout(0);

        const int32_t last = doc.GetSentCount();
        // Sentence numbers start at 1, so the sentence count is also the number of the last
        // sentence. Each run lays that sentence out, places it at the bottom and repaints the
        // screen.
        const double endFrame = TimeMs(nullptr, [&] {
            display.SetBottomRow(last, display.LayoutSent(last));
            display.Redraw(0, 1, -1, 6);
        });

        // The visible text of the same screen, row by row and side, for the plain reference.
        std::vector<std::pair<int32_t, std::string>> lines[2];
        // This reads the rows left by the last timed frame, so it has to come before the display
        // is scrolled to the middle sentence.
        const auto& rows = display.Rows();
        // Counting from 1 lets the body look at row r - 1 for the first row too.
        for (int32_t r = 1; r <= editor.rows; ++r) {
            const auto& e = rows[static_cast<size_t>(r)];
            // Sentence number 0 marks a row that shows no sentence.
            if (e.sent == 0) continue;
            for (int side = 0; side < 2; ++side) {
                // A row stores only where its text ends on each side. It starts where the row
                // above ended if that belongs to the same sentence, otherwise at 0. With ends of
                // 30 and 52 in two rows of one sentence, the second holds bytes 30 to 51. A side
                // whose text has run out has equal ends and adds no line.
                const int32_t start = (rows[static_cast<size_t>(r - 1)].sent == e.sent) ? rows[static_cast<size_t>(r - 1)].end[side] : 0;
                if (e.end[side] > start) {
                    const char* t = doc.GetText(e.sent, static_cast<uint16_t>(side), 1);
                    // The y position is that of the row below the top margin: with a line height
                    // of 20, row 3 is drawn at 44.
                    lines[side].emplace_back((r - 1) * paint.GetLineHeight() + 4, std::string(t + start, t + e.end[side]));
                }
            }
        }
        wxFont wxf(wxFontInfo(wxSize(0, 14)).FaceName("Noto Sans CJK JP"));
        const double plainFrame = TimeMs(nullptr, [&] {
            // wxMemoryDC needs a non-const bitmap to select it. The DC is created anew for each
            // frame and releases the bitmap when the frame ends, since a bitmap may be selected
            // into only one DC at a time.
            wxMemoryDC dc(const_cast<wxBitmap&>(surface.GetBitmap()));
            dc.SetFont(wxf);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            for (int side = 0; side < 2; ++side)
                for (const auto& [y, text] : lines[side])
                    dc.DrawText(Wide(text), side == 0 ? display.GetOrgTextLeft() + 4 : display.GetTrsTextLeft() + 4, y);
        });

        // An edit in the middle sentence and its repaint.
        const int32_t mid = last / 2;
        // Starting three sentences above the edited one brings it into view, so that the update
        // has something to repaint.
        display.SetTopRow(mid - 3, 1);
        display.Redraw(0, 1, -1, 6);
        int n = 0;
        const double editFrame = TimeMs(
            [&] {
                // Each run edits a fresh copy of the translation, so the text changes length
                // without growing from run to run. Between 0 and 4 letters go in at byte 8, after
                // "Article ": the fourth run gives "Article xxx1. This". As this is the prepare
                // step, storing the text is not timed, only UpdateSent.
                std::string t = trn;
                t.insert(8, std::string(static_cast<size_t>(n++ % 5), 'x'));
                doc.SetText(mid, 1, t.c_str(), 1, 1, 0);
                doc.FlushCurSent();
            },
            [&] { display.UpdateSent(mid, 0, 1); });

        // Layout alone on the recording surface.
        CeditNRecordSurface rec;
        // A fixed character width takes the place of measuring with real fonts.
        rec.charWidth = 8;
        BenchEditor recEditor;
        recEditor.doc = &doc;
        CeditNPaint recPaint;
        recPaint.Init(&recEditor, doc.GetColorTable(), &rec);
        // The row count is worked out again from this paint object's own line height, which need
        // not equal that of the bitmap display.
        recEditor.rows = (700 - 8) / recPaint.GetLineHeight();
        CeditNDispPair recDisplay;
        recDisplay.Init(&recEditor, &recPaint);
        recEditor.display = &recDisplay;
        recDisplay.RecalcLayout(0);
        // The same jump as in the first measurement but without Redraw, which leaves the painting
        // out.
        const double layout = TimeMs(nullptr, [&] { recDisplay.SetBottomRow(last, recDisplay.LayoutSent(last)); });

        std::printf("pair display, %d entries, editor 1000 x 700, %d rows (median of 50)\n", kEntries, editor.rows);
        std::printf("  jump to the end, layout + paint: %8.2f ms per frame\n", endFrame);
        std::printf("  plain DrawText per row and side: %8.2f ms per frame\n", plainFrame);
        std::printf("  ratio display / plain:           %8.2f\n", endFrame / plainFrame);
        std::printf("  edit in the middle + repaint:    %8.2f ms per frame (ratio %.2f)\n", editFrame, editFrame / plainFrame);
        std::printf("  layout alone (recording surface):%8.3f ms\n", layout);
        // If either side collected no text, the plain frame drew less than the display did and the
        // ratio means nothing, so the exit code reports it although the figures are printed.
        if (lines[0].empty() || lines[1].empty()) rc = 1;
    }
    std::filesystem::remove_all(folder);
    wxEntryCleanup();
    return rc;
}
