/*
 * Checks which paths CoptSharedDicts::ToNetPath accepts as lying on a network mount, and what it
 * leaves in the caller's string. Real folders, files and a link are made under a TestFolder, and a
 * hand-written mount table declares one of them nfs. The answer depends on state held by
 * CsharedFileMgr, so the manager is set up before the test body and shut down after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestFolder.h"
#include "commonvault/CsharedFileMgr.h"
#include "modules/opt/CoptSharedDicts.h"

namespace {

namespace fs = std::filesystem;

// A team folder on an nfs mount, as the mount table the shared-file manager reads says, and the
// user's folder on the local disk with a link into the team folder.
class CoptSharedDictsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(team());
        fs::create_directories(home());
        std::ofstream(team() + "/words.jdc") << "x";
        std::ofstream(home() + "/mine.jdc") << "x";
        // The link's own path begins with the local folder, so comparing it with the mount point
        // as text would not match; the link has to be followed.
        fs::create_directory_symlink(team(), home() + "/team-link");
        const fs::path table = m_folder.Path() / "mountinfo";
        std::ofstream(table) << "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                             << "30 20 0:40 / " << team() << " rw - nfs srv:/team rw\n";
        CsharedFileMgr::SetMountInfoFile(table.string());
        CsharedFileMgr::Initialize(home());
    }
    void TearDown() override
    {
        CsharedFileMgr::Terminate();
        CsharedFileMgr::SetMountInfoFile("");
    }
    std::string team() const { return (m_folder.Path() / "team").string(); }
    std::string home() const { return (m_folder.Path() / "home").string(); }

    TestFolder m_folder{"opt-shared"};
};

}  // namespace

TEST_F(CoptSharedDictsTest, OnlyAPathInANetworkFolderHasANetworkForm)
{
    const struct {
        const char* what;
        std::string path;
        bool network;
    } cases[] = {
        {"a dictionary file in the network folder", team() + "/words.jdc", true},
        {"a dictionary as the records name it, without extension", team() + "/words", true},
        {"a dictionary not made yet in the network folder", team() + "/new/words", true},
        {"a dictionary on the local disk", home() + "/mine.jdc", false},
        {"a dictionary reached through a local link into the network folder", home() + "/team-link/words.jdc", true},
        {"a Windows network name", "\\\\srv\\team\\words.jdc", false},
        {"a name with two slashes on no network mount", "//srv/team/words.jdc", false},
        {"no path", "", false},
    };
    const CoptSharedDicts& shared = CoptSharedDicts::Get();
    for (const auto& c : cases) {
        // A refusal must leave the string alone, which this marker shows. On success the path
        // comes back as it was given, so the linked file keeps its local spelling.
        std::string net = "unchanged";
        EXPECT_EQ(shared.ToNetPath(c.path, net), c.network) << c.what;
        EXPECT_EQ(net, c.network ? c.path : "unchanged") << c.what;
    }
    // Without a manager nothing is shared.
    CsharedFileMgr::Terminate();
    std::string net;
    EXPECT_FALSE(shared.ToNetPath(team() + "/words.jdc", net));
}
