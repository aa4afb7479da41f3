#pragma once

#include <string>
#include <vector>

namespace process {

// Starts a program with an argument vector, never through a shell: no argument is split, expanded
// or read as a command. args[0] is the program, looked up in PATH when it holds no "/". The
// program runs on by itself; its end is collected in the background. Answers its process id, or -1
// with the reason in error (and errno) when it could not be started (a program that is not there included).
int SpawnDetached(const std::vector<std::string>& args, std::string* error = nullptr);

}  // namespace process
