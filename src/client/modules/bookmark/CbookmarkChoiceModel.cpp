/*
 * Carries the category choice from the dialog to the document. Load copies the document's state
 * in, the setters record the choice, and Apply writes it back, refreshes the views and loads
 * again.
 */
#include "modules/bookmark/CbookmarkChoiceModel.h"

#include "modules/bookmark/CbookmarkCategoryEditModel.h"
#include "modules/bookmark/CbookmarkMgr.h"
#include "notifex/CmsgApi.h"

void CbookmarkChoiceModel::Load(IbookmarkDocument& doc)
{
    m_categories = doc.GetCategories();
    m_selected = doc.GetCurCategory();
}

void CbookmarkChoiceModel::SetNewName(const std::string& name)
{
    m_name = name.substr(0, CbookmarkCategoryEditModel::kMaxName);
}

bool CbookmarkChoiceModel::Apply(IbookmarkDocument& doc, CbookmarkMgr* mgr)
{
    int32_t chosen = m_selected;
    if (m_new) {
        const size_t count = doc.GetCategories().size();
        if (count >= kMaxCategories) {
            CmsgApi::Shared().Display(0x201u,
                                      "これ以上ブックマークの分類を作成することはできません。\n作成可能な分類は%d個までです。",
                                      static_cast<int32_t>(kMaxCategories));
            return false;
        }
        if (!doc.AddCategory(m_name, m_colour)) return false;
        // The count taken before adding is used as the new category's index: with 3 categories, 0
        // to 2, the new one is 3.
        chosen = static_cast<int32_t>(count);
    } else if (chosen < 0 || chosen == doc.GetCurCategory()) {
        // Nothing is selected or the category is already current, so no repaint or pane update is
        // needed.
        return true;
    }
    doc.SetCurCategory(chosen);
    doc.Repaint();
    if (mgr) {
        mgr->RequestUpdateAll();
        mgr->UpdateCategoryList();
    }
    Load(doc);
    // The new category is now an existing one; a second Apply must not create it again.
    m_new = false;
    return true;
}
