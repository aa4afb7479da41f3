#pragma once

// The grammar tables of the English-to-Japanese direction. liborlinde has no such engine, so the
// tables are only looked for: the start-up needs the installation's EJ folder to be there.

// Takes the grammar tables of the folder: 0, or -1 when the folder is missing or not readable.
int td_init_ej(const char* folder);
// Lets the tables go; harmless when they were never taken.
void td_end_ej();
// Whether the tables are taken now.
bool td_is_ready_ej();

// Decodes an English-to-Japanese translation record of `length` bytes into output, in the engine
// data's variable-length form (see VarIntRecord.h): n 16-bit words, then both texts with their NULs.
// 0 on success; -1 for a null pointer, a record that runs past its length or a decoded form larger
// than capacity. Nothing is read outside the record nor written outside the capacity.
int td_get_data_ej(const unsigned char* record, unsigned long length, unsigned char* output, unsigned long capacity);

// The Japanese name of an English part-of-speech code ("名詞", "動詞", ...; empty for a code without
// one), Shift-JIS, with its NUL, into buffer. 0 on success; -1 for a null buffer or a name that does
// not fit (buffer then holds an empty text when it has room for one byte).
int td_get_posname_ej(unsigned short code, char* buffer, unsigned long capacity);
