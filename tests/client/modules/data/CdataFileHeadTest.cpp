#include "modules/data/CdataFileHead.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataMLang.h"

#include "FileTestSupport.h"

#include <cerrno>
#include <cstdint>
#include <iterator>
#include <optional>

namespace {

using filetest::FileTest;
using filetest::kSjisSentence;
namespace fs = std::filesystem;
using CdataFileHead::kHeadBytes;

class CdataFileHeadTest : public FileTest {
protected:
    // Bytes that differ with their position, so that a piece read from a wrong offset shows.
    static std::string Numbered(size_t size)
    {
        std::string bytes;
        for (size_t i = 0; bytes.size() < size; ++i)
            bytes += std::to_string(i) + (i % 7 == 0 ? "\n" : " ");
        bytes.resize(size);
        return bytes;
    }
    static std::string Streamed(const fs::path& path)
    {
        CdataFileHead::Stream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(CdataFileHeadTest, AStreamGivesTheWholeFileWithAndWithoutAScope)
{
    for (size_t size : {size_t{0}, size_t{100}, kHeadBytes - 1, kHeadBytes, kHeadBytes + 1, 3 * kHeadBytes + 5}) {
        const fs::path path = Write("numbers.txt", Numbered(size));
        const std::string bytes = Read(path);
        EXPECT_EQ(Streamed(path), bytes) << size << " bytes without a scope";
        CdataFileHead::Scope scope(path);
        EXPECT_EQ(Streamed(path), bytes) << size << " bytes in a scope";
        EXPECT_EQ(Streamed(path), bytes) << size << " bytes in a scope, read again";
    }
}

TEST_F(CdataFileHeadTest, ReadGivesTheAskedBeginningAndTheSize)
{
    const std::string bytes = Numbered(2 * kHeadBytes + 3);
    const fs::path path = Write("numbers.txt", bytes);
    for (bool scoped : {false, true}) {
        std::optional<CdataFileHead::Scope> scope;
        if (scoped)
            scope.emplace(path);
        for (size_t length : {size_t{0}, size_t{4096}, kHeadBytes, kHeadBytes + 1, bytes.size() + 10, SIZE_MAX}) {
            std::string read = "left over";
            uintmax_t size = 0;
            ASSERT_TRUE(CdataFileHead::Read(path, length, read, size));
            EXPECT_EQ(read, bytes.substr(0, length)) << length << (scoped ? " in a scope" : "");
            EXPECT_EQ(size, bytes.size());
        }
    }
}

// Within a scope the file's beginning is what it was at the first read; only the part beyond it
// comes from the file as it is. Without a scope every read sees the file anew.
TEST_F(CdataFileHeadTest, AScopeReadsTheBeginningOnce)
{
    const std::string first = Numbered(kHeadBytes + 100);
    const fs::path path = Write("numbers.txt", first);
    std::string read;
    uintmax_t size = 0;
    {
        CdataFileHead::Scope scope(path);
        ASSERT_TRUE(CdataFileHead::Read(path, 10, read, size));
        std::string second = first;
        second.replace(0, 5, "ABCDE");
        second.back() = 'Z';
        Write("numbers.txt", second);
        ASSERT_TRUE(CdataFileHead::Read(path, 4096, read, size));
        EXPECT_EQ(read, first.substr(0, 4096));
        const std::string streamed = Streamed(path);
        EXPECT_EQ(streamed.substr(0, kHeadBytes), first.substr(0, kHeadBytes));
        EXPECT_EQ(streamed.back(), 'Z');
        // Another file is read as it is.
        const fs::path other = Write("other.txt", "other");
        ASSERT_TRUE(CdataFileHead::Read(other, 100, read, size));
        EXPECT_EQ(read, "other");
    }
    ASSERT_TRUE(CdataFileHead::Read(path, 5, read, size));
    EXPECT_EQ(read, "ABCDE");
}

TEST_F(CdataFileHeadTest, MissingFilesAndFoldersFailAsFileStreamsDo)
{
    const fs::path missing = root / "missing.txt";
    const fs::path folder = root / "folder.txt";
    fs::create_directories(folder);
    for (bool scoped : {false, true}) {
        std::optional<CdataFileHead::Scope> scopeOfMissing, scopeOfFolder;
        if (scoped) {
            scopeOfMissing.emplace(missing);
            scopeOfFolder.emplace(folder);
        }
        std::string read = "left over";
        uintmax_t size = 0;
        errno = 0;
        EXPECT_FALSE(CdataFileHead::Read(missing, 100, read, size));
        EXPECT_EQ(errno, ENOENT);
        EXPECT_EQ(read, "");
        EXPECT_TRUE(CdataFileHead::Stream(missing).fail());

        // A folder opens for reading and fails at its first read.
        CdataFileHead::Stream in(folder);
        EXPECT_FALSE(in.fail());
        EXPECT_EQ(in.get(), std::char_traits<char>::eof());
        EXPECT_TRUE(in.bad()) << (scoped ? "in a scope" : "without a scope");
    }
}

// The checks of an open agree with the file when their reading goes past the kept beginning: comma
// pairs whose last records lie beyond it, and a detection of the whole file.
TEST_F(CdataFileHeadTest, ChecksInAScopeReadOnPastTheBeginning)
{
    std::string pairs;
    for (int i = 0; i < 50; ++i)
        pairs += "\"" + std::string(1000, 'a') + "\",b\n";
    const fs::path path = Write("pairs.txt", pairs);
    const fs::path text = Write("text.txt", std::string(2 * kHeadBytes, 'a') + kSjisSentence);
    for (bool scoped : {false, true}) {
        std::optional<CdataFileHead::Scope> scope, textScope;
        if (scoped) {
            scope.emplace(path);
            textScope.emplace(text);
        }
        EXPECT_EQ(CdataFileType::SniffCsvKind(path), CdataFileType::kCsv);
        CdataMLang mlang;
        mlang.Create(text, 0);
        int32_t first = 0, second = 0;
        mlang.Detect(first, second);
        EXPECT_EQ(first, 932) << (scoped ? "in a scope" : "without a scope");
        EXPECT_EQ(mlang.GetFileSize(), static_cast<int32_t>(2 * kHeadBytes + kSjisSentence.size()));
    }
}

}  // namespace
