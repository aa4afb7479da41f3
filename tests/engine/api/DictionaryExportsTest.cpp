// The dictionary set as a caller configures it through the exports, and the descriptions and kinds
// of dictionary files, over dictionaries written by the test.
#include "api/EngineInterface.h"
#include "api/JEEngine.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDDictSet.h"
#include "dict/JDFile.h"
#include "text/SJISConvert.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern "C" int dictionary_exports_from_c(int* results);

namespace {

std::string S(const std::string& utf8)
{
    std::wstring wide;
    UTF8ToWide(utf8, wide);
    std::string out;
    EXPECT_TRUE(WideToSJIS(wide, out)) << utf8;
    return out;
}

// A set whose system dictionaries are a single slot of the code they are opened with (or fail).
class SystemlessSet : public JDDictSet {
public:
    // Opens no file and adds no slot; it only notes the code asked for. Setting systemOpens to
    // false lets a test reach the failure path.
    bool OpenSystemDictionaries(const std::string& code) override
    {
        systemCodes.push_back(code);
        return systemOpens;
    }
    std::vector<std::string> systemCodes;
    bool systemOpens = true;
};

struct Record {
    uint16_t kind;
    std::string code;
    std::string path;
};

// Packs the records as eg_setdictname reads them: 260 bytes each, with the kind at 0, the code at
// 2 and up to 256 bytes of path at 4. The extra zeroed record keeps the buffer from being empty
// for an empty list and puts a NUL behind a path that fills its field.
std::vector<unsigned char> Records(const std::vector<Record>& list)
{
    std::vector<unsigned char> bytes(list.size() * 260 + 260, 0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        unsigned char* record = bytes.data() + i * 260;
        std::memcpy(record, &list[i].kind, 2);
        std::memcpy(record + 2, list[i].code.data(), 2);
        std::memcpy(record + 4, list[i].path.data(), list[i].path.size());
    }
    return bytes;
}

// Reads a kind back after the call, because eg_setdictname marks a refused record by writing 99
// over its kind.
uint16_t KindOf(const std::vector<unsigned char>& bytes, int i)
{
    uint16_t kind = 0;
    std::memcpy(&kind, bytes.data() + i * 260, 2);
    return kind;
}

class DictionaryExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCodeRegistry();
        MakeDictionary(user, 1);
        MakeDictionary(other, 1);
        g_currentDictSet = &set;
    }
    void TearDown() override
    {
        // The files are closed while their folder still exists, and the global pointer is cleared
        // before the set it points to is destroyed.
        set.CloseDictionaries();
        g_currentDictSet = nullptr;
    }

    // ASSERT_TRUE returns from the function without a value, so this has to be void. The kind
    // stored here is one less than what eg_get_dic_kind reports: 1 is reported as 2, and 0 as 1.
    static void MakeDictionary(const std::string& base, uint32_t kind)
    {
        JDFile file;
        ASSERT_TRUE(file.Open(base, "w", kind, true, 0));
        ASSERT_TRUE(file.Close());
    }

    // The slots of the set as "kind/code" (origin kinds: 1 system, 2 user, 5 memory).
    std::string Slots() const
    {
        std::string text;
        for (const auto& slot : set.Slots()) {
            std::string code;
            slot.origin.GetDictCode(code);
            text += (text.empty() ? "" : " ") + std::to_string(slot.origin.kind) + "/" + code;
        }
        return text;
    }

    // Declared first because the paths below are built from it; being destroyed last, it also
    // outlives the set.
    TestFolder folder{"dictexports"};
    std::string user = (folder.Path() / "user").string();
    std::string other = (folder.Path() / "other").string();
    std::string missing = (folder.Path() / "missing").string();
    SystemlessSet set;
};

TEST_F(DictionaryExports, TheListBecomesTheSetAndARefusedRecordIsNamed)
{
    struct Row {
        const char* name;
        std::vector<Record> records;
        int result;
        std::string slots;
        int rejected;  // record whose kind becomes 99, or -1
    };
    // Without a record of kind 0 or 6 the set still asks for system code 01 and gets a memory slot
    // 0A. Kinds 1 and 2 both become user slots, and kind 42 is passed over. In the last row the
    // set stops at the refused record: the slot before it stays, and neither the system nor the
    // memory slot follows.
    const std::vector<Row> rows = {
        {"defaults", {}, 0, "1/01 5/0A", -1},
        {"user and memory", {{2, "05", user}, {1, "06", other}, {6, "DB", "defined"}}, 0, "1/01 2/05 2/06 5/DB", -1},
        {"system placed", {{1, "05", user}, {0, "02", ""}}, 0, "1/02 2/05 5/0A", -1},
        {"other kinds pass", {{42, "07", "whatever"}, {1, "05", user}}, 0, "1/01 2/05 5/0A", -1},
        {"missing second", {{1, "05", user}, {2, "06", missing}}, -4021, "2/05", 1},
    };
    for (const auto& row : rows) {
        auto bytes = Records(row.records);
        // The codes pile up over the calls, so without this a row that fails early would show the
        // system code of the row before.
        set.systemCodes.clear();
        EXPECT_EQ(eg_setdictname(static_cast<int>(row.records.size()), bytes.data()), row.result) << row.name;
        // The test set's system dictionaries take no slot: their code is what was asked for.
        std::string slots = Slots();
        // The system entry is put in front by the test itself, so these strings say nothing about
        // where the system dictionaries stand among the slots.
        if (!set.systemCodes.empty())
            slots = "1/" + set.systemCodes.back() + (slots.empty() ? "" : " ") + slots;
        EXPECT_EQ(slots, row.slots) << row.name;
        for (int i = 0; i < static_cast<int>(row.records.size()); ++i)
            EXPECT_EQ(KindOf(bytes, i), i == row.rejected ? 99 : row.records[i].kind) << row.name << " record " << i;
    }
}

TEST_F(DictionaryExports, TheWritableUserDictionaryIsTheCurrentOneAndAFailureClosesTheOldSet)
{
    auto bytes = Records({{2, "05", other}, {1, "06", user}});
    ASSERT_EQ(eg_setdictname(2, bytes.data()), 0);
    // Code 06 is current although 05 comes first in the list: the record of kind 1 is chosen, not
    // the one of kind 2.
    EXPECT_EQ(set.UserOrigin().number, 6);

    // A path that fills its 256 bytes without a NUL is refused before anything is read past it.
    auto unterminated = Records({{1, "05", user}, {1, "06", std::string(256, 'x')}});
    EXPECT_EQ(eg_setdictname(2, unterminated.data()), -4021);
    EXPECT_EQ(KindOf(unterminated, 1), 99);
    // Neither the old 06 nor the valid 05 ahead of the refused record is left as the current
    // dictionary.
    EXPECT_EQ(set.UserOrigin().number, -1);

    EXPECT_EQ(eg_setdictname(1, nullptr), -1001);
    EXPECT_EQ(Slots(), "");

    set.systemOpens = false;
    auto one = Records({{1, "05", user}});
    EXPECT_EQ(eg_setdictname(1, one.data()), -4020) << "the last record's code";
    // The failure belongs to the system dictionaries and not to a record, so no kind is
    // overwritten.
    EXPECT_EQ(KindOf(one, 0), 1);
    // With an empty list there is no last record to take a code from, and the result is -9998
    // instead.
    EXPECT_EQ(eg_setdictname(0, one.data()), -9998);

    g_currentDictSet = nullptr;
    EXPECT_EQ(eg_setdictname(1, one.data()), -1004);
    EXPECT_EQ(eg_setdictdesc(user.c_str(), "x"), -1004);
}

TEST_F(DictionaryExports, DescriptionsAndKindsOfDictionaryFiles)
{
    char title[64] = {};
    // A dictionary the set has open for writing takes the title at once.
    auto bytes = Records({{1, "05", user}});
    ASSERT_EQ(eg_setdictname(1, bytes.data()), 0);
    // The set opened the path without its extension; the name with .jdc must still be recognised
    // as the same open dictionary.
    EXPECT_EQ(eg_setdictdesc((user + ".jdc").c_str(), "Customer words"), 0);
    // Closing first means that the title read next comes from the file and not from the open
    // dictionary.
    set.CloseDictionaries();
    EXPECT_EQ(eg_getdictdesc(user.c_str(), sizeof title, title), 0);
    EXPECT_STREQ(title, "Customer words");
    // A size of 5 leaves four bytes of title and the NUL, and cutting the title is not an error.
    EXPECT_EQ(eg_getdictdesc(user.c_str(), 5, title), 0);
    EXPECT_STREQ(title, "Cust") << "cut to size - 1 bytes";

    // A closed user dictionary, and a new one where no file exists.
    EXPECT_EQ(eg_setdictdesc(other.c_str(), "Other"), 0);
    EXPECT_EQ(eg_getdictdesc(other.c_str(), sizeof title, title), 0);
    EXPECT_STREQ(title, "Other");
    EXPECT_EQ(eg_getdictdesc(missing.c_str(), sizeof title, title), -4011);
    EXPECT_EQ(eg_get_dic_kind(missing.c_str()), 0);
    EXPECT_EQ(eg_setdictdesc(missing.c_str(), "New"), 0);
    EXPECT_EQ(eg_get_dic_kind(missing.c_str()), 2) << "made as a user dictionary";
    EXPECT_EQ(eg_getdictdesc(missing.c_str(), sizeof title, title), 0);
    EXPECT_STREQ(title, "New");

    // A dictionary of another kind, and a file that cannot be read, keep what they hold.
    const std::string system = (folder.Path() / "system").string();
    MakeDictionary(system, 0);
    EXPECT_EQ(eg_get_dic_kind(system.c_str()), 1);
    EXPECT_EQ(eg_setdictdesc(system.c_str(), "x"), -4018);
    const std::string broken = (folder.Path() / "broken").string();
    std::ofstream(broken + ".jdc") << "not a dictionary";
    EXPECT_EQ(eg_setdictdesc(broken.c_str(), "x"), -4018);
    // The refusal must come before anything is written: the file still holds exactly the text put
    // there.
    std::ifstream kept(broken + ".jdc");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a dictionary");

    EXPECT_EQ(eg_get_dic_kind(""), -1001);
    EXPECT_EQ(eg_get_dic_kind(nullptr), -1001);
    EXPECT_EQ(eg_get_dic_kind(user.c_str()), 2);
    EXPECT_EQ(eg_getdictdesc(nullptr, 10, title), -1001);
    EXPECT_EQ(eg_setdictdesc(nullptr, "x"), -1001);
}

TEST_F(DictionaryExports, ARegistrationImageComesOutAndGoesBackInPlaceOfTheHeadwordsEntries)
{
    constexpr int kImage = 32824;
    // The 16 spare bytes allow a size larger than the image to be passed, which shows that size is
    // set to the exact length on success.
    std::vector<unsigned char> image(kImage + 16, 0);
    int size = kImage;
    EXPECT_EQ(eg_getdict(S("本").c_str(), &size, image.data()), -1011) << "no user dictionary yet";
    auto bytes = Records({{1, "05", user}});
    ASSERT_EQ(eg_setdictname(1, bytes.data()), 0);
    ASSERT_EQ(eg_register_dict(S("*本 = book").c_str(), nullptr), 0);

    size = kImage - 1;
    EXPECT_EQ(eg_getdict(S("本").c_str(), &size, image.data()), -1002);
    // One byte short, the call fails and leaves size as it was passed; it does not report the size
    // needed, as eg_get_dict_entry does.
    EXPECT_EQ(size, kImage - 1);
    size = static_cast<int>(image.size());
    ASSERT_EQ(eg_getdict(S("本").c_str(), &size, image.data()), 0);
    EXPECT_EQ(size, kImage);
    size = static_cast<int>(image.size());
    std::vector<unsigned char> referred(image.size(), 0);
    ASSERT_EQ(eg_referdict(S("本").c_str(), &size, referred.data()), 0);
    size = static_cast<int>(image.size());
    EXPECT_EQ(eg_getdict(S("無い").c_str(), &size, referred.data()), -4016);

    // The image stored back replaces what the headword gathered meanwhile.
    ASSERT_EQ(eg_register_dict(S("*本 = tome").c_str(), nullptr), 0);
    char listed[512];
    int room = sizeof listed;
    ASSERT_EQ(eg_retrieve_dict(S("本").c_str(), &room, listed), 0);
    const std::string both = listed;
    ASSERT_NE(both.find("tome"), std::string::npos) << both;
    EXPECT_EQ(eg_setdict(S("本").c_str(), image.data()), 0);
    room = sizeof listed;
    ASSERT_EQ(eg_retrieve_dict(S("本").c_str(), &room, listed), 0);
    const std::string one = listed;
    EXPECT_NE(one.find("book"), std::string::npos);
    EXPECT_EQ(one.find("tome"), std::string::npos) << both;

    // An image whose indexes and offsets point anywhere is refused, and the entry stays.
    std::vector<unsigned char> wild(kImage, 0xFF);
    EXPECT_EQ(eg_setdict(S("本").c_str(), wild.data()), -4018);
    room = sizeof listed;
    ASSERT_EQ(eg_retrieve_dict(S("本").c_str(), &room, listed), 0);
    EXPECT_EQ(std::string(listed), one);
    EXPECT_EQ(eg_setdict(nullptr, image.data()), -1001);

    // Deleting a headword removes every entry of it; a second time there is nothing to delete.
    EXPECT_EQ(eg_deldict(S("本").c_str()), 0);
    room = sizeof listed;
    EXPECT_EQ(eg_retrieve_dict(S("本").c_str(), &room, listed), -4016);
    // Deleting a headword that has no entries left still counts as success.
    EXPECT_EQ(eg_deldict(S("本").c_str()), 0);
    // The position and the text start with other values, so the test sees that both are reset even
    // though the call finds nothing. The next call shows that the text pointer may be null.
    int position = 7;
    char text[4] = "x";
    EXPECT_EQ(eg_getdicttop(0, &position, text), -4016);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(text[0], '\0');
    position = 7;
    EXPECT_EQ(eg_getdictnext(0, &position, nullptr), -4016);
    EXPECT_EQ(position, 0);

    // Without a set the exports do not answer alike: deleting and storing give -1011, while
    // referring gives -1004.
    g_currentDictSet = nullptr;
    EXPECT_EQ(eg_deldict(S("本").c_str()), -1011);
    EXPECT_EQ(eg_referdict(S("本").c_str(), &size, referred.data()), -1004);
    EXPECT_EQ(eg_setdict(S("本").c_str(), image.data()), -1011);
}

// Calls the exports through a function with C linkage, after ending the engine and clearing the
// set, so the answers do not depend on tests run earlier.
TEST(DictionaryExportsFromC, AnswerWithoutEngineOrDictionarySet)
{
    eg_end();
    g_currentDictSet = nullptr;
    int results[32] = {};
    const int count = dictionary_exports_from_c(results);
    const std::vector<int> expected = {-1004, -1004, -1001, -1001, -1004, -1011, -1011, -1011,
                                       -4016, -4016, -1, 1, 1, 1, 1};
    // The vector is built from the returned count, so a wrong number of answers fails the
    // comparison as well as a wrong value.
    EXPECT_EQ(std::vector<int>(results, results + count), expected);
}

}  // namespace
