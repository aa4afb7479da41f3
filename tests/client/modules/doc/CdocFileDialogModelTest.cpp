/*
 * Checks how a file dialog's raw answers become settings for opening and saving. Wildcard strings
 * are split back into fields to prove their shape, and a table of path, filter and encoding
 * choices is run through SaveChoice. OpenChoice and DefaultSaveName are compared with fixed
 * results. No dialog and no file is involved: the paths are plain text here.
 */
#include "modules/data/CdataFileType.h"
#include "modules/doc/CdocFileDialogModel.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace CdocFileDialogModel;

namespace {

std::vector<std::string> Fields(const std::string& wildcard)
{
    std::vector<std::string> out;
    std::stringstream in(wildcard);
    // getline gives no empty last field after a closing bar: "a|b|" yields a and b. That is why
    // the caller checks the last character of the wildcard separately.
    for (std::string f; std::getline(in, f, '|');)
        out.push_back(f);
    return out;
}

TEST(CdocFileDialogModel, FiltersComeInNameAndPatternPairsForTheToolkit)
{
    EXPECT_EQ(ToolkitWildcard("Text (*.txt)|*.txt||"), "Text (*.txt)|*.txt");
    for (const std::string& w : {OpenWildcard(-1), SaveAsWildcard(1), SaveAsWildcard(0)}) {
        ASSERT_FALSE(w.empty());
        EXPECT_NE(w.back(), '|');
        const auto fields = Fields(w);
        // Descriptions sit at even positions and patterns at odd ones, so an odd count would mean
        // a description without its pattern. Index 1 below is therefore the first pattern.
        EXPECT_EQ(fields.size() % 2, 0u) << w;
        for (const auto& f : fields)
            EXPECT_FALSE(f.empty()) << w;
    }
    EXPECT_EQ(Fields(SaveAsWildcard(1))[1], "*.jdh") << "the pair document first";
    EXPECT_EQ(Fields(SaveAsWildcard(0))[1], "*.edh");
}

TEST(CdocFileDialogModel, ASaveChoiceGivesTypeNameExtensionAndCodePage)
{
    // Filter and encoding are positions in the dialog's lists, counted from 0. Filter 0 takes its
    // extension from the direction, so "/d/report" becomes report.jdh for 1 and report.edh for 0.
    // In the last row, encoding 99 lies outside the list and falls back to code page 932.
    struct Row
    {
        int direction;
        const char* path;
        int filter;
        int encoding;
        int32_t type;
        const char* name;
        const char* expectedPath;
        int32_t codePage;
    } rows[] = {
        {1, "/d/report", 0, 0, CdataFileType::kPairDoc, "trf", "/d/report.jdh", 932},
        {0, "/d/report", 0, 0, CdataFileType::kPairDoc, "trf", "/d/report.edh", 932},
        {1, "/d/report.txt", 1, 1, CdataFileType::kPairText, "out", "/d/report.txt", 65001},
        {1, "/d/report.csv", 2, 4, CdataFileType::kCsv, "csv", "/d/report.csv", 51932},
        {1, "/d/r.txt", 3, 2, CdataFileType::kTranslationText, "tra", "/d/r.txt", 1200},
        {1, "/d/r.txt", 4, 99, CdataFileType::kOriginalText, "org", "/d/r.txt", 932},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const DsaveChoice c = SaveChoice(row.direction, row.path, row.filter, row.encoding);
        EXPECT_EQ(c.type, row.type);
        EXPECT_EQ(c.typeName, row.name);
        EXPECT_EQ(c.path, row.expectedPath);
        EXPECT_EQ(c.codePage, row.codePage);
    }
}

TEST(CdocFileDialogModel, TheSaveNameStartsFromTheDocumentsFileOrTitle)
{
    EXPECT_EQ(DefaultSaveName("a.jdh", "/docs/a.jdh", 1), "a.jdh");
    // A title without an extension gets the one of its direction; "memo.txt" below already has one
    // and stays as it is.
    EXPECT_EQ(DefaultSaveName("無題-JE1", "", 1), "無題-JE1.jdh");
    EXPECT_EQ(DefaultSaveName("無題-EJ2", "", 0), "無題-EJ2.edh");
    EXPECT_EQ(DefaultSaveName("memo.txt", "", 1), "memo.txt");
}

TEST(CdocFileDialogModel, AnOpenChoiceLeavesWhatIsAutomaticToTheFile)
{
    // The direction is the list position less one: 0 gives -1 for automatic, 1 gives 0 and 2 gives
    // 1.
    const DopenChoice automatic = OpenChoice(0, 0);
    EXPECT_EQ(automatic.direction, -1);
    EXPECT_EQ(automatic.codePage, 0);
    const DopenChoice je = OpenChoice(2, 2);
    EXPECT_EQ(je.direction, 1);
    EXPECT_EQ(je.codePage, 65001);
    EXPECT_EQ(OpenChoice(1, 1).direction, 0);
    EXPECT_EQ(OpenChoice(1, 1).codePage, 932);
    // The list for true starts at 932 and the one for false has the automatic entry 0 in front.
    // The same position thus means different things: 1 is 65001 in SaveChoice but 932 in
    // OpenChoice.
    EXPECT_EQ(Encodings(true).front().codePage, 932);
    EXPECT_EQ(Encodings(false).front().codePage, 0);
}

}  // namespace
