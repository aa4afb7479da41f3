/*
 * Builds the word count window and turns its buttons, context menu, drops and close requests into
 * calls on the model, whose counters the list shows and which reports back through the view
 * methods implemented here. Files are added through an open dialog or a drop, deleted through the
 * list's logic, and changed by handing the selected counters to the model. ShowRunning switches
 * the controls between idle and running, while cancel, close and the context menu ask the model
 * itself whether a count is in progress.
 */
#include "modules/wordcount/veskWordCountDialog.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/wordcount/CfileCustomOpenWordCountDlg.h"
#include "modules/wordcount/veskWordCountAskFileTypeDialog.h"
#include "modules/wordcount/veskWordCountListView.h"

#include <wx/button.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace vesk {

namespace {

// The add, delete and change ids serve both the buttons and the context menu entries.
enum : int { kList = 6595, kAdd = 6706, kDelete = 6707, kChange = 6708 };

wxString U(const char* text) { return wxString::FromUTF8(text); }

// Files dropped on the dialog go to its drop handling.
class CwordCountDropTarget : public wxFileDropTarget {
public:
    explicit CwordCountDropTarget(WordCountDialog& dialog) : m_dialog(dialog) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override
    {
        std::vector<std::wstring> files;
        for (const auto& name : names)
            files.push_back(name.ToStdWstring());
        m_dialog.OnDropFiles(files);
        return true;
    }

private:
    WordCountDialog& m_dialog;
};

}  // namespace

// The model is constructed before the list exists. Its posting function reads m_list when called,
// not when created, so nothing may be posted until the constructor body has made the list.
WordCountDialog::WordCountDialog(wxWindow* parent, IwordCountHost& host)
    : wxDialog(parent, wxID_ANY, U("英文ワードカウント"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_host(host),
      // The end of a count goes through the list's queue, behind the row changes posted before it.
      m_model(host, *this, [this](std::function<void()> call) { m_list->CallAfter(std::move(call)); })
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(this, wxID_ANY,
                                   U("[追加] ボタン、またはこのダイアログに直接ドロップしてファイルを追加してください。"
                                     "[開始] ボタンを押すとワードカウントを開始します。"));
    label->Wrap(FromDIP(800));
    top->Add(label, 0, wxALL, 10);
    m_list = new WordCountListView(this, kList);
    m_list->SetMinSize(FromDIP(wxSize(840, 240)));
    top->Add(m_list, 1, wxLEFT | wxRIGHT | wxEXPAND, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* add = new wxButton(this, kAdd, U("追加(&A)..."));
    auto* change = new wxButton(this, kChange, U("変更(&C)..."));
    auto* remove = new wxButton(this, kDelete, U("削除(&D)"));
    m_start = new wxButton(this, wxID_OK, U("開始"));
    auto* close = new wxButton(this, wxID_CANCEL, U("閉じる"));
    row->Add(add, 0, wxRIGHT, 6);
    row->Add(change, 0, wxRIGHT, 6);
    row->Add(remove);
    row->AddStretchSpacer();
    row->Add(m_start, 0, wxRIGHT, 6);
    row->Add(close);
    top->Add(row, 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(top);
    // The start button is left out because it must stay usable during a count, when it is labelled
    // as the stop button.
    m_idleOnly = {add, change, remove, close};
    // Neither Enter nor Escape starts or closes anything.
    SetAffirmativeId(wxID_NONE);
    SetEscapeId(wxID_NONE);

    Bind(wxEVT_BUTTON, &WordCountDialog::OnAddFiles, this, kAdd);
    Bind(wxEVT_BUTTON, &WordCountDialog::OnChangeFileSettings, this, kChange);
    Bind(wxEVT_BUTTON, &WordCountDialog::OnDeleteFiles, this, kDelete);
    // Menu entries send a different event type from buttons, so each shared handler is bound a
    // second time.
    Bind(wxEVT_MENU, &WordCountDialog::OnAddFiles, this, kAdd);
    Bind(wxEVT_MENU, &WordCountDialog::OnChangeFileSettings, this, kChange);
    Bind(wxEVT_MENU, &WordCountDialog::OnDeleteFiles, this, kDelete);
    Bind(wxEVT_BUTTON, &WordCountDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &WordCountDialog::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &WordCountDialog::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &WordCountDialog::OnCharHook, this);
    Bind(wxEVT_CONTEXT_MENU, &WordCountDialog::OnContextMenu, this);

    // The window takes ownership of the drop target, which therefore cannot outlive the dialog it
    // refers to.
    SetDropTarget(new CwordCountDropTarget(*this));
    // The list is attached to the model's counters last, once both exist.
    m_list->GetLogic().SetItemsSource(m_model.GetCounters());
}

void WordCountDialog::Run(wxWindow* parent, IwordCountHost& host)
{
    WordCountDialog dialog(parent, host);
    dialog.CentreOnParent();
    dialog.ShowModal();
}

void WordCountDialog::ShowMessage(const std::wstring& text, bool information)
{
    wxMessageBox(wxString(text), GetTitle(), wxOK | (information ? wxICON_INFORMATION : wxICON_WARNING), this);
}

void WordCountDialog::ShowException(const Exception& exception)
{
    // Exception types other than information and warning get the error icon.
    const long icon = exception.GetType() == ExceptionType::Information ? wxICON_INFORMATION
                      : exception.GetType() == ExceptionType::Warning   ? wxICON_WARNING
                                                                        : wxICON_ERROR;
    wxMessageBox(wxString(exception.GetMessage()), GetTitle(), wxOK | icon, this);
}

// Switches the idle-only buttons, list editing and the start button's label together, so that they
// always agree about the running state.
void WordCountDialog::ShowRunning(bool running)
{
    for (wxWindow* window : m_idleOnly)
        window->Enable(!running);
    m_list->GetLogic().SetEditable(!running);
    m_start->SetLabel(U(running ? "中断" : "開始"));
}

// The answers reach param only on OK, so false means it still holds the initial values.
bool WordCountDialog::AskFileType(WordCountAskFileTypeParam& param)
{
    WordCountAskFileTypeDialog ask(this);
    return ask.DoModal(&param) == wxID_OK;
}

void WordCountDialog::OnDropFiles(const std::vector<std::wstring>& names) { m_model.DropFiles(names); }

void WordCountDialog::OnAddFiles(wxCommandEvent&)
{
    CdataAppParam* settings = m_host.GetAppParam();
    // Without settings the open dialog cannot be built. The access violation text is shown as a
    // warning through the usual exception display, and nothing is thrown.
    if (!settings) {
        std::wstring text;
        GetAccessViolationText(text);
        ShowException(Exception(text, __FILE__, __LINE__, ExceptionType::Warning));
        return;
    }
    CfileCustomOpenWordCountDlg open(this, *settings, m_host.GetXmlServices(), m_host.HasConversionLibrary());
    // An empty path is treated like a cancelled dialog, so the model never receives a file without
    // a name from here.
    if (open.ShowModal() != wxID_OK || open.GetPath().empty())
        return;
    m_model.AddFile(open.GetPath().ToStdWstring(), open.GetEncodingIndex(), open.GetEnglishPosition());
}

void WordCountDialog::OnChangeFileSettings(wxCommandEvent&)
{
    // A failure raised while the settings change is shown here, so that it does not travel on into
    // the event loop.
    try {
        m_model.ChangeFileSettings(m_list->GetLogic().GetSelectedCounters());
    } catch (const Exception& e) {
        ShowException(e);
    }
}

void WordCountDialog::OnDeleteFiles(wxCommandEvent&) { m_list->GetLogic().DeleteSelected(); }

// The press goes to the model in both states. The event is not skipped, so the default OK handling
// does not close the dialog.
void WordCountDialog::OnOK(wxCommandEvent&) { m_model.OnOK(); }

void WordCountDialog::OnCancel(wxCommandEvent&)
{
    // The close button is disabled during a count, and this check also covers a cancel event that
    // arrives by another way.
    if (!m_model.IsRunning())
        EndModal(wxID_CANCEL);
}

void WordCountDialog::OnClose(wxCloseEvent& event)
{
    // A close that cannot be vetoed goes through even while a count is running; an ordinary one is
    // refused until the count ends.
    if (m_model.IsRunning() && event.CanVeto()) {
        event.Veto();
        return;
    }
    EndModal(wxID_CANCEL);
}

void WordCountDialog::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Returning without Skip swallows the key before the focused control sees it, so Enter does
    // not press a focused button either. Other keys continue as normal.
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE)
        return;
    event.Skip();
}

void WordCountDialog::OnContextMenu(wxContextMenuEvent& event)
{
    // The menu leads to the same handlers as the disabled buttons, so it must not open during a
    // count.
    if (m_model.IsRunning())
        return;
    wxMenu menu;
    menu.Append(kAdd, U("追加(&A)..."));
    menu.Append(kChange, U("変更(&C)..."));
    menu.Append(kDelete, U("削除(&D)"));
    // A menu opened from the keyboard may carry no position. That default is passed on
    // unconverted, letting wxWidgets use the mouse position; a real position is in screen
    // coordinates and PopupMenu expects client ones.
    const wxPoint at = event.GetPosition() == wxDefaultPosition ? wxDefaultPosition : ScreenToClient(event.GetPosition());
    PopupMenu(&menu, at);
}

}  // namespace vesk
