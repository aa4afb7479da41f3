/*
 * Checks two small dialog models without any window. The jump model turns a typed field or a
 * button into an index, stores it through a callback and posts one jump for each request; the rig
 * supplies the index count and records both effects. The other model cuts a buffer of
 * NUL-separated texts into choices, captions them, accepts a selection and wraps each text for
 * display.
 */
#include "modules/edit/CfindJumpSentence.h"
#include "modules/edit/CeditOtherUnderstandModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An edit control of count indexes that records where it was told to go and each posted jump.
struct JumpRig {
    int32_t count = 12;
    std::vector<int32_t> saved;
    int posts = 0;
    CfindJumpSentence Make(int32_t number = 5)
    {
        // The callbacks capture the rig's address, so the rig must outlive the jump object and
        // must not be moved. The count is read when a callback runs, so a test can change it
        // between jumps.
        CfindJumpSentence::Target target;
        target.count = [this] { return count; };
        target.setSaved = [this](int32_t n) { saved.push_back(n); };
        target.post = [this] { ++posts; };
        return CfindJumpSentence(std::move(target), number);
    }
};

TEST(CfindJumpSentence, JumpClampsTheFieldToTheIndexesAndPostsEachTime)
{
    struct Case {
        std::string field;
        int32_t shown;
    };
    // Numbers outside the range move to the nearest end of 1..12. Fields that are no 32-bit number
    // (letters, empty, too large, "3x") leave the starting number 5, yet the jump is still stored
    // and posted. Blanks around a number are accepted.
    const Case cases[] = {
        {"0", 1}, {"-3", 1}, {"17", 12}, {"12", 12}, {" 7 ", 7}, {"abc", 5}, {"", 5}, {"99999999999", 5}, {"3x", 5},
    };
    for (const Case& c : cases) {
        JumpRig rig;
        CfindJumpSentence jump = rig.Make(5);
        EXPECT_EQ(jump.Jump(c.field), c.shown) << c.field;
        EXPECT_EQ(jump.GetNumber(), c.shown) << c.field;
        EXPECT_EQ(rig.saved, std::vector<int32_t>{c.shown}) << c.field;
        EXPECT_EQ(rig.posts, 1) << c.field;
    }
}

TEST(CfindJumpSentence, TopAndEndFollowTheCountTheEditorGivesAtTheClick)
{
    JumpRig rig;
    CfindJumpSentence jump = rig.Make();
    EXPECT_EQ(jump.End(), 12);
    // An editor that shows line indexes counts lines: the count asked at the click holds.
    rig.count = 40;
    // With the earlier count of 12 this would have been clamped to 12.
    EXPECT_EQ(jump.Jump("35"), 35);
    EXPECT_EQ(jump.End(), 40);
    EXPECT_EQ(jump.Top(), 1);
    EXPECT_EQ(rig.saved, (std::vector<int32_t>{12, 35, 40, 1}));
    EXPECT_EQ(rig.posts, 4);
}

TEST(CfindJumpSentence, AnEmptyDocumentJumpsToOne)
{
    JumpRig rig;
    rig.count = 0;
    CfindJumpSentence jump = rig.Make();
    // With a count of 0 the lower limit wins over the upper one, so neither a typed number nor End
    // gives index 0.
    EXPECT_EQ(jump.Jump("4"), 1);
    EXPECT_EQ(jump.End(), 1);
}

TEST(CeditOtherUnderstandModel, ReadsOnlyTheTextsInsideTheBuffer)
{
    // The explicit length keeps the embedded NULs; it is 3 + 1 + 3 + 1 + 5 = 13 bytes, so no NUL
    // ends the last text inside the buffer.
    const std::string buffer("one\0two\0three", 13);
    struct Case {
        size_t size;
        int count;
        std::vector<std::string> texts;
    };
    // Size and count both limit the result. Size 4 ends right after the first NUL and adds no
    // empty second text, while size 6 cuts "two" to "tw".
    const Case cases[] = {
        {buffer.size(), 2, {"one", "two"}},
        {buffer.size(), 3, {"one", "two", "three"}},
        // A count above the texts present lists only those; the last one ends at the buffer's end.
        {buffer.size(), 10, {"one", "two", "three"}},
        {4, 10, {"one"}},
        {6, 10, {"one", "tw"}},
        {0, 3, {}},
        {buffer.size(), 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CeditOtherUnderstandModel(buffer.data(), c.size, c.count).GetTexts(), c.texts)
            << c.size << " " << c.count;
    EXPECT_TRUE(CeditOtherUnderstandModel(nullptr, 10, 3).GetTexts().empty());
}

TEST(CeditOtherUnderstandModel, CaptionCountsFromOneAndOkNeedsASelection)
{
    const CeditOtherUnderstandModel none(std::vector<std::string>{});
    EXPECT_EQ(none.Caption(0), "別解釈");
    // An arbitrary value that is no valid index, to show that a refused Ok leaves the caller's
    // variable alone.
    int chosen = -7;
    EXPECT_FALSE(none.Ok(0, chosen));
    EXPECT_EQ(chosen, -7);

    const CeditOtherUnderstandModel three(std::vector<std::string>{"a", "b", "c"});
    EXPECT_EQ(three.Caption(0), "別解釈 (1 / 3)");
    EXPECT_EQ(three.Caption(2), "別解釈 (3 / 3)");
    EXPECT_FALSE(three.Ok(-1, chosen));
    EXPECT_TRUE(three.Ok(1, chosen));
    EXPECT_EQ(chosen, 1);
}

TEST(CeditOtherUnderstandModel, WrapsAtBlanksOrBetweenCharactersAndCapsTheItemHeight)
{
    // Every byte 10 pixels wide: 40 pixels hold four bytes.
    const auto measure = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };
    // The blank stays at the end of its line. "ab c" would fit into four bytes, but the word "cd"
    // would not, so the line ends after "ab ".
    EXPECT_EQ(CeditOtherUnderstandModel::Wrap("ab cd ef", 40, measure), (std::vector<std::string>{"ab ", "cd ", "ef"}));
    EXPECT_EQ(CeditOtherUnderstandModel::Wrap("abcdefghij", 40, measure),
              (std::vector<std::string>{"abcd", "efgh", "ij"}));
    // A Shift-JIS pair is never split: "あいう" is six bytes, three characters.
    EXPECT_EQ(CeditOtherUnderstandModel::Wrap("\x82\xA0\x82\xA2\x82\xA4", 30, measure),
              (std::vector<std::string>{"\x82\xA0", "\x82\xA2", "\x82\xA4"}));
    EXPECT_EQ(CeditOtherUnderstandModel::Wrap("", 40, measure), std::vector<std::string>{""});
    // Eight pixels are added to the text height and the sum is capped at 255: 16 gives 24, 247
    // just reaches the cap and 600 is cut to it.
    EXPECT_EQ(CeditOtherUnderstandModel::ItemHeight(16), 24);
    EXPECT_EQ(CeditOtherUnderstandModel::ItemHeight(247), 255);
    EXPECT_EQ(CeditOtherUnderstandModel::ItemHeight(600), 255);
}

}  // namespace
