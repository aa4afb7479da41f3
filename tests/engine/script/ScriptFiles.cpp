#include "ScriptFiles.h"

#include <fstream>
#include <iterator>

std::string ScriptFiles::Path(const std::string& name) const { return (m_folder.Path() / name).string(); }

std::string ScriptFiles::Write(const std::string& name, const std::string& bytes) const
{
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
}

std::string ScriptFiles::Read(const std::string& name) const
{
    std::ifstream in(Path(name), std::ios::binary);
    if (!in)
        return "<missing>";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
