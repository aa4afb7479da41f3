/*
 * Checks the phrase ranges that mark stretches of an entry's text: setting, querying, changing,
 * removing and moving them. A stored list starts with the number of ranges. Each range is a type
 * word, start and end bytes with the end included, and a closing pair. Changes go through the
 * document and are flushed before the lists are read back, and some are undone again.
 */
#include "PairDocFixture.h"

#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

namespace {

using R = std::vector<std::vector<int16_t>>;

R OrgRanges(CtestPairDoc& t, int32_t line = 1)
{
    t.doc.FlushCurSent();
    return Ranges(t.doc.GetPhraseRanges(line, kNSideOrg, 0));
}

} // namespace

TEST(SetPhrase, EnglishSnappingAndThePossessive)
{
    CmsgScopedRecorder shown;
    struct Case
    {
        const char* what;
        int32_t start, end;
        int16_t type, noSnap;
        R expected;
    };
    // "the buyer's price": "buyer" is bytes 4..8, "'s" 9..10.
    const std::vector<Case> cases = {
        {"a word followed by a possessive: the word alone", 4, 11, 4, 0, {{1, 4, 8}}},
        {"ending on the apostrophe keeps the possessive", 4, 9, 4, 0, {{1, 4, 10}}},
        {"ending on the s keeps it too", 4, 10, 4, 0, {{1, 4, 10}}},
        {"inside a word snaps out to the whole word", 14, 15, 6, 0, {{2, 12, 16}}},
        {"no snap keeps the selection, end made inclusive", 14, 16, 6, 1, {{2, 14, 15}}},
    };
    // Each case needs a document of its own, as a range left by the case before would show up in
    // the list.
    for (const Case& c : cases) {
        CtestPairDoc t(true);
        t.Add("the buyer's price", KAN);
        const int16_t r = t.doc.SetPhrase(1, c.start, c.end, kNSideOrg, kNNumberSent, c.type, c.noSnap, 0, 1, 0);
        EXPECT_GE(r, 0) << c.what;
        EXPECT_EQ(OrgRanges(t), c.expected) << c.what;
    }
    CtestPairDoc t(true);
    t.Add("abc", "");
    // A start behind the end is refused with -1 and a message.
    EXPECT_EQ(t.doc.SetPhrase(1, 2, 1, kNSideOrg, kNNumberSent, 6, 1, 0, 1, 0), -1);
    EXPECT_EQ(shown->ShownIds().back(), 40053u);
}

TEST(SetPhrase, JapaneseTakesTheSelectionAsItIs)
{
    CtestPairDoc t(false);
    t.Add(KAN JI KAN JI, "x");
    // Bytes 2 to 5 are the second and third characters. Unlike in the English document, the end is
    // taken as inclusive, and type 12 is stored as 1.
    ASSERT_GE(t.doc.SetPhrase(1, 2, 5, kNSideOrg, kNNumberSent, 12, 0, 0, 1, 0), 0);
    EXPECT_EQ(OrgRanges(t), (R{{1, 2, 5}}));
    EXPECT_EQ(t.doc.GetPhraseMix(1, kNSideOrg, kNNumberSent), 1);
    // The gap phrase has two pieces, 0..1 and 6..7, the first and last characters around the plain
    // range. The mix was 1 with the plain range alone and becomes 3 with both kinds.
    ASSERT_GE(t.doc.SetPhraseGap(1, 0, 7, 1, 6, kNNumberSent, 0x12, 0), 0);
    t.doc.FlushCurSent();
    EXPECT_EQ(t.doc.GetPhraseMix(1, kNSideOrg, kNNumberSent), 3);
}

TEST(PhraseQueries, EditablePositionsPartMarksAndRemoval)
{
    CmsgScopedRecorder shown;
    CtestPairDoc t(false);
    t.Add("abcdefgh", "ABC", kNFlagTranslated);
    int32_t pos = 3;
    EXPECT_EQ(t.doc.IsEditablePos(1, pos, kNSideOrg, kNNumberSent), 1) << "no ranges";
    // A fixed range over 2..5 alone: no plain range, so the mix is 2.
    const int16_t fixedOnly[] = {1, 0x21, 2, 5, 0, 0};
    t.doc.SetPhraseRanges(1, kNSideOrg, 0, fixedOnly, 0);
    t.doc.FlushCurSent();
    EXPECT_EQ(t.doc.IsEditablePos(1, pos, kNSideOrg, kNNumberSent), 0);
    pos = 6;
    EXPECT_EQ(t.doc.IsEditablePos(1, pos, kNSideOrg, kNNumberSent), 1);

    // Two ranges: 0x101 over bytes 0 to 1 and a plain one over 4 to 6. The pair 0, 0 closes each
    // of them.
    const int16_t partMark[] = {2, 0x101, 0, 1, 0, 0, 1, 4, 6, 0, 0};
    t.doc.SetPhraseRanges(1, kNSideOrg, 0, partMark, 0);
    const int16_t trnRanges[] = {1, 1, 0, 1, 0, 0};
    t.doc.SetPhraseRanges(1, kNSideTrn, 0, trnRanges, 0);
    t.doc.FlushCurSent();
    int16_t types[4] = {9, 9, 9, 9}, indexes[4] = {}, families[4] = {};
    // Position 0 lies in the 0x101 range, which is not reported, and types[0] is reset from 9 to
    // 0. That range still counts in the numbering, so the plain one found at position 5 has index
    // 2.
    EXPECT_EQ(t.doc.GetPhrasesAt(1, 0, kNSideOrg, kNNumberSent, types, indexes, families), 0);
    EXPECT_EQ(types[0], 0);
    EXPECT_EQ(t.doc.GetPhrasesAt(1, 5, kNSideOrg, kNNumberSent, types, indexes, families), 1);
    EXPECT_EQ(indexes[0], 2);
    EXPECT_EQ(t.doc.HasPhrases(1, kNSideOrg, kNNumberSent), 1);

    EXPECT_EQ(t.doc.RemovePhraseUndo(1, 7, kNSideOrg, kNNumberSent, 1), -1) << "no range covers it";
    // Removing a range from the original also clears the translated flag and the ranges of the
    // translation. The undo has to restore the flag along with the range.
    ASSERT_EQ(t.doc.RemovePhraseUndo(1, 5, kNSideOrg, kNNumberSent, 1), 0);
    t.doc.FlushCurSent();
    EXPECT_EQ(OrgRanges(t), (R{{0x101, 0, 1}}));
    EXPECT_EQ(t.doc.GetSentFlags(1, 0) & kNFlagTranslated, 0);
    EXPECT_TRUE(Ranges(t.doc.GetPhraseRanges(1, kNSideTrn, 0)).empty());
    ASSERT_EQ(t.doc.Undo(), 0);
    EXPECT_EQ(OrgRanges(t).size(), 2u);
    EXPECT_EQ(t.doc.GetSentFlags(1, 0) & kNFlagTranslated, kNFlagTranslated);
}

TEST(PhraseQueries, ChangeTypeKeepsTheFamilyBits)
{
    CmsgScopedRecorder shown;
    CtestPairDoc t(true);
    t.Add("abc def", "");
    ASSERT_GE(t.doc.AddPhraseAtUndo(1, 0, 2, kNNumberLine, 2, 1, 0), 0);
    // Type 9 is stored as 4, while GetOrgPhraseList below answers 9 again. Callers therefore never
    // need the stored number.
    ASSERT_EQ(t.doc.ChangePhraseUndo(1, 1, kNSideOrg, kNNumberSent, 9, 1), 0);
    EXPECT_EQ(OrgRanges(t), (R{{4, 0, 2}}));
    // The only range covers 0 to 2, so nothing is found at 5.
    EXPECT_EQ(t.doc.ChangePhraseType(1, 5, kNSideOrg, kNNumberSent, 9, 1), -1);
    int16_t list[1 + 3 * 32];
    ASSERT_EQ(t.doc.GetOrgPhraseList(1, kNNumberSent, list), 0);
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list[1], 9);
}

TEST(PhraseQueries, TranslationAsBackTranslationInput)
{
    CtestPairDoc t(true);
    t.Add("a", "", 0);
    std::string out = "stale";
    int16_t list[1 + 3 * 32] = {};
    EXPECT_EQ(t.doc.SetTrnWithPhrases(1, out, list, kNNumberSent), 0) << "no translation";
    t.Add("the price", KAN JI KAN);
    const int16_t ranges[] = {1, 1, 2, 5, 0, 0};
    t.doc.SetPhraseRanges(2, kNSideTrn, 0, ranges, 0);
    t.doc.FlushCurSent();
    // Taken before the call, because reading the translation out must not mark the document as
    // changed.
    const bool modified = t.doc.IsModified();
    EXPECT_GT(t.doc.SetTrnWithPhrases(2, out, list, kNNumberSent), 0);
    EXPECT_EQ(out, KAN JI KAN);
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list[1], 12) << "the EJ kind 1 (external 4) as the JE engine's type";
    EXPECT_EQ(t.doc.IsModified(), modified);
}

TEST(AppendSideText, SpaceBetweenSingleByteCharactersAndMovedRanges)
{
    CtestPairDoc t;
    t.Add("ab", "");
    t.Add("cd", "");
    const int16_t ranges[] = {1, 1, 0, 1, 0, 0};
    t.doc.SetPhraseRanges(2, kNSideOrg, 0, ranges, 0);
    t.doc.FlushCurSent();
    // Two text attributes and the terminator's, copied because the append changes entry 1 while
    // its old attributes are still an argument.
    const std::vector<uint16_t> recv(t.doc.GetAttrs(1, 0, 0), t.doc.GetAttrs(1, 0, 0) + 3);
    const std::vector<uint16_t> app(t.doc.GetAttrs(2, 0, 0), t.doc.GetAttrs(2, 0, 0) + 3);
    int16_t space = -1;
    // b and c are both single-byte, so a space goes between them. The text appended then starts at
    // byte 3, and its range 0..1 moves to 3..4.
    ASSERT_EQ(t.doc.AppendSideText(2, recv.data(), 2, app.data(), "cd", app.data(), 2, 1, 1, 2, kNSideOrg, 2, 1, &space),
              0);
    t.doc.FlushCurSent();
    EXPECT_EQ(space, 1);
    EXPECT_EQ(t.Text(1, kNSideOrg), "ab cd");
    EXPECT_EQ(Ranges(t.doc.GetPhraseRanges(1, kNSideOrg, 0)), (std::vector<std::vector<int16_t>>{{1, 3, 4}}));
    // space still holds 1 from the first call, so the 0 below shows that it is written even when
    // nothing is done.
    EXPECT_EQ(t.doc.AppendSideText(0, nullptr, 2, app.data(), "cd", app.data(), 2, 1, 1, 0, kNSideOrg, 2, 0, &space),
              0);
    EXPECT_EQ(space, 0) << "nothing received: nothing done";
    EXPECT_EQ(t.Text(1, kNSideOrg), "ab cd");
}
