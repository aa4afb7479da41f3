#pragma once

#include "modules/tool/CtoolTrsFileRunState.h"

#include <string>

class CcmdFrameLink;

// The program's side of the file translation run: its dialog, its document windows and the file
// commands. The window program installs one; tests install fakes. Without one 36139 does nothing.
class IcmdFileRunHost {
public:
    virtual ~IcmdFileRunHost() = default;
    static IcmdFileRunHost* Get();
    static void Install(IcmdFileRunHost* host);

    // The file translation dialog of the direction: false when cancelled.
    virtual bool RunDialog(int direction, DtoolTrsFileRunChoice& choice) = 0;
    // Visible document windows of the direction.
    virtual int GetChildFrameCount(int direction) = 0;
    // A new empty document window of the direction, made active, with its document's path name
    // and its modified flag cleared; null when none could be made.
    virtual CcmdFrameLink* NewDocument(int direction, std::string& pathName) = 0;
    // The file's type (settings numbering, 0 unknown).
    virtual int GetFileType(const std::string& path) = 0;
    // Prepares a file for opening and finds its code page: false when it cannot be read (the user
    // has been told why).
    virtual bool PrepareInput(const std::string& path, int type, int& codePage) = 0;
    // The open command (36163) of the file into the frame's document: filters holds the input
    // filter path, the input filter script and the input script. True when the file was opened.
    virtual bool OpenFile(CcmdFrameLink& frame, int direction, int type, int codePage, const std::string& path,
                          const std::string* filters) = 0;
    // The save command (36164) of the frame's document into path as the type of typeName: filters
    // holds the output filter path, the output filter script and the output script.
    virtual bool SaveFile(CcmdFrameLink& frame, int direction, const std::string& path, const std::string* filters,
                          const std::string& typeName) = 0;
    // The view shows its document anew.
    virtual void RebuildDisplay(CcmdFrameLink& frame) = 0;
    // The document gets back its path name (not in the recent files) and forgets its source file.
    virtual void RestoreDocument(CcmdFrameLink& frame, const std::string& pathName) = 0;
    // The document window closes.
    virtual void CloseFrame(CcmdFrameLink& frame) = 0;
};

// The file translation run of one direction: 36139 starts a list (or goes on with the one that runs),
// and the next-step commands 36153 (EJ) and 36154 (JE) save the current file and open the next.
// GUI thread only.
namespace CtoolTrsFileRun {

// 36139 from a document window of the direction (0 EJ, 1 JE), and the continuation with the next
// file of a running list.
void execTrsFileRun(CcmdFrameLink* frame, int direction);
// The next step after a file's translation run ended.
void execTrsFileNext(int direction);
// The document window whose document serves the running list of the direction, or null.
CcmdFrameLink* GetRunFrame(int direction);
// A document window that goes stops being a run frame.
void ForgetFrame(const CcmdFrameLink* frame);

}  // namespace CtoolTrsFileRun
