#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <vector>

#include "modules/tdic/CtdicSelectDB.h"

namespace {

std::string sjis(const std::string& utf8)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* to = out.data();
    size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

const std::vector<std::string> kFields = {"law", "med", "comp", "math", "finc", "physics"};

// The selection index the data build writes, over Japanese sentences of two fields.
TEST(CtdicSelectDataTest, LawAndComputingSentencesChooseTheirDictionaryFirst)
{
    struct Case {
        std::vector<const char*> sentences;
        const char* first;
    };
    const Case cases[] = {
        {{"遺言者は遺産分割を定めた。", "管轄裁判所に仮処分を申し立てた。", "慣習法と確定裁判の関係。"}, "law"},
        {{"プログラムのデータベースを更新する。", "サーバーのメモリとディスクを増設した。"}, "comp"},
        // A contract that names its parties 甲 and 乙 asks for the law field, where they are the parties.
        {{"甲は乙に本を渡す。"}, "law"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenSelectDB(BRENNIC_ENGINE_DATA, 'J')) << "build the engine_data target first";
        std::vector<std::string> sentences;
        for (const char* s : c.sentences)
            sentences.push_back(sjis(s));
        std::vector<std::string> names = kFields;
        EXPECT_EQ(SelectDictionaries(sentences, 'J', names, -1), static_cast<int>(sentences.size()));
        CloseSelectDB();
        ASSERT_FALSE(names.empty()) << c.first;
        EXPECT_EQ(names[0], c.first);
    }
}

}  // namespace
