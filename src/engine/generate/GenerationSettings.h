#pragma once

// Settings that reach English generation from the engine properties. Process-wide; they outlive the
// engine. Not thread-safe: the caller serialises every call into the library.

// The property "AbbrevNot": non-zero contracts "not" with the verb before it (won't, isn't); with 0
// only "can" joins it (cannot). 0 until set.
int GetAbbrevNot();
void SetAbbrevNot(int value);
