#include "project/CtaMiroDoc.h"

#include "modules/app/CappServices.h"
#include "modules/bookmark/CbookmarkMgr.h"
#include "modules/cmd/CcmdFile.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataProgramFolders.h"
#include "modules/dataxml/CdataXMLDocSource.h"
#include "modules/doc/CdocEngineLink.h"
#include "modules/doc/CdocPairEdit.h"
#include "modules/docparam/CdataDocParam.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroChildFrameHtml.h"
#include "project/CtaMiroDocMethods.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CfilePrintPageSetupDlg.h"
#include "project/CtaMiroFileDlg.h"
#include "modules/edit/CtaMiroEdit.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroFilePropertyDlg.h"
#include "project/CtaMiroMenus.h"
#include "project/CtaMiroView.h"
#include "project/CtaMultiDocTemplate.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/printdlg.h>
#include <wx/webview.h>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

wxIMPLEMENT_DYNAMIC_CLASS(CtaMiroDoc, wxDocument);

namespace fs = std::filesystem;

CdataAppParam& CtaMiroDocSettings()
{
    if (auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance()); app && app->GetAppParam())
        return *app->GetAppParam();
    static CdataAppParam s_own;
    return s_own;
}

CtaMiroDoc::CtaMiroDoc()
{
    using CtaMiroMenus::WxId;
    m_backupTimer.Bind(wxEVT_TIMER, &CtaMiroDoc::onBackupTimer, this);
    // The file commands reach the document before its view.
    auto frameOf = [this]() -> wxWindow* { return GetFirstView() ? GetFirstView()->GetFrame() : nullptr; };
    Bind(wxEVT_MENU, [frameOf](wxCommandEvent&) { CtaMiroRunOpenCommand(frameOf()); }, WxId(57601));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Save(); }, WxId(57603));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { SaveAs(); }, WxId(57604));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { CtaMiroRunInsertCommand(*this); }, WxId(36000));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowFileProperty(); }, WxId(36001));
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, WxId(36001));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_core && IsModified()); }, WxId(57603));
    for (unsigned id : {57601u, 57604u, 36000u})
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_core != nullptr); }, WxId(id));
}

CtaMiroDoc::~CtaMiroDoc()
{
    m_backupTimer.Stop();
    m_methods.reset();
    // The logic deletes the backup through the edit operations: it goes first.
    m_core.reset();
    m_edit.reset();
    m_pair.reset();
    if (!m_workFolder.empty()) {
        std::error_code ec;
        fs::remove_all(m_workFolder, ec);
    }
}

int CtaMiroDoc::GetDirection() const
{
    if (m_nFixedDirection >= 0)
        return m_nFixedDirection;
    auto* tmpl = dynamic_cast<CtaMultiDocTemplate*>(GetDocumentTemplate());
    return tmpl && tmpl->GetResourceId() == 611 ? 0 : 1;
}

namespace {

CtaMiroChildFrame* childFrameOf(wxDocument& doc)
{
    wxView* view = doc.GetFirstView();
    return view ? dynamic_cast<CtaMiroChildFrame*>(view->GetFrame()) : nullptr;
}

// What the pair document changes by itself (an undo, a redo) reaches the bookmark pane through the
// main frame's manager. The frame may close before a document does, so the manager is looked up at
// each request.
class CtaMiroBookmarkLink : public CdataNBookmarkLink
{
public:
    void RequestUpdate(int32_t sentence) override
    {
        auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
        if (CbookmarkMgr* mgr = app ? app->GetBookmarkMgr() : nullptr)
            mgr->RequestUpdate(sentence);
    }
};

CtaMiroBookmarkLink s_bookmarkLink;

}  // namespace

CdocMethods* CtaMiroDoc::GetMethods()
{
    if (!m_core)
        return nullptr;
    if (!m_methods)
        m_methods = std::make_unique<CtaMiroDocMethods>(*this, m_edit.get());
    return &m_methods->Methods();
}

CtaMiroEdit* CtaMiroDoc::miroEdit()
{
    auto* view = dynamic_cast<CtaMiroView*>(GetFirstView());
    auto* pane = view ? dynamic_cast<CtaMiroEditPane*>(view->GetEdit()) : nullptr;
    return pane ? pane->GetMiroEdit() : nullptr;
}

bool CtaMiroDoc::makeParts()
{
    if (m_core)
        return true;
    // The pair document keeps its work files in a folder of its own inside the user's private
    // temporary folder.
    static std::atomic<int> s_number{0};
    const int number = ++s_number;
    std::string error;
    const auto temp = CdataProgramFolders::UserTempFolder(fs::temp_directory_path(), &error);
    if (temp.empty()) {
        CtraceApi::TraceInfo("CtaMiroDoc.cpp", __LINE__, 1);
        CtraceApi::TraceFile("CtaMiroDoc::makeParts() %s\n", error);
        return false;
    }
    const auto folder = temp / ("doc" + std::to_string(::getpid()) + "-" + std::to_string(number));
    std::error_code ec;
    fs::create_directories(folder, ec);
    m_workFolder = folder.string();
    DdataNServices pairServices;
    UseXmlDocuments(pairServices, &CtaMiroDocSettings());
    pairServices.pBookmarks = &s_bookmarkLink;
    pairServices.pSettings = &CtaMiroDocSettings();
    m_pair = std::make_unique<CdataNBase>(pairServices);
    const int direction = GetDirection();
    const uint16_t flags = direction == 0 ? 0x100 : 0;
    if (m_pair->Init(nullptr, flags, m_workFolder.c_str(), m_workFolder.c_str(), number) != 0) {
        m_pair.reset();
        return false;
    }
    m_pair->SetPaneMode(3);
    // The document logic carries the originals of the pair document file: it comes first.
    m_core = std::make_unique<CdocCore>(CtaMiroDocSettings(), *this, direction);
    DeditFileServices services;
    services.pSettings = &CtaMiroDocSettings();
    services.pTransDoc = m_core.get();
    m_edit = std::make_unique<CdocPairEdit>(*m_pair, static_cast<int16_t>(direction), services);
    // Closing asks first while the window's editor runs a translation.
    m_edit->SetTranslationRun([this] { return miroEdit() && miroEdit()->IsTrsBusy(); },
                              [this] {
                                  if (CtaMiroEdit* edit = miroEdit()) edit->OnTrsStop();
                              });
    m_core->SetEdit(m_edit.get());
    return true;
}

bool CtaMiroDoc::OnCreate(const wxString& path, long flags)
{
    // The views show the pair document from their first update on: it exists before them.
    if (!makeParts() || !wxDocument::OnCreate(path, flags))
        return false;
    // The view's frame now exists: its translation parameters are the ones a pair document file
    // restores and saves.
    if (CtaMiroChildFrame* frame = childFrameOf(*this))
        m_edit->SetDocParam(frame->GetDocParam());
    return true;
}

bool CtaMiroDoc::OnNewDocument()
{
    CtraceApi::TraceInfo("CtaMiroDoc.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroDoc::OnNewDocument()");
    if (!makeParts())
        return false;
    Modify(false);
    m_core->SetupBackup({});
    return true;
}

bool CtaMiroDoc::OnOpenDocument(const wxString& filename)
{
    if (!makeParts())
        return false;
    const bool ok = m_core->OpenDocument(filename.utf8_string());
    if (ok) {
        SetDocumentSaved(true);
        // The engine translates with the parameters the document brought.
        CtaMiroChildFrame* frame = childFrameOf(*this);
        CtaMiroView* view = frame ? frame->GetMiroView() : nullptr;
        if (frame && frame->GetDocParam())
            frame->GetDocParam()->ApplyToEngine(frame->GetEngine(), view);
    }
    UpdateAllViews();
    return ok;
}

bool CtaMiroDoc::OnSaveDocument(const wxString& filename)
{
    if (!m_core)
        return false;
    auto& settings = CtaMiroDocSettings();
    if (settings.GetCurrentFileType() == 0)
        settings.SetCurrentFileType(CdataFileType::kPairDoc);
    const bool ok = m_core->SaveDocument(filename.utf8_string());
    if (ok)
        SetDocumentSaved(true);
    return ok;
}

bool CtaMiroDoc::OnCloseDocument()
{
    CtraceApi::TraceInfo("CtaMiroDoc.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroDoc::OnCloseDocument()\n");
    m_backupTimer.Stop();
    // The frame's parameters go with the frame.
    if (m_edit)
        m_edit->SetDocParam(nullptr);
    return wxDocument::OnCloseDocument();
}

bool CtaMiroDoc::IsModified() const { return wxDocument::IsModified() || (m_pair && m_pair->IsModified()); }

void CtaMiroDoc::Modify(bool modified)
{
    wxDocument::Modify(modified);
    if (!modified && m_pair)
        m_pair->ClearModified();
}

bool CtaMiroDoc::Save()
{
    const std::string path = GetFilename().utf8_string();
    std::error_code ec;
    // A document whose file is missing or may not be written goes to Save As.
    if (path.empty() || !fs::is_regular_file(path, ec) || ::access(path.c_str(), W_OK) != 0)
        return SaveAs();
    return SaveFile(path, CdataFileType::kPairDoc);
}

bool CtaMiroDoc::SaveAs()
{
    if (!m_core)
        return false;
    CtaMiroSaveAsChoice choice;
    if (!CtaMiroRunSaveAsDialog(*this, choice))
        return false;
    if (!SaveFile(choice.path, choice.type, choice.codePage, choice.postFilter, choice.runner, choice.script))
        return false;
    CtaMiroOpenAfterSave(choice, GetDirection());
    return true;
}

bool CtaMiroDoc::SaveFile(const std::string& path, int32_t type, int32_t codePage, const std::string& postFilter,
                          const std::string& runner, const std::string& outputScript)
{
    if (!m_core)
        return false;
    CtaMiroFileHost host;
    host.SetTarget(this);
    CcmdFile cmd(host);
    CtaMiroDocSettings().SetCurrentFileType(type);
    // The pair text ("out") gets its HTML page in the work folder, titled with the chosen name.
    std::string title, htmlView;
    if (type == CdataFileType::kPairText) {
        title = std::filesystem::path(path).filename().string();
        htmlView = CtaMiroDocSettings().GetPath().m_strWorkPath + (GetDirection() == 0 ? "tra_view_ej.html" : "tra_view_je.html");
    }
    const bool ok = cmd.execSaveProcess(GetDirection(), path, postFilter, runner, outputScript,
                                        CdataFileType::GetFileTypeName(type),
                                        codePage, title, htmlView) == 1;
    UpdateAllViews();
    return ok;
}

void CtaMiroDoc::ShowFileProperty()
{
    if (!m_core)
        return;
    const DdocFileDetail detail = m_core->GetFileDetail();
    CtraceApi::TraceInfo("CtaMiroDoc.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CcmdFile::execFileProperty() GetFileDetail=%s\n", detail.strFile);
    wxWindow* parent = GetFirstView() ? GetFirstView()->GetFrame() : nullptr;
    CtaMiroFilePropertyDlg dialog(parent, detail);
    dialog.ShowModal();
}

void CtaMiroDoc::PageSetup()
{
    wxWindow* parent = GetFirstView() ? GetFirstView()->GetFrame() : nullptr;
    CfilePrintPageSetupDlg dialog(parent, CtaMiroDocSettings());
    if (dialog.ShowModal() == wxID_OK)
        UpdateAllViews();
}

namespace {

// The preview files live until the program ends.
struct CpreviewFiles {
    std::vector<std::string> files;
    ~CpreviewFiles()
    {
        for (const auto& file : files)
            std::remove(file.c_str());
    }
};

CpreviewFiles& previewFiles()
{
    static CpreviewFiles files;
    return files;
}

}  // namespace

bool CtaMiroDoc::BrowserPreview()
{
    if (!m_core || !m_pair)
        return false;
    CdataAppParam& settings = CtaMiroDocSettings();
    std::string base = fs::path(GetFilename().utf8_string()).stem().string();
    if (base.empty())
        base = fs::path(GetTitle().utf8_string()).stem().string();
    const std::string stem = std::string("WEB-") + (GetDirection() == 0 ? "EJ" : "JE") + "-" + base;
    const fs::path folder = settings.GetPath().m_strWorkPath;
    // A name of our own, taken exclusively: no file of the work folder is overwritten.
    std::string file;
    for (int i = 0; i < 1000 && file.empty(); ++i) {
        const fs::path candidate = folder / (stem + (i ? "-" + std::to_string(i) : std::string()) + ".html");
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            file = candidate.string();
        }
    }
    if (file.empty()) {
        CmsgApi::Shared().Display(0x2202u, 40230, (folder / (stem + ".html")).string());
        return false;
    }
    previewFiles().files.push_back(file);
    const bool modified = IsModified();
    // The preview shows the whole document: the original where no translation is there yet.
    const int32_t fill = m_core->m_bFillFromOriginal;
    m_core->m_bFillFromOriginal = 1;
    const bool saved = SaveFile(file, CdataFileType::kHtml, 932);
    m_core->m_bFillFromOriginal = fill;
    if (m_core->GetEdit())
        m_core->GetEdit()->SetModified(modified);
    Modify(modified);
    if (!saved)
        return false;
    // The preview shows in a web-search window of the program; without a main window or a browser
    // engine, in the desktop's browser.
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    CtaMiroMainFrame* main = app ? app->GetMainFrame() : nullptr;
    if (main && wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) {
        const std::string url = wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(file))).utf8_string();
        return CtaMiroChildFrameHtml::OpenWebSearch(main, settings, url, {}, 65001) != nullptr;
    }
    return CappServices::OpenWithAssociatedApp(file);
}

bool CtaMiroDoc::OnSaveModified() { return !m_core || m_core->SaveModified(); }

bool CtaMiroDoc::AddPair(const std::string& org, const std::string& trn)
{
    if (!m_pair)
        return false;
    const auto header = MakeEntryHeader(0, 0, 0, 0, 0, -1);
    if (m_pair->InsertSent(m_pair->GetLineCount(), org.c_str(), trn.c_str(), header, nullptr, 0, 1) != 0)
        return false;
    Modify(true);
    UpdateAllViews();
    return true;
}

bool CtaMiroDoc::InsertDocument(const std::string& path)
{
    if (!m_core || !m_pair)
        return false;
    // The caret of the active editor pane decides; without a pane the file goes to the end.
    m_edit->SetCaretSentence(m_pair->GetSentCount());
    const bool ok = m_core->InsertDocument(path);
    UpdateAllViews();
    return ok;
}


bool CtaMiroDoc::ReconnectEngine()
{
    CtaMiroChildFrame* frame = childFrameOf(*this);
    if (!frame || !frame->GetMainFrame())
        return false;
    // The same time-out as the window's activation.
    const int timeoutMs = 60000;
    frame->SetEngine(
        CdocEngineLink::Reconnect(frame->GetMainFrame()->GetEngineAccess(), GetDirection(), frame, timeoutMs));
    return true;
}

bool CtaMiroDoc::SyncStyleParam(bool load)
{
    CtaMiroChildFrame* frame = childFrameOf(*this);
    if (!frame || !frame->GetDocParam())
        return false;
    // The program has no web-search documents of its own yet.
    CdocEngineLink::SyncStyle(CtaMiroDocSettings(), *frame->GetDocParam(), GetDirection(), load, false);
    return true;
}

std::string CtaMiroDoc::GetWindowTitle() { return GetTitle().utf8_string(); }

std::string CtaMiroDoc::GetPathName() { return GetFilename().utf8_string(); }

void CtaMiroDoc::SetPathName(const std::string& path, bool addToRecent)
{
    // The title first: the views' frames take both when told of the new file.
    SetTitle(wxString::FromUTF8(fs::path(path).filename().string()));
    SetFilename(wxString::FromUTF8(path), true);
    if (addToRecent)
        if (auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance()); app && app->GetRecentFiles())
            app->GetRecentFiles()->Add(path);
}

void CtaMiroDoc::SetWindowTitle(const std::string& title)
{
    SetTitle(wxString::FromUTF8(title));
    // The views' frames take the title when told of the file, which stays the same.
    SetFilename(GetFilename(), true);
}

bool CtaMiroDoc::IsModifiedFlag() { return wxDocument::IsModified(); }

void CtaMiroDoc::SetModifiedFlag(bool modified) { wxDocument::Modify(modified); }

void CtaMiroDoc::SetBackupTimer(int milliseconds)
{
    if (milliseconds > 0)
        m_backupTimer.Start(milliseconds);
    else
        m_backupTimer.Stop();
}

bool CtaMiroDoc::DoFileSave() { return Save(); }

void CtaMiroDoc::RefreshViews() { UpdateAllViews(); }

void CtaMiroDoc::onBackupTimer(wxTimerEvent&)
{
    if (m_core && m_edit && !m_edit->IsTrsBusy())
        m_core->DoBackup();
}
