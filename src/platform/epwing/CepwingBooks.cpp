/*
 * Searches EPWING books through libeb and returns the entries found as UTF-8. Open binds a folder,
 * or else its subfolders, into Book objects that each hold one libeb handle and the code page of
 * its text. Lookup passes the keyword to each Book in turn, which converts it to the book's code,
 * searches its subbooks and reads heading and text for each hit. libeb keeps the current subbook
 * and reading position in the handle, so the order of select, search, seek and read matters.
 */
#include "epwing/CepwingBooks.h"

#include <eb/eb.h>
#include <eb/error.h>
#include <eb/text.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

#include "codepage/CodePage.h"
#include "epwing/EpwingText.h"

namespace fs = std::filesystem;

namespace {

// A character the book draws from its own font (gaiji) has no code: a placeholder keeps its place.
EB_Error_Code narrowGaiji(EB_Book* book, EB_Appendix*, void*, EB_Hook_Code, int, const unsigned int*)
{
    return eb_write_text_string(book, "?");
}

EB_Error_Code wideGaiji(EB_Book* book, EB_Appendix*, void*, EB_Hook_Code, int, const unsigned int*)
{
    return eb_write_text_string(book, "\xA2\xAE");  // 〓 in EUC-JP
}

void initializeLibrary()
{
    // Each CepwingBooks constructor comes through here; call_once lets the library start only
    // once, also when objects are made on several threads.
    static std::once_flag once;
    std::call_once(once, [] { eb_initialize_library(); });
}

bool samePosition(const EB_Position& a, const EB_Position& b)
{
    return a.page == b.page && a.offset == b.offset;
}

}  // namespace

// Owns one libeb handle from initialize to finalize. It is not copyable, since two objects would
// finalize the same handle.
struct CepwingBooks::Book {
    EB_Book book;
    unsigned codePage = codepage::kEUCJP;

    Book() { eb_initialize_book(&book); }
    ~Book() { eb_finalize_book(&book); }
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    bool Bind(const std::string& path)
    {
        if (eb_bind(&book, path.c_str()) != EB_SUCCESS)
            return false;
        EB_Character_Code code = EB_CHARCODE_INVALID;
        if (eb_character_code(&book, &code) != EB_SUCCESS)
            return false;
        // Each code other than ISO 8859-1 is handled as EUC-JP. Keywords going in and texts coming
        // out are both converted by this choice.
        codePage = code == EB_CHARCODE_ISO8859_1 ? codepage::kLatin1 : codepage::kEUCJP;
        return true;
    }

    std::string ToUtf8(std::string_view bytes) const
    {
        std::string out;
        codepage::Convert(codePage, codepage::kUTF8, bytes, out);
        return out;
    }

    // The text (or heading) at position, at most kMaxTextBytes and cut at a character boundary;
    // empty when libeb cannot read it.
    std::string Read(const EB_Position& position, bool heading, EB_Hookset& hooks)
    {
        if (eb_seek_text(&book, &position) != EB_SUCCESS)
            return {};
        std::string bytes;
        // libeb may end what it writes with a NUL: it gets one byte less than the chunk holds.
        char chunk[1024];
        // A pass adds at most 1023 bytes, so the last one may overshoot: 16 full passes give
        // 16368, still under 16384, and a 17th can reach 17391. The resize after the loop cuts
        // that back.
        while (bytes.size() < kMaxTextBytes) {
            ssize_t length = 0;
            const EB_Error_Code error = heading
                ? eb_read_heading(&book, nullptr, &hooks, nullptr, sizeof chunk - 1, chunk, &length)
                : eb_read_text(&book, nullptr, &hooks, nullptr, sizeof chunk - 1, chunk, &length);
            if (error != EB_SUCCESS || length <= 0)
                break;
            bytes.append(chunk, std::min(static_cast<size_t>(length), sizeof chunk - 1));
        }
        // The cut comes before the conversion, so the limit counts bytes in the book's code. The
        // UTF-8 can be longer: a kanji of two bytes in EUC-JP takes three.
        bytes.resize(epwing::CharBoundary(codePage, bytes, kMaxTextBytes));
        return ToUtf8(bytes);
    }

    // Appends the entries of every subbook with a word index whose index word begins with keyword.
    void Search(std::string_view keyword, EB_Hookset& hooks, std::vector<DepwingEntry>& entries)
    {
        std::string word;
        bool replaced = false;
        codepage::Convert(codepage::kUTF8, codePage, keyword, word, &replaced);
        // A word the book's characters cannot spell is in none of its indexes.
        if (replaced || word.empty() || word.size() > EB_MAX_WORD_LENGTH)
            return;
        EB_Subbook_Code subbooks[EB_MAX_SUBBOOKS];
        int subbookCount = 0;
        if (eb_subbook_list(&book, subbooks, &subbookCount) != EB_SUCCESS)
            return;
        // The count bounds a loop over a fixed array, so it is held to the array's size whatever
        // the library reports.
        subbookCount = std::clamp(subbookCount, 0, EB_MAX_SUBBOOKS);
        for (int s = 0; s < subbookCount; ++s) {
            // Selecting the subbook makes it the current one, which SearchSubbook relies on for
            // its search, title and reads.
            if (eb_set_subbook(&book, subbooks[s]) == EB_SUCCESS && eb_have_word_search(&book))
                SearchSubbook(word, hooks, entries);
        }
    }

    // The same in the current subbook, word in the book's code.
    void SearchSubbook(const std::string& word, EB_Hookset& hooks, std::vector<DepwingEntry>& entries)
    {
        if (eb_search_word(&book, word.c_str()) != EB_SUCCESS)
            return;
        EB_Hit hits[kMaxEntriesPerSubbook];
        int hitCount = 0;
        if (eb_hit_list(&book, static_cast<int>(kMaxEntriesPerSubbook), hits, &hitCount) != EB_SUCCESS)
            return;
        hitCount = std::clamp(hitCount, 0, static_cast<int>(kMaxEntriesPerSubbook));
        // Zeroed first, so the title is empty if libeb writes nothing, and the last byte is set
        // afterwards so that the string always ends inside the array.
        char title[EB_MAX_TITLE_LENGTH + 1] = {};
        eb_subbook_title(&book, title);
        title[EB_MAX_TITLE_LENGTH] = '\0';
        const std::string titleText = ToUtf8(title);
        for (int h = 0; h < hitCount; ++h) {
            // Several index words of one entry lead to the same text.
            const bool seen = std::any_of(hits, hits + h, [&](const EB_Hit& earlier) {
                return samePosition(earlier.text, hits[h].text);
            });
            if (seen)
                continue;
            DepwingEntry entry;
            entry.title = titleText;
            entry.heading = Read(hits[h].heading, true, hooks);
            entry.text = Read(hits[h].text, false, hooks);
            entries.push_back(std::move(entry));
        }
    }
};

CepwingBooks::CepwingBooks() { initializeLibrary(); }

// Defined here because destroying the unique_ptr elements needs the complete Book, which the
// header only declares.
CepwingBooks::~CepwingBooks() = default;

size_t CepwingBooks::Open(const std::string& folder)
{
    // The old books go before the folder is checked, so an empty or missing folder leaves none
    // bound.
    m_books.clear();
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        return 0;
    auto bind = [this](const std::string& path) {
        // When the bind fails, the book is destroyed on return and its destructor finalizes the
        // handle.
        auto book = std::make_unique<Book>();
        if (!book->Bind(path))
            return false;
        m_books.push_back(std::move(book));
        return true;
    };
    // A folder that is itself a book ends the search; its subfolders are then not tried.
    if (bind(folder))
        return m_books.size();
    // Directory iteration has no fixed order. The set sorts the paths, which keeps the order of
    // books, and so of the entries found, the same from run to run.
    std::set<std::string> children;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError))
            children.insert(it->path().string());
    }
    for (const std::string& child : children)
        bind(child);
    return m_books.size();
}

size_t CepwingBooks::BookCount() const { return m_books.size(); }

std::vector<DepwingEntry> CepwingBooks::Lookup(std::string_view keyword)
{
    std::vector<DepwingEntry> entries;
    keyword = epwing::Trim(keyword);
    if (keyword.empty())
        return entries;
    EB_Hookset hooks;
    eb_initialize_hookset(&hooks);
    // The EB_HOOK_NULL element ends the list for eb_set_hooks, which is given no count.
    const EB_Hook gaiji[] = {
        {EB_HOOK_NARROW_FONT, narrowGaiji},
        {EB_HOOK_WIDE_FONT, wideGaiji},
        {EB_HOOK_NULL, nullptr},
    };
    eb_set_hooks(&hooks, gaiji);
    for (const std::unique_ptr<Book>& book : m_books)
        book->Search(keyword, hooks, entries);
    return entries;
}
