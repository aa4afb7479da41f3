/*
 * Follows an XML file through a pair document: the importer turns it into sentences, translations
 * are set in Shift-JIS, and saving puts them back into their elements. The fixture prepares
 * settings, tag table and services before it builds the document, because the document receives
 * its services when it is constructed. Other tests use CdataXMLDoc directly for its records and
 * marks, for validation and for the outline tree. Many cases turn on whether a translated unit is
 * well-formed by itself, since one faulty unit must stop the whole save.
 */
#include "PairDocFixture.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNDefs.h"
#include "modules/dataxml/CdataXMLDocSource.h"
#include "modules/dataxml/CdataXMLTreeModel.h"
#include "modules/dataxml/CdataXMLUserTagManage.h"
#include "modules/importexport/CdataNIo.h"

#include "codepage/CodePage.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on disk
// before the next call reads them.
void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Sjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

// The first entry gives the roles used below: p is a unit with its inline tags, skip is left as it
// stands, drop is removed from translated output, and img offers its alt text. The other two probe
// the reader with a repeated id, an id that is not a number and other spellings of the check
// value.
const char* const kTable = R"(<?xml version="1.0"?>
<Tables>
  <Information id="7" title="Doc" check="TRUE">
    <ConnectList><Item>p</Item></ConnectList>
    <IgnoreList><Group><Item>skip</Item></Group></IgnoreList>
    <RemoveList><Item>drop</Item></RemoveList>
    <AttrList><Item attr="alt">img</Item></AttrList>
  </Information>
  <Information id="7" title="Second with the same id" check="True"/>
  <Information id="x" title="Not a number" check="1"><ConnectList><Item name="z"/></ConnectList></Information>
</Tables>)";

// Has an element for each role in the table, plus a plain title and a comment. The attribute value
// of b needs escaping, which shows whether tag text can be parsed again.
const char* const kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<doc xmlns:x="urn:x">
  <title>Plain title</title>
  <p>Hello <b a="1&amp;&lt;2">bold</b> world<br/></p>
  <skip>kept</skip>
  <drop>gone</drop>
  <img alt="a picture"/>
  <!--note-->
</doc>
)";

// A pair document whose XML original is read and written through its importer, with the user tag
// table of the settings.
class CdataXMLDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(folder.Path() / "work");
        fs::create_directories(folder.Path() / "common" / "DTD");
        settings.GetPathRecord()->m_strWorkPath = (folder.Path() / "work").string() + "/";
        settings.GetPathRecord()->m_strCommonPath = (folder.Path() / "common").string() + "/";
        Write(File("table.xml"), kTable);
        settings.GetFileSetting().XMLTagFilterTable = File("table.xml").string();
        auto table = std::make_shared<CdataXMLUserTagManage>();
        ASSERT_TRUE(table->Load(File("table.xml").string()));
        // The table and the chosen id belong together: analysis looks for entry 7 in this table,
        // and a test can choose another entry by changing the id before a load.
        settings.m_pXMLTagTable = table;
        settings.m_nXmlTagTableId = 7;
        // Must come before the document is built, since CtestPairDoc hands the services on to the
        // constructor of the document.
        UseXmlDocuments(services, &settings);
        pair = std::make_unique<CtestPairDoc>(true, services);
    }
    fs::path File(const std::string& name) const { return folder.Path() / name; }
    // Valid only for a document built with the services that UseXmlDocuments filled in, as the
    // cast is not checked.
    CdataNIo& Io() { return *dynamic_cast<CdataNIo*>(pair->doc.GetIo()); }
    CdataXMLDoc& Xml() { return *dynamic_cast<CdataXMLDoc*>(pair->doc.GetXmlDoc()); }
    // Replaces in.xml and loads it. The tests compare the answer with the number of sentences they
    // expect.
    int32_t Import(const std::string& text)
    {
        Write(File("in.xml"), text);
        return Io().LoadJoinedText(File("in.xml").string().c_str());
    }
    void Translate(int32_t sentence, const std::string& utf8)
    {
        // Sentences count from 1. An assertion in a helper ends only the helper, so after a
        // failure here the test itself goes on.
        ASSERT_EQ(pair->doc.SetText(sentence, kNSideTrn, Sjis(utf8).c_str(), kNNumberSent, 1, 0), 0);
    }
    std::string Original(int32_t sentence) { return pair->Text(pair->doc.SentToLine(sentence), kNSideOrg); }
    // The file written in the mode, or "<failed>".
    std::string Saved(int mode, const std::string& encoding = "UTF-8")
    {
        // An output file from an earlier save must not pass for the result of this one. With it
        // gone, a file found after a failure was written by the failed save.
        fs::remove(File("out.xml"));
        // Mode 0 writes the translations, mode 1 the originals.
        if (Io().SaveXML(File("out.xml").string().c_str(), encoding.c_str(), mode, -1) != 0)
            return fs::exists(File("out.xml")) ? "<failed, yet written>" : "<failed>";
        return Read(File("out.xml"));
    }

    // Members are destroyed in reverse order, so the folder outlasts the document, the services
    // and the settings declared after it.
    TestFolder folder{"xmldoc"};
    CdataAppParam settings{"/nonexistent-program-folder"};
    CmsgScopedRecorder recorder;
    DdataNServices services;
    std::unique_ptr<CtestPairDoc> pair;
};

TEST_F(CdataXMLDocTest, TheTagTableReadsEveryEntryWithItsLists)
{
    const auto& entries = settings.m_pXMLTagTable->GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].ConnectList, std::vector<std::string>{"p"});
    EXPECT_EQ(entries[0].IgnoreList, std::vector<std::string>{"skip"}) << "items inside a grouping element";
    // An attribute entry is stored as the element name with the attribute in braces. Without an
    // element name only the braces remain, as in "{z}" below.
    EXPECT_EQ(entries[0].AttrList, std::vector<std::string>{"img{alt}"});
    EXPECT_TRUE(entries[0].check);
    EXPECT_TRUE(entries[1].check) << "True in any letter case";
    EXPECT_FALSE(entries[2].check) << "1 is not true";
    EXPECT_EQ(entries[2].id, 0) << "an id that is not a number";
    EXPECT_EQ(entries[2].ConnectList, std::vector<std::string>{"{z}"});
    // Compares addresses, so an equal copy of the entry would not do.
    EXPECT_EQ(settings.m_pXMLTagTable->FindTagTable(7), &entries[0]) << "the first of two equal ids";
    EXPECT_EQ(settings.m_pXMLTagTable->FindTagTable(99), nullptr);

    CdataXMLUserTagManage broken;
    Write(File("broken.xml"), "<Tables><Information>");
    EXPECT_FALSE(broken.Load(File("broken.xml").string()));
    // A failed load leaves no half-read entries behind.
    EXPECT_TRUE(broken.GetEntries().empty());
    EXPECT_NE(broken.GetErrorText().find("XMLパースエラー"), std::string::npos);
}

TEST_F(CdataXMLDocTest, AnalysisMakesRecordsAndMarksByTheChosenEntry)
{
    Write(File("in.xml"), kDocument);
    // The first argument is null: no pair document takes part, so only the analysis is tested.
    CdataXMLDoc doc(nullptr, &settings);
    ASSERT_TRUE(doc.Load(File("in.xml").string()));
    // One row for each expected record, in order. The unit p appears first as a whole and then in
    // pieces. Pieces name p as their owner and give their depth: "Hello " is at level 1, and
    // "bold", one element deeper, at level 2. Records without an owner have level -1.
    struct Row {
        uint32_t flags;
        std::string text;
        int level;
        std::string owner;
    } const rows[] = {
        {0x0010, "a picture", -1, ""},
        {0x0080, "Plain title", -1, ""},
        {0x0001, "<p>Hello <b a=\"1&amp;&lt;2\">bold</b> world<br/></p>", -1, ""},
        {0x0081, "Hello ", 1, "p"},
        // The tag text escapes the value so that the unit parses back.
        {0x0023, "<b a=\"1&amp;&lt;2\">", 1, "p"},
        {0x0083, "bold", 2, "p"},
        {0x0023, "</b>", 1, "p"},
        {0x0081, " world", 1, "p"},
        {0x0065, "<br/>", 1, "p"},
        {0x0024, "<skip>kept</skip>", 1, "skip"},
        {0x0028, "<drop>gone</drop>", 1, "drop"},
        {0x0100, "note", -1, ""},
    };
    const auto& records = doc.GetRecords();
    // The counts must agree before the loop, which uses the same index in both lists.
    ASSERT_EQ(records.size(), std::size(rows));
    for (size_t k = 0; k < records.size(); ++k) {
        SCOPED_TRACE(rows[k].text);
        EXPECT_EQ(records[k].flags, rows[k].flags);
        EXPECT_EQ(records[k].text, rows[k].text);
        EXPECT_EQ(records[k].level, rows[k].level);
        // A record without an owner holds an empty node, so the name is asked for only after this
        // check.
        EXPECT_EQ(records[k].owner ? records[k].owner.Name() : "", rows[k].owner);
    }
    std::vector<std::pair<std::string, int>> marks;
    for (const CdataXMLSubInfo& mark : doc.GetMarks())
        marks.emplace_back(mark.node.Name(), mark.kind);
    // b appears twice, matching its start and end tag records, and p follows its contents. The
    // text inside skip and drop gets the same kind as its element.
    const std::vector<std::pair<std::string, int>> expected = {
        {"alt", 4}, {"b", 1}, {"b", 1}, {"br", 2}, {"p", 5}, {"skip", 2}, {"#text", 2}, {"drop", 3}, {"#text", 3}};
    EXPECT_EQ(marks, expected);
    // Records 4 and 6 stand for the two tags of the same node, so the search has to settle on one
    // of them.
    EXPECT_EQ(doc.FindRecord(records[4].node), &records[4]) << "an inline element is found by its start tag";
    EXPECT_EQ(doc.GetDocument()->GetSelectionNamespaces(), "xmlns:x='urn:x'");
    EXPECT_TRUE(fs::exists(doc.GetTagTableCopyPath())) << "the chosen table is copied for the document";

    // A second load starts from empty tables: the old records held nodes of the released document.
    ASSERT_TRUE(doc.Load(File("in.xml").string()));
    EXPECT_EQ(doc.GetRecords().size(), std::size(rows));
    EXPECT_EQ(doc.GetMarks().size(), expected.size());

    // The id is read again at each load, so the same object can go on without being rebuilt.
    settings.m_nXmlTagTableId = -1;
    ASSERT_TRUE(doc.Load(File("in.xml").string()));
    for (const auto& record : doc.GetRecords())
        EXPECT_NE(record.flags & (kXmlText | kXmlComment), 0u) << "without an entry only text and comments";
    EXPECT_TRUE(doc.GetMarks().empty());
}

TEST_F(CdataXMLDocTest, TranslationsAreWrittenInPlaceAndOriginalsModeKeepsTheSource)
{
    // Twelve records give only four sentences: the pieces of p are joined into one, and skip and
    // drop are not offered for translation.
    ASSERT_EQ(Import(kDocument), 4);
    EXPECT_EQ(Original(1), "a picture");
    EXPECT_EQ(Original(2), "Plain title");
    // The sentence holds the content of the unit without the p tags around it, but with the inline
    // tags as markup.
    EXPECT_EQ(Original(3), "Hello <b a=\"1&amp;&lt;2\">bold</b> world<br/>");
    EXPECT_EQ(Original(4), "note");
    EXPECT_EQ(Xml().DescribeSentence(pair->doc.SentToLine(1)), "XMLデータ：属性テキスト");

    // Saved before anything is translated. The drop element is still present in this mode; the
    // line breaks and indentation between elements are not.
    const std::string originals = Saved(1);
    EXPECT_EQ(originals, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<doc xmlns:x=\"urn:x\"><title>Plain title</title>"
                         "<p>Hello <b a=\"1&amp;&lt;2\">bold</b> world<br/></p><skip>kept</skip>"
                         "<drop>gone</drop><img alt=\"a picture\"/><!--note--></doc>\n");

    Translate(1, "絵");
    Translate(2, "題");
    Translate(3, "こんにちは<b a=\"1&amp;&lt;2\">太字</b>世界<br/>");
    Translate(4, "メモ");
    // With translations the drop element is gone, skip is unchanged, and the comment text gets a
    // blank on either side.
    EXPECT_EQ(Saved(0), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<doc xmlns:x=\"urn:x\"><title>題</title>"
                        "<p>こんにちは<b a=\"1&amp;&lt;2\">太字</b>世界<br/></p><skip>kept</skip>"
                        "<img alt=\"絵\"/><!-- メモ --></doc>\n");

    // A unit whose translation is not well-formed fails the save and writes nothing.
    Translate(3, "こんにちは<b>太字");
    // The helper gives a different text when a failed save leaves a file, so this also proves that
    // nothing was written.
    EXPECT_EQ(Saved(0), "<failed>");
    EXPECT_FALSE(recorder->Shown().empty()) << "the parse error is shown";
}

TEST_F(CdataXMLDocTest, EachOfSeveralUnitsIsWrittenAsItParsesAlone)
{
    // The document type declares the entity co as "Acme". A unit that uses it can be parsed only
    // if that declaration is known, and the saved text then holds "Acme" in its place.
    ASSERT_EQ(Import("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE doc [<!ENTITY co \"Acme\">]>\n"
                     "<doc xmlns:x=\"urn:x\"><p>One <b>bold</b>.</p><p>Two &co;</p><p>Three <x:i>it</x:i></p></doc>"),
              3);
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<doc xmlns:x=\"urn:x\">";
    Translate(1, "一<b id=\"a\">太</b>。");
    Translate(2, "二 &co;");
    Translate(3, "三<x:i xml:id=\"a\">それ</x:i>");
    EXPECT_EQ(Saved(0), head + "<p>一<b id=\"a\">太</b>。</p><p>二 Acme</p><p>三<x:i xml:id=\"a\">それ</x:i></p></doc>\n");

    // The same id in two units is refused only where both stand in one document.
    Translate(1, "一<b xml:id=\"a\">太</b>。");
    EXPECT_EQ(Saved(0), head + "<p>一<b xml:id=\"a\">太</b>。</p><p>二 Acme</p><p>三<x:i xml:id=\"a\">それ</x:i></p></doc>\n");

    // Units that are not well-formed alone fail the save even where, written one after the other,
    // their tags would pair up.
    Translate(1, "一<unit>");
    // If each unit were wrapped in an element named unit and the two were parsed as one text, the
    // tags would balance: the depth would run 1, 2, 1, 2, 1, 0, 1, 0. Checked alone, neither unit
    // is well-formed.
    Translate(2, "</unit></unit><unit>");
    EXPECT_EQ(Saved(0), "<failed>");
    // The first unit is made valid again, so the failure below comes from the second one alone.
    Translate(1, "一");
    Translate(2, "二<b>");
    EXPECT_EQ(Saved(0), "<failed>");
    EXPECT_FALSE(recorder->Shown().empty()) << "the parse error is shown";
}

TEST_F(CdataXMLDocTest, ManyUnitsAreEachWrittenInTheirPlace)
{
    // More units than are parsed together at a time: each lands in its own element.
    std::string document = "<doc>", expected = "<doc>";
    for (int k = 1; k <= 600; ++k) {
        document += "<p>u" + std::to_string(k) + " <b>x</b></p>";
        // Only each 97th unit is translated, six in all up to 582. The others are expected with
        // their original content, tags included, since a unit without a translation is written
        // from its source.
        expected += k % 97 == 0 ? "<p>訳" + std::to_string(k) + "</p>" : "<p>u" + std::to_string(k) + " <b>x</b></p>";
    }
    ASSERT_EQ(Import(document + "</doc>"), 600);
    // The same step as above, so the translations land exactly where the expected text has them.
    for (int k = 97; k <= 600; k += 97)
        Translate(k, "訳" + std::to_string(k));
    EXPECT_EQ(Saved(0), expected + "</doc>\n");

    // A unit at fault late in the document still fails the whole save.
    Translate(583, "<b>");
    // Sentence 583 is the one after the last translated unit, 582, so the fault lies close to the
    // end and hundreds of valid units come before it.
    EXPECT_EQ(Saved(0), "<failed>");
}

TEST_F(CdataXMLDocTest, PlainUnitsAreWrittenAsTheParserWritesThem)
{
    // Each translation written in a document without a document type, where units of plain markup
    // are written without the parser, and in one with a document type, where every unit is parsed.
    const struct {
        // Valid text comes out in the parser's form: &quot; becomes a plain quote, a bare ">"
        // becomes &gt;, and <u> </u>, which holds only a blank, becomes <u/>. In <b> x </b> the
        // blanks stay because there is other text with them.
        const char* translation;
        const char* written;  // the unit's element; null: the save fails
    } rows[] = {
        {"訳 <b>太</b>。", "<p>訳 <b>太</b>。</p>"},
        {"a &amp; b &lt; c &gt; d &quot;q&quot; &apos;s&apos; > e", "<p>a &amp; b &lt; c &gt; d \"q\" 's' &gt; e</p>"},
        {"<b></b><i/> <u> </u>&amp;", "<p><b/><i/><u/>&amp;</p>"},
        {"<b> x </b>\t<b>\t</b>", "<p><b> x </b><b/></p>"},
        {"<b.c_d-1><i><u>深い</u></i></b.c_d-1>", "<p><b.c_d-1><i><u>深い</u></i></b.c_d-1></p>"},
        {"] ]] ]>", "<p>] ]] ]&gt;</p>"},
        // Beyond plain markup: the parser reads these.
        {"<b id=\"1\">x</b>", "<p><b id=\"1\">x</b></p>"},
        {"x&#x41;&#66;", "<p>xAB</p>"},
        {"<![CDATA[a<b]]>", "<p><![CDATA[a<b]]></p>"},
        {"<!--c-->", "<p><!--c--></p>"},
        {"<x:i>it</x:i>", "<p><x:i>it</x:i></p>"},
        {"<b >x</b >", "<p><b>x</b></p>"},
        {"<xml-b>x</xml-b>", "<p><xml-b>x</xml-b></p>"},
        // Not well-formed.
        {"<b>x</i>", nullptr},
        {"<b>", nullptr},
        {"x</b>", nullptr},
        {"a & b", nullptr},
        {"&nbsp;", nullptr},
        {"&amp", nullptr},
        {"a ]]> b", nullptr},
        {"<1a>x</1a>", nullptr},
        {"a < b", nullptr},
        {"<y:i>x</y:i>", nullptr},
        {"a\x01", nullptr},
    };
    // The element q is not translated and shows that the unit does not reach beyond its own end.
    const std::string body = "<doc xmlns:x=\"urn:x\"><p>原文</p><q>keep</q></doc>";
    for (const char* head : {"<?xml version=\"1.0\"?>\n", "<?xml version=\"1.0\"?>\n<!DOCTYPE doc>\n"}) {
        SCOPED_TRACE(head);
        // Imported again for each head, which gives two sentences, p and q. The rows then set
        // sentence 1 again and again, so each replaces the one before it, including those that
        // failed.
        ASSERT_EQ(Import(head + body), 2);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.translation);
            Translate(1, row.translation);
            const std::string saved = Saved(0);
            if (!row.written) {
                EXPECT_EQ(saved, "<failed>");
                continue;
            }
            // A search instead of a comparison of the whole file, because the text before doc
            // depends on the head. The match still covers everything from doc to its end tag.
            EXPECT_NE(saved.find(std::string("<doc xmlns:x=\"urn:x\">") + row.written + "<q>keep</q></doc>"),
                      std::string::npos)
                << saved;
        }
    }
}

TEST_F(CdataXMLDocTest, RandomUnitsAreWrittenAlikeWithAndWithoutTheParser)
{
    // Units of tags, entity references, blanks and text in random nestings, now and then with a
    // piece beyond plain markup or one that is not well-formed, written by a document without a
    // document type and by one with it (where the parser reads every unit): the same text or the
    // same failure.
    constexpr int kUnits = 40;
    const char* const texts[] = {"x", "訳", " ", "\t", "  ", "]", "]]", ">", "&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    const char* const names[] = {"b", "i", "u.v", "w-1", "_z"};
    const char* const odd[] = {"&", "<", "]]>", "&#65;", "<b >", "<b a=\"1\"/>", "<!--c-->", "&co;", "</x>"};
    // The seed is fixed and the numbers are reduced by plain modulo, so each run builds the same
    // units and a failing round can be repeated.
    std::mt19937 random(75);
    const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    // A std::function, because the lambda calls itself for nested content and needs a name for
    // that.
    std::function<std::string(int)> unit = [&](int depth) {
        std::string text;
        // At most three pieces on each level, and possibly none.
        for (size_t k = pick(4); k > 0; --k) {
            // Of ten draws, five add text, three an element with content, one an empty element,
            // and the last adds an odd piece one time in eight and otherwise nothing. Odd pieces
            // must be rare, because one that is not well-formed fails all 40 units of its round.
            const size_t what = pick(10);
            // Beyond depth 3 only text is added, so the recursion ends.
            if (what < 5 || depth > 3) {
                text += texts[pick(std::size(texts))];
            } else if (what < 8) {
                const std::string name = names[pick(std::size(names))];
                text += "<" + name + ">" + unit(depth + 1) + "</" + name + ">";
            } else if (what < 9) {
                text += "<" + std::string(names[pick(std::size(names))]) + "/>";
            } else if (pick(8) == 0) {
                text += odd[pick(std::size(odd))];
            }
        }
        return text;
    };
    std::string body = "<doc>";
    for (int k = 0; k < kUnits; ++k)
        body += "<p>原文</p>";
    body += "</doc>";
    int written = 0;
    for (int round = 0; round < 30; ++round) {
        std::vector<std::string> translations;
        for (int k = 0; k < kUnits; ++k) {
            std::string text = unit(0);
            // An empty unit is replaced by "x", so each sentence is given some text.
            translations.push_back(text.empty() ? "x" : text);
        }
        std::string saved[2];
        // Both documents get the same translations, so a difference can come only from the way
        // they are written.
        for (int withType = 0; withType < 2; ++withType) {
            ASSERT_EQ(Import(std::string("<?xml version=\"1.0\"?>\n") + (withType ? "<!DOCTYPE doc>\n" : "") + body),
                      kUnits);
            for (int k = 0; k < kUnits; ++k)
                Translate(k + 1, translations[static_cast<size_t>(k)]);
            saved[withType] = Saved(0);
            // Drops what stands before doc, since the two heads differ there. "<failed>" does not
            // contain "<doc>" and stays whole.
            saved[withType].erase(0, saved[withType].find("<doc>") == std::string::npos ? 0 : saved[withType].find("<doc>"));
        }
        ASSERT_EQ(saved[0], saved[1]) << "round " << round;
        written += saved[0] != "<failed>";
    }
    // Two failures also compare as equal, so without this check the test could pass when hardly
    // any text was written. At least 10 of the 30 rounds must have been saved.
    EXPECT_GE(written, 10) << "a good share of the rounds are well-formed";
}

TEST_F(CdataXMLDocTest, AnUntouchedDocumentSavedInOriginalsModeReadsBackTheSame)
{
    const std::string text = "<?xml version=\"1.0\"?>\n<doc><p>One <i>two</i> three</p><q>Q &amp; A</q>"
                             "<![CDATA[raw <text>]]><r>𠮷 and more</r></doc>";
    ASSERT_GT(Import(text), 0);
    const std::string saved = Saved(1);
    // A second document with the same services but its own folder and number, so nothing is shared
    // with the first except the saved file.
    CtestPairDoc other(true, services);
    auto& otherIo = *dynamic_cast<CdataNIo*>(other.doc.GetIo());
    Write(File("again.xml"), saved);
    // Equal counts are required first, because the loop below asks both documents for the same
    // sentence numbers.
    ASSERT_EQ(otherIo.LoadJoinedText(File("again.xml").string().c_str()), pair->doc.GetSentCount());
    for (int32_t s = 1; s <= pair->doc.GetSentCount(); ++s)
        EXPECT_EQ(other.Text(other.doc.SentToLine(s), kNSideOrg), Original(s));
    EXPECT_NE(saved.find("𠮷"), std::string::npos) << "a character Shift-JIS lacks comes back";
}

TEST_F(CdataXMLDocTest, AUnitSplitInTwoKeepsBothTexts)
{
    ASSERT_EQ(Import("<doc><p>First part. <b>Second</b> part.</p></doc>"), 1);
    ASSERT_EQ(pair->doc.SplitLongSent(1, 16, kNNumberSent), 0);
    // The two sentences now belong to one p element, and each gets its own translation.
    ASSERT_EQ(pair->doc.GetSentCount(), 2);
    Translate(1, "前半。");
    Translate(2, "<b>後半</b>。");
    const std::string saved = Saved(0);
    // Both halves return to the same element in order. The blank between them is in neither
    // translation; saving puts it there.
    EXPECT_NE(saved.find("<p>前半。 <b>後半</b>。</p>"), std::string::npos) << saved;
}

TEST_F(CdataXMLDocTest, ValidationReadsDtdsOnlyBesideTheDocumentOrInTheCommonFolder)
{
    fs::create_directories(File("docs"));
    fs::create_directories(File("elsewhere"));
    Write(File("docs/note.dtd"), "<!ELEMENT note (to)><!ELEMENT to (#PCDATA)>");
    // This file would accept the documents that point to it, so a positive answer for them would
    // show that it had been read.
    Write(File("elsewhere/canary.dtd"), "<!ELEMENT note (#PCDATA)>");
    Write(File("common/DTD/shared.dtd"), "<!ELEMENT note (#PCDATA)>");
    Write(File("docs/valid.xml"), "<!DOCTYPE note SYSTEM \"note.dtd\"><note><to>x</to></note>");
    Write(File("docs/invalid.xml"), "<!DOCTYPE note SYSTEM \"note.dtd\"><note>text</note>");
    // An absolute path is accepted when it leads into the common folder, so it is the place that
    // counts and not the form of the path.
    Write(File("docs/common.xml"), "<!DOCTYPE note SYSTEM \"" + File("common/DTD/shared.dtd").string() + "\"><note>t</note>");
    // Starts beside the document but climbs out of its folder; the next file reaches the same
    // place by an absolute path.
    Write(File("docs/canary.xml"), "<!DOCTYPE note SYSTEM \"../elsewhere/canary.dtd\"><note>t</note>");
    Write(File("docs/absolute.xml"), "<!DOCTYPE note SYSTEM \"" + File("elsewhere/canary.dtd").string() + "\"><note>t</note>");
    CdataXMLDoc doc(nullptr, &settings);
    EXPECT_TRUE(doc.Validate(File("docs/valid.xml").string())) << doc.GetErrorText();
    EXPECT_TRUE(doc.Validate(File("docs/common.xml").string())) << doc.GetErrorText();
    for (const char* name : {"docs/invalid.xml", "docs/canary.xml", "docs/absolute.xml"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(doc.Validate(File(name).string()));
        // A refused DTD has to leave an error text, just as content that breaks its rules does.
        EXPECT_FALSE(doc.GetErrorText().empty());
    }
    EXPECT_FALSE(doc.IsLoaded()) << "validation leaves the held document alone";
}

TEST_F(CdataXMLDocTest, TheOutlineShowsNodesAndMarksAndFindsItsPlaceAgainAfterARebuild)
{
    Write(File("in.xml"), kDocument);
    CdataXMLDoc doc(nullptr, &settings);
    ASSERT_TRUE(doc.Load(File("in.xml").string()));
    CdataXMLTreeModel tree;
    ASSERT_TRUE(doc.SetTreeCtrl(&tree));
    // The marks checked below are brought into the tree after it has been attached.
    doc.RefreshMarks();
    // Names in brackets stand for nodes with a record; doc, title and img have none of their own.
    // Labels are made for reading: "Hello " loses its blank, and the attribute of b appears as
    // 1&<2 without escapes. The contents of skip and drop are not listed.
    const std::vector<std::string> outline = {
        "doc (xmlns:x=urn:x)",
        "  title",
        "    [Plain title]",
        "  [p]",
        "    [Hello]",
        "    [b (a=1&<2)]",
        "      [bold]",
        "    [world]",
        "    [br]",
        "  [skip]",
        "  [drop]",
        "  img (alt=a picture)",
        "    [a picture]",
        "  [note]",
    };
    EXPECT_EQ(tree.Outline(), outline);
    const auto root = tree.GetRootItem();
    // The root item itself is not part of the outline; the document element is its first child.
    const auto docItem = tree.GetFirstChild(root);
    const auto title = tree.GetFirstChild(docItem);
    const auto unit = tree.GetNextSibling(title);
    EXPECT_EQ(tree.At(unit).mark, kXmlMarkUnit);
    // The second child of p is b, after the text "Hello".
    EXPECT_EQ(tree.At(tree.GetNextSibling(tree.GetFirstChild(unit))).mark, kXmlMarkTag);
    EXPECT_EQ(tree.At(title).mark, 0) << "a node without a mark";

    // Text-bearing items one after another, from the title on; none after the last.
    std::vector<std::string> texts;
    // The header has no step because the search replaces item with the next match, and 0 ends the
    // loop. Each search begins at the root again and must first come past the current item, which
    // it reports through passed. That holds for the last search too, which finds nothing more.
    for (auto item = title; item;) {
        bool passed = false;
        item = doc.FindNextTextItem(root, item, passed);
        EXPECT_TRUE(passed);
        if (item)
            texts.push_back(tree.At(item).label);
    }
    const std::vector<std::string> expectedTexts = {"[Plain title]", "[Hello]", "[bold]", "[world]", "[a picture]", "[note]"};
    EXPECT_EQ(texts, expectedTexts);

    // The remembered place is selected again in the tree of the reloaded document.
    doc.SelectXPath("");
    EXPECT_EQ(tree.GetSelection(), 0) << "nothing remembered, nothing selected";
    // Kept as a path and not as an item, because loading again releases the nodes and a new tree
    // has its own items.
    doc.RememberItemXPath(unit);
    EXPECT_EQ(doc.GetItemXPath(unit), "/doc/p");
    ASSERT_TRUE(doc.Load(File("in.xml").string()));
    CdataXMLTreeModel rebuilt;
    ASSERT_TRUE(doc.SetTreeCtrl(&rebuilt));
    doc.SelectXPath("");
    // Must hold before the item is used below, since 0 stands for no selection.
    ASSERT_NE(rebuilt.GetSelection(), 0);
    EXPECT_EQ(rebuilt.At(rebuilt.GetSelection()).label, "[p]");
    // The selected item leads to the record of the reloaded document, so tree and records are
    // joined again after the rebuild.
    EXPECT_EQ(doc.GetItemRecord(rebuilt.GetSelection())->flags, kXmlUnit);
}

}  // namespace
