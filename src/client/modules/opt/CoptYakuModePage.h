#pragma once

#include <string>
#include <vector>

#include "modules/opt/CoptPageBase.h"

// The word-choice page ("訳の指定"): how 45 English function words and notations are rendered. Each
// row of the list is a word with its rendering; the combo under the list offers the row's fixed
// renderings, and for the rows that allow it an editable combo takes a text of the user's own.
// The page's working copy changes as the controls change, so storing is a plain copy.
class CoptYakuModePage : public CoptPageBase<CoptPartData> {
public:
    enum : int { IDC_LIST = 6232, IDC_LABEL = 6249, IDC_CHOICE = 6250, IDC_EDIT_CHOICE = 6251, IDC_NOTE = 6252 };
    // The context menu's commands: kMenuChoice + a choice's index, and kMenuInput for typing.
    enum : int { kMenuChoice = 3000, kMenuInput = 3014 };

    // One row of the built-in table: its group (the list's first column), its word, whether a text of
    // the user's own is allowed, and its renderings in order.
    struct Entry {
        const char* group;
        const char* word;
        bool typed;
        std::vector<const char*> choices;
    };
    static const std::vector<Entry>& Table();

    // An item of the context menu; a separator has id 0.
    struct MenuItem {
        int id = 0;
        std::string text;
        bool checked = false;
    };

    CoptYakuModePage() : CoptPageBase(EoptPage::YakuMode, &CoptDataMgr::m_partEJ) {}

    void ResetPageData() override;
    void ShowPageData() override;
    void OnInitDialog() override;
    void OnCommand(int id) override;

    // The list's selection changed: the combo that suits the row is filled and shown.
    void OnRowChanged();
    // The visible combo's selection changed: that choice becomes the row's rendering.
    void OnChoice();
    // The editable combo's text changed: the text, cleaned, becomes the row's rendering.
    void OnEditChange();
    // The context menu of a row: its choices (the current one checked) and, for a row that takes a
    // text of the user's own, a separator and "入力". Empty for a row out of range.
    std::vector<MenuItem> ContextMenu(int row) const;
    // A command of the context menu, acting on the selected row.
    void OnMenuCommand(int id);

private:
    int selectedRow() const;
    void showRowText(int row);

    bool m_bEditShown = false;
    // While the page fills the editable combo, the text changes that causes are not the user's.
    bool m_bFilling = false;
};
