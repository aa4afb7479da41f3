#pragma once

#include <string>

// Path helpers of the settings library. CombinePath, AppendBackslash and GetParentPath work on
// "\"-separated texts: registry key paths, and paths in the form the settings store them. File
// system paths of this program are native ("/"); the helpers that answer files answer native paths.
namespace kelmora {

// Joins up to five parts with "\"; the join stops at the first empty part after the first, and an
// empty first part adds no leading "\".
std::string CombinePath(const std::string& a, const std::string& b, const std::string& c = "",
                        const std::string& d = "", const std::string& e = "");
// Appends "\" unless the text is empty or ends with one.
std::string AppendBackslash(const std::string& path);
// Cuts the text before its last "\" `levels` times (at least once), keeping a leading "\" and a
// drive root ("C:\"); "" , "\" and a drive root come back unchanged, one trailing "\" is ignored.
std::string GetParentPath(const std::string& path, int levels = 1);

// The folder of the running program, without a trailing separator.
std::string GetModuleFolder();
// The folder joined with the name; an empty folder stands for the program's folder.
std::string GetProgramFilePath(const std::string& name, const std::string& folder);
// The unnamed value of HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\<name>.
std::string GetAppPath(const std::string& programFileName);
// The unnamed value of HKEY_CLASSES_ROOT\<progId>\CLSID.
std::string GetClsidOfProgId(const std::string& progId);
// The server file registered for the identifier (LocalServer32, else InprocServer32), unquoted and
// made absolute; empty when none is registered.
std::string GetServerPathOfProgId(const std::string& progId);

}  // namespace kelmora
