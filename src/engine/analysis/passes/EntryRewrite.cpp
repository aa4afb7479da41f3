/*
 * Rewrites the entries and items of a node sequence in separate passes, one for each exported
 * function. Most helpers first test the entry as the node holds it and call OwnEntry only when
 * something would change, since that chain may be shared. Unwanted patterns are either cut from
 * the list or kept and marked with kIgnore, which leaves their indexes valid for later steps.
 * MergeCompoundReadings also moves items between neighbouring positions, and AddTimeParticles adds
 * readings to a position.
 */
#include "analysis/passes/EntryRewrite.h"

#include "analysis/BuiltinEntries.h"
#include "analysis/KakariScoring.h"
#include "analysis/passes/PassTerms.h"
#include "text/FullWidthToAscii.h"
#include "text/SJISText.h"

#include <algorithm>
#include <array>
#include <string_view>

using namespace passterms;

namespace {

// The rinfo number these passes use to set a pattern aside without removing it; MarkIgnore writes
// it and IsIgnored reads it.
constexpr std::int32_t kIgnore = 82;
// The jspec by which the compound passes recognise a suffix pattern.
constexpr std::int32_t kSuffix = 0x7002;

// Adds the mark once, however many passes reject the same pattern.
void MarkIgnore(JDPattern& pattern)
{
    if (!HasRinfo(pattern, kIgnore))
        pattern.rinfo.push_back(kIgnore);
}

bool IsIgnored(const JDPattern& pattern)
{
    return HasRinfo(pattern, kIgnore);
}

// Merges runs of equal neighbouring patterns; false when there is none.
bool MergeEqualRuns(JDEntry& entry, bool dryRun)
{
    const std::vector<JDPattern>& patterns = entry.patterns.Items();
    bool any = false;
    // Only neighbours count: A B A holds no run and is left alone.
    for (std::size_t i = 0; i + 1 < patterns.size() && !any; ++i)
        any = patterns[i].Equals(patterns[i + 1]);
    if (!any || dryRun)
        return any;
    std::vector<JDPattern> merged;
    // Each run becomes its first pattern with the translations of the whole run in order: A A B A
    // becomes A B A, where the first A holds the translations of both. The run is measured against
    // its first pattern.
    for (std::size_t i = 0; i < entry.patterns.size();) {
        std::size_t j = i + 1;
        while (j < entry.patterns.size() && entry.patterns[i].Equals(entry.patterns[j]))
            ++j;
        // A copy, because the list is still read for the translations and is only replaced at the
        // end.
        JDPattern first = entry.patterns[i];
        std::vector<JDTrans> translations;
        for (std::size_t k = i; k < j; ++k)
            for (std::uint32_t t = 0; t < entry.patterns[k].transCount; ++t)
                translations.push_back(*entry.patterns[k].GetTrans(t));
        first.SetTranslations(std::move(translations));
        merged.push_back(std::move(first));
        i = j;
    }
    entry.SetPatterns(std::move(merged));
    return true;
}

bool IsAbbreviationHeadword(const JDEntry& entry)
{
    // This dpos bit settles it without a look at the spelling.
    if (entry.dpos & 0x40)
        return true;
    const std::string& word = entry.headword;
    for (std::size_t at = 0; at < word.size();) {
        std::size_t bytes = 1;
        const unsigned code = SJISCharCodeAt(word, at, bytes);
        // The range is the full-width capitals A to Z in Shift-JIS. One other character, or a
        // single-byte one, rules the headword out; an empty headword passes, as the loop finds
        // nothing to reject.
        if (bytes != 2 || code < 0x8260 || code > 0x8279)
            return false;
        at += bytes;
    }
    return true;
}

bool SpellsAbbreviation(const JDTrans& trans, const std::string& ascii)
{
    return trans.elems.size() == 1 && trans.elems[0].word && trans.elems[0].word->text == ascii;
}

// The index of the one translation of the pattern that spells the abbreviation, or -1.
int SpellingTranslation(const JDPattern& pattern, const std::string& ascii)
{
    int found = -1;
    for (std::uint32_t t = 0; t < pattern.transCount; ++t)
        if (SpellsAbbreviation(*pattern.GetTrans(t), ascii)) {
            // Two translations with the same spelling leave no single one to build on, so the
            // pattern gets no gloss.
            if (found >= 0)
                return -1;
            found = static_cast<int>(t);
        }
    return found;
}

// Adds a gloss for each translation other than the bare abbreviation: a headword ＡＢＣ with the
// translations "ABC" and "alphabet" gets a third, "ABC(alphabet)". The result tells whether a
// pattern qualifies, also in a dry run, which changes nothing.
bool GlossAbbreviation(JDEntry& entry, bool dryRun)
{
    if (entry.classCode != kNoun || !IsAbbreviationHeadword(entry))
        return false;
    const std::string ascii = FullWidthToAscii(entry.headword);
    bool any = false;
    for (std::size_t p = 0; p < entry.patterns.size(); ++p) {
        const JDPattern& pattern = entry.patterns.Items()[p];
        const int spelling = SpellingTranslation(pattern, ascii);
        // With the abbreviation as the only translation there is nothing to put in brackets.
        if (spelling < 0 || pattern.transCount < 2)
            continue;
        any = true;
        if (dryRun)
            return true;
        JDPattern& own = entry.patterns[p];
        // Starts from the counted translations, so these keep their indexes and the glosses follow
        // them. The pattern itself is not touched until SetTranslations, which lets the loop go on
        // reading it.
        std::vector<JDTrans> translations(own.trans.begin(), own.trans.begin() + own.transCount);
        for (std::uint32_t t = 0; t < own.transCount; ++t) {
            if (static_cast<int>(t) == spelling)
                continue;
            std::string text;
            own.GetTrans(t)->GetText(text);
            JDTransElem elem;
            elem.word = std::make_unique<JDEWord>();
            elem.word->text = ascii + "(" + text + ")";
            JDTrans gloss;
            gloss.elems.push_back(std::move(elem));
            translations.push_back(std::move(gloss));
        }
        own.SetTranslations(std::move(translations));
    }
    return any;
}

bool IsDeterminerWord(std::string_view word)
{
    // The binary search needs this list in byte order, so a new word must go in at its sorted
    // place and the array size must grow with it. The comparison is case-sensitive.
    static constexpr std::array<std::string_view, 16> kWords = {"a",    "any",  "her",  "his",  "its",   "lots",
                                                                 "many", "much", "my",   "our",  "some",  "that",
                                                                 "the",  "their", "this", "your"};
    return std::binary_search(kWords.begin(), kWords.end(), word);
}

// Splits or marks the determiner of one translation; false when nothing would change.
bool SplitDeterminer(JDTrans& trans, bool dryRun)
{
    if (trans.elems.empty() || !trans.elems.front().word)
        return false;
    JDEWord& word = *trans.elems.front().word;
    if (word.text.find('|') != std::string::npos)
        return false;
    // Without a blank, find answers npos and substr takes the whole text, so this one test covers
    // both "the" and "the end".
    const std::size_t blank = word.text.find(' ');
    if (!IsDeterminerWord(std::string_view(word.text).substr(0, blank)))
        return false;
    constexpr std::int32_t kDeterminer = 0x53;
    if (blank == std::string::npos) {
        // A word that already has a part of speech keeps it, which also makes a second run report
        // no change.
        if (word.epos != 0)
            return false;
        if (!dryRun)
            word.epos = kDeterminer;
        return true;
    }
    // The split cuts only the text and would leave the inflections as they were, so a word that
    // has some stays whole.
    if (!word.inflections.IsEmpty())
        return false;
    if (dryRun)
        return true;
    // With current at 0, "my house" becomes the two elements "my" (0x53) and "house", and current
    // moves to 1. The determiner is copied out before the text is erased.
    JDTransElem determiner;
    determiner.word = std::make_unique<JDEWord>();
    determiner.word->text = word.text.substr(0, blank);
    determiner.word->epos = kDeterminer;
    word.text.erase(0, blank + 1);
    trans.elems.insert(trans.elems.begin(), std::move(determiner));
    // Inserting at the front shifts the elements by one, so the index must follow to stay on the
    // same word.
    ++trans.current;
    return true;
}

bool SplitEntryDeterminers(JDEntry& entry, bool dryRun)
{
    if (entry.classCode != kNoun)
        return false;
    bool any = false;
    for (std::size_t p = 0; p < entry.patterns.size(); ++p) {
        const std::uint32_t count = entry.patterns.Items()[p].transCount;
        for (std::uint32_t t = 0; t < count; ++t) {
            if (dryRun) {
                // The probe works on a copy, so the entry the node holds is not written to.
                JDTrans probe = *entry.patterns.Items()[p].GetTrans(t);
                if (SplitDeterminer(probe, true))
                    return true;
                continue;
            }
            // The call stands before the || so that it still runs for the remaining translations
            // after one has changed.
            any = SplitDeterminer(*entry.patterns[p].GetTrans(t), false) || any;
        }
    }
    return any;
}

// Runs change over the node's first entry when a dry run says it changes something.
template <typename Change>
void ChangeFirstEntry(BData& node, Change change)
{
    // The const_cast relies on change writing nothing when its second argument is true, as the
    // entry may be shared. Only the first entry of the chain is tested and changed.
    if (node.entry == nullptr || !change(*const_cast<JDEntry*>(node.entry), true))
        return;
    change(*node.OwnEntry(), false);
}

// -------- compound readings

bool IsParticleMarkedNoun(const BData& node, const BData* before)
{
    if (node.category != kNoun || node.items.empty())
        return false;
    // The first item alone decides which particle marks the noun; the items after it are only
    // checked for class 0xC00.
    const std::int32_t first = node.items[0].code;
    if (first != 0x101 && first != 0x102 && first != 0x201 && first != 0x202 && first != 0x205)
        return false;
    for (const BDataItem& item : node.items)
        if (ParticleClass(item.code) == 0xC00)
            return false;
    const JDPattern* pattern = FirstPattern(node);
    if (pattern == nullptr)
        return false;
    const int category = FirstCategory(*pattern);
    if (category < 1 || IsNumCategory(category) || pattern->jspec == 0x7006 || pattern->jspec == 0x700D)
        return false;
    // A pattern with jspec 0x7009 needs more evidence: its translation's current word has number
    // 2, or the position before ends in item 0x106, with or without a comma after it.
    if (pattern->jspec != 0x7009)
        return true;
    const JDTrans* trans = pattern->GetTrans(0);
    const JDTransElem* elem = trans != nullptr ? trans->GetCurrentElem() : nullptr;
    if (elem != nullptr && elem->word && elem->word->number == 2)
        return true;
    if (before == nullptr)
        return false;
    return (before->items.size() == 1 && before->items[0].code == 0x106) ||
           (before->items.size() == 2 && before->items[0].code == 0x106 && before->items[1].code == kComma);
}

bool IsJoClass(std::int32_t code)
{
    const std::int32_t group = ParticleClass(code);
    return group == 0x200 || group == 0x300;
}

// The numeral suffix pattern of node (an index into its first entry's patterns), or -1. A と+も
// item pair is read as the numeral particle on the way.
int FindNumSuffixPattern(BData& node)
{
    // A node with an entry of its own goes on only when flag 0x100000 is set as well.
    if (((node.flags & BData::kOwnEntry) && !(node.flags & 0x100000)) || node.category != kNoun)
        return -1;
    const std::size_t n = node.items.size();
    const auto code = [&node](std::size_t i) { return node.items[i].code; };
    // The items may be none, one or two particles of the classes IsJoClass accepts, and a comma
    // after them or alone.
    bool fits = n == 0 || (n == 1 && (IsJoClass(code(0)) || code(0) == kComma)) ||
                (n == 2 && IsJoClass(code(0)) && (IsJoClass(code(1)) || code(1) == kComma)) ||
                (n == 3 && IsJoClass(code(0)) && IsJoClass(code(1)) && code(2) == kComma);
    if (!fits && (n == 2 || n == 3) && code(0) == 0x106 && code(1) == 0x202 && (n == 2 || code(2) == kComma)) {
        constexpr std::int32_t kNumTomo = 0x30D;
        const JDEntry* entry = GetBuiltinCaseEntry(kNumTomo);
        if (entry != nullptr) {
            // Item 0 is removed and the new item 0 overwritten, so 0x106 0x202 comma becomes 0x30D
            // comma. This change stays in the node even when a later test answers -1.
            node.RemoveItem(0);
            node.SetItemCopy(0, kNumTomo, entry);
            fits = true;
        }
    }
    if (!fits || node.entry == nullptr || node.entry->patterns.empty())
        return -1;
    int index = -1;
    if (node.flags & BData::kOwnEntry) {
        // The first pattern of an own entry is taken whatever its jspec; a shared entry has to be
        // searched for a suffix pattern.
        index = 0;
    } else {
        const std::int32_t first = ItemCode(node, 0);
        for (std::size_t p = 0; p < node.entry->patterns.size() && index < 0; ++p) {
            const JDPattern& pattern = node.entry->patterns[p];
            if (pattern.jspec != kSuffix)
                continue;
            // A pattern with 11 needs 0x202 as the first item, one with 13 needs 0x301, and one
            // with neither takes any items. The first that fits is chosen.
            const bool mo = HasRinfo(pattern, 11);
            const bool demo = HasRinfo(pattern, 13);
            if ((!mo && !demo) || (mo && first == 0x202) || (demo && first == 0x301))
                index = static_cast<int>(p);
        }
    }
    // Tested only on the chosen pattern: if that one is not numeral, later patterns are not tried.
    if (index < 0 || !IsNumCategory(FirstCategory(node.entry->patterns[static_cast<std::size_t>(index)])))
        return -1;
    return index;
}

bool SuffixFitsPrecedingNoun(const JDPattern& suffix, const BData& previous, const BData& node, const BData* following)
{
    // The categories the suffix can count. 89 is skipped, and when nothing else is left the list
    // becomes just 1.
    std::vector<int> wanted;
    for (std::int16_t category : suffix.features.Numbers())
        if (category != 89)
            wanted.push_back(category);
    if (wanted.empty())
        wanted.push_back(1);
    bool strict = false;
    // Categories on the passive element replace the list gathered above, and 84 in its rinfo
    // switches to the strict comparison.
    if (suffix.passiveElem && !suffix.passiveElem->features.Numbers().empty()) {
        wanted.assign(suffix.passiveElem->features.Numbers().begin(), suffix.passiveElem->features.Numbers().end());
        strict = std::find(suffix.passiveElem->rinfo.begin(), suffix.passiveElem->rinfo.end(), 84) !=
                 suffix.passiveElem->rinfo.end();
    }
    const JDPattern* pattern = FirstPattern(previous);
    const int f = pattern != nullptr ? FirstCategory(*pattern) : 0;
    const auto isHuman = [](int c) { return SemanticFeature(c).IsHUM(); };
    if (strict) {
        // Strict: the noun's category must be the same as, or lie under, one of the wanted ones.
        if (!std::any_of(wanted.begin(), wanted.end(), [f](int c) { return SemanticFeature::IsSameOrUnder(f, c); }))
            return false;
    } else {
        // Otherwise only a rough match is asked. A quantity does not fit, a human noun needs a
        // human category in the list, and another noun needs one that is not human. A list with
        // both kinds takes either noun.
        if (SemanticFeature(f).IsQUA())
            return false;
        if (isHuman(f) ? std::none_of(wanted.begin(), wanted.end(), isHuman)
                       : std::all_of(wanted.begin(), wanted.end(), isHuman))
            return false;
    }
    // A numeral without items is refused when a reading of the next position has a suffix pattern
    // itself, or when the node has its own entry and a noun follows.
    if (following != nullptr && node.items.empty()) {
        for (const BData* other = following; other != nullptr; other = other->nextAlternative)
            if (HasPatternWithJspec(other->entry, kSuffix))
                return false;
        if ((node.flags & BData::kOwnEntry) && following->category == kNoun)
            return false;
    }
    return true;
}

// Moves the particles of a noun behind the numeral that follows it: a noun with item 0x102 before
// a bare numeral leaves the noun bare and gives the numeral 0x102. It works in steps: clear the
// mark, mark the readings that fit, then hand out the items. If none fits, the items and costs
// stay as they are.
void JoinParticleNounWithSuffix(const BData* before, BData& previous, BData& position)
{
    if (!IsParticleMarkedNoun(previous, before))
        return;
    // A scratch bit in flags that is used only within this function. It is cleared before use and
    // again on each marked node, so it does not leak out.
    constexpr std::uint32_t kAccepted = 0x80000000u;
    const std::uint32_t headLength = position.GetHeadLength();
    for (BData* node = &position; node != nullptr; node = node->nextAlternative)
        node->flags &= ~kAccepted;
    bool any = false;
    for (BData* node = &position; node != nullptr; node = node->nextAlternative) {
        // Readings with another head length than the position's first one are not considered, and
        // they pay the added cost below if another reading fits.
        if (node->GetHeadLength() != headLength)
            continue;
        const int index = FindNumSuffixPattern(*node);
        if (index < 0)
            continue;
        const JDPattern suffix = node->entry->patterns[static_cast<std::size_t>(index)];
        if (!SuffixFitsPrecedingNoun(suffix, previous, *node, position.next))
            continue;
        // Makes the suffix pattern the first one, where FirstPattern finds it. A node accepted by
        // its own entry with another jspec keeps its patterns.
        if (suffix.jspec == kSuffix)
            KeepPatternsFrom(*node->OwnEntry(), static_cast<std::size_t>(index));
        node->flags |= kAccepted | 0x8000;
        any = true;
    }
    if (!any)
        return;
    for (BData* node = &position; node != nullptr; node = node->nextAlternative) {
        if (!(node->flags & kAccepted)) {
            // Readings that do not fit stay in the chain but become dearer than before by 10.
            node->cost += 10;
            continue;
        }
        node->flags &= ~kAccepted;
        const std::int32_t first = ItemCode(*node, 0);
        // When the numeral already begins with 0x202 or 0x301, the noun's particles of class 0x200
        // are left out instead of being added to it.
        const bool dropBinding = !node->items.empty() && (first == 0x202 || first == 0x301);
        // The items are copied to the end of each accepted reading before the noun loses them
        // below.
        for (const BDataItem& item : previous.items) {
            if (dropBinding && ParticleClass(item.code) == 0x200)
                continue;
            node->InsertItemCopy(node->items.size(), item.code, item.entry);
        }
    }
    for (BData* node = &previous; node != nullptr; node = node->nextAlternative)
        node->RemoveItems(0, node->items.size() - 1);
}

bool ItemBeginsBefore(const BData& node, std::int32_t code)
{
    // An item whose offset lies at or past the node's end does not count as standing in it.
    return !node.items.empty() && node.items[0].code == code && node.items[0].offset < static_cast<std::int32_t>(node.end);
}

bool SuffixAgreesWithItem(const JDPattern& pattern, const BData& node)
{
    // 11 and 13 demand a certain first item, while 14 forbids one. A pattern with none of the
    // three agrees with any node.
    if (HasRinfo(pattern, 11) && !ItemBeginsBefore(node, 0x202))
        return false;
    if (HasRinfo(pattern, 13) && !ItemBeginsBefore(node, 0x301))
        return false;
    return !(HasRinfo(pattern, 14) && ItemBeginsBefore(node, 0x201));
}

void JoinBareNounWithNumeral(const BData& previous, BData& position)
{
    // Carried along the chain: 0 while no suffix pattern was seen, 1 once one fitted, -1 when
    // those seen so far did not fit. At -1, nodes with their own entry are passed over, so the
    // order of the readings matters.
    int state = 0;
    for (BData* node = &position; node != nullptr; node = node->nextAlternative) {
        if (node->category != kNoun || node->entry == nullptr)
            continue;
        if (!(node->flags & BData::kOwnEntry)) {
            for (std::size_t p = 0; p < node->entry->patterns.size(); ++p) {
                const JDPattern& pattern = node->entry->patterns[p];
                if (pattern.jspec != kSuffix)
                    continue;
                if (IsNumCategory(FirstCategory(pattern)) && SuffixAgreesWithItem(pattern, *node)) {
                    state = 1;
                    // For p above 0 this replaces the pattern list, after which the reference
                    // pattern must not be used; the break makes sure of that. At p = 0 the entry
                    // and its chain stay as they are.
                    if (p != 0)
                        KeepPatternsFrom(*node->OwnEntry(), p);
                    break;
                }
                // Only an undecided state turns to -1, so a later misfit does not undo an earlier
                // fit.
                if (state == 0)
                    state = -1;
            }
            continue;
        }
        if (state == -1)
            continue;
        const JDPattern* first = FirstPattern(*node);
        if (first == nullptr || !IsNumCategory(FirstCategory(*first)))
            continue;
        node->flags |= 0x1000000;
        const JDPattern* source = FirstPattern(previous);
        if (source == nullptr || source->features.Numbers().empty())
            continue;
        // The numeral takes over the categories of the noun before it, in each pattern of its
        // first entry, and loses the passive elements, whose categories would otherwise win in
        // SuffixFitsPrecedingNoun.
        const SemanticFeatureList categories = source->features;
        for (JDPattern& pattern : node->OwnEntry()->patterns) {
            pattern.features = categories;
            pattern.passiveElem.reset();
        }
    }
}

void MergeNounChains(BData& position)
{
    for (BData* node = &position; node != nullptr; node = node->nextAlternative) {
        if (node->category != kNoun || node->entry == nullptr)
            continue;
        // Several entries are merged into one, and release hands that entry over to the node.
        if (node->entry->next != nullptr)
            node->SetEntry(JDEntry::MergeChain(*node->entry).release());
        if (node->flags & BData::kOwnEntry)
            continue;
        const auto& patterns = node->entry->patterns.Items();
        // Checked first so that an entry whose suffix patterns are all marked already is not made
        // the node's own for nothing.
        const bool any = std::any_of(patterns.begin(), patterns.end(),
                                     [](const JDPattern& p) { return p.jspec == kSuffix && !IsIgnored(p); });
        if (!any)
            continue;
        for (JDPattern& pattern : node->OwnEntry()->patterns)
            if (pattern.jspec == kSuffix)
                MarkIgnore(pattern);
    }
}

bool HasBareNoun(const BData* position)
{
    // A null position has no bare noun, so MergeCompoundReadings lets the first position of the
    // sequence through to MergeNounChains.
    for (const BData* node = position; node != nullptr; node = node->nextAlternative)
        if (node->category == kNoun && node->items.empty())
            return true;
    return false;
}

// -------- time particles

bool HoldsCaseParticle(const BData& node)
{
    for (const BDataItem& item : node.items) {
        const std::int32_t group = ParticleClass(item.code);
        // 0x205 counts on its own, whatever its class; the comma is excluded by its code.
        if (item.code == 0x205 || ((group == 0x100 || group == 0x900) && item.code != kComma))
            return true;
    }
    return false;
}

void MarkEveryDay(BData& node)
{
    const JDPattern* pattern = FirstPattern(node);
    const JDTrans* trans = pattern != nullptr ? pattern->GetTrans(0) : nullptr;
    const JDTransElem* elem = trans != nullptr ? trans->GetCurrentElem() : nullptr;
    if (elem == nullptr || !elem->word)
        return;
    const std::string& text = elem->word->text;
    // The limits leave 3 to 6 letters between "every " and "day": "every Monday" has 12 characters
    // and "every Wednesday" 15, while "every day" with 9 is left out.
    if (text.size() < 12 || text.size() > 15 || text.compare(0, 6, "every ") != 0 ||
        text.compare(text.size() - 3, 3, "day") != 0)
        return;
    // Looked up anew in the own entry, since the pointers above lead into the entry as it was
    // before OwnEntry.
    JDTrans* own = node.OwnEntry()->patterns[0].GetTrans(0);
    own->elems[static_cast<std::size_t>(own->current)].word->SetAttr(0x103, "");
}

// -------- pattern restrictions

void KeepGaAdjectivePatterns(BData& node)
{
    if (!HasFlags(node, 0x10 | 0x8) || (node.flags & 0x1000) || !node.items.empty())
        return;
    // Only the first case element is looked at; it must allow case 0x101 and have position 0 or
    // 0x10.
    const auto qualifies = [](const JDPattern& p) {
        return !HasRinfo(p, 23) && !p.caseElems.empty() && (p.caseElems[0].pos == 0 || p.caseElems[0].pos == 0x10) &&
               p.caseElems[0].HasCase(0x101);
    };
    const auto needs = [&qualifies](const JDEntry& e) {
        const auto& ps = e.patterns.Items();
        const auto n = std::count_if(ps.begin(), ps.end(), qualifies);
        // Some but not all patterns must qualify. An entry therefore does not lose its last
        // pattern, and one that would stay the same is not rewritten.
        return n > 0 && static_cast<std::size_t>(n) < ps.size();
    };
    bool any = false;
    for (const JDEntry* e = node.entry; e != nullptr && !any; e = e->next)
        any = needs(*e);
    if (!any)
        return;
    for (JDEntry* e = node.OwnEntry(); e != nullptr; e = e->next) {
        // Each entry is judged by itself, so one where all or none qualify is left alone beside
        // one that is cut down.
        if (!needs(*e))
            continue;
        std::vector<JDPattern> kept;
        for (const JDPattern& p : e->patterns.Items())
            if (qualifies(p))
                kept.push_back(p);
        e->SetPatterns(std::move(kept));
    }
}

bool IsModifierPattern(const JDPattern& p)
{
    return HasRinfo(p, 67) || HasRinfo(p, 87);
}

bool LaterAdjectiveOrNextAdverb(const BData& position)
{
    // An adjective counts at any later position, an adverb only at the very next one. One reading
    // of a position is enough for either.
    for (const BData* later = position.next; later != nullptr; later = later->next)
        for (const BData* node = later; node != nullptr; node = node->nextAlternative) {
            if (node->entry != nullptr && node->entry->classCode == kAdjective)
                return true;
            if (later == position.next && node->entry != nullptr && node->entry->classCode == kAdverb)
                return true;
        }
    return false;
}

void RestrictAdverbPatterns(BData& node, const BData& position)
{
    // Only an entry that also has other patterns is changed, so marking leaves it at least one
    // that this rule does not set aside.
    const auto mixed = [](const JDEntry& e) {
        const auto& ps = e.patterns.Items();
        return std::any_of(ps.begin(), ps.end(), IsModifierPattern) &&
               !std::all_of(ps.begin(), ps.end(), IsModifierPattern);
    };
    bool any = false;
    for (const JDEntry* e = node.entry; e != nullptr && !any; e = e->next)
        any = mixed(*e);
    // The test of the node's own patterns comes first, which saves the walk over the rest of the
    // sequence for most entries that have nothing to mark.
    if (!any || LaterAdjectiveOrNextAdverb(position))
        return;
    for (JDEntry* e = node.OwnEntry(); e != nullptr; e = e->next)
        if (mixed(*e))
            for (JDPattern& p : e->patterns)
                if (IsModifierPattern(p))
                    MarkIgnore(p);
}

// A case element whose surface condition is one character (a particle such as を) that the sentence
// does not hold.
bool CaseConditionFails(const JDCaseElem& elem, const std::string& text)
{
    if (elem.particles.IsEmpty())
        return false;
    // One longer item is enough for the condition not to be judged here at all, so the pattern is
    // not set aside because of it.
    for (const std::string& item : elem.particles.Items())
        if (SJISLength(item) > 1)
            return false;
    return !StrListFindIn(elem.particles, text);
}

void IgnoreUnmatchedCasePatterns(BData& node, const std::string& text)
{
    // A second mark beside kIgnore. Among the passes here only this one writes it, so it tells
    // these patterns from those ignored for another reason.
    constexpr std::int32_t kSetAside = 83;
    const auto fails = [&text](const JDPattern& p) {
        return std::any_of(p.caseElems.begin(), p.caseElems.end(),
                           [&text](const JDCaseElem& c) { return CaseConditionFails(c, text); });
    };
    // If the condition fails for all patterns of an entry, none is marked, so the word keeps a
    // usable pattern.
    const auto mixed = [&fails](const JDEntry& e) {
        const auto& ps = e.patterns.Items();
        return std::any_of(ps.begin(), ps.end(), fails) && !std::all_of(ps.begin(), ps.end(), fails);
    };
    bool any = false;
    for (const JDEntry* e = node.entry; e != nullptr && !any; e = e->next)
        any = mixed(*e);
    if (!any)
        return;
    for (JDEntry* e = node.OwnEntry(); e != nullptr; e = e->next) {
        if (!mixed(*e))
            continue;
        for (JDPattern& p : e->patterns)
            if (fails(p)) {
                MarkIgnore(p);
                if (!HasRinfo(p, kSetAside))
                    p.rinfo.push_back(kSetAside);
            }
    }
}

bool EqualIgnoringUnsetJspec(const JDPattern& a, const JDPattern& b)
{
    // 0xFFFF counts as 0: the values 0xFFFF and 0 can be equal, 0x304 and 0 cannot.
    if (a.jspec == b.jspec || ((a.jspec == 0xFFFF ? 0 : a.jspec) == (b.jspec == 0xFFFF ? 0 : b.jspec))) {
        if (a.jspec == b.jspec)
            return a.Equals(b);
        // The copy takes over the other jspec, so that the two ways of writing it unset do not
        // make Equals fail.
        JDPattern copy = b;
        copy.jspec = a.jspec;
        return a.Equals(copy);
    }
    return false;
}

void IgnoreDuplicatePatterns(BData& node)
{
    // Patterns of the whole chain in one list, so duplicates are also found across entries.
    std::vector<const JDPattern*> all;
    for (const JDEntry* e = node.entry; e != nullptr; e = e->next)
        for (const JDPattern& p : e->patterns.Items())
            all.push_back(&p);
    // Holds indexes and not pointers, because OwnEntry may put other pattern objects in place of
    // those listed in all.
    std::vector<std::size_t> marks;
    std::vector<bool> ignored(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        ignored[i] = IsIgnored(*all[i]);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (ignored[i])
            continue;
        const auto& elems = all[i]->caseElems;
        // A pattern with such a case element does not cause later ones to be marked.
        if (std::any_of(elems.begin(), elems.end(), [](const JDCaseElem& c) { return c.pos == 0x7F || c.pos == 0x21; }))
            continue;
        // The earliest of equal patterns stays: for A B A A the indexes 2 and 3 are marked. A
        // marked pattern is skipped as a keeper in later rounds.
        for (std::size_t j = i + 1; j < all.size(); ++j)
            if (!ignored[j] && EqualIgnoringUnsetJspec(*all[i], *all[j])) {
                ignored[j] = true;
                marks.push_back(j);
            }
    }
    if (marks.empty())
        return;
    std::vector<JDPattern*> own;
    // Gathered in the same order as all, so that index j means the same pattern in both lists.
    // This relies on OwnEntry keeping the order of entries and patterns.
    for (JDEntry* e = node.OwnEntry(); e != nullptr; e = e->next)
        for (JDPattern& p : e->patterns)
            own.push_back(&p);
    for (std::size_t j : marks)
        MarkIgnore(*own[j]);
}

}  // namespace

// Needs an entry the caller owns, since it deletes the rest of the chain; the callers here pass
// what OwnEntry answers. An index of 0 or past the end leaves the patterns as they are, but the
// chain is cut all the same.
void KeepPatternsFrom(JDEntry& entry, std::size_t index)
{
    if (index < entry.patterns.size() && index > 0) {
        std::vector<JDPattern> kept(entry.patterns.Items().begin() + static_cast<std::ptrdiff_t>(index),
                                    entry.patterns.Items().end());
        entry.SetPatterns(std::move(kept));
    }
    JDEntry::DeleteChain(entry.next);
    // Without this the entry would keep a pointer to deleted entries.
    entry.next = nullptr;
}

void MergeUserPatterns(BData* sequence)
{
    ForEachNode(sequence, [](BData& node) {
        if (node.entry != nullptr && node.entry->origin.kind == 2)
            ChangeFirstEntry(node, MergeEqualRuns);
    });
}

void ResolvePassiveAuxiliaries(BData* sequence)
{
    ForEachNode(sequence, [](BData& node) {
        for (std::size_t i = 0; i < node.items.size(); ++i) {
            const std::int32_t code = node.items[i].code;
            if (code != 0x1001 && code != 0x1002)
                continue;
            // The auxiliary is resolved by the word right before it: the previous item, or the
            // head for the first item. An item replaced in an earlier round is seen here with its
            // new entry.
            const JDEntry* base = i > 0 ? node.items[i - 1].entry : node.entry;
            if (base == nullptr)
                continue;
            // Stays 0 outside JC mode and for later items, so that only the dpos bits decide
            // there.
            std::int32_t jspec = 0;
            if (IsJCMode() && i == 0 && !base->patterns.empty())
                jspec = base->patterns[0].jspec;
            // The first branch that fits wins: a base with both 0x4 and 0x8 gets 0xE007. When the
            // builtin entry is not found, the item stays as it is.
            if ((base->dpos & 0x4) || jspec == 0x7019) {
                if (const JDEntry* entry = GetBuiltinEntry(0xE007, 0xE051))
                    node.SetItemCopy(i, 0xE007, entry);
            } else if ((base->dpos & 0x8) || jspec == 0x701A) {
                if (const JDEntry* entry = GetBuiltinEntry(0xE04D))
                    node.SetItemCopy(i, 0xE04D, entry);
            } else if (base->dpos & 0x10) {
                if (const JDEntry* entry = GetBuiltinEntry(0xE051))
                    node.SetItemCopy(i, 0xE051, entry);
            }
        }
    });
}

void AddAbbreviationGlosses(BData* sequence)
{
    ForEachNode(sequence, [](BData& node) {
        bool any = false;
        // A dry run over the chain, which writes nothing despite the const_cast. One entry that
        // qualifies makes the whole chain the node's own, and each entry then decides again for
        // itself.
        for (const JDEntry* e = node.entry; e != nullptr && !any; e = e->next)
            any = GlossAbbreviation(*const_cast<JDEntry*>(e), true);
        if (!any)
            return;
        for (JDEntry* e = node.OwnEntry(); e != nullptr; e = e->next)
            GlossAbbreviation(*e, false);
    });
}

void SplitDeterminers(BData* sequence)
{
    ForEachNode(sequence, [](BData& node) { ChangeFirstEntry(node, SplitEntryDeterminers); });
}

void MergeCompoundReadings(BData* sequence, const SpanRunTable* segments)
{
    BData* before = nullptr;
    // The first sweep must come before the second: it can strip a noun of its particles, and the
    // second sweep then sees that noun as bare. before trails position by two nodes and is null
    // for the first pair.
    for (BData *previous = sequence, *position = sequence != nullptr ? sequence->next : nullptr; position != nullptr;
         before = previous, previous = position, position = position->next) {
        if (InSameSegment(segments, previous->start, position->start))
            JoinParticleNounWithSuffix(before, *previous, *position);
    }
    BData* previous = nullptr;
    for (BData* position = sequence; position != nullptr; previous = position, position = position->next) {
        // The noun is judged by its first reading here, while HasBareNoun below asks all readings.
        // A bare noun before the position thus also prevents the merging when it is only an
        // alternative or lies in another segment.
        if (previous != nullptr && previous->category == kNoun && previous->items.empty() &&
            InSameSegment(segments, previous->start, position->start)) {
            JoinBareNounWithNumeral(*previous, *position);
            continue;
        }
        if (!HasBareNoun(previous))
            MergeNounChains(*position);
    }
}

void AddTimeParticles(BData* sequence)
{
    if (IsJKMode())
        return;
    for (BData* position = sequence; position != nullptr; position = position->next) {
        // The last position and one right before punctuation get no added particle.
        if (position->next == nullptr || IsPunctuation(*position->next))
            continue;
        for (BData* node = position; node != nullptr; node = node->nextAlternative) {
            if (node->category != kNoun || (IsJCMode() && !(node->flags & BData::kOwnEntry)))
                continue;
            const JDPattern* pattern = FirstPattern(*node);
            const int category = pattern != nullptr ? FirstCategory(*pattern) : 0;
            if (category < 1 || !SemanticFeature(category).IsTIM() || HoldsCaseParticle(*node))
                continue;
            if (std::any_of(node->items.begin(), node->items.end(), [](const BDataItem& item) { return IsAuxiliaryCode(item.code); }))
                continue;
            // A duration gets 0x10F, another time word 0x103.
            const std::int32_t code = SemanticFeature(category).IsDUR() ? 0x10F : 0x103;
            const JDEntry* entry = GetBuiltinCaseEntry(code);
            if (entry == nullptr)
                continue;
            // The copy, linked right behind, preserves the reading without the particle; it must
            // be made before the node receives the new item.
            BData* copy = CloneBData(*node);
            copy->nextAlternative = node->nextAlternative;
            node->nextAlternative = copy;
            node->InsertItemCopy(0, code, entry);
            node->flags |= 0x40;
            MarkEveryDay(*node);
            // Steps onto the copy so that the loop goes on behind it. Otherwise the copy would be
            // a time noun without a particle again and be copied in turn, without end.
            node = copy;
        }
    }
}

void RestrictEntryPatterns(BData* sequence, const std::string& text)
{
    for (BData* position = sequence; position != nullptr; position = position->next)
        for (BData* node = position; node != nullptr; node = node->nextAlternative) {
            if (node->entry == nullptr)
                continue;
            // The class of the first entry decides for the whole node.
            const std::int32_t cls = node->entry->classCode;
            if (cls == kAdjective)
                KeepGaAdjectivePatterns(*node);
            else if (cls == kAdverb)
                RestrictAdverbPatterns(*node, *position);
            if (cls == kAdjective || cls == kVerb)
                IgnoreUnmatchedCasePatterns(*node, text);
            // Comes last, so that a pattern set aside above is not the one kept out of two equal
            // ones.
            IgnoreDuplicatePatterns(*node);
        }
}
