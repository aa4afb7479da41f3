#pragma once

#include <functional>
#include <memory>
#include <string>

class CdataAppParam;
class CdataDocParam;
class CoptOptionSheet;

// What opening the options needs of the window program. An empty function means the service is
// not there; the launcher then does what the comment says.
struct CoptLaunchHooks {
    // The sheet's window over the program's settings for a caption and direction. Missing: a sheet
    // without window, which answers Cancel.
    std::function<std::unique_ptr<CoptOptionSheet>(CdataAppParam* app, const std::string& caption, int direction)>
        createSheet;
    // Before the environment options load: the web-page windows put their style names into the
    // settings.
    std::function<void()> beforeEnvironment;
    // After the environment options were saved: the web-page windows reload their styles, the
    // active document reconnects its engine, the panes and the memory list take the new fonts.
    std::function<void()> afterEnvironmentSaved;
    // The main frame's style combo box refilled for the direction with the name made current.
    std::function<void(const std::string& styleName, int direction)> updateStyle;

    static CoptLaunchHooks& Get();
};

// The sequence that opens the options: a model loaded for the scope, the sheet with its pages,
// and after OK the options stored, saved and applied (the translation options into the style's
// file and the active window's parameters). Results are the sheet's: 1 OK, 2 Cancel (also when
// the sheet did not run).
class CoptOptionLauncher {
public:
    // scope 0: the environment options; 1: the translation options of the active document
    // window's direction (nothing without one). dictSelect and openDictPage go to the sheet.
    // saveOnCancel: after Cancel the translation options as loaded are written to the style's
    // file as well (the translation-settings command).
    static int OpenOptionSheet(CdataAppParam* app, int scope, int dictSelect, bool openDictPage,
                               bool saveOnCancel = false);
    // The translation options of a document whose stored style or dictionaries are missing,
    // opened from its parameters' check. A fixed style's file is written after OK and after
    // Cancel; a new style's (styleName then holds the name the sheet ended with) only after OK.
    static int OpenForDocument(CdataAppParam* app, CdataDocParam& param, std::string& styleName, bool openDictPage,
                               bool styleFixed);
    // Lets the document parameters' check open the options and refresh the style combo box.
    static void InstallDocumentHooks();
};
