/*
 * Turns a foreign document into readable text where needed, samples that text and judges from byte
 * statistics whether it is usable and Japanese. ConvertInputFile takes one of three routes: XML
 * goes to the XML services, OOXML to CheckOOXMLFile, and the rest through a Shift-JIS copy to
 * CheckTextFile, which also judges the text extracted from OOXML. Work files made on the way are
 * deleted before the methods return. The reason for a failure travels in a message argument or in
 * the environment's lastError, which the next ConvertTextFile empties.
 */
#include "modules/data/CdataInputFile.h"

#include "modules/data/CdataFileEncoding.h"
#include "modules/data/CdataFileHead.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataOOXMLPackage.h"
#include "modules/data/CdataWorkFile.h"
#include "modules/data/CdataXMLServices.h"
#include "modules/data/DdataFileEnv.h"

#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr size_t kSampleBytes = 4096;
constexpr int kSampleLines = 100;

// The part of a file that tells its language: for pair text the second line of each group, for
// comma-separated pairs the first field of each line, else the file's beginning.
bool ReadSample(const fs::path& path, int32_t fileType, std::string& sample)
{
    CdataFileHead::Stream in(path);
    if (!in)
        return false;
    sample.clear();
    if (fileType == CdataFileType::kPairText || fileType == CdataFileType::kCsv) {
        std::string line;
        // Empty lines count too, so the groups of three stay in step: indexes 1, 4, 7 up to 97 are
        // taken, at most 33 lines.
        for (int index = 0; index < kSampleLines && std::getline(in, line); ++index) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (fileType == CdataFileType::kPairText) {
                if (index % 3 == 1)
                    sample += line;
            } else {
                const size_t comma = line.find(',');
                // A line without a comma or with an empty first field adds nothing, so a file of
                // such lines gives an empty sample.
                if (comma != std::string::npos && comma > 0)
                    sample += line.substr(0, comma);
            }
        }
    } else {
        sample.resize(kSampleBytes);
        in.read(sample.data(), static_cast<std::streamsize>(sample.size()));
        // Without this cut the zero bytes that resize put in would be counted by the statistics
        // for a file under 4096 bytes.
        sample.resize(static_cast<size_t>(in.gcount()));
    }
    // The end of a short file sets only the eof and fail bits; bad alone marks a real read error.
    if (in.bad())
        return false;
    // Matters for pair text and comma-separated files, whose lines have no length limit.
    if (sample.size() > kSampleBytes)
        sample.resize(kSampleBytes);
    return true;
}

// The types for which mainly binary data ends the check with an error. For other types
// CheckTextFile accepts such data and leaves japanese at -1.
bool IsBinaryRefused(int32_t fileType)
{
    return fileType == CdataFileType::kPairText || fileType == CdataFileType::kText ||
           fileType == CdataFileType::kHtml || fileType == CdataFileType::kCsv;
}

}  // namespace

CdataInputFile::CdataInputFile(DdataFileEnv& env, CdataXMLServices& xml) : m_env(env), m_xml(xml) {}

std::string CdataInputFile::LoadMessage(int32_t id) const
{
    return m_env.messages ? m_env.messages->LoadString(id) : std::string();
}

// Without a message object nothing is displayed, and the caller learns of the failure only from
// the result and lastError.
void CdataInputFile::ShowError(const std::string& text) const
{
    if (m_env.messages)
        m_env.messages->DisplayText(kMsgError, text);
}

fs::path CdataInputFile::GetConversionLibraryPath() const
{
    return m_env.conversionLibrary.empty() ? m_env.moduleFolder / CdocshuttleWrapper::kLibraryName
                                           : m_env.conversionLibrary;
}

int32_t CdataInputFile::LoadConversionLibrary()
{
    if (m_library.IsLoaded())
        return 1;
    return m_library.Load(GetConversionLibraryPath());
}

int32_t CdataInputFile::ConvertTextFile(const fs::path& source, const fs::path& target)
{
    m_env.lastError.clear();
    // Never by a bare name: only the library beside the program or the configured one is loaded.
    if (!LoadConversionLibrary()) {
        m_env.lastError = std::string(CdocshuttleWrapper::kLibraryName) + "の読み込みに失敗しました。";
        return -1;
    }
    // Stays -1 when the library lacks the convert function, which then takes the same failure path
    // as an error code.
    int32_t result = -1;
    if (m_library.m_pConvertTextA)
        result = m_library.m_pConvertTextA(source.c_str(), target.c_str());
    if (result != 0) {
        const char* text = m_library.m_pGetConvertTextErrorA ? m_library.m_pGetConvertTextErrorA() : nullptr;
        m_env.lastError = text ? text : "";
        return result;
    }
    return 0;
}

// The message may be env.lastError itself, as ConvertInputFile passes it. The copy from lastError
// below is then a harmless self-assignment.
bool CdataInputFile::CheckOOXMLFile(const fs::path& path, int32_t fileType, int32_t& japanese, std::string& message)
{
    message.clear();
    std::vector<fs::path> converted;
    std::vector<std::string> parts;
    int32_t codePage = 0;
    fs::path folder;
    bool result = CdataOOXMLPackage::GetOOXMLDocument(m_env, m_xml, fileType, path, true, converted, parts, codePage,
                                                      folder);
    if (!result)
        message = m_env.lastError;
    // Only the first converted part is extracted and judged; the others are just deleted at the
    // end.
    if (result && !converted.empty()) {
        const fs::path text = CdataWorkFile::MakeWorkFileName(m_env.workFolder, {}, "CONV", ".txt");
        const fs::path errors = CdataWorkFile::MakeUniqueFileName(m_env.workFolder, "CONVERR", ".txt");
        if (m_xml.ExtractText(converted.front(), text, errors)) {
            result = CheckTextFile(text, CdataFileType::kText, japanese, message);
        } else {
            message = "テキストが抽出できませんでした。";
            result = false;
        }
        CdataWorkFile::DeleteFolder(text);
        CdataWorkFile::DeleteFolder(errors);
    }
    // Runs after a failure as well, so a folder or copies reported before the error are removed
    // too.
    if (!folder.empty())
        CdataWorkFile::DeleteFolder(folder);
    for (const fs::path& copy : converted)
        CdataWorkFile::DeleteFileIfExists(copy);
    return result;
}

bool CdataInputFile::ConvertInputFile(const fs::path& path, int32_t fileType, int32_t& codePage, int32_t& japanese)
{
    fs::path input = path;
    fs::path convertedText;
    if (CdataFileType::IsConvertFileType(fileType)) {
        convertedText = CdataWorkFile::MakeWorkFileName(m_env.workFolder, path, "", "");
        if (ConvertTextFile(path, convertedText) != 0) {
            CdataWorkFile::DeleteFileIfExists(convertedText);
            ShowError(m_env.lastError);
            return false;
        }
        input = convertedText;
        // As plain text the file skips the XML and OOXML branches, so their early returns never
        // have a converted file to delete.
        fileType = CdataFileType::kText;
    }
    if (fileType == CdataFileType::kXml) {
        std::string errorText;
        const bool loaded = m_xml.LoadXMLText(input, japanese, codePage, errorText);
        if (!loaded) {
            m_env.lastError = errorText;
            ShowError(errorText);
        }
        return loaded;
    }
    if (CdataFileType::IsOOXMLFileType(fileType)) {
        if (!CheckOOXMLFile(input, fileType, japanese, m_env.lastError)) {
            ShowError(m_env.lastError);
            return false;
        }
        // Set regardless of the code page the package reported, which CheckOOXMLFile does not pass
        // on.
        codePage = 932;
        return true;
    }
    const fs::path sample = CdataFileEncoding::MakeShiftJisWorkFile(m_env, input, codePage, false);
    std::string message;
    // An empty sample path means there is no Shift-JIS copy, and the input is checked as it
    // stands.
    const bool usable = CheckTextFile(sample.empty() ? input : sample, fileType, japanese, message);
    if (usable) {
        // An empty file, or binary data in a type that tolerates it, ends here as not Japanese.
        if (japanese == -1)
            japanese = 0;
    } else {
        ShowError(message);
        m_env.lastError = message;
    }
    if (!convertedText.empty())
        CdataWorkFile::DeleteFileIfExists(convertedText);
    if (!sample.empty())
        CdataWorkFile::DeleteFileIfExists(sample);
    return usable;
}

bool CdataInputFile::CheckTextFile(const fs::path& path, int32_t fileType, int32_t& japanese, std::string& message)
{
    message.clear();
    japanese = -1;
    // Tested before the conversion, so a refused document never loads the library.
    if (CdataFileType::IsDravonEdition(m_env.editionName) &&
        (fileType == CdataFileType::kWord97 || fileType == CdataFileType::kRtf)) {
        message = LoadMessage(kUnsupportedKindMessage);
        return false;
    }
    fs::path input = path;
    fs::path convertedText;
    if (CdataFileType::IsConvertFileType(fileType)) {
        convertedText = CdataWorkFile::MakeWorkFileName(m_env.workFolder, {}, "CONV", ".txt");
        if (ConvertTextFile(path, convertedText) != 0) {
            CdataWorkFile::DeleteFileIfExists(convertedText);
            message = m_env.lastError;
            return false;
        }
        // The file type is kept, unlike in ConvertInputFile, so the binary test below still goes
        // by the document's own type.
        input = convertedText;
    }
    std::string sample;
    const bool read = ReadSample(input, fileType, sample);
    // The sample is in memory by now, so the work file can go before any of the returns below.
    if (!convertedText.empty())
        CdataWorkFile::DeleteFileIfExists(convertedText);
    if (!read) {
        message = LoadMessage(kReadErrorMessage);
        return false;
    }
    if (sample.empty())
        return true;
    const DtextStatistics stats = CdataWorkFile::GetTextStatistics(sample.data(), sample.size(), m_env.messages);
    // Binary must exceed both other values: 40 against 35 and 25 is binary, 40 against 40 and 20
    // is not.
    const bool binary = stats.binary > 0 && stats.binary > stats.japanese && stats.binary > stats.ascii;
    if (binary) {
        if (IsBinaryRefused(fileType)) {
            message = LoadMessage(kBinaryDataMessage);
            return false;
        }
        return true;
    }
    // HTML is mostly markup, so any Japanese at all decides it. A value of 2.5 gives 1 for HTML
    // but 0 for other types, which need more than 3.0.
    const bool isJapanese = (fileType == CdataFileType::kHtml && stats.japanese > 0) || stats.japanese > 3.0;
    japanese = isJapanese ? 1 : 0;
    return true;
}

fs::path CdataInputFile::GetCatalogPath(int32_t fileType)
{
    fs::path catalog = m_env.commonFolder;
    if (fileType == CdataFileType::kHtml)
        catalog /= "DTD/html.cat";
    else if (fileType == CdataFileType::kSgml)
        catalog /= "DTD/sgml.cat";
    else if (CdataFileType::IsOOXMLFileType(fileType))
        catalog /= "DTD/xml.cat";
    std::error_code ec;
    std::ifstream probe(catalog, std::ios::binary);
    // Opening a directory for reading can succeed, so the regular-file test is needed as well. It
    // also rejects a type without a catalog, for which the path is still the common folder.
    if (!probe || !fs::is_regular_file(catalog, ec)) {
        m_env.Trace("カタログファイルが見つからない " + catalog.string());
        m_env.currentFileType = 0;
        return {};
    }
    return catalog;
}

bool CdataInputFile::ReloadXMLTagFilterTable(const fs::path& tablePath, std::string& message)
{
    std::error_code ec;
    // With no table file the XML services are not called, so whatever they hold stays in force.
    if (tablePath.empty() || !fs::is_regular_file(tablePath, ec))
        return true;
    std::string errorText;
    if (m_xml.LoadUserTagTable(tablePath, errorText))
        return true;
    message = errorText;
    return false;
}
