#pragma once

// The exports of libpairsync.so, the sentence aligner the program loads at run time and binds by
// name. Every function returns a status: 0 or a positive count on success, a negative code on
// failure. A handle is used by one thread at a time.

#include <cstdint>

extern "C" {

// One pair of the result: 0-based indexes into the lists given to al_set_sentences, -1 for an
// empty side; the score is kAlAnchorScore for a pair fixed by an anchor, below it otherwise.
struct AlEquiv {
    int32_t en;
    int32_t ja;
    int32_t score;
};

enum : int32_t {
    kAlOk = 0,
    kAlBadArgument = -1,  // a null handle or pointer, a negative count, an index out of range
    kAlBadState = -2,     // no sentences set, or no result yet
    kAlNoMemory = -3,
    kAlCancelled = -3001  // the progress callback asked to stop
};
constexpr int32_t kAlAnchorScore = 1000000;

// Progress: sentences of the English list done, their total. A negative answer stops the run and
// becomes al_execute_align's result.
typedef int32_t (*AlProgressProc)(int32_t current, int32_t total, void* context);
// Morphology or dictionary request: language ("en" or "ja"), an unused word, the text, a format,
// the buffer's size in bytes (in: room, out: bytes written), the buffer that receives a list of
// NUL-terminated UTF-16 strings ended by an empty one, a parameter; answers the number of strings.
typedef int32_t (*AlLexiconProc)(const char* language, int32_t unused, const char16_t* text, const char* format,
                                 int32_t* size, char16_t* buffer, int32_t param, void* context);

int32_t al_get_version(void);
// Creates a handle for the two languages; *handle is set only on success.
int32_t al_create_pairsyncer(const char* source, const char* target, void** handle);
int32_t al_destroy_pairsyncer(void* handle);
int32_t al_set_callback_progress(void* handle, AlProgressProc proc, void* context);
// The lexicon callbacks. With both set (non-null), al_execute_align first asks the morphology for
// the words of every Japanese sentence (language "ja", format "%M": each word's dictionary form)
// and the dictionary for the English equivalents of every distinct word (language "ja", format
// "%x\n": one equivalent per line), and pairs sentences whose English holds the equivalents of
// their words as well as by length; a negative answer stops the run and becomes its result.
// Without them the alignment goes by lengths alone.
int32_t al_set_callback_get_morph(void* handle, AlLexiconProc proc, void* context);
int32_t al_set_callback_get_dict_entry(void* handle, AlLexiconProc proc, void* context);
// Copies both lists (NUL-terminated UTF-16 texts); forgets earlier anchors and results.
int32_t al_set_sentences(void* handle, const char16_t* const* en, int32_t enCount, const char16_t* const* ja,
                         int32_t jaCount);
// Pairs of (English index, Japanese index) that must be paired 1-1. kAlBadArgument when one is out
// of range; an anchor that crosses an earlier one (by English index) is ignored.
int32_t al_set_anchor(void* handle, const int32_t (*pairs)[2], int32_t count);
// Aligns the lists: kAlOk, kAlBadState without sentences, or the negative answer of the progress
// or a lexicon callback.
int32_t al_execute_align(void* handle);
// The result of the last successful run, in document order; the array stays the handle's until the
// next al_set_sentences or al_destroy_pairsyncer.
int32_t al_get_equiv_array(void* handle, const AlEquiv** array, int32_t* count);
}
