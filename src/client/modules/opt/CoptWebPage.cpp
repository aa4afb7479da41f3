/*
 * Lets the user edit the search engines and the other web options, working on m_work. Each click
 * or selection goes through OnCommand, which writes simple switches straight to m_work and passes
 * engine actions to their own methods. Those methods change the list in m_work, reload the control
 * with fillEngines when names or order changed, and finish with engineSelected. That last step
 * brings the detail texts, m_nEngineIndex and the up, down and delete buttons back in line with
 * the selection.
 */
#include "modules/opt/CoptWebPage.h"

#include "modules/opt/CoptPageHooks.h"
#include "modules/opt/CoptUtil.h"
#include "modules/opt/CoptWebSearchEngineDlg.h"
#include "notifex/CmsgApi.h"

namespace {

constexpr int kSizeCount = 5;

std::string encodingName(uint8_t encode)
{
    // Codes from 4 up have no name in the table and show as blank.
    return encode < 4 ? CoptWebSearchEngineDlg::kEncodings[encode] : "";
}

void selectStyle(IoptDialogItems* items, int id, const std::vector<std::string>& names, const std::string& name)
{
    CoptUtil::FillComboStrings(items, id, names);
    // A stored style that is no longer among the names falls back to the first row on screen;
    // m_work keeps the old name until the user picks another.
    if (!CoptUtil::SelectComboString(items, id, name))
        CoptUtil::SetComboSel(items, id, 0);
}

}  // namespace

void CoptWebPage::ShowPageData()
{
    if (!m_pItems)
        return;
    selectStyle(m_pItems, IDC_STYLE_EJ, m_work.m_styleNamesEJ, m_work.m_strStyleEJ);
    selectStyle(m_pItems, IDC_STYLE_JE, m_work.m_styleNamesJE, m_work.m_strStyleJE);
    // A negative engine index means no engine data: the list is emptied and the controls of this
    // branch are left alone.
    if (m_work.m_nEngineIndex >= 0) {
        fillEngines(m_work.m_nEngineIndex);
        CoptUtil::SetItemCheck(m_pItems, IDC_ONE_WINDOW, m_work.m_bFixedWindow);
        CoptUtil::SetItemCheck(m_pItems, IDC_HISTORY_PAGE, m_work.m_bHistoryWebPage);
        CoptUtil::SetItemCheck(m_pItems, IDC_HISTORY_KEYWORD, m_work.m_bHistoryKeyword);
        CoptUtil::FillComboTable(m_pItems, IDC_CHAR_SIZE, kCharSizes, -1);
        // The rows run opposite to the stored sizes: with five rows, size 3 is row 1 and size 0 is
        // row 4. OnCommand uses the same formula to turn a row back into a size.
        CoptUtil::SetComboSel(m_pItems, IDC_CHAR_SIZE, kSizeCount - 1 - m_work.m_nCharSize);
        CoptUtil::EnableItem(m_pItems, IDC_ADD, m_work.GetEngineCount() < m_work.m_nMaxEngine);
    } else {
        CoptUtil::FillComboStrings(m_pItems, IDC_ENGINES, {});
    }
    // The buttons start disabled because engineSelected returns early when there is no engine, and
    // would then leave them in their former state.
    for (int id : {IDC_UP, IDC_DOWN, IDC_DELETE})
        CoptUtil::EnableItem(m_pItems, id, false);
    engineSelected();
}

void CoptWebPage::fillEngines(int select)
{
    // Reloading the strings comes first, since the selection refers to a row of the new list.
    CoptUtil::FillComboStrings(m_pItems, IDC_ENGINES, m_work.m_engineNames);
    CoptUtil::SetComboSel(m_pItems, IDC_ENGINES, select);
}

void CoptWebPage::OnCommand(int id)
{
    if (!m_pItems)
        return;
    switch (id) {
    case IDC_ENGINES: engineSelected(); break;
    case IDC_ADD: addEngine(); break;
    case IDC_CHANGE: changeEngine(); break;
    case IDC_DELETE: deleteEngine(); break;
    case IDC_UP: moveEngine(true); break;
    case IDC_DOWN: moveEngine(false); break;
    case IDC_ONE_WINDOW: m_work.m_bFixedWindow = CoptUtil::IsItemChecked(m_pItems, id) ? 1 : 0; break;
    case IDC_HISTORY_PAGE: m_work.m_bHistoryWebPage = CoptUtil::IsItemChecked(m_pItems, id) ? 1 : 0; break;
    case IDC_HISTORY_KEYWORD: m_work.m_bHistoryKeyword = CoptUtil::IsItemChecked(m_pItems, id) ? 1 : 0; break;
    case IDC_CHAR_SIZE: {
        const int selection = CoptUtil::GetComboSel(m_pItems, id);
        if (selection >= 0)
            m_work.m_nCharSize = kSizeCount - 1 - selection;
        break;
    }
    case IDC_STYLE_EJ: m_work.m_strStyleEJ = CoptUtil::GetComboText(m_pItems, id); break;
    case IDC_STYLE_JE: m_work.m_strStyleJE = CoptUtil::GetComboText(m_pItems, id); break;
    default: break;
    }
}

// Shows the selected engine's details and makes it the current one in m_work. Callers run it after
// the list control has its final contents and selection, as it reads the selection from there.
void CoptWebPage::engineSelected()
{
    const int index = CoptUtil::GetComboSel(m_pItems, IDC_ENGINES);
    const int count = m_work.GetEngineCount();
    if (index < 0 || index >= count)
        return;
    const size_t i = static_cast<size_t>(index);
    CoptUtil::SetItemText(m_pItems, IDC_TITLE, m_work.m_engineNames[i]);
    CoptUtil::SetItemText(m_pItems, IDC_SITE, m_work.m_engineURL1[i]);
    CoptUtil::SetItemText(m_pItems, IDC_KEYWORD, m_work.m_engineURL2[i]);
    CoptUtil::SetItemText(m_pItems, IDC_ENCODE, encodingName(m_work.m_engineEncode[i]));
    m_work.m_nEngineIndex = index;
    CoptUtil::EnableItem(m_pItems, IDC_UP, index > 0);
    CoptUtil::EnableItem(m_pItems, IDC_DOWN, index < count - 1);
    // Deleting needs at least two engines, so the last one always stays; deleteEngine tests this
    // again.
    CoptUtil::EnableItem(m_pItems, IDC_DELETE, count >= 2);
}

bool CoptWebPage::runDialog(CoptWebSearchEngineDlg& dialog)
{
    auto& run = CoptPageHooks::Get().runEngineDialog;
    // Without a hook the dialog counts as cancelled, so neither adding nor changing does anything.
    return run && run(dialog);
}

void CoptWebPage::addEngine()
{
    CoptWebSearchEngineDlg dialog(m_work, true);
    if (!runDialog(dialog))
        return;
    // The new engine goes in front of the selected one and becomes the selection; with nothing
    // selected, GetComboSel gives 0 and it goes to the top.
    const int index = CoptUtil::GetComboSel(m_pItems, IDC_ENGINES);
    if (index < 0)
        return;
    if (m_work.InsertEngine(index, dialog.m_strTitle, dialog.m_strURL1, dialog.m_strURL2,
                            static_cast<uint8_t>(dialog.m_nEncode)))
        fillEngines(index);
    // Tested after the insertion, so the message appears as soon as the list becomes full, and
    // adding stays disabled until deleteEngine makes room.
    if (m_work.GetEngineCount() >= m_work.m_nMaxEngine) {
        CoptUtil::ShowMessage(kMaximumCaption, kMaximumText, CmsgType::kBox | CmsgType::kError);
        CoptUtil::EnableItem(m_pItems, IDC_ADD, false);
    }
    engineSelected();
}

void CoptWebPage::changeEngine()
{
    const int index = CoptUtil::GetComboSel(m_pItems, IDC_ENGINES);
    if (index < 0 || index >= m_work.GetEngineCount())
        return;
    CoptWebSearchEngineDlg dialog(m_work, false);
    // The texts come from the detail controls that engineSelected filled. The encoding is taken
    // from m_work, because its control shows only a name.
    CoptUtil::GetItemText(m_pItems, IDC_TITLE, dialog.m_strTitle);
    CoptUtil::GetItemText(m_pItems, IDC_SITE, dialog.m_strURL1);
    CoptUtil::GetItemText(m_pItems, IDC_KEYWORD, dialog.m_strURL2);
    dialog.m_nEncode = m_work.m_engineEncode[static_cast<size_t>(index)];
    if (!runDialog(dialog))
        return;
    const auto encode = static_cast<uint8_t>(dialog.m_nEncode);
    // SetEngine cannot change a name, so a new title means removing and inserting again. Removal
    // must come first: in a full list InsertEngine would otherwise refuse. The index stays valid,
    // since removing engine 2 of 3 leaves 2 and inserting at 2 appends.
    if (dialog.m_strTitle != dialog.m_strOldTitle) {
        m_work.RemoveEngine(index);
        m_work.InsertEngine(index, dialog.m_strTitle, dialog.m_strURL1, dialog.m_strURL2, encode);
        fillEngines(index);
    } else {
        // The names are unchanged, so the list control needs no reload.
        m_work.SetEngine(index, dialog.m_strURL1, dialog.m_strURL2, encode);
    }
    engineSelected();
}

void CoptWebPage::deleteEngine()
{
    const int index = CoptUtil::GetComboSel(m_pItems, IDC_ENGINES);
    if (index < 0 || index >= m_work.GetEngineCount() || m_work.GetEngineCount() < 2)
        return;
    m_work.RemoveEngine(index);
    CoptUtil::EnableItem(m_pItems, IDC_ADD, m_work.GetEngineCount() < m_work.m_nMaxEngine);
    // The selection stays at the same row, which now holds the next engine, or moves up when the
    // last was deleted: removing index 2 of 3 selects index 1.
    fillEngines(std::min(index, m_work.GetEngineCount() - 1));
    engineSelected();
}

void CoptWebPage::moveEngine(bool up)
{
    const int index = CoptUtil::GetComboSel(m_pItems, IDC_ENGINES);
    const int target = up ? index - 1 : index + 1;
    if (index < 0 || target < 0 || target >= m_work.GetEngineCount())
        return;
    m_work.MoveEngine(index, up);
    // Selecting the target row makes the selection follow the moved engine, so repeated clicks
    // keep moving the same one.
    fillEngines(target);
    engineSelected();
}
