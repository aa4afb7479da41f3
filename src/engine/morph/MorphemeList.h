#pragma once

#include "pipeline/MorphemeRecord.h"

#include <string>
#include <vector>

class JDDictSet;
struct BData;

// Rebuilds list from the result sequence (alternatives are not visited): one record per non-empty
// part (head, then items) with its surface from text, base form, output class code and dictionary
// code, and a case particle that opens the text and opens no node (its phrase stood on the line
// before) as a record of its own, found in set. False when an exception stopped it; the list then
// holds the records made so far.
bool MakeMorphemeList(std::vector<MorphemeRecord>& list, const BData* result, const std::string& text,
                      JDDictSet* set);
// Expands format for one record into out: %m surface, %M base form, %h class code, %d dictionary
// code, %ps start, %pe end, %x extra text, %hx extra number; a directive runs to the next "%" or
// white space. Always true.
bool FormatMorpheme(const MorphemeRecord& record, const std::string& format, std::string& out);
// Appends every record's expansion to out (each followed by a NUL, and one more NUL at the end, with
// separators); the number of records, or -1 for an empty list (out untouched).
int FormatMorphemeList(const std::vector<MorphemeRecord>& list, const std::string& format, std::string& out,
                       bool withSeparators);
