/*
 * Decides which slot of a predicate's frame a phrase can fill and at what cost, lower being
 * better. AttachToFrame collects the owner's traits in a ScoringContext and sends the filler
 * either to AttachByCase, which settles on the first slot that accepts it, or to ReassignSlots,
 * which places it together with movable phrases through a cost matrix. Both score with
 * ScoreDependency, which chooses between clause and case scoring, and both report by appending
 * SlotFill records to the work list. They share g_scoringMode, which has to be back at 0 once they
 * are done. SemanticMatch runs the other way: a higher grade is a better fit.
 */
#include "analysis/JEKakari.h"
#include "analysis/SlotAssignment.h"
#include "text/SJISText.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// A list of at most N values held in place; the caller checks full() before push_back.
template <typename T, std::size_t N>
class SmallList {
public:
    void push_back(const T& value) { m_items[m_size++] = value; }
    bool full() const { return m_size == N; }
    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }
    const T& operator[](std::size_t i) const { return m_items[i]; }
    const T* begin() const { return m_items.data(); }
    const T* end() const { return m_items.data() + m_size; }

private:
    std::array<T, N> m_items{};
    std::size_t m_size = 0;
};

// The threshold for a refusal. Callers test with >=, so a refusal that has had a surcharge added
// is still a refusal.
constexpr std::int32_t kImpossible = 1000;
constexpr std::int32_t kGa = 0x101, kWo = 0x102, kNi = 0x103, kDe = 0x104, kHe = 0x105, kNo = 0x109;
constexpr std::int32_t kTopicHa = 0x201;
constexpr std::int32_t kOnlyShika = 0x302;
constexpr std::uint16_t kComma = 0xC01;
constexpr int kLoc = 112;

// Bit 1 admits supplied nominal phrases to scoring, bit 2 skips the comparison of particle and
// slot case, and bit 4 reads a phrase with tail code 0xE01 as a が phrase. AttachByCase and
// ReassignSlots set it, ScoreCaseMatch reads it.
int g_scoringMode = 0;

// Resets the scoring mode when an entry point is done with it.
struct ScoringModeScope {
    ~ScoringModeScope() { g_scoringMode = 0; }
};

bool HasCase(const PhraseMember& slot, std::int32_t code)
{
    // At most six codes are looked at, whatever caseCount says; the other loops over caseCodes
    // keep the same bound.
    for (int k = 0; k < slot.caseCount && k < 6; ++k)
        if (slot.caseCodes[k] == code)
            return true;
    return false;
}

std::int32_t FirstCase(const PhraseMember& slot)
{
    // A slot without case gives 0, which equals none of the particle constants, so comparisons
    // with the result simply fail.
    return slot.caseCount > 0 ? slot.caseCodes[0] : 0;
}

bool PatternHasRestriction(const PhraseCandidate& frame, std::int32_t value)
{
    return frame.pattern != nullptr &&
           std::find(frame.pattern->rinfo.begin(), frame.pattern->rinfo.end(), value) != frame.pattern->rinfo.end();
}

bool AnyCategory(const SemanticFeatureList& list, bool (SemanticFeature::*test)() const)
{
    return list.AnyOf(test);
}

bool IsLoc(int c)
{
    return SemanticFeature(c).IsLOC();
}

bool IsHum(int c)
{
    return SemanticFeature(c).IsHUM();
}

// Whether a noun is someone who can act, a person or a party: its own category or one of its
// reading's categories is human or an organisation, or its English is a personal pronoun (彼 "he").
bool IsActor(const PhraseNode& noun, const std::vector<std::int16_t>& categories)
{
    constexpr std::int32_t kPronoun = 67;
    const PhraseCandidate* reading = noun.GetCurrentCandidate();
    if (reading != nullptr && (reading->semantic.IsHUM() || reading->semantic.IsORG()))
        return true;
    // Before the translations are chosen the entry's first one stands for the word.
    const JDTrans* trans = noun.data.entry != nullptr ? noun.GetSelectedTranslation() : nullptr;
    if (trans == nullptr && noun.data.entry != nullptr) {
        JDTransPos first;
        first.Set(0, 0);
        trans = noun.data.entry->GetTransAt(first);
    }
    // The first pronoun found settles the answer: "it", "this" and "that" give false at once,
    // without a look at the categories below.
    if (trans != nullptr)
        for (const JDTransElem& element : trans->elems)
            if (element.word != nullptr && element.word->epos == kPronoun)
                return element.word->text != "it" && element.word->text != "this" && element.word->text != "that";
    return std::any_of(categories.begin(), categories.end(),
                       [](int c) { return IsHum(c) || SemanticFeature(c).IsORG(); });
}

// A verb the morphology read in its potential form (変更できる, 書ける).
bool IsPotentialForm(const PhraseNode& phrase)
{
    constexpr std::uint32_t kPotentialForm = 0x1;
    return phrase.IsVerb() && (phrase.data.flags & kPotentialForm) != 0;
}

// A noun that names someone: a person or a party, a noun of a person in 者 (管理者, 開発者; not 前者
// and 後者, "the former" and "the latter") or a user (ユーザー, スーパーユーザー), which the dictionaries
// leave without a category, or a name in small Latin letters alone, as an account's is (root,
// www-data). Capitals and digits mostly name a format or a standard (ASCII, UTF-8), which is what
// is used, not who uses it.
bool NamesSomeone(const PhraseNode& noun, const std::vector<std::int16_t>& categories, bool accountNames = true)
{
    if (!noun.IsNoun() || noun.data.entry == nullptr)
        return false;
    if (IsActor(noun, categories))
        return true;
    const std::string& word = noun.data.entry->headword;
    const bool person = SJISEndsWith(word, "\x8E\xD2") && word != "\x91\x4F\x8E\xD2" &&
                        word != "\x8C\xE3\x8E\xD2";  // 者; 前者, 後者
    const bool user = SJISEndsWith(word, "\x83\x86\x81\x5B\x83\x55") ||
                      SJISEndsWith(word, "\x83\x86\x81\x5B\x83\x55\x81\x5B");  // ユーザ, ユーザー
    if (person || user)
        return true;
    // The first byte must be a letter, so a word of hyphens alone is no account name. The casts
    // keep Shift-JIS bytes above 0x7F from reaching islower as negative values.
    return accountNames && !word.empty() && std::islower(static_cast<unsigned char>(word.front())) &&
           std::all_of(word.begin(), word.end(), [](char ch) {
               const auto c = static_cast<unsigned char>(ch);
               return std::islower(c) || c == '-' || c == '_';
           });
}

int FirstOf(const SemanticFeatureList& list)
{
    return list.Numbers().empty() ? 0 : list.Numbers().front();
}

bool SlotFree(const PhraseMember& slot)
{
    return slot.phrases.empty() || slot.phrases.front().phrase == nullptr;
}

// Whether a supplied nominal phrase standing for a clause may take the slot: compares the slot with
// the one that binds the phrase it was cloned from in its own predicate. 100 for a poor match.
std::int32_t TopicPenalty(const PhraseNode& filler, const PhraseMember& slot)
{
    // A supplied phrase is judged through the phrase it was cloned from. Without a real original,
    // a finite predicate above it or a slot that binds it there, nothing can be compared and the
    // penalty is 0.
    const PhraseNode* node = filler.IsSupplemented() ? filler.clonedFrom : &filler;
    if (!IsRealPhrase(node) || node->IsSupplemented())
        return 0;
    const PhraseNode* predicate = node->parent;
    if (!IsRealPhrase(predicate) || !predicate->IsFinitePredicate())
        return 0;
    const PhraseCandidate* frame = predicate->GetCurrentCandidate();
    if (frame == nullptr)
        return 0;
    const PhraseMember* own = nullptr;
    for (const PhraseMember& member : frame->members)
        if (GetMemberPhrase(member) == node)
            own = &member;
    if (own == nullptr)
        return 0;
    const auto& s = slot.slotFeatures.Numbers();
    const auto& t = own->slotFeatures.Numbers();
    // Unlike a missing predicate or slot, a slot without categories on either side counts as a
    // poor match.
    if (s.empty() || t.empty())
        return 100;
    // Only the first category decides whether a slot is for humans, and both slots must agree on
    // it before any finer comparison.
    if (IsHum(s.front()))
        return IsHum(t.front()) ? 0 : 100;
    if (IsHum(t.front()))
        return 100;
    const int low = predicate->kind & 0xFF;
    if (low != 3 && low != 5 && low != 6 &&
        (SemanticFeature::Relation(2, s.front()) <= 0 || SemanticFeature::Relation(2, t.front()) <= 0))
        return 100;
    // One related pair is enough, and a negative relation counts as related here.
    for (int a : s)
        for (int b : t)
            if (SemanticFeature::Relation(a, b) != 0)
                return 0;
    return 100;
}

}  // namespace

bool NounNamesSomeone(const PhraseNode& noun, bool accountNames)
{
    static const std::vector<std::int16_t> none;
    const PhraseCandidate* reading = noun.GetCurrentCandidate();
    return NamesSomeone(noun, reading != nullptr ? reading->features.Numbers() : none, accountNames);
}

void SlotFill::Set(PhraseMember* m, PhraseNode* f, PhraseNode* o)
{
    // The first binding wins: once any of the three is set, a call with different values changes
    // nothing, so a fill cannot be redirected to another slot by accident.
    if (member != nullptr || filler != nullptr || owner != nullptr) {
        if (member != m || filler != f || owner != o)
            return;
    }
    member = m;
    filler = f;
    owner = o;
}

int MaxRelationOfList(const SemanticFeatureList& list, int category)
{
    const auto& numbers = list.Numbers();
    if (numbers.empty())
        return 0;
    // The search starts from the first relation and not from 0, so a list whose relations are -5
    // and -3 gives -3; only an empty list gives 0 by default. A value of 9 ends the search early.
    int best = SemanticFeature::RelationOf(numbers.front(), category);
    for (std::size_t k = 1; k < numbers.size() && best < 9; ++k)
        best = std::max(best, SemanticFeature::RelationOf(numbers[k], category));
    return best;
}

int MaxRelationOfList(const PhraseMember& slot, int category)
{
    return MaxRelationOfList(slot.slotFeatures, category);
}

int MaxRelationOfList(const PhraseCandidate& frame, int category)
{
    return MaxRelationOfList(frame.features, category);
}

int MaxRelationOfList(const PhraseNode& phrase, int category)
{
    const PhraseCandidate* frame = phrase.GetCurrentCandidate();
    return frame != nullptr ? MaxRelationOfList(*frame, category) : 0;
}

bool StrListFindIn(const JDStrList& list, const std::string& text)
{
    for (const std::string& item : list.Items()) {
        // A leading '*' is a marker and not part of the text to find, but an item that is just "*"
        // is searched for as it stands.
        const std::string needle = item.size() >= 2 && item[0] == '*' ? item.substr(1) : item;
        // An empty item would be found in every text; a match must start on a character, or a
        // particle could be found in the second byte of one character and the first of the next.
        if (!needle.empty() && SJISFind(text, needle) >= 0)
            return true;
    }
    return false;
}

bool IsTimeOrPlaceNotOrg(const PhraseNode& phrase)
{
    const PhraseCandidate* frame = phrase.GetCurrentCandidate();
    const SemanticFeature first =
        frame != nullptr && !frame->features.Numbers().empty() ? SemanticFeature(frame->features.Numbers().front())
                                                               : SemanticFeature{};
    return first.IsTIM() || (first.IsLOC() && !first.IsORG());
}

bool IsLocOtherThan1(int category)
{
    return category != 1 && SemanticFeature(category).IsLOC();
}

bool Is48OrApr(int category)
{
    return category == 48 || SemanticFeature(category).IsAPR();
}

int& ScoringMode()
{
    return g_scoringMode;
}

int SemanticMatch(const PhraseNode& filler, const PhraseMember& slot, int mode, bool objectFit,
                  const ScoringContext& context, SemanticFeature* feature)
{
    // Grades the filler's categories against the slot's. The best pair decides, then people and
    // places get special results: negative values mark a poor fit and -1000 one that must not be
    // accepted. A mode above 0 is lenient, 0 ignores negative relations, and a mode below 0 swaps
    // the two sides of the relation. When feature is given, it receives the filler category behind
    // the best fit.
    const PhraseCandidate* frame = filler.GetCurrentCandidate();
    if (frame == nullptr)
        return 0;
    // Slot flags 17, 19 and 20 demand frame flags 4, 5 and 6; slot flag 18 forbids frame flag 4.
    // One breach rules the pair out before any category is compared.
    static constexpr struct {
        int slotFlag;
        int frameFlag;
        bool required;
    } kFlagTests[] = {{17, 4, true}, {18, 4, false}, {19, 5, true}, {20, 6, true}};
    for (const auto& t : kFlagTests)
        if (slot.slotFlags.test(static_cast<std::size_t>(t.slotFlag)) && frame->TestFlag(static_cast<std::size_t>(t.frameFlag)) != t.required)
            return -1000;
    const auto& fillerCats = frame->features.Numbers();
    const auto& slotCats = slot.slotFeatures.Numbers();
    // A place among the first two categories switches leniency off, so an unrelated slot can no
    // longer earn the token 1.
    if ((fillerCats.size() > 0 && IsLoc(fillerCats[0])) || (fillerCats.size() > 1 && IsLoc(fillerCats[1])))
        mode = 0;
    bool mustBePositive = false;
    // A time phrase with に, or with case code 0x100 when the slot lacks flag 5, must really relate
    // to the slot. For に this is waived when the owner is adjectival and the slot has no cost
    // flag.
    if (AnyCategory(frame->features, &SemanticFeature::IsTIM)) {
        if (filler.caseCode == kNi) {
            mode = 0;
            mustBePositive = !context.adjectiveOwner || slot.costFlag != 0;
        } else if (filler.caseCode == 0x100 && !slot.slotFlags.test(5)) {
            mode = 0;
            mustBePositive = true;
        }
    }
    bool humanFiller = false;
    bool humanSlot = false;
    bool strongHumanSlot = false;
    if (IsHum(FirstOf(frame->features))) {
        if (objectFit)
            return -8;
        // Clearing this for code 0x7002 or slot flag 11 leaves the graded fit in place; otherwise
        // a human filler's partial fit of 1 to 8 is flattened to 1 below.
        humanFiller = frame->code != 0x7002 && !slot.slotFlags.test(11);
    } else if (IsHum(FirstOf(slot.slotFeatures))) {
        humanSlot = true;
        strongHumanSlot = slotCats.size() == 1;
    }
    const bool placeSlot = slotCats.size() == 1 && IsLoc(slotCats[0]);
    int fit = 0;
    // This kind of slot compares all pairs without leniency and without regard to mode, and fails
    // with -40 when no relation is positive.
    if (slot.pairMode == 2) {
        bool any = false;
        for (int s : slotCats)
            for (int f : fillerCats) {
                const int r = SemanticFeature::RelationOf(s, f);
                if (r > fit) {
                    fit = r;
                    if (feature != nullptr)
                        *feature = SemanticFeature(f);
                }
                any = any || r > 0;
            }
        if (!any)
            return -40;
    } else {
        for (int f : fillerCats) {
            for (int s : slotCats) {
                const int r = mode < 0 ? SemanticFeature::RelationOf(f, s) : SemanticFeature::RelationOf(s, f);
                // A relation of -2 counts as 1 in a lenient mode and as 0 otherwise; a relation of
                // 0 never counts. Next to a pair with relation 3 the leniency makes no difference,
                // since the larger value wins.
                const int counted = r > 0 ? r : (mode > 0 && r < 0 ? 1 : 0);
                if (counted > fit) {
                    fit = counted;
                    if (feature != nullptr)
                        *feature = SemanticFeature(f);
                }
                if (fit >= 9)
                    break;
            }
            if (fit >= 9)
                break;
        }
    }
    // These refusals come before the milder results below, so an exact frame takes nothing under a
    // full 9.
    if ((context.exactFrame && fit < 9) || (mustBePositive && fit <= 0))
        return -1000;
    if (humanFiller && objectFit)
        return -8;
    // A slot whose only category is human wants a full match: a thing with fit 5 gets -4. With
    // further categories in the slot the same fit of 5 is kept, and only a fit of 0 is lowered, to
    // -2.
    if (strongHumanSlot && fit < 9)
        return -4;
    if (humanSlot && !strongHumanSlot && fit <= 0)
        return -2;
    if (humanFiller && fit >= 1 && fit <= 8)
        return 1;
    if (placeSlot && fit <= 0)
        return -20;
    return fit;
}

int ClauseSlotMatch(const PhraseMember& slot, const PhraseNode& predicate)
{
    // Answers 127, 126 or 0 for no match. SlotCaseCost prices only 127, so a clause that carries a
    // case particle cannot take a slot through a 126 match.
    if (slot.slotFlags.test(13) && !predicate.IsClassGroup40())
        return 0;
    if (slot.slotFlags.test(14) && predicate.IsClassGroup40())
        return 0;
    const PhraseCandidate* frame = predicate.GetCurrentCandidate();
    if (frame == nullptr || frame->exhausted || !predicate.IsPredicate())
        return 0;
    // Type 0 is read as 16, the nominal type, here and in SlotTypeMatch.
    const std::int32_t t = slot.slotType == 0 ? 16 : slot.slotType;
    if (t == 127)
        return 127;
    if (t == 126 || t == predicate.data.category)
        return 126;
    // A predicate of subtype 1 or 2 may stand in a nominal slot, but only when を is the slot's
    // first case.
    if ((predicate.subtype == 1 || predicate.subtype == 2) && t == 16 && FirstCase(slot) == kWo)
        return 127;
    return 0;
}

int SlotCaseCost(const PhraseMember& slot, std::int32_t code, int match)
{
    // A nominal slot must list category 48 or an APR category before a clause may take it; the
    // case is compared only after that.
    if (slot.slotType == 0 || slot.slotType == 16) {
        if (!slot.slotFeatures.AnyOfFn(&Is48OrApr))
            return kImpossible;
    }
    if (slot.caseCount == 0 || !HasCase(slot, code))
        return kImpossible;
    return match == 127 ? 20 : kImpossible;
}

int JEKakari::MatchSlotWords(const PhraseNode& filler, const PhraseMember& slot)
{
    // Answers 1 when the head's input text is in the slot's word list, -1 when the list rules the
    // filler out and 0 when the categories must decide. A miss is final only if the slot has no
    // categories, or category 1 alone, because then the word list is its only real criterion.
    if (slot.words.IsEmpty())
        return 0;
    if (StrListMatches(slot.words, InputSubstring(filler.data.start, filler.HeadLength())))
        return 1;
    const auto& cats = slot.slotFeatures.Numbers();
    if (cats.empty() || (cats.size() == 1 && cats[0] == 1))
        return -1;
    return 0;
}

int JEKakari::SlotTypeMatch(PhraseNode& filler, const PhraseMember& slot, int& clause)
{
    // Clears clause first, so each early return leaves it at 0. It becomes 1 only when a nominal
    // filler stands for the finite predicate just before it and thereby takes a slot of type 126
    // or 127.
    clause = 0;
    if (slot.slotFlags.test(13) && !filler.IsClassGroup40())
        return 0;
    if (slot.slotFlags.test(14) && filler.IsClassGroup40())
        return 0;
    const PhraseCandidate* frame = filler.GetCurrentCandidate();
    if (frame == nullptr || frame->exhausted)
        return 0;
    const std::int32_t t = slot.slotType == 0 ? 16 : slot.slotType;
    const std::int32_t category = filler.data.category;
    if (category == 16 || category == 36) {
        if (t == 16)
            return 16;
        if (t != 126 && t != 127)
            return 0;
        if (frame->code != 0x201 && frame->code != 0x203)
            return 0;
        // A clause turned into a noun still needs a case slot: at least one code of class 0x100,
        // such as が or を, must be listed.
        bool caseClass = false;
        for (int k = 0; k < slot.caseCount && k < 6; ++k)
            caseClass = caseClass || (slot.caseCodes[k] & 0xF00) == 0x100;
        if (!caseClass)
            return 0;
        const PhraseNode* before = PreviousNodeNoReset(&filler);
        if (!IsRealPhrase(before) || !before->IsFinitePredicate())
            return 0;
        // The predicate before must be free of particles, or have one with code 0 and a comma
        // after it, unless a complement attribute or second case code shows how it connects.
        const bool particlesAllow = before->particleCount == 0 ||
                                    (before->particleCount == 1 && before->particleCode == 0 && before->tailCodes[2] == kComma) ||
                                    before->complementAttrCode != 0 || before->secondCaseCode != 0;
        if (!particlesAllow)
            return 0;
        if (before->IsAdjective() && before->data.kind == 0 && (before->kind & 0xFF) != 3)
            return 0;
        if (before->HasCandidateCode(0x301) && before->data.items.empty())
            return 0;
        clause = 1;
        return t;
    }
    if (category == 33) {
        if (t == 126 || t == 127)
            return t;
        // The same を exception as in ClauseSlotMatch, except that を may be any of the slot's cases
        // here and not just the first.
        if ((filler.subtype == 1 || filler.subtype == 2) && t == 16 && HasCase(slot, kWo))
            return 127;
        return 0;
    }
    if (category == 34) {
        if (t == 34 || t == 126)
            return 126;
        return t == 127 ? 127 : 0;
    }
    return 0;
}

std::int32_t JEKakari::ScoreClauseFiller(PhraseNode& filler, PhraseMember& slot, SlotFill& fill)
{
    if (!filler.IsPredicate())
        return kImpossible;
    // Clauses are not graded by meaning, so the distance stays at 9. A slot with flag 2 therefore
    // refuses every filler scored here, since ScoreDependency demands less than 9.
    fill.distance = 9;
    const int match = ClauseSlotMatch(slot, filler);
    if (match == 0)
        return kImpossible;
    fill.slotMatch = match;
    const std::int32_t c = filler.caseCode;
    // The first non-zero code wins, in the order conjunctive, complement, complement attribute.
    // ScoreCaseMatch uses the same order.
    const std::int32_t o = filler.conjunctiveCode != 0 ? filler.conjunctiveCode
                           : filler.complementCode != 0 ? filler.complementCode
                                                        : filler.complementAttrCode;
    // A cost of 10 goes to the plain agreements: nothing marked on either side, or the clause's
    // connecting code listed by the slot. A case particle costs 20 when it is accepted.
    if (slot.caseCount == 0 && o == 0 && c == 0)
        return 10;
    if (slot.caseCount > 0 && c == 0 && o != 0 && HasCase(slot, o))
        return 10;
    if (slot.caseCount > 0 && c != 0) {
        const int cost = SlotCaseCost(slot, c, match);
        if (cost < kImpossible)
            return cost;
        return o == 0x60C && c == kWo && HasCase(slot, 0x60C) ? 20 : kImpossible;
    }
    if (!filler.ComplementHas(47))
        return kImpossible;
    // A complement with 47 has no particle to compare, so it is tried as が first and then as を.
    const int cost = SlotCaseCost(slot, kGa, match);
    return cost < kImpossible ? cost : SlotCaseCost(slot, kWo, match);
}

std::int32_t JEKakari::ScoreCaseMatch(PhraseNode& filler, PhraseNode* owner, PhraseMember& slot, int,
                                      const ScoringContext& context, SlotFill& fill)
{
    PhraseNode& F = filler;
    PhraseMember& S = slot;
    // Works in steps. Generic resolves topic-like marking by choosing the cheapest slot case,
    // Plain handles phrases without a usable particle, Particle compares codes, and Final adds the
    // word and meaning checks. Generic can pass to Plain, and Plain to Particle, never back, so
    // the order of the blocks below matters.
    bool exact = S.slotFlags.test(12);
    if (S.slotFlags.test(23) || (F.IsSymbolEntry() && F.IsBareNoun()))
        return kImpossible;
    fill.distance = 9;
    int clause = 0;
    fill.slotMatch = SlotTypeMatch(F, S, clause);
    const PhraseCandidate* K = F.GetCurrentCandidate();
    if (fill.slotMatch == 0 || K == nullptr)
        return kImpossible;
    std::int32_t cost = 0;
    bool objectFit = false;
    bool nominalFailure = false;

    // Nominal frames (こと, 準体の) of a supplied phrase.
    if (F.IsSupplemented() && (K->code == 0x201 || K->code == 0x203)) {
        // Supplied nominals need mode bit 1, which ReassignSlots sets for frames whose mode is 1.
        // In other modes they are refused outright.
        if (!(g_scoringMode & 1) || clause != 0 || S.costFlag != 0)
            return kImpossible;
        const std::int32_t code = FirstCase(S);
        const std::int32_t second = S.caseCount > 1 ? S.caseCodes[1] : 0;
        std::int32_t penalty = 0;
        // Subject slots, by role or by listing が or は with no other second case, are stricter:
        // 0x201 is refused unless the owner is an adjective whose low kind byte is not 3, and
        // 0x203 on a verb pays the TopicPenalty.
        if (S.role == 1 || S.role == 2 ||
            (S.role == 0 && (code == kGa || code == kTopicHa) && (second == 0 || second == kGa || second == kTopicHa))) {
            if (K->code == 0x201 && ((IsRealPhrase(owner) && (owner->kind & 0xFF) == 3) || owner == nullptr || !owner->IsAdjective()))
                return kImpossible;
            if (K->code == 0x203 && owner != nullptr && owner->IsVerb())
                penalty += TopicPenalty(F, S);
        }
        if (!(code == kGa || code == kWo || code == kNi || code == 0x106 || code == 0x60B) || S.slotFlags.test(6))
            return kImpossible;
        // The result is 10 or 110, depending on the penalty. Mode -1 asks for the relation with
        // filler and slot exchanged.
        if (FirstOf(S.slotFeatures) == 1 || SemanticMatch(F, S, -1, false, context) >= 1)
            return penalty + 10;
        return kImpossible;
    }

    const std::int32_t c = F.caseCode;
    const std::int32_t o = F.conjunctiveCode != 0 ? F.conjunctiveCode
                           : F.complementCode != 0 ? F.complementCode
                                                   : F.complementAttrCode;
    const std::int32_t c2 = F.secondCaseCode;
    const std::int32_t i2 = F.innerCode2;
    const std::int32_t i = F.innerCode;

    enum class Step { Generic, Plain, Particle, Final };
    Step step;
    std::int32_t code = 0;
    // Case 0 normally goes to Plain, and restriction 27 on the reading sends it to Generic
    // instead, where case code 0x100 also ends up. Codes below 0x100 go to Plain with a non-zero
    // code, which only a complement, 0x507 or a slot match of 126 or 127 can still rescue.
    if (c == 0)
        step = PatternHasRestriction(*K, 27) ? Step::Generic : Step::Plain;
    else if (c > 0x100)
        step = Step::Particle, code = c;
    else if (c < 0x100)
        step = Step::Plain, code = c;
    else
        step = Step::Generic;

    if (step == Step::Generic) {
        if (F.IsAdjective() || o != 0) {
            step = Step::Plain;
            code = 0x100;
        } else if (S.caseCount == 0) {
            step = Step::Final;
        } else {
            std::int32_t best = kImpossible;
            std::int32_t bestCode = 0;
            std::int32_t bestFiller = 0;
            bool bestObjectFit = false;
            bool direct = false;
            // Keeps the cheapest case of the slot and stops at a direct hit, where one of the
            // filler's inner codes is the slot's own case at cost 0.
            for (int k = 0; k < S.caseCount && k < 6 && !direct; ++k) {
                const std::int32_t x = S.caseCodes[k];
                const std::int32_t cls = x & 0xF00;
                std::int32_t v = kImpossible;
                std::int32_t fillerCode = 0;
                bool fit = false;
                if (x == i2 || x == i) {
                    v = 0;
                    fillerCode = x;
                    direct = true;
                } else if (i2 == 0 && i == 0) {
                    // With no inner particle to go by, を is preferred at 2, が and most other cases
                    // cost 4 and に costs 6. A slot that lists both が and を is thus taken as を.
                    v = x == kWo ? 2 : x == kNi ? 6 : (x == kGa || cls == 0x100 || cls == 0x200 || cls == 0x300) ? 4 : kImpossible;
                } else if (i2 == kTopicHa) {
                    // は most readily hides が at 2, then を at 6, and に only at 30. When the owner
                    // is a request, が rises to 12 and を becomes the better guess.
                    fillerCode = kTopicHa;
                    if (x == kNi)
                        v = 30;
                    else if (x == kGa)
                        v = context.ownerMark ? 12 : 2;
                    else if (x == kWo) {
                        v = 6;
                        if (IsRealPhrase(owner) && (owner->kind & 0xFF00) == 0x100) {
                            v = AnyCategory(S.slotFeatures, &SemanticFeature::IsHUM) ? 12 : 6;
                            // The fit flag makes SemanticMatch answer -8 for a human filler, so a
                            // person is not readily taken as the object of an owner of this kind.
                            fit = v == 6;
                        }
                    } else if (cls == 0x200 || cls == 0x300)
                        v = 6;
                } else if ((i2 & 0xF00) == 0x200 || (i & 0xF00) == 0x300) {
                    fillerCode = (i2 & 0xF00) == 0x200 ? i2 : i;
                    v = x == kNi ? 20 : x == kTopicHa ? 8 : x == kGa ? (context.ownerMark ? 16 : 6)
                        : (cls == 0x100 || cls == 0x200 || cls == 0x300) ? 4 : kImpossible;
                    // Someone before しか on a verb of ability is the one who can (rootしか変更できません
                    // "only root can change it"), not what can be done to.
                    if (fillerCode == kOnlyShika && IsRealPhrase(owner) && IsPotentialForm(*owner) &&
                        NamesSomeone(F, K->features.Numbers()))
                        v = FirstCase(S) == kWo ? v + 16 : x == kGa ? 0 : v;
                }
                // The strict comparison keeps the earlier of two equally cheap cases, so the order
                // of the slot's codes breaks ties.
                if (v < best || direct) {
                    best = v;
                    bestCode = x;
                    bestFiller = fillerCode;
                    bestObjectFit = fit;
                }
            }
            if (best >= kImpossible)
                return kImpossible;
            cost = best;
            fill.slotCode = bestCode;
            fill.fillerCode = bestFiller;
            objectFit = bestObjectFit;
            step = Step::Final;
        }
    }

    if (step == Step::Plain) {
        // These complement codes are compared with the slot's cases as if they were case
        // particles, and so is 0x507 below.
        static constexpr std::int32_t kComplements[] = {0x601, 0x602, 0x604, 0x605, 0x606, 0x607, 0x609, 0x60B};
        if (std::find(std::begin(kComplements), std::end(kComplements), F.complementCode) != std::end(kComplements)) {
            code = F.complementCode;
            step = Step::Particle;
        } else if (o == 0x507) {
            code = 0x507;
            // By this point the slot takes a clause or predicate. It is accepted when neither side
            // is marked, when a complement with 47 meets a leading が or を, or when the slot lists
            // the connecting code.
            step = Step::Particle;
        } else if (fill.slotMatch == 126 || fill.slotMatch == 127) {
            if (o == 0 && S.caseCount == 0) {
                step = Step::Final;
            } else if (F.ComplementHas(47)) {
                if (!((c == 0 || i2 == kTopicHa) && (FirstCase(S) == kGa || FirstCase(S) == kWo)))
                    return kImpossible;
                step = Step::Final;
            } else if (o != 0 && HasCase(S, o)) {
                fill.fillerCode = fill.slotCode = o;
                step = Step::Final;
            } else {
                return kImpossible;
            }
        } else if (code != 0) {
            // A code still set here is a marking that the slot cannot account for.
            return kImpossible;
        } else if ((c2 & 0xF00) != 0x900) {
            if (S.caseCount > 0) {
                if (AnyCategory(K->features, &SemanticFeature::IsTIM))
                    return kImpossible;
                const std::int32_t first = FirstCase(S);
                if (first != kGa && first != kWo)
                    return kImpossible;
                // A bare noun may only be a subject or an object, and is priced as a last resort.
                // A noun before a verb in a を slot, with a gap between them, costs 12 + 20 + 120 =
                // 152, and Final adds to that.
                cost = first == kGa ? 24 : 12;
                if (AnyCategory(K->features, &SemanticFeature::IsQUA))
                    cost += 30;
                // An end more than one before the owner's start means that something stands
                // between the two.
                if (owner != nullptr && F.data.end + 1 < owner->data.start)
                    cost += 20;
                if (!F.IsSupplemented() && (!F.IsNoun() || (owner != nullptr && owner->IsVerb())))
                    cost += 120;
            }
            step = Step::Final;
        } else {
            if (!HasCase(S, c2))
                return kImpossible;
            // A second case code of class 0x900 that the slot lists is better evidence than a
            // plain particle, hence a cost below zero.
            cost = -6;
            fill.fillerCode = fill.slotCode = c2;
            step = Step::Final;
        }
    }

    // With mode bit 2 the whole comparison is skipped and the phrase goes to Final on its meaning
    // alone. AttachByCase uses this in its second pass over slots of role 4.
    if (step == Step::Particle && !(g_scoringMode & 2)) {
        const auto& fillerCats = K->features.Numbers();
        // A place with で needs a slot that lists a place category other than 1. The fit must then
        // reach 4, and a poorer one is refused at the end instead of just costing more.
        if (code == kDe &&
            SemanticFeature::ClassifyList(static_cast<int>(fillerCats.size()), fillerCats.data()) == kLoc) {
            if (!S.slotFeatures.AnyOfFn(&IsLocOtherThan1) || K->code == 0x7006)
                return kImpossible;
            exact = true;
            nominalFailure = true;
        }
        // The fill records the particle as written, although the comparison below may use a
        // substitute.
        const std::int32_t original = code;
        // Under either owner bit の stands for を. With bit 1 alone が does too, and objectFit then
        // counts against human fillers.
        if (context.ownerBits != 0 && code == kNo)
            code = kWo;
        if (context.ownerBits == 1 && code == kGa) {
            code = kWo;
            objectFit = true;
        }
        if ((g_scoringMode & 4) && F.tailCodes[3] == 0xE01)
            code = kGa;
        const auto matches = [&](std::int32_t wanted) {
            for (int k = 0; k < S.caseCount && k < 6; ++k) {
                const std::int32_t sc = S.caseCodes[k];
                bool ok;
                if (wanted == 0x507 || sc == 0x507) {
                    // For 0x507 the topic particle has to agree as well: slot codes 0x507, 0x201
                    // match only a filler whose innerCode2 is 0x201, and a lone 0x507 matches only
                    // one whose innerCode2 is 0.
                    std::int32_t following = k + 1 < S.caseCount && k + 1 < 6 ? S.caseCodes[k + 1] : 0;
                    if ((following & 0xF00) != 0x200)
                        following = 0;
                    ok = wanted == sc && following == i2;
                } else {
                    ok = wanted == sc || (wanted == 0x100 && sc == i2);
                }
                if (ok) {
                    fill.fillerCode = original;
                    fill.slotCode = sc;
                    return true;
                }
            }
            return false;
        };
        if (!matches(code)) {
            if (context.nounVerbFrame || context.exhaustedFrame)
                return kImpossible;
            // Substitutes come only after the literal code has failed: の may stand for が at no
            // cost, and へ for に at 2 unless this is the causee slot.
            if (code == kNo) {
                if (!matches(kGa))
                    return kImpossible;
            } else if (code == kHe && S.causeeSlot != 1) {
                if (!matches(kNi))
                    return kImpossible;
                cost += 2;
            } else {
                return kImpossible;
            }
        }
    }

    // Final: the words of the slot, then the semantic fit.
    if (S.role == 4)
        cost += 4;
    const int words = MatchSlotWords(F, S);
    if (words < 0)
        return kImpossible;
    // A listed word settles the matter: distance 0 and no meaning check, so none of the 10 or more
    // that other fillers pay.
    if (words > 0) {
        fill.distance = 0;
        return cost;
    }
    int s = 1;
    bool weak = false;
    // A clause is not graded, so s stays 1, and the 10 taken off cancels the 10 added below. The
    // state bit is set on the filler itself, so even a trial scoring leaves this mark.
    if (clause != 0) {
        F.state |= 0x20;
        if (fill.slotMatch == 126 || fill.slotMatch == 127)
            cost -= 10;
    } else if (F.IsNoun()) {
        // Leniency needs a slot with cases on a frame that is not exhausted, and no demand for an
        // exact fit.
        const int mode = context.exhaustedFrame || S.caseCount == 0 || exact ? 0 : 1;
        s = SemanticMatch(F, S, mode, objectFit, context, &fill.feature);
        weak = s < 1;
    }
    // A good fit lowers the distance by its grade. が on a matching が slot with s = 9 leaves
    // distance 0 and cost 10, which ScoreDependency reduces to 8 unless the slot has flag 1.
    if (!weak && !(exact && s < 4)) {
        fill.distance -= s;
        return cost + 10;
    }
    // For a poor fit the distance stays 9, which is how callers recognise it.
    if (S.caseCount == 0 && relaxLevel < 2)
        return kImpossible;
    if (context.exhaustedFrame)
        return 200;
    if (nominalFailure)
        return kImpossible;
    if (S.slotFlags.test(5))
        return cost + 30;
    // Worse grades cost more: -4 gives cost + 24 and -20 gives cost + 40. A -1000 lands above
    // kImpossible and so becomes a refusal.
    return cost - s + 20;
}

std::int32_t JEKakari::ScoreDependency(PhraseNode& filler, PhraseNode* owner, PhraseMember& slot, int slotIndex,
                                       const ScoringContext& context, SlotFill& fill)
{
    const PhraseCandidate* K = filler.GetCurrentCandidate();
    if (K != nullptr && PatternHasRestriction(*K, 86))
        return kImpossible;
    // A slot with flag 27 is open only while the slot before it is free. The size test keeps the
    // index valid if slotIndex does not belong to this frame.
    if (slot.slotFlags.test(27) && slotIndex > 0 && owner != nullptr) {
        const PhraseCandidate* frame = owner->GetCurrentCandidate();
        if (frame != nullptr && static_cast<std::size_t>(slotIndex) <= frame->members.size() &&
            !SlotFree(frame->members[static_cast<std::size_t>(slotIndex - 1)]))
            return kImpossible;
    }
    // Only predicates of subtype 2 are scored as clauses; other predicates go through
    // ScoreCaseMatch, which has its own handling of slot types 126 and 127.
    const std::int32_t cost = filler.IsPredicate() && filler.subtype == 2
                                  ? ScoreClauseFiller(filler, slot, fill)
                                  : ScoreCaseMatch(filler, owner, slot, slotIndex, context, fill);
    fill.relation = cost;
    if (cost >= kImpossible)
        return cost;
    // Reached only by accepted pairs, so a refused fill has no member, filler or owner from here,
    // though its distance and relation are written.
    fill.Set(&slot, &filler, owner);
    if (!slot.slotFlags.test(1) && fill.distance == 0)
        fill.relation -= 2;
    // Flag 2 requires evidence from words or meaning; a case match alone, with distance 9, is not
    // enough.
    if (fill.distance >= 9 && slot.slotFlags.test(2))
        fill.relation = kImpossible;
    return fill.relation;
}

bool JEKakari::CanFill(PhraseNode& filler, PhraseNode* owner, PhraseMember& slot, int slotIndex, SlotFill& fill)
{
    // The default context ignores the traits of the owner's frame, so a yes here does not promise
    // that AttachToFrame will succeed.
    return ScoreDependency(filler, owner, slot, slotIndex, ScoringContext{}, fill) < kImpossible;
}

int JEKakari::ReassignSlots(PhraseNode& filler, PhraseNode& owner, PhraseCandidate& frame, int skipSlot, int skipSlot2,
                            const ScoringContext& context, AttachmentWork& work)
{
    // At most kMaxSlotRows slots take part and at most one row more than slots: a frame with more
    // candidate slots is not reassigned, so the lists live on the stack.
    SmallList<std::size_t, kMaxSlotRows> slots;
    SmallList<PhraseNode*, kMaxSlotRows + 1> rows;
    SmallList<bool, kMaxSlotRows> slotHadPhrase;
    rows.push_back(&filler);
    const std::size_t count = frame.members.size() - (context.dropLastSlot && !frame.members.empty() ? 1 : 0);
    int link = 0;
    bool linkDropped = false;
    for (std::size_t k = 0; k < count; ++k) {
        PhraseMember& slot = frame.members[k];
        // Slots already bound by a mark or belonging to a pair keep their contents, as do the two
        // that the caller excludes.
        if (static_cast<int>(k) == skipSlot || static_cast<int>(k) == skipSlot2 || slot.boundMark != 0 || slot.pairMode != 0)
            continue;
        if (slot.caseCount > 0) {
            const std::int32_t first = FirstCase(slot);
            // Only が, を, に and the listed topic codes can lie behind an unmarked phrase; 0x60B is
            // added for a supplied filler with candidate code 0x201.
            const bool nominal = filler.IsSupplemented() && filler.HasCandidateCode(0x201) && first == 0x60B;
            if (!(first == kGa || first == kWo || first == kNi || first == kTopicHa || first == 0x202 || first == 0x301 || nominal))
                continue;
            if (filler.IsSupplemented() && slot.slotFlags.test(10))
                continue;
        } else if (!slot.slotFeatures.AllOf(&SemanticFeature::IsQUA) && (filler.particleCount != 0 || filler.IsSupplemented())) {
            continue;
        }
        // Remembers the first link seen, and linkDropped prevents a later slot from starting
        // another once that one has been given up.
        if (link == 0 && !linkDropped && slot.linkedSlot != 0)
            link = slot.linkedSlot;
        PhraseNode* bound = GetMemberPhrase(slot);
        if (bound == nullptr || bound->kind == PhraseNode::kSentinel) {
            if (slots.full())
                return 0;
            slots.push_back(k);
            slotHadPhrase.push_back(false);
            continue;
        }
        if (bound->tailCodes[3] == 0xE01) {
            if (slots.full())
                return 0;
            slots.push_back(k);
            slotHadPhrase.push_back(true);
            continue;
        }
        // A phrase with a particle beyond が has its place fixed by that particle, so neither it
        // nor its slot takes part.
        if (bound->caseCode > kGa)
            continue;
        if (bound->caseCode == kGa) {
            // A が stays where a linked slot may still take it: not when the linked slot holds a
            // case phrase of its own, and then no later slot follows the link.
            if (slot.linkedSlot != 0 && link != 0) {
                const PhraseNode* linked = static_cast<std::size_t>(link) < frame.members.size()
                                               ? GetMemberPhrase(frame.members[static_cast<std::size_t>(link)])
                                               : nullptr;
                if (IsRealPhrase(linked) && linked->caseCode >= kGa) {
                    link = 0;
                    linkDropped = true;
                    continue;
                }
            } else if (static_cast<int>(k) != link) {
                continue;
            }
        }
        if (slots.full())
            return 0;
        slots.push_back(k);
        slotHadPhrase.push_back(true);
        rows.push_back(bound);
    }
    const bool anyFree = std::find(slotHadPhrase.begin(), slotHadPhrase.end(), false) != slotHadPhrase.end() ||
                         rows.size() <= slots.size();
    // The cost matrix holds at most 10 slots and 10 rows: larger frames are not reassigned.
    if (slots.empty() || !anyFree || rows.size() > slots.size() || slots.size() > kMaxSlotRows)
        return 0;
    ScoringModeScope scope;
    // Mode 1 lets supplied nominals be scored for this kind of frame. The scope object above
    // clears it on each way out.
    if ((frame.frameMode & 0xFFFF) == 1)
        g_scoringMode = 1;
    const std::size_t width = slots.size();
    std::array<std::int32_t, kMaxSlotRows * kMaxSlotRows> cells;
    m_reassignFills.assign(rows.size() * width, SlotFill{});
    for (std::size_t r = 0; r < width; ++r) {
        for (std::size_t s = 0; s < width; ++s) {
            PhraseMember& slot = frame.members[slots[s]];
            if (r >= rows.size()) {
                // Extra rows make the matrix square and stand for slots left empty. A baseCost of
                // 20 makes an empty slot cost 0, so slots with a higher baseCost are dearer to
                // leave unfilled.
                cells[r * width + s] = slot.baseCost - 20;
                continue;
            }
            SlotFill& fill = m_reassignFills[r * width + s];
            const std::int32_t cost = ScoreDependency(*rows[r], &owner, slot, static_cast<int>(slots[s]), context, fill);
            // Adding the distance separates candidates of equal cost by meaning: two fills at cost
            // 10 with distances 2 and 7 weigh 12 and 17. A slot with a cost flag weighs 6 more.
            cells[r * width + s] = cost >= kImpossible ? kInvalidCell : cost + fill.distance + (slot.costFlag != 0 ? 6 : 0);
        }
    }
    const SlotAssignment best = FindBestFlatAssignment(cells.data(), width, width);
    if (!best.found || best.total >= 999)
        return 0;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const auto row = std::distance(best.slotOfRow.begin(),
                                       std::find(best.slotOfRow.begin(), best.slotOfRow.end(), static_cast<int>(s)));
        // Row 0 is the new filler and rows past the list are padding, so only a row in between can
        // be the phrase that was already here.
        const bool keepsItsPhrase = slotHadPhrase[s] && row > 0 && static_cast<std::size_t>(row) < rows.size() &&
                                    GetMemberPhrase(frame.members[slots[s]]) == rows[static_cast<std::size_t>(row)];
        if (slotHadPhrase[s] && !keepsItsPhrase) {
            // A clearing fill names the slot and owner but no filler. These are queued ahead of
            // the new fills, so a slot that is vacated and taken again ends with its new phrase
            // when the list is applied in order.
            SlotFill clear;
            clear.member = &frame.members[slots[s]];
            clear.owner = &owner;
            work.slotFills.push_back(clear);
        }
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
        work.slotFills.push_back(m_reassignFills[r * width + static_cast<std::size_t>(best.slotOfRow[r])]);
    return 1;
}

int JEKakari::AttachToFrame(PhraseNode& filler, PhraseNode& owner, AttachmentWork& work)
{
    PhraseCandidate* frame = owner.GetCurrentCandidate();
    if (frame == nullptr)
        return 0;
    ScoringContext context;
    // With restriction 25 the last slot is withheld from any filler that does not stand directly
    // before the owner.
    context.dropLastSlot = PatternHasRestriction(*frame, 25) && filler.data.end + 1 < owner.data.start;
    if (frame->exhausted) {
        // An exhausted frame accepts little: code 0x7002 takes a bare noun before an owner with
        // flag 0x20 and no items, other codes need at least が.
        if (frame->code == 0x7002) {
            if (!(owner.data.flags & 0x20) || !owner.data.items.empty() || !filler.IsBareNoun())
                return 0;
        } else if (filler.caseCode < kGa) {
            return 0;
        }
        context.exhaustedFrame = 1;
    }
    context.exactFrame = frame->code == 0x303;
    // A verb in the て-form that ください takes is asked of the reader, who is no topic: as for a verb
    // with the mark itself, the topic is rather what the request is about (ファイルは削除してください
    // "delete the file").
    constexpr std::uint32_t kMarkRequest = 0x10000;
    constexpr std::int32_t kTeForm = 0x507;
    context.ownerMark = (owner.marks & kMarkRequest) != 0 ||
                        (IsRealPhrase(owner.parent) && (owner.parent->marks & kMarkRequest) &&
                         owner.data.FindItem(kTeForm) >= 0);
    // -1 equals no slot index, so nothing is skipped unless the owner's first slot is ruled out
    // here.
    int skipSlot = -1;
    if (owner.IsClassGroup40() || (owner.boundSlotMatch == 126 && !frame->TestFlag(2)))
        skipSlot = 0;
    context.nounVerbFrame = frame->code == 0x7007;
    context.ownerBits = ((owner.state & 0x800000) ? 1 : 0) +
                        ((owner.TestFeature(12) || (owner.IsVerb() && (owner.data.flags & 2) && (owner.data.flags & 8))) ? 2 : 0);
    context.adjectiveOwner = owner.IsAdjective() || owner.IsClassGroup40();
    filler.SaveMemberLists(frame);
    // The particle is trusted to pick the slot unless the phrase is bare, has only a comma,
    // carries case code 0x100 without a conjunctive code, or has が on a frame with flag 2. Those
    // are ambiguous and are weighed against the phrases already placed.
    const bool caseParticle = !filler.IsBareNoun() && (filler.particleCode != 0 || filler.tailCodes[2] != kComma) &&
                              !(filler.caseCode == 0x100 && filler.conjunctiveCode == 0) &&
                              !(filler.caseCode == kGa && frame->TestFlag(2));
    if (caseParticle)
        return AttachByCase(filler, owner, skipSlot, context, work);
    return ReassignSlots(filler, owner, *frame, skipSlot, -1, context, work);
}

int JEKakari::AttachByCase(PhraseNode& filler, PhraseNode& owner, int skipSlot, const ScoringContext& context,
                           AttachmentWork& work)
{
    PhraseCandidate* frame = owner.GetCurrentCandidate();
    if (frame == nullptr)
        return 0;
    ScoringModeScope scope;
    g_scoringMode = 0;
    // The first pass scores every slot; a が already bound in a slot of role 3 sends the filler
    // through a second pass over the slots of role 4; a filler that stands for a topic may retry.
    enum class Pass { First, Second, Retry };
    Pass pass = Pass::First;
    constexpr std::int32_t kPassiveAgent = 0x10B;
    // The explicit return type keeps this a reference to the reading's own list; the static empty
    // list gives the other branch something that outlives the lambda.
    const std::vector<std::int16_t>& fillerCats = [&]() -> const std::vector<std::int16_t>& {
        static const std::vector<std::int16_t> none;
        const PhraseCandidate* own = filler.GetCurrentCandidate();
        return own != nullptr ? own->features.Numbers() : none;
    }();
    const std::size_t count = frame->members.size() - (context.dropLastSlot && !frame->members.empty() ? 1 : 0);
    // Ends after three rounds at most: a restart happens only in the first pass, and the retry
    // either places the filler or gives up.
    for (;;) {
        bool restart = false;
        for (std::size_t k = 0; k < count && !restart; ++k) {
            if (static_cast<int>(k) == skipSlot)
                continue;
            PhraseMember* slot = &frame->members[k];
            int slotIndex = static_cast<int>(k);
            if (pass == Pass::Second && slot->role != 4)
                continue;
            if (context.nounVerbFrame && k + 1 == count &&
                (slot->slotFlags.test(23) || (slot->slotType != 0 && slot->slotType != 16 && slot->caseCount == 0)))
                continue;
            // A が phrase on a linked slot cannot be placed by itself, because two slots may claim
            // it, so the whole frame is weighed instead.
            if (filler.caseCode == kGa && slot->linkedSlot != 0)
                return ReassignSlots(filler, owner, *frame, skipSlot, -1, context, work);
            // A に phrase may go to the slot's alternative when that one is free, unless this slot is
            // free too and fits at least as well.
            if (filler.caseCode == kNi && slot->altSlot > 0 && static_cast<std::size_t>(slot->altSlot) < frame->members.size()) {
                PhraseMember* alternative = &frame->members[static_cast<std::size_t>(slot->altSlot)];
                if (SlotFree(*alternative)) {
                    const bool stay = SlotFree(*slot) &&
                                      (MaxRelationOfList(*slot, kLoc) <= 0 || MaxRelationOfList(filler, kLoc) > 0) &&
                                      SemanticMatch(filler, *alternative, 0, false, context) <=
                                          SemanticMatch(filler, *slot, 0, false, context);
                    if (!stay) {
                        slotIndex = slot->altSlot;
                        slot = alternative;
                    }
                }
            }
            SlotFill fill;
            std::int32_t cost = ScoreDependency(filler, &owner, *slot, slotIndex, context, fill);
            if (cost >= kImpossible)
                continue;
            if (slot->role == 1 || slot->role == 2) {
                // A pure place is no subject unless it fits fully: it is skipped for roles 1 and 2
                // when the distance is above 0. An organisation among the categories lifts this.
                const bool placeOnly = !fillerCats.empty() &&
                                       std::all_of(fillerCats.begin(), fillerCats.end(), [](int c) { return IsLoc(c); }) &&
                                       std::none_of(fillerCats.begin(), fillerCats.end(),
                                                    [](int c) { return SemanticFeature(c).IsORG(); });
                if (placeOnly && fill.distance > 0)
                    continue;
                if (std::any_of(fillerCats.begin(), fillerCats.end(), [](int c) {
                        return SemanticFeature(c).IsTIM() || SemanticFeature(c).IsQUA();
                    }))
                    continue;
                // に names the agent of a passive only when it is someone who acts (ユーザに削除される
                // "deleted by the user"); a thing or a place is where the act goes (ディスクに保存される
                // "saved to a disk").
                if (filler.caseCode == kNi && slot->GetCaseCode(0) == kPassiveAgent && !IsActor(filler, fillerCats))
                    continue;
                // A に phrase without support from meaning is taken into such a slot only once
                // relaxLevel has been raised, and then at 20 more; an inner code costs another 20.
                if (filler.caseCode == kNi && fill.distance >= 9) {
                    if (relaxLevel == 0)
                        continue;
                    cost += 20;
                }
                if (filler.innerCode2 != 0) {
                    if (relaxLevel == 0)
                        continue;
                    cost += 20;
                }
            }
            PhraseNode* bound = GetMemberPhrase(*slot);
            if (IsRealPhrase(bound) && bound != &filler) {
                // Code 0x10B is the clearer mark for this role, so it displaces a に phrase without
                // looking for a new place for it.
                const bool takesOutright = (slot->role == 1 || slot->role == 2) && filler.caseCode == 0x10B &&
                                           bound->caseCode == kNi;
                if (!takesOutright) {
                    if (pass == Pass::Retry)
                        return 0;
                    if (bound->tailCodes[3] == 0xE01) {
                        // a topic stand-in yields its slot
                    } else if (filler.caseCode == kWo && bound->caseCode == kNi && slot->altSlot > 0 &&
                               static_cast<std::size_t>(slot->altSlot) < frame->members.size()) {
                        // The に phrase moves to the alternative slot, whose own phrase is placed anew.
                        const int altIndex = slot->altSlot;
                        PhraseMember& alternative = frame->members[static_cast<std::size_t>(altIndex)];
                        PhraseNode* other = GetMemberPhrase(alternative);
                        // The alternative has to be cleared first. Its phrase can move only if it
                        // has no particle above 0x100, and altIndex is excluded so that it is not
                        // put back where it was.
                        if (IsRealPhrase(other)) {
                            if (other->caseCode > 0x100)
                                return 0;
                            if (!ReassignSlots(*other, owner, *frame, skipSlot, altIndex, context, work))
                                return 0;
                        }
                        alternative.RebindOne(bound, slot->bindCost);
                    } else if (bound->caseCode > kGa) {
                        return 0;
                    } else if (bound->caseCode == kGa) {
                        if (pass == Pass::Second || slot->role != 3)
                            return 0;
                        // が already holds the role 3 slot, so this が is tried on the slots of role
                        // 4. Mode 2 is needed there because the case comparison would otherwise be
                        // made again.
                        pass = Pass::Second;
                        g_scoringMode = 2;
                        restart = true;
                        continue;
                    } else if (bound->IsSupplemented() || !(bound->data.flags & 4)) {
                        // The phrase in the way has no decisive particle and is placed elsewhere,
                        // with this slot excluded. Its fills are queued before the filler's own;
                        // if it finds no place, the filler is refused as well.
                        if (!ReassignSlots(*bound, owner, *frame, skipSlot, slotIndex, context, work)) {
                            const PhraseCandidate* boundFrame = bound->GetCurrentCandidate();
                            if ((frame->frameMode & 0xFFFF) == 1 && boundFrame != nullptr &&
                                (boundFrame->code == 0x201 || boundFrame->code == 0x203) && IsRealPhrase(&owner))
                                pendingOwner = &owner;
                            return 0;
                        }
                    }
                }
            }
            // The surcharges were added to cost after scoring, so the relation has to be written
            // again.
            fill.relation = cost;
            fill.strict = false;
            work.slotFills.push_back(fill);
            return 1;
        }
        if (restart)
            continue;
        if (pass == Pass::Retry)
            return 0;
        const bool mayRetry = IsRealPhrase(&owner) && (owner.kind & 0xFF) == 3 &&
                              ((frame->frameMode & 0xFFFF) == 0 || owner.subtype == 7 || owner.subtype == 8) &&
                              filler.tailCodes[3] == 0xE01 && MaxRelationOfList(filler, 6) <= 0;
        if (!mayRetry)
            return 0;
        pass = Pass::Retry;
        g_scoringMode = 4;
    }
}
