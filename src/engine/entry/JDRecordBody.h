#pragma once

#include "dict/JDCodeTable.h"
#include "dict/JDRecord.h"
#include "dict/JDToken.h"

#include <cstdint>
#include <string>
#include <vector>

// Reading and rewriting the token body of a stored dictionary record for the entry model.

struct JDToken {
    int type = JDTokenEnd;
    std::int32_t value = 0;  // global code, integer, or string length
    std::string text;        // the bytes of a byte string
};

// A code as the entry reader sees it: its global id (0 for none), its field, and its internal value
// (the id itself for a code without one).
struct JDCodeDesc {
    std::int32_t id = 0;
    std::int32_t field = 0;
    std::int32_t value = 0;
    bool valued = false;
};

// Look-up tables of a JDEntryReadCache (entry/JDEntry.h): the codes of one dictionary's code table
// by local code, filled on first use (id 0 while not looked up).
struct JDEntryReadTables {
    int users = 0;
    // Tells these tables from any before them on the thread: texts built with them are kept no
    // longer than they live.
    std::uint64_t epoch = 0;
    // The identity of the code table byLocal describes (JDCodeTable::Identity), 0 for none.
    std::uint64_t localTable = 0;
    std::vector<JDCodeDesc> byLocal;
    // The writer's names of codes by field and language, then by value; null while not looked up.
    std::vector<std::vector<const std::string*>> names;
};

// The tables of the read cache alive on this thread, or null.
JDEntryReadTables* JDCurrentReadTables();

// Reads a record's body from its start with a cursor of its own (the record's cursor is not used).
// After a damaged token every further read answers JDTokenDamaged.
class JDTokenReader {
public:
    explicit JDTokenReader(const JDRecord& record)
        : m_record(record), m_data(record.body.data()), m_size(record.body.size()), m_itemBudget(record.body.size())
    {
    }

    // The next token, decoded as JDDecodeToken does; inline, as every token of every record read
    // passes here.
    int Next(JDToken& token)
    {
        if (m_failed)
            return JDTokenDamaged;
        if (m_pos >= m_size)
            return token.type = JDTokenEnd;
        std::uint32_t collected = 0;
        int shift = 0;
        while (m_pos < m_size && m_data[m_pos] < 64) {
            if (shift < 32)
                collected |= static_cast<std::uint32_t>(m_data[m_pos]) << shift;
            shift += 6;
            ++m_pos;
        }
        if (m_pos >= m_size)
            return Damaged(token);
        const std::uint8_t last = m_data[m_pos++];
        if (shift < 32)
            collected |= static_cast<std::uint32_t>(last & 0x3F) << shift;
        token.value = static_cast<std::int32_t>(collected);
        switch (last & 0xC0) {
        case JDTypeString:
            if (collected > m_size - m_pos)
                return Damaged(token);
            token.text.assign(reinterpret_cast<const char*>(m_data + m_pos), collected);
            m_pos += collected;
            return token.type = JDTokenString;
        case JDTypeCode:
            m_lastLocal = 0;
            if (m_tables && m_record.codeTable && m_tables->localTable == m_record.codeTable->Identity() &&
                collected < m_tables->byLocal.size() &&
                m_tables->byLocal[collected].id != 0) {
                m_lastLocal = collected;
                token.value = m_tables->byLocal[collected].id;
            } else {
                token.value = GlobalCode(token.value);
            }
            return token.type = JDTokenCode;
        default:
            return token.type = JDTokenInt;
        }
    }
    bool Failed() const { return m_failed; }
    // Marks the body as unusable, as a damaged token does.
    void Fail() { m_failed = true; }
    // Accounts for n announced blocks (patterns, case slots, translations, elements). Every block
    // of a sound body takes at least one byte, so the counts of one body never add up to more than
    // its length; a body that announces more is damaged and marked so (false).
    bool TakeItems(std::size_t n);
    // The tables of a read cache in use, or null.
    void UseTables(JDEntryReadTables* tables) { m_tables = tables; }
    // The description of the last code token read when it was taken from the tables, else null.
    const JDCodeDesc* LastCode() const
    {
        return m_lastLocal != 0 && m_lastLocal < m_tables->byLocal.size() ? &m_tables->byLocal[m_lastLocal] : nullptr;
    }

private:
    int Damaged(JDToken& token)
    {
        m_pos = m_size;
        m_failed = true;
        return token.type = JDTokenDamaged;
    }
    // The global id of a local code; with tables, enters the code in them.
    std::int32_t GlobalCode(std::int32_t local);

    const JDRecord& m_record;
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::size_t m_itemBudget;
    JDEntryReadTables* m_tables = nullptr;
    std::size_t m_lastLocal = 0;
    bool m_failed = false;
};

// The description of the code token that reader has just read, whose global id is id: from the
// reader's tables when it took the code from them, else from the registry.
JDCodeDesc JDDescribeCode(const JDTokenReader& reader, std::int32_t id);

// The global code of a header index through the record's code table; 0 without a table or for 0.
std::int32_t JDHeaderCode(const JDRecord& record, std::uint8_t index);
// True when English words of the record's file are stored in code page 936.
bool JDIsJCDictionary(const JDRecord& record);

enum class JDRemoveResult {
    Rewritten,  // the body was replaced
    Empty,      // no pattern is left: the body is unchanged and the caller deletes the record
    Refused,    // the body is damaged or the record has no code table; nothing changed
};

// Rewrites the body without the translations flagged non-zero (flags[pattern][translation]),
// re-encoding the tokens through the record's code table; a pattern left without translations is
// dropped. Translations without a flag are kept.
JDRemoveResult JDRemoveTranslations(JDRecord& record, const std::vector<std::vector<int>>& flags);
// Rewinds the record's cursor; true when the first pattern count and the first translation count
// are both 1.
bool JDIsSinglePattern(JDRecord& record);
