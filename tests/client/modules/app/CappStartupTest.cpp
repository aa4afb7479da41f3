/*
 * Checks the order in which services are started and ended, and when a refusal is shown. Services
 * registers four steps with a startup object; a start step returns an empty string for success or
 * the text of its refusal. The journal records the steps run, and the shown texts are collected
 * instead of displayed.
 */
#include "modules/app/CappStartup.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Four services as the program starts them; each owns memory so a missed end shows under ASan.
struct Services {
    std::unique_ptr<int> settings, engine, memory, checker;
    std::vector<std::string> shown;

    void Build(CappStartup& startup, const std::string& failing, bool checkerCritical = true)
    {
        // The stored steps refer to the slot, so Services must outlive the startup object; the
        // tests declare it first for that reason. The name and the failing name are copied, since
        // they end with this call.
        auto step = [&](const std::string& name, std::unique_ptr<int>& slot, int rank, bool critical = true) {
            startup.Add({name,
                [&slot, name, failing] {
                    if (name == failing)
                        return std::string("cannot start the ") + name;
                    slot = std::make_unique<int>(1);
                    return std::string();
                },
                [&slot] { slot.reset(); }, rank, critical});
        };
        step("settings", settings, 0);
        step("engine", engine, 1);
        step("memory", memory, 2);
        step("checker", checker, 3, checkerCritical);
        startup.m_show = [this](const std::string& text) { shown.push_back(text); };
    }
};

}  // namespace

TEST(CappStartup, RefusalStopsTheStartEndsWhatStartedAndThenShowsItsText)
{
    struct Case {
        std::string failing;
        std::vector<std::string> journal;
    };
    // A refused service has its start in the journal but no end, and those after it do not appear.
    // Ends run by ascending rank, the same way round as the starts: if memory fails, settings (0)
    // ends before engine (1).
    const std::vector<Case> cases = {
        {"settings", {"start settings"}},
        {"engine", {"start settings", "start engine", "end settings"}},
        {"memory", {"start settings", "start engine", "start memory", "end settings", "end engine"}},
    };
    for (const auto& c : cases) {
        Services services;
        CappStartup startup;
        services.Build(startup, c.failing);
        EXPECT_FALSE(startup.Start()) << c.failing;
        EXPECT_TRUE(services.shown.empty()) << "the text waits for the release steps";
        startup.Shutdown();
        EXPECT_EQ(startup.GetJournal(), c.journal) << c.failing;
        EXPECT_EQ(services.shown, std::vector<std::string>{"cannot start the " + c.failing});
        EXPECT_FALSE(services.settings || services.engine || services.memory || services.checker);
    }
}

TEST(CappStartup, CleanRunEndsInShutdownOrderOnce)
{
    Services services;
    CappStartup startup;
    services.Build(startup, "");
    ASSERT_TRUE(startup.Start());
    startup.Shutdown();
    // The second call must add nothing to the journal.
    startup.Shutdown();
    EXPECT_EQ(startup.GetJournal(), (std::vector<std::string>{"start settings", "start engine", "start memory",
                                        "start checker", "end settings", "end engine", "end memory", "end checker"}));
    EXPECT_TRUE(services.shown.empty());
}

TEST(CappStartup, ServiceThatMayFailIsReportedAndTheStartGoesOn)
{
    Services services;
    CappStartup startup;
    services.Build(startup, "checker", false);
    EXPECT_TRUE(startup.Start());
    // The text of a service that is not critical is shown during Start, and Shutdown must not show
    // it a second time.
    EXPECT_EQ(services.shown, std::vector<std::string>{"cannot start the checker"});
    startup.Shutdown();
    EXPECT_EQ(services.shown.size(), 1u);
}
