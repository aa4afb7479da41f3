#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Packs a folder into a zip archive, or extracts a zip archive into a folder, over minizip.
// One object serves one packing or one extraction: construct (which opens the archive), Execute,
// destroy. Not safe for concurrent use; two objects never share a handle.
class CzipArchive {
public:
    enum Mode : int32_t { kZip = 0, kUnzip = 1 };

    // Zip mode creates a new archive beside archivePath that replaces it only when Execute has written
    // every file, so a failed pack never leaves a broken archive in place of the old one.
    // Unzip mode opens archivePath for reading. A failure to open shows as GetLastResult() == -103.
    CzipArchive(int32_t mode, std::filesystem::path archivePath, std::filesystem::path folderPath);
    ~CzipArchive();
    CzipArchive(const CzipArchive&) = delete;
    CzipArchive& operator=(const CzipArchive&) = delete;

    // Packs or extracts, then closes the archive. TRUE only when every file went through: a partial
    // extraction or a failed pack answers FALSE with the failing status in GetLastResult().
    bool Execute();

    // The error number of the mode and the last minizip status (100-104 zip, 110-116 unzip, 999 other).
    int32_t GetErrorNumber() const;

    // Closes the open handle of the mode; answers minizip's result (0 when nothing was open).
    int32_t Close();

    // Adds the files below a folder search pattern ("<folder>/*.*") to the open zip archive, their entry
    // names led by prefix and "/". Answers 0 or the first failing status; stops at that failure.
    int32_t AddFolder(const std::filesystem::path& pattern, const std::string& prefix);

    // AddFolder of the folder path with an empty prefix.
    int32_t ZipFolder();

    // Extracts every entry of the open unzip archive below the folder path. An entry whose name would
    // leave the folder (a "..", an absolute path, a drive) or that is a symbolic link is refused, and a
    // refused or failing entry ends the extraction with its status. Answers 0 or that status. A
    // package whose entries unpack to more than the unpack limit is refused when it passes it (the
    // entry being written is removed): sizes the archive declares are not trusted.
    int32_t Extract();
    // The most bytes one extraction writes.
    static constexpr uint64_t kMaxUnpackedBytes = uint64_t{1} << 30;
    void SetUnpackLimit(uint64_t bytes) { m_nUnpackLimit = bytes; }

    int32_t GetLastResult() const { return m_nLastResult; }

private:
    int32_t AddFile(const std::filesystem::path& file, const std::string& entryName);
    int32_t ExtractCurrent();
    void DiscardPartialArchive();

    int32_t m_nMode;
    std::filesystem::path m_strArchivePath;
    std::filesystem::path m_strFolderPath;
    int32_t m_nLastResult = 0;
    uint64_t m_nUnpackLimit = kMaxUnpackedBytes;
    uint64_t m_nUnpacked = 0;
    std::filesystem::path m_strWritePath;  // the archive being written (zip mode)
    void* m_hZip = nullptr;
    void* m_hUnzip = nullptr;
};
