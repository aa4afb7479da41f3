/*
 * Builds the set of pipeline stages a new engine receives, through a replaceable factory.
 * Installing another factory affects only engines made afterwards, as each engine takes its own
 * stages.
 */
#include "api/EngineStagesFactory.h"

#include "analysis/KakariAnalysisStage.h"
#include "api/CallerSegments.h"
#include "dict/JDDictSet.h"
#include "generate/EnglishGenerationStage.h"
#include "morph/JEMorph.h"

#include <memory>

EngineStages MakeLibraryStages()
{
    EngineStages stages;
    stages.frontEnd = std::make_unique<EngineFrontEnd>();
    stages.dictionaries = std::make_unique<JDDictSet>();
    stages.morphology = std::make_unique<JEMorph>();
    stages.analysis = std::make_unique<KakariAnalysisStage>();
    stages.generation = std::make_unique<EnglishGenerationStage>();
    return stages;
}

namespace {

EngineStagesFactory g_stagesFactory = MakeLibraryStages;

}  // namespace

EngineStagesFactory SetEngineStagesFactory(EngineStagesFactory factory)
{
    const EngineStagesFactory previous = g_stagesFactory;
    // Null restores the library's factory, so g_stagesFactory is never null and MakeEngineStages
    // can call it unchecked.
    g_stagesFactory = factory == nullptr ? MakeLibraryStages : factory;
    return previous;
}

EngineStages MakeEngineStages()
{
    return g_stagesFactory();
}
