/*
 * Checks on disk whether defined-word extraction has its two pattern files.
 */
#include "modules/file/CdefwordExtractor.h"

#include "modules/data/CdataAppParam.h"

#include <filesystem>

bool CdefwordExtractor::CanExtract(const CdataAppParam& settings)
{
    namespace fs = std::filesystem;
    const auto& path = settings.GetPath();
    // An empty folder would turn the check into one relative to the working directory.
    if (path.m_strSystemSubPath[0].empty() || path.m_strSystemSubPath[1].empty())
        return false;
    std::error_code ec1, ec2;
    return fs::is_regular_file(fs::path(path.m_strSystemSubPath[0]) / "data" / "extr_en.txt", ec1) &&
           fs::is_regular_file(fs::path(path.m_strSystemSubPath[1]) / "data" / "extr_ja.txt", ec2);
}
