#include "lexkit/LexkitDlg.h"

#include <vector>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "lexkit/Lexkit.h"

CdicToolDlg::CdicToolDlg(wxWindow* parent, CengineWorker& worker, Mode mode, const std::string& dictionary)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(mode == Mode::Compile ? "辞書一括登録" : "辞書ソース出力")),
      m_worker(worker), m_mode(mode)
{
    const bool compile = mode == Mode::Compile;
    m_from = new wxTextCtrl(this, wxID_ANY, compile ? wxString() : wxString::FromUTF8(dictionary), wxDefaultPosition,
                            wxSize(360, -1));
    m_to = new wxTextCtrl(this, wxID_ANY, compile ? wxString::FromUTF8(dictionary) : wxString(), wxDefaultPosition,
                          wxSize(360, -1));
    m_log = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(360, 120));
    // The file the user names is the source to compile or the source to write; the dictionary side
    // is filled from the document's writable dictionary.
    wxTextCtrl* file = compile ? m_from : m_to;
    auto* browse = new wxButton(this, wxID_ANY, wxString::FromUTF8("参照(&B)..."));
    auto* grid = new wxFlexGridSizer(3, 6, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(compile ? "辞書ソース(&S)" : "辞書(&D)")), 0,
              wxALIGN_CENTER_VERTICAL);
    grid->Add(m_from, 1, wxEXPAND);
    // The browse button goes into the row of the field it serves: the first when compiling, the
    // second when writing out. The other row gets an empty cell, because the grid fills its three
    // columns in order and a gap would pull the next label into the wrong column.
    if (compile)
        grid->Add(browse);
    else
        grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(compile ? "登録先の辞書(&D)" : "出力先(&O)")), 0,
              wxALIGN_CENTER_VERTICAL);
    grid->Add(m_to, 1, wxEXPAND);
    if (compile)
        grid->AddSpacer(0);
    else
        grid->Add(browse);
    // file is a local of the constructor, so the handler captures it by value; the control it
    // points to is a child of the dialog and lives as long as the dialog does.
    browse->Bind(wxEVT_BUTTON, [this, file](wxCommandEvent&) { chooseFile(file); });
    auto* runButton = new wxButton(this, wxID_ANY, wxString::FromUTF8("実行(&E)"));
    // wxID_CANCEL makes wxDialog end the modal loop by itself, also on Escape, so no handler is
    // bound.
    auto* close = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("閉じる"));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(runButton, 0, wxRIGHT, 6);
    buttons->Add(close);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(grid, 0, wxEXPAND | wxALL, 10);
    all->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("ログ")), 0, wxLEFT, 10);
    all->Add(m_log, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    all->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(all);
    runButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { run(); });
    CentreOnParent();
}

namespace {
// A function-local static is built on first use, so a hook can be set before any dialog exists.
CdicToolDlg::FileAnswer& FileAnswerHook()
{
    static CdicToolDlg::FileAnswer hook;
    return hook;
}
}  // namespace

void CdicToolDlg::SetFileAnswerHook(FileAnswer hook) { FileAnswerHook() = std::move(hook); }

void CdicToolDlg::chooseFile(wxTextCtrl* field)
{
    const bool compile = m_mode == Mode::Compile;
    // Start where the field points, or beside the dictionary when it is still empty.
    wxFileName start(field->GetValue());
    // With the field empty only the folder is taken from the dictionary path: "/home/u/dict/USER"
    // gives the folder "/home/u/dict" and no file name.
    if (field->GetValue().empty())
        start.Assign(wxFileName((compile ? m_to : m_from)->GetValue()).GetPath(), wxString());
    FileQuestion question{compile ? "辞書ソースの選択" : "辞書ソースの出力先", start.GetFullPath().utf8_string(),
                          "テキストファイル (*.txt)|*.txt|すべてのファイル (*.*)|*.*", !compile};
    // A hook that answers nothing counts as a cancelled dialog: the field keeps its text.
    if (FileAnswerHook()) {
        if (const auto path = FileAnswerHook()(question))
            field->SetValue(wxString::FromUTF8(*path));
        return;
    }
    // Writing a source asks before overwriting, while compiling accepts only a file that exists.
    wxFileDialog dialog(this, wxString::FromUTF8(question.title), start.GetPath(), start.GetFullName(),
                        wxString::FromUTF8(question.filter),
                        question.save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        field->SetValue(dialog.GetPath());
}

void CdicToolDlg::run()
{
    std::vector<std::string> log;
    const std::string from = m_from->GetValue().utf8_string(), to = m_to->GetValue().utf8_string();
    if (m_mode == Mode::Compile)
        LexkitCompile(m_worker, from, to, log);
    else
        LexkitDecompile(m_worker, from, to, log);
    // The tool runs to its end before the list is filled, so no line appears while it is working.
    for (const std::string& line : log) m_log->Append(wxString::FromUTF8(line));
}

CdicToolDlgs::CdicToolDlgs(void* parent, CengineWorker* worker, std::string userFolder)
    : m_pParent(parent), m_pWorker(worker), m_strUserFolder(std::move(userFolder))
{
}

void CdicToolDlgs::CreateDicCompDlg()
{
    // The dialog keeps a reference to the worker, so without one it cannot be built and the
    // command does nothing.
    if (!m_pWorker) return;
    CdicToolDlg(static_cast<wxWindow*>(m_pParent), *m_pWorker, CdicToolDlg::Mode::Compile, m_strUserFolder).ShowModal();
}

void CdicToolDlgs::CreateDicDecompDlg()
{
    if (!m_pWorker) return;
    CdicToolDlg(static_cast<wxWindow*>(m_pParent), *m_pWorker, CdicToolDlg::Mode::Decompile, m_strUserFolder).ShowModal();
}

void CdicToolDlgs::CreateDicConvDlg()
{
    wxMessageBox(wxString::FromUTF8("英⇔日変換はこの環境では利用できません。"), wxString::FromUTF8("英⇔日変換"),
                 wxOK | wxICON_INFORMATION, static_cast<wxWindow*>(m_pParent));
}
