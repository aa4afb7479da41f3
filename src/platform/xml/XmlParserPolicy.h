#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct _xmlError;

namespace xml {

// What every parse of outside bytes here does: no network, no entity substitution, no lifting of
// libxml2's size and entity-amplification limits, no external DTD, and an entity loader that refuses
// every external load (files and URLs alike). Safe to call from any thread.
int ParseOptions();
// Initialises libxml2 once and installs the refusing entity loader.
void InitParser();

// While it lives, this thread's parses may read external DTDs and entities from the given folders
// (and from nowhere else). Scopes do not nest.
class XmlLoadFolders {
public:
    explicit XmlLoadFolders(const std::vector<std::filesystem::path>& folders);
    ~XmlLoadFolders();
    XmlLoadFolders(const XmlLoadFolders&) = delete;
    XmlLoadFolders& operator=(const XmlLoadFolders&) = delete;
};
// Fills the parts of an error record from a libxml2 error: kind, reason (line end removed), line and
// column.
void CopyError(const _xmlError& from, int& kind, std::string& reason, int& line, int& column);

}  // namespace xml
