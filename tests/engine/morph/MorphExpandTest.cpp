/*
 * Checks how personal names and other structured expressions pass from the grammar into the
 * lattice, from there into result nodes, and out as a morpheme list. The first tests build node
 * trees by hand, expand them with JEMorph and compare a one-line text of the result; the later
 * ones use the fixture's dictionary and the lattice inside its analyser, or call the grammar's
 * look-up callback directly. Texts are Shift-JIS: nodes and items count in bytes, while expression
 * words and lattice positions count in characters. The lattice is shared state, so its text is set
 * before it is built or given words, and pointers into it end with Clear.
 */
#include "analysis/BData.h"
#include "codes/JDCodeRegistry.h"
#include "codes/JDCodeSchema.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDDictSet.h"
#include "dict/JDFile.h"
#include "dict/JDToken.h"
#include "dictsrc/JDLexer.h"
#include "entry/JDEntry.h"
#include "morph/JEMorph.h"
#include "morph/MorphBData.h"
#include "morph/MorphLattice.h"
#include "morph/MorphNumerals.h"
#include "morph/MorphUnknownEntries.h"
#include "morph/MorphWordCost.h"
#include "morph/MorphemeList.h"
#include "numexpr/ExprChart.h"
#include "numexpr/ExprRecognizer.h"
#include "table/MtbWriter.h"

#include "MorphTestData.h"
#include "Sjis.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Marks a head or an item whose words lie in the payload's partValues instead of in an entry. No
// expected text below contains it (it would print as 241), because expansion replaces or drops
// what carries it.
constexpr std::int32_t kPart = 0xF1;
constexpr std::int32_t kNoun = 16;
// Describe prints codes in decimal, so this one appears as 257 in the expected texts.
constexpr std::int32_t kParticle = 0x101;

// Returns a bare pointer that the caller must hand on: Parts wraps it in a JDEntryChain, and the
// node builders pass it to SetEntry or AppendItem.
JDEntry* Word(const std::string& utf8, std::int32_t classCode)
{
    auto* entry = new JDEntry();
    entry->headword = Sjis(utf8);
    entry->classCode = classCode;
    return entry;
}

struct Element {
    const char* word;
    std::int32_t classCode;
    // Counted in characters, not bytes: 田中 has length 2 and takes up four bytes of a node.
    std::int32_t length;
    std::uint32_t formWord = 0;
};

// The start is a character position in the whole text, so an expression in a node that begins at
// byte 2 is built with start 1. The result is a shared pointer, which lets several parts of one
// node refer to the same expression.
MorphExprPartsPtr Parts(std::int32_t start, std::initializer_list<Element> elements)
{
    auto parts = std::make_shared<MorphExprParts>();
    parts->start = start;
    for (const Element& e : elements) {
        MorphExprElement element;
        element.entry = JDEntryChain(Word(e.word, e.classCode));
        element.classCode = e.classCode;
        element.length = e.length;
        element.formWord = e.formWord;
        parts->elements.push_back(std::move(element));
    }
    return parts;
}

// The cast is unchecked, so the node must come from NewMorphBData. Nodes returned by
// AnalyzeMorphemes have a null payload and can't be passed here.
MorphBData& PayloadOf(BData& node)
{
    return *static_cast<MorphBData*>(node.payload);
}

// A result node over bytes [start, end) whose head is a structured expression.
BData* ExpressionNode(std::uint32_t start, std::uint32_t end, MorphExprPartsPtr parts, std::uint32_t formWord = 0)
{
    BData* node = NewMorphBData();
    node->start = start;
    node->end = end;
    node->category = kPart;
    // The first part value belongs to the head, and a node with items has one more for each item.
    // This node has no items, so one value in each of the three arrays is enough.
    PayloadOf(*node).partValues = {std::move(parts)};
    PayloadOf(*node).formWords = {formWord};
    PayloadOf(*node).marks = {0};
    return node;
}

BData* PlainNode(std::uint32_t start, std::uint32_t end, const std::string& utf8, std::int32_t category = kNoun)
{
    BData* node = NewMorphBData();
    node->start = start;
    node->end = end;
    node->category = category;
    node->SetEntry(Word(utf8, category));
    // A null part value marks the word as an ordinary one, which expansion leaves in place.
    PayloadOf(*node).partValues = {nullptr};
    PayloadOf(*node).formWords = {0};
    PayloadOf(*node).marks = {0};
    return node;
}

std::string Headword(const JDEntry* entry)
{
    // The dash keeps a missing entry apart from an entry with an empty headword.
    return entry == nullptr ? "-" : entry->headword;
}

// "start-end category headword [offset code headword]..." per node, " | " between nodes, and
// "/" before each further alternative.
std::string Describe(const BData* sequence)
{
    std::string out;
    for (const BData* node = sequence; node != nullptr; node = node->next) {
        if (!out.empty())
            out += " | ";
        // Only the first alternative's next link is followed, by the outer loop; the alternatives
        // are reached through nextAlternative alone.
        for (const BData* a = node; a != nullptr; a = a->nextAlternative) {
            if (a != node)
                out += " / ";
            out += std::to_string(a->start) + "-" + std::to_string(a->end) + " " + std::to_string(a->category) + " " +
                   Headword(a->entry);
            for (const BDataItem& item : a->items)
                out += " [" + std::to_string(item.offset) + " " + std::to_string(item.code) + " " +
                       Headword(item.entry) + "]";
        }
    }
    return out;
}

TEST(ExpandExpressionNodes, WordsOfStructuredExpressionsBecomeNodesAndItems)
{
    struct Case {
        const char* name;
        // A function rather than a finished tree, so each case builds its nodes just before they
        // are expanded and freed.
        std::function<BData*()> build;
        const char* expected;  // UTF-8; converted to Shift-JIS
    };
    // 田中太郎さんが本: characters are two bytes each.
    const Case cases[] = {
        {"a name alone gives a node per content word",
         [] {
             // Two characters of two bytes each put the border at byte 4, giving 0-4 and 4-8.
             return ExpressionNode(0, 8, Parts(0, {Element{"田中", kNoun, 2}, Element{"太郎", kNoun, 2}}));
         },
         "0-4 16 田中 | 4-8 16 太郎"},
        {"a word that is no content word stays an item of the node before it",
         [] {
             // The particle code doesn't open a node, so the first node grows from 0-4 to 0-8 and
             // さん becomes its item at byte 4.
             return ExpressionNode(0, 12, Parts(0, {Element{"田中", kNoun, 2}, Element{"さん", kParticle, 2},
                                                    Element{"太郎", kNoun, 2}}));
         },
         "0-8 16 田中 [4 257 さん] | 8-12 16 太郎"},
        {"an honorific after the name is an item",
         [] {
             // Item offsets count from the start of the text, not of the node: さん is at 8 although
             // its node starts at 4.
             return ExpressionNode(0, 12, Parts(0, {Element{"田中", kNoun, 2}, Element{"太郎", kNoun, 2},
                                                    Element{"さん", kParticle, 2}}));
         },
         "0-4 16 田中 | 4-12 16 太郎 [8 257 さん]"},
        {"a node of several words: the expression's words, then the other items",
         [] {
             BData* node = NewMorphBData();
             node->start = 0;
             node->end = 14;
             node->category = kPart;
             node->AppendItem(kPart, nullptr, 0);
             node->AppendItem(kParticle, Word("が", kParticle), 12);
             MorphExprPartsPtr parts = Parts(0, {Element{"田中", kNoun, 2}, Element{"太郎", kNoun, 2},
                                                 Element{"さん", kParticle, 2}});
             // One value for the head and one for each of the two items. Head and first item share
             // the expression, yet its words come out once; が, with a null value, follows さん on
             // the last node.
             PayloadOf(*node).partValues = {parts, parts, nullptr};
             PayloadOf(*node).formWords = {0x100, 0x400};
             PayloadOf(*node).marks = {0, 1};
             return node;
         },
         "0-4 16 田中 | 4-14 16 太郎 [8 257 さん] [12 257 が]"},
        {"an expression after an ordinary first word",
         [] {
             BData* node = NewMorphBData();
             node->start = 0;
             node->end = 10;
             node->category = kNoun;
             node->SetEntry(Word("本", kNoun));
             // The ordinary first word is both the head and an item at offset 0. The expected text
             // keeps that item, while the node shrinks from 0-10 to 0-2 to make room for the
             // names.
             node->AppendItem(kNoun, Word("本", kNoun), 0);
             node->AppendItem(kPart, nullptr, 2);
             PayloadOf(*node).partValues = {nullptr, nullptr,
                                            Parts(1, {Element{"田中", kNoun, 2}, Element{"太郎", kNoun, 2}})};
             PayloadOf(*node).formWords = {0, 0};
             PayloadOf(*node).marks = {0, 0};
             return node;
         },
         "0-2 16 本 [0 16 本] | 2-6 16 田中 | 6-10 16 太郎"},
        {"the alternatives of an expanded node go; nodes around it keep their links",
         [] {
             BData* before = PlainNode(0, 2, "本");
             BData* node = ExpressionNode(2, 10, Parts(1, {Element{"田中", kNoun, 2}, Element{"太郎", kNoun, 2}}));
             // This plain reading covers the same bytes as the expanded node. It is dropped as
             // well, since the node it was an alternative to has become two.
             node->nextAlternative = PlainNode(2, 10, "田中太郎");
             before->next = node;
             node->next = PlainNode(10, 12, "本");
             return before;
         },
         "0-2 16 本 | 2-6 16 田中 | 6-10 16 太郎 | 10-12 16 本"},
        {"a later alternative that holds an expression goes, the others stay",
         [] {
             // The first alternative is plain, so nothing is expanded here; only the second of the
             // three is unlinked, and the third moves up.
             BData* node = PlainNode(0, 8, "田中太郎");
             node->nextAlternative = ExpressionNode(0, 8, Parts(0, {Element{"田中", kNoun, 2},
                                                                     Element{"太郎", kNoun, 2}}));
             node->nextAlternative->nextAlternative = PlainNode(0, 8, "田中");
             node->next = PlainNode(8, 10, "本");
             node->next->nextAlternative = PlainNode(8, 10, "本");
             // This alternative has no expression in its part values. The item's code alone is
             // enough to have it removed.
             node->next->nextAlternative->AppendItem(kPart, nullptr, 8);
             return node;
         },
         "0-8 16 田中太郎 / 0-8 16 田中 | 8-10 16 本"},
        {"a sequence without expressions is untouched",
         [] {
             BData* node = PlainNode(0, 2, "本");
             node->nextAlternative = PlainNode(0, 2, "本");
             return node;
         },
         "0-2 16 本 / 0-2 16 本"},
    };
    for (const Case& c : cases) {
        JEMorph morph;
        // The text need not spell the words of a case, as 本 at 0-2 shows, but the expected offsets
        // rely on characters two bytes wide.
        morph.ResetText(Sjis("田中太郎さんが本"));
        BData* result = morph.ExpandExpressionNodes(c.build());
        EXPECT_EQ(Describe(result), Sjis(c.expected)) << c.name;
        // Frees from the returned head, because expansion may put another node in place of the one
        // the case built.
        FreeNodeTree(result);
    }
}

TEST(ExpandExpressionNodes, LastWordOfEachPartCarriesThePartsFormWordAndMark)
{
    JEMorph morph;
    morph.ResetText(Sjis("田中太郎が"));
    BData* node = NewMorphBData();
    node->start = 0;
    node->end = 10;
    node->category = kPart;
    node->AppendItem(kPart, nullptr, 0);
    node->AppendItem(kParticle, Word("が", kParticle), 8);
    // The elements' form words differ from those of the node's parts, so the checks can tell which
    // source each new node took its value from.
    MorphExprPartsPtr parts = Parts(0, {Element{"田中", kNoun, 2, 0x2}, Element{"太郎", kNoun, 2, 0x4}});
    PayloadOf(*node).partValues = {parts, parts, nullptr};
    PayloadOf(*node).formWords = {0x100, 0x400};
    PayloadOf(*node).marks = {1, 1};
    BData* result = morph.ExpandExpressionNodes(node);
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->next, nullptr);
    const MorphBData& family = PayloadOf(*result);
    EXPECT_EQ(family.formWords, std::vector<std::uint32_t>{0x2});  // the element's own form word
    EXPECT_EQ(family.marks, std::vector<std::uint8_t>{0});
    // The class code follows the form word as well, so both show the element's 0x2.
    EXPECT_EQ(family.classCode.third, 0x2u);
    // 太郎's own 0x4 is gone: as the last word it takes 0x100 from the expression part, and が adds
    // 0x400.
    const MorphBData& given = PayloadOf(*result->next);
    // 太郎 ends the expression part, が is the node's second part.
    EXPECT_EQ(given.formWords, (std::vector<std::uint32_t>{0x100, 0x400}));
    EXPECT_EQ(given.marks, (std::vector<std::uint8_t>{1, 1}));
    // The kind words come from the payload as for any result node: the last form word has 0x400.
    EXPECT_EQ(result->next->kind, 32);
    EXPECT_EQ(result->next->headTag, 0x100u);
    EXPECT_NE(result->next->flags & 0x1, 0u);
    FreeNodeTree(result);
}

// Names from the dictionary's category records through the grammar, the lattice, the result tree
// and the morpheme list.
using StructuredExpressionTest = MorphDataTest;

TEST_F(StructuredExpressionTest, AFullNameBecomesTheFamilyAndTheGivenName)
{
    const std::string text = Sjis("田中太郎本");
    BData* result = m_morph.AnalyzeMorphemes(text, {});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Describe(result), Sjis("0-4 16 田中 | 4-8 16 太郎 | 8-10 16 本"));
    // Finished nodes no longer have their working payload, so code after the analysis has to rely
    // on entries and items.
    for (const BData* node = result; node != nullptr; node = node->next)
        EXPECT_EQ(node->payload, nullptr);
    // The given name's entry was rebuilt by the grammar: a slot for the family name.
    ASSERT_NE(result->next->entry, nullptr);
    ASSERT_FALSE(result->next->entry->patterns.empty());
    EXPECT_EQ(result->next->entry->patterns.front().caseElems.size(), 1u);
    std::vector<MorphemeRecord> list;
    ASSERT_TRUE(MakeMorphemeList(list, result, text, &m_set));
    std::string out;
    // The format ends in a blank, which is why the expected text has one after the last word too.
    FormatMorphemeList(list, "%m ", out, false);
    EXPECT_EQ(out, Sjis("田中 太郎 本 "));
    FreeNodeTree(result);
}

TEST_F(StructuredExpressionTest, TheLatticeKeepsTheWordsOfAName)
{
    MorphLattice& lattice = m_morph.Lattice();
    lattice.SetText(Sjis("田中太郎"));
    lattice.BuildLattice(m_set);
    // Four characters, not eight bytes: the cell that spans the whole name.
    const MorphLattice::CandidateList& whole = lattice.Cell(0, 4);
    // Other readings may share the cell, so the name is picked out by its expression and not by
    // its place in the list.
    const auto it = std::find_if(whole.begin(), whole.end(), [](const auto& c) { return c->expression != nullptr; });
    ASSERT_NE(it, whole.end());
    const MorphCandidate& name = **it;
    // The name's words are held in the expression alone, with the numeral and entries left null,
    // and its category is that of a noun, not kPart.
    EXPECT_EQ(name.numeral, nullptr);
    EXPECT_EQ(name.entries, nullptr);
    EXPECT_EQ(name.classCode.category, kNoun);
    ASSERT_EQ(name.expression->elements.size(), 2u);
    EXPECT_EQ(name.expression->start, 0);
    EXPECT_EQ(name.expression->elements[0].length, 2);
    EXPECT_EQ(name.expression->elements[1].length, 2);
    EXPECT_EQ(name.expression->elements[0].entry->headword, Sjis("田中"));
    EXPECT_EQ(name.expression->elements[1].entry->headword, Sjis("太郎"));
    lattice.Clear();
}

// The words of a name are kept from one analysis to the next: changing them in one lattice's
// candidate leaves the next lattice's words as the dictionary made them.
TEST_F(StructuredExpressionTest, ChangingANamesWordsLeavesTheNextAnalysisAlone)
{
    MorphLattice& lattice = m_morph.Lattice();
    // The pointer leads into a candidate of the current lattice, so it is good only until the next
    // Clear.
    auto familyWord = [&lattice]() -> JDEntry* {
        const MorphLattice::CandidateList& whole = lattice.Cell(0, 4);
        const auto it =
            std::find_if(whole.begin(), whole.end(), [](const auto& c) { return c->expression != nullptr; });
        return it == whole.end() ? nullptr : (*it)->expression->elements.at(0).entry.get();
    };
    lattice.SetText(Sjis("田中太郎"));
    lattice.BuildLattice(m_set);
    JDEntry* first = familyWord();
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->patterns.empty());
    const std::int32_t nounType = first->patterns.Items().front().nounType;
    // Changes a value inside a pattern as well as the headword, so a copy of the entry that still
    // shared its patterns would be noticed too.
    first->patterns.Mutable().front().nounType = nounType + 1;
    first->headword = "changed";
    // From here on first must not be read; only the noun type saved before the change is used for
    // comparison.
    lattice.Clear();

    lattice.SetText(Sjis("田中太郎"));
    lattice.BuildLattice(m_set);
    const JDEntry* again = familyWord();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->headword, Sjis("田中"));
    EXPECT_EQ(again->patterns.Items().front().nounType, nounType);
    lattice.Clear();
}

// Grammar results with hand-made word arrays.
TEST(MakeExpressionParts, WordsCoverTheResultWithoutGaps)
{
    JDEntry a;
    a.headword = "a";
    a.classCode = kNoun;
    JDEntry b;
    b.headword = "b";
    b.classCode = kNoun;
    auto parts = [](std::vector<ExprWordRef> words, std::int32_t n) {
        // The entry-less word ends the array. It is added before data() is taken, because
        // push_back may move the storage.
        words.push_back({nullptr, 0, 0});
        ExprItem item;
        item.words = words.data();
        // The 5 is the expression's start in the text, and n is the number of characters the
        // grammar result covers.
        MorphExprPartsPtr made = MakeExpressionParts(item, 5, n);
        std::string out;
        if (!made)
            return std::string("none");
        out += std::to_string(made->start) + ":";
        for (const MorphExprElement& e : made->elements)
            out += " " + e.entry->headword + std::to_string(e.length);
        return out;
    };
    EXPECT_EQ(parts({{&a, 0, 2}, {&b, 2, 2}}, 4), "5: a2 b2");
    // Each word runs on to the start of the next, and the last one to the end of the result: a
    // covers 0 to 3 and b covers 3 to 6, so both get length 3.
    EXPECT_EQ(parts({{&a, 0, 2}, {&b, 3, 2}}, 6), "5: a3 b3");  // the dot and the honorific go along
    // A gap before the first word is added to that word: it begins at 1 but is given 0 to 3.
    EXPECT_EQ(parts({{&a, 1, 2}}, 3), "5: a3");
    EXPECT_EQ(parts({{&a, 0, 2}, {&b, 1, 2}}, 4), "none");      // overlapping
    EXPECT_EQ(parts({{&a, 2, 2}, {&b, 0, 2}}, 4), "none");      // out of order
    // The second word would end at 2 + 3 = 5, beyond the 4 characters of the result.
    EXPECT_EQ(parts({{&a, 0, 2}, {&b, 2, 3}}, 4), "none");      // past the result
    EXPECT_EQ(parts({}, 4), "none");
    ExprItem none;
    EXPECT_EQ(MakeExpressionParts(none, 0, 4), nullptr);
    // A second way to say that there are no words, besides the default item; it has to be
    // recognised before the array is read.
    none.words = kExprWordsUnset;
    EXPECT_EQ(MakeExpressionParts(none, 0, 4), nullptr);
}

}  // namespace

namespace {

// The texts become the elements of a single translation in a single pattern. With an empty list
// the entry gets no pattern at all.
JDEntryChain CategoryWord(std::int32_t catCode, const char* eword, std::vector<const char*> translation)
{
    auto entry = std::make_unique<JDEntry>();
    entry->classCode = -1;
    entry->catInfo = std::make_unique<JDCatInfo>();
    entry->catInfo->catCode = catCode;
    entry->catInfo->eword = eword;
    if (!translation.empty()) {
        JDTrans trans;
        for (const char* text : translation) {
            JDTransElem element;
            element.word = std::make_unique<JDEWord>();
            element.word->text = text;
            trans.elems.push_back(std::move(element));
        }
        JDPattern pattern;
        pattern.SetTranslations({trans});
        entry->patterns.push_back(std::move(pattern));
    }
    // The unique_ptr gives up the entry here, and the chain takes it over.
    return JDEntryChain(entry.release());
}

struct Offer {
    std::string rendering;
    int bytes;
    std::string english;  // of the entry handed back, "-" for none
};

std::vector<Offer> Offers(ExprLookupContext& ctx, const std::string& text, int position)
{
    std::vector<Offer> offers;
    // Set to 0 once and carried from call to call, so that the callback finds its own last value
    // when asked for the next offer.
    int length = 0;
    // Ends the loop after ten offers, even if the callback keeps returning more.
    for (int guard = 0; guard < 10; ++guard) {
        ExprItem item;
        char buffer[512] = {};
        JDEntry* entry = nullptr;
        const int r = ExprDictionaryCallback(text.c_str(), position, sizeof buffer, &length, &item, buffer, &entry, &ctx);
        if (r != 1 && r != kExprWordLent)
            break;
        std::string english = "-";
        if (entry != nullptr) {
            // Removes the dash before GetText puts the translation in.
            english.clear();
            entry->patterns.at(0).trans.at(0).GetText(english);
            // An entry that comes with 1 belongs to the caller; a lent one stays with its owner
            // and must not be deleted.
            if (r == 1)
                delete entry;
        }
        // The rendering is copied into a string, as the buffer passed to the callback lasts for
        // one round only.
        offers.push_back({item.text != nullptr ? item.text : "", length, english});
    }
    return offers;
}

}  // namespace

TEST_F(StructuredExpressionTest, TheCategoryContextAlsoOffersTheWordsOwnTranslation)
{
    MorphLattice& lattice = m_morph.Lattice();
    lattice.SetText(Sjis("本田中ビル"));
    // Attached at character 1 with a length of two characters, which covers 田中; the offers report
    // it as 4 bytes.
    lattice.Attached(1).emplace_back(2, CategoryWord(11000, "Tanaka", {"Tanaka", "Building"}));
    lattice.Attached(1).emplace_back(2, CategoryWord(11001, "Ken", {"Ken"}));  // the same text: no second offer
    lattice.Attached(1).emplace_back(9, CategoryWord(11000, "Long", {"Long", "One"}));  // longer than the window
    const std::string rest = Sjis("田中ビル");
    // The window starts at 0 and is five characters long, so four are left at position 1.
    ExprLookupContext plain{&lattice, 0, 5, false};
    ExprLookupContext categories{&lattice, 0, 5, true};
    auto text = [](const std::vector<Offer>& offers) {
        std::string out;
        for (const Offer& o : offers)
            out += o.rendering + " " + std::to_string(o.bytes) + " " + o.english + "; ";
        return out;
    };
    EXPECT_EQ(text(Offers(plain, rest, 1)), "Tanaka{{PROPER}} 4 Tanaka; Ken{{PROPER}} 4 Ken; ");
    // The joined offer counts only inside an expression longer than what is left of the window (4).
    EXPECT_EQ(text(Offers(categories, rest, 1)),
              "Tanaka{{PROPER}} 4 Tanaka; Tanaka Building{{Length>4}}{{PROPER}} 4 Tanaka Building; "
              "Ken{{PROPER}} 4 Ken; ");
    // No word is attached at position 2, so there is nothing to offer.
    EXPECT_TRUE(Offers(categories, rest, 2).empty());
    lattice.Clear();
}

TEST_F(StructuredExpressionTest, NameEntriesAreLentAndBuiltOncePerSentence)
{
    MorphLattice& lattice = m_morph.Lattice();
    // The word at lattice position 1, as the windows that start at 0 and at 1 ask for it.
    auto lentEntry = [&lattice](std::int32_t windowStart) {
        ExprLookupContext ctx{&lattice, windowStart, lattice.Size() - windowStart, false};
        int length = 0;
        ExprItem item;
        char buffer[512] = {};
        JDEntry* entry = nullptr;
        const std::string text = Sjis("田中さん");
        // The position is relative to the window: 1 when it starts at 0, and 0 when it starts at
        // 1. Both ask for the same word.
        const int r = ExprDictionaryCallback(text.c_str(), 1 - windowStart, sizeof buffer, &length, &item, buffer,
                                             &entry, &ctx);
        EXPECT_EQ(r, kExprWordLent);
        EXPECT_EQ(length, 4);
        return entry;
    };
    lattice.SetText(Sjis("本田中さん"));
    lattice.Attached(1).emplace_back(2, CategoryWord(11000, "Tanaka", {"Tanaka"}));
    RecognizeExpressions("", nullptr, nullptr, nullptr);
    const JDEntry* first = lentEntry(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->headword, Sjis("田中"));
    EXPECT_EQ(first->patterns.at(0).nounType, 2);
    // The next window's recognition borrows the same entry.
    RecognizeExpressions("", nullptr, nullptr, nullptr);
    // Compares addresses: the lattice hasn't been cleared since, so the entry must be the very
    // same object.
    EXPECT_EQ(lentEntry(1), first);

    // A word of the same text and English but another category is another entry (a given name).
    lattice.Clear();
    lattice.SetText(Sjis("本田中さん"));
    lattice.Attached(1).emplace_back(2, CategoryWord(11001, "Tanaka", {"Tanaka"}));
    RecognizeExpressions("", nullptr, nullptr, nullptr);
    const JDEntry* other = lentEntry(0);
    ASSERT_NE(other, nullptr);
    // Checked by noun type, 3 here against 2 before, and not by address: first is out of use after
    // Clear, and a new entry could land at its old address.
    EXPECT_EQ(other->patterns.at(0).nounType, 3);
    lattice.Clear();
}
