/*
 * Finds the optional scripts of a translation direction on disk and hands them to pluvo together
 * with the input and output file names. Both processing calls go through run, where a missing
 * script, an empty file name and a failed script all give the same false.
 */
#include "rulebox/PatManager.h"

#include "script/pluvo.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace Kelmora {

PatManager::PatManager(std::string folder) : m_strFolder(std::move(folder)) {}

bool PatManager::Init(const std::string& set)
{
    const fs::path folder = fs::path(m_strFolder) / (set.empty() ? "pattern" : set);
    // With an error code argument, a folder that cannot be read counts as holding no script
    // instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(folder / "pre.scr", ec) || fs::is_regular_file(folder / "post.scr", ec);
}

bool PatManager::PreProcess(const std::string& input, const std::string& output)
{
    return run("pre.scr", input, output);
}

bool PatManager::PostProcess(const std::string& input, const std::string& output, int)
{
    return run("post.scr", input, output);
}

bool PatManager::run(const char* script, const std::string& input, const std::string& output)
{
    const fs::path path = fs::path(m_strFolder) / "pattern" / script;
    std::error_code ec;
    // Empty names would make the engine read or write the standard streams.
    if (!fs::is_regular_file(path, ec) || input.empty() || output.empty())
        return false;
    // pluvo reports success as 0, which becomes true here.
    return pluvo(path.c_str(), input.c_str(), output.c_str(), nullptr, nullptr) == 0;
}

}  // namespace Kelmora
