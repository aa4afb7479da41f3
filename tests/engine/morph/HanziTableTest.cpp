#include "table/HanziTable.h"

#include "table/MtbFile.h"
#include "table/MtbWriter.h"
#include "text/SJISConvert.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two-byte characters of the tests (Shift-JIS kanji): 漢 (simplified stand-in), 語, 国, 學.
const std::string kHan = "\x8A\xBF";
const std::string kGo = "\x8C\xEA";
const std::string kKoku = "\x8D\x91";
const std::string kGaku = "\x8A\x77";
const std::string kContextMark = "\x82\xA0";  // あ

class HanziTableTest : public ::testing::Test {
protected:
    void TearDown() override { LoadFrom({}); }

    // Loads a table file that holds "HanziSimplifiedToTraditionalX" with rows (none: no such table).
    void LoadFrom(const std::vector<std::string>& rows)
    {
        MtbWriter writer;
        ASSERT_TRUE(writer.AddTable("Other", {"x y"}));
        if (!rows.empty()) {
            ASSERT_TRUE(writer.AddTable("HanziSimplifiedToTraditionalX", rows));
        }
        const std::string path = (m_folder.Path() / "jcsyst.mtb").string();
        ASSERT_TRUE(writer.WriteBinary(path));
        MtbFile file;
        ASSERT_TRUE(file.Open(path));
        EXPECT_TRUE(LoadHanziTable(file));
    }

    static std::string Convert(const std::string& text, const std::string& context, bool third, bool second)
    {
        std::string out = text;
        ConvertToTraditional(out, context, third, second);
        return out;
    }

    TestFolder m_folder{"hanzi"};
};

TEST_F(HanziTableTest, RowsConvertByKindInFileOrder)
{
    const std::string extension = EncodeSJISXSequence(0x20000);
    // The first byte pair of the extension sequence must not be taken as a key of its own.
    const std::string firstHalf = extension.substr(0, 2);
    LoadFrom({
        "A B",                                          // a one-byte key is never looked up
        "\xB1 " + kGo,                                   // nor a half-width katakana one
        kHan + " " + kGo + " J " + kContextMark,        // 漢 → 語 when the context holds あ
        kHan + " " + kKoku,                             // else 国
        kHan + " " + kGaku + " J " + kContextMark,      // hidden by the unconditional row before it
        kGo + " " + kKoku + " JP " + kContextMark,      // 語 → 国 only with the second group
        kGo + " " + kGaku + " L",                       // 語 → 學 only with the third group
        kKoku + " " + kGaku + " J",                     // no condition: always
        kGaku + " " + kHan + " X",                      // an unknown marker never applies
        kGaku + " " + kGo + " JX " + kContextMark,
        extension + " " + kHan,
        firstHalf + " " + kGo,
    });
    ASSERT_TRUE(HanziTableLoaded());
    struct Case {
        const char* label;
        std::string text;
        std::string context;
        bool third;
        bool second;
        std::string expected;
    };
    const Case cases[] = {
        {"one-byte characters", "AB\xB1", kContextMark, true, true, "AB\xB1"},
        {"J row with its condition", kHan, "x" + kContextMark, false, false, kGo},
        {"J row without its condition", kHan, "x", false, false, kKoku},
        {"condition after a two-byte character", kHan, "\x88\x9F" + kContextMark, false, false, kGo},
        {"condition only from a trail byte", kHan, "\x81\x82\xA0", false, false, kKoku},
        {"JP row without the second group", kGo, kContextMark, false, false, kGo},
        {"JP row with the second group", kGo, kContextMark, false, true, kKoku},
        {"JP row with the second group, no condition", kGo, "x", false, true, kGo},
        {"L row with the third group", kGo, "", true, false, kGaku},
        {"J row without a condition word", kKoku, "", false, false, kGaku},
        {"unknown markers never apply", kGaku, kContextMark, true, true, kGaku},
        {"four-byte key", "a" + extension + "b", "", false, false, "a" + kHan + "b"},
        {"empty text", "", kContextMark, true, true, ""},
        {"character without rows", "\x88\x9F", "", true, true, "\x88\x9F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Convert(c.text, c.context, c.third, c.second), c.expected);
    }
}

TEST_F(HanziTableTest, WithoutTheTableTextIsCopied)
{
    LoadFrom({kHan + " " + kGo});
    ASSERT_EQ(Convert(kHan, "", false, false), kGo);
    LoadFrom({});
    EXPECT_FALSE(HanziTableLoaded());
    EXPECT_TRUE(HanziTable().table.empty());
    const std::string text = kHan + "a" + EncodeSJISXSequence(0x20000);
    EXPECT_EQ(Convert(text, "", true, true), text);
}

}  // namespace
