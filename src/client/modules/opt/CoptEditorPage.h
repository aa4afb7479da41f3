#pragma once

#include "modules/opt/CoptPageBase.h"

// The editor page ("書式"): six display switches of the pair editor, one check box each.
class CoptEditorPage : public CoptPageBase<CoptEditorData> {
public:
    enum : int { IDC_MOUSEOVER = 6418, IDC_DISP_ATTR = 6400, IDC_DISP_NUM = 6398, IDC_ZERO_FORMAT = 6399,
                 IDC_RULED_LINE = 6401, IDC_DISP_BOOKMARK = 6504 };
    static constexpr int kSwitches[6] = {IDC_MOUSEOVER, IDC_DISP_ATTR, IDC_DISP_NUM, IDC_ZERO_FORMAT, IDC_RULED_LINE,
                                         IDC_DISP_BOOKMARK};

    CoptEditorPage() : CoptPageBase(EoptPage::Editor, &CoptDataMgr::m_editor) {}

    void ShowPageData() override;
    void StorePageData() override;
};
