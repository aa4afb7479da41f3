#include "modules/app/CappServices.h"

#include "modules/data/CdataMLang.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"
#include "process/Cprocess.h"

#include <cerrno>
#include <filesystem>
#include <cstdio>

namespace CappServices {
namespace {

constexpr int kShiftJis = 932;

void escapeByte(std::string& out, unsigned char byte)
{
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", byte);
    out += hex;
}

std::string escapeAll(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes)
        escapeByte(out, c);
    return out;
}

bool unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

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

std::string EncodeUrlKeyword(const std::string& keyword, int targetCodePage)
{
    if (keyword.empty())
        return {};
    CdataMLang mlang;
    if (!mlang.Create({}, 4096))
        return {};
    std::int32_t first = 0, second = 0;
    mlang.DetectInBuffer(first, second, keyword.data(), keyword.size());
    if (first != kShiftJis && second != kShiftJis) {
        std::string out;
        for (unsigned char c : keyword) {
            if (unreserved(c))
                out += static_cast<char>(c);
            else
                escapeByte(out, c);
        }
        return out;
    }
    if (targetCodePage == kShiftJis)
        return escapeAll(keyword);
    if (!mlang.ConvertString(kShiftJis, targetCodePage, keyword.data(), keyword.size()))
        return {};
    return escapeAll(mlang.GetConvertedString());
}

std::string DecodeUrlText(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
            } else {
                ++i;  // the character after a lone "%" goes with it
            }
        } else {
            out += c;
        }
    }
    return out;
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
