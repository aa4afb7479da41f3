/*
 * Supplies the engine with pipeline stages that a test can steer through one shared StageHooks
 * object. Initialisation steps are answered by Step alone, while the working steps run the base
 * stage and let the hooks interrupt it, replace its answer or record its input. In a translation
 * the morphology cuts the text into a chain of nodes, the analysis turns these into phrase trees
 * that it keeps, and the generation makes English from the selected tree. The hooks are read at
 * the moment of each call, so a test may change them between translations, and they last until
 * ResetStageHooks.
 */
#include "TestStages.h"

#include "api/CallerSegments.h"
#include "dict/JDDictSet.h"
#include "table/HanziTable.h"
#include "pipeline/JEJob.h"
#include "analysis/JEKakari.h"
#include "analysis/KakariAnalysisStage.h"
#include "analysis/PhraseNode.h"
#include "generate/EnglishGenerationStage.h"
#include "generate/EnglishNode.h"
#include "standin/StandinStages.h"
#include "text/SJISText.h"

#include <algorithm>

#include <memory>
#include <stdexcept>

namespace {

StageHooks g_hooks;

// Throwing is checked first, so a name set in both hooks throws. With both hooks empty no name
// matches and the step succeeds. A hook must spell the method name exactly, or it has no effect.
bool Step(const char* name)
{
    if (g_hooks.throwingInitStep == name)
        throw std::runtime_error(name);
    return g_hooks.failingInitStep != name;
}

class TestDictionarySet : public JDDictSet {
public:
    bool OpenSystemDictionaries(const std::string&) override { return Step("OpenSystemDictionaries"); }
    bool OpenWordFormDict(const std::string&) override { return Step("OpenWordFormDict"); }
    std::string Stamp() const override { return g_hooks.stamp; }
};

class TestFrontEnd : public EngineFrontEnd {
public:
    void MatchCallerRanges(BData* result, JEJob& job) override
    {
        // Runs before the base call, so an exception from the hook skips the matching altogether.
        if (g_hooks.beforeHandover)
            g_hooks.beforeHandover();
        EngineFrontEnd::MatchCallerRanges(result, job);
    }
};

// The driver's tests run on a morphology of their own: one node per run of one script.
class ScriptRunMorphology : public MorphologyStage {
public:
    bool LoadMorphTables(DictionarySetStage&) override { return true; }
    // The leading :: selects the free function; the plain name would find this member and call
    // itself without end.
    bool LoadHanziTable(const MtbFile& tables) override { return ::LoadHanziTable(tables); }
    void FreeWordCostRules() override {}
    void SetUnknownWordMode(int mode) override { m_unknownWordMode = mode; }
    int GetUnknownWordMode() const override { return m_unknownWordMode; }
    void SetIgnoreSpace(bool) override {}
    // One node per run of characters of one script (ASCII, half-width katakana, hiragana, katakana,
    // other double-byte); white space separates runs. Hiragana runs are verbs, all others nouns.
    // Null when the text has none.
    BData* AnalyzeMorphemes(const std::string& text, const std::vector<BoundaryMark>& breaks) override;
    void MakeMorphemeList(JEJob& job, const BData* result) override;

private:
    // Stored and handed back only; AnalyzeMorphemes does not consult it.
    int m_unknownWordMode = 1;
};

namespace {

// Space also serves AnalyzeMorphemes as the state in which no run is open.
enum class Script { Space, Ascii, HalfKana, Hiragana, Katakana, Other };

// TestAnalysis gives its extra phrases the same 16 as a literal, so the two must change together.
constexpr std::int32_t kNounCategory = 16;
constexpr std::int32_t kVerbCategory = 33;

Script ScriptOf(const SJISChar& c)
{
    if (c.IsDoubleByte()) {
        if (c.IsFullWidthSpace())
            return Script::Space;
        if (c.IsHiragana())
            return Script::Hiragana;
        if (c.IsKatakana())
            return Script::Katakana;
        return Script::Other;
    }
    if (c.IsHalfWidthKatakana())
        return Script::HalfKana;
    const unsigned char b = c.Byte(0);
    // Bytes 0x21 to 0x7E count as ASCII, punctuation included, so "abc!" is one run. Control
    // characters and other single bytes fall under Space and get no node.
    return b > 0x20 && b < 0x7F ? Script::Ascii : Script::Space;
}

}  // namespace

BData* ScriptRunMorphology::AnalyzeMorphemes(const std::string& text, const std::vector<BoundaryMark>&)
{
    BData* first = nullptr;
    BData* last = nullptr;
    Script current = Script::Space;
    for (std::size_t at = 0; at < text.size();) {
        const SJISChar c = SJISCharAtByte(text, at);
        // A character of length 0 still advances one byte, otherwise the loop would not end.
        const std::size_t width = std::max<std::size_t>(c.Length(), 1);
        const Script script = ScriptOf(c);
        // Extends the open run. Here last cannot be null: current leaves Space only after a node
        // was made. Script::Other is kept out, so each such character, a kanji for instance, gets
        // a node of its own.
        if (script != Script::Space && script == current && script != Script::Other) {
            last->end = static_cast<std::uint32_t>(at + width);
        } else if (script != Script::Space) {
            BData* node = NewBData();
            node->start = static_cast<std::uint32_t>(at);
            // Offsets are bytes and end is exclusive: "abc def" gives 0 to 3 and 4 to 7.
            node->end = static_cast<std::uint32_t>(at + width);
            node->category = script == Script::Hiragana ? kVerbCategory : kNounCategory;
            (last == nullptr ? first : last->next) = node;
            last = node;
        }
        // Set for white space too, which closes the run; without it "abc def" would become one
        // node.
        current = script;
        at += width;
    }
    return first;
}

// The node offsets index job.workingText, so result must have been made from that same text. For
// "abc def" the records are "abc" at 0 and "def" at 4, each of length 3. A null result leaves the
// list empty.
void ScriptRunMorphology::MakeMorphemeList(JEJob& job, const BData* result)
{
    job.morphemes.clear();
    for (const BData* node = result; node != nullptr; node = node->next)
        job.morphemes.push_back(
            MorphemeRecord(job.workingText.substr(node->start, node->end - node->start),
                           job.workingText.substr(node->start, node->end - node->start), 0, "",
                           static_cast<std::int32_t>(node->start), static_cast<std::int32_t>(node->end - node->start)));
}

class TestMorphology : public ScriptRunMorphology {
public:
    bool LoadMorphTables(DictionarySetStage&) override { return Step("LoadMorphTables"); }
    BData* AnalyzeMorphemes(const std::string& text, const std::vector<BoundaryMark>& breaks) override
    {
        // Recorded before the noMorphemes check, so the marks are known even when no nodes are
        // returned.
        g_hooks.boundaryMarks = breaks;
        return g_hooks.noMorphemes ? nullptr : ScriptRunMorphology::AnalyzeMorphemes(text, breaks);
    }
};

class TestAnalysis : public KakariAnalysisStage {
public:
    bool CreateKakariDB(const MtbFile&) override { return Step("CreateKakariDB"); }
    // Only recorded; the base class is not told.
    void SetCandidateCount(int count) override { g_hooks.candidateCount = count; }
    PhraseNode* Analyze(JEJob& job, BData* result, int mode, bool segmented, bool paired,
                        const PhraseSpanList& spans) override
    {
        g_hooks.analysedSegmented = segmented;
        PhraseNode* first = KakariAnalysisStage::Analyze(job, result, mode, segmented, paired, spans);
        // Frees the trees of the previous sentence, so pointers from an earlier GetSelectedResult
        // must no longer be used. If the base analysis returned null, the list stays empty and so
        // does the answer.
        m_results.clear();
        for (int i = 0; i < g_hooks.resultCount && first != nullptr; ++i) {
            // Result i copies the analysis's phrases in sentence order, flat under a root; results
            // after the first end in one more noun phrase "alt<i>".
            auto root = std::make_unique<Tree>();
            ForEachPhrase(first, [&root](PhraseNode& phrase) {
                auto* copy = new PhraseNode();
                copy->kind = PhraseNode::kChartPhrase;
                copy->CopyFrom(phrase);
                // The tree takes the copy over; its destructor deletes it.
                root->root.AppendChild(copy);
            });
            if (i > 0) {
                auto* extra = new PhraseNode();
                extra->kind = PhraseNode::kChartPhrase;
                extra->text1 = "alt" + std::to_string(i);
                extra->data.category = 16;
                root->root.AppendChild(extra);
            }
            m_results.push_back(std::move(root));
        }
        m_selected = 0;
        // Runs after the results are stored, so an exception thrown here leaves them in place.
        if (g_hooks.duringAnalysis)
            g_hooks.duringAnalysis();
        return g_hooks.noTree ? nullptr : GetSelectedResult();
    }
    // An index out of range selects result 0.
    void SelectResult(int i) override { m_selected = i >= 0 && i < static_cast<int>(m_results.size()) ? i : 0; }
    PhraseNode* GetSelectedResult() override { return m_results.empty() ? nullptr : &m_results[m_selected]->root; }
    int GetTranslationCount() const override { return static_cast<int>(m_results.size()); }

private:
    // A root of its own whose children are deleted with it.
    struct Tree {
        Tree() { root.kind = PhraseNode::kRoot; }
        // The root is a member of Tree and not allocated by itself, so deletion starts at its
        // first child.
        ~Tree() { DeletePhraseTree(root.firstSentinel->next); }
        PhraseNode root;
    };
    // Held by pointer so that a root keeps its address while the vector grows.
    std::vector<std::unique_ptr<Tree>> m_results;
    std::size_t m_selected = 0;
};

class TestGeneration : public EnglishGenerationStage {
public:
    bool LoadEnglishRelativeTable(const MtbFile&) override { return Step("LoadEnglishRelativeTable"); }
    EnglishNode* Generate(PhraseNode* tree) override
    {
        if (g_hooks.duringGeneration)
            g_hooks.duringGeneration();
        return g_hooks.noEnglish ? nullptr : EnglishGenerationStage::Generate(tree);
    }
    SentenceWordList* BuildWordList(PhraseNode* tree, EnglishNode* english) override
    {
        if (g_hooks.noWordList) {
            // The call hands english over, so leaving without the base call means deleting it
            // here.
            delete english;
            return nullptr;
        }
        return EnglishGenerationStage::BuildWordList(tree, english);
    }
    int AssembleTargetText(SentenceWordList& list, std::string& text) override
    {
        // The base runs even when the hook replaces its result, so text is filled either way.
        const int result = EnglishGenerationStage::AssembleTargetText(list, text);
        return g_hooks.assembleResult != 0 ? g_hooks.assembleResult : result;
    }
};

}  // namespace

StageHooks& Hooks()
{
    return g_hooks;
}

void ResetStageHooks()
{
    // Assigns in place, so references from Hooks stay valid; recorded values are cleared as well.
    g_hooks = StageHooks{};
}

EngineStages MakeTestStages()
{
    EngineStages stages;
    stages.dictionaries = std::make_unique<TestDictionarySet>();
    stages.frontEnd = std::make_unique<TestFrontEnd>();
    stages.morphology = std::make_unique<TestMorphology>();
    stages.analysis = std::make_unique<TestAnalysis>();
    stages.generation = std::make_unique<TestGeneration>();
    return stages;
}

std::unique_ptr<MorphologyStage> MakeScriptRunMorphology()
{
    return std::make_unique<ScriptRunMorphology>();
}
