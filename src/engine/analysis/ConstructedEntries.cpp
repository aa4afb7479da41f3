/*
 * Builds dictionary entries in memory from short literal lists. Small helpers turn the lists into
 * translations and case elements, pattern builders combine these into frames, and MakeEntry wraps
 * a frame in an entry and stamps its origin. The copula frames and the nominaliser no first look
 * for a built-in entry to copy and fall back to a frame made here.
 */
#include "analysis/ConstructedEntries.h"

#include "analysis/AnalysisSettings.h"
#include "analysis/BuiltinEntries.h"
#include "analysis/JEKakari.h"
#include "text/SJISText.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kEposNoun = 0x41;
constexpr std::int32_t kEposVerb = 0x47;
constexpr std::int32_t kKindNoun = 0x10;
constexpr std::int32_t kKindClause = 0x7F;
constexpr int kDiv = 1;
constexpr int kCon = 2;
constexpr int kHum = 6;
constexpr int kAbs = 48;
constexpr std::int32_t kGinfoCaus = 44;
constexpr std::int32_t kGinfoCausPas = 45;
constexpr std::int32_t kGinfoCausTo = 46;
constexpr std::int32_t kGinfoReqTo = 47;
constexpr std::int32_t kGinfoCopulaClause = 17;

// One element of a translation: a slot (word empty) or a word.
struct Piece {
    std::int32_t slot = 0;
    const char* word = nullptr;
    std::int32_t epos = 0;
    std::int32_t code = 0;
};

JDTrans MakeTrans(std::initializer_list<Piece> pieces)
{
    JDTrans trans;
    for (const Piece& piece : pieces) {
        JDTransElem elem;
        elem.caseNo = piece.slot;
        if (piece.word != nullptr) {
            elem.word = std::make_unique<JDEWord>();
            elem.word->text = piece.word;
            elem.word->epos = piece.epos;
            // Read before the push, so the size is the index this element will get. For "1 be 2"
            // current becomes 1; with several words the last one wins, and with none it keeps its
            // default.
            trans.current = static_cast<std::int32_t>(trans.elems.size());
        }
        // Code 0 stands for no code and leaves ginfo empty.
        if (piece.code != 0)
            elem.ginfo.push_back(piece.code);
        trans.elems.push_back(std::move(elem));
    }
    return trans;
}

JDCaseElem MakeCaseElem(std::int32_t kind, std::initializer_list<int> categories, std::initializer_list<std::int32_t> cases)
{
    JDCaseElem elem;
    elem.pos = kind;
    for (int category : categories)
        elem.features.Add(category);
    elem.SetCases(IntCodeSet(cases));
    return elem;
}

std::unique_ptr<JDEntry> MakeEntry(JDPattern pattern)
{
    auto entry = std::make_unique<JDEntry>();
    entry->patterns.push_back(std::move(pattern));
    StampEntryOrigin(*entry);
    return entry;
}

// A pattern of one translation "1 word 2" over a ga slot of people and a clause slot.
JDPattern CausativePattern(std::vector<JDTrans> translations)
{
    JDPattern pattern;
    pattern.SetCaseElems({MakeCaseElem(kKindNoun, {kDiv, kHum}, {0x101}), MakeCaseElem(kKindClause, {}, {})});
    pattern.SetTranslations(std::move(translations));
    return pattern;
}

std::unique_ptr<JDEntry> CopulaClauseEntry(std::int32_t builtinCode)
{
    // Plain mode skips the lookup; in the other modes a missing built-in entry leads to the same
    // handmade frame. The result is a copy because the caller owns it, while the built-in one
    // stays where it is.
    if (!IsPlainJEMode())
        if (const JDEntry* builtin = GetBuiltinEntry(builtinCode))
            return std::make_unique<JDEntry>(*builtin);
    JDPattern pattern;
    pattern.SetCaseElems({MakeCaseElem(kKindNoun, {kAbs}, {0x201}), MakeCaseElem(kKindClause, {}, {})});
    pattern.SetTranslations({MakeTrans({{1}, {0, "be", kEposVerb}, {2, nullptr, 0, kGinfoCopulaClause}})});
    return MakeEntry(std::move(pattern));
}

std::unique_ptr<JDEntry> ThingEntry(std::int32_t jspec, std::initializer_list<int> categories)
{
    // This pattern has no case elements: it is told apart by jspec and its categories, and its
    // translation is a single word.
    JDPattern pattern;
    pattern.jspec = jspec;
    for (int category : categories)
        pattern.features.Add(category);
    pattern.SetTranslations({MakeTrans({{0, "thing", kEposNoun}})});
    return MakeEntry(std::move(pattern));
}

}  // namespace

std::unique_ptr<JDEntry> BuildCausativeEntry(std::uint32_t mode)
{
    // Matters for the want and would-like frames alone: mode 0x02 gives "want" with kGinfoCausTo,
    // mode 0x12 the same word with kGinfoReqTo.
    const std::int32_t toCode = (mode & 0x10) ? kGinfoReqTo : kGinfoCausTo;
    std::unique_ptr<JDEntry> entry;
    const std::uint32_t kind = mode & 0xF;
    // Compares the whole mode, not its low digit, so 0x10 is not the full causative; it falls
    // through to the last branch.
    if (mode == 0) {
        // The patent setting swaps the first two translations. "have" follows in either case,
        // twice, because its two versions carry different codes on the clause slot.
        const bool patent = IsPatentAnalysis();
        entry = MakeEntry(CausativePattern({MakeTrans({{1}, {0, patent ? "make" : "let", kEposVerb}, {2, nullptr, 0, kGinfoCaus}}),
                                            MakeTrans({{1}, {0, patent ? "let" : "make", kEposVerb}, {2, nullptr, 0, kGinfoCaus}}),
                                            MakeTrans({{1}, {0, "have", kEposVerb}, {2, nullptr, 0, kGinfoCaus}}),
                                            MakeTrans({{1}, {0, "have", kEposVerb}, {2, nullptr, 0, kGinfoCausPas}})}));
        // Headword, class and conjugation type are set for this frame and the next one; the
        // remaining branches leave them at their defaults.
        entry->headword = "\x82\xB3\x82\xB9";  // させ
        entry->classCode = 0x2001;
        entry->conjType = 1;
    } else if (kind == 1) {
        entry = MakeEntry(CausativePattern({MakeTrans({{1}, {0, "have", kEposVerb}, {2, nullptr, 0, kGinfoCaus}}),
                                            MakeTrans({{1}, {0, "have", kEposVerb}, {2, nullptr, 0, kGinfoCausPas}})}));
        entry->headword = "\x82\xE0\x82\xE7";  // もら
        entry->classCode = 0x2003;
        entry->conjType = 10;
    } else if (kind == 2) {
        entry = MakeEntry(CausativePattern({MakeTrans({{1}, {0, "want", kEposVerb}, {2, nullptr, 0, toCode}})}));
    } else if (kind == 3) {
        entry = MakeEntry(CausativePattern({MakeTrans({{1}, {0, "would like", kEposVerb}, {2, nullptr, 0, toCode}})}));
    } else {
        // Takes low digits 0 and 4 to 15 of a nonzero mode, with one translation in place of the
        // four of mode 0.
        entry = MakeEntry(CausativePattern({MakeTrans({{1}, {0, IsPatentAnalysis() ? "make" : "let", kEposVerb}, {2, nullptr, 0, kGinfoCaus}})}));
    }
    return entry;
}

std::unique_ptr<JDEntry> NewCopulaKaradaEntry()
{
    return CopulaClauseEntry(0x7FFF0005);
}

std::unique_ptr<JDEntry> NewCopulaTamedaEntry()
{
    return CopulaClauseEntry(0x7FFF0006);
}

std::unique_ptr<JDEntry> NewJuntaiNoEntry()
{
    // Asked for in plain mode too, unlike the copula entries. The fallback carries jspec 0x203 and
    // two categories.
    if (const JDEntry* builtin = GetBuiltinEntry(0xA01))
        return std::make_unique<JDEntry>(*builtin);
    return ThingEntry(0x203, {kAbs, kCon});
}

std::unique_ptr<JDEntry> NewKotoEntry()
{
    // Does not consult the built-in entries; it differs from the fallback for no in its jspec and
    // in having one category.
    return ThingEntry(0x201, {kAbs});
}
