#include "analysis/AnalysisHints.h"
#include "analysis/AnalysisSettings.h"
#include "analysis/BuiltinEntries.h"
#include "analysis/JEKakari.h"
#include "analysis/PhraseConstruction.h"
#include "analysis/PhraseItems.h"
#include "analysis/PhraseQueries.h"
#include "pipeline/PhraseSpan.h"
#include "text/SJISText.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::int32_t kRunEnd = 0x7FFFFFFF;
constexpr std::uint32_t kFlagTrimmed = 0x100;
constexpr std::uint32_t kFlagSegmentEnd = 0x200;

bool IsSymbol(const BData& node)
{
    return (node.category & 0xF0) == 0xE0;
}

bool IsPunctuation(const BData& node)
{
    return node.category == 224 && node.kind >= 1 && node.kind <= 6;
}

bool IsSeparator(const BData& node)
{
    return IsSymbol(node) && (node.kind == 16 || node.kind == 17);
}

// Whether every bracket that text opens it also closes, and its straight double quotes pair.
bool BracketsClosed(std::string_view text)
{
    int depth = 0;
    int quotes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsSJISLeadByte(c) && i + 1 < text.size()) {
            const unsigned code = (c << 8) | static_cast<unsigned char>(text[++i]);
            if (code >= 0x8165 && code <= 0x817A)  // ‘’“”（）〔〕［］｛｝〈〉《》「」『』【】
                depth += (code - 0x8165) % 2 == 0 ? 1 : -1;
            continue;
        }
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == ']' || c == '}')
            --depth;
        else if (c == '"')
            ++quotes;
    }
    return depth == 0 && quotes % 2 == 0;
}

// A noun that may stand in a label: bare, or joined to the next noun by の.
bool IsLabelNoun(const PhraseNode& phrase)
{
    constexpr std::int32_t kCaseNo = 0x109;
    return phrase.IsBareNoun() || (phrase.IsNoun() && phrase.caseCode == kCaseNo && phrase.particleCount == 1);
}

void MakePlainNoun(BData& node)
{
    node.flags |= BData::kBracketNoun;
    node.category = 16;
    node.kind = 0;
}

bool IsKatakanaAt(const std::string& text, std::size_t at)
{
    if (at + 1 >= text.size())
        return false;
    const auto lead = static_cast<unsigned char>(text[at]);
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    const unsigned code = lead << 8 | trail;
    return (code >= 0x8340 && code <= 0x8396) || code == 0x815B;
}

// The start of the character that ends just before at (a two-byte character when its lead byte allows).
std::size_t CharBefore(const std::string& text, std::size_t at)
{
    if (at >= 2 && IsSJISLeadByte(static_cast<unsigned char>(text[at - 2])))
        return at - 2;
    return at > 0 ? at - 1 : 0;
}

// A single full-width or ASCII Latin letter.
bool IsSingleLetter(const std::string& text)
{
    if (text.size() == 1)
        return std::isalpha(static_cast<unsigned char>(text[0])) != 0;
    if (text.size() != 2)
        return false;
    const unsigned code = static_cast<unsigned char>(text[0]) << 8 | static_cast<unsigned char>(text[1]);
    return code >= 0x8260 && code <= 0x829A;
}

std::string Stretch(const std::string& text, std::uint32_t from, std::uint32_t to)
{
    if (from >= text.size() || to <= from)
        return {};
    return text.substr(from, to - from);
}

// The comma end: no particle and the comma code.
bool CommaEnd(const PhraseNode& node)
{
    return node.particleCode == 0 && node.tailCodes[2] == 0xC01;
}

std::uint32_t PhrasePriority(const PhraseNode& node)
{
    const bool comma = CommaEnd(node);
    if (node.IsNoun()) {
        if (node.caseCode == 0x100)
            return comma ? 50 : 40;
        if (node.caseCode == 0)
            return 10;
        return comma ? 40 : 10;
    }
    if (node.IsPredicate())
        return comma ? 40 : 30;
    if (node.IsAdverb())
        return comma ? 40 : 10;
    return 30;
}

// Pointers of the candidates into the node's head entry, taken again after the entry's patterns
// were given storage of their own.
void RepointCandidates(PhraseNode& node, const std::vector<std::size_t>& indices)
{
    const auto& patterns = std::as_const(node.data.entry->patterns).Items();
    for (std::size_t i = 0; i < node.candidates.size() && i < indices.size(); ++i)
        if (indices[i] < patterns.size())
            node.candidates[i].pattern = &patterns[indices[i]];
}

// A noun whose first frame translates as a closing bracket loses that word's text.
void ClearBracketWord(PhraseNode& node)
{
    if (!node.IsNoun() || (node.data.flags & 0x80) || node.candidates.empty() || node.data.entry == nullptr)
        return;
    const JDPattern* pattern = node.candidates.front().pattern;
    const auto& patterns = std::as_const(node.data.entry->patterns).Items();
    if (pattern == nullptr || patterns.empty() || pattern < &patterns.front() || pattern > &patterns.back())
        return;
    const JDTrans* trans = pattern->transCount > 0 ? pattern->GetTrans(0) : nullptr;
    const JDTransElem* elem = trans != nullptr ? trans->GetCurrentElem() : nullptr;
    if (elem == nullptr || !elem->word || (elem->word->text != "\x81\x76" && elem->word->text != "\x81\x78"))
        return;
    std::vector<std::size_t> indices;
    for (const PhraseCandidate& candidate : node.candidates)
        indices.push_back(candidate.pattern != nullptr ? static_cast<std::size_t>(candidate.pattern - &patterns.front()) : patterns.size());
    const auto at = static_cast<std::size_t>(pattern - &patterns.front());
    JDEntry* entry = node.data.OwnEntry();
    JDTrans* own = entry->patterns[at].GetTrans(0);
    if (JDTransElem* word = own != nullptr ? own->GetElem(static_cast<std::size_t>(own->current)) : nullptr; word != nullptr && word->word)
        word->word->text.clear();
    entry->patterns.Freeze();
    RepointCandidates(node, indices);
}

void MarkTimeComma(PhraseNode& node)
{
    if (node.candidates.empty() || !(node.data.flags & 0x4) || !node.IsNoun() || !CommaEnd(node))
        return;
    const auto& features = node.candidates.front().features.Numbers();
    if (features.empty() || !SemanticFeature(features.front()).IsTIM())
        return;
    node.particleCode = 0x10D;
    node.SetCase(0x10D, GetBuiltinCaseEntry(0x10D), false);
}

// The nodes a bracket after node extends: node itself and the last node of the sequence hanging
// from each further reading (as BData::AbsorbIntoAlternatives extends them).
std::vector<BData*> AbsorbingNodes(BData& node)
{
    std::vector<BData*> nodes{&node};
    for (BData* alternative = node.nextAlternative; alternative != nullptr; alternative = alternative->nextAlternative) {
        BData* last = alternative;
        while (last->next != nullptr)
            last = last->next;
        nodes.push_back(last);
    }
    return nodes;
}

}  // namespace

bool IsConnectiveNode(const BData& node)
{
    if (node.items.empty())
        return false;
    const std::int32_t code = node.items.front().code;
    const std::int32_t group = code & 0xF00;
    return (code & 0xF000) != 0 || group == 0x500 || group == 0x600 || group == 0x700;
}

bool AbsorbBracketPhrase(BData& node, bool previousAbsorbed)
{
    BData* bracket = node.next;
    // Quoted text is a phrase of its own, not a note on the word before it.
    if (previousAbsorbed || bracket == nullptr || !IsBracketPhraseNode(*bracket) || bracket->IsQuotePhrase())
        return false;
    // A bracket phrase already carries content of its own (「...」 (...)): the phrase holds one
    // content, so the note after it stands as a phrase of its own rather than vanish.
    if (IsBracketPhraseNode(node))
        return false;
    const PhraseNode* content = bracket->subResult;
    if (content->lastSentinel == nullptr || !IsRealPhrase(content->lastSentinel->prev))
        return false;
    if ((node.category & 0xF0) == 0x10 && !IsConnectiveNode(node)) {
        // A noun whose particles come before the bracket is not the word the bracket explains.
        if (!node.items.empty() && static_cast<std::int64_t>(node.end) > node.items.front().offset)
            return false;
    } else if (!bracket->items.empty() && !(bracket->items.size() == 1 && bracket->items.front().code == 0xC01)) {
        return false;
    }
    const std::vector<BData*> readings = AbsorbingNodes(node);
    for (BData* reading : readings)
        reading->anchor = static_cast<std::int32_t>(reading->end);
    node.AbsorbIntoAlternatives(*bracket);
    const bool hadItems = !bracket->items.empty();
    RemoveAllItems(*bracket);
    if (hadItems) {
        // The forms the bracket's particles gave it are now the word's.
        const std::int32_t forms = IsSymbol(*bracket) ? bracket->symbolForms : bracket->kind;
        for (BData* reading : readings)
            reading->kind = forms;
    }
    return true;
}

void CopyAttachedStructure(JEKakari& analyzer, const BData& bracket, std::int32_t last)
{
    const JEKakari::PhraseSlot* slot = analyzer.Slot(last);
    if (slot == nullptr)
        return;
    for (std::int32_t k = slot->first; k <= slot->last; ++k) {
        PhraseNode* target = analyzer.NodeAt(k);
        while (target != nullptr && target->data.start > bracket.start && target->prevChain != nullptr)
            target = target->prevChain;
        if (target == nullptr)
            continue;
        auto* copy = new PhraseNode();
        copy->kind = PhraseNode::kChartPhrase;
        copy->sourceNode = &bracket;
        copy->data.CopyFrom(bracket);
        copy->data.subResult = bracket.subResult;
        PhraseNode** end = &target->attached;
        while (*end != nullptr)
            end = &(*end)->attached;
        *end = copy;
        // English generation reads a phrase's bracket content from its own data: without it the
        // bracket's words would be lost from the translation.
        if (target->data.subResult == nullptr)
            target->data.subResult = bracket.subResult;
    }
}

bool JoinsKatakana(const BData& dot, const BData* previous, const std::string& text)
{
    if (previous == nullptr)
        return false;
    const bool before = IsKatakanaAt(text, CharBefore(text, dot.start)) || IsSingleLetter(Stretch(text, previous->start, previous->end));
    const BData* following = dot.next;
    const bool after = IsKatakanaAt(text, dot.end) ||
                       (following != nullptr &&
                        IsSingleLetter(Stretch(text, following->start, following->start + following->GetHeadLength())));
    return before && after;
}

int JEKakari::RunPhrasePasses(BData* chart, const PhraseSpanList& spans)
{
    passNodes.clear();
    hasUnflaggedSegment = std::any_of(spans.spans.begin(), spans.spans.end(), [](const PhraseSpan& s) { return s.flag == 0; });
    std::int32_t entered = 0;
    const SpanRunTable runs = BuildSpanNesting(spans, entered);
    m_passBase = entered;
    std::int32_t separators = m_passBase;
    std::vector<std::int32_t> stack{0};
    FreeNodeTree(m_passTree);
    m_passTree = Disambiguate(chart, runs.empty() ? nullptr : &runs);

    const auto& hints = AnalysisHintTable();
    std::size_t hint = 0;
    std::size_t run = 0;
    std::int32_t depth = 0;
    const BData* previous = nullptr;
    std::int32_t lastPhrase = -1;
    bool absorbed = false;
    for (BData* node = m_passTree; node != nullptr; node = node->next) {
        PollCallback();
        while (hint < hints.size() && hints[hint].second != kHintTableEnd && hints[hint].second < static_cast<std::int32_t>(node->start))
            ++hint;
        PositionSpan span;
        span.hint = hint;
        span.stack = &stack;
        // Enter and leave the spans that start at or before this node.
        while (!runs.empty() && run + 1 < runs.size() && runs[run + 1].position <= static_cast<std::int32_t>(node->start) &&
               runs[run + 1].position != kRunEnd) {
            const std::int32_t p = runs[run].spanId;
            const std::int32_t n = runs[run + 1].spanId;
            if (n > p) {
                stack.push_back(n);
            } else if (n < p) {
                std::size_t top = stack.size() - 1;
                while (top > 0 && stack[top] > p)
                    --top;
                if (stack[top] <= m_passBase) {
                    while (top > 0 && stack[top - 1] >= n)
                        --top;
                    stack[top] = n;
                }
                stack.resize(top + 1);
                if (top == 0)
                    stack[0] = 0;
            }
            ++run;
        }
        // The span ends with this node when the next run starts before the next phrase.
        if (!runs.empty() && run + 1 < runs.size()) {
            const BData* following = node->next;
            const BData* skippedBracket = nullptr;
            if (following != nullptr && IsBracketPhraseNode(*following)) {
                skippedBracket = following;
                following = following->next;
            }
            if (following != nullptr && IsPunctuation(*following))
                following = following->next;
            const std::int32_t nextStart = following != nullptr ? static_cast<std::int32_t>(following->start) : kRunEnd;
            const SpanRun& current = runs[run];
            const SpanRun& next = runs[run + 1];
            if (next.position <= nextStart && next.spanId < current.spanId) {
                if (node->flags & kFlagTrimmed) {
                    node->flags |= kFlagSegmentEnd;
                    if (skippedBracket != nullptr)
                        node->segmentIndex = skippedBracket->segmentIndex;
                }
                std::size_t k = stack.size();
                while (k > 0 && stack[k - 1] >= current.spanId)
                    span.setA.Set(static_cast<std::size_t>(stack[--k]));
                while (k > 0 && stack[k - 1] >= next.spanId && stack[k - 1] <= m_passBase)
                    span.setA.Set(static_cast<std::size_t>(stack[--k]));
                span.kind = current.kind;
                span.reference = current.reference;
                span.end = next.position;
                span.number = stack[std::min(k, stack.size() - 1)];
            }
        }
        if (span.number < 0)
            span.number = stack.back();
        span.setA.Set(static_cast<std::size_t>(std::max(stack.back(), 0)));
        for (std::int32_t number : stack)
            span.setB.Set(static_cast<std::size_t>(std::max(number, 0)));

        if (IsSymbol(*node)) {
            const bool first = node == m_passTree;
            const bool last = node->next == nullptr;
            bool build = false;
            if (IsOpenBracket(node->category, node->kind)) {
                if (first) {
                    openBracketNode = node;
                } else {
                    ++depth;
                    if (m_bracketMode) {
                        MakePlainNoun(*node);
                        build = true;
                    }
                }
            } else if (IsCloseBracket(node->category, node->kind)) {
                if (!m_bracketMode) {
                    depth = std::max(depth - 1, 0);
                    if (depth == 0) {
                        if (openBracketNode != nullptr) {
                            depth = 1;
                        } else {
                            MakePlainNoun(*node);
                            build = true;
                        }
                    }
                } else if (last) {
                    closeBracketNode = node;
                } else {
                    depth = std::max(depth - 1, 0);
                    MakePlainNoun(*node);
                    build = true;
                }
            } else if (IsSeparator(*node)) {
                stack.push_back(++separators);
                passNodes.resize(static_cast<std::size_t>(separators - m_passBase));
                passNodes.back() = node;
            } else if (IsPunctuation(*node) || node->kind == 15) {
                if (IsPunctuation(*node) && (node->flags & kFlagSegmentEnd) && previous != nullptr && (previous->flags & kFlagTrimmed))
                    const_cast<BData*>(previous)->flags |= kFlagSegmentEnd;
                const bool joins = node->kind == 15 && !IsJKMode() && JoinsKatakana(*node, previous, m_inputText);
                const std::uint16_t end = node->kind == 15 ? 0xC03 : 0xC02;
                if (const PhraseSlot* slot = Slot(lastPhrase))
                    for (std::int32_t k = slot->first; k <= slot->last; ++k) {
                        PhraseNode* alternative = NodeAt(k);
                        if (alternative == nullptr || alternative->particleCount != 0)
                            continue;
                        if (node->kind == 15 && joins && alternative->IsNoun())
                            continue;
                        alternative->tailCodes[2] = end;
                        alternative->particleCount = 1;
                    }
                // The sentence's closing mark, also the one before the closing bracket of quoted
                // text, is a phrase of its own: the search hangs it on the root beside the sentence,
                // never as a head, and generation ends the sentence (a question) with it.
                const BData* after = node->next;
                const bool closesQuote = m_bracketMode && after != nullptr && after->next == nullptr &&
                                         IsCloseBracket(after->category, after->kind);
                build = (last || closesQuote) && IsPunctuation(*node);
            } else {
                node->category = 16;
                node->kind = node->symbolForms;
                build = true;
            }
            if (!build) {
                previous = node;
                continue;
            }
        }
        if (!m_bracketMode && depth >= 1) {
            previous = node;
            continue;
        }
        const bool previousAbsorbed = absorbed;
        absorbed = AbsorbBracketPhrase(*node, previousAbsorbed);
        if (!IsBracketPhraseNode(*node) || !previousAbsorbed || !node->items.empty()) {
            PhraseNode* built = BuildPositionPhrases(*this, *node, span);
            if (built == nullptr)
                return -1;
            lastPhrase = built->index;
        } else {
            // The word before took this bracket in: its phrases carry the bracket's content along.
            CopyAttachedStructure(*this, *node, lastPhrase);
        }
        previous = node;
    }
    FinishPhrases();
    return 0;
}

void JEKakari::FinishPhrases()
{
    m_passPhraseCount = 0;
    m_passCandidateCount = 0;
    const bool patent = IsPatentAnalysis();
    std::int64_t carried = -1;
    std::int64_t previousStart = -1;
    std::vector<const PhraseNode*> topics;
    for (std::int32_t i = 0; i <= m_lastNodeIndex; ++i) {
        for (PhraseNode* node = m_chainHeads[static_cast<std::size_t>(i)]; node != nullptr; node = node->nextChain) {
            ++m_passPhraseCount;
            m_passCandidateCount += static_cast<std::int32_t>(node->CandidateCount());
            MarkTimeComma(*node);
            ClearBracketWord(*node);
            if (node->data.start != previousStart)
                carried = -1;
            if (!m_spansGiven && node->featureSetA.LastSetIndex() <= 0) {
                const std::int32_t group = node->particleCode & 0xF00;
                if ((group == 0x500 && node->ConjunctiveHas54Group(patent)) || (group == 0x600 && node->ComplementHas54Group(patent))) {
                    node->SetFeature(35);
                    if (node->tailCodes[2] == 0xC01)
                        carried = node->data.end;
                } else if (patent && node->IsFinitePredicate() && static_cast<std::int64_t>(node->data.end) == carried) {
                    node->SetFeature(36);
                }
            }
            const std::uint32_t priority = PhrasePriority(*node);
            node->passWord1 = priority;
            if (node->passWord2 == 0)
                node->passWord2 = priority;
        }
        if (const PhraseNode* head = m_chainHeads[static_cast<std::size_t>(i)])
            previousStart = head->data.start;
    }
    // A clause slot of ga or wo whose sentence has no topic before the phrase.
    for (std::int32_t i = 0; i <= m_lastNodeIndex; ++i)
        for (PhraseNode* node = m_chainHeads[static_cast<std::size_t>(i)]; node != nullptr; node = node->nextChain) {
            bool topicBefore = false;
            for (std::int32_t j = 0; j <= m_lastNodeIndex && !topicBefore; ++j)
                for (const PhraseNode* other = m_chainHeads[static_cast<std::size_t>(j)]; other != nullptr; other = other->nextChain)
                    if (other->data.start < node->data.start &&
                        ((!other->candidates.empty() && (other->candidates.front().code == 513 || other->candidates.front().code == 515)) ||
                         other->ComplementHas(47) || other->complementCode == 0x60C)) {
                        topicBefore = true;
                        break;
                    }
            if (topicBefore)
                continue;
            for (PhraseCandidate& candidate : node->candidates)
                for (const PhraseMember& member : candidate.members)
                    if ((member.slotType == 126 || member.slotType == 127 || member.slotType == 33) && member.boundMark == 1 &&
                        (member.GetCaseCode(0) == 257 || member.GetCaseCode(0) == 258))
                        candidate.flags.set(7);
        }
    MarkOpeningLabel();
    ApplyNameLists(*this);
}

// A line that opens with a label and a colon ("arm64: ...", "ポプコン: ...", a heading over its item)
// says the rest about the label. The phrase that closes the label with the colon hangs on the root:
// the label keeps its place in front and the rest is a sentence of its own. Only nouns without a
// particle other than の may come before the colon (実証済みのデーターセット:), no bracket or quotation may stay open over it ("(非
// "Architecture: all")" is no label), and something must follow it after a blank.
void JEKakari::MarkOpeningLabel()
{
    std::uint32_t labelEnd = 0;
    // Bracketed text is a line of its own after its opening bracket (「4段目: 通常の Debian システム」):
    // the brackets that must be closed over the colon are those inside it.
    std::size_t textStart = 0;
    if (m_bracketMode && m_lastNodeIndex >= 0 && m_chainHeads[0] != nullptr)
        textStart = std::min<std::size_t>(m_chainHeads[0]->data.start, m_inputText.size());
    for (std::int32_t i = 0; i <= m_lastNodeIndex && labelEnd == 0; ++i)
        for (const PhraseNode* node = m_chainHeads[static_cast<std::size_t>(i)]; node != nullptr; node = node->nextChain) {
            if (!IsLabelNoun(*node) || node->data.start > node->data.end || node->data.end > m_inputText.size())
                return;
            std::string_view text(m_inputText.data() + node->data.start, node->data.end - node->data.start);
            while (!text.empty() && text.back() == ' ')
                text.remove_suffix(1);
            const bool colon = (!text.empty() && text.back() == ':') || text.ends_with("\x81\x46");  // ：
            if (!colon)
                continue;
            const std::size_t after = node->data.start + text.size();
            const bool blankAfter = m_inputText.compare(after, 1, " ") == 0 || m_inputText.compare(after, 2, "\x81\x40") == 0;
            if (!blankAfter || i == m_lastNodeIndex ||
                !BracketsClosed(std::string_view(m_inputText).substr(textStart, after - textStart)))
                return;
            labelEnd = node->data.end;
            break;
        }
    if (labelEnd == 0)
        return;
    for (std::int32_t i = 0; i <= m_lastNodeIndex; ++i)
        for (PhraseNode* node = m_chainHeads[static_cast<std::size_t>(i)]; node != nullptr; node = node->nextChain)
            if (node->data.end == labelEnd)
                node->SetFeature(PhraseNode::kOpeningLabelFeature);
}
