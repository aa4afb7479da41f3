#pragma once

#include "CtaMiroAuiChild.h"
#include "CtaMiroViewHtml.h"

#include <string>

class CdataAppParam;
class CtaMiroDoc;
class CtaMiroWebFindDlg;

// A web-search window: a tab of the main window holding one web view. The view's translations go
// into the WEB-EJ or WEB-JE document; the window takes no click while a script runs or a document
// opens. GUI thread only.
class CtaMiroChildFrameHtml : public CtaMiroAuiChild, public ItaMiroWebHost {
public:
    CtaMiroChildFrameHtml(wxAuiMDIParentFrame* parent, CdataAppParam& settings);
    // Hands the web-search windows' find strings and mode back to the settings.
    ~CtaMiroChildFrameHtml() override;
    bool Destroy() override;

    // A new web-search window on the URL with the keyword encoded for the code page (the start page
    // of command 36203, the keyword search of the main window).
    static CtaMiroChildFrameHtml* OpenWebSearch(wxAuiMDIParentFrame* parent, CdataAppParam& settings,
                                                const std::string& url, const std::string& keyword, int codePage);

    CtaMiroViewHtml* GetView() const { return m_pView; }
    // Set while a script runs or a document opens: clicks on the page are held back.
    static void SetBusy(bool busy);
    static bool IsBusy();

    // Text size 0 (smallest) to 4 (largest).
    void SetZoom(int level);
    int GetZoom() const { return m_nZoom; }

    // ItaMiroWebHost
    CdataAppParam& GetSettings() override { return m_settings; }
    void SetStatusText(const std::string& text) override;
    void ShowMessage(const std::string& text, unsigned style) override;
    int CountTranslationWindows(int direction) override;
    bool TranslateWebFile(int direction, const std::string& file) override;
    bool LookUpWord(int direction, const std::string& word, bool registration) override;
    void OpenNewWindow(const std::string& url) override;

    // The translation document that takes the look-ups, registrations and translations of the
    // web-search windows in a direction (0 EJ, 1 JE); with create, a missing one is made, titled
    // "WEB-EJ" or "WEB-JE". Null when there is none (or none may be made).
    static CtaMiroDoc* GetWebDoc(int direction, bool create);
    // The main window begins to close: no web document is made for it from now on.
    static void MainFrameClosing(wxWindow* frame);

    // The find dialog (36004): shown again when open, else opened with the selection as its first
    // string; a selection over 100 bytes gives the message. Null when none is open.
    void ShowFindDialog();
    CtaMiroWebFindDlg* GetFindDialog() const { return m_pFindDlg; }
    // Web search (36211) of the selection, or of the main window's keyword box without one.
    void SearchSelection();

private:
    // The window's commands: back, forward, refresh, stop, text sizes, select all, copy URL, the URL
    // dialog, find next and previous, translate.
    void bindCommands();

    CdataAppParam& m_settings;
    int m_nZoom = 2;
    CtaMiroWebFindDlg* m_pFindDlg = nullptr;
    CtaMiroViewHtml* m_pView = nullptr;
};
