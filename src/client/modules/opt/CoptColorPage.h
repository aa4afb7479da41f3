#pragma once

#include "modules/opt/CoptPageBase.h"

// The colour page ("配色"): 21 of the editor's 22 colours on colour buttons, whose text is the
// colour as "R,G,B". The nineteenth colour is not on the page and is never written by it. The
// buttons' change notices are not needed: the colours are read when the page stores.
class CoptColorPage : public CoptPageBase<CoptColorData> {
public:
    static constexpr int kColorCount = 22;
    // The colour that has no button.
    static constexpr int kHiddenColor = 18;
    static constexpr int kFirstButtonId = 6301;

    // A colour's button and its label, in the record's order; the hidden colour has neither.
    struct Button {
        int id;
        const char* label;
    };
    static const Button kButtons[kColorCount];

    CoptColorPage() : CoptPageBase(EoptPage::Color, &CoptDataMgr::m_color) {}

    void ShowPageData() override;
    void StorePageData() override;
};
