#pragma once

#include <string>

// What clause generation reads of the subject and object lists of the engine properties "SubjList"
// and "ObjList": the current subject and object entries and whether an explicit subject is in
// force. The subject mode ("Subj") and the patent mode ("Patent") it reads where the analysis keeps
// them (analysis/AnalysisSettings.h). The lists live with the exported interface above this layer,
// which hands them down once through SetClauseSettingsSource; without a source the values of the
// last SetClauseSettings stand (subject "I", object "it", no override).
// Process-wide; the caller serialises every call into the library.
struct ClauseSettings {
    std::string subject = "I";
    std::string object = "it";
    bool subjectOverridesDefault = false;
};

// The settings of the source when one is set, else the fixed ones.
const ClauseSettings& GetClauseSettings();
// Fixed settings, read from now on in place of the source (a test's own lists).
void SetClauseSettings(const ClauseSettings& settings);
// A function asked for the settings at every read (null: the fixed settings again).
using ClauseSettingsSource = ClauseSettings (*)();
void SetClauseSettingsSource(ClauseSettingsSource source);
