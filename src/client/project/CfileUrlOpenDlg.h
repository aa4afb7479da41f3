#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

class CdataAppParam;
class wxComboBox;
class wxTextCtrl;

// The input method of a window: GTK opens and closes it itself, so the program only records what it
// wishes for each window (a later opening of the window's input context may read it).
void SetImeOpen(const wxWindow* window, bool open);
bool IsImeOpen(const wxWindow* window);

// "URLを開く" (826): an address for a web-search window, with the visited pages of the settings in its
// list (the most recent first) and the chosen entry's title beside it.
class CfileUrlOpenDlg : public wxDialog {
public:
    static constexpr int kUrlBox = 6565;
    static constexpr int kTitleBox = 6566;
    // The unencrypted web scheme the address starts with.
    static constexpr const char* kPrefix = "http://";

    CfileUrlOpenDlg(wxWindow* parent, CdataAppParam& settings);

    // The history as the list shows it: URLs, the most recent first.
    static std::vector<std::string> HistoryItems(const CdataAppParam& settings);
    // The title of list entry p (0 the top one).
    static std::string TitleAt(const CdataAppParam& settings, int p);

    const std::string& GetUrl() const { return m_strUrl; }
    const std::string& GetChosenTitle() const { return m_strTitle; }
    wxComboBox* GetUrlBox() const { return m_pUrl; }
    wxTextCtrl* GetTitleBox() const { return m_pTitle; }
    // What choosing list entry p does.
    void ChooseEntry(int p);

private:
    void onOk(wxCommandEvent& event);

    CdataAppParam& m_settings;
    wxComboBox* m_pUrl = nullptr;
    wxTextCtrl* m_pTitle = nullptr;
    std::string m_strUrl;
    std::string m_strTitle;
};
