/*
 * Detects the encoding of files, streams and buffers, and converts files chunk by chunk or strings
 * at once through the codepage library. Create must come first for conversions: it stores the
 * source path and chunk size and makes a first detection. A conversion call with a destination
 * path opens both files and converts one chunk; calls with a null path continue on the open files
 * until m_bEndOfInput is set, and CloseFiles then flushes the result. Errors and warnings stay in
 * the object's state fields. A DetectionScope lets detections on one thread reuse earlier answers.
 */
#include "modules/data/CdataMLang.h"

#include "modules/data/CdataFileHead.h"
#include "modules/data/DdataFileEnv.h"

#include "codepage/CodePage.h"
#include "codepage/CodePageDetect.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <strings.h>
#include <vector>

namespace {

// A name is resolved through the aliases alone, so the charset name must be repeated among them to
// be found.
struct CodePageNames {
    int32_t codePage;
    const char* charsetName;
    const char* displayName;
    std::vector<const char*> aliases;
};

// The table also defines which code pages count as supported, since IsSupportedCodePage looks
// here. 1252 and 28591 are supported this way though kCodePageList does not offer them.
const std::vector<CodePageNames>& NameTable()
{
    static const std::vector<CodePageNames> table = {
        {932, "Shift_JIS", "日本語(シフトJIS)",
         {"Shift_JIS", "MS_Kanji", "csShiftJIS", "csWindows31J", "Shift-JIS", "x-ms-cp932", "x-sjis", "sjis",
          "Windows-31J"}},
        {1200, "UTF-16LE", "Unicode(UTF-16LE)", {"UTF-16LE", "UNICODELITTLE", "UTF-16"}},
        {1201, "UTF-16BE", "Unicode(UTF-16BE)", {"UTF-16BE", "UNICODEBIG"}},
        {1252, "CP1252", "西欧(Windows-1252)", {"windows-1252", "CP1252"}},
        {20127, "US-ASCII", "ASCII",
         {"US-ASCII", "ANSI_X3.4-1968", "iso-ir-6", "ANSI_X3.4-1986", "ISO_646.irv:1991", "ASCII", "ISO646-US", "us",
          "IBM367", "cp367", "csASCII", "iso-ir-6us"}},
        {28591, "ISO-8859-1", "西欧(ISO-8859-1)",
         {"ISO-8859-1", "ISO_8859-1:1987", "iso-ir-100", "latin1", "l1", "IBM819", "CP819", "csISOLatin1",
          "iso8859-1", "8859_1"}},
        {50220, "ISO-2022-JP", "日本語(JIS)",
         {"ISO-2022-JP", "csISO2022JP", "JIS", "ISO2022JP", "jis_encoding", "csjisencoding"}},
        {51932, "EUC-JP", "日本語(EUC)",
         {"EUC-JP", "Extended_UNIX_Code_Packed_Format_for_Japanese", "csEUCPkdFmtJapanese", "X-EUC", "X-EUC-JP",
          "EUCJIS", "EUC_JP", "EUCJP", "X-EUCJP"}},
        {65001, "UTF-8", "Unicode(UTF-8)",
         {"UTF-8", "UNICODE-1-1-UTF-8", "UNICODE-2-0-UTF-8", "x-unicode-2-0-utf-8", "UTF8"}},
    };
    return table;
}

// The order in which the dialogs and option pages offer encodings.
constexpr int32_t kCodePageList[] = {20127, 932, 50220, 51932, 65001, 1200, 1201};

const CodePageNames* FindNames(int32_t codePage)
{
    const auto& table = NameTable();
    auto it = std::find_if(table.begin(), table.end(), [&](const CodePageNames& r) { return r.codePage == codePage; });
    return it == table.end() ? nullptr : &*it;
}

// Serves both directions: the mark to skip in a source and the one to write to a target. Empty for
// code pages without a mark.
std::string_view ByteOrderMarkOf(int32_t codePage)
{
    switch (codePage) {
    case 1200: return "\xFF\xFE";
    case 1201: return "\xFE\xFF";
    case 65001: return "\xEF\xBB\xBF";
    default: return {};
    }
}

// The bytes 0xA1 to 0xDF between the two ranges are single-byte half-width katakana.
bool IsSJISLead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Returns the index of the last byte to keep. The scan must start at the front, because a trail
// byte can have a lead byte's value. For 82 A0 82 with last 2, the pair at 0 is skipped and the
// lone lead at 2 gives 1. A single lead byte gives -1.
int32_t SafeCutShiftJis(const unsigned char* b, int32_t last)
{
    for (int32_t i = 0; i <= last; ++i) {
        if (IsSJISLead(b[i])) {
            if (i == last)
                return last - 1;
            ++i;
        }
    }
    return last;
}

// Cuts just before the last escape byte, so the next chunk begins with the sequence that selects
// its character set. Each chunk is converted on its own and would not know a set chosen earlier.
// Index 0 is not examined, as a cut there would keep nothing; without a later escape the result is
// last.
int32_t SafeCutISO2022JP(const unsigned char* b, int32_t last)
{
    for (int32_t i = last; i >= 1; --i) {
        if (b[i] == 0x1B)
            return i - 1;
    }
    return last;
}

int32_t SafeCutEUCJP(const unsigned char* b, int32_t last)
{
    for (int32_t i = 0; i <= last; ++i) {
        // 0x8F starts a three-byte character, 0x8E and 0xA1 upward a two-byte one. For A4 A2 8F B0
        // with last 3, the 8F at 2 lacks its third byte, so the result is 1.
        if (b[i] == 0x8F) {
            if (i >= last - 1)
                return i - 1;
            i += 2;
        } else if (b[i] == 0x8E || b[i] >= 0xA1) {
            if (i == last)
                return last - 1;
            ++i;
        }
    }
    return last;
}

// Walks back over continuation bytes to an ASCII byte, which is kept, or to a lead byte, which is
// left for the next chunk even when its character is complete. For E3 81 82 E3 81 the lead at 3
// gives 2.
int32_t SafeCutUTF8(const unsigned char* b, int32_t last)
{
    for (int32_t j = last; j > 0; --j) {
        if ((b[j] & 0x80) == 0)
            return j;
        if ((b[j] & 0xC0) != 0x80)
            return j - 1;
    }
    return last;
}

// The innermost living scope of this thread, or null when detections are not remembered.
thread_local CdataMLang::DetectionScope* t_pDetectionScope = nullptr;

}  // namespace

CdataMLang::DetectionScope::DetectionScope() : m_pOuter(t_pDetectionScope)
{
    t_pDetectionScope = this;
}

// Scopes must end in reverse order on the thread that made them, or this would restore the wrong
// one.
CdataMLang::DetectionScope::~DetectionScope()
{
    t_pDetectionScope = m_pOuter;
}

std::vector<codepage::DetectedCodePage> CdataMLang::DetectionScope::Detect(std::string_view bytes,
                                                                         codepage::SecondGuess second)
{
    DetectionScope* scope = t_pDetectionScope;
    if (!scope)
        return codepage::Detect(bytes, 2, second);
    // Only the innermost scope is searched, so a nested one starts empty. The whole content and
    // the second-guess mode must match; the file's path plays no part.
    for (const Dseen& seen : scope->m_seen) {
        if (seen.second == second && seen.bytes == bytes)
            return seen.guesses;
    }
    std::vector<codepage::DetectedCodePage> guesses = codepage::Detect(bytes, 2, second);
    // The bytes are copied because the caller's buffer may be gone when the next detection
    // compares with them.
    scope->m_seen.push_back({std::string(bytes), second, guesses});
    return guesses;
}

CdataMLang::CdataMLang() = default;

CdataMLang::~CdataMLang() = default;

// Succeeds even when the first detection fails: the error state is reset after it, and the
// detected code pages then show 0.
bool CdataMLang::Create(const std::filesystem::path& sourcePath, int32_t chunkSize, CdataFileMessages* trace)
{
    m_bCreated = true;
    m_pTrace = trace;
    m_strSourcePath = sourcePath;
    m_nChunkSize = chunkSize;
    m_nBytesDone = 0;
    if (!sourcePath.empty() && chunkSize != 0) {
        int32_t first = 0, second = 0;
        Detect(first, second);
    }
    m_nErrorState = kNoError;
    m_nErrorDetail = 0;
    m_nWarning = 0;
    return true;
}

bool CdataMLang::Detect(int32_t& first, int32_t& second)
{
    first = second = 0;
    m_nDetectedCodePage = m_nSecondCodePage = 0;
    std::string bytes;
    uintmax_t size = 0;
    // A positive chunk size also limits the detection to that many bytes; zero or a negative one
    // reads the whole file.
    const size_t wanted = m_nChunkSize > 0 ? static_cast<size_t>(m_nChunkSize) : SIZE_MAX;
    if (!CdataFileHead::Read(m_strSourcePath, wanted, bytes, size)) {
        SetFileError(errno);
        return false;
    }
    m_nFileSize = static_cast<int32_t>(size);
    return detectBytes(first, second, bytes, codepage::SecondGuess::kWhenUnsettled);
}

bool CdataMLang::DetectInStream(int32_t& first, int32_t& second, std::istream& stream)
{
    const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return DetectInBuffer(first, second, bytes.data(), bytes.size());
}

bool CdataMLang::DetectInBuffer(int32_t& first, int32_t& second, const char* bytes, size_t size)
{
    return detectBytes(first, second, std::string_view(bytes, size), codepage::SecondGuess::kAlways);
}

// True only if there is a guess and each one returned is supported. With 932 followed by an
// unsupported page, first is 932 and second 0, yet the result is false.
bool CdataMLang::detectBytes(int32_t& first, int32_t& second, std::string_view bytes, codepage::SecondGuess mode)
{
    first = second = 0;
    const auto guesses = DetectionScope::Detect(bytes, mode);
    for (size_t i = 0; i < guesses.size(); ++i) {
        const auto& g = guesses[i];
        if (m_pTrace) {
            char line[256];
            std::snprintf(line, sizeof line,
                          "%d: 言語ID = %d , コードページ = %d\r\n言語の占有率 = %d%% , 信頼度 = %d%%\r\n",
                          static_cast<int>(i), g.languageId, static_cast<int>(g.codePage), g.share, g.confidence);
            m_pTrace->Trace(line);
        }
        int32_t codePage = static_cast<int32_t>(g.codePage);
        // The check sets its argument to 0, so a copy is passed. It also sets the error state, and
        // later guesses are ignored.
        if (!IsSupportedCodePage(codePage))
            break;
        (i == 0 ? first : second) = codePage;
    }
    m_nDetectedCodePage = first;
    m_nSecondCodePage = second;
    return !guesses.empty() && (guesses.size() < 2 || second != 0) && first != 0;
}

bool CdataMLang::IsSupportedCodePage(int32_t& codePage)
{
    if (FindNames(codePage))
        return true;
    codePage = 0;
    m_nErrorState = kConvertFailed;
    return false;
}

// A null destination leaves the path empty, which makes ConvertChunk go on with the files already
// open; a path starts over from the beginning of the source.
bool CdataMLang::ConvertToShiftJis(const std::filesystem::path* destPath, int32_t sourceCodePage)
{
    m_strDestPath = destPath ? *destPath : std::filesystem::path();
    return ConvertChunk(sourceCodePage, codepage::kShiftJIS);
}

bool CdataMLang::ConvertFromShiftJis(const std::filesystem::path* destPath, int32_t targetCodePage)
{
    m_strDestPath = destPath ? *destPath : std::filesystem::path();
    return ConvertChunk(codepage::kShiftJIS, targetCodePage);
}

void CdataMLang::SetFileError(int cause)
{
    m_nErrorState = kFileError;
    m_nErrorDetail = cause;
}

bool CdataMLang::OpenFiles(int32_t sourceCodePage, int32_t targetCodePage)
{
    m_pSourceFile.reset(std::fopen(m_strSourcePath.c_str(), "rb"));
    if (!m_pSourceFile) {
        SetFileError(errno);
        return false;
    }
    m_pDestFile.reset(std::fopen(m_strDestPath.c_str(), "wb"));
    if (!m_pDestFile) {
        SetFileError(errno);
        // Keeps a later call with a null path from finding only one of the two files open.
        m_pSourceFile.reset();
        return false;
    }
    const std::string_view sourceMark = ByteOrderMarkOf(sourceCodePage);
    if (!sourceMark.empty()) {
        std::string head(sourceMark.size(), '\0');
        // A file shorter than the mark leaves a shorter head, which cannot match, and the rewind
        // also clears the end-of-file state. A matching mark stays consumed, so it is not
        // converted as text.
        head.resize(std::fread(head.data(), 1, head.size(), m_pSourceFile.get()));
        if (head != sourceMark)
            std::rewind(m_pSourceFile.get());
    }
    const std::string_view targetMark = ByteOrderMarkOf(targetCodePage);
    // Written here rather than with each chunk, so it appears once at the start of the target.
    if (!targetMark.empty() &&
        std::fwrite(targetMark.data(), 1, targetMark.size(), m_pDestFile.get()) != targetMark.size()) {
        SetFileError(errno);
        return false;
    }
    return true;
}

bool CdataMLang::ConvertChunk(int32_t sourceCodePage, int32_t targetCodePage)
{
    if (!m_bCreated) {
        m_nErrorState = kNoObject;
        return false;
    }
    // Reset for each pass, so a caller that wants to know of replacements in the whole file must
    // look after every call.
    m_nWarning = 0;
    m_nErrorState = kNoError;
    m_bEndOfInput = false;
    if (!m_strSourcePath.empty() && !m_strDestPath.empty() && !OpenFiles(sourceCodePage, targetCodePage))
        return false;
    // Reached when a null destination is passed before any files were opened, or after CloseFiles.
    if (!m_pSourceFile || !m_pDestFile) {
        SetFileError(EBADF);
        return false;
    }
    // One buffer serves every pass of the object: a file's passes read into it without zeroing it
    // again each time.
    std::vector<unsigned char>& bytes = m_passBytes;
    bytes.resize(static_cast<size_t>(std::max(m_nChunkSize, 0)));
    int32_t n = static_cast<int32_t>(std::fread(bytes.data(), 1, bytes.size(), m_pSourceFile.get()));
    if (std::ferror(m_pSourceFile.get())) {
        SetFileError(errno);
        return false;
    }
    // A file of exactly two chunks needs a third pass, which reads nothing, sets the flag and
    // returns true.
    m_bEndOfInput = n < m_nChunkSize || m_nChunkSize <= 0;
    // Only a chunk that the rest of the file follows is cut at a character boundary: the last one
    // converts as it stands, an incomplete last character included, so the passes always end.
    if (n > 0 && !m_bEndOfInput) {
        const int32_t k = GetSafeCutIndex(sourceCodePage, bytes.data(), n - 1);
        // The bytes after the cut are read again by the next pass: with 4096 read and k 4094, the
        // file goes back one byte and 4095 are converted. A negative k would leave nothing to
        // convert and repeat the same read forever, so the chunk is then converted whole.
        if (k >= 0 && k != n - 1) {
            std::fseek(m_pSourceFile.get(), -static_cast<long>(n - 1 - k), SEEK_CUR);
            // Must precede the count below, or the bytes handed back would be counted twice.
            n = k + 1;
        } else if (k == n - 1 && sourceCodePage == 50220) {
            m_nErrorState = kConvertFailed;
            return false;
        }
    }
    m_nBytesDone += n;
    if (n <= 0)
        return true;
    std::string out;
    bool replaced = false;
    if (!codepage::Convert(static_cast<unsigned>(sourceCodePage), static_cast<unsigned>(targetCodePage),
                           std::string_view(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(n)), out,
                           &replaced)) {
        m_nErrorState = kConvertFailed;
        return false;
    }
    // Replacements do not stop the conversion; the pass still succeeds with the warning set.
    if (replaced)
        m_nWarning = kWarningReplaced;
    if (!out.empty() && std::fwrite(out.data(), 1, out.size(), m_pDestFile.get()) != out.size()) {
        SetFileError(errno);
        return false;
    }
    return true;
}

void CdataMLang::CloseFiles()
{
    m_pSourceFile.reset();
    // The last buffered bytes go out here; a destination that cannot take them is incomplete.
    std::FILE* dest = m_pDestFile.release();
    // The pointer was released so that the result of fclose can be tested here. An earlier error
    // is kept, as it is nearer to the cause. Callers must read the error state after this call to
    // know that the target is complete.
    if (dest && std::fclose(dest) != 0 && m_nErrorState == kNoError)
        SetFileError(errno);
}

// Works in memory and leaves the open files alone. An empty result counts as a failure, so an
// empty input fails as well and leaves m_strConverted empty.
bool CdataMLang::ConvertString(int32_t sourceCodePage, int32_t targetCodePage, const char* bytes, size_t size)
{
    m_strConverted.clear();
    if (!m_bCreated) {
        m_nErrorState = kNoObject;
        return false;
    }
    std::string out;
    if (!codepage::Convert(static_cast<unsigned>(sourceCodePage), static_cast<unsigned>(targetCodePage),
                           std::string_view(bytes, size), out) ||
        out.empty()) {
        m_nErrorState = kConvertFailed;
        return false;
    }
    m_strConverted = std::move(out);
    return true;
}

// Takes and returns the index of the last byte, not a length. The UTF-16 pages get no cut, so it
// is an even chunk size that keeps their two-byte units whole.
int32_t CdataMLang::GetSafeCutIndex(int32_t codePage, const unsigned char* bytes, int32_t last)
{
    if (last < 0)
        return last;
    switch (codePage) {
    case 932: return SafeCutShiftJis(bytes, last);
    case 50220: return SafeCutISO2022JP(bytes, last);
    case 51932: return SafeCutEUCJP(bytes, last);
    case 65001: return SafeCutUTF8(bytes, last);
    default: return last;
    }
}

std::string CdataMLang::GetCharsetName(int32_t codePage)
{
    const CodePageNames* names = FindNames(codePage);
    return names ? names->charsetName : "";
}

std::string CdataMLang::GetCodePageDisplayName(int32_t codePage)
{
    const CodePageNames* names = FindNames(codePage);
    return names ? names->displayName : "";
}

// The whole name must match in any case: "X-SJIS" gives 932. An unknown name gives 0, which is not
// a code page of the table.
int32_t CdataMLang::GetCodePageOfCharset(const std::string& name)
{
    for (const CodePageNames& row : NameTable()) {
        for (const char* alias : row.aliases) {
            if (strcasecmp(alias, name.c_str()) == 0)
                return row.codePage;
        }
    }
    return 0;
}

// An index outside the list gives 0; index 1 gives 932.
int32_t CdataMLang::GetCodePageAt(int32_t index)
{
    return index >= 0 && index < static_cast<int32_t>(std::size(kCodePageList)) ? kCodePageList[index] : 0;
}

// The reverse of GetCodePageAt: 932 gives 1, while a page not offered, such as 1252, gives -1.
int32_t CdataMLang::GetCodePageIndex(int32_t codePage)
{
    const auto* it = std::find(std::begin(kCodePageList), std::end(kCodePageList), codePage);
    return it == std::end(kCodePageList) ? -1 : static_cast<int32_t>(it - std::begin(kCodePageList));
}
