#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The token string of a stored dictionary record and the parts of a record that entry decoding
// reads. A token is a value in 6-bit groups, least significant first, one group per byte; every
// byte but the last is below 64 and the last carries the token type in its top two bits: 01 code
// (a local index of the file's code table), 10 byte string (its length; the bytes follow), 11
// integer.

enum JDTokenType {
    kJDTokenBad = -1,  // a token or its bytes run past the end of the body
    kJDTokenEnd = 64,
    kJDTokenString = 98,
    kJDTokenCode = 101,
    kJDTokenInt = 105,
};

struct JDToken {
    int type = kJDTokenEnd;
    std::int32_t value = 0;  // global code id, integer, or string length
    std::string text;        // the bytes of a byte string
};

// A stored record as decoding sees it. Header codes and code tokens are local indices of the file's
// code table, whose entry i holds the global code id of local index i (entry 0 unused).
class JDRecordView {
public:
    std::string key;
    std::vector<std::string> headwords;
    std::uint8_t classIndex = 0;
    std::uint8_t conjIndex = 0;
    std::uint8_t formIndex = 0;
    std::string body;
    std::vector<int> codeTable;
    bool jcDictionary = false;  // English words of this file are stored in code page 936
    bool empty = false;         // every pattern was removed: the caller deletes the record

    // The global code of a local index; 0 for index 0 or an index outside the table.
    int GlobalCode(int local) const;
    // The local index of a global code, added to the table when missing.
    int LocalIndex(int global);
    // Appends the token of a global code.
    void EncodeCode(int global, std::string& out);
    // Sets a header index from a global code (0 for none).
    std::uint8_t HeaderIndex(int global);
};

// Reads the tokens of a body. After a bad token every further read answers kJDTokenBad.
class JDTokenReader {
public:
    JDTokenReader(const std::string& body, const JDRecordView& record) : m_body(body), m_record(record) {}

    int Next(JDToken& token);
    bool Failed() const { return m_failed; }
    // Bytes not yet read.
    std::size_t Remaining() const { return m_body.size() - m_pos; }
    void Rewind() { m_pos = 0; m_failed = false; }
    // Marks the body as unusable, as a bad token does.
    void Fail() { m_failed = true; }

private:
    const std::string& m_body;
    const JDRecordView& m_record;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

void JDEncodeGroups(std::int64_t value, int typeBits, std::string& out);
void JDEncodeInt(std::int32_t value, std::string& out);
void JDEncodeString(const std::string& text, std::string& out);

// Rewrites the body without the translations flagged non-zero (flags[pattern][translation]); a
// pattern left without translations is dropped. When no pattern is left the body stays as it was
// and the record is marked empty. Translations without a flag are kept. False when the body holds
// a bad token (nothing changes then).
bool JDRemoveTranslations(JDRecordView& record, const std::vector<std::vector<int>>& flags);
// True when the first pattern count is 1 and the first translation count is 1.
bool JDIsSinglePattern(const JDRecordView& record);
