// The XML sentence: goldens of each target's form over English trees and word lists built here,
// and the check that every fragment, also of hostile texts, is read by libxml2.

#include "EnglishTreeText.h"
#include "analysis/PhraseNode.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "entry/JDEntry.h"
#include "generate/SentenceWordList.h"
#include "generate/SentenceXml.h"
#include "text/SJISConvert.h"
#include "text/SJISText.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The target-language mode of one test, reset afterwards.
struct TargetMode {
    // All three switches are set, also those that are off, so a mode left on elsewhere cannot mix
    // with the one under test.
    TargetMode(bool chinese, bool korean, bool thai)
    {
        SetJCMode(chinese ? 1 : 0);
        SetJKMode(korean ? 1 : 0);
        SetJTMode(thai ? 1 : 0);
    }
    // Resets to 0 instead of restoring earlier values, so two of these must not be nested: the
    // inner one would end the outer one's mode.
    ~TargetMode()
    {
        SetJCMode(0);
        SetJKMode(0);
        SetJTMode(0);
    }
};

// An English tree with its word list: every node numbered in pre-order from 1 with the root last,
// one target word per word node in tree order; source words and phrases added by the test.
class Sentence {
public:
    // A tree that cannot be read fails the test through EXPECT but does not stop it. The word list
    // then stays empty, and Word() or Target() throw from at() instead of reading past the end.
    Sentence(const std::string& tree, std::string sourceText) : m_source(std::move(sourceText))
    {
        std::string error;
        std::unique_ptr<EnglishNode> root = ReadEnglishTree(tree, &error);
        EXPECT_TRUE(root != nullptr) << error;
        if (root == nullptr)
            return;
        int number = 0;
        Number(*root, number);
        // The root takes the number after its last descendant. In a tree with NP 1, DEF 2, N 3, VP
        // 4, V 5 and PERIOD 6 the S gets 7, which is the id the goldens expect.
        root->wordNumber = number + 1;
        // The list keeps a plain pointer, so the unique_ptr has to let go here or the tree would
        // be deleted when the constructor returns.
        list.englishRoot = root.release();
    }
    // Source words and nodes only point at the phrases made by Phrase(), so they are deleted here
    // and nowhere else in the test.
    ~Sentence()
    {
        for (PhraseNode* phrase : m_phrases)
            delete phrase;
    }
    // A copy would hold the same phrase pointers and delete them a second time.
    Sentence(const Sentence&) = delete;
    Sentence& operator=(const Sentence&) = delete;

    // The i-th word node (0-based, tree order).
    EnglishNode* Word(std::size_t i) { return list.targetWords.at(i)->node; }
    TargetWord* Target(std::size_t i) { return list.targetWords.at(i).get(); }

    // The phrase lives as long as the Sentence, so a test may keep the pointer and set flags,
    // class or entry on it before calling Xml().
    PhraseNode* Phrase(std::uint32_t start, std::uint32_t end)
    {
        auto* phrase = new PhraseNode();
        phrase->kind = PhraseNode::kChartPhrase;
        phrase->data.start = start;
        phrase->data.end = end;
        m_phrases.push_back(phrase);
        return phrase;
    }

    // Word i stands for [offset, offset + length) of the source, of phrase (a new one for null).
    SourceWord* Source(std::size_t i, std::uint32_t offset, std::uint32_t length, PhraseNode* phrase = nullptr)
    {
        // The default phrase covers exactly the word's bytes. Passing the phrase of an earlier
        // word instead makes both words parts of one phrase, which the Thai test needs for its
        // chains.
        if (phrase == nullptr)
            phrase = Phrase(offset, offset + length);
        auto* word = list.AddSourceWord(new SourceWord{0, offset, length, phrase, 0, nullptr, nullptr});
        TargetWord* target = Target(i);
        // The link is made in both directions, and the tree node gets the phrase too, because
        // target word, source word and node each hold their own pointer. A source word added
        // straight to the list has none of these links.
        target->source = word;
        word->firstTarget = target;
        Word(i)->sourcePhrase = phrase;
        return word;
    }

    // Words i, j, ... chained in this order.
    void Chain(const std::vector<std::size_t>& words)
    {
        // The bound is written as k + 1 < size so that an empty vector does not wrap around. The
        // last word's next is left as it was, which ends the chain.
        for (std::size_t k = 0; k + 1 < words.size(); ++k)
            Target(words[k])->next = Target(words[k + 1]);
    }

    // Options are bits to be combined. 0 gives one line with positions and alternatives. Nothing
    // is cached, so a test may change the tree between two calls.
    std::string Xml(int options) const
    {
        std::ostringstream out;
        WriteSentenceXml(list, m_source, out, options);
        return out.str();
    }

    SentenceWordList list;

private:
    void Number(EnglishNode& node, int& number)
    {
        // A child of negative kind ends the children just as null does, so it is neither numbered
        // nor entered.
        for (EnglishNode* child = node.FirstChild(); child != nullptr && child->kind >= 0; child = child->next) {
            // The counter is shared by reference through the recursion, so a node is numbered
            // before its children and its next sibling continues after the whole subtree.
            child->wordNumber = ++number;
            if (child->IsWord())
                list.AddTargetWord(new TargetWord(child->text.c_str(), child));
            Number(*child, number);
        }
    }

    std::string m_source;
    std::vector<PhraseNode*> m_phrases;
};

// Whether libxml2 reads the fragment, converted to UTF-8, without recovery and without network.
::testing::AssertionResult Parses(const std::string& fragment)
{
    std::string utf8;
    // The writer's output is in the engine's Shift-JIS form with extension sequences, while the
    // parser is told UTF-8, so the text has to be converted first.
    SJISXToUTF8(fragment, utf8);
    // NOERROR and NOWARNING only silence the messages. Without XML_PARSE_RECOVER a malformed
    // fragment still gives null, and that null is the whole verdict.
    xmlDocPtr doc = xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), "fragment.xml", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr)
        return ::testing::AssertionFailure() << "libxml2 refuses: " << utf8;
    xmlFreeDoc(doc);
    return ::testing::AssertionSuccess();
}

// With a null word the element carries codes only, and epos and items are ignored. Items are set
// as inflections only when given, so a word without them differs from one with an empty string.
std::unique_ptr<JDTransElem> Element(std::vector<std::int32_t> codes, const char* word = nullptr, int epos = 0,
                                     const char* items = nullptr)
{
    auto element = std::make_unique<JDTransElem>();
    element->ginfo = std::move(codes);
    if (word != nullptr) {
        auto english = std::make_unique<JDEWord>();
        english->text = word;
        english->epos = epos;
        if (items != nullptr)
            english->SetInflections(items);
        element->SetWord(std::move(english));
    }
    return element;
}

// "りんご" and "食べる".
const std::string kRingo = "\x82\xE8\x82\xF1\x82\xB2";
// Both words are three characters of two bytes. Source() takes bytes but the XML counts
// characters, so the verb at byte 6 with length 6 appears as pos="3" len="3".
const std::string kTaberu = "\x90\x48\x82\xD7\x82\xE9";

TEST(SentenceXml, PlainTreeInEachLayout)
{
    Sentence s("(S (NP (DEF \"the\") (N \"apple\")) (VP (V \"eat\")) (PERIOD \".\"))", kRingo + kTaberu);
    // Only "apple" and "eat" get a source. "the" and the period show that a word without one is
    // written with no ja element.
    s.Source(1, 0, 6);
    s.Source(2, 6, 6);
    const std::string flat = s.Xml(0);
    EXPECT_EQ(flat,
              "<sentence><p_S id=\"7\"><p_NP id=\"1\"><p_DEF id=\"2\"><w lang=\"xm\" id=\"2\" order=\"1\" did=\"0 \">the</w></p_DEF>"
              "<p_N id=\"3\"><w lang=\"xm\" id=\"3\" order=\"1\" did=\"0 \">apple</w><w lang=\"ja\" pos=\"0\" len=\"3\">" +
                  kRingo +
                  "</w></p_N></p_NP><p_VP id=\"4\"><p_V id=\"5\"><w lang=\"xm\" id=\"5\" order=\"1\" did=\"0 \">eat</w>"
                  "<w lang=\"ja\" pos=\"3\" len=\"3\">" +
                  kTaberu +
                  "</w></p_V></p_VP><p_PERIOD id=\"6\"><w lang=\"xm\" id=\"6\" order=\"1\" did=\"0 \">.</w></p_PERIOD></p_S></sentence>");
    EXPECT_TRUE(Parses(flat));

    // The indented form puts each element on its own line, two blanks deeper per level.
    // kXmlNoPositions takes away pos and len of the ja words and also the did of the target words.
    const std::string indented = s.Xml(kXmlIndent | kXmlNoPositions);
    EXPECT_EQ(indented,
              "<sentence>\n"
              "  <p_S id=\"7\">\n"
              "    <p_NP id=\"1\">\n"
              "      <p_DEF id=\"2\">\n"
              "        <w lang=\"xm\" id=\"2\" order=\"1\">the</w>\n"
              "      </p_DEF>\n"
              "      <p_N id=\"3\">\n"
              "        <w lang=\"xm\" id=\"3\" order=\"1\">apple</w>\n"
              "        <w lang=\"ja\">" + kRingo + "</w>\n"
              "      </p_N>\n"
              "    </p_NP>\n"
              "    <p_VP id=\"4\">\n"
              "      <p_V id=\"5\">\n"
              "        <w lang=\"xm\" id=\"5\" order=\"1\">eat</w>\n"
              "        <w lang=\"ja\">" + kTaberu + "</w>\n"
              "      </p_V>\n"
              "    </p_VP>\n"
              "    <p_PERIOD id=\"6\">\n"
              "      <w lang=\"xm\" id=\"6\" order=\"1\">.</w>\n"
              "    </p_PERIOD>\n"
              "  </p_S>\n"
              "</sentence>");
    EXPECT_TRUE(Parses(indented));
}

TEST(SentenceXml, AWordWithAMainHasNoSourceElement)
{
    // "look up": one chain; the particle depends on the verb.
    Sentence s("(S (VP (V \"look\") (P \"up\")))", kTaberu + kRingo);
    SourceWord* verb = s.Source(0, 0, 6);
    s.Source(1, 6, 6);
    // The link turns "up" into a dependent of "look": the verb gets sub="3" and the particle
    // main="2", both of them node numbers. The particle's source is set above all the same, so its
    // missing ja element comes from the chain and not from a missing source.
    s.Chain({0, 1});
    (void)verb;
    const std::string xml = s.Xml(kXmlNoPositions);
    EXPECT_EQ(xml,
              "<sentence><p_S id=\"4\"><p_VP id=\"1\"><p_V id=\"2\"><w lang=\"xm\" id=\"2\" order=\"1\" sub=\"3\">look</w>"
              "<w lang=\"ja\">" + kTaberu + "</w></p_V>"
              "<p_P id=\"3\"><w lang=\"xm\" id=\"3\" order=\"1\" main=\"2\">up</w></p_P></p_VP></p_S></sentence>");
    EXPECT_TRUE(Parses(xml));
}

TEST(SentenceXml, DateWordsTellTimeFromDateAndShowTheirEntry)
{
    InitCodeRegistry();
    struct Case {
        const char* text;
        const char* gen;
    };
    // Both cases use the same entry, pattern and source, so the difference between time and date
    // can only come from the text of the target word.
    const Case cases[] = {{"10:30", "time"}, {"May 5", "date"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Sentence s(std::string("(S (NP (N \"") + c.text + "\")))", "abcdef");
        SourceWord* word = s.Source(0, 0, 6);
        JDPattern pattern;
        pattern.origin = JDOrigin{8, 0, 3};
        pattern.origin2 = pattern.origin;
        // The two features are expected by name and in this order, as HUM EQU in the semfeat
        // element.
        pattern.features.Add(6);
        pattern.features.Add(SemanticFeature::kEqu);
        auto entry = std::make_unique<JDEntry>();
        entry->headword = "date";
        entry->patterns = JDPatternList{pattern};
        // The phrase borrows the entry; the unique_ptr in this loop body stays the owner.
        word->phrase->data.entry = entry.get();
        word->phrase->headPos.Set(0, 0);
        const std::string xml = s.Xml(kXmlNoPositions);
        EXPECT_NE(xml.find(std::string(" gen=\"") + c.gen + "\""), std::string::npos) << xml;
        EXPECT_NE(xml.find("<w lang=\"ja\">date</w><semfeat>HUM EQU</semfeat>"), std::string::npos)
            << "the entry's headword and semantic features: " << xml;
        EXPECT_TRUE(Parses(xml));
        // The entry is declared after the Sentence and so is destroyed before it. Clearing the
        // pointer keeps the phrase from pointing at a deleted entry when the Sentence deletes it.
        word->phrase->data.entry = nullptr;
    }
}

TEST(SentenceXml, ChineseDropsArticlesAndWritesMeasureWordsAndAlternatives)
{
    const TargetMode chinese(true, false, false);
    Sentence s("(S (NP (INDEF \"a\") (A \"red\") (N \"book\")))", "abcdefgh");
    s.Word(1)->transElem = Element({}, "red", 75);
    // The inflection string of the noun comes out as its measure word, prior_liangci="ben". "red"
    // has no such string and gets no attribute.
    s.Word(2)->transElem = Element({115}, "book", 65, "ben");
    s.Source(2, 0, 4);
    // The first two characters of an equivalent are its did and the rest is the word, so
    // "02volume" becomes did="02" order="2" with the text volume. The first one repeats the word
    // itself and is not written again.
    s.Target(2)->equivalents = {"01book", "02volume"};
    const std::string xml = s.Xml(kXmlNoPositions);
    // The article takes node number 2 and is dropped, but the others are not renumbered: "red"
    // keeps 3 and "book" 4. The adjective is written as p_V with type adjective.
    EXPECT_EQ(xml,
              "<sentence><p_S id=\"5\" type=\"verb\"><p_NP id=\"1\" type=\"verb\">"
              "<p_V id=\"3\" type=\"adjective\"><w lang=\"xm\" id=\"3\" order=\"1\">red</w></p_V>"
              "<p_N id=\"4\" type=\"verb\"><w lang=\"xm\" id=\"4\" order=\"1\" prior_liangci=\"ben\">book</w>"
              "<w lang=\"xm\" did=\"02\" order=\"2\">volume</w><w lang=\"ja\">abcd</w></p_N></p_NP></p_S></sentence>");
    EXPECT_TRUE(Parses(xml));
    EXPECT_EQ(s.Xml(kXmlNoPositions | kXmlNoAlternatives).find("volume"), std::string::npos);
}

TEST(SentenceXml, ThaiKeepsCanApartAndJoinsRuns)
{
    const TargetMode thai(false, false, true);
    // "can" + "swim" (kept apart, "can" an inflection word of the verb); "ice" + "cream" joined.
    Sentence s("(S (VP (AUX \"can\") (V \"swim\")) (NP (N \"ice\") (N \"cream\")) (VP (BE \"be able to\")))", "abcdefghijkl");
    s.Source(0, 0, 2);
    // With item code 0 and the phrase shared with "swim", "can" is marked gen="inflection". The
    // "be able to" of the second tree has a phrase of its own and no such mark.
    s.Word(0)->itemCode = 0;
    s.Source(1, 2, 2, s.Word(0)->sourcePhrase);
    s.Chain({0, 1});
    s.Source(2, 4, 2);
    s.Source(3, 6, 2, s.Word(2)->sourcePhrase);
    s.Chain({2, 3});
    s.Source(4, 8, 4);
    const std::string xml = s.Xml(kXmlNoPositions);
    // In this form the id of a w element is the word's 0-based place in the list, while main and
    // sub are still node numbers. "cream" is word 3 and goes into "ice cream", so the next id is
    // 4. The joined word shows the source of its first part only, "ef" without "gh".
    EXPECT_EQ(xml,
              "<sentence><p_S id=\"9\"><p_VP id=\"1\"><p_AUX id=\"2\"><w lang=\"xm\" id=\"0\" order=\"1\" main=\"3\" gen=\"inflection\">can</w></p_AUX>"
              "<p_V id=\"3\"><w lang=\"xm\" id=\"1\" order=\"1\" sub=\"2\">swim</w><w lang=\"ja\">cd</w></p_V></p_VP>"
              "<p_NP id=\"4\"><p_N id=\"5\"><w lang=\"xm\" id=\"2\" order=\"1\">ice cream</w><w lang=\"ja\">ef</w></p_N></p_NP>"
              "<p_VP id=\"7\"><p_BE id=\"8\"><w lang=\"xm\" id=\"4\" order=\"1\">be able to</w><w lang=\"ja\">ijkl</w></p_BE></p_VP>"
              "</p_S></sentence>");
    EXPECT_TRUE(Parses(xml));

    // "be able to" that is not joined is written as the AUX "can".
    Sentence able("(S (VP (BE \"be able to\")) (VP (V \"swim\")))", "abcd");
    // The chain to "swim" makes the difference: the unchained "be able to" of the first tree stays
    // p_BE. Here the nodes are VP 1, BE 2, VP 3 and V 4, hence main="4".
    able.Source(0, 0, 2);
    able.Source(1, 2, 2);
    able.Chain({0, 1});
    const std::string canXml = able.Xml(kXmlNoPositions);
    EXPECT_NE(canXml.find("<p_AUX id=\"2\"><w lang=\"xm\" id=\"0\" order=\"1\" main=\"4\">can</w>"), std::string::npos) << canXml;
    EXPECT_TRUE(Parses(canXml));
}

TEST(SentenceXml, KoreanIsFlatWithSpacesFormsAndSymbols)
{
    InitCodeRegistry();
    const TargetMode korean(false, true, false);
    // “ I go .
    const std::string quote = "\x81\x67";
    Sentence s("(S (NP (PN \"na\")) (VP (V \"ga\")) (PERIOD \".\"))", quote + "abcdef");
    // The quote takes the first two bytes of the source, so the words start at 2, 4 and 6.
    s.Source(0, 2, 2);
    SourceWord* verb = s.Source(1, 4, 2);
    // The verb's phrase is the only one given a class bit, and the verb is the only word followed
    // by a kform element in the golden.
    verb->phrase->phraseClass = 1u << 2;
    // The inflection string becomes the ktype attribute as a whole: the comma stays and the "<" is
    // escaped.
    s.Word(1)->transElem = Element({}, "ga", 71, "a<b,c");
    s.Source(2, 6, 2);
    // A source word without phrase or target stands for a symbol the tree does not know. It is
    // added last but covers offset 0, and it is expected before the first word.
    s.list.AddSourceWord(new SourceWord{0, 0, 2, nullptr, 0, nullptr, nullptr});
    const std::string xml = s.Xml(kXmlIndent | kXmlNoPositions);
    // No phrase levels are written, only the word nodes, so ids 1, 3 and 6 are missing. The symbol
    // and kform elements have neither indentation nor line break of their own even in the indented
    // layout. A blank element stands between the two words but not before the period.
    EXPECT_EQ(xml,
              "<sentence>\n"
              "<p_SYMP><w lang=\"xm\">" + quote + "</w></p_SYMP>"
              "  <p_PN id=\"2\">\n"
              "    <w lang=\"xm\" id=\"2\" order=\"1\">na</w>\n"
              "    <w lang=\"ja\">ab</w>\n"
              "  </p_PN>\n"
              "  <p_SPC><w lang=\"xm\"></w></p_SPC>\n"
              "  <p_V id=\"4\">\n"
              "    <w lang=\"xm\" id=\"4\" order=\"1\" ktype=\"a&lt;b,c\">ga</w>\n"
              "    <w lang=\"ja\">cd</w>\n"
              "  </p_V>\n"
              "<p_AUX><w lang=\"xm\" kform=\"HN\"/></p_AUX>"
              "  <p_PERIOD id=\"5\">\n"
              "    <w lang=\"xm\" id=\"5\" order=\"1\">.</w>\n"
              "    <w lang=\"ja\">ef</w>\n"
              "  </p_PERIOD>\n"
              "</sentence>");
    EXPECT_TRUE(Parses(xml));
}

TEST(SentenceXml, TemplatesWrapFixedPartsAndTags)
{
    Sentence s("(S (CC (N \"@+x+@\") (NP (N \"y\"))))", "abcd");
    s.list.isTemplate = true;
    // In a template the phrase with bit 10 is written as a fixed part, without its p_N element and
    // without the join markers around x. The phrase with bit 9 becomes a tag that keeps its phrase
    // elements inside.
    s.Source(0, 0, 2)->phrase->data.flags = 1u << 10;
    PhraseNode* slot = s.Source(1, 2, 2)->phrase;
    slot->data.flags = 1u << 9;
    slot->memberNumber = 2;
    const std::string xml = s.Xml(kXmlNoPositions);
    EXPECT_EQ(xml,
              "<sentence><template><fixed><w lang=\"xm\" id=\"2\" order=\"1\">x</w><w lang=\"ja\">ab</w></fixed>"
              "<tag id=\"3\"><p_NP id=\"3\"><p_N id=\"4\"><w lang=\"xm\" id=\"4\" order=\"1\">y</w><w lang=\"ja\">cd</w></p_N></p_NP></tag>"
              "</template></sentence>");
    EXPECT_TRUE(Parses(xml));
}

TEST(SentenceXml, NothingForAnEmptyRoot)
{
    Sentence s("(S)", "");
    // The constructor numbers even a childless root, giving it 1, so the number is put back to 0
    // by hand to get the empty case.
    s.list.englishRoot->wordNumber = 0;
    EXPECT_EQ(s.Xml(0), "");
    // Checks the helper itself: "?" cannot stand in an element name. If this passed, the Parses()
    // checks of the other tests would prove nothing.
    EXPECT_FALSE(Parses("<sentence><p_?></p_?></sentence>")) << "the reader is strict";
    SentenceWordList none;
    std::ostringstream out;
    WriteSentenceXml(none, "", out, 0);
    EXPECT_EQ(out.str(), "");
}

TEST(SentenceXml, HostileTextsStayWellFormed)
{
    // An extension sequence can spell a character that is markup or not allowed in XML, so these
    // must be treated like the plain character: "<" is escaped and 0x1F becomes a blank. The smile
    // has no such problem and stays as its sequence.
    const std::string lessThan = EncodeSJISXSequence('<');
    const std::string smile = EncodeSJISXSequence(0x1F600);
    const std::string unitSeparator = EncodeSJISXSequence(0x1F);
    struct Case {
        const char* name;
        std::string text;
        std::string expected;  // what the word's element holds
    };
    // Quotes stay as they are in element text. Tab and newline are kept, while other control bytes
    // become blanks. A lead byte 0x82 before a newline or at the end, and the byte 0xFF, become
    // one blank each, and the whole pair 82 A0 passes unchanged. The literals are split because a
    // following b would be read as part of the hex escape.
    const Case cases[] = {
        {"markup", "<a & \"b\">", "&lt;a &amp; \"b\"&gt;"},
        {"control bytes", std::string("a\x01" "b\tc\x1F", 6), "a b\tc "},
        {"extension sequences", "x" + lessThan + smile + unitSeparator, "x&lt;" + smile + " "},
        {"cut Shift-JIS", "a\x82\x0A" "b\xFF\x82\xA0z\x82", "a \nb " "\x82\xA0" "z "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool chinese : {false, true}) {
            const TargetMode mode(chinese, false, false);
            Sentence s("(S (NP (N \"x\")))", "ab" + c.text);
            // The text is put into the node directly, since in the tree notation a quote would end
            // the word.
            s.Word(0)->text = c.text;
            // The second equivalent has a quote and "<" where other tests have the two digits, so
            // markup characters stand in the place the did attribute is taken from.
            s.Target(0)->equivalents = {"01x", "\"<" + c.text};
            // The temporary string lives until the end of this statement, so its c_str() is valid
            // for the whole call, but the pointer must not be kept.
            s.Word(0)->transElem = Element({}, "x", 65, ("\"" + c.text).c_str());
            s.Source(0, 2, static_cast<std::uint32_t>(c.text.size()));
            const std::string xml = s.Xml(kXmlIndent);
            EXPECT_NE(xml.find(">" + c.expected + "</w>"), std::string::npos) << xml;
            EXPECT_TRUE(Parses(xml));
        }
    }
    {
        SCOPED_TRACE("Korean types and symbols");
        const TargetMode korean(false, true, false);
        // The symbol run is five bytes, the two-byte quote and three markup characters, so the
        // word's own source starts at 5.
        Sentence s("(S (VP (V \"x\")))", "\x81\x67<&\"ab");
        s.Source(0, 5, 2);
        s.Word(0)->transElem = Element({}, "x", 71, "\"<&>");
        s.list.AddSourceWord(new SourceWord{0, 0, 5, nullptr, 0, nullptr, nullptr});
        const std::string xml = s.Xml(0);
        // Inside an attribute the quote has to be escaped as well, unlike in element text, or it
        // would end the value.
        EXPECT_NE(xml.find("ktype=\"&quot;&lt;&amp;&gt;\""), std::string::npos) << xml;
        EXPECT_TRUE(Parses(xml));
    }
    {
        SCOPED_TRACE("two positions and a polite unknown word");
        const TargetMode thai(false, false, true);
        Sentence s("(S (VP (AUX \"can\" f38)))", "ab");
        s.Word(0)->SetFlag(18);
        const std::string xml = s.Xml(0);
        // Both values share one attribute, separated by a blank, because XML refuses an element
        // that has the same attribute twice. The word has no source here at all.
        EXPECT_NE(xml.find("<p_AUX id=\"2\" position=\"post fixed\">"), std::string::npos) << xml;
        EXPECT_TRUE(Parses(xml));
    }
    {
        const TargetMode korean(false, true, false);
        Sentence s("(S (VP (V \"x\")))", "ab");
        SourceWord* word = s.Source(0, 0, 2);
        JDPattern pattern;
        pattern.origin = JDOrigin{6, 0, 3};
        pattern.origin2 = pattern.origin;
        auto entry = std::make_unique<JDEntry>();
        entry->patterns = JDPatternList{pattern};
        word->phrase->data.entry = entry.get();
        word->phrase->headPos.Set(0, 0);
        s.Word(0)->transElem = Element({}, "x", 71);
        s.Word(0)->attrCodes = {136};
        // The text has to be taken while the entry is still attached; the pointer is cleared right
        // after, before the entry is destroyed.
        const std::string xml = s.Xml(0);
        word->phrase->data.entry = nullptr;
        // Two findings about one word are joined by a comma in a single gen attribute.
        EXPECT_NE(xml.find(" gen=\"unknown,polite\" did=\"00\""), std::string::npos) << xml;
        EXPECT_TRUE(Parses(xml));
    }
    {
        SCOPED_TRACE("a node of kind 0");
        Sentence s("(S (NP (N \"x\")))", "ab");
        // The parent of the word is the NP. Its kind is changed after numbering, so it keeps id 1
        // and only its element name changes.
        s.Word(0)->GetParent()->kind = 0;
        const std::string xml = s.Xml(0);
        EXPECT_NE(xml.find("<p_UNKNOWN id=\"1\">"), std::string::npos) << xml;
        EXPECT_TRUE(Parses(xml));
    }
}

}  // namespace

namespace {

TEST(SentenceXml, RecordLinksEndInTheRecordAMergedWordWentInto)
{
    std::vector<XmlWordInfo> records(6);
    records[2].merged = true;
    records[2].mergedInto = 4;
    records[4].merged = true;
    records[4].mergedInto = 5;
    records[1].merged = true;
    records[1].mergedInto = 1;  // a link to itself never ends
    records[3].merged = true;
    records[3].mergedInto = 9;  // a link out of the records
    struct Row {
        int from;
        int answer;
    };
    // Record 2 leads over 4 to 5, the first one not merged. A link to itself, a link to 9 in six
    // records, and a start at -1 or 6 all give 0, the same answer as for record 0 itself.
    for (const Row& row : {Row{0, 0}, Row{5, 5}, Row{2, 5}, Row{4, 5}, Row{1, 0}, Row{3, 0}, Row{-1, 0}, Row{6, 0}})
        EXPECT_EQ(FollowXmlWordLink(records, row.from), row.answer) << row.from;

    XmlWordInfo record;
    SetRecordFlags(record, XmlWordInfo::kInflection | XmlWordInfo::kFixedPart);
    // One common flag is enough: the record has kFixedPart but not kTemplateTag, and the test of
    // both together is true.
    EXPECT_TRUE(TestRecordFlags(record, XmlWordInfo::kFixedPart | XmlWordInfo::kTemplateTag));
    EXPECT_FALSE(TestRecordFlags(record, XmlWordInfo::kTemplateTag));
    EXPECT_TRUE((LessByFirst(std::pair{1, 'b'}, std::pair{2, 'a'})));
    // Only the first members count. Equal ones are not less in either order, although a plain
    // comparison of the pairs would go on to 'a' and 'b'.
    EXPECT_FALSE((LessByFirst(std::pair{2, 'a'}, std::pair{2, 'b'})));
}

TEST(SentenceXml, AncestorsStopAtTheirSentence)
{
    std::string error;
    std::unique_ptr<EnglishNode> root =
        ReadEnglishTree("(S (NP (N \"he\")) (VP (V \"said\") (S (NP (N \"yes\")))))", &error);
    ASSERT_NE(root, nullptr) << error;
    // The path goes from S to NP, VP, V, the inner S, its NP and N.
    const EnglishNode* yes = root->FirstChild()->next->FirstChild()->next->FirstChild()->FirstChild();
    ASSERT_EQ(yes->text, "yes");
    // The chain starts with the node itself and ends with the nearest S, included, so the outer VP
    // and S are not in it.
    const std::vector<const EnglishNode*> chain = CollectAncestors(yes);
    ASSERT_EQ(chain.size(), 3u) << "N, NP and the inner S";
    EXPECT_EQ(chain.back()->kind, EnglishNode::kS);
    EXPECT_NE(chain.back(), root.get());
    EXPECT_TRUE(CollectAncestors(nullptr).empty());
}

// A quotation that opens at one word and closes at another marks the phrase holding both.
TEST(SentenceXml, AQuotationMarksThePhraseHoldingBothEnds)
{
    Sentence s("(S (NP (DEF \"the\") (N \"apple\")) (VP (V \"eat\")) (PERIOD \".\"))", kRingo + kTaberu);
    s.Source(1, 0, 6);
    s.Source(2, 6, 6);
    // Feature 1 opens the quotation at "the" and feature 2 closes it at "apple". The smallest
    // phrase with both is NP 1, so neither the words nor the S may be marked.
    s.Word(0)->SetFeature(1);
    s.Word(1)->SetFeature(2);
    const std::string xml = s.Xml(0);
    EXPECT_NE(xml.find("<p_NP id=\"1\" gen=\"double_quote\">"), std::string::npos) << xml;
    // The first and the last occurrence being the same place means there is exactly one.
    EXPECT_EQ(xml.find("double_quote"), xml.rfind("double_quote")) << "once";
    EXPECT_TRUE(Parses(xml));
}

}  // namespace
