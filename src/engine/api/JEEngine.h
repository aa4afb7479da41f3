#pragma once

#include "pipeline/CurrentStages.h"
#include "pipeline/EngineStages.h"
#include "pipeline/EngineStatus.h"

#include <string>

class JEJob;

// The one translation engine of the process: its pipeline stages, its system folder and its
// version text. Created by eg_init, destroyed by eg_end; not thread-safe (the caller serialises every
// call into the library).
class JEEngine {
public:
    explicit JEEngine(EngineStages stages);
    ~JEEngine();
    JEEngine(const JEEngine&) = delete;
    JEEngine& operator=(const JEEngine&) = delete;

    // Loads every system table and dictionary below dataFolder's "sys" sub-folder in a fixed order;
    // 0, or -1 at the first step that fails (what was loaded stays until the engine is destroyed).
    // An exception of a loader passes through; eg_init counts it as a failure.
    int Init(const char* dataFolder);

    // The driver: runs every stage of the pipeline on job; 0 or the status of the failing stage.
    int Translate(JEJob& job, const AnalysisHints* hints);
    // Makes analysis result i current and regenerates the job's word list (not its result text);
    // 0, -1011 when there is no result, -1000 when generation fails or throws, or the code of a
    // JEException that generation throws. The job keeps its word list when it fails.
    int SelectTranslation(JEJob& job, int i);
    // Applies the rows of the table "ConfigTable" as mode strings, in file order; always true.
    bool LoadConfigTable(const MtbFile& tables);

    // True after a successful Init.
    bool IsReady() const { return m_ready; }
    EngineStages& Stages() { return m_stages; }
    const std::string& SystemFolder() const { return m_systemFolder; }
    const std::string& VersionText() const { return m_versionText; }

private:
    // The steps of Translate; pending holds the analysis result until the analyzer owns it.
    void RunStages(JEJob& job, const AnalysisHints* hints, BData*& pending);
    int RegenerateCandidate(JEJob& job, int i);
    int PrepareJobInput(JEJob& job);
    int PrepareTargetSegments(JEJob& job);

    bool m_initialised = false;
    bool m_ready = false;
    EngineStages m_stages;
    std::string m_systemFolder;
    std::string m_versionText;
};

// The common step of the translate functions: replaces the current job by a new one for text and
// runs the driver on it. On success the result text is copied into output (when output is given
// and outputSize is not 0), targetSpans (when given) receives the job's target spans, at most as
// many as sourceSpans counts, and the answer is 0, or -1002 when the text does not fit (output then
// holds an empty text; the job stays current). On failure no job remains, output (when it has room)
// holds an empty text and the status is answered; -1004 without a ready engine, -1000 when memory
// runs out.
int TranslateCurrent(int outputSize, int mode, const char* text, const char* targetText, char* output,
                     short* sourceSpans, short* targetSpans, int candidateCount);

// Builds the version text into buffer: "E", the build's date code and, when a dictionary set is
// current, the stamp of its system dictionaries. Answers buffer.
char* GetVersionString(char* buffer);
// The longest version text with its NUL.
inline constexpr int kMaxVersionTextSize = 64;

// Process-wide state of the library, all null when it is loaded.
extern JEEngine* g_engine;
extern JEJob* g_currentJob;
extern DictionarySetStage* g_currentDictSet;
