#include "ScriptFiles.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

ScriptFiles::ScriptFiles()
{
    std::string templ = (std::filesystem::temp_directory_path() / "pluvo-XXXXXX").string();
    m_dir = mkdtemp(templ.data());
}

ScriptFiles::~ScriptFiles()
{
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

std::string ScriptFiles::Path(const std::string& name) const { return (m_dir / name).string(); }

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
