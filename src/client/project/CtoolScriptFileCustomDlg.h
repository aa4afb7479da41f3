#pragma once

#include "modules/tool/CtoolScriptFileCustomModel.h"

#include <wx/filedlg.h>

#include <memory>
#include <string>

// The file dialog a running script asks for: the standard open or save dialog with the encoding
// ("エンコード(&C):") and the defined-word check box ("定義語を抽出する(&D)"); in an open dialog
// the direction and encoding of the selected file are detected as the selection changes. The
// toolkit's chooser cannot refuse its OK, so a No to the direction question opens it again on the
// same file.
class CtoolScriptFileCustomDlg {
public:
    CtoolScriptFileCustomDlg(wxWindow* parent, CdataAppParam& settings, int direction, bool open,
                             const std::string& defaultExt, const std::string& fileName, long flags,
                             const std::string& filter);
    ~CtoolScriptFileCustomDlg();

    // wxID_OK or wxID_CANCEL.
    int ShowModal();
    // The chosen file after OK.
    const std::string& GetPath() const { return m_strPath; }
    int GetCurrentDirection() const { return m_model.GetCurrentDirection(); }
    int GetEncodingIndex() const { return m_model.GetEncodingIndex(); }
    // The chooser while it is shown (for tests); null otherwise.
    wxFileDialog* GetDialog() const { return m_pDialog.get(); }

private:
    class Hook;

    CtoolScriptFileCustomModel m_model;
    std::unique_ptr<wxFileDialog> m_pDialog;
    std::unique_ptr<Hook> m_pHook;
    wxWindow* m_parent = nullptr;
    std::string m_strFolder;
    std::string m_strPath;
    std::string m_strFilter;
    long m_nStyle = 0;
};
