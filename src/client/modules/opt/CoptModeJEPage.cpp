/*
 * Moves the translation settings between two records and the page's controls: the page's own
 * record through m_pData and m_work, and the number word through m_pDataPart and m_partWork. Each
 * load, reset, store, save and commit override handles that second pair beside what the base does
 * for the first. Subject and object are either an index into a fixed word list or a word of the
 * user's own, marked by index 0. The small templates at the top convert between these two forms,
 * and ShowPageData and StorePageData use them in opposite directions.
 */
#include "modules/opt/CoptModeJEPage.h"

#include <strings.h>

#include "modules/opt/CoptUtil.h"

namespace {

struct Switch {
    int id;
    int CoptModeJEData::*field;
};

// ShowPageData and StorePageData both walk this table. The rule that some search or machine
// translation must be on does not: ShowPageData names the search fields one by one and
// OnKillActive runs over a range of ids.
constexpr Switch kSwitches[] = {
    {CoptModeJEPage::IDC_SRCH_EXACT, &CoptModeJEData::m_bSrchExact},
    {CoptModeJEPage::IDC_SRCH_PATTERN, &CoptModeJEData::m_bSrchPattern},
    {CoptModeJEPage::IDC_SRCH_AUTO_PATTERN, &CoptModeJEData::m_bSrchAutoPattern},
    {CoptModeJEPage::IDC_SRCH_PARTIAL_PERFECT, &CoptModeJEData::m_bSrchPartialPerfect},
    {CoptModeJEPage::IDC_SRCH_PARTIAL_PATTERN, &CoptModeJEData::m_bSrchPartialPattern},
    {CoptModeJEPage::IDC_SRCH_NEAR, &CoptModeJEData::m_bSrchNear},
    {CoptModeJEPage::IDC_MACHINE, &CoptModeJEData::m_bMachine},
    {CoptModeJEPage::IDC_USE_TM, &CoptModeJEData::m_bUseTMResult},
};

// In this table and the next three the position of an entry is the value kept in the record, so
// reordering them would change the meaning of stored settings.
const char* const kPersonNumbers[] = {"Be …/Take …", "Am …/Take …", "Are …/Take …", "Is …/Takes …", nullptr};
const char* const kNotForms[] = {"is not/cannot", "isn't/can't", nullptr};
const char* const kProgressives[] = {"現在形で訳す", "現在進行形で訳す", "完了形で訳す", nullptr};
const char* const kUnknownWords[] = {"原文のまま", "ローマ字にする", nullptr};
const char* const kArticles[] = {"自動", "無冠詞優先", nullptr};
// Same order as kNumberWords, because StorePageData uses the position chosen here as the index
// there: the third entry, position 2, is stored as "digit".
const char* const kNumbers[] = {"自動", "契約書（\"one hundred (100)\"）", "数字（\"100\"）",
                                "スペルアウト（\"one hundred\"）", nullptr};

// The word's place in the list counted from 1, or 0 when it is none of them (case aside).
template <size_t N>
int listed(const std::string& text, const char* const (&words)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (strcasecmp(text.c_str(), words[i]) == 0)
            return static_cast<int>(i) + 1;
    return 0;
}

// The user's own word takes entry 0, which makes a combo position equal to what listed returns:
// "it" is kSubjects[2], and both its entry and its result are 3.
template <size_t N>
std::vector<std::string> wordList(const std::string& own, const char* const (&words)[N])
{
    std::vector<std::string> list{own};
    list.insert(list.end(), std::begin(words), std::end(words));
    return list;
}

// The inverse of listed: index 3 gives words[2], while 0 or an index outside the list gives the
// user's own word.
template <size_t N>
std::string wordAt(int index, const std::string& own, const char* const (&words)[N])
{
    return index >= 1 && static_cast<size_t>(index) <= N ? words[index - 1] : own;
}

}  // namespace

// The two pointers lead into the model, so it must outlive the page's use of them.
void CoptModeJEPage::Wire(CoptDataMgr& model)
{
    CoptPageBase::Wire(model);
    m_pDefaultPart = &model.m_partJE.defaults;
    m_pDataPart = &model.m_partJE.current;
}

// Loads nothing unless both records are there, so the two working copies are not taken from
// different loads.
void CoptModeJEPage::LoadPageData()
{
    if (!m_pData || !m_pDataPart)
        return;
    CoptPageBase::LoadPageData();
    m_partWork = *m_pDataPart;
}

void CoptModeJEPage::ResetPageData()
{
    if (!m_pDefault || !m_pDefaultPart)
        return;
    // Replaced ahead of the base reset, so that ShowPageData would already find the default number
    // word if the reset redraws the page.
    m_partWork = *m_pDefaultPart;
    CoptPageBase::ResetPageData();
}

void CoptModeJEPage::StorePageData()
{
    if (!m_pData || !m_pDataPart)
        return;
    // Without controls the working copies are the only source, and both records are written from
    // them.
    if (!m_pItems) {
        CoptPageBase::StorePageData();
        *m_pDataPart = m_partWork;
        return;
    }
    CoptModeJEData& data = *m_pData;
    data.m_nSubjectMode = CoptUtil::GetCheckedRadio(m_pItems, IDC_SUBJECT_SUPPLY, 3);
    std::string text;
    CoptUtil::GetItemText(m_pItems, IDC_SUBJECT, text);
    // Matching ignores case, so a typed "HE" is stored as index 4 and leaves m_strSubject alone. A
    // word outside the list gives 0 and replaces m_strSubject.
    data.m_nSubjectIndex = listed(text, kSubjects);
    if (!data.m_nSubjectIndex)
        data.m_strSubject = text;
    CoptUtil::GetItemText(m_pItems, IDC_OBJECT, text);
    data.m_nObjectIndex = listed(text, kObjects);
    if (!data.m_nObjectIndex)
        data.m_strObject = text;
    // std::max turns a negative answer, as for a combo without a selection, into the first entry.
    data.m_nPersonNumber = std::max(CoptUtil::GetComboSel(m_pItems, IDC_PERSON_NUMBER), 0);
    data.m_nNotForm = std::max(CoptUtil::GetComboSel(m_pItems, IDC_NOT_FORM), 0);
    data.m_nProgressive = std::max(CoptUtil::GetComboSel(m_pItems, IDC_PROGRESSIVE), 0);
    data.m_nUnknownWord = std::max(CoptUtil::GetComboSel(m_pItems, IDC_UNKNOWN_WORD), 0);
    data.m_bSupplyObject = CoptUtil::IsItemChecked(m_pItems, IDC_SUPPLY_OBJECT) ? 1 : 0;
    for (const Switch& s : kSwitches)
        data.*s.field = CoptUtil::IsItemChecked(m_pItems, s.id) ? 1 : 0;
    data.m_nArticle = CoptUtil::GetComboText(m_pItems, IDC_ARTICLE) == kArticles[1] ? 1 : 0;
    // A position outside the four words leaves the stored number word unchanged.
    const int number = CoptUtil::GetComboSel(m_pItems, IDC_NUMBER);
    if (number >= 0 && number < 4)
        m_pDataPart->m_strNumber = kNumberWords[number];
}

void CoptModeJEPage::SavePageData()
{
    // A page that was not created has no combo to read, so a changed number word is copied from
    // m_partWork, before the base saves.
    if (!m_bCreated && m_bModified && m_pDataPart)
        *m_pDataPart = m_partWork;
    CoptPageBase::SavePageData();
}

void CoptModeJEPage::CommitPageData()
{
    if (!m_bCreated && m_bModified && m_pDataPart)
        *m_pDataPart = m_partWork;
    CoptPageBase::CommitPageData();
}

void CoptModeJEPage::OnInitDialog()
{
    FillModeCombos();
    CoptPageBase::OnInitDialog();
}

void CoptModeJEPage::FillModeCombos()
{
    if (!m_pItems || !m_pData)
        return;
    // Entry 0 of the subject and object lists comes from the stored record, not from m_work.
    CoptUtil::FillComboStrings(m_pItems, IDC_SUBJECT, wordList(m_pData->m_strSubject, kSubjects));
    CoptUtil::FillComboTable(m_pItems, IDC_PERSON_NUMBER, kPersonNumbers, -1);
    CoptUtil::FillComboStrings(m_pItems, IDC_OBJECT, wordList(m_pData->m_strObject, kObjects));
    CoptUtil::FillComboTable(m_pItems, IDC_NOT_FORM, kNotForms, -1);
    CoptUtil::FillComboTable(m_pItems, IDC_PROGRESSIVE, kProgressives, -1);
    CoptUtil::FillComboTable(m_pItems, IDC_UNKNOWN_WORD, kUnknownWords, -1);
    CoptUtil::FillComboTable(m_pItems, IDC_ARTICLE, kArticles, -1);
    CoptUtil::FillComboTable(m_pItems, IDC_NUMBER, kNumbers, -1);
}

void CoptModeJEPage::ShowPageData()
{
    if (!m_pItems)
        return;
    CoptUtil::SetRadio(m_pItems, IDC_SUBJECT_SUPPLY, 3, m_work.m_nSubjectMode);
    CoptUtil::SetComboSel(m_pItems, IDC_SUBJECT, m_work.m_nSubjectIndex);
    // The text is set besides the selection because m_work, for instance after a reset, may hold
    // another own word than entry 0.
    CoptUtil::SetItemText(m_pItems, IDC_SUBJECT, wordAt(m_work.m_nSubjectIndex, m_work.m_strSubject, kSubjects));
    CoptUtil::SetComboSel(m_pItems, IDC_PERSON_NUMBER, m_work.m_nPersonNumber);
    EnableSubjectControls(m_work.m_nSubjectMode);
    CoptUtil::SetItemCheck(m_pItems, IDC_SUPPLY_OBJECT, m_work.m_bSupplyObject);
    CoptUtil::SetComboSel(m_pItems, IDC_OBJECT, m_work.m_nObjectIndex);
    CoptUtil::SetItemText(m_pItems, IDC_OBJECT, wordAt(m_work.m_nObjectIndex, m_work.m_strObject, kObjects));
    CoptUtil::EnableItem(m_pItems, IDC_OBJECT, m_work.m_bSupplyObject != 0);
    CoptUtil::SetComboSel(m_pItems, IDC_NOT_FORM, m_work.m_nNotForm ? 1 : 0);
    CoptUtil::SetComboSel(m_pItems, IDC_PROGRESSIVE, m_work.m_nProgressive);
    CoptUtil::SetComboSel(m_pItems, IDC_UNKNOWN_WORD, m_work.m_nUnknownWord ? 1 : 0);
    CoptUtil::SetComboSel(m_pItems, IDC_ARTICLE, m_work.m_nArticle);
    for (const Switch& s : kSwitches)
        CoptUtil::SetItemCheck(m_pItems, s.id, m_work.*s.field);
    const bool noSearch = !m_work.m_bSrchExact && !m_work.m_bSrchPattern && !m_work.m_bSrchAutoPattern
        && !m_work.m_bSrchPartialPerfect && !m_work.m_bSrchPartialPattern && !m_work.m_bSrchNear;
    // Only the check box changes here, not m_work; the record takes it over when StorePageData
    // reads the controls.
    if (noSearch)
        CoptUtil::SetItemCheck(m_pItems, IDC_MACHINE, 1);
    // listed counts from 1 and the combo from 0: "digit" gives 3 and selects 2. An unknown word
    // selects the first entry.
    const int number = listed(m_partWork.m_strNumber, kNumberWords);
    CoptUtil::SetComboSel(m_pItems, IDC_NUMBER, number ? number - 1 : 0);
}

bool CoptModeJEPage::OnKillActive()
{
    if (!CoptPageBase::OnKillActive())
        return false;
    if (!m_pItems)
        return true;
    if (!CoptUtil::CheckTextLength(m_pItems, IDC_SUBJECT, kMaxWordBytes, true)
        || !CoptUtil::CheckTextLength(m_pItems, IDC_OBJECT, kMaxWordBytes, true))
        return false;
    // The loop takes in IDC_MACHINE as well as the six searches, so the ids between must stay
    // consecutive. IDC_USE_TM lies beyond it and does not count.
    bool noSearch = true;
    for (int id = IDC_SRCH_EXACT; id <= IDC_MACHINE; ++id)
        noSearch = noSearch && !CoptUtil::IsItemChecked(m_pItems, id);
    if (noSearch)
        CoptUtil::SetItemCheck(m_pItems, IDC_MACHINE, 1);
    return true;
}

void CoptModeJEPage::OnCommand(int id)
{
    // Reads the state from the controls and leaves m_work alone; only which controls are enabled
    // changes.
    if (id >= IDC_SUBJECT_SUPPLY && id <= IDC_SUBJECT_OMIT)
        EnableSubjectControls(CoptUtil::GetCheckedRadio(m_pItems, IDC_SUBJECT_SUPPLY, 3));
    else if (id == IDC_SUPPLY_OBJECT)
        CoptUtil::EnableItem(m_pItems, IDC_OBJECT, CoptUtil::IsItemChecked(m_pItems, IDC_SUPPLY_OBJECT));
}

void CoptModeJEPage::EnableSubjectControls(int mode)
{
    CoptUtil::EnableItem(m_pItems, IDC_SUBJECT, mode == 0);
    CoptUtil::EnableItem(m_pItems, IDC_PERSON_NUMBER, mode == 2);
}
