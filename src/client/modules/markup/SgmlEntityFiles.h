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
