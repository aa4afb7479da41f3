// The aligner library as the program loads it: generated documents whose beads are known.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "pairsync/pairsync.h"

namespace {

struct Library {
    void* module = dlopen(PAIRSYNC_MODULE, RTLD_NOW | RTLD_LOCAL);
    ~Library()
    {
        if (module) dlclose(module);
    }
    template <typename F>
    F Get(const char* name) const
    {
        return reinterpret_cast<F>(dlsym(module, name));
    }
};

struct Record {
    int32_t en, ja;
    bool operator==(const Record& o) const { return en == o.en && ja == o.ja; }
    friend void PrintTo(const Record& r, std::ostream* os) { *os << "(" << r.en << "," << r.ja << ")"; }
};

// Two texts made of beads: each bead's English sentences have random lengths and its Japanese
// sentences share their total at the ratio 0.4, so the beads are what a length model must find.
struct Document {
    std::vector<std::u16string> en, ja;
    std::vector<Record> expected;

    void Add(int32_t enCount, int32_t jaCount, std::mt19937& random)
    {
        std::uniform_int_distribution<int32_t> length(30, 300);
        int32_t total = 0;
        std::vector<int32_t> enLengths;
        for (int32_t k = 0; k < enCount; ++k) enLengths.push_back(length(random));
        for (int32_t l : enLengths) total += l;
        if (enCount == 0) total = length(random);
        std::vector<int32_t> jaLengths;
        int32_t left = total * 4 / 10;
        for (int32_t k = 0; k < jaCount; ++k) {
            const int32_t part = k + 1 == jaCount ? left : left / 2 + static_cast<int32_t>(random() % 5);
            jaLengths.push_back(std::max(part, 1));
            left -= part;
        }
        for (int32_t k = 0; k < std::max(enCount, jaCount); ++k)
            expected.push_back({k < enCount ? static_cast<int32_t>(en.size()) + k : -1,
                                k < jaCount ? static_cast<int32_t>(ja.size()) + k : -1});
        for (int32_t l : enLengths) en.emplace_back(static_cast<size_t>(l), u'e');
        for (int32_t l : jaLengths) ja.emplace_back(static_cast<size_t>(l), u'\u65e5');
    }
};

struct AlignRun {
    int32_t result = 0;
    std::vector<AlEquiv> records;
    std::vector<std::pair<int32_t, int32_t>> progress;
};

class PairsyncLibrary : public ::testing::Test
{
protected:
    Library lib;
    void* handle = nullptr;

    void SetUp() override
    {
        ASSERT_NE(lib.module, nullptr) << dlerror();
        ASSERT_EQ(lib.Get<decltype(&al_create_pairsyncer)>("al_create_pairsyncer")("en", "ja", &handle), 0);
    }
    void TearDown() override
    {
        if (handle) lib.Get<decltype(&al_destroy_pairsyncer)>("al_destroy_pairsyncer")(handle);
    }

    int32_t SetSentences(const Document& doc)
    {
        std::vector<const char16_t*> en, ja;
        for (const auto& s : doc.en) en.push_back(s.c_str());
        for (const auto& s : doc.ja) ja.push_back(s.c_str());
        return lib.Get<decltype(&al_set_sentences)>("al_set_sentences")(
            handle, en.data(), static_cast<int32_t>(en.size()), ja.data(), static_cast<int32_t>(ja.size()));
    }

    AlignRun Align(const Document& doc, const std::vector<std::pair<int32_t, int32_t>>& anchors = {},
              int32_t stopAt = -1)
    {
        AlignRun run;
        struct Context {
            AlignRun* run;
            int32_t stopAt;
        } context{&run, stopAt};
        auto progress = [](int32_t current, int32_t total, void* c) -> int32_t {
            auto* ctx = static_cast<Context*>(c);
            ctx->run->progress.emplace_back(current, total);
            return ctx->stopAt >= 0 && current >= ctx->stopAt ? kAlCancelled : 0;
        };
        EXPECT_EQ(lib.Get<decltype(&al_set_callback_progress)>("al_set_callback_progress")(handle, progress, &context), 0);
        EXPECT_EQ(SetSentences(doc), 0);
        std::vector<std::array<int32_t, 2>> pairs;
        for (const auto& [e, j] : anchors) pairs.push_back({e, j});
        EXPECT_EQ(lib.Get<decltype(&al_set_anchor)>("al_set_anchor")(
                      handle, reinterpret_cast<const int32_t(*)[2]>(pairs.data()), static_cast<int32_t>(pairs.size())),
                  0);
        run.result = lib.Get<decltype(&al_execute_align)>("al_execute_align")(handle);
        const AlEquiv* array = nullptr;
        int32_t count = 0;
        if (lib.Get<decltype(&al_get_equiv_array)>("al_get_equiv_array")(handle, &array, &count) == 0)
            run.records.assign(array, array + count);
        return run;
    }
};

std::vector<Record> RecordsOf(const AlignRun& run)
{
    std::vector<Record> out;
    for (const auto& r : run.records) out.push_back({r.en, r.ja});
    return out;
}

// The records as text, so that a failure shows where the pairs part.
std::string Text(const std::vector<Record>& records)
{
    std::string out;
    for (const auto& r : records) out += "(" + std::to_string(r.en) + "," + std::to_string(r.ja) + ")";
    return out;
}

TEST_F(PairsyncLibrary, FindsEveryBeadKindAmongOneToOnePairs)
{
    struct Case {
        int32_t en, ja;
    };
    const Case kinds[] = {{1, 0}, {0, 1}, {2, 1}, {1, 2}, {2, 2}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(std::to_string(kind.en) + "-" + std::to_string(kind.ja));
        std::mt19937 random(static_cast<unsigned>(kind.en * 10 + kind.ja + 1));
        Document doc;
        for (int32_t k = 0; k < 40; ++k) doc.Add(1, 1, random);
        doc.Add(kind.en, kind.ja, random);
        for (int32_t k = 0; k < 40; ++k) doc.Add(1, 1, random);
        const AlignRun run = Align(doc);
        ASSERT_EQ(run.result, 0);
        EXPECT_EQ(Text(RecordsOf(run)), Text(doc.expected));
        for (const auto& r : run.records) EXPECT_LT(r.score, kAlAnchorScore);
        ASSERT_FALSE(run.progress.empty());
        EXPECT_EQ(run.progress.back(), std::make_pair(static_cast<int32_t>(doc.en.size()), static_cast<int32_t>(doc.en.size())));
    }
}

// Names, commands and numbers stay in Latin letters in the Japanese, as long as in the English:
// counted as Japanese characters, a sentence full of them would look longer than its English and
// pull the pairs around it out of place.
TEST_F(PairsyncLibrary, LatinWordsInTheJapaneseWeighAsTheirEnglish)
{
    struct Case {
        const char* what;
        int32_t enCount, jaCount;
        unsigned seed;
    };
    const Case cases[] = {{"dropped English", 1, 0, 1}, {"dropped Japanese", 0, 1, 2}, {"merged English", 2, 1, 3},
                          {"merged Japanese", 1, 2, 4}, {"merged English", 2, 1, 5}, {"dropped English", 1, 0, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.seed));
        std::mt19937 random(c.seed);
        Document doc;
        for (int32_t k = 0; k < 20; ++k) doc.Add(1, 1, random);
        doc.Add(c.enCount, c.jaCount, random);
        for (int32_t k = 0; k < 20; ++k) doc.Add(1, 1, random);
        // Every third pair starts with the same Latin name on both sides.
        std::uniform_int_distribution<size_t> nameLength(20, 160);
        for (const auto& pair : doc.expected) {
            if (pair.en < 0 || pair.ja < 0 || random() % 3 != 0) continue;
            const std::u16string name(nameLength(random), u'N');
            doc.en[static_cast<size_t>(pair.en)].insert(0, name + u' ');
            doc.ja[static_cast<size_t>(pair.ja)].insert(0, name + u' ');
        }
        const AlignRun run = Align(doc);
        ASSERT_EQ(run.result, 0);
        EXPECT_EQ(Text(RecordsOf(run)), Text(doc.expected));
    }
}

// A "Japanese" text in Latin letters (untranslated, or romanised) with only its full stops in
// Japanese leaves nothing to weigh the Latin part against: its sentences are measured as they stand.
TEST_F(PairsyncLibrary, JapaneseInLatinLettersAlignsByPlainLengths)
{
    std::mt19937 random(11);
    Document doc;
    for (int32_t k = 0; k < 30; ++k) doc.Add(1, 1, random);
    doc.Add(2, 1, random);
    for (int32_t k = 0; k < 30; ++k) doc.Add(1, 1, random);
    for (auto& ja : doc.ja) {
        std::fill(ja.begin(), ja.end(), u'j');
        ja.back() = u'\u3002';
    }
    const AlignRun run = Align(doc);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(Text(RecordsOf(run)), Text(doc.expected));
    for (const auto& r : run.records) EXPECT_GT(r.score, 0);
}

TEST_F(PairsyncLibrary, OneSidedAndEmptyDocuments)
{
    std::mt19937 random(7);
    Document onlyJa;
    for (int32_t k = 0; k < 3; ++k) onlyJa.Add(0, 1, random);
    AlignRun run = Align(onlyJa);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(Text(RecordsOf(run)), Text(onlyJa.expected));

    run = Align(Document{});
    EXPECT_EQ(run.result, 0);
    EXPECT_TRUE(run.records.empty());
}

TEST_F(PairsyncLibrary, AnchorsCutStretchesAndScoreAsFixed)
{
    std::mt19937 random(3);
    Document doc;
    for (int32_t k = 0; k < 30; ++k) doc.Add(1, 1, random);
    // Pair English 10 with Japanese 12 although the lengths say otherwise; a crossing anchor is ignored.
    const AlignRun run = Align(doc, {{10, 12}, {20, 5}, {25, 25}});
    ASSERT_EQ(run.result, 0);
    int32_t fixed = 0;
    for (const auto& r : run.records) {
        if (r.score == kAlAnchorScore) {
            ++fixed;
            EXPECT_TRUE((r.en == 10 && r.ja == 12) || (r.en == 25 && r.ja == 25)) << r.en << " " << r.ja;
        }
    }
    EXPECT_EQ(fixed, 2);
    // Every sentence appears once, in order, on each side.
    int32_t nextEn = 0, nextJa = 0;
    for (const auto& r : run.records) {
        if (r.en >= 0) {
            EXPECT_EQ(r.en, nextEn++);
        }
        if (r.ja >= 0) {
            EXPECT_EQ(r.ja, nextJa++);
        }
    }
    EXPECT_EQ(nextEn, 30);
    EXPECT_EQ(nextJa, 30);
}

TEST_F(PairsyncLibrary, ProgressAnswerStopsTheRunWithoutResult)
{
    std::mt19937 random(5);
    Document doc;
    for (int32_t k = 0; k < 3000; ++k) doc.Add(1, 1, random);
    const AlignRun run = Align(doc, {{1500, 1500}}, 1);
    EXPECT_EQ(run.result, kAlCancelled);
    EXPECT_TRUE(run.records.empty());
    EXPECT_EQ(run.progress.size(), 1u);
}

TEST_F(PairsyncLibrary, RefusesBadCallsWithStatus)
{
    auto setAnchor = lib.Get<decltype(&al_set_anchor)>("al_set_anchor");
    auto execute = lib.Get<decltype(&al_execute_align)>("al_execute_align");
    const int32_t pair[1][2] = {{0, 0}};
    EXPECT_EQ(execute(handle), kAlBadState);
    EXPECT_EQ(setAnchor(handle, pair, 1), kAlBadState);
    std::mt19937 random(1);
    Document doc;
    doc.Add(1, 1, random);
    ASSERT_EQ(SetSentences(doc), 0);
    const int32_t outside[1][2] = {{0, 1}};
    EXPECT_EQ(setAnchor(handle, outside, 1), kAlBadArgument);
    EXPECT_EQ(setAnchor(handle, nullptr, 1), kAlBadArgument);
    EXPECT_EQ(execute(nullptr), kAlBadArgument);
    const AlEquiv* array = nullptr;
    int32_t count = 0;
    EXPECT_EQ(lib.Get<decltype(&al_get_equiv_array)>("al_get_equiv_array")(handle, &array, &count), kAlBadState);
    EXPECT_EQ(lib.Get<decltype(&al_get_version)>("al_get_version")(), 1);
}

// A toy lexicon behind the two callbacks: a Japanese sentence is one-kanji words joined by "、",
// each word has its English equivalents, answered as the program's engine answers (the
// morphology one string per word, the dictionary one line per equivalent in one string).
struct ToyLexicon {
    std::map<std::u16string, std::u16string> equivalents;  // word -> lines, "\n" after each
    int32_t stopAt = -1;  // the call (counted over both callbacks) that answers a stop
    int32_t calls = 0;

    static int32_t Write(const std::vector<std::u16string>& items, int32_t* size, char16_t* buffer)
    {
        std::u16string list;
        for (const auto& item : items) list += item + u'\0';
        list += u'\0';
        if (static_cast<size_t>(*size) < list.size() * 2) return *size = 0;
        std::copy(list.begin(), list.end(), buffer);
        *size = static_cast<int32_t>(list.size() * 2);
        return static_cast<int32_t>(items.size());
    }
    static int32_t Morph(const char*, int32_t, const char16_t* text, const char*, int32_t* size, char16_t* buffer,
                         int32_t, void* context)
    {
        auto* self = static_cast<ToyLexicon*>(context);
        if (self->calls++ == self->stopAt) return kAlCancelled;
        std::vector<std::u16string> words;
        for (const char16_t* c = text; *c; ++c)
            if (*c != u'、' && *c != u'。') words.emplace_back(1, *c);
        return Write(words, size, buffer);
    }
    static int32_t Dict(const char*, int32_t, const char16_t* word, const char*, int32_t* size, char16_t* buffer,
                        int32_t, void* context)
    {
        auto* self = static_cast<ToyLexicon*>(context);
        if (self->calls++ == self->stopAt) return kAlCancelled;
        const auto found = self->equivalents.find(word);
        return found == self->equivalents.end() ? Write({}, size, buffer) : Write({found->second}, size, buffer);
    }
};

// Sentences of equal lengths on each side, one dropped from each side at different places: the
// lengths cannot tell the pairs, the words can.
struct WordsDecide {
    Document doc;
    ToyLexicon lexicon;

    WordsDecide()
    {
        const char16_t* kanji = u"猫犬鳥魚木山川空海星月雨雪風花石車本家町道橋門窓";
        const char* english[] = {"cat", "dog", "bird", "fish", "tree", "mountain", "river", "sky", "sea", "star",
                                 "moon", "rain", "snow", "wind", "flower", "stone", "car", "book", "house", "town",
                                 "road", "bridge", "gate", "window"};
        for (int k = 0; k < 24; ++k) {
            std::u16string lines(english[k], english[k] + std::strlen(english[k]));
            lexicon.equivalents[std::u16string(1, kanji[k])] = lines + u"\nsomething\n";
        }
        // English sentence e has the words 4e..4e+3; a Japanese one the words of its partner.
        auto englishSentence = [&](int e) {
            std::u16string s;
            for (int k = 4 * e; k < 4 * e + 4; ++k) s += std::u16string(english[k], english[k] + std::strlen(english[k])) + u' ';
            return s + std::u16string(40 - s.size(), u'.');
        };
        auto japaneseSentence = [&](int e) {
            std::u16string s;
            for (int k = 4 * e; k < 4 * e + 4; ++k) s += std::u16string(1, kanji[k]) + (k < 4 * e + 3 ? u"、" : u"。");
            return s;
        };
        // English 0..5; Japanese: 0, 2, 3, 4, an untranslated one, 5.
        for (int e = 0; e < 6; ++e) doc.en.push_back(englishSentence(e));
        for (int e : {0, 2, 3, 4}) doc.ja.push_back(japaneseSentence(e));
        doc.ja.push_back(u"甲、乙、丙、丁。");
        doc.ja.push_back(japaneseSentence(5));
        doc.expected = {{0, 0}, {1, -1}, {2, 1}, {3, 2}, {4, 3}, {-1, 4}, {5, 5}};
    }
};

TEST_F(PairsyncLibrary, WordsThatTranslateEachOtherPairWhereLengthsCannotTell)
{
    WordsDecide fixture;
    const AlignRun byLengths = Align(fixture.doc);
    ASSERT_EQ(byLengths.result, 0);
    EXPECT_NE(Text(RecordsOf(byLengths)), Text(fixture.doc.expected)) << "the lengths alone should not find them";

    ASSERT_EQ(lib.Get<decltype(&al_set_callback_get_morph)>("al_set_callback_get_morph")(handle, &ToyLexicon::Morph,
                                                                                         &fixture.lexicon), 0);
    ASSERT_EQ(lib.Get<decltype(&al_set_callback_get_dict_entry)>("al_set_callback_get_dict_entry")(
                  handle, &ToyLexicon::Dict, &fixture.lexicon), 0);
    const AlignRun byWords = Align(fixture.doc);
    ASSERT_EQ(byWords.result, 0);
    EXPECT_EQ(Text(RecordsOf(byWords)), Text(fixture.doc.expected));
    ASSERT_FALSE(byWords.progress.empty());
    EXPECT_EQ(byWords.progress.back(), std::make_pair(6, 6));

    // After an anchor the words still meet their sentences.
    const AlignRun anchored = Align(fixture.doc, {{2, 1}});
    ASSERT_EQ(anchored.result, 0);
    EXPECT_EQ(Text(RecordsOf(anchored)), Text(fixture.doc.expected));
}

// The program's callbacks answer a stop once the run was cancelled: the run ends with it, without
// a result, whether the morphology or the dictionary answers it.
TEST_F(PairsyncLibrary, LexiconCallbackStopEndsTheRunWithItsAnswer)
{
    for (const int32_t stopAt : {0, 1, 5}) {
        SCOPED_TRACE(stopAt);
        WordsDecide fixture;
        fixture.lexicon.stopAt = stopAt;
        lib.Get<decltype(&al_set_callback_get_morph)>("al_set_callback_get_morph")(handle, &ToyLexicon::Morph,
                                                                                   &fixture.lexicon);
        lib.Get<decltype(&al_set_callback_get_dict_entry)>("al_set_callback_get_dict_entry")(handle, &ToyLexicon::Dict,
                                                                                             &fixture.lexicon);
        const AlignRun run = Align(fixture.doc);
        EXPECT_EQ(run.result, kAlCancelled);
        EXPECT_TRUE(run.records.empty());
        EXPECT_EQ(fixture.lexicon.calls, stopAt + 1) << "no call after the stop";
    }
}

}  // namespace
