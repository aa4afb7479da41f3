/*
 * Parses mapping rows into one static multimap and rewrites a text by looking up its characters
 * there. Loading goes through operator>>, which turns a row's marker into a kind;
 * ConvertToTraditional then has Applies test that kind against the caller's context and flags. The
 * table and g_loaded are shared state, so a load has to come before any conversion that should
 * change text.
 */
#include "table/HanziTable.h"

#include "text/SJISConvert.h"
#include "text/SJISText.h"

#include <algorithm>

namespace {

constexpr std::int32_t kAlways = 0;
constexpr std::int32_t kInContext = 1;
constexpr std::int32_t kInContextSecondGroup = 2;
constexpr std::int32_t kThirdGroup = 3;
constexpr std::int32_t kNever = -1;

bool g_loaded = false;

bool ContextHolds(const std::string& context, const std::string& condition)
{
    return condition.empty() || SJISFind(context, condition, 0) >= 0;
}

bool Applies(const HanSTBody& body, const std::string& context, bool thirdGroup, bool secondGroup)
{
    switch (body.kind) {
    case kAlways:
        return true;
    case kInContext:
        return ContextHolds(context, body.condition);
    case kInContextSecondGroup:
        return secondGroup && ContextHolds(context, body.condition);
    case kThirdGroup:
        return thirdGroup;
    default:
        return false;
    }
}

}  // namespace

std::istream& operator>>(std::istream& in, HanSTBody& body)
{
    body = HanSTBody{};
    in >> body.traditional;
    std::string marker;
    // A row without a marker keeps kind 0 from the reset above, so it applies in every context.
    if (!(in >> marker))
        return in;
    if (marker == "L") {
        body.kind = kThirdGroup;
    } else if (marker == "J" || marker == "JP") {
        body.kind = marker == "J" ? kInContext : kInContextSecondGroup;
        if (!(in >> body.condition))
            body.condition.clear();
    } else {
        body.kind = kNever;
    }
    return in;
}

MiniTableMulti<std::string, HanSTBody>& HanziTable()
{
    static MiniTableMulti<std::string, HanSTBody> table;
    return table;
}

bool HanziTableLoaded()
{
    return g_loaded;
}

bool LoadHanziTable(const MtbFile& tables)
{
    // The multimap refuses no row, so false here means that the table is absent.
    g_loaded = HanziTable().Load(tables, "HanziSimplifiedToTraditionalX");
    return true;
}

void ConvertToTraditional(std::string& text, const std::string& context, bool thirdGroup, bool secondGroup)
{
    // Both arguments are copied first: text is cleared below, and context may refer to the same
    // string.
    const std::string input = text;
    const std::string contextCopy = context;
    const auto& table = HanziTable().table;
    text.clear();
    for (std::size_t at = 0; at < input.size();) {
        std::size_t next = at;
        DecodeSJISXSequence(input, next);
        // When the extension decoder consumed nothing, the ordinary character length is used, at
        // least 1 so that the loop advances.
        if (next == at)
            next = at + std::max<std::size_t>(SJISCharAtByte(input, at).Length(), 1);
        const std::string piece = input.substr(at, next - at);
        at = next;
        if (piece.size() < 2 || !g_loaded) {
            text += piece;
            continue;
        }
        // Equal keys keep load order, so an unmarked row placed after a "J" row serves as the
        // fallback when the condition fails.
        const auto [first, last] = table.equal_range(piece);
        const auto hit = std::find_if(first, last, [&](const auto& row) {
            return Applies(row.second, contextCopy, thirdGroup, secondGroup);
        });
        text += hit != last ? hit->second.traditional : piece;
    }
}
