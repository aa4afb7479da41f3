#include "tomecat/tomecat.h"

#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>

namespace {

std::mutex g_mutex;
std::string g_folder;

}  // namespace

int td_init_ej(const char* folder)
{
    if (!folder || !*folder)
        return -1;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) || ::access(folder, R_OK | X_OK) != 0)
        return -1;
    std::lock_guard lock(g_mutex);
    g_folder = folder;
    return 0;
}

void td_end_ej()
{
    std::lock_guard lock(g_mutex);
    g_folder.clear();
}

bool td_is_ready_ej()
{
    std::lock_guard lock(g_mutex);
    return !g_folder.empty();
}
