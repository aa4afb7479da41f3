#include "api/EngineStagesFactory.h"

#include "api/CallerSegments.h"
#include "standin/StandinStages.h"

#include <memory>

EngineStages MakeLibraryStages()
{
    EngineStages stages = MakeStandinStages();
    stages.frontEnd = std::make_unique<EngineFrontEnd>();
    return stages;
}

namespace {

EngineStagesFactory g_stagesFactory = MakeLibraryStages;

}  // namespace

EngineStagesFactory SetEngineStagesFactory(EngineStagesFactory factory)
{
    const EngineStagesFactory previous = g_stagesFactory;
    g_stagesFactory = factory == nullptr ? MakeLibraryStages : factory;
    return previous;
}

EngineStages MakeEngineStages()
{
    return g_stagesFactory();
}
