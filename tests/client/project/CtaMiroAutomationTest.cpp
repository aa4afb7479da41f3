// The automation objects on a private bus, driven as a script drives them, over a fake program.

#include "AppTestHome.h"
#include "CtaMiroAppDoc.h"
#include "CtaMiroTool.h"
#include "ItaMiroAutoHost.h"
#include "TestDBus.h"
#include "automation/CautoServer.h"
#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"
#include "process/Cprocess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

using automation::CautoServer;

namespace {

// An element of a D-Bus bus name may not begin with a digit. The class is registered as
// "Brennic.App.4" in SetUp, and clients address it as "Brennic.App._4".
constexpr const char* kBus = "Brennic.App._4";
constexpr const char* kApp = "Brennic.Automation.App";
constexpr const char* kTool = "Brennic.Automation.Tool";
constexpr const char* kWin = "Brennic.Automation.Window";

// Stands in for a document window. Most calls just answer success; those that tests need to
// observe write to the log, which belongs to the FakeHost, so their order can be compared with the
// host's own entries.
struct FakeDoc : ItaMiroScriptDoc {
    explicit FakeDoc(int direction, std::vector<std::string>* log) : direction(direction), log(log) {}
    bool IsOpen() const override { return open; }
    int GetDirection() const override { return direction; }
    int16_t IsModified() override { return modified; }
    void SetModified(int16_t m) override { modified = m; }
    std::string GetTitle() override { return title; }
    void SetTitle(const std::string& t) override { title = t; }
    // An int32 prints without a type prefix, so this arrives over the bus as "(<7>,)", while an
    // int16 would show its type.
    int32_t GetSentCount() override { return 7; }
    int16_t Load(const std::string& f, const std::string& k, int16_t) override
    {
        log->push_back("load " + f + " " + k);
        return 1;
    }
    int16_t Save(const std::string&, const std::string&) override { return 1; }
    void Close() override { open = false; }
    int16_t Translate() override { return 1; }
    int16_t LoadPair(const std::string&, const std::string&) override { return 1; }
    int16_t LoadLine(const std::string&, int16_t) override { return 1; }
    int16_t CopyClipToFile(const std::string&) override { return 1; }
    int16_t CopyFileToClip(const std::string&) override { return 1; }
    int16_t IsEmptyClip() override { return 1; }
    // Keeps the plain pointer so that a test can see whether an application object is attached: it
    // is set once trpDoc has handed the document out and null again after trmExit(0).
    void SetAppDoc(CtaMiroAppDoc* a) override { appDoc = a; }
    void ActivateFrame() override { log->push_back("activate " + title); }
    // Unlike Close, this leaves a log entry, so a test can tell that the window was closed through
    // its frame.
    void CloseFrame() override
    {
        log->push_back("close " + title);
        open = false;
    }

    int direction;
    std::vector<std::string>* log;
    bool open = true;
    int16_t modified = 0;
    std::string title;
    CtaMiroAppDoc* appDoc = nullptr;
};

// Plays the program behind the automation objects. What the objects ask for ends up in plain
// fields and in the log, and tests set active, frames and automationStart directly to put the
// program into a given state.
struct FakeHost : ItaMiroAutoHost {
    explicit FakeHost(CdataAppParam& s) : settings(s) {}
    CdataAppParam& GetSettings() override { return settings; }
    bool IsAutomationStart() const override { return automationStart; }
    bool IsMainWindowShown() override { return shown; }
    void ShowMainWindow(bool show) override { shown = show; }
    void RestoreMainWindowIfMinimized() override {}
    void ShowTrayIcon(bool show) override { log.push_back(show ? "tray on" : "tray off"); }
    void SetStatusText(const std::string& text) override { status = text; }
    std::shared_ptr<ItaMiroScriptDoc> NewScriptDocument(int direction) override
    {
        // A negative maximum means no limit. With a maximum of 2, a third request for the same
        // direction gets null, and because the check comes first, it uses up neither a title
        // number nor a frame.
        if (settings.GetFileSetting().MultiBootMax >= 0 && frames[direction] >= settings.GetFileSetting().MultiBootMax)
            return nullptr;
        auto doc = std::make_shared<FakeDoc>(direction, &log);
        // The number runs across both directions, so the first document is 無題-1 whatever its kind.
        doc->title = "無題-" + std::to_string(++made);
        // Closing a fake document does not lower this count; tests that need another value write
        // it themselves.
        ++frames[direction];
        docs.push_back(doc);
        return doc;
    }
    std::shared_ptr<ItaMiroScriptDoc> GetActiveScriptDocument() override { return active; }
    int CountVisibleChildFrames(int direction) override { return frames[direction]; }
    int GetActiveChildDirection() override { return active ? active->GetDirection() : -1; }
    // The application object turns this text into the number 102 for trmGetVersion.
    std::string GetVersionText() override { return "1.02"; }
    std::string ScriptFileDialog(int, bool, const std::string&, const std::string&, const std::string&,
                                 const std::string&, const std::string&, int&, int32_t&) override
    {
        return {};
    }

    CdataAppParam& settings;
    bool automationStart = false;
    bool shown = false;
    std::string status;
    // Indexed by direction: 0 is EJ and 1 is JE.
    int frames[2] = {0, 0};
    int made = 0;
    std::vector<std::string> log;
    // Holds on to each document made, so a test can still inspect one after the automation object
    // has let it go.
    std::vector<std::shared_ptr<FakeDoc>> docs;
    std::shared_ptr<ItaMiroScriptDoc> active;
};

// Works on any reply with one quoted text, so it also reads the file name that trmGetTempName
// returns as a plain string. A failed call gives "", while an absent object gives "/".
std::string pathOf(const BusReply& reply)
{
    const auto a = reply.value.find('\'');
    const auto b = reply.value.rfind('\'');
    return a == std::string::npos || b <= a ? "" : reply.value.substr(a + 1, b - a - 1);
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before the next bus call reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Server and client live in the same process but talk through the private bus, so the tests see
// replies, error names and printed types just as a script does. Tests prepare the host's fields,
// make calls through the short helpers and then check both the reply and what reached the host.
class CtaMiroAutomationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = std::make_unique<CdataAppParam>(home.ProgramFolder());
        // The settings must be loaded first, because the host keeps a reference to them and the
        // objects read paths and limits from them.
        ASSERT_TRUE(settings->Init()) << settings->GetInitErrorText();
        host = std::make_unique<FakeHost>(*settings);
        std::string error;
        ASSERT_TRUE(server.Connect(bus.Address(), &error)) << error;
        // The factory runs for each CreateObject and passes on the document that is active at that
        // moment. A test that wants an active document taken must therefore set host->active
        // before it calls create().
        ASSERT_TRUE(server.AddClass(
            "Brennic.App.4",
            [this] { return std::make_shared<CtaMiroAppDoc>(*host, host->GetActiveScriptDocument()); }, &error))
            << error;
        client = std::make_unique<BusClient>(bus.Address());
    }
    // The client goes first, while the server and the host behind its objects still exist.
    void TearDown() override { client.reset(); }

    std::string create()
    {
        return pathOf(client->Call(kBus, "/", CautoServer::kRootInterface, "CreateObject"));
    }
    BusReply get(const std::string& path, const char* itf, const char* name) { return client->Get(kBus, path, itf, name); }
    BusReply set(const std::string& path, const char* itf, const char* name, GVariant* v)
    {
        return client->Set(kBus, path, itf, name, v);
    }
    BusReply call(const std::string& path, const char* itf, const char* method, GVariant* params = nullptr)
    {
        return client->Call(kBus, path, itf, method, params);
    }
    std::string tool(const std::string& app) { return pathOf(get(app, kApp, "trpTool")); }

    // Members are destroyed in reverse order. The server comes after the settings and the host
    // because its factory uses the host, and the bus and the home folder outlast them all.
    AppTestHome home;
    TestBus bus;
    std::unique_ptr<CdataAppParam> settings;
    std::unique_ptr<FakeHost> host;
    CautoServer server;
    std::unique_ptr<BusClient> client;
};

}  // namespace

TEST_F(CtaMiroAutomationTest, TheApplicationObjectsPropertiesAndMethods)
{
    const std::string app = create();
    ASSERT_FALSE(app.empty());
    struct Case {
        const char* what;
        BusReply reply;
        const char* value;
        const char* error;
    };
    const std::string sys = settings->GetPath().m_strSystemPath;
    // The initialisers run from top to bottom while the array is built, so each row sees the state
    // left by the rows above it, and the loop only compares finished replies. Moving a row changes
    // its result: "kind unchanged" proves that the refused "xx" left the "JE" set two calls
    // earlier.
    Case cases[] = {
        {"new kind", get(app, kApp, "trpKind"), "(<'ej'>,)", ""},
        {"new doc type", get(app, kApp, "trpDocType"), "(<'new'>,)", ""},
        {"kind JE", set(app, kApp, "trpKind", g_variant_new_string("JE")), "()", ""},
        {"kind stored as given", get(app, kApp, "trpKind"), "(<'JE'>,)", ""},
        {"kind xx", set(app, kApp, "trpKind", g_variant_new_string("xx")), "", "Brennic.Automation.Error.E1001"},
        {"kind unchanged", get(app, kApp, "trpKind"), "(<'JE'>,)", ""},
        {"doc type Opened", set(app, kApp, "trpDocType", g_variant_new_string("Opened")), "()", ""},
        {"doc type old", set(app, kApp, "trpDocType", g_variant_new_string("old")), "",
         "Brennic.Automation.Error.E1002"},
        {"put trpSysDir", set(app, kApp, "trpSysDir", g_variant_new_string("/tmp/")), "",
         "org.freedesktop.DBus.Error.PropertyReadOnly"},
        {"version", call(app, kApp, "trmGetVersion"), "(uint16 102,)", ""},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.reply.value, c.value) << c.what;
        EXPECT_EQ(c.reply.error, c.error) << c.what << ": " << c.reply.message;
    }
    // The table compares only error names, so the message text is checked with one more refused
    // call.
    const BusReply bad = set(app, kApp, "trpKind", g_variant_new_string("xx"));
    EXPECT_EQ(bad.message, "指定された翻訳種別は無効です");
    // The folders end in their separator.
    const std::string sysDir = get(app, kApp, "trpSysDir").value;
    EXPECT_NE(sysDir.find(sys), std::string::npos);
    // The last five characters of a printed string property are the final character of the text
    // and then '>,). Here that final character must be the slash.
    EXPECT_EQ(sysDir.substr(sysDir.size() - 5), "/'>,)");
}

TEST_F(CtaMiroAutomationTest, TheDocumentIsTheSameUntilExitClosesItsOwnWindow)
{
    const std::string app = create();
    const std::string first = pathOf(get(app, kApp, "trpDoc"));
    ASSERT_NE(first, "/");
    EXPECT_EQ(pathOf(get(app, kApp, "trpDoc")), first);
    // Two reads of trpDoc made just one document.
    ASSERT_EQ(host->docs.size(), 1u);
    EXPECT_EQ(host->docs[0]->appDoc != nullptr, true);
    EXPECT_EQ(get(first, "Brennic.Automation.Doc", "trpTitle").value, "(<'無題-1'>,)");
    EXPECT_EQ(call(first, "Brennic.Automation.Doc", "trmLoad", g_variant_new("(ssn)", "/t/a b.txt", "text", 0)).value,
              "(int16 1,)");
    EXPECT_EQ(get(first, "Brennic.Automation.Doc", "trpSentCount").value, "(<7>,)");

    // The user activates another window meanwhile: trmExit(0) still closes the script's own.
    auto other = host->NewScriptDocument(1);
    // The host returns the interface, which has no title field, so the fake type is needed here.
    static_cast<FakeDoc&>(*other).title = "other";
    host->active = other;
    // The log is emptied so that the comparison below covers trmExit alone. As it compares the
    // whole list, it also proves that "other" was neither closed nor activated.
    host->log.clear();
    EXPECT_TRUE(call(app, kApp, "trmExit", g_variant_new("(n)", 0)).ok());
    EXPECT_EQ(host->log, std::vector<std::string>{"close 無題-1"});
    EXPECT_TRUE(other->IsOpen());
    // The closed document is still held by the host's list, so its back pointer can be read. It
    // must be cleared, or the document would point to an object that no longer owns it.
    EXPECT_EQ(host->docs[0]->appDoc, nullptr);

    // After trmExit(0) the object has no document, and since trpDocType is still "new", the next
    // read makes another.
    const std::string second = pathOf(get(app, kApp, "trpDoc"));
    EXPECT_NE(second, first);
    EXPECT_NE(second, "/");
    // trmExit with another value keeps the document and takes the icon away.
    host->log.clear();
    EXPECT_TRUE(call(app, kApp, "trmExit", g_variant_new("(n)", 1)).ok());
    EXPECT_EQ(host->log, std::vector<std::string>{"tray off"});
    EXPECT_EQ(pathOf(get(app, kApp, "trpDoc")), second);
}

TEST_F(CtaMiroAutomationTest, AnOpenedDocumentMustHaveTheDirectionAsked)
{
    auto je = host->NewScriptDocument(1);
    // Must come before create(), because the object takes the active document when it is made and
    // not when trpDoc is read.
    host->active = je;
    const std::string app = create();
    ASSERT_TRUE(set(app, kApp, "trpDocType", g_variant_new_string("opened")).ok());
    // The object still has its initial kind "ej" while the active document is JE. The mismatch is
    // reported when trpDoc is read and not when trpDocType is set, and the object stays usable:
    // once the kind is corrected, the same read succeeds.
    const BusReply wrong = get(app, kApp, "trpDoc");
    EXPECT_EQ(wrong.error, "Brennic.Automation.Error.E1003");
    EXPECT_EQ(wrong.message, "指定されたドキュメントの種類が違います");
    ASSERT_TRUE(set(app, kApp, "trpKind", g_variant_new_string("je")).ok());
    EXPECT_NE(pathOf(get(app, kApp, "trpDoc")), "/");
    EXPECT_EQ(host->docs.size(), 1u);  // taken, not made

    // Without an active document at creation there is none to take.
    host->active.reset();
    // The object made earlier keeps its document; only one created after the reset has none. The
    // answer is then "/" and not an error.
    const std::string lonely = create();
    ASSERT_TRUE(set(lonely, kApp, "trpDocType", g_variant_new_string("opened")).ok());
    EXPECT_EQ(pathOf(get(lonely, kApp, "trpDoc")), "/");
}

TEST_F(CtaMiroAutomationTest, TheWindowLimitStopsNewDocuments)
{
    const std::string app = create();
    // The limit is changed under an existing object, which works because trpLimitDoc looks at the
    // settings and the frame count on each read. With -1 even 40 windows are within the limit;
    // with 2, one window gives 0 and two give 1.
    settings->GetFileSetting().MultiBootMax = -1;
    host->frames[0] = 40;
    EXPECT_EQ(get(app, kApp, "trpLimitDoc").value, "(<int16 0>,)");
    settings->GetFileSetting().MultiBootMax = 2;
    host->frames[0] = 1;
    EXPECT_EQ(get(app, kApp, "trpLimitDoc").value, "(<int16 0>,)");
    host->frames[0] = 2;
    EXPECT_EQ(get(app, kApp, "trpLimitDoc").value, "(<int16 1>,)");
    // The limit counts the object's direction only.
    ASSERT_TRUE(set(app, kApp, "trpKind", g_variant_new_string("je")).ok());
    EXPECT_EQ(get(app, kApp, "trpLimitDoc").value, "(<int16 0>,)");
    ASSERT_TRUE(set(app, kApp, "trpKind", g_variant_new_string("ej")).ok());
    // At the limit the reply is a valid "/" and not an error, for which pathOf would give "".
    EXPECT_EQ(pathOf(get(app, kApp, "trpDoc")), "/");
}

TEST_F(CtaMiroAutomationTest, TheWindowObjectShowsAndWrites)
{
    const std::string app = create();
    const std::string win = pathOf(get(app, kApp, "trpWindow"));
    // Repeated reads give the same window object, so a script may keep its path.
    EXPECT_EQ(pathOf(get(app, kApp, "trpWindow")), win);
    EXPECT_EQ(get(win, kWin, "trpVisible").value, "(<int16 0>,)");
    ASSERT_TRUE(set(win, kWin, "trpVisible", g_variant_new_int16(1)).ok());
    // Looks at the host itself, which shows that the property reached the main window and was not
    // just stored in the object.
    EXPECT_TRUE(host->shown);
    ASSERT_TRUE(call(win, kWin, "trmIndicateStatus", g_variant_new("(s)", "翻訳中 3/10")).ok());
    EXPECT_EQ(host->status, "翻訳中 3/10");
}

TEST_F(CtaMiroAutomationTest, TheToolChecksConvertsAndRunsScripts)
{
    const std::string app = create();
    const std::string t = tool(app);
    ASSERT_NE(t, "/");
    const auto dir = home.Root();
    std::string sjis;
    // The Shift-JIS bytes are made from the UTF-8 literal, so this source file can stay in one
    // encoding.
    ASSERT_TRUE(codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, "これは日本語の文章です。\n", sjis));
    writeFile(dir / "sjis.txt", sjis);
    writeFile(dir / "utf8.txt", "これは日本語の文章です。翻訳してください。\n");
    // The length is given because the first byte is zero; without it the string would end there
    // and be empty.
    writeFile(dir / "odd.qqq", std::string("\x00\x01\x02\xff\xfe", 5));

    // A null charset marks the file that is not recognised. For that row the error text is
    // compared instead of the detected properties.
    struct Check {
        const char* file;
        const char* result;
        const char* charset;
    } checks[] = {
        {"sjis.txt", "(int16 0,)", "(<'Shift_JIS'>,)"},
        {"utf8.txt", "(int16 0,)", "(<'UTF-8'>,)"},
        {"odd.qqq", "(int16 -1,)", nullptr},
    };
    for (const auto& c : checks) {
        EXPECT_EQ(call(t, kTool, "trmCheckFile", g_variant_new("(s)", (dir / c.file).c_str())).value, c.result)
            << c.file;
        if (c.charset) {
            EXPECT_EQ(get(t, kTool, "trpCharSet").value, c.charset) << c.file;
            // The kind comes from the Japanese text in the file: the application object is still
            // set to "ej" at this point.
            EXPECT_EQ(get(t, kTool, "trpKind").value, "(<'JE'>,)") << c.file;
            EXPECT_EQ(get(t, kTool, "trpFileType").value, "(<'text'>,)") << c.file;
        } else {
            EXPECT_EQ(call(t, kTool, "trmGetErrMsg").value, std::string("('") + CtaMiroTool::kUnknownTypeText + "',)");
        }
    }
    EXPECT_EQ(set(t, kTool, "trpFileType", g_variant_new_string("x")).error,
              "org.freedesktop.DBus.Error.PropertyReadOnly");

    // Into Shift-JIS: converted once, nothing to do for a Shift-JIS file.
    const auto out = dir / "out.txt";
    // The return value tells whether an output was written: 1 for a conversion, and 0 when the
    // source is already Shift-JIS. In the second case the caller has to go on with the source
    // file, because the target does not exist.
    EXPECT_EQ(call(t, kTool, "trmEncodeDocument",
                   g_variant_new("(sssn)", (dir / "utf8.txt").c_str(), out.c_str(), "UTF-8", 0))
                  .value,
              "(int16 1,)");
    std::string back;
    // The output is converted back so that it can be compared with the text that went in.
    ASSERT_TRUE(codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, readFile(out), back));
    EXPECT_EQ(back, "これは日本語の文章です。翻訳してください。\n");
    EXPECT_EQ(call(t, kTool, "trmEncodeDocument",
                   g_variant_new("(sssn)", (dir / "sjis.txt").c_str(), (dir / "none.txt").c_str(), "Shift_JIS", 0))
                  .value,
              "(int16 0,)");
    EXPECT_FALSE(std::filesystem::exists(dir / "none.txt"));

    // A script of the engine, and one it cannot read.
    writeFile(dir / "upper.scr", "s/a/A/g\n");
    writeFile(dir / "in.txt", "banana\n");
    EXPECT_EQ(call(t, kTool, "trmSed",
                   g_variant_new("(sss)", (dir / "upper.scr").c_str(), (dir / "in.txt").c_str(),
                                 (dir / "sed.txt").c_str()))
                  .value,
              "(int16 0,)");
    // All three letters change because the script has the g flag.
    EXPECT_EQ(readFile(dir / "sed.txt"), "bAnAnA\r\n");  // the engine writes CR LF lines
    const BusReply bad = call(t, kTool, "trmSed",
                              g_variant_new("(sss)", (dir / "missing.scr").c_str(), (dir / "in.txt").c_str(),
                                            (dir / "sed2.txt").c_str()));
    // Just a result other than 0 is required, so the engine's exact code for an unreadable script
    // is not fixed here. The message must not be empty, though.
    EXPECT_NE(bad.value, "(int16 0,)");
    EXPECT_NE(call(t, kTool, "trmGetErrMsg").value, "('',)");
    // An empty output would have the engine write to the program's own standard output.
    EXPECT_EQ(call(t, kTool, "trmSed", g_variant_new("(sss)", (dir / "upper.scr").c_str(), (dir / "in.txt").c_str(), ""))
                  .value,
              "(int16 -1,)");

    // Temporary names: "$$SCR" in the work folder, or the folder given, never an existing file.
    const std::string temp = pathOf(call(t, kTool, "trmGetTempName", g_variant_new("(s)", "")));
    const std::string work = settings->GetPath().m_strWorkPath;
    // A search backwards that starts at position 0 can only match there, so this tests that the
    // name begins with the work folder.
    EXPECT_EQ(temp.rfind(work, 0), 0u) << temp;
    // Skips the separator whether or not the folder ends in one: for both "/w" and "/w/" the file
    // name starts at index 3.
    EXPECT_EQ(temp.substr(work.size() + (work.back() == '/' ? 0 : 1), 5), "$$SCR");
    EXPECT_FALSE(std::filesystem::exists(temp));

    // Files and folders.
    const auto made = dir / "made";
    EXPECT_EQ(call(t, kTool, "trmCreateDirectory", g_variant_new("(s)", made.c_str())).value, "(int16 1,)");
    // A folder that already exists counts as success. A missing parent does not get created, so
    // the "no/deep" call returns 0.
    EXPECT_EQ(call(t, kTool, "trmCreateDirectory", g_variant_new("(s)", made.c_str())).value, "(int16 1,)");
    EXPECT_EQ(call(t, kTool, "trmCreateDirectory", g_variant_new("(s)", (dir / "no" / "deep").c_str())).value,
              "(int16 0,)");
    EXPECT_EQ(call(t, kTool, "trmRenameFile", g_variant_new("(ss)", out.c_str(), (made / "o.txt").c_str())).value,
              "(int16 1,)");
    EXPECT_EQ(call(t, kTool, "trmDeleteFile", g_variant_new("(s)", (made / "o.txt").c_str())).value, "(int16 1,)");
    EXPECT_FALSE(std::filesystem::exists(made / "o.txt"));
}

TEST_F(CtaMiroAutomationTest, PatternsRunOnlyWhereTheDirectionHasThem)
{
    const std::string app = create();
    const std::string t = tool(app);
    const auto dir = home.Root();
    writeFile(dir / "in.txt", "abc\n");
    const auto in = (dir / "in.txt").string();
    const auto out = (dir / "pre.txt").string();
    // The object starts as "ej", and 0 means that no pattern was run.
    EXPECT_EQ(call(t, kTool, "trmPreProcess", g_variant_new("(ss)", in.c_str(), out.c_str())).value, "(int16 0,)");
    const std::filesystem::path je = settings->GetPath().m_strSystemSubPath[1];
    std::filesystem::create_directories(je / "pattern");
    // There is no g flag, but the input has just one b, so "abc" becomes "aBc" with the engine's
    // CR LF line end.
    writeFile(je / "pattern" / "pre.scr", "s/b/B/\n");
    // The pattern now exists for JE, but the application object is still "ej", so the result stays
    // 0.
    EXPECT_EQ(call(t, kTool, "trmPreProcess", g_variant_new("(ss)", in.c_str(), out.c_str())).value, "(int16 0,)");
    // The application object's direction counts, not the tool's trpKind.
    ASSERT_TRUE(set(t, kTool, "trpKind", g_variant_new_string("ej")).ok());
    ASSERT_TRUE(set(app, kApp, "trpKind", g_variant_new_string("je")).ok());
    EXPECT_EQ(call(t, kTool, "trmPreProcess", g_variant_new("(ss)", in.c_str(), out.c_str())).value, "(int16 1,)");
    EXPECT_EQ(readFile(out), "aBc\r\n");
    // The file pre.scr serves only the step before translation; it is not used for this one.
    EXPECT_EQ(call(t, kTool, "trmPostProcess", g_variant_new("(ss)", in.c_str(), out.c_str())).value, "(int16 0,)");
}

TEST_F(CtaMiroAutomationTest, ADisconnectIsTheFinalRelease)
{
    struct Case {
        bool automationStart;
        bool handOut;
        const char* log;
        bool shown;
    } cases[] = {
        // Started by the user with the window hidden: it comes back.
        {false, false, "activate before", true},
        // Started by automation: the icon goes, the window stays hidden.
        {true, true, "tray off", false},
    };
    // Both rounds share one host, so the flags are set again each time. Each round makes its own
    // active document before the object is created and uses its own client, so closing that client
    // leaves the fixture's connection alone.
    for (const auto& c : cases) {
        host->automationStart = c.automationStart;
        host->shown = false;
        auto before = host->NewScriptDocument(0);
        static_cast<FakeDoc&>(*before).title = "before";
        host->active = before;
        BusClient script(bus.Address());
        const std::string app = pathOf(script.Call(kBus, "/", CautoServer::kRootInterface, "CreateObject"));
        if (c.handOut) {
            ASSERT_NE(pathOf(script.Get(kBus, app, kApp, "trpDoc")), "/");
        }
        // Drops what the setup wrote, so that the last entry must come from the disconnect.
        host->log.clear();
        script.Close();
        // The server learns of the closed connection through the bus some time later, so the test
        // has to keep events running until the object is gone.
        ASSERT_TRUE(SpinUntil([&] { return server.LiveRoots() == 0; }));
        ASSERT_FALSE(host->log.empty());
        // Only the final entry is compared; others may come before it.
        EXPECT_EQ(host->log.back(), c.log);
        EXPECT_EQ(host->shown, c.shown);
        EXPECT_EQ(g_pScriptDoc, nullptr);
    }
}

TEST_F(CtaMiroAutomationTest, AShellScriptTheRunnerStartsReachesItsProgram)
{
    const auto dir = home.Root();
    const auto script = dir / "ask.sh";
    const auto log = dir / "answers.log";
    // The script turns the class name in /PID: into the bus name by changing ".4" to "._4", then
    // cuts the object path out of gdbus's printed reply. Each gdbus call is a separate, short
    // connection, yet they all use the same object. The refused kind "xx" sends its error output
    // to the log, where it is checked, and does not fail the run, because the exit code of the
    // script is that of its last command, Release.
    writeFile(script,
              "#!/bin/sh\n"
              "for a in \"$@\"; do case \"$a\" in /PID:*) pid=${a#/PID:};; /LOG:*) log=${a#/LOG:};; esac; done\n"
              "name=$(printf '%s' \"$pid\" | sed 's/\\.\\([0-9]\\)/._\\1/g')\n"
              "app=$(gdbus call --session --dest \"$name\" --object-path / --method Brennic.Automation.CreateObject"
              " | sed \"s/.*'\\(.*\\)'.*/\\1/\")\n"
              "P=org.freedesktop.DBus.Properties\n"
              "gdbus call --session --dest \"$name\" --object-path \"$app\" --method $P.Set Brennic.Automation.App"
              " trpKind \"<'je'>\" >> \"$log\"\n"
              "gdbus call --session --dest \"$name\" --object-path \"$app\" --method $P.Get Brennic.Automation.App"
              " trpDoc >> \"$log\"\n"
              "gdbus call --session --dest \"$name\" --object-path \"$app\" --method"
              " Brennic.Automation.App.trmGetVersion >> \"$log\"\n"
              "gdbus call --session --dest \"$name\" --object-path \"$app\" --method $P.Set Brennic.Automation.App"
              " trpKind \"<'xx'>\" >> \"$log\" 2>&1\n"
              "gdbus call --session --dest \"$name\" --object-path \"$app\" --method"
              " Brennic.Automation.App.Release >> \"$log\"\n");
    ::chmod(script.c_str(), 0755);
    std::string errors;
    std::string why;
    const int code = process::RunAndWait(
        {script.string(), "/ST:1", "/PID:Brennic.App.4", "/TK:JE", "/LOG:" + log.string()}, errors,
        [] {
            // The server runs on this thread's main context, so it can answer the script only
            // while this loop handles events. Without it, gdbus would wait for a reply and the
            // script would not end. FALSE keeps the call from blocking when nothing is pending.
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
        },
        &why);
    ASSERT_EQ(code, 0) << why << errors << readFile(log);
    const std::string answers = readFile(log);
    EXPECT_NE(answers.find("(<objectpath '/obj/"), std::string::npos) << answers;
    EXPECT_NE(answers.find("(uint16 102,)"), std::string::npos) << answers;
    EXPECT_NE(answers.find("Brennic.Automation.Error.E1001"), std::string::npos) << answers;
    ASSERT_EQ(host->docs.size(), 1u);
    // Direction 1 shows that the "je" set through one gdbus call was still in force for the next.
    EXPECT_EQ(host->docs[0]->direction, 1);
    // No waiting is needed here, because the script called Release itself.
    EXPECT_EQ(server.LiveRoots(), 0);

    // A script that ends without Release: its object goes when the script ends, not with the
    // "gdbus call" that created it.
    const auto quiet = dir / "quiet.sh";
    // The pause leaves time for the first gdbus connection to be gone before the second call uses
    // the object.
    writeFile(quiet,
              "#!/bin/sh\n"
              "app=$(gdbus call --session --dest Brennic.App._4 --object-path / --method"
              " Brennic.Automation.CreateObject | sed \"s/.*'\\(.*\\)'.*/\\1/\")\n"
              "sleep 1\n"
              "gdbus call --session --dest Brennic.App._4 --object-path \"$app\" --method"
              " org.freedesktop.DBus.Properties.Get Brennic.Automation.App trpKind > \"$1\"\n");
    ::chmod(quiet.c_str(), 0755);
    const auto kind = dir / "kind.log";
    ASSERT_EQ(process::RunAndWait({quiet.string(), kind.string()}, errors,
                                  [] {
                                      while (g_main_context_iteration(nullptr, FALSE)) {
                                      }
                                  }),
              0)
        << errors;
    // If the object had ended with the gdbus call that made it, this read would have failed and
    // left the file without a value. The line end is gdbus's own.
    EXPECT_EQ(readFile(kind), "(<'ej'>,)\n");
    // Without a Release the object goes only when the end of the script is noticed, which may take
    // a few more events.
    EXPECT_TRUE(SpinUntil([&] { return server.LiveRoots() == 0; }));
}
