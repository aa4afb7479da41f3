#pragma once

#include <filesystem>
#include <string>

// The program's own folders on disk: the user's private temporary folder, the work folder in it and
// names relative to the program's folder.
namespace CdataProgramFolders {

// The user's own temporary folder (mode 0700, owned by the user, not a link), made when missing:
// <tmp>/brennic-<uid>. Empty with error set when the folder is not safe to use.
std::filesystem::path UserTempFolder(const std::filesystem::path& tmp, std::string* error);
// Deletes "Kelmora" in the user's temporary folder with everything in it; links in it are removed,
// never followed. True when nothing is left.
bool DeleteKelmora(const std::filesystem::path& userTemp);
// A file name relative to the program (".\tranres\mainfram.bmp") resolved against the program's
// folder; absolute names stay.
std::filesystem::path ProgramRelative(const std::filesystem::path& programFolder, const std::string& name);

}  // namespace CdataProgramFolders
