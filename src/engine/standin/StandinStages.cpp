/*
 * Opens a table file from a folder and assembles the engine's stages. The assembled set uses
 * JDDictSet for its dictionaries, not the table-only class implemented here.
 */
#include "standin/StandinStages.h"

#include "analysis/KakariAnalysisStage.h"
#include "dict/JDDictSet.h"
#include "generate/EnglishGenerationStage.h"
#include "morph/JEMorph.h"

bool StandinDictionarySet::SetSystemDir(const std::string& folder)
{
    if (!m_folder.empty())
        return false;
    for (const char* name : {"jesyst.mtb", "jcsyst.mtb", "jksyst.mtb", "jtsyst.mtb"}) {
        // The name is appended directly, so folder must end with a separator. It is stored only on
        // success, which lets a failed call be followed by another.
        if (m_tables.Open(folder + name)) {
            m_folder = folder;
            return true;
        }
    }
    return false;
}

bool StandinDictionarySet::OpenSystemDictionaries(const std::string&)
{
    return true;
}

bool StandinDictionarySet::OpenWordFormDict(const std::string&)
{
    return true;
}

EngineStages MakeStandinStages()
{
    EngineStages stages;
    stages.dictionaries = std::make_unique<JDDictSet>();
    stages.morphology = std::make_unique<JEMorph>();
    stages.analysis = std::make_unique<KakariAnalysisStage>();
    stages.generation = std::make_unique<EnglishGenerationStage>();
    return stages;
}
