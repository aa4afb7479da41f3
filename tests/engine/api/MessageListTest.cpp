/*
 * Checks a message list that is filled by AddMessage and read out as NUL-ended texts with one more
 * NUL behind the last. The list is shared by its free functions and outlives a test, so the
 * fixture empties it before and after each one.
 */
#include "api/MessageList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MessageListTest : public ::testing::Test {
protected:
    void SetUp() override { ClearMessages(); }
    void TearDown() override { ClearMessages(); }

    // Asks for size bytes from a buffer eight bytes longer, then returns just the part reported as
    // written.
    static std::string Read(int size)
    {
        std::string buffer(static_cast<std::size_t>(size) + 8, '#');
        const int written = ReadMessages(buffer.data(), size);
        EXPECT_EQ(buffer.substr(static_cast<std::size_t>(size)), std::string(8, '#')) << "wrote past the buffer";
        return buffer.substr(0, static_cast<std::size_t>(written));
    }
};

// The second "ab" is a duplicate and is not stored, so the full reading takes 3 + 3 + 1 = 7 bytes.
TEST_F(MessageListTest, ReadsTextsWithTheirNulsAndOneMore)
{
    AddMessage("ab");
    AddMessage("cd");
    AddMessage("ab");
    struct Case {
        int size;
        // Built with explicit lengths, since a plain literal would end at its first NUL.
        std::string expected;
    };
    const Case cases[] = {
        {100, std::string("ab\0cd\0\0", 7)},
        {7, std::string("ab\0cd\0\0", 7)},
        {6, std::string("ab\0c\0\0", 6)},  // second text cut
        {5, std::string("ab\0\0", 4)},     // cut right after the first text
        {3, std::string("a\0\0", 3)},
        {1, std::string("\0", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(Read(c.size), c.expected);
    }
}

TEST_F(MessageListTest, EmptyListReadsAsOneNul)
{
    EXPECT_EQ(Read(10), std::string("\0", 1));
    AddMessage("");
    EXPECT_EQ(Read(10), std::string("\0", 1));
}

TEST_F(MessageListTest, TextThatWouldFillTheListIsDropped)
{
    const std::string big(4000, 'x');
    AddMessage(big.c_str());
    // The first text takes 4,001 bytes, and 94 letters with their NUL bring it to 4,096. The
    // shorter "z" still fits afterwards.
    const std::string rest(4096 - 4001 - 1, 'y');  // would bring the length to exactly 4,096
    AddMessage(rest.c_str());
    AddMessage("z");
    EXPECT_EQ(Read(5000), big + '\0' + "z" + '\0' + '\0');
}

TEST_F(MessageListTest, NullBufferOrSizeWritesNothing)
{
    AddMessage("ab");
    char byte = '#';
    EXPECT_EQ(ReadMessages(nullptr, 10), 0);
    EXPECT_EQ(ReadMessages(&byte, 0), 0);
    EXPECT_EQ(byte, '#');
}

}  // namespace
