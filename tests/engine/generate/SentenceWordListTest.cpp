// The sentence word list: source words from phrase trees, links to the target words, look-ups,
// remapping after an edit and the text measures.

#include "EnglishTreeText.h"
#include "analysis/PhraseNode.h"
#include "generate/SentenceWordList.h"
#include "generate/WordListBuilder.h"
#include "pipeline/EngineStatus.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A root phrase node whose children are deleted with it.
struct PhraseTree {
    PhraseTree() { root.kind = PhraseNode::kRoot; }
    // The root is a member and not on the heap, so only the chain of its children, which starts
    // after the sentinel, is deleted.
    ~PhraseTree() { DeletePhraseTree(root.firstSentinel->next); }
    // A phrase over [start, end) with items {code, offset}, appended under parent (the root for null).
    PhraseNode* Add(std::uint32_t start, std::uint32_t end, const std::vector<std::pair<int, int>>& items = {},
                    PhraseNode* parent = nullptr)
    {
        auto* phrase = new PhraseNode();
        phrase->kind = PhraseNode::kChartPhrase;
        phrase->index = 0;
        phrase->data.start = start;
        phrase->data.end = end;
        for (const auto& [code, offset] : items)
            phrase->data.AppendItem(code, nullptr, offset);
        (parent != nullptr ? parent : &root)->AppendChild(phrase);
        // The tree keeps ownership; the pointer serves as a parent for further phrases or as the
        // source of English nodes.
        return phrase;
    }
    PhraseNode root;
};

using Word = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;  // offset, length, item code

std::vector<Word> SourceWords(PhraseNode* root)
{
    WordListBuilder builder;
    // Without an English tree the builder is used for the source words alone, and their order in
    // the list is part of what is compared.
    std::unique_ptr<SentenceWordList> list(builder.BuildWordList(root, nullptr));
    std::vector<Word> words;
    for (const auto& w : list->sourceWords)
        words.emplace_back(w->offset, w->length, w->itemCode);
    return words;
}

TEST(SentenceWordList, SourceWordsOfPhraseTrees)
{
    {
        SCOPED_TRACE("a head with a particle and an auxiliary");
        PhraseTree tree;
        tree.Add(0, 10, {{0x101, 4}, {0x3001, 6}});
        // The head ends where the first item starts and has code 0. The last item reaches to the
        // end of the phrase, 6 to 10, and its code 0x3001 is listed as 0xD000.
        EXPECT_EQ(SourceWords(&tree.root), (std::vector<Word>{{0, 4, 0}, {4, 2, 0x101}, {6, 4, 0xD000}}));
    }
    {
        SCOPED_TRACE("2818 with 1288 at its place takes the next item in");
        PhraseTree tree;
        tree.Add(0, 10, {{2818, 4}, {1288, 4}, {0x101, 8}});
        // Three items give two words besides the head: the two at offset 4 become one word of code
        // 1288 over bytes 4 to 8, and 0x101 keeps 8 to 10.
        EXPECT_EQ(SourceWords(&tree.root), (std::vector<Word>{{0, 4, 0}, {4, 4, 1288}, {8, 2, 0x101}}));
    }
    {
        SCOPED_TRACE("children from the last to the first");
        PhraseTree tree;
        PhraseNode* head = tree.Add(4, 8);
        tree.Add(0, 2, {}, head);
        tree.Add(2, 4, {}, head);
        // The head comes before its children, and the child added last comes first, so list order
        // is not text order.
        EXPECT_EQ(SourceWords(&tree.root), (std::vector<Word>{{4, 4, 0}, {2, 2, 0}, {0, 2, 0}}));
    }
    {
        SCOPED_TRACE("a two-item node outside the tree");
        PhraseTree tree;
        tree.root.data.start = 0;
        tree.root.data.end = 10;
        tree.root.data.AppendItem(0x501, nullptr, 3);
        tree.root.data.AppendItem(0x502, nullptr, 7);
        // The first word covers the bytes before the first item, 0 to 3, yet carries that item's
        // code. The second runs from 7 to the end at 10, and bytes 3 to 7 belong to no word.
        EXPECT_EQ(SourceWords(&tree.root), (std::vector<Word>{{0, 3, 0x501}, {7, 3, 0x502}}));
    }
    {
        SCOPED_TRACE("no word shorter than a byte");
        PhraseTree tree;
        // The item starts at 4, where the phrase ends, so its length would be 0 and it gives no
        // word.
        tree.Add(0, 4, {{0x101, 4}});
        EXPECT_EQ(SourceWords(&tree.root), (std::vector<Word>{{0, 4, 0}}));
    }
}

TEST(SentenceWordList, TargetWordsLinkToTheirSourceWords)
{
    PhraseTree tree;
    PhraseNode* book = tree.Add(0, 6, {{0x101, 4}});
    std::unique_ptr<EnglishNode> english = ReadEnglishTree(R"((S (NP (DEF) (N "book")) (P "of" item=257)))");
    EnglishNode* article = english->FirstChild()->FirstChild();
    EnglishNode* noun = article->next;
    EnglishNode* of = english->FirstChild()->next;
    article->SetSource(book, 0);
    noun->SetSource(book, 0);
    // The item code tells the two words of one phrase apart: 0 links to the head at bytes 0 to 4,
    // 0x101 to the particle at 4 to 6.
    of->SetSource(book, 0x101);
    WordListBuilder builder;
    std::unique_ptr<SentenceWordList> list(builder.BuildWordList(&tree.root, english.get()));
    // english gives up the tree here, but noun is still read below, so the nodes must outlive this
    // call.
    list->SetSources(false, false, 0, &tree.root, english.release());
    ASSERT_EQ(list->SourceCount(), 2u);
    ASSERT_EQ(list->TargetCount(), 3u);
    SourceWord* head = list->FindSourceWordOf(book, 0);
    SourceWord* particle = list->FindSourceWordOf(book, 0x101);
    ASSERT_NE(head, nullptr);
    ASSERT_NE(particle, nullptr);
    EXPECT_NE(head, particle) << "one phrase node, two item codes";
    // Links run both ways and are checked apart: source leads from an English word to its source
    // word, firstTarget leads back to the start of the chain.
    EXPECT_EQ(list->GetTargetWord(1)->source, head) << "the article knows its word";
    EXPECT_EQ(head->firstTarget, list->GetTargetWord(2)) << "but a hidden article is not in the chain";
    EXPECT_EQ(particle->firstTarget, list->GetTargetWord(3));
    EXPECT_EQ(list->GetTargetWord(3)->text, "of");
    EXPECT_EQ(list->FindTargetWordOf(noun), list->GetTargetWord(2));
    EXPECT_EQ(noun->wordNumber, 0) << "a word takes its source word's number - 1";
}

TEST(SentenceWordList, AccessorsAndPositions)
{
    SentenceWordList list;
    EXPECT_EQ(list.GetTargetWord(1), nullptr);
    SourceWord* first = list.AddSourceWord(new SourceWord{0, 0, 2, nullptr, 0, nullptr, nullptr});
    SourceWord* second = list.AddSourceWord(new SourceWord{0, 2, 2, nullptr, 0, nullptr, nullptr});
    // Makes bytes 6 to 8 a second piece of the first word, with the second word at 2 to 4 standing
    // between the pieces.
    first->nextPart = list.AddSourceWord(new SourceWord{0, 6, 2, nullptr, 0, nullptr, nullptr});
    list.AddTargetWord(new TargetWord);
    // A null word is refused and takes no number, so the numbers still run from 1 to 3 below.
    EXPECT_EQ(list.AddSourceWord(nullptr), nullptr);
    EXPECT_EQ(second->number, 2u);
    EXPECT_EQ(list.GetSourceWord(0), nullptr);
    EXPECT_EQ(list.GetSourceWord(3), first->nextPart);
    EXPECT_EQ(list.GetSourceWord(4), nullptr);
    EXPECT_EQ(list.GetTargetWord(2), nullptr);
    EXPECT_EQ(list.FindSourceWordAt(7), first) << "the second piece finds the word itself";
    EXPECT_EQ(list.FindSourceWordAt(3), second);
    // The end of a word is exclusive: the second word covers bytes 2 and 3, and byte 4 lies in the
    // gap before the piece at 6.
    EXPECT_EQ(list.FindSourceWordAt(4), nullptr);
}

TEST(SentenceWordList, RemapFromEdit)
{
    // One source word and one target word, linked both ways. The list is a raw pointer because
    // RemapFromEdit takes it by reference and may put another list in its place.
    auto makeList = [] {
        auto* list = new SentenceWordList;
        SourceWord* s = list->AddSourceWord(new SourceWord{0, 0, 4, nullptr, 0, nullptr, nullptr});
        auto* t = new TargetWord;
        t->text = "book";
        t->offset = 0;
        t->length = 4;
        t->source = s;
        s->firstTarget = list->AddTargetWord(t);
        return list;
    };
    {
        SCOPED_TRACE("nothing changed: offsets move in place");
        SentenceWordList* list = makeList();
        // A second pointer to the same list shows afterwards whether the call kept it or replaced
        // it.
        SentenceWordList* slot = list;
        EXPECT_EQ(SentenceWordList::RemapFromEdit(slot, 0, "  book", {{0, 0, 2, 4}}, {{0, 0, 2, 4}}), 0);
        EXPECT_EQ(slot, list);
        EXPECT_EQ(slot->GetTargetWord(1)->offset, 2u);
        delete slot;
    }
    {
        SCOPED_TRACE("an edit makes a new list with fixed equivalents and carried links");
        SentenceWordList* slot = makeList();
        // The old word at 0 to 4 is matched by two records, "A " at 0 and "novel" at 2. One target
        // word comes out of them, "novel", and it takes over the link of "book".
        EXPECT_EQ(SentenceWordList::RemapFromEdit(slot, 1, "A novel", {{0, 0, 0, 4}}, {{0, 1, 0, 2}, {0, 2, 2, 5}}), 0);
        ASSERT_EQ(slot->TargetCount(), 1u);
        EXPECT_TRUE(slot->equivalentsFixed);
        EXPECT_EQ(slot->GetTargetWord(1)->text, "novel");
        EXPECT_EQ(slot->GetTargetWord(1)->source, slot->GetSourceWord(1));
        EXPECT_EQ(slot->GetSourceWord(1)->firstTarget, slot->GetTargetWord(1));
        delete slot;
    }
    {
        SCOPED_TRACE("a record past the new text is refused and the list is kept");
        SentenceWordList* list = makeList();
        SentenceWordList* slot = list;
        // The new record asks for bytes 2 to 6 of a text of 4 bytes. The refusal must come before
        // any offset is moved, as the checks below show.
        EXPECT_EQ(SentenceWordList::RemapFromEdit(slot, 1, "book", {{0, 0, 0, 4}}, {{0, 0, 2, 4}}), EG_ERR_ARGUMENT);
        EXPECT_EQ(slot, list);
        EXPECT_EQ(slot->GetTargetWord(1)->offset, 0u);
        delete slot;
    }
}

TEST(SentenceWordList, DumpWritesSourceThenTargetRecords)
{
    SentenceWordList list;
    SourceWord* source = list.AddSourceWord(new SourceWord{0, 0, 2, nullptr, 0, nullptr, nullptr});
    auto* word = new TargetWord;
    word->offset = 0;
    word->length = 4;
    word->source = source;
    list.AddTargetWord(word);
    list.AddTargetWord(new TargetWord);  // dropped: no record
    std::ostringstream out;
    // The word's own text is left unset, so the "Book" in the record is cut from the English
    // passed here by offset and length.
    list.Dump(out, "\x96\x7B", "Book", false);
    EXPECT_EQ(out.str(), "OB\nI\t1\nF\t\x96\x7B\nP\t0\nL\t2\nOE\nTB\nI\t1\nEI\t1\nF\tBook\nP\t0\nL\t4\nTE\n");
    std::ostringstream utf8;
    list.Dump(utf8, "\x96\x7B", "Book", true);
    // 本 has 2 bytes in Shift-JIS and 3 in UTF-8, so the length is counted again after conversion,
    // not copied from the word.
    EXPECT_NE(utf8.str().find("F\t\xE6\x9C\xAC\nP\t0\nL\t3\n"), std::string::npos) << "UTF-8 bytes counted";
}

TEST(SentenceWordList, TextMeasures)
{
    EXPECT_EQ(CountCodePoints(""), 0u);
    // The two single bytes count one each and the pair 82 A0 counts as one character, which makes
    // 3.
    EXPECT_EQ(CountCodePoints("ab\x82\xA0"), 3u);
    EXPECT_EQ(CountCodePoints("\x82"), 1u) << "a lone lead byte at the end is read no further";
    EXPECT_FALSE(ContainsThaiScript("abc"));
    EXPECT_FALSE(ContainsThaiScript("\x82"));
}

}  // namespace
