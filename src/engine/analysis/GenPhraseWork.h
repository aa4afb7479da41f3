#pragma once

#include "entry/JDEntry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The work record of one predicate phrase while its clause is generated: the connector's texts and
// element as the translation choice fills them, the generation codes of the clause (codes), of its
// connector (connectors) and of its verb group (marks), and two form values. Owns its element copy.
struct GenPhraseWork {
    GenPhraseWork()
    {
        codes.reserve(5);
        connectors.reserve(5);
        marks.reserve(5);
    }

    // True when codes holds code.
    bool HasCode(std::int32_t code) const;
    // Refills the record from trans (nothing for null): the words before the first slot element and
    // the connectors of the slot elements' clause codes go to text (a leading "," for code 1 with
    // commaFirst), the words after it to wordText with a copy of the last in lastWordElem, and the
    // slot elements' codes to codes, connectors and marks; a and b become formA and formB.
    void FillFromTrans(const JDTrans* trans, bool commaFirst, std::int32_t a, std::int32_t b);

    std::string text;
    std::string wordText;
    std::unique_ptr<JDTransElem> lastWordElem;
    std::vector<std::int32_t> codes;
    std::vector<std::int32_t> connectors;
    std::vector<std::int32_t> marks;
    std::int32_t formA = 0;
    std::int32_t formB = 0;
};
