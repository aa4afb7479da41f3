#pragma once

#include "modules/wordcount/veskWordCountAskFileTypeParam.h"

#include <wx/dialog.h>

class wxChoice;
class wxRadioButton;
class wxStaticText;

namespace vesk {

// Asks for the encoding and the position of the English of files: dropped on the word count, or
// the selected ones when their settings change.
class WordCountAskFileTypeDialog : public wxDialog {
public:
    explicit WordCountAskFileTypeDialog(wxWindow* parent);

    // Runs the question over param; on OK param holds the answers, on cancel it stays as it was.
    // Throws "入力された引数は NULL です。" for a null param.
    int DoModal(WordCountAskFileTypeParam* param);

private:
    void OnOK(wxCommandEvent& event);

    WordCountAskFileTypeParam* m_pParam = nullptr;
    wxStaticText* m_message = nullptr;
    wxChoice* m_encoding = nullptr;
    wxRadioButton* m_original = nullptr;
    wxRadioButton* m_translation = nullptr;
};

}  // namespace vesk
