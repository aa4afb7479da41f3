#include "modules/cmd/FindWxText.h"

#include "codepage/CodePage.h"

#include <wx/textctrl.h>
#include <wx/tooltip.h>

wxString SjisToWx(const std::string& sjis)
{
    std::string utf8;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, utf8);
    return wxString::FromUTF8(utf8);
}

std::string WxToSjis(const wxString& text)
{
    std::string sjis;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, text.utf8_string(), sjis);
    return sjis;
}

wxString SearchTextToWx(const std::string& sjis)
{
    wxString text = SjisToWx(sjis);
    text.Replace("\r\n", "\n");
    return text;
}

std::string SearchTextFromWx(const wxString& text)
{
    wxString joined = text;
    joined.Replace("\r\n", "\n");
    joined.Replace("\n", "\r\n");
    return WxToSjis(joined);
}

void BindPreviousStrings(wxTextCtrl* box, std::function<std::string()> previous)
{
    box->Bind(wxEVT_KEY_DOWN, [box, previous = std::move(previous)](wxKeyEvent& event) {
        if (event.ControlDown() && (event.GetKeyCode() == 'P' || event.GetKeyCode() == 'p')) {
            box->WriteText(SearchTextToWx(previous()));
            return;
        }
        event.Skip();
    });
}

void SetSearchTip(wxWindow* box)
{
    auto* tip = new wxToolTip(wxString::FromUTF8("検索する文字列\n"
                                                 "改行で区切ると複数語句の指定が可能になります。"
                                                 "またCTRL+Pキーを入力すると前回検索文字列がセットできます。"));
    wxToolTip::SetAutoPop(8000);
    box->SetToolTip(tip);
}
