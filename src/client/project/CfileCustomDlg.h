#pragma once

#include "modules/file/CfileCustomDlgModel.h"

#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include <functional>
#include <string>

class wxRadioButton;

// The toolkit's file dialog that starts in the folder and filter its command used last and keeps
// them when a file is chosen (CfileCustomDlgModel).
class CfileCustomDlg : public wxFileDialog {
public:
    CfileCustomDlg(wxWindow* parent, CfileCustomDlgModel& model, bool open, const std::string& wildcard,
                   const std::string& fileName);
    int ShowModal() override;

protected:
    CfileCustomDlgModel& m_base;
};

// The open, insert and save dialog with its extra choices (CfileCustomOpenModel). GTK's chooser
// takes no controls of ours inside its own layout: they sit in a panel below it, which follows
// the selection and the filter by looking at them while the dialog runs. When the insert question
// is answered No the dialog opens again on the same file.
class CfileCustomOpenDlg : public CfileCustomDlg {
public:
    CfileCustomOpenDlg(wxWindow* parent, CfileCustomOpenModel& model);
    // The chooser, or, while a hook is set, the hook on the initialised model (a window test
    // answers it so): it names the file and filter index (1-based) and answers false to cancel.
    int ShowModal() override;
    using AnswerHook = std::function<bool(CfileCustomOpenModel&, std::string& path, int& filterIndex)>;
    static void SetAnswerHook(AnswerHook hook);
    // The chosen file after OK (a save name has its extension).
    const std::string& GetChosenPath() const { return m_strPath; }
    // The panel of extra choices, made when the chooser opens.
    wxWindow* MakeExtraPanel(wxWindow* parent);

private:
    CfileCustomOpenModel& m_model;
    std::string m_strPath;
};

// The question for a file whose translation direction cannot be told.
class CfileOpenTypeDlg : public wxDialog {
public:
    CfileOpenTypeDlg(wxWindow* parent, const std::string& path);
    // 0 EJ, 1 JE after OK.
    int GetDirection() const { return m_nDirection; }

private:
    void onOK(wxCommandEvent& event);

    wxRadioButton* m_pEJ = nullptr;
    wxRadioButton* m_pJE = nullptr;
    int m_nDirection = -1;
};

// The folder chooser: a chosen file answers its folder; Cancel an empty path.
class CfileSelectFolderDlg : public wxDirDialog {
public:
    CfileSelectFolderDlg(wxWindow* parent, const std::string& title, const std::string& initialFolder);
    int ShowModal() override;
    std::string GetFolder() const { return m_strFolder; }

private:
    std::string m_strFolder;
};
