#pragma once

#include "pipeline/EngineStages.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Pipeline stages for the engine's tests: the library's front end and dictionary set and the
// stand-ins, with hooks that make a chosen step fail, throw or report what it was given. Reset them
// with ResetStageHooks.
struct StageHooks {
    // Initialisation step that answers false ("OpenSystemDictionaries", "CreateKakariDB", ...).
    std::string failingInitStep;
    // Initialisation step that throws instead.
    std::string throwingInitStep;
    // Stamp of the system dictionaries.
    std::string stamp;
    // Runs while the driver still owns the morphological result.
    std::function<void()> beforeHandover;
    // Runs inside the analysis, after it took the morphological result.
    std::function<void()> duringAnalysis;
    // Runs at the start of every English generation (once per candidate).
    std::function<void()> duringGeneration;
    // Number of analysis results; result i > 0 ends with an extra phrase "alt<i>".
    int resultCount = 1;
    bool noTree = false;
    bool noMorphemes = false;
    bool noEnglish = false;
    bool noWordList = false;
    int assembleResult = 0;
    // The segmented flag the analysis was given.
    bool analysedSegmented = false;
    // The candidate count the analysis was told.
    int candidateCount = 0;
    // The boundary marks the morphology was given last.
    std::vector<BoundaryMark> boundaryMarks;
};

StageHooks& Hooks();
void ResetStageHooks();
EngineStages MakeTestStages();

// A morphology of one node per run of one script (hiragana runs verbs, the others nouns), for
// tests of the stages around it.
std::unique_ptr<MorphologyStage> MakeScriptRunMorphology();
