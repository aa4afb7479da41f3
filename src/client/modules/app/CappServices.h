#pragma once

#include <cstdint>
#include <string>

// Small services the application offers every part of the program.
namespace CappServices {

// The keyword percent-encoded for a search URL. A Shift-JIS keyword (as detected) is sent in the
// target code page with every byte escaped ("%" and two upper-case hex digits), letters included:
// for target 932 the keyword's own bytes, otherwise the keyword converted into the target. Any
// other keyword is escaped outside the unreserved characters (letters, digits, "-", ".", "_",
// "~"), so that "&", "#", "?", "+" or blanks in it cannot change the URL around it. A keyword that
// cannot be converted gives the empty text.
std::string EncodeUrlKeyword(const std::string& keyword, int targetCodePage);

// "%" with two hex digits (either case) becomes that byte, "+" a blank; a "%" without two hex
// digits after it is dropped with the character that follows it; the rest is copied.
std::string DecodeUrlText(const std::string& text);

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
