/*
 * Checks how a catalog file of keyword lines is turned into table paths and DTD paths. Each test
 * builds its files in the folder of a new CtestIoDoc, calls FindCatalog and then looks in two
 * places: the strings filled for the caller, and the tables, DTD list and catalog path kept by the
 * io object. Where messages matter, a recorder is created before the call so that they can be
 * looked up by number.
 */
#include "IoTestSupport.h"

#include "modules/markup/CSpExtTagTbl.h"

#include <gtest/gtest.h>

TEST(FindCatalog, ReadsTablesAndDtdsRelativeToTheCatalog)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t;
    std::filesystem::create_directories(t.folder / "sub");
    WriteFile(t.folder / "sub" / "trans.tbl", "<P></P>\nBR\n");
    WriteFile(t.folder / "ignore.tbl", "script\n");
    WriteFile(t.folder / "remove.tbl", "font\n");
    WriteFile(t.folder / "a.dtd", "");
    const auto cat = t.File("doc.CAT");
    // Bare file names are looked up in the catalog's own folder, and the backslash in
    // sub\trans.tbl acts as a folder separator. The third TRANSLATE line comes too late, and
    // keywords without a name change nothing.
    WriteFile(cat, "TRANSLATE missing.tbl\r\nTRANSLATE sub\\trans.tbl\r\nTRANSLATE ignore.tbl\r\nIGNORE " +
                       (t.folder / "ignore.tbl").string() + "\r\nREMOVE remove.tbl\r\nTRANS\r\nIGNORE\r\nDTD\r\n"
                       "DTD a.dtd\r\nDTD gone.dtd\r\n");
    std::string translate, ignore, remove;
    EXPECT_EQ(t.Io().FindCatalog(cat.c_str(), &translate, &ignore, &remove), 1);
    EXPECT_EQ(translate, (t.folder / "sub/trans.tbl").string()) << "first line whose file exists";
    EXPECT_EQ(ignore, (t.folder / "ignore.tbl").string()) << "an absolute path stands as it is";
    EXPECT_EQ(remove, (t.folder / "remove.tbl").string());
    ASSERT_NE(t.Io().GetTranslateTable(), nullptr);
    EXPECT_TRUE(t.Io().GetTranslateTable()->Find("p"));
    ASSERT_NE(t.Io().GetIgnoreTable(), nullptr);
    EXPECT_EQ(t.Io().GetDtdPaths(), (std::vector<std::string>{(t.folder / "a.dtd").string()}));
    EXPECT_TRUE(Shown(rec, 40036)) << "a missing DTD is reported";
    EXPECT_EQ(t.Io().GetCatalogPath(), cat.string());
}

TEST(FindCatalog, SixteenDtdsAtMost)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t;
    std::string text;
    // Of the 18 files, d0 to d15 are kept while d16 and d17 are dropped with a message; the call
    // still returns 1.
    for (int i = 0; i < 18; ++i) {
        const std::string name = "d" + std::to_string(i) + ".dtd";
        WriteFile(t.folder / name, "");
        text += "DTD " + name + "\n";
    }
    const auto cat = t.File("many.cat");
    WriteFile(cat, text);
    std::string translate, ignore;
    EXPECT_EQ(t.Io().FindCatalog(cat.c_str(), &translate, &ignore, nullptr), 1);
    EXPECT_EQ(t.Io().GetDtdPaths().size(), 16u);
    EXPECT_EQ(t.Io().GetDtdPaths().back(), (t.folder / "d15.dtd").string());
    EXPECT_TRUE(Shown(rec, 40035));
    EXPECT_TRUE(translate.empty());
    EXPECT_EQ(t.Io().GetTranslateTable(), nullptr);
}

TEST(FindCatalog, ArgumentsAndFilesThatAreNoCatalog)
{
    CtestIoDoc t;
    std::string a, b;
    EXPECT_EQ(t.Io().FindCatalog(nullptr, &a, &b, nullptr), -1);
    EXPECT_EQ(t.Io().FindCatalog("x.cat", nullptr, &b, nullptr), -1);
    EXPECT_EQ(t.Io().FindCatalog("", &a, &b, nullptr), -2000);
    EXPECT_EQ(t.Io().FindCatalog(t.File("missing.cat").c_str(), &a, &b, nullptr), -2000);
    const auto dtd = t.File("plain.dtd");
    // The content would pass as a catalog line, so the 0 and the empty string show that the name
    // decides.
    WriteFile(dtd, "TRANSLATE trans.tbl\n");
    EXPECT_EQ(t.Io().FindCatalog(dtd.c_str(), &a, &b, nullptr), 0);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(t.Io().GetDtdPaths(), (std::vector<std::string>{dtd.string()})) << "the file is the one DTD";
}
