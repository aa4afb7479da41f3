#include "project/CtaMiroFileDlg.h"

#include "modules/doc/CdocFileDialogModel.h"
#include "project/CtaMiroDoc.h"

#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// The extra row's choices live only while the dialog runs; the creator hands them over here.
struct DextraRow {
    wxChoice* direction = nullptr;
    wxChoice* encoding = nullptr;
};
DextraRow g_row;
bool g_forSave = false;
bool g_withDirection = false;

wxWindow* makeExtraRow(wxWindow* parent)
{
    auto* panel = new wxPanel(parent);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    g_row = {};
    if (g_withDirection) {
        sizer->Add(new wxStaticText(panel, wxID_ANY, wxString::FromUTF8("翻訳方向:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        g_row.direction = new wxChoice(panel, wxID_ANY);
        for (const char* name : {"自動判別", "EJ[英→日]", "JE[日→英]"})
            g_row.direction->Append(wxString::FromUTF8(name));
        g_row.direction->SetSelection(0);
        sizer->Add(g_row.direction, 0, wxRIGHT, 12);
    }
    sizer->Add(new wxStaticText(panel, wxID_ANY, wxString::FromUTF8("エンコード:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    g_row.encoding = new wxChoice(panel, wxID_ANY);
    for (const auto& e : CdocFileDialogModel::Encodings(g_forSave))
        g_row.encoding->Append(wxString::FromUTF8(e.name));
    g_row.encoding->SetSelection(0);
    sizer->Add(g_row.encoding, 0);
    panel->SetSizerAndFit(sizer);
    return panel;
}

}  // namespace

bool CtaMiroRunOpenDialog(wxWindow* parent, bool insert, CtaMiroOpenChoice& choice)
{
    wxFileDialog dialog(parent, wxString::FromUTF8(insert ? "カーソル位置に挿入" : "開く"), {}, {},
                        wxString::FromUTF8(CdocFileDialogModel::OpenWildcard(-1)), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    g_forSave = false;
    g_withDirection = !insert;
    dialog.SetExtraControlCreator(&makeExtraRow);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const int directionIndex = g_row.direction ? g_row.direction->GetSelection() : 0;
    const int encodingIndex = g_row.encoding ? g_row.encoding->GetSelection() : 0;
    const auto model = CdocFileDialogModel::OpenChoice(directionIndex, encodingIndex);
    choice.path = dialog.GetPath().utf8_string();
    choice.type = model.type;
    choice.codePage = model.codePage;
    choice.direction = model.direction;
    g_row = {};
    return true;
}

bool CtaMiroRunSaveAsDialog(CtaMiroDoc& doc, CtaMiroSaveAsChoice& choice)
{
    const int direction = doc.GetDirection();
    const std::string name =
        CdocFileDialogModel::DefaultSaveName(doc.GetTitle().utf8_string(), doc.GetFilename().utf8_string(), direction);
    wxWindow* parent = doc.GetFirstView() ? doc.GetFirstView()->GetFrame() : nullptr;
    // The dialog starts in the folder of the document's file (or its original's).
    const wxString folder = wxFileName(doc.GetFilename()).GetPath();
    wxFileDialog dialog(parent, wxString::FromUTF8("名前を付けて保存"), folder, wxString::FromUTF8(name),
                        wxString::FromUTF8(CdocFileDialogModel::SaveAsWildcard(direction)),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    g_forSave = true;
    g_withDirection = false;
    dialog.SetExtraControlCreator(&makeExtraRow);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const int encodingIndex = g_row.encoding ? g_row.encoding->GetSelection() : 0;
    const auto model = CdocFileDialogModel::SaveChoice(direction, dialog.GetPath().utf8_string(),
                                                       dialog.GetFilterIndex(), encodingIndex);
    choice.path = model.path;
    choice.type = model.type;
    choice.codePage = model.codePage;
    g_row = {};
    return true;
}
