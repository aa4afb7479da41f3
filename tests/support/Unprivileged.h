#pragma once

// A test of file permissions means nothing to root, whom no file refuses. Such a test begins with
//     if (RerunAsUnprivileged()) return;
// Where the process is root, this runs the current test again in a child process of this test
// program as the user nobody (through setpriv), with HOME and TMPDIR in a scratch folder that user
// owns, and fails the test with the child's output unless the child ran it and it passed. Anywhere
// else it answers false and the test runs here.

#include "TestFolder.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

inline bool RerunAsUnprivileged()
{
    if (::geteuid() != 0)
        return false;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) {
        ADD_FAILURE() << "no user nobody to run the test as";
        return true;
    }
    TestFolder scratch("unprivileged");
    if (::chown(scratch.Path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
        ADD_FAILURE() << "cannot give " << scratch.Path() << " to nobody: " << std::strerror(errno);
        return true;
    }
    char self[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        ADD_FAILURE() << "cannot find this test program: " << std::strerror(errno);
        return true;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::string> args = {"setpriv",
                                     "--reuid=" + std::to_string(nobody->pw_uid),
                                     "--regid=" + std::to_string(nobody->pw_gid),
                                     "--clear-groups",
                                     "--",
                                     std::string(self, static_cast<size_t>(length)),
                                     std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()};
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v)
        if (std::strncmp(*v, "HOME=", 5) != 0 && std::strncmp(*v, "TMPDIR=", 7) != 0)
            variables.emplace_back(*v);
    variables.push_back("HOME=" + scratch.Path().string());
    variables.push_back("TMPDIR=" + scratch.Path().string());
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    int output[2];
    if (::pipe(output) != 0) {
        ADD_FAILURE() << "no pipe: " << std::strerror(errno);
        return true;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    pid_t child = -1;
    const int spawned = ::posix_spawnp(&child, "setpriv", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(output[0]);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start setpriv: " << std::strerror(spawned);
        return true;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(passed && text.find("[  PASSED  ] 1 test.") != std::string::npos) << "as nobody:\n" << text;
    return true;
}
