#pragma once

// The terminology dictionaries of the Japanese-to-English data: one dictionary per field from the
// entries EDICT tags with that field (computing also takes all of COMPDIC), compiled like the system
// dictionaries into <je>/termdic/ (not dic/: the program lists every dictionary of dic/ as a shared
// one, and these come to it as registered terminology dictionaries), and the selection index <je>/data/jdsdb.idp the automatic choice of
// terminology dictionaries reads: "    <base name>" (lower case) to the dictionary's mask bit, and
// each headword made only of kanji, katakana, "ー" and "・" to the mask of the dictionaries that hold it.

#include "DataBuild.h"
#include "Edict.h"
#include "LexiconText.h"

#include <cstdint>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

struct TermField {
    const char* base;  // file base name, also its key in the index
    const char* name;  // display name
    std::vector<std::string> tags;
};

// The fields, in mask-bit order.
const std::vector<TermField>& TermFields();

// The fields (indexes into TermFields) an EDICT line (EUC-JP or Shift-JIS: the tags are ASCII) is
// tagged with: a parenthesised group any of whose comma-separated parts is a field's tag.
std::vector<int> TermFieldsOfLine(const std::string& line);

// An EDICT line (EUC-JP or Shift-JIS) with the senses tagged with one of tags moved before the
// others, so that a field dictionary gives its field's sense first (移植 "porting" before
// "transplanting"). A moved sense that names no part of speech takes the first sense's. A line
// without numbered senses, or whose first sense is already tagged, comes back unchanged; so does the
// line of a katakana loanword, whose first sense is the English word it comes from.
std::string FieldSensesFirst(const std::string& line, const std::vector<std::string>& tags);

// Whether a Shift-JIS headword is made only of kanji, katakana, "ー" and "・".
bool IsTermHeadword(const std::string& sjis);

// Writes the selection index at base (".idp" appended): each dictionary's key to its bit, each term
// to its mask (low word, and the high word when bits 32-63 are set). False when it cannot be written.
bool WriteSelectIndex(const std::string& base, const std::vector<std::string>& dictBases,
                      const std::map<std::string, uint64_t>& terms, std::string& error);

// Builds <je>/termdic/<base>.jdc, .idp and .inf for every field and <je>/data/jdsdb.idp, and writes the
// program's registration file (odsFile, empty for none): the keyword the install step registers the
// dictionaries under and, per dictionary, its id, name, folder and three files. False with a message on
// failure.
// With verbs (English verb lemmas), the noun gloss of a noun that takes する becomes its verb, as in
// the system dictionaries; with nounCodes, a noun translation carries its code from the list as there
// (a mass noun, a counting word, an adjective said before its noun). fieldTerms (empty for none) is a hand-written file of EDICT lines in
// UTF-8 ("#" comments and blank lines skipped), each tagged with its field: its entries replace
// those of the same headword and class in the field's dictionary. fieldWords (empty for none) is a
// hand-written file of entries in the dictionary source language (see ReadFieldWords): a function
// word or a frame a field reads its own way. Its patterns come before the system dictionaries' in
// the merged entry of the word, so a field's frame is weighed first where its text fits. With
// wordFeatures, a word carries its semantic feature from the list as in the system dictionaries;
// with niObjectVerbs, a verb of the list takes its object with に as there.
bool BuildTermDicts(const std::string& edict, const std::string& compdic, const std::string& je,
                    const std::string& odsFile, LossReport& report, std::string& error,
                    const EnglishVerbs* verbs = nullptr, const std::string& fieldTerms = {},
                    const NounCodes* nounCodes = nullptr, const std::string& fieldWords = {},
                    const WordFeatures* wordFeatures = nullptr,
                    const std::set<std::string>* niObjectVerbs = nullptr);

// The entries of a hand-written source (UTF-8) by field: a line "[base]" (a field's base name, "[law]")
// starts that field's entries, each a text as SplitSourceEntries gives it. False with a message for an
// entry before the first such line or a name no field has.
bool ReadFieldWords(std::istream& utf8In, std::vector<std::vector<EntryText>>& byField, LossReport& report,
                    std::string& error);

// The keyword of the registration.
inline constexpr const char* kTermDictKeyword = "BrennicTermJE";
// Their folder in the direction's system folder.
inline constexpr const char* kTermDictFolder = "termdic";
