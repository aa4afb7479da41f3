#pragma once

#include "modules/print/CprintLayout.h"

#include <wx/print.h>

#include <functional>
#include <memory>

class CtaMiroView;

// The print job of a translation view: the pair document laid out on the printer's (or the
// preview's) pages and drawn page by page. The layout is made as soon as the toolkit asks for the
// page range, with the job's context when it has one and a measuring context at the printer's
// resolution otherwise; a body too small for a line gives no page and nothing is printed.
class CtaMiroPrintout : public wxPrintout {
public:
    CtaMiroPrintout(CtaMiroView& view, const wxString& title);
    ~CtaMiroPrintout() override;

    void OnPreparePrinting() override;
    void OnBeginPrinting() override;
    bool OnBeginDocument(int startPage, int endPage) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void OnEndPrinting() override;

    // The preview opens at the page of this sentence (0: the first page).
    void SetPreviewStart(int32_t sentence, bool twoPagesZoomed);
    const CprintLayout* GetLayout() const { return m_layout.get(); }
    // Called once when the pagination failed.
    void SetFailureNotice(std::function<void()> notice) { m_failed = std::move(notice); }

private:
    bool paginate();

    CtaMiroView& m_view;
    std::unique_ptr<CprintLayout> m_layout;
    std::unique_ptr<IprintSource> m_source;
    std::function<void()> m_failed;
    int32_t m_previewStart = 0;
    bool m_twoPagesZoomed = false;
    bool m_tried = false;
    bool m_begun = false;
};
