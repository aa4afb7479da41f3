#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "modules/grammar/DuckGc.h"

// The client's process-wide state, shared by the connection, the check and the correction dialog.
namespace duck {

struct Connection {
    const GcOperations* ops = nullptr;
    void* module = nullptr;
    void* owner = nullptr;
    std::string caption;
    int dialogId = 0;
    std::unique_ptr<char[]> buffer;  // 256-byte working buffer of the personal dictionary
    std::unique_ptr<char[]> word;    // 46-byte word buffer
    GcDictionaryRequest request{};
    std::string databasePath;
    std::string profilePath;
    int language = 0;
    std::unique_ptr<GcInitBuffer> init;
    std::unique_ptr<GcFileBlock> databaseBlock;
    std::unique_ptr<GcUser> user;
    std::vector<void*> descriptions;
    bool initialised = false;
    bool descriptionsLoaded = false;
    bool ruleStatesChanged = false;
    bool personalOpen = false;
};

struct Check {
    bool running = false;
    int mode = 0;
    int lastResult = 0;
    int hostOffset = 0;
    std::string sentence;    // the current sentence without its line end and trailing spaces
    std::string edited;      // the corrected sentence while it is re-checked
    bool hasEdited = false;  // edited is in use
    bool replaced = false;
    bool recheck = false;
    bool skipRest = false;
    bool combined = false;
    bool textChanged = false;
    int groupStart = 0;
    GcError* current = nullptr;
    std::array<unsigned char, kGcMaxErrors> done{};
};

Connection& conn();
Check& check();
const GcOperations& ops();
// A message box with the error icon: the connection's caption, or none.
void Message(const void* owner, const std::string& text, bool withCaption = true);
// Sends the host a command; nothing once it went away.
void SendToHost(unsigned id);
// Takes one waiting window message; true when the check should end (stopped, or the host went away).
bool PumpAndTest();

}  // namespace duck
