#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The script host: runs a user script with its interpreter, the way the desktop's own script host
// would, with the command line the program builds. No shell ever reads any argument.
namespace scripthost {

// The interpreter of a script and its fixed argument: the script's "#!" line when it has one (the
// program and at most one argument, as the kernel reads it), else the interpreter of its extension
// (".sh" sh, ".py" python3, ".pl" perl). False with the reason in error when the script cannot be
// read or names no interpreter either way; interpreter is then unchanged.
bool FindInterpreter(const std::string& script, std::vector<std::string>& interpreter, std::string& error);

// Starts the script commandLine[0] with its interpreter and commandLine as its arguments, in a
// process group of its own (so that ending the group ends whatever the script started), with the
// program's environment and folder. The process id, or -1 with the reason in error (nothing was
// started). The caller reaps the process.
pid_t Start(const std::vector<std::string>& commandLine, std::string& error);

}  // namespace scripthost
