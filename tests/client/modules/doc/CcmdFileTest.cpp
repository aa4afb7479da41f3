/*
 * Tests opening and saving documents through CcmdFile on real files: encoding detection, pair
 * files, refusals, the window limit, scripts and the messages shown. CtestHost plays the program
 * around it: CcmdFile asks it for windows, script runs and file conversion, and it records those
 * requests and gives the answers a test has set. The test environment supplies the settings, the
 * folders and a recorder that keeps each message and takes queued replies to questions. Settings
 * are shared by reference, so a change in a test takes effect at the next command. Many cases also
 * check that no work file stays behind.
 */
#include "DocTestSupport.h"

#include "modules/data/CdataFileType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>

namespace fs = std::filesystem;
using namespace CdataFileType;

namespace {

// The program's windows as a list of documents; the last opened one is active.
class CtestHost : public IcmdFileHost
{
public:
    explicit CtestHost(CdataAppParam& s) : settings(s) {}

    CdataAppParam& GetSettings() override { return settings; }
    // A window matches only if direction, file type and path all agree. Paths are compared with
    // SamePath, so another spelling of the same file is found too. A hit also becomes the active
    // window, as if it had come to the front.
    CdocCore* FindOpenDocument(int direction, const std::string& path, int32_t type) override
    {
        for (auto& w : windows)
            if (w.core.GetDirection() == direction && w.core.m_nOriginalFileType == type &&
                CcmdFile::SamePath(w.core.m_strOriginalFile, path)) {
                active = &w;
                return &w.core;
            }
        return nullptr;
    }
    // Only the active window is ever offered, and only while its text is empty and its direction
    // fits. An empty window in the background is not reused.
    CdocCore* GetReusableDocument(int direction) override
    {
        return active && active->core.GetDirection() == direction && active->edit.IsEmpty() ? &active->core : nullptr;
    }
    // The window has to exist before its document can load the file, so it is added first and
    // taken away again if loading fails. The active pointer is set only after success; otherwise
    // it would point at a removed window.
    CdocCore* OpenNewDocument(int direction, const std::string& path) override
    {
        auto& w = windows.emplace_back(settings, direction);
        if (!w.core.OpenDocument(path)) {
            windows.pop_back();
            return nullptr;
        }
        active = &w;
        return &w.core;
    }
    CdocCore* NewDocument(int direction) override
    {
        auto& w = windows.emplace_back(settings, direction);
        active = &w;
        return &w.core;
    }
    CdocCore* GetActiveDocument() override { return active ? &active->core : nullptr; }
    // Counts one direction only, which is what gives each direction a window limit of its own.
    int GetChildFrameCount(int direction) override
    {
        return static_cast<int>(std::count_if(windows.begin(), windows.end(),
                                              [&](auto& w) { return w.core.GetDirection() == direction; }));
    }
    int RunScript(int direction, const CtoolScriptData& request) override
    {
        // The command line is kept as separate arguments, so a test can check each one without
        // parsing quotes.
        scripts.push_back(request.GetCommandLine(direction));
        return scriptAnswer;
    }
    // The source is never read, so any bytes will do as a PDF. A nonzero answer sets the error
    // text and writes no target; 0 writes convertedText to the target as UTF-8.
    int32_t ConvertTextFile(const std::string& source, const std::string& target, std::string& error) override
    {
        converted.push_back(source);
        if (convertAnswer != 0) {
            error = "pdftotext が見つかりません。";
            return convertAnswer;
        }
        WriteAll(target, Utf8To(65001, convertedText));
        return 0;
    }

    CdataAppParam& settings;
    // A list keeps its elements in place when it grows. The active pointer and the core pointers
    // handed to CcmdFile stay valid while more windows open, which a vector would not ensure.
    std::list<CtestDocWindow> windows;
    // Points into the list above, so it must be reset whenever the windows are cleared.
    CtestDocWindow* active = nullptr;
    std::vector<std::vector<std::string>> scripts;
    // Returned by every script run: 1 stands for success, and tests set 0 to make a script fail.
    int scriptAnswer = 1;
    int32_t convertAnswer = 0;
    std::string convertedText = EN1 " " EN2 "\n";
    std::vector<std::string> converted;
};

class CcmdFileTest : public ::testing::Test
{
protected:
    // The order of these three members matters. The host keeps a reference to the environment's
    // settings and the command object is built on the host, so each must be constructed before the
    // next and destroyed after it.
    CtestDocEnv env;
    CtestHost host{env.settings};
    CcmdFile cmd{host};

    CtestDocWindow& Active() { return *host.active; }
    CdocCore* Open(const fs::path& path, bool* failed = nullptr) { return cmd.OpenDocumentFile(path.string(), failed); }
};

TEST_F(CcmdFileTest, JapaneseTextInEveryEncodingOpensAsJapaneseToEnglishSentences)
{
    const std::string text = JA1 JA2 "\n";
    // The UTF-16 rows and one UTF-8 row start with a byte-order mark. The Shift-JIS, plain UTF-8
    // and EUC-JP rows have none, so their encoding has to be told from the bytes alone.
    struct Row
    {
        const char* file;
        std::string bytes;
    } rows[] = {
        {"sjis.txt", Utf8To(932, text)},
        {"utf8.txt", text},
        {"utf8bom.txt", "\xEF\xBB\xBF" + text},
        {"utf16le.txt", "\xFF\xFE" + Utf8To(1200, text)},
        {"utf16be.txt", "\xFE\xFF" + Utf8To(1201, text)},
        {"eucjp.txt", Utf8To(51932, text)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        WriteAll(env.File(row.file), row.bytes);
        // Starts as true so that the check below proves a good open clears it.
        bool failed = true;
        CdocCore* doc = Open(env.File(row.file), &failed);
        ASSERT_NE(doc, nullptr);
        EXPECT_FALSE(failed);
        EXPECT_EQ(doc->GetDirection(), 1);
        // Each sentence reads as original, bar, translation; nothing after the bar means not yet
        // translated.
        EXPECT_EQ(Active().Sentences(), (std::vector<std::string>{JA1 "|", JA2 "|"}));
        // The window's own path is the pair document beside the source, a.txt becoming a.jdh, so a
        // plain save does not overwrite the text file. The recent list still gets the file that
        // was opened.
        EXPECT_EQ(Active().frame.path, fs::path(env.File(row.file)).replace_extension(".jdh").string());
        EXPECT_EQ(Active().frame.recent.back(), env.File(row.file).string());
        EXPECT_TRUE(env.WorkFiles().empty());
    }
    // Every file got a window of its own, because the window before it already held text and could
    // not be reused.
    EXPECT_EQ(host.windows.size(), std::size(rows));
}

TEST_F(CcmdFileTest, UTF8TextThatStartsWithALongASCIIPartIsStillReadAsUTF8)
{
    std::string text;
    // More than 40,000 bytes of pure ASCII come before the first Japanese character. A check of
    // the start alone would find nothing that tells UTF-8 from Shift-JIS, and the end would then
    // decode wrongly.
    while (text.size() < 40000)
        text += "--option  An option of the program with a long description.\n";
    text += JA1 JA2 "\n";
    WriteAll(env.File("late.txt"), text);
    ASSERT_NE(Open(env.File("late.txt")), nullptr);
    const auto sentences = Active().Sentences();
    // The ASCII part may split into any number of sentences; only the last one matters here.
    ASSERT_GE(sentences.size(), 2u);
    EXPECT_EQ(sentences.back().rfind(JA1, 0), 0u) << "the Japanese at the end decoded as UTF-8";
}

TEST_F(CcmdFileTest, EnglishTextOpensEnglishToJapaneseAndPairFilesKeepTheirTranslations)
{
    WriteAll(env.File("en.txt"), EN1 " " EN2 "\n");
    ASSERT_NE(Open(env.File("en.txt")), nullptr);
    EXPECT_EQ(Active().core.GetDirection(), 0);
    EXPECT_EQ(Active().Sentences(), (std::vector<std::string>{EN1 "|", EN2 "|"}));
    // Read as it stands, the file names its window; the window saves to its pair document.
    EXPECT_EQ(Active().frame.title, "en.txt");
    // English originals get .edh where Japanese ones get .jdh.
    EXPECT_EQ(std::filesystem::path(Active().frame.path).filename(), "en.edh");

    WriteAll(env.File("pairs.csv"), "\"" JA1 "\",\"" EN1 "\"\n\"" JA2 "\",\"" EN2 "\"\n");
    ASSERT_NE(Open(env.File("pairs.csv")), nullptr);
    EXPECT_EQ(Active().Sentences(), (std::vector<std::string>{JA1 "|" EN1, JA2 "|" EN2}));
}

TEST_F(CcmdFileTest, TextWithACommaOnEveryLineOpensAsPairsOnlyWhenTheUserSaysSo)
{
    // English prose whose lines each hold a comma reads as two-field records too.
    const std::string text = "However, the cat slept.\nMeanwhile, the dog barked.\n";
    WriteAll(env.File("commas.txt"), text);
    // The reply is queued before the open, because the question comes up and is answered inside
    // that call.
    env.recorder->QueueAnswer(7);  // No
    ASSERT_NE(Open(env.File("commas.txt")), nullptr);
    ASSERT_FALSE(env.recorder->Shown().empty());
    EXPECT_EQ(env.recorder->Shown().front().type, 0x401u);
    EXPECT_NE(env.Texts().front().find("対訳ファイルとして開きますか"), std::string::npos);
    // After No, each line stays one sentence with its comma, and no translation is filled in.
    EXPECT_EQ(Active().Sentences(), (std::vector<std::string>{"However, the cat slept.|", "Meanwhile, the dog barked.|"}));

    // The same text goes into a second file, since a file that is already open would only have its
    // window brought forward and no question would be asked.
    WriteAll(env.File("commas2.txt"), text);
    env.recorder->Clear();
    env.recorder->QueueAnswer(6);  // Yes
    ASSERT_NE(Open(env.File("commas2.txt")), nullptr);
    // After Yes, the comma divides original from translation, and the blank that follows it is
    // dropped.
    EXPECT_EQ(Active().Sentences(), (std::vector<std::string>{"However|the cat slept.", "Meanwhile|the dog barked."}));

    // A file named as CSV is not asked about.
    WriteAll(env.File("named.csv"), text);
    // Cleared so that the loop below sees only the messages of this open.
    env.recorder->Clear();
    ASSERT_NE(Open(env.File("named.csv")), nullptr);
    for (const auto& t : env.Texts())
        EXPECT_EQ(t.find("開きますか"), std::string::npos) << t;
}

TEST_F(CcmdFileTest, FilePropertiesDescribeTheOriginalAndCountTheSentences)
{
    const std::string text = JA1 JA2 "\n";
    WriteAll(env.File("a.txt"), text);
    ASSERT_NE(Open(env.File("a.txt")), nullptr);
    const DdocFileDetail detail = Active().core.GetFileDetail();
    EXPECT_EQ(detail.nSentCount, 2);
    const auto rows = CdocFileDetail::SummaryRows(detail);
    ASSERT_EQ(rows.size(), 7u);
    // The name row shows the pair document first and the original file in brackets.
    EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"ファイル名", "a.jdh(a.txt)"}));
    EXPECT_EQ(rows[1].second, "テキストファイル");
    EXPECT_EQ(rows[2].second, env.File("").string());
    // The size is that of the UTF-8 file on disk, not of the Shift-JIS copy made while opening,
    // which would be shorter for the same text.
    EXPECT_EQ(rows[3].second, std::to_string(text.size()) + " バイト");
    EXPECT_EQ(rows[5].second.size(), 19u) << rows[5].second;
    const auto counts = CdocFileDetail::CountRows(detail);
    EXPECT_EQ(counts[0], (std::pair<std::string, std::string>{"文数", "2"}));
    EXPECT_EQ(counts[1].first, "行数");
    EXPECT_GE(std::stoi(counts[1].second), 2);

    // A window that holds no file yet shows nothing of a file.
    CtestDocWindow empty(env.settings, 0);
    const auto none = CdocFileDetail::SummaryRows(empty.core.GetFileDetail());
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](const auto& row) { return row.second.empty(); }));
    EXPECT_EQ(CdocFileDetail::FileTypeText(13), "訳文テキストファイル（ＣＳＶ）");
    EXPECT_EQ(CdocFileDetail::FileTypeText(42), "不明");
}

TEST_F(CcmdFileTest, OpenOutcomesLeaveNoWorkFile)
{
    WriteAll(env.File("a.txt"), JA1 "\n");
    ASSERT_NE(Open(env.File("a.txt")), nullptr);

    // The same file, named another way, is already open: its window comes to the front.
    fs::create_directories(env.File("sub"));
    env.recorder->Clear();
    ASSERT_NE(Open(env.File("sub/../a.txt")), nullptr);
    EXPECT_EQ(host.windows.size(), 1u);
    EXPECT_EQ(env.Texts(), std::vector<std::string>{"既に開かれています。"});

    // A converter that fails: its reason, then the open fails; no window.
    WriteAll(env.File("doc.pdf"), "%PDF-1.4 not really");
    // Any answer but 0 makes the converter fail.
    host.convertAnswer = 2;
    env.recorder->Clear();
    bool failed = false;
    EXPECT_EQ(Open(env.File("doc.pdf"), &failed), nullptr);
    EXPECT_TRUE(failed);
    EXPECT_EQ(env.Texts(), std::vector<std::string>{"pdftotext が見つかりません。"});
    EXPECT_EQ(host.windows.size(), 1u);

    // A converter that works: the text of the document.
    host.convertAnswer = 0;
    // The same file opens now. The failed try left no window and no entry that could pass for an
    // open document.
    ASSERT_NE(Open(env.File("doc.pdf")), nullptr);
    EXPECT_EQ(Active().Sentences(), (std::vector<std::string>{EN1 "|", EN2 "|"}));
    // Converted text is titled by its pair document, unlike a text file read as it stands, which
    // keeps its own name.
    EXPECT_EQ(Active().frame.title, "doc.edh");

    // Page ends as a converter marks them: the last one adds no empty sentence.
    host.convertedText = EN1 "\n\f" EN2 "\n\f";
    WriteAll(env.File("pages.pdf"), "%PDF-1.4 not really");
    ASSERT_NE(Open(env.File("pages.pdf")), nullptr);
    EXPECT_EQ(Active().Sentences(), (std::vector<std::string>{EN1 "|", EN2 "|"}));

    // Characters that Shift-JIS cannot hold: a notice, and the rest opens.
    WriteAll(env.File("emoji.txt"), JA1 "\xF0\x9F\x98\x80" JA2 "\n");
    env.recorder->Clear();
    ASSERT_NE(Open(env.File("emoji.txt")), nullptr);
    EXPECT_TRUE(std::any_of(env.recorder->Shown().begin(), env.recorder->Shown().end(),
                            [](const CmsgRequest& r) { return r.type == 0x201u; }));
    EXPECT_EQ(Active().Sentences().size(), 2u);

    // Window limit.
    env.settings.GetFileSetting().MultiBootMax = 0;
    WriteAll(env.File("b.txt"), JA2 "\n");
    env.recorder->Clear();
    EXPECT_EQ(Open(env.File("b.txt"), &failed), nullptr);
    EXPECT_EQ(env.recorder->ShownIds().back(), 42003u);
    int already = 0;
    env.recorder->Clear();
    // Called directly, the open process returns 0 and reports twice: first the limit, then the
    // failed read. The limit is therefore the last message but one.
    EXPECT_EQ(cmd.execOpenProcess(1, kText, env.File("b.txt").string(), {}, {}, {}, already, 0), 0);
    EXPECT_EQ(env.Texts().back(), "読み込みに失敗しました。");
    const auto ids = env.recorder->ShownIds();
    EXPECT_EQ(ids.end()[-2], 42003u) << "the limit, then the failure";
    EXPECT_TRUE(env.WorkFiles().empty());
}

TEST_F(CcmdFileTest, NewDocumentsFromTheMenuKeepTheWindowLimit)
{
    struct Row
    {
        // Two of the three menu commands create a document of direction 1, so the command id and
        // the direction have to be listed separately.
        int id;
        int direction;
    } rows[] = {{36101, 0}, {36102, 1}, {38210, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // Each row starts without windows, and the active pointer is reset along with them because
        // it would otherwise point at a destroyed one.
        host.windows.clear();
        host.active = nullptr;
        // With a limit of one, the window count runs 1, still 1 after the refusal, 2 with the
        // other direction, and 3 once the limit is lifted.
        env.settings.GetFileSetting().MultiBootMax = 1;
        env.recorder->Clear();
        // These menu commands need no parameter block, so null is passed.
        cmd.Execute(row.id, nullptr);
        ASSERT_EQ(host.windows.size(), 1u);
        EXPECT_EQ(host.windows.back().core.GetDirection(), row.direction);
        // The limit of one window of the direction is reached: a notice, no second window.
        cmd.Execute(row.id, nullptr);
        EXPECT_EQ(host.windows.size(), 1u);
        ASSERT_FALSE(env.recorder->ShownIds().empty());
        EXPECT_EQ(env.recorder->ShownIds().back(), 42003u);
        // The other direction has room of its own; no limit lets any number open.
        cmd.Execute(row.direction == 0 ? 36102 : 36101, nullptr);
        EXPECT_EQ(host.windows.size(), 2u);
        env.settings.GetFileSetting().MultiBootMax = -1;
        cmd.Execute(row.id, nullptr);
        EXPECT_EQ(host.windows.size(), 3u);
    }
}

TEST_F(CcmdFileTest, BadFilesAreRefusedWithoutAWindow)
{
    // The start of a program file: headers, zeros and control bytes.
    std::string binary = ReadAll("/proc/self/exe").substr(0, 4096);
    WriteAll(env.File("binary.txt"), binary);
    // The same bytes get a text name and a binary name, which shows that the refusal rests on the
    // content and not on the extension.
    WriteAll(env.File("binary.bin"), binary);
    struct Row
    {
        const char* file;
        std::string message;
    } rows[] = {{"missing.txt", "ファイルを開けません。"},
                {"binary.txt", "バイナリデータを含むファイルは読み込めません。"},
                {"binary.bin", "バイナリデータを含むファイルは読み込めません。"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        env.recorder->Clear();
        bool failed = false;
        EXPECT_EQ(Open(env.File(row.file), &failed), nullptr);
        EXPECT_TRUE(failed) << "the recent-file entry goes";
        ASSERT_FALSE(env.recorder->Shown().empty());
        // Only part of the message is compared, and only the last one shown.
        EXPECT_NE(env.Texts().back().find(row.message), std::string::npos) << env.Texts().back();
    }
    EXPECT_TRUE(host.windows.empty());
    EXPECT_TRUE(env.WorkFiles().empty());
}

TEST_F(CcmdFileTest, AnEmptyWindowOfTheDirectionTakesTheFile)
{
    auto& empty = host.windows.emplace_back(env.settings, 1);
    // The host offers only its active window for reuse, so the empty one has to be made active
    // first.
    host.active = &empty;
    WriteAll(env.File("a.txt"), JA1 "\n");
    // Comparing addresses proves that the file went into the existing window and not into a new
    // one of the same content.
    ASSERT_EQ(Open(env.File("a.txt")), &empty.core);
    EXPECT_EQ(host.windows.size(), 1u);
    EXPECT_EQ(empty.Sentences(), std::vector<std::string>{JA1 "|"});
}

TEST_F(CcmdFileTest, AFailedInputScriptFailsTheOpenAndTakesNoOtherWindow)
{
    // This window is empty and active but has the other direction. The failing open must neither
    // load into it nor put its file name there.
    auto& other = host.windows.emplace_back(env.settings, 0);
    host.active = &other;
    WriteAll(env.File("a.txt"), JA1 "\n");
    host.scriptAnswer = 0;
    int already = 0;
    // The input script is the sixth argument. It runs during the open, and its failure makes the
    // whole call return 0.
    EXPECT_EQ(cmd.execOpenProcess(1, kText, env.File("a.txt").string(), {}, {}, "/s/in.js", already, 0), 0);
    EXPECT_EQ(env.Texts().back(), "読み込みに失敗しました。");
    EXPECT_TRUE(other.core.m_strOriginalFile.empty());
    ASSERT_EQ(host.scripts.size(), 1u);
    ASSERT_EQ(host.scripts[0].size(), 8u);
    // The first six arguments are fixed text and are compared as a block. The two paths after them
    // are checked one by one, because only the folder of the work copy is known beforehand.
    EXPECT_EQ(std::vector<std::string>(host.scripts[0].begin(), host.scripts[0].begin() + 6),
              (std::vector<std::string>{"/s/in.js", "/ST:1", "/PID:Brennic.App.4", "/TK:JE", "/DT:New", "/IF:text"}));
    EXPECT_EQ(fs::path(host.scripts[0][6]).parent_path(), env.Work()) << "the Shift-JIS copy of the UTF-8 file";
    EXPECT_EQ(host.scripts[0][7], env.File("a.txt").string()) << "the file the user chose";
    // The copy made for the script is removed even though the open failed.
    EXPECT_TRUE(env.WorkFiles().empty());
}

class CcmdFileSaveTest : public CcmdFileTest
{
protected:
    void SetUp() override
    {
        // The save tests start from a window that already holds translations. If this open fails,
        // the fatal check stops the test before its body runs.
        WriteAll(env.File("p.txt"), PAIRS);
        ASSERT_NE(Open(env.File("p.txt")), nullptr);
        // Messages shown while opening are dropped, so that the tests count only those of the
        // save.
        env.recorder->Clear();
    }
    int Save(const fs::path& target, int32_t type, int32_t codePage = 0, const std::string& post = {},
             const std::string& output = {})
    {
        // The save process takes the file type from the settings and receives only its name as an
        // argument, so the type must be set before each call.
        env.settings.SetCurrentFileType(type);
        // The script that runs a filter is passed only together with a filter. A code page of 0
        // names no particular encoding.
        return cmd.execSaveProcess(1, target.string(), post, post.empty() ? "" : "/s/runner.js", output,
                                   GetFileTypeName(type), codePage);
    }
};

TEST_F(CcmdFileSaveTest, EachSaveTypeReportsItsMessageAndOnlyThePairDocumentCountsAsSaved)
{
    // Each row gives the message its save must end with and whether the document still counts as
    // modified. An export writes a copy, so the unsaved changes remain; only the pair document
    // clears the mark. The last type cannot be saved at all and ends in the failure message.
    struct Row
    {
        int32_t type;
        const char* file;
        unsigned message;
        bool stillModified;
        const char* says = "";
    } rows[] = {
        {kPairDoc, "p.jdh", 40012, false},
        {kPairText, "out.txt", 40009, true},
        {kCsv, "out.csv", 40009, true},
        {kTranslationText, "tra.txt", 40009, true},
        {kHtml, "out.html", 41203, true, "HTML"},
        {kText, "x.txt", 40230, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        // Set again for every row, because the first one, the pair document, clears it.
        Active().edit.SetModified(true);
        env.recorder->Clear();
        EXPECT_EQ(Save(env.File(row.file), row.type), row.message == 40230 ? 0 : 1);
        EXPECT_EQ(env.recorder->ShownIds().back(), row.message);
        // One notice per save: the writer inside the save does not report as well.
        const auto ids = env.recorder->ShownIds();
        // Counts the listed save results among all messages. A writer that reported its own
        // success beside the outer message would make this 2.
        EXPECT_EQ(std::count_if(ids.begin(), ids.end(),
                                [](unsigned id) {
                                    return id == 40007 || id == 40009 || id == 40011 || id == 40012 ||
                                           id == 40014 || id == 41203 || id == 42105 || id == 40230;
                                }),
                  1);
        for (const auto& shown : env.recorder->Shown()) {
            if (row.message != 40230) {
                EXPECT_EQ(shown.type & 0xF00u, 0x100u) << "nothing but notices, such as a file that cannot be opened: "
                                                         << shown.text;
            }
        }
        EXPECT_NE(env.Texts().back().find(row.says), std::string::npos) << env.Texts().back();
        EXPECT_EQ(Active().core.IsModified(), row.stillModified);
        // Save had just set the export type, so finding the pair type here shows that the export
        // put it back. Otherwise the next plain save would write an export again.
        if (row.stillModified && row.message != 40230) {
            EXPECT_EQ(env.settings.GetCurrentFileType(), kPairDoc) << "an export leaves the pair-document type";
        }
    }
    // Five other saves came after the pair document, and none of them moved the window to its own
    // target.
    EXPECT_EQ(Active().frame.path, env.File("p.jdh").string()) << "the pair document is the window's file now";
    EXPECT_NE(CmsgApi::LoadString(42105).find("TMX"), std::string::npos) << "the exchange file's message";
    EXPECT_TRUE(env.WorkFiles().empty());
}

TEST_F(CcmdFileSaveTest, TextGoesOutInTheChosenEncoding)
{
    // UTF-8 output starts with a byte-order mark, while the EUC-JP and Shift-JIS files are
    // compared whole and so must have none.
    ASSERT_EQ(Save(env.File("o.txt"), kOriginalText, 65001), 1);
    EXPECT_EQ(ReadAll(env.File("o.txt")), "\xEF\xBB\xBF" JA1 JA2);
    ASSERT_EQ(Save(env.File("o-euc.txt"), kOriginalText, 51932), 1);
    EXPECT_EQ(ReadAll(env.File("o-euc.txt")), Utf8To(51932, JA1 JA2));
    ASSERT_EQ(Save(env.File("o-sjis.txt"), kOriginalText, 932), 1);
    EXPECT_EQ(ReadAll(env.File("o-sjis.txt")), Utf8To(932, JA1 JA2));
    ASSERT_EQ(Save(env.File("o-utf16.txt"), kOriginalText, 1200), 1);
    // The first two bytes, where UTF-16 has its byte-order mark, are skipped, and the rest must
    // match exactly.
    EXPECT_EQ(ReadAll(env.File("o-utf16.txt")).substr(2), Utf8To(1200, JA1 JA2));
    EXPECT_TRUE(env.WorkFiles().empty());
}

TEST_F(CcmdFileSaveTest, APairTextSavedWithATitleGetsItsHtmlPageInTheOutputEncoding)
{
    env.settings.SetCurrentFileType(kPairText);
    const fs::path page = env.Work() / "tra_view_je.html";
    // The last two arguments are the page title and the page's path; together they ask for an HTML
    // page beside the normal output.
    ASSERT_EQ(cmd.execSaveProcess(1, env.File("out.txt").string(), {}, {}, {}, "OUT", 65001, "out <1>.txt",
                                  page.string()),
              1);
    const std::string html = ReadAll(page);
    // The angle brackets of the title must come out escaped, or the browser would take the 1
    // between them for a tag.
    EXPECT_NE(html.find("charset=UTF-8\">\r\n<title>out &lt;1&gt;.txt</title>"), std::string::npos) << html;
    EXPECT_NE(html.find("<th>原文</th><th>訳文</th>"), std::string::npos) << "converted out of Shift-JIS";
    EXPECT_NE(html.find("<td width=50%>\r\n" JA1 "\r\n</td>"), std::string::npos) << html;
    EXPECT_NE(html.find(EN2), std::string::npos);
    EXPECT_TRUE(fs::exists(env.File("out.txt")));

    // US-ASCII output: the page names Shift-JIS instead; another type or no title writes no page.
    fs::remove(page);
    // The export above put the type back to the pair document, so it has to be chosen again before
    // every save.
    env.settings.SetCurrentFileType(kPairText);
    ASSERT_EQ(cmd.execSaveProcess(1, env.File("ascii.txt").string(), {}, {}, {}, "out", 20127, "t", page.string()), 1);
    EXPECT_NE(ReadAll(page).find("charset=Shift_JIS"), std::string::npos) << ReadAll(page);
    fs::remove(page);
    env.settings.SetCurrentFileType(kTranslationText);
    ASSERT_EQ(cmd.execSaveProcess(1, env.File("tra.txt").string(), {}, {}, {}, "tra", 0, "t", page.string()), 1);
    env.settings.SetCurrentFileType(kPairText);
    ASSERT_EQ(cmd.execSaveProcess(1, env.File("notitle.txt").string(), {}, {}, {}, "out", 0, {}, page.string()), 1);
    // One check covers both saves before it: the first had a title but the wrong type, the second
    // the right type but no title. Neither may write the page.
    EXPECT_FALSE(fs::exists(page));
}

TEST_F(CcmdFileSaveTest, ScriptsGetEachArgumentWholeAndTheirFailureIsReported)
{
    // Blanks, quotes and a line break are all legal in a Linux file name. A command joined into
    // one string and split again would break this name into pieces.
    const fs::path odd = env.File("my \"odd\"\nname.txt");
    ASSERT_EQ(Save(odd, kOriginalText, 0, "/filters/post one.flt"), 1);
    ASSERT_EQ(host.scripts.size(), 1u);
    const auto& argv = host.scripts[0];
    ASSERT_GE(argv.size(), 3u);
    // Counted from the end, because the filter and the target hold fixed places there.
    EXPECT_EQ(argv[argv.size() - 3], "/filters/post one.flt");
    EXPECT_EQ(argv.back(), odd.string()) << "one argument, blanks, quotes and line break included";
    EXPECT_TRUE(env.WorkFiles().empty());

    // A failing post-filter: the save fails and the unfiltered output is kept and named.
    host.scriptAnswer = 0;
    env.recorder->Clear();
    EXPECT_EQ(Save(env.File("f.txt"), kOriginalText, 0, "/filters/post.flt"), 0);
    // The one file left in the work folder is the output as it was before the filter. It is kept
    // on purpose so that the text is not lost, and the message tells the user where it is.
    ASSERT_EQ(env.WorkFiles().size(), 1u);
    EXPECT_EQ(env.recorder->ShownIds().back(), 40230u);
    EXPECT_NE(env.recorder->Shown().back().text.find(env.WorkFiles()[0]), std::string::npos);
    // The target appears only after the filter has succeeded, so a failure does not leave a
    // half-finished file there.
    EXPECT_FALSE(fs::exists(env.File("f.txt")));

    // A failing output script.
    env.recorder->Clear();
    // Here no filter is given and the output script itself fails. The script stands first in its
    // command line, with the blank in its name intact.
    EXPECT_EQ(Save(env.File("g.txt"), kOriginalText, 0, {}, "/s/out script.js"), 0);
    EXPECT_EQ(env.recorder->ShownIds().back(), 40230u);
    EXPECT_EQ(host.scripts.back()[0], "/s/out script.js");
}

}  // namespace

namespace {

TEST_F(CcmdFileTest, CommandBlocksOpenAndRefuseWhatIsTooShort)
{
    WriteAll(env.File("a.txt"), JA1 "\n");
    DcmdFileParam file;
    // The first word is the direction and the second the file type; the first string is the path.
    file.wordArray = {1, kText, 0};
    file.stringArray = {env.File("a.txt").string(), "", "", ""};
    DcmdParam param;
    // Slot 10 carries the address of the block as an integer, so the block must outlive the call.
    // Slot 11 receives whether the command was carried out, and the outcome of the open goes into
    // the block's result.
    param[10] = reinterpret_cast<intptr_t>(&file);
    cmd.Execute(36163, &param);
    EXPECT_EQ(param[11], 1);
    EXPECT_EQ(file.result, 0);
    // The same block is sent again. The file is open by now, and the result turns from 0 to -1
    // while no second window appears.
    cmd.Execute(36163, &param);
    EXPECT_EQ(file.result, -1) << "already open";

    DcmdFileParam shortBlock;
    // One word where the open command above was given three: the block must be refused before
    // anything is read past its end.
    shortBlock.wordArray = {1};
    param[10] = reinterpret_cast<intptr_t>(&shortBlock);
    // Preset to 7, a value the command does not give, so that the 0 below must have been written
    // by it.
    param[11] = 7;
    cmd.Execute(36164, &param);
    EXPECT_EQ(param[11], 0);
    EXPECT_EQ(host.windows.size(), 1u);
}

}  // namespace
