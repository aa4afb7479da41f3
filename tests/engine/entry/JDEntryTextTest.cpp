/*
 * Checks how dictionary entries and their translations are written out as source text, as quoted
 * strings and as word lists. Small helpers call ToText and hand back its string, so that a
 * hand-built JDTrans or JDEntry can be compared with the exact bytes expected. Other tests take
 * the longer way: a RecordBuilder encodes tokens, JDEntry::CreateFromRecord decodes them, and the
 * text of the decoded entry is compared. The bool that ToText returns is checked apart from the
 * string, because it can be false while text is still written. Japanese is spelled as Shift-JIS
 * byte escapes, so the expectations do not depend on the encoding of the source file.
 */
#include "entry/JDEntry.h"
#include "entry/JDEntryText.h"

#include "EntryFixtures.h"
#include "RecordBuilder.h"
#include "text/SJISConvert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 取, が, を, く, 書
const std::string kTo = "\x8E\xE6";
const std::string kGa = "\x82\xAA";
const std::string kWo = "\x82\xF0";
const std::string kKu = "\x82\xAD";
const std::string kKaku = "\x8F\x91";

// Drops the bool that ToText returns. A test that cares whether the text is complete calls ToText
// itself.
std::string TransText(const JDTrans& trans, unsigned flags = 0)
{
    std::string out;
    trans.ToText(out, flags);
    return out;
}

TEST(JDTransText, UnknownNounTranslation)
{
    // Each feature value turns into one code after the word: count 2 gives UC, definite 2 gives
    // NODEF and indefinite 2 gives NOINDEF. The class code 65 is the N in parentheses.
    JDTransElem elem = WordElem("unknown", 65);
    elem.word->count = 2;
    elem.word->definite = 2;
    elem.word->indefinite = 2;
    std::vector<JDTransElem> elems;
    elems.push_back(std::move(elem));
    EXPECT_EQ(TransText(MakeTrans(std::move(elems))), "= unknown(N)/UC/NODEF/NOINDEF/");
}

// Holds a function instead of a finished translation, so nothing is built until the test loop
// calls build. The name is printed with a failure to tell the rows apart.
struct TransCase {
    const char* name;
    std::function<JDTrans()> build;
    const char* text;
};

// The second argument of WordElem comes out as the class in parentheses: 65 is N, 66 PN, 71 V, 75
// A, 76 D and 78 P, while 0 writes no class, as for "of". The third argument is the slot the word
// belongs to; without it the word stands outside any group.
const TransCase kTransCases[] = {
    {"a preposition before its bare slot stays outside parentheses",
     [] {
         std::vector<JDTransElem> e;
         e.push_back(WordElem("at", 78));
         e.push_back(SlotElem(2));
         return MakeTrans(std::move(e));
     },
     "= at(P) 2"},
    {"a word of a slot that does not follow gets its number",
     [] {
         // No slot element follows, so the number 1 can only come from the word itself and is
         // written in front of it inside the parentheses.
         std::vector<JDTransElem> e;
         e.push_back(WordElem("take", 71, 1));
         return MakeTrans(std::move(e));
     },
     "= (1 take(V))"},
    {"a word followed by its own slot is grouped",
     [] {
         // The slot element supplies the number here, so "copy" does not repeat it. "now" belongs
         // to no slot and stays outside the group.
         std::vector<JDTransElem> e;
         e.push_back(WordElem("copy", 65, 1));
         e.push_back(SlotElem(1));
         e.push_back(WordElem("now", 76));
         return MakeTrans(std::move(e));
     },
     "= (copy(N) 1) now(D)"},
    {"the words of a slot and the slot beside them make one group",
     [] {
         // A slot may stand on either side of its words: slot 2 closes the group of "book" and
         // "of", and slot 1 opens the group of "copy".
         std::vector<JDTransElem> e;
         e.push_back(WordElem("book", 65, 2));
         e.push_back(WordElem("of", 0, 2));
         e.push_back(SlotElem(2));
         e.push_back(SlotElem(1));
         e.push_back(WordElem("copy", 65, 1));
         return MakeTrans(std::move(e));
     },
     "= (book(N) of 2) (1 copy(N))"},
    {"a preposition that has the number of the slot after it is written without it",
     [] {
         // The layout is the same as for "copy" and its slot above, but class 78 gets no
         // parentheses.
         std::vector<JDTransElem> e;
         e.push_back(WordElem("by", 78, 1));
         e.push_back(SlotElem(1));
         return MakeTrans(std::move(e));
     },
     "= by(P) 1"},
    {"generation information, forms, usage and attributes",
     [] {
         std::vector<JDTransElem> e;
         e.push_back(SlotElem(1));
         // The codes are written after the slot in list order, 19 as "to" and 125 as "STR". back()
         // means the element pushed last, so each group of settings has to stay right after its
         // own push_back.
         e.back().ginfo = {19, 125};
         e.push_back(WordElem("red", 75));
         e.back().word->usage = 1;
         e.back().word->count = 1;
         // Attribute 260 is written as "de:" with its value in quotes, and the form set with 2
         // below as "prior:". Usage 1 gives ATTR and count 1 gives C.
         e.back().word->SetAttr(260, "in red");
         e.back().SetForm("go", 2);
         return MakeTrans(std::move(e));
     },
     "= 1/to/STR/ red(A)/ATTR/C/de:\"in red\"/prior:go/"},
    {"restriction NING marks the head element, comment follows",
     [] {
         std::vector<JDTransElem> e;
         e.push_back(WordElem("run", 71));
         JDTrans t = MakeTrans(std::move(e));
         // These three belong to the translation, not to an element, and end up in three places:
         // subLang 101 as /T/ right after the equals sign, the restriction on the word "run", and
         // the comment in brackets at the end.
         t.rinfo = {6};
         t.comment = "note";
         t.subLang = 101;
         return t;
     },
     "=/T/ run(V)/NING/ [note]"},
    {"inflections: irregular forms, regular comparison",
     [] {
         std::vector<JDTransElem> e;
         e.push_back(WordElem("go", 71));
         // The string is split at the comma and each form is quoted by itself.
         e.back().word->SetInflections("went,gone");
         e.push_back(WordElem("big", 75));
         e.back().word->SetInflections("");
         return MakeTrans(std::move(e));
     },
     "= go(V,\"went\",\"gone\") big(A,*MORE)"},
    {"a quoted English word",
     [] {
         std::vector<JDTransElem> e;
         // The blank in the word is what calls for quotes; the one-word translations in this table
         // are written bare.
         e.push_back(WordElem("New York", 66));
         return MakeTrans(std::move(e));
     },
     "= \"New York\"(PN)"},
};

TEST(JDTransText, ElementsGroupsAndWordFeatures)
{
    for (const TransCase& c : kTransCases)
        EXPECT_EQ(TransText(c.build()), c.text) << c.name;
}

// A word that belongs to a slot which does not stand beside it has no spelling that compiles back
// to it alone, so its text is not faithful.
TEST(JDTransText, AWordApartFromItsSlotMakesTheTextIncomplete)
{
    // "out" separates "take" from slot 1. The word is written with its own number, the slot
    // element writes 1 once more, and ToText returns false although it has produced text.
    std::vector<JDTransElem> apart;
    apart.push_back(WordElem("take", 71, 1));
    apart.push_back(WordElem("out", 76));
    apart.push_back(SlotElem(1));
    std::string text;
    EXPECT_FALSE(MakeTrans(std::move(apart)).ToText(text, 0));
    EXPECT_EQ(text, "= (1 take(V)) out(D) 1");

    // The same three elements with the slot moved next to "take" give a complete text, so the
    // order alone decides the result.
    std::vector<JDTransElem> beside;
    beside.push_back(WordElem("take", 71, 1));
    beside.push_back(SlotElem(1));
    beside.push_back(WordElem("out", 76));
    EXPECT_TRUE(MakeTrans(std::move(beside)).ToText(text, 0));
}

TEST(JDTransText, CompactFormSpellsWhatItCanAndReportsTheRest)
{
    std::vector<JDTransElem> e;
    e.push_back(WordElem("up", 76));
    // In compact form class and codes are joined by slashes: class 76 and code 62 become
    // /D/jprep/, and attribute 259 with "to" becomes NI=to.
    e.back().ginfo = {62};
    e.push_back(WordElem("look", 71));
    e.back().word->SetAttr(259, "to");
    JDTrans t = MakeTrans(std::move(e));
    std::string out;
    EXPECT_TRUE(t.ToText(out, kJDTextCompact));
    EXPECT_EQ(out, "= up/D/jprep/ look/V/NI=to/");
    // Adding attribute 265 is the only change before the second call, so it alone turns the result
    // to false. The text of that second call is not compared.
    t.elems[1].word->SetAttr(265, "of");
    EXPECT_FALSE(t.ToText(out, kJDTextCompact));
}

TEST(JDQuoteText, QuoteKinds)
{
    // Double quotes are used unless the text holds one, then single quotes. With both kinds the
    // order matters: a'"b is split into three quoted pieces, "a'" then '"' then "b", while in
    // x"y'z the double quote is written as two single quotes.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"it's", "\"it's\""},
        {"say \"hi\"", "'say \"hi\"'"},
        {"a'\"b", "\"a'\"'\"'\"b\""},
        {"x\"y'z", "\"x''y'z\""},
        {"\x83\x27\"", "'\x83\x27\"'"},  // a trail byte that looks like a quote is no quote
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(JDQuoteText(in), out) << in;
    // CSV quoting doubles an inner quote instead of switching the quote character. The IfNeeded
    // variant leaves "ab" bare but quotes a text that holds a tab, since a tab separates the
    // columns of the list form.
    EXPECT_EQ(JDQuoteCsv("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(JDQuoteCsvIfNeeded(""), "\"\"");
    EXPECT_EQ(JDQuoteCsvIfNeeded("a\tb"), "\"a\tb\"");
    EXPECT_EQ(JDQuoteCsvIfNeeded("ab"), "ab");
}

std::string Text(const JDEntry& e, unsigned flags)
{
    std::string out;
    JDEntry::ToText(e, out, flags);
    return out;
}

TEST(JDEntryText, HeadwordsWithConjugationEndings)
{
    struct Case {
        std::string headword;
        int conjType;
        int kform;
        std::string text;
    };
    // Conjugation type 2 adds the ending く to the stem. In a headword between slashes it goes
    // inside them and before a closing $, so /AB$/ becomes /ABく$/. A kform of 64 keeps the ending
    // off, and so does the "__jd" headword.
    const Case cases[] = {
        {"/AB$/", 2, 0, "/AB" + kKu + "$/"},
        {"/AB/", 2, 0, "/AB" + kKu + "/"},
        {"/AB/", 2, 64, "/AB/"},
        {"__jd", 2, 0, "__jd"},
        {kKaku, 2, 0, kKaku + kKu},
        {kKaku, 0, 0, kKaku},
        {kKaku, 14, 0, kKaku + "\x82\xB7\x82\xE9"},  // S1: する
        {kKaku, 25, 0, kKaku},                     // _DA has no ending
    };
    for (const Case& c : cases) {
        JDEntry e;
        e.headword = c.headword;
        e.conjType = c.conjType;
        e.kform = c.kform;
        EXPECT_EQ(Text(e, kJDTextHeadwordOnly), c.text) << c.headword;
    }
}

TEST(JDEntryText, HeaderConnectionBlock)
{
    JDEntry e;
    e.headword = kKaku;
    e.classCode = 16;
    // With no connection codes, cost or notation set, the bracketed block is left out altogether.
    EXPECT_EQ(Text(e, kJDTextHeaderOnly), "*" + kKaku + "(N)");
    e.zen = 1;
    e.kou = 6;
    // The cost is written as repeated signs: -2 gives "--", just as "+2" gives "++" in the
    // round-trip table below.
    e.wordCost = -2;
    // The third value of a notation is the one that is written: "ab" and "c" appear between the
    // slashes, without the $ and ^ of the second value.
    e.preNotation = {0, "ab$", "ab"};
    e.postNotation = {2 | 8, "^c", "c"};
    EXPECT_EQ(Text(e, kJDTextHeaderOnly), "*" + kKaku + "(N) [NN!/ab/,N/c/w,--]");
    std::string out;
    // Compact form drops the bracketed block but still writes headword and class, and returns
    // false to report the loss.
    EXPECT_FALSE(JDEntry::ToText(e, out, kJDTextHeaderOnly | kJDTextCompact));
    EXPECT_EQ(out, "*" + kKaku + "/N/");
    // One sign per unit would make a text of two billion characters, so the cost is left out and
    // the result is false. out still holds the previous text here, so the comparison also shows
    // that ToText replaces the string instead of adding to it.
    e.wordCost = -2000000000;  // only a damaged record holds such a cost
    EXPECT_FALSE(JDEntry::ToText(e, out, kJDTextHeaderOnly));
    EXPECT_EQ(out, "*" + kKaku + "(N) [NN!/ab/,N/c/w]");
}

TEST(JDEntryText, VerbAndAdjectiveHeaders)
{
    JDEntry e;
    e.headword = kKaku;
    e.classCode = 33;
    e.conjType = 2;
    e.ktypeFlags = 8;
    // 書く(V,K5/命令禁止)
    EXPECT_EQ(Text(e, kJDTextHeaderOnly), "*" + kKaku + kKu + "(V,K5/\x96\xBD\x97\xDF\x8B\xD6\x8E\x7E)");
    // conjType goes back to 0, so the ending く disappears from the headword. dpos 2 turns class 34
    // into (A,AX); the next test uses dpos 1 with the same class and gets (RT).
    e.classCode = 34;
    e.conjType = 0;
    e.ktypeFlags = 0;
    e.dpos = 2;
    EXPECT_EQ(Text(e, kJDTextHeaderOnly), "*" + kKaku + "(A,AX)");
}

// The unknown-word entries in their one-line form.
TEST(JDEntryText, UnknownWordEntriesOnOneLine)
{
    JDEntry rt;
    rt.headword = "__unknown_l_rt";
    rt.classCode = 34;
    rt.dpos = 1;
    JDPattern p = MakePattern({});
    JDCaseElem c;
    // Case 257 is written as が after the slot number.
    c.cases = {257};
    p.SetCaseElems({c});
    std::vector<JDTransElem> e;
    e.push_back(WordElem("unknown", 75));
    p.SetTranslations({MakeTrans(std::move(e))});
    // push_back copies the pattern, so it has to be complete by now; later changes to p would not
    // reach the entry.
    rt.patterns.push_back(p);
    EXPECT_EQ(Text(rt, kJDTextOneLine), "*\"__unknown_l_rt\"(RT) + 1" + kGa + " = unknown(A)\n");

    JDEntry jsho;
    jsho.headword = "__unknown_l_jsho";
    jsho.classCode = 1549;
    JDPattern q;
    JDCaseElem slot;
    // Looked up by symbol, so that the test does not hold the number. rinfo takes the code's
    // value, whereas RecordBuilder writes the code's id.
    slot.rinfo = {jdcode_lookup("SUBJ", true)->code->value};
    q.SetCaseElems({slot});
    std::vector<JDTransElem> e2;
    e2.push_back(WordElem("unknown", 0));
    e2.push_back(SlotElem(1));
    q.SetTranslations({MakeTrans(std::move(e2))});
    jsho.patterns.push_back(q);
    EXPECT_EQ(Text(jsho, kJDTextOneLine), "*\"__unknown_l_jsho\"(JSHO) + 1/SUBJ/ = unknown 1\n");
}

TEST(JDEntryText, ListForms)
{
    JDEntry e;
    e.headword = "red";
    e.classCode = 34;
    // "be" before the adjective is left out of a list line, so the translation "be red" is listed
    // as "red".
    std::vector<JDTransElem> words;
    words.push_back(WordElem("be", 71));
    words.push_back(WordElem("red", 75));
    std::vector<JDTransElem> other;
    other.push_back(WordElem("say \"x\"", 71));
    e.patterns.push_back(MakePattern({MakeTrans(std::move(words)), MakeTrans(std::move(other))}));
    // There is one line for each translation. The tab form quotes only the text that needs it, the
    // CSV form quotes each field, and NoQuote writes the inner quotes as they are.
    EXPECT_EQ(Text(e, kJDTextList), "red\tred\nred\t\"say \"\"x\"\"\"\n");
    EXPECT_EQ(Text(e, kJDTextListCsv), "\"red\",\"red\"\n\"red\",\"say \"\"x\"\"\"\n");
    EXPECT_EQ(Text(e, kJDTextList | kJDTextListClass | kJDTextListNoQuote),
              "red\t\x8C\x60\x97\x65\x8E\x8C\tred\nred\t\x8C\x60\x97\x65\x8E\x8C\tsay \"x\"\n");  // 形容詞
    e.classCode = 9999;
    // An unknown class code gets a placeholder name instead of failing. The nine bytes are "red",
    // a tab, two double-byte characters and another tab.
    EXPECT_EQ(Text(e, kJDTextListClass).substr(0, 9), "red\t\x95\x73\x96\xBE\t");  // 不明
}

TEST(JDEntryText, CategoryEntries)
{
    JDEntry e;
    e.headword = "Sato";
    e.classCode = -1;
    e.catInfo = std::make_unique<JDCatInfo>();
    // The one category code 11000 yields both the class LOCT and the code CAT_SEI, while classCode
    // stays -1. Gender 1 is written as MAS.
    e.catInfo->catCode = 11000;
    e.catInfo->eword = "Sato";
    e.catInfo->loctNumber = 's';
    e.catInfo->gender = 1;
    // 単複
    EXPECT_EQ(Text(e, 0), "*Sato(LOCT) = \"Sato\"/CAT_SEI[\x92\x50\x95\xA1,s]{MAS}\n");
    std::string out;
    EXPECT_FALSE(JDEntry::ToText(e, out, kJDTextCompact));
    EXPECT_EQ(out, "");
}

// A verb decoded from a stored record and written back as source text.
RecordBuilder VerbRecord()
{
    // record.codeTable points into the heap object owned by the builder's table member, so the
    // pointer stays valid when the builder is returned from here. The builder has to outlive any
    // use of its record.
    RecordBuilder b(kTo);
    // Each code ending in _no is followed by the number of blocks to come: one pattern, two jkaku,
    // two yaku, then three and two ekaku. A block added or removed needs its count changed too.
    b.Class("V").Conj("R5").Code("pattern_no").Int(1).Code("pattern_begin");
    b.Code("jkaku_no").Int(2);
    b.Code("jkaku_begin").Code("HUM").Code(kGa).Code("jkaku_end");
    b.Code("jkaku_begin").Code(kWo).Code("NINIKAKU").Code("jkaku_end");
    // Stands after the case elements and is written back on the $ at the end of the pattern.
    b.Code("NING");
    b.Code("yaku_no").Int(2);
    b.Code("yaku_begin").Code("ekaku_no").Int(3);
    b.Code("ekaku_begin").Code("CASENO").Int(1).Code("ekaku_end");
    b.Code("ekaku_begin").Item("EWORD", "take").Code("E_V").Item("EINFL", "took,taken").Code("ekaku_end");
    b.Code("ekaku_begin").Code("CASENO").Int(2).Code("ekaku_end");
    b.Code("yaku_end");
    b.Code("yaku_begin").Code("ekaku_no").Int(2);
    b.Code("ekaku_begin").Code("CASENO").Int(1).Code("ekaku_end");
    b.Code("ekaku_begin").Item("EWORD", "get").Code("E_V").Code("ekaku_end");
    b.Code("yaku_end").Code("pattern_end");
    return b;
}

TEST(JDEntryText, DecodedEntryWrittenBackAsSource)
{
    const RecordBuilder b = VerbRecord();
    const std::unique_ptr<JDEntry> e = JDEntry::CreateFromRecord(b.record, {1, 0, 0});
    ASSERT_NE(e, nullptr);
    const std::string header = "*" + kTo + "\x82\xE9(V,R5)";  // 取る
    // HUM comes before the particle of slot 1, as in the record. The second slot, the one stored
    // with NINIKAKU, is in parentheses.
    const std::string head = "+ 1/HUM/" + kGa + " (2" + kWo + ") $/NING/";
    std::string out;
    EXPECT_TRUE(JDEntry::ToText(*e, out, 0));
    EXPECT_EQ(out, header + "\n  " + head + "\n    = 1 take(V,\"took\",\"taken\") 2\n    = 1 get(V)\n");
    // One-line form repeats header and pattern for each translation, so the two translations give
    // two lines; the form above writes both only once.
    EXPECT_TRUE(JDEntry::ToText(*e, out, kJDTextOneLine));
    EXPECT_EQ(out, header + " " + head + " = 1 take(V,\"took\",\"taken\") 2\n" + header + " " + head +
                       " = 1 get(V)\n");
}

struct RoundTripCase {
    const char* name;
    std::function<void(RecordBuilder&)> build;
    std::string text;
};

// The texts are put together from kKaku while the program starts. That works because kKaku is
// defined earlier in the same file and is therefore initialized first.
const RoundTripCase kRoundTrips[] = {
    {"noun with connection codes, notation pattern and cost",
     [](RecordBuilder& b) {
         b.Class("N").Code("ZEN_NN").Code("KOU_N").Item("WORDCOST", "+2").Item("PREPATTERN", "ab");
         b.Item("PATTERN_OPTION", "w").Code("pattern_no").Int(1).Code("pattern_begin").Code("yaku_no").Int(1);
         b.Code("yaku_begin").Code("ekaku_no").Int(1).Code("ekaku_begin").Item("EWORD", "book").Code("E_N");
         b.Code("C").Code("ekaku_end").Code("yaku_end").Code("pattern_end");
     },
     "*" + kKaku + "(N) [NN/ab/w,N,++]\n  +\n    = book(N)/C/\n"},
    {"family name category",
     [](RecordBuilder& b) { b.Class("N").Code("CAT_SEI").Item("EWORD", "Sato").Code("FEM"); },
     "*" + kKaku + "(LOCT) = \"Sato\"/CAT_SEI{FEM}\n"},
    {"adverb without conjugation",
     [](RecordBuilder& b) {
         // REL_NEG is stored in the pattern with no case element before it, so the written pattern
         // holds nothing but $/R_NEG/.
         b.Class("D").Code("pattern_no").Int(1).Code("pattern_begin").Code("REL_NEG").Code("yaku_no").Int(1);
         b.Code("yaku_begin").Code("ekaku_no").Int(1).Code("ekaku_begin").Item("EWORD", "ever").Code("E_D");
         b.Item("EINFL", "").Code("ekaku_end").Code("yaku_end").Code("pattern_end");
     },
     "*" + kKaku + "(D)\n  + $/R_NEG/\n    = ever(D,*MORE)\n"},
};

TEST(JDEntryText, DecodedEntriesWrittenBack)
{
    for (const RoundTripCase& c : kRoundTrips) {
        // A new builder for each row keeps the tokens of one record out of the next.
        RecordBuilder b(kKaku);
        c.build(b);
        const std::unique_ptr<JDEntry> e = JDEntry::CreateFromRecord(b.record, {});
        ASSERT_NE(e, nullptr) << c.name;
        std::string out;
        EXPECT_TRUE(JDEntry::ToText(*e, out, 0)) << c.name;
        EXPECT_EQ(out, c.text) << c.name;
    }
}

TEST(JDEntryText, ChainsAndEncodings)
{
    // The entries are linked by raw pointers and freed by DeleteChain at the end. The checks in
    // between are EXPECT, which does not leave the test, so that call is reached even after a
    // failure.
    JDEntry* head = new JDEntry;
    head->headword = kKaku;
    head->classCode = 16;
    head->next = new JDEntry;
    head->next->headword = kTo;
    head->next->classCode = 48;
    EXPECT_EQ(Text(*head, 0), "*" + kKaku + "(N)\n*" + kTo + "(D)\n");
    EXPECT_EQ(Text(*head, kJDTextNoChain), "*" + kKaku + "(N)\n");
    EXPECT_EQ(Text(*head, kJDTextNoChain | kJDTextUTF8), "*\xE6\x9B\xB8(N)\n");
    // UTF-16 wins when both encodings are asked for. The length is given because the text holds
    // zero bytes, at which a plain literal would end: six characters of two bytes, low byte first,
    // make 12.
    EXPECT_EQ(Text(*head, kJDTextNoChain | kJDTextUTF16 | kJDTextUTF8),
              std::string("*\0\xF8\x66(\0N\0)\0\n\0", 12));
    std::wstring wide;
    JDEntry::ToWideText(*head, wide, kJDTextNoChain);
    EXPECT_EQ(wide, L"*\u66F8(N)\n");
    JDEntry::DeleteChain(head);
}

TEST(JDEntryText, AnnotatedFormCommentsOutIgnoredPatterns)
{
    JDEntry e;
    e.headword = kKaku;
    e.classCode = 16;
    std::vector<JDTransElem> words;
    words.push_back(WordElem("book", 65));
    JDPattern p = MakePattern({MakeTrans(std::move(words))});
    // This restriction on the pattern is what gets its lines commented out.
    p.rinfo = {82};
    e.patterns.push_back(p);
    const std::string text = Text(e, kJDTextAnnotated);
    // The leading newline in the search makes sure that the commented pattern starts a line of its
    // own. The "#" is expected on the translation line too, since a pattern commented out only in
    // part would leave a stray translation.
    EXPECT_NE(text.find("\n# + $// # \n#   = book(N)"), std::string::npos) << text;
}

}  // namespace
