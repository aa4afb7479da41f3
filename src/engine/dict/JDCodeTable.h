#pragma once

// Per-file code table: maps the small local code indices stored in a file's
// records to the global code numbers of the code registry, and back.

#include <cstdint>
#include <string>
#include <vector>

class JDRecord;

class JDCodeTable {
public:
    JDCodeTable();
    // A copy is a table of its own: what either appends later is not the other's.
    JDCodeTable(const JDCodeTable& other);
    JDCodeTable& operator=(const JDCodeTable& other);

    // Local table [0], written count 1, reverse table sized to the registry.
    void Clear();
    // Clear, then the codes of the built-in fields in field order: word
    // class, conjugation type and inflected form; with english the English
    // set (the keyed store of entry texts).
    void Reset(bool english);

    // Local index of a global code, appending the code when missing; 0 for a
    // global below 1.
    int32_t GetLocalIndex(int32_t global);
    // Global code of a local index; 0 below 1 or out of range.
    int32_t GetCode(int32_t local) const;
    // Local index without adding; 0 when absent.
    int32_t FindLocalIndex(int32_t global) const;
    // Appends the code of a name, registering an unknown name under the field
    // UNKNOWN; answers the new local index.
    int32_t AddByName(const std::string& name);

    // Loads the table from the names in a code-table record's body.
    void FromRecord(JDRecord& record);
    // Appends the names not yet written to the record's body.
    void ToRecord(JDRecord& record);
    void FromText(const std::string& text, char separator);
    void ToText(std::string& text, char separator);

    // Appends a code token for the code's local index, adding it when missing.
    void EncodeCode(int32_t global, std::vector<uint8_t>& out);
    // Encodes by type (98 string, 101 code, 105 integer); other types write nothing.
    void EncodeToken(int type, int32_t value, const std::string& text, std::vector<uint8_t>& out);

    int32_t Size() const { return static_cast<int32_t>(localToGlobal_.size()); }
    int32_t WrittenCount() const { return writtenCount_; }
    bool IsJapaneseChinese() const { return japaneseChinese_; }
    // A number that no other table of the process has had and that this one gets anew whenever
    // its local codes lose their meaning (Clear). Caches of what local codes mean key on it, not on
    // the table's address, which a table made after this one is freed may have again.
    uint64_t Identity() const { return identity_; }
    void SetJapaneseChinese(bool flag) { japaneseChinese_ = flag; }

private:
    std::string NameOf(int32_t local) const;
    void Append(int32_t global);

    std::vector<int32_t> localToGlobal_;
    std::vector<int32_t> globalToLocal_;
    int32_t writtenCount_ = 1;
    bool japaneseChinese_ = false;
    uint64_t identity_ = 0;
};
