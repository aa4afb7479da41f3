/*
 * Checks how entries for words missing from the dictionaries are made from the __unknown_
 * templates, how they are kept and handed out again, and when they stop being valid. The fixture
 * tests compile the templates from a freshly written user dictionary, then ask for a new entry
 * they own, through InstantiateBuiltinEntry or MakeSymbolEntry, or for a pointer to a kept one,
 * through KeptUnknownWordEntry or KeptSymbolEntry. Templates and kept entries belong to the
 * process and not to the dictionary set, so they outlive it unless freed. A separate test covers
 * the cloning of MorphBData.
 */
#include "dict/JDDictSet.h"
#include "dict/JDFile.h"
#include "dictsrc/JDLexer.h"
#include "morph/MorphBData.h"
#include "morph/MorphCandidate.h"
#include "morph/MorphKanaTables.h"
#include "morph/MorphUnknownEntries.h"

#include "Sjis.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string English(const JDEntry& entry)
{
    const JDTrans* trans = entry.patterns.at(0).GetTrans(0);
    const JDTransElem* element = trans == nullptr ? nullptr : trans->GetCurrentElem();
    return element != nullptr && element->word ? element->word->text : "<none>";
}

// A dictionary set whose user dictionary holds the given source lines.
class UnknownEntriesTest : public ::testing::Test {
protected:
    // Compiling does nothing when templates are already in place, so ones left by another test
    // would hide those of this test's dictionary.
    void SetUp() override { FreeUnknownWordEntries(); }
    void TearDown() override { FreeUnknownWordEntries(); }

    // Each call writes a dictionary under a new name, user1, user2 and so on, so the files of the
    // set still held in m_set are not overwritten. The new set then replaces the old one, which
    // makes a reference returned earlier invalid. Lines go to the lexer without conversion and so
    // must be ASCII or already Shift-JIS.
    JDDictSet& SetWith(const std::vector<std::string>& lines)
    {
        const std::string base = (m_folder.Path() / ("user" + std::to_string(++m_count))).string();
        {
            // The inner block ends the writer before the set opens the same dictionary.
            JDFile file;
            EXPECT_TRUE(file.Open(base, "w", 0, true, 0));
            auto lexer = JDLexer::CreateDefault();
            for (const std::string& line : lines) {
                JDRecord record(&file.CodeTable());
                EXPECT_TRUE(lexer->CompileEntryText(line, record, file.CodeTable(), nullptr)) << line;
                EXPECT_TRUE(file.AddRecord(record));
            }
            EXPECT_TRUE(file.Close());
        }
        m_set = std::make_unique<JDDictSet>();
        EXPECT_TRUE(m_set->AddUserDictionary(base, "10", false));
        return *m_set;
    }

    // Supplies the three templates that have no built-in source line. A line in more can add
    // another template entry, such as __unknown_n, which then takes the place of the built-in
    // line.
    JDDictSet& CompleteSet(const std::vector<std::string>& more = {})
    {
        std::vector<std::string> lines = {"*__unknown_v(N) = unknown(N)", "*__unknown_a(N) = unknown(N)",
                                          "*__unknown_d(D) = unknown(D)"};
        lines.insert(lines.end(), more.begin(), more.end());
        return SetWith(lines);
    }

    // Declared before m_set, so the set is destroyed first and the folder with its files last.
    TestFolder m_folder{"unknown-entries"};
    int m_count = 0;
    std::unique_ptr<JDDictSet> m_set;
};

TEST_F(UnknownEntriesTest, EveryTemplateCompilesWhenTheDictionariesHoldTheThreeWithoutSource)
{
    ASSERT_TRUE(CompileUnknownWordEntries(CompleteSet()));
    for (int i = 0; i < kUnknownTemplateCount; ++i)
        EXPECT_NE(GetUnknownTemplate(i), nullptr) << i;
    // The set holds no __unknown_n, so this template comes from its built-in line, and its origin
    // points to no dictionary record.
    EXPECT_EQ(GetUnknownTemplate(kUnknownNoun)->origin, (JDOrigin{0, -1, -1}));
}

// Entries kept from a template stay valid while the count stands: it moves when the templates are
// compiled or dropped, not when a compilation fails or finds them compiled already.
TEST_F(UnknownEntriesTest, TheGenerationMovesOnlyWhenTheTemplatesChange)
{
    const std::uint64_t dropped = UnknownTemplatesGeneration();
    // One of the three needed entries is not enough, so the compilation fails and the count has to
    // stay.
    EXPECT_FALSE(CompileUnknownWordEntries(SetWith({"*__unknown_v(N) = unknown(N)"})));
    EXPECT_EQ(UnknownTemplatesGeneration(), dropped);
    ASSERT_TRUE(CompileUnknownWordEntries(CompleteSet()));
    const std::uint64_t compiled = UnknownTemplatesGeneration();
    EXPECT_NE(compiled, dropped);
    // This set has a new dictionary, but the templates in place are kept, and entries made from
    // them remain valid.
    EXPECT_TRUE(CompileUnknownWordEntries(CompleteSet()));
    EXPECT_EQ(UnknownTemplatesGeneration(), compiled);
    FreeUnknownWordEntries();
    EXPECT_NE(UnknownTemplatesGeneration(), compiled);
}

TEST_F(UnknownEntriesTest, AMissingTemplateLeavesNoneAndTheNextStartTriesAgain)
{
    EXPECT_FALSE(CompileUnknownWordEntries(SetWith({"*__unknown_v(N) = unknown(N)", "*__unknown_a(N) = unknown(N)"})));
    EXPECT_EQ(GetUnknownTemplate(kUnknownNoun), nullptr);
    // Without templates the answer is null. That null must not be remembered, because the same
    // request has to succeed once the compilation below has worked.
    EXPECT_EQ(KeptUnknownWordEntry("x", 0x10, nullptr, 1), nullptr);
    EXPECT_TRUE(CompileUnknownWordEntries(CompleteSet()));
    EXPECT_NE(KeptUnknownWordEntry("x", 0x10, nullptr, 1), nullptr);
}

TEST_F(UnknownEntriesTest, ADictionaryEntryWinsOverTheBuiltInLine)
{
    ASSERT_TRUE(CompileUnknownWordEntries(CompleteSet({"*__unknown_n(N) = stored(N)"})));
    EXPECT_EQ(English(*GetUnknownTemplate(kUnknownNoun)), "stored");
}

TEST_F(UnknownEntriesTest, UnknownWordsCopyTheirTemplateWithSurfaceEnglishAndOrigin)
{
    ASSERT_TRUE(CompileUnknownWordEntries(CompleteSet()));
    // The second argument selects the template; 0x300 leads to the particle one.
    const JDEntry* particle = KeptUnknownWordEntry(Sjis("ぽ"), 0x300, nullptr, 1);
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->classCode, GetUnknownTemplate(kUnknownParticle)->classCode);

    // The headword keeps the full-width letters as written, while the translation is their ASCII
    // folding. The origin is set on the entry and on each of its patterns, replacing the
    // template's own.
    const JDEntry* noun = KeptUnknownWordEntry(Sjis("ＡＢＣ"), 0x21, nullptr, 1);
    ASSERT_NE(noun, nullptr);
    EXPECT_EQ(noun->headword, Sjis("ＡＢＣ"));
    EXPECT_EQ(English(*noun), "ABC");
    EXPECT_EQ(noun->origin, (JDOrigin{6, 0, 0}));
    for (const JDPattern& pattern : noun->patterns)
        EXPECT_EQ(pattern.origin, (JDOrigin{6, 0, 0}));

    MorphKanaTables tables;
    // The last argument decides how kana is translated: 2 spells it in romaji, 1 leaves it as it
    // is. Both calls use the same surface, so an entry kept for the first must not answer the
    // second.
    EXPECT_EQ(English(*KeptUnknownWordEntry(Sjis("テスト"), 0x10, &tables, 2)), "tesuto");
    EXPECT_EQ(English(*KeptUnknownWordEntry(Sjis("テスト"), 0x10, &tables, 1)), Sjis("テスト"));

    const std::unique_ptr<JDEntry> symbol = MakeSymbolEntry(Sjis("★"), "star", JDOrigin{7, 1, 2});
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(English(*symbol), "star");
    EXPECT_EQ(symbol->origin, (JDOrigin{7, 1, 2}));
}

TEST_F(UnknownEntriesTest, InstantiationSetsCategoryCodesAndRefusesATemplateWithoutPatterns)
{
    ASSERT_TRUE(CompileUnknownWordEntries(CompleteSet()));
    // With a null translation the surface "5" becomes the English word. The numbers after the
    // template are category, number, count, gender and conjugation; the category ends up as the
    // only feature of the pattern, while number and count go to the word.
    const std::unique_ptr<JDEntry> entry = InstantiateBuiltinEntry(
        nullptr, nullptr, "5", GetUnknownTemplate(kUnknownNumeral), 89, 2, 1, 3, -2, JDOrigin{8, 0, 0}, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->conjType, -2);
    const JDPattern& pattern = entry->patterns.at(0);
    EXPECT_EQ(pattern.features.Numbers(), std::vector<std::int16_t>{89});
    EXPECT_EQ(pattern.gender, 3);
    const JDEWord& word = *pattern.GetTrans(0)->GetCurrentElem()->word;
    EXPECT_EQ(word.text, "5");
    EXPECT_EQ(word.number, 2);
    EXPECT_EQ(word.count, 1);

    // An entry without patterns has no place for a translation, so the result is null, the same as
    // for a null template.
    JDEntry bare;
    EXPECT_EQ(InstantiateBuiltinEntry(nullptr, nullptr, "x", &bare, 0, 0, 0, 0, 0, JDOrigin{}, 1), nullptr);
    EXPECT_EQ(InstantiateBuiltinEntry(nullptr, nullptr, "x", nullptr, 0, 0, 0, 0, 0, JDOrigin{}, 1), nullptr);
}

// The same word asked for again is a copy equal to the first and independent of it; each input
// of a word tells it apart from another.
TEST_F(UnknownEntriesTest, RepeatedWordsAreEqualAndIndependent)
{
    ASSERT_TRUE(CompileUnknownWordEntries(CompleteSet()));
    struct Call {
        const char* translation;
        std::string surface;
        int category;
        int number;
        int count;
        int gender;
        std::int16_t conjugation;
        JDOrigin origin;
    };
    // Each row after the first differs from the first in exactly one input, and "five" and "six"
    // also tell two given translations apart. If a remembered entry were looked up without one of
    // these inputs, that row would get the values of another.
    const std::vector<Call> calls = {
        {nullptr, "5", 89, 2, 1, 3, -2, {8, 0, 0}}, {"five", "5", 89, 2, 1, 3, -2, {8, 0, 0}},
        {"six", "5", 89, 2, 1, 3, -2, {8, 0, 0}},
        {nullptr, "6", 89, 2, 1, 3, -2, {8, 0, 0}}, {nullptr, "5", 90, 2, 1, 3, -2, {8, 0, 0}},
        {nullptr, "5", 89, 3, 1, 3, -2, {8, 0, 0}}, {nullptr, "5", 89, 2, 2, 3, -2, {8, 0, 0}},
        {nullptr, "5", 89, 2, 1, 1, -2, {8, 0, 0}}, {nullptr, "5", 89, 2, 1, 3, -1, {8, 0, 0}},
        {nullptr, "5", 89, 2, 1, 3, -2, {9, 0, 0}}, {nullptr, "5", 89, 2, 1, 3, -2, {8, 1, 0}},
        {nullptr, "5", 89, 2, 1, 3, -2, {8, 0, 4}},
    };
    // Round 1 repeats the calls after round 0 has altered its copies, so state shared between
    // copies would show up as the text "changed" or gender 7.
    for (int round = 0; round < 2; ++round) {
        for (const Call& c : calls) {
            const std::string what = c.surface + " " + (c.translation ? c.translation : "-") + " round " +
                                     std::to_string(round);
            const std::string english = c.translation ? c.translation : c.surface;
            // A null translation stands for none given, and the checks then expect the surface
            // itself as the English word.
            std::unique_ptr<JDEntry> entry =
                InstantiateBuiltinEntry(c.translation ? &english : nullptr, nullptr, c.surface,
                                        GetUnknownTemplate(kUnknownNumeral), c.category, c.number, c.count, c.gender,
                                        c.conjugation, c.origin, 1);
            ASSERT_NE(entry, nullptr) << what;
            EXPECT_EQ(entry->headword, c.surface) << what;
            EXPECT_EQ(entry->conjType, c.conjugation) << what;
            EXPECT_EQ(entry->origin, c.origin) << what;
            const JDPattern& pattern = std::as_const(*entry).patterns.at(0);
            EXPECT_EQ(pattern.origin, c.origin) << what;
            EXPECT_EQ(pattern.features.Numbers(), std::vector<std::int16_t>{static_cast<std::int16_t>(c.category)})
                << what;
            EXPECT_EQ(pattern.gender, c.gender) << what;
            const JDEWord& word = *pattern.GetTrans(0)->GetCurrentElem()->word;
            EXPECT_EQ(word.text, english) << what;
            EXPECT_EQ(word.number, c.number) << what;
            EXPECT_EQ(word.count, c.count) << what;

            // What a holder changes in its copy stays in its copy.
            entry->headword = "changed";
            entry->patterns.at(0).gender = 7;
            JDTrans& trans = *entry->patterns.at(0).GetTrans(0);
            trans.GetElem(static_cast<std::size_t>(trans.current))->word->text = "changed";
        }
    }
}

// More different words than the process keeps entries for: each word asked for again, while its
// entry is kept and after the kept ones were dropped, is still made of its own surface and template,
// and comes with its own entry flags.
TEST_F(UnknownEntriesTest, ManyDifferentWordsEachGetTheirOwnEntry)
{
    ASSERT_TRUE(CompileUnknownWordEntries(CompleteSet()));
    constexpr int kWords = 20000;
    for (int round = 0; round < 2; ++round) {
        // Round 0 asks for all the words and round 1 for w0, w7, w14 and so on. The step is odd,
        // so the second pass still alternates between even and odd numbers and thus between both
        // values of the second argument.
        for (int i = 0; i < kWords; i += round == 0 ? 1 : 7) {
            const std::string surface = "w" + std::to_string(i);
            std::uint32_t entryFlags = 0;
            const JDEntry* entry = KeptUnknownWordEntry(surface, i % 2 == 0 ? 0x10 : 0xE0, nullptr, 1, &entryFlags);
            ASSERT_NE(entry, nullptr) << surface;
            ASSERT_EQ(entry->headword, surface);
            // The flags handed out with a kept entry have to match those computed from the entry
            // itself, whether it was just made or found again.
            ASSERT_EQ(entryFlags, MorphCandidate::EntryFlagsOf(*entry)) << surface;
            ASSERT_EQ(English(*entry), surface);
        }
    }
}

// An entry kept while a hold is engaged outlives the drop of the kept entries that many more words
// bring about, until the hold is released.
TEST_F(UnknownEntriesTest, AHeldEntryOutlivesTheDropOfTheKeptOnes)
{
    ASSERT_TRUE(CompileUnknownWordEntries(CompleteSet()));
    UnknownEntryHold hold;
    // Engaged before the entry is asked for. Without a hold, the pointer could refer to a dropped
    // entry once the loop below has asked for 20000 more words.
    hold.Engage();
    const JDEntry* held = KeptUnknownWordEntry("held", 0x10, nullptr, 1);
    ASSERT_NE(held, nullptr);
    for (int i = 0; i < 20000; ++i)
        KeptUnknownWordEntry("w" + std::to_string(i), 0x10, nullptr, 1);
    EXPECT_EQ(held->headword, "held");
    EXPECT_EQ(English(*held), "held");
    // From here on the entry may be dropped, so held must not be read any more.
    hold.Release();
}

// A word made after the templates were compiled again comes from the new templates.
TEST_F(UnknownEntriesTest, WordsFollowTemplatesCompiledAgain)
{
    ASSERT_TRUE(CompileUnknownWordEntries(CompleteSet()));
    // Copies the class code instead of keeping the pointer, because the entry does not survive the
    // freeing of the templates.
    const std::int32_t noun = KeptUnknownWordEntry("x", 0x10, nullptr, 1)->classCode;
    FreeUnknownWordEntries();
    // The stored line gives the noun template class D, so the class code shows which set of
    // templates a word was made from.
    ASSERT_TRUE(CompileUnknownWordEntries(CompleteSet({"*__unknown_n(D) = stored(D)"})));
    const std::int32_t adverb = GetUnknownTemplate(kUnknownNoun)->classCode;
    ASSERT_NE(adverb, noun);
    // Asks with the same arguments as before, so an entry remembered from the old templates would
    // give itself away by the noun's class code.
    EXPECT_EQ(KeptUnknownWordEntry("x", 0x10, nullptr, 1)->classCode, adverb);
}

// A punctuation mark's kept entry is the symbol template's instance with its KOU code: the same mark
// asked with another translation, KOU code or origin gets an entry of its own, and asking again
// answers the entry made first, also for marks of more than one character.
TEST_F(UnknownEntriesTest, MarksAreKeptByTranslationKouAndOrigin)
{
    ASSERT_TRUE(CompileUnknownWordEntries(CompleteSet()));
    const std::string opening = "[";
    struct Call {
        std::string surface;
        const std::string* translation;
        std::int32_t kou;
        JDOrigin origin;
    };
    // The second to fourth rows each change one input of the first: KOU code 9, the translation
    // "[", and 2 as the last number of the origin. The others use two-byte marks with and without
    // a translation, and a doubled mark that must not be taken for the single one.
    const std::vector<Call> calls = {
        {".", nullptr, 1, {1, 0, 0}},           {".", nullptr, 9, {1, 0, 0}},
        {".", &opening, 1, {1, 0, 0}},          {".", nullptr, 1, {1, 0, 2}},
        {Sjis("「"), nullptr, 2, {1, 0, 0}},    {Sjis("「"), &opening, 2, {1, 0, 0}},
        {Sjis("。"), nullptr, 1, {1, 0, 0}},    {Sjis("。。"), nullptr, 1, {1, 0, 0}},
    };
    // Holds the pointers of round 0. Round 1 compares addresses and not contents, so an equal
    // entry made anew would fail the test.
    std::vector<const JDEntry*> first;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const Call& c = calls[i];
            const std::string what = c.surface + " " + (c.translation ? *c.translation : "-") + " " +
                                     std::to_string(c.kou) + " " + std::to_string(c.origin.number);
            std::uint32_t entryFlags = 0;
            const JDEntry* entry = KeptSymbolEntry(c.surface, c.translation, c.kou, c.origin, &entryFlags);
            ASSERT_NE(entry, nullptr) << what;
            EXPECT_EQ(entryFlags, MorphCandidate::EntryFlagsOf(*entry)) << what;
            // The expected entry is built independently from the symbol template. Instantiation
            // takes no KOU code, so that is set by hand before the whole entries are compared.
            std::unique_ptr<JDEntry> made = InstantiateBuiltinEntry(
                c.translation, nullptr, c.surface, GetUnknownTemplate(kUnknownSymbol), 0, 0, 0, 0, 0, c.origin, 1);
            made->kou = c.kou;
            EXPECT_TRUE(entry->Equals(*made)) << what;
            if (round == 0)
                first.push_back(entry);
            else
                EXPECT_EQ(entry, first[i]) << what;
        }
    }
}

// A mark's kept entry follows the templates compiled again, and stays whole after the kept entries
// were dropped for the many words that came after it.
TEST_F(UnknownEntriesTest, MarksFollowTemplatesCompiledAgainAndTheDropOfTheKeptEntries)
{
    ASSERT_TRUE(CompileUnknownWordEntries(CompleteSet()));
    const JDOrigin origin{1, 0, 0};
    // Only the class code is copied out, since freeing the templates also ends the kept marks.
    const std::int32_t noun = KeptSymbolEntry(".", nullptr, 1, origin)->classCode;
    FreeUnknownWordEntries();
    ASSERT_TRUE(CompileUnknownWordEntries(CompleteSet({"*__unknown_sym(D) = stored(D)"})));
    const std::int32_t adverb = GetUnknownTemplate(kUnknownSymbol)->classCode;
    ASSERT_NE(adverb, noun);
    EXPECT_EQ(KeptSymbolEntry(".", nullptr, 1, origin)->classCode, adverb);

    for (int i = 0; i < 20000; ++i)
        KeptUnknownWordEntry("w" + std::to_string(i), 0x10, nullptr, 1);
    // Asked for again after the loop, because a pointer taken before it might not outlive the
    // drop. The mark has to come back complete with its KOU code, whether kept or made anew.
    const JDEntry* mark = KeptSymbolEntry(".", nullptr, 1, origin);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->headword, ".");
    EXPECT_EQ(mark->kou, 1);
    EXPECT_EQ(English(*mark), ".");
}

TEST(MorphBData, CloneIsIndependent)
{
    MorphBData data;
    // The parts are constant and held by shared pointer. The comparison below is by address, so
    // the clone has to share them, while its vectors must be its own. The null beside them checks
    // that an empty slot is carried over.
    const auto parts = std::make_shared<const MorphExprParts>(MorphExprParts{3, {}});
    data.partValues = {nullptr, parts};
    data.formWords = {1, 2, 3};
    data.marks = {1, 0};
    data.classCode = {224, 0, 5};
    // Clone hands over a raw pointer that the caller owns.
    std::unique_ptr<MorphBData> copy(data.Clone());
    // Clearing the source after the copy shows that the clone does not use its storage.
    data.formWords.clear();
    EXPECT_EQ(copy->formWords, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(copy->marks, (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(copy->partValues, (std::vector<MorphExprPartsPtr>{nullptr, parts}));
    EXPECT_EQ(copy->classCode.third, 5u);

    BData* node = NewMorphBData();
    // The node holds its payload through a base type, so the cast confirms that a MorphBData was
    // put there.
    EXPECT_NE(dynamic_cast<MorphBData*>(node->payload), nullptr);
    FreeNodeTree(node);
}

}  // namespace
