#pragma once

#include "modules/workassist/CtranStepRun.h"

#include <string>
#include <vector>

class CcmdEditLink;
class CcmdFrameLink;
class CcmdTrmLink;
class CcmdViewLink;
class CengineAccessBase;

// What the confirmation translation needs of the main window: the active document window, the
// connections of its engines, the memory, the step timer (id 2017, 50 ms), and the status notices.
class CcnfTranHost {
public:
    virtual ~CcnfTranHost() = default;
    virtual CcmdFrameLink* GetActiveFrame() = 0;
    virtual bool IsScriptRunning() { return false; }
    // As CverifyTranHost::ConnectEngine: 0 and the connection, -14 when the parameters cannot be made.
    virtual int ConnectEngine(int index, CengineAccessBase*& engine) = 0;
    virtual void SetAction(int index, int on) = 0;
    // Releases the connections and forgets the parameters; at the end of every run.
    virtual void ReleaseEngines() = 0;
    virtual CcmdTrmLink* GetMemory() { return nullptr; }
    virtual int GetMemorySearchFlags(int /*index*/) { return 0; }
    virtual void StartTimer() = 0;
    // A notice in the status bar.
    virtual void Notice(const std::string& text) = 0;
};

// The confirmation translation: translates the translation of each sentence of a range back into
// the language of the original on a connection of the opposite direction, the memory first, and
// stores each result as the sentence's confirmation text (side 21). Locked and unnumbered
// sentences, empty translations and engine failures skip their sentence; a stop, or an engine that
// does not exist, ends the run. Stepped by the timer on the GUI thread.
class CCnfTranMgr final : public CtranStepRun {
public:
    enum State { kIdle, kStarting, kTranslate, kMemory, kWait, kFetch, kCheck, kStore };
    static constexpr unsigned kAnswerCommandId = 37256;
    static constexpr unsigned kTimerId = 2017;

    explicit CCnfTranMgr(CcnfTranHost* host = nullptr) : CtranStepRun(kWait, kFetch), m_pHost(host) {}
    void SetHost(CcnfTranHost* host) { m_pHost = host; }

    void SetQuiet(int quiet) { m_nQuiet = quiet; }
    // Starts over first..last (sentence numbers); nothing while a run goes on.
    void Start(int first, int last);
    // One step; 0 when the run has ended.
    int Step();
    void Stop();
    // The active document's edit control shows the confirmation line: only then does the end of a
    // translation run start a confirmation over its range.
    bool ActiveEditShowsConfirmation() const;

    int GetRunIndex() const { return m_nIndex; }
    // The sentences stored and the ones that failed, in the run so far.
    const std::vector<int>& GetStored() const { return m_stored; }
    const std::vector<int>& GetFailed() const { return m_failed; }

private:
    int translate();
    int fetch();
    void store();
    void finish(const std::string& caption, const std::string& notice);
    std::string finishedText() const;
    CcnfTranHost* host() const { return m_pHost; }

    CcnfTranHost* m_pHost = nullptr;
    int m_nQuiet = 0;
    int m_nIndex = 1;
    CengineAccessBase* m_pEngine = nullptr;
    int m_nFirst = 0, m_nLast = 0, m_nCurrent = 0;
    std::string m_strResult;
    int m_nResultKind = 0;
    std::vector<int> m_stored, m_failed;
    int m_nFirstFailure = 0;
};
