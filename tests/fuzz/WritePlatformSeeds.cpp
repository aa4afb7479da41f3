// Writes the seed files of the platform layers' formats with their own writers: the second start's
// hand-off block, the shared-file manager's record list and administrator file, and a translation
// memory. Run from the fuzz build: fuzz_seed_writer_platform with the corpus folder.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "commonvault/CsharedFileMgr.h"
#include "instance/DropBlock.h"
#include "recallbase/RecallMemory.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, because the iterators meet at once. A
// writer must therefore have closed its file before it is read here.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Missing parent folders are made first, since a stream does not create them. The temporary stream
// closes at the end of its statement, so the file is complete on return, and an older seed of that
// name is replaced.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void DropBlocks(const fs::path& corpus)
{
    auto write = [&](const char* name, const std::vector<std::string>& files) {
        const std::vector<uint8_t> block = instance::BuildDropBlock(files);
        WriteBytes(corpus / "dropblock" / name, std::string(block.begin(), block.end()));
    };
    write("one", {"/home/user/doc.txt"});
    write("three", {"/tmp/a.jdh", "relative/b.edh", "/home/\xE6\x97\xA5\xE6\x9C\xAC/c.docx"});
    // An empty list gives the seed of a block that names no files.
    write("none", {});
}

void SharedFiles(const fs::path& corpus, const fs::path& work)
{
    const fs::path user = work / "user";
    {
        // The manager's life ends with this inner scope, before the records file is read below.
        CsharedFileMgr manager(user.string());
        // The number in each local path repeats the first argument: type 1 goes under netshare/1,
        // type 0 under netshare/0.
        manager.AddInfo(1, "/mnt/share/je/contract", (user / "netshare/1/contract").string(), "契約");
        manager.AddInfo(0, "/mnt/share/ej/terms", (user / "netshare/0/terms").string(), "terms");
        manager.AddInfo(2, "/mnt/share/tm/memory", (user / "netshare/2/memory").string(), "memory");
        const std::string shared = (work / "shared").string();
        manager.CreateIniFile(1, shared, {CadminInfoParser::GetOwnAdminInfoStr()}, "契約");
        // The type given here must be the one given to CreateIniFile, since the extension to read
        // back is chosen by it.
        WriteBytes(corpus / "shared" / "administrator", ReadBytes(shared + CsharedFileMgr::GetIniExtByType(1)));
    }
    WriteBytes(corpus / "shared" / "records", ReadBytes(user / "netshare" / "SharedFiles.txt"));
}

void Memory(const fs::path& corpus, const fs::path& work)
{
    const std::string path = (work / "seed.rcb").string();
    {
        // The memory is destroyed at the end of this scope, before its file is read as the seed.
        // If Open fails, the function returns and no seed is written.
        recall::RecallMemory memory;
        if (memory.Open(path, true) != 0)
            return;
        memory.SetMeta("name", "seed");
        memory.Add("\x8C\x5F\x96\xF1\x82\xF0\x92\xF7\x8C\x8B\x82\xB7\x82\xE9\x81\x42", "Conclude the contract.");
        memory.Add("\x91\xE6\x82\x50\x8F\xF0", "Article 1");
        // The third unit has the same text on both sides.
        memory.Add("ABC 123", "ABC 123");
    }
    WriteBytes(corpus / "rcb" / "three-units", ReadBytes(path));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const fs::path corpus = argv[1];
    // The process number in the name keeps two runs at the same time out of each other's files.
    const fs::path work = fs::temp_directory_path() / ("brennic_platform_seeds_" + std::to_string(::getpid()));
    fs::create_directories(work);
    DropBlocks(corpus);
    SharedFiles(corpus, work);
    Memory(corpus, work);
    fs::remove_all(work);
    return 0;
}
