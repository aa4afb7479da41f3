#include "api/EngineStagesFactory.h"

#include "standin/StandinStages.h"

namespace {

EngineStagesFactory g_stagesFactory = MakeStandinStages;

}  // namespace

EngineStagesFactory SetEngineStagesFactory(EngineStagesFactory factory)
{
    const EngineStagesFactory previous = g_stagesFactory;
    g_stagesFactory = factory == nullptr ? MakeStandinStages : factory;
    return previous;
}

EngineStages MakeEngineStages()
{
    return g_stagesFactory();
}
