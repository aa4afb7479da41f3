#pragma once

#include <string>

// The English spell and grammar checker's start: it needs a Hunspell English dictionary (the
// ".aff" and ".dic" pair of en_US or en_GB). The folders searched are the program's common folder
// first, then the system's Hunspell folders.

// 0 when a dictionary was found (DuckDictionaryPath names it), -1 otherwise.
int DuckInitGc(const std::string& commonFolder);
void DuckEndGc();
// The dictionary in use, without its extension; empty before DuckInitGc or after DuckEndGc.
std::string DuckDictionaryPath();
// Tests: the system folders searched after the common folder (by default /usr/share/hunspell and
// /usr/share/myspell/dicts).
void DuckSetSystemFolders(const std::string& first, const std::string& second);
