#pragma once

#include "modules/cmd/CcmdLinks.h"

class CtaMiroApp;
class CtaMiroChildFrame;
class CtaMiroView;

// The program as the command layer reaches it: the active document window, the message object,
// the command queue and its timers, the engine access and the settings the translation run reads.
// Installed while the main window exists.
class CtaMiroAppLink : public CcmdAppLink {
public:
    explicit CtaMiroAppLink(CtaMiroApp& app) : m_app(app) {}

    CcmdFrameLink* GetActiveChildFrame() override;
    CmsgApi* GetMsgApi() override;
    void PostCommand(const void* window, unsigned id) override;
    void SetTimer(const void* window, unsigned id, std::chrono::milliseconds interval) override;
    void KillTimer(const void* window, unsigned id) override;
    const void* GetMainWindow() override;
    void ActivateFrame(CcmdFrameLink* frame) override;
    CengineAccessManage* GetEngineManage() override;
    CcmdTrmLink* GetTrmAccess() override;
    bool IsTrmWindowBusy() override { return false; }
    int CountTranslatingDocs(int direction) override;
    bool IsShiftDown() override;
    int GetEngineTimeOut() override;
    int GetMultiTranMax() override;
    void PumpOneMessage() override;
    void PumpAppMessages() override;
    // The translation settings (36170): written to the style's file also after Cancel.
    void ShowTranslationSettings(CcmdFrameLink* frame, int direction) override;
    // The style dialog over the last active document's parameters; word3 asks for choose-only.
    void ShowStyleDialog(int direction, intptr_t word3) override;
    // The defined-word list of the frame's parameters (36179).
    void ShowDefinedWords(CcmdFrameLink* frame) override;
    // Registers the editor's selected text (else the word at the caret) as a defined word (36180).
    void RegisterDefinedWord(CcmdFrameLink* frame, CcmdEditLink* edit) override;
    CdataAppParam* GetSettings() override;
    // The application's work-assist tools.
    CcmdManagersLink* GetManagers() override;
    std::string GetSearchKeyword() override;
    void AddSearchKeyword(const std::string& keyword) override;
    CcmdEquivPaneLink* GetEquivPane() override;
    // The pre-processed paste: the clipboard's lines into the work file (asking when their
    // language is not the direction's), the pre-open type dialog, the script-end mode.
    bool WriteClipboardLines(int direction, const std::string& file) override;
    bool RunPreOpenDialog(int direction, std::vector<std::string>& scripts, int& nonAscii) override;
    void SetScriptEndMode(int mode) override;
    void ExtractDefinedWordsIfAsked(CcmdFrameLink* frame) override;

    // The live document window that is, or whose view is, the target of a posted command; null
    // when the window went since.
    CtaMiroChildFrame* FindFrame(const void* target) const;

private:
    CtaMiroApp& m_app;
};
