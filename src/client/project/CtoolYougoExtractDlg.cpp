/*
 * Drives a terminology extraction over one document and shows its results as they come. DoExtract
 * prepares the model and the controls and queues run, which asks the model for one sentence at a
 * time and yields to the event loop in between. The model reports rows through the listener to
 * showRow, and finish tells the outcome and restores the controls. The flag m_bRunning is shared
 * by all of these: clearing it is how a second click on the extract button stops the loop. Text
 * output, bookmarks and the stored filter go through the model and the optional hooks.
 */
#include "project/CtoolYougoExtractDlg.h"

#include "codepage/CodePage.h"
#include "modules/edit/CbookmarkEditDocument.h"
#include "modules/bookmark/CtoolYougoExtractBookmarkDlg.h"
#include "notifex/CmsgApi.h"
#include "project/CtaMiroApp.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr int kIdList = 6625;
constexpr int kIdGauge = 6626;
constexpr int kIdOutput = 6627;
constexpr int kIdBookmark = 6666;
constexpr int kIdFilter = 6631;

// The model's cells are Shift_JIS, and wxString is filled from UTF-8, so the text is converted on
// the way.
wxString wide(const std::string& sjis)
{
    std::string text;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, text);
    return wxString::FromUTF8(text);
}

}  // namespace

CtoolYougoExtractDlg::CtoolYougoExtractDlg(wxWindow* parent, CtoolYougoExtract& model, const std::string& documentPath,
                                           Hooks hooks)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("用語抽出"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(model),
      m_strPath(documentPath),
      m_hooks(std::move(hooks))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* doc = new wxBoxSizer(wxHORIZONTAL);
    doc->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("文書名：")), 0, wxRIGHT, 4);
    doc->Add(new wxStaticText(this, 6628, wxString::FromUTF8(documentPath)), 1);
    top->Add(doc, 0, wxEXPAND | wxALL, 8);
    auto* filter = new wxBoxSizer(wxHORIZONTAL);
    m_pFilterLabel = new wxStaticText(this, 6632, wxString::FromUTF8("抽出項目(&I)："));
    filter->Add(m_pFilterLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pFilter = new wxChoice(this, kIdFilter);
    for (const char* item : {"すべての候補", "用語に一致", "用語に不一致", "訳語なし"})
        m_pFilter->Append(wxString::FromUTF8(item));
    // A stored index outside 0 to 3, for example 7, falls back to the first item, as does a
    // missing hook.
    const int stored = m_hooks.loadFilter ? m_hooks.loadFilter() : 0;
    m_pFilter->SetSelection(stored >= 0 && stored <= 3 ? stored : 0);
    filter->Add(m_pFilter, 0, wxRIGHT, 16);
    m_pPositionLabel = new wxStaticText(this, 6630, wxString::FromUTF8("文番号："));
    filter->Add(m_pPositionLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pPosition = new wxStaticText(this, 6629, wxString(), wxDefaultPosition, wxSize(90, -1));
    filter->Add(m_pPosition, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(filter, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    // A document without sentences still gives the gauge a range of 1, not 0.
    m_pGauge = new wxGauge(this, kIdGauge, std::max(m_model.GetSentenceCount(), 1));
    top->Add(m_pGauge, 0, wxEXPAND | wxALL, 8);
    m_pList = new wxListCtrl(this, kIdList, wxDefaultPosition, wxSize(672, 260), wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    // Relative widths that add up to 48 and are scaled to about 640 pixels: 9 becomes 9 * 640 / 48
    // = 120, and 5 becomes 66 after integer division.
    const int widths[] = {9, 9, 5, 8, 9, 4, 4};
    const auto& titles = CtoolYougoExtract::Titles();
    for (size_t i = 0; i < titles.size(); ++i)
        m_pList->AppendColumn(wxString::FromUTF8(titles[i]), i == 5 ? wxLIST_FORMAT_CENTRE : wxLIST_FORMAT_LEFT,
                              widths[i] * 640 / 48);
    top->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Extraction sits on wxID_OK, and its handler below does not skip the event, so the stock
    // handling that would end the dialog is not reached.
    m_pExtract = new wxButton(this, wxID_OK, wxString::FromUTF8("抽出(&E)"));
    m_pOutput = new wxButton(this, kIdOutput, wxString::FromUTF8("テキスト出力(&T)"));
    m_pBookmark = new wxButton(this, kIdBookmark, wxString::FromUTF8("ブックマーク(&B)"));
    m_pClose = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("閉じる"));
    for (wxButton* button : {m_pExtract, m_pOutput, m_pBookmark})
        buttons->Add(button, 0, wxRIGHT, 6);
    buttons->AddStretchSpacer();
    buttons->Add(m_pClose);
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    // The listener captures this dialog, so DoClose takes it out of the model again.
    m_model.SetRowListener([this](int index, bool isNew) { showRow(index, isNew); });
    updateControls();

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoExtract(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onTextOutput(); }, kIdOutput);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_hooks.bookmark)
            m_hooks.bookmark(m_model.SentencesOfRecords());
    }, kIdBookmark);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoClose(); }, wxID_CANCEL);
    // While sentences are being extracted the loop in run still uses this window, so a close
    // request is refused.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (m_bRunning)
            event.Veto();
        else
            DoClose();
    });
}

// The same index addresses the model's record and the list row, so the two must stay in step. A
// new row gets all its cells; for a known one only the last column is written again.
void CtoolYougoExtractDlg::showRow(int index, bool isNew)
{
    const std::vector<std::string> cells = m_model.Row(static_cast<size_t>(index));
    if (isNew) {
        m_pList->InsertItem(index, wide(cells[0]));
        for (int c = 1; c < CtoolYougoExtract::kColumns - 1; ++c)
            m_pList->SetItem(index, c, wide(cells[static_cast<size_t>(c)]));
    }
    m_pList->SetItem(index, CtoolYougoExtract::kColumns - 1, wide(cells.back()));
}

// Derives every control's state from m_bRunning and the records, so it has to be called after
// either changes. Output and bookmarks need at least one record, and bookmarks also need their
// hook.
void CtoolYougoExtractDlg::updateControls()
{
    m_pExtract->SetLabel(wxString::FromUTF8(m_bRunning ? "中止(&E)" : "抽出(&E)"));
    m_pGauge->Show(m_bRunning);
    m_pPosition->Show(m_bRunning);
    m_pPositionLabel->Show(m_bRunning);
    const bool records = !m_model.GetRecords().empty();
    m_pOutput->Enable(!m_bRunning && records);
    m_pBookmark->Enable(!m_bRunning && records && m_hooks.bookmark);
    m_pClose->Enable(!m_bRunning);
    m_pFilter->Enable(!m_bRunning);
    m_pFilterLabel->Enable(!m_bRunning);
    Layout();
}

void CtoolYougoExtractDlg::DoExtract()
{
    if (m_bRunning) {
        // The run stops after its current sentence; the button comes back at its end.
        m_bRunning = false;
        m_pExtract->Disable();
        return;
    }
    m_bRunning = true;
    // The filter is handed over before Start, and its box is disabled during the run, so one run
    // works with one filter.
    m_model.SetFilter(m_pFilter->GetSelection());
    m_model.Start();
    m_pList->DeleteAllItems();
    m_pGauge->SetRange(std::max(m_model.GetSentenceCount(), 1));
    m_pGauge->SetValue(0);
    updateControls();
    // Queued rather than called, so that the click handler returns and the new control states can
    // be painted before the loop begins.
    CallAfter([this] { run(); });
}

void CtoolYougoExtractDlg::run()
{
    while (m_bRunning && m_model.ExtractNextSentence()) {
        // Clamped so that neither the gauge nor the "n / total" label goes past the last sentence.
        const int32_t sentence = std::min(m_model.GetSentence(), m_model.GetSentenceCount());
        m_pGauge->SetValue(sentence);
        m_pPosition->SetLabel(wxString::Format("%d / %d", sentence, m_model.GetSentenceCount()));
        // Handles pending events, among them a click on the extract button, whose cleared flag the
        // loop condition then sees. The argument makes a nested yield return quietly.
        if (wxTheApp)
            wxTheApp->Yield(true);
    }
    finish();
}

void CtoolYougoExtractDlg::RunAll()
{
    DoExtract();
    run();
}

void CtoolYougoExtractDlg::finish()
{
    // A run counts as interrupted only if the flag was cleared, sentences remain and the model has
    // no error. A stop during the last sentence therefore still gets the normal finish message,
    // and an error gets the model's own.
    if (!m_bRunning && m_model.GetSentence() < m_model.GetSentenceCount() && m_model.GetErrorCode() == 0)
        CmsgApi::Shared().Display(this, 0x201u, "用語抽出が中断されました。");
    else {
        const auto [text, kind] = m_model.FinishMessage();
        CmsgApi::Shared().Display(this, kind, std::string_view(text));
    }
    m_bRunning = false;
    m_pExtract->Enable();
    updateControls();
}

// False means the model returned an error text, which has been shown. Once the file is written the
// result is true, whatever the user answers about opening it.
bool CtoolYougoExtractDlg::WriteText(const std::string& path)
{
    const std::string error = m_model.WriteTsv(path);
    if (!error.empty()) {
        CmsgApi::Shared().Display(this, 0x201u, std::string_view("テキスト出力時にエラーが発生しました。\n" + error));
        return false;
    }
    if (CmsgApi::Shared().Display(this, 0x400u, "テキスト出力が完了しました。\r\n%s をメモ帳で開きますか?", path) ==
            CmsgResult::kYes &&
        m_hooks.openFile)
        m_hooks.openFile(path);
    return true;
}

void CtoolYougoExtractDlg::onTextOutput()
{
    const std::string proposed = CtoolYougoExtract::SuggestedTsvPath(m_strPath);
    wxFileDialog dialog(this, wxString::FromUTF8("テキスト出力"), wxString(), wxString::FromUTF8(proposed),
                        wxString::FromUTF8("テキスト ファイル (タブ区切り)(*.TSV *.TXT)|*.tsv;*.txt"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    std::string path = dialog.GetPath().utf8_string();
    // Looks for a dot in the file name only. Without a slash find_last_of gives npos, and adding 1
    // wraps to 0, the start of the path. "/a.b/out" becomes "/a.b/out.tsv", while "/a.b/out.txt"
    // stays.
    if (path.find('.', path.find_last_of('/') + 1) == std::string::npos)
        path += ".tsv";
    WriteText(path);
}

// The filter is stored on every close, even if no extraction was run.
void CtoolYougoExtractDlg::DoClose()
{
    if (m_hooks.saveFilter)
        m_hooks.saveFilter(m_pFilter->GetSelection());
    m_model.SetRowListener(nullptr);
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void CtoolYougoExtractDlg::ShowBookmarks(wxWindow* parent, CtaMiroEdit& edit,
                                         const std::vector<std::vector<int32_t>>& results)
{
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    // Declared before the dialog, which holds a pointer to it. If the application object is of
    // another class, the dialog gets a null bookmark manager.
    CbookmarkEditDocument document(edit);
    CtoolYougoExtractBookmarkDlg dialog(parent, results, &document, app ? app->GetBookmarkMgr() : nullptr);
    dialog.ShowModal();
}
