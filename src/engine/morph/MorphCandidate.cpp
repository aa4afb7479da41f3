/*
 * Builds and prices the words that may fill a stretch of text, and folds together those the search
 * would treat alike. The constructor or a Reset method stores the fields, takes the surface's
 * measures, sets the cost and notes the first entry's marks along with the entry they belong to.
 * The cost rests on the measures being there first, and the marks hold only while marksOf is the
 * head of the chain. Merging keeps borrowed entries as pointers where it can and copies them when
 * two chains must be linked.
 */
#include "morph/MorphCandidate.h"

#include "morph/MorphWordCost.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string_view>

namespace {

constexpr std::int32_t kSpecialJspec = 0x7001;
constexpr std::int32_t kPrecedingCode3Jspec = 0x7002;
constexpr std::uint32_t kNeverFollowsDpos = 0x40000;
constexpr std::int32_t kClosesChainJspec = 1000;
constexpr std::int32_t kDroppedJspec = 1001;
constexpr std::int32_t kAddressOnlyJspec = 0x7018;

// Whether one character is a letter or a kanji as the connection rules read it. As SJISChar reads the
// character that begins bytes (not empty), without making one.
struct CharTraits {
    bool letter = false;
    bool kanji = false;
};

// A lead byte that ends the text or stands before a NUL is read as a single byte, so a cut-off
// pair is not read past its end.
CharTraits TraitsAt(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (IsSJISLeadByte(lead) && bytes.size() > 1 && bytes[1] != '\0') {
        // The bytes 0x82 0x60 give 0x82 * 256 + 0x60 = 0x8260, the lower end of the letter range;
        // 0x88 0x9F give 0x889F, where the kanji range begins.
        const unsigned code = lead * 256u + static_cast<unsigned char>(bytes[1]);
        return {code >= 0x8260 && code <= 0x829A, code >= 0x889F || code == 0x8158};
    }
    // isalpha takes values in the range of unsigned char; a negative plain char would be undefined
    // behaviour.
    return {lead != 0 && std::isalpha(lead) != 0, false};
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const MorphSurface& surface)
{
    return out << surface.View();
}

MorphCandidate::MorphCandidate(std::int32_t start_, std::int32_t length_, std::string_view surface_,
                               MorphClassCode classCode_, JDEntryChain entries_,
                               NumeralRecordPtr numeral_,
                               std::unique_ptr<MorphWordSequence> sequence_, std::uint32_t flags_,
                               std::int32_t extraCost, std::optional<std::uint32_t> entryFlags)
    : entries(std::move(entries_)), numeral(std::move(numeral_)), sequence(std::move(sequence_))
{
    start = start_;
    length = length_;
    classCode = classCode_;
    flags = flags_;
    surface.Assign(surface_);
    // Comes before Finish, whose cost reads surfaceLength.
    MeasureSurface();
    Finish(classCode_, extraCost, entryFlags);
}

void MorphCandidate::Reset(std::int32_t start_, std::int32_t length_, std::string_view surface_,
                           MorphClassCode classCode_, JDEntryChain entries_, NumeralRecordPtr numeral_,
                           std::unique_ptr<MorphWordSequence> sequence_, std::uint32_t flags_,
                           std::int32_t extraCost, std::optional<std::uint32_t> entryFlags,
                           std::optional<std::int32_t> wordCost_)
{
    start = start_;
    length = length_;
    surface.Assign(surface_);
    classCode = classCode_;
    // A plain assignment, because Finish only adds bits: those of the word that held this room
    // before would otherwise stay.
    flags = flags_;
    wordCost = 0;
    entries = std::move(entries_);
    merged.clear();
    numeral = std::move(numeral_);
    joinedNumerals.clear();
    sequence = std::move(sequence_);
    expression.reset();
    pathEntry = nullptr;
    pathEpoch = 0;
    // Without this, ConnectFormOf could hand out the former word's connection form, since Finish
    // makes marksOf match the new head of the chain.
    connect.generation = 0;
    MeasureSurface();
    Finish(classCode_, extraCost, entryFlags, wordCost_);
}

void MorphCandidate::ResetExpression(std::int32_t start_, std::int32_t length_, std::string_view surface_,
                                     const SurfaceMeasures& measures, const MorphClassCode& storedClassCode,
                                     NumeralRecordPtr numeral_, MorphExprPartsPtr expression_,
                                     std::int32_t rulelessCost, std::int32_t extraCost,
                                     std::optional<std::int32_t> ruleCost)
{
    start = start_;
    length = length_;
    surface.Point(surface_);
    classCode = storedClassCode;
    flags = 0;
    entries = JDEntryChain();
    merged.clear();
    numeral = std::move(numeral_);
    joinedNumerals.clear();
    sequence.reset();
    expression = std::move(expression_);
    pathEntry = nullptr;
    pathEpoch = 0;
    surfaceLength = measures.length;
    lastCharStart = measures.lastCharStart;
    surfaceTraits = measures.traits;
    // WordCostOf with the ruleless part known: the rules may change between placements.
    const std::int32_t rule =
        ruleCost ? *ruleCost : WordCostRules::SingleCost(surface_, classCode.category, numeral != nullptr);
    // An unusable rule stays exactly kUnusable and takes no extra cost. Otherwise the parts add
    // up: rule 3, ruleless 1 and extra 5 give 9.
    wordCost = rule == kUnusable ? kUnusable : rule + rulelessCost;
    if (wordCost < kUnusable)
        wordCost += extraCost;
    // No entry, so no marks: a stale marksOf could match a later entry made at the same address.
    marksOf = nullptr;
    entryMarks = 0;
    lastMergedMarks = 0;
    // The room may have held a copy of a kept word: its connection form is not this expression's.
    connect.generation = 0;
}

void MorphCandidate::ResetBorrowed(std::int32_t start_, std::int32_t length_, std::string_view surface_,
                                   const MorphClassCode& storedClassCode, const JDEntry& entry, std::uint32_t flags_,
                                   std::uint32_t entryFlags, std::optional<std::int32_t> wordCost_)
{
    start = start_;
    length = length_;
    surface.Point(surface_);
    classCode = storedClassCode;
    entries = BorrowEntry(entry);
    merged.clear();
    numeral.reset();
    sequence.reset();
    expression.reset();
    pathEntry = nullptr;
    pathEpoch = 0;
    connect.generation = 0;
    MeasureSurface();
    // Needs the measures just taken. The entry's own flags are not in flags_ yet, which changes
    // nothing, as the cost reads none of the bits EntryFlagsOf gives.
    wordCost = wordCost_ ? *wordCost_ : WordCostOf(classCode, flags_, length, surface, surfaceLength, &entry, false);
    // Parts one word into flags (the low ten bits) and marks: 0x1008 leaves 0x8 in flags and
    // 0x1000 in entryMarks.
    flags = flags_ | (entryFlags & ~std::uint32_t{kMorphEntryMarks});
    entryMarks = entryFlags & kMorphEntryMarks;
    marksOf = &entry;
    lastMergedMarks = 0;
}

bool MorphCandidate::BorrowedFormOf(BorrowedForm& form) const
{
    // An empty chain fails the first test, so next is read from a real entry only. The chain must
    // start with marksOf because ResetCopy borrows that entry again from the form alone.
    if (!IsBorrowedChain(entries) || entries->next != nullptr || entries.get() != marksOf || numeral || sequence ||
        expression)
        return false;
    // Assigning to the base type copies just the block of plain values. Its start and length come
    // along too, but ResetCopy overwrites them.
    form = *this;
    return true;
}

MorphCandidate::SurfaceMeasures MorphCandidate::MeasuresOf(std::string_view surface)
{
    // The rules of SJISLength: a lead byte pairs with the next byte unless that is the last NUL.
    const std::size_t size = surface.size();
    SurfaceMeasures measures;
    std::size_t lastStart = 0;
    // For the three bytes 'A' 0x82 0x60 the loop starts characters at 0 and 1, so length is 2 and
    // lastCharStart is 1. An empty surface leaves every measure 0.
    for (std::size_t pos = 0; pos < size; ++measures.length) {
        lastStart = pos;
        const bool pair =
            IsSJISLeadByte(static_cast<unsigned char>(surface[pos])) && pos + 1 < size && surface[pos + 1] != '\0';
        pos += pair ? 2 : 1;
    }
    measures.lastCharStart = static_cast<std::uint32_t>(lastStart);
    // TraitsAt reads the first byte, so an empty surface must not reach it. With a single
    // character, first and last are the same one and both sets of bits are filled from it.
    if (size > 0) {
        const CharTraits first = TraitsAt(surface);
        const CharTraits last = TraitsAt(surface.substr(lastStart));
        measures.traits = (first.letter ? kMorphFirstLetter : 0) | (first.kanji ? kMorphFirstKanji : 0) |
                          (last.letter ? kMorphLastLetter : 0) | (last.kanji ? kMorphLastKanji : 0);
    }
    return measures;
}

void MorphCandidate::MeasureSurface()
{
    const SurfaceMeasures measures = MeasuresOf(surface.View());
    surfaceLength = measures.length;
    lastCharStart = measures.lastCharStart;
    surfaceTraits = measures.traits;
}

void MorphCandidate::Finish(MorphClassCode given, std::int32_t extraCost, std::optional<std::uint32_t> entryFlags,
                            std::optional<std::int32_t> knownCost)
{
    // Expects the class code as given, not as stored: {224, 5, 0} becomes {224, 0, 5}, and a
    // second pass would turn that into {224, 0, 0} and lose the sub code.
    classCode = StoredClassCode(given);
    if (knownCost)
        wordCost = *knownCost;
    else
        ComputeWordCost();
    if (wordCost < kUnusable)
        wordCost += extraCost;
    marksOf = nullptr;
    entryMarks = 0;
    lastMergedMarks = 0;
    if (entries) {
        // Flags handed in spare the walk over the entry's patterns; they must belong to the head
        // of this chain, as they are filed under it below.
        const std::uint32_t given = entryFlags ? *entryFlags : EntryFlagsOf(*entries);
        flags |= given & ~std::uint32_t{kMorphEntryMarks};
        entryMarks = given & kMorphEntryMarks;
        marksOf = entries.get();
    }
}

const JDEntry* MorphCandidate::FirstEntry() const
{
    if (entries)
        return entries.get();
    if (sequence && !sequence->elements.empty())
        return sequence->elements.front().entries.get();
    return nullptr;
}

// For a chain of several entries the answer is still its head; later and merged entries are not
// looked at.
const JDEntry* MorphCandidate::LastEntry() const
{
    if (sequence && !sequence->elements.empty())
        return sequence->elements.back().entries.get();
    return entries.get();
}

void MorphCandidate::ComputeWordCost()
{
    wordCost = WordCostOf(classCode, flags, length, surface, surfaceLength, entries.get(), numeral != nullptr);
}

std::int32_t MorphCandidate::WordCostOf(const MorphClassCode& classCode, std::uint32_t flags, std::int32_t length,
                                        std::string_view surface, std::int32_t surfaceLength, const JDEntry* entry,
                                        bool numeral)
{
    const std::int32_t rule = WordCostRules::SingleCost(surface, classCode.category, numeral);
    // A rule that keeps a dictionary word out (そ as 祖 "ancestor") does not keep out the text it is
    // spelt with: a word guessed where nothing else reads the text is the last resort, and without
    // it the whole sentence had no reading and came out empty.
    if (rule == kUnusable && (flags & kMorphGuessed) == 0)
        return kUnusable;
    // A guessed word that a rule refuses is priced as if the rule cost nothing: with length 3 the
    // guess alone makes it 30.
    return (rule == kUnusable ? 0 : rule) + RulelessWordCostOf(classCode, flags, length, surface, surfaceLength, entry);
}

std::int32_t MorphCandidate::RulelessWordCostOf(const MorphClassCode& classCode, std::uint32_t flags,
                                                std::int32_t length, std::string_view surface,
                                                std::int32_t surfaceLength, const JDEntry* entry)
{
    std::int32_t cost = 0;
    // An exact comparison: any further bit set in third rules this cost out.
    if (classCode.third == 2048 && classCode.sub != 45 && classCode.sub != 46)
        cost = 10;
    // The cap holds this part to 1000, far below kUnusable: length 3 adds 30, length 250 adds
    // 1000.
    if (flags & kMorphGuessed)
        cost += 10 * std::min(length, 100);
    if (flags & kMorphPunctuation)
        cost += 10;
    if (classCode.third & 0x10000)
        cost += 1;
    if (classCode.category == 34 && classCode.sub == 18 && (classCode.third & 0x40))
        cost += 1;
    // A positive entry cost makes the word cheaper, 2 taking off 20, so the total may fall below
    // zero.
    if (entry != nullptr && entry->wordCost != 0)
        cost -= 10 * entry->wordCost;
    if (classCode.category == 16 && surfaceLength == 1) {
        // The surface is one character: its bytes, then the string's terminating NUL.
        char bytes[3] = {0, 0, 0};
        // The surface has no terminating NUL of its own. At most two bytes are copied into three
        // zeroed ones, so the last stays NUL.
        surface.copy(bytes, 2);
        SJISChar c;
        c.Set(bytes);
        if (c.IsKanji())
            cost += 1;
    }
    if (flags & kMorphEndingForm)
        cost += 1;
    // Without an entry the higher cost of 60 applies.
    if (flags & kMorphTolerant)
        cost += (entry != nullptr && entry->origin.kind == 2) ? 1 : 60;
    return cost;
}

std::uint32_t MorphCandidate::EntryFlagsOf(const JDEntry& entry)
{
    std::uint32_t out = 0;
    // all_of is true for an empty list, hence the separate test: an entry without patterns does
    // not get the flag. One pattern with another code, or with an IsNUM feature, is enough to
    // withhold it.
    const bool allCode3 =
        !entry.patterns.empty() &&
        std::all_of(entry.patterns.begin(), entry.patterns.end(), [](const JDPattern& pattern) {
            return pattern.jspec == kPrecedingCode3Jspec && !pattern.features.AnyOf(&SemanticFeature::IsNUM);
        });
    if (allCode3)
        out |= kMorphPrecedingCode3;
    // Unlike the test above, this asks the first pattern only, so the order of patterns matters.
    if (!entry.patterns.empty() && entry.patterns.front().jspec == kSpecialJspec)
        out |= kMorphPattern7001;
    if (entry.dpos == kNeverFollowsDpos)
        out |= kMorphNeverFollows;
    if (!entry.preNotation.regex.empty())
        out |= kMorphMarkPreNotation;
    if (!entry.postNotation.regex.empty())
        out |= kMorphMarkPostNotation;
    if (entry.ktypeFlags & 0x2)
        out |= kMorphMarkShiftedForms;
    if (entry.ktypeFlags & 0x4)
        out |= kMorphMarkBareRefusesContent;
    // The cast turns a negative code into a huge one (-1 into 0xFFFFFFFF), so one comparison
    // refuses both ends.
    const auto fits = [](std::int32_t code) {
        return static_cast<std::uint32_t>(code) <= kMorphMarkCodeField;
    };
    // ZEN 5 and KOU 3 are stored as 0x14000 and 0x600000. Each field is seven bits wide; a larger
    // code would spill into the KOU field or into kMorphMarkClosesChain, so unless both fit
    // neither is stored.
    if (fits(entry.zen) && fits(entry.kou))
        out |= kMorphMarkCodesKnown | static_cast<std::uint32_t>(entry.zen) << kMorphMarkZenShift |
               static_cast<std::uint32_t>(entry.kou) << kMorphMarkKouShift;
    return out | MarksOf(entry);
}

// Finds only the three marks that come from pattern codes. The other marks are known from
// EntryFlagsOf alone, so FirstEntryMarked can tell them only while the chain starts with marksOf.
std::uint32_t MorphCandidate::MarksOf(const JDEntry& entry)
{
    std::uint32_t out = 0;
    for (const JDPattern& pattern : entry.patterns) {
        if (pattern.jspec == kClosesChainJspec)
            out |= kMorphMarkClosesChain;
        else if (pattern.jspec == kDroppedJspec)
            out |= kMorphMarkDropped;
        else if (pattern.jspec == kAddressOnlyJspec)
            out |= kMorphMarkAddressOnly;
    }
    return out;
}

JDEntry* MorphCandidate::CloneEntries() const
{
    // A chain of the candidate's own is complete once made: nothing holds on to its patterns for
    // change, and its copies may share them instead of copying every pattern.
    const bool own = !IsBorrowedChain(entries);
    JDEntry* head = nullptr;
    // link is the place where the next copy hangs, first head itself and then the next of the last
    // copy, so chain A, B with merged C becomes A, B, C without a special case for the first.
    JDEntry** link = &head;
    for (JDEntry* e = entries.get(); e != nullptr; e = e->next) {
        if (own)
            e->patterns.Freeze();
        *link = JDEntry::ShareEntry(*e);
        link = &(*link)->next;
    }
    for (const JDEntry* e : merged) {
        *link = JDEntry::ShareEntry(*e);
        link = &(*link)->next;
    }
    return head;
}

void MorphCandidate::OwnEntries()
{
    if (!IsBorrowedChain(entries) && merged.empty())
        return;
    // The copy of the first entry has its marks.
    const bool marksKnown = entries && entries.get() == marksOf;
    // The copies are made before the assignment lets go of the old chain, and merged is cleared
    // only afterwards, since CloneEntries reads both. The new deleter comes with the new head, so
    // the chain is owned from here on.
    entries = JDEntryChain(CloneEntries());
    merged.clear();
    // The marks follow the entry to its copy; left on the old address they would no longer match
    // the head, and ConnectFormOf would answer null.
    marksOf = marksKnown ? entries.get() : nullptr;
}

// y must have an entry, which both callers check. Only the head of its chain is compared. Place,
// surface and cost are not, and y's own stand after a merge.
bool MorphCandidate::Alike(const MorphCandidate& y, const MorphClassCode& classCode, std::uint32_t flags,
                           const JDEntry& b)
{
    const JDEntry& a = *y.entries;
    return y.classCode.category == classCode.category && y.classCode.sub == classCode.sub &&
           y.classCode.third == classCode.third && a.dpos == b.dpos &&
           (y.flags & ~kMorphRegexEntry) == (flags & ~kMorphRegexEntry) && a.zen == b.zen && a.kou == b.kou &&
           a.preNotation.Equals(b.preNotation) && a.postNotation.Equals(b.postNotation);
}

bool MorphCandidate::ChainClosed() const
{
    // Merged entries follow the chain, so the last of them decides when there are some. Otherwise
    // the chain must not be empty, as its entries are read directly.
    if (!merged.empty())
        return (lastMergedMarks & kMorphMarkClosesChain) != 0;
    if (entries->next == nullptr)
        return FirstEntryMarked(kMorphMarkClosesChain);
    const JDEntry* last = entries.get();
    while (last->next != nullptr)
        last = last->next;
    return (MarksOf(*last) & kMorphMarkClosesChain) != 0;
}

bool MorphCandidate::MergeBorrowedAlike(MorphCandidate& y, const MorphClassCode& classCode, std::uint32_t flags,
                                        const JDEntry& entry, std::uint32_t entryMarks)
{
    if (!y.entries || !Alike(y, classCode, flags, entry))
        return false;
    // An entry that ends its chain for good keeps it closed.
    if (!y.ChainClosed()) {
        // Borrowed entries stay borrowed until the candidate is chosen.
        if (y.merged.empty())
            y.merged.reserve(8);
        y.merged.push_back(&entry);
        // Only this mark is kept, as ChainClosed asks for no other.
        y.lastMergedMarks = entryMarks & kMorphMarkClosesChain;
    }
    // True also when the chain was closed: the entry is then not added, yet the caller still drops
    // its word.
    return true;
}

bool MorphCandidate::MergeInto(MorphCandidate& y, MorphCandidate& x)
{
    if (!y.entries || !x.entries)
        return false;
    // A lone borrowed entry joins as a pointer and nothing is copied. Anything longer or owned
    // goes on to the linking below.
    if (IsBorrowedChain(x.entries) && x.entries->next == nullptr && x.merged.empty())
        return MergeBorrowedInto(y, x.classCode, x.flags, *x.entries,
                                 x.FirstEntryMarked(kMorphMarkClosesChain) ? std::uint32_t{kMorphMarkClosesChain} : 0u);
    if (!Alike(y, x.classCode, x.flags, *x.entries))
        return false;
    // An entry that ends its chain for good keeps it closed.
    if (!y.ChainClosed()) {
        // Linking writes to the tail's next, which must not happen to a borrowed entry. Owning
        // also moves the merged entries of both sides into their chains, so the tail found below
        // is the true end.
        y.OwnEntries();
        x.OwnEntries();
        JDEntry* tail = y.entries.get();
        while (tail->next != nullptr)
            tail = tail->next;
        // release hands x's entries to y's chain, which now frees them; x is left without any.
        tail->next = x.entries.release();
    }
    return true;
}
