/*
 * Checks two static helpers that tie a document window to a translation engine and to the style
 * settings. The first test drives Reconnect against a recording engine access, so that both the
 * order of calls and the pointer handed back can be compared. The second gives SyncStyle a
 * settings object and a document parameter that hold different styles and reads back which of them
 * changed.
 */
#include "DocTestSupport.h"

#include "modules/doc/CdocEngineLink.h"
#include "modules/doc/IdocEngineAccess.h"
#include "modules/docparam/CdataDocParam.h"

#include <gtest/gtest.h>

namespace {

// An engine access that records the calls and hands out one connection per window, which stays
// usable after DisConnect as the real one's does.
class CtestEngineAccess : public IdocEngineAccess
{
public:
    CengineAccessBase* Connect(int direction, const void* frame, int) override
    {
        calls.push_back("Connect " + std::to_string(direction));
        // On any direction but 1 this returns before connected is touched, so the frame of the
        // earlier Connect stays and the DisConnect after a failed Connect is still compared with
        // it.
        if (direction != 1)
            return nullptr;
        connected = frame;
        usable = true;
        return engine;
    }
    void DisConnect(const void* frame) override
    {
        calls.push_back("DisConnect");
        EXPECT_EQ(frame, connected);
    }
    void SetActivate(int, const void*, bool) override { calls.push_back("SetActivate"); }
    void Release(const void*) override
    {
        calls.push_back("Release");
        // Nothing else clears usable, so finding it true after Reconnect shows that no Release
        // came in between.
        usable = false;
    }

    // A made-up address for comparing only; no object lives there, so it must not be dereferenced.
    CengineAccessBase* engine = reinterpret_cast<CengineAccessBase*>(0x1000);
    const void* connected = nullptr;
    bool usable = false;
    std::vector<std::string> calls;
};

TEST(CdocEngineLinkTest, ReconnectKeepsTheAccessConnectGaveAndNeverReleasesIt)
{
    CtestEngineAccess access;
    int window = 0;
    EXPECT_EQ(CdocEngineLink::Reconnect(access, 1, &window, 60000), access.engine);
    EXPECT_EQ(access.calls, (std::vector<std::string>{"Connect 1", "DisConnect"}));
    EXPECT_TRUE(access.usable);
    // An English-to-Japanese window without an engine keeps none.
    access.calls.clear();
    EXPECT_EQ(CdocEngineLink::Reconnect(access, 0, &window, 60000), nullptr);
    EXPECT_EQ(access.calls, (std::vector<std::string>{"Connect 0", "DisConnect"}));
}

TEST(CdocEngineLinkTest, OnlyAWebSearchDocumentHandsItsStyleBackToTheSettings)
{
    CtestDocEnv env;
    CdataDocParam param(1);
    param.SetStyleName("技術文書");
    env.settings.SetStyleName(1, "一般");
    CdocEngineLink::SyncStyle(env.settings, param, 1, false, false);
    EXPECT_EQ(env.settings.GetStyleName(1), "一般");
    EXPECT_EQ(param.GetStyleName(), "技術文書");
    // Only the last argument differs from the call above, so it alone decides whether the
    // parameter's style replaces the one in the settings.
    CdocEngineLink::SyncStyle(env.settings, param, 1, false, true);
    EXPECT_EQ(env.settings.GetStyleName(1), "技術文書");
    EXPECT_EQ(env.settings.GetStyleName(0), CdataAppParam::kNoStyleName);
}

}  // namespace
