/*
 * Picks the program that runs a user script and spawns it directly, with no shell in between.
 * Start asks FindInterpreter for the leading arguments, appends the caller's command line to them
 * and returns the id of the new process. Both functions report a failure through their error
 * string.
 */
#include "scripthost/ScriptHost.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <signal.h>
#include <spawn.h>

extern char** environ;

namespace scripthost {
namespace {

std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string lowerExtension(const std::string& script)
{
    // A dot counts only after the last slash, so "/a.d/run" has no extension, while "/a/X.PY"
    // gives "py".
    const auto slash = script.find_last_of('/');
    const auto dot = script.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = script.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext;
}

}  // namespace

bool FindInterpreter(const std::string& script, std::vector<std::string>& interpreter, std::string& error)
{
    std::ifstream in(script, std::ios::binary);
    if (!in) {
        error = script + ": " + std::strerror(errno);
        return false;
    }
    std::string first;
    std::getline(in, first);
    if (first.rfind("#!", 0) == 0) {
        const std::string rest = trim(first.substr(2));
        // The text after the program stays one argument, blanks included: "#!/usr/bin/env python3
        // -u" gives "/usr/bin/env" and "python3 -u".
        const auto blank = rest.find_first_of(" \t");
        std::vector<std::string> found{rest.substr(0, blank)};
        if (blank != std::string::npos && !trim(rest.substr(blank)).empty())
            found.push_back(trim(rest.substr(blank)));
        // A bare "#!" names no program and falls through to the extension.
        if (!found[0].empty()) {
            interpreter = std::move(found);
            return true;
        }
    }
    static const struct {
        const char* ext;
        const char* program;
    } kByExtension[] = {{"sh", "sh"}, {"py", "python3"}, {"pl", "perl"}};
    const std::string ext = lowerExtension(script);
    for (const auto& entry : kByExtension)
        if (ext == entry.ext) {
            interpreter = {entry.program};
            return true;
        }
    error = script + ": no interpreter for this script (no \"#!\" line, and its extension is not .sh, .py or .pl)";
    return false;
}

pid_t Start(const std::vector<std::string>& commandLine, std::string& error)
{
    if (commandLine.empty()) {
        error = "no script";
        return -1;
    }
    std::vector<std::string> args;
    if (!FindInterpreter(commandLine[0], args, error))
        return -1;
    // The script's own path follows the interpreter: {"/a/x.py", "in"} with no "#!" line becomes
    // python3 /a/x.py in.
    args.insert(args.end(), commandLine.begin(), commandLine.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change or go away before the
    // spawn. The list has to end with a null pointer.
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own group (ended as a whole by an abort) and no signal blocked that the program blocks.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // Group 0 makes the child the leader of a new group whose id equals its process id, so the
    // returned id also names the group.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    // The "p" variant searches PATH, which bare names such as "python3" need. It returns the error
    // number itself, so the message comes from rc and not from errno.
    const int rc = posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        error = args[0] + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

}  // namespace scripthost
