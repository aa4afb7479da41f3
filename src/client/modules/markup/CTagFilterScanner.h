#pragma once

#include <cstdio>
#include <string>

class CTagFilter;

// Copies a tagged text through a filter table: a tag whose element name the table lists is
// replaced by the row's replacement text (empty as tables are loaded, so listed tags are dropped and
// the text between them stays); every other byte is copied as it is. A tag is collected up to 4096
// bytes; a longer one is written out unchanged.
class CTagFilterScanner
{
public:
    static constexpr size_t kMaxTag = 4096;

    // Filters text into out (which is emptied first).
    static void Filter(const std::string& text, CTagFilter& table, std::string& out);
    // Filters the file in into the file out. 0, or -2000 when a file can't be opened or written.
    static int FilterFile(const char* in, const char* out, CTagFilter& table);
};
