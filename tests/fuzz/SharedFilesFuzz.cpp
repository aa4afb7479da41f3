// Feeds arbitrary bytes to the shared-file manager's readers: as its list of registered files
// (netshare/SharedFiles.txt) and as the administrator file (".shr") of a shared dictionary, read
// for its keys and rewritten with them.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "commonvault/CsharedFileMgr.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fs::path folder = FuzzBasePath() + "_shared";
    static const bool made = (fs::create_directories(folder / "netshare"), true);
    (void)made;
    if (!WriteFuzzFile((folder / "netshare" / "SharedFiles.txt").string(), data, size))
        return 0;
    CsharedFileMgr manager(folder.string());
    // Every record read can be found again by both its paths.
    for (const DsharedFileInfo& info : manager.GetAllInfo())
        if (!manager.ElementInfoFromNetPath(info.m_nType, info.m_strNetPath) ||
            !manager.ElementInfoFromDownloadPath(info.m_nType, info.m_strDownloadPath))
            std::abort();

    const std::string dictionary = (folder / "shared").string();
    if (!WriteFuzzFile(dictionary + CsharedFileMgr::GetIniExtByType(1), data, size))
        return 0;
    std::vector<std::string> keys;
    if (manager.GetAdminInfoArray(1, dictionary, keys) == kSharedOk) {
        for (const std::string& key : keys) {
            CadminInfoParser::ExtractUserAccount(key);
            CadminInfoParser::ExtractNetBiosName(key);
        }
        // What was read is written back and reads the same.
        std::vector<std::string> again;
        if (manager.UpdateAdminInfo(1, dictionary, keys) != kSharedOk ||
            manager.GetAdminInfoArray(1, dictionary, again) != kSharedOk || again != keys)
            std::abort();
    }
    return 0;
}
