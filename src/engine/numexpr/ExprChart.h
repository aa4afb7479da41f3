#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class JDEntry;

// The expression grammar's records and its bottom-up chart parser. Three rule tables (dates and
// quantities, numerals, names and addresses) each hold a lexicon of literal surfaces and rules whose
// mother item is a template; the parser keeps every analysis and an action may compute a mother's
// text or refuse it. All stores, the text pool and the result lists are process-wide and not
// reentrant: the engine serialises its calls, and nothing here may run on two threads at once.

// Status of a full store, of the text pool, or of a scan with too many tokens.
constexpr int kExprStoreFull = -1002;

// One dictionary word inside an expression; arrays of it end with an element whose entry is null.
struct ExprWordRef {
    JDEntry* entry;
    int32_t start;   // character
    int32_t length;  // characters
};

// Markers of a template's unset fields, and the text pool's "full" answer. They are addresses of
// their own, never texts or word arrays.
extern const char kExprTextUnsetMark[1];
extern const char kExprTextPoolFullMark[1];
extern ExprWordRef kExprWordsUnsetMark[1];
inline const char* const kExprTextUnset = kExprTextUnsetMark;
inline const char* const kExprTextPoolFull = kExprTextPoolFullMark;
inline ExprWordRef* const kExprWordsUnset = kExprWordsUnsetMark;
constexpr int32_t kExprFeatureUnset = -1;
constexpr uint8_t kExprMarkUnset = 0xFF;

// A terminal or template item of a table, and every item of the chart.
struct ExprItem {
    int32_t symbol = 0;
    int32_t feature = 0;                // semantic category; -1 in a template: unset
    uint8_t marks[4] = {0, 0, 0, 0};    // ASCII letters; 0xFF in a template: unset
    const char* text = nullptr;         // English rendering; kExprTextUnset in a template
    ExprWordRef* words = nullptr;       // dictionary words; kExprWordsUnset in a template
    int32_t start = 0;                  // character
    int32_t length = 0;                 // characters
    uint8_t tableFlag = 0;              // 1 in table items
};

// A token or result.
struct ExprToken {
    int16_t start;  // character
    int16_t end;    // character after the last
    ExprItem item;
};

// What an action receives: items[0] a copy of the new mother, items[1..count-1] the daughters.
struct ExprRuleContext {
    ExprItem* items;
    int32_t count;
    const char* input;  // the full-width input of the parse

    // Copies s into the text pool as the mother's text; returns the copy or kExprTextPoolFull.
    const char* SetText(const char* s);
    const char* SetText(const std::string& s) { return SetText(s.c_str()); }
    void SetFeature(int32_t value) { items[0].feature = value; }
    void SetMark(int k, char c) { items[0].marks[k] = static_cast<uint8_t>(c); }
    void SetWords(ExprWordRef* words) { items[0].words = words; }
    // Fields of daughter i; "" or 0 outside 1 to count - 1 (and "" for a text that is none or unset).
    const char* Text(int i) const;
    int32_t Feature(int i) const;
    signed char Mark(int k, int i) const;
    uint8_t TableFlag(int i) const;
};

// The Japanese under item i (0 the mother) of a context; out is unchanged for another index.
void GetExprItemSource(const ExprRuleContext* ctx, int i, std::string& out);

// A rule action: 1 refuses the edge, a negative value is an error passed up, anything else accepts.
// scratch holds kExprScratchSize bytes for composing text.
constexpr int kExprScratchSize = 10240;
using ExprAction = int (*)(ExprRuleContext* ctx, ExprItem* items, char* scratch);

struct ExprLexEntry {
    const char* surface;  // full-width Shift-JIS
    uint32_t itemIndex;
    const char* note;
};

struct ExprRule {
    ExprAction action;  // or null
    int32_t key;        // symbol of the first daughter
    uint32_t firstItem; // the mother's template; the daughters follow
    uint32_t itemCount; // 1 + daughters
    const char* note;
};

// One rule table. Items 0 to lexicon count - 1 belong to the lexicon entries in stored order, the
// rules' item runs follow in stored order. Sorting (SortExprRuleTables) reorders the lexicon by
// surface and the rules by key; the item runs stay where they are.
struct ExprRuleTable {
    std::vector<ExprLexEntry> lexicon;
    std::vector<ExprRule> rules;
    std::vector<ExprItem> items;
    bool sorted = false;

    // False when no lexicon surface begins with text's first two bytes (both not NUL), so that a
    // search there would find nothing. Built on first use, and again when the lexicon has moved or
    // changed its size.
    bool MayBeginLexiconEntry(const char* text) const;

    // False when an edge of symbol can never become part of an edge that starts further left: the
    // symbol is no later daughter of any rule, and no rule it begins makes a symbol that is. Built
    // on first use, and again when the rules or items have moved or changed their size.
    bool MayJoinEarlierStart(int32_t symbol) const;
    // False when an edge of later, a symbol that some rule waits for after its first daughter, can
    // never begin with a token of symbol first: no chain of first daughters leads down to it.
    bool MayBeginWith(int32_t later, int32_t first) const;

    // The answers of the two questions above, and where the rules of a first daughter begin, in
    // arrays by symbol: a parse takes them once instead of asking at every edge. Brought up to date
    // as they are, and again when the table has been sorted.
    struct Reach {
        bool whole = false;               // every symbol may join
        std::vector<uint8_t> joins;       // by symbol from 0: MayJoinEarlierStart
        std::vector<int32_t> laterBit;    // by symbol from 0: its bit as a later daughter, or -1 when any may begin it
        std::vector<int32_t> laters;      // by bit: the later daughter's symbol
        std::size_t words = 0;            // 64-bit words of a row of firstBits
        std::vector<int32_t> firstRow;    // by symbol from 0: its row of firstBits, or -1: it begins no later daughter
        std::vector<uint64_t> firstBits;  // by row: the bits of the later daughters the symbol can stand first under
        std::vector<int32_t> ruleFrom;    // by symbol from 0, in a sorted table: its first rule as key, or -1
        struct RuleReach {
            bool motherJoins;   // MayJoinEarlierStart of the mother
            int32_t secondBit;  // of a rule of two daughters or more: laterBit of the second daughter, or -1
        };
        std::vector<RuleReach> rules;  // by rule, in the rules' order
    };
    const Reach& ReachBySymbol() const;

    int32_t LexiconCount() const { return static_cast<int32_t>(lexicon.size()); }
    int32_t RuleCount() const { return static_cast<int32_t>(rules.size()); }
    int32_t ItemCount() const { return static_cast<int32_t>(items.size()); }

private:
    mutable std::vector<uint64_t> m_leadBits;  // by the 16-bit value of a surface's first two bytes
    mutable const ExprLexEntry* m_leadBitsOf = nullptr;
    mutable std::size_t m_leadBitsCount = 0;
    mutable Reach m_reach;  // symbols outside its arrays are no daughters at all
    mutable const ExprRule* m_joinsOf = nullptr;
    mutable std::size_t m_joinsRules = 0;
    mutable const ExprItem* m_joinsItems = nullptr;
    mutable std::size_t m_joinsItemCount = 0;
    mutable bool m_joinsSorted = false;
    mutable std::vector<std::pair<int32_t, std::vector<int32_t>>> m_leftCorners;  // by later symbol: sorted firsts
};

// Source rows of a table, from which BuildExprRuleTable computes the item indexes.
struct ExprLexRow {
    const char* surface;
    int32_t symbol;
    int32_t feature;
    char marks[4];
    const char* text;  // null: none
};

constexpr int kExprMaxDaughters = 8;
struct ExprRuleRow {
    ExprAction action;
    ExprItem mother;                       // template
    int32_t daughters[kExprMaxDaughters];  // symbols, ended by 0
};

// A mother template with every field unset but its symbol.
ExprItem ExprMother(int32_t symbol);
// The same with a fixed text.
ExprItem ExprMother(int32_t symbol, const char* text);

ExprRuleTable BuildExprRuleTable(const ExprLexRow* lexicon, std::size_t lexiconCount, const ExprRuleRow* rules,
                                 std::size_t ruleCount);

// The three tables a recognition runs over; tests install small tables of their own.
struct ExprTableSet {
    ExprRuleTable* table1;  // dates, times, quantities
    ExprRuleTable* table2;  // numerals
    ExprRuleTable* table3;  // names and addresses
};
const ExprTableSet& BuiltinExprTables();
const ExprTableSet& CurrentExprTables();
// Makes set current and returns the previous one.
ExprTableSet UseExprTables(const ExprTableSet& set);

// Sorts each table of the current set that is not sorted yet (table 3, table 1, table 2). 0.
int SortExprRuleTables();

// The callback through which the caller supplies the dictionary words at a position: text at the
// position, the position in characters, the text buffer's size, the word's length in bytes (in: 0
// on the first call at a position, else what the previous call left; out: the length), the item to
// fill (symbol, feature, marks), the text buffer, the entry (out: an entry the grammar then owns,
// or null), the caller's context. 1 supplied a word (call again), 0 no further word, negative error.
// kExprWordLent supplied a word whose entry stays the caller's: the grammar only reads it, and the
// caller keeps it until the next recognition begins.
constexpr int kExprWordLent = 2;
using ExprWordLookup = int (*)(const char* text, int position, int bufferSize, int* length, ExprItem* item,
                               char* textBuffer, JDEntry** entry, void* context);
// The nested numeral parse at a character position of the input.
using ExprNestedFunction = int (*)(int position, const char* input);

// Runs one parse of table from character start of input. 1 when the scan found tokens and the
// generations ran, 0 when the scan found none, negative on error. With kExprOnlyFromStart in mode,
// the chart keeps only what can become part of an edge that starts at start: the edges there are
// the same, in the same order, and the parse does none of the work that cannot reach them.
constexpr int kExprOnlyFromStart = 8;
int RunExprTable(int mode, int start, ExprRuleTable* table, ExprNestedFunction nested, const char* input,
                 ExprWordLookup lookup, void* lookupContext);

// The nested parse of the numeral table at position, collecting its results.
int ExprNestedCallback(int position, const char* input);

// Text pool. Copy: s with its NUL, or kExprTextPoolFull; Alloc: n bytes (at least 4), or null.
const char* ExprPoolCopy(const char* s);
char* ExprPoolAlloc(std::size_t n);
std::size_t ExprPoolUsed();
// Empties the pool (the recognizer does at the start of each recognition).
void ResetExprPool();
constexpr std::size_t kExprPoolSize = 400100;

// Fills target's unset fields from source. 0, or -1002 when source's text is the pool's full marker.
int ExprInheritFields(ExprItem& target, const ExprItem& source);

// The chart of the last parse, readable after RunExprTable.
struct ExprEdge {
    int32_t start;
    int32_t end;
    ExprItem* item;
};
int ExprCompleteEdgeCount();
const ExprEdge& ExprCompleteEdgeAt(int i);
int ExprItemStoreCount();
int ExprActiveEdgeCount();
// The last generation the parse reached.
int ExprLastGeneration();

// True while table 1 and its nested parses run; read by some numeral actions.
bool IsExprFirstTablePass();
void SetExprFirstTablePass(bool value);

// Nested results of the last nested parse.
void CollectNestedExprResults(int position);
int ExprNestedResultCount();

// Free lists of word arrays and entries that tokens and actions create.
// owned: the entry is deleted with the results; else it is borrowed.
ExprWordRef* NewExprWordRef(JDEntry* entry, int32_t start, int32_t length, bool owned = true);
ExprWordRef* NewExprWordRefs(int n);
int CountExprWordRefs(const ExprWordRef* words);
void MergeExprWordRefs(ExprRuleContext* ctx, const ExprWordRef* a, const ExprWordRef* b);
// Deletes every entry (with its chain) and word array of the free lists.
void FreeExprResults();

// Shared between the parser and the scan.
// How far a recognition's scans looked into its input: between BeginExprReads and EndExprReads, each
// read of the input notes the end of what it looked at (one past its last byte; the terminating NUL
// counts when it was looked at). Notes outside the input, or outside a recognition, are ignored.
void BeginExprReads(const char* input, std::size_t bytes);
void NoteExprRead(const char* end);
// The bytes noted since BeginExprReads, counted from the input's start.
std::size_t EndExprReads();

constexpr int kExprMaxTokens = 125;
// The tokens of one scan. Its slots are left unset until a token is stored, since a scan runs at
// every position of a sentence and most find few tokens.
struct ExprTokenList {
    ExprTokenList() {}
    int count = 0;
    // kExprStoreFull when the list is full; the token is not stored then.
    int Add(const ExprToken& token);
    ExprToken& operator[](int i) { return slots[i].token; }
    const ExprToken& operator[](int i) const { return slots[i].token; }

private:
    union Slot {
        Slot() {}
        ExprToken token;
    };
    Slot slots[kExprMaxTokens];
};
int ScanExprTokens(int mode, int start, ExprRuleTable* table, ExprNestedFunction nested, const char* input,
                   ExprWordLookup lookup, void* lookupContext, ExprTokenList& tokens);
int CompareExprTokens(const void* a, const void* b);
int CompareExprLexEntries(const void* a, const void* b);
int CompareExprRules(const void* a, const void* b);
// Copies the longest nested results into tokens; outLength receives their length in bytes.
int TakeLongestNestedResults(ExprTokenList& tokens, int& outLength);

// The scan's token sources at one position; each reports the longest and shortest lengths it
// found in bytes and answers the number of tokens it added or a negative error.
int LookupExprLexicon(const ExprRuleTable& table, int position, const char* text, int& outMaxBytes,
                      int& outMinBytes, ExprTokenList& dest);
int MakeExprDigitTokens(const char* text, ExprTokenList& dest, int position, int& outBytes);
// Whether a digit token can begin with the full-width character c (its leading spaces included).
bool CanBeginExprDigitRun(unsigned c);
// Whether MakeExprDigitTokens could make a token at the start of text (full-width). cut: text is only
// the beginning of the input, so that a run reaching its end might still find its digit.
bool MayMakeExprDigitToken(const char* text, bool cut);
int LookupExprWords(int& outMaxBytes, int& outMinBytes, int position, const char* text, ExprTokenList& dest,
                    ExprWordLookup lookup, void* lookupContext);
