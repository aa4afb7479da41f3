#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modules/assist/QzLibLoader.h"
#include "modules/cmd/CcmdBase.h"
#include "modules/cmd/CcmdTdicLinks.h"

class CdataDocParam;
class CsharedFileElement;
class CsharedFileMgr;

// The user-dictionary browser library, loaded by absolute path, with its two entry points; the
// library is released with the holder.
class CtdicBrowserLib {
public:
    using SetKeyProc = void (*)(const char* registryKey);
    // the engine thread (the browser's dictionary calls run on it), message object, settings' path
    // record, document's dictionary record: 1 ran.
    using BrowseProc = int (*)(void* engine, void* messages, void* pathRecord, void* dictInfo);

    // False, with nothing held, when the path is empty or relative, the library does not load or
    // an entry point is missing.
    bool Load(const std::string& path);
    SetKeyProc SetAppRegistryKey = nullptr;
    BrowseProc CallDicBrowserDlg = nullptr;

private:
    QzLibLoader m_lib;
};

// The commands of the menu "翻訳辞書(&D)": look-up in the dictionary pane (36034), word registration
// (36035), the dictionary tools (36092-36094), the automatic choice of terminology dictionaries
// (36159) and the user-dictionary browser (36168). Because the registration dialog, the tools and
// the browser write user dictionaries, the open user dictionaries are closed first, shared ones
// synchronised around the dialog, and the dictionary lists sent again on every way out.
// GUI thread only.
class CcmdTdic : public CcmdBase {
public:
    enum : int {
        kLookUp = 36034, kRegisterWord = 36035, kCompileDict = 36092, kConvertDict = 36093, kExportDictSource = 36094,
        kAutoSelectDicts = 36159, kRunBrowser = 36168
    };
    static constexpr const char* kLogUnit = "cmdtdic";

    explicit CcmdTdic(CcmdFrameLink* frame = nullptr) : CcmdBase(frame) {}

    void Execute(int id, DcmdParam* param) override;

    void LookUp(DcmdParam* param);
    void RegisterWord(DcmdParam* param);
    void RunTool(int id);
    void AutoSelectDicts();
    void RunBrowser();

private:
    CmsgApi& msg();
    void log(int location, int code, const std::string& path);
    // The direction made a shared-file kind: 0 EJ, 1 JE.
    int kind() const;
    // Releases the holds of the elements and deletes them.
    void releaseAll(std::vector<CsharedFileElement*>& elements);

    CcmdFrameLink* m_pUseFrame = nullptr;
};

class CcmdTdicFactory : public CcmdFactory {
public:
    // edit: the pair edit control whose frame the commands serve; frame: the frame when there is no
    // edit control (the view's factory); neither: the active frame.
    explicit CcmdTdicFactory(CcmdEditLink* edit, CcmdFrameLink* frame = nullptr) : m_pEdit(edit), m_pFrame(frame) {}
    std::unique_ptr<CcmdBase> Create() override;

private:
    CcmdEditLink* m_pEdit;
    CcmdFrameLink* m_pFrame;
};
