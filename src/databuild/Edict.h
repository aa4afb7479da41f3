#pragma once

// Reads the EDICT and ENAMDICT formats (one entry a line, Shift-JIS after conversion):
//   HEADWORD [READING] /(pos,...) (1) gloss/gloss/(pos) (2) gloss/.../(P)/
// and maps them to the engine's word classes, conjugation types and English translations.

#include "LexiconText.h"

#include <istream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

struct LexEntry {
    std::string headword;      // Shift-JIS, dictionary form as the compiler expects it
    std::string reading;       // Shift-JIS kana, empty when the headword is kana
    std::string wordClass;     // engine class symbol (N, V, A, D, SX, LOCT)
    std::string conjType;      // engine conjugation type symbol, empty for none
    std::string englishClass;  // class of the translations: N, V, A, D
    std::string category;      // name category (CAT_SEI, CAT_MEI) of a LOCT entry, CAT_JOSUSHI of a counter
    std::vector<std::string> translations;  // main translation first
    bool common = false;                    // EDICT's (P) mark
    int costUnits = 0;                      // word cost: + cheaper, - dearer (the entry's WORDCOST)
    // case frame of a verb: "vt" (が and を), "vt-ni" (が and an object with に) or "vi" (が); empty for none
    std::string frame;
    // A kanji headword whose translations all come from senses EDICT says are usually written in
    // kana (彼 read あれ "that"): a line of the same spelling without that mark (彼 かれ "he")
    // is what a reader of the kanji means, and its translations go first.
    bool kanaUsual = false;
    // Readings of further common lines of the same spelling (時: じ, then とき): a kana text is read
    // as the word through any of them.
    std::vector<std::string> moreReadings{};
    // Every sense of the entry's lines is a suffix or a prefix.
    bool affix = false;
    // The entry holds the prefix senses of its lines (非 "non-", 再 "re-"): a word of its own beside
    // the noun of the same spelling (非 "fault"), which joins only the noun that follows it.
    bool prefix = false;
    // A rare line all of whose senses are terms of religion or archaic or obsolete language.
    bool specialist = false;
    // A verb whose omitted subject is the writer of the text, not its reader: the writer's own act
    // (説明する "describe", 述べる "state") or what the writer's project offers (提供する "provide").
    bool writerSubject = false;
    // Translations of the senses EDICT marks as a noun that takes の like an adjective (専用
    // "dedicated", 公式 "official") or as a な-adjective (ローカル "local"): where English has the
    // gloss as an adjective, it is one.
    std::set<std::string> modifierGlosses{};
    // Translations of the senses EDICT marks as nouns of time or adverbial nouns (以前 "ago"): no
    // adjective before a noun, whatever English calls them.
    std::set<std::string> adverbialGlosses{};
    // A noun that is also the stem of a な-adjective of the same spelling (必要 "need" beside 必要な
    // "necessary"): the な after it is the adjective's own ending, never the copula's.
    bool adjectiveStem = false;
    // The semantic feature of the word that the lexicons do not give (方法 MET "a means", ある EXI
    // "existence"), as the dictionary source language names it; empty for none.
    std::string feature{};
};

// The translations of common words by their kana reading, class, conjugation type and category.
using CommonReadings = std::map<std::tuple<std::string, std::string, std::string, std::string>, std::vector<std::string>>;

// Notes the translations of an entry from one common EDICT line written in kanji under its reading.
void NoteCommonReading(const LexEntry& entry, CommonReadings& readings);

// A kana headword of two or more characters that no common line has but that a common word reads
// the same (とき: 鴇 "ibis" written in kana, 時 "time" read とき) mostly stands for the common word:
// its translations go first, the rare word's after them (at most four in all).
void PutCommonReadingsFirst(std::vector<LexEntry>& entries, const CommonReadings& readings, LossReport& report);

// A katakana noun is also found under the spellings writers use for it beside EDICT's: with or
// without the final long vowel of -er, -ry and the like (セキュアー, コンピュータ) and with ウエ for ウェ
// or the other way round (ソフトウエアー). A spelling that is a word of its own keeps only that word.
void AddKatakanaSpellings(std::vector<LexEntry>& entries, LossReport& report);

// Marks the nouns spelt as the stem of a な-adjective among entries (adjectiveStem).
void MarkAdjectiveStemNouns(std::vector<LexEntry>& entries);

// Merges from into into (same headword and class): the union of the translations, at most four, the
// ones of a sense written in kanji before those of usually-kana senses (but a common usually-kana
// line before a rare one of religious or archaic terms), of a word before those of a
// suffix or prefix, of a common line before a rare one; common when either is; the reading of a
// common line joins the readings.
void MergeLexEntry(LexEntry& into, const LexEntry& from, LossReport& report);

// One EDICT line into entries (one per headword and class); false for a malformed line (nothing
// added). Losses (tags without an engine class, glosses that are no plain English) go to report.
bool ParseEdictLine(const std::string& sjisLine, LossReport& report, std::vector<LexEntry>& out);

// One ENAMDICT line: family names (s) and given names (g, m, f) become name-category entries,
// place names (p, st) nouns; other kinds are counted. False for a malformed line.
bool ParseEnamdictLine(const std::string& sjisLine, LossReport& report, std::vector<LexEntry>& out);

// The word cost of an entry from its headword and EDICT's common mark.
int WordCostUnits(const LexEntry& entry);

// Codes an English noun always carries (UC for a mass noun, PL for a plural-only noun), by word.
using NounCodes = std::map<std::string, std::string>;

// The English verbs a noun gloss may be made from: the verb lemmas, and for a noun whose verb no
// ending rule finds ("marriage", "apology", "analysis") the verb the thesaurus derives it from.
struct EnglishVerbs {
    std::set<std::string> lemmas;
    std::map<std::string, std::string> ofNoun;
    // The adjective lemmas, and per noun the adjective the thesaurus derives it from ("safety" safe):
    // EDICT glosses a な-adjective with the noun as often as with the adjective (安全 "safety").
    std::set<std::string> adjectives;
    std::map<std::string, std::string> adjectiveOfNoun;
    // The noun lemmas: a gloss WordNet has only as an adjective ("online") is one whatever EDICT tags.
    std::set<std::string> nouns;
    // The form a verb gives a clause that is its object where it is no "that" clause, by verb
    // ("consider" ing, "decide" to): the code the object of its frame carries.
    std::map<std::string, std::string> complementForms;
};

// Reads the verbs, adjectives and nouns of the WordNet folder (index.verb, index.adj, index.noun,
// data.noun, data.verb, data.adj) into words; false with error naming the file it cannot read.
bool ReadEnglishWords(const std::string& wordnet, EnglishVerbs& words, std::string& error);

// The dictionary source text of an entry (Shift-JIS, one entry, newline-terminated); the word cost,
// which the source language does not spell, is added to the compiled record. A noun translation
// named in nounCodes (when given) carries its code, an adjective the attributive usage. A verb
// with a frame is written with it: its subject (case 1, が) before the verb and, for "vt", its object
// (case 2, を) after it, behind the preposition a gloss ends in ("look at": "1 look(V) (at(P) 2)").
// With verbs, a verb translation that is no verb but a noun made from one (the gloss of a noun
// that takes する: "installation") is written as that verb ("install").
std::string EntrySource(const LexEntry& entry, const NounCodes* nounCodes = nullptr,
                        const EnglishVerbs* verbs = nullptr);
// The verb noun is made from ("installation" "install", "development" "develop", "fastening"
// "fasten", "marriage" "marry"); empty when noun is a verb itself or none is found. A gloss left a
// noun would be conjugated as if it were a verb's stem ("is fasteninged").
std::string VerbOfNoun(const std::string& noun, const EnglishVerbs& verbs);
// Adds the する verb of a noun EDICT gives only as a noun, where the text may use it as one
// (再配布できる "can redistribute", ビルドする "build"): the headword of kanji and katakana, two
// characters or more, takes する when suruNouns (Shift-JIS headwords: IPADIC's nouns that take する)
// holds it, when it is a joining prefix before a noun that takes する (再 and 配布する), or when it
// is a loanword in katakana whose first gloss is an English verb or gives one ("build", "activation").
// The verb has the glosses that give an English verb (none, no verb), conjugates as S2 and may take an
// object; a headword that has a verb with する already, or whose headword with す is a verb (目指す),
// gets none. Counts the verbs added in report.
void AddSuruVerbsOfNouns(std::vector<LexEntry>& entries, const std::set<std::string>& suruNouns,
                         const EnglishVerbs& verbs, LossReport& report);
// The adjective of a noun that is no adjective itself ("safety" safe, "convenience" convenient);
// empty when noun is an adjective as well ("quiet") or the thesaurus derives none from it.
std::string AdjectiveOfNoun(const std::string& noun, const EnglishVerbs& words);

// The list of nouns' codes: "word<TAB>code" lines, "#" comments and blank lines skipped; false (with
// error) for a line without a tab or with a code other than UC, PL, NUM, NUM1, ADJ, ADJNUM, ADJDEF,
// LIMIT and PREP.
bool ReadNounCodes(std::istream& in, NounCodes& codes, std::string& error);

// Semantic features the lexicons do not give, by headword (Shift-JIS, dictionary form) and class
// (N, V, D): the feature's symbol.
using WordFeatures = std::map<std::pair<std::string, std::string>, std::string>;

// The list of words' semantic features: "headword<TAB>class<TAB>feature" lines (UTF-8), "#" comments
// and blank lines skipped; false (with error) for a line without three fields, with a class other
// than N, V and D or with a feature that is not a symbol of capitals.
bool ReadWordFeatures(std::istream& in, WordFeatures& features, std::string& error);

// Gives every entry whose headword and class features names that feature.
void ApplyWordFeatures(std::vector<LexEntry>& entries, const WordFeatures& features);

// A list of verbs, one dictionary form a line (UTF-8), into their Shift-JIS headwords; false (with
// error) for a line Shift-JIS cannot hold or one with more than a word.
bool ReadVerbList(std::istream& in, std::set<std::string>& heads, std::string& error);

// Gives every verb of heads whose frame has an object the frame "vt-ni": the object is marked with に
// (以下に注意する "note the following"), and English still takes it directly.
void ApplyNiObjectFrames(std::vector<LexEntry>& entries, const std::set<std::string>& heads);

// The list of verbs' complement forms: "verb<TAB>form" lines, "#" comments and blank lines skipped;
// false (with error) for a line without a tab or with a form other than to, ing and subj-from-ing.
bool ReadComplementForms(std::istream& in, std::map<std::string, std::string>& forms, std::string& error);

// A gloss as a plain English word or phrase (parenthesised remarks dropped, "to " of a verb
// dropped); empty when it is not one.
std::string PlainGloss(const std::string& gloss, bool verb);
