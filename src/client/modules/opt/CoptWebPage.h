#pragma once

#include "modules/opt/CoptPageBase.h"

class CoptWebSearchEngineDlg;

// The web-search page ("Web検索"): the ordered search engines, the text size of new web windows,
// one window only, the two histories and the style each direction's lookups use. Its controls
// write into the working copy at once.
class CoptWebPage : public CoptPageBase<CoptWebData> {
public:
    enum : int { IDC_ENGINES = 6597, IDC_TITLE = 6598, IDC_SITE = 6599, IDC_KEYWORD = 6600, IDC_UP = 6601,
                 IDC_DOWN = 6602, IDC_ADD = 6603, IDC_CHANGE = 6604, IDC_DELETE = 6605, IDC_CHAR_SIZE = 6606,
                 IDC_ENCODE = 6608, IDC_HISTORY_PAGE = 6609, IDC_HISTORY_KEYWORD = 6610, IDC_STYLE_EJ = 6674,
                 IDC_STYLE_JE = 6675, IDC_ONE_WINDOW = 6679 };
    static constexpr const char* kCharSizes[6] = {"最大", "大", "中", "小", "最小", nullptr};
    static constexpr const char* kMaximumText = "検索エンジン最大数に達しました。必要に応じて削除するようにしてください。";
    static constexpr const char* kMaximumCaption = "Web検索情報の追加";

    CoptWebPage() : CoptPageBase(EoptPage::Web, &CoptDataMgr::m_web) {}

    void ShowPageData() override;
    void OnCommand(int id) override;

private:
    void engineSelected();
    void addEngine();
    void changeEngine();
    void deleteEngine();
    void moveEngine(bool up);
    void fillEngines(int select);
    bool runDialog(CoptWebSearchEngineDlg& dialog);
};
