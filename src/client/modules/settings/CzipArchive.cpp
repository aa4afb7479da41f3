/*
 * Packs a folder into a zip archive or unpacks one into a folder through minizip, with the
 * direction fixed at construction. The constructor opens the archive, Execute does the work, and
 * the first failing status stays in m_nLastResult, from which GetErrorNumber derives the reported
 * number. Packing writes to a temporary sibling file that takes the archive's name only once every
 * entry and the closing directory are written, so a failed pack leaves an existing archive as it
 * was. Unpacking handles entries in stored order and stops at the first that fails. The handle is
 * closed after one run, so an object serves for a single Execute.
 */
#include "modules/settings/CzipArchive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr size_t kBlockSize = 32768;
// Equals minizip's ZIP_BADZIPFILE and UNZ_BADZIPFILE, so a failed open is reported as 103 when
// packing and 114 when unpacking.
constexpr int32_t kNotOpened = -103;
// A refused entry name is reported as a bad parameter, not as a broken archive (which the callers
// read as a password-protected document).
constexpr int32_t kRefusedEntry = UNZ_PARAMERROR;
constexpr unsigned long kHostUnix = 3;

// unique_ptr skips the deleter for a null pointer, so a failed fopen needs no check here.
struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileClose>;

// A name the archive stores may only name a place below the extraction folder.
bool IsSafeEntryName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    size_t start = 0;
    // Compares whole components split at either slash: "a/../b" is refused, "a..b" passes. The <=
    // admits the empty component after a trailing slash.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    // The C file calls stop at a NUL, so the name opened would be shorter than the name checked.
    return name.find('\0') == std::string::npos;
}

// The upper 16 bits of the external attributes hold a Unix file mode only if the entry was made on
// a Unix host, hence the test of the version's high byte first.
bool IsLinkEntry(const unz_file_info64& info)
{
    return (info.version >> 8) == kHostUnix && S_ISLNK(static_cast<mode_t>(info.external_fa >> 16));
}

fs::path RelativePathOf(const std::string& name)
{
    std::string portable = name;
    std::replace(portable.begin(), portable.end(), '\\', '/');
    return fs::path(portable);
}

// Zip times are local time without a zone. If the file can't be examined, all fields stay zero and
// packing goes on.
tm_zip ZipTimeOf(const fs::path& file)
{
    tm_zip zt{};
    struct stat st {};
    std::tm local{};
    if (::stat(file.c_str(), &st) != 0 || !localtime_r(&st.st_mtime, &local))
        return zt;
    zt.tm_sec = static_cast<uInt>(local.tm_sec);
    zt.tm_min = static_cast<uInt>(local.tm_min);
    zt.tm_hour = static_cast<uInt>(local.tm_hour);
    zt.tm_mday = static_cast<uInt>(local.tm_mday);
    zt.tm_mon = static_cast<uInt>(local.tm_mon);
    zt.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return zt;
}

// For "a.zip" tries "a.zip.new1", then "a.zip.new2". Staying in the same folder keeps the later
// rename within one file system; symlink_status makes a dangling link count as taken.
fs::path UnusedSiblingOf(const fs::path& path)
{
    for (int n = 1;; ++n) {
        fs::path candidate = path;
        candidate += ".new" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            return candidate;
    }
}

}  // namespace

CzipArchive::CzipArchive(int32_t mode, fs::path archivePath, fs::path folderPath)
    : m_nMode(mode), m_strArchivePath(std::move(archivePath)), m_strFolderPath(std::move(folderPath))
{
    if (m_nMode == kZip) {
        m_strWritePath = UnusedSiblingOf(m_strArchivePath);
        m_hZip = zipOpen2(m_strWritePath.c_str(), APPEND_STATUS_CREATE, nullptr, nullptr);
        if (!m_hZip)
            m_nLastResult = kNotOpened;
    } else if (m_nMode == kUnzip) {
        m_hUnzip = unzOpen2(m_strArchivePath.c_str(), nullptr);
        if (!m_hUnzip)
            m_nLastResult = kNotOpened;
    } else {
        m_nLastResult = kNotOpened;
    }
}

CzipArchive::~CzipArchive()
{
    Close();
    DiscardPartialArchive();
}

// Can be called repeatedly, since each handle is nulled once closed. The result matters when
// packing: zipClose writes the central directory, without which the archive can't be read.
int32_t CzipArchive::Close()
{
    int32_t result = 0;
    if (m_hZip) {
        result = zipClose(m_hZip, nullptr);
        m_hZip = nullptr;
    }
    if (m_hUnzip) {
        result = unzClose(m_hUnzip);
        m_hUnzip = nullptr;
    }
    return result;
}

void CzipArchive::DiscardPartialArchive()
{
    if (m_strWritePath.empty())
        return;
    std::error_code ec;
    fs::remove(m_strWritePath, ec);
    m_strWritePath.clear();
}

bool CzipArchive::Execute()
{
    if (m_nLastResult != 0)
        return false;
    if (m_nMode == kZip) {
        m_nLastResult = ZipFolder();
        // Close even after a failure, so the file is no longer open when it is discarded; the
        // earlier error takes precedence.
        const int32_t closed = Close();
        if (m_nLastResult == 0 && closed != 0)
            m_nLastResult = closed;
        if (m_nLastResult != 0) {
            DiscardPartialArchive();
            return false;
        }
        std::error_code ec;
        fs::rename(m_strWritePath, m_strArchivePath, ec);
        if (ec) {
            m_nLastResult = ZIP_ERRNO;
            DiscardPartialArchive();
            return false;
        }
        // An empty path tells the destructor that nothing is left to delete.
        m_strWritePath.clear();
        return true;
    }
    std::error_code ec;
    fs::create_directory(m_strFolderPath, ec);
    m_nLastResult = ec ? UNZ_ERRNO : Extract();
    Close();
    return m_nLastResult == 0;
}

int32_t CzipArchive::GetErrorNumber() const
{
    struct Row {
        int32_t mode;
        int32_t status;
        int32_t number;
    };
    // The mode is part of the key because both directions share status values: 0 gives 100 when
    // packing and 112 when unpacking. Pairs not listed give 999.
    static constexpr Row kTable[] = {
        {kZip, ZIP_OK, 100},           {kZip, ZIP_ERRNO, 101},           {kZip, ZIP_PARAMERROR, 102},
        {kZip, ZIP_BADZIPFILE, 103},   {kZip, ZIP_INTERNALERROR, 104},   {kUnzip, UNZ_END_OF_LIST_OF_FILE, 110},
        {kUnzip, UNZ_ERRNO, 111},      {kUnzip, UNZ_OK, 112},            {kUnzip, UNZ_PARAMERROR, 113},
        {kUnzip, UNZ_BADZIPFILE, 114}, {kUnzip, UNZ_INTERNALERROR, 115}, {kUnzip, UNZ_CRCERROR, 116},
    };
    for (const Row& row : kTable) {
        if (row.mode == m_nMode && row.status == m_nLastResult)
            return row.number;
    }
    return 999;
}

int32_t CzipArchive::ZipFolder()
{
    return AddFolder(m_strFolderPath / "*.*", std::string());
}

// Only the pattern's parent folder is used; "*.*" filters nothing, so names without a dot are
// packed too. Recursion extends the prefix, giving "sub/a.txt". Folders get no entry of their own,
// so an empty one leaves no trace.
int32_t CzipArchive::AddFolder(const fs::path& pattern, const std::string& prefix)
{
    if (!m_hZip)
        return ZIP_PARAMERROR;
    const fs::path folder = pattern.parent_path();
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec)
        return ZIP_ERRNO;
    // The platform's search gave names in order; keep packing reproducible.
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        const std::string entryName = prefix.empty() ? name : prefix + "/" + name;
        const int32_t status = entry.is_directory(ec) ? AddFolder(entry.path() / "*.*", entryName)
                                                      : AddFile(entry.path(), entryName);
        if (status != 0)
            return status;
    }
    return 0;
}

int32_t CzipArchive::AddFile(const fs::path& file, const std::string& entryName)
{
    FilePtr in(std::fopen(file.c_str(), "rb"));
    if (!in)
        return ZIP_ERRNO;
    std::string name = entryName;
    name.erase(0, name.find_first_not_of("/\\"));
    zip_fileinfo info{};
    info.tmz_date = ZipTimeOf(file);
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    // Zip64 must be chosen before the data is written, because the local header comes first.
    // 0xFFFFFFFF itself counts as too large, being the marker for a size stored elsewhere.
    const int zip64 = (!ec && size >= 0xFFFFFFFFu) ? 1 : 0;
    int status = zipOpenNewFileInZip3_64(m_hZip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, zip64);
    if (status != ZIP_OK)
        return status;
    std::vector<char> block(kBlockSize);
    size_t got = 0;
    while (status == ZIP_OK && (got = std::fread(block.data(), 1, block.size(), in.get())) > 0)
        status = zipWriteInFileInZip(m_hZip, block.data(), static_cast<unsigned>(got));
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    if (status == ZIP_OK && std::ferror(in.get()))
        status = ZIP_ERRNO;
    const int closed = zipCloseFileInZip(m_hZip);
    return status != ZIP_OK ? status : closed;
}

int32_t CzipArchive::Extract()
{
    if (!m_hUnzip)
        return UNZ_PARAMERROR;
    m_nUnpacked = 0;
    int status = unzGoToFirstFile(m_hUnzip);
    while (status == UNZ_OK) {
        status = ExtractCurrent();
        if (status == UNZ_OK)
            status = unzGoToNextFile(m_hUnzip);
    }
    // Running out of entries is the normal end of the walk.
    return status == UNZ_END_OF_LIST_OF_FILE ? 0 : status;
}

int32_t CzipArchive::ExtractCurrent()
{
    unz_file_info64 info{};
    int status = unzGetCurrentFileInfo64(m_hUnzip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (status != UNZ_OK)
        return status;
    // The first query supplies only the name's length, the second fills a buffer of exactly that
    // size.
    std::string name(info.size_filename, '\0');
    status = unzGetCurrentFileInfo64(m_hUnzip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                     nullptr, 0);
    if (status != UNZ_OK)
        return status;
    // Must precede name.back() below, which needs the non-empty name this check ensures.
    if (!IsSafeEntryName(name) || IsLinkEntry(info))
        return kRefusedEntry;
    const fs::path target = m_strFolderPath / RelativePathOf(name);
    std::error_code ec;
    if (name.back() == '/' || name.back() == '\\') {
        fs::create_directories(target, ec);
        return ec ? UNZ_ERRNO : UNZ_OK;
    }
    // An archive may list a file without listing its folder.
    fs::create_directories(target.parent_path(), ec);
    if (ec)
        return UNZ_ERRNO;
    status = unzOpenCurrentFile(m_hUnzip);
    if (status != UNZ_OK)
        return status;
    FilePtr out(std::fopen(target.c_str(), "wb"));
    std::vector<char> block(kBlockSize);
    int got = 0;
    while (out && (got = unzReadCurrentFile(m_hUnzip, block.data(), static_cast<unsigned>(block.size()))) > 0) {
        // The total runs across all entries and is tested before writing. With a limit of 100000,
        // a fourth full block brings it to 131072, so that block is not written and the entry is
        // refused.
        m_nUnpacked += static_cast<uint64_t>(got);
        if (m_nUnpacked > m_nUnpackLimit)
            got = kRefusedEntry;
        else if (std::fwrite(block.data(), 1, static_cast<size_t>(got), out.get()) != static_cast<size_t>(got))
            got = UNZ_ERRNO;
        if (got < 0)
            break;
    }
    if (!out)
        got = UNZ_ERRNO;
    // fclose flushes buffered data, so a full disk may show only here. release() keeps the deleter
    // from closing the file twice.
    if (out && std::fclose(out.release()) != 0 && got == 0)
        got = UNZ_ERRNO;
    const int closed = unzCloseCurrentFile(m_hUnzip);
    if (got == kRefusedEntry)
        fs::remove(target, ec);
    if (got < 0)
        return got;
    // After a complete read, closing the entry is where minizip reports a CRC mismatch.
    return closed;
}
