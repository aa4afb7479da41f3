#pragma once

#include <string>

class CcmdFrameLink;
class CcmdViewLink;
class CdataDocParam;
class CmsgApi;

// The program around the dictionary commands: the main window, the dictionary pane, the settings
// and the dialogs that other parts or outside libraries own. The program installs one; without
// one the dictionary commands do nothing.
class CcmdTdicHost {
public:
    virtual ~CcmdTdicHost() = default;
    static CcmdTdicHost* Get();
    static void Install(CcmdTdicHost* host);

    virtual bool HasMainWindow() = 0;
    // The main frame's message object, or null (the shared one is used then).
    virtual CmsgApi* GetMsgApi() = 0;

    // The frame and document parameters of a view given in a parameter block; the parameters are
    // applied to that frame's engine and the view's edit control, and the dictionary pane is pointed
    // at the view. Null frame when the view has none.
    virtual CcmdFrameLink* UseView(CcmdViewLink* view) = 0;
    // The word at the caret of the view's editor on the side (0 original, 1 translation), and the
    // side the caret is on.
    virtual std::string GetWordAtCaret(CcmdViewLink* view, int side) = 0;
    virtual int GetCaretSide(CcmdViewLink* view) = 0;
    // The part-of-speech category the view remembers for registrations, -1 when none.
    virtual int GetRememberedPartOfSpeech(CcmdViewLink* view) = 0;

    // The dictionary pane: shown without activation; its tab (0 reference, 1 electronic
    // dictionary); the look-ups of its two tabs.
    virtual bool IsDictPaneVisible() = 0;
    virtual void ShowDictPane() = 0;
    virtual bool HasElectronicDict() = 0;
    virtual void SelectDictTab(int tab) = 0;
    virtual void LookUpReference(const std::string& text) = 0;
    virtual void LookUpElectronic(const std::string& keyword, int direction) = 0;

    // The settings: the direction's user dictionaries closed in every frame, the dictionary lists
    // sent to every engine again, the frame's document dictionaries sent to its engine.
    virtual void CloseUserDicts(int direction) = 0;
    virtual void SetDictToAllEngines(int direction) = 0;
    virtual void SetDocDictsToEngine(CcmdFrameLink* frame) = 0;
    virtual std::string GetBrowserPath() = 0;
    virtual std::string GetRegistryKey() = 0;

    // The outside dialogs. The registration dialog of the direction: -1 when it could not be shown.
    virtual int RunRegisterDialog(CcmdFrameLink* frame, int direction, const std::string& word, int partOfSpeech) = 0;
    // The dictionary tools: 36092 compile, 36093 conversion, 36094 source output.
    virtual void RunToolDialog(CcmdFrameLink* frame, int id) = 0;
    // The translation settings (sheet page 1): true when confirmed with OK.
    virtual bool OpenOptionSheet() = 0;
    // The automatic choice of terminology dictionaries: -1 nothing to offer, 1 OK, 0 cancelled.
    virtual int RunAutoSelectDialog(CcmdFrameLink* frame) = 0;
};
