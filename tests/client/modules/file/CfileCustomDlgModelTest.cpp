/*
 * Tests the logic behind the open, insert and save dialogs without showing any dialog. The fixture
 * lays out filter folders and a script list and points the settings at them; a test then builds a
 * model for a command, calls Init to fill the lists, sets selections as a user would, and passes a
 * path to OnFileNameOK, which fills the result fields. Remembered choices travel from one model to
 * the next through the shared settings, and message boxes go to a recorder that also supplies the
 * answers.
 */
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataMLang.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/DdataFileEnv.h"
#include "modules/file/CfileCustomDlgModel.h"

#include "FakeInstallation.h"
#include "codepage/CodePage.h"
#include "notifex/CmsgApi.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace CdataFileType;

namespace {

// An installation with a user folder holding pre- and post-filters of both directions and a
// script list with input, output and the two runner scripts.
class CfileCustomDlgModelTest : public FakeInstallation {
protected:
    // The base must run first, since the program folder comes from it. If Init fails, the
    // assertion ends SetUp and the test body is not run.
    void SetUp() override
    {
        FakeInstallation::SetUp();
        m_param = std::make_unique<CdataAppParam>(programFolder());
        ASSERT_TRUE(m_param->Init());
        auto* path = S().GetPathRecord();
        // The paths are stored with a trailing slash, which Dir supplies; the script list relies
        // on it by writing %CommonDir% directly before script/.
        path->m_strUserPath = Dir("user/");
        path->m_strUserSubPath[0] = Dir("user/ej/");
        path->m_strUserSubPath[1] = Dir("user/je/");
        path->m_strCommonPath = Dir("sys/common/");
        Touch("user/ej/prefilter/spaces.sed");
        Touch("user/je/prefilter/furigana.sed");
        Touch("user/je/prefilter/zenkaku.sed");
        Touch("user/je/postfilter/tidy.sed");
        // A directory among the filters; the lists expected below leave it out.
        Dir("user/je/prefilter/folder-is-no-filter");
        for (const char* script : {"in.js", "out.js", "pre.js", "post.js"})
            Touch(std::string("sys/common/script/") + script);
        // The list is written in Shift-JIS while the tests expect UTF-8 names, so reading it has
        // to convert. Its second column decides the use: Input rows are offered on opening, Output
        // rows on saving, and System rows name the scripts that run a chosen filter.
        std::string list;
        codepage::Convert(codepage::kUTF8, codepage::kShiftJIS,
                          "表を開く,Input,%CommonDir%script/in.js\n"
                          "表に書く,Output,%CommonDir%script/out.js\n"
                          "前処理フィルタ,System,%CommonDir%script/pre.js\n"
                          "後処理フィルタ,System,%CommonDir%script/post.js\n",
                          list);
        Touch("sys/common/script/qztr_script_list.csv", list);
    }
    CdataAppParam& S() { return *m_param; }
    // Creates the folder with its parents and returns the full path ending in exactly one added or
    // given slash. The relative path must not be empty, because its last character is read.
    std::string Dir(const std::string& relative)
    {
        fs::create_directories(m_root / relative);
        return (m_root / relative).string() + (relative.back() == '/' ? "" : "/");
    }
    std::string Touch(const std::string& relative, const std::string& content = "x")
    {
        fs::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative, std::ios::binary) << content;
        return (m_root / relative).string();
    }
    std::string Root() const { return m_root.string() + "/"; }
    // Returns -99 for a key that was never stored, which keeps "not remembered" apart from a
    // stored 0.
    int Stored(const std::string& section, const std::string& key)
    {
        int value = -99;
        S().GetDialogInt(section, key, value, -99);
        return value;
    }
    DdataFileEnv Env() { return MakeFileEnv(S(), &m_messages); }
    // The filter index of the entry whose type is the given one.
    static int IndexOfType(const CfileCustomOpenModel& model, int32_t type)
    {
        // Filter indexes start at 1, which leaves 0 free to mean that no filter has this type.
        for (int i = 1; i <= static_cast<int>(model.GetFilterNames().size()); ++i)
            if (model.FilterType(i) == type)
                return i;
        return 0;
    }

    std::unique_ptr<CdataAppParam> m_param;
    CdataNotifexMessages m_messages;
    CmsgScopedRecorder recorder;
};

// The last row is a command without a dialog of its own: it gets an empty section and title.
TEST_F(CfileCustomDlgModelTest, EachCommandHasItsSectionAndTitle)
{
    const struct {
        int command;
        const char* section;
        const char* title;
    } rows[] = {{36000, "FileOpenIns", "カーソル位置に挿入"},
                {36098, "UnknownList", "未知語リスト出力"},
                {57601, "FileOpen", "開く"},
                {57604, "FileSaveAs", "名前を付けて保存"},
                {57600, "", ""}};
    for (const auto& r : rows) {
        const auto command = CfileCustomDlgModel::CommandOf(r.command);
        EXPECT_EQ(command.section, r.section) << r.command;
        EXPECT_EQ(command.title, r.title) << r.command;
    }
}

// An index of 0 asks the model for the remembered one, and any other index wins over it. The
// scopes end each model before the next is built, so what the later one knows can only come from
// the settings.
TEST_F(CfileCustomDlgModelTest, FolderAndFilterAreRememberedPerCommandOnlyWhenAFileIsChosen)
{
    {
        CfileCustomDlgModel first(S(), 57601, 0);
        EXPECT_EQ(first.GetFilterIndex(), 1) << "nothing kept yet";
        EXPECT_EQ(first.GetInitialFolder(), Root() + "user/");
        first.Chosen("", 4);  // cancelled
    }
    EXPECT_EQ(Stored("FileOpen", "Idx"), -99) << "a cancel stores nothing";
    std::string dir;
    S().GetDialogString("FileOpen", "Dir", dir, "none");
    EXPECT_EQ(dir, "none");
    {
        CfileCustomDlgModel open(S(), 57601, 0);
        // The docs folder is never created: the remembered folder is cut from the chosen path, not
        // looked up on disk. Unlike the default user folder it has no trailing slash.
        open.Chosen(Root() + "docs/letter.txt", 3);
    }
    CfileCustomDlgModel again(S(), 57601, 0);
    EXPECT_EQ(again.GetFilterIndex(), 3);
    EXPECT_EQ(again.GetInitialFolder(), Root() + "docs");
    EXPECT_EQ(CfileCustomDlgModel(S(), 57601, 5).GetFilterIndex(), 5) << "a given index wins";
    CfileCustomDlgModel insert(S(), 36000, 0);
    EXPECT_EQ(insert.GetFilterIndex(), 1) << "the insert command keeps its own";
    EXPECT_EQ(insert.GetInitialFolder(), Root() + "user/");

    // A kept index whose filter is gone is still what the dialog gets.
    S().SetDialogInt("FileOpen", "Idx", 99);
    // The kept index 99 is passed on unchecked, so whoever turns it into a type must cope with
    // kUnknown.
    CfileCustomOpenModel stale(S(), 57601, -1, {}, 0, -1);
    EXPECT_EQ(stale.GetFilterIndex(), 99);
    EXPECT_EQ(stale.FilterType(99), kUnknown);
}

// Opening is checked by its ends and two samples, since its list may vary in length, but saving
// has a fixed order that is checked in full. Inserting a save filter in the middle would shift the
// meaning of indexes already kept in the settings.
TEST_F(CfileCustomDlgModelTest, FilterIndexesStandForTheirFileTypes)
{
    CfileCustomOpenModel open(S(), 57601, -1, {}, 1, -1);
    const auto& names = open.GetFilterNames();
    ASSERT_GE(names.size(), 10u);
    EXPECT_EQ(open.FilterType(static_cast<int>(names.size())), kAllFiles) << "the last is every file";
    EXPECT_NE(IndexOfType(open, kCsv), 0);
    EXPECT_NE(IndexOfType(open, kPdf), 0);
    EXPECT_EQ(open.FilterType(0), kUnknown);

    CfileCustomOpenModel save(S(), 57604, 1, "report_je.trf", 1, 1);
    const int32_t saveTypes[] = {kPairDoc, kPairText, kCsv, kTranslationText, kOriginalText, kHtml, kTmx};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(save.FilterType(i + 1), saveTypes[i]) << "save filter " << i + 1;
}

// The proposed name is the given one without folder, extension and direction suffixes, plus the
// extension of the filter. "a_ej_je.txt" loses .txt, then both suffixes, and leaves "a".
TEST_F(CfileCustomDlgModelTest, SaveNamesLoseTheirDirectionSuffixAndTakeTheFiltersExtension)
{
    // The edition index can be negative, so it is raised to 0 before it is used to look up
    // extensions.
    const int edition = std::max(0, CdataAppParam::GetEditionIndex());
    const struct {
        int direction;
        const char* given;
        int filter;
        std::string expected;
    } rows[] = {
        {1, "/somewhere/report_je.trf", 1, "report" + GetSaveFileExt(edition, 1, kPairDoc, true)},
        {1, "report_je.trf", 2, "report" + GetSaveFileExt(edition, 1, kPairText, true)},
        {0, "letter_ej.txt", 4, "letter" + GetSaveFileExt(edition, 0, kTranslationText, true)},
        {0, "a_ej_je.txt", 3, "a" + GetSaveFileExt(edition, 0, kCsv, true)},
        {0, "100% <&> \"x\".txt", 2, "100% <&> \"x\"" + GetSaveFileExt(edition, 0, kPairText, true)},
    };
    for (const auto& r : rows) {
        CfileCustomOpenModel save(S(), 57604, r.direction, r.given, r.filter, 1);
        EXPECT_EQ(save.FileNameFor(r.filter), r.expected) << r.given;
    }
    EXPECT_NE(GetSaveFileExt(edition, 1, kPairText, true).find("je"), std::string::npos)
        << "the extension carries the direction";
    CfileCustomOpenModel open(S(), 57601, 1, "/x/report_je.trf", 1, -1);
    EXPECT_EQ(open.FileNameFor(1), "report_je") << "opening keeps the name, without folder and extension";
}

// Runs every type number from 1 to 19 through an open and a save model, so a new type beyond 19
// needs a higher limit here.
TEST_F(CfileCustomDlgModelTest, ControlsAreEnabledByFileType)
{
    CfileCustomOpenModel open(S(), 57601, 0, {}, 1, -1);
    // Defined words depend on this switch as well as on the type, as the check after the loop
    // shows by turning it off.
    open.SetCanExtract(true);
    CfileCustomOpenModel save(S(), 57604, 0, "x.trf", 1, 1);
    for (int32_t type = 1; type <= 19; ++type) {
        const auto o = open.EnabledFor(type);
        EXPECT_EQ(o.encoding, IsTextImportFileType(type)) << type;
        // The comparison takes kWord97 to kRtf as one unbroken range; a type numbered between them
        // would be expected to allow filters too.
        EXPECT_EQ(o.filters, type == kText || type == kHtml || (type >= kWord97 && type <= kRtf)) << type;
        EXPECT_EQ(o.tagFilter, type == kXml) << type;
        EXPECT_EQ(o.defword, IsImportFileType(type)) << type;
        EXPECT_FALSE(o.outApp);
        const auto s = save.EnabledFor(type);
        EXPECT_EQ(s.filters, type == kPairText || type == kHtml || type == kTranslationText || type == kCsv) << type;
        EXPECT_FALSE(s.tagFilter);
        EXPECT_FALSE(s.defword);
        EXPECT_EQ(s.outApp, type != kPairDoc) << type;
    }
    open.SetCanExtract(false);
    EXPECT_FALSE(open.EnabledFor(kText).defword) << "no patterns installed";
    EXPECT_FALSE(open.EnabledFor(kUnknown).encoding);

    // The combined filters follow the chosen file, the others their own type.
    const int allFiles = static_cast<int>(open.GetFilterNames().size());
    // Index 1 is a combined filter, so the file's own type decides. With the CSV filter chosen a
    // PDF file still gets the CSV controls.
    EXPECT_EQ(open.ControlType(1, kXml), kXml);
    EXPECT_EQ(open.ControlType(allFiles, kPdf), kPdf);
    EXPECT_EQ(open.ControlType(IndexOfType(open, kCsv), kPdf), kCsv);
}

TEST_F(CfileCustomDlgModelTest, OpenCollectsFilterScriptsTagFilterEncodingAndDefinedWords)
{
    // Position 0 of each list is the entry for applying nothing, so the stored 2 means the second
    // file, zenkaku.sed.
    S().SetDialogInt("FileOpen", "FIdx", 2);
    CfileCustomOpenModel model(S(), 57601, 1, {}, 1, -1);
    model.SetCanExtract(true);
    // Each row is an id, a name and whether it is enabled. Row 5 is disabled and missing from the
    // list, so list positions and ids differ: position 2 below is id 9.
    model.SetTagFilterTable({{4, "書式タグを除く", true}, {5, "無効", false}, {9, "見出しだけ", true}});
    model.Init();
    EXPECT_EQ(model.m_filters.items, (std::vector<std::string>{"適用しない", "furigana.sed", "zenkaku.sed"}))
        << "files of the direction's prefilter folder, no folders";
    EXPECT_EQ(model.m_filters.selection, 2);
    EXPECT_EQ(model.m_scripts.items, (std::vector<std::string>{"適用しない", "表を開く"})) << "input scripts only";
    EXPECT_EQ(model.m_scripts.selection, 1) << "this edition proposes the first script";
    EXPECT_EQ(model.m_tagFilterChoice.items, (std::vector<std::string>{"適用しない", "書式タグを除く", "見出しだけ"}));
    EXPECT_EQ(model.m_encodings.selection, -1) << "left to detection";
    EXPECT_TRUE(model.m_bDefwordShown);

    // A selection is a position in the encoding list, not a code page. It is looked up here and
    // GetCodePage turns it back into 65001.
    model.m_encodings.selection = CdataMLang::GetCodePageIndex(65001);
    model.m_bDefwordChecked = true;
    std::string path = Touch("in/plain.txt", "Hello world.\n");
    auto env = Env();
    // Filter index 1 is a combined filter, so the type kText has to come from the file itself.
    ASSERT_TRUE(model.OnFileNameOK(env, path, 1));
    EXPECT_EQ(model.m_nFileType, kText);
    EXPECT_EQ(model.m_strFilterFile, Root() + "user/je/prefilter/zenkaku.sed");
    // A chosen filter yields two results, the filter file and the System script that runs it; the
    // user script is a separate choice.
    EXPECT_EQ(model.m_strFilterScript, Root() + "sys/common/script/pre.js");
    EXPECT_EQ(model.m_strUserScript, Root() + "sys/common/script/in.js");
    EXPECT_EQ(model.m_nTagFilterId, -1) << "no tag filter for text";
    EXPECT_TRUE(model.m_bExtractDefWords);
    EXPECT_EQ(S().GetFileSetting().ExtractDefword, 1);
    EXPECT_EQ(model.GetCodePage(), 65001);
    EXPECT_TRUE(model.m_bConvertText);
    // Accepting the file is what stores the filter, the script and the dialog's filter index under
    // the section of the command.
    EXPECT_EQ(Stored("FileOpen", "FIdx"), 2);
    EXPECT_EQ(Stored("FileOpen", "SIdx"), 1);
    EXPECT_EQ(Stored("FileOpen", "Idx"), 1);
    EXPECT_TRUE(recorder->Shown().empty());

    // An XML file takes the chosen tag filter's id.
    CfileCustomOpenModel xml(S(), 57601, 1, {}, 1, -1);
    xml.SetTagFilterTable({{4, "書式タグを除く", true}, {5, "無効", false}, {9, "見出しだけ", true}});
    xml.Init();
    xml.m_tagFilterChoice.selection = 2;
    std::string xmlPath = Touch("in/doc.xml", "<?xml version=\"1.0\"?><a>x</a>");
    ASSERT_TRUE(xml.OnFileNameOK(env, xmlPath, 1));
    EXPECT_EQ(xml.m_nFileType, kXml);
    EXPECT_EQ(xml.m_nTagFilterId, 9);
}

// Conversion is skipped only for direction 0 with code page 20127, which is plain ASCII. The same
// code page in direction 1 still converts, and a selection of -1 gives code page 0 with conversion
// on.
TEST_F(CfileCustomDlgModelTest, EnglishInAsciiIsNotConvertedAndNoEncodingMeansDetection)
{
    const struct {
        int direction;
        int encoding;
        int32_t codePage;
        bool convert;
    } rows[] = {{0, CdataMLang::GetCodePageIndex(20127), 20127, false},
                {1, CdataMLang::GetCodePageIndex(20127), 20127, true},
                {0, CdataMLang::GetCodePageIndex(932), 932, true},
                {0, -1, 0, true}};
    for (const auto& r : rows) {
        CfileCustomOpenModel model(S(), 57601, r.direction, {}, 1, r.encoding);
        model.Init();
        std::string path = Touch("in/en.txt", "Hello.\n");
        auto env = Env();
        ASSERT_TRUE(model.OnFileNameOK(env, path, 1));
        EXPECT_EQ(model.GetCodePage(), r.codePage) << r.direction << "/" << r.encoding;
        EXPECT_EQ(model.m_bConvertText, r.convert) << r.direction << "/" << r.encoding;
    }
}

// The final false turns the filter choices off. The stored positions 2 and 1 must survive an
// accepted file; writing back the single-entry lists would reset them to 0.
TEST_F(CfileCustomDlgModelTest, WithoutFilterChoicesNothingOfThemIsReadOrKept)
{
    S().SetDialogInt("FileOpen", "FIdx", 2);
    S().SetDialogInt("FileOpen", "SIdx", 1);
    CfileCustomOpenModel model(S(), 57601, 1, {}, 1, -1, false);
    model.Init();
    EXPECT_EQ(model.m_filters.items, (std::vector<std::string>{"適用しない"}));
    EXPECT_EQ(model.m_scripts.items, (std::vector<std::string>{"適用しない"}));
    EXPECT_FALSE(model.EnabledFor(kText).filters);
    std::string path = Touch("in/plain.txt", "Hello.\n");
    auto env = Env();
    ASSERT_TRUE(model.OnFileNameOK(env, path, 1));
    EXPECT_TRUE(model.m_strFilterFile.empty());
    EXPECT_TRUE(model.m_strFilterScript.empty());
    EXPECT_EQ(Stored("FileOpen", "FIdx"), 2);
    EXPECT_EQ(Stored("FileOpen", "SIdx"), 1);
}

// Without a direction the list has one entry, yet the stored position 1 isn't lost: it takes
// effect once OnDirection(1) has filled the list.
TEST_F(CfileCustomDlgModelTest, ADirectionRadioListsThatDirectionsFiltersKeepingThePosition)
{
    S().SetDialogInt("FileOpen", "FIdx", 1);
    CfileCustomOpenModel model(S(), 57601, -1, {}, 1, -1);
    model.Init();
    EXPECT_EQ(model.m_filters.items, (std::vector<std::string>{"適用しない"})) << "no direction, no folder";
    model.OnDirection(1);
    EXPECT_EQ(model.m_filters.items, (std::vector<std::string>{"適用しない", "furigana.sed", "zenkaku.sed"}));
    EXPECT_EQ(model.m_filters.selection, 1);
    model.OnDirection(0);
    EXPECT_EQ(model.m_filters.items, (std::vector<std::string>{"適用しない", "spaces.sed"}));
    EXPECT_EQ(model.m_nDirection, 0);
}

// The model starts in direction 0 and is given a Shift-JIS file in Japanese, so a direction of 1
// and code page 932 can only come from the file's content.
TEST_F(CfileCustomDlgModelTest, ASelectedFileGivesItsDirectionAndEncoding)
{
    std::string japanese;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, "これは日本語の文です。\nもう一つの文です。\n", japanese);
    // The name holds a percent sign, markup characters and quotes, which have to pass through as
    // plain characters.
    const std::string hostile = Touch("in/50%s <&> 'a'.txt", japanese);
    CfileCustomOpenModel model(S(), 57601, 0, {}, 1, -1);
    model.Init();
    auto env = Env();
    const auto enabled = model.OnSelectionChanged(env, nullptr, hostile, 1);
    EXPECT_EQ(model.m_nDirection, 1);
    EXPECT_EQ(model.m_encodings.selection, CdataMLang::GetCodePageIndex(932));
    EXPECT_TRUE(enabled.encoding);
    EXPECT_EQ(model.m_filters.items.size(), 3u) << "the JE filters";

    // A file that can't be read leaves the direction found before, while the controls still follow
    // the type given by the extension.
    const auto none = model.OnSelectionChanged(env, nullptr, Root() + "in/missing.txt", 1);
    EXPECT_EQ(model.m_nDirection, 1) << "a missing file changes nothing";
    EXPECT_TRUE(none.encoding) << "its name still says text";
}

// An English file goes into a window of direction 1, so OnFileNameOK asks and returns the answer.
TEST_F(CfileCustomDlgModelTest, InsertingAFileOfTheOtherDirectionAsksFirst)
{
    const std::string english = Touch("in/50%s <b>&amp;.txt", "This is an English sentence.\nAnd another one.\n");
    // No has to come before Yes: the accepted file stores index 1, and after that the check for
    // -99 would fail. Each answer is queued before the call that asks for it.
    for (int answer : {CmsgResult::kNo, CmsgResult::kYes}) {
        recorder->QueueAnswer(answer);
        CfileCustomOpenModel model(S(), 36000, 1, {}, 1, -1);
        model.Init();
        std::string path = english;
        auto env = Env();
        EXPECT_EQ(model.OnFileNameOK(env, path, 1), answer == CmsgResult::kYes);
        EXPECT_EQ(Stored("FileOpenIns", "Idx"), answer == CmsgResult::kYes ? 1 : -99)
            << "a file refused is not remembered";
    }
    ASSERT_EQ(recorder->Shown().size(), 2u);
    EXPECT_EQ(recorder->Shown()[0].type, 0x401u);
    EXPECT_EQ(recorder->Shown()[0].text,
              "指定された以下のファイルは、作業中のウィンドウと翻訳種別が合っていません。\r\n強制的に挿入しますか?\r\n\r\n" +
                  english)
        << "the name stands as it is";

    // The same file in a window of direction 0 matches, so the count of messages stays at the two
    // from the loop.
    CfileCustomOpenModel same(S(), 36000, 0, {}, 1, -1);
    same.Init();
    std::string path = english;
    auto env = Env();
    EXPECT_TRUE(same.OnFileNameOK(env, path, 1));
    EXPECT_EQ(recorder->Shown().size(), 2u) << "the window's own direction asks nothing";
}

// Saving reads the postfilter folder, offers Output scripts and picks post.js as the runner, where
// opening uses the prefilter folder, Input scripts and pre.js.
TEST_F(CfileCustomDlgModelTest, SaveCollectsPostFilterScriptAndOpenAfterSaving)
{
    // Sets the remembered state of the open-after-saving box, which Init then takes over.
    S().SetDialogInt("FileSaveAs", "OutApp", 1);
    CfileCustomOpenModel model(S(), 57604, 1, "report_je.trf", 2, CdataMLang::GetCodePageIndex(932));
    model.Init();
    EXPECT_TRUE(model.m_bOutAppChecked);
    EXPECT_EQ(model.m_filters.items, (std::vector<std::string>{"適用しない", "tidy.sed"}));
    EXPECT_EQ(model.m_scripts.items, (std::vector<std::string>{"適用しない", "表に書く"})) << "output scripts only";
    model.m_filters.selection = 1;
    model.m_scripts.selection = 1;
    // Typed without an extension: OnFileNameOK adds the one of filter 2 to this very string, so
    // the path must be a variable and the caller has to go on with the changed value.
    std::string path = Root() + "out/report";
    auto env = Env();
    ASSERT_TRUE(model.OnFileNameOK(env, path, 2));
    const int edition = std::max(0, CdataAppParam::GetEditionIndex());
    EXPECT_EQ(path, Root() + "out/report" + GetSaveFileExt(edition, 1, kPairText, false));
    EXPECT_EQ(model.m_strFilterFile, Root() + "user/je/postfilter/tidy.sed");
    EXPECT_EQ(model.m_strFilterScript, Root() + "sys/common/script/post.js");
    EXPECT_EQ(model.m_strUserScript, Root() + "sys/common/script/out.js");
    EXPECT_TRUE(model.m_bOpenAfterSave);
    std::string dir;
    S().GetDialogString("FileSaveAs", "Dir", dir, "");
    EXPECT_EQ(dir, Root() + "out");

    // The pair document is not opened after saving, whatever the check says.
    CfileCustomOpenModel pairDoc(S(), 57604, 1, "report_je.trf", 1, 1);
    pairDoc.Init();
    pairDoc.m_bOutAppChecked = false;
    std::string docPath = Root() + "out/report2";
    ASSERT_TRUE(pairDoc.OnFileNameOK(env, docPath, 1));
    EXPECT_FALSE(pairDoc.m_bOpenAfterSave);
    // The cleared box replaces the 1 stored at the start of the test, so the state is remembered
    // for this file type too.
    EXPECT_EQ(Stored("FileSaveAs", "OutApp"), 0);
}

// Compares the typed path with the final one. If they are equal, or the final file doesn't exist,
// nothing is asked; only a file reached through the added extension brings up the question, and
// its answer is the result.
TEST_F(CfileCustomDlgModelTest, AnExistingFileNamedOnlyByTheAddedExtensionIsAskedAbout)
{
    const std::string existing = Touch("out/report.txt", "keep me");
    const std::string typed = Root() + "out/report";
    EXPECT_TRUE(CfileCustomOpenModel::MayOverwrite(existing, existing)) << "the toolkit asked already";
    EXPECT_TRUE(CfileCustomOpenModel::MayOverwrite(typed, Root() + "out/new.txt"));
    EXPECT_TRUE(recorder->Shown().empty());
    recorder->QueueAnswer(CmsgResult::kNo);
    EXPECT_FALSE(CfileCustomOpenModel::MayOverwrite(typed, existing));
    ASSERT_EQ(recorder->Shown().size(), 1u);
    EXPECT_EQ(recorder->Shown()[0].text, existing + " は既に存在します。\r\n上書きしますか?");
    recorder->QueueAnswer(CmsgResult::kYes);
    EXPECT_TRUE(CfileCustomOpenModel::MayOverwrite(typed, existing));
}

// A file gives its parent folder, a folder gives itself and an empty path stays empty.
TEST_F(CfileCustomDlgModelTest, FolderChooserAndDirectionQuestion)
{
    const std::string file = Touch("pick/one <&>.txt");
    EXPECT_EQ(CfileSelectedFolder(file), Root() + "pick");
    EXPECT_EQ(CfileSelectedFolder(Root() + "pick"), Root() + "pick");
    EXPECT_EQ(CfileSelectedFolder(""), "");

    EXPECT_EQ(CfileOpenTypeModel::Title("/a/b/memo.txt"), "翻訳種別が判定できません(memo.txt)");
    // A direction of -1 means none was picked: the model shows a message and refuses. Directions 0
    // and 1 are accepted silently, so the count below stays at 1.
    EXPECT_FALSE(CfileOpenTypeModel::OnOK(-1));
    ASSERT_EQ(recorder->Shown().size(), 1u);
    EXPECT_EQ(recorder->Shown()[0].text, "翻訳種別が選択されていません。");
    EXPECT_EQ(recorder->Shown()[0].type, 0x201u);
    EXPECT_TRUE(CfileOpenTypeModel::OnOK(0));
    EXPECT_TRUE(CfileOpenTypeModel::OnOK(1));
    EXPECT_EQ(recorder->Shown().size(), 1u);
}

}  // namespace
