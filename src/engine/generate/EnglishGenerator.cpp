#include "generate/EnglishGenerator.h"

#include "analysis/AnalysisSettings.h"
#include "analysis/GenPhraseWork.h"
#include "analysis/PhraseNode.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishSeams.h"
#include "generate/EnglishTreeOps.h"
#include "generate/GenerationSettings.h"
#include "text/SJISText.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::size_t kLevelRoom = 30;
constexpr int kMaxDepth = 1000;
constexpr std::int32_t kSymbolCategory = 224;
constexpr std::int32_t kNoArticle = 3;
constexpr std::uint16_t kSuffixCandidate = 28674;

bool IsFinalSymbol(const PhraseNode& phrase)
{
    // The passes make a closing full stop a noun phrase of its own (the assumed copula hangs on it);
    // by its text it is still the sentence's final mark, not a noun for the sentence to modify.
    return SentenceEndKind(phrase) != 0;
}

// The phrase's link: its count of linking particles and the code of its special particle (the comma
// particle 3073 among them).
std::int32_t LinkCode(const PhraseNode& phrase)
{
    return phrase.tailCodes[2];
}

// A phrase the sentence walk makes no group of: not a predicate, noun, adverb, bracket or symbol of
// its own, and no suffix reading.
bool YieldsNoGroup(const PhraseNode& phrase)
{
    if (phrase.IsPredicate() || phrase.IsNounLike() || phrase.IsAdverb() || phrase.data.subResult != nullptr)
        return false;
    if (phrase.data.category == kSymbolCategory && (IsFinalSymbol(phrase) || PhraseSymbolKind(phrase) == 25))
        return false;
    const PhraseCandidate* candidate = phrase.GetCurrentCandidate();
    return candidate == nullptr || candidate->code != kSuffixCandidate;
}

// The top-level phrases in order. A sentence-end mark, or a phrase that yields no group, that holds
// phrases of its own (the analysis may hang the sentence under its final mark) is preceded by them.
void CollectTopLevel(PhraseNode* first, std::vector<PhraseNode*>& phrases, int depth)
{
    if (depth > kMaxDepth)
        return;
    for (PhraseNode* phrase = first; IsRealPhrase(phrase); phrase = phrase->next) {
        if ((IsFinalSymbol(*phrase) && !IsJKMode()) || YieldsNoGroup(*phrase))
            CollectTopLevel(phrase->FirstChild(), phrases, depth + 1);
        phrases.push_back(phrase);
    }
}

EnglishNode* MakeSplitJoiner()
{
    return MakeSymbolGroup(GetSplitMarker().c_str(), nullptr, 0);
}

bool IsKind(const EnglishNode* node, int kind)
{
    return node != nullptr && node->kind == kind;
}

struct TreeDeleter {
    void operator()(EnglishNode* node) const { delete node; }
};

}  // namespace

EnglishGenerator::EnglishGenerator()
{
    m_levelSlots.reserve(kLevelRoom);
}

void EnglishGenerator::ResetLevels()
{
    m_level = 0;
    m_levelSlots.assign(1, nullptr);
}

void EnglishGenerator::EnterLevel()
{
    ++m_level;
    if (m_levelSlots.size() < static_cast<std::size_t>(m_level) + 1)
        m_levelSlots.resize(static_cast<std::size_t>(m_level) + 1, nullptr);
}

EnglishNode* EnglishGenerator::GenerateClause(PhraseNode* phrase, std::int32_t code, GenPhraseWork& work, int mode)
{
    std::vector<std::int32_t> codes;
    codes.reserve(5);
    if (code != 0)
        codes.push_back(code);
    PredicateOut out;
    return GeneratePredicate(phrase, codes, work, out, mode);
}

EnglishNode* EnglishGenerator::GenerateTopLevel(PhraseNode* phrase, bool& finalSymbol)
{
    finalSymbol = false;
    PhraseNode& p = *phrase;
    if (p.IsPredicate() || (IsPlainJEMode() && IsNegativeRequestNoun(p))) {
        GenPhraseWork work;
        std::vector<std::int32_t> codes;
        codes.reserve(5);
        PredicateOut out;
        return GeneratePredicate(phrase, codes, work, out, 0);
    }
    if (IsFinalSymbol(p) && !IsJKMode()) {
        finalSymbol = true;
        return nullptr;
    }
    if (p.IsNounLike()) {
        // A condition noun that closes the sentence with the copula (依存するためです "it is
        // because it depends") is the copula's clause, not a condition.
        if (!HasCopulaItem(p))
            if (EnglishNode* condition = GenerateTopLevelCondition(phrase))
                return condition;
        EnterLevel();
        if (IsJKMode())
            return GenerateNounPhrase(phrase);
        // A noun alone with the copula stands as a heading, but a negated one says what it is not:
        // "it is not root", where the bare noun lost the negation.
        if (IsPlainJEMode() && HasCopulaItem(p))
            if (EnglishNode* clause = GenerateCopulaClause(phrase, nullptr, IsNegatedCopula(p)))
                return clause;
        return GenerateTopLevelNoun(phrase);
    }
    if (p.IsAdverb())
        return GenerateAdverbPhrase(phrase);
    return GenerateOtherTopLevel(phrase, finalSymbol);
}

EnglishNode* EnglishGenerator::GenerateTopLevelNoun(PhraseNode* phrase)
{
    PhraseNode& p = *phrase;
    {
        const bool direct = (p.data.flags & 0x800) || p.particleCount == 0 || p.caseCode == 257 ||
                            p.caseCode == 258 || p.caseCode == 513 || (IsPatentAnalysis() && p.caseCode == 262) ||
                            (p.particleCount == 1 && LinkCode(p) == 3074);
        if (!direct || (p.state & 0x40000))
            return GenerateNounPhrase(phrase);
        NounGroupRequest request;
        request.relativeFlag = 1;
        return BuildNounGroup(phrase, request);
    }
}

EnglishNode* EnglishGenerator::GenerateOtherTopLevel(PhraseNode* phrase, bool& finalSymbol)
{
    PhraseNode& p = *phrase;
    if (IsFinalSymbol(p)) {
        if (IsJKMode())
            return GenerateSymbolPhrase(phrase);
        finalSymbol = true;
        return nullptr;
    }
    if (p.data.category == kSymbolCategory && PhraseSymbolKind(p) == 25) {
        auto* word = new EnglishNode("", EnglishNode::kFIX);
        word->formKind = 9;
        return word;
    }
    if (p.data.subResult != nullptr) {
        // A bracket standing as a phrase of its own becomes its bracket group.
        EnglishNode holder(EnglishNode::kS);
        GenerateBracketGroups(p.data.subResult, &holder);
        EnglishNode* group = holder.FirstChild();
        return group != nullptr && group->IsReal() ? group->Unlink() : nullptr;
    }
    const PhraseCandidate* candidate = p.GetCurrentCandidate();
    if (candidate == nullptr || candidate->code != kSuffixCandidate)
        return nullptr;
    NounGroupRequest request;
    request.relativeFlag = 1;
    request.articleRequest = kNoArticle;
    return BuildNounGroup(phrase, request);
}

EnglishNode* EnglishGenerator::Generate(PhraseNode* root)
{
    if (root == nullptr)
        return nullptr;
    BracketGroupLedger ledger;
    std::unique_ptr<EnglishNode, TreeDeleter> sentence(new EnglishNode(EnglishNode::kS));
    EnglishNode* s = sentence.get();
    try {
        m_sentenceMark = root->TestFeature(6);
        const PhraseNode* first = root->FirstChild();
        m_afterLabel = IsRealPhrase(first) && first->TestFeature(PhraseNode::kOpeningLabelFeature);
        m_discard = false;
        m_quoteDepth = 0;
        ResetLevels();
        GenerateBracketGroups(root->data.subResult, s);
        EnglishNode* anchor = s->lastChild->prev;

        PhraseNode* finalSymbol = nullptr;
        int endMarkDefault = 0;
        bool previousWasPredicate = false;
        bool previousWasCondition = false;
        bool anchorUsed = false;
        EnglishNode* joinerPosition = s->lastChild;
        std::vector<PhraseNode*> phrases;
        CollectTopLevel(root->FirstChild(), phrases, 0);
        PhraseNode* before = nullptr;
        PhraseNode* pendingTopic = nullptr;
        for (std::size_t i = 0; i < phrases.size(); ++i) {
            PhraseNode* p = phrases[i];
            // A topic right before a noun that ends in the copula is that clause's subject.
            if (IsPlainJEMode() && i + 1 < phrases.size() && IsTopicNoun(*p) && HasCopulaItem(*phrases[i + 1])) {
                pendingTopic = p;
                continue;
            }
            PhraseNode* previous = before;
            before = p;
            endMarkDefault = LinkCode(*p) == kCommaLink ? 7 : 0;
            ResetLevels();
            bool isFinal = false;
            EnglishNode* node = nullptr;
            if (pendingTopic != nullptr) {
                EnterLevel();
                node = GenerateCopulaClause(p, pendingTopic);
                if (node == nullptr) {
                    // No subject group came of the topic: it stands before the noun as it would alone.
                    if (EnglishNode* alone = GenerateTopLevel(pendingTopic, isFinal))
                        s->AppendChild(alone);
                    ResetLevels();
                }
                pendingTopic = nullptr;
            }
            if (node == nullptr)
                node = GenerateTopLevel(p, isFinal);
            if (isFinal)
                finalSymbol = p;
            if (node == nullptr)
                continue;
            if (IsPatentAnalysis() && !anchorUsed && node->TestFeature(22)) {
                anchor->InsertAfter(node);
                anchorUsed = true;
                if (previousWasPredicate)
                    node->InsertAfter(MakeSplitJoiner());
            } else {
                EnglishNode* last = joinerPosition->prev;
                if (previousWasPredicate && last != nullptr && last->IsReal() && last->kind != EnglishNode::kSYMP) {
                    const bool comma = previousWasCondition || (previous != nullptr && LinkCode(*previous) == kCommaLink);
                    last->InsertAfter(comma ? MakeCommaGroup(previous) : MakeSplitJoiner());
                }
                s->AppendChild(node);
            }
            // A condition clause (場合、) joins what follows as a clause does, always with a comma.
            previousWasCondition = !p->IsPredicate() && node->kind == EnglishNode::kCC;
            previousWasPredicate = p->IsPredicate() || previousWasCondition;
            joinerPosition = s->lastChild;
            EnglishNode* connector = IsKind(node, EnglishNode::kCC) ? node->FirstChild() : nullptr;
            if (IsKind(connector, EnglishNode::kDSM) && (connector->TestFeature(25) || IsJCMode() || IsJKMode()))
                MoveClauseConnector(connector, s, joinerPosition);
        }

        if (IsPlainJEMode())
            KeepUnplacedPhrases(s, root);
        ledger.DropRepeats(s);
        if (!IsJKMode()) {
            ApplyRequestForm(finalSymbol, s, endMarkDefault);
        } else {
            EnglishNode* ordered = ArrangeKoreanWordOrder(sentence.release());
            sentence.reset(ordered);
            s = ordered;
        }
        MoveMarkedNodes(s);
        AssignArticles(s);
        std::vector<PendingAlternative> pending;
        SelectAlternatives(s, pending);
        ChooseSomeAny(s);
        MakeReflexivesAgree(s);
        DropThingComplements(s);
        MarkSourceSpans(s, root);
        SwapSubjects(s);
        ResetInsertedPhraseKinds(root);
        DropBareAdjectiveSubject(s);
    } catch (...) {
        ResetInsertedPhraseKinds(root);
        throw;
    }
    if (m_discard)
        return nullptr;
    return sentence.release();
}

void EnglishGenerator::MoveClauseConnector(EnglishNode* connector, EnglishNode* sentence, EnglishNode*& joinerPosition)
{
    if (IsJCMode())
        return;
    EnglishNode* inserted = nullptr;
    if (connector->TestFeature(19)) {
        auto* comma = new EnglishNode(EnglishNode::kSYMP);
        comma->AppendChild(new EnglishNode(",", EnglishNode::kCOMMA, connector->sourcePhrase, kCommaLink));
        inserted = sentence->LastChild()->InsertAfter(comma);
    }
    EnglishNode* first = connector->FirstChild();
    if (first == nullptr || !first->IsReal()) {
        EnglishNode* group = MakeSymbolGroup(connector->text.c_str(), connector->sourcePhrase, connector->itemCode);
        connector->text.clear();
        inserted = sentence->LastChild()->InsertAfter(group);
    } else {
        first->Unlink();
        inserted = sentence->LastChild()->InsertAfter(first);
    }
    joinerPosition = inserted;
}
