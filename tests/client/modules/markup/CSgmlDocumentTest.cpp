/*
 * Runs whole documents through the parser and compares what comes out at each stage: the
 * instance's records, the element tree, the log or message boxes, and the texts fed to a
 * segmenter. Most tests give document and DTD text to an SgmlRun, which has a folder of its own,
 * and then read back its tokens, tree or log. Parsing has to come first, since feeding and tree
 * checks work on the parsed document. Further tests cover damaged input, the folders external
 * entities may open from, release of process-wide storage, the tag filter and the file helpers.
 */
#include "SgmlTestSupport.h"

#include "modules/markup/CSegMgrBase.h"
#include "modules/markup/CSgmlRecords.h"
#include "modules/markup/CTagFilterScanner.h"
#include "modules/markup/SgmlFileHelpers.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

std::string Doc(const std::string& doctype, const std::string& subset, const std::string& instance)
{
    return "<!DOCTYPE " + doctype + " [\n" + subset + "\n]>\n" + instance;
}

// One row of the tree test; warnings is the exact number of structure warnings, so an extra one
// fails the case as well.
struct TreeCase
{
    const char* name;
    std::string document;
    std::string tree;
    int32_t warnings;
};

// Documents to their trees: omitted end tags, implied start tags, exclusions and strays.
TEST(SgmlDocumentTree, OmittedAndImpliedTagsArePlaced)
{
    const std::string pList = "<!ELEMENT doc - - (p*)><!ELEMENT p - O (#PCDATA)>";
    const std::string headBody = "<!ELEMENT doc - - (head, body)><!ELEMENT head O O (title)>"
                                 "<!ELEMENT title - - (#PCDATA)><!ELEMENT body - - (#PCDATA)>";
    // In the expected trees ")" ends an element closed by its own end tag and "]" one closed
    // without it, while "^" follows the root named by the DOCTYPE and the implied head. In the
    // stray case </q> closes p, giving (p "a"], and then both the tag and "b" hang under doc. With
    // ANY content, a is closed when b starts, so b becomes its sibling, and a later </a> is left
    // over as a leaf.
    const std::vector<TreeCase> cases = {
        {"p - O siblings", Doc("doc", pList, "<doc><p>a<p>b</doc>"), "(doc^ (p \"a\"](p \"b\"])", 0},
        {"implied head", Doc("doc", headBody, "<doc><title>t</title><body>b</body></doc>"),
         "(doc^ (head^ (title \"t\")](body \"b\"))", 0},
        {"no DOCTYPE: the first start tag is the root", "<p>a<p>b", "(p \"a\"](p \"b\"]", 2},
        {"exclusion closes the current element",
         Doc("doc", "<!ELEMENT doc - - (a|c)* -(c)><!ELEMENT a - O (#PCDATA|c)*><!ELEMENT c - - (#PCDATA)>",
             "<doc><a>x<c>y</c></doc>"),
         "(doc^ (a \"x\"]](c \"y\")", 0},
        {"stray end tag kept as a leaf", Doc("doc", pList, "<doc><p>a</q>b</doc>"), "(doc^ (p \"a\"]\"</q>\"\"b\")", 2},
        {"ANY with a required end tag", Doc("doc", "<!ELEMENT doc - - (a|b)*><!ELEMENT a - - ANY><!ELEMENT b - - (#PCDATA)>",
                                            "<doc><a>x<b>y</b></a></doc>"),
         "(doc^ (a \"x\"](b \"y\")\"</a>\")", 1},
        {"ANY with an omissible end tag", Doc("doc", "<!ELEMENT doc - - (a|b)*><!ELEMENT a - O ANY><!ELEMENT b - - (#PCDATA)>",
                                              "<doc><a>x<b>y</b></doc>"),
         "(doc^ (a \"x\"](b \"y\"))", 0},
        {"data outside elements", "x<p>y</p>", "(- \"x\"](p \"y\")", 2},
    };
    for (const TreeCase& c : cases) {
        // Declared before run so that it outlives it, as locals are destroyed in reverse order.
        CmsgScopedRecorder boxes;
        SgmlRun run;
        EXPECT_EQ(run.Parse(c.document), 0) << c.name << "\n" << run.Log();
        EXPECT_EQ(run.Tree(), c.tree) << c.name << "\n" << run.Log();
        EXPECT_EQ(run.doc.GetStructureWarningCount(), c.warnings) << c.name << "\n" << run.Log();
    }
}

// The instance's records: tags, data runs (references merged into them), skipped markup dropped.
TEST(SgmlDocumentTokens, RecordsOfTheInstance)
{
    const std::string dtd = "<!ELEMENT p - - (#PCDATA)><!ELEMENT script - - CDATA><!ELEMENT a - - (#PCDATA)>";
    // Each record reads kind:text, with 1 for a start tag, 2 for an end tag and 4 for data. A
    // dropped comment, instruction or section boundary still splits the data, so c and d around
    // the note are two records. The malformed <a b=> turns into data and joins the x behind it.
    // Inside the CDATA element neither "<b" nor "</d" counts as markup; </script> ends it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<p/text/ more", "1:<p/ 4:text 4: more"},
        {"<p>a &amp; b&#38;c<!-- note -->d</p>", "1:<p> 4:a &amp; b&#38;c 4:d 2:</p>"},
        {"<a b=>x</a>", "4:<a b=>x 2:</a>"},
        {"<script>if (a<b && c</d) x();</script>", "1:<script> 4:if (a<b && c</d) x(); 2:</script>"},
        {"<p>a<![ IGNORE [ <p>hidden</p> ]]>b<![INCLUDE[c]]></p>", "1:<p> 4:a 4:b 4:c 2:</p>"},
        {"<a href=x/y.html title='t' id=\"i\">z</a>", "1:<a href=x/y.html title='t' id=\"i\"> 4:z 2:</a>"},
        {"<p>x<?pi y?>z</p>", "1:<p> 4:x 4:z 2:</p>"},
    };
    for (const auto& [instance, tokens] : cases) {
        CmsgScopedRecorder boxes;
        SgmlRun run;
        EXPECT_EQ(run.Parse(Doc("p", dtd, instance)), 0) << instance << "\n" << run.Log();
        EXPECT_EQ(run.Tokens(), tokens) << instance;
    }
}

TEST(SgmlDocumentTokens, ErrorLinesCountFromTheProlog)
{
    CmsgScopedRecorder boxes;
    SgmlRun run;
    // Lines 1 to 3 are the prolog; CR LF counts once; the bad tag stands on line 5.
    ASSERT_EQ(run.Parse("<!DOCTYPE p [\r\n<!ELEMENT p - - (#PCDATA)>\r\n]>\r\n<p>\r\n<p x=></p>"), 0);
    EXPECT_NE(run.Log().find("error: 文書ファイル(5行目): 'エラー文字 = >': parse error\r\n"), std::string::npos) << run.Log();
    EXPECT_EQ(run.doc.GetParseErrorCount(), 1);
}

TEST(SgmlDocumentTokens, JisInputEndsTheInstance)
{
    CmsgScopedRecorder boxes;
    SgmlRun run;
    // The input ends inside the tag: the parse fails after the message.
    EXPECT_EQ(run.Parse("<!DOCTYPE p [<!ELEMENT p - - (#PCDATA)>]><p a='x\x1b$By'>text</p>"), -1);
    // rfind with position 0 tests for a prefix only, since more messages may follow this one when
    // the parse fails.
    EXPECT_EQ(run.Log().rfind("error: 入力ファイルはJISコードでエンコードされています。", 0), 0u) << run.Log();
    SgmlRun between;
    // Here the escape sequence stands between tags, so the instance simply ends there: the parse
    // succeeds and the text before the escape is kept.
    EXPECT_EQ(between.Parse("<!DOCTYPE p [<!ELEMENT p - - (#PCDATA)>]><p>text\x1b$Bmore</p>"), 0);
    EXPECT_EQ(between.Log(), "error: 入力ファイルはJISコードでエンコードされています。");
    EXPECT_EQ(between.Tokens(), "1:<p> 4:text");
}

TEST(SgmlDocumentParse, OnlyFifteenDtdFilesAreRead)
{
    CmsgScopedRecorder boxes;
    SgmlRun run;
    std::vector<std::string> dtds;
    // Sixteen files declare e0 to e15, one element each, so the element found last shows how many
    // files were read.
    for (int i = 0; i < 16; ++i) dtds.push_back("<!ELEMENT e" + std::to_string(i) + " - - EMPTY>");
    std::vector<int> reports;
    // push_back returns nothing, so the comma expression makes the callback answer 0 after noting
    // the report.
    ASSERT_EQ(run.Parse("", dtds, [&](int what) { return reports.push_back(what), 0; }), 0);
    EXPECT_NE(run.doc.FindElement("e14"), nullptr);
    // The sixteenth file is passed over silently: the parse still returns 0 and the callback is
    // not called.
    EXPECT_EQ(run.doc.FindElement("e15"), nullptr);
    EXPECT_TRUE(reports.empty());
}

TEST(SgmlDocumentParse, EachStepReportsItsErrorsOnce)
{
    CmsgScopedRecorder boxes;
    SgmlRun run;
    std::vector<int> reports;
    // The bad ENTITY declarations must not swallow what follows them: p is declared after one and
    // still counts as defined, so q is the only undefined tag.
    const int result = run.Parse("<!DOCTYPE p [ <!ENTITY x 5> <!ELEMENT p - - (#PCDATA)> ]>\n<p><q>a</q><r x=></p>",
                                 {"<!ENTITY y 6>", "<!ELEMENT r - - EMPTY>"}, [&](int what) { return reports.push_back(what), 0; });
    EXPECT_EQ(result, 0);
    // Prolog: a parse error; first DTD file: a parse error; second: none; instance: a parse error and
    // the undefined tag q (twice, reported once).
    EXPECT_EQ(reports, (std::vector<int>{1, 1, 1, 2}));
    // This run has a log, so no problem is shown in a box; the next test leaves the log out and
    // gets boxes instead.
    EXPECT_TRUE(boxes->Shown().empty());
}

TEST(SgmlDocumentParse, WithoutALogProblemsGoToBoxes)
{
    CmsgScopedRecorder boxes;
    SgmlRun run;
    const std::string path = run.Write("doc.sgm", "<p>a</p>");
    // The remaining entries are null, the error log's among them. That is why this test calls
    // doc.Parse itself instead of going through run.Parse.
    const char* paths[CSgmlDocument::kPathCount] = {path.c_str()};
    ASSERT_EQ(run.doc.Parse(paths, {}), 0);
    // The undefined tag p is a structure warning: a box captioned "警告", then the summary box.
    ASSERT_EQ(boxes->Shown().size(), 3u);
    // The size was asserted just above, so the indices 0 and 2 used from here on are in range.
    EXPECT_EQ(boxes->Shown()[0].caption, "警告");
    EXPECT_EQ(boxes->Shown()[0].text, "DTDで未定義のタグ(p)\r\n");
    EXPECT_EQ(boxes->Shown()[2].text, "文書構造に不整合があります。");
    EXPECT_EQ(boxes->Shown()[2].caption, "警告");
}

// A segmenter that keeps the texts it is handed.
class RecordingSegmenter : public CSegMgrBase
{
public:
    std::vector<std::string> texts;

protected:
    // Copies by length, so the text needs no terminator, and the copy stays valid once the base's
    // pointer moves on.
    void Scan() override { texts.emplace_back(reinterpret_cast<const char*>(m_pText), static_cast<size_t>(m_nLength)); }
};

TEST(SgmlDocumentFeed, IgnoredElementsHideAndTranslateTagsMerge)
{
    CmsgScopedRecorder boxes;
    SgmlRun run;
    // A tag table is a plain list with one tag name to a line.
    const std::string translate = run.Write("translate.tbl", "b\ncode\n");
    const std::string ignore = run.Write("ignore.tbl", "pre\n");
    auto t = std::make_unique<CSpExtTagTbl>();
    auto g = std::make_unique<CSpExtTagTbl>();
    t->Load(translate.c_str());
    g->Load(ignore.c_str());
    // The document takes over both tables. They have to be loaded before this call, because t and
    // g are null after the move.
    run.doc.SetTagTables(std::move(t), std::move(g));
    const std::string dtd = "<!ELEMENT doc - - (p|pre)*><!ELEMENT (p|pre) - - (#PCDATA|b|code)*>"
                            "<!ELEMENT (b|code) - - (#PCDATA)>";
    ASSERT_EQ(run.Parse(Doc("doc", dtd, "<doc><p>One <b>bold</b> word.</p><pre>x <code>y</code></pre><p>Two</p></doc>")), 0);
    RecordingSegmenter seg;
    ASSERT_EQ(run.doc.FeedSegmenter(seg, run.DocumentPath()), 0);
    EXPECT_EQ(seg.GetFlags(), 3u);
    // b is in the translate table, so its tags join the data around them into one text. pre is in
    // the ignore table and hides all it holds, even code, which is itself a translate tag.
    EXPECT_EQ(seg.texts, (std::vector<std::string>{"One <b>bold</b> word.", "Two"}));

    RecordingSegmenter fromText;
    // The records refer to places in the source, so the text passed in must be the same bytes that
    // were parsed.
    const std::string text = ReadWholeFile(run.DocumentPath());
    ASSERT_EQ(run.doc.FeedSegmenterFromText(fromText, text, static_cast<int32_t>(text.size())), 0);
    EXPECT_EQ(fromText.texts, seg.texts);
    RecordingSegmenter cut;
    // The prolog alone is longer than 10 bytes, so the first run already lies past the end and the
    // call fails instead of reading on.
    EXPECT_EQ(run.doc.FeedSegmenterFromText(cut, text, 10), -1) << "a run beyond the given length";
    // With no file to read the texts from, the feed fails even though the document has been
    // parsed.
    RecordingSegmenter none;
    EXPECT_EQ(run.doc.FeedSegmenter(none, ""), -1);
}

// Outside bytes that must end normally: no crash, no hang, no file outside the allowed folders.
TEST(SgmlDocumentHostile, BadInputEndsNormally)
{
    const std::string dtd = "<!ELEMENT d - - (d|#PCDATA)*>";
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<d>";
    std::string strays;
    for (int i = 0; i < 100000; ++i) strays += "</x>";
    std::string omissible;
    for (int i = 0; i < 100000; ++i) omissible += "<e>";
    // d requires its end tag while e may omit it and also carries an exclusion and an inclusion,
    // so the two deep cases take different paths through the tree building.
    const std::string nest = "<!ELEMENT r - - (d)*><!ELEMENT d - - (d|#PCDATA)*><!ELEMENT e - O (e|#PCDATA)* -(z) +(i)>";
    // The NUL case passes its length of 12 explicitly, as a plain literal would stop at the first
    // NUL. In the entity loop a names b and b names a, so expansion has no natural end.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated tag", Doc("d", dtd, "<d>text<d")},
        {"unterminated comment", Doc("d", dtd, "<d><!-- open")},
        {"unterminated marked section", Doc("d", dtd, "<d><![ IGNORE [ text")},
        {"unterminated literal in a tag", Doc("d", dtd, "<d a='open>text")},
        {"NUL bytes", Doc("d", dtd, std::string("<d>a\0b<\0d>\0", 12))},
        {"a 1 MB line", Doc("d", dtd, "<d>" + std::string(1 << 20, 'x'))},
        {"a 1 MB tag", Doc("d", dtd, "<d " + std::string(1 << 20, 'a') + ">")},
        {"deep nesting", Doc("r", nest, "<r>" + deep + "x")},
        {"deep nesting with exceptions, omissible end tags and strays", Doc("r", nest, "<r>" + omissible + strays + "<q>")},
        {"entity loop", "<!DOCTYPE d [ <!ENTITY % a '%b;'> <!ENTITY % b '%a;'> %a; ]><d>"},
        {"truncated DOCTYPE", "<!DOCTYPE d [ <!ELEMENT d - - ("},
        {"nested groups", "<!DOCTYPE d [ <!ELEMENT d - - " + std::string(100000, '(') + "]><d>"},
    };
    for (const auto& [name, document] : cases) {
        CmsgScopedRecorder boxes;
        SgmlRun run;
        const int result = run.Parse(document);
        // Either outcome is accepted, because the point is that the call returns at all; a hang or
        // a crash is what would fail here.
        EXPECT_TRUE(result == 0 || result == -1) << name;
        CSpVector<CSgmlPos*> runs;
        run.doc.CollectTextRuns(runs);
        // CollectTextRuns hands over heap objects that the caller owns, and the vector of plain
        // pointers does not delete them.
        for (int32_t i = 0; i < runs.GetCount(); ++i) delete runs[i];
    }
}

TEST(SgmlDocumentHostile, ExternalEntitiesOpenOnlyInsideTheirFolders)
{
    CmsgScopedRecorder boxes;
    // A second run supplies a folder outside the first one's, so its canary file exists and is
    // readable yet out of bounds.
    SgmlRun outer;
    const std::string canary = outer.Write("canary.ent", "<!ELEMENT canary - - EMPTY>");
    SgmlRun run;
    run.Write("sub/inner.ent", "<!ELEMENT inner - - EMPTY>");
    // Opening a FIFO to read blocks until a writer comes, and none ever does, so an attempt to
    // open it would hang the test.
    ASSERT_EQ(::mkfifo((run.Folder().Path() / "fifo.ent").c_str(), 0600), 0);
    // Each entity tries another way out: an absolute path, a climb through "..", an endless
    // device, a FIFO and a URL. Only the first, inside the document's own folder, may declare
    // anything.
    const std::string document = "<!DOCTYPE d [\n"
                                 "<!ENTITY % inner SYSTEM 'sub/inner.ent'> %inner;\n"
                                 "<!ENTITY % canary SYSTEM '" + canary + "'> %canary;\n"
                                 "<!ENTITY % up SYSTEM '../" + outer.Folder().Path().filename().string() + "/canary.ent'> %up;\n"
                                 "<!ENTITY % zero SYSTEM '/dev/zero'> %zero;\n"
                                 "<!ENTITY % fifo SYSTEM 'fifo.ent'> %fifo;\n"
                                 "<!ENTITY % url SYSTEM 'http://example.invalid/x.ent'> %url;\n"
                                 "]>";
    ASSERT_EQ(run.Parse(document), 0) << run.Log();
    EXPECT_NE(run.doc.FindElement("inner"), nullptr) << "a file inside the document's folder opens";
    // Covers the absolute and the ".." spelling at once, since either of them would have declared
    // canary.
    EXPECT_EQ(run.doc.FindElement("canary"), nullptr);
    const std::string log = run.Log();
    // A refused entity costs a warning with the name as written in the declaration, while the
    // parse itself still returns 0.
    for (const std::string& name : {canary, std::string("/dev/zero"), std::string("fifo.ent"), std::string("http://example.invalid/x.ent")}) {
        EXPECT_NE(log.find("warning: ファイルオープンエラー(" + name + ")"), std::string::npos) << name << "\n" << log;
    }
}

TEST(SgmlDocumentParse, RepeatedImportsDoNotGrowTheArena)
{
    CmsgScopedRecorder boxes;
    const std::string document = Doc("d", "<!ENTITY % e 'x'><!ENTITY f 'replacement text'><!ELEMENT d - - (#PCDATA)>", "<d>a</d>");
    for (int i = 0; i < 3; ++i) {
        SgmlRun run;
        ASSERT_EQ(run.Parse(document), 0);
        // Shows that entities are counted while a run is alive, without which the zero expected
        // after the loop would prove nothing.
        EXPECT_GT(SgmlLiveEntities(), 0);
    }
    EXPECT_EQ(SgmlLiveEntities(), 0);
    EXPECT_EQ(SgmlLiveElements(), 0);
    // Chain 3 is left out because the arena tests use it for themselves.
    for (int chain : {0, 1, 2, 4, 5, 6}) EXPECT_EQ(CSpPool::BlockCount(chain), 0) << "chain " << chain;
}

TEST(SgmlTagFilter, ListedTagsAreReplaced)
{
    SgmlRun run;
    CTagFilter table;
    table.Load(run.Write("filter.tbl", "font\nspan\n").c_str());
    // Names match without regard to case, and a ">" inside quotes does not end a tag. Text that
    // never becomes a complete tag passes through unchanged, as does a listed tag with 5000
    // characters of attributes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<b>x</b>", "<b>x</b>"},
        {"<font size='3'>x</FONT> <span/>y", "x y"},
        {"a < b </ c <font", "a < b </ c <font"},
        {"<font title=\"a>b\">x", "x"},
        {"<font " + std::string(5000, 'a') + ">x", "<font " + std::string(5000, 'a') + ">x"},
    };
    for (const auto& [in, expected] : cases) {
        std::string out;
        CTagFilterScanner::Filter(in, table, out);
        EXPECT_EQ(out, expected) << in;
    }
    const std::string in = run.Write("in.html", "<p><font>t</font></p>");
    const std::string out = (run.Folder().Path() / "out.html").string();
    // The file version follows the same rules: font is listed and goes, p is not and stays.
    ASSERT_EQ(CTagFilterScanner::FilterFile(in.c_str(), out.c_str(), table), 0);
    EXPECT_EQ(ReadWholeFile(out), "<p>t</p>");
}

}  // namespace

namespace {

TEST(SgmlHelpers, WholeFileTrimmersAndTagPairs)
{
    SgmlRun run;
    const std::string big(70000, 'x');
    const std::string path = run.Write("big.txt", big);
    std::string buffer;
    int pieces = 0;
    ASSERT_EQ(SgmlReadWholeFile(path.c_str(), buffer, [&] { ++pieces; }), 0);
    EXPECT_EQ(buffer, big);
    // The pieces are 32767, 32767 and 4466 bytes, and the callback runs once less than there are
    // pieces.
    EXPECT_EQ(pieces, 2) << "70000 bytes come in three pieces of at most 32767";
    // The buffer still holds the 70000 bytes of the first read, so finding it empty shows that a
    // failed read clears it.
    EXPECT_EQ(SgmlReadWholeFile((run.Folder().Path() / "missing").c_str(), buffer), -2000);
    EXPECT_TRUE(buffer.empty());

    // 0x81 0x40 is the full-width space of Shift_JIS, two bytes long. The literal is split because
    // "abc" would otherwise be read as further hex digits of \x40. Blank bytes in front: 1 + 1 + 2
    // = 4; the kept end is 4 + 3 = 7, counted from the start of the text.
    const std::string text = " \t\x81\x40" "abc \x81\x40\r\n";
    EXPECT_EQ(SgmlSkipBlanks(text.data(), text.size()), 4u);
    EXPECT_EQ(SgmlTrimEnd(text.data(), text.size()), 7u);
    EXPECT_EQ(SgmlTrimEnd("   ", 3), 0u);

    const std::string out = (run.Folder().Path() / "pairs.txt").string();
    std::FILE* file = std::fopen(out.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    SgmlWriteTagPair(file, "P", true);
    SgmlWriteTagPair(file, "BR", false);
    // Closing flushes the stream; before that the file may still look empty to the read below.
    std::fclose(file);
    EXPECT_EQ(ReadWholeFile(out), "<P></P>\r\n<BR>\r\n");
}

}  // namespace

namespace {

// HTML under the HTML 4.01 transitional DTD (with its entity sets beside it): omitted end tags of
// paragraphs, list items and cells, the implied root; a table row outside a TBODY is warned about
// and kept in the table.
TEST(SgmlDocumentTree, HtmlUnderTheTransitionalDtd)
{
    CmsgScopedRecorder boxes;
    SgmlRun run;
    const std::string folder = "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-html401-19991224/";
    // The sets are copied into the run's folder, because external entities open only from inside
    // their allowed folders.
    for (const char* entities : {"HTMLlat1.ent", "HTMLsymbol.ent", "HTMLspecial.ent"}) {
        run.Write(entities, ReadWholeFile(folder + entities));
    }
    ASSERT_EQ(run.Parse("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                        "<html><head><title>T</title></head><body><h2>H <b>x</b></h2><p>a<p>b <i>c</i>"
                        "<dl><dt>t1<dd>d1</dl><table><tr><th>p<th>s<tr><td>c<td>d</table></body></html>",
                        {ReadWholeFile(folder + "loose.dtd")}),
              0);
    // The <dl> ends the second paragraph, which cannot contain it. "]]" closes a row's last cell
    // and then the row, both without end tags.
    EXPECT_EQ(run.Tree(), "(HTML^ (HEAD (title \"T\"))(BODY (H2 \"H \"(B \"x\"))(P \"a\"](P \"b \"(I \"c\")](DL (DT \"t1\"]"
                          "(DD \"d1\"])(TABLE (TR (TH \"p\"](TH \"s\"]](TR (TD \"c\"](TD \"d\"]])))");
    // One warning for each of the two rows placed directly in the table, and nothing else in the
    // log.
    EXPECT_EQ(run.Log(), "warning: 開始タグの構造(TR)!\r\nwarning: 開始タグの構造(TR)!\r\n");
}

}  // namespace
