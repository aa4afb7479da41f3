/*
 * Builds the readings a Japanese phrase can have from its dictionary entry: each pattern of the
 * entry becomes a candidate with a cost, flags and a list of slots that say which particles and
 * categories may fill them. SetPhraseAttributes first works out a cost and flags common to the
 * whole phrase, then FillCandidate prices each pattern and BuildCandidateMembers lays out its
 * slots. The passive, causative and agent functions rewrite the slots of candidates that already
 * exist, so they have to run after SetPhraseAttributes, which discards the old candidates. Lower
 * costs are better, and slots refer to one another by their index in the member list.
 */
#include "analysis/PhraseAttributes.h"

#include "analysis/AnalysisSettings.h"
#include "analysis/JEKakari.h"
#include "analysis/PhraseItems.h"
#include "analysis/PhraseNode.h"
#include "text/SJISText.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::int32_t kGa = 0x101;
constexpr std::int32_t kWo = 0x102;
constexpr std::int32_t kNi = 0x103;
constexpr std::int32_t kKara = 0x107;
constexpr std::int32_t kNiyotte = 0x10B;
constexpr std::int32_t kWa = 0x201;
constexpr std::int32_t kEposVerb = 71;
// Any of these marks keeps the item codes read in ComputeAttributes from setting ability or
// desire. Ability set by bit 0x1 of the phrase flags does not depend on them.
constexpr std::uint32_t kMarksVoice = kMarkCausative | kMarkPassive | kMarkPassiveTearu;
const char* const kDe = "\x93\x49";  // 的
const char* const kNiText = "\x82\xC9";  // に

bool HasCode(const std::vector<std::int32_t>& codes, std::int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Looks at the first two particles only; a code that a slot lists third or later does not count
// for the passive, causative and agent changes.
bool HasFirstTwo(const PhraseMember& m, std::int32_t code)
{
    return m.GetCaseCode(0) == code || m.GetCaseCode(1) == code;
}

// A member holds at most six particles and a further one is dropped silently. Duplicates are not
// looked for, so a code may stand twice.
void AppendParticle(PhraseMember& member, std::int32_t code)
{
    if (member.caseCount >= 6)
        return;
    if (member.caseCount == 0)
        member.caseCodes[0] = 0;
    member.caseCodes[member.caseCount++] = static_cast<std::uint16_t>(code);
}

// Replaces the whole list. The array is zeroed first so that no code of a longer old list stays
// behind the new count.
void SetParticles(PhraseMember& member, std::initializer_list<std::int32_t> codes)
{
    member.caseCount = 0;
    std::fill(std::begin(member.caseCodes), std::end(member.caseCodes), 0);
    for (std::int32_t code : codes)
        AppendParticle(member, code);
}

const JDTrans* FirstTrans(const JDPattern& pattern)
{
    return pattern.transCount > 0 ? pattern.GetTrans(0) : nullptr;
}

// The index of the element standing for slot number in the pattern's first translation, -1 when none.
int SlotElementIndex(const JDPattern& pattern, std::int32_t number)
{
    const JDTrans* trans = FirstTrans(pattern);
    if (trans == nullptr)
        return -1;
    // Slots are numbered from 1 in a translation, so member 0 is looked up as number 1. The first
    // matching element wins.
    for (std::size_t i = 0; i < trans->elems.size(); ++i)
        if (trans->elems[i].caseNo == number)
            return static_cast<int>(i);
    return -1;
}

// A frame without special slots: each case element without categories or with DIV alone, the
// pattern's own categories none or exactly XCON and XABS.
bool IsGenericPattern(const JDPattern& pattern)
{
    for (const JDCaseElem& elem : pattern.caseElems) {
        const auto& n = elem.features.Numbers();
        if (!(n.empty() || (n.size() == 1 && n[0] == 1)))
            return false;
    }
    const auto& own = pattern.features.Numbers();
    return own.empty() || (own.size() == 2 && own[0] == 47 && own[1] == 102);
}

bool AnyUnder(const SemanticFeatureList& list, bool (SemanticFeature::*test)() const)
{
    return list.AnyOf(test);
}

// A stretch of the sentence; empty outside it or without a sentence.
std::string Stretch(const std::string* text, std::int64_t from, std::int64_t to)
{
    // A negative from is refused before the cast to size_t, which would turn it into a huge
    // offset. A to beyond the end needs no check, since substr cuts it.
    if (text == nullptr || from < 0 || to <= from || static_cast<std::size_t>(from) >= text->size())
        return {};
    return text->substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

// An item runs up to the next item's offset and the last one up to the end of the phrase: with
// offsets 10 and 12 and end 14, item 0 is bytes 10 to 12 and item 1 is 12 to 14.
std::string ItemText(const std::string* text, const PhraseNode& node, std::size_t i)
{
    const auto& items = node.data.items;
    const std::int64_t to = i + 1 < items.size() ? items[i + 1].offset : static_cast<std::int64_t>(node.data.end);
    return Stretch(text, items[i].offset, to);
}

std::string HeadText(const std::string* text, const PhraseNode& node)
{
    return Stretch(text, node.data.start, static_cast<std::int64_t>(node.data.start) + node.HeadLength());
}

bool EndsWith(const std::string& text, const char* tail)
{
    const std::string t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

// Translates restriction codes into slot flag numbers, for instance code 21 into flag 3; codes
// outside the table are ignored.
void SetRestrictionFlags(PhraseMember& member, const std::vector<std::int32_t>& rinfo, std::size_t m)
{
    static constexpr std::pair<std::int32_t, int> kFlags[] = {{21, 3},  {22, 13}, {23, 14}, {72, 1},  {74, 9},
                                                              {76, 16}, {77, 17}, {78, 18}, {79, 19}, {80, 20},
                                                              {84, 2},  {88, 26}, {97, 21}, {98, 22}};
    for (std::int32_t code : rinfo) {
        for (const auto& [value, flag] : kFlags)
            if (code == value)
                member.slotFlags.set(static_cast<std::size_t>(flag));
        // Code 90 counts only from the second slot on. The caller passes 0 for an element that is
        // not part of the slot list, which never gets this flag.
        if (code == 90 && m > 0)
            member.slotFlags.set(27);
    }
}

// Starts the member afresh, so anything set on it earlier is lost. Particles are not copied here;
// BuildCandidateMembers does that for the slots of the list.
void FillMemberFromElement(PhraseMember& member, const JDCaseElem& elem, std::size_t m, bool follow)
{
    member = PhraseMember{};
    member.slotType = elem.pos;
    member.words = elem.keys;
    member.baseCost = 20;
    member.costFlag = elem.optional != 0 ? 1 : 0;
    const auto& categories = elem.features.Numbers();
    // A leading -1 is not stored as a category. Flag 6 remembers it, and the discount that the が
    // slot gets for category 1 in BuildCandidateMembers passes over members with this flag.
    if (!categories.empty() && categories.front() == -1) {
        member.slotFlags.set(6);
        member.slotFeatures = SemanticFeatureList(1);
    } else {
        member.slotFeatures = elem.features;
    }
    SetRestrictionFlags(member, elem.rinfo, follow ? m : 0);
}

// A frame whose last slot only the phrase right before the predicate fills, and only with と (負担と
// する "is a burden", 裁判所とする), is no reading of a predicate the text before which does not end in
// と: it would only leave the search more readings to try for every する. Such a frame may come first,
// from a field's dictionary (a contract's "shall be"); one frame stays when all are such.
void DropFramesWithoutTheirNeighbour(const std::string* text, PhraseNode& node)
{
    constexpr std::int32_t kImmediate = 25;
    constexpr std::int32_t kTo = 0x106;
    const char* const kToText = "\x82\xC6";  // と
    const std::size_t start = node.data.start;
    if (text == nullptr || node.candidates.size() < 2 || start > text->size())
        return;
    // One Shift-JIS character is two bytes, hence the step back by 2. The checks above keep start
    // inside the text, so compare cannot throw.
    if (start >= 2 && text->compare(start - 2, 2, kToText) == 0)
        return;
    const auto unusable = [&](const PhraseCandidate& candidate) {
        const JDPattern* pattern = candidate.pattern;
        if (pattern == nullptr || !HasCode(pattern->rinfo, kImmediate) || pattern->caseElems.empty())
            return false;
        const JDCaseElem& last = pattern->caseElems.back();
        // The slot must be required and accept nothing but と; with a second particle or an
        // optional slot the frame could still be filled another way.
        return last.optional == 0 && last.HasCase(kTo) && last.cases.size() == 1;
    };
    if (std::all_of(node.candidates.begin(), node.candidates.end(), unusable))
        return;
    // After this a candidate's index may differ from its pattern's index in the entry, so the
    // pattern has to be reached through candidate.pattern.
    node.candidates.erase(std::remove_if(node.candidates.begin(), node.candidates.end(), unusable),
                          node.candidates.end());
}

// Without an entry the phrase is left untouched, old candidates included. The sum c is charged to
// every reading; FillCandidate adds what belongs to a single pattern. A null text is allowed and
// makes the tests on the wording fail.
void ComputeAttributes(const std::string* text, PhraseNode& node)
{
    const JDEntry* entry = node.data.entry;
    if (entry == nullptr)
        return;
    const auto& patterns = std::as_const(entry->patterns).Items();
    const auto& items = node.data.items;
    const std::size_t n = items.size();
    const std::int32_t p0 = patterns.empty() ? 0 : patterns.front().jspec;
    const std::uint32_t flags = node.data.flags;
    FrameFlags frame;
    bool desire = false;
    bool ease = false;
    int c = 0;
    if (flags & 0x1) {
        c = 20;
        frame.ability = true;
    }
    if (node.marks & kMarkCausative)
        c += 20;
    if (node.marks & (kMarkPassive | kMarkPassiveTearu))
        c += 10;
    if (p0 == 0x304)
        c -= 6;
    if (n == 0) {
        if (!node.IsNoun())
            c -= 4;
    } else {
        // One item costs 4 and two cost 6, before the charges for particular codes.
        c += 2 * static_cast<int>(n) + 2;
        if (p0 == 0x7001 || p0 == 0x7008)
            c += 200;
        if (node.TestFeature(12))
            c -= 8;
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t code = items[i].code;
            // Past the last item next is 0, so the tests on pairs of codes fail there without a
            // bounds check.
            const std::int32_t next = i + 1 < n ? items[i + 1].code : 0;
            if ((code & 0xF000) == 0xB000)
                c += 10;
            else if (code == 0xE036)
                c += 100;
            if (code == 0xE00D)
                c += 10;
            if ((code == 0xE007 || code == 0xE00D || code == 0xE00E) && !(node.marks & kMarksVoice))
                frame.ability = true;
            if (code == 0x9FF && ItemText(text, node, i) == kDe)
                c += 100;
            if (code == 0x5001 && next == 0x601)
                c += 40;
            if (code == 0x8001 && !(node.marks & kMarksVoice))
                desire = true;
            if ((code == 0xE030 || code == 0xE031) && !(node.marks & (kMarkPassive | kMarkPassiveTearu)))
                ease = true;
            if (code == 0xE03B)
                c += 20;
            if (code == 0x601 && i == 0 && node.IsVerb())
                c += 6;
            if (code == 0x604 && (ParticleClass(next) == 0x200 || ParticleClass(next) == 0x300))
                c -= 8;
            if (code == 0x604 && i > 0 && items[i - 1].code == 0x5001)
                c += 8;
        }
    }
    // none_of is true for an empty list, so a noun without patterns comes in here too; that is why
    // first may be null below.
    if (node.IsNoun() && std::none_of(patterns.begin(), patterns.end(), [](const JDPattern& p) { return p.jspec == 0x700A; })) {
        if (node.caseCode != 0)
            c += 6;
        if (node.particleCode == 0x404)
            c += 20;
        if (node.TestFeature(8))
            c += 6;
        if (node.particleCode == 0x205)
            c += 32;
        if (flags & 0x4) {
            const JDPattern* first = patterns.empty() ? nullptr : &patterns.front();
            // The conditional yields a temporary vector, and binding it to a const reference keeps
            // it alive to the end of the block.
            const auto& firstFeatures = first != nullptr ? first->features.Numbers() : std::vector<std::int16_t>{};
            const bool number = !firstFeatures.empty() && SemanticFeature(firstFeatures.front()).IsNUM();
            const std::uint16_t pc = node.particleCode;
            // A number followed by one of these four particles is spared the charge. Otherwise a
            // place whose pattern has a noun type pays 2 instead of 10.
            if (!(number && (pc == 0x109 || pc == 0x202 || pc == 0x304 || pc == 0x302))) {
                const bool place = first != nullptr && AnyUnder(first->features, &SemanticFeature::IsLOC) && first->nounType != 0;
                c += place ? 2 : 10;
            }
            if (node.particleCode == 0 && node.tailCodes[2] == 0xC01 && node.extraCodes.empty())
                c += n == 0 ? 16 : 6;
        }
    }
    const std::int32_t kind = node.data.kind;
    // Three shapes qualify: no items, with kind exactly 2 or bit 8 set; one item 0x507, or 0x3001
    // or 0x3002 with bit 8; or 0x507 followed by は or 0x202. Kind is compared whole in the first
    // test and by bit in the others.
    if ((n == 0 && (kind == 2 || (kind & 8))) ||
        (n == 1 && (items[0].code == 0x507 || ((items[0].code == 0x3001 || items[0].code == 0x3002) && (kind & 8)))) ||
        (n == 2 && items[0].code == 0x507 && (items[1].code == kWa || items[1].code == 0x202)))
        node.SetFeature(20);
    if (node.IsCategory36())
        c += 20;
    if (node.IsAdverb())
        c -= 4;
    if (node.IsAdjective() && (flags & 0x10) && (kind & 2) && EndsWith(HeadText(text, node), kNiText))
        c += 50;
    if ((flags & 0x1000) && n == 0 && !(kind & 0x2C))
        c += 6;
    if (flags & 0x80)
        c += 20;
    // The first pattern's code or restriction code 8 on any one pattern is enough, and the mark
    // then holds for the phrase and not just for that reading.
    if (p0 == 0x302 || std::any_of(patterns.begin(), patterns.end(), [](const JDPattern& p) { return HasCode(p.rinfo, 8); })) {
        node.marks |= kMarkNegation;
        node.SetFeature(33);
    }
    if (flags & 0x10000)
        node.SetFeature(29);
    // Has to come before the candidates are filled, because BuildCandidateMembers reads node.kind
    // when it prices the が slot of an adjective.
    if (flags & 0x20000)
        node.kind = 8;
    // One に slot in any pattern sets this for all readings, and the が slot then gets no に of its
    // own for ability. Elements at 0x21 are left out because their に is stored as 0x601.
    for (const JDPattern& pattern : patterns)
        for (const JDCaseElem& elem : pattern.caseElems)
            if (elem.pos != 0x21 && elem.HasCase(kNi))
                frame.case3 = true;

    // Slots changed by AdjustPassiveFrames, AdjustCausativeFrames or AddAgentSlot go with the old
    // candidates, so those calls must be repeated after a new SetPhraseAttributes.
    node.candidates.clear();
    node.candidates.resize(patterns.size());
    const bool leadingUser = !patterns.empty() && patterns.front().origin.kind == 2;
    const bool generic = leadingUser && IsGenericPattern(patterns.front());
    bool userRun = leadingUser;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const JDPattern& pattern = patterns[i];
        // Only the unbroken run of origin 2 at the front is favoured. With c = 10, a generic first
        // pattern and origins 2, 2, 0, 2, the costs handed on are -46, -40, 10 and 10; with a
        // first pattern that is not generic they are 4, 4, 10 and 10.
        userRun = userRun && pattern.origin.kind == 2;
        int a = 0;
        if (userRun)
            a = generic ? (i == 0 ? -56 : -50) : -6;
        FrameFlags patternFlags = frame;
        // Ease applies to every pattern, desire only to one with restriction code 89. The flag
        // lets an を slot also be filled by が.
        patternFlags.desireOrEase = ease || (desire && HasCode(pattern.rinfo, 89));
        FillCandidate(node, node.candidates[i], pattern, c + a, i, patternFlags);
    }
    DropFramesWithoutTheirNeighbour(text, node);
    // all_of is true for an empty list, so the test for patterns is needed to keep the feature off
    // an adverb that has none.
    if (node.IsAdverb() && !patterns.empty() &&
        std::all_of(patterns.begin(), patterns.end(), [](const JDPattern& p) { return p.GetModifierCode() == 70; }))
        node.SetFeature(21);
}

}  // namespace

void SetPhraseAttributes(JEKakari& analyzer, PhraseNode& node)
{
    ComputeAttributes(&analyzer.InputText(), node);
}

// With no sentence at hand, the charges for 的 and for an adjective ending in に are not made and no
// frame is dropped for lacking と before it.
void SetPhraseAttributes(PhraseNode& node)
{
    ComputeAttributes(nullptr, node);
}

// The cost passed in is the phrase's share; 20 and the pattern's own charges come on top. A phrase
// share of 6 with restriction code 30 ends at 6 + 20 - 20 = 6.
void FillCandidate(PhraseNode& node, PhraseCandidate& candidate, const JDPattern& pattern, int cost,
                   std::size_t patternIndex, const FrameFlags& flags)
{
    candidate = PhraseCandidate{};
    candidate.code = static_cast<std::uint16_t>(pattern.jspec);
    cost += 20;
    // A pattern coded 0xFFFF is kept as a reading with code 0, but 200 dearer.
    if (pattern.jspec == 0xFFFF) {
        candidate.code = 0;
        cost += 200;
    }
    candidate.features = pattern.features;
    if (node.IsAdverb() && AnyUnder(pattern.features, &SemanticFeature::IsTIM))
        cost -= 6;
    for (std::int32_t code : pattern.rinfo) {
        switch (code) {
        case 9: candidate.flags.set(10); break;
        case 23: candidate.flags.set(1); break;
        case 30: cost -= 20; break;
        case 31: cost += 200; break;
        case 74: candidate.flags.set(9); break;
        case 75: cost -= 200; break;
        case 82:
            cost += 200;
            candidate.flags.set(7);
            break;
        case 83: candidate.flags.set(8); break;
        case 88: candidate.flags.set(11); break;
        case 999:
            // Applies to predicates only: 2 when the pattern has exactly one translation, 1 for
            // any other count.
            if (node.IsPredicate())
                candidate.exhausted = pattern.transCount == 1 ? 2 : 1;
            break;
        default: break;
        }
    }
    candidate.word2 = CodesToFormBits(pattern.rinfo);
    // Form bits 16 to 20 of a noun and 0 to 6 of a verb move to word1 and the rest stay in word2.
    // Form bits 0x20003 give a verb word1 0x3 and word2 0x20000, and a noun the reverse. For other
    // phrases nothing moves.
    const std::uint32_t moving = node.IsNoun() ? 0x1F0000u : node.IsVerb() ? 0x7Fu : 0u;
    if (moving != 0) {
        candidate.word1 = candidate.word2 & moving;
        candidate.word2 &= ~moving;
    }
    // Must follow the split above: 0x10000 is among the bits moved for a noun, and set earlier it
    // would end up in word1.
    for (const BDataItem& item : node.data.items)
        if (item.entry != nullptr && !item.entry->patterns.empty() && HasCode(item.entry->patterns.front().rinfo, 11)) {
            candidate.word2 |= 0x10000;
            break;
        }
    if (pattern.nounType != 0)
        candidate.flags.set(4);
    if (pattern.gender == 1)
        candidate.flags.set(5);
    else if (pattern.gender == 2)
        candidate.flags.set(6);
    // Reads the code set above and may change it to 0x7007, so candidate.code has to be final for
    // the pattern before this call.
    BuildCandidateMembers(node, patternIndex, candidate, pattern, flags);
    if (node.TestFeature(19) && AnyUnder(candidate.features, &SemanticFeature::IsLOC))
        cost += 20;
    // code2 keeps the cost in 16 bits, while frameCost holds the full value.
    candidate.code2 = static_cast<std::int16_t>(cost);
    candidate.frameCost = cost;
}

// Member m is made from case element m, and that order is relied on by linkedSlot, altSlot and the
// slot numbers of the translation. One pass fills the particles and remembers the first が slot,
// the first に slot and the last を slot; the costs that depend on them are settled after the loop,
// when all slots are known.
void BuildCandidateMembers(PhraseNode& node, std::size_t patternIndex, PhraseCandidate& candidate,
                           const JDPattern& pattern, const FrameFlags& flags)
{
    // Only the address is kept, so the entry's patterns must not move or be freed while the
    // candidate is in use.
    candidate.pattern = &pattern;
    candidate.members.assign(pattern.caseElems.size(), PhraseMember{});
    const JDTrans* firstTrans = FirstTrans(pattern);
    int firstGa = -1;
    int firstNi = -1;
    int wo = -1;
    std::uint32_t required = 0;
    for (std::size_t m = 0; m < pattern.caseElems.size(); ++m) {
        const JDCaseElem& elem = pattern.caseElems[m];
        PhraseMember& member = candidate.members[m];
        FillMemberFromElement(member, elem, m, true);
        if (member.costFlag == 0)
            ++required;
        const std::int32_t number = static_cast<std::int32_t>(m + 1);
        const int slotElement = SlotElementIndex(pattern, number);
        // For a slot bound to given words, flag 9 says that the first translation has no element
        // for it, and flag 3 that its categories are empty or category 1 alone.
        if (!member.words.IsEmpty()) {
            if (slotElement < 0)
                member.slotFlags.set(9);
            const auto& f = member.slotFeatures.Numbers();
            if (f.empty() || (f.size() == 1 && f[0] == 1))
                member.slotFlags.set(3);
        }
        if (elem.pos == 0x21 || elem.pos == 0x7F) {
            const JDTransElem* slot = slotElement >= 0 ? firstTrans->GetElem(static_cast<std::size_t>(slotElement)) : nullptr;
            const bool clauseCode = slot != nullptr && (HasCode(slot->ginfo, 7) || HasCode(slot->ginfo, 19) || HasCode(slot->ginfo, 20));
            // Both clause kinds are folded into 0x7E or 0x7F here. The particle rules below go by
            // elem.pos instead, so they still tell 0x21 from 0x7F.
            member.slotType = clauseCode ? 0x7E : 0x7F;
        }
        // Particles.
        member.caseCodes[0] = 0xFFFF;
        member.caseCount = 0;
        const std::int32_t kind = elem.pos;
        bool subject = false;
        bool woLikeGa = false;
        bool gaSeen = false;
        // The slot must appear in the first translation and not directly after a word of part of
        // speech 71. The test slotElement > 0 guards the step back to the element before.
        const bool flaggable = slotElement >= 0 &&
                               !(slotElement > 0 && firstTrans->elems[static_cast<std::size_t>(slotElement) - 1].word &&
                                 firstTrans->elems[static_cast<std::size_t>(slotElement) - 1].word->epos == kEposVerb);
        for (std::int32_t code : elem.cases) {
            if (code == 0)
                continue;
            if (member.caseCount >= 6)
                break;
            // The same particle is stored under another code depending on the kind of slot: 0x30E
            // becomes 0x507 in a clause slot but stays 0x30E in a noun slot.
            if (code == 0x30E && (kind == 0x7F || kind == 0x21))
                code = 0x507;
            else if (code == 0x506 && (kind == 0x7F || kind == 0x21))
                code = 0x605;
            else if (code == 0x701 && (kind == 0 || kind == 16))
                code = 0x909;
            else if (code == 0x106 && (kind == 0x7F || kind == 0x21 || kind == 0x7E || kind == 0x22)) {
                code = 0x60B;
                member.baseCost += 20;
            }
            bool handledAsGa = false;
            // When several slots take に, the first one points to the other through altSlot: slots
            // 0 and 2 give members[0].altSlot = 2. A third such slot would overwrite the 2.
            if (code == kNi) {
                if (kind == 0x21)
                    code = 0x601;
                else if (firstNi < 0)
                    firstNi = static_cast<int>(m);
                else if (firstNi != static_cast<int>(m))
                    candidate.members[static_cast<std::size_t>(firstNi)].altSlot = static_cast<std::int32_t>(m);
            } else if (code == kGa) {
                handledAsGa = true;
            } else if (code == kWo) {
                wo = static_cast<int>(m);
                // With a potential or desire form the object may be marked が instead of を, as in
                // ピアノが弾ける, so the を slot takes part in the が bookkeeping.
                if (flags.ability || flags.desireOrEase) {
                    handledAsGa = true;
                    woLikeGa = true;
                }
            }
            // gaSeen keeps a slot that lists both が and を from being handled twice. Each later が
            // slot lowers the first one's cost by 2 and becomes its linkedSlot, so three such
            // slots leave the first at 16 and linked to the third.
            if (handledAsGa && !gaSeen) {
                gaSeen = true;
                if (firstGa < 0) {
                    firstGa = static_cast<int>(m);
                } else if (firstGa != static_cast<int>(m)) {
                    PhraseMember& first = candidate.members[static_cast<std::size_t>(firstGa)];
                    first.baseCost -= 2;
                    first.linkedSlot = static_cast<std::int32_t>(m);
                }
            }
            if (code == kWa || handledAsGa)
                subject = true;
            const bool ownGa = code == kGa && firstGa == static_cast<int>(m);
            if (!node.IsVerb() && code != kWo && code != kWa && !ownGa && flaggable)
                member.slotFlags.set(10);
            AppendParticle(member, code);
        }
        // Added after the loop so that the dictionary's own particles keep their places; a plain を
        // slot ends up with を, が.
        if (woLikeGa)
            AppendParticle(member, kGa);
        // Only the first slot is examined here. Subject means that it takes は or が, or を counted
        // as が, so pairMode 2 marks a predicate whose first slot has particles but none of these.
        if (m == 0) {
            if (node.IsFinitePredicate() && member.caseCount > 0 && !subject)
                member.pairMode = 2;
            const bool nounPair = node.IsNoun() && candidate.code == 0x7002;
            if (node.CandidateCount() >= 2 && member.costFlag == 0 && !subject && (member.slotType == 0 || member.slotType == 16) &&
                !nounPair) {
                member.slotFlags.set(12);
                candidate.flags.set(3);
            }
        }
    }
    candidate.requiredCount = required;
    auto& members = candidate.members;
    if (candidate.code == 0x7002) {
        for (PhraseMember& member : members)
            member.slotFlags.set(11);
        if (!members.empty())
            members.back().slotFlags.set(4);
    } else if (HasCode(pattern.rinfo, 25) && !members.empty()) {
        members.back().slotFlags.set(4);
    }
    if (HasCode(pattern.rinfo, 72))
        for (PhraseMember& member : members)
            member.slotFlags.set(1);
    if (!members.empty()) {
        PhraseMember& last = members.back();
        if (candidate.code == 0x7007 && last.caseCount == 0 && last.slotType == 0)
            last.slotFlags.set(23);
        last.slotFlags.set(24);
    }
    // The discounts add up on the first が slot, on top of the 2 per linked slot taken in the loop.
    if (firstGa >= 0) {
        PhraseMember& ga = members[static_cast<std::size_t>(firstGa)];
        if (node.IsAdjective() && node.data.kind == 2) {
            if (!((node.kind & 0xFF) == 3 && node.IsPlainPredicate()))
                ga.baseCost -= 4;
        } else if ((node.marks & 0x10000) || AnyUnder(ga.slotFeatures, &SemanticFeature::IsHUM)) {
            ga.baseCost -= 4;
        }
        // In a potential sentence the person who is able may also be marked に. This is left out
        // when a pattern has a に slot already, since one に phrase would then fit two slots.
        if (!IsJKMode() && flags.ability && !flags.case3)
            AppendParticle(ga, kNi);
        if (node.data.flags & 0x2000)
            ga.baseCost += 6;
        if (patternIndex == 0 && ga.FirstCategory().Number() == 1 && !ga.slotFlags.test(6) &&
            (!node.IsPredicativeOrBareNoun() || !(node.IsAdjective() || node.IsClassGroup40())))
            ga.baseCost -= 2;
    }
    // wo is the last を slot, unlike firstGa, which is the first が slot.
    if (patternIndex == 0 && wo >= 0 && members[static_cast<std::size_t>(wo)].FirstCategory().Number() == 1)
        members[static_cast<std::size_t>(wo)].baseCost -= 2;
    // A reading without a code gets 0x7007 when its last slot is required and has 0x109 as first
    // particle. Flag 23 above is not affected, as it needs a slot without particles.
    if (node.IsFinitePredicate() && candidate.code == 0 && !members.empty() && members.back().GetCaseCode(0) == 0x109 &&
        members.back().costFlag == 0)
        candidate.code = 0x7007;
    // The passive element is kept outside the member list, so member indexes go on matching
    // element indexes.
    if (pattern.passiveElem != nullptr) {
        FillMemberFromElement(candidate.self, *pattern.passiveElem, 0, false);
        candidate.self.slotFlags.set(25);
    }
}

// Recasts active frames for a passive predicate: the first が slot becomes the agent and the を
// slots may also be read with が. Without further restrictions a frame with が and を turns into
// によって, に, から for slot 0 and を, が for slot 1.
void AdjustPassiveFrames(PhraseNode& node)
{
    for (PhraseCandidate& candidate : node.candidates) {
        auto& members = candidate.members;
        int x = -1;
        bool woMember = false;
        bool niMember = false;
        bool karaMember = false;
        for (std::size_t m = 0; m < members.size(); ++m)
            if (HasFirstTwo(members[m], kGa)) {
                x = static_cast<int>(m);
                break;
            }
        for (std::size_t m = 0; m < members.size(); ++m) {
            PhraseMember& member = members[m];
            // Tested before the agent slot is skipped, so から listed on that slot itself also
            // counts; に is looked for on the other slots only.
            if (HasFirstTwo(member, kKara))
                karaMember = true;
            if (static_cast<int>(m) == x)
                continue;
            if (HasFirstTwo(member, kWo)) {
                woMember = true;
                member.role = 3;
                AppendParticle(member, kGa);
            } else if (HasFirstTwo(member, kNi)) {
                niMember = true;
                if (member.costFlag == 0)
                    member.role = 4;
            }
        }
        if (x >= 0) {
            PhraseMember& agent = members[static_cast<std::size_t>(x)];
            // The agent's old particles are wiped, so が no longer fits it. に and から are added only
            // where no other slot was found to take them, as the phrase could otherwise go to
            // either slot.
            SetParticles(agent, {kNiyotte});
            if (!niMember && !agent.slotFlags.test(21) && !(node.marks & kMarkPassiveTearu))
                AppendParticle(agent, kNi);
            if (!karaMember && !agent.slotFlags.test(22))
                AppendParticle(agent, kKara);
            agent.pairMode = 1;
            agent.role = 1;
            // With bit 0x4000 an agent keeps being required or optional, and an optional one costs
            // 4 more. Without it the agent becomes optional, and flag 15 records that it was
            // required, so costFlag must be tested before it is overwritten.
            if (node.data.flags & 0x4000) {
                if (agent.costFlag != 0) {
                    agent.baseCost += 4;
                    agent.slotFlags.set(15);
                }
            } else {
                if (agent.costFlag == 0)
                    agent.slotFlags.set(15);
                agent.costFlag = 1;
            }
        }
        // A frame with neither an を slot nor a second slot is a poor passive and becomes 100
        // dearer. An empty frame falls under this as well.
        if (!woMember && members.size() < 2) {
            candidate.code2 = static_cast<std::int16_t>(candidate.code2 + 100);
            candidate.frameCost = candidate.code2;
        }
        candidate.flags.set(2);
        if (candidate.pattern != nullptr && HasCode(candidate.pattern->rinfo, 99))
            candidate.flags.set(7);
    }
}

// Gives the one who is made to act the particles of a causative sentence. With an を slot present が
// becomes に; without one both を and に are accepted, を first if another slot takes に. In request
// mode the slot keeps its particles beside an を slot and otherwise takes が, を. Frames without a が
// or leading は slot stay as they are.
void AdjustCausativeFrames(PhraseNode& node, bool requestMode)
{
    for (PhraseCandidate& candidate : node.candidates) {
        auto& members = candidate.members;
        int x = -1;
        for (std::size_t m = 0; m < members.size(); ++m)
            if (members[m].GetCaseCode(0) == kGa || members[m].GetCaseCode(1) == kGa || members[m].GetCaseCode(0) == kWa) {
                x = static_cast<int>(m);
                break;
            }
        if (x < 0)
            continue;
        bool woMember = false;
        int ni = -1;
        for (std::size_t m = 0; m < members.size(); ++m) {
            if (static_cast<int>(m) == x)
                continue;
            if (HasFirstTwo(members[m], kWo))
                woMember = true;
            if (ni < 0 && HasFirstTwo(members[m], kNi))
                ni = static_cast<int>(m);
        }
        PhraseMember& causee = members[static_cast<std::size_t>(x)];
        if (woMember) {
            if (!requestMode)
                SetParticles(causee, {kNi});
        } else if (requestMode) {
            SetParticles(causee, {kGa, kWo});
        } else if (ni >= 0) {
            SetParticles(causee, {kWo, kNi});
        } else {
            SetParticles(causee, {kNi, kWo});
        }
        causee.causeeSlot = 1;
        causee.pairMode = 1;
        // Both slots may now compete for a に phrase, so the earlier one points to the later, as in
        // BuildCandidateMembers: x = 0 and ni = 2 give members[0].altSlot = 2.
        if (ni >= 0) {
            const int earlier = std::min(x, ni);
            const int later = std::max(x, ni);
            members[static_cast<std::size_t>(earlier)].altSlot = later;
        }
    }
}

// Adds to every reading an optional slot for an agent that the pattern itself does not have. Each
// call appends another one, so it should run once per set of candidates.
void AddAgentSlot(PhraseNode& node)
{
    for (PhraseCandidate& candidate : node.candidates) {
        bool karaMember = false;
        for (PhraseMember& member : candidate.members) {
            if (HasFirstTwo(member, kGa))
                member.role = 5;
            // A slot that takes either に or から does not count as a から slot, so the agent can still
            // be marked から beside it.
            if (!HasFirstTwo(member, kNi) && HasFirstTwo(member, kKara))
                karaMember = true;
        }
        PhraseMember agent;
        agent.role = 2;
        agent.slotFlags.set(15);
        agent.costFlag = 1;
        agent.pairMode = 1;
        AppendParticle(agent, kNiyotte);
        if (!IsPatentAnalysis())
            AppendParticle(agent, kNi);
        if (!karaMember)
            AppendParticle(agent, kKara);
        agent.slotFeatures.Add(2);
        agent.slotFeatures.Add(48);
        // Appended at the end, so the indexes held in altSlot and linkedSlot stay right. This
        // member has no case element behind it, and the list is now longer than the pattern's.
        candidate.members.push_back(std::move(agent));
    }
}
