/*
 * Fills small two-language documents, exports them as text and compares the bytes of the written
 * file. Three exports are covered: one side as text or an HTML page, the parts of an OOXML
 * document one call at a time, and the originals with one line each. Most expectations concern
 * what goes between two sentences, since the entries carry no separators of their own. The error
 * tests also pin return codes and the message ids shown to the user, which a scoped recorder
 * collects.
 */
#include "PairFileFixture.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

#define MARU "\x81\x42" // the Japanese full stop

// One document line. Flags 0 makes it a numbered sentence; kNFlagUnnumbered is used for markup
// between sentences. The tag is set only on part separators, where it holds the part's name.
struct Entry
{
    std::string org;
    std::string trn;
    uint16_t flags = 0;
    const char* tag = nullptr;
};

void Fill(CtestPairFile& f, const std::vector<Entry>& entries)
{
    for (const Entry& e : entries) {
        // Inserting at the current line count appends, so a second Fill on the same document
        // continues after the first.
        f.Doc().InsertSent(f.Doc().GetLineCount(), e.org.c_str(), e.trn.c_str(), MakeEntryHeader(e.flags, 0, 0, 0, 0, -1),
                           e.tag, 0, 1);
    }
}

// Writes one side and returns the file's bytes. Mode 0 writes the originals, mode 1 the
// translations, and mode 2 the translations with the marked original wherever one is missing. The
// defaults cover the whole document as plain text. Each call overwrites the same out.txt, so a
// test may export repeatedly.
std::string Export(CtestPairFile& f, uint16_t mode, int first = 0, int last = -1, int html = 0)
{
    const auto path = f.Path("out.txt");
    EXPECT_EQ(f.file->SaveSideText(path.string(), mode, first, last, html, "T", "Shift_JIS"), 0);
    return ReadWholeFile(path);
}

// The markup mode 2 puts before an original that stands in for a missing translation.
const std::string kMark = "<font color=\"red\"><sup><small>*</small></sup></font>";

} // namespace

TEST(SideTextExport, JoiningAndSpacingByDirectionAndMode)
{
    CmsgScopedRecorder shown;
    struct Case
    {
        const char* what;
        bool ej;
        std::vector<Entry> entries;
        uint16_t mode;
        std::string expected;
    };
    // Trace of the first JE case: "One." gets the single leading space, "Two " follows a stop and
    // gets two, "Three" follows a blank and gets none, and "Four" gets one although an empty
    // translation lies between. In mode 2 the mark comes before the spacing: after "Open." follow
    // the mark, two spaces and "Next". An entry empty on both sides gets no mark.
    const std::vector<Case> cases = {
        {"EJ: spaces after a Japanese stop are left out, after other text kept", true,
         {{"a", KAN MARU}, {"b", "  "}, {"c", "x" KAN "a"}, {"d", "  "}}, 1, KAN MARU "x" KAN "a  "},
        {"JE: one space first, two after a stop, none after a space, one after an empty translation", false,
         {{KAN, "One."}, {JI, "Two "}, {KAN, "Three"}, {JI, ""}, {KAN, "Four"}}, 1, " One.  Two Three Four"},
        {"JE tagged text: the tags keep the document's own white space, sentences are set apart", false,
         {{"<title>", "<title>", kNFlagUnnumbered},
          {KAN, "Examination"},
          {"</title>\n<p>", "</title>\n<p>", kNFlagUnnumbered},
          {KAN, "One."},
          {JI, "Two."},
          {"</p>", "</p>", kNFlagUnnumbered},
          {JI, ""},
          {"<p>", "<p>", kNFlagUnnumbered},
          {JI, ""},
          {KAN, "Three"},
          {"</p>", "</p>", kNFlagUnnumbered}},
         1, "<title>Examination</title>\r\n<p>One.  Two.</p><p>Three</p>"},
        {"originals: two spaces after a stop, one after a colon, none before white space", true,
         {{"One.", ""}, {"Two:", ""}, {"Three", ""}, {"Four?", ""}, {" Five", ""}, {"", ""}}, 0,
         "One.  Two: ThreeFour? Five"},
        {"mode 2 marks a missing translation and writes the original with its spacing", false,
         {{KAN, "Done."}, {"Open.", ""}, {"Next", ""}, {"", ""}, {JI, "Last"}}, 2,
         " Done." + kMark + "Open." + kMark + "  Next  Last"},
    };
    for (const Case& c : cases) {
        CtestPairFile f(c.ej);
        Fill(f, c.entries);
        EXPECT_EQ(Export(f, c.mode), c.expected) << c.what;
    }
    // A successful export ends with message 40009, as the export of the originals does.
    EXPECT_EQ(shown->ShownIds().back(), 40009u);
}

TEST(SideTextExport, APageWrittenBackDeclaresTheEncodingItIsWrittenIn)
{
    struct Row {
        const char* markup;
        const char* written;
    };
    // Only the charset value changes; the quote style, the letter case of the element and the
    // other attributes stay. The element name must match as a whole, so "metadata" is not taken
    // for "meta".
    const Row rows[] = {
        {"<head><meta charset=\"UTF-8\"><title>", "<head><meta charset=\"Shift_JIS\"><title>"},
        {"<META http-equiv=\"Content-Type\" content=\"text/html; charset=euc-jp\">",
         "<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"},
        {"<?xml version=\"1.0\" encoding='UTF-8'?>\n<html>", "<?xml version=\"1.0\" encoding='Shift_JIS'?>\n<html>"},
        // Not a declaration: text and other elements keep their charset words.
        {"<p>charset=UTF-8</p><metadata charset=\"x\">", "<p>charset=UTF-8</p><metadata charset=\"x\">"},
        {"<meta name=\"description\" content=\"a page\">", "<meta name=\"description\" content=\"a page\">"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RewriteDeclaredCharset(row.markup, "Shift_JIS"), row.written) << row.markup;
    // With no target encoding the markup comes back unchanged.
    EXPECT_EQ(RewriteDeclaredCharset("<meta charset=\"UTF-8\">", ""), "<meta charset=\"UTF-8\">");
}

TEST(SideTextExport, RangeIsClampedToTheDocument)
{
    CmsgScopedRecorder shown;
    CtestPairFile f(false);
    Fill(f, {{KAN, "A"}, {JI, "B"}, {KAN, "C"}});
    // Positions count from 1: a first of 0 means the start, and a last of -1 or one beyond the end
    // means the last entry. The first sentence written gets its leading space even when the range
    // starts in the middle.
    EXPECT_EQ(Export(f, 1, 0, -1), " A B C");
    EXPECT_EQ(Export(f, 1, 2, 99), " B C");
    EXPECT_EQ(Export(f, 1, 2, 2), " B");
}

TEST(SideTextExport, HtmlPageWithLineEndsAsCrLf)
{
    CmsgScopedRecorder shown;
    CtestPairFile f(false);
    Fill(f, {{KAN, "A."}, {"\n", "\nB", kNFlagUnnumbered}});
    // The bare line feeds inside the unnumbered entry come out as CR LF. The only break in the
    // body stands after "B"; "A." gets none.
    EXPECT_EQ(Export(f, 1, 0, -1, 1),
              "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
              "<title>T</title>\r\n</head>\r\n<body>\r\n"
              " A.\r\nB<br>\r\n"
              "\r\n</body>\r\n</html>\r\n");
}

TEST(SideTextExport, XmlOriginalLineEnds)
{
    CmsgScopedRecorder shown;
    CtestPairFile f(false);
    Fill(f, {{KAN, "A."}, {JI, ""}});
    // With this format value the export sets line ends itself, so compare the results with the
    // joined sentences of the tests above.
    f.Doc().SetOrgFormat(0x0800);
    // Plain text: a line feed after every text; HTML: a break after every translation instead.
    EXPECT_EQ(Export(f, 2), " A.\r\n" + kMark + JI "\r\n");
    // The page's closing lines begin with a CR LF of their own, so the body's end tag cannot
    // follow the break directly. The next check pins both line ends and shows that the empty
    // second translation adds no break.
    EXPECT_EQ(Export(f, 1, 0, -1, 1).find(" A.<br>\r\n</body>") != std::string::npos, false);
    const std::string html = Export(f, 1, 0, -1, 1);
    EXPECT_NE(html.find("<body>\r\n A.<br>\r\n\r\n</body>"), std::string::npos) << html;
    EXPECT_EQ(Export(f, 0), KAN "\r\n" JI "\r\n");
}

TEST(SideTextExport, UncreatableFileAnswersMinus2000)
{
    CmsgScopedRecorder shown;
    CtestPairFile f(true);
    Fill(f, {{"a", "b"}});
    EXPECT_EQ(f.file->SaveSideText("", 0, 0, -1, 0, "", ""), -2000);
    int start = 1;
    std::string part;
    // The folder in this path does not exist, so creating the file fails just as it does for an
    // empty path.
    EXPECT_EQ(f.file->SaveOoxmlPartText(f.Path("no/folder/x").string(), start, part), -2000);
    EXPECT_EQ(f.file->SaveOriginalText(""), -2000);
    EXPECT_EQ(shown->ShownIds(), (std::vector<unsigned>{40220, 40220, 40220}));
}

TEST(OoxmlPartExport, EachPartOnceUntilStartLineZero)
{
    CmsgScopedRecorder shown;
    // Runs once with the document ending in a separator and once with a further entry after the
    // last separator.
    for (const bool lastIsSeparator : {true, false}) {
        CtestPairFile f(true);
        const uint16_t sep = kNFlagSeparator | kNFlagUnnumbered;
        // A separator closes the part before it and names it. The first part is therefore the two
        // entries above "word/document.xml"; the blanks of "b" are dropped after the Japanese
        // stop. In the second part "c" has no translation, so its original is written, giving
        // "cx".
        Fill(f, {{"a", KAN MARU},
                 {"b", "  "},
                 {"", "", sep, "word/document.xml"},
                 {"c", ""},
                 {"d", "x"},
                 {"", "", sep, "word/footnotes.xml"}});
        if (!lastIsSeparator) Fill(f, {{"e", "y"}});
        std::vector<std::pair<std::string, std::string>> parts;
        int start = 1;
        std::string name = "none";
        // The call moves start on to the next part and sets it to 0 when none is left. The limit
        // of ten rounds keeps the test from looping forever if that never happens.
        for (int round = 0; start != 0 && round < 10; ++round) {
            const auto path = f.Path("part" + std::to_string(round));
            ASSERT_EQ(f.file->SaveOoxmlPartText(path.string(), start, name), 0);
            parts.emplace_back(name, ReadWholeFile(path));
        }
        std::vector<std::pair<std::string, std::string>> expected = {{"word/document.xml", KAN MARU},
                                                                     {"word/footnotes.xml", "cx"}};
        // Entries after the last separator form one more part. No separator names it, so the name
        // from the previous call remains.
        if (!lastIsSeparator) expected.emplace_back("word/footnotes.xml", "y");
        EXPECT_EQ(parts, expected) << lastIsSeparator;
    }
}

// Japanese sentences of one paragraph have nothing between them; written back, their English ones
// are set apart by a blank inside the paragraph's text, and nowhere else.
TEST(OoxmlPartExport, EnglishSentencesOfOneParagraphAreSetApart)
{
    CmsgScopedRecorder shown;
    struct Case
    {
        const char* what;
        std::vector<Entry> entries;
        std::string expected;
    };
    // The blank goes inside the text element, never between runs. Where it becomes the first
    // character of an element, xml:space="preserve" is added, because Word drops a leading blank
    // without it; an element that already has the attribute does not get a second one. "Title" and
    // "words" stay joined because no sentence end lies between them.
    const std::vector<Case> cases = {
        {"two sentences in one text element",
         {{"<w:p><w:r><w:t>", "", kNFlagUnnumbered}, {KAN MARU, "Remove this file."}, {JI MARU, "Create a file."},
          {"</w:t></w:r></w:p>", "", kNFlagUnnumbered}},
         "<w:p><w:r><w:t>Remove this file. Create a file.</w:t></w:r></w:p>"},
        {"the later sentence starts a run of its own: its text element keeps the blank",
         {{"<w:p>", "", kNFlagUnnumbered}, {KAN MARU, "<w:r><w:t>One.</w:t></w:r>"},
          {JI MARU, "<w:r><w:t>Two?</w:t></w:r>"}, {KAN, "<w:r><w:t xml:space=\"preserve\">Three</w:t></w:r>"},
          {"</w:p>", "", kNFlagUnnumbered}},
         "<w:p><w:r><w:t>One.</w:t></w:r><w:r><w:t xml:space=\"preserve\"> Two?</w:t></w:r>"
         "<w:r><w:t xml:space=\"preserve\"> Three</w:t></w:r></w:p>"},
        {"none at the start of the next paragraph or after a line break",
         {{KAN MARU, "One."}, {"</w:t></w:r></w:p><w:p><w:r><w:t>", "", kNFlagUnnumbered}, {JI MARU, "Two."},
          {KAN MARU, "<w:br/>Three."}},
         "One.</w:t></w:r></w:p><w:p><w:r><w:t>Two.<w:br/>Three."},
        {"no blank within a sentence, after a paragraph's own text or before a blank",
         {{KAN, "Title"}, {JI, "words"}, {"1.", "", kNFlagUnnumbered}, {KAN, "Next."}, {JI, " Spaced."}},
         "Titlewords1.Next. Spaced."},
    };
    for (const Case& c : cases) {
        CtestPairFile f(false);
        Fill(f, c.entries);
        const auto path = f.Path("part");
        int start = 1;
        std::string name;
        ASSERT_EQ(f.file->SaveOoxmlPartText(path.string(), start, name), 0);
        EXPECT_EQ(ReadWholeFile(path), c.expected) << c.what;
    }
}

TEST(OriginalTextExport, WholeOriginalsOneLineEach)
{
    CmsgScopedRecorder shown;
    CtestPairFile f(false);
    const std::string longText(5000, 'w');
    // The empty original still takes a line, "ends\n" gets one line end and not two, and the
    // 5000-byte text must arrive uncut.
    Fill(f, {{"first", ""}, {"", ""}, {"ends\n", ""}, {longText, ""}, {"hidden", "", kNFlagUnnumbered}});
    const auto path = f.Path("org.txt");
    // The editor counts sentences: the unnumbered entry is left out.
    ASSERT_EQ(f.file->SaveOriginalText(path.string()), 0);
    EXPECT_EQ(ReadWholeFile(path), "first\r\n\r\nends\r\n" + longText + "\r\n");
    EXPECT_EQ(shown->ShownIds().back(), 40009u);
}

// A write that fails (a file-size limit) answers -2004 after message 40230, keeps any old file, and
// ends the repetition of the part export.
TEST(SideTextExport, FailedWriteIsReported)
{
    CmsgScopedRecorder shown;
    CtestPairFile f(true);
    // Both sides are 4000 bytes, so originals and translations alike exceed the 1000-byte limit
    // set below.
    Fill(f, {{std::string(4000, 'o'), std::string(4000, 't')}, {"", "", kNFlagSeparator | kNFlagUnnumbered, "p"},
             {"z", "z"}});
    const auto path = f.Path("old.txt");
    WriteWholeFile(path, "old");
    // The limit applies to the whole process and its hard value cannot normally be raised again,
    // so only a child process is limited and the other tests keep writing freely.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal would kill the process at the limit. Ignored, it lets the write
        // fail with an error that the export can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        auto& recorder = *shown;
        recorder.Clear();
        int start = 1;
        std::string part;
        // A failed expectation in the child would not reach the parent's test result, so all
        // checks are folded into the exit code. The part export must also set start to 0, or a
        // caller looping until 0 would repeat the failing part.
        const bool ok = f.file->SaveSideText(path.string(), 0, 0, -1, 0, "", "") == -2004 &&
                        f.file->SaveOriginalText(path.string()) == -2004 &&
                        f.file->SaveOoxmlPartText(path.string(), start, part) == -2004 && start == 0 &&
                        recorder.ShownIds() == std::vector<unsigned>{40230, 40230, 40230};
        // _exit runs no destructors or exit handlers, so the fixture is cleaned up once, by the
        // parent.
        _exit(ok ? 0 : 1);
    }
    int wstatus = 0;
    ASSERT_EQ(waitpid(child, &wstatus, 0), child);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 0);
    EXPECT_EQ(ReadWholeFile(path), "old");
}

TEST(SpaceOnlyLength, CountsOnlyAllSpaceTexts)
{
    // The answer is the length only if the text consists entirely of spaces; null, empty, mixed
    // text and a tab all give 0.
    EXPECT_EQ(SpaceOnlyLength(nullptr), 0);
    EXPECT_EQ(SpaceOnlyLength(""), 0);
    EXPECT_EQ(SpaceOnlyLength("   "), 3);
    EXPECT_EQ(SpaceOnlyLength(" a "), 0);
    EXPECT_EQ(SpaceOnlyLength("\t"), 0);
}
