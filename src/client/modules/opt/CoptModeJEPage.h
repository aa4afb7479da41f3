#pragma once

#include "modules/opt/CoptPageBase.h"
#include "modules/opt/CoptStandInPage.h"

// The Japanese-to-English translation page ("翻訳"): what to do without subject or object, the
// renderings of NOT, 「～している」, unknown words, articles and numbers, and the memory searches.
// Besides its part it carries the number word of the JE word part.
class CoptModeJEPage : public CoptPageBase<CoptModeJEData>, public IoptModeJEPage {
public:
    enum : int { IDC_SUBJECT_SUPPLY = 7101, IDC_SUBJECT_PASSIVE, IDC_SUBJECT_OMIT, IDC_SUBJECT, IDC_PERSON_NUMBER,
                 IDC_SUPPLY_OBJECT, IDC_OBJECT, IDC_NOT_FORM, IDC_PROGRESSIVE, IDC_UNKNOWN_WORD, IDC_ARTICLE,
                 IDC_NUMBER, IDC_SRCH_EXACT, IDC_SRCH_PATTERN, IDC_SRCH_AUTO_PATTERN, IDC_SRCH_PARTIAL_PERFECT,
                 IDC_SRCH_PARTIAL_PATTERN, IDC_SRCH_NEAR, IDC_MACHINE, IDC_USE_TM, };
    static constexpr int kMaxWordBytes = 20;
    static constexpr const char* kSubjects[7] = {"I", "you", "it", "he", "she", "we", "they"};
    static constexpr const char* kObjects[8] = {"it", "you", "them", "us", "me", "him", "her", "that"};
    static constexpr const char* kNumberWords[4] = {"auto", "legal", "digit", "spellout"};

    CoptModeJEPage() : CoptPageBase(EoptPage::ModeJE, &CoptDataMgr::m_modeJE) {}

    void Wire(CoptDataMgr& model) override;
    CoptPartJEData& GetPartWorkData() override { return m_partWork; }
    void LoadPageData() override;
    void ResetPageData() override;
    void StorePageData() override;
    void SavePageData() override;
    void CommitPageData() override;
    void ShowPageData() override;
    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnCommand(int id) override;

    void FillModeCombos();
    // Mode 0: the subject word on, the person-and-number list off; 2 the reverse; 1 both off.
    void EnableSubjectControls(int mode);

private:
    CoptPartJEData* m_pDefaultPart = nullptr;
    CoptPartJEData* m_pDataPart = nullptr;
    CoptPartJEData m_partWork;
};
