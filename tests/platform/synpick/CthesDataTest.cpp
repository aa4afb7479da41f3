// The thesaurus over files in the MyThes format that the test writes: meanings and synonyms of a
// word, and the answers for a word that is not English and for missing or damaged files.
#include "synpick/CthesData.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// One entry to write. The meanings are complete data lines already, so a test controls their exact
// bytes.
struct Dentry {
    std::string word;
    std::vector<std::string> meanings;  // "pos|syn|syn"
};

// Writes name.dat and name.idx as the thesaurus tools do: entries sorted, offsets in bytes.
void WriteThesaurus(const std::filesystem::path& folder, const std::string& name, const std::vector<Dentry>& entries,
                    const std::string& encoding = "UTF-8")
{
    std::string dat = encoding + "\n";
    std::string idx = encoding + "\n" + std::to_string(entries.size()) + "\n";
    for (const Dentry& e : entries) {
        // The offset is taken before the entry is appended, so it points at the entry's own first
        // byte. With kEntries the header "UTF-8\n" takes 6 bytes, which puts "big" at 6; its three
        // lines take 6, 23 and 28 bytes, which puts "small" at 63.
        idx += e.word + "|" + std::to_string(dat.size()) + "\n";
        dat += e.word + "|" + std::to_string(e.meanings.size()) + "\n";
        for (const std::string& m : e.meanings)
            dat += m + "\n";
    }
    // Binary mode keeps the bytes on disk equal to the offsets counted above. The temporary stream
    // closes at the end of the statement, so the file is complete before a lookup reads it.
    std::ofstream(folder / (name + ".dat"), std::ios::binary) << dat;
    std::ofstream(folder / (name + ".idx"), std::ios::binary) << idx;
}

const std::vector<Dentry> kEntries = {
    {"big", {"(adj)|large|huge|great", "(adv)|boastfully|vauntingly"}},
    {"small", {"(adj)|little|tiny"}},
};

TEST(CthesData, MeaningsAndSynonymsOfAWord)
{
    TestFolder folder("thes");
    WriteThesaurus(folder.Path(), "th_en_US_v2", kEntries);
    // The empty and the missing folder come first, so Find has to pass over both to reach the real
    // one.
    const CthesData thes = CthesData::Find({"", (folder.Path() / "none").string(), folder.Path().string()});
    std::vector<CthesData::Dmeaning> meanings;
    ASSERT_EQ(thes.Lookup("Big", meanings), CthesData::kFound) << "the index holds lower case";
    ASSERT_EQ(meanings.size(), 2u);
    EXPECT_EQ(meanings[0].partOfSpeech, "(adj)");
    EXPECT_EQ(meanings[0].synonyms, (std::vector<std::string>{"large", "huge", "great"}));
    EXPECT_EQ(meanings[1].synonyms, (std::vector<std::string>{"boastfully", "vauntingly"}));
    // The list still holds the meanings of "big" here, so the check below shows that a failed
    // lookup clears it.
    EXPECT_EQ(thes.Lookup("medium", meanings), CthesData::kNotFound);
    EXPECT_TRUE(meanings.empty());
}

TEST(CthesData, Latin1ThesaurusAnswersInUtf8)
{
    TestFolder folder("thes");
    // The byte E9 is é in Latin-1 and must come back as the two UTF-8 bytes C3 A9. The headword
    // stays plain ASCII, so only the synonym needs converting.
    WriteThesaurus(folder.Path(), "th_en_US_new", {{"cafe", {"(noun)|caf\xE9|coffeehouse"}}}, "ISO8859-1");
    std::vector<CthesData::Dmeaning> meanings;
    ASSERT_EQ(CthesData::Find({folder.Path().string()}).Lookup("cafe", meanings), CthesData::kFound);
    EXPECT_EQ(meanings[0].synonyms[0], "caf\xC3\xA9");
}

TEST(CthesData, JapaneseWordsMissingAndDamagedThesauriGiveAnEmptyList)
{
    TestFolder folder("thes");
    std::vector<CthesData::Dmeaning> meanings;
    EXPECT_EQ(CthesData::Find({folder.Path().string()}).Lookup("big", meanings), CthesData::kNoThesaurus);
    WriteThesaurus(folder.Path(), "th_en_US_v2", kEntries);
    // Found while the files are good and kept while they are rewritten below, so the damage has to
    // show in Lookup, not in Find.
    const CthesData thes = CthesData::Find({folder.Path().string()});
    EXPECT_EQ(thes.Lookup("\xE5\xA4\xA7\xE3\x81\x8D\xE3\x81\x84", meanings), CthesData::kNotEnglish);  // 大きい
    EXPECT_EQ(thes.Lookup("  ", meanings), CthesData::kNotEnglish);
    EXPECT_FALSE(CthesData::Describe(CthesData::kNotEnglish).empty());

    struct Row {
        const char* what;
        std::string idx;
    };
    // The data file stays good throughout. Where a row gives offset 6 it is the right one for
    // "big", so the count alone is at fault there.
    const Row rows[] = {
        {"count above the lines", "UTF-8\n5\nbig|6\n"},
        {"offset past the data", "UTF-8\n1\nbig|999999\n"},
        {"no count", "UTF-8\nmany\nbig|6\n"},
        {"offset not a number", "UTF-8\n1\nbig|x\n"},
        {"empty index", ""},
    };
    for (const Row& row : rows) {
        std::ofstream(folder.Path() / "th_en_US_v2.idx", std::ios::binary) << row.idx;
        EXPECT_EQ(thes.Lookup("big", meanings), CthesData::kBadThesaurus) << row.what;
        EXPECT_TRUE(meanings.empty());
    }
    // An index that points at the wrong entry, or an entry claiming more meanings than the file has.
    WriteThesaurus(folder.Path(), "th_en_US_v2", kEntries);
    // Byte 42 lies inside the second meaning of "big", which starts at 35, so reading there gives
    // "oastfully|vauntingly" and not the headword.
    std::ofstream(folder.Path() / "th_en_US_v2.idx", std::ios::binary) << "UTF-8\n1\nbig|42\n";
    EXPECT_EQ(thes.Lookup("big", meanings), CthesData::kBadThesaurus);
    // The offset 6 written next is correct for this file, which leaves the claim of 900 meanings
    // over a single line as the only damage.
    std::ofstream(folder.Path() / "th_en_US_v2.dat", std::ios::binary) << "UTF-8\nbig|900\n(adj)|large\n";
    std::ofstream(folder.Path() / "th_en_US_v2.idx", std::ios::binary) << "UTF-8\n1\nbig|6\n";
    EXPECT_EQ(thes.Lookup("big", meanings), CthesData::kBadThesaurus);
}

}  // namespace
