#pragma once

// The memory pane's window inside the library (GUI build only): a keyword box, the result grid, the
// current pair as two fields and a register button, made into the program's pane by TMCreate. Every
// function is called on the GUI thread; a search worker asks for a refresh with RefreshPaneLater.

#include <functional>
#include <string>
#include <vector>

namespace recall {

struct PaneHooks {
    // The pane's own buttons: a search by kind (0 exact, 1 similar, 4 keyword) through the
    // program, and the registration of the pair shown.
    std::function<void(int kind)> search;
    std::function<void()> registerPair;
    // The user changed a field: the Shift-JIS texts, or readable false when a character has no
    // Shift-JIS form.
    std::function<void(const std::string& source, const std::string& translation, bool readable)> pairEdited;
    std::function<void(const std::string& keyword)> keywordEdited;
    // The results to show: count, then each (source, translation, similarity), Shift-JIS.
    std::function<int()> resultCount;
    std::function<bool(int index, std::string& source, std::string& translation, int& similarity)> result;
};

// A memory as the settings dialog lists it: name (Shift-JIS), file (as the system spells it) and
// the number of pairs it holds, -1 when it is not open.
struct MemoryRow {
    std::string name;
    std::string file;
    long long pairs = -1;
};
// The settings dialog over the memories in use, modal over the program's window: the user picks
// the memory that takes registrations (target, an index into rows). True when closed with OK.
bool ShowSettingsDialog(const std::vector<MemoryRow>& rows, int& target);

// Makes the window in parent (a wxWindow*), filling it; false when there is no parent.
bool CreatePane(void* parent, PaneHooks hooks);
void DestroyPane();
bool HasPane();
void SetPanePair(const std::string& source, const std::string& translation);
// The pane's status line (UTF-8), from any thread.
void SetPaneStatus(const std::string& utf8);
void SetPaneFont(const std::string& face, int pointSize);
void RefreshPane();
// From any thread: the grid is refilled on the GUI thread.
void RefreshPaneLater();
// Clipboard, undo and find on the focused field: 1 served, 0 not.
int ExecPaneCommand(int command);
// 1 when the focused field is the pane's and the command is one ExecPaneCommand serves.
int PaneTakesCommand(int command);

}  // namespace recall
