#pragma once

#include "morph/MorphCandidate.h"
#include "morph/MorphLattice.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>
#include <string>
#include <string_view>

// Flag bits of a numeral record.
enum NumeralFlag : std::int32_t {
    kNumeralDigitsOnly = 0x1,
    kNumeralDefinite = 0x2,
    kNumeralMnum = 0x4,
    kNumeralNoVariants = 0x8,
    kNumeralTime = 0x10,
    kNumeralNoRinfo81 = 0x20,
    kNumeralNsfx = 0x40,
    kNumeralStrict = 0x80,
    kNumeralNumDigit = 0x100,
    kNumeralIndefinite = 0x200,
    kNumeralNent = 0x400,
    kNumeralHowMany = 0x800,
    kNumeralCounted = 0x1000,
};

// English number words. Each answers nothing where the number cannot be written so.
// n below 1000, as words ("one hundred twenty-one"; ordinal "one hundred twenty-first").
std::string GroupToWords(int n, bool ordinal);
// A run of digits as words: "0" is "zero"; more than 18 digits are not spelled out.
std::optional<std::string> NumberToWords(const std::string& digits, bool ordinal);
// "1,234,567", ordinal "11th", "22nd", "113th"; nothing for a text that is not all digits.
std::optional<std::string> DigitsWithCommas(const std::string& digits, bool ordinal);
// "five (5)".
std::optional<std::string> WordsWithDigits(const std::string& digits);
// The automatic style: small standalone numbers in words (unless the record is a unit, asks for
// digits, or is a length of time the source wrote in digits: writtenInDigits), large round ones with
// their scale word ("1.2 million"), the rest with commas.
std::optional<std::string> AutoNumber(const NumeralRecord& record, const std::string& digits, bool standalone,
                                      bool writtenInDigits = false);
// "May 5" becomes "fifth day of May", with digits "fifth (5th) day of May".
std::string DateToWords(const std::string& text, bool withDigits);
// The next run of one-byte digits at or after from: its offset (-1 when there is none, or when the
// run starts with "0" and has more digits), its length, and whether blanks or the text's ends bound
// it on both sides.
int FindNextNumber(const std::string& text, std::size_t from, std::size_t& length, bool& standalone);

// Removes the control marks ("{{...}}") of a grammar rendering and applies them to record; the rest
// becomes the record's text. lengthLimit takes the largest "Length>" number, cost the cost marks.
void ParseRenderingMarks(NumeralRecord& record, const std::string& rendering, std::int32_t& lengthLimit,
                         std::int32_t& cost);

class JDEntry;
class JDEWord;
class JDTrans;
struct JDOrigin;

// The engine's number style for expression translations: 0 auto (the default), 1 legal, 2 digit,
// 3 spellout; -1 makes no style variants.
int NumberStyle();
void SetNumberStyle(int style);

// The English word's numbers in one style; false when the rendering fails (a number too long to
// spell, or, in the automatic style, numbers that come out in different forms).
bool RenderNumbersInStyle(const NumeralRecord& record, const JDEntry& entry, JDEWord& word, int style);

// The translations of the entry's only pattern become the collected ones, each repeated in the four
// number styles (current first) unless the mode, the style or the record rule variants out.
void AddNumberStyleVariants(const NumeralRecord& record, const std::vector<JDTrans>& translations, JDEntry& entry);

// The dictionary entry of a chosen expression candidate: the template of the record's kind with the
// renderings of first and of the records that joined it, and first's codes, lists and style variants;
// null when no template can be made.
std::unique_ptr<JDEntry> MakeExpressionEntry(const std::string& surface, const NumeralRecord& first,
                                             const JDOrigin& origin, std::span<const NumeralRecordPtr> joined = {});

struct ExprItem;
class MorphLattice;

// Fills record from a grammar result over source (n characters): its rendering, marks and codes;
// cost takes the cost marks. False when the record must be dropped (too short for its "Length>"
// mark, or a rendering with "?" outside the Chinese mode).
bool FillNumeralRecord(NumeralRecord& record, const ExprItem& result, const std::string& source, std::int32_t n,
                       std::int32_t& cost);

// The words of a grammar result over n characters from start (a lattice position) as a structured
// expression: copies of their entries, each stretching to where the next one starts so that the list
// covers the result without gaps. Null when the result has no words, or words out of order or outside
// the result.
MorphExprPartsPtr MakeExpressionParts(const ExprItem& result, std::int32_t start, std::int32_t n);

// Equal codes, lists and flags of two noun records; with their texts and strings for the second.
bool NumeralRecordEquals(const NumeralRecord& a, const NumeralRecord& b);
bool NumeralCandidateEquals(const NumeralRecord& a, const NumeralRecord& b);

// What the expression grammar asks the lattice for while it parses a window: the words with a
// category record (names, places, counters) that start at a position of the window, each with its
// category record's English word. In the context that accepts only such words (categoryOnly) each
// is offered a second time with its own first translation's English words as the rendering, usable
// only inside a longer expression. The noun entries of person names are lent to the grammar
// (kExprWordLent): built once per sentence, they stay valid until the next recognition begins.
struct ExprLookupContext {
    MorphLattice* lattice = nullptr;
    std::int32_t start = 0;   // the window's first lattice position
    std::int32_t window = 0;  // characters
    bool categoryOnly = false;
    std::int32_t position = -1;  // the position being listed and how far the listing got
    std::size_t next = 0;
    bool joinedPending = false;  // the word at next has had its first offer, its joined one is due
    std::vector<std::int32_t>* asked = nullptr;  // when set, receives each position listed
};
int ExprDictionaryCallback(const char* text, int position, int bufferSize, int* length, ExprItem* item,
                           char* textBuffer, JDEntry** entry, void* context);

// One result of the grammar at a lattice position, as the lattice makes a candidate of it: its
// length in characters, symbol, class category and cost, and either its record or, for an
// expression made of dictionary words, those words (MakeExpressionParts from position 0). With them
// what the candidate takes of its surface, the result's bytes of the window, which every window the
// result serves begins with (MorphCandidate::ResetExpression).
struct NumeralResult {
    std::int32_t length = 0;
    std::int32_t symbol = 0;
    std::int32_t category = 0;
    std::int32_t cost = 0;
    NumeralRecordPtr record;
    MorphExprPartsPtr parts;
    MorphClassCode storedClassCode;
    MorphCandidate::SurfaceMeasures measures;
    std::int32_t rulelessCost = 0;
    // How its record compares with the records of the earlier results of its list of its category.
    std::vector<NumeralLikeness> likeness;
    // What the word cost rules of generation ruleGeneration (WordCostRules::Generation) make its
    // surface and class cost (WordCostRules::SingleCost), worked out where it is first placed under
    // them: a kept result is placed again and again over the same bytes.
    mutable std::int32_t ruleCost = 0;
    mutable std::optional<std::uint64_t> ruleGeneration;
};

// A number for one pass of the expression step over the positions of a lattice, new at every call.
std::uint64_t NewNumeralPass();

// The results of the grammar over window, the text of the chars characters from lattice position p
// up to the next hard boundary (40 at most), in the outer tables given, in the order they become
// candidates; left out are results without a rendering and those whose record is dropped. The
// list stays valid until the next call. pass is the NewNumeralPass of the pass over the lattice's
// positions that asks: while it lasts, the words attached to the lattice must stay where they are
// and as they are.
// Most positions of most sentences give results that an earlier window gave: what the grammar
// found is kept under the bytes of the text that decided it, with the tables and the words it was
// given, and serves every later window that begins with those bytes and gives the same words (the
// words are compared, not the dictionary). Everything kept is dropped when the rule tables, the
// target mode, the word templates or the code registry change, and when the store is full.
std::span<const NumeralResult> FindNumeralResults(MorphLattice& lattice, std::int32_t p, std::string_view window,
                                                  std::int32_t chars, unsigned tables, std::uint64_t pass);

// The words of parts (made from position 0) as the expression at start: copies of their entries.
MorphExprPartsPtr ExpressionPartsAt(const MorphExprParts& parts, std::int32_t start);

// The English rendering of a text of at most 40 characters that the grammar recognises as a whole:
// the first rendering, or with a semantic category the first of that category (else the first).
// With a lattice, the words of position on supply the grammar's dictionary words. Nothing when the
// grammar does not recognise the whole text.
std::optional<std::string> RenderExpressionText(const std::string& text, int semantic, MorphLattice* lattice,
                                                std::int32_t position, const JDOrigin& origin);
