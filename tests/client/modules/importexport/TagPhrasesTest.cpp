// The tag phrases rebuilt before a sentence is translated, from the catalog's translate and ignore
// tables.
#include "IoTestSupport.h"

#include "modules/data/CdataNDefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Drange = std::array<int16_t, 5>; // type, start, end, gap start, gap end

std::vector<Drange> OrgRanges(CdataNBase& doc, int32_t sentence)
{
    doc.FlushCurSent();
    std::vector<Drange> out;
    const int16_t* rec = doc.GetPhraseRanges(sentence, kNSideOrg, kNNumberSent);
    for (int i = 0; rec && i < rec[0]; ++i) {
        const int16_t* r = rec + 1 + i * kNPhraseValues;
        out.push_back({r[0], r[1], r[2], r[3], r[4]});
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A document whose importer read a catalog listing B (start and end tag) and BR (alone) to
// translate, and SCRIPT to ignore.
struct CtaggedDoc : CtestIoDoc
{
    CtaggedDoc()
    {
        WriteFile(folder / "trans.tbl", "<B></B>\n<BR>\n");
        WriteFile(folder / "ignore.tbl", "<SCRIPT></SCRIPT>\n");
        WriteFile(folder / "doc.cat", "TRANSLATE trans.tbl\nIGNORE ignore.tbl\n");
        std::string translate, ignore;
        loaded = Io().FindCatalog((folder / "doc.cat").c_str(), &translate, &ignore, nullptr) == 1;
    }
    bool loaded = false;
};

} // namespace

TEST(BuildTagPhrases, ListedTagsBecomeProtectedRanges)
{
    CmsgScopedRecorder quiet;
    CtaggedDoc t;
    ASSERT_TRUE(t.loaded);
    //        0123456789012345678901234567
    t.Add("Press <b>Enter</B> now<BR>.");
    t.Add("Run <script> </script><i>it</i>");
    t.Add("<B>x<B>y</B>z</B>");

    ASSERT_EQ(t.doc.PrepareSentForTrans(1, kNNumberSent), 0);
    // The pair around a word: one range over both tags, the word its gap; BR alone.
    EXPECT_EQ(OrgRanges(t.doc, 1), (std::vector<Drange>{{16, 6, 17, 8, 14}, {33, 22, 25, 22, 25}}));
    // Twice gives the same ranges.
    ASSERT_EQ(t.doc.PrepareSentForTrans(1, kNNumberSent), 0);
    EXPECT_EQ(OrgRanges(t.doc, 1).size(), 2u);

    // An ignored pair around blanks: each tag alone; unlisted tags stay plain text.
    ASSERT_EQ(t.Io().BuildTagPhrases(2, kNNumberSent), 0);
    EXPECT_EQ(OrgRanges(t.doc, 2), (std::vector<Drange>{{33, 4, 11, 4, 11}, {33, 13, 21, 13, 21}}));

    // Nested pairs of one name close innermost first.
    ASSERT_EQ(t.Io().BuildTagPhrases(3, kNNumberSent), 0);
    EXPECT_EQ(OrgRanges(t.doc, 3), (std::vector<Drange>{{16, 0, 16, 2, 13}, {16, 4, 11, 6, 8}}));
}

TEST(BuildTagPhrases, NothingWithoutTagDataAndMinusOneWithoutAnEntry)
{
    CmsgScopedRecorder quiet;
    CtestIoDoc plain;
    plain.Add("Press <B>Enter</B>.");
    EXPECT_EQ(plain.Io().BuildTagPhrases(1, kNNumberSent), 0);
    EXPECT_TRUE(OrgRanges(plain.doc, 1).empty());

    CtaggedDoc t;
    ASSERT_TRUE(t.loaded);
    t.Add("Press <B>Enter</B>.");
    EXPECT_EQ(t.Io().BuildTagPhrases(5, kNNumberSent), -1) << "no such entry";
    // A fresh import forgets the last catalog's tables.
    t.Io().Reset();
    EXPECT_EQ(t.Io().BuildTagPhrases(1, kNNumberSent), 0);
    EXPECT_TRUE(OrgRanges(t.doc, 1).empty());
}
