/*
 * Saves two-language documents, loads them into a second, independent fixture and compares
 * content, messages, status codes and raw bytes. LoadDocument reports on two channels: it returns
 * the number of lines read and stores a status, so a damaged file can yield lines and an error
 * together. The damage tests make use of this by cutting or patching a good file at computed
 * offsets and loading the result. Other tests check that a failed save leaves the previous file in
 * place and that values from the file are accepted only within their limits.
 */
#include "PairFileFixture.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: a byte such as 0x96 in a signed char would shift to a negative
    // index.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Tests that want the written files (the reader's fuzz seeds) name a folder in this variable.
void KeepGolden(const std::string& name, const std::string& bytes)
{
    // Does nothing unless the variable is set, so ordinary runs leave no files outside the test
    // folder.
    if (const char* folder = std::getenv("BRENNIC_PAIRFILE_GOLDEN_DIR")) WriteWholeFile(std::filesystem::path(folder) / name, bytes);
}

bool Shown(const CmsgRecordingDisplay& shown, unsigned id)
{
    const auto ids = shown.ShownIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Whether a message with the text of message id and the path was shown.
bool ShownWithPath(const CmsgRecordingDisplay& shown, unsigned id, const std::string& path)
{
    for (const CmsgRequest& request : shown.Shown())
        if (request.text.find(CmsgApi::LoadString(id)) != std::string::npos && request.text.find(path) != std::string::npos)
            return true;
    return false;
}

// Overwrites bytes in a copy and leaves the caller's string as it is. The length does not change,
// so later offsets stay valid. Numbers in the file are little-endian: {5, 1, 0, 0} is 261.
std::string Patch(std::string bytes, size_t at, std::initializer_list<uint8_t> values)
{
    for (uint8_t v : values) bytes[at++] = static_cast<char>(v);
    return bytes;
}

// Both results of one load. Zero lines with status 0 is an empty document, not an error, so the
// two must be read together.
struct Loaded
{
    int32_t lines;
    int16_t status;
};

// Writes the bytes to a fixed file name and loads them into f's document. It may be called again
// on the same fixture; each load has to replace what the previous one left.
Loaded LoadBytes(CtestPairFile& f, const std::string& bytes)
{
    const auto path = f.Path("damaged.edh");
    WriteWholeFile(path, bytes);
    Loaded out{};
    out.lines = f.file->LoadDocument(path.string(), &out.status);
    return out;
}

} // namespace

// The parameter is the direction: true for EJ, false for JE.
class PairFileRoundTrip : public ::testing::TestWithParam<bool>
{
};

TEST_P(PairFileRoundTrip, SaveLoadSaveGivesTheSameBytesAndContent)
{
    const bool ej = GetParam();
    CmsgScopedRecorder shown;
    CtestPairFile a(ej);
    FillFourEntries(a);
    const auto first = a.Path("first.edh");
    ASSERT_EQ(a.file->SaveDocument(first.string(), false), 0);
    EXPECT_TRUE(Shown(*shown, 40012));

    CtestPairFile b(ej);
    // The saved catalog path lies under the first fixture's common folder. Without the same folder
    // here, the loader would treat it as outside the installation and drop it.
    b.settings.GetPathRecord()->m_strCommonPath = a.settings.GetPath().m_strCommonPath;
    int16_t status = -1;
    EXPECT_EQ(b.file->LoadDocument(first.string(), &status), 4);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Shown(*shown, 40008));
    EXPECT_EQ(Dump(b.Doc()), Dump(a.Doc()));
    EXPECT_EQ(b.Doc().GetCurBookmarkCategory(), 1u);
    std::string categories;
    b.Doc().GetBookmarkCategoryText(categories);
    EXPECT_EQ(categories, "Check\n86,52,18\n\xe7\xa2\xba\xe8\xaa\x8d\n255,0,0\n");
    EXPECT_EQ(b.params.m_options[4], 99);
    EXPECT_EQ(b.params.m_strDefwords, a.params.m_strDefwords);
    // The identifiers saved from one field arrive in another: loading applies them, so the applied
    // set is compared with the saved one.
    EXPECT_EQ(b.params.m_appliedIds, a.params.m_dictIds);
    EXPECT_EQ(b.params.m_strStyleName, "Contract");
    EXPECT_EQ(b.params.m_wFileRead, 1);
    EXPECT_STREQ(b.Doc().GetIo()->GetImportTypeName(), ej ? "docx" : "xml");
    // The two directions store different import data: EJ a docx package with part names and
    // catalog, JE the original and current XML.
    if (ej) {
        EXPECT_EQ(b.Doc().GetPartNames(), a.Doc().GetPartNames());
        EXPECT_EQ(b.transDoc.m_package, a.transDoc.m_package);
        EXPECT_EQ(b.transDoc.m_strCatalog, a.transDoc.m_strCatalog);
    } else {
        EXPECT_EQ(b.transDoc.m_originalXml, a.transDoc.m_originalXml);
        EXPECT_EQ(b.transDoc.m_xml, a.transDoc.m_xml);
    }

    const auto second = b.Path("second.edh");
    ASSERT_EQ(b.file->SaveDocument(second.string(), true), 0);
    const std::string bytes = ReadWholeFile(first);
    // Saving what was just loaded must reproduce the first file byte for byte, which also catches
    // fields that the content checks above do not compare.
    EXPECT_EQ(ReadWholeFile(second), bytes);
    KeepGolden(ej ? "four-ej.edh" : "four-je.jdh", bytes);
}

INSTANTIATE_TEST_SUITE_P(Directions, PairFileRoundTrip, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "EJ" : "JE"; });

TEST(PairFile, EmptyDocumentBytesArePinned)
{
    CmsgScopedRecorder shown;
    CtestPairFile f(true);
    // The colour value keeps red in its lowest byte, so 0x0000FF00 is pure green and is written as
    // "0,255,0" in the tail.
    f.Doc().SetBookmarkCategories({{"A", 0x0000FF00}});
    const auto path = f.Path("empty.edh");
    ASSERT_EQ(f.file->SaveDocument(path.string(), true), 0);
    EXPECT_TRUE(shown->Shown().empty()) << "a quiet save shows nothing";
    const std::string bytes = ReadWholeFile(path);
    KeepGolden("empty.edh", bytes);
    // Header: version 1, EJ flags 0, no type name, the title, 0 lines.
    EXPECT_EQ(Hex(bytes.substr(0, 40)), "01000000" "00000000000000000000000000000000"
                                        "967c96f3834783668342835e000000" "00" "00000000");
    // The attribute-code table: 119 words.
    EXPECT_EQ(Hex(bytes.substr(40, 4)), "77000000");
    // The tail: current category 0, "A\n0,255,0\n", no bookmarks.
    EXPECT_EQ(Hex(bytes.substr(bytes.size() - 22)), "00000000" "0a000000" "410a302c3235352c300a" "00000000");

    CtestPairFile g(true);
    shown->Clear();
    int16_t status = -1;
    EXPECT_EQ(g.file->LoadDocument(path.string(), &status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(g.Doc().GetLineCount(), 0);
    // An empty document is announced with message 40013, not with 40008 as for a document with
    // lines.
    EXPECT_TRUE(Shown(*shown, 40013));
    EXPECT_EQ(g.Doc().GetBookmarkCategoryName(0), "A");
}

TEST(PairFile, SixteenCharacterTypeNameKeepsItsWholeField)
{
    CmsgScopedRecorder shown;
    CtestPairFile f(true);
    // Sixteen characters fill the field completely and leave no room in it for a terminating NUL,
    // so the loader must end the string itself.
    f.Doc().SetImportTypeName("abcdefghijklmnop");
    const auto path = f.Path("t.edh");
    ASSERT_EQ(f.file->SaveDocument(path.string(), true), 0);
    const std::string bytes = ReadWholeFile(path);
    EXPECT_EQ(bytes.substr(4, 16), "abcdefghijklmnop");
    EXPECT_EQ(bytes[20], '\0');
    CtestPairFile g(true);
    g.file->LoadDocument(path.string());
    EXPECT_STREQ(g.Doc().GetIo()->GetImportTypeName(), "abcdefghijklmnop");
}

TEST(PairFile, OtherDirectionWarnsAndReads)
{
    CmsgScopedRecorder shown;
    CtestPairFile je(false);
    FillFourEntries(je);
    const auto path = je.Path("je.jdh");
    ASSERT_EQ(je.file->SaveDocument(path.string(), true), 0);
    CtestPairFile ej(true);
    shown->Clear();
    int16_t status = -1;
    EXPECT_EQ(ej.file->LoadDocument(path.string(), &status), 4);
    EXPECT_EQ(status, 0);
    // A file of the other direction is only warned about; all four lines are still read and the
    // status stays 0.
    EXPECT_TRUE(Shown(*shown, 40224));
}

TEST(PairFile, MissingFileAndEmptyPathAnswerMinus2000)
{
    CmsgScopedRecorder shown;
    CtestPairFile f(true);
    EXPECT_EQ(f.file->LoadDocument(f.Path("none.edh").string()), -2000);
    EXPECT_EQ(f.file->LoadDocument(""), -2000);
    EXPECT_EQ(f.file->GetLastLoadStatus(), -2000);
    EXPECT_EQ(f.file->SaveDocument("", false), -2000);
    EXPECT_EQ(f.file->SaveDocument(f.Path("no/such/folder.edh").string(), false), -2000);
    // Loading and saving share message 40222 for a file that cannot be opened. The exports use
    // 40220 instead.
    EXPECT_EQ(shown->ShownIds(), (std::vector<unsigned>{40222, 40222, 40222, 40222}));
}

TEST(PairFile, CatalogOutsideTheInstallationIsNotOpened)
{
    CmsgScopedRecorder shown;
    for (const bool inside : {true, false}) {
        CtestPairFile f(true);
        FillFourEntries(f);
        // Both paths contain "..", so a plain prefix test would accept both. Resolved, the first
        // is common/DTD/xml.cat and stays inside, while the second climbs out of common to
        // etc.cat.
        f.transDoc.m_strCatalog = inside ? (f.pair.folder / "common/DTD/sub/../xml.cat").string()
                                         : (f.pair.folder / "common/DTD/../../etc.cat").string();
        const auto path = f.Path("c.edh");
        ASSERT_EQ(f.file->SaveDocument(path.string(), true), 0);
        CtestPairFile g(true);
        g.settings.GetPathRecord()->m_strCommonPath = f.settings.GetPath().m_strCommonPath;
        // A refused catalog must leave this value as it was, while the other contents still load.
        // An accepted one is kept as it was written, with its "..".
        g.transDoc.m_strCatalog = "untouched";
        EXPECT_EQ(g.file->LoadDocument(path.string()), 4);
        EXPECT_EQ(g.transDoc.m_strCatalog, inside ? f.transDoc.m_strCatalog : "untouched") << inside;
    }
}

TEST(PairFile, RefusedBlocksFallBackAsTheyShould)
{
    CmsgScopedRecorder shown;
    CtestPairFile f(true);
    FillFourEntries(f);
    // Exactly the largest length the loader accepts for this block; the last part of the test
    // loads it back.
    f.params.m_dictList.assign(64000, 'x');
    const auto path = f.Path("r.edh");
    ASSERT_EQ(f.file->SaveDocument(path.string(), true), 0);
    // 14 option values (the block's length grows by one value) and an empty dictionary list.
    std::string bytes = ReadWholeFile(path);
    CtestPairFile g(true);
    g.params.m_dictList.clear();
    FillFourEntries(g);
    // Cleared again, since the filling above may have set the list and this file has to be saved
    // with an empty one.
    g.params.m_dictList.clear();
    const auto other = g.Path("o.edh");
    ASSERT_EQ(g.file->SaveDocument(other.string(), true), 0);
    CtestPairFile h(true);
    shown->Clear();
    int16_t status = -1;
    EXPECT_EQ(h.file->LoadDocument(other.string(), &status), 4);
    EXPECT_EQ(status, 0);
    // The empty list costs only the list: the message names the file, the status stays 0 and the
    // load falls back to the three bytes "INI".
    EXPECT_TRUE(ShownWithPath(*shown, 40461, other.string()));
    EXPECT_EQ(h.params.m_dictList, (std::vector<uint8_t>{'I', 'N', 'I'}));
    // A 64000-byte block is within bounds.
    CtestPairFile k(true);
    EXPECT_EQ(k.file->LoadDocument(path.string(), &status), 4);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(k.params.m_dictList.size(), 64000u);
}

TEST(PairFile, DefinedWordManagerWithoutBlockFailsTheSave)
{
    CmsgScopedRecorder shown;
    CtestPairFile f(true);
    FillFourEntries(f);
    const auto path = f.Path("d.edh");
    // Puts an earlier file at the target, so that the test can tell whether the failed save
    // touched it.
    WriteWholeFile(path, "old contents");
    f.params.m_bDefwordFails = true;
    EXPECT_EQ(f.file->SaveDocument(path.string(), true), -2004);
    // The specific message about the defined words comes first, then the general one for a failed
    // write.
    EXPECT_EQ(shown->ShownIds(), (std::vector<unsigned>{40007, 40230}));
    EXPECT_EQ(ReadWholeFile(path), "old contents");
    for (const auto& entry : std::filesystem::directory_iterator(f.pair.folder)) {
        // The dot at the end of the searched name matters: it matches names that extend the
        // target's name, but not the target itself.
        EXPECT_EQ(entry.path().filename().string().find("d.edh."), std::string::npos) << "temporary file left";
    }
}

// The file-size limit makes the writes fail halfway; the old file must stay whole and no temporary
// file may be left beside it.
TEST(PairFile, SaveThatFailsMidwayLeavesTheOldFile)
{
    CmsgScopedRecorder shown;
    CtestPairFile f(true);
    FillFourEntries(f);
    const auto path = f.Path("keep.edh");
    ASSERT_EQ(f.file->SaveDocument(path.string(), true), 0);
    const std::string old = ReadWholeFile(path);
    // Makes the new file longer than the 1500-byte limit, so the save starts writing and fails on
    // the way. The flush then stores the edited sentence in the document.
    f.Doc().SetText(1, kNSideTrn, std::string(3000, 'z').c_str(), 0, 1, 0);
    f.Doc().FlushCurSent();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Turns the limit into a failed write instead of the end of the child, which then reports
        // through its exit code.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1500, 1500};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(f.file->SaveDocument(path.string(), true) == -2004 ? 0 : 1);
    }
    int wstatus = 0;
    ASSERT_EQ(waitpid(child, &wstatus, 0), child);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 0) << "the save reported no failure";
    EXPECT_EQ(ReadWholeFile(path), old);
    for (const auto& entry : std::filesystem::directory_iterator(f.pair.folder)) {
        EXPECT_EQ(entry.path().filename().string().find("keep.edh."), std::string::npos) << entry.path();
    }
}

// Every prefix of a good file: no overrun, earlier lines kept, and within the line records a short
// read reported beside the lines read.
TEST(PairFileDamage, TruncatedAnywhere)
{
    CmsgScopedRecorder shown;
    for (const bool ej : {true, false}) {
        CtestPairFile f(ej);
        FillFourEntries(f);
        const auto path = f.Path("good.edh");
        ASSERT_EQ(f.file->SaveDocument(path.string(), true), 0);
        const std::string bytes = ReadWholeFile(path);
        // Bookmark bits come from the tail, after the lines.
        const std::vector<std::string> full = Dump(f.Doc(), false);
        CtestPairFile g(ej);
        int32_t previous = 0;
        bool linesDone = false;
        // Starts with an empty file and stops one byte short of the whole, so each load sees a cut
        // file. One fixture takes all the loads, which also shows that no lines remain from the
        // load before.
        for (size_t size = 0; size < bytes.size(); ++size) {
            const Loaded r = LoadBytes(g, bytes.substr(0, size));
            // One more byte can never cost a line, so the count only rises, from 0 to 4.
            ASSERT_GE(r.lines, previous) << size;
            ASSERT_LE(r.lines, 4);
            previous = r.lines;
            linesDone = linesDone || r.lines == 4;
            if (!linesDone) {
                ASSERT_EQ(r.status, -2002) << size;
            } else {
                // Once all four lines are in, the cut lies in the data after them. That may count
                // as a short read or as a complete file, but nothing else.
                ASSERT_TRUE(r.status == 0 || r.status == -2002) << size;
            }
            const std::vector<std::string> got = Dump(g.Doc(), false);
            ASSERT_EQ(got.size(), static_cast<size_t>(r.lines));
            // Each line counted must be complete and equal to the saved one; a half-read record
            // must not appear as a line.
            for (size_t k = 0; k < got.size(); ++k) ASSERT_EQ(got[k], full[k]) << size;
        }
        EXPECT_TRUE(linesDone);
    }
}

TEST(PairFileDamage, WrongVersionAndOversizedValues)
{
    CmsgScopedRecorder shown;
    CtestPairFile f(true);
    FillFourEntries(f);
    // A fixed one-character catalog makes its block 2 bytes long. The usual path depends on the
    // test folder and would move the later offsets.
    f.transDoc.m_strCatalog = "x";
    const auto path = f.Path("good.edh");
    ASSERT_EQ(f.file->SaveDocument(path.string(), true), 0);
    const std::string bytes = ReadWholeFile(path);
    // Offsets: header 40, catalog length 4 + 2, package 8 + 7, part names 4 + 4 + 17 + 4 + 18.
    const size_t codes = 40 + 6 + 15 + 47;
    // Skips the count of the code table and its 119 two-byte values, and so points at the length
    // of the identifier block.
    const size_t ids = codes + 4 + 238;
    struct Case
    {
        const char* what;
        std::string bytes;
        int16_t status;
        int32_t lines;
        const char* reason;
    };
    std::string hugeLines = Patch(bytes, 36, {0xFF, 0xFF, 0xFF, 0x7F});
    // A value that breaks a fixed limit gives -2017, e.g. 120 codes instead of 119 or 0xFA01 =
    // 64001 identifier bytes. A value that is allowed as such but runs past the end of the file
    // gives -2002. The huge line count is of the second kind and keeps the four lines read before
    // the failure.
    const std::vector<Case> cases = {
        {"version 2", Patch(bytes, 0, {2, 0}), -3003, 0, "データファイルのバージョンが不正"},
        {"catalog 261", Patch(bytes, 40, {5, 1, 0, 0}), -2017, 0, "ファイルフォーマット異常"},
        {"120 codes", Patch(bytes, codes, {120, 0, 0, 0}), -2017, 0, "ファイルフォーマット異常"},
        {"part names beyond the file", Patch(bytes, 40 + 6 + 15, {0xFF, 0xFF, 0xFF, 0x0F}), -2002, 0,
         "ファイルリードエラー"},
        {"negative part-name count", Patch(bytes, 40 + 6 + 15, {0xFF, 0xFF, 0xFF, 0xFF}), -2017, 0,
         "ファイルフォーマット異常"},
        {"identifier block beyond 64000", Patch(bytes, ids, {0x01, 0xFA, 0, 0}), -2017, 0, "ファイルフォーマット異常"},
        {"line count beyond the file", hugeLines, -2002, 4, "ファイルリードエラー"},
    };
    for (const Case& c : cases) {
        CtestPairFile g(true);
        shown->Clear();
        const Loaded r = LoadBytes(g, c.bytes);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.lines, c.lines) << c.what;
        ASSERT_FALSE(shown->Shown().empty());
        const std::string& last = shown->Shown().back().text;
        // The message shown last must contain both the reason in brackets and the numeric status.
        EXPECT_NE(last.find(std::string("(") + c.reason + ")"), std::string::npos) << c.what << ": " << last;
        EXPECT_NE(last.find(std::to_string(c.status)), std::string::npos) << c.what << ": " << last;
    }

    // Damaged identifiers cost the document its dictionary identifiers, not its lines.
    CtestPairFile g(true);
    shown->Clear();
    // Offset ids + 4 is the first byte of the block's contents, so the length stays valid and only
    // the identifiers are spoilt.
    const Loaded r = LoadBytes(g, Patch(bytes, ids + 4, {'X'}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines, 4);
    EXPECT_TRUE(g.params.m_appliedIds.GetIDs().empty());
    EXPECT_TRUE(ShownWithPath(*shown, 40461, g.Path("damaged.edh").string()));
}

// Lengths and counts inside a line record beyond their limits stop reading at that line.
TEST(PairFileDamage, OversizedLineRecordKeepsEarlierLines)
{
    CmsgScopedRecorder shown;
    CtestPairFile f(false);
    f.Doc().InsertSent(0, KAN, "a", MakeEntryHeader(0, 0, 0, 0, 0, -1), nullptr, 0, 1);
    f.Doc().InsertSent(1, JI, "b", MakeEntryHeader(0, 0, 0, 0, 0, -1), nullptr, 0, 1);
    f.Doc().SetOrgFormat(0);
    const auto path = f.Path("two.jdh");
    ASSERT_EQ(f.file->SaveDocument(path.string(), true), 0);
    const std::string bytes = ReadWholeFile(path);
    // The second record lies right before the second original.
    const size_t second = bytes.find(JI "\0") - 24;
    // Two bytes for the character and one for the terminating NUL.
    ASSERT_EQ(bytes[second + 8], 3) << "the second record's original length";
    struct Case
    {
        size_t at;
        std::initializer_list<uint8_t> value;
        int16_t status;
    };
    // 64001 at offset 16 and 33 at offsets 20 and 22 break fixed limits, while the huge original
    // length at offset 8 runs past the file. The value at offset 4 has no such limit: even with
    // its top bit set, both lines load.
    for (const Case& c : {Case{second + 16, {0x01, 0xFA, 0, 0}, -2017}, Case{second + 20, {33, 0}, -2017},
                          Case{second + 22, {33, 0}, -2017}, Case{second + 8, {0xFF, 0xFF, 0xFF, 0x7F}, -2002},
                          Case{second + 4, {0, 0, 0, 0x80}, 0}}) {
        CtestPairFile g(false);
        const Loaded r = LoadBytes(g, Patch(bytes, c.at, c.value));
        EXPECT_EQ(r.status, c.status) << c.at - second;
        EXPECT_EQ(r.lines, c.status == 0 ? 2 : 1) << c.at - second;
        EXPECT_EQ(g.pair.Text(1, kNSideTrn), "a");
    }
}

// The record's bookmark flag is the file's: a bookmark removed after opening must not come back as
// category 0 on the next open.
TEST(PairFile, RemovedBookmarkStaysRemoved)
{
    CmsgScopedRecorder shown;
    CtestPairFile f(true);
    FillFourEntries(f);
    const auto path = f.Path("b.edh");
    ASSERT_EQ(f.file->SaveDocument(path.string(), true), 0);
    CtestPairFile g(true);
    ASSERT_EQ(g.file->LoadDocument(path.string()), 4);
    EXPECT_EQ(g.Doc().GetBookmarkBits(1, 0), 1u);
    // The loader turns the flag stored in the record into bookmark bits and clears it, so the
    // loaded sentence no longer carries it.
    EXPECT_EQ(g.Doc().GetSentFlags(1, 0) & kNFlagHasBookmarks, 0);
    g.Doc().SetBookmarkBits(1, 0, 0, 0, 0);
    ASSERT_EQ(g.file->SaveDocument(path.string(), true), 0);
    CtestPairFile h(true);
    ASSERT_EQ(h.file->LoadDocument(path.string()), 4);
    EXPECT_EQ(h.Doc().GetBookmarkBits(1, 0), 0u);
    EXPECT_EQ(h.Doc().GetBookmarkBits(3, 0), 0x8000000000000002u);
}
