/*
 * Puts the replace dialog's widgets over a model that does the searching and replacing. A click on
 * one of the search buttons runs the same round: toModel takes the widgets' state, the model acts
 * on the edit control, and fromModel shows what changed. The model, the edit control and the
 * settings belong to the caller and must outlive the dialog. Texts are converted between wxString
 * and the model's Shift-JIS on the way in and out.
 */
#include "modules/cmd/CfindReplaceDlg.h"

#include "modules/data/FindText.h"
#include "modules/cmd/FindWxText.h"
#include "modules/edit/CeditNEditBase.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
enum {
    kText = 6623, kReplace = 6030, kCase = 6018, kRegExp = 6019, kFind = 6024, kReplaceOne = 6032, kReplaceAll = 6035,
    kSelection = 6026, kWhole = 6025
};
}  // namespace

CfindReplaceDlg::CfindReplaceDlg(wxWindow* parent, CfindReplaceModel& model, CeditNEditBase& edit, int kind,
                                 CdataAppParam* settings)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("文字列を置換")), m_model(model), m_edit(edit), m_nKind(kind),
      m_pSettings(settings)
{
    // Has to run before the widgets are made, as the search text, the replace text, the history
    // list and the cancel label are read from the model below.
    m_model.Init(settings, kind);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("検索する文字列(&N):")), 0, wxALIGN_TOP);
    m_pText = new wxTextCtrl(this, kText, SearchTextToWx(m_model.m_text), wxDefaultPosition, wxSize(300, 64),
                             wxTE_MULTILINE);
    SetSearchTip(m_pText);
    BindPreviousStrings(m_pText, [this] { return m_model.PreviousText(); });
    grid->Add(m_pText, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("置換後の文字列(&P):")), 0, wxALIGN_CENTER_VERTICAL);
    m_pReplace = new wxComboBox(this, kReplace, SjisToWx(m_model.m_replace), wxDefaultPosition, wxSize(300, -1));
    for (const std::string& entry : m_model.m_history)
        m_pReplace->Append(SjisToWx(entry));
    grid->Add(m_pReplace, 1, wxEXPAND);
    left->Add(grid, 1, wxEXPAND | wxBOTTOM, 8);
    auto* options = new wxBoxSizer(wxHORIZONTAL);
    auto* boxes = new wxBoxSizer(wxVERTICAL);
    m_pCase = new wxCheckBox(this, kCase, wxString::FromUTF8("大文字と小文字を区別する(&C)"));
    m_pRegExp = new wxCheckBox(this, kRegExp, wxString::FromUTF8("正規表現を使用する(&X)"));
    boxes->Add(m_pCase, 0, wxBOTTOM, 4);
    boxes->Add(m_pRegExp);
    options->Add(boxes, 1, wxRIGHT, 8);
    // The scope is shown as the system has it; replacing always covers the whole document.
    auto* scope = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8("範囲"));
    scope->Add(new wxRadioButton(scope->GetStaticBox(), kSelection, wxString::FromUTF8("選択(&S)"), wxDefaultPosition,
                                 wxDefaultSize, wxRB_GROUP),
               0, wxALL, 2);
    auto* whole = new wxRadioButton(scope->GetStaticBox(), kWhole, wxString::FromUTF8("全体(&O)"));
    // toModel reads neither radio button, so choosing the other one changes nothing in the model.
    whole->SetValue(true);
    scope->Add(whole, 0, wxALL, 2);
    options->Add(scope);
    left->Add(options, 0, wxEXPAND);
    top->Add(left, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_pFind = new wxButton(this, kFind, wxString::FromUTF8("次を検索(&F)"));
    m_pReplaceOne = new wxButton(this, kReplaceOne, wxString::FromUTF8("置換(&R)"));
    m_pReplaceAll = new wxButton(this, kReplaceAll, wxString::FromUTF8("全てを置換(&A)"));
    m_pCancel = new wxButton(this, wxID_CANCEL, wxString::FromUTF8(m_model.CancelLabel()));
    for (wxButton* b : {m_pFind, m_pReplaceOne, m_pReplaceAll, m_pCancel})
        buttons->Add(b, 0, wxEXPAND | wxBOTTOM, 6);
    top->Add(buttons, 0, wxTOP | wxRIGHT, 10);
    SetSizerAndFit(top);
    m_pFind->SetDefault();
    // Needs the check boxes and the four buttons to exist, since it and updateButtons use their
    // pointers unchecked. The two text fields already got their content when they were made.
    fromModel();

    if (parent) {
        const wxRect view = parent->GetScreenRect();
        // GetFromWindow answers -1 for a window that is on no display; max turns that into display
        // 0 instead of a huge unsigned index.
        const wxRect desk = wxDisplay(static_cast<unsigned>(std::max(wxDisplay::GetFromWindow(parent), 0))).GetGeometry();
        // GetMetric answers -1 where the platform does not know the caption height, which then
        // counts as 0.
        const int caption = std::max(wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, this), 0);
        int32_t x = 0, y = 0;
        // GetRight and GetBottom name the last pixel inside, and the 1 added makes them the edge
        // just outside: left 100 with width 200 gives 299, passed as 300. If no place is found,
        // the window stays where the system put it.
        if (PlaceSearchDialog({view.GetLeft(), view.GetTop(), view.GetRight() + 1, view.GetBottom() + 1}, GetSize().x,
                              GetSize().y, {desk.GetLeft(), desk.GetTop(), desk.GetRight() + 1, desk.GetBottom() + 1},
                              m_model.GetSide(), 2 * caption, x, y))
            Move(x, y);
    }

    m_pText->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { updateButtons(); });
    // Leaving the field shows the half-width text that a replacement would use. ChangeValue sends
    // no text event, and Skip lets the control do its own focus handling, which it needs.
    m_pReplace->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        m_model.m_replace = WxToSjis(m_pReplace->GetValue());
        if (m_model.NormalizeReplaceText())
            m_pReplace->ChangeValue(SjisToWx(m_model.m_replace));
        event.Skip();
    });
    m_pFind->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoFindNext(); });
    m_pReplaceOne->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoReplace(); });
    m_pReplaceAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoReplaceAll(); });
    m_pCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoClose(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { DoClose(); });
}

// Must run before the model acts, because typing and ticking do not change the model by
// themselves.
void CfindReplaceDlg::toModel()
{
    m_model.m_text = SearchTextFromWx(m_pText->GetValue());
    m_model.m_replace = WxToSjis(m_pReplace->GetValue());
    m_model.m_bMatchCase = m_pCase->GetValue();
    m_model.m_bRegExp = m_pRegExp->GetValue();
}

// Leaves both text fields alone; the replace field is written by refillHistory. The cancel label
// is set again since a search changes it.
void CfindReplaceDlg::fromModel()
{
    m_pCase->SetValue(m_model.m_bMatchCase);
    m_pRegExp->SetValue(m_model.m_bRegExp);
    m_pCancel->SetLabel(wxString::FromUTF8(m_model.CancelLabel()));
    updateButtons();
}

void CfindReplaceDlg::updateButtons()
{
    // Asks the widget and not the model, whose text is still the old one while the user types.
    const bool text = !m_pText->GetValue().empty();
    for (wxButton* b : {m_pFind, m_pReplaceOne, m_pReplaceAll})
        b->Enable(text);
}

void CfindReplaceDlg::DoFindNext()
{
    toModel();
    m_model.FindNext(m_edit, m_nKind);
    fromModel();
}

void CfindReplaceDlg::DoReplace()
{
    toModel();
    m_model.Replace(m_edit, m_nKind);
    // The model has just moved the replace text to the top of its history and perhaps made it
    // half-width, so list and field are both out of date.
    refillHistory();
    fromModel();
}

void CfindReplaceDlg::DoReplaceAll()
{
    toModel();
    m_model.ReplaceAll(m_edit, m_nKind);
    refillHistory();
    fromModel();
}

void CfindReplaceDlg::refillHistory()
{
    // The list is emptied and filled again in the model's order, newest first. The field's text is
    // set last, because rebuilding the list can disturb it.
    m_pReplace->Set(std::vector<wxString>{});
    for (const std::string& entry : m_model.m_history)
        m_pReplace->Append(SjisToWx(entry));
    m_pReplace->ChangeValue(SjisToWx(m_model.m_replace));
}

void CfindReplaceDlg::DoClose()
{
    // toModel is not called here, so a replace text that was typed but not used does not enter the
    // saved history.
    m_model.Close(&m_edit, m_pSettings);
    // EndModal may be called only while ShowModal runs. Otherwise the window is just hidden and
    // its owner still has to destroy it.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}
