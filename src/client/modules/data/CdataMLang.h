#pragma once

#include "codepage/CodePageDetect.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CdataFileMessages;

// Code-page detection and chunked conversion of one file (or of one string). A local object of one
// operation: Create (which may detect), any number of conversion passes (the first names the
// destination, later ones continue where the last stopped), CloseFiles, destroy. Not thread-safe.
class CdataMLang {
public:
    enum ErrorState : int32_t { kNoError = 0, kCreateFailed = 1, kNoObject = 2, kFileError = 3, kConvertFailed = 4 };
    static constexpr int32_t kWarningReplaced = 10;

    // Opening one file looks at its beginning several times (its kind, whether it is usable text,
    // its conversion, the window's title), each through a new object, and the statistical detector
    // is the costly part of each look. While a scope lives, detections on its thread remember the
    // samples they saw, and a sample seen again gets the same guesses without the detector.
    class DetectionScope {
    public:
        DetectionScope();
        ~DetectionScope();
        DetectionScope(const DetectionScope&) = delete;
        DetectionScope& operator=(const DetectionScope&) = delete;
        static std::vector<codepage::DetectedCodePage> Detect(std::string_view bytes, codepage::SecondGuess second);

    private:
        struct Dseen {
            std::string bytes;
            codepage::SecondGuess second;
            std::vector<codepage::DetectedCodePage> guesses;
        };
        DetectionScope* m_pOuter;
        std::vector<Dseen> m_seen;
    };

    CdataMLang();
    ~CdataMLang();
    CdataMLang(const CdataMLang&) = delete;
    CdataMLang& operator=(const CdataMLang&) = delete;

    // Keeps the path and chunk size; with both given, detects the code page. Leaves the error state,
    // detail and warning clear, so a failed detection shows only as a detected code page of 0.
    bool Create(const std::filesystem::path& sourcePath, int32_t chunkSize, CdataFileMessages* trace = nullptr);

    // Detects over the first chunk-size bytes, or the whole file with chunk size 0. Both outs start at
    // 0; TRUE when every guess was a supported code page. A file's sample that its bytes settle (a
    // byte-order mark, seven-bit text, a faultless Japanese reading) gets that one guess: what a file
    // is read as depends on the first guess only.
    bool Detect(int32_t& first, int32_t& second);
    // Detection of bytes in memory, always with the statistical runner-up as second guess where
    // there is one: a keyword's encoding is judged by both guesses.
    bool DetectInBuffer(int32_t& first, int32_t& second, const char* bytes, size_t size);
    bool DetectInStream(int32_t& first, int32_t& second, std::istream& stream);

    // TRUE for the nine supported code pages; otherwise zeroes the code page and sets error state 4.
    bool IsSupportedCodePage(int32_t& codePage);

    // One pass into Shift-JIS (or out of it). The first pass names the destination; later passes pass
    // null and continue.
    bool ConvertToShiftJis(const std::filesystem::path* destPath, int32_t sourceCodePage);
    bool ConvertFromShiftJis(const std::filesystem::path* destPath, int32_t targetCodePage);
    // One pass of up to chunk-size source bytes; TRUE when the error state is 0 afterwards.
    bool ConvertChunk(int32_t sourceCodePage, int32_t targetCodePage);
    // Closes both files; a destination whose last bytes cannot be written sets the file error (3)
    // unless an error is set already.
    void CloseFiles();

    // Converts bytes in memory; the result is GetConvertedString(). TRUE on success.
    bool ConvertString(int32_t sourceCodePage, int32_t targetCodePage, const char* bytes, size_t size);

    // The last index at which bytes[0..last] may end without splitting a character of the code page.
    static int32_t GetSafeCutIndex(int32_t codePage, const unsigned char* bytes, int32_t last);

    static std::string GetCharsetName(int32_t codePage);
    static std::string GetCodePageDisplayName(int32_t codePage);
    static int32_t GetCodePageOfCharset(const std::string& name);
    static int32_t GetCodePageAt(int32_t index);
    static int32_t GetCodePageIndex(int32_t codePage);

    int32_t GetDetectedCodePage() const { return m_nDetectedCodePage; }
    int32_t GetSecondCodePage() const { return m_nSecondCodePage; }
    int32_t GetFileSize() const { return m_nFileSize; }
    int32_t GetBytesDone() const { return m_nBytesDone; }
    bool IsEndOfInput() const { return m_bEndOfInput; }
    int32_t GetErrorState() const { return m_nErrorState; }
    int32_t GetErrorDetail() const { return m_nErrorDetail; }
    int32_t GetWarning() const { return m_nWarning; }
    const std::string& GetConvertedString() const { return m_strConverted; }

private:
    struct FileClose {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    using FilePtr = std::unique_ptr<std::FILE, FileClose>;

    bool detectBytes(int32_t& first, int32_t& second, std::string_view bytes, codepage::SecondGuess mode);
    bool OpenFiles(int32_t sourceCodePage, int32_t targetCodePage);
    void SetFileError(int cause);

    bool m_bCreated = false;
    CdataFileMessages* m_pTrace = nullptr;
    std::filesystem::path m_strSourcePath;
    std::filesystem::path m_strDestPath;
    int32_t m_nChunkSize = 0;
    int32_t m_nDetectedCodePage = 0;
    int32_t m_nSecondCodePage = 0;
    int32_t m_nFileSize = 0;
    int32_t m_nBytesDone = 0;
    bool m_bEndOfInput = false;
    int32_t m_nErrorState = 0;
    int32_t m_nErrorDetail = 0;
    int32_t m_nWarning = 0;
    FilePtr m_pSourceFile;
    FilePtr m_pDestFile;
    std::string m_strConverted;
    std::vector<unsigned char> m_passBytes;
};
