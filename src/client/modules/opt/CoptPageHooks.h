#pragma once

#include <functional>
#include <cstdint>
#include <string>
#include <vector>

class CoptWebSearchEngineDlg;

// A file the user is asked to choose.
struct CoptFileAsk {
    bool m_bSave = false;  // a save dialog (asks before overwriting), else an open dialog (the file must exist)
    std::string m_strTitle;  // empty: the dialog's own
    std::string m_strFilter;  // "text|pattern|text|pattern||"; empty: every file
    std::string m_strFile;  // proposed
    std::string m_strDefaultExt;  // without dot; empty: none
};

// What the option pages ask of the window program: dialogs and the state of services. The window
// program installs them; tests install their own. An empty function means the dialog is cancelled
// or, for a state, the comment's default.
struct CoptPageHooks {
    // True with the chosen path on OK.
    std::function<bool(const CoptFileAsk& ask, std::string& path)> askFile;
    // Runs the search-engine dialog over its logic; true on OK.
    std::function<bool(CoptWebSearchEngineDlg& dialog)> runEngineDialog;
    // Edits a bookmark category (add: a new one); its name may not be one of names. True on OK.
    std::function<bool(std::string& name, uint32_t& colour, const std::vector<std::string>& names, bool add)>
        editCategory;
    // Whether shared files are in use. Missing: whether a shared-file manager runs with sharing.
    std::function<bool()> sharingActive;

    static CoptPageHooks& Get();
    // Whether shared files are in use, by the function or by the manager.
    static bool IsSharingActive();
};
