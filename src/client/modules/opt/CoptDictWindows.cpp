/*
 * Builds the wxWidgets side of the dictionary page: its two lists with their buttons, the dialog
 * for a new dictionary and the property sheet. Build lays out the controls in the page's window
 * and then connects them to the CoptDictPage, which refreshes the share images through a list sink
 * and receives colour changes. Install puts the dialogs into the shared CoptPageHooks, from where
 * they are called. The dialogs defined here are modal, live on the stack of the function that runs
 * them, and work on logic or data that the caller owns and must keep alive until they return.
 */
#include "modules/opt/CoptDictWindows.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "commonvault/CsharedFileMgr.h"
#include "modules/fileoperation/CfileOperationDlgs.h"
#include "modules/opt/CoptColorButton.h"
#include "modules/opt/CoptDictPage.h"
#include "modules/opt/CoptDictRenameDlg.h"
#include "modules/opt/CoptPageHooks.h"
#include "modules/opt/CoptUtil.h"
#include "modules/opt/CoptWxPage.h"
#include "notifex/CmsgApi.h"

namespace {

wxString fromUtf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }
std::string toUtf8(const wxString& text) { return text.ToStdString(wxConvUTF8); }

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
wxColour colourOf(uint32_t rgb) { return wxColour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// One 16 x 16 share image on the mask colour.
wxBitmap shareImage(int which)
{
    // This grey is the background and, through SetMask below, the transparent part, so nothing
    // visible may be drawn in it.
    const wxColour mask(0xC0, 0xC0, 0xC0);
    wxBitmap bitmap(16, 16);
    {
        // The inner block ends the memory DC before SetMask, because the bitmap must no longer be
        // selected into a DC when its mask is made.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(mask));
        dc.Clear();
        // The pen: a slanted body and its tip.
        dc.SetPen(wxPen(wxColour(0, 0, 128), 2));
        dc.DrawLine(3, 13, 11, 5);
        dc.SetPen(wxPen(*wxBLACK, 1));
        dc.DrawLine(2, 14, 4, 12);
        // Image 0 is the pen alone. Image 2 is image 1 with a red stroke across it, so it needs
        // the person too; image 3 adds only the question mark.
        if (which == 1 || which == 2) {
            // A person: head and shoulders at the bottom right.
            dc.SetPen(wxPen(wxColour(0, 96, 0), 1));
            dc.SetBrush(wxBrush(wxColour(0, 160, 0)));
            dc.DrawCircle(12, 9, 2);
            dc.DrawRectangle(9, 12, 7, 3);
        }
        if (which == 2) {
            dc.SetPen(wxPen(wxColour(200, 0, 0), 2));
            dc.DrawLine(1, 1, 15, 15);
        }
        if (which == 3) {
            dc.SetTextForeground(wxColour(200, 0, 0));
            dc.SetFont(wxFont(wxFontInfo(9).Bold()));
            dc.DrawText("?", 10, 0);
        }
    }
    bitmap.SetMask(new wxMask(bitmap, mask));
    return bitmap;
}

void setWidths(wxListCtrl* list, const std::vector<int>& percents)
{
    const int width = list->GetClientSize().GetWidth();
    int used = 0;
    const int columns = list->GetColumnCount();
    for (int i = 0; i < columns; ++i) {
        // The last column takes what is left, including what the integer division drops: at width
        // 333 with {45, 35} and three columns the widths are 149, 116 and 68.
        const int w = i + 1 < columns && i < static_cast<int>(percents.size()) ? width * percents[i] / 100 : width - used;
        list->SetColumnWidth(i, std::max(w, 0));
        used += w;
    }
}

}  // namespace

CoptDictList::CoptDictList(wxWindow* parent, int id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxSize(220, 170),
                 wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxLC_NO_SORT_HEADER)
{
}

void CoptDictList::InitImages()
{
    // Build calls this only when sharing is on, so m_bImages also tells ShowImages whether there
    // is a share column.
    if (m_bImages)
        return;
    auto* images = new wxImageList(16, 16, true, 4);
    for (int i = 0; i < 4; ++i)
        images->Add(shareImage(i));
    // The control takes ownership of the image list and deletes it. The order of the Add calls
    // makes an image's index equal to the number shareImage takes.
    AssignImageList(images, wxIMAGE_LIST_SMALL);
    m_bImages = true;
}

void CoptDictList::ShowImages(const std::vector<int>& images, int column)
{
    if (!m_bImages || column >= GetColumnCount())
        return;
    // Stops at the shorter of the two, so a vector that doesn't match the list's row count reaches
    // no missing row.
    for (size_t row = 0; row < images.size() && static_cast<long>(row) < GetItemCount(); ++row) {
        // Clears the image of the first column, so that only the share column shows one.
        SetItemImage(static_cast<long>(row), -1);
        if (images[row] >= 0)
            SetItemColumnImage(static_cast<long>(row), column, images[row]);
    }
}

void CoptDictWindows::Build(CoptWxPage& w, CoptDictPage& page)
{
    using P = CoptDictPage;
    const bool sharing = page.IsSharing();
    wxBoxSizer* lists = w.Row(w.GetMainSizer());

    wxBoxSizer* left = w.Column(lists);
    w.Label(left, "利用できる辞書(&V):");
    auto* avail = new CoptDictList(&w, P::IDC_AVAIL_LIST);
    left->Add(avail, 1, wxEXPAND | wxALL, 3);
    w.Register(P::IDC_AVAIL_LIST, avail);
    wxBoxSizer* availButtons = w.Row(left);
    w.Button(availButtons, P::IDC_NEW, "新規(&N)...");
    w.Button(availButtons, P::IDC_FILE, "ファイル(&F)...");
    w.Button(availButtons, P::IDC_RENAME_AVAIL, "名称変更(&O)...");
    wxBoxSizer* availMore = w.Row(left);
    w.Label(availMore, "色(&L):", P::IDC_COLOR_AVAIL_LABEL);
    auto* availColour = new CoptColorButton(&w, P::IDC_COLOR_AVAIL);
    availMore->Add(availColour, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    w.Register(P::IDC_COLOR_AVAIL, availColour);
    w.Button(availMore, P::IDC_PROP_AVAIL, "プロパティ(&E)...");
    w.Button(availMore, P::IDC_OP_AVAIL, "辞書操作(&K)...");

    wxBoxSizer* middle = w.Column(lists, 0);
    // The stretch spacers above and below keep the two buttons vertically centred between the
    // lists.
    middle->AddStretchSpacer();
    w.Button(middle, P::IDC_ADD, "追加(&A) ->");
    w.Button(middle, P::IDC_REMOVE, "<- 解除(&R)");
    middle->AddStretchSpacer();

    wxBoxSizer* right = w.Column(lists);
    w.Label(right, "使用中の辞書(&S):");
    wxBoxSizer* usedRow = w.Row(right);
    auto* used = new CoptDictList(&w, P::IDC_USED_LIST);
    usedRow->Add(used, 1, wxEXPAND | wxALL, 3);
    w.Register(P::IDC_USED_LIST, used);
    wxBoxSizer* upDown = w.Column(usedRow, 0);
    w.Button(upDown, P::IDC_UP, "上へ(&U)");
    w.Button(upDown, P::IDC_DOWN, "下へ(&D)");
    wxBoxSizer* usedButtons = w.Row(right);
    w.Button(usedButtons, P::IDC_RENAME_USED, "名称変更(&M)...");
    w.Button(usedButtons, P::IDC_WRITE, "読込辞書(&I)");
    w.Button(usedButtons, P::IDC_YOUGO, "用語集指定(&X)");
    wxBoxSizer* usedMore = w.Row(right);
    w.Label(usedMore, "色(&C):", P::IDC_COLOR_USED_LABEL);
    auto* usedColour = new CoptColorButton(&w, P::IDC_COLOR_USED);
    usedMore->Add(usedColour, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    w.Register(P::IDC_COLOR_USED, usedColour);
    w.Button(usedMore, P::IDC_PROP_USED, "プロパティ(&P)...");
    w.Button(usedMore, P::IDC_OP_USED, "辞書操作(&Q)...");

    wxSizer* learn = w.Group(w.GetMainSizer(), "学習辞書");
    w.Check(learn, P::IDC_USE_LEARN, "学習辞書を使用する(&J)");
    wxBoxSizer* modes = w.Row(learn);
    w.Radio(modes, P::IDC_LEARN, "学習する(&G)", true);
    w.Radio(modes, P::IDC_NO_LEARN, "学習しない（読込専用）(&H)", false);
    wxBoxSizer* path = w.Row(learn);
    w.Label(path, "学習辞書(&Y):", P::IDC_LEARN_LABEL);
    w.Edit(path, P::IDC_LEARN_PATH);
    w.Button(path, P::IDC_BROWSE, "参照(&B)...");
    wxBoxSizer* bottom = w.Row(w.GetMainSizer());
    bottom->AddStretchSpacer();
    w.Button(bottom, P::IDC_RESET, "このページの設定をリセット(&X)");

    // Columns: with sharing a share column of images, and the terminology mark in the list in use.
    auto column = [](wxListCtrl* list, const char* text, int align, int width) {
        list->AppendColumn(fromUtf8(text), align == 0 ? wxLIST_FORMAT_LEFT : wxLIST_FORMAT_CENTRE, width);
    };
    column(avail, "辞書名", 0, sharing ? 90 : 110);
    column(avail, "種別", 0, sharing ? 70 : 110);
    column(used, "辞書名", 0, sharing ? 70 : 95);
    column(used, "種別", 0, sharing ? 60 : 85);
    // The share column must come before the terminology column, because the list sink below
    // addresses it as index 2 in both lists. Without sharing, index 2 of the list in use is the
    // terminology column, but then no images are loaded and ShowImages returns before touching it.
    if (sharing) {
        column(avail, "共有", 1, 60);
        column(used, "共有", 1, 50);
        avail->InitImages();
        used->InitImages();
    }
    column(used, "用語集", 1, 50);
    // Each vector has one percentage fewer than its list has columns, as setWidths gives the last
    // column the rest: with sharing the list in use has four columns and three percentages,
    // without it three and two.
    const std::vector<int> usedPercents = sharing ? std::vector<int>{40, 25, 15} : std::vector<int>{45, 35};
    const std::vector<int> availPercents = sharing ? std::vector<int>{55, 30} : std::vector<int>{60};
    // The percentages are captured by value because the handler outlives Build. Skip lets the
    // control do its own resize work as well.
    used->Bind(wxEVT_SIZE, [used, usedPercents](wxSizeEvent& event) {
        setWidths(used, usedPercents);
        event.Skip();
    });
    avail->Bind(wxEVT_SIZE, [avail, availPercents](wxSizeEvent& event) {
        setWidths(avail, availPercents);
        event.Skip();
    });
    // An id other than that of the list in use selects the available list. The sink holds plain
    // pointers to both controls, so it must not be called once the window has destroyed them.
    page.SetListSink([&page, used, avail](int id) {
        CoptDictList* list = id == CoptDictPage::IDC_USED_LIST ? used : avail;
        list->ShowImages(page.ShareImages(id), 2);
    });
    // The colour buttons' notices end here: the page takes the colour for the selected row.
    w.Bind(EVT_OPT_SHEET_REQUEST, [&page](wxCommandEvent& event) {
        // Other requests are skipped so that event processing goes on to later handlers. For a
        // colour change the button's ID tells the page which of the two buttons was used.
        if (event.GetInt() != EoptRequest::OPTREQ_COLOR_CHANGED) {
            event.Skip();
            return;
        }
        auto* button = dynamic_cast<CoptColorButton*>(event.GetEventObject());
        if (button)
            page.OnColorChanged(button->GetId(), button->GetColor());
    });
}

CoptDictCreateDlg::CoptDictCreateDlg(wxWindow* parent, CoptDictCreate& logic)
    : wxDialog(parent, wxID_ANY, fromUtf8(CoptDictCreate::kCaption)), m_logic(logic)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, 6, 6);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, fromUtf8("辞書名(&D):")), 0, wxALIGN_CENTER_VERTICAL);
    m_name = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(260, -1));
    grid->Add(m_name, 1, wxEXPAND);
    // The grid has three columns: label, edit, button. The name row has no button, so a spacer
    // must fill its last cell, or the file label would move up into it.
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, fromUtf8("ファイル名(&P):")), 0, wxALIGN_CENTER_VERTICAL);
    m_file = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(260, -1));
    grid->Add(m_file, 1, wxEXPAND);
    auto* browse = new wxButton(this, wxID_ANY, fromUtf8("参照(&B)..."));
    grid->Add(browse);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 12);
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, "OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, fromUtf8("キャンセル")));
    buttons->Realize();
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizerAndFit(sizer);
    browse->Bind(wxEVT_BUTTON, &CoptDictCreateDlg::onBrowse, this);
    // Takes the place of the default OK handling of wxDialog, which would end the dialog even
    // after TryAccept returned false.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (TryAccept())
            EndModal(wxID_OK);
    }, wxID_OK);
}

bool CoptDictCreateDlg::TryAccept()
{
    std::string name = toUtf8(m_name->GetValue());
    std::string file = toUtf8(m_file->GetValue());
    const CoptDictCreate::Outcome outcome = m_logic.OnOK(name, file);
    // Both texts go back into the edits whatever the outcome, so a change OnOK makes to them also
    // shows when the dialog stays open.
    m_name->SetValue(fromUtf8(name));
    m_file->SetValue(fromUtf8(file));
    if (outcome.accepted)
        return true;
    // A refusal may come without a message; the focus still moves to the field the outcome names,
    // where a value other than Name means the file edit.
    if (!outcome.message.empty())
        CoptUtil::ShowMessage(CoptDictCreate::kCaption, outcome.message, CmsgType::kBox | CmsgType::kError);
    wxTextCtrl* edit = outcome.focus == CoptDictCreate::Field::Name ? m_name : m_file;
    edit->SetFocus();
    edit->SelectAll();
    return false;
}

void CoptDictCreateDlg::onBrowse(wxCommandEvent&)
{
    CoptFileAsk ask;
    ask.m_bSave = true;
    ask.m_strTitle = CoptDictCreate::kCaption;
    ask.m_strFile = m_logic.BrowseProposal(toUtf8(m_file->GetValue()));
    // Drops the first character, the dot: .abc becomes abc. The empty case is split off because
    // substr(1) throws on an empty string.
    ask.m_strDefaultExt = m_logic.GetExtension().empty() ? std::string() : m_logic.GetExtension().substr(1);
    ask.m_strFilter = m_logic.Filter();
    std::string chosen;
    const auto& askFile = CoptPageHooks::Get().askFile;
    // The edit changes only when a hook is installed and reports a choice; otherwise the typed
    // path stays.
    if (askFile && askFile(ask, chosen))
        m_file->SetValue(fromUtf8(chosen));
}

bool CoptDictCreateDlg::Run(CoptDictCreate& logic)
{
    // The dialog holds the logic by reference, so what OnOK did to it is still there for the
    // caller after the dialog is gone.
    CoptDictCreateDlg dialog(wxGetActiveWindow(), logic);
    dialog.m_name->SetFocus();
    return dialog.ShowModal() == wxID_OK;
}

namespace {

wxListCtrl* reportList(wxWindow* parent, const char* first, int firstWidth, const char* second, int secondWidth)
{
    auto* list = new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(360, 160),
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_SORT_HEADER | wxLC_HRULES);
    list->AppendColumn(fromUtf8(first), wxLIST_FORMAT_LEFT, firstWidth);
    list->AppendColumn(fromUtf8(second), wxLIST_FORMAT_LEFT, secondWidth);
    // Each resize gives half of the width to the first column and the rest to the second, so the
    // widths passed in hold only until the first size event.
    list->Bind(wxEVT_SIZE, [list](wxSizeEvent& event) {
        setWidths(list, {50});
        event.Skip();
    });
    return list;
}

wxWindow* generalPage(wxWindow* book, const CoptDictPropData& d)
{
    auto* page = new wxPanel(book);
    auto* grid = new wxFlexGridSizer(2, 6, 10);
    grid->AddGrowableCol(1);
    // Holds pointers into d rather than copies, so the loop can recognise the colour row by
    // address; comparing the text would also match another field with the same content.
    const std::pair<const char*, const std::string*> fields[] = {
        {"辞書名:", &d.m_strName},         {"種別:", &d.m_strKind},          {"辞書色:", &d.m_strColorCode},
        {"使用状態:", &d.m_strUseState},   {"ファイル名:", &d.m_strFileName}, {"場所:", &d.m_strFolder},
        {"サイズ:", &d.m_strSize},         {"作成日時:", &d.m_strCreated},    {"更新日時:", &d.m_strModified},
    };
    for (const auto& [label, value] : fields) {
        grid->Add(new wxStaticText(page, wxID_ANY, fromUtf8(label)), 0, wxALIGN_CENTER_VERTICAL);
        if (value == &d.m_strColorCode) {
            // The swatch beside the colour code.
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            auto* swatch = new wxPanel(page, wxID_ANY, wxDefaultPosition, wxSize(32, 16), wxBORDER_SIMPLE);
            swatch->SetBackgroundColour(colourOf(d.m_crColor));
            row->Add(swatch, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
            row->Add(new wxTextCtrl(page, wxID_ANY, fromUtf8(*value), wxDefaultPosition, wxSize(120, -1),
                                    wxTE_READONLY | wxBORDER_NONE), 1, wxEXPAND);
            grid->Add(row, 1, wxEXPAND);
            continue;
        }
        grid->Add(new wxTextCtrl(page, wxID_ANY, fromUtf8(*value), wxDefaultPosition, wxSize(300, -1),
                                 wxTE_READONLY | wxBORDER_NONE), 1, wxEXPAND);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 12);
    page->SetSizer(sizer);
    return page;
}

wxWindow* detailsPage(wxWindow* book, const CoptDictPropData& d)
{
    auto* page = new wxPanel(book);
    wxListCtrl* list = reportList(page, "プロパティ", 150, "値", 200);
    // The labels set the number of rows. A label with no value at its index keeps an empty second
    // cell, and surplus values are ignored.
    for (size_t i = 0; i < d.m_labels.size(); ++i) {
        const long row = list->InsertItem(static_cast<long>(i), fromUtf8(d.m_labels[i]));
        if (i < d.m_values.size())
            list->SetItem(row, 1, fromUtf8(d.m_values[i]));
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND | wxALL, 12);
    page->SetSizer(sizer);
    return page;
}

wxWindow* sharePage(wxWindow* book, const CoptDictPropData& d, CsharedFileMgr& manager)
{
    auto* page = new wxPanel(book);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(page, wxID_ANY, fromUtf8("管理者：")), 0, wxLEFT | wxTOP, 12);
    wxListCtrl* list = reportList(page, "ユーザ", 150, "所属", 200);
    sizer->Add(list, 1, wxEXPAND | wxALL, 12);
    // The two parts are joined without a separator, so the folder must already end in one.
    std::string path = d.m_strFolder + d.m_strFileName;
    // Cuts as many characters from the end as the extension has: a path of 9 with an extension of
    // 4 keeps 5. The min keeps the unsigned subtraction from wrapping. The manager calls below
    // take this shortened path.
    path = path.substr(0, path.size() - std::min(path.size(), CoptUtil::GetFileExt(path).size()));
    const bool known = manager.IsExist(d.m_nDirection, path);
    std::vector<std::string> keys;
    const int code = known ? manager.GetAdminInfoArray(d.m_nDirection, path, keys) : 0;
    // The code is also 0 for a file the manager doesn't know, so a successful read needs both
    // conditions.
    const bool read = known && code == 0;
    long row = 0;
    for (const std::string& key : keys) {
        const std::string account = CadminInfoParser::ExtractUserAccount(key);
        const std::string host = CadminInfoParser::ExtractNetBiosName(key);
        // Keys lacking an account or a host are passed over, and row advances only after a
        // complete entry, so the list has no gaps.
        if (account.empty() || host.empty())
            continue;
        list->InsertItem(row, fromUtf8(account));
        list->SetItem(row++, 1, fromUtf8(host));
    }
    // The ini file is looked for only when the file is known but its administrators couldn't be
    // read; the write permission is asked only when they could.
    const bool ini = known && !read && manager.IsExistIniFile(d.m_nDirection, path);
    // The element belongs to this function, which deletes it after the one query. A null element
    // counts as permission 0.
    CsharedFileElement* element = read ? manager.CreateElmObjFromNetPath(d.m_nDirection, path) : nullptr;
    const int permission = element ? element->CheckWritePermission() : 0;
    delete element;
    bool logged = false;
    // Besides the text, this call settles through logged whether an error entry is due. That entry
    // carries the permission result when the administrators were read, otherwise the code of the
    // read.
    const std::string access = CoptDictPropData::ShareAccessText(known, read, ini, permission, logged);
    if (logged)
        manager.WriteErrorLog("src/client/modules/opt/optdictpropsharepage", 0, read ? permission : code, path, 0);
    auto* accessRow = new wxBoxSizer(wxHORIZONTAL);
    accessRow->Add(new wxStaticText(page, wxID_ANY, fromUtf8("アクセス権：")), 0, wxRIGHT, 6);
    accessRow->Add(new wxStaticText(page, wxID_ANY, fromUtf8(access)));
    sizer->Add(accessRow, 0, wxALL, 12);
    page->SetSizer(sizer);
    return page;
}

}  // namespace

CoptDictPropSheet::CoptDictPropSheet(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, fromUtf8("辞書のプロパティ"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
}

bool CoptDictPropSheet::AddDictPages()
{
    // Checked before anything is created, so a call without data leaves the dialog as it was.
    if (!m_pData)
        return false;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_book = new wxNotebook(this, wxID_ANY);
    m_book->AddPage(generalPage(m_book, *m_pData), fromUtf8("全般"));
    if (m_pData->m_bUserDict) {
        m_book->AddPage(detailsPage(m_book, *m_pData), fromUtf8("詳細"));
        CsharedFileMgr* manager = CsharedFileMgr::GetInstance();
        // The share page needs a user dictionary, a manager, active sharing and a registered path.
        // The path is shortened as in sharePage, and the two must stay alike, or the page would be
        // offered for one path and filled from another.
        if (manager && CoptPageHooks::IsSharingActive()) {
            std::string path = m_pData->m_strFolder + m_pData->m_strFileName;
            path = path.substr(0, path.size() - std::min(path.size(), CoptUtil::GetFileExt(path).size()));
            if (manager->IsRegisteredFromNetPath(m_pData->m_nDirection, path))
                m_book->AddPage(sharePage(m_book, *m_pData, *manager), fromUtf8("共有"));
        }
    }
    sizer->Add(m_book, 1, wxEXPAND | wxALL, 8);
    // One button only: OK where Cancel would be.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    row->Add(new wxButton(this, wxID_OK, "OK"));
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(sizer);
    // With no Cancel button, Escape and the window's close box are mapped to OK.
    SetEscapeId(wxID_OK);
    return true;
}

std::vector<std::string> CoptDictPropSheet::PageCaptions() const
{
    std::vector<std::string> captions;
    // While there is no notebook, that is before AddDictPages has built the pages, the loop ends
    // at once and the result is empty.
    for (size_t i = 0; m_book && i < m_book->GetPageCount(); ++i)
        captions.push_back(toUtf8(m_book->GetPageText(i)));
    return captions;
}

void CoptDictPropSheet::Run(const CoptDictPropData& data)
{
    CoptDictPropSheet sheet(wxGetActiveWindow());
    // Must come before AddDictPages, which returns false without data. The sheet keeps only the
    // address, and data outlives the modal run.
    sheet.SetDictPropData(&data);
    if (sheet.AddDictPages())
        sheet.ShowModal();
}

void CoptDictWindows::Install()
{
    CoptPageHooks& hooks = CoptPageHooks::Get();
    hooks.runDictCreate = CoptDictCreateDlg::Run;
    hooks.showDictProperties = CoptDictPropSheet::Run;
    hooks.renameDict = [](const CoptDictRenameAsk& ask, std::string& name) {
        CoptDictRenameDlg dialog(wxGetActiveWindow());
        dialog.SetDictName(ask.m_strName);
        dialog.SetDictParam(ask.m_pEntry);
        // The notify function runs inside the dialog when OK is pressed, so if one is set, it has
        // already accepted the new name by the time this lambda returns true.
        dialog.SetNotify(ask.m_notify);
        dialog.SetDictData(ask.m_pData);
        // The check also needs the data set above; with a null pointer Check passes over it.
        dialog.SetCheckDuplicate(true);
        if (dialog.DoModal() != CoptDictRenameDlg::IDOK)
            return false;
        name = dialog.GetDictName();
        return true;
    };
    hooks.runDictOperation = &RunDictOperationDlg;
}
