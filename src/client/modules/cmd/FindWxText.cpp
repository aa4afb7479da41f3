/*
 * Builds the find dialog's controls and carries search text between Shift-JIS strings with CR LF
 * breaks and wxString text with bare LF. Both directions go through UTF-8, and the search-text
 * pair wraps the plain pair, adding only the line-break handling. The Ctrl+P handler converts
 * through the same pair, while the layout function takes text that is already a wxString. No state
 * is kept here: the layout returns plain pointers to controls that the dialog owns as their parent
 * window.
 */
#include "modules/cmd/FindWxText.h"

#include "codepage/CodePage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

namespace {
enum { kText = 6623, kCase = 6018, kRegExp = 6019, kWhole = 6044, kUp = 6020, kDown = 6021, kFind = 6023 };
}  // namespace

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
    // Line breaks are folded after the conversion, on characters, so no byte of a Shift-JIS pair
    // can be mistaken for one.
    wxString text = SjisToWx(sjis);
    text.Replace("\r\n", "\n");
    return text;
}

std::string SearchTextFromWx(const wxString& text)
{
    wxString joined = text;
    // Folding to LF first keeps an existing CR LF from turning into CR CR LF: "a\r\nb\nc" becomes
    // "a\nb\nc", then "a\r\nb\r\nc".
    joined.Replace("\r\n", "\n");
    joined.Replace("\n", "\r\n");
    return WxToSjis(joined);
}

void BindPreviousStrings(wxTextCtrl* box, std::function<std::string()> previous)
{
    // The handler outlives this call, so it owns previous by move. previous runs at each key
    // press, so the inserted text is the history of that moment.
    box->Bind(wxEVT_KEY_DOWN, [box, previous = std::move(previous)](wxKeyEvent& event) {
        if (event.ControlDown() && (event.GetKeyCode() == 'P' || event.GetKeyCode() == 'p')) {
            box->WriteText(SearchTextToWx(previous()));
            return;
        }
        // Passes every other key on to the control; without this the box would accept no typing.
        // Ctrl+P returns before it and is consumed.
        event.Skip();
    });
}

void SetSearchTip(wxWindow* box)
{
    auto* tip = new wxToolTip(wxString::FromUTF8("検索する文字列\n"
                                                 "改行で区切ると複数語句の指定が可能になります。"
                                                 "またCTRL+Pキーを入力すると前回検索文字列がセットできます。"));
    // The display time, in milliseconds, is a static toolkit setting and not a property of this
    // tip.
    wxToolTip::SetAutoPop(8000);
    box->SetToolTip(tip);
}

DfindDialogControls BuildFindDialogLayout(wxDialog* dialog, const wxString& text, const wxString& cancelLabel,
                                          bool wholeWords)
{
    DfindDialogControls c;
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    c.text = new wxTextCtrl(dialog, kText, text, wxDefaultPosition, wxSize(300, 64), wxTE_MULTILINE);
    left->Add(c.text, 1, wxEXPAND | wxBOTTOM, 8);
    auto* options = new wxBoxSizer(wxHORIZONTAL);
    auto* boxes = new wxBoxSizer(wxVERTICAL);
    c.matchCase = new wxCheckBox(dialog, kCase, wxString::FromUTF8("大文字と小文字を区別する(&C)"));
    c.regExp = new wxCheckBox(dialog, kRegExp, wxString::FromUTF8("正規表現を使用する(&X)"));
    // Both boxes are created whatever wholeWords says, so both pointers in the result are valid;
    // the hidden one takes no room in the sizer.
    c.wholeWord = new wxCheckBox(dialog, kWhole, wxString::FromUTF8("単語単位で検索する(&W)"));
    boxes->Add(c.matchCase, 0, wxBOTTOM, 4);
    boxes->Add(c.regExp, 0, wxBOTTOM, 4);
    boxes->Add(c.wholeWord);
    (wholeWords ? c.regExp : c.wholeWord)->Hide();
    options->Add(boxes, 1, wxRIGHT, 8);
    auto* direction = new wxStaticBoxSizer(wxVERTICAL, dialog, wxString::FromUTF8("検索する方向"));
    // wxRB_GROUP starts the group and the next button joins it by lacking the flag, so their
    // creation order matters.
    c.up = new wxRadioButton(direction->GetStaticBox(), kUp, wxString::FromUTF8("上へ(&U)"), wxDefaultPosition,
                             wxDefaultSize, wxRB_GROUP);
    c.down = new wxRadioButton(direction->GetStaticBox(), kDown, wxString::FromUTF8("下へ(&D)"));
    direction->Add(c.up, 0, wxALL, 2);
    direction->Add(c.down, 0, wxALL, 2);
    options->Add(direction);
    left->Add(options, 0, wxEXPAND);
    top->Add(left, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    c.find = new wxButton(dialog, kFind, wxString::FromUTF8("次を検索(&F)"));
    c.cancel = new wxButton(dialog, wxID_CANCEL, cancelLabel);
    buttons->Add(c.find, 0, wxEXPAND | wxBOTTOM, 6);
    buttons->Add(c.cancel, 0, wxEXPAND);
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 10);
    // Comes after every Add and the Hide, because the dialog's size is computed here from the
    // visible controls. It also hands the sizer tree to the dialog.
    dialog->SetSizerAndFit(top);
    c.find->SetDefault();
    return c;
}
