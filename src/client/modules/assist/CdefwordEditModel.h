#pragma once

#include "modules/defword/CdataDefinedWord.h"
#include "modules/defword/CdefwordTables.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// The logic of the defined-word edit dialog: the three texts (Shift-JIS), the input checks with
// their messages, the semantic names and the translation candidates of the assignment dictionary.
// GUI thread; the candidate search runs on a worker of its own with a copy of the headword.
class CdefwordEditModel {
public:
    CdefwordEditModel(bool change, bool ej) : m_bChange(change), m_bEJ(ej) {}

    bool m_bChange;
    bool m_bEJ;
    std::string m_strWord;
    std::string m_strTran;
    std::string m_strSemanticName;

    // "定義語の登録" / "定義語の変更" and "登録" / "変更" (UTF-8).
    std::string GetCaption() const;
    std::string GetOkText() const;
    // OK is enabled exactly when the headword is not empty.
    static bool CanOk(const std::string& word) { return !word.empty(); }

    // Checks and corrects a headword or a translation in place; the message to show (UTF-8), empty
    // when the text passed.
    static std::string CheckWord(std::string& text, bool ej);
    static std::string CheckTran(std::string& text, bool ej);

    // The display names of the semantic table, "自動" first (Shift-JIS).
    std::vector<std::string> GetSemanticNames() const;
    // The item a combo box's prefix search finds for the name, else 0.
    int FindSemantic(const std::string& name) const;
    // The record of the dialog's texts, the name turned into its code.
    CdataDefinedWordRecord GetRecord() const;

    // The dictionary entries of the headword, in dictionary order (copies). Abandoned (empty) when
    // running is cleared meanwhile.
    static std::vector<DdefwordAssignElementData> CollectCandidates(const std::string& word, bool ej,
                                                                    const std::atomic<int>* running = nullptr);
    // The combo box labels of the candidates (UTF-8): the translation, or "訳　[名前]" when another
    // candidate has the same translation.
    static std::vector<std::string> CandidateLabels(const std::vector<DdefwordAssignElementData>& candidates, bool ej);
    // The semantic name of the entry with that headword, translation and code, else "自動".
    std::string NameOfCandidate(const DdefwordAssignElementData& candidate) const;
};

// One candidate search at a time, on a worker that reads only its own copy of the headword and the
// dictionary cache (loaded before it starts). done is called on the worker when the walk completed
// (post it to the GUI thread). Abandon asks the worker to stop; the destructor waits for it.
class CdefwordCandidateSearch {
public:
    explicit CdefwordCandidateSearch(std::function<void()> done) : m_done(std::move(done)) {}
    ~CdefwordCandidateSearch() { Join(); }
    CdefwordCandidateSearch(const CdefwordCandidateSearch&) = delete;
    CdefwordCandidateSearch& operator=(const CdefwordCandidateSearch&) = delete;

    void Start(const std::string& word, bool ej);
    bool IsActive() const { return m_bActive.load() != 0; }
    void Abandon() { m_bRunning.store(0); }
    // Waits for the worker (after Abandon, it ends at its next step).
    void Join();
    // The candidates of the last completed search; read after done, on the GUI thread, after Join.
    const std::vector<DdefwordAssignElementData>& GetCandidates() const { return m_candidates; }
    bool WasCompleted() const { return m_bCompleted; }

private:
    std::function<void()> m_done;
    std::thread m_thread;
    std::atomic<int> m_bRunning{0};
    std::atomic<int> m_bActive{0};
    bool m_bCompleted = false;
    std::vector<DdefwordAssignElementData> m_candidates;
};
