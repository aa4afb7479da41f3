// The dictionary entries of a headword as formatted lines, over a user dictionary the test fills.
#include "EngineFixture.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "text/SJISConvert.h"

#include <cstring>

namespace {

// The engine's exports take Shift-JIS while the test text is UTF-8; U goes the other way for
// comparing output.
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

class DictEntryInfoTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        InitCodeRegistry();
        InitEngine();
        // One dictionary record: a two-byte kind, a two-byte code and the path from byte 4. The
        // zeroed array supplies the high byte of the kind and the NUL after the path.
        unsigned char records[520] = {};
        const std::string path = (m_dir / "user").string();
        records[0] = 1;
        std::memcpy(records + 2, "05", 2);
        std::memcpy(records + 4, path.data(), path.size());
        ASSERT_EQ(eg_setdictname(1, records), 0);
    }

    // On success text receives the bytes written, converted to UTF-8; otherwise it receives the
    // value left in size, as a decimal number.
    int Entry(const std::string& headword, const std::string& format, int room, std::string& text)
    {
        // Eight guard characters follow the room the engine is told about, and they must come back
        // unchanged.
        std::string buffer(static_cast<std::size_t>(room) + 8, '#');
        int size = room;
        const int result = eg_get_dict_entry(S(headword).c_str(), format.c_str(), &size, buffer.data());
        EXPECT_EQ(buffer.substr(static_cast<std::size_t>(room)), std::string(8, '#')) << "wrote past the buffer";
        text = result > 0 ? U(buffer.substr(0, static_cast<std::size_t>(size))) : std::to_string(size);
        return result;
    }
};

TEST_F(DictEntryInfoTest, EveryEquivalentIsOneLine)
{
    ASSERT_EQ(eg_register_dict(S("*本 = book\n*本 = tome\n*机 = desk").c_str(), nullptr), 0);
    std::string text;
    EXPECT_EQ(Entry("本", "%m %M %h %d %x\n", 512, text), 2);
    // The reported size counts the closing NUL, so the expected text ends in one. The result, 2,
    // is the number of lines.
    EXPECT_EQ(text, std::string("本 本 2000 05 book\n本 本 2000 05 tome\n") + '\0');
    EXPECT_EQ(Entry("机", "%d %x\n", 512, text), 1);
    EXPECT_EQ(text, std::string("05 desk\n") + '\0');

    // The line "05 desk\n" and its NUL take 9 bytes.
    EXPECT_EQ(Entry("机", "%d %x\n", 9, text), 1);
    EXPECT_EQ(Entry("机", "%d %x\n", 8, text), -1002);
    EXPECT_EQ(text, "9") << "the size needed";
    EXPECT_EQ(Entry("無い", "%x", 64, text), -4016);
    int size = 64;
    char out[64];
    EXPECT_EQ(eg_get_dict_entry(nullptr, "%x", &size, out), -1001);
    EXPECT_EQ(eg_get_dict_entry(S("本").c_str(), nullptr, &size, out), -1001);
    eg_end();
    // The arguments are valid as before, so -1004 comes from the engine having been ended.
    EXPECT_EQ(eg_get_dict_entry(S("本").c_str(), "%x", &size, out), -1004);
}

}  // namespace
