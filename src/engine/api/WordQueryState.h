#pragma once

// Process-wide state of the word queries (the caller serialises every call into the library).

// The learn flag a following word choice takes: set by eg_setlearn, cleared by eg_getword and
// eg_setinfo.
bool LearnFlag();
void SetLearnFlag(bool on);
