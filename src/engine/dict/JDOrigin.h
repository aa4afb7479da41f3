#pragma once

#include "dict/JDBase.h"

#include <cstdint>
#include <string>

// Where a dictionary slot, a hit or an entry came from: the kind of dictionary (0 none, 1 system,
// 2 user, 3 registered as replacement dictionary, 4 source store, 5 memory; 7 and above are kinds
// other stages give entries), the slot index and the caller's dictionary number.
struct JDOrigin {
    int32_t kind = 0;
    int32_t slot = -1;
    int32_t number = -1;

    // The dictionary number; for kinds 7 and above the "LoctDicID" property when it is 1 or more.
    int32_t GetDictNumber() const;
    // The two-character code of the dictionary number.
    void GetDictCode(std::string& out) const;
    // Kind not 0, slot and number not -1.
    bool IsValid() const { return kind != 0 && slot != -1 && number != -1; }
    bool operator==(const JDOrigin&) const = default;
};

// The process-wide engine property "LoctDicID" (default -1).
int32_t JDGetLoctDicID();
void JDSetLoctDicID(int32_t id);

// Two base-36 digits ("0"-"9", "A"-"Z") to a number; any other character gives 0.
int32_t JDDictCodeToNumber(const std::string& code);
// A number to two base-36 digits, a digit above 35 written as a blank.
void JDDictNumberToCode(int32_t number, std::string& out);

// A search over the slots of the dictionary set: slot index, the query and the origin of the last
// hit.
struct JDSetCursor {
    JDSetCursor() = default;
    JDSetCursor(const std::string& key, int32_t options) : query(key, options) {}

    // Starts the same search again from slot 0.
    void Restart();
    void SetKey(const std::string& key, int32_t options);

    int32_t slot = 0;
    JDQuery query;
    JDOrigin origin;
};
