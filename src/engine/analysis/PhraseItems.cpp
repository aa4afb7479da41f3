/*
 * Turns the particle and auxiliary items behind a phrase's head word into the marks, features,
 * subtype and particle codes kept on its PhraseNode. Classification first normalises ambiguous
 * codes and takes out punctuation, then folds neighbouring auxiliaries into single codes, and at
 * last walks the remaining list once, handing auxiliary codes to a routine of their own. These
 * steps edit the same item list in place and test for codes that earlier steps wrote, so their
 * order is part of the logic. The walk may stop before the end of the list; the split marks it
 * leaves then tell where the phrase has to be divided.
 */
#include "analysis/PhraseItems.h"

#include "analysis/BuiltinEntries.h"
#include "analysis/KakariDB.h"
#include "analysis/PhraseNode.h"
#include "text/SJISText.h"

#include <algorithm>

namespace {

// The kDpos bits are tested in an entry's dpos, of the head word or of an item. The feature bits
// run against the feature numbers (1 << 15 is feature 17, 1 << 17 is feature 14), so one cannot be
// computed from the other.
constexpr std::uint32_t kDposMasuQuestion = 1u << 14;
constexpr std::uint32_t kDposFeature17 = 1u << 15;
constexpr std::uint32_t kDposFeature15 = 1u << 16;
constexpr std::uint32_t kDposFeature14 = 1u << 17;
// A bit of node.data.flags, not of dpos; MarkPhraseEnd turns it into mark 0x10000 when it meets a
// code from 0xC04 to 0xC0B.
constexpr std::uint32_t kFlagQuoteEnd = 1u << 25;

// Answers 0 past the end, so callers can look ahead without a bounds check. A blanked item has
// code 0 too, so 0 alone does not prove that the list has ended.
std::int32_t CodeAt(const PhraseNode& node, std::size_t i)
{
    return i < node.data.items.size() ? node.data.items[i].code : 0;
}

// Null stands both for an index past the end and for an item that carries no entry.
const JDEntry* EntryAt(const PhraseNode& node, std::size_t i)
{
    return i < node.data.items.size() ? node.data.items[i].entry : nullptr;
}

// A null entry has no patterns and answers false, so a negated test passes for a node without a
// head entry.
bool HasPatternCode(const JDEntry* entry, std::int32_t jspec)
{
    return entry != nullptr &&
           std::any_of(entry->patterns.begin(), entry->patterns.end(), [jspec](const JDPattern& p) { return p.jspec == jspec; });
}

// Searches the restrictions of every pattern, whereas the has test in ClassifyAuxiliary reads the
// first pattern alone.
bool HasPatternRestriction(const JDEntry* entry, std::int32_t value)
{
    if (entry == nullptr)
        return false;
    for (const JDPattern& pattern : entry->patterns)
        if (std::find(pattern.rinfo.begin(), pattern.rinfo.end(), value) != pattern.rinfo.end())
            return true;
    return false;
}

// Flag 0x1 is read as ability on verbs alone. It gives the node kMarkAbility and keeps it from the
// ましょう and ませんか readings.
bool IsAbilityVerb(const PhraseNode& node)
{
    return node.IsVerb() && (node.data.flags & 0x1);
}

// The head may take the polite-question rewrites: its word is marked for them, it is no potential
// verb and it has no pattern that keeps the negative question as it is.
bool TakesMasenShall(const PhraseNode& node)
{
    const JDEntry* head = node.data.entry;
    return head != nullptr && (head->dpos & kDposMasuQuestion) && !IsAbilityVerb(node) && !HasPatternCode(head, 0x7003);
}

// Gives item i the code and a copy of the built-in entry of entryCode (no entry when none exists).
void SetItemWithBuiltin(PhraseNode& node, std::size_t i, std::int32_t code, std::int32_t entryCode)
{
    node.data.SetItemCopy(i, code, GetBuiltinEntry(entryCode));
}

// The item stays in the list, so the indexes behind it do not move; code 0 blanks it this way.
void SetItemBare(PhraseNode& node, std::size_t i, std::int32_t code)
{
    node.data.SetItem(i, code, nullptr);
}

// Leaves one of three results in tailCodes[4]: 0xFFFF when no 0x60B stands first or right behind a
// leading 0xE027, 0x502 when that item is exactly 2 long, and 0 when it has another length. With
// 0x60B at offset 10 and the next item at 12 the result is 0x502; with the next item at 14 it
// stays 0.
void CheckQuoteTo(PhraseNode& node)
{
    if (node.tailCodes[4] != 0)
        return;
    const auto& items = node.data.items;
    std::size_t k = 0;
    if (!items.empty() && items[0].code == 0x60B)
        k = 1;
    else if (items.size() >= 2 && items[1].code == 0x60B && items[0].code == 0xE027)
        k = 2;
    if (k == 0) {
        node.tailCodes[4] = 0xFFFF;
        return;
    }
    const std::int64_t offset = items[k - 1].offset;
    // The last item has no successor to measure against, so the end of the node closes it.
    const std::int64_t following = k < items.size() ? items[k].offset : static_cast<std::int64_t>(node.data.end);
    if (following - offset == 2)
        node.tailCodes[4] = 0x502;
}

// The headwords are compared as Shift-JIS bytes, written as escapes so that the encoding of the
// source text does not matter. An item without an entry is no suffix.
bool IsPluralSuffix(const BDataItem& item)
{
    return item.entry != nullptr &&
           (item.entry->headword == "\x82\xBD\x82\xBF" || item.entry->headword == "\x92\x42" ||
            item.entry->headword == "\x82\xE7");  // たち, 達, ら
}

// Walks left to right with the code before the current item in previous. That is the code after
// any rewrite, so a later item is judged by what its neighbour has become; a pair that was read as
// one resets it to 0.
void RewriteAmbiguousParticles(PhraseNode& node)
{
    auto& items = node.data.items;
    std::int32_t previous = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::int32_t code = items[i].code;
        const bool hasNext = i + 1 < items.size();
        const std::int32_t next = hasNext ? items[i + 1].code : 0;
        if (ParticleClass(code) == 0) {
            previous = code;
            continue;
        }
        // This pair is consumed whatever the outcome: the second item is blanked, and the first
        // becomes 0x508 or is blanked as well. A 0xB02 that ends the list keeps its code.
        if (code == 0xB02 && hasNext) {
            const bool nextLast = i + 2 == items.size();
            const std::int32_t nextClass = ParticleClass(next);
            if ((nextLast || nextClass == 0x600 || nextClass == 0x700) && node.data.kind == 2)
                SetItemWithBuiltin(node, i, 0x508, 0x508);
            else
                SetItemBare(node, i, 0);
            // The 0x7002 item is about to be blanked, so this flag is what remains of it.
            if (IsJKMode() && next == 0x7002)
                node.data.flags |= 0x4000000;
            SetItemBare(node, i + 1, 0);
            previous = 0;
            ++i;
            continue;
        }
        if (code == 0xB01 && !hasNext) {
            // The head word may stand as the node's first item: only the particles after it count.
            // A plural suffix belongs to the noun (ユーザーたちのファイル "the users' files"), as an
            // adverbial particle does.
            const bool afterAdverbial = items.size() - FirstItemAfterHead(node.data) < 2 ||
                                        ParticleClass(previous) == 0x300 || (i > 0 && IsPluralSuffix(items[i - 1]));
            // A noun with nothing between head and particle gets 0x109: two items, the first being
            // the head, give 2 - 1 = 1, below 2. With one more particle between them the count is
            // 2, and the code is 0x901 unless that particle is of class 0x300, a plural suffix or
            // 0xA01.
            const std::int32_t to = (node.IsNoun() && afterAdverbial) || previous == 0xA01 ? 0x109 : 0x901;
            node.data.SetItemCopy(i, to, GetBuiltinCaseEntry(to));
        } else if (code == 0xB01) {
            // Inside the list the code becomes 0xA01, which later ends the walk in
            // ClassifyPhraseItems. Before 0x501 on a finite predicate it is blanked instead, so
            // the walk goes on to the 0x501.
            SetItemBare(node, i, node.IsFinitePredicate() && next == 0x501 ? 0 : 0xA01);
        } else if (code == 0x307 && node.IsPredicate() && next == 0xB01) {
            // Has to happen before the classification walk, which takes a 0x307 out of the list.
            SetItemWithBuiltin(node, i, 0x701, 0x701);
            SetItemBare(node, i + 1, 0);
            previous = 0;
            ++i;
            continue;
        } else if (code == 0x604 && (previous == 0x7001 || previous == 0x7002)) {
            const std::int32_t nextClass = ParticleClass(next);
            // The code stays 0x604, so later tests for it still hold; just the entry is exchanged
            // for that of 0x509.
            if (nextClass != 0x200 && nextClass != 0x300)
                node.data.SetItemCopy(i, code, GetBuiltinEntry(0x509));
        }
        previous = items[i].code;
    }
}

// Merges item i with the items after it up to last into one item of code, taking the built-in
// entry of code when there is one.
void MergeItems(PhraseNode& node, std::size_t i, std::size_t last, std::int32_t code)
{
    // The range includes last: merging i to i + 2 removes two items. Without a built-in entry for
    // code, item i keeps its own entry under the new code, and later tests on the entry read that
    // one.
    node.data.RemoveItems(i + 1, last);
    if (const JDEntry* entry = GetBuiltinEntry(code))
        node.data.SetItemCopy(i, code, entry);
    else
        node.data.items[i].code = code;
}

// Matches at the very start of the list. The items 0xC001 0x5001 0x60C become 0xD000 0x60C, and so
// do 0x5001 0x60C; in JT mode the 0x60C goes too and 0xD000 stands alone.
void RewriteMasenQuestion(PhraseNode& node)
{
    if (!TakesMasenShall(node))
        return;
    const auto& items = node.data.items;
    std::size_t extra = 0;
    if (items.size() >= 2 && items[0].code == 0x5001 && items[1].code == 0x60C)
        extra = 0;
    else if (items.size() >= 3 && items[0].code == 0xC001 && items[1].code == 0x5001 && items[2].code == 0x60C)
        extra = 1;
    else
        return;
    std::unique_ptr<JDEntry> shall = NewBuiltinMasenShall();
    if (shall == nullptr)
        return;
    // The item receives a copy, since shall frees its entry when the function returns.
    node.data.SetItemCopy(0, 0xD000, shall.get());
    if (extra == 1)
        node.data.RemoveItem(1);
    // Index 1 holds the 0x60C in both cases, because a 0x5001 in between has just been removed.
    if (IsJTMode())
        node.data.RemoveItem(1);
    node.SetFeature(16);
}

// A な-adjective in its conditional form (必要なら, 重要なら) says a condition as ば does after it
// (必要ならば): the form is the copula's conditional, and without a connective item the clause read
// as a statement joined by a comma ("a file is important, save it").
void ReadNaAdjectiveConditional(PhraseNode& node)
{
    constexpr std::uint32_t kNaAdjective = 0x10;
    constexpr std::uint32_t kConditionalForm = 0x200;
    constexpr std::int32_t kConditional = 0x501;
    auto& items = node.data.items;
    // An item of class 0x500 already says the condition, so nothing is added; this also keeps a
    // second call from inserting the item twice.
    if (!node.IsAdjective() || !(node.data.flags & kNaAdjective) || !(node.data.headTag & kConditionalForm) ||
        std::any_of(items.begin(), items.end(), [](const BDataItem& item) { return ParticleClass(item.code) == 0x500; }))
        return;
    const JDEntry* entry = GetBuiltinEntry(kConditional);
    // No text stands for the added item, so it takes the end of the node as its offset. The newly
    // allocated entry is handed over to the item list.
    node.data.InsertItem(FirstItemAfterHead(node.data), kConditional, entry != nullptr ? new JDEntry(*entry) : nullptr,
                         static_cast<std::int32_t>(node.data.end));
}

}  // namespace

// Decides in ClassifyPhraseItems whether a 0x509 or 0x604 before such a code starts a split. The
// particle codes 0x501 and 0x60C are in the list on purpose of that look-ahead, so adding a code
// here changes where clauses are divided.
bool IsModalAuxiliary(std::int32_t code)
{
    switch (code) {
    case 0xB001:
    case 0x4004:
    case 0x4005:
    case 0x501:
    case 0x60C:
    case 0x7001:
    case 0x7002:
    case 0x7003:
    case 0x7004:
    case 0xE001:
    case 0xE006:
    case 0xE009:
    case 0xE00A: return true;
    default: return false;
    }
}

// ん after the polite ます (行きません) is the negation: the dictionary's ん carries no auxiliary
// code of its own, and read as a plain auxiliary its "not" was lost ("I go.").
void ReadPoliteNegation(PhraseNode& node)
{
    auto& items = node.data.items;
    // Must run before MergeAuxiliaryPairs, which folds a closing 0xC001 0xD000 into ましょう: 行きません
    // would turn into a proposal. The new 0x5001 also lets RewriteMasenQuestion recognise ませんか.
    for (std::size_t i = 1; i < items.size(); ++i)
        if (items[i].code == 0xD000 && items[i - 1].code == 0xC001 && items[i].entry != nullptr &&
            items[i].entry->headword == "\x82\xF1")  // ん
            SetItemWithBuiltin(node, i, 0x5001, 0x5001);
}

// Reads the head's own entry; the same bit in an auxiliary's entry sets feature 15 in
// ClassifyAuxiliary.
bool HasWriterSubject(const PhraseNode& node)
{
    return node.IsVerb() && node.data.entry != nullptr && (node.data.entry->dpos & kDposFeature15) != 0;
}

void NormalizePhraseItems(PhraseNode& node)
{
    ReadNaAdjectiveConditional(node);
    ReadPoliteNegation(node);
    // Needs the punctuation still in the list, as it measures up to the next item. With 0x60B at
    // 10, a comma at 12 and the node's end at 14, it finds 2; once the comma is gone it would find
    // 4.
    CheckQuoteTo(node);
    MarkPhraseEnd(node);
    // Runs after the commas are gone, because a 0xB01 in front of one would otherwise not count as
    // the last item and would become 0xA01.
    RewriteAmbiguousParticles(node);
}

// Codes 0xC04 to 0xC0B stay in the list and set features; other codes of class 0xC00 are taken out
// and the latest is kept in tailCodes[2].
void MarkPhraseEnd(PhraseNode& node)
{
    auto& items = node.data.items;
    // Tested before the loop, which removes this very item.
    if (items.size() == 1 && items[0].code == 0xC01 && node.IsNoun())
        node.markByte = 1;
    bool afterComma = false;
    for (std::size_t i = 0; i < items.size();) {
        const std::int32_t code = items[i].code;
        if (ParticleClass(code) != 0xC00) {
            // A comma with a further word behind it does not close the phrase. From X, 0xC01, Y
            // the list becomes X, Y and the stored code returns to 0, while X, 0xC01 leaves 0xC01
            // stored.
            if (afterComma)
                node.tailCodes[2] = 0;
            afterComma = false;
            ++i;
            continue;
        }
        if (code >= 0xC04 && code <= 0xC0B) {
            if (code == 0xC06 || code == 0xC07)
                node.SetFeature(30);
            else if (code == 0xC08 || code == 0xC09)
                node.SetFeature(31);
            else if (code == 0xC0A || code == 0xC0B)
                node.SetFeature(32);
            node.SetFeature(9);
            // When several such codes occur, the offset of the last one remains.
            node.subtypeValue = items[i].offset;
            if (node.data.flags & kFlagQuoteEnd)
                node.marks |= 0x10000;
            afterComma = false;
            ++i;
            continue;
        }
        node.tailCodes[2] = static_cast<std::uint16_t>(code);
        afterComma = code == 0xC01;
        // The next item moves into index i, so i must not advance here.
        node.data.RemoveItem(i);
    }
}

void MergeAuxiliaryPairs(PhraseNode& node)
{
    auto& items = node.data.items;
    // Goes backwards so that a removal does not shift items still to be visited. These items go
    // first because one standing between two auxiliaries would hide the pair from the loops below.
    for (std::size_t i = items.size(); i-- > 0;)
        if (items[i].code == 0x30F)
            node.data.RemoveItem(i);
    // Folds what follows a 0x2001: 0x2001 0x2003 0x8001 becomes 0x2006, but 0x2001 0x2003 without
    // 0x8001 or 0x8002 becomes 0xE051. The size is read anew each round because a merge shortens
    // the list.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i].code != 0x2001)
            continue;
        const std::int32_t x = items[i + 1].code;
        if (x == 0x2003) {
            const std::int32_t third = CodeAt(node, i + 2);
            if (i + 2 < items.size() && third != 0xC001 && (third == 0x8001 || third == 0x8002))
                MergeItems(node, i, i + 2, 0x2006);
            else
                MergeItems(node, i, i + 1, 0xE051);
        } else if (x == 0x2004 || x == 0x2005) {
            MergeItems(node, i, i + 1, 0x2006);
        } else if (x == 0xE041 || x == 0xE042) {
            MergeItems(node, i, i + 1, 0xE049);
        }
    }
    // ましょう read as ます and the volitional う, closing the phrase: the one auxiliary mashou.
    constexpr std::int32_t kMasu = 0xC001;
    constexpr std::int32_t kVolitional = 0xD000;
    constexpr std::int32_t kMashou = 0x4002;
    // う after the copula (だろう, でしょう) guesses, "will" (問題でしょう "that will be a problem",
    // 降るでしょう "will fall"); it has no one to intend anything, and read as the volitional the
    // copula's verb lost its tense ("That be a problem"). An adjective's own form holds the copula
    // (便利でしょう): its う follows the adjective's mark.
    constexpr std::int32_t kGuess = 0x4001;
    constexpr std::int32_t kAdjectiveMark = 0x22;
    for (std::size_t i = 1; i < items.size(); ++i)
        if (items[i].code == kVolitional &&
            (items[i - 1].code == 0x7001 || items[i - 1].code == 0x7002 || items[i - 1].code == kAdjectiveMark))
            if (const JDEntry* guess = GetBuiltinEntry(kGuess))
                node.data.SetItemCopy(i, kGuess, guess);
    // The pair must end the list or stand before a closing quote. In 行きましょうか the 0x60C follows, so
    // both items remain separate.
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i].code == kMasu && items[i + 1].code == kVolitional &&
            (i + 2 == items.size() || IsClosingQuoteCode(items[i + 2].code)))
            MergeItems(node, i, i + 1, kMashou);
    RewriteMasenQuestion(node);
}

// Works in two stages: the entry's first pattern and dpos come first, then the code, by its top
// four bits and, where these do not settle it, by its full value. It leaves the item list
// unchanged, so the caller's index stays valid.
void ClassifyAuxiliary(PhraseNode& node, std::size_t i, bool& requestFlag)
{
    const std::int32_t c = CodeAt(node, i);
    const JDEntry* e = EntryAt(node, i);
    node.AddExtraParticle(c, e);
    if (e != nullptr) {
        if (!e->patterns.empty()) {
            const JDPattern& first = e->patterns.front();
            const auto has = [&first](std::int32_t v) { return std::find(first.rinfo.begin(), first.rinfo.end(), v) != first.rinfo.end(); };
            // The first matching value wins within an item, but the amounts add up over the items:
            // one item with 30 and one with 31 leave extraWord 180 higher.
            if (has(30))
                node.extraWord -= 20;
            else if (has(75))
                node.extraWord -= 200;
            else if (has(31))
                node.extraWord += 200;
            if (const JDTrans* trans = first.transCount > 0 ? first.GetTrans(0) : nullptr)
                for (const JDTransElem& elem : trans->elems)
                    if (elem.caseNo == 1 && !elem.word && std::find(elem.ginfo.begin(), elem.ginfo.end(), 79) != elem.ginfo.end()) {
                        // Other rules set feature 14 too; requestFlag records that it came from
                        // here, which a later 0x60C needs to know. The flag stays set for the rest
                        // of the node.
                        node.SetFeature(14);
                        requestFlag = true;
                    }
            if (has(9))
                node.SetFeature(34);
        }
        if (e->dpos & kDposFeature15)
            node.SetFeature(15);
        if (e->dpos & kDposFeature14)
            node.SetFeature(14);
    }
    const auto nounBefore = [&node, i] { return node.IsNounWithParticles(static_cast<int>(i)); };
    switch (c & 0xF000) {
    case 0x1000:
        node.marks |= kMarkPassive | (c == 0x1005 ? std::uint32_t{kMarkPassiveTearu} : 0u);
        return;
    case 0x2000:
        switch (c) {
        case 0x2002: node.marks |= kMarkYouniSuru; break;
        case 0x2003: node.marks |= kMarkRequestMorau; break;
        case 0x2004: node.marks |= kMarkRequestHoshii; break;
        case 0x2005: node.marks |= kMarkRequest2005; break;
        case 0x2006: node.marks |= kMarkRequestPermission | kMarkRequestHoshii; break;
        // Any other code of this family lands here, among them a 0x2001 that found no partner in
        // MergeAuxiliaryPairs.
        default: node.marks |= kMarkCausative; break;
        }
        return;
    case 0x3000:
        node.marks |= kMarkTense;
        node.subtypeLow = 2;
        return;
    case 0x5000:
        node.marks |= kMarkNegation;
        return;
    case 0x7000:
        if (nounBefore()) {
            node.marks |= kMarkNounSplit;
            if (c == 0x7003)
                node.SetFeature(27);
            else if (c == 0x7004)
                node.SetFeature(28);
        }
        return;
    default: break;
    }
    switch (c) {
    case 0xE007:
    case 0xE00D:
    case 0xE00E: node.marks |= kMarkAbility; break;
    case 0xE00A:
        node.SetFeature(34);
        [[fallthrough]];
    case 0xE001:
    case 0xE006:
    case 0xE009:
    case 0xE00C:
    case 0x4004:
    case 0x4005:
    case 0xB001:
        if (nounBefore())
            node.marks |= kMarkNounSplit;
        break;
    case 0xE012: node.marks |= kMarkProgressive; break;
    case 0xE014:
        node.marks |= 0x8000;
        node.SetFeature(34);
        break;
    case 0xE003:
    case 0xE005:
    case 0xE008:
    case 0xE00F:
    case 0xE015:
    case 0xE017:
    case 0xE040:
    case 0x6001:
    case 0x6002:
    case 0x9002: node.SetFeature(34); break;
    case 0xE01A:
    case 0xE043:
    case 0xE044: node.marks |= 0x10000; break;
    case 0xE030:
    case 0xE031: node.marks |= 0x800000; break;
    case 0xE039: node.SetFeature(12); break;
    case 0xE03A: node.marks |= 0x20000; break;
    case 0xE041:
        node.subtype = 2;
        node.SetFeature(14);
        node.marks |= kMarkRequestPermission;
        break;
    case 0xE042:
        node.subtype = 2;
        node.SetFeature(14);
        node.marks |= 0x200000;
        break;
    case 0xE047:
    case 0xE048:
        node.marks |= 0x10000;
        node.SetFeature(34);
        break;
    case 0xE049:
        node.marks |= 0x500000;
        node.subtype = 2;
        break;
    case 0xE04A:
        node.subtype = 2;
        node.SetFeature(14);
        break;
    case 0xE04D: node.SetFeature(17); break;
    case 0x4002: {
        // The head's own item (its class, below 0x100) does not count.
        const std::size_t first = !node.data.items.empty() && CodeAt(node, 0) < 0x100 ? 1 : 0;
        // てみましょう proposes a try as ましょう alone proposes the act: "let's try".
        const bool placed =
            i == first || (i == first + 1 && (CodeAt(node, first) == 0xE039 || CodeAt(node, first) == 0xE029));
        // The items 0xE039 0x4002 qualify with first = 0 and i = 1; after any other auxiliary in
        // that place, as 0x2001 0x4002, the item leaves no mark.
        if (!placed)
            break;
        const bool atEnd = i + 1 >= node.data.items.size() || IsClosingQuoteCode(CodeAt(node, i + 1));
        const JDEntry* head = node.data.entry;
        if (atEnd && !IsAbilityVerb(node) && !HasPatternCode(head, 0x7003))
            node.marks |= kMarkMashou;
        // The same conditions as in TakesMasenShall, so both polite forms give feature 16 to the
        // same head words. Unlike the mark above, it does not depend on the position at the end.
        if (!IsAbilityVerb(node) && head != nullptr && !HasPatternCode(head, 0x7003) && (head->dpos & kDposMasuQuestion))
            node.SetFeature(16);
        break;
    }
    default: break;
    }
}

// One walk fills the node, with count as the number of particles, tracked as the particle that
// will speak for the phrase and removed as the last particle taken out. The corrections after the
// walk need the finished values and must stay behind it.
void ClassifyPhraseItems(PhraseNode& node)
{
    if (IsAbilityVerb(node))
        node.marks |= kMarkAbility;
    NormalizePhraseItems(node);
    MergeAuxiliaryPairs(node);
    // The default, which a tense auxiliary or an entry with restriction 49 raises to 2 during the
    // walk.
    node.subtypeLow = 1;
    if ((node.data.category & 0xF0) == 0x20 && (node.data.kind & 0x20))
        node.marks |= 0x10000;

    auto& items = node.data.items;
    int count = 0;
    // 0xFFFF means that no particle has been chosen yet; it is stored as 0 in the end.
    std::int32_t tracked = 0xFFFF;
    std::int32_t removed = 0;
    bool requestFlag = false;
    for (std::size_t i = 0; i < items.size();) {
        std::int32_t c = items[i].code;
        const JDEntry* e = items[i].entry;
        if (e != nullptr && (e->dpos & kDposFeature17))
            node.SetFeature(17);
        // Items are taken in text order, so the marks and the request flag of an auxiliary are in
        // place when a particle behind it is judged by them.
        if (IsAuxiliaryCode(c))
            ClassifyAuxiliary(node, i, requestFlag);
        bool stop = false;
        bool dropped = false;
        std::int32_t cls = ParticleClass(c);
        if (cls != 0) {
            ++count;
            const bool hasNext = i + 1 < items.size();
            const std::int32_t next = hasNext ? items[i + 1].code : 0;
            const auto nounBefore = [&node, i] { return node.IsNounWithParticles(static_cast<int>(i)); };
            if (cls == 0x200 && c == 0x202 && i == 1 && (items[0].code & 0xF000) == 0x7000) {
                // The locals c, e and cls are copies of the old item and have to be renewed with
                // it, or the switch below would still treat it as class 0x200.
                node.data.SetItemCopy(i, 0x505, GetBuiltinEntry(0x505));
                c = 0x505;
                e = items[i].entry;
                cls = 0x500;
                node.SetFeature(18);
            }
            switch (cls) {
            case 0x100:
                node.SetCase(c, e, false);
                // A case particle takes over whatever was tracked, even a class that the ranking
                // below would not displace.
                tracked = c;
                break;
            case 0x200:
                if (c == 0x201 && !hasNext && i > 0 && items[i - 1].code == 0x106)
                    node.tailCodes[3] = 0xE01;
                if (c == 0x202 || IsJKMode()) {
                    const JDTrans* trans = e != nullptr && !e->patterns.empty() && e->patterns.front().transCount > 0
                                               ? e->patterns.front().GetTrans(0)
                                               : nullptr;
                    if (trans != nullptr && !trans->elems.empty())
                        node.SetInner(c, e);
                }
                node.innerCode2 = c;
                break;
            case 0x300:
                if (c == 0x301) {
                    node.SetFeature(19);
                    node.SetInner(c, e);
                } else if (c == 0x307 || c == 0x30B) {
                    if (c == 0x307)
                        node.SetFeature(11);
                    if (i == 0)
                        node.SetFeature(8);
                    // The particle leaves the list and the count but still competes for tracked
                    // below, and its code ends up in tailCodes[5].
                    node.data.RemoveItem(i);
                    --count;
                    removed = c;
                    dropped = true;
                } else if (c == 0x30E) {
                    node.marks |= 0x10000;
                } else if (c != 0x300) {
                    node.SetInner(c, e);
                }
                break;
            case 0x400: {
                node.tailCodes[0] = static_cast<std::uint16_t>(c);
                // Only a particle that says a word of its own keeps its entry: the generation adds
                // that word after the joining one.
                const JDTrans* trans = e != nullptr && !e->patterns.empty() && e->patterns.front().transCount > 0
                                           ? e->patterns.front().GetTrans(0)
                                           : nullptr;
                if (trans != nullptr && std::any_of(trans->elems.begin(), trans->elems.end(), [](const JDTransElem& elem) {
                        return elem.word != nullptr && !elem.word->text.empty();
                    }))
                    node.SetParallel(e);
                break;
            }
            case 0x500:
                if (nounBefore())
                    node.marks |= kMarkNounSplit;
                if (c == 0x509 && hasNext && IsModalAuxiliary(next)) {
                    // The modal and what follows it are left for the split, so the particle is
                    // uncounted and not stored as the node's conjunctive.
                    node.marks |= kMarkKaraSplit;
                    --count;
                    stop = true;
                } else {
                    node.SetConjunctive(c, e);
                }
                break;
            case 0x600:
            case 0x800:
                if (nounBefore())
                    node.marks |= kMarkNounSplit;
                node.SetComplement(c, e);
                if (c == 0x604 && hasNext && IsModalAuxiliary(next)) {
                    // Unlike the 0x509 case, the complement has been stored already when the walk
                    // stops here.
                    node.marks |= kMarkTameniSplit;
                    --count;
                    stop = true;
                } else if (c == 0x604) {
                    node.subtype = 4;
                } else if (c == 0x60B) {
                    // A subtype given by an earlier auxiliary, such as 2 from 0xE041, is kept.
                    if (node.subtype == 0)
                        node.subtype = 1;
                } else if (c == 0x60C) {
                    const std::uint32_t dpos = node.data.entry != nullptr ? node.data.entry->dpos : 0;
                    // Both conditions are needed, since feature 14 alone may come from an entry's
                    // dpos or a plain code. A request gives up feature 14 for feature 15 and
                    // subtype 2.
                    const bool request = node.TestFeature(14) && requestFlag;
                    if (request || (dpos & 0x800) || ((dpos & 0x1000) && (node.marks & kMarkAbility) && !(node.marks & kMarkTense))) {
                        if (request)
                            node.SetFeature(14, false);
                        node.subtype = 2;
                        node.SetFeature(15);
                    } else {
                        node.SetFeature(14);
                    }
                    // A question directly on a noun overrides the choice just made between
                    // features 14 and 15, but leaves subtype 2 where it was set.
                    if (nounBefore()) {
                        node.marks |= kMarkNounSplit;
                        node.SetFeature(13);
                        node.SetFeature(14, false);
                        node.SetFeature(15, false);
                    }
                } else if (const int kind = node.ComplementKind(); kind != 0) {
                    node.subtype = static_cast<std::uint16_t>(kind);
                }
                break;
            case 0x700:
                node.SetComplementAttr(c, e);
                if (!node.ComplementAttrHas(45))
                    node.subtype = 7;
                // May replace the 7 set just above. In plain JE mode a 0x701 gives 7 with a tense
                // mark and 8 without; the 8 is withheld when HasSubtype2 holds.
                if (c == 0x701 && IsJCMode()) {
                    if (!node.HasSubtype2())
                        node.subtype = 7;
                } else if (c == 0x701 && IsPlainJEMode() && (node.marks & kMarkTense)) {
                    node.subtype = 7;
                } else if ((c == 0x701 && IsPlainJEMode()) || c == 0x702) {
                    if (!node.HasSubtype2())
                        node.subtype = IsJCMode() ? 7 : 8;
                }
                break;
            case 0x900: node.SetSecondCase(c, e); break;
            case 0xA00:
                // The item remains counted, unlike the ones that stop the walk for a kara or tame
                // ni split.
                if (c == 0xA01)
                    stop = true;
                else
                    node.tailCodes[1] = static_cast<std::uint16_t>(c);
                break;
            case 0xC00:
                // MarkPhraseEnd left just 0xC04 to 0xC0B of this class in the list.
                if (c >= 0xC04 && c <= 0xC09)
                    --count;
                break;
            default: break;
            }
            const std::int32_t trackedClass = ParticleClass(tracked);
            if (stop) {
                // The item that ends the loop is left to the split that follows.
            } else if (tracked == 0xFFFF || (trackedClass != 0x500 && trackedClass != 0x600 && trackedClass != 0x700)) {
                // A lower class displaces a higher one until a class 0x500, 0x600 or 0x700 is
                // tracked, which then holds: 0x901 yields to 0x505, and a 0x200 class does not
                // displace that. A tracked code above 0x306 in class 0x300 yields to any next
                // particle, so 0x307 gives way to 0x501 while 0x301 does not.
                const bool adverbialAbove = tracked != 0xFFFF && trackedClass == 0x300 && tracked > 0x306;
                if (adverbialAbove || (c > 0 && (tracked == 0xFFFF || cls < trackedClass)))
                    tracked = c;
            }
        }
        // After a removal e belonged to the item that is gone, so it must not be read.
        if (!dropped && e != nullptr && HasPatternRestriction(e, 49)) {
            node.marks |= kMarkTense;
            node.subtypeLow = 2;
        }
        if (stop)
            break;
        if (!dropped)
            ++i;
    }
    // A phrase closed by a bare comma counts as having one particle, although MarkPhraseEnd took
    // the comma out of the list.
    if (count == 0 && node.tailCodes[2] == 0xC01)
        count = 1;
    node.particleCount = static_cast<std::uint16_t>(std::max(count, 0));
    if (removed != 0)
        node.tailCodes[5] = static_cast<std::uint16_t>(removed);
    node.particleCode = static_cast<std::uint16_t>(tracked == 0xFFFF ? 0 : tracked);
    const std::int32_t particleClass = ParticleClass(node.particleCode);
    // A phrase represented by a class 0x200 or 0x300 particle is given the case 0x100. This also
    // applies when that particle was removed from the list, since particleCode still names it.
    if ((particleClass == 0x200 || particleClass == 0x300) && node.particleCode != 0 && !node.IsAdverb())
        node.SetCase(0x100, GetBuiltinCaseEntry(0x100), false);
    // Looks at the first item that is left after all removals and rewrites, not at the first one
    // in the text.
    if (node.IsVerb() && node.data.kind == 2 && !items.empty()) {
        const std::int32_t first = items.front().code;
        const std::int32_t firstClass = ParticleClass(first);
        if (firstClass == 0x100 || firstClass == 0x200 || firstClass == 0x900 || (first >= 0x301 && first <= 0x30D))
            node.data.category = 0x24;
    }
    if (node.data.entry != nullptr && (node.data.entry->dpos & kDposFeature17))
        node.SetFeature(17);
    // A verb whose own entry says its omitted subject is the reader (分かる "you understand"), as an
    // auxiliary's entry says it of its verb (ことができる "you can").
    if (node.IsVerb() && node.data.entry != nullptr && (node.data.entry->dpos & kDposFeature14))
        node.SetFeature(14);
    // Comes last because feature 17 may stem from an item, from 0xE04D or from the head, and the
    // ability mark from the head or an auxiliary. Where both meet, feature 14 replaces 17.
    if (node.TestFeature(17) && (node.marks & kMarkAbility)) {
        node.SetFeature(17, false);
        node.SetFeature(14);
    }
}

// Considers items at any position, so a suffix counts even with particles behind it.
bool HasPluralSuffix(const PhraseNode& node)
{
    return std::any_of(node.data.items.begin(), node.data.items.end(), IsPluralSuffix);
}
