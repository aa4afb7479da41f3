#pragma once

#include "morph/MorphCandidate.h"
#include "morph/MorphLattice.h"
#include "morph/MorphPath.h"
#include "morph/MorphWordCost.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class JDEntry;
class JRegexp;
class MtbFile;
struct JDNotationPattern;

// The costs of one (KOU, ZEN) pair of the connection table: its flag word's FlagCost after a word
// that is not a content word and after one that is, or kRefused and kUnlisted for a negative flag
// word and none.
struct MorphCodeCosts {
    static constexpr std::int16_t kRefused = -30000;
    static constexpr std::int16_t kUnlisted = -29999;
    std::int16_t plain = 0;
    std::int16_t content = 0;
};

// The costs of one ZEN code after a preceding side with several KOU codes: the cheapest of the codes
// that link after a word that is not a content word and after one that is, and the form masks of
// those codes together; MorphCodeCosts::kUnlisted where none of them links.
struct MorphCodeSetCosts {
    std::int16_t plain = MorphCodeCosts::kUnlisted;
    std::int16_t content = MorphCodeCosts::kUnlisted;
    std::uint32_t plainForms = 0;
    std::uint32_t contentForms = 0;
};

// The KOU codes of a preceding side with their form masks.
struct MorphKouCodeList {
    static constexpr int kMaxCodes = 20;
    std::int32_t codes[kMaxCodes];
    std::uint32_t forms[kMaxCodes];
};

// What the connection check reads of a candidate's entries: the ZEN code its first entry (or numeral
// record) names, the KOU code its last one names, their context patterns and inflection-type bits.
// Taken from the marks the first entry got when the candidate was made while they hold it all, else
// read from the entries: a word's entry lies far from it in memory, and the search asks of every word.
struct MorphEntryCodes {
    const JDEntry* first = nullptr;
    const JDEntry* last = nullptr;
    std::int32_t zen = 0;
    std::int32_t kou = 0;
    bool preNotation = false;         // the first entry has a context pattern for what precedes
    bool postNotation = false;        // the last entry has a context pattern for what follows
    bool shiftedForms = false;        // the first entry's inflection-type bit 0x2
    bool bareRefusesContent = false;  // the first entry's inflection-type bit 0x4

    // Inline: the search asks it of every word on both sides, and most words have the marks.
    static MorphEntryCodes Of(const MorphCandidate& candidate)
    {
        // A word of an entry chain alone: its first entry is its last one.
        const std::uint32_t marks =
            candidate.numeral || candidate.sequence ? 0 : candidate.KnownFirstEntryMarks();
        if (!(marks & kMorphMarkCodesKnown))
            return Read(candidate);
        MorphEntryCodes out;
        out.first = out.last = candidate.entries.get();
        out.zen = static_cast<std::int32_t>(marks >> kMorphMarkZenShift & kMorphMarkCodeField);
        out.kou = static_cast<std::int32_t>(marks >> kMorphMarkKouShift & kMorphMarkCodeField);
        out.preNotation = (marks & kMorphMarkPreNotation) != 0;
        out.postNotation = (marks & kMorphMarkPostNotation) != 0;
        out.shiftedForms = (marks & kMorphMarkShiftedForms) != 0;
        out.bareRefusesContent = (marks & kMorphMarkBareRefusesContent) != 0;
        return out;
    }

private:
    // Of for a word whose marks do not hold the codes: read from its entries (or numeral record).
    static MorphEntryCodes Read(const MorphCandidate& candidate);
};

// What the connection check reads of the preceding candidate, worked out once for all the candidates
// tried after it (for the nested check through a transparent word, of the word before it).
struct MorphConnectPrev : MorphPrevTraits {
    static constexpr int kMaxKouCodes = MorphKouCodeList::kMaxCodes;
    MorphConnectPrev() = default;
    // Its codes may be its own: a copy would read the original's.
    MorphConnectPrev(const MorphConnectPrev&) = delete;
    MorphConnectPrev& operator=(const MorphConnectPrev&) = delete;
    const MorphCandidate* candidate = nullptr;
    const JDEntry* firstEntry = nullptr;
    const JDEntry* lastEntry = nullptr;
    std::int32_t end = 0;  // start + surface length in characters
    std::int32_t kou = 0;  // the KOU code its entry names
    bool pairRules = false;  // a rule on a sequence of words may begin with it: pairs may have a rule
    const MorphCodeCosts* row = nullptr;  // the costs of codes[0] by ZEN code (when plain with one code)
    const MorphCodeSetCosts* setRow = nullptr;  // the costs of every code by ZEN code (when plain with several)
    // The KOU codes with their form masks: the description's own, or those the connection check
    // keeps for the word's class, which stay while no other word is described (the search describes
    // the word before a transparent one while it uses the transparent one's description, which has
    // codes of its own).
    int codeCount = 0;
    const std::int32_t* codes = ownCodes;
    const std::uint32_t* forms = ownForms;
    std::int32_t ownCodes[kMaxKouCodes];
    std::uint32_t ownForms[kMaxKouCodes];
    std::uint32_t firstForm = 0;  // forms[0], read where the row of costs of its one code decides
    // Tells this description from every other one of its connection check (DescribePrev numbers them).
    std::uint64_t serial = 0;
};

// What the connection check reads of the following candidate, worked out once for every entry it is
// tried after.
struct MorphConnectNext : MorphNextTraits {
    const MorphCandidate* candidate = nullptr;
    const JDEntry* firstEntry = nullptr;
    std::int32_t end = 0;
    std::int32_t zen = 0;
};

// What the check of a pair with two plain sides reads of the preceding side (MorphConnection::PlainCheck),
// taken out of its description for a loop over many following sides.
struct MorphPlainPrev {
    const MorphCodeCosts* row = nullptr;
    const MorphCodeSetCosts* setRow = nullptr;
    std::uint32_t firstForm = 0;
    bool kanjiEnd = false;
    bool oneCharVerb = false;
    // Its pairs with plain following sides are PlainCheck's (MorphConnection::IsPlainPrev).
    bool plain = false;
};

// Whether one candidate may follow another in the path search, and at what cost. The connection
// table maps (KOU code of the preceding word, ZEN code of the following word) to a flag word from
// which the cost is derived; fixed rules keep letter runs whole, apply context patterns, pass
// connections through transparent words and add word-pair costs. Not thread-safe: one per analyzer.
class MorphConnection {
public:
    static constexpr int kMaxKouCodes = MorphConnectPrev::kMaxKouCodes;

    MorphConnection();
    ~MorphConnection();
    MorphConnection(const MorphConnection&) = delete;
    MorphConnection& operator=(const MorphConnection&) = delete;

    // Builds the connection map from the tables "MorphConnectTable", "MorphConnectZenCode" and
    // "MorphConnectKouCode"; KOU and ZEN names are registry codes "KOU_<name>" and "ZEN_<name>". False
    // for a missing table, a repeated pair or a number without a name (the map is then not replaced).
    bool Load(const MtbFile& tables);
    bool IsLoaded() const { return m_map != nullptr; }
    // True when next may follow the candidate of entry; then result holds cost, form word and content
    // flag. late: the analyzer's third attempt or later; throughTransparent: the nested check from a
    // transparent word.
    bool GetConnectCost(MorphPathEntry& entry, const MorphCandidate& next, MorphConnectResult& result,
                        const MorphLattice& lattice, bool late, bool throughTransparent);
    // The same check with both sides worked out beforehand (DescribePrev of entry's candidate,
    // DescribeNext without throughTransparent): the path search tries every pair of a position.
    [[gnu::always_inline]] bool GetConnectCost(MorphPathEntry& entry, const MorphConnectPrev& prev,
                                               const MorphConnectNext& next, MorphConnectResult& result,
                                               const MorphLattice& lattice, bool late)
    {
        return Check(entry, prev, next, result, lattice, late, false);
    }
    // Whether the check of a pair with these sides is PlainCheck: both are plain, and neither is a
    // guessed word in a late attempt (late as for GetConnectCost).
    static bool IsPlainPrev(const MorphConnectPrev& prev, bool late) { return prev.plain && !(late && prev.guessed); }
    static bool IsPlainNext(const MorphConnectNext& next, bool late) { return next.plain && !(late && next.guessed); }
    // The part of a preceding side that PlainCheck reads (late as for GetConnectCost).
    static MorphPlainPrev PlainSide(const MorphConnectPrev& prev, bool late)
    {
        return MorphPlainPrev{prev.row, prev.setRow, prev.firstForm, prev.kanjiEnd, prev.oneCharVerb,
                              IsPlainPrev(prev, late)};
    }
    // PlainSide of DescribePrev's description of candidate (pairRules as for DescribePrev), read from
    // the connection form the candidate was copied with, without the rest of the description; false,
    // with out unchanged, when the candidate has no form of the tables loaded now.
    bool PlainSideFromForm(const MorphCandidate& candidate, bool pairRules, bool late, MorphPlainPrev& out) const
    {
        const MorphConnectForm* form = candidate.ConnectFormOf(m_generation);
        if (form == nullptr)
            return false;
        // As PrevFromForm describes the side.
        out = MorphPlainPrev{form->row, form->setRow, form->firstForm, form->prev.kanjiEnd, form->prev.oneCharVerb,
                             form->prev.plain && !pairRules && !(late && form->prev.guessed)};
        return true;
    }
    // GetConnectCost for a pair of plain sides (IsPlainPrev, IsPlainNext): one look-up in the preceding
    // side's row of costs. False for a pair the table does not list or refuses.
    [[gnu::always_inline]] static inline bool PlainCheck(const MorphPlainPrev& prev, const MorphConnectNext& next,
                                                         MorphConnectResult& result);
    // pairRules: whether a rule on a sequence of words may begin with the candidate
    // (WordCostRules::MayStartSequence), asked by the caller, which knows when no such rule is loaded.
    // A candidate copied with a connection form of the tables loaded now is described from it.
    void DescribePrev(const MorphCandidate& candidate, bool throughTransparent, bool pairRules,
                      MorphConnectPrev& out) const
    {
        if (const MorphConnectForm* form = throughTransparent ? nullptr : candidate.ConnectFormOf(m_generation))
            PrevFromForm(candidate, *form, pairRules, out);
        else
            DescribePrevAfresh(candidate, throughTransparent, pairRules, out);
    }
    void DescribeNext(const MorphCandidate& candidate, bool throughTransparent, MorphConnectNext& out) const
    {
        if (const MorphConnectForm* form = throughTransparent ? nullptr : candidate.ConnectFormOf(m_generation))
            NextFromForm(candidate, *form, out);
        else
            DescribeNextAfresh(candidate, throughTransparent, out);
    }
    // The connection form of a word the lattice keeps (one that MorphCandidate::BorrowedFormOf takes),
    // for its copies: what DescribePrev and DescribeNext would read of it wherever it stands, under
    // the tables loaded now. Its generation stays 0 (its copies are described afresh) when the tables
    // are not loaded or the word's several codes have no row of costs kept.
    void KeepForm(const MorphCandidate& candidate, MorphConnectForm& form) const;

    static std::int32_t GetZenCode(const MorphCandidate& candidate, bool throughTransparent);
    // Fills up to max (code, form mask) pairs of the candidate's following-side codes; answers the count.
    static int GetKouCodes(const MorphCandidate& candidate, std::int32_t* codes, std::uint32_t* forms, int max,
                           bool throughTransparent);
    static bool IsContentCategory(std::int32_t category);
    static std::int32_t FlagCost(std::int32_t f, bool content)
    {
        const std::int32_t adj = (f & 0x100) ? -1 : (f & 0x200) ? 1 : 0;
        std::int32_t base;
        if (f & 0x10)
            base = content ? 15 : 5;
        else if (f & 0x40)
            base = content ? 10 : 0;
        else if ((f & 0x20) && (f & 0x80))
            base = content ? 200 : 45;
        else if (f & 0x20)
            base = content ? 45 : 15;
        else if (f & 0x80)
            base = content ? 100 : 30;
        else
            base = content ? 30 : 10;
        return base + adj;
    }
    static std::int32_t PairCost(const MorphCandidate& prev, const MorphCandidate& next, bool content);

    // Whether a KOU code of 4 or 5 appears in a loaded table (process-wide).
    static bool kou4InUse;
    static bool kou5InUse;

private:
    void DescribePrevAfresh(const MorphCandidate& candidate, bool throughTransparent, bool pairRules,
                            MorphConnectPrev& out) const;
    void DescribeNextAfresh(const MorphCandidate& candidate, bool throughTransparent, MorphConnectNext& out) const;
    inline void PrevFromForm(const MorphCandidate& candidate, const MorphConnectForm& form, bool pairRules,
                             MorphConnectPrev& out) const;
    inline void NextFromForm(const MorphCandidate& candidate, const MorphConnectForm& form,
                             MorphConnectNext& out) const;

    std::int32_t MapFlagWord(std::int32_t kou, std::int32_t zen) const;
    // What a link on the pair's code (kou, zen) costs before the pair costs: FlagCost of its flag
    // word, or of flag word 1 for an unlisted pair when guessed; kNoLink for an unlisted pair
    // otherwise and for a negative flag word.
    static constexpr std::int32_t kNoLink = -1000000;
    std::int32_t CodeCost(std::int32_t kou, std::int32_t zen, bool content, bool guessed) const
    {
        std::int32_t v = 0;
        if (!m_costs.empty()) {
            // The table names every code the dense copy spans; a pair outside it has no flags.
            if (static_cast<std::uint32_t>(kou) < static_cast<std::uint32_t>(m_kouCount) &&
                static_cast<std::uint32_t>(zen) < static_cast<std::uint32_t>(m_zenStride)) {
                const CodeCosts& costs = m_costs[static_cast<std::size_t>(kou) * static_cast<std::size_t>(m_zenStride) +
                                                 static_cast<std::size_t>(zen)];
                if (costs.plain > kUnlisted)
                    return content ? costs.content : costs.plain;
                v = costs.plain == kRefused ? -1 : 0;
            }
        } else {
            v = MapFlagWord(kou, zen);
        }
        if (v < 0 || (v == 0 && !guessed))
            return kNoLink;
        return FlagCost(v == 0 ? 1 : v, content);
    }
    // GetZenCode and GetKouCodes with the codes the candidate's entries name (and whether its first
    // entry shifts the codes of some forms) found already.
    static std::int32_t ZenCode(const MorphCandidate& candidate, std::int32_t named, bool throughTransparent);
    // The KOU code a word's entry names, as the check reads it: through a transparent word, code 7
    // reads as 6.
    static std::int32_t NamedKouCode(std::int32_t named, bool throughTransparent)
    {
        return throughTransparent && named == 7 ? 6 : named;
    }
    static int KouCodes(const MorphCandidate& candidate, std::int32_t named, bool shiftedForms, std::int32_t* codes,
                        std::uint32_t* forms, int max, bool throughTransparent);
    // The check of one pair, inline: the path search runs it for every pair of a position. Most pairs
    // have two plain sides, whose check is one look-up in the preceding side's row of costs.
    [[gnu::always_inline]] inline bool Check(MorphPathEntry& entry, const MorphConnectPrev& prev,
                                             const MorphConnectNext& next, MorphConnectResult& result,
                                             const MorphLattice& lattice, bool late, bool throughTransparent);
    [[gnu::always_inline]] inline bool Connect(MorphPathEntry& entry, const MorphConnectPrev& prev, const MorphConnectNext& next,
                 MorphConnectResult& result, const MorphLattice& lattice, bool late, bool throughTransparent);
    bool ContextAllows(const JDNotationPattern& pattern, const std::string& subject);
    // ContextAllows for the lattice's characters from begin to end (clamped to the text), answered
    // once per pattern and stretch of the text: a word's pattern is matched against the same
    // stretch for every word it is tried with.
    bool ContextAllowsAt(const JDNotationPattern& pattern, const MorphLattice& lattice, std::int32_t begin,
                         std::int32_t end);
    // The context patterns of the pair (the preceding word's for what follows, the following word's
    // for what precedes) both allow it.
    bool NotationsAllow(const MorphConnectPrev& prevSide, const MorphConnectNext& nextSide, const MorphLattice& lattice);
    // The nested check from the word before the transparent one(s) that entry ends to the following
    // side; prevSide describes entry's own word. formWord takes the nested check's form word.
    bool ConnectThroughTransparent(MorphPathEntry& entry, const MorphConnectPrev& prevSide,
                                   const MorphConnectNext& nextSide, const MorphLattice& lattice, bool late,
                                   std::uint32_t& formWord);
    // Whether a following side with this ZEN code and these traits is plain (MorphConnectNext::plain).
    bool PlainNext(const MorphConnectNext& side) const
    {
        return !side.refused && !side.preNotation && !side.firstLetter &&
               static_cast<std::uint32_t>(side.zen) < static_cast<std::uint32_t>(m_zenStride);
    }

    std::unique_ptr<std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>> m_map;
    // The costs of the same flags by kou * m_zenStride + zen, for the codes the tables name (asked
    // for every pair the path search tries); codes outside it go to the map. A flag word above zero
    // keeps its FlagCost after a word that is not a content word and after one that is; kRefused and
    // kUnlisted stand for a negative flag word and none.
    using CodeCosts = MorphCodeCosts;
    static constexpr std::int16_t kRefused = MorphCodeCosts::kRefused;
    static constexpr std::int16_t kUnlisted = MorphCodeCosts::kUnlisted;
    static constexpr std::int32_t kMaxDenseCode = 1024;
    std::vector<CodeCosts> m_costs;
    std::int32_t m_kouCount = 0;
    std::int32_t m_zenStride = 0;
    // A set of codes with their form masks, and whether a bare form (mask 0x800) among them refuses
    // content words; its costs by ZEN code.
    struct CodeSet {
        bool bareRefusesContent = false;
        int count = 0;
        MorphKouCodeList list;
        std::vector<MorphCodeSetCosts> costs;
    };
    // The set of a preceding side's several codes with its row of costs, made the first time the set
    // is asked for and kept, where it is, until the next Load (connection forms point at it); null
    // for a set past the last kept. Few sets come up (the codes of one form table for some form
    // bits), each for many words.
    const CodeSet* FindCodeSet(const MorphConnectPrev& side) const;
    const MorphCodeSetCosts* CodeSetRow(const MorphConnectPrev& side) const
    {
        const CodeSet* set = FindCodeSet(side);
        return set != nullptr ? set->costs.data() : nullptr;
    }
    static constexpr std::size_t kMaxCodeSets = 1024;
    static constexpr std::size_t kCodeSetSlots = 256;
    mutable std::deque<CodeSet> m_codeSets;
    // The set last found under each hash of a set (an index into m_codeSets), -1 for none.
    mutable std::int32_t m_codeSetSlots[kCodeSetSlots];
    // The KOU codes of words whose entries name none, kept under what KouCodes reads of such a word
    // (its class code, whether its forms shift, the category-48 pattern flag) with whether a bare
    // form refuses content words, and the row of costs of the set once asked for: these words are
    // mostly inflected ones, whose codes come from walking a form table, and a sentence's words
    // share a few classes. A slot holds the last key hashed to it, with what the check of a plain
    // pair reads (the first code and form); the whole list of codes lies apart, in the slot of the
    // same number (KouCodeList), so that the slots stay few cache lines.
    struct KouCodeMemo {
        std::uint64_t classKey = 0;               // category and sub code
        std::uint64_t formKey = ~std::uint64_t{0};  // third word and the flags above it: none at first
        const MorphCodeSetCosts* setRow = nullptr;
        int count = 0;
        bool setRowKnown = false;
        std::int32_t firstCode = 0;
        std::uint32_t firstForm = 0;
    };
    using KouCodeList = MorphKouCodeList;
    static constexpr std::size_t kKouCodeMemoSlots = 256;
    // The memo slot of a word whose entries name no KOU code, filled when it holds another key.
    KouCodeMemo& KeptKouCodes(const MorphCandidate& candidate, bool shiftedForms, bool bareRefusesContent) const;
    const KouCodeList& KeptKouCodeList(const KouCodeMemo& memo) const
    {
        return m_kouCodeLists[static_cast<std::size_t>(&memo - m_kouCodeMemo.data())];
    }
    mutable std::vector<KouCodeMemo> m_kouCodeMemo = std::vector<KouCodeMemo>(kKouCodeMemoSlots);
    mutable std::vector<KouCodeList> m_kouCodeLists = std::vector<KouCodeList>(kKouCodeMemoSlots);
    // Tells the tables loaded now from those of every other load and connection check (connection
    // forms name it); a new one at every Load.
    std::uint32_t m_generation = 0;
    // The number of the last description DescribePrev made.
    mutable std::uint64_t m_lastSerial = 0;
    // The nested description of the word before the transparent one(s) last passed through: the
    // entry of that word and the number of the transparent word's description (the same for every
    // word tried after it).
    MorphConnectPrev m_throughSide;
    const MorphPathEntry* m_throughBack = nullptr;
    std::uint64_t m_throughSerial = 0;
    // Context patterns come from dictionaries; each is compiled once and kept, found by its text
    // (a hash and one comparison, where an ordered map compared it with a dozen others).
    std::unordered_map<std::string, std::unique_ptr<JRegexp>> m_patterns;
    // What ContextAllowsAt answered for the text of the lattice it was last asked about
    // (MorphLattice::TextSerial): the pattern, whether it is positive, the byte stretch matched. The
    // first m_contextAnswerCount are the text's; the others keep the room of their pattern's text,
    // which the next answer in their place is copied into without taking memory from the heap.
    struct ContextAnswer {
        std::string regex;
        bool positive = false;
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        bool allows = false;
    };
    static constexpr std::size_t kMaxContextAnswers = 256;
    std::vector<ContextAnswer> m_contextAnswers;
    std::size_t m_contextAnswerCount = 0;
    std::uint64_t m_contextText = 0;
    std::string m_contextSubject;  // room for the stretch matched
};

void MorphConnection::PrevFromForm(const MorphCandidate& prev, const MorphConnectForm& form, bool pairRules,
                                   MorphConnectPrev& out) const
{
    out.serial = ++m_lastSerial;
    out.candidate = &prev;
    // A kept word borrows one entry, its first and its last.
    out.firstEntry = out.lastEntry = prev.entries.get();
    out.end = prev.start + prev.SurfaceLength();
    out.kou = form.kou;
    static_cast<MorphPrevTraits&>(out) = form.prev;
    // After a word that may begin a rule on a sequence of words every pair may have a rule.
    if (pairRules)
        out.plain = false;
    out.pairRules = pairRules;
    out.codeCount = form.codeCount;
    if (form.codes != nullptr) {
        out.codes = form.codes->codes;
        out.forms = form.codes->forms;
    } else {
        out.ownCodes[0] = form.firstCode;
        out.ownForms[0] = form.firstForm;
        out.codes = out.ownCodes;
        out.forms = out.ownForms;
    }
    out.firstForm = form.firstForm;
    out.row = form.row;
    out.setRow = form.setRow;
}

void MorphConnection::NextFromForm(const MorphCandidate& next, const MorphConnectForm& form,
                                   MorphConnectNext& out) const
{
    out.candidate = &next;
    out.firstEntry = next.entries.get();
    out.end = next.start + next.SurfaceLength();
    out.zen = form.zen;
    static_cast<MorphNextTraits&>(out) = form.next;
}

bool MorphConnection::Check(MorphPathEntry& entry, const MorphConnectPrev& prevSide, const MorphConnectNext& nextSide,
                            MorphConnectResult& out, const MorphLattice& lattice, bool late, bool throughTransparent)
{
    if (!IsPlainPrev(prevSide, late) || !IsPlainNext(nextSide, late))
        return Connect(entry, prevSide, nextSide, out, lattice, late, throughTransparent);
    return PlainCheck(PlainSide(prevSide, late), nextSide, out);
}

bool MorphConnection::PlainCheck(const MorphPlainPrev& prevSide, const MorphConnectNext& nextSide,
                                 MorphConnectResult& out)
{
    // As Connect for these sides: a pair the table does not list (or refuses) is no link.
    const bool content = nextSide.content;
    std::int32_t cost;
    std::uint32_t formWord;
    if (prevSide.row != nullptr) {
        const CodeCosts costs = prevSide.row[nextSide.zen];
        if (costs.plain <= kUnlisted)
            return false;
        cost = content ? costs.content : costs.plain;
        formWord = prevSide.firstForm;
    } else {
        const MorphCodeSetCosts& costs = prevSide.setRow[nextSide.zen];
        cost = content ? costs.content : costs.plain;
        if (cost <= kUnlisted)
            return false;
        formWord = content ? costs.contentForms : costs.plainForms;
    }
    if (content && prevSide.kanjiEnd && nextSide.firstKanji)
        cost += 5;
    if (content && prevSide.oneCharVerb)
        cost += 100;
    out.cost = std::min(MorphCandidate::kUnusable, cost);
    out.formWord = formWord;
    out.content = content;
    return true;
}

bool MorphConnection::Connect(MorphPathEntry& entry, const MorphConnectPrev& prevSide, const MorphConnectNext& nextSide,
                              MorphConnectResult& out, const MorphLattice& lattice, bool late, bool throughTransparent)
{
    const MorphCandidate& prev = *prevSide.candidate;
    const MorphCandidate& next = *nextSide.candidate;

    // Letter runs are not split between two words unless both are nouns or a boundary stands there.
    if (prevSide.lastLetter && nextSide.firstLetter && prev.start + prev.length == next.start &&
        !lattice.IsHardBoundary(next.start) && !(prev.classCode.category == 16 && next.classCode.category == 16))
        return false;

    if (nextSide.refused)
        return false;

    // Most words have no context pattern and are not transparent: those checks stay out of the way.
    if (!throughTransparent && (nextSide.preNotation || prevSide.postNotation) &&
        !NotationsAllow(prevSide, nextSide, lattice))
        return false;

    std::uint32_t inheritedForm = 0;
    if (prevSide.transparent && !ConnectThroughTransparent(entry, prevSide, nextSide, lattice, late, inheritedForm))
        return false;

    const std::int32_t z = nextSide.zen;
    const bool content = nextSide.content;
    const bool skipBareForm = content && prevSide.bareFormRefusesContent;
    const bool guessed = late && ((prev.flags & kMorphGuessed) || (next.flags & kMorphGuessed));
    std::int32_t cheapest = MorphCandidate::kUnusable;
    std::uint32_t formWord = 0;
    bool found = false;
    for (int i = 0; i < prevSide.codeCount; ++i) {
        if (skipBareForm && prevSide.forms[i] == 0x800)
            continue;
        const std::int32_t cost = CodeCost(prevSide.codes[i], z, content, guessed);
        if (cost == kNoLink)
            continue;
        cheapest = std::min(cheapest, cost);
        formWord |= prevSide.forms[i];
        found = true;
    }
    if (!found)
        return false;
    // As PairCost, from the characters worked out beforehand; the same for every code.
    std::int32_t pairCost = 0;
    if (content && prevSide.kanjiEnd && nextSide.firstKanji)
        pairCost += 5;
    if (content && prevSide.oneCharVerb)
        pairCost += 100;
    if (prevSide.pairRules)
        pairCost += WordCostRules::PairCost(prev, next);
    out.cost = std::min(MorphCandidate::kUnusable, pairCost + cheapest);
    out.formWord = formWord != 0 ? formWord : inheritedForm;
    out.content = content;
    return true;
}
