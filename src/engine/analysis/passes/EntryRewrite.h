#pragma once

#include "analysis/BData.h"
#include "analysis/passes/SpanNesting.h"

#include <cstddef>
#include <string>

class JDEntry;

// Passes that change the dictionary data the nodes of a sentence own: they merge and mark patterns,
// replace auxiliary items, add translations and split translation words, and add implicit particles
// to time nouns. A node's entries are made its own before they change. Marking a pattern IGNORE adds
// the restriction code 82, which takes it out of later use.

// Equal neighbouring patterns of an entry from a user dictionary become one with all their
// translations.
void MergeUserPatterns(BData* sequence);
// The passive auxiliaries れる and られる read as potential (0xE007), honorific (0xE04D) or
// spontaneous (0xE051) by the word they follow.
void ResolvePassiveAuxiliaries(BData* sequence);
// A noun abbreviation in full-width capitals whose one translation spells it gets its other
// translations as "ABC(text)" translations too.
void AddAbbreviationGlosses(BData* sequence);
// A noun translation that starts with a determiner ("the end") gets the determiner as an element
// of its own; a lone determiner word is marked as one.
void SplitDeterminers(BData* sequence);
// Joins a noun with a following numeral suffix reading inside one segment.
void MergeCompoundReadings(BData* sequence, const SpanRunTable* segments);
// A time noun without case particle before anything but punctuation gets the implicit particle に
// (0x103, or 0x10F for durations) beside a copy that keeps the plain reading; "every day" words take
// no preposition.
void AddTimeParticles(BData* sequence);
// Keeps adjective patterns that take が, restricts adverb patterns for adjectives, sets aside the
// patterns of verbs and adjectives whose one-character case particles the sentence text lacks, and
// marks patterns that repeat an earlier one of the node IGNORE.
void RestrictEntryPatterns(BData* sequence, const std::string& text);

// The entry's pattern list from pattern index on (the patterns before it dropped); the entries
// chained after it are deleted.
void KeepPatternsFrom(JDEntry& entry, std::size_t index);
