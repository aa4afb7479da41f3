/*
 * Answers the file commands' questions about open documents from wxDocManager, and runs the open
 * and insert commands themselves. The command functions near the end build a host and a CcmdFile
 * over it for one command; what comes back is a CdocCore, which DocOf maps to the document holding
 * it. The target kept in the host therefore lasts one command at most. The queue of files waiting
 * to open is static and outlives the commands; it is emptied one file per event through CallAfter.
 */
#include "project/CtaMiroFileHost.h"

#include <deque>
#include <filesystem>

#include "modules/defword/CdefwordMgr.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataInputFile.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/dataxml/CdataXMLFileServices.h"
#include "modules/doc/CdocCore.h"
#include "modules/tool/CtoolTrsFileRun.h"
#include "modules/docparam/CdataDocParam.h"
#include "notifex/CtraceApi.h"
#include "project/CfilePreOpenTypeDlg.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroFileDlg.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroMenus.h"
#include "project/CtaMultiDocTemplate.h"

#include <wx/aui/tabmdi.h>
#include <wx/docview.h>
#include <wx/frame.h>

namespace {

wxDocManager* manager() { return wxDocManager::GetDocumentManager(); }

// Lists just the documents that are translation documents and already have a core, so callers may
// use GetCore() without a null test. Without a document manager the list is empty.
std::vector<CtaMiroDoc*> documents()
{
    std::vector<CtaMiroDoc*> out;
    if (auto* m = manager())
        for (auto* doc : m->GetDocumentsVector())
            if (auto* miro = dynamic_cast<CtaMiroDoc*>(doc); miro && miro->GetCore())
                out.push_back(miro);
    return out;
}

void activate(CtaMiroDoc* doc)
{
    // A document without a view is left alone. The frame comes to the front first; activating the
    // view then makes its document the manager's current one, which activeDoc() reads.
    if (wxView* view = doc->GetFirstView()) {
        if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame()))
            child->Activate();
        view->Activate(true);
    }
}

}  // namespace

CdataAppParam& CtaMiroFileHost::GetSettings() { return CtaMiroDocSettings(); }

CtaMiroDoc* CtaMiroFileHost::DocOf(CdocCore* core)
{
    // A linear search by pointer. A null core finds nothing, as documents() leaves out documents
    // without one.
    for (auto* doc : documents())
        if (doc->GetCore() == core)
            return doc;
    return nullptr;
}

CtaMiroDoc* CtaMiroFileHost::activeDoc() const
{
    // A target set for the command wins over whatever window is current, and is returned without
    // the core test the manager's document gets below.
    if (m_pTarget)
        return m_pTarget;
    auto* m = manager();
    auto* doc = m ? dynamic_cast<CtaMiroDoc*>(m->GetCurrentDocument()) : nullptr;
    return doc && doc->GetCore() ? doc : nullptr;
}

CdocCore* CtaMiroFileHost::FindOpenDocument(int direction, const std::string& path, int32_t type)
{
    for (auto* doc : documents()) {
        CdocCore* core = doc->GetCore();
        // Direction, type and path must all agree: the same file open in the other direction, or
        // as another type, is no match. Documents with no original file are passed over before the
        // paths are compared.
        if (core->GetDirection() == direction && core->m_nOriginalFileType == type &&
            !core->m_strOriginalFile.empty() && CcmdFile::SamePath(core->m_strOriginalFile, path)) {
            // Finding is not a pure query: the match also comes to the front.
            activate(doc);
            return core;
        }
    }
    return nullptr;
}

CdocCore* CtaMiroFileHost::GetReusableDocument(int direction)
{
    CtaMiroDoc* doc = activeDoc();
    // Reuse would replace the contents, so the active document qualifies only when it has the
    // wanted direction, no unsaved changes, no original file and, below, a pair document that is
    // empty.
    if (!doc || doc->GetDirection() != direction || doc->IsModified() || !doc->GetCore()->m_strOriginalFile.empty())
        return nullptr;
    return doc->GetPairDoc() && doc->GetPairDoc()->IsEmpty() ? doc->GetCore() : nullptr;
}

CdocCore* CtaMiroFileHost::OpenNewDocument(int direction, const std::string& path)
{
    auto* m = manager();
    if (!m)
        return nullptr;
    // The direction picks the template by its resource id: 0 gives 611, any other value 612.
    const unsigned resource = direction == 0 ? 611 : 612;
    for (auto* node : m->GetTemplates()) {
        auto* tmpl = dynamic_cast<CtaMultiDocTemplate*>(static_cast<wxDocTemplate*>(node));
        if (!tmpl || tmpl->GetResourceId() != resource)
            continue;
        auto* doc = dynamic_cast<CtaMiroDoc*>(tmpl->OpenDocumentFile(path, false, true, true, {}));
        if (!doc)
            return nullptr;
        // The new document becomes the target, so later steps of the same command that ask for the
        // active document get this one, whichever window is current by then.
        m_pTarget = doc;
        activate(doc);
        return doc->GetCore();
    }
    return nullptr;
}

CdocCore* CtaMiroFileHost::NewDocument(int direction)
{
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    auto* frame = app ? app->GetMainFrame() : nullptr;
    auto* doc = frame ? dynamic_cast<CtaMiroDoc*>(frame->NewDocument(direction)) : nullptr;
    // Covers a missing application, a missing main frame and a refused creation alike. The target
    // stays as it was, unlike in OpenNewDocument.
    if (!doc)
        return nullptr;
    activate(doc);
    return doc->GetCore();
}

void CtaMiroFileHost::ActivateDocument(CdocCore* core)
{
    if (auto* doc = DocOf(core))
        activate(doc);
}

void CtaMiroFileHost::ExtractDefinedWords(CdocCore* core)
{
    // Walks from core to document, first view, child frame and parameters; if a link is missing,
    // nothing is extracted and nobody is told.
    CtaMiroDoc* doc = DocOf(core);
    wxView* view = doc ? doc->GetFirstView() : nullptr;
    auto* frame = view ? dynamic_cast<CtaMiroChildFrame*>(view->GetFrame()) : nullptr;
    CdataDocParam* param = frame ? frame->GetDocParam() : nullptr;
    if (param && param->GetDefwordMgr())
        param->GetDefwordMgr()->Extract();
}

CdocCore* CtaMiroFileHost::GetActiveDocument()
{
    CtaMiroDoc* doc = activeDoc();
    return doc ? doc->GetCore() : nullptr;
}

int CtaMiroFileHost::GetChildFrameCount(int direction)
{
    // Counts documents with a core, not windows: two views of one document count once.
    int count = 0;
    for (auto* doc : documents())
        if (doc->GetDirection() == direction)
            ++count;
    return count;
}

int CtaMiroFileHost::RunScript(int direction, const CtoolScriptData& request)
{
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    auto* frame = app ? app->GetMainFrame() : nullptr;
    // Gives 1 only when the main frame exists and its RunScript returned true; a missing frame and
    // a failed run both give 0.
    return frame && frame->RunScript(direction, request, true) ? 1 : 0;
}

int32_t CtaMiroFileHost::ConvertTextFile(const std::string& source, const std::string& target, std::string& error)
{
    DdataFileEnv env = MakeFileEnv(GetSettings(), nullptr);
    // The callback handles pending messages, so the window can respond during a long conversion.
    CdataXMLFileServices xml(env, [] {
        if (auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance()))
            app->PumpPendingMessages();
    });
    CdataInputFile input(env, xml);
    const int32_t result = input.ConvertTextFile(source, target);
    // Copied whatever the result is, so the caller has to judge success by the returned number.
    error = env.lastError;
    return result;
}

bool CtaMiroFileHost::AskPreOpenType(DcmdPreOpenRequest& request)
{
    // The request serves both ways: its direction, encoding, enabled flags and tag filters set up
    // the dialog, and the answers are written back into it.
    CfilePreOpenTypeModel model(GetSettings(), request.direction, request.codePage);
    model.m_bFiltersEnabled = request.filtersEnabled;
    model.m_bTagFilterEnabled = request.tagFilterEnabled;
    model.m_bEncodingEnabled = request.encodingEnabled;
    model.m_bDirectionEnabled = request.directionEnabled;
    std::vector<DfileTagFilter> filters;
    for (const auto& [id, title] : request.tagFilters)
        filters.push_back({id, title, true});
    model.SetTagFilterTable(std::move(filters));
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    wxWindow* parent = app ? static_cast<wxWindow*>(app->GetMainFrame()) : nullptr;
    // Cancelling leaves before the first write, so the caller's request keeps its values.
    if (!CfilePreOpenTypeDlg::Ask(parent, model))
        return false;
    request.direction = model.GetDirection();
    request.codePage = model.GetCodePage();
    request.preFilter = model.GetPreFilterFile();
    request.runner = model.GetRunnerScript();
    request.inputScript = model.GetInputScript();
    request.tagFilterId = model.GetTagFilterId();
    request.nonAscii = model.IsNonAscii();
    request.extractDefword = model.IsDefWordExtract();
    return true;
}

wxDocument* CtaMiroOpenDocumentFile(const std::string& given, bool* openFailed)
{
    // A name relative to the current folder (the command line's) becomes absolute: the window's
    // file, its backup and the recent-file entry must name the same file from anywhere.
    std::error_code ec;
    std::string path = given;
    if (!given.empty())
        if (const auto absolute = std::filesystem::absolute(given, ec); !ec)
            path = absolute.lexically_normal().string();
    CtaMiroFileHost host;
    CcmdFile cmd(host);
    bool failed = false;
    CdocCore* core = cmd.OpenDocumentFile(path, &failed);
    if (openFailed)
        *openFailed = failed;
    // Only a failed open drops the recent-file entry; a null core alone, as after a cancel, keeps
    // it. The absolute path is used for the removal too.
    if (failed)
        if (auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance()); app && app->GetRecentFiles())
            app->GetRecentFiles()->Remove(path);
    return core ? CtaMiroFileHost::DocOf(core) : nullptr;
}

namespace {

// The files waiting to be opened, one at a time: the question before opening one runs a modal
// loop, and the next file's open must not start inside it (its question would stack on the first
// and the questions under it end unanswered).
struct DqueuedOpen {
    // Kept only to be compared with the running application, since the static queue can outlast
    // the one that filled it.
    wxAppConsole* app;
    std::string path;
    std::function<void(bool)> done;
};
struct DopenQueue {
    std::deque<DqueuedOpen> waiting;
    bool opening = false;
};
DopenQueue& openQueue()
{
    static DopenQueue queue;
    return queue;
}

void openNextQueued()
{
    auto& queue = openQueue();
    auto* app = wxApp::GetInstance();
    // Requests of an application that has ended go with it.
    while (!queue.waiting.empty() && queue.waiting.front().app != app)
        queue.waiting.pop_front();
    // With A and B queued, B's call may arrive while A's question is showing; it returns here, and
    // the call that opened A schedules B at its end.
    if (queue.opening || queue.waiting.empty() || !app)
        return;
    // Taken out of the queue before opening, because a modal loop may add entries meanwhile.
    DqueuedOpen next = std::move(queue.waiting.front());
    queue.waiting.pop_front();
    queue.opening = true;
    wxDocument* doc = CtaMiroOpenDocumentFile(next.path);
    // Cleared before the callback runs, so the queue is already free if the callback leads to
    // another open.
    queue.opening = false;
    if (next.done)
        next.done(doc != nullptr);
    // Scheduled rather than called directly, so other events get their turn between two files.
    if (!queue.waiting.empty())
        app->CallAfter([] { openNextQueued(); });
}

}  // namespace

void CtaMiroQueueOpenDocumentFile(const std::string& path, std::function<void(bool)> done)
{
    auto* app = wxApp::GetInstance();
    // Without an application the request is dropped and the callback is never called.
    if (!app)
        return;
    openQueue().waiting.push_back({app, path, std::move(done)});
    app->CallAfter([] { openNextQueued(); });
}

void CtaMiroRunOpenCommand(wxWindow* parent, int filterIndex)
{
    CtaMiroOpenChoice choice;
    if (!CtaMiroRunOpenDialog(parent, false, choice, -1, filterIndex))
        return;
    // Carries the dialog's filter and script answers; path, direction and encoding travel as
    // separate arguments.
    DcmdPreOpenRequest chosen;
    chosen.preFilter = choice.preFilter;
    chosen.runner = choice.runner;
    chosen.inputScript = choice.script;
    chosen.tagFilterId = choice.tagFilterId;
    chosen.extractDefword = choice.extractDefword;
    CtaMiroOpenChosenFile(choice.path, choice.direction, choice.codePage, &chosen);
}

wxDocument* CtaMiroOpenChosenFile(const std::string& path, int direction, int32_t codePage,
                                  const DcmdPreOpenRequest* chosen)
{
    CtaMiroFileHost host;
    CcmdFile cmd(host);
    bool failed = false;
    CdocCore* core = cmd.OpenDocumentFile(path, &failed, direction, codePage, chosen);
    return core ? CtaMiroFileHost::DocOf(core) : nullptr;
}

void CtaMiroRunInsertCommand(CtaMiroDoc& doc)
{
    wxWindow* parent = doc.GetFirstView() ? doc.GetFirstView()->GetFrame() : nullptr;
    CtaMiroOpenChoice choice;
    if (!CtaMiroRunOpenDialog(parent, true, choice, doc.GetDirection()))
        return;
    CtaMiroFileHost host;
    // Ties the insert to this document, even if another one is current once the dialog closes.
    host.SetTarget(&doc);
    CcmdFile cmd(host);
    cmd.execOpenProcess(doc.GetDirection(), choice.type, choice.path, choice.preFilter, choice.runner, choice.script,
                        choice.codePage);
    doc.UpdateAllViews();
}

void CtaMiroBindFileCommands(wxFrame& frame)
{
    // The handler keeps a reference to the frame it is bound to, so it cannot outlive it.
    frame.Bind(wxEVT_MENU, [&frame](wxCommandEvent&) { CtaMiroRunOpenCommand(&frame); },
               CtaMiroMenus::WxId(57601));
}

bool CtaMiroFileHost::IsFileRunActive()
{
    // Both directions are asked, and one active run is enough. A direction without a run frame or
    // a state record counts as idle.
    for (int direction : {0, 1}) {
        CcmdFrameLink* frame = CtoolTrsFileRun::GetRunFrame(direction);
        CtoolTrsFileRunState* record = frame ? frame->GetFileRunState() : nullptr;
        if (record && record->m_bActive)
            return true;
    }
    return false;
}
