#pragma once

#include <string>

// Settings that reach English generation from the engine properties. Process-wide; they outlive the
// engine. Not thread-safe: the caller serialises every call into the library.

// The property "AbbrevNot": non-zero contracts "not" with the verb before it (won't, isn't); with 0
// only "can" joins it (cannot). 0 until set.
int GetAbbrevNot();
void SetAbbrevNot(int value);

// The joiner between two clauses of a sentence: the property "SplitMarker" when set; otherwise
// empty in the Chinese mode, one blank in the Thai mode, "," with the property "Patent" and ";" in
// all other cases.
std::string GetSplitMarker();
void SetSplitMarker(const std::string& marker);

// The index of the property "Article": 0 "auto", 1 "inhibit" (no article unless one is required).
// 0 until set.
int GetArticleMode();
void SetArticleMode(int mode);
