/*
 * Copies the words found for a phrase's case particle into a case description, field by field, for
 * noun phrases and member phrases alike.
 */
#include "generate/CaseDescription.h"

#include "analysis/PhraseNode.h"
#include "analysis/ParticleTranslation.h"

namespace {

CaseDescription FromWords(const ParticleWords& words)
{
    // The fields code1 and code2 are not filled from the words and keep their 0.
    CaseDescription description;
    description.itemCode = words.caseCode;
    description.generationCode = words.posCode;
    description.agreement = words.articleRule;
    description.number = words.numberRule;
    description.preposition = words.before;
    description.prepositionElement = words.beforeElement;
    description.postposition = words.after;
    description.postpositionElement = words.afterElement;
    description.trans = words.trans;
    return description;
}

}  // namespace

// Member and value do not affect the result.
CaseDescription DescribeCase(const PhraseNode& phrase, const PhraseMember*, std::int32_t)
{
    return FromWords(PeekParticleWords(phrase));
}

CaseDescription DescribeMember(const PhraseNode& phrase)
{
    return FromWords(PeekParticleWords(phrase));
}
