/*
 * Drives a translation job through the engine's stages: input preparation, morphology, sentence
 * analysis, English generation and result text. Init loads the tables and dictionaries in order
 * and marks the engine ready near its end; Translate then runs the stages and turns exceptions
 * into status codes. SelectTranslation regenerates another candidate from the analysis kept by the
 * last run, so it must follow the Translate of the same job. Without a target text, the source is
 * prepared at unchanged length, so byte positions keep matching the caller's text.
 */
#include "api/JEEngine.h"

#include "api/TranslationOptions.h"

#include "analysis/KakariAnalysisStage.h"
#include "base/DateCode.h"
#include "pipeline/JEException.h"
#include "pipeline/JEJob.h"
#include "dict/SemanticFeature.h"
#include "generate/WordEquivalents.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <stack>

JEEngine* g_engine = nullptr;
JEJob* g_currentJob = nullptr;
DictionarySetStage* g_currentDictSet = nullptr;

namespace {

// The build date that the version text carries.
constexpr int kBuildYear = 2019;
constexpr int kBuildMonth = 4;
constexpr int kBuildDay = 1;
constexpr int kBuildHour = 12;

// The id lies in the range IsClass1 accepts, so text between \[ and \] gets masked; text between
// \{ and \} gets id 0 and stays readable.
constexpr int kEscapeSpanId = 1000;

std::string SystemFolderOf(const std::string& dataFolder)
{
    // dataFolder must not be empty, because back() is undefined on an empty string; Init checks
    // this first. "/data" gives "/data/sys/".
    return dataFolder + (dataFolder.back() == '/' ? "" : "/") + "sys/";
}

[[noreturn]] void Fail(int code)
{
    throw JEException{code};
}

bool IsClass1(int code)
{
    return code == 12 || (code >= 1000 && code <= 1999);
}

// Overwrites a two-byte marker instead of erasing it, so later offsets stay valid.
void Blank(std::string& text, std::size_t at)
{
    text[at] = ' ';
    text[at + 1] = ' ';
}

}  // namespace

JEEngine::JEEngine(EngineStages stages) : m_stages(std::move(stages)) {}

JEEngine::~JEEngine()
{
    if (m_initialised) {
        m_stages.dictionaries->CloseAll();
        if (g_currentDictSet == m_stages.dictionaries.get())
            g_currentDictSet = nullptr;
        m_stages.morphology->FreeWordCostRules();
        m_stages.generation->FreeEnglishRelativeTable();
        m_stages.analysis->FreeKakariDB();
        m_stages.analysis->FreeAdverbSenses();
        if (g_currentAnalyzer == m_stages.analysis.get())
            g_currentAnalyzer = nullptr;
    }
}

int JEEngine::Init(const char* dataFolder)
{
    if (dataFolder == nullptr || *dataFolder == '\0')
        return -1;
    // Set before the first load, so the destructor also releases what a partly failed Init had
    // loaded.
    m_initialised = true;
    g_currentDictSet = m_stages.dictionaries.get();
    m_systemFolder = SystemFolderOf(dataFolder);

    DictionarySetStage& dictionaries = *m_stages.dictionaries;
    if (!dictionaries.SetSystemDir(m_systemFolder))
        return -1;
    const MtbFile& tables = dictionaries.TableFile();
    LoadSemanticFeatureTable(tables);
    if (!dictionaries.OpenSystemDictionaries("01"))
        return -1;
    if (!m_stages.generation->LoadEnglishRelativeTable(tables))
        return -1;
    // The lists of supplied subjects and objects offer the caller's subject and object lists.
    SetChoiceListSource([](bool objects) { return (objects ? GetObjectEntries() : GetSubjectEntries()).entries; });
    if (!m_stages.analysis->CreateKakariDB(tables))
        return -1;
    m_stages.analysis->LoadAdverbSenses(tables);
    if (!dictionaries.OpenWordFormDict(""))
        return -1;
    m_stages.generation->SetDictionaries(dictionaries);
    if (!LoadConfigTable(tables))
        return -1;
    if (IsJCMode())
        m_stages.morphology->LoadHanziTable(tables);
    if (!m_stages.morphology->LoadMorphTables(dictionaries))
        return -1;
    m_stages.analysis->PrepareRules(dictionaries);

    g_currentAnalyzer = m_stages.analysis.get();
    SetCallback(nullptr);
    // Reached only when every load whose answer is checked has succeeded; an earlier return leaves
    // the flag untouched.
    m_ready = true;
    char version[kMaxVersionTextSize];
    m_versionText = GetVersionString(version);
    m_stages.generation->SetVersionText(m_versionText);
    return 0;
}

JEEngine::ProgressCallback JEEngine::SetCallback(ProgressCallback callback)
{
    const ProgressCallback previous = m_callback;
    m_callback = callback;
    // The progress callback reaches the analyser only when the stage is a KakariAnalysisStage;
    // with another stage it is merely remembered.
    if (auto* analysis = dynamic_cast<KakariAnalysisStage*>(m_stages.analysis.get()))
        analysis->Analyzer().SetCallback(callback ? JEKakari::Callback(callback) : JEKakari::Callback());
    return previous;
}

int JEEngine::Translate(JEJob& job, const AnalysisHints* hints)
{
    // Holds the morpheme sequence while this side owns it. RunStages sets it to null on hand-over,
    // so a later failure does not free it here again.
    BData* pending = nullptr;
    int code = EG_OK;
    try {
        RunStages(job, hints, pending);
    } catch (const JEException& e) {
        code = e.code;
    } catch (const std::exception&) {
        code = EG_ERR_PIPELINE;
    } catch (...) {
        code = EG_ERR_PIPELINE;
    }
    if (code != EG_OK)
        FreeNodeTree(pending);
    return code;
}

void JEEngine::RunStages(JEJob& job, const AnalysisHints* hints, BData*& pending)
{
    FrontEndStage& frontEnd = *m_stages.frontEnd;
    MorphologyStage& morphology = *m_stages.morphology;
    AnalysisStage& analysis = *m_stages.analysis;
    GenerationStage& generation = *m_stages.generation;

    const int prepared = PrepareJobInput(job);
    if (prepared < 0)
        Fail(prepared);
    ApplyJobSubjectMode(job.mode >> 4);
    const std::vector<BoundaryMark> breaks = generation.CollectBreakPositions(job, hints);

    pending = morphology.AnalyzeMorphemes(job.workingText, breaks);
    if (pending == nullptr)
        Fail(EG_ERR_PIPELINE);
    morphology.MakeMorphemeList(job, pending);
    frontEnd.MatchCallerRanges(pending, job);
    const bool segmented = job.callerSegmentation != nullptr;
    if (segmented) {
        BData* trimmed = frontEnd.TrimSegmentSpaces(pending, job);
        pending = trimmed;
        if (pending == nullptr)
            Fail(EG_ERR_PIPELINE);
    }
    analysis.SetAnalysisHints(hints, job.mode);
    analysis.SegmentSentence(job, pending, job.workingSourceSpans);
    analysis.SetCandidateCount(job.candidateCount);

    // Analyze takes over the sequence; clearing pending first keeps Translate from freeing it too
    // if Analyze throws.
    BData* handedOver = pending;
    pending = nullptr;
    const bool paired = job.PrepareResult();
    PhraseNode* tree = analysis.Analyze(job, handedOver, job.mode, segmented, paired, job.workingSourceSpans);
    if (tree == nullptr)
        Fail(EG_ERR_PIPELINE);
    if (const BData* revised = analysis.RevisedResult())
        morphology.MakeMorphemeList(job, revised);

    EnglishNode* english = generation.Generate(tree);
    if (english == nullptr)
        Fail(EG_ERR_PIPELINE);
    SentenceWordList* list = generation.BuildWordList(tree, english);
    if (list == nullptr)
        Fail(EG_ERR_PIPELINE);
    job.SetResult(list);
    analysis.SetAnalysisHints(nullptr, 0);
    generation.SetSources(*list, segmented, job.keepCase, 0, tree, english);
    if (job.BuildResultText() < 0)
        Fail(EG_ERR_PIPELINE);
    if (segmented && !frontEnd.MapResultSpans(job))
        Fail(EG_ERR_PIPELINE);
}

// Leaves the result text unbuilt; the caller runs BuildResultText. Every error return comes before
// SetResult, so the job then keeps its previous result.
int JEEngine::SelectTranslation(JEJob& job, int i)
{
    try {
        return RegenerateCandidate(job, i);
    } catch (const JEException& e) {
        return e.code;
    } catch (...) {
        return EG_ERR_MEMORY;
    }
}

int JEEngine::RegenerateCandidate(JEJob& job, int i)
{
    AnalysisStage& analysis = *m_stages.analysis;
    GenerationStage& generation = *m_stages.generation;
    analysis.SelectResult(i);
    PhraseNode* tree = analysis.GetSelectedResult();
    if (tree == nullptr)
        return EG_ERR_DICT_NUMBER;
    EnglishNode* english = generation.Generate(tree);
    if (english == nullptr)
        return EG_ERR_MEMORY;
    SentenceWordList* list = generation.BuildWordList(tree, english);
    if (list == nullptr)
        return EG_ERR_MEMORY;
    // The caller segmentation went into the analysed sequence; its segments tell that there was one.
    const bool segmented = job.hasTargetText && job.segmentCount > 0;
    generation.SetSources(*list, segmented, job.keepCase, i, tree, english);
    job.SetResult(list);
    return EG_OK;
}

// Turns the source text into workingText and collects spans and masked ranges. A leading \C sets
// keepCase, while bracket and brace escapes mark spans; their markers become blanks of equal
// length. A job with target text goes to PrepareTargetSegments and skips all of this.
int JEEngine::PrepareJobInput(JEJob& job)
{
    if (job.hasTargetText)
        return PrepareTargetSegments(job);

    std::string text = job.sourceText;
    job.keepCase = false;
    if (text.size() >= 2 && text[0] == '\\' && text[1] == 'C') {
        job.keepCase = true;
        Blank(text, 0);
    }
    // Escapes count only when the caller gave no spans of its own, so the two ways of marking are
    // not mixed.
    const bool escapesAllowed = job.sourceSpans.Empty();
    std::stack<std::size_t> openBraces;
    std::size_t at = 0;
    while (at < text.size()) {
        // Steps by whole characters, since the second byte of a Shift-JIS character can equal a
        // backslash. A width of 0 still advances by 1, so the loop ends.
        const std::size_t width = SJISCharAtByte(text, at).Length();
        if (text[at] != '\\' || at + 1 >= text.size()) {
            at += width == 0 ? 1 : width;
            continue;
        }
        const char next = text[at + 1];
        if (escapesAllowed && next == '[') {
            const int close = SJISFind(text, "\\]", at + 2);
            if (close >= 0) {
                const auto end = static_cast<std::size_t>(close) + 2;
                Blank(text, at);
                Blank(text, static_cast<std::size_t>(close));
                // The span includes both markers: in a\[bc\]d, at is 1, close 5 and end 7, giving
                // start 1 and length 6.
                job.workingSourceSpans.Add(kEscapeSpanId, static_cast<std::uint32_t>(at),
                                           static_cast<std::uint32_t>(end - at), 0);
                at = end;
                continue;
            }
        } else if (escapesAllowed && next == '{') {
            openBraces.push(at);
            at += 2;
            continue;
        } else if (escapesAllowed && next == '}' && !openBraces.empty()) {
            const std::size_t open = openBraces.top();
            openBraces.pop();
            Blank(text, open);
            Blank(text, at);
            job.workingSourceSpans.Add(0, static_cast<std::uint32_t>(open + 2), static_cast<std::uint32_t>(at - open), 0);
            at += 2;
            continue;
        }
        // Skips the character after the backslash as well, so in \\[ the second backslash does not
        // open a span.
        at += 1 + SJISCharAtByte(text, at + 1).Length();
    }

    job.maskedRanges.clear();
    for (const PhraseSpan& span : job.workingSourceSpans.spans) {
        // Summed in 64 bits so a large start plus length cannot wrap round and pass the check.
        // Empty spans and spans past the text are ignored.
        const std::uint64_t end = static_cast<std::uint64_t>(span.start) + span.length;
        if (!IsClass1(span.id) || span.start >= end || end > text.size())
            continue;
        job.maskedRanges.push_back(static_cast<int>(span.start));
        job.maskedRanges.push_back(static_cast<int>(end));
        // Each masked byte becomes one z, so a\[bc\]d yields azzzzzzd with the range 1 to 7, end
        // excluded.
        text.replace(span.start, span.length, span.length, 'z');
    }
    job.workingText = text;
    return EG_OK;
}

int JEEngine::PrepareTargetSegments(JEJob& job)
{
    // Drops the earlier segmentation first, so a failing split leaves none behind.
    job.SetCallerSegmentation(nullptr);
    job.segmentCount = 0;
    PhraseSpanList targetOfSpan;
    PhraseSpanList::MapRanges(job.sourceSpans, job.workingSourceSpans, job.workingTargetSpans, targetOfSpan, true);
    const int count = m_stages.frontEnd->SplitSegments(job, targetOfSpan);
    if (count < 0)
        return count;
    job.segmentCount = count;
    // A non-null segmentation is what makes RunStages trim the segments and map the result spans.
    job.SetCallerSegmentation(m_stages.frontEnd->ApplyJoinMarkers(job));
    return EG_OK;
}

char* GetVersionString(char* buffer)
{
    std::string version = "E";
    version += MakeDateCode(kBuildYear, kBuildMonth, kBuildDay, kBuildHour);
    if (g_currentDictSet != nullptr)
        version += g_currentDictSet->Stamp();
    // Cut so that the text and its NUL fit in kMaxVersionTextSize bytes, the room the buffer must
    // have.
    version.resize(std::min<std::size_t>(version.size(), kMaxVersionTextSize - 1));
    std::memcpy(buffer, version.c_str(), version.size() + 1);
    return buffer;
}
