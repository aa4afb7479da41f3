// The main window's shared-file commands: reload and copy down every shared file, the
// shared-files dialog, the administrator key, the update check, and the shared sub-menu.
#include "project/CtaMiroMainFrame.h"

#include "commonvault/CsharedFileMgr.h"
#include "modules/app/CappSharedFiles.h"
#include "modules/app/CtoolSharedFilesModel.h"
#include "modules/data/CdataAppParam.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/trm/CtrmAccessManage.h"
#include "notifex/CmsgApi.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroMenus.h"
#include "project/CtoolSharedFilesDlg.h"

#include <wx/menu.h>

namespace {

using CtaMiroMenus::WxId;

// Null when the running application is of another type, so callers test the result before using
// it.
CtaMiroApp* sharedApp() { return dynamic_cast<CtaMiroApp*>(wxApp::GetInstance()); }

}  // namespace

// Returns silently when there is no application, no shared-files object, or one that has not
// started. The force flag is passed on unchanged.
void CtaMiroMainFrame::DownloadSharedFiles(bool force)
{
    auto* app = sharedApp();
    CappSharedFiles* shared = app ? app->GetSharedFiles() : nullptr;
    if (!shared || !shared->IsStarted())
        return;
    wxBusyCursor busy;
    shared->DownloadSharedFiles(force);
}

void CtaMiroMainFrame::RunSharedFilesDialog()
{
    auto* app = sharedApp();
    CsharedFileMgr* manager = CsharedFileMgr::GetInstance();
    if (!app || !manager)
        return;
    // The reload comes before the model is built, so whatever the model reads from the manager in
    // its constructor is read after it.
    app->ReloadSharedFiles();
    CdataAppParam* param = app->GetAppParam();
    // The model, the links and the dialog live on this stack frame. ShowModal blocks until the
    // dialog closes, so the references handed to the dialog stay valid while it runs.
    CtoolSharedFilesModel model(*manager, param);
    CtoolSharedFilesModel::Links links;
    links.closeUserDicts = [param] { if (param) param->CloseUserDicts(-1); };
    // Without an access manager closeUserMemories stays empty.
    if (CtrmAccessManage* trm = app->GetTrmAccessManage())
        links.closeUserMemories = [trm] { trm->TMCloseAllUserDB(); };
    // Tab 0 refreshes everything, tabs 1 and 2 one dictionary direction each, tab 3 the memory
    // names. Tab 2, for example, skips d = 0, registers d = 1 and leaves the memories alone.
    links.refreshNames = [app](int tab) {
        for (int d = 0; d <= 1; ++d)
            if (tab == 0 || tab == d + 1)
                RegisterSharedDicts(d);
        CtrmAccessManage* trm = app->GetTrmAccessManage();
        if (trm && (tab == 0 || tab == 3))
            trm->ReloadSharedDBNames();
    };
    links.report = [](const std::string& text, bool error) {
        CmsgApi::Shared().Display(CmsgType::kBox | (error ? CmsgType::kError : CmsgType::kNotice), text);
    };
    CtoolSharedFilesDlg dialog(this, model, links);
    dialog.ShowModal();
}

void CtaMiroMainFrame::bindSharedCommands()
{
    // Wraps a handler without arguments as a menu handler and turns our command id into the wx id
    // that the menu items carry. The event is not skipped, so its handling ends here.
    auto bindId = [this](unsigned id, auto handler) {
        Bind(wxEVT_MENU, [handler](wxCommandEvent&) { handler(); }, WxId(id));
    };
    bindId(36201, [this] {
        if (auto* app = sharedApp()) {
            app->ReloadSharedFiles();
            DownloadSharedFiles(true);
        }
    });
    bindId(36202, [this] { RunSharedFilesDialog(); });
    bindId(36223, [this] {
        CtoolAdminKeyDlg dialog(this);
        dialog.ShowModal();
    });
    bindId(38043, [] {
        if (auto* app = sharedApp())
            app->StartUpdateCheck(false, true, true);
    });
    // Not while a document window translates: its dictionaries would close under it.
    for (unsigned id : {36201u, 36202u})
        Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) {
            // A missing parameter object counts as not busy; a missing application or an
            // unconfigured share disables both commands.
            auto* app = sharedApp();
            e.Enable(app && app->IsSharedFilesConfigured() && !(app->GetAppParam() && app->GetAppParam()->IsAnyFrameBusy()));
        }, WxId(id));
}

void CtaMiroMainFrame::removeSharedMenu(wxMenu* menu)
{
    auto* app = sharedApp();
    if (!menu || (app && app->IsSharedFilesConfigured()))
        return;
    // GetItemLabel keeps the mnemonic, so this text must match the resource's label exactly,
    // "(&H)" included.
    const wxString label = wxString::FromUTF8("共有(&H)");
    auto& items = menu->GetMenuItems();
    for (auto node = items.GetFirst(); node; node = node->GetNext()) {
        wxMenuItem* item = node->GetData();
        if (item->GetItemLabel() != label || !item->GetSubMenu())
            continue;
        // The neighbour is looked up before anything is destroyed, because destroying the item
        // also removes its list node. The item after the sub-menu goes with it, whatever it is; a
        // sub-menu in last place goes alone.
        auto next = node->GetNext();
        if (next)
            menu->Destroy(next->GetData());
        menu->Destroy(item);
        // The walk must stop here, since node no longer belongs to the list.
        return;
    }
}
