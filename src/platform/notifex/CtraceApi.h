#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "notifex/CmsgFormat.h"

// The trace log: one line per call, appended to "brennic_trace_<yyyymmdd>.txt" in the user's log
// folder ($XDG_STATE_HOME/brennic/log, by default ~/.local/state/brennic/log). A caller first
// names its source unit, line and level with TraceInfo, then writes the text with TraceFile or
// TraceMsg; the line carries the time, the process and thread, that origin and the text.
// Lines of one process are written in call order; any thread may trace. Tracing never fails
// visibly: a log that cannot be written loses the line.
class CtraceApi {
public:
    static void TraceInfo(const char* unit, int line, int level);

    // Both answer the length in bytes of the line written to the log, or -1 when it was lost.
    template <class... A>
    static int TraceFile(std::string_view format, const A&... args)
    {
        return write(CmsgFormatWith(format, args...));
    }
    template <class... A>
    static int TraceMsg(std::string_view format, const A&... args)
    {
        return write(CmsgFormatWith(format, args...));
    }

    // While one lives, the log stays open between lines instead of being opened for every line (a
    // command that traces many, such as opening a document). Each line is still written when it is
    // traced: nothing waits in a buffer. Scopes may nest; the log closes when the last one ends.
    class KeepOpen {
    public:
        KeepOpen();
        ~KeepOpen();
        KeepOpen(const KeepOpen&) = delete;
        KeepOpen& operator=(const KeepOpen&) = delete;
    };

    // Points the log at another folder (tests); an empty path restores the user's log folder.
    static void SetLogFolder(std::filesystem::path folder);
    static std::filesystem::path GetLogFolder();
    // The file that a line written now goes to.
    static std::filesystem::path GetLogFilePath();

private:
    static int write(std::string text);
};
