/*
 * Chooses which translation of an extra particle or auxiliary fits the phrase it hangs on. The
 * patterns of its entry are scored from the head, the extras before it and the settings; the
 * lowest score wins, and then the voice is matched to a reference translation. In JK mode that
 * reference is the nearest earlier extra with a word, so the positions of earlier extras must be
 * settled first. Choosing can change the node: an extra with nothing to translate, or one that
 * repeats the head verb, may get a built-in entry instead.
 */
#include "analysis/AuxiliaryTranslation.h"

#include "analysis/AnalysisSettings.h"
#include "analysis/BuiltinEntries.h"
#include "analysis/ParticleTranslation.h"
#include "analysis/PhraseQueries.h"
#include "text/SJISConvert.h"
#include "text/SJISText.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::int32_t kIgnoreEntry = 0xE051;        // __jd_ignore
constexpr std::int32_t kKotogadekiruEntry = 0xE007;  // __jd_kotogadekiru
constexpr std::int32_t kPotentialForm = 0x7003;      // 可能形
constexpr std::int32_t kWoSuru = 0xE039;             // 助動詞ヲスル

bool Has(const std::vector<std::int32_t>& codes, std::int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

const JDTrans* HeadTranslation(const PhraseNode& node)
{
    return node.data.entry != nullptr ? node.data.entry->GetTransAt(HeadPosition(node)) : nullptr;
}

const JDEWord* CurrentWord(const JDTrans* trans)
{
    const JDTransElem* elem = trans != nullptr ? trans->GetCurrentElem() : nullptr;
    return elem != nullptr ? elem->word.get() : nullptr;
}

bool EntryHasPattern(const JDEntry* entry, bool (*test)(const JDPattern&))
{
    return entry != nullptr && std::any_of(entry->patterns.begin(), entry->patterns.end(), test);
}

struct AuxiliaryContext {
    std::int32_t aspect = 0;
    int shiteiru = 0;
    bool pp = false;
    bool negated = false;
    bool past = false;
};

AuxiliaryContext ContextOf(const PhraseNode& node, std::size_t i)
{
    AuxiliaryContext c;
    c.aspect = FirstChildMemberCode(&node);
    c.shiteiru = GetShiteiruMode();
    const JDTrans* head = HeadTranslation(node);
    c.pp = node.kind >= 0 && head != nullptr && Has(head->rinfo, 6);
    c.negated = EntryHasPattern(node.data.entry,
                                [](const JDPattern& p) { return p.jspec == 0x302 || Has(p.rinfo, 8); });
    // Only extras before i count. One whose code has 5 as its fourth hex digit from the right,
    // such as 0x5001, makes the context negated; an entry with a pattern of code 49 makes it past.
    for (std::size_t j = 0; j < i && j < node.extraCodes.size(); ++j) {
        if ((node.extraCodes[j] & 0xF000) == 0x5000)
            c.negated = true;
        const JDEntry* earlier = j < node.extraEntries.size() ? node.extraEntries[j].get() : nullptr;
        if (EntryHasPattern(earlier, [](const JDPattern& p) { return Has(p.rinfo, 49); }))
            c.past = true;
    }
    return c;
}

// The term of the ている readings: present, progressive, perfect and perfect progressive.
std::int32_t AspectScore(std::int32_t jspec, const AuxiliaryContext& c)
{
    std::int32_t s = 0;
    // The assignments overwrite one another, so the last that holds decides: for 0x7015 a setting
    // of 2 gives -1 even where pp gave 1000. Between patterns the setting is the weaker sign: with
    // aspect 1, setting 1 and no pp, 0x7015 at -10 beats 0x7014 at -1.
    switch (jspec) {
    case 0x7014:
        if (c.shiteiru == 1)
            s = -1;
        break;
    case 0x7015:
        if (c.aspect == 6 || c.pp)
            s = 1000;
        if (c.aspect == 1)
            s = -10;
        if (c.shiteiru == 2)
            s = -1;
        break;
    case 0x7016:
        if (c.aspect == 4 || (c.aspect == 5 && c.pp))
            s = -10;
        if (c.shiteiru == 3)
            s = -1;
        break;
    case 0x7017:
        if (c.pp)
            s = 1000;
        if (c.aspect == 5)
            s = -10;
        break;
    default:
        break;
    }
    return s;
}

// Adds up the terms: -10 speaks for the pattern, 1000 against it. A 1000 does not exclude a
// pattern, since the caller takes the lowest score even if all are high. Codes 10 and 20 on the
// first element, in a context negated but not past, add -10 + 1000 = 990.
std::int32_t ScorePattern(const PhraseNode& node, std::size_t i, const JDPattern& p, const AuxiliaryContext& c)
{
    std::int32_t s = AspectScore(p.jspec, c);
    for (std::int32_t code : p.rinfo)
        if (code == 17)
            s += node.HasSubtype2() ? -10 : 1000;
    if (p.caseElems.empty())
        return s;
    const JDCaseElem& first = p.caseElems.front();
    if (IsJKMode()) {
        s += KoreanEndingScore(node, i, &first);
    } else if (first.pos == 0x21) {
        // The element suits an extra directly after the head, or after a single kWoSuru extra; a
        // head verb with flag 0x1 or a head entry with a potential pattern speaks against it.
        const bool follows = i == 0 || (i == 1 && !node.extraCodes.empty() && node.extraCodes[0] == kWoSuru);
        const bool verbWithFlag = node.IsVerb() && (node.data.flags & 0x1);
        const bool potential =
            EntryHasPattern(node.data.entry, [](const JDPattern& q) { return q.jspec == kPotentialForm; });
        s += follows && !verbWithFlag && !potential ? -10 : 1000;
    }
    for (std::int32_t code : first.rinfo) {
        if (code == 10)
            s += c.negated ? -10 : 1000;
        else if (code == 20)
            s += c.past ? -10 : 1000;
        else if (code == 62)
            s += node.CheckCase71Binding() == 1 ? -10 : 1000;
    }
    return s;
}

std::string FirstWordOf(const std::string& text)
{
    return text.substr(0, text.find(' '));
}

// An auxiliary verb that says again what the verb before it says (試してみる: 試す "try" and てみる
// "try to"): the verb is said once, so the auxiliary reads nothing. "be" is no such verb: the
// progressive and the passive are made with it after any verb, "be" too.
bool RepeatsHeadVerb(const PhraseNode& node, const JDEntry& entry, const JDTransPos& pos)
{
    const JDEWord* auxiliary = CurrentWord(entry.GetTransAt(pos));
    const JDEWord* head = CurrentWord(HeadTranslation(node));
    if (auxiliary == nullptr || head == nullptr || !node.IsVerb() || auxiliary->epos != head->epos)
        return false;
    // A text without a blank is its own first word. One that starts with a blank gives an empty
    // word, which must not count as a repeat.
    const std::string verb = FirstWordOf(auxiliary->text);
    return !verb.empty() && verb != "be" && verb == FirstWordOf(head->text);
}

}  // namespace

// The Korean endings the scoring recognises, in the engine's extension encoding: 이다 and 아니
// (the copula, positive and negative), 하다 and 않다 (a verb of action, positive and negative).
const std::string& KoreanEndingMarker(int n)
{
    // Built once, on the first call; n must lie in 0 to 3.
    static const std::string markers[4] = {
        EncodeSJISXSequence(0xC774) + EncodeSJISXSequence(0xB2E4),
        EncodeSJISXSequence(0xC544) + EncodeSJISXSequence(0xB2C8),
        EncodeSJISXSequence(0xD558) + EncodeSJISXSequence(0xB2E4),
        EncodeSJISXSequence(0xC54A) + EncodeSJISXSequence(0xB2E4),
    };
    return markers[n];
}

const JDTrans* PreviousExtraTranslation(const PhraseNode& node, std::size_t i)
{
    // Walks back from i - 1, passing extras without an entry, a position or a current word: with i
    // = 2 and no word in extra 1, extra 0 answers.
    for (std::size_t j = std::min(i, node.extraEntries.size()); j-- > 0;) {
        const JDEntry* entry = node.extraEntries[j].get();
        if (entry == nullptr || j >= node.extraPositions.size())
            continue;
        const JDTrans* trans = entry->GetTransAt(node.extraPositions[j]);
        if (CurrentWord(trans) != nullptr)
            return trans;
    }
    const JDTrans* head = HeadTranslation(node);
    const bool verbWithFlag = node.IsVerb() && (node.data.flags & 0x1);
    const PhraseCandidate* reading = node.GetCurrentCandidate();
    // Reached when no earlier extra has a word. A verb with flag 0x1 or a reading in the potential
    // form counts as followed by the built-in kotogadekiru entry, its voice chosen to go with the
    // head; otherwise the head itself is the answer.
    if (!verbWithFlag && (reading == nullptr || reading->code != kPotentialForm))
        return head;
    const JDEntry* potential = GetBuiltinEntry(kKotogadekiruEntry);
    if (potential == nullptr)
        return head;
    JDTransPos pos{1, 1};
    if (head != nullptr)
        SelectVoiceTranslation(*head, *potential, pos);
    return potential->GetTransAt(pos);
}

std::int32_t KoreanEndingScore(const PhraseNode& node, std::size_t i, const JDCaseElem* element)
{
    if (element == nullptr)
        return 0;
    const JDEWord* word = CurrentWord(PreviousExtraTranslation(node, i));
    if (word == nullptr)
        return 0;
    bool m[4];
    for (int k = 0; k < 4; ++k)
        m[k] = word->text == KoreanEndingMarker(k);
    std::string kind;
    if (!word->inflections.GetItem(0, kind))
        kind.clear();
    if (element->pos == 0x21)
        return word->epos == 0x47 ? -10 : 1000;
    if (element->pos == 0x22)
        return word->epos == 0x4B ? -10 : 1000;
    // The lowest of these codes in the element decides and the rest are not looked at. A code for
    // one exact ending scores -12 against -11 for a group of endings, so the closer pattern wins:
    // after the first marker, code 92 gives -12, code 91 gives -11 and code 93 gives 1000.
    for (std::int32_t code : {91, 92, 93, 94, 95, 96}) {
        if (!Has(element->rinfo, code))
            continue;
        switch (code) {
        case 91:
            return m[0] || m[1] || kind == "CP" ? -11 : 1000;
        case 92:
            return m[0] ? -12 : 1000;
        case 93:
            return m[1] ? -12 : 1000;
        case 94:
            return m[2] || m[3] || kind == "SV" ? -11 : 1000;
        case 95:
            return m[2] ? -12 : 1000;
        default:
            return m[3] ? -12 : 1000;
        }
    }
    return 0;
}

void ChooseExtraParticleTranslation(PhraseNode& node, std::size_t i, JDTransPos& pos)
{
    const JDEntry* entry = i < node.extraEntries.size() ? node.extraEntries[i].get() : nullptr;
    const JDTrans* first = entry != nullptr ? entry->GetTransAt(JDTransPos{1, 1}) : nullptr;
    // An extra without an entry, or whose first translation has no elements, gets the built-in
    // entry found for its code. entry is read again afterwards because the node's stored entry was
    // replaced.
    if ((first == nullptr || first->elems.empty()) && i < node.extraCodes.size()) {
        if (const JDEntry* builtin = GetBuiltinEntry(node.extraCodes[i], kIgnoreEntry)) {
            node.SetExtraParticle(i, node.extraCodes[i], builtin);
            entry = i < node.extraEntries.size() ? node.extraEntries[i].get() : nullptr;
        }
    }
    // Stands as the choice when there is no entry or only one pattern, unless the voice step below
    // moves it.
    pos = JDTransPos{1, 1};
    if (entry != nullptr && entry->patterns.size() > 1) {
        const AuxiliaryContext context = ContextOf(node, i);
        std::int32_t best = 100000;
        for (std::size_t p = 0; p < entry->patterns.size(); ++p) {
            const std::int32_t score = ScorePattern(node, i, entry->patterns[p], context);
            // On a tie the earlier pattern stays.
            if (score < best) {
                best = score;
                pos.Set(static_cast<int>(p), 0);
            }
        }
    }
    const JDTrans* reference = HeadTranslation(node);
    if (IsJKMode()) {
        if (const JDTrans* previous = PreviousExtraTranslation(node, i))
            reference = previous;
    }
    if (reference != nullptr && entry != nullptr)
        SelectVoiceTranslation(*reference, *entry, pos);
    // Tested after the voice is chosen, since the comparison uses the word at pos. pos then goes
    // back to 1, 1 because the old position belonged to the entry just replaced.
    if (i == 0 && entry != nullptr && RepeatsHeadVerb(node, *entry, pos)) {
        if (const JDEntry* ignore = GetBuiltinEntry(kIgnoreEntry)) {
            node.SetExtraParticle(i, node.extraCodes[i], ignore);
            pos = JDTransPos{1, 1};
        }
    }
}
