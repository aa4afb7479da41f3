/*
 * Keeps the process-wide replace flag, readies a user dictionary for writing and passes title
 * reads and writes on to the dictionary library. Paths are reduced to their extensionless base
 * before files are probed, removed, created or asked for a title. Preparation asks for the kind of
 * the file first and touches the disk only once that answer and the overwrite flag allow it.
 */
#include "dictsrc/DicSrcStore.h"

#include "dict/JDFile.h"
#include "dict/JDValueFile.h"

#include <filesystem>
#include <system_error>

namespace {

int g_replaceMode = 0;

// The path without a dictionary extension, as JDFile::Open reads it.
std::string BaseOf(const std::string& path)
{
    // The path has to be longer than the extension itself: "a.JDC" gives "a", while a bare ".jdc"
    // stays whole.
    if (path.size() > 4) {
        std::string ext = path.substr(path.size() - 4);
        for (char& c : ext)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (ext == ".jdc" || ext == ".idx" || ext == ".idp")
            return path.substr(0, path.size() - 4);
    }
    return path;
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    // A failed probe counts as existing, so a path that cannot be examined is refused instead of
    // being created over.
    return std::filesystem::exists(path, ec) || ec;
}

}  // namespace

int dicsrc_set_replace_mode(int flag)
{
    const int previous = g_replaceMode;
    g_replaceMode = flag ? 1 : 0;
    return previous;
}

int dicsrc_replace_mode()
{
    return g_replaceMode;
}

int dicsrc_prepare_dictionary(const std::string& path, bool overwrite)
{
    const std::string base = BaseOf(path);
    const int kind = JDFile::GetKindOfFile(path);
    if (kind == -1) {
        // Not readable as a dictionary: only a path where nothing lies yet is free to create.
        for (const char* ext : {"", ".jdc", ".idx", ".idp"}) {
            if (Exists(base + ext))
                return -1;
        }
    } else if (kind != 1) {
        return -1;
    } else if (!overwrite) {
        return -2;
    } else {
        std::error_code ec;
        for (const char* ext : {".jdc", ".idx", ".idp"})
            std::filesystem::remove(base + ext, ec);
    }
    JDFile file;
    if (!file.Open(base, "w", 1, true, 0))
        return -1;
    return file.Close() ? 0 : -1;
}

int dicsrc_get_title(const std::string& path, std::string& title)
{
    char buffer[80] = {};
    const int result = JDGetTitleOfFile(BaseOf(path), sizeof buffer, buffer);
    title = result == 0 ? buffer : "";
    return result;
}

int dicsrc_set_title(const std::string& path, const std::string& title)
{
    return JDSetTitleOfFile(BaseOf(path), title);
}
