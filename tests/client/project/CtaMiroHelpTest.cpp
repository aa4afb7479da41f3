/*
 * Opens the help command in the running program and checks that the built PDF guide reaches the
 * desktop's viewer. The test first reads the built PDF as text and looks for its chapter headings,
 * then copies it into the private installation and puts a small shell script in the viewer's
 * place. The menu event makes the program start that script, which leaves a note of its arguments
 * in a file, and the test waits for that file. The opener is a static setting of the services
 * class, so the fixture clears it after each test.
 */
#include "RunningAppTest.h"

#include "modules/app/CappServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Registered while statics are initialised, so it is in place before the tests run; googletest
// takes ownership of the object.
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

// The text of a PDF as pdftotext reads it.
std::string pdfText(const fs::path& pdf)
{
    std::string text;
    // The final "-" sends the text to standard output. If the command cannot run, the result is an
    // empty string and the heading checks fail.
    if (FILE* pipe = ::popen(("pdftotext -enc UTF-8 '" + pdf.string() + "' -").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

class UsersGuideInProgram : public RunningAppTest {
protected:
    void TearDown() override
    {
        RunningAppTest::TearDown();
        CappServices::SetOpenerProgram({});
    }
};

}  // namespace

TEST_F(UsersGuideInProgram, HelpOpensTheBuiltGuideWithTheDesktopsViewer)
{
    const fs::path built = BRENNIC_USERS_GUIDE;
    ASSERT_FALSE(built.empty()) << "the build found no markdown_py or weasyprint: scripts/setup installs them";
    ASSERT_TRUE(fs::is_regular_file(built)) << built;
    // A PDF of the guide, its Japanese text set in a face that holds it.
    const std::string text = pdfText(built);
    for (const char* heading : {"brennic ユーザーズ・ガイド", "2. 文書を開く", "3. 翻訳する", "4. 訳文を直す", "5. 辞書",
                                "6. 翻訳メモリ", "7. オプション", "8. 翻訳支援", "9. 書き戻す"})
        EXPECT_NE(text.find(heading), std::string::npos) << heading;

    // The built tree's guide in this test's installation; a viewer that notes what it was asked to open.
    const fs::path guide = m_home.Root() / "inst" / "help" / "UsersGuide.pdf";
    // copy_file neither creates parent folders nor overwrites an existing file by default.
    fs::create_directories(guide.parent_path());
    fs::copy_file(built, guide);
    const fs::path seen = m_home.Root() / "seen.txt";
    const fs::path viewer = m_home.Root() / "viewer.sh";
    // The note is written under a temporary name and then renamed, so once seen.txt exists its
    // line is complete. The line holds the argument count, a bar and the first argument.
    std::ofstream(viewer) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > '" << seen.string() << ".tmp' && mv '"
                          << seen.string() << ".tmp' '" << seen.string() << "'\n";
    fs::permissions(viewer, fs::perms::owner_all);
    CappServices::SetOpenerProgram(viewer.string());

    // ヘルプ → ユーザーズ・ガイド, as the menu bar delivers it.
    ASSERT_TRUE(enabled(38137));
    wxMenu* owner = nullptr;
    wxMenuItem* item = m_frame->GetMenuBar()->FindItem(CtaMiroMenus::WxId(38137), &owner);
    ASSERT_NE(item, nullptr);
    wxCommandEvent choose(wxEVT_MENU, item->GetId());
    choose.SetEventObject(owner);
    m_frame->GetEventHandler()->ProcessEvent(choose);
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(seen); }, std::chrono::seconds(30)));
    std::ifstream in(seen);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "1|" + guide.string()) << "the guide's path, as one argument";
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(m_recorder->Shown().empty()) << m_recorder->Shown().front().text;
}
