#pragma once

#include <cstdint>
#include <string>

#include "base/OrlindeExport.h"

struct jregprog;

// One compiled regular expression over Shift-JIS text. It owns its program; a pattern that does not
// compile leaves it empty (the reason is in jregerrmsg()). An empty object never matches.
// Not reentrant: a match writes its results into the program, and the library's error text is
// process-wide; callers serialise use of one object.
class ORLINDE_API JRegexp {
public:
    JRegexp();
    JRegexp(const JRegexp& other);
    explicit JRegexp(const char* pattern);
    explicit JRegexp(const std::string& pattern);
    ~JRegexp();
    JRegexp& operator=(const JRegexp& other);

    // Replaces the program held by the compiled pattern; false (and empty) when it does not compile.
    bool Compile(const char* pattern);
    bool Compile(const std::string& pattern);

    bool isValid() const;

    // Searches the text; false when nothing matches or the object is empty.
    bool Match(const char* text);
    bool Match(const std::string& text);

    // Byte offset of group i's start in the text of the last Match: 0xFFFFFFFF when i is not 0-9 or
    // the group is unset, 0 when the object is empty.
    uint32_t GetMatchPosition(int i) const;
    // Byte length of group i: 0 when i is not 0-9, the object is empty or the group is unset.
    uint32_t GetMatchLength(int i) const;
    // Number of parenthesised groups; 0 when empty.
    int GetNBlocks() const;
    // True when the pattern has a top-level "|".
    bool hasToplevelSelection() const;

private:
    jregprog* m_prog;
};
