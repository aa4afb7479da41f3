/*
 * Builds the file choosers on the toolkit's dialogs and leaves the decisions to their models. The
 * open and save chooser gets a panel of extra choices, which polls the dialog for a new selection
 * or filter and shows what the model makes of it. Its ShowModal asks the model about the chosen
 * name and starts again until a name is accepted or the user cancels. The direction and folder
 * dialogs are smaller and keep their answer for the caller. Filter indexes count from 1 in the
 * models and from 0 in the toolkit, so they are shifted in between.
 */
#include "project/CfileCustomDlg.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/DdataFileEnv.h"
#include "modules/dataxml/CdataXMLFileServices.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <filesystem>

namespace {

wxString U(const std::string& text) { return wxString::FromUTF8(text); }

void fill(wxChoice* choice, const DfileChoice& list)
{
    choice->Clear();
    for (const auto& item : list.items)
        choice->Append(U(item));
    // A selection out of range, such as -1, leaves the choice blank after Clear.
    if (list.selection >= 0 && list.selection < static_cast<int>(list.items.size()))
        choice->SetSelection(list.selection);
}

// The extra choices below the chooser. They write each change into the model at once, so nothing
// needs reading after the toolkit has closed the dialog.
class CfileCustomOpenPanel : public wxPanel {
public:
    CfileCustomOpenPanel(wxWindow* parent, wxFileDialogBase& dialog, CfileCustomOpenModel& model)
        : wxPanel(parent), m_dialog(dialog), m_model(model), m_timer(this)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* grid = new wxFlexGridSizer(2, 4, 8);
        grid->AddGrowableCol(1);
        // The references lead to the model's list and the panel's label member, so the handler may
        // still write to the list after the constructor has ended. The model must outlive the
        // panel.
        auto row = [&](const char* text, DfileChoice& list, wxStaticText*& label) {
            label = new wxStaticText(this, wxID_ANY, U(text));
            grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
            auto* choice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(280, -1));
            fill(choice, list);
            choice->Bind(wxEVT_CHOICE, [&list, choice](wxCommandEvent&) { list.selection = choice->GetSelection(); });
            grid->Add(choice, 1, wxEXPAND);
            return choice;
        };
        m_pEncoding = row("エンコード(&C) :", m_model.m_encodings, m_pEncodingLabel);
        // Rows that the mode leaves out keep null pointers, and enable and poll check for them.
        if (m_model.m_bWithFilters) {
            m_pFilter = row("フィルタ(&F) :", m_model.m_filters, m_pFilterLabel);
            m_pScript = row("スクリプト(&S) :", m_model.m_scripts, m_pScriptLabel);
        }
        if (m_model.IsOpen())
            m_pTagFilter = row("タグフィルタ(&G) :", m_model.m_tagFilterChoice, m_pTagFilterLabel);
        top->Add(grid, 0, wxEXPAND | wxALL, 4);

        if (m_model.IsOpen()) {
            auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, U("翻訳種別"));
            // A radio group always has one button on: a hidden one stands for "none".
            m_pNone = new wxRadioButton(group->GetStaticBox(), wxID_ANY, {}, wxDefaultPosition, wxDefaultSize,
                                        wxRB_GROUP);
            m_pNone->Hide();
            m_pEJ = new wxRadioButton(group->GetStaticBox(), wxID_ANY, U("ＥＪ (英→日)(&E)"));
            m_pJE = new wxRadioButton(group->GetStaticBox(), wxID_ANY, U("ＪＥ (日→英)(&J)"));
            group->Add(m_pNone);
            group->Add(m_pEJ, 0, wxALL, 4);
            group->Add(m_pJE, 0, wxALL, 4);
            showDirection();
            m_pEJ->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { onDirection(0); });
            m_pJE->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { onDirection(1); });
            top->Add(group, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
            m_pDefword = new wxCheckBox(this, wxID_ANY, U("定義語を抽出する(&D)"));
            m_pDefword->SetValue(m_model.m_bDefwordChecked);
            m_pDefword->Show(m_model.m_bDefwordShown);
            m_pDefword->Bind(wxEVT_CHECKBOX,
                             [this](wxCommandEvent&) { m_model.m_bDefwordChecked = m_pDefword->GetValue(); });
            top->Add(m_pDefword, 0, wxALL, 4);
        }
        if (m_model.IsSave()) {
            m_pOutApp = new wxCheckBox(this, wxID_ANY, U("保存後関連付けされたアプリケーションでファイルを開く(&O)"));
            m_pOutApp->SetValue(m_model.m_bOutAppChecked);
            m_pOutApp->Bind(wxEVT_CHECKBOX,
                            [this](wxCommandEvent&) { m_model.m_bOutAppChecked = m_pOutApp->GetValue(); });
            top->Add(m_pOutApp, 0, wxALL, 4);
        }
        SetSizerAndFit(top);
        // The first look is taken by hand: poll acts on changes, and without this start value the
        // first tick would count as a filter change and, on saving, rewrite the file name.
        m_nFilterIndex = m_dialog.GetFilterIndex() + 1;
        enable(m_model.EnabledFor(m_model.ControlType(m_nFilterIndex, 0)));
        // The chooser tells no selection or filter change to a panel: they are looked at while it runs.
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { poll(); });
        m_timer.Start(250);
    }

private:
    void showDirection()
    {
        const int direction = m_model.m_nDirection;
        // One button is on at a time: direction 0 lights EJ, 1 lights JE, and a value such as -1
        // lights the hidden one.
        m_pNone->SetValue(direction != 0 && direction != 1);
        m_pEJ->SetValue(direction == 0);
        m_pJE->SetValue(direction == 1);
    }
    void onDirection(int direction)
    {
        m_model.OnDirection(direction);
        if (m_pFilter)
            fill(m_pFilter, m_model.m_filters);
    }
    static void on(wxWindow* window, bool enabled)
    {
        if (window)
            window->Enable(enabled);
    }
    void enable(const CfileCustomOpenModel::Denabled& e)
    {
        on(m_pEncodingLabel, e.encoding);
        on(m_pEncoding, e.encoding);
        for (wxWindow* w : {static_cast<wxWindow*>(m_pFilterLabel), static_cast<wxWindow*>(m_pFilter),
                            static_cast<wxWindow*>(m_pScriptLabel), static_cast<wxWindow*>(m_pScript)})
            on(w, e.filters);
        on(m_pTagFilterLabel, e.tagFilter);
        on(m_pTagFilter, e.tagFilter);
        on(m_pDefword, e.defword);
        on(m_pOutApp, e.outApp);
    }
    void poll()
    {
        const int filterIndex = m_dialog.GetFilterIndex() + 1;
        const std::string selected = m_dialog.GetCurrentlySelectedFilename().utf8_string();
        // Ticks without a change stop here, so the model is not asked four times a second and
        // choices the user has made since then stay.
        if (filterIndex == m_nFilterIndex && selected == m_strSelected)
            return;
        const bool filterChanged = filterIndex != m_nFilterIndex;
        m_nFilterIndex = filterIndex;
        m_strSelected = selected;
        if (m_model.IsSave()) {
            // A new filter renames the file; picking another file must not overwrite the name the
            // user has just taken.
            if (filterChanged)
                m_dialog.SetFilename(U(m_model.FileNameFor(filterIndex)));
            enable(m_model.EnabledFor(m_model.FilterType(filterIndex)));
            return;
        }
        CdataNotifexMessages messages;
        DdataFileEnv env = MakeFileEnv(m_model.GetSettings(), &messages);
        // An Office package is looked into through xmllint, as opening it does.
        CdataXMLFileServices xml(env, {});
        // The model may adjust encoding, direction and filters to the selected file, so the
        // controls are read back from it below. For the encodings a new selection is enough; the
        // filters are filled anew.
        enable(m_model.OnSelectionChanged(env, &xml, selected, filterIndex));
        if (m_pEncoding)
            m_pEncoding->SetSelection(m_model.m_encodings.selection);
        if (m_pEJ) {
            showDirection();
            if (m_pFilter)
                fill(m_pFilter, m_model.m_filters);
        }
    }

    wxFileDialogBase& m_dialog;
    CfileCustomOpenModel& m_model;
    // Its destructor stops it, so no tick reaches a panel that is gone.
    wxTimer m_timer;
    int m_nFilterIndex = 0;
    std::string m_strSelected;
    wxStaticText* m_pEncodingLabel = nullptr;
    wxChoice* m_pEncoding = nullptr;
    wxStaticText* m_pFilterLabel = nullptr;
    wxChoice* m_pFilter = nullptr;
    wxStaticText* m_pScriptLabel = nullptr;
    wxChoice* m_pScript = nullptr;
    wxStaticText* m_pTagFilterLabel = nullptr;
    wxChoice* m_pTagFilter = nullptr;
    wxRadioButton* m_pNone = nullptr;
    wxRadioButton* m_pEJ = nullptr;
    wxRadioButton* m_pJE = nullptr;
    wxCheckBox* m_pDefword = nullptr;
    wxCheckBox* m_pOutApp = nullptr;
};

// The chooser hands the creator only the window to put the panel in: the dialog itself.
wxWindow* makePanel(wxWindow* parent)
{
    // The creator is a plain function and can carry no dialog pointer, so the window chain is
    // climbed, starting with parent itself. Without such a dialog a bare panel is handed back.
    for (wxWindow* w = parent; w; w = w->GetParent())
        if (auto* dialog = dynamic_cast<CfileCustomOpenDlg*>(w))
            return dialog->MakeExtraPanel(parent);
    return new wxPanel(parent);
}

}  // namespace

CfileCustomDlg::CfileCustomDlg(wxWindow* parent, CfileCustomDlgModel& model, bool open, const std::string& wildcard,
                               const std::string& fileName)
    : wxFileDialog(parent, U(model.GetTitle()), U(model.GetInitialFolder()), U(fileName), U(wildcard),
                   open ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE | wxFD_OVERWRITE_PROMPT),
      m_base(model)
{
    // A kept index whose filter is gone (the list changed with the edition or the conversion
    // library) shows the first: the toolkit refuses an index beyond its list.
    const int filters = static_cast<int>((std::count(wildcard.begin(), wildcard.end(), '|') + 1) / 2);
    const int index = model.GetFilterIndex();
    // A wildcard such as "A|*.a|B|*.b" has three bars, so (3 + 1) / 2 = 2 filters: a kept 2
    // becomes toolkit index 1, while 0 or 3 becomes 0.
    SetFilterIndex(index >= 1 && index <= filters ? index - 1 : 0);
}

int CfileCustomDlg::ShowModal()
{
    const int result = wxFileDialog::ShowModal();
    if (result == wxID_OK)
        m_base.Chosen(GetPath().utf8_string(), GetFilterIndex() + 1);
    return result;
}

CfileCustomOpenDlg::CfileCustomOpenDlg(wxWindow* parent, CfileCustomOpenModel& model)
    : CfileCustomDlg(parent, model, !model.IsSave(), model.GetWildcard(), model.FileNameFor(model.GetFilterIndex())),
      m_model(model)
{
    // Init has to run before the panel is made, because the panel's constructor copies the model's
    // lists and check marks into its controls.
    m_model.Init();
    SetExtraControlCreator(&makePanel);
}

wxWindow* CfileCustomOpenDlg::MakeExtraPanel(wxWindow* parent) { return new CfileCustomOpenPanel(parent, *this, m_model); }

namespace {

CfileCustomOpenDlg::AnswerHook& answerHook()
{
    // Built on first use and shared by the dialogs of the process; while it is empty the real
    // chooser runs.
    static CfileCustomOpenDlg::AnswerHook hook;
    return hook;
}

}  // namespace

void CfileCustomOpenDlg::SetAnswerHook(AnswerHook hook) { answerHook() = std::move(hook); }

int CfileCustomOpenDlg::ShowModal()
{
    // A round ends in one of three ways: Cancel, an accepted name, or a refusal that sets the path
    // again and starts the next round.
    for (;;) {
        std::string typed;
        int filterIndex = GetFilterIndex() + 1;
        if (answerHook()) {
            // A false answer counts as Cancel. After a refused name the hook is asked again, with
            // an empty name, so one that repeats the refused answer keeps the loop going.
            if (!answerHook()(m_model, typed, filterIndex))
                return wxID_CANCEL;
        } else {
            // This goes past CfileCustomDlg::ShowModal, so Chosen is not called; OnFileNameOK
            // takes the path and the index instead.
            if (wxFileDialog::ShowModal() != wxID_OK)
                return wxID_CANCEL;
            typed = GetPath().utf8_string();
            filterIndex = GetFilterIndex() + 1;
        }
        std::string path = typed;
        CdataNotifexMessages messages;
        DdataFileEnv env = MakeFileEnv(m_model.GetSettings(), &messages);
        if (m_model.OnFileNameOK(env, path, filterIndex)) {
            // The chooser's own overwrite question was about the typed name, so MayOverwrite gets
            // that name and the final path. A false answer starts over with the typed name.
            if (m_model.IsSave() && !CfileCustomOpenModel::MayOverwrite(typed, path)) {
                SetPath(U(typed));
                continue;
            }
            m_strPath = path;
            return wxID_OK;
        }
        // The question was answered No: the user picks again, starting at the same file.
        SetPath(U(path));
    }
}

CfileOpenTypeDlg::CfileOpenTypeDlg(wxWindow* parent, const std::string& path)
    : wxDialog(parent, wxID_ANY, U(CfileOpenTypeModel::Title(path)))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, U("翻訳種別"));
    auto* none = new wxRadioButton(group->GetStaticBox(), wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    none->Hide();
    // The hidden button starts on, so neither direction is chosen until the user picks one.
    none->SetValue(true);
    m_pEJ = new wxRadioButton(group->GetStaticBox(), wxID_ANY, U("ＥＪ (英→日)(&E)"));
    m_pJE = new wxRadioButton(group->GetStaticBox(), wxID_ANY, U("ＪＥ (日→英)(&J)"));
    group->Add(none);
    group->Add(m_pEJ, 0, wxALL, 6);
    group->Add(m_pJE, 0, wxALL, 6);
    top->Add(group, 0, wxEXPAND | wxALL, 12);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &CfileOpenTypeDlg::onOK, this, wxID_OK);
}

void CfileOpenTypeDlg::onOK(wxCommandEvent&)
{
    // EJ gives 0, JE gives 1 and the hidden button -1. When the model refuses the value, the
    // dialog stays open and m_nDirection is left alone.
    const int direction = m_pEJ->GetValue() ? 0 : m_pJE->GetValue() ? 1 : -1;
    if (!CfileOpenTypeModel::OnOK(direction))
        return;
    m_nDirection = direction;
    EndModal(wxID_OK);
}

CfileSelectFolderDlg::CfileSelectFolderDlg(wxWindow* parent, const std::string& title, const std::string& initialFolder)
    : wxDirDialog(parent, U(title), U(initialFolder), wxDD_DEFAULT_STYLE)
{
}

int CfileSelectFolderDlg::ShowModal()
{
    const int result = wxDirDialog::ShowModal();
    // Cancel clears the folder of an earlier run, so an old answer cannot be taken for a new one.
    m_strFolder = result == wxID_OK ? CfileSelectedFolder(GetPath().utf8_string()) : std::string();
    return result;
}
