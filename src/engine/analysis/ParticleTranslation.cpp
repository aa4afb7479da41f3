#include "analysis/ParticleTranslation.h"

#include "analysis/AdverbSenses.h"
#include "analysis/AuxiliaryTranslation.h"
#include "analysis/BuiltinEntries.h"
#include "analysis/CaseSlotPenalty.h"
#include "analysis/PhraseQueries.h"
#include "codes/GenInfo.h"
#include "text/SJISText.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr std::int32_t kDuration = 110;      // DUR
constexpr std::uint32_t kPeriodStart = 0x20000;  // a time phrase that opens a period (から)
constexpr std::uint32_t kPeriodPhrase = 0x40000;  // the phrase that closes a period (まで)
constexpr std::uint32_t kPeriodPair = 0x80000;    // both ends of the period are times
constexpr std::int32_t kFromToEntry = 0x113;      // __jskak_made_fromto
constexpr std::int32_t kTimeAt = 106;            // TAT: a time of day, "at"
constexpr std::int32_t kTimeOn = 107;            // TON: a day or a date, "on"
constexpr std::int32_t kTimeIn = 108;            // TIN: a year or a month, "in"

// The preposition に takes before a point in time the number grammar read: "at" a time of day, "on"
// a date, "in" a year; null for any other noun.
const char* TimePointPreposition(const PhraseNode& node)
{
    if (CandidateCovers(node, kTimeAt))
        return "at";
    if (CandidateCovers(node, kTimeOn))
        return "on";
    if (CandidateCovers(node, kTimeIn))
        return "in";
    return nullptr;
}

bool Has(const std::vector<std::int32_t>& codes, std::int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The word of the head translation's current element; null when there is none.
const JDEWord* HeadWord(const PhraseNode& node)
{
    const JDTrans* trans = node.data.entry != nullptr ? node.data.entry->GetTransAt(HeadPosition(node)) : nullptr;
    const JDTransElem* elem = trans != nullptr ? trans->GetCurrentElem() : nullptr;
    return elem != nullptr ? elem->word.get() : nullptr;
}

// The preposition に takes before a verb of existence (ある): where the thing is, "in" (/usr/local/ に
// あるファイル "the files in /usr/local/", ディレクトリにファイルがあります "there is a file in the
// directory"), never where it goes; null under any other verb.
const char* PlaceOfBeingPreposition(const PhraseNode& node)
{
    const PhraseNode* verb = node.parent;
    if (!IsRealPhrase(verb) || !verb->IsVerb() || !HeadWordIs(*verb, kExistenceCategory) || !node.IsNoun())
        return nullptr;
    // A word that names the place itself takes none (どこにありますか "where is it", ここにあります "it is
    // here").
    const JDEWord* word = HeadWord(node);
    if (word != nullptr && (word->text == "where" || word->text == "here" || word->text == "there"))
        return "";
    return "in";
}

// What ScorePattern reads of the node's head, the same for every pattern of one choice: the
// head's needs are worked out once, when the first pattern with form codes asks for them.
struct HeadNeeds {
    const PhraseNode* head = nullptr;  // the real head, null when there is none
    mutable std::uint32_t mask = 0;
    mutable bool known = false;

    std::uint32_t Mask() const
    {
        if (!known) {
            mask = EffectiveNeedsMask(*head);
            known = true;
        }
        return mask;
    }
};

std::int32_t ScorePattern(const PhraseNode& node, const JDPattern& p, bool adjectival, bool needsModAdj,
                          const HeadNeeds& needs)
{
    std::int32_t score = 0;
    if (p.jspec == 0x401 && !(node.index == 0 && node.caseCode == 0x104 && node.innerCode2 == 0x201))
        score += 1000;
    if (const PhraseNode* parent = needs.head) {
        if (p.passiveElem != nullptr && !p.passiveElem->keys.IsEmpty()) {
            // Scored for every phrase of every structure: the words reuse one buffer.
            thread_local std::string words;
            p.passiveElem->keys.ToText(words, "\t");
            score += 10 * TabListMatch(words, parent->SlotText1());
        }
        if (const std::uint32_t bits = CodesToFormBits(p.rinfo); bits != 0) {
            const int m = MatchBits(needs.Mask(), bits);
            score += m < 0 ? -100 * m : -10 * m * m;
        }
    }
    if (needsModAdj && !Has(p.rinfo, 48))
        score += 1000;
    if (adjectival && Has(p.rinfo, 73))
        score -= 100;
    if (p.caseElems.empty() || p.caseElems.front().features.Numbers().empty()) {
        score += 1;
    } else {
        std::int32_t term = 200;
        for (std::int16_t category : p.caseElems.front().features.Numbers()) {
            if (CandidateCovers(node, category)) {
                term = Has(p.rinfo, 30) ? -10 : 0;
                break;
            }
        }
        score += term;
    }
    return score;
}

// The text a period phrase's particle reads: "from", "between" or "after"; null for other phrases.
const char* PeriodText(const PhraseNode& node)
{
    if (!(node.state & kPeriodStart) || !IsPlainJEMode() || node.IsSupplemented())
        return nullptr;
    if (!(node.state & kPeriodPair))
        return "from";
    const PhraseNode* parent = node.parent;
    if (IsRealPhrase(parent) && (parent->state & kPeriodPair) && !CandidateCovers(node, kDuration) &&
        CandidateCovers(*parent, kDuration))
        return "after";
    return "between";
}

}  // namespace

JDTransPos HeadPosition(const PhraseNode& node)
{
    if (node.headPos.IsValid() || node.data.entry == nullptr)
        return node.headPos;
    // The readings follow the entry's patterns unless a pass reordered them: the reading's own
    // pattern decides.
    const PhraseCandidate* reading = node.GetCurrentCandidate();
    const auto& patterns = std::as_const(node.data.entry->patterns).Items();
    if (reading != nullptr && reading->pattern != nullptr && !patterns.empty()) {
        // The patterns lie in one array: the reading's pattern is one of them when its address is
        // inside it (std::less orders addresses of unrelated objects too).
        const JDPattern* first = patterns.data();
        const std::less<const JDPattern*> before;
        if (!before(reading->pattern, first) && before(reading->pattern, first + patterns.size()))
            return JDTransPos{static_cast<int>(reading->pattern - first) + 1, 1};
    }
    return JDTransPos{static_cast<int>(node.selected) + 1, 1};
}

std::int32_t ParticleScoreTenth(std::int32_t score)
{
    return score >= 0 ? (score + 5) / 10 : -((-score + 5) / 10);
}

bool CandidateCovers(const PhraseNode& node, std::int32_t category)
{
    const PhraseCandidate* reading = node.GetCurrentCandidate();
    if (reading == nullptr)
        return false;
    const auto& numbers = reading->features.Numbers();
    return std::any_of(numbers.begin(), numbers.end(),
                       [category](std::int16_t c) { return SemanticFeature::IsSameOrUnder(c, category); });
}

bool FindTranslationByText(const JDEntry& entry, const std::string& text, JDTransPos& pos)
{
    for (std::size_t p = 0; p < entry.patterns.size(); ++p) {
        const JDPattern& pattern = entry.patterns[p];
        for (std::size_t t = 0; t < pattern.transCount && t < pattern.trans.size(); ++t) {
            std::string words;
            pattern.trans[t].GetText(words);
            if (words == text) {
                pos.Set(static_cast<int>(p), static_cast<int>(t));
                return true;
            }
        }
    }
    return false;
}

std::int32_t ChooseParticleTranslation(const PhraseNode* node, const JDEntry* entry, JDTransPos& pos, bool& flag)
{
    flag = false;
    if (node == nullptr || entry == nullptr)
        return 0;
    if (const char* text = PeriodText(*node); text != nullptr && FindTranslationByText(*entry, text, pos)) {
        flag = true;
        return 0;
    }
    const bool adjectival = node->parent != nullptr && node->parent->IsAdjective();
    const bool needsModAdj = adjectival && std::any_of(entry->patterns.begin(), entry->patterns.end(),
                                                       [](const JDPattern& p) { return Has(p.rinfo, 48); });
    HeadNeeds needs;
    if (IsRealPhrase(node->parent))
        needs.head = node->parent;
    std::int32_t best = 1000000;
    int bestIndex = -1;
    for (std::size_t i = 0; i < entry->patterns.size(); ++i) {
        const std::int32_t score = ScorePattern(*node, entry->patterns[i], adjectival, needsModAdj, needs);
        if (score < best) {
            best = score;
            bestIndex = static_cast<int>(i);
        }
    }
    if (bestIndex < 0)
        return 0;
    pos.Set(bestIndex, 0);
    return ParticleScoreTenth(best);
}

void ChooseCaseTranslation(PhraseNode& node)
{
    if (node.caseEntry == nullptr)
        return;
    bool flag = false;
    node.posWord = static_cast<std::uint32_t>(ChooseParticleTranslation(&node, node.caseEntry.get(), node.casePos, flag));
    node.posFlag = flag ? 1 : 0;
}

void ChooseInnerTranslation(PhraseNode& node)
{
    if (node.innerEntry == nullptr)
        return;
    bool flag = false;
    ChooseParticleTranslation(&node, node.innerEntry.get(), node.innerPos, flag);
}

namespace {

// Some pattern of the entry reads more of the head than its reading and period bits: the head's
// text1 (a passive element's keys) or its needs (form codes).
bool PatternsReadHead(const JDEntry& entry)
{
    return std::any_of(entry.patterns.begin(), entry.patterns.end(), [](const JDPattern& p) {
        return (p.passiveElem != nullptr && !p.passiveElem->keys.IsEmpty()) || CodesToFormBits(p.rinfo) != 0;
    });
}

}  // namespace

void ChooseNodeParticleTranslations(PhraseNode& node, std::uint64_t searchNumber)
{
    ChooseCostedParticleTranslations(node, searchNumber);
    ChooseGeneratedParticleTranslations(node);
}

void ReadHeadPattern(PhraseNode& node, std::uint64_t searchNumber)
{
    // The head position is read unset, as for a phrase that has not chosen.
    node.headPos.Clear();
    const PhraseCandidate* reading = node.GetCurrentCandidate();
    node.headPattern = HeadPosition(node).pattern;
    node.headPatternSearch = searchNumber;
    node.headPatternFrame = reading;
    node.headPatternPattern = reading != nullptr ? reading->pattern : nullptr;
    node.headPatternEntry = node.data.entry;
}

namespace {

// All that ChooseParticleTranslation reads of the head when no pattern of entry reads more of it.
// The period word is one of PeriodText's literals: a pointer that differs only chooses again.
PhraseNode::CaseChoiceInputs CaseChoiceInputsOf(const PhraseNode& node, const JDEntry* entry)
{
    return {entry,
            node.GetCurrentCandidate(),
            node.caseCode,
            node.innerCode2,
            node.parent != nullptr && node.parent->IsAdjective(),
            PeriodText(node)};
}

// The case particle's translation that the search numbered searchNumber last chose for node stands:
// no pattern of its entry reads more of the head, and what it was chosen from is unchanged.
bool CaseChoiceStands(const PhraseNode& node, const JDEntry* entry, std::uint64_t searchNumber)
{
    return searchNumber != 0 && node.caseChoiceSearch == searchNumber && node.caseChoiceEntry == entry &&
           !node.caseChoiceReadsHead && node.caseChoiceInputs == CaseChoiceInputsOf(node, entry);
}

}  // namespace

// ChooseCaseTranslation for a structure the search costs. Between two structures most phrases
// keep their reading, and a phrase moved to another head mostly finds one of the same kind: the
// choice stands while what it was chosen from does.
void ChooseSearchCaseTranslation(PhraseNode& node, std::uint64_t searchNumber)
{
    const JDEntry* entry = node.caseEntry.get();
    if (entry == nullptr || CaseChoiceStands(node, entry, searchNumber))
        return;
    if (node.caseChoiceEntry != entry || node.caseChoiceSearch != searchNumber) {
        node.caseChoiceEntry = entry;
        node.caseChoiceReadsHead = PatternsReadHead(*entry);
    }
    const PhraseNode::CaseChoiceInputs inputs = CaseChoiceInputsOf(node, entry);
    ChooseCaseTranslation(node);
    node.caseChoiceSearch = searchNumber;
    node.caseChoiceInputs = inputs;
}

bool RetakeCostedParticleTranslations(PhraseNode& node, std::uint64_t searchNumber)
{
    const PhraseCandidate* reading = node.GetCurrentCandidate();
    if (node.data.entry != nullptr &&
        (reading == nullptr || node.headPatternSearch != searchNumber || node.headPatternFrame != reading ||
         node.headPatternPattern != reading->pattern || node.headPatternEntry != node.data.entry))
        return false;
    if (const JDEntry* entry = node.caseEntry.get(); entry != nullptr && !CaseChoiceStands(node, entry, searchNumber))
        return false;
    if (node.data.entry != nullptr)
        node.headPos = JDTransPos{node.headPattern, 1};
    return true;
}

void ChooseGeneratedParticleTranslations(PhraseNode& node)
{
    ChooseAdverbSense(node);
    ChooseWholeSense(node);
    ChooseInnerTranslation(node);
    if (node.extraPositions.size() < node.extraCodes.size())
        node.extraPositions.resize(node.extraCodes.size());
    for (std::size_t i = 0; i < node.extraCodes.size(); ++i) {
        JDTransPos pos;
        ChooseExtraParticleTranslation(node, i, pos);
        node.extraPositions[i] = pos;
    }
}

void FillParticleWords(const JDEntry& entry, const JDTransPos& pos, ParticleWords& out)
{
    const JDPattern* pattern = entry.GetPatternAt(pos);
    const JDTrans* trans = entry.GetTransAt(pos);
    if (pattern == nullptr || trans == nullptr)
        return;
    out = ParticleWords{};
    out.pattern = pattern;
    out.trans = trans;
    bool slotSeen = false;
    for (const JDTransElem& elem : trans->elems) {
        if (elem.word == nullptr) {
            slotSeen = true;
            const bool noIndef = Has(elem.ginfo, 0x20);
            const bool noDef = Has(elem.ginfo, 0x21);
            if (noIndef && noDef) {
                out.articleRule = 3;
            } else if (noIndef) {
                // "during installation", "during the upgrade of the package": never "a", and "the"
                // where the noun asks for it.
                out.articleRule = 1;
            } else {
                for (std::int32_t code : elem.ginfo) {
                    if (code == 0x23)
                        out.articleRule = 5;
                    else if (code == 0x22)
                        out.articleRule = 6;
                }
            }
            if (Has(elem.ginfo, 0x19))
                out.numberRule = 2;
            continue;
        }
        std::string& text = slotSeen ? out.after : out.before;
        if (!elem.word->text.empty()) {
            if (!text.empty())
                text += ' ';
            text += elem.word->text;
        }
        if (elem.word->epos != 0 || !elem.ginfo.empty())
            (slotSeen ? out.afterElement : out.beforeElement) = &elem;
        for (std::int32_t code : elem.ginfo)
            if (GenInfo::IsIn58Set(code))
                out.posCode = code;
    }
}

namespace {

// GetParticleWords; without changeable (node itself when given) the node keeps its case and
// positions, and a changed code is read from its built-in entry alone.
void CollectParticleWords(const PhraseNode& node, PhraseNode* changeable, const ParticleContext* context,
                          ParticleWords& out)
{
    out = ParticleWords{};
    const JDEWord* headWord = HeadWord(node);
    const std::int32_t original = node.caseCode != 0 ? node.caseCode : node.secondCaseCode;
    std::int32_t code = original;
    if (IsPlainJEMode() && code == 0 && (node.state & kPeriodPhrase))
        code = 0x100;
    const auto finish = [&] {
        out.caseCode = original;
        if (IsJCMode()) {
            const std::size_t mark = out.before.find("__");
            if (mark != std::string::npos) {
                out.after = out.before.substr(mark + 2);
                out.before.resize(mark);
            }
        }
    };
    bool skipToCase = false;
    if (node.posFlag == 0 && context != nullptr && (context->mode == 1 || context->mode == 2)) {
        if (code == 0x103 || code == 0x107 || (code == 0x10B && IsJCMode())) {
            out.before = "by";
            return finish();
        }
        skipToCase = code == 0x10B;
    }
    if (!skipToCase) {
        if (code == 0 && (headWord == nullptr || headWord->GetAttr(0) == nullptr))
            return finish();
        if (code == 0x100 && context != nullptr && context->hasParticle)
            code = context->particleCode;
    }
    if (!IsJKMode() && code == 0x102)
        code = 0x104;
    if (node.posFlag != 0) {
        if (node.caseEntry != nullptr)
            FillParticleWords(*node.caseEntry, node.casePos, out);
        return finish();
    }
    const std::int32_t attrCode = code == 0x103 || code == 0x10D || code == 0x10F ? 0x103 : code;
    const std::string* attr = headWord != nullptr ? headWord->GetAttr(attrCode) : nullptr;
    if (attr != nullptr)
        out.before = *attr;
    if (!(node.state & kPeriodPhrase)) {
        if (attr != nullptr)
            return finish();
        // 2005年6月6日にリリースされた is released "on June 6, 2005", not "to" it.
        if (const char* time = IsPlainJEMode() && attrCode == 0x103 && code == original ? TimePointPreposition(node)
                                                                                          : nullptr) {
            out.before = time;
            return finish();
        }
        if (const char* place = IsPlainJEMode() && code == 0x103 && code == original ? PlaceOfBeingPreposition(node)
                                                                                     : nullptr) {
            out.before = place;
            return finish();
        }
        if (code != original) {
            const JDEntry* builtin = GetBuiltinCaseEntry(code);
            if (changeable != nullptr) {
                changeable->SetCase(code, builtin, false);
                ChooseCaseTranslation(*changeable);
            } else if (builtin != nullptr) {
                JDTransPos pos;
                bool flag = false;
                ChooseParticleTranslation(&node, builtin, pos, flag);
                FillParticleWords(*builtin, pos, out);
                return finish();
            }
        }
        if (node.caseEntry != nullptr)
            FillParticleWords(*node.caseEntry, node.casePos, out);
        return finish();
    }
    const JDEntry* fromTo = GetBuiltinEntry(kFromToEntry);
    if (fromTo == nullptr)
        return finish();
    JDTransPos pos{1, 1};
    if (IsPlainJEMode() && (node.state & kPeriodPair)) {
        const char* text = "and";
        const PhraseNode* first = node.FirstChild();
        while (IsRealPhrase(first) && !(first->state & kPeriodPair))
            first = first->next;
        if (IsRealPhrase(first) && !CandidateCovers(*first, kDuration) && CandidateCovers(node, kDuration))
            text = "during";
        JDTransPos found;
        if (FindTranslationByText(*fromTo, text, found))
            pos = found;
    }
    FillParticleWords(*fromTo, pos, out);
    finish();
}

}  // namespace

void GetParticleWords(PhraseNode& node, const ParticleContext* context, int, ParticleWords& out)
{
    CollectParticleWords(node, &node, context, out);
}

const ParticleWords& GetParticleWordsCached(PhraseNode& node, const ParticleContext* context, int unused)
{
    static ParticleWords cached;
    GetParticleWords(node, context, unused, cached);
    return cached;
}

bool HasPeriodWords(PhraseNode* node, const char* word, const char* second)
{
    if (node == nullptr || word == nullptr || second == nullptr)
        return false;
    const ParticleWords& words = GetParticleWordsCached(*node, nullptr, 0);
    return words.before == word && words.after == second;
}

ParticleWords PeekParticleWords(const PhraseNode& node)
{
    ParticleWords words;
    CollectParticleWords(node, nullptr, nullptr, words);
    return words;
}

bool SiblingTranslationTest(const PhraseNode& a, const PhraseNode& b)
{
    // The cost walk must not change the structure it costs: the words are read without moving a case.
    const ParticleWords wordsA = PeekParticleWords(a);
    return !wordsA.before.empty() && wordsA.before == PeekParticleWords(b).before;
}
