/*
 * Checks text search in a document of numbered entries, from a start entry and position to the
 * first hit or the end of the search. Most tests go through Find, which hands copies of the start
 * to FindText and packs the answer with the place where the search stopped, so one comparison
 * covers all three values. Plain search is tried forwards and backwards, by line and by sentence,
 * over hidden markup. Regular-expression search is tried through the document and then on
 * CfindRegExp alone. A recorder set up before the searches shows whether a message reached the
 * user.
 */
#include "PairDocFixture.h"

#include "modules/data/CfindRegExp.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Without kFwd the search runs backwards. kRe then has no effect and the pattern is taken
// literally.
constexpr uint16_t kFwd = 0x02, kCase = 0x04, kRe = 0x10;
const char kPatternError[] = "検索パターン文字列の指定に誤りがあります。";

struct Hit
{
    int32_t answer, index, position;
    bool operator==(const Hit&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Hit& h)
{
    return os << "{" << h.answer << ", " << h.index << ", " << h.position << "}";
}

Hit Find(CdataNBase& doc, int32_t index, int32_t position, const std::string& pattern, uint16_t flags,
         uint16_t numbering = kNNumberLine, uint16_t side = kNSideOrg)
{
    // FindText overwrites index and position with the place where it stopped. They are this
    // function's own copies, so the caller's start values stay as they were.
    const int32_t answer = doc.FindText(index, position, side, numbering, pattern, flags);
    return {answer, index, position};
}

// Marks bytes [from, to) of an entry's original as hidden markup.
void Hide(CdataNBase& doc, int32_t line, int32_t from, int32_t to)
{
    // There is one attribute per byte and one for the terminating NUL, hence the + 1.
    std::vector<uint16_t> attrs(doc.GetAttrs(line, kNSideOrg, 0), doc.GetAttrs(line, kNSideOrg, 0) +
                                                                       std::strlen(doc.GetText(line, kNSideOrg, 0)) + 1);
    for (int32_t k = from; k < to; ++k) attrs[static_cast<size_t>(k)] = kNClassEscape;
    doc.SetAttrs(line, kNSideOrg, attrs.data(), 0, 0);
    doc.FlushCurSent();
}

} // namespace

TEST(FindText, PlainSearchCases)
{
    CmsgScopedRecorder shown;
    CtestPairDoc d;
    d.Add("aab");          // 1
    d.Add("aaab");         // 2
    d.Add("xa");           // 3
    d.Add("bx");           // 4
    d.Add("MiXeD " KAN JI); // 5
    d.Add("one<b> two");   // 6
    CdataNBase& doc = d.doc;
    // Bytes 3 to 5 of "one<b> two" are the tag. A sentence search then sees the seven characters
    // "one two", while a line search still counts all ten bytes.
    Hide(doc, 6, 3, 6);
    struct Case
    {
        const char* what;
        int32_t index, position;
        std::string pattern;
        uint16_t flags, numbering;
        Hit expected;
    };
    // On a mismatch the forward search tries the current character again as the start of the
    // pattern, but goes no further back. That is enough for "ab" in "aab". For "aab" in "aaab" the
    // third a breaks the match after two characters and only counts as a new first one, so the hit
    // at 1 is missed. The backward search does find it, at {1, 2, 1}. A forward miss ends at {0,
    // 6, 7}, and only the answer tells that from the hit {1, 6, 7}.
    const std::vector<Case> cases = {
        {"ab in a,a,b", 1, 0, "ab", kFwd, 0, {1, 1, 1}},
        {"no backtracking: aab in a,a,a,b; not found ends at the last line's length", 2, 0, "aab", kFwd, 0, {0, 6, 7}},
        {"a match never spans two entries", 3, 0, "ab", kFwd, 0, {0, 6, 7}},
        {"lower case finds mixed case", 5, 0, "mixed", kFwd, 0, {1, 5, 0}},
        {"case-sensitive does not", 5, 0, "mixed", kFwd | kCase, 0, {0, 6, 7}},
        {"double-byte characters compare exactly", 1, 0, KAN JI, kFwd, 0, {1, 5, 6}},
        {"a sentence search skips hidden markup", 6, 0, "one two", kFwd, 1, {1, 6, 0}},
        {"a line search sees the markup", 6, 0, "one two", kFwd, 0, {0, 6, 7}},
        {"positions count visible characters only", 6, 0, "two", kFwd, 1, {1, 6, 4}},
        {"a line search counts the markup too", 6, 0, "two", kFwd, 0, {1, 6, 7}},
        {"an upper-case pattern finds any case", 5, 0, "XED", kFwd, 0, {1, 5, 2}},
        {"a search from inside an entry", 2, 2, "ab", kFwd, 0, {1, 2, 2}},
        {"not found forwards by sentence ends at the visible length", 6, 0, "zzz", kFwd, 1, {0, 6, 7}},
        {"backwards from entry 1, position 0", 1, 0, "a", 0, 0, {0, 1, 0}},
        {"backwards finds the nearest before the start", 2, 3, "a", 0, 0, {1, 2, 2}},
        {"backwards goes on at the previous entry's end", 3, 0, "ab", 0, 0, {1, 2, 2}},
        {"backwards over several entries", 2, 0, "ab", 0, 0, {1, 1, 1}},
        {"backwards, a pattern of several characters", 2, 4, "aab", 0, 0, {1, 2, 1}},
        {"backwards: the regular-expression flag is ignored", 2, 4, "a.b", kRe, 0, {0, 1, 0}},
        {"an empty pattern moves nothing", 2, 1, "", kFwd, 0, {0, 2, 1}},
    };
    // The cases can share one document because a search leaves the entries unchanged.
    for (const Case& c : cases) {
        EXPECT_EQ(Find(doc, c.index, c.position, c.pattern, c.flags, c.numbering), c.expected) << c.what;
    }
    EXPECT_TRUE(shown->Shown().empty());
}

TEST(FindText, BlankMatchesASpace)
{
    CtestPairDoc d;
    d.Add("a_b");
    std::vector<uint16_t> attrs(d.doc.GetAttrs(1, kNSideOrg, 0), d.doc.GetAttrs(1, kNSideOrg, 0) + 4);
    // The byte stays an underscore and only its class becomes blank, so a hit proves that a space
    // in the pattern is compared with the class, not the character.
    attrs[1] = kNClassBlank | kNAttrVisible;
    d.doc.SetAttrs(1, kNSideOrg, attrs.data(), 0, 0);
    EXPECT_EQ(Find(d.doc, 1, 0, "a b", kFwd), (Hit{1, 1, 0}));
    EXPECT_EQ(Find(d.doc, 1, 0, " b", kFwd), (Hit{1, 1, 1})) << "a pattern may start with the blank";
}

TEST(FindText, RegularExpressionSearch)
{
    CmsgScopedRecorder shown;
    CtestPairDoc d;
    d.Add("nothing here");  // 1
    d.Add(KAN JI "x yy");   // 2
    d.Add("ABC abc");       // 3
    CdataNBase& doc = d.doc;
    // Entry 2 holds two double-byte characters in bytes 0 to 3, x at 4, a space at 5 and yy at 6
    // and 7. Plain search answers 1 for a hit, this one the match length.
    EXPECT_EQ(Find(doc, 1, 0, "y+", kFwd | kRe), (Hit{2, 2, 6})) << "the answer is the match length in bytes";
    EXPECT_EQ(Find(doc, 1, 0, "x", kFwd | kRe), (Hit{1, 2, 4})) << "two double-byte characters are four bytes";
    EXPECT_EQ(Find(doc, 1, 0, JI, kFwd | kRe), (Hit{2, 2, 2}));
    EXPECT_EQ(Find(doc, 2, 4, "y", kFwd | kRe), (Hit{1, 2, 6})) << "from inside an entry";
    EXPECT_EQ(Find(doc, 1, 0, "z*", kFwd | kRe), (Hit{0, 3, 7})) << "empty matches go on to the end";
    EXPECT_EQ(Find(doc, 1, 0, "abc", kFwd | kRe), (Hit{3, 3, 0})) << "case ignored";
    EXPECT_EQ(Find(doc, 1, 0, "abc", kFwd | kRe | kCase), (Hit{3, 3, 4}));
    EXPECT_TRUE(shown->Shown().empty());
    // The place is the same as after an ordinary miss, the end of entry 3. Only the message tells
    // a broken pattern from one without a match.
    EXPECT_EQ(Find(doc, 1, 0, "([a", kFwd | kRe), (Hit{0, 3, 7}));
    ASSERT_EQ(shown->Shown().size(), 1u) << "an invalid pattern ends the search with one message";
    EXPECT_EQ(shown->Shown()[0].text, kPatternError);
    EXPECT_EQ(shown->Shown()[0].type, 513u);
    // CheckRegExp judges the pattern, not the match: 0 for a broken or empty one, 1 for one that
    // can be used.
    EXPECT_EQ(doc.CheckRegExp("a(b", "ab", kFwd), 0);
    EXPECT_EQ(doc.CheckRegExp("q", "ab", kFwd), 1) << "a usable expression that does not match";
    EXPECT_EQ(doc.CheckRegExp("", "ab", kFwd), 0);
}

TEST(CfindRegExp, CheckAndSearch)
{
    CmsgScopedRecorder shown;
    CfindRegExp re;
    EXPECT_EQ(re.Check("text"), 0);
    EXPECT_TRUE(shown->Shown().empty()) << "an empty pattern says nothing";
    re.SetPattern("[");
    EXPECT_EQ(re.Check("text"), 0);
    EXPECT_EQ(shown->ShownIds(), std::vector<unsigned>{0});
    re.SetPattern("abc");
    // Neither expected result is 9, so stale values cannot pass for an answer.
    size_t start = 9, length = 9;
    // Matching is case-sensitive until SetIgnoreCase(1) is called.
    EXPECT_FALSE(re.Search("xABC", start, length));
    re.SetIgnoreCase(1);
    EXPECT_TRUE(re.Search("xABC", start, length));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(length, 3u);
    re.SetPattern("x");
    // Search counts in characters: x comes after two double-byte characters, so start is 2.
    // SjisCharsToBytes turns that into byte 4, the unit FindText answers in.
    EXPECT_TRUE(re.Search(KAN JI "x", start, length));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(SjisCharsToBytes(KAN JI "x", start), 4u);
}

// The standard matcher recurses once per character here; a long text must neither overflow the stack
// nor be matched forever, and a text beyond the bound is refused like an invalid pattern.
TEST(CfindRegExp, DeeplyRecursivePatternOnALongText)
{
    CmsgScopedRecorder shown;
    CfindRegExp re;
    re.SetPattern("(a|b)*c");
    std::string text;
    for (size_t i = 0; i < 20000; ++i) text += (i % 2) ? 'a' : 'b';
    size_t start = 0, length = 0;
    // The final c forces the repeated group to take all 20000 characters before the match can
    // succeed, so the length is 20001.
    EXPECT_TRUE(re.Search(text + "c", start, length));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(length, text.size() + 1);
    EXPECT_TRUE(shown->Shown().empty());
    // One character over the bound is enough. Search and Check each refuse the text with a message
    // of their own, which makes two.
    const std::string huge(CfindRegExp::kMaxText + 1, 'a');
    EXPECT_FALSE(re.Search(huge, start, length));
    EXPECT_EQ(re.Check(huge), 0);
    EXPECT_EQ(shown->Shown().size(), 2u);
    EXPECT_EQ(shown->Shown()[0].text, kPatternError);
}
