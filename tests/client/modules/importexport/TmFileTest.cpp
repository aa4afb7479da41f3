// Translation-memory exchange files written and read through the TM file library of the build.
#include "IoTestSupport.h"

#include "modules/data/CdataNDefs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The library is looked for from the installation tree's program folder.
struct CtmDoc : CtestIoDoc
{
    // The folder is set by a static call, so it holds for the whole process and not just for this
    // document. Each construction sets it again, which lets a test point it elsewhere without
    // harming the next one.
    explicit CtmDoc(bool ej = true) : CtestIoDoc(ej) { CdataNIo::SetTmProgramFolder(RECALLCORE_PROGRAM_DIR); }
};

// The prolog goes between the XML declaration and the root element, the one place where a DOCTYPE
// may stand. The units go into the body as they are, without escaping, so a case can pass entity
// references or broken bytes.
std::string Tmx(const std::string& units, const std::string& prolog = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog +
           "<tmx version=\"1.4\"><header creationtool=\"t\" creationtoolversion=\"1\" segtype=\"sentence\" "
           "o-tmf=\"t\" adminlang=\"en\" srclang=\"en\" datatype=\"plaintext\"/><body>" +
           units + "</body></tmx>\n";
}

} // namespace

TEST(TmFile, WrittenThenReadInBothOrders)
{
    CmsgScopedRecorder rec;
    CtmDoc t(true);
    t.Add("Good morning.", Sjis("おはよう。").c_str(), 0x01);
    t.Add("", Sjis("訳だけ。").c_str(), 0x01);
    t.Add("Original only.");
    t.Add("");
    for (int i = 0; i < 8; ++i) t.Add(("Unit " + std::to_string(i) + ".").c_str());
    const std::string tmx = t.File("out.tmx").string();
    ASSERT_EQ(t.Io().SaveTM(tmx.c_str(), 0, -1, 1, 1), 0);
    EXPECT_TRUE(Shown(rec, 42105));
    EXPECT_TRUE(Shown(rec, 40091)) << "progress every ten sentences";
    // The twelve entries are a pair, a lone translation, a lone original, an empty one and eight
    // plain units.
    const std::string written = ReadFile(tmx);
    // One language only where a side is empty; the empty sentence gives no unit.
    auto count = [&](const std::string& piece) {
        size_t n = 0;
        for (size_t at = written.find(piece); at != std::string::npos; at = written.find(piece, at + 1)) ++n;
        return n;
    };
    // Twelve entries less the empty one. The blank at the end of the search text keeps "<tuv" from
    // being counted as a unit.
    EXPECT_EQ(count("<tu "), 11u);
    // The pair, the lone original and the eight units: 1 + 1 + 8. The lone translation has no
    // English side.
    EXPECT_EQ(count("<tuv xml:lang=\"en\">"), 10u);
    EXPECT_EQ(count("<tuv xml:lang=\"ja\">"), 2u);
    EXPECT_EQ(written.find("<seg></seg>"), std::string::npos);
    EXPECT_NE(written.find("creationid=\""), std::string::npos);

    // Read back with English as the original, into a fresh document.
    CtmDoc en(true);
    en.Add("");
    ASSERT_EQ(en.Io().LoadTM(tmx.c_str(), 0, 0, 1), 0);
    std::vector<CtestIoDoc::Dentry> entries = en.Entries();
    ASSERT_GE(entries.size(), 6u);
    using E = CtestIoDoc::Dentry;
    // The file's units come back at 1, 3 and 5, so another entry stands before each of them. Entry
    // 0 is empty and marked as unnumbered.
    EXPECT_EQ(entries[0], (E{"", "", kNFlagUnnumbered, 0}));
    // The pair was added with flags 0x01 and comes back with 0x03.
    EXPECT_EQ(entries[1], (E{"Good morning.", Sjis("おはよう。"), 0x03, 0}));
    EXPECT_EQ(entries[3], (E{"", Sjis("訳だけ。"), 0x03, 0}));
    EXPECT_EQ(entries[5], (E{"Original only.", "", 0, 0})) << "no Japanese: an empty translation, flags 0";
    EXPECT_TRUE(Shown(rec, 40099));

    // The other order swaps the sides.
    CtmDoc ja(false);
    ASSERT_EQ(ja.Io().LoadTM(tmx.c_str(), 0, 0, 0), 0);
    EXPECT_EQ(ja.Entries()[1], (E{Sjis("おはよう。"), "Good morning.", 0x03, 0}));
}

TEST(TmFile, WithoutTheLibraryNothingIsReadOrWritten)
{
    CmsgScopedRecorder rec;
    CtmDoc t(true);
    t.Add("Kept.");
    const std::string tmx = t.File("in.tmx").string();
    // A well-formed file, so that the -1 below can only come from the library and not from the
    // input.
    WriteFile(tmx, Tmx("<tu><tuv xml:lang=\"en\"><seg>Hi.</seg></tuv></tu>"));
    // A decoy of the library's name in the current folder is never loaded.
    const fs::path bin = t.folder / "bin";
    fs::create_directories(bin);
    fs::create_directories(t.folder / "tm-not");
    WriteFile(t.folder / "librecallcore.so", "not a library");
    WriteFile(bin / "librecallcore.so", "not a library");
    // The current folder belongs to the whole process. It is put back after the two calls, or
    // later tests would run inside this test's folder.
    const fs::path cwd = fs::current_path();
    fs::current_path(t.folder);
    CdataNIo::SetTmProgramFolder(bin.string());
    EXPECT_EQ(t.Io().LoadTM(tmx.c_str(), 0, 0, 1), -1);
    EXPECT_EQ(t.Io().SaveTM(t.File("out.tmx").c_str(), 0, -1, 1, 1), -1);
    fs::current_path(cwd);
    EXPECT_FALSE(fs::exists(t.File("out.tmx")));
    EXPECT_EQ(t.Entries(), (std::vector<CtestIoDoc::Dentry>{{"Kept.", "", 0, 0}}));
    EXPECT_TRUE(rec->Shown().empty()) << "a missing library is traced, not shown";
    // The setting outlives this document, so code that runs next without a CtmDoc of its own needs
    // the real folder back.
    CdataNIo::SetTmProgramFolder(RECALLCORE_PROGRAM_DIR);
}

TEST(TmFile, BadFilesGiveMinusOneAndLeaveTheDocument)
{
    const std::string good = Tmx("<tu><tuv xml:lang=\"en\"><seg>Fine.</seg></tuv></tu>");
    struct Dcase
    {
        const char* name;
        std::string bytes;
    };
    // Each case breaks in another way. Half of a good file ends before its elements are closed. In
    // the nested entities b is ten times a and c ten times b, so one reference stands for a
    // hundred copies of a. The canary names a local file, whose content must not reach a segment.
    // In the bad UTF-8, 0xC3 asks for a continuation byte and 0x28 is none.
    const Dcase cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"entity bomb",
         Tmx("<tu><tuv xml:lang=\"en\"><seg>&c;</seg></tuv></tu>",
             "<!DOCTYPE tmx [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
             "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>\n")},
        {"canary entity",
         Tmx("<tu><tuv xml:lang=\"en\"><seg>&canary;</seg></tuv></tu>",
             "<!DOCTYPE tmx [<!ENTITY canary SYSTEM \"file:///etc/hostname\">]>\n")},
        {"bad UTF-8", Tmx("<tu><tuv xml:lang=\"en\"><seg>bad \xC3\x28 byte</seg></tuv></tu>")},
        {"not TMX", "<?xml version=\"1.0\"?><html><body>Hi</body></html>"},
    };
    for (const Dcase& c : cases) {
        CmsgScopedRecorder rec;
        CtmDoc t(true);
        t.Add("");
        const std::string tmx = t.File("bad.tmx").string();
        WriteFile(tmx, c.bytes);
        EXPECT_EQ(t.Io().LoadTM(tmx.c_str(), 0, 0, 1), -1) << c.name;
        // A successful load leaves entry 0 marked as unnumbered, as the round trip shows. Flags
        // still at 0 therefore mean that the failed load did not even touch the entry.
        EXPECT_EQ(t.Entries(), (std::vector<CtestIoDoc::Dentry>{{"", "", 0, 0}})) << c.name << ": the empty entry stays";
    }
}

TEST(TmFile, AFailedExportKeepsTheOldFile)
{
    CmsgScopedRecorder rec;
    CtmDoc t(true);
    t.Add("One.");
    const fs::path folder = t.folder / "locked";
    fs::create_directories(folder);
    const fs::path tmx = folder / "old.tmx";
    WriteFile(tmx, "old content");
    // A folder that cannot be written into: nothing can be made beside the old file.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // Root may write in spite of the permission bits. The check then skips this half, because the
    // export would succeed.
    const bool rootCanWrite = access(folder.c_str(), W_OK) == 0;
    if (!rootCanWrite) {
        EXPECT_EQ(t.Io().SaveTM(tmx.c_str(), 0, -1, 1, 1), -1);
        EXPECT_EQ(ReadFile(tmx), "old content");
    }
    // Without write permission on the folder its content could not be deleted afterwards.
    fs::permissions(folder, fs::perms::owner_all);
    // A target that is a folder: the file written beside it cannot be put in its place.
    const fs::path target = t.folder / "target.tmx";
    // With something inside, the folder cannot be replaced by renaming a file over it.
    fs::create_directories(target / "inside");
    EXPECT_EQ(t.Io().SaveTM(target.c_str(), 0, -1, 1, 1), -1);
    EXPECT_TRUE(Shown(rec, 40230));
    EXPECT_TRUE(fs::exists(target / "inside"));
    // The temporary file is looked for beside the target, under the target's name with a further
    // suffix.
    for (const auto& f : fs::directory_iterator(t.folder))
        EXPECT_EQ(f.path().filename().string().find("target.tmx."), std::string::npos) << "no temporary file left";
}
