/*
 * Converts between a short text notation and verb-group items, and prints the words that emission
 * leaves in a phrase, so that tests can compare strings. Reading and printing of items share one
 * table of code names, so a named code prints as the name it was read from. The word printer is
 * separate: it walks the tree nodes and knows nothing of items.
 */
#include "VerbGroupText.h"

#include "generate/EnglishNode.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace {

// The map is built on the first call and returned by reference, so the iterators that the reader
// takes from two separate calls belong to the same map. The values must stay distinct: printing
// searches by value, and with two names for one value the later key would win.
const std::map<std::string, std::int32_t>& CodesByName()
{
    static const std::map<std::string, std::int32_t> codes = {
        {"pp", 6},        {"_", 7},           {"to", 19},         {"ing", 20},          {"PAS", 41},
        {"aux_past", 50}, {"not", 56},        {"omit_be", 60},    {"aux_change", 82},   {"83", 83},
        {"84", 84},       {"85", 85},         {"please", 92},     {"become_cometo", 96}, {"past2pp", 97},
        {"be-ing", 100},  {"no_le", 114},     {"117", 117},       {"130", 130},
    };
    return codes;
}

// Each mark maps to the code that the modal item is built with. The reading then follows from that
// code: "must?" carries 94, "can~" 95, "may!" 99.
const std::map<char, std::int32_t>& ModalMarks()
{
    static const std::map<char, std::int32_t> marks = {{'?', 94}, {'~', 95}, {'!', 99}, {'^', 62}};
    return marks;
}

}  // namespace

VerbGroupItemList ReadVerbGroupItems(const std::string& text, SourceRef source)
{
    VerbGroupItemList items;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        // The order of the tests matters: code names are looked up first, so not or please never
        // becomes a modal word. Whatever matches nothing ends up as a modal word, including a
        // misspelt name.
        const auto code = CodesByName().find(token);
        if (code != CodesByName().end()) {
            items.emplace_back(VerbGroupItem::kCode, code->second, source);
        } else if (token == "passive") {
            // Has the same value as PAS but another kind, and ignores the source argument.
            items.emplace_back(VerbGroupItem::kPassiveCode, 41, SourceRef{});
        } else if (token.size() > 2 && token[1] == ':') {
            // Before the colon only v and f are told apart; another letter there gives an
            // adjective word.
            const std::int32_t kind = token[0] == 'v'   ? VerbGroupItem::kVerb
                                      : token[0] == 'f' ? VerbGroupItem::kFixed
                                                        : VerbGroupItem::kAdjective;
            items.emplace_back(kind, token.substr(2), source);
        } else if (const auto mark = ModalMarks().find(token.back()); mark != ModalMarks().end()) {
            // The mark is cut off, so "can~" becomes the word can with the code list of 95.
            items.emplace_back(VerbGroupItem::kModal, token.substr(0, token.size() - 1), MakeCodeList(mark->second),
                               source);
        } else {
            items.emplace_back(VerbGroupItem::kModal, token, source);
        }
    }
    return items;
}

std::string PrintVerbGroupItems(const VerbGroupItemList& items)
{
    std::string out;
    for (const VerbGroupItem& item : items) {
        if (!out.empty())
            out += ' ';
        switch (item.kind) {
        case VerbGroupItem::kModal:
            out += item.text;
            // Only these three readings have a mark; others print as the bare word. The placement
            // mark ^ is not a reading, so it isn't written back.
            out += item.modalCode == 8 ? "?" : item.modalCode == 2 ? "~" : item.modalCode == 6 ? "!" : "";
            break;
        case VerbGroupItem::kVerb: out += "v:" + item.text; break;
        case VerbGroupItem::kFixed: out += "f:" + item.text; break;
        case VerbGroupItem::kAdjective: out += "a:" + item.text; break;
        case VerbGroupItem::kPassiveCode: out += "passive"; break;
        default: {
            // The number is the fallback, so a code without a name still shows up in a failed
            // comparison.
            std::string name = std::to_string(item.value);
            for (const auto& [text, value] : CodesByName())
                if (value == item.value)
                    name = text;
            out += name;
        }
        }
    }
    return out;
}

std::string PrintVerbGroupWords(const EnglishNode& group)
{
    std::string out;
    // A sibling chain can end with null or with a node that is not real, and the walk stops at
    // either.
    for (const EnglishNode* node = group.FirstChild(); node != nullptr && node->IsReal(); node = node->next) {
        if (!out.empty())
            out += ' ';
        if (!node->IsWord()) {
            // A nested group is printed by recursion, and a form on the group itself is not shown.
            out += '{' + PrintVerbGroupWords(*node) + '}';
            continue;
        }
        out += node->text;
        // Zero means that no form was set, which tests rely on to tell "eat" from "eat/9".
        if (node->formKind != 0)
            out += '/' + std::to_string(node->formKind);
    }
    return out;
}
