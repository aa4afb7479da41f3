// The word-list stage and the text assembly over English trees written as S-expressions.

#include "EnglishTreeText.h"
#include "WordFormFixture.h"
#include "generate/GenerationSettings.h"
#include "generate/SentenceWordList.h"
#include "generate/TargetTextAssembly.h"
#include "generate/WordListBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

class WordListBuilderTest : public WordFormFixture {
protected:
    // The setting belongs to no builder or list, so it outlives the test that changed it; putting
    // 0 back keeps the uncontracted texts expected by other tests valid.
    void TearDown() override { SetAbbrevNot(0); }

    // The sentence text of a tree, through the word list and the assembly.
    std::string Text(const std::string& tree)
    {
        std::string error;
        std::unique_ptr<EnglishNode> root = ReadEnglishTree(tree, &error);
        EXPECT_NE(root, nullptr) << error;
        // EXPECT_NE records the failure but goes on, and the ASSERT macros cannot be used in a
        // function that returns a value, so this return keeps a tree that failed to parse from
        // being dereferenced.
        if (root == nullptr)
            return {};
        WordListBuilder builder(&m_forms);
        std::unique_ptr<SentenceWordList> list(builder.BuildWordList(nullptr, root.get()));
        // The list takes over the tree here: release empties root, so the nodes must not be
        // reached through it afterwards.
        list->SetSources(false, false, 0, nullptr, root.release());
        std::string text;
        EXPECT_EQ(AssembleTargetText(*list, text), 0);
        return text;
    }
};

struct TreeCase {
    const char* label;
    const char* tree;
    const char* text;
};

// The rendering comes in as a function because Text is a protected member of the fixture, which
// this free function cannot call itself. EXPECT_EQ lets the remaining rows run after a failure.
void RunCases(const std::vector<TreeCase>& cases, const std::function<std::string(const std::string&)>& text)
{
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(text(c.tree), c.text);
    }
}

TEST_F(WordListBuilderTest, ArticlesNumbersAndCommas)
{
    // The third value of a fixture row goes with the article: it is 2 for apple and hour, which
    // take an, and 1 for book, which takes a. Egg has no row, so its spelling decides. Twenty
    // nines exceed the largest 64-bit value, about 1.8 x 10^19, so that number has to stay text.
    // The row with brackets is an ordinary escaped string because its quoted closing bracket
    // contains the two characters that end a raw string.
    const std::vector<TreeCase> cases = {
        {"a before a consonant", R"((S (NP (INDEF) (N "book")) (PERIOD ".")))", "A book."},
        {"an by the dictionary", R"((S (NP (INDEF) (N "apple")) (PERIOD ".")))", "An apple."},
        {"an for an exception", R"((S (NP (INDEF) (N "hour")) (PERIOD ".")))", "An hour."},
        {"an by the spelling of an unknown word", R"((S (NP (INDEF) (N "egg")) (PERIOD ".")))", "An egg."},
        {"the article of a compound is its first word's", R"((S (NP (INDEF) (N "intended apple")) (PERIOD ".")))",
         "An intended apple."},
        {"a before a compound whose first word takes a", R"((S (NP (INDEF) (N "book apple")) (PERIOD ".")))",
         "A book apple."},
        {"the", R"((S (NP (DEF) (N "book")) (PERIOD ".")))", "The book."},
        {"no a before a plural", R"((S (NP (INDEF) (N "book" number=2)) (PERIOD ".")))", "Books."},
        {"no article with feature 20", R"((S (NP (INDEF) (N "book" f20)) (PERIOD ".")))", "Book."},
        {"an empty word leaves the article waiting", R"((S (NP (INDEF) (N "") (N "apple"))))", "An apple"},
        {"irregular plural", R"((S (N "child" number=2)))", "Children"},
        {"plural by rule", R"((S (N "box" number=2) (N "apple" number=2)))", "Boxes apples"},
        {"numberKind 2 keeps the text", R"((S (N "book" number=2 numberKind=2)))", "Book"},
        {"possessive after books", R"((S (N "book" number=2) (FIX "'s" f35) (N "cover")))", "Books' cover"},
        {"possessive after a singular", R"((S (N "book") (FIX "'s" f35) (N "cover")))", "Book's cover"},
        {"three spelled", R"((S (N "3" code=246) (N "book" number=2)))", "Three books"},
        {"eleven as digits", R"((S (N "11" code=246) (N "book" number=2)))", "11 books"},
        {"a long digit run stays", R"((S (N "99999999999999999999" code=246)))", "99999999999999999999"},
        {"a leading comma is dropped", R"((S (COMMA ",") (N "book")))", "Book"},
        {"two commas leave one", R"((S (N "book") (COMMA ",") (COMMA ",") (N "pen")))", "Book, pen"},
        {"a comma before the period is emptied", R"((S (N "book") (COMMA ",") (PERIOD ".")))", "Book."},
        {"a comma before ) is emptied", "(S (P \"(\") (N \"book\") (COMMA \",\") (P \")\"))", "(book)"},
        {"a comma at the end is emptied", R"((S (N "book") (COMMA ",")))", "Book"},
    };
    RunCases(cases, [this](const std::string& tree) { return Text(tree); });
}

TEST_F(WordListBuilderTest, VerbsAgreeWithTheirSubject)
{
    // Without a form the verb follows the person and number of SUBJP: 3 and 1 give goes, 3 and 2
    // give go. Form 2 gives the past, 3 the participle and 4 the -ing form. With there as subject
    // the noun in CP decides instead, so its number=2 turns is into are although SUBJP still says
    // 1. Outside a VP a verb without a form comes out in -ing, and code=244 leaves be without
    // text.
    const std::vector<TreeCase> cases = {
        {"he goes", R"((S (CC (SC (SUBJP person=3 number=1 (I "he")) (VP (V "go"))))))", "He goes"},
        {"they go", R"((S (CC (SC (SUBJP person=3 number=2 (I "they")) (VP (V "go"))))))", "They go"},
        {"I am", R"((S (CC (SC (SUBJP person=1 number=1 (I "I")) (VP (BE "be"))))))", "I am"},
        {"past", R"((S (CC (SC (SUBJP person=3 number=1 (I "he")) (VP (V "go" form=2))))))", "He went"},
        {"participle", R"((S (CC (SC (SUBJP person=3 number=1 (I "he")) (VP (HAVE "have") (V "go" form=3))))))",
         "He has gone"},
        {"there are", R"((S (CC (SC (SUBJP person=3 number=1 (N "there")) (VP (BE "be")) (CP (N "book" number=2))))))",
         "There are books"},
        {"there is", R"((S (CC (SC (SUBJP person=3 number=1 (N "there")) (VP (BE "be")) (CP (INDEF) (N "book"))))))",
         "There is a book"},
        {"a participle outside a verb phrase", R"((S (N "book") (V "sign" form=3)))", "Book signed"},
        {"an -ing form outside a verb phrase", R"((S (N "book") (V "sign")))", "Book signing"},
        {"a verb of verbs takes its form", R"((S (V "" form=3 (V "go") (V "sign"))))", "Gone signed"},
        {"an empty be", R"((S (CC (SC (SUBJP person=3 number=1 (I "he")) (VP (BE "be" code=244) (V "go" form=4))))))",
         "He going"},
    };
    RunCases(cases, [this](const std::string& tree) { return Text(tree); });
}

TEST_F(WordListBuilderTest, AVerbOfSeveralWordsInflectsItsVerb)
{
    // The verb is inflected and the words after it are copied, so go out of town with form 3
    // becomes gone out of town. Quickly has no row in the dictionary, so the ending goes to the
    // last word, sign. Be has no row in the fixture either, yet gives was, so its forms do not
    // come from there.
    const std::vector<TreeCase> cases = {
        {"past", R"((S (CC (SC (SUBJP person=3 number=1 (I "he")) (VP (V "go up" form=2))))))", "He went up"},
        {"third person", R"((S (CC (SC (SUBJP person=3 number=1 (I "he")) (VP (V "sign in"))))))", "He signs in"},
        {"plural keeps the base", R"((S (CC (SC (SUBJP person=3 number=2 (I "they")) (VP (V "sign in"))))))",
         "They sign in"},
        {"-ing", R"((S (CC (SC (SUBJP person=3 number=1 (I "he")) (VP (BE "be") (V "sign in" form=4))))))",
         "He is signing in"},
        {"participle",
         R"((S (CC (SC (SUBJP person=3 number=1 (I "he")) (VP (HAVE "have") (V "go out of town" form=3))))))",
         "He has gone out of town"},
        {"be and its complement", R"((S (CC (SC (SUBJP person=3 number=1 (I "he")) (VP (V "be late" form=2))))))",
         "He was late"},
        {"a first word that is no verb leaves the verb at the end",
         R"((S (CC (SC (SUBJP person=3 number=1 (I "he")) (VP (V "quickly sign" form=2))))))", "He quickly signed"},
    };
    RunCases(cases, [this](const std::string& tree) { return Text(tree); });
}

TEST_F(WordListBuilderTest, NotContractsByAbbrevNot)
{
    // The same three trees are rendered under both settings, so the setting alone explains the
    // difference. Can and not join into cannot even with 0, while will and be keep a separate not.
    // The base mark keeps go uninflected after a third-person subject.
    const char* willNot = R"((S (CC (SC (SUBJP person=3 number=1 (I "he")) (VP (AUX "will") (D "not") (V "go" base))))))";
    const char* canNot = R"((S (CC (SC (SUBJP person=1 number=1 (I "I")) (VP (AUX "can") (D "not") (V "go" base))))))";
    const char* isNot = R"((S (CC (SC (SUBJP person=3 number=1 (I "he")) (VP (BE "be") (D "not") (A "big"))))))";
    EXPECT_EQ(Text(willNot), "He will not go");
    EXPECT_EQ(Text(canNot), "I cannot go");
    EXPECT_EQ(Text(isNot), "He is not big");
    SetAbbrevNot(1);
    EXPECT_EQ(Text(willNot), "He won't go");
    EXPECT_EQ(Text(canNot), "I can't go");
    EXPECT_EQ(Text(isNot), "He isn't big");
}

TEST_F(WordListBuilderTest, PronounCasesAndComparison)
{
    // Case 131 gives the object form and 130 the possessive. Number 2 moves a pronoun to its
    // plural set as well: he with 2 and 131 becomes them. Degree 1 compares, 2 is the superlative
    // and 3 doubles the comparative. Big and good have rows and inflect, while beautiful has none
    // and takes more or most. Degree 255 keeps very out of the text.
    const std::vector<TreeCase> cases = {
        {"object case", R"((S (N "see") (I "I" case=131)))", "See me"},
        {"possessive of they", R"((S (I "they" case=130) (N "book")))", "Their book"},
        {"plural I becomes we", R"((S (I "I" number=2)))", "We"},
        {"plural he in the object case", R"((S (N "see") (I "he" number=2 case=131)))", "See them"},
        {"comparative by rule", R"((S (A "big" degree=1)))", "Bigger"},
        {"progressive comparative", R"((S (A "big" degree=3)))", "Bigger and bigger"},
        {"superlative after the", R"((S (DEF) (A "big" degree=2)))", "The biggest"},
        {"irregular comparative by rule", R"((S (A "good" degree=1)))", "Better"},
        {"more for an unknown adjective", R"((S (INDEF) (A "beautiful" degree=1) (N "book")))", "A more beautiful book"},
        {"most for an unknown adjective", R"((S (DEF) (A "beautiful" degree=2)))", "The most beautiful"},
        {"a degree word waiting for its adjective", R"((S (D "very" degree=255) (A "big")))", "Big"},
    };
    RunCases(cases, [this](const std::string& tree) { return Text(tree); });
}

TEST_F(WordListBuilderTest, QuotationMarksJoinTheirWord)
{
    // Both trees set f1 and f2 and get the marks; only the first sets f3, and only it ends in a
    // period, placed inside the closing mark.
    EXPECT_EQ(Text(R"((S (N "hello" f1 f2 f3)))"), "\"Hello.\"");
    EXPECT_EQ(Text(R"((S (N "say") (N "hello" f1 f2)))"), "Say \"hello\"");
}

TEST_F(WordListBuilderTest, WordsAreNumberedAfterTheSourceWords)
{
    std::unique_ptr<EnglishNode> root = ReadEnglishTree(R"((S (NP (DEF) (N "book")) (PERIOD ".")))");
    WordListBuilder builder(&m_forms);
    std::unique_ptr<SentenceWordList> list(builder.BuildWordList(nullptr, root.get()));
    ASSERT_EQ(list->TargetCount(), 3u);
    // No source words: a word node takes (target number - 1); the phrases count on from 3.
    EnglishNode* np = root->FirstChild();
    EXPECT_EQ(np->FirstChild()->wordNumber, 0) << "the article";
    EXPECT_EQ(np->FirstChild()->next->wordNumber, 1);
    EXPECT_EQ(np->next->wordNumber, 2) << "the period";
    EXPECT_EQ(np->wordNumber, 3);
    EXPECT_EQ(root->wordNumber, 4) << "the top node after its children";
    list->SetSources(false, false, 0, nullptr, root.release());
}

// Random trees of every kind, text and field: the list and the text are made without a fault, and
// every word's span lies inside the text, in order.
TEST_F(WordListBuilderTest, AnyTreeGivesAConsistentText)
{
    // Codes from 64 up become words with a text and lower ones phrases that can hold children; the
    // loop below relies on that border.
    const int kinds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 18, 65, 66, 67, 68, 69, 70, 71, 72,
                         73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 88, 89, 90, 91, 94, 95, 96, 97};
    const char* texts[] = {"",  "not", "can", "will", ",",  "(",  ")",   "there", "'s",    "@+x", "pre-@", "\"",
                           "'", ".",   "go",  "be",   "big", "I", "they", "3",    "where", "<$a=", ">",     "\x82\xA0"};
    // A fixed seed repeats the same number sequence, so the round printed by a failure can be run
    // again.
    std::mt19937 random(61);
    auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int round = 0; round < 300; ++round) {
        SetAbbrevNot(static_cast<int>(round % 2));
        auto root = std::make_unique<EnglishNode>(EnglishNode::kS);
        std::vector<EnglishNode*> inner = {root.get()};
        for (int n = 0; n < 25; ++n) {
            const int kind = kinds[pick(std::size(kinds))];
            auto* node = kind >= 64 ? new EnglishNode(texts[pick(std::size(texts))], kind) : new EnglishNode(kind);
            node->number = static_cast<int>(pick(3));
            node->person = static_cast<int>(pick(4));
            node->caseCode = 129 + static_cast<int>(pick(10));
            node->formKind = static_cast<int>(pick(6));
            // About one node in four has 511 taken off, so its degree lies between -511 and -508
            // instead of 0 to 3.
            node->degree = static_cast<int>(pick(4)) - (pick(4) == 0 ? 256 + 255 : 0);
            // The chances are 1/4 for 246, then 1/8 of the rest for 244 and 1/8 of what remains
            // for 251, which leaves 0 for about 57 percent of the nodes.
            node->code = pick(4) == 0 ? 246 : pick(8) == 0 ? 244 : pick(8) == 0 ? 251 : 0;
            for (int f : {1, 2, 3, 15, 16, 20, 23, 24, 35, 36})
                if (pick(6) == 0)
                    node->SetFeature(f);
            // The parent is drawn before the new phrase joins inner, so no node can become its own
            // child and the tree stays free of cycles.
            inner[pick(inner.size())]->AppendChild(node);
            if (kind < 64)
                inner.push_back(node);
        }
        WordListBuilder builder(pick(2) == 0 ? &m_forms : nullptr);
        std::unique_ptr<SentenceWordList> list(builder.BuildWordList(nullptr, root.get()));
        ASSERT_NE(list, nullptr);
        list->SetSources(pick(2) == 0, pick(2) == 0, 0, nullptr, root.release());
        std::string text;
        ASSERT_EQ(AssembleTargetText(*list, text), 0);
        // End of the previous word. The next offset may equal it, as for a period right after a
        // word, or lie beyond it by a space, but not before it: spans 0 to 1, 2 to 6 and 6 to 7
        // would pass for "A book."
        std::uint32_t end = 0;
        for (const auto& word : list->targetWords) {
            ASSERT_LE(word->offset + word->length, text.size()) << round;
            ASSERT_GE(word->offset, end) << round;
            end = word->offset + word->length;
        }
    }
}

}  // namespace
