#pragma once

#include <functional>
#include <cstdint>
#include <string>
#include <vector>

class CoptDictCreate;
class CoptDictData;
class CoptDictParam;
class CoptWebSearchEngineDlg;
struct CoptDictPropData;
struct DfileDictOperationResult;

// What the dictionary page hands the rename dialog.
struct CoptDictRenameAsk {
    std::string m_strName;
    CoptDictParam* m_pEntry = nullptr;
    // The sheet's rename request: 0 renamed.
    std::function<int(CoptDictParam* entry, const std::string& name)> m_notify;
    const CoptDictData* m_pData = nullptr;
};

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
    // The new-dictionary dialog over its logic; true on OK (the dictionary was created).
    std::function<bool(CoptDictCreate& dialog)> runDictCreate;
    // The rename dialog; true with the accepted name on OK.
    std::function<bool(const CoptDictRenameAsk& ask, std::string& name)> renameDict;
    // The dictionary property sheet over a filled record.
    std::function<void(const CoptDictPropData& record)> showDictProperties;
    // The shared dictionary operations (ej: an English-to-Japanese dictionary); true on OK. Missing:
    // cancelled, until the operations dialog is there.
    std::function<bool(bool ej, const std::string& path, const std::string& name, DfileDictOperationResult& result)>
        runDictOperation;
    // Whether shared files are in use. Missing: whether a shared-file manager runs with sharing.
    std::function<bool()> sharingActive;
    // Opens a web address with the desktop's program for it (the application's service); false, with
    // the message shown, when it could not be started. Missing: nothing opens.
    std::function<bool(const std::string& address)> openWebAddress;

    static CoptPageHooks& Get();
    // Whether shared files are in use, by the function or by the manager.
    static bool IsSharingActive();
};
