// Feeds arbitrary bytes to the registry stand-in as its store file: the hive parser directly (a
// hive written out must read back whole and the same), then the registry calls over the file,
// including a change that rewrites it.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "FuzzFile.h"
#include "registry/Registry.h"
#include "registry/RegistryHive.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The store folder follows XDG_CONFIG_HOME: keep the fuzzer away from the user's settings.
    const std::string config = FuzzBasePath() + "_config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    registry::RegistryHive hive;
    hive.Parse(text);
    const std::string written = hive.Serialize();
    registry::RegistryHive again;
    if (!again.Parse(written) || again.Serialize() != written)
        std::abort();
    for (const std::string& name : hive.SubKeyNames(""))
        hive.HasSubKeys(name);

    const std::filesystem::path folder = registry::StoreFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!WriteFuzzFile((folder / "HKEY_CURRENT_USER.reg").string(), data, size))
        return 0;
    for (const std::string& key : registry::EnumKeys(registry::HKEY_CURRENT_USER, "")) {
        for (const std::string& name : registry::EnumValues(registry::HKEY_CURRENT_USER, key))
            registry::QueryValue(registry::HKEY_CURRENT_USER, key, name);
    }
    registry::SetValue(registry::HKEY_CURRENT_USER, "Software\\Fuzz", "v", registry::MakeDword(1));
    registry::DeleteTree(registry::HKEY_CURRENT_USER, "Software");
    return 0;
}
