// Linked into every fuzz target and replay program: before anything runs, the program's trace log is
// pointed into the process's own fuzz folder (its state folder follows XDG_STATE_HOME), so that
// fuzzing writes nothing into the user's home and the log goes with the folder at exit.

#include "FuzzFile.h"

#include <cstdlib>

namespace {

[[maybe_unused]] const bool g_logInFuzzFolder = ::setenv("XDG_STATE_HOME", FuzzFolder().c_str(), 1) == 0;

}  // namespace
