#include "standin/StandinStages.h"

#include "morph/JEMorph.h"
#include "pipeline/EngineStatus.h"
#include "pipeline/JEJob.h"
#include "analysis/KakariAnalysisStage.h"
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

namespace {

void VisitInOrder(const PhraseNode& node, const std::function<void(const PhraseNode&)>& visit)
{
    for (const PhraseNode* child = node.FirstChild(); IsRealPhrase(child); child = child->next)
        VisitInOrder(*child, visit);
    if (node.data.subResult != nullptr)
        ForEachPhrase(node.data.subResult, visit);
    else
        visit(node);
}

}  // namespace

void ForEachPhrase(const PhraseNode* root, const std::function<void(const PhraseNode&)>& visit)
{
    if (root == nullptr)
        return;
    for (const PhraseNode* top = root->FirstChild(); IsRealPhrase(top); top = top->next)
        VisitInOrder(*top, visit);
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
    ForEachPhrase(tree, [english](const PhraseNode& phrase) { english->words.push_back(RomaniseKana(phrase.text1)); });
    return english;
}

SentenceWordList* StandinGeneration::BuildWordList(PhraseNode* tree, EnglishNode* english)
{
    auto* list = new SentenceWordList;
    ForEachPhrase(tree, [list](const PhraseNode& phrase) {
        list->sourceWords.push_back(SentenceWordList::SourceWord{phrase.data.start, phrase.data.end - phrase.data.start});
    });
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
    stages.analysis = std::make_unique<KakariAnalysisStage>();
    stages.generation = std::make_unique<StandinGeneration>();
    return stages;
}
