#pragma once

#include <cstdint>

// The English grammar, spelling and style checker the program links. Its nine operations are plain
// C functions, one per ordinal of the checker's interface (2 to 10); GcOrdinals() gives them as a
// table the client calls through, so that a test can put a scripted checker in its place.
//
// The records below are the checker's own: the client fills the set-up fields it is told to and
// reads the fields the checker fills during a check. Nothing is thread-safe: one caller (the GUI
// thread) drives one connection at a time.

extern "C" {

// A data file handed to Ginit: its path, owned by the caller.
struct GcFileBlock {
    char* path;
    unsigned char zero;
};

enum { kGcUserRuleFiles = 10, kGcNoFile = 1000 };

// What Ginit starts from.
struct GcInitBuffer {
    const char* profilePath;  // the rule-state file
    unsigned char zero;
    unsigned char level;  // 3 casual, 2 standard, 1 formal
    GcFileBlock* database;
    GcFileBlock* userRules[kGcUserRuleFiles];  // none in this program
    std::int32_t failedFile;  // set by Ginit: index from database (0) of the file that failed, or kGcNoFile
    unsigned char mark;       // 17
};

enum { kGcMaxErrors = 25, kGcMaxWords = 110, kGcMaxReplacements = 36 };

// One finding of the last sentence. Offsets are bytes of the sentence handed to GCS.
struct GcError {
    std::int32_t word;  // index into GcUser::words
    std::int32_t rule;
    std::int32_t ruleType;
    unsigned char kind;  // bit 0: spelling error (ask for alternatives); bit 1: may go into the personal dictionary
    unsigned char ruleFile;
    unsigned char hasExplanation;
    std::int32_t next;         // next error of the same group (back to the first, or -1)
    std::int32_t alternative;  // first error of the alternative group, or -1
    unsigned char wholeSentence;
    std::int32_t start;
    std::int32_t length;
    unsigned char deletes;
    std::int32_t deleteStart;
    std::int32_t deleteLength;
    const char* replacements;  // the one replacement, or the base of several
    unsigned char replacementCount;
    std::int32_t replacementOffsets[kGcMaxReplacements];
    unsigned char decision;  // written by the client: 1 replaced, 2 skipped, 3 corrected by hand
};

struct GcWord {
    std::int32_t start;
    std::int32_t length;
    char text[56];
};

// A loaded rule file: its language mark text (a first byte of 5 asks for the French spacing rule).
struct GcRuleFile {
    const char* mark;
};

struct GcUser {
    unsigned char magic;          // 173
    unsigned char rulesRequired;  // 0
    std::int32_t language;        // set by the client after each Ginit: 128 or 64
    std::int32_t setup[15];       // constant set-up values, as the client writes them
    unsigned char sentenceEnd;    // read by the client after each sentence
    unsigned char continued;      // written by the client after each sentence
    GcWord words[kGcMaxWords];
    GcError* errors[kGcMaxErrors];  // null after the last
    GcRuleFile* ruleFiles[kGcUserRuleFiles + 1];
    void* module;
    void* checker;  // the checker's own state
};

// Passed to Gmessage: the kind (6 error, 2 member of a group, 4 closing text of a group,
// 8 explanation) and the texts the checker fills.
struct GcMessageRequest {
    unsigned char kind;
    const char* texts[4];  // [1] main text, [2] second text, [3] explanation
};

struct GcDictionaryRequest {
    char* buffer;  // 256-byte working buffer
    unsigned char zero;
    unsigned char opened;
    std::int16_t four;
    unsigned char magic;  // 173
    unsigned char limit;  // 45
    char* word;           // 46-byte buffer: the word to add
};

// Ordinal 2. mode 1 starts, mode 2 takes up a changed level. 0 success; -12 started twice; -21 a
// database that is not one; -30 a file (or the English dictionary) that cannot be opened, with
// failedFile naming it; -54 bad arguments.
int Ginit(unsigned char mode, GcInitBuffer* init, GcUser* user);
// Ordinal 3. Checks the sentence starting at text + position (remaining bytes from text + position,
// a NUL ends the text sooner) and stores its length in *taken. 0 findings in user->errors; 1 none;
// 2 over 25 findings; 4 no text left; -51 a sentence without words in grammar mode; -54 bad arguments.
// mode: 1 spelling and grammar, 4 spelling (with doubled words) only; bit 0x40 first sentence, 0x80 a re-check.
int GCS(const char* text, int remaining, int mode, int position, int* taken, GcUser* user);
// Ordinal 4. op 1 fetches the texts of the request's kind for the error, op 2 releases every text
// fetched. 0 success; -1 nothing to fetch (an explanation the rule has not).
int Gmessage(int op, GcError* error, GcMessageRequest* request, GcUser* user);
// Ordinal 5. Ends the connection; fills stats (11 ints) with zeros. 0.
int Gend(unsigned char mode, unsigned char zero, int* stats, GcUser* user);
// Ordinal 6. op 1 queries the rule's state into *state, 16 sets it until the end, 32 sets it for
// good (kept in memory: the rule-state file is the installation's). 0 success; -1 unknown rule.
int Gprofile(unsigned char ruleType, unsigned char rule, int op, unsigned char* state, unsigned char ruleFile,
             GcUser* user);
// Ordinal 7. op 1 fetches the rule file's description into *description, op 2 releases it. 0.
int Gdesc(int op, int zero1, int fetch, int zero2, void** description, unsigned char* flag, unsigned char ruleFile,
          GcUser* user);
// Ordinal 8. Statistics; op 1 begins a text. 0.
int Gstats(int op, GcUser* user);
// Ordinal 9. Spelling alternatives of word. op 0: the alternatives ("w1\0w2\0...", 16-bit offsets
// ended by 1000) and 704; op 1: 703 when the word is in the personal dictionary, else 704; op 2
// finishes (704).
int Galternatives(const char* word, const char** text, const std::uint16_t** offsets, std::uint16_t* state, int op,
                  int zero, GcUser* user);
// Ordinal 10. op 1 opens the personal dictionary, op 2 adds request->word. 0 success; 2 the
// dictionary cannot be read or written; -54 a word that cannot be one.
int Gpersonal(int op, GcDictionaryRequest* request, GcUser* user);

// What the client calls through.
struct GcOperations {
    int (*init)(unsigned char, GcInitBuffer*, GcUser*);
    int (*check)(const char*, int, int, int, int*, GcUser*);
    int (*message)(int, GcError*, GcMessageRequest*, GcUser*);
    int (*end)(unsigned char, unsigned char, int*, GcUser*);
    int (*profile)(unsigned char, unsigned char, int, unsigned char*, unsigned char, GcUser*);
    int (*desc)(int, int, int, int, void**, unsigned char*, unsigned char, GcUser*);
    int (*stats)(int, GcUser*);
    int (*alternatives)(const char*, const char**, const std::uint16_t**, std::uint16_t*, int, int, GcUser*);
    int (*personal)(int, GcDictionaryRequest*, GcUser*);
};

// The checker's table: the operation of ordinal n is the (n - 2)th member.
const GcOperations* GcOrdinals();

// The folder the personal dictionary ("gcuser.txt") lives in; set before the dictionary is opened.
void GcSetUserFolder(const char* folder);
// Tests: the system folders searched for the English dictionary after the common folder.
void GcSetSystemFolders(const char* first, const char* second);
}
