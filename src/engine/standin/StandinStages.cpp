#include "standin/StandinStages.h"

#include "pipeline/EngineStatus.h"
#include "pipeline/JEJob.h"
#include "analysis/BuiltinEntries.h"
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

void StandinAnalysis::PrepareRules(DictionarySetStage& dictionaries)
{
    if (auto* set = dynamic_cast<JDDictSet*>(&dictionaries))
        InstallBuiltinRules(*set);
}

void AppendChildren(PhraseNode& parent, const std::vector<PhraseNode*>& children)
{
    for (PhraseNode* child : children) {
        PhraseNode* before = parent.lastSentinel->prev;
        before->next = child;
        child->prev = before;
        child->next = parent.lastSentinel;
        parent.lastSentinel->prev = child;
        child->parent = &parent;
    }
}

PhraseNode* StandinAnalysis::Analyze(JEJob& job, BData* result, int, bool, bool, const PhraseSpanList&)
{
    m_analyzer.ResetPool();
    std::vector<PhraseNode*> phrases;
    try {
        for (const BData* node = result; node != nullptr; node = node->next) {
            PhraseNode* phrase = m_analyzer.NewPhrase();
            phrase->kind = PhraseNode::kChartPhrase;
            phrase->data.CopyFrom(*node);
            const std::size_t start = std::min<std::size_t>(node->start, job.workingText.size());
            phrase->text1 = job.workingText.substr(start, node->end > start ? node->end - start : 0);
            phrases.push_back(phrase);
        }
    } catch (...) {
        FreeNodeTree(result);
        throw;
    }
    FreeNodeTree(result);
    m_analyzer.NewRoot();
    AppendChildren(*m_analyzer.GetRoot(), phrases);
    return m_analyzer.GetRoot();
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
    for (const PhraseNode* phrase = tree->FirstChild(); IsRealPhrase(phrase); phrase = phrase->next)
        english->words.push_back(RomaniseKana(phrase->text1));
    return english;
}

SentenceWordList* StandinGeneration::BuildWordList(PhraseNode* tree, EnglishNode* english)
{
    auto* list = new SentenceWordList;
    for (const PhraseNode* phrase = tree->FirstChild(); IsRealPhrase(phrase); phrase = phrase->next)
        list->sourceWords.push_back(SentenceWordList::SourceWord{phrase->data.start, phrase->data.end - phrase->data.start});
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
    stages.analysis = std::make_unique<StandinAnalysis>();
    stages.generation = std::make_unique<StandinGeneration>();
    return stages;
}
