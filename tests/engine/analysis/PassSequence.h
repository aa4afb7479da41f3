#pragma once

#include "analysis/BData.h"
#include "entry/JDEntry.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Small node sequences for the tests of the passes: nodes with a category, a stretch, items,
// flags and kind, and an entry made of patterns.

struct PatternSpec {
    std::int32_t jspec = 0;
    std::vector<std::int32_t> rinfo = {};
    std::vector<int> features = {};
    std::int32_t originKind = 0;
    std::vector<std::string> words = {};  // one translation of one element per word
};

inline JDEntry* MakeEntry(std::int32_t classCode, std::initializer_list<PatternSpec> patterns, const std::string& headword = "")
{
    auto* entry = new JDEntry();
    entry->classCode = classCode;
    entry->headword = headword;
    for (const PatternSpec& spec : patterns) {
        JDPattern pattern;
        pattern.jspec = spec.jspec;
        pattern.rinfo = spec.rinfo;
        for (int f : spec.features)
            pattern.features.Add(f);
        pattern.origin.kind = spec.originKind;
        std::vector<JDTrans> translations;
        for (const std::string& word : spec.words) {
            JDTransElem elem;
            elem.word = std::make_unique<JDEWord>();
            elem.word->text = word;
            JDTrans trans;
            trans.elems.push_back(std::move(elem));
            translations.push_back(std::move(trans));
        }
        pattern.SetTranslations(std::move(translations));
        entry->patterns.push_back(std::move(pattern));
    }
    return entry;
}

struct NodeSpec {
    std::int32_t category = 0x10;
    std::uint32_t start = 0;
    std::uint32_t end = 2;
    std::vector<std::int32_t> items = {};  // two bytes each, from the head's end
    std::uint32_t headLength = 2;
    std::uint32_t flags = 0;
    std::int32_t kind = 0;
    JDEntry* entry = nullptr;  // taken over
    std::int32_t label = 0;    // kept in cost, to tell nodes apart
};

inline BData* MakeNode(const NodeSpec& spec)
{
    BData* node = NewBData();
    node->category = spec.category;
    node->start = spec.start;
    node->end = spec.end;
    node->flags = spec.flags;
    node->kind = spec.kind;
    node->cost = spec.label;
    node->SetEntry(spec.entry);
    std::uint32_t at = spec.start + spec.headLength;
    for (std::int32_t code : spec.items) {
        node->AppendItem(code, nullptr, static_cast<std::int32_t>(at));
        at += 2;
    }
    return node;
}

// A sequence of positions, each a list of readings (the first heads the position).
inline BData* MakeSequence(std::initializer_list<std::initializer_list<NodeSpec>> positions)
{
    BData* head = nullptr;
    BData* last = nullptr;
    for (const auto& readings : positions) {
        BData* first = nullptr;
        BData* previous = nullptr;
        for (const NodeSpec& spec : readings) {
            BData* node = MakeNode(spec);
            (previous == nullptr ? first : previous->nextAlternative) = node;
            previous = node;
        }
        (last == nullptr ? head : last->next) = first;
        last = first;
    }
    return head;
}

// "label" of every reading per position, readings joined by "|", positions by blanks; items as
// ":code" in hexadecimal after the label.
inline std::string Labels(const BData* head)
{
    std::string out;
    char buffer[16];
    for (const BData* position = head; position != nullptr; position = position->next) {
        if (!out.empty())
            out += ' ';
        for (const BData* node = position; node != nullptr; node = node->nextAlternative) {
            if (node != position)
                out += '|';
            out += std::to_string(node->cost);
            for (const BDataItem& item : node->items) {
                std::snprintf(buffer, sizeof buffer, ":%x", static_cast<unsigned>(item.code));
                out += buffer;
            }
        }
    }
    return out;
}
