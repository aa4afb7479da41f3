/*
 * Carries out, for one document, the requests that need its window or the program around it. Each
 * call looks up the document's first view, its frame and the application object anew and gives up
 * quietly when the one it needs is absent. Commands for the main window and the closing of the
 * frame are queued, while dialogs, saving and dictionary commands run before the call returns. Run
 * takes a file pair through the alignment dialog and then switches the pane to align mode.
 */
#include "project/CtaMiroDocMethods.h"

#include "modules/assist/AutoAlignDlg.h"
#include "modules/assist/AutoAlignMgr.h"
#include "modules/edit/CautoAlignRerun.h"
#include "modules/frame/IframeTargets.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/CdocshuttleWrapper.h"
#include "modules/data/DdataFileEnv.h"
#include "modules/doc/IdocEdit.h"
#include "notifex/CtraceApi.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroView.h"
#include "project/CtaMiroFileDlg.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroMenus.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <filesystem>

// The document must have its core before this runs, because GetCore() is dereferenced here.
// m_clipboard is declared ahead of m_methods in the class and has to stay there, as m_methods
// receives a reference to it.
CtaMiroDocMethods::CtaMiroDocMethods(CtaMiroDoc& doc, IdocEdit* edit)
    : m_doc(doc), m_pEdit(edit),
      m_methods(*doc.GetCore(), edit, doc.GetPairDoc(), m_clipboard, CtaMiroDocSettings(), *this, doc.GetDirection())
{
}

CtaMiroDocMethods::~CtaMiroDocMethods() = default;

bool CtaMiroDocMethods::Run(const std::string& originalFile, const std::string& translationFile, std::string& error)
{
    CdataNBase* pair = m_doc.GetPairDoc();
    if (!pair)
        return false;
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    CtaMiroMainFrame* main = app ? app->GetMainFrame() : nullptr;
    // Engine link and manager are made at the first alignment and kept for later ones. The manager
    // is handed the link's raw pointer, so the link is declared first and destroyed last.
    if (!m_alignEngine)
        m_alignEngine = std::make_unique<CautoAlignEngineLink>(app ? &app->GetEngineAccess() : nullptr, main);
    if (!m_alignMgr)
        m_alignMgr = std::make_unique<AutoAlignMgr>(AutoAlignMgr::DefaultLibraryPath(), m_alignEngine.get());
    m_alignMgr->SetSourceFileName(originalFile);
    m_alignMgr->SetTargetFileName(translationFile);
    // Zero or less ends the call before the view or the main window's panes are touched.
    if (RunAutoAlignDialog(main, *m_alignMgr, *pair, error) <= 0)
        return false;
    // The new pairs are shown for checking, as align mode shows them.
    auto* view = dynamic_cast<CtaMiroView*>(m_doc.GetFirstView());
    if (auto* pane = view ? dynamic_cast<CtaMiroEditPane*>(view->GetEdit()) : nullptr)
        pane->SetAlignMode(true);
    if (main)
        main->HidePanes(1);
    return true;
}

void CtaMiroDocMethods::RunFileCommand(unsigned id, int16_t filterIndex)
{
    wxWindow* frame = m_doc.GetFirstView() ? m_doc.GetFirstView()->GetFrame() : nullptr;
    if (id == 57601) {
        CtaMiroRunOpenCommand(frame, filterIndex);
        return;
    }
    if (id != 57604)
        return;
    CtaMiroSaveAsChoice choice;
    // The order of the && matters: nothing is saved after a cancelled dialog, and nothing is
    // opened after a failed save.
    if (CtaMiroRunSaveAsDialog(m_doc, choice, filterIndex) &&
        m_doc.SaveFile(choice.path, choice.type, choice.codePage, choice.postFilter, choice.runner, choice.script))
        CtaMiroOpenAfterSave(choice, m_doc.GetDirection());
}

bool CtaMiroDocMethods::HasConversionLibrary()
{
    const DdataFileEnv env = MakeFileEnv(CtaMiroDocSettings(), nullptr);
    // A library path in the settings wins; otherwise the default name is looked for in the module
    // folder. With the error code a failed lookup answers false instead of throwing.
    const std::filesystem::path library =
        env.conversionLibrary.empty() ? env.moduleFolder / CdocshuttleWrapper::kLibraryName : env.conversionLibrary;
    std::error_code ec;
    return std::filesystem::is_regular_file(library, ec);
}

void CtaMiroDocMethods::CloseWindow()
{
    // This document's own window, after the caller's event: a script's call must not end inside
    // a window that is being destroyed.
    wxWindow* frame = m_doc.GetFirstView() ? m_doc.GetFirstView()->GetFrame() : nullptr;
    if (frame)
        frame->GetEventHandler()->CallAfter([frame] { frame->Close(); });
}

void CtaMiroDocMethods::PostCommand(unsigned id)
{
    wxView* view = m_doc.GetFirstView();
    if (view && view->GetFrame())
        view->GetFrame()->SetFocus();
    wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!main)
        return;
    // The event is queued, so the command runs from the event loop and not inside this call.
    wxCommandEvent command(wxEVT_MENU, CtaMiroMenus::WxId(id));
    wxPostEvent(main->GetEventHandler(), command);
}

void CtaMiroDocMethods::PumpMessages()
{
    // With true, a call made while a yield is already running returns quietly instead of raising
    // an assertion.
    if (wxTheApp)
        wxTheApp->Yield(true);
    // A run works in the background between its events: no need to spin.
    if (IsTranslating())
        wxMilliSleep(10);
}

bool CtaMiroDocMethods::IsTranslating() { return m_pEdit && m_pEdit->IsTrsBusy(); }

void CtaMiroDocMethods::RunDictCommand(unsigned id, const std::string& text, uint32_t flags)
{
    CtraceApi::TraceInfo("CtaMiroDocMethods.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroDocMethods::RunDictCommand() id=%d,flags=%d,text=%s\n", id, flags, text);
    // The dictionary commands take an outside text through word 6 of their block, as the editor's
    // word commands hand theirs over; the text lives until the command returns.
    auto* view = dynamic_cast<CtaMiroView*>(m_doc.GetFirstView());
    if (!view)
        return;
    DframeCmdParam block;
    block.m_words[0] = static_cast<intptr_t>(flags);
    block.m_words[6] = reinterpret_cast<intptr_t>(text.c_str());
    view->TdicFactory().Execute(id, &block);
}

bool CtaMiroDocMethods::ShowWindow()
{
    wxView* view = m_doc.GetFirstView();
    auto* frame = view ? dynamic_cast<wxTopLevelWindow*>(view->GetFrame()) : nullptr;
    // A frame that is not a top-level window cannot be restored or raised; having a frame at all
    // then counts as success.
    if (!frame)
        return view && view->GetFrame();
    frame->Restore();
    frame->Raise();
    view->Activate(true);
    return true;
}

void CtaMiroDocMethods::SetTitle(const std::string& file)
{
    // The title is the file name alone: "/work/a.txt" gives "a.txt".
    m_doc.SetTitle(wxString::FromUTF8(std::filesystem::path(file).filename().string()));
    m_doc.Modify(true);
}
