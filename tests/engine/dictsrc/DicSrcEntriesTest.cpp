/*
 * Follows entries from a parse area into a dictionary record and back again. Areas are built by
 * hand, stored in a user dictionary in a test folder, loaded into a second area and compared as
 * the source lines the writer makes of them. Further tests cover replacing, merging and
 * registering over stored records, loading through a dictionary set, titles, and the output modes
 * of the writer. Replace mode and output mode are shared by the whole process, so tests that
 * change them have to set them back.
 */
#include "dictsrc/DicSrcStore.h"
#include "dictsrc/DicSrcWriter.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDCodeTable.h"
#include "dict/JDDictSet.h"
#include "dict/JDFile.h"
#include "dict/JDToken.h"
#include "dict/JDWordLookup.h"
#include "entry/JDEntry.h"

#include "AreaBuilder.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dicsrc;

namespace {

const std::string kKaku = "\x8F\x91\x82\xAD";  // 書く
// Records of inflected words are stored under this part, without the ending. Searching for the
// full word still finds them.
const std::string kKakuStem = "\x8F\x91";     // 書
const std::string kGa = "\x82\xAA";           // が
const std::string kWo = "\x82\xF0";           // を
const std::string kHon = "\x96\x7B";          // 本

// 書く/V/K5/ +1が 2を/RINFO-free/ =1 write/V/IT=.../ 2
void BuildVerb(AreaBuilder& b)
{
    const std::size_t h = b.Headword(kKaku, "V", "K5");
    const std::size_t p = b.Pattern(h);
    b.Case(p, 1, kGa);
    b.Case(p, 2, kWo, true);
    const std::size_t t = b.Trans(p);
    // The empty words carry case numbers 1 and 2 and frame the verb, which gives =1 write/V/.../ 2
    // when written.
    b.Word(t, "", 1);
    const std::size_t w = b.Word(t, "write", 0, "E_V");
    // The order of the slots matters: a verb's IT= list is written from slot 0 to slot 3.
    for (int n = 0; n < 4; ++n)
        b.FormText(w, n, std::vector<std::string>{"writes", "wrote", "written", "writing"}[n]);
    b.Word(t, "", 2);
}

void BuildNoun(AreaBuilder& b)
{
    const std::size_t h = b.Headword(kHon, "N", "OO");
    b.Codes(h + headword::kAttributes + attr::kFeatures, {"HUM"});
    const std::size_t p = b.Pattern(h);
    const std::size_t t = b.Trans(p);
    const std::size_t w = b.Word(t, "book", 0, "E_N");
    // For a noun slot 0 is written as IT=, slot 1 as DE= and slot 3 as a bare code. The DE= text
    // comes out in quotes because it contains spaces. Slot 2 stays unset and is not written.
    b.FormText(w, 0, "books");
    b.FormText(w, 1, "in the book");
    b.FormCode(w, 3, "C");
}

std::string Lines(const DicSrcArea* area)
{
    char buffer[4096];
    dicsrc_write_area_buffer(area, buffer, sizeof buffer);
    return buffer;
}

class DicSrcEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCodeRegistry();
        // An earlier test in the same process may have left either mode changed, and both alter
        // what the tests below expect.
        dicsrc_set_replace_mode(0);
        dicsrc_set_output_mode(0);
        ASSERT_TRUE(file.Open(path, "w", 1, true, 0));
    }
    void TearDown() override { dicsrc_set_replace_mode(0); }

    std::vector<std::unique_ptr<JDRecord>> Stored(const std::string& word)
    {
        std::vector<std::unique_ptr<JDRecord>> records;
        // The lookup keeps the search position, so one lookup has to serve the whole loop. The
        // search ends with a null record.
        JDWordLookup lookup(word);
        while (auto record = file.FindWord(lookup))
            records.push_back(std::move(record));
        return records;
    }

    TestFolder folder{"dicsrc-entries"};
    // Built from folder, so it has to be declared after it: members are initialized in the order
    // of their declaration.
    std::string path = (folder.Path() / "user").string();
    JDFile file;
    AreaBuilder area;
};

TEST_F(DicSrcEntries, VerbIsStoredByItsStemAndReadBackWhole)
{
    BuildVerb(area);
    const std::string written = Lines(area.get());
    EXPECT_EQ(written, "*" + kKaku + "/V/K5/ +1" + kGa + " (2" + kWo + ") =1 write/V/IT=writes,wrote,written,writing/ 2\n");
    ASSERT_TRUE(dicsrc_store_entries(&file, kKaku.c_str(), area.get()));

    auto records = Stored(kKaku);
    ASSERT_EQ(records.size(), 1u);
    // The record is keyed by the stem, yet the lines read back below show the full headword. The
    // ending is restored from the conjugation type, here K5 for く.
    EXPECT_EQ(records[0]->key, kKakuStem);
    EXPECT_EQ(JDRecordClass(*records[0]), AreaBuilder::Code("V"));
    EXPECT_EQ(JDRecordConjType(*records[0]), AreaBuilder::Code("K5"));
    JDEntry entry;
    ASSERT_TRUE(entry.ReadRecord(*records[0], JDOrigin{})) << "the engine reads the stored record";
    ASSERT_EQ(entry.patterns.size(), 1u);
    EXPECT_EQ(entry.patterns[0].caseElems.size(), 2u);

    AreaBuilder back;
    ASSERT_TRUE(dicsrc_load_record(records[0].get(), back.get()));
    EXPECT_EQ(Lines(back.get()), written);
}

TEST_F(DicSrcEntries, NounKeepsFeaturesFormsAndCodesButNotCaseRestrictionsOrTexts)
{
    BuildNoun(area);
    // BuildNoun took the first pattern of a fresh area, which has index 1.
    const std::size_t p = dicsrc_record(DICSRC_PATTERNS, 1);
    const std::size_t c = area.Case(p, 1, kGa);
    area.Codes(c + caseelem::kRestrictions, {"HUM"});
    // The kind, the content text and the HUM restriction of the case are missing from the line
    // read back below, while the PST restriction of the pattern survives as $/PST/.
    dicsrc_set8(area.get(), c + caseelem::kKind, 2);
    dicsrc_set(area.get(), c + caseelem::kContent, static_cast<std::uint16_t>(area.Text("x")));
    area.Codes(p + pattern::kRestrictions, {"PST"});
    ASSERT_TRUE(dicsrc_store_entries(&file, kHon.c_str(), area.get()));

    auto records = Stored(kHon);
    ASSERT_EQ(records.size(), 1u);
    AreaBuilder back;
    ASSERT_TRUE(dicsrc_load_record(records[0].get(), back.get()));
    EXPECT_EQ(Lines(back.get()), "*" + kHon + "/N/HUM/ +1" + kGa + " $/PST/ =book/N/IT=books/DE=\"in the book\"/C/\n");
}

TEST_F(DicSrcEntries, ReplaceModeLetsTheOldRecordGoOnlyAfterTheNewOneIsIn)
{
    BuildNoun(area);
    ASSERT_TRUE(dicsrc_store_entries(&file, kHon.c_str(), area.get()));
    ASSERT_TRUE(dicsrc_store_entries(&file, kHon.c_str(), area.get()));
    EXPECT_EQ(Stored(kHon).size(), 2u) << "without replace mode a second record joins";

    // Two records are stored at this point. One store in replace mode leaves a single record, so
    // it removes both old ones and not just the first.
    dicsrc_set_replace_mode(1);
    ASSERT_TRUE(dicsrc_store_entries(&file, kHon.c_str(), area.get()));
    EXPECT_EQ(Stored(kHon).size(), 1u);

    // A dictionary that refuses the add keeps what it had.
    ASSERT_TRUE(file.Close());
    // Opened for reading, the file refuses the add. Both ways of storing have to report that, and
    // the old record must still be there, which holds only if nothing is removed before the add
    // succeeds.
    ASSERT_TRUE(file.Open(path, "r", 1, true, 0));
    EXPECT_FALSE(dicsrc_store_entries(&file, kHon.c_str(), area.get()));
    EXPECT_FALSE(dicsrc_register_line(&file, kHon.c_str(), area.get()));
    EXPECT_EQ(Stored(kHon).size(), 1u);
}

TEST_F(DicSrcEntries, RegisterLineReplacesEveryClassAndSkipsEmptyHeadwordRecords)
{
    BuildNoun(area);
    ASSERT_TRUE(dicsrc_store_entries(&file, kHon.c_str(), area.get()));
    // The stored record is a noun and the new one an adverb. Replace mode is off, so the noun goes
    // because registering a line replaces the word as a whole, whatever the class.
    AreaBuilder adverb;
    const std::size_t h = adverb.Headword(kHon, "D", "OO");
    adverb.Word(adverb.Trans(adverb.Pattern(h)), "bookishly", 0, "E_D");
    adverb.Next("A", "OO");  // no pattern: neither stored nor kept
    ASSERT_TRUE(dicsrc_register_line(&file, kHon.c_str(), adverb.get()));
    auto records = Stored(kHon);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(JDRecordClass(*records[0]), AreaBuilder::Code("D"));
    EXPECT_FALSE(dicsrc_register_line(nullptr, kHon.c_str(), adverb.get()));
    EXPECT_FALSE(dicsrc_register_line(&file, nullptr, adverb.get()));
}

TEST_F(DicSrcEntries, MergeAppendsStoredPatternsToTheMatchingHeadwordRecord)
{
    BuildVerb(area);
    ASSERT_TRUE(dicsrc_store_entries(&file, kKaku.c_str(), area.get()));
    AreaBuilder fresh;
    const std::size_t h = fresh.Headword(kKaku, "V", "K5");
    fresh.Word(fresh.Trans(fresh.Pattern(h)), "scribble", 0, "E_V");
    bool complete = false;
    // The area's own pattern stays at index 0 and the stored one follows at index 1, which is
    // where the translation is read from below.
    ASSERT_TRUE(dicsrc_merge_stored(&file, kKaku.c_str(), fresh.get(), &complete));
    EXPECT_TRUE(complete);
    EXPECT_EQ(dicsrc_get(fresh.get(), h + headword::kPatterns), 2);
    std::string part;
    dicsrc_translation_part(fresh.get(), 0, 1, 0, part);
    EXPECT_EQ(part, "=1 write/V/IT=writes,wrote,written,writing/ 2");

    // An area whose pools run out reports that it holds only part of the stored entries.
    AreaBuilder full;
    full.Headword(kKaku, "V", "K5");
    // Takes the word pool down to nothing, so the stored translation cannot be copied in full. The
    // merge still returns true, and only complete tells the caller that storing this area in
    // replace mode would lose something.
    while (dicsrc_pool_alloc(full.get(), DICSRC_WORDS) != 0) {
    }
    ASSERT_TRUE(dicsrc_merge_stored(&file, kKaku.c_str(), full.get(), &complete));
    EXPECT_FALSE(complete);

    // An area without a headword record has nothing to match, so the merge returns false.
    AreaBuilder none;
    EXPECT_FALSE(dicsrc_merge_stored(&file, kKaku.c_str(), none.get()));
}

TEST_F(DicSrcEntries, LoadEntryReadsTheHeadwordFromTheSet)
{
    BuildVerb(area);
    ASSERT_TRUE(dicsrc_store_entries(&file, kKaku.c_str(), area.get()));
    // The dictionary is closed before the set opens the same path.
    ASSERT_TRUE(file.Close());
    JDDictSet set;
    ASSERT_TRUE(set.AddUserDictionary(path, "05", false));
    AreaBuilder loaded;
    bool complete = false;
    ASSERT_TRUE(dicsrc_load_entry(&set, JDOrigin{}, kKaku.c_str(), loaded.get(), &complete));
    EXPECT_TRUE(complete);
    EXPECT_EQ(Lines(loaded.get()), Lines(area.get()));
    EXPECT_FALSE(dicsrc_load_entry(&set, JDOrigin{}, kHon.c_str(), loaded.get()));
    // The area still held the verb from the load above. A failed load leaves it with no headwords,
    // not with the old entry.
    EXPECT_EQ(dicsrc_get_i16(loaded.get(), kHeadwordCount), 0);
}

TEST_F(DicSrcEntries, InflectionStringsSplitAtTabsOrCommasByPartOfSpeech)
{
    JDCodeTable& table = file.CodeTable();
    // A noun takes one form, so geese,more keeps geese and drops the rest. A verb takes four. The
    // forms may be split by commas or by tabs, and a tab in front of the first form does not count
    // as an empty one.
    struct Row {
        const char* epos;
        const char* einfl;
        const char* written;
    } rows[] = {
        {"E_N", "\tgeese", "goose/N/IT=geese/"},
        {"E_N", "geese,more", "goose/N/IT=geese/"},
        {"E_V", "goes,went,gone,going", "goose/V/IT=goes,went,gone,going/"},
        {"E_V", "\tgoes\twent\tgone\tgoing", "goose/V/IT=goes,went,gone,going/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.einfl);
        std::vector<std::uint8_t> body;
        // The body is a nest of begin and end codes around one English word. The loop below closes
        // them in reverse order, and the inflection string has to follow its EINFL code directly.
        table.EncodeCode(JDC_PATTERN_BEGIN, body);
        table.EncodeCode(JDC_YAKU_BEGIN, body);
        table.EncodeCode(JDC_EKAKU_BEGIN, body);
        table.EncodeCode(JDC_EWORD, body);
        JDEncodeString("goose", body);
        table.EncodeCode(AreaBuilder::Code(row.epos), body);
        table.EncodeCode(AreaBuilder::Code("EINFL"), body);
        JDEncodeString(row.einfl, body);
        for (int end : {JDC_EKAKU_END, JDC_YAKU_END, JDC_PATTERN_END})
            table.EncodeCode(end, body);
        JDRecord record(&table);
        record.SetKey(kHon.c_str());
        // A record stores its class as an index local to the dictionary's code table, so the
        // global code has to be translated with the same table that encoded the body.
        record.classIndex = static_cast<std::uint8_t>(table.GetLocalIndex(AreaBuilder::Code("N")));
        record.SetBody(body);
        AreaBuilder back;
        ASSERT_TRUE(dicsrc_load_record(&record, back.get()));
        std::string part;
        dicsrc_translation_part(back.get(), 0, 0, 0, part);
        EXPECT_EQ(part, std::string("=") + row.written);
    }
}

TEST_F(DicSrcEntries, TitlesByPath)
{
    ASSERT_TRUE(file.Close());
    // The title can be set with the .jdc ending and read without it: both name the same
    // dictionary. Success is 0, a missing dictionary gives -1.
    EXPECT_EQ(dicsrc_set_title(path + ".jdc", "My words"), 0);
    std::string title;
    EXPECT_EQ(dicsrc_get_title(path, title), 0);
    EXPECT_EQ(title, "My words");
    EXPECT_EQ(dicsrc_get_title(path + "-missing", title), -1);
}

TEST(DicSrcWriter, PartsAndModes)
{
    InitCodeRegistry();
    AreaBuilder b;
    const std::size_t h = b.Headword("x", "N", "OO");
    const std::size_t bare = b.Pattern(h);
    const std::size_t t = b.Trans(bare);
    b.Word(t, "", 1);
    b.Word(t, "take", 0, "E_V");
    // The next three words share case number 2 and form one group. The last has no text and
    // supplies the number before the closing bracket.
    b.Word(t, "care", 2, "E_N");
    b.Word(t, "of", 2);
    b.Word(t, "", 2);
    b.Word(b.Trans(bare), "caretaking", 0, "E_N");

    dicsrc_set_output_mode(0);
    std::string part;
    dicsrc_headword_part(b.get(), 0, part);
    EXPECT_EQ(part, "*x/N/");
    dicsrc_pattern_part(b.get(), 0, 0, part);
    EXPECT_EQ(part, "+");
    dicsrc_translation_part(b.get(), 0, 0, 0, part);
    EXPECT_EQ(part, "=1 take/V/ (care/N/ of 2)");

    const std::string full = Lines(b.get());
    EXPECT_EQ(full, "*x/N/ + =1 take/V/ (care/N/ of 2)\n*x/N/ + =caretaking/N/\n");
    // The first line needs 34 bytes and cannot fit in 30. It is left out as a whole, not cut, and
    // the second line of 23 bytes plus the NUL is still written, so the count is 1.
    char small[30];
    EXPECT_EQ(dicsrc_write_area_buffer(b.get(), small, sizeof small), 1) << "the first line does not fit";
    EXPECT_STREQ(small, "*x/N/ + =caretaking/N/\n");

    TestFolder folder("dicsrc-writer");
    const std::string out = (folder.Path() / "list.txt").string();
    // Mode 1 separates headword and translation with a tab, mode 2 writes quoted fields with a
    // comma. Both drop codes, case numbers and brackets and give one line per translation. Opening
    // with w+ empties the file, so the second pass does not read the first one's lines.
    for (int mode : {1, 2}) {
        dicsrc_set_output_mode(mode);
        std::FILE* file = std::fopen(out.c_str(), "w+");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(dicsrc_write_area(b.get(), file), 2);
        std::rewind(file);
        char text[200] = {};
        const std::size_t n = std::fread(text, 1, sizeof text - 1, file);
        std::fclose(file);
        EXPECT_EQ(std::string(text, n), mode == 1 ? "x\ttake care of\nx\tcaretaking\n"
                                                  : "\"x\",\"take care of\"\n\"x\",\"caretaking\"\n");
    }
    // The mode outlives this test, so it goes back to source lines here.
    dicsrc_set_output_mode(0);
}

}  // namespace
