/*
 * Three dialogs around shared files: the list with its download, the display of the administrator
 * key, and the start-up question. In the first one the model owns tabs, rows, selection and
 * target, while the window mirrors them: each change goes to the model, then FillList or
 * updateReadButton shows the result. Position and column widths return to the model when that
 * dialog closes. The other two are small and keep no model.
 */
#include "CtoolSharedFilesDlg.h"

#include "commonvault/CsharedFileMgr.h"
#include "modules/opt/CoptDictWindows.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

wxString U(const std::string& text) { return wxString::FromUTF8(text); }

constexpr int kListId = 6556;
constexpr int kRefreshId = 6557;
constexpr int kTargetId = 6558;
constexpr int kCopyId = 6620;

}  // namespace

CtoolSharedFilesDlg::CtoolSharedFilesDlg(wxWindow* parent, CtoolSharedFilesModel& model,
                                         CtoolSharedFilesModel::Links links)
    : wxDialog(parent, wxID_ANY, U("共有ファイルの確認"), wxDefaultPosition, wxSize(520, 340),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(model), m_links(std::move(links))
{
    m_model.Load();
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_tabs = new wxNotebook(this, 6555);
    // The pages are empty and only supply the tabs; one list below them serves all tabs and is
    // refilled on a change.
    for (const std::string& title : m_model.Tabs())
        m_tabs->AddPage(new wxPanel(m_tabs, wxID_ANY, wxDefaultPosition, wxSize(0, 0)), U(title));
    top->Add(m_tabs, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
    m_list = new CoptDictList(this, kListId);
    m_list->InitImages();
    top->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(this, kRefreshId, U("リスト更新(&U)")), 0, wxRIGHT, 12);
    row->Add(new wxStaticText(this, 6559, U("対象：")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_targets = new wxChoice(this, kTargetId);
    for (const std::string& target : CtoolSharedFilesModel::Targets())
        m_targets->Append(U(target));
    row->Add(m_targets, 0, wxRIGHT, 12);
    row->AddStretchSpacer();
    m_read = new wxButton(this, wxID_OK, U("読み込む(&D)"));
    row->Add(m_read, 0, wxRIGHT, 6);
    row->Add(new wxButton(this, wxID_CANCEL, U("閉じる(&C)")));
    top->Add(row, 0, wxEXPAND | wxALL, 6);
    SetSizer(top);
    // Wide enough for the row of buttons whatever the font.
    const wxSize best = GetBestSize();
    // The width never drops below what the sizer needs: a best width of 700 wins over the default
    // 600.
    SetMinSize(wxSize(best.x, 240));
    SetSize(wxSize(std::max(600, best.x), std::max(340, best.y)));

    // The stored order is top, left, bottom, right, with the last two exclusive. An empty or
    // inverted rectangle fails the test and the default size stays.
    const auto& rect = m_model.m_rect;
    if (rect[2] > rect[0] && rect[3] > rect[1])
        SetSize(rect[1], rect[0], rect[3] - rect[1], rect[2] - rect[0]);
    // Set before the handlers are bound, so restoring the tab does not trigger a second fill;
    // FillList is called once below.
    m_tabs->SetSelection(static_cast<size_t>(m_model.GetTab()));
    m_targets->SetSelection(m_model.GetTarget());
    FillList();

    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        m_model.SetTab(e.GetSelection());
        FillList();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { FillList(); }, kRefreshId);
    m_targets->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_model.SetTarget(m_targets->GetSelection());
        updateReadButton();
    });
    // Rebuilds the flags of all rows from the list instead of applying the single event, so the
    // model's flags match the list by index whichever row changed.
    auto selectionChanged = [this](wxListEvent&) {
        std::vector<bool> selected(static_cast<size_t>(m_list->GetItemCount()));
        for (long i = 0; i < m_list->GetItemCount(); ++i)
            selected[static_cast<size_t>(i)] = m_list->GetItemState(i, wxLIST_STATE_SELECTED) != 0;
        m_model.SetSelected(std::move(selected));
        updateReadButton();
    };
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, selectionChanged);
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, selectionChanged);
    // The event is not skipped, so the toolkit's usual OK handling does not close the dialog after
    // a download.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRead(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { storeAndClose(); }, wxID_CANCEL);
    // The close box takes the same path as the close button, so position and widths are stored
    // either way.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { storeAndClose(); });
    m_tabs->SetFocus();
}

// Refills model and list for the current tab. The columns are rebuilt too, because their number
// and titles depend on the tab. Each row needs at least one text, as the first one creates the
// item and the others fill the following columns.
void CtoolSharedFilesDlg::FillList()
{
    m_model.FillList();
    m_list->DeleteAllItems();
    m_list->DeleteAllColumns();
    const auto& columns = m_model.Columns();
    for (size_t i = 0; i < columns.size(); ++i)
        m_list->AppendColumn(U(columns[i].title), columns[i].centred ? wxLIST_FORMAT_CENTRE : wxLIST_FORMAT_LEFT,
                             columns[i].width);
    std::vector<int> images;
    for (const auto& row : m_model.Rows()) {
        const long at = m_list->InsertItem(m_list->GetItemCount(), U(row.texts[0]), -1);
        for (size_t c = 1; c < row.texts.size(); ++c)
            m_list->SetItem(at, static_cast<int>(c), U(row.texts[c]));
        // One entry per row in list order, so that ShowImages can match images to rows by index.
        images.push_back(row.image);
    }
    m_list->ShowImages(images, m_model.ImageColumn());
    updateReadButton();
}

void CtoolSharedFilesDlg::updateReadButton() { m_read->Enable(m_model.CanRead()); }

// Downloads with the links given at construction, then refills the list so that the new states
// show. The busy cursor lasts until the function returns.
void CtoolSharedFilesDlg::OnRead()
{
    wxBusyCursor busy;
    m_model.Download(m_links);
    FillList();
}

void CtoolSharedFilesDlg::storeAndClose()
{
    const wxRect r = GetScreenRect();
    // GetBottom and GetRight name the last pixel inside, hence the +1. A top of 100 and a height
    // of 340 give 439, stored as 440, and the constructor gets 440 - 100 = 340 back.
    m_model.m_rect = {r.GetTop(), r.GetLeft(), r.GetBottom() + 1, r.GetRight() + 1};
    // The widths of the columns as the user left them, by title ("種類" only on the first tab).
    std::array<int, 5> widths = m_model.Widths();
    const auto& columns = m_model.Columns();
    // The position of a title here is its slot in the widths array. The titles must equal those of
    // the model's columns, or the width is not taken over.
    static const char* const kTitles[5] = {"名称", "種類", "状態", "更新", "場所"};
    for (size_t c = 0; c < columns.size() && static_cast<int>(c) < m_list->GetColumnCount(); ++c)
        for (int k = 0; k < 5; ++k)
            if (columns[c].title == kTitles[k])
                widths[static_cast<size_t>(k)] = m_list->GetColumnWidth(static_cast<int>(c));
    m_model.SetWidths(widths);
    m_model.Store();
    EndModal(wxID_CANCEL);
}

CtoolAdminKeyDlg::CtoolAdminKeyDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, U("管理者キーの確認"))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, U("あなたの管理者キー：")), 0, wxALL, 8);
    m_key = new wxTextCtrl(this, wxID_ANY, U(CadminInfoParser::GetOwnAdminInfoStr()), wxDefaultPosition,
                           wxSize(320, -1), wxTE_READONLY);
    top->Add(m_key, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    row->Add(new wxButton(this, kCopyId, U("コピー(&C)")), 0, wxRIGHT, 6);
    row->Add(new wxButton(this, wxID_CANCEL, U("閉じる")));
    top->Add(row, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CopyKey(); }, kCopyId);
}

// The locker opens the clipboard and closes it on return; if it could not be opened, nothing is
// copied. The clipboard takes ownership of the data object, so it must not be deleted here.
bool CtoolAdminKeyDlg::CopyKey()
{
    wxClipboardLocker lock;
    if (!lock)
        return false;
    return wxTheClipboard->SetData(new wxTextDataObject(m_key->GetValue()));
}

// askAgain may be null: the box is then ticked and the answer is not kept. Otherwise the integer
// must live as long as the dialog, since End writes to it.
CbootDLMsgDlg::CbootDLMsgDlg(wxWindow* parent, int* askAgain)
    : wxDialog(parent, wxID_ANY, U("共有ファイルの読み込み")), m_pAskAgain(askAgain)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, U("更新された共有ファイルがあります。\n今すぐ読み込みますか？")), 0,
             wxALL, 12);
    m_ask = new wxCheckBox(this, wxID_ANY, U("起動時にこのメッセージを表示する(&S)"));
    m_ask->SetValue(!askAgain || *askAgain != 0);
    top->Add(m_ask, 0, wxLEFT | wxRIGHT, 12);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    row->Add(new wxButton(this, wxID_YES, U("はい(&Y)")), 0, wxRIGHT, 6);
    row->Add(new wxButton(this, wxID_NO, U("いいえ(&N)")));
    top->Add(row, 0, wxEXPAND | wxALL, 12);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { End(wxID_OK); }, wxID_YES);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { End(wxID_CANCEL); }, wxID_NO);
    // Escape and the close box act as the No button and so also pass through End.
    SetEscapeId(wxID_NO);
}

// Callers receive wxID_OK for yes and wxID_CANCEL for no, not the ids of the buttons. The check
// box is saved for both answers.
void CbootDLMsgDlg::End(int code)
{
    if (m_pAskAgain)
        *m_pAskAgain = m_ask->GetValue() ? 1 : 0;
    EndModal(code);
}
