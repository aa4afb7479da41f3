#pragma once

// The data build: the engine's data folder (sys/ with the table file, the three system
// dictionaries and the English word-form dictionary) from the lexicons that Debian packages ship
// and the small hand-written sources of src/databuild/data.

#include "Edict.h"
#include "LexiconText.h"

#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

struct DataBuildInputs {
    std::string edict;       // EDICT file (package edict)
    std::string enamdict;    // ENAMDICT file (package enamdict); empty: no names
    std::string ipadic;      // folder of the MeCab IPADIC sources (package mecab-ipadic)
    std::string wordnet;     // folder of the WordNet files (package wordnet-base)
    std::string kanjiTable;  // rows of the kanji reading table (kanji_readings --table); may be empty
    std::string handSources; // folder of the hand-written sources
    std::string stamp;       // YYYY-MM-DD: the date the dictionaries carry (from the packages' versions)
    std::vector<std::string> notices;  // licence files copied into the folder
    std::string connectionReview;      // when set, the connection table with names and costs is written here
    std::string manualPages;           // Japanese manual pages (package manpages-ja) for the dependency rows; may be empty
};

// One entry to compile: its source text (Shift-JIS) and its word cost in the analyzer's units.
struct EntryText {
    std::string source;
    int costUnits = 0;
    // A name (family or given name) or a counter has no source: the compiler has no syntax for
    // categories, so its record is written directly with its key, category code and English text.
    std::string nameKey;
    std::string nameCategory;
    std::string nameEnglish;
};

// EDICT lines in Shift-JIS by their headword and reading ("当社 [とうしゃ]"), which replace the
// line of the lexicon that begins so.
using LexiconLines = std::map<std::string, std::string>;

// Entries of an EDICT or ENAMDICT stream (EUC-JP), merged by headword, class and conjugation type and
// sorted; malformed lines and lines Shift-JIS cannot hold are counted and skipped. A line that
// replacements (when given) holds is read as the replacement says.
std::vector<LexEntry> ReadLexicon(std::istream& eucIn, bool names, LossReport& report,
                                  const LexiconLines* replacements = nullptr);
// The EDICT lines of a hand-written UTF-8 file ("#" comments and blank lines skipped); false with
// error naming the line that is no EDICT line.
bool ReadLexiconLines(std::istream& utf8In, LexiconLines& lines, std::string& error);

// The entries of a hand-written source (UTF-8): one text per entry, in Shift-JIS; comments and
// blank lines dropped.
std::vector<EntryText> SplitSourceEntries(std::istream& utf8In, LossReport& report);

std::vector<EntryText> EntryTexts(const std::vector<LexEntry>& entries, const NounCodes* nounCodes = nullptr,
                                  const EnglishVerbs* verbs = nullptr);

// Compiles the entry texts into a new dictionary at base, with its index's key trie beside it;
// entries the compiler refuses are counted under "what". False when the dictionary cannot be written.
bool CompileDictionary(const std::vector<EntryText>& entries, const std::string& base, const std::string& what,
                       LossReport& report, std::string& error);

// Builds the whole folder (its sys/ sub-folder and the licence notices); false with a message when
// an input is missing or an output cannot be written. Losses go to report. The folder is written
// beside the target under a temporary name and renamed into place when whole: builds running at
// once, or one killed midway, leave the old folder or a whole new one, never a mix. A failed build
// leaves the old folder as it was.
bool BuildDataFolder(const DataBuildInputs& in, const std::string& folder, LossReport& report, std::string& error);
