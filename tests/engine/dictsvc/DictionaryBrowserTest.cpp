/*
 * Checks FormatBrowseText and its exported form eg_browse_dict, which turn a Shift-JIS headword
 * into a listing with a titled section for each dictionary that knows it. The fixture writes small
 * dictionaries to disk and opens them in one JDDictSet; the tests then compare whole listings byte
 * for byte, mostly after conversion to UTF-8. The dictionary files must be closed before the set
 * opens them. The learning hook, the JC mode and the engine pointer are process-wide state, so
 * whatever a test sets has to be undone before the next one.
 */
#include "dictsvc/DictionaryBrowser.h"

#include "api/EngineInterface.h"
#include "api/JEEngine.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDDictSet.h"
#include "dict/JDFile.h"
#include "dict/JDToken.h"
#include "dict/JLDFile.h"
#include "dictsrc/JDLexer.h"
#include "dictsvc/EGDicRegister.h"
#include "entry/JDEntry.h"
#include "table/MtbWriter.h"
#include "text/SJISConvert.h"
#include "text/SJISText.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A failed conversion is recorded as a test failure, but the function still returns, so the
// calling test goes on with whatever text was produced.
std::string S(const std::string& utf8)
{
    std::wstring wide;
    UTF8ToWide(utf8, wide);
    std::string out;
    EXPECT_TRUE(WideToSJIS(wide, out)) << utf8;
    return out;
}

std::string U(const std::string& sjis)
{
    std::string out;
    SJISToUTF8(sjis, out);
    return out;
}

// Writes a dictionary at path from registration lines and, for each name, a family-name record.
void WriteDictionary(const std::string& path, const std::string& title, const std::vector<std::string>& lines,
                     const std::vector<std::pair<std::string, std::string>>& familyNames = {})
{
    // A fatal assertion leaves only this helper. SetUp carries on with its next call, so one
    // dictionary that cannot be written may bring further failures after it.
    JDFile file;
    ASSERT_TRUE(file.Open(path, "w", 0, true, 0)) << path;
    // An empty title skips SetTitle. The basic dictionaries are written that way and are listed
    // under 《基本語辞書》.
    if (!title.empty()) {
        ASSERT_TRUE(file.SetTitle(title));
    }
    for (const std::string& line : lines) {
        int at = 0;
        ASSERT_EQ(EGDicRegisterText(file, S(line).c_str(), &at), 0) << line;
    }
    const auto code = [](const char* name) { return jdcode_lookup(name, true)->code->id; };
    for (const auto& [key, english] : familyNames) {
        JDRecord record(&file.CodeTable());
        record.SetKey(S(key).c_str());
        // The record holds an index local to this file's code table, so the registry id of N is
        // mapped through that table before it is stored in one byte.
        record.classIndex = static_cast<uint8_t>(file.CodeTable().GetLocalIndex(code("N")));
        // The order of the body matters: the two codes CAT_SEI and HUM, then EWORD, with the
        // English string directly after it.
        std::vector<uint8_t> body;
        file.CodeTable().EncodeCode(code("CAT_SEI"), body);
        file.CodeTable().EncodeCode(code("HUM"), body);
        file.CodeTable().EncodeCode(code("EWORD"), body);
        JDEncodeString(english, body);
        record.SetBody(body);
        ASSERT_TRUE(file.AddRecord(record));
    }
    ASSERT_TRUE(file.Close());
}

// A learning store's choice: the text key is the headword, the stored text the chosen word.
class HeadwordLearning : public BrowseLearning {
public:
    // The headword alone is the text key; the pattern and the code table are ignored. A stored
    // choice is therefore found only if it was written under the bare headword, as the test does
    // with 雑誌.
    void BuildKeys(const JDEntry& entry, const JDPattern&, JDCodeTable*, std::string& textKey,
                   std::string& numericKey) override
    {
        textKey = entry.headword;
        numericKey = "0";
    }
    // Empty text answers false and leaves the translations as they were. Any other text becomes
    // the single word of a translation.
    bool Parse(const std::string& text, JDCodeTable*, std::int32_t, std::vector<JDTrans>& translations) override
    {
        if (text.empty())
            return false;
        JDTrans chosen;
        JDTransElem word;
        word.word = std::make_unique<JDEWord>();
        word.word->text = text;
        word.word->epos = 65;
        chosen.elems.push_back(std::move(word));
        // The same choice is handed back twice, while the expected listing shows "1. journal"
        // once, so printing both copies would fail the test.
        translations = {chosen, chosen};
        return true;
    }
};

// A data folder of its own: three basic dictionaries, a user and a specialised dictionary and a
// table file with one spelling rule.
class DictionaryBrowser : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitCodeRegistry(); }

    void SetUp() override
    {
        const std::string sys = (folder.Path() / "sys").string();
        std::filesystem::create_directories(sys);
        MtbWriter tables;
        // The rule rewrites ヴィ as ビ, so the key ヴィデオ becomes ビデオ and reaches that headword in
        // jesysx.
        ASSERT_TRUE(tables.AddTable("MorphKatakanaVariantRule", {S("ヴィ\tビ")}));
        ASSERT_TRUE(tables.WriteBinary(sys + "/jesyst.mtb"));
        // 本 stands in four dictionaries with a different translation in each, so the word in a
        // listing tells its source and the order of the sources: book from jesysx comes before
        // volume from jesys.
        WriteDictionary(sys + "/jesys", "", {"*本 = volume"});
        WriteDictionary(sys + "/jesysx", "",
                        {"*本 = book", "*かく/V/ +1が 2を =1 write/V/ 2", "*かく/V/ +1が 2に =1 draw/V/ 2",
                         "*ビデオ = video", "*かく = scratch"},
                        {{"田中", "Tanaka"}});
        WriteDictionary(sys + "/jesysp", "", {});
        WriteDictionary(user, "MyWords",
                        {"*本 = tome", "*雑誌 = magazine", "*無料の/A/DN/ +1が =1 be/V/ free/A/", "*が/JSKAK/ =by/P/"});
        WriteDictionary(special, "Engineering", {"*本 = main"});
        ASSERT_TRUE(set->SetSystemDir(sys));
        ASSERT_TRUE(set->OpenSystemDictionaries("01"));
        ASSERT_TRUE(set->AddUserDictionary(user, "05", false));
        ASSERT_TRUE(set->OpenReplacementDict(special, "06"));
    }
    void TearDown() override
    {
        // HeadwordLearning is a local variable of its test, so a pointer left here would dangle
        // once that test has ended.
        SetBrowseLearning(nullptr);
        SetJCMode(0);
    }

    // The output starts as "untouched" and is returned unconverted when the call fails, which lets
    // a test see that a failed lookup wrote nothing.
    std::string Browse(const std::string& key, int format = 0, int* result = nullptr)
    {
        std::string out = "untouched";
        const int answer = FormatBrowseText(*set, S(key), out, format);
        if (result)
            *result = answer;
        return answer == 0 ? U(out) : out;
    }

    // Declaration order matters: user and special are built from folder, and set is read from
    // owned, so each must follow what it uses. Destruction runs backwards, so the dictionary set
    // goes before the folder.
    TestFolder folder{"browse"};
    std::string user = (folder.Path() / "user").string();
    std::string special = (folder.Path() / "tech").string();
    std::unique_ptr<JDDictSet> owned = std::make_unique<JDDictSet>();
    // Still points at the same object after owned has been moved from, but is valid only while the
    // new owner lives.
    JDDictSet* set = owned.get();
};

// Format 0 heads a section with a short name and format 1 puts the kind of dictionary before the
// title: the specialised one is 《tech》, its file name, in the first and 《専門語辞書：Engineering》 in the
// second.
TEST_F(DictionaryBrowser, Listings)
{
    // The keys cover separate cases: 無料 finds the headword 無料の, が is shown with a leading dash,
    // and the noun かく comes before the verb although it was registered after it. The verb's
    // numbering restarts at 1 for each pattern.
    struct Row {
        const char* key;
        int format;
        std::string expected;
    } rows[] = {
        {"本", 0,
         "《基本語辞書》\r\n本【名】\r\n  1. book\r\n\r\n本【名】\r\n  1. volume\r\n\r\n"
         "《MyWords》\r\n本【名】\r\n  1. tome\r\n\r\n《tech》\r\n本【名】\r\n  1. main\r\n\r\n"},
        {"本", 1,
         "《基本語辞書》\r\n本【名】\r\n  1. book\r\n\r\n本【名】\r\n  1. volume\r\n\r\n"
         "《ユーザー辞書：MyWords》\r\n本【名】\r\n  1. tome\r\n\r\n《専門語辞書：Engineering》\r\n本【名】\r\n"
         "  1. main\r\n\r\n"},
        {"かく", 0,
         "《基本語辞書》\r\nかく【名】\r\n  1. scratch\r\n\r\nかく【動カ五】\r\n - ～を\r\n  1. write ～\r\n"
         " - ～に\r\n  1. draw ～\r\n\r\n"},
        {"が", 0, "《MyWords》\r\n―が【格助】\r\n  1. by\r\n\r\n"},
        {"無料", 0, "《MyWords》\r\n無料の【形動の】\r\n  1. free\r\n\r\n"},
        {"田中", 0, "《基本語辞書》\r\n田中【名】\r\n  1. Tanaka\r\n"},
        {"ヴィデオ", 0, "《基本語辞書》\r\nビデオ【名】\r\n  1. video\r\n\r\n"},
    };
    for (const Row& row : rows) {
        // Starts at 1 so that the 0 checked below must have been written by the call.
        int result = 1;
        EXPECT_EQ(Browse(row.key, row.format, &result), row.expected) << row.key << " " << row.format;
        EXPECT_EQ(result, 0);
    }
}

// An unknown word answers -4016 and an empty key -1001. 雑 is only the beginning of 雑誌 and finds
// nothing, so a shared prefix is not enough.
TEST_F(DictionaryBrowser, NothingFoundLeavesTheOutputAlone)
{
    int result = 0;
    EXPECT_EQ(Browse("辞書", 0, &result), "untouched");
    EXPECT_EQ(result, -4016);
    EXPECT_EQ(Browse("", 0, &result), "untouched");
    EXPECT_EQ(result, -1001);
    EXPECT_EQ(Browse("雑", 0, &result), "untouched");
}

TEST_F(DictionaryBrowser, ChineseModeJoinsTheGroups)
{
    // In this mode lines end in a bare \n, the pattern lines disappear and the verb's translations
    // are numbered through, 1 and 2, instead of restarting.
    SetJCMode(1);
    EXPECT_EQ(Browse("かく"), "《基本語辞書》\nかく【名】\n  1. scratch\n\nかく【動カ五】\n  1. write ～\n  2. draw ～\n\n");
}

TEST_F(DictionaryBrowser, LearnedChoiceStandsOnTop)
{
    const std::string store = (folder.Path() / "learned").string();
    {
        // The inner block ends the writer's life, after Commit and Close, before the set opens the
        // same store.
        JLDFile learning;
        ASSERT_TRUE(learning.Open(store, "w", 0));
        ASSERT_TRUE(learning.WriteEntry(S("雑誌"), "journal"));
        ASSERT_TRUE(learning.Commit());
        ASSERT_TRUE(learning.Close());
    }
    ASSERT_TRUE(set->OpenSourceStore(store, "07", false));
    EXPECT_EQ(Browse("雑誌"), "《MyWords》\r\n雑誌【名】\r\n  1. magazine\r\n\r\n") << "no translation choice yet";
    HeadwordLearning learning;
    SetBrowseLearning(&learning);
    EXPECT_EQ(Browse("雑誌"),
              "《学習辞書》\n雑誌【名】\r\n  1. journal\r\n\r\n《MyWords》\r\n雑誌【名】\r\n  1. magazine\r\n\r\n");
    EXPECT_TRUE(Browse("本").starts_with("《基本語辞書》")) << "no learned choice, no section";
}

TEST_F(DictionaryBrowser, RandomKeysUnderTheSanitizers)
{
    // The fixed seed gives the same 200 keys on each run, each 1 to 8 bytes long. Half of the
    // bytes on average are drawn from 0x80 to 0xFE, the rest from the full range.
    std::mt19937 random(69);
    for (int round = 0; round < 200; ++round) {
        std::string key(1 + random() % 8, '\0');
        for (char& c : key)
            c = static_cast<char>(random() % 2 ? 0x80 + random() % 0x7F : random() % 0x100);
        if (round % 4 == 0)
            key.back() = '\x83';  // a lone lead byte
        // Zero bytes are replaced so that no key can end early or read as empty, which would bring
        // an answer other than the two accepted below.
        std::replace(key.begin(), key.end(), '\0', 'a');
        std::string out;
        const int result = FormatBrowseText(*set, key, out, round % 2);
        EXPECT_TRUE(result == 0 || result == -4016) << result;
    }
}

// eg_browse_dict over an engine that holds the fixture's dictionary set.
TEST_F(DictionaryBrowser, ExportCopiesOrCutsTheListing)
{
    char buffer[512];
    int size = sizeof buffer;
    // The call without an engine has to come first, while g_engine is still null; it answers
    // -1004.
    ASSERT_EQ(g_engine, nullptr);
    EXPECT_EQ(eg_browse_dict(S("本").c_str(), &size, buffer), -1004);

    EngineStages stages;
    stages.dictionaries = std::move(owned);
    JEEngine engine(std::move(stages));
    g_engine = &engine;
    // Clears the global pointer even when an assertion returns early. Being declared after engine,
    // it is destroyed first, so g_engine never points at a dead engine.
    struct Reset {
        ~Reset() { g_engine = nullptr; }
    } reset;

    const std::string word = S("が");
    const std::string listing = S("《MyWords》\r\n―が【格助】\r\n  1. by\r\n\r\n");
    int zero = 0;
    EXPECT_EQ(eg_browse_dict(nullptr, &size, buffer), -1001);
    EXPECT_EQ(eg_browse_dict(word.c_str(), nullptr, buffer), -1001);
    EXPECT_EQ(eg_browse_dict(word.c_str(), &size, nullptr), -1001);
    EXPECT_EQ(eg_browse_dict(word.c_str(), &zero, buffer), -1001);
    int negative = -5;
    EXPECT_EQ(eg_browse_dict(word.c_str(), &negative, buffer), -1001) << "a negative size is no room";
    size = sizeof buffer;
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(eg_browse_dict(S("辞書").c_str(), &size, buffer), -4016);
    EXPECT_EQ(buffer[0], '#') << "nothing written";

    EXPECT_EQ(eg_browse_dict(word.c_str(), &size, buffer), 0);
    EXPECT_EQ(std::string(buffer), listing);
    // On success the size becomes the bytes written with the terminator, one more than the length
    // of the listing.
    EXPECT_EQ(size, static_cast<int>(listing.size()) + 1);

    int exact = static_cast<int>(listing.size()) + 1;
    EXPECT_EQ(eg_browse_dict(word.c_str(), &exact, buffer), 0);
    EXPECT_EQ(std::string(buffer), listing);

    // Room for the text but not its terminator: the call still answers 0, drops the last byte and
    // leaves the size alone, so a caller cannot tell a cut from the answer code.
    int short1 = static_cast<int>(listing.size());
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(eg_browse_dict(word.c_str(), &short1, buffer), 0) << "one byte short";
    EXPECT_EQ(std::string(buffer), listing.substr(0, listing.size() - 1)) << "cut between characters: same bytes";
    EXPECT_EQ(short1, static_cast<int>(listing.size())) << "the size is left as it was";
    EXPECT_EQ(buffer[listing.size()], '#');

    // A cut inside 《 (two bytes at the start) keeps no half character.
    int two = 2;
    EXPECT_EQ(eg_browse_dict(word.c_str(), &two, buffer), 0);
    EXPECT_EQ(std::string(buffer), "");
    // Three bytes hold two of text and the terminator, exactly the one character 《.
    int three = 3;
    EXPECT_EQ(eg_browse_dict(word.c_str(), &three, buffer), 0);
    EXPECT_EQ(std::string(buffer), listing.substr(0, 2));
}

}  // namespace
