#pragma once

// Word costs from IPADIC (package mecab-ipadic): the cost MeCab gives a surface in a part of speech,
// turned into the engine's word-cost units for EDICT's kana headwords. EDICT spells many rare words
// in kana (readings of words usually written in kana), and without a measure of how common each
// spelling is they cut function words and endings apart (そ+の for その, 舌 for した).

#include "Edict.h"
#include "LexiconText.h"

#include <istream>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The lowest IPADIC cost of each (Shift-JIS surface, engine class key): "N" noun, "V" verb and
// "A1" adjective in their dictionary form, "D1" adjectival noun stem, "S" noun that takes する (サ変接続),
// "AN" adnominal, "D" adverb or conjunction; "F" marks a spelling of a particle or an auxiliary in
// any of its forms.
using IpadicCosts = std::map<std::pair<std::string, std::string>, int>;

// Adds the rows of one IPADIC CSV file (EUC-JP: surface,left,right,cost,pos1..pos4,type,form,base,...)
// to costs; rows that do not parse are counted and skipped.
void ReadIpadicCosts(std::istream& eucIn, IpadicCosts& costs, LossReport& report);

// The class key under which an entry's headword is looked up, and the surface looked up (an
// adjectival noun without its な, a suru verb of a noun without its する).
std::pair<std::string, std::string> IpadicKey(const LexEntry& entry);

// MeCab's cost in the engine's units: 7,000 (a middling word) is 0, each 500 cheaper one unit more
// (about what a step of the connection table's costs is in MeCab's costs), within -10..1: larger
// bonuses made the analyzer's search run without end (これ alone at 4).
int UnitsOfIpadicCost(int cost);

// Sets the word cost of hiragana headwords from IPADIC: its cost when IPADIC has the spelling in the
// same class, but at most one unit cheaper than before (verbs and adjectives keep theirs); else at most -2, as a spelling IPADIC does
// not know as this kind of word is rare. A spelling of a particle or an auxiliary becomes at least
// one unit dearer, or is left out when EDICT does not mark it common, and a one-character headword
// stays at most -3. A reading of at most two characters spelt like a particle or an auxiliary is
// dropped. Counts the entries in report.
void ApplyIpadicCosts(std::vector<LexEntry>& entries, const IpadicCosts& costs, LossReport& report);

// Orders entries for the dictionary: a kana text that reads several words finds them in this order
// and the first is its reading (もの: 物 "thing" before 者 "person"). Common words come first, and
// among them and among the rest the one IPADIC gives the lower cost in its class; the order is kept
// otherwise.
void OrderHomographs(std::vector<LexEntry>& entries, const IpadicCosts& costs);
