#pragma once

#include <string>

#include "modules/opt/CoptPageBase.h"

// The bookmark page ("ブックマーク"): the named, coloured categories new documents start with.
// Each row of the list is the name and the colour text "R,G,B", separated by a tab.
class CoptBookmarkPage : public CoptPageBase<CoptBookmarkData> {
public:
    enum : int { IDC_CHANGE = 6651, IDC_LIST = 6652, IDC_ADD = 6653, IDC_DELETE = 6654 };
    static constexpr int kMaxCategories = 32;
    static constexpr unsigned kLastCategoryId = 512;
    static constexpr const char* kLastCategoryText = "これ以上分類の削除はできません。\n分類は少なくとも１つは必要です。";

    CoptBookmarkPage() : CoptPageBase(EoptPage::Bookmark, &CoptDataMgr::m_bookmark) {}

    void OnInitDialog() override;
    void ShowPageData() override;
    void StorePageData() override;
    void OnCommand(int id) override;

private:
    void updateButtons();
    void addCategory();
    void changeCategory();
    void deleteCategory();
};
