#pragma once

// The user-dictionary browser's work, the stand-in of the browser library: a user dictionary's
// entries as source lines, and one entry deleted. The engine's dictionary interface is called on
// the engine thread only.

#include <string>
#include <vector>

class CengineWorker;

// One entry of a dictionary: its headword, the interface's key and its source lines (Shift-JIS).
struct DlexviewEntry {
    std::string headword;
    unsigned key = 0;
    std::string text;
};

// Every entry of the compiled user dictionary at path (without extension). 0, or the code.
int LexviewList(CengineWorker& worker, const std::string& path, std::vector<DlexviewEntry>& entries);
// Deletes the entry; 0, or the code (a dictionary opened read-only refuses).
int LexviewDelete(CengineWorker& worker, const std::string& path, const DlexviewEntry& entry);
