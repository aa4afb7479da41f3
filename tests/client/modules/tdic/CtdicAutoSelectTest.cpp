/*
 * Checks the logic behind automatic dictionary selection without opening a window. The fixture
 * writes a small index and fills two lists, the dictionaries on offer and those of the document,
 * and make() joins them with a test's sentences. Init builds the rows, Analyse marks and ranks
 * them, and Setup rewrites the document's list from the checks, so Init comes before the other two
 * in each test. Refusals show up as messages, which a scoped recorder catches.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "dict/PatriciaIndex.h"
#include "lumeport/CengineAccessDataDict.h"
#include "modules/tdic/CtdicAutoSelect.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

namespace fs = std::filesystem;

CengineAccessDataDict dict(int kind, const std::string& name, const std::string& path, bool used = true)
{
    CengineAccessDataDict d;
    d.SetKind(kind);
    d.SetDictName(name);
    d.SetPathName(path);
    d.SetUsed(used);
    return d;
}

class CtdicAutoSelectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = (fs::path(::testing::TempDir()) / ("autoselect-" + std::to_string(::getpid()))).string();
        fs::create_directories(m_folder + "/data");
        PatriciaIndex index(m_folder + "/data/edsdb", 'w');
        // Equal numbers link a term to its dictionary: contract (1) leads to law and patient (2)
        // to med. comp (4) has no term, so no sentence can find it.
        index.Insert(PatriciaKey(std::string_view("    law")), 1, false);
        index.Insert(PatriciaKey(std::string_view("    med")), 2, false);
        index.Insert(PatriciaKey(std::string_view("    comp")), 4, false);
        index.Insert(PatriciaKey(std::string_view("contract")), 1, false);
        index.Insert(PatriciaKey(std::string_view("patient")), 2, false);
        index.Close();
        for (const char* base : {"comp", "law", "med"})
            m_all.Add(dict(4, std::string("辞書-") + base, "/d/" + std::string(base), false));
        m_all.Add(dict(1, "基本語", "/d/base", false));
        m_doc.Add(dict(2, "ユーザー", "/u/user"));
        // Differs in case from the /d/med on offer, and the tests still expect the med row to
        // count as in use: paths are matched without regard to case.
        m_doc.Add(dict(4, "医学", "/D/MED"));
        m_doc.Add(dict(3, "読込", "/u/read"));
        m_doc.Add(dict(1, "基本語", "/d/base"));
        m_doc.Add(dict(3, "未使用", "/u/unused", false));
        // A colour unlike the 0xABCDEF that make() passes, so a test can tell a kept entry from a
        // newly added one.
        m_doc.GetAt(1).SetColor(0x123456);
    }
    void TearDown() override { fs::remove_all(m_folder); }
    CtdicAutoSelect make(std::vector<std::string> sentences)
    {
        // The callback reads m_sentences through this, so the sentences must live in the fixture.
        // A second make() replaces them for an earlier object as well.
        m_sentences = std::move(sentences);
        return CtdicAutoSelect(&m_all, &m_doc, 0xABCDEF, m_folder, true, static_cast<int>(m_sentences.size()),
                               [this](int n) { return m_sentences.at(static_cast<size_t>(n - 1)); }, nullptr);
    }

    std::string m_folder;
    CengineAccessDataDictList m_all;
    CengineAccessDataDictList m_doc;
    std::vector<std::string> m_sentences;
};

TEST_F(CtdicAutoSelectTest, TheListChecksWhatTheDocumentUses)
{
    CtdicAutoSelect dialog = make({"a contract"});
    EXPECT_TRUE(dialog.HasTerminologyDicts());
    dialog.Init();
    ASSERT_EQ(dialog.Rows().size(), 3u);
    EXPECT_EQ(dialog.Rows()[0].base, "comp");
    EXPECT_FALSE(dialog.Rows()[0].checked);
    EXPECT_TRUE(dialog.Rows()[2].checked);
    EXPECT_EQ(dialog.GetUsedChecked(), 1);
    // ユーザー and 読込. The base dictionary and the entry marked unused are not counted, and med is
    // counted as checked.
    EXPECT_EQ(dialog.GetOtherCount(), 2);
    EXPECT_NE(dialog.Status().find("(使用中として既に設定されている辞書があります)"), std::string::npos);
    EXPECT_FALSE(dialog.IsSetupEnabled());
    CengineAccessDataDictList none;
    none.Add(dict(1, "基本語", "/d/base"));
    EXPECT_FALSE(CtdicAutoSelect(&none, &m_doc, 0, m_folder, true, 1, nullptr, nullptr).HasTerminologyDicts());
}

TEST_F(CtdicAutoSelectTest, RangeChecksAndStatusTexts)
{
    CtdicAutoSelect dialog = make({"a contract", "the patient", "a contract"});
    dialog.Init();
    struct Case {
        int start, end, limit;
        CtdicAutoSelect::Outcome outcome;
        const char* message;
    };
    using O = CtdicAutoSelect::Outcome;
    // Three sentences are set: start 0 lies below the first, start 3 lies after end 2, and end 4
    // lies past the last. The third message is built with the sentence count, so it is spelled out
    // here.
    const Case cases[] = {
        {0, 2, 0, O::BadStart, CtdicAutoSelect::kBadStart},
        {3, 2, 0, O::BadStart, CtdicAutoSelect::kBadStart},
        {1, 4, 0, O::BadEnd, "終了文の入力値に誤りがあります。\r\n3 文までが指定範囲です。"},
    };
    for (const Case& c : cases) {
        CmsgScopedRecorder messages;
        EXPECT_EQ(dialog.Analyse(c.start, c.end, c.limit), c.outcome);
        ASSERT_EQ(messages->Shown().size(), 1u);
        EXPECT_EQ(messages->Shown()[0].text, c.message);
    }
    EXPECT_EQ(dialog.Analyse(1, 3, 0), O::Found);
    // contract occurs in sentences 1 and 3 but its dictionary counts once: law and med make 2.
    EXPECT_EQ(dialog.Status(), "3 文チェックを行い、該当する辞書が 2 個見つかりました.\r\n実際に使用する辞書をチェックして設定して下さい.");
    EXPECT_EQ(dialog.Analyse(1, 3, 5), O::Found);
    // rfind with position 0 tests for a prefix; a limit above 0 changes how the status begins.
    EXPECT_EQ(dialog.Status().rfind("制限時間内に 3 文チェックを行い", 0), 0u);
    // A negative limit is not refused but taken as 0.
    EXPECT_EQ(dialog.Analyse(2, 2, -4), O::Found);
    EXPECT_EQ(dialog.GetTimeLimit(), 0);
    // Ranking: chosen rows numbered from 1 and first; an unchosen row in use stays checked with 999.
    EXPECT_EQ(dialog.Analyse(1, 1, 0), O::Found);
    // Sentence 1 names contract alone, so law is the one row chosen. med was found by the earlier
    // runs, and its rank must be gone again.
    const auto& rows = dialog.Rows();
    EXPECT_EQ(rows[0].base, "law");
    EXPECT_EQ(rows[0].key, 1);
    EXPECT_TRUE(rows[0].selected && rows[0].checked);
    EXPECT_EQ(rows[1].key, CtdicAutoSelect::kNoKey);
    const auto med = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.base == "med"; });
    EXPECT_TRUE(med->checked);
    EXPECT_EQ(med->key, CtdicAutoSelect::kNoKey);
}

TEST_F(CtdicAutoSelectTest, NoIndexAndNothingFound)
{
    CtdicAutoSelect dialog = make({"nothing here"});
    dialog.Init();
    EXPECT_EQ(dialog.Analyse(1, 1, 0), CtdicAutoSelect::Outcome::NoneFound);
    EXPECT_EQ(dialog.Status(), "該当する辞書が見つかりませんでした.\r\n指定範囲を変更して再度解析してみて下さい.");
    // med is still checked because the document uses it, but without a find there is nothing to
    // set up.
    EXPECT_FALSE(dialog.IsSetupEnabled());
    // A truncated index and a missing one give the initialisation message.
    fs::resize_file(m_folder + "/data/edsdb.idp", fs::file_size(m_folder + "/data/edsdb.idp") - 16);
    // The first pass meets the shortened index file; the removal at its end makes the second pass
    // meet a missing one. The progress text is still the status after the failure.
    for (int i = 0; i < 2; ++i) {
        CmsgScopedRecorder messages;
        EXPECT_EQ(dialog.Analyse(1, 1, 0), CtdicAutoSelect::Outcome::InitFailed);
        ASSERT_EQ(messages->Shown().size(), 1u);
        EXPECT_EQ(messages->Shown()[0].text, CtdicAutoSelect::kInitFailed);
        EXPECT_EQ(dialog.Status(), "解析中です.しばらくお待ち下さい...");
        fs::remove(m_folder + "/data/edsdb.idp");
    }
}

TEST_F(CtdicAutoSelectTest, SetupBuildsTheNewListInOrder)
{
    CtdicAutoSelect dialog = make({"a contract"});
    dialog.Init();
    ASSERT_EQ(dialog.Analyse(1, 1, 0), CtdicAutoSelect::Outcome::Found);
    ASSERT_TRUE(dialog.Setup());
    // Five before and five after: law comes in and the entry marked unused goes out.
    ASSERT_EQ(m_doc.GetCount(), 5);
    std::vector<std::string> names;
    for (const auto& d : m_doc)
        names.push_back(d.GetDictName());
    // The order goes by kind: user (2), terminology (4), read-in (3), then the base dictionary (1)
    // last.
    EXPECT_EQ(names, (std::vector<std::string>{"ユーザー", "辞書-law", "医学", "読込", "基本語"}));
    EXPECT_EQ(m_doc.GetAt(1).GetColor(), 0xABCDEFu);
    // The dictionary already in use keeps its own settings.
    EXPECT_EQ(m_doc.GetAt(2).GetColor(), 0x123456u);

    // Unchecking a dictionary in use drops it.
    CtdicAutoSelect again = make({"a contract"});
    again.Init();
    // Rows() gives access to the rows themselves, so these changes reach Setup. law and med drop
    // out, leaving ユーザー, 読込 and 基本語.
    for (auto& row : again.Rows())
        row.checked = false;
    ASSERT_TRUE(again.Setup());
    EXPECT_EQ(m_doc.GetCount(), 3);
}

TEST_F(CtdicAutoSelectTest, AtMostTenDictionariesBesideTheBase)
{
    // With eight terminology dictionaries checked, three others make 11 and are refused, while two
    // make exactly 10 and pass. The base dictionary is left out of the sum.
    for (int users : {3, 2}) {
        CengineAccessDataDictList all, doc;
        for (int i = 0; i < 8; ++i)
            all.Add(dict(4, "t" + std::to_string(i), "/t/" + std::to_string(i), false));
        doc.Add(dict(1, "基本語", "/d/base"));
        for (int i = 0; i < users; ++i)
            doc.Add(dict(3, "u" + std::to_string(i), "/u/" + std::to_string(i)));
        // No sentence callback is needed, as Analyse does not run here.
        CtdicAutoSelect dialog(&all, &doc, 0, m_folder, true, 1, nullptr, nullptr);
        dialog.Init();
        for (int i = 0; i < 8; ++i)
            dialog.Rows()[static_cast<size_t>(i)].checked = true;
        if (users == 3) {
            CmsgScopedRecorder messages;
            EXPECT_FALSE(dialog.Setup());
            ASSERT_EQ(messages->Shown().size(), 1u);
            EXPECT_EQ(messages->Shown()[0].text, CtdicAutoSelect::kTooMany);
            // A refused setup leaves the document's list as it was: three others and the base
            // dictionary.
            EXPECT_EQ(doc.GetCount(), 4);
            dialog.Rows()[0].checked = false;  // 7 + 3
        }
        EXPECT_TRUE(dialog.Setup()) << users;
    }
}

}  // namespace
