/*
 * Checks how translations and meaning codes are filled into a list of defined words, either from
 * the dictionary table or from a user's text file. The fixture writes a small meaning table first,
 * since both ways turn the third field into a code through it. Table parsing and meaning lookups
 * are tested on their own, then the two assignors, which differ in that the dictionary overwrites
 * while the file fills only empty translations. Each assignor takes a list, is run, and is then
 * asked for its result.
 */
#include "DefwordTestSupport.h"

#include "modules/defword/CdefwordAssignor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class DefwordAssignTest : public DefwordDataFixture {
protected:
    void SetUp() override
    {
        DefwordDataFixture::SetUp();
        Data(true, "defsem_ej.txt", "HUM\tHUM\t人間\nORG\tORG\t組織\n");
    }
    static CdataDefinedWordList list(std::initializer_list<CdataDefinedWordRecord> words)
    {
        CdataDefinedWordList out;
        for (const auto& w : words) out.AddCopy(w);
        return out;
    }
    // Runs the file assignor on the words and a file of the given bytes.
    int assignFile(const CdataDefinedWordList& words, const std::string& bytes, int kind, CdefwordAssignorWithFile& out)
    {
        // Every call rewrites the same file and replaces the assignor in out, so cases in a loop
        // do not see each other's lines or results.
        const std::string path = Path("words.txt");
        WriteBytes(path, bytes);
        out = CdefwordAssignorWithFile(words, path, kind, true);
        return out.Run();
    }
};

TEST_F(DefwordAssignTest, TableLinesNeedThreeFieldsAndKeepAFourthColumnInTheThird)
{
    // The third text is compared only for accepted lines. One trailing tab after "c" makes the
    // line refused, while two leave a plain "c".
    struct Case {
        const char* line;
        bool taken;
        const char* third;
    } cases[] = {
        {"a\tb\tc", true, "c"},
        {"a\tb\tc\td", true, "c\td"},
        {"a\tb\tc\t", false, ""},
        {"a\tb\tc\t\t", true, "c"},
        {"a\tb\t", false, ""},
        {"a\t\tc", false, ""},
        {"\tb\tc", false, ""},
        {"a\tb", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        std::string f1, f2, f3;
        EXPECT_EQ(ParseDefwordTableLine(c.line, f1, f2, f3), c.taken) << c.line;
        if (c.taken) {
            EXPECT_EQ(f3, c.third) << c.line;
        }
    }
}

TEST_F(DefwordAssignTest, MeaningLookupsFallBackToTheAutomaticEntry)
{
    // Names fall back to the automatic entry for an empty or unknown code, whereas codes and
    // values fall back to an empty string.
    EXPECT_EQ(GetMeaningName("", true), S("自動"));
    EXPECT_EQ(GetMeaningName("HUM", true), S("人間"));
    EXPECT_EQ(GetMeaningName("NONE", true), S("自動"));
    EXPECT_EQ(GetMeaningCode(S("組織"), true), "ORG");
    EXPECT_EQ(GetMeaningCode("unknown", true), "");
    EXPECT_EQ(GetMeaningValue("NONE", true), "");
    ASSERT_EQ(GetDefwordMeaningList(false).size(), 1u) << "a missing table holds the automatic entry alone";
}

TEST_F(DefwordAssignTest, DictionaryAssignmentTakesTheFirstEntryAndOverwrites)
{
    Data(true, "defwd_ej.txt",
         "Buyer\t買主\tHUM\n"
         "Buyer\t購入者\tORG\n"
         "Seller\t売主\tHUM\textra\n"
         "Agent\t代理人\tNOPE\n");
    // Buyer takes the first of its two rows. Seller's third field reads "HUM\textra", which is no
    // known code, so its code stays empty; Agent's NOPE likewise wipes the HUM it had. Other has
    // no row and is left untouched.
    CdefwordAssignor assignor(list({Word("Buyer", "old", "ORG"), Word("Seller"), Word("Agent", "", "HUM"), Word("Other", "keep")}),
                              true);
    ASSERT_EQ(assignor.Run(), 0);
    EXPECT_TRUE(assignor.GetList() == list({Word("Buyer", S("買主"), "HUM"), Word("Seller", S("売主"), ""),
                                           Word("Agent", S("代理人"), ""), Word("Other", "keep")}));
    CdefwordAssignor none(list({Word("Buyer")}), false);
    ASSERT_EQ(none.Run(), 0) << "a missing dictionary assigns nothing and succeeds";
    EXPECT_EQ(none.GetList().GetAt(0)->m_strTran, "");
    DdefwordProgress cancelled;
    // The cancel flag is set before the call, so the result 1 means cancelled, as opposed to 0 for
    // success.
    cancelled.m_bCancel = 1;
    CdataDefinedWordList words = list({Word("Buyer")});
    EXPECT_EQ(CdefwordAssignor::Assign(words, true, cancelled), 1);
}

TEST_F(DefwordAssignTest, FileAssignmentFillsOnlyEmptyTranslations)
{
    // Buyer's first line loses its leading and doubled tabs and the blank after "purchaser", and
    // 組織 becomes ORG. Its second line comes too late because the translation is already filled.
    // Kana's three half-width bytes become the two full-width characters ガイ.
    const CdataDefinedWordList words = list({Word("Buyer"), Word("Seller", "kept"), Word("Agent"), Word("Kana")});
    CdefwordAssignorWithFile a;
    ASSERT_EQ(assignFile(words,
                         "\t\tBuyer\t\tpurchaser \t" + S("組織") + "\r\n"
                         "Seller\tvendor\n"
                         "Unknown\tnothing\n"
                         "\n"
                         "Agent\t\n"
                         "Buyer\tsecond\n"
                         "Kana\t\xB6\xDE\xB2\n",
                         0, a),
              0);
    // The count covers all lines, including the blank one and the unknown word.
    EXPECT_EQ(a.GetLineCount(), 7u);
    EXPECT_TRUE(a.GetList() == list({Word("Buyer", "purchaser", "ORG"), Word("Seller", "kept"), Word("Agent"),
                                     Word("Kana", S("ガイ"))}));
    // These are zero-based positions in the word list, not line numbers of the file.
    EXPECT_EQ(a.GetChanged(), (std::vector<int>{0, 3}));

    CdefwordAssignorWithFile csv;
    // After the split "er" stands in the meaning's place and matches nothing, hence the empty
    // code.
    ASSERT_EQ(assignFile(words, " Buyer ,buy,er,s\nAgent,,agent\n", 1, csv), 0);
    EXPECT_EQ(*csv.GetList().GetAt(0), Word("Buyer", "buy", "")) << "a comma cuts the translation";
    EXPECT_EQ(*csv.GetList().GetAt(2), Word("Agent", "agent", "")) << "double commas collapse before the split";
}

TEST_F(DefwordAssignTest, FileEncodingsAndOddFilesAreRead)
{
    const CdataDefinedWordList words = list({Word(S("甲")), Word("B")});
    // Only the first word, 甲, is looked up. The UTF-16 and NUL cases pass an explicit length
    // because a plain literal would end at the first NUL. The big-endian case has no final line
    // break, yet its line counts, and the 1 MB translation is cut to 100 characters.
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        std::string tran;
    } cases[] = {
        {"empty file", "", 0, ""},
        {"UTF-8", "甲\tパーティ\n", 0, S("パーティ")},
        {"UTF-8 with a mark", "\xEF\xBB\xBF甲\tパーティ\n", 0, S("パーティ")},
        {"UTF-16LE with a mark", std::string("\xFF\xFE\x32\x75\x09\x00\x41\x00\x0A\x00", 10), 0, "A"},
        {"UTF-16BE with a mark", std::string("\xFE\xFF\x75\x32\x00\x09\x00\x41", 8), 0, "A"},
        {"Shift-JIS with NUL bytes", S("甲") + std::string("\t\0x\0y\n", 6), 0, "xy"},
        {"a 1 MB line", S("甲") + "\t" + std::string(1 << 20, 'z') + "\n", 0, std::string(100, 'z')},
    };
    for (const auto& c : cases) {
        CdefwordAssignorWithFile a;
        EXPECT_EQ(assignFile(words, c.bytes, 0, a), c.result) << c.name;
        EXPECT_EQ(a.GetList().GetAt(0)->m_strTran, c.tran) << c.name;
    }
    CdefwordAssignorWithFile missing(words, Path("absent.txt"), 0, true);
    EXPECT_EQ(missing.Run(), -3);
    CdefwordAssignorWithFile folder(words, Path(""), 0, true);
    EXPECT_EQ(folder.Run(), -3) << "a folder cannot be read as a file";
}

TEST_F(DefwordAssignTest, CancellingTheCountSkipsTheSecondPass)
{
    WriteBytes(Path("w.txt"), "B\tb\n");
    CdefwordAssignorWithFile a(list({Word("B")}), Path("w.txt"), 0, true);
    DdefwordProgress cancelled;
    cancelled.m_bCancel = 1;
    // The file holds one line, but a count cancelled from the start returns 1 and leaves the total
    // at 0.
    EXPECT_EQ(a.CountLines(cancelled), 1);
    EXPECT_EQ(a.GetLineCount(), 0u);
    EXPECT_EQ(a.GetList().GetAt(0)->m_strTran, "");
}

}  // namespace
