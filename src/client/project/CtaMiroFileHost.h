#pragma once

#include "modules/cmd/CcmdFile.h"

#include <functional>
#include <string>

class CtaMiroDoc;
class wxDocument;
class wxFrame;
class wxWindow;

// The file commands over the program's document manager: documents are the translation documents
// of the EJ and JE templates, the active one is the document manager's current document (or the
// target set for one command). GUI thread only.
class CtaMiroFileHost : public IcmdFileHost {
public:
    // The document the next command works on instead of the active one; null: the active one.
    void SetTarget(CtaMiroDoc* doc) { m_pTarget = doc; }

    CdataAppParam& GetSettings() override;
    CdocCore* FindOpenDocument(int direction, const std::string& path, int32_t type) override;
    CdocCore* GetReusableDocument(int direction) override;
    CdocCore* OpenNewDocument(int direction, const std::string& path) override;
    CdocCore* GetActiveDocument() override;
    int GetChildFrameCount(int direction) override;
    CdocCore* NewDocument(int direction) override;
    void ActivateDocument(CdocCore* core) override;
    // No script host is there yet: every script request answers 0.
    int RunScript(int direction, const CtoolScriptData& request) override;
    int32_t ConvertTextFile(const std::string& source, const std::string& target, std::string& error) override;
    // The pre-open dialog over the main window.
    bool AskPreOpenType(DcmdPreOpenRequest& request) override;
    void ExtractDefinedWords(CdocCore* core) override;
    // A file translation list runs in either direction.
    bool IsFileRunActive() override;

    // The document that holds a logic object, or null.
    static CtaMiroDoc* DocOf(CdocCore* core);

private:
    CtaMiroDoc* activeDoc() const;

    CtaMiroDoc* m_pTarget = nullptr;
};

// The program's one way of opening a file by name (open command, recent files, command line, drop,
// second start): decides type and direction, opens the file into a window or brings its window to
// the front. Null when nothing was opened; openFailed tells a missing or unreadable file (whose
// recent-file entry then goes) from a refused or cancelled open.
wxDocument* CtaMiroOpenDocumentFile(const std::string& path, bool* openFailed = nullptr);
// The same once the current event is handled, so that a message about one file never holds up
// the files named after it.
// done, when given, learns whether a document came of it.
void CtaMiroQueueOpenDocumentFile(const std::string& path, std::function<void(bool)> done = {});
// The open command (57601): the open dialog (filterIndex 0: the one used last), then the file
// into a window.
void CtaMiroRunOpenCommand(wxWindow* parent, int filterIndex = 0);
// What the open command does with the dialog's answer: the file with the direction (-1: the
// file's own) and the encoding (0: detected) chosen, and the dialog's other answers when given.
wxDocument* CtaMiroOpenChosenFile(const std::string& path, int direction, int32_t codePage,
                                  const DcmdPreOpenRequest* chosen = nullptr);
// Insert at the caret (36000): the insert dialog, then the file into the document.
void CtaMiroRunInsertCommand(CtaMiroDoc& doc);
// Binds the open command to the main window, for the time no document window is active (the
// documents take their file commands themselves).
void CtaMiroBindFileCommands(wxFrame& frame);
