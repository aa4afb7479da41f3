#pragma once

#include <string>
#include <vector>

// The shell command a command line asks for, and the framework's switches. ParseCommandLine hands
// each token to ParseParam: "-x" is always a switch, "/x" only when x is a switch we know, so that
// "/docs/x.edh" stays a file name.
class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen, FilePrint, FileNothing, AppRegister, AppUnregister };

    virtual ~CCommandLineInfo() = default;
    // param without its "-" or "/" when isFlag.
    virtual void ParseParam(const std::string& param, bool isFlag, bool isLast);

    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    bool m_bShowSplash = true;
};

// The switches a "/" may begin (compared without regard to case).
bool IsKnownSwitch(const std::string& name);

// Parses argv[1..] into info.
void ParseCommandLine(const std::vector<std::string>& args, CCommandLineInfo& info);
