#include "modules/app/CappServices.h"

#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"
#include "process/Cprocess.h"

#include <cerrno>
#include <filesystem>
#include <cstdio>

namespace CappServices {
namespace {

std::string& opener()
{
    static std::string program = "xdg-open";
    return program;
}

}  // namespace

void SetOpenerProgram(std::string program) { opener() = program.empty() ? "xdg-open" : std::move(program); }

bool OpenWithAssociatedApp(const std::string& path)
{
    std::string error;
    if (process::SpawnDetached({opener(), path}, &error) > 0)
        return true;
    CtraceApi::TraceInfo("CappServices.cpp", __LINE__, 1);
    CtraceApi::TraceFile("CtaMiroApp::OpenWithAssociatedApp() %s\n", error);
    CmsgApi::Shared().Display(0x201u, "エラーのため関連付けされたアプリケーションで開くことが出来ません(%d)", errno);
    return false;
}

bool OpenUsersGuide(const std::string& systemFolder)
{
    const std::filesystem::path guide = std::filesystem::path(systemFolder) / "help" / "UsersGuide.pdf";
    std::error_code ec;
    std::string error = "no guide";
    if (std::filesystem::is_regular_file(guide, ec) && process::SpawnDetached({opener(), guide.string()}, &error) > 0)
        return true;
    CtraceApi::TraceInfo("CappServices.cpp", __LINE__, 1);
    CtraceApi::TraceFile("CtaMiroApp::OnHelpUsersGuide() %s: %s\n", guide.string(), error);
    CmsgApi::Shared().Display(0x202u, "ユーザーズ・ガイドを開けませんでした。");
    return false;
}

bool OpenInNotepad(const std::string& path)
{
    std::string error;
    if (process::SpawnDetached({opener(), path}, &error) > 0)
        return true;
    CtraceApi::TraceInfo("CappServices.cpp", __LINE__, 1);
    CtraceApi::TraceFile("CtaMiroApp::OpenInNotepad() %s\n", error);
    return false;
}

std::string FormatElapsedTime(std::int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    char text[96];
    std::snprintf(text, sizeof text, "%lld 日%02lld時間%02lld分%02lld秒経過", static_cast<long long>(seconds / 86400),
        static_cast<long long>(seconds / 3600 % 24), static_cast<long long>(seconds / 60 % 60),
        static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace CappServices
