#pragma once

// The grammar tables of the English-to-Japanese direction. liborlinde has no such engine, so the
// tables are only looked for: the start-up needs the installation's EJ folder to be there.

// Takes the grammar tables of the folder: 0, or -1 when the folder is missing or not readable.
int td_init_ej(const char* folder);
// Lets the tables go; harmless when they were never taken.
void td_end_ej();
// Whether the tables are taken now.
bool td_is_ready_ej();
