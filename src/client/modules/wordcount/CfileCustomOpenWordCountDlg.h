#pragma once

#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>

#include <cstdint>

class CdataAppParam;
class CdataXMLServices;

// The open dialog of the word count's Add command: the toolkit's file dialog with the open command's
// title and filters, and below them the encoding of the file and the position of its English. When
// the selection changes the dialog looks at the chosen file and sets both by what it finds; the
// encoding applies only to text that is imported. After OK the caller reads the path and the choices.
class CfileCustomOpenWordCountDlg : public wxFileDialog, private wxFileDialogCustomizeHook {
public:
    // settings must outlive the dialog; xml may be null while the program has no XML layer.
    CfileCustomOpenWordCountDlg(wxWindow* parent, CdataAppParam& settings, CdataXMLServices* xml,
                                bool conversionLibrary, int englishPosition = 0);

    int GetEncodingIndex() const { return m_nEncodingIndex; }
    // 0 original side, 1 translation side.
    int GetEnglishPosition() const { return m_nEnglishPosition; }
    // The type of the file selected last.
    int32_t GetChosenFileType() const { return m_nFileType; }
    // 1-based, as the open command counts its filters.
    int GetChosenFilterIndex() const { return m_nFilterIndex; }

private:
    void AddCustomControls(wxFileDialogCustomize& customizer) override;
    void UpdateCustomControls() override;
    void TransferDataFromCustomControls() override;
    void EnableEncoding(int32_t fileType);
    bool IsDravon() const;

    CdataAppParam& m_settings;
    CdataXMLServices* m_pXml;
    bool m_bConversionLibrary;
    int m_nEnglishPosition;
    int32_t m_nFileType = 0;
    int m_nFilterIndex = 0;
    int m_nEncodingIndex = 0;
    wxString m_lastExamined;
    wxFileDialogStaticText* m_encodingLabel = nullptr;
    wxFileDialogChoice* m_encoding = nullptr;
    wxFileDialogRadioButton* m_original = nullptr;
    wxFileDialogRadioButton* m_translation = nullptr;
};
