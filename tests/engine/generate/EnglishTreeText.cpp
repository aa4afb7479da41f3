/*
 * Converts English trees to and from the S-expression text of the generation tests. Reader moves
 * one position, m_at, through the text, and Node calls itself at each nested bracket, so a child
 * is complete before its parent takes it. Printing is the same recursion the other way round and
 * collects everything in one string. Both directions use one table of kind names, so the kind
 * names printed from it can be read back. An error found by Node or Attribute travels up the
 * recursion as a null node with a message.
 */
#include "EnglishTreeText.h"

#include <cctype>
#include <cstring>
#include <map>

namespace {

// Phrase kinds run from 1 to 18 and word kinds from 65 to 97, and Node relies on that gap. No
// number may appear twice, or EnglishKindName would return whichever name sorts first.
const std::map<std::string, int>& KindsByName()
{
    static const std::map<std::string, int> kinds = {
        {"S", 1},     {"CC", 2},    {"RC", 3},    {"SC", 4},     {"SUBJP", 5},  {"VP", 6},    {"CP", 7},
        {"NP", 8},    {"AP", 9},    {"AP_SIMPLE", 10}, {"DMP", 11}, {"DP", 12}, {"PP", 13},    {"POSTP", 14},
        {"PARAP", 15}, {"SYMP", 16}, {"NULLP", 17}, {"PARENP", 18}, {"N", 65},    {"PN", 66},   {"I", 67},
        {"DPN", 68},  {"IPN", 69},  {"AUX", 70},  {"V", 71},     {"BE", 72},    {"DO", 73},   {"HAVE", 74},
        {"A", 75},    {"D", 76},    {"DPT", 77},  {"P", 78},     {"POST", 79},  {"PARA", 80}, {"DEF", 81},
        {"INDEF", 82}, {"DM", 83},  {"R", 84},    {"RP", 85},    {"RI", 86},    {"RD", 87},   {"DSM", 88},
        {"Q", 89},    {"QN", 90},   {"QI", 91},   {"QA", 92},    {"QD", 93},    {"PERIOD", 94}, {"FIX", 95},
        {"NONE", 96}, {"COMMA", 97}};
    return kinds;
}

class Reader {
public:
    explicit Reader(const std::string& text) : m_text(text) {}

    // Reads one node and leaves m_at just behind its closing bracket. The loop decides by the next
    // character, so text, attributes and children may come in any order, and a second quoted text
    // replaces the first.
    std::unique_ptr<EnglishNode> Node(std::string& error)
    {
        Skip();
        if (!Take('(')) {
            error = "expected ( at " + std::to_string(m_at);
            return nullptr;
        }
        const std::string name = Word();
        const auto kind = KindsByName().find(name);
        if (kind == KindsByName().end()) {
            error = "unknown kind " + name;
            return nullptr;
        }
        // N (65) is made with the constructor that takes a text, empty until a quoted one is read;
        // NP (8) is made from its kind alone.
        auto node = kind->second >= 64 ? std::make_unique<EnglishNode>("", kind->second)
                                        : std::make_unique<EnglishNode>(kind->second);
        for (;;) {
            Skip();
            if (m_at >= m_text.size()) {
                error = "missing )";
                return nullptr;
            }
            const char c = m_text[m_at];
            if (c == ')') {
                ++m_at;
                return node;
            }
            if (c == '"') {
                node->text = Quoted();
            } else if (c == '(') {
                std::unique_ptr<EnglishNode> child = Node(error);
                if (child == nullptr)
                    return nullptr;
                // The unique_ptr must let go here, or it would delete a node that is still linked
                // to its parent.
                node->AppendChild(child.release());
            } else if (!Attribute(*node, error)) {
                return nullptr;
            }
        }
    }

    bool AtEnd()
    {
        Skip();
        return m_at >= m_text.size();
    }

private:
    void Skip()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    bool Take(char c)
    {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    std::string Word()
    {
        std::string word;
        while (m_at < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[m_at])) && m_text[m_at] != '(' &&
               m_text[m_at] != ')' && m_text[m_at] != '"')
            word += m_text[m_at++];
        return word;
    }
    // Expects m_at on the opening quote. A backslash is dropped and the character behind it kept,
    // so an escaped quote does not end the text. Without a closing quote m_at ends one past the
    // size, and Node then reports the missing bracket.
    std::string Quoted()
    {
        std::string text;
        ++m_at;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            if (m_text[m_at] == '\\' && m_at + 1 < m_text.size())
                ++m_at;
            text += m_text[m_at++];
        }
        ++m_at;
        return text;
    }
    bool Attribute(EnglishNode& node, std::string& error)
    {
        const std::string word = Word();
        if (word == "base") {
            node.formFlags.set(11);
            return true;
        }
        // The digit test separates f15, which sets feature 15, from form=1, which goes on to the
        // split at the equals sign.
        if (word.size() > 1 && word[0] == 'f' && std::isdigit(static_cast<unsigned char>(word[1]))) {
            node.SetFeature(std::stoi(word.substr(1)));
            return true;
        }
        const std::size_t equals = word.find('=');
        // Catches number= as well, before std::stoi would throw on an empty string.
        if (equals == std::string::npos || equals + 1 == word.size()) {
            error = "bad attribute " + word;
            return false;
        }
        const std::string key = word.substr(0, equals);
        const int value = std::stoi(word.substr(equals + 1));
        // Pointers to members let one assignment serve all these fields: number=2 finds
        // EnglishNode::number and stores 2 there.
        const std::map<std::string, std::int32_t EnglishNode::*> fields = {
            {"number", &EnglishNode::number}, {"person", &EnglishNode::person},   {"case", &EnglishNode::caseCode},
            {"form", &EnglishNode::formKind},  {"degree", &EnglishNode::degree},  {"code", &EnglishNode::code},
            {"numberKind", &EnglishNode::numberKind}, {"class", &EnglishNode::wordClass}, {"item", &EnglishNode::itemCode}};
        // The map holds std::int32_t members only, so the 16-bit flag is stored separately.
        if (key == "an") {
            node.anFlag = static_cast<std::int16_t>(value);
            return true;
        }
        const auto field = fields.find(key);
        if (field == fields.end()) {
            error = "unknown attribute " + key;
            return false;
        }
        node.*(field->second) = value;
        return true;
    }

    const std::string& m_text;
    std::size_t m_at = 0;
};

// Zero values are left out. A node with number 2 and feature bit 15 adds " number=2 f15".
void PrintFields(const EnglishNode& node, std::string& out)
{
    const std::pair<const char*, std::int32_t> fields[] = {
        {"number", node.number}, {"person", node.person}, {"case", node.caseCode},     {"form", node.formKind},
        {"degree", node.degree}, {"code", node.code},     {"numberKind", node.numberKind}, {"an", node.anFlag},
        {"item", node.itemCode}};
    for (const auto& [name, value] : fields)
        if (value != 0)
            out += std::string(" ") + name + "=" + std::to_string(value);
    for (std::size_t bit = 0; bit < node.features.size(); ++bit)
        if (node.features.test(bit))
            out += " f" + std::to_string(bit);
    if (node.formFlags.test(11))
        out += " base";
}

void Print(const EnglishNode& node, std::string& out, bool fields)
{
    out += '(';
    out += EnglishKindName(node.kind);
    // A word prints its quotes even around an empty text; a phrase prints them only when it has a
    // text.
    if (node.IsWord() || !node.text.empty()) {
        out += " \"";
        for (char c : node.text) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        out += '"';
    }
    // The children end at null or at the first node that is not real.
    for (const EnglishNode* child = node.FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        out += ' ';
        Print(*child, out, fields);
    }
    if (fields)
        PrintFields(node, out);
    out += ')';
}

}  // namespace

std::unique_ptr<EnglishNode> ReadEnglishTree(const std::string& text, std::string* error)
{
    std::string message;
    Reader reader(text);
    std::unique_ptr<EnglishNode> root = reader.Node(message);
    // The tree must be the whole input apart from white space: "(S) (S)" is refused after its
    // first tree.
    if (root != nullptr && !reader.AtEnd()) {
        message = "text after the tree";
        root.reset();
    }
    // Written on success too, which clears an old message in the caller's string.
    if (error != nullptr)
        *error = message;
    return root;
}

std::string PrintEnglishTree(const EnglishNode& node)
{
    std::string out;
    Print(node, out, false);
    return out;
}

std::string PrintEnglishTreeFields(const EnglishNode& node)
{
    std::string out;
    Print(node, out, true);
    return out;
}

const char* EnglishKindName(int kind)
{
    // The reference matters: the returned pointer must point into the static map, not into a copy
    // that dies with the loop step.
    for (const auto& [name, value] : KindsByName())
        if (value == kind)
            return name.c_str();
    return "?";
}
