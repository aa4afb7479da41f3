#pragma once

#include <string>
#include <vector>

// A list of strings stored as one text whose items are separated by the byte 0x01, the form in
// which dictionary records keep particle texts, agreement lists and inflections. A list is absent
// ("none") or present; a present list with an empty text holds one empty item.
class JDStrList {
public:
    // mode 1: text already uses 0x01 separators; any other mode is a separator byte (',' or TAB)
    // that becomes 0x01. A null text empties the list.
    void Assign(const char* text, int mode);
    bool GetItem(std::size_t i, std::string& out) const;
    // Copies the item at cursor and moves the cursor past it; false at the end (cursor -1).
    bool GetNextItem(int& cursor, std::string& out) const;
    void ToText(std::string& out, const std::string& separator) const;
    std::vector<std::string> Items() const;

    bool IsEmpty() const { return !m_present; }
    const std::string& Raw() const { return m_text; }
    void Clear()
    {
        m_text.clear();
        m_present = false;
    }
    bool operator==(const JDStrList& other) const = default;

private:
    std::string m_text;
    bool m_present = false;
};

// The item of a 0x01-separated list text at cursor: its start and length, with the cursor moved past
// the next 0x01, or to -1 after the last item. Null when the cursor is already -1 or past the text.
const char* NextSeparatedField(const std::string& list, int& cursor, std::size_t& length);

// A 1-based {pattern, translation} position inside an entry; 0 in either part means none.
struct JDTransPos {
    int pattern = 0;
    int trans = 0;

    void Clear() { pattern = trans = 0; }
    void Set(int patternIndex, int transIndex)
    {
        pattern = patternIndex + 1;
        trans = transIndex + 1;
    }
    bool IsValid() const { return pattern != 0 && trans != 0; }
    bool operator==(const JDTransPos& other) const = default;
};

// A run of characters of a text.
struct JDSpan {
    std::string text;
    std::size_t start = 0;   // characters
    std::size_t length = 0;  // characters

    // The characters of the span; empty when it does not lie inside the text.
    void GetText(std::string& out) const;
};
