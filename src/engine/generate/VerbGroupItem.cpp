/*
 * Builds verb-group items and gives modal words a numeric reading. The word constructors look the
 * text up in a table; dictionary codes may then override that reading, so the lookup runs first.
 * Normalization rules test the resulting kind, reading and value.
 */
#include "generate/VerbGroupItem.h"

#include "codes/GenInfo.h"

#include <algorithm>
#include <utility>

namespace {

constexpr ModalWordRow kModalWords[] = {
    {"can", 1},  {"have", 3},  {"let's", 4},   {"may", 5},   {"must", 7},
    // "will" stands twice; the reading is the last row's, which is the same.
    {"will", 12}, {"shall", 10}, {"should", 11}, {"will", 12}, {nullptr, 0},
};

}  // namespace

const ModalWordRow* ModalWordTable()
{
    return kModalWords;
}

std::vector<std::int32_t> MakeCodeList(std::int32_t code)
{
    std::vector<std::int32_t> codes;
    codes.reserve(5);
    if (code != 0)
        codes.push_back(code);
    return codes;
}

VerbGroupItem::VerbGroupItem(std::int32_t itemKind, std::int32_t codeValue, SourceRef from)
    : kind(itemKind), value(codeValue), source(from)
{
}

VerbGroupItem::VerbGroupItem(std::int32_t itemKind, std::string word, SourceRef from)
    : kind(itemKind), text(std::move(word)), source(from)
{
    Init();
}

VerbGroupItem::VerbGroupItem(std::int32_t itemKind, std::string word, const std::vector<std::int32_t>& codes,
                             SourceRef from)
    : VerbGroupItem(itemKind, std::move(word), from)
{
    auto holds = [&codes](std::int32_t code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); };
    // Each test overwrites the reading from the table or an earlier test: "can" goes from 1 to 2
    // with code 95, and 94 together with 99 ends as 6.
    if (holds(kVgMustGuess))
        modalCode = 8;
    if (holds(kVgCanPossibility))
        modalCode = 2;
    if (holds(kVgMayAllow))
        modalCode = 6;
    const auto placement = std::find_if(codes.begin(), codes.end(), GenInfo::IsIn58Set);
    value = placement != codes.end() ? *placement : 0;
}

void VerbGroupItem::Init()
{
    modalCode = 0;
    if (kind != kModal)
        return;
    // The null word must end the loop before the comparison, because a std::string cannot be
    // compared with a null pointer.
    for (const ModalWordRow* row = ModalWordTable(); row->word != nullptr; ++row)
        if (text == row->word)
            modalCode = row->modalCode;
}

bool VerbGroupItem::IsVerbLike() const
{
    // Even "have" counts here, but a kVerb item does not, so "must" before one is not rewritten to
    // "have to".
    if (kind == kModal)
        return true;
    return kind == kCode && (value == kVgTo || value == kVgPastParticiple || value == kVgIng || value == kVgBecomeComeTo);
}
