/*
 * Shows a document's defined words in a list and runs the commands that edit them. The commands
 * change the dialog's own copy in m_model, then rebuild the rows with UpdateList and recompute
 * what is allowed with UpdateControls; only onOk passes the copy to the manager. A row number is
 * the word's position in the model's list, which lets selections go straight to the model. Paste
 * is split: the GUI thread reads the clipboard, CdefwordPasteJob merges on a worker, and posted
 * events bring its question and its end back here. m_bPasting tells whether that worker's result
 * is still wanted.
 */
#include "modules/assist/CdefwordSetupDlg.h"

#include "modules/assist/CdefwordEditDlg.h"
#include "modules/defword/CdefwordAssignor.h"
#include "modules/defword/CdefwordExtractor.h"
#include "modules/defword/CdefwordMgr.h"
#include "modules/settings/RegisteredMessages.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/thread.h>

namespace {

// The context menu's commands (804).
enum { kMenuAdd = 36174, kMenuChange, kMenuDelete, kMenuCopy, kMenuPaste };

constexpr int kColumnWidth = 122;

// Expects UTF-8. The word fields are Shift-JIS and have to pass through DefwordUtf8 first, as in
// OnCopy and OnSearch; GetRowTexts has already converted its texts.
wxString U(const std::string& utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

// Builds the controls, then the paste job, then the event bindings, and fills the list last,
// because UpdateList and UpdateControls use m_list, m_count and the buttons without checking that
// they exist.
CdefwordSetupDlg::CdefwordSetupDlg(wxWindow* parent, CdefwordMgr* mgr, CdefwordSetupModel model, const std::string& docTitle)
    : wxDialog(parent, wxID_ANY, U("定義語"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_pMgr(mgr), m_model(std::move(model))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxBoxSizer(wxHORIZONTAL);
    title->Add(new wxStaticText(this, wxID_ANY, U("文書名：")), 0, wxRIGHT, 4);
    title->Add(new wxStaticText(this, wxID_ANY, U(docTitle)), 1);
    top->Add(title, 0, wxEXPAND | wxALL, 8);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this);
    // Controls inside a wxStaticBoxSizer are created as children of its static box, not of the
    // dialog.
    m_use = new wxCheckBox(group->GetStaticBox(), kIdUse, U("定義語を使用する(&U)"));
    group->Add(m_use, 0, wxALL, 4);
    // Three columns of 122 plus 24 give a list 390 wide, so the columns fit with some room to
    // spare.
    m_list = new wxListCtrl(group->GetStaticBox(), kIdList, wxDefaultPosition, wxSize(3 * kColumnWidth + 24, 260),
                            wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    m_list->AppendColumn(U("見出し語"), wxLIST_FORMAT_LEFT, kColumnWidth);
    m_list->AppendColumn(U("訳語"), wxLIST_FORMAT_LEFT, kColumnWidth);
    m_list->AppendColumn(U("意味素性"), wxLIST_FORMAT_LEFT, kColumnWidth);
    group->Add(m_list, 1, wxEXPAND | wxALL, 4);
    middle->Add(group, 1, wxEXPAND | wxRIGHT, 8);

    auto* side = new wxBoxSizer(wxVERTICAL);
    // Each button is also kept in m_buttons, which is where GetButton and therefore UpdateControls
    // look it up. An extra button needs an entry in the table of UpdateControls as well, or its
    // enabling never changes.
    auto addButton = [&](int id, const char* text) {
        auto* button = new wxButton(this, id, U(text));
        side->Add(button, 0, wxEXPAND | wxBOTTOM, 4);
        m_buttons.push_back(button);
        return button;
    };
    wxButton* extract = addButton(kIdExtract, "単語抽出(&E)");
    addButton(kIdSearch, "文書内を検索(&S)");
    addButton(kIdReadTranFile, "訳語読み込み(&F)");
    side->Add(new wxStaticLine(this), 0, wxEXPAND | wxTOP | wxBOTTOM, 6);
    addButton(kIdAdd, "登録(&R)");
    addButton(kIdChange, "変更(&M)");
    addButton(kIdDelete, "削除(&D)");
    side->Add(new wxStaticLine(this), 0, wxEXPAND | wxTOP | wxBOTTOM, 6);
    addButton(kIdCopy, "コピー(&C)");
    addButton(kIdPaste, "貼り付け(&V)");
    // Without pattern files there is no extraction; the sizer closes the gap.
    if (!CdefwordExtractor::CanExtract()) extract->Hide();
    middle->Add(side, 0);
    top->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    m_count = new wxStaticText(this, wxID_ANY, wxString());
    bottom->Add(m_count, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
    bottom->Add(new wxStaticText(this, wxID_ANY, U("この文書固有の訳語を定義します")), 1, wxALIGN_CENTER_VERTICAL);
    bottom->Add(new wxButton(this, wxID_OK, U("OK")), 0, wxRIGHT, 4);
    bottom->Add(new wxButton(this, wxID_CANCEL, U("キャンセル")), 0);
    top->Add(bottom, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    // The fitted size can exceed the fixed minimum, for example with a larger font, so the larger
    // value wins in each direction: a fitted 460 x 470 becomes 500 x 470.
    SetMinSize(wxSize(std::max(500, GetSize().x), std::max(439, GetSize().y)));
    SetSize(GetMinSize());

    // SetValue sends no checkbox event, so the controls follow the flag only through the
    // UpdateControls call at the end.
    m_use->SetValue(m_model.m_bUseDefword);
    // Both callbacks run on the worker thread. They touch no control and only post to the dialog,
    // which also keeps the worker from blocking on the GUI thread while Stop waits there to join
    // it.
    m_paste = std::make_unique<CdefwordPasteJob>(
        [this] {
            // The message box runs later on the GUI thread, while the worker sleeps in
            // waitForAnswer until Answer hands it the button.
            CallAfter([this] {
                const int answer =
                    ShowDefwordMessage("同じ見出し語で内容の異なる登録がありますが、上書きで貼り付けを行いますか？",
                                       EdefwordMessage::kYesNoCancel | EdefwordMessage::kIconQuestion |
                                           EdefwordMessage::kDefaultButton2);
                if (m_paste) m_paste->Answer(answer);
            });
        },
        [this] {
            // The worker's end reaches the dialog as the registered message, on the GUI thread.
            auto* done = new wxThreadEvent(wxEVT_THREAD);
            done->SetExtraLong(static_cast<long>(RegisteredMessage::Register(RegisteredMessage::kUpdateDefwordList)));
            // wxQueueEvent takes ownership of the event and may be called from a worker thread.
            wxQueueEvent(this, done);
        });
    // Thread events are told apart by the registered message number in their extra long. Others
    // are skipped so that further handlers still see them.
    Bind(wxEVT_THREAD, [this](wxThreadEvent& event) {
        if (event.GetExtraLong() ==
            static_cast<long>(RegisteredMessage::Register(RegisteredMessage::kUpdateDefwordList)))
            onPasteDone();
        else
            event.Skip();
    });

    // The flag goes into the model at once because GetEnabled reads it there: without the tick,
    // the list and the editing commands are disabled.
    m_use->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_model.m_bUseDefword = m_use->GetValue();
        UpdateControls();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExtract(); }, kIdExtract);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSearch(); }, kIdSearch);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReadTranFile(); }, kIdReadTranFile);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditDefword(false); }, kIdAdd);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditDefword(true); }, kIdChange);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, kIdDelete);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCopy(); }, kIdCopy);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPaste(); }, kIdPaste);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOk(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { endDialog(wxID_CANCEL); }, wxID_CANCEL);
    // Closing by the title bar takes the same path as the cancel button, so a running paste is
    // stopped there too.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { endDialog(wxID_CANCEL); });
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { EditDefword(false); }, kMenuAdd);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { EditDefword(true); }, kMenuChange);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnDelete(); }, kMenuDelete);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnCopy(); }, kMenuCopy);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnPaste(); }, kMenuPaste);
    // What may be done depends on the number of selected rows, so selecting and deselecting both
    // recompute it.
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateControls(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateControls(); });
    // A double click or Enter bypasses the button's disabled state, so the same condition is
    // tested here: exactly one row selected, the use flag set and no paste running.
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        if (m_model.GetEnabled(static_cast<int>(GetSelectedRows().size()), m_bPasting).change) EditDefword(true);
    });
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent&) { onContextMenu(); });
    UpdateList();
    UpdateControls();
}

// The worker's callbacks post to this dialog, so the worker has to be joined while the dialog
// still exists. Stopping again after endDialog does no harm.
CdefwordSetupDlg::~CdefwordSetupDlg()
{
    if (m_paste) m_paste->Stop();
}

// Answers null for an id that has no button, such as kIdUse or kIdList.
wxButton* CdefwordSetupDlg::GetButton(int id) const
{
    for (wxButton* button : m_buttons)
        if (button->GetId() == id) return button;
    return nullptr;
}

// The search starts before the first row (-1) and continues from each hit, so the rows come in
// ascending order and front() is the topmost selected one.
std::vector<int> CdefwordSetupDlg::GetSelectedRows() const
{
    std::vector<int> rows;
    for (long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item >= 0;
         item = m_list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(item));
    return rows;
}

void CdefwordSetupDlg::SelectRows(const std::vector<int>& rows)
{
    // The mask names the two states to change and the value 0 clears them; the second loop then
    // sets both on the wanted rows.
    for (long item = 0; item < m_list->GetItemCount(); ++item) m_list->SetItemState(item, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    for (int row : rows) m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    if (!rows.empty()) m_list->EnsureVisible(rows.front());
    UpdateControls();
}

// Rebuilds all rows from the model. This drops the selection, so callers follow it with SelectRows
// or UpdateControls. Freezing holds back repainting until the rows are complete.
void CdefwordSetupDlg::UpdateList()
{
    m_list->Freeze();
    m_list->DeleteAllItems();
    for (int i = 0; i < m_model.m_listDefword.GetCount(); ++i) {
        const auto texts = m_model.GetRowTexts(i);
        const long item = m_list->InsertItem(i, U(texts[0]));
        m_list->SetItem(item, 1, U(texts[1]));
        m_list->SetItem(item, 2, U(texts[2]));
    }
    m_list->Thaw();
    m_count->SetLabel(U(m_model.GetCountText()));
}

// Applies the model's rules to the controls. It has to run after each change of the selection, the
// use flag, the word list or m_bPasting. The use checkbox is left alone, so the list can be
// switched on again.
void CdefwordSetupDlg::UpdateControls()
{
    const auto e = m_model.GetEnabled(static_cast<int>(GetSelectedRows().size()), m_bPasting);
    m_list->Enable(e.list);
    const std::pair<int, bool> states[] = {{kIdExtract, e.extract}, {kIdSearch, e.search}, {kIdReadTranFile, e.readTranFile},
                                           {kIdAdd, e.add},         {kIdChange, e.change}, {kIdDelete, e.remove},
                                           {kIdCopy, e.copy},       {kIdPaste, e.paste}};
    for (const auto& [id, enabled] : states)
        if (wxButton* button = GetButton(id)) button->Enable(enabled);
    // During a paste this button is the way to stop it, so its label changes with m_bPasting;
    // OnPaste makes the same distinction.
    GetButton(kIdPaste)->SetLabel(U(m_bPasting ? "中止" : "貼り付け(&V)"));
    if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(e.ok);
}

// Runs the edit dialog for a new word or, with change set, for the topmost selected one. The list
// is touched only after OK, through ApplyEdit.
void CdefwordSetupDlg::EditDefword(bool change)
{
    CdefwordEditModel edit(change, m_model.m_bEJ);
    // Stays 0 when adding, where ApplyEdit does not use it.
    int position = 0;
    const std::vector<int> selected = GetSelectedRows();
    if (change && !selected.empty()) {
        position = selected.front();
        const CdataDefinedWordRecord& word = *m_model.m_listDefword.GetAt(position);
        edit.m_strWord = word.m_strWord;
        edit.m_strTran = word.m_strTran;
        // The record holds a semantic code while the edit model works with the display name, so
        // the code is translated for the current direction.
        edit.m_strSemanticName = GetMeaningName(word.m_strSemantic, m_model.m_bEJ);
    }
    CdefwordEditDlg dialog(this, edit);
    if (dialog.ShowModal() == wxID_OK) {
        const int row = m_model.ApplyEdit(change, position, dialog.GetRecord());
        UpdateList();
        // The row can differ from the edited position when the headword was found elsewhere in the
        // list; -1 means that nothing was added and there is no row to select.
        if (row >= 0) SelectRows({row});
    }
    m_list->SetFocus();
    UpdateControls();
}

// With ask false the rows go without a question. Any answer other than Yes leaves the list as it
// is.
void CdefwordSetupDlg::OnDelete(bool ask)
{
    if (ask && wxMessageBox(U("選択中の定義語を削除しますが、よろしいですか？"), U("定義語の削除"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    m_model.Remove(GetSelectedRows());
    UpdateList();
    if (m_list->GetItemCount() > 0) m_list->EnsureVisible(0);
    m_list->SetFocus();
    UpdateControls();
}

void CdefwordSetupDlg::OnCopy()
{
    const std::string text = m_model.CopyText(GetSelectedRows());
    // If the clipboard cannot be opened, the copy is silently dropped.
    if (!wxTheClipboard->Open()) return;
    // The clipboard takes ownership of the data object. CopyText answers Shift-JIS, hence the
    // conversion.
    wxTheClipboard->SetData(new wxTextDataObject(U(DefwordUtf8(text))));
    wxTheClipboard->Close();
}

void CdefwordSetupDlg::OnPaste()
{
    // A second press during a paste means stop. Stop joins the worker, and with m_bPasting cleared
    // onPasteDone takes nothing from it.
    if (m_bPasting) {
        m_paste->Stop();
        m_bPasting = false;
        UpdateControls();
        return;
    }
    // The clipboard is read here, on the GUI thread; the worker gets the text.
    std::string text;
    // When the clipboard cannot be opened or holds no Unicode text, the text stays empty. The
    // worker then ends at once without a result, and its end message resets the controls as usual.
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data))
            text = DefwordSjis(data.GetText().utf8_string());
        wxTheClipboard->Close();
    }
    m_bPasting = true;
    UpdateControls();
    m_paste->Start(m_model.m_listDefword, text, m_model.m_bEJ);
}

void CdefwordSetupDlg::onPasteDone()
{
    if (!m_bPasting) return;  // stopped meanwhile: nothing of it is taken
    // The end message is posted from inside the worker, which may still be returning. Joining it
    // first makes its plain result fields readable here.
    m_paste->Finish();
    m_bPasting = false;
    // A paste that was cancelled at the question or had no text is not applied, and the model
    // keeps its list.
    if (m_paste->IsApplied()) {
        m_model.m_listDefword = m_paste->GetList();
        UpdateList();
        SelectRows(m_paste->GetSelect());
        if (m_paste->HitLimit()) ShowDefwordLimitMessage();
    }
    UpdateControls();
    m_list->SetFocus();
}

void CdefwordSetupDlg::OnExtract()
{
    DdefwordExtractSource source;
    CdefwordExtractor extractor;
    IdefwordHost* host = GetDefwordHost();
    // Without a manager, owner, host or sentences the default-constructed extractor runs instead,
    // so this case too is reported through its result code.
    if (m_pMgr && m_pMgr->GetOwner() && host && host->GetSentences(*m_pMgr->GetOwner(), source))
        extractor = CdefwordExtractor(std::move(source));
    const int result = extractor.Run();
    // Shows the message for the result and lets the candidates in only when the run succeeded and
    // found some.
    if (CdefwordSetupModel::ReportExtract(result, !extractor.GetCandidates().empty())) {
        m_model.AddCandidates(extractor.GetCandidates());
        UpdateList();
        if (m_list->GetItemCount() > 0) m_list->EnsureVisible(0);
    }
    UpdateControls();
}

void CdefwordSetupDlg::OnSearch()
{
    const std::vector<int> selected = GetSelectedRows();
    const CdataDefinedWordRecord* word = selected.empty() ? nullptr : m_model.m_listDefword.GetAt(selected.front());
    IdefwordHost* host = GetDefwordHost();
    // Nothing to look for or nowhere to look: the command ends without a message.
    if (!word || word->m_strWord.empty() || !m_pMgr || !m_pMgr->GetOwner() || !host) return;
    if (!host->FindInOriginal(*m_pMgr->GetOwner(), word->m_strWord))
        wxMessageBox(U("原文中に \"" + DefwordUtf8(word->m_strWord) + "\" は見つかりませんでした。"), U("定義語"),
                     wxOK | wxICON_INFORMATION, this);
}

void CdefwordSetupDlg::OnReadTranFile()
{
    wxFileDialog dialog(this, U("訳振りファイル選択"), wxString(), wxString(),
                        U("テキスト ファイル (タブ区切り)(*.TSV *.TXT) |*.tsv;*.txt|テキスト ファイル (カンマ区切り)(*.CSV *.TXT) |*.csv;*.txt"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    // *.txt appears in both filters, so the chosen filter and not the extension decides the
    // separator: index 0 is tab, anything else is passed as 1 for comma.
    CdefwordAssignorWithFile assignor(m_model.m_listDefword, dialog.GetPath().utf8_string(), dialog.GetFilterIndex() == 0 ? 0 : 1,
                                      m_model.m_bEJ);
    const int result = assignor.Run();
    // The assignor's list replaces the model's only after a run with result 0; an interrupted or
    // failed run leaves the words as they were.
    if (CdefwordSetupModel::ReportReadTranFile(result, static_cast<int>(assignor.GetChanged().size()))) {
        m_model.m_listDefword = assignor.GetList();
        UpdateList();
        if (m_list->GetItemCount() > 0) m_list->EnsureVisible(0);
    }
    UpdateControls();
}

// Uses the same GetEnabled as the buttons, so menu and buttons agree. The chosen command arrives
// at the dialog's wxEVT_MENU bindings.
void CdefwordSetupDlg::onContextMenu()
{
    wxMenu menu;
    const auto e = m_model.GetEnabled(static_cast<int>(GetSelectedRows().size()), m_bPasting);
    menu.Append(kMenuAdd, U("登録(&R)"))->Enable(e.add);
    menu.Append(kMenuChange, U("変更(&M)"))->Enable(e.change);
    menu.Append(kMenuDelete, U("削除(&D)"))->Enable(e.remove);
    menu.AppendSeparator();
    menu.Append(kMenuCopy, U("コピー(&C)"))->Enable(e.copy);
    menu.Append(kMenuPaste, U("貼り付け(&V)"))->Enable(e.paste);
    PopupMenu(&menu);
}

void CdefwordSetupDlg::onOk()
{
    // Guards the commit even if OK arrives while its button is disabled: the words must not be
    // handed over before the paste is merged or stopped.
    if (m_bPasting) return;
    m_model.m_bUseDefword = m_use->GetValue();
    if (m_pMgr) m_pMgr->Commit(m_model.m_listDefword, m_model.m_bUseDefword);
    EndModal(wxID_OK);
}

void CdefwordSetupDlg::endDialog(int code)
{
    // A running paste is abandoned and its worker joined before the dialog goes.
    if (m_paste) m_paste->Stop();
    m_bPasting = false;
    // EndModal is valid only inside ShowModal; a dialog shown modeless is hidden instead.
    if (IsModal()) EndModal(code);
    else Hide();
}
