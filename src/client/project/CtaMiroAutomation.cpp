/*
 * Offers the program to scripts on the bus and carries out what their objects ask of the main
 * window and the documents. Start connects a server with one class for the application object and
 * one for each translation direction; the factories run later, when a script creates an object.
 * Scripts reach a document through a wrapper with a weak reference, so a wrapper may outlive its
 * document and then gives neutral answers. When the last script object is released, a program
 * started for automation waits two seconds and ends if its window is still hidden. Registration
 * with the system is separate and needs no running server.
 */
#include "project/CtaMiroAutomation.h"

#include "automation/CautoRegistration.h"
#include "automation/CautoServer.h"
#include "modules/data/CdataAppParam.h"
#include "modules/doc/CdocCore.h"
#include "modules/doc/CdocMethods.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroAppDoc.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroMainFrame.h"

#include <wx/aui/tabmdi.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/weakref.h>

#include <map>

namespace {

void trace(int line) { CtraceApi::TraceInfo("CtaMiroAutomation.cpp", line, 2); }

// A translation document as scripts reach it; it forgets the document when the document goes.
class CtaMiroScriptDoc : public ItaMiroScriptDoc {
public:
    explicit CtaMiroScriptDoc(CtaMiroDoc* doc) : m_doc(doc) {}

    bool IsOpen() const override { return m_doc.get() != nullptr; }
    int GetDirection() const override { return m_doc ? m_doc->GetDirection() : -1; }
    int16_t IsModified() override { return m_doc && m_doc->IsModified() ? 1 : 0; }
    void SetModified(int16_t modified) override
    {
        // Once the document has gone, setters do nothing and the other calls return a fixed value,
        // so a script that holds on to the object does not fail here.
        if (m_doc)
            m_doc->Modify(modified != 0);
    }
    std::string GetTitle() override { return m_doc ? m_doc->GetTitle().utf8_string() : std::string(); }
    void SetTitle(const std::string& title) override
    {
        if (m_doc) {
            m_doc->SetTitle(wxString::FromUTF8(title));
            m_doc->UpdateAllViews();
        }
    }
    int32_t GetSentCount() override { return methods() ? methods()->GetSentCount() : 0; }
    int16_t Load(const std::string& file, const std::string& kind, int16_t flags) override
    {
        return methods() ? methods()->Load(file, kind, flags) : 0;
    }
    int16_t Save(const std::string& file, const std::string& kind) override
    {
        return methods() ? methods()->Save(file, kind) : 0;
    }
    void Close() override { CloseFrame(); }
    int16_t Translate() override { return methods() ? methods()->Translate() : 0; }
    int16_t LoadPair(const std::string& original, const std::string& translation) override
    {
        return methods() ? methods()->LoadPair(original, translation) : 0;
    }
    int16_t LoadLine(const std::string& file, int16_t flags) override
    {
        return methods() ? methods()->LoadLine(file, flags) : 0;
    }
    int16_t CopyClipToFile(const std::string& file) override
    {
        return methods() ? methods()->CopyClipToFile(file) : 0;
    }
    int16_t CopyFileToClip(const std::string& file) override
    {
        return methods() ? methods()->CopyFileToClip(file) : 0;
    }
    // A document that has gone reports an empty clipboard, where the other calls answer 0.
    int16_t IsEmptyClip() override { return methods() ? methods()->IsEmptyClip() : 1; }
    void SetAppDoc(CtaMiroAppDoc* appDoc) override { m_appDoc = appDoc; }
    void ActivateFrame() override
    {
        if (!m_doc)
            return;
        if (wxView* view = m_doc->GetFirstView()) {
            // The tab is brought forward first, then the view is made the document manager's
            // current one. A frame of another kind skips the first step only.
            if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame()))
                child->Activate();
            view->Activate(true);
        }
    }
    void CloseFrame() override
    {
        if (!m_doc)
            return;
        // The close is posted, not done here, so the window is not destroyed beneath the script's
        // call. IsOpen therefore stays true until the event loop runs, and after that too if the
        // window vetoes the close. The weak reference covers a window that goes before its turn.
        if (wxView* view = m_doc->GetFirstView())
            if (wxWindow* frame = view->GetFrame())
                frame->GetEventHandler()->CallAfter([weak = wxWeakRef<wxWindow>(frame)] {
                    if (weak)
                        weak->Close();
                });
    }

private:
    // The document's own methods, with its editor: a script's run and line loading go through the window.
    CdocMethods* methods() { return m_doc ? m_doc->GetMethods() : nullptr; }

    // Becomes null by itself when the document is destroyed; every method has to test it or go
    // through methods().
    wxWeakRef<CtaMiroDoc> m_doc;
    CtaMiroAppDoc* m_appDoc = nullptr;
};

// Documents of other classes, or without a core, are left out. The pointers are borrowed and valid
// only until a document closes.
std::vector<CtaMiroDoc*> documents()
{
    std::vector<CtaMiroDoc*> out;
    if (auto* m = wxDocManager::GetDocumentManager())
        for (auto* doc : m->GetDocumentsVector())
            if (auto* miro = dynamic_cast<CtaMiroDoc*>(doc); miro && miro->GetCore())
                out.push_back(miro);
    return out;
}

}  // namespace

CtaMiroAutomation::CtaMiroAutomation(CtaMiroApp& app, bool automationStart)
    : m_app(app), m_bAutomation(automationStart)
{
}

CtaMiroAutomation::~CtaMiroAutomation() = default;

std::vector<std::string> CtaMiroAutomation::BusNames()
{
    return {automation::CautoServer::BusNameOf(kAppProgId), automation::CautoServer::BusNameOf(kDocEJProgId),
            automation::CautoServer::BusNameOf(kDocJEProgId)};
}

bool CtaMiroAutomation::Start()
{
    m_server = std::make_unique<automation::CautoServer>();
    std::string error;
    // The chain stops at the first failure and leaves its text in error. The server is then
    // dropped, so scripts find all three classes or none.
    const bool ok = m_server->Connect({}, &error) &&
                    m_server->AddClass(
                        kAppProgId,
                        [this] {
                            trace(__LINE__);
                            CtraceApi::TraceFile("CtaMiroTemplateServer::OnCreateObject()\n");
                            // The active document is taken at the moment of creation; a later
                            // change of window does not alter what this object remembers.
                            return std::make_shared<CtaMiroAppDoc>(*this, GetActiveScriptDocument());
                        },
                        &error) &&
                    addDocClass(kDocEJProgId, 0, &error) && addDocClass(kDocJEProgId, 1, &error);
    if (!ok) {
        trace(__LINE__);
        CtraceApi::TraceFile("CtaMiroAutomation::Start() automation off: %s\n", error);
        m_server.reset();
        return false;
    }
    // The conditions are tested when the timer fires, not at the release. If the last script
    // leaves and another connects one second later, LiveRoots is no longer 0 and the program
    // stays.
    m_exitTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // A program the bus started for scripts ends with its last script, unless the user took it
        // or another script came meanwhile.
        if (m_server && m_server->LiveRoots() == 0 && !IsMainWindowShown())
            if (auto* frame = m_app.GetMainFrame())
                frame->ExitAfterHiddenStart();
    });
    m_server->SetOnLastRelease([this] {
        // Only a start for automation arms the timer. A further last release restarts the two
        // seconds, as StartOnce stops a running timer first.
        if (m_bAutomation)
            m_exitTimer.StartOnce(2000);
    });
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroAutomation::Start() %s\n", BusNames()[0]);
    return true;
}

bool CtaMiroAutomation::addDocClass(const char* progId, int direction, std::string* error)
{
    // The factory keeps progId as a bare pointer, so the string must live as long as the server;
    // pass constants only.
    return m_server->AddClass(
        progId,
        [this, progId, direction]() -> std::shared_ptr<automation::IautoObject> {
            trace(__LINE__);
            CtraceApi::TraceFile("CtaMiroTemplateServer::OnCreateObject() Index = %d PROGID = %s\n", direction, progId);
            // A new untitled window of the direction (the window limit holds), activated.
            std::shared_ptr<ItaMiroScriptDoc> doc = NewScriptDocument(direction);
            // Null here means that the window limit was reached or no window could be made; the
            // script gets no document object.
            if (!doc)
                return nullptr;
            return std::make_shared<CtaMiroDocObject>(doc);
        },
        error);
}

namespace {
const std::vector<automation::DautoFileType> kFileTypes = {
    {"application/x-brennic-edh", "Mirel Tolmeck EJ 翻訳ファイル", "*.edh"},
    {"application/x-brennic-jdh", "Mirel Tolmeck JE 翻訳ファイル", "*.jdh"}};
}

bool CtaMiroAutomation::Register(const std::string& program)
{
    automation::CautoRegistration reg(program, "brennic");
    std::string error;
    // File types are registered only after the services succeeded. The first failure supplies the
    // traced text and the false result.
    const bool ok = reg.RegisterServices(BusNames(), &error) && reg.RegisterFileTypes("Brennic", kFileTypes, &error);
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroApp::InitInstance() /Register や /Regserver などのスイッチで起動 %s\n",
                         ok ? std::string("ok") : error);
    return ok;
}

bool CtaMiroAutomation::Unregister(const std::string& program)
{
    automation::CautoRegistration reg(program, "brennic");
    std::string error;
    const bool ok = reg.Unregister(BusNames(), &error);
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroApp::InitInstance() /Unregserver または /Unregister スイッチで起動 %s\n",
                         ok ? std::string("ok") : error);
    return ok;
}

// Call it only while the application has its settings: the reference leaves no way to report that
// they are missing.
CdataAppParam& CtaMiroAutomation::GetSettings() { return *m_app.GetAppParam(); }

bool CtaMiroAutomation::IsMainWindowShown()
{
    auto* frame = m_app.GetMainFrame();
    return frame && frame->IsShown();
}

void CtaMiroAutomation::ShowMainWindow(bool show)
{
    auto* frame = m_app.GetMainFrame();
    if (!frame)
        return;
    if (!show) {
        frame->Hide();
        return;
    }
    // To the front once, without staying on top.
    frame->Show();
    // Showing a minimized window may leave it minimized, so it is restored before it is raised.
    frame->Iconize(false);
    frame->Raise();
}

void CtaMiroAutomation::RestoreMainWindowIfMinimized()
{
    auto* frame = m_app.GetMainFrame();
    // A hidden window is left alone, so a program working in the background for scripts does not
    // appear.
    if (frame && frame->IsShown() && frame->IsIconized())
        frame->Iconize(false);
}

void CtaMiroAutomation::ShowTrayIcon(bool show)
{
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroAutomation::ShowTrayIcon() %d\n", show ? 1 : 0);
}

void CtaMiroAutomation::SetStatusText(const std::string& text)
{
    auto* frame = m_app.GetMainFrame();
    // wxWidgets asserts when a text is set on a frame without a status bar.
    if (frame && frame->GetStatusBar())
        frame->SetStatusText(wxString::FromUTF8(text), 0);
}

std::shared_ptr<ItaMiroScriptDoc> CtaMiroAutomation::ScriptDocOf(CtaMiroDoc* doc)
{
    // Each call makes a new wrapper, so two wrappers of one document are different objects and
    // comparing their pointers does not tell whether the document is the same. A null document
    // gives null, not an empty wrapper.
    return doc ? std::make_shared<CtaMiroScriptDoc>(doc) : nullptr;
}

std::shared_ptr<ItaMiroScriptDoc> CtaMiroAutomation::NewScriptDocument(int direction)
{
    const int32_t limit = GetSettings().GetFileSetting().MultiBootMax;
    // Checked before anything is created, so a refusal has nothing to undo. With a limit of 3, a
    // third window is allowed and a fourth refused; 0 refuses every one and a negative value sets
    // no limit.
    if (limit >= 0 && CountVisibleChildFrames(direction) >= limit) {
        CmsgApi::Shared().Display(0x201u, 42003);
        return nullptr;
    }
    auto* frame = m_app.GetMainFrame();
    auto* doc = frame ? dynamic_cast<CtaMiroDoc*>(frame->NewDocument(direction)) : nullptr;
    return ScriptDocOf(doc);
}

std::shared_ptr<ItaMiroScriptDoc> CtaMiroAutomation::GetActiveScriptDocument()
{
    return ScriptDocOf(dynamic_cast<CtaMiroDoc*>(m_app.GetActiveDoc()));
}

int CtaMiroAutomation::CountVisibleChildFrames(int direction)
{
    int count = 0;
    for (auto* doc : documents()) {
        wxView* view = doc->GetFirstView();
        // A document counts once, through its first view, and only while that view's frame is
        // shown.
        if (doc->GetDirection() == direction && view && view->GetFrame() && view->GetFrame()->IsShown())
            ++count;
    }
    return count;
}

int CtaMiroAutomation::GetActiveChildDirection()
{
    auto* child = m_app.GetActiveChildFrame();
    // -1 matches no direction and stands for no active document window.
    return child ? child->GetDirection() : -1;
}

// Returns the path in UTF-8, or an empty string after a cancel. chosenDirection is written only
// after OK and codePage not at all, so the caller has to set both beforehand.
std::string CtaMiroAutomation::ScriptFileDialog(int direction, bool open, const std::string& name,
                                                const std::string&, const std::string& title,
                                                const std::string& filter, const std::string& folder,
                                                int& chosenDirection, int32_t& codePage)
{
    // The script file dialog with its direction and encoding choices joins with the script runner;
    // until then the plain dialog keeps the direction and the encoding the script asked for.
    wxFileDialog dialog(m_app.GetMainFrame(), wxString::FromUTF8(title.empty() ? (open ? "開く" : "名前を付けて保存") : title),
                        wxString::FromUTF8(folder), wxString::FromUTF8(name), wxString::FromUTF8(filter),
                        open ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return {};
    chosenDirection = direction;
    (void)codePage;
    return dialog.GetPath().utf8_string();
}
