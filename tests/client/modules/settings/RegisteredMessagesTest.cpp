/*
 * Checks that a message name keeps one number, whether given as constant or text, and that the
 * number leads back to the name. An empty name gives 0, and an unregistered number gives no name.
 */
#include "modules/settings/RegisteredMessages.h"

#include <gtest/gtest.h>

#include <string>

TEST(RegisteredMessage, TheSameNameRegisteredTwiceGivesTheSameNumber)
{
    const unsigned first = RegisteredMessage::Register(RegisteredMessage::kTmemSearch);
    const unsigned second = RegisteredMessage::Register(std::string("WM_TMEM_SEARCH_NOTIFY"));
    EXPECT_EQ(first, second);
    EXPECT_GE(first, RegisteredMessage::kFirstRegistered);
    EXPECT_NE(RegisteredMessage::Register(RegisteredMessage::kScriptEnd), first);
    EXPECT_EQ(RegisteredMessage::NameOf(first), "WM_TMEM_SEARCH_NOTIFY");
    EXPECT_EQ(RegisteredMessage::NameOf(1), "");
    EXPECT_EQ(RegisteredMessage::Register(""), 0u);
}
