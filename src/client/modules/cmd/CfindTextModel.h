#pragma once

#include "modules/cmd/CfindDialogModel.h"

#include <cstdint>
#include <string>

class CeditNEditBase;

// The find dialog ("文字列を検索"): modeless, one per view. In a pair view it searches the edit
// control with the view kind's find state; in the web-search view (HTML mode) the whole-words box
// takes the place of the regular-expression box and both directions stay open.
class CfindTextModel : public CfindDialogModel {
public:
    explicit CfindTextModel(bool html = false) : m_bHtml(html) {}

    // Before the window is made: the search text, the kind's find mode and the caret side
    // (where the dialog is placed).
    void SetFindData(const std::string& text, uint16_t mode, int16_t side);
    // The boxes and the direction from the given mode, the previous strings from the kind's
    // state (pair mode); a set regular-expression box forces the direction down.
    void Init(int kind);

    bool IsHtml() const { return m_bHtml; }
    int16_t GetSide() const { return m_nSide; }
    // The direction buttons are enabled unless a pair dialog searches regular expressions.
    bool DirectionEnabled() const { return m_bHtml || !m_bRegExp; }
    // Clicking the regular-expression box: set, it turns the direction down.
    void ClickRegExp(bool on);
    // The mode of a search: case 0x04, wrap 0x08 always, regular expressions 0x10, down 0x02,
    // whole words 0x20.
    uint16_t GetMode() const;
    // "次を検索" in a pair view: the lines and the mode become the kind's state and the edit
    // control's, and the edit control searches down (36005) or up (36006). The dialog stays
    // open. Answers the edit control's answer.
    int16_t FindNext(CeditNEditBase& edit, int kind);

    bool m_bWholeWord = false;
    bool m_bDown = true;

private:
    bool m_bHtml;
    int16_t m_nSide = -1;
    uint16_t m_wMode = 0;
};
