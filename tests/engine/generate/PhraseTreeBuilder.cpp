/*
 * Builds phrase trees for the tests without running an analysis: each phrase gets a real
 * dictionary entry, compiled from a short text, and one candidate for each pattern of it. Phrases
 * hang below a root node or below a parent given by the test. The builder owns the root, the
 * phrases and the brackets and deletes them in its destructor, so the references it hands out are
 * valid no longer than the builder.
 */
#include "PhraseTreeBuilder.h"

#include "dictsrc/JDLexer.h"
#include "entry/JDEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

const char* PartFor(int category)
{
    switch (category) {
    case PhraseTreeBuilder::kVerb: return "V";
    case PhraseTreeBuilder::kAdjective: return "A";
    case PhraseTreeBuilder::kAdverb: return "D";
    case PhraseTreeBuilder::kSymbol: return "SYM";
    default: return "N";
    }
}

// Writes the kinds in depth-first order: a phrase, then its bracket content, then its children,
// then its next sibling. A sentinel is written too and ends its list, since following next beyond
// it could run on without end. The depth limit stops the recursion on a tree that is linked
// wrongly.
void CollectKinds(const PhraseNode* phrase, std::vector<int>& kinds, int depth)
{
    for (; phrase != nullptr && depth < 100; phrase = phrase->next) {
        kinds.push_back(phrase->kind);
        if (phrase->kind == PhraseNode::kSentinel)
            return;
        CollectKinds(phrase->data.subResult, kinds, depth + 1);
        if (phrase->firstSentinel != nullptr)
            CollectKinds(phrase->firstSentinel->next, kinds, depth + 1);
    }
}

}  // namespace

PhraseTreeBuilder::PhraseTreeBuilder() : m_root(new PhraseNode)
{
    m_root->kind = PhraseNode::kRoot;
}

// Nodes are deleted from the flat lists and not by walking the tree, so each is freed once
// wherever it hangs.
PhraseTreeBuilder::~PhraseTreeBuilder()
{
    for (PhraseNode* phrase : m_phrases)
        delete phrase;
    for (PhraseNode* bracket : m_brackets)
        delete bracket;
    delete m_root;
}

std::unique_ptr<JDEntry> PhraseTreeBuilder::Compile(const std::string& english, const char* part) const
{
    auto entry = std::make_unique<JDEntry>();
    std::string messages;
    // The Japanese side is a verb for an English verb, else a noun; a word of marks is quoted.
    const bool plain = std::all_of(english.begin(), english.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
    const std::string word = plain ? english : "'" + english + "'";
    // A symbol has the part "SYM", which is written into the entry as a noun.
    const std::string englishPart = part[0] == 'S' ? "N" : part;
    const std::string head = englishPart == "V" ? "*\x8C\xA9\x82\xE9(V,UL)" : "*\x96\x7B(N)";  // 見る, 本
    // For "red" with part "A" the text is the Japanese noun head, a line break and "=red(A)". A
    // text that does not compile is reported with its messages, but the test goes on.
    const std::string text = head + "\n=" + word + "(" + englishPart + ")";
    EXPECT_TRUE(JDLexer::CreateDefault()->CompileEntryReport(text, *entry, messages)) << text << ": " << messages;
    return entry;
}

PhraseNode& PhraseTreeBuilder::Add(int category, const std::string& english, PhraseNode* parent, const std::string& source)
{
    auto* phrase = new PhraseNode;
    phrase->kind = PhraseNode::kChartPhrase;
    phrase->data.category = category;
    phrase->text1 = source;
    if (!english.empty()) {
        // The entry is handed to the phrase before the candidates are made, because each candidate
        // points at a pattern inside that entry.
        phrase->data.SetEntry(Compile(english, PartFor(category)).release());
        phrase->headPos.Set(0, 0);
        for (const JDPattern& pattern : phrase->data.entry->patterns) {
            PhraseCandidate candidate;
            candidate.pattern = &pattern;
            phrase->candidates.push_back(candidate);
        }
    }
    (parent != nullptr ? parent : m_root)->AppendChild(phrase);
    m_phrases.push_back(phrase);
    return *phrase;
}

PhraseNode& PhraseTreeBuilder::AddEntry(int category, const std::string& translations, PhraseNode* parent,
                                        const std::string& source)
{
    // The empty English text makes Add skip its own entry and candidates, so those set below are
    // the only ones. The translations must bring their own "=" and "+" lines, since only the head
    // line is put in front of them.
    PhraseNode& phrase = Add(category, "", parent, source);
    auto entry = std::make_unique<JDEntry>();
    std::string messages;
    const std::string text = std::string("*\x96\x7B(N)\n") + translations;  // 本
    EXPECT_TRUE(JDLexer::CreateDefault()->CompileEntryReport(text, *entry, messages)) << text << ": " << messages;
    phrase.data.SetEntry(entry.release());
    phrase.headPos.Set(0, 0);
    for (const JDPattern& pattern : phrase.data.entry->patterns) {
        PhraseCandidate candidate;
        candidate.pattern = &pattern;
        phrase.candidates.push_back(candidate);
    }
    return phrase;
}

void PhraseTreeBuilder::SetCaseParticle(PhraseNode& phrase, std::int32_t code, const std::string& preposition) const
{
    std::string text = "*\x82\xC9(JSKAK)\n+ 1\n";  // に
    std::size_t start = 0;
    // The loop has no condition of its own; it ends after the part behind the last bar.
    // "from|between" gives the two lines "= from(P) 1" and "= between(P) 1", and a text without a
    // bar gives one.
    for (std::size_t bar = preposition.find('|');; bar = preposition.find('|', start)) {
        text += "= " + preposition.substr(start, bar == std::string::npos ? std::string::npos : bar - start) + "(P) 1\n";
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    JDEntry entry;
    std::string messages;
    EXPECT_TRUE(JDLexer::CreateDefault()->CompileEntryReport(text, entry, messages)) << text << ": " << messages;
    phrase.SetCase(code, &entry, false);
    // Chooses the first translation, so the first word of the list is the one the generator uses.
    phrase.casePos.Set(0, 0);
}

PhraseNode& PhraseTreeBuilder::AddSymbol(int symbolKind, const std::string& english, PhraseNode* parent)
{
    PhraseNode& phrase = Add(kSymbol, english, parent, "");
    // The symbol kind goes into data.kind; the kind of the node itself stays kChartPhrase.
    phrase.data.kind = symbolKind;
    return phrase;
}

PhraseNode& PhraseTreeBuilder::AddBracket(PhraseNode& phrase)
{
    // The bracket is a root of its own, reached through subResult and not through the phrase's
    // children. It is returned so that a test can pass it to Add as a parent, and it is kept in
    // m_brackets because the destructor does not follow subResult.
    auto* bracket = new PhraseNode;
    bracket->kind = PhraseNode::kRoot;
    phrase.data.subResult = bracket;
    m_brackets.push_back(bracket);
    return *bracket;
}

std::vector<int> PhraseTreeBuilder::Kinds() const
{
    std::vector<int> kinds;
    // The walk starts at the root, so the list begins with kRoot even for an empty tree.
    CollectKinds(m_root, kinds, 0);
    return kinds;
}
