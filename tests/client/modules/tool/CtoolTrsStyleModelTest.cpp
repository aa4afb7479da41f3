/*
 * Checks the list model behind the style dialog: copying, deleting, creating and renaming styles,
 * and the HTML page shown for a category. Each test binds a model to document parameters, calls
 * Init, picks an entry with Select and then acts on that selection. Copy, New and Change answer
 * with an error message, and an empty string means there is nothing to report. Effects are read
 * back from the model's entries, from the style files of the app's style list and from the style
 * name held by the document parameters.
 */
#include "modules/tool/CtoolTrsStyleModel.h"

#include "DocParamFixture.h"
#include "modules/data/CdataStyleInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The styles of a fake installation's user folder, over EJ document parameters.
class CtoolTrsStyleModelTest : public DocParamFixture {
protected:
    std::vector<std::string> Names(const CtoolTrsStyleModel& model) const
    {
        std::vector<std::string> names;
        for (const auto& e : model.GetEntries())
            names.push_back(e.name);
        return names;
    }
    // The position can go straight to Select because Names keeps the order of GetEntries. A name
    // that is not listed gives -1, so the style has to be present before its index is selected.
    int IndexOf(const CtoolTrsStyleModel& model, const std::string& name) const
    {
        const auto names = Names(model);
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
    }
};

TEST_F(CtoolTrsStyleModelTest, CopyingNoStyleTwiceGivesTheCurrentSettingsCopyAndItsSecond)
{
    CdataDocParamEJ ej(&app(), nullptr);
    CtoolTrsStyleModel model(app(), ej, 0, false);
    model.Init();
    ASSERT_GE(IndexOf(model, CdataAppParam::kNoStyleName), 0);
    model.Select(IndexOf(model, CdataAppParam::kNoStyleName));
    EXPECT_FALSE(model.CanDelete()) << "no style is not a user style";
    EXPECT_EQ(model.Copy(), "");
    EXPECT_EQ(model.GetEntries()[static_cast<size_t>(model.GetSelection())].name, "現在の設定のコピー");
    EXPECT_EQ(model.GetEntries()[static_cast<size_t>(model.GetSelection())].kind, "ユーザー");
    EXPECT_TRUE(model.CanDelete());
    // The file exists although Ok was not called: a copy reaches the disk at once.
    EXPECT_TRUE(app().GetStyleList().ExistStyleFile("現在の設定のコピー", 0));
    // Copy moved the selection to the new entry. Without selecting no style again, the next copy
    // would be named after the first one, just as the third below is named after the second.
    model.Select(IndexOf(model, CdataAppParam::kNoStyleName));
    EXPECT_EQ(model.Copy(), "");
    EXPECT_EQ(model.GetEntries()[static_cast<size_t>(model.GetSelection())].name, "現在の設定のコピー(2)");
    // A copy of a copy is named after it.
    EXPECT_EQ(model.Copy(), "");
    EXPECT_EQ(model.GetEntries()[static_cast<size_t>(model.GetSelection())].name, "現在の設定のコピー(2)のコピー");
}

TEST_F(CtoolTrsStyleModelTest, ANameTooLongForAStyleIsRefusedWithTheCopyMessage)
{
    CdataDocParamEJ ej(&app(), nullptr);
    // 126 bytes still fit the limit of 128, but the suffix のコピー adds 8 bytes in Shift JIS or 12 in
    // UTF-8, so it is the name of the copy that is too long.
    const std::string longName(126, 'a');
    app().GetStyleList().AddStyle(longName, 0, kStyleKindUser);
    CtoolTrsStyleModel model(app(), ej, 0, false);
    model.Init();
    model.Select(IndexOf(model, longName));
    const size_t before = model.GetEntries().size();
    const std::string message = model.Copy();
    // rfind from position 0 is a prefix test; whatever follows the limit in the message is not
    // compared.
    EXPECT_EQ(message.rfind("次のスタイル名は長すぎるため処理を中断しました。(128 バイトまで)", 0), 0u) << message;
    EXPECT_EQ(model.GetEntries().size(), before);
}

TEST_F(CtoolTrsStyleModelTest, DeletingTheOpeningStyleThenCancellingLeavesNoStyle)
{
    CdataDocParamEJ ej(&app(), nullptr);
    {
        // This first model only makes a user style and stores it in ej through Ok, so that the
        // second model opens on a style that can be deleted.
        CtoolTrsStyleModel setup(app(), ej, 0, false);
        setup.Init();
        setup.Select(IndexOf(setup, CdataAppParam::kNoStyleName));
        ASSERT_EQ(setup.Copy(), "");
        setup.Ok();
    }
    ASSERT_EQ(ej.GetStyleName(), "現在の設定のコピー");
    CtoolTrsStyleModel model(app(), ej, 0, false);
    model.Init();
    EXPECT_EQ(model.GetEntries()[static_cast<size_t>(model.GetSelection())].name, "現在の設定のコピー");
    EXPECT_EQ(model.DeleteQuestion(), "次のスタイルを削除してもよろしいですか？\r\n\r\n現在の設定のコピー");
    ASSERT_TRUE(model.Delete());
    EXPECT_EQ(IndexOf(model, "現在の設定のコピー"), -1);
    // Delete removes the file without waiting for Ok. Cancel therefore has no opening style to
    // return to and leaves the parameters on no style.
    EXPECT_FALSE(app().GetStyleList().ExistStyleFile("現在の設定のコピー", 0));
    EXPECT_EQ(model.GetEntries()[static_cast<size_t>(model.GetSelection())].name, CdataAppParam::kNoStyleName);
    model.Cancel();
    EXPECT_EQ(ej.GetStyleName(), CdataAppParam::kNoStyleName);
}

TEST_F(CtoolTrsStyleModelTest, ChooseOnlyAndJapaneseToEnglishOfferLessAndThePageFollowsTheCategory)
{
    CdataDocParamJE je(&app(), nullptr);
    CtoolTrsStyleModel choose(app(), je, 1, true);
    choose.Init();
    EXPECT_EQ(choose.Caption(), "スタイル選択(JE)");
    EXPECT_FALSE(choose.CanChange());
    EXPECT_FALSE(choose.CanDelete());
    EXPECT_EQ(choose.Copy(), "");
    // JE has no designations: no "part" link, no such section.
    const std::string all = choose.Html();
    EXPECT_EQ(all.find("id=part"), std::string::npos);
    EXPECT_EQ(all.rfind("<b class=CATEGORY>すべて表示</b>&nbsp;&nbsp;<a class=CATEGORY id=trans href=\"#\">翻訳</a>", 0), 0u)
        << all;

    CdataDocParamEJ ej(&app(), nullptr);
    CtoolTrsStyleModel model(app(), ej, 0, false);
    model.Init();
    EXPECT_EQ(model.Caption(), "スタイル(EJ)");
    struct Case {
        std::string id;
        int category;
        std::string section;
    };
    // Category 0 shows several sections, so its mode section is followed by a horizontal rule; the
    // other pages are checked for their own section right after the link bar. An unknown id gives
    // -1 and has no page to check.
    const Case cases[] = {{"all", 0, ej.GetModeHtml() + "<hr>\n"},
                          {"trans", 1, ej.GetModeHtml()},
                          {"part", 2, ej.GetWordListHtml()},
                          {"dict", 3, ej.GetDictHtml()},
                          {"check", 4, ej.GetSpellHtml()},
                          {"script", -1, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(CtoolTrsStyleModel::CategoryOfId(c.id), c.category) << c.id;
        if (c.category < 0)
            continue;
        model.SetCategory(c.category);
        const std::string page = model.Html();
        // The first rule closes the link bar. The pattern is 6 characters long, so the section
        // begins at bar + 6.
        const auto bar = page.find("\n<hr>\n");
        ASSERT_NE(bar, std::string::npos) << c.id;
        EXPECT_EQ(page.substr(bar + 6, c.section.size()), c.section) << c.id;
        // The space belongs to the pattern because a link writes href after its id.
        EXPECT_EQ(page.find("id=" + c.id + " "), std::string::npos) << c.id << ": the current one is no link";
    }
}

// A sheet that ends with OK under the given name and writes the options into its style file, as the
// option sheet does; it records the names and the fixed flags it was opened with.
struct FakeSheet {
    CdataAppParam& app;
    int direction;
    // Empty keeps the name the sheet was opened with; anything else acts as a rename by the user.
    std::string answer;
    int result = 1;
    // Filled before the result is looked at, so cancelled sheets are recorded too.
    std::vector<std::string> opened;
    int operator()(std::string& name, bool fixed)
    {
        opened.push_back(name + (fixed ? " fixed" : ""));
        if (result != 1)
            return result;
        if (!answer.empty())
            name = answer;
        // An empty path skips the write but still ends with OK, which leaves it to the model to
        // refuse an unusable name.
        const std::string path = app.GetStyleList().GetStylePath(name, direction, 0);
        if (!path.empty()) {
            // An ofstream does not create folders, and the style folder may not exist yet.
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::ofstream(path) << "[MODE\\EJ]\nLong=1\n";
        }
        return 1;
    }
};

TEST_F(CtoolTrsStyleModelTest, NewAndChangeTakeTheSheetsNameAndRefuseOneTooLong)
{
    CdataDocParamEJ ej(&app(), nullptr);
    CtoolTrsStyleModel model(app(), ej, 0, false);
    model.Init();
    FakeSheet sheet{app(), 0, "", 1, {}};
    // Capturing by reference lets later changes to answer and result take effect, and collects the
    // names of all calls in the one sheet.
    const auto open = [&sheet](std::string& name, bool fixed) { return sheet(name, fixed); };
    EXPECT_EQ(model.New(open), "");
    EXPECT_EQ(sheet.opened.back(), "新規1");
    EXPECT_EQ(model.GetEntries()[static_cast<size_t>(model.GetSelection())].name, "新規1");
    EXPECT_EQ(model.GetEntries()[static_cast<size_t>(model.GetSelection())].kind, "ユーザー");

    // Renamed in the sheet: the new name replaces the old one, file and all.
    sheet.answer = "契約";
    EXPECT_EQ(model.Change(open), "");
    EXPECT_EQ(sheet.opened.back(), "新規1");
    EXPECT_EQ(IndexOf(model, "新規1"), -1);
    EXPECT_FALSE(app().GetStyleList().ExistStyleFile("新規1", 0));
    EXPECT_EQ(model.GetEntries()[static_cast<size_t>(model.GetSelection())].name, "契約");

    // A name too long for a style: the copy's message, nothing listed, no file left.
    const std::string tooLong(140, 'x');
    sheet.answer = tooLong;
    const size_t before = model.GetEntries().size();
    const std::string message = model.New(open);
    EXPECT_EQ(message.rfind("次のスタイル名は長すぎるため処理を中断しました。(128 バイトまで)", 0), 0u) << message;
    EXPECT_EQ(model.GetEntries().size(), before);
    EXPECT_FALSE(app().GetStyleList().ExistStyleFile(tooLong, 0));
    // The refused style leaves the selection where it was before New.
    EXPECT_EQ(model.GetEntries()[static_cast<size_t>(model.GetSelection())].name, "契約");

    // No style is not a user style: its sheet keeps the name fixed. Cancel changes nothing.
    model.Select(IndexOf(model, CdataAppParam::kNoStyleName));
    // Any result but 1 makes the sheet return before it touches the name or a file.
    sheet.result = 2;
    EXPECT_EQ(model.Change(open), "");
    EXPECT_EQ(sheet.opened.back(), std::string(CdataAppParam::kNoStyleName) + " fixed");
    EXPECT_EQ(model.GetEntries().size(), before);
    CtoolTrsStyleModel choose(app(), ej, 0, true);
    choose.Init();
    EXPECT_EQ(choose.New(open), "");
    // The four are New, Change, the refused New and the cancelled Change; the choose-only model
    // added none.
    EXPECT_EQ(sheet.opened.size(), 4u) << "choose-only opens no sheet";
}

}  // namespace
