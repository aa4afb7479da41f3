#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CeditNEditBase;

// What the find and replace dialogs share: the search text (one search string per line), the
// case and regular-expression boxes, the previous search strings that Ctrl+P inserts, and whether
// a search ran (the cancel button then reads "閉じる"). Texts are Shift-JIS, as the document's.
class CfindDialogModel {
public:
    std::string m_text;
    bool m_bMatchCase = false;
    bool m_bRegExp = false;
    std::vector<std::string> m_previous;
    bool m_bSearched = false;

    // The search buttons are enabled only while the search text is not empty.
    bool CanSearch() const { return !m_text.empty(); }
    // The search strings: the lines of the search text.
    std::vector<std::string> GetLines() const;
    // What Ctrl+P inserts at the caret: the previous strings joined by CR LF.
    std::string PreviousText() const;
    // The label of the cancel button: "キャンセル", "閉じる" once a search or replacement ran (UTF-8).
    const char* CancelLabel() const;
    // The lines become the kind's search strings and the edit control's find list.
    void StoreLines(CeditNEditBase& edit, int kind) const;
};
