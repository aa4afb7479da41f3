#pragma once

#include <cstddef>
#include <cstdint>

struct PhraseNode;

// Reading a phrase's particles and auxiliaries once: the items that follow the head word become
// the node's particle slots, its marks, features, subtype and tail codes, and the split marks that
// phrase construction acts on. Every rewrite is idempotent, so a node may be classified again after
// a split. The codes are those of the particle and auxiliary classes: bits 0xF000 an auxiliary
// class, otherwise bits 0x0F00 a particle class.

// Split and form marks that classification sets in PhraseNode::marks.
enum PhraseMark : std::uint32_t {
    kMarkNegation = 0x1,
    kMarkPassive = 0x4,
    kMarkPassiveTearu = 0x8,
    kMarkProgressive = 0x10,
    kMarkCausative = 0x20,
    kMarkYouniSuru = 0x40,
    kMarkRequestMorau = 0x80,
    kMarkRequestHoshii = 0x100,
    kMarkRequest2005 = 0x200,
    kMarkAbility = 0x400,
    kMarkTense = 0x800,
    kMarkNounSplit = 0x1000,
    kMarkKaraSplit = 0x2000,
    kMarkTameniSplit = 0x4000,
    kMarkRequestPermission = 0x100000,
    kMarkMashou = 0x1000000,
};

// Whether a code is one of the modal auxiliaries after which a clause ending in kara or tame ni
// splits off.
bool IsModalAuxiliary(std::int32_t code);
// Whether a code has auxiliary class bits, and its particle class (0 for an auxiliary).
inline bool IsAuxiliaryCode(std::int32_t code) { return (code & 0xF000) != 0; }
inline std::int32_t ParticleClass(std::int32_t code) { return IsAuxiliaryCode(code) ? 0 : code & 0xF00; }
inline bool IsClosingQuoteCode(std::int32_t code) { return code >= 0xC04 && code <= 0xC0B; }

// Whether the phrase's head is a verb whose entry carries the first person's subject mark: the
// writer's own act or offer (この節で説明します "we describe", 提供します "we provide"), whose
// omitted subject is the writer, not the reader.
bool HasWriterSubject(const PhraseNode& node);

// Whether a plural suffix (たち, 達: ユーザーたち "users") follows the phrase's noun as an item.
bool HasPluralSuffix(const PhraseNode& node);

// The quote-to check, the end marks and the rewrites of ambiguous particles.
void NormalizePhraseItems(PhraseNode& node);
// End marks: closing quotes become features, other marks of class 0xC00 move into the third tail code.
void MarkPhraseEnd(PhraseNode& node);
// Drops ignored adverbial particles and merges causative and request pairs into one item.
void MergeAuxiliaryPairs(PhraseNode& node);
// The whole classification (normalising and merging first).
void ClassifyPhraseItems(PhraseNode& node);
// The effects of the auxiliary item at index i; requestFlag is set when its translation asks for it.
void ClassifyAuxiliary(PhraseNode& node, std::size_t i, bool& requestFlag);
