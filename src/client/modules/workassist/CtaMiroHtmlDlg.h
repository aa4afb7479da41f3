#pragma once

#include <wx/panel.h>

#include <filesystem>
#include <set>
#include <string>

class wxWebView;
class wxWebViewEvent;

// A page of the work-assist pane (and of dialogs that show HTML): a browser view that shows what
// the tools write. A page is written to the view's own page file in the user's temporary folder
// ("Kelmora/Mirel/<page file name>"), then loaded without cache; its templates allow no script and
// no remote load, and the view goes to no other address than the ones it was sent to. GUI thread
// only.
class CtaMiroHtmlDlg : public wxPanel {
public:
    // pageFileName empty: the view has no page file and WriteHtml does nothing. firstPageId: the
    // HTML resource shown first (0 none).
    CtaMiroHtmlDlg(wxWindow* parent, wxWindowID id, std::string pageFileName, int firstPageId);
    ~CtaMiroHtmlDlg() override;

    // Loads a file (a path) or a file address, bypassing the cache. False when the view is missing.
    virtual bool Navigate(const std::string& address);
    // Writes the page (bytes as they are) into the page file and loads it. False without a page
    // file, or when the file cannot be written.
    virtual bool WriteHtml(const std::string& text);
    virtual bool HasDocumentSink() const { return m_pView != nullptr; }
    virtual void ClearSelection() {}
    // The pages offer no copy.
    virtual bool CanCopy() const { return false; }
    // Makes the page file's folders (never through a link) and the file itself, holding "TMP".
    // False without a page file name or when the folder is not safe.
    virtual bool PrepareTempFile();
    virtual void ClearDocument();
    virtual void CloseDocument() {}
    // Replaces the live page by the text (Shift-JIS), without the page file.
    virtual void WriteDocument(const std::string& text);

    const std::filesystem::path& GetTempPath() const { return m_tempPath; }
    wxWebView* GetWebView() const { return m_pView; }
    // Pages loaded so far (each load event counts), and the address of the last page sent.
    int GetLoadCount() const { return m_nLoads; }
    const std::string& GetPageUrl() const { return m_strAllowedUrl; }

    // The keys a page swallows: F5, Ctrl with N, P or F, Enter without Ctrl.
    static bool IsSwallowedKey(int keyCode, bool control);
    // "<user temp>/Kelmora/Mirel": where the pages lie; empty when the user's folder is not safe.
    static std::filesystem::path PageFolder();

private:
    void onNavigating(wxWebViewEvent& event);
    void onLoaded(wxWebViewEvent& event);

    wxWebView* m_pView = nullptr;
    std::string m_strPageFileName;
    int m_nFirstPageId = 0;
    std::filesystem::path m_tempPath;
    // The address the view was last sent to, and every file it was sent to: it goes nowhere else.
    std::string m_strAllowedUrl;
    std::set<std::string> m_allowed;
    int m_nLoads = 0;
    unsigned m_nSerial = 0;
};

// The ruby tab's page.
class CassignTranHtmlDlg : public CtaMiroHtmlDlg {
public:
    explicit CassignTranHtmlDlg(wxWindow* parent) : CtaMiroHtmlDlg(parent, 765, "TransRubiResult.html", 865) {}
};

// The back-translation tab's page; clearing its selection clears the page's text selection.
class CverifyTranHtmlDlg : public CtaMiroHtmlDlg {
public:
    explicit CverifyTranHtmlDlg(wxWindow* parent) : CtaMiroHtmlDlg(parent, 860, "VerifyTranResult.html", 866) {}
    void ClearSelection() override;
};
