/*
 * Cuts and joins "\"-separated texts, finds files relative to the running program, and looks up
 * registered programs and servers. The lookups build their key with the text helpers and read its
 * unnamed value through a short-lived registry accessor. A lookup that finds nothing answers the
 * empty text.
 */
#include "modules/settings/RegIniPath.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "modules/settings/RegistryAccessor.h"

namespace kelmora {

namespace {

bool isDriveRoot(const std::string& path)
{
    return path.size() == 3 && path[0] != '\\' && path[1] == ':' && path[2] == '\\';
}

}  // namespace

std::string CombinePath(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                        const std::string& e)
{
    if (b.empty())
        return a;
    // Each round joins one part and shifts the rest left, padding with "": ("A", "B", "C") becomes
    // ("A\B", "C"), then "A\B\C" with an empty second part, which ends it.
    return CombinePath(AppendBackslash(a) + b, c, d, e, "");
}

std::string AppendBackslash(const std::string& path)
{
    if (path.empty() || path.back() == '\\')
        return path;
    return path + '\\';
}

std::string GetParentPath(const std::string& path, int levels)
{
    // Roots leave before the trailing "\" is removed below; otherwise "C:\" would come back as
    // "C:" and "\" as the empty text.
    if (path.empty() || path == "\\" || isDriveRoot(path))
        return path;
    std::string text = path;
    if (text.back() == '\\')
        text.pop_back();
    // "C:\a\b" with two levels is cut at 4 to "C:\a", then the cut at 2 after the colon answers
    // "C:\". Further levels change nothing, and a text without "\" comes back whole.
    for (int i = 0; i < (levels < 1 ? 1 : levels); ++i) {
        size_t cut = text.rfind('\\');
        if (cut == std::string::npos)
            return text;
        if (cut == 0)
            return "\\";
        if (cut == 2 && text[1] == ':')
            return text.substr(0, 3);
        text.erase(cut);
    }
    return text;
}

std::string GetModuleFolder()
{
    std::error_code ec;
    // On Linux this link names the running executable; if it cannot be read, the answer is empty.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : program.parent_path().string();
}

std::string GetProgramFilePath(const std::string& name, const std::string& folder)
{
    return (std::filesystem::path(folder.empty() ? GetModuleFolder() : folder) / name).string();
}

std::string GetAppPath(const std::string& programFileName)
{
    return RegistryAccessorHKLM("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths", programFileName).GetString();
}

std::string GetClsidOfProgId(const std::string& progId)
{
    return RegistryAccessorHKCR(progId, "CLSID").GetString();
}

std::string GetServerPathOfProgId(const std::string& progId)
{
    std::string clsid = GetClsidOfProgId(progId);
    if (clsid.empty())
        return {};
    std::string server = RegistryAccessorHKCR(CombinePath("CLSID", clsid), "LocalServer32").GetString();
    if (server.empty())
        server = RegistryAccessorHKCR(CombinePath("CLSID", clsid), "InprocServer32").GetString();
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (server.size() > 1 && server.front() == '"' && server.back() == '"')
        server = server.substr(1, server.size() - 2);
    // Also catches a value that was only a pair of quotes.
    if (server.empty())
        return {};
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(server, ec);
    return ec ? server : full.lexically_normal().string();
}

}  // namespace kelmora
