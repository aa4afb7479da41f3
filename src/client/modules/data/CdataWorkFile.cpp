/*
 * Chooses names for new files and folders, creates and deletes paths, and measures which kinds of
 * bytes a text sample holds. The numbered names share one search, which keeps its next numbers in
 * a map under a lock; the "$$" names draw on an atomic counter instead. Either way the disk is
 * only tested, so creating the file or folder is left to the caller. Disk calls take an
 * error_code, so their failures do not throw.
 */
#include "modules/data/CdataWorkFile.h"

#include "modules/data/CdataFileType.h"
#include "modules/data/DdataFileEnv.h"

#include <atomic>
#include <map>
#include <mutex>
#include <tuple>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace fs = std::filesystem;

namespace CdataWorkFile {
namespace {

std::atomic<int32_t> g_workFileCounter{0};

// Names chosen by an existence test are not reserved on disk until their caller writes them; the GUI
// thread and a worker asking at the same moment must still get different names, so a name is never
// handed out twice in one process. Each form (folder, name and suffix) keeps the number after the
// last one it handed out and its search starts there: a long session pays one existence test for a
// name, not one for every name made before it. The folder is spelt normally in the key, so "work"
// and "work/" share their numbers.
std::mutex g_handedOutLock;
// The flag in the key keeps the folder form apart from the file form, so the two count separately
// even for equal names.
std::map<std::tuple<fs::path, std::string, std::string, bool>, int> g_nextNumber;

// The lock is held through the existence tests, so two callers with the same key cannot both
// settle on one number.
template <class IsTaken>
fs::path HandOutFirstFree(const fs::path& folder, const std::string& name, const std::string& suffix, bool numbered,
                          IsTaken isTaken)
{
    std::lock_guard<std::mutex> lock(g_handedOutLock);
    // Inserts 1 for a new key and otherwise yields the stored number. Appending "" gives the
    // folder a trailing separator before it is normalised, which makes both spellings one key.
    int& next = g_nextNumber.try_emplace(std::make_tuple((folder / "").lexically_normal(), name, suffix, numbered), 1)
                    .first->second;
    for (int n = next;; ++n) {
        const std::string number = std::to_string(n);
        fs::path candidate = folder / (numbered ? name + "_" + number + "_" + suffix : name + number);
        if (!isTaken(candidate)) {
            // If numbers 1 and 2 are taken, 3 is returned and 4 stored; deleting 1 later does not
            // bring it back.
            next = n + 1;
            return candidate;
        }
    }
}

// Does not follow symbolic links, so a link whose target is gone still counts as existing.
bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool IsSJISLead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace

fs::path MakeUniqueFolderName(const fs::path& folder, const std::string& name)
{
    return HandOutFirstFree(folder, name, {}, false, [](const fs::path& candidate) {
        std::error_code ec;
        return fs::is_directory(candidate, ec);
    });
}

fs::path MakeUniqueFileName(const fs::path& folder, const std::string& name, const std::string& suffix)
{
    return HandOutFirstFree(folder, name, suffix, true, Exists);
}

fs::path MakeUniqueSiblingName(const fs::path& path)
{
    // The extension keeps its dot, and without one the suffix is empty: "notes" gives "notes_1_".
    return MakeUniqueFileName(path.parent_path(), path.stem().string(), path.extension().string());
}

fs::path MakeWorkFileName(const fs::path& workFolder, const fs::path& source, const std::string& name,
                          const std::string& ext, const fs::path& folder)
{
    const fs::path& dir = folder.empty() ? workFolder : folder;
    std::string baseName = name;
    std::string extension = ext;
    if (!source.empty()) {
        baseName = source.stem().string();
        extension = source.extension().string();
        // A source of a convertible type gets a text extension in place of its own.
        if (CdataFileType::IsConvertFileType(CdataFileType::GetFileTypeOfExtension(source)))
            extension = ".txt";
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    const bool known = localtime_r(&now, &local) != nullptr;
    char stamp[64];
    // Unpadded numbers can coincide: 1 November and 11 January both begin "111". The counter keeps
    // such names apart. Without a local time the stamp is "00-1-1-1".
    std::snprintf(stamp, sizeof stamp, "%d%d%d%d%d", known ? local.tm_mon + 1 : 0, known ? local.tm_mday : 0,
                  known ? local.tm_hour : -1, known ? local.tm_min : -1, known ? local.tm_sec : -1);
    for (;;) {
        // Each round takes a fresh number, so threads never test the same one at once.
        const int32_t counter = g_workFileCounter.fetch_add(1);
        fs::path candidate = dir / ("$$" + baseName + stamp + std::to_string(counter) + extension);
        if (!Exists(candidate))
            return candidate;
    }
}

bool CreateFolderIfMissing(const fs::path& path)
{
    if (Exists(path))
        return true;
    std::error_code ec;
    // Makes the last level only; a missing parent gives false.
    return fs::create_directory(path, ec);
}

bool DeleteFileIfExists(const fs::path& path)
{
    if (!Exists(path))
        return true;
    std::error_code ec;
    // A folder that still has contents is not removed and gives false.
    return fs::remove(path, ec);
}

bool DeleteFolder(const fs::path& path)
{
    std::error_code ec;
    // An error is reported as the largest count; a path that does not exist removes 0 entries and
    // counts as success.
    return fs::remove_all(path, ec) != static_cast<std::uintmax_t>(-1) && !ec;
}

int32_t DeleteTempFiles(const std::vector<fs::path>& tempFiles)
{
    // A file that cannot be deleted neither stops the loop nor changes the result.
    for (const fs::path& file : tempFiles)
        DeleteFileIfExists(file);
    return 1;
}

DtextStatistics GetTextStatistics(const char* buffer, size_t size, CdataFileMessages* trace)
{
    DtextStatistics stats;
    // Avoids dividing by zero; an empty sample also writes no trace lines.
    if (size == 0)
        return stats;
    const auto* b = reinterpret_cast<const unsigned char*>(buffer);
    long binary = 0, ascii = 0, control = 0, japanese = 0, other = 0;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = b[i];
        if (c == 0) {
            ++binary;
        } else if (c == '\r' && i + 1 < size && b[i + 1] == '\n') {
            // A CR LF pair is two control bytes but one line. A CR without LF falls through to the
            // binary count.
            control += 2;
            ++stats.lines;
            ++i;
        } else if (c == '\n') {
            ++control;
            ++stats.lines;
        } else if (c == '\t') {
            ++control;
        } else if (c < 0x20 || c == 0x7F) {
            ++binary;
        } else if (c < 0x80) {
            ++ascii;
        } else if (c >= 0xA1 && c <= 0xDF) {
            // Half-width katakana take one byte each, between the two lead byte ranges.
            ++japanese;
        } else if (IsSJISLead(c)) {
            // The second byte is skipped unread, since it may look like ASCII: 0x95 0x5C is one
            // character, not a backslash.
            japanese += 2;
            ++i;
        } else {
            ++other;
        }
    }
    const double total = static_cast<double>(size);
    // Two letters, CR LF and one kanji make 6 bytes: ascii, control and japanese are 33.3 each,
    // with one line.
    stats.binary = binary * 100.0 / total;
    stats.ascii = ascii * 100.0 / total;
    stats.control = control * 100.0 / total;
    stats.japanese = japanese * 100.0 / total;
    stats.other = other * 100.0 / total;
    if (trace) {
        char line[128];
        std::snprintf(line, sizeof line, "Total Size = %d(100.0),Line Count = %d\n", static_cast<int>(size),
                      static_cast<int>(stats.lines));
        trace->Trace(line);
        // Each format takes an int and then a double, hence the cast of the count below. The share
        // of other bytes gets no row.
        const struct {
            const char* format;
            long count;
            double share;
        } rows[] = {{"Bin   = %d(%.1f)\n", binary, stats.binary},
                    {"Ascii = %d(%.1f)\n", ascii, stats.ascii},
                    {"Ctrl  = %d(%.1f)\n", control, stats.control},
                    {"Ja    = %d(%.1f)\n", japanese, stats.japanese}};
        for (const auto& row : rows) {
            std::snprintf(line, sizeof line, row.format, static_cast<int>(row.count), row.share);
            trace->Trace(line);
        }
    }
    return stats;
}

bool IsJapaneseText(const char* buffer, size_t size, CdataFileMessages* trace)
{
    // Exactly 3.0 is not enough: one kanji in 50 bytes is 4.0 and passes, in 100 bytes 2.0 and
    // does not.
    return size > 0 && GetTextStatistics(buffer, size, trace).japanese > 3.0;
}

std::string LookupCodeText(int32_t code, const DcodeText* table, size_t rows)
{
    // The first row with the code decides, even if its text is null or empty; later duplicates are
    // not reached.
    for (size_t i = 0; i < rows; ++i) {
        if (table[i].code == code)
            return table[i].text && *table[i].text ? table[i].text : "原因不明";
    }
    return "原因不明";
}

}  // namespace CdataWorkFile
