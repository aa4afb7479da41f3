#include "modules/frame/CframeMainLogic.h"

#include <gtest/gtest.h>

namespace {

TEST(CframeBroadcast, OwnBroadcastIsIgnoredAndAnUnchangedStyleIsNotSentAgain)
{
    int self = 0, other = 0;
    int selects = 0;
    std::vector<std::pair<std::string, bool>> changes;
    // The hooks read this by reference at call time, so setting it later changes what selectStyle
    // reports without rebuilding the hooks.
    bool changesValues = false;
    CframeBroadcast::SetupHooks hooks;
    hooks.reloadStyleName = [] { return std::optional<std::string>("Manual"); };
    hooks.activeStyleName = [] { return std::optional<std::string>("MANUAL"); };
    hooks.selectStyle = [&](const std::string&) {
        ++selects;
        return changesValues;
    };
    hooks.changeTranStyle = [&](const std::string& name, bool broadcast) { changes.emplace_back(name, broadcast); };

    // Sender and receiver are the same window, so the call returns 2 before any style is selected.
    // Without this stop a window would react to its own broadcast.
    EXPECT_EQ(CframeBroadcast::OnTranSetupChanged(&self, &self, hooks), 2);
    EXPECT_EQ(selects, 0);

    // Manual and MANUAL count as the same style, so the style is applied. The answer of
    // selectStyle becomes the broadcast flag, which keeps windows from echoing an unchanged style
    // to one another.
    EXPECT_EQ(CframeBroadcast::OnTranSetupChanged(&other, &self, hooks), 0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0].second) << "nothing changed: no new broadcast";
    changesValues = true;
    CframeBroadcast::OnTranSetupChanged(&other, &self, hooks);
    EXPECT_TRUE(changes.at(1).second);

    hooks.activeStyleName = [] { return std::optional<std::string>(); };
    EXPECT_EQ(CframeBroadcast::OnTranSetupChanged(&other, &self, hooks), 2) << "no active parameters";
    hooks.activeStyleName = [] { return std::optional<std::string>("Other"); };
    // A differing active style still returns 0, so the return code does not tell whether a style
    // was applied. The count of changes does.
    EXPECT_EQ(CframeBroadcast::OnTranSetupChanged(&other, &self, hooks), 0);
    EXPECT_EQ(changes.size(), 2u) << "another style is left alone";
}

TEST(CframeBroadcast, StyleNamesCompareWithoutCaseOnSingleBytesOnly)
{
    // Case folds for single bytes only. In the pair below, the second bytes are ASCII A and a, so
    // a plain byte-by-byte fold would wrongly call the names equal.
    EXPECT_TRUE(CframeBroadcast::SameStyleName("Manual-A", "mANUAL-a"));
    // 0x83 0x41 and 0x83 0x61 are different double-byte characters, not a case pair.
    EXPECT_FALSE(CframeBroadcast::SameStyleName("\x83\x41", "\x83\x61"));
    EXPECT_FALSE(CframeBroadcast::SameStyleName("a", "ab"));
}

struct Targets : IframeTmemTargets {
    std::vector<std::string> calls;
    bool live = true;
    int answer = 7;
    bool IsLiveWindow(const void* w) override { return live && w != nullptr; }
    int EngineRequest(int code, DframeTmemRequest&) override
    {
        calls.push_back("engine " + std::to_string(code));
        // Codes 3 and 4 answer 0 and the others answer 7, so a 7 in resultCode can't have come
        // from the calls that surround the real request.
        return code == 3 || code == 4 ? 0 : answer;
    }
    void RunTrsCommand(unsigned id, DframeTmemRequest&) override { calls.push_back("trs " + std::to_string(id)); }
    void StartSearch(unsigned id) override { calls.push_back("search " + std::to_string(id)); }
    void SetSearching(bool on) override { calls.push_back(on ? "searching" : "idle"); }
    void UpdateCmdUI() override { calls.push_back("update"); }
    void Reply(const void*, int kind) override { calls.push_back("reply " + std::to_string(kind)); }
    void InvalidateFrame() override { calls.push_back("invalidate"); }
};

TEST(CframeTmemNotify, KindsCarryTypedRequestsAndReply)
{
    int pane = 0, client = 0;
    using V = std::vector<std::string>;
    {
        Targets t;
        // The three calls share one list. Kind 1 gives the first three entries, kind 10 with 2
        // gives update and invalidate, and kind 10 with 3 starts search 36018 before the same two.
        CframeTmemNotify::Handle({1, 0, &pane, nullptr}, t);
        CframeTmemNotify::Handle({10, 2, &pane, nullptr}, t);
        CframeTmemNotify::Handle({10, 3, &pane, nullptr}, t);
        EXPECT_EQ(t.calls, (V{"searching", "update", "invalidate", "update", "invalidate", "search 36018", "update",
                              "invalidate"}));
    }
    {
        Targets t;
        auto request = std::make_shared<DframeTmemRequest>();
        request->client = &client;
        request->carriesEngine = true;
        // Engine code 9 runs between 3 and 4, and its answer 7 is what stays in resultCode. The
        // reply kind is the request kind plus one, here 4.
        CframeTmemNotify::Handle({3, 0, nullptr, request}, t);
        EXPECT_EQ(request->resultCode, 7);
        EXPECT_EQ(t.calls, (V{"engine 3", "engine 9", "engine 4", "reply 4", "invalidate"}));
    }
    {
        Targets t;
        auto request = std::make_shared<DframeTmemRequest>();
        request->client = &client;
        // Without an engine, kind 5 is answered with kNoEngine, while kind 3 goes on as command
        // 36158. Both still reply, so the client is not left waiting.
        CframeTmemNotify::Handle({5, 0, nullptr, request}, t);
        EXPECT_EQ(request->resultCode, CframeTmemNotify::kNoEngine);
        CframeTmemNotify::Handle({3, 0, nullptr, request}, t);
        EXPECT_EQ(t.calls, (V{"reply 6", "invalidate", "trs 36158", "reply 4", "invalidate"}));
        // A request whose client went is dropped without a reply.
        t.calls.clear();
        t.live = false;
        CframeTmemNotify::Handle({7, 0, nullptr, request}, t);
        EXPECT_EQ(t.calls, (V{"invalidate"}));
        // A null request must be survived; nothing is asserted about the calls it makes.
        CframeTmemNotify::Handle({7, 0, nullptr, nullptr}, t);
    }
}

TEST(CframeHidePanes, RestoresExactlyWhatWasVisible)
{
    CframeHidePanes hide;
    EXPECT_TRUE(hide.Restore().empty()) << "not hidden: nothing to restore";
    EXPECT_EQ(hide.Hide({true, false, true}), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(hide.IsMaximized());
    // The second Hide must not overwrite the saved state. If it did, Restore would return three
    // false values and the panes would stay hidden.
    EXPECT_TRUE(hide.Hide({false, false, false}).empty()) << "already hidden";
    EXPECT_EQ(hide.Restore(), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(hide.IsMaximized());
}

}  // namespace
