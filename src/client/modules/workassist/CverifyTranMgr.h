#pragma once

#include "modules/workassist/CtranStepRun.h"
#include "modules/workassist/CverifyTranPage.h"

#include <string>
#include <vector>

class CcmdTrmLink;
class CengineAccessBase;

// What the back translation needs of the windows around it: the active document window, the
// work-assist pane and its back-translation tab, the tab's two engine connections (one per
// direction index, on the tab's hidden answer windows), the memory and the page settings. The
// main window gives it; tests give their own.
class CverifyTranHost : public CtranPaneHost {
public:
    // A user script runs: the back translation does not start.
    virtual bool IsScriptRunning() { return false; }

    // The connection of direction index 0 (English into Japanese) or 1 (Japanese into English),
    // made on first use, with the parameters of that direction and their style ("StyleEJ" or
    // "StyleJE") applied. 0 and the connection; -14 when the parameters cannot be made.
    // Without windows (this default) there is no connection: null and -13.
    virtual int ConnectEngine(int /*index*/, CengineAccessBase*& engine)
    {
        engine = nullptr;
        return -13;
    }
    virtual void SetAction(int /*index*/, int /*on*/) {}
    // The memory, or null when it cannot be searched now (not available, or a background search runs).
    virtual CcmdTrmLink* GetMemory() { return nullptr; }
    // The memory search flags of the direction's parameters.
    virtual int GetMemorySearchFlags(int /*index*/) { return 0; }
    // The memory searches in the run's direction, then back in the document's.
    virtual void SetMemoryDirection(int /*index*/) {}
    // The page's fonts and colours; null without settings.
    virtual const DverifyPageStyle* GetPageStyle() { return nullptr; }
};

// The back translation: translates the translation of the current sentence back into the language
// of the original on the tab's own connection of the opposite direction, the memory first, and
// writes the result as a coloured page into the back-translation tab. The work is cut into steps
// that the pane's timer runs one at a time. One manager per program; GUI thread only.
class CverifyTranMgr final : public CtranPaneRunOn<CverifyTranHost> {
public:
    enum State { kIdle, kStarting, kTranslate, kMemory, kWait, kFetch, kEnd, kOutcome };
    static constexpr unsigned kAnswerCommandId = 37254;
    static constexpr int kVerifyTab = 1;

    explicit CverifyTranMgr(CverifyTranHost* host = nullptr);

    // Mode 0 by the user, 1 after a translation run (only while the tab shows). Does nothing while
    // a run goes on.
    void Start(int mode);
    // One step; 0 when the run has ended.
    int Step();
    // Breaks a request being waited for and ends the run with "逆翻訳を中止しました。".
    void Stop();

    const std::string& GetResultText() const { return m_strResult; }
    int GetResultKind() const { return m_nResultKind; }
    const std::vector<DverifyPhrase>& GetPhrases() const { return m_phrases; }
    // The direction index of the run: the opposite of the document's.
    int GetRunIndex() const { return m_nIndex; }

    static std::string ResultText(int code);
    // What a back-translation of English says without the English-to-Japanese engine.
    static constexpr const char* kNoBackTranslationEngine =
        "英日翻訳エンジンがインストールされていないため、訳文の英語を逆翻訳できません。";

private:
    int translate();
    int fetch();
    void end();
    void writeResultPage() override;

    int m_nIndex = 1;
    CengineAccessBase* m_pEngine = nullptr;
    int m_nCurrent = -1;
    int m_nLast = -1;
    std::string m_strResult;
    int m_nResultKind = 0;
    std::vector<DverifyPhrase> m_phrases;
};
