/*
 * Runs one analysis of an input text and keeps what it leaves behind: the results with their
 * selection, the child analyzers and the current alternative of each phrase slot. Analyze turns
 * the morpheme tree into a chart, searches it and completes the leading result. The slot functions
 * let a caller walk leftwards over the phrases and step through their alternatives. Cost and
 * candidate limits come in through the shared AnalysisValues and are back at zero when Analyze
 * returns.
 */
#include "analysis/AnalysisValues.h"
#include "analysis/JEKakari.h"
#include "pipeline/JEException.h"

#include <algorithm>

namespace {

constexpr int kStoppedByCaller = -3000;
constexpr int kStoppedByCallerHard = -3001;

}  // namespace

PhraseNode* JEKakari::Analyze(const std::string& text, BData* morph, int mode, int sw, bool spansGiven,
                              bool rangesGiven, const PhraseSpanList& segments)
{
    AnalysisValues& values = Analysis();
    m_inputText = text;
    DeleteChildren();
    const std::int32_t acceptable = values.acceptableCost;
    const std::int32_t perPhrase = values.candidatesPerPhrase;
    m_spansGiven = spansGiven;
    m_rangesGiven = rangesGiven;
    // The incoming limits are parked in locals so that BuildChart runs with both at zero; they
    // come back just for Search.
    values.acceptableCost = 0;
    values.candidatesPerPhrase = 0;
    FreeNodeTree(m_morphCopy);
    m_morphCopy = CloneNodeTree(morph);
    PhraseNode* tree = nullptr;
    try {
        BData* chart = BuildChart(morph, segments);
        m_bracketMode = sw == kBracketSwitch;
        if (chart != nullptr) {
            values.acceptableCost = acceptable;
            values.candidatesPerPhrase = perPhrase;
            // Only the low four bits of mode reach the search: 0x13 arrives as 3, while
            // lastAnalysisMode below keeps 0x13.
            tree = Search(chart, mode & 15, segments);
        }
    } catch (...) {
        // Without this, an exception from the search would leave the restored limits behind in the
        // shared values.
        values.acceptableCost = 0;
        values.candidatesPerPhrase = 0;
        throw;
    }
    if (tree != nullptr && !m_results.empty()) {
        // The first result goes to generation finished; the others are finished when selected.
        SelectResult(0);
        tree = m_results.front().tree;
    }
    // Must read the limit before it is cleared below. Zero, which also remains when no chart was
    // built, is recorded as 100.
    values.lastCandidatesPerPhrase = values.candidatesPerPhrase == 0 ? 100 : values.candidatesPerPhrase;
    const AnalysisResult* selected = tree != nullptr ? GetSelectedResult() : nullptr;
    values.lastResultCost = selected != nullptr ? selected->cost : 0;
    values.lastAnalysisMode = mode;
    values.acceptableCost = 0;
    values.candidatesPerPhrase = 0;
    return tree;
}

// Hands the chart over and forgets it, so a second call returns null until the member is set
// again.
BData* JEKakari::TakeChart()
{
    BData* chart = m_passTree;
    m_passTree = nullptr;
    return chart;
}

// An index outside the list falls back to 0: with three results, -1 and 3 both select the first.
// The finished flag keeps a tree from being finished twice.
void JEKakari::SelectResult(int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= m_results.size())
        i = 0;
    m_selectedResult = i;
    if (m_results.empty())
        return;
    AnalysisResult& result = m_results[static_cast<std::size_t>(i)];
    if (!result.finished) {
        FinishResult(result.tree);
        result.finished = true;
    }
}

AnalysisResult* JEKakari::GetSelectedResult()
{
    if (m_results.empty())
        return nullptr;
    return &m_results[static_cast<std::size_t>(m_selectedResult)];
}

void JEKakari::ResetSearch()
{
    Analysis().recordedStructureCount = 0;
    Analysis().costedStructureCount = 0;
    for (AnalysisResult& result : m_results)
        DeleteStructure(result.tree);
    m_results.clear();
    m_selectedResult = 0;
    ResetPool();
}

// The reference is to one member buffer that the next call overwrites, so copy the text to keep
// it. The test on pos keeps substr from throwing when pos lies beyond the end.
const std::string& JEKakari::InputSubstring(std::size_t pos, std::size_t len)
{
    m_substring = pos < m_inputText.size() ? m_inputText.substr(pos, len) : std::string();
    return m_substring;
}

JEKakari::Callback JEKakari::SetCallback(Callback callback)
{
    Callback previous = m_callback;
    m_callback = callback;
    for (auto& child : m_children)
        child->SetCallback(callback);
    return previous;
}

// Answers 1 and 2 unwind the work by exception; any other answer lets it continue.
void JEKakari::PollCallback() const
{
    if (!m_callback)
        return;
    const int answer = m_callback();
    if (answer == 1)
        throw JEException{kStoppedByCaller};
    if (answer == 2)
        throw JEException{kStoppedByCallerHard};
}

JEKakari& JEKakari::NewChild()
{
    // The first child of analyzer 2 gets 201 and the next 202.
    const std::int32_t id = m_children.empty() ? m_id * 100 + 1 : m_children.back()->Id() + 1;
    auto child = std::make_unique<JEKakari>(m_dictSet, id);
    child->SetCallback(m_callback);
    child->m_inputText = m_inputText;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

void JEKakari::DeleteChildren()
{
    m_children.clear();
}

// Here k is a node number, not an offset in the slot; -1 and -2 mean first and last. In a slot
// spanning 4 to 6, -2 selects 6 and 7 changes nothing.
void JEKakari::SetCurrent(std::int32_t p, std::int32_t k)
{
    if (p < 0 || p >= m_phraseCount)
        return;
    PhraseSlot& slot = m_phraseSlots[static_cast<std::size_t>(p)];
    if (k == -1)
        k = slot.first;
    else if (k == -2)
        k = slot.last;
    if (k >= slot.first && k <= slot.last)
        slot.current = k;
}

PhraseNode* JEKakari::ResetPhrase(const PhraseNode* node)
{
    if (!IsRealPhrase(node) || node->index >= m_phraseCount)
        return nullptr;
    PhraseSlot& slot = m_phraseSlots[static_cast<std::size_t>(node->index)];
    slot.current = slot.first;
    return NodeAt(slot.first);
}

// In a slot spanning 4 to 6 with 4 current, successive calls give 5, 6, then null with 4 current
// again, so a finished loop leaves the slot rewound.
PhraseNode* JEKakari::NextAlternative(const PhraseNode* node)
{
    if (!IsRealPhrase(node) || node->index >= m_phraseCount)
        return nullptr;
    PhraseSlot& slot = m_phraseSlots[static_cast<std::size_t>(node->index)];
    if (slot.current + 1 <= slot.last) {
        ++slot.current;
        return NodeAt(slot.current);
    }
    slot.current = slot.first;
    return nullptr;
}

// A chained predecessor is returned with its slot untouched; otherwise the phrase to the left is
// rewound to its first alternative. PreviousNodeNoReset keeps that phrase's current choice
// instead.
PhraseNode* JEKakari::PreviousNode(const PhraseNode* node)
{
    if (node == nullptr)
        return nullptr;
    if (node->prevChain != nullptr)
        return node->prevChain;
    const std::int32_t p = node->index - 1;
    if (p < 0 || p >= m_phraseCount)
        return nullptr;
    SetCurrent(p, -1);
    return CurrentNode(p);
}

PhraseNode* JEKakari::PreviousNodeNoReset(const PhraseNode* node) const
{
    if (node == nullptr)
        return nullptr;
    if (node->prevChain != nullptr)
        return node->prevChain;
    return node->index - 1 >= 0 ? CurrentNode(node->index - 1) : nullptr;
}

// Rewinds the slot but returns the node passed in, detached from earlier links after the root has
// been detached.
PhraseNode* JEKakari::PrepareStart(PhraseNode* node)
{
    if (!IsRealPhrase(node))
        return nullptr;
    ResetPhrase(node);
    if (m_root != nullptr)
        m_root->ResetAndDetach();
    node->ResetAndDetach();
    return node;
}

PhraseNode* JEKakari::PreviousPrepared(const PhraseNode* node)
{
    PhraseNode* previous = PreviousNode(node);
    return IsRealPhrase(previous) ? PrepareStart(previous) : nullptr;
}
