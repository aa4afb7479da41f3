/*
 * Converts text files to and from Shift-JIS and works out which code page a file is in.
 * ConvertFileEncoding runs a whole file through CdataMLang chunk by chunk and reports failures in
 * env.lastError. MakeShiftJisWorkFile makes a trial copy in the work folder, settling doubtful
 * cases by trying both UTF-16 byte orders. GetXMLFileCodePage prefers the file's own declaration
 * and falls back on that trial. Code pages 932 and 20127 mean that ConvertFileEncoding has nothing
 * to do.
 */
#include "modules/data/CdataFileEncoding.h"

#include "modules/data/CdataFileHead.h"
#include "modules/data/CdataMLang.h"
#include "modules/data/CdataWorkFile.h"
#include "modules/data/DdataFileEnv.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace CdataFileEncoding {

static_assert(kFileChunkSize <= CdataFileHead::kHeadBytes, "the conversion's detection reads the kept beginning");

namespace {

std::string ErrorTextOf(const CdataMLang& mlang)
{
    switch (mlang.GetErrorState()) {
    case CdataMLang::kCreateFailed:
    case CdataMLang::kNoObject: return "エンコード処理エラー(変換モジュールの生成に失敗しました)\n";
    case CdataMLang::kFileError: {
        char text[160];
        std::snprintf(text, sizeof text, "エンコード処理エラー(関連するファイルに例外が発生しました errcode=%d)\n",
                      static_cast<int>(mlang.GetErrorDetail()));
        return text;
    }
    case CdataMLang::kConvertFailed: return "エンコード処理エラー(変換できませんでした)\n";
    default: return {};
    }
}

// The path is set even when the conversion failed, so whoever receives the copy must delete or
// hand on the file. Not failed is weaker than clean, which also demands no warning and some bytes
// read.
struct TrialCopy {
    fs::path path;
    bool clean = false;
    bool failed = false;
};

// One pass of the file's first chunk into Shift-JIS under a unique name in the work folder.
TrialCopy ConvertFirstChunk(DdataFileEnv& env, const fs::path& path, int32_t chunkSize, int32_t fromCodePage)
{
    TrialCopy copy;
    copy.path = CdataWorkFile::MakeUniqueFileName(env.workFolder, path.stem().string(), path.extension().string());
    CdataMLang mlang;
    mlang.Create(path, chunkSize);
    mlang.ConvertToShiftJis(&copy.path, fromCodePage);
    mlang.CloseFiles();
    const bool ok = mlang.GetErrorState() == CdataMLang::kNoError;
    copy.failed = !ok;
    // A trial that read nothing proves nothing about the reading.
    copy.clean = ok && mlang.GetWarning() == 0 && mlang.GetBytesDone() > 0;
    return copy;
}

fs::path ChooseUTF16Reading(DdataFileEnv& env, const fs::path& path, int32_t chunkSize, int32_t& codePage)
{
    TrialCopy little = ConvertFirstChunk(env, path, chunkSize, 1200);
    TrialCopy big = ConvertFirstChunk(env, path, chunkSize, 1201);
    fs::path chosen;
    // Big-endian wins when both readings are clean. When neither is, codePage keeps its value,
    // chosen stays empty, and the loop below deletes both copies.
    if (big.clean) {
        chosen = big.path;
        codePage = 1201;
    } else if (little.clean) {
        chosen = little.path;
        codePage = 1200;
    }
    for (const TrialCopy* copy : {&little, &big}) {
        if (copy->path != chosen)
            CdataWorkFile::DeleteFileIfExists(copy->path);
    }
    return chosen;
}

}  // namespace

int32_t ConvertFileEncoding(DdataFileEnv& env, const fs::path& source, const fs::path& dest, int32_t codePage,
                            bool intoShiftJis)
{
    CdataMLang mlang;
    if (!mlang.Create(source, kFileChunkSize, env.messages)) {
        env.lastError = "エンコード処理エラー(変換モジュールの初期化に失敗しました)\n";
        return kFailed;
    }
    const int32_t detected = mlang.GetDetectedCodePage();
    // A detected 50220 overrides even an explicit choice: a caller asking for 65001 still gets
    // 50220. Otherwise 0 means use the detected page.
    const int32_t use = (codePage == 0 || detected == 50220) ? detected : codePage;
    if (use == 20127 || use == 932)
        return kNothingToConvert;
    bool ok = true;
    bool first = true;
    // The body runs before the end test, so even an empty source gets one conversion call with
    // dest.
    do {
        if (env.messages)
            env.messages->DisplayId(kMsgStatus, kProgressMessage, mlang.GetBytesDone(), mlang.GetFileSize());
        const fs::path* destPath = first ? &dest : nullptr;
        ok = intoShiftJis ? mlang.ConvertToShiftJis(destPath, use) : mlang.ConvertFromShiftJis(destPath, use);
        first = false;
    } while (ok && !mlang.IsEndOfInput());
    mlang.CloseFiles();
    if (mlang.GetErrorState() != CdataMLang::kNoError) {
        env.lastError = ErrorTextOf(mlang);
        return kFailed;
    }
    // Checked after the error state, so lastError keeps the failure text when characters were also
    // replaced.
    if (mlang.GetWarning() == CdataMLang::kWarningReplaced) {
        env.lastError = "エンコード処理中に一部変換できない文字がありました。(？マークが該当箇所です)\n";
        return kReplaced;
    }
    return kConverted;
}

bool ReadsAsShiftJis(const fs::path& path, int32_t codePage)
{
    // Code pages whose printable ASCII bytes are ASCII, as in Shift-JIS; ISO-2022-JP and UTF-7 are
    // seven-bit too, but their escapes change the reading, and UTF-16 is not byte-wise at all.
    static constexpr int32_t kAsciiReadings[] = {932, 936, 949, 1252, 20127, 28591, 51932, 65001};
    if (std::find(std::begin(kAsciiReadings), std::end(kAsciiReadings), codePage) == std::end(kAsciiReadings))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<char> block(1 << 16);
    for (;;) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto n = static_cast<size_t>(in.gcount());
        for (size_t i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(block[i]);
            if ((c < 0x20 || c > 0x7E) && c != '\t' && c != '\r' && c != '\n')
                return false;
        }
        // The end is tested before the stream state because a short last block sets the fail bit
        // too; the other order would reject such files. An empty file gets here at once and counts
        // as readable.
        if (in.eof())
            return true;
        if (!in)
            return false;
    }
}

// Returns a copy the caller must delete, or an empty path. Empty can mean failure or that
// detection gave 932, where no copy is made; codePage is left untouched if Create fails.
fs::path MakeShiftJisWorkFile(DdataFileEnv& env, const fs::path& path, int32_t& codePage, bool wholeFile)
{
    const int32_t chunkSize = wholeFile ? 0 : kSampleChunkSize;
    CdataMLang mlang;
    if (!mlang.Create(path, chunkSize, env.messages)) {
        if (env.messages)
            env.messages->DisplayText(kMsgError, "エンコード判定処理に失敗しました。");
        return {};
    }
    if (wholeFile) {
        int32_t second = 0;
        mlang.Detect(codePage, second);
    } else {
        codePage = mlang.GetDetectedCodePage();
    }
    if (codePage == 932)
        return {};
    // A detected 20127 is not taken as final. If neither UTF-16 reading comes out clean, the
    // result is empty and codePage is still 20127.
    if (codePage == 20127)
        return ChooseUTF16Reading(env, path, chunkSize, codePage);
    // Only a failed conversion is discarded here; a copy with replaced characters is still
    // returned, unlike in the UTF-16 trial.
    TrialCopy copy = ConvertFirstChunk(env, path, chunkSize, codePage);
    if (copy.failed) {
        CdataWorkFile::DeleteFileIfExists(copy.path);
        return {};
    }
    return copy.path;
}

bool GetXMLFileCodePage(DdataFileEnv& env, const fs::path& path, int32_t& codePage)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string head(128, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    in.close();
    // The declaration must start at the first byte and close its encoding value within the 128
    // bytes read. For encoding="UTF-8" the text between the two quotes is looked up; an unknown
    // name gives 0 and falls through to detection.
    if (head.rfind("<?xml", 0) == 0) {
        const size_t encoding = head.find("encoding", 5);
        const size_t open = encoding == std::string::npos ? encoding : head.find('"', encoding);
        const size_t close = open == std::string::npos ? open : head.find('"', open + 1);
        if (close != std::string::npos) {
            codePage = CdataMLang::GetCodePageOfCharset(head.substr(open + 1, close - open - 1));
            if (codePage != 0)
                return true;
        }
    }
    // Only codePage is wanted, so the copy is deleted at once. False also covers a detected 932,
    // for which no copy exists; codePage then holds 932.
    const fs::path copy = MakeShiftJisWorkFile(env, path, codePage, true);
    if (copy.empty())
        return false;
    CdataWorkFile::DeleteFileIfExists(copy);
    return true;
}

}  // namespace CdataFileEncoding
