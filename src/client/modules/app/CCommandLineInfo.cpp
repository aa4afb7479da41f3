#include "modules/app/CCommandLineInfo.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

bool equalNoCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

constexpr std::array kSwitches = {"HS", "Register", "Regserver", "Unregister", "Unregserver", "Embedding",
    "Automation", "p", "pt", "dde", "nologo"};

}  // namespace

bool IsKnownSwitch(const std::string& name)
{
    return std::any_of(kSwitches.begin(), kSwitches.end(), [&](const char* s) { return equalNoCase(name, s); });
}

void CCommandLineInfo::ParseParam(const std::string& param, bool isFlag, bool /*isLast*/)
{
    if (!isFlag) {
        m_strFileName = param;
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
        return;
    }
    if (equalNoCase(param, "Register") || equalNoCase(param, "Regserver"))
        m_nShellCommand = AppRegister;
    else if (equalNoCase(param, "Unregister") || equalNoCase(param, "Unregserver"))
        m_nShellCommand = AppUnregister;
    else if (equalNoCase(param, "Embedding")) {
        m_bRunEmbedded = true;
        m_bShowSplash = false;
    } else if (equalNoCase(param, "Automation")) {
        m_bRunAutomated = true;
        m_bShowSplash = false;
    } else if (equalNoCase(param, "p"))
        m_nShellCommand = FilePrint;
    else if (equalNoCase(param, "nologo"))
        m_bShowSplash = false;
}

void ParseCommandLine(const std::vector<std::string>& args, CCommandLineInfo& info)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& token = args[i];
        const bool isLast = i + 1 == args.size();
        bool isFlag = false;
        std::string param = token;
        if (token.size() > 1 && token[0] == '-') {
            isFlag = true;
            param = token.substr(1);
        } else if (token.size() > 1 && token[0] == '/' && IsKnownSwitch(token.substr(1))) {
            isFlag = true;
            param = token.substr(1);
        }
        info.ParseParam(param, isFlag, isLast);
    }
}
