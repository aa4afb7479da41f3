#pragma once

#include "modules/data/CdataNDefs.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CcmdEditLink;
class CcmdFrameLink;
class CcmdTrmLink;
class CcmdViewLink;
class CdataNBase;
class CengineAccessBase;
class CengineAccessParam;

// What the ruby, the back translation and the confirmation translation share: a run cut into
// steps over the active document's window, each engine request retried while the engine answers
// busy. Every run's states start with its idle state at 0.
class CtranStepRun {
public:
    // Tries of a step while the engine answers busy.
    static constexpr int kMaxRetries = 20;

    CtranStepRun(const CtranStepRun&) = delete;
    CtranStepRun& operator=(const CtranStepRun&) = delete;

    // The engine's answer to the translation arrived.
    void OnEngineAnswer()
    {
        if (m_nState == m_nWaitState)
            m_nState = m_nFetchState;
    }

    int GetState() const { return m_nState; }
    void SetState(int state) { m_nState = state; }
    CcmdFrameLink* GetFrame() const { return m_pFrame; }
    const std::vector<int>& GetResults() const { return m_results; }

    // The step's engine failure: -12 while the engine is busy, the no-engine code, else `other`.
    static int EngineFailure(const CengineAccessBase* engine, int other);

protected:
    CtranStepRun(int waitState, int fetchState) : m_nWaitState(waitState), m_nFetchState(fetchState) {}
    ~CtranStepRun() = default;

    // True while a busy engine is tried again; else the failure is kept and the run goes on at
    // `failState`.
    bool retryBusy(int code, int failState);
    // The run's window translates English into Japanese.
    bool isEJ() const;

    int m_nState = 0;
    CcmdFrameLink* m_pFrame = nullptr;
    CcmdViewLink* m_pView = nullptr;
    CcmdEditLink* m_pEdit = nullptr;
    std::vector<int> m_results;
    int m_nRetries = 0;

private:
    const int m_nWaitState;
    const int m_nFetchState;
};

// A phrase record of a sentence: the count, then three values a phrase.
using DtranPhraseRecord = std::array<int16_t, 1 + 3 * kNMaxPhrases>;

// The memory's translation of a sentence.
struct DtranMemoryHit {
    std::string text;
    int kind = 0;
    DtranPhraseRecord phrases{};
};

// Searches the memory for `text` over `engine`: true and the hit when the memory has it.
bool SearchTranMemory(CcmdTrmLink& memory, CengineAccessBase* engine, const std::string& text, int flags,
                      int16_t* phrases, DtranMemoryHit& hit);
// Asks `engine` for the translation of `text` (its phrases in `phrases`), the answer to come as
// `commandId`: 0, or the failure (-4 without an engine or when the request is refused).
int RequestTranslation(CengineAccessBase* engine, uint16_t pattern, const std::string& text, const int16_t* phrases,
                       unsigned commandId);
// Fetches the answered translation into `param`: 0, `noEngine` without an engine, or the failure
// (-5 when the request is refused).
int FetchTranslation(CengineAccessBase* engine, CengineAccessParam& param, int noEngine);

// What a run that writes into a tab of the work-assist pane needs of the windows around it. The
// main window gives it; tests give their own. Every answer defaults to nothing there (no window,
// no pane), which is what a run sees before the main window gives its host or after it is gone.
class CtranPaneHost {
public:
    virtual ~CtranPaneHost() = default;

    // The active document window, or null.
    virtual CcmdFrameLink* GetActiveFrame() { return nullptr; }
    // The web-search window is no document: the runs refuse it.
    virtual bool IsHtmlFrame(CcmdFrameLink* /*frame*/) { return false; }
    // False once the window is closed: a run that loses its window ends quietly.
    virtual bool IsFrameLive(CcmdFrameLink* /*frame*/) { return true; }

    virtual bool HasPane() { return false; }
    virtual bool IsPaneVisible() { return false; }
    virtual void ShowPane() {}
    // 0 the ruby tab, 1 the back translation's, -1 none.
    virtual int GetActiveTab() { return -1; }
    virtual void SetActiveTab(int /*tab*/) {}
    // The tab shows the "now translating" page; the pane's timer starts (50 ms), and each tick
    // calls the run's Step until it answers 0.
    virtual void ShowAnimation() {}
    virtual void StartTimer() {}
    // Writes a page (Shift-JIS) into the run's tab.
    virtual void WritePage(const std::string& /*page*/) {}

    // While set, a whole-sentence selection is highlighted on the original side only.
    virtual void SetOrgOnlySelection(CcmdEditLink* /*edit*/, bool /*on*/) {}
    // The edit control takes the focus.
    virtual void ActivateEdit(CcmdEditLink* /*edit*/) {}
};

// A stepped run over the sentence at the caret, or the selected ones, that shows its progress and
// its outcome in a tab of the work-assist pane.
class CtranPaneRun : public CtranStepRun {
public:
    // The pane is there, visible, and shows the run's tab.
    bool IsTabShown() const;
    // The guide of the tab, for what is active.
    void ShowGuide();
    // The last result page again, else the guide; only while the pane is visible.
    void RefreshPane();
    bool IsPageShown() const { return m_bPageShown; }

protected:
    // What the tab says with nothing to show: no document, the web-search window, the guide.
    struct Dguide {
        const char* noDocument;
        const char* htmlFrame;
        const char* guide;
    };
    struct Dsetup {
        int tab;
        int waitState;
        int fetchState;
        int outcomeState;
        int messageTemplate;
        Dguide guide;
        // A message the tab shows already is not written again.
        bool skipRepeatedMessage;
        // The text shown for a result code; empty for a code without one.
        std::string (*resultText)(int code);
    };
    explicit CtranPaneRun(const Dsetup& setup) : CtranStepRun(setup.waitState, setup.fetchState), m_setup(setup) {}
    ~CtranPaneRun() = default;

    virtual CtranPaneHost& paneHost() const = 0;
    virtual void writeResultPage() = 0;

    // Takes the active window's edit control: false, with nothing taken, when there is none, no
    // pane, or (mode 1, after a translation run) the tab does not show.
    bool attachActiveEdit(int mode);
    // The selected sentences, or the caret's sentence when nothing is selected (or only marked):
    // true for the caret, whose side and offset are kept; else the side is `noCaretSide`.
    bool takeSelection(int32_t& first, int32_t& last, int noCaretSide);
    // Shows the pane's animation, starts the timer and marks the run; by the user (mode 0) also
    // the tab, the selection, the progress `caption` and the busy icon.
    void beginRun(int32_t first, int32_t last, const std::string& caption);
    // The progress `caption` and the busy icon (mode 0), the wait cursor and the marks end.
    void endRun(const std::string& caption);
    // The caret goes back into `sentence` at `offset` on `side`, on the lead byte of a double-byte
    // character.
    void restoreCaret(int sentence, int side, int offset);
    // The run's record is cleared.
    void clearRunRecord();
    // The selection's highlight ends, `first`..`last` is drawn again and the edit control takes
    // the focus.
    void releaseEdit(int first, int last);
    // The window closed under the run (neither idle nor showing its outcome).
    bool frameClosed() const;
    // The run forgets its window and is idle.
    void forgetFrame();
    void showOutcome();
    // The outcome step: the outcome shows, and the run is idle after it unless showing it started
    // another run. Answers 0: the run has ended.
    int outcomeStep();
    void writeMessage(const std::string& text);
    // By the user (mode 0): the sentence being translated is marked, takes the caret at its start
    // and scrolls into view (drawn again from `redrawFrom`), and the progress shows `caption` at
    // `position` of `range`.
    void showCurrentSentence(int32_t sentence, int32_t redrawFrom, const char* caption, int32_t position,
                             int32_t range);

    int m_nMode = 0;
    CdataNBase* m_pDoc = nullptr;
    int m_nCaretSide = 0;
    int m_nCaretOffset = 0;
    bool m_bPageShown = false;
    std::string m_strResultTemplate;
    std::string m_strMessageTemplate;
    std::string m_strLastMessage;

private:
    const Dsetup m_setup;
};

// A pane run over its own kind of host, which the main window sets and clears. Without one (no
// main window yet, or it is gone) the run sees a host with nothing there and starts nothing.
template <class Host>
class CtranPaneRunOn : public CtranPaneRun {
public:
    void SetHost(Host* host) { m_pHost = host; }

protected:
    CtranPaneRunOn(const Dsetup& setup, Host* host) : CtranPaneRun(setup), m_pHost(host) {}
    ~CtranPaneRunOn() = default;

    Host& host() const
    {
        static Host none;
        return m_pHost ? *m_pHost : none;
    }

private:
    CtranPaneHost& paneHost() const final { return host(); }

    Host* m_pHost = nullptr;
};
