#include "notifex/CtraceApi.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <mutex>
#include <thread>

namespace {

struct Origin {
    std::string unit;
    int line = 0;
    int level = 0;
    bool set = false;
};

thread_local Origin t_origin;

// The process's id for the lines, asked of the system once: a child made by fork asks again.
std::atomic<pid_t> g_processId{0};

pid_t processId()
{
    [[maybe_unused]] static const int forksWatched =
        ::pthread_atfork(nullptr, nullptr, [] { g_processId.store(0, std::memory_order_relaxed); });
    pid_t id = g_processId.load(std::memory_order_relaxed);
    if (id == 0) {
        id = ::getpid();
        g_processId.store(id, std::memory_order_relaxed);
    }
    return id;
}

std::mutex& traceMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::filesystem::path& configuredFolder()
{
    static std::filesystem::path folder;
    return folder;
}

// The folder below base, made from one string: every line asks for its log's folder.
std::filesystem::path below(std::string base, const char* folder)
{
    if (base.empty() || base.back() != '/')
        base += '/';
    return base + folder;
}

std::filesystem::path userLogFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/')
        return below(state, "brennic/log");
    const char* home = std::getenv("HOME");
    return below(home && *home ? std::string(home) : std::filesystem::temp_directory_path().string(),
                 ".local/state/brennic/log");
}

std::tm localNow(std::chrono::system_clock::time_point now)
{
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string stamp(const std::tm& tm, std::chrono::system_clock::time_point now)
{
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

std::string logFileName(const std::tm& tm)
{
    char name[64];
    std::snprintf(name, sizeof name, "brennic_trace_%04d%02d%02d.txt", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return name;
}

// The log a KeepOpen scope holds open: the file and its descriptor (-1: none yet), and how many
// scopes live. Guarded by traceMutex().
struct Held {
    int scopes = 0;
    int fd = -1;
    std::filesystem::path file;
};

Held& held()
{
    static Held h;
    return h;
}

void closeHeld(Held& h)
{
    if (h.fd >= 0)
        ::close(h.fd);
    h.fd = -1;
    h.file.clear();
}

bool appendLine(const std::filesystem::path& file, const std::string& line)
{
    Held& h = held();
    int fd = h.scopes > 0 && h.fd >= 0 && h.file == file ? h.fd : -1;
    if (fd < 0) {
        // The folder is made only when it is missing: most lines go to a log that is there.
        auto open = [&] { return ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600); };
        fd = open();
        if (fd < 0 && errno == ENOENT) {
            std::error_code ec;
            std::filesystem::create_directories(file.parent_path(), ec);
            fd = open();
        }
        if (fd < 0)
            return false;
        // A scope keeps the log a line went to: another day's log or folder replaces it.
        if (h.scopes > 0) {
            closeHeld(h);
            h.fd = fd;
            h.file = file;
        }
    }
    size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    // A log that failed a write is opened anew for the next line.
    if (fd == h.fd && done != line.size())
        closeHeld(h);
    if (fd != h.fd)
        ::close(fd);
    return done == line.size();
}

}  // namespace

void CtraceApi::TraceInfo(const char* unit, int line, int level)
{
    t_origin.unit = unit ? unit : "";
    t_origin.line = line;
    t_origin.level = level;
    t_origin.set = true;
}

CtraceApi::KeepOpen::KeepOpen()
{
    std::lock_guard lock(traceMutex());
    ++held().scopes;
}

CtraceApi::KeepOpen::~KeepOpen()
{
    std::lock_guard lock(traceMutex());
    Held& h = held();
    if (--h.scopes == 0)
        closeHeld(h);
}

void CtraceApi::SetLogFolder(std::filesystem::path folder)
{
    std::lock_guard lock(traceMutex());
    configuredFolder() = std::move(folder);
}

std::filesystem::path CtraceApi::GetLogFolder()
{
    std::lock_guard lock(traceMutex());
    return configuredFolder().empty() ? userLogFolder() : configuredFolder();
}

std::filesystem::path CtraceApi::GetLogFilePath()
{
    return GetLogFolder() / logFileName(localNow(std::chrono::system_clock::now()));
}

int CtraceApi::write(std::string text)
{
    auto now = std::chrono::system_clock::now();
    // The line's stamp and its log's day are of one moment.
    const std::tm tm = localNow(now);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    std::string line = stamp(tm, now) + " [" + std::to_string(processId()) + ":"
        + std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()) % 100000) + "] ";
    if (t_origin.set)
        line += t_origin.unit + "(" + std::to_string(t_origin.line) + ") L" + std::to_string(t_origin.level) + ": ";
    t_origin.set = false;
    line += text + "\n";
    std::lock_guard lock(traceMutex());
    std::filesystem::path folder = configuredFolder().empty() ? userLogFolder() : configuredFolder();
    return appendLine(folder / logFileName(tm), line) ? static_cast<int>(line.size()) : -1;
}
