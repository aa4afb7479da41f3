#pragma once

#include <functional>
#include <string>

#include <wx/string.h>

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
