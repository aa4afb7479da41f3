#pragma once

#include "pipeline/CurrentStages.h"
#include "pipeline/EngineStages.h"
#include "pipeline/EngineStatus.h"

#include <string>
#include <vector>

class JDMemory;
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
    // Applies the rows of the table "ConfigTable" as mode strings, in file order; always true. A
    // table with a repeated key fails to load and applies no row.
    bool LoadConfigTable(const MtbFile& tables);

    // Engine properties and mode strings (the options live in api/TranslationOptions.h).
    // Sets one property: 0, or -1001 for an unknown key or a refused value.
    int SetProperty(const std::string& key, const std::string& value);
    // The value of a property readable in the current target-language mode; false for any other
    // key (out is then empty).
    bool GetProperty(const std::string& key, std::string& out) const;
    // The property keys of the current target-language mode.
    static void GetPropertyNames(std::vector<std::string>& out);
    // Applies a mode string: a compact string (a digit, or an upper-case letter and a digit, first)
    // or tab-separated key=value parts. 0, or -1001 when a part is refused; settings made before a
    // failure stay.
    int SetMode(const std::string& text);
    int SetModeCompact(const std::string& text);
    // The settings list: the Japanese-to-English properties as tab-separated key=value parts.
    void GetMode(std::string& out) const;
    // A translation-style rule: kind "OTHER" with name "NUM" sets the number mode; "DEFINE" and
    // "-DEFINE" add or remove a definition of word name in the memory dictionary.
    void SetYakuMode(const std::string& name, const std::string& kind, const std::string& qualifier,
                     const std::string& value);
    // Replaces the records of word in dictionary by one noun entry translated as translation
    // (removes them only, when remove is set; an empty word with remove clears the dictionary).
    void RegisterDefinition(const std::string& word, JDMemory* dictionary, const std::string& translation,
                            bool remove, const std::string& category);

    const std::string& AlternativeSubject() const { return m_alternativeSubject; }
    const std::string& HeOrSheText() const { return m_heOrShe; }
    int BrowseFormat() const { return m_browseFormat; }
    // Builds the listing of every dictionary entry of key into out; a format below 0 takes
    // BrowseFormat. 0 when an entry was listed; -4016 when none was found and -1001 for an empty key
    // (out untouched); -9998, with out emptied, when the listing fails.
    int BrowseDictionary(const std::string& key, std::string& out, int format);

    // The caller's progress function, asked during the analysis of every translation: 1 stops it
    // with -3000, 2 with -3001. Installed here and in the sentence analyzer; null removes it.
    // Answers the previous one.
    using ProgressCallback = int (*)();
    ProgressCallback SetCallback(ProgressCallback callback);
    ProgressCallback Callback() const { return m_callback; }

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
    std::string m_alternativeSubject = "I";
    std::string m_heOrShe;
    int m_browseFormat = 0;
    ProgressCallback m_callback = nullptr;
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
