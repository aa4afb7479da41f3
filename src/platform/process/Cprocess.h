#pragma once

#include <functional>
#include <string>
#include <vector>

namespace process {

// Starts a program with an argument vector, never through a shell: no argument is split, expanded
// or read as a command. args[0] is the program, looked up in PATH when it holds no "/". The
// program runs on by itself; its end is collected in the background. Answers its process id, or -1
// with the reason in error (and errno) when it could not be started (a program that is not there included).
int SpawnDetached(const std::vector<std::string>& args, std::string* error = nullptr);

// Runs a program and waits for its end. args[0] is the program's path, used as it stands (no PATH
// search); no shell reads any argument. Its standard input and output are /dev/null; what it writes to
// its standard error is read as it comes, so that a chatty program never blocks, and kept in
// errorOutput (the first kMaxErrorOutput bytes). While it runs, tick (when given) is called every
// 500 ms on the calling thread, so that a window can handle its messages. Answers the program's exit
// code; -1 with the reason in error when it could not be started or did not end by exiting, -2 when
// no pipe could be made for its error output (nothing was started).
constexpr size_t kMaxErrorOutput = 16u << 20;
int RunAndWait(const std::vector<std::string>& args, std::string& errorOutput, const std::function<void()>& tick,
               std::string* error = nullptr);

}  // namespace process
