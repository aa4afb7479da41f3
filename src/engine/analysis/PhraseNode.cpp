/*
 * Keeps the state of one phrase node in a sentence tree and the operations a search performs on
 * it. A node holds candidate frames, whose members are slots that bind child phrases at a cost,
 * while the tree itself runs through two sentinels per node. Binding, saving, restoring and
 * resetting all act on the frame picked by GetCurrentCandidate, so a change of selection has to be
 * followed by PrepareSelectedFrame. Particle setters own copies of their dictionary entries, and
 * the getters find them again by the class bits of a code. Later functions derive phrase classes,
 * form flags and search texts from the head, its particles and the slots.
 */
#include "analysis/PhraseNode.h"

#include "analysis/BuiltinEntries.h"
#include "analysis/PhraseAttributes.h"
#include "base/FreeBlockCache.h"
#include "text/SJISText.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// In hex these are 0x106 and 0x901, so they fall in classes 0x100 and 0x900, which share the one
// caseEntry in GetParticleEntry.
constexpr std::int32_t kCaseNo = 262;       // の
constexpr std::int32_t kCaseTaiNo = 2305;   // の (adnominal)
// The same value as the 3073 that other tests here write in decimal.
constexpr std::uint16_t kCommaLink = 0xC01;
// Bounds the walks along next links, so that a chain linked into a ring still ends.
constexpr int kMaxLinked = 100000;

bool PatternHas(const JDPattern& pattern, std::int32_t value)
{
    return std::find(pattern.rinfo.begin(), pattern.rinfo.end(), value) != pattern.rinfo.end();
}

// A long sentence's search holds some thousand phrases with their sentinels and kept structures.
using PhraseBlocks = FreeBlockCache<sizeof(PhraseNode), 4096>;

}  // namespace

// ---- slots -------------------------------------------------------------------------------------

void PhraseMember::Bind(PhraseNode* phrase, std::int32_t cost)
{
    if (phrase == nullptr)
        return;
    // The first phrase bound replaces whatever base cost ResetBindCost left, and later ones add to
    // it: costs 5 and 3 give 8, whatever the cost was before.
    bindCost = phrases.empty() ? cost : bindCost + cost;
    phrases.push_back({phrase, cost});
    // Bit 0 of searchByte mirrors flag 9 of the slot that bound the phrase last; the other seven
    // bits are kept.
    phrase->searchByte = static_cast<std::uint8_t>((phrase->searchByte & ~1u) | (slotFlags.test(9) ? 1u : 0u));
}

// Clearing first makes Bind see an empty slot, so bindCost becomes exactly the given cost. With a
// null phrase the slot ends up empty and bindCost keeps its old value.
void PhraseMember::RebindOne(PhraseNode* phrase, std::int32_t cost)
{
    phrases.clear();
    Bind(phrase, cost);
}

// The pairs must not be this slot's own list, since clearing it would empty them before the loop
// reads them.
void PhraseMember::Rebind(const BoundPhraseList& pairs, std::int32_t cost)
{
    phrases.clear();
    for (const BoundPhrase& pair : pairs)
        Bind(pair.phrase, pair.cost);
    // The caller's total replaces the sum that Bind built, because a saved cost need not equal
    // that sum; an empty slot, for one, carries its base cost.
    bindCost = cost;
}

// Gives the cost of a slot with nothing bound. With baseCost 20 that is 20 when costFlag is 0,
// otherwise 8 with flag 15 and 0 without it.
void PhraseMember::ResetBindCost()
{
    if (costFlag == 0)
        bindCost = baseCost;
    else
        bindCost = slotFlags.test(15) ? baseCost - 12 : 0;
}

// Puts the new phrase in place of the first match, keeping that pair's cost, and erases further
// matches: replacing A by C in A, B, A leaves C, B. A null replacement erases every match.
// bindCost is not recomputed, and the result tells whether anything matched.
bool PhraseMember::ReplacePhrase(const PhraseNode* from, PhraseNode* to)
{
    bool found = false;
    for (auto at = phrases.begin(); at != phrases.end();) {
        if (at->phrase != from) {
            ++at;
            continue;
        }
        if (!found && to != nullptr) {
            at->phrase = to;
            ++at;
        } else {
            at = phrases.erase(at);
        }
        found = true;
    }
    return found;
}

bool PhraseMember::HasCaseCode(std::int32_t code) const
{
    // The limit of six holds even when caseCount is wrong; a negative count turns into a huge
    // unsigned number and the loop still stops there.
    for (std::size_t i = 0; i < static_cast<std::size_t>(caseCount) && i < 6; ++i)
        if (caseCodes[i] == code)
            return true;
    return false;
}

PhraseMember* PhraseCandidate::ReplacePhraseInMembers(const PhraseNode* from, PhraseNode* to, std::int32_t mark)
{
    PhraseMember* first = nullptr;
    for (PhraseMember& member : members) {
        // Only the first slot that held the phrase receives the new one. Later slots get null,
        // which erases it there, so the replacement is never bound in two slots of one frame.
        if (!member.ReplacePhrase(from, first == nullptr ? to : nullptr))
            continue;
        if (first == nullptr) {
            first = &member;
            if (mark > 0)
                member.boundMark = mark;
        }
    }
    return first;
}

PhraseMember* PhraseCandidate::FindSupplementedMember25()
{
    // Only the low 16 bits of frameMode are compared, so higher bits do not keep a frame from
    // qualifying.
    if ((frameMode & 0xFFFF) != 1)
        return nullptr;
    for (PhraseMember& member : members) {
        const PhraseNode* phrase = GetMemberPhrase(member);
        if (phrase != nullptr && phrase->IsSupplemented() && phrase->TestFeature(25))
            return &member;
    }
    return nullptr;
}

bool PhraseCandidate::PatternHas(std::int32_t value) const
{
    return pattern != nullptr && std::find(pattern->rinfo.begin(), pattern->rinfo.end(), value) != pattern->rinfo.end();
}

// ---- construction ------------------------------------------------------------------------------

void* PhraseNode::operator new(std::size_t size)
{
    // Blocks must go back to the same cache that handed them out, so operator new and operator
    // delete have to be changed together.
    return PhraseBlocks::New(size);
}

void PhraseNode::operator delete(void* block, std::size_t size) noexcept
{
    PhraseBlocks::Delete(block, size);
}

PhraseNode::PhraseNode()
{
    kind = kNew;
    MakeSentinels();
    extraCodes.reserve(5);
    extraEntries.reserve(5);
    extraPositions.reserve(5);
}

// Makes no sentinels of its own. MakeSentinels builds its two nodes through this constructor,
// which is what ends the recursion.
PhraseNode::PhraseNode(PhraseNode* parentNode) : parent(parentNode) {}

void PhraseNode::MakeSentinels()
{
    firstSentinel = new PhraseNode(this);
    lastSentinel = new PhraseNode(this);
    // An empty child list is the two sentinels linked to each other, so linking code always finds
    // a neighbour on both sides and needs no empty case.
    firstSentinel->next = lastSentinel;
    lastSentinel->prev = firstSentinel;
}

// Frees only what the node itself holds: its sentinels and the attached node. Children and
// alternatives are left alone, so a whole tree has to go through DeletePhraseTree.
PhraseNode::~PhraseNode()
{
    if (kind == kSentinel)
        return;
    delete firstSentinel;
    delete lastSentinel;
    delete attached;
}

// Frees the given node, all siblings after it and, by recursion, their children and alternatives.
// Links that lead to the given node are not mended, so pass a chain nobody will walk again.
void DeletePhraseTree(PhraseNode* node)
{
    while (node != nullptr && node->kind != PhraseNode::kSentinel) {
        // Read before the node is deleted, as its memory is gone by the end of the pass.
        PhraseNode* following = node->next;
        // Children go before their parent, because this walk ends on the parent's last sentinel,
        // which the destructor deletes. A node with feature 2 leaves its children alive.
        if (!node->TestFeature(2) && node->firstSentinel != nullptr)
            DeletePhraseTree(node->firstSentinel->next);
        DeletePhraseTree(node->alternatives);
        node->alternatives = nullptr;
        delete node;
        node = following;
    }
}

// Empties the fixed particle slots and their entries. The extra particles are a separate list with
// its own ClearExtraParticles.
void PhraseNode::Reset()
{
    caseEntry.reset();
    prevCaseEntry.reset();
    conjunctiveEntry.reset();
    complementEntry.reset();
    complementAttrEntry.reset();
    innerEntry.reset();
    parallelEntry.reset();
    caseCode = secondCaseCode = prevCaseCode = 0;
    conjunctiveCode = complementCode = complementAttrCode = 0;
    innerCode = innerCode2 = 0;
    particleCount = 0;
    particleCode = 0;
    std::fill(std::begin(tailCodes), std::end(tailCodes), 0);
}

// Makes the node blank for reuse but keeps its sentinels and does not unlink or free children; use
// UnlinkChildren or DeletePhraseTree for those.
void PhraseNode::Init()
{
    parent = prev = next = nullptr;
    kind = kNew;
    passWord1 = passWord2 = 0;
    shortMarks = 0;
    markByte = 0;
    features.reset();
    marks = 0;
    featureSetA = FeatureSet{};
    featureSetB = FeatureSet{};
    classCode.Clear();
    classIndex = -1;
    classFlags = 0;
    classWord1 = classWord2 = 0;
    subtypeLow = subtype = 0;
    subtypeValue = 0;
    Reset();
    // kind was set to kNew above, so the exception for roots does not apply and all three extra
    // lists are emptied.
    ClearExtraParticles();
    extraWord = 0;
    candidates.clear();
    headPos.Clear();
    casePos.Clear();
    innerPos.Clear();
    conjunctivePos.Clear();
    complementPos.Clear();
    complementAttrPos.Clear();
    posWord = 0;
    posFlag = 0;
    transWord = 0;
    learnedDiffers = 0;
    formFlags = 0;
    selected = selectedStep = 0;
    ResetSearchState();
    delete attached;
    // Without the null the destructor would delete the same node a second time.
    attached = nullptr;
}

void PhraseNode::ResetSearchState()
{
    savedFrame = nullptr;
    // Only the count is zeroed. The lists stay in savedLists so that SaveMemberLists can reuse
    // their storage, and entries beyond the count mean nothing.
    savedListCount = 0;
    savedBindCosts.clear();
    // RestoreState sets the same bit once it has handed a saved state back.
    savedStateHigh |= 1u;
    searchByte &= static_cast<std::uint8_t>(~1u);
    phraseClass = 0;
    childWeight = 0;
    boundSlotMatch = boundSlotCode = boundFillerCode = 0;
    costMarks = 0;
    stateExtra = state = stateHigh = stateWord3 = 0;
    constructionCode = 0;
    memberNumber = 0;
    consumedMark = 0;
}

// Goes back to the first candidate and also forgets the second try, which ResetAndDetach leaves as
// it is.
void PhraseNode::ResetSelection()
{
    selected = selectedStep = 0;
    secondTryState = 0;
    secondTryHead = nullptr;
    formFlags = 0;
    ResetSearchState();
}

// The children are forgotten, not freed, and their own parent and sibling links still point here.
// A sentinel has no child list and is passed over.
void PhraseNode::UnlinkChildren()
{
    if (firstSentinel == nullptr)
        return;
    firstSentinel->next = lastSentinel;
    lastSentinel->prev = firstSentinel;
}

// The search state is reset before the frame is prepared, because PrepareSelectedFrame computes
// phraseClass through Classify and a later reset would wipe it to 0.
void PhraseNode::DetachForSearch()
{
    MarkCostChanged();
    ResetSearchState();
    UnlinkChildren();
    // A node with feature 2 stays attached to its parent; for the others only the parent link is
    // cut, not prev and next.
    if (!TestFeature(2))
        parent = nullptr;
    PrepareSelectedFrame();
}

void PhraseNode::ResetAndDetach()
{
    // Must come before DetachForSearch, which prepares whichever frame is selected at that moment.
    selected = selectedStep = 0;
    formFlags = 0;
    DetachForSearch();
}

// ---- copies ------------------------------------------------------------------------------------

void PhraseNode::CopyFrom(const PhraseNode& source)
{
    // Copying a node onto itself would clear the extra lists before they are read. Tree links,
    // selection and search state are not part of this copy; CloneForSearch adds the selection and
    // search state.
    if (&source == this)
        return;
    index = source.index;
    spanGroup = source.spanGroup;
    spanData = source.spanData;
    passWord1 = source.passWord1;
    passWord2 = source.passWord2;
    shortMarks = source.shortMarks;
    markByte = source.markByte;
    features = source.features;
    marks = source.marks;
    featureSetA = source.featureSetA;
    featureSetB = source.featureSetB;
    classCode = source.classCode;
    classIndex = source.classIndex;
    classFlags = source.classFlags;
    classWord1 = source.classWord1;
    classWord2 = source.classWord2;
    subtypeLow = source.subtypeLow;
    subtype = source.subtype;
    subtypeValue = source.subtypeValue;
    particleCount = source.particleCount;
    particleCode = source.particleCode;
    caseCode = source.caseCode;
    secondCaseCode = source.secondCaseCode;
    caseEntry = Copy(source.caseEntry.get());
    prevCaseCode = source.prevCaseCode;
    prevCaseEntry = Copy(source.prevCaseEntry.get());
    conjunctiveCode = source.conjunctiveCode;
    conjunctiveEntry = Copy(source.conjunctiveEntry.get());
    complementCode = source.complementCode;
    complementEntry = Copy(source.complementEntry.get());
    complementAttrCode = source.complementAttrCode;
    complementAttrEntry = Copy(source.complementAttrEntry.get());
    innerCode2 = source.innerCode2;
    innerCode = source.innerCode;
    innerEntry = Copy(source.innerEntry.get());
    parallelEntry = Copy(source.parallelEntry.get());
    std::copy(std::begin(source.tailCodes), std::end(source.tailCodes), std::begin(tailCodes));
    // Cleared directly and not through ClearExtraParticles, which on a root may keep the codes and
    // would leave them in front of the copied ones.
    extraCodes.clear();
    extraEntries.clear();
    extraPositions.clear();
    for (std::size_t i = 0; i < source.extraCodes.size(); ++i)
        AddExtraParticle(source.extraCodes[i], source.extraEntries[i].get());
    // AddExtraParticle has filled the list with blank positions; the real ones replace them once
    // the codes are in.
    extraPositions = source.extraPositions;
    extraWord = source.extraWord;
    candidates = source.candidates;
    headPos = source.headPos;
    casePos = source.casePos;
    posWord = source.posWord;
    posFlag = source.posFlag;
    innerPos = source.innerPos;
    transWord = source.transWord;
    learnedDiffers = source.learnedDiffers;
    formFlags = source.formFlags;
    basePenaltyCount = source.basePenaltyCount;
    extraCost = source.extraCost;
    text1 = source.text1;
    text2 = source.text2;
    text3 = source.text3;
    // The copied texts and head pattern were not taken from this node's frames.
    textsSearch = 0;
    headPatternSearch = 0;
    data.CopyFrom(source.data);
}

// Copies content, selection and search state into target, or into a new node when target is null.
// Parent, siblings and children are not copied, so the clone starts outside any tree.
PhraseNode* PhraseNode::CloneForSearch(const PhraseNode& source, PhraseNode* target)
{
    if (target == nullptr)
        target = new PhraseNode();
    target->kind = source.kind;
    target->CopyFrom(source);
    target->sourceNode = source.sourceNode;
    target->clonedFrom = const_cast<PhraseNode*>(&source);
    target->savedFrame = source.savedFrame;
    // Only the first savedListCount lists belong to the current snapshot; the rest is storage kept
    // from earlier ones.
    target->savedLists.assign(source.savedLists.begin(),
                              source.savedLists.begin() + static_cast<std::ptrdiff_t>(source.savedListCount));
    target->savedListCount = source.savedListCount;
    target->savedBindCosts = source.savedBindCosts;
    target->savedState = source.savedState;
    target->savedStateHigh = source.savedStateHigh;
    target->phraseClass = source.phraseClass;
    target->selected = source.selected;
    target->selectedStep = source.selectedStep;
    target->childWeight = source.childWeight;
    target->boundSlotMatch = source.boundSlotMatch;
    target->boundSlotCode = source.boundSlotCode;
    target->boundFillerCode = source.boundFillerCode;
    target->costMarks = source.costMarks;
    target->secondTryState = source.secondTryState;
    target->secondTryHead = source.secondTryHead;
    target->searchByte = static_cast<std::uint8_t>((target->searchByte & ~1u) | (source.searchByte & 1u));
    target->state = source.state;
    target->stateHigh = source.stateHigh;
    target->stateWord3 = source.stateWord3;
    target->constructionCode = source.constructionCode;
    target->memberNumber = source.memberNumber;
    // The copied candidates still point into the source's entry: when each stands for one of its
    // patterns (a frame the text cannot use may have been left out) they are moved over to the
    // copy's own.
    const JDEntry* from = source.data.entry;
    const JDEntry* to = target->data.entry;
    if (from != nullptr && to != nullptr && to->patterns.size() == from->patterns.size() &&
        target->candidates.size() == source.candidates.size()) {
        const auto& patterns = std::as_const(from->patterns).Items();
        // All positions are gathered before any pointer is changed, so either every candidate
        // moves or none does. Candidates on patterns 0 and 2 give 0 and 2, which are then looked
        // up in the copy's entry; equal pattern counts keep those positions in range.
        std::vector<std::size_t> indices;
        for (const PhraseCandidate& candidate : source.candidates) {
            const auto at = std::find_if(patterns.begin(), patterns.end(),
                                         [&candidate](const JDPattern& p) { return &p == candidate.pattern; });
            if (at == patterns.end())
                break;
            indices.push_back(static_cast<std::size_t>(at - patterns.begin()));
        }
        if (indices.size() == source.candidates.size())
            for (std::size_t i = 0; i < target->candidates.size(); ++i)
                target->candidates[i].pattern = &to->patterns[indices[i]];
    }
    return target;
}

// ---- particles ---------------------------------------------------------------------------------

void PhraseNode::SetCase(std::int32_t code, const JDEntry* entry, bool keepFirst)
{
    // The old case is set aside only when a real one replaces it, and never when it is の. Setting
    // 258 and then 262 keeps 258 as the previous case, while 262 followed by 258 simply loses the
    // 262.
    if (caseCode != 0 && code != 0 && !keepFirst && caseCode != kCaseNo) {
        prevCaseCode = caseCode;
        // Moved out before SetCaseEntry puts the new entry in its place.
        prevCaseEntry = std::move(caseEntry);
    }
    caseCode = code;
    SetCaseEntry(entry);
}

void PhraseNode::SetSecondCase(std::int32_t code, const JDEntry* entry)
{
    if (code == 0 && entry == nullptr) {
        secondCaseCode = 0;
        // Both cases share caseEntry, so it is dropped only when no first case still uses it.
        if (caseCode == 0)
            caseEntry.reset();
        return;
    }
    const bool korean = IsJKMode();
    bool setEntry = true;
    if (caseCode != 0 && code != 0 && entry != nullptr) {
        // Outside Korean mode an adnominal の after another case is only recorded as second case,
        // and the first case keeps its code and entry. Any other code pushes the first case into
        // the previous slot.
        if (korean || code != kCaseTaiNo) {
            const std::int32_t present = caseCode;
            prevCaseCode = caseCode;
            prevCaseEntry = std::move(caseEntry);
            // With first case 258 and new code 2306 both case codes become 2306. With first case
            // 262 outside Korean mode, caseCode becomes 0 and only secondCaseCode holds 2306.
            caseCode = !korean && present == kCaseNo ? 0 : code;
        } else {
            setEntry = false;
        }
    }
    secondCaseCode = code;
    // Refills the entry that was moved out above: that branch requires an entry and leaves
    // setEntry true, so caseEntry does not stay empty after it.
    if (setEntry && entry != nullptr)
        SetCaseEntry(entry);
}

// Brings back the case that SetCase or SetSecondCase set aside. When none was set aside the phrase
// ends up without a case code. secondCaseCode is not touched.
void PhraseNode::PromoteSecondCase()
{
    caseCode = prevCaseCode;
    caseEntry = std::move(prevCaseEntry);
    particleCode = static_cast<std::uint16_t>(caseCode & 0xFFFF);
}

void PhraseNode::SetConjunctive(std::int32_t code, const JDEntry* entry)
{
    conjunctiveCode = code;
    conjunctiveEntry = Copy(entry);
}

void PhraseNode::SetComplement(std::int32_t code, const JDEntry* entry)
{
    complementCode = code;
    complementEntry = Copy(entry);
}

void PhraseNode::SetComplementAttr(std::int32_t code, const JDEntry* entry)
{
    complementAttrCode = code;
    complementAttrEntry = Copy(entry);
}

void PhraseNode::SetInner(std::int32_t code, const JDEntry* entry)
{
    innerCode = code;
    innerEntry = Copy(entry);
}

// Only bits 0xF00 choose the slot; bits 0xF000 play no part. Thus 262 and 2305 both lead to
// caseEntry, and a code such as 0x2001, with no class bits, gives null.
const JDEntry* PhraseNode::GetParticleEntry(std::int32_t code) const
{
    switch (code & 0xF00) {
    case 0x100:
    case 0x900: return caseEntry.get();
    case 0x200:
    case 0x300: return innerEntry.get();
    case 0x400: return parallelEntry.get();
    case 0x500: return conjunctiveEntry.get();
    case 0x600: return complementEntry.get();
    case 0x700: return complementAttrEntry.get();
    default: return nullptr;
    }
}

const JDTransPos& PhraseNode::GetParticlePos(std::int32_t code) const
{
    // Static, because the function returns a reference that has to outlive the call. Class 0x400
    // has an entry but no position, so it ends here too.
    static const JDTransPos kNone;
    switch (code & 0xF00) {
    case 0x100:
    case 0x900: return casePos;
    case 0x200:
    case 0x300: return innerPos;
    case 0x500: return conjunctivePos;
    case 0x600: return complementPos;
    case 0x700: return complementAttrPos;
    default: return kNone;
    }
}

void PhraseNode::AddExtraParticle(std::int32_t code, const JDEntry* entry)
{
    extraCodes.push_back(code);
    extraEntries.push_back(Copy(entry));
    // Codes, entries and positions run in parallel. Resizing to the number of codes adds a blank
    // position and also evens out a list that ClearExtraParticles left empty on a root.
    extraPositions.resize(extraCodes.size());
}

void PhraseNode::InsertExtraParticle(std::size_t i, std::int32_t code, const JDEntry* entry)
{
    // An index equal to the size is allowed and appends; anything beyond is ignored.
    if (i > extraCodes.size())
        return;
    extraCodes.insert(extraCodes.begin() + static_cast<std::ptrdiff_t>(i), code);
    extraEntries.insert(extraEntries.begin() + static_cast<std::ptrdiff_t>(i), Copy(entry));
    // The positions may be fewer than the codes, so the index is capped to keep the iterator
    // inside the list.
    extraPositions.insert(extraPositions.begin() + static_cast<std::ptrdiff_t>(std::min(i, extraPositions.size())), JDTransPos{});
}

// Swaps the particle in place but keeps the old entry's headword and conjugation data when it has
// a headword. The position at this index is kept as well.
void PhraseNode::SetExtraParticle(std::size_t i, std::int32_t code, const JDEntry* entry)
{
    if (i >= extraCodes.size())
        return;
    extraCodes[i] = code;
    // Copied before the old entry is destroyed below, so the caller may pass the very entry that
    // is being replaced.
    std::unique_ptr<JDEntry> copy = Copy(entry);
    const JDEntry* old = extraEntries[i].get();
    if (copy != nullptr && old != nullptr && !old->headword.empty()) {
        copy->headword = old->headword;
        copy->conjType = old->conjType;
        copy->kform = old->kform;
    }
    extraEntries[i] = std::move(copy);
}

void PhraseNode::ClearExtraParticles()
{
    // A root with two items and two positions loses only the positions on the first call. A second
    // call finds them empty, fails this test and clears the codes and entries too.
    if (kind == kRoot && data.items.size() == 2 && extraPositions.size() == 2) {
        extraPositions.clear();
        return;
    }
    extraCodes.clear();
    extraEntries.clear();
    extraPositions.clear();
}

void PhraseNode::FillExtraParticleEntries()
{
    // Classes 0x2000 and, in JC mode, 0x1000 take a built-in entry in place of the one they had;
    // other codes keep theirs.
    for (std::size_t i = 0; i < extraCodes.size(); ++i) {
        const std::int32_t cls = extraCodes[i] & 0xF000;
        if (cls == 0x2000)
            extraEntries[i] = Copy(GetBuiltinEntry(0x2001));
        else if (cls == 0x1000 && IsJCMode())
            extraEntries[i] = Copy(GetBuiltinEntry(0xE051));
    }
    AddAgentSlot(*this);
}

// ---- candidates --------------------------------------------------------------------------------

std::uint32_t PhraseNode::NextCandidate()
{
    // Moves on at least one candidate and then past exhausted ones: from 0, with 1 exhausted and 2
    // not, it stops at 2. With feature 20 exhausted ones are not skipped. The result can equal the
    // number of candidates, which means none is left, so check it before indexing.
    ++selected;
    selectedStep = 0;
    while (!TestFeature(20) && selected < candidates.size() && candidates[selected].exhausted != 0)
        ++selected;
    return selected;
}

// Searches the frame its parent has selected now, so the answer can change whenever the parent's
// selection does. Null means that the parent has no frame or no slot there binds this phrase.
PhraseMember* PhraseNode::FindMemberRecord() const
{
    if (!IsRealPhrase(parent))
        return nullptr;
    PhraseCandidate* frame = parent->GetCurrentCandidate();
    if (frame == nullptr)
        return nullptr;
    for (PhraseMember& member : frame->members)
        if (GetMemberPhrase(member) == this)
            return &member;
    return nullptr;
}

// Takes a snapshot of a head frame's slots and keeps it in this node, so that RestoreMemberLists
// can undo later binding.
void PhraseNode::SaveMemberLists(const PhraseCandidate* frame)
{
    if (frame == nullptr)
        return;
    const std::size_t count = frame->members.size();
    // The storage only grows, and savedListCount tells how much of it is in use.
    if (savedLists.size() < count)
        savedLists.resize(count);
    savedBindCosts.clear();
    for (std::size_t i = 0; i < count; ++i) {
        savedLists[i] = frame->members[i].phrases;
        savedBindCosts.push_back(frame->members[i].bindCost);
    }
    savedListCount = count;
    // RestoreMemberLists recognises the frame by this address, so the head's candidates must not
    // be moved in memory between the two calls.
    savedFrame = const_cast<PhraseCandidate*>(frame);
}

// Undoes the binding of this phrase in head. If the head still uses the saved frame, its slots go
// back exactly as they were; otherwise the snapshot does not fit, and this phrase is just taken
// out of whatever slots hold it.
void PhraseNode::RestoreMemberLists(PhraseNode& head)
{
    PhraseCandidate* frame = head.GetCurrentCandidate();
    if (frame != nullptr) {
        if (savedFrame == frame) {
            for (std::size_t i = 0; i < savedListCount && i < frame->members.size(); ++i)
                frame->members[i].Rebind(savedLists[i], savedBindCosts[i]);
        } else {
            for (PhraseMember& member : frame->members) {
                const auto bindsThis = [this](const BoundPhrase& b) { return b.phrase == this; };
                if (std::none_of(member.phrases.begin(), member.phrases.end(), bindsThis))
                    continue;
                BoundPhraseList rest;
                std::copy_if(member.phrases.begin(), member.phrases.end(), std::back_inserter(rest),
                             [&](const BoundPhrase& b) { return !bindsThis(b); });
                member.Rebind(rest, 0);
                // Sets the slot back to its base cost, even if other phrases remain bound in it,
                // so the 0 passed to Rebind does not last.
                member.ResetBindCost();
            }
        }
    }
    // A snapshot serves once; after this a second restore takes the path that only removes the
    // phrase.
    savedFrame = nullptr;
    savedListCount = 0;
    savedBindCosts.clear();
}

// Brings the selected frame to its starting point, with costs at base and slots empty, and then
// recomputes what depends on the selection. Without a frame nothing happens, not even the
// classification.
void PhraseNode::PrepareSelectedFrame()
{
    PhraseCandidate* frame = GetCurrentCandidate();
    if (frame == nullptr)
        return;
    frame->semantic = SemanticFeature{};
    frame->frameCost = frame->code2;
    for (PhraseMember& member : frame->members) {
        // Members with mark 2 keep their bound phrases and cost.
        if (member.boundMark == 2)
            continue;
        member.ClearPhrases();
        member.ResetBindCost();
    }
    Classify();
    // Any one of these three bits clears the whole word, bit 0x1 included: 0x3 becomes 0, while
    // 0x1 alone stays.
    if (shortMarks & (0x2 | 0x4 | 0x8))
        shortMarks = 0;
    ComputeFormFlags();
}

// ---- tree --------------------------------------------------------------------------------------

void PhraseNode::AddChildFirst(PhraseNode* child)
{
    LinkRangeFirst(child, child);
}

// Closes the gap between the neighbours. The node keeps its own children.
void PhraseNode::Unlink()
{
    if (prev != nullptr)
        prev->next = next;
    if (next != nullptr)
        next->prev = prev;
    prev = nullptr;
    next = nullptr;
    parent = nullptr;
}

// Takes out a run of siblings that stay linked to each other, ready for LinkRangeFirst. last must
// be reachable from first by next links.
void PhraseNode::UnlinkRange(PhraseNode* first, PhraseNode* last)
{
    if (first == nullptr || last == nullptr)
        return;
    PhraseNode* before = first->prev;
    PhraseNode* after = last->next;
    if (before != nullptr)
        before->next = after;
    if (after != nullptr)
        after->prev = before;
    first->prev = nullptr;
    // Cut before the loop, which relies on this null to stop at last and not clear the parents of
    // the siblings that follow.
    last->next = nullptr;
    int count = 0;
    for (PhraseNode* node = first; node != nullptr && count < kMaxLinked; node = node->next, ++count)
        node->parent = nullptr;
}

// The node's former neighbours are not mended, so unlink it before inserting it elsewhere.
void PhraseNode::InsertAfter(PhraseNode* node)
{
    if (node == nullptr)
        return;
    node->prev = this;
    node->next = next;
    if (next != nullptr)
        next->prev = node;
    next = node;
    node->parent = parent;
}

// Goes by headPos, not by the selected candidate, so the two can point at different patterns.
const JDPattern* PhraseNode::GetSelectedPattern() const
{
    return data.entry != nullptr ? data.entry->GetPatternAt(headPos) : nullptr;
}

void PhraseNode::AppendChild(PhraseNode* child)
{
    if (child == nullptr || lastSentinel == nullptr)
        return;
    PhraseNode* before = lastSentinel->prev;
    before->next = child;
    child->prev = before;
    child->next = lastSentinel;
    lastSentinel->prev = child;
    child->parent = this;
}

void PhraseNode::LinkRangeFirst(PhraseNode* first, PhraseNode* last)
{
    if (first == nullptr || last == nullptr || firstSentinel == nullptr)
        return;
    // Read before the first sentinel is relinked, as the old first child would otherwise be lost.
    PhraseNode* after = firstSentinel->next;
    int count = 0;
    for (PhraseNode* node = first; node != nullptr && count < kMaxLinked; node = node->next, ++count) {
        node->parent = this;
        // The range may still be linked to siblings beyond last, which must not get this parent.
        if (node == last)
            break;
    }
    firstSentinel->next = first;
    first->prev = firstSentinel;
    last->next = after;
    after->prev = last;
}

// Steps back through an order in which a phrase comes after its children: first the last child,
// otherwise the nearest previous sibling of the phrase or of an ancestor. For a head H with
// children A and B, the steps from H are B, then A.
PhraseNode* PhraseNode::PrevInSentence() const
{
    if (!IsRealPhrase(this))
        return nullptr;
    if (lastSentinel != nullptr && IsRealPhrase(lastSentinel->prev))
        return lastSentinel->prev;
    for (const PhraseNode* node = this; IsRealPhrase(node); node = node->parent)
        if (IsRealPhrase(node->prev))
            return node->prev;
    return nullptr;
}

// Steps forward through an order in which a phrase comes before its children, so it is not the
// reverse of PrevInSentence: from H with children A and B it goes to A, then B.
PhraseNode* PhraseNode::NextInTree() const
{
    if (!IsRealPhrase(this))
        return nullptr;
    if (PhraseNode* child = FirstChild())
        return child;
    for (const PhraseNode* node = this; IsRealPhrase(node); node = node->parent)
        if (IsRealPhrase(node->next))
            return node->next;
    return nullptr;
}

// ---- predicates --------------------------------------------------------------------------------

bool PhraseNode::IsSymbolEntry() const
{
    const JDEntry* entry = data.entry;
    return entry != nullptr && ((entry->classCode & 0xF0) == 0xE0 || (entry->dpos & 0x400));
}

bool PhraseNode::IsPredicativeOrBareNoun() const
{
    // A single tail item that is only a comma counts as no particle: particleCount is 1, but
    // particleCode is 0 and the third tail code is 0xC01.
    if (IsFinitePredicate() && ((data.kind & 8) || data.kind == 0) &&
        (particleCount == 0 || (particleCount == 1 && particleCode == 0 && tailCodes[2] == kCommaLink)))
        return true;
    if (IsBareNoun() || complementAttrCode != 0 || secondCaseCode != 0)
        return true;
    return IsClassGroup40() && data.kind != 2;
}

bool PhraseNode::IsPlainPredicate() const
{
    if (!IsPredicate() || data.kind != 2)
        return false;
    // kind and data.kind are different fields. When the low byte of kind is 3, one item is
    // expected and does not count; one more is allowed if the first item is a comma. So kind 3
    // passes with one item, or with two that start with 3073.
    const std::size_t base = (kind & 0xFF) == 3 ? 1 : 0;
    return data.items.size() == base ||
           (data.items.size() == base + 1 && data.items.front().code == 3073);
}

bool PhraseNode::ParentIsClass50Predicate() const
{
    return IsPredicate() && IsRealPhrase(parent) && (parent->data.category & 0xF0) == 0x50;
}

bool PhraseNode::IsFeature35OrFrame7013() const
{
    return TestFeature(35) || HasCandidateCode(0x7013);
}

// One shared bit is enough; the mask need not be covered, and bits of the head and the items are
// not combined.
bool PhraseNode::HasDposBits(std::uint32_t mask) const
{
    if (data.entry != nullptr && (data.entry->dpos & mask))
        return true;
    return std::any_of(data.items.begin(), data.items.end(),
                       [mask](const BDataItem& item) { return item.entry != nullptr && (item.entry->dpos & mask); });
}

namespace {

int ElementMark(const JDEntry* entry, const JDTransPos& pos)
{
    if (entry == nullptr)
        return 0;
    const JDTrans* trans = entry->GetTransAt(pos);
    const JDTransElem* elem = trans != nullptr ? trans->GetCurrentElem() : nullptr;
    if (elem == nullptr)
        return 0;
    const auto has = [elem](std::int32_t code) {
        return std::find(elem->ginfo.begin(), elem->ginfo.end(), code) != elem->ginfo.end();
    };
    // The order of the tests decides when several codes are present: 43 together with 49 gives 3,
    // not 2.
    if (has(42))
        return 1;
    if (has(49))
        return 3;
    if (has(43))
        return 2;
    return 0;
}

}  // namespace

int PhraseNode::GetItemMark() const
{
    return ElementMark(data.entry, headPos);
}

int PhraseNode::GetCaseItemMark() const
{
    return ElementMark(caseEntry.get(), casePos);
}

// Class 0 means that no rule applied. An adjective can only get 66 and leaves before the noun
// rules, and other parts of speech stay at 0.
void PhraseNode::Classify()
{
    phraseClass = 0;
    const PhraseCandidate* frame = GetCurrentCandidate();
    if (IsAdjective()) {
        if (frame != nullptr && frame->pattern != nullptr && (data.kind & 8) && data.entry != nullptr &&
            (data.entry->conjType == 20 || data.entry->conjType == 46) && data.items.empty() &&
            !PatternHas(*frame->pattern, 23) && (data.flags & 0x800000))
            phraseClass = 66;
        if ((kind & 0xFF) == 3 && (data.flags & 0x800))
            phraseClass = 66;
        return;
    }
    if (!IsNoun())
        return;
    // The tests run by priority, so a noun with both 0x7009 and 0x7006 becomes 18.
    if (HasCandidateCode(0x7009)) {
        phraseClass = 18;
    } else if (HasCandidateCode(0x700D) || HasCandidateCode(0x7012)) {
        phraseClass = 19;
    } else if (HasCandidateCode(0x7006)) {
        phraseClass = 17;
    } else {
        bool number = false;
        // Only the first semantic number counts. In Korean mode the pattern's origin must also
        // have kind 7 or more.
        if (frame != nullptr && !frame->features.Numbers().empty() &&
            SemanticFeature(frame->features.Numbers().front()).IsNUM())
            number = !IsJKMode() || (frame->pattern != nullptr && frame->pattern->origin.kind >= 7);
        // Without a number both data flags are needed for class 20.
        if (number || ((data.flags & 0x1000000) && (data.flags & 0x100000)))
            phraseClass = 20;
    }
}

// Packs form marks into one word. Bits 4, 8 and 16 exclude one another, since the chain below
// stops at the first rule that holds, and the extra particles are looked at only when all earlier
// rules fail.
void PhraseNode::ComputeFormFlags()
{
    const std::uint32_t a = ((marks & 1u) || TestFeature(34)) ? 2 : 0;
    const std::uint32_t c = (marks & 0x800) ? 32 : 0;
    std::uint32_t s = 0;
    std::uint32_t u = 0;
    std::uint32_t t = 0;
    if (subtype == 2) {
        s = 4;
    } else if (ConjunctiveHas(44)) {
        u = 8;
    } else if (ConjunctiveHas(46)) {
        t = 16;
    } else if (!extraEntries.empty()) {
        for (const auto& entry : extraEntries)
            if (entry != nullptr && entry->FindPatternWithAttr(46, 0) >= 0)
                t = 16;
    }
    // Bit 1 marks a plain form: it is set when none of 2, 4, 8 and 16 is. Bits 32 and 64 do not
    // prevent it, so a phrase with only mark 0x10 gets 65 here.
    std::uint32_t word = ((marks & 0x10) ? 64u : 0u) | (a == 0 && s == 0 && u == 0 && t == 0 ? a + 1 : 0u) | c | u | t | a | s;
    // These amounts are added and may carry, so they are not separate bits. innerCode2 514 gives
    // 0x80000 + 0x50000 = 0xD0000, and feature 19 on top makes 0x130000.
    if (innerCode2 != 513)
        word += 0x80000;
    if (innerCode2 == 514)
        word += 0x50000;
    if (TestFeature(19))
        word += 0x60000;
    if (innerCode == 780)
        word += 0x100000;
    formFlags = word;
}

// Only the entry's first pattern is consulted; a null entry or one without patterns gives false.
bool EntryFirstPatternHas(const JDEntry* entry, std::int32_t value)
{
    return entry != nullptr && !entry->patterns.empty() && PatternHas(entry->patterns.front(), value);
}

bool PhraseNode::ComplementAttrHas(std::int32_t value) const
{
    return EntryFirstPatternHas(complementAttrEntry.get(), value);
}

// 0 means no complement at all and 10 a complement without a listed code. The first listed code in
// pattern order wins, so codes 57, 55 give 1.
int PhraseNode::ComplementKind() const
{
    if (complementEntry == nullptr)
        return 0;
    static constexpr std::pair<std::int32_t, int> kKinds[] = {{55, 8}, {56, 5}, {57, 1}, {58, 2}};
    for (const JDPattern& pattern : complementEntry->patterns)
        for (std::int32_t code : pattern.rinfo)
            for (const auto& [value, result] : kKinds)
                if (code == value)
                    return result;
    return 10;
}

// ---- small operations --------------------------------------------------------------------------

void PhraseNode::TruncateItems(std::size_t i)
{
    if (i >= data.items.size())
        return;
    // Taken from item i while it still exists: the phrase's text now ends where the first removed
    // item began.
    data.end = static_cast<std::uint32_t>(data.items[i].offset);
    data.RemoveItems(i, data.items.size() - 1);
}

bool PhraseNode::IsNounWithParticles(int n) const
{
    // Asking for no particles succeeds for any phrase, noun or not.
    if (n <= 0)
        return true;
    if (!IsNoun() || data.items.size() < static_cast<std::size_t>(n))
        return false;
    // Only the first n items are checked; what follows them does not matter. Code 263 passes, for
    // instance, while 264 fails.
    for (int k = 0; k < n; ++k) {
        const std::int32_t code = data.items[static_cast<std::size_t>(k)].code;
        const std::int32_t cls = code & 0xF00;
        const bool ok = (code >= 257 && code <= 263) || code == 275 || cls == 0x300 || cls == 0xC00 || cls == 0xD00;
        if (!ok)
            return false;
    }
    return true;
}

// The first save wins: a state already held is not overwritten until RestoreState has given it
// back.
void PhraseNode::SaveState(const PhraseNode& node)
{
    if (HasSavedState())
        return;
    savedState = node.state;
    savedStateHigh = node.stateHigh;
}

void PhraseNode::RestoreState(PhraseNode& node)
{
    if (!HasSavedState())
        return;
    // Bit 0x10 of the node's present state survives the restore: saved 0x3 with present 0x14 gives
    // 0x13.
    node.state = savedState | (node.state & 0x10);
    node.stateHigh = savedStateHigh;
    savedStateHigh |= 1u;
}

bool IsOpenBracket(std::int32_t category, std::int32_t symbolType)
{
    // Category 224 covers both directions, so symbolType decides: 8 and 12 open, 9 and 13 close.
    return category == 226 || category == 228 || (category == 224 && (symbolType == 8 || symbolType == 12));
}

bool IsCloseBracket(std::int32_t category, std::int32_t symbolType)
{
    return category == 227 || category == 229 || (category == 224 && (symbolType == 9 || symbolType == 13));
}

// Returns the number of mask bits present when all are, otherwise minus the number missing. Mask 3
// gives 2 for value 3 and -1 for value 6; an empty mask gives 0.
int MatchBits(std::uint32_t value, std::uint32_t mask)
{
    int present = 0;
    int missing = 0;
    // The bit is shifted out to 0 after the 32nd step, which ends the loop.
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
        if (!(mask & bit))
            continue;
        (value & bit) ? ++present : ++missing;
    }
    return missing > 0 ? -missing : present;
}

std::uint32_t CodesToFormBits(const std::vector<std::int32_t>& codes)
{
    std::uint32_t bits = 0;
    for (std::int32_t code : codes) {
        switch (code) {
        case 9:
        case 10: bits |= 2; break;
        case 11: bits |= 0x10000; break;
        case 13: bits |= 0x20000; break;
        case 14: bits |= 0x80000; break;
        case 15: bits |= 0x100000; break;
        case 16: bits |= 1; break;
        case 17: bits |= 4; break;
        case 18: bits |= 8; break;
        case 19: bits |= 16; break;
        case 20: bits |= 32; break;
        case 100: bits |= 64; break;
        default: break;
        }
    }
    // Codes 11 and 13 together stand for a third bit that replaces both of theirs: 11, 13, 16
    // gives 0x40001.
    if ((bits & 0x10000) && (bits & 0x20000))
        bits = (bits & ~0x30000u) | 0x40000;
    return bits;
}

bool StrListMatches(const JDStrList& list, const std::string& text)
{
    for (const std::string& item : list.Items()) {
        if (item == text)
            return true;
        // A leading star matches any text with that ending, including the ending alone. A lone
        // star has no tail and matches only itself.
        if (item.size() >= 2 && item[0] == '*') {
            const std::string tail = item.substr(1);
            if (text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        }
    }
    return false;
}

// ---- translation-based tests -------------------------------------------------------------------

bool PhraseNode::IsPrefixOrAttr64() const
{
    if (HasCandidateCode(0x7001) || HasCandidateCode(0x7008) || markByte != 0)
        return true;
    // A comma as third tail code rules the phrase out before its items or frame are looked at.
    if (tailCodes[2] == 3073)
        return false;
    if (!data.items.empty()) {
        // When there are items, the last one alone decides and the head's frame is not consulted.
        const JDEntry* entry = data.items.back().entry;
        if (entry == nullptr)
            return false;
        // Starts at the second pattern, so a 64 in the first one does not count.
        for (std::size_t i = 1; i < entry->patterns.size(); ++i)
            if (PatternHas(entry->patterns[i], 64))
                return true;
        return false;
    }
    const PhraseCandidate* frame = GetCurrentCandidate();
    return frame != nullptr && frame->pattern != nullptr && PatternHas(*frame->pattern, 64);
}

// Returns 1 when the translation's first element is filled, -1 when it refers to a supplied
// phrase, and 0 when nothing can be said. Passive marks answer 1 at once.
int PhraseNode::CheckCase71Binding() const
{
    if (marks & (0x4 | 0x8))
        return 1;
    const JDTrans* trans = data.entry != nullptr ? data.entry->GetTransAt(headPos) : nullptr;
    const PhraseCandidate* frame = GetCurrentCandidate();
    if (trans == nullptr || frame == nullptr || trans->elems.size() < 2)
        return 0;
    const JDTransElem& first = trans->elems.front();
    for (std::size_t j = 1; j < trans->elems.size(); ++j) {
        const JDTransElem& elem = trans->elems[j];
        if (!elem.word || elem.word->epos != 71)
            continue;
        // Case number 0 means the first element is no slot reference, so its own word's code has
        // to qualify.
        if (first.caseNo == 0) {
            const std::int32_t code = first.word ? first.word->epos : 0;
            if ((code >= 65 && code <= 69) || code == 96)
                return 1;
        } else if (first.caseNo >= 1 && static_cast<std::uint32_t>(first.caseNo) <= frame->MemberCount()) {
            // Case numbers start at 1, so 2 means members[1]. An unbound slot gives no answer and
            // the search goes on to the next element with code 71.
            const PhraseNode* bound = GetMemberPhrase(frame->members[static_cast<std::size_t>(first.caseNo - 1)]);
            if (bound != nullptr)
                return bound->kind == kSupplied ? -1 : 1;
        }
    }
    return 0;
}

bool PhraseNode::IsActive() const
{
    const JDTrans* trans = data.entry != nullptr ? data.entry->GetTransAt(headPos) : nullptr;
    const JDTransElem* elem = trans != nullptr ? trans->GetCurrentElem() : nullptr;
    return elem != nullptr && elem->HasAttr(4096) && elem->GetAttr(4096) == "*ACTIVE";
}

namespace {

// Code 54 always counts. The flag also admits 52, and 53 when the phrase has no particle but a
// comma as third tail code.
bool Has54Group(const PhraseNode& node, const JDEntry* entry, bool flag)
{
    if (!IsRealPhrase(&node))
        return false;
    if (EntryFirstPatternHas(entry, 54))
        return true;
    if (!flag)
        return false;
    return EntryFirstPatternHas(entry, 52) ||
           (node.particleCode == 0 && node.tailCodes[2] == 0xC01 && EntryFirstPatternHas(entry, 53));
}

}  // namespace

bool PhraseNode::ConjunctiveHas54Group(bool flag) const
{
    return Has54Group(*this, conjunctiveEntry.get(), flag);
}

bool PhraseNode::ComplementHas54Group(bool flag) const
{
    return Has54Group(*this, complementEntry.get(), flag);
}

JDOrigin PhraseNode::GetDescriptionOrigin(std::int32_t code) const
{
    JDOrigin origin{0, -1, -1};
    if (code == 0) {
        const JDPattern* pattern = data.entry != nullptr ? data.entry->GetPatternAt(headPos) : nullptr;
        // headPos.trans starts at 1, so a number one past the last translation selects origin2:
        // with three translations, 4 takes origin2 and 1 to 3 take origin.
        if (pattern != nullptr)
            origin = static_cast<std::uint32_t>(headPos.trans - 1) == pattern->transCount ? pattern->origin2 : pattern->origin;
    } else if (code & 0xF00) {
        const JDEntry* entry = GetParticleEntry(code);
        const JDTransPos& pos = GetParticlePos(code);
        // A position without a pattern number falls back to the entry's first pattern.
        const std::size_t index = pos.pattern > 0 ? static_cast<std::size_t>(pos.pattern - 1) : 0;
        if (entry != nullptr && index < entry->patterns.size())
            origin = entry->patterns[index].origin;
    }
    // An origin with one of its parts unset is reported as wholly unset, so callers need to test
    // only one part.
    if (origin.kind == 0 || origin.slot == -1 || origin.number == -1)
        return JDOrigin{0, -1, -1};
    return origin;
}

namespace {

constexpr char kListSeparator = '\x01';  // between the items of a JDStrList's text

// Appends the list's items joined with tabs, after a tab when out is not empty. The search builds
// these texts for every structure it costs: the items are copied straight from the list's text,
// whose separators become tabs.
void AppendList(std::string& out, const JDStrList& list)
{
    if (list.IsEmpty())
        return;
    if (!out.empty())
        out += '\t';
    // Marks where the new text begins, so that the replacement leaves the text already there
    // untouched: "a" with items x and y becomes a, x, y with tabs between.
    const std::size_t from = out.size();
    out += list.Raw();
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), kListSeparator, '\t');
}

// Some slot of frame has words: only such a slot adds to a phrase's text.
bool HasSlotWords(const PhraseCandidate& frame)
{
    return std::any_of(frame.members.begin(), frame.members.end(), [](const PhraseMember& m) { return !m.words.IsEmpty(); });
}

}  // namespace

void PhraseNode::BuildTexts(std::uint64_t searchNumber)
{
    BuildFrameTexts(searchNumber);
    // Called for its effect: it adds any pending slot words to text1 now and not at the first
    // read.
    SlotText1();
}

// Builds the part of the texts that depends on the frame and items alone. Slot words depend on the
// tree and are added by SlotText1.
void PhraseNode::ReadFrameTexts(const PhraseCandidate& frame, std::uint64_t searchNumber)
{
    text1.clear();
    text2.clear();
    text3.clear();
    if (frame.pattern != nullptr) {
        AppendList(text1, frame.pattern->keys);
        if (frame.pattern->passiveElem)
            AppendList(text2, frame.pattern->passiveElem->keys);
        AppendList(text3, frame.pattern->reqs);
    }
    for (const BDataItem& item : data.items)
        if (item.entry != nullptr && !item.entry->patterns.empty())
            AppendList(text1, item.entry->patterns.front().keys);
    // Search number, frame and pattern together record what the texts were built from; a child's
    // SlotText1 compares all three before it relies on textsSlotWords.
    textsSearch = searchNumber;
    textsFrame = &frame;
    textsPattern = frame.pattern;
    textsFixedLength = text1.size();
    textsSlotWords = HasSlotWords(frame);
}

const std::string& PhraseNode::SlotText1() const
{
    if (!slotWordsPending)
        return text1;
    // Cleared before the work, so that a later call returns text1 without adding the words again.
    slotWordsPending = false;
    const std::uint64_t searchNumber = textsSearch;
    // The slot binding this phrase is one of its head's frame: a frame without slot words (most
    // frames) is not searched for it. A frame's slots and their words stay as they are during a
    // search, so the head's texts, built first, tell.
    const PhraseCandidate* headFrame = IsRealPhrase(parent) ? parent->GetCurrentCandidate() : nullptr;
    if (headFrame != nullptr) {
        // The parent's cached answer counts only if it was built in this search for the same frame
        // and pattern; search number 0 never counts. Otherwise the slots are examined afresh.
        const bool known = searchNumber != 0 && parent->textsSearch == searchNumber && parent->textsFrame == headFrame &&
                           parent->textsPattern == headFrame->pattern;
        if (known ? parent->textsSlotWords : HasSlotWords(*headFrame))
            if (const PhraseMember* own = FindMemberRecord())
                AppendList(text1, own->words);
    }
    // The words of the children's slots, then once more those of children whose reading asks it.
    // A child's slot is one of this frame's: when none of them has words, no child is looked up.
    const bool slotWords = textsSlotWords;
    // A child whose parent link leads elsewhere is looked up in that other parent's frame, so this
    // frame having no slot words says nothing about it.
    const auto mayAddWords = [this, slotWords](const PhraseNode* child) { return slotWords || child->parent != this; };
    bool anyMayAdd = false;
    for (const PhraseNode* child = FirstChild(); IsRealPhrase(child); child = child->next) {
        if (!mayAddWords(child))
            continue;
        anyMayAdd = true;
        if (child->GetCurrentCandidate() != nullptr)
            if (const PhraseMember* slot = child->FindMemberRecord())
                AppendList(text1, slot->words);
    }
    // The second walk asks the same of the same children: when none could add words, none can.
    if (!anyMayAdd)
        return text1;
    for (const PhraseNode* child = FirstChild(); IsRealPhrase(child); child = child->next) {
        if (!mayAddWords(child))
            continue;
        const PhraseCandidate* c = child->GetCurrentCandidate();
        // Children whose candidate has flag 25 contribute a second time: slots with words x and y,
        // only the second flagged, add x, y, y.
        if (c != nullptr && c->TestFlag(25))
            if (const PhraseMember* slot = child->FindMemberRecord())
                AppendList(text1, slot->words);
    }
    return text1;
}

// Finds a case element whose set of codes equals the wanted one, in any order, and returns a copy
// of its pattern's first translation. Wanted 3, 1 matches 1, 3, 3 but not 1, 2, 3. Only the
// element's codes are freed of duplicates, so codes must not hold any.
std::unique_ptr<JDTrans> PickTransWith(const JDEntry& entry, const std::vector<std::int32_t>& codes)
{
    std::vector<std::int32_t> wanted = codes;
    std::sort(wanted.begin(), wanted.end());
    for (const JDPattern& pattern : entry.patterns) {
        for (const JDCaseElem& elem : pattern.caseElems) {
            std::vector<std::int32_t> have = elem.rinfo;
            std::sort(have.begin(), have.end());
            have.erase(std::unique(have.begin(), have.end()), have.end());
            if (have == wanted && pattern.transCount > 0)
                return std::make_unique<JDTrans>(*pattern.GetTrans(0));
        }
    }
    return nullptr;
}

std::unique_ptr<JDTrans> PickPlainTrans(const JDEntry& entry)
{
    for (const JDPattern& pattern : entry.patterns) {
        const bool coded = std::any_of(pattern.caseElems.begin(), pattern.caseElems.end(),
                                       [](const JDCaseElem& e) { return !e.rinfo.empty(); });
        // The first pattern without codes settles it, even with null when it has no translation.
        // The fallback to the entry's first pattern is reached only if every pattern has codes.
        if (!coded)
            return pattern.transCount > 0 ? std::make_unique<JDTrans>(*pattern.GetTrans(0)) : nullptr;
    }
    if (!entry.patterns.empty() && entry.patterns.front().transCount > 0)
        return std::make_unique<JDTrans>(*entry.patterns.front().GetTrans(0));
    return nullptr;
}

// Takes the tense from the first direct child whose pattern carries one from 1 to 6; deeper
// phrases and the phrase's own pattern are not consulted.
int GetImpliedTense(const PhraseNode* phrase)
{
    constexpr int kMaxChildren = 100000;
    if (!IsRealPhrase(phrase))
        return 0;
    int steps = 0;
    for (const PhraseNode* child = phrase->FirstChild(); IsRealPhrase(child) && steps < kMaxChildren;
         child = child->next, ++steps) {
        const PhraseCandidate* reading = child->GetCurrentCandidate();
        // A child without a current candidate ends the search with 0; it is not skipped.
        if (reading == nullptr)
            return 0;
        if (reading->pattern != nullptr && reading->pattern->tense >= 1 && reading->pattern->tense <= 6)
            return reading->pattern->tense;
    }
    return 0;
}

namespace {

void FindTagged(PhraseNode* phrase, std::int32_t group, unsigned flags, PhraseNode*& found, int depth)
{
    for (int steps = 0; phrase != nullptr && depth <= 1000 && steps < kMaxLinked; ++steps) {
        if (phrase->kind < 0 && phrase->kind != PhraseNode::kRoot && phrase->kind != -5)
            return;
        if (phrase->TestFeature(9) && !phrase->IsSupplemented() && phrase->spanGroup == group)
            found = phrase;
        if (flags & kWalkBrackets)
            FindTagged(phrase->data.subResult, group, flags, found, depth + 1);
        if (phrase->firstSentinel != nullptr)
            FindTagged(phrase->firstSentinel->next, group, flags, found, depth + 1);
        phrase = phrase->next;
    }
}

}  // namespace

// The walk also covers the siblings after root, and returns null when no phrase carries the tag
// with this group.
PhraseNode* FindTaggedPhrase(PhraseNode* root, std::int32_t group, unsigned flags)
{
    PhraseNode* found = nullptr;
    FindTagged(root, group, flags, found, 0);
    return found;
}

// Gives a pattern of the head's entry that may be changed, after making the entry the node's own.
// The pointer holds only as long as that pattern list is not rebuilt.
JDPattern* OwnHeadPattern(PhraseNode& node, std::size_t index)
{
    if (node.data.entry == nullptr || index >= node.data.entry->patterns.size())
        return nullptr;
    // Candidates refer to patterns by address, and OwnEntry or Mutable may move the patterns.
    // Their positions are therefore noted first and turned back into addresses afterwards; -1
    // marks a candidate whose pattern is not in this entry, and its pointer stays as it is.
    std::vector<std::ptrdiff_t> readingIndex;
    const auto& before = std::as_const(node.data.entry->patterns).Items();
    for (const PhraseCandidate& candidate : node.candidates) {
        const auto at = std::find_if(before.begin(), before.end(),
                                     [&candidate](const JDPattern& p) { return &p == candidate.pattern; });
        readingIndex.push_back(at == before.end() ? -1 : at - before.begin());
    }
    JDEntry* entry = node.data.OwnEntry();
    std::vector<JDPattern>& patterns = entry->patterns.Mutable();
    for (std::size_t i = 0; i < node.candidates.size(); ++i)
        if (readingIndex[i] >= 0)
            node.candidates[i].pattern = &patterns[static_cast<std::size_t>(readingIndex[i])];
    return &patterns[index];
}
