#pragma once

#include <cstdint>
#include <string>

class JDTrans;
class JDTransElem;
struct PhraseMember;
struct PhraseNode;

// What a noun phrase's case particle gives its English group: the preposition before the noun,
// the postposition after it, and what they ask of the noun.
struct CaseDescription {
    std::int32_t itemCode = 0;        // the source particle the words stand for
    std::int32_t generationCode = 0;  // 58: the group goes to the front of the sentence
    std::int32_t agreement = 0;       // article flags asked of the noun (3 none, 5 "the", 6 "a")
    std::int32_t number = 0;          // 2: plural asked of the noun
    std::int32_t code1 = 0;
    std::int32_t code2 = 0;
    std::string preposition;
    const JDTransElem* prepositionElement = nullptr;
    std::string postposition;
    const JDTransElem* postpositionElement = nullptr;
    const JDTrans* trans = nullptr;
};

// The case description of a noun phrase from its particle's words; empty for a phrase without a
// case particle or words. member and value are the slot and context the phrase is generated for.
CaseDescription DescribeCase(const PhraseNode& phrase, const PhraseMember* member, std::int32_t value);
// The description of a member phrase that stands before its noun phrase.
CaseDescription DescribeMember(const PhraseNode& phrase);
