#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PatriciaIndex;

// The selection engine of the automatic choice of terminology dictionaries: it counts how often the
// terms of each candidate dictionary occur in a range of sentences, over the selection index of the
// document's direction ("<direction folder>/data/edsdb.idp" for English, ".../jdsdb.idp" for
// Japanese source), and names the best candidates. The index keys are "    " + a dictionary's base
// name lower-cased in A-Z (its mask) and terms as they stand in cleaned sentences (the mask of the
// dictionaries that hold them); a mask is a key's first value (bits 0-31) and second (32-63).
//
// Two process-wide slots hold the open indexes ('E' and 'J'); the dialog opens, selects and closes
// within one analysis. GUI thread only.

// Opens the direction's index read-only into its slot. False for another letter, or when the index
// is missing, is not an index of the accepted version, or is damaged (the whole index is read once
// to make sure, and kept in memory for the counting).
bool OpenSelectDB(const std::string& dirFolder, char direction);
// Sentences examined, or negative for an unknown letter or an empty slot. The names are sorted and
// made unique first; on success they are the chosen names, best first. timeLimit: whole seconds,
// negative for none (0 examines one sentence).
int SelectDictionaries(const std::vector<std::string>& sentences, char direction, std::vector<std::string>& names,
                       int timeLimit);
void CloseSelectDB();

// The steps, for tests and the benchmark.
namespace CtdicSelect {

struct DictScore {
    uint32_t maskLow = 0;
    uint32_t maskHigh = 0;
    int32_t count = 0;
    std::string name;
};
struct MaskHit {
    uint64_t mask = 0;
    uint32_t length = 0;
};

// Lower-cases the bytes 'A' to 'Z' in place.
void MakeSelectKey(std::string& key);
// mode 0 exact, 1 common prefixes; runs of hits of one key length fold into one mask each.
void SearchTermMasks(PatriciaIndex& index, const std::string& text, int mode, std::vector<MaskHit>& masks);
void CountTermHits(std::vector<DictScore>& scores, PatriciaIndex& index, const std::string& text);
void CountEnglishTerms(std::vector<DictScore>& scores, PatriciaIndex& index, const std::string& sentence);
void CountJapaneseTerms(std::vector<DictScore>& scores, PatriciaIndex& index, const std::string& sentence);
// scores sorted ascending by count; the chosen names, highest count first.
void PickDictionaries(const std::vector<DictScore>& scores, std::vector<std::string>& names);
// The index of a slot ('E' or 'J'); null when none is open.
PatriciaIndex* SlotIndex(char direction);

}  // namespace CtdicSelect
