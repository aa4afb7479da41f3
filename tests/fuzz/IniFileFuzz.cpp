// Feeds arbitrary bytes to the ini reader as a file: the private-profile look-ups over it, then a
// change of every kind written back and read again.

#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "profile/IniFile.h"
#include "profile/PrivateProfile.h"

using namespace profile;

// Runs two interfaces over one path: the profile functions, then an IniFile object that is read,
// edited and written back. The look-ups come first because the write goes to the same path and
// would replace the raw input. Results are dropped, so an input fails only by a crash, a hang or a
// sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzBasePath() + ".ini";
    if (!WriteFuzzFile(path, data, size))
        return 0;
    std::vector<char> buffer(1024);
    GetPrivateProfileSectionNames(buffer.data(), buffer.size(), path.c_str());
    GetPrivateProfileSection("a", buffer.data(), buffer.size(), path.c_str());
    GetPrivateProfileString("a", "b", "default", buffer.data(), buffer.size(), path.c_str());
    GetPrivateProfileString("a", nullptr, "", buffer.data(), buffer.size(), path.c_str());
    GetPrivateProfileInt("a", "n", 7, path.c_str());

    profile::IniFile ini = profile::IniFile::Read(path);
    const std::vector<std::string> sections = ini.SectionNames();
    // Stopping at 20 sections bounds the time an input with very many can take.
    for (size_t i = 0; i < sections.size() && i < 20; ++i) {
        for (const std::string& key : ini.KeyNames(sections[i]))
            ini.Value(sections[i], key);
        ini.Entries(sections[i]);
    }
    ini.SetValue("a", "b", "c");
    // The list predates the edits, so it is still empty for an input without sections, where
    // sections[0] would be out of range.
    ini.SetValue(sections.empty() ? "new" : sections[0], "k", "v");
    ini.RemoveKey("a", "n");
    if (sections.size() > 1)
        ini.RemoveSection(sections[1]);
    ini.ReplaceSection("r", {"x=1", "y=2"});
    if (ini.Write(path))
        profile::IniFile::Read(path).SectionNames();
    WritePrivateProfileString("w", "key", "value", path.c_str());
    return 0;
}
