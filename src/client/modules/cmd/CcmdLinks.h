#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modules/tdic/CcmdEquivPaneLink.h"

class CcmdTrsState;
class CcmdTrsStateHolder;
class CdataAppParam;
class CeditNEditBase;
class CdataDocParam;
class CdataNBase;
class CengineAccessBase;
class CengineAccessManage;
class CmsgApi;
class CtoolTrsFileRunState;
struct DcmdParam;
class CcmdFrameLink;
struct DdataDocParamDictInfo;

// The run record of a translation view: zero when no run is going on.
struct DtrsRunInfo {
    // Low byte: 0 no run, 1 normal run, 2 option run.
    static constexpr uint16_t kMemoryPending = 0x0100;
    static constexpr uint16_t kEndAtNextStep = 0x0200;
    // The engine failed the current sentence and the run ends there: the sentences before it are
    // what the run translated.
    static constexpr uint16_t kEndedByFailure = 0x0400;
    static constexpr uint16_t kStopRequested = 0x1000;

    uint16_t wFlags = 0;
    uint16_t wOptionCode = 0;
    uint16_t wMsgSuppressed = 0;
    int32_t nStart = 0;
    int32_t nCurrent = 0;
    int32_t nEnd = 0;
    uint16_t wShift = 0;
    int32_t nLockedCount = 0;
    int32_t nSplitSent = 0;
    int32_t nTMBusyCount = 0;
    // Where the caret was when the run started (sentence, position, side), for the end of the run.
    int32_t nCaretSent = 0;
    int32_t nCaretPos = 0;
    uint16_t wCaretSide = 0;

    // Clears what every end of a run clears: flags, range, shift and both counts.
    void Reset()
    {
        wFlags = 0;
        nStart = nCurrent = nEnd = 0;
        wShift = 0;
        nLockedCount = nTMBusyCount = 0;
    }
    bool operator==(const DtrsRunInfo&) const = default;
};

// What the word commands keep in the edit control between commands: the learning switch for the
// next choice, the all-list switch the equivalents pane toggles and the popup entry the view's
// routing chose last.
struct DcmdEditSwitches {
    int32_t learn = 0;
    int32_t allList = 0;
    int32_t selIndex = 0;
};

// What the word commands keep in the view between commands: the current word (-1: none), its
// part-of-speech category (-1: none), the all-list flag it was taken with and the upper bounds of
// the equivalent (37000) and part-of-speech (37100) popup ids.
struct DcmdViewWordState {
    int16_t word = -1;
    int16_t category = -1;
    int16_t allList = 0;
    int32_t equivBound = 37000;
    int32_t partsBound = 37100;
};

// One item of a word popup: its text (label, then a tab and the right-hand text) and command id
// (0: not choosable). A separator has an empty text.
struct DcmdPopupItem {
    std::string text;
    int32_t id = 0;
    bool separator = false;
};

// What the commands need of a pair edit control. The editor window implements it.
class CcmdEditLink {
public:
    virtual ~CcmdEditLink() = default;

    // The child frame the edit control belongs to (learnt when its view was made), or null.
    virtual CcmdFrameLink* GetFrame() = 0;

    virtual CdataNBase* GetDoc() = 0;
    // 1 when the editor numbers sentences, 0 when it addresses lines.
    virtual uint16_t GetNumbering() const = 0;
    // The selected sentences and the selection flags (0: nothing selected).
    virtual void GetSelection(int32_t& first, int32_t& last, uint32_t& flags) = 0;
    virtual void GetCaret(int32_t& sentence, int32_t& offset, uint16_t& side) = 0;
    virtual void SetCaret(int32_t sentence, int32_t offset, uint16_t side) = 0;
    // The last sentence of the document (0 when empty).
    virtual int32_t GetLastSentence() = 0;
    // The command id the edit control received last.
    virtual unsigned GetLastCommandId() const = 0;
    virtual void SelectRange(int32_t first, int32_t last) = 0;
    virtual void RedrawRange(int32_t first, int32_t last) = 0;
    virtual void ClearMarks() = 0;
    virtual void ClearTempMark() = 0;
    virtual void SetTempMark(int32_t sentence) = 0;
    // Marks the sentence being translated.
    virtual void SetTrsCurSent(int32_t sentence) = 0;
    // Scrolls the sentence into view; true when it scrolled.
    virtual bool ScrollToSent(int32_t sentence) = 0;
    virtual void RepaintSent(int32_t sentence) = 0;
    virtual void ScrollToCaret() = 0;
    // The wait cursor of a run: on at its start; off at its end or stop, where a stop may end it
    // more than once (a second call does nothing).
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // The panes that follow the caret refresh.
    virtual void RefreshPanes() = 0;
    // The editor refreshes its display state before a run.
    virtual void RefreshDisplayState() = 0;
    // True when the original side holds English.
    virtual bool IsOrgEnglish() const = 0;
    // Hands a command to the edit control's own handler (the file run's next step).
    virtual void SendCommand(unsigned id, DcmdParam* param) = 0;
    // The pair editor the find and phrase commands work on; null when there is none.
    virtual CeditNEditBase* GetPairEditor() { return nullptr; }
    // The word commands' switches kept with the control.
    virtual DcmdEditSwitches& GetSwitches() { return m_switches; }
    // Shows a word popup at a client point of the control, owned by the main window; the chosen
    // item comes back through the view's routing as a new command.
    virtual void TrackWordPopup(const std::vector<DcmdPopupItem>& /*items*/, int32_t /*x*/, int32_t /*y*/) {}
    // The client point of a character and the height of a line of the control's font.
    virtual bool GetCharPoint(int32_t /*sentence*/, int32_t /*offset*/, uint16_t /*side*/, int32_t& x, int32_t& y)
    {
        x = y = 0;
        return false;
    }
    virtual int32_t GetLineHeight() { return 16; }
    // The thesaurus dialog of the control's view: true with the chosen word.
    virtual bool RunThesaurus(const std::string& /*word*/, std::string& /*chosen*/) { return false; }
    // The dialog of the original as read: true on OK.
    virtual bool RunSetOriginalDialog(const std::string& /*shown*/) { return false; }
    // The other-interpretation dialog over the solutions; the chosen solution (from 0), negative
    // for a cancel.
    virtual int RunOtherUnderstandDialog(const std::vector<std::string>& /*solutions*/) { return -1; }

private:
    DcmdEditSwitches m_switches;
};

// What the commands need of a translation view: its run record and its current pair edit control.
class CcmdViewLink {
public:
    virtual ~CcmdViewLink() = default;
    virtual DtrsRunInfo& GetTrsRunRecord() = 0;
    // Null while the view is a print preview.
    virtual CcmdEditLink* GetCurrentEdit() = 0;
    // The view's window: where the run's posted commands go.
    virtual const void* GetWindow() const = 0;
    // The view's modeless find dialog, shown (made first when there is none).
    virtual void ShowFindDialog() {}
    // The view's jump dialog, which sets the edit control's jump target and sends 36155.
    virtual void ShowJumpDialog() {}
    // The view takes the keyboard focus.
    virtual void TakeFocus() {}
    // Runs a file command through a file factory made for the one call.
    virtual void RunFileCommand(int /*id*/, DcmdParam& /*param*/) {}
    // The batch phrase dialog of the view's current edit control, modal, for the direction.
    virtual void RunPhraseCollectDialog(int /*direction*/) {}
    // The word commands' state kept with the view.
    virtual DcmdViewWordState& GetWordState() { return m_wordState; }

private:
    DcmdViewWordState m_wordState;
};

// What the commands need of a child frame. The frame owns the run state (in a CcmdTrsStateHolder,
// which keeps a replaced state alive until the command that replaced it has returned), the engine
// access and the response timer; its timer's expiry kills the timer and posts the timer's id to
// the active view.
class CcmdFrameLink {
public:
    virtual ~CcmdFrameLink() = default;
    virtual CcmdViewLink* GetActiveView() = 0;
    virtual CengineAccessBase* GetEngineAccess() = 0;
    // 0 EJ, 1 JE.
    virtual int GetTranKind() const = 0;
    // The frame's run state and the states replaced while a command runs.
    virtual CcmdTrsStateHolder& GetTrsStateHolder() = 0;
    virtual void SetEngineTimerId(unsigned id) = 0;
    virtual unsigned GetEngineTimerId() const = 0;
    // The frame's progress display: text, position of range, with the elapsed time, and the delay
    // after which it clears (0: stays).
    virtual void ShowProgress(const std::string& text, int32_t position, int32_t range, bool elapsed,
                              int clearDelayMs) = 0;
    virtual void AnimateIcon(int on) = 0;
    virtual const void* GetWindow() const = 0;
    // The document's translation parameters, or null.
    virtual CdataDocParam* GetDocParam() = 0;
    // The frame's file translation record; null for a frame that runs no file lists.
    virtual CtoolTrsFileRunState* GetFileRunState() { return nullptr; }
    const CtoolTrsFileRunState* GetFileRunState() const { return const_cast<CcmdFrameLink*>(this)->GetFileRunState(); }
    // A file translation run has files left; its file number and count; its next-step command; a
    // stop of the frame's run ends the list after the current file.
    bool IsFileRunLeft() const;
    int GetFileRunNumber() const;
    int GetFileRunCount() const;
    unsigned GetFileRunNextId() const;
    void SetFileRunStop();
    // The analysis command's dialog for the caret's sentence: data is the analysis record kept with
    // it (empty when none), engineType that of the frame's engine access. Replaces the frame's
    // previous analysis dialog at the same place.
    virtual void ShowAnalyzeDialog(const std::vector<uint8_t>& /*data*/, int /*engineType*/) {}
};

// The program's translation memory as the run uses it.
class CcmdTrmLink {
public:
    virtual ~CcmdTrmLink() = default;
    // 0 for a hit: the translation is in the buffer and the phrase lists are filled.
    virtual int TMSrch2(CengineAccessBase* engine, const char* source, char* translation, int size, int modes,
                        int16_t* orgPhrases, int16_t* trnPhrases) = 0;
    virtual int TMGetTranType() = 0;
    virtual void TMStop() = 0;
};

// The assign-translation, back-translation and confirmation-translation managers as the
// translation commands reach them. Each answers false or does nothing while it is not there.
class CcmdManagersLink {
public:
    virtual ~CcmdManagersLink() = default;
    // 0 none, 1 assign translation, 2 back translation, 3 confirmation translation: the manager
    // whose running job belongs to the frame.
    virtual int RunningJobOf(const CcmdFrameLink* frame) const = 0;
    virtual void StopJob(int manager) = 0;
    virtual bool IsAssignPaneActive() const = 0;
    virtual bool IsVerifyPaneActive() const = 0;
    virtual void StartAssign(int mode) = 0;
    virtual void StartVerify(int mode) = 0;
    virtual bool HasConfirmation() const = 0;
    virtual void StartConfirmation(int32_t first, int32_t last, int64_t elapsedMs) = 0;
    virtual void OnEngineAnswer(unsigned id) = 0;
};

// The application as the commands reach it. The window program installs one (Install); without one
// every accessor answers null and the commands do nothing.
class CcmdAppLink {
public:
    virtual ~CcmdAppLink() = default;

    static CcmdAppLink* Get();
    static void Install(CcmdAppLink* app);

    virtual CcmdFrameLink* GetActiveChildFrame() = 0;
    // The main frame's message object; null without a main window.
    virtual CmsgApi* GetMsgApi() = 0;
    // Posts a command to a window (a view, a frame or the main window) through the program's queue.
    virtual void PostCommand(const void* window, unsigned id) = 0;
    virtual void SetTimer(const void* window, unsigned id, std::chrono::milliseconds interval) = 0;
    virtual void KillTimer(const void* window, unsigned id) = 0;
    virtual const void* GetMainWindow() = 0;
    // Brings the frame to the front (the main window activates it).
    virtual void ActivateFrame(CcmdFrameLink* frame) = 0;
    virtual CengineAccessManage* GetEngineManage() = 0;
    // The memory access once it is ready; null otherwise (the main frame completes its start first).
    virtual CcmdTrmLink* GetTrmAccess() = 0;
    virtual bool IsTrmWindowBusy() = 0;
    // Documents of the direction whose translation factory answers busy.
    virtual int CountTranslatingDocs(int direction) = 0;
    virtual bool IsShiftDown() = 0;
    // "ENGINE" "TimeOut" (ms) and "MultiTranMax" of the settings.
    virtual int GetEngineTimeOut() = 0;
    virtual int GetMultiTranMax() = 0;
    virtual CcmdManagersLink* GetManagers() { return nullptr; }
    // Lets one pending message of the GUI thread run, after the menus and toolbars updated.
    virtual void PumpOneMessage() {}
    // Lets the GUI thread dispatch every message pending now (a long loop keeps its dialogs live).
    virtual void PumpAppMessages() {}
    // The dialogs and lists of the translation menu that other parts of the program own: the
    // translation settings sheet (36170), the style dialog (36171) and the defined words (36179,
    // 36180). Each does nothing until it is installed.
    virtual void ShowTranslationSettings(CcmdFrameLink* /*frame*/, int /*direction*/) {}
    virtual void ShowStyleDialog(int /*direction*/, intptr_t /*word3*/) {}
    virtual void ShowDefinedWords(CcmdFrameLink* /*frame*/) {}
    virtual void RegisterDefinedWord(CcmdFrameLink* /*frame*/, CcmdEditLink* /*edit*/) {}
    // The program's settings; null before they are read.
    virtual CdataAppParam* GetSettings() { return nullptr; }
    // The main frame's search keyword box (UTF-8): its text, and a keyword added and selected.
    virtual std::string GetSearchKeyword() { return {}; }
    virtual void AddSearchKeyword(const std::string& /*keyword*/) {}
    // The main frame's equivalents pane; null without one.
    virtual CcmdEquivPaneLink* GetEquivPane() { return nullptr; }
    // The pre-processed paste's outside steps: the clipboard text written into the work file as lines
    // with the language checked against the direction (false: failed or the user declined), and
    // the pre-open type dialog (false: cancelled) giving the pre-filter, runner and input scripts
    // and the non-ASCII flag.
    virtual bool WriteClipboardLines(int /*direction*/, const std::string& /*file*/) { return false; }
    virtual bool RunPreOpenDialog(int /*direction*/, std::vector<std::string>& /*scripts*/, int& /*nonAscii*/)
    {
        return false;
    }
    // The script-end mode the main frame reads when a script ends.
    virtual void SetScriptEndMode(int /*mode*/) {}
    // After a pre-processed paste: the frame's document extracts its defined words when extraction
    // is possible and the settings ask for it.
    virtual void ExtractDefinedWordsIfAsked(CcmdFrameLink* /*frame*/) {}
};
