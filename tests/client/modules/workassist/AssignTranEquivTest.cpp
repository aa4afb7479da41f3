// The ruby's phrase equivalents: built from the engine's translation record and through request 14,
// written as ruby markup and as the result page.
#include "modules/data/DdataSettings.h"
#include "modules/workassist/CassignHtmlResource.h"
#include "modules/workassist/CassignTranEquiv.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"

#include "AssignTestSupport.h"
#include "Sjis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// Brings UTF-16 results into UTF-8 so they compare directly with the string literals here.
std::string Utf8(const std::u16string& text)
{
    std::string out;
    codepage::FromUTF16(codepage::kUTF8, text, out);
    return out;
}

std::u16string Wide(const std::string& utf8)
{
    std::u16string out;
    codepage::ToUTF16(codepage::kUTF8, utf8, out);
    return out;
}

DassignTranPhrase Phrase(std::vector<std::pair<int, int>> org, std::vector<std::pair<int, int>> trn)
{
    DassignTranPhrase p;
    p.orgCount = static_cast<int16_t>(org.size());
    p.trnCount = static_cast<int16_t>(trn.size());
    // The index runs on from the first loop into the second: original ranges come first,
    // translation ranges follow, and orgCount tells where the second group starts. One range on
    // each side thus fills ranges[0] and ranges[1].
    int i = 0;
    for (auto [s, l] : org)
        p.ranges[i++] = DassignTranPhrase::MakeRange(s, l);
    for (auto [s, l] : trn)
        p.ranges[i++] = DassignTranPhrase::MakeRange(s, l);
    return p;
}

// 東京の会社 / "the company in Tokyo": 東京 → Tokyo, 会社 → company; の has no phrase.
CassignTranEquivInfo TokyoCompany()
{
    CassignTranEquivInfo info(Wide("東京の会社"), u"the company in Tokyo");
    // Ranges are start and length in UTF-16 units: 会社 is at 3 for 2, "company" at 4 for 7. It goes
    // in ahead of 東京 on purpose, since the markup must follow the order of the original and not
    // the order of insertion.
    EXPECT_TRUE(info.Insert(Phrase({{3, 2}}, {{4, 7}})));
    EXPECT_TRUE(info.Insert(Phrase({{0, 2}}, {{15, 5}})));
    return info;
}

std::string Ruby(const CassignTranEquivInfo& info, int alignment)
{
    // The preset text and the "false:" prefix make a refused call, and what it did to the output,
    // visible in a plain string comparison.
    std::u16string out = u"untouched";
    return info.MakeRubyHtml(out, alignment) ? Utf8(out) : "false:" + Utf8(out);
}

TEST(AssignTranEquiv, EscapesForHtml)
{
    // The wide form writes its entities without a semicolon and leaves the apostrophe alone, so
    // the escaped quote followed by e reads "&quote".
    EXPECT_EQ(EscapeHtmlWide(u"a&b<c>d\"e'"), u"a&ampb&ltc&gtd&quote'");
    // Text that already looks like an entity is escaped once more; nothing is recognised as done.
    EXPECT_EQ(EscapeHtmlWide(u"&lt"), u"&amplt");
    std::string text = "<a> & <b>";
    // This one works in place, on angle brackets only: the ampersand stays, and its entities do
    // end in a semicolon.
    EscapeAngleBrackets(text);
    EXPECT_EQ(text, "&lt;a&gt; & &lt;b&gt;");
    std::string empty;
    EscapeAngleBrackets(empty);
    EXPECT_EQ(empty, "");
}

TEST(AssignTranEquiv, ByteRangesBecomeUtf16Ranges)
{
    const std::string text = Sjis("漢字abc");  // 4 bytes of kanji, then 3 ASCII
    int32_t out = -7;
    // Byte 2 is where 字 starts, and 3 bytes cover 字 and a. In UTF-16 that is start 1, length 2.
    ASSERT_TRUE(ToWideRange(text, DassignTranPhrase::MakeRange(2, 3), out));
    EXPECT_EQ(DassignTranPhrase::RangeStart(out), 1);
    EXPECT_EQ(DassignTranPhrase::RangeLength(out), 2);
    // An empty range at the very end is accepted: byte 7 becomes 2 kanji plus 3 letters, 5.
    ASSERT_TRUE(ToWideRange(text, DassignTranPhrase::MakeRange(7, 0), out));
    EXPECT_EQ(DassignTranPhrase::RangeStart(out), 5);
    out = -7;
    // 5 + 3 = 8 passes the 7 bytes of text. A refused range must leave the output as it was, which
    // the -7 shows.
    EXPECT_FALSE(ToWideRange(text, DassignTranPhrase::MakeRange(5, 3), out));
    EXPECT_FALSE(ToWideRange(text, DassignTranPhrase::MakeRange(0xFFFF, 0xFFFF), out));
    EXPECT_EQ(out, -7);
}

TEST(AssignTranEquiv, RubyMarkupForEachAlignment)
{
    const CassignTranEquivInfo info = TokyoCompany();
    // Alignment 0 pads after the ruby text, 1 on both sides, 2 before it and 3 not at all. Unknown
    // values, here 7 and -1, behave like 0.
    const struct {
        int alignment;
        const char* before;
        const char* after;
    } rows[] = {
        {0, "", "&nbsp;"}, {1, "&nbsp;", "&nbsp;"}, {2, "&nbsp;", ""}, {3, "", ""}, {7, "", "&nbsp;"}, {-1, "", "&nbsp;"},
    };
    for (const auto& row : rows) {
        const std::string r = std::string("<RUBY class=\"QrHTML_RUBY\">");
        const std::string expected = "<DIV>" + r + "東京<RT>" + row.before + "Tokyo" + row.after + "</RUBY>の" + r
                                     + "会社<RT>" + row.before + "company" + row.after + "</RUBY></DIV>";
        EXPECT_EQ(Ruby(info, row.alignment), expected) << row.alignment;
    }
}

TEST(AssignTranEquiv, SeveralTranslationRangesJoin)
{
    const std::u16string trn = u"take it into accountoff";
    // Ranges are sorted by start and joined with ～ where there is a gap. "into account" runs from
    // 8 to 20 and "off" starts at 20, so those two touch and get no mark. Of two ranges with the
    // same start the first given stays: {0, 4} wins over {0, 7}.
    const struct {
        std::vector<std::pair<int, int>> ranges;
        const char* ruby;
    } rows[] = {
        {{{0, 4}, {8, 12}}, "take～into account"},
        {{{8, 12}, {0, 4}}, "take～into account"},  // ordered by start
        {{{8, 12}, {20, 3}}, "into accountoff"},  // the first ends where the second starts
        {{{0, 4}, {0, 7}, {8, 4}}, "take～into"},  // one range per start
        {{{0, 4}, {-1, 3}}, "take"},  // a negative range is left out
    };
    for (const auto& row : rows) {
        CassignTranEquivInfo info(u"考慮", trn);
        ASSERT_TRUE(info.Insert(Phrase({{0, 2}}, row.ranges)));
        EXPECT_EQ(Ruby(info, 3), std::string("<DIV><RUBY class=\"QrHTML_RUBY\">考慮<RT>") + row.ruby + "</RUBY></DIV>");
    }
}

TEST(AssignTranEquiv, TouchingPhrasesAndTextAroundThem)
{
    CassignTranEquivInfo info(u"ABCDE", u"vwxyz");
    ASSERT_TRUE(info.Insert(Phrase({{1, 1}}, {{0, 1}})));
    ASSERT_TRUE(info.Insert(Phrase({{2, 2}}, {{1, 2}})));
    EXPECT_FALSE(info.Insert(Phrase({{2, 1}}, {{3, 1}})));  // a stored phrase starts there
    // Text outside the phrases, A and E, is written without ruby tags, and touching phrases get
    // nothing between them.
    EXPECT_EQ(Ruby(info, 3), "<DIV>A<RUBY class=\"QrHTML_RUBY\">B<RT>v</RUBY><RUBY class=\"QrHTML_RUBY\">CD<RT>wx</RUBY>E</DIV>");
}

TEST(AssignTranEquiv, MarkupInTextsIsEscapedInRubyAndBase)
{
    CassignTranEquivInfo info(u"a<b>&c", u"x<y");
    // Ranges count characters of the unescaped texts: 3 units cover "a<b", although its escaped
    // form is longer. Escaping first would shift every later position.
    ASSERT_TRUE(info.Insert(Phrase({{0, 3}}, {{0, 3}})));
    EXPECT_EQ(Ruby(info, 0), "<DIV><RUBY class=\"QrHTML_RUBY\">a&ltb<RT>x&lty&nbsp;</RUBY>&gt&ampc</DIV>");
}

TEST(AssignTranEquiv, InsertRefusesPhrasesThatDoNotFit)
{
    CassignTranEquivInfo info(u"abc", u"xyz");
    EXPECT_FALSE(info.Insert(Phrase({{0, 4}}, {{0, 1}})));  // past the original
    EXPECT_FALSE(info.Insert(Phrase({{0, 1}}, {{2, 2}})));  // past the translation
    EXPECT_FALSE(info.Insert(Phrase({}, {{0, 1}})));
    EXPECT_FALSE(info.Insert(Phrase({{0, 1}}, {})));
    DassignTranPhrase eleven = Phrase({{0, 1}}, {{0, 1}});
    // Only the counts are raised, over two filled ranges: 6 + 5 = 11 has to be refused from the
    // counts alone, before any range is looked at.
    eleven.orgCount = 6;
    eleven.trnCount = 5;
    EXPECT_FALSE(info.Insert(eleven));
    EXPECT_TRUE(info.GetPhrases().empty());
    std::u16string out = u"kept";
    EXPECT_FALSE(info.MakeRubyHtml(out, 0));  // no phrase: not even the plain text
    EXPECT_EQ(out, u"kept");
}

DtransRubiSetting RubySetting(int position)
{
    DtransRubiSetting s;
    std::strcpy(s.lfOrgFont.lfFaceName, Sjis("ＭＳ 明朝").c_str());
    s.lfOrgFont.lfHeight = -16;
    s.OrgFontSize = 12;
    // The lowest byte is red, as in a Windows COLORREF: 0x00332211 gives rgb(17, 34, 51).
    s.OrgFontColor = 0x00332211;
    std::strcpy(s.lfRubiFont.lfFaceName, "Arial");
    s.lfRubiFont.lfHeight = 11;
    s.RubiFontSize = 8;
    s.RubiFontColor = 0x000000FF;
    s.RubiPos = position;
    return s;
}

TEST(AssignTranEquiv, StyleTextOfTheSettings)
{
    // The expected line height of 27 equals the magnitudes of the two font heights added up, 16 +
    // 11; the negative sign of the first does not count. The point sizes 12 and 8 appear only as
    // font sizes.
    EXPECT_EQ(MakeRubyStyleText(RubySetting(3)),
              Sjis("BODY { font-size: 12pt; font-family: ＭＳ 明朝; color: rgb(17, 34, 51);} \n"
                   "RUBY { ruby-align: distribute-space;} \n"
                   "RT { font-size: 8pt; font-family: Arial; color: rgb(255, 0, 0);vertical-align:text-bottom;} \n"
                   "DIV { line-height: 27pt;} \n"));
    // Indexed by position. 4 lies past the known alignments and yields an empty word, with the
    // rest of the rule still written.
    const std::string words[] = {"left", "center", "right", "distribute-space", ""};
    for (int position = 0; position < 5; ++position)
        EXPECT_NE(MakeRubyStyleText(RubySetting(position)).find("RUBY { ruby-align: " + words[position] + ";}"),
                  std::string::npos);
}

TEST(AssignTranEquiv, ResultPageHoldsEverySentenceWithRulesBetween)
{
    CassignTranEquivInfoList list;
    list.Add(std::make_unique<CassignTranEquivInfo>(TokyoCompany()));
    list.Add(std::make_unique<CassignTranEquivInfo>(u"plain", u"no phrase"));
    auto third = std::make_unique<CassignTranEquivInfo>(u"ab", u"xy");
    third->Insert(Phrase({{0, 2}}, {{0, 2}}));
    list.Add(std::move(third));
    // Valid indexes are 0 to 2; one past the end gives null.
    EXPECT_EQ(list.GetAt(3), nullptr);
    const DtransRubiSetting setting = RubySetting(9);  // unknown position: left template, empty word
    // The style fills the first %s and the sentences the second, while %% comes out as a single
    // percent sign.
    const std::string page = MakeRubyResultPage("<S>%s</S>100%%<B>%s</B>", setting, list);
    const std::string r = "<RUBY class=\"QrHTML_RUBY\">";
    // The sentence without a phrase contributes no markup but still counts for the rules, hence
    // two in a row: three sentences give two rules.
    EXPECT_EQ(page, "<S>" + MakeRubyStyleText(setting) + "</S>100%<B>"
                        + Sjis("<DIV>" + r + "東京<RT>Tokyo&nbsp;</RUBY>の" + r + "会社<RT>company&nbsp;</RUBY></DIV>")
                        + "<hr><hr><DIV>" + r + "ab<RT>xy&nbsp;</RUBY></DIV></B>");
    CassignTranEquivInfoList empty;
    EXPECT_EQ(MakeRubyResultPage("[%s][%s]", setting, empty), "[" + MakeRubyStyleText(setting) + "][]");
}

TEST(AssignTranEquiv, PageTemplatesAreCompiledInAsShiftJis)
{
    // The pages are filled with Shift_JIS bytes, so the declared charset has to agree with them.
    // The policy admits inline styles and nothing else, so markup that relies on script or outside
    // content would not work in these templates.
    for (int id : {812, 813, 859, 863, 865, 866}) {
        std::string page;
        ASSERT_EQ(LoadHtmlResource(page, id), 1) << id;
        EXPECT_NE(page.find("charset=Shift_JIS"), std::string::npos) << id;
        EXPECT_NE(page.find("Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\""),
                  std::string::npos)
            << id;
        EXPECT_EQ(page.find("<SCRIPT"), std::string::npos) << id;
    }
    std::string message;
    ASSERT_EQ(LoadHtmlResource(message, 813), 1);
    EXPECT_NE(message.find(Sjis("ＭＳ Ｐゴシック")), std::string::npos);
    const std::string text = Sjis("訳振り処理を中止しました。");
    const std::string page = FormatHtmlTemplate(message, {text});
    EXPECT_NE(page.find("width=\"100%\" height=\"100%\""), std::string::npos);
    EXPECT_NE(page.find(text), std::string::npos);
    std::string result;
    ASSERT_EQ(LoadHtmlResource(result, 812), 1);
    // Template 812 takes two values, style first and body second. The style slot sits directly
    // before the end of an HTML comment.
    EXPECT_NE(FormatHtmlTemplate(result, {"STYLE-HERE", "BODY-HERE"}).find("STYLE-HERE-->"), std::string::npos);
    std::string none = "kept";
    // An id without a page returns 0 and leaves the string untouched.
    EXPECT_EQ(LoadHtmlResource(none, 814), 0);
    EXPECT_EQ(none, "kept");
}

// The engine's records, built as the engine writes them.
TEST(AssignTranEquiv, RecordRowsGiveThePhrasesTheEntriesAllow)
{
    TranslationRecord rec;
    rec.original = Sjis("東京の会社");  // bytes: 東京 0-4, の 4-6, 会社 6-10
    rec.translation = "the company in Tokyo";
    rec.Range(0, 4).Range(15, 5);  // 東京
    rec.Range(6, 4).Range(4, 7);  // 会社
    rec.Range(4, 2).Range(12, 2);  // の
    // An entry's first argument is the index of its first range, counted over the Range calls:
    // original ranges, then translation ranges. Entry(2, 1, 1) therefore pairs range 2, bytes 6 to
    // 10 of the original, with range 3, bytes 4 to 11 of the translation.
    rec.Entry(0, 1, 1);
    rec.Entry(2, 1, 1, /*marker4*/ 1);  // taken for JE, not for EJ
    rec.Entry(4, 1, 1, 0, /*marker5*/ -1);  // never taken
    const auto je = BuildEquivFromRecord(rec.Bytes(), false);
    ASSERT_NE(je, nullptr);
    EXPECT_EQ(Utf8(je->GetOriginal()), "東京の会社");
    EXPECT_EQ(Utf8(je->GetTranslation()), "the company in Tokyo");
    EXPECT_EQ(Ruby(*je, 3), "<DIV><RUBY class=\"QrHTML_RUBY\">東京<RT>Tokyo</RUBY>の<RUBY class=\"QrHTML_RUBY\">会社<RT>company</RUBY></DIV>");
    // The second argument selects EJ, where the marked entry is dropped; 会社 then stays as plain
    // text.
    const auto ej = BuildEquivFromRecord(rec.Bytes(), true);
    ASSERT_NE(ej, nullptr);
    EXPECT_EQ(Ruby(*ej, 3), "<DIV><RUBY class=\"QrHTML_RUBY\">東京<RT>Tokyo</RUBY>の会社</DIV>");

    rec.word13 = 4095;  // a JE record without phrase information
    EXPECT_EQ(BuildEquivFromRecord(rec.Bytes(), false), nullptr);
    EXPECT_NE(BuildEquivFromRecord(rec.Bytes(), true), nullptr);
    EXPECT_EQ(BuildEquivFromRecord({}, false), nullptr);
    // 0x85 opens a two-byte number, but the second byte is absent, so not even the word count can
    // be read.
    EXPECT_EQ(BuildEquivFromRecord({0, 0, 0x85}, false), nullptr);  // a value cut off
}

TEST(AssignTranEquiv, HostileRecordsAreSkippedNeverRead)
{
    TranslationRecord rec;
    rec.original = "abcdef";
    rec.translation = "uvwxyz";
    // The starts wrap at 6 so that each range lies inside both texts; the first entry is then
    // refused only for its count of eleven.
    for (int i = 0; i < 11; ++i)
        rec.Range(i % 6, 1);
    rec.Entry(0, 6, 5);  // eleven ranges
    rec.Entry(0, 1, 1);  // fine: a→a
    rec.Entry(0x3000, 1, 1);  // range index far past the record
    rec.Entry(2, 1, 1);  // fine
    auto info = BuildEquivFromRecord(rec.Bytes(), false);
    ASSERT_NE(info, nullptr);
    // A bad entry is passed over and reading goes on: the entry after the far index still counts.
    EXPECT_EQ(info->GetPhrases().size(), 2u);

    TranslationRecord outside;
    outside.original = "ab";
    outside.translation = "xy";
    outside.Range(1, 5).Range(0, 1);  // past the original
    outside.Range(0, 1).Range(1, 9);  // past the translation
    outside.Entry(0, 1, 1);
    outside.Entry(2, 1, 1);
    info = BuildEquivFromRecord(outside.Bytes(), false);
    // Ranges that do not fit, such as 1 + 5 against 2 bytes, cost their phrase and not the record:
    // the result exists with its texts and an empty phrase list.
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->GetPhrases().empty());

    TranslationRecord tableOut = outside;
    tableOut.entryTableOverride = 26634;  // the entry would end past the record
    tableOut.entryCountOverride = 60000;
    // An unusable entry table also costs only the phrases, whereas an unusable text position below
    // makes the whole record fail.
    info = BuildEquivFromRecord(tableOut.Bytes(), false);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->GetPhrases().empty());

    TranslationRecord textOut = outside;
    textOut.textOverride = 26640;  // the text starts where the record ends
    EXPECT_EQ(BuildEquivFromRecord(textOut.Bytes(), false), nullptr);
    textOut.textOverride = 40000;
    EXPECT_EQ(BuildEquivFromRecord(textOut.Bytes(), false), nullptr);
}

TEST(AssignTranEquiv, EquivalentsAskedPositionByPosition)
{
    // The record has texts but no ranges or entries, so the phrases can come only from the
    // requests.
    TranslationRecord rec;
    rec.original = Sjis("東京の会社");
    rec.translation = "the company in Tokyo";
    RubyScriptedEngine engine;
    engine.equivAt[0] = {1, 1, {DassignTranPhrase::MakeRange(0, 4), DassignTranPhrase::MakeRange(15, 5)}};
    engine.equivAt[6] = {1, 1, {DassignTranPhrase::MakeRange(6, 4), DassignTranPhrase::MakeRange(4, 7)}};
    engine.equivAt[5] = {0, 0, {}};  // counts below 1: next position
    auto info = BuildEquivByRequests(engine, rec.Bytes(), false);
    ASSERT_NE(info, nullptr);
    // Positions are bytes of the original. The phrase at 0 is 4 bytes long, so 4 is asked next; no
    // equivalent there leads to 5, the empty answer to 6, and 6 + 4 = 10 is the end of the text.
    EXPECT_EQ(engine.asked, (std::vector<int>{0, 4, 5, 6}));  // -1012 at 4 and 5's empty answer: one on
    EXPECT_EQ(Ruby(*info, 3), "<DIV><RUBY class=\"QrHTML_RUBY\">東京<RT>Tokyo</RUBY>の<RUBY class=\"QrHTML_RUBY\">会社<RT>company</RUBY></DIV>");

    RubyScriptedEngine failing;
    failing.equivAt[0] = {1, 1, {DassignTranPhrase::MakeRange(0, 4), DassignTranPhrase::MakeRange(15, 5)}};
    failing.equivFailure = -13;
    // A failure other than -1012 gives up the whole result, even the phrase already received, and
    // position 5 is not asked.
    EXPECT_EQ(BuildEquivByRequests(failing, rec.Bytes(), false), nullptr);
    EXPECT_EQ(failing.asked, (std::vector<int>{0, 4}));

    RubyScriptedEngine hostile;
    hostile.equivAt[0] = {6, 5, {}};
    hostile.equivAt[1] = {1, 1, {DassignTranPhrase::MakeRange(1, 40), DassignTranPhrase::MakeRange(0, 1)}};
    info = BuildEquivByRequests(hostile, rec.Bytes(), false);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->GetPhrases().empty());
    // Neither 6 + 5 ranges nor a range of 1 + 40 in a text of 10 bytes is accepted. Both move on
    // by one byte only, so all ten positions are asked.
    EXPECT_EQ(hostile.asked.size(), 10u);
}

}  // namespace
