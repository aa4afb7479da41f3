/*
 * Runs the toolkit's file chooser for a script, with extra controls, until the model accepts a
 * file or the user cancels. The constructor prepares the model and splits the proposed name;
 * ShowModal builds a chooser and a hook for each round. The hook passes selection changes to the
 * model and copies the final control values into plain fields, which outlive the chooser. The
 * model then decides whether the round ends.
 */
#include "project/CtoolScriptFileCustomDlg.h"

#include "modules/defword/CdefwordExtractor.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataInputFile.h"
#include "modules/data/CdataMLang.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/DdataFileEnv.h"
#include "modules/dataxml/CdataXMLFileServices.h"

#include <wx/filedlgcustomize.h>

#include <filesystem>

namespace {

constexpr int kCodePages = 7;

// Detects type, code page and direction by a trial conversion. On failure codePage and direction
// stay as the caller set them. The japanese result becomes three-valued: -1 stays -1 (undecided),
// 0 stays 0, and a positive value such as 5 becomes 1.
bool convertInput(CdataAppParam& settings, const std::string& path, int type, int& codePage, int& direction)
{
    DdataFileEnv env = MakeFileEnv(settings, nullptr);
    CdataXMLFileServices xml(env, {});
    CdataInputFile input(env, xml);
    int32_t page = 0, japanese = -1;
    if (!input.ConvertInputFile(path, type, page, japanese))
        return false;
    codePage = page;
    direction = japanese < 0 ? -1 : (japanese ? 1 : 0);
    return true;
}

}  // namespace

// The dialog's own controls, kept in step with the model.
class CtoolScriptFileCustomDlg::Hook : public wxFileDialogCustomizeHook {
public:
    Hook(CtoolScriptFileCustomModel& model, wxFileDialog* dialog) : m_model(model), m_dialog(dialog) {}

    void AddCustomControls(wxFileDialogCustomize& customizer) override
    {
        customizer.AddStaticText(wxString::FromUTF8("エンコード(&C):"));
        wxString names[kCodePages];
        for (int i = 0; i < kCodePages; ++i)
            names[i] = wxString::FromUTF8(CdataMLang::GetCodePageDisplayName(CdataMLang::GetCodePageAt(i)));
        m_encoding = customizer.AddChoice(kCodePages, names);
        m_encoding->SetSelection(m_model.GetEncodingIndex());
        if (m_model.CanExtract()) {
            // Created only when the model allows extraction, so m_extract can stay null and must
            // be tested before use.
            m_extract = customizer.AddCheckBox(wxString::FromUTF8("定義語を抽出する(&D)"));
            m_extract->SetValue(m_model.GetExtractFlag());
        }
    }
    void UpdateCustomControls() override
    {
        if (!m_dialog)
            return;
        const std::string selected = m_dialog->GetCurrentlySelectedFilename().utf8_string();
        // The toolkit may call this repeatedly for the same selection; without the comparison
        // every call would run the detection again and overwrite an encoding the user has just
        // picked.
        if (selected.empty() || selected == m_lastSelected)
            return;
        m_lastSelected = selected;
        m_model.OnFileNameChange(selected);
        m_encoding->SetSelection(m_model.GetEncodingIndex());
    }
    void TransferDataFromCustomControls() override
    {
        // Copied here because the controls belong to the chooser, which ShowModal destroys before
        // it reads these values.
        m_chosenEncoding = m_encoding->GetSelection();
        m_chosenExtract = m_extract && m_extract->GetValue();
    }
    int m_chosenEncoding = 0;
    bool m_chosenExtract = false;

private:
    CtoolScriptFileCustomModel& m_model;
    wxFileDialog* m_dialog;
    wxFileDialogChoice* m_encoding = nullptr;
    wxFileDialogCheckBox* m_extract = nullptr;
    std::string m_lastSelected;
};

// The detection callback keeps a reference to settings, so settings must outlive this object.
CtoolScriptFileCustomDlg::CtoolScriptFileCustomDlg(wxWindow* parent, CdataAppParam& settings, int direction, bool open,
                                                   const std::string& defaultExt, const std::string& fileName,
                                                   long flags, const std::string& filter)
    : m_model(settings, direction, open,
              [&settings](const std::string& path, int type, int& codePage, int& detected) {
                  return convertInput(settings, path, type, codePage, detected);
              })
{
    // For a save dialog the test stops at open, and extraction is off.
    m_model.Init(open && CdefwordExtractor::CanExtract(settings));
    const std::filesystem::path name(fileName);
    m_parent = parent;
    // "/a/b/c.txt" gives the folder "/a/b" and the name "c.txt"; a bare name gives an empty
    // folder.
    m_strFolder = name.parent_path().string();
    m_strPath = name.filename().string();
    m_strFilter = filter;
    m_nStyle = flags | (open ? wxFD_OPEN : wxFD_SAVE);
    (void)defaultExt;
}

CtoolScriptFileCustomDlg::~CtoolScriptFileCustomDlg() = default;

int CtoolScriptFileCustomDlg::ShowModal()
{
    for (;;) {
        m_pDialog = std::make_unique<wxFileDialog>(m_parent, wxFileSelectorPromptStr, wxString::FromUTF8(m_strFolder),
                                                   wxString::FromUTF8(m_strPath), wxString::FromUTF8(m_strFilter), m_nStyle);
        // The chooser only refers to its hook, so the hook is held in a member and replaced only
        // after the previous chooser is gone.
        m_pHook = std::make_unique<Hook>(m_model, m_pDialog.get());
        m_pDialog->SetCustomizeHook(*m_pHook);
        const int answer = m_pDialog->ShowModal();
        // The path has to be read before the chooser is destroyed on the next line.
        const std::string path = m_pDialog->GetPath().utf8_string();
        m_pDialog.reset();
        if (answer != wxID_OK)
            return wxID_CANCEL;
        // Repeated for the final path, since a typed name need not have been reported as a
        // selection.
        m_model.OnFileNameChange(path);
        if (m_model.OnFileNameOK(m_pHook->m_chosenEncoding, m_pHook->m_chosenExtract)) {
            m_strPath = path;
            return wxID_OK;
        }
        // A No to the direction question: the chooser comes back on the same file.
        const std::filesystem::path chosen(path);
        m_strFolder = chosen.parent_path().string();
        m_strPath = chosen.filename().string();
    }
}
