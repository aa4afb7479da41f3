#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

// One user script at a time as a process of the script host, with a waiting thread that reaps it.
// The waiting thread and an abort share one guarded record: the process is reaped once, the end is
// reported once (also after an abort), and an abort that comes after the end does nothing.
// Start, Abort, Wait and the destructor belong to one thread (the GUI thread); IsRunning and
// GetExitCode may be asked from any thread.
class CtoolScriptRunner {
public:
    // Called once per started script on the waiting thread, after the process was reaped.
    using EndNotify = std::function<void()>;

    explicit CtoolScriptRunner(EndNotify onEnd);
    // Ends a script still running (its whole process group) and waits for the waiting thread.
    ~CtoolScriptRunner();
    CtoolScriptRunner(const CtoolScriptRunner&) = delete;
    CtoolScriptRunner& operator=(const CtoolScriptRunner&) = delete;

    // Starts the script commandLine[0] with the host's interpreter; scriptName is kept for the abort
    // message. The exit code starts at 0. False with the reason in error when nothing was started
    // (no interpreter, a program that is not there, or a script that still runs).
    bool Start(const std::vector<std::string>& commandLine, const std::string& scriptName, std::string& error);
    bool IsRunning() const;
    // The exit code of the last script: its own, 1 after an abort, 128 + the signal that ended it.
    unsigned GetExitCode() const;
    const std::string& GetScriptName() const { return m_strScriptName; }
    void ClearScriptName() { m_strScriptName.clear(); }
    // Ends the running script's process group; its exit code becomes 1. True when a script was
    // running; after its end (or with none) nothing happens and the answer is false.
    bool Abort();
    // Returns after the script ended, calling pump first and then every 100 ms meanwhile, so that
    // the windows stay alive.
    void Wait(const std::function<void()>& pump);

private:
    void waitProcess(pid_t pid);

    EndNotify m_onEnd;
    mutable std::mutex m_mutex;
    pid_t m_pid = 0;  // the running script, 0 when none runs (reaped)
    bool m_bAborted = false;
    unsigned m_dwExitCode = 0;
    std::string m_strScriptName;
    std::thread m_thread;
};
