#pragma once

// Who tells the user how a save ended. A writer called on its own reports its outcome (the notice
// that the file was written, or that writing it failed); a caller that reports the whole save
// itself - the file command's save process, which names the notice by the save type and the file
// by the user's name rather than the temporary file the writer filled - holds a Withhold around the
// call, so that each save shows one notice.
class CdataSaveNotice {
public:
    class Withhold {
    public:
        Withhold() { ++s_depth; }
        ~Withhold() { --s_depth; }
        Withhold(const Withhold&) = delete;
        Withhold& operator=(const Withhold&) = delete;
    };
    // True when the writer is the one to tell the user.
    static bool WriterTells() { return s_depth == 0; }

private:
    static inline thread_local int s_depth = 0;
};
