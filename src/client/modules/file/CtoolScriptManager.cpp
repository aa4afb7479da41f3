/*
 * Builds the script list from two CSV files and looks entries up in it. LoadScriptList empties the
 * list and reads the common folder, then the user folder; loadListFile converts the text, parses
 * it record by record and appends the rows that pass its checks.
 */
#include "modules/file/CtoolScriptManager.h"

#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataCsvRecord.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <strings.h>

namespace fs = std::filesystem;

CtoolScriptManager::CtoolScriptManager(const CdataAppParam& settings)
    : m_param(settings), m_strCommonDir(settings.GetPath().m_strCommonPath + "script"),
      m_strUserDir(settings.GetPath().m_strUserPath + "script")
{
}

bool CtoolScriptManager::LoadScriptList()
{
    RemoveAllScripts();
    // The order matters: FindScript returns the first match, so a common entry wins over a user
    // entry of the same name.
    loadListFile(m_strCommonDir);
    loadListFile(m_strUserDir);
    return !m_lstScript.empty();
}

// The result points into m_lstScript, so it is valid only until the list is loaded again or
// cleared.
const CtoolScriptData* CtoolScriptManager::FindScript(int key, const std::string& value) const
{
    if (key != 0 && key != 1)
        return nullptr;
    for (const auto& script : m_lstScript)
        if ((key == 0 ? script.m_strName : script.m_strPath) == value)
            return &script;
    return nullptr;
}

void CtoolScriptManager::loadListFile(const std::string& folder)
{
    std::ifstream file(fs::path(folder) / "qztr_script_list.csv", std::ios::binary);
    if (!file)
        return;
    std::stringstream raw;
    raw << file.rdbuf();
    // The list is Shift-JIS; one that does not convert is taken as it stands (already UTF-8).
    std::string text;
    bool replaced = false;
    // A conversion that had to replace characters counts as failed too, since it suggests that the
    // bytes were not Shift-JIS.
    if (!codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, raw.str(), text, &replaced) || replaced)
        text = raw.str();
    std::istringstream in(text);
    while (in.peek() != std::char_traits<char>::eof()) {
        CdataCsvRecord record;
        const bool ok = record.Read(CdataCsvRecord::Iterator(in), CdataCsvRecord::Iterator());
        if (!ok || record.HasError()) {
            // A quoting error spoils the rest of its line only.
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            continue;
        }
        const auto& fields = record.GetFields();
        // The field count is tested first, so fields[0] and fields[2] are known to exist in the
        // tests and steps that follow.
        if (fields.size() < 3 || fields[0].empty() || fields[0][0] == '#')
            continue;
        const std::string path = m_param.ExpandPathMacro(fields[2]);
        // With an error code, exists reports false instead of throwing, so a path that cannot be
        // examined only drops its own row.
        std::error_code ec;
        if (path.empty() || !fs::exists(path, ec))
            continue;
        m_lstScript.emplace_back(fields[0], fields[1], path, fields.size() > 3 ? fields[3] : std::string());
    }
}
