#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

// Reader of comma-separated records over a character stream, one record a call. A read that runs out
// of input inside a quoted field leaves that field's text so far as the last field and the record
// incomplete; the next read, given more input, continues the same field. Not thread-safe.
class CdataCsvRecord {
public:
    using Iterator = std::istreambuf_iterator<char>;

    // Reads one record from position up to end. FALSE when the record has a syntax error (a double
    // quote inside an unquoted field, or anything but blanks, a comma or a line feed after a closing
    // quote); the fields read up to the error stay, for the caller to discard. Blank lines are skipped,
    // blanks around unquoted fields dropped; quoted fields keep commas, line feeds and blanks, and a
    // doubled double quote gives one.
    bool Read(Iterator position, Iterator end);

    const std::vector<std::string>& GetFields() const { return m_fields; }
    void ClearFields() { m_fields.clear(); }
    bool IsComplete() const { return m_bComplete; }
    bool HasError() const { return m_bError; }
    int32_t GetCount() const { return m_nCount; }
    Iterator GetPosition() const { return m_position; }

private:
    std::vector<std::string> m_fields;
    bool m_bComplete = false;
    bool m_bError = false;
    int32_t m_nCount = 0;
    Iterator m_position;
    Iterator m_end;
};
