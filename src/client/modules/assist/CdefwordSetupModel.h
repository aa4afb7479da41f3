#pragma once

#include "modules/defword/CdataDefinedWord.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CdefwordMgr;

// The logic of the defined-word list dialog: the copy of the manager's words being edited, the use
// flag, what each command may do, and the edits, copies and pastes. Texts of the words are
// Shift-JIS; messages go through ShowDefwordMessage. GUI thread, except the paste worker, which
// works on its own copies.
class CdefwordSetupModel {
public:
    // What the dialog's controls may do.
    struct Denabled {
        bool list = false;
        bool extract = false;
        bool search = false;
        bool readTranFile = false;
        bool add = false;
        bool change = false;
        bool remove = false;
        bool copy = false;
        bool paste = false;
        bool ok = false;
        bool operator==(const Denabled&) const = default;
    };

    CdefwordSetupModel(const CdataDefinedWordList& list, bool useDefword, bool ej)
        : m_listDefword(list), m_bUseDefword(useDefword), m_bEJ(ej)
    {
    }

    CdataDefinedWordList m_listDefword;
    bool m_bUseDefword = false;
    bool m_bEJ = true;

    // The enabling for the number of selected rows while a paste runs or not.
    Denabled GetEnabled(int selected, bool pasting) const;
    // The row texts of a word: headword, translation, semantic display name (UTF-8).
    std::vector<std::string> GetRowTexts(int position) const;
    // "件数：%d".
    std::string GetCountText() const;

    // An edit dialog's OK. Add mode (change false) appends a new headword while the list has room
    // (else the limit message, answer -1); a headword already in the list overwrites that word in
    // change mode or when the user says Yes. Change mode without a match overwrites the word at
    // position. Answers the position to select, or -1 when nothing was added.
    int ApplyEdit(bool change, int position, const CdataDefinedWordRecord& record);
    // Removes the words at the positions (any order).
    void Remove(std::vector<int> positions);
    // The clipboard text of the rows: three columns joined by tabs, each row ended by CR LF, the
    // third column the semantic display name (Shift-JIS).
    std::string CopyText(const std::vector<int>& positions) const;
    // Appends the candidates that are not yet headwords, up to the limit; shows the limit message
    // with the first dropped position and the completion message. Answers how many were added.
    int AddCandidates(const std::vector<std::string>& candidates);
    // The extraction's result code as the dialog reports it; true when candidates are to be added.
    static bool ReportExtract(int result, bool anyCandidate);
    // The result of a translation file run, reported; true when its list is to be taken.
    static bool ReportReadTranFile(int result, int changed);

private:
    std::string meaningName(const std::string& code) const;
};

// Pasted rows: lines of headword, tab, translation, tab, semantic name; every field checked and
// corrected for the direction. A line without headword is skipped. Answers false (rows unusable)
// when cancel was set meanwhile.
bool ParseDefwordPaste(const std::string& text, bool ej, const std::atomic<int>& cancel,
                       std::vector<CdataDefinedWordRecord>& rows);

// The paste of the list dialog: parsing and merging on a worker of its own, over a copy of the list
// and a copy of the clipboard text. The overwrite question is asked on the GUI thread: the worker
// calls ask (which must hand the question over to the GUI thread, for example by a posted event)
// and waits until Answer gives the button. Stop abandons the paste (a pending question is answered
// Cancel) and joins the worker, so nothing of it outlives the dialog.
class CdefwordPasteJob {
public:
    // ask: called on the worker when a conflict needs the user's decision. done: called on the
    // worker as its last step (post it to the GUI thread).
    CdefwordPasteJob(std::function<void()> ask, std::function<void()> done) : m_ask(std::move(ask)), m_done(std::move(done)) {}
    ~CdefwordPasteJob() { Stop(); }
    CdefwordPasteJob(const CdefwordPasteJob&) = delete;
    CdefwordPasteJob& operator=(const CdefwordPasteJob&) = delete;

    // Starts on copies of the words and of the clipboard text.
    void Start(const CdataDefinedWordList& list, std::string clipboard, bool ej);
    bool IsRunning() const { return m_bBusy.load() != 0; }
    // The GUI thread's answer to the pending question (kIdYes, kIdNo or kIdCancel).
    void Answer(int button);
    // Abandons the paste and waits for the worker. Idempotent.
    void Stop();
    // Waits for a worker that reported its end, so that its results can be read.
    void Finish();
    // After the worker ended: whether the list changed, the list and the positions to select.
    bool IsApplied() const { return m_bApplied; }
    const CdataDefinedWordList& GetList() const { return m_result; }
    const std::vector<int>& GetSelect() const { return m_aSelect; }
    // Whether the worker ended on the limit of 256 words (the GUI shows the limit message).
    bool HitLimit() const { return m_bHitLimit; }

    // The merge without a thread: pasted rows into list, asking through ask. Answers false when
    // abandoned (Cancel or cancel flag), list then unspecified.
    static bool Merge(CdataDefinedWordList& list, const std::vector<CdataDefinedWordRecord>& rows, bool ej,
                      const std::function<int()>& ask, const std::atomic<int>& cancel, std::vector<int>& select,
                      bool& hitLimit);

private:
    int waitForAnswer();

    std::function<void()> m_ask;
    std::function<void()> m_done;
    std::thread m_thread;
    std::atomic<int> m_bCancel{0};
    std::atomic<int> m_bBusy{0};
    std::mutex m_mutex;
    std::condition_variable m_answered;
    int m_nAnswer = 0;
    bool m_bHasAnswer = false;
    bool m_bApplied = false;
    bool m_bHitLimit = false;
    CdataDefinedWordList m_result;
    std::vector<int> m_aSelect;
};
