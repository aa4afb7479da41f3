#pragma once

#include "dict/JDCodeTable.h"
#include "dict/JDRecord.h"
#include "dict/JDToken.h"
#include "codes/JDCodeSchemaRegistry.h"

#include <memory>
#include <string>

// Builds stored records token by token for the entry tests; codes are named by symbol (or
// Japanese name) and written through the builder's own code table, as a dictionary file would.
class RecordBuilder {
public:
    explicit RecordBuilder(const std::string& key = "key") : table(std::make_unique<JDCodeTable>())
    {
        record.codeTable = table.get();
        record.key = key;
    }

    RecordBuilder& Class(const std::string& name)
    {
        record.classIndex = static_cast<std::uint8_t>(table->GetLocalIndex(Id(name)));
        return *this;
    }
    RecordBuilder& Conj(const std::string& name)
    {
        record.conjugationIndex = static_cast<std::uint8_t>(table->GetLocalIndex(Id(name)));
        return *this;
    }
    RecordBuilder& Headword(const std::string& text)
    {
        record.headwords.push_back(text);
        return *this;
    }
    RecordBuilder& Code(const std::string& name) { return CodeId(Id(name)); }
    RecordBuilder& CodeId(int id)
    {
        table->EncodeCode(id, record.body);
        return *this;
    }
    RecordBuilder& Int(int value)
    {
        JDEncodeInt(value, record.body);
        return *this;
    }
    RecordBuilder& Str(const std::string& text)
    {
        JDEncodeString(text, record.body);
        return *this;
    }
    // A code followed by its string value.
    RecordBuilder& Item(const std::string& name, const std::string& text) { return Code(name).Str(text); }

    static int Id(const std::string& name)
    {
        const JDNameEntry* entry = jdcode_lookup(name, true);
        return entry ? entry->code->id : 0;
    }

    std::unique_ptr<JDCodeTable> table;
    JDRecord record;
};
