/*
 * Defines the two shared stage pointers, both null at program start.
 */
#include "pipeline/CurrentStages.h"

AnalysisStage* g_currentAnalyzer = nullptr;
GenerationStage* g_currentGenerator = nullptr;
