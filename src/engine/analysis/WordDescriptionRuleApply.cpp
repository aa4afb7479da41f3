/*
 * Changes the entries and part-of-speech codes of an analysed sentence by rules looked up under
 * headword and label. ApplyWordDescriptionRules visits the word positions and hands each entry
 * chain to ApplyToPosition, which tests the rules found and lets WDRData::Apply change the chain.
 * The chain is made the node's own only once a rule matches. A code set by a rule travels back as
 * the return value and ends in the alternative's category or the item's code.
 */
#include "analysis/WordDescriptionRuleApply.h"

#include "analysis/BData.h"
#include "entry/JDEntry.h"
#include "entry/JDEntryText.h"

#include <algorithm>

namespace {

constexpr std::int32_t kDposGroup = 4 | 8 | 16;

// Moves the first translation of pattern whose English text is literal to the front.
void MoveTranslationToFront(JDPattern& pattern, const std::string& literal)
{
    // transCount may differ from the vector's size, so both bound the search.
    for (std::uint32_t i = 0; i < pattern.transCount && i < pattern.trans.size(); ++i) {
        std::string text;
        pattern.trans[i].GetText(text);
        if (text == literal) {
            // Rotating the range 0 to i keeps the order of the others: A B C with C matching
            // becomes C A B.
            std::rotate(pattern.trans.begin(), pattern.trans.begin() + i, pattern.trans.begin() + i + 1);
            return;
        }
    }
}

// Applies the rules of one word position to the chain own() answers, which it asks for only when a
// rule applies (a node's chain may be shared with other nodes until then); entry is the chain as the
// position holds it. Answers the new part-of-speech code, 0 when none.
template <typename Own>
std::int32_t ApplyToPosition(const JDEntry& entry, std::uint32_t start, std::uint32_t length,
                             const std::string& sentence, const WDRTable& table, Own&& own)
{
    std::string headword;
    JDEntry::ToText(entry, headword, kJDTextHeadwordOnly | kJDTextNoChain);
    std::int32_t code = 0;
    JDEntry* changed = nullptr;
    // Headword and labels are fixed before a rule runs, so a rule that changes classCode does not
    // change which rules are looked up here.
    for (const std::string& label : WordDescriptionLabels(entry.classCode)) {
        const auto [first, last] = table.table.equal_range(WDRKey{headword + "\t" + label});
        for (auto rule = first; rule != last; ++rule) {
            if (!rule->second.Matches(sentence, start, length))
                continue;
            // Asked for at most once per position, so later rules work on the chain that earlier
            // ones changed.
            if (changed == nullptr)
                changed = own();
            std::int32_t result = 0;
            rule->second.Apply(*changed, result);
            // The last matching rule with a code wins; 0 does not erase an earlier code.
            if (result != 0)
                code = result;
        }
    }
    return code;
}

}  // namespace

void WDRData::Apply(JDEntry& entry, std::int32_t& outCode) const
{
    outCode = 0;
    switch (field) {
    case kWDRPos:
    case kWDRCase:
        entry.classCode = value;
        outCode = value;
        break;
    case kWDRDpos:
        // The bits 4, 8 and 16 exclude one another, other bits add up: dpos 5 with value 8 becomes
        // 9.
        if (value == 4 || value == 8 || value == 16)
            entry.dpos = (entry.dpos & ~static_cast<std::uint32_t>(kDposGroup)) | static_cast<std::uint32_t>(value);
        else
            entry.dpos |= static_cast<std::uint32_t>(value);
        break;
    case kWDRJspec:
        for (JDEntry* e = &entry; e != nullptr; e = e->next) {
            for (JDPattern& pattern : e->patterns)
                pattern.jspec = value;
        }
        break;
    case kWDRRinfo:
        for (JDEntry* e = &entry; e != nullptr; e = e->next) {
            for (JDPattern& pattern : e->patterns)
                pattern.rinfo.push_back(value);
        }
        break;
    case kWDREword:
        for (JDPattern& pattern : entry.patterns)
            MoveTranslationToFront(pattern, literal);
        break;
    default:
        break;
    }
}

void ApplyWordDescriptionRules(BData* sequence, const std::string& sentence, const WDRTable* table)
{
    if (table == nullptr)
        return;
    for (BData* node = sequence; node != nullptr; node = node->next) {
        for (BData* alternative = node; alternative != nullptr; alternative = alternative->nextAlternative) {
            if (alternative->entry != nullptr) {
                const std::int32_t code =
                    ApplyToPosition(*alternative->entry, alternative->start, alternative->GetHeadLength(), sentence,
                                    *table, [alternative] { return alternative->OwnEntry(); });
                if (code != 0)
                    alternative->category = code;
            }
            for (std::size_t i = 0; i < alternative->items.size(); ++i) {
                BDataItem& item = alternative->items[i];
                if (item.entry == nullptr)
                    continue;
                // An item reaches to the next item's offset, the last one to the node's end:
                // offsets 6 and 10 with end 12 give lengths 4 and 2. A negative difference becomes
                // 0, as it would wrap to a huge unsigned length.
                const std::int32_t stop = i + 1 < alternative->items.size() ? alternative->items[i + 1].offset
                                                                            : static_cast<std::int32_t>(alternative->end);
                const auto length = static_cast<std::uint32_t>(std::max(stop - item.offset, 0));
                const std::int32_t code =
                    ApplyToPosition(*item.entry, static_cast<std::uint32_t>(std::max(item.offset, 0)), length, sentence,
                                    *table, [alternative, i] { return alternative->OwnItemEntry(i); });
                if (code != 0)
                    alternative->SetItem(i, code, alternative->items[i].entry);
            }
        }
    }
}
