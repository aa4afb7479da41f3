/*
 * Creates documents from a resource's template fields and opens or starts them in one sequence.
 * OpenDocumentFile registers the document with the manager, lets OnCreate make its view, then
 * loads the file or starts a new document, and shows the window last. A failed step ends in null,
 * and a document that was already created is removed first.
 */
#include "project/CtaMultiDocTemplate.h"

#include "modules/data/CdataDocTemplates.h"
#include "modules/frame/CframeTemplates.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"

#include <wx/utils.h>

namespace {

wxString field(unsigned resource, CdataDocTemplates::Field f)
{
    return wxString::FromUTF8(CdataDocTemplates::GetField(CdataDocTemplates::TemplateString(resource), f));
}

}  // namespace

// The extension field has to carry its dot: ".abc" gives the filter "*.abc", and Mid(1) the bare
// extension "abc".
CtaMultiDocTemplate::CtaMultiDocTemplate(wxDocManager* manager, unsigned resource, wxClassInfo* docClass,
                                         wxClassInfo* viewClass)
    : wxDocTemplate(manager, field(resource, CdataDocTemplates::kFilterName),
          "*" + field(resource, CdataDocTemplates::kFilterExt), wxEmptyString,
          field(resource, CdataDocTemplates::kFilterExt).Mid(1), field(resource, CdataDocTemplates::kRegFileTypeId),
          field(resource, CdataDocTemplates::kFileNewName), docClass, viewClass),
      m_resource(resource)
{
}

wxDocument* CtaMultiDocTemplate::OpenDocumentFile(const std::string& path, bool addToMru, bool makeVisible,
                                                  bool useDefaultTitle, const std::string& title)
{
    // Lives to the end of the function, so the flag also covers the failure returns.
    CdocOpenGuard opening;
    wxDocument* doc = DoCreateDocument();
    if (!doc) {
        CmsgApi::Shared().Display(0x202u, "ドキュメントを作成できませんでした。");
        return nullptr;
    }
    // The views (and with them the window) are made by OnCreate; a failure deletes the document.
    doc->SetDocumentTemplate(this);
    GetDocumentManager()->AddDocument(doc);
    doc->SetCommandProcessor(doc->OnCreateCommandProcessor());
    if (!doc->OnCreate(wxString::FromUTF8(path), path.empty() ? wxDOC_NEW : 0)) {
        CmsgApi::Shared().Display(0x202u, "ドキュメントを作成できませんでした。");
        doc->DeleteAllViews();  // deletes the document with its last view
        return nullptr;
    }
    bool ok = false;
    if (!path.empty()) {
        wxBusyCursor wait;
        ok = doc->OnOpenDocument(wxString::FromUTF8(path));
        if (ok) {
            // Name and history change only after a successful load, so a file that fails to open
            // is not added to the history here.
            doc->SetFilename(wxString::FromUTF8(path), true);
            if (addToMru)
                GetDocumentManager()->AddFileToHistory(wxString::FromUTF8(path));
        }
    } else {
        doc->SetTitle(useDefaultTitle ? wxString::FromUTF8(CdataDocTemplates::UntitledTitle(m_resource, m_untitled))
                                      : wxString::FromUTF8(title));
        ok = doc->OnNewDocument();
        // Only a successful untitled document uses up a number: after a failure, or with an
        // explicit title, the next untitled document gets the same one.
        if (ok) {
            // OnNewDocument of wx names the document itself; ours keeps the title given above.
            if (useDefaultTitle)
                ++m_untitled;
        }
    }
    if (!ok) {
        CtraceApi::TraceInfo("CtaMultiDocTemplate.cpp", __LINE__, 1);
        CtraceApi::TraceFile("CtaMultiDocTemplate::OpenDocumentFile() failed %s\n", path);
        doc->DeleteAllViews();
        return nullptr;
    }
    // File name and contents are brought up to date before the frame is shown. The view is
    // activated even when makeVisible is false.
    if (wxView* view = doc->GetFirstView()) {
        view->OnChangeFilename();
        view->OnUpdate(nullptr, nullptr);
        if (auto* frame = view->GetFrame(); frame && makeVisible)
            frame->Show();
        view->Activate(true);
    }
    return doc;
}
