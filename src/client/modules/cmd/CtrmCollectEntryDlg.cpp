/*
 * Shows the model's ranges, condition boxes and category list, and writes clicks back to it. The
 * handlers for ranges and boxes follow one order: storeList saves the list's ticks, the model
 * changes, and toControls redraws everything from the model. OK closes the dialog only when the
 * model confirms the choice.
 */
#include "modules/cmd/CtrmCollectEntryDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "notifex/CmsgApi.h"

namespace {
enum : int { kAll = 6441, kSelected = 6442, kCurrent = 6443, kList = 6649, kCheckAll = 6646, kClearAll = 6648 };
// Same order as m_range and the texts and ids in the constructor, since one index serves them all.
// It differs from the order of the control ids.
constexpr int kRanges[3] = {kTrmRangeAll, kTrmRangeCurrent, kTrmRangeSelected};
constexpr const char* kBoxTexts[CtrmCollectEntryModel::kBoxes] = {"ロック無し(&N)", "翻訳ロック(&T)", "ユーザーロック(&U)",
                                                                  "ブックマーク(&B)"};
}  // namespace

CtrmCollectEntryDlg::CtrmCollectEntryDlg(wxWindow* parent, CtrmCollectEntryModel& model, CmsgApi* messages)
    : wxDialog(parent, 797, wxString::FromUTF8("翻訳メモリ一括登録")), m_model(model), m_pMessages(messages)
{
    auto* ranges = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8("範囲"));
    const char* rangeTexts[3] = {"すべての文(&A)", "カレント文(&C)", "選択されている文(&S)"};
    const int rangeIds[3] = {kAll, kCurrent, kSelected};
    for (int i = 0; i < 3; ++i) {
        // Only the first button carries wxRB_GROUP, which starts the group; the two after it join
        // it and exclude one another.
        m_range[i] = new wxRadioButton(ranges->GetStaticBox(), rangeIds[i], wxString::FromUTF8(rangeTexts[i]),
                                       wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        ranges->Add(m_range[i], 0, wxALL, 3);
        const int range = kRanges[i];
        m_range[i]->Bind(wxEVT_RADIOBUTTON, [this, range](wxCommandEvent&) {
            // The ticks must be saved before the range changes, because the model files them under
            // the range it still holds. Afterwards toControls fills the list with another range's
            // categories.
            storeList();
            m_model.ChooseRange(range);
            toControls();
        });
    }
    auto* conditions = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8("条件"));
    for (int box = 0; box < CtrmCollectEntryModel::kBoxes; ++box) {
        m_boxes[box] = new wxCheckBox(conditions->GetStaticBox(), CtrmCollectEntryModel::kBoxIds[box],
                                      wxString::FromUTF8(kBoxTexts[box]));
        conditions->Add(m_boxes[box], 0, wxALL, 3);
        m_boxes[box]->Bind(wxEVT_CHECKBOX, [this, box](wxCommandEvent& e) {
            // toControls rebuilds the list even for a click on a condition box, so ticks not saved
            // here would be lost.
            storeList();
            m_model.SetBoxChecked(box, e.IsChecked());
            toControls();
        });
    }
    m_list = new wxListView(this, kList, wxDefaultPosition, wxSize(240, 120), wxLC_REPORT | wxLC_HRULES | wxLC_SINGLE_SEL);
    // No handler is bound to the list's own check events; its ticks stay in the control until
    // storeList fetches them.
    m_list->EnableCheckBoxes(true);
    m_list->AppendColumn(wxString::FromUTF8("名称"), wxLIST_FORMAT_LEFT, 220);
    m_checkAll = new wxButton(this, kCheckAll, wxString::FromUTF8("全選択(&L)"));
    m_clearAll = new wxButton(this, kClearAll, wxString::FromUTF8("全解除(&R)"));
    // No storeList is needed here, as CheckAll overwrites every tick anyway.
    m_checkAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.CheckAll(true);
        toControls();
    });
    m_clearAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.CheckAll(false);
        toControls();
    });

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(ranges, 0, wxEXPAND | wxALL, 5);
    left->Add(conditions, 0, wxEXPAND | wxALL, 5);
    auto* listButtons = new wxBoxSizer(wxHORIZONTAL);
    listButtons->Add(m_checkAll, 0, wxRIGHT, 5);
    listButtons->Add(m_clearAll);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(m_list, 1, wxEXPAND | wxALL, 5);
    right->Add(listButtons, 0, wxALL, 5);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(left, 0, wxEXPAND);
    body->Add(right, 1, wxEXPAND);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(body, 1, wxEXPAND);
    all->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(all);
    // The handler doesn't skip the event, so the standard OK handling of wxDialog doesn't run and
    // onOk alone decides whether the dialog closes.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOk(); }, wxID_OK);
    toControls();
    CentreOnParent();
}

void CtrmCollectEntryDlg::storeList()
{
    // Row i of the list is entry i of the model, because toControls inserts them in that order and
    // the list is never sorted.
    for (long i = 0; i < m_list->GetItemCount(); ++i) m_model.SetEntryChecked(static_cast<size_t>(i), m_list->IsItemChecked(i));
}

void CtrmCollectEntryDlg::toControls()
{
    for (int i = 0; i < 3; ++i) {
        // A click on a range the model refuses is undone here, since the button is set from the
        // model's range and not from the click.
        m_range[i]->Enable(m_model.IsRangeEnabled(kRanges[i]));
        m_range[i]->SetValue(m_model.GetRange() == kRanges[i]);
    }
    for (int box = 0; box < CtrmCollectEntryModel::kBoxes; ++box) {
        m_boxes[box]->SetValue(m_model.IsBoxChecked(box));
        m_boxes[box]->Enable(m_model.IsBoxEnabled(box));
    }
    // The list is built anew each time because its categories depend on the range; selection and
    // scroll position are not kept.
    m_list->DeleteAllItems();
    const auto& entries = m_model.GetEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const long item = m_list->InsertItem(static_cast<long>(i), wxString::FromUTF8(entries[i].name));
        m_list->CheckItem(item, entries[i].checked);
    }
    // The two buttons act on the list's ticks, so they are enabled and disabled together with it.
    const bool list = m_model.IsListEnabled();
    m_list->Enable(list);
    m_checkAll->Enable(list);
    m_clearAll->Enable(list);
}

void CtrmCollectEntryDlg::onOk()
{
    // Confirm counts the ticked categories, so the model needs the list's latest ticks first.
    storeList();
    // This copy is dropped when the function returns; the caller gets the confirmed choice from
    // the model's GetChoice.
    DtrmCollectChoice choice;
    int focus = 0;
    if (!m_model.Confirm(choice, focus)) {
        (m_pMessages ? *m_pMessages : CmsgApi::Shared()).Display(0x201u, CtrmCollectEntryModel::kNoCondition);
        // The pointer is tested because focus is 0 when no condition box is enabled, and then the
        // focus stays where it is.
        if (wxWindow* box = FindWindow(focus)) box->SetFocus();
        return;
    }
    EndModal(wxID_OK);
}
