/*
 * Checks how style file names become style names and kinds, and how the style list builds paths,
 * picks free names and renames styles. The tests run on real files: SetUp builds the fake
 * installation, then Init fills the user's folder and the list from it. In the style calls,
 * direction 0 goes with the installation's ej/ folder, where Contract.ini lies.
 */
#include "FakeInstallation.h"

namespace {

namespace fs = std::filesystem;

class CdataStyleInfoTest : public FakeInstallation {
protected:
    void SetUp() override
    {
        // The base goes first, since programFolder() reads m_inst, which is set there.
        FakeInstallation::SetUp();
        m_owner = std::make_unique<CdataAppParam>(programFolder());
        // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on a
        // filled list.
        ASSERT_TRUE(m_owner->Init());
    }
    CdataStyleInfoList& styles() { return param().GetStyleList(); }
    std::string styleFolder(int direction) { return param().GetPath().m_strUserSubPath[direction] + "style/"; }

    std::unique_ptr<CdataAppParam> m_owner;
    CdataAppParam& param() { return *m_owner; }
};

TEST_F(CdataStyleInfoTest, FileNamesMapToStyles)
{
    struct Case {
        const char* fileName;
        bool added;
        const char* name;
        int kind;
    } cases[] = {
        {"Contract.ini", true, "Contract", kStyleKindUser},
        {"#default#.ini", true, CdataAppParam::kNoStyleName, kStyleKindNoStyle},
        {"Upper.INI", false, "", 0},  // the extension is compared with its case
        {"a.ini.bak", true, "a", kStyleKindUser},  // the name ends at the first ".ini"
        {"plain.txt", false, "", 0},
    };
    for (const Case& c : cases) {
        CdataStyleInfo info;
        // Starts as the user kind, so the #default# row passes just if SetFromFileName changes it.
        int kind = kStyleKindUser;
        EXPECT_EQ(info.SetFromFileName(c.fileName, kind), c.added) << c.fileName;
        if (c.added) {
            EXPECT_EQ(info.m_strName, c.name) << c.fileName;
            EXPECT_EQ(kind, c.kind) << c.fileName;
        }
    }
}

TEST_F(CdataStyleInfoTest, PathsKindsAndNewNames)
{
    EXPECT_EQ(styles().GetStylePath(CdataAppParam::kNoStyleName, 0, 0), styleFolder(0) + "#default#.ini");
    EXPECT_EQ(styles().GetStylePath("Unlisted", 0, kStyleKindUser), "");
    EXPECT_EQ(styles().GetStylePath("Unlisted", 0, 0), styleFolder(0) + "Unlisted.ini");
    EXPECT_EQ(styles().GetSystemStylePath("Contract", 0), param().GetPath().m_strSystemSubPath[0] + "style/Contract.ini");
    EXPECT_EQ(styles().GetSystemStylePath("Contract", 1), "");
    EXPECT_EQ(styles().GetStyleKindName("Contract", 0), "システム");
    EXPECT_EQ(styles().GetStyleKindName(CdataAppParam::kNoStyleName, 0), "");
    EXPECT_EQ(styles().GetStyleKindName("Unlisted", 0), "");

    // Written straight to disk, without AddStyle, so these names count as taken because of their
    // files.
    writeFile(styleFolder(0) + "B.ini", "");
    writeFile(styleFolder(0) + "B2.ini", "");
    // B and B2 are taken, so the result is B3; the free B1 is passed over because numbering starts
    // at 2 here and at 1 when the flag is true.
    EXPECT_EQ(styles().MakeNewStyleName("B", 0, false, ""), "B3");
    EXPECT_EQ(styles().MakeNewStyleName("B", 0, true, ""), "B1");
    EXPECT_EQ(styles().MakeNewStyleName("C", 0, false, ""), "C");
    EXPECT_EQ(styles().MakeNewStyleName("B", 0, false, "%s (%d)"), "B (2)");
}

TEST_F(CdataStyleInfoTest, RenamingMakesAUserStyleAndRemovesTheOldCopy)
{
    ASSERT_TRUE(fs::exists(styleFolder(0) + "Contract.ini"));
    EXPECT_FALSE(styles().RenameStyle("Contract", "Contract", 0));
    EXPECT_TRUE(styles().RenameStyle("Contract", "Lease", 0));
    EXPECT_FALSE(styles().FindStyle("Contract", 0, 7));
    EXPECT_TRUE(styles().FindStyle("Lease", 0, kStyleKindUser));
    EXPECT_FALSE(fs::exists(styleFolder(0) + "Contract.ini"));
    EXPECT_EQ(styles().GetStyleKindName("Lease", 0), "ユーザー");
}

TEST_F(CdataStyleInfoTest, StyleNamesNeverLeaveTheStylesFolder)
{
    // Lies one level above style/, just where "../victim" plus ".ini" would lead.
    writeFile(param().GetPath().m_strUserSubPath[0] + "victim.ini", "keep");
    for (const char* name : {"../victim", "..\\victim", "a/b", "/etc/passwd", "..", "."}) {
        EXPECT_EQ(styles().GetStylePath(name, 0, 0), "") << name;
        EXPECT_FALSE(styles().ExistStyleFile(name, 0)) << name;
        EXPECT_FALSE(CdataStyleInfoList::IsValidStyleName(name)) << name;
        styles().AddStyle(name, 0, kStyleKindSystem);
        EXPECT_EQ(styles().GetSystemStylePath(name, 0), "") << name;
    }
    // The rename reports success for a source name that is not valid, yet the file that name
    // points to stays where it is.
    styles().AddStyle("../victim", 0, kStyleKindUser);
    EXPECT_TRUE(styles().RenameStyle("../victim", "Safe", 0));
    EXPECT_TRUE(fs::exists(param().GetPath().m_strUserSubPath[0] + "victim.ini"));
    EXPECT_EQ(styles().MakeNewStyleName("../x", 0, false, ""), "");
}

TEST_F(CdataStyleInfoTest, ValidNamesAreMeasuredInShiftJisBytes)
{
    EXPECT_TRUE(CdataStyleInfoList::IsValidStyleName(std::string(128, 'a')));
    EXPECT_FALSE(CdataStyleInfoList::IsValidStyleName(std::string(129, 'a')));
    std::string japanese;
    // 64 characters of 2 bytes reach the limit of 128 exactly, though they take 192 bytes in
    // UTF-8; one more "a" makes 129.
    for (int i = 0; i < 64; ++i)
        japanese += "契";  // 2 bytes in Shift-JIS, 3 in UTF-8
    EXPECT_TRUE(CdataStyleInfoList::IsValidStyleName(japanese));
    EXPECT_FALSE(CdataStyleInfoList::IsValidStyleName(japanese + "a"));
}

}  // namespace
