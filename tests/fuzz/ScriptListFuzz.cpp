// Feeds arbitrary bytes to the reader of the user script list ("qztr_script_list.csv" of the common
// and the user script folder) that the question before opening a file offers: every entry it keeps
// names a script file that exists and can be found again by its name and its path.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzFile.h"
#include "modules/data/CdataAppParam.h"
#include "modules/file/CtoolScriptManager.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fs::path folder = FuzzBasePath() + "_scripts";
    static CdataAppParam* settings = [] {
        auto* made = new CdataAppParam("/nonexistent-program-folder");
        made->GetPathRecord()->m_strCommonPath = (folder / "common").string() + "/";
        made->GetPathRecord()->m_strUserPath = (folder / "user").string() + "/";
        for (const char* side : {"common", "user"}) {
            fs::create_directories(folder / side / "script");
            std::ofstream(folder / side / "script" / "convert.js") << "// a script\n";
        }
        return made;
    }();
    for (const char* side : {"common", "user"})
        if (!WriteFuzzFile((folder / side / "script" / "qztr_script_list.csv").string(), data, size))
            return 0;
    CtoolScriptManager manager(*settings);
    manager.LoadScriptList();
    std::error_code ec;
    for (const CtoolScriptData& script : manager.GetScripts()) {
        if (!fs::exists(script.m_strPath, ec) || !manager.FindScript(0, script.m_strName) ||
            !manager.FindScript(1, script.m_strPath))
            std::abort();
    }
    return 0;
}
