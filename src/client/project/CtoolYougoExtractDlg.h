#pragma once

#include "modules/tool/CtoolYougoExtract.h"

#include <wx/dialog.h>

#include <functional>
#include <string>

class CtaMiroEdit;
class wxButton;
class wxChoice;
class wxGauge;
class wxListCtrl;
class wxStaticText;

// The terminology extraction dialog ("用語抽出"): runs the extraction sentence by sentence on the GUI
// thread (the window stays responsive between sentences; the extract button stops the run after the
// sentence in progress), lists the terms, writes them to a TSV file and bookmarks their sentences.
class CtoolYougoExtractDlg : public wxDialog {
public:
    struct Hooks {
        // The filter index stored in the dialog settings, and storing it on close.
        std::function<int()> loadFilter;
        std::function<void(int)> saveFilter;
        // The bookmark dialog over the records' sentences.
        std::function<void(const std::vector<std::vector<int32_t>>&)> bookmark;
        // Opens a written file in the text editor.
        std::function<void(const std::string&)> openFile;
    };
    CtoolYougoExtractDlg(wxWindow* parent, CtoolYougoExtract& model, const std::string& documentPath, Hooks hooks);

    // The buttons as a click does them. RunAll does the whole run at once (tests).
    void DoExtract();
    void RunAll();
    bool WriteText(const std::string& path);
    void DoClose();
    bool IsRunning() const { return m_bRunning; }
    wxListCtrl* GetList() const { return m_pList; }
    wxChoice* GetFilterBox() const { return m_pFilter; }
    // The bookmark dialog over the sentences of each record, on the edit control's document.
    static void ShowBookmarks(wxWindow* parent, CtaMiroEdit& edit, const std::vector<std::vector<int32_t>>& results);

private:
    void run();
    void finish();
    void updateControls();
    void showRow(int index, bool isNew);
    void onTextOutput();

    CtoolYougoExtract& m_model;
    std::string m_strPath;
    Hooks m_hooks;
    bool m_bRunning = false;
    wxGauge* m_pGauge = nullptr;
    wxListCtrl* m_pList = nullptr;
    wxChoice* m_pFilter = nullptr;
    wxStaticText* m_pPosition = nullptr;
    wxStaticText* m_pPositionLabel = nullptr;
    wxStaticText* m_pFilterLabel = nullptr;
    wxButton* m_pExtract = nullptr;
    wxButton* m_pOutput = nullptr;
    wxButton* m_pBookmark = nullptr;
    wxButton* m_pClose = nullptr;
};

class CtaMiroView;
// Command 36227 of a translation view: the extraction dialog over its document, run modally.
void CtaMiroRunYougoExtract(CtaMiroView& view);
