#pragma once

#include <string>

// Storing parsed entries into dictionaries: the process-wide replace mode and the preparation of
// a dictionary file to store into.

// Sets the replace mode (stored entries of a headword give way to the new ones) and answers the
// previous mode.
int dicsrc_set_replace_mode(int flag);
int dicsrc_replace_mode();

// Makes sure a user dictionary (kind 1) exists at path: 0 when one was created, -2 when one is
// already there and overwrite is clear, -1 when it cannot be created or the path holds a file that
// is not such a dictionary. A dictionary of kind 1 is made anew only with overwrite; nothing else
// is ever overwritten.
int dicsrc_prepare_dictionary(const std::string& path, bool overwrite);
