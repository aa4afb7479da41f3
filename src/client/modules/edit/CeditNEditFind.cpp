// Find, replace, replace-all and the unknown-word search of the pair editor.
#include "modules/edit/CeditNEditBase.h"

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/data/CfindRegExp.h"
#include "modules/data/PairText.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace {
constexpr unsigned kStatus = CmsgType::kStatus;
constexpr unsigned kMsgFound = 40028;
constexpr unsigned kMsgBackEnd = 40029;
constexpr unsigned kMsgForwardEnd = 40032;
constexpr unsigned kMsgUnknownEnd = 40260;
constexpr unsigned kMsgEngineFailed = 40262;

// A case-blind comparison of Shift-JIS texts: only single-byte letters fold.
bool SameText(const std::string& a, const std::string& b, bool matchCase)
{
    // Sizes are compared in bytes, and equality here is what lets the loop index both strings with
    // one counter.
    if (a.size() != b.size()) return false;
    if (matchCase) return a == b;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<uint8_t>(a[i]), y = static_cast<uint8_t>(b[i]);
        // A trail byte can have the value of an ASCII letter, so a double-byte character is
        // compared exactly and skipped as a pair. For example 83 41 and 83 61 are two different
        // kana, though 41 and 61 alone are "A" and "a" and would fold together.
        if (IsSjisLeadChar(x) && i + 1 < a.size()) {
            if (x != y || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (std::toupper(x) != std::toupper(y)) return false;
    }
    return true;
}
}  // namespace

// Searches for each string of the list from the same start and keeps the hit nearest to it: the
// lowest sentence and offset going forward, the highest going backward. With hits at sentence 4
// offset 10 and sentence 3 offset 25, a forward pass keeps the second. When two strings hit the
// same place, the later one in the list wins. The three hit outputs are written only when the
// result is 1.
int16_t CeditNEditBase::FindPass(const std::vector<std::string>& list, uint16_t options, int16_t side, int32_t s0,
                                 int32_t o0, int32_t& hitSent, int32_t& hitOffset, int32_t& hitLength)
{
    const bool forward = (options & kFindForward) != 0;
    // The limits start at the worst possible place for the direction. Going backward that is
    // sentence 1, offset 0, and a hit exactly there is still accepted because the comparison below
    // includes equality.
    int32_t bestS = forward ? INT32_MAX : 1, bestO = forward ? INT32_MAX : 0, bestLen = 0;
    bool found = false;
    const uint16_t numbering = GetIndexKind() == 1 ? kNNumberSent : kNNumberLine;
    for (const std::string& str : list) {
        // FindText writes the hit back into the position it is given, so each string needs a fresh
        // copy of the start.
        int32_t s = s0, o = o0;
        const int32_t r = m_doc->FindText(s, o, static_cast<uint16_t>(side), numbering, str, options);
        if (r <= 0) continue;
        const bool better = forward ? (s < bestS || (s == bestS && o <= bestO)) : (s > bestS || (s == bestS && o >= bestO));
        if (!better) continue;
        bestS = s;
        bestO = o;
        bestLen = ((options & kFindRegExp) && forward) ? r : static_cast<int32_t>(str.size());
        found = true;
    }
    if (!found) return 0;
    hitSent = bestS;
    hitOffset = bestO;
    hitLength = bestLen;
    return 1;
}

// Works in two modes. With kFindReplace it overwrites the current selection and returns 2, or a
// negative value on failure, without searching. Otherwise it searches from the caret, selects the
// hit and returns its length, or -1 when there is none. A null string means the stored m_findList,
// and negative options mean the stored m_findOptions.
int16_t CeditNEditBase::FindString(int32_t options, const char* string, const char* replacement, int16_t showMessages)
{
    if (!m_doc || !m_display) return -1;
    const std::vector<std::string> list = string ? std::vector<std::string>{string} : m_findList;
    if (list.empty()) return -1;
    const auto opt = static_cast<uint16_t>(options < 0 ? m_findOptions : options);
    int32_t sent = 0, off = 0, sub = 0;
    int16_t side = 0;
    GetCaretPos(sent, off, sub, side);
    // From here on the offset includes the sub-position, so it can be compared with the
    // selection's offsets.
    off += sub;
    const uint16_t numbering = GetIndexKind() == 1 ? kNNumberSent : kNNumberLine;
    int32_t s1 = 0, o1 = 0, s2 = 0, o2 = 0;
    int16_t side1 = 0, side2 = 0;
    GetSelection(s1, o1, side1, s2, o2, side2);
    const int16_t kind = GetSelKind();

    if (opt & kFindReplace) {
        // Only a selection inside one sentence and one side can be replaced, since the length
        // passed on is simply o2 - o1.
        if ((kind != 1 && kind != 3) || s1 != s2 || side1 != side2) return -1;
        const std::string rep = replacement ? replacement : "";
        const int16_t r = m_doc->ReplaceTextUndo(s1, o1, static_cast<uint16_t>(side1), o2 - o1, rep.c_str(),
                                                 static_cast<int32_t>(rep.size()), numbering, 1);
        if (r < 0) return r;
        ClearMarks(int16_t{0});
        // The caret goes behind the inserted text, so a forward search that follows does not start
        // inside it. Replacing "a" with "aa" at offset 10 leaves the caret at 12.
        SetCaretPos(s1, o1 + static_cast<int32_t>(rep.size()), 0, side1, int16_t{1}, int16_t{0});
        Redraw(int16_t{1}, 1, -1, int16_t{6});
        return 2;
    }

    const bool forward = (opt & kFindForward) != 0;
    if ((kind == 1 || kind == 3) && s1 == s2) {
        // Starting at the near edge of the current match: step over it.
        if (forward && sent == s1 && off == o1) off += o2 - o1;
        else if (!forward && sent == s2 && off == o2) off -= o2 - o1;
    }
    const int32_t startS = sent, startO = off;
    int32_t hs = 0, ho = 0, hl = 0;
    auto found = FindPass(list, opt, side, startS, startO, hs, ho, hl);
    if (!found) {
        if (showMessages) CmsgApi::Shared().Display(kStatus, forward ? kMsgForwardEnd : kMsgBackEnd);
        int32_t ns = startS, no = startO;
        // With kFindWrap the second pass starts from the opposite end: sentence 1, offset 0 going
        // forward, or the end of the last sentence going backward.
        if (opt & kFindWrap) {
            if (forward) {
                ns = 1;
                no = 0;
            } else {
                ns = GetIndexCount();
                no = m_doc->GetTextLength(ns, static_cast<uint16_t>(side), 1, 0);
            }
        }
        SetCaretPos(ns, no, 0, side, int16_t{1}, int16_t{0});
        found = FindPass(list, opt, side, ns, no, hs, ho, hl);
    }
    if (!found) {
        if (showMessages) CmsgApi::Shared().Display(kStatus, "見つかりませんでした。");
        // The second pass may have moved the caret to an end of the document, so a failed search
        // puts it back where it began.
        SetCaretPos(startS, startO, 0, side, int16_t{1}, int16_t{0});
        Redraw(int16_t{1}, 1, -1, int16_t{6});
        return -1;
    }
    SelectRange(hs, ho, side, hs, ho + hl, side, 0);
    // The caret is left on the far side of the match in the direction of travel, its end going
    // forward and its start going backward, so that repeating the search moves on.
    SetCaretPos(hs, forward ? ho + hl : ho, 0, side, int16_t{1}, int16_t{1});
    ScrollToCaret();
    if (showMessages) CmsgApi::Shared().Display(kStatus, kMsgFound, hs);
    Redraw(int16_t{1}, 1, -1, int16_t{6});
    // The cap keeps a very long match positive in 16 bits: 40000 bytes are reported as 32767
    // rather than as a negative number, which callers would read as a failure.
    return static_cast<int16_t>(std::min<int32_t>(hl, INT16_MAX));
}

// Tells whether the selected text is itself a hit for one of the strings, which is the test that
// Replace and ReplaceAll make before overwriting anything. The first string that fits is returned
// in matched, and matched is empty whenever the answer is 0.
int16_t CeditNEditBase::IsSelectionMatch(int32_t options, const std::vector<std::string>& list, std::string& matched)
{
    matched.clear();
    const int16_t kind = GetSelKind();
    if ((kind != 1 && kind != 3) || !m_doc) return 0;
    // The whole selection is compared, however long it is.
    int32_t s1 = 0, o1 = 0, s2 = 0, o2 = 0;
    int16_t side1 = 0, side2 = 0;
    GetSelection(s1, o1, side1, s2, o2, side2);
    if (s1 != s2 || side1 != side2) return 0;
    const char* plain = GetPlainText(s1, side1);
    if (!plain) return 0;
    const std::string all(plain);
    // The offsets are checked against the text before substr, which throws when its start lies
    // beyond the end.
    if (o1 < 0 || o2 > static_cast<int32_t>(all.size()) || o2 < o1) return 0;
    const std::string selected = all.substr(static_cast<size_t>(o1), static_cast<size_t>(o2 - o1));
    const bool matchCase = (m_findOptions & kFindCase) != 0;
    for (const std::string& str : list) {
        bool ok = false;
        if (options & kFindRegExp) {
            CfindRegExp re;
            re.SetPattern(str);
            re.SetIgnoreCase(matchCase ? 0 : 1);
            size_t start = 0, length = 0;
            ok = re.Search(selected, start, length) && start == 0;
        } else {
            ok = SameText(str, selected, matchCase);
        }
        if (ok) {
            matched = str;
            return 1;
        }
    }
    return 0;
}

// Replaces the selection if it is a match, then moves on to the next match. If the selection is
// not a match nothing is changed, so the first call only finds and the next one replaces. The
// result is that of the search, not of the replacement.
int16_t CeditNEditBase::Replace(int32_t options, const char* string, const char* replacement, int16_t showMessages)
{
    if (!m_findDialogOpen) return -1;
    const std::vector<std::string> list = string ? std::vector<std::string>{string} : m_findList;
    if (list.empty()) return -1;
    const int32_t opt = options < 0 ? m_findOptions : options;
    std::string matched;
    // In replace mode FindString overwrites whatever is selected, so matched is not searched for
    // again there; it only has to be non-null.
    if (IsSelectionMatch(opt, list, matched))
        FindString(opt | kFindReplace, matched.c_str(), replacement, showMessages);
    return FindString(opt & ~kFindReplace, nullptr, nullptr, showMessages);
}

// Alternates between replacing the selected match and searching for the next one, and returns the
// number of replacements. Since the search can wrap, the place of the first replacement is
// remembered as the origin and used to notice that the round is complete.
int32_t CeditNEditBase::ReplaceAll(int32_t options, const char* replacement)
{
    if (!m_findDialogOpen || m_findList.empty()) return 0;
    const int32_t opt = options < 0 ? m_findOptions : options;
    const auto repLen = static_cast<int32_t>(replacement ? std::strlen(replacement) : 0);
    int32_t count = 0;
    int32_t originS = -1, originO = -1;
    bool passed = false;
    // Each round replaces at most one match, and a search always moves on: the loop ends on the
    // document's last match, or after coming round to the first replacement.
    for (int32_t guard = 0; guard < 1000000; ++guard) {
        int32_t s1 = 0, o1 = 0, s2 = 0, o2 = 0;
        int16_t side1 = 0, side2 = 0;
        std::string matched;
        const bool match = IsSelectionMatch(opt, m_findList, matched) != 0;
        GetSelection(s1, o1, side1, s2, o2, side2);
        const int32_t prevS = s1, prevO = o1;
        if (match) {
            if (originS < 0) {
                originS = s1;
                originO = o1;
            }
            if (FindString(opt | kFindReplace, matched.c_str(), replacement, 1) > 0) {
                ++count;
                // A replacement ahead of the origin in the same sentence shifts the origin by the
                // change in length. With the origin at offset 20, replacing 3 bytes at offset 5 by
                // 5 bytes moves it to 22.
                if (s1 == originS && o1 < originO) originO += repLen - static_cast<int32_t>(matched.size());
            }
        }
        if (FindString(opt & ~kFindReplace, nullptr, nullptr, 1) <= 0) break;
        GetSelection(s1, o1, side1, s2, o2, side2);
        // A hit at or behind the origin ends the loop only once the search has left that stretch
        // of text. If the first replacement is in sentence 2 at offset 10 and the next hit in
        // sentence 2 at offset 30, passed is still false and the loop goes on.
        if (match && (s1 != prevS || o1 < prevO)) passed = true;
        if (originS >= 0 && s1 == originS && o1 >= originO && passed) break;
    }
    return count;
}

// Seeds the find text from the word at the caret when the selection kind is 1 or 3; for other
// kinds it is empty. The same text goes to the caller's string and to m_findText, and the returned
// reference is to the member, so a later call changes it.
const std::string& CeditNEditBase::PrepareFindText(std::string& text, int16_t)
{
    text.clear();
    const int16_t kind = GetSelKind();
    if (kind == 1 || kind == 3) {
        char buffer[1024] = {};
        GetWordAtCaret(buffer, -1);
        text = buffer;
    } else if (kind == 2) {
        ClearMarks(int16_t{1});
    }
    m_findText = text;
    return m_findText;
}

void CeditNEditBase::OpenFindDialog()
{
    std::string text;
    PrepareFindText(text, 0);
    // The flag is set only for the duration of RunFind. Replace and ReplaceAll refuse to work
    // without it, so the dialog has to make its calls before RunFind returns.
    m_findDialogOpen = true;
    if (m_dialogs) m_dialogs->RunFind(m_findText, m_findOptions, GetCaretSide());
    m_findDialogOpen = false;
}

int16_t CeditNEditBase::ShowFindProgress(int16_t show, const std::string& text, int32_t position, int32_t upper)
{
    if (!m_dialogs) return show ? 0 : 1;
    if (!show) {
        m_dialogs->CloseProgress();
        return 1;
    }
    return m_dialogs->ShowProgress(text, position, upper) ? 1 : 0;
}

// Looks for the next unknown word from the given position and moves sentence and offset along as
// it goes. It returns 1 with the word selected, 0 when nothing was found, and -1 without a
// document or after an engine failure. With continueSearch 0 it stops after the first sentence in
// which the engine finds nothing.
int16_t CeditNEditBase::FindUnknownWord(int32_t& sentence, int32_t& offset, std::string& dictText, int16_t continueSearch)
{
    SetWaitCursor(1);
    // The destructor restores the cursor on each of the return paths below.
    struct Done
    {
        ~Done() { SetWaitCursor(0); }
    } done;
    dictText.clear();
    if (!m_doc) return -1;
    const int32_t last = GetIndexCount();
    const int16_t lenMode = GetIndexKind() == 1 ? 1 : 3;
    const uint16_t numbering = GetIndexKind() == 1 ? kNNumberSent : kNNumberLine;
    int32_t len = m_doc->GetTextLength(sentence, kNSideOrg, lenMode, 0);
    for (;;) {
        if (len > 0 && offset < len) {
            // The engine gets the whole original with its own length, however long it is.
            std::string text(static_cast<size_t>(len) + 1, '\0');
            const int32_t got = m_doc->GetVisibleText(sentence, kNSideOrg, text.data(), len + 1, numbering);
            // A negative answer is raised to 0 first, because converted to size_t it would ask for
            // an enormous string.
            text.resize(static_cast<size_t>(std::max<int32_t>(got, 0)));
            text.resize(std::strlen(text.c_str()));
            if (!text.empty()) {
                CengineAccessParam param;
                param.SetFindUnknownWord(text, offset, static_cast<int>(text.size()));
                // A missing engine counts as a failed request, so the code after the error branch
                // can use m_engine without testing it.
                const int r = m_engine ? m_engine->Request(EengineRequest::kFindUnknownWord, &param) : 0;
                if (r == 0) {
                    ClearMarks(int16_t{1});
                    ClearTempMark(1);
                    CmsgApi::Shared().Display(CmsgType::kBox | CmsgType::kError, kMsgEngineFailed,
                                              m_engine ? m_engine->GetResultCode() : -1);
                    return -1;
                }
                if (m_engine->GetResultCode() > 0) {
                    offset = param.GetFindUnknownWordStartPos();
                    const int32_t length = param.GetFindUnknownWordLength();
                    dictText = param.GetDictionaryText();
                    SelectRange(sentence, offset, 0, sentence, offset + length, 0, 2);
                    // The offset moves behind the word only after it has been selected, so the
                    // next call continues from there. A word at 12 with length 5 leaves the offset
                    // at 17.
                    offset += length;
                    return 1;
                }
                offset = 0;
                if (continueSearch == 0) {
                    ++sentence;
                    return 0;
                }
            }
        }
        // The caller's offset applies to the first sentence only; later ones are searched from
        // their start. When the document runs out, sentence is left one past the last.
        offset = 0;
        ++sentence;
        if (sentence > last) return 0;
        len = m_doc->GetTextLength(sentence, kNSideOrg, lenMode, 0);
    }
}

void CeditNEditBase::StartUnknownWordSearch()
{
    ClearTempMark(1);
    // The search covers the original text only, so it does not start with the caret on the other
    // side.
    if ((GetSelMode() & 0x10) || GetCaretSide() != 0) return;
    int32_t sent = 0, off = 0, sub = 0;
    int16_t side = 0;
    GetCaretPos(sent, off, sub, side);
    int32_t pos = off + sub;
    // Unless the selection kind is 3, the start is taken to a word bound, so that the engine is
    // not asked to begin in the middle of a word.
    if (GetSelKind() != 3) pos = GetWordBound(sent, pos, 0, -1);
    const int16_t r = FindUnknownWord(sent, pos, m_unknownText, 1);
    // A result of -1 needs no branch, since FindUnknownWord has already shown the message for an
    // engine failure.
    if (r == 1) {
        if (!m_unknownText.empty() && m_dialogs) m_dialogs->RunUnknownWord(m_unknownText, sent, pos);
    } else if (r == 0) {
        EndUnknownWordSearch();
    }
}

void CeditNEditBase::EndUnknownWordSearch()
{
    const int32_t last = GetIndexCount();
    ScrollToSent(last);
    ClearMarks(int16_t{1});
    ClearTempMark(1);
    // The caret is placed at the end of the last original sentence, where a forward search would
    // have finished.
    if (m_doc) SetCaretPos(last, m_doc->GetTextLength(last, kNSideOrg, 1, 0), 0, 0, int16_t{-1}, int16_t{0});
    CmsgApi::Shared().Display(kStatus, kMsgUnknownEnd);
}
