/*
 * Adds an encoding list and two position buttons to the toolkit's file dialog and keeps them in
 * step with the filter and the selected file. The toolkit calls in through the customize hook:
 * once to build the controls, again as filter or selection changes, and finally to copy the
 * choices into members. Decisions about file types come from the model; the dialog remembers only
 * the last examined name and its type. The getters hold the user's final choices only after that
 * last transfer.
 */
#include "modules/wordcount/CfileCustomOpenWordCountDlg.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataMLang.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/doc/CdocFileDialogModel.h"
#include "modules/wordcount/CfileCustomOpenWordCountModel.h"

#include <wx/control.h>

namespace {

constexpr int kEncodingEntries = 7;

wxString U(const char* text) { return wxString::FromUTF8(text); }

}  // namespace

CfileCustomOpenWordCountDlg::CfileCustomOpenWordCountDlg(wxWindow* parent, CdataAppParam& settings,
                                                         CdataXMLServices* xml, bool conversionLibrary,
                                                         int englishPosition)
    : wxFileDialog(parent, U("開く"), {}, {}, wxString::FromUTF8(CdocFileDialogModel::OpenWildcard(-1)),
                   wxFD_OPEN | wxFD_FILE_MUST_EXIST),
      m_settings(settings), m_pXml(xml), m_bConversionLibrary(conversionLibrary), m_nEnglishPosition(englishPosition)
{
    // The hook must be set before the dialog is shown. The dialog is its own hook, so the two
    // share one lifetime.
    SetCustomizeHook(*this);
}

bool CfileCustomOpenWordCountDlg::IsDravon() const { return CdataFileType::IsDravonEdition(m_settings.GetEditionName()); }

void CfileCustomOpenWordCountDlg::AddCustomControls(wxFileDialogCustomize& customizer)
{
    // The file dialog shows an added text exactly as given, with no access key: the mark would
    // stand in the label as a literal "&".
    m_encodingLabel = customizer.AddStaticText(wxControl::RemoveMnemonics(U("エンコード(&C) :")));
    wxString names[kEncodingEntries];
    // The entries follow the order of GetCodePageAt, so a list position is also the code page
    // index that the model returns.
    for (int i = 0; i < kEncodingEntries; ++i)
        names[i] = wxString::FromUTF8(CdataMLang::GetCodePageDisplayName(CdataMLang::GetCodePageAt(i)));
    m_encoding = customizer.AddChoice(kEncodingEntries, names);
    m_encoding->SetSelection(m_nEncodingIndex);
    customizer.AddStaticText(U("英語データの位置 :"));
    m_original = customizer.AddRadioButton(U("原文側(&O)"));
    m_translation = customizer.AddRadioButton(U("訳文側(&T)"));
    m_original->SetValue(m_nEnglishPosition != 1);
    m_translation->SetValue(m_nEnglishPosition == 1);
}

void CfileCustomOpenWordCountDlg::EnableEncoding(int32_t fileType)
{
    const bool on = CfileCustomOpenWordCountModel::IsEncodingEnabled(fileType);
    m_encodingLabel->Enable(on);
    m_encoding->Enable(on);
}

void CfileCustomOpenWordCountDlg::UpdateCustomControls()
{
    // The toolkit counts filters from 0, the model from 1. With no filter, -1 becomes 0, which the
    // model maps to type 0, and that disables the encoding.
    const int filterIndex = GetCurrentlySelectedFilterIndex() + 1;
    const int allFiles = CfileCustomOpenWordCountModel::AllFilesFilterIndex(m_bConversionLibrary, IsDravon());
    const wxString selected = GetCurrentlySelectedFilename();
    CdataNotifexMessages messages;
    DdataFileEnv env = MakeFileEnv(m_settings, &messages);
    // A filter for one type settles the encoding by itself. Under filter 1 and the all-files
    // filter the selected file's type decides, further down.
    if (filterIndex != 1 && filterIndex != allFiles)
        EnableEncoding(CfileCustomOpenWordCountModel::FilterFileType(filterIndex, m_bConversionLibrary, IsDravon()));
    // The examination reads the file: once per selected file, not for every filter change.
    if (selected.empty() || selected == m_lastExamined) {
        // Coming back to one of these filters reuses the type found earlier, so the file is not
        // read again.
        if (filterIndex == 1 || filterIndex == allFiles)
            EnableEncoding(selected.empty() ? 0 : m_nFileType);
        return;
    }
    // Noted before the examination, so that a file that fails is not read again at the next
    // update.
    m_lastExamined = selected;
    const auto guess = CfileCustomOpenWordCountModel::Examine(env, m_pXml, selected.utf8_string());
    m_nFileType = guess.fileType;
    if (filterIndex == 1 || filterIndex == allFiles)
        EnableEncoding(guess.fileType);
    // The file type is already stored by now; only the user's position and encoding choices stay
    // as they were.
    if (!guess.changed)
        return;
    m_original->SetValue(guess.position != 1);
    m_translation->SetValue(guess.position == 1);
    if (guess.encodingIndex >= 0 && guess.encodingIndex < kEncodingEntries)
        m_encoding->SetSelection(guess.encodingIndex);
}

void CfileCustomOpenWordCountDlg::TransferDataFromCustomControls()
{
    m_nFilterIndex = GetCurrentlySelectedFilterIndex() + 1;
    const int selection = m_encoding->GetSelection();
    m_nEncodingIndex = selection < 0 ? 0 : selection;
    m_nEnglishPosition = m_translation->GetValue() ? 1 : 0;
}
