/*
 * Enters the optional dictionaries that ship with the program in the machine-wide registry. Each
 * .ods file in the program folder is read as an ini file that names a keyword, a direction and
 * numbered dictionaries, and a dictionary is entered only if its three files are present under the
 * system folder. Values already in place are not written again, so the returned count covers only
 * the dictionaries for which something changed.
 */
#include "modules/docparam/CdataOptDictInstall.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "modules/settings/IniFileAccessor.h"
#include "notifex/CmsgFormat.h"
#include "notifex/CtraceApi.h"
#include "registry/Registry.h"

namespace fs = std::filesystem;

namespace {

// A name that stays one key: no separators, no parent steps.
bool plainName(const std::string& text)
{
    return !text.empty() && text != "." && text != ".." && text.find_first_of("/\\") == std::string::npos;
}

// Reports true only for a value that was really written: an equal value gives false, and otherwise
// the result of SetValue is passed on.
bool putString(const std::string& key, const char* name, const std::string& value)
{
    const registry::RegValue wanted = registry::MakeString(value);
    const auto current = registry::QueryValue(registry::HKEY_LOCAL_MACHINE, key, name);
    if (current && *current == wanted)
        return false;
    return registry::SetValue(registry::HKEY_LOCAL_MACHINE, key, name, wanted);
}

int registerFile(const fs::path& file, const std::string& systemFolder)
{
    kelmora::IniFileAccessor ods(file.string(), "AppInfo");
    // Only the first keyword of the list is used. Calling front() is valid because the split
    // returns at least one item, even for an empty text.
    const std::string keyword = SplitOptDictKeywords(ods.GetString("AppInfo", "Keyword", "")).front();
    const std::string direction = ods.GetString("Install", "Direction", "");
    const int count = ods.GetInt("Install", "Count", 0);
    if (keyword.empty() || (direction != "EJ" && direction != "JE"))
        return 0;
    const std::string root = std::string("SOFTWARE\\Kelmora\\OptDic\\Dic") + direction;
    int written = 0;
    // Sections are numbered from Dic01, and the limit of 99 keeps the number at two digits.
    for (int i = 1; i <= std::min(count, 99); ++i) {
        const std::string section = CmsgFormatWith("Dic%02d", i);
        const std::string id = ods.GetString(section, "ID", "");
        const std::string name = ods.GetString(section, "Name", "");
        const std::string folder = ods.GetString(section, "Folder", "");
        if (!plainName(id) || name.empty() || folder.empty() || fs::path(folder).is_absolute())
            continue;
        const std::string location = (fs::path(systemFolder) / folder).lexically_normal().string();
        std::vector<std::string> files;
        bool complete = true;
        // Stops at the first missing file, which can leave fewer than three names in the list; the
        // test after the loop keeps the later indexing from reaching them.
        for (int f = 0; f < 3 && complete; ++f) {
            files.push_back(ods.GetString(section, CmsgFormatWith("File#0%d", f), ""));
            std::error_code ec;
            complete = plainName(files.back()) && fs::is_regular_file(fs::path(location) / files.back(), ec);
        }
        if (!complete) {
            CtraceApi::TraceFile("RegisterShippedOptDicts() %s: files of %s missing\n", file.string(), id);
            continue;
        }
        const std::string key = root + "\\" + keyword + "_" + id;
        bool changed = putString(key, "Keyword", keyword);
        // The call stands to the left of || on purpose: with changed first, a true value would
        // skip the call and the remaining values would not be written.
        changed = putString(key, "ID", id) || changed;
        changed = putString(key, "InstallLocation", location) || changed;
        changed = putString(key, "Name", name) || changed;
        for (int f = 0; f < 3; ++f)
            changed = putString(key, CmsgFormatWith("File#0%d", f).c_str(), files[static_cast<size_t>(f)]) || changed;
        written += changed ? 1 : 0;
    }
    return written;
}

}  // namespace

// Returns one item for each comma-separated piece, with blanks trimmed and empty pieces kept: "a,
// b" gives "a" and "b", "a," gives "a" and an empty item, and an empty text gives one empty item.
std::vector<std::string> SplitOptDictKeywords(const std::string& list)
{
    std::vector<std::string> keywords;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        std::string keyword = list.substr(start, comma - start);
        // For a piece made up of blanks the search returns npos, so the whole piece is erased. The
        // next search then also gives npos, and adding 1 wraps it to 0, which is valid for an
        // empty string.
        keyword.erase(0, keyword.find_first_not_of(" \t\r\n"));
        keyword.erase(keyword.find_last_not_of(" \t\r\n") + 1);
        keywords.push_back(std::move(keyword));
        start = comma + 1;
    }
    return keywords;
}

int RegisterShippedOptDicts(const std::string& programFolder, const std::string& systemFolder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(programFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".ods" && it->is_regular_file(ec))
            files.push_back(it->path());
    // Directory order is unspecified. Sorting fixes which file is handled last, and so whose
    // values remain when two files lead to the same registry key.
    std::sort(files.begin(), files.end());
    int written = 0;
    for (const fs::path& file : files)
        written += registerFile(file, systemFolder);
    return written;
}
