/*
 * Supplies a fixed set of named codes in three number ranges, one for each field. The constructor
 * enters the names and notes the first code and size of each range; after that FieldCodes answers
 * by field and Code by name.
 */
#pragma once

// A code registry with the word classes, conjugation types and inflected forms that dictionary-form
// look-ups name, at the numbers the record helpers fix (METAWORD 23, LOCT 24).

#include "NameTableCodeRegistry.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class EndingCodeRegistry : public NameTableCodeRegistry {
public:
    // A code is the first number plus the position in its list: METAWORD is at index 3, so 20 + 3
    // = 23. Inserting a name earlier would shift the fixed numbers, and a list must end before the
    // next range starts.
    static constexpr int32_t kPosFirst = 20;
    static constexpr int32_t kItFirst = 40;
    static constexpr int32_t kFormFirst = 100;

    EndingCodeRegistry() : NameTableCodeRegistry(200)
    {
        Field(kPosFirst, {"N", "V", "A", "METAWORD", "LOCT", "D", "JSKAK", "JSTAI"});
        Field(kItFirst, {"OO", "UL",  "K5",  "G5",  "S5", "T5", "N5", "B5", "M5", "R5", "W5",  "K1",    "K2",
                         "K3", "S1",  "S2",  "S3",  "Z1", "A1", "D1", "DN", "RR", "XN", "XB",  "_DA",   "_TA",
                         "DS", "MS",  "RX",  "D3",  "DT", "NX", "DI", "SR", "ULCAN", "D1X", "DNX", "DX"});
        Field(kFormFirst, {"KF_RENYO", "KF_SHUSHI", "KF_RENTAI", "KF_SHUREN"});
    }

    bool FieldCodes(int32_t field, int32_t& first, int32_t& count) const override
    {
        const auto found = fields_.find(field);
        // An unknown field leaves first and count untouched.
        if (found == fields_.end())
            return false;
        first = found->second.first;
        count = found->second.second;
        return true;
    }

    int32_t Code(const std::string& name) const { return CodeByName(name); }

private:
    void Field(int32_t first, const std::vector<std::string>& names)
    {
        // The field is told from the first number, and any other number counts as JDFieldKFORM. A
        // fourth range needs its own case here, or it would replace the entry of that field.
        const int32_t field = first == kPosFirst ? JDFieldPOS : first == kItFirst ? JDFieldIT : JDFieldKFORM;
        fields_[field] = {first, static_cast<int32_t>(names.size())};
        for (std::size_t i = 0; i < names.size(); ++i)
            names_[first + static_cast<int32_t>(i)] = names[i];
    }

    std::map<int32_t, std::pair<int32_t, int32_t>> fields_;
};
