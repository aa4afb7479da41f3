#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;

// The find dialog of a web-search window ("文字列を検索"): modeless, one per window. Its lines are
// the find strings of all web-search windows; whole words take the place of regular expressions and
// both directions stay open. "次を検索" stores the strings and the mode in the web-search find state
// and asks the owner to search; closing it tells the owner and destroys the window.
class CtaMiroWebFindDlg : public wxDialog {
public:
    // find: searches for the strings (UTF-8) by the mode bits; answers whether a match was found.
    CtaMiroWebFindDlg(wxWindow* parent, const std::string& text, uint16_t mode,
                      std::function<bool(const std::vector<std::string>&, uint16_t)> find,
                      std::function<void()> onClose);

    // "次を検索" as a click does it; answers the search's answer (false for an empty text).
    bool DoFindNext();
    // Closes as "キャンセル" does.
    void DoClose();
    // The mode of the boxes: case 0x04, wrap 0x08, down 0x02, whole words 0x20.
    uint16_t GetMode() const;
    wxTextCtrl* GetTextBox() const { return m_pText; }

private:
    std::function<bool(const std::vector<std::string>&, uint16_t)> m_find;
    std::function<void()> m_onClose;
    wxTextCtrl* m_pText = nullptr;
    wxCheckBox* m_pCase = nullptr;
    wxCheckBox* m_pWhole = nullptr;
    wxRadioButton* m_pUp = nullptr;
    wxRadioButton* m_pDown = nullptr;
    wxButton* m_pFind = nullptr;
    wxButton* m_pCancel = nullptr;
};
