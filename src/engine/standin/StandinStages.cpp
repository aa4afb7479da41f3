#include "standin/StandinStages.h"

#include "morph/JEMorph.h"
#include "pipeline/EngineStatus.h"
#include "pipeline/JEJob.h"
#include "dict/JDDictSet.h"
#include "standin/KanaRomaniser.h"
#include "standin/StandinRecords.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cctype>

void DeleteSentenceWordList(SentenceWordList* list)
{
    delete list;
}

bool StandinDictionarySet::SetSystemDir(const std::string& folder)
{
    if (!m_folder.empty())
        return false;
    for (const char* name : {"jesyst.mtb", "jcsyst.mtb", "jksyst.mtb", "jtsyst.mtb"}) {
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

PhraseNode* StandinAnalysis::Analyze(JEJob& job, BData* result, int, bool, bool, const PhraseSpanList&)
{
    auto tree = std::make_unique<PhraseNode>();
    for (const BData* node = result; node != nullptr; node = node->next) {
        // The caller segmentation node carries the template, which the stand-in generation cannot fill.
        if ((node->flags & BData::kCallerSegment) != 0)
            continue;
        tree->phrases.push_back(
            PhraseNode::Phrase{node->start, node->end - node->start, job.workingText.substr(node->start, node->end - node->start)});
    }
    FreeNodeTree(result);
    m_result = std::move(tree);
    return m_result.get();
}

std::vector<BreakMark> StandinGeneration::CollectBreakPositions(const JEJob& job, const AnalysisHints*)
{
    std::vector<BreakMark> marks;
    for (const PhraseSpan& span : job.workingSourceSpans.spans) {
        marks.push_back(BreakMark{1, static_cast<int>(span.start)});
        marks.push_back(BreakMark{1, static_cast<int>(span.start + span.length)});
    }
    for (int i = 0; i < job.segmentCount; ++i) {
        const SegmentRecord& segment = job.segments[static_cast<std::size_t>(i)];
        marks.push_back(BreakMark{2, segment.sourceEnd});
        marks.push_back(BreakMark{3, segment.sourceStart});
    }
    return marks;
}

EnglishNode* StandinGeneration::Generate(PhraseNode* tree)
{
    auto* english = new EnglishNode;
    for (const auto& phrase : tree->phrases)
        english->words.push_back(RomaniseKana(phrase.text));
    return english;
}

SentenceWordList* StandinGeneration::BuildWordList(PhraseNode* tree, EnglishNode* english)
{
    auto* list = new SentenceWordList;
    for (const auto& phrase : tree->phrases)
        list->sourceWords.push_back(SentenceWordList::SourceWord{phrase.start, phrase.length});
    list->targetWords = english->words;
    list->english.reset(english);
    return list;
}

void StandinGeneration::SetSources(SentenceWordList& list, bool segmented, bool keepCase, int candidate,
                                   PhraseNode* tree, EnglishNode*)
{
    list.segmented = segmented;
    list.keepCase = keepCase;
    list.candidate = candidate;
    list.tree = tree;
}

int StandinGeneration::AssembleTargetText(const SentenceWordList& list, std::string& text)
{
    text.clear();
    for (const auto& word : list.targetWords) {
        if (!text.empty())
            text += ' ';
        text += word;
    }
    if (!list.keepCase && !text.empty() && std::islower(static_cast<unsigned char>(text[0])))
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return EG_OK;
}

EngineStages MakeStandinStages()
{
    EngineStages stages;
    stages.dictionaries = std::make_unique<JDDictSet>();
    stages.morphology = std::make_unique<JEMorph>();
    stages.analysis = std::make_unique<StandinAnalysis>();
    stages.generation = std::make_unique<StandinGeneration>();
    return stages;
}
