/*
 * Runs the program's main window: it docks toolbars and panes around the document tabs, ties
 * commands to actions and keeps the panes in step with the active document. The constructor builds
 * the parts, restores the saved layout and then binds events. Menu items, buttons and shortcuts
 * all arrive as menu events, while reports from elsewhere come as posts through the application's
 * command queue to OnRegisteredMessage. Idle time is used to refresh status panes, menus and tab
 * labels. OnClose settles every question before it takes anything down. Small helpers for message
 * boxes, memory commands and engine connections are defined here too.
 */
#include "project/CtaMiroAboutDlg.h"
#include "project/CeditXMLTreeCtrlBar.h"
#include "modules/dataxml/CdataXMLDoc.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/edit/CtaMiroEdit.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroStatusBar.h"

#include "modules/app/CappServices.h"
#include "modules/bookmark/CbookmarkCategoryEditDlg.h"
#include "modules/bookmark/CbookmarkMainCtrlBar.h"
#include "modules/cmd/CcmdEdit.h"
#include "modules/tdic/CtdicMainCtrlBar.h"
#include "modules/bookmark/CbookmarkMgr.h"
#include "modules/edit/CeditNBookmarkDlg.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataProgramFolders.h"
#include "modules/data/CdataStyleInfo.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/frame/CframeTemplates.h"
#include "modules/frame/CframeWebKeywords.h"
#include "modules/trm/CtrmAccessManage.h"
#include "modules/trm/CtrmMainCtrlBar.h"
#include "modules/tool/CtoolScriptRunner.h"
#include "project/CtaMiroTdicHost.h"
#include "project/CtaMiroToolHost.h"
#include "project/CtaMiroTrmHost.h"
#include "modules/wordcount/veskException.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"
#include "modules/opt/CoptAccelDataMgr.h"
#include "modules/opt/CoptAccelDlgWindow.h"
#include "modules/opt/CoptAccelKeyRouter.h"
#include "modules/opt/CoptAccelWxMenu.h"
#include "modules/opt/CoptWebSearchEngineDlg.h"
#include "modules/trm/CtrmAccessManage.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroChildFrameHtml.h"
#include "project/CtaMiroEditPane.h"
#include "modules/workassist/CworkAssistMainCtrlBar.h"
#include "modules/workassist/CworkAssistManagers.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroMenus.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroView.h"
#include "project/CtaMultiDocTemplate.h"

#include <wx/artprov.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/msgdlg.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/taskbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>

namespace {

using CtaMiroMenus::WxId;

// What a menu was last made ready for: the recent files it lists and the shortcut labels' round.
struct DpreparedMenu : wxClientData {
    // prepareMenuBar compares this copy with the current recent files and prepares the menu again
    // when they differ.
    std::vector<std::string> files;
    // Compared with the frame's m_accelRound, which RunAccelDialog raises each time new shortcuts
    // are accepted.
    unsigned accelRound = 0;
};

// Declared ahead because createPanes needs it; the body stands further down, in a second block of
// the same unnamed namespace.
CeditXMLTreeCtrlBar::Hooks makeOutlineHooks(CtaMiroMainFrame* frame);
// Gives null when the running application object is not a CtaMiroApp, for example in a test, hence
// the null checks where it is used.
CtaMiroApp* miroApp() { return dynamic_cast<CtaMiroApp*>(wxApp::GetInstance()); }

// The memory library reports from its window and from its search workers: the report becomes a
// post to the main window (the context), which handles it on the GUI thread. Only the reports of
// a pane window (searching, search ended, a search asked for) name a window.
void postTmemNotice(void* context, unsigned wParam, void* lParam)
{
    auto* app = miroApp();
    if (!app)
        return;
    DframeTmemNotice notice;
    // The low byte of wParam is the kind and the next byte the sub-kind: 0x0302 gives kind 2 and
    // sub-kind 3.
    notice.kind = static_cast<int>(wParam & 0xFF);
    notice.subKind = static_cast<int>((wParam >> 8) & 0xFF);
    // For other kinds lParam is dropped and notice.window keeps its default.
    if (notice.kind == 1 || notice.kind == 2 || notice.kind == 10)
        notice.window = lParam;
    // The context is the frame that createPanes gave to SetNotifySink. The frame's destructor
    // clears that sink first and then removes the posts still queued for it.
    app->GetCommandQueue().Post(context, RegisteredMessage::Register(RegisteredMessage::kTmemSearch),
                                std::move(notice));
}

// Gives null without an application or without settings; callers then leave out what depends on
// the settings.
CdataAppParam* appParam()
{
    auto* app = miroApp();
    return app ? app->GetAppParam() : nullptr;
}

// One docked pane. The name is the key by which the docking manager finds the pane, and it is also
// written into the saved layout, so a renamed pane no longer matches layouts saved earlier.
struct PaneSpec {
    const char* name;
    const char* caption;
    // The id of the pane's window. The commands that show or hide the pane have ids of their own
    // in kPaneToggles.
    unsigned id;
    // Holds for a newly made pane; a layout loaded by restoreWorkspace overrides it.
    bool shownAtFirst;
    int side;  // wxAUI_DOCK_*
};

// Indexed by CtaMiroMainFrame::Pane: PaneName reads this table by enum value and createPanes
// compares the row number with the enum, so the rows must keep the enum's order.
constexpr PaneSpec kPanes[] = {
    {"dic", "辞書ペイン", 36082, true, wxAUI_DOCK_RIGHT},
    {"equiv", "訳語ペイン", 36083, true, wxAUI_DOCK_RIGHT},
    {"trm", "翻訳メモリペイン", 36084, true, wxAUI_DOCK_BOTTOM},
    {"bookmark", "ブックマークペイン", 36085, false, wxAUI_DOCK_RIGHT},
    {"assist", "アシストペイン", 37250, false, wxAUI_DOCK_BOTTOM},
    {"outline", "アウトラインペイン", 6735, false, wxAUI_DOCK_RIGHT},
};

// One toolbar. The id serves twice: as the id of the toolbar window and as the command that shows
// or hides it.
struct ToolbarSpec {
    const char* name;
    unsigned id;
    const char* title;
};

// Indexed by the Toolbar enum. The tables in buttonsOf and the colours in createToolbars follow
// the same order, so a new toolbar needs an entry in all three places.
constexpr ToolbarSpec kToolbars[] = {
    {"tbStd", 38209, "標準"}, {"tbTrs", 36055, "翻訳"}, {"tbTrm", 36136, "翻訳メモリ"}, {"tbWeb", 36161, "Web"},
    {"tbPane", 36191, "ペインスイッチ"},
};

// Button kinds of the toolbars: a command, a separator, or a control placed at creation.
struct Button {
    unsigned id;  // 0 separator
    const char* tip;
    const char* art;    // a theme icon, or null for a glyph of our own
    const char* glyph;  // our own: a short text on a coloured tile
};

// Draws white bold text in the middle of a 16 x 16 tile. Each offset is half of the space left: a
// text 10 pixels wide starts at x = 3, and one 20 pixels wide starts at -2, so it is cut evenly on
// both sides.
wxBitmap glyph(const char* text, const wxColour& colour)
{
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFont(wxFontInfo(7).Bold()));
    const wxString label = wxString::FromUTF8(text);
    const wxSize size = dc.GetTextExtent(label);
    dc.DrawText(label, (16 - size.x) / 2, (16 - size.y) / 2);
    // The bitmap is taken out of the memory DC before it is returned, because wx wants it free of
    // a DC before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Tries the theme's icon first. When the button names none, or the art provider cannot supply it,
// the coloured tile is drawn instead, with a question mark for a button that has no glyph.
wxBitmap buttonImage(const Button& b, const wxColour& colour)
{
    if (b.art) {
        wxBitmap art = wxArtProvider::GetBitmap(b.art, wxART_TOOLBAR, wxSize(16, 16));
        if (art.IsOk())
            return art;
    }
    return glyph(b.glyph ? b.glyph : "?", colour);
}

// Gives a toolbar's buttons in display order. The tables are built at the first call and live to
// the end of the program, so the returned reference stays valid. The argument must be one of the
// indexes of kAll, 0 to 4.
const std::vector<Button>& buttonsOf(int bar)
{
    static const std::vector<Button> kStd = {{36101, "EJ[英→日]", nullptr, "EJ"}, {36102, "JE[日→英]", nullptr, "JE"},
        {38210, "JEJ[日→英→日]", nullptr, "JJ"}, {36203, "Web検索サイト", wxART_GO_HOME, "W"},
        {57601, "開く", wxART_FILE_OPEN, "O"}, {57603, "保存", wxART_FILE_SAVE, "S"}, {0, nullptr, nullptr, nullptr},
        {57635, "切り取り", wxART_CUT, "X"}, {57634, "コピー", wxART_COPY, "C"}, {57637, "貼り付け", wxART_PASTE, "V"},
        {0, nullptr, nullptr, nullptr}, {57607, "印刷", wxART_PRINT, "P"}, {0, nullptr, nullptr, nullptr},
        {38137, "ユーザーズ・ガイド", wxART_HELP, "?"}};
    // 38234 has neither icon nor glyph, because createToolbars recognises the id and places the
    // style choice there instead of a button.
    static const std::vector<Button> kTrs = {{36056, "カレント文以降を翻訳", wxART_GO_DOWN, "T"},
        {36189, "カレント文の訳振り", nullptr, "訳"}, {37253, "カレント文の逆翻訳", wxART_UNDO, "逆"},
        {36022, "翻訳中止", wxART_CROSS_MARK, "■"}, {38234, "スタイル選択", nullptr, nullptr},
        {36170, "翻訳設定", nullptr, "設"}, {36171, "スタイル", nullptr, "ス"}, {36062, "フレーズ指定", nullptr, "["},
        {36081, "フレーズ解除", nullptr, "]"}, {36225, "用語表示", nullptr, "用"}, {0, nullptr, nullptr, nullptr},
        {36035, "辞書登録", wxART_ADD_BOOKMARK, "登"}, {36168, "ユーザー辞書ブラウザ", nullptr, "辞"},
        {36096, "英文チェック", wxART_TICK_MARK, "✓"}, {0, nullptr, nullptr, nullptr},
        {36033, "カレント文の選択", nullptr, "選"}, {36130, "カレント文を登録", nullptr, "録"},
        {0, nullptr, nullptr, nullptr}, {36039, "環境設定", wxART_EXECUTABLE_FILE, "環"}};
    static const std::vector<Button> kTrm = {{36091, "対訳文を確定", wxART_TICK_MARK, "確"},
        {0, nullptr, nullptr, nullptr}, {36020, "キーワード検索", wxART_FIND, "K"}, {36018, "類似文検索", nullptr, "≒"},
        {36115, "検索中止", wxART_CROSS_MARK, "■"}, {36087, "対訳文を登録", wxART_NEW, "+"},
        {36088, "削除", wxART_DELETE, "-"}, {36047, "タグ指定", nullptr, "<>"}, {36048, "数値タグ指定", nullptr, "#"},
        {36049, "タグ解除", nullptr, "</"}, {36117, "設定", nullptr, "設"}, {0, nullptr, nullptr, nullptr},
        {38140, "アラインモード切替", nullptr, "A"}, {38197, "自動アラインの再実行", wxART_REDO, "R"}};
    // 38235 likewise stands for a control: the keyword box is created at its place.
    static const std::vector<Button> kWeb = {{36207, "前に戻る", wxART_GO_BACK, "<"},
        {36208, "次に進む", wxART_GO_FORWARD, ">"}, {36205, "更新", wxART_REFRESH, "R"},
        {36206, "中止", wxART_STOP, "■"}, {36209, "文字のサイズ", nullptr, "A"}, {36210, "履歴リスト", nullptr, "履"},
        {0, nullptr, nullptr, nullptr}, {38019, "翻訳", nullptr, "訳"}, {38020, "辞書参照", nullptr, "参"},
        {38021, "辞書登録", nullptr, "登"}, {0, nullptr, nullptr, nullptr}, {36221, "検索エンジン", nullptr, "G"},
        {38235, "Web検索キーワード", nullptr, nullptr}, {36211, "Web検索", wxART_FIND, "検"}};
    // These ids are the button column of kPaneToggles, apart from 38171, which hides or restores
    // the panes as a group.
    static const std::vector<Button> kPane = {{36192, "辞書ペインの表示切り替え", nullptr, "辞"},
        {36193, "訳語ペインの表示切り替え", nullptr, "訳"}, {36194, "翻訳メモリペインの表示切り替え", nullptr, "TM"},
        {36195, "ブックマークペインの表示切り替え", nullptr, "栞"}, {37252, "アシストペインの表示切り替え", nullptr, "ア"},
        {38200, "アウトラインペインの表示切り替え", nullptr, "ア"}, {38171, "編集領域の最大化", wxART_FULL_SCREEN, "□"}};
    // The order must follow the Toolbar enum: standard, translation, memory, web, pane switch.
    static const std::vector<Button>* kAll[] = {&kStd, &kTrs, &kTrm, &kWeb, &kPane};
    return *kAll[bar];
}

// Pane toggles: menu and toolbar ids of each pane.
struct PaneToggle {
    // Both ids run the same toggle and show the same check mark; bindCommands binds them together.
    unsigned menu, button;
    CtaMiroMainFrame::Pane pane;
};
constexpr PaneToggle kPaneToggles[] = {{36036, 36192, CtaMiroMainFrame::kDicPane},
    {36045, 36193, CtaMiroMainFrame::kEquivPane}, {36046, 36194, CtaMiroMainFrame::kTrmPane},
    {36185, 36195, CtaMiroMainFrame::kBookmarkPane}, {37251, 37252, CtaMiroMainFrame::kAssistPane},
    {38165, 38200, CtaMiroMainFrame::kOutlinePane}};

// Turns the frame's address into text for the engine journal. The pointer is printed and not
// followed, so it may belong to a frame that is already gone.
std::string keyOf(const void* frame)
{
    // A 64-bit address in its usual form, 0x and 16 hex digits, takes 18 characters and the end
    // mark.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", frame);
    return buffer;
}

}  // namespace

// When a script ends, OnRegisteredMessage turns 4 into 3 and any other value into 0.
int g_nScriptFileState = 0;

// The application's display name becomes the title, which is empty without an application object.
// The help id is accepted so that callers can pass one, but no help button is shown for it.
int WideMessageBox(const std::wstring& text, long style, int /*helpId*/)
{
    return wxMessageBox(wxString(text.c_str()), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), style);
}

// Picks the icon from the exception's type. Types other than Error and Information keep the
// warning icon set at the start. The result is the message box's answer.
int ShowException(const vesk::Exception& exception)
{
    long icon = wxICON_WARNING;
    switch (exception.GetType()) {
    case vesk::ExceptionType::Error: icon = wxICON_ERROR; break;
    case vesk::ExceptionType::Information: icon = wxICON_INFORMATION; break;
    default: break;
    }
    return WideMessageBox(exception.GetMessage(), wxOK | icon);
}

// Asks the memory library about one of its own command codes, not a menu id. Without a memory
// access the answer is 0, which the update rules in bindCommands read as disabled.
int TrmEnableUpdateCmdUI(int code)
{
    auto* app = miroApp();
    auto* memory = app ? app->GetTrmAccessManage() : nullptr;
    return memory ? memory->TMEnableUpdateCmdUI(code) : 0;
}

// Passes a command to the memory library and gives back its result; without a memory access
// nothing runs and the result is 0.
int TrmExecCommand(int id)
{
    auto* app = miroApp();
    auto* memory = app ? app->GetTrmAccessManage() : nullptr;
    return memory ? memory->TMExecCommand(id) : 0;
}

// Connects through the engine manager and, when that yields an engine, at once marks it active for
// this direction and frame. Null means that there is no manager or that the connection failed;
// nothing is activated then.
CengineAccessBase* CtaMiroEngineAccess::Connect(int direction, const void* frame, int timeoutMs)
{
    // The journal entry is written before the manager is checked, so a call is recorded even when
    // there is no manager to carry it out. The other methods of this class do the same.
    m_journal.push_back("connect " + std::to_string(direction) + " " + keyOf(frame) + " " + std::to_string(timeoutMs));
    if (!m_pManage)
        return nullptr;
    CengineAccessBase* engine = m_pManage->Connect(direction, frame, timeoutMs);
    if (engine)
        m_pManage->SetActivate(direction, frame, 1);
    return engine;
}

void CtaMiroEngineAccess::DisConnect(const void* frame)
{
    m_journal.push_back("disconnect " + keyOf(frame));
    if (m_pManage)
        m_pManage->DisConnect(frame);
}

void CtaMiroEngineAccess::SetActivate(int direction, const void* frame, bool active)
{
    // std::to_string takes the bool as an integer, so the entry ends in 1 for active and 0 for
    // inactive.
    m_journal.push_back("activate " + std::to_string(direction) + " " + keyOf(frame) + " " + std::to_string(active));
    if (m_pManage)
        m_pManage->SetActivate(direction, frame, active ? 1 : 0);
}

void CtaMiroEngineAccess::Release(const void* frame)
{
    m_journal.push_back("release " + keyOf(frame));
    if (m_pManage)
        m_pManage->Release(frame);
}

const char* CtaMiroMainFrame::PaneName(Pane pane) { return kPanes[pane].name; }
const char* CtaMiroMainFrame::ToolbarName(Toolbar bar) { return kToolbars[bar].name; }

// The order of the steps matters. The docking manager must know the frame before toolbars and
// panes are added, the panes must exist before a saved layout can be matched to them, and the
// keyword box must exist before SelectLastKeyword uses it.
CtaMiroMainFrame::CtaMiroMainFrame(wxDocManager* manager)
    : m_pMsgApi(std::make_unique<CmsgApi>()), m_pBookmarkMgr(std::make_unique<CbookmarkMgr>())
{
    // The document's category dialog edits one category with the bookmark module's dialog.
    CeditNBookmarkCategoryDlg::SetDefaultEditor(&CbookmarkCategoryEditDlg::Edit);
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    // Without the application the wrapper gets no engine manager: it still writes its journal, but
    // connects nothing.
    auto access = std::make_unique<CtaMiroEngineAccess>(app ? &app->GetEngineAccess() : nullptr);
    // The plain pointer is taken before the object is moved on the next line. m_pEngineAccess owns
    // the object, so this pointer must not be deleted.
    m_pEngineJournal = access.get();
    m_pEngineAccess = std::move(access);
    if (!manager)
        manager = wxDocManager::GetDocumentManager();
    wxSize size(1024, 768);
    // The window is created here and not in the base class constructor, so that the document
    // manager can be settled first.
    Create(manager, nullptr, wxID_ANY, wxString::FromUTF8("翻訳エディタ"), wxDefaultPosition, size);
    m_pMsgApi->SetCaption("翻訳エディタ");
    // The program's own window menu holds the arrangement commands; wx's window list is not used.
    SetWindowMenu(nullptr);
    // The tab area takes ownership of the art object, so it is not deleted here.
    SetArtProvider(new wxAuiDefaultTabArt);
    m_mgr.SetManagedWindow(this);
    m_mgr.SetFlags(wxAUI_MGR_DEFAULT | wxAUI_MGR_ALLOW_ACTIVE_PANE | wxAUI_MGR_VENETIAN_BLINDS_HINT);

    // When the menu bar cannot be loaded the frame goes on without one; prepareMenuBar allows for
    // that.
    if (auto* bar = CtaMiroMenus::LoadMenuBar(610))
        SetMenuBar(bar);
    createToolbars();

    // CreateStatusBar calls OnCreateStatusBar, which makes the program's own bar. The 9 fields
    // must match the nine entries of StatusPaneSamples, from which fitStatusPanes takes the
    // widths.
    CreateStatusBar(9, wxSTB_DEFAULT_STYLE, WxId(59393));
    fitStatusPanes();
    // The message field is drawn flat and the eight indicators with a normal border.
    const int styles[] = {wxSB_FLAT, wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL,
        wxSB_NORMAL, wxSB_NORMAL};
    GetStatusBar()->SetStatusStyles(9, styles);

    // The tab area is the centre pane, which takes whatever room the docked panes leave.
    m_mgr.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("documents").CenterPane().PaneBorder(false));
    createPanes();

    // The toolbar images of the user's own, when the installation has them.
    if (auto* param = appParam()) {
        const auto bitmap = CdataProgramFolders::ProgramRelative(std::filesystem::path(param->GetPath().m_strSystemPath) / "bin",
                                                         ".\\tranres\\mainfram.bmp");
        std::error_code ec;
        if (std::filesystem::is_regular_file(bitmap, ec) && std::filesystem::file_size(bitmap, ec) <= 819200) {
            wxBitmap images;
            images.LoadFile(wxString::FromUTF8(bitmap.string()), wxBITMAP_TYPE_BMP);
        }
    }
    // This comes after all panes are added, since a layout text can be applied only to panes the
    // manager already has. The single Update that follows lays out the toolbars, the panes and the
    // restored positions together.
    restoreWorkspace();
    m_mgr.Update();
    applyLook(m_nLook);
    // The assist pane exists only when there is an application. It restores its own state once the
    // layout around it is in place.
    if (m_pAssistBar)
        m_pAssistBar->RestoreState();

    // A right click on a document tab opens the tab menu for that window.
    if (auto* client = GetClientWindow())
        client->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, [this, client](wxAuiNotebookEvent& e) {
            // The clicked tab is selected before the menu opens, because the menu's commands act
            // on the active window and would otherwise reach a different document.
            if (e.GetSelection() >= 0)
                client->SetSelection(static_cast<size_t>(e.GetSelection()));
            std::unique_ptr<wxMenu> menu(CtaMiroMenus::LoadPopup(891));
            // PopupMenu returns after the menu has closed, so the menu can be owned by this local
            // pointer and deleted at the end of the handler.
            if (menu)
                PopupMenu(menu.get(), ScreenToClient(wxGetMousePosition()));
        });
    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, &CtaMiroMainFrame::OnDropFiles, this);
    Bind(wxEVT_MENU, &CtaMiroMainFrame::OnAppExit, this, WxId(kAppExit));
    Bind(wxEVT_CLOSE_WINDOW, &CtaMiroMainFrame::OnClose, this);
    Bind(wxEVT_IDLE, &CtaMiroMainFrame::OnIdle, this);
    // A menu is prepared at its opening as well, since prepareMenuBar covers just the menus of the
    // menu bar. The event is skipped afterwards so that other handlers still see it.
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
        PrepareMenu(e.GetMenu());
        e.Skip();
    });
    // The main window's shortcuts; keys its table lacks go on to the focused window.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        // A key found in table 610 is used up here. RunCommand sends it as a menu event, so a
        // shortcut and its menu item share one handler.
        if (const uint32_t command = CoptAccelKeyRouter::Translate(e, 610))
            RunCommand(command);
        else
            e.Skip();
    });
    m_toolbars[kWebBar]->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, [this](wxAuiToolBarEvent& e) {
        // A menu opens for the arrow of the engine and history buttons. A click on the button
        // itself is skipped and runs as an ordinary command.
        if (!e.IsDropDownClicked() || (e.GetId() != WxId(36221) && e.GetId() != WxId(36210))) {
            e.Skip();
            return;
        }
        // Both builders return a menu without an owner; the pointer here deletes it after it has
        // closed.
        std::unique_ptr<wxMenu> menu(e.GetId() == WxId(36221) ? BuildEngineMenu() : BuildHistoryMenu());
        m_toolbars[kWebBar]->PopupMenu(menu.get(), e.GetItemRect().GetBottomLeft());
    });
    bindCommands();
    SelectLastKeyword({});
}

// Whatever could still call into the frame is cut off first: the script, the global hooks, the
// library's sink, the queued posts and the child windows. The docking manager is taken down after
// that.
CtaMiroMainFrame::~CtaMiroMainFrame()
{
    // A script still running goes with the window, before anything its end would reach.
    m_pScriptRunner.reset();
    m_pScriptIcon.reset();
    releaseToolHost();
    // These hooks are global and their lambdas hold this frame. createDictPane sets them together
    // with m_pEquivBar, so that pointer tells whether there is something to clear.
    if (m_pEquivBar) {
        CdataDocParamHooks::Get().attachDictPane = nullptr;
        CeditNEditBase::s_onTermHighlightsCleared = nullptr;
    }
    if (m_pTrmHost) {
        CcmdTrmHost::Install(nullptr);
        if (auto* app = miroApp(); app && app->GetTrmAccessManage())
            app->GetTrmAccessManage()->SetNotifySink(nullptr, nullptr);
    }
    // The host is removed only if it is still this frame's own, so one installed by another frame
    // stays in place.
    if (CcmdTdicHost::Get() == m_pTdicHost.get())
        CcmdTdicHost::Install(nullptr);
    // The sink was cleared above, so the library cannot add a new post for this frame after the
    // queued ones are removed.
    if (auto* app = miroApp())
        app->GetCommandQueue().RemoveTarget(this);
    // Child windows report to the frame through calls such as OnChildDestroyed, so those still
    // open must drop their pointer to it before it goes.
    for (auto* child : m_children)
        child->ForgetMainFrame();
    m_mgr.UnInit();
    // The pane leaves the manager as it goes, so it goes while the manager is still there.
    if (m_pBookmarkBar)
        m_pBookmarkBar->Destroy();
    // Left to wx, the pane would be destroyed by the base class destructor, after m_mgr and the
    // other members of this class are gone.
    if (m_pAssistBar)
        m_pAssistBar->Destroy();
}

// Builds each toolbar from its button table and docks it. Two ids become controls instead of
// buttons: 38234 the style choice and 38235 the keyword box. Both controls are used right after
// the loop, so the tables must contain these ids.
void CtaMiroMainFrame::createToolbars()
{
    // One tile colour for each toolbar, in the order of kToolbars.
    const wxColour colours[] = {wxColour(70, 110, 170), wxColour(40, 130, 90), wxColour(150, 90, 40),
        wxColour(110, 70, 150), wxColour(90, 90, 90)};
    for (int bar = 0; bar < kToolbarCount; ++bar) {
        auto* tb = new wxAuiToolBar(this, WxId(kToolbars[bar].id), wxDefaultPosition, wxDefaultSize,
                                    wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_OVERFLOW | wxAUI_TB_PLAIN_BACKGROUND);
        tb->SetToolBitmapSize(wxSize(16, 16));
        for (const auto& b : buttonsOf(bar)) {
            if (b.id == 0) {
                tb->AddSeparator();
            } else if (b.id == 38234) {
                m_pStyleCombo = new wxChoice(tb, WxId(38234), wxDefaultPosition, wxSize(160, -1));
                m_pStyleCombo->SetToolTip(wxString::FromUTF8(b.tip));
                tb->AddControl(m_pStyleCombo, wxString::FromUTF8(b.tip));
            } else if (b.id == 38235) {
                m_pKeywordCombo = new wxComboBox(tb, WxId(38235), wxEmptyString, wxDefaultPosition, wxSize(180, -1),
                                                 0, nullptr, wxTE_PROCESS_ENTER);
                m_pKeywordCombo->SetToolTip(wxString::FromUTF8(b.tip));
                tb->AddControl(m_pKeywordCombo, wxString::FromUTF8(b.tip));
            } else {
                // These buttons stay pressed to show a state: all those of the pane bar, and the
                // align mode button 38140.
                const bool toggle = bar == kPaneBar || b.id == 38140;
                tb->AddTool(WxId(b.id), wxString::FromUTF8(b.tip), buttonImage(b, colours[bar]), wxString::FromUTF8(b.tip),
                            toggle ? wxITEM_CHECK : wxITEM_NORMAL);
                // The history and engine buttons get an arrow; the handler that the constructor
                // binds to the web bar opens their menus.
                if (b.id == 36210 || b.id == 36221)
                    tb->SetToolDropDown(WxId(b.id), true);
            }
        }
        // Realize must follow the last button, as it works out the layout from the items added so
        // far.
        tb->Realize();
        m_toolbars[bar] = tb;
        wxAuiPaneInfo info;
        info.Name(kToolbars[bar].name).Caption(wxString::FromUTF8(kToolbars[bar].title)).ToolbarPane().Top();
        // The pane switch, translation and standard bars share the first row, right to left; the
        // web bar has the second, the memory bar the bottom.
        switch (bar) {
        case kStdBar: info.Row(0).Position(0); break;
        case kTrsBar: info.Row(0).Position(1); break;
        case kPaneBar: info.Row(0).Position(2); break;
        case kWebBar: info.Row(1).Position(0); break;
        default: info.Bottom().Row(0); break;
        }
        m_mgr.AddPane(tb, info);
    }
    m_pStyleCombo->Bind(wxEVT_CHOICE, &CtaMiroMainFrame::OnStyleChosen, this);
    m_pKeywordCombo->Bind(wxEVT_TEXT_ENTER, &CtaMiroMainFrame::OnKeywordEnter, this);
    m_pKeywordCombo->Bind(wxEVT_COMBOBOX, &CtaMiroMainFrame::OnKeywordChosen, this);
    // The keyword box starts with the settings' keyword history, newest first.
    if (auto* param = appParam(); param && param->GetWebSearchSetting().HistoryKeyword) {
        const auto& keywords = param->GetWebSearchSetting().keywords;
        // The settings may hold more keywords than the box takes, so the list is cut at
        // kMaxKeywords. With the history option off the box starts empty.
        for (std::size_t i = 0; i < keywords.size() && i < CframeWebKeywords::kMaxKeywords; ++i)
            m_pKeywordCombo->Append(wxString::FromUTF8(keywords[i]));
    }
}

// Makes the panes in table order and hands each to the docking manager. One that cannot be made is
// left out altogether; the manager then gives a record that is not IsOk for its name, which
// HasPane, IsPaneShown and ShowPane test.
void CtaMiroMainFrame::createPanes()
{
    m_pTdicHost = std::make_unique<CtaMiroTdicHost>(*this);
    CcmdTdicHost::Install(m_pTdicHost.get());
    auto* app = miroApp();
    const bool memory = app && app->HasTrmAccess();
    for (int i = 0; i < kPaneCount; ++i) {
        const auto& spec = kPanes[i];
        // The memory pane exists only with a memory access.
        if (i == kTrmPane && !memory)
            continue;
        wxPanel* panel = nullptr;
        if (i == kBookmarkPane) {
            // The bookmark pane gets a function and not a document, because the active window
            // changes while the pane stays. Null means that no editor is active.
            m_pBookmarkBar = new CbookmarkMainCtrlBar(this, WxId(spec.id), *m_pBookmarkMgr, [this]() -> IbookmarkDocument* {
                CtaMiroView* view = GetActiveView();
                auto* pane = view ? dynamic_cast<CtaMiroEditPane*>(view->GetEdit()) : nullptr;
                CtaMiroEdit* edit = pane ? pane->GetMiroEdit() : nullptr;
                return edit ? edit->GetBookmarkDocument() : nullptr;
            });
            panel = m_pBookmarkBar;
        } else if (i == kDicPane || i == kEquivPane) {
            // createDictPane leaves its member null when the window could not be made, and the
            // pane is then skipped. The casts below give both branches of the choice one common
            // type.
            createDictPane(i, spec.id);
            panel = i == kDicPane ? static_cast<wxPanel*>(m_pDicBar) : static_cast<wxPanel*>(m_pEquivBar);
            if (!panel)
                continue;
        } else if (i == kAssistPane && app) {
            // This branch needs the application for its shared managers; without one the last
            // branch makes a plain panel for the pane.
            m_pAssistBar = new CworkAssistMainCtrlBar(this, WxId(spec.id), app->GetWorkAssistManagers(), assistHooks());
            panel = m_pAssistBar;
        } else if (i == kOutlinePane) {
            m_pOutlineBar = new CeditXMLTreeCtrlBar(this, WxId(spec.id), makeOutlineHooks(this));
            panel = m_pOutlineBar;
            // The outline follows the document by polling: every 1000 ms this timer calls
            // UpdateOutlinePane, in addition to the call made when a document window becomes
            // active.
            m_outlineTimer = std::make_unique<wxTimer>(this, 2013);
            Bind(wxEVT_TIMER, [this](wxTimerEvent&) { UpdateOutlinePane(); }, 2013);
            m_outlineTimer->Start(1000);
        } else if (i == kTrmPane) {
            // The library draws its window into the memory pane; the memory commands reach this
            // window through the host, and its reports come here.
            app->GetTrmAccessManage()->SetNotifySink(&postTmemNotice, this);
            // The application is not null in this branch: without it, memory would be false and
            // the loop would have passed over this pane.
            panel = new CtrmMainCtrlBar(this, WxId(spec.id), app->GetTrmAccessManage(), m_pMsgApi.get());
            m_pTrmHost = std::make_unique<CtaMiroTrmHost>(*this, *app->GetTrmAccessManage());
            CcmdTrmHost::Install(m_pTrmHost.get());
        } else {
            panel = new wxPanel(this, WxId(spec.id), wxDefaultPosition, wxSize(i < 2 ? 300 : 200, 200));
        }
        // The dictionary and equivalents panes keep the colours of their own windows.
        if (i != kDicPane && i != kEquivPane)
            panel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
        wxAuiPaneInfo info;
        // The first two rows of the table, dictionary and equivalents, get a best width of 300 and
        // the rest 200. The minimum size keeps a pane from being dragged down to nothing.
        info.Name(spec.name).Caption(wxString::FromUTF8(spec.caption)).Direction(spec.side).Gripper(false)
            .CloseButton(true).MaximizeButton(false).BestSize(i < 2 ? 300 : 200, 200).MinSize(120, 80)
            .Show(spec.shownAtFirst);
        // Both panes share a layer and row at the right side, so position 0 puts the equivalents
        // on top and position 1 the dictionary below them.
        if (i == kDicPane)
            info.Layer(0).Row(0).Position(1);
        if (i == kEquivPane)
            info.Layer(0).Row(0).Position(0);
        m_mgr.AddPane(panel, info);
    }
}

// Makes the dictionary pane or the equivalents pane and wires its callbacks. The member is set
// after the creation check, so a window that could not be created is destroyed here and
// createPanes sees null.
void CtaMiroMainFrame::createDictPane(int pane, unsigned id)
{
    if (pane == kDicPane) {
        auto* bar = new CtdicMainCtrlBar(this, WxId(id));
        if (!bar->IsCreated()) {
            bar->Destroy();
            return;
        }
        m_pDicBar = bar;
        // Joining paths adds no closing slash, so one is appended: a user path of /data/user gives
        // /data/user/epwing/.
        if (auto* param = appParam())
            bar->GetSubWnd().ExternalTab().m_strBookFolder =
                (std::filesystem::path(param->GetPath().m_strUserPath) / "epwing").string() + "/";
        // A dictionary chosen in the list tab goes to the active document window.
        bar->GetSubWnd().postChosenDict = [this] {
            // The child is looked up when the choice is made and not when the callback is set, so
            // the post goes to the window that is active at that moment. Without one the choice is
            // dropped.
            auto* app = miroApp();
            if (auto* child = GetActiveMiroChild(); app && child)
                app->GetCommandQueue().Post(child, RegisteredMessage::Register(RegisteredMessage::kOptChangeTdic), 1);
        };
        return;
    }
    auto* bar = new CeqivMainCtrlBar(this, WxId(id));
    if (!bar->IsCreated()) {
        bar->Destroy();
        return;
    }
    m_pEquivBar = bar;
    // Does the same as AttachDictPanes, but with the engine and parameters that the caller hands
    // in and with the active view. The hook is global, so the destructor must clear it.
    CdataDocParamHooks::Get().attachDictPane = [this](CdataDocParam& docParam, CengineAccessBase* engine) {
        auto* param = appParam();
        const void* view = GetActiveView();
        if (m_pDicBar)
            m_pDicBar->GetSubWnd().AttachEngine(view, engine, param ? param->GetPathRecord() : nullptr,
                                                &docParam.GetDictInfo());
        if (m_pEquivBar)
            m_pEquivBar->GetSubWnd().AttachEngine(view, engine, &docParam.GetDictInfo());
    };
    CequivPaneSubWnd& sub = bar->GetSubWnd();
    // An edit control clearing its terminology highlights empties the visible terminology list.
    CeditNEditBase::s_onTermHighlightsCleared = [this] {
        // IsShownOnScreen also looks at the windows above the pane, so a closed pane costs no
        // refresh.
        if (m_pEquivBar && m_pEquivBar->IsShownOnScreen())
            m_pEquivBar->GetSubWnd().RefreshYougoList();
    };
    // The tab starts with the stored live-update choice; a later change comes back as
    // kYougoChangeLiveUpdateMode and is written to the settings.
    if (auto* param = appParam())
        sub.SetYougoLiveUpdate(param->GetLiveUpdate() != 0);
    // Lets the pane bring itself up. Show changes only the manager's record, and nothing moves on
    // screen until Update.
    sub.showPane = [this] {
        if (m_pEquivBar) {
            m_mgr.GetPane(m_pEquivBar).Show(true);
            m_mgr.Update();
        }
    };
    // The tabs' choices go to the active document window, the terminology tab's to this window.
    sub.post = [this](const char* message, int value) {
        auto* app = miroApp();
        auto* child = GetActiveMiroChild();
        if (app && child)
            app->GetCommandQueue().Post(child, RegisteredMessage::Register(message), value);
    };
    // These posts come back to OnRegisteredMessage, which handles the live-update, highlight and
    // replace messages.
    sub.postMain = [this](const char* message, int value) {
        if (auto* app = miroApp())
            app->GetCommandQueue().Post(this, RegisteredMessage::Register(message), value);
    };
}

// Points both dictionary panes at a frame's engine and dictionary settings. If the frame lacks
// either an engine or document parameters nothing happens, and the panes keep what they had.
void CtaMiroMainFrame::AttachDictPanes(CtaMiroChildFrame* frame)
{
    auto* docParam = frame ? frame->GetDocParam() : nullptr;
    CengineAccessBase* engine = frame ? frame->GetEngine() : nullptr;
    if (!frame || !docParam || !engine)
        return;
    auto* param = appParam();
    if (m_pDicBar)
        m_pDicBar->GetSubWnd().AttachEngine(frame->GetMiroView(), engine, param ? param->GetPathRecord() : nullptr,
                                            &docParam->GetDictInfo());
    if (m_pEquivBar)
        m_pEquivBar->GetSubWnd().AttachEngine(frame->GetMiroView(), engine, &docParam->GetDictInfo());
}

// Builds the callbacks through which the assist pane reaches documents, settings, engines and the
// memory. They look up the active window and the application at the time of the call, so the pane
// does not have to hold such pointers itself.
DworkAssistHooks CtaMiroMainFrame::assistHooks()
{
    DworkAssistHooks hooks;
    hooks.activeFrame = [this]() -> CcmdFrameLink* { return GetActiveMiroChild(); };
    // The pointer is only compared with the open windows and not followed, so the caller may ask
    // about a frame that has already been destroyed.
    hooks.isFrameLive = [this](CcmdFrameLink* frame) {
        for (auto* child : m_children)
            if (static_cast<CcmdFrameLink*>(child) == frame)
                return true;
        return false;
    };
    hooks.isTranslating = [](CcmdFrameLink* frame) {
        // The cast reads the object, so unlike isFrameLive this callback needs a frame that still
        // exists.
        auto* child = dynamic_cast<CtaMiroChildFrame*>(frame);
        return child && child->IsTranslating();
    };
    hooks.settings = [] { return appParam(); };
    hooks.isPaneVisible = [this] { return IsPaneShown(kAssistPane); };
    hooks.showPane = [this] { ShowPane(kAssistPane, true); };
    hooks.setAction = [](int direction, CcmdFrameLink* frame, int on) {
        if (auto* app = miroApp(); app && frame)
            app->GetEngineAccess().SetAction(direction, frame->GetWindow(), on);
    };
    hooks.focusView = [this] {
        if (CtaMiroView* view = GetActiveView())
            view->TakeFocus();
    };
    hooks.engineAccess = []() -> CengineAccessManage* {
        auto* app = miroApp();
        return app ? &app->GetEngineAccess() : nullptr;
    };
    hooks.memory = []() -> CcmdTrmLink* {
        auto* app = miroApp();
        return app ? app->GetReadyTrmAccess() : nullptr;
    };
    return hooks;
}

// Gives 1 when the memory library is ready. If its start-up is not yet done, the call blocks in
// WaitThread and then asks once more, so 0 can also come after the wait. Without a bound library
// it gives 0 at once.
int CtaMiroMainFrame::InitTrmAccess()
{
    auto* app = miroApp();
    CtrmAccessManage* memory = app ? app->GetTrmAccessManage() : nullptr;
    if (!memory || !memory->IsBound())
        return 0;
    if (memory->IsInitDone())
        return 1;
    memory->WaitThread();
    return memory->IsInitDone() ? 1 : 0;
}

// Runs one memory command by its menu id. All except the delete command first go through
// InitTrmAccess, which may block until the library has started.
void CtaMiroMainFrame::runTrmCommand(unsigned id)
{
    auto* app = miroApp();
    CtrmAccessManage* memory = app ? app->GetTrmAccessManage() : nullptr;
    if (!memory)
        return;
    // The dialogs are told the active document's title first.
    auto passDocName = [this, memory] {
        // Without an active document the title is left as it was, while SetActiveDocName is called
        // in either case.
        CtaMiroView* view = GetActiveView();
        CtaMiroDoc* doc = view ? view->GetMiroDoc() : nullptr;
        if (doc)
            memory->SetActiveDocTitle(doc->GetTitle().utf8_string());
        memory->SetActiveDocName();
    };
    if (id != 36088)
        InitTrmAccess();
    switch (id) {
    case 36016: memory->SearchExact(); break;
    case 36020: memory->SearchKeyword(); break;
    case 36018: memory->SearchFuzzy(); break;
    case 36087: memory->TMAddSentencePair(); break;
    case 36088: memory->TMDeleteSentencePair(); break;
    case 36117: passDocName(); memory->TMPreferenceDialog(); break;
    case 36089: passDocName(); memory->TMImportDialog(); break;
    case 36090: passDocName(); memory->TMExportDialog(); break;
    case 38253: passDocName(); memory->TMListTmemDialog(); break;
    // The tag commands work on the pane's fields, which the library's window serves.
    default: memory->TMExecCommand(static_cast<int>(id)); break;
    }
}

// Applies the layout that OnClose saved. An empty text, or one the docking manager refuses, counts
// as a first start.
void CtaMiroMainFrame::restoreWorkspace()
{
    auto* param = appParam();
    std::string layout;
    if (param)
        layout = CframeProfile(param->GetCompanyName(), param->GetProductName()).LoadWorkspace();
    // The false argument leaves out the screen update, which the constructor makes once
    // afterwards.
    if (!layout.empty() && m_mgr.LoadPerspective(wxString::FromUTF8(layout), false))
        return;
    // First start: the bookmark, assist and outline panes wait until asked for.
    m_bFirstStart = true;
    // A pane must be known before it is hidden: for an unknown name GetPane returns one empty
    // record shared by all callers, and Hide would write into it.
    for (Pane pane : {kBookmarkPane, kAssistPane, kOutlinePane})
        if (HasPane(pane))
            m_mgr.GetPane(PaneName(pane)).Hide();
}

// Ties command ids to actions. The menu event of an id runs the action, and the update event of
// the same id sets the check mark and the enabled state of each menu item and button that carries
// it.
void CtaMiroMainFrame::bindCommands()
{
    auto bindId = [this](unsigned id, auto handler) {
        // The handler is copied into the binding, so ids and panes captured by value inside a loop
        // keep the value of their own turn.
        Bind(wxEVT_MENU, [handler](wxCommandEvent&) { handler(); }, WxId(id));
    };
    auto bindUI = [this](unsigned id, auto rule) { Bind(wxEVT_UPDATE_UI, rule, WxId(id)); };
    bindId(36137, [this] { RunAccelDialog(); });
    bindId(57664, [this] { CtaMiroShowAbout(this); });
    bindId(36203, [this] { OpenWebSearch({}); });
    for (const auto& t : kPaneToggles) {
        for (unsigned id : {t.menu, t.button}) {
            bindId(id, [this, pane = t.pane] { togglePane(pane); });
            bindUI(id, [this, pane = t.pane](wxUpdateUIEvent& e) {
                e.Check(IsPaneShown(pane));
                if (pane == kTrmPane || pane == kOutlinePane)
                    e.Enable(HasPane(pane));
            });
        }
    }
    // One command works both ways: it hides the panes as a group, or brings them back when the
    // editing area is already maximized.
    bindId(38171, [this] { HidePanes(IsEditAreaMaximized() ? 0 : 1); });
    bindUI(38171, [this](wxUpdateUIEvent& e) { e.Check(IsEditAreaMaximized()); });
    for (int bar = 0; bar < kToolbarCount; ++bar) {
        bindId(kToolbars[bar].id, [this, bar] { toggleToolbar(static_cast<Toolbar>(bar)); });
        bindUI(kToolbars[bar].id, [this, bar](wxUpdateUIEvent& e) {
            e.Check(IsToolbarShown(static_cast<Toolbar>(bar)));
            if (bar == kTrmBar)
                e.Enable(HasPane(kTrmPane));
        });
    }
    // New documents; not while one is being opened.
    for (unsigned id : {36101u, 36102u, 38210u})
        bindId(id, [this, id] { runFileNew(id); });
    // The environment settings.
    bindId(36039, [] {
        if (auto* app = miroApp())
            app->OpenOptionSheet(0, false, 0);
    });
    bindUI(36039, [](wxUpdateUIEvent& e) { e.Enable(miroApp() && miroApp()->GetAppParam()); });
    // The new-file command (Ctrl+N): the kinds the settings name.
    bindId(57600, [] {
        if (auto* app = miroApp())
            app->OnFileNew();
    });
    // Nor while a script runs: it may be about to open a window of its own.
    for (unsigned id : {36101u, 36102u, 38210u, 36203u})
        bindUI(id, [this](wxUpdateUIEvent& e) { e.Enable(!CframeTemplates::IsOpening() && !IsScriptRunning()); });
    bindScriptCommands();
    bindSharedCommands();
    // Window arrangement: tabs have no cascade; tiling splits the tab group.
    bindId(57650, [this] {
        if (auto* view = GetActiveView(); view && view->GetEdit())
            view->GetEdit()->Activate();
    });
    bindId(57651, [this] { Tile(wxVERTICAL); });
    bindId(57652, [this] { Tile(wxHORIZONTAL); });
    bindId(38027, [this] {
        // Every document window of the tab groups closes; wx asks about modified documents.
        std::vector<wxWindow*> children;
        // The pages are collected before any is closed, because closing one takes it out of the
        // notebook and shifts the index of those after it.
        if (auto* client = GetClientWindow())
            for (size_t i = 0; i < client->GetPageCount(); ++i)
                children.push_back(client->GetPage(i));
        // The first window that refuses to close, for example after Cancel at its question, ends
        // the run; windows closed before it stay closed.
        for (auto* child : children)
            if (!child->Close())
                break;
    });
    CtaMiroBindFileCommands(*this);
    // The recent files of the file menu; an entry whose file cannot be opened leaves the list.
    for (unsigned id = 57616; id <= 57631; ++id)
        bindId(id, [this, id] { OpenRecentFile(static_cast<int>(id - 57616)); });
    bindId(38137, [] {
        if (auto* param = appParam())
            CappServices::OpenUsersGuide(param->GetPath().m_strSystemPath);
    });
    bindId(57602, [this] {
        if (auto* child = GetActiveMiroChild())
            child->Close();
    });
    // The 11 look commands act as one choice: the command stores its own id in m_nLook, and the
    // item with that id shows the check mark.
    for (unsigned look = 38223; look <= 38233; ++look) {
        bindId(look, [this, look] { applyLook(look); });
        bindUI(look, [this, look](wxUpdateUIEvent& e) { e.Check(m_nLook == look); });
    }
    // The memory commands go to the memory library, which says which it takes; without a memory
    // access their items stay disabled.
    for (unsigned id : {36087u, 36088u, 36016u, 36020u, 36018u, 36117u, 36047u, 36048u, 36049u, 36089u, 36090u, 38253u}) {
        bindUI(id, [this, id](wxUpdateUIEvent& e) {
            // The library is asked about the commands it has a code for; the dialogs need only a
            // memory access and no search running.
            int code = 0;
            // Turns a menu id into the library's own code: 36087 becomes 3002. The ids 36117,
            // 36089, 36090 and 38253 are not listed and keep code 0.
            switch (id) {
            case 36087: code = 3002; break;
            case 36088: code = 3003; break;
            case 36016: code = 3046; break;
            case 36020: code = 3045; break;
            case 36018: code = 3008; break;
            case 36047: code = 3041; break;
            case 36048: code = 3042; break;
            case 36049: code = 3043; break;
            default: break;
            }
            auto* view = GetActiveView();
            // An active editor that is not busy is needed as well, whatever the library would
            // answer.
            const bool base = HasPane(kTrmPane) && !m_bTmSearching && view && view->GetEdit()
                              && !view->GetEdit()->IsTrsBusy();
            // Only the lowest bit of the library's answer counts: 3 enables the item and 2 does
            // not. With code 0 the library is not asked.
            e.Enable(base && (code == 0 || (TrmEnableUpdateCmdUI(code) & 1) != 0));
        });
        bindId(id, [this, id] { runTrmCommand(id); });
    }
    // The stop command is the reverse of the commands above: it is enabled just while a search
    // runs.
    bindUI(36115, [this](wxUpdateUIEvent& e) { e.Enable(HasPane(kTrmPane) && m_bTmSearching); });
    bindId(36115, [this] {
        CtraceApi::TraceInfo("CtaMiroMainFrame.cpp", __LINE__, 2);
        CtraceApi::TraceFile("CtaMiroMainFrame::OnFindTrmStop() %d\n", m_bTmSearching ? 1 : 0);
        // m_bTmSearching is not changed here; it follows the library's reports through
        // Targets::SetSearching.
        if (auto* app = miroApp(); app && app->GetTrmAccessManage())
            app->GetTrmAccessManage()->TMStop();
    });
    // The engine's index is the distance from 37220, so 37223 selects index 3. Thirty ids are
    // bound, the same limit that fillEngineMenu keeps.
    for (unsigned id = 37220; id <= 37249; ++id) {
        bindId(id, [this, id] {
            m_nEngineCmdId = static_cast<int>(id);
            if (auto* param = appParam())
                param->GetWebSearchSetting().EngineIndex = static_cast<int32_t>(id - 37220);
        });
        bindUI(id, [this, id](wxUpdateUIEvent& e) { e.Check(m_nEngineCmdId == static_cast<int>(id)); });
    }
    // A chosen style ends in ApplyToEngine, so the box is disabled while the editor is busy or a
    // memory search runs.
    bindUI(38234, [this](wxUpdateUIEvent& e) {
        auto* view = GetActiveView();
        e.Enable(view && view->GetEdit() && !m_bTmSearching && !view->GetEdit()->IsTrsBusy());
    });
}

// Sends the id as a menu event and returns after the handler has run. An id without a handler has
// no effect.
void CtaMiroMainFrame::RunCommand(unsigned id)
{
    wxCommandEvent command(wxEVT_MENU, WxId(id));
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}

bool CtaMiroMainFrame::HasPane(Pane pane) { return m_mgr.GetPane(PaneName(pane)).IsOk(); }

bool CtaMiroMainFrame::IsPaneShown(Pane pane)
{
    auto& info = m_mgr.GetPane(PaneName(pane));
    return info.IsOk() && info.IsShown();
}

void CtaMiroMainFrame::ShowPane(Pane pane, bool show)
{
    auto& info = m_mgr.GetPane(PaneName(pane));
    if (!info.IsOk())
        return;
    info.Show(show);
    m_mgr.Update();
}

// The outline is switched through ShowOutlinePane; the other panes go to ShowPane directly, which
// itself ignores a pane that was not made.
void CtaMiroMainFrame::togglePane(Pane pane)
{
    if (pane == kOutlinePane) {
        if (HasPane(pane))
            ShowOutlinePane(!IsPaneShown(pane));
        RedrawFrame();
        return;
    }
    ShowPane(pane, !IsPaneShown(pane));
    RedrawFrame();
}

bool CtaMiroMainFrame::IsToolbarShown(Toolbar bar)
{
    auto& info = m_mgr.GetPane(ToolbarName(bar));
    return info.IsOk() && info.IsShown();
}

void CtaMiroMainFrame::toggleToolbar(Toolbar bar)
{
    auto& info = m_mgr.GetPane(ToolbarName(bar));
    if (!info.IsOk())
        return;
    info.Show(!info.IsShown());
    m_mgr.Update();
}

void CtaMiroMainFrame::ShowOutlinePane(bool show) { ShowPane(kOutlinePane, show); }

// Hides the panes and the web toolbar as a group, or shows again those that were visible before.
// m_hide keeps the visibility by position, so hiding and restoring must build the same list: the
// panes in enum order, then the web toolbar. An empty answer from m_hide ends the call without a
// change.
void CtaMiroMainFrame::HidePanes(int hide)
{
    std::vector<wxAuiPaneInfo*> items;
    for (int i = 0; i < kPaneCount; ++i)
        items.push_back(&m_mgr.GetPane(PaneName(static_cast<Pane>(i))));
    items.push_back(&m_mgr.GetPane(ToolbarName(kWebBar)));
    if (hide) {
        // With just the dictionary pane and the web toolbar showing, entries 0 and 6 are true and
        // those between are false.
        std::vector<bool> visible;
        for (auto* item : items)
            visible.push_back(item->IsOk() && item->IsShown());
        if (m_hide.Hide(visible).empty())
            return;
        for (auto* item : items)
            if (item->IsOk())
                item->Hide();
    } else {
        const auto shown = m_hide.Restore();
        if (shown.empty())
            return;
        // Panes that were hidden before the group was hidden stay hidden, and those the docking
        // manager does not know are passed over.
        for (std::size_t i = 0; i < items.size() && i < shown.size(); ++i)
            if (items[i]->IsOk() && shown[i])
                items[i]->Show();
    }
    m_mgr.Update();
    RedrawFrame();
}

// Runs the update rules for the visible toolbars, as a hidden one shows no state. The memory
// toolbar is not in this list.
void CtaMiroMainFrame::UpdateToolbarsCmdUI()
{
    for (int bar : {kStdBar, kTrsBar, kWebBar, kPaneBar})
        if (m_toolbars[bar] && IsToolbarShown(static_cast<Toolbar>(bar)))
            m_toolbars[bar]->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
}

// Refresh marks the frame as needing paint and Update paints it before the call returns, so the
// result does not wait for the event loop.
void CtaMiroMainFrame::RedrawFrame()
{
    Refresh(true);
    Update();
}

// The choice is written to the profile at each call, which includes the constructor's call with
// the current value.
void CtaMiroMainFrame::applyLook(unsigned look)
{
    // wx has no looks to choose from: the choice is kept and stored, the frame redrawn.
    m_nLook = look;
    if (auto* param = appParam())
        CframeProfile(param->GetCompanyName(), param->GetProductName()).SaveApplicationLook(look);
    RedrawFrame();
}

// Refills the style box with the styles of one direction. m_styleNames runs parallel to the box,
// so an index in one is valid in the other. Direction 2 leaves the box empty but enabled.
void CtaMiroMainFrame::UpdateStyleCombo(const std::string& name, int direction)
{
    m_pStyleCombo->Clear();
    m_styleNames.clear();
    m_pStyleCombo->Enable();
    if (direction == 2)
        return;
    if (auto* param = appParam()) {
        for (const auto& style : param->GetStyleList().GetStyles())
            if (style && style->m_nDirection == direction)
                m_styleNames.push_back(style->m_strName);
    }
    // Among the styles A, B and C the name B selects 1. A name that is not in the list leaves the
    // first style selected.
    int selected = 0;
    for (std::size_t i = 0; i < m_styleNames.size(); ++i) {
        m_pStyleCombo->Append(wxString::FromUTF8(m_styleNames[i]));
        if (m_styleNames[i] == name)
            selected = static_cast<int>(i);
    }
    // A selection made by the program sends no event, so OnStyleChosen does not run here.
    if (!m_styleNames.empty())
        m_pStyleCombo->SetSelection(selected);
    // OnStyleChosen compares against this index to tell a new choice from the same one made again;
    // -1 means that the list is empty.
    m_nStyleIndex = m_styleNames.empty() ? -1 : selected;
}

// Disabling also empties the box. Enabling does not fill it again; that is left to
// UpdateStyleCombo.
void CtaMiroMainFrame::EnableStyleCombo(bool enable)
{
    if (!enable)
        m_pStyleCombo->Clear();
    m_pStyleCombo->Enable(enable);
}

void CtaMiroMainFrame::OnStyleChosen(wxCommandEvent&)
{
    const int index = m_pStyleCombo->GetSelection();
    if (index < 0)
        return;
    // Choosing the style that is already current changes nothing and just activates the editor
    // again.
    if (index == m_nStyleIndex) {
        if (auto* view = GetActiveView(); view && view->GetEdit())
            view->GetEdit()->Activate();
        return;
    }
    m_nStyleIndex = index;
    if (index < static_cast<int>(m_styleNames.size()) && !m_styleNames[static_cast<std::size_t>(index)].empty())
        ChangeTranStyle(m_styleNames[static_cast<std::size_t>(index)], true);
}

// Makes a style current for the active document. The settings take the name as soon as a child
// window is active, even if the rest cannot be done. The engine gets the style only when apply is
// set, and the dictionary panes are attached last so that they receive the document's dictionary
// settings after the change.
void CtaMiroMainFrame::ChangeTranStyle(const std::string& name, bool apply, bool broadcast)
{
    auto* child = GetActiveMiroChild();
    auto* param = appParam();
    if (param && child)
        param->SetStyleName(child->GetDirection(), name);
    auto* view = GetActiveView();
    auto* docParam = child ? child->GetDocParam() : nullptr;
    if (!view || !child || !docParam)
        return;
    docParam->SelectStyle(name, true);
    if (apply && child->GetEngine())
        docParam->ApplyToEngine(child->GetEngine(), view);
    if (view->GetEdit())
        view->GetEdit()->Activate();
    AttachDictPanes(child);
    if (broadcast)
        Broadcast(RegisteredMessage::kBroadcastTranSetupChanged);
}

// The payload is this frame's address typed as const void*, the exact type that
// OnRegisteredMessage casts to. A sender equal to the receiving frame marks the broadcast as its
// own.
void CtaMiroMainFrame::Broadcast(const char* name)
{
    if (auto* app = miroApp())
        app->GetCommandQueue().Post(this, RegisteredMessage::Register(name), static_cast<const void*>(this));
}

std::string CtaMiroMainFrame::GetSearchKeyword() const
{
    return m_pKeywordCombo ? m_pKeywordCombo->GetValue().utf8_string() : std::string();
}

std::vector<std::string> CtaMiroMainFrame::keywordItems() const
{
    std::vector<std::string> items;
    for (unsigned i = 0; i < m_pKeywordCombo->GetCount(); ++i)
        items.push_back(m_pKeywordCombo->GetString(i).utf8_string());
    return items;
}

// Adds a keyword to the box. AddKeyword changes the list it is given and returns the keyword's
// index; the box is refilled only when the list really differs. An empty keyword is ignored.
void CtaMiroMainFrame::AddSearchKeyword(const std::string& keyword)
{
    if (keyword.empty())
        return;
    auto* param = appParam();
    // Without settings the history is kept, as if the option were on.
    const bool keep = !param || param->GetWebSearchSetting().HistoryKeyword != 0;
    std::vector<std::string> items = keywordItems();
    const int index = CframeWebKeywords::AddKeyword(items, keyword, keep);
    if (items != keywordItems()) {
        m_pKeywordCombo->Clear();
        for (const auto& item : items)
            m_pKeywordCombo->Append(wxString::FromUTF8(item));
    }
    m_nKeywordIndex = index;
    if (keep && index < static_cast<int>(m_pKeywordCombo->GetCount()))
        m_pKeywordCombo->SetSelection(index);
    // The text is written last, so the field shows the keyword even when nothing was selected.
    // ChangeValue, unlike SetValue, sends no text event.
    m_pKeywordCombo->ChangeValue(wxString::FromUTF8(keyword));
}

void CtaMiroMainFrame::SelectLastKeyword(const std::string& keyword)
{
    auto* param = appParam();
    // An empty box has no entry that could be selected, so it is left alone.
    if (!param || m_pKeywordCombo->IsListEmpty())
        return;
    const int index = CframeWebKeywords::InitialSelection(keywordItems(), keyword, param->GetWebSearchSetting());
    m_nKeywordIndex = index;
    m_pKeywordCombo->SetSelection(index);
}

// The caller owns the returned menu. The history pages get ids counted up from kFirstHistoryId,
// and the item for opening a URL is there even when the history is empty.
wxMenu* CtaMiroMainFrame::BuildHistoryMenu()
{
    auto* menu = new wxMenu;
    if (auto* param = appParam()) {
        const auto pages = CframeWebKeywords::HistoryPages(param->GetWebSearchSetting());
        for (std::size_t i = 0; i < pages.size(); ++i)
            menu->Append(WxId(CframeWebKeywords::kFirstHistoryId + static_cast<unsigned>(i)), wxString::FromUTF8(pages[i]));
        if (!pages.empty())
            menu->AppendSeparator();
    }
    menu->Append(WxId(36219), wxString::FromUTF8("URLを開く(&U)..."));
    return menu;
}

void CtaMiroMainFrame::OnKeywordEnter(wxCommandEvent&)
{
    std::string text = m_pKeywordCombo->GetValue().utf8_string();
    if (text.empty())
        return;
    // The settings keep the keyword in their find history (trimmed) and remember it as the last one.
    if (auto* param = appParam()) {
        // AddFindString may change the string it is given, so it works on a copy and the search
        // still uses what was typed.
        std::string kept = text;
        if (param->AddFindString(kept) && !kept.empty())
            param->GetWebSearchSetting().PreKeyword = kept;
    }
    AddSearchKeyword(text);
    if (auto* view = GetActiveView())
        view->RunCommand(36211);
    else
        OpenWebSearch(text);
}

// Opens the selected engine: its site when the keyword is empty, otherwise its keyword address.
// The engine lists run parallel under one index. A negative index counts as 0, while an index
// beyond the list or an empty address ends the call.
void CtaMiroMainFrame::OpenWebSearch(const std::string& keyword)
{
    auto* param = appParam();
    if (!param)
        return;
    const auto& web = param->GetWebSearchSetting();
    const size_t i = static_cast<size_t>(std::max(0, web.EngineIndex));
    const auto& urls = keyword.empty() ? web.engineSiteUrls : web.engineKeywordUrls;
    if (i >= urls.size() || urls[i].empty())
        return;
    // When the list of encodings is shorter than the list of addresses, the remaining engines use
    // encoding 0.
    const int encode = i < web.engineEncodes.size() ? web.engineEncodes[i] : 0;
    const int codePage = CoptWebSearchEngineDlg::CodePageOf(encode);
    // An active web-search window shows the search itself.
    if (auto* active = dynamic_cast<CtaMiroChildFrameHtml*>(GetActiveChild())) {
        active->GetView()->NavigateUrl(urls[i], keyword, codePage);
        return;
    }
    CtaMiroChildFrameHtml::OpenWebSearch(this, *param, urls[i], keyword, codePage);
}

void CtaMiroMainFrame::OnKeywordChosen(wxCommandEvent&)
{
    // Choosing an earlier keyword clears the highlights and marks a previous search left in the view.
    if (auto* view = GetActiveView())
        if (auto* pane = dynamic_cast<CtaMiroEditPane*>(view->GetEdit()))
            pane->ClearMarks();
}

// The cast removes const because GetActiveChild in wx is not a const method; nothing is changed by
// it. The result is null without an active child, or when that child is not a CtaMiroChildFrame.
CtaMiroChildFrame* CtaMiroMainFrame::GetActiveMiroChild() const
{
    return dynamic_cast<CtaMiroChildFrame*>(const_cast<CtaMiroMainFrame*>(this)->GetActiveChild());
}

CtaMiroView* CtaMiroMainFrame::GetActiveView() const
{
    auto* child = GetActiveMiroChild();
    return child ? child->GetMiroView() : nullptr;
}

// Direction 0 looks for the template with resource 611, any other direction for 612, and the first
// match opens the document. Null means that there is no manager, that a document is just being
// opened, or that no template fits.
wxDocument* CtaMiroMainFrame::NewDocument(int direction, bool jej)
{
    auto* manager = GetDocumentManager();
    if (!manager || CframeTemplates::IsOpening())
        return nullptr;
    const unsigned resource = direction == 0 ? 611 : 612;
    for (auto* node : manager->GetTemplates()) {
        auto* tmpl = dynamic_cast<CtaMultiDocTemplate*>(static_cast<wxDocTemplate*>(node));
        if (!tmpl || tmpl->GetResourceId() != resource)
            continue;
        // The flag belongs to the view class and not to one view. It must be set before the view
        // is made and cleared right after, or the next ordinary document would be marked as well.
        CtaMiroViewJE::SetNewJEJ(jej || m_newJEJ);
        wxDocument* doc = tmpl->OpenDocumentFile({}, false, true, true, {});
        CtaMiroViewJE::SetNewJEJ(false);
        return doc;
    }
    return nullptr;
}

// NewDocument reads m_newJEJ in addition to its own argument. The flag is reset after the command
// has run, so it holds for this one command.
void CtaMiroMainFrame::runFileNew(unsigned id)
{
    // The file command makes the window (the window limit is its to keep); a JEJ document is
    // marked here, before it runs.
    m_newJEJ = id == 38210;
    CtaMiroFileHost host;
    CcmdFileFactory factory(host);
    if (auto cmd = factory.Create())
        cmd->Execute(static_cast<int>(id), nullptr);
    m_newJEJ = false;
}

// Brings the window in step with the document that became active: the style box, the stored style
// of its direction, the bookmark and dictionary panes and the outline.
void CtaMiroMainFrame::OnChildActivated(CtaMiroChildFrame* frame)
{
    auto* param = appParam();
    const int direction = frame->GetDirection();
    // A frame without document parameters gives an empty name; the settings then keep the style
    // they have.
    std::string style = frame->GetDocParam() ? frame->GetDocParam()->GetStyleName() : std::string();
    UpdateStyleCombo(style, direction);
    if (param && !style.empty())
        param->SetStyleName(direction, style);
    if (m_bResendDicts)
        m_bResendDicts = false;
    m_pBookmarkMgr->EnablePane(true);
    AttachDictPanes(frame);
    UpdateOutlinePane();
}

// Clears the equivalents taken from the last document and then has the terminology list built
// again.
void CtaMiroMainFrame::OnHtmlChildActivated()
{
    if (!m_pEquivBar)
        return;
    m_pEquivBar->GetSubWnd().ClearLists();
    m_pEquivBar->GetSubWnd().RefreshYougoList();
}

// Gives the outline pane the active document's XML. Null is passed when there is no document, no
// pair document, or an XML object of another type, so the pane does not keep a tree from before.
void CtaMiroMainFrame::UpdateOutlinePane()
{
    if (!m_pOutlineBar)
        return;
    CtaMiroView* view = GetActiveView();
    CtaMiroDoc* doc = view ? view->GetMiroDoc() : nullptr;
    CdataNBase* pair = doc ? doc->GetPairDoc() : nullptr;
    m_pOutlineBar->UpdateXMLDocument(pair ? dynamic_cast<CdataXMLDoc*>(pair->GetXmlDoc()) : nullptr);
}

namespace {

// Builds the callbacks of the outline pane. The editor callback gives false and fills nothing in
// when no view is active, when the view is printing, or when it has no edit control to work on.
CeditXMLTreeCtrlBar::Hooks makeOutlineHooks(CtaMiroMainFrame* frame)
{
    CeditXMLTreeCtrlBar::Hooks hooks;
    hooks.post = [](unsigned id) {
        if (auto* app = miroApp())
            app->PostMainCommand(id);
    };
    hooks.editor = [frame](CeditXMLTreePaneModel::Editor& editor) {
        CtaMiroView* view = frame->GetActiveView();
        auto* pane = view && !view->IsPrinting() ? dynamic_cast<CtaMiroEditPane*>(view->GetEdit()) : nullptr;
        if (!pane || !pane->GetMiroEdit())
            return false;
        // These three callbacks hold the pane itself, so they may be used only while it exists.
        // The edit control is asked for again at each call, because it can change during that
        // time.
        editor.original = [pane](int32_t sentence) {
            CtaMiroEdit* edit = pane->GetMiroEdit();
            CdataNBase* pair = edit ? edit->GetDocument() : nullptr;
            const char* text = pair ? pair->GetText(sentence, 0, kNNumberSent) : nullptr;
            // A null text becomes an empty string, since a std::string must not be built from a
            // null pointer.
            return std::string(text ? text : "");
        };
        // The jump has two steps: the target is stored as the saved position, and command 36155 is
        // then posted to go there. The position must be set first.
        editor.jumpTo = [pane](int32_t sentence) {
            if (CtaMiroEdit* edit = pane->GetMiroEdit())
                edit->SetSavedPos(sentence, 0);
            if (auto* app = miroApp())
                app->PostMainCommand(36155);
        };
        editor.select = [pane](int32_t sentence, int32_t length) {
            if (CtaMiroEdit* edit = pane->GetMiroEdit())
                edit->SelectAndShow(sentence, 0, length, 0);
        };
        return true;
    };
    return hooks;
}

}  // namespace

// Detaches the dictionary pane until OnChildActivated attaches it to the next window. The closing
// of the last window passes true instead.
void CtaMiroMainFrame::OnChildDeactivated(CtaMiroChildFrame*)
{
    if (m_pDicBar)
        m_pDicBar->GetSubWnd().DetachEngine(false);
}

// Each closing window must come through here, because m_children is also what isFrameLive,
// ShowProgressBarInAllFrames and the destructor rely on.
void CtaMiroMainFrame::OnChildDestroyed(CtaMiroChildFrame* frame)
{
    std::erase(m_children, frame);
    if (m_children.empty()) {
        EnableStyleCombo(false);
        m_pBookmarkMgr->EnablePane(false);
        // The last document window went: the panes forget it and empty their lists.
        if (m_pDicBar)
            m_pDicBar->GetSubWnd().DetachEngine(true);
        if (m_pEquivBar)
            m_pEquivBar->GetSubWnd().DetachEngine();
    }
    // The tree may belong to the document that is going, so it is dropped at every closing; the
    // next UpdateOutlinePane fills it from the active one.
    if (m_pOutlineBar)
        m_pOutlineBar->SetXMLDocument(nullptr);
}

void CtaMiroMainFrame::ShowProgressBarInAllFrames(bool show)
{
    for (auto* child : m_children)
        child->ShowProgressBar(show);
}

wxMenu* CtaMiroMainFrame::BuildEngineMenu()
{
    auto* menu = new wxMenu;
    fillEngineMenu(menu);
    return menu;
}

// Empties the menu and lists at most 30 engines, one for each id bound in bindCommands. The first
// gets id 37220, by which PrepareMenu recognises this menu later. Without settings the menu stays
// empty.
void CtaMiroMainFrame::fillEngineMenu(wxMenu* menu)
{
    // Items move up as they are removed, so the one at position 0 is taken until none is left.
    while (menu->GetMenuItemCount() > 0)
        menu->Destroy(menu->FindItemByPosition(0));
    auto* param = appParam();
    if (!param)
        return;
    const auto& names = param->GetWebSearchSetting().engineNames;
    for (std::size_t i = 0; i < names.size() && i < 30; ++i) {
        const unsigned id = 37220 + static_cast<unsigned>(i);
        menu->AppendCheckItem(WxId(id), wxString::FromUTF8(names[i]));
        menu->Check(WxId(id), m_nEngineCmdId == static_cast<int>(id));
    }
}

// The index counts from 0, so the command 57618 asks for entry 2. An index beyond the list is
// ignored.
void CtaMiroMainFrame::OpenRecentFile(int index)
{
    auto* app = miroApp();
    auto* recent = app ? app->GetRecentFiles() : nullptr;
    if (!recent || index < 0 || index >= static_cast<int>(recent->Files().size()))
        return;
    // A copy: the open may reorder the list.
    const std::string path = recent->Files()[static_cast<size_t>(index)];
    bool failed = false;
    CtaMiroOpenDocumentFile(path, &failed);
    if (failed)
        recent->Remove(path);
}

// Rebuilds the recent files in the menu that directly holds the exit item; other menus are left as
// they are. The old entries and the doubled separators go first, so that repeated calls give the
// same menu and do not make it grow.
void CtaMiroMainFrame::FillRecentFiles(wxMenu* menu)
{
    wxMenuItem* exit = menu ? menu->FindChildItem(WxId(kAppExit)) : nullptr;
    if (!exit)
        return;
    // FindChildItem looks in this menu alone and not in its submenus, which fits Destroy, as that
    // needs an item of the menu itself.
    for (unsigned id = 57616; id <= 57631; ++id)
        while (auto* item = menu->FindChildItem(WxId(id)))
            menu->Destroy(item);
    // Each removal shifts the items below it, so positions are looked up again instead of being
    // remembered.
    auto position = [menu](wxMenuItem* item) {
        size_t pos = 0;
        menu->FindChildItem(item->GetId(), &pos);
        return pos;
    };
    // The entries sit between two separators above the exit item; without entries one stays.
    size_t pos = position(exit);
    // Taking out the entries leaves their two separators next to each other above the exit item.
    // One is removed at each turn until a single one remains.
    while (pos >= 2 && menu->FindItemByPosition(pos - 1)->IsSeparator() &&
           menu->FindItemByPosition(pos - 2)->IsSeparator()) {
        menu->Destroy(menu->FindItemByPosition(pos - 1));
        pos = position(exit);
    }
    auto* app = miroApp();
    const auto* recent = app ? app->GetRecentFiles() : nullptr;
    if (!recent || recent->Files().empty())
        return;
    // Adds the upper separator when none is there; pos then points just below it, where the first
    // entry belongs.
    if (pos == 0 || !menu->FindItemByPosition(pos - 1)->IsSeparator())
        menu->InsertSeparator(pos++);
    const auto& files = recent->Files();
    // Sixteen entries use up the ids from 57616 to 57631.
    for (size_t i = 0; i < files.size() && i < 16; ++i) {
        wxString name = wxString::FromUTF8(files[i]);
        // In a menu label a single & marks the access key, so an & in a file name is doubled to be
        // shown as it is.
        name.Replace("&", "&&");
        // The & before the number makes its first digit the access key: the third entry begins
        // with &3.
        menu->Insert(pos++, WxId(static_cast<unsigned>(57616 + i)), wxString::Format("&%zu %s", i + 1, name));
    }
    // The lower separator keeps the exit item apart from the last entry.
    menu->InsertSeparator(pos);
}

// Accepted shortcuts go to the manager, and the raised round number makes prepareMenuBar treat
// every menu as out of date, so the new labels appear. Cancel changes neither.
void CtaMiroMainFrame::RunAccelDialog()
{
    auto* app = miroApp();
    CoptAccelDataMgr* manager = app ? app->GetAccelDataMgr() : nullptr;
    if (!manager || !manager->IsInit())
        return;
    CoptAccelDlgWindow dialog(this, manager);
    if (dialog.ShowModal() == wxID_OK) {
        manager->ApplyDialogResult(dialog.GetLogic().GetAccelData());
        ++m_accelRound;
    }
}

// Brings one menu up to date. It is called both while the menu is closed and when it opens, so
// each step must be repeatable on a menu that is already prepared.
void CtaMiroMainFrame::PrepareMenu(wxMenu* menu)
{
    if (!menu)
        return;
    FillRecentFiles(menu);
    CoptAccelWxMenu::Update(menu, CoptAccelWxMenu::Ids::kWxTable, false);
    const auto& items = menu->GetMenuItems();
    // The engine menu is known by the id of its first item. It is filled from the settings as a
    // whole, so the steps below are not needed for it.
    if (!items.empty() && items.GetFirst()->GetData()->GetId() == WxId(37220)) {
        fillEngineMenu(menu);
        return;
    }
    removeSharedMenu(menu);
    // Claim translation is an item of one edition only.
    auto* param = appParam();
    if (param && param->GetEditionName() != "Tesk") {
        // FindItem also searches the submenus and reports which menu holds the item; that menu
        // must be the one to destroy it.
        wxMenu* owner = nullptr;
        if (auto* item = menu->FindItem(WxId(36167), &owner); item && owner)
            owner->Destroy(item);
    }
}

// wx calls this from CreateStatusBar, which lets the frame supply its own kind of bar. The bar is
// a child of the frame and is destroyed with it.
wxStatusBar* CtaMiroMainFrame::OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name)
{
    auto* bar = new CtaMiroStatusBar(this, id, style, name);
    bar->SetFieldsCount(number);
    return bar;
}

wxString CtaMiroMainFrame::GetStatusPaneText(int pane) const { return GetStatusBar()->GetStatusText(pane); }

// The position in this list is the pane number that UpdateStatusPanes writes to. The caret sample
// has the same format as the real text there, so a change to one must be made in the other.
const std::vector<wxString>& CtaMiroMainFrame::StatusPaneSamples()
{
    // The widest text each indicator shows; the message pane (0) takes what is left.
    static const std::vector<wxString> samples = {wxString(), wxString::FromUTF8("Web検索：Google（日本語）"),
        "EJ", wxString::Format("%s%6d :%5d", wxString::FromUTF8("原文"), 888888, 88888), wxString::FromUTF8("日本語"),
        "TM...", "CAP", "NUM", "SCRL"};
    return samples;
}

void CtaMiroMainFrame::fitStatusPanes()
{
    auto* bar = GetStatusBar();
    if (!bar)
        return;
    // Each indicator as wide as its widest text in the bar's font and its frame, so that every
    // one stays whole in a 1024-pixel-wide window; the web-search pane keeps at least 250.
    wxClientDC dc(bar);
    dc.SetFont(bar->GetFont());
    const auto& samples = StatusPaneSamples();
    // A negative width means a share of the free space, so pane 0 takes all that the fixed panes
    // leave.
    std::vector<int> widths(samples.size(), -1);
    for (std::size_t i = 1; i < samples.size(); ++i)
        widths[i] = dc.GetTextExtent(samples[i]).x + 2 * kStatusPaneMargin;
    // A measured width of 180 becomes 250, while 300 stays as it is.
    widths[1] = std::max(widths[1], 250);
    bar->SetStatusWidths(static_cast<int>(widths.size()), widths.data());
}

void CtaMiroMainFrame::UpdateStatusPanes()
{
    auto* bar = GetStatusBar();
    if (!bar)
        return;
    // This runs at every idle event, so a pane is written only when its text has changed;
    // otherwise the bar would be painted again and again.
    auto set = [bar](int pane, const wxString& text) {
        if (bar->GetStatusText(pane) != text)
            bar->SetStatusText(text, pane);
    };
    auto* child = GetActiveMiroChild();
    auto* view = GetActiveView();
    wxString engine;
    if (auto* param = appParam(); param && child && view) {
        const auto& web = param->GetWebSearchSetting();
        // An index outside the list of names leaves the label without an engine name.
        const int index = web.EngineIndex;
        engine = wxString::FromUTF8("Web検索：");
        if (index >= 0 && index < static_cast<int>(web.engineNames.size()))
            engine += wxString::FromUTF8(web.engineNames[static_cast<std::size_t>(index)]);
    }
    set(1, engine);
    set(2, child && view ? wxString(child->GetDirection() == 0 ? "EJ" : "JE") : wxString());
    wxString caret;
    if (view && view->GetEdit()) {
        // GetCaret fills these by reference. Side 0, sentence 12 and offset 3 give the label for
        // the original, then 12 padded to six places and 3 padded to five, so the text keeps its
        // width as the caret moves.
        int side = 0, sent = 1, offset = 0;
        view->GetEdit()->GetCaret(side, sent, offset);
        caret = wxString::Format("%s%6d :%5d", wxString::FromUTF8(side == 0 ? "原文" : "訳文"), sent, offset);
    }
    set(3, caret);
    set(4, view && view->GetEdit() && view->GetEdit()->IsImeOpen() ? wxString::FromUTF8("日本語") : wxString());
    set(5, m_bTmSearching ? wxString("TM...") : wxString());
    set(6, wxGetKeyState(WXK_CAPITAL) ? wxString("CAP") : wxString());
    set(7, wxGetKeyState(WXK_NUMLOCK) ? wxString("NUM") : wxString());
    set(8, wxGetKeyState(WXK_SCROLL) ? wxString("SCRL") : wxString());
    // The column title bar marks the caret's side.
    if (view)
        view->UpdatePaneTitle();
}

// The event is skipped so that wx still does its own idle work, such as sending the update events
// that bindCommands answers.
void CtaMiroMainFrame::OnIdle(wxIdleEvent& event)
{
    UpdateStatusPanes();
    prepareMenuBar();
    markModifiedTabs();
    event.Skip();
}

void CtaMiroMainFrame::markModifiedTabs()
{
    // A document with unsaved changes says so on its tab, as desktop editors do: the pair model
    // changes with every edit and tells no one, so the tabs are brought up to date when idle.
    wxAuiNotebook* book = GetNotebook();
    if (!book)
        return;
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
        auto* child = dynamic_cast<CtaMiroChildFrame*>(book->GetPage(i));
        if (!child)
            continue;
        const wxDocument* doc = child->GetDocument();
        // The label is built from the window's title each time and not from the tab's current
        // text, so the star cannot pile up and disappears once the document is saved.
        const wxString label = child->GetTitle() + (doc && doc->IsModified() ? " *" : "");
        if (book->GetPageText(i) != label)
            book->SetPageText(i, label);
    }
}

void CtaMiroMainFrame::prepareMenuBar()
{
    // GTK sizes a menu's window before the menu is told it opens: what is added then (the recent
    // files, the shortcuts' labels) would leave a long menu scrolling with its last items hidden.
    // The menus are made ready while they are closed, whenever what they show has changed.
    auto* bar = GetMenuBar();
    auto* app = miroApp();
    if (!bar || !app)
        return;
    const auto* recent = app->GetRecentFiles();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        wxMenu* menu = bar->GetMenu(i);
        auto* prepared = dynamic_cast<DpreparedMenu*>(menu->GetClientObject());
        // A menu without a mark counts as changed and is prepared. Without a list of recent files
        // only the shortcut round decides.
        const bool same = prepared && prepared->accelRound == m_accelRound &&
                          (!recent || prepared->files == recent->Files());
        if (same)
            continue;
        PrepareMenu(menu);
        auto* mark = new DpreparedMenu;
        if (recent)
            mark->files = recent->Files();
        mark->accelRound = m_accelRound;
        // The menu owns the mark and deletes the one set before, so a new object is needed each
        // time.
        menu->SetClientObject(mark);
    }
}

// Handles the posts that the command queue delivers to this frame. Each kind of message has its
// own payload type: a sender's address for broadcasts, an int for the terminology messages and a
// DframeTmemNotice for search reports. The pointer form of any_cast gives null for any other type,
// which is tested before use. Unknown names give 0.
long CtaMiroMainFrame::OnRegisteredMessage(const CappMessage::Posted& posted)
{
    const std::string name = RegisteredMessage::NameOf(posted.id);
    const void* const* sender = std::any_cast<const void*>(&posted.payload);
    const void* from = sender ? *sender : nullptr;
    // A broadcast also reaches the frame that sent it. It is answered with kOwnBroadcast, and
    // nothing is changed.
    if (name == RegisteredMessage::kBroadcastCloseAllUserDict) {
        if (from == this)
            return CframeBroadcast::kOwnBroadcast;
        m_bResendDicts = true;
        return 0;
    }
    if (name == RegisteredMessage::kBroadcastCloseAllUserTmdb) {
        if (from == this)
            return CframeBroadcast::kOwnBroadcast;
        if (HasPane(kTrmPane))
            m_bReopenTmDbs = true;
        return 0;
    }
    if (name == RegisteredMessage::kBroadcastTranSetupChanged) {
        // CframeBroadcast decides what to do; these hooks give it the stored style, the active
        // document's style and the means to change them. An empty optional says that there are no
        // settings or no active document parameters.
        CframeBroadcast::SetupHooks hooks;
        hooks.reloadStyleName = [this]() -> std::optional<std::string> {
            auto* param = appParam();
            auto* child = GetActiveMiroChild();
            if (!param)
                return std::nullopt;
            return param->GetStyleName(child ? child->GetDirection() : 0);
        };
        hooks.activeStyleName = [this]() -> std::optional<std::string> {
            auto* child = GetActiveMiroChild();
            if (!child || !child->GetDocParam())
                return std::nullopt;
            return child->GetDocParam()->GetStyleName();
        };
        // Needs an active child with document parameters, which activeStyleName shows by giving a
        // name. The result tells whether the style name is different after the selection.
        hooks.selectStyle = [this](const std::string& style) {
            auto* docParam = GetActiveMiroChild()->GetDocParam();
            const std::string before = docParam->GetStyleName();
            docParam->SelectStyle(style, true);
            return docParam->GetStyleName() != before;
        };
        // Apply is false here, so ChangeTranStyle selects the style and attaches the panes but
        // does not hand the style to the engine.
        hooks.changeTranStyle = [this](const std::string& style, bool broadcast) { ChangeTranStyle(style, false, broadcast); };
        return CframeBroadcast::OnTranSetupChanged(from, this, hooks);
    }
    if (name == RegisteredMessage::kYougoChangeLiveUpdateMode || name == RegisteredMessage::kYougoHighlight
        || name == RegisteredMessage::kYougoReplace) {
        // A payload that is not an int gives null, and live update is then switched off just as
        // for the value 0.
        const int* word = std::any_cast<int>(&posted.payload);
        auto* view = GetActiveView();
        if (name == RegisteredMessage::kYougoChangeLiveUpdateMode) {
            if (auto* param = appParam())
                param->SetLiveUpdate(word && *word != 0);
            if (auto* pane = view ? dynamic_cast<CtaMiroEditPane*>(view->GetEdit()) : nullptr)
                pane->RefreshTermDisplay();
        } else if (auto* edit = view ? view->GetCurrentEdit() : nullptr) {
            // The view does not route these two: an edit factory of the window's edit control runs them.
            CcmdEditFactory factory(edit);
            factory.Execute(name == RegisteredMessage::kYougoHighlight ? 36228 : 36226, nullptr);
        }
        return 0;
    }
    if (name == RegisteredMessage::kScriptEnd) {
        onScriptEnd();
        // The defined words of a document a script opened are taken once their extractor exists;
        // the state goes back to nothing either way (the paste's own run first to 3).
        g_nScriptFileState = g_nScriptFileState == 4 ? 3 : 0;
        return 0;
    }
    if (name == RegisteredMessage::kTmemSearch) {
        if (const auto* notice = std::any_cast<DframeTmemNotice>(&posted.payload)) {
            // An adapter made for one report: CframeTmemNotify::Handle works out what the report
            // asks for and acts on the frame through these methods. It refers to the frame and
            // lives no longer than this call.
            struct Targets : IframeTmemTargets {
                CtaMiroMainFrame& frame;
                explicit Targets(CtaMiroMainFrame& f) : frame(f) {}
                bool IsLiveWindow(const void* window) override { return window != nullptr; }
                // This frame serves no engine requests from the memory window, and the fixed
                // answer says so.
                int EngineRequest(int, DframeTmemRequest&) override { return CframeTmemNotify::kNoEngine; }
                void RunTrsCommand(unsigned id, DframeTmemRequest&) override
                {
                    if (auto* view = frame.GetActiveView())
                        view->RunCommand(id);
                }
                void StartSearch(unsigned id) override { frame.RunCommand(id); }
                void SetSearching(bool on) override { frame.m_bTmSearching = on; }
                void UpdateCmdUI() override { frame.UpdateWindowUI(wxUPDATE_UI_RECURSE); }
                void Reply(const void* client, int kind) override
                {
                    // The answer uses the same message name as the reports but carries an int, so
                    // the receiver tells the two apart by the payload type.
                    if (auto* app = miroApp())
                        app->GetCommandQueue().Post(
                            client, RegisteredMessage::Register(RegisteredMessage::kTmemSearch), kind);
                }
                void InvalidateFrame() override { frame.Refresh(); }
            } targets(*this);
            return CframeTmemNotify::Handle(*notice, targets);
        }
        return 0;
    }
    return 0;
}

void CtaMiroMainFrame::TakeFiles(const std::vector<std::string>& names)
{
    CtraceApi::TraceInfo("CtaMiroMainFrame.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroMainFrame::TakeFiles() %d\n", static_cast<int>(names.size()));
    if (IsIconized())
        Iconize(false);
    // A hidden window is not raised, so files that arrive during a hidden start do not bring it
    // up.
    if (IsShown())
        Raise();
    // The frame also lives in tests that run without the program's entry point.
    auto* app = miroApp();
    if (!app)
        return;
    for (const auto& name : names)
        app->OpenDocumentFile(name);
}

// Starts two timers. The quick one asks every 100 ms until CheckSharedFilesOnBoot gives something
// other than 0 and then stops itself; the slow one polls every 1000 ms and goes on. Without the
// application neither is made.
void CtaMiroMainFrame::StartSharedFileTimers()
{
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    if (!app)
        return;
    m_sharedBootTimer = std::make_unique<wxTimer>(this, kSharedBootTimer);
    m_sharedPollTimer = std::make_unique<wxTimer>(this, kSharedPollTimer);
    // Each handler is bound to its timer's id, so the events of the two timers do not mix. The
    // application pointer is captured, so it must outlive the timers.
    Bind(wxEVT_TIMER, [this, app](wxTimerEvent&) {
        if (app->CheckSharedFilesOnBoot() != 0)
            m_sharedBootTimer->Stop();
    }, kSharedBootTimer);
    Bind(wxEVT_TIMER, [app](wxTimerEvent&) { app->PollSharedFiles(); }, kSharedPollTimer);
    m_sharedBootTimer->Start(100);
    m_sharedPollTimer->Start(1000);
}

// Any id other than kSharedBootTimer is taken as the poll timer. Before StartSharedFileTimers the
// answer is false.
bool CtaMiroMainFrame::IsSharedFileTimerRunning(int id) const
{
    const auto& timer = id == kSharedBootTimer ? m_sharedBootTimer : m_sharedPollTimer;
    return timer && timer->IsRunning();
}

// The exit comes as the kAppExit command after 500 ms, so it takes the same way as the menu item,
// through OnAppExit and OnClose.
void CtaMiroMainFrame::ExitAfterHiddenStart()
{
    if (auto* app = miroApp())
        app->SetCommandTimer(this, kAppExit, std::chrono::milliseconds(500), true);
}

void CtaMiroMainFrame::OnDropFiles(wxDropFilesEvent& event)
{
    // The names are copied because the event owns its array of files.
    std::vector<std::string> names;
    for (int i = 0; i < event.GetNumberOfFiles(); ++i)
        names.emplace_back(event.GetFiles()[i].utf8_string());
    TakeFiles(names);
}

void CtaMiroMainFrame::OnAppExit(wxCommandEvent& /*event*/)
{
    CtraceApi::TraceInfo("CtaMiroMainFrame.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroMainFrame::OnAppExit()\n");
    // Asked, not forced: Cancel at the question about a changed document keeps the program and
    // every window open with their changes, as closing the window does.
    Close(false);
}

// Two passes are needed. If a document were marked unchanged right after its question, a Cancel at
// the third document would leave the first two looking saved while they still hold changes.
// Without a document manager there is nothing to ask and the answer is true.
bool CtaMiroMainFrame::askAboutChangedDocuments()
{
    auto* manager = GetDocumentManager();
    if (!manager)
        return true;
    const auto docs = manager->GetDocumentsVector();
    for (auto* doc : docs)
        if (!doc->OnSaveModified())
            return false;
    // Every question has its answer: what was answered No is given up now, so that closing the
    // documents does not ask about it a second time.
    for (auto* doc : docs)
        doc->Modify(false);
    return true;
}

// Works from what can be refused to what cannot be undone: the running search, the script and the
// changed documents first, then the saved layout, the documents and web windows, and last the
// docking manager and the frame. A forced close, where CanVeto is false, skips the questions.
void CtaMiroMainFrame::OnClose(wxCloseEvent& event)
{
    CtraceApi::TraceInfo("CtaMiroMainFrame.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroMainFrame::OnClose()\n");
    // The first attempt to close during a search clears the flag and is refused, so a second
    // attempt gets past this test.
    if (m_bTmSearching && event.CanVeto()) {
        m_bTmSearching = false;
        m_pMsgApi->Display(0x101u, "検索を中止しました。");
        event.Veto();
        return;
    }
    if (IsScriptRunning() && event.CanVeto()) {
        m_pMsgApi->Display(0x201u, "スクリプト実行中のため終了することはできません。");
        event.Veto();
        return;
    }
    // Every changed document is asked about before anything of the program closes: Cancel at any
    // question leaves the program whole, with its panes, tabs and workers as they were.
    if (event.CanVeto() && !askAboutChangedDocuments()) {
        event.Veto();
        return;
    }
    // Panes hidden as a group are shown again before the layout is saved; otherwise the next start
    // would restore them as hidden.
    HidePanes(0);
    m_pBookmarkMgr->StopWorker();
    if (m_pDicBar)
        m_pDicBar->GetSubWnd().CloseExternalTab();
    if (auto* param = appParam()) {
        CframeProfile profile(param->GetCompanyName(), param->GetProductName());
        auto* app = miroApp();
        // After a hidden start the stored layout is removed instead of being written, so the next
        // start finds none and uses the first-start arrangement.
        if (app && app->IsHiddenStart())
            profile.DeleteWorkspace();
        else
            profile.SaveWorkspace(m_mgr.SavePerspective().utf8_string());
    }
    // The documents close first (wx asks about modified ones); a refusal keeps the window.
    if (auto* manager = GetDocumentManager(); manager && !manager->Clear(!event.CanVeto())) {
        event.Veto();
        return;
    }
    CtaMiroChildFrameHtml::MainFrameClosing(this);
    // The web-search windows go before the frame: a tab cannot outlive its notebook.
    std::vector<CtaMiroChildFrameHtml*> webs;
    // The windows are collected before any is destroyed, because Destroy can change the list of
    // children while it is being walked.
    for (wxWindow* child : GetClientWindow()->GetChildren())
        if (auto* web = dynamic_cast<CtaMiroChildFrameHtml*>(child))
            webs.push_back(web);
    for (auto* web : webs)
        web->Destroy();
    // The docking manager lets go of the frame (and its hint windows) before the frame goes.
    m_mgr.UnInit();
    // The engine library's work folder goes with the window, and nothing it links to.
    std::error_code ec;
    // With an error code passed in, a temporary folder that cannot be found does not throw in the
    // middle of closing.
    const auto temp = CdataProgramFolders::UserTempFolder(std::filesystem::temp_directory_path(ec), nullptr);
    CdataProgramFolders::DeleteKelmora(temp);
    CtraceApi::TraceInfo("CtaMiroMainFrame.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroMainFrame::OnDestroy()\n");
    // wx deletes a top-level window later, when its pending events are done, so this handler can
    // still return normally.
    Destroy();
}
