/*
 * Checks that texts, message ids and string lookups given to the notifier reach the message
 * library, with a scoped recorder catching what would be shown.
 */
#include "modules/data/CdataNotifexMessages.h"

#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

namespace {

TEST(CdataNotifexMessages, ReachesTheMessageLibrary)
{
    CmsgScopedRecorder recorder;
    CdataNotifexMessages messages;
    messages.DisplayText(kMsgError, "100% done: %s %d");
    messages.DisplayId(kMsgStatus, 40020, 2048, 4096);
    // The answer is queued before the question is displayed, because GetResultCode later reports
    // what that display returned.
    recorder->QueueAnswer(7);
    messages.DisplayText(kMsgQuestion, "question?");
    ASSERT_EQ(recorder->Shown().size(), 3u);
    EXPECT_EQ(recorder->Shown()[0].text, "100% done: %s %d") << "a literal text is shown as it stands";
    EXPECT_EQ(recorder->Shown()[0].type, kMsgError);
    EXPECT_EQ(recorder->Shown()[1].id, 40020u);
    EXPECT_NE(recorder->Shown()[1].text.find("2048"), std::string::npos) << recorder->Shown()[1].text;
    EXPECT_EQ(messages.GetResultCode(), 7);
    EXPECT_EQ(messages.LoadString(40090), CmsgApi::LoadString(40090));
    EXPECT_FALSE(messages.LoadString(40090).empty());
}

}  // namespace
