// HTML, Office and TMX originals opened through the translation document with the real catalogs,
// xmllint and TM file library, translated and saved back in their own format.
#include "DocTestSupport.h"

#include "modules/data/CdataFileType.h"
#include "modules/data/CdataNDefs.h"
#include "modules/importexport/CdataNIo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;
using namespace CdataFileType;

namespace {

// Runs the helper script; answers its last line of output.
std::string RunScript(const std::string& arguments)
{
    // The arguments go to a shell as they are, so a caller has to quote every path it puts in
    // them; Quote does that.
    const std::string command = std::string(BRENNIC_PYTHON3) + " " + BRENNIC_DOC_SCRIPTS + "/ooxml_files.py " + arguments;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "cannot run";
    std::string out;
    // Each read replaces the one before, so what remains at the end is the last line printed. A
    // read holds up to 511 characters, which is ample for a verdict such as "OK".
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out = buffer;
    // The verdict is the printed line and not the exit status. The tests compare it with "OK", so
    // any other text the script prints shows up in the failure message.
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Single quotes keep blanks and other shell characters in a path together; the path must hold no
// single quote itself.
std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

// An installation tree of the test's own: the program folder with the xmllint the build found, the
// common folder and the TM library of the build.
struct CtaggedEnv : CtestDocEnv
{
    CtaggedEnv()
    {
        fs::create_directories(Program());
        // The link puts xmllint into the program folder, the folder whose path the settings are
        // given below.
        fs::create_symlink(BRENNIC_XMLLINT, Program() / "xmllint");
        // The settings are made again for this program folder (the base's are of no folder).
        settings.~CdataAppParam();
        // The new object takes the storage of the old one, so references to settings stay usable
        // and the base's destructor ends this object's life. Values set before this point went
        // with the old object, which is why the paths are filled in afterwards.
        new (&settings) CdataAppParam((Program().string() + "/"));
        settings.GetPathRecord()->m_strWorkPath = Work().string() + "/";
        // The common folder is the one that holds the DTD folder: "/x/common/dtd" would give
        // "/x/common/".
        settings.GetPathRecord()->m_strCommonPath = fs::path(BRENNIC_DTD_DIR).parent_path().string() + "/";
        settings.GetFileSetting().BackupInterval = 0;
        CdataNIo::SetTmProgramFolder(RECALLCORE_PROGRAM_DIR);
    }
    fs::path Program() const { return folder.Path() / "prog" / "bin"; }
};

// Gives every sentence that has no translation one.
void TranslateAll(CdataNBase& doc, const std::string& translation)
{
    // Lines are counted from 1, and the line count is asked again on each pass.
    for (int32_t line = 1; line <= doc.GetLineCount(); ++line) {
        const uint16_t flags = doc.GetSentFlags(line, kNNumberLine);
        // A line with any one of these bits is left alone. For this reason the tests can expect
        // some content, such as a cell holding only a number, to come back as it was.
        if (flags & (kNFlagUnnumbered | kNFlagSeparator | 0x02)) continue;
        // A failed ASSERT_EQ leaves only this helper, which must return void for it. The calling
        // test goes on, with the remaining lines untranslated and the flush below skipped.
        ASSERT_EQ(doc.InsertText(line, 0, kNSideTrn, translation.c_str(), static_cast<int32_t>(translation.size()),
                                 kNNumberLine, 0),
                  0);
    }
    doc.FlushCurSent();
}

void TranslateAll(CtestDocWindow& w, const std::string& translation) { TranslateAll(w.pair.doc, translation); }

// The file command over one window of a test.
class ConeWindowHost : public IcmdFileHost
{
public:
    explicit ConeWindowHost(CdataAppParam& s) : settings(s) {}
    CdataAppParam& GetSettings() override { return settings; }
    // With no document found open and none to reuse, the file command has to go through
    // OpenNewDocument, which makes the window that the tests look at.
    CdocCore* FindOpenDocument(int, const std::string&, int32_t) override { return nullptr; }
    CdocCore* GetReusableDocument(int) override { return nullptr; }
    CdocCore* OpenNewDocument(int direction, const std::string& path) override
    {
        // The host owns the window, and the pointer it hands out lives only as long: a further
        // call replaces the window, and a failed open drops it, so GetActiveDocument then answers
        // null.
        window = std::make_unique<CtestDocWindow>(settings, direction);
        if (window->core.OpenDocument(path)) return &window->core;
        window.reset();
        return nullptr;
    }
    CdocCore* GetActiveDocument() override { return window ? &window->core : nullptr; }
    int GetChildFrameCount(int) override { return window ? 1 : 0; }
    int RunScript(int, const CtoolScriptData&) override { return 0; }
    int32_t ConvertTextFile(const std::string&, const std::string&, std::string&) override { return -1; }
    CdataAppParam& settings;
    std::unique_ptr<CtestDocWindow> window;
};

// Searches all messages recorded since the last Clear, not just the latest.
bool Shown(CtestDocEnv& env, unsigned id)
{
    const auto ids = env.recorder->ShownIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

TEST(CdocTagged, AnHtmlPageOpensTranslatesAndSavesWithItsTagsAndScript)
{
    CtaggedEnv env;
    CtestDocWindow w(env.settings, 0);
    // The page holds two things that must pass through untouched: a script with a sentence in it,
    // and a cell with only a number. TranslateAll writes the same word everywhere else, so any
    // original text left in the result stands out.
    const std::string page = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                             "<html><head><title>Page</title><script>var t = \"Keep me.\";</script></head><body>\n"
                             "<p>Press <b>Enter</b> now.</p>\n<table><tbody><tr><td>Cell one.</td><td>42</td></tr>"
                             "</tbody></table>\n</body></html>\n";
    WriteAll(env.File("page.html"), page);
    env.settings.SetCurrentFileType(kHtml);
    ASSERT_TRUE(w.core.OpenDocument(env.File("page.html").string()));
    EXPECT_FALSE(Shown(env, 40084));
    for (const std::string& s : w.Sentences()) {
        EXPECT_EQ(s.find("Keep me"), std::string::npos) << "no script text in a sentence: " << s;
    }
    TranslateAll(w, Utf8To(932, "訳"));
    // Opening and saving both take their format from this one setting, so it is set before each of
    // them.
    env.settings.SetCurrentFileType(kHtml);
    ASSERT_TRUE(w.core.SaveDocument(env.File("out.html").string()));
    // The page was saved in Shift-JIS; it is turned into UTF-8 so that it can be compared with the
    // literals here.
    const std::string saved = SjisToUtf8(ReadAll(env.File("out.html")));
    EXPECT_NE(saved.find("<script>var t = \"Keep me.\";</script>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<table><tbody><tr><td>訳</td><td>42</td>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<title>訳</title>"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Cell one."), std::string::npos) << saved;
}

TEST(CdocTagged, AJapanesePageWrittenBackInEnglishKeepsItsOwnWhiteSpace)
{
    CtaggedEnv env;
    CtestDocWindow w(env.settings, 1);
    const std::string page = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                             "<html><head><title>テスト</title></head><body>\n"
                             "<h1>見出し</h1>\n<p>一つ目の文です。二つ目の文です。</p>\n</body></html>\n";
    // The page itself is stored in Shift-JIS, unlike the pure ASCII page of the test above, which
    // needs no conversion.
    WriteAll(env.File("page.html"), Utf8To(932, page));
    env.settings.SetCurrentFileType(kHtml);
    ASSERT_TRUE(w.core.OpenDocument(env.File("page.html").string()));
    TranslateAll(w, "Examination.");
    env.settings.SetCurrentFileType(kHtml);
    ASSERT_TRUE(w.core.SaveDocument(env.File("out.html").string()));
    const std::string saved = SjisToUtf8(ReadAll(env.File("out.html")));
    EXPECT_NE(saved.find("<title>Examination.</title>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<h1>Examination.</h1>"), std::string::npos) << saved;
    // Two sentences of one paragraph: the blanks of English sentences between them.
    EXPECT_NE(saved.find("<p>Examination.  Examination.</p>"), std::string::npos) << saved;
}

TEST(CdocTagged, AWithoutCatalogOpenFailsSilently)
{
    CtaggedEnv env;
    // Points the common path at a folder that does not exist, which takes the catalogs away while
    // xmllint stays in place. The open must then fail with no message recorded.
    env.settings.GetPathRecord()->m_strCommonPath = env.File("nowhere").string() + "/";
    CtestDocWindow w(env.settings, 0);
    WriteAll(env.File("page.html"), "<html><body><p>Hi.</p></body></html>");
    env.settings.SetCurrentFileType(kHtml);
    EXPECT_FALSE(w.core.OpenDocument(env.File("page.html").string()));
    EXPECT_TRUE(env.recorder->Shown().empty());
}

TEST(CdocTagged, OfficeFilesOpenTranslateAndSaveBackInTheirPackage)
{
    CtaggedEnv env;
    // Writes the three Office files that the loop opens into the test's folder. Anything but "OK"
    // ends the test, as there would be nothing to open.
    ASSERT_EQ(RunScript("make " + Quote(env.folder.Path())), "OK");
    const std::string translation = "訳文です。";
    for (const auto& [name, type] : {std::pair{"test.docx", kDocx}, {"test.pptx", kPptx}, {"test.xlsx", kXlsx}}) {
        // The recorder is shared by all three passes, so without this a message from one file
        // would count for the next.
        env.recorder->Clear();
        CtestDocWindow w(env.settings, 0);
        env.settings.SetCurrentFileType(type);
        ASSERT_TRUE(w.core.OpenDocument(env.File(name).string())) << name;
        EXPECT_FALSE(Shown(env, 40084)) << name;
        EXPECT_TRUE(Shown(env, 40008)) << name;
        EXPECT_FALSE(w.core.m_strOoxmlFolder.empty()) << name;
        const std::vector<std::string> sentences = w.Sentences();
        EXPECT_GE(sentences.size(), 2u) << name;
        // A "<" in a sentence would mean that markup of the package had leaked into the text to
        // translate.
        for (const std::string& s : sentences) EXPECT_EQ(s.find('<'), std::string::npos) << name << ": " << s;

        TranslateAll(w, Utf8To(932, translation));
        const fs::path out = env.File(std::string("out-") + name);
        env.settings.SetCurrentFileType(type);
        ASSERT_TRUE(w.core.SaveDocument(out.string())) << name;
        // The script compares the saved package with the original and gets the translation in
        // UTF-8, though the document was given it in code page 932.
        EXPECT_EQ(RunScript("check " + Quote(env.File(name)) + " " + Quote(out) + " " + translation), "OK") << name;

        // Closing takes the unpacked package and the part files with it.
        const std::string folder = w.core.m_strOoxmlFolder;
        // Both lists are copied before the deletion, so the checks after it do not depend on what
        // the call leaves in the members.
        const std::vector<std::string> parts = w.core.m_aOoxmlPartFiles;
        w.core.DeleteOoxmlWork();
        EXPECT_FALSE(fs::exists(folder)) << name;
        for (const std::string& p : parts) EXPECT_FALSE(fs::exists(p)) << name;
    }
}

// A window whose pair file reads and writes its package through the translation document, as the
// program's windows do.
struct CpackageWindow
{
    static DeditFileServices FileServices(CdocCore& core)
    {
        DeditFileServices services;
        // Gives the pair file a way back to the translation document, which is where the unpacked
        // package is known.
        services.pTransDoc = &core;
        return services;
    }
    explicit CpackageWindow(CdataAppParam& settings)
        : pair(true), core(settings, frame, 0), edit(pair.doc, 0, FileServices(core))
    {
        // The editor is built on the core and the core then learns of the editor. This can only be
        // done here, once both exist.
        core.SetEdit(&edit);
    }
    // The order matters: the core refers to the frame, and the editor to the pair document and the
    // core, so each is declared after what it uses and destroyed before it.
    CtestPairDoc pair;
    CtestDocFrame frame;
    CdocCore core;
    CdocPairEdit edit;
};

TEST(CdocTagged, APairDocumentCarriesItsOfficeOriginalAndWritesItBackLater)
{
    CtaggedEnv env;
    ASSERT_EQ(RunScript("make " + Quote(env.folder.Path())), "OK");
    const std::string translation = "訳文です。";
    {
        // This window lives only inside the block, so nothing it holds in memory or in its work
        // folder can help the later one.
        CpackageWindow w(env.settings);
        env.settings.SetCurrentFileType(kDocx);
        ASSERT_TRUE(w.core.OpenDocument(env.File("test.docx").string()));
        TranslateAll(w.pair.doc, Utf8To(932, translation));
        env.settings.SetCurrentFileType(kDocx);
        // Saved straight from the open original, this file is the measure for the one written
        // later from the pair document alone.
        ASSERT_TRUE(w.core.SaveDocument(env.File("direct.docx").string()));
        env.settings.SetCurrentFileType(kPairDoc);
        ASSERT_TRUE(w.core.SaveDocument(env.File("test.edh").string()));
    }
    // The original is gone: only the pair document still holds the package.
    fs::remove(env.File("test.docx"));
    CpackageWindow later(env.settings);
    // With no type set, the kind is left to be found from the file; here that is a pair document.
    env.settings.SetCurrentFileType(0);
    ASSERT_TRUE(later.core.OpenDocument(env.File("test.edh").string()));
    EXPECT_FALSE(later.core.m_strOoxmlFolder.empty());
    env.settings.SetCurrentFileType(kDocx);
    ASSERT_TRUE(later.core.SaveDocument(env.File("later.docx").string()));
    EXPECT_EQ(RunScript("same " + Quote(env.File("direct.docx")) + " " + Quote(env.File("later.docx"))), "OK");

    // A pair document whose package was cut short does not open.
    std::string bytes = ReadAll(env.File("test.edh"));
    // Every zip file with entries starts with this signature, so it marks where the package begins
    // inside the pair document.
    const size_t zip = bytes.find("PK\x03\x04");
    ASSERT_NE(zip, std::string::npos);
    // Keeps everything up to the package and its first 100 bytes. The pair part is therefore
    // whole, and only the package is damaged.
    WriteAll(env.File("cut.edh"), bytes.substr(0, zip + 100));
    CpackageWindow cut(env.settings);
    env.settings.SetCurrentFileType(0);
    EXPECT_FALSE(cut.core.OpenDocument(env.File("cut.edh").string()));
}

TEST(CdocTagged, ADocumentExportsAsTmxAndOpensFromIt)
{
    CtaggedEnv env;
    CtestDocWindow w(env.settings, 0);
    w.pair.Add("Hello there.", Utf8To(932, "こんにちは。").c_str(), kNFlagTranslated);
    // A sentence without a translation must survive the round trip as well, coming back with an
    // empty translation side.
    w.pair.Add("Untranslated.");
    env.settings.SetCurrentFileType(kTmx);
    ASSERT_TRUE(w.core.SaveDocument(env.File("out.tmx").string()));

    CtestDocWindow back(env.settings, 0);
    env.settings.SetCurrentFileType(kTmx);
    ASSERT_TRUE(back.core.OpenDocument(env.File("out.tmx").string()));
    EXPECT_EQ(back.Sentences(), (std::vector<std::string>{"Hello there.|こんにちは。", "Untranslated.|"}));
}

TEST(CdocTagged, AFileCommandReEncodesNoPackageEitherWay)
{
    CtaggedEnv env;
    ASSERT_EQ(RunScript("make " + Quote(env.folder.Path())), "OK");
    for (const auto& [name, type] : {std::pair{"test.pptx", kPptx}, {"test.xlsx", kXlsx}}) {
        ConeWindowHost host(env.settings);
        CcmdFile cmd(host);
        int already = 0;
        // A text encoding asked for: a package is opened and saved as the bytes of its zip file.
        env.settings.SetCurrentFileType(type);
        ASSERT_EQ(cmd.execOpenProcess(0, type, env.File(name).string(), {}, {}, {}, already, 65001), 1) << name;
        // Shows that the command opened the file through this host, and guards the use of the
        // window below.
        ASSERT_NE(host.window, nullptr) << name;
        TranslateAll(*host.window, Utf8To(932, "訳文です。"));
        const fs::path out = env.File(std::string("cmd-") + name);
        env.settings.SetCurrentFileType(type);
        // Saving names the type by its word, while opening above passes its number; both must lead
        // to the same package format.
        EXPECT_EQ(cmd.execSaveProcess(0, out.string(), {}, {}, {}, GetFileTypeName(type), 65001), 1) << name;
        EXPECT_EQ(RunScript("check " + Quote(env.File(name)) + " " + Quote(out) + " 訳文です。"), "OK") << name;
    }
}
