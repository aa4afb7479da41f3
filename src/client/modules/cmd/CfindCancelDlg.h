#pragma once

#include <cstdint>
#include <string>

#include <wx/dialog.h>

class wxGauge;
class wxStaticText;

// The modeless progress dialog of long work ("処理中..."), with a cancel button. The owner shows
// it, updates it and reads IsCancelled after each update; "キャンセル" hides it and sets the flag.
// The owner destroys the window when its work ends, which deletes the object.
class CfindCancelDlg : public wxDialog {
public:
    explicit CfindCancelDlg(wxWindow* owner);

    // The caption (UTF-8) and whether the message line shows.
    void SetCaption(const std::string& caption, bool showMessageLine);
    void SetRange(int32_t low, int32_t high);
    void SetPos(int32_t position);
    // The message line (UTF-8); ignored while the line is hidden.
    void SetText(const std::string& text);
    bool IsCancelled() const { return m_bCancelled; }
    void DoCancel();

private:
    void refresh();

    wxGauge* m_pGauge = nullptr;
    wxStaticText* m_pLine = nullptr;
    std::string m_caption = "処理中...";
    std::string m_text;
    bool m_bShowLine = true;
    bool m_bCancelled = false;
    int32_t m_nLow = 0, m_nHigh = 100, m_nPos = 0;
};
