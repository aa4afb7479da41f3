/*
 * Writes small relative-word tables to a binary file, loads them, and checks which row is picked
 * for an antecedent. Rows start as text lines, pass through the writer and the opened file into
 * one shared table, and are then searched by the antecedent's category, the wanted case and a
 * mode. A load must come before any search, and the fixture frees the shared table after each test
 * so that no rows carry over.
 */
#include "TestFolder.h"
#include "analysis/PhraseNode.h"
#include "generate/EnglishRelativeTable.h"
#include "generate/SjisLiteral.h"
#include "table/MtbFile.h"
#include "table/MtbWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kHUM = 6;
constexpr int kORG = 43;
constexpr int kLOC = 112;
constexpr int kTIM = 104;

// A system table file holding the relative table of rows (none: no such table).
class RelativeTableFile {
public:
    // A null pointer leaves the relative table out of the file, while a pointer to an empty vector
    // writes the table with no rows; the loader treats the two differently. The checks are EXPECT
    // because ASSERT returns from the function and cannot be used in a constructor.
    explicit RelativeTableFile(const std::vector<std::string>* rows)
    {
        MtbWriter writer;
        EXPECT_TRUE(writer.AddTable("ConfigTable", {}));
        if (rows != nullptr) {
            EXPECT_TRUE(writer.AddTable("EnglishRelativeTable", *rows));
        }
        const std::string path = (m_folder.Path() / "jesyst.mtb").string();
        EXPECT_TRUE(writer.WriteBinary(path));
        EXPECT_TRUE(m_file.Open(path));
    }
    const MtbFile& File() const { return m_file; }

private:
    // Members are destroyed in reverse order, so the file object goes before the folder that holds
    // its file.
    TestFolder m_folder{"relative"};
    MtbFile m_file;
};

std::vector<std::string> StandardRows()
{
    // Columns are key, word, class symbol, then an optional category and case name. Row 1 has
    // neither and serves as the answer when no other row fits.
    return {"1 which E_RD",
            "2 who E_RD HUM " + SjisLiteral("英主格"),
            "3 whom E_RD HUM " + SjisLiteral("英目的格"),
            "4 whose E_RD HUM " + SjisLiteral("英所有格"),
            "5 where E_RD LOC",
            "6 when E_RD TIM"};
}

// A phrase whose current candidate has the one category.
struct Antecedent {
    explicit Antecedent(int category)
    {
        phrase.candidates.emplace_back();
        phrase.candidates[0].features.Add(category);
    }
    PhraseNode phrase;
};

class EnglishRelativeTableTest : public ::testing::Test {
protected:
    void TearDown() override { FreeEnglishRelativeTable(); }
};

TEST_F(EnglishRelativeTableTest, TheRowFitsTheAntecedentsCategoryAndTheCase)
{
    const auto rows = StandardRows();
    RelativeTableFile file(&rows);
    ASSERT_TRUE(LoadEnglishRelativeTable(file.File()));
    ASSERT_EQ(EnglishRelativeRows().size(), 6u);
    EXPECT_EQ(EnglishRelativeRows()[1].wordClass, 87);
    struct Case {
        int category;
        int wantedCase;
        int mode;
        const char* word;
    };
    // Every HUM row names a case, so a person with case 0 falls back to "which". "where" names
    // none and takes any case in mode 0, but in mode 257 it is refused for case 131 and accepted
    // for case 0. ORG has no row of its own and is answered by the LOC row; 49 fits nothing.
    const Case cases[] = {
        {kHUM, 129, 0, "who"},   {kHUM, 131, 0, "whom"}, {kHUM, 130, 0, "whose"},
        {kHUM, 0, 0, "which"},   {kLOC, 131, 0, "where"}, {kTIM, 129, 0, "when"},
        {kLOC, 131, 257, "which"}, {kTIM, 129, 258, "which"}, {kLOC, 0, 257, "where"},
        {kORG, 129, 0, "where"}, {49, 129, 0, "which"},
    };
    for (const Case& c : cases) {
        Antecedent antecedent(c.category);
        EXPECT_EQ(FindRelativeInfo(&antecedent.phrase, c.wantedCase, c.mode).word, c.word)
            << c.category << " case " << c.wantedCase << " mode " << c.mode;
    }
    PhraseNode withoutCandidate;
    EXPECT_EQ(FindRelativeInfo(&withoutCandidate, 129, 0).word, "which");
    EXPECT_EQ(FindRelativeInfo(nullptr, 129, 0).word, "which");
}

TEST_F(EnglishRelativeTableTest, ColumnsAreReadBySymbol)
{
    const std::vector<std::string> rows = {"1 which E_RD", "2 who NOSUCH HUM", "3 that E_RD NOSUCH", "4 where E_RD LOC"};
    RelativeTableFile file(&rows);
    ASSERT_TRUE(LoadEnglishRelativeTable(file.File()));
    const auto& loaded = EnglishRelativeRows();
    ASSERT_EQ(loaded.size(), 4u);
    EXPECT_EQ(loaded[1].wordClass, 87) << "an unknown class symbol";
    EXPECT_EQ(loaded[1].feature.Number(), kHUM);
    EXPECT_EQ(loaded[2].feature.Number(), 0) << "an unknown category";
    EXPECT_EQ(loaded[0].englishCase, 0);
    // The row without a category ends the walk: "where" is never reached.
    Antecedent place(kLOC);
    // The row that stops the walk is "that", whose unknown category was read as 0. The answer is
    // still row 1, not the stopping row; row 1 itself does not stop the walk, or "who" could not
    // be found in the standard rows.
    EXPECT_EQ(FindRelativeInfo(&place.phrase, 0, 0).word, "which");
}

TEST_F(EnglishRelativeTableTest, MissingTablesAndRepeatedKeysFailAndEmptyTablesAnswerNothing)
{
    RelativeTableFile missing(nullptr);
    EXPECT_FALSE(LoadEnglishRelativeTable(missing.File()));

    const std::vector<std::string> repeated = {"1 which E_RD", "1 who E_RD HUM"};
    RelativeTableFile twice(&repeated);
    EXPECT_FALSE(LoadEnglishRelativeTable(twice.File()));

    const std::vector<std::string> none;
    RelativeTableFile empty(&none);
    ASSERT_TRUE(LoadEnglishRelativeTable(empty.File()));
    EXPECT_TRUE(EnglishRelativeRows().empty());
    Antecedent person(kHUM);
    // The result is a reference even with no rows loaded, so it refers to a blank row with an
    // empty word and category 0.
    const RelativeInfo& row = FindRelativeInfo(&person.phrase, 129, 0);
    EXPECT_EQ(row.word, "");
    EXPECT_EQ(row.feature.Number(), 0);
}

}  // namespace
