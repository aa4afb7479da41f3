#pragma once

#include "modules/assist/CassignTranEquiv.h"

#include <string>
#include <vector>

class CcmdEditLink;
class CcmdFrameLink;
class CcmdViewLink;
class CdataNBase;
class CengineAccessBase;

// What the ruby needs of the windows around it: the active document window, the work-assist pane
// and its ruby tab, the engine's action marks and the editor's display. The main window gives it;
// tests give their own.
class CassignTranHost {
public:
    virtual ~CassignTranHost() = default;

    // The active document window, or null.
    virtual CcmdFrameLink* GetActiveFrame() = 0;
    // The web-search window is no document: the ruby refuses it.
    virtual bool IsHtmlFrame(CcmdFrameLink* /*frame*/) { return false; }
    // False once the window is closed: a run that loses its window ends quietly.
    virtual bool IsFrameLive(CcmdFrameLink* /*frame*/) { return true; }
    // The "TRANSRUBI" settings, or null before they are read.
    virtual const DtransRubiSetting* GetSetting() = 0;

    virtual bool HasPane() = 0;
    virtual bool IsPaneVisible() = 0;
    virtual void ShowPane() = 0;
    // 0 the ruby tab, 1 the back translation's.
    virtual int GetActiveTab() = 0;
    virtual void SetActiveTab(int tab) = 0;
    // The ruby tab shows the "now translating" page; the pane's ruby timer starts (50 ms), and each
    // tick calls CassignTranMgr::Step until it answers 0.
    virtual void ShowAnimation() = 0;
    virtual void StartTimer() = 0;
    // Writes a page (Shift-JIS) into the ruby tab.
    virtual void WritePage(const std::string& page) = 0;

    // The engine access's action mark of the window (direction 0 EJ, 1 JE).
    virtual void SetAction(int direction, CcmdFrameLink* frame, int on) = 0;
    // While set, a whole-sentence selection is highlighted on the original side only.
    virtual void SetOrgOnlySelection(CcmdEditLink* /*edit*/, bool /*on*/) {}
    // The edit control takes the focus.
    virtual void ActivateEdit(CcmdEditLink* /*edit*/) {}
};

// The translation ruby: translates the sentence at the caret, or a few selected sentences, through
// the window's engine access and writes every phrase's translation as ruby over the original into
// the work-assist pane. The work is cut into steps that the pane's timer runs one at a time, so no
// step waits for the engine. One manager per program; GUI thread only.
class CassignTranMgr {
public:
    enum State { kIdle, kLock, kTranslate, kWait, kFetch, kUnlock, kEnd, kOutcome };
    static constexpr unsigned kAnswerCommandId = 36190;
    // Tries of a step while the engine answers busy.
    static constexpr int kMaxRetries = 20;
    static constexpr int kMaxSentences = 100;

    // Without a host (no main window yet, or it is gone) the manager starts nothing.
    explicit CassignTranMgr(CassignTranHost* host = nullptr) : m_pHost(host) {}
    void SetHost(CassignTranHost* host) { m_pHost = host; }
    CassignTranMgr(const CassignTranMgr&) = delete;
    CassignTranMgr& operator=(const CassignTranMgr&) = delete;

    // Starts a run: mode 0 by the user, 1 after a translation run (only while the ruby tab shows;
    // leaves selection, tab, progress and busy icon alone). Does nothing while a run goes on.
    void Start(int mode);
    // Runs one step; non-zero while the run goes on.
    int Step();
    // The engine's answer to the translation arrived.
    void OnEngineAnswer();
    // Stops the run: breaks the waiting request, unlocks, and reports the stop.
    void Stop();
    // The pane is there, visible, and shows the ruby tab.
    bool IsTabShown() const;
    // The guide of the ruby tab, for what is active.
    void ShowGuide();
    // The last result page again, else the guide; only while the pane is visible.
    void RefreshPane();

    int GetState() const { return m_nState; }
    void SetState(int state) { m_nState = state; }
    CcmdFrameLink* GetFrame() const { return m_pFrame; }
    const std::vector<int>& GetResults() const { return m_results; }
    const CassignTranEquivInfoList& GetEquivalents() const { return m_equivalents; }
    bool IsPageShown() const { return m_bPageShown; }

    // The text shown for a result code; empty for a code without one.
    static std::string ResultText(int code);

private:
    int translateCurrent();
    int fetchResult();
    void end();
    void showOutcome();
    void writeMessage(const std::string& text);
    void writeResultPage();
    // The step's engine failure: -12 while busy (true: retry), else `other` or the no-engine code.
    int failureCode(int other) const;
    bool retryBusy(int code, int failState);
    void nextSentence();
    bool isEJ() const;

    CassignTranHost& host() const;

    CassignTranHost* m_pHost = nullptr;
    int m_nState = kIdle;
    int m_nMode = 0;
    CcmdFrameLink* m_pFrame = nullptr;
    CcmdViewLink* m_pView = nullptr;
    CdataNBase* m_pDoc = nullptr;
    CcmdEditLink* m_pEdit = nullptr;
    int m_nCurrent = -1;
    int m_nFirst = -1;
    int m_nLast = -1;
    bool m_bCaretTaken = false;
    int m_nCaretSide = 0;
    int m_nCaretOffset = 0;
    CassignTranEquivInfoList m_equivalents;
    std::vector<int> m_results;
    int m_nRetries = 0;
    bool m_bPageShown = false;
    std::string m_strResultTemplate;
    std::string m_strMessageTemplate;
};
