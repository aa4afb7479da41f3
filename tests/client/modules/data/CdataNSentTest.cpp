/*
 * Checks how a document's sentence entries are stored, edited and read. Entries live in a
 * CdataNSentList; Load and LoadCurSent bring one of them into the edit buffer, a CdataNSent, and
 * it is written back by FlushCurSent or when another entry is loaded. Reading through the document
 * shows the edits before they are written back. Each byte of a text has an attribute word, which
 * decides what is visible, so hiding a blank or a tag leaves the stored text as it is. Phrase
 * ranges sit beside the text as a count followed by type, start, end and two more values for each
 * range.
 */
#include "PairDocFixture.h"

#include "modules/data/CdataNSentList.h"
#include "modules/data/PairText.h"

#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

using Triples = std::vector<std::vector<int16_t>>;

TEST(CdataNSentList, InsertStoresZeroWordsForMissingAttributesAndRollsBackNothing)
{
    CdataNSentList list;
    ASSERT_EQ(list.Create(1), 0);
    std::array<DdataNSideData, 3> sides;
    sides[0] = {"abc", nullptr, nullptr};
    ASSERT_EQ(list.InsertEntry(0, 0, DdataNHeaderEntry{}, nullptr, sides), 0);
    ASSERT_EQ(list.GetCount(), 1);
    // "abc" has three bytes and the loop reads four words, because the terminating NUL has one as
    // well.
    const uint16_t* attrs = list.GetAttrs(1, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(attrs[i], 0) << i;
    EXPECT_STREQ(list.GetText(1, 1), "");
    EXPECT_STREQ(list.GetText(1, 21), "");
    EXPECT_STREQ(list.GetTag(1), "");
    EXPECT_EQ(list.GetPhrases(1, 0)[0], 0);
    // A damaged phrase count is cut to the record's 32 ranges.
    std::vector<int16_t> many(1 + 40 * 5, 1);
    many[0] = 40;
    ASSERT_EQ(list.SetPhrases(1, 0, 0, many.data()), 0);
    EXPECT_EQ(list.GetPhrases(1, 0)[0], 32);
    EXPECT_EQ(list.SetText(5, 0, 0, "x"), -1);
    EXPECT_EQ(list.DeleteEntry(1, 0), 0);
    EXPECT_EQ(list.GetCount(), 0);
}

// A tag given as its sentence's original keeps that text when the original changes, whichever way
// the entry went in; a tag set later is the text it was set to.
TEST(CdataNSentList, ATagKeepsTheOriginalItWasGivenWhenTheOriginalChanges)
{
    using Insert = std::function<int16_t(CdataNSentList&)>;
    // Each way into the list enters the same entry with its tag equal to its original, so one set
    // of checks serves them all.
    const std::pair<const char*, Insert> ways[] = {
        {"single", [](CdataNSentList& list) {
             std::array<DdataNSideData, 3> sides;
             sides[0] = {"abc", nullptr, nullptr};
             return list.InsertEntry(0, 0, DdataNHeaderEntry{}, "abc", sides);
         }},
        {"many", [](CdataNSentList& list) {
             CdataNSentList::DnewEntry entry;
             entry.pTag = "abc";
             entry.sides[0] = {"abc", nullptr, nullptr};
             return list.InsertEntries(0, 0, &entry, 1);
         }},
        {"batch", [](CdataNSentList& list) {
             DdataNEntryBatch batch;
             const std::string_view org = "abc";
             batch.Add(DdataNHeaderEntry{}, org, {}, org, false);
             return list.InsertBatch(0, 0, batch, 0, 1);
         }},
    };
    for (const auto& [name, insert] : ways) {
        SCOPED_TRACE(name);
        CdataNSentList list;
        ASSERT_EQ(list.Create(1), 0);
        ASSERT_EQ(insert(list), 0);
        EXPECT_STREQ(list.GetTag(1), "abc");
        // Sets the text it already has before setting another, so a write that changes nothing is
        // covered too.
        ASSERT_EQ(list.SetText(1, 0, kNSideOrg, "abc"), 0);
        ASSERT_EQ(list.SetText(1, 0, kNSideOrg, "xyz"), 0);
        EXPECT_STREQ(list.GetText(1, kNSideOrg), "xyz");
        EXPECT_STREQ(list.GetTag(1), "abc");
        // The tag now equals the current original, which then changes to "q"; the tag must not
        // follow it.
        ASSERT_EQ(list.SetTag(1, 0, "xyz"), 0);
        ASSERT_EQ(list.SetText(1, 0, kNSideOrg, "q"), 0);
        EXPECT_STREQ(list.GetTag(1), "xyz");
        ASSERT_EQ(list.SetTag(1, 0, ""), 0);
        EXPECT_STREQ(list.GetTag(1), "");
        // An entry that is not there answers null, while the emptied tag above answers "".
        EXPECT_EQ(list.GetTag(2), nullptr);
    }
}

// The same through the document: an edited original, undone and redone, leaves the tag alone.
TEST(CdataNSentList, UndoingAnEditedOriginalLeavesItsTagAlone)
{
    CtestPairDoc t;
    ASSERT_EQ(t.doc.InsertSent(0, "abc", "", MakeEntryHeader(0, 0, 0, 0, 0, -1), "abc", 0, 1), 0);
    t.doc.BeginUndo();
    ASSERT_EQ(t.doc.RecordUndo(64, 1, 1, 1, 0, 1, 0), 0);
    ASSERT_EQ(t.doc.SetText(1, kNSideOrg, "xyz", 0, 0, 0), 0);
    // The edit waits in the buffer until this call, so the tag is read after the changed original
    // has reached the list.
    ASSERT_EQ(t.doc.FlushCurSent(), 0);
    EXPECT_STREQ(t.doc.GetSentTag(1, 0), "abc");
    CmsgScopedRecorder rec;
    ASSERT_EQ(t.doc.Undo(), 0);
    EXPECT_EQ(t.Text(1, kNSideOrg), "abc");
    EXPECT_STREQ(t.doc.GetSentTag(1, 0), "abc");
    ASSERT_EQ(t.doc.Redo(), 0);
    EXPECT_EQ(t.Text(1, kNSideOrg), "xyz");
    EXPECT_STREQ(t.doc.GetSentTag(1, 0), "abc");
}

TEST(CdataNSent, DerivationShowsOnlyTheBlanksAReaderSees)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* visible;
    } cases[] = {
        {"two spaces between letters show one", "a  b", "a b"},
        {"a space between kanji is hidden", KAN " " JI, KAN JI},
        {"a line feed after a hyphen stays hidden", "a-\nb", "a-b"},
        {"trailing spaces are hidden", "ab  ", "ab"},
        {"the full-width space is text a reader sees", "a" ZSPACE "b", "a" ZSPACE "b"},
        {"so is the full-width space between kanji", KAN ZSPACE JI, KAN ZSPACE JI},
        {"leading blanks are hidden", "  ab", "ab"},
        {"markup bytes are hidden", "a\x1C" "b", "ab"},
    };
    // All cases share one document; each text becomes the new last line, which is why the line
    // count names it.
    CtestPairDoc t;
    for (const auto& c : cases) {
        ASSERT_EQ(t.Add(c.text), 0);
        EXPECT_EQ(t.Visible(t.doc.GetLineCount(), 0), c.visible) << c.name;
        EXPECT_EQ(t.Text(t.doc.GetLineCount(), 0), c.text) << c.name;
    }
}

TEST(CdataNSent, HalfWidthKatakanaIsNormalisedWhenATextIsSet)
{
    CtestPairDoc t;
    ASSERT_EQ(t.Add("\xB6\xDE" "a"), 0);
    // The two half-width bytes become one double-byte character, so the length stays at three
    // bytes. The word checked next is that of its second byte.
    EXPECT_EQ(t.Text(1, 0), "\x83\x4B" "a");
    EXPECT_EQ(t.doc.GetAttrs(1, 0, 0)[1] & 0xF000, 0x2000);
}

TEST(CdataNSent, ATextWithAByteOfTheKanaRangeIsStoredAsNormalisingGivesIt)
{
    // Trail bytes in the half-width kana range (A0..DF) make a text go through normalising, which
    // leaves most such texts as they are; the texts that it does change must come out changed.
    const std::string texts[] = {
        "\x8C\xA0" "a",                    // trail byte A0, nothing to change
        "\x8C\xA0" "a\r\nb",               // and a carriage return before a line feed
        "\x8C\xA0" "a\rb",                 // a lone carriage return
        "\x8C\xA0" "\x0B\x0C" "b",         // vertical tab and form feed
        "\x8C\xA0" "\x7F\xFD" "b",         // bytes of no class
        "\x8C\xA0" "\x1A\x1B\x1C" "b",     // markup and escape bytes
        "\x8C\xA0" "\x81\x20" "b",         // a lead byte without a trail byte
        "\x8C\xA0" "\x81\x67" "q\x81\x68", // curly quotation marks
        "\x8C\xA0" "\t x\n",               // blanks that stay
        "a\x8C",                           // a lead byte at the end
        "\x8C\xA0\x8C",                    // the same after a kana-range trail byte
        "\xB1" "a",                        // half-width kana
        "a\rb\x7F",                        // no byte of the range: stored as it is
    };
    for (bool ej : {false, true}) {
        CtestPairDoc t(ej);
        for (const std::string& text : texts) {
            ASSERT_EQ(t.Add(text.c_str()), 0);
            std::string expected = text;
            // Only a text with a byte of the range is sent through NormalizeText; one without,
            // such as "a\rb\x7F", must come back as it went in, carriage return included.
            if (std::any_of(text.begin(), text.end(), [](char c) { return IsHalfKana(static_cast<uint8_t>(c)); })) {
                std::string out(text.size() * 2 + 1, '\0');
                // The expected text comes from NormalizeText itself, so this shows that setting a
                // text agrees with it, not which changes it makes. The buffer has two bytes per
                // source byte and one to spare; the answered length then cuts it.
                out.resize(static_cast<size_t>(NormalizeText(reinterpret_cast<uint8_t*>(out.data()),
                                                             reinterpret_cast<const uint8_t*>(text.data()),
                                                             static_cast<int32_t>(text.size()), ej ? 1 : 0, 0)));
                expected = out;
            }
            EXPECT_EQ(t.Text(t.doc.GetLineCount(), 0), expected)
                << (ej ? "EJ " : "JE ") << ::testing::PrintToString(text);
        }
    }
}

TEST(CdataNSent, LoadingTurnsALockWithoutTranslatedFlagIntoBoth)
{
    CtestPairDoc t;
    t.Add("a", "b", 0x02);
    t.Load(1);
    EXPECT_EQ(t.doc.GetSentFlags(1, 0), 0x03);
    // The buffer keeps only its own bits: 0x20 and 0x80 are dropped.
    t.doc.PutSentFlags(1, 0x00A1, 0, 0);
    EXPECT_EQ(t.doc.GetSentFlags(1, 0), 0x0001);
}

// Align-mode "fixed" marks used to be lost whenever an entry passed through the edit buffer.
TEST(CdataNSent, AlignMarksSurviveLoadingAndWritingBack)
{
    CtestPairDoc t;
    t.Add("a", "b");
    t.Add("c", "d");
    ASSERT_EQ(t.doc.SetAlignMark(1, 2, 0, 0), 0);
    ASSERT_EQ(t.doc.SetAlignNumber(1, 7, 0, 0), 0);
    ASSERT_EQ(t.doc.FlushCurSent(), 0);
    CdataNSent& buf = t.Load(1);
    EXPECT_EQ(buf.GetAlignMark(), 2);
    // The edit makes the entry differ from the list, so that loading entry 2 has something to
    // write back and the marks must pass through it.
    buf.InsertChar(0, 1, 'x', 0x0801);
    t.Load(2); // writes entry 1 back
    EXPECT_EQ(t.doc.GetAlignMark(1, 0), 2);
    EXPECT_EQ(t.doc.GetAlignNumber(1, 0), 7);
    EXPECT_EQ(t.Text(1, 1), "xb");
}

TEST(CdataNSent, UnnumberingInTheBufferRenumbersOnWriteBack)
{
    CtestPairDoc t;
    for (const char* s : {"a", "b", "c"}) t.Add(s);
    ASSERT_EQ(t.doc.GetSentCount(), 3);
    t.doc.SetUnnumbered(2, 1, 0, 0);
    EXPECT_EQ(t.doc.GetSentCount(), 2); // before any write-back
    ASSERT_EQ(t.doc.FlushCurSent(), 0);
    EXPECT_EQ(t.doc.GetSentCount(), 2);
    // The lines now carry 1, none and 2. An unnumbered line answers 0 when asked with 1, and the
    // number of the sentence before it when asked with 0.
    EXPECT_EQ(t.doc.LineToSent(3, 1), 2);
    EXPECT_EQ(t.doc.LineToSent(2, 1), 0);
    EXPECT_EQ(t.doc.LineToSent(2, 0), 1);
    EXPECT_EQ(t.doc.SentToLine(2), 3);
}

TEST(CdataNSent, EditsByVisiblePositionKeepTheTranslatedFlagsHonest)
{
    CtestPairDoc t;
    t.Add("ab  cd", "xy", 0x0301); // translated, origin 3; original shows "ab cd"
    ASSERT_EQ(t.doc.LoadCurSent(1, 0, 0, 1, 1), 0);
    CdataNSent& buf = *t.doc.GetCurSent();
    // Visible position 3 is "c", byte 4, since the two blanks show as one. The text becomes "ab
    // ZZcd" with both blanks kept.
    ASSERT_EQ(buf.InsertText(3, 0, "ZZ", 2, 1), 0);
    EXPECT_EQ(t.Visible(1, 0), "ab ZZcd");
    EXPECT_EQ(buf.GetFlags(), 0x0300) << "editing the original makes the translation stale";
    // Three visible characters are four bytes here, because the hidden blank between them goes as
    // well.
    ASSERT_EQ(buf.DeleteChars(1, 0, 3, 1), 0); // "b", the blanks and the first "Z"
    EXPECT_EQ(t.Text(1, 0), "aZcd");
    EXPECT_EQ(buf.InsertText(40, 0, "!", 1, 1), -1) << "past the end inserts nothing";
    EXPECT_EQ(buf.InsertChar(2, 1, 'z', 0x0801), 2);
    EXPECT_EQ(t.Text(1, 1), "xyz");
    // 0x0300 becomes 0x0003: the high byte is cleared and bits 0x01 and 0x02 are set.
    EXPECT_EQ(buf.GetFlags(), 0x0003) << "a hand edit locks the translation and forgets its origin";
    ASSERT_EQ(buf.OverwriteChar(0, 1, 'X', 0), 0);
    EXPECT_EQ(t.Text(1, 1), "Xyz");
    ASSERT_EQ(buf.DeleteChars(0, 1, 3, 1), 0);
    EXPECT_EQ(t.Text(1, 1), "");
    EXPECT_EQ(buf.GetFlags() & 0x02, 0) << "an emptied translation loses its lock";
    t.doc.FlushCurSent();
    EXPECT_EQ(t.Text(1, 0), "aZcd");
}

TEST(CdataNSent, EngineTextOfTheOriginalDropsTheBlankBetweenLettersAndKanji)
{
    for (bool ej : {false, true}) {
        CtestPairDoc t(ej);
        t.Add(" abc " KAN JI " ");
        std::string out;
        const int32_t n = t.doc.GetOrgForTrans(1, out, 0);
        // The blanks at both ends go in either direction; the one before the kanji goes only when
        // ej is false.
        const std::string expected = ej ? "abc " KAN JI : "abc" KAN JI;
        EXPECT_EQ(out, expected) << ej;
        EXPECT_EQ(n, static_cast<int32_t>(expected.size())) << ej;
        // The hidden blank stays hidden in the buffer itself.
        EXPECT_EQ(t.Visible(1, 0), expected) << ej;
    }
    // A full-width space inside the original is text: the engine reads the words on either side
    // of it apart ("第1条　甲" is not "第1条甲").
    for (bool ej : {false, true}) {
        CtestPairDoc t(ej);
        t.Add(KAN "1" JI ZSPACE KAN);
        std::string out;
        // Four two-byte characters and the digit make 9 bytes.
        EXPECT_EQ(t.doc.GetOrgForTrans(1, out, 0), 9) << ej;
        EXPECT_EQ(out, KAN "1" JI ZSPACE KAN) << ej;
    }
    CtestPairDoc empty;
    empty.Add("   ");
    // Filled beforehand, so that the check below shows the call empties the string when there is
    // nothing to read, rather than leaving it alone.
    std::string out = "stale";
    EXPECT_LT(empty.doc.GetOrgForTrans(1, out, 0), 1);
    EXPECT_EQ(out, "");
}

TEST(CdataNSent, EngineTextOfTheTranslationLeavesTheBufferAlone)
{
    CtestPairDoc t(true);
    t.Add("x", "abc " KAN);
    std::string out;
    EXPECT_EQ(t.doc.GetTrnForTrans(1, out, 0), 5);
    EXPECT_EQ(out, "abc" KAN);
    EXPECT_EQ(t.Visible(1, 1), "abc " KAN);
    // Byte offsets of a list become positions of the prepared text.
    int16_t list[] = {1, 4, 4, 6};
    CdataNSent& buf = t.Load(1);
    EXPECT_EQ(buf.GetTrnForTransWithList(out, list, 1), 5);
    EXPECT_EQ(list[2], 3) << "the kanji follows the collapsed blank";
    EXPECT_EQ(list[3], 5);
}

TEST(CdataNSent, TypingRightAfterAGrowingRangeExtendsIt)
{
    // The two types differ in bit 0x0200 alone. A character typed at 3, right behind the range
    // 0..2, stretches the first to 0..3 and leaves the second at 0..2. Inserting at 0 then moves
    // the start to 1 for both.
    for (int16_t type : {0x0203, 0x0003}) {
        CtestPairDoc t;
        t.Add("abcdef");
        CdataNSent& buf = t.Load(1);
        ASSERT_EQ(buf.AddPhrase(type, 0, 2, -1, -1, 1, 0), 0);
        buf.InsertChar(3, 0, 'X', 0x0801);
        EXPECT_EQ(Ranges(buf.GetPhrases(0)), (Triples{{type, 0, static_cast<int16_t>(type == 0x0203 ? 3 : 2)}})) << type;
        buf.InsertChar(0, 0, 'Y', 0x0801);
        EXPECT_EQ(Ranges(buf.GetPhrases(0))[0][1], 1) << "shifted by an insert before it";
    }
}

TEST(CdataNSent, DeletingAWholePhraseWarnsOnlyForSingleDeletes)
{
    // One recorder serves both blocks and its ids add up, so the silent case has to come first.
    CmsgScopedRecorder rec;
    {
        CtestPairDoc t;
        t.Add("abcdef");
        CdataNSent& buf = t.Load(1);
        buf.AddPhrase(3, 2, 3, -1, -1, 1, 0);
        buf.DeleteChars(1, 0, 4, 0);
        EXPECT_EQ(buf.GetPhrases(0)[0], 0);
        EXPECT_EQ(t.Text(1, 0), "af");
        EXPECT_TRUE(rec->ShownIds().empty());
    }
    {
        CtestPairDoc t;
        t.Add("abcdef");
        CdataNSent& buf = t.Load(1);
        buf.AddPhrase(3, 2, 2, -1, -1, 1, 0);
        buf.DeleteChar(2, 0, 0, 0);
        EXPECT_EQ(buf.GetPhrases(0)[0], 0);
        EXPECT_EQ(rec->ShownIds(), (std::vector<unsigned>{40052}));
    }
}

TEST(CdataNSent, DeletionShortensAndShiftsTheRangesAroundIt)
{
    CtestPairDoc t;
    t.Add("0123456789");
    CdataNSent& buf = t.Load(1);
    buf.AddPhrase(3, 0, 3, -1, -1, 1, 0); // reaches into the run
    buf.AddPhrase(4, 7, 9, -1, -1, 1, 0); // after the run
    CmsgScopedRecorder rec;
    buf.DeleteChars(2, 0, 3, 0); // bytes 2..4
    // The first range loses bytes 2 and 3 and ends at 1; the second moves down by the 3 deleted
    // bytes, from 7..9 to 4..6.
    EXPECT_EQ(Ranges(buf.GetPhrases(0)), (Triples{{3, 0, 1}, {4, 4, 6}}));
    EXPECT_EQ(rec->ShownIds(), (std::vector<unsigned>{40052})) << "a straddled range is reported";
}

TEST(CdataNSent, PhraseRulesAnswerWithTheirMessages)
{
    // Each case adds its range to a document that already holds a range of type 3 over 2..8. An
    // answer of 0 or more is the index at which the range stands, so one nested in that range gets
    // 1, and -1 means refused.
    struct Case
    {
        const char* name;
        int16_t type, start, end, mode;
        int16_t answer;
        std::vector<unsigned> messages;
    } cases[] = {
        {"the same range with mode 1 is accepted silently", 3, 2, 8, 1, 0, {}},
        {"the same range with mode 0 is refused", 3, 2, 8, 0, -1, {40101}},
        {"a straddling range is refused", 3, 4, 12, 0, -1, {40100}},
        {"a straddling range from the left is refused", 3, 0, 5, 0, -1, {40100}},
        {"a nested range goes after its parent", 3, 4, 6, 0, 1, {}},
        {"a kind-1 range may not contain others", 1, 0, 10, 0, -1, {40102}},
    };
    for (const auto& c : cases) {
        CtestPairDoc t;
        t.Add("0123456789abcdef");
        CdataNSent& buf = t.Load(1);
        ASSERT_EQ(buf.AddPhrase(3, 2, 8, -1, -1, 1, 0), 0);
        CmsgScopedRecorder rec;
        EXPECT_EQ(buf.AddPhrase(c.type, c.start, c.end, -1, -1, c.mode, 1), c.answer) << c.name;
        EXPECT_EQ(rec->ShownIds(), c.messages) << c.name;
    }
}

TEST(CdataNSent, KindOneRangesRefuseRangesInsideThem)
{
    CtestPairDoc t;
    t.Add("0123456789abcdef");
    CdataNSent& buf = t.Load(1);
    ASSERT_EQ(buf.AddPhrase(1, 0, 9, -1, -1, 1, 0), 0);
    CmsgScopedRecorder rec;
    // Here the kind-1 range is there first and the other comes inside it; the last case of the
    // rules above has them the other way round, with the same message.
    EXPECT_EQ(buf.AddPhrase(3, 2, 4, -1, -1, 0, 0), -1);
    EXPECT_EQ(rec->ShownIds(), (std::vector<unsigned>{40102}));
}

TEST(CdataNSent, TheThirtyThirdRangeIsRefused)
{
    std::string text(80, 'a');
    CtestPairDoc t;
    t.Add(text.c_str());
    CdataNSent& buf = t.Load(1);
    // The ranges take one byte each at 0, 2, 4 up to 62, so none touches another and 70..71 below
    // is free. The refusal can only come from the count.
    for (int16_t i = 0; i < 32; ++i) ASSERT_GE(buf.AddPhrase(3, static_cast<int16_t>(2 * i), static_cast<int16_t>(2 * i), -1, -1, 1, 0), 0);
    CmsgScopedRecorder rec;
    EXPECT_EQ(buf.AddPhrase(3, 70, 71, -1, -1, 0, 0), -1);
    EXPECT_EQ(rec->ShownIds(), (std::vector<unsigned>{40105}));
    EXPECT_EQ(buf.IsStraddlingPhrase(1, 3), 0) << "a full record answers no straddle";
}

TEST(CdataNSent, AddingAPhraseClearsTheTranslationsRangesAndTheTranslatedFlag)
{
    CtestPairDoc t;
    t.Add("abcdef", "xyz", 0x01);
    CdataNSent& buf = t.Load(1);
    // One range of type 3 over bytes 0..1 of the translation, with -1 in the two values that a
    // plain range leaves unused.
    const int16_t trn[] = {1, 3, 0, 1, -1, -1};
    buf.CopyPhrases(1, trn);
    EXPECT_EQ(buf.AddPhrase(3, 0, 1, -1, -1, 0, 1), 0);
    EXPECT_EQ(buf.GetPhrases(1)[0], 0);
    EXPECT_EQ(buf.GetFlags() & 0x01, 0);
    EXPECT_EQ(t.editor.clearMarks, 1);
}

TEST(CdataNSent, RemovingUnderANestedPositionTakesTheInnerRange)
{
    CtestPairDoc t;
    t.Add("0123456789");
    CdataNSent& buf = t.Load(1);
    buf.AddPhrase(3, 0, 9, -1, -1, 1, 0);
    buf.AddPhrase(4, 2, 5, -1, -1, 1, 0);
    CmsgScopedRecorder rec;
    // Position 3 lies in both 0..9 and 2..5; the inner range goes and its index 1 is the answer.
    EXPECT_EQ(buf.RemovePhrase(3), 1);
    EXPECT_EQ(Ranges(buf.GetPhrases(0)), (Triples{{3, 0, 9}}));
    EXPECT_EQ(rec->ShownIds(), (std::vector<unsigned>{40103}));
    EXPECT_EQ(buf.RemovePhrase(99), -1);
}

TEST(CdataNSent, GapRangesHideTheirPartsAndShowThemAgainWhenRemoved)
{
    CtestPairDoc t;
    t.Add("<b>word</b>");
    CdataNSent& buf = t.Load(1);
    // Family 0x10: bytes 0..2 and 7..10 hidden, "word" shown.
    ASSERT_EQ(buf.AddPhraseGap(0x13, 0, 10, 2, 7), 0);
    EXPECT_EQ(t.Visible(1, 0), "word");
    // Of the seven bytes before offset 7 three are hidden, which leaves position 4.
    EXPECT_EQ(t.doc.ByteToCharPos(1, 0, 7, 0), 4);
    EXPECT_EQ(t.doc.CharToBytePos(1, 0, 0, 0, 2), 0) << "a position right after value 1 snaps to the range start";
    CmsgScopedRecorder rec;
    // The number asked for is not the one stored: 5 comes out as 4 in the low digit, next to the
    // 0x10 that stays.
    EXPECT_EQ(buf.ChangePhraseType(4, 5), 0);
    EXPECT_EQ(buf.GetPhrases(0)[1], 0x14) << "the family bits are kept";
    EXPECT_EQ(buf.RemovePhrase(5), 0);
    EXPECT_EQ(t.Visible(1, 0), "<b>word</b>");
    EXPECT_EQ(rec->ShownIds(), (std::vector<unsigned>{40104}));
}

TEST(CdataNSent, InnerGapRangesRefuseATypeChangeWithoutAMessage)
{
    CtestPairDoc t;
    t.Add("ab<x>cd");
    CdataNSent& buf = t.Load(1);
    // Family 0x20 works the other way round: the parts at the ends, 0..1 and 5..6, are shown and
    // the inner bytes 2..4, from value 1 to value 2, are hidden.
    ASSERT_EQ(buf.AddPhraseGap(0x23, 0, 6, 2, 4), 0);
    EXPECT_EQ(t.Visible(1, 0), "abcd");
    CmsgScopedRecorder rec;
    EXPECT_EQ(buf.ChangePhraseType(4, 1), -1);
    EXPECT_TRUE(rec->ShownIds().empty());
    EXPECT_EQ(buf.AddPhraseGap(0x23, 0, 60, 2, 4), -1) << "outside the text";
    // The type change above was refused in silence, so the single id comes from the range outside
    // the text.
    EXPECT_EQ(rec->ShownIds(), (std::vector<unsigned>{0}));
    EXPECT_EQ(buf.DropGapPhrases(1), 0);
    EXPECT_EQ(t.Visible(1, 0), "ab<x>cd");
}

TEST(CdataNSent, ACollapsedGapRangeIsDissolvedByTheNextDeletion)
{
    CtestPairDoc t;
    t.Add("<i></i>xyz");
    CdataNSent& buf = t.Load(1);
    ASSERT_EQ(buf.AddPhraseGap(0x13, 0, 6, 2, 3), 0); // nothing shown between value 1 and value 2
    EXPECT_EQ(t.Visible(1, 0), "xyz");
    // The deleted "z" lies outside the range, yet the range goes, and its tags, which would
    // otherwise stay hidden with nothing between them, can be seen again.
    buf.DeleteChars(9, 0, 1, 0); // delete "z" (line numbering: byte offsets)
    EXPECT_EQ(buf.GetPhrases(0)[0], 0);
    EXPECT_EQ(t.Visible(1, 0), "<i></i>xy");
}

TEST(CdataNSent, PhraseListsBecomeRangesOfBothSides)
{
    CtestPairDoc t(true);
    t.Add("the red car", "xx" KAN JI "yy");
    CdataNSent& buf = t.Load(1);
    // Lists use three words per range, type, start and end, where the records of the buffer use
    // five.
    const int16_t org[] = {1, 4, 4, 6}; // EJ type 4 = kind 1, "red"
    ASSERT_EQ(buf.SetOrgPhraseList(org), 0);
    EXPECT_EQ(Ranges(buf.GetPhrases(0)), (Triples{{1, 4, 6}}));
    const int16_t trn[] = {1, 4, 2, 5};
    ASSERT_EQ(buf.SetTrnPhraseList(trn), 0);
    EXPECT_EQ(Ranges(buf.GetPhrases(1)), (Triples{{1, 2, 5}}));
    // Two ranges for a translation whose original has one; the counts must agree.
    const int16_t wrongCount[] = {2, 4, 0, 1, 4, 2, 3};
    EXPECT_EQ(buf.SetTrnPhraseList(wrongCount), -1);
    // Room for the count and for the 32 ranges a record can hold, three words each, so the fullest
    // answer fits.
    int16_t list[1 + 3 * 32];
    ASSERT_EQ(t.doc.GetPhraseList(1, 0, 0, list), 0);
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list[1], 4);
    EXPECT_EQ(list[3], 6);
}

TEST(CdataNSent, TranslationRangesCarryTheOriginalsHiddenTags)
{
    CtestPairDoc t;
    t.Add("<b>word</b>", "AB");
    CdataNSent& buf = t.Load(1);
    ASSERT_EQ(buf.AddPhraseGap(0x13, 0, 10, 2, 7), 0);
    // Only a position is given, with type 0. The type and the tags come from the original's range,
    // and the ends move with the tags: 3 + 2 + 4 bytes make 0..8.
    const int16_t trn[] = {1, 0, 0, 1};
    ASSERT_EQ(buf.SetTrnPhraseList(trn), 0);
    EXPECT_EQ(t.Text(1, 1), "<b>AB</b>");
    EXPECT_EQ(t.Visible(1, 1), "AB");
    EXPECT_EQ(Ranges(buf.GetPhrases(1)), (Triples{{0x13, 0, 8}}));
}

// Random edits, phrase changes and reloads over a small document, run under the sanitizers: every
// step must keep the texts, attribute words and phrase ranges of the entries consistent.
TEST(CdataNSent, RandomEditingKeepsEntriesConsistent)
{
    CmsgScopedRecorder rec;
    CtestPairDoc t;
    t.Add("The <b>Seller</b> shall deliver.", "x");
    t.Add(KAN JI " " KAN, "abc def");
    t.Add("", "");
    std::mt19937 rng(11);
    const char* pieces[] = {"a", " ", KAN, "  ", "-\n", "<t>", "\x1C", "xy z"};
    for (int step = 0; step < 3000; ++step) {
        const int32_t line = 1 + static_cast<int32_t>(rng() % 3);
        const uint16_t side = (rng() % 2) ? 1 : 0;
        // Each step loads its line anew, so an entry edited before is written back when the line
        // changes; this exercises the round trip between buffer and list.
        CdataNSent& buf = t.Load(line);
        const int32_t len = buf.GetTextLen(side);
        // Runs from 0 to len + 1, so positions at the end and one beyond it come up too.
        const auto pos = static_cast<int16_t>(rng() % (len + 2));
        switch (rng() % 7) {
        case 0: {
            const char* p = pieces[rng() % 8];
            buf.InsertText(pos, side, p, static_cast<int32_t>(std::strlen(p)), 1);
            break;
        }
        case 1: buf.DeleteChars(pos, side, static_cast<int32_t>(rng() % 4), 1); break;
        case 2: buf.DeleteChar(pos, side, 0, 0); break;
        case 3: { // ranges of the original, inside its text
            const int32_t orgLen = buf.GetTextLen(kNSideOrg);
            if (orgLen > 0) {
                const auto start = static_cast<int16_t>(rng() % orgLen);
                // Cut to the last byte of the text. A length of 0 is left out above, as the
                // remainder by orgLen would be undefined.
                const auto end = static_cast<int16_t>(std::min<int32_t>(start + rng() % 5, orgLen - 1));
                buf.AddPhrase(3, start, end, -1, -1, 0, 1);
            }
            break;
        }
        case 4: buf.RemovePhrase(pos); break;
        // The range may well reach past the text, and the answer is not looked at: a refusal is as
        // good as a success so long as the checks below hold.
        case 5: buf.AddPhraseGap(0x13, pos, static_cast<int16_t>(pos + 4), static_cast<int16_t>(pos + 1), static_cast<int16_t>(pos + 3)); break;
        default: t.doc.FlushCurSent(); break;
        }
        for (uint16_t s : {kNSideOrg, kNSideTrn}) {
            const char* text = t.doc.GetText(line, s, 0);
            const uint16_t* attrs = t.doc.GetAttrs(line, s, 0);
            const int16_t* rec2 = t.doc.GetPhraseRanges(line, s, 0);
            ASSERT_NE(text, nullptr);
            const auto n = static_cast<int32_t>(std::strlen(text));
            ASSERT_NE(attrs, nullptr);
            ASSERT_GE(rec2[0], 0);
            ASSERT_LE(rec2[0], 32);
            for (int r = 0; r < rec2[0]; ++r) {
                const int16_t start = rec2[2 + 5 * r], end = rec2[3 + 5 * r];
                // A gap range may end on the terminating NUL.
                if (end >= start && s == kNSideOrg) {
                    ASSERT_LE(end, n + 1) << "step " << step;
                }
            }
            char visible[1024];
            const int32_t shown = t.doc.GetVisibleText(line, s, visible, sizeof visible, 0);
            ASSERT_GE(shown, 0);
            // The answered length and the string must agree, which fails when a hidden byte is
            // counted or the terminator is misplaced.
            ASSERT_EQ(std::strlen(visible), static_cast<size_t>(shown)) << "step " << step;
        }
    }
    ASSERT_EQ(t.doc.FlushCurSent(), 0);
    EXPECT_EQ(t.doc.GetLineCount(), 3);
}

// Clearing the ranges of a side shows its hidden tag bytes again only when it held gap ranges, and
// then forgets the engine data that no longer matches the text.
TEST(CdataNSent, ClearingGapRangesShowsTheirTagsAndDropsTheEngineData)
{
    CtestPairDoc t;
    t.Add("<b>word</b> and more", "x");
    CdataNSent& buf = t.Load(1);
    // A value of the test's own choosing; it stays at 40 while the engine data is kept and reads
    // -1 once that is dropped.
    buf.SetExtraOffset(40);
    // The answer reads as bits: 1 for plain ranges and 2 for gap ranges, so both together give 3.
    EXPECT_EQ(t.doc.GetPhraseMix(1, 0, 0), 0);
    ASSERT_EQ(buf.AddPhrase(3, 12, 14, -1, -1, 0, 1), 0);
    EXPECT_EQ(t.doc.GetPhraseMix(1, 0, 0), 1);
    buf.ClearPhrases(0);
    EXPECT_EQ(buf.GetExtraOffset(), 40) << "plain ranges hide nothing";
    ASSERT_EQ(buf.AddPhrase(3, 12, 14, -1, -1, 0, 1), 0);
    ASSERT_GE(buf.AddPhraseGap(0x13, 0, 10, 2, 7), 0);
    EXPECT_EQ(t.doc.GetPhraseMix(1, 0, 0), 3);
    EXPECT_EQ(t.Visible(1, 0), "word and more");
    buf.ClearPhrases(0);
    EXPECT_EQ(buf.GetPhrases(0)[0], 0);
    EXPECT_EQ(t.Visible(1, 0), "<b>word</b> and more");
    EXPECT_EQ(buf.GetExtraOffset(), -1);
    ASSERT_GE(buf.AddPhraseGap(0x13, 0, 10, 2, 7), 0);
    EXPECT_EQ(t.doc.GetPhraseMix(1, 0, 0), 2);
}

TEST(CdataNSent, WordsMadeOnTheWayInMatchTheGeneralDerivation)
{
    // Texts entering the document take their words from a walk over whole runs of characters; they
    // must be the words the general derivation gives the same text, and the text must come out
    // normalised exactly when setting it without derivation normalises it.
    const std::string pieces[] = {"a",  "Z",  "-",      " ",      "  ",    "\t",     "\n",   "\r",
                                  KAN,  JI,   ZSPACE,   "\x82\xA0", "\xB1", "\xDE",   "\x7F", "\x1A",
                                  "\x1C", "\x81\x67", "\x81\x68", "\x81\x20", "\x8C",
                                  // runs long enough to be taken many bytes at a time
                                  "quick-brown-fox", "a b  c-  d -\n", KAN JI KAN JI KAN JI KAN JI ZSPACE KAN JI};
    std::mt19937 rng(36);
    for (bool ej : {false, true}) {
        CtestPairDoc t(ej);
        // Serves as the reference: a buffer on the same document and list that is given texts
        // directly, with no entry loaded into it.
        CdataNSent plain;
        ASSERT_EQ(plain.Init(&t.doc, t.doc.GetSentList()), kNOk);
        for (int round = 0; round < 3000; ++round) {
            std::string text;
            // n can be 0, so the empty text is tried as well. Pieces are joined without regard to
            // character limits, so lone lead bytes and broken pairs turn up.
            for (uint32_t k = 0, n = rng() % 40; k < n; ++k) text += pieces[rng() % std::size(pieces)];
            const auto len = static_cast<int32_t>(text.size());
            for (int16_t quote : {0, 1}) {
                // A half-width kana byte can become a double-byte character, so the arrays get two
                // places per source byte and one for the NUL.
                std::vector<uint8_t> made(text.size() * 2 + 1);
                std::vector<uint16_t> words(text.size() * 2 + 1);
                // Called with 1 and then with 0 for the fourth argument; only the words of the
                // first call are compared later, but both texts must agree.
                const int32_t n = CdataNSent::DeriveSide(text.data(), len, quote, 1, made.data(), words.data());
                std::vector<uint8_t> expectedText(text.size() * 2 + 1);
                std::vector<uint16_t> plainWords(text.size() * 2 + 1);
                const int32_t m =
                    CdataNSent::DeriveSide(text.data(), len, quote, 0, expectedText.data(), plainWords.data());
                ASSERT_EQ(std::string(made.begin(), made.begin() + n + 1),
                          std::string(expectedText.begin(), expectedText.begin() + m + 1))
                    << ::testing::PrintToString(text) << " quote " << quote;
                // The general derivation over the text as it was made (setting it without
                // derivation normalises again the rare text that a second pass still changes).
                ASSERT_EQ(plain.SetSideText(kNSideTrn, reinterpret_cast<const char*>(made.data()), 0), kNOk);
                if (std::strcmp(plain.GetText(kNSideTrn), reinterpret_cast<const char*>(made.data())) != 0) continue;
                plain.DeriveAttrs(kNSideTrn, 0x0001, 0);
                const uint16_t* expected = plain.GetAttrs(kNSideTrn);
                // Compares n + 1 words, so that of the terminating NUL is checked too.
                ASSERT_EQ(std::vector<uint16_t>(words.begin(), words.begin() + n + 1),
                          std::vector<uint16_t>(expected, expected + n + 1))
                    << ::testing::PrintToString(text) << " quote " << quote;
            }
        }
    }
}
