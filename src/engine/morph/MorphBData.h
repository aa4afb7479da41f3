#pragma once

#include "analysis/BData.h"
#include "morph/MorphCandidate.h"

#include <cstdint>
#include <vector>

// The morphological analyzer's payload of one result node while it builds its result: part values
// (slot 0 the head part, slot k+1 item k: the words of a part made from a structured expression, else
// none), one form word and one mark per morpheme in text order, and the class code triple of the
// node's first morpheme.
class MorphBData : public BDataWD {
public:
    MorphBData() = default;
    MorphBData(const MorphBData&) = default;
    MorphBData& operator=(const MorphBData&) = default;

    MorphBData* Clone() const override { return new MorphBData(*this); }

    std::vector<MorphExprPartsPtr> partValues;
    std::vector<std::uint32_t> formWords;
    std::vector<std::uint8_t> marks;
    MorphClassCode classCode;
};

// A new node whose payload is a new empty MorphBData.
BData* NewMorphBData();
