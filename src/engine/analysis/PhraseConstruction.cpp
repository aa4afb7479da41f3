#include "analysis/PhraseConstruction.h"

#include "analysis/AnalysisHints.h"
#include "analysis/BuiltinEntries.h"
#include "analysis/ConstructedEntries.h"
#include "analysis/EntryAssembly.h"
#include "analysis/JEKakari.h"
#include "analysis/PhraseAttributes.h"
#include "analysis/PhraseItems.h"
#include "analysis/PhraseNode.h"
#include "text/SJISText.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::int32_t kNounSuffix = 0xD003;
constexpr std::uint32_t kFlagNoFrame = 0x80;
constexpr std::uint32_t kFlagSegmentEnd = 0x200;
// The first morpheme of the node was read in its potential form (扱える "can handle").
constexpr std::uint32_t kFlagPotentialForm = 0x1;

bool IsSymbolCategory(std::int32_t category)
{
    return (category & 0xF0) == 0xE0;
}

bool CommaEnd(const PhraseNode& node)
{
    return node.particleCode == 0 && node.tailCodes[2] == 0xC01;
}

int ParticlesBefore(const PhraseNode& node, std::size_t index)
{
    int n = 0;
    for (std::size_t i = 0; i < index && i < node.data.items.size(); ++i)
        if (ParticleClass(node.data.items[i].code) != 0)
            ++n;
    return n;
}

// Classifies a continuation afresh: the particle slots, marks and extra particles that it copied
// from the node it was split from are dropped first; its end code stays.
void ReclassifyContinuation(PhraseNode& node)
{
    const std::uint16_t end = node.tailCodes[2];
    const std::uint16_t quote = node.tailCodes[4];
    node.Reset();
    node.ClearExtraParticles();
    node.marks = 0;
    node.tailCodes[2] = end;
    node.tailCodes[4] = quote;
    ClassifyPhraseItems(node);
}

// A continuation of first: a copy of it (without the embedded flag 0x80) under the same phrase.
PhraseNode& NewContinuation(JEKakari& analyzer, PhraseNode& first)
{
    PhraseNode* next = analyzer.NewPhrase(&first);
    next->CopyFrom(first);
    next->kind = first.kind;
    next->sourceNode = first.sourceNode;
    next->data.flags &= ~kFlagNoFrame;
    return *next;
}

// Removes items 0..last of node's embedded node and lets it start at the removed last item's offset.
void DropLeadingItems(PhraseNode& node, std::size_t last)
{
    auto& items = node.data.items;
    if (items.empty())
        return;
    last = std::min(last, items.size() - 1);
    node.data.start = static_cast<std::uint32_t>(std::max<std::int32_t>(items[last].offset, 0));
    node.data.RemoveItems(0, last);
}

void SetHeadEntry(JEKakari& analyzer, PhraseNode& node, std::unique_ptr<JDEntry> entry)
{
    if (entry == nullptr)
        entry = std::make_unique<JDEntry>();
    entry->patterns.Freeze();
    node.data.SetEntry(entry.release());
    SetPhraseAttributes(analyzer, node);
}

// The source of a split candidate and the binding of the split-off part in the second slot.
void MarkSplitCandidate(PhraseCandidate& candidate, PhraseNode& first)
{
    candidate.spareWord = &first;
    if (candidate.members.size() >= 2)
        candidate.members[1].boundMark = 1;
}

std::unique_ptr<JDEntry> CopulaEntry(const PhraseNode& first, const PhraseNode& next)
{
    if (next.TestFeature(27))
        return NewBuiltinCopulaKotoda();
    if (next.TestFeature(28))
        return NewBuiltinCopulaSuginai();
    if (first.data.flags & 0x10)
        return NewBuiltinCopulaDaSimple();
    return NewBuiltinCopulaDa();
}

// A predicate closed by the complement particle か asks a question. At the end of the sentence the
// sentence is that question; with more to come (ファイルが存在するか確認する) the clause is an embedded
// question that a later verb takes as its object ("check whether the file exists"), which the question
// form marks.
void MarkEmbeddedQuestion(JEKakari& analyzer, PhraseNode& phrase)
{
    if (phrase.complementCode != 0x60C || !phrase.IsPredicate() || phrase.subtype == 2 || !phrase.TestFeature(14))
        return;
    // What may close the sentence after the question: full stops, question and exclamation marks,
    // closing brackets and blanks, full-width (Shift-JIS) or ASCII.
    static const char* const kClosing[] = {"\x81\x42", "\x81\x44", "\x81\x48", "\x81\x49", "\x81\x76",
                                           "\x81\x78", "\x81\x6A", "\x81\x40"};
    const std::string& text = analyzer.InputText();
    std::size_t at = static_cast<std::size_t>(phrase.data.end);
    if (at > text.size())
        return;
    // Before a comma a bare か lists alternatives (読むか、閲覧する "read or browse"), no question;
    // かどうか asks all the same.
    const bool whetherOrNot = at >= 6 && text.compare(at - 6, 6, "\x82\xC7\x82\xA4\x82\xA9") == 0;
    if (!whetherOrNot &&
        (text.compare(at, 2, "\x81\x41") == 0 || text.compare(at, 2, "\x81\x43") == 0 || text.compare(at, 1, ",") == 0))
        return;
    // A question mark or a closing quote right after it makes the question a sentence of its own,
    // quoted in a longer one (「ありますか?」を見てください).
    if (text.compare(at, 1, "?") == 0 || text.compare(at, 2, "\x81\x48") == 0 || text.compare(at, 2, "\x81\x76") == 0 ||
        text.compare(at, 2, "\x81\x78") == 0)
        return;
    while (at < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c == '.' || c == '?' || c == '!' || c == ' ' || c == ')' || c == '\r' || c == '\n') {
            ++at;
            continue;
        }
        const bool closing = at + 1 < text.size() && std::any_of(std::begin(kClosing), std::end(kClosing), [&](const char* m) {
                                 return text.compare(at, 2, m) == 0;
                             });
        if (!closing)
            break;
        at += 2;
    }
    if (at >= text.size())
        return;
    phrase.subtype = 2;
    phrase.SetFeature(14, false);
}

// A symbol read as a further reading of its position is read as a noun.
void ReadSymbolAsNoun(BData& node, bool positionNode)
{
    if (!positionNode && node.category == 224) {
        node.category = 16;
        node.kind = 0;
    }
}

// A reading of a position (one node, without a sequence of its own) that builds its phrase from the
// node alone, and whether the span's number had been taken off its stack. Building the phrase leaves
// the fields compared as they stand, so the node itself is the key.
struct ReadingKey {
    const BData* node;
    bool popped;
};

// Whether two readings build the same phrase: a node with a payload or bracket content is never the
// same as another. A symbol's form bits are left out, as the phrase does not take them, and so is
// the head's tag, which only generation reads: of two readings that differ in nothing else the
// search keeps the structures of the first, and generation never sees the second.
bool SameReading(const ReadingKey& a, const ReadingKey& b)
{
    const BData& x = *a.node;
    const BData& y = *b.node;
    const auto plain = [](const BData& n) { return n.payload == nullptr && n.subResult == nullptr; };
    return plain(x) && plain(y) && a.popped == b.popped && x.anchor == y.anchor && x.flags == y.flags &&
           x.start == y.start && x.end == y.end && x.category == y.category && x.segmentIndex == y.segmentIndex &&
           x.kind == y.kind && x.cost == y.cost && x.entry == y.entry &&
           std::equal(x.items.begin(), x.items.end(), y.items.begin(), y.items.end(), [](const BDataItem& i, const BDataItem& j) {
               return i.code == j.code && i.entry == j.entry && i.offset == j.offset;
           });
}

void FillPhrase(JEKakari& analyzer, PhraseNode& phrase, BData& node, bool positionNode)
{
    ReadSymbolAsNoun(node, positionNode);
    if (IsBracketPhraseNode(node))
        PrepareBracketPhrase(node);
    phrase.kind = PhraseNode::kChartPhrase;
    phrase.sourceNode = &node;
    phrase.data.CopyFields(node);
    phrase.data.subResult = node.subResult;
    BuildNodeEntry(phrase, node);
    NormalizePhraseItems(phrase);
    ClassifyPhraseItems(phrase);
    MarkEmbeddedQuestion(analyzer, phrase);
    SetPhraseAttributes(analyzer, phrase);
}

void ApplySpan(JEKakari& analyzer, PhraseNode& phrase, PositionSpan& span, bool& popped)
{
    if (phrase.TestFeature(9) && !popped && span.stack != nullptr) {
        popped = true;
        FeatureSet copy = span.setA;
        std::vector<std::int32_t>& stack = *span.stack;
        while (stack.size() > 1 && stack.back() != span.number)
            stack.pop_back();
        if (stack.size() > 2 && stack[stack.size() - 2] > analyzer.PassBase()) {
            stack.pop_back();
            stack.pop_back();
            if (stack.back() >= 0)
                copy.Set(static_cast<std::size_t>(stack.back()));
        }
        phrase.featureSetA = copy;
    } else {
        phrase.featureSetA = span.setA;
    }
    SetSpanScope(analyzer, phrase, span.setB);
    phrase.classCode.code = span.kind;
    phrase.classIndex = span.reference;
    if (span.kind == 88) {
        phrase.markByte = 1;
        phrase.SetFeature(38);
    } else if (span.kind == 99) {
        phrase.SetFeature(39);
    }
    if (span.end > 0)
        phrase.classFlags = static_cast<std::uint16_t>(span.end);
}

PhraseNode* RunSplits(JEKakari& analyzer, PhraseNode& phrase, const BData* nextPosition)
{
    PhraseNode* node = SplitBeforeNounSuffix(analyzer, phrase);
    if (node->IsNoun() && (node->marks & kMarkNounSplit))
        node = SplitNounCopula(analyzer, *node, 1);
    node = SplitAuxiliary(analyzer, *node);
    node = SplitAtParticle(analyzer, *node, nextPosition);
    node = SplitConjecture(analyzer, *node);
    if (node->IsNoun() && (node->marks & kMarkNounSplit))
        node = SplitNounCopula(analyzer, *node, 1);
    node = SplitBeforeNounSuffix(analyzer, *node);
    if (node->IsFinitePredicate() && (node->marks & kMarkKaraSplit))
        node = SplitAtConjunctive(analyzer, *node, 1);
    if (node->IsFinitePredicate() && (node->marks & kMarkTameniSplit))
        node = SplitAtConjunctive(analyzer, *node, 0);
    return node;
}

// A verb's continuative stem without an ending (しな of 撓う, な of 凪ぐ) cannot close a sentence:
// read so, しない and ない at the end beat する and ない with their negation. It costs the
// reading that the sentence ends in it.
void PenaliseFinalContinuativeStem(PhraseNode& phrase, const BData* next)
{
    constexpr std::int32_t kContinuative = 2;
    constexpr std::int32_t kStemAtEnd = 20;
    const bool last = next == nullptr || (next->category == 224 && next->next == nullptr);
    if (last && phrase.IsVerb() && phrase.data.kind == kContinuative && phrase.data.items.empty())
        phrase.extraCost += kStemAtEnd;
}

}  // namespace

bool AcceptedByHint(const BData& node, std::size_t hint)
{
    const auto& table = AnalysisHintTable();
    if (hint >= table.size() || table[hint].second == kHintTableEnd ||
        table[hint].second != static_cast<std::int32_t>(node.start))
        return true;
    std::size_t at = hint;
    while (at < table.size() && table[at].second == static_cast<std::int32_t>(node.start) && table[at].first != node.category)
        ++at;
    if (at >= table.size() || table[at].second != static_cast<std::int32_t>(node.start))
        return false;
    ++at;
    for (const BDataItem& item : node.items) {
        if (at >= table.size() || table[at].second != item.offset)
            return false;
        if (table[at].first != item.code)
            return false;
        ++at;
    }
    return true;
}

PhraseNode* BuildPositionPhrases(JEKakari& analyzer, BData& position, PositionSpan& span)
{
    std::vector<BData*> chosen;
    for (BData* node = &position; node != nullptr; node = node->nextAlternative)
        if (AcceptedByHint(*node, span.hint))
            chosen.push_back(node);
    if (chosen.empty())
        for (BData* node = &position; node != nullptr; node = node->nextAlternative)
            chosen.push_back(node);
    bool popped = false;
    PhraseNode* result = nullptr;
    std::vector<ReadingKey> built;
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        // A reading that builds the same phrase as one built before, in the same span state, is not
        // built: the search would find under it only the structures, at the same costs, that it
        // found under the first, and would keep none of them; at the evaluation limit they took the
        // room of structures not yet tried. The position's own node builds its phrase from itself
        // alone, as a reading without a sequence of its own does.
        if (chosen[k] == &position || chosen[k]->next == nullptr) {
            ReadSymbolAsNoun(*chosen[k], chosen[k] == &position);
            const ReadingKey key{chosen[k], popped};
            if (std::any_of(built.begin(), built.end(), [&key](const ReadingKey& b) { return SameReading(b, key); }))
                continue;
            built.push_back(key);
        }
        PhraseNode* phrase = result == nullptr ? analyzer.NewPhrase() : analyzer.NewPhraseAlternative(*result);
        for (BData* node = chosen[k]; node != nullptr;) {
            analyzer.PollCallback();
            FillPhrase(analyzer, *phrase, *node, node == &position);
            ApplySpan(analyzer, *phrase, span, popped);
            result = RunSplits(analyzer, *phrase, position.next);
            PenaliseFinalContinuativeStem(*result, position.next);
            // Only a reading other than the position's first carries a sequence of its own.
            node = node != &position ? node->next : nullptr;
            if (node != nullptr)
                phrase = analyzer.NewPhrase(result);
        }
    }
    return result;
}

void SetSpanScope(const JEKakari& analyzer, PhraseNode& node, const FeatureSet& set)
{
    node.featureSetB = set;
    const int highest = set.LastSetIndex();
    const std::int32_t base = analyzer.PassBase();
    if (highest <= base)
        return;
    const std::int32_t d = highest - base;
    node.classWord1 = static_cast<std::uint32_t>(analyzer.Id() * 100 + d);
    const std::size_t slot = static_cast<std::size_t>(d - 1);
    node.classWord2 = slot < analyzer.passNodes.size() && analyzer.passNodes[slot] != nullptr ? analyzer.passNodes[slot]->start : 0;
}

void InheritSpan(const JEKakari& analyzer, PhraseNode& first, PhraseNode& next)
{
    if (first.TestFeature(9)) {
        SetSpanScope(analyzer, next, first.featureSetB);
        if (static_cast<std::int64_t>(next.data.start) < first.subtypeValue) {
            first.featureSetA = first.featureSetA.HighestBit();
            first.SetFeature(9, false);
        } else {
            FeatureSet rest = first.featureSetA;
            const int highest = rest.LastSetIndex();
            if (highest >= 0)
                rest.Set(static_cast<std::size_t>(highest), false);
            next.featureSetA = rest;
            next.SetFeature(9, false);
            next.subtypeValue = 0;
            next.classWord1 = 0;
            next.classWord2 = 0;
        }
    }
    if (first.classFlags > 0) {
        next.featureSetA = first.featureSetA;
        next.featureSetB = first.featureSetB;
        next.classCode.code = 0;
        if (next.data.start < first.classFlags) {
            first.featureSetA = first.featureSetA.HighestBit();
            next.classCode = first.classCode;
            first.classCode.code = -1;
            first.classFlags = 0;
        } else {
            const int highest = next.featureSetA.LastSetIndex();
            if (highest >= 0)
                next.featureSetA.Set(static_cast<std::size_t>(highest), false);
            next.classCode = first.classCode;
            next.classFlags = 0;
        }
    }
}

void PrepareBracketPhrase(BData& node)
{
    PhraseNode* content = node.subResult;
    // Quoted text without a particle stays a noun: a name (「foo.tar」というファイル) or the object
    // of a verbal noun (「設定」参照).
    if (content == nullptr || !node.items.empty() || node.IsQuotePhrase())
        return;
    PhraseNode* firstChild = content->FirstChild();
    const BData* following = node.next;
    if (node.start != 0 && IsRealPhrase(firstChild) && following != nullptr && firstChild->IsNoun() &&
        firstChild->data.items.empty() && !IsRealPhrase(firstChild->next) && following->category == 16)
        return;
    node.category = 48;
    node.kind = 0;
    const bool single = IsRealPhrase(firstChild) && !IsRealPhrase(firstChild->next);
    if (node.start == 0 && node.entry != nullptr && single && firstChild->IsNoun() && firstChild->particleCount == 0)
        if (JDEntry* entry = node.OwnEntry(); entry != nullptr && !entry->patterns.empty())
            entry->patterns.front().jspec = 0x7013;
}

PhraseNode* SplitBeforeNounSuffix(JEKakari& analyzer, PhraseNode& node)
{
    const int index = node.data.FindItem(kNounSuffix);
    if (index < 0)
        return &node;
    if (node.IsNoun() && node.IsNounWithParticles(index))
        return SplitNounCopula(analyzer, node, 0);
    node.data.cost = 200;
    return &node;
}

PhraseNode* SplitNounCopula(JEKakari& analyzer, PhraseNode& first, int form)
{
    auto& items = first.data.items;
    std::size_t cut = 0;
    while (cut < items.size() && first.IsNounWithParticles(static_cast<int>(cut + 1)))
        ++cut;
    if (cut >= items.size())
        return &first;
    PhraseNode& next = NewContinuation(analyzer, first);
    // The continuation's own source: the chart node without the leading particles.
    if (const auto* chartNode = static_cast<const BData*>(first.sourceNode)) {
        BData* copy = analyzer.KeepPassNode(CloneBData(*chartNode));
        if (cut > 0 && cut <= copy->items.size())
            copy->RemoveItems(0, cut - 1);
        next.sourceNode = copy;
    }
    next.data.category = form == 1 ? 34 : 33;
    next.kind = 3;
    next.shortMarks = 0;
    next.markByte = 0;
    if (cut > 0)
        next.data.RemoveItems(0, cut - 1);
    if (!next.data.items.empty()) {
        next.data.start = static_cast<std::uint32_t>(std::max<std::int32_t>(next.data.items.front().offset, 0));
        const std::int32_t firstEnd =
            next.data.items.size() > 1 ? next.data.items[1].offset : static_cast<std::int32_t>(next.data.end);
        for (BDataItem& item : next.data.items)
            if (item.offset < firstEnd)
                item.offset = firstEnd;
    }
    first.TruncateItems(cut);

    std::unique_ptr<JDEntry> head;
    if (form == 0) {
        const JDEntry* suffix = next.data.items.empty() ? nullptr : next.data.items.front().entry;
        head = suffix != nullptr ? std::make_unique<JDEntry>(*suffix) : std::make_unique<JDEntry>();
        next.data.RemoveItem(0);
        next.ClearExtraParticles();
    }
    ReclassifyContinuation(next);
    if (form == 1)
        head = CopulaEntry(first, next);
    SetHeadEntry(analyzer, next, std::move(head));

    first.markByte = 1;
    if (form == 1)
        first.shortMarks = 16;
    first.marks = 0;
    first.subtypeLow = 1;
    first.subtype = 0;
    first.Reset();
    first.particleCount = form == 1 ? 1 : 0;
    if (form == 1) {
        if (next.caseCode > 0x100 && cut > 0 && next.caseCode == first.data.items.front().code) {
            first.SetCase(next.caseCode, next.caseEntry.get(), false);
            next.caseCode = 0;
            next.caseEntry.reset();
        } else {
            first.SetCase(0x100, GetBuiltinCaseEntry(0x100), false);
        }
        if (next.data.items.size() >= 2 && ParticleClass(next.data.items.front().code) == 0x300) {
            first.SetInner(next.innerCode, next.innerEntry.get());
            next.innerCode = 0;
            next.innerEntry.reset();
        }
        const bool singleCopulaComma = next.data.items.size() == 1 && next.data.items.front().code == 0x7001 && CommaEnd(next);
        for (PhraseCandidate& candidate : next.candidates) {
            int base = (next.kind & 0xFF) == 3 && (next.data.flags & 0x800) ? 20 : 0;
            if ((next.data.kind & 2) && !singleCopulaComma)
                base += CommaEnd(next) ? 6 : 20;
            if (next.TestFeature(13))
                base += 10;
            if (candidate.pattern != nullptr &&
                std::find(candidate.pattern->rinfo.begin(), candidate.pattern->rinfo.end(), 31) != candidate.pattern->rinfo.end())
                base += 10;
            candidate.code2 = static_cast<std::int16_t>(base);
            candidate.frameCost = base;
            candidate.spareWord = &first;
            if (!candidate.members.empty() && (candidate.members[0].slotType == 0 || candidate.members[0].slotType == 16)) {
                candidate.members[0].slotFlags.set(5);
                if (singleCopulaComma)
                    candidate.members[0].baseCost += 10;
            }
            if (candidate.members.size() >= 2)
                candidate.members[1].boundMark = 1;
        }
    }
    InheritSpan(analyzer, first, next);
    return &next;
}

PhraseNode* SplitAuxiliary(JEKakari& analyzer, PhraseNode& node)
{
    if (!node.IsFinitePredicate())
        return &node;
    const std::uint32_t m = node.marks;
    std::int32_t mode = -1;
    if (m & kMarkCausative) {
        if (!(m & (kMarkPassive | kMarkPassiveTearu)))
            mode = 0;
        else
            node.FillExtraParticleEntries();
    } else if (m & kMarkYouniSuru) {
        mode = 4;
    } else if (m & kMarkRequestMorau) {
        mode = 1;
    } else if (m & kMarkRequestHoshii) {
        mode = (m & kMarkRequestPermission) ? 18 : 2;
    } else if (m & kMarkRequest2005) {
        mode = (m & kMarkRequestPermission) ? 19 : 3;
    } else if (m & (kMarkPassive | kMarkPassiveTearu)) {
        AdjustPassiveFrames(node);
    }
    if (mode < 0)
        return &node;
    return SplitAtAuxiliary(analyzer, node, static_cast<std::uint32_t>(mode));
}

PhraseNode* SplitAtAuxiliary(JEKakari& analyzer, PhraseNode& first, std::uint32_t mode)
{
    auto& items = first.data.items;
    // A node without items has nothing to split off.
    if (items.empty())
        return &first;
    std::size_t index = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if ((items[i].code & 0xF000) == 0x2000) {
            index = i;
            break;
        }
    PhraseNode& next = NewContinuation(analyzer, first);
    next.kind = 4;
    next.data.category = 33;
    const std::int32_t splitOffset = items[index].offset;
    std::unique_ptr<JDEntry> kept =
        next.data.items[index].entry != nullptr ? std::make_unique<JDEntry>(*next.data.items[index].entry) : nullptr;
    next.data.RemoveItems(0, index);
    next.data.start = static_cast<std::uint32_t>(std::max<std::int32_t>(splitOffset, 0));
    // The potential form was the first node's verb: the auxiliary that now heads the continuation is
    // no potential, or 扱えるようにする said "can" twice ("can ensure that you can handle").
    next.data.flags &= ~kFlagPotentialForm;
    if (!next.data.items.empty() && next.data.items.front().code == 0xE019)
        next.data.RemoveItem(0);

    first.kind |= 0x100;
    first.markByte = 1;
    first.marks = 0;
    first.subtypeLow = 1;
    first.subtype = 9;
    first.particleCount = 0;
    first.particleCode = 0;
    if (mode != 18)
        first.SetFeature(14);
    first.TruncateItems(index);
    first.data.flags &= ~kFlagSegmentEnd;
    first.tailCodes[2] = 0;
    first.data.kind = 1;
    first.ClearExtraParticles();
    for (const BDataItem& item : first.data.items)
        if (IsAuxiliaryCode(item.code))
            first.AddExtraParticle(item.code, item.entry);

    ReclassifyContinuation(next);
    if (next.data.items.empty() && (next.data.category & 0xF0) == 0x20 && (next.data.kind & 0x20))
        next.marks |= 0x10000;
    const bool keepAuxiliary = kept != nullptr && !kept->patterns.empty() && !kept->patterns.front().caseElems.empty();
    SetHeadEntry(analyzer, next, keepAuxiliary ? std::move(kept) : BuildCausativeEntry(mode));
    if (!next.candidates.empty() && next.candidates.front().members.size() >= 2)
        MarkSplitCandidate(next.candidates.front(), first);
    AdjustCausativeFrames(first, mode == 4);
    InheritSpan(analyzer, first, next);
    return &next;
}

PhraseNode* SplitAtParticle(JEKakari& analyzer, PhraseNode& node, const BData* nextPosition)
{
    const auto& items = node.data.items;
    if (const int no = node.data.FindItem(0xA01); no >= 0) {
        node.particleCount = static_cast<std::uint16_t>(ParticlesBefore(node, static_cast<std::size_t>(no)));
        return SplitAtIndex(analyzer, node, static_cast<std::size_t>(no), 1);
    }
    if (!node.TestFeature(9) || !node.IsPredicate() || items.empty())
        return &node;
    const bool separatorFollows = IsClosingQuoteCode(items.back().code) && items.back().code <= 0xC09 &&
                                  nextPosition != nullptr && IsSymbolCategory(nextPosition->category) &&
                                  (nextPosition->kind == 16 || nextPosition->kind == 17);
    if (!separatorFollows && node.caseCode == 0 && node.secondCaseCode == 0)
        return &node;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].code >= 0xC04 && items[i].code <= 0xC09) {
            PhraseNode* next = SplitAtIndex(analyzer, node, i, 2);
            node.SetFeature(41);
            node.secondCaseCode = 0;
            return next;
        }
    return &node;
}

PhraseNode* SplitConjecture(JEKakari& analyzer, PhraseNode& node)
{
    const auto& items = node.data.items;
    for (std::size_t i = 1; i < items.size(); ++i)
        if (items[i].code == 0x201 && items[i - 1].code == 0x4003 &&
            (i + 1 == items.size() || !IsAuxiliaryCode(items[i + 1].code))) {
            node.particleCount = static_cast<std::uint16_t>(ParticlesBefore(node, i));
            return SplitAtIndex(analyzer, node, i, 3);
        }
    return &node;
}

PhraseNode* SplitAtIndex(JEKakari& analyzer, PhraseNode& first, std::size_t index, int form)
{
    if (index >= first.data.items.size())
        return &first;
    PhraseNode& next = NewContinuation(analyzer, first);
    const bool auxiliaryBefore = index > 0 && IsAuxiliaryCode(first.data.items[index - 1].code);
    // The nominaliser and the closing quote become the continuation's head; the wa after a
    // conjecture stays its particle.
    if (form == 3) {
        next.data.start = static_cast<std::uint32_t>(std::max<std::int32_t>(next.data.items[index].offset, 0));
        if (index > 0)
            next.data.RemoveItems(0, index - 1);
    } else {
        DropLeadingItems(next, index);
    }
    first.markByte = 1;
    if (form == 3) {
        first.SetFeature(29);
        first.data.kind = 8;
    } else {
        if (first.IsNoun()) {
            first.particleCount = 1;
            first.particleCode = 0x109;
            first.SetCase(0x109, GetBuiltinCaseEntry(0x109), false);
        }
        if (first.IsFinitePredicate() || auxiliaryBefore)
            first.data.kind = IsJKMode() && form == 2 ? 4 : 8;
    }
    first.TruncateItems(index);
    next.data.category = 16;
    std::unique_ptr<JDEntry> head;
    std::uint16_t code = 0x203;
    if (form == 1) {
        next.kind = 7;
        head = NewJuntaiNoEntry();
    } else if (form == 2) {
        const JDEntry* quote = GetBuiltinEntry(0xC04);
        head = quote != nullptr ? std::make_unique<JDEntry>(*quote) : nullptr;
    } else {
        next.kind = 8;
        head = NewKotoEntry();
        code = 0x201;
    }
    ReclassifyContinuation(next);
    SetHeadEntry(analyzer, next, std::move(head));
    if (!next.candidates.empty()) {
        PhraseCandidate& candidate = next.candidates.front();
        candidate.code = code;
        candidate.code2 = static_cast<std::int16_t>(candidate.code2 + 6);
        candidate.frameCost = candidate.code2;
        candidate.spareWord = &first;
    }
    InheritSpan(analyzer, first, next);
    return &next;
}

PhraseNode* SplitAtConjunctive(JEKakari& analyzer, PhraseNode& first, int form)
{
    const std::int32_t particle = form == 1 ? 0x509 : 0x604;
    const int at = first.data.FindItem(particle);
    if (at < 0)
        return &first;
    const auto index = static_cast<std::size_t>(at);
    PhraseNode& next = NewContinuation(analyzer, first);
    next.kind = form == 1 ? 5 : 6;
    next.data.category = 34;
    DropLeadingItems(next, index);
    first.kind |= form == 1 ? 0x200 : 0x400;
    first.markByte = 1;
    first.subtype = form == 1 ? 3 : 4;
    first.TruncateItems(index);
    first.data.flags &= ~kFlagSegmentEnd;
    first.tailCodes[2] = 0;
    first.data.kind = 4;
    ReclassifyContinuation(next);
    SetHeadEntry(analyzer, next, form == 1 ? NewCopulaKaradaEntry() : NewCopulaTamedaEntry());
    if (!next.candidates.empty()) {
        PhraseCandidate& candidate = next.candidates.front();
        if (!candidate.members.empty())
            candidate.members[0].slotFlags.set(form == 1 ? 7 : 8);
        MarkSplitCandidate(candidate, first);
    }
    InheritSpan(analyzer, first, next);
    return &next;
}
