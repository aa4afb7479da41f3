/*
 * Carries the replace dialog's state and turns it into calls on the edit control. The order is
 * SetFindData, then Init, which reads the stored mode and texts, then searches and replacements,
 * then Close. Before the edit control is called, the search lines are stored for the kind and the
 * control, so the calls pass null for the search text. The history and the replacement count
 * gather over the dialog's life and are put to use in Close.
 */
#include "modules/cmd/CfindReplaceModel.h"

#include "modules/cmd/CcmdFindState.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/edit/CeditNEditBase.h"
#include "modules/importexport/ToHalfWidth.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr uint16_t kReplace = 0x01, kForward = 0x02, kCase = 0x04, kWrap = 0x08, kRegExp = 0x10;
const char* const kDialog = "Replace";

std::string historyKey(int index)
{
    // Index 3 gives "rstr03". The indexes in use stay below 20, so a key needs 7 of the 16 bytes
    // with its terminator.
    char key[16];
    std::snprintf(key, sizeof key, "rstr%02d", index);
    return key;
}
}  // namespace

void CfindReplaceModel::SetFindData(const std::string& text, const char* replace, uint16_t mode, int16_t side)
{
    m_text = text;
    m_givenReplace = replace ? replace : "";
    // Tells a missing replace text from an empty one. It points into the model's own copy, so the
    // caller's string may go, and it is set after that copy because assigning can move the buffer.
    m_pGivenReplace = replace ? m_givenReplace.c_str() : nullptr;
    m_wMode = mode;
    m_nSide = side;
    m_nReplaced = 0;
}

void CfindReplaceModel::Init(CdataAppParam* settings, int kind)
{
    m_previous = CcmdFindState::Of(kind).GetStrings();
    m_bMatchCase = (m_wMode & kCase) != 0;
    m_bRegExp = (m_wMode & kRegExp) != 0;
    m_history.clear();
    if (settings) {
        int count = 0;
        settings->GetDialogInt(kDialog, "rcnt", count, 0);
        // However many the settings claim, the list holds at most 20.
        count = std::clamp(count, 0, kMaxHistory);
        for (int i = 0; i < count; ++i) {
            std::string text;
            settings->GetDialogString(kDialog, historyKey(i), text, "");
            // Empty entries are skipped, so the list can be shorter than the stored count.
            if (!text.empty())
                m_history.push_back(text);
        }
    }
    // The given replace text is taken only along with a given search text. With an empty search
    // text the previous strings step in and m_replace stays as it was.
    if (m_text.empty())
        m_text = PreviousText();
    else if (m_pGivenReplace)
        m_replace = m_givenReplace;
}

bool CfindReplaceModel::NormalizeReplaceText()
{
    if (m_replace.empty())
        return false;
    std::string half(m_replace.size() + 1, '\0');
    const int32_t n = ToHalfWidth(half.data(), m_replace.c_str(), static_cast<int32_t>(m_replace.size()), 1, 0);
    // A negative answer would turn into a huge size, so it counts as length 0.
    half.resize(static_cast<size_t>(std::max<int32_t>(n, 0)));
    if (half == m_replace)
        return false;
    m_replace = half;
    return true;
}

uint16_t CfindReplaceModel::replaceMode() const
{
    // With case on and regular expressions off this is 0x01 + 0x02 + 0x04 + 0x08 = 0x0F. FindNext
    // builds the same without kReplace, 0x0E.
    return static_cast<uint16_t>(kReplace | kForward | kWrap | (m_bMatchCase ? kCase : 0) | (m_bRegExp ? kRegExp : 0));
}

int16_t CfindReplaceModel::FindNext(CeditNEditBase& edit, int kind)
{
    if (!CanSearch())
        return -1;
    StoreLines(edit, kind);
    m_bSearched = true;
    const auto mode = static_cast<uint16_t>((m_bMatchCase ? kCase | kForward : kForward) | kWrap | (m_bRegExp ? kRegExp : 0));
    return edit.FindString(mode, nullptr, nullptr, 1);
}

void CfindReplaceModel::prepare(CeditNEditBase& edit, int kind)
{
    // Comes before the history is searched, so a full-width and a half-width spelling of one text
    // do not both enter. With "a" as replace text, the history "b", "a" becomes "a", "b".
    NormalizeReplaceText();
    // The replace text moves, or is added, to the top of the list.
    m_history.erase(std::remove(m_history.begin(), m_history.end(), m_replace), m_history.end());
    m_history.insert(m_history.begin(), m_replace);
    StoreLines(edit, kind);
    m_bSearched = true;
}

int16_t CfindReplaceModel::Replace(CeditNEditBase& edit, int kind)
{
    if (!CanSearch())
        return -1;
    prepare(edit, kind);
    const int16_t r = edit.Replace(replaceMode(), nullptr, m_replace.c_str(), 1);
    ++m_nReplaced;
    return r;
}

int32_t CfindReplaceModel::ReplaceAll(CeditNEditBase& edit, int kind)
{
    if (!CanSearch())
        return 0;
    prepare(edit, kind);
    // The screen shows the result once, not every replacement on the way.
    edit.LockRedraw();
    // ReplaceAll gets the mode without the kReplace bit. The redraw lock around it has to be
    // released on each way out, so a return added in between would leave the control locked.
    const int32_t count = edit.ReplaceAll(replaceMode() & ~kReplace, m_replace.c_str());
    edit.UnlockRedraw();
    m_nReplaced += count;
    if (count > 0)
        CmsgApi::Shared().Display(CmsgType::kStatus, "%d 箇所置換しました。", count);
    else
        CmsgApi::Shared().Display(CmsgType::kStatus, "置換できませんでした。");
    return count;
}

void CfindReplaceModel::Close(CeditNEditBase* edit, CdataAppParam* settings)
{
    if (settings) {
        // In memory the history may grow past the limit. As the newest text is at the front, the
        // oldest ones are cut off here.
        const int count = std::min<int>(static_cast<int>(m_history.size()), kMaxHistory);
        settings->SetDialogInt(kDialog, "rcnt", count);
        for (int i = 0; i < count; ++i)
            settings->SetDialogString(kDialog, historyKey(i), m_history[static_cast<size_t>(i)]);
    }
    if (m_nReplaced > 1 && edit && edit->GetDocument())
        edit->GetDocument()->SetModified();
}
