// What a caller sees of the result services on a real translation: its source spans found in the
// English, the equivalents of a word and the choice among them, inflections, and relative clauses
// made short.

#include "api/EngineInterface.h"
#include "api/JEEngine.h"
#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/SentenceWordList.h"
#include "generate/EquivalentChoice.h"
#include "generate/WordEquivalents.h"
#include "pipeline/CurrentStages.h"
#include "pipeline/JEJob.h"
#include "codepage/CodePage.h"

#include "Sjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace {

class ResultServices : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initResult = eg_init(BRENNIC_ENGINE_DATA); }
    static void TearDownTestSuite() { eg_end(); }
    void SetUp() override { ASSERT_EQ(initResult, EG_OK) << "eg_init on " << BRENNIC_ENGINE_DATA; }

    // The English of a sentence given in UTF-8.
    static std::string Translate(const char* utf8)
    {
        char output[1024];
        const int result = eg_translate_one(0, Sjis(utf8).c_str(), nullptr, sizeof output, output, nullptr, nullptr);
        EXPECT_EQ(result, 0) << utf8;
        return result == 0 ? std::string(output) : std::string();
    }
    static SentenceWordList& Words() { return *g_currentJob->wordList; }
    // The first target word whose text is text.
    static TargetWord* Target(const std::string& text)
    {
        for (const auto& word : Words().targetWords)
            if (word->text == text)
                return word.get();
        return nullptr;
    }
    static std::string Rebuilt()
    {
        EXPECT_EQ(g_currentJob->BuildResultText(), 0);
        return g_currentJob->resultText;
    }
    static std::vector<std::string> Texts(const std::vector<std::string>& list)
    {
        std::vector<std::string> out;
        for (const std::string& entry : list)
            out.push_back(Utf8(entry.substr(2)));
        return out;
    }
    static std::string Joined(const std::vector<std::string>& texts)
    {
        std::string out;
        for (const std::string& t : texts)
            out += (out.empty() ? "" : " | ") + t;
        return out;
    }

    static int initResult;
};

int ResultServices::initResult = EG_ERR_REFUSED;

TEST_F(ResultServices, ACallersSourceSpanIsFoundInTheEnglish)
{
    // 本 is bytes 4-5 of 私は本を読みます。; its English is "a book" at 7-12 of "I read a book.".
    char output[256];
    short source[] = {2, 5, 4, 5, 6, 0, 3};
    short target[7] = {};
    ASSERT_EQ(eg_translate_one(0, Sjis("私は本を読みます。").c_str(), nullptr, sizeof output, output, source, target), 0);
    const std::string english = output;
    ASSERT_EQ(target[0], 2);
    EXPECT_EQ(target[1], 5);
    EXPECT_EQ(english.substr(static_cast<std::size_t>(target[2]), static_cast<std::size_t>(target[3] - target[2] + 1)),
              "a book")
        << english;
    EXPECT_EQ(target[4], 6);
    EXPECT_EQ(english.substr(static_cast<std::size_t>(target[5]), static_cast<std::size_t>(target[6] - target[5] + 1)), "I")
        << english;
}

// A span that ends where a word goes on with its ending (the noun of a する verb, a verb's stem) or
// inside a function word that starts in it (the auxiliary てはならない after a span over 変更して) or
// where a word ends inside a longer word made of it (設定 of 設定ファイル) leaves the sentence as it
// reads without the span, and comes back on that word's English; so does one whose edges fall
// between words.
TEST_F(ResultServices, ASpanEndingBeforeAWordsEndingKeepsThePlainEnglish)
{
    struct Row {
        const char* before;
        const char* spanned;
        const char* after;
        const char* english;  // the span's English
    };
    const Row rows[] = {
        {"本ソフトウェアを", "譲渡", "してはならない。", "transfer"},
        {"本ソフトウェアを", "変更して", "はならない。", "Do not change"},
        {"パスワードを", "設定", "する。", "Set"},
        {"パスワードを", "設定", "してください。", "Set"},
        {"", "設定", "ファイルを編集します。", "a setup file"},
        {"サーバーの", "設定", "ファイルを削除しないでください。", "setup file"},
        {"私は本を", "読", "みます。", "read"},
        {"", "新しいパスワード", "を設定してください。", "a new password"},
        {"本", "ソフトウェア", "を譲渡してはならない。", "software"},
    };
    for (const Row& row : rows) {
        const std::string sentence = std::string(row.before) + row.spanned + row.after;
        SCOPED_TRACE(sentence);
        const std::string plain = Translate(sentence.c_str());
        const auto first = static_cast<short>(Sjis(row.before).size());
        short source[] = {1, 15, first, static_cast<short>(first + Sjis(row.spanned).size() - 1)};
        short target[4] = {};
        char output[256];
        ASSERT_EQ(eg_translate_one(0, Sjis(sentence).c_str(), nullptr, sizeof output, output, source, target), 0);
        const std::string english = output;
        EXPECT_EQ(english, plain);
        ASSERT_EQ(target[0], 1);
        EXPECT_EQ(target[1], 15);
        EXPECT_EQ(english.substr(static_cast<std::size_t>(target[2]), static_cast<std::size_t>(target[3] - target[2] + 1)),
                  row.english);
    }
}

// A condition noun is said by the word that opens its clause: the word list ties that word to the
// noun, so the noun's source word has its English.
TEST_F(ResultServices, AConditionNounsSourceWordIsItsClausesOpeningWord)
{
    struct Row {
        const char* sentence;
        std::uint32_t offset;  // the noun's first byte in Shift-JIS
        const char* english;
    };
    const Row rows[] = {
        {"ファイルを削除する場合は、確認してください。", 18, "If"},
        {"起動する際には、注意してください。", 8, "When"},
    };
    for (const Row& row : rows) {
        const std::string english = Translate(row.sentence);
        const SourceWord* noun = Words().FindSourceWordAt(row.offset);
        ASSERT_NE(noun, nullptr) << english;
        ASSERT_NE(noun->firstTarget, nullptr) << english;
        const TargetWord* word = noun->firstTarget;
        EXPECT_EQ(english.substr(word->offset, word->length), row.english) << english;
    }
}

TEST_F(ResultServices, AWordOffersItsEquivalentsAndAChoiceRegeneratesTheEnglish)
{
    ASSERT_EQ(Translate("私は本を読みます。"), "I read a book.");
    TargetWord* book = Target("book");
    ASSERT_NE(book, nullptr);
    std::vector<std::string> list;
    ASSERT_GT(GetWordEquivalents(book, nullptr, list, 0, 1), 1);
    std::vector<std::string> texts = Texts(list);
    std::cout << "book: " << Joined(texts) << "\n";
    EXPECT_EQ(texts.front(), "book") << "the selected equivalent first";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "books"), 1) << "the other number, once";
    GetWordEquivalents(book, nullptr, list, 0, 1);
    EXPECT_EQ(Texts(list), texts) << "the entry is expanded once";
    EXPECT_EQ(GetWordEquivalents(nullptr, book->source, list, 0, 1), static_cast<int>(texts.size())) << "from the source word";

    const auto origin = std::find(texts.begin(), texts.end(), "origin");
    ASSERT_NE(origin, texts.end());
    EXPECT_EQ(g_currentGenerator->SelectEquivalent(g_currentJob->wordList, static_cast<int>(texts.size()), false), -1001);
    ASSERT_EQ(g_currentGenerator->SelectEquivalent(g_currentJob->wordList, static_cast<int>(origin - texts.begin()), false), 0);
    EXPECT_EQ(Rebuilt(), "I read an origin.");
    // The new list offers the choice first.
    ASSERT_NE(Target("origin"), nullptr);
    GetWordEquivalents(Target("origin"), nullptr, list, 0, 0);
    EXPECT_EQ(Texts(list).front(), "origin");

    // A new translation leaves the list behind: a choice from it changes nothing.
    ASSERT_EQ(Translate("猫が走る。"), "A cat runs.");
    EXPECT_EQ(g_currentGenerator->SelectEquivalent(g_currentJob->wordList, 0, false), -1001);
    EXPECT_EQ(Rebuilt(), "A cat runs.");
}

TEST_F(ResultServices, AnArticleOffersTheOtherAndNone)
{
    Translate("私は本を読みます。");
    std::vector<std::string> list;
    ASSERT_EQ(GetWordEquivalents(Target("a"), nullptr, list, 0, 0), 3);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "the", "(冠詞なし)"}));
    EXPECT_EQ(GetWordEquivalents(Target("a"), nullptr, list, 1, 0), 2) << "no 'no article' outside mode 0";
}

// The article the user takes from the list is the one the English shows.
TEST_F(ResultServices, TakingAnArticleChangesTheEnglish)
{
    const struct {
        int index;
        const char* english;
    } rows[] = {{1, "I read the book."}, {2, "I read book."}, {0, "I read a book."}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.english);
        ASSERT_EQ(Translate("私は本を読みます。"), "I read a book.");
        std::vector<std::string> list;
        ASSERT_EQ(GetWordEquivalents(Target("a"), nullptr, list, 0, 0), 3);
        ASSERT_EQ(g_currentGenerator->SelectEquivalent(g_currentJob->wordList, row.index, false), 0);
        EXPECT_EQ(Rebuilt(), row.english);
    }
}

TEST_F(ResultServices, AVerbOffersItsFormsAndOneReplacesIt)
{
    Translate("私は本を読みます。");
    TargetWord* read = Target("read");
    ASSERT_NE(read, nullptr);
    std::vector<std::string> forms;
    ASSERT_GE(g_currentGenerator->GetInflectionList(read, forms), 4);
    const auto reading = std::find(forms.begin(), forms.end(), " reading ");
    ASSERT_NE(reading, forms.end()) << Joined(forms);
    EXPECT_EQ(SetInflection(read, static_cast<int>(forms.size())), -1001);
    ASSERT_EQ(SetInflection(read, static_cast<int>(reading - forms.begin())), 0);
    EXPECT_EQ(Rebuilt(), "I reading a book.");
    EXPECT_EQ(g_currentGenerator->GetInflectionList(nullptr, forms), -1001);
}

TEST_F(ResultServices, ASuppliedSubjectOffersTheSubjectList)
{
    ASSERT_EQ(eg_setproperty("SubjList", "I,we,you"), 0);
    ASSERT_EQ(Translate("本を読みました。"), "I read a book.");
    std::vector<std::string> list;
    ASSERT_EQ(GetWordEquivalents(Target("I"), nullptr, list, 0, 0), 3);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"I", "we", "you"}));
    ASSERT_EQ(g_currentGenerator->SelectEquivalent(g_currentJob->wordList, 1, false), 0);
    EXPECT_EQ(Rebuilt(), "We read a book.");
    eg_setproperty("SubjList", "I");
}

}  // namespace
