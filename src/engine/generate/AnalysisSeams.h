#pragma once

#include <cstdint>
#include <string>

class JDTrans;
class JDTransElem;
struct PhraseNode;

// Where the translation choice of particles plugs into generation. Until it is built, the words of
// a case particle come from its entry's chosen translation when that has words, else from a short
// list of the common case particles' prepositions; defined in AnalysisSeams.cpp.
struct CaseParticleWords {
    std::int32_t caseCode = 0;
    std::int32_t posCode = 0;
    std::int32_t articleRule = 0;
    std::int32_t numberRule = 0;
    std::string before;
    const JDTransElem* beforeElement = nullptr;
    std::string after;
    const JDTransElem* afterElement = nullptr;
    const JDTrans* trans = nullptr;
};

CaseParticleWords ParticleWordsOf(const PhraseNode& phrase);
