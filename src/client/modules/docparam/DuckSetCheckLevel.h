#pragma once

// The grammar checker client's level switch, as the translation parameters call it. There is no
// grammar checker yet: the level is kept, so that the checker takes it up when it starts.
void DuckSetCheckLevel(int level);
// The level last handed over; -1 before any.
int DuckGetCheckLevel();
