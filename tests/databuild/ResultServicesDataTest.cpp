// What a caller sees of the result services on a real translation: its source spans found in the
// English, the equivalents of a word and the choice among them, inflections, and relative clauses
// made short.

#include "api/EngineInterface.h"
#include "api/JEEngine.h"
#include "generate/EnglishNode.h"
#include "generate/SentenceWordList.h"
#include "generate/WordEquivalents.h"
#include "pipeline/CurrentStages.h"
#include "pipeline/JEJob.h"
#include "codepage/CodePage.h"

#include "Sjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::string& sjis)
{
    std::string out;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out);
    return out;
}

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

TEST_F(ResultServices, Probe)
{
    const std::string english = Translate("私は本を読みます。");
    std::cout << "english: " << english << "\n";
    for (const auto& w : Words().targetWords)
        std::cout << " [" << w->text << " kind=" << (w->node ? w->node->kind : -1) << " code=" << (w->node ? w->node->code : -1)
                  << " src=" << (w->source ? (int)w->source->itemCode : -1) << "]";
    std::cout << "\n";
    std::vector<std::string> list;
    for (const auto& w : Words().targetWords) {
        const int n = GetWordEquivalents(w.get(), nullptr, list, 0, 1);
        std::cout << w->text << ": " << n << " " << Joined(Texts(list)) << "\n";
    }
    for (const auto& w : Words().sourceWords) {
        const int n = GetWordEquivalents(nullptr, w.get(), list, 0, 1);
        std::cout << "src " << (w->firstTarget ? w->firstTarget->text : "-") << " " << w->offset << " item " << std::hex << w->itemCode << std::dec << ": " << n << " " << Joined(Texts(list)) << "\n";
    }
    for (const char* s : {"本を読みます。", "背が高い人が来た。", "本を読んでいる人を見た。", "赤い本を読んだ。", "大きくて赤い本がある。", "東京に住んでいる人"}) {
        std::cout << s << " -> " << Translate(s) << "\n";
        for (const auto& w : Words().targetWords)
            std::cout << " [" << w->text << " kind=" << (w->node ? w->node->kind : -1) << " code=" << (w->node ? w->node->code : -1) << "]";
        std::cout << "\n";
    }
    char out[64];
    short source[4] = {1, 5, 4, 5};
    short target[4] = {0, 0, 0, 0};
    eg_translate_one(0, Sjis("私は本を読みます。").c_str(), nullptr, sizeof out, out, source, target);
    std::cout << out << " span " << target[0] << " " << target[1] << " " << target[2] << " " << target[3] << "\n";
}

}  // namespace
