#pragma once

#include <cstdint>
#include <string>

// Small services the application offers every part of the program.
namespace CappServices {

// "%D 日%H時間%M分%S秒経過": days, then hours, minutes and seconds of two digits each.
std::string FormatElapsedTime(std::int64_t seconds);

// Opens a file with the desktop's program for it (xdg-open). False, with the message shown, when it
// could not be started.
bool OpenWithAssociatedApp(const std::string& path);
// Opens the user's guide (help/UsersGuide.pdf of the installation folder) with the desktop's
// program for it; a guide that is missing or cannot be opened is told in a message box.
bool OpenUsersGuide(const std::string& systemFolder);
// Opens a file in the desktop's text editor; any length of path.
bool OpenInNotepad(const std::string& path);

// Tests: the program that opens files (by default "xdg-open").
void SetOpenerProgram(std::string program);

}  // namespace CappServices
