/*
 * Lets the user pick and manage translation styles: a list on the left and the selected style's
 * settings as an HTML page on the right. The model holds the entries, the selection and the
 * category, and the dialog redraws from it. New, Change, Copy and Delete end in refreshList, which
 * also updates the buttons and the page; a new selection updates just those two, and a category
 * click just the page. That click travels through the injected script and the message handler to
 * OnPageMessage. OK and Cancel tell the model first and then end the dialog.
 */
#include "project/CtoolTrsStyleDlg.h"

#include "modules/workassist/CtaMiroHtmlDlg.h"
#include "modules/opt/CoptOptionLauncher.h"
#include "notifex/CmsgApi.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/webview.h>

namespace {

constexpr int kIdList = 6447;
constexpr int kIdNew = 6448;
constexpr int kIdChange = 6449;
constexpr int kIdCopy = 6452;
constexpr int kIdDelete = 6450;
// The click script spells this name out itself, so the two must change together.
constexpr const char* kHandler = "brennicStyle";

// The page around the sections; its only script hands the category links' clicks to the dialog.
const char* const kTemplate = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<style>
body { font-family: sans-serif; font-size: 10pt; margin: 6px; }
.TABLE_HEADER { background: #dde4f0; font-weight: bold; }
.TABLE_TITLE { background: #eef1f7; }
.CATEGORY { font-size: 10pt; }
B.CATEGORY { color: #333; }
</style></head>
<body>%s</body></html>)";

// closest() finds the category link even when the click lands on an element inside it, and
// preventDefault keeps the view from following the link. The handler object is looked for directly
// on window first and then under window.webkit, because web view backends expose it in different
// places. Links without an id send nothing.
const char* const kClickScript =
    "document.addEventListener('click', function (e) {"
    "  var a = e.target.closest ? e.target.closest('a.CATEGORY') : null;"
    "  if (!a || !a.id) return;"
    "  e.preventDefault();"
    "  var h = window.brennicStyle || (window.webkit && window.webkit.messageHandlers.brennicStyle);"
    "  if (h) h.postMessage(a.id);"
    "}, true);";

}  // namespace

// The model is kept by reference and must outlive the dialog.
CtoolTrsStyleDlg::CtoolTrsStyleDlg(wxWindow* parent, CtoolTrsStyleModel& model, CtoolTrsStyleModel::OpenSheet openSheet)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(model),
      m_openSheet(std::move(openSheet))
{
    // Init runs before the caption, the mode and the entries are read from the model.
    m_model.Init();
    SetTitle(wxString::FromUTF8(m_model.Caption()));
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    m_pList = new wxListCtrl(this, kIdList, wxDefaultPosition, wxSize(210, 300), wxLC_REPORT | wxLC_SINGLE_SEL);
    m_pList->AppendColumn(wxString::FromUTF8("スタイル名"), wxLIST_FORMAT_LEFT, 100);
    m_pList->AppendColumn(wxString::FromUTF8("種別"), wxLIST_FORMAT_LEFT, 100);
    left->Add(m_pList, 1, wxEXPAND | wxBOTTOM, 6);
    auto* manage = new wxBoxSizer(wxHORIZONTAL);
    manage->Add(new wxButton(this, kIdNew, wxString::FromUTF8("新規(&N)")), 0, wxRIGHT, 4);
    manage->Add(new wxButton(this, kIdChange, wxString::FromUTF8("変更(&M)")), 0, wxRIGHT, 4);
    manage->Add(new wxButton(this, kIdCopy, wxString::FromUTF8("コピー(&C)")), 0, wxRIGHT, 4);
    manage->Add(new wxButton(this, kIdDelete, wxString::FromUTF8("削除(&D)")));
    left->Add(manage, 0, wxBOTTOM, 6);
    auto* ends = new wxBoxSizer(wxHORIZONTAL);
    ends->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 4);
    ends->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル")));
    left->Add(ends);
    top->Add(left, 0, wxEXPAND | wxALL, 8);
    // Done before SetSizerAndFit, because a sizer gives hidden windows no room and the fitted size
    // then leaves them out.
    if (m_model.IsChooseOnly()) {
        // Choose-only: the list and the two closing buttons are all there is.
        for (int id : {kIdNew, kIdChange, kIdCopy, kIdDelete})
            FindWindow(id)->Hide();
    }
    m_pHtml = new CtaMiroHtmlDlg(this, wxID_ANY, "StyleSettingTemp.html", 0);
    m_pHtml->SetMinSize(wxSize(420, 300));
    top->Add(m_pHtml, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);
    // Without a web view the dialog still works, but category clicks are not reported. The script
    // is registered before refreshList writes the first page, and it is injected again into each
    // page loaded later, so refreshPage need not add it.
    if (wxWebView* view = m_pHtml->GetWebView()) {
        view->AddScriptMessageHandler(kHandler);
        view->AddUserScript(kClickScript, wxWEBVIEW_INJECT_AT_DOCUMENT_END);
        view->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED,
                   [this](wxWebViewEvent& event) { OnPageMessage(event.GetString().utf8_string()); });
    }
    refreshList();

    // refreshList selects the model's own row in code, which raises this event too; the comparison
    // stops that from selecting and redrawing a second time.
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        if (static_cast<int>(event.GetIndex()) != m_model.GetSelection())
            SelectIndex(static_cast<int>(event.GetIndex()));
    });
    // Other keys are skipped on so that the list keeps its own keyboard handling.
    m_pList->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_DELETE && m_model.CanDelete())
            DoDelete();
        else
            event.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoNew(); }, kIdNew);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoChange(); }, kIdChange);
    // A double click or Enter on a row acts as the Change button, which choose-only mode hides.
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        if (!m_model.IsChooseOnly())
            DoChange();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoCopy(); }, kIdCopy);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoDelete(); }, kIdDelete);
    // These handlers do not skip the event, so the stock dialog handling of the two ids does not
    // close the window before the model has been told. Closing the window counts as Cancel.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoOk(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { DoCancel(); });
}

// Rebuilds the rows in the model's order, so that a row number is also the model's index; the
// selection handler relies on this.
void CtoolTrsStyleDlg::refreshList()
{
    m_pList->DeleteAllItems();
    const auto& entries = m_model.GetEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        m_pList->InsertItem(static_cast<long>(i), wxString::FromUTF8(entries[i].name));
        m_pList->SetItem(static_cast<long>(i), 1, wxString::FromUTF8(entries[i].kind));
    }
    // A negative selection means that no style is selected, and no row is highlighted.
    if (m_model.GetSelection() >= 0) {
        m_pList->SetItemState(m_model.GetSelection(), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_pList->EnsureVisible(m_model.GetSelection());
    }
    updateButtons();
    refreshPage();
}

void CtoolTrsStyleDlg::updateButtons()
{
    FindWindow(kIdNew)->Enable(!m_model.IsChooseOnly());
    FindWindow(kIdChange)->Enable(m_model.CanChange());
    FindWindow(kIdCopy)->Enable(m_model.CanChange());
    FindWindow(kIdDelete)->Enable(m_model.CanDelete());
}

// Writes the whole page anew, from the template and the model's current HTML.
void CtoolTrsStyleDlg::refreshPage()
{
    std::string page = kTemplate;
    // The marker is replaced by position and not through a format call, so percent signs in the
    // model's HTML stay as they are. The template must keep its marker: without it find returns
    // npos and replace throws.
    page.replace(page.find("%s"), 2, m_model.Html());
    m_pHtml->WriteHtml(page);
}

void CtoolTrsStyleDlg::SelectIndex(int index)
{
    m_model.Select(index);
    updateButtons();
    refreshPage();
}

void CtoolTrsStyleDlg::OnPageMessage(const std::string& id)
{
    const int category = CtoolTrsStyleModel::CategoryOfId(id);
    // A negative category marks an id that is not a category link's.
    if (category < 0)
        return;
    m_model.SetCategory(category);
    refreshPage();
}

void CtoolTrsStyleDlg::DoCopy()
{
    const std::string message = m_model.Copy();
    if (!message.empty())
        CmsgApi::Shared().Display(this, 0x201u, std::string_view(message));
    refreshList();
}

void CtoolTrsStyleDlg::DoNew() { showResult(m_model.New(m_openSheet)); }

void CtoolTrsStyleDlg::DoChange() { showResult(m_model.Change(m_openSheet)); }

// An empty message means there is nothing to tell. The list is rebuilt in both cases, so it shows
// whatever state the model was left in.
void CtoolTrsStyleDlg::showResult(const std::string& message)
{
    if (!message.empty())
        CmsgApi::Shared().Display(this, 0x201u, std::string_view(message));
    refreshList();
}

void CtoolTrsStyleDlg::DoDelete()
{
    // Tested here as well as in the button state, since DoDelete can be called directly.
    if (!m_model.CanDelete())
        return;
    if (CmsgApi::Shared().Display(this, 0x401u, std::string_view(m_model.DeleteQuestion())) != CmsgResult::kYes)
        return;
    m_model.Delete();
    refreshList();
}

// EndModal is valid only while the dialog runs modally. A modeless dialog is just hidden and stays
// alive for its owner to destroy.
void CtoolTrsStyleDlg::end(int code)
{
    if (IsModal())
        EndModal(code);
    else
        Hide();
}

void CtoolTrsStyleDlg::DoOk()
{
    m_model.Ok();
    end(wxID_OK);
}

void CtoolTrsStyleDlg::DoCancel()
{
    m_model.Cancel();
    end(wxID_CANCEL);
}

bool CtaMiroRunStyleDialog(wxWindow* parent, CdataAppParam& settings, CdataDocParam& params, int direction,
                           bool chooseOnly)
{
    // Declared before the dialog, so it is destroyed after it; the dialog refers to it throughout.
    CtoolTrsStyleModel model(settings, params, direction, chooseOnly);
    // The option sheet writes the options into the named style's file, never into the stored
    // settings in its place.
    CtoolTrsStyleDlg dialog(parent, model, [&settings, &params](std::string& name, bool fixed) {
        return CoptOptionLauncher::OpenForDocument(&settings, params, name, false, fixed);
    });
    return dialog.ShowModal() == wxID_OK;
}
