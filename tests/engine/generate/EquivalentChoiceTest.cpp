// A caller's choice among a word's equivalents: the word's text, a relative word, a supplied
// subject, an item's translation.

#include "PhraseTreeBuilder.h"
#include "TestFolder.h"
#include "analysis/PhraseNode.h"
#include "dict/JDOrigin.h"
#include "entry/JDEntry.h"
#include "generate/EnglishGenerationStage.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishRelativeTable.h"
#include "generate/EquivalentChoice.h"
#include "generate/SentenceWordList.h"
#include "generate/WordEquivalents.h"
#include "table/MtbFile.h"
#include "table/MtbWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Tree = PhraseTreeBuilder;

// Cuts the two characters in front of each entry, so "01travel" would become "travel". An entry
// shorter than that would make substr throw.
std::vector<std::string> Texts(const std::vector<std::string>& list)
{
    std::vector<std::string> out;
    for (const std::string& entry : list)
        out.push_back(entry.substr(2));
    return out;
}

// Passes no word: the choice applies to the word last given to GetWordEquivalents, so each test
// must list before it selects. The slot is a reference because a choice may put another word list
// in it.
int Select(SentenceWordList*& slot, int index)
{
    EnglishGenerationStage stage;
    return SelectEquivalent(stage, slot, index, false, nullptr, nullptr, JDOrigin{});
}

// The sentence slot stays null throughout, as this kind of choice changes only the word. Index 0
// turns "go to *" into "go to", and index 1 turns "visit <place>" into "visit". One listing serves
// several choices, and with three entries both 3 and -1 give -1001.
TEST(EquivalentChoice, AFixedListChoiceKeepsTheWordsWithoutSlotOrRestriction)
{
    TargetWord word;
    word.text = "visit";
    word.equivalents = {"01go to *", "01visit <place>", "01travel"};
    std::vector<std::string> list;
    ASSERT_EQ(GetWordEquivalents(&word, nullptr, list, 0, 0), 3);
    SentenceWordList* none = nullptr;
    ASSERT_EQ(Select(none, 0), 0);
    EXPECT_EQ(word.text, "go to");
    ASSERT_EQ(Select(none, 1), 0);
    EXPECT_EQ(word.text, "visit");
    EXPECT_EQ(Select(none, 3), -1001);
    EXPECT_EQ(Select(none, -1), -1001);
    EXPECT_EQ(word.text, "visit") << "nothing changes outside the list";
}

// The table holds "who" twice and also the word's own "whom". The list starts with "whom", then
// follows the table order without repeats, so four rows give three entries and index 3 is already
// outside.
TEST(EquivalentChoice, ARelativeWordOffersTheTableOnceItsOwnFirst)
{
    TestFolder folder{"relative-choice"};
    MtbWriter writer;
    ASSERT_TRUE(writer.AddTable("EnglishRelativeTable", {"1 which E_RD", "2 who E_RD", "3 whom E_RD", "4 who E_RD"}));
    const std::string path = (folder.Path() / "jesyst.mtb").string();
    ASSERT_TRUE(writer.WriteBinary(path));
    MtbFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(LoadEnglishRelativeTable(file));

    EnglishNode relative("whom", EnglishNode::kR);
    TargetWord word("whom", &relative);
    std::vector<std::string> list;
    ASSERT_EQ(GetWordEquivalents(&word, nullptr, list, 0, 0), 3);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"whom", "which", "who"}));
    SentenceWordList* none = nullptr;
    ASSERT_EQ(Select(none, 2), 0);
    EXPECT_EQ(word.text, "who");
    EXPECT_EQ(Select(none, 3), -1001);
    // The loaded table is shared state and would otherwise still be there for later tests.
    FreeEnglishRelativeTable();
}

// The source returns one list for objects and another for subjects, and the expected entries show
// that the subject list is used. Its "I" is not repeated behind the word's own text, and its empty
// entry is shown as a label in angle brackets.
TEST(EquivalentChoice, ASuppliedSubjectOffersTheCallersListAndTakesTheChosenPronoun)
{
    SetChoiceListSource([](bool objects) {
        return objects ? std::vector<std::string>{"it"} : std::vector<std::string>{"we", "", "I"};
    });
    auto* list = new SentenceWordList;
    auto* root = new EnglishNode(EnglishNode::kS);
    auto* subject = root->AppendChild(new EnglishNode(EnglishNode::kSUBJP));
    auto* group = subject->AppendChild(new EnglishNode(EnglishNode::kNP));
    EnglishNode* pronoun = group->AppendChild(new EnglishNode("I", EnglishNode::kI));
    pronoun->SetCode(249);
    list->englishRoot = root;
    auto* word = list->AddTargetWord(new TargetWord("I", pronoun));

    std::vector<std::string> entries;
    ASSERT_EQ(GetWordEquivalents(word, nullptr, entries, 0, 0), 3);
    EXPECT_EQ(Texts(entries), (std::vector<std::string>{"I", "we", "<\x8F\xC8\x97\xAA>"})) << "its own text first";
    // Choosing "we" must change more than the pronoun's text: the noun group and the subject
    // phrase above it both become number 2.
    ASSERT_EQ(Select(list, 1), 0);
    ASSERT_NE(list, nullptr) << "a new word list over the same English tree";
    EXPECT_EQ(list->englishRoot, root);
    EXPECT_EQ(pronoun->text, "we");
    EXPECT_EQ(group->number, 2);
    EXPECT_EQ(subject->number, 2);
    // The list is deleted through the slot, which by now holds the new list, and the English tree
    // gets no delete of its own.
    DeleteSentenceWordList(list);
    // The source is set for the whole process, so it is taken out again before other tests run.
    SetChoiceListSource(nullptr);
}

// The source word points to the verb, yet its item code leads to the particle entry set as the
// verb's case entry, so the list shows "to", "toward" and "for" and not the verb's own "go".
TEST(EquivalentChoice, AnItemListOffersItsChosenTranslationFirstAndAChoiceRecordsThePosition)
{
    Tree tree;
    PhraseNode& particle = tree.AddEntry(Tree::kNoun, "= to(P)\n= toward(P)\n= for(P)");
    PhraseNode& verb = tree.AddEntry(Tree::kVerb, "= go(V)");
    verb.SetCaseEntry(particle.data.entry);
    // Picks the third translation, "for", counted from 0 here; that is why "for" leads the list
    // below.
    verb.casePos.Set(0, 2);
    auto* words = new SentenceWordList;
    words->phraseRoot = tree.Root();
    SourceWord& source = *words->AddSourceWord(new SourceWord);
    source.phrase = &verb;
    source.itemCode = 0x102;
    std::vector<std::string> list;
    ASSERT_EQ(GetWordEquivalents(nullptr, &source, list, 1, 0), 3);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"for", "to", "toward"}));
    SentenceWordList* other = new SentenceWordList;
    // The refused choice must not use up the listing, since the same index succeeds on the right
    // sentence next.
    EXPECT_EQ(Select(other, 2), -1001) << "a list of another sentence";
    DeleteSentenceWordList(other);

    ASSERT_EQ(Select(words, 2), 0);
    ASSERT_NE(words, nullptr) << "the English made anew";
    EXPECT_EQ(verb.casePos.pattern, 1);
    // This 2 is not the chosen index. Index 2 counts in the reordered list "for", "to", "toward",
    // while trans counts from 1 in the entry's own order "to", "toward", "for".
    EXPECT_EQ(verb.casePos.trans, 2) << "toward";
    EXPECT_EQ(verb.posFlag, 1);
    EXPECT_EQ(verb.transWord, 1);
    SourceWord unlisted;
    unlisted.phrase = &verb;
    unlisted.itemCode = 0x4242;
    EXPECT_EQ(GetWordEquivalents(nullptr, &unlisted, list, 1, 0), 0) << "an item without an entry of its own";
    DeleteSentenceWordList(words);
}

}  // namespace
