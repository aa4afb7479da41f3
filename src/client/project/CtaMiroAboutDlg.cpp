/*
 * Gathers version, user and run information into a struct of UTF-8 strings and shows it in a modal
 * dialog. CtaMiroShowAbout collects the inputs from the application, the edition setting and the
 * active child window. Make turns them into finished texts, reading the program folder's ini file
 * and asking the alignment library for its version, and the dialog's constructor only lays the
 * result out. Information that cannot be had leaves a text empty or puts a failure line in its
 * place, so the box still opens.
 */
#include "project/CtaMiroAboutDlg.h"

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessManage.h"
#include "modules/data/CdataAppParam.h"
#include "modules/settings/RegIniPath.h"
#include "profile/PrivateProfile.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroMainFrame.h"

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#ifndef BRENNIC_BUILD_ID
// A build that defines no identifier shows "dev", giving a build text that contains "CWdev-".
#define BRENNIC_BUILD_ID "dev"
#endif

namespace {

std::string iniValue(const std::string& path, const char* key)
{
    // The value, with its terminator, is limited to this buffer's 1024 bytes.
    std::vector<char> buffer(1024, '\0');
    profile::GetPrivateProfileString("Editor", key, "", buffer.data(), buffer.size(), path.c_str());
    return buffer.data();
}

std::string format(const char* pattern, const std::string& a, const std::string& b)
{
    // Room for the whole pattern plus both arguments is enough as long as the pattern holds only
    // %s conversions, at most two. For "(%s)" with "ab" and "" that is 4 + 2 + 0 + 1 = 7 bytes, of
    // which 5 are used. An argument without a matching %s is ignored.
    std::vector<char> out(std::strlen(pattern) + a.size() + b.size() + 1);
    std::snprintf(out.data(), out.size(), pattern, a.c_str(), b.c_str());
    return out.data();
}

}  // namespace

std::string CtaMiroAboutInfo::BuildId() { return BRENNIC_BUILD_ID; }

std::string CtaMiroAboutInfo::UserName()
{
    // getpwuid returns null when the user has no entry, which gives an empty name. Its result lies
    // in storage that later calls may overwrite, so the name is copied at once.
    const passwd* entry = ::getpwuid(::getuid());
    std::string name = entry && entry->pw_name ? entry->pw_name : "";
    return name.substr(0, std::min<size_t>(name.size(), 260));
}

bool CtaMiroAboutInfo::AlignmentVersion(const std::string& libraryPath, std::string& version)
{
    // RTLD_NOW resolves the library's symbols here, so one with unresolved functions fails to load
    // instead of failing during the call. On a false return, version is left untouched.
    void* library = ::dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    using GetVersion = int (*)(char*, int);
    const auto get = reinterpret_cast<GetVersion>(::dlsym(library, "al_get_version"));
    bool ok = false;
    if (get) {
        // The library is told 255 bytes, one fewer than the buffer has, which keeps the last byte
        // free for the terminator set after the call.
        char buffer[256] = {};
        get(buffer, 255);
        buffer[255] = '\0';
        version = buffer;
        ok = true;
    }
    ::dlclose(library);
    return ok;
}

CtaMiroAboutInfo CtaMiroAboutInfo::Make(const Inputs& in)
{
    CtaMiroAboutInfo info;
    const std::filesystem::path folder(in.programFolder);
    const std::string ini = (folder / "VersionInfo.ini").string();
    info.title = iniValue(ini, "Title");
    info.version = iniValue(ini, "Version");
    info.copyright = iniValue(ini, "Copyright");
    info.picturePath = (folder / "About.bmp").string();
    if (in.professional)
        info.title += " プロフェッショナル";
    // Other kinds, including -1 for no window, leave the build text empty.
    if (in.frameKind == 0 || in.frameKind == 1) {
        const std::string start = in.frameKind == 0 ? "ビルド番号(EJ)：" : "ビルド番号(JE)：";
        // With kind 0, build "dev" and engine version "3.1" this gives "ビルド番号(EJ)：CWdev-3.1".
        info.build = start + "CW" + in.buildId + "-" + in.engineVersion;
    }
    // With a folder in front the name contains a slash, so dlopen takes exactly that file and does
    // not search the system's library paths.
    const std::string library = (folder / in.alignmentLibrary).string();
    std::string version;
    if (AlignmentVersion(library, version))
        info.alignmentLine = format("自動アラインライブラリ(%s)：Ver.%s", in.alignmentLibrary, version);
    else
        info.alignmentLine = format("自動アラインライブラリ(%s)の読み込みに失敗しました。", in.alignmentLibrary, "");
    info.information = "ユーザー名：" + in.userName + "\r\nホームディレクトリ：" + in.userFolder + "\r\n\r\n起動時間：" +
                       in.startTime + " (" + in.elapsedTime + ")\r\n\r\n" + info.alignmentLine;
    return info;
}

CtaMiroAboutDlg::CtaMiroAboutDlg(wxWindow* parent, const CtaMiroAboutInfo& info)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("翻訳エディタのバージョン情報"))
{
    // Nothing here is deleted by hand: the dialog owns its child controls, and the outer sizer,
    // handed over at the end, owns the nested ones.
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    wxBitmap picture;
    if (std::filesystem::is_regular_file(info.picturePath))
        picture.LoadFile(wxString::FromUTF8(info.picturePath), wxBITMAP_TYPE_BMP);
    // A missing or unreadable picture leaves the bitmap invalid, and a blank 1x1 one takes its
    // place.
    head->Add(new wxStaticBitmap(this, 6658, picture.IsOk() ? picture : wxBitmap(1, 1)), 0, wxRIGHT, 12);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(this, 6339, wxString::FromUTF8(info.title));
    title->SetFont(title->GetFont().Bold().Larger());
    texts->Add(title, 0, wxBOTTOM, 4);
    texts->Add(new wxStaticText(this, 6411, wxString::FromUTF8(info.version)), 0, wxBOTTOM, 4);
    texts->Add(new wxStaticText(this, 6029, wxString::FromUTF8(info.build)), 0, wxBOTTOM, 4);
    texts->Add(new wxStaticText(this, 6338, wxString::FromUTF8(info.copyright)), 0, wxBOTTOM, 4);
    head->Add(texts, 1, wxEXPAND);
    top->Add(head, 0, wxEXPAND | wxALL, 12);
    wxString text = wxString::FromUTF8(info.information);
    // Make separates the lines with CR LF, while a wx text control takes a single \n as its line
    // break.
    text.Replace("\r\n", "\n");
    top->Add(new wxTextCtrl(this, 6340, text, wxDefaultPosition, wxSize(440, 120), wxTE_MULTILINE | wxTE_READONLY), 1,
             wxEXPAND | wxLEFT | wxRIGHT, 12);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    top->Add(ok, 0, wxALIGN_RIGHT | wxALL, 12);
    SetSizerAndFit(top);
}

void CtaMiroShowAbout(CtaMiroMainFrame* frame)
{
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    CtaMiroAboutInfo::Inputs in;
    // Falls back to the module's folder when the application is of another class or has no folder
    // set; Make builds its file paths from this value.
    in.programFolder = app && !app->GetProgramFolder().empty() ? app->GetProgramFolder() : kelmora::GetModuleFolder();
    in.professional = CdataAppParam::GetEditionIndex() == 1;
    in.buildId = CtaMiroAboutInfo::BuildId();
    in.userName = CtaMiroAboutInfo::UserName();
    if (app && app->GetAppParam())
        in.userFolder = app->GetAppParam()->GetPath().m_strUserPath;
    if (app) {
        std::int64_t seconds = 0;
        in.startTime = app->GetStartTimeText();
        in.elapsedTime = app->GetElapsedTimeText(seconds);
    }
    // Without a frame or an active child, frameKind keeps its -1 and Make writes no build text.
    if (CtaMiroChildFrame* child = frame ? frame->GetActiveMiroChild() : nullptr) {
        in.frameKind = child->GetDirection() == 0 ? 0 : 1;
        // With no engine the version stays empty, and the build text then ends in the hyphen.
        if (CengineAccessBase* engine = child->GetEngine(); engine && app)
            in.engineVersion = app->GetEngineAccess().GetEngineVersion(engine->GetEngineType(), child);
    }
    // The dialog can live on the stack because ShowModal returns only once it has been closed.
    CtaMiroAboutDlg dialog(frame, CtaMiroAboutInfo::Make(in));
    dialog.ShowModal();
}
