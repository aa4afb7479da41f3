#pragma once

#include "CtaMiroWebFind.h"

#include <wx/panel.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CdataAppParam;
class wxWebView;
class wxWebViewEvent;
class wxMenu;
class wxKeyEvent;

// What a web-search window needs of the program around it. GUI thread only.
class ItaMiroWebHost {
public:
    virtual ~ItaMiroWebHost() = default;
    virtual CdataAppParam& GetSettings() = 0;
    // The window's status line.
    virtual void SetStatusText(const std::string& text) = 0;
    // A message to the user (the message library's style word).
    virtual void ShowMessage(const std::string& text, unsigned style) = 0;
    // Visible translation windows of a direction.
    virtual int CountTranslationWindows(int direction) = 0;
    // Translates the Shift-JIS text file in the web document of the direction ("WEB-EJ", "WEB-JE"),
    // whose window then shows. False when it could not.
    virtual bool TranslateWebFile(int direction, const std::string& file) = 0;
    // Looks the word (Shift-JIS) up in the dictionaries of the direction's web document, or opens its
    // registration, then gives the focus back to the web-search window. False when it could not.
    virtual bool LookUpWord(int direction, const std::string& word, bool registration) = 0;
    // A new web-search window on the URL (a page's request for a new window, command 36213).
    virtual void OpenNewWindow(const std::string& url) = 0;
};

// A web page inside the program (on wxWebView): navigation with the page history of the settings,
// the page search for the find strings, and the translation of the selection or the page in the
// WEB-EJ or WEB-JE document. The selection, the page text and the search go through the page's own
// scripts (the browser's selection and text calls need a browser extension that is not installed).
// The user's clipboard is never touched. GUI thread only.
class CtaMiroViewHtml : public wxPanel {
public:
    static constexpr const char* kNotFoundFormat = "%s のページは見つかりません。(SC=%x)";

    CtaMiroViewHtml(wxWindow* parent, ItaMiroWebHost& host);
    ~CtaMiroViewHtml() override;

    // False when the platform has no browser engine.
    bool IsReady() const { return m_pBrowser != nullptr; }
    // Navigates to the URL followed by the keyword encoded for the code page (65001 or 932).
    void NavigateUrl(const std::string& url, const std::string& keyword = {}, int codePage = 65001);
    // True once the top document of the last navigation completed (or failed).
    bool IsTopComplete() const { return m_bTopComplete; }
    const std::string& GetStatus() const { return m_strStatus; }

    // The page search for the find strings; true when a match was selected.
    bool FindText(const std::vector<std::string>& strings, uint16_t mode);
    // The selected text (UTF-8), empty without a text selection.
    std::string GetSelectedText();
    // The whole text of the page (UTF-8).
    std::string GetPageText();
    // Translate (38019): the selection, or the whole page without one, into the web document of its
    // direction. False when nothing was translated (message shown).
    bool TranslateSelection();
    // Look-up (38020) or registration (38021) of the selected word: at most 100 Shift-JIS bytes, its
    // direction by its text. False when nothing was looked up (message shown for a bad selection).
    bool LookUpSelection(bool registration);
    // What a page's right click was on: the kind of the context menu to show.
    enum class Context { kNone, kControl, kText, kAnchor, kDefault };
    // Whether the page has a text selection, as the page last told it (no script runs).
    bool HasTextSelection() const { return m_bHasSelection; }
    Context GetLastContext() const { return m_lastContext; }
    // The link under the last right click (the link of commands 36212 and 36213).
    const std::string& GetLinkUrl() const { return m_strLinkUrl; }
    // The context menu of a kind (menu 825's pop-ups); null for kNone.
    std::unique_ptr<wxMenu> MakeContextMenu(Context kind);
    // Tests: the context menu goes to the hook in place of the screen.
    static void SetMenuHook(std::function<void(wxMenu&)> hook);
    // The page's script result; empty when the script failed or another script is still waiting for
    // its answer.
    std::string RunScript(const std::string& script);

    wxWebView* GetBrowser() const { return m_pBrowser; }

private:
    class Dom;

    void onNavigating(wxWebViewEvent& event);
    void onLoaded(wxWebViewEvent& event);
    void onError(wxWebViewEvent& event);
    void onTitle(wxWebViewEvent& event);
    void onNewWindow(wxWebViewEvent& event);
    void onScriptMessage(wxWebViewEvent& event);
    // Keys handled before the browser: Ctrl+D look-up, Ctrl+F find dialog (consumed), F3 and
    // Shift+F3 find next and previous.
    void onCharHook(wxKeyEvent& event);
    void runCommand(unsigned id);
    static std::function<void(wxMenu&)>& menuHook();

    ItaMiroWebHost& m_host;
    wxWebView* m_pBrowser = nullptr;
    std::unique_ptr<Dom> m_pDom;
    CtaMiroWebFind m_find;
    bool m_bTopComplete = false;
    int m_nNavError = 0;
    std::string m_strStatus;
    Context m_lastContext = Context::kNone;
    bool m_bHasSelection = false;
    bool m_bScriptWaiting = false;
    // The visit the history holds without its title yet.
    std::string m_strUntitledUrl;
    std::string m_strLinkUrl;
};
