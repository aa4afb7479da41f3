/*
 * Holds the rules of the defined-word list without any window: what is enabled, how edits and
 * candidates enter the list, and how clipboard text becomes words. FindWord decides throughout
 * whether a headword is already present. A paste goes through CdefwordPasteJob: Start copies the
 * list, and the worker parses the text with ParseDefwordPaste, merges it into a second copy and
 * publishes the result only if neither step was abandoned. The worker and the GUI thread meet
 * through the cancel flag, the answer guarded by m_mutex, and the final join that precedes reading
 * the results.
 */
#include "modules/assist/CdefwordSetupModel.h"

#include "modules/defword/CdefwordMgr.h"
#include "modules/defword/CdefwordTables.h"
#include "modules/defword/DefwordChecks.h"

#include <algorithm>

namespace {

// Strips any of the given characters from both ends and leaves inner ones. A text made only of
// them gives an empty string, which also keeps npos out of the length calculation.
std::string trim(const std::string& text, const char* chars)
{
    const size_t first = text.find_first_not_of(chars);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(chars) - first + 1);
}

// Keeps the order of first appearance; a headword pasted twice is selected once.
void addOnce(std::vector<int>& positions, int position)
{
    if (std::find(positions.begin(), positions.end(), position) == positions.end()) positions.push_back(position);
}

}  // namespace

// Two selected rows, for example, allow delete and copy but not change or search, which need
// exactly one. Paste ignores the pasting flag because the same command stops a running paste,
// while OK is refused until the paste has ended.
CdefwordSetupModel::Denabled CdefwordSetupModel::GetEnabled(int selected, bool pasting) const
{
    Denabled e;
    const bool idle = m_bUseDefword && !pasting;
    e.list = m_bUseDefword;
    e.extract = idle;
    e.search = idle && selected == 1;
    e.readTranFile = idle && m_listDefword.GetCount() > 0;
    e.add = idle;
    e.change = idle && selected == 1;
    e.remove = idle && selected > 0;
    e.copy = idle && selected > 0;
    e.paste = m_bUseDefword;
    e.ok = !pasting;
    return e;
}

std::string CdefwordSetupModel::meaningName(const std::string& code) const { return GetMeaningName(code, m_bEJ); }

std::vector<std::string> CdefwordSetupModel::GetRowTexts(int position) const
{
    const CdataDefinedWordRecord* word = m_listDefword.GetAt(position);
    // A position without a word gives an empty vector, not three empty texts, so callers have to
    // stay below GetCount before indexing.
    if (!word) return {};
    return {DefwordUtf8(word->m_strWord), DefwordUtf8(word->m_strTran), DefwordUtf8(meaningName(word->m_strSemantic))};
}

std::string CdefwordSetupModel::GetCountText() const { return "件数：" + std::to_string(m_listDefword.GetCount()); }

// An existing headword is handled before the limit, so a full list can still be edited and
// overwritten.
int CdefwordSetupModel::ApplyEdit(bool change, int position, const CdataDefinedWordRecord& record)
{
    const int found = m_listDefword.FindWord(record.m_strWord);
    if (found >= 0) {
        // Change mode overwrites without asking. In add mode any answer but Yes keeps the old
        // word, and its position is still answered so that the dialog selects it.
        if (change || AskDefwordOverwrite(record.m_strWord) == EdefwordMessage::kIdYes) m_listDefword.GetAt(found)->Assign(record);
        return found;
    }
    if (change) {
        if (CdataDefinedWordRecord* word = m_listDefword.GetAt(position)) word->Assign(record);
        return position;
    }
    if (m_listDefword.IsFull()) {
        ShowDefwordLimitMessage();
        return -1;
    }
    m_listDefword.AddCopy(record);
    return m_listDefword.GetCount() - 1;
}

// Removes from the highest position down, so that the remaining positions stay valid: {4, 1, 1}
// becomes {1, 4}, then 4 goes and then 1. Without the unique step the second 1 would remove the
// word that moved up into that place.
void CdefwordSetupModel::Remove(std::vector<int> positions)
{
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) m_listDefword.RemoveAt(*it);
}

std::string CdefwordSetupModel::CopyText(const std::vector<int>& positions) const
{
    std::string text;
    for (int position : positions) {
        const CdataDefinedWordRecord* word = m_listDefword.GetAt(position);
        if (!word) continue;
        text += word->m_strWord + "\t" + word->m_strTran + "\t" + meaningName(word->m_strSemantic) + "\r\n";
    }
    return text;
}

int CdefwordSetupModel::AddCandidates(const std::vector<std::string>& candidates)
{
    int added = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // The list is searched again for each candidate, so a candidate repeated in the input is
        // skipped once its first copy has been added.
        if (m_listDefword.FindWord(candidates[i]) >= 0) continue;
        // Tested only for a candidate that is really new, so no limit message appears when the
        // rest are already headwords. What was added before the limit stays, and the completion
        // message still follows.
        if (m_listDefword.IsFull()) {
            ShowDefwordMessage(DefwordDroppedMessage(static_cast<int>(i)), EdefwordMessage::kIconExclamation);
            break;
        }
        CdataDefinedWordRecord record;
        record.m_strWord = candidates[i];
        m_listDefword.AddCopy(record);
        ++added;
    }
    ShowDefwordMessage("抽出処理が完了しました。", EdefwordMessage::kIconInformation);
    return added;
}

// Result 1 is an interruption, any other non-zero value an error. A successful run without
// candidates gets its own message and answers false.
bool CdefwordSetupModel::ReportExtract(int result, bool anyCandidate)
{
    if (result == 1) ShowDefwordMessage("定義語の抽出処理が中断されました。", EdefwordMessage::kIconExclamation);
    else if (result != 0) ShowDefwordMessage("定義語の抽出中にエラーが発生しました。", EdefwordMessage::kIconExclamation);
    else if (!anyCandidate) ShowDefwordMessage("定義語は抽出されませんでした。", EdefwordMessage::kIconInformation);
    return result == 0 && anyCandidate;
}

// The code -3 is singled out as a file that cannot be opened. Unlike ReportExtract, a successful
// run that changed nothing still answers true.
bool CdefwordSetupModel::ReportReadTranFile(int result, int changed)
{
    if (result == 1) {
        ShowDefwordMessage("訳振り処理が中断されました。", EdefwordMessage::kIconExclamation);
    } else if (result == -3) {
        ShowDefwordMessage("他のアプリケーションでファイルが開かれているか、ファイルが壊れているため開けません。",
                           EdefwordMessage::kIconExclamation);
    } else if (result != 0) {
        ShowDefwordMessage("訳振り中にエラーが発生しました。", EdefwordMessage::kIconExclamation);
    } else if (changed == 0) {
        ShowDefwordMessage("処理が完了しました。\n訳振りが行われた項目はありません。", EdefwordMessage::kIconInformation);
    } else {
        ShowDefwordMessage("処理が完了しました。\n" + std::to_string(changed) + "件の項目に訳振りが行われました。",
                           EdefwordMessage::kIconInformation);
    }
    return result == 0;
}

// Splits and trims by bytes. This cannot cut a Shift-JIS character, because its second byte is
// 0x40 or higher and so never a tab, line break or space.
bool ParseDefwordPaste(const std::string& text, bool ej, const std::atomic<int>& cancel,
                       std::vector<CdataDefinedWordRecord>& rows)
{
    rows.clear();
    size_t start = 0;
    while (start < text.size()) {
        if (cancel.load()) return false;
        size_t end = text.find('\n', start);
        // A last line without a line feed ends at the end of the text; start then moves past it
        // and ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = trim(text.substr(start, end - start), "\r\n");
        start = end + 1;
        // Leading tabs are dropped, so the first filled column becomes the headword. On a line of
        // tabs alone the search gives npos, and the minimum limits the erase to the whole line.
        line.erase(0, std::min(line.size(), line.find_first_not_of('\t')));
        if (line.empty()) continue;
        // A run of tabs counts as one separator: each pass removes one tab, so "a", three tabs,
        // "b" needs two passes to reach a single tab.
        for (size_t at; (at = line.find("\t\t")) != std::string::npos;) {
            if (cancel.load()) return false;
            line.erase(at, 1);
        }
        CdataDefinedWordRecord row;
        std::string name;
        // Without a tab this is npos, and substr then takes the whole line as the headword.
        const size_t tab = line.find('\t');
        row.m_strWord = trim(line.substr(0, tab), " ");
        if (tab != std::string::npos && tab + 1 < line.size()) {
            const std::string rest = line.substr(tab + 1);
            const size_t second = rest.find('\t');
            if (second != std::string::npos) {
                row.m_strTran = trim(rest.substr(0, second), " ");
                if (second + 1 < rest.size()) {
                    name = rest.substr(second + 1);
                    while (!name.empty() && name.back() == '\t') name.pop_back();
                    // Only the first two tabs separate columns; later ones become spaces within
                    // the semantic name.
                    std::replace(name.begin(), name.end(), '\t', ' ');
                    name = trim(name, " ");
                }
            } else {
                row.m_strTran = trim(rest, " ");
            }
        }
        if (row.m_strWord.empty()) continue;
        if (ej) {
            checkDefwordLeadingSpace(row.m_strWord, true);
            checkDefwordControlCode(row.m_strWord, true);
        }
        checkDefwordHalfKana(row.m_strWord, true);
        checkDefwordWordLength(row.m_strWord, true, ej);
        checkDefwordHalfKana(row.m_strTran, true);
        checkDefwordTranLength(row.m_strTran, true, ej);
        row.m_strSemantic = GetMeaningCode(name, ej);
        rows.push_back(std::move(row));
    }
    // A cancel that arrived during the last line still makes the rows unusable.
    return !cancel.load();
}

// Works through the rows in order, so a headword repeated in the paste meets the word added for
// its first appearance and is compared with that.
bool CdefwordPasteJob::Merge(CdataDefinedWordList& list, const std::vector<CdataDefinedWordRecord>& rows, bool ej,
                             const std::function<int()>& ask, const std::atomic<int>& cancel, std::vector<int>& select,
                             bool& hitLimit)
{
    // Kept across the rows: the user is asked at most once per merge, at the first real conflict,
    // and the answer holds for the later ones.
    enum class Decision { Undecided, Overwrite, Keep } decision = Decision::Undecided;
    hitLimit = false;
    for (const auto& row : rows) {
        if (cancel.load()) return false;
        const int found = row.m_strWord.empty() ? -1 : list.FindWord(row.m_strWord);
        if (found >= 0) {
            CdataDefinedWordRecord& word = *list.GetAt(found);
            // Semantics are compared by display name, so two codes shown under the same name do
            // not count as a conflict.
            const bool same = word.m_strTran == row.m_strTran &&
                              GetMeaningName(word.m_strSemantic, ej) == GetMeaningName(row.m_strSemantic, ej);
            if (!same) {
                if (decision == Decision::Undecided) {
                    const int answer = ask();
                    if (answer == EdefwordMessage::kIdYes) decision = Decision::Overwrite;
                    else if (answer == EdefwordMessage::kIdNo) decision = Decision::Keep;
                    else return false;
                }
                if (decision == Decision::Overwrite) word.Assign(row);
            }
            // A match is selected whether it was equal, overwritten or kept, so the selection
            // shows where the pasted words are.
            addOnce(select, found);
            continue;
        }
        // With the limit of 256, a list of 255 takes one more word and a list of 256 stops the
        // merge. The rows merged so far still count, and the answer is true.
        if (list.GetCount() > CdataDefinedWordList::kMaxWords - 1) {
            hitLimit = true;
            break;
        }
        list.AddCopy(row);
        addOnce(select, list.GetCount() - 1);
    }
    return true;
}

void CdefwordPasteJob::Start(const CdataDefinedWordList& list, std::string clipboard, bool ej)
{
    // Joins an earlier worker before the shared fields are reset; assigning to a std::thread that
    // is still joinable would also end the program.
    Stop();
    m_bApplied = false;
    m_bHitLimit = false;
    m_aSelect.clear();
    m_result = list;
    m_bHasAnswer = false;
    m_bCancel.store(0);
    m_bBusy.store(1);
    m_thread = std::thread([this, text = std::move(clipboard), ej] {
        std::vector<CdataDefinedWordRecord> rows;
        // The worker merges into its own copy, so an abandoned merge leaves m_result as Start set
        // it.
        CdataDefinedWordList work(m_result);
        std::vector<int> select;
        bool hitLimit = false;
        if (!text.empty() && ParseDefwordPaste(text, ej, m_bCancel, rows) &&
            Merge(work, rows, ej, [this] { return waitForAnswer(); }, m_bCancel, select, hitLimit)) {
            m_result = std::move(work);
            m_aSelect = std::move(select);
            m_bApplied = true;
            m_bHitLimit = hitLimit;
        }
        m_bBusy.store(0);
        // Comes last, after the results are stored, because the receiver reads them as soon as
        // Finish has joined this thread.
        if (m_done) m_done();
    });
}

int CdefwordPasteJob::waitForAnswer()
{
    {
        std::lock_guard lock(m_mutex);
        m_bHasAnswer = false;
    }
    // Called without the lock, so that Answer can take it at any time. An answer given before the
    // wait begins is not lost, since the wait checks m_bHasAnswer first.
    if (m_ask) m_ask();
    std::unique_lock lock(m_mutex);
    m_answered.wait(lock, [this] { return m_bHasAnswer || m_bCancel.load() != 0; });
    // A cancel wins over an answer that arrived at the same time, and Merge then gives up.
    return m_bHasAnswer && !m_bCancel.load() ? m_nAnswer : EdefwordMessage::kIdCancel;
}

void CdefwordPasteJob::Answer(int button)
{
    {
        std::lock_guard lock(m_mutex);
        m_nAnswer = button;
        m_bHasAnswer = true;
    }
    m_answered.notify_all();
}

void CdefwordPasteJob::Stop()
{
    {
        // The flag is atomic, yet it is set under the mutex: otherwise it could change between the
        // waiter's check and its sleep, the notification would be missed and the join would never
        // return.
        std::lock_guard lock(m_mutex);
        m_bCancel.store(1);
    }
    m_answered.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

// Joins without cancelling, unlike Stop. It is meant for after the done callback, when the worker
// has only to return.
void CdefwordPasteJob::Finish()
{
    if (m_thread.joinable()) m_thread.join();
}
