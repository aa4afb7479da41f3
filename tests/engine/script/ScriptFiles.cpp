/*
 * Builds paths inside a test's folder and writes or reads whole files there, with a marker text in
 * place of a missing file.
 */
#include "ScriptFiles.h"

#include "WholeFile.h"

#include <filesystem>

std::string ScriptFiles::Path(const std::string& name) const { return (m_folder.Path() / name).string(); }

std::string ScriptFiles::Write(const std::string& name, const std::string& bytes) const
{
    WriteWholeFile(Path(name), bytes);
    return Path(name);
}

std::string ScriptFiles::Read(const std::string& name) const
{
    if (!std::filesystem::exists(Path(name)))
        return "<missing>";
    return ReadWholeFile(Path(name));
}
