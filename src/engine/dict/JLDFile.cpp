/*
 * Keeps text entries under string keys in an indexed-sequential file, with the code table stored
 * as one more entry. Opening tries a list of mode letters in turn and then loads the code table.
 * Each successful write or delete is followed by a flush and a reload of that table, so memory
 * follows the file. A failed flush closes the store, after which operations fail until it is
 * opened again.
 */
#include "dict/JLDFile.h"

#include "isam/IsamFile.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kPageSize = 4096;
constexpr int kDirectoryCapacity = 4096;
constexpr int kKeyAreaCapacity = 4096;
// ToText and FromText must be given the same separator, or a stored table cannot be split back
// into its names.
constexpr char kCodeSeparator = '\x08';
constexpr const char* kExtension = ".jld";

int JLDKeyLength(const char* key)
{
    // The terminating zero counts as part of the key.
    return static_cast<int>(std::strlen(key)) + 1;
}

// Bytes are compared unsigned, so 0x83 sorts after 0x41 (131 - 65 = 66). The file's index is
// ordered by this result; another order would make keys in existing stores impossible to find
// reliably.
int JLDKeyCompare(const char* key, const char* stored)
{
    const auto* a = reinterpret_cast<const unsigned char*>(key);
    const auto* b = reinterpret_cast<const unsigned char*>(stored);
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return int(*a) - int(*b);
}

bool EndsWithExtension(const std::string& path)
{
    return path.size() >= 4 && path.compare(path.size() - 4, 4, kExtension) == 0;
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

// For "words" an existing "words.jld" wins, then an existing "words"; when neither is there the
// answer is "words.jld", the name a new store gets.
std::string ResolvePath(const std::string& path)
{
    if (EndsWithExtension(path)) {
        return path;
    }
    const std::string withExtension = path + kExtension;
    if (Exists(withExtension) || !Exists(path)) {
        return withExtension;
    }
    return path;
}

int OpenIsam(const std::string& path, int options)
{
    return isam_open(options, path.c_str(), nullptr, kPageSize, JLDKeyLength, JLDKeyCompare, kDirectoryCapacity,
                     kKeyAreaCapacity, 0);
}

int ShareOptions(int shareFlags)
{
    // Bit 0 takes precedence: flags 3 deny writing, not all access.
    if ((shareFlags & 1) != 0) {
        return ISAM_DENY_WRITE;
    }
    if ((shareFlags & 2) != 0) {
        return ISAM_DENY_ALL;
    }
    return 0;
}

// A regular file that opens as an indexed-sequential file.
bool IsStoreFile(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return false;
    }
    // The trial open is read-only and closed at once, so the file is tested without being changed.
    const int handle = OpenIsam(path, ISAM_UNIQUE | ISAM_READONLY);
    if (handle < 0) {
        return false;
    }
    isam_close(handle);
    return true;
}

bool RemoveFile(const std::string& path, bool missingIsSuccess)
{
    std::error_code ec;
    // remove answers false without an error when the file was missing; the flag decides how that
    // case counts.
    if (fs::remove(path, ec)) {
        return true;
    }
    return !ec && missingIsSuccess;
}

}  // namespace

JLDFile::~JLDFile()
{
    Close();
}

bool JLDFile::Open(const std::string& path, const std::string& modes, int shareFlags)
{
    // A store opened before is closed even if the new open fails. The letters are tried in order
    // and the first success ends the loop: "uw" updates a store that opens and creates one that is
    // missing, but fails on one that exists and cannot be opened.
    Close();
    m_path = ResolvePath(path);
    m_shareFlags = shareFlags;
    bool updateTried = false;
    for (char letter : modes) {
        // After 'u' a 'w' only creates a missing store: a damaged one is not wiped.
        if (letter == 'w' && updateTried && Exists(m_path)) {
            continue;
        }
        if (OpenWithLetter(letter, shareFlags)) {
            LoadCodeTable();
            return true;
        }
        updateTried = updateTried || letter == 'u';
    }
    return false;
}

bool JLDFile::OpenWithLetter(char letter, int shareFlags)
{
    if (letter == 'u') {
        // The read-only probe makes a missing or unreadable store fail here, before the open for
        // writing can touch it.
        const int probe = OpenIsam(m_path, ISAM_UNIQUE | ISAM_READONLY);
        if (probe < 0) {
            return false;
        }
        isam_close(probe);
    }
    int options = ISAM_UNIQUE | ShareOptions(shareFlags);
    if (letter == 'r') {
        options |= ISAM_READONLY;
    } else if (letter == 'w') {
        options |= ISAM_TRUNCATE;
    }
    const int handle = OpenIsam(m_path, options);
    if (handle < 0) {
        return false;
    }
    // The handle and read-only flag change only after a successful open.
    m_handle = handle;
    m_readOnly = letter == 'r';
    return true;
}

void JLDFile::LoadCodeTable()
{
    // The old table object is destroyed at each reload, so a pointer to it must not be kept across
    // a write. Without a stored table the pointer stays null, which CreateCodeTable relies on.
    m_codeTable.reset();
    std::string text;
    if (ReadEntry(kCodeKey, text)) {
        m_codeTable = std::make_unique<JDCodeTable>();
        m_codeTable->FromText(text, kCodeSeparator);
    }
}

bool JLDFile::Close()
{
    m_codeTable.reset();
    if (m_handle < 0) {
        return false;
    }
    const int rc = isam_close(m_handle);
    // The handle is given up even when closing reports an error, so it is not closed twice.
    // Closing with nothing open answers false.
    m_handle = -1;
    return rc == 0;
}

bool JLDFile::ReadEntry(const std::string& key, std::string& text)
{
    if (m_handle < 0) {
        return false;
    }
    // The extra zero byte ends the text even if a record fills kMaxRecord without a terminator.
    std::vector<char> buffer(kMaxRecord + 1, 0);
    int size = kMaxRecord;
    int offset = 0;
    if (isam_read(m_handle, key.c_str(), &size, buffer.data(), &offset) != 1) {
        return false;
    }
    text.assign(buffer.data());
    return true;
}

bool JLDFile::WriteEntry(const std::string& key, const std::string& text)
{
    if (m_handle < 0 || m_readOnly) {
        return false;
    }
    // The text counts up to its first zero byte and is stored with its terminator, so at most
    // kMaxRecord - 1 characters fit.
    const std::size_t length = std::strlen(text.c_str());
    if (length + 1 > static_cast<std::size_t>(kMaxRecord)) {
        return false;
    }
    int offset = 0;
    if (isam_write(m_handle, key.c_str(), static_cast<int>(length + 1), text.c_str(), &offset) != 0) {
        return false;
    }
    return Commit();
}

bool JLDFile::DeleteEntry(const std::string& key)
{
    if (m_handle < 0 || m_readOnly) {
        return false;
    }
    // Success is 1 here but 0 for isam_write, so the two tests must not be made alike.
    if (isam_delete(m_handle, key.c_str()) != 1) {
        return false;
    }
    return Commit();
}

bool JLDFile::CreateCodeTable()
{
    if (m_handle < 0 || m_readOnly || m_codeTable != nullptr) {
        return false;
    }
    JDCodeTable table;
    table.Reset(true);
    std::string text;
    table.ToText(text, kCodeSeparator);
    // WriteEntry commits and so reloads the table from the file; the second test confirms that the
    // stored entry could be read back.
    return WriteEntry(kCodeKey, text) && m_codeTable != nullptr;
}

bool JLDFile::Commit()
{
    if (m_handle < 0) {
        return false;
    }
    if (m_readOnly) {
        return true;
    }
    if (isam_flush(m_handle) != 0) {
        // Closing also drops the code table, so a false result can leave the object without an
        // open store.
        Close();
        return false;
    }
    // The entry just changed may be the code table itself, so it is read again after each commit.
    LoadCodeTable();
    return true;
}

bool JLDFile::Refresh()
{
    if (m_handle < 0) {
        return false;
    }
    // A writable store is left as it is; a read-only one is reopened, which also rebuilds its code
    // table.
    if (!m_readOnly) {
        return true;
    }
    return Reopen('r');
}

bool JLDFile::Reopen(char letter)
{
    // The resolved path and share flags of the first open are used again. If reopening fails, the
    // store stays closed.
    if (!Close()) {
        return false;
    }
    if (!OpenWithLetter(letter, m_shareFlags)) {
        return false;
    }
    LoadCodeTable();
    return true;
}

bool JLDFile::DeleteFiles(const std::string& path)
{
    if (!EndsWithExtension(path)) {
        // For "words", "words.jld" is removed first and ends the work, leaving a file "words"
        // untouched. If it is still there after the attempt, the deletion has failed.
        if (RemoveFile(path + kExtension, false)) {
            return true;
        }
        // A file without the extension is removed only if it opens as a store, which protects
        // unrelated files of that name.
        if (Exists(path + kExtension) || (Exists(path) && !IsStoreFile(path))) {
            return false;
        }
    }
    // A path that ends in the extension comes here directly, without the store test. A file that
    // is already gone counts as deleted.
    return RemoveFile(path, true);
}
