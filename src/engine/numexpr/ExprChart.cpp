#include "numexpr/ExprChart.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <type_traits>

#include "entry/JDEntry.h"
#include "numexpr/ExprActionHelpers.h"
#include "numexpr/ExprBuiltinTables.h"
#include "numexpr/ExprText.h"

const char kExprTextUnsetMark[1] = {0};
const char kExprTextPoolFullMark[1] = {0};
ExprWordRef kExprWordsUnsetMark[1] = {{nullptr, 0, 0}};

namespace {

constexpr int kItemCapacity = 16384;
constexpr int kEdgeCapacity = 4096;
constexpr int kActiveCapacity = 4096;
constexpr int kNodeCapacity = 16384;
constexpr int kGenerations = 37;
constexpr int kLastGeneration = 35;
constexpr int kNestedCapacity = 2048;
constexpr int kActionItems = 20;
static_assert(std::is_trivially_destructible_v<ExprItem> && std::is_trivially_copyable_v<ExprItem>);

struct ExprDaughterNode {
    ExprItem* item;
    ExprDaughterNode* next;
};

struct ExprActiveEdge {
    int16_t start;
    int16_t end;
    ExprDaughterNode* next;
    ExprItem* mother;
    ExprDaughterNode* daughters;
    ExprAction action;
    const char* note;
};

struct Generation {
    int firstComplete;
    int completeCount;
    int firstActive;
    int activeCount;
};

struct Stores {
    ExprItem items[kItemCapacity];
    int itemCount;
    ExprEdge edges[kEdgeCapacity];
    int edgeCount;
    ExprActiveEdge active[kActiveCapacity];
    int activeCount;
    ExprDaughterNode nodes[kNodeCapacity];
    int nodeCount;
    Generation generations[kGenerations];
    int generation;
    ExprToken nested[kNestedCapacity];
    int nestedCount;
};

Stores g_stores;

char g_pool[kExprPoolSize];
std::size_t g_poolUsed = 0;

bool g_firstTablePass = false;

// The input of the recognition whose reads are noted (both null outside one), and the furthest end
// noted so far. Kept as addresses: other texts (a start filter's probe) go through the same scans.
std::uintptr_t g_readFrom = 0;
std::uintptr_t g_readLimit = 0;
std::uintptr_t g_readEnd = 0;

// The parse whose generations are running keeps only what can reach an edge at this start (-1:
// everything), by its table's later daughters.
int g_onlyFrom = -1;
const ExprRuleTable* g_onlyFromTable = nullptr;
const ExprRuleTable::Reach* g_reach = nullptr;  // of the running parse's table, taken with its tokens

// False for an edge from start of symbol that cannot reach an edge at the kept start.
bool KeepsEdge(int start, int32_t symbol)
{
    if (g_onlyFrom < 0 || start == g_onlyFrom || g_reach->whole)
        return true;
    const auto index = static_cast<std::size_t>(symbol);
    return symbol >= 0 && index < g_reach->joins.size() && g_reach->joins[index];
}

// What the token edges of such a parse can begin, by start: every edge that starts somewhere grows
// from a token there. A position's bits (one per later daughter of the table, set when a token
// there can stand first under it) are valid while it carries the parse's serial.
constexpr int kTokenPositions = 512;
std::uint64_t g_tokenStamp[kTokenPositions] = {};
std::vector<uint64_t> g_tokenBits;  // by position, g_reach->words each
std::uint64_t g_tokenSerial = 0;

void ListTokensByStart(int count)
{
    ++g_tokenSerial;
    const std::size_t words = g_reach->words;
    if (g_tokenBits.size() < kTokenPositions * words)
        g_tokenBits.resize(kTokenPositions * words);
    for (int c = 0; c < count; ++c) {
        const int32_t start = g_stores.edges[c].start;
        if (start < 0 || start >= kTokenPositions)
            continue;
        uint64_t* bits = g_tokenBits.data() + static_cast<std::size_t>(start) * words;
        if (g_tokenStamp[start] != g_tokenSerial) {
            g_tokenStamp[start] = g_tokenSerial;
            std::fill_n(bits, words, 0);
        }
        const int32_t symbol = g_stores.edges[c].item->symbol;
        if (symbol >= 0 && static_cast<std::size_t>(symbol) < g_reach->firstRow.size()) {
            const int32_t row = g_reach->firstRow[static_cast<std::size_t>(symbol)];
            if (row >= 0)
                for (std::size_t w = 0; w < words; ++w)
                    bits[w] |= g_reach->firstBits[static_cast<std::size_t>(row) * words + w];
            continue;
        }
        // A symbol outside the arrays (none of the built-in tables has one) is asked for each.
        for (std::size_t bit = 0; bit < g_reach->laters.size(); ++bit)
            if (g_onlyFromTable->MayBeginWith(g_reach->laters[bit], symbol))
                bits[bit / 64] |= uint64_t{1} << (bit % 64);
    }
}

// What can start at one position of such a parse, read once for every later daughter asked about
// there: May(bit) is false when no edge of the later daughter of this bit (laterBit; -1 for one that
// any token may begin) can ever start there, since none of the tokens there can stand first under
// it. An active edge that waits for it there would never grow.
struct StartsAt {
    bool all;              // not such a parse, or a position outside the lists: anything may start
    bool none;             // no token starts there
    const uint64_t* bits;  // else the position's bits

    bool May(int32_t bit) const
    {
        if (all)
            return true;
        if (none)
            return false;
        return bit < 0 || ((bits[bit / 64] >> (bit % 64)) & 1u);
    }
};

StartsAt StartsAtPosition(int32_t position)
{
    if (g_onlyFrom < 0 || position < 0 || position >= kTokenPositions)
        return {true, false, nullptr};
    if (g_tokenStamp[position] != g_tokenSerial)
        return {false, true, nullptr};
    return {false, false, g_tokenBits.data() + static_cast<std::size_t>(position) * g_reach->words};
}

bool MayStartAt(int32_t bit, int32_t position)
{
    return StartsAtPosition(position).May(bit);
}

int32_t LaterBit(int32_t symbol)
{
    const auto index = static_cast<std::size_t>(symbol);
    return symbol >= 0 && index < g_reach->laterBit.size() ? g_reach->laterBit[index] : -1;
}
char g_scratch[kExprScratchSize];

// Word arrays live until FreeExprResults. Most hold a word or two, and a recognition makes many:
// they are cut from blocks that are kept from one recognition to the next.
constexpr std::size_t kWordBlockRefs = 4096;
constexpr std::size_t kWordBlocksKept = 16;
struct WordArrayStore {
    std::vector<std::unique_ptr<ExprWordRef[]>> blocks;
    std::size_t block = 0;  // the block being cut
    std::size_t used = 0;   // refs of it handed out
    std::vector<std::unique_ptr<ExprWordRef[]>> large;  // arrays longer than a block
};
WordArrayStore g_wordArrays;
std::vector<JDEntry*> g_entries;

ExprTableSet g_current = {nullptr, nullptr, nullptr};
bool g_currentSet = false;

ExprItem* NewItem(const ExprItem& from)
{
    if (g_stores.itemCount >= kItemCapacity)
        return nullptr;
    ExprItem* item = &g_stores.items[g_stores.itemCount++];
    *item = from;
    return item;
}

bool ReserveItem()
{
    if (g_stores.itemCount >= kItemCapacity)
        return false;
    ++g_stores.itemCount;
    return true;
}

ExprEdge* NewEdge(int start, int end, ExprItem* item)
{
    if (g_stores.edgeCount >= kEdgeCapacity)
        return nullptr;
    ExprEdge* edge = &g_stores.edges[g_stores.edgeCount++];
    *edge = {start, end, item};
    return edge;
}

ExprDaughterNode* NewNode(ExprItem* item)
{
    if (g_stores.nodeCount >= kNodeCapacity)
        return nullptr;
    ExprDaughterNode* node = &g_stores.nodes[g_stores.nodeCount++];
    *node = {item, nullptr};
    return node;
}

ExprActiveEdge* NewActive()
{
    if (g_stores.activeCount >= kActiveCapacity)
        return nullptr;
    return &g_stores.active[g_stores.activeCount++];
}

void ResetStores()
{
    g_stores.itemCount = 0;
    g_stores.edgeCount = 0;
    g_stores.activeCount = 0;
    g_stores.nodeCount = 0;
    g_stores.nestedCount = 0;
    g_stores.generation = 0;
}

// Copies the mother and the daughters into the action's array and runs the action, or, without
// one, fills the mother's unset fields from the first daughter that has a value. 0 accepts, 1
// refuses, negative is an error.
int CallExprAction(ExprItem* mother, const ExprDaughterNode* daughters, ExprAction action, const char* input)
{
    int n = 0;
    for (const ExprDaughterNode* node = daughters; node; node = node->next)
        ++n;
    if (n > kActionItems - 1)
        return 1;
    if (!action) {
        // The mother's own fields give it nothing, and the daughters are only read: they are not
        // copied.
        for (const ExprDaughterNode* node = daughters; node; node = node->next)
            if (const int r = ExprInheritFields(*mother, *node->item); r < 0)
                return r;
        return 0;
    }
    // Only the first n + 1 items are made: actions read items through the context, which stops at
    // its count.
    union ActionItems {
        ActionItems() {}
        ExprItem items[kActionItems];
    } storage;
    ExprItem* items = storage.items;
    new (&items[0]) ExprItem(*mother);
    int i = 1;
    for (const ExprDaughterNode* node = daughters; node; node = node->next)
        new (&items[i++]) ExprItem(*node->item);
    ExprRuleContext ctx{items, n + 1, input};
    int result = 0;
    try {
        result = action(&ctx, items, g_scratch);
    } catch (...) {
        return 1;
    }
    if (result < 0)
        return result;
    if (result == 1)
        return 1;
    return ExprInheritFields(*mother, items[0]);
}

// Completes a rule into a complete edge; a refusal takes the edge and its item back.
int CompleteRule(int start, int end, const ExprItem& motherTemplate, const ExprDaughterNode* daughters,
                 ExprAction action, const char* input)
{
    if (!KeepsEdge(start, motherTemplate.symbol))
        return 0;
    const int itemsBefore = g_stores.itemCount;
    const int edgesBefore = g_stores.edgeCount;
    ExprItem copy = motherTemplate;
    copy.start = start;
    copy.length = end - start;
    copy.tableFlag = 0;
    ExprItem* item = NewItem(copy);
    if (!item || !NewEdge(start, end, item))
        return kExprStoreFull;
    const int r = CallExprAction(item, daughters, action, input);
    if (r == 1) {
        g_stores.itemCount = itemsBefore;
        g_stores.edgeCount = edgesBefore;
        return 0;
    }
    return r < 0 ? r : 0;
}

// reach is the rule's, ends what may start where the edge ends: what the mother joins and whether
// the second daughter may start are settled before anything is read from the table's items.
int StartExprRule(const ExprRuleTable& table, const ExprRule& rule, const ExprRuleTable::Reach::RuleReach& reach,
                  const ExprEdge& edge, bool atStart, const StartsAt& ends, const char* input)
{
    if (!(atStart || reach.motherJoins) || (rule.itemCount > 2 && !ends.May(reach.secondBit)))
        return 0;
    const ExprItem& motherTemplate = table.items[rule.firstItem];
    if (!IsExprSymbolEnabled(motherTemplate.symbol))
        return 0;
    if (rule.itemCount == 2) {
        ExprDaughterNode node{edge.item, nullptr};
        return CompleteRule(edge.start, edge.end, motherTemplate, &node, rule.action, input);
    }
    // A rule without daughters (only a malformed table has one) is asked about the item after its
    // mother's next, as ever.
    if (rule.itemCount < 2 && !MayStartAt(LaterBit(table.items[rule.firstItem + 2].symbol), edge.end))
        return 0;
    ExprActiveEdge* active = NewActive();
    ExprItem motherCopy = motherTemplate;
    motherCopy.start = edge.start;
    motherCopy.length = edge.end - edge.start;
    motherCopy.tableFlag = 0;
    ExprItem* mother = active ? NewItem(motherCopy) : nullptr;
    if (!mother)
        return kExprStoreFull;
    ExprDaughterNode* first = nullptr;
    ExprDaughterNode* last = nullptr;
    for (uint32_t d = 1; d < rule.itemCount; ++d) {
        // A daughter's template is only read (its symbol, until a complete edge takes its place), so
        // the node points at the table's own item; its slot in the item store is still taken, so that
        // the store fills up at the same point as ever.
        ExprItem* daughter = ReserveItem() ? const_cast<ExprItem*>(&table.items[rule.firstItem + d]) : nullptr;
        ExprDaughterNode* node = daughter ? NewNode(daughter) : nullptr;
        if (!node)
            return kExprStoreFull;
        if (last)
            last->next = node;
        else
            first = node;
        last = node;
    }
    first->item = edge.item;
    *active = {static_cast<int16_t>(edge.start), static_cast<int16_t>(edge.end), first->next, mother, first,
               rule.action, rule.note};
    return 0;
}

// The first rule whose first daughter is key, or null. A sorted table is looked up by symbol (and
// searched directly for a key outside its arrays); the general search stays for one that is not.
const ExprRule* FindFirstExprRule(const ExprRuleTable& table, const ExprRuleTable::Reach& reach, int32_t key)
{
    if (table.sorted && key >= 0 && static_cast<std::size_t>(key) < reach.ruleFrom.size()) {
        const int32_t r = reach.ruleFrom[static_cast<std::size_t>(key)];
        return r >= 0 ? &table.rules[static_cast<std::size_t>(r)] : nullptr;
    }
    if (table.sorted) {
        const auto found = std::lower_bound(table.rules.begin(), table.rules.end(), key,
                                            [](const ExprRule& rule, int32_t k) { return rule.key < k; });
        return found != table.rules.end() && found->key == key ? &*found : nullptr;
    }
    ExprRule probe{nullptr, key, 0, 0, nullptr};
    return static_cast<const ExprRule*>(ExprBinarySearch(table.rules.data(), sizeof(ExprRule), table.RuleCount(),
                                                         &probe, CompareExprRules, nullptr, nullptr));
}

int StartExprRules(const ExprRuleTable& table, int r, const char* input)
{
    const Generation gen = g_stores.generations[r];
    const ExprRuleTable::Reach& reach = *g_reach;  // the table's: its parse took it
    for (int e = gen.firstComplete; e < gen.firstComplete + gen.completeCount; ++e) {
        const ExprEdge edge = g_stores.edges[e];
        const int32_t key = edge.item->symbol;
        const ExprRule* found = FindFirstExprRule(table, reach, key);
        if (!found)
            continue;
        const bool atStart = g_onlyFrom < 0 || edge.start == g_onlyFrom;
        const StartsAt ends = StartsAtPosition(edge.end);
        for (auto i = static_cast<std::size_t>(found - table.rules.data());
             i < table.rules.size() && table.rules[i].key == key; ++i) {
            const int result = StartExprRule(table, table.rules[i], reach.rules[i], edge, atStart, ends, input);
            if (result < 0)
                return result;
        }
    }
    return 0;
}

int TryEdge(int activeIndex, int completeIndex, const char* input)
{
    const ExprActiveEdge a = g_stores.active[activeIndex];
    const ExprEdge c = g_stores.edges[completeIndex];
    if (c.start != a.end || !a.next || c.item->symbol != a.next->item->symbol)
        return 0;
    if (!a.next->next) {
        ExprItem* saved = a.next->item;
        a.next->item = c.item;
        const int r = CompleteRule(a.start, c.end, *a.mother, a.daughters, a.action, input);
        a.next->item = saved;
        return r;
    }
    if (!MayStartAt(LaterBit(a.next->next->item->symbol), c.end))
        return 0;
    ExprActiveEdge* copy = NewActive();
    ExprItem* mother = copy ? NewItem(*a.mother) : nullptr;
    if (!mother)
        return kExprStoreFull;
    ExprDaughterNode* first = nullptr;
    ExprDaughterNode* last = nullptr;
    ExprDaughterNode* nextCopy = nullptr;
    for (const ExprDaughterNode* node = a.daughters; node; node = node->next) {
        ExprDaughterNode* n = NewNode(node->item);
        if (!n)
            return kExprStoreFull;
        if (node == a.next)
            nextCopy = n;
        if (last)
            last->next = n;
        else
            first = n;
        last = n;
    }
    mother->length = c.end - a.start;
    nextCopy->item = c.item;
    *copy = {a.start, static_cast<int16_t>(c.end), nextCopy->next, mother, first, a.action, a.note};
    return 0;
}

// The complete edges of a range by start: the first index at each start, then the next one of the
// same start; -1 ends a list. Every head is -1 outside ListEdgesByStart .. UnlistEdges.
constexpr int kPositionCapacity = 512;
int g_bucketHead[kPositionCapacity];
int g_bucketNext[kEdgeCapacity];
bool g_bucketsReady = false;

void ListEdgesByStart(int from, int to)
{
    if (!g_bucketsReady) {
        std::fill(std::begin(g_bucketHead), std::end(g_bucketHead), -1);
        g_bucketsReady = true;
    }
    for (int c = to - 1; c >= from; --c) {
        const int32_t start = g_stores.edges[c].start;
        if (start < 0 || start >= kPositionCapacity)
            continue;
        g_bucketNext[c] = g_bucketHead[start];
        g_bucketHead[start] = c;
    }
}

void UnlistEdges(int from, int to)
{
    for (int c = from; c < to; ++c) {
        const int32_t start = g_stores.edges[c].start;
        if (start >= 0 && start < kPositionCapacity)
            g_bucketHead[start] = -1;
    }
}

int ExtendExprActiveEdges(int r, const char* input)
{
    Generation& next = g_stores.generations[r + 1];
    next = {g_stores.edgeCount, 0, g_stores.activeCount, 0};
    const Generation gen = g_stores.generations[r];
    const int completeEnd = gen.firstComplete + gen.completeCount;
    // An active edge meets only the complete edges that start where it ends and carry the symbol it
    // waits for. The complete edges of each range are listed by start (in index order), so that
    // each active edge looks at those alone; the stores only grow at their ends while this runs,
    // and the pairs are tried in the same order as over the whole range.
    auto tryRange = [input](int a, int from, int to) {
        const ExprActiveEdge& active = g_stores.active[a];
        if (!active.next)
            return 0;
        const int32_t end = active.end;
        if (end < 0 || end >= kPositionCapacity)
            return 0;  // no complete edge starts there
        const int32_t symbol = active.next->item->symbol;
        for (int c = g_bucketHead[end]; c >= from && c < to; c = g_bucketNext[c]) {
            if (g_stores.edges[c].item->symbol != symbol)
                continue;
            if (const int result = TryEdge(a, c, input); result < 0)
                return result;
        }
        return 0;
    };
    auto tryAll = [&tryRange](int firstActive, int activeEnd, int from, int to) {
        if (firstActive >= activeEnd || from >= to)
            return 0;
        ListEdgesByStart(from, to);
        int result = 0;
        for (int a = firstActive; a < activeEnd && result >= 0; ++a)
            result = tryRange(a, from, to);
        UnlistEdges(from, to);
        return result;
    };
    if (const int result = tryAll(gen.firstActive, gen.firstActive + gen.activeCount, 0, completeEnd); result < 0)
        return result;
    if (const int result = tryAll(0, gen.firstActive, gen.firstComplete, completeEnd); result < 0)
        return result;
    return 0;
}

void CloseGeneration(int g)
{
    Generation& gen = g_stores.generations[g];
    gen.completeCount = g_stores.edgeCount - gen.firstComplete;
    gen.activeCount = g_stores.activeCount - gen.firstActive;
}

int RunExprGenerations(const ExprRuleTable& table, const char* input)
{
    int r = 0;
    int extended = -1;
    while (true) {
        const int edgesBefore = g_stores.edgeCount + g_stores.activeCount;
        if (const int result = StartExprRules(table, r, input); result < 0)
            return result;
        CloseGeneration(r + 1);
        g_stores.generation = r + 1;
        const int started = g_stores.edgeCount + g_stores.activeCount - edgesBefore;
        if (started == 0 && extended <= 0)
            return 0;
        ++r;
        const int beforeExtend = g_stores.edgeCount + g_stores.activeCount;
        if (const int result = ExtendExprActiveEdges(r, input); result < 0)
            return result;
        CloseGeneration(r + 1);
        extended = g_stores.edgeCount + g_stores.activeCount - beforeExtend;
        if (r >= kLastGeneration)
            return 0;
    }
}

int ParseExprChart(int mode, int start, ExprRuleTable* table, ExprNestedFunction nested, const char* input,
                   ExprWordLookup lookup, void* lookupContext)
{
    ExprTokenList tokens;
    const int scanned = ScanExprTokens(mode, start, table, nested, input, lookup, lookupContext, tokens);
    if (scanned < 0)
        return scanned;
    // Set after the scan: the nested parses it ran had their own.
    g_onlyFrom = (mode & kExprOnlyFromStart) ? start : -1;
    g_onlyFromTable = table;
    g_reach = &table->ReachBySymbol();
    ResetStores();
    for (int i = 0; i < tokens.count; ++i) {
        const ExprToken& token = tokens[i];
        if (!KeepsEdge(token.start, token.item.symbol))
            continue;
        ExprItem copy = token.item;
        copy.start = token.start;
        copy.length = token.end - token.start;
        ExprItem* item = NewItem(copy);
        if (!item || !NewEdge(token.start, token.end, item))
            return kExprStoreFull;
    }
    if (g_onlyFrom >= 0)
        ListTokensByStart(g_stores.edgeCount);
    g_stores.generations[0] = {0, g_stores.edgeCount, 0, 0};
    g_stores.generations[1] = {g_stores.edgeCount, 0, 0, 0};
    return tokens.count;
}

bool IsUnsetText(const char* text)
{
    return text == kExprTextUnset;
}

}  // namespace

const char* ExprRuleContext::SetText(const char* s)
{
    items[0].text = ExprPoolCopy(s ? s : "");
    return items[0].text;
}

const char* ExprRuleContext::Text(int i) const
{
    if (i < 1 || i >= count)
        return "";
    const char* text = items[i].text;
    if (!text || text == kExprTextUnset || text == kExprTextPoolFull)
        return "";
    return text;
}

int32_t ExprRuleContext::Feature(int i) const
{
    return i >= 1 && i < count ? items[i].feature : 0;
}

signed char ExprRuleContext::Mark(int k, int i) const
{
    if (i < 1 || i >= count || k < 0 || k > 3)
        return 0;
    return static_cast<signed char>(items[i].marks[k]);
}

uint8_t ExprRuleContext::TableFlag(int i) const
{
    return i >= 1 && i < count ? items[i].tableFlag : 0;
}

void GetExprItemSource(const ExprRuleContext* ctx, int i, std::string& out)
{
    if (!ctx || i < 0 || i >= ctx->count || !ctx->input)
        return;
    const ExprItem& item = ctx->items[i];
    const std::size_t inputLength = std::strlen(ctx->input);
    const std::size_t from = 2 * static_cast<std::size_t>(item.start < 0 ? 0 : item.start);
    const std::size_t length = 2 * static_cast<std::size_t>(item.length < 0 ? 0 : item.length);
    if (from >= inputLength) {
        out.clear();
        return;
    }
    out.assign(ctx->input + from, std::min(length, inputLength - from));
}

ExprItem ExprMother(int32_t symbol)
{
    ExprItem item;
    item.symbol = symbol;
    item.feature = kExprFeatureUnset;
    for (auto& mark : item.marks)
        mark = kExprMarkUnset;
    item.text = kExprTextUnset;
    item.words = kExprWordsUnset;
    item.tableFlag = 1;
    return item;
}

ExprItem ExprMother(int32_t symbol, const char* text)
{
    ExprItem item = ExprMother(symbol);
    item.text = text;
    return item;
}

bool ExprRuleTable::MayBeginLexiconEntry(const char* text) const
{
    if (m_leadBits.empty() || m_leadBitsOf != lexicon.data() || m_leadBitsCount != lexicon.size()) {
        m_leadBits.assign(65536 / 64, 0);
        for (const ExprLexEntry& entry : lexicon) {
            const auto* surface = reinterpret_cast<const unsigned char*>(entry.surface);
            if (!surface || !surface[0] || !surface[1])
                continue;
            const unsigned lead = (static_cast<unsigned>(surface[0]) << 8) | surface[1];
            m_leadBits[lead / 64] |= uint64_t{1} << (lead % 64);
        }
        m_leadBitsOf = lexicon.data();
        m_leadBitsCount = lexicon.size();
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const unsigned lead = (static_cast<unsigned>(bytes[0]) << 8) | bytes[1];
    return (m_leadBits[lead / 64] >> (lead % 64)) & 1u;
}

const ExprRuleTable::Reach& ExprRuleTable::ReachBySymbol() const
{
    if (m_joinsOf == rules.data() && m_joinsRules == rules.size() && m_joinsItems == items.data() &&
        m_joinsItemCount == items.size() && m_joinsSorted == sorted && !(m_reach.joins.empty() && !rules.empty()))
        return m_reach;
    int32_t top = 0;
    for (const ExprItem& item : items)
        top = std::max(top, item.symbol);
    std::vector<uint8_t> joins(static_cast<std::size_t>(top) + 1, 0);
    auto valid = [this](const ExprRule& rule) {
        return rule.itemCount >= 1 && rule.firstItem + rule.itemCount <= items.size();
    };
    auto mark = [&joins](int32_t s) {
        if (s < 0 || static_cast<std::size_t>(s) >= joins.size() || joins[static_cast<std::size_t>(s)])
            return false;
        joins[static_cast<std::size_t>(s)] = 1;
        return true;
    };
    bool whole = false;  // a rule of an unexpected shape: every symbol may join
    for (const ExprRule& rule : rules) {
        if (!valid(rule)) {
            whole = true;
            break;
        }
        for (uint32_t d = 2; d < rule.itemCount; ++d)
            mark(items[rule.firstItem + d].symbol);
    }
    for (bool grown = !whole; grown;) {
        grown = false;
        for (const ExprRule& rule : rules) {
            if (rule.itemCount < 2)
                continue;
            const int32_t mother = items[rule.firstItem].symbol;
            const int32_t first = items[rule.firstItem + 1].symbol;
            if (mother >= 0 && static_cast<std::size_t>(mother) < joins.size() &&
                joins[static_cast<std::size_t>(mother)] && mark(first))
                grown = true;
        }
    }
    if (whole)
        joins.assign(joins.size(), 1);
    Reach reach;
    // Each later daughter with the symbols that can stand first under it, itself included.
    std::vector<std::pair<int32_t, std::vector<int32_t>>> corners;
    if (!whole) {
        std::vector<std::pair<int32_t, int32_t>> firstUnder;  // mother, first daughter
        std::vector<int32_t> laters;
        for (const ExprRule& rule : rules) {
            if (rule.itemCount >= 2)
                firstUnder.emplace_back(items[rule.firstItem].symbol, items[rule.firstItem + 1].symbol);
            for (uint32_t d = 2; d < rule.itemCount; ++d)
                laters.push_back(items[rule.firstItem + d].symbol);
        }
        std::sort(firstUnder.begin(), firstUnder.end());
        std::sort(laters.begin(), laters.end());
        laters.erase(std::unique(laters.begin(), laters.end()), laters.end());
        for (int32_t later : laters) {
            std::vector<int32_t> seen{later};
            for (std::size_t i = 0; i < seen.size(); ++i) {
                const auto from = std::lower_bound(firstUnder.begin(), firstUnder.end(),
                                                   std::pair<int32_t, int32_t>{seen[i], INT32_MIN});
                for (auto it = from; it != firstUnder.end() && it->first == seen[i]; ++it)
                    if (std::find(seen.begin(), seen.end(), it->second) == seen.end())
                        seen.push_back(it->second);
            }
            std::sort(seen.begin(), seen.end());
            corners.emplace_back(later, std::move(seen));
        }
        // The same in bits: a later daughter in the arrays gets a bit, and each symbol that can stand
        // first under it (in the arrays too) gets that bit in its row.
        reach.laterBit.assign(joins.size(), -1);
        for (const auto& [later, firsts] : corners)
            if (later >= 0 && static_cast<std::size_t>(later) < joins.size()) {
                reach.laterBit[static_cast<std::size_t>(later)] = static_cast<int32_t>(reach.laters.size());
                reach.laters.push_back(later);
            }
        reach.words = (reach.laters.size() + 63) / 64;
        reach.firstRow.assign(joins.size(), -1);
        for (const auto& [later, firsts] : corners) {
            if (later < 0 || static_cast<std::size_t>(later) >= joins.size())
                continue;
            const auto bit = static_cast<std::size_t>(reach.laterBit[static_cast<std::size_t>(later)]);
            for (int32_t first : firsts) {
                if (first < 0 || static_cast<std::size_t>(first) >= joins.size())
                    continue;
                int32_t& row = reach.firstRow[static_cast<std::size_t>(first)];
                if (row < 0) {
                    row = static_cast<int32_t>(reach.firstBits.size() / reach.words);
                    reach.firstBits.resize(reach.firstBits.size() + reach.words, 0);
                }
                reach.firstBits[static_cast<std::size_t>(row) * reach.words + bit / 64] |= uint64_t{1} << (bit % 64);
            }
        }
    }
    for (const ExprRule& rule : rules) {
        Reach::RuleReach& ruleReach = reach.rules.emplace_back(Reach::RuleReach{true, -1});
        if (whole || rule.firstItem >= items.size())
            continue;
        const int32_t mother = items[rule.firstItem].symbol;
        ruleReach.motherJoins = mother >= 0 && static_cast<std::size_t>(mother) < joins.size() &&
                                joins[static_cast<std::size_t>(mother)];
        const std::size_t second = static_cast<std::size_t>(rule.firstItem) + 2;
        const int32_t symbol = rule.itemCount > 2 && second < items.size() ? items[second].symbol : -1;
        if (symbol >= 0 && static_cast<std::size_t>(symbol) < reach.laterBit.size())
            ruleReach.secondBit = reach.laterBit[static_cast<std::size_t>(symbol)];
    }
    if (sorted) {
        reach.ruleFrom.assign(joins.size(), -1);
        for (std::size_t r = rules.size(); r-- > 0;)
            if (rules[r].key >= 0 && static_cast<std::size_t>(rules[r].key) < joins.size())
                reach.ruleFrom[static_cast<std::size_t>(rules[r].key)] = static_cast<int32_t>(r);
    }
    reach.whole = whole;
    reach.joins = std::move(joins);
    m_reach = std::move(reach);
    m_leftCorners = std::move(corners);
    m_joinsOf = rules.data();
    m_joinsRules = rules.size();
    m_joinsItems = items.data();
    m_joinsItemCount = items.size();
    m_joinsSorted = sorted;
    return m_reach;
}

bool ExprRuleTable::MayJoinEarlierStart(int32_t symbol) const
{
    const Reach& reach = ReachBySymbol();
    if (reach.whole)
        return true;
    const auto index = static_cast<std::size_t>(symbol);
    return symbol >= 0 && index < reach.joins.size() && reach.joins[index];
}

bool ExprRuleTable::MayBeginWith(int32_t later, int32_t first) const
{
    if (later == first || !MayJoinEarlierStart(later) || m_reach.whole)
        return true;  // the second test also brings the left corners up to date
    const auto found = std::lower_bound(m_leftCorners.begin(), m_leftCorners.end(), later,
                                        [](const auto& entry, int32_t symbol) { return entry.first < symbol; });
    if (found == m_leftCorners.end() || found->first != later)
        return true;
    return std::binary_search(found->second.begin(), found->second.end(), first);
}

ExprRuleTable BuildExprRuleTable(const ExprLexRow* lexicon, std::size_t lexiconCount, const ExprRuleRow* rules,
                                 std::size_t ruleCount)
{
    ExprRuleTable table;
    for (std::size_t i = 0; i < lexiconCount; ++i) {
        const ExprLexRow& row = lexicon[i];
        ExprItem item;
        item.symbol = row.symbol;
        item.feature = row.feature;
        for (int k = 0; k < 4; ++k)
            item.marks[k] = static_cast<uint8_t>(row.marks[k]);
        item.text = row.text;
        item.tableFlag = 1;
        table.lexicon.push_back({row.surface, static_cast<uint32_t>(table.items.size()), ""});
        table.items.push_back(item);
    }
    for (std::size_t i = 0; i < ruleCount; ++i) {
        const ExprRuleRow& row = rules[i];
        const auto first = static_cast<uint32_t>(table.items.size());
        table.items.push_back(row.mother);
        for (int d = 0; d < kExprMaxDaughters && row.daughters[d] != 0; ++d) {
            ExprItem daughter;
            daughter.symbol = row.daughters[d];
            daughter.tableFlag = 1;
            table.items.push_back(daughter);
        }
        const auto count = static_cast<uint32_t>(table.items.size()) - first;
        table.rules.push_back({row.action, row.daughters[0], first, count, ""});
    }
    return table;
}

const ExprTableSet& BuiltinExprTables()
{
    static const ExprTableSet set{&ExprBuiltinTable1(), &ExprBuiltinTable2(), &ExprBuiltinTable3()};
    return set;
}

const ExprTableSet& CurrentExprTables()
{
    if (!g_currentSet) {
        g_current = BuiltinExprTables();
        g_currentSet = true;
    }
    return g_current;
}

ExprTableSet UseExprTables(const ExprTableSet& set)
{
    const ExprTableSet previous = CurrentExprTables();
    g_current = set;
    return previous;
}

int CompareExprLexEntries(const void* a, const void* b)
{
    return CompareBytes(static_cast<const ExprLexEntry*>(a)->surface, static_cast<const ExprLexEntry*>(b)->surface);
}

int CompareExprRules(const void* a, const void* b)
{
    const int32_t x = static_cast<const ExprRule*>(a)->key;
    const int32_t y = static_cast<const ExprRule*>(b)->key;
    return x < y ? -1 : (x > y ? 1 : 0);
}

int CompareExprTokens(const void* a, const void* b)
{
    const auto* x = static_cast<const ExprToken*>(a);
    const auto* y = static_cast<const ExprToken*>(b);
    if (x->end != y->end)
        return x->end > y->end ? -1 : 1;
    if (x->item.symbol != y->item.symbol)
        return x->item.symbol < y->item.symbol ? -1 : 1;
    return 0;
}

int SortExprRuleTables()
{
    const ExprTableSet& set = CurrentExprTables();
    for (ExprRuleTable* table : {set.table3, set.table1, set.table2}) {
        if (!table || table->sorted)
            continue;
        ExprMergeSort(10, table->lexicon.data(), table->LexiconCount(), CompareExprLexEntries, sizeof(ExprLexEntry));
        ExprMergeSort(10, table->rules.data(), table->RuleCount(), CompareExprRules, sizeof(ExprRule));
        table->sorted = true;
    }
    return 0;
}

int RunExprTable(int mode, int start, ExprRuleTable* table, ExprNestedFunction nested, const char* input,
                 ExprWordLookup lookup, void* lookupContext)
{
    if (!table || !input)
        return 0;
    const int n = ParseExprChart(mode, start, table, nested, input, lookup, lookupContext);
    if (n < 1)
        return n;
    const int r = RunExprGenerations(*table, input);
    return r < 0 ? r : 1;
}

int ExprNestedCallback(int position, const char* input)
{
    ExprRuleTable* table = CurrentExprTables().table2;
    // The outer scans ask at every position they pass, and most begin no numeral: no digit run and
    // no lexicon surface starts there, so that the scan would find no token. The chart is left as
    // such a parse leaves it.
    if (table && input && position >= 0) {
        const char* text = input + 2 * static_cast<std::size_t>(position);
        NoteExprRead(text + (text[0] ? 2 : 1));
        if (!MayMakeExprDigitToken(text, false) && !(text[0] && text[1] && table->MayBeginLexiconEntry(text))) {
            ResetStores();
            g_stores.generations[0] = {0, 0, 0, 0};
            g_stores.generations[1] = {0, 0, 0, 0};
            return 0;
        }
    }
    const int r = RunExprTable(3 | kExprOnlyFromStart, position, table, nullptr, input, nullptr, nullptr);
    if (r >= 1)
        CollectNestedExprResults(position);
    return r;
}

void BeginExprReads(const char* input, std::size_t bytes)
{
    g_readFrom = reinterpret_cast<std::uintptr_t>(input);
    g_readLimit = g_readFrom + bytes;
    g_readEnd = g_readFrom;
}

void NoteExprRead(const char* end)
{
    const auto at = reinterpret_cast<std::uintptr_t>(end);
    if (at > g_readEnd && at > g_readFrom && at <= g_readLimit)
        g_readEnd = at;
}

std::size_t EndExprReads()
{
    const std::size_t bytes = g_readEnd - g_readFrom;
    g_readFrom = 0;
    g_readLimit = 0;
    g_readEnd = 0;
    return bytes;
}

const char* ExprPoolCopy(const char* s)
{
    const std::size_t length = std::strlen(s);
    const std::size_t advance = (length & ~static_cast<std::size_t>(3)) + 4;
    if (g_poolUsed + advance > kExprPoolSize)
        return kExprTextPoolFull;
    char* copy = g_pool + g_poolUsed;
    std::memcpy(copy, s, length + 1);
    g_poolUsed += advance;
    return copy;
}

char* ExprPoolAlloc(std::size_t n)
{
    const std::size_t advance = n == 0 ? 4 : ((n - 1) & ~static_cast<std::size_t>(3)) + 4;
    if (g_poolUsed + advance > kExprPoolSize)
        return nullptr;
    char* block = g_pool + g_poolUsed;
    g_poolUsed += advance;
    return block;
}

std::size_t ExprPoolUsed()
{
    return g_poolUsed;
}

void ResetExprPool()
{
    g_poolUsed = 0;
}

int ExprInheritFields(ExprItem& target, const ExprItem& source)
{
    if (target.feature == kExprFeatureUnset && source.feature >= 0)
        target.feature = source.feature;
    for (int k = 0; k < 4; ++k)
        if (target.marks[k] == kExprMarkUnset && source.marks[k] >= 1 && source.marks[k] <= 127)
            target.marks[k] = source.marks[k];
    int result = 0;
    if (IsUnsetText(target.text)) {
        if (source.text == kExprTextPoolFull)
            result = kExprStoreFull;
        else if (source.text && !IsUnsetText(source.text))
            target.text = source.text;
    }
    if (target.words == kExprWordsUnset && source.words != kExprWordsUnset)
        target.words = source.words;
    return result;
}

int ExprCompleteEdgeCount()
{
    return g_stores.edgeCount;
}

const ExprEdge& ExprCompleteEdgeAt(int i)
{
    return g_stores.edges[i];
}

int ExprItemStoreCount()
{
    return g_stores.itemCount;
}

int ExprActiveEdgeCount()
{
    return g_stores.activeCount;
}

int ExprLastGeneration()
{
    return g_stores.generation;
}

bool IsExprFirstTablePass()
{
    return g_firstTablePass;
}

void SetExprFirstTablePass(bool value)
{
    g_firstTablePass = value;
}

void CollectNestedExprResults(int position)
{
    g_stores.nestedCount = 0;
    for (int e = 0; e < g_stores.edgeCount && g_stores.nestedCount < kNestedCapacity; ++e) {
        const ExprEdge& edge = g_stores.edges[e];
        if (edge.start != position || edge.item->symbol < 10000)
            continue;
        g_stores.nested[g_stores.nestedCount++] = {static_cast<int16_t>(edge.start), static_cast<int16_t>(edge.end),
                                                   *edge.item};
    }
}

int ExprNestedResultCount()
{
    return g_stores.nestedCount;
}

int TakeLongestNestedResults(ExprTokenList& tokens, int& outLength)
{
    outLength = 0;
    if (g_stores.nestedCount == 0)
        return 0;
    ExprMergeSort(10, g_stores.nested, g_stores.nestedCount, CompareExprTokens, sizeof(ExprToken));
    const int length = g_stores.nested[0].end - g_stores.nested[0].start;
    int taken = 0;
    int result = 0;
    for (int i = 0; i < g_stores.nestedCount; ++i) {
        const ExprToken& token = g_stores.nested[i];
        if (token.end - token.start != length)
            continue;
        if ((result = tokens.Add(token)) < 0)
            break;
        ++taken;
    }
    g_stores.nestedCount = 0;
    outLength = 2 * length;
    return result < 0 ? result : taken;
}

int ExprTokenList::Add(const ExprToken& token)
{
    if (count >= kExprMaxTokens)
        return kExprStoreFull;
    slots[count++].token = token;
    return 0;
}

ExprWordRef* NewExprWordRefs(int n)
{
    const std::size_t size = static_cast<std::size_t>(n < 0 ? 0 : n) + 1;
    WordArrayStore& store = g_wordArrays;
    if (size > kWordBlockRefs) {
        store.large.push_back(std::make_unique<ExprWordRef[]>(size));
        return store.large.back().get();
    }
    if (store.blocks.empty()) {
        store.blocks.push_back(std::make_unique<ExprWordRef[]>(kWordBlockRefs));
        store.block = 0;
        store.used = 0;
    } else if (store.used + size > kWordBlockRefs) {
        ++store.block;
        store.used = 0;
        if (store.block == store.blocks.size())
            store.blocks.push_back(std::make_unique<ExprWordRef[]>(kWordBlockRefs));
    }
    ExprWordRef* words = store.blocks[store.block].get() + store.used;
    store.used += size;
    std::fill_n(words, size, ExprWordRef{nullptr, 0, 0});
    return words;
}

ExprWordRef* NewExprWordRef(JDEntry* entry, int32_t start, int32_t length, bool owned)
{
    ExprWordRef* words = NewExprWordRefs(1);
    words[0] = {entry, start, length};
    if (entry && owned)
        g_entries.push_back(entry);
    return words;
}

int CountExprWordRefs(const ExprWordRef* words)
{
    if (!words || words == kExprWordsUnset)
        return 0;
    int n = 0;
    while (words[n].entry)
        ++n;
    return n;
}

void MergeExprWordRefs(ExprRuleContext* ctx, const ExprWordRef* a, const ExprWordRef* b)
{
    const int na = CountExprWordRefs(a);
    const int nb = CountExprWordRefs(b);
    ExprWordRef* words = NewExprWordRefs(na + nb);
    for (int i = 0; i < na; ++i)
        words[i] = a[i];
    for (int i = 0; i < nb; ++i)
        words[na + i] = b[i];
    ctx->SetWords(words);
}

void FreeExprResults()
{
    for (JDEntry* entry : g_entries)
        JDEntry::DeleteChain(entry);
    g_entries.clear();
    WordArrayStore& store = g_wordArrays;
    store.large.clear();
    if (store.blocks.size() > kWordBlocksKept)
        store.blocks.resize(kWordBlocksKept);
    store.block = 0;
    store.used = 0;
}
