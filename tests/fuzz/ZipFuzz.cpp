// Feeds arbitrary bytes to the zip reader as an archive: unpacked into a temporary folder (removed
// after each input), and the unpacked folder listed as the parts of a Word, PowerPoint and Excel
// package.

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "FuzzFile.h"
#include "modules/data/CdataOOXMLPackage.h"
#include "modules/settings/CzipArchive.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // An archive may unpack to far more than its size: a file size limit keeps the disk safe, and a
    // write past it fails instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit{64 << 20, 64 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path archive = FuzzBasePath() + ".zip";
    const std::filesystem::path folder = FuzzBasePath() + "_unzipped";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (!WriteFuzzFile(archive.string(), data, size))
        return 0;
    std::filesystem::create_directories(folder, ec);
    {
        CzipArchive unzip(CzipArchive::kUnzip, archive, folder);
        unzip.Execute();
        unzip.GetErrorNumber();
    }
    std::vector<std::string> parts;
    CdataOOXMLPackage::ListWordParts(folder, false, parts);
    CdataOOXMLPackage::ListPresentationParts(folder, false, parts);
    CdataOOXMLPackage::ListWorkbookParts(folder, true, parts);
    std::filesystem::remove_all(folder, ec);
    return 0;
}
