#include "analysis/AnalysisValues.h"
#include "analysis/JEKakari.h"
#include "pipeline/JEException.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kStoppedByCaller = -3000;
constexpr int kStoppedByCallerHard = -3001;

// A copy of a structure that the result owns: every phrase cloned, the children in order. The
// bracket phrases keep their reference to the child analyzer's tree.
PhraseNode* CopyStructure(const PhraseNode& source)
{
    PhraseNode* copy = PhraseNode::CloneForSearch(source, nullptr);
    copy->data.subResult = source.data.subResult;
    for (const PhraseNode* child = source.firstSentinel != nullptr ? source.firstSentinel->next : nullptr;
         child != nullptr && child->kind != PhraseNode::kSentinel; child = child->next)
        copy->AppendChild(CopyStructure(*child));
    return copy;
}

void DeleteStructure(PhraseNode* root)
{
    if (root == nullptr)
        return;
    DeletePhraseTree(root->firstSentinel->next);
    delete root;
}

// Marks a selected result as finished. Result finishing proper (learned translations, particle
// choices) is not built yet.
void FinishResult(AnalysisResult& result)
{
    result.finished = true;
}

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
            tree = Search(chart, mode & 15, segments);
        }
    } catch (...) {
        values.acceptableCost = 0;
        values.candidatesPerPhrase = 0;
        throw;
    }
    values.lastCandidatesPerPhrase = values.candidatesPerPhrase == 0 ? 100 : values.candidatesPerPhrase;
    const AnalysisResult* selected = tree != nullptr ? GetSelectedResult() : nullptr;
    values.lastResultCost = selected != nullptr ? selected->cost : 0;
    values.lastAnalysisMode = mode;
    values.acceptableCost = 0;
    values.candidatesPerPhrase = 0;
    return tree;
}

PhraseNode* JEKakari::Search(BData* chart, int, const PhraseSpanList& segments)
{
    openBracketNode = nullptr;
    closeBracketNode = nullptr;
    stepCount = 0;
    AnalysisValues& values = Analysis();
    values.evalLimitReached = false;
    values.costEvaluationCount = 0;
    ResetSearch();
    relaxLevel = 0;
    relaxedRoot = nullptr;
    if (RunPhrasePasses(chart, segments) != 0)
        return nullptr;
    RecordStandinStructure();
    if (m_results.empty())
        return nullptr;
    SelectResult(0);
    return m_results[static_cast<std::size_t>(m_selectedResult)].tree;
}

void JEKakari::RecordStandinStructure()
{
    // Each node hangs on the node to its right, from the right end of the pool.
    std::vector<PhraseNode*> nodes;
    for (PhraseNode* node = m_phraseCount > 0 ? CurrentNode(m_phraseCount - 1) : nullptr; node != nullptr; node = PreviousNode(node))
        nodes.push_back(node);
    if (nodes.empty())
        nodes.push_back(MakeSymbolPhrase(*this, *NewPhrase()));
    NewRoot();
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
        nodes[i]->AddChildFirst(nodes[i + 1]);
    GetRoot()->AddChildFirst(nodes.front());
    Analysis().evalLimitReached = false;
    const std::int32_t cost = nodes.size() == 1 && nodes.front()->data.kind == 25 && nodes.front()->data.category == 224
                                  ? 0
                                  : StructureCost(GetRoot()->FirstChild(), INT_MAX);
    // A structure whose cost could not be evaluated within the limit is not recorded.
    if (!Analysis().evalLimitReached)
        RecordResult(*GetRoot(), cost);
}

BData* JEKakari::TakeChart()
{
    BData* chart = m_passTree;
    m_passTree = nullptr;
    return chart;
}

void JEKakari::RecordResult(const PhraseNode& root, std::int32_t cost)
{
    ++Analysis().recordedStructureCount;
    auto at = std::find_if(m_results.begin(), m_results.end(), [cost](const AnalysisResult& r) { return r.cost > cost; });
    if (static_cast<std::uint32_t>(at - m_results.begin()) >= m_maxResults)
        return;
    m_results.insert(at, AnalysisResult{CopyStructure(root), cost, false});
    while (m_results.size() > m_maxResults) {
        DeleteStructure(m_results.back().tree);
        m_results.pop_back();
    }
}

void JEKakari::SelectResult(int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= m_results.size())
        i = 0;
    m_selectedResult = i;
    if (m_results.empty())
        return;
    AnalysisResult& result = m_results[static_cast<std::size_t>(i)];
    if (!result.finished)
        FinishResult(result);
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
    for (AnalysisResult& result : m_results)
        DeleteStructure(result.tree);
    m_results.clear();
    m_selectedResult = 0;
    ResetPool();
}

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

PhraseNode* JEKakari::NextNode(const PhraseNode* node) const
{
    if (node == nullptr)
        return nullptr;
    if (node->nextChain != nullptr)
        return node->nextChain;
    return ChainHead(node->index + 1);
}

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
