#pragma once

#include "pipeline/EngineStages.h"

// Makes the stages of a new engine. eg_init calls the installed factory; the default makes the
// library's own stages. Answers the previous factory.
using EngineStagesFactory = EngineStages (*)();
EngineStagesFactory SetEngineStagesFactory(EngineStagesFactory factory);
EngineStages MakeEngineStages();
// The library's own stages: the engine's front end, the dictionary set, the morphology, the
// sentence analysis and the English generation.
EngineStages MakeLibraryStages();
