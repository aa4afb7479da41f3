#pragma once

#include "modules/assist/CverifyTranPage.h"

#include <string>
#include <vector>

class CcmdEditLink;
class CcmdFrameLink;
class CcmdTrmLink;
class CcmdViewLink;
class CdataNBase;
class CengineAccessBase;

// What the back translation needs of the windows around it: the active document window, the
// work-assist pane and its back-translation tab, the tab's two engine connections (one per
// direction index, on the tab's hidden answer windows), the memory and the page settings. The
// main window gives it; tests give their own.
class CverifyTranHost {
public:
    virtual ~CverifyTranHost() = default;

    virtual CcmdFrameLink* GetActiveFrame() = 0;
    virtual bool IsHtmlFrame(CcmdFrameLink* /*frame*/) { return false; }
    virtual bool IsFrameLive(CcmdFrameLink* /*frame*/) { return true; }
    // A user script runs: the back translation does not start.
    virtual bool IsScriptRunning() { return false; }

    virtual bool HasPane() = 0;
    virtual bool IsPaneVisible() = 0;
    virtual void ShowPane() = 0;
    virtual int GetActiveTab() = 0;
    virtual void SetActiveTab(int tab) = 0;
    virtual void ShowAnimation() = 0;
    virtual void StartTimer() = 0;
    // Writes a page (Shift-JIS) into the back-translation tab.
    virtual void WritePage(const std::string& page) = 0;

    // The connection of direction index 0 (English into Japanese) or 1 (Japanese into English),
    // made on first use, with the parameters of that direction and their style ("StyleEJ" or
    // "StyleJE") applied. 0 and the connection; -14 when the parameters cannot be made.
    virtual int ConnectEngine(int index, CengineAccessBase*& engine) = 0;
    virtual void SetAction(int index, int on) = 0;
    // The memory, or null when it cannot be searched now (not available, or a background search runs).
    virtual CcmdTrmLink* GetMemory() { return nullptr; }
    // The memory search flags of the direction's parameters.
    virtual int GetMemorySearchFlags(int /*index*/) { return 0; }
    // The memory searches in the run's direction, then back in the document's.
    virtual void SetMemoryDirection(int /*index*/) {}
    // The page's fonts and colours; null without settings.
    virtual const DverifyPageStyle* GetPageStyle() = 0;

    virtual void SetOrgOnlySelection(CcmdEditLink* /*edit*/, bool /*on*/) {}
    virtual void ActivateEdit(CcmdEditLink* /*edit*/) {}
};

// The back translation: translates the translation of the current sentence back into the language
// of the original on the tab's own connection of the opposite direction, the memory first, and
// writes the result as a coloured page into the back-translation tab. The work is cut into steps
// that the pane's timer runs one at a time. One manager per program; GUI thread only.
class CverifyTranMgr {
public:
    enum State { kIdle, kStarting, kTranslate, kMemory, kWait, kFetch, kEnd, kOutcome };
    static constexpr unsigned kAnswerCommandId = 37254;
    static constexpr int kMaxRetries = 20;
    static constexpr int kVerifyTab = 1;

    explicit CverifyTranMgr(CverifyTranHost* host = nullptr) : m_pHost(host) {}
    void SetHost(CverifyTranHost* host) { m_pHost = host; }
    CverifyTranMgr(const CverifyTranMgr&) = delete;
    CverifyTranMgr& operator=(const CverifyTranMgr&) = delete;

    // Mode 0 by the user, 1 after a translation run (only while the tab shows). Does nothing while
    // a run goes on.
    void Start(int mode);
    // One step; 0 when the run has ended.
    int Step();
    // The engine's answer (37254) arrived.
    void OnEngineAnswer();
    // Breaks a request being waited for and ends the run with "逆翻訳を中止しました。".
    void Stop();
    bool IsTabShown() const;
    void ShowGuide();
    void RefreshPane();

    int GetState() const { return m_nState; }
    void SetState(int state) { m_nState = state; }
    CcmdFrameLink* GetFrame() const { return m_pFrame; }
    const std::vector<int>& GetResults() const { return m_results; }
    const std::string& GetResultText() const { return m_strResult; }
    int GetResultKind() const { return m_nResultKind; }
    const std::vector<DverifyPhrase>& GetPhrases() const { return m_phrases; }
    // The direction index of the run: the opposite of the document's.
    int GetRunIndex() const { return m_nIndex; }

    static std::string ResultText(int code);

private:
    int translate();
    int fetch();
    void end();
    void showOutcome();
    void writeMessage(const std::string& text);
    void writeResultPage();
    int failureCode(int other) const;
    bool retryBusy(int code);
    bool isEJ() const;
    CverifyTranHost& host() const;

    CverifyTranHost* m_pHost = nullptr;
    int m_nState = kIdle;
    int m_nMode = 0;
    int m_nIndex = 1;
    CcmdFrameLink* m_pFrame = nullptr;
    CcmdViewLink* m_pView = nullptr;
    CdataNBase* m_pDoc = nullptr;
    CcmdEditLink* m_pEdit = nullptr;
    CengineAccessBase* m_pEngine = nullptr;
    int m_nCurrent = -1;
    int m_nLast = -1;
    int m_nCaretSide = 0;
    int m_nCaretOffset = 0;
    std::string m_strResult;
    int m_nResultKind = 0;
    std::vector<DverifyPhrase> m_phrases;
    std::vector<int> m_results;
    int m_nRetries = 0;
    bool m_bPageShown = false;
    std::string m_strResultTemplate;
    std::string m_strMessageTemplate;
    std::string m_strLastMessage;
};
