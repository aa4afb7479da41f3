// The back translation's result page: phrase tags by nesting level and kind, escaping, the style.

#include "modules/workassist/CverifyTranPage.h"

#include <gtest/gtest.h>

namespace {

// Takes a start and a length, not a last index. The second field stays 0 in all the tests, so
// nesting levels have to come out of the ranges alone.
DverifyPhrase P(int16_t type, int16_t start, int16_t length) { return {type, 0, start, length}; }

// A phrase inside another gets the next level number, and a phrase whose type equals
// `untranslated` gets the ntrn_ class instead.
TEST(VerifyTranPage, TagsByNestingLevelAndUntranslatedType)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<DverifyPhrase> phrases;
        int16_t untranslated;
        std::string tagged;
    };
    // The second case lists its phrases back to front and still expects them in text order. In the
    // nesting case each phrase starts one byte later and is two shorter, which gives levels 0 to
    // 4. In the last case both phrases end at byte 4, and the inner span must close first.
    const Case cases[] = {
        {"one phrase", "abc", {P(1, 0, 3)}, 12, "<span class=phrs0>abc</span>"},
        {"side by side", "ab cd", {P(1, 3, 2), P(1, 0, 2)}, 12,
         "<span class=phrs0>ab</span> <span class=phrs0>cd</span>"},
        {"nesting 0 to 4", "abcdefghij", {P(1, 0, 10), P(1, 1, 8), P(1, 2, 6), P(1, 3, 4), P(1, 4, 2)}, 12,
         "<span class=phrs0>a<span class=phrs1>b<span class=phrs2>c<span class=phrs3>d<span class=phrs4>ef</span>g</span>"
         "h</span>i</span>j</span>"},
        {"untranslated in an EJ document", "ab", {P(12, 0, 1), P(4, 1, 1)}, 12,
         "<span class=ntrn_phrs0>a</span><span class=phrs0>b</span>"},
        {"untranslated in a JE document", "ab", {P(12, 0, 1), P(4, 1, 1)}, 4,
         "<span class=phrs0>a</span><span class=ntrn_phrs0>b</span>"},
        {"same end", "abcd", {P(1, 0, 4), P(1, 2, 2)}, 12, "<span class=phrs0>ab<span class=phrs1>cd</span></span>"},
    };
    for (const auto& c : cases) EXPECT_EQ(VerifyTaggedText(c.text, c.phrases, 0, c.untranslated), c.tagged) << c.name;
}

TEST(VerifyTranPage, MemoryHitKindsMarkEveryPhraseAlikeOthersNot)
{
    // Two phrases side by side, with the space at byte 2 outside both.
    const std::vector<DverifyPhrase> phrases{P(1, 0, 2), P(1, 3, 2)};
    for (int kind : {4, 0x200, 0x400, 0x1000})
        EXPECT_EQ(VerifyTaggedText("ab cd", phrases, kind, 12), "<span class=phrs>ab</span> <span class=phrs>cd</span>")
            << kind;
    // Kinds 1 and 2 are tagged by level, just like an engine result of kind 0.
    for (int kind : {1, 2})
        EXPECT_EQ(VerifyTaggedText("ab cd", phrases, kind, 12), "<span class=phrs0>ab</span> <span class=phrs0>cd</span>")
            << kind;
}

TEST(VerifyTranPage, TextIsEscapedAndMarkupInTheResultStaysText)
{
    struct Case {
        std::string text;
        std::string tagged;
    };
    const Case cases[] = {
        {"a&b", "<span class=phrs0>a&amp;b</span>"},
        {"it's \"x\"", "<span class=phrs0>it&quot;s &quot;x&quot;</span>"},
        {"<span>x</span>", "<span class=phrs0>&lt;span&gt;x&lt;/span&gt;</span>"},
        {"<span class=a onclick=x>", "<span class=phrs0>&lt;span class=a onclick=x&gt;</span>"},
    };
    for (const auto& c : cases) {
        // Phrase ranges count the bytes of the raw text: "a&b" is 3 long although its escaped form
        // has 7 characters. Escaping first would shift every later phrase.
        const std::vector<DverifyPhrase> whole{P(1, 0, static_cast<int16_t>(c.text.size()))};
        EXPECT_EQ(VerifyTaggedText(c.text, whole, 0, 12), c.tagged) << c.text;
    }
}

// Both readers turn an inclusive last byte into a length, so first 0 and last 2 give length 3. The
// memory reader also needs the text, to keep a two-byte character whole.
TEST(VerifyTranPage, PhraseListsFromEngineAndMemory)
{
    // count, then (type, first, last)
    EXPECT_EQ(VerifyPhrasesFromEngine({2, 1, 0, 2, 12, 4, 4}), (std::vector<DverifyPhrase>{P(1, 0, 3), P(12, 4, 1)}));
    // The count promises three phrases but the list holds one; reading stops where the numbers
    // end.
    EXPECT_EQ(VerifyPhrasesFromEngine({3, 1, 0, 2}), (std::vector<DverifyPhrase>{P(1, 0, 3)})) << "count past the list";
    EXPECT_TRUE(VerifyPhrasesFromEngine({}).empty());
    // "a" then a kanji (two bytes): a phrase ending on the kanji's lead byte takes its trail byte.
    const std::string text = "a\x8A\xBF" "b";
    // Byte 1 is the kanji's lead byte, so the phrase grows to byte 2 and its length from 2 to 3.
    // Ending on byte 2 gives the same phrase.
    EXPECT_EQ(VerifyPhrasesFromMemory(text, {1, 1, 0, 1}), (std::vector<DverifyPhrase>{P(1, 0, 3)}));
    EXPECT_EQ(VerifyPhrasesFromMemory(text, {1, 1, 0, 2}), (std::vector<DverifyPhrase>{P(1, 0, 3)}));
    EXPECT_EQ(VerifyPhrasesFromMemory(text, {1, 1, 3, 3}), (std::vector<DverifyPhrase>{P(1, 3, 1)}));
    // A trail byte that looks like a lead byte is not one.
    const std::string twoKanji = "\x8A\x8A\x8A\xBF";
    // Byte 1 has the value of a lead byte but is the second half of the first kanji, so the length
    // stays 2. The value alone cannot tell; the characters have to be followed from the start of
    // the text.
    EXPECT_EQ(VerifyPhrasesFromMemory(twoKanji, {1, 1, 0, 1}), (std::vector<DverifyPhrase>{P(1, 0, 2)}));
}

TEST(VerifyTranPage, StyleRulesByKind)
{
    DverifyPageStyle style;
    style.fontSize = 12;
    style.fontName = "Noto Sans CJK JP";
    // Colours hold red in the lowest byte: 0x0000FF comes out as rgb(255, 0, 0) and 0x010203 as
    // rgb(3, 2, 1).
    style.levelColors = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
    style.untranslatedColor = 0x010203;
    style.kindColors = {{1, 0x0000FF}, {4, 0x00FF00}};
    const std::string engine = VerifyStyleText(style, 0);
    // A search limited to position 0, so the BODY rule has to open the text. Kind 0 has no entry
    // in kindColors, and the text is black.
    EXPECT_EQ(engine.rfind("BODY { font-size: 12pt; font-family: Noto Sans CJK JP; color: rgb(0, 0, 0);} \n", 0), 0u);
    EXPECT_NE(engine.find("span.phrs0 {background-color: rgb(255, 0, 0);}\n"), std::string::npos);
    EXPECT_NE(engine.find("span.phrs3 {background-color: rgb(128, 128, 128);}\n"), std::string::npos);
    // An untranslated phrase keeps the background of its level, here the third colour, and only
    // its text colour differs.
    EXPECT_NE(engine.find("span.ntrn_phrs2 {color: rgb(3, 2, 1); background-color: rgb(0, 0, 255);}\n"), std::string::npos);
    EXPECT_EQ(engine.find("phrs4"), std::string::npos) << "level 4 has no rule";
    // For kind 4 the kind's colour goes to the whole body, and the marked phrases return to black.
    const std::string pattern = VerifyStyleText(style, 4);
    EXPECT_NE(pattern.find("color: rgb(0, 255, 0);} \n"), std::string::npos);
    EXPECT_NE(pattern.find("span.phrs {color: rgb(0, 0, 0);}\n"), std::string::npos);
    // Kind 1 colours the body too, but has no span rules at all.
    const std::string exact = VerifyStyleText(style, 1);
    EXPECT_NE(exact.find("color: rgb(255, 0, 0);} \n"), std::string::npos);
    EXPECT_EQ(exact.find("span."), std::string::npos);
}

}  // namespace
