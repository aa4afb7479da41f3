/*
 * Finds an English Hunspell dictionary and keeps its path until it is cleared. DuckInitGc searches
 * and stores, DuckDictionaryPath hands out a copy, and one mutex guards both the path and the
 * system folders.
 */
#include "duckgc/duckgc.h"

#include <filesystem>
#include <mutex>

namespace {

std::mutex g_mutex;
std::string g_dictionary;
std::string g_system[2] = {"/usr/share/hunspell", "/usr/share/myspell/dicts"};

bool hasPair(const std::filesystem::path& stem)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(stem.string() + ".aff", ec)
           && std::filesystem::is_regular_file(stem.string() + ".dic", ec);
}

}  // namespace

int DuckInitGc(const std::string& commonFolder)
{
    std::lock_guard lock(g_mutex);
    // Cleared before the search, so a failed one does not leave an earlier dictionary in use.
    g_dictionary.clear();
    for (const std::string& folder : {commonFolder, g_system[0], g_system[1]}) {
        if (folder.empty())
            continue;
        for (const char* name : {"en_US", "en_GB"}) {
            const auto stem = std::filesystem::path(folder) / name;
            if (hasPair(stem)) {
                g_dictionary = stem.string();
                return 0;
            }
        }
    }
    return -1;
}

void DuckEndGc()
{
    std::lock_guard lock(g_mutex);
    g_dictionary.clear();
}

std::string DuckDictionaryPath()
{
    std::lock_guard lock(g_mutex);
    return g_dictionary;
}

// Takes effect at the next DuckInitGc; a dictionary already found stays.
void DuckSetSystemFolders(const std::string& first, const std::string& second)
{
    std::lock_guard lock(g_mutex);
    g_system[0] = first;
    g_system[1] = second;
}
