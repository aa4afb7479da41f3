/*
 * Builds a dialog around a caller-owned model and copies the user's answers back into it. The
 * constructor initialises the model first and then creates the controls from its lists and flags.
 * While the dialog is open, a direction click goes straight to the model and refills the filter
 * list, whereas the other controls are read only when OK is pressed. Ask is the entry point and
 * lets an installed hook take the place of the window.
 */
#include "project/CfilePreOpenTypeDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// The function object is a local static handed out by reference, so SetAnswerHook assigns the very
// object that Ask tests and calls.
std::function<bool(CfilePreOpenTypeModel&)>& answerHook()
{
    static std::function<bool(CfilePreOpenTypeModel&)> hook;
    return hook;
}

void fill(wxChoice* choice, const DfileChoice& list)
{
    choice->Clear();
    for (const auto& item : list.items)
        choice->Append(wxString::FromUTF8(item));
    // A negative selection means no entry is chosen, and the control is then left blank after
    // Clear.
    if (list.selection >= 0)
        choice->SetSelection(list.selection);
}

}  // namespace

CfilePreOpenTypeDlg::CfilePreOpenTypeDlg(wxWindow* parent, CfilePreOpenTypeModel& model)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("前処理操作")), m_model(model)
{
    // Init has to come before any control is built, because the lists, enable flags and direction
    // read below belong to the model it prepares.
    m_model.Init();
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    auto label = [&](const char* text, bool enabled) {
        auto* l = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(text));
        l->Enable(enabled);
        grid->Add(l, 0, wxALIGN_CENTER_VERTICAL);
    };
    auto choice = [&](const DfileChoice& list, bool enabled) {
        auto* c = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(260, -1));
        fill(c, list);
        c->Enable(enabled);
        grid->Add(c, 1, wxEXPAND);
        return c;
    };
    label("エンコード(&C):", m_model.m_bEncodingEnabled);
    m_pEncoding = choice(m_model.m_encodings, m_model.m_bEncodingEnabled);

    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, wxString::FromUTF8("翻訳種別"));
    // A radio group always has one button on: a hidden one stands for "not chosen yet".
    m_pNone = new wxRadioButton(group->GetStaticBox(), wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pNone->Hide();
    m_pEJ = new wxRadioButton(group->GetStaticBox(), wxID_ANY, wxString::FromUTF8("ＥＪ (英→日)(&E)"));
    m_pJE = new wxRadioButton(group->GetStaticBox(), wxID_ANY, wxString::FromUTF8("ＪＥ (日→英)(&J)"));
    group->Add(m_pNone);
    group->Add(m_pEJ, 0, wxALL, 4);
    group->Add(m_pJE, 0, wxALL, 4);
    const int direction = m_model.GetDirection();
    // A direction other than 0 or 1, such as -1, switches on the hidden button, so neither visible
    // one looks chosen.
    m_pNone->SetValue(direction != 0 && direction != 1);
    m_pEJ->SetValue(direction == 0);
    m_pJE->SetValue(direction == 1);
    if (!m_model.m_bDirectionEnabled) {
        group->GetStaticBox()->Enable(false);
        m_pEJ->Enable(false);
        m_pJE->Enable(false);
    }
    m_pEJ->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { onDirection(0); });
    m_pJE->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { onDirection(1); });

    label("フィルタ(&F):", m_model.m_bFiltersEnabled);
    m_pFilter = choice(m_model.m_filters, m_model.m_bFiltersEnabled);
    label("スクリプト(&S):", m_model.m_bFiltersEnabled);
    m_pScript = choice(m_model.m_scripts, m_model.m_bFiltersEnabled);
    label("タグフィルタ(&G):", m_model.m_bTagFilterEnabled);
    m_pTagFilter = choice(m_model.m_tagFilterChoice, m_model.m_bTagFilterEnabled);

    top->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    top->Add(grid, 0, wxEXPAND | wxALL, 12);
    m_pDefword = new wxCheckBox(this, wxID_ANY, wxString::FromUTF8("定義語を抽出する(&D)"));
    m_pDefword->SetValue(m_model.m_bDefwordChecked);
    top->Add(m_pDefword, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    if (!m_model.m_bDefwordShown)
        m_pDefword->Hide();

    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, "OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル")));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    Bind(wxEVT_BUTTON, &CfilePreOpenTypeDlg::onOK, this, wxID_OK);
    SetSizerAndFit(top);
    CentreOnParent();
}

// Only the filter list is filled again after a direction change; the script, encoding and tag
// filter controls keep what the user picked.
void CfilePreOpenTypeDlg::onDirection(int direction)
{
    if (direction == 0)
        m_model.OnEJ();
    else
        m_model.OnJE();
    fill(m_pFilter, m_model.m_filters);
}

// GetSelection gives wxNOT_FOUND (-1) for a blank list, which is the same negative marker that
// fill accepts, so "nothing chosen" survives the round trip.
void CfilePreOpenTypeDlg::takeSelections()
{
    m_model.m_encodings.selection = m_pEncoding->GetSelection();
    m_model.m_filters.selection = m_pFilter->GetSelection();
    m_model.m_scripts.selection = m_pScript->GetSelection();
    m_model.m_tagFilterChoice.selection = m_pTagFilter->GetSelection();
    // A hidden check box counts as off, even if the model had it checked when the dialog was
    // built.
    m_model.m_bDefwordChecked = m_pDefword->IsShown() && m_pDefword->GetValue();
}

void CfilePreOpenTypeDlg::onOK(wxCommandEvent&)
{
    takeSelections();
    // When the model refuses the answers the dialog stays open, with the selections already stored
    // in the model.
    if (m_model.OnOK())
        EndModal(wxID_OK);
}

bool CfilePreOpenTypeDlg::Ask(wxWindow* parent, CfilePreOpenTypeModel& model)
{
    if (answerHook()) {
        // The hook path never runs the constructor, which otherwise initialises the model, so Init
        // is called here.
        model.Init();
        return answerHook()(model);
    }
    CfilePreOpenTypeDlg dialog(parent, model);
    return dialog.ShowModal() == wxID_OK;
}

void CfilePreOpenTypeDlg::SetAnswerHook(std::function<bool(CfilePreOpenTypeModel&)> hook)
{
    // Passing an empty function removes the hook, and Ask shows the dialog again.
    answerHook() = std::move(hook);
}
