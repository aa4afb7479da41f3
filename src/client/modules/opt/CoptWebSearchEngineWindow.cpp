/*
 * Builds the search-engine dialog in wxWidgets and moves values between its controls and the logic
 * object. The constructor lets the logic prepare its values first and then creates the controls
 * from them. Each test button and OK copy the controls back before calling the logic, so it works
 * on what is on the screen. The logic is held by reference and must outlive the window.
 */
#include "modules/opt/CoptWebSearchEngineWindow.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "modules/opt/CoptWebSearchEngineDlg.h"

namespace {

wxString fromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.c_str());
}

std::string toUtf8(const wxString& text)
{
    return text.ToStdString(wxConvUTF8);
}

}  // namespace

CoptWebSearchEngineWindow::CoptWebSearchEngineWindow(wxWindow* parent, CoptWebSearchEngineDlg& logic)
    : wxDialog(parent, wxID_ANY, fromUtf8("検索エンジン")), m_logic(logic)
{
    // Must run before the fields are made: in add mode it sets the title and URLs they start with.
    SetTitle(GetTitle() + fromUtf8(m_logic.OnInitDialog()));
    auto* grid = new wxFlexGridSizer(3, 6, 6);
    grid->AddGrowableCol(1);
    // Fills two of the grid's three cells in a row; the caller has to fill the third with a button
    // or a spacer, or the next label would move up into it.
    auto field = [&](const char* label, int id, const std::string& value) {
        grid->Add(new wxStaticText(this, wxID_ANY, fromUtf8(label)), 0, wxALIGN_CENTER_VERTICAL);
        auto* edit = new wxTextCtrl(this, id, fromUtf8(value), wxDefaultPosition, wxSize(320, -1));
        grid->Add(edit, 1, wxEXPAND);
        return edit;
    };
    m_pTitle = field("タイトル(&T):", IDC_TITLE, m_logic.m_strTitle);
    grid->AddSpacer(0);
    m_pSite = field("サイト(&S):", IDC_SITE, m_logic.m_strURL1);
    auto* testSite = new wxButton(this, IDC_TEST_SITE, fromUtf8("URL確認(&C)"));
    testSite->SetToolTip(fromUtf8(CoptWebSearchEngineDlg::kSiteTip));
    grid->Add(testSite);
    m_pKeyword = field("キーワード指定(&K):", IDC_KEYWORD, m_logic.m_strURL2);
    auto* testKeyword = new wxButton(this, IDC_TEST_KEYWORD, fromUtf8("URL確認(&D)"));
    testKeyword->SetToolTip(fromUtf8(CoptWebSearchEngineDlg::kKeywordTip));
    grid->Add(testKeyword);
    grid->Add(new wxStaticText(this, wxID_ANY, fromUtf8("キーワードエンコード(&N):")), 0, wxALIGN_CENTER_VERTICAL);
    m_pEncode = new wxChoice(this, IDC_ENCODE);
    for (const char* name : CoptWebSearchEngineDlg::kEncodings)
        m_pEncode->Append(name);
    // An index outside the four names shows the first one, UTF-8.
    m_pEncode->SetSelection(m_logic.m_nEncode >= 0 && m_logic.m_nEncode < 4 ? m_logic.m_nEncode : 0);
    grid->Add(m_pEncode);
    grid->AddSpacer(0);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);

    testSite->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        takeTexts();
        m_logic.TestSiteURL();
    });
    testKeyword->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        takeTexts();
        m_logic.TestKeywordURL();
    });
    // The handler does not skip the event, so wxDialog's own OK handling does not close the window
    // when a check fails.
    Bind(wxEVT_BUTTON, &CoptWebSearchEngineWindow::onOK, this, wxID_OK);
}

// After Cancel the logic may still hold texts taken over by a test button, so the caller should
// use them only on true.
bool CoptWebSearchEngineWindow::Run(CoptWebSearchEngineDlg& logic)
{
    CoptWebSearchEngineWindow window(wxGetActiveWindow(), logic);
    return window.ShowModal() == wxID_OK;
}

void CoptWebSearchEngineWindow::takeTexts()
{
    m_logic.m_strTitle = toUtf8(m_pTitle->GetValue());
    m_logic.m_strURL1 = toUtf8(m_pSite->GetValue());
    m_logic.m_strURL2 = toUtf8(m_pKeyword->GetValue());
    // Gives -1 when nothing is selected; OnOK turns that into 0.
    m_logic.m_nEncode = m_pEncode->GetSelection();
}

void CoptWebSearchEngineWindow::onOK(wxCommandEvent&)
{
    takeTexts();
    switch (m_logic.OnOK()) {
    case CoptWebSearchEngineDlg::kNone: EndModal(wxID_OK); return;
    case CoptWebSearchEngineDlg::kTitle: m_pTitle->SetFocus(); break;
    case CoptWebSearchEngineDlg::kSiteURL: m_pSite->SetFocus(); break;
    case CoptWebSearchEngineDlg::kKeywordURL: m_pKeyword->SetFocus(); break;
    }
    // Reached only after a refusal: the logic has trimmed its texts, and the fields now show the
    // values that were checked.
    m_pTitle->ChangeValue(fromUtf8(m_logic.m_strTitle));
    m_pSite->ChangeValue(fromUtf8(m_logic.m_strURL1));
    m_pKeyword->ChangeValue(fromUtf8(m_logic.m_strURL2));
}
