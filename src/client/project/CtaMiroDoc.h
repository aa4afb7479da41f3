#pragma once

#include "modules/doc/CdocCore.h"

#include <wx/docview.h>
#include <wx/timer.h>

#include <memory>
#include <string>

class CtaMiroEdit;
class CtaMiroDocMethods;
class CdocMethods;

class CdataAppParam;
class CdataNBase;
class CdocPairEdit;

// The translation document of one window: owns the pair document that the window's panes show and
// reads and writes it through the document logic by file type (open, insert, save, save as), keeps
// the window's title and path after its original, writes the backup copy on a timer and asks before
// a modified window closes. The direction is the template's (611 EJ, 612 JE) unless a subclass
// fixes it. GUI thread only.
class CtaMiroDoc : public wxDocument, public IdocFrame {
public:
    CtaMiroDoc();
    ~CtaMiroDoc() override;

    bool OnCreate(const wxString& path, long flags) override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& filename) override;
    // Writes the settings' current file type (the pair document when none is set).
    bool OnSaveDocument(const wxString& filename) override;
    bool OnCloseDocument() override;
    bool IsModified() const override;
    void Modify(bool modified) override;
    // The save command: a document without a writable file of its own goes to Save As.
    bool Save() override;
    // The Save As dialog, then the save process in the chosen type and encoding.
    bool SaveAs() override;
    bool OnSaveModified() override;

    // 0 EJ, 1 JE.
    int GetDirection() const;
    CdataNBase* GetPairDoc() const { return m_pair.get(); }
    CdocCore* GetCore() const { return m_core.get(); }
    // The methods scripts and the web-search view call; null before the document has its parts.
    CdocMethods* GetMethods();
    // Appends a sentence pair (Shift-JIS) at the end and repaints the views.
    bool AddPair(const std::string& org, const std::string& trn);
    // Reads a file into the document after the caret's sentence (the end without a caret).
    bool InsertDocument(const std::string& path);
    // Saves into path as the file type (pair document 6, texts 1, 4, 5, 13 ...) in the code page
    // (0: Shift-JIS), with the save process's messages. True when written.
    bool SaveFile(const std::string& path, int32_t type, int32_t codePage = 0, const std::string& postFilter = {},
                  const std::string& runner = {}, const std::string& outputScript = {});
    // After the document changed under its window: the window connects to its engine anew and
    // keeps the access for its next requests. False without a window or main window.
    bool ReconnectEngine();
    // load: the window's parameters take the style the settings keep for the direction; otherwise a
    // web-search document hands its style back to the settings.
    bool SyncStyleParam(bool load);

    // The file properties (36001): the original's name, kind, folder, size and times and the
    // document's counts, in a modal dialog.
    void ShowFileProperty();
    // The page setup (57605): the print margins of the settings; the views relayout afterwards.
    void PageSetup();
    // The browser preview (38030): the document as HTML in a fresh file of the work folder, shown
    // by the desktop's browser; the document keeps its modified state. The preview files go when
    // the program ends. False when nothing could be shown.
    bool BrowserPreview();

    // IdocFrame
    std::string GetWindowTitle() override;
    std::string GetPathName() override;
    void SetPathName(const std::string& path, bool addToRecent) override;
    void SetWindowTitle(const std::string& title) override;
    bool IsModifiedFlag() override;
    void SetModifiedFlag(bool modified) override;
    void SetBackupTimer(int milliseconds) override;
    bool DoFileSave() override;
    void RefreshViews() override;

protected:
    // -1: the template decides.
    int m_nFixedDirection = -1;

private:
    bool makeParts();
    // The editor of the window's first view, when it shows one.
    CtaMiroEdit* miroEdit();
    void onBackupTimer(wxTimerEvent& event);

    std::unique_ptr<CdataNBase> m_pair;
    std::unique_ptr<CdocPairEdit> m_edit;
    std::unique_ptr<CdocCore> m_core;
    std::unique_ptr<CtaMiroDocMethods> m_methods;
    std::string m_workFolder;
    wxTimer m_backupTimer;

    wxDECLARE_DYNAMIC_CLASS(CtaMiroDoc);
};

// The settings object of the running program (a private one when there is no program object).
CdataAppParam& CtaMiroDocSettings();
