#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CdataFileMessages;

// Percentages of a text sample's size (count / size x 100), and its line count.
struct DtextStatistics {
    double binary = 0;
    double ascii = 0;
    double control = 0;
    double japanese = 0;
    double other = 0;
    int32_t lines = 0;
};

// One row of a code-text table: a code and its text.
struct DcodeText {
    int32_t code;
    const char* text;
};

// Names for work files and for files and folders that must not overwrite existing ones, deletion,
// byte statistics of a text sample and code texts. Nothing here shows a message; results report.
// Thread safety: every function may be called from several threads. Unique names are chosen by
// existence tests and never handed out twice in one process, even when nothing was written under them:
// the numbers of a folder, name and suffix count on from the last one handed out, never back.
namespace CdataWorkFile {

// folder/<name><n> for the first n with no folder of that path (a file of that name does not count), from 1
// the first time and after the last n handed out for that folder and name since.
std::filesystem::path MakeUniqueFolderName(const std::filesystem::path& folder, const std::string& name);
// folder/<name>_<n>_<suffix> for the first n with nothing of that path, from 1 the first time and after the
// last n handed out for that folder, name and suffix since.
std::filesystem::path MakeUniqueFileName(const std::filesystem::path& folder, const std::string& name,
                                         const std::string& suffix);
// MakeUniqueFileName in the path's folder with its stem and extension: report.txt gives report_1_.txt.
std::filesystem::path MakeUniqueSiblingName(const std::filesystem::path& path);
// folder/$$<name><month><day><hour><minute><second><counter><ext>, unpadded, with a process-wide counter
// raised until no file of that name exists. A non-empty source path gives the name and extension
// (".txt" for word-processor, PDF and RTF documents); an empty folder means the work folder.
std::filesystem::path MakeWorkFileName(const std::filesystem::path& workFolder, const std::filesystem::path& source,
                                       const std::string& name, const std::string& ext,
                                       const std::filesystem::path& folder = {});

// TRUE when the path exists or the folder (one level) was made.
bool CreateFolderIfMissing(const std::filesystem::path& path);
// TRUE when nothing of that name exists or the file was removed.
bool DeleteFileIfExists(const std::filesystem::path& path);
// Removes a file or a whole folder tree at once (nothing goes to a bin); TRUE on success.
bool DeleteFolder(const std::filesystem::path& path);
// Deletes the listed files; always 1. The list is kept.
int32_t DeleteTempFiles(const std::vector<std::filesystem::path>& tempFiles);

// Byte statistics of a Shift-JIS reading of the sample; writes five trace lines when trace is given.
DtextStatistics GetTextStatistics(const char* buffer, size_t size, CdataFileMessages* trace = nullptr);
// TRUE when more than 3.0 percent of the sample are Japanese bytes.
bool IsJapaneseText(const char* buffer, size_t size, CdataFileMessages* trace = nullptr);
// The text of the first row with the code; "原因不明" when none matches or its text is empty.
std::string LookupCodeText(int32_t code, const DcodeText* table, size_t rows);

}  // namespace CdataWorkFile
