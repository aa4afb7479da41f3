#pragma once

#include "morph/JEMorph.h"

// The analyzer's text steps until pre-analysis substitution and unknown words are built: the
// working text is the sentence as given with the caller's break marks as hard boundaries, and a
// stall adds one unknown noun over the run of one script at the stalled position.
class StandinTextSteps : public MorphTextSteps {
public:
    void ApplyPreSubstitutions(MappedText& text, MorphLattice& lattice, const std::vector<BreakMark>& breaks,
                               const std::vector<MorphSpan>& retrySpans) override;
    std::int32_t AddUnknownCandidates(MorphLattice& lattice, JDDictSet& set, const std::string& text,
                                      std::int32_t p, const MorphKanaTables& tables, int mode, bool late) override;
};
