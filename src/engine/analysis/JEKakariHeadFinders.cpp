#include "analysis/AnalysisHints.h"
#include "analysis/JEKakari.h"
#include "analysis/PhraseQueries.h"
#include "analysis/passes/PassTerms.h"
#include "entry/JDEntry.h"

#include <cctype>

namespace {

constexpr std::int32_t kNo = 0x109;
constexpr std::int32_t kTo = 0x106;
constexpr std::int32_t kComma = 0xC01;
constexpr int kSameCategory = 32767;

bool IsClosed(const PhraseNode& n)
{
    const PhraseCandidate* reading = n.GetCurrentCandidate();
    return reading != nullptr && reading->exhausted != 0;
}

bool PrefixLike(const PhraseNode& n)
{
    return n.HasCandidateCode(0x7001) || n.HasCandidateCode(0x7008);
}

// The noun's English is an adjective where it modifies a noun with の (類似 "similar", 追加
// "additional", 公式 "official"): the dictionary gives such a translation the attributive usage.
bool IsModifierNoun(const PhraseNode& n)
{
    const JDEntry* entry = n.data.entry;
    if (entry == nullptr || entry->patterns.empty() || entry->patterns.front().transCount == 0)
        return false;
    const JDTrans* trans = entry->patterns.front().GetTrans(0);
    return IsAttributiveNounElement(trans != nullptr ? trans->GetCurrentElem() : nullptr);
}

bool NotPlain(const PhraseNode& c)
{
    return c.tailCodes[0] != 0 || (c.state & (0x100 | 0x200 | 0x800 | 0x1000)) != 0;
}

// The class a similar-candidate walk compares: the category, verbs and adjectives as one.
std::int32_t PredicateClass(const PhraseNode& n)
{
    return n.data.category == 34 ? 33 : n.data.category;
}

// A bare noun followed straight by a plain number names an item (図1, バージョン2, 番号8): the noun
// is the number's label and goes with it, where before counted numbers it modifies the verb. A
// number with a counter or a unit (3つ, 2台, 10日) has more than digits in its word; one space may
// stand on either side (Linux 2.6).
bool LabelsNumber(const PhraseNode& phrase, const PhraseNode& number, const std::string& text)
{
    if (!phrase.IsBareNoun() || number.data.start < phrase.data.end || number.data.start > phrase.data.end + 1)
        return false;
    const auto& items = number.data.items;
    std::size_t end = items.size() > 1 ? static_cast<std::size_t>(items[1].offset) : number.data.end;
    const std::size_t start = number.data.start;
    if (end > text.size())
        return false;
    while (end > start && text[end - 1] == ' ')
        --end;
    if (end <= start)
        return false;
    for (std::size_t i = start; i < end; ++i)
        if (!((text[i] >= '0' && text[i] <= '9') || (text[i] == '.' && i > start)))
            return false;
    if (number.particleCount != 0 || number.data.end >= text.size())
        return true;
    // A bare number with a word straight after it counts or measures that word (最大 8 文字, 100 MB);
    // only punctuation (0x81 leads the full-width signs) may follow a label's number.
    const auto next = static_cast<unsigned char>(text[number.data.end]);
    return next == 0x81 || (next < 0x80 && std::ispunct(next) != 0);
}

}  // namespace

// ---- head finders -------------------------------------------------------------------------------

// Inline into the candidate walks, its only callers: the call cost as much as the tests that mostly
// fail at the first field.
[[gnu::always_inline]] inline bool JEKakari::AcceptableHead(PhraseNode& candidate, int flags, PhraseNode& phrase,
                                                            bool phrasePrefixLike) const
{
    // The tests of the candidate's own fields come first, those that read its reading last: the
    // search asks this of every head candidate up the tree.
    if ((candidate.searchByte & 1) != 0 || (candidate.state & 0x40000) != 0)
        return false;
    if (!(flags & 0x10) && (candidate.state & (0x4 | 0x40)) != 0)
        return false;
    if (passterms::IsPunctuation(candidate.data))
        return false;
    if ((candidate.data.flags & 0x40000) != 0 && candidate.FirstChild() != nullptr)
        return false;
    const PhraseCandidate* reading = candidate.GetCurrentCandidate();
    if (reading == nullptr || candidate.TestFeature(7) || reading->TestFlag(9))
        return false;
    if (!phrasePrefixLike && (PrefixLike(candidate) || candidate.IsPhraseClass65() || candidate.shortMarks == 2))
        return false;
    if ((phrase.data.flags & 0x100) != 0 && (candidate.data.flags & 0x300) == 0)
        return false;
    if (!(flags & 2) && (candidate.TestFeature(4) || (candidate.state & 0x1000) != 0))
        return false;
    if ((flags & 4) && candidate.TestFeature(1) && candidate.parent != GetRoot())
        return false;
    return true;
}

PhraseNode* JEKakari::FindHeadCandidate(PhraseNode* start, int flags, PhraseNode* phrase)
{
    if (!IsRealPhrase(start) || !IsRealPhrase(phrase))
        return start;
    if (phrase->TestFeature(38))
        flags &= ~8;
    PhraseNode* first = FirstHeadCandidate(start, flags, phrase);
    PhraseNode* acceptable = nullptr;
    PhraseNode* c = first;
    const bool phrasePrefixLike = PrefixLike(*phrase);
    for (; IsRealPhrase(c); c = NextHeadCandidate(c, phrase)) {
        if (!AcceptableHead(*c, flags, *phrase, phrasePrefixLike))
            continue;
        if (!(flags & 8))
            return c;
        if (acceptable == nullptr)
            acceptable = c;
        if (c->tailCodes[2] == 0xC01 || c->parent == GetRoot())
            return c;
    }
    if (acceptable != nullptr)
        return acceptable;
    if ((phrase->data.flags & 0x100) != 0) {
        PhraseNode* marked = FirstAncestorWithFlags(first, 0x700);
        return marked != nullptr ? marked : GetRoot();
    }
    return c;
}

template <typename Test>
PhraseNode* JEKakari::FindHead(PhraseNode& phrase, PhraseNode* start, int flags, const Test& test, bool closedTest, bool last)
{
    PhraseNode* found = nullptr;
    // One walk up the tree, each candidate judged where the walk reaches it: the search asks for
    // heads at every step, and a candidate walk started afresh for each acceptable head read the
    // phrase's own part of the judgement again every time. Preferring a comma head (flags 8) and
    // falling back on a marked ancestor (data flag 0x100) go candidate by candidate.
    if ((flags & 8) == 0 && IsRealPhrase(&phrase) && (phrase.data.flags & 0x100) == 0) {
        if (!IsRealPhrase(start))
            return nullptr;
        const bool phrasePrefixLike = PrefixLike(phrase);
        PhraseNode* c = FirstHeadCandidate(start, flags, &phrase);
        for (; IsRealPhrase(c); c = NextHeadCandidate(c, &phrase)) {
            if (!AcceptableHead(*c, flags, phrase, phrasePrefixLike) || !test(*c) || (closedTest && IsClosed(*c)))
                continue;
            if (!last)
                return c;
            found = c;
        }
        return found;
    }
    for (PhraseNode* c = FindHeadCandidate(start, flags, &phrase); IsRealPhrase(c);
         c = FindHeadCandidate(c, flags | 1, &phrase)) {
        if (!test(*c) || (closedTest && IsClosed(*c)))
            continue;
        if (!last)
            return c;
        found = c;
    }
    return found;
}

PhraseNode* JEKakari::FindPredicateHead(PhraseNode& phrase, PhraseNode* start)
{
    return FindHead(phrase, start, 0, [](PhraseNode& c) { return c.IsPredicate(); }, true, false);
}

PhraseNode* JEKakari::FindVerbHead(PhraseNode& phrase, PhraseNode* start)
{
    return FindHead(phrase, start, 0, [](PhraseNode& c) { return c.IsVerb(); }, true, false);
}

bool JEKakari::IsFiniteHead(PhraseNode& c, int flags)
{
    const bool adjective = (flags & (0x80 | 0x200)) != 0 && c.IsAdjective();
    if (!c.IsFinitePredicate() && !adjective)
        return false;
    if ((flags & 0x200) && c.GetCurrentCandidate() != nullptr && c.GetCurrentCandidate()->MemberCount() <= 1 &&
        c.IsAdjective())
        return false;
    if ((flags & 0x400) && (c.kind & 0xFF) == 3 && (c.data.flags & 0x800))
        return false;
    return true;
}

PhraseNode* JEKakari::FindFiniteHead(PhraseNode& phrase, PhraseNode* start, int flags)
{
    return FindHead(phrase, start, 0, [this, flags](PhraseNode& c) { return IsFiniteHead(c, flags); },
                    (flags & 0x100) == 0, false);
}

PhraseNode* JEKakari::FindLastFiniteHead(PhraseNode& phrase, PhraseNode* start, int flags)
{
    return FindHead(phrase, start, 0, [this, flags](PhraseNode& c) { return IsFiniteHead(c, flags); },
                    (flags & 0x100) == 0, true);
}

PhraseNode* JEKakari::FindNominalHead(PhraseNode& phrase, PhraseNode* start, int flags)
{
    const auto nominal = [this, flags, &phrase](PhraseNode& c) {
        if (c.IsNounLike()) {
            if (!c.IsPhraseClass20()) {
                if (flags & 0x400)
                    return !c.HasCandidateCode(0x201) && !c.HasCandidateCode(0x203);
                return true;
            }
            return (flags & 0x100) != 0 || PrefixLike(c) || relaxLevel >= 2 || LabelsNumber(phrase, c, m_inputText);
        }
        return (flags & 0x200) != 0 && c.HasCandidateCode(0x7007);
    };
    return FindHead(phrase, start, 0, nominal, false, false);
}

// A modifier of the first noun of a list speaks of every noun listed: パッケージのインストールや削除
// is "the installation and removal of the package", インストールやアップグレード、削除 likewise. From
// the nominal head start the walk moves up the list while the noun reached is joined to the next by
// a parallel particle (や, か) or と (attachment bit 8 or 9), or by a comma once the list has begun,
// and the next noun has no dependent of its own beside the list: one that has (XのAやYのB) keeps the
// modifier for the first noun alone. A comma alone makes no list: 完了後、init は lists nothing.
PhraseNode* JEKakari::ExtendNominalHead(PhraseNode& phrase, PhraseNode* start)
{
    if (phrase.TestFeature(38) || PrefixLike(phrase))
        return start;
    PhraseNode* reached = start;
    for (PhraseNode* c = NextHeadCandidate(start, &phrase); IsRealPhrase(c); c = NextHeadCandidate(c, &phrase)) {
        // A list that ends on の (XのAやBのC) may have joined A to the modifier B of its true
        // partner C: X stays with A.
        if (!c->IsNounLike() || (c->state & 0x2000) == 0 || c->caseCode == 0x109)
            break;
        // とは compares or defines (AとはB): no list.
        const bool joined = reached->innerCode2 == 0 &&
                            (reached->tailCodes[0] != 0 || (reached->state & 0x300) != 0 ||
                             (reached != start && (reached->state & 0x800) != 0));
        const bool listOnly = c->FirstChild() == reached && !IsRealPhrase(reached->next);
        if (!joined || !listOnly)
            break;
        reached = c;
    }
    return reached;
}

// ---- tests and measures -------------------------------------------------------------------------

bool JEKakari::CanDependOnSpan(std::int32_t code, const PhraseNode& phrase) const
{
    if (code == 0)
        return true;
    if (code == 3001) {
        const PhraseCandidate* reading = phrase.GetCurrentCandidate();
        return (phrase.IsPredicate() || phrase.caseCode == kNo) && !phrase.TestFeature(3) &&
               !(reading != nullptr && reading->TestFlag(1));
    }
    if (relaxLevel >= 1)
        return true;
    const ClassCode spanClass{code};
    if (spanClass.IsClass2())
        return phrase.IsNoun();
    if (spanClass.IsClass5() || spanClass.IsClass3())
        return phrase.IsPredicate();
    if (spanClass.IsClass4())
        return phrase.IsAdverb();
    return IsCompatibleWithName(code, phrase);
}

PhraseNode* JEKakari::FirstAncestorWithFlags(PhraseNode* node, std::uint32_t mask) const
{
    for (PhraseNode* c = node; IsRealPhrase(c); c = c->parent)
        if (c->data.flags & mask)
            return c;
    return nullptr;
}

int JEKakari::ParallelMarker(const PhraseNode& phrase) const
{
    if (phrase.candidates.empty())
        return 0;
    switch (phrase.candidates.front().code) {
    case 0x101: case 0x102: case 0x104: return 81;
    case 0x103: return 82;
    case 0x108: return 83;
    case 0x109: return 84;
    case 0x10A: return 85;
    case 0x110: return 86;
    case 0x111: return 87;
    default: return 0;
    }
}

int JEKakari::SemanticSimilarity(const PhraseNode& a, const PhraseNode& b) const
{
    const PhraseCandidate* ra = a.GetCurrentCandidate();
    const PhraseCandidate* rb = b.GetCurrentCandidate();
    if (ra == nullptr || rb == nullptr)
        return 0;
    int result = 0;
    for (std::int16_t x : ra->features.Numbers())
        for (std::int16_t y : rb->features.Numbers()) {
            if (x == y)
                return kSameCategory;
            if (SemanticFeature::FirstCommonRow(x, y) > 0)
                result = 5;
        }
    return result;
}

int JEKakari::BoundaryStrength(PhraseNode* c)
{
    if (!IsRealPhrase(c))
        return 9;
    PhraseNode* n = NextHeadCandidate(c, c);
    int base = 9;
    if (IsRealPhrase(n)) {
        const PhraseCandidate* reading = n->GetCurrentCandidate();
        if (reading != nullptr && reading->PatternHas(28))
            return 1000;
        if (n->IsCategoryClass5())
            base = 5;
    }
    if (c->shortMarks & (0x2 | 0x4 | 0x8))
        return 0;
    if (c->state & 0x1000)
        return 1;
    if (c->IsAdjective())
        return 2;
    if (c->TestFeature(11))
        return 7;
    if (c->complementAttrCode != 0 || c->secondCaseCode != 0 || c->caseCode == kNo)
        return 3;
    if (c->particleCode == 0 && c->tailCodes[2] == kComma && NotPlain(*c) && IsRealPhrase(n) &&
        (c->data.category & 0xF0) == 0x10 && (n->data.category & 0xF0) == 0x10 && c->classCode.code == n->classCode.code &&
        (n->index == c->index || n->index == c->index + 1))
        return 1;
    if (c->tailCodes[0] != 0 || (c->state & (0x100 | 0x200 | 0x800 | 0x1000)) != 0 || c->caseCode == kTo)
        return 4;
    if (c->particleCode != 0)
        return base;
    if (c->tailCodes[2] == kComma)
        return 6;
    return base;
}

PhraseNode* JEKakari::SimilarCandidate(PhraseNode& phrase, PhraseNode* right, int threshold, int flags, int* scoreOut,
                                       PhraseNode* reference)
{
    PhraseNode* best = nullptr;
    int bestScore = -1;
    PhraseNode* firstNoun = nullptr;
    PhraseNode* chosen = nullptr;
    int chosenScore = -1;
    const bool commaRule = (flags & 8) && phrase.tailCodes[2] == kComma;
    for (PhraseNode* c = right; IsRealPhrase(c) && chosen == nullptr; c = NextHeadCandidate(c, &phrase)) {
        PhraseNode* only = c->FirstChild();
        if (c->IsPhraseClass20() && only != nullptr && only->next != nullptr && !IsRealPhrase(only->next) &&
            (only->shortMarks & (0x2 | 0x4 | 0x8))) {
            if (!(flags & 1))
                break;
            continue;
        }
        if (PredicateClass(*c) != PredicateClass(phrase)) {
            if (!(flags & 1))
                break;
            continue;
        }
        if (c->data.category == 16) {
            int s = SemanticSimilarity(phrase, *c);
            // A noun with の whose English is an adjective says what kind of thing the noun after it
            // is: in chroot や類似の環境 the partner of chroot is the environment, "the chroot and
            // similar environment", and the walk goes on to it. A phrase of that kind itself (公式や
            // 非公式の文書) lists it.
            if (s == kSameCategory && c->caseCode == kNo && IsModifierNoun(*c) && !IsModifierNoun(phrase))
                s = kSameCategory - 1;
            if (s > bestScore) {
                best = c;
                bestScore = s;
                if (s >= kSameCategory)
                    break;
            } else if (firstNoun == nullptr) {
                firstNoun = c;
            }
            if (BoundaryStrength(c) >= threshold)
                break;
        } else if (c->IsClassGroup40()) {
            if (phrase.IsClassGroup40() && (c->kind & 0xFF) != 3) {
                chosen = c;
                chosenScore = 12;
            }
        } else if (c->IsCategoryClass5()) {
            if (phrase.IsCategoryClass5()) {
                chosen = c;
                chosenScore = 0;
            }
        } else if (c->IsFinitePredicate() && c->particleCode >= 0x101 && c->particleCode == phrase.particleCode &&
                   bestScore < 5) {
            chosen = c;
            chosenScore = 5;
        } else if (!((c->kind & 0xFF) == 3 && (c->data.flags & 0x800)) && !phrase.IsClassGroup40()) {
            const bool plainVerb = (phrase.data.flags & 2) && (phrase.data.flags & 8) && phrase.extraCodes.empty() &&
                                   phrase.particleCount == 0;
            if (!(plainVerb && (!PhraseNode::IsAdjacent(phrase, *c) || !(c->data.flags & 2)))) {
                if (best == nullptr) {
                    best = c;
                    bestScore = 0;
                    if (phrase.TestFeature(38))
                        break;
                }
                if (!commaRule || c->tailCodes[2] == kComma || c->parent == GetRoot()) {
                    chosen = c;
                    chosenScore = 0;
                }
            }
        } else if (IsRealPhrase(reference) && phrase.IsClassGroup40() && c->IsAdjective() && (c->kind & 0xFF) != 3 &&
                   PhraseNode::IsAdjacent(*reference, *c)) {
            chosen = c;
            chosenScore = 12;
        }
        if (chosen == nullptr && !(flags & 1))
            break;
    }
    if (chosen != nullptr) {
        best = chosen;
        bestScore = chosenScore;
    }
    if (best == nullptr && firstNoun != nullptr) {
        best = firstNoun;
        bestScore = -1;
    }
    if (scoreOut != nullptr)
        *scoreOut = bestScore;
    return best;
}

PhraseNode* JEKakari::FindSameClassHead(PhraseNode& phrase, PhraseNode* right, int threshold)
{
    if (phrase.TestFeature(38))
        return right;
    if (!IsRealPhrase(right))
        return nullptr;
    if (right->IsCategoryClass5() && right->FirstChild() == nullptr)
        return right;
    const auto classOf = [](const PhraseNode& n) { return n.IsNoun() ? 16 : n.IsAdverb() ? 48 : 0; };
    PhraseNode* firstConsidered = nullptr;
    PhraseNode* firstStrong = nullptr;
    for (PhraseNode* c = right; IsRealPhrase(c); c = NextHeadCandidate(c, &phrase)) {
        if (classOf(*c) != classOf(phrase))
            continue;
        if (firstConsidered == nullptr)
            firstConsidered = c;
        if (firstStrong == nullptr && BoundaryStrength(c) >= threshold)
            firstStrong = c;
        PhraseNode* n = NextHeadCandidate(c, &phrase);
        if ((IsRealPhrase(n) && n->IsCategoryClass5()) || NotPlain(*c))
            return c;
    }
    return firstStrong != nullptr ? firstStrong : firstConsidered;
}

PhraseNode* JEKakari::ParallelHead(PhraseNode& phrase, PhraseNode* right)
{
    // The conjunction joins the phrase before it with the most similar candidate to its right.
    PhraseNode* left = PreviousNodeNoReset(&phrase);
    if (!IsRealPhrase(left))
        return nullptr;
    PhraseNode* best = nullptr;
    int bestScore = -1;
    int score = -1;
    PhraseNode* partner = SimilarCandidate(*left, right, 4, 1, &score, &phrase);
    if (partner != nullptr && score > bestScore) {
        best = partner;
        bestScore = score;
    }
    if (best == nullptr || best->index < phrase.index)
        return nullptr;
    return best;
}
