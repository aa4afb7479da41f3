/*
 * Registration commands run against these fakes by way of the installed TrmHost, which hands out
 * whatever TrmMemory the test has put in its memory field. The host and the memory hold a
 * reference to one trace vector owned by the test, so that vector must outlive both, and its order
 * shows how locking, closing, adding and dialogs interleave. Document changes go to the separate
 * edits list of TrmDoc, and progress positions and texts to fields of the host, so neither appears
 * in the trace.
 */
#pragma once

// The memory commands over a small document, a memory of real SQLite files behind the memory
// seam (with the real write lock of the access object) and a main window that records what it is
// asked. Every call that matters lands in one trace, in order.

#include "commonvault/CsharedFileMgr.h"
#include "modules/cmd/CcmdTrm.h"
#include "modules/cmd/CcmdTrmLinks.h"
#include "modules/trm/CtrmAccessManage.h"
#include "recallbase/RecallMemory.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct TrmSent {
    std::string org;
    std::string trn;
    uint16_t status = 0;
    uint64_t mask = 0;
};

// Sentence numbers are 1-based while the vector is 0-based. The getters answer an empty text or 0
// outside the range, but the setters index directly, so a caller must pass 1 to GetSentCount().
class TrmDoc : public CcmdTrmDoc {
public:
    explicit TrmDoc(std::vector<TrmSent> s = {}) : sents(std::move(s)) {}
    int32_t GetCaretSent() override { return caret; }
    void GetSelection(int32_t& f, int32_t& l, uint32_t& fl) override { f = first, l = last, fl = flags; }
    int32_t GetSentCount() override { return static_cast<int32_t>(sents.size()); }
    std::string GetSide(int32_t s, int side) override
    {
        // With two sentences, 2 reads sents[1], while 0 and 3 both give an empty text.
        if (s < 1 || s > GetSentCount()) return {};
        return side == 0 ? sents[s - 1].org : sents[s - 1].trn;
    }
    uint16_t GetStatus(int32_t s) override { return s >= 1 && s <= GetSentCount() ? sents[s - 1].status : 0; }
    uint64_t GetBookmarkMask(int32_t s) override { return s >= 1 && s <= GetSentCount() ? sents[s - 1].mask : 0; }
    std::vector<std::string> GetCategoryNames() override { return categories; }
    void SetSide(int32_t s, int side, const std::string& text) override
    {
        (side == 0 ? sents[s - 1].org : sents[s - 1].trn) = text;
        // Only the number and side are journalled; the new text is read back from sents. A status
        // change leaves no entry here.
        edits.push_back("side " + std::to_string(s) + " " + std::to_string(side));
    }
    void SetStatus(int32_t s, uint16_t status) override { sents[s - 1].status = status; }
    void FinishConfirm(int32_t s) override { edits.push_back("finish " + std::to_string(s)); }

    std::vector<TrmSent> sents;
    std::vector<std::string> categories{"重要", "確認", "保留"};
    int32_t caret = 1, first = 0, last = 0;
    uint32_t flags = 0;
    std::vector<std::string> edits;
};

// The memory that receives registrations: an SQLite memory file at path (no extension).
class TrmMemory : public CcmdTrmMemory {
public:
    // An empty path opens nothing, and every direct add then returns -1.
    TrmMemory(std::vector<std::string>& trace, std::string path) : m_trace(trace), m_path(std::move(path))
    {
        if (!m_path.empty()) m_memory.Open(m_path + kRecallFileExt, true);
    }
    void TMSetSentencePair(const std::string& s, const std::string& t, int u) override
    {
        m_trace.push_back("pair " + s + "|" + t + "|" + std::to_string(u));
    }
    bool TMGetPanePair(std::string& s, std::string& t) override
    {
        // When the pane is unreadable, both output strings keep what the caller had in them.
        if (!paneReadable) return false;
        s = paneSource, t = paneTranslation;
        return true;
    }
    void TMAddSentencePair() override { m_trace.push_back("add pane"); }
    int TMAddSentencePairDirect(const std::string& s, const std::string& t, int) override
    {
        // The hook runs before the entry and the write, so a test can change something in the
        // middle of a registration, between two adds.
        if (onAdd) onAdd();
        m_trace.push_back("add " + s);
        // The "add" entry is already in the trace even when the memory is closed and -1 is
        // returned.
        return m_memory.IsOpen() ? m_memory.Add(s, t) : -1;
    }
    std::string TMGetWritableUserDBPath() override { return m_path; }
    int TMCloseRegDB() override
    {
        m_trace.push_back("close");
        m_memory.Close();
        return 0;
    }
    int TMReopenRegDB() override
    {
        m_trace.push_back("reopen");
        // Returning before Open leaves the memory closed after a preceding TMCloseRegDB, so later
        // adds fail as well.
        if (reopenFails) return -1;
        return m_memory.Open(m_path + kRecallFileExt, false) == 0 ? 0 : -1;
    }
    void TMSetDocName(const std::string& p) override { m_trace.push_back("doc " + p); }
    bool LockRegDB(const std::string& net) override
    {
        // The real lock decides the outcome, so a lock held elsewhere shows up as "lock failed" in
        // the trace.
        const bool ok = m_access.LockRegDB(net);
        m_trace.push_back(ok ? "lock" : "lock failed");
        return ok;
    }
    void UnlockRegDB() override
    {
        // Traced whether or not a lock was obtained before.
        m_trace.push_back("unlock");
        m_access.UnlockRegDB();
    }

    bool paneReadable = true;
    std::string paneSource, paneTranslation;
    bool reopenFails = false;
    std::function<void()> onAdd;

private:
    std::vector<std::string>& m_trace;
    std::string m_path;
    recall::RecallMemory m_memory;
    CtrmAccessManage m_access;
};

// The constructor installs the host and the destructor installs null, whichever host is current,
// so the lifetimes of two hosts should not overlap.
class TrmHost : public CcmdTrmHost {
public:
    explicit TrmHost(std::vector<std::string>& trace) : m_trace(trace) { CcmdTrmHost::Install(this); }
    ~TrmHost() override { CcmdTrmHost::Install(nullptr); }

    CcmdTrmMemory* GetTrmAccess() override { return memory; }
    CmsgApi* GetMsgApi() override { return nullptr; }
    std::string GetActiveDocPath() override { return "/doc/a.tmd"; }
    bool IsPaneVisible() override { return paneVisible; }
    void ShowPane() override
    {
        // Later IsPaneVisible calls answer true, as if the pane had really opened.
        paneVisible = true;
        m_trace.push_back("show pane");
    }
    bool RunCollectDialog(CtrmCollectEntryModel& model) override
    {
        m_trace.push_back("dialog");
        // Without a dialog function the answer is false; a test's function may edit the model
        // before it returns.
        return dialog ? dialog(model) : false;
    }
    void BeginModal() override { m_trace.push_back("modal"); }
    void EndModal() override { m_trace.push_back("modal end"); }
    void CreateProgress(const std::string& caption) override { m_trace.push_back("progress " + caption); }
    void SetProgressRange(int32_t low, int32_t high) override
    {
        m_trace.push_back("range " + std::to_string(low) + " " + std::to_string(high));
    }
    void SetProgressPos(int32_t p) override { ++positions, lastPos = p; }
    void SetProgressText(const std::string& text) override { lines.push_back(text); }
    // Cancelling counts SetProgressPos calls, not the positions passed: with cancelAfter 2 the
    // answer turns true after the second call, with 0 it is true from the start, and a negative
    // value never cancels.
    bool IsProgressCancelled() override { return cancelAfter >= 0 && positions >= cancelAfter; }
    void DestroyProgress() override { m_trace.push_back("progress end"); }

    CcmdTrmMemory* memory = nullptr;
    bool paneVisible = false;
    std::function<bool(CtrmCollectEntryModel&)> dialog;
    int cancelAfter = -1;
    int positions = 0;
    int lastPos = 0;
    std::vector<std::string> lines;

private:
    std::vector<std::string>& m_trace;
};
