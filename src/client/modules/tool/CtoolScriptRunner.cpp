/*
 * Runs one script process and lets a second thread wait for its end. Start records the process id
 * and launches the thread, which reaps the process, stores the exit code and then calls the end
 * callback. m_pid, m_bAborted and m_dwExitCode are shared under m_mutex; a non-zero m_pid means
 * the process has not been reaped.
 */
#include "modules/tool/CtoolScriptRunner.h"

#include "notifex/CtraceApi.h"
#include "scripthost/ScriptHost.h"

#include <cerrno>
#include <chrono>
#include <signal.h>
#include <sys/wait.h>

CtoolScriptRunner::CtoolScriptRunner(EndNotify onEnd) : m_onEnd(std::move(onEnd)) {}

CtoolScriptRunner::~CtoolScriptRunner()
{
    Abort();
    if (m_thread.joinable())
        m_thread.join();
}

bool CtoolScriptRunner::Start(const std::vector<std::string>& commandLine, const std::string& scriptName,
                              std::string& error)
{
    if (IsRunning()) {
        error = "a script is running already";
        return false;
    }
    // The last script is over, but its thread object can still be joinable, and assigning to a
    // joinable std::thread terminates the program. The join also waits for the previous end
    // callback, so that callback must not wait for the thread calling Start.
    if (m_thread.joinable())
        m_thread.join();
    const pid_t pid = scripthost::Start(commandLine, error);
    if (pid < 0) {
        m_strScriptName.clear();
        return false;
    }
    {
        // Set before the thread exists; otherwise a very short script could be reaped first and
        // its id stored afterwards, leaving IsRunning true for good.
        std::lock_guard lock(m_mutex);
        m_pid = pid;
        m_bAborted = false;
        m_dwExitCode = 0;
    }
    m_strScriptName = scriptName;
    CtraceApi::TraceInfo("CtoolScriptRunner.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtoolScriptRunner::Start() Script=%s,ProcessID = %d\n", scriptName, static_cast<int>(pid));
    m_thread = std::thread([this, pid] { waitProcess(pid); });
    return true;
}

void CtoolScriptRunner::waitProcess(pid_t pid)
{
    // Wait for the end without reaping, so that an abort meanwhile still signals our own process
    // group and never one whose id was given to someone else.
    siginfo_t info{};
    int rc;
    do
        rc = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    while (rc != 0 && errno == EINTR);
    CtraceApi::TraceInfo("CtoolScriptRunner.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtoolScriptRunner::waitProcess() dwCode=%d\n", rc);
    {
        std::lock_guard lock(m_mutex);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // An abort outranks the real status. Otherwise exit(3) gives 3, and an end by signal 15
        // gives 143.
        if (m_bAborted)
            m_dwExitCode = 1;
        else if (WIFEXITED(status))
            m_dwExitCode = static_cast<unsigned>(WEXITSTATUS(status));
        else if (WIFSIGNALED(status))
            m_dwExitCode = 128u + static_cast<unsigned>(WTERMSIG(status));
        m_pid = 0;
    }
    // Called without the lock, so the callback can ask IsRunning or GetExitCode, which take the
    // same non-recursive mutex.
    if (m_onEnd)
        m_onEnd();
}

bool CtoolScriptRunner::IsRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_pid != 0;
}

unsigned CtoolScriptRunner::GetExitCode() const
{
    std::lock_guard lock(m_mutex);
    return m_dwExitCode;
}

bool CtoolScriptRunner::Abort()
{
    std::lock_guard lock(m_mutex);
    CtraceApi::TraceInfo("CtoolScriptRunner.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtoolScriptRunner::Abort() pid=%d\n", static_cast<int>(m_pid));
    // The second test covers a repeated abort: m_pid stays set, and IsRunning true, until the
    // waiting thread has reaped the killed process.
    if (m_pid == 0 || m_bAborted)
        return false;
    // Not reaped yet (the waiting thread reaps under this lock), so the group is still ours.
    killpg(m_pid, SIGKILL);
    m_bAborted = true;
    m_dwExitCode = 1;
    return true;
}

void CtoolScriptRunner::Wait(const std::function<void()>& pump)
{
    CtraceApi::TraceInfo("CtoolScriptRunner.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtoolScriptRunner::Wait() START running=%d\n", IsRunning() ? 1 : 0);
    for (;;) {
        // Runs before the test, so pump is called at least once even when the script has already
        // ended.
        if (pump)
            pump();
        if (!IsRunning())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
