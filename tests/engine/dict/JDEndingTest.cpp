#include "dict/JDEnding.h"
#include "dict/JDOrigin.h"
#include "dict/JDWordLookup.h"
#include "dict/JDCodeTable.h"

#include "EndingCodeRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Shift-JIS words.
const std::string kKaku = "\x8F\x91\x82\xAD";       // 書く
const std::string kKakuStem = "\x8F\x91";           // 書
const std::string kMiru = "\x8C\xA9\x82\xE9";       // 見る
const std::string kMiruStem = "\x8C\xA9";           // 見
const std::string kSuru = "\x82\xB7\x82\xE9";       // する
const std::string kBenkyou = "\x95\xD7\x8B\xAD";    // 勉強
const std::string kBenkyouSuru = kBenkyou + kSuru;  // 勉強する

// A dictionary over a vector of records, enough to drive the shared look-ups.
class VectorDict : public JDBase {
public:
    explicit VectorDict(JDCodeTable& table) : table_(table) {}

    JDRecord& Add(const std::string& key, const char* cls, const char* conj = nullptr, const char* form = nullptr)
    {
        auto r = std::make_unique<JDRecord>(&table_);
        r->SetKey(key.c_str());
        r->classIndex = Local(cls);
        r->conjugationIndex = Local(conj);
        r->formIndex = Local(form);
        r->offset = static_cast<uint32_t>(records_.size() + 1);
        records_.push_back(std::move(r));
        return *records_.back();
    }
    std::unique_ptr<JDRecord> FindExact(JDQuery& q) override
    {
        if (q.TakeRestart()) {
            for (const auto& r : records_) {
                if (!r->deleted && r->key == q.Key())
                    q.AddHit(r->Copy(), static_cast<int32_t>(q.Key().size()));
            }
        }
        return q.PopHit();
    }
    std::unique_ptr<JDRecord> FindPrefixes(JDQuery&) override { return nullptr; }
    bool DeleteRecord(JDRecord& record) override
    {
        if (failDeletes)
            return false;
        records_[record.offset - 1]->deleted = true;
        record.deleted = true;
        return true;
    }
    bool Close() override { return true; }
    uint32_t IdentityHook(uint32_t v) override { return v; }

    int Live() const
    {
        int n = 0;
        for (const auto& r : records_)
            n += !r->deleted;
        return n;
    }
    bool failDeletes = false;

private:
    uint8_t Local(const char* symbol)
    {
        return symbol == nullptr ? 0 : static_cast<uint8_t>(table_.GetLocalIndex(JDSymbolCode(symbol)));
    }

    JDCodeTable& table_;
    std::vector<std::unique_ptr<JDRecord>> records_;
};

class JDEndingTest : public ::testing::Test {
protected:
    EndingCodeRegistry registry;
    JDCodeTable table;
    VectorDict dict{table};

    std::vector<std::string> FoundKeys(const std::string& word, bool acceptLoct = false)
    {
        JDWordLookup lookup(word);
        lookup.acceptLoct = acceptLoct;
        std::vector<std::string> keys;
        while (auto r = dict.FindWord(lookup))
            keys.push_back(r->key + "@" + std::to_string(lookup.step));
        return keys;
    }
};

TEST_F(JDEndingTest, TheTableHoldsItsSeventyOneRowsAndSuffixLists)
{
    EXPECT_EQ(JDEndingTable().size(), 71u);
    std::size_t lists = 0;
    std::size_t texts = 0;
    for (int i = 0; i < 60; ++i) {
        if (const auto* list = JDGetConjSuffixes(i)) {
            ++lists;
            EXPECT_EQ(list->back().text, nullptr) << i;
            for (const auto& s : *list)
                texts += s.text != nullptr;
        }
    }
    EXPECT_EQ(lists, 45u);
    EXPECT_EQ(texts, 265u);
    for (int none : {0, 24, 47, 50, 51, -1})
        EXPECT_EQ(JDGetConjSuffixes(none), nullptr) << none;
    // K5: "く" is the final and attributive form; the bare stem is no form of its own.
    const auto& k5 = *JDGetConjSuffixes(JDConjTypeValue("K5"));
    EXPECT_STREQ(k5.front().text, "\x82\xAD");
    EXPECT_EQ(k5.front().forms, 0x180u);
    EXPECT_EQ(k5.back().forms, 0u);
}

TEST_F(JDEndingTest, EndingsOfConjugationTypes)
{
    const std::pair<const char*, std::string> cases[] = {
        {"K5", "\x82\xAD"}, {"UL", "\x82\xE9"}, {"S1", kSuru}, {"OO", ""}, {"_DA", ""},
    };
    for (const auto& [symbol, expected] : cases) {
        std::string out = "stale";
        JDGetEndingOfConjType(JDConjTypeValue(symbol), out);
        EXPECT_EQ(out, expected) << symbol;
    }
}

TEST_F(JDEndingTest, RowsMatchingTheEndOfAWord)
{
    std::vector<JDEndingMatch> rows;
    JDFindEndingRows(kKaku, rows, JDEndingSpec{});
    // "？く" (K5), then the five rows "？" of uninflected classes.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (JDEndingMatch{registry.Code("V"), registry.Code("K5"), 1}));
    EXPECT_EQ(rows[1], (JDEndingMatch{registry.Code("N"), registry.Code("OO"), 0}));

    // With the conjugation type restricted only the last strip characters count: 見る is UL by "いる".
    JDEndingSpec spec;
    spec.classCode = registry.Code("V");
    spec.conjType = registry.Code("UL");
    spec.strip = 1;
    spec.useClass = spec.useConjType = spec.useStrip = true;
    JDFindEndingRows(kMiru, rows, spec);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].conjType, registry.Code("UL"));
    JDEndingFilter::Clear(spec);
    JDFindEndingRows(kMiru, rows, spec);
    // "見る" (UL), "？る" (R5 and UL) and the five "？" rows of the uninflected classes.
    EXPECT_EQ(rows.size(), 8u);

    JDFindEndingRows("", rows, JDEndingSpec{});
    EXPECT_TRUE(rows.empty());
}

TEST_F(JDEndingTest, FiltersBySymbolAcceptOnlyTheirField)
{
    JDEndingFilter filter;
    EXPECT_TRUE(filter.SetClassByName("V"));
    EXPECT_FALSE(filter.SetClassByName("K5"));
    EXPECT_TRUE(filter.useClass);
    filter.Init();
    EXPECT_TRUE(filter.SetConjTypeByName("S1"));
    ASSERT_TRUE(filter.Next(kBenkyouSuru));
    EXPECT_EQ(JDEnding::GetClassName(filter), "V");
    EXPECT_EQ(JDEnding::GetConjTypeName(filter), "S1");
    EXPECT_EQ(JDEnding::GetStripCount(filter), 2);
    filter.Init();
    EXPECT_TRUE(filter.SetConjTypeByName(""));
    EXPECT_EQ(filter.conjType, registry.Code("OO"));
    EXPECT_FALSE(filter.SetConjTypeByName("V"));
}

TEST_F(JDEndingTest, DictionaryFormsAreFoundThroughTheirStems)
{
    dict.Add(kKakuStem, "V", "K5");
    dict.Add(kMiruStem, "V", "UL");
    dict.Add(kKaku, "N");
    dict.Add(kBenkyou, "N");
    dict.Add(kBenkyou, "V", "S1");
    EXPECT_EQ(FoundKeys(kKaku), (std::vector<std::string>{kKaku + "@0", kKakuStem + "@1"}));
    EXPECT_EQ(FoundKeys(kMiru), (std::vector<std::string>{kMiruStem + "@1"}));
    // The noun 勉強 is not 勉強する; the S1 verb stem is, two characters short.
    EXPECT_EQ(FoundKeys(kBenkyouSuru), (std::vector<std::string>{kBenkyou + "@2"}));
    EXPECT_EQ(FoundKeys(kBenkyou), (std::vector<std::string>{kBenkyou + "@0"}));
}

TEST_F(JDEndingTest, InflectedSpecialAndInternalRecordsAreFiltered)
{
    dict.Add(kKaku, "V", nullptr, "KF_SHUREN");
    dict.Add(kKaku, "V", nullptr, "KF_RENYO");
    dict.Add(kKakuStem, "V", nullptr, "KF_SHUSHI");
    dict.Add(kKaku, "METAWORD");
    dict.Add(kKaku, "LOCT");
    dict.Add("__" + kKaku, "N");
    dict.Add(kKaku, "N").AddHeadword("/DUMMY/");
    EXPECT_EQ(FoundKeys(kKaku), (std::vector<std::string>{kKaku + "@0"}));
    EXPECT_EQ(FoundKeys(kKaku, true), (std::vector<std::string>{kKaku + "@0", kKaku + "@0"}));
}

TEST_F(JDEndingTest, DeleteWordDeletesDictionaryFormsOfTheGivenClass)
{
    dict.Add(kKakuStem, "V", "K5");
    dict.Add(kKaku, "N");
    dict.Add(kKakuStem, "N");
    EXPECT_EQ(dict.DeleteWord(kKaku, registry.Code("N"), 0), 1);
    EXPECT_EQ(dict.Live(), 2);
    EXPECT_EQ(dict.DeleteWord(kKaku, registry.Code("V"), registry.Code("UL")), 0);
    EXPECT_EQ(dict.DeleteWord(kKaku, -1, 0), 1);
    // 書 as a noun is no dictionary form of 書く.
    EXPECT_EQ(dict.Live(), 1);
    dict.Add(kKaku, "N");
    dict.failDeletes = true;
    EXPECT_EQ(dict.DeleteWord(kKaku, -1, 0), -2004);
}

TEST(JDOrigin, DictionaryCodesAreTwoBase36Digits)
{
    const std::pair<const char*, int32_t> codes[] = {{"0A", 10}, {"10", 36}, {"ZZ", 1295}, {"a1", 0}, {"01", 1}};
    for (const auto& [code, number] : codes) {
        EXPECT_EQ(JDDictCodeToNumber(code), number) << code;
    }
    std::string out;
    JDDictNumberToCode(1295, out);
    EXPECT_EQ(out, "ZZ");
    JDDictNumberToCode(1296, out);
    EXPECT_EQ(out, " 0");

    const JDOrigin entryKind{7, 3, 2};
    EXPECT_EQ(entryKind.GetDictNumber(), 2);
    JDSetLoctDicID(12);
    EXPECT_EQ(entryKind.GetDictNumber(), 12);
    EXPECT_EQ((JDOrigin{2, 0, 2}.GetDictNumber()), 2);
    JDSetLoctDicID(-1);
    EXPECT_FALSE(JDOrigin{}.IsValid());
}

}  // namespace
