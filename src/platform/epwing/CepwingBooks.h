#pragma once

// The EPWING books of a folder, read through libeb: every subbook with a word index is searched for
// entries whose index word begins with a keyword. Books come from outside, so everything read from
// them is bounded (entries per subbook, bytes per entry) and a book that libeb refuses is skipped.
// Not thread-safe: one object is used by one thread at a time.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One entry found, in UTF-8: the title of its subbook, its heading and its text (the text of a
// book begins with the headword line).
struct DepwingEntry {
    std::string title;
    std::string heading;
    std::string text;
};

class CepwingBooks {
public:
    static constexpr size_t kMaxEntriesPerSubbook = 50;
    static constexpr size_t kMaxTextBytes = 16 * 1024;

    CepwingBooks();
    ~CepwingBooks();
    CepwingBooks(const CepwingBooks&) = delete;
    CepwingBooks& operator=(const CepwingBooks&) = delete;

    // Forgets the books held and binds those of folder: the folder itself when it holds a catalog,
    // else each folder in it that does, in name order. Returns the number of books bound.
    size_t Open(const std::string& folder);
    size_t BookCount() const;

    // Entries whose index word begins with keyword (UTF-8, blanks at both ends cut), book by book
    // and subbook by subbook, each entry once. Empty for an empty keyword, one that is longer than
    // a book's index words or one no book holds.
    std::vector<DepwingEntry> Lookup(std::string_view keyword);

private:
    struct Book;
    std::vector<std::unique_ptr<Book>> m_books;
};
