// The data build program writing one folder from a small excerpt of the lexicons: two builds at once
// both finish and leave a folder the engine opens; a build killed midway leaves the folder before it.

#include "api/EngineInterface.h"
#include "pipeline/EngineStatus.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The inputs of a small build: the first lines of EDICT, one tiny IPADIC word file beside the
// package's connection files, the package's WordNet and our own hand-written sources.
class DataFolderBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path ipadic = inputs.Path() / "ipadic";
        fs::create_directories(ipadic);
        for (const char* name : {"right-id.def", "left-id.def", "matrix.def"})
            fs::create_symlink(fs::path(BRENNIC_IPADIC) / name, ipadic / name);
        std::ofstream(ipadic / "Noun.csv") << "";
        std::ifstream edict(BRENNIC_EDICT, std::ios::binary);
        std::ofstream excerpt(inputs.Path() / "edict", std::ios::binary);
        std::string line;
        for (int i = 0; i < 3000 && std::getline(edict, line); ++i)
            excerpt << line << '\n';
        ASSERT_TRUE(excerpt.good());
    }

    // Starts a build of target; answers its process id.
    pid_t Start(const fs::path& target)
    {
        const std::vector<std::string> args = {BRENNIC_DATABUILD, "--out", target.string(), "--edict",
                                               (inputs.Path() / "edict").string(), "--ipadic",
                                               (inputs.Path() / "ipadic").string(), "--wordnet", BRENNIC_WORDNET,
                                               "--hand", BRENNIC_HAND_SOURCES};
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0) << "cannot start " << argv[0];
        return spawned == 0 ? pid : -1;
    }

    // The exit status of a finished build; -1 when it did not exit normally.
    static int Wait(pid_t pid)
    {
        int status = 0;
        if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    static int Open(const fs::path& folder)
    {
        const int result = eg_init(folder.c_str());
        if (result == EG_OK)
            eg_end();
        return result;
    }

    // Every file under folder with its size.
    static std::set<std::string> Listing(const fs::path& folder)
    {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            files.insert(fs::relative(entry.path(), folder).string() + " " +
                         (entry.is_regular_file() ? std::to_string(entry.file_size()) : "/"));
        return files;
    }

    // The names in the target's parent folder.
    static std::set<std::string> Names(const fs::path& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    TestFolder inputs{"databuild-inputs"};
    TestFolder out{"databuild-out"};
};

TEST_F(DataFolderBuild, TwoBuildsAtOnceBothFinishIntoAFolderTheEngineOpens)
{
    const fs::path target = out.Path() / "je";
    const pid_t first = Start(target);
    const pid_t second = Start(target);
    EXPECT_EQ(Wait(first), 0);
    EXPECT_EQ(Wait(second), 0);
    EXPECT_EQ(Open(target), EG_OK);
    EXPECT_EQ(Names(out.Path()), std::set<std::string>{"je"}) << "no half-built folder is left beside it";
}

TEST_F(DataFolderBuild, ABuildKilledMidwayLeavesTheFolderBeforeIt)
{
    const fs::path target = out.Path() / "je";
    ASSERT_EQ(Wait(Start(target)), 0);
    const std::set<std::string> before = Listing(target);

    const pid_t killed = Start(target);
    // Kill it once it has started writing its dictionaries.
    bool writing = false;
    for (int i = 0; i < 6000 && !writing; ++i) {
        for (const std::string& name : Names(out.Path()))
            writing = writing || (name != "je" && fs::exists(out.Path() / name / "sys" / "jesys.jdc"));
        if (!writing)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(writing) << "the build never wrote its first dictionary";
    ::kill(killed, SIGKILL);
    EXPECT_EQ(Wait(killed), -1);
    EXPECT_EQ(Listing(target), before);
    EXPECT_EQ(Open(target), EG_OK);

    // The next build takes the place of what the killed one left.
    ASSERT_EQ(Wait(Start(target)), 0);
    EXPECT_EQ(Names(out.Path()), std::set<std::string>{"je"});
    EXPECT_EQ(Open(target), EG_OK);
}

}  // namespace
