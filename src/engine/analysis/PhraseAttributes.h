#pragma once

#include <cstddef>

class JDPattern;
class JEKakari;
struct PhraseCandidate;
struct PhraseNode;

// The case frames of a phrase node: one candidate per pattern of the head entry, each with the
// slots of the pattern's case elements and the frame's cost (lower is better), and the passes that
// adjust the frames of passive, causative and agent forms.

// Flags of a node that every frame of it receives.
struct FrameFlags {
    bool ability = false;       // potential form
    bool desireOrEase = false;  // desire (tai) or ease (yasui) form
    bool case3 = false;         // some case element takes ni
};

// Computes the node's phrase cost and rebuilds its candidates from its head entry's patterns;
// nothing without a head entry. analyzer gives the sentence text that the items are read from.
void SetPhraseAttributes(JEKakari& analyzer, PhraseNode& node);
// The same for a node outside any sentence (its items' texts read as empty).
void SetPhraseAttributes(PhraseNode& node);
// Fills candidate from pattern (index patternIndex of the head entry) at cost.
void FillCandidate(PhraseNode& node, PhraseCandidate& candidate, const JDPattern& pattern, int cost,
                   std::size_t patternIndex, const FrameFlags& flags);
// The slots of candidate, one per case element of pattern.
void BuildCandidateMembers(PhraseNode& node, std::size_t patternIndex, PhraseCandidate& candidate,
                           const JDPattern& pattern, const FrameFlags& flags);
// A passive predicate: its ga slot becomes the agent (niyotte, ni, kara) and its wo slot the subject.
void AdjustPassiveFrames(PhraseNode& node);
// The first node of a causative split: the causee's particles; requestMode for a younisuru split.
void AdjustCausativeFrames(PhraseNode& node, bool requestMode);
// Every frame gets one more, optional slot for the agent of a causative or passive form.
void AddAgentSlot(PhraseNode& node);
