#include "project/CtaMiroPrintout.h"

#include "modules/data/CdataAppParam.h"
#include "modules/edit/CeditNWxSurface.h"
#include "modules/settings/RegistryAccessor.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroPrintSource.h"
#include "project/CtaMiroView.h"

#include <wx/dcmemory.h>

namespace {

// The program's settings; without them the built-in print record and fonts serve.
CdataAppParam* appParam()
{
    auto* app = dynamic_cast<CtaMiroApp*>(wxTheApp);
    return app ? app->GetAppParam() : nullptr;
}

}  // namespace

CtaMiroPrintout::CtaMiroPrintout(CtaMiroView& view, const wxString& title) : wxPrintout(title), m_view(view) {}

CtaMiroPrintout::~CtaMiroPrintout() = default;

void CtaMiroPrintout::SetPreviewStart(int32_t sentence, bool twoPagesZoomed)
{
    m_previewStart = sentence;
    m_twoPagesZoomed = twoPagesZoomed;
}

void CtaMiroPrintout::OnPreparePrinting()
{
    // The record is read afresh for every job: the page setup may have changed it.
    CdataAppParam* param = appParam();
    m_layout = std::make_unique<CprintLayout>(param ? param->GetPrintSetting() : DprintSetting{});
    m_layout->SetPreviewTwoPagesZoomed(m_twoPagesZoomed);
    m_tried = false;
}

bool CtaMiroPrintout::paginate()
{
    if (!m_layout) OnPreparePrinting();
    if (m_tried) return m_layout->IsPaginated();
    m_tried = true;

    auto* pane = dynamic_cast<CtaMiroEditPane*>(m_view.GetEdit());
    CdataNBase* pair = m_view.GetAttachedPairDoc();
    if (!pane || !pane->GetMiroEdit() || !pair) return false;
    m_source = std::make_unique<CtaMiroPrintSource>(*pair, *pane->GetMiroEdit(), m_view.GetDocument(),
                                                    (pane->GetFlags() & 0x100) != 0);

    int printerX = 0, printerY = 0, screenX = 0, screenY = 0, width = 0, height = 0;
    GetPPIPrinter(&printerX, &printerY);
    GetPPIScreen(&screenX, &screenY);
    GetPageSizePixels(&width, &height);
    if (printerX <= 0 || printerY <= 0 || width <= 0 || height <= 0) return false;

    CdataAppParam* param = appParam();
    LOGFONTA editor[2];
    int32_t bodyPoints = 0;
    if (param) {
        editor[0] = param->GetFontSetting().lfJapanese;
        editor[1] = param->GetFontSetting().lfEuropean;
        // Only a REG_DWORD counts: the accessor reads anything else as the default.
        bodyPoints = kelmora::RegistryAccessorHKCU(param->GetRegistryRoot(), "FONT").GetInt("PrintBodyFontSize", 0);
    }
    const DprintFonts fonts = CprintLayout::CreatePrintFonts(m_layout->Setting().font, editor, bodyPoints, screenX,
                                                             screenY, printerX, printerY);

    // Before the job has its context (a preview asks for its pages first), a memory context
    // measures: fonts are sized in printer pixels, so widths come out in printer pixels too.
    wxBitmap scratch(1, 1);
    wxMemoryDC measuring(scratch);
    wxDC* dc = GetDC();
    if (!dc) dc = &measuring;
    CeditNWxSurface surface(*dc);
    const bool paginated =
        m_layout->Paginate(surface, *m_source, DprintRect{0, 0, width, height}, fonts, printerX, printerY, m_previewStart);
    if (!paginated && m_failed) m_failed();
    return paginated;
}

void CtaMiroPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    const int pages = paginate() ? m_layout->GetPageCount() : 0;
    *minPage = pages > 0 ? 1 : 0;
    *maxPage = pages;
    *pageFrom = *minPage;
    *pageTo = pages;
}

void CtaMiroPrintout::OnBeginPrinting()
{
    paginate();
    m_begun = true;
    m_view.SetPrinting(true);
}

bool CtaMiroPrintout::OnBeginDocument(int startPage, int endPage)
{
    // A failed pagination ends the job without a page.
    if (!m_layout || !m_layout->IsPaginated()) return false;
    return wxPrintout::OnBeginDocument(startPage, endPage);
}

bool CtaMiroPrintout::HasPage(int page)
{
    return m_layout && m_layout->IsPaginated() && page >= 1 && page <= m_layout->GetPageCount();
}

bool CtaMiroPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc || !HasPage(page) || !m_source) return false;
    if (IsPreview()) {
        // The preview draws into a bitmap at its zoom: printer pixels are scaled onto it.
        int width = 0, height = 0;
        GetPageSizePixels(&width, &height);
        const wxSize device = dc->GetSize();
        if (width > 0 && height > 0 && device.x > 0 && device.y > 0)
            dc->SetUserScale(static_cast<double>(device.x) / width, static_cast<double>(device.y) / height);
    }
    CeditNWxSurface surface(*dc);
    return m_layout->PrintPage(surface, *m_source, page);
}

void CtaMiroPrintout::OnEndPrinting()
{
    if (m_layout) m_layout->EndPrinting();
    m_tried = false;
    if (m_begun) m_view.SetPrinting(false);
    m_begun = false;
}
