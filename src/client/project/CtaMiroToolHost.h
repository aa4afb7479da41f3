/*
 * Declares one object that serves two interfaces, the tool commands and the file translation run,
 * with the main frame as their only shared state. Questions to the user return false on cancel and
 * hand their answer back through a reference. The frame returned by NewDocument is of the kind
 * that the document methods accept.
 */
#pragma once

#include "modules/tool/CcmdTool.h"
#include "modules/tool/CtoolTrsFileRun.h"

class CtaMiroMainFrame;

// The tool commands' and the file translation run's view of the program's windows: the main frame's
// script runner, the dialogs, the documents and the file commands. The main frame installs one.
class CtaMiroToolHost : public IcmdToolHost, public IcmdFileRunHost {
public:
    explicit CtaMiroToolHost(CtaMiroMainFrame& frame) : m_frame(frame) {}

    bool AskDirection(int& direction) override;
    bool SelectScript(std::string& path) override;
    bool RunScript(int direction, const CtoolScriptData& request, bool wait) override;
    bool IsQuitPending() override;
    bool AskSaveFile(const std::string& folder, const std::string& extension, const std::string& name,
                     const std::string& filter, std::string& path) override;
    // path goes in as the proposed name and comes back as the chosen one.
    bool AskFreqListOutput(std::string& path) override;
    void OpenInNotepad(const std::string& path) override;
    std::string GetDocumentPath() override;
    void CheckEnglish(CcmdEditLink& edit) override;
    // Each call needs a matching EndModalState, or the main frame stays disabled.
    void BeginModalState() override;
    void EndModalState() override;

    bool RunDialog(int direction, DtoolTrsFileRunChoice& choice) override;
    int GetChildFrameCount(int direction) override;
    // Returns null when no window could be made; pathName is then unchanged.
    CcmdFrameLink* NewDocument(int direction, std::string& pathName) override;
    int GetFileType(const std::string& path) override;
    bool PrepareInput(const std::string& path, int type, int& codePage) override;
    bool OpenFile(CcmdFrameLink& frame, int direction, int type, int codePage, const std::string& path,
                  const std::string* filters) override;
    bool SaveFile(CcmdFrameLink& frame, int direction, const std::string& path, const std::string* filters,
                  const std::string& typeName) override;
    void RebuildDisplay(CcmdFrameLink& frame) override;
    void RestoreDocument(CcmdFrameLink& frame, const std::string& pathName) override;
    void CloseFrame(CcmdFrameLink& frame) override;

private:
    // Held by reference and not owned, so the frame must outlive this object.
    CtaMiroMainFrame& m_frame;
};
