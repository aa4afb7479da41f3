#pragma once

#include "modules/cmd/CfindDialogModel.h"

#include <cstdint>
#include <string>
#include <vector>

class CeditNEditBase;

// One row of a direction's phrase kind list: the code the pair document keeps and its name (UTF-8).
struct DattrPhraseKind {
    uint16_t code;
    const char* name;
};

// The batch phrase dialog ("一括フレーズ"): searches the document for strings (one per line, all at
// once) and sets or removes phrases of the chosen kind at the matches, one by one or all at once.
// Without an edit control (a print preview) it does nothing. Texts are Shift-JIS.
class CattrPhraseCollectModel : public CfindDialogModel {
public:
    static constexpr uint16_t kEndRow = 0xFFFF;

    // The kind table of a direction (0 EJ, 1 JE), ending in a row of code 0xFFFF.
    static const DattrPhraseKind* KindTable(int direction);
    // The row of a code in the direction's table, searched up to the end row; 0 when it is not there.
    static int KindRow(int direction, int code);

    CattrPhraseCollectModel(CeditNEditBase* edit, int direction) : m_pEdit(edit), m_nDirection(direction) {}

    // Opening: the direction's history and options, the answers at the caret, the search text
    // from the selection or the word around the caret, and the caret moved past a selected text.
    void Init();

    // The buttons: find next with a search text; set and set all also need a phrase to be
    // settable at the last match, remove and remove all one to be removable.
    bool FindEnabled() const { return CanSearch(); }
    bool SetEnabled() const { return CanSearch() && m_bCanSet; }
    bool RemoveEnabled() const { return CanSearch() && m_bCanRemove; }
    // Editing the search text or a box waits for the next find.
    void TextChanged() { m_bCanSet = m_bCanRemove = false; }

    // "次を検索": true when a match was found (and probed).
    bool FindNext();
    // "フレーズ指定" and "フレーズ解除" at the selected match, then the next match; true when it
    // changed a phrase.
    bool Set();
    bool Remove();
    // "全てを指定" and "全てを解除": every match of the document once, from the selected one; the
    // count is shown. Nothing happens without a selection. Answers the count (-1 for nothing done).
    int32_t SetAll();
    int32_t RemoveAll();
    // Closing: more than one change marks the document modified (one change marked it already).
    void Close();

    int32_t GetChanged() const { return m_nChanged; }
    int GetDirection() const { return m_nDirection; }
    // The row of the kind list chosen.
    int m_nKindRow = 0;
    uint16_t SelectedCode() const;

private:
    uint16_t searchMode() const;
    void storeStrings();
    void probeMatch();
    bool applyAtMatch(bool set);
    int32_t applyToAllMatches(bool set);
    int32_t showAll(bool set, int32_t count);

    CeditNEditBase* m_pEdit;
    int m_nDirection;
    bool m_bCanSet = false;
    bool m_bCanRemove = false;
    int32_t m_nChanged = 0;
};
