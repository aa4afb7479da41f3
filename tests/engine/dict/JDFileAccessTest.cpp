#include "dict/JDFileAccess.h"

#include "codes/JDCodeRegistry.h"
#include "dict/JDFile.h"
#include "dict/JDToken.h"
#include "isam/SharedFileOpen.h"

#include "DictTestFiles.h"
#include "FakeCodeRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sets whether files opened for reading are mapped for one scope, then restores the run's mode.
class MappingScope {
public:
    explicit MappingScope(bool mapped) : saved_(JDFileAccess::MappingEnabled())
    {
        JDFileAccess::SetMappingEnabled(mapped);
    }
    ~MappingScope() { JDFileAccess::SetMappingEnabled(saved_); }
    MappingScope(const MappingScope&) = delete;
    MappingScope& operator=(const MappingScope&) = delete;

private:
    bool saved_;
};

Bytes Pattern(size_t size, uint8_t seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    return bytes;
}

class JDFileAccessTest : public ::testing::TestWithParam<bool> {
protected:
    DictTempDir dir;
};

// Reads stop at the kept file length on both paths: nothing past the end is read or handed out.
TEST_P(JDFileAccessTest, ReadsAreCheckedAgainstTheFileLength)
{
    const MappingScope scope(GetParam());
    const std::string path = dir.File("bytes.bin");
    const Bytes good = Pattern(10000, 3);
    WriteAll(path, good);

    JDFileAccess file;
    ASSERT_TRUE(file.OpenRead(path));
    EXPECT_EQ(file.IsMapped(), GetParam());
    EXPECT_EQ(file.Size(), good.size());
    EXPECT_FALSE(file.IsWritable());

    struct Case {
        uint64_t offset;
        size_t size;
        bool ok;
    } cases[] = {
        {0, 16, true},       {4090, 12, true},   {9990, 10, true}, {10000, 0, true},
        {9991, 10, false},   {10000, 1, false},  {20000, 4, false}, {UINT64_MAX - 2, 4, false},
    };
    for (const Case& c : cases) {
        uint8_t out[16];
        std::fill(std::begin(out), std::end(out), 0xEE);
        EXPECT_EQ(file.Read(c.offset, out, c.size), c.ok) << c.offset << "+" << c.size;
        if (c.ok) {
            EXPECT_TRUE(std::equal(out, out + c.size, good.begin() + static_cast<std::ptrdiff_t>(c.offset)));
        } else {
            EXPECT_EQ(out[0], 0xEE) << "a refused read wrote nothing";
        }
        uint8_t scratch[16];
        const uint8_t* view = file.View(c.offset, c.size, scratch);
        EXPECT_EQ(view != nullptr, c.ok) << c.offset << "+" << c.size;
        if (view != nullptr && c.size > 0) {
            EXPECT_TRUE(std::equal(view, view + c.size, good.begin() + static_cast<std::ptrdiff_t>(c.offset)));
        }
    }
    EXPECT_FALSE(file.Write(0, "x", 1));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Read(0, nullptr, 0));

    // An empty file opens (there is nothing to map) and reads nothing.
    WriteAll(path, {});
    JDFileAccess empty;
    ASSERT_TRUE(empty.OpenRead(path));
    uint8_t byte = 0;
    EXPECT_FALSE(empty.Read(0, &byte, 1));
    EXPECT_FALSE(empty.OpenRead(path)) << "already open";
    EXPECT_FALSE(JDFileAccess().OpenRead(dir.File("absent.bin")));
}

INSTANTIATE_TEST_SUITE_P(Paths, JDFileAccessTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Mapped" : "FilePath"; });

// A file open for writing: reads come from the page cache, our own writes replace exactly the
// bytes they touch (also across page boundaries and past the old end) and grow the kept length.
TEST(JDFileAccessWriteTest, WritesReplaceCachedBytesAndGrowTheLength)
{
    DictTempDir dir;
    const std::string path = dir.File("written.bin");
    JDFileAccess file;
    ASSERT_TRUE(file.OpenWrite(path, true));
    EXPECT_FALSE(file.IsMapped());
    Bytes expected = Pattern(9000, 1);
    ASSERT_TRUE(file.Write(0, expected.data(), expected.size()));
    EXPECT_EQ(file.Size(), 9000u);

    Bytes all(9000);
    ASSERT_TRUE(file.Read(0, all.data(), all.size()));  // every page now cached
    EXPECT_EQ(all, expected);

    const Bytes patch = Pattern(300, 77);
    ASSERT_TRUE(file.Write(4000, patch.data(), patch.size()));  // spans the page boundary at 4096
    std::copy(patch.begin(), patch.end(), expected.begin() + 4000);
    // Past the old end, leaving a hole: the old last page must not keep its old, short view.
    const Bytes tail = Pattern(10, 200);
    ASSERT_TRUE(file.Write(12000, tail.data(), tail.size()));
    expected.resize(12010, 0);
    std::copy(tail.begin(), tail.end(), expected.begin() + 12000);
    EXPECT_EQ(file.Size(), 12010u);

    all.assign(12010, 0xEE);
    ASSERT_TRUE(file.Read(0, all.data(), all.size()));
    EXPECT_EQ(all, expected);
    ASSERT_TRUE(file.WriteZeros(12010, 5000));
    EXPECT_EQ(file.Size(), 17010u);
    ASSERT_TRUE(file.Close());
    expected.resize(17010, 0);
    EXPECT_EQ(ReadAll(path), expected);

    // Opened again for update: the length is taken from the file, nothing is truncated.
    JDFileAccess again;
    ASSERT_TRUE(again.OpenWrite(path, false));
    EXPECT_EQ(again.Size(), 17010u);
}

class MappedDictionaryTest : public ::testing::Test {
protected:
    std::string Build(uint32_t flags)
    {
        const std::string base = dir.File("dict");
        JDFile file;
        EXPECT_TRUE(file.Open(base, "w", flags, true, 0));
        for (int i = 0; i < 40; ++i) {
            JDRecord record(&file.CodeTable());
            record.SetKey(Key(i).c_str());
            if (i % 5 == 0)
                record.AddHeadword((Key(i) + "v").c_str());
            std::vector<uint8_t> body;
            file.CodeTable().EncodeCode(JDCodeYakuBegin, body);
            JDEncodeString("translation " + std::to_string(i), body);
            record.SetBody(body);
            EXPECT_TRUE(file.AddRecord(record));
        }
        EXPECT_TRUE(file.Close());
        return base;
    }

    static std::string Key(int i) { return "k" + std::to_string(i % 7) + std::string(static_cast<size_t>(i % 4), 'a'); }

    // Everything a reader sees of a dictionary: whether and how it opened, and the answers of exact
    // and prefix look-ups for every key (with record contents).
    static std::vector<std::string> Observe(const std::string& base)
    {
        std::vector<std::string> seen;
        JDFile file;
        const bool opened = file.Open(base, "r", 0, true, 0);
        seen.push_back("open " + std::to_string(opened) + " " + std::to_string(file.ErrorCode()));
        if (!opened)
            return seen;
        for (int i = 0; i < 40; ++i) {
            for (const std::string& text : {Key(i), Key(i) + "zz"}) {
                JDQuery exact(text, 0);
                while (auto r = file.FindExact(exact))
                    seen.push_back("= " + text + " " + r->key + " " + std::string(r->body.begin(), r->body.end()));
                JDQuery prefix(text, 0);
                while (auto r = file.FindPrefixes(prefix))
                    seen.push_back("< " + text + " " + r->key + " " + std::to_string(prefix.LastHitValue()));
            }
        }
        int32_t headwords = 0;
        int32_t translations = 0;
        seen.push_back("count " + std::to_string(file.CountRecords(headwords, translations)) + " " +
                       std::to_string(headwords) + " " + std::to_string(translations));
        return seen;
    }

    FakeCodeRegistry registry;
    DictTempDir dir;
};

// Cut and bit-flipped copies of the value file and of both index kinds: the mapped path refuses
// or answers exactly as the file path does, and never reads past the end of a file.
TEST_F(MappedDictionaryTest, DamagedCopiesAnswerAlikeOnBothPaths)
{
    for (uint32_t index : {JDFile::kIndexPatricia, JDFile::kIndexHash}) {
        const std::string base = Build(index);
        const std::string extension = index == JDFile::kIndexPatricia ? ".idp" : ".idx";
        {
            const MappingScope scope(true);
            JDFile mapped;
            ASSERT_TRUE(mapped.Open(base, "r", 0, true, 0));
            EXPECT_EQ(mapped.ValueFile().IsMapped(), true);
        }
        for (const std::string& ending : {std::string(".jdc"), extension}) {
            const std::string path = base + ending;
            const Bytes good = ReadAll(path);
            int compared = 0;
            // The magic and the header fields that are read, some twenty positions spread over the
            // nodes or records, and the last bytes of the file.
            std::vector<ByteRange> ranges = {{0, 1}, {6, 10}, {good.size() - 3, good.size()}};
            const bool value = ending == ".jdc";
            if (value) {
                for (size_t at : {85, 89, 94, 1028, 1030, 1032})
                    ranges.push_back({at, at + 1});
            }
            const size_t first = value ? 33792 : 1024;
            for (size_t at = first; at + 3 < good.size(); at += std::max<size_t>(1, (good.size() - first) / 20))
                ranges.push_back({at, at + 1});
            ForEachDamagedCopy(good, ranges, [&](const Bytes& damaged) {
                WriteAll(path, damaged);
                std::vector<std::string> onMap;
                std::vector<std::string> onFile;
                {
                    const MappingScope scope(true);
                    onMap = Observe(base);
                }
                {
                    const MappingScope scope(false);
                    onFile = Observe(base);
                }
                ASSERT_EQ(onMap, onFile) << ending << " size " << damaged.size();
                ++compared;
            });
            WriteAll(path, good);
            EXPECT_GT(compared, 30);
        }
        const std::vector<std::string> intact = Observe(base);
        EXPECT_EQ(intact.front(), "open 1 0");
        EXPECT_GT(intact.size(), 80u);
        for (const char* ending : {".jdc", ".idp", ".idx"})
            fs::remove(base + ending);
    }
}

// While a dictionary is open for reading (mapped), nothing that opens through the engine may
// shrink its files under it: creating it anew and rebuilding its index are refused with the
// access error, writers that only append still get in, and the reader keeps answering.
TEST_F(MappedDictionaryTest, ReadersKeepTruncatingOpenersOut)
{
    const std::string base = Build(JDFile::kIndexPatricia);
    const std::vector<std::string> before = Observe(base);
    {
        JDFile reader;
        ASSERT_TRUE(reader.Open(base, "r", 0, true, 0));

        JDFile creator;
        EXPECT_FALSE(creator.Open(base, "w", 0, true, 0));
        EXPECT_EQ(creator.ErrorCode(), -2006);
        EXPECT_FALSE(JDFile::RebuildIndex(base, 0, JDFile::kPatriciaIndex));
        EXPECT_FALSE(JDFile::RebuildIndex(base, 0, JDFile::kHashIndex));
        EXPECT_FALSE(fs::exists(base + ".idx"));
        std::FILE* raw = OpenSharedFile(base + ".jdc", "w+b", FileShare::All);
        EXPECT_EQ(raw, nullptr);
        if (raw != nullptr)
            std::fclose(raw);

        JDFile updater;
        ASSERT_TRUE(updater.Open(base, "u", 0, true, 0));
        JDRecord record(&updater.CodeTable());
        record.SetKey("added");
        EXPECT_TRUE(updater.AddRecord(record));
        EXPECT_TRUE(updater.Close());

        JDQuery query(Key(3), 0);
        EXPECT_NE(reader.FindExact(query), nullptr);
        EXPECT_EQ(fs::file_size(base + ".jdc") > 0, true);
    }
    // Once the reader is gone the dictionary can be rebuilt and created anew.
    EXPECT_TRUE(JDFile::RebuildIndex(base, 0, JDFile::kPatriciaIndex));
    std::vector<std::string> after = Observe(base);
    EXPECT_EQ(after.size(), before.size());
    JDFile creator;
    EXPECT_TRUE(creator.Open(base, "w", 0, true, 0));
}

}  // namespace
