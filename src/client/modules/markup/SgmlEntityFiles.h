#pragma once

#include <string>
#include <vector>

// The folder of a file path (with its trailing "/"), empty for a path without one or an empty path.
std::string SgmlFolderOf(const std::string& path);

// Opens the file an external entity names, reading all of it into text. Only a relative name is
// taken, and only a regular file that lies (after links are resolved) inside one of the folders:
// URLs, absolute paths, devices and FIFOs are never opened. path receives the file opened.
// Answers false when no such file can be read.
bool SgmlOpenEntityFile(const std::string& systemId, const std::vector<std::string>& folders, std::string& path,
                        std::string& text);

// Reads a whole regular file; false when it can't be opened or is not a regular file.
bool SgmlReadRegularFile(const std::string& path, std::string& text);

// Reads a whole regular file that every import reads again unchanged: a catalog, a DTD it names, a
// tag table. The text of such a file is kept for the process and read again only once the file's
// device, inode, size, modification or status-change time differ; a file changed in the last few
// seconds is read each time, since it may change again within one tick of the file clock. False as
// SgmlReadRegularFile answers it. Safe to call from several threads.
bool SgmlReadFixedFile(const std::string& path, std::string& text);
