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
// data's variable-length form: a 2-byte header, a count n, n values (0xFF is -1; 0xxxxxxx one byte;
// 10xxxxxx two, 110xxxxx three, 111xxxxx four, big-endian after the first byte's low bits), then two
// NUL-terminated texts. Writes n 16-bit words, then both texts with their NULs. 0 on success; -1 for
// a null pointer, a record that runs past its length or a decoded form larger than capacity. Nothing
// is read outside the record nor written outside the capacity.
int td_get_data_ej(const unsigned char* record, unsigned long length, unsigned char* output, unsigned long capacity);
