/*
 * Turns rows of a dependency table into spans over a sentence: a word with exactly one row whose
 * target can be pinned down gets a span over itself and another that stretches to the target's
 * end. CreateKakariDB fills one process-wide table, and while that is null ApplyKakariDB does
 * nothing. For the readings at each position, ApplyKakariDB fetches rows through LookupKakariDB,
 * then UniqueTarget walks the later positions and asks KakariDBData::Matches about their readings.
 * Source words are looked up by part of speech and surface text, targets are compared by headword.
 */
#include "analysis/KakariDB.h"

#include "analysis/BData.h"
#include "codes/CodeLabel.h"
#include "entry/JDEntry.h"
#include "entry/JDEntryText.h"
#include "pipeline/PhraseSpan.h"
#include "table/MtbFile.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

constexpr int kPosField = 4;
constexpr std::int32_t kPlainCopula = 0x7001;
constexpr std::int32_t kPoliteCopula = 0x7002;
constexpr std::int32_t kSourceWordSpan = 88;
constexpr std::int32_t kStretchSpan = 0;

// The function-local static is built on the first call, so the table does not depend on the order
// in which other static objects are initialised.
std::unique_ptr<KakariDB>& Table()
{
    static std::unique_ptr<KakariDB> table;
    return table;
}

std::string Headword(const BData& node)
{
    std::string headword;
    if (node.entry != nullptr)
        JDEntry::ToText(*node.entry, headword, kJDTextHeadwordOnly | kJDTextNoChain);
    return headword;
}

// Decimal text as strtol reads it (leading blanks, a sign, digits), clamped into the int range.
std::int32_t ClampedNumber(const std::string& text)
{
    // Parsing into a wider type lets an excess be seen before the cast: "3000000000" ends as
    // 2147483647, while text without digits gives 0.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<std::int32_t>(value);
}

// The single later position whose first matching alternative e matches; null when none or when a
// second position matches too.
const BData* UniqueTarget(const KakariDBData& e, const BData& position)
{
    const BData* found = nullptr;
    for (const BData* q = position.next; q != nullptr; q = q->next)
        for (const BData* alternative = q; alternative != nullptr; alternative = alternative->nextAlternative) {
            if (!e.Matches(*alternative))
                continue;
            if (found != nullptr)
                return nullptr;
            found = alternative;
            // A position counts once however many of its readings match; without this break two
            // readings of the same word would look like two targets.
            break;
        }
    return found;
}

}  // namespace

bool KakariDBData::Matches(const BData& node) const
{
    if (matchKind == 0)
        return node.category == targetCategory && Headword(node) == targetWord;
    if (matchKind == 1) {
        const std::size_t first = FirstItemAfterHead(node);
        // The bound is tested before the item is read, because a node that lists nothing but its
        // head has no item at this index.
        return Headword(node) == targetWord && first < node.items.size() &&
               (node.items[first].code == kPlainCopula || node.items[first].code == kPoliteCopula);
    }
    return false;
}

std::size_t FirstItemAfterHead(const BData& node)
{
    // With a node starting at 4, a first item at offset 4 is the head and the answer is 1; a first
    // item at offset 6 already follows the head and the answer is 0.
    return !node.items.empty() && node.items.front().offset <= static_cast<std::int32_t>(node.start) ? 1 : 0;
}

std::istream& ReadKakariDBData(std::istream& in, KakariDBData& value)
{
    std::string kind;
    std::string number;
    in >> value.targetWord >> kind >> number;
    if (kind == "CN") {
        value.matchKind = 1;
    } else if (kind.size() == 2 && kind[0] == 'Z') {
        value.matchKind = 0;
        switch (kind[1]) {
        case 'N': value.targetCategory = 16; break;
        case 'V': value.targetCategory = 33; break;
        case 'A': value.targetCategory = 34; break;
        case 'D': value.targetCategory = 48; break;
        default: value.targetCategory = 0; break;
        }
    }
    value.number = ClampedNumber(number);
    return in;
}

KakariDB* GetKakariDB()
{
    return Table().get();
}

bool CreateKakariDB(const MtbFile& tables)
{
    if (Table() != nullptr)
        return true;
    Table() = std::make_unique<KakariDB>();
    // Dropping the table after a failed load makes GetKakariDB answer null, so callers need only
    // one test.
    if (!LoadKakariDB(*Table(), tables))
        Table().reset();
    return true;
}

bool LoadKakariDB(KakariDB& table, const MtbFile& tables)
{
    if (!table.Load(tables, "KakariDB"))
        return false;
    table.loaded = true;
    return true;
}

void FreeKakariDB()
{
    Table().reset();
}

std::string KakariDBKey(std::int32_t category, const std::string& surface)
{
    return CodeName(category, kPosField, 'E', "") + ":" + surface;
}

bool LookupKakariDB(const KakariDB& table, const std::string& text, const BData& node,
                    std::vector<KakariDBData>& out)
{
    out.clear();
    // With start <= end <= size, substr below cannot throw and the length cannot wrap around.
    if (!table.loaded || node.start > node.end || node.end > text.size())
        return false;
    return table.FindAll(KakariDBKey(node.category, text.substr(node.start, node.end - node.start)), out) > 0;
}

void ApplyKakariDB(const std::string& text, const BData* nodes, PhraseSpanList& segments)
{
    const KakariDB* table = GetKakariDB();
    if (table == nullptr || nodes == nullptr)
        return;
    std::vector<KakariDBData> entries;
    for (const BData* position = nodes; position != nullptr; position = position->next)
        for (const BData* alternative = position; alternative != nullptr; alternative = alternative->nextAlternative) {
            if (!LookupKakariDB(*table, text, *alternative, entries))
                continue;
            const BData* target = nullptr;
            int resolved = 0;
            // Rows are counted, not targets: two rows that resolve make the word ambiguous even if
            // both lead to the same node. The test for exactly one also ensures that target is set
            // before it is read.
            for (const KakariDBData& e : entries)
                if (const BData* found = UniqueTarget(e, *position)) {
                    target = found;
                    ++resolved;
                }
            if (resolved != 1 || target->end < position->end || position->end < position->start)
                continue;
            segments.AddIfFree(kSourceWordSpan, position->start, position->end - position->start, 0);
            // For a word at 0 to 4 and a target ending at 12, the spans are (0, length 4) and (4,
            // length 8).
            segments.AddIfFree(kStretchSpan, position->end, target->end - position->end, 0);
        }
}
