/*
 * Rebuilds the dictionary words of a person's name when an expression rule joins its parts, and
 * holds two text helpers that stand apart from that work. Both merge functions check how many
 * words they were given, choose by noun type or gender, and copy a dictionary entry before
 * changing it. A copy is changed first, then frozen, then handed to a word reference, and
 * MergeExprWordRefs puts the words into the rule context. A refusal goes through Fail. The target
 * language mode decides where the family name may stand in a translation.
 */
#include "numexpr/ExprNameWords.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "entry/JDEntry.h"
#include "text/SJISText.h"

namespace {

// Compared with the nounType numbers of dictionary patterns, so renumbering a value here would
// change which readings pair up.
enum NounType {
    kProper = 1,
    kSei = 2,
    kMei = 3,
    kSeiJp = 4,
    kMeiJp = 5,
    kSeiCn = 6,
    kMeiCn = 7,
    kSeiKr = 8,
    kMeiKr = 9,
};

// A plain kSei or kMei pairs with the plain or a suffixed type on the other side. A suffixed type
// pairs only with the plain one or with its own suffix, and kProper only with itself. So kSei with
// kMeiCn fits, but kSeiJp with kMeiCn does not.
bool Fits(int f, int m)
{
    return (f == kSei && (m == kMei || m == kMeiJp || m == kMeiCn)) || (f == kSeiJp && (m == kMei || m == kMeiJp)) ||
           (f == kSeiCn && (m == kMei || m == kMeiCn)) || (f == kSeiKr && m == kMei) ||
           ((f == kSei || f == kSeiKr) && m == kMeiKr) || (f == kProper && m == kProper);
}

// Meant for a pair that Fits has accepted: the result is then true exactly when at least one side
// has a Cn or Kr type. That is why kSeiKr needs no test of its own beyond the one with kMei.
bool IsEastAsian(int f, int m)
{
    return f == kSeiCn || m == kMeiCn || (f == kSeiKr && m == kMei) || m == kMeiKr;
}

void AddCode(std::vector<std::int32_t>& codes, std::int32_t code)
{
    if (std::find(codes.begin(), codes.end(), code) == codes.end())
        codes.push_back(code);
}

// Steps by whole characters, because a Shift-JIS character may take two bytes and a one-byte step
// could land inside it. An empty text does not count as katakana.
bool IsKatakanaText(const std::string& text)
{
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size();) {
        SJISChar c;
        c.Set(text.c_str() + i);
        if (!c.IsKatakana())
            return false;
        i += c.Length();
    }
    return true;
}

// Gives the merge functions one exit for refusals, so that none of them leaves words behind in the
// context.
bool Fail(ExprRuleContext* ctx)
{
    ctx->SetWords(nullptr);
    return false;
}

// The translations of a name pattern made from its count translations own (taken from the pattern):
// each with an element that stands for the family name (case element 1), after the given name's own
// elements, before them, or both in that order.
std::vector<JDTrans> NameTranslations(std::vector<JDTrans> own, std::size_t count, bool familyFirstOnly,
                                      bool koreanEastAsian)
{
    // The vector can be longer than the number of real translations; cutting it keeps a surplus
    // slot from becoming a name translation. The min keeps a larger count from adding empty ones.
    own.resize(std::min(own.size(), count));
    JDTransElem family;
    family.caseNo = 1;
    if (koreanEastAsian)
        family.ginfo.push_back(kExprGinfoNosp);
    std::vector<JDTrans> out;
    // With room for the spare slot the pattern adds.
    out.reserve((familyFirstOnly ? 1 : 2) * own.size() + 1);
    // Takes its translation by value, so the caller's one stays unchanged unless it is moved in.
    auto withFamily = [&](JDTrans t, bool first) {
        if (first)
            t.elems.insert(t.elems.begin(), family);
        else
            t.elems.push_back(family);
        // The code belongs on whichever element now leads the translation, so this must come after
        // the insertion: the family element when it is first, otherwise the given name's first
        // element.
        if (IsJTMode() && !IsJCMode() && !IsJKMode() && !t.elems.empty())
            AddCode(t.elems.front().ginfo, kExprGinfoSp);
        return t;
    };
    if (!familyFirstOnly)
        for (const JDTrans& t : own)
            out.push_back(withFamily(t, false));
    // Moves the translations out of own, so this loop has to run after the copying one above. That
    // also puts the family-last forms ahead of the family-first ones in the result.
    for (JDTrans& t : own)
        out.push_back(withFamily(std::move(t), true));
    return out;
}

}  // namespace

// A blank is only remembered when seen and is written just before the next other character. Blanks
// at the start are forgotten because out is still empty, and those at the end because nothing
// follows, so "  a  b " becomes "a b".
void SqueezeBlanks(std::string& text)
{
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    text = out;
}

bool EndsWithAdminUnit(const ExprRuleContext* ctx, int i)
{
    static const char* const kUnits[] = {"\x93\x73", "\x93\xB9", "\x95\x7B", "\x8C\xA7", "\x8E\x73",
                                         "\x92\xAC", "\x91\xBA", "\x8C\x53", "\x8B\xE6"};  // 都道府県市町村郡区
    std::string source;
    GetExprItemSource(ctx, i, source);
    for (const char* unit : kUnits)
        if (SJISEndsWith(source, unit))
            return true;
    return false;
}

bool MergeNameWordRefs(ExprRuleContext* ctx, const ExprWordRef* name, const ExprWordRef* title)
{
    const int names = CountExprWordRefs(name);
    if (names == 0 || CountExprWordRefs(title) != 1)
        return Fail(ctx);
    int gender = 0;
    // Searches from the last word back, so the later word decides when several have a gender;
    // within a word the first pattern with one wins. Genders 1, 2, 0 over three words give 2.
    for (int w = names - 1; w >= 0 && gender == 0; --w)
        for (const JDPattern& pattern : name[w].entry->patterns)
            if (pattern.gender != 0) {
                gender = pattern.gender;
                break;
            }
    const ExprWordRef* titleWord = title;
    const JDEntry& titleEntry = *title[0].entry;
    const bool genderless = std::any_of(titleEntry.patterns.begin(), titleEntry.patterns.end(),
                                        [](const JDPattern& p) { return p.gender == 0; });
    if (gender != 0 && genderless) {
        // The title's entry is const and belongs to the dictionary, so the gender goes into a
        // copy. Patterns that already have a gender keep it, even when it differs from the name's.
        auto copy = std::make_unique<JDEntry>(titleEntry);
        for (JDPattern& pattern : copy->patterns)
            if (pattern.gender == 0)
                pattern.gender = gender;
        copy->patterns.Freeze();
        titleWord = NewExprWordRef(copy.release(), title[0].start, title[0].length);
    }
    MergeExprWordRefs(ctx, name, titleWord);
    return true;
}

bool MergeFullNameWords(ExprRuleContext* ctx, const ExprWordRef* family, const ExprWordRef* given, bool dotted)
{
    if (CountExprWordRefs(family) != 1 || CountExprWordRefs(given) != 1 || family[0].entry->patterns.empty())
        return Fail(ctx);
    const JDEntry& familyEntry = *family[0].entry;
    const JDEntry& givenEntry = *given[0].entry;
    int f = -1;
    int m = -1;
    // The family's pattern order comes first, then the given name's, and the first fit ends the
    // search. With family types kSeiCn, kSei and given types kMeiJp, kMei, the result is f = 0 and
    // m = 1, although kSei with kMeiJp would fit too. A given entry without patterns leaves f at
    // -1.
    for (std::size_t i = 0; i < familyEntry.patterns.size() && f < 0; ++i)
        for (std::size_t j = 0; j < givenEntry.patterns.size(); ++j)
            if (Fits(familyEntry.patterns[i].nounType, givenEntry.patterns[j].nounType)) {
                f = static_cast<int>(i);
                m = static_cast<int>(j);
                break;
            }
    if (f < 0)
        return Fail(ctx);
    if (dotted && !IsKatakanaText(familyEntry.headword + givenEntry.headword))
        return Fail(ctx);
    const int fType = familyEntry.patterns[f].nounType;
    const int mType = givenEntry.patterns[m].nounType;
    const bool eastAsian = IsEastAsian(fType, mType);

    // A family word of one reading (and no further entry, which a copy would not keep) stays as it
    // is: the word refers to the entry itself, which outlives the results.
    std::unique_ptr<JDEntry> familyCopy;
    if (familyEntry.patterns.size() > 1 || familyEntry.next) {
        familyCopy = std::make_unique<JDEntry>(familyEntry);
        // The other readings are marked rather than removed, so the index f stays valid.
        for (std::size_t i = 0; i < familyCopy->patterns.size(); ++i)
            if (static_cast<int>(i) != f)
                AddCode(familyCopy->patterns[i].rinfo, kExprRinfoIgnore);
    }

    auto givenCopy = std::make_unique<JDEntry>(givenEntry);
    for (std::size_t j = 0; j < givenCopy->patterns.size(); ++j) {
        JDPattern& pattern = givenCopy->patterns[j];
        if (static_cast<int>(j) != m) {
            AddCode(pattern.rinfo, kExprRinfoIgnore);
            continue;
        }
        pattern.jspec = kExprNamePatternCode;
        // The chosen reading gets a single case element for the family name to fill; the elements
        // with caseNo 1 made in NameTranslations refer to it.
        std::vector<JDCaseElem> slots(1);
        JDCaseElem& familySlot = slots.front();
        familySlot.features.Add(6);
        familySlot.rinfo = {kExprRinfoProper, kExprRinfoUnmod};
        pattern.SetCaseElems(std::move(slots));
        // When this is false, each translation yields two: one with the family name last, then one
        // with it first.
        const bool familyFirstOnly = IsJCMode() || IsJKMode() || eastAsian || (fType == kProper && mType == kProper);
        pattern.SetTranslations(NameTranslations(std::move(pattern.trans), pattern.transCount, familyFirstOnly,
                                                 IsJKMode() && eastAsian));
    }

    // Nothing changes the copies from here on: the expressions made of them share their patterns.
    if (familyCopy)
        familyCopy->patterns.Freeze();
    givenCopy->patterns.Freeze();

    int familyLength = family[0].length;
    // When exactly one position lies between the two words, the dot there is counted into the
    // family word so that no gap remains. A family word at 0 of length 3 and a given word at 4
    // make the length 4.
    if (dotted && family[0].start + family[0].length + 1 == given[0].start)
        ++familyLength;
    ExprWordRef* familyWord = familyCopy ? NewExprWordRef(familyCopy.release(), family[0].start, familyLength)
                                         : NewExprWordRef(family[0].entry, family[0].start, familyLength, false);
    ExprWordRef* givenWord = NewExprWordRef(givenCopy.release(), given[0].start, given[0].length);
    MergeExprWordRefs(ctx, familyWord, givenWord);
    return true;
}
