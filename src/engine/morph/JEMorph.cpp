#include "morph/JEMorph.h"

#include "analysis/BData.h"
#include "dict/JDDictSet.h"
#include "table/HanziTable.h"
#include "morph/MorphBData.h"
#include "morph/MorphNumerals.h"
#include "numexpr/ExprChart.h"
#include "morph/MorphPathArray.h"
#include "morph/MorphUnknownEntries.h"
#include "morph/MorphWordCost.h"
#include "morph/MorphemeList.h"
#include "pipeline/JEJob.h"
#include "script/PluvoSubst.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>

namespace {

constexpr std::uint32_t kRetryFlag = 0x80;
// The form bit of a verb's potential stem (読め of 読む, connecting as a one-row verb's stem).
constexpr std::uint32_t kPotentialStemForm = 0x40000;
constexpr std::uint32_t kConditionalOrImperative = 0x600;
constexpr std::int32_t kUnknownOriginKind = 6;
constexpr int kMaxVariants = 50;
constexpr std::int32_t kExpressionOriginKind = 7;
// The code of a result part made from a structured expression, until its words are expanded.
constexpr std::int32_t kExpressionPartCode = 0xF1;

// What a node's kind words and flags are made from: the form words of its first and last
// morphemes, the last of them that is not zero, whether its first morpheme is marked, and the class
// code triple of its first morpheme.
struct MorphForms {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint32_t lastNonZero = 0;
    bool firstMarked = false;
};

void ApplyMorphForms(BData& node, const MorphForms& forms, const MorphClassCode& c)
{
    node.headTag = forms.first;
    const std::uint32_t w = forms.last;
    std::int32_t kind = 0;
    if (w != 0) {
        if (w & 0x300F)
            kind |= 1;
        if (w & 0x70)
            kind |= 2;
        if (w & 0x80)
            kind |= 4;
        if (w & 0x100)
            kind |= 8;
        if (w & 0x200)
            kind |= 16;
        if (w & 0x400)
            kind |= 32;
    }
    if (kind == 0 && !node.items.empty())
        kind = 2;
    node.kind = kind;
    if ((node.category & 0xF0) == 0xE0) {
        if (node.category == 0xE1) {
            node.category = 0xE0;
            node.kind = 1;
        }
        node.symbolForms = node.kind;
        node.kind = static_cast<std::int32_t>(c.third);
    }
    const std::uint32_t lastNonZero = forms.lastNonZero;
    const bool group10 = c.sub == 19 || c.sub == 20 || c.sub == 34 || c.sub == 45 || c.sub == 46;
    if (c.sub == 14)
        node.flags |= 0x2;
    if (group10)
        node.flags |= 0x10;
    if (group10 && (c.third & 0x8000))
        node.flags |= 0x20;
    if (c.third & 0x20000)
        node.flags |= 0x800000;
    if (lastNonZero & 0x100)
        node.flags |= 0x200000;
    if ((lastNonZero & 0x400) && !(lastNonZero & 0x100))
        node.flags |= 0x2000000;
    if (forms.first & 0x800)
        node.flags |= 0x8;
    // A verb read in its potential form: an ending of the potential class (書ける), or the potential
    // stem of a verb joined straight to what follows (読め before ない). The same stem is also the
    // conditional and imperative form (読めば, 読め。): a join those allow is no potential.
    if (forms.firstMarked || (forms.first & (kPotentialStemForm | kConditionalOrImperative)) == kPotentialStemForm)
        node.flags |= 0x1;
    if ((c.sub == 45 || c.sub == 46) && (node.flags & 0x10) && (node.flags & 0x8))
        node.flags &= ~(0x10u | 0x8u);
}

// The bytes of a key, written at the end of room kept from key to key: numbers and lists as their
// bytes, lists and texts after their length. (A key is written for every numeral of a result and
// most keys are found: the pieces are copied inline, not appended to a string one call each.)
class KeyBytes {
public:
    void Clear() { m_size = 0; }
    std::string_view View() const { return {m_room.data(), m_size}; }

    template <typename T>
    void Append(const T* values, std::size_t count)
    {
        const std::size_t bytes = count * sizeof(T);
        if (m_size + bytes > m_room.size())
            m_room.resize(std::max(m_room.size() * 2, m_size + bytes));
        if (bytes != 0)
            std::memcpy(m_room.data() + m_size, values, bytes);
        m_size += bytes;
    }

    void AppendText(const std::string& text) { AppendText(std::string_view(text)); }

    void AppendText(std::string_view text)
    {
        const auto size = static_cast<std::uint32_t>(text.size());
        Append(&size, 1);
        Append(text.data(), text.size());
    }

    void AppendText(const std::optional<std::string>& text)
    {
        const std::uint8_t present = text ? 1 : 0;
        Append(&present, 1);
        if (text)
            AppendText(*text);
    }

    template <typename T>
    void AppendList(const std::vector<T>& list)
    {
        const auto size = static_cast<std::uint32_t>(list.size());
        Append(&size, 1);
        Append(list.data(), list.size());
    }

private:
    std::vector<char> m_room;
    std::size_t m_size = 0;
};

// The entry chain a result node holds for a candidate. A candidate that borrows one kept entry,
// as most do, gets the kept entry's shared copy, and one that borrows the kept entries of a
// headword's words that behave alike their shared chain: results hold the same words sentence after
// sentence, and copying each for every node cost more than the rest of the node.
const JDEntry* NodeEntries(const MorphCandidate& candidate)
{
    if (!IsBorrowedChain(candidate.entries) || candidate.entries->next != nullptr)
        return candidate.CloneEntries();
    if (candidate.merged.empty())
        return JDEntry::SharedCopy(*candidate.entries);
    return JDEntry::SharedChainCopy(*candidate.entries, candidate.merged);
}

// NodeEntries for the first word of a node of several words, which the node holds as its head and
// as its first item: a shared copy or shared chain is taken for both at once, as two holds of the
// same chain (answered twice), any other chain is copied for each.
std::pair<const JDEntry*, const JDEntry*> FirstWordEntries(const MorphCandidate& candidate)
{
    if (!IsBorrowedChain(candidate.entries) || candidate.entries->next != nullptr)
        return {candidate.CloneEntries(), candidate.CloneEntries()};
    const JDEntry* chain = candidate.merged.empty()
                               ? JDEntry::SharedCopy(*candidate.entries, 2)
                               : JDEntry::SharedChainCopy(*candidate.entries, candidate.merged, 2);
    return {chain, chain};
}

}  // namespace

// The entries of numeral candidates, kept from sentence to sentence: the same numbers and dates come
// back again and again, and an entry renders its record in every number style. An entry is made
// from the candidate's surface and records and the origin, which make its key, and from the word
// templates, the language modes and the number style in force: when one of those changed, the
// memo starts over.
class NumeralEntryMemo {
public:
    // Before each result: forgets every entry when what entries are made from changed, or when
    // the memo is full. Entries found after it stay until the next call.
    void Check()
    {
        const State state = CurrentState();
        if (state != m_state || m_entries.size() >= kLimit) {
            m_slots.assign(kSlots, Slot{});
            m_keys.clear();
            m_entries.clear();
            m_state = state;
        }
    }

    // The entry MakeExpressionEntry makes for the candidate's numeral record with origin (kept by
    // the memo, its patterns shareable); null when the record makes none.
    const JDEntry* Find(const MorphCandidate& candidate, const JDOrigin& origin)
    {
        m_key.Clear();
        AppendRecord(*candidate.numeral);
        for (const NumeralRecordPtr& r : candidate.joinedNumerals)
            AppendRecord(*r);
        m_key.AppendText(candidate.surface);
        const std::int32_t originCodes[] = {origin.kind, origin.slot, origin.number};
        m_key.Append(originCodes, std::size(originCodes));
        const std::string_view key = m_key.View();
        const std::uint64_t hash = std::hash<std::string_view>{}(key);
        // A result may bring more numerals than the limit before the next Check: the table grows
        // and stays at most half full.
        if (2 * (m_entries.size() + 1) > m_slots.size())
            Grow();
        Slot* slot = FirstSlot(hash);
        for (; slot->entry != kNoEntry; slot = NextSlot(slot)) {
            if (slot->hash == hash && KeyOf(*slot) == key)
                return m_entries[slot->entry].get();
        }
        std::unique_ptr<JDEntry> entry =
            MakeExpressionEntry(std::string(candidate.surface), *candidate.numeral, origin, candidate.joinedNumerals);
        // Nothing holds on to its patterns: the copies may share them.
        if (entry)
            entry->patterns.Freeze();
        *slot = {hash, static_cast<std::uint32_t>(m_keys.size()), static_cast<std::uint32_t>(key.size()),
                 static_cast<std::uint32_t>(m_entries.size())};
        m_keys.append(key);
        m_entries.push_back(std::move(entry));
        return m_entries.back().get();
    }

private:
    struct State {
        std::uint64_t templates = 0;
        bool jt = false;
        bool jc = false;
        bool jk = false;
        int numberStyle = 0;
        bool operator==(const State&) const = default;
    };
    static State CurrentState()
    {
        return {UnknownTemplatesGeneration(), IsJTMode(), IsJCMode(), IsJKMode(), NumberStyle()};
    }

    // Every field of the record, so that two records with one key make the same entry.
    void AppendRecord(const NumeralRecord& r)
    {
        m_key.AppendText(r.text);
        m_key.AppendText(r.withNi);
        m_key.AppendText(r.withDe);
        m_key.AppendText(r.withNo);
        m_key.AppendText(r.inflections);
        m_key.AppendText(r.inflections2);
        const std::int32_t codes[] = {r.category, r.symbol, r.templateKind, r.semantic, r.flags, r.number, r.count,
                                      r.gender, r.zen, r.kou, r.costMarks, r.dpos, r.sublang};
        m_key.Append(codes, std::size(codes));
        m_key.AppendList(r.categoryList);
        m_key.AppendList(r.ginfo);
        m_key.AppendList(r.rinfo);
        m_key.AppendText(r.core);
    }

    // A manual's worth of text uses some hundred different numerals.
    static constexpr std::size_t kLimit = 1024;

    // The entries are found through a table of twice as many slots, each with the hash of its key
    // and where the key lies among the keys' bytes: the memo is asked for nearly every numeral of a
    // result, and a look-up reads one slot and one key instead of a chain of map nodes.
    static constexpr std::uint32_t kNoEntry = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::size_t kSlots = 2 * kLimit;
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t keyStart = 0;
        std::uint32_t keySize = 0;
        std::uint32_t entry = kNoEntry;
    };
    Slot* FirstSlot(std::uint64_t hash) { return &m_slots[hash & (m_slots.size() - 1)]; }
    Slot* NextSlot(Slot* slot)
    {
        const std::size_t next = static_cast<std::size_t>(slot - m_slots.data()) + 1;
        return &m_slots[next & (m_slots.size() - 1)];
    }
    std::string_view KeyOf(const Slot& slot) const
    {
        return std::string_view(m_keys).substr(slot.keyStart, slot.keySize);
    }
    // Twice the slots, every entry in them again.
    void Grow()
    {
        std::vector<Slot> old(2 * m_slots.size());
        old.swap(m_slots);
        for (const Slot& kept : old) {
            if (kept.entry == kNoEntry)
                continue;
            Slot* slot = FirstSlot(kept.hash);
            while (slot->entry != kNoEntry)
                slot = NextSlot(slot);
            *slot = kept;
        }
    }

    State m_state;
    std::vector<Slot> m_slots = std::vector<Slot>(kSlots);
    std::string m_keys;
    std::vector<std::unique_ptr<JDEntry>> m_entries;
    KeyBytes m_key;
};

JEMorph::JEMorph()
{
    m_lattice.connection = &m_connection;
}

JEMorph::~JEMorph() = default;

bool JEMorph::LoadMorphTables(DictionarySetStage& dictionaries)
{
    auto* set = dynamic_cast<JDDictSet*>(&dictionaries);
    return set != nullptr && LoadMorphTables(*set);
}

bool JEMorph::LoadMorphTables(JDDictSet& set)
{
    m_set = &set;
    const MtbFile& tables = set.TableFile();
    if (!CompileUnknownWordEntries(set))
        return false;
    auto substitutions = std::make_unique<SubstitutionTable>();
    if (!ReadSubstitutionTable(*substitutions, tables, "PreMorphSubstitutionTable"))
        return false;
    substitutionTable = std::move(substitutions);
    SortExprRuleTables();  // the expression grammar's tables, once per process
    if (!LoadKanaTables(m_kana, tables))
        return false;
    if (!LoadWordCostRules(tables))
        return false;
    return m_connection.Load(tables);
}

bool JEMorph::LoadHanziTable(const MtbFile& tables)
{
    return ::LoadHanziTable(tables);
}

void JEMorph::FreeWordCostRules()
{
    ::FreeWordCostRules();
}

bool JEMorph::ParticleAfterComma(const MorphCandidate& prev, const MorphCandidate& next, MorphConnectResult& result) const
{
    if (!m_lattice.lineStartParticles)
        return false;
    const std::int32_t c = next.classCode.category;
    const bool binding = c >= 0 && c < 0x1000 && (c & 0xF00) == 0x200;
    if (prev.classCode.category != kCommaCategory || next.sequence ||
        !(MorphLattice::IsOpeningParticleCategory(c) || binding))
        return false;
    result.cost = kLineStartParticleCost;
    result.formWord = 0;
    result.content = false;
    return true;
}

void JEMorph::SearchRound(MorphPathArray& paths, std::int32_t p)
{
    const bool late = attempt >= 2;
    const std::int32_t n = m_lattice.Size();
    // Every entry of a position is tried against the same candidates: what the check reads of each
    // side is worked out once.
    std::vector<MorphConnectNext>& nexts = m_nextSides;
    MorphConnectPrev prev;
    const bool pairRules = WordCostRules::AnyPair();
    for (std::int32_t pos = std::max(p, 0); pos < n; ++pos) {
        const MorphPositionFacts& facts = m_lattice.FactsAt(pos);
        if (facts.NoStart())
            continue;
        MorphPathArray::Slot& slot = paths.GetSlot(pos);
        if (slot.empty())
            continue;
        const std::span<MorphLattice::CandidateList* const> cells = m_lattice.CellsAt(pos);
        const std::int32_t longest = std::min(n - pos, static_cast<std::int32_t>(cells.size()));
        nexts.clear();
        for (std::int32_t length = longest; length >= 1; --length) {
            const MorphLattice::CandidateList* cell = cells[static_cast<std::size_t>(length - 1)];
            if (cell == nullptr)
                continue;
            for (const MorphCandidate* candidate : *cell) {
                nexts.emplace_back();
                m_connection.DescribeNext(*candidate, false, nexts.back());
            }
        }
        if (nexts.empty())
            continue;
        const bool covered = facts.covered;
        const bool penalised = facts.penalty;
        for (auto& entry : slot) {
            MorphPathArray::Settle(*entry);
            // Most pairs have two plain sides, whose check reads a few fields of the preceding side
            // (most often from its connection form): the whole description is made for the others.
            // A rule on a sequence of words is looked for only after a word that may begin one:
            // after the others every pair stays plain.
            const MorphCandidate& word = *entry->candidate;
            const bool pairsAfter =
                pairRules && WordCostRules::MayStartSequence(word.surface, word.classCode.category, word.numeral != nullptr);
            MorphPlainPrev plainPrev;
            bool described = !m_connection.PlainSideFromForm(*entry->candidate, pairsAfter, late, plainPrev);
            if (described) {
                m_connection.DescribePrev(*entry->candidate, false, pairsAfter, prev);
                plainPrev = MorphConnection::PlainSide(prev, late);
            }
            const bool textStart = entry->candidate->IsSentinel();
            for (const MorphConnectNext& next : nexts) {
                MorphConnectResult result;
                if (textStart && m_lattice.lineStartParticles && MorphLattice::IsLineStartParticle(*next.candidate, n)) {
                    result.cost = kLineStartParticleCost;
                } else if (next.candidate->classCode.third == MorphLattice::kImperativeFormBits &&
                           MorphLattice::IsBareImperative(*next.candidate) &&
                           !MorphLattice::MayPrecedeBareImperative(*entry->candidate)) {
                    continue;
                } else if (plainPrev.plain && MorphConnection::IsPlainNext(next, late)) {
                    if (!MorphConnection::PlainCheck(plainPrev, next, result) &&
                        !ParticleAfterComma(*entry->candidate, *next.candidate, result))
                        continue;
                } else {
                    if (!described) {
                        m_connection.DescribePrev(*entry->candidate, false, pairsAfter, prev);
                        described = true;
                    }
                    if (!m_connection.GetConnectCost(*entry, prev, next, result, m_lattice, late) &&
                        !ParticleAfterComma(*entry->candidate, *next.candidate, result))
                        continue;
                }
                if (covered && !result.content)
                    continue;
                if (penalised && !result.content)
                    result.cost += 30;
                paths.AddPath(*entry, *next.candidate, result, next.transparent);
            }
        }
    }
    MorphPathArray::Slot& last = paths.GetSlot(n);
    if (last.empty())
        return;
    MorphConnectNext end;
    m_connection.DescribeNext(paths.Sentinel(), false, end);
    for (auto& entry : last) {
        MorphPathArray::Settle(*entry);
        m_connection.DescribePrev(*entry->candidate, false, pairRules && WordCostRules::MayStartSequence(*entry->candidate),
                                  prev);
        MorphConnectResult result;
        if (m_connection.GetConnectCost(*entry, prev, end, result, m_lattice, late))
            paths.AddPath(*entry, paths.Sentinel(), result);
    }
}

BData* JEMorph::RunAttempt(const std::vector<BoundaryMark>& breaks, const std::vector<MorphSpan>& retrySpans,
                           bool* unchanged)
{
    RewriteWorkingText(breaks, retrySpans);
    if (unchanged != nullptr) {
        // The second attempt differs from the first only by the rules its pre-analysis adds: with
        // none applied it would build the same lattice and find the same paths, so its text is not
        // even installed (the lattice still holds the first attempt's, cleared).
        *unchanged = m_retryRulesApplied == 0;
        if (*unchanged)
            return nullptr;
    }
    InstallWorkingText(breaks);
    m_lattice.BuildLattice(*m_set);
    MorphPathArray& paths = m_paths;
    paths.Reset(m_lattice.Size());
    std::int32_t p = 0;
    std::int32_t lastFurthest = -1;
    int stalls = 0;
    while (stalls < kStallLimit) {
        SearchRound(paths, p);
        if (paths.IsComplete())
            break;
        const std::int32_t f = paths.FurthestPosition();
        if (f == lastFurthest) {
            if (p == 0)
                break;
            --p;
            ++stalls;
        } else {
            p = f;
        }
        p = AddUnknownCandidates(m_lattice, *m_set, p, m_kana, unknownWordMode, attempt >= 2);
        lastFurthest = paths.FurthestPosition();
        paths.PruneFrom(p);
    }
    BData* result = paths.IsComplete() ? BuildResultTree(paths) : nullptr;
    m_lattice.Clear();
    return result;
}

BData* JEMorph::AnalyzeMorphemes(const std::string& text, const std::vector<BoundaryMark>& breaks)
{
    BData* result = AnalyzeAttempts(text, breaks);
    if (result != nullptr || m_set == nullptr)
        return result;
    // Particles read as left from before leave nothing of a text that holds nothing else (には, が、):
    // such a text is read once more without them, as unknown words.
    m_lattice.lineStartParticles = false;
    result = AnalyzeAttempts(text, breaks);
    m_lattice.lineStartParticles = true;
    return result;
}

BData* JEMorph::AnalyzeAttempts(const std::string& text, const std::vector<BoundaryMark>& breaks)
{
    std::vector<MorphSpan>& retrySpans = m_retrySpans;
    retrySpans.clear();
    // The attempts of one sentence look up nearly the same text.
    m_lattice.ForgetLookups();
    m_lattice.keepLookups = true;
    struct KeepOff {
        MorphLattice& lattice;
        ~KeepOff()
        {
            lattice.keepLookups = false;
            lattice.ForgetLookups();
        }
    } keepOff{m_lattice};
    // The first attempt's result while the second one may turn out to repeat it.
    BData* first = nullptr;
    for (attempt = 0; attempt < kAttempts; ++attempt) {
        if (m_set == nullptr) {
            FreeNodeTree(first);
            return nullptr;
        }
        BData* result = nullptr;
        bool unchanged = false;
        try {
            ResetText(text);
            result = RunAttempt(breaks, retrySpans, first != nullptr ? &unchanged : nullptr);
        } catch (...) {
            // Whatever an attempt throws only fails that attempt.
            m_lattice.Clear();
            result = nullptr;
            unchanged = false;
        }
        if (unchanged)
            return first;
        FreeNodeTree(first);
        first = nullptr;
        if (result == nullptr)
            continue;
        // Without a rule that only later attempts run, the second attempt would repeat the first.
        if (attempt != 0 || !m_retryRulesHeld || !CollectRetrySpans(result, retrySpans))
            return result;
        first = result;
    }
    FreeNodeTree(first);
    return nullptr;
}

bool JEMorph::CollectRetrySpans(const BData* result, std::vector<MorphSpan>& spans) const
{
    spans.clear();
    for (const BData* node = result; node != nullptr; node = node->next) {
        if (node->flags & kRetryFlag)
            spans.emplace_back(node->start, static_cast<std::int32_t>(node->GetHeadLength()));
        for (std::size_t k = 0; k < node->items.size(); ++k) {
            const BDataItem& item = node->items[k];
            if (item.entry == nullptr || item.entry->origin.kind != kUnknownOriginKind)
                continue;
            const std::int32_t end = k + 1 < node->items.size() ? node->items[k + 1].offset
                                                                : static_cast<std::int32_t>(node->end);
            spans.emplace_back(item.offset, end - item.offset);
        }
    }
    return !spans.empty();
}

// What the nodes of one result look up again and again: the offset in the sentence as given of each
// working character where a node or a part starts or ends, and the entry of each numeral candidate.
// A candidate lies on many paths of its segment: its entry is found once, and every node holds it.
class ResultNodeParts {
public:
    // offsets: room for the offsets, kept from result to result.
    ResultNodeParts(const JEMorph& morph, std::int32_t characters, const JDOrigin& origin, NumeralEntryMemo& memo,
                    std::vector<std::uint32_t>& offsets)
        : m_morph(morph), m_offsets(offsets), m_origin(origin), m_memo(memo)
    {
        m_offsets.assign(static_cast<std::size_t>(std::max(characters, 0)) + 1, kNotLooked);
        m_memo.Check();
    }

    // JEMorph::SourceOffsetOfChar.
    std::uint32_t SourceOffset(std::int32_t character)
    {
        if (character < 0 || static_cast<std::size_t>(character) >= m_offsets.size())
            return m_morph.SourceOffsetOfChar(character);
        std::uint32_t& offset = m_offsets[static_cast<std::size_t>(character)];
        if (offset == kNotLooked)
            offset = m_morph.SourceOffsetOfChar(character);
        return offset;
    }

    // The entry chain a node holds for the candidate's numeral record (the caller lets go of it with
    // JDEntry::DeleteChain); null when the record makes none.
    const JDEntry* NumeralEntry(const MorphCandidate& candidate)
    {
        auto found = std::find_if(m_numerals.begin(), m_numerals.end(),
                                  [&](const auto& known) { return known.first == &candidate; });
        if (found == m_numerals.end()) {
            m_numerals.emplace_back(&candidate, m_memo.Find(candidate, m_origin));
            found = std::prev(m_numerals.end());
        }
        // The memo's entries do not change once made: a single one is shared like a kept word's.
        const JDEntry* entry = found->second;
        if (entry != nullptr && entry->next == nullptr)
            return JDEntry::SharedCopy(*entry);
        return JDEntry::ShareChain(entry);
    }
    // The candidates of a segment lie on no other segment.
    void EndSegment() { m_numerals.clear(); }

    // Whether a node holds a structured expression (MakePathNode tells): only then has the result
    // nodes to expand and payloads to drop.
    void NoteExpression() { m_expression = true; }
    bool HeldExpression() const { return m_expression; }

private:
    static constexpr std::uint32_t kNotLooked = std::numeric_limits<std::uint32_t>::max();

    const JEMorph& m_morph;
    std::vector<std::uint32_t>& m_offsets;
    JDOrigin m_origin;
    NumeralEntryMemo& m_memo;
    std::vector<std::pair<const MorphCandidate*, const JDEntry*>> m_numerals;
    bool m_expression = false;
};

namespace {

// Whether two path morphemes are the same word of the same entries: a verb's stem read as its
// conditional form and as its potential form (読め) is one word however it joins what follows.
bool SameWord(const MorphCandidate& a, const MorphCandidate& b)
{
    if (a.numeral || b.numeral || a.expression || b.expression || a.sequence || b.sequence)
        return &a == &b;
    return a.start == b.start && a.surface.View() == b.surface.View() &&
           a.classCode.category == b.classCode.category && a.classCode.sub == b.classCode.sub && a.entries &&
           b.entries && a.entries.get() == b.entries.get() &&
           std::equal(a.merged.begin(), a.merged.end(), b.merged.begin(), b.merged.end());
}

}  // namespace

// A variant whose words are those of an earlier variant of its segment, one of them read once as a
// potential form and once not, is dropped: the earlier one lies on the cheaper path, and the costs of
// the joins are the only evidence for the form (読め joined to ます is the potential stem, not the
// conditional form that ます never follows), which the sentence analysis cannot see.
bool JEMorph::RepeatsEarlierVariant(std::span<const PathFrame> variant, std::size_t firstVariant, std::size_t v,
                                    const std::vector<PathFrame>& frames, const std::vector<std::size_t>& ends)
{
    std::size_t from = firstVariant == 0 ? 0 : ends[firstVariant - 1];
    for (std::size_t u = firstVariant; u < v; from = ends[u], ++u) {
        const std::span<const PathFrame> earlier(frames.data() + from, ends[u] - from);
        if (earlier.size() != variant.size())
            continue;
        bool potentialApart = false;
        if (std::equal(earlier.begin(), earlier.end(), variant.begin(), [&](const PathFrame& a, const PathFrame& b) {
                const MorphCandidate& x = *a.head->candidate;
                const MorphCandidate& y = *b.head->candidate;
                potentialApart = potentialApart || ((x.flags ^ y.flags) & kMorphEndingForm) != 0;
                return SameWord(x, y);
            }) &&
            potentialApart)
            return true;
    }
    return false;
}

BData* JEMorph::MakePathNode(std::span<const PathFrame> path, std::int32_t segmentEnd, ResultNodeParts& parts)
{
    BData* node = NewBData();
    const MorphCandidate& first = *path.back().head->candidate;
    node->start = parts.SourceOffset(first.start);
    node->end = parts.SourceOffset(segmentEnd);
    // Whether a part holds a structured expression (the head's is settled below).
    bool expression = false;
    // The head's chain of a plain first word when its first item holds one too.
    const JDEntry* headEntry = nullptr;
    if (path.size() > 1) {
        // Every morpheme is an item: their room is made at once.
        node->items.reserve(std::max(BData::kItemRoom, path.size()));
        for (auto at = path.rbegin(); at != path.rend(); ++at) {
            const MorphCandidate& candidate = *at->head->candidate;
            const auto offset = static_cast<std::int32_t>(parts.SourceOffset(candidate.start));
            std::int32_t code = candidate.classCode.category;
            const JDEntry* entry = nullptr;
            if (!candidate.numeral && candidate.expression) {
                code = kExpressionPartCode;
            } else if (candidate.numeral) {
                entry = parts.NumeralEntry(candidate);
                if (entry != nullptr)
                    code = entry->classCode;
            } else if (at == path.rbegin()) {
                std::tie(headEntry, entry) = FirstWordEntries(candidate);
            } else {
                entry = NodeEntries(candidate);
            }
            expression = expression || code == kExpressionPartCode;
            node->AppendItem(code, entry, offset);
        }
    }
    node->category = first.classCode.category;
    if (first.numeral) {
        node->flags |= 0x4;
        node->entry = parts.NumeralEntry(first);
        if (first.numeral->flags & kNumeralNsfx)
            node->flags |= 0x100000;
        if (first.numeral->flags & kNumeralDigitsOnly)
            node->flags |= 0x80000;
        if (first.numeral->flags & kNumeralCounted)
            node->flags |= 0x8000000;
    } else if (first.expression) {
        node->category = kExpressionPartCode;
    } else {
        node->entry = path.size() > 1 ? headEntry : NodeEntries(first);
    }
    MorphForms forms;
    forms.first = path.back().formWord;
    forms.last = path.front().formWord;
    forms.firstMarked = (first.flags & 1) != 0;
    bool anyForm80000 = false;
    for (const PathFrame& frame : path) {
        if (forms.lastNonZero == 0)
            forms.lastNonZero = frame.formWord;
        if (frame.head->candidate->classCode.third & 0x80000)
            anyForm80000 = true;
    }
    ApplyMorphForms(*node, forms, first.classCode);
    if (anyForm80000)
        node->flags |= 0x4000000;
    if (first.flags & kMorphGuessed)
        node->flags |= kRetryFlag;
    // Only a node that holds a structured expression needs its parts and morphemes again, when the
    // expression's words replace it.
    if (expression || node->category == kExpressionPartCode) {
        parts.NoteExpression();
        node->payload = new MorphBData();
        auto* payload = static_cast<MorphBData*>(node->payload);
        payload->partValues.assign(1, first.numeral ? nullptr : first.expression);
        if (path.size() > 1) {
            for (auto at = path.rbegin(); at != path.rend(); ++at)
                payload->partValues.push_back(at->head->candidate->numeral ? nullptr : at->head->candidate->expression);
        }
        for (auto at = path.rbegin(); at != path.rend(); ++at) {
            payload->formWords.push_back(at->formWord);
            payload->marks.push_back(static_cast<std::uint8_t>(at->head->candidate->flags & 1));
        }
        payload->classCode = first.classCode;
    }
    return node;
}

BData* JEMorph::BuildResultTree(MorphPathArray& paths)
{
    MorphPathEntry& end = paths.EndEntry();
    paths.ComputeBest(end);
    std::vector<std::pair<MorphPathEntry*, std::uint32_t>>& frontier = m_segmentEnds;
    std::vector<std::pair<MorphPathEntry*, std::uint32_t>>& next = m_nextSegmentEnds;
    PathStack& path = m_path;
    // The links of the frames, in room kept from result to result: the first followedCount.
    std::vector<FollowedLink>& followed = m_followedLinks;
    std::size_t followedCount = 0;
    std::vector<WalkedSegment>& segments = m_walkedSegments;
    std::vector<PathFrame>& variantFrames = m_variantFrames;
    std::vector<std::size_t>& variantEnds = m_variantEnds;
    // An attempt that threw may have left a walk behind.
    frontier.clear();
    path.clear();
    segments.clear();
    variantFrames.clear();
    variantEnds.clear();
    for (const MorphPathLink& link : paths.OrderedLinks(end))
        frontier.emplace_back(link.from, link.formWord);
    if (frontier.empty())
        return nullptr;
    const MorphPathEntry* startEntry = &paths.StartEntry();
    std::int32_t segmentEnd = m_lattice.Size();
    // The walk lists the paths of every segment first and makes no node: the nodes' entries lie
    // far apart in memory, and once the walk knows them all it asks for them all at once.
    while (!frontier.empty()) {
        MorphPathEntry* head = frontier.front().first;
        while (head != startEntry && !paths.OrderedLinks(*head).empty() && !head->incoming.front().content)
            head = head->incoming.front().from;
        if (head == startEntry || head->incoming.empty())
            break;
        const std::int32_t segmentStart = head->candidate->start;

        int counter = 0;
        next.clear();
        const std::size_t firstVariant = variantEnds.size();
        // A bit for each end of the segment before found so far, picked by its entry's address:
        // most entries asked about are none of them, and their bit tells so without a look
        // through the ends.
        std::uint64_t nextBits = 0;
        auto bitOf = [](const MorphPathEntry* entry) {
            return std::uint64_t{1} << ((reinterpret_cast<std::uintptr_t>(entry) / sizeof(MorphPathEntry)) % 64);
        };
        auto known = [&](const MorphPathEntry* entry) {
            if (!(nextBits & bitOf(entry)))
                return false;
            for (const auto& [end, formWord] : next)
                if (end == entry)
                    return true;
            return false;
        };
        auto addEnd = [&](MorphPathEntry* entry, std::uint32_t formWord) {
            next.emplace_back(entry, formWord);
            nextBits |= bitOf(entry);
        };
        // Walks into the entry, whose word starts at start; answers whether it got a frame, which the
        // caller then walks. A word at the segment's start takes its content links as the ends of the
        // segment before (an end known already adds nothing), any word follows its other links to
        // words within the segment (a link's source ends where its target starts). Most of an entry's
        // links lead out of the segment or to known ends, and most entries follow one link or none:
        // the entry's links are put in order only when it follows two or more. A word at the
        // segment's start ends its path at once, without a frame, unless it follows a link within
        // the segment.
        auto enter = [&](MorphPathEntry* entry, std::int32_t start, std::uint32_t formWord) {
            if (entry == startEntry || counter >= kMaxVariants || start < segmentStart)
                return false;
            const bool atStart = start == segmentStart;
            // Whether a link leads to a content word is a matter of the word it leads to, so every
            // link into the entry says the same: a content word that does not start the segment
            // neither completes a path nor follows a link within it, however many links it has.
            if (!atStart && !entry->incoming.empty() && entry->incoming.front().content)
                return false;
            const std::size_t first = followedCount;
            bool complete = false;
            bool within = false;
            // The links are listed as they lie, and listed again in their order when two or more
            // are listed (links in order already, as the search for the segment's head leaves
            // those it passes, are listed once).
            const std::vector<MorphPathLink>* links = &entry->incoming;
            for (;;) {
                if (followed.size() < first + links->size())
                    followed.resize(2 * (first + links->size()));
                FollowedLink* out = followed.data() + first;
                for (const MorphPathLink& link : *links) {
                    std::int32_t fromStart = start;
                    if (link.content) {
                        if (!atStart)
                            continue;
                        complete = true;
                        if (known(link.from))
                            continue;
                    } else {
                        if (link.from == startEntry)
                            continue;
                        fromStart -= link.from->length;
                        if (fromStart < segmentStart)
                            continue;
                        within = true;
                    }
                    *out++ = {link.from, fromStart, link.formWord, link.content};
                }
                followedCount = static_cast<std::size_t>(out - followed.data());
                if (entry->ordered || followedCount - first < 2)
                    break;
                links = &paths.OrderedLinks(*entry);
            }
            const auto end = static_cast<std::uint32_t>(followedCount);
            if (within) {
                const auto firstLink = static_cast<std::uint32_t>(first);
                path.push_back({entry, formWord, firstLink, firstLink, end, complete});
                return true;
            }
            for (std::size_t k = first; k < end; ++k) {
                const FollowedLink& link = followed[k];
                if (!known(link.from))
                    addEnd(link.from, link.formWord);
            }
            followedCount = first;
            if (complete) {
                ++counter;
                variantFrames.insert(variantFrames.end(), path.begin(), path.end());
                variantFrames.push_back({entry, formWord, 0, 0, 0, true});
                variantEnds.push_back(variantFrames.size());
            }
            return false;
        };
        for (const auto& [entry, formWord] : frontier) {
            // Every end of the segment ends where the segment does.
            enter(entry, segmentEnd - entry->length, formWord);
            while (!path.empty()) {
                // The top frame's links up to the first that enters a frame of its own (which moves
                // the frames).
                PathFrame& frame = path.back();
                bool entered = false;
                while (!entered && frame.link != frame.linksEnd) {
                    const FollowedLink& link = followed[frame.link++];
                    if (!link.content)
                        entered = enter(link.from, link.start, link.formWord);
                    else if (!known(link.from))
                        addEnd(link.from, link.formWord);
                }
                if (entered)
                    continue;
                if (frame.complete) {
                    ++counter;
                    variantFrames.insert(variantFrames.end(), path.begin(), path.end());
                    variantEnds.push_back(variantFrames.size());
                }
                followedCount = frame.firstLink;
                path.pop_back();
            }
        }
        if (variantEnds.size() == firstVariant || next.empty())
            return nullptr;
        segments.push_back({segmentEnd, firstVariant, variantEnds.size()});
        frontier.swap(next);
        segmentEnd = segmentStart;
    }
    // Most words borrow a kept entry and hold its shared copy or shared chain. The kept entries are
    // asked for first and their copies after: the copies' places are read from the entries.
    for (const PathFrame& frame : variantFrames)
        __builtin_prefetch(frame.head->candidate->entries.get());
    for (const PathFrame& frame : variantFrames) {
        const MorphCandidate& candidate = *frame.head->candidate;
        if (IsBorrowedChain(candidate.entries))
            JDEntry::PrefetchShared(*candidate.entries);
    }

    const JDOrigin expressionOrigin{kExpressionOriginKind, 0, m_set != nullptr ? m_set->FirstSystemOrigin().number : 0};
    if (!m_numeralEntries)
        m_numeralEntries = std::make_unique<NumeralEntryMemo>();
    ResultNodeParts parts(*this, m_lattice.Size(), expressionOrigin, *m_numeralEntries, m_sourceOffsets);
    BData* sequence = nullptr;
    for (const WalkedSegment& segment : segments) {
        BData* first = nullptr;
        BData* tail = nullptr;
        std::size_t from = segment.firstVariant == 0 ? 0 : variantEnds[segment.firstVariant - 1];
        for (std::size_t v = segment.firstVariant; v < segment.variantsEnd; ++v) {
            const std::span<const PathFrame> variant(variantFrames.data() + from, variantEnds[v] - from);
            if (RepeatsEarlierVariant(variant, segment.firstVariant, v, variantFrames, variantEnds)) {
                from = variantEnds[v];
                continue;
            }
            BData* node = MakePathNode(variant, segment.end, parts);
            (tail == nullptr ? first : tail->nextAlternative) = node;
            tail = node;
            from = variantEnds[v];
        }
        parts.EndSegment();
        AdjustAlternativePenalties(first, m_text.Source());
        first->next = sequence;
        sequence = first;
    }
    // Without a structured expression there is nothing to expand and no payload to drop.
    if (!parts.HeldExpression())
        return FilterResultAlternatives(sequence);
    sequence = ExpandExpressionNodes(sequence);
    sequence = FilterResultAlternatives(sequence);
    for (BData* node = sequence; node != nullptr; node = node->next) {
        for (BData* alternative = node; alternative != nullptr; alternative = alternative->nextAlternative) {
            delete alternative->payload;
            alternative->payload = nullptr;
        }
    }
    return sequence;
}

void ApplyMorphPayload(BData& node)
{
    const auto* payload = dynamic_cast<const MorphBData*>(node.payload);
    if (payload == nullptr || payload->formWords.empty())
        return;
    MorphForms forms;
    forms.first = payload->formWords.front();
    forms.last = payload->formWords.back();
    for (std::uint32_t form : payload->formWords)
        if (form != 0)
            forms.lastNonZero = form;
    forms.firstMarked = !payload->marks.empty() && payload->marks.front() == 1;
    ApplyMorphForms(node, forms, payload->classCode);
}

namespace {

// Whether SJISLength counts one character in text, read without walking a longer text.
bool IsOneCharacter(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.empty() ? 0 : text[0]);
    return text.size() == 1 || (text.size() == 2 && IsSJISLeadByte(lead) && text[1] != 0);
}

}  // namespace

void AdjustAlternativePenalties(BData* first, const std::string& input)
{
    auto text = [&input](std::uint32_t from, std::uint32_t to) {
        from = std::min<std::uint32_t>(from, static_cast<std::uint32_t>(input.size()));
        to = std::clamp<std::uint32_t>(to, from, static_cast<std::uint32_t>(input.size()));
        return std::string_view(input).substr(from, to - from);
    };
    // Two penalties depend on what all the alternatives are: one walk finds out, and one more
    // applies every penalty (they add up in any order).
    bool all21 = first != nullptr;
    bool longNoun = false;
    for (const BData* a = first; a != nullptr; a = a->nextAlternative) {
        if (a->category != 0x21)
            all21 = false;
        if (!longNoun && a->category == 0x30 && a->items.empty()) {
            const std::string_view whole = text(a->start, a->end);
            longNoun = !whole.empty() && !IsOneCharacter(whole);
        }
    }
    for (BData* a = first; a != nullptr; a = a->nextAlternative) {
        if (all21)
            a->cost += static_cast<std::int32_t>(a->items.size());
        if (longNoun && IsOneCharacter(text(a->start, a->start + a->GetHeadLength())))
            a->cost += 5;
        if (a->items.empty())
            continue;
        const std::uint32_t split = static_cast<std::uint32_t>(a->items.front().offset);
        const std::string_view head = text(a->start, split);
        // The rest runs to the end of the input, where the input's terminator ends it as well.
        const std::string_view rest = text(split, static_cast<std::uint32_t>(input.size()));
        if (!IsOneCharacter(head) || rest.empty())
            continue;
        // The head is read as a character of its own: a lead byte that ends it stands alone.
        const char headChar[] = {head[0], head.size() > 1 ? head[1] : '\0', '\0'};
        SJISChar h;
        h.Set(headChar);
        SJISChar r;
        r.Set(rest.data());
        if (r.IsKanji() && (h.IsKanji() || h.IsHiragana()))
            a->cost += 5;
    }
}

namespace {

struct Part {
    std::int32_t start;
    std::int32_t end;
    const JDEntry* entry;
};

// Calls visit with each part of the node in order: the head, then every item; stops early when
// visit answers true, and answers whether it did. (The filters walk the parts of every alternative
// many times: no list of them is built.)
template <typename Visit>
bool AnyPart(const BData& node, Visit&& visit)
{
    if (visit(Part{static_cast<std::int32_t>(node.start),
                   static_cast<std::int32_t>(node.start + node.GetHeadLength()), node.entry}))
        return true;
    for (std::size_t k = 0; k < node.items.size(); ++k) {
        const std::int32_t end = k + 1 < node.items.size() ? node.items[k + 1].offset
                                                            : static_cast<std::int32_t>(node.end);
        if (visit(Part{node.items[k].offset, end, node.items[k].entry}))
            return true;
    }
    return false;
}

// Lists node and its alternatives in list, taking them apart.
void TakeAlternatives(BData* node, std::vector<BData*>& list, BData*& savedNext)
{
    list.clear();
    savedNext = node->next;
    node->next = nullptr;
    while (node != nullptr) {
        BData* following = node->nextAlternative;
        node->nextAlternative = nullptr;
        list.push_back(node);
        node = following;
    }
}

void DropNulls(std::vector<BData*>& list)
{
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

BData* Relink(std::vector<BData*>& list, BData* savedNext)
{
    DropNulls(list);
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
        list[i]->nextAlternative = list[i + 1];
    if (list.empty())
        return savedNext;
    list.front()->next = savedNext;
    return list.front();
}

// Boundary numbers of a node: 0 its start, k+1 item k's offset (the first item at that offset), and
// one more than the item count its end; -1 when offset is none of them.
int BoundaryNumber(const BData& node, std::int32_t offset)
{
    if (offset == static_cast<std::int32_t>(node.start))
        return 0;
    for (std::size_t k = 0; k < node.items.size(); ++k)
        if (node.items[k].offset == offset)
            return static_cast<int>(k) + 1;
    if (offset == static_cast<std::int32_t>(node.end))
        return static_cast<int>(node.items.size()) + 1;
    return -1;
}

}  // namespace

void CollectFlaggedSpans(const BData& node, std::uint32_t mask, std::vector<MorphSpan>& spans)
{
    AnyPart(node, [&](const Part& part) {
        if (mask == 0 || (part.entry != nullptr && (part.entry->dpos & mask)))
            spans.emplace_back(part.start, part.end);
        return false;
    });
}

namespace {

// The filters below work on the alternatives of one position listed in order: a dropped one is
// freed and its place in the list set to null.

// Drops, after the first, each alternative that splits a part flagged with mask 0x80 of an earlier
// kept alternative into several parts, or (mask 0x200) keeps such a part as one part; spans is room
// for the kept alternatives' flagged parts.
void FilterListBySpans(std::vector<BData*>& list, std::uint32_t mask, std::vector<MorphSpan>& spans)
{
    spans.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        BData* a = list[i];
        bool drop = false;
        for (const MorphSpan& span : spans) {
            const int s = BoundaryNumber(*a, span.first);
            const int e = BoundaryNumber(*a, span.second);
            if (s < 0 || e < 0)
                continue;
            drop = mask == 0x80 ? e >= s + 2 : e == s + 1;
            break;
        }
        if (drop && i != 0) {
            FreeNodeTree(a);
            list[i] = nullptr;
            continue;
        }
        CollectFlaggedSpans(*a, mask, spans);
    }
}

// Drops each alternative with a part flagged 0x100 that lies inside one part of another alternative
// left, as long as more than one is left.
void DropContainedFromList(std::vector<BData*>& list)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::size_t remaining = 0;
        for (BData* other : list)
            remaining += other != nullptr;
        if (list[i] == nullptr || remaining <= 1)
            continue;
        bool contained = false;
        AnyPart(*list[i], [&](const Part& part) {
            if (part.entry == nullptr || !(part.entry->dpos & 0x100))
                return false;
            for (std::size_t j = 0; j < list.size() && !contained; ++j) {
                if (j == i || list[j] == nullptr)
                    continue;
                contained = AnyPart(*list[j], [&](const Part& other) {
                    return other.start <= part.start && other.end >= part.end;
                });
            }
            return false;
        });
        if (contained) {
            FreeNodeTree(list[i]);
            list[i] = nullptr;
        }
    }
}

// Whether a part of node or of one of its alternatives has a flag that one of the filters acts on
// (0x80, 0x200, 0x100). Most positions have none, and the filters then keep every alternative as
// it stands.
bool AnyFilteredPart(const BData& node)
{
    constexpr std::uint32_t kFiltered = 0x80 | 0x200 | 0x100;
    for (const BData* a = &node; a != nullptr; a = a->nextAlternative) {
        if (AnyPart(*a, [](const Part& part) { return part.entry != nullptr && (part.entry->dpos & kFiltered); }))
            return true;
    }
    return false;
}

}  // namespace

BData* FilterResultAlternatives(BData* sequence)
{
    BData* head = nullptr;
    BData** link = &head;
    std::vector<BData*> list;
    std::vector<MorphSpan> spans;
    for (BData* node = sequence; node != nullptr;) {
        // A single alternative passes all three filters, and so do alternatives without a part
        // that they act on.
        if (node->nextAlternative == nullptr || !AnyFilteredPart(*node)) {
            *link = node;
            link = &node->next;
            node = node->next;
            continue;
        }
        BData* savedNext = nullptr;
        TakeAlternatives(node, list, savedNext);
        FilterListBySpans(list, 0x80, spans);
        DropNulls(list);
        FilterListBySpans(list, 0x200, spans);
        DropNulls(list);
        DropContainedFromList(list);
        BData* first = Relink(list, savedNext);
        *link = first;
        link = &first->next;
        node = savedNext;
    }
    return head;
}

void JEMorph::MakeMorphemeList(JEJob& job, const BData* result)
{
    ::MakeMorphemeList(job.morphemes, result, job.workingText, m_set);
}
