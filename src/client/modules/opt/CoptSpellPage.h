#pragma once

#include "modules/opt/CoptPageBase.h"

// The English-check page ("英文チェック"): spelling only or spelling and grammar, and the grammar
// level, which only counts with grammar.
class CoptSpellPage : public CoptPageBase<CoptSpellData> {
public:
    enum : int { IDC_SPELL_ONLY = 6123, IDC_SPELL_GRAMMAR = 6124, IDC_LEVEL_FRAME = 6125, IDC_LEVEL_CASUAL = 6126,
                 IDC_LEVEL_STANDARD = 6127, IDC_LEVEL_FORMAL = 6128, IDC_LEVEL_LABEL = 6129 };

    CoptSpellPage() : CoptPageBase(EoptPage::Spell, &CoptDataMgr::m_spell) {}

    void ShowPageData() override;
    void StorePageData() override;
    void OnCommand(int id) override;
    // Enables the level group exactly when mode is 1.
    void EnableGrammarLevel(int mode);
};
