#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "grammar/gcdllwnt.h"

// The client of the English grammar and spelling checker: one connection per process, opened at
// start-up, levelled by the document parameters, used by the English check and closed at exit.
// Plain functions over process-wide state; only the GUI thread calls them, and none is re-entered
// while another runs (a second DuckCheckText during a check returns at once).

// The window a check corrects. The client sends it the select and replace commands of the check
// and the caret and selection requests; a host that goes away while a check runs ends the check
// as a stop (its destructor tells the client).
class DuckHost {
public:
    virtual ~DuckHost();
    // The select or the replace command of the check (DuckHostExchange says what to do).
    virtual void OnDuckCommand(unsigned id) = 0;
    virtual void ScrollCaret() = 0;
    // Sets the edit selection: (-1, 0) clears it.
    virtual void SetSel(int start, int end) = 0;
};

// What the host's two commands read. The span is in bytes of the host's sentence; the text is the
// whole corrected sentence.
struct DuckHostExchange {
    DuckHost* host = nullptr;
    unsigned selectCommand = 0;
    unsigned replaceCommand = 0;
    std::int32_t end = 0;
    std::int32_t start = 0;
    const char* text = nullptr;
};
DuckHostExchange& DuckGetHostExchange();
// 1 once the user stopped the check (cleared when a check starts); the host reads it after the call.
std::int32_t& DuckCheckCancelled();

// Opens the connection. dataFolder ends with a separator and holds "sys/gen3mjpa.dat" and
// "sys/genpfjpa.dat"; level is the document level (0 casual, 1 standard, other formal);
// dialogId names the correction dialog. 0 open; -1 no working memory; -2 a data file missing (no
// message) or the checker could not start (after its message).
int DuckInitGc(void* module, void* owner, const char* caption, const char* dataFolder, int level, int dialogId);
// Hands the checker a new level (0 casual, 1 standard, other formal). 1 when the checker took it;
// 0 otherwise, or when no connection is open.
int DuckSetCheckLevel(int level);
// Closes the connection. 1.
int DuckEndGc();
// Checks text[start, end) sentence by sentence with the correction dialog; spelling non-zero checks
// grammar and spelling, 0 spelling only. 0 checked to the end; -106 stopped by the user (or the
// host went away); -100 no working memory; -102 a check is already running; -103 no connection;
// other values: the checker's code that ended the check.
int DuckCheckText(DuckHost* host, unsigned selectCommand, unsigned replaceCommand, const char* text, int length,
                  int start, int end, int spelling);

class CduckCorrection;

// What the client needs of the window system. The window program installs the real ones; without
// them messages go to the message object's display and every dialog is skipped.
struct DuckUi {
    // A message box with the error icon over owner; withCaption false shows the system's caption.
    std::function<void(const void* owner, const std::string& text, bool withCaption)> message;
    // Runs the correction dialog modally; answers its close code (0, 1 or 3).
    std::function<int(CduckCorrection& dialog)> runDialog;
    // Takes and dispatches at most one waiting window message.
    std::function<void()> pump;
    // The wait cursor while the checker starts.
    std::function<void(bool on)> waitCursor;
};
DuckUi& DuckGetUi();

// The checker's operations; null restores the linked checker. Tests put a scripted one in.
void DuckSetOperations(const GcOperations* operations);
// The caption of the connection's message boxes.
const std::string& DuckCaption();
