#include "dict/JDFile.h"

#include "codes/JDCodeRegistry.h"
#include "dict/JDEnding.h"
#include "dict/JDWordLookup.h"

#include "EndingCodeRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kKaku = "\x8F\x91\x82\xAD";      // 書く
const std::string kKakuStem = "\x8F\x91";          // 書
const std::string kKoto = "\x82\xB1\x82\xC6";      // こと
const std::string kFullA = "\x82\x60";             // Ａ
const std::string kFullB = "\x82\x61";             // Ｂ
const std::string kFullSpace = "\x81\x40";         // full-width space

class JDFileTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("jdfile-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(counter++));
        fs::remove_all(dir);
        fs::create_directories(dir);
        base = (dir / "user").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Index choice of the parameterised tests (hash or Patricia), kind 0.
    uint32_t Flags() const { return GetParam(); }

    static JDRecord Make(JDFile& file, const std::string& key, const char* cls = "N", const char* conj = nullptr,
                         std::vector<std::string> headwords = {}, int translations = 1)
    {
        JDRecord r(&file.CodeTable());
        r.SetKey(key.c_str());
        r.classIndex = static_cast<uint8_t>(file.CodeTable().GetLocalIndex(JDSymbolCode(cls)));
        r.conjugationIndex = conj ? static_cast<uint8_t>(file.CodeTable().GetLocalIndex(JDSymbolCode(conj))) : 0;
        for (const auto& h : headwords)
            r.AddHeadword(h.c_str());
        std::vector<uint8_t> body;
        for (int i = 0; i < translations; ++i)
            file.CodeTable().EncodeCode(JDCodeYakuBegin, body);
        r.SetBody(body);
        return r;
    }

    // A hit as the look-ups show it: key (with "~" for a loose match), offset, body and hit value.
    using Hit = std::tuple<std::string, uint32_t, std::vector<uint8_t>, int32_t>;
    static Hit HitOf(const JDRecord& r, int32_t value)
    {
        return {r.key + (r.looseMatch ? "~" : ""), r.offset, r.body, value};
    }

    // The hits of FindExact, checked against those of VisitExact, which must be the same.
    static std::vector<std::string> Exact(JDFile& file, const std::string& key)
    {
        JDQuery q(key, 0);
        std::vector<std::string> keys;
        std::vector<Hit> found;
        while (auto r = file.FindExact(q)) {
            keys.push_back(r->key);
            found.push_back(HitOf(*r, q.LastHitValue()));
        }
        std::vector<Hit> visited;
        JDRecord buffer;
        EXPECT_TRUE(file.VisitExact(key, buffer, [&](const JDRecord& r, int32_t value) {
            visited.push_back(HitOf(r, value));
            return true;
        }));
        EXPECT_EQ(visited, found) << "visited";
        return keys;
    }

    // The hits of FindPrefixes, checked against those of VisitPrefixes, then sorted.
    static std::vector<std::pair<std::string, int32_t>> Prefixes(JDFile& file, const std::string& text,
                                                                 int32_t options = 0)
    {
        JDQuery q(text, options);
        std::vector<std::pair<std::string, int32_t>> hits;
        std::vector<Hit> found;
        while (auto r = file.FindPrefixes(q)) {
            hits.emplace_back(r->key + (r->looseMatch ? "~" : ""), q.LastHitValue());
            found.push_back(HitOf(*r, q.LastHitValue()));
        }
        std::vector<Hit> visited;
        JDRecord buffer;
        EXPECT_TRUE(file.VisitPrefixes(text, options, buffer, [&](const JDRecord& r, int32_t value) {
            visited.push_back(HitOf(r, value));
            return true;
        }));
        EXPECT_EQ(visited, found) << "visited";
        // Answering false ends the visit at its first hit.
        int calls = 0;
        EXPECT_EQ(file.VisitPrefixes(text, options, buffer, [&](const JDRecord&, int32_t) { return ++calls > 1; }),
                  found.empty());
        EXPECT_EQ(calls, found.empty() ? 0 : 1);
        std::sort(hits.begin(), hits.end());
        return hits;
    }

    EndingCodeRegistry registry;
    fs::path dir;
    std::string base;
    static inline int counter = 0;
};

TEST_P(JDFileTest, RecordsAreFoundByKeyAndExtraHeadwordsAfterReopening)
{
    {
        JDFile file;
        ASSERT_TRUE(file.Open(base, "uw", Flags(), true, 0)) << file.ErrorCode();
        JDRecord first = Make(file, kKaku, "V", nullptr, {kKakuStem + kKakuStem});
        ASSERT_TRUE(file.AddRecord(first));
        // The first entry record follows the code-table record of 32,764 bytes.
        EXPECT_EQ(first.offset, 32768u);
        JDRecord dummy = Make(file, kKoto, "N", nullptr, {"/DUMMY/"});
        ASSERT_TRUE(file.AddRecord(dummy));
        JDRecord second = Make(file, kKaku, "N");
        ASSERT_TRUE(file.AddRecord(second));
        EXPECT_TRUE(file.Close());
    }
    JDFile file;
    ASSERT_TRUE(file.Open(base + ".JDC", "r", 0, true, 0)) << file.ErrorCode();
    EXPECT_EQ(file.IndexKind(), Flags() == JDFile::kIndexHash ? JDFile::kHashIndex : JDFile::kPatriciaIndex);
    EXPECT_EQ(file.EntryCount(), 3);
    EXPECT_EQ(Exact(file, kKaku).size(), 2u);
    EXPECT_EQ(Exact(file, kKakuStem + kKakuStem), (std::vector<std::string>{kKaku}));
    EXPECT_EQ(Exact(file, kKoto), (std::vector<std::string>{kKoto}));
    EXPECT_TRUE(Exact(file, "/DUMMY/").empty());
    EXPECT_TRUE(Exact(file, "absent").empty());
    JDRecord readOnly = Make(file, "x");
    EXPECT_FALSE(file.AddRecord(readOnly));
}

TEST_P(JDFileTest, PrefixSearchesGiveTheMatchedLengthOfTheQuery)
{
    JDFile file;
    ASSERT_TRUE(file.Open(base, "w", Flags(), true, 0));
    for (const std::string& key : {kKakuStem, kKaku, kFullA + kFullB, kKoto}) {
        JDRecord r = Make(file, key);
        ASSERT_TRUE(file.AddRecord(r));
    }
    using Hits = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(Prefixes(file, kKaku + kKoto), (Hits{{kKakuStem, 2}, {kKaku, 4}}));
    // Half-width letters are looked up in their full-width form; the length counts the query as given.
    EXPECT_EQ(Prefixes(file, "AB" + kKoto), (Hits{{kFullA + kFullB, 2}}));
    // With option bit 0 blanks of the query are passed over, as a loose match.
    EXPECT_EQ(Prefixes(file, kKakuStem + " " + "\x82\xAD", JDQuery::kRemoveBlanks),
              (Hits{{kKakuStem, 2}, {kKaku + "~", 5}}));
    EXPECT_EQ(Prefixes(file, kKakuStem + " " + "\x82\xAD"), (Hits{{kKakuStem, 2}}));
}

TEST_P(JDFileTest, DeletedAndReplacedRecordsLeaveTheLookUps)
{
    JDFile file;
    ASSERT_TRUE(file.Open(base, "uw", Flags(), true, 0));
    JDRecord a = Make(file, kKaku, "V", nullptr, {}, 1);
    ASSERT_TRUE(file.AddRecord(a));
    JDRecord b = Make(file, kKoto);
    ASSERT_TRUE(file.AddRecord(b));

    // A longer record than the stored one moves to the end of the file.
    JDRecord longer = Make(file, kKaku, "V", nullptr, {kKoto + kKoto}, 40);
    longer.offset = a.offset;
    ASSERT_TRUE(file.ReplaceRecord(longer));
    EXPECT_NE(longer.offset, a.offset);
    EXPECT_EQ(Exact(file, kKaku).size(), 1u);
    EXPECT_EQ(Exact(file, kKoto + kKoto), (std::vector<std::string>{kKaku}));
    EXPECT_EQ(file.ReadRecordAt(a.offset), nullptr);

    ASSERT_TRUE(file.DeleteRecord(b));
    EXPECT_TRUE(Exact(file, kKoto).empty());
    EXPECT_EQ(file.EntryCount(), 1);
    int32_t headwords = 0;
    int32_t translations = 0;
    ASSERT_TRUE(file.CountRecords(headwords, translations));
    EXPECT_EQ(headwords, 2);
    EXPECT_EQ(translations, 40);
}

TEST_P(JDFileTest, DeleteWordRemovesDictionaryFormsOnBothIndexKinds)
{
    JDFile file;
    ASSERT_TRUE(file.Open(base, "uw", Flags(), true, 0));
    JDRecord stem = Make(file, kKakuStem, "V", "K5");
    ASSERT_TRUE(file.AddRecord(stem));
    JDRecord noun = Make(file, kKakuStem, "N");
    ASSERT_TRUE(file.AddRecord(noun));
    EXPECT_EQ(file.DeleteWord(kKaku, -1, 0), 1);
    ASSERT_EQ(Exact(file, kKakuStem).size(), 1u);
    JDWordLookup lookup(kKaku);
    EXPECT_EQ(file.FindWord(lookup), nullptr);
}

TEST_P(JDFileTest, IndexesAreRebuiltFromTheValueFile)
{
    {
        JDFile file;
        ASSERT_TRUE(file.Open(base, "w", Flags(), true, 0));
        for (int i = 0; i < 50; ++i) {
            JDRecord r = Make(file, "key" + std::to_string(i));
            ASSERT_TRUE(file.AddRecord(r));
        }
        ASSERT_TRUE(file.Close());
    }
    fs::remove(base + ".idx");
    fs::remove(base + ".idp");
    const int32_t kind = Flags() == JDFile::kIndexHash ? JDFile::kHashIndex : JDFile::kPatriciaIndex;
    ASSERT_TRUE(JDFile::RebuildIndex(base + ".jdc", 0, kind));
    JDFile file;
    ASSERT_TRUE(file.Open(base, "r", 0, true, 0)) << file.ErrorCode();
    EXPECT_EQ(file.IndexKind(), kind);
    EXPECT_EQ(Exact(file, "key17"), (std::vector<std::string>{"key17"}));
    if (kind == JDFile::kPatriciaIndex) {
        int32_t keys = 0;
        int32_t hits = 0;
        ASSERT_TRUE(file.CountPatriciaKeys(keys, hits));
        EXPECT_EQ(keys, 50);
        EXPECT_EQ(hits, 50);
    }
    EXPECT_FALSE(JDFile::RebuildIndex(base, 0, 'X'));
}

INSTANTIATE_TEST_SUITE_P(IndexKinds, JDFileTest, ::testing::Values(JDFile::kIndexHash, JDFile::kIndexPatricia),
                         [](const auto& info) { return info.param == JDFile::kIndexHash ? "Hash" : "Patricia"; });

class JDFileOpenTest : public JDFileTest {};

// A dictionary of kind 1 with a Patricia index also finds the keys that begin like the query when
// character widths are ignored, as loose matches; mapped read-only as while writing.
TEST_F(JDFileOpenTest, KindOneDictionariesMatchTheLeadingCharacterLoosely)
{
    using Hits = std::vector<std::pair<std::string, int32_t>>;
    {
        JDFile file;
        ASSERT_TRUE(file.Open(base, "w", 1 | JDFile::kIndexPatricia, true, 0)) << file.ErrorCode();
        for (const std::string& key : {kFullA + kFullB, kFullA + kFullSpace + kFullB, kKaku}) {
            JDRecord r = Make(file, key);
            ASSERT_TRUE(file.AddRecord(r));
        }
        EXPECT_EQ(Prefixes(file, "AB" + kKoto), (Hits{{kFullA + kFullB + "~", 2}}));
    }
    JDFile file;
    ASSERT_TRUE(file.Open(base, "r", 1 | JDFile::kIndexPatricia, true, 0)) << file.ErrorCode();
    EXPECT_EQ(Prefixes(file, "AB" + kKoto), (Hits{{kFullA + kFullB + "~", 2}}));
    EXPECT_EQ(Prefixes(file, kKaku + kKoto), (Hits{{kKaku, 4}}));
    EXPECT_EQ(Exact(file, kKaku), (std::vector<std::string>{kKaku}));
}

// A read-only file walking its key trie tells how many first bytes of the text decided its hits: a
// caller may give those hits to any text that begins with the same bytes. Where the hits depend on
// more (the text ends inside the walk, or a character the normalised forms change comes before the
// walk stopped), it must not name a shorter stretch.
TEST_F(JDFileOpenTest, ReadOnlyWalksTellWhichBytesDecidedTheHits)
{
    {
        JDFile file;
        ASSERT_TRUE(file.Open(base, "w", JDFile::kIndexPatricia, true, 0)) << file.ErrorCode();
        const std::string longKey = kFullA + kFullB + kKaku + kKaku + kKaku + kKaku;
        for (const std::string& key : {kKakuStem, kKaku, kKoto, kFullA + kFullB, kFullA + kFullSpace + kFullB, longKey}) {
            JDRecord r = Make(file, key);
            ASSERT_TRUE(file.AddRecord(r));
        }
    }
    JDFile file;
    ASSERT_TRUE(file.Open(base, "r", JDFile::kIndexPatricia, true, 0)) << file.ErrorCode();
    class Told final : public JDHeldRecords {
    public:
        const JDRecord* Find(uint32_t, bool) override { return nullptr; }
        bool Take(const JDRecord&, int32_t) override { return true; }
        void Decided(std::size_t bytes) override { decided.push_back(bytes); }
        std::vector<std::size_t> decided;
    };
    auto hits = [&](const std::string& text, int32_t options, Told* told) {
        std::vector<Hit> found;
        JDRecord buffer;
        EXPECT_TRUE(file.VisitPrefixes(text, options, buffer, [&](const JDRecord& r, int32_t value) {
            found.push_back(HitOf(r, value));
            return true;
        }, told));
        return found;
    };
    const std::string kKo = "\x82\xB1";  // こ
    struct Case {
        std::string text;
        int32_t options;
        std::string other;  // begins like text
        bool decides;       // whether text's hits may be told by fewer bytes than other shares with it
    };
    const Case cases[] = {
        {kKaku + kKoto, 0, kKaku + kKo + kKakuStem, true},
        {kKaku + kKoto + " AB", JDQuery::kRemoveBlanks, kKaku + kKo + "AB", true},
        // Half-width letters are walked in full width as far as the dictionary goes.
        {"AB" + kKoto, 0, "AB" + kKo + kKakuStem, true},
        {"A B" + kKoto + kKaku, 0, "A B" + kKo + kKakuStem, true},
        {kKakuStem + kFullSpace + "\x82\xAD" + kKoto, JDQuery::kRemoveBlanks, kKakuStem + kFullSpace + "\x82\xAD" + kKo,
         true},
        // Ends inside the walk: 書 finds less than 書く.
        {kKakuStem, 0, kKaku, false},
        // Half-width letters are looked up in full width.
        {"AB" + kKoto, 0, "AC" + kKoto, false},
        // A blank between letters is kept where a blank or the end follows the next letter.
        {"A B" + kKoto + kKaku, 0, "A B " + kKoto, false},
        // The normalised form is walked further than the part of it made first.
        {"AB" + kKaku + kKaku + kKaku + kKaku + kKoto, 0, "AB" + kKaku + kKaku + kKaku + kKakuStem, false},
        // A full-width space is passed over with option bit 0.
        {kKakuStem + kFullSpace + "\x82\xAD", JDQuery::kRemoveBlanks, kKakuStem + kFullSpace + kKoto, false},
        // The walk stops at the lead byte of 、, which a full-width space shares.
        {kKakuStem + "\x81\x41\x82\xAD", JDQuery::kRemoveBlanks, kKakuStem + kFullSpace + "\x82\xAD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Told told;
        const std::vector<Hit> found = hits(c.text, c.options, &told);
        EXPECT_EQ(found, hits(c.text, c.options, nullptr)) << "the holder changes no hit";
        if (JDFileAccess::MappingEnabled()) {
            ASSERT_EQ(told.decided.size(), 1u);
        } else {
            // Read through the page cache: no key trie, and nothing told.
            EXPECT_TRUE(told.decided.empty());
            continue;
        }
        const std::size_t decided = told.decided[0];
        std::size_t shared = 0;
        while (shared < c.text.size() && shared < c.other.size() && c.text[shared] == c.other[shared])
            ++shared;
        if (c.decides) {
            ASSERT_LE(decided, shared);
            EXPECT_EQ(hits(c.other, c.options, nullptr), found);
        } else {
            EXPECT_NE(hits(c.other, c.options, nullptr), found);
            EXPECT_TRUE(decided == JDHeldRecords::kAllDecided || decided > shared) << decided;
        }
    }
}

// A walk that stopped in a character also tells the characters its keys go on with from the bytes
// before it: a text that goes on from there with another character gets the same hits, and one that
// goes on with a character told gets others. Where the walk went through the text's full-width form,
// a one-byte character counts by its form.
TEST_F(JDFileOpenTest, ReadOnlyWalksTellTheCharactersTheirKeysGoOnWith)
{
    const std::string kNo = "\x82\xCC";  // の
    const std::string kHa = "\x82\xCD";  // は
    const std::string kKo = "\x82\xB1";  // こ
    const std::string kRe = "\x82\xEA";  // れ
    const std::string kTo = "\x82\xC6";  // と
    const std::string kKi = "\x8B\x4C";  // 記, which shares its lead byte with no key's character
    const std::string kFullC = "\x82\x62";  // Ｃ
    {
        JDFile file;
        ASSERT_TRUE(file.Open(base, "w", JDFile::kIndexPatricia, true, 0)) << file.ErrorCode();
        for (const std::string& key :
             {kKakuStem, kKaku, kKaku + kKoto, kKaku + kKi, kKoto, kFullA + kFullB, kFullA + kFullB + kFullC}) {
            JDRecord r = Make(file, key);
            ASSERT_TRUE(file.AddRecord(r));
        }
    }
    JDFile file;
    ASSERT_TRUE(file.Open(base, "r", JDFile::kIndexPatricia, true, 0)) << file.ErrorCode();
    class Told final : public JDHeldRecords {
    public:
        const JDRecord* Find(uint32_t, bool) override { return nullptr; }
        bool Take(const JDRecord&, int32_t) override { return true; }
        void DecidedBefore(std::size_t bytes, std::span<const uint16_t> characters, bool forms) override
        {
            before.push_back(bytes);
            taken.assign(characters.begin(), characters.end());
            widened = forms;
        }
        std::vector<std::size_t> before;
        std::vector<uint16_t> taken;
        bool widened = false;
    };
    auto hits = [&](const std::string& text, int32_t options, Told* told) {
        std::vector<Hit> found;
        JDRecord buffer;
        EXPECT_TRUE(file.VisitPrefixes(text, options, buffer, [&](const JDRecord& r, int32_t value) {
            found.push_back(HitOf(r, value));
            return true;
        }, told));
        return found;
    };
    auto code = [](const std::string& character) {
        return static_cast<uint16_t>(static_cast<uint8_t>(character[0]) << 8 | static_cast<uint8_t>(character[1]));
    };
    constexpr std::size_t kNone = std::string::npos;
    struct Case {
        std::string text;
        int32_t options;
        std::size_t before;  // kNone: nothing told
        bool widened;
        std::vector<std::string> taken;
        std::vector<std::string> others;  // not taken there
    };
    const Case cases[] = {
        {kKaku + kNo + kHa, 0, 4, false, {kKo, kKi}, {kHa, kKakuStem, "\x8B\x4D"}},
        {kKaku + kNo, 0, 4, false, {kKo, kKi}, {kHa}},
        {kKaku + kKo + kRe + kNo, 0, 6, false, {kTo}, {kNo, kKi}},
        {kKakuStem + kKi, 0, 2, false, {"\x82\xAD"}, {kNo}},
        // Letters are walked in full width.
        {"ABD", 0, 2, true, {kFullC}, {"D", "E", kNo}},
        {"ABD", JDQuery::kRemoveBlanks, 2, true, {kFullC}, {"E", kNo}},
        {"AB" + kNo, 0, 2, true, {kFullC}, {"D"}},
        // The text ends inside the walk: its hits may depend on what follows.
        {kKaku + kKo, 0, kNone, false, {}, {}},
        // No key begins with the first character: there is nothing before it.
        {kNo + kKaku, 0, kNone, false, {}, {}},
        // The text's own walk stopped where its form's did: another character may take it further.
        {kKaku + "A", 0, kNone, false, {}, {}},
        // A space between letters is kept or dropped by the characters after it.
        {"A B", 0, kNone, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Told told;
        const std::vector<Hit> found = hits(c.text, c.options, &told);
        if (!JDFileAccess::MappingEnabled() || c.before == kNone) {
            EXPECT_TRUE(told.before.empty());
            continue;
        }
        ASSERT_EQ(told.before, std::vector<std::size_t>{c.before});
        EXPECT_EQ(told.widened, c.widened);
        std::vector<uint16_t> expected;
        for (const std::string& next : c.taken)
            expected.push_back(code(next));
        EXPECT_EQ(told.taken, expected);
        for (const std::string& next : c.others)
            EXPECT_EQ(hits(c.text.substr(0, c.before) + next + kNo, c.options, nullptr), found) << next;
        for (const std::string& next : c.taken)
            EXPECT_NE(hits(c.text.substr(0, c.before) + next + kTo, c.options, nullptr), found) << next;
    }
}

TEST_F(JDFileOpenTest, AnEntryThatCannotBeIndexedIsNotKept)
{
    JDFile file;
    ASSERT_TRUE(file.Open(base, "uw", JDFile::kIndexHash, true, 0));
    // A headword of 300 bytes is too long for the hash index.
    JDRecord r = Make(file, kKaku, "N", nullptr, {std::string(300, 'x')});
    EXPECT_FALSE(file.AddRecord(r));
    EXPECT_EQ(file.EntryCount(), 0);
    EXPECT_TRUE(Exact(file, kKaku).empty());
    JDFileScan scan;
    scan.Start(file);
    JDRecord any;
    EXPECT_FALSE(scan.Next(any));
    EXPECT_EQ(scan.Error(), 0);

    // A replacement the index refuses keeps the stored entry.
    JDRecord stored = Make(file, kKaku);
    ASSERT_TRUE(file.AddRecord(stored));
    JDRecord refused = Make(file, kKaku, "N", nullptr, {std::string(300, 'y')});
    refused.offset = stored.offset;
    EXPECT_FALSE(file.ReplaceRecord(refused));
    EXPECT_EQ(Exact(file, kKaku).size(), 1u);
    EXPECT_EQ(file.EntryCount(), 1);
}

TEST_F(JDFileOpenTest, OpenModesAndFlagWords)
{
    struct Case {
        const char* name;
        const char* modes;
        uint32_t flags;
        bool opens;
        int32_t error;
    } cases[] = {
        {"read a missing file", "r", 0, false, -2000},
        {"update a missing file", "u", 0, false, -2000},
        {"unknown letters only", "xyz", 0, false, -2000},
        {"kind 3", "uw", 3, false, -1001},
        {"index choice 0x300", "uw", 0x300, false, -1001},
        {"update or create", "uw", 0, true, 0},
        {"read what was created", "r", 0, true, 0},
        {"read without an index", "R", 0, true, 0},
        {"update", "u", 0, true, 0},
    };
    for (const auto& c : cases) {
        JDFile file;
        EXPECT_EQ(file.Open(base, c.modes, c.flags, true, 0), c.opens) << c.name;
        EXPECT_EQ(file.ErrorCode(), c.error) << c.name;
        if (std::string(c.modes) == "R") {
            EXPECT_EQ(file.IndexKind(), 0);
            EXPECT_TRUE(Exact(file, "k").empty());
        }
    }
    JDFile file;
    ASSERT_TRUE(file.Open(base, "r", 0, true, 0));
    EXPECT_FALSE(file.Open(base, "r", 0, true, 0));
    EXPECT_EQ(file.ErrorCode(), -9998);
    EXPECT_EQ(JDFile::GetKindOfFile(base), 0);
    EXPECT_EQ(JDFile::GetKindOfFile(base + "-missing"), -1);
}

TEST_F(JDFileOpenTest, DamagedValueFilesAreRefusedOrEndTheScan)
{
    {
        JDFile file;
        ASSERT_TRUE(file.Open(base, "w", 0, true, 0));
        for (int i = 0; i < 20; ++i) {
            JDRecord r = Make(file, "key" + std::to_string(i), "N", nullptr, {}, 3);
            ASSERT_TRUE(file.AddRecord(r));
        }
    }
    const auto size = fs::file_size(base + ".jdc");
    fs::copy_file(base + ".jdc", dir / "good.jdc");
    for (std::uintmax_t cut : {std::uintmax_t{50}, std::uintmax_t{2000}, size - 10}) {
        fs::copy_file(dir / "good.jdc", base + ".jdc", fs::copy_options::overwrite_existing);
        fs::resize_file(base + ".jdc", cut);
        JDFile file;
        if (!file.Open(base, "r", 0, true, 0)) {
            EXPECT_EQ(file.ErrorCode(), -2017) << cut;
            continue;
        }
        for (int i = 0; i < 20; ++i)
            Exact(file, "key" + std::to_string(i));
        int32_t headwords = 0;
        int32_t translations = 0;
        EXPECT_FALSE(file.CountRecords(headwords, translations)) << cut;
    }
}

TEST_F(JDFileOpenTest, WritersThatDenyWritingShutEachOtherOut)
{
    JDFile writer;
    ASSERT_TRUE(writer.Open(base, "uw", 1 + JDFile::kShareDenyWrite, true, 0));
    JDFile second;
    EXPECT_FALSE(second.Open(base, "uw", 1 + JDFile::kShareDenyWrite, true, 0));
    EXPECT_EQ(second.ErrorCode(), -2006);
    EXPECT_FALSE(second.Open(base, "r", 1 + JDFile::kShareDenyWrite, true, 0));
    // A reader that shares everything still gets in.
    EXPECT_TRUE(second.Open(base, "r", 1, true, 0));
    second.Close();
    writer.Close();
    EXPECT_TRUE(second.Open(base, "uw", 1 + JDFile::kShareDenyAll, true, 0));
}

TEST_F(JDFileOpenTest, AnotherProcessCannotOpenADictionaryHeldForWriting)
{
    JDFile writer;
    ASSERT_TRUE(writer.Open(base, "uw", 1 + JDFile::kShareDenyWrite, true, 0));
    JDRecord r = Make(writer, kKaku);
    ASSERT_TRUE(writer.AddRecord(r));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        JDFile other;
        const bool refused = !other.Open(base, "uw", 1 + JDFile::kShareDenyWrite, true, 0) && other.ErrorCode() == -2006;
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Exact(writer, kKaku).size(), 1u);
}

TEST_F(JDFileOpenTest, AStaleTrieGivesWayToAFreshHashIndex)
{
    {
        JDFile file;
        ASSERT_TRUE(file.Open(base, "w", 0, true, 0));
        JDRecord r = Make(file, kKaku);
        ASSERT_TRUE(file.AddRecord(r));
    }
    EXPECT_EQ(JDFile::ChooseIndexKind(base), JDFile::kPatriciaIndex);
    ASSERT_TRUE(JDFile::RebuildIndex(base, 0, JDFile::kHashIndex));
    EXPECT_EQ(JDFile::ChooseIndexKind(base), JDFile::kPatriciaIndex);
    struct utimbuf old {};
    old.actime = old.modtime = ::time(nullptr) - 3 * 86400;
    ASSERT_EQ(::utime((base + ".idp").c_str(), &old), 0);
    EXPECT_EQ(JDFile::ChooseIndexKind(base), JDFile::kHashIndex);
    JDFile file;
    ASSERT_TRUE(file.Open(base, "r", 0, true, 0));
    EXPECT_EQ(file.IndexKind(), JDFile::kHashIndex);
    EXPECT_EQ(Exact(file, kKaku).size(), 1u);
}

TEST_F(JDFileOpenTest, TitlesNamesAndFileDeletion)
{
    JDFile file;
    ASSERT_TRUE(file.Open(base + ".idx", "uw", 0, true, 0));
    std::string text;
    file.GetTitle(text);
    EXPECT_EQ(text, "user");
    ASSERT_TRUE(file.SetTitle(std::string(70, 'T')));
    file.GetTitle(text);
    EXPECT_EQ(text, std::string(64, 'T'));
    EXPECT_TRUE(file.IsSamePath(base + ".IDP"));
    EXPECT_FALSE(file.IsSamePath(base + "2"));
    file.Close();

    EXPECT_EQ(JDStripDictExtension("a/b.Jdc"), "a/b");
    EXPECT_EQ(JDStripDictExtension("a/b.txt"), "a/b.txt");
    std::ofstream(base + ".idt") << "key trie";
    EXPECT_TRUE(JDDeleteDictionaryFiles(base + ".jdc"));
    EXPECT_FALSE(fs::exists(base + ".jdc"));
    EXPECT_FALSE(fs::exists(base + ".idp"));
    EXPECT_FALSE(fs::exists(base + ".idt"));
    EXPECT_TRUE(JDDeleteFile(base + ".jdc", false));
    EXPECT_FALSE(JDDeleteFile(base + ".jdc", true));
}

}  // namespace
