/*
 * Holds the rules behind the defined-word dialog without touching a window: input checks, semantic
 * names, the finished record and the candidate lookup. The lookup is a plain walk over the
 * dictionary list that can run directly or on the search worker. A search is steered by two atomic
 * flags, one that asks the walk to go on and one that tells the GUI whether the worker is still
 * busy. The result is written before the busy flag falls, so it may be read once the search is
 * inactive and joined.
 */
#include "modules/assist/CdefwordEditModel.h"

#include "modules/defword/CdefwordAssignor.h"
#include "modules/defword/DefwordChecks.h"

namespace {

// Puts one failure on each line and returns an empty text when there are none, which callers take
// as passed. The closing line about conversion is added only if something is left of the corrected
// text.
std::string joinMessages(const std::vector<std::string>& failures, const std::string& corrected)
{
    if (failures.empty()) return {};
    std::string text;
    for (const auto& failure : failures) text += (text.empty() ? "" : "\n") + failure;
    if (!corrected.empty()) text += "\n登録可能な文字列に変換します。";
    return text;
}

}  // namespace

std::string CdefwordEditModel::GetCaption() const { return m_bChange ? "定義語の変更" : "定義語の登録"; }
std::string CdefwordEditModel::GetOkText() const { return m_bChange ? "変更" : "登録"; }

// The checks share one string, so each sees what the previous one left, and the length is tested
// last on the corrected text. Leading spaces and control codes are refused for EJ headwords only.
std::string CdefwordEditModel::CheckWord(std::string& text, bool ej)
{
    std::vector<std::string> failures;
    if (ej) {
        if (!checkDefwordLeadingSpace(text, true)) failures.push_back("先頭にスペースを入力することはできません。");
        if (!checkDefwordControlCode(text, true)) failures.push_back("制御コードは入力することはできません。");
    }
    if (!checkDefwordHalfKana(text, true)) failures.push_back("半角カタカナを入力することはできません。");
    if (!checkDefwordWordLength(text, true, ej))
        failures.push_back(ej ? "入力できる文字列は半角100文字までです。" : "入力できる文字列は全角半角を含めて50文字までです。");
    return joinMessages(failures, text);
}

std::string CdefwordEditModel::CheckTran(std::string& text, bool ej)
{
    std::vector<std::string> failures;
    if (!checkDefwordHalfKana(text, true)) failures.push_back("半角カタカナを入力することはできません。");
    if (!checkDefwordTranLength(text, true, ej))
        failures.push_back(ej ? "入力できる文字列は全角50文字(半角100文字)までです。" : "入力できる文字列は半角200文字までです。");
    return joinMessages(failures, text);
}

std::vector<std::string> CdefwordEditModel::GetSemanticNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : GetDefwordMeaningList(m_bEJ)) names.push_back(entry.m_strName);
    return names;
}

int CdefwordEditModel::FindSemantic(const std::string& name) const
{
    const auto names = GetSemanticNames();
    // Compares only the first name.size() bytes, so "AB" matches an entry "ABC", and the first
    // match in table order wins. An empty name matches the first entry at once.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].compare(0, name.size(), name) == 0) return static_cast<int>(i);
    return 0;
}

CdataDefinedWordRecord CdefwordEditModel::GetRecord() const
{
    CdataDefinedWordRecord record;
    record.m_strWord = m_strWord;
    record.m_strTran = m_strTran;
    record.m_strSemantic = GetMeaningCode(m_strSemanticName, m_bEJ);
    return record;
}

std::vector<DdefwordAssignElementData> CdefwordEditModel::CollectCandidates(const std::string& word, bool ej,
                                                                            const std::atomic<int>* running)
{
    std::vector<DdefwordAssignElementData> found;
    if (!CdefwordAssignor::CanAssign()) return found;
    for (const auto& entry : GetDefwordElementList(ej)) {
        // The flag is read before each entry, so an abandoned walk stops within one step and
        // returns nothing rather than a partial list. With a null pointer the walk runs to its
        // end.
        if (running && running->load() == 0) return {};
        if (entry.m_strWord == word) found.push_back(entry);
    }
    return found;
}

std::vector<std::string> CdefwordEditModel::CandidateLabels(const std::vector<DdefwordAssignElementData>& candidates, bool ej)
{
    std::vector<std::string> labels;
    for (size_t i = 0; i < candidates.size(); ++i) {
        bool shared = false;
        // With the translations A, B, A, the first and third get their semantic name in brackets
        // and B stays plain, so equal translations can be told apart in the list.
        for (size_t k = 0; k < candidates.size(); ++k)
            shared = shared || (k != i && candidates[k].m_strTran == candidates[i].m_strTran);
        std::string label = DefwordUtf8(candidates[i].m_strTran);
        if (shared) label += "　[" + DefwordUtf8(GetMeaningName(candidates[i].m_strCode, ej)) + "]";
        labels.push_back(label);
    }
    return labels;
}

std::string CdefwordEditModel::NameOfCandidate(const DdefwordAssignElementData& candidate) const
{
    return GetMeaningName(candidate.m_strCode, m_bEJ);
}

void CdefwordCandidateSearch::Start(const std::string& word, bool ej)
{
    // Assigning to a std::thread that is still joinable ends the program, so the previous worker
    // is waited for first. After that no one else touches the result members.
    Join();
    // The caches are loaded here, on the GUI thread, before the worker reads them.
    GetDefwordElementList(ej);
    GetDefwordMeaningList(ej);
    m_bCompleted = false;
    m_candidates.clear();
    // Both flags are set before the thread exists, so IsActive is already true when Start returns.
    m_bRunning.store(1);
    m_bActive.store(1);
    m_thread = std::thread([this, word, ej] {
        auto found = CdefwordEditModel::CollectCandidates(word, ej, &m_bRunning);
        // Read again after the walk: an Abandon that came too late to stop it still discards the
        // result.
        const bool completed = m_bRunning.load() != 0;
        if (completed) m_candidates = std::move(found);
        m_bCompleted = completed;
        m_bRunning.store(0);
        // Falls before m_done is called, so the handler of the posted event finds this search
        // inactive. An abandoned search gives no call at all.
        m_bActive.store(0);
        if (completed && m_done) m_done();
    });
}

void CdefwordCandidateSearch::Join()
{
    // False before the first search and after an earlier Join, so Join may be called repeatedly.
    if (m_thread.joinable()) m_thread.join();
}
