#pragma once

#include "modules/opt/CoptPageBase.h"

// The English-to-Japanese translation page ("翻訳"): how the engine translates, and which memory
// searches run before it, in order. Machine translation is on whenever no search is.
class CoptModePage : public CoptPageBase<CoptModeData> {
public:
    // The eight translation switches (the katakana one hidden), the six searches, machine
    // translation and the memory result.
    enum : int { IDC_UPPER = 7001, IDC_SPLIT_LONG, IDC_IMPERATIVE, IDC_DESUMASU, IDC_PROPER_NOUN, IDC_COMPOUND,
                 IDC_POSSESSIVE, IDC_KATAKANA, IDC_SRCH_EXACT, IDC_SRCH_PATTERN, IDC_SRCH_AUTO_PATTERN,
                 IDC_SRCH_PARTIAL_PERFECT, IDC_SRCH_PARTIAL_PATTERN, IDC_SRCH_NEAR, IDC_MACHINE, IDC_USE_TM,
                 };

    CoptModePage() : CoptPageBase(EoptPage::Mode, &CoptDataMgr::m_mode) {}

    void OnInitDialog() override;
    void ShowPageData() override;
    void StorePageData() override;
    bool OnKillActive() override;
};
