/*
 * Shows a modal question for a file encoding and the side that holds the English, working on a
 * parameter block the caller owns. The constructor builds the controls once; DoModal loads them
 * from the block, runs the dialog and returns its answer. OnOK is the one place that writes
 * answers back, which is why a cancel leaves the block unchanged.
 */
#include "modules/wordcount/veskWordCountAskFileTypeDialog.h"

#include "modules/data/CdataMLang.h"
#include "modules/wordcount/veskException.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace vesk {

namespace {

constexpr int kEncodingEntries = 7;

wxString U(const char* text) { return wxString::FromUTF8(text); }

}  // namespace

WordCountAskFileTypeDialog::WordCountAskFileTypeDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, U("エンコードと英語位置の指定"))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_message = new wxStaticText(this, 6709, U("追加するファイルのエンコードと英語データの位置を指定してください。"));
    top->Add(m_message, 0, wxALL, 10);
    auto* grid = new wxFlexGridSizer(2, 8, 8);
    grid->Add(new wxStaticText(this, 6529, U("エンコード(&C) :")), 0, wxALIGN_CENTER_VERTICAL);
    m_encoding = new wxChoice(this, 6440);
    // Entries are appended in code page table order, so a list index can be used directly as a
    // table index in DoModal and OnOK.
    for (int i = 0; i < kEncodingEntries; ++i)
        m_encoding->Append(wxString::FromUTF8(CdataMLang::GetCodePageDisplayName(CdataMLang::GetCodePageAt(i))));
    grid->Add(m_encoding, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, U("英語データの位置 : ")), 0, wxALIGN_CENTER_VERTICAL);
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP opens a new group and the next radio button joins it, making the two sides
    // exclusive.
    m_original = new wxRadioButton(this, 6000, U("原文側(&O)"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_translation = new wxRadioButton(this, 6001, U("訳文側(&T)"));
    radios->Add(m_original, 0, wxRIGHT, 12);
    radios->Add(m_translation);
    grid->Add(radios);
    top->Add(grid, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, "OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, U("キャンセル")));
    buttons->Realize();
    top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 10);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &WordCountAskFileTypeDialog::OnOK, this, wxID_OK);
}

// The block is borrowed: m_pParam points to it only while the dialog is modal, and OnOK depends on
// it being set.
int WordCountAskFileTypeDialog::DoModal(WordCountAskFileTypeParam* param)
{
    if (!param)
        throw Exception(L"入力された引数は NULL です。", __FILE__, __LINE__, ExceptionType::Warning);
    m_pParam = param;
    m_message->SetLabel(wxString(param->Message));
    m_encoding->SetSelection(WordCountEncodingIndexOf(param->CodePage));
    // Any value other than 1 selects the original side, so 0 and unexpected values look the same.
    const bool translation = param->TranslationType == 1;
    m_original->SetValue(!translation);
    m_translation->SetValue(translation);
    // The message just set may differ in length from the constructor's text, so the dialog is
    // sized again before it is centred.
    Fit();
    CentreOnParent();
    const int answer = ShowModal();
    m_pParam = nullptr;
    return answer;
}

void WordCountAskFileTypeDialog::OnOK(wxCommandEvent&)
{
    m_pParam->CodePage = WordCountCodePageAt(m_encoding->GetSelection());
    m_pParam->TranslationType = m_translation->GetValue() && !m_original->GetValue() ? 1 : 0;
    EndModal(wxID_OK);
}

}  // namespace vesk
