// Pagination of a 20,000-entry pair document side by side at 600 dots per inch with real font
// metrics (a memory context), against the plain reference of measuring every character of the
// same texts once with GetPartialTextExtents in the same fonts. Prints both times and the ratio.
// Run under xvfb-run.
#include "codepage/CodePage.h"
#include "modules/edit/CeditNWxSurface.h"
#include "modules/print/CprintLayout.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The literals here are UTF-8, while the layout is given its Japanese text in Shift-JIS.
std::string Sjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

// One wxUniChar for each UTF-16 unit is enough, since the characters of these texts need no
// surrogate pairs.
wxString Wide(const std::string& sjis)
{
    std::u16string w;
    codepage::ToUTF16(codepage::kShiftJIS, sjis, w);
    wxString out;
    for (char16_t c : w) out += wxUniChar(static_cast<unsigned>(c));
    return out;
}

// The entries of the pair-document benchmark: a contract article and its translation, numbered.
class BenchSource : public IprintSource {
public:
    explicit BenchSource(int entries)
    {
        for (int i = 1; i <= entries; ++i) {
            originals.push_back(Sjis("第" + std::to_string(i) + "条　本契約は、買主と売主との間で締結される。"));
            translations.push_back("Article " + std::to_string(i) +
                                   ". This Agreement is entered into by and between the Buyer and the Seller.");
        }
    }
    int32_t GetSentCount() override { return static_cast<int32_t>(originals.size()); }
    // Sentences count from 1, so sentence 1 is element 0, and side 0 is the original. The index is
    // not checked: callers must stay within 1 and GetSentCount().
    std::string GetSentText(int32_t sentence, int side) override
    {
        return (side == 0 ? originals : translations)[static_cast<size_t>(sentence - 1)];
    }
    // Each sentence is a paragraph of its own, so the sentence number passed by reference is left
    // as it came.
    std::string GetParagraphText(int side, int32_t& sentence, int32_t) override { return GetSentText(sentence, side); }
    std::string GetTitle() override { return "bench.txt"; }
    std::string GetPathName() override { return {}; }
    bool IsEnglishOriginal() override { return false; }

    // Public so that main can measure exactly the texts the layout was given.
    std::vector<std::string> originals, translations;
};

LOGFONTA Font(const char* face, int32_t height)
{
    LOGFONTA font;
    font.lfHeight = height;
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    return font;
}

}  // namespace

int main(int argc, char** argv)
{
    // Set before wxEntryStart, which then initialises this object instead of creating an
    // application itself.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    constexpr int kEntries = 20000;
    constexpr int kDpi = 600;
    BenchSource source(kEntries);
    {
        // The inner block makes the device context, bitmap and fonts go away before wxEntryCleanup
        // shuts the library down. One pixel is enough for the bitmap, as the context serves to
        // measure text.
        wxBitmap scratch(1, 1);
        wxMemoryDC dc(scratch);

        // 10.5 points at 600 dots per inch.
        DprintFonts fonts;
        // 10.5 × 600 / 72 is 87.5, rounded to 88. By the LOGFONT convention a negative height
        // means the height of the characters themselves, without the internal leading.
        fonts.header = Font("Noto Sans CJK JP", -88);
        fonts.body[0] = Font("Noto Sans CJK JP", -88);
        fonts.body[1] = Font("DejaVu Sans", -88);
        DprintSetting setting;
        setting.TYPE = 2;
        CprintLayout layout(setting);
        CeditNWxSurface surface(dc);

        const auto t0 = Clock::now();
        // At 600 dots per inch, 4961 by 7016 dots is about 8.27 by 11.69 inches, the size of an A4
        // sheet.
        const bool paginated = layout.Paginate(surface, source, DprintRect{0, 0, 4961, 7016}, fonts, kDpi, kDpi);
        const double paginateMs = Ms(Clock::now() - t0);
        if (!paginated) {
            std::fprintf(stderr, "pagination failed\n");
            return 1;
        }

        // The reference: every character of the same texts measured once, in the same fonts.
        wxFont japanese(wxFontInfo(wxSize(0, 88)).FaceName("Noto Sans CJK JP"));
        wxFont european(wxFontInfo(wxSize(0, 88)).FaceName("DejaVu Sans"));
        const auto t1 = Clock::now();
        size_t measured = 0;
        wxArrayInt widths;
        for (int i = 0; i < kEntries; ++i) {
            dc.SetFont(japanese);
            // Gives one running width per character, so the size of widths is the number of
            // characters measured. The conversion by Wide and both font changes per pair are part
            // of the reference time.
            dc.GetPartialTextExtents(Wide(source.originals[static_cast<size_t>(i)]), widths);
            measured += widths.size();
            dc.SetFont(european);
            dc.GetPartialTextExtents(Wide(source.translations[static_cast<size_t>(i)]), widths);
            measured += widths.size();
        }
        const double referenceMs = Ms(Clock::now() - t1);

        std::printf("pagination of %d pairs, layout 2, 600 dpi: %d pages, %.1f ms\n", kEntries,
                    layout.GetPageCount(), paginateMs);
        std::printf("reference, every character measured once (%zu): %.1f ms\n", measured, referenceMs);
        // The goals are only printed; missing them does not change the exit code.
        std::printf("ratio pagination / reference: %.2f (goal: at most 2, pagination under 2000 ms)\n",
                    paginateMs / referenceMs);
    }
    wxEntryCleanup();
    return 0;
}
