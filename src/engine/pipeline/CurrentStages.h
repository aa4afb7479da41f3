#pragma once

#include "pipeline/EngineStages.h"

// The stages of the engine that eg_init made, null when there is none: the job reaches the
// analysis of its sentence and the generation of its result text through these.
extern AnalysisStage* g_currentAnalyzer;
extern GenerationStage* g_currentGenerator;
