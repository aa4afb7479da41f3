#pragma once

#include <functional>
#include <string>

#include <wx/string.h>

class wxButton;
class wxCheckBox;
class wxDialog;
class wxRadioButton;
class wxTextCtrl;
class wxWindow;

// The find dialogs' edge between the document's Shift-JIS and the toolkit's text.
wxString SjisToWx(const std::string& sjis);
std::string WxToSjis(const wxString& text);
// The text box shows the search text's CR LF line breaks as its own.
wxString SearchTextToWx(const std::string& sjis);
// The search text of a multi-line box, its lines joined by CR LF.
std::string SearchTextFromWx(const wxString& text);
// Ctrl+P in a search box: the previous search strings replace its selection.
void BindPreviousStrings(wxTextCtrl* box, std::function<std::string()> previous);
// The tooltip of a search box.
void SetSearchTip(wxWindow* box);

// The controls of the find dialog's layout ("文字列を検索"): the multi-line search box, the case,
// regular-expression and whole-word boxes, the direction and the find and cancel buttons.
struct DfindDialogControls {
    wxTextCtrl* text = nullptr;
    wxCheckBox* matchCase = nullptr;
    wxCheckBox* regExp = nullptr;
    wxCheckBox* wholeWord = nullptr;
    wxRadioButton* up = nullptr;
    wxRadioButton* down = nullptr;
    wxButton* find = nullptr;
    wxButton* cancel = nullptr;
};

// Lays the find dialog's controls out in dialog, sized to fit with "次を検索" the default button.
// wholeWords shows the whole-word box in place of the regular-expression box (the other is made
// hidden).
DfindDialogControls BuildFindDialogLayout(wxDialog* dialog, const wxString& text, const wxString& cancelLabel,
                                          bool wholeWords);
