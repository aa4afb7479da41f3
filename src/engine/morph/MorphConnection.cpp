/*
 * Decides whether one candidate word may follow another, and at what cost. Load turns the
 * connection table into a map keyed by KOU and ZEN code and, where the codes allow it, a dense
 * cost grid. For a pair of words, DescribePrevAfresh reduces the left one to KOU codes with form
 * bits and DescribeNextAfresh reduces the right one to a ZEN code; GetConnectCost then hands both
 * descriptions to Check. Codes, code sets and context answers are memoised in the object, partly
 * from const methods, and Load drops the memos that depend on the table.
 */
#include "morph/MorphConnection.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "entry/JDEntry.h"
#include "morph/MorphCandidate.h"
#include "morph/MorphLattice.h"
#include "morph/MorphWordCost.h"
#include "regex/JRegexp.h"
#include "regex/jreg.h"
#include "table/MiniTable.h"

#include <algorithm>
#include <atomic>
#include <istream>
#include <iterator>

namespace {

constexpr std::int32_t kUnusable = 100000;

// The last generation of connection tables handed out, across every connection check.
std::atomic<std::uint32_t> g_lastGeneration{0};
// DescribeNextAfresh looks for this code among an entry's patterns; an entry that has it is
// refused as a following word.
constexpr std::int32_t kPatternAddressOnly = 0x7018;

// A pair of the connection table: the table's KOU number, optionally ",ZEN number".
struct MorphPair {
    // These are the table's own numbers. Load translates them through the two name tables into
    // registry codes, so they must not be used as keys of m_map.
    std::int32_t kou = 0;
    std::int32_t zen = 0;
    bool operator<(const MorphPair& other) const
    {
        return kou != other.kou ? kou < other.kou : zen < other.zen;
    }
};

// Reads one blank-delimited token: "12,5" gives kou 12 and zen 5, while "12" gives kou 12 and zen
// 0. Text that is no number sets failbit instead of letting the exception leave the operator.
std::istream& operator>>(std::istream& in, MorphPair& pair)
{
    std::string token;
    if (!(in >> token))
        return in;
    const std::size_t comma = token.find(',');
    try {
        pair.kou = std::stoi(token.substr(0, comma));
        // A trailing comma, as in "12,", leaves an empty string for stoi, which throws, so the
        // read fails rather than yielding zen 0.
        pair.zen = comma == std::string::npos ? 0 : std::stoi(token.substr(comma + 1));
    } catch (...) {
        in.setstate(std::ios::failbit);
    }
    return in;
}

// The value of the registry code named prefix + name; 0 when the registry does not know it.
std::int32_t RegistryCode(const std::string& prefix, const std::string& name)
{
    const JDNameEntry* entry = jdcode_lookup(prefix + name, true);
    // An entry without a code, or whose code carries no value, counts as unknown too, so callers
    // cannot tell these cases apart from 0.
    if (entry == nullptr || entry->code == nullptr || !jdcode_is_valued(entry->code))
        return 0;
    return JDCodeValue(entry->code);
}

// Maps one form bit to the KOU code it produces. Row order matters: codes come out in table order,
// and the first one becomes the word's firstCode.
struct FormRow {
    std::uint32_t mask;
    std::int32_t code;
};

// kTableA1 and kTableA2 differ only in the codes for 0x80 and 0x100: 41 and 42 here, 54 and 55
// there.
constexpr FormRow kTableA1[] = {{0x800, 34}, {0x1, 35}, {0x2, 36}, {0x8, 37}, {0x40, 38},
                                {0x10, 40},  {0x80, 41}, {0x100, 42}, {0x200, 43}};
constexpr FormRow kTableA2[] = {{0x800, 34}, {0x1, 35}, {0x2, 36}, {0x8, 37}, {0x40, 38},
                                {0x10, 40},  {0x80, 54}, {0x100, 55}, {0x200, 43}};
// kTableB1 and kTableB2 differ only in the code for 0x800: 44 here, 45 there.
constexpr FormRow kTableB1[] = {{0x800, 44}, {0x1, 35}, {0x2, 46}, {0x8, 47}, {0x40, 48},
                                {0x10, 50},  {0x80, 51}, {0x100, 52}, {0x200, 53}};
constexpr FormRow kTableB2[] = {{0x800, 45}, {0x1, 35}, {0x2, 46}, {0x8, 47}, {0x40, 48},
                                {0x10, 50},  {0x80, 51}, {0x100, 52}, {0x200, 53}};
constexpr FormRow kTableC[] = {{0x8, 20}, {0x80, 56}, {0x100, 57}, {0x200, 28}};
constexpr FormRow kTableD[] = {{0x1, 17},   {0x2, 18},   {0x4, 19},   {0x1000, 31}, {0x8, 20},
                               {0x2000, 32}, {0x10, 21},  {0x20, 22},  {0x40, 58},   {0x80, 25},
                               {0x100, 26},  {0x200, 28}, {0x400, 29}, {0x800, 30}};
constexpr FormRow kTableE[] = {{0x1, 17}, {0x40, 23}, {0x80, 25}, {0x100, 27}, {0x200, 28}};
// The fallback of KouCodes. It matches kTableD except that 0x40 gives 23, which a shift can
// change, instead of 58, which it cannot, and that it adds a row for 0x40000.
constexpr FormRow kTableGeneral[] = {{0x1, 17},   {0x2, 18},   {0x4, 19},   {0x1000, 31}, {0x8, 20},
                                     {0x2000, 32}, {0x10, 21},  {0x20, 22},  {0x40, 23},   {0x80, 25},
                                     {0x100, 26},  {0x200, 28}, {0x400, 29}, {0x800, 30},  {0x40000, 33}};

// Appends a code for each row whose bit is set in form, up to max; further matches are dropped.
// With kTableGeneral, form 0x41 and shift set, it writes code 17 with form 0x1, then code 24 with
// form 0x40. Bits without a row add nothing, and form 0 gives no codes.
template <std::size_t N>
int WalkFormTable(const FormRow (&table)[N], std::uint32_t form, bool shift, std::int32_t* codes,
                  std::uint32_t* forms, int max)
{
    int count = 0;
    if (form == 0)
        return count;
    for (const FormRow& row : table) {
        if ((row.mask & form) == 0)
            continue;
        if (count >= max)
            break;
        std::int32_t code = row.code;
        // 23, 38 and 48 are codes the tables give for 0x40. Their shifted partners 24, 39 and 49
        // stand in no table, so this step is the way to reach them here.
        if (shift && (code == 23 || code == 38 || code == 48))
            code += 1;
        codes[count] = code;
        // The single bit of the row is stored, not the whole form, so that a caller can tell which
        // form each code stands for.
        forms[count] = row.mask;
        ++count;
    }
    return count;
}

// Reports a single code under the word's complete form word, which may hold several bits or none,
// unlike the one-bit forms of WalkFormTable.
int OnePair(std::int32_t code, std::uint32_t form, std::int32_t* codes, std::uint32_t* forms, int max)
{
    if (max < 1)
        return 0;
    codes[0] = code;
    forms[0] = form;
    return 1;
}

// The KOU code that the candidate's entry names (numeral, or the word sequence's last entry: last).
std::int32_t EntryKou(const MorphCandidate& c, const JDEntry* last)
{
    // A numeral's code wins over the entries, even when it is 0. A result of 0 means that no code
    // is named and KouCodes derives it from the word class.
    if (c.numeral)
        return c.numeral->kou;
    return last != nullptr ? last->kou : 0;
}

// The ZEN code z of a word as the nested check through a transparent word reads it.
std::int32_t ThroughTransparentZen(std::int32_t z)
{
    return z == 2 ? 1 : z == 6 ? 5 : z;
}

// For a word sequence the first element decides, because that is the part which meets the
// preceding word. The candidate's own category serves when there is no such element or it has no
// entries.
std::int32_t ContentCategoryOf(const MorphCandidate& c)
{
    if (c.sequence && !c.sequence->elements.empty() && c.sequence->elements.front().entries)
        return c.sequence->elements.front().entries->classCode;
    return c.classCode.category;
}

}  // namespace

// Static, so shared by all connection objects. Load only raises these two flags and does not lower
// them when another table is read.
bool MorphConnection::kou4InUse = false;
bool MorphConnection::kou5InUse = false;

// fetch_add returns the old value, so the first number handed out is 1. Relaxed order is enough,
// since the numbers need only differ and guard no other memory.
MorphConnection::MorphConnection() : m_generation(g_lastGeneration.fetch_add(1, std::memory_order_relaxed) + 1)
{
    // -1 marks a hash slot that points at no code set; 0 would be a valid index.
    std::fill(std::begin(m_codeSetSlots), std::end(m_codeSetSlots), -1);
}
MorphConnection::~MorphConnection() = default;

// Works on local tables first, and each failure returns before m_costs or m_map is touched, so a
// failed load leaves the previous costs and map in place.
bool MorphConnection::Load(const MtbFile& tables)
{
    MiniTable<MorphPair, std::int32_t> connect;
    if (!connect.Load(tables, "MorphConnectTable"))
        return false;
    MiniTable<std::int32_t, std::string> zenNames;
    MiniTable<std::int32_t, std::string> kouNames;
    if (!zenNames.Load(tables, "MorphConnectZenCode") || !kouNames.Load(tables, "MorphConnectKouCode"))
        return false;
    auto map = std::make_unique<std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>>();
    for (const auto& [pair, flags] : connect.rowsInOrder) {
        // A number missing from either name table rejects the whole load, whereas a name unknown
        // to the registry merely becomes code 0.
        const auto kouName = kouNames.table.find(pair.kou);
        if (kouName == kouNames.table.end())
            return false;
        std::int32_t kou = RegistryCode("KOU_", kouName->second);
        const auto zenName = zenNames.table.find(pair.zen);
        if (zenName == zenNames.table.end())
            return false;
        std::int32_t zen = RegistryCode("ZEN_", zenName->second);
        // Without a ZEN code the row is filed under (0, 0), so it cannot be found under its real
        // KOU code.
        if (zen == 0)
            kou = 0;
        if (kou == 4)
            kou4InUse = true;
        if (kou == 5)
            kou5InUse = true;
        // emplace keeps the flags already stored, so of several rows with the same pair of codes
        // the first in table order counts.
        map->emplace(std::make_pair(kou, zen), flags);
    }
    m_costs.clear();
    m_kouCount = 0;
    m_zenStride = 0;
    std::int32_t maxKou = -1, maxZen = -1;
    bool dense = true;
    for (const auto& [key, flags] : *map) {
        // One negative code, or one at or above kMaxDenseCode, rules out the grid for the whole
        // table. m_kouCount then stays 0 and the descriptions get no row pointer.
        dense = dense && key.first >= 0 && key.second >= 0 && key.first < kMaxDenseCode && key.second < kMaxDenseCode;
        maxKou = std::max(maxKou, key.first);
        maxZen = std::max(maxZen, key.second);
    }
    if (dense && maxKou >= 0) {
        // Codes index the grid directly, hence one more than the highest. With a highest KOU of 59
        // and ZEN of 85 there are 60 rows of 86 cells, and pair (2, 3) lies at 2 * 86 + 3 = 175.
        m_kouCount = maxKou + 1;
        m_zenStride = maxZen + 1;
        m_costs.assign(static_cast<std::size_t>(m_kouCount) * static_cast<std::size_t>(m_zenStride),
                       CodeCosts{kUnlisted, kUnlisted});
        for (const auto& [key, flags] : *map) {
            CodeCosts& costs = m_costs[static_cast<std::size_t>(key.first) * static_cast<std::size_t>(m_zenStride) +
                                       static_cast<std::size_t>(key.second)];
            // Negative flags refuse the pair and positive ones give two costs. Flags of 0 leave
            // the cell kUnlisted, the same as a pair the table lacks.
            if (flags < 0)
                costs = CodeCosts{kRefused, kRefused};
            else if (flags > 0)
                costs = CodeCosts{static_cast<std::int16_t>(FlagCost(flags, false)),
                                  static_cast<std::int16_t>(FlagCost(flags, true))};
        }
    }
    m_map = std::move(map);
    // The slots hold indexes into m_codeSets and the memos hold pointers to cost rows inside it,
    // so all of them must be reset together.
    m_codeSets.clear();
    std::fill(std::begin(m_codeSetSlots), std::end(m_codeSetSlots), -1);
    m_kouCodeMemo.assign(kKouCodeMemoSlots, KouCodeMemo{});
    m_kouCodeLists.assign(kKouCodeMemoSlots, KouCodeList{});
    // KeepForm stamps forms with this number. A new one tells forms that point into the old grid
    // and code sets apart from current ones.
    m_generation = g_lastGeneration.fetch_add(1, std::memory_order_relaxed) + 1;
    return true;
}

// Looks up the codes of a word whose entry names no KOU code, computing them on a miss. Each key
// has one slot and a colliding word overwrites it, so the returned memo and its code list hold
// only until another word takes the slot.
MorphConnection::KouCodeMemo& MorphConnection::KeptKouCodes(const MorphCandidate& candidate, bool shiftedForms,
                                                            bool bareRefusesContent) const
{
    const std::uint32_t flags = candidate.flags;
    // As KouCodes decides a shift; the nested check changes no code of a word whose entries name none.
    const bool shift = shiftedForms || ((flags & kMorphEndingForm) && !(flags & kMorphKeepKou));
    // The casts to 32 bits come before widening; otherwise a category of -1 would be sign-extended
    // over the half that holds sub.
    const std::uint64_t classKey = std::uint64_t{static_cast<std::uint32_t>(candidate.classCode.category)} |
                                   std::uint64_t{static_cast<std::uint32_t>(candidate.classCode.sub)} << 32;
    // Holds what else KouCodes depends on: form bits, shift and the 7001 pattern flag.
    // bareRefusesContent changes no code, but it does change the set row kept in the same memo, so
    // it belongs to the key.
    const std::uint64_t formKey = std::uint64_t{candidate.classCode.third} | std::uint64_t{shift} << 32 |
                                  std::uint64_t{(flags & kMorphPattern7001) != 0} << 33 |
                                  std::uint64_t{bareRefusesContent} << 34;
    // Multiplication carries differences upwards, so the slot is taken from the top 8 bits. That
    // gives 0 to 255, and kKouCodeMemoSlots must be at least 256.
    const std::uint64_t hash = (classKey * 0x9E3779B97F4A7C15ull ^ formKey) * 0xC2B2AE3D27D4EB4Full;
    KouCodeMemo& memo = m_kouCodeMemo[hash >> 56];
    if (memo.classKey == classKey && memo.formKey == formKey)
        return memo;
    memo.classKey = classKey;
    memo.formKey = formKey;
    KouCodeList& list = m_kouCodeLists[static_cast<std::size_t>(&memo - m_kouCodeMemo.data())];
    memo.count = KouCodes(candidate, 0, shiftedForms, list.codes, list.forms, kMaxKouCodes, false);
    memo.firstCode = memo.count > 0 ? list.codes[0] : 0;
    memo.firstForm = memo.count > 0 ? list.forms[0] : 0;
    // The set row is looked up later, on demand. It needs its own flag because a null row is a
    // valid answer, given once no more sets can be stored.
    memo.setRowKnown = false;
    memo.setRow = nullptr;
    return memo;
}

// Finds the shared cost row for a list of codes and forms: first through the hash slot, then by a
// scan, and finally by building it. Returns null for a new set when kMaxCodeSets are stored. Memos
// and kept forms hold pointers into the sets, so their addresses must stay the same while
// m_codeSets grows.
const MorphConnection::CodeSet* MorphConnection::FindCodeSet(const MorphConnectPrev& side) const
{
    const auto same = [&side](const CodeSet& set) {
        // The flag is part of a set's identity, because it removes the 0x800 form from the content
        // costs computed below.
        if (set.bareRefusesContent != side.bareFormRefusesContent || set.count != side.codeCount)
            return false;
        // Sets are short: a plain loop, not a call to compare memory.
        for (int i = 0; i < set.count; ++i)
            if (set.list.codes[i] != side.codes[i] || set.list.forms[i] != side.forms[i])
                return false;
        return true;
    };
    std::uint64_t hash = side.bareFormRefusesContent ? 1u : 0u;
    for (int i = 0; i < side.codeCount; ++i)
        hash = (hash ^ (std::uint64_t{static_cast<std::uint32_t>(side.codes[i])} << 32 | side.forms[i])) *
               0x9E3779B97F4A7C15ull;
    // The slot is only a shortcut. When two sets share it, the later one takes it over and the
    // other is still found by the scan.
    std::int32_t& slot = m_codeSetSlots[hash >> 56];
    if (slot >= 0 && same(m_codeSets[static_cast<std::size_t>(slot)]))
        return &m_codeSets[static_cast<std::size_t>(slot)];
    const auto known = std::find_if(m_codeSets.begin(), m_codeSets.end(), same);
    if (known != m_codeSets.end()) {
        slot = static_cast<std::int32_t>(known - m_codeSets.begin());
        return &*known;
    }
    if (m_codeSets.size() == kMaxCodeSets)
        return nullptr;
    CodeSet& set = m_codeSets.emplace_back();
    set.bareRefusesContent = side.bareFormRefusesContent;
    set.count = side.codeCount;
    std::copy(side.codes, side.codes + side.codeCount, set.list.codes);
    std::copy(side.forms, side.forms + side.codeCount, set.list.forms);
    // As Connect's walk over the codes for each ZEN code, without a guessed word.
    set.costs.resize(static_cast<std::size_t>(m_zenStride));
    for (std::int32_t zen = 0; zen < m_zenStride; ++zen) {
        MorphCodeSetCosts& costs = set.costs[static_cast<std::size_t>(zen)];
        for (int i = 0; i < set.count; ++i) {
            const std::int32_t plain = CodeCost(set.list.codes[i], zen, false, false);
            if (plain == kNoLink)
                continue;
            // The set costs as much as its cheapest linking code: codes costing 30 and 10 give 10.
            if (costs.plain == kUnlisted || plain < costs.plain)
                costs.plain = static_cast<std::int16_t>(plain);
            // Collects the forms of all linking codes, not just those of the cheapest, so the
            // caller sees every form that could stand here.
            costs.plainForms |= set.list.forms[i];
            // The bare form still counts for the plain cost above; it is left out only before
            // content words.
            if (set.bareRefusesContent && set.list.forms[i] == 0x800)
                continue;
            const std::int32_t content = CodeCost(set.list.codes[i], zen, true, false);
            if (costs.content == kUnlisted || content < costs.content)
                costs.content = static_cast<std::int16_t>(content);
            costs.contentForms |= set.list.forms[i];
        }
    }
    slot = static_cast<std::int32_t>(m_codeSets.size() - 1);
    return &set;
}

std::int32_t MorphConnection::MapFlagWord(std::int32_t kou, std::int32_t zen) const
{
    // The result 0 has three sources: no table loaded, a pair that is not listed, or a pair listed
    // with flags 0.
    if (!m_map)
        return 0;
    const auto it = m_map->find({kou, zen});
    return it == m_map->end() ? 0 : it->second;
}

// The mask looks at bits 4 to 7 alone, so 224 to 239 pass, and so does a larger value such as
// 0x1E3. 511 does not pass, as its bits give 0xF0. Negative categories count as content.
bool MorphConnection::IsContentCategory(std::int32_t c)
{
    return c == 16 || c == 33 || c == 34 || c == 48 || (c & 0xF0) == 0xE0 || c < 0;
}

// Gathers what connecting needs from the entries. The first entry supplies the ZEN code and the
// pattern for the text before, the last one the KOU code and the pattern for the text after,
// matching the edge at which each is used.
MorphEntryCodes MorphEntryCodes::Read(const MorphCandidate& c)
{
    MorphEntryCodes out;
    out.first = c.FirstEntry();
    out.last = c.LastEntry();
    out.kou = EntryKou(c, out.last);
    // A numeral's ZEN code stands even if it is 0; the entry's code is not tried in its place.
    if (c.numeral)
        out.zen = c.numeral->zen;
    else if (out.first != nullptr)
        out.zen = out.first->zen;
    if (out.first != nullptr) {
        out.preNotation = !out.first->preNotation.regex.empty();
        out.shiftedForms = (out.first->ktypeFlags & 0x2) != 0;
        out.bareRefusesContent = (out.first->ktypeFlags & 0x4) != 0;
    }
    out.postNotation = out.last != nullptr && !out.last->postNotation.regex.empty();
    return out;
}

std::int32_t MorphConnection::GetZenCode(const MorphCandidate& cand, bool throughTransparent)
{
    return ZenCode(cand, MorphEntryCodes::Of(cand).zen, throughTransparent);
}

// A code named by the entry or numeral wins, then the kMorphPrecedingCode3 flag, then the word
// class. The transparent reading is applied last, to a code from any of these sources: a named 6
// becomes 5. A result of 0 means that no rule gave a code.
std::int32_t MorphConnection::ZenCode(const MorphCandidate& cand, std::int32_t named, bool throughTransparent)
{
    std::int32_t z = named;
    if (z == 0) {
        if (cand.flags & kMorphPrecedingCode3) {
            z = 3;
        } else if (cand.sequence) {
            // Sequences go by category alone, so 224 gives 1 here without the split by third made
            // for single words below.
            switch (ContentCategoryOf(cand)) {
            case -1: z = 83; break;
            case 16: z = 1; break;
            case 33:
            case 34:
            case 48: z = 5; break;
            case 224: z = 1; break;
            case 511: z = 43; break;
            case 2559: z = 44; break;
            default: z = 0; break;
            }
        } else {
            const std::uint32_t t = cand.classCode.third;
            switch (cand.classCode.category) {
            case 48: z = 5; break;
            case -1: z = 83; break;
            case 16: z = 1; break;
            case 33:
            case 34: z = 5; break;
            case 224:
                // Examples for category 224: third 3 gives 83, 10 gives 84, 11 gives 85, and 5
                // falls through to 1.
                if (t >= 1 && t <= 4)
                    z = 83;
                else if (t == 8 || t == 10 || t == 12 || t == 16 || t == 17)
                    z = 84;
                else if (t == 9 || t == 11 || t == 13)
                    z = 85;
                else
                    z = 1;
                break;
            case 511: z = 43; break;
            case 2559: z = 44; break;
            default: z = 0; break;
            }
        }
    }
    return throughTransparent ? ThroughTransparentZen(z) : z;
}

int MorphConnection::GetKouCodes(const MorphCandidate& cand, std::int32_t* codes, std::uint32_t* forms, int max,
                                 bool throughTransparent)
{
    const MorphEntryCodes entry = MorphEntryCodes::Of(cand);
    return KouCodes(cand, entry.kou, entry.shiftedForms, codes, forms, max, throughTransparent);
}

// Lists the KOU codes of a word, trying the most specific rule first: a named code, then
// categories with a fixed code, then the form table picked by sub. Category 33 with sub 19 and
// form 0x802 uses kTableB1 and yields 44 for 0x800, then 46 for 0x2. Zero codes come back when no
// form bit has a row. Both arrays need room for max items.
int MorphConnection::KouCodes(const MorphCandidate& cand, std::int32_t named, bool shiftedForms,
                              std::int32_t* codes, std::uint32_t* forms, int max, bool throughTransparent)
{
    const std::int32_t c = cand.classCode.category;
    const std::int32_t s = cand.classCode.sub;
    const std::uint32_t b = cand.classCode.third;
    if (named != 0)
        return OnePair(NamedKouCode(named, throughTransparent), b, codes, forms, max);
    if (c == 48) {
        // The form word must equal 2048 exactly; with a further bit set, the pattern flag decides
        // between 16 and 11.
        std::int32_t k = b == 2048 ? 12 : (cand.flags & kMorphPattern7001) ? 16 : 11;
        if (throughTransparent && k == 7)
            k = 6;
        return OnePair(k, b, codes, forms, max);
    }
    switch (c) {
    case -1: return OnePair(1, b, codes, forms, max);
    case 16:
    case 224: return OnePair(6, b, codes, forms, max);
    case 511: return OnePair(59, b, codes, forms, max);
    case 2559: return OnePair(13, b, codes, forms, max);
    default: break;
    }
    const bool shift = shiftedForms || ((cand.flags & kMorphEndingForm) && !(cand.flags & kMorphKeepKou));
    // A word without form bits would get no code from WalkFormTable, so the uninflected cases of
    // categories 33 and 34 are answered here.
    if (c == 33 && s == 0 && b == 0)
        return OnePair(25, b, codes, forms, max);
    if (c == 34 && ((s == 0 && b == 0) || s == 41))
        return OnePair(13, b, codes, forms, max);
    if (!(c == 33 && s == 0) && !(c == 34 && s == 0)) {
        // Applies when 0x800 is the only form bit. With 0x801, sub 14 goes on to kTableGeneral and
        // yields 17 and 30.
        if (s == 14 && b == 2048)
            return OnePair(8, b, codes, forms, max);
        // Categories with a bit among 0xF000 take the second table; plain 33, which is 0x21, takes
        // the first.
        if (s == 18)
            return (c & 0xF000) ? WalkFormTable(kTableA2, b, shift, codes, forms, max)
                                : WalkFormTable(kTableA1, b, shift, codes, forms, max);
        if (s == 19 || s == 20 || s == 25 || s == 32 || s == 33 || s == 34)
            return WalkFormTable(kTableB1, b, shift, codes, forms, max);
        if (s == 45 || s == 46)
            return WalkFormTable(kTableB2, b, shift, codes, forms, max);
        if (s == 26)
            return WalkFormTable(kTableC, b, shift, codes, forms, max);
        if (s == 27)
            return WalkFormTable(kTableD, b, shift, codes, forms, max);
        if (s == 23)
            return WalkFormTable(kTableE, b, shift, codes, forms, max);
    }
    return WalkFormTable(kTableGeneral, b, shift, codes, forms, max);
}

// Adds surcharges that depend on both words and not on their codes. They accumulate: a
// one-character word of category 33 ending in kanji, directly before a content word starting with
// kanji, costs 105 before the word cost rules add theirs.
std::int32_t MorphConnection::PairCost(const MorphCandidate& prev, const MorphCandidate& next, bool content)
{
    std::int32_t cost = 0;
    const bool lastKanji = (prev.SurfaceTraits() & kMorphLastKanji) != 0;
    const bool firstKanji = (next.SurfaceTraits() & kMorphFirstKanji) != 0;
    // Absorbed blanks separate the two kanji in the text, so the surcharge for touching kanji does
    // not apply.
    if (content && !(prev.flags & kMorphAbsorbedBlanks) && lastKanji && firstKanji)
        cost += 5;
    if (content && prev.SurfaceLength() == 1 && prev.classCode.category == 33)
        cost += 100;
    return cost + WordCostRules::PairCost(prev, next);
}

bool MorphConnection::ContextAllows(const JDNotationPattern& pattern, const std::string& subject)
{
    // Compiled patterns are kept by their text alone. The kPositive flag is applied after
    // matching, so both polarities share one compiled pattern, and an invalid one stays cached and
    // refuses each time.
    auto& compiled = m_patterns[pattern.regex];
    if (!compiled) {
        compiled = std::make_unique<JRegexp>();
        compiled->Compile(pattern.regex);
    }
    if (!compiled->isValid())
        return false;
    // jreg_exec_failed takes no argument naming a matcher, so it has to be asked before another
    // match runs. Without that test, a pattern lacking kPositive would take an abandoned match for
    // a real mismatch and allow the connection.
    const bool matched = compiled->Match(subject);
    // A pattern that gave up under the matcher's step budget is no answer: the connection is refused.
    if (!matched && jreg_exec_failed())
        return false;
    const bool positive = (pattern.flags & JDNotationPattern::kPositive) != 0;
    return matched == positive;
}

// Answers a pattern for a range of the lattice text and remembers the result, since the same
// pattern and range recur as different word pairs are tried. Ranges are compared as byte offsets,
// after clamping.
bool MorphConnection::ContextAllowsAt(const JDNotationPattern& pattern, const MorphLattice& lattice,
                                      std::int32_t begin, std::int32_t end)
{
    // Clamping end against the new begin keeps the length from going negative: in a text of size
    // 10, begin 12 and end 8 both become 10 and the subject is empty.
    begin = std::clamp(begin, 0, lattice.Size());
    end = std::clamp(end, begin, lattice.Size());
    const std::uint32_t from = lattice.ByteOffset(begin);
    const std::uint32_t to = lattice.ByteOffset(end);
    // Answers hold for one text only. A new text or a full list resets the count but not the
    // vector, so old records and their string buffers are reused.
    if (lattice.TextSerial() != m_contextText || m_contextAnswerCount >= kMaxContextAnswers) {
        m_contextAnswerCount = 0;
        m_contextText = lattice.TextSerial();
    }
    const bool positive = (pattern.flags & JDNotationPattern::kPositive) != 0;
    // This pointer serves the search loop only; the emplace_back further down may move the
    // records.
    const ContextAnswer* const answers = m_contextAnswers.data();
    for (std::size_t i = 0; i < m_contextAnswerCount; ++i) {
        const ContextAnswer& known = answers[i];
        // The numbers are compared first, so the string comparison runs only for an equal range
        // and polarity.
        if (known.from == from && known.to == to && known.positive == positive && known.regex == pattern.regex)
            return known.allows;
    }
    m_contextSubject.assign(lattice.Text(), from, to - from);
    const bool allows = ContextAllows(pattern, m_contextSubject);
    // Grows only when no old record is left to reuse. All fields are then overwritten, so nothing
    // of an earlier answer remains.
    if (m_contextAnswerCount == m_contextAnswers.size())
        m_contextAnswers.emplace_back();
    ContextAnswer& answer = m_contextAnswers[m_contextAnswerCount++];
    answer.regex.assign(pattern.regex);
    answer.positive = positive;
    answer.from = from;
    answer.to = to;
    answer.allows = allows;
    return allows;
}

// Fills the left side of a connection. Though const, it advances m_lastSerial and may fill the
// code memos. The aim is the plain flag, which tells that a cost row answers for this word without
// further rules.
void MorphConnection::DescribePrevAfresh(const MorphCandidate& prev, bool throughTransparent, bool pairRules,
                                         MorphConnectPrev& out) const
{
    // A fresh number for each description lets ConnectThroughTransparent notice that its stored
    // side belongs to another one.
    out.serial = ++m_lastSerial;
    out.candidate = &prev;
    const MorphEntryCodes entry = MorphEntryCodes::Of(prev);
    out.firstEntry = entry.first;
    out.lastEntry = entry.last;
    const std::int32_t length = prev.SurfaceLength();
    out.end = prev.start + length;
    out.kou = entry.kou;
    // KOU codes 2 and 3 mark a transparent word, for which ConnectThroughTransparent looks back to
    // the word before it.
    out.transparent = out.kou == 2 || out.kou == 3;
    out.postNotation = entry.postNotation;
    out.bareFormRefusesContent = entry.bareRefusesContent;
    const std::uint8_t traits = prev.SurfaceTraits();
    out.lastLetter = (traits & kMorphLastLetter) != 0;
    out.kanjiEnd = (traits & kMorphLastKanji) && !(prev.flags & kMorphAbsorbedBlanks);
    out.oneCharVerb = length == 1 && prev.classCode.category == 33;
    out.pairRules = pairRules;
    out.guessed = (prev.flags & kMorphGuessed) != 0;
    KouCodeMemo* memo = nullptr;
    std::int32_t firstCode = 0;
    if (out.kou != 0) {
        // As KouCodes for a word whose entry names its code: that code alone, under its form bits.
        firstCode = NamedKouCode(out.kou, throughTransparent);
        out.firstForm = prev.classCode.third;
        out.ownCodes[0] = firstCode;
        out.ownForms[0] = out.firstForm;
        out.codeCount = 1;
        // Here the pointers lead into out itself; in the other branch they lead into a shared memo
        // list that a colliding word may overwrite.
        out.codes = out.ownCodes;
        out.forms = out.ownForms;
    } else {
        memo = &KeptKouCodes(prev, entry.shiftedForms, out.bareFormRefusesContent);
        const KouCodeList& list = KeptKouCodeList(*memo);
        out.codeCount = memo->count;
        out.codes = list.codes;
        out.forms = list.forms;
        firstCode = memo->firstCode;
        out.firstForm = memo->firstForm;
    }
    // As unsigned numbers, negative codes become huge, so one comparison rejects both ends of the
    // range. It also fails for all codes when there is no grid and m_kouCount is 0.
    const bool oneRow =
        out.codeCount == 1 && static_cast<std::uint32_t>(firstCode) < static_cast<std::uint32_t>(m_kouCount);
    out.row = oneRow ? &m_costs[static_cast<std::size_t>(firstCode) * static_cast<std::size_t>(m_zenStride)]
                     : nullptr;
    out.setRow = nullptr;
    // Each of these calls for a check beyond the code table, so such a word must not be answered
    // from a row alone.
    const bool ruled = out.lastLetter || out.postNotation || out.transparent || out.pairRules;
    if (oneRow) {
        // A single bare form that refuses content words is excluded, because the grid row does not
        // know about that refusal, whereas a code set's row has it worked in.
        out.plain = !ruled && !(out.bareFormRefusesContent && out.firstForm == 0x800);
    } else {
        // Inflected words have a code per form bit: their set's row answers for all of them at once.
        if (!ruled && out.codeCount > 1 && !m_costs.empty()) {
            if (memo == nullptr) {
                out.setRow = CodeSetRow(out);
            } else {
                // A null row is remembered as well, which saves repeating the scan over a full
                // list of sets for the same word.
                if (!memo->setRowKnown) {
                    memo->setRow = CodeSetRow(out);
                    memo->setRowKnown = true;
                }
                out.setRow = memo->setRow;
            }
        }
        out.plain = out.setRow != nullptr;
    }
}

// Fills the right side: the ZEN code, the traits of the first character and the reasons for
// refusing the word outright.
void MorphConnection::DescribeNextAfresh(const MorphCandidate& next, bool throughTransparent,
                                         MorphConnectNext& out) const
{
    out.candidate = &next;
    const MorphEntryCodes entry = MorphEntryCodes::Of(next);
    out.firstEntry = entry.first;
    out.end = next.start + next.SurfaceLength();
    out.zen = ZenCode(next, entry.zen, throughTransparent);
    const std::uint8_t traits = next.SurfaceTraits();
    out.firstLetter = (traits & kMorphFirstLetter) != 0;
    out.firstKanji = (traits & kMorphFirstKanji) != 0;
    out.content = IsContentCategory(ContentCategoryOf(next));
    out.preNotation = entry.preNotation;
    // Candidates with an entry list carry this as a mark; for the others the first entry's
    // patterns are searched, where a result of 0 or more means found.
    const bool addressOnly = next.entries ? next.FirstEntryMarked(kMorphMarkAddressOnly)
                                          : out.firstEntry != nullptr &&
                                                out.firstEntry->FindPatternWithCode(kPatternAddressOnly, 0) >= 0;
    // kMorphNeverFollows counts only for candidates that have an entry list.
    out.refused = addressOnly ||
                  (next.entries && (next.flags & kMorphNeverFollows));
    out.guessed = (next.flags & kMorphGuessed) != 0;
    out.transparent = entry.kou == 2 || entry.kou == 3;
    // Must stay last, since PlainNext judges the fields filled in above.
    out.plain = PlainNext(out);
}

// Prepares a word's two descriptions for keeping, so that they need not be worked out again. An
// early return leaves the form in its default state, without the stamp of the current generation.
void MorphConnection::KeepForm(const MorphCandidate& candidate, MorphConnectForm& form) const
{
    form = MorphConnectForm{};
    if (!IsLoaded())
        return;
    // Kept words are made without word cost rules; a copy described while rules are loaded is not
    // plain on the preceding side whatever its form says.
    MorphConnectPrev prev;
    DescribePrevAfresh(candidate, false, false, prev);
    MorphConnectNext next;
    DescribeNextAfresh(candidate, false, next);
    if (prev.codeCount > 1) {
        // The description's codes lie in a memo slot that another word may take: the form points at
        // those of the set, which stays.
        const CodeSet* set = prev.plain ? FindCodeSet(prev) : nullptr;
        if (set == nullptr)
            return;
        form.codes = &set->list;
        form.setRow = set->costs.data();
    }
    form.zen = next.zen;
    form.kou = prev.kou;
    // A word may have no KOU code at all; codes[0] would then be no valid value to read.
    form.firstCode = prev.codeCount > 0 ? prev.codes[0] : 0;
    form.firstForm = prev.firstForm;
    form.codeCount = static_cast<std::uint8_t>(prev.codeCount);
    form.next = next;
    form.prev = prev;
    form.row = prev.row;
    // row and setRow point into this object's tables, and the generation records which load they
    // belong to.
    form.generation = m_generation;
}

// Entry point for a single pair: describes both words and passes them to Check. With
// throughTransparent set, both sides use the code readings of the nested check.
bool MorphConnection::GetConnectCost(MorphPathEntry& entry, const MorphCandidate& next, MorphConnectResult& out,
                                     const MorphLattice& lattice, bool late, bool throughTransparent)
{
    MorphConnectPrev prevSide;
    DescribePrev(*entry.candidate, throughTransparent, WordCostRules::MayStartSequence(*entry.candidate), prevSide);
    MorphConnectNext nextSide;
    DescribeNext(next, throughTransparent, nextSide);
    return Check(entry, prevSide, nextSide, out, lattice, late, throughTransparent);
}

// Tests the next word's pattern against the text before it and the previous word's pattern against
// the text after it. Both must allow the pair; a word without a pattern sets no condition.
bool MorphConnection::NotationsAllow(const MorphConnectPrev& prevSide, const MorphConnectNext& nextSide,
                                     const MorphLattice& lattice)
{
    const MorphCandidate& prev = *prevSide.candidate;
    const MorphCandidate& next = *nextSide.candidate;
    if (nextSide.preNotation) {
        const JDNotationPattern& pattern = nextSide.firstEntry->preNotation;
        // kOptionS takes the word itself into the range and kOptionW limits it to the neighbouring
        // word. With prev at 2 to 4 and next at 4 to 6, the range is 0 to 4 by default, 0 to 6
        // with S, 2 to 4 with W and 2 to 6 with both. Beside a sentinel, W has no effect.
        const std::int32_t end = (pattern.flags & JDNotationPattern::kOptionS) ? nextSide.end : next.start;
        const std::int32_t begin =
            ((pattern.flags & JDNotationPattern::kOptionW) && !prev.IsSentinel()) ? prev.start : 0;
        if (!ContextAllowsAt(pattern, lattice, begin, end))
            return false;
    }
    if (prevSide.postNotation) {
        const JDNotationPattern& pattern = prevSide.lastEntry->postNotation;
        // The mirror image: in a text of size 10 with the same words, the range is 4 to 10 by
        // default, 2 to 10 with S and 4 to 6 with W.
        const std::int32_t begin = (pattern.flags & JDNotationPattern::kOptionS) ? prev.start : prevSide.end;
        const std::int32_t end =
            ((pattern.flags & JDNotationPattern::kOptionW) && !next.IsSentinel()) ? nextSide.end : lattice.Size();
        if (!ContextAllowsAt(pattern, lattice, begin, end))
            return false;
    }
    return true;
}

// Checks the next word against the nearest word before it that is not transparent. For a path A,
// t1, t2 with both t transparent, the walk goes back from t2 to A and Check runs on A and next.
// formWord is written only on success.
bool MorphConnection::ConnectThroughTransparent(MorphPathEntry& entry, const MorphConnectPrev& prevSide,
                                                const MorphConnectNext& nextSide, const MorphLattice& lattice,
                                                bool late, std::uint32_t& formWord)
{
    if (entry.candidate->sequence)
        return false;
    MorphPathEntry* back = &entry;
    while (back != nullptr && back->candidate != nullptr) {
        const std::int32_t k = MorphEntryCodes::Of(*back->candidate).kou;
        if (k != 2 && k != 3)
            break;
        // The path ends in transparent words with nothing before them, so there is no word to
        // connect to.
        if (back->incoming.empty())
            return false;
        // The walk follows the first incoming link alone; other links into the same entry are not
        // tried.
        back = back->incoming.front().from;
    }
    if (back == nullptr || back->candidate == nullptr)
        return false;
    // The word before is the same for every word tried after the transparent one: described once.
    if (m_throughBack != back || m_throughSerial != prevSide.serial) {
        DescribePrev(*back->candidate, true, WordCostRules::MayStartSequence(*back->candidate), m_throughSide);
        m_throughBack = back;
        m_throughSerial = prevSide.serial;
    }
    // As DescribeNext with throughTransparent, which reads the ZEN code alone differently.
    MorphConnectNext through = nextSide;
    through.zen = ThroughTransparentZen(nextSide.zen);
    // The plain flag copied from nextSide was worked out for the old ZEN code, so it is computed
    // again after the change.
    through.plain = PlainNext(through);
    MorphConnectResult inner;
    if (!Check(*back, m_throughSide, through, inner, lattice, late, true))
        return false;
    // The form found by the nested check is also recorded on the first link into the entry that
    // follows back, so that link reflects the form chosen for this next word.
    MorphPathEntry* to = back->firstTarget;
    if (to != nullptr && !to->incoming.empty())
        to->incoming.front().formWord = inner.formWord;
    formWord = inner.formWord;
    return true;
}
