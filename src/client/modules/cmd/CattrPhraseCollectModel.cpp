/*
 * Drives the edit control to find strings and to set, change or remove phrases at the matches.
 * Init fills the search text and options, FindNext selects a match and probes what can be done
 * there, and Set or Remove act on that selection and search on. The batch calls walk the document
 * once with the same applyAtMatch step. The edit control's selection and caret are the shared
 * state, so the helpers save the selection before they move the caret.
 */
#include "modules/cmd/CattrPhraseCollectModel.h"

#include "modules/cmd/CcmdFindState.h"
#include "modules/data/CdataNBase.h"
#include "modules/edit/CeditNEditBase.h"
#include "notifex/CmsgApi.h"

#include <cstring>
#include <utility>

namespace {

// The codes differ between the directions: 名詞句 is 6 here and 8 in the JE table. A code is
// therefore meaningful only together with its direction.
constexpr DattrPhraseKind kKindsEJ[] = {
    {5, "自動判定"}, {4, "翻訳しない"}, {6, "名詞句"},   {7, "形容詞句"}, {8, "後置形容詞句"},
    {9, "副詞句"},   {10, "前置詞句"},  {11, "動詞句"}, {12, "節"},       {0xFFFF, ""},
};
constexpr DattrPhraseKind kKindsJE[] = {
    {0, "自動判定"}, {12, "翻訳しない"}, {8, "名詞句"}, {9, "動詞句"}, {10, "形容詞句"}, {11, "副詞句"}, {0xFFFF, ""},
};

constexpr uint16_t kForward = 0x02, kCase = 0x04, kWrap = 0x08, kRegExp = 0x10;

// A place in the document: sentence and offset, ordered.
using Dpos = std::pair<int32_t, int32_t>;

// Folds the two parts of the caret's offset into one, so that places compare by sentence first and
// offset second: (3, 40) comes before (4, 0).
Dpos caretOf(CeditNEditBase& edit)
{
    int32_t s = 0, o = 0, sub = 0;
    int16_t side = 0;
    edit.GetCaretPos(s, o, sub, side);
    return {s, o + sub};
}

struct Dselection {
    int32_t s1 = 0, o1 = 0, s2 = 0, o2 = 0;
    int16_t side1 = 0, side2 = 0;
};

// Takes a copy, which stays usable after the marks are cleared or the caret is moved.
Dselection selectionOf(CeditNEditBase& edit)
{
    Dselection sel;
    edit.GetSelection(sel.s1, sel.o1, sel.side1, sel.s2, sel.o2, sel.side2);
    return sel;
}

}  // namespace

// Any direction other than 1 gets the EJ table.
const DattrPhraseKind* CattrPhraseCollectModel::KindTable(int direction) { return direction == 1 ? kKindsJE : kKindsEJ; }

// Code 9 is row 5 in EJ and row 3 in JE.
int CattrPhraseCollectModel::KindRow(int direction, int code)
{
    const DattrPhraseKind* table = KindTable(direction);
    for (int row = 0; table[row].code != kEndRow; ++row)
        if (table[row].code == code)
            return row;
    return 0;
}

// Relies on m_nKindRow being a row of this direction's table; a change of table must reset it.
uint16_t CattrPhraseCollectModel::SelectedCode() const { return KindTable(m_nDirection)[m_nKindRow].code; }

// Forward and wrap are always on: with neither box ticked the mode is 0x0A, with match case 0x0E,
// with both 0x1E.
uint16_t CattrPhraseCollectModel::searchMode() const
{
    return static_cast<uint16_t>(kForward | kWrap | (m_bMatchCase ? kCase : 0) | (m_bRegExp ? kRegExp : 0));
}

// Must come before a search, because FindNext and applyToAllMatches pass FindString null pointers
// and no text of their own.
void CattrPhraseCollectModel::storeStrings()
{
    StoreLines(*m_pEdit, m_nDirection);
    m_pEdit->SetFindOptions(searchMode());
}

void CattrPhraseCollectModel::Init()
{
    if (!m_pEdit)
        return;
    // Only the case and regular expression bits are taken from the stored mode; searchMode adds
    // the others itself.
    const CcmdFindState& state = CcmdFindState::Of(m_nDirection);
    m_previous = state.GetStrings();
    m_bMatchCase = (state.GetMode() & kCase) != 0;
    m_bRegExp = (state.GetMode() & kRegExp) != 0;
    // The permissions and the phrase kind are asked before a word is selected below, so they
    // answer for the caret as the user left it.
    m_bCanSet = m_pEdit->CanSetPhrase(1) > 0;
    m_bCanRemove = m_pEdit->CanSetPhrase(0) > 0;
    // No phrase gives type 0. In EJ no row has code 0 and KindRow falls back to row 0, in JE code
    // 0 is row 0, so both directions start on 自動判定.
    int16_t type = -1;
    if (m_pEdit->GetPhraseAtCaret(type) <= 0 || type < 0)
        type = 0;
    // Without a selection the word around the caret is selected and taken.
    if (m_pEdit->GetSelKind() <= 0) {
        const auto [s, o] = caretOf(*m_pEdit);
        const int16_t side = m_pEdit->GetCaretSide();
        if (CdataNBase* doc = m_pEdit->GetDocument()) {
            // Looks for the word's edge backward, then forward, from the caret. A failed or empty
            // span selects nothing.
            const int32_t from = doc->FindWordEdge(s, static_cast<uint16_t>(side), o, static_cast<uint16_t>(-1), 1);
            const int32_t to = doc->FindWordEdge(s, static_cast<uint16_t>(side), o, 1, 1);
            if (from >= 0 && to > from)
                m_pEdit->SelectRange(s, from, side, s, to, side, 0);
        }
    }
    // Read again, because the word around the caret may have been selected just now.
    const Dselection sel = selectionOf(*m_pEdit);
    const int16_t kind = m_pEdit->GetSelKind();
    // The text is taken only from a selection within one sentence and one side. Offsets count
    // bytes and are checked against the plain text: offsets 5 and 9 in a text of 20 bytes give the
    // 4 bytes from 5. Otherwise m_text stays as it was.
    if ((kind == 1 || kind == 3) && sel.s1 == sel.s2 && sel.side1 == sel.side2) {
        const char* plain = m_pEdit->GetPlainText(sel.s1, sel.side1);
        const auto length = static_cast<int32_t>(plain ? std::strlen(plain) : 0);
        if (plain && sel.o1 >= 0 && sel.o2 <= length && sel.o2 > sel.o1)
            m_text.assign(plain + sel.o1, static_cast<size_t>(sel.o2 - sel.o1));
        // The first search begins after the selected text.
        const Dpos caret = caretOf(*m_pEdit);
        // A caret that is not at the start of the selection is left alone.
        if (caret == Dpos{sel.s1, sel.o1})
            m_pEdit->SetCaretPos(sel.s1, sel.o2, 0, sel.side1, int16_t{1}, int16_t{0});
    }
    m_nKindRow = KindRow(m_nDirection, type);
}

// The phrase questions are answered at the caret, so the selection is given up, the caret put at
// the match's start, and the selection restored afterwards. Set and Remove refuse to work without
// that selection.
void CattrPhraseCollectModel::probeMatch()
{
    const Dselection sel = selectionOf(*m_pEdit);
    if (m_pEdit->GetSelKind() <= 0)
        return;
    m_pEdit->ClearMarks(int16_t{0});
    m_pEdit->SetCaretPos(sel.s1, sel.o1, 0, sel.side1, int16_t{1}, int16_t{0});
    m_bCanSet = m_pEdit->CanSetPhrase(1) > 0;
    m_bCanRemove = m_pEdit->CanSetPhrase(0) > 0;
    int16_t type = -1;
    const bool phrase = m_pEdit->GetPhraseAtCaret(type) > 0;
    m_pEdit->SelectRange(sel.s1, sel.o1, sel.side1, sel.s2, sel.o2, sel.side2, 2);
    // A match without a phrase leaves the user's chosen kind in place for the next Set.
    if (phrase)
        m_nKindRow = KindRow(m_nDirection, type);
}

bool CattrPhraseCollectModel::FindNext()
{
    if (!m_pEdit || !CanSearch())
        return false;
    storeStrings();
    m_bSearched = true;
    if (m_pEdit->FindString(searchMode(), nullptr, nullptr, 1) > 0) {
        probeMatch();
        return true;
    }
    // No match: the marks go and setting and removing are turned off until another search
    // succeeds.
    m_pEdit->ClearMarks(int16_t{1});
    TextChanged();
    return false;
}

// Acts at the start of the selected match. With kind 6 chosen, a phrase of kind 9 there is changed
// to 6; with no phrase, or one already of kind 6, the range is selected again and set. An answer
// of 0 or more counts as success.
bool CattrPhraseCollectModel::applyAtMatch(bool set)
{
    const Dselection sel = selectionOf(*m_pEdit);
    if (m_pEdit->GetSelKind() > 0) {
        m_pEdit->ClearMarks(int16_t{0});
        m_pEdit->SetCaretPos(sel.s1, sel.o1, 0, sel.side1, int16_t{1}, int16_t{0});
    }
    int16_t answer = -1;
    if (set) {
        int16_t type = -1;
        const uint16_t code = SelectedCode();
        if (m_pEdit->GetPhraseAtCaret(type) > 0 && type != static_cast<int16_t>(code)) {
            answer = m_pEdit->ChangePhraseAtCaret(static_cast<int16_t>(code));
        } else {
            m_pEdit->SelectRange(sel.s1, sel.o1, sel.side1, sel.s2, sel.o2, sel.side2, 0);
            answer = m_pEdit->SetPhraseAtSel(static_cast<int16_t>(code));
        }
    } else {
        answer = m_pEdit->ReleasePhraseAtCaret();
    }
    // The caret goes behind the match even after a failure, so the next search moves on.
    m_pEdit->SetCaretPos(sel.s2, sel.o2, 0, sel.side2, int16_t{1}, int16_t{0});
    return answer >= 0;
}

// The result tells only whether this match was changed; the search that follows may find nothing.
bool CattrPhraseCollectModel::Set()
{
    if (!m_pEdit || m_pEdit->GetSelKind() <= 0 || !applyAtMatch(true))
        return false;
    ++m_nChanged;
    FindNext();
    return true;
}

bool CattrPhraseCollectModel::Remove()
{
    if (!m_pEdit || m_pEdit->GetSelKind() <= 0 || !applyAtMatch(false))
        return false;
    ++m_nChanged;
    FindNext();
    return true;
}

// Starts at the end of the selection and handles the selected match first. If the caret starts at
// (5, 10) and the finds put it at (8, 4), (2, 0) and (5, 10), the step back to (2, 0) sets wrapped
// and the return to the start ends the loop. A find at (6, 2) after wrapping would end it too.
int32_t CattrPhraseCollectModel::applyToAllMatches(bool set)
{
    const Dselection saved = selectionOf(*m_pEdit);
    m_pEdit->SetCaretPos(saved.s2, saved.o2, 0, saved.side2, int16_t{1}, int16_t{0});
    const Dpos start = caretOf(*m_pEdit);
    storeStrings();
    // The screen shows the result once, not every match on the way.
    m_pEdit->LockRedraw();
    int32_t count = 0;
    Dpos last = start;
    bool wrapped = false;
    std::string matched;
    // One pass over the document: the loop ends when the search comes back to the start, or
    // passes it after wrapping (the start need not be a match). Only matches are changed.
    for (;;) {
        // Tested each time, because the first selection is the user's own and need not match the
        // search text.
        if (m_pEdit->IsSelectionMatch(searchMode(), m_pEdit->GetFindList(), matched) && applyAtMatch(set))
            ++count;
        if (m_pEdit->FindString(searchMode(), nullptr, nullptr, 0) <= 0)
            break;
        const Dpos at = caretOf(*m_pEdit);
        if (at <= last) {
            // A second step backward means the search has gone round again, so the loop ends even
            // if the start was never met.
            if (wrapped)
                break;
            wrapped = true;
        }
        if (at == start || (wrapped && at > start))
            break;
        last = at;
    }
    m_pEdit->SelectRange(saved.s1, saved.o1, saved.side1, saved.s2, saved.o2, saved.side2, 0);
    m_pEdit->SetCaretPos(start.first, start.second, 0, saved.side2, int16_t{1}, int16_t{0});
    // Every break above leads here and releases the redraw lock; a return added in between would
    // leave the control locked.
    m_pEdit->UnlockRedraw();
    return count;
}

// A count of 0 shows the failure message; callers without a selection answer -1 before coming
// here, so no message appears for them.
int32_t CattrPhraseCollectModel::showAll(bool set, int32_t count)
{
    m_nChanged += count;
    if (count > 0)
        CmsgApi::Shared().Display(CmsgType::kStatus, set ? "%d 箇所フレーズをセットしました。" : "%d 箇所フレーズを解除しました。",
                                  count);
    else
        CmsgApi::Shared().Display(CmsgType::kStatus,
                                  set ? "フレーズをセットできませんでした。" : "フレーズを解除できませんでした。");
    return count;
}

int32_t CattrPhraseCollectModel::SetAll()
{
    if (!m_pEdit || m_pEdit->GetSelKind() <= 0)
        return -1;
    return showAll(true, applyToAllMatches(true));
}

int32_t CattrPhraseCollectModel::RemoveAll()
{
    if (!m_pEdit || m_pEdit->GetSelKind() <= 0)
        return -1;
    return showAll(false, applyToAllMatches(false));
}

// m_nChanged adds up single and batch changes and is never lowered: one Set followed by one Remove
// makes 2 and marks the document.
void CattrPhraseCollectModel::Close()
{
    if (m_pEdit && m_nChanged > 1 && m_pEdit->GetDocument())
        m_pEdit->GetDocument()->SetModified();
}
