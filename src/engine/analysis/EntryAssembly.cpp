/*
 * Turns the dictionary entries of a morph node into entries that a phrase node holds.
 * BuildNodeEntry gathers the patterns of the node's entry chain, fills their gaps, adapts the
 * translations to the language mode, puts certain patterns last and freezes the list, after which
 * MergeNodeItemEntries prepares the entries of the node's items. The helpers change patterns in
 * place and therefore run before the freeze. Several of them tell a slot from a word by a null
 * word pointer, which makes the order of the steps matter.
 */
#include "analysis/EntryAssembly.h"

#include "analysis/AnalysisValues.h"
#include "analysis/BData.h"
#include "analysis/JEKakari.h"
#include "analysis/PhraseNode.h"
#include "numexpr/ExprNumberWords.h"
#include "table/HanziTable.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kMaxMergedEntries = 16;
constexpr std::size_t kMaxRangeOutput = 1000;
constexpr std::size_t kMaxRangeToken = 31;
constexpr std::int32_t kGuessedOrigin = 6;

constexpr std::int32_t kEposVerb = 0x47;
constexpr std::int32_t kEposAdjective = 0x4B;
constexpr std::int32_t kEposPreposition = 0x4E;
constexpr std::int32_t kEposDeterminer = 0x53;
constexpr std::int32_t kEposQuantityAdjective = 0x5C;
constexpr std::int32_t kGinfoPrep = 0x3E;
constexpr std::int32_t kGinfoNoDe = 0x6E;
const char* const kDe = "\x93\x49";  // 的

bool HasCode(const std::vector<std::int32_t>& codes, std::int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool EndsWith(const std::string& text, const char* tail)
{
    const std::size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

std::int32_t Epos(const JDTransElem& elem)
{
    // A slot without a word gives 0, which equals none of the kEpos constants, so callers can
    // compare without a null check.
    return elem.word ? elem.word->epos : 0;
}

void AddCode(JDTransElem& elem, std::int32_t code)
{
    // Keeps a code from being listed twice when an element is marked again.
    if (!HasCode(elem.ginfo, code))
        elem.ginfo.push_back(code);
}

// Prepositions before the verb move behind it, each with the element it governs.
void MovePrepositions(JDTrans& trans)
{
    // Works on copies, so the translation stays as it was when nothing has to move. For example
    // preposition, slot 2, verb becomes verb, preposition, slot 2, with kGinfoPrep on the
    // preposition.
    std::vector<JDTransElem> rest;
    std::vector<JDTransElem> pairs;
    bool verbFollows = false;
    bool verbMet = false;
    for (std::size_t i = 0; i < trans.elems.size(); ++i) {
        const JDTransElem& elem = trans.elems[i];
        const std::int32_t epos = Epos(elem);
        if (epos == kEposVerb || epos == kEposAdjective) {
            verbMet = true;
            if (!pairs.empty())
                verbFollows = true;
        }
        if (!verbMet && epos == kEposPreposition && i + 1 < trans.elems.size()) {
            const JDTransElem& governed = trans.elems[i + 1];
            // A governed element is a slot, either without a word or with the placeholder word
            // that CompletePattern gives it. A real word with case number 0 does not count, and
            // the preposition then stays in place.
            if ((!governed.word && governed.caseNo >= 1) || (governed.word && governed.caseNo != 0)) {
                pairs.push_back(elem);
                AddCode(pairs.back(), kGinfoPrep);
                pairs.push_back(governed);
                ++i;
                continue;
            }
        }
        rest.push_back(elem);
    }
    // Without a verb or adjective behind the pairs there is nothing to move them past.
    if (pairs.empty() || !verbFollows)
        return;
    for (JDTransElem& elem : pairs)
        rest.push_back(std::move(elem));
    trans.SetElems(std::move(rest));
}

// "verb__particle" before a slot becomes the verb, the slot and the particle.
void SplitPhrasalVerb(JDTrans& trans)
{
    if (trans.elems.size() != 2 || !trans.elems[0].word || trans.elems[1].word)
        return;
    // A copy, because the element's own text is cut below while the particle is still to be added.
    // "put__on" before slot 1 becomes "put", slot 1, "on".
    const std::string text = trans.elems[0].word->text;
    const std::size_t at = text.find("__");
    if (at == std::string::npos)
        return;
    JDTransElem particle;
    // The particle starts as a copy of the verb's word, so it keeps the other fields, epos
    // included.
    particle.word = std::make_unique<JDEWord>(*trans.elems[0].word);
    particle.word->text = text.substr(at + 2);
    trans.elems[0].word->text = text.substr(0, at);
    std::vector<JDTransElem> elems = trans.elems;
    elems.push_back(std::move(particle));
    trans.SetElems(std::move(elems));
}

void TakeChain(const JDEntry* chain, std::vector<const JDEntry*>& entries)
{
    // The limit counts accepted entries: those without patterns or with a negative origin slot are
    // passed over and use up no place.
    for (const JDEntry* entry = chain; entry != nullptr && entries.size() < kMaxMergedEntries; entry = entry->next)
        if (!entry->patterns.empty() && entry->origin.slot >= 0)
            entries.push_back(entry);
}

void CompletePattern(PhraseNode& phrase, JDPattern& pattern, std::int32_t classCode)
{
    // Patterns of these two classes get default categories when they have none; existing
    // categories are left alone.
    if ((classCode == 0x10 || classCode == 0x30) && pattern.features.Numbers().empty()) {
        pattern.features.Add(47);
        pattern.features.Add(102);
    }
    for (JDCaseElem& elem : pattern.caseElems)
        if (elem.features.Numbers().empty())
            elem.features.Add(1);
    // From here on the pattern has at least one translation, and each translation at least one
    // element, so later steps need not handle empty lists.
    if (pattern.transCount == 0)
        pattern.SetTranslations({JDTrans{}});
    for (std::uint32_t t = 0; t < pattern.transCount; ++t) {
        JDTrans& trans = *pattern.GetTrans(t);
        if (trans.elems.empty())
            trans.elems.emplace_back();
        // Has to come before the loop below: it recognises slot 1 by its missing word, and the
        // loop gives such elements an empty one.
        MarkAdjectiveWords(phrase, pattern, trans);
        for (JDTransElem& elem : trans.elems)
            if (!elem.word)
                elem.word = std::make_unique<JDEWord>();
    }
}

}  // namespace

void BuildNodeEntry(PhraseNode& phrase, const BData& node)
{
    auto entry = std::make_unique<JDEntry>();
    // A node without an entry is marked as guessed. Its class becomes -1 unless the phrase has
    // category 0xE0, which keeps the default.
    if (node.entry == nullptr) {
        if (phrase.data.category != 0xE0)
            entry->classCode = -1;
        entry->origin = JDOrigin{kGuessedOrigin, 0, 0};
    } else {
        entry->CopyFields(*node.entry);
    }
    std::vector<const JDEntry*> sources;
    TakeChain(node.entry, sources);
    // Stable, so entries with the same origin slot keep the order of the chain.
    std::stable_sort(sources.begin(), sources.end(),
                     [](const JDEntry* a, const JDEntry* b) { return a->origin.slot < b->origin.slot; });
    std::vector<JDPattern> patterns;
    for (const JDEntry* source : sources)
        for (const JDPattern& pattern : source->patterns) {
            patterns.push_back(pattern);
            // Once merged, a pattern can no longer be traced through its entry, so one without a
            // valid origin takes that of its source.
            if (!patterns.back().origin.IsValid())
                patterns.back().origin = source->origin;
        }
    // Gives a node without usable patterns one blank pattern, which CompletePattern then fills
    // like the others.
    if (patterns.empty()) {
        patterns.emplace_back();
        patterns.back().origin = JDOrigin{kGuessedOrigin, 0, 0};
    }
    for (JDPattern& pattern : patterns)
        CompletePattern(phrase, pattern, entry->classCode);
    entry->SetPatterns(std::move(patterns));
    if (IsPlainJEMode() && (phrase.data.flags & BData::kOwnEntry))
        for (JDPattern& pattern : entry->patterns)
            for (std::uint32_t t = 0; t < pattern.transCount; ++t)
                for (JDTransElem& elem : pattern.GetTrans(t)->elems)
                    if (elem.word)
                        NumberRangeWords(*elem.word, phrase);
    if (IsJCMode())
        PrepareEntryTranslations(*entry, GetCharForm());
    MoveDownPatternsLast(*entry);
    // Comes after the last change to the patterns; completion, number words, translation changes
    // and reordering are all done by now.
    entry->patterns.Freeze();
    // release() gives up the pointer, so the phrase data takes over the entry.
    phrase.data.SetEntry(entry.release());
    MergeNodeItemEntries(phrase, node);
}

void PrepareEntryTranslations(JDEntry& entry, int form)
{
    for (JDPattern& pattern : entry.patterns) {
        for (std::uint32_t t = 0; t < pattern.transCount; ++t)
            NormalizeTranslation(entry, *pattern.GetTrans(t), pattern, entry.classCode, form);
        ReorderTranslationsByForm(pattern, form);
    }
}

void NormalizeTranslation(const JDEntry&, JDTrans& trans, const JDPattern&, std::int32_t classCode, int form)
{
    MovePrepositions(trans);
    SplitPhrasalVerb(trans);
    for (JDTransElem& elem : trans.elems) {
        const std::int32_t epos = Epos(elem);
        // A matching epos implies that elem.word is set, so its text can be read here.
        if ((epos == kEposVerb || epos == kEposAdjective || epos == kEposDeterminer || epos == kEposQuantityAdjective) &&
            EndsWith(elem.word->text, kDe))
            AddCode(elem, kGinfoNoDe);
    }
    // Holds for classes such as 0x901 but not 0x1901. Their translation must end in 的, unless an
    // element already carries the code set above.
    if ((classCode & 0xF00) == 0x900 && (classCode & 0xF000) == 0) {
        const bool marked = std::any_of(trans.elems.begin(), trans.elems.end(),
                                        [](const JDTransElem& e) { return HasCode(e.ginfo, kGinfoNoDe); });
        if (!marked) {
            // A trailing slot gets an empty word behind it to hold 的; otherwise it would be
            // attached to a word in front of the slot.
            if (!trans.elems.empty() && trans.elems.back().IsBareSlot()) {
                JDTransElem word;
                word.word = std::make_unique<JDEWord>();
                trans.elems.push_back(std::move(word));
            }
            // Looks from the end for the last word and changes no other; a word that already ends
            // in 的 is not given a second one.
            for (auto it = trans.elems.rbegin(); it != trans.elems.rend(); ++it)
                if (it->word) {
                    if (!EndsWith(it->word->text, kDe))
                        it->word->text += kDe;
                    break;
                }
        }
    }
    // Runs after the 的 steps, so a suffix added there is part of the text handed to the
    // conversion.
    if (form == 101 || form == 103)
        for (JDTransElem& elem : trans.elems)
            if (elem.word)
                ConvertToTraditional(elem.word->text, elem.word->text, form == 103, false);
    if (classCode == 0x22)
        for (JDTransElem& elem : trans.elems)
            if (elem.word && elem.word->epos == kEposVerb)
                elem.word->epos = kEposAdjective;
}

void ReorderTranslationsByForm(JDPattern& pattern, int form)
{
    if (form == 0)
        return;
    std::vector<JDTrans> matching;
    std::vector<JDTrans> others;
    for (std::uint32_t t = 0; t < pattern.transCount; ++t) {
        // Both groups keep their order: with form 103, translations of 0, 103, 0, 103 become 103,
        // 103, 0, 0. If none matches, the pattern is left unchanged.
        const JDTrans& trans = *pattern.GetTrans(t);
        (trans.subLang == form ? matching : others).push_back(trans);
    }
    if (matching.empty())
        return;
    for (JDTrans& trans : others)
        matching.push_back(std::move(trans));
    pattern.SetTranslations(std::move(matching));
}

void MoveDownPatternsLast(JDEntry& entry)
{
    const auto isDown = [](const JDPattern& p) { return HasCode(p.rinfo, 31); };
    // Reads through a const view, since the list may be shared and this function often has nothing
    // to change.
    const std::vector<JDPattern>& items = std::as_const(entry.patterns).Items();
    const auto firstDown = std::find_if(items.begin(), items.end(), isDown);
    // Already in order when nothing but marked patterns follows the first marked one. Unmarked,
    // marked, unmarked needs a reorder; unmarked, marked, marked does not.
    if (firstDown == items.end() || std::all_of(firstDown, items.end(), isDown))
        return;
    std::vector<JDPattern> ordered;
    for (const JDPattern& p : items)
        if (!isDown(p))
            ordered.push_back(p);
    for (const JDPattern& p : items)
        if (isDown(p))
            ordered.push_back(p);
    entry.SetPatterns(std::move(ordered));
}

void MarkAdjectiveWords(const PhraseNode& phrase, JDPattern& pattern, JDTrans& trans)
{
    if (!phrase.IsAdjective() || trans.elems.empty())
        return;
    // current may point outside the list, so it is clamped to a valid index; the list is known not
    // to be empty here.
    const std::size_t current = std::clamp<std::int64_t>(trans.current, 0, static_cast<std::int64_t>(trans.elems.size()) - 1);
    JDTransElem& elem = trans.elems[current];
    if (!elem.word || (elem.word->epos != kEposDeterminer && elem.word->epos != kEposAdjective))
        return;
    const JDTransElem& first = trans.elems.front();
    const bool firstIsSlot1 = !first.word && first.caseNo == 1;
    // In a short translation, or with the word among the first two elements, the word is marked
    // for use before a noun-like head only through usage and jaat, and neither is set in JK mode
    // or when slot 1 comes first.
    if (trans.elems.size() < 3 || current < 2) {
        if (!IsJKMode() && !firstIsSlot1) {
            elem.word->usage = 1;
            pattern.jaat = 1;
        }
        return;
    }
    if (!firstIsSlot1)
        return;
    JDEWord& word = *elem.word;
    // Passes the codes of slot 1 on to the word. A field that is already set stays, so the first
    // code wins: 0x18 followed by 0x19 leaves number at 1.
    for (std::int32_t code : first.ginfo) {
        if (word.number == 0 && (code == 0x18 || code == 0x19))
            word.number = code == 0x18 ? 1 : 2;
        if (word.indefinite == 0 && (code == 0x20 || code == 0x22))
            word.indefinite = code == 0x20 ? 2 : 1;
        if (word.definite == 0 && (code == 0x21 || code == 0x23))
            word.definite = code == 0x21 ? 2 : 1;
    }
}

void MergeNodeItemEntries(PhraseNode& phrase, const BData& node)
{
    // Items are paired by index, and the shorter list ends the loop.
    for (std::size_t i = 0; i < node.items.size() && i < phrase.data.items.size(); ++i) {
        const BDataItem& item = node.items[i];
        if (item.entry == nullptr)
            continue;
        std::unique_ptr<JDEntry> merged = JDEntry::MergeChain(*item.entry);
        const std::int32_t cls = item.code & 0xF00;
        // The merged patterns may be shared with the item's entry: only a pattern that is marked
        // asks for patterns of the merged entry's own.
        const auto marked = [](const JDPattern& pattern) { return HasCode(pattern.rinfo, 49); };
        // The high digit must be 0 and the class 5, 6 or 7: item code 0x512 qualifies, 0x1512 does
        // not.
        if ((item.code & 0xF000) == 0 && (cls == 0x500 || cls == 0x600 || cls == 0x700) &&
            std::any_of(std::as_const(merged->patterns).begin(), std::as_const(merged->patterns).end(), marked))
            for (JDPattern& pattern : merged->patterns) {
                if (!marked(pattern))
                    continue;
                for (std::uint32_t t = 0; t < pattern.transCount; ++t)
                    for (JDTransElem& elem : pattern.GetTrans(t)->elems)
                        if (elem.IsBareSlot() && elem.caseNo == 1)
                            AddCode(elem, 0x32);
            }
        if (IsJCMode())
            PrepareEntryTranslations(*merged, GetCharForm());
        merged->patterns.Freeze();
        // Replaces the entry and keeps the code the phrase already had for this item, which may
        // differ from the node's.
        phrase.data.SetItem(i, phrase.data.items[i].code, merged.release());
    }
}

void NumberRangeWords(JDEWord& word, const PhraseNode& phrase)
{
    if (!IsPlainJEMode() || !(phrase.data.flags & BData::kOwnEntry))
        return;
    const std::string& text = word.text;
    std::string out;
    const auto put = [&out](const std::string& piece) {
        // Cuts the output at kMaxRangeOutput bytes. The inner min keeps the subtraction from
        // wrapping; with 998 bytes written, a longer piece adds its first 2.
        out.append(piece, 0, std::min(piece.size(), kMaxRangeOutput - std::min(out.size(), kMaxRangeOutput)));
    };
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '?') {
            put(std::string(1, text[at]));
            ++at;
            continue;
        }
        const std::string rest = text.substr(at);
        const std::size_t length = NumberTokenLength(rest);
        // A question mark that starts no number token is replaced by a word, so "? items" becomes
        // "several items" when the length is 0.
        if (length == 0) {
            put("several");
            ++at;
            continue;
        }
        // The token is cut to 31 bytes for spelling, but the position later advances by its full
        // length, so the cut part is not copied as plain text.
        const std::string token = rest.substr(0, std::min(length, kMaxRangeToken));
        const std::size_t dash = token.find('-');
        // A dash splits the token into two parts joined by " to ". Without one, substr(0, npos)
        // keeps the whole token and the loop below runs once.
        const std::string parts[2] = {token.substr(0, dash), dash == std::string::npos ? std::string() : token.substr(dash + 1)};
        for (int k = 0; k < (dash == std::string::npos ? 1 : 2); ++k) {
            char spelled[512] = {};
            if (k == 1)
                put(" to ");
            // A part that cannot be spelled as a number is written as it stands.
            if (!parts[k].empty() && NumberToEnglish(parts[k].c_str(), spelled) >= 0)
                put(spelled);
            else
                put(parts[k]);
        }
        at += length;
    }
    if (out == text)
        return;
    // Reached after a replacement only, so a trailing space in unchanged text is kept.
    if ((phrase.data.flags & BData::kReanalyse) && !out.empty() && out.back() == ' ')
        out.pop_back();
    word.text = out;
}
