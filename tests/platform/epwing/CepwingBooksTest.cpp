/*
 * Opens EPWING books through CepwingBooks and compares what Lookup returns with the known content
 * of a small test book, a book with one very long entry, and copies built in temporary folders.
 * Open binds the books of a folder and returns how many it bound, then Lookup searches the books
 * held at that moment, so each test opens before it looks up. The last test feeds deliberately
 * broken copies through the same two calls and checks only the size limits and that some look-ups
 * still answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "epwing/CepwingBooks.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBook = EPWING_TEST_BOOK;

// Keeps look-up order and duplicates, so one vector comparison checks count, order and spelling
// together.
std::vector<std::string> headings(const std::vector<DepwingEntry>& entries)
{
    std::vector<std::string> out;
    for (const DepwingEntry& entry : entries)
        out.push_back(entry.heading);
    return out;
}

// fs::copy puts the contents of kBook straight into the target, not into a subfolder, and would
// not create missing parent folders itself.
void copyBook(const fs::path& to)
{
    fs::create_directories(to);
    fs::copy(kBook, to, fs::copy_options::recursive);
}

TEST(CepwingBooks, ThreeEntryBookAnswersByIndexWordPrefix)
{
    CepwingBooks books;
    ASSERT_EQ(books.Open(kBook.string()), 1u);
    struct Case {
        const char* keyword;
        std::vector<std::string> found;
    };
    // Matching goes one way: "app" finds the longer "apple", but "applesauce" does not fall back
    // to the shorter word. Keywords that are empty after trimming find nothing instead of matching
    // each entry as a prefix.
    const Case cases[] = {
        {"辞書", {"辞書"}},
        {"翻", {"翻訳"}},
        {"apple", {"apple"}},
        {"app", {"apple"}},
        {"APPLE", {"apple"}},  // the book's index folds letter case
        {" \tapple\t ", {"apple"}},
        {"applesauce", {}},
        {"banana", {}},
        {"", {}},
        {" \t", {}},
        {"한국", {}},  // no character the book can spell
    };
    for (const Case& c : cases)
        EXPECT_EQ(headings(books.Lookup(c.keyword)), c.found) << c.keyword;
}

TEST(CepwingBooks, EntryCarriesItsTitleAndText)
{
    CepwingBooks books;
    ASSERT_EQ(books.Open(kBook.string()), 1u);
    const std::vector<DepwingEntry> entries = books.Lookup("翻訳");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].title, "テスト辞書");
    EXPECT_EQ(entries[0].text, "翻訳\ntranslation\nthe act of translating\n");
    EXPECT_EQ(books.Lookup("apple")[0].text, "apple\nりんご\n");
}

TEST(CepwingBooks, AWordLongerThanAnIndexWordFindsNothing)
{
    CepwingBooks books;
    ASSERT_EQ(books.Open(kBook.string()), 1u);
    EXPECT_TRUE(books.Lookup(std::string(300, 'a')).empty());
    // Ninety lead bytes with no continuation bytes are invalid UTF-8, and the valid word behind
    // them must not be found either.
    EXPECT_TRUE(books.Lookup(std::string(90, '\xE3') + "辞書").empty());  // not UTF-8 at all
}

TEST(CepwingBooks, LongEntryIsCutAtACharacterWithinItsBound)
{
    CepwingBooks books;
    ASSERT_EQ(books.Open(EPWING_LONG_BOOK), 1u);
    const std::vector<DepwingEntry> entries = books.Lookup("long");
    ASSERT_EQ(entries.size(), 1u);
    const std::string& text = entries[0].text;
    // rfind from position 0 can match only at the start, so this is a prefix test.
    ASSERT_EQ(text.rfind("long\nxyあああ", 0), 0u) << text.substr(0, 40);
    // "long\nxy" and 8,188 two-byte characters fill 16,383 of the 16,384 bytes read.
    EXPECT_EQ(text.size(), 7 + 8188 * 3);
    // Each two-byte character becomes three bytes in UTF-8, which gives 7 + 24,564 = 24,571 bytes
    // above. The one byte left under the limit is half a character, and decoding it could yield
    // U+FFFD, the bytes searched for here.
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << "a character was split";
}

TEST(CepwingBooks, FolderOfBooksBindsEachBookInIt)
{
    TestFolder folder("epwing-books");
    copyBook(folder.Path() / "b-second");
    copyBook(folder.Path() / "a-first");
    fs::create_directories(folder.Path() / "not-a-book");
    std::ofstream(folder.Path() / "readme.txt") << "a file, not a book\n";

    CepwingBooks books;
    EXPECT_EQ(books.Open(folder.Path().string()), 2u);
    // Both copies hold the same entry, and both answers are kept.
    EXPECT_EQ(headings(books.Lookup("apple")), (std::vector<std::string>{"apple", "apple"}));

    EXPECT_EQ(books.Open((folder.Path() / "a-first").string()), 1u) << "a book's own folder";
    EXPECT_EQ(books.Open((folder.Path() / "missing").string()), 0u);
    EXPECT_TRUE(books.Lookup("apple").empty()) << "a failed open forgets the books held";
    EXPECT_EQ(books.Open(""), 0u);
}

// Books come from outside: damaged ones are refused or read within bounds, never past a buffer
// (the sanitizers watch every byte this code writes).
TEST(CepwingBooks, DamagedBooksAreReadWithinBounds)
{
    std::ifstream in(kBook / "TEST" / "data" / "honmon", std::ios::binary);
    const std::string honmon((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ifstream catalogIn(kBook / "catalogs", std::ios::binary);
    const std::string catalogs((std::istreambuf_iterator<char>(catalogIn)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(honmon.empty());
    ASSERT_FALSE(catalogs.empty());

    // The fixed seed repeats the same damage on each run. The variants share this generator, so
    // adding or reordering draws changes all the later ones.
    std::mt19937 random(84);
    // Takes the bytes by value, leaving the originals intact. They must not be empty, because
    // size() - 1 would wrap around.
    auto damaged = [&](std::string bytes, int flips) {
        std::uniform_int_distribution<size_t> at(0, bytes.size() - 1);
        for (int i = 0; i < flips; ++i)
            bytes[at(random)] = static_cast<char>(random());
        return bytes;
    };
    struct Variant {
        std::string name;
        std::string catalogs;
        std::string honmon;
    };
    std::vector<Variant> variants = {
        {"empty text", catalogs, ""},
        {"text cut in its index", catalogs, honmon.substr(0, 2048 + 100)},
        {"text cut before its last page", catalogs, honmon.substr(0, honmon.size() - 2048)},
        {"text all 0xFF", catalogs, std::string(honmon.size(), '\xFF')},
        {"empty catalog", "", honmon},
        {"catalog cut", catalogs.substr(0, 20), honmon},
        {"catalog all 0xFF", std::string(catalogs.size(), '\xFF'), honmon},
    };
    // The number of flips cycles from 1 to 8: i = 7 gives 8 and i = 8 gives 1 again.
    for (int i = 0; i < 40; ++i)
        variants.push_back({"text flipped " + std::to_string(i), catalogs, damaged(honmon, 1 + i % 8)});
    for (int i = 0; i < 10; ++i)
        variants.push_back({"catalog flipped " + std::to_string(i), damaged(catalogs, 1 + i % 4), honmon});

    TestFolder folder("epwing-damaged");
    int answered = 0;
    for (const Variant& variant : variants) {
        const fs::path book = folder.Path() / "book";
        fs::remove_all(book);
        fs::create_directories(book / "TEST" / "data");
        // The temporary stream closes at the end of its statement, so the bytes are written out
        // before Open reads them.
        std::ofstream(book / "catalogs", std::ios::binary) << variant.catalogs;
        std::ofstream(book / "TEST" / "data" / "honmon", std::ios::binary) << variant.honmon;
        CepwingBooks books;
        // The result is ignored because refusing a damaged book and opening it are both accepted;
        // Lookup has to cope after either.
        books.Open(book.string());
        for (const char* keyword : {"辞書", "a", "apple", "翻訳"}) {
            const std::vector<DepwingEntry> entries = books.Lookup(keyword);
            answered += entries.empty() ? 0 : 1;
            for (const DepwingEntry& entry : entries) {
                EXPECT_LE(entry.text.size(), CepwingBooks::kMaxTextBytes * 3) << variant.name;
                EXPECT_LE(entry.heading.size(), CepwingBooks::kMaxTextBytes * 3) << variant.name;
            }
        }
    }
    // Damage that misses the index and the entries leaves the book readable.
    EXPECT_GT(answered, 0);
}

}  // namespace
