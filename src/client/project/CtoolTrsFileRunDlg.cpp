/*
 * Collects the files and options of a translation run and hands them to the model. The file list
 * and the output type are written to the model as soon as they change, because the enabling of the
 * controls depends on them. The remaining options stay in the controls until onOk copies them and
 * asks the model for the final choice. List rows and the model's files share the same indices, so
 * every change of the files is followed by fillList and then updateButtons.
 */
#include "project/CtoolTrsFileRunDlg.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "project/CtaMiroMenus.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Converts UTF-8 texts in their order, so a choice index remains an index into the model's list.
wxArrayString wxStrings(const std::vector<std::string>& items)
{
    wxArrayString out;
    for (const auto& item : items)
        out.Add(wxString::FromUTF8(item));
    return out;
}

wxString U(const char* text) { return wxString::FromUTF8(text); }
int Id(unsigned id) { return CtaMiroMenus::WxId(id); }

}  // namespace

// Loads the model before building the controls, because the filter and script names and the output
// folder come from it. Handlers are bound after the initial values are set, and the closing
// fillList and updateButtons bring the controls into their first consistent state.
CtoolTrsFileRunDlg::CtoolTrsFileRunDlg(wxWindow* parent, CdataAppParam& settings, int direction)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(std::string("ファイル翻訳(") + (direction == 0 ? "EJ" : "JE") + ")")),
      m_model(settings, direction), m_nDirection(direction)
{
    m_model.Load();
    m_strChooserFolder = m_model.PrepareOutputFolder();

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    // Several rows can be selected: removal takes them all, while moving and the path display need
    // exactly one.
    m_pFiles = new wxListBox(this, Id(6300), wxDefaultPosition, wxSize(420, 160), 0, nullptr, wxLB_EXTENDED);
    listRow->Add(m_pFiles, 1, wxEXPAND | wxRIGHT, 8);
    auto* listButtons = new wxBoxSizer(wxVERTICAL);
    listButtons->Add(new wxButton(this, Id(6033), U("追加(&A)")), 0, wxBOTTOM, 4);
    listButtons->Add(m_pRemove = new wxButton(this, Id(6036), U("削除(&D)")), 0, wxBOTTOM, 4);
    listButtons->Add(m_pUp = new wxButton(this, Id(6037), U("↑")), 0, wxBOTTOM, 4);
    listButtons->Add(m_pDown = new wxButton(this, Id(6038), U("↓")));
    listRow->Add(listButtons);
    top->Add(listRow, 1, wxEXPAND | wxALL, 10);
    top->Add(m_pCount = new wxStaticText(this, Id(6313), wxEmptyString), 0, wxLEFT | wxRIGHT, 10);
    top->Add(m_pPath = new wxTextCtrl(this, Id(6311), wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY), 0,
             wxEXPAND | wxALL, 10);

    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, U("エンコード:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pEncoding = new wxChoice(this, Id(6440), wxDefaultPosition, wxDefaultSize,
                                         wxStrings(CtoolTrsFileRunModel::EncodingNames())), 0, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, U("出力先:")), 0, wxALIGN_CENTER_VERTICAL);
    auto* where = new wxBoxSizer(wxVERTICAL);
    where->Add(m_pBeside = new wxRadioButton(this, Id(6302), U("対象となるファイルと同じ位置(&S)"), wxDefaultPosition,
                                             wxDefaultSize, wxRB_GROUP));
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    folderRow->Add(m_pFolder = new wxRadioButton(this, Id(6304), U("フォルダを指定(&F)")), 0, wxALIGN_CENTER_VERTICAL);
    folderRow->Add(m_pOutDir = new wxTextCtrl(this, Id(6296), wxString::FromUTF8(m_model.m_strOutDir)), 1, wxLEFT, 6);
    folderRow->Add(m_pBrowse = new wxButton(this, Id(6341), U("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxLEFT, 4);
    where->Add(folderRow, 0, wxEXPAND | wxTOP, 4);
    grid->Add(where, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, U("出力形式:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pOutType = new wxChoice(this, Id(6298), wxDefaultPosition, wxDefaultSize,
                                        wxStrings(CtoolTrsFileRunModel::OutputTypeNames())), 0, wxEXPAND);
    // Index 0 is the input side and index 1 the output side, here and in the model's filter and
    // script arrays. Controls, ids and labels must keep that order, since updateButtons disables
    // side 1 only.
    const unsigned filterIds[2] = {6425, 6429}, scriptIds[2] = {6426, 6430};
    const char* filterLabels[2] = {"入力フィルタ:", "出力フィルタ:"};
    const char* scriptLabels[2] = {"入力スクリプト:", "出力スクリプト:"};
    for (int side = 0; side < 2; ++side) {
        grid->Add(new wxStaticText(this, wxID_ANY, U(filterLabels[side])), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_pFilter[side] = new wxChoice(this, Id(filterIds[side]), wxDefaultPosition, wxDefaultSize,
                                                 wxStrings(m_model.FilterNames(side))), 0, wxEXPAND);
        grid->Add(new wxStaticText(this, wxID_ANY, U(scriptLabels[side])), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_pScript[side] = new wxChoice(this, Id(scriptIds[side]), wxDefaultPosition, wxDefaultSize,
                                                 wxStrings(m_model.ScriptNames(side))), 0, wxEXPAND);
    }
    top->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    top->Add(m_pConfirm = new wxCheckBox(this, Id(6306), U("確認ダイアログを表示する(&C)")), 0, wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_pStart = new wxButton(this, wxID_OK, U("翻訳開始(&R)")), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, U("キャンセル")));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(top);

    m_pEncoding->SetSelection(m_model.m_nEncodingIndex);
    (m_model.m_nOutDirType == 1 ? m_pFolder : m_pBeside)->SetValue(true);
    m_pOutType->SetSelection(m_model.m_nOutFileType);
    for (int side = 0; side < 2; ++side) {
        m_pFilter[side]->SetSelection(m_model.m_nFilterIndex[side]);
        m_pScript[side]->SetSelection(m_model.m_nScriptIndex[side]);
    }
    m_pConfirm->SetValue(m_model.m_bStopConf != 0);

    Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { updateButtons(); }, Id(6300));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxFileDialog chooser(this, wxFileSelectorPromptStr, wxString::FromUTF8(m_strChooserFolder), wxEmptyString,
                             wxString::FromUTF8(CdataFileType::GetFileDialogFilter(CdataAppParam::GetEditionIndex(), 36139,
                                                                                  m_nDirection, -1)),
                             wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
        if (chooser.ShowModal() != wxID_OK)
            return;
        wxArrayString paths;
        chooser.GetPaths(paths);
        std::vector<std::string> chosen;
        for (const auto& path : paths)
            chosen.push_back(path.utf8_string());
        // The model returns the list positions of the chosen files. They are valid rows only after
        // fillList has rebuilt the box, so the selection comes after it.
        const auto added = m_model.AddFiles(chosen);
        fillList();
        m_pFiles->DeselectAll();
        for (int index : added)
            m_pFiles->SetSelection(index);
        // Selecting rows from code sends no list box event, so the buttons have to be updated
        // explicitly.
        updateButtons();
    }, Id(6033));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxArrayInt selected;
        m_pFiles->GetSelections(selected);
        // The row numbers are passed together in one call; removing one at a time would shift the
        // rows behind it and make the remaining numbers wrong.
        m_model.RemoveFiles(std::vector<int>(selected.begin(), selected.end()));
        fillList();
        updateButtons();
    }, Id(6036));
    // One handler serves both arrows, with -1 for up and 1 for down. The step is copied into the
    // lambda, which runs long after the loop has ended.
    for (const auto& [id, by] : {std::pair<unsigned, int>{6037, -1}, std::pair<unsigned, int>{6038, 1}}) {
        Bind(wxEVT_BUTTON, [this, by = by](wxCommandEvent&) {
            wxArrayInt selected;
            // Does nothing unless exactly one row is selected and the model accepts the move.
            if (m_pFiles->GetSelections(selected) != 1 || !m_model.MoveFile(selected[0], by))
                return;
            fillList();
            // The selection follows the moved file: row 2 moved up by -1 is selected again as row
            // 1, so repeated clicks carry the same file on.
            m_pFiles->SetSelection(selected[0] + by);
            updateButtons();
        }, Id(id));
    }
    for (unsigned id : {6302u, 6304u})
        Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { updateButtons(); }, Id(id));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxDirDialog chooser(this, U("出力先となるフォルダを選択して下さい"), m_pOutDir->GetValue());
        if (chooser.ShowModal() == wxID_OK)
            m_pOutDir->SetValue(chooser.GetPath());
    }, Id(6341));
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // Stored at once rather than in onOk, because updateButtons asks the model whether the
        // output filter and script apply.
        m_model.m_nOutFileType = m_pOutType->GetSelection();
        updateButtons();
    }, Id(6298));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOk(); }, wxID_OK);
    fillList();
    updateButtons();
    CentreOnParent();
}

// Rebuilding the box drops its selection. Callers that want to keep one must set it again before
// they call updateButtons.
void CtoolTrsFileRunDlg::fillList()
{
    m_pFiles->Clear();
    for (const auto& file : m_model.m_files)
        m_pFiles->Append(wxString::FromUTF8(file));
}

// Derives the state of the buttons and texts from the list selection, the radio buttons and the
// model. It must run after each change of these; it changes nothing in the model.
void CtoolTrsFileRunDlg::updateButtons()
{
    wxArrayInt selected;
    const int count = m_pFiles->GetSelections(selected);
    m_pRemove->Enable(count > 0);
    // With three files, row 0 can only move down, row 2 only up and row 1 both ways. The count is
    // tested first, so selected[0] is not read when nothing is selected.
    m_pUp->Enable(count == 1 && selected[0] > 0);
    m_pDown->Enable(count == 1 && selected[0] + 1 < static_cast<int>(m_model.m_files.size()));
    // The full path is shown only for a single selection; for none or several the field is
    // emptied.
    m_pPath->SetValue(count == 1 ? wxString::FromUTF8(m_model.m_files[static_cast<size_t>(selected[0])]) : wxString());
    m_pCount->SetLabel(wxString::FromUTF8(m_model.CountText()));
    // Browsing for a folder makes sense only while the fixed folder is the chosen destination.
    m_pBrowse->Enable(m_pFolder->GetValue());
    const bool outputSide = m_model.IsOutputSideEnabled();
    m_pFilter[1]->Enable(outputSide);
    m_pScript[1]->Enable(outputSide);
    m_pStart->Enable(m_model.CanStart());
}

// Copies the controls into the model, lets it produce the run's choice and closes. Cancelling does
// not come here, so m_choice then stays as it was constructed.
void CtoolTrsFileRunDlg::onOk()
{
    // Tested again here, so the dialog stays open without a startable list even if OK arrives by
    // another way than the button.
    if (!m_model.CanStart())
        return;
    // A choice without selection reports -1; the limit turns that into the first entry, index 0.
    // The same holds for the other choices below.
    m_model.m_nEncodingIndex = std::max(0, m_pEncoding->GetSelection());
    m_model.m_nOutDirType = m_pFolder->GetValue() ? 1 : 0;
    m_model.m_strOutDir = m_pOutDir->GetValue().utf8_string();
    m_model.m_nOutFileType = std::max(0, m_pOutType->GetSelection());
    m_model.m_bStopConf = m_pConfirm->GetValue() ? 1 : 0;
    for (int side = 0; side < 2; ++side) {
        m_model.m_nFilterIndex[side] = std::max(0, m_pFilter[side]->GetSelection());
        m_model.m_nScriptIndex[side] = std::max(0, m_pScript[side]->GetSelection());
    }
    // Has to follow all the assignments above, as the model builds the choice from these fields,
    // and to precede EndModal, after which the caller reads GetChoice.
    m_choice = m_model.Ok();
    EndModal(wxID_OK);
}
