/*
 * Edits print settings through a model that holds a working record, with the controls as a view on
 * it. Choices that affect other controls, namely the form, the face and the listed size, go to the
 * model at once, while switches, margins, header and footer texts and distances are collected by
 * takeControls when OK is pressed. The model's verdict then decides whether the dialog closes or a
 * margin field gets the focus. Reset works the other way round: the model changes first and fill
 * rewrites the controls from it.
 */
#include "project/CfilePrintPageSetupDlg.h"

#include "modules/data/CdataAppParam.h"
#include "project/CtaMiroMenus.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/fontenum.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <algorithm>

namespace {

// The position in this array ties a radio button to its label and its model value: index 0 is the
// bilingual form, 1 the source only, 2 the translation only.
constexpr int kFormIds[] = {6330, 6331, 6332};
// Ordered top, bottom, left, right like m_pMargin and its labels, not by number; fill and
// takeControls rely on the same order.
constexpr int kMarginIds[] = {6264, 6269, 6265, 6267};

std::vector<DfilePrintFace> DesktopFaces()
{
    // The desktop's fonts scale to any size.
    std::vector<DfilePrintFace> faces;
    wxArrayString names = wxFontEnumerator::GetFacenames();
    names.Sort();
    // Each face is passed with its flag set to true and an empty third member, so no fixed sizes
    // are listed for it.
    for (const wxString& name : names) faces.push_back({name.ToStdString(wxConvUTF8), true, {}});
    return faces;
}

int ScreenResolution()
{
    const wxSize ppi = wxGetDisplayPPI();
    // A display that reports no resolution gives 0 here, and 96 is used so that the model gets a
    // positive value.
    return ppi.y > 0 ? ppi.y : 96;
}

wxSpinCtrl* Spin(wxWindow* parent, int id)
{
    // The range 0 to 9999 keeps negative margins and distances from being entered.
    return new wxSpinCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxSize(140, -1), wxSP_ARROW_KEYS, 0, 9999);
}

}  // namespace

// The model is created in the initialiser list because the constructor body already asks it for
// the face names and the event handlers call it.
CfilePrintPageSetupDlg::CfilePrintPageSetupDlg(wxWindow* parent, CdataAppParam& settings)
    : wxDialog(parent, 728, wxString::FromUTF8("ページ設定"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_model(std::make_unique<CfilePrintPageSetupModel>(settings, ScreenResolution(), DesktopFaces()))
{
    auto* outer = new wxBoxSizer(wxVERTICAL);

    auto* formBox = new wxStaticBoxSizer(wxHORIZONTAL, this, wxString::FromUTF8("印刷形式"));
    const char* formLabels[] = {"対訳(&T)", "原文のみ(&O)", "訳文のみ(&D)"};
    for (int i = 0; i < 3; ++i) {
        // Only the first button carries wxRB_GROUP, which makes the three one exclusive group.
        m_pForm[i] = new wxRadioButton(formBox->GetStaticBox(), kFormIds[i], wxString::FromUTF8(formLabels[i]),
                                       wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        formBox->Add(m_pForm[i], 0, wxALL, 4);
        m_pForm[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
            m_model->ChooseForm(kFormIds[i]);
            // Whether sentence numbers can be drawn depends on the form, so the check box is
            // enabled or disabled with every change of form. Its tick is left as it was.
            m_pSentNum->Enable(m_model->SentenceNumbersEnabled());
        });
    }
    outer->Add(formBox, 0, wxEXPAND | wxALL, 8);

    auto* switches = new wxBoxSizer(wxHORIZONTAL);
    m_pSentNum = new wxCheckBox(this, 6657, wxString::FromUTF8("文番号を描画する(&N)"));
    m_pBorder = new wxCheckBox(this, 6335, wxString::FromUTF8("境界線を描画する(&E)"));
    switches->Add(m_pSentNum, 0, wxRIGHT, 16);
    switches->Add(m_pBorder);
    outer->Add(switches, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    auto* marginBox = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8("余白 (mm)"));
    auto* marginGrid = new wxFlexGridSizer(4, wxSize(8, 4));
    const char* marginLabels[] = {"上:", "下:", "左:", "右:"};
    for (int i = 0; i < 4; ++i) {
        marginGrid->Add(new wxStaticText(marginBox->GetStaticBox(), wxID_ANY, wxString::FromUTF8(marginLabels[i])), 0,
                        wxALIGN_CENTER_VERTICAL);
        m_pMargin[i] = Spin(marginBox->GetStaticBox(), kMarginIds[i]);
        marginGrid->Add(m_pMargin[i]);
    }
    marginBox->Add(marginGrid, 0, wxALL, 4);
    outer->Add(marginBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);

    auto* textBox = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8("ヘッダー・フッター"));
    auto* textGrid = new wxFlexGridSizer(5, wxSize(6, 4));
    textGrid->AddGrowableCol(1);
    // The edit and spin parameters are references to the members, so one call both builds a row
    // and stores its controls.
    auto addRow = [&](const char* label, int editId, int buttonId, int spinId, wxTextCtrl*& edit, wxSpinCtrl*& spin,
                      bool header, const char* spaceLabel) {
        wxWindow* box = textBox->GetStaticBox();
        textGrid->Add(new wxStaticText(box, wxID_ANY, wxString::FromUTF8(label)), 0, wxALIGN_CENTER_VERTICAL);
        edit = new wxTextCtrl(box, editId, wxEmptyString, wxDefaultPosition, wxSize(220, -1));
        textGrid->Add(edit, 1, wxEXPAND);
        auto* button = new wxButton(box, buttonId, wxT(">"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        textGrid->Add(button);
        // The lambda copies the edit pointer, so it must be bound after the text control is
        // created; header selects which of the two item menus opens.
        button->Bind(wxEVT_BUTTON, [this, edit, header](wxCommandEvent&) { showItemMenu(edit, header); });
        textGrid->Add(new wxStaticText(box, wxID_ANY, wxString::FromUTF8(spaceLabel)), 0, wxALIGN_CENTER_VERTICAL);
        spin = Spin(box, spinId);
        textGrid->Add(spin);
    };
    addRow("ヘッダー:", 6333, 6659, 6271, m_pHeader, m_pHeaderSpace, true, "間隔:");
    addRow("フッター:", 6334, 6660, 6273, m_pFooter, m_pFooterSpace, false, "間隔:");
    textBox->Add(textGrid, 0, wxEXPAND | wxALL, 4);
    outer->Add(textBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);

    auto* fontRow = new wxBoxSizer(wxHORIZONTAL);
    fontRow->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("フォント:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // The box is editable. A typed name raises no wxEVT_COMBOBOX and so reaches the model only
    // through PressOk.
    m_pFace = new wxComboBox(this, 6655, wxEmptyString, wxDefaultPosition, wxSize(220, -1));
    for (const std::string& face : m_model->FaceNames()) m_pFace->Append(wxString::FromUTF8(face));
    fontRow->Add(m_pFace, 1, wxRIGHT, 8);
    fontRow->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("サイズ:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_pSize = new wxComboBox(this, 6656, wxEmptyString, wxDefaultPosition, wxSize(70, -1));
    fontRow->Add(m_pSize);
    outer->Add(fontRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    m_pFace->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        // The face must be stored first, because listSizes asks for the sizes of the face in the
        // working record.
        m_model->ChooseFace(m_pFace->GetValue().ToStdString(wxConvUTF8));
        listSizes();
    });
    m_pSize->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        long points = 0;
        // Text that is not a whole number is ignored, leaving the model's size as it was.
        if (m_pSize->GetValue().ToLong(&points)) m_model->ChooseSize(static_cast<int>(points));
    });

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* printer = new wxButton(this, 6039, wxString::FromUTF8("プリンタの設定(&P)..."));
    auto* reset = new wxButton(this, 6175, wxString::FromUTF8("リセット(&X)"));
    buttons->Add(printer, 0, wxRIGHT, 6);
    buttons->Add(reset);
    buttons->AddStretchSpacer();
    buttons->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL));
    outer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    printer->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model->UsePrinterSetup();
        // The library's print setup command, as the main window handles it.
        wxCommandEvent setup(wxEVT_MENU, 57606);
        // The command is queued, not run inside this handler, and this dialog stays open.
        if (wxTheApp && wxTheApp->GetTopWindow()) wxPostEvent(wxTheApp->GetTopWindow(), setup);
    });
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Control values not yet taken by takeControls are lost here, since fill overwrites them
        // from the reset model.
        m_model->Reset();
        fill();
    });
    // The event is not skipped, so the standard OK handling does not close the dialog and PressOk
    // alone decides.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressOk(); }, wxID_OK);

    SetSizerAndFit(outer);
    // Filling comes last because it writes to controls from every section above.
    fill();
}

CfilePrintPageSetupDlg::~CfilePrintPageSetupDlg() = default;

// Shows the working record in all the controls. It serves both the first display and Reset, so a
// new control needs a line here and, if read on OK, one in takeControls.
void CfilePrintPageSetupDlg::fill()
{
    const DprintSetting& w = m_model->Work();
    for (int i = 0; i < 3; ++i) m_pForm[i]->SetValue(kFormIds[i] == m_model->FormControl());
    m_pSentNum->SetValue(w.SENTNUM != 0);
    m_pSentNum->Enable(m_model->SentenceNumbersEnabled());
    m_pBorder->SetValue(w.BORDER != 0);
    const int margins[] = {w.MTOP, w.MBOTTOM, w.MLEFT, w.MRIGHT};
    for (int i = 0; i < 4; ++i) m_pMargin[i]->SetValue(margins[i]);
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    m_pHeader->ChangeValue(wxString::FromUTF8(w.HSTR));
    m_pFooter->ChangeValue(wxString::FromUTF8(w.FSTR));
    m_pHeaderSpace->SetValue(w.HSP);
    m_pFooterSpace->SetValue(w.FSP);
    m_pFace->SetValue(wxString::FromUTF8(w.font.lfFaceName));
    listSizes();
}

void CfilePrintPageSetupDlg::listSizes()
{
    m_pSize->Clear();
    for (int s : m_model->SizesOf(m_model->Work().font.lfFaceName)) m_pSize->Append(wxString::Format("%d", s));
    const int selected = m_model->SelectedSize();
    // Clear also empties the text part, so the current size is written back after the list is
    // rebuilt. A size of 0 or less leaves the box blank.
    m_pSize->SetValue(selected > 0 ? wxString::Format("%d", selected) : wxString());
}

// The form and the font are left out: the form was stored when its button was clicked, and the
// face and size are handed to the model's Ok by PressOk.
void CfilePrintPageSetupDlg::takeControls()
{
    DprintSetting& w = m_model->Work();
    w.SENTNUM = m_pSentNum->GetValue() ? 1 : 0;
    w.BORDER = m_pBorder->GetValue() ? 1 : 0;
    w.MTOP = m_pMargin[0]->GetValue();
    w.MBOTTOM = m_pMargin[1]->GetValue();
    w.MLEFT = m_pMargin[2]->GetValue();
    w.MRIGHT = m_pMargin[3]->GetValue();
    w.HSTR = m_pHeader->GetValue().ToStdString(wxConvUTF8);
    w.FSTR = m_pFooter->GetValue().ToStdString(wxConvUTF8);
    w.HSP = m_pHeaderSpace->GetValue();
    w.FSP = m_pFooterSpace->GetValue();
}

bool CfilePrintPageSetupDlg::PressOk()
{
    takeControls();
    long size = 0;
    // Unreadable text counts as size 0: "12" gives 12, while "abc" or an empty box gives 0.
    // Judging that value is left to the model.
    if (!m_pSize->GetValue().ToLong(&size)) size = 0;
    switch (m_model->Ok(m_pFace->GetValue().ToStdString(wxConvUTF8), static_cast<int>(size))) {
    case CfilePrintPageSetupModel::kClosed: EndModal(wxID_OK); return true;
    // An unchanged record closes the dialog as a cancel, so a caller testing for wxID_OK sees no
    // change; the return value is still true because the dialog closed.
    case CfilePrintPageSetupModel::kUnchanged: EndModal(wxID_CANCEL); return true;
    // The focus goes to the left margin, index 2, or to the top margin, index 0, and the dialog
    // stays open for another try.
    case CfilePrintPageSetupModel::kFocusLeft: m_pMargin[2]->SetFocus(); return false;
    case CfilePrintPageSetupModel::kFocusTop: m_pMargin[0]->SetFocus(); return false;
    }
    return false;
}

void CfilePrintPageSetupDlg::showItemMenu(wxTextCtrl* edit, bool header)
{
    // Menu 846: the header items on the left, the footer items on the right.
    std::unique_ptr<wxMenuBar> bar(CtaMiroMenus::LoadMenuBar(846));
    // Remove detaches the menu from the bar and passes its ownership on, so the two smart pointers
    // never delete the same menu. A missing bar, or one without exactly two menus, gives null and
    // no menu opens.
    std::unique_ptr<wxMenu> menu(bar && bar->GetMenuCount() == 2 ? bar->Remove(header ? 0 : 1) : nullptr);
    if (!menu) return;
    menu->Bind(wxEVT_MENU, [edit](wxCommandEvent& event) {
        long from = 0, to = 0;
        // With no selection both positions equal the caret, so the replacement becomes a plain
        // insertion there.
        edit->GetSelection(&from, &to);
        // The code replaces the selection with undo, as typing would.
        edit->Replace(from, to, wxString::FromUTF8(CfilePrintPageSetupModel::ItemCode(CtaMiroMenus::SysId(event.GetId()))));
    });
    wxWindow* button = FindWindow(header ? 6659 : 6660);
    // PopupMenu returns only once the menu is dismissed, so the menu can be released at the end of
    // this method. Without the button, the default position opens it at the mouse.
    PopupMenu(menu.get(), button ? button->GetPosition() + wxPoint(button->GetSize().x, 0) : wxDefaultPosition);
}
