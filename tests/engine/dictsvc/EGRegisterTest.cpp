/*
 * Sends dictionary lines to eg_register_dict and reads them back through eg_retrieve_dict. The
 * fixture creates a dictionary file, adds it to a set as a writable user dictionary and points the
 * global g_currentDictSet at that set, where both engine calls look for it. Test texts are UTF-8
 * while the engine takes and gives Shift-JIS, so S converts on the way in and U on the way out.
 */
#include "api/EngineInterface.h"
#include "api/JEEngine.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDDictSet.h"
#include "dict/JDFile.h"
#include "text/SJISConvert.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string S(const std::string& utf8)
{
    std::wstring wide;
    UTF8ToWide(utf8, wide);
    std::string out;
    EXPECT_TRUE(WideToSJIS(wide, out)) << utf8;
    return out;
}

std::string U(const std::string& sjis)
{
    std::string out;
    SJISToUTF8(sjis, out);
    return out;
}

// The engine's dictionary set with a writable user dictionary, until the engine registers one
// itself.
class EGRegister : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCodeRegistry();
        {
            // The inner block ends this object's life before the set opens the same path.
            JDFile file;
            ASSERT_TRUE(file.Open(path, "w", 1, true, 0));
        }
        ASSERT_TRUE(set.AddUserDictionary(path, "05", true));
        g_currentDictSet = &set;
    }
    // The set dies with the fixture after this call, so the global pointer has to be cleared first
    // or it would dangle.
    void TearDown() override { g_currentDictSet = nullptr; }

    // Gives the listing as UTF-8, or the error code in angle brackets, so one string comparison
    // covers both outcomes.
    std::string Retrieve(const std::string& headword, int room = 4096, int* result = nullptr)
    {
        // Filled with a non-zero byte, so a terminator found later was written by the call.
        std::string out(static_cast<std::size_t>(room), '\x01');
        int size = room;
        const int answer = eg_retrieve_dict(S(headword).c_str(), &size, out.data());
        if (result)
            *result = answer;
        if (answer != 0)
            return "<" + std::to_string(answer) + ">";
        EXPECT_EQ(static_cast<std::size_t>(size), std::strlen(out.c_str()) + 1);
        return U(out.c_str());
    }

    // Members are destroyed in reverse order, so the set goes before the folder that holds its
    // file.
    TestFolder folder{"egregister"};
    std::string path = (folder.Path() / "user").string();
    JDDictSet set;
};

TEST_F(EGRegister, LinesAreStoredMergedAndListedBack)
{
    // The rows share one dictionary, so each listing includes what earlier rows stored. Comment
    // and blank lines count towards the line number: the third line of the fourth row is reported
    // as 3.
    struct Row {
        std::string text;
        int result;
        int line;
        std::string headword;
        std::string listed;
    } rows[] = {
        {"*本 = book", 0, 1, "本", "*本/N/ + =book/N/\r\n"},
        {"*本 = book", 0, 1, "本", "*本/N/ + =book/N/\r\n"},
        {"*本＝volume／N／ # a second translation", 0, 1, "本", "*本/N/ + =book/N/\r\n*本/N/ + =volume/N/\r\n"},
        {"# only a comment\n\n*黒 = black\n", 0, 3, "黒", "*黒/N/ + =black/N/\r\n"},
        {"*かく/V/ +2を =write/V/ 2", 0, 1, "かく", "*かく/V/K5/ +1が 2を =1 write/V/ 2\r\n"},
        {"*赤 = red\n*青 = \n*白 = white", -1, 2, "赤", "*赤/N/ + =red/N/\r\n"},
        {"*" + std::string(51, 'x') + " = long", -1, 1, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        int line = 0;
        EXPECT_EQ(eg_register_dict(S(row.text).c_str(), &line), row.result);
        EXPECT_EQ(line, row.line);
        if (!row.headword.empty()) {
            EXPECT_EQ(Retrieve(row.headword), row.listed);
        }
    }
    EXPECT_EQ(Retrieve("白"), "<-4016>") << "nothing after the failing line was stored";
}

TEST_F(EGRegister, LineAndHeadwordLimits)
{
    std::string line = S("*本 = book #");
    // The fixed part is 12 bytes in Shift-JIS, so 1,011 padding bytes make 1,023, the longest line
    // accepted. The padding stands behind the # and leaves the entry unchanged.
    const std::string fits = line + std::string(1023 - line.size(), 'x');
    const std::string over = line + std::string(1024 - line.size(), 'x');
    int at = 0;
    EXPECT_EQ(eg_register_dict(over.c_str(), &at), -1);
    EXPECT_EQ(Retrieve("本"), "<-4016>");
    EXPECT_EQ(eg_register_dict(fits.c_str(), &at), 0);
    EXPECT_EQ(Retrieve("本"), "*本/N/ + =book/N/\r\n");

    std::string fifty, fiftyOne;
    for (int i = 0; i < 50; ++i)
        fifty += "あ";
    // Fifty of these characters take 100 bytes and still pass, so the headword limit counts
    // characters, not bytes.
    fiftyOne = fifty + "あ";
    EXPECT_EQ(eg_register_dict(S("*" + fifty + " = a").c_str(), &at), 0);
    EXPECT_EQ(eg_register_dict(S("*" + fiftyOne + " = a").c_str(), &at), -1);
}

TEST_F(EGRegister, RetrieveFitsWhatTheBufferTakes)
{
    ASSERT_EQ(eg_register_dict(S("*本 = \"a rather long translation of the book\"\n*本 = tome").c_str(), nullptr), 0);
    EXPECT_EQ(Retrieve("本"), "*本/N/ + =\"a rather long translation of the book\"/N/\r\n*本/N/ + =tome/N/\r\n");
    // The second line needs 19 bytes and a terminator, the first more than 50.
    EXPECT_EQ(Retrieve("本", 30), "*本/N/ + =tome/N/\r\n") << "the first line does not fit, the second does";

    std::string untouched = "keep";
    int size = 5;
    EXPECT_EQ(eg_retrieve_dict(S("無い").c_str(), &size, untouched.data()), -4016);
    EXPECT_EQ(untouched, "keep");
    EXPECT_EQ(eg_retrieve_dict(nullptr, &size, untouched.data()), -1001);

    g_currentDictSet = nullptr;
    EXPECT_EQ(eg_retrieve_dict(S("本").c_str(), &size, untouched.data()), -1011);
    EXPECT_EQ(eg_register_dict(S("*本 = book").c_str(), nullptr), -4018);
}

}  // namespace
