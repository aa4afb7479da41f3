#pragma once

#include "modules/workassist/CassignTranEquiv.h"
#include "modules/workassist/CtranStepRun.h"

#include <string>
#include <vector>

class CcmdFrameLink;

// What the ruby needs of the windows around it besides the pane: its settings and the engine's
// action marks. The main window gives it; tests give their own.
class CassignTranHost : public CtranPaneHost {
public:
    // The "TRANSRUBI" settings, or null before they are read.
    virtual const DtransRubiSetting* GetSetting() { return nullptr; }
    // The engine access's action mark of the window (direction 0 EJ, 1 JE).
    virtual void SetAction(int /*direction*/, CcmdFrameLink* /*frame*/, int /*on*/) {}
};

// The translation ruby: translates the sentence at the caret, or a few selected sentences, through
// the window's engine access and writes every phrase's translation as ruby over the original into
// the work-assist pane. The work is cut into steps that the pane's timer runs one at a time, so no
// step waits for the engine. One manager per program; GUI thread only.
class CassignTranMgr final : public CtranPaneRunOn<CassignTranHost> {
public:
    enum State { kIdle, kLock, kTranslate, kWait, kFetch, kUnlock, kEnd, kOutcome };
    static constexpr unsigned kAnswerCommandId = 36190;
    static constexpr int kMaxSentences = 100;

    // Without a host (no main window yet, or it is gone) the manager starts nothing.
    explicit CassignTranMgr(CassignTranHost* host = nullptr);

    // Starts a run: mode 0 by the user, 1 after a translation run (only while the ruby tab shows;
    // leaves selection, tab, progress and busy icon alone). Does nothing while a run goes on.
    void Start(int mode);
    // Runs one step; non-zero while the run goes on.
    int Step();
    // Stops the run: breaks the waiting request, unlocks, and reports the stop.
    void Stop();

    const CassignTranEquivInfoList& GetEquivalents() const { return m_equivalents; }

    // The text shown for a result code; empty for a code without one.
    static std::string ResultText(int code);

private:
    int translateCurrent();
    int fetchResult();
    void end();
    void writeResultPage() override;
    // The step's engine failure: -12 while busy (true: retry), else `other` or the no-engine code.
    int failureCode(int other) const;
    void nextSentence();

    int m_nCurrent = -1;
    int m_nFirst = -1;
    int m_nLast = -1;
    bool m_bCaretTaken = false;
    CassignTranEquivInfoList m_equivalents;
};
