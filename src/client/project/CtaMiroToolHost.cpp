/*
 * Carries out tool commands and file translation steps on the program's real windows. Dialog
 * methods are parented on the main frame and write their output arguments only when the user
 * confirms. Document methods receive a CcmdFrameLink and cast it back to the child frame, view and
 * document; a frame of another kind makes them fail or do nothing. Opening and saving run through
 * CcmdFile, with a CtaMiroFileHost aimed at that document. Type detection and input preparation
 * need no window, only the settings and a fresh DdataFileEnv.
 */
#include "project/CtaMiroToolHost.h"

#include "modules/app/CappServices.h"
#include "modules/cmd/CcmdFile.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataInputFile.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/DdataFileEnv.h"
#include "modules/dataxml/CdataXMLFileServices.h"
#include "modules/doc/CdocCore.h"
#include "modules/tool/CduckEditHost.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroView.h"
#include "project/CtoolScriptSelectDlg.h"
#include "project/CtoolTrsFileRunDlg.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/weakref.h>

#include <filesystem>

namespace {

// Looked up at each use; the result is null while no CtaMiroApp exists, and settings() then gives
// null too.
CtaMiroApp* app() { return dynamic_cast<CtaMiroApp*>(wxApp::GetInstance()); }
CdataAppParam* settings() { return app() ? app()->GetAppParam() : nullptr; }

CtaMiroChildFrame* childOf(CcmdFrameLink& frame) { return dynamic_cast<CtaMiroChildFrame*>(&frame); }

CtaMiroDoc* docOf(CcmdFrameLink& frame)
{
    CtaMiroChildFrame* child = childOf(frame);
    CtaMiroView* view = child ? child->GetMiroView() : nullptr;
    return view ? dynamic_cast<CtaMiroDoc*>(view->GetDocument()) : nullptr;
}

}  // namespace

bool CtaMiroToolHost::AskDirection(int& direction)
{
    // The order of the choices matters: the selected index is returned as the direction, 0 for EJ
    // and 1 for JE.
    const wxString choices[] = {wxString::FromUTF8("ＥＪ (英→日)"), wxString::FromUTF8("ＪＥ (日→英)")};
    wxSingleChoiceDialog dialog(&m_frame, wxString::FromUTF8("翻訳種別を指定してください"),
                                wxString::FromUTF8("翻訳種別"), 2, choices);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    direction = dialog.GetSelection();
    return true;
}

bool CtaMiroToolHost::SelectScript(std::string& path)
{
    CdataAppParam* param = settings();
    if (!param)
        return false;
    CtoolScriptSelectDlg dialog(&m_frame, *param);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetScriptPath();
    return true;
}

bool CtaMiroToolHost::RunScript(int direction, const CtoolScriptData& request, bool wait)
{
    return m_frame.RunScript(direction, request, wait);
}

bool CtaMiroToolHost::IsQuitPending() { return app() && app()->IsQuitPending(); }

bool CtaMiroToolHost::AskSaveFile(const std::string& folder, const std::string& extension, const std::string& name,
                                  const std::string& filter, std::string& path)
{
    wxFileDialog dialog(&m_frame, wxFileSelectorPromptStr, wxString::FromUTF8(folder), wxString::FromUTF8(name),
                        wxString::FromUTF8(filter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetPath().utf8_string();
    // The extension comes without its dot: "report" with "txt" becomes "report.txt". A name such
    // as "report.v2" already has an extension and stays as typed.
    if (std::filesystem::path(path).extension().empty() && !extension.empty())
        path += "." + extension;
    return true;
}

bool CtaMiroToolHost::AskFreqListOutput(std::string& path)
{
    // The incoming path is the proposal, split into the dialog's start folder and file name;
    // cancelling leaves it unchanged.
    const std::filesystem::path proposed(path);
    wxFileDialog dialog(&m_frame, wxString::FromUTF8("頻度リスト出力"), wxString::FromUTF8(proposed.parent_path().string()),
                        wxString::FromUTF8(proposed.filename().string()), "*.txt", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetPath().utf8_string();
    return true;
}

void CtaMiroToolHost::OpenInNotepad(const std::string& path) { CappServices::OpenInNotepad(path); }

std::string CtaMiroToolHost::GetDocumentPath()
{
    CtaMiroView* view = m_frame.GetActiveView();
    auto* doc = view ? dynamic_cast<CtaMiroDoc*>(view->GetDocument()) : nullptr;
    return doc ? doc->GetPathName() : std::string();
}

void CtaMiroToolHost::CheckEnglish(CcmdEditLink& edit)
{
    // The callback lets the check ask whether the program is quitting. It captures this, which is
    // sound because the temporary host is gone when the statement ends.
    CduckEditHost(edit, [this] { return IsQuitPending(); }).Run();
}

// Enabling is a plain switch, not a count: one EndModalState frees the frame even after two
// BeginModalState calls.
void CtaMiroToolHost::BeginModalState() { m_frame.Enable(false); }
void CtaMiroToolHost::EndModalState() { m_frame.Enable(true); }

bool CtaMiroToolHost::RunDialog(int direction, DtoolTrsFileRunChoice& choice)
{
    CdataAppParam* param = settings();
    if (!param)
        return false;
    CtoolTrsFileRunDlg dialog(&m_frame, *param, direction);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    choice = dialog.GetChoice();
    return true;
}

int CtaMiroToolHost::GetChildFrameCount(int direction)
{
    int count = 0;
    // Hidden frames are left out; the condition adds 1 or 0.
    for (CtaMiroChildFrame* child : m_frame.GetChildren())
        count += child->GetDirection() == direction && child->IsShown();
    return count;
}

CcmdFrameLink* CtaMiroToolHost::NewDocument(int direction, std::string& pathName)
{
    auto* doc = dynamic_cast<CtaMiroDoc*>(m_frame.NewDocument(direction));
    CtaMiroView* view = doc ? dynamic_cast<CtaMiroView*>(doc->GetFirstView()) : nullptr;
    CtaMiroChildFrame* child = view ? view->GetChildFrame() : nullptr;
    if (!child)
        return nullptr;
    pathName = doc->GetPathName();
    // Clears the modified mark, so the new document does not start out as having unsaved changes.
    doc->Modify(false);
    return child;
}

int CtaMiroToolHost::GetFileType(const std::string& path)
{
    CdataAppParam* param = settings();
    if (!param)
        return 0;
    DdataFileEnv env = MakeFileEnv(*param, nullptr);
    int32_t direction = -1, kind = 0;
    const int32_t type = CdataFileType::GetFileType(env, path, direction, kind);
    // Type 2 is replaced by the kind found with it: type 2 and kind 5 give 5. Other types are
    // returned as they are, and the detected direction is dropped.
    return type == 2 ? kind : type;
}

bool CtaMiroToolHost::PrepareInput(const std::string& path, int type, int& codePage)
{
    CdataAppParam* param = settings();
    if (!param)
        return false;
    DdataFileEnv env = MakeFileEnv(*param, nullptr);
    // Handles waiting window messages each time the XML services call back. The application is
    // looked up again on each call, as it may be null.
    CdataXMLFileServices xml(env, [] {
        if (auto* a = app())
            a->PumpPendingMessages();
    });
    CdataInputFile input(env, xml);
    // Locals receive the results, so the caller's codePage stays untouched on failure. The
    // language finding is not passed on.
    int32_t page = 0, japanese = -1;
    if (!input.ConvertInputFile(path, type, page, japanese))
        return false;
    codePage = page;
    return true;
}

bool CtaMiroToolHost::OpenFile(CcmdFrameLink& frame, int direction, int type, int codePage, const std::string& path,
                               const std::string* filters)
{
    CtaMiroDoc* doc = docOf(frame);
    CdataNBase* pairs = doc ? doc->GetPairDoc() : nullptr;
    if (!pairs)
        return false;
    // The list's window takes each file in turn: the previous one's pairs go first, and with them
    // the original it was read from. A window that still names an original is not taken again, and
    // the next file went to a window of its own while the list translated this empty one.
    while (pairs->GetLineCount() > 0)
        pairs->DeleteSent(1, 0);
    // Cleared after the deletions, so that undo cannot bring back the previous file's pairs.
    pairs->ClearUndoHistory();
    if (CdocCore* core = doc->GetCore()) {
        core->m_strOriginalFile.clear();
        core->m_nOriginalFileType = 0;
    }
    // Emptying the document must not count as an unsaved change when the next file is opened.
    doc->Modify(false);
    CtaMiroFileHost host;
    host.SetTarget(doc);
    int alreadyOpen = 0;
    // filters must point to at least three strings, since entries 0 to 2 are read without a check;
    // SaveFile has the same rule. Any result but 0 is success.
    return CcmdFile(host).execOpenProcess(direction, type, path, filters[0], filters[1], filters[2], alreadyOpen,
                                          codePage) != 0;
}

bool CtaMiroToolHost::SaveFile(CcmdFrameLink& frame, int direction, const std::string& path, const std::string* filters,
                               const std::string& typeName)
{
    CtaMiroDoc* doc = docOf(frame);
    if (!doc)
        return false;
    CtaMiroFileHost host;
    // The target must be set before the command runs, so that it works on this frame's document
    // and not on whichever is active.
    host.SetTarget(doc);
    return CcmdFile(host).execSaveProcess(direction, path, filters[0], filters[1], filters[2], typeName, 0) != 0;
}

void CtaMiroToolHost::RebuildDisplay(CcmdFrameLink& frame)
{
    CtaMiroChildFrame* child = childOf(frame);
    if (CtaMiroView* view = child ? child->GetMiroView() : nullptr)
        view->RebuildDisplay();
}

void CtaMiroToolHost::RestoreDocument(CcmdFrameLink& frame, const std::string& pathName)
{
    CtaMiroDoc* doc = docOf(frame);
    if (!doc)
        return;
    doc->SetPathName(pathName, false);
    // The original's name and type are cleared together, as in OpenFile, so the document no longer
    // refers to the file it was read from.
    if (CdocCore* core = doc->GetCore()) {
        core->m_strOriginalFile.clear();
        core->m_nOriginalFileType = 0;
    }
}

void CtaMiroToolHost::CloseFrame(CcmdFrameLink& frame)
{
    CtaMiroChildFrame* child = childOf(frame);
    if (!child)
        return;
    // Every output is saved: the list's window goes without asking, once the run has returned.
    if (CtaMiroDoc* doc = docOf(frame))
        doc->Modify(false);
    // The window may be destroyed before the deferred call runs; the weak reference then turns
    // null, where a plain pointer would dangle.
    wxWeakRef<CtaMiroChildFrame> window(child);
    m_frame.CallAfter([window] {
        if (window)
            window->Close();
    });
}
