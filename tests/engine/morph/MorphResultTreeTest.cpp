#include "analysis/BData.h"
#include "entry/JDEntry.h"
#include "morph/JEMorph.h"
#include "morph/MorphBData.h"

#include "Sjis.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace {

JDEntry* Entry(std::uint32_t dpos = 0)
{
    auto* entry = new JDEntry();
    entry->dpos = dpos;
    return entry;
}

// A node over bytes [start, end) with items at the given offsets (each item's entry with dpos bits).
BData* Node(std::uint32_t start, std::uint32_t end, std::int32_t category,
            std::vector<std::pair<std::int32_t, std::uint32_t>> items = {}, std::uint32_t headDpos = 0)
{
    BData* node = NewMorphBData();
    node->start = start;
    node->end = end;
    node->category = category;
    node->SetEntry(Entry(headDpos));
    for (const auto& [offset, dpos] : items)
        node->AppendItem(16, Entry(dpos), offset);
    return node;
}

BData* Chain(std::vector<BData*> alternatives)
{
    for (std::size_t i = 0; i + 1 < alternatives.size(); ++i)
        alternatives[i]->nextAlternative = alternatives[i + 1];
    return alternatives.front();
}

std::vector<std::int32_t> Costs(const BData* first)
{
    std::vector<std::int32_t> costs;
    for (const BData* a = first; a != nullptr; a = a->nextAlternative)
        costs.push_back(a->cost);
    return costs;
}

// The alternatives of each sequence node as "start-end/items", nodes joined by " | ".
std::string Shape(const BData* sequence)
{
    std::string out;
    for (const BData* node = sequence; node != nullptr; node = node->next) {
        if (!out.empty())
            out += " | ";
        for (const BData* a = node; a != nullptr; a = a->nextAlternative) {
            if (a != node)
                out += " ";
            out += std::to_string(a->start) + "-" + std::to_string(a->end) + "/" + std::to_string(a->items.size());
        }
    }
    return out;
}

TEST(AlternativePenalties, NounSegmentsOneCharacterHeadsAndLongNouns)
{
    // Every alternative a 0x21 word: each pays its item count.
    BData* all21 = Chain({Node(0, 6, 0x21, {{0, 0}, {2, 0}}), Node(0, 6, 0x21)});
    AdjustAlternativePenalties(all21, Sjis("本棚本"));
    EXPECT_EQ(Costs(all21), (std::vector<std::int32_t>{2, 0}));
    FreeNodeTree(all21);

    // A head of one kanji or hiragana before a kanji costs 5; katakana does not.
    const std::string text = Sjis("本棚ほ棚ア棚");
    BData* heads = Chain({Node(0, 4, 0x10, {{2, 0}}), Node(4, 8, 0x10, {{6, 0}}), Node(8, 12, 0x10, {{10, 0}}),
                          Node(0, 4, 0x10, {{0, 0}, {2, 0}})});
    AdjustAlternativePenalties(heads, text);
    EXPECT_EQ(Costs(heads), (std::vector<std::int32_t>{5, 5, 0, 0}));
    FreeNodeTree(heads);

    // A head that is a kanji's lead byte alone is a character of its own, neither kanji nor
    // hiragana, though it spells a kanji with the byte after it: the kanji the rest starts with
    // costs nothing.
    const std::string split = "\x88\x9F\x88\x9F";  // 亜亜, whose bytes 2-3 also spell a kanji
    BData* lead = Chain({Node(0, 4, 0x10, {{1, 0}}), Node(0, 4, 0x10, {{2, 0}})});
    AdjustAlternativePenalties(lead, split);
    EXPECT_EQ(Costs(lead), (std::vector<std::int32_t>{0, 5}));
    FreeNodeTree(lead);

    // Beside a 0x30 word of two characters without items, heads of one character cost 5.
    BData* longNoun = Chain({Node(0, 4, 0x30), Node(0, 4, 0x10, {{2, 0}}), Node(0, 4, 0x10, {{0, 0}, {2, 0}})});
    AdjustAlternativePenalties(longNoun, Sjis("アア"));
    EXPECT_EQ(Costs(longNoun), (std::vector<std::int32_t>{0, 5, 0}));
    FreeNodeTree(longNoun);
}

TEST(ResultFilters, FlaggedWordsStayWholeOrSplitAndContainedWordsGo)
{
    // 0x80: a word flagged in the first alternative may not be split by a later one.
    BData* split = Chain({Node(0, 4, 0x10, {}, 0x80), Node(0, 4, 0x10, {{0, 0}, {2, 0}}), Node(0, 4, 0x10)});
    split = FilterResultAlternatives(split);
    EXPECT_EQ(Shape(split), "0-4/0 0-4/0");
    FreeNodeTree(split);

    // 0x200: a stretch flagged in an earlier alternative may not be kept as one part later.
    BData* whole = Chain({Node(0, 4, 0x10, {}, 0x200), Node(0, 4, 0x10), Node(0, 4, 0x10, {{0, 0}, {2, 0}})});
    whole->next = Node(4, 6, 0x10);
    whole = FilterResultAlternatives(whole);
    EXPECT_EQ(Shape(whole), "0-4/0 0-4/2 | 4-6/0");
    FreeNodeTree(whole);

    // A word flagged 0x100 inside one part of another alternative removes its own alternative; the
    // sequence head follows when the first one goes, and the last one left stays.
    BData* contained = Chain({Node(0, 4, 0x10, {{0, 0x100}, {2, 0}}), Node(0, 4, 0x10)});
    contained->next = Node(4, 6, 0x10);
    contained = FilterResultAlternatives(contained);
    EXPECT_EQ(Shape(contained), "0-4/0 | 4-6/0");
    FreeNodeTree(contained);
    BData* alone = Node(0, 4, 0x10, {{0, 0x100}, {2, 0}});
    alone = FilterResultAlternatives(alone);
    EXPECT_EQ(Shape(alone), "0-4/2");
    FreeNodeTree(alone);

    // The filters follow each other at one position: the split goes by 0x80, then the whole word
    // flagged 0x100 by containment, and the sequence stays linked around the position.
    BData* both = Chain({Node(0, 4, 0x10, {}, 0x80), Node(0, 4, 0x10, {{0, 0}, {2, 0}}), Node(0, 4, 0x10, {}, 0x100)});
    both->next = Chain({Node(4, 6, 0x10), Node(4, 6, 0x10, {{4, 0}, {5, 0}})});
    both = FilterResultAlternatives(both);
    EXPECT_EQ(Shape(both), "0-4/0 | 4-6/0 4-6/2");
    FreeNodeTree(both);
}

TEST(ResultPayload, KindWordsAndFlagBits)
{
    struct Case {
        const char* name;
        std::int32_t category;
        MorphClassCode classCode;
        std::vector<std::uint32_t> formWords;
        std::vector<std::uint8_t> marks;
        bool items;
        std::uint32_t flags;
        std::int32_t kind;
    };
    const Case cases[] = {
        {"first form word with 0x800", 0x10, {0x10, 0, 0}, {0x801}, {0}, false, 0x8, 1},
        {"sub code 14", 0x21, {0x21, 14, 0}, {0x10}, {0}, false, 0x2, 2},
        {"sub code 19 with third 0x8000", 0x21, {0x21, 19, 0x8000}, {0x80}, {0}, false, 0x10 | 0x20, 4},
        {"sub code 45 clears 0x10 and 0x8 together", 0x21, {0x21, 45, 0}, {0x800}, {0}, false, 0, 0},
        {"third word 0x20000", 0x10, {0x10, 0, 0x20000}, {0x200}, {0}, false, 0x800000, 16},
        {"last non-zero form 0x100; no kind from a last 0 but items make it 2", 0x10, {0x10, 0, 0}, {0x100, 0}, {0, 0},
         true, 0x200000, 2},
        {"last form 0x400 without 0x100", 0x10, {0x10, 0, 0}, {0x400}, {0}, false, 0x2000000, 32},
        {"first mark 1", 0x10, {0x10, 0, 0}, {0x1000}, {1}, false, 0x1, 1},
        // A verb's potential stem (読め) joined as such is a potential form too; joined as the
        // conditional form the same stem is not.
        {"potential stem", 0x21, {0x21, 8, 0x40600}, {0x40000}, {0}, false, 0x1, 0},
        {"potential stem joined as a conditional", 0x21, {0x21, 8, 0x40600}, {0x40200}, {0}, false, 0, 16},
    };
    for (const Case& c : cases) {
        BData* node = Node(0, 4, c.category, c.items ? std::vector<std::pair<std::int32_t, std::uint32_t>>{{0, 0}}
                                                      : std::vector<std::pair<std::int32_t, std::uint32_t>>{});
        auto& payload = *static_cast<MorphBData*>(node->payload);
        payload.classCode = c.classCode;
        payload.formWords = c.formWords;
        payload.marks = c.marks;
        ApplyMorphPayload(*node);
        EXPECT_EQ(node->flags, c.flags) << c.name;
        EXPECT_EQ(node->kind, c.kind) << c.name;
        EXPECT_EQ(node->headTag, c.formWords.front()) << c.name;
        FreeNodeTree(node);
    }

    // Symbols: 0xE1 becomes 0xE0 with kind 1 kept aside; the kind word then holds the symbol's code.
    BData* symbol = Node(0, 2, 0xE1);
    auto& payload = *static_cast<MorphBData*>(symbol->payload);
    payload.classCode = {0xE0, 0, 6};
    payload.formWords = {0x10};
    payload.marks = {0};
    ApplyMorphPayload(*symbol);
    EXPECT_EQ(symbol->category, 0xE0);
    EXPECT_EQ(symbol->symbolForms, 1);
    EXPECT_EQ(symbol->kind, 6);
    FreeNodeTree(symbol);
}

}  // namespace
