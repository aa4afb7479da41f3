#include "process/Cprocess.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace process {

int SpawnDetached(const std::vector<std::string>& args, std::string* error)
{
    if (args.empty() || args[0].empty()) {
        if (error)
            *error = "no program to start";
        return -1;
    }
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (auto& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int code = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (code != 0) {
        if (error)
            *error = "cannot start " + args[0] + ": " + std::strerror(code);
        errno = code;
        return -1;
    }
    // Nobody waits for the program: collect its end so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return pid;
}

}  // namespace process
