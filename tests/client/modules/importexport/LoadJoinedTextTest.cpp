#include "IoTestSupport.h"

#include "modules/data/PairText.h"
#include "modules/importexport/ToHalfWidth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// An XML original given as a list of text nodes.
class CfakeXml : public CdataXmlSource
{
public:
    bool Load(const char* argument) override
    {
        loadedWith = argument ? argument : "";
        return ok;
    }
    std::string GetErrorText() const override { return "XML parse error: bad"; }
    std::vector<DdataXmlTextNode>& GetTextNodes() override { return nodes; }
    void RefreshOutline() override { ++refreshed; }

    bool ok = true;
    std::string loadedWith;
    std::vector<DdataXmlTextNode> nodes;
    int refreshed = 0;
};

const int kParagraph1 = 0, kParagraph2 = 0, kParagraph3 = 0;

}  // namespace

TEST(LoadJoinedText, GroupsNodesByParentAndSegmentsLongGroups)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t;
    CfakeXml xml;
    const std::string longText(1025, 'a');
    xml.nodes = {
        {"Hello ", &kParagraph1},
        {"world.", &kParagraph1},
        {"alt text. More.", &kParagraph1, true},
        {"hidden", &kParagraph1, false, true},
        {longText.substr(0, 600) + ". ", &kParagraph2},
        {"B" + longText.substr(0, 424), &kParagraph2},
        {std::string(1024, 'c'), &kParagraph3},
    };
    t.Io().SetXmlSource(&xml);
    const int32_t n = t.Io().LoadJoinedText("doc.xml");
    EXPECT_EQ(xml.loadedWith, "doc.xml");
    EXPECT_EQ(t.Io().GetOrgFormat(), 0x800);
    EXPECT_EQ(xml.refreshed, 1);
    // One joined sentence, two from the attribute value, two from the long group, one of 1024 bytes.
    EXPECT_EQ(n, 6);
    EXPECT_EQ(t.Text(1, 0), "Hello world.");
    EXPECT_EQ(xml.nodes[0].nFirstSent, 1);
    EXPECT_EQ(xml.nodes[1].nLastSent, 1);
    EXPECT_EQ(xml.nodes[2].nFirstSent, 2);
    EXPECT_EQ(xml.nodes[2].nLastSent, 3);
    EXPECT_EQ(xml.nodes[4].nFirstSent, 4);
    EXPECT_EQ(xml.nodes[5].nFirstSent, 5);
    EXPECT_EQ(xml.nodes[6].nFirstSent, 6);
    EXPECT_EQ(t.Text(t.doc.SentToLine(6), 0), std::string(1024, 'c'));
    ASSERT_FALSE(rec->Shown().empty());
    const std::string& last = rec->Shown().back().text;
    EXPECT_NE(last.find("= 4"), std::string::npos) << "the long group is listed by its first sentence";
}

TEST(LoadJoinedText, AFailedLoadShowsTheErrorAndImportsNothing)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t;
    CfakeXml xml;
    xml.ok = false;
    t.Io().SetXmlSource(&xml);
    EXPECT_LT(t.Io().LoadJoinedText("bad.xml"), 1);
    EXPECT_TRUE(t.doc.IsEmpty());
    ASSERT_FALSE(rec->Shown().empty());
    EXPECT_EQ(rec->Shown().back().text, "XML parse error: bad");
    CtestIoDoc none;
    EXPECT_EQ(none.Io().LoadJoinedText("x.xml"), -1) << "no XML original attached";
}

TEST(ToHalfWidth, ConvertsAlphanumericsAndLineEnds)
{
    const std::string in = Sjis("ＡＢｃ１２　カナ") + "\r\nx\ry";
    std::vector<char> out(in.size() * 8 + 1);
    const int32_t n = ToHalfWidth(out.data(), in.data(), static_cast<int32_t>(in.size()), 1, 0);
    EXPECT_EQ(std::string(out.data(), static_cast<size_t>(n)), "ABc12" + Sjis("　カナ") + "\nx\ny");
    const int32_t kept = ToHalfWidth(out.data(), in.data(), static_cast<int32_t>(in.size()), 0, 0);
    EXPECT_EQ(std::string(out.data(), static_cast<size_t>(kept)), Sjis("ＡＢｃ１２　カナ") + "\nx\ny");
    EXPECT_EQ(ToHalfWidth(out.data(), "\x82", 1, 1, 0), 1) << "a cut lead byte is copied as it is";
}

namespace {

// The checked copy of a block writes what the plain copy writes, and calls the block text exactly
// when the block check does; unconverted, a character stays as it is and a CR (not a trail byte)
// becomes the line end. Answers the verdict.
bool ExpectCheckedCopyIsTheCopy(const std::string& block, int16_t flag)
{
    const auto length = static_cast<int32_t>(block.size());
    std::vector<char> plain(block.size() * 8 + 1), checked(block.size() * 8 + 1);
    const int32_t n = ToHalfWidth(plain.data(), block.data(), length, flag, 0);
    bool text = false;
    const int32_t m = ToHalfWidthChecked(checked.data(), block.data(), length, flag, text);
    EXPECT_EQ(std::string(checked.data(), static_cast<size_t>(m)), std::string(plain.data(), static_cast<size_t>(n)));
    EXPECT_EQ(text, CheckSjisTail(reinterpret_cast<const uint8_t*>(block.data()), length) != 0)
        << ::testing::PrintToString(block);
    // Made over its own source, as a file's chunk is, the copy is the same.
    std::string inPlace = block + '\0';
    bool inPlaceText = false;
    const int32_t k = ToHalfWidthChecked(inPlace.data(), inPlace.data(), length, flag, inPlaceText);
    EXPECT_EQ(inPlace.substr(0, static_cast<size_t>(k)), std::string(plain.data(), static_cast<size_t>(n)))
        << ::testing::PrintToString(block);
    EXPECT_EQ(inPlaceText, text);
    if (flag == 0) {
        std::string expected;
        for (size_t i = 0; i < block.size(); ++i) {
            const auto b = static_cast<uint8_t>(block[i]);
            if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < block.size()) {
                expected += block.substr(i++, 2);
            } else if (b != '\r') {
                expected += block[i];
            } else if (i + 1 >= block.size() || block[i + 1] != '\n') {
                expected += '\n';
            }
        }
        EXPECT_EQ(std::string(plain.data(), static_cast<size_t>(n)), expected) << ::testing::PrintToString(block);
    }
    return text;
}

}  // namespace

TEST(ToHalfWidth, TheCheckedCopyIsTheCopyAndGivesTheVerdictOfTheBlockCheck)
{
    // Random blocks drawn mostly from Shift-JIS bytes, with now and then a byte of no class or a
    // bad trail byte.
    std::mt19937 random(36);
    const uint8_t alphabet[] = {'a', ' ', '\r', '\n', 0x82, 0x60, 0x81, 0x40, 0x9F, 0xE0, 0xFC, 0xB1, 0xA0, 0x7F, 0x00, 0x1B, 0xFD};
    int texts = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string block(random() % 12, '\0');
        for (char& c : block) c = static_cast<char>(alphabet[random() % std::size(alphabet)]);
        for (int16_t flag : {0, 1}) {
            texts += ExpectCheckedCopyIsTheCopy(block, flag) ? 1 : 0;
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_GT(texts, 100);
    EXPECT_LT(texts, 3900);
}

TEST(ToHalfWidth, LongRunsOfPlainCharactersAreCopiedAndCheckedAsOneByOne)
{
    // Running text: runs of ASCII and of double-byte characters (trail bytes in the lead range
    // too), longer and shorter than a block, with now and then a CR, a byte of no class, a bad
    // trail byte or a lead byte cut off by the end.
    std::mt19937 random(7);
    const uint8_t ascii[] = {'a', 'Z', '0', ' ', '\t', '\n', '-', '~'};
    const uint8_t leads[] = {0x81, 0x82, 0x88, 0x9F, 0xE0, 0xFC};
    const uint8_t trails[] = {0x40, 0x7E, 0x80, 0x9F, 0xA0, 0xDF, 0xE0, 0xFC};
    const std::string odd[] = {"\r", "\r\n", "\x7F", std::string(1, '\0'), "\x82\xFD", "\x82\x0A", "\xB1"};
    int texts = 0;
    for (int round = 0; round < 400; ++round) {
        std::string block;
        const int runs = static_cast<int>(random() % 6);
        for (int r = 0; r < runs; ++r) {
            const int length = static_cast<int>(random() % 40);
            for (int k = 0; k < length; ++k) {
                if (r % 2 == 0) {
                    block += static_cast<char>(ascii[random() % std::size(ascii)]);
                } else {
                    block += static_cast<char>(leads[random() % std::size(leads)]);
                    block += static_cast<char>(trails[random() % std::size(trails)]);
                }
            }
            if (random() % 4 == 0) block += odd[random() % std::size(odd)];
        }
        if (random() % 8 == 0) block += '\x88';
        for (int16_t flag : {0, 1}) {
            texts += ExpectCheckedCopyIsTheCopy(block, flag) ? 1 : 0;
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_GT(texts, 100);
    EXPECT_LT(texts, 700);
}

// Each node's place in a joined sentence is a phrase range of the original, measured on the text as
// the document keeps it.
TEST(LoadJoinedText, MarksThePlaceOfEachNodeInAJoinedSentence)
{
    CmsgScopedRecorder rec;
    const int a = 0, b = 0, c = 0;
    for (bool ej : {true, false}) {
        CtestIoDoc t(ej);
        CfakeXml xml;
        xml.nodes = {
            {"Hello ", &a}, {"", &a}, {"world", &a}, {".", &a},
            {"alone", &b},
            // Half-width katakana are stored full-width: two bytes each.
            {"\xB1\xB2", &c}, {"x", &c},
        };
        t.Io().SetXmlSource(&xml);
        ASSERT_EQ(t.Io().LoadJoinedText("doc.xml"), 3);
        auto ranges = [&](int32_t sentence) {
            std::vector<std::pair<int16_t, int16_t>> out;
            const int16_t* r = t.doc.GetPhraseRanges(sentence, kNSideOrg, kNNumberSent);
            for (int i = 0; r && i < r[0]; ++i) out.emplace_back(r[2 + i * 5], r[3 + i * 5]);
            return out;
        };
        using R = std::vector<std::pair<int16_t, int16_t>>;
        EXPECT_EQ(ranges(1), (R{{0, 5}, {6, 10}, {11, 11}})) << "the empty node has no place";
        EXPECT_TRUE(ranges(2).empty()) << "a sentence of one node is that node";
        EXPECT_EQ(ranges(3), (R{{0, 3}, {4, 4}}));
        EXPECT_EQ(xml.nodes[6].nFirstSent, 3);
    }
}

// An element's inline markup in its sentence: an element around words is one range that hides its
// two tags (inner elements too), and a tag with no words of its own is hidden whole; the editor and
// the engine read only the words.
TEST(LoadJoinedText, TheInlineTagsOfAnElementAreHiddenAroundTheirWords)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t;
    CfakeXml xml;
    DdataXmlTextNode unit{"Keep <em>fire <b>well</b></em> away<br/> from <i> </i>here.", &kParagraph1};
    unit.bUnit = true;
    xml.nodes = {unit};
    t.Io().SetXmlSource(&xml);
    ASSERT_EQ(t.Io().LoadJoinedText("doc.xml"), 1);
    EXPECT_EQ(t.Visible(1, kNSideOrg), "Keep fire well away from  here.");
    const std::string text = t.Text(1, kNSideOrg);
    const int16_t* ranges = t.doc.GetPhraseRanges(1, kNSideOrg, kNNumberLine);
    ASSERT_NE(ranges, nullptr);
    std::vector<std::string> hidden;
    for (int i = 0; i < ranges[0]; ++i) {
        const int16_t* r = ranges + 1 + 5 * i;
        const auto piece = [&](int from, int to) {
            return text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from + 1));
        };
        const bool pair = (r[0] & kNPhraseFamilyMask) == kNPhraseFamilyOuter;
        hidden.push_back(pair ? piece(r[1], r[3]) + "|" + piece(r[4], r[2]) : piece(r[1], r[2]));
    }
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(hidden, (std::vector<std::string>{"</i>", "<b>|</b>", "<br/>", "<em>|</em>", "<i>"}));
}
