#pragma once

#include <wx/window.h>

// The input-method context of a wx window on GTK. The program is built without GTK's headers, so
// the few GTK and GObject calls are looked up by name in the toolkit the process already runs; each
// answers false (or 0) when there is no such context or symbol (another toolkit, a native widget).
// GTK has no call that opens or closes an input method: the editor records that wish only.
namespace editim
{
// The input-method window follows the caret: its rectangle in the window's client coordinates.
bool SetCursorLocation(wxWindow& window, int x, int y, int width, int height);
// Calls handler(data) on the context's "preedit-start" (start) or "preedit-end" signal; answers
// the connection's id, 0 when it could not connect.
unsigned long ConnectPreedit(wxWindow& window, bool start, void (*handler)(void* data), void* data);
void Disconnect(wxWindow& window, unsigned long id);
// Emits "preedit-start" or "preedit-end" on the context, as an input method does (for tests).
bool EmitPreedit(wxWindow& window, bool start);
}  // namespace editim
