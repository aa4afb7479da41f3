#pragma once

#include <string>

// Writing a user's file without ever leaving it half written: the new content goes to a fresh
// temporary file beside the target, which then replaces the target in one rename (a copy into the
// target's folder first when the temporary file lies on another file system). Thread-safe.
namespace CdocReplaceFile {

// A new empty file beside target, created exclusively (never an existing file); empty with errno
// kept when the folder cannot take one.
std::string MakeTempBeside(const std::string& target);
// Puts temp in the place of target, with the permissions the target had (or the usual ones for a
// new file). False, with errno kept, when that failed: the target is then as it was. temp is gone
// afterwards either way.
bool Replace(const std::string& temp, const std::string& target);
// 0 when a fresh file can be created in folder (it is removed again), else the errno of the attempt.
// Never opens, truncates or removes a file that was there before.
int ProbeFolder(const std::string& folder);
// Creates path as a new empty file, failing (errno EEXIST) when anything is there already: a name
// taken this way is ours alone, whatever another window or program creates afterwards.
bool CreateExclusive(const std::string& path);

}  // namespace CdocReplaceFile
