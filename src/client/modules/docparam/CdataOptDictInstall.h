#pragma once

#include <string>
#include <vector>

// The program has no installer: at each start it registers the optional dictionaries that the
// registration files (*.ods) of its folder describe under the machine's optional-dictionary keys, as an
// installer would, so the document parameters find them there. A file lists its dictionaries in the
// section "Install" (Direction EJ or JE, Count) and one section "Dic01", "Dic02"... each (ID, Name,
// Folder relative to the system folder, File#00 to File#02). A dictionary whose files are not all there
// is not registered; values already in place are not written again. Returns how many keys were written.
int RegisterShippedOptDicts(const std::string& programFolder, const std::string& systemFolder);

// The entries of a registration file's "AppInfo" Keyword list, split at commas and trimmed, in
// order; an empty entry stays (empty). Registration keys a file's dictionaries under its first
// entry; the document parameters take the dictionaries of every non-empty one.
std::vector<std::string> SplitOptDictKeywords(const std::string& list);
