/*
 * Answers questions about dictionary entries already held in memory: where a pattern or
 * translation sits, which element heads a translation, where a pattern came from in the source,
 * and what plain English texts an entry offers. An entry owns patterns, a pattern owns
 * translations, and a translation is a row of elements that carry either a word or a case number.
 * Collecting equivalents walks a chain of entries down through those levels, with option bits
 * deciding what is filtered out at each one. Most of the code just reads; choosing a head element
 * and assigning cases change the object.
 */
#include "entry/JDEntry.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "text/SJISText.h"

#include <algorithm>

namespace {

constexpr int kNoun = 16;
constexpr int kVerb = 33;
constexpr int kAdjective = 34;
constexpr int kAdverb = 48;
constexpr int kEposN = 65;
constexpr int kEposV = 71;
constexpr int kNegPred = 8;
constexpr int kTranPP = 999;
constexpr int kOverwrite = 1000;
constexpr int kDisabled = 1001;

// Generation information that keeps a translation out of the plain equivalents.
constexpr int kPlainExclusions[] = {41, 56, 50, 51, 52, 53, 54, 55, 80, 0};

bool Holds(const std::vector<std::int32_t>& list, std::int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The -1 for an element without a word keeps it apart from a word whose epos is 0, a difference
// ChooseElem depends on.
int EposOf(const JDTransElem& elem)
{
    return elem.word ? elem.word->epos : -1;
}

bool IsExcludedGinfo(std::int32_t value)
{
    for (const int* p = kPlainExclusions; *p; ++p)
        if (*p == value)
            return true;
    return false;
}

}  // namespace

const JDPattern* JDEntry::GetPatternAt(const JDTransPos& pos) const
{
    // Positions count from 1, so pattern 3 is patterns[2]; 0 or a number past the end gives null.
    if (!pos.IsValid() || pos.pattern < 1 || static_cast<std::size_t>(pos.pattern - 1) >= patterns.size())
        return nullptr;
    return &patterns[pos.pattern - 1];
}

const JDTrans* JDEntry::GetTransAt(const JDTransPos& pos) const
{
    const JDPattern* pattern = GetPatternAt(pos);
    // Rejecting numbers below 1 keeps the subtraction from wrapping to a huge unsigned index.
    if (!pattern || pos.trans < 1)
        return nullptr;
    return pattern->GetTrans(static_cast<std::size_t>(pos.trans - 1));
}

// Takes and returns indexes from 0, unlike JDTransPos. Pass the last result plus one to find the
// next match; -1 means none.
int JDEntry::FindPatternWithAttr(std::int32_t code, int from) const
{
    // A negative start would turn into a huge std::size_t in the loop below.
    if (from < 0)
        return -1;
    for (std::size_t i = from; i < patterns.size(); ++i)
        if (Holds(patterns[i].rinfo, code))
            return static_cast<int>(i);
    return -1;
}

int JDEntry::FindPatternWithCode(std::int32_t code, int from) const
{
    if (from < 0)
        return -1;
    for (std::size_t i = from; i < patterns.size(); ++i)
        if (patterns[i].jspec == code)
            return static_cast<int>(i);
    return -1;
}

bool JDEntry::HasOverwritePattern() const
{
    return FindPatternWithAttr(kOverwrite, 0) >= 0;
}

bool JDEntry::HasDisabledPattern() const
{
    return FindPatternWithAttr(kDisabled, 0) >= 0;
}

bool JDEntry::HasProperNounPattern() const
{
    return classCode == kNoun &&
           std::any_of(patterns.begin(), patterns.end(), [](const JDPattern& p) { return p.nounType != 0; });
}

const JDTrans* JDPattern::GetTrans(std::size_t i) const
{
    return i <= transCount && i < trans.size() ? &trans[i] : nullptr;
}

JDTrans* JDPattern::GetTrans(std::size_t i)
{
    return i <= transCount && i < trans.size() ? &trans[i] : nullptr;
}

bool JDPattern::IsNumeralSuffix() const
{
    return IsCode7002() && features.AnyOf(&SemanticFeature::IsNUM);
}

// Complements IsNumeralSuffix: a pattern for which IsCode7002() holds satisfies exactly one of the
// two.
bool JDPattern::IsPlainSuffix() const
{
    return IsCode7002() && !features.AnyOf(&SemanticFeature::IsNUM);
}

// Scans from the back, so the last matching code wins: {66, 87, 8} gives 87. 0 means no such code.
std::int32_t JDPattern::GetModifierCode() const
{
    for (auto it = rinfo.rbegin(); it != rinfo.rend(); ++it)
        if ((*it >= 66 && *it <= 71) || *it == 87)
            return *it;
    return 0;
}

namespace {

void SourceRef(const JDPattern& pattern, bool withLine, std::string& out)
{
    out.clear();
    const char* name = jdcode_name(pattern.srcFile);
    const std::string file = name ? name : "";
    // Patterns of any other origin get the bare file name, without a directory.
    const bool system = pattern.origin.kind == 1 && pattern.origin.slot >= 0 && pattern.origin.number >= 0;
    if (system && file.compare(0, 3, "jt/") != 0) {
        if (IsJCMode())
            out = "jc/sys/";
        else if (IsJKMode())
            out = "jk/sys/src/";
        else if (IsJTMode())
            out = "jt/sys/src/";
        else
            out = "je/sys/src/";
    }
    out += file;
    if (withLine && pattern.srcLine != 0)
        out += ":" + std::to_string(pattern.srcLine);
}

}  // namespace

void JDPattern::GetSourceRef(std::string& out) const
{
    SourceRef(*this, true, out);
}

void JDPattern::GetSourceFileRef(std::string& out) const
{
    SourceRef(*this, false, out);
}

void JDCaseElem::AssignCases(const std::int32_t* list)
{
    cases.clear();
    // The list ends at its first value of 0 or less, or after 30 values: {260, 259, 0, 5} stores
    // two cases. A null list just leaves cases empty.
    for (int i = 0; list && i < 30 && list[i] > 0; ++i)
        cases.push_back(list[i]);
}

bool JDCaseElem::HasCase(std::int32_t code) const
{
    return std::find(cases.begin(), cases.end(), code) != cases.end();
}

// Sets current to the index of the head element, by rules that depend on category. With no
// elements it stays 0, so callers must check for an empty list before indexing.
void JDTrans::ChooseElem(std::int32_t category)
{
    current = 0;
    const int n = static_cast<int>(elems.size());
    if (n == 0)
        return;
    auto lastWith = [&](auto pred) {
        for (int i = n - 1; i >= 0; --i)
            if (pred(EposOf(elems[i])))
                return i;
        return -1;
    };
    if (category == kNoun) {
        int i = lastWith([](int e) { return e == 65 || e == 66 || e == 67 || e == 90 || e == 91; });
        if (i < 0) {
            i = lastWith([](int e) { return e == 0; });
            // Changes the word itself, so later readers see a noun. The word pointer is set here,
            // because an element without one has epos -1 and cannot match 0.
            if (i >= 0)
                elems[i].word->epos = kEposN;
        }
        // Without any candidate the last element is taken, even if it has no word.
        current = i >= 0 ? i : n - 1;
        return;
    }
    if (category == kAdverb) {
        const int i = lastWith([](int e) { return e == 76; });
        current = i >= 0 ? i : n - 1;
        return;
    }
    // For other categories the last 75, 92 or 83 wins, then the first 71, then the first element
    // with a word. Epos values 71, 0, 75 give index 2; 71, 0, 71 give index 0.
    int i = lastWith([](int e) { return e == 75 || e == 92 || e == 83; });
    for (int k = 0; i < 0 && k < n; ++k)
        if (EposOf(elems[k]) == kEposV)
            i = k;
    for (int k = 0; i < 0 && k < n; ++k)
        if (elems[k].word)
            i = k;
    current = i >= 0 ? i : 0;
}

const JDTransElem* JDTrans::FindElem(std::int32_t number) const
{
    if (number == 0)
        return nullptr;
    for (const JDTransElem& elem : elems)
        if (!elem.word && elem.caseNo >= 1 && elem.caseNo == number)
            return &elem;
    return nullptr;
}

void JDTrans::GetText(std::string& out) const
{
    out.clear();
    for (const JDTransElem& elem : elems) {
        if (!elem.word)
            continue;
        // Looking at both sides avoids doubled or leading blanks: "take", "", "off" gives "take
        // off".
        if (!out.empty() && !elem.word->text.empty())
            out += ' ';
        out += elem.word->text;
    }
}

namespace {

bool PatternIsPlainCandidate(const JDPattern& pattern)
{
    if (pattern.IsCode7002() || Holds(pattern.rinfo, kNegPred))
        return false;
    // A case slot that names particles but has no semantic features rules the whole pattern out.
    return std::none_of(pattern.caseElems.begin(), pattern.caseElems.end(),
                        [](const JDCaseElem& c) { return !c.particles.IsEmpty() && c.features.Numbers().empty(); });
}

bool TransIsPlainShape(const JDPattern& pattern, const JDTrans& trans, std::int32_t entryClass)
{
    if (Holds(trans.rinfo, kTranPP))
        return false;
    const auto& e = trans.elems;
    // A verb translation must open with a bare slot directly followed by a word with epos 71.
    if (entryClass == kVerb)
        return e.size() >= 2 && e[0].IsBareSlot() && EposOf(e[1]) == kEposV;
    // With case slots, an adjective needs a bare slot, "be" and at least one more element; without
    // them any shape passes.
    if (entryClass == kAdjective && !pattern.caseElems.empty())
        return e.size() >= 3 && e[0].IsBareSlot() && e[1].word && e[1].word->text == "be" &&
               e[1].word->epos == kEposV;
    return true;
}

// The text of one translation; false when the plain-only option rules it out.
bool EquivalentText(const JDTrans& trans, std::int32_t entryClass, unsigned options, std::string& text)
{
    const bool plain = options & kJDEquivPlainOnly;
    const auto& e = trans.elems;
    text.clear();
    for (std::size_t i = 0; i < e.size(); ++i) {
        const JDTransElem& elem = e[i];
        // One excluded code on any element, even one without a word, drops the whole translation.
        // The text may then be half built, so callers must discard it on false.
        if (plain && std::any_of(elem.ginfo.begin(), elem.ginfo.end(), IsExcludedGinfo))
            return false;
        if (!elem.word)
            continue;
        const JDEWord& word = *elem.word;
        if (plain) {
            if (word.text.find_first_of("@|") != std::string::npos)
                return false;
            if ((entryClass == kVerb || entryClass == kAdjective) &&
                (word.epos == 90 || word.epos == 93 || word.epos == 91 || word.epos == 92))
                return false;
            // A word directly followed by the slot of its own case number is left out, while the
            // rest of the translation is kept.
            if (elem.caseNo != 0 && i + 1 < e.size() && !e[i + 1].word && e[i + 1].caseNo == elem.caseNo)
                continue;
        }
        // Drops only a "be" that would open the text and stands right before a word with epos 75:
        // "be", "happy" becomes "happy".
        if ((options & kJDEquivDropBe) && text.empty() && word.text == "be" && i + 1 < e.size() &&
            EposOf(e[i + 1]) == 75)
            continue;
        if (!text.empty())
            text += ' ';
        text += word.text;
        // Codes are joined by slashes with one to close: two codes A and B after "go" give
        // "go/A/B/".
        if ((options & kJDEquivWithGinfo) && !elem.ginfo.empty()) {
            for (std::int32_t g : elem.ginfo)
                text += "/" + JDCodeSymbol(jdcode_by_value(g, JDF_GINFO));
            text += "/";
        }
    }
    return true;
}

}  // namespace

// Appends to out without clearing it, so results of several patterns can pile up. Relies on
// transCount not exceeding the size of trans.
void JDPatternCollectEquivalents(const JDPattern& pattern, std::int32_t entryClass, std::list<JDEquivalent>& out,
                                 std::size_t patternIndex, unsigned options)
{
    const bool plain = options & kJDEquivPlainOnly;
    if (plain && !PatternIsPlainCandidate(pattern))
        return;
    for (std::uint32_t t = 0; t < pattern.transCount; ++t) {
        const JDTrans& trans = pattern.trans[t];
        if (plain && !TransIsPlainShape(pattern, trans, entryClass))
            continue;
        std::string text;
        if (!EquivalentText(trans, entryClass, options, text))
            continue;
        if (text.empty() && !(options & kJDEquivKeepEmpty))
            continue;
        JDEquivalent item{text, {}};
        // The position uses the index in the pattern, not the count of results, so skipped
        // translations leave gaps.
        item.pos.Set(static_cast<int>(patternIndex), static_cast<int>(t));
        out.push_back(item);
    }
}

void JDEntry::CollectEquivalents(const JDEntry& head, std::list<JDEquivalent>& out, unsigned options)
{
    out.clear();
    for (const JDEntry* e = &head; e; e = e->next)
        for (std::size_t i = 0; i < e->patterns.size(); ++i)
            JDPatternCollectEquivalents(e->patterns[i], head.classCode, out, i, options);
}

int JDGetJoinBefore(const std::string& word)
{
    // Something must stand before the two-character mark: "a-@" gives 1, "a+@" gives 2, and a bare
    // "-@" gives 0.
    if (word.size() < 3)
        return 0;
    const std::string tail = word.substr(word.size() - 2);
    return tail == "-@" ? 1 : tail == "+@" ? 2 : 0;
}

int JDGetJoinAfter(const std::string& word)
{
    // Comparing from offset 0 is valid even for an empty word, which gives 0.
    if (word.compare(0, 2, "@-") == 0)
        return 1;
    if (word.compare(0, 2, "@+") == 0)
        return 2;
    return 0;
}
