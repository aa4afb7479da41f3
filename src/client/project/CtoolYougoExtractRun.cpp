/*
 * Gathers what an extraction needs from a translation view, its frame and the application, and
 * runs the dialog over it. The model, the engine access and the hooks are locals of one function;
 * that is enough because ShowModal returns only when the dialog has ended.
 */
#include "project/CtoolYougoExtractDlg.h"

#include "modules/app/CappServices.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNDefs.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/edit/CtaMiroEdit.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroView.h"

#include <wx/app.h>

void CtaMiroRunYougoExtract(CtaMiroView& view)
{
    auto* pane = dynamic_cast<CtaMiroEditPane*>(view.GetEdit());
    CtaMiroEdit* edit = pane ? pane->GetMiroEdit() : nullptr;
    CtaMiroChildFrame* frame = view.GetChildFrame();
    CtaMiroDoc* doc = view.GetMiroDoc();
    // Nothing is shown when the view lacks an edit control, a frame or a document.
    if (!edit || !frame || !doc)
        return;
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    CdataAppParam* settings = app ? app->GetAppParam() : nullptr;
    CdataDocParam* params = frame->GetDocParam();
    // A copy of the frame's list, so moving it into the model leaves the frame's own untouched. It
    // stays empty without parameters.
    CengineAccessDataDictList dicts;
    if (params && params->GetDictList())
        dicts = *params->GetDictList();
    // Stays null when the frame has no engine, and the model is then given a null pointer.
    // Declared before the model so that it outlives it.
    std::unique_ptr<CtoolYougoEngineAccess> engine;
    if (frame->GetEngine())
        engine = std::make_unique<CtoolYougoEngineAccess>(*frame->GetEngine());
    CtoolYougoExtract model(edit->GetDocument(), engine.get(), std::move(dicts), view.GetDirection() == 1,
                            edit->GetIndexKind() == 1 ? kNNumberSent : kNNumberLine);
    CtoolYougoExtractDlg::Hooks hooks;
    // Without settings both filter hooks stay empty; the dialog tests for that, starts with filter
    // 0 and stores nothing.
    if (settings) {
        hooks.loadFilter = [settings] {
            int value = 0;
            settings->GetDialogInt("toolYougoExtractDlg", "ExtractType", value, 0);
            return value;
        };
        hooks.saveFilter = [settings](int value) { settings->SetDialogInt("toolYougoExtractDlg", "ExtractType", value); };
    }
    // The bookmark hook is built before the dialog that will be its parent window exists. It
    // captures this pointer by reference, and the pointer is set before ShowModal, when no button
    // can have been clicked yet.
    CtoolYougoExtractDlg* self = nullptr;
    hooks.bookmark = [edit, &self](const std::vector<std::vector<int32_t>>& results) {
        CtoolYougoExtractDlg::ShowBookmarks(self, *edit, results);
    };
    hooks.openFile = [](const std::string& path) { CappServices::OpenInNotepad(path); };
    CtoolYougoExtractDlg dialog(view.GetViewWindow(), model, doc->GetFilename().utf8_string(), std::move(hooks));
    self = &dialog;
    dialog.ShowModal();
}
