#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

class JDCodeTable;
class JDRecord;
class JDQuery;

// A word list: a file of fixed 110-byte records without header, each pairing a Shift-JIS headword
// with a translation in the Korean code page (949). It stands in for a compiled dictionary; its
// records are compiled into dictionary records when a look-up finds them.

// One record as four NUL-terminated texts; the third and fourth fields are kept as read.
struct JDFixedRecord {
    static constexpr std::size_t kSize = 110;

    std::string headword;     // at most 30 bytes
    std::string translation;  // at most 30 bytes, code page 949
    std::string field3;       // at most 4 bytes
    std::string field4;       // at most 40 bytes
};

// Results of JDReadFixedRecord.
enum JDFixedRecordStatus : int {
    kJDFixedRecordRead = 0,
    kJDFixedRecordEnd = 1,
    kJDFixedRecordShort = -4017,
    kJDFixedRecordDamaged = -2017,
};

// Reads the record at the stream's position: kJDFixedRecordRead; kJDFixedRecordEnd when no byte was
// left; kJDFixedRecordShort when the file ends inside the record; kJDFixedRecordDamaged when a
// separator byte (offsets 0, 31, 62, 67) is not zero.
int JDReadFixedRecord(JDFixedRecord& record, std::FILE* stream);
// Appends the 110 bytes of a record; texts longer than their field are cut.
void JDWriteFixedRecord(const JDFixedRecord& record, std::vector<uint8_t>& out);

// The headwords of a word list with the byte position of each record; equal headwords keep file
// order.
class JDWordList {
public:
    using Map = std::multimap<std::string, uint32_t>;

    void Insert(const std::string& headword, uint32_t position) { m_map.emplace(headword, position); }
    const Map& Entries() const { return m_map; }

private:
    Map m_map;
};

// Compiles a record into a dictionary record bound to table; null when the compiler refuses it.
// The source-language compiler does this, so it is defined beside it.
std::unique_ptr<JDRecord> JDCompileFixedRecord(const JDFixedRecord& fixed, JDCodeTable& table);

// Loads the records of the file up to the first one that cannot be read (the end, a short or a
// damaged record); null when the file cannot be opened.
std::unique_ptr<JDWordList> JDLoadFixedRecordFile(const std::string& path);

// Adds to query's hits every record whose headword equals the query text with its blanks removed
// (exact), or, with prefix set, equals a leading part of it; each found record is compiled into a
// record bound to table. The hit value is the matched length in the query as given; a match that
// skipped blanks is marked as a loose match. A query that begins with a blank finds nothing.
void JDWordListSearch(const JDWordList& list, std::FILE* stream, JDCodeTable& table, const std::string& text,
                      JDQuery& query, bool prefix);
