/*
 * Checks the PairText functions byte by byte: classes of single bytes, Shift-JIS pairs,
 * normalization of incoming text, tag kinds, phrase type tables and column widths, then the
 * status, beep and wait-cursor calls. Most tests run a table of inputs against exact expected
 * bytes. The helpers wrap the pointer-and-length interface in strings and state the byte classes a
 * second time as ranges, so the table in the module is compared with something independent of it.
 * The tests of the carry and the wait cursor read state that an earlier call left behind, so the
 * order of their calls matters.
 */
#include "modules/data/PairText.h"

#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Normalize(const std::string& in, int16_t quote, int16_t western)
{
    // Normalizing can lengthen the text: the Western byte 0xA9 becomes the three bytes of "(C)".
    // Eight bytes for each input byte leave ample room, and the extra one gives an empty input a
    // buffer too. The returned length then cuts off the unused rest.
    std::string out(in.size() * 8 + 1, '\0');
    const int32_t n = NormalizeText(reinterpret_cast<uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(in.data()),
                                    static_cast<int32_t>(in.size()), quote, western);
    out.resize(static_cast<size_t>(n));
    return out;
}

// The class every byte must get, written as the ranges the byte-class table names.
uint16_t ExpectedClass(int b)
{
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) return 0x1000;
    if (b >= 0xA0 && b <= 0xDF) return 0x6000;
    // The order of the tests matters. Lead bytes and half-width kana have returned by now, so this
    // catches just 0x7F, 0x80 and 0xFD to 0xFF.
    if (b >= 0x7F) return 0x3000;
    if ((b >= 9 && b <= 13) || b == 32) return 0x4000;
    if (b == 0x1A || b == 0x1B) return 0x5000;
    if (b == 0x1C) return 0x7000;
    if (b >= 0x21 && b <= 0x7E) return 0x0000;
    // What remains are the control bytes 0x00 to 0x08, 0x0E to 0x19 and 0x1D to 0x1F.
    return 0x3000;
}

} // namespace

TEST(PairTextBytes, EveryByteGetsTheClassOfItsRange)
{
    // The counter is an int because a uint8_t would wrap from 0xFF to 0 and the loop would not
    // end.
    for (int b = 0; b <= 0xFF; ++b) EXPECT_EQ(GetCharClass(static_cast<uint8_t>(b)), ExpectedClass(b)) << "byte " << b;
}

TEST(PairTextBytes, ByteTestsAgreeWithTheirRanges)
{
    for (int b = 0; b <= 0xFF; ++b) {
        const auto u = static_cast<uint8_t>(b);
        EXPECT_EQ(IsSjisLeadChar(u), ExpectedClass(b) == 0x1000) << b;
        // Trail bytes overlap ASCII letters as well as lead bytes, so a byte can pass several of
        // these tests. Its place in the text has to decide which role it plays.
        EXPECT_EQ(IsSjisTrailChar(u), (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC)) << b;
        EXPECT_EQ(IsHalfKana(u), b >= 0xA0 && b <= 0xDF) << b;
        EXPECT_EQ(IsTypedTextByte(u), b == 9 || b == 10 || b == 13 || (b >= 32 && b <= 126) || (b >= 0xA0 && b <= 0xDF))
            << b;
    }
    // The second argument takes "[" out of the delimiters, while the backslash remains one.
    EXPECT_EQ(IsWordDelimiter('[', 0), 1);
    EXPECT_EQ(IsWordDelimiter('[', 1), 0);
    EXPECT_EQ(IsWordDelimiter('a', 0), 0);
    EXPECT_EQ(IsWordDelimiter('\\', 1), 1);
}

TEST(PairTextDbcs, KindsFollowTheCodePageAreas)
{
    struct Case
    {
        uint8_t lead, trail;
        int16_t kind;
    } cases[] = {
        {0x81, 0x5B, 1},  // prolonged-sound mark
        {0x81, 0x42, 0},  // ideographic full stop
        {0x81, 0x40, 0},  // full-width space
        {0x83, 0x41, 1},  // katakana A
        {0x82, 0xA0, 2},  // hiragana A
        {0x8A, 0xBF, 3},  // kanji
        {0x82, 0x60, 3},  // full-width Latin A
        {0xF0, 0x40, -1}, // user area
    };
    for (const auto& c : cases) {
        const uint8_t p[2] = {c.lead, c.trail};
        // The two bytes have no terminator behind them, so the answer must come from this pair
        // alone. The rows with lead 0x81 show that the trail byte can decide: 0x5B gives 1, 0x42
        // gives 0.
        EXPECT_EQ(GetDbcsKind(p), c.kind) << std::hex << int(c.lead) << int(c.trail);
    }
}

TEST(PairTextNormalize, ConvertsTheOutsideTextAsTheTableSays)
{
    struct Case
    {
        const char* name;
        std::string in;
        // With western set, high bytes are read as single Western characters: 0xE9 gives "e".
        // Without it the bytes are read as Shift-JIS, where 0xB6 is a half-width kana.
        int16_t quote, western;
        std::string out;
    } cases[] = {
        {"KA + voiced mark is GA", "\xB6\xDE", 0, 0, "\x83\x4B"},
        {"HA + semi-voiced mark is PA", "\xCA\xDF", 0, 0, "\x83\x70"},
        {"U + voiced mark is VU", "\xB3\xDE", 0, 0, "\x83\x94"},
        {"A + voiced mark does not combine", "\xB1\xDE", 0, 0, "\x83\x41\x81\x4A"},
        {"full-width KA takes a half-width voiced mark", "\x83\x4A\xDE", 0, 0, "\x83\x4B"},
        {"CR LF becomes LF", "a\r\nb", 0, 0, "a\nb"},
        {"lone CR, VT and FF become LF", "a\rb\vc\fd", 0, 0, "a\nb\nc\nd"},
        {"curly quotes become ASCII with the quote flag", "\x81\x67x\x81\x68\x81\x65", 1, 0, "\"x\"'"},
        {"curly quotes stay without it", "\x81\x67", 0, 0, "\x81\x67"},
        {"a lead byte without trail disappears", std::string("\x88\x20z", 3), 0, 0, " z"},
        {"escape is kept, other controls are dropped", "a\x1B\x01\x7F" "b", 0, 0, "a\x1B" "b"},
        {"Western: copyright, e acute, trademark", "\xA9\xE9\x99", 0, 1, "(C)eTM"},
        {"Western: low bytes unchanged", "a\x1B\x01", 0, 1, "a\x1B\x01"},
    };
    for (const auto& c : cases) EXPECT_EQ(Normalize(c.in, c.quote, c.western), c.out) << c.name;
}

TEST(PairTextNormalize, StrNormalizeReportsWhetherTheTextChanged)
{
    std::string changed = "\xB6\xDE";
    // The string is rewritten in place. Both forms here are two bytes long, so a comparison of
    // lengths would miss the change.
    EXPECT_EQ(StrNormalizeText(changed), 1);
    EXPECT_EQ(changed, "\x83\x4B");
    std::string same = "plain text";
    EXPECT_EQ(StrNormalizeText(same), 0);
    std::string empty;
    EXPECT_EQ(StrNormalizeText(empty), 0);
}

TEST(PairTextNormalize, JoinLinesTurnsCrLfIntoASpaceOrNothing)
{
    const std::string in = "a\r\nb";
    std::string out(16, '\0');
    auto run = [&](int16_t quote) {
        const int32_t n = NormalizeTextJoinLines(reinterpret_cast<uint8_t*>(out.data()),
                                                 reinterpret_cast<const uint8_t*>(in.data()), 4, quote, 0);
        // Both runs share the buffer, so the result must be cut at n. The first run writes three
        // bytes and the second two, which leaves an old "b" behind them.
        return out.substr(0, static_cast<size_t>(n));
    };
    EXPECT_EQ(run(1), "a b");
    EXPECT_EQ(run(0), "ab");
    // The pairs start at offsets 0 and 3; the lone carriage return at offset 2 is not counted.
    EXPECT_EQ(CountCrLfPairs(reinterpret_cast<const uint8_t*>("\r\n\r\r\n"), 5), 2);
}

TEST(PairTextCheckSjisTail, TellsTheReaderWhatToHoldBack)
{
    struct Case
    {
        std::string block;
        int16_t answer, carry;
    } cases[] = {
        {"abc", 1, 0},
        {"ab\x88", 1, 1},           // ends with a lead byte
        {"ab\r", 1, 1},             // ends with a carriage return
        {"a\x80" "b", 0, 0},        // not Shift-JIS text
        {"\x88\x20", 0, 1},         // lead byte without a trail byte
        {"\x8A\xBF\x8E\x9A", 1, 0}, // two kanji
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckSjisTail(reinterpret_cast<const uint8_t*>(c.block.data()), static_cast<int32_t>(c.block.size())),
                  c.answer)
            << c.block;
        // The carry belongs to the latest CheckSjisTail call and must be read before the next
        // block is checked. It is set even when the answer is 0, as for a lead byte followed by a
        // space.
        EXPECT_EQ(GetSjisTailCarry(), c.carry) << c.block;
    }
}

TEST(PairTextTags, KindOfTagsInAText)
{
    EXPECT_EQ(GetTagKind("x <$a> y"), 2);
    EXPECT_EQ(GetTagKind("x <b> y"), 1);
    // The ">" comes before the "<", so it does not close it. A tag needs the closing bracket after
    // the opening one.
    EXPECT_EQ(GetTagKind("x > <b"), 0);
    EXPECT_EQ(GetTagKind("<b"), 0);
    EXPECT_EQ(GetTagKind(""), 0);
    // A "<" inside a double-byte character is not a tag.
    EXPECT_EQ(GetTagKind("\x83<x>"), 0);
}

TEST(PairTextPhraseTypes, ConversionsFollowTheTables)
{
    // External EJ type -> kind -> back.
    for (int16_t ext : {4, 6, 7, 8, 9, 10, 11, 12}) {
        const int16_t kind = PhraseTypeToKind(ext, 1);
        // This proves that the two tables are inverse for these types; the kind between them is
        // not checked here.
        EXPECT_EQ(PhraseKindToType(kind, 1), ext) << ext;
    }
    EXPECT_EQ(PhraseTypeToKind(3, 1), 0);
    EXPECT_EQ(PhraseTypeToKind(12, 0), 1);
    EXPECT_EQ(PhraseKindToType(0x10, 0), 15);
    EXPECT_EQ(PhraseKindToType(0x00, 0), 0);
    EXPECT_EQ(PhraseKindToType(0x09, 1), 0);
    EXPECT_EQ(OppositePhraseType(8, 1), 10);
    EXPECT_EQ(OppositePhraseType(0, 0), 5);
    EXPECT_EQ(OppositePhraseType(3, 0), 0);
}

TEST(PairTextWidth, DoubleByteCharactersAndLineBreaksCountTwo)
{
    // "a" and "b" count one each, the kanji two and the line break two, which makes 6. The limit
    // -1 reads up to the terminator.
    EXPECT_EQ(TextColumnWidth(reinterpret_cast<const uint8_t*>("ab\x8A\xBF\n"), -1), 6);
    EXPECT_EQ(TextColumnWidth(reinterpret_cast<const uint8_t*>("abcdef"), 3), 3);
    // A lead byte at the limit does not run past it.
    EXPECT_EQ(TextColumnWidth(reinterpret_cast<const uint8_t*>("a\x8A\xBF" "b"), 2), 3);
}

TEST(PairTextHalfKana, ConversionKeepsNonKanaBytes)
{
    // Holds the full-width character before the current byte. It is passed by reference because a
    // following voiced mark changes that character instead of adding one.
    uint16_t prev = 0;
    EXPECT_EQ(HalfKanaToFull(prev, 'a'), 'a');
    EXPECT_EQ(HalfKanaToFull(prev, 0xA0), 0x8140);
    EXPECT_EQ(HalfKanaToFull(prev, 0xB0), 0x815B);
    prev = 0x836E; // HA
    // The answer 0 means that there is nothing to append: the semi-voiced mark has gone into prev,
    // turning 0x836E into 0x8370.
    EXPECT_EQ(HalfKanaToFull(prev, 0xDF), 0);
    EXPECT_EQ(prev, 0x8370);
    uint8_t q = 0;
    // Without a place to store the quote the answer is 0, even for a character that can be
    // converted.
    EXPECT_EQ(CurlyQuoteToAscii(0x8166, nullptr), 0);
    EXPECT_EQ(CurlyQuoteToAscii(0x8166, &q), 1);
    EXPECT_EQ(q, '\'');
}

TEST(PairTextInterface, StatusTextAndBeepGoToTheMessageDisplay)
{
    CmsgScopedRecorder rec;
    // The percent sign must arrive unchanged, which it would not if the text were used as a format
    // string.
    SetStatusText("100% done");
    SetStatusText(nullptr);
    SystemBeep();
    const auto& shown = rec->Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind(), CmsgType::kStatus);
    EXPECT_EQ(shown[0].text, "100% done");
    EXPECT_EQ(shown[1].text, "");
    EXPECT_EQ(shown[2].type, CmsgType::kBeep);
    EXPECT_EQ(shown[2].id, 0u);
    EXPECT_EQ(shown[2].text, "");
}

TEST(PairTextInterface, WaitCursorNestsAndShowsOnlyAtTheOuterLevel)
{
    std::vector<bool> shown;
    // The handler writes to a local vector by reference, so it has to be removed before the test
    // returns.
    SetWaitCursorHandler([&](bool busy) { shown.push_back(busy); });
    // The count goes 1, 2, 1, 0 and stays at 0 for the extra end. The handler hears of the step
    // from 0 to 1 and of the step back to 0, and of nothing between.
    SetWaitCursor(1);
    SetWaitCursor(1);
    EXPECT_EQ(GetWaitCursorCount(), 2);
    SetWaitCursor(0);
    EXPECT_EQ(shown, std::vector<bool>{true}) << "an inner end keeps the hourglass";
    SetWaitCursor(0);
    SetWaitCursor(0);
    EXPECT_EQ(GetWaitCursorCount(), 0) << "an unmatched end does not go below zero";
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    SetWaitCursorHandler(nullptr);
}
