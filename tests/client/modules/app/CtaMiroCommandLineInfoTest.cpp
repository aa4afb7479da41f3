/*
 * Checks how command line arguments become a list of files, a shell command and the hidden start
 * flag. ParseCommandLine feeds the arguments to the info object, which the tests then query.
 */
#include "modules/app/CtaMiroCommandLineInfo.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    std::vector<std::string> args;
    std::vector<std::string> files;
    CCommandLineInfo::ShellCommand command;
    bool hidden;
};

}  // namespace

TEST(CtaMiroCommandLineInfo, KeepsEveryFileAndRecognisesTheSwitches)
{
    // Switches may begin with / or - and ignore case, but must match as a whole: /hsx and
    // /docs/x.edh count as files, while the unknown -frobnicate is dropped. A file turns FileNew
    // into FileOpen, and a hidden start alone does not.
    const std::vector<LineCase> cases = {
        {{}, {}, CCommandLineInfo::FileNew, false},
        {{"a.edh", "b.jdh"}, {"a.edh", "b.jdh"}, CCommandLineInfo::FileOpen, false},
        {{"/docs/x.edh"}, {"/docs/x.edh"}, CCommandLineInfo::FileOpen, false},
        {{"/HS"}, {}, CCommandLineInfo::FileNew, true},
        {{"/hs"}, {}, CCommandLineInfo::FileNew, true},
        {{"-hs", "/tmp/ä.jdh"}, {"/tmp/ä.jdh"}, CCommandLineInfo::FileOpen, true},
        {{"-frobnicate", "a.edh"}, {"a.edh"}, CCommandLineInfo::FileOpen, false},
        {{"/Unregserver"}, {}, CCommandLineInfo::AppUnregister, false},
        {{"/register"}, {}, CCommandLineInfo::AppRegister, false},
        {{"/hsx"}, {"/hsx"}, CCommandLineInfo::FileOpen, false},
    };
    for (const auto& c : cases) {
        CtaMiroCommandLineInfo info;
        ParseCommandLine(c.args, info);
        std::vector<std::string> files;
        for (int i = 0; i < info.GetFileCount(); ++i)
            files.push_back(info.GetFileName(i));
        const std::string line = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(files, c.files) << line;
        EXPECT_EQ(info.m_nShellCommand, c.command) << line;
        EXPECT_EQ(info.IsHiddenStart(), c.hidden) << line;
        // The single name inherited from the base holds the last file: b.jdh after a.edh and
        // b.jdh.
        EXPECT_EQ(info.m_strFileName, c.files.empty() ? "" : c.files.back()) << line;
    }
}

TEST(CtaMiroCommandLineInfo, HiddenStartReachesTheSettingsOnlyWhenTheyExist)
{
    int told = 0;
    CtaMiroCommandLineInfo withSettings;
    // The hook is called during parsing, so it has to be set first; the second object has none and
    // must still parse /HS.
    withSettings.m_onHiddenStart = [&] { ++told; };
    ParseCommandLine({"/HS"}, withSettings);
    EXPECT_EQ(told, 1);

    CtaMiroCommandLineInfo secondStart;
    ParseCommandLine({"/HS", "a.edh"}, secondStart);
    EXPECT_EQ(secondStart.GetFileCount(), 1);
}

TEST(CtaMiroCommandLineInfo, FileNameOutsideTheListThrows)
{
    CtaMiroCommandLineInfo info;
    ParseCommandLine({"a.edh", "b.jdh"}, info);
    // Two files make 0 and 1 the valid indexes, so 2 is the first one past the end.
    EXPECT_THROW(info.GetFileName(2), std::invalid_argument);
    EXPECT_THROW(info.GetFileName(-1), std::invalid_argument);
}
