#pragma once

#include <string>

#include "modules/cmd/CcmdTdicLinks.h"

class CtaMiroMainFrame;

// The program around the dictionary commands: the registration and tool dialogs of the dictionary
// stand-ins on the engine thread, the settings' dictionary lists and the browser's path, the
// translation settings sheet and the automatic choice of terminology dictionaries. The dictionary
// pane's look-up tabs are not there yet: those calls do nothing.
class CtaMiroTdicHost : public CcmdTdicHost {
public:
    explicit CtaMiroTdicHost(CtaMiroMainFrame& frame) : m_frame(frame) {}

    bool HasMainWindow() override { return true; }
    CmsgApi* GetMsgApi() override;
    CcmdFrameLink* UseView(CcmdViewLink* view) override;
    std::string GetWordAtCaret(CcmdViewLink* view, int side) override;
    int GetCaretSide(CcmdViewLink* view) override;
    int GetRememberedPartOfSpeech(CcmdViewLink*) override { return -1; }
    bool IsDictPaneVisible() override;
    void ShowDictPane() override;
    bool HasElectronicDict() override { return false; }
    void SelectDictTab(int) override {}
    void LookUpReference(const std::string&) override {}
    void LookUpElectronic(const std::string&, int) override {}
    void CloseUserDicts(int direction) override;
    void SetDictToAllEngines(int direction) override;
    void SetDocDictsToEngine(CcmdFrameLink* frame) override;
    std::string GetBrowserPath() override;
    std::string GetRegistryKey() override;
    int RunRegisterDialog(CcmdFrameLink* frame, int direction, const std::string& word, int partOfSpeech) override;
    void RunToolDialog(CcmdFrameLink* frame, int id) override;
    bool OpenOptionSheet() override;
    int RunAutoSelectDialog(CcmdFrameLink* frame) override;

private:
    CtaMiroMainFrame& m_frame;
};
