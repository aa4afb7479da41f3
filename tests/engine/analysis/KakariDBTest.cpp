/*
 * Checks how rows of the KakariDB table are read, looked up and turned into phrase spans. Create
 * writes the rows to a table file in a test folder and loads the process-wide table from it;
 * ApplyKakariDB then compares a node sequence with that table, and Spans renders what it adds as
 * text. A row's key joins a category letter with the word as it stands in the text, and its
 * columns name a target word to be found later in the sentence. Since the table is shared by the
 * process, it is freed before each load and after each test.
 */
#include "analysis/KakariDB.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "pipeline/PhraseSpan.h"
#include "table/MtbFile.h"
#include "table/MtbWriter.h"

#include "PassSequence.h"
#include "Sjis.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Starts from a default value, so a column that is absent from the row keeps its default.
KakariDBData Read(const std::string& columns)
{
    std::istringstream in(columns);
    KakariDBData value;
    ReadKakariDBData(in, value);
    return value;
}

TEST(KakariDBRowTest, ColumnsReadByTheirTokens)
{
    struct Case {
        const char* columns;
        const char* word;
        int matchKind;
        int category;
        int number;
    };
    // The second token decides how the target is matched: ZN, ZV, ZA and ZD set categories 16, 33,
    // 34 and 48, while CN sets matchKind 1 and leaves the category at 0. Any other token changes
    // neither, and the number after it is still read. Numbers take their leading digits, and one
    // that does not fit ends at the limit of int.
    const Case cases[] = {
        {"w ZN 5", "w", 0, 16, 5},
        {"w ZV 1", "w", 0, 33, 1},
        {"w ZA 1", "w", 0, 34, 1},
        {"w ZD 1", "w", 0, 48, 1},
        {"w ZX 1", "w", 0, 0, 1},       // a Z token with another letter names no category
        {"w Z 1", "w", 0, 0, 1},        // too short
        {"w CNX 1", "w", 0, 0, 1},      // longer than CN
        {"w cn 1", "w", 0, 0, 1},       // lower case
        {"w CN 7", "w", 1, 0, 7},
        {"w CN  -3 extra", "w", 1, 0, -3},
        {"w ZN abc", "w", 0, 16, 0},    // no digits
        {"w ZN 12abc", "w", 0, 16, 12},
        {"w ZN 99999999999", "w", 0, 16, INT_MAX},
        {"w ZN -99999999999", "w", 0, 16, INT_MIN},
        {"w", "w", 0, 0, 0},            // short rows keep the defaults
        {"", "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const KakariDBData value = Read(c.columns);
        EXPECT_EQ(value.targetWord, c.word) << c.columns;
        EXPECT_EQ(value.matchKind, c.matchKind) << c.columns;
        EXPECT_EQ(value.targetCategory, c.category) << c.columns;
        EXPECT_EQ(value.number, c.number) << c.columns;
    }
}

// Positions of two bytes each over a text of kanji; words are told apart by their headword.
class KakariDBTest : public ::testing::Test {
protected:
    void SetUp() override { InitCodeRegistry(); }
    void TearDown() override { FreeKakariDB(); }

    // Writes a table file holding "KakariDB" with rows (none: no such table) and creates the
    // process-wide table from it.
    void Create(const std::vector<std::string>& rows)
    {
        // A test may call Create many times, so the table of the previous call has to go first.
        FreeKakariDB();
        MtbWriter writer;
        // Written in every case, so that without rows the file still opens and merely lacks the
        // KakariDB table.
        ASSERT_TRUE(writer.AddTable("Other", {"x y"}));
        if (!rows.empty()) {
            ASSERT_TRUE(writer.AddTable("KakariDB", rows));
        }
        const std::string path = (m_folder.Path() / "jesyst.mtb").string();
        ASSERT_TRUE(writer.WriteBinary(path));
        MtbFile file;
        ASSERT_TRUE(file.Open(path));
        // Expected to succeed without the table as well; GetKakariDB then returns null.
        EXPECT_TRUE(CreateKakariDB(file));
    }

    // A word at position p starts at byte 2p and takes two bytes plus two for each item: position
    // 1 with one item covers 2 to 6.
    static NodeSpec Word(std::uint32_t position, std::int32_t category, const std::string& headword,
                         std::vector<std::int32_t> items = {})
    {
        return {.category = category,
                .start = position * 2,
                .end = position * 2 + 2 + 2 * static_cast<std::uint32_t>(items.size()),
                .items = std::move(items),
                .entry = MakeEntry(category, {}, headword)};
    }

    // The spans ApplyKakariDB adds, as "id:start+length" joined by blanks.
    std::string Spans(const std::string& text, BData* nodes)
    {
        PhraseSpanList spans;
        ApplyKakariDB(text, nodes, spans);
        // Takes over the nodes, so callers pass a fresh sequence and must not use it afterwards.
        FreeNodeTree(nodes);
        std::string out;
        for (std::size_t i = 0; i < spans.Size(); ++i) {
            const PhraseSpan& span = spans[i];
            out += (out.empty() ? "" : " ") + std::to_string(span.id) + ":" + std::to_string(span.start) + "+" +
                   std::to_string(span.length);
        }
        return out;
    }

    TestFolder m_folder{"kakaridb"};
};

TEST_F(KakariDBTest, EqualKeysAreFoundInFileOrder)
{
    const std::string key = "N:" + Sjis("原因");
    Create({key + " a ZN 1", "V:x b ZV 2", key + " c CN 3"});
    ASSERT_NE(GetKakariDB(), nullptr);
    EXPECT_TRUE(GetKakariDB()->loaded);
    EXPECT_EQ(KakariDBKey(16, Sjis("原因")), key);

    // Covers the four bytes of the two kanji. Its spec gives no headword, so the key has to come
    // from the category and the text between start and end.
    BData* node = MakeNode({.category = 16, .start = 0, .end = 4});
    // Begins with a leftover element: the size of 2 after the lookup shows that old content is
    // cleared, not added to.
    std::vector<KakariDBData> found{KakariDBData{}};
    EXPECT_TRUE(LookupKakariDB(*GetKakariDB(), Sjis("原因"), *node, found));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].targetWord, "a");
    EXPECT_EQ(found[1].targetWord, "c");
    EXPECT_EQ(found[1].matchKind, 1);

    // A node past the text, or one that ends before it starts, is not looked up.
    node->end = 6;
    EXPECT_FALSE(LookupKakariDB(*GetKakariDB(), Sjis("原因"), *node, found));
    EXPECT_TRUE(found.empty());
    node->start = 2;
    node->end = 1;
    EXPECT_FALSE(LookupKakariDB(*GetKakariDB(), Sjis("原因"), *node, found));
    FreeNodeTree(node);
}

TEST_F(KakariDBTest, AMissingTableLeavesNoDatabaseAndNoSpans)
{
    Create({});
    EXPECT_EQ(GetKakariDB(), nullptr);
    EXPECT_EQ(Spans(Sjis("あいう"), MakeSequence({{Word(0, 16, "a")}, {Word(1, 33, "b")}})), "");
}

TEST_F(KakariDBTest, ShortOverlongAndNonNumericRowsLoad)
{
    Create({"N:a", "N:a b", "N:a b ZN", "N:a b ZN x", "N:a b ZV 1 2 3 4 5 6", std::string(4000, 'k')});
    ASSERT_NE(GetKakariDB(), nullptr);
    // Rows with missing, surplus or non-numeric columns are kept rather than skipped, so both
    // counts stay at six.
    EXPECT_EQ(GetKakariDB()->rowsInOrder.size(), 6u);
    EXPECT_EQ(GetKakariDB()->declaredRowCount, 6);
}

TEST_F(KakariDBTest, HintSpansNeedOneResolvedRowWithOneTarget)
{
    // Source word "s" (noun, surface あ) at position 0; later positions hold targets.
    const std::string text = Sjis("あいうえおか");
    const std::string key = "N:" + Sjis("あ");
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::vector<NodeSpec>> later;  // positions 1.. with their readings
        const char* spans;
    };
    // Span 88 covers the source word and span 0 runs from its end to the end of the target: in
    // "one target" the target covers 4 to 6, so the stretch from 2 has length 4. A row resolves
    // when its target occurs at exactly one position; two readings of one position count once.
    // Exactly one row may resolve: in the ambiguous case "u" occurs twice and drops out, leaving
    // "t". A CN row needs a copula item, 0x7001 or 0x7002, and the stretch then includes it.
    const std::vector<Case> cases = {
        {"one target", {key + " t ZV 1"}, {{Word(1, 16, "x")}, {Word(2, 33, "t")}}, "88:0+2 0:2+4"},
        {"target next", {key + " t ZV 1"}, {{Word(1, 33, "t")}}, "88:0+2 0:2+2"},
        {"wrong category", {key + " t ZN 1"}, {{Word(1, 33, "t")}}, ""},
        {"two targets", {key + " t ZV 1"}, {{Word(1, 33, "t")}, {Word(2, 33, "t")}}, ""},
        {"two resolved rows", {key + " t ZV 1", key + " u ZV 1"}, {{Word(1, 33, "t")}, {Word(2, 33, "u")}}, ""},
        {"one resolved, one ambiguous",
         {key + " t ZV 1", key + " u ZV 1"},
         {{Word(1, 33, "u")}, {Word(2, 33, "t")}, {Word(3, 33, "u")}},
         "88:0+2 0:2+4"},
        {"two alternatives of one position", {key + " t ZV 1"}, {{Word(1, 33, "t"), Word(1, 33, "t")}}, "88:0+2 0:2+2"},
        {"copula row", {key + " t CN 1"}, {{Word(1, 16, "t", {0x7001})}}, "88:0+2 0:2+4"},
        {"polite copula", {key + " t CN 1"}, {{Word(1, 16, "t", {0x7002})}}, "88:0+2 0:2+4"},
        {"no copula", {key + " t CN 1"}, {{Word(1, 16, "t", {0x101})}}, ""},
        {"copula after the head listed as an item",
         {key + " t CN 1"},
         {{{.category = 16, .start = 2, .end = 6, .items = {16, 0x7001}, .headLength = 0, .entry = MakeEntry(16, {}, "t")}}},
         "88:0+2 0:2+4"},
        {"other key", {"V:" + Sjis("あ") + " t ZV 1"}, {{Word(1, 33, "t")}}, ""},
    };
    for (const Case& c : cases) {
        Create(c.rows);
        BData* head = MakeNode(Word(0, 16, "s"));
        BData* last = head;
        // Readings of one position are chained through nextAlternative, and only the first of them
        // is linked to the next position.
        for (const auto& readings : c.later) {
            BData* first = nullptr;
            BData* previous = nullptr;
            for (const NodeSpec& spec : readings) {
                BData* node = MakeNode(spec);
                (previous == nullptr ? first : previous->nextAlternative) = node;
                previous = node;
            }
            last->next = first;
            last = first;
        }
        EXPECT_EQ(Spans(text, head), c.spans) << c.what;
    }
}

TEST_F(KakariDBTest, SpansOfAnAlternativeUseThePositionsOffsets)
{
    const std::string text = Sjis("あいうえ");
    Create({"V:" + Sjis("あい") + " t ZV 1"});
    // The position's first reading is a one-character noun; its verb alternative covers two
    // characters and has the row.
    BData* nodes = MakeSequence({{Word(0, 16, "n"), {.category = 33, .start = 0, .end = 4, .entry = MakeEntry(33, {}, "v")}},
                                 {Word(2, 33, "t")}});
    // The row is found through the verb's four bytes, yet span 88 has the length 2 of the first
    // reading. The stretch to the target, which covers 4 to 6, therefore starts at 2 and has
    // length 4.
    EXPECT_EQ(Spans(text, nodes), "88:0+2 0:2+4");
}

TEST_F(KakariDBTest, EmptyAndBackwardStretchesAreNotOffered)
{
    const std::string text = Sjis("あいうえ");
    // The source word ends at byte 4. The first target ends there too, giving 4 - 4 = 0, and only
    // the source span remains; the second ends at 2, which would give -2.
    Create({"N:" + Sjis("あい") + " t ZV 1"});
    // A target that ends where the source ends gives an empty stretch, which the list refuses.
    EXPECT_EQ(Spans(text, MakeSequence({{{.category = 16, .start = 0, .end = 4, .entry = MakeEntry(16, {}, "s")}},
                                        {{.category = 33, .start = 2, .end = 4, .entry = MakeEntry(33, {}, "t")}}})),
              "88:0+4");
    // A target that ends before the source ends would give a negative stretch: no spans at all.
    EXPECT_EQ(Spans(text, MakeSequence({{{.category = 16, .start = 0, .end = 4, .entry = MakeEntry(16, {}, "s")}},
                                        {{.category = 33, .start = 0, .end = 2, .entry = MakeEntry(33, {}, "t")}}})),
              "");
}

}  // namespace
