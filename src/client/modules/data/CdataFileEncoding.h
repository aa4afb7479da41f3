#pragma once

#include <cstdint>
#include <filesystem>

struct DdataFileEnv;

// The settings object's services over CdataMLang: whole-file conversion, the Shift-JIS sample copy
// that the sniffers and checks read, and the encoding of an XML file. GUI thread or one worker each.
namespace CdataFileEncoding {

enum : int32_t { kConverted = 1, kNothingToConvert = 0, kFailed = -1, kReplaced = -2 };

constexpr int32_t kFileChunkSize = 20480;
constexpr int32_t kSampleChunkSize = 4096;
constexpr int32_t kProgressMessage = 40020;

// Converts a whole file into Shift-JIS (intoShiftJis) or out of it, chunk by chunk with progress.
// codePage 0 means as detected; a detected ISO-2022-JP always wins. Answers kConverted,
// kNothingToConvert (the file is Shift-JIS or ASCII already: nothing is written), kFailed or kReplaced
// (converted, with characters the target cannot hold written as "?"); env.lastError holds the reason
// for the last two.
int32_t ConvertFileEncoding(DdataFileEnv& env, const std::filesystem::path& source,
                            const std::filesystem::path& dest, int32_t codePage, bool intoShiftJis);

// Whether converting the file from codePage into Shift-JIS would write back its very bytes: the code
// page reads printable ASCII as ASCII, and the file holds nothing but printable ASCII, tabs and line
// breaks. A file that cannot be read, or a code page of another kind (codePage 0 included), gives
// false: ConvertFileEncoding is then the one to ask.
bool ReadsAsShiftJis(const std::filesystem::path& path, int32_t codePage);

// Detects the file's code page (over its first 4096 bytes, or the whole file with wholeFile) into
// codePage and, when the file is not Shift-JIS, writes a Shift-JIS copy of its first chunk into the
// work folder and answers its path; the caller deletes it. An empty path means: use the file as it is.
// Seven-bit text may be UTF-16 without a byte-order mark: both byte orders are tried and a reading that
// converts cleanly wins (big-endian when both do), with codePage set to it.
std::filesystem::path MakeShiftJisWorkFile(DdataFileEnv& env, const std::filesystem::path& path, int32_t& codePage,
                                           bool wholeFile);

// The code page of an XML file: from encoding="..." of a declaration that starts the file, else from
// detection over the whole file. TRUE when one was found; a file that cannot be opened gives FALSE and
// leaves codePage as it was.
bool GetXMLFileCodePage(DdataFileEnv& env, const std::filesystem::path& path, int32_t& codePage);

}  // namespace CdataFileEncoding
