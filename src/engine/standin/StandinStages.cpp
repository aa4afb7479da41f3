#include "standin/StandinStages.h"

#include "pipeline/EngineStatus.h"
#include "pipeline/JEJob.h"
#include "analysis/KakariAnalysisStage.h"
#include "dict/JDDictSet.h"
#include "standin/KanaRomaniser.h"
#include "standin/StandinRecords.h"
#include "standin/StandinTextSteps.h"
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

int StandinFrontEnd::SplitSegments(JEJob& job, const PhraseSpanList& targetOfSpan)
{
    std::string working(job.sourceText.size(), ' ');
    int count = 0;
    for (std::size_t i = 0; i < job.workingSourceSpans.Size() && i < targetOfSpan.Size(); ++i) {
        if (targetOfSpan[i].id == -1)
            continue;
        if (count == JEJob::kMaxSegments)
            return EG_ERR_TOO_MANY_SPANS;
        const PhraseSpan& source = job.workingSourceSpans[i];
        job.segments[static_cast<std::size_t>(count)] = SegmentRecord{source, targetOfSpan[i], {}};
        working.replace(source.start, source.length, job.sourceText, source.start, source.length);
        ++count;
    }
    job.workingText = working;
    return count;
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
        const PhraseSpan& source = job.segments[static_cast<std::size_t>(i)].source;
        marks.push_back(BreakMark{2, static_cast<int>(source.start + source.length)});
        marks.push_back(BreakMark{3, static_cast<int>(source.start)});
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
    stages.frontEnd = std::make_unique<StandinFrontEnd>();
    stages.morphology = std::make_unique<JEMorph>(std::make_unique<StandinTextSteps>());
    stages.analysis = std::make_unique<KakariAnalysisStage>();
    stages.generation = std::make_unique<StandinGeneration>();
    return stages;
}
