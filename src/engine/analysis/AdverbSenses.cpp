#include "analysis/AdverbSenses.h"

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "table/MiniTable.h"

#include <istream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kPassiveFlags = 0x4 | 0x8;
constexpr std::int32_t kPassiveRareru = 0x1001;
constexpr std::int32_t kPassiveRareru2 = 0x1002;
constexpr const char* kPassiveName = "\x8E\xF3\x90\x67";  // 受身, Shift-JIS

struct SenseRow {
    int translation = 0;
    std::string verb;
    std::string voice;
};

std::istream& operator>>(std::istream& in, SenseRow& row)
{
    in >> row.translation >> row.verb >> row.voice;
    in.clear(in.rdstate() & ~std::ios::failbit);
    return in;
}

MiniTableMulti<std::string, SenseRow>& Rows()
{
    static MiniTableMulti<std::string, SenseRow> rows;
    return rows;
}

MiniTable<std::string, int>& WholeRows()
{
    static MiniTable<std::string, int> rows;
    return rows;
}

MiniTable<std::string, int>& BareRows()
{
    static MiniTable<std::string, int> rows;
    return rows;
}

constexpr std::int32_t kCaseNo = 0x109;

// node stands bare before a predicate: no particle, no dependent of its own, not a noun of a
// compound (一部変更されています, 最近更新されました).
bool IsBareBeforePredicate(const PhraseNode& node)
{
    return node.caseCode == 0 && !IsRealPhrase(node.FirstChild()) && IsRealPhrase(node.parent) &&
           node.parent->IsPredicate();
}

// A noun with の among node's dependents: the whole it names a part of (システムの一部).
bool HasWholeWithNo(const PhraseNode& node)
{
    int steps = 0;
    for (const PhraseNode* child = node.FirstChild(); IsRealPhrase(child) && ++steps < 1000; child = child->next)
        if (child->caseCode == kCaseNo && child->IsNoun() && !child->IsPredicate())
            return true;
    return false;
}

bool IsPassive(const PhraseNode& predicate)
{
    return (predicate.data.flags & kPassiveFlags) != 0 || predicate.data.FindItem(kPassiveRareru) >= 0 ||
           predicate.data.FindItem(kPassiveRareru2) >= 0;
}

bool Fits(const SenseRow& row, const PhraseNode& predicate)
{
    if (row.voice == kPassiveName && !IsPassive(predicate))
        return false;
    return predicate.data.entry != nullptr && predicate.data.entry->headword == row.verb;
}

}  // namespace

void LoadAdverbSenses(const MtbFile& tables)
{
    if (!Rows().Load(tables, "AdverbSenseByPredicate"))
        Rows().clear();
    if (!WholeRows().Load(tables, "NounSenseAfterWhole"))
        WholeRows().clear();
    if (!BareRows().Load(tables, "NounSenseBeforePredicate"))
        BareRows().clear();
}

void FreeAdverbSenses()
{
    Rows().clear();
    WholeRows().clear();
    BareRows().clear();
}

void ChooseAdverbSense(PhraseNode& node)
{
    const JDEntry* entry = node.data.entry;
    if (!node.IsAdverb() || entry == nullptr || node.headPos.trans != 1 || Rows().table.empty())
        return;
    const PhraseNode* predicate = node.parent;
    if (!IsRealPhrase(predicate) || !predicate->IsVerb())
        return;
    std::vector<SenseRow> rows;
    Rows().FindAll(entry->headword, rows);
    for (const SenseRow& row : rows) {
        const JDTransPos sense{node.headPos.pattern, row.translation};
        if (Fits(row, *predicate) && entry->GetTransAt(sense) != nullptr) {
            node.headPos = sense;
            return;
        }
    }
}

namespace {

// Moves a noun that table names between its first sense and the row's: to the row's where
// wantsRow says so. The search may weigh the phrase under several structures: the sense follows
// the one at hand, and only those two senses move.
template <typename WantsRow>
void MoveBetweenSenses(PhraseNode& node, const MiniTable<std::string, int>& table, WantsRow wantsRow)
{
    const JDEntry* entry = node.data.entry;
    if (!node.IsNoun() || entry == nullptr || !node.headPos.IsValid() || table.table.empty())
        return;
    const auto row = table.table.find(entry->headword);
    if (row == table.table.end())
        return;
    if (node.headPos.trans != 1 && node.headPos.trans != row->second)
        return;
    const JDTransPos sense{node.headPos.pattern, wantsRow(node) ? row->second : 1};
    if (entry->GetTransAt(sense) != nullptr)
        node.headPos = sense;
}

}  // namespace

void ChooseWholeSense(PhraseNode& node)
{
    MoveBetweenSenses(node, BareRows(), IsBareBeforePredicate);
    MoveBetweenSenses(node, WholeRows(), [](const PhraseNode& noun) {
        // A noun of a compound before its head counts it (一部アプリケーション "some applications"),
        // whatever modifies the compound.
        const bool compoundMember = noun.caseCode == 0 && IsRealPhrase(noun.parent) && noun.parent->IsNoun();
        return !compoundMember && HasWholeWithNo(noun);
    });
}
