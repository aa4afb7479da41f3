#pragma once

#include <string>

// What clause generation reads of the engine properties "Subj", "SubjList", "ObjList" and "Patent":
// the subject mode, the current subject and object entries, whether an explicit subject is set. The
// properties live with the exported interface above this layer; until it hands them down through
// SetClauseSettings, the defaults stand (mode 0, subject "I", object "it", no override, patent off).
// Process-wide; the caller serialises every call into the library.
struct ClauseSettings {
    int subjectMode = 0;
    std::string subject = "I";
    std::string object = "it";
    bool subjectOverridesDefault = false;
    bool patent = false;
};

const ClauseSettings& GetClauseSettings();
void SetClauseSettings(const ClauseSettings& settings);
