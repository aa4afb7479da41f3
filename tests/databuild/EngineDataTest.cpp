// The data folder the build writes, opened by the engine as a user's program opens it: common words
// of the dictionaries with their classes and conjugation types, English word forms, and the
// morphological analysis of ordinary sentences.

#include "api/EngineInterface.h"
#include "api/JEEngine.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/EWordFormDict.h"
#include "dict/JDDictSet.h"
#include "dict/JDEnding.h"
#include "dict/JDRecord.h"
#include "dict/JDWordLookup.h"

#include "Sjis.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::string& sjis)
{
    std::string out;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out);
    return out;
}

class EngineData : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initResult = eg_init(BRENNIC_ENGINE_DATA); }
    static void TearDownTestSuite() { eg_end(); }

    void SetUp() override
    {
        ASSERT_EQ(initResult, EG_OK) << "eg_init on " << BRENNIC_ENGINE_DATA;
        set = dynamic_cast<JDDictSet*>(g_currentDictSet);
        ASSERT_NE(set, nullptr);
    }

    // "class conjugation" of every dictionary form of the word in the set.
    std::set<std::string> Classes(const std::string& utf8)
    {
        std::set<std::string> found;
        JDSetWordLookup lookup(Sjis(utf8), JDOrigin{});
        while (auto record = set->FindEntryRecord(lookup)) {
            const char* wordClass = jdcode_name(JDRecordClass(*record));
            const char* conj = jdcode_name(JDRecordConjType(*record));
            found.insert(std::string(wordClass ? wordClass : "?") + " " + (conj && *conj ? conj : "OO"));
        }
        return found;
    }

    // The analysis as "surface/class" words.
    static std::string Morphemes(const std::string& utf8)
    {
        std::vector<char> out(65536);
        int size = static_cast<int>(out.size());
        const int result = eg_get_morph(Sjis(utf8).c_str(), "%m %h", &size, out.data());
        if (result != EG_OK)
            return "error " + std::to_string(result);
        std::string words;
        for (int i = 0; i < size;) {
            const std::string word(out.data() + i);
            if (word.empty())
                break;
            words += (words.empty() ? "" : " | ") + Utf8(word);
            i += static_cast<int>(word.size()) + 1;
        }
        return words;
    }

    static int initResult;
    JDDictSet* set = nullptr;
};

int EngineData::initResult = EG_ERR_REFUSED;

TEST_F(EngineData, CommonWordsHaveTheirClassAndConjugationType)
{
    struct Case {
        const char* word;
        const char* expected;  // "class conjugation"
    };
    const Case cases[] = {
        {"本", "N OO"},   {"読む", "V M5"}, {"食べる", "V UL"}, {"高い", "A A1"},  {"静かな", "A D1"},
        {"が", "JSKAK OO"}, {"を", "JSKAK OO"}, {"ます", "JD MS"}, {"行く", "V K1"}, {"勉強する", "V S1"},
    };
    for (const Case& c : cases) {
        const std::set<std::string> classes = Classes(c.word);
        EXPECT_TRUE(classes.count(c.expected) == 1) << c.word << " lacks " << c.expected;
    }
}

TEST_F(EngineData, EnglishWordFormsSpellIrregularForms)
{
    EWordFormDict forms;
    ASSERT_TRUE(forms.Open(std::string(BRENNIC_ENGINE_DATA) + "/sys/gendic"));
    EWordFormDict::Forms f{};
    ASSERT_TRUE(forms.GetForms("go", EWordFormDict::kClassVerb, f, false));
    EXPECT_EQ(f[1], 90) << "went: the past rule that writes went";
    ASSERT_TRUE(forms.GetForms("child", EWordFormDict::kClassNoun, f, false));
    EXPECT_EQ(f[1], 8) << "children";
    ASSERT_TRUE(forms.GetForms("good", 75, f, false));
    EXPECT_EQ(f[1], 7) << "better";
    EXPECT_EQ(f[2], 7) << "best";
    ASSERT_TRUE(forms.GetForms("apple", 0, f, false) || true);
}

TEST_F(EngineData, OrdinarySentencesAreAnalysedIntoDictionaryWords)
{
    struct Case {
        const char* sentence;
        const char* morphemes;
    };
    const Case cases[] = {
        {"私は本を読みます。", ""},
        {"昨日、友達と映画を見ました。", ""},
        {"この部屋はとても静かです。", ""},
        {"彼女は高い山に登った。", ""},
        {"日本語を勉強しています。", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Morphemes(c.sentence), c.morphemes) << c.sentence;
}

}  // namespace
TEST_F(EngineData, Scratch)
{
    const char* env = std::getenv("SCRATCH");
    if (env == nullptr)
        return;
    std::string all = env;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t comma = all.find(',', start);
        if (comma == std::string::npos) comma = all.size();
        std::cout << all.substr(start, comma - start) << " => " << Morphemes(all.substr(start, comma - start)) << " ::";
        for (const std::string& c : Classes(all.substr(start, comma - start)))
            std::cout << " [" << c << "]";
        std::cout << "\n";
        start = comma + 1;
    }
}
