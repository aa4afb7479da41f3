#pragma once

// Process-wide settings that sentence analysis reads. The engine is single-threaded by contract:
// callers serialise these with every other engine call.

// The Chinese character form: 0 simplified (the default), 101, 102 or 103 traditional forms.
int GetCharForm();
void SetCharForm(int form);
