#pragma once

#include "base/OrlindeExport.h"
#include "api/JobQueryInterface.h"

// The translation interface of the engine library. Text is Shift-JIS, NUL-terminated; the caller
// owns every buffer it passes. The library keeps one engine and one current translation job per
// process and starts no threads: the caller serialises every call.
// Results are the engine status codes (EngineStatus.h): 0 or a count on success, negative on
// failure.

// Creates the engine from dataFolder (its "sys" sub-folder holds the system tables and
// dictionaries). 0; -9998 when an engine exists already (it is kept) or initialisation fails (the
// failed engine stays until eg_end); -1000 when memory runs out.
ORLINDE_C_API int eg_init(const char* dataFolder);

// Destroys the current job and the engine. Safe at any time, also twice.
ORLINDE_C_API void eg_end(void);

// Writes the version text with its NUL into buffer (room for 64 bytes): "E", the build's date
// code and, while an engine exists, the stamp of its system dictionaries. Works before eg_init.
// 0, or -1001 for a null buffer.
ORLINDE_C_API int eg_version(char* buffer);

// Translates text into up to candidates candidate translations and writes them into output, each
// ended by a NUL, then one more NUL; *size holds the output's size and receives the bytes used.
// sourceSpans (or null) is a caller span array of phrase ranges over text. A further candidate that
// cannot be regenerated repeats the text of the candidate before it.
// The number of candidates written; -1001 for candidates below 1, a null text, size or output, or a
// negative *size; -1002 when the candidates do not fit: *size then receives the size needed, output
// holds an empty text when it has room for one and the job stays current; -1004 before eg_init; a
// pipeline status (-1003, -3000, -3001, -4000, ...) when the translation fails, which leaves no job.
ORLINDE_C_API int eg_translate(int candidates, int mode, const char* text, int* size, char* output,
                               short* sourceSpans);

// Translates text into one translation written into output (size bytes; size 0 or a null output
// writes nothing). With targetText, the phrases paired through sourceSpans and targetSpans keep the
// caller's target segments, and targetSpans receives the spans carried over to the result.
// 0; -1001 for a null text or a negative size; -1002 when the translation does not fit in size
// bytes (output then holds an empty text and the job stays current); -1004 before eg_init; -4008
// for more than 100 span pairs; a pipeline status when the translation fails, which leaves no job.
ORLINDE_C_API int eg_translate_one(int mode, const char* text, const char* targetText, int size, char* output,
                                   short* sourceSpans, short* targetSpans);

// The current job's morpheme list as text: every morpheme expanded by format (%m surface, %M base
// form, %h class code, %d dictionary code, %ps start, %pe end; a directive runs to the next "%" or
// blank), each followed by a NUL, one more NUL at the end. With a non-empty text, that text is
// translated first as a new job. The text is copied without a terminating NUL when it fits in
// *size bytes; *size receives its length in both cases.
// 0; -1001 for a null format, size or output; -1004 before eg_init; -4004 without a job; -1002 when
// the text does not fit; -9998 for an empty morpheme list; a pipeline status when the translation
// of text fails, which leaves no job.
ORLINDE_C_API int eg_get_morph(const char* text, const char* format, int* size, char* out);

// The current job's analysis as an XML fragment (Shift-JIS, options: 0x2000 indented, 0x8000 no
// source positions and dictionary codes, 0x0001 no alternative words of the Chinese target). With a
// non-empty text, that text (with targetText and the span arrays) is translated first as a new
// job. The fragment and its NUL are copied when *size is at least its length + 1; *size receives
// that length + 1 in both cases. With both span arrays the job's target spans are written back
// into targetSpans, at most word 0 of sourceSpans of them.
// 0; -1001 for a null size or output; -1004 before eg_init; -4004 without a job; -1002 when the
// fragment does not fit; -9998 when it cannot be written; a pipeline status when the translation
// of text fails, which leaves no job.
ORLINDE_C_API int eg_get_esxml(int mode, const char* text, const char* targetText, int* size, char* out,
                               short* sourceSpans, short* targetSpans, int options);

// Translates text as the new current job and writes the typed phrase spans of its result into
// phraseSpansOut (word 0: the room in spans going in, the number written coming out; then the
// triples {type, first, last}). 0; -1001 for a null text or output; -1004 before eg_init; -1002
// (word 0 then holds the number of spans, at most 32,767) when there are more spans than room; a
// pipeline status when the translation fails, which leaves no job.
ORLINDE_C_API int eg_analyze_phrase(int mode, const char* text, short* sourceSpans, short* phraseSpansOut);

// The caller's progress function: asked now and then while a translation is analysed, it answers
// 0 to go on, 1 to stop the translation with -3000, 2 to stop it with -3001.
typedef int (*EgProgressCallback)(void);
// Installs callback (null removes it) and answers the one installed before; eg_init starts without
// one. Null and nothing installed before eg_init.
ORLINDE_C_API EgProgressCallback eg_setcallback(EgProgressCallback callback);

// Keeps the caller's converter for private-use characters (null at load) and answers the one kept
// before; the engine never calls it.
ORLINDE_C_API void* eg_setcb_privcharconverter(void* converter);
// 1 for the text encodings the engine takes (1, 2 and 3), 0 for any other value.
ORLINDE_C_API int eg_getencoding(int encoding);

// Engine properties and mode strings. The options they set belong to the process: they keep their
// values across eg_end and a new eg_init.

// Sets one property. 0; -1001 for a null key or value, an unknown key or a refused value; -1004
// before eg_init.
ORLINDE_C_API int eg_setproperty(const char* key, const char* value);

// Copies the value of a property readable in the current target-language mode into out (size
// bytes). 0; -1004 before eg_init; -1001 for a null key or output or a key that cannot be read;
// -1002 when the value with its NUL does not fit (nothing is written).
ORLINDE_C_API int eg_getproperty(const char* key, int size, char* out);

// Writes the property keys of the current target-language mode into out (size bytes), each with
// its NUL, then one more NUL. Works before eg_init. 0; -1001 for a null output; -1002 when a key
// and the final NUL do not fit (the keys written so far stay).
ORLINDE_C_API int eg_getpropertylist(int size, char* out);

// Applies a mode string (tab-separated key=value parts, or the compact form); nothing before
// eg_init or for a null text.
ORLINDE_C_API void eg_setmode(const char* modeText);

// Writes the settings list (tab-separated key=value parts, as eg_setmode reads them) into out,
// which must hold 1,024 bytes; a longer list is cut to 1,023 bytes. Nothing before eg_init.
ORLINDE_C_API void eg_getmode(char* out);

// A translation-style rule: kind "OTHER" with group "NUM" sets the number mode to value ("auto",
// "legal", "digit", "spellout"); kind "DEFINE" defines group as a noun translated as value in the
// engine's memory dictionary, with word as its category path ("-DEFINE" removes it). Nothing before
// eg_init.
ORLINDE_C_API void eg_setyakumode(const char* group, const char* kind, const char* word, const char* value);

// Registers the entries of text, one registration line each («*かく/V/ +1が 2を =1 write/V/ 2»),
// in the user dictionary of the engine's dictionary set, merged with what it holds under each
// headword. *line starts at 1 and names the failing line after a failure; lines before it stay
// stored. 0; -1 a line of more than 1,023 bytes or one that does not compile; -4018 without a user
// dictionary or when a store fails; -1000 when memory runs out.
ORLINDE_C_API int eg_register_dict(const char* text, int* line);
// Writes what the user dictionary holds under headword as registration lines ending in "\r\n"
// into output (*size bytes); a line that does not fit is left out. *size becomes the length
// written plus one. 0; -1001 for a null argument; -1011 without a user dictionary; -4016 when
// nothing is stored under the headword (output untouched); -1000 when memory runs out.
ORLINDE_C_API int eg_retrieve_dict(const char* headword, int* size, char* output);
// Loads what the dictionary set holds under key into area, the 32,824-byte registration image
// (parse area, its second block, its text pool; the first word of the area and of the second block
// point to the copies of the next block in area). *size receives 32,824. 0; -4016 when nothing is
// stored under key (area then holds the empty entry); -1002 when *size is below 32,824 (nothing
// written, *size unchanged); -1001 for a null argument; -1004 without a dictionary set; -1000 when
// memory runs out.
ORLINDE_C_API int eg_referdict(const char* key, int* size, void* area);
// eg_referdict restricted to the current user dictionary; -1011 without one.
ORLINDE_C_API int eg_getdict(const char* key, int* size, void* area);
// Stores the entries of a registration image (as eg_getdict writes it, edited) in the current user
// dictionary in place of what it holds under the headword sourceLine names. The image is checked
// before it is read: its pointer words are ignored. 0; -1011 without a current user dictionary;
// -1001 for a null argument; -4018 for an unsound image or a failed store; -1000 when memory runs
// out.
ORLINDE_C_API int eg_setdict(const char* sourceLine, const void* area);
// Deletes every entry of headword (any class and conjugation) from the current user dictionary.
// 0 when entries were deleted, also 0 when there were none; -1011 without a current user
// dictionary; -1001 for a null headword; a negative code when a deletion fails.
ORLINDE_C_API int eg_deldict(const char* headword);
// Browsing the user dictionary by position is not offered: *outA and *outB become 0 (each when not
// null) and the answer is -4016.
ORLINDE_C_API int eg_getdicttop(int reserved, int* outA, char* outB);
ORLINDE_C_API int eg_getdictnext(int reserved, int* outA, char* outB);
// No file descriptor of the user dictionary is handed out: always -1.
ORLINDE_C_API int eg_getuserdicfd(void);
// The engine keeps no cache to clear: always 1.
ORLINDE_C_API int eg_clear_cache(void);
// One line per English equivalent of every dictionary entry of headword, each expanded by format
// (%m the headword, %M the entry's source text, %h the class code, %d the dictionary code, %x the
// equivalent), one after the other, then a NUL; copied into out when it fits in *size bytes. *size
// receives the text's length with its NUL. The number of lines; -1001 for a null argument; -1004
// before eg_init; -4016 when no dictionary has the headword; -1002 when the text does not fit.
ORLINDE_C_API int eg_get_dict_entry(const char* headword, const char* format, int* size, void* out);
// Rebuilds the engine's dictionary set from count records of 260 bytes: a 16-bit kind, the
// two-character dictionary code, the path (or the memory dictionary's name) NUL-terminated in the
// remaining 256 bytes. Kinds: 0 the system dictionaries, 1 a user dictionary (writable, the current
// one), 2 a user dictionary read-only, 3 a replacement dictionary, 4 a source store writable, 5 read-
// only, 6 the memory dictionary; other kinds are passed over. Without a kind 0 record the system
// dictionaries join with code "01", without a kind 6 one the memory dictionary with code "0A". The
// old set is closed first, also when the call fails.
// 0; -1004 without a dictionary set; -1001 for null records; -4020 - i when record i is refused (a
// file that does not open, a path without its NUL): its kind becomes 99 and the records before it
// stay in the set; when the system dictionaries do not open, the code of the last record (-9998
// for count below 1); -1000 when memory runs out.
ORLINDE_C_API int eg_setdictname(int count, void* records);
// Writes description as the title of the dictionary at path. A dictionary the set
// holds open for writing takes it at once; otherwise only a user dictionary file does, and where no
// dictionary file exists an empty user dictionary is made for it. 0; -1004 without a dictionary
// set; -1001 for a null or empty path or a null description; -4018 for a file of another kind, an
// existing file that cannot be read, or a failed write.
ORLINDE_C_API int eg_setdictdesc(const char* path, const char* description);
// Copies the title of the dictionary at path (".jdc" is appended) into out, at most size - 1 bytes
// and a NUL. 0; -1001 for a null argument or size below 1; -4011 when the file or its header cannot
// be read.
ORLINDE_C_API int eg_getdictdesc(const char* path, int size, char* out);
// The header kind of the dictionary at path plus one (header kinds 0, 1 and 2 give 1, 2 and 3; 1 is
// a user dictionary); 0 for a file that does not open or of another kind; -1001 for a null or empty
// path.
ORLINDE_C_API int eg_get_dic_kind(const char* path);
// Writes the listing of every dictionary entry of word (the engine's BrowseFormat decides the
// headings) into output, *size bytes, NUL-terminated. When it fits, *size becomes its length plus
// one; otherwise it is cut before the first character that does not fit whole and *size is left as
// it was. 0; -1004 without an engine; -1001 for a null argument or *size below 1; -4016 when no
// dictionary knows the word (output untouched); -9998 when the listing fails.
ORLINDE_C_API int eg_browse_dict(const char* word, int* size, char* output);

// Lists the forms of an English word for a part-of-speech letter ("A" or "D" adjective, "V" verb,
// any other a noun): each form between two blanks and NUL-terminated, then one more NUL, written
// into buffer (*size bytes); forms that do not fit are left out and nothing is written past the
// buffer. *size receives the bytes of the forms copied with their terminators.
// The number of forms the word has (also when fewer were copied); -1004 before eg_init; -1001 for
// a null part of speech, size or buffer or a negative *size.
ORLINDE_C_API int tr_get_conj_list(const char* partOfSpeech, const char* word, int* size, char* buffer);

// Look-up keys of a short Japanese text (its first 254 bytes), analysed apart from the current job
// over the engine's system dictionaries: with mode 1 the dictionary forms of its words, the
// headwords of their entries and "～" keys of attached parts; with any other mode one key per word.
// Keys go into buffer one after another, each NUL-terminated, none twice; *count receives their
// number and *size (in: the buffer's bytes) the bytes used. 0; -1000 when the buffer ran out
// (count and size describe the keys stored); -1001 for a null count, size or buffer or a negative
// *size; -1004 before eg_init.
ORLINDE_C_API int tr_get_seg_keys(int mode, const char* text, int* count, int* size, char* buffer);
// Does nothing; 0.
ORLINDE_C_API int tr_get_seg_and_org(void);

// The first word at or after *position in text that no dictionary knows: *position, *length and
// key (256 bytes) receive it and the answer is 1; 0 when there is none or for an empty text;
// -1004 before eg_init. The words of the last text are kept between calls.
ORLINDE_C_API int eg_search_unreg(const char* text, short* position, unsigned short* length, char* key);
// One NUL-terminated block per content word of text with dictionary equivalents (the headword, a
// tab, numbered lines), written into buffer (*size bytes); system dictionary words only with
// allDictionaries. The number of blocks written (blocks that do not fit are left out); -1004 before
// eg_init.
ORLINDE_C_API int eg_sent_dict_ref(const char* text, char* buffer, int* size, int allDictionaries);
