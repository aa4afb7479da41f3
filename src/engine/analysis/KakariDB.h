#pragma once

#include "table/MiniTable.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

struct BData;
class MtbFile;
class PhraseSpanList;

// One row of the dependency database: the word that the row's source word is known to depend on.
struct KakariDBData {
    std::string targetWord;           // the target's headword (Shift-JIS)
    std::int32_t matchKind = 0;       // 0 by category and headword, 1 by headword before the copula
    std::int32_t targetCategory = 0;  // with matchKind 0: 16, 33, 34 or 48; 0 when the row gives none
    std::int32_t number = 0;          // kept with the row; the analysis does not read it

    // Whether node is this row's target: with matchKind 0 its category and headword match, with 1
    // its headword matches and its first item after the head is the plain or polite copula. Headwords compare as
    // whole strings; a node without entry has the empty headword.
    bool Matches(const BData& node) const;
};

// Reads the columns after the key: target word, kind token ("CN"; "Z" with N, V, A or D; anything
// else keeps the defaults) and number (decimal; no digits give 0, a value past the int range is
// clamped). Missing columns keep their defaults. Answers in.
std::istream& ReadKakariDBData(std::istream& in, KakariDBData& value);
inline std::istream& operator>>(std::istream& in, KakariDBData& value) { return ReadKakariDBData(in, value); }

// The table: rows keyed by "symbol:surface" of the source word, several per key in file order.
class KakariDB : public MiniTableMulti<std::string, KakariDBData> {
public:
    bool loaded = false;
};

// The process-wide table: null before CreateKakariDB, after FreeKakariDB and when loading failed.
// The engine is single-threaded; only engine start and end write it.
KakariDB* GetKakariDB();

// Loads the table "KakariDB" of tables into the process-wide table unless one is there. A missing
// table leaves none; always true, so that the engine starts without hints.
bool CreateKakariDB(const MtbFile& tables);
// Loads the named table into table and sets loaded; false when the file has no such table.
bool LoadKakariDB(KakariDB& table, const MtbFile& tables);
// Deletes the process-wide table; nothing when there is none.
void FreeKakariDB();

// The items of node after its head word: the morphological analysis lists the head itself as a
// first item at the node's start, which a node's particles and auxiliaries follow.
std::size_t FirstItemAfterHead(const BData& node);

// The key of a source word: its part-of-speech symbol, ":" and its surface text.
std::string KakariDBKey(std::int32_t category, const std::string& surface);

// Empties out, then copies the rows of node's key into it in file order. A node is looked up only
// when the table is loaded and the node's start is at most its end and both lie within text.
// True when a row was copied.
bool LookupKakariDB(const KakariDB& table, const std::string& text, const BData& node,
                    std::vector<KakariDBData>& out);

// Adds the hint spans of the process-wide table for the node sequence of text: for a word with
// exactly one row whose target occurs at exactly one later position, a span of kind 88 over the
// word and a span of kind 0 from its end to the target's end (each only when the list has room for
// it). Nothing without a table or nodes, and nothing for a target that ends before the word.
void ApplyKakariDB(const std::string& text, const BData* nodes, PhraseSpanList& segments);
