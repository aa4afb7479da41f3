#pragma once

#include "dictsrc/JDCodeRegistry.h"
#include "entry/JDRecordBody.h"

#include <string>

// Builds stored records token by token for the entry tests; codes are named by symbol (or
// Japanese name) and written through the record's own code table.
class RecordBuilder {
public:
    explicit RecordBuilder(const std::string& key = "key")
    {
        record.key = key;
        record.codeTable.push_back(0);
    }

    RecordBuilder& Class(const std::string& name)
    {
        record.classIndex = record.HeaderIndex(Id(name));
        return *this;
    }
    RecordBuilder& Conj(const std::string& name)
    {
        record.conjIndex = record.HeaderIndex(Id(name));
        return *this;
    }
    RecordBuilder& Headword(const std::string& text)
    {
        record.headwords.push_back(text);
        return *this;
    }
    RecordBuilder& Code(const std::string& name)
    {
        record.EncodeCode(Id(name), record.body);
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

    JDRecordView record;
};
