#ifndef ORLINDE_EGDIC_H
#define ORLINDE_EGDIC_H

/* The user-dictionary interface of the engine library: create, open, describe, fill, compile,
   decompile, list line by line and delete compiled dictionaries, without an engine. Texts are
   Shift-JIS and NUL-terminated; the caller owns every buffer it passes. Not thread-safe: the caller
   serialises every call. Results: 0 on success; -1001 bad argument, handle or mode; -1002 buffer
   too small; -1003 source text that does not compile; -2000 a file that cannot be opened or
   created; -2002 counting failed; -2004 a copy failed; -2016 files that cannot be deleted; -2017 a
   source store that does not open; -4014 not a user dictionary, or a protected one asked for
   writing; -4016 no (further) entry; -4018 not writable or a write failed; -4052 opened read-only;
   -1000 out of memory; -9998 any other failure; a positive value is a callback's stop value. */

#include "base/OrlindeExport.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct EGDicHandle EGDicHandle;

/* One error or warning of a compile (code negated for a warning); the texts are valid during
   the callback (egdic_compile) or until the next call on the handle (egdic_add). */
typedef struct EGDicReport {
    int code;
    int line;
    int entry_line;
    const char* entry_text;
    const char* message;
} EGDicReport;

/* One line of a retrieval: its key and its text, valid until the next retrieval on the handle. */
typedef struct EGDicItem {
    unsigned int key;
    const char* text;
} EGDicItem;

/* Progress (report null; percent 0 to 100, -1 when unknown) or a report of a compile or
   decompile; an answer of 1 or more stops the run and becomes its result. */
typedef int (*EGDicCallback)(void* user, int percent, const EGDicReport* report);
/* Stored for the caller's private characters; the library never calls it. */
typedef int (*EGDicPrivCharConverter)(const char* text, char* out, int size);

/* Kinds: 1 compiled dictionary, 2 source store (.jld). Open modes: 1 read-only, 2 update.
   Options: 1 dictionary source, 2 comma-separated pairs, 3 tab-separated pairs, 4 (compile only)
   a compiled dictionary or source store as source; 16 (add only) new patterns after the stored
   ones. Formats: 1 source, 2 comma-separated pairs, 3 tab-separated pairs. */

ORLINDE_C_API int egdic_init(const char* data_folder);
ORLINDE_C_API int egdic_term(void);
ORLINDE_C_API const char* egdic_getformatid(void);
ORLINDE_C_API int egdic_getencoding(int encoding);
ORLINDE_C_API EGDicPrivCharConverter egdic_setcb_privcharconverter(EGDicPrivCharConverter converter);

ORLINDE_C_API int egdic_create(int kind, const char* path, EGDicHandle** handle);
ORLINDE_C_API int egdic_open(const char* path, int mode, EGDicHandle** handle);
ORLINDE_C_API int egdic_close(EGDicHandle* handle);
ORLINDE_C_API int egdic_flush(EGDicHandle* handle);
ORLINDE_C_API int egdic_gettype(EGDicHandle* handle, int* type);
ORLINDE_C_API int egdic_getmode(EGDicHandle* handle, int* mode);
ORLINDE_C_API int egdic_getpath(EGDicHandle* handle, char* buffer, int size);
ORLINDE_C_API int egdic_getdescription(EGDicHandle* handle, char* buffer, int size);
ORLINDE_C_API int egdic_setdescription(EGDicHandle* handle, const char* text);
ORLINDE_C_API int egdic_getstats(EGDicHandle* handle, int* headwords, int* translations);
ORLINDE_C_API int egdic_delete_all(EGDicHandle* handle);
ORLINDE_C_API int egdic_delete_files(int kind, const char* path);

ORLINDE_C_API int egdic_get_headword(const char* text, int options, char* buffer, int size);
ORLINDE_C_API int egdic_add(EGDicHandle* handle, const char* text, int options, EGDicReport* report,
                            unsigned int* key);
ORLINDE_C_API int egdic_compile(int kind, const char* target, int append, const char* source, int options,
                                EGDicCallback callback, void* user);
ORLINDE_C_API int egdic_decompile(const char* dictionary, const char* output, int format, EGDicCallback callback,
                                  void* user);

ORLINDE_C_API int egdic_retrieve_first(EGDicHandle* handle, const char* headword, unsigned int key, int format,
                                       EGDicItem* item);
ORLINDE_C_API int egdic_retrieve_next(EGDicHandle* handle, EGDicItem* item);
ORLINDE_C_API int egdic_delete(EGDicHandle* handle, const char* headword, unsigned int key);

#ifdef __cplusplus
}
#endif

#endif
