// The page setup dialog's logic: form and sentence numbers, item codes, faces and sizes, and the OK rule.

#include "modules/data/CdataAppParam.h"
#include "modules/file/CfilePrintPageSetupModel.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

namespace {

// Chosen for the rules of the face list: the name with "@" is left out and the repeated IPAGothic
// appears once. A face marked true carries no sizes and gets the standard list, while "Fixed"
// offers its own, with the repeated 13 dropped.
const std::vector<DfilePrintFace> kFaces = {
    {"IPAGothic", true, {}}, {"@IPAGothic", true, {}}, {"Fixed", false, {13, 10, 13}}, {"IPAGothic", true, {}}};

TEST(CfilePrintPageSetupModel, TheFormSwitchesSentenceNumbersWithoutClearingThem)
{
    // Init is not called on these settings; the test sets the print fields it needs itself.
    CdataAppParam settings{"/nonexistent-program-folder"};
    settings.GetPrintSetting().TYPE = 2;
    settings.GetPrintSetting().SENTNUM = 1;
    CfilePrintPageSetupModel model(settings, 96, kFaces, [] { return 0; });
    EXPECT_EQ(model.FormControl(), 6330);
    EXPECT_TRUE(model.SentenceNumbersEnabled());
    // The control numbers do not run parallel to TYPE: 6330 belongs to 2 and 6331 to 0. Code that
    // computes one from the other by subtraction would choose the wrong form.
    model.ChooseForm(6331);
    EXPECT_EQ(model.Work().TYPE, 0);
    EXPECT_FALSE(model.SentenceNumbersEnabled());
    EXPECT_EQ(model.Work().SENTNUM, 1) << "kept, only disabled";
    model.ChooseForm(6332);
    EXPECT_EQ(model.FormControl(), 6332);
}

TEST(CfilePrintPageSetupModel, ItemCommandsInsertTheirCodesAtTheCaret)
{
    // Header commands start at 37300 and footer commands at 37320, with the same codes in the same
    // order, so 37313 and 37333 both give "|". Numbers in the gap between them, such as 37314 and
    // 37319, give an empty code.
    const struct {
        unsigned command;
        const char* code;
    } rows[] = {{37300, "&T"}, {37303, "&p"}, {37312, "&V"}, {37313, "|"}, {37320, "&T"}, {37333, "|"}, {37314, ""}, {37319, ""}};
    for (const auto& r : rows) EXPECT_EQ(CfilePrintPageSetupModel::ItemCode(r.command), r.code) << r.command;
    EXPECT_TRUE(CfilePrintPageSetupModel::IsHeaderCommand(37305));
    EXPECT_FALSE(CfilePrintPageSetupModel::IsHeaderCommand(37325));
    size_t caret = 0;
    // The selection from 5 to 6 is the "X", which the code replaces. The caret ends behind the
    // inserted two characters: 5 + 2 = 7.
    EXPECT_EQ(CfilePrintPageSetupModel::InsertItem("Page X of Y", 5, 6, 37323, caret), "Page &p of Y");
    EXPECT_EQ(caret, 7u);
    // Position 9 lies past a text of two characters and is pulled back to its end, so the code is
    // appended.
    EXPECT_EQ(CfilePrintPageSetupModel::InsertItem("ab", 9, 9, 37313, caret), "ab|") << "a caret past the end";
}

TEST(CfilePrintPageSetupModel, FacesAndSizesFollowTheDesktopsList)
{
    CdataAppParam settings{"/nonexistent-program-folder"};
    CfilePrintPageSetupModel model(settings, 96, kFaces, [] { return 0; });
    EXPECT_EQ(model.FaceNames(), (std::vector<std::string>{"IPAGothic", "Fixed"}));
    EXPECT_EQ(model.SizesOf("IPAGothic"),
              (std::vector<int>{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}));
    EXPECT_EQ(model.SizesOf("Fixed"), (std::vector<int>{13, 10}));
    // Height is points times dpi over 72, stored negative: 12 * 96 / 72 = 16, and at 300 dpi 50.
    // SelectedSize goes the other way, so it depends on the dpi given to the constructor.
    model.ChooseSize(12);
    EXPECT_EQ(model.Work().font.lfHeight, -16) << "12 points at 96 dpi";
    EXPECT_EQ(model.SelectedSize(), 12);
    CfilePrintPageSetupModel printer(settings, 300, kFaces, [] { return 0; });
    printer.ChooseSize(12);
    EXPECT_EQ(printer.Work().font.lfHeight, -50) << "12 points at 300 dpi";
}

TEST(CfilePrintPageSetupModel, OkWritesOnlyAChangeThatFitsThePage)
{
    CmsgScopedRecorder recorder;
    CdataAppParam settings{"/nonexistent-program-folder"};
    DprintSetting& stored = settings.GetPrintSetting();
    stored.MLEFT = 10;
    stored.HSTR = "old";
    // The first two models capture this by reference, so the answer of the fit check can change
    // between two OK presses on the same dialog.
    int fit = 0;
    {
        CfilePrintPageSetupModel model(settings, 96, kFaces, [&] { return fit; });
        EXPECT_EQ(model.Ok("", 0), CfilePrintPageSetupModel::kUnchanged);
        EXPECT_TRUE(recorder->Shown().empty());
    }
    {
        CfilePrintPageSetupModel model(settings, 96, kFaces, [&] { return fit; });
        // Work is a copy of the settings. Edits stay there until Ok accepts them, which is why a
        // refusal can leave the stored values alone.
        model.Work().MLEFT = 90;
        model.Work().HSTR = "new";
        fit = 1;
        EXPECT_EQ(model.Ok("", 0), CfilePrintPageSetupModel::kFocusLeft);
        EXPECT_EQ(recorder->ShownIds().back(), 40702u);
        EXPECT_EQ(stored.MLEFT, 10) << "a refused margin is not left in the settings";
        EXPECT_EQ(stored.HSTR, "old");
        // The fit answer picks the field to return to: 1 the left margin, 2 the top margin.
        fit = 2;
        EXPECT_EQ(model.Ok("", 0), CfilePrintPageSetupModel::kFocusTop);
        model.Work().MLEFT = 20;
        fit = 0;
        // The refused dialog is still usable and a corrected margin goes through. Face and size
        // are taken in the same step: 10 points at 96 dpi are 13.3, stored as -13.
        EXPECT_EQ(model.Ok("IPAGothic", 10), CfilePrintPageSetupModel::kClosed);
        EXPECT_EQ(stored.MLEFT, 20);
        EXPECT_EQ(stored.HSTR, "new");
        EXPECT_STREQ(stored.font.lfFaceName, "IPAGothic");
        EXPECT_EQ(stored.font.lfHeight, -13);
    }
    {
        // Without a printer to measure against, the change is kept rather than refused for ever.
        CfilePrintPageSetupModel model(settings, 96, kFaces, [] { return 3; });
        model.Work().BORDER = 0;
        EXPECT_EQ(model.Ok("Not listed", 0), CfilePrintPageSetupModel::kClosed);
        EXPECT_EQ(stored.BORDER, 0);
        EXPECT_STREQ(stored.font.lfFaceName, "IPAGothic") << "a face not in the list is not taken";
    }
    {
        // The printer setup alone counts as a change.
        CfilePrintPageSetupModel model(settings, 96, kFaces, [] { return 0; });
        // No field of Work is touched here, so without this call Ok would answer kUnchanged as in
        // the first block.
        model.UsePrinterSetup();
        EXPECT_EQ(model.Ok("", 0), CfilePrintPageSetupModel::kClosed);
    }
}

}  // namespace
