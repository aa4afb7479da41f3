/*
 * Shows the batch phrase search and passes the user's input to CattrPhraseCollectModel, which does
 * the work in the edit control. Each action button runs the same round: toModel copies the
 * controls into the model, one model call acts, and fromModel writes back the boxes, the kind row
 * and which buttons are enabled. Editing the text or a box runs that round with TextChanged, which
 * turns the set and remove buttons off until a search finds a match again.
 */
#include "modules/cmd/CattrPhraseCollectDlg.h"

#include "modules/data/FindText.h"
#include "modules/cmd/FindWxText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
enum {
    kText = 6623, kKind = 6530, kCase = 6018, kRegExp = 6019, kFind = 6024, kSet = 6533, kSetAll = 6534, kRemove = 6535,
    kRemoveAll = 6536
};
}  // namespace

CattrPhraseCollectDlg::CattrPhraseCollectDlg(wxWindow* parent, CattrPhraseCollectModel& model, const wxRect& editRect,
                                             int16_t side)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("一括フレーズ")), m_model(model)
{
    // Runs before the controls are made, because the text box takes m_text as its first value and
    // fromModel below shows the kind row and permissions worked out here.
    m_model.Init();

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("検索する文字列(&N):")), 0, wxBOTTOM, 4);
    m_pText = new wxTextCtrl(this, kText, SearchTextToWx(m_model.m_text), wxDefaultPosition, wxSize(300, 64),
                             wxTE_MULTILINE);
    SetSearchTip(m_pText);
    BindPreviousStrings(m_pText, [this] { return m_model.PreviousText(); });
    left->Add(m_pText, 1, wxEXPAND | wxBOTTOM, 8);
    auto* kindRow = new wxBoxSizer(wxHORIZONTAL);
    kindRow->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("フレーズ種別(&K):")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_pKind = new wxChoice(this, kKind);
    // Rows are appended in table order, so an index in the list is also a row of the table and can
    // be stored as m_nKindRow. The end row only stops the loop.
    const DattrPhraseKind* table = CattrPhraseCollectModel::KindTable(m_model.GetDirection());
    for (int row = 0; table[row].code != CattrPhraseCollectModel::kEndRow; ++row)
        m_pKind->Append(wxString::FromUTF8(table[row].name));
    kindRow->Add(m_pKind, 1);
    left->Add(kindRow, 0, wxEXPAND | wxBOTTOM, 8);
    m_pCase = new wxCheckBox(this, kCase, wxString::FromUTF8("大文字と小文字を区別する(&C)"));
    m_pRegExp = new wxCheckBox(this, kRegExp, wxString::FromUTF8("正規表現を使用する(&X)"));
    left->Add(m_pCase, 0, wxBOTTOM, 4);
    left->Add(m_pRegExp);
    top->Add(left, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_pFind = new wxButton(this, kFind, wxString::FromUTF8("次を検索(&F)"));
    m_pSet = new wxButton(this, kSet, wxString::FromUTF8("フレーズ指定(&S)"));
    m_pRemove = new wxButton(this, kRemove, wxString::FromUTF8("フレーズ解除(&R)"));
    m_pSetAll = new wxButton(this, kSetAll, wxString::FromUTF8("全てを指定(&A)"));
    m_pRemoveAll = new wxButton(this, kRemoveAll, wxString::FromUTF8("全てを解除(&B)"));
    auto* close = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("閉じる"));
    for (wxButton* b : {m_pFind, m_pSet, m_pRemove, m_pSetAll, m_pRemoveAll, close})
        buttons->Add(b, 0, wxEXPAND | wxBOTTOM, 6);
    top->Add(buttons, 0, wxTOP | wxRIGHT, 10);
    SetSizerAndFit(top);
    m_pFind->SetDefault();
    fromModel();

    // An empty rectangle leaves the dialog at its default position.
    if (!editRect.IsEmpty()) {
        // GetFromWindow answers -1 when no display holds the window; the first display is used
        // then.
        const wxRect desk = wxDisplay(static_cast<unsigned>(std::max(wxDisplay::GetFromWindow(this), 0))).GetGeometry();
        const int caption = std::max(wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, this), 0);
        int32_t x = 0, y = 0;
        // wxRect's right and bottom lie inside the rectangle, hence the + 1: left 100 and width
        // 400 give GetRight 499 and an edge of 500.
        if (PlaceSearchDialog({editRect.GetLeft(), editRect.GetTop(), editRect.GetRight() + 1, editRect.GetBottom() + 1},
                              GetSize().x, GetSize().y,
                              {desk.GetLeft(), desk.GetTop(), desk.GetRight() + 1, desk.GetBottom() + 1}, side,
                              2 * caption, x, y))
            Move(x, y);
    }

    const auto changed = [this](wxCommandEvent&) {
        toModel();
        m_model.TextChanged();
        fromModel();
    };
    // Bound only after fromModel has filled the controls, so that building the dialog can't run
    // the handler and clear the permissions from Init. The kind list has no handler: its row is
    // read by the next toModel.
    m_pText->Bind(wxEVT_TEXT, changed);
    m_pCase->Bind(wxEVT_CHECKBOX, changed);
    m_pRegExp->Bind(wxEVT_CHECKBOX, changed);
    m_pFind->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoFindNext(); });
    m_pSet->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoSet(); });
    m_pRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoRemove(); });
    m_pSetAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoSetAll(); });
    m_pRemoveAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoRemoveAll(); });
    // The button and the window's close box both end in DoClose, so the model's Close runs either
    // way.
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoClose(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { DoClose(); });
}

// Without a chosen row GetSelection answers -1, which becomes row 0, so the model can index its
// table with it.
void CattrPhraseCollectDlg::toModel()
{
    m_model.m_text = SearchTextFromWx(m_pText->GetValue());
    m_model.m_bMatchCase = m_pCase->GetValue();
    m_model.m_bRegExp = m_pRegExp->GetValue();
    m_model.m_nKindRow = std::max(m_pKind->GetSelection(), 0);
}

// The search text is not written back: SetValue on a text control would send wxEVT_TEXT and enter
// the change handler again. Setting the check boxes and the choice from code sends no event.
void CattrPhraseCollectDlg::fromModel()
{
    m_pCase->SetValue(m_model.m_bMatchCase);
    m_pRegExp->SetValue(m_model.m_bRegExp);
    m_pKind->SetSelection(m_model.m_nKindRow);
    m_pFind->Enable(m_model.FindEnabled());
    m_pSet->Enable(m_model.SetEnabled());
    m_pSetAll->Enable(m_model.SetEnabled());
    m_pRemove->Enable(m_model.RemoveEnabled());
    m_pRemoveAll->Enable(m_model.RemoveEnabled());
}

// The kind shown may change here, because the model takes over the kind of a phrase it finds at
// the match.
void CattrPhraseCollectDlg::DoFindNext()
{
    toModel();
    m_model.FindNext();
    fromModel();
}

// The model moves on to the next match after a change, so the buttons and kind shown afterwards
// belong to that match.
void CattrPhraseCollectDlg::DoSet()
{
    toModel();
    m_model.Set();
    fromModel();
}

void CattrPhraseCollectDlg::DoRemove()
{
    toModel();
    m_model.Remove();
    fromModel();
}

// The batch run does not probe a match, so the kind row and the enabled buttons stay as they were.
void CattrPhraseCollectDlg::DoSetAll()
{
    toModel();
    m_model.SetAll();
    fromModel();
}

void CattrPhraseCollectDlg::DoRemoveAll()
{
    toModel();
    m_model.RemoveAll();
    fromModel();
}

// The model closes first, while its edit control is still in use. EndModal is valid only in a
// modal loop; otherwise the dialog is just hidden and stays alive.
void CattrPhraseCollectDlg::DoClose()
{
    m_model.Close();
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}
