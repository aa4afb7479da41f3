#pragma once

#include <wx/dialog.h>
#include <wx/listctrl.h>

#include <vector>

#include "modules/opt/CoptDictCreate.h"

class CoptDictPage;
class CoptWxPage;
class wxTextCtrl;

// A dictionary list of the dictionary page: a report list whose share column shows one of four
// images of ours (a pen; a pen with a person; a struck-through pen; a question mark).
class CoptDictList : public wxListCtrl {
public:
    CoptDictList(wxWindow* parent, int id);
    // Gives the list its share images; once.
    void InitImages();
    // Puts each row's image into the column; kShareNone leaves the cell's text.
    void ShowImages(const std::vector<int>& images, int column);
    bool HasImages() const { return m_bImages; }

private:
    bool m_bImages = false;
};

// The new-dictionary dialog "辞書の新規作成" over its logic.
class CoptDictCreateDlg : public wxDialog {
public:
    CoptDictCreateDlg(wxWindow* parent, CoptDictCreate& logic);
    // True when the dictionary was created.
    static bool Run(CoptDictCreate& logic);

    wxTextCtrl* GetNameEdit() const { return m_name; }
    wxTextCtrl* GetFileEdit() const { return m_file; }
    // OK's work: false (after the message) when the dialog stays open.
    bool TryAccept();

private:
    void onBrowse(wxCommandEvent& event);

    CoptDictCreate& m_logic;
    wxTextCtrl* m_name;
    wxTextCtrl* m_file;
};

// The property sheet "辞書のプロパティ": the general page, for a user dictionary the details, and
// for a shared one the share page; a single OK button.
class CoptDictPropSheet : public wxDialog {
public:
    explicit CoptDictPropSheet(wxWindow* parent);
    void SetDictPropData(const CoptDictPropData* data) { m_pData = data; }
    // False without a record; else builds the pages.
    bool AddDictPages();
    static void Run(const CoptDictPropData& data);
    // The page captions, in order.
    std::vector<std::string> PageCaptions() const;

private:
    const CoptDictPropData* m_pData = nullptr;
    class wxNotebook* m_book = nullptr;
};

namespace CoptDictWindows {
// The page's controls.
void Build(CoptWxPage& window, CoptDictPage& page);
// The dialogs the dictionary page asks for.
void Install();
}  // namespace CoptDictWindows
